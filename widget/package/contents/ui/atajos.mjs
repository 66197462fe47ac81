// The three shortcut tiles, in the order they are offered. The desktop widget
// draws them and the application writes its launcher's actions from them, so
// a tile and its launcher action always open the same URL.
//
// kind: the tile's name; nombre and descripcion: how it is offered;
// titulo: its caption; icono: the freedesktop icon drawn above the caption;
// color: its background; url: what a tap opens.
export const atajos = [
    {
        kind: "PorAnuncioWidget",
        nombre: "Subir por anuncio",
        descripcion: "Pegá un anuncio de Facebook/WhatsApp y la app extrae los datos.",
        titulo: "Por anuncio",
        icono: "edit-paste-symbolic",
        color: "#007aff",
        url: "velocarainventario://poranuncio"
    },
    {
        kind: "PorVinWidget",
        nombre: "Subir por VIN",
        descripcion: "Escribí el número de serie y se decodifica marca/modelo/año.",
        titulo: "Por VIN",
        icono: "input-keyboard-symbolic",
        color: "#5856d6",
        url: "velocarainventario://porvin"
    },
    {
        kind: "ManualWidget",
        nombre: "Subir manual",
        descripcion: "Formulario completo, campo por campo.",
        titulo: "Manual",
        icono: "document-edit-symbolic",
        color: "#30b0c7",
        url: "velocarainventario://manual"
    }
];
