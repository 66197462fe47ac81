/*
 * Checks the plain values of the workshop model: enum titles read and written, texts for fuel,
 * numbers, distances and times, and exact money. Each check calls free functions or value types
 * and compares the result with a literal, so the slots share no state and can run in any order.
 * The Spanish texts are part of what is checked, so a changed accent, separator or letter case in
 * the model fails here.
 */
#include "Dinero.h"
#include "Enumeraciones.h"

#include <QTest>
#include "RegistroPruebas.h"

namespace tst_enumeraciones {

using namespace Varteko;

class TstEnumeraciones : public QObject
{
    Q_OBJECT

private slots:
    // A title must match in case and accents, and text that matches none gives a fixed value, not
    // an error. That value need not be the first of the enum: TipoServicio lists garantiaTavri
    // first but falls back to reparacion.
    void titulosYRespaldo()
    {
        QCOMPARE(leerTitulo<TipoServicio>(QStringLiteral("Garantía Tavri")), TipoServicio::garantiaTavri);
        // Another letter case, no accent, the empty text: the fallback.
        for (const QString &t : {QStringLiteral("garantía tavri"), QStringLiteral("Garantia Tavri"), QString()})
            QCOMPARE(leerTitulo<TipoServicio>(t), TipoServicio::reparacion);
        // The two functions chained: unreadable text becomes reparacion, and its suggested payer
        // is the customer, so a bad title does not bill tavri or agencia.
        QCOMPARE(pagadorSugerido(leerTitulo<TipoServicio>(QString())), Pagador::cliente);
        // The decomposed form of the same title is the same title.
        QCOMPARE(leerTitulo<TipoServicio>(QStringLiteral("Garantía Tavri").normalized(QString::NormalizationForm_D)),
                 TipoServicio::garantiaTavri);
        QCOMPARE(leerTitulo<EstadoOrden>(QString()), EstadoOrden::recibido);
        QCOMPARE(leerTitulo<EstadoReclamo>(QString()), EstadoReclamo::sinReportar);
        QCOMPARE(leerTitulo<CategoriaFoto>(QString()), CategoriaFoto::condicionesLlegada);
        QCOMPARE(leerTitulo<Pagador>(QString()), Pagador::cliente);
        QCOMPARE(leerTitulo<MetodoPago>(QString()), MetodoPago::efectivo);
        QCOMPARE(leerTitulo<EstadoCompra>(QString()), EstadoCompra::porPedir);
        QCOMPARE(titulo(EstadoReclamo::reportado), QStringLiteral("Reportado a Tavri"));
        QCOMPARE(titulo(CategoriaFoto::piezaRetirada), QStringLiteral("Pieza dañada retirada"));
        // Count and order are both fixed: a state added, or moved before recibido or after
        // entregado, fails here.
        QCOMPARE(todos<EstadoOrden>().size(), 6);
        QCOMPARE(todos<EstadoOrden>().first(), EstadoOrden::recibido);
        QCOMPARE(todos<EstadoOrden>().last(), EstadoOrden::entregado);
        QCOMPARE(todos<TipoServicio>().first(), TipoServicio::garantiaTavri);
        QCOMPARE(pagadorSugerido(TipoServicio::garantiaTavri), Pagador::tavri);
        QCOMPARE(pagadorSugerido(TipoServicio::preparacion), Pagador::agencia);
        QCOMPARE(pagadorSugerido(TipoServicio::servicio), Pagador::cliente);
    }

