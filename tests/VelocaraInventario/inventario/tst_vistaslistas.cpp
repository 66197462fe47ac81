// The inventory screens drawn offscreen over the demo server, as the
// application builds them: they must load without a single QML warning,
// show the demo's vehicles with their thumbnails, and drive their view
// models from their controls.

#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "KeychainManager.h"
#include "ThumbnailImageView.h"
#include "demo/ServidorDemo.h"

#include <QQmlApplicationEngine>
#include <QFileInfo>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VelocaraInventarioPlugin)

namespace {
// The application over the demo server, signed in as a dealership.
struct Entorno
{
    QTemporaryDir carpeta;
    ServidorDemo demo;
    NetworkMonitor monitor{false};
    std::unique_ptr<APIClient> cliente;
    ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                  carpeta.path() + QStringLiteral("/c.json"))};
    std::unique_ptr<Aplicacion> app;
    QQmlApplicationEngine motor;
    QStringList avisos;

    Entorno()
    {
        demo.escuchar();
        cliente = std::make_unique<APIClient>(&monitor, demo.base());
        cliente->setCredentialsProvider([this] { return repo.activeProfile(); });
        Perfil p = perfilDePrueba();
        p.apiKey = QStringLiteral("demo-key");
        p.tipoCuenta = QStringLiteral("AGENCIA");
        repo.save(p);
        repo.setActiveProfile(p.id);
        app = std::make_unique<Aplicacion>(repo, monitor, *cliente);
        Aplicacion::establecerInstancia(app.get());
        QObject::connect(&motor, &QQmlApplicationEngine::warnings, &motor, [this](const QList<QQmlError> &w) {
            for (const auto &a : w)
                avisos << a.toString();
        });
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // A window whose navigation stack starts with `pantalla` (QML text).
    QQuickWindow *abrir(const QByteArray &pantalla)
    {
        motor.loadData("import QtQuick\nimport QtQuick.Controls\nimport VelocaraInventario\n"
                       "ApplicationWindow { width: 1000; height: 720; visible: true\n"
                       "  StackView { objectName: \"pila\"; anchors.fill: parent\n"
                       "    initialItem: Component { " + pantalla + " } } }");
        if (motor.rootObjects().isEmpty())
            return nullptr;
        auto *ventana = qobject_cast<QQuickWindow *>(motor.rootObjects().constLast());
        if (ventana && !QTest::qWaitForWindowExposed(ventana))
            return nullptr;
        return ventana;
    }
};

template <class T = QQuickItem>
T *hijo(QObject *raiz, const char *nombre)
{
    return raiz->findChild<T *>(QString::fromLatin1(nombre));
}

// Items as drawn: delegates belong to their view only as child items.
void juntarItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    items.append(item);
    for (QQuickItem *hijo : item->childItems())
        juntarItems(hijo, items);
}

QList<ThumbnailImageView *> miniaturasVisibles(QQuickWindow *ventana)
{
    QList<QQuickItem *> items;
    juntarItems(ventana->contentItem(), items);
    QList<ThumbnailImageView *> r;
    for (QQuickItem *item : items) {
        auto *m = qobject_cast<ThumbnailImageView *>(item);
        if (m && m->isVisible() && !m->url().isEmpty()
            && m->mapRectToScene(m->boundingRect()).intersects(QRectF(QPointF(0, 0), ventana->size())))
            r.append(m);
    }
    return r;
}

// The first item drawn with that object name, inside `raiz`.
QQuickItem *itemDeNombre(QQuickItem *raiz, const char *nombre)
{
    QList<QQuickItem *> items;
    juntarItems(raiz, items);
    for (QQuickItem *item : items)
        if (item->objectName() == QString::fromUtf8(nombre) && item->isVisible())
            return item;
    return nullptr;
}

