#pragma once

// Every page, dialog and sheet of both modules, with the way a user opens it
// from the signed-in root of its module (the dealership's home menu, the
// partner's panel, the workshop's tabs; the sign-in screen before any
// account). A new screen is a new row here: tst_barrido_pantallas finds
// every screen in the QML and fails for one without a row. What is declared
// like a screen but is not one on its own (a base that others fill in, a
// question asked from many places) is listed once as a component, with why.

#include "Barrido.h"

#include <QImage>
#include <QTemporaryDir>
#include <QStandardPaths>

namespace barrido {

inline QString tarjeta(const QString &titulo) { return QStringLiteral("tarjeta:") + titulo; }

// While it lives, the program cannot write into the folders it made for
// its documents (named `prefijo`-…, in its cache folder): each is a regular
// file, as on a disk that refuses the write. They are put back when it goes.
class DocumentosSinDisco
{
public:
    explicit DocumentosSinDisco(const QString &prefijo)
    {
        const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
        const QStringList hechas =
            cache.entryList({prefijo + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &nombre : hechas) {
            const QString carpeta = cache.filePath(nombre);
            if (nombre.endsWith(kAparte) || !QDir().rename(carpeta, carpeta + kAparte))
                return;
            m_apartadas << carpeta;
            QFile archivo(carpeta);
            if (!archivo.open(QIODevice::NewOnly) || archivo.write("no es una carpeta\n") <= 0)
                return;
        }
        m_listo = !m_apartadas.isEmpty();
    }
    ~DocumentosSinDisco()
    {
        for (const QString &carpeta : std::as_const(m_apartadas)) {
            QFile::remove(carpeta);
            QDir().rename(carpeta + kAparte, carpeta);
        }
    }
    DocumentosSinDisco(const DocumentosSinDisco &) = delete;
    DocumentosSinDisco &operator=(const DocumentosSinDisco &) = delete;

    // Whether there was such a folder, and none can be written now.
    bool listo() const { return m_listo; }

private:
    static constexpr QLatin1String kAparte{".aparte"};
    QStringList m_apartadas;
    bool m_listo = false;
};

// The user comes back to the program (its window minimised, then shown
// again) while the server publishes a build newer than this one, its package
// at `paquete` on the server: the program checks, and offers it. Once the
// offer shows, the server publishes the demo's manifest again, so no row
// after this one finds a newer build.
inline Paso volverConVersionNueva(const QString &paquete)
{
    return hacer(QStringLiteral("volver a la ventana con una versión nueva publicada"), [paquete](Tarea &v) {
        const QString manifiesto = QStringLiteral("/app/version.json");
        const QJsonObject paqueteLinux{{"url", v.demo.base() + paquete}, {"bytes", 2000000}};
        const QJsonObject nueva{{"build", ActualizacionApp::buildActual() + 1},
                                {"ios", "https://velocara.mx/ios"},
                                {"mac", "https://velocara.mx/mac.zip"},
                                {"linux", paqueteLinux}};
        const int antes = v.demo.cuantas("GET", manifiesto);
        v.demo.cuando("GET", manifiesto, RespuestaPrueba::json(QJsonDocument(nueva).toJson(QJsonDocument::Compact)));
        v.ventana->showMinimized();
        // Away once the program has taken in that the window went.
        const bool minimizada = VentanaPrueba::esperar([&] { return v.ventana->visibility() == QWindow::Minimized; })
            && v.esperarInactiva();
        v.ventana->showNormal();
        v.ventana->requestActivate();
        // Every check of this return asked and answered before the manifest
        // goes back (the window system may report the return more than once).
        const bool ofrecida = VentanaPrueba::esperar([&] {
            return v.demo.cuantas("GET", manifiesto) > antes && v.abierto(QStringLiteral("avisoVersionNueva"));
        }, 8000) && v.esperarInactiva(8000);
        // The demo's own: build 1, nothing to install.
        v.demo.cuando("GET", manifiesto,
                      RespuestaPrueba::json("{\"build\":1,\"ios\":\"https://velocara.mx/ios\",\"mac\":\"https://velocara.mx/mac.zip\"}"));
        if (!minimizada || !ofrecida) {
            v.ultimoError = minimizada ? QStringLiteral("no se ofreció una versión nueva al volver a la ventana")
                                       : QStringLiteral("la ventana no se minimizó");
            return false;
        }
        return QTest::qWaitForWindowActive(v.ventana);
    });
}

inline QList<Pantalla> tablaPantallas()
{
    using T = Tipo;
    using M = Modulo;
    const auto u = [](const char *s) { return QString::fromUtf8(s); };
    const auto componente = [](const char *clave, const char *nota) {
        Pantalla p;
        p.clave = QString::fromUtf8(clave);
        p.tipo = Tipo::Componente;
        p.nota = QString::fromUtf8(nota);
        return p;
    };
    // The ways into the dealership's screens, as a user goes.
    const QList<Paso> inventario{clic(tarjeta(u("Inventario")))};
    const QList<Paso> filaInventario{clic(tarjeta(u("Inventario"))), fila(u("listaInventario"), 0)};
    const QList<Paso> accionesFila{clic(tarjeta(u("Inventario"))), clic(u("botonAccionesFila"))};
    const QList<Paso> gastosAuto{clic(tarjeta(u("Gastos por auto"))), fila(u("vehiculos"), 0)};
    // The sheet's copy in the folder the save dialog proposes (Documents, or
    // the home folder without one): removed, or already there.
    const auto copiaDeLaFicha = [](bool guardada) {
        return preparar([guardada](Tarea &) {
            const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            const QDir carpeta(QFileInfo(documentos).isDir() ? documentos : QDir::homePath());
            QFile copia(carpeta.filePath(QStringLiteral("Ficha.pdf")));
            if (!guardada)
                copia.remove();
            else if (!copia.exists() && copia.open(QIODevice::WriteOnly))
                copia.write("%PDF-1.4\n");
        });
    };
    const QList<Paso> fichas{clic(tarjeta(u("Inventario"))), clic(u("botonModoSeleccion")), fila(u("listaInventario"), 0),
                             clic(u("botonImprimirFicha"))};
    const QList<Paso> fotosAuto{clic(tarjeta(u("Fotos por auto"))), fila(u("listaFotosPorAuto"), 0)};
    // The menu of a photo of the open vehicle without a shot of the photo
    // guide (the demo's all have one): one added from a file by "Agregar
    // fotos", unless one such is there already.
    const Paso menuFotoSinToma = hacer(u("abrir el menú de una foto subida sin su toma"), [](Tarea &v) {
        QQuickItem *rejilla = v.esperarItem(QStringLiteral("rejillaFotos"), 8000);
        if (!rejilla)
            return false;
        const auto sinToma = [&]() -> QQuickItem * {
            QList<QQuickItem *> celdas;
            juntar(rejilla, [](QQuickItem *i) {
                return i->objectName() == QLatin1String("celdaFoto") && !i->property("tienePlano").toBool()
                    && !i->property("fotoId").toString().isEmpty();
            }, celdas);
            return celdas.value(0);
        };
        // Those added before are at the end of the grid.
        const auto hastaElFinal = [&] {
            for (int vez = 0; vez < 20 && !sinToma() && !rejilla->property("atYEnd").toBool(); ++vez)
                v.rueda(rejilla, -3);
            return sinToma();
        };
        if (!hastaElFinal()) {
            static QTemporaryDir carpeta;
            const QString ruta = carpeta.filePath(QStringLiteral("sin-toma.jpg"));
            QImage foto(800, 600, QImage::Format_RGB32);
            foto.fill(Qt::darkGreen);
            QQuickItem *agregar = v.esperarItem(QStringLiteral("botonAgregarFotos"));
            if (!foto.save(ruta) || !agregar || !v.desplazarHasta(agregar) || !v.clic(agregar) || !v.elegirFotos({ruta})) {
                v.ultimoError = QStringLiteral("no se agregó la foto: ") + v.ultimoError;
                return false;
            }
            VentanaPrueba::esperar([&] { return hastaElFinal() != nullptr; }, 15000);
        }
        // Its "Más acciones", brought into view and clicked: the grid may
        // make the cell again while the photo settles, and the new one is found.
        const auto boton = [&]() -> QQuickItem * {
            QQuickItem *c = hastaElFinal();
            return c ? VentanaPrueba::buscarEn(c, QStringLiteral("masAccionesFoto")) : nullptr;
        };
        const QPointer<QQuickItem> menu = boton();
        const bool aLaVista = menu && v.desplazarHasta(menu);
        if (!aLaVista && menu)
            return false;
        return v.clicEnLoQueMuestre(boton, QStringLiteral("no se muestra una foto sin su toma"));
    });
    const QList<Paso> consignas{clic(tarjeta(u("Citas"))), clic(u("apartadoConsignacion"))};
    const QList<Paso> autoConsignado{clic(tarjeta(u("Consignación"))), fila(u("listaInventario"), 0)};
    const QList<Paso> llavesUnidad{clic(tarjeta(u("Ubicación y llaves"))), clic(u("unidad:VC-0008"))};
    // A pasted ad read, its version picked, and its review open.
    const QList<Paso> revision{clic(tarjeta(u("Por anuncio"))),
                               clic(u("textoAnuncio")),
                               {Paso::Escribir, u("Nissan Versa 2020 Advance\n45,000 km, automático\nPrecio $250,000\n")},
                               clic(u("botonExtraer")),
                               clic(u("botonVersion")),
                               clicTexto(u("Advance")),
                               clic(u("botonRevisar"))};
    // Two photos of its own, told apart, so that moving one changes their
    // order (the queue's editor then shows and moves them).
    const Paso dosFotos = hacer(u("elegir dos fotos"), [](Tarea &v) {
        static QTemporaryDir carpeta;
        QStringList rutas;
        for (const auto &[nombre, color] : {std::pair{"frente.jpg", QColor(Qt::darkBlue)}, std::pair{"costado.jpg", QColor(Qt::darkRed)}}) {
            const QString ruta = carpeta.filePath(QString::fromLatin1(nombre));
            QImage foto(800, 600, QImage::Format_RGB32);
            foto.fill(color);
            if (!foto.save(ruta))
                return false;
            rutas << ruta;
        }
        QQuickItem *elegir = v.esperarItem(QStringLiteral("botonElegirFotos"));
        return elegir && v.desplazarHasta(elegir) && v.clic(elegir) && v.elegirFotos(rutas) && v.esperarInactiva();
    });
    // That vehicle in the upload queue (with its photos: `colaConFotos`),
    // and the queue open (its card counts what it holds: "Cola de carga (2)").
    const auto enLaCola = [&](QList<Paso> fotos) {
        return QList<Paso>{clic(tarjeta(u("Por anuncio"))),
                           clic(u("textoAnuncio")),
                           {Paso::Escribir, u("Nissan Versa 2020 Advance\n45,000 km, automático\nPrecio $250,000\n")},
                           clic(u("botonExtraer")),
                           clic(u("botonVersion")),
                           clicTexto(u("Advance"))}
            + fotos
            + QList<Paso>{clic(u("botonRevisar")),
                          clic(u("botonAgregarALista")),
                          clic(u("botonCargarOtro")),
                          tecla(Qt::Key_Escape),
                          clicPrefijo(tarjeta(u("Cola de carga")))};
    };
    const QList<Paso> cola = enLaCola({});
    const QList<Paso> colaConFotos = enLaCola({dosFotos});
    // The desk's reader holds the tag of the unit in the workshop (Barrido.h).
    const QList<Paso> escaneada{clic(tarjeta(u("Escanear NFC"))), clic(u("botonEscanear"))};
    const QList<Paso> taller{clic(u("pestanaOrdenes")), clic(u("filtro0"))};
    const QList<Paso> orden{clic(u("pestanaOrdenes")), clic(u("filtro0")), clic(u("filaOrden2"))};
    // With the share sheet open: a file of the document's name in the folder
    // the save dialog proposes (Documents, or the home folder without one).
    const Paso copiaDelDocumento = hacer(u("un archivo con el nombre del documento en la carpeta propuesta"), [](Tarea &v) {
        QQuickItem *nombre = v.esperarItem(QStringLiteral("nombreDocumento"));
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QDir carpeta(QFileInfo(documentos).isDir() ? documentos : QDir::homePath());
        QFile copia(carpeta.filePath(nombre ? nombre->property("text").toString() : QString()));
        return nombre && (copia.exists() || (copia.open(QIODevice::WriteOnly) && copia.write("%PDF-1.4\n") > 0));
    });
    const QList<Paso> orden1001{clic(u("pestanaOrdenes")), clic(u("filtro0")), clicTexto(u("#1001"))};
    const QList<Paso> almacen{clic(u("pestanaAlmacen"))};
    const QList<Paso> compras{clic(u("pestanaCompras"))};
    const QList<Paso> citasTaller{clic(u("pestanaCitas"))};
    const QList<Paso> equipo{clic(u("pestanaEquipo"))};
    const QList<Paso> dinero{clic(u("pestanaDinero"))};
    // A photo picked in the photo chooser for a photo group of the open
    // order (when it has none yet).
    const auto agregarFoto = [](Tarea &v, const QString &nombreGrupo) {
        QQuickItem *grupo = v.esperarItem(nombreGrupo);
        if (!grupo)
            return false;
        if (VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura0")))
            return true;
        static QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("foto.jpg"));
        QImage foto(800, 600, QImage::Format_RGB32);
        foto.fill(Qt::darkBlue);
        QQuickItem *agregar = VentanaPrueba::buscarEn(grupo, QStringLiteral("agregarFotos"));
        return foto.save(ruta) && agregar && v.desplazarHasta(agregar) && v.clic(agregar) && v.elegirFotos({ruta})
            && VentanaPrueba::esperar([&] { return VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura0")); }, 10000);
    };
    const Paso fotoDeLlegada = hacer(u("agregar una foto"), [agregarFoto](Tarea &v) {
        return agregarFoto(v, QStringLiteral("fotosCondicionesOrden"));
    });
    // Hands the open order's car over: "Entregar vehículo", the delivery's
    // mileage, work, a checked point, a photo and the signature, "Confirmar".
    const Paso entregarVehiculo = hacer(u("entregar el vehículo"), [agregarFoto](Tarea &v) {
        const auto pulsar = [&](const QString &nombre) {
            QQuickItem *item = v.esperarItem(nombre, 8000);
            return item && v.desplazarHasta(item) && v.clic(item);
        };
        if (!pulsar(QStringLiteral("botonEntregar")) || !v.esperarItem(QStringLiteral("entregaView"), 8000))
            return false;
        if (!pulsar(QStringLiteral("campoKmSalida:entrada")))
            return false;
        v.escribir(QStringLiteral("300000"));
        QQuickItem *trabajos = v.esperarItem(QStringLiteral("campoTrabajos:entrada"));
        if (!trabajos || (trabajos->property("text").toString().isEmpty()
                          && !v.VentanaPrueba::escribirEn(trabajos, QStringLiteral("Cambio de balatas"))))
            return false;
        if (!pulsar(QStringLiteral("punto0")) || !agregarFoto(v, QStringLiteral("fotosEntrega"))
            || !pulsar(QStringLiteral("firmaRecibido")))
            return false;
        QQuickItem *lienzo = v.esperarItem(QStringLiteral("lienzoFirma"));
        if (!lienzo || !VentanaPrueba::esperar([&] { return lienzo->width() > 100; }))
            return false;
        // Drawn on once the dialog has opened (its transition over).
        if (!v.esperarInactiva() || !v.trazar(lienzo) || !v.clic(QStringLiteral("botonGuardarFirma")))
            return false;
        QQuickItem *confirmar = v.esperarItem(QStringLiteral("botonConfirmarEntrega"));
        return confirmar && VentanaPrueba::esperar([&] { return confirmar->isEnabled(); }) && v.desplazarHasta(confirmar)
            && v.clic(confirmar);
    });
    // "Ahora no" when a new state asks whether to tell the customer.
    const Paso sinAviso = hacer(u("no avisar al cliente"), [](Tarea &v) {
        VentanaPrueba::esperar([&] { return v.abierto(QStringLiteral("preguntarAviso")); }, 1500);
        return !v.abierto(QStringLiteral("preguntarAviso")) || v.clic(QStringLiteral("botonAhoraNo"));
    });
    // Tab until the item has the focus.
    const auto tabHasta = [](const QString &nombre) {
        return hacer(QStringLiteral("llegar con Tab a ") + nombre, [nombre](Tarea &v) {
            QQuickItem *item = v.esperarItem(nombre);
            return item && v.tabHasta(item, 200);
        });
    };
    // A part changed on the open order (when it has none yet): "Agregar
    // pieza", its name typed, saved.
    const Paso piezaCambiada = hacer(u("registrar una pieza"), [](Tarea &v) {
        if (v.buscar(QStringLiteral("pieza0")))
            return true;
        QQuickItem *agregar = v.esperarItem(QStringLiteral("botonAgregarPieza"));
        if (!agregar || !v.desplazarHasta(agregar) || !v.clic(agregar))
            return false;
        QQuickItem *nombre = v.esperarItem(QStringLiteral("campoNombrePieza:entrada"));
        if (!nombre || !v.VentanaPrueba::escribirEn(nombre, QStringLiteral("Bomba de agua")))
            return false;
        QQuickItem *guardar = v.esperarItem(QStringLiteral("botonGuardarPieza"));
        return guardar && VentanaPrueba::esperar([&] { return guardar->isEnabled(); }) && v.clic(guardar)
            && v.esperarItem(QStringLiteral("pieza0"), 8000);
    });
    // A document written once, its page or sheet closed, then its button
    // pressed again while the folder it goes to cannot be written
    // (DocumentosSinDisco): by mouse, or by keyboard (Tab to it, Enter).
    const auto sinDisco = [](const char *prefijo, const char *boton, bool porTeclado) {
        const QString carpeta = QString::fromUtf8(prefijo);
        const QString nombre = QString::fromUtf8(boton);
        const Paso otraVez =
            hacer(QStringLiteral("pulsar «%1» sin poder escribir en el disco").arg(nombre),
                  [carpeta, nombre, porTeclado](Tarea &v) {
                      QQuickItem *item = v.esperarItem(nombre);
                      if (!item || !VentanaPrueba::esperar([&] { return emergentesAbiertas(v).isEmpty(); })) {
                          v.ultimoError = QStringLiteral("«%1» no está a la vista").arg(nombre);
                          return false;
                      }
                      const DocumentosSinDisco disco(carpeta);
                      if (!disco.listo()) {
                          v.ultimoError = QStringLiteral("no hay una carpeta %1-… que quitar").arg(carpeta);
                          return false;
                      }
                      if (!porTeclado)
                          return v.desplazarHasta(item) && v.clic(item);
                      if (!v.tabHasta(item, 200))
                          return false;
                      v.tecla(Qt::Key_Return);
                      return true;
                  });
        return QList<Paso>{clic(nombre), tecla(Qt::Key_Escape), otraVez};
    };
    const auto mas = [](QList<Paso> a, std::initializer_list<Paso> b) {
        for (const Paso &p : b)
            a << p;
        return a;
    };

    QList<Pantalla> filas{
        // --- Sign-in and accounts -------------------------------------------------
        {u("app/LoginView.qml"), T::Pagina, M::Entrada, u("loginView"), {}, u("campoPassword"), u("clave-secreta")},
        {u("app/ProfilesView.qml"), T::Hoja, M::Agencia, u("profilesView"), {clic(u("botonCuentas"))}},
        {u("app/ProfilesView.qml#confirmacionCierre"), T::Confirmacion, M::Agencia, u("confirmacionCierre"),
         {clic(u("botonCuentas")), clic(u("botonCerrarActiva"))}, {}, {}, u("profilesView")},
        {u("app/ProfilesView.qml#hojaAgregarCuenta"), T::Hoja, M::Agencia, u("hojaAgregarCuenta"),
         {clic(u("botonCuentas")), clic(u("botonAgregar"))}, u("Email"), u("otra@demo.mx")},
        // --- Dealership ----------------------------------------------------------
        {u("app/HomeView.qml"), T::Pagina, M::Agencia, u("homeView"), {}},
        componente("app/HomeView.qml#menuInicio", "la primera página de la pila del menú: es la raíz, app/HomeView.qml"),
        componente("app/PantallaPendiente.qml",
                   "la página de un destino del menú aún sin pantalla propia: hoy toda ruta tiene la suya"),
        {u("app/NotificacionesView.qml"), T::Pagina, M::Agencia, u("notificacionesView"), {clic(u("botonNotificaciones"))}},
        {u("app/NotificacionesView.qml#confirmacionEliminar"), T::Confirmacion, M::Agencia, u("confirmacionEliminar"),
         {clic(u("botonNotificaciones")), clic(u("botonEliminar"))}, {}, {}, u("listaNotificaciones"), {},
         {clic(u("botonNotificaciones")), tabFila(u("listaNotificaciones"), 0), tecla(Qt::Key_Delete)}},
        // The updater's notices: a newer build offered on coming back to
        // the window; "Actualizar" with its package still coming (the
        // server never answers), or missing (the download fails). No click
        // opens the offer: by keyboard it opens the same way, and the focus
        // is checked where it lands.
        {u("app/AvisosActualizacion.qml#avisoVersionNueva"), T::Dialogo, M::Agencia, u("avisoVersionNueva"),
         {volverConVersionNueva(u("/descargas/velocara.zip"))}},
        {u("app/AvisosActualizacion.qml#panelDescarga"), T::Hoja, M::Agencia, u("panelDescarga"),
         {servidor([](ServidorPrueba &s) {
              RespuestaPrueba sinRespuesta;
              sinRespuesta.colgar = true;
              s.cuando("GET", QStringLiteral("/descargas/sin-respuesta.zip"), sinRespuesta);
          }),
          volverConVersionNueva(u("/descargas/sin-respuesta.zip")), clic(u("botonActualizar"))}},
        {u("app/AvisosActualizacion.qml#errorActualizacion"), T::Dialogo, M::Agencia, u("errorActualizacion"),
         {volverConVersionNueva(u("/descargas/no-existe.zip")), clic(u("botonActualizar"))}},

        {u("inventario/InventarioCompletoView.qml"), T::Pagina, M::Agencia, u("inventarioCompletoView"), inventario},
        {u("inventario/InventarioCompletoView.qml#confirmarEliminacion"), T::Confirmacion, M::Agencia,
         u("confirmarEliminacion"), mas(accionesFila, {clic(u("accionEliminar"))}), {}, {}, u("filaInventario")},
        {u("inventario/VendidoPorSheet.qml"), T::Hoja, M::Agencia, u("vendidoPorSheet"),
         mas(accionesFila, {clic(u("accionVendido"))}), u("campoPrecio"), u("250000")},
        // Choosing "Vendido" for a car without a seller opens the sheet at
        // once; by keyboard: Tab to the state, Space opens its list, the
        // arrows go down to "Vendido" (two under "Disponible"), Enter picks it.
        {u("inventario/HojaVendidoPor.qml"), T::Hoja, M::Agencia, u("vendidoPorSheet"),
         mas(filaInventario, {clic(u("selectorEstado")), clicTexto(u("Vendido")), clic(u("botonVendidoPor"))}),
         u("campoPrecio"), u("250000"), {}, {},
         mas(filaInventario, {tabHasta(u("selectorEstado")), tecla(Qt::Key_Space), tecla(Qt::Key_Down),
                              tecla(Qt::Key_Down), tecla(Qt::Key_Return)})},
        {u("inventario/EditarVehiculoView.qml"), T::Pagina, M::Agencia, u("editarVehiculo"), filaInventario,
         u("campoAnio"), u("2018")},
        {u("inventario/CatalogoListPickerView.qml"), T::Pagina, M::Agencia, u("catalogoListPicker"),
         mas(filaInventario, {clic(u("botonMarca"))})},
        {u("alta/VersionPickerView.qml"), T::Pagina, M::Agencia, u("versionPicker"),
         mas(filaInventario, {clic(u("botonVersion"))})},
        {u("inventario/VistaPreviaFichasView.qml"), T::Pagina, M::Agencia, u("vistaPreviaFichas"), fichas},
        // "Compartir": Qt's save dialog, then what saving the copy shows.
        {u("inventario/VistaPreviaFichasView.qml#FileDialog1"), T::Dialogo, M::Agencia, u("dialogoDeArchivo"),
         mas(fichas, {clic(u("botonCompartir"))})},
        {u("inventario/VistaPreviaFichasView.qml#dialogoCopia"), T::Dialogo, M::Agencia, u("dialogoCopia"),
         mas(fichas, {copiaDeLaFicha(false), clic(u("botonCompartir")), clicTexto(u("Guardar"))}), {}, {}, {}, {},
         mas(fichas, {copiaDeLaFicha(false), clic(u("botonCompartir")), clic(u("fileNameTextField")),
                      tecla(Qt::Key_Return)})},
        {u("inventario/VistaPreviaFichasView.qml#dialogoReemplazo"), T::Confirmacion, M::Agencia, u("dialogoReemplazo"),
         mas(fichas, {copiaDeLaFicha(true), clic(u("botonCompartir")), clicTexto(u("Guardar"))}), {}, {},
         u("vistaPreviaFichas"), {},
         mas(fichas, {copiaDeLaFicha(true), clic(u("botonCompartir")), clic(u("fileNameTextField")),
                      tecla(Qt::Key_Return)})},
        {u("inventario/DialogoImprimir.qml"), T::Dialogo, M::Agencia, u("dialogoImprimir"),
         mas(fichas, {clic(u("botonImprimir"))})},
        {u("inventario/GastosPorAutoView.qml"), T::Pagina, M::Agencia, u("gastosPorAuto"),
         {clic(tarjeta(u("Gastos por auto")))}},
        {u("inventario/GastosVehiculoView.qml"), T::Pagina, M::Agencia, u("gastosVehiculo"), gastosAuto},
        {u("inventario/GastosVehiculoView.qml#confirmarEliminar"), T::Confirmacion, M::Agencia, u("confirmarEliminar"),
         mas(gastosAuto, {clic(u("botonEliminarGasto"))}), {}, {}, u("gastos")},
        {u("inventario/AgregarGastoView.qml"), T::Dialogo, M::Agencia, u("agregarGasto"),
         mas(gastosAuto, {clic(u("botonAgregar"))}), u("concepto"), u("Lavado")},
        // The one day picker of both modules, opened here from the expense's date.
        {u("comun/SelectorDia.qml#calendarioDia"), T::Dialogo, M::Agencia, u("calendarioDia"),
         mas(gastosAuto, {clic(u("botonAgregar")), clic(u("botonDia"))})},
        {u("inventario/InventoryListView.qml"), T::Pagina, M::Agencia, u("inventoryListView"),
         {clic(tarjeta(u("Fotos por auto")))}},
        {u("fotos/VehiculoFotosView.qml"), T::Pagina, M::Agencia, u("vehiculoFotosView"), fotosAuto},
        {u("fotos/VehiculoFotosView.qml#descargaLista"), T::Dialogo, M::Agencia, u("descargaLista"),
         mas(fotosAuto, {clic(u("botonDescargar"))})},
        {u("fotos/VehiculoFotosView.qml#confirmarEliminarFoto"), T::Confirmacion, M::Agencia, u("confirmarEliminarFoto"),
         mas(fotosAuto, {clic(u("masAccionesFoto")), clic(u("accionEliminarFoto"))}), {}, {}, u("celdaFoto")},
        {u("fotos/VehiculoFotosView.qml#confirmarEliminarSeleccion"), T::Confirmacion, M::Agencia,
         u("confirmarEliminarSeleccion"),
         mas(fotosAuto, {clic(u("botonSeleccionar")), clic(u("celdaFoto")), clic(u("botonEliminarSeleccion"))}), {}, {},
         u("vehiculoFotosView")},
        // A photo added from a file has no shot of the photo guide: changing
        // its background asks what it shows.
        {u("fotos/VehiculoFotosView.qml#dialogoTipoFondo"), T::Dialogo, M::Agencia, u("dialogoTipoFondo"),
         mas(fotosAuto, {menuFotoSinToma, clic(u("accionCambiarFondo"))})},
        {u("fotos/CameraCaptureView.qml"), T::Dialogo, M::Agencia, u("camaraVista"),
         mas(fotosAuto, {clic(u("botonTomarFoto"))})},
        {u("comun/SelectorFotos.qml"), T::Dialogo, M::Agencia, u("selectorFotos"),
         mas(fotosAuto, {clic(u("botonAgregarFotos"))})},

        {u("alta/ManualImportView.qml"), T::Pagina, M::Agencia, u("manualImport"), {clic(tarjeta(u("Manual")))},
         u("campoKilometraje"), u("45000")},
        {u("alta/VinImportView.qml"), T::Pagina, M::Agencia, u("vinImport"), {clic(tarjeta(u("Por VIN")))},
         u("campoVinDecodificar"), u("3VWFE21C04M000001")},
        {u("alta/AnuncioImportView.qml"), T::Pagina, M::Agencia, u("anuncioImport"), {clic(tarjeta(u("Por anuncio")))},
         u("textoAnuncio"), u("Jetta 2019 en venta")},
        componente("alta/PaginaAlta.qml", "la base de las tres páginas de alta (Manual, Por VIN, Por anuncio)"),
        {u("alta/PaginaAlta.qml#confirmarSalida"), T::Confirmacion, M::Agencia, u("confirmarSalida"),
         {clic(tarjeta(u("Manual"))), clic(u("campoKilometraje")), {Paso::Escribir, u("45000")}, tecla(Qt::Key_Escape)},
         {}, {}, u("manualImport")},
        {u("alta/PaginaAlta.qml#avisoAgregado"), T::Dialogo, M::Agencia, u("avisoAgregado"),
         mas(revision, {clic(u("botonAgregarALista"))})},
        // The version picker as a sheet: the catalogue of a form that is a sheet itself.
        {u("alta/CatalogoSeccion.qml#hojaVersiones"), T::Dialogo, M::Agencia, u("hojaVersiones"),
         mas(consignas, {clic(u("botonNuevaConsigna")), clic(u("selectorMarcaCombo")), clicTexto(u("Nissan")),
                         clic(u("selectorModeloCombo")), clicTexto(u("Versa")), clic(u("selectorAnioCombo")),
                         clicTexto(u("2020")), clic(u("botonVersion"))})},
        {u("alta/ConfirmarVehiculoView.qml"), T::Hoja, M::Agencia, u("confirmarVehiculo"), revision},
        {u("alta/ColaCargaView.qml"), T::Pagina, M::Agencia, u("colaCarga"), {clicPrefijo(tarjeta(u("Cola de carga")))}},
        {u("alta/ColaCargaView.qml#confirmarQuitar"), T::Confirmacion, M::Agencia, u("confirmarQuitar"),
         mas(cola, {derecho(u("filaCola0")), clicTexto(u("Quitar de la lista"))}), {}, {}, u("colaCarga"), {},
         mas(cola, {tabFila(u("listaCola"), 0), tecla(Qt::Key_Delete)})},
        {u("alta/EditarEnColaView.qml"), T::Hoja, M::Agencia, u("editarEnCola"), mas(colaConFotos, {clic(u("filaCola0"))}),
         u("editarKilometraje"), u("46000")},
        // Closing the window with vehicles not uploaded.
        {u("alta/SalidaConCola.qml"), T::Confirmacion, M::Agencia, u("salidaConCola"),
         mas(cola, {tecla(Qt::Key_Q, Qt::ControlModifier)}), {}, {}, u("colaCarga")},
        {u("control/VehiculoCreadoView.qml"), T::Pagina, M::Agencia, u("vehiculoCreado"),
         mas(revision, {clic(u("botonSubirAhora"))})},
        {u("control/ProgramarEtiquetaView.qml"), T::Pagina, M::Agencia, u("programarEtiqueta"),
         mas(cola, {clic(u("botonSubirTodos")), clicTexto(u("Programar etiqueta NFC"))})},

        {u("control/UbicacionUnidadesView.qml"), T::Pagina, M::Agencia, u("ubicacionUnidades"),
         {clic(tarjeta(u("Ubicación y llaves")))}},
        {u("control/UbicacionLlavesView.qml"), T::Pagina, M::Agencia, u("ubicacionLlaves"),
         {clic(tarjeta(u("Ubicación y llaves"))), clic(u("unidad:VC-0008"))}},
        {u("control/EscanearNFCView.qml"), T::Pagina, M::Agencia, u("escanearNFC"), {clic(tarjeta(u("Escanear NFC")))}},
        {u("control/FichaCompletaNFCView.qml"), T::Pagina, M::Agencia, u("fichaCompleta"), escaneada},
        {u("control/TallerDelAutoView.qml"), T::Pagina, M::Agencia, u("tallerDelAuto"),
         mas(escaneada, {clic(u("botonVerTaller"))})},
        {u("control/TallerDelAutoView.qml#visorFotoTaller"), T::Dialogo, M::Agencia, u("visorFotoTaller"),
         mas(escaneada, {clic(u("botonVerTaller")), clic(u("foto:ft-1048-a"))})},

        {u("citas/CitasAgendaView.qml"), T::Pagina, M::Agencia, u("citasAgendaView"), {clic(tarjeta(u("Citas")))}},
        {u("citas/CitasServiciosLista.qml#confirmarCancelarCita"), T::Confirmacion, M::Agencia, u("confirmarCancelarCita"),
         {clic(tarjeta(u("Citas"))), clic(u("apartadoServicios")), clic(u("botonAcciones")), clic(u("accion_cancelar"))},
         {}, {}, u("citasAgendaView")},
        {u("citas/CitasConsignacionLista.qml#opcionesConsigna"), T::Hoja, M::Agencia, u("opcionesConsigna"),
         mas(consignas, {clicPrefijo(u("consigna_"))})},
        {u("citas/CitasConsignacionLista.qml#confirmarEliminarConsigna"), T::Confirmacion, M::Agencia,
         u("confirmarEliminarConsigna"), mas(consignas, {clic(u("botonAcciones")), clic(u("accion_eliminar"))}), {}, {},
         u("citasAgendaView")},
        {u("citas/NuevaConsignacionView.qml"), T::Hoja, M::Agencia, u("nuevaConsignacion"),
         mas(consignas, {clic(u("botonNuevaConsigna"))}), u("vin"), u("3VWFE21C04M000001")},
        {u("citas/ReagendarConsignacionView.qml"), T::Hoja, M::Agencia, u("reagendarConsignacion"),
         mas(consignas, {clic(u("botonAcciones")), clic(u("accion_reagendar"))})},
        {u("citas/PublicarConsignaView.qml"), T::Hoja, M::Agencia, u("publicarConsigna"),
         mas(consignas, {clic(u("botonAcciones")), clic(u("accion_publicar"))})},
        {u("citas/AgendarCitaView.qml"), T::Hoja, M::Agencia, u("agendarCita"),
         mas(llavesUnidad, {clic(u("botonAgendarCitaUnidad"))})},
        componente("citas/HojaCitas.qml", "la base de las hojas de citas (agendar, nueva, reagendar, publicar)"),
        {u("citas/CitasUnidadSeccion.qml#confirmarCancelarCitaUnidad"), T::Confirmacion, M::Agencia,
         u("confirmarCancelarCitaUnidad"),
         {clic(tarjeta(u("Ubicación y llaves"))), clic(u("busquedaUbicaciones")), {Paso::Escribir, u("VC-0001")},
          clic(u("unidad:VC-0001")), clic(u("botonAcciones")), clic(u("accion_cancelar"))},
         {}, {},
         u("ubicacionLlaves")},
        {u("citas/DocumentosConsignaView.qml"), T::Pagina, M::Agencia, u("documentosConsignaView"),
         {clic(tarjeta(u("Consignación"))), clic(u("filaDocumentosRequeridos"))}},
        // The desk has no program for phone or WhatsApp links (Barrido.h).
        {u("citas/DuenoConsignaSeccion.qml#sinWhatsAppDueno"), T::Dialogo, M::Agencia, u("sinWhatsAppDueno"),
         mas(autoConsignado, {clic(u("botonWhatsAppDueno"))})},
        {u("citas/DuenoConsignaSeccion.qml#copiarTelefonoDueno"), T::Dialogo, M::Agencia, u("copiarTelefonoDueno"),
         mas(autoConsignado, {clic(u("botonLlamar"))})},
        {u("citas/FilaConsignacion.qml#dialogoCopiarTelefono"), T::Dialogo, M::Agencia, u("dialogoCopiarTelefono"),
         mas(consignas, {clic(u("telefonoConsigna"))})},
        {u("citas/FilaConsignacion.qml#sinWhatsAppConsigna"), T::Dialogo, M::Agencia, u("sinWhatsAppConsigna"),
         mas(consignas, {clic(u("whatsappConsigna"))})},
        componente("comun/DialogoFormulario.qml",
                   "la base de los diálogos con datos escritos (gasto, vendido, las hojas del taller): cada uno es su fila"),
        componente("comun/PreguntaEliminar.qml",
                   "la pregunta antes de borrar: cada pantalla que la abre la declara con su nombre, y ésa es su fila"),
        componente("comun/PreguntaReemplazar.qml",
                   "la pregunta antes de que una copia reemplace un archivo: cada pantalla que guarda copias la declara con su nombre, y ésa es su fila"),
        componente("comun/PreguntaDescartar.qml",
                   "la pregunta de salir sin guardar: cada pantalla con datos la abre, y el barrido la revisa en cada una"),

        // --- Partner -------------------------------------------------------------
        {u("socio/SocioPanelView.qml"), T::Pagina, M::Socio, u("socioPanelView"), {}},
        componente("socio/SocioPanelView.qml#Page1", "la primera página de la pila del panel: es la raíz, socio/SocioPanelView.qml"),
        {u("socio/SocioPanelView.qml#sesionTerminada"), T::Dialogo, M::Socio, u("sesionTerminada"),
         {servidor([](ServidorPrueba &s) {
              s.cuando("GET", QStringLiteral("/v1/socio/panel"), RespuestaPrueba::json("{\"message\":\"vencida\"}", 401));
          }),
          clic(u("botonActualizarSocio"))}},
        {u("socio/SocioUnidadView.qml"), T::Pagina, M::Socio, u("socioUnidadView"),
         {clic(u("pestanaAutos")), clic(u("auto_veh-008"))},
         u("precioListaEntrada"), u("245000")},
        {u("socio/SocioPrecioSeccion.qml#confirmarPrecio"), T::Confirmacion, M::Socio, u("confirmarPrecio"),
         {clic(u("pestanaAutos")), clic(u("auto_veh-008")), clic(u("precioListaEntrada")), {Paso::Escribir, u("245000")},
          clic(u("botonPublicarPrecio"))},
         {}, {}, u("socioUnidadView")},
        {u("socio/SocioNuevoPagoView.qml"), T::Hoja, M::Socio, u("pagoRecibido"), mas(dinero, {clic(u("botonAnotarPago"))}),
         u("Cantidad recibida"), u("2500")},
        {u("socio/SocioDineroSecciones.qml#confirmarQuitarPago"), T::Confirmacion, M::Socio, u("confirmarQuitarPago"),
         mas(dinero, {derecho(u("movimiento_pago-3")), clic(u("accion_quitar"))}), {}, {}, u("movimiento_pago-3")},
        // The account statement cannot be written.
        {u("socio/SocioDineroSecciones.qml#fallaEstadoCuenta"), T::Dialogo, M::Socio, u("fallaEstadoCuenta"),
         dinero + sinDisco("estado-cuenta", "botonEstadoCuenta", false), {}, {}, {}, {},
         dinero + sinDisco("estado-cuenta", "botonEstadoCuenta", true)},

        // --- Workshop ------------------------------------------------------------
        {u("modelo/TallerRaizView.qml"), T::Pagina, M::Taller, u("tallerRaiz"), {}},
        {u("modelo/TallerRaizView.qml#confirmarCierreTaller"), T::Confirmacion, M::Taller, u("confirmarCierreTaller"),
         {clic(u("botonCerrarSesionTaller"))}, {}, {}, u("tallerRaiz")},
        // The workshop's settings store each value as it changes.
        {u("oficina/AjustesView.qml"), T::Hoja, M::Taller, u("hojaAjustes"), {clic(u("botonAjustesTaller"))},
         u("ajusteNombre"), u("Taller Poniente"), {}, {}, {}, true},
        // Over the workshop's own terms, typed first.
        {u("oficina/AjustesView.qml#confirmarRestaurarTerminos"), T::Confirmacion, M::Taller, u("confirmarRestaurarTerminos"),
         {clic(u("botonAjustesTaller")), clic(u("ajusteTerminos")), {Paso::Escribir, u(" Condiciones propias.")},
          clic(u("botonRestaurarTerminos"))},
         {}, {}, u("hojaAjustes")},
        {u("oficina/AjustesView.qml#confirmarSalidaAjustes"), T::Confirmacion, M::Taller, u("confirmarSalidaAjustes"),
         {clic(u("botonAjustesTaller")), clic(u("botonCerrarSesionAjustes"))}, {}, {}, u("hojaAjustes")},
        {u("ordenes/OrdenesView.qml#confirmarEliminarOrden"), T::Confirmacion, M::Taller, u("confirmarEliminarOrden"),
         mas(taller, {clic(u("botonAcciones")), clic(u("accion_eliminar"))}), {}, {}, u("filaOrden0")},
        {u("ordenes/RecepcionView.qml"), T::Pagina, M::Taller, u("recepcionView"), mas(taller, {clic(u("botonRecibir"))}),
         u("campoVin"), u("3VWFE21C04M000001")},
        // It stores what is typed as it goes.
        {u("ordenes/OrdenDetalleView.qml"), T::Pagina, M::Taller, u("ordenDetalleView"), orden, {}, u("Ruido 47113"), {}, {},
         {}, true},
        // A new state asks whether to tell the customer: by mouse a state no
        // order of the sample has, by keyboard the next one.
        {u("ordenes/OrdenDetalleView.qml#preguntarAviso"), T::Dialogo, M::Taller, u("preguntarAviso"),
         mas(orden, {clic(u("comboEstado")), clicTexto(u("Esperando autorización"))}), {}, {}, {}, {},
         mas(orden, {clic(u("comboEstado")), tecla(Qt::Key_Down), tecla(Qt::Key_Return)})},
        // The reception order's PDF cannot be written.
        {u("ordenes/OrdenDetalleView.qml#alertaPDF"), T::Dialogo, M::Taller, u("alertaPDF"),
         orden + sinDisco("ordenes", "botonPdfRecepcion", false), {}, {}, {}, {},
         orden + sinDisco("ordenes", "botonPdfRecepcion", true)},
        // Removing recorded labour asks: the row's menu, or its Delete key.
        {u("ordenes/OrdenDetalleView.qml#confirmarAccionOrden"), T::Confirmacion, M::Taller, u("confirmarAccionOrden"),
         mas(orden1001, {derecho(u("trabajo0")), clic(u("accion_eliminar"))}), {}, {}, u("trabajo0"),
         {}, mas(orden1001, {tabHasta(u("trabajo0")), tecla(Qt::Key_Delete)})},
        {u("ordenes/PagoView.qml"), T::Pagina, M::Taller, u("pagoView"), mas(orden, {clic(u("botonRegistrarPago"))}),
         u("Monto"), u("500")},
        {u("ordenes/PiezaView.qml"), T::Pagina, M::Taller, u("piezaView"), mas(orden, {clic(u("botonAgregarPieza"))})},
        {u("ordenes/PiezaView.qml#confirmarEliminarPieza"), T::Confirmacion, M::Taller, u("confirmarEliminarPieza"),
         mas(orden1001, {piezaCambiada, clic(u("pieza0")), clic(u("botonEliminarPieza"))}), {}, {}, u("piezaView")},
        {u("ordenes/EntregaView.qml"), T::Pagina, M::Taller, u("entregaView"), mas(orden, {clic(u("botonEntregar"))}),
         u("campoTrabajos"), u("Cambio de balatas")},
        {u("ordenes/PanelFirma.qml"), T::Dialogo, M::Taller, u("panelFirma"),
         mas(orden, {clic(u("botonEntregar")), clic(u("firmaRecibido"))})},
        {u("ordenes/HojaCompartir.qml"), T::Hoja, M::Taller, u("hojaCompartir"), mas(orden, {clic(u("botonPdfRecepcion"))})},
        // Qt's own file dialog, known by its list of files.
        {u("ordenes/HojaCompartir.qml#dialogoGuardarPdf"), T::Dialogo, M::Taller, u("fileDialogListView"),
         mas(orden, {clic(u("botonPdfRecepcion")), clic(u("guardarCopia"))})},
        {u("ordenes/HojaCompartir.qml#preguntaReemplazarCopia"), T::Confirmacion, M::Taller, u("preguntaReemplazarCopia"),
         mas(orden1001, {clic(u("botonPdfRecepcion")), copiaDelDocumento, clic(u("guardarCopia")), clicTexto(u("Guardar"))}),
         {}, {}, u("nombreDocumento"), {},
         mas(orden1001, {clic(u("botonPdfRecepcion")), copiaDelDocumento, clic(u("guardarCopia")),
                         clic(u("fileNameTextField")), tecla(Qt::Key_Return)})},
        {u("ordenes/TiraFotos.qml#visorFoto"), T::Dialogo, M::Taller, u("visorFoto"),
         mas(orden, {fotoDeLlegada, clic(u("miniatura0"))})},
        {u("ordenes/TiraFotos.qml#confirmarQuitarFoto"), T::Confirmacion, M::Taller, u("confirmarQuitarFoto"),
         mas(orden1001, {fotoDeLlegada, clic(u("quitarFoto0"))}), {}, {}, u("miniatura0")},
        componente("ordenes/DescartarCambios.qml",
                   "la pregunta de salir sin guardar del taller, revisada en cada pantalla que la abre"),
        {u("oficina/CitasView.qml#listaCitas"), T::Pagina, M::Taller, u("listaCitas"), citasTaller},
        // Before the list's question: that one's known fault deletes appointments.
        {u("oficina/CitaDetalleView.qml#confirmarEliminarCitaDetalle"), T::Confirmacion, M::Taller,
         u("confirmarEliminarCitaDetalle"), mas(citasTaller, {clicPrefijo(u("filaCita_")), clic(u("botonEliminarCita"))}),
         {}, {}, u("citaDetalle")},
        {u("oficina/CitasView.qml#confirmarEliminarCita"), T::Confirmacion, M::Taller, u("confirmarEliminarCita"),
         mas(citasTaller, {clic(u("botonAccionesCita")), clic(u("accionEliminar"))}), {}, {}, u("listaCitas")},
        {u("oficina/NuevaCitaView.qml"), T::Hoja, M::Taller, u("hojaNuevaCita"),
         mas(citasTaller, {clic(u("botonNuevaCita"))}), u("campoNombre"), u("Ana López")},
        {u("oficina/CitaDetalleView.qml"), T::Pagina, M::Taller, u("citaDetalle"), mas(citasTaller, {clicPrefijo(u("filaCita_"))})},
        {u("oficina/ReagendarCitaView.qml"), T::Hoja, M::Taller, u("hojaReagendar"),
         mas(citasTaller, {clic(u("botonAccionesCita")), clic(u("accionReagendar"))})},
        {u("oficina/AlmacenView.qml#listaAlmacen"), T::Pagina, M::Taller, u("listaAlmacen"), almacen},
        {u("oficina/AlmacenView.qml#confirmarEliminarArticulo"), T::Confirmacion, M::Taller, u("confirmarEliminarArticulo"),
         mas(almacen, {clic(u("botonAcciones")), clic(u("accion_eliminar"))}), {}, {}, u("filaArticulo")},
        {u("oficina/ArticuloFormView.qml"), T::Hoja, M::Taller, u("hojaArticuloNuevo"),
         mas(almacen, {clic(u("botonNuevoArticulo"))}), u("campoNombre"), u("Balata delantera")},
        // It stores each field as it is left.
        {u("oficina/ArticuloDetalleView.qml"), T::Pagina, M::Taller, u("detalleArticulo"), mas(almacen, {clic(u("filaArticulo"))}),
         {}, u("12345"), {}, {}, {}, true},
        {u("oficina/EntradaAlmacenView.qml"), T::Hoja, M::Taller, u("hojaEntrada"),
         mas(almacen, {clic(u("filaArticulo")), clic(u("botonRegistrarEntrada"))})},
        {u("oficina/UsarAlmacenView.qml"), T::Hoja, M::Taller, u("hojaUsarAlmacen"), mas(orden, {clic(u("botonUsarAlmacen"))})},
        {u("oficina/TrabajoView.qml"), T::Hoja, M::Taller, u("hojaTrabajo"),
         mas(orden, {clicTexto(u("Registrar mano de obra"))})},
        componente("oficina/HojaOficina.qml", "la base de las hojas de la oficina del taller"),
        componente("oficina/ConfirmacionOficina.qml", "la base de las confirmaciones del taller; cada uso es su fila"),
        // The tabs' roots, each chosen on the tab bar.
        {u("modelo/TallerRaizView.qml#tabOrdenes"), T::Pagina, M::Taller, u("tabOrdenes"), {clic(u("pestanaOrdenes"))}},
        {u("ordenes/OrdenesView.qml#listaOrdenes"), T::Pagina, M::Taller, u("listaOrdenes"), {clic(u("pestanaOrdenes"))}},
        {u("modelo/TallerRaizView.qml#tabCitas"), T::Pagina, M::Taller, u("tabCitas"), {clic(u("pestanaCitas"))}},
        {u("modelo/TallerRaizView.qml#tabAvisos"), T::Pagina, M::Taller, u("tabAvisos"), {clic(u("pestanaAvisos"))}},
        {u("modelo/TallerRaizView.qml#tabCompras"), T::Pagina, M::Taller, u("tabCompras"), {clic(u("pestanaCompras"))}},
        {u("modelo/TallerRaizView.qml#tabAlmacen"), T::Pagina, M::Taller, u("tabAlmacen"), {clic(u("pestanaAlmacen"))}},
        {u("modelo/TallerRaizView.qml#tabEquipo"), T::Pagina, M::Taller, u("tabEquipo"), {clic(u("pestanaEquipo"))}},
        {u("oficina/ComprasView.qml#paginaCompras"), T::Pagina, M::Taller, u("paginaCompras"), compras},
        {u("oficina/CompraView.qml"), T::Pagina, M::Taller, u("paginaCompra"), mas(compras, {clic(u("botonNuevaCompra"))}),
         u("campoDescripcion"), u("Balatas")},
        {u("oficina/CompraView.qml#confirmarCancelarCompra"), T::Confirmacion, M::Taller, u("confirmarCancelarCompra"),
         mas(compras, {clicPrefijo(u("filaCompra_")), clic(u("botonCancelarLaCompra"))}), {}, {}, u("paginaCompra")},
        {u("oficina/ProveedoresView.qml"), T::Pagina, M::Taller, u("paginaProveedores"),
         mas(compras, {clic(u("botonProveedores"))})},
        {u("oficina/ProveedoresView.qml#confirmarEliminarProveedor"), T::Confirmacion, M::Taller,
         u("confirmarEliminarProveedor"),
         mas(compras, {clic(u("botonProveedores")), clic(u("botonAcciones")), clic(u("accion_eliminar"))}), {}, {},
         u("listaProveedores")},
        {u("oficina/ProveedorFormView.qml"), T::Pagina, M::Taller, u("paginaProveedorForma"),
         mas(compras, {clic(u("botonProveedores")), clic(u("botonNuevoProveedor"))})},
        {u("oficina/ProveedorDetalleView.qml"), T::Pagina, M::Taller, u("paginaProveedor"),
         mas(compras, {clic(u("botonProveedores")), clicPrefijo(u("filaProveedor_"))})},
        {u("oficina/EquipoView.qml#listaEquipo"), T::Pagina, M::Taller, u("listaEquipo"), equipo},
        {u("oficina/TecnicoFormView.qml"), T::Hoja, M::Taller, u("hojaTecnico"), mas(equipo, {clic(u("botonNuevoTecnico"))}),
         u("campoNombreTecnico"), u("Luis Pérez")},
        {u("oficina/TecnicoDetalleView.qml"), T::Pagina, M::Taller, u("detalleTecnico"), mas(equipo, {clic(u("filaTecnico"))})},
        // Last of the workshop's screens: each opening hands a car over. By
        // mouse the sample's car ready for delivery; by keyboard #1004, first
        // marked ready. The confirmations after it open on #1001.
        {u("ordenes/OrdenDetalleView.qml#recienEntregado"), T::Dialogo, M::Taller, u("recienEntregado"),
         {clic(u("pestanaOrdenes")), clic(u("filtro1")), clic(u("filaOrden0")), entregarVehiculo}, {}, {}, {}, {},
         {clic(u("pestanaOrdenes")), clic(u("filtro0")), clicTexto(u("#1004")), clic(u("comboEstado")),
          clicTexto(u("Listo para entrega")), sinAviso, entregarVehiculo}},
    };
    // Screens whose controls hold nothing that leaving them could lose.
    const QString filtro = u("sus controles sólo eligen qué muestra la lista; no son datos por guardar");
    const QString archivo = u("es el diálogo de archivos de Qt: lo elegido sólo sirve a esta vez");
    const QString impresion = u("sus controles sólo eligen cómo se imprime esta vez");
    const QHash<QString, QString> sinDatos{
        {u("inventario/InventoryListView.qml"), filtro},
        {u("oficina/AlmacenView.qml#listaAlmacen"), filtro},
        {u("oficina/ComprasView.qml#paginaCompras"), filtro},
        {u("modelo/TallerRaizView.qml#tabCompras"), filtro},
        {u("modelo/TallerRaizView.qml#tabAlmacen"), filtro},
        {u("ordenes/OrdenDetalleView.qml#recienEntregado"),
         u("cada vez que se abre entrega un auto de la muestra: no se vuelve a abrir igual")},
        {u("ordenes/OrdenDetalleView.qml#preguntarAviso"),
         u("es la pregunta de avisar al cliente de un estado nuevo: contestada, el estado deja de ser nuevo y no se vuelve a "
           "abrir igual")},
        {u("inventario/VistaPreviaFichasView.qml#FileDialog1"), archivo},
        {u("inventario/DialogoImprimir.qml"), impresion},
        {u("comun/SelectorFotos.qml"), archivo},
    };
    for (Pantalla &p : filas)
        p.sinDatos = sinDatos.value(p.clave);
    return filas;
}

} // namespace barrido