    // The level is a fraction of a full tank, rounded to the nearest eighth and then reduced: 0.5
    // is 4/8, shown as 1/2.
    void gasolina_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::addColumn<QString>("texto");
        QTest::newRow("media") << 0.5 << QStringLiteral("1/2");
        // Halves round away from zero: 0.0625 × 8 = 0.5 gives 1. Rounding to even would give 0 and
        // the text for an empty tank.
        QTest::newRow("medio octavo") << 0.0625 << QStringLiteral("1/8");
        QTest::newRow("octavo y medio") << 0.1875 << QStringLiteral("1/4");
        QTest::newRow("casi lleno") << 0.99 << QStringLiteral("Lleno");
        QTest::newRow("vacio") << 0.0 << QStringLiteral("Vacío");
        // Levels outside 0 to 1 are shown, not clamped, and keep their eighths: 1.25 × 8 = 10
        // gives 10/8, not 5/4.
        QTest::newRow("de mas") << 1.25 << QStringLiteral("10/8");
        QTest::newRow("negativo") << -0.125 << QStringLiteral("-1/8");
        QTest::newRow("no finito") << qInf() << QStringLiteral("—");
    }
    void gasolina()
    {
        QFETCH(double, nivel);
        QFETCH(QString, texto);
        QCOMPARE(textoGasolina(nivel), texto);
    }

    void formatos()
    {
        // Plain numbers drop decimals they don't need and round to two, while money pads to two.
        QCOMPARE(formatoNumero(3), QStringLiteral("3"));
        QCOMPARE(formatoNumero(2.5), QStringLiteral("2.5"));
        QCOMPARE(formatoNumero(1234.567), QStringLiteral("1,234.57"));
        QCOMPARE(formatoNumero(-4), QStringLiteral("-4"));
        QCOMPARE(formatoDinero(1234.5), QStringLiteral("$1,234.50"));
        QCOMPARE(formatoDinero(0), QStringLiteral("$0.00"));
        QCOMPARE(formatoKm(0), QStringLiteral("0 km"));
        QCOMPARE(formatoKm(123456), QStringLiteral("123,456 km"));
        // A wall-clock time at the workshop reads the same on any computer.
        const QDateTime t = momentoTaller(QDate(2026, 3, 5), QTime(15, 7));
        QCOMPARE(formatoHora(t), QStringLiteral("3:07 p.m."));
        // Only the day at the start and the year are fixed; the wording between them is left open.
        QVERIFY(formatoFechaHora(t).startsWith(QStringLiteral("5 ")));
        QVERIFY(formatoFechaHora(t).contains(QStringLiteral("2026")));
    }

    void dineroExacto()
    {
        QCOMPARE(Dinero::desdeTexto(QStringLiteral("$1,234.50"))->enCentavos(), 123450);
        QCOMPARE(Dinero::desdeTexto(QStringLiteral("850"))->enCentavos(), 85000);
        // Parsing is strict: a leading space, an exponent, a third decimal or a sum beyond the
        // range gives an empty optional, not a rounded or clamped amount.
        for (const QString &malo : {QStringLiteral("inf"), QStringLiteral("nan"), QStringLiteral(" 5"),
                                    QStringLiteral("1e3"), QStringLiteral("1.234"), QString(),
                                    QStringLiteral("999999999999")})
            QVERIFY2(!Dinero::desdeTexto(malo), qPrintable(malo));
        QVERIFY(!Dinero::desdeDouble(qInf()));
        QVERIFY(!Dinero::desdeDouble(qQNaN()));
        QVERIFY(!Dinero::desdeDouble(1e12));
        QVERIFY(!Cantidad::desdeDouble(1e9));
        QCOMPARE(Cantidad::desdeTexto(QStringLiteral("2.5"))->enMilesimas(), 2500);
        // One rounding per line, half away from zero: 1.5 h × $0.05 = $0.075 → $0.08.
        QCOMPARE(importeLinea(Cantidad::milesimas(1500), Dinero::centavos(5)).enCentavos(), 8);
        // The sign must not change the size: -7.5 centavos gives -8, so a negative line cancels
        // its positive twin exactly.
        QCOMPARE(importeLinea(-Cantidad::milesimas(1500), Dinero::centavos(5)).enCentavos(), -8);
        // 0.1 + 0.2 pesos is exactly 0.3 pesos here.
        QCOMPARE(Dinero::centavos(10).sumar(Dinero::centavos(20)), std::optional(Dinero::centavos(30)));
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstEnumeraciones)

} // namespace tst_enumeraciones

#include "tst_enumeraciones.moc"
