/*
 * Checks how the text of a vehicle ad becomes data, mostly by running whole ads through
 * extraerDatosAnuncio and comparing the optional fields of its result. Two helpers are also called
 * directly: anuncio::leerNumero, which turns a written figure into a number, and
 * anuncio::normalizar, which unifies line ends. Most cases are table rows whose unset columns
 * matter as much as the filled ones, since an ad that does not state a value must leave it empty.
 * The last tests cover line endings, very long input and figures too large to store.
 */
#include "ApoyoPruebas.h"
#include "alta/ExtraccionAnuncio.h"

#include <QGuiApplication>

namespace tst_extraccionanuncio {

namespace {
using Opt = std::optional<qint64>;
using OptD = std::optional<double>;
using OptT = std::optional<QString>;

// Gives a filled optional, even for an empty literal, so a row that expects nothing must say
// OptT() and not t("").
OptT t(const char *s)
{
    return QString::fromUtf8(s);
}

QString u(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner named the same plus _data
// runs once per row of that partner. Renaming one without the other breaks the link.
class TestExtraccionAnuncio : public QObject
{
    Q_OBJECT
private slots:
    void textoVacioNoDaNada()
    {
        QCOMPARE(extraerDatosAnuncio(QString()), DatosExtraidosAnuncio{});
        QCOMPARE(extraerDatosAnuncio(u("Hola, ¿sigue disponible?")), DatosExtraidosAnuncio{});
    }

    // The rows fix how a lone separator is read: followed by exactly three digits it groups
    // thousands, so 250,000 and 250.000 are both 250000. With another count it is the decimal
    // mark, so 12,5 is 12.5 and 1.2345 keeps four decimals. When both marks appear, the last one
    // is the decimal mark.
    void leerNumero_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<OptD>("valor");
        QTest::newRow("miles con coma") << u("250,000") << OptD(250000);
        QTest::newRow("miles con punto") << u("250.000") << OptD(250000);
        QTest::newRow("europeo") << u("1.234,56") << OptD(1234.56);
        QTest::newRow("americano") << u("1,234.56") << OptD(1234.56);
        QTest::newRow("coma decimal") << u("12,5") << OptD(12.5);
        QTest::newRow("punto decimal") << u("2.5") << OptD(2.5);
        QTest::newRow("cuatro decimales") << u("1.2345") << OptD(1.2345);
        QTest::newRow("espacios") << u(" \t85,000\u00a0") << OptD(85000);
        QTest::newRow("dos puntos") << u("1.2.3") << OptD();
        QTest::newRow("vacío") << u("  ") << OptD();
        QTest::newRow("sólo coma") << u(",") << OptD();
        QTest::newRow("no es número") << u("inf") << OptD();
    }
    void leerNumero()
    {
        QFETCH(QString, texto);
        QFETCH(OptD, valor);
        // Optionals are compared with their own ==, so the doubles must match exactly, without the
        // tolerance QCOMPARE gives plain doubles, and an empty result differs from 0.
        QCOMPARE(anuncio::leerNumero(texto), valor);
    }

    void figuras_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Opt>("anio");
        QTest::addColumn<Opt>("km");
        QTest::newRow("año y mil km") << u("Año 2018, 85 mil km") << Opt(2018) << Opt(85000);
        // The comma is decimal here, and "mil" multiplies afterwards: 85.5 × 1000 = 85500.
        QTest::newRow("mil con coma") << u("85,5 mil km") << Opt() << Opt(85500);
        QTest::newRow("km con comas") << u("120,000 km") << Opt() << Opt(120000);
        QTest::newRow("kms con puntos") << u("45.000 kms") << Opt() << Opt(45000);
        QTest::newRow("kilómetros") << u("Recorrido 45 mil KILÓMETROS") << Opt() << Opt(45000);
        // A figure alone on its line counts as mileage without any unit. The next two rows bound
        // that rule: 500,000 is too much and 999 too little.
        QTest::newRow("línea sola") << u("Versa\n85,000\n") << Opt() << Opt(85000);
        QTest::newRow("línea fuera de rango") << u("Versa\n500,000\n") << Opt() << Opt();
        QTest::newRow("línea corta") << u("999") << Opt() << Opt();
        // The first mileage phrase decides: when its figure cannot be read, the later 50000 km is
        // not taken in its place.
        QTest::newRow("mil ilegible corta") << u("1.2.3 mil km y luego 50000 km") << Opt() << Opt();
        QTest::newRow("año bajo") << u("Modelo 1899") << Opt() << Opt();
        QTest::newRow("año alto") << u("Modelo 2100") << Opt() << Opt();
        // Four digits inside a longer run are not a year, so 2019 must not be cut out of 20199.
        QTest::newRow("cinco cifras") << u("Modelo 20199") << Opt() << Opt();
        // Read as spelled: the year rule's "19"/"20" are ASCII, while a digit
        // of the rules is any decimal digit.
        QTest::newRow("dígitos anchos") << u("Modelo \uff12\uff10\uff11\uff19, \uff18\uff15 mil km") << Opt()
                                         << Opt(85000);
        QTest::newRow("espacio de ancho cero") << u("Modelo 20\u200b19") << Opt() << Opt();
        // The word before the year is in styled letters that match no plain spelling, yet 2017 is
        // read: a year needs no keyword.
        QTest::newRow("letras estilizadas") << u("\U0001d5d4\U0001d5fb\U0001d5FC 2017 \U0001f697 60 mil km")
                                             << Opt(2017) << Opt(60000);
    }
    void figuras()
    {
        QFETCH(QString, texto);
        QFETCH(Opt, anio);
        QFETCH(Opt, km);
        const auto d = extraerDatosAnuncio(texto);
        QCOMPARE(d.anio, anio);
        QCOMPARE(d.km, km);
    }

