// The sheet's rules that do not need a page: template choice, brand colour,
// down-payment percent and the written forms of prices, mileage and dates.

#include "ApoyoPruebas.h"
#include "VehiculosPrueba.h"
#include "inventario/FormatoFicha.h"

#include <limits>

#include <QGuiApplication>
#include <QTimeZone>
#include "TiposPrueba.h"

namespace tst_formatoficha {

using ficha::Plantilla;

class TestFormatoFicha : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix an order of decision: no brand gives Estandar, then an exact KEO or ESTANDAR
    // style wins, and for a missing or other style the name decides by whether it holds "keo" as a
    // whole word in any capitals.
    void eleccionDePlantilla_data()
    {
        QTest::addColumn<bool>("conMarca");
        QTest::addColumn<std::optional<QString>>("estilo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<Plantilla>("esperada");
        using O = std::optional<QString>;
        const auto K = Plantilla::KEO, E = Plantilla::Estandar;
        QTest::newRow("sin marca") << false << O() << "" << E;
        QTest::newRow("KEO explícito") << true << O("KEO") << "Autos del Norte" << K;
        QTest::newRow("ESTANDAR gana al nombre") << true << O("ESTANDAR") << "Grupo Keo Motors" << E;
        // The style is compared with its capitals. "keo" counts as unknown, the decision passes to
        // the name, and "Autos del Norte" does not hold the word.
        QTest::newRow("keo en minúsculas no es KEO") << true << O("keo") << "Autos del Norte" << E;
        QTest::newRow("estilo desconocido: decide el nombre") << true << O("MODERNO") << "Keo" << K;
        QTest::newRow("palabra del medio") << true << O() << "Grupo Keo Motors" << K;
        QTest::newRow("mayúsculas") << true << O() << "AUTOS KEO" << K;
        // Hyphens, brackets and full stops end a word just as spaces do.
        QTest::newRow("entre guiones") << true << O() << "autos-keo-norte" << K;
        QTest::newRow("entre signos") << true << O() << "(KeO)." << K;
        QTest::newRow("empieza con Keo y sigue") << true << O() << "Keota Autos" << E;
        QTest::newRow("termina en keo") << true << O() << "Tokeo Autos" << E;
        // A digit or a letter touching the word makes it a different word. The next row needs a
        // letter test that knows more than ASCII, or the ñ would pass for a separator.
        QTest::newRow("dígito pegado") << true << O() << "Keo2 Autos" << E;
        QTest::newRow("letra acentuada pegada") << true << O() << "Keoñ Autos" << E;
        QTest::newRow("sin la palabra") << true << O() << "Autos del Norte" << E;
    }
    void eleccionDePlantilla()
    {
        QFETCH(bool, conMarca);
        QFETCH(std::optional<QString>, estilo);
        QFETCH(QString, nombre);
        QFETCH(Plantilla, esperada);
        std::optional<EmpresaMarca> marca;
        // Without a brand the other columns are not used. With one, only the name and the style
        // differ from the common test brand.
        if (conMarca) {
            marca = marcaDePrueba();
            marca->nombre = nombre;
            marca->estiloFicha = estilo;
        }
        QCOMPARE(ficha::elegirPlantilla(marca), esperada);
    }

    // The accepted form, as the rows show it: outer white space goes, every # goes wherever it
    // stands, and six characters must be left that read as a hexadecimal number.
    void colorDeLaMarca_data()
    {
        QTest::addColumn<std::optional<QString>>("texto");
        QTest::addColumn<QColor>("esperado"); // invalid: none
        using O = std::optional<QString>;
        // The pairs are red, green and blue: 1a is 26, 2b is 43 and 3c is 60.
        QTest::newRow("con espacios y salto de línea") << O(" #1a2B3c\n") << QColor(26, 43, 60);
        QTest::newRow("sin almohadilla") << O("0B5FA5") << QColor(11, 95, 165);
        QTest::newRow("dos almohadillas") << O("##1a2b3c") << QColor(26, 43, 60);
        QTest::newRow("almohadilla en medio") << O("1a2#b3c") << QColor(26, 43, 60);
        QTest::newRow("cinco dígitos") << O("#1a2b3") << QColor();
        QTest::newRow("siete dígitos") << O("#1a2b3c4") << QColor();
        QTest::newRow("letra no hexadecimal") << O("#1a2b3g") << QColor();
        // The plus takes one of the six places and is read as a sign, leaving a2b3c. That is 0a,
        // 2b and 3c, or 10, 43 and 60. A minus gives no colour.
        QTest::newRow("signo más") << O("+a2b3c") << QColor(10, 43, 60);
        QTest::newRow("signo menos") << O("-a2b3c") << QColor();
        QTest::newRow("vacío") << O("") << QColor();
        QTest::newRow("ausente") << O() << QColor();
    }
    void colorDeLaMarca()
    {
        QFETCH(std::optional<QString>, texto);
        QFETCH(QColor, esperado);
        const std::optional<QColor> color = ficha::colorDesdeHex(texto);
        // An invalid QColor in the table stands for an empty optional, so presence is compared
        // first and the value only when there is one.
        QCOMPARE(color.has_value(), esperado.isValid());
        if (color)
            QCOMPARE(color->toRgb(), esperado.toRgb());
    }

    void coloresPorDefecto()
    {
        const QColor rojo = ficha::colorPorDefecto(Plantilla::KEO);
        QCOMPARE(rojo.redF(), 1.0f);
        // QColor keeps each channel as a 16-bit integer, so 0.14 does not come back exactly and
        // needs a tolerance. 1.0 is the top of the range and does.
        QVERIFY(qAbs(rojo.greenF() - 0.14f) < 0.005f && qAbs(rojo.blueF() - 0.14f) < 0.005f);
        const QColor dorado = ficha::colorPorDefecto(Plantilla::Estandar);
        QVERIFY(qAbs(dorado.redF() - 0.79f) < 0.005f && qAbs(dorado.greenF() - 0.64f) < 0.005f
                && qAbs(dorado.blueF() - 0.15f) < 0.005f);
    }

    // The age is the current year minus the model year, and the lower percentage applies while the
    // age is below the limit. Without values from the brand the limit is 5 and the percentages are
    // 10 and 35. For 2022 the age is 4, which gives 10; for 2021 it is 5, which already gives 35.
    void porcentajeDeEnganche_data()
    {
        QTest::addColumn<int>("anio");
        QTest::addColumn<std::optional<int>>("limite");
        QTest::addColumn<std::optional<int>>("nuevo");
        QTest::addColumn<std::optional<int>>("usado");
        QTest::addColumn<bool>("conMarca");
        QTest::addColumn<int>("esperado");
        using O = std::optional<int>;
        // "Today" is 1 June 2026.
        QTest::newRow("diez años sin marca") << 2016 << O() << O() << O() << false << 35;
        QTest::newRow("tres años sin marca") << 2023 << O() << O() << O() << false << 10;
        QTest::newRow("cinco años exactos") << 2021 << O() << O() << O() << false << 35;
        QTest::newRow("cuatro años") << 2022 << O() << O() << O() << false << 10;
        // The age is -1, which is below the limit like that of any recent car.
        QTest::newRow("modelo del año que viene") << 2027 << O() << O() << O() << false << 10;
        QTest::newRow("límite 3, nuevo 29, dos años") << 2024 << O(3) << O(29) << O() << true << 29;
        // The same car as in the row above, two years old, but with the limit at 2 it is no longer
        // below it and takes the used percentage.
        QTest::newRow("límite 2, dos años, usado propio") << 2024 << O(2) << O(29) << O(40) << true << 40;
        QTest::newRow("límite 2, dos años, usado por omisión") << 2024 << O(2) << O(29) << O() << true << 35;
        // Each brand value falls back on its own: here the limit is missing and becomes 5, while
        // both percentages are the brand's.
        QTest::newRow("sin límite propio: 5 con porcentajes propios") << 2022 << O() << O(12) << O(30) << true << 12;
        QTest::newRow("sin límite propio, seis años") << 2020 << O() << O(12) << O(30) << true << 30;
        // Years from the server at int's limits: the age is worked out without overflow.
        QTest::newRow("año mínimo de int") << std::numeric_limits<int>::min() << O() << O() << O() << false << 35;
        // 2026 minus the largest int is far below zero, so the car counts as new. The row above
        // goes the other way: 2026 minus the smallest int does not fit in an int.
        QTest::newRow("año máximo de int") << std::numeric_limits<int>::max() << O() << O() << O() << false << 10;
        // No age is below this limit, so the used percentage applies. Comparing the year with 2026
        // minus the limit would overflow an int here.
        QTest::newRow("límite mínimo de int") << 2024 << O(std::numeric_limits<int>::min()) << O(29) << O(40) << true
                                              << 40;
    }
    void porcentajeDeEnganche()
    {
        QFETCH(int, anio);
        QFETCH(std::optional<int>, limite);
        QFETCH(std::optional<int>, nuevo);
        QFETCH(std::optional<int>, usado);
        QFETCH(bool, conMarca);
        QFETCH(int, esperado);
        std::optional<EmpresaMarca> marca;
        if (conMarca) {
            marca = marcaDePrueba();
            marca->engancheAnios = limite;
            marca->enganchePctNuevo = nuevo;
            marca->enganchePctUsado = usado;
        }
        // The date is passed in, so the table keeps its ages whatever year the test runs in.
        QCOMPARE(ficha::porcentajeEnganche(anio, marca, QDate(2026, 6, 1)), esperado);
    }

    // Amounts are rounded to whole pesos, and an exact half goes to the even neighbour: 10.50
    // becomes 10 and 11.50 becomes 12.
    void textosDePrecio_data()
    {
        QTest::addColumn<Decimal>("precio");
        QTest::addColumn<int>("pct"); // 100: the price itself
        QTest::addColumn<QString>("esperado");
        QTest::newRow("entero") << pesos(350000) << 100 << "$350,000";
        QTest::newRow("millones") << pesos(1250000) << 100 << "$1,250,000";
        QTest::newRow("menos de mil") << pesos(999) << 100 << "$999";
        QTest::newRow("cero") << pesos(0) << 100 << "$0";
        QTest::newRow("medio al par de abajo") << pesos(10, 50) << 100 << "$10";
        QTest::newRow("medio al par de arriba") << pesos(11, 50) << 100 << "$12";
        QTest::newRow("más de medio") << pesos(10, 51) << 100 << "$11";
        QTest::newRow("35 % exacto") << pesos(329900) << 35 << "$115,465";
        // Ten percent of 100,005 is 10,000.50, an exact half, and 10,000 is the even neighbour.
        // The rounding comes after the percentage.
        QTest::newRow("10 % con medio peso") << pesos(100005) << 10 << "$10,000";
        QTest::newRow("29 %") << pesos(329900) << 29 << "$95,671";
        // Rounding up carries through all nine digits, so the thousands separators have to be
        // placed after it.
        QTest::newRow("casi mil millones") << pesos(999999999, 99) << 100 << "$1,000,000,000";
        // Price times percentage needs more than 64 bits before the division.
        QTest::newRow("precio máximo al 35 %") << Decimal::desdeUnidades(std::numeric_limits<qint64>::max()) << 35
                                               << "$322,818,021,289,917";
        // A result too large to hold is written as a dash and not as a wrapped number. The row
        // above does fit: its price is 922,337,203,685,477.5807 pesos, as one unit is a
        // ten-thousandth of a peso.
        QTest::newRow("porcentaje enorme que no cabe") << Decimal::desdeUnidades(std::numeric_limits<qint64>::max())
                                                       << std::numeric_limits<int>::max() << "—";
    }
    void textosDePrecio()
    {
        QFETCH(Decimal, precio);
        QFETCH(int, pct);
        QFETCH(QString, esperado);
        QCOMPARE(pct == 100 ? ficha::textoPrecio(precio) : ficha::textoPorcentajeDePrecio(precio, pct), esperado);
    }

    void kilometrajeYRegistro()
    {
        QCOMPARE(ficha::textoKilometraje(45000), QStringLiteral("45,000 KM"));
        // Zero is a real reading and is printed; only a missing mileage becomes a dash.
        QCOMPARE(ficha::textoKilometraje(0), QStringLiteral("0 KM"));
        QCOMPARE(ficha::textoKilometraje(std::nullopt), QStringLiteral("—"));
        // A missing date gives an empty text and not a dash, unlike the mileage.
        QCOMPARE(ficha::textoRegistro(std::nullopt), QString());
        // Local time decides the day: noon UTC is the same day from UTC-11 to UTC+11.
        QCOMPARE(ficha::textoRegistro(QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc())),
                 QStringLiteral("Registro: 5 de marzo de 2026"));
        // Half past eleven at night, local time, handed over in UTC. At UTC-6 that is already
        // 05:30 on 1 January 2026, so the text is right only if the date is turned back to local
        // time first.
        const QDateTime local(QDate(2025, 12, 31), QTime(23, 30));
        QCOMPARE(ficha::textoRegistro(local.toUTC()), QStringLiteral("Registro: 31 de diciembre de 2025"));
    }

