/*
 * Checks the functions that turn typed text into numbers and amounts back into text. The readers
 * return an empty optional instead of a partial or rounded value, so many rows here are inputs
 * that must be refused. The strictness differs by function: leerNumero() and leerEntero() take the
 * text exactly as it is, while numeroDesdeTexto() forgives commas and outer blanks. Most tests are
 * table driven, with a _data slot supplying the rows for the slot of the same name.
 */
#include "ApoyoPruebas.h"
#include "inventario/LecturaNumeros.h"

#include <QGuiApplication>

namespace tst_lecturanumeros {

using namespace lectura;

namespace {
// Builds the expected values without going through leerNumero(), the function under test.
std::optional<Decimal> dec(const char *texto)
{
    return Decimal::desdeTexto(QString::fromLatin1(texto));
}
} // namespace

class TestLecturaNumeros : public QObject
{
    Q_OBJECT
private slots:
    void numerosEscritos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<Decimal>>("valor");
        const std::optional<Decimal> nada;
        QTest::newRow("entero") << "1500" << dec("1500");
        QTest::newRow("decimales") << "1500.50" << dec("1500.5");
        QTest::newRow("signo más") << "+5" << dec("5");
        QTest::newRow("negativo") << "-0.5" << dec("-0.5");
        QTest::newRow("sin entero") << ".5" << dec("0.5");
        QTest::newRow("punto final") << "5." << dec("5");
        QTest::newRow("exponente") << "1e3" << dec("1000");
        QTest::newRow("exponente negativo") << "2.5E-2" << dec("0.025");
        QTest::newRow("cuatro decimales") << "1e-4" << dec("0.0001");
        QTest::newRow("ceros de sobra") << "12.500000" << dec("12.5");
        QTest::newRow("cero") << "0" << dec("0");
        // Up to four decimals are kept exactly; more are refused, not rounded. 1e-4 is 0.0001 and
        // passes, 1e-5 would need a fifth place. Zeros at the end do not count, so 12.500000 is
        // read as 12.5.
        QTest::newRow("más de cuatro decimales") << "1.23456" << nada;
        QTest::newRow("demasiado chico") << "1e-5" << nada;
        QTest::newRow("demasiado grande") << "1e400" << nada;
        // With four decimal places this amount would be 9223372036854780000, just above the
        // largest qint64, 9223372036854775807.
        QTest::newRow("fuera del rango del dinero") << "922337203685478" << nada;
        QTest::newRow("vacío") << "" << nada;
        QTest::newRow("sólo signo") << "-" << nada;
        QTest::newRow("sólo punto") << "." << nada;
        QTest::newRow("exponente sin cifras") << "1e" << nada;
        QTest::newRow("espacio antes") << " 12" << nada;
        QTest::newRow("espacio después") << "12 " << nada;
        QTest::newRow("coma") << "12,5" << nada;
        QTest::newRow("inf") << "inf" << nada;
        QTest::newRow("infinity") << "-Infinity" << nada;
        QTest::newRow("nan") << "nan" << nada;
        QTest::newRow("hexadecimal") << "0x10" << nada;
        QTest::newRow("letras") << "12abc" << nada;
        // Only the digits 0 to 9 count, although Unicode classes these characters as digits too.
        QTest::newRow("cifras arábigas") << QString::fromUtf8("١٢") << nada;
        QTest::newRow("salto de línea") << "12\n" << nada;
    }
    void numerosEscritos()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<Decimal>, valor);
        QCOMPARE(leerNumero(texto), valor);
    }

    // Commas are dropped and outer spaces and tabs trimmed before reading: "45,000" gives 45000. A
    // line break is not trimmed, ",," leaves nothing to read, and 3000000000 exceeds the int
    // maximum of 2147483647.
    void enterosDelFormulario_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<int>>("valor");
        QTest::newRow("miles con coma") << "45,000" << std::optional<int>(45000);
        QTest::newRow("espacios y tabs alrededor") << " \t2021 " << std::optional<int>(2021);
        QTest::newRow("signo") << "-3" << std::optional<int>(-3);
        QTest::newRow("decimales") << "45.5" << std::optional<int>();
        QTest::newRow("salto de línea") << "45\n" << std::optional<int>();
        QTest::newRow("vacío") << "" << std::optional<int>();
        QTest::newRow("sólo comas") << ",," << std::optional<int>();
        QTest::newRow("exponente") << "1e3" << std::optional<int>();
        QTest::newRow("desborda") << "3000000000" << std::optional<int>();
        QTest::newRow("espacio interior") << "20 21" << std::optional<int>();
    }
    void enterosDelFormulario()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<int>, valor);
        QCOMPARE(numeroDesdeTexto(texto), valor);
    }

    void enteroEstrictoNoQuitaNada()
    {
        QCOMPARE(leerEntero(QStringLiteral("2020")), std::optional<int>(2020));
        QCOMPARE(leerEntero(QStringLiteral(" 2020")), std::optional<int>());
        QCOMPARE(leerEntero(QStringLiteral("2,020")), std::optional<int>());
        // Both ends of the range: the smallest qint64 is accepted, while one above the largest is
        // refused instead of wrapping around.
        QCOMPARE(leerEntero64(QStringLiteral("-9223372036854775808")),
                 std::optional<qint64>(std::numeric_limits<qint64>::min()));
        QCOMPARE(leerEntero64(QStringLiteral("9223372036854775808")), std::optional<qint64>());
    }

    void textosDeImportes_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("entero");
        QTest::addColumn<QString>("corto");
        QTest::addColumn<QString>("moneda");
        QTest::newRow("centavos") << "350000.90" << "350000" << "350000.9" << "$350,000.90";
        QTest::newRow("entero") << "350000.00" << "350000" << "350000" << "$350,000.00";
        QTest::newRow("medio") << "250.5" << "250" << "250.5" << "$250.50";
        QTest::newRow("redondeo a centavos") << "0.125" << "0" << "0.125" << "$0.13";
        QTest::newRow("negativo") << "-1.5" << "-1" << "-1.5" << "-$1.50";
        // The whole part is cut towards zero, so -0.5 gives "0" without a sign, while the other
        // two texts keep the minus.
        QTest::newRow("negativo menor que uno") << "-0.5" << "0" << "-0.5" << "-$0.50";
    }
    void textosDeImportes()
    {
        QFETCH(QString, valor);
        QFETCH(QString, entero);
        QFETCH(QString, corto);
        QFETCH(QString, moneda);
        const Decimal d = *Decimal::desdeTexto(valor);
        QCOMPARE(textoParteEntera(d), entero);
        QCOMPARE(textoDecimalCorto(d), corto);
        QCOMPARE(textoMoneda(d), moneda);
    }

    void recortesYPlegado()
    {
        // Spaces, tabs and the no-break space are trimmed, but a line break stops the trimming.
        // The space before the final \n therefore stays; recortarTodo() removes line breaks as
        // well.
        QCOMPARE(recortarEspacios(QString::fromUtf8(" \t\u00a0hola \n")), QStringLiteral("hola \n"));
        QCOMPARE(recortarTodo(QStringLiteral(" \n hola\t\r\n")), QStringLiteral("hola"));
        QCOMPARE(textoONil(QStringLiteral(" \n ")), std::optional<QString>());
        // Folding lowers the case and removes the marks, ñ included, so "Peña" and "pena" become
        // equal.
        QCOMPARE(plegar(QString::fromUtf8("ÉLECTRICO Peña")), QStringLiteral("electrico pena"));
    }
};

VELOCARA_TEST_MAIN(TestLecturaNumeros)

} // namespace tst_lecturanumeros

#include "tst_lecturanumeros.moc"