// Every item drawn with that object name, in drawing order.
QList<QQuickItem *> itemsDeNombre(QQuickWindow *ventana, const char *nombre)
{
    QList<QQuickItem *> items;
    juntarItems(ventana->contentItem(), items);
    QList<QQuickItem *> r;
    for (QQuickItem *item : items)
        if (item->objectName() == QString::fromUtf8(nombre) && item->isVisible())
            r.append(item);
    std::sort(r.begin(), r.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    return r;
}

QQuickItem *itemDeNombre(QQuickWindow *ventana, const char *nombre)
{
    return itemDeNombre(ventana->contentItem(), nombre);
}

// The last request for a page of the inventory.
PeticionGrabada ultimaPagina(const ServidorPrueba &s)
{
    for (qsizetype i = s.peticiones().size() - 1; i >= 0; --i)
        if (s.peticiones().at(i).ruta == QLatin1String("/v1/inventory"))
            return s.peticiones().at(i);
    return {};
}

} // namespace

class TestVistasListas : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".+"))); }

    // The home menu's cards open these screens.
    void elMenuAbreLasListas_data()
    {
        QTest::addColumn<QString>("tarjeta");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("inventario") << "tarjeta:Inventario" << "inventarioCompletoView" << "Inventario";
        QTest::newRow("consignación") << "tarjeta:Consignación" << "inventarioCompletoView" << "Consignación";
        QTest::newRow("fotos por auto") << "tarjeta:Fotos por auto" << "inventoryListView" << "Fotos por auto";
    }
    void elMenuAbreLasListas()
    {
        QFETCH(QString, tarjeta);
        QFETCH(QString, pantalla);
        QFETCH(QString, titulo);
        Entorno e;
        e.motor.load(QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/app/Main.qml")));
        QVERIFY(!e.motor.rootObjects().isEmpty());
        auto *ventana = qobject_cast<QQuickWindow *>(e.motor.rootObjects().constFirst());
        QVERIFY(QTest::qWaitForWindowExposed(ventana));
        QQuickItem *boton = nullptr;
        QTRY_VERIFY((boton = itemDeNombre(ventana, tarjeta.toUtf8().constData())));
        QMetaObject::invokeMethod(boton, "clicked");
        QQuickItem *pagina = nullptr;
        QTRY_VERIFY((pagina = itemDeNombre(ventana, pantalla.toUtf8().constData())));
        QCOMPARE(pagina->property("title").toString(), titulo);
        auto *vm = pagina->property("vm").value<ListaInventario *>();
        QVERIFY(vm);
        QTRY_VERIFY(vm->modelo()->cantidad() > 0);
        // Back to the menu with the page's own bar.
        QMetaObject::invokeMethod(itemDeNombre(pagina, "botonAtras"), "clicked");
        QTRY_VERIFY(!itemDeNombre(ventana, pantalla.toUtf8().constData()));
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    void elInventarioSeDibujaConSusFotos()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: false }");
        QVERIFY(ventana);
        auto *pantalla = hijo(ventana, "inventarioCompletoView");
        QVERIFY(pantalla);
        auto *vm = pantalla->property("vm").value<InventarioCompletoViewModel *>();
        QVERIFY(vm);
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        QCOMPARE(hijo(ventana, "tituloPagina")->property("text").toString(), "Inventario");
        // Shown once: one page request.
        QCOMPARE(e.demo.cuantas("GET", QStringLiteral("/v1/inventory")), 1);

        // The rows in view show their thumbnails, fetched once each.
        QTRY_VERIFY(miniaturasVisibles(ventana).size() >= 5);
        for (ThumbnailImageView *m : miniaturasVisibles(ventana))
            QTRY_VERIFY2(m->cargada(), qPrintable(m->url()));
        QVERIFY(!hijo(ventana, "textoVacio")->isVisible());
        QVERIFY(!hijo(ventana, "errorInventario")->isVisible());
        guardarCaptura(ventana, QStringLiteral("inventario.png"));

        // Scrolling to the end asks for page 2.
        auto *lista = hijo(ventana, "listaInventario");
        QMetaObject::invokeMethod(lista, "positionViewAtEnd");
        QTRY_COMPARE(vm->modelo()->cantidad(), 36);
        QVERIFY(!vm->hayMasPaginas());
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    // Selecting rows by tapping them and printing opens the sheets' preview.
    void seleccionarEImprimirDesdeLaPantalla()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: false }");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventarioCompletoView")->property("vm").value<InventarioCompletoViewModel *>();
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        auto *imprimir = hijo(ventana, "botonImprimirFicha");
        QVERIFY(!imprimir->isVisible());

        QMetaObject::invokeMethod(hijo(ventana, "botonModoSeleccion"), "clicked");
        QVERIFY(vm->modoSeleccion());
        QMetaObject::invokeMethod(hijo(ventana, "botonSeleccionarTodos"), "clicked");
        QCOMPARE(vm->cantidadSeleccionados(), 25);
        QTRY_VERIFY(imprimir->isVisible());
        QCOMPARE(imprimir->property("text").toString(), QStringLiteral("Imprimir ficha (25)"));
        guardarCaptura(ventana, QStringLiteral("inventario-seleccion.png"));
        QMetaObject::invokeMethod(hijo(ventana, "botonQuitarSeleccion"), "clicked");
        QCOMPARE(vm->cantidadSeleccionados(), 0);
        QVERIFY(vm->modoSeleccion());
        QTRY_VERIFY(!imprimir->isVisible());

        // Tapping rows selects them.
        QList<QQuickItem *> filas = itemsDeNombre(ventana, "filaInventario");
        QVERIFY(filas.size() >= 2);
        QMetaObject::invokeMethod(filas[0], "clicked");
        QMetaObject::invokeMethod(filas[1], "clicked");
        QCOMPARE(vm->seleccionados(), (QSet<QString>{filas[0]->property("vehiculoId").toString(),
                                                      filas[1]->property("vehiculoId").toString()}));
        QTRY_VERIFY(filas[0]->property("seleccionado").toBool());

        // Qt 6.4's PdfDocument warns the first time its source is set (Qt's own notice).
        QTest::ignoreMessage(QtWarningMsg, "QCoreApplication::postEvent: Unexpected null receiver");
        QMetaObject::invokeMethod(imprimir, "clicked");
        QObject *vista = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((vista = hijo<QObject>(ventana, "vistaPreviaFichas")), 15000);
        QTRY_VERIFY(vista->property("opened").toBool());
        QVERIFY(vm->hayFicha());
        QVERIFY(QFileInfo(vm->fichaGenerada().toLocalFile()).size() > 0);
        QVERIFY(!vm->error());
        QMetaObject::invokeMethod(hijo(ventana, "botonCerrar"), "clicked");
        QTRY_VERIFY(!vm->hayFicha());
        QCOMPARE(vm->cantidadSeleccionados(), 2); // the selection stays after printing
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    // "Vendido" from a row opens the sale sheet; confirming marks that vehicle
    // sold and its row shows the sale.
    void venderDesdeLaFila()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: false }");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventarioCompletoView")->property("vm").value<InventarioCompletoViewModel *>();
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        QQuickItem *fila = nullptr;
        QTRY_VERIFY((fila = itemDeNombre(ventana, "filaInventario")));
        const QString id = fila->property("vehiculoId").toString();
        QMetaObject::invokeMethod(fila, "abrirMenu", Q_ARG(double, 10.0), Q_ARG(double, 10.0));
        QObject *vender = nullptr;
        QTRY_VERIFY((vender = fila->findChild<QObject *>(QStringLiteral("accionVendido"))));
        QMetaObject::invokeMethod(vender, "triggered");

        QObject *hoja = nullptr;
        QTRY_VERIFY((hoja = hijo<QObject>(ventana, "vendidoPorSheet")));
        QTRY_VERIFY(hoja->property("opened").toBool());
        auto *venta = hoja->property("modelo").value<VendidoPorViewModel *>();
        QVERIFY(venta);
        QCOMPARE(venta->tituloAuto(), vm->modelo()->data(vm->modelo()->index(0), ModeloVehiculos::TituloRol).toString()
                                          + QStringLiteral(" \u00B7 ")
                                          + vm->modelo()->data(vm->modelo()->index(0), ModeloVehiculos::ReferenciaRol).toString());
        QCOMPARE(venta->textoBoton(), "Guardar");
        venta->setNombre(QStringLiteral("Ana Torres"));
        venta->setPrecio(QStringLiteral("$245,000.50"));
        guardarCaptura(ventana, QStringLiteral("inventario-venta.png"));
        QMetaObject::invokeMethod(hijo(ventana, "botonConfirmar"), "clicked");
        QTRY_COMPARE(e.demo.cuantas("PATCH", QStringLiteral("/v1/inventory/") + id), 1);
        PeticionGrabada patch;
        for (const PeticionGrabada &p : e.demo.peticiones())
            if (p.metodo == "PATCH")
                patch = p;
        QCOMPARE(patch.json().toObject().value("status").toObject(),
                 (QJsonObject{{"estado", "VENDIDO"}, {"vendidoPor", "Ana Torres"}, {"precioVentaFinal", 245000.5}}));
        QTRY_COMPARE(vm->filas().buscar(id)->status.estado, "VENDIDO");
        QTRY_VERIFY(!vm->procesandoId());
        QVERIFY(!vm->vendiendo());
        QVERIFY(!vm->error());
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    // A tap on a row opens its edit form in the same stack.
    void tocarUnaFilaAbreSuEdicion()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: false }");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventarioCompletoView")->property("vm").value<InventarioCompletoViewModel *>();
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        QQuickItem *fila = nullptr;
        QTRY_VERIFY((fila = itemDeNombre(ventana, "filaInventario")));
        QMetaObject::invokeMethod(fila, "clicked");
        QObject *edicion = nullptr;
        QTRY_VERIFY((edicion = hijo<QObject>(ventana, "editarVehiculo")));
        auto *editar = edicion->property("vm").value<EditarVehiculoViewModel *>();
        QVERIFY(editar);
        QCOMPARE(editar->vehiculoId(), fila->property("vehiculoId").toString());
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    // A row's menu offers its actions; "Eliminar" asks first, and deletes the
    // vehicle of that row.
    void eliminarDesdeLaFilaPideConfirmacion()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: false }");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventarioCompletoView")->property("vm").value<InventarioCompletoViewModel *>();
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        QQuickItem *fila = nullptr;
        QTRY_VERIFY((fila = itemDeNombre(ventana, "filaInventario")));
        const QString id = fila->property("vehiculoId").toString();
        QMetaObject::invokeMethod(fila, "abrirMenu", Q_ARG(double, 10.0), Q_ARG(double, 10.0));
        QObject *eliminar = fila->findChild<QObject *>(QStringLiteral("accionEliminar"));
        QVERIFY(eliminar);
        QVERIFY(fila->findChild<QObject *>(QStringLiteral("accionVendido"))->property("enabled").toBool()); // not sold
        QMetaObject::invokeMethod(eliminar, "triggered");

        auto *dialogo = hijo<QObject>(ventana, "confirmarEliminacion");
        QTRY_VERIFY(dialogo->property("opened").toBool());
        guardarCaptura(ventana, QStringLiteral("inventario-eliminar.png"));
        QMetaObject::invokeMethod(hijo(ventana, "botonConfirmarEliminar"), "clicked");
        QTRY_VERIFY(!dialogo->property("visible").toBool());
        QTRY_COMPARE(e.demo.cuantas("DELETE", QStringLiteral("/v1/inventory/") + id), 1);
        QTRY_VERIFY(!vm->filas().buscar(id));
        QVERIFY(!vm->error());
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    // The sort menu writes the list's order; the reset shows only away from the default.
    void elMenuDeOrdenCambiaLaLista()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventoryListView {}");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventoryListView")->property("vm").value<InventoryListViewModel *>();
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        auto *boton = hijo(ventana, "filtrosInventarioMenu");
        QVERIFY(boton);
        auto *simbolo = hijo<QObject>(ventana, "simboloOrden");
        QCOMPARE(simbolo->property("nombre").toString(), "line.3.horizontal.decrease.circle");
        auto *menu = hijo<QObject>(ventana, "menuOrden");
        QMetaObject::invokeMethod(boton, "clicked");
        QTRY_VERIFY(menu->property("opened").toBool());
        auto *restablecer = hijo(ventana, "restablecerOrden");
        QVERIFY(!restablecer->isVisible());
        QQuickItem *precioMayor = nullptr;
        QStringList entradas;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            if (item && item->isVisible())
                entradas << item->property("text").toString();
            if (item && item->property("text").toString() == QLatin1String("Precio: mayor a menor"))
                precioMayor = item;
        }
        QCOMPARE(entradas, (QStringList{"Ordenar por", "Más recientes primero", "Más antiguos primero",
                                        "Precio: menor a mayor", "Precio: mayor a menor", "Año modelo: más nuevo"}));
        QVERIFY(precioMayor);
        guardarCaptura(ventana, QStringLiteral("menu-orden.png"));
        QMetaObject::invokeMethod(precioMayor, "triggered");
        QCOMPARE(vm->ordenCodigo(), "price_desc");
        QTRY_VERIFY(ultimaPagina(e.demo).query.contains(QStringLiteral("sort=price_desc")));
        QCOMPARE(simbolo->property("nombre").toString(), "line.3.horizontal.decrease.circle.fill");
        QTRY_VERIFY(!menu->property("visible").toBool());
        QMetaObject::invokeMethod(boton, "clicked");
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(restablecer->isVisible());
        QMetaObject::invokeMethod(restablecer, "triggered");
        QCOMPARE(vm->ordenCodigo(), "added_desc");
        QVERIFY(vm->enOrdenPredeterminado());
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    void laConsignacionMuestraSusSecciones()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: true }");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventarioCompletoView")->property("vm").value<InventarioCompletoViewModel *>();
        QTRY_VERIFY(vm->modelo()->cantidad() > 0);
        for (const VehiculoListado &v : vm->modelo()->vehiculos())
            QCOMPARE(v.classification->piso, std::optional<QString>(QStringLiteral("CONSIGNA")));
        QCOMPARE(hijo(ventana, "tituloPagina")->property("text").toString(), "Consignación");
        QVERIFY(hijo(ventana, "filaDocumentosRequeridos")->isVisible());
        QTRY_VERIFY(!vm->asesores().isEmpty());
        QTRY_VERIFY(hijo(ventana, "selectorAsesor")->isVisible());
        guardarCaptura(ventana, QStringLiteral("consignacion.png"));

        // "Documentos requeridos" opens its place in the stack.
        QMetaObject::invokeMethod(hijo(ventana, "filaDocumentosRequeridos"), "clicked");
        QTRY_VERIFY(hijo(ventana, "documentosConsignaView"));
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    void fotosPorAutoConSuInterruptor()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventoryListView {}");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventoryListView")->property("vm").value<InventoryListViewModel *>();
        QVERIFY(vm);
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        guardarCaptura(ventana, QStringLiteral("fotos-por-auto.png"));

        QMetaObject::invokeMethod(hijo(ventana, "interruptorSinFotos"), "toggle");
        QMetaObject::invokeMethod(hijo(ventana, "interruptorSinFotos"), "toggled");
        QTRY_VERIFY(vm->soloSinFotos());
        QTRY_VERIFY(!vm->cargando());
        QTRY_VERIFY(vm->modelo()->cantidad() < 25);
        for (const VehiculoListado &v : vm->modelo()->vehiculos())
            QVERIFY(v.media.fotos.isEmpty());
        QVERIFY(ultimaPagina(e.demo).query.contains(QStringLiteral("hasPhotos=false")));
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }
};

VELOCARA_TEST_MAIN(TestVistasListas)
#include "tst_vistaslistas.moc"