    // Each code goes through both functions. One that belongs to the other list gives a dash, as a
    // missing code does, so neither function passes an unknown code through to the sheet.
    void etiquetasDeTransmisionYCombustible_data()
    {
        QTest::addColumn<std::optional<QString>>("codigo");
        QTest::addColumn<QString>("transmision");
        QTest::addColumn<QString>("combustible");
        using O = std::optional<QString>;
        QTest::newRow("MANUAL") << O("MANUAL") << "MANUAL" << "—";
        // The label is not the code in other letters: the ending changes and an accent is added.
        // Codes are matched with their capitals, so the lower-case row below gives a dash.
        QTest::newRow("AUTOMATICA") << O("AUTOMATICA") << "AUTOMÁTICO" << "—";
        QTest::newRow("automatica") << O("automatica") << "—" << "—";
        QTest::newRow("CVT") << O("CVT") << "CVT" << "—";
        QTest::newRow("DOBLE_EMBRAGUE") << O("DOBLE_EMBRAGUE") << "DOBLE EMBRAGUE" << "—";
        QTest::newRow("GASOLINA") << O("GASOLINA") << "—" << "GASOLINA";
        QTest::newRow("DIESEL") << O("DIESEL") << "—" << "DIÉSEL";
        QTest::newRow("HIBRIDO") << O("HIBRIDO") << "—" << "HÍBRIDO";
        QTest::newRow("ELECTRICO") << O("ELECTRICO") << "—" << "ELÉCTRICO";
        QTest::newRow("GAS") << O("GAS") << "—" << "GAS";
        QTest::newRow("ninguno") << O() << "—" << "—";
    }
    void etiquetasDeTransmisionYCombustible()
    {
        QFETCH(std::optional<QString>, codigo);
        QFETCH(QString, transmision);
        QFETCH(QString, combustible);
        QCOMPARE(ficha::textoTransmision(codigo), transmision);
        QCOMPARE(ficha::textoCombustible(codigo), combustible);
    }
};

VELOCARA_TEST_MAIN(TestFormatoFicha)

} // namespace tst_formatoficha

#include "tst_formatoficha.moc"
