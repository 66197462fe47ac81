#include "RutasInicio.h"

using RutaInicio::Ruta;

namespace {
QVariantMap propiedades(std::initializer_list<std::pair<const char *, QVariant>> pares)
{
    QVariantMap mapa;
    for (const auto &[nombre, valor] : pares)
        mapa.insert(QString::fromLatin1(nombre), valor);
    return mapa;
}
} // namespace

// The route table of the home menu. Each screen is one row: its route, its
// type name, its title, its QML file (relative to the module's root) and the
// properties it is built with.
//
// A row whose file is empty opens PantallaPendiente, which names the screen
// and says it is not available yet. When a screen is built, its row is the
// only thing to change: write its file, e.g.
//     {Ruta::Inventario, "InventarioCompletoView", "Inventario", "inventario/InventarioCompletoView.qml", …}
// and the menu cards, shortcut links and tapped notices that lead there open
// the real screen with the properties of its row (plus `vehiculoId` for a
// workshop status).
//
// What the home menu's stack expects of a screen: it declares the properties
// of its row; it brings its own bar (BarraPantalla does), whose way back is
// `StackView.view.pop()`; it may push pages of its own on the same stack.
// In a page pushed on this stack, a ListView's header and footer components
// failed to build under `pragma ComponentBehavior: Bound` (Qt 6.4): such rows
// go around the list instead.
const QList<PantallaInicio> &tablaDeRutas()
{
    static const QList<PantallaInicio> tabla{
        {Ruta::PorAnuncio, QStringLiteral("AnuncioImportView"), QStringLiteral("Por anuncio"),
         QStringLiteral("alta/AnuncioImportView.qml"), {}},
        {Ruta::PorVin, QStringLiteral("VinImportView"), QStringLiteral("Por VIN"), QStringLiteral("alta/VinImportView.qml"),
         {}},
        {Ruta::Manual, QStringLiteral("ManualImportView"), QStringLiteral("Manual"), QStringLiteral("alta/ManualImportView.qml"),
         {}},
        {Ruta::CitasConsignacion, QStringLiteral("CitasAgendaView"), QStringLiteral("Citas"),
         QStringLiteral("citas/CitasAgendaView.qml"),
         propiedades({{"apartado", QStringLiteral("consignacion")}})},
        {Ruta::TallerDeUnidad, QStringLiteral("TallerDelAutoView"), QStringLiteral("Taller"),
         QStringLiteral("control/TallerDelAutoView.qml"),
         propiedades({{"titulo", QStringLiteral("Taller")}})},
        {Ruta::ColaCarga, QStringLiteral("ColaCargaView"), QStringLiteral("Cola de carga"),
         QStringLiteral("alta/ColaCargaView.qml"), {}},
        {Ruta::UbicacionLlaves, QStringLiteral("UbicacionUnidadesView"), QStringLiteral("Ubicación y llaves"),
         QStringLiteral("control/UbicacionUnidadesView.qml"), {}},
        {Ruta::EscanearNFC, QStringLiteral("EscanearNFCView"), QStringLiteral("Escanear NFC"),
         QStringLiteral("control/EscanearNFCView.qml"), {}},
        {Ruta::Citas, QStringLiteral("CitasAgendaView"), QStringLiteral("Citas"),
         QStringLiteral("citas/CitasAgendaView.qml"), propiedades({{"apartado", QStringLiteral("servicios")}})},
        {Ruta::Consignacion, QStringLiteral("InventarioCompletoView"), QStringLiteral("Consignación"),
         QStringLiteral("inventario/InventarioCompletoView.qml"),
         propiedades({{"soloConsigna", true}})},
        {Ruta::Inventario, QStringLiteral("InventarioCompletoView"), QStringLiteral("Inventario"),
         QStringLiteral("inventario/InventarioCompletoView.qml"),
         propiedades({{"soloConsigna", false}})},
        {Ruta::FotosPorAuto, QStringLiteral("InventoryListView"), QStringLiteral("Fotos por auto"),
         QStringLiteral("inventario/InventoryListView.qml"), {}},
        {Ruta::GastosPorAuto, QStringLiteral("GastosPorAutoView"), QStringLiteral("Gastos por auto"),
         QStringLiteral("inventario/GastosPorAutoView.qml"), {}},
        {Ruta::Notificaciones, QStringLiteral("NotificacionesView"), QStringLiteral("Notificaciones"),
         QStringLiteral("app/NotificacionesView.qml"), {}},
    };
    return tabla;
}

const PantallaInicio &pantallaDe(Ruta ruta)
{
    const QList<PantallaInicio> &tabla = tablaDeRutas();
    for (const PantallaInicio &p : tabla)
        if (p.ruta == ruta)
            return p;
    Q_UNREACHABLE();
    return tabla.constFirst();
}

Ruta rutaDeDestino(AtajoDestino::Tipo tipo)
{
    switch (tipo) {
    case AtajoDestino::Tipo::PorAnuncio:
        return Ruta::PorAnuncio;
    case AtajoDestino::Tipo::PorVin:
        return Ruta::PorVin;
    case AtajoDestino::Tipo::Manual:
        return Ruta::Manual;
    case AtajoDestino::Tipo::CitasConsignacion:
        return Ruta::CitasConsignacion;
    case AtajoDestino::Tipo::TallerDeUnidad:
        break;
    }
    return Ruta::TallerDeUnidad;
}

std::optional<AtajoDestino> destinoDeRuta(Ruta ruta)
{
    switch (ruta) {
    case Ruta::PorAnuncio:
        return AtajoDestino::porAnuncio();
    case Ruta::PorVin:
        return AtajoDestino::porVin();
    case Ruta::Manual:
        return AtajoDestino::manual();
    case Ruta::CitasConsignacion:
        return AtajoDestino::citasConsignacion();
    default:
        return std::nullopt;
    }
}

QUrl urlDeQml(const QString &archivo)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/") + archivo);
}

QUrl urlPantallaPendiente()
{
    return urlDeQml(QStringLiteral("app/PantallaPendiente.qml"));
}

QVariantMap describirPagina(quint64 clave, Ruta ruta, const QString &vehiculoId)
{
    const PantallaInicio &p = pantallaDe(ruta);
    QVariantMap propiedades;
    QUrl url;
    if (p.construida()) {
        url = urlDeQml(p.qml);
        propiedades = p.propiedades;
        if (ruta == Ruta::TallerDeUnidad)
            propiedades.insert(QStringLiteral("vehiculoId"), vehiculoId);
    } else {
        url = urlPantallaPendiente();
        propiedades = {{QStringLiteral("titulo"), p.titulo}, {QStringLiteral("pantalla"), p.pantalla}};
    }
    return {{QStringLiteral("clave"), clave},
            {QStringLiteral("ruta"), int(ruta)},
            {QStringLiteral("titulo"), p.titulo},
            {QStringLiteral("url"), url},
            {QStringLiteral("propiedades"), propiedades}};
}
