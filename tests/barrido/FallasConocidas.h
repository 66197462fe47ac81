#pragma once

// KNOWN FAULTS, one entry per screen and check, each naming the fault. They
// are being fixed on their own; the sweep expects each of these checks to
// fail (QEXPECT_FAIL), so an entry whose fault is gone fails the sweep
// ("XPASS") until the entry is removed here. A screen whose check would take
// the run down (memory) is skipped instead, and says so.
//
// Checks: "abrir", "accesible", "salida:escape", "salida:atras",
// "salida:pestana", "salida:sesion", "salida:cerrar", "salida:ctrlq",
// "escribir", "confirmar:enter", "confirmar:cancelar", "teclado", "foco",
// "textos"; "todo" skips the screen's row.

#include <QString>

namespace barrido {

struct FallaConocida
{
    const char *clave;   // the screen's row (its key in TablaPantallas.h)
    const char *chequeo; // the check
    const char *falla;   // the fault, as the issue names it
    bool saltar = false; // true: not run at all (it would take the run down)
};

// Issue 36: 1 typed input dropped, 3 focus, 4 accessibility, 6 server texts.
inline const FallaConocida kFallasConocidas[] = {
    // 1. Typed input dropped without a question (Escape, another tab, Ctrl+Q).
    {"inventario/VendidoPorSheet.qml", "salida:cerrar", "issue 36, 1: «Vendido» deja cerrar la ventana sin preguntar"},
    {"inventario/VendidoPorSheet.qml", "salida:ctrlq", "issue 36, 1: «Vendido» deja salir con Ctrl+Q sin preguntar"},
    {"inventario/EditarVehiculoView.qml", "salida:escape",
     "issue 36, 1: la edición del vehículo descarta lo escrito con Escape"},
    {"app/ProfilesView.qml#hojaAgregarCuenta", "salida:escape",
     "issue 36, 1: «Agregar cuenta» descarta lo escrito con Escape"},
    {"oficina/AjustesView.qml", "salida:escape", "issue 36, 1: «Ajustes» descarta lo escrito con Escape"},
    {"oficina/AjustesView.qml", "salida:cerrar", "issue 36, 1: «Ajustes» deja cerrar la ventana sin preguntar"},
    {"oficina/AjustesView.qml", "salida:ctrlq", "issue 36, 1: «Ajustes» deja salir con Ctrl+Q sin preguntar"},
    {"oficina/NuevaCitaView.qml", "salida:cerrar", "issue 36, 1: «Nueva cita» deja cerrar la ventana sin preguntar"},
    {"oficina/NuevaCitaView.qml", "salida:ctrlq", "issue 36, 1: «Nueva cita» deja salir con Ctrl+Q sin preguntar"},
    {"oficina/TecnicoFormView.qml", "salida:cerrar",
     "issue 36, 1: la hoja de la oficina (como «Nuevo artículo») deja cerrar la ventana sin preguntar"},
    {"oficina/TecnicoFormView.qml", "salida:ctrlq",
     "issue 36, 1: la hoja de la oficina (como «Nuevo artículo») deja salir con Ctrl+Q sin preguntar"},
    {"app/ProfilesView.qml#hojaAgregarCuenta", "salida:cerrar",
     "issue 36, 1: «Agregar cuenta» deja cerrar la ventana sin preguntar"},
    {"app/ProfilesView.qml#hojaAgregarCuenta", "salida:ctrlq",
     "issue 36, 1: «Agregar cuenta» deja salir con Ctrl+Q sin preguntar"},
    {"oficina/ArticuloFormView.qml", "salida:cerrar",
     "issue 36, 1: «Nuevo artículo» deja cerrar la ventana sin preguntar"},
    {"oficina/ArticuloFormView.qml", "salida:ctrlq", "issue 36, 1: «Nuevo artículo» deja salir con Ctrl+Q sin preguntar"},
    {"inventario/EditarVehiculoView.qml", "salida:atras",
     "issue 36, 1: la edición del vehículo descarta lo escrito con «Atrás»"},
    {"inventario/EditarVehiculoView.qml", "salida:cerrar",
     "issue 36, 1: la edición del vehículo deja cerrar la ventana sin preguntar"},
    {"inventario/EditarVehiculoView.qml", "salida:ctrlq",
     "issue 36, 1: la edición del vehículo deja salir con Ctrl+Q sin preguntar"},
    {"inventario/AgregarGastoView.qml", "salida:cerrar", "issue 36, 1: «Nuevo gasto» deja cerrar la ventana sin preguntar"},
    {"inventario/AgregarGastoView.qml", "salida:ctrlq", "issue 36, 1: «Nuevo gasto» deja salir con Ctrl+Q sin preguntar"},
    {"citas/NuevaConsignacionView.qml", "salida:cerrar",
     "issue 36, 1: la hoja de citas deja cerrar la ventana sin preguntar"},
    {"citas/NuevaConsignacionView.qml", "salida:ctrlq", "issue 36, 1: la hoja de citas deja salir con Ctrl+Q sin preguntar"},
    {"socio/SocioUnidadView.qml", "salida:escape", "issue 36, 1: la unidad del socio descarta el precio escrito con Escape"},
    {"socio/SocioUnidadView.qml", "salida:atras", "issue 36, 1: la unidad del socio descarta el precio escrito con «Atrás»"},
    {"socio/SocioUnidadView.qml", "salida:cerrar",
     "issue 36, 1: la unidad del socio deja cerrar la ventana sin preguntar"},
    {"socio/SocioUnidadView.qml", "salida:ctrlq", "issue 36, 1: la unidad del socio deja salir con Ctrl+Q sin preguntar"},
    {"socio/SocioNuevoPagoView.qml", "salida:escape", "issue 36, 1: «Pago recibido» descarta lo escrito con Escape"},
    {"socio/SocioNuevoPagoView.qml", "salida:cerrar", "issue 36, 1: «Pago recibido» deja cerrar la ventana sin preguntar"},
    {"socio/SocioNuevoPagoView.qml", "salida:ctrlq", "issue 36, 1: «Pago recibido» deja salir con Ctrl+Q sin preguntar"},
    {"citas/NuevaConsignacionView.qml", "salida:escape",
     "issue 36, 1: la hoja de citas (como «Nuevo gasto») descarta lo escrito con Escape"},
    // 3. A page opened by keyboard keeps the focus on itself.
    {"app/ProfilesView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"app/NotificacionesView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"inventario/InventarioCompletoView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"ordenes/PagoView.qml", "foco", "issue 36, 3: «Registrar pago» por teclado deja el foco en la página"},
    {"oficina/ArticuloDetalleView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"alta/ManualImportView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"control/UbicacionUnidadesView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"inventario/GastosPorAutoView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"fotos/VehiculoFotosView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"ordenes/OrdenDetalleView.qml", "foco", "issue 36, 3: la orden abierta por teclado se queda con el foco"},
    {"ordenes/PiezaView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"inventario/InventoryListView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"oficina/AjustesView.qml", "foco", "issue 36, 3: la hoja abierta por teclado deja el foco en sí misma"},
    {"oficina/NuevaCitaView.qml", "foco", "issue 36, 3: la hoja abierta por teclado deja el foco en sí misma"},
    {"oficina/TrabajoView.qml", "foco",
     "issue 36, 3: «Registrar mano de obra» pone el foco en «Descripción», no en el primer campo"},
    {"citas/NuevaConsignacionView.qml", "foco", "issue 36, 3: la hoja abierta por teclado deja el foco en sí misma"},
    {"inventario/EditarVehiculoView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"inventario/AgregarGastoView.qml", "foco", "issue 36, 3: la hoja abierta por teclado deja el foco en sí misma"},
    // 4. Controls without a name; the password readable.
    {"inventario/EditarVehiculoView.qml", "accesible", "issue 36, 4: campos de varias líneas sin nombre"},
    {"oficina/AjustesView.qml", "accesible", "issue 36, 4: campos de «Ajustes» sin nombre"},
    {"ordenes/OrdenDetalleView.qml", "accesible", "issue 36, 4: filas de mano de obra sin nombre"},
    {"ordenes/PiezaView.qml", "accesible", "issue 36, 4: el campo de cantidad no se expone"},
    {"inventario/GastosVehiculoView.qml", "accesible", "issue 36, 4: filas de gastos sin nombre"},
    {"inventario/AgregarGastoView.qml", "accesible", "issue 36, 4: «Categoría» y «Notas» de «Nuevo gasto» sin nombre"},
    {"citas/ReagendarConsignacionView.qml", "foco",
     "issue 36, 3: «Reagendar» de una consignación, abierta por teclado, deja el foco en la hoja"},
    {"citas/PublicarConsignaView.qml", "foco",
     "issue 36, 3: «Subir a inventario» de una consignación, abierta por teclado, deja el foco en la hoja"},
    // 6. Server texts without bounds (a whole module: its name as the key).
    {"socio/SocioDineroSecciones.qml#confirmarQuitarPago", "textos",
     "issue 36, 6: con textos de 100 KB los movimientos de «Dinero» crecen sin límite y el pago del socio ya no se "
     "alcanza"},
    {"app/ProfilesView.qml#confirmacionCierre", "textos",
     "issue 36, 6: el nombre de la cuenta, de 100 KB, corre fuera de la ventana en «Cerrar sesión»"},
    {"inventario/GastosVehiculoView.qml#confirmarEliminar", "textos",
     "issue 36, 6: con textos de 100 KB la fila del gasto no deja llegar a «Eliminar»"},
    {"socio/SocioUnidadView.qml", "textos",
     "issue 36, 6: con textos de 100 KB la lista del socio es más ancha que la ventana y la unidad no se alcanza"},
    {"socio/SocioPrecioSeccion.qml#confirmarPrecio", "textos",
     "issue 36, 6: con textos de 100 KB la lista del socio es más ancha que la ventana y la unidad no se alcanza"},
    {"socio/SocioNuevoPagoView.qml", "textos",
     "issue 36, 6: con textos de 100 KB «Mi dinero» es más ancha que la ventana y «Anotar pago» no se alcanza"},
    // Found by the sweep, not fixed yet.
    {"inventario/HojaVendidoPor.qml", "teclado",
     "Tab no llega a «Vendido por» de la edición del vehículo tras elegir el estado con el ratón"},
    {"socio/SocioUnidadView.qml", "teclado", "Tab no llega a las filas de «Mis autos» del socio"},
    {"comun/SelectorFotos.qml", "todo",
     "el selector de fotos, abierto tras las otras pantallas de la misma corrida, a veces no abre: «Agregar fotos» "
     "queda fuera de la ventana (x 1150 de 1100) y el clic se pierde; antes hacía que el proceso muriera (solo pasa)",
     true},
    // Dealership and partner screens newly opened by the sweep.
    {"control/TallerDelAutoView.qml", "foco", "issue 36, 3: «Taller» de la unidad, abierta por teclado, se queda con el foco"},
    {"citas/AgendarCitaView.qml", "foco",
     "issue 36, 3: «Agendar cita» de la unidad, abierta por teclado, deja el foco en la hoja"},
    {"citas/DocumentosConsignaView.qml", "foco",
     "issue 36, 3: «Documentos requeridos», abierta por teclado, se queda con el foco"},
    {"alta/CatalogoSeccion.qml#hojaVersiones", "foco",
     "issue 36, 3: «Elegir versión» como hoja, abierta por teclado, deja el foco en la hoja y no en «Buscar»"},
    {"alta/EditarEnColaView.qml", "salida:escape", "issue 36, 1: la edición en la cola descarta lo escrito con Escape"},
    {"inventario/VistaPreviaFichasView.qml#FileDialog1", "accesible",
     "issue 36, 4: el diálogo de guardar de Qt no nombra su campo «Nombre del archivo» ni su filtro de tipos"},
    {"inventario/VistaPreviaFichasView.qml#FileDialog1", "foco",
     "issue 36, 3: el diálogo de guardar de Qt, abierto por teclado, pone el foco en la lista de carpetas y no en "
     "«Nombre del archivo»"},
    {"inventario/VistaPreviaFichasView.qml#dialogoCopia", "teclado",
     "Enter en «Nombre del archivo» del diálogo de guardar de Qt no guarda: nada marca su «Guardar» como botón "
     "predeterminado"},
    {"inventario/VistaPreviaFichasView.qml#dialogoReemplazo", "teclado",
     "Enter en «Nombre del archivo» del diálogo de guardar de Qt no guarda: nada marca su «Guardar» como botón "
     "predeterminado"},
    {"inventario/DialogoImprimir.qml", "foco",
     "issue 36, 3: «Imprimir», abierto por teclado, pone el foco en «Cancelar» y no en su primer campo"},
    {"inventario/DialogoImprimir.qml", "accesible",
     "issue 36, 4: los campos numéricos de «Imprimir» (copias, desde, hasta) no exponen su texto editable"},
    {"alta/EditarEnColaView.qml", "foco",
     "issue 36, 3: la edición en la cola, abierta por teclado, deja el foco en la hoja y no en «Precio de lista»"},
    {"control/FichaCompletaNFCView.qml", "textos",
     "issue 36, 6: la ficha completa de la unidad escaneada muestra enteros los textos de 100 KB, y abrirla tarda "
     "minutos",
     true},
    {"control/TallerDelAutoView.qml", "textos",
     "issue 36, 6: «Taller» de la unidad muestra enteros los textos de 100 KB de sus órdenes, y abrirla tarda más de lo "
     "que el barrido tiene",
     true},
    {"control/TallerDelAutoView.qml#visorFotoTaller", "textos",
     "issue 36, 6: «Taller» de la unidad muestra enteros los textos de 100 KB de sus órdenes, y abrirla tarda más de lo "
     "que el barrido tiene",
     true},
    // The workshop, found by the sweep and fixed elsewhere.
    {"oficina/ReagendarCitaView.qml", "foco",
     "issue 36, 3: «Reagendar» de una cita del taller, abierta por teclado, deja el foco en la hoja y no en la hora"},
    {"ordenes/EntregaView.qml", "foco",
     "issue 36, 3: «Entregar vehículo» por teclado deja el foco en la página, no en el kilometraje"},
    {"ordenes/HojaCompartir.qml#dialogoGuardarPdf", "accesible",
     "issue 36, 4: las filas de carpetas y archivos del diálogo de archivos de Qt no tienen nombre accesible"},
    {"ordenes/OrdenDetalleView.qml#alertaPDF", "todo",
     "se abre sólo cuando el documento de la orden no se puede escribir en el disco, y el barrido no tiene cómo "
     "hacer fallar el disco sin dañar las pantallas que siguen",
     true},
};

inline const FallaConocida *fallaConocida(const QString &clave, const char *chequeo)
{
    for (const FallaConocida &f : kFallasConocidas)
        if (clave == QLatin1String(f.clave) && qstrcmp(chequeo, f.chequeo) == 0)
            return &f;
    return nullptr;
}

} // namespace barrido
