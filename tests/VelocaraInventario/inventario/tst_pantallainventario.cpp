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
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// Loads one inventory view per test into a real window and checks three sides of it: the drawn
// items, the view model read from the view's `vm` property, and the requests the demo server
// recorded. Each test builds its own Entorno, calls `abrir`, finds controls by object name and
// emits their signals instead of moving a mouse. What depends on the network or on an animation is
// awaited with the QTRY macros; what a signal handler does directly is compared at once. QML
// warnings gather in `avisos`, which must still be empty when a test ends.
Q_IMPORT_QML_PLUGIN(VelocaraInventarioPlugin)

namespace {
// The application over the demo server, signed in as a dealership.
struct Entorno
{
    // Members are destroyed in reverse order: the engine goes before `app`, and `app` before the
    // client, repository and monitor it was given by reference. The folder must also stay above
    // `repo`, whose initialiser already reads its path.
    QTemporaryDir carpeta;
    ServidorDemo demo;
    NetworkMonitor monitor{false};
    // A pointer filled in the constructor body, because it needs `demo.base()`, which is read only
    // after `demo.escuchar()`.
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
        // The lambda looks up the active profile when it is called, so it can be set here, before
        // that profile exists.
        cliente->setCredentialsProvider([this] { return repo.activeProfile(); });
        Perfil p = perfilDePrueba();
        p.apiKey = QStringLiteral("demo-key");
        p.tipoCuenta = QStringLiteral("AGENCIA");
        // Saved before being made active, since activation names it only by id; both come before
        // Aplicacion is built on this repository.
        repo.save(p);
        repo.setActiveProfile(p.id);
        app = std::make_unique<Aplicacion>(repo, monitor, *cliente);
        Aplicacion::establecerInstancia(app.get());
        // Connected before `abrir` loads anything, so warnings raised during loading are collected
        // too.
        QObject::connect(&motor, &QQmlApplicationEngine::warnings, &motor, [this](const QList<QQmlError> &w) {
            for (const auto &a : w)
                avisos << a.toString();
        });
        // Lets `import VelocaraInventario` in the loaded text resolve to the module kept in the
        // resources.
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // A window whose navigation stack starts with `pantalla` (QML text).
    QQuickWindow *abrir(const QByteArray &pantalla)
    {
        // The text is pasted inside a Component, so `pantalla` must be exactly one QML object,
        // such as `InventoryListView {}`. If the text does not compile, no root object appears and
        // the caller gets null.
        motor.loadData("import QtQuick\nimport QtQuick.Controls\nimport VelocaraInventario\n"
                       "ApplicationWindow { width: 1000; height: 720; visible: true\n"
                       "  StackView { objectName: \"pila\"; anchors.fill: parent\n"
                       "    initialItem: Component { " + pantalla + " } } }");
        if (motor.rootObjects().isEmpty())
            return nullptr;
        // Root objects accumulate with each load, so the last one is the window just created.
        auto *ventana = qobject_cast<QQuickWindow *>(motor.rootObjects().constLast());
        if (ventana && !QTest::qWaitForWindowExposed(ventana))
            return nullptr;
        return ventana;
    }
};

// Searches the QObject tree, hidden objects included, and gives null when nothing matches. Menus
// and dialogs are popups, not items, so they need `hijo<QObject>`; with the default type they
// would not be found.
template <class T = QQuickItem>
T *hijo(QObject *raiz, const char *nombre)
{
    return raiz->findChild<T *>(QString::fromLatin1(nombre));
}

// Items as drawn: delegates belong to their view only as child items.
void juntarItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    // Parents come before their children, and invisible items are included: callers filter them.
    items.append(item);
    for (QQuickItem *hijo : item->childItems())
        juntarItems(hijo, items);
}

// A list may keep delegates alive beyond its edges, so being visible is not enough: the thumbnail
// must also cross the window. In a window 720 high, one drawn from y 730 to 800 is left out.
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
    // Null when there is no visible match, which lets callers retry inside QTRY_VERIFY until the
    // delegate has been created.
    QList<QQuickItem *> items;
    juntarItems(raiz, items);
    for (QQuickItem *item : items)
        if (item->objectName() == QLatin1String(nombre) && item->isVisible())
            return item;
    return nullptr;
}

QQuickItem *itemDeNombre(QQuickWindow *ventana, const char *nombre)
{
    return itemDeNombre(ventana->contentItem(), nombre);
}

// The last request for a page of the inventory.
PeticionGrabada ultimaPagina(const ServidorPrueba &s)
{
    // Walks back from the newest request. The path must match exactly, so a request for a single
    // vehicle is skipped; with no match the empty record has an empty query, and a waiting caller
    // tries again.
    for (qsizetype i = s.peticiones().size() - 1; i >= 0; --i)
        if (s.peticiones().at(i).ruta == QLatin1String("/v1/inventory"))
            return s.peticiones().at(i);
    return {};
}

