#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "InventoryRepository.h"
#include "KeychainManager.h"
#include "demo/ServidorDemo.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VelocaraInventarioPlugin)

namespace {
// The application over the demo data, and a window with one navigation stack
// on which the screens are pushed as the home menu pushes them.
struct Entorno
{
    QTemporaryDir carpeta;
    BancoDePruebas banco;
    ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                  carpeta.path() + QStringLiteral("/c.json"))};
    std::unique_ptr<Aplicacion> app;
    QQmlEngine motor;
    std::unique_ptr<QObject> ventana;
    QObject *pila = nullptr;

    Entorno()
    {
        registrarVehiculosDemo(banco.servidor);
        registrarCatalogoDemo(banco.servidor);
        app = std::make_unique<Aplicacion>(repo, banco.monitor, *banco.cliente);
        Aplicacion::establecerInstancia(app.get());
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent c(&motor);
        c.setData(R"(
            import QtQuick
            import QtQuick.Controls
            ApplicationWindow {
                width: 1100; height: 760; visible: true
                function abrir(archivo, propiedades) {
                    return pila.push("qrc:/qt/qml/VelocaraInventario/inventario/" + archivo, propiedades)
                }
                StackView { id: pila; objectName: "pila"; anchors.fill: parent }
            })",
                  QUrl(QStringLiteral("qrc:/prueba/Ventana.qml")));
        ventana.reset(c.create());
        if (!ventana)
            qFatal("%s", qPrintable(c.errorString()));
        pila = ventana->findChild<QObject *>(QStringLiteral("pila"));
    }

    QQuickItem *abrir(const char *archivo, const QVariantMap &propiedades = {})
    {
        {
            QQmlComponent prueba(&motor, QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/inventario/") + QString::fromLatin1(archivo)));
            if (prueba.isError())
                qFatal("%s", qPrintable(prueba.errorString()));
        }
        QVariant r;
        QMetaObject::invokeMethod(ventana.get(), "abrir", Q_RETURN_ARG(QVariant, r),
                                  Q_ARG(QVariant, QString::fromLatin1(archivo)), Q_ARG(QVariant, propiedades));
        return qvariant_cast<QQuickItem *>(r);
    }
    QQuickItem *arriba() const { return qvariant_cast<QQuickItem *>(pila->property("currentItem")); }
    int profundidad() const { return pila->property("depth").toInt(); }
    QList<PeticionGrabada> peticiones(const QByteArray &metodo) const
    {
        QList<PeticionGrabada> r;
        for (const auto &p : banco.servidor.peticiones())
            if (p.metodo == metodo)
                r << p;
        return r;
    }
};

template <class T = QQuickItem>
T *hijo(QObject *padre, const char *nombre)
{
    return padre->findChild<T *>(QString::fromLatin1(nombre));
}

void pulsar(QObject *boton)
{
    QVERIFY(boton);
    QMetaObject::invokeMethod(boton, "clicked");
}
} // namespace

