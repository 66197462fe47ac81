// "Nuevo gasto" on the real window: an expense on its way keeps its form
// (no "Cancelar", no Escape) until the server answered and the list reloaded
// with it; the calendar opens on the form's month each time.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace tst_ventanagastos {

namespace {
// The expenses path of the vehicle whose screen is open ("" when none was asked for).
QString rutaGastos(const VentanaPrueba &v)
{
    for (auto it = v.demo.peticiones().crbegin(); it != v.demo.peticiones().crend(); ++it)
        if (it->metodo == "GET" && it->ruta.startsWith(QStringLiteral("/v1/inventory/"))
            && it->ruta.endsWith(QStringLiteral("/gastos")))
            return it->ruta;
    return {};
}

int cuantas(const VentanaPrueba &v, const QByteArray &metodo, const QString &ruta)
{
    return v.demo.cuantas(metodo, ruta);
}
} // namespace

class TestVentanaGastos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void unGastoEnCaminoNoSeCancela()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("vehiculos"));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaVehiculoGastos"))));
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        QVERIFY(v.esperar([&] { return !rutaGastos(v).isEmpty(); }));
        const QString ruta = rutaGastos(v);
        RespuestaPrueba creado = RespuestaPrueba::json(
            R"({"id":"gas-9000","vehiculoId":"x","concepto":"Balatas","categoria":"OTRO","monto":"1500.00",)"
            R"("fecha":"2026-03-15T18:00:00Z","notas":null,"registradoPor":null,"createdAt":"2026-03-15T18:00:00Z"})",
            201);
        creado.retenida = true;
        v.demo.cuando("POST", ruta, creado);

        QVERIFY(v.clic(QStringLiteral("botonAgregar")));
        QQuickItem *concepto = v.esperarItem(QStringLiteral("concepto"));
        QVERIFY(concepto);
        QVERIFY(v.clic(concepto));
        v.escribir(QStringLiteral("Balatas"));
        QVERIFY(v.clic(QStringLiteral("monto")));
        v.escribir(QStringLiteral("1500"));

        // The calendar opens on the form's month, whatever was browsed before.
        QVERIFY(v.clic(v.selectorDeDia(QStringLiteral("Fecha"))));
        QQuickItem *titulo = v.esperarItem(QStringLiteral("tituloMes"));
        QVERIFY(titulo);
        const QString mesDelFormulario = titulo->property("text").toString();
        QVERIFY(v.clic(QStringLiteral("mesAnterior")));
        QVERIFY(v.clic(QStringLiteral("mesAnterior")));
        QVERIFY(v.esperar([&] { return titulo->property("text").toString() != mesDelFormulario; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloMes")); }));
        QVERIFY(v.buscar(QStringLiteral("concepto")));
        QVERIFY(v.clic(v.selectorDeDia(QStringLiteral("Fecha"))));
        QVERIFY(v.esperar([&] {
            QQuickItem *t = v.buscar(QStringLiteral("tituloMes"));
            return t && t->property("text").toString() == mesDelFormulario;
        }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloMes")); }));

        const int cargas = cuantas(v, "GET", ruta);
        QVERIFY(v.clic(QStringLiteral("botonGuardar")));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QVERIFY(!v.buscar(QStringLiteral("botonCancelarGasto"))->isEnabled());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.buscar(QStringLiteral("concepto")));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("concepto")); }));
        QVERIFY(v.esperar([&] { return cuantas(v, "GET", ruta) > cargas; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestVentanaGastos)

} // namespace tst_ventanagastos

#include "tst_ventanagastos.moc"