// Saves a picture only when VELOCARA_CAPTURAS names a folder; unset or empty, nothing is grabbed.
void captura(QQuickWindow *ventana, const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("VELOCARA_CAPTURAS");
    if (!carpeta.isEmpty())
        ventana->grabWindow().save(carpeta + QLatin1Char('/') + nombre);
}
} // namespace

class TestPantallaInventario : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test forgets this setting after each test function, so it is set here, before every one.
    // The pattern matches any non-empty text: any warning logged fails the test, not just those
    // from QML.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".+"))); }

    void elInventarioSeDibujaConSusFotos()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: false }");
        QVERIFY(ventana);
        auto *pantalla = hijo(ventana, "inventarioCompletoView");
        QVERIFY(pantalla);
        auto *vm = pantalla->property("vm").value<InventarioCompletoViewModel *>();
        QVERIFY(vm);
        // The first page brings 25 vehicles; the rest wait for the scroll below.
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        QCOMPARE(hijo(ventana, "tituloInventario")->property("text").toString(), "Inventario");
        // Shown once: one page request.
        QCOMPARE(e.demo.cuantas("GET", QStringLiteral("/v1/inventory")), 1);

        // The rows in view show their thumbnails, fetched once each.
        QTRY_VERIFY(miniaturasVisibles(ventana).size() >= 5);
        for (ThumbnailImageView *m : miniaturasVisibles(ventana))
            QTRY_VERIFY2(m->cargada(), qPrintable(m->url()));
        QVERIFY(!hijo(ventana, "textoVacio")->isVisible());
        QVERIFY(!hijo(ventana, "errorInventario")->isVisible());
        captura(ventana, QStringLiteral("inventario.png"));

        // Scrolling to the end asks for page 2.
        auto *lista = hijo(ventana, "listaInventario");
        // Must come after the single-request check above, because page 2 is asked for on the same
        // path. It adds 11 vehicles to the 25, and 36 is the whole stock, so no further page is
        // announced.
        QMetaObject::invokeMethod(lista, "positionViewAtEnd");
        QTRY_COMPARE(vm->modelo()->cantidad(), 36);
        QVERIFY(!vm->hayMasPaginas());
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    void seleccionarEImprimirDesdeLaPantalla()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: false }");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventarioCompletoView")->property("vm").value<InventarioCompletoViewModel *>();
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        auto *imprimir = hijo(ventana, "botonImprimirFicha");
        QVERIFY(!imprimir->isVisible());

        // Emitting the signal runs its handlers before returning, so the view model can be
        // compared on the next line without waiting.
        QMetaObject::invokeMethod(hijo(ventana, "botonModoSeleccion"), "clicked");
        QVERIFY(vm->modoSeleccion());
        // "All" means the rows loaded so far: 25, though the demo holds 36.
        QMetaObject::invokeMethod(hijo(ventana, "botonSeleccionarTodos"), "clicked");
        QCOMPARE(vm->cantidadSeleccionados(), 25);
        QTRY_VERIFY(imprimir->isVisible());
        QCOMPARE(imprimir->property("text").toString(), QStringLiteral("\u25A4  Imprimir ficha (25)"));
        captura(ventana, QStringLiteral("inventario-seleccion.png"));

        // No sheet generator is installed yet: printing says so in the list.
        QMetaObject::invokeMethod(imprimir, "clicked");
        QTRY_COMPARE(vm->textoError(), "No se pudo generar la ficha. Intenta de nuevo.");
        QTRY_VERIFY(hijo(ventana, "errorInventario")->isVisible());

        // Clearing the selection does not leave selection mode; only the print button goes away.
        QMetaObject::invokeMethod(hijo(ventana, "botonQuitarSeleccion"), "clicked");
        QCOMPARE(vm->cantidadSeleccionados(), 0);
        QVERIFY(vm->modoSeleccion());
        QTRY_VERIFY(!imprimir->isVisible());
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }

    // Swiping a row offers its actions; "Eliminar" asks first, and deletes the
    // vehicle of that row.
    void eliminarDesdeLaFilaPideConfirmacion()
    {
        Entorno e;
        QQuickWindow *ventana = e.abrir("InventarioCompletoView { soloConsigna: false }");
        QVERIFY(ventana);
        auto *vm = hijo(ventana, "inventarioCompletoView")->property("vm").value<InventarioCompletoViewModel *>();
        QTRY_COMPARE(vm->modelo()->cantidad(), 25);
        QQuickItem *fila = nullptr;
        // Rows are delegates, so they are sought among the drawn items. The assignment inside the
        // macro is repeated on each try until a row appears.
        QTRY_VERIFY((fila = itemDeNombre(ventana, "filaInventario")));
        // Kept now, because the row itself disappears with its vehicle.
        const QString id = fila->property("vehiculoId").toString();
        QObject *deslizar = fila->property("swipe").value<QObject *>();
        QVERIFY(deslizar);
        // Position runs from 0, closed, to 1 or -1, fully open to either side; setting it stands
        // in for the drag. The actions may be created only then, hence the wait below.
        deslizar->setProperty("position", -1.0);
        QQuickItem *eliminar = nullptr;
        QTRY_VERIFY((eliminar = itemDeNombre(fila, "accionEliminar")));
        QVERIFY(itemDeNombre(fila, "accionVendido")->isVisible()); // not sold: both actions
        QMetaObject::invokeMethod(eliminar, "clicked");

        auto *dialogo = hijo<QObject>(ventana, "confirmarEliminacion");
        // `opened` turns true only once the opening animation has ended, and `visible` turns false
        // only once the closing one has, so each step waits for the right one.
        QTRY_VERIFY(dialogo->property("opened").toBool());
        captura(ventana, QStringLiteral("inventario-eliminar.png"));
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
        QCOMPARE(boton->property("text").toString(), QStringLiteral("\u229C"));
        auto *menu = hijo<QObject>(ventana, "menuOrden");
        QMetaObject::invokeMethod(boton, "clicked");
        QTRY_VERIFY(menu->property("opened").toBool());
        auto *restablecer = hijo(ventana, "restablecerOrden");
        // Checked with the menu open, since nothing inside a closed menu counts as visible.
        QVERIFY(!restablecer->isVisible());
        QQuickItem *precioMayor = nullptr;
        QStringList entradas;
        // Hidden entries are left out of `entradas`, so the reset entry, present but hidden in the
        // default order, is not in the expected list.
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
        captura(ventana, QStringLiteral("menu-orden.png"));
        QMetaObject::invokeMethod(precioMayor, "triggered");
        QCOMPARE(vm->ordenCodigo(), "price_desc");
        // The order code changes at once, but the new page request leaves later, so this one is
        // awaited.
        QTRY_VERIFY(ultimaPagina(e.demo).query.contains(QStringLiteral("sort=price_desc")));
        QCOMPARE(boton->property("text").toString(), QStringLiteral("\u25C9"));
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
        // Waits for at least one vehicle; over an empty list the loop below would check nothing.
        QTRY_VERIFY(vm->modelo()->cantidad() > 0);
        for (const VehiculoListado &v : vm->modelo()->vehiculos())
            QCOMPARE(v.classification->piso, std::optional<QString>(QStringLiteral("CONSIGNA")));
        QCOMPARE(hijo(ventana, "tituloInventario")->property("text").toString(), "Consignación");
        QVERIFY(hijo(ventana, "filaDocumentosRequeridos")->isVisible());
        // The advisers arrive separately from the vehicles, and their selector is checked only
        // once they are in.
        QTRY_VERIFY(!vm->asesores().isEmpty());
        QTRY_VERIFY(hijo(ventana, "selectorAsesor")->isVisible());
        captura(ventana, QStringLiteral("consignacion.png"));

        // "Documentos requeridos" opens its place in the stack.
        QMetaObject::invokeMethod(hijo(ventana, "filaDocumentosRequeridos"), "clicked");
        QTRY_VERIFY(hijo(ventana, "pendienteInventario"));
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
        captura(ventana, QStringLiteral("fotos-por-auto.png"));

        // `toggle` flips the switch but does not emit `toggled`, which Qt keeps for user
        // interaction. The signal is emitted by hand afterwards, so its handler reads the new
        // state.
        QMetaObject::invokeMethod(hijo(ventana, "interruptorSinFotos"), "toggle");
        QMetaObject::invokeMethod(hijo(ventana, "interruptorSinFotos"), "toggled");
        QTRY_VERIFY(vm->soloSinFotos());
        // The end of the load is awaited before counting, since a list emptied for reloading would
        // also have fewer than 25 vehicles.
        QTRY_VERIFY(!vm->cargando());
        QTRY_VERIFY(vm->modelo()->cantidad() < 25);
        for (const VehiculoListado &v : vm->modelo()->vehiculos())
            QVERIFY(v.media.fotos.isEmpty());
        QVERIFY(ultimaPagina(e.demo).query.contains(QStringLiteral("hasPhotos=false")));
        QVERIFY2(e.avisos.isEmpty(), qPrintable(e.avisos.join(QLatin1Char('\n'))));
    }
};

// The `.moc` include after this line is required because the Q_OBJECT class is declared in a
// source file rather than a header.
VELOCARA_TEST_MAIN(TestPantallaInventario)
#include "tst_pantallainventario.moc"