class TestPantallasInventario : public QObject
{
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".+"))); }

    void delElegidorALosGastosDeUnAuto()
    {
        Entorno e;
        QQuickItem *elegidor = e.abrir("GastosPorAutoView.qml");
        QVERIFY(elegidor);
        auto *lista = hijo(elegidor, "vehiculos");
        QTRY_COMPARE(lista->property("count").toInt(), 25);
        QVERIFY(!hijo(elegidor, "vacio")->isVisible());
        guardarCaptura(e, "gastos_por_auto.png");

        // Touching a row opens that vehicle's expenses on the same stack.
        QQuickItem *primera = nullptr;
        QMetaObject::invokeMethod(lista, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, primera), Q_ARG(int, 0));
        QVERIFY(primera);
        const QString id = primera->property("vehiculoId").toString();
        pulsar(primera);
        QTRY_COMPARE(e.profundidad(), 2);
        QQuickItem *gastos = e.arriba();
        QCOMPARE(gastos->objectName(), QStringLiteral("gastosVehiculo"));
        QTRY_VERIFY(!gastos->property("vm").value<GastosVehiculoViewModel *>()->cargando());
        QVERIFY(e.banco.servidor.cuantas("GET", QStringLiteral("/v1/inventory/%1/gastos").arg(id)) >= 1);
    }

    void borrarUnGastoPideConfirmacion()
    {
        Entorno e;
        QQuickItem *gastos = e.abrir("GastosVehiculoView.qml", {{"vehiculoId", "veh-002"}});
        auto *vm = gastos->property("vm").value<GastosVehiculoViewModel *>();
        QTRY_VERIFY(vm->hayDatos());
        QVERIFY2(!vm->gastos().isEmpty(), "la unidad de demostración tiene gastos");
        const QString id = vm->gastos().first().toMap().value("id").toString();
        QVERIFY(hijo(gastos, "filaTotal")->isVisible());
        guardarCaptura(e, "gastos_vehiculo.png");

        auto *dialogo = hijo<QObject>(gastos, "confirmarEliminar");
        QVERIFY(dialogo);
        QMetaObject::invokeMethod(dialogo, "pedir", Q_ARG(QString, id), Q_ARG(QString, QStringLiteral("x")));
        QTRY_VERIFY(dialogo->property("opened").toBool());
        QCOMPARE(e.peticiones("DELETE").size(), 0); // nothing until confirmed
        pulsar(hijo<QObject>(dialogo, "botonEliminar"));
        QTRY_COMPARE(e.peticiones("DELETE").size(), 1);
        QCOMPARE(e.peticiones("DELETE").first().ruta, QStringLiteral("/v1/gastos/") + id);
        // The list reloads after the deletion; wait for the reload, not just for idleness.
        const auto sigueEnLaLista = [&] {
            for (const QVariant &g : vm->gastos())
                if (g.toMap().value("id").toString() == id)
                    return true;
            return false;
        };
        QTRY_VERIFY(!vm->cargando() && !sigueEnLaLista());
    }

    void elFormularioGuardaYSeCierra()
    {
        Entorno e;
        InventoryRepositoryImpl inventario(e.banco.cliente.get());
        const VehiculoListado v = esperar(inventario.obtenerVehiculo(QStringLiteral("veh-003")));
        e.abrir("GastosPorAutoView.qml"); // the opener below the form
        QQuickItem *form = e.abrir("EditarVehiculoView.qml", {{"vehiculo", QVariant::fromValue(v)}});
        QVERIFY(form);
        auto *vm = form->property("vm").value<EditarVehiculoViewModel *>();
        QVERIFY(vm);
        QCOMPARE(vm->vehiculoId(), QStringLiteral("veh-003"));
        // The versions of the vehicle's year load as the form opens.
        QTRY_VERIFY(!vm->cargandoCatalogo());
        QVERIFY(!vm->hayError());
        guardarCaptura(e, "editar_vehiculo.png");

        QSignalSpy guardado(form, SIGNAL(guardado()));
        vm->setProperty("precio", QStringLiteral("12abc"));
        pulsar(hijo<QObject>(form, "botonGuardar"));
        QTRY_VERIFY(hijo(form, "error")->isVisible());
        QCOMPARE(e.peticiones("PATCH").size(), 0);
        QCOMPARE(e.profundidad(), 2);

        vm->setProperty("precio", QStringLiteral("299,000"));
        pulsar(hijo<QObject>(form, "botonGuardar"));
        QTRY_COMPARE(e.profundidad(), 1);
        QCOMPARE(guardado.size(), 1);
        QCOMPARE(e.peticiones("PATCH").size(), 1);
        const QJsonObject cuerpo = QJsonDocument::fromJson(e.peticiones("PATCH").first().cuerpo).object();
        QCOMPARE(e.peticiones("PATCH").first().ruta, QStringLiteral("/v1/inventory/veh-003"));
        for (const char *grupo : {"pricing", "technical", "classification", "status", "equipment"})
            QVERIFY2(cuerpo.value(QLatin1String(grupo)).isObject(), grupo);
        QCOMPARE(cuerpo.value("pricing").toObject().value("precioLista").toDouble(), 299000.0);
        QVERIFY(!cuerpo.contains("marcaId") && !cuerpo.contains("modeloId") && !cuerpo.contains("year"));
    }

    void venderDesdeElFormularioAbreLaHojaDeVenta()
    {
        Entorno e;
        InventoryRepositoryImpl inventario(e.banco.cliente.get());
        const VehiculoListado v = esperar(inventario.obtenerVehiculo(QStringLiteral("veh-003")));
        e.abrir("GastosPorAutoView.qml");
        QQuickItem *form = e.abrir("EditarVehiculoView.qml", {{"vehiculo", QVariant::fromValue(v)}});
        auto *vm = form->property("vm").value<EditarVehiculoViewModel *>();
        QVERIFY(vm);
        vm->pedirVendedor();
        QObject *hoja = nullptr;
        QTRY_VERIFY((hoja = form->findChild<QObject *>(QStringLiteral("vendidoPorSheet"))));
        auto *modelo = hoja->property("modelo").value<QObject *>();
        QVERIFY(modelo);
        modelo->setProperty("nombre", QStringLiteral("Ana López"));
        modelo->setProperty("precio", QStringLiteral("$281,500"));
        QTRY_VERIFY(modelo->property("puedeConfirmar").toBool());
        QMetaObject::invokeMethod(modelo, "confirmar");
        QTRY_VERIFY(!vm->pidiendoVendedor());
        QCOMPARE(vm->property("vendidoPor").toString(), QStringLiteral("Ana López"));
        QCOMPARE(vm->property("precioFinal").toString(), QStringLiteral("281500"));
        QCOMPARE(e.peticiones("PATCH").size(), 0); // the form sends it with its save
    }

    void losElegidoresDelCatalogo()
    {
        Entorno e;
        InventoryRepositoryImpl inventario(e.banco.cliente.get());
        const VehiculoListado v = esperar(inventario.obtenerVehiculo(QStringLiteral("veh-001")));
        QQuickItem *form = e.abrir("EditarVehiculoView.qml", {{"vehiculo", QVariant::fromValue(v)}});
        auto *vm = form->property("vm").value<EditarVehiculoViewModel *>();
        QTRY_VERIFY(!vm->cargandoCatalogo());

        pulsar(hijo<QObject>(form, "botonMarca"));
        QTRY_COMPARE(e.profundidad(), 2);
        QQuickItem *picker = e.arriba();
        QCOMPARE(picker->objectName(), QStringLiteral("catalogoListPicker"));
        auto *entradas = hijo(picker, "entradas");
        QTRY_VERIFY(entradas->property("count").toInt() > 1);
        hijo(picker, "busqueda")->setProperty("text", QStringLiteral("zzzz "));
        QTRY_COMPARE(entradas->property("count").toInt(), 0);
        QCOMPARE(hijo(picker, "sinCoincidencias")->property("text").toString(),
                 QStringLiteral("Ninguna coincide con \"zzzz \"."));
        hijo(picker, "busqueda")->setProperty("text", QString());
        QTRY_VERIFY(entradas->property("count").toInt() > 1);
        QQuickItem *otra = nullptr;
        QMetaObject::invokeMethod(entradas, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, otra), Q_ARG(int, 1));
        QVERIFY(otra);
        const QString nombre = otra->property("text").toString();
        pulsar(otra);
        QTRY_COMPARE(e.profundidad(), 1);
        QCOMPARE(vm->marcaNombre(), nombre);
        QCOMPARE(vm->modeloNombre(), QString());
        QTRY_VERIFY(!vm->cargandoCatalogo());
        QVERIFY(!vm->modelos().isEmpty());
    }

private:
    static void guardarCaptura(Entorno &e, const char *nombre)
    {
        ::guardarCaptura(qobject_cast<QQuickWindow *>(e.ventana.get()), QString::fromLatin1(nombre));
    }
};

VELOCARA_TEST_MAIN(TestPantallasInventario)
#include "tst_pantallasinventario.moc"
