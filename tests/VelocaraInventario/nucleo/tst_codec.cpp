/*
 * Checks the JSON codec in both directions: bytes or parsed values into records, and records back
 * into JSON. Many cases start from one valid document and change a single key with con, so a
 * refusal can be put down to that change. Refusals arrive as codec::Error, and several cases also
 * check the detail text, which has to name the field or the value at fault. Other cases write a
 * value and read it again, so that the writer and the reader keep the same limits.
 */
#include "ApoyoPruebas.h"
#include "Codec.h"

#include <QGuiApplication>
#include <QTimeZone>

#include <limits>

namespace tst_codec {

namespace {
// A record with one required field, used inside the list of Muestra to show that errors in nested
// elements reach the outside.
struct Interior
{
    QString nombre;
    static constexpr auto campos() { return codec::Campos{codec::campo("nombre", &Interior::nombre)}; }
};

// Has one member for each kind of value under test, so that one document can exercise them
// together.
struct Muestra
{
    QString texto;
    int entero = 0;
    bool bandera = false;
    Decimal precio;
    QDateTime fecha;
    std::optional<QString> opcional;
    // Differs from the optional member when empty: an empty optional leaves its key out of the
    // output, while an empty Nulable writes the key with null. When reading, both accept a missing
    // key.
    codec::Nulable<int> nulable;
    QList<Interior> lista;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("texto", &Muestra::texto),       codec::campo("entero", &Muestra::entero),
                          codec::campo("bandera", &Muestra::bandera),   codec::campo("precio", &Muestra::precio),
                          codec::campo("fecha", &Muestra::fecha),       codec::campo("opcional", &Muestra::opcional),
                          codec::campo("nulable", &Muestra::nulable),   codec::campo("lista", &Muestra::lista)};
    }
};

// A record whose optional member has a default of its own.
struct ConPredeterminado
{
    QString id;
    // The 3 is there to be lost: opcionalAusenteNoConservaSuPredeterminado expects an absent or
    // null key to leave the member empty.
    std::optional<int> nivel = 3;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &ConPredeterminado::id), codec::campo("nivel", &ConPredeterminado::nivel)};
    }
};

// Leaves out "opcional" and "nulable" on purpose and adds two unknown keys, "desconocida" and the
// nested "extra", which the decoder must ignore.
const QByteArray kValido = R"({"texto":"hola","entero":3,"bandera":true,"precio":"350000.50",
    "fecha":"2026-03-01T17:30:00.250Z","lista":[{"nombre":"a"},{"nombre":"b","extra":1}],"desconocida":[1,2]})";

// Returns the valid document with one key replaced, added or, for a null pointer, removed. The
// value is JSON text: "5" is a number, "\"3\"" is a string, and "null" stores a JSON null, which
// is not the same as passing nullptr.
QByteArray con(const char *clave, const char *valorJson)
{
    // The codec's own reader is used for the values below as well, because it accepts a bare
    // scalar as a document.
    QJsonObject o = codec::leerDocumento(kValido).toObject();
    if (valorJson)
        o.insert(QLatin1String(clave), codec::leerDocumento(valorJson));
    else
        o.remove(QLatin1String(clave));
    return codec::escribirValor(o);
}
} // namespace

class TestCodec : public QObject
{
    Q_OBJECT
private slots:
    void decodificaUnRegistroValido()
    {
        const auto m = codec::decodificar<Muestra>(kValido);
        QCOMPARE(m.texto, "hola");
        QCOMPARE(m.entero, 3);
        QVERIFY(m.bandera);
        // The amount is compared as text, so the trailing zero of 350000.50 has to survive.
        QCOMPARE(m.precio.aTexto(), "350000.50");
        QCOMPARE(m.fecha, QDateTime(QDate(2026, 3, 1), QTime(17, 30, 0, 250), Qt::UTC));
        QVERIFY(!m.opcional);
        QVERIFY(!m.nulable.valor);
        QCOMPARE(m.lista.size(), 2);
        QCOMPARE(m.lista[1].nombre, "b");
    }