    // The higher amount is the sale price and the lower one the offer, whichever comes first in
    // the ad. Amounts that belong to something else, such as a down payment, must fill neither
    // column.
    void precios_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<OptD>("venta");
        QTest::addColumn<OptD>("oferta");
        QTest::newRow("precio y remate") << u("Precio $250,000\nRemate $230,000") << OptD(250000) << OptD(230000);
        QTest::newRow("tachado") << u("~$300,000~\n$280,000") << OptD(300000) << OptD(280000);
        QTest::newRow("dos simples") << u("$230,000\n$250,000") << OptD(250000) << OptD(230000);
        // An offer above the sale price is dropped, while the row with two equal amounts shows
        // that one matching it is kept.
        QTest::newRow("remate mayor") << u("Remate $300,000\n$250,000") << OptD(300000) << OptD();
        QTest::newRow("enganche") << u("Enganche $50,000") << OptD() << OptD();
        // The words after an amount can rule it out too, even when "Precio" stands before it.
        QTest::newRow("con seguro") << u("Precio $250,000 con seguro") << OptD() << OptD();
        QTest::newRow("bajo el mínimo") << u("$9,999") << OptD() << OptD();
        QTest::newRow("sin signo") << u("Precio: 185,000 a tratar") << OptD(185000) << OptD();
        QTest::newRow("iguales") << u("$200,000\n$200,000") << OptD(200000) << OptD(200000);
        QTest::newRow("espacio duro tras el signo") << u("*Precio:* $\u00a0189,900 \U0001f525") << OptD(189900)
                                                     << OptD();
        // Asterisks, tildes and CR LF surround the amounts. The struck-out 225,000 is the sale
        // price although it comes second.
        QTest::newRow("negritas y CRLF") << u("*REMATE* $199,000\r\n*Precio anterior* ~$225,000~\r\n")
                                          << OptD(225000) << OptD(199000);
        QTest::newRow("signo ancho") << u("Precio \uff04\uff12\uff15\uff10,\uff10\uff10\uff10") << OptD(250000)
                                      << OptD();
    }
    void precios()
    {
        QFETCH(QString, texto);
        QFETCH(OptD, venta);
        QFETCH(OptD, oferta);
        const auto d = extraerDatosAnuncio(texto);
        QCOMPARE(d.precioVenta, venta);
        QCOMPARE(d.precioOferta, oferta);
    }

