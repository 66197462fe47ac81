/*
 * Pins down the chart's numbers in two layers: the axis that ejeValores picks for a list of
 * amounts, and the marks and bars that modeloGraficaBarras places on such an axis. A table fixes
 * exact axes for chosen amounts, a sweep checks the general rules over thousands of ranges, and
 * one mixed chart is traced to its fractions. The model is a QVariantMap read by text keys, so a
 * renamed key shows up here as an empty or zero value and not as a build error.
 */
#include "ApoyoPruebas.h"
#include "GraficaBarras.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace tst_graficabarras {

namespace {
// Keeps the model's own order, so comparing the result also checks that the marks run from the top
// down.
QStringList etiquetasMarcas(const QVariantMap &modelo)
{
    QStringList r;
    for (const QVariant &m : modelo.value(QStringLiteral("marcas")).toList())
        r << m.toMap().value(QStringLiteral("etiqueta")).toString();
    return r;
}

bool casiIgual(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}
} // namespace

// The bar chart's value axis (round steps around zero and every bar, pesos
// with grouped digits) and each bar's place on it.
class TestGraficaBarras : public QObject
{
    Q_OBJECT
private slots:
    void ejeYMarcas_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<double>("paso");
        QTest::addColumn<QStringList>("marcas"); // from the top down
        QTest::newRow("pequeños") << QList<double>{350, 1200, 800} << 0.0 << 1200.0 << 200.0
                                  << QStringList{"$1,200", "$1,000", "$800", "$600", "$400", "$200", "$0"};
        // The top is rounded up to a whole step: 3,400,000 in steps of 500,000 would take seven,
        // so the step becomes 1,000,000 and the axis ends at 4,000,000.
        QTest::newRow("grandes") << QList<double>{1250000, 3400000, 980000} << 0.0 << 4000000.0 << 1000000.0
                                 << QStringList{"$4,000,000", "$3,000,000", "$2,000,000", "$1,000,000", "$0"};
        // An amount that falls exactly on a step ends the axis; no empty step is added above it.
        QTest::newRow("un millón justo")
            << QList<double>{1000000} << 0.0 << 1000000.0 << 200000.0
            << QStringList{"$1,000,000", "$800,000", "$600,000", "$400,000", "$200,000", "$0"};
        QTest::newRow("todos negativos")
            << QList<double>{-5000, -12000} << -12000.0 << 0.0 << 2000.0
            << QStringList{"$0", "-$2,000", "-$4,000", "-$6,000", "-$8,000", "-$10,000", "-$12,000"};
        // Each side of zero is rounded outward on its own. Steps of 20,000 would need six above
        // and one below, seven in all; 25,000 gives five and one.
        QTest::newRow("mezcla") << QList<double>{-5000, 120000} << -25000.0 << 125000.0 << 25000.0
                                << QStringList{"$125,000", "$100,000", "$75,000", "$50,000", "$25,000", "$0", "-$25,000"};
        QTest::newRow("con centavos") << QList<double>{1234.56, -0.5} << -250.0 << 1250.0 << 250.0
                                      << QStringList{"$1,250", "$1,000", "$750", "$500", "$250", "$0", "-$250"};
        // With nothing to span, the axis still runs from 0 to 1, so a bar's fraction never divides
        // by zero.
        QTest::newRow("todos cero") << QList<double>{0, 0, 0} << 0.0 << 1.0 << 1.0 << QStringList{"$1", "$0"};
        QTest::newRow("sin valores") << QList<double>{} << 0.0 << 1.0 << 1.0 << QStringList{"$1", "$0"};
        // The step does not go below one peso, so the labels need no decimals.
        QTest::newRow("menos de un peso") << QList<double>{0.4} << 0.0 << 1.0 << 1.0 << QStringList{"$1", "$0"};
        QTest::newRow("no finitos cuentan cero")
            << QList<double>{std::numeric_limits<double>::quiet_NaN(), 500, std::numeric_limits<double>::infinity()}
            << 0.0 << 500.0 << 100.0 << QStringList{"$500", "$400", "$300", "$200", "$100", "$0"};
        // The largest amount there is: the axis ends past it and still reads.
        QTest::newRow("el mayor monto") << QList<double>{922337203685477.0} << 0.0 << 1e15 << 2e14
                                        << QStringList{"$1,000,000,000,000,000", "$800,000,000,000,000",
                                                       "$600,000,000,000,000", "$400,000,000,000,000",
                                                       "$200,000,000,000,000", "$0"};
    }
    void ejeYMarcas()
    {
        QFETCH(QList<double>, valores);
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(double, paso);
        QFETCH(QStringList, marcas);
        const EjeValores eje = ejeValores(valores);
        // QCOMPARE allows doubles a tiny relative difference, but an expected 0 matches only an
        // exact zero.
        QCOMPARE(eje.minimo, minimo);
        QCOMPARE(eje.maximo, maximo);
        QCOMPARE(eje.paso, paso);
        // Only the marks are read here, so one placeholder list of matching length serves as both
        // the month names and the amount texts.
        QStringList etiquetas(valores.size(), QStringLiteral("mes"));
        QCOMPARE(etiquetasMarcas(modeloGraficaBarras(etiquetas, valores, etiquetas)), marcas);
    }

    // Over many ranges the axis holds zero and every value, its step is 1,
    // 2, 2.5 or 5 times a power of ten and it takes four to six steps (three
    // at the least when bars go both ways; fewer only under a hundred pesos).
    void pasosRedondosYPocos()
    {
        for (double potencia = 1; potencia <= 1e12; potencia *= 10) {
            // Starting at 1 keeps the larger amount above zero, which the strict check on the
            // maximum relies on. Amounts run from 0.1 to 9.9 times each power of ten.
            for (int k = 1; k < 100; ++k) {
                const double mayor = k * potencia / 10;
                // No loss, a small one, half the gain and a mirror image of it, to try different
                // splits of the steps around zero.
                for (double menor : {0.0, -mayor / 9, -mayor / 2, -mayor}) {
                    const EjeValores eje = ejeValores({menor, mayor});
                    const QByteArray caso = QByteArray::number(menor, 'f', 1) + " a " + QByteArray::number(mayor, 'f', 1);
                    QVERIFY2(eje.minimo <= menor && eje.maximo >= mayor && eje.minimo <= 0 && eje.maximo > 0, caso);
                    // Splits the step into a power of ten and a factor: 2,500 gives 1,000 and 2.5.
                    const double orden = std::pow(10.0, std::floor(std::log10(eje.paso)));
                    const double factor = eje.paso / orden;
                    QVERIFY2(factor == 1 || factor == 2 || factor == 2.5 || factor == 5, caso);
                    QVERIFY2(eje.paso >= 1, caso);
                    // Small amounts may take a single step because of the one-peso floor: 0 to 0.4
                    // becomes 0 to 1.
                    const int minimoPasos = mayor < 100 ? 1 : menor < 0 ? 3 : 4;
                    QVERIFY2(eje.pasos() >= minimoPasos && eje.pasos() <= 6,
                             caso + " en " + QByteArray::number(eje.pasos()) + " pasos");
                    // The lower end must be a whole number of steps from zero, or no mark would
                    // fall on the zero line.
                    QVERIFY2(casiIgual(eje.minimo / eje.paso, std::round(eje.minimo / eje.paso)), caso);
                    // The axis lists its marks upwards, so the last is the maximum; the model's
                    // list runs the other way.
                    QVERIFY2(casiIgual(eje.marcas().constLast(), eje.maximo), caso);
                }
            }
        }
    }

    // Each bar's top and height as fractions of the plot from its top: a
    // profit rises to its value from the zero line, a loss hangs below it, a
    // month at zero has no height; the marks run from the top (0) to the
    // bottom (1).
    void barrasSobreElEje()
    {
        const QVariantMap m = modeloGraficaBarras({"ene 2025", "feb 2025", "mar 2025"}, {120000, -5000, 0},
                                                  {"$120,000", "-$5,000", "$0"});
        // The axis runs from -25,000 to 125,000: 150,000 pesos tall.
        const double cero = 125000.0 / 150000.0;
        QVERIFY(casiIgual(m.value("cero").toDouble(), cero));
        const QVariantList marcas = m.value("marcas").toList();
        QVERIFY(casiIgual(marcas.constFirst().toMap().value("posicion").toDouble(), 0));
        QVERIFY(casiIgual(marcas.constLast().toMap().value("posicion").toDouble(), 1));
        // From 125,000 down in steps of 25,000, the sixth mark is the one at zero, and it must
        // coincide with the zero line.
        QVERIFY(casiIgual(marcas.at(5).toMap().value("posicion").toDouble(), cero));

        const QVariantList barras = m.value("barras").toList();
        // A different count ends the test here, before the loop indexes the list.
        QCOMPARE(barras.size(), 3);
        struct Esperada
        {
            const char *descripcion;
            double arriba;
            double alto;
            bool negativa;
        };
        // January starts 5,000 below the top and is 120,000 tall, so its foot is at 125,000 of
        // 150,000, the zero line. February starts on that line and goes down 5,000. A month at
        // zero sits on it and does not count as negative.
        const Esperada esperadas[] = {{"ene 2025: $120,000", 5000.0 / 150000.0, 120000.0 / 150000.0, false},
                                      {"feb 2025: -$5,000", cero, 5000.0 / 150000.0, true},
                                      {"mar 2025: $0", cero, 0, false}};
        for (int i = 0; i < 3; ++i) {
            const QVariantMap b = barras.at(i).toMap();
            QCOMPARE(b.value("descripcion").toString(), QString::fromUtf8(esperadas[i].descripcion));
            QVERIFY2(casiIgual(b.value("arriba").toDouble(), esperadas[i].arriba), esperadas[i].descripcion);
            QVERIFY2(casiIgual(b.value("alto").toDouble(), esperadas[i].alto), esperadas[i].descripcion);
            QCOMPARE(b.value("negativa").toBool(), esperadas[i].negativa);
        }
        QCOMPARE(barras.at(1).toMap().value("etiqueta").toString(), QStringLiteral("feb 2025"));
    }
};

VELOCARA_PRUEBA_SIN_GUI(TestGraficaBarras)

} // namespace tst_graficabarras

#include "tst_graficabarras.moc"