    // A row breaks one rule and leaves the other fields valid. The last four replace or spoil the
    // document as a whole.
    void rechazaLoQueNoCumple_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("requerido ausente") << con("texto", nullptr);
        QTest::newRow("requerido null") << con("texto", "null");
        QTest::newRow("texto con número") << con("texto", "5");
        QTest::newRow("entero con fracción") << con("entero", "3.5");
        QTest::newRow("entero como texto") << con("entero", "\"3\"");
        QTest::newRow("bandera como número") << con("bandera", "1");
        // Amounts are taken only as JSON strings; as a number the value would pass through a
        // double, which cannot hold many decimal fractions exactly.
        QTest::newRow("importe como número") << con("precio", "350000.5");
        QTest::newRow("importe con espacios") << con("precio", "\" 12.00\"");
        QTest::newRow("importe inf") << con("precio", "\"inf\"");
        QTest::newRow("opcional de otro tipo") << con("opcional", "7");
        // One bad element makes the whole record fail; the list is not returned without it.
        QTest::newRow("un elemento malo en la lista") << con("lista", R"([{"nombre":"a"},{"nombre":2}])");
        QTest::newRow("fecha sin hora") << con("fecha", "\"2026-03-01\"");
        QTest::newRow("fecha sin zona") << con("fecha", "\"2026-03-01T17:30:00\"");
        QTest::newRow("fecha con espacio") << con("fecha", "\"2026-03-01 17:30:00Z\"");
        QTest::newRow("fecha imposible") << con("fecha", "\"2026-02-30T10:00:00Z\"");
        // Instants whose UTC year has no four-digit text.
        QTest::newRow("fecha pasada del año 9999 en UTC") << con("fecha", "\"9999-12-31T23:00:00-05:00\"");
        // Half past midnight at +01:00 is 23:30 UTC of the day before, outside year 1. In the row
        // above, 23:00 at -05:00 is 04:00 UTC on the first day of year 10000.
        QTest::newRow("fecha antes del año 1 en UTC") << con("fecha", "\"0001-01-01T00:30:00+01:00\"");
        // One more than the largest 32-bit int, 2147483647: it must fail and not wrap to a
        // negative number.
        QTest::newRow("entero mayor que int") << con("entero", "2147483648");
        QTest::newRow("no es JSON") << QByteArray("<html>");
        QTest::newRow("vacío") << QByteArray();
        // A valid document followed by one more character: the reader has to check that it reached
        // the end of the input.
        QTest::newRow("basura al final") << (kValido + "x");
        QTest::newRow("lista en vez de objeto") << QByteArray("[]");
    }
    void rechazaLoQueNoCumple()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<Muestra>(json));
    }

    // A UUID is read only in its canonical form, either case; anything else
    // is refused with the text named, both from a parsed value and from the
    // reader over the reply's bytes.
    void uuids_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("minúsculas") << "6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b" << true;
        QTest::newRow("mayúsculas") << "6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B" << true;
        QTest::newRow("vacío") << "" << false;
        // QUuid::fromString accepts braces, so the codec needs its own stricter check before it
        // converts.
        QTest::newRow("con llaves") << "{6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b}" << false;
        QTest::newRow("salto de línea al final") << "6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b\n" << false;
        QTest::newRow("sin guiones") << "6f1c2a3b4d5e4f608a9b0c1d2e3f4a5b" << false;
        // The text still has 36 characters and four hyphens, but the first hyphen is one place
        // early. Counting alone would let it pass.
        QTest::newRow("guion corrido") << "6f1c2a3-b4d5e-4f60-8a9b-0c1d2e3f4a5b" << false;
        QTest::newRow("letra fuera de hexadecimal") << "6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5g" << false;
        QTest::newRow("un dígito de más") << "6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b0" << false;
    }
    void uuids()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QCOMPARE(codec::esUuid(texto), valido);
        // Building the array with Qt escapes the line break of that row, so the document stays
        // valid JSON and only the UUID can be at fault.
        const QByteArray json = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
        if (valido) {
            QCOMPARE(codec::desdeJson<QUuid>(QJsonValue(texto)), QUuid::fromString(texto));
            QCOMPARE(codec::decodificar<QList<QUuid>>(json), QList<QUuid>{QUuid::fromString(texto)});
            return;
        }
        // The two readers return different types; wrapping them in functions without a result lets
        // one loop make the same demands of both.
        for (const auto &leer : {std::function<void()>([&] { codec::desdeJson<QUuid>(QJsonValue(texto)); }),
                                 std::function<void()>([&] { codec::decodificar<QList<QUuid>>(json); })}) {
            try {
                leer();
                QFAIL("debió fallar");
            } catch (const codec::Error &e) {
                QVERIFY2(e.detalle().contains(QStringLiteral("UUID no válido")), qPrintable(e.detalle()));
            }
        }
    }

    void fechaNoReconocidaNombraElTexto()
    {
        try {
            codec::decodificar<Muestra>(con("fecha", "\"ayer\""));
            QFAIL("debió fallar");
        } catch (const codec::Error &e) {
            QVERIFY2(e.detalle().contains(QStringLiteral("Fecha no reconocida: ayer")), qPrintable(e.detalle()));
        }
    }

    void fechasAceptadas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDateTime>("esperada");
        const QDateTime base(QDate(2026, 3, 1), QTime(17, 30, 0), Qt::UTC);
        QTest::newRow("sin fracción") << "2026-03-01T17:30:00Z" << base;
        QTest::newRow("milisegundos") << "2026-03-01T17:30:00.000Z" << base;
        // Digits beyond milliseconds are cut off and not refused: .123456 is read as 123 ms.
        QTest::newRow("microsegundos") << "2026-03-01T17:30:00.123456Z" << base.addMSecs(123);
        // 11:30 at six hours behind UTC is 17:30 UTC, the same instant as the base.
        QTest::newRow("desplazamiento") << "2026-03-01T11:30:00-06:00" << base;
    }
    void fechasAceptadas()
    {
        QFETCH(QString, texto);
        QFETCH(QDateTime, esperada);
        // The result may be empty, so it is checked before it is dereferenced.
        const auto f = codec::leerFechaIso(texto);
        QVERIFY(f);
        QCOMPARE(*f, esperada);
    }

    // A JSON number read into 64 bits: whole and inside [-2^63, 2^63), or the
    // reply fails; nothing wraps.
    void enterosDe64Bits_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("valor");
        // -2^63 is a power of two and therefore exact as a double, so the lower end of the range
        // is allowed.
        QTest::newRow("mínimo") << QByteArray("-9223372036854775808") << true << std::numeric_limits<qint64>::min();
        // 2^53, the end of the range in which a double can hold each whole number exactly.
        QTest::newRow("grande exacto") << QByteArray("9007199254740992") << true << qint64(9007199254740992);
        QTest::newRow("cero negativo") << QByteArray("-0") << true << qint64(0);
        QTest::newRow("exponente entero") << QByteArray("1e3") << true << qint64(1000);
        // The first value past the upper end. In the rows marked as not valid the last column is a
        // filler and is not compared.
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << qint64(0);
        // Rounds to 2^63 as a double: no longer a 64-bit integer.
        QTest::newRow("máximo escrito") << QByteArray("9223372036854775807") << false << qint64(0);
        QTest::newRow("1e19") << QByteArray("1e19") << false << qint64(0);
        QTest::newRow("-1e19") << QByteArray("-1e19") << false << qint64(0);
        QTest::newRow("1e300") << QByteArray("1e300") << false << qint64(0);
        QTest::newRow("fracción") << QByteArray("0.5") << false << qint64(0);
    }
    void enterosDe64Bits()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valido);
        QFETCH(qint64, valor);
        // Wrapped in an array so that the same number can be read as a list of plain integers and
        // as a list of optional ones.
        const QByteArray documento = "[" + json + "]";
        if (!valido) {
            QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<QList<qint64>>(documento));
            // An optional must not turn a number out of range into an empty value; only an absent
            // or null one may be empty.
            QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<QList<std::optional<qint64>>>(documento));
            return;
        }
        QCOMPARE(codec::decodificar<QList<qint64>>(documento), QList<qint64>{valor});
    }

    // Every date the reader takes is written back as text it reads again.
    void fechasExtremasSeLeenDeVuelta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("último instante del año 9999") << "9999-12-31T23:59:59.999Z";
        // 20:00 at three hours behind UTC is 23:00 UTC, still in the year 9999, so it is accepted.
        QTest::newRow("año 9999 con desplazamiento") << "9999-12-31T20:00:00-03:00";
        QTest::newRow("primer instante del año 1") << "0001-01-01T00:00:00Z";
    }
    void fechasExtremasSeLeenDeVuelta()
    {
        QFETCH(QString, texto);
        const auto f = codec::leerFechaIso(texto);
        QVERIFY(f);
        const QJsonValue escrita = codec::aJson(*f);
        QCOMPARE(codec::desdeJson<QDateTime>(escrita), *f);
    }

    // The writer keeps the same bound as the reader: otherwise it would produce a date that could
    // not be read back.
    void fechaFueraDeIntervaloNoSeCodifica()
    {
        const QDateTime lejana(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc());
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::aJson(lejana));
    }

    void codificaOpcionalesYNulos()
    {
        Muestra m;
        m.texto = QStringLiteral("x");
        // Given without decimals, the amount must be written as "10.00", as checked below.
        m.precio = *Decimal::desdeTexto(QStringLiteral("10"));
        m.fecha = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        const QJsonObject o = codec::aJson(m).toObject();
        QVERIFY(!o.contains(QLatin1String("opcional")));
        QVERIFY(o.contains(QLatin1String("nulable")));
        QVERIFY(o.value(QLatin1String("nulable")).isNull());
        QCOMPARE(o.value(QLatin1String("precio")).toString(), "10.00");
        QCOMPARE(o.value(QLatin1String("fecha")).toString(), "2026-01-02T03:04:05.000Z");
        // And it reads back the same.
        const auto vuelta = codec::decodificar<Muestra>(codec::codificar(m));
        QCOMPARE(vuelta.precio, m.precio);
        // The date has no part finer than a millisecond, so the trip through text loses nothing.
        QCOMPARE(vuelta.fecha, m.fecha);
    }

    void opcionalAusenteNoConservaSuPredeterminado()
    {
        QCOMPARE(codec::decodificar<ConPredeterminado>(R"({"id":"a"})").nivel, std::nullopt);
        QCOMPARE(codec::decodificar<ConPredeterminado>(R"({"id":"a","nivel":null})").nivel, std::nullopt);
        // The keys come in the opposite order to the field list, so decoding must not depend on
        // their order.
        QCOMPARE(codec::decodificar<ConPredeterminado>(R"({"nivel":7,"id":"a"})").nivel, 7);
    }

    // The detail starts with the name of the field. For an element of the list it must still tell
    // which inner field is missing.
    void errorNombraElCampo()
    {
        try {
            codec::decodificar<Muestra>(con("opcional", "7"));
            QFAIL("debió fallar");
        } catch (const codec::Error &e) {
            QVERIFY2(e.detalle().startsWith(QStringLiteral("opcional: ")), qPrintable(e.detalle()));
        }
        try {
            codec::decodificar<Muestra>(con("lista", "[{}]"));
            QFAIL("debió fallar");
        } catch (const codec::Error &e) {
            QVERIFY2(e.detalle().contains(QStringLiteral("Falta el campo \"nombre\"")), qPrintable(e.detalle()));
        }
    }

    // JSON has no notation for infinity, so encoding has to fail and not write text that no reader
    // accepts.
    void numeroNoFinitoNoSeCodifica()
    {
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::codificar(std::numeric_limits<double>::infinity()));
    }

    // A document may be a bare scalar. Null is an empty value for an optional but an error for a
    // record, and "1, 2" fails because something follows the first value.
    void documentosEscalares()
    {
        QVERIFY(codec::leerDocumento("null").isNull());
        QCOMPARE(codec::decodificar<std::optional<int>>("null"), std::nullopt);
        QCOMPARE(codec::decodificar<std::optional<int>>("4"), std::optional<int>(4));
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::leerDocumento("1, 2"));
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<Interior>("null"));
    }

    void mapaDeTextos()
    {
        using Mapa = QMap<QString, QString>;
        // Written with "b" first, but QMap keeps its keys sorted, so the output starts with "a".
        // The text "[1]" looks like JSON and must still be written and read as a string.
        const Mapa mapa{{QStringLiteral("b"), QStringLiteral("[1]")}, {QStringLiteral("a"), QStringLiteral("x")}};
        QCOMPARE(codec::codificar(mapa), QByteArray(R"({"a":"x","b":"[1]"})"));
        QCOMPARE(codec::decodificar<Mapa>(codec::codificar(mapa)), mapa);
        QCOMPARE(codec::decodificar<Mapa>("{}"), Mapa());
        // A number or a null among the values, a list, and a bare string: a map of texts takes
        // none of them.
        for (const char *malo : {R"({"a":"x","b":1})", R"({"a":null})", "[]", R"("a")"})
            QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<Mapa>(malo));
    }
};

// Stands inside the namespace for the unqualified class name, and before the moc file, which needs
// the class defined above it.
VELOCARA_TEST_MAIN(TestCodec)

} // namespace tst_codec

#include "tst_codec.moc"