    // Each row checks all four fields, so a word that fills its own field must not spill into
    // another. The expected texts are the fixed names, not the ad's spelling: "STD" and "estándar"
    // both give "Manual".
    void palabras_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<OptT>("transmision");
        QTest::addColumn<OptT>("combustible");
        QTest::addColumn<OptT>("carroceria");
        QTest::addColumn<OptT>("factura");
        // Both words name a transmission, and the more specific one wins. The hybrid row below
        // settles the fuel the same way, against "eléctrico".
        QTest::newRow("cvt gana") << u("CVT automática") << t("CVT") << OptT() << OptT() << OptT();
        QTest::newRow("estándar") << u("Transmisión estándar") << t("Manual") << OptT() << OptT() << OptT();
        QTest::newRow("std") << u("STD") << t("Manual") << OptT() << OptT() << OptT();
        QTest::newRow("dsg") << u("caja DSG") << t("Doble embrague") << OptT() << OptT() << OptT();
        // Read as spelled: a decomposed accent is not the "á" of the rule.
        QTest::newRow("acento descompuesto") << u("Automa\u0301tico, sedan") << OptT() << OptT()
                                              << t("Sedán") << OptT();
        QTest::newRow("híbrido") << u("Híbrido con motor eléctrico") << OptT() << t("Híbrido") << OptT() << OptT();
        QTest::newRow("eléctrico") << u("100% eléctrico") << OptT() << t("Eléctrico") << OptT() << OptT();
        QTest::newRow("gas lp") << u("a gas LP") << OptT() << t("Gas") << OptT() << OptT();
        QTest::newRow("factura") << u("FACTURA DE AGENCIA, único dueño") << OptT() << OptT() << OptT()
                                 << t("Agencia");
        QTest::newRow("pick up") << u("Pick up doble cabina") << OptT() << OptT() << t("Pickup") << OptT();
    }
    void palabras()
    {
        QFETCH(QString, texto);
        QFETCH(OptT, transmision);
        QFETCH(OptT, combustible);
        QFETCH(OptT, carroceria);
        QFETCH(OptT, factura);
        const auto d = extraerDatosAnuncio(texto);
        QCOMPARE(d.transmision, transmision);
        QCOMPARE(d.combustible, combustible);
        QCOMPARE(d.carroceria, carroceria);
        QCOMPARE(d.tipoFactura, factura);
    }

    // The engine comes out in one form, with a decimal point and an L: "2,5" after "Motor" gives
    // "2.5L", and "1.6 L" loses its space.
    void motorYCilindros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<OptT>("motor");
        QTest::addColumn<Opt>("cilindros");
        QTest::newRow("coma") << u("Motor 2,5 turbo") << t("2.5L") << Opt();
        QTest::newRow("litros") << u("1.6 L") << t("1.6L") << Opt();
        QTest::newRow("cilindros") << u("4 cil") << OptT() << Opt(4);
        // Twelve is not accepted, and its last digit must not be taken for a count of 2.
        QTest::newRow("doce") << u("12 cilindros") << OptT() << Opt();
        QTest::newRow("motor en otra línea") << u("Motor\n2.0L") << t("2.0L") << Opt();
    }
    void motorYCilindros()
    {
        QFETCH(QString, texto);
        QFETCH(OptT, motor);
        QFETCH(Opt, cilindros);
        const auto d = extraerDatosAnuncio(texto);
        QCOMPARE(d.motor, motor);
        QCOMPARE(d.cilindros, cilindros);
    }

    // A full ad as it arrives from a chat reads the same with every line ending.
    void finesDeLineaDaIgual()
    {
        const QString lf = u("\U0001f699 *NISSAN VERSA ADVANCE 2019* \U0001f699\n"
                             "\u2705 45,000 km\n\u2705 Automático\n\u2705 Motor 1.6\n\u2705 4 cil\n"
                             "Factura de agencia\n~$230,000~\n\U0001f525 REMATE $205,000 \U0001f525\n"
                             "Enganche desde $40,000\n");
        QString crlf = lf;
        crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QString cr = lf;
        cr.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        // The LF reading is the reference: the other two must equal it as a whole, so the field
        // checks below hold for all three. The 40,000 down payment must not displace either price.
        const auto d = extraerDatosAnuncio(lf);
        QCOMPARE(extraerDatosAnuncio(crlf), d);
        QCOMPARE(extraerDatosAnuncio(cr), d);
        QCOMPARE(d.anio, Opt(2019));
        QCOMPARE(d.km, Opt(45000));
        QCOMPARE(d.transmision, t("Automática"));
        QCOMPARE(d.motor, t("1.6L"));
        QCOMPARE(d.cilindros, Opt(4));
        QCOMPARE(d.tipoFactura, t("Agencia"));
        QCOMPARE(d.precioVenta, OptD(230000));
        QCOMPARE(d.precioOferta, OptD(205000));
    }

    // Huge and hostile pastes end, and what is read lies within the limit.
    void textosEnormes()
    {
        QString largo;
        while (largo.size() < 100000)
            largo += u("Reenviado \U0001f697 Precio $199,000 2018 90 mil km Automático\n");
        const auto d = extraerDatosAnuncio(largo);
        QCOMPARE(d.precioVenta, OptD(199000));
        QCOMPARE(d.km, Opt(90000));

        // One unbroken run of 200,000 digits must finish and give no mileage.
        const QString digitos(200000, QLatin1Char('7'));
        const auto n = extraerDatosAnuncio(digitos);
        QCOMPARE(n.km, Opt());

        // Blanks fill the whole limit, so the year and price start just past it and the year must
        // not be read.
        QString conCola = QString(anuncio::kLimiteCaracteres, QLatin1Char(' ')) + u("\n2018 $300,000");
        QCOMPARE(extraerDatosAnuncio(conCola).anio, Opt());
    }

    // Only line ends are normalised: CR LF and a lone CR become LF; styled
    // letters, decomposed accents and invisible characters stay.
    void soloSeNormalizanLosSaltosDeLinea_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("leido");
        QTest::newRow("CR LF") << u("Versa\r\n2019") << u("Versa\n2019");
        // Each line end yields exactly one LF: the lone CR gives one, and the closing CR LF plus
        // CR gives two, not three.
        QTest::newRow("CR solo") << u("Versa\r2019\r\n\r") << u("Versa\n2019\n\n");
        QTest::newRow("letras estilizadas") << u("𝗡𝗶𝘀𝘀𝗮𝗻 Versa") << u("𝗡𝗶𝘀𝘀𝗮𝗻 Versa");
        QTest::newRow("acento descompuesto y ancho cero") << u("u\u0301nico\u200b") << u("u\u0301nico\u200b");
    }
    void soloSeNormalizanLosSaltosDeLinea()
    {
        QFETCH(QString, texto);
        QFETCH(QString, leido);
        QCOMPARE(anuncio::normalizar(texto), leido);
    }

    void cantidadesFueraDeRango()
    {
        // The figure is about 1e20 before "mil" multiplies it, while a qint64 ends near 9.2e18.
        // The result must be empty, not a wrapped or clamped number.
        const auto d = extraerDatosAnuncio(u("99999999999999999999 mil km"));
        QCOMPARE(d.km, Opt());
    }
};

VELOCARA_TEST_MAIN(TestExtraccionAnuncio)

} // namespace tst_extraccionanuncio

#include "tst_extraccionanuncio.moc"
