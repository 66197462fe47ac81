/*
 * Exercises the JSON codec and the exact decimal type on small records, from bytes to structs and
 * back. A record lists its keys in campos(), and the type of each bound member decides what the
 * codec accepts for it: a plain QString must be present, while std::optional and codec::Nulable
 * may be missing. Many rejection cases start from one valid document and alter a single key
 * through con(), so a failure can be put down to that key. Bad input must surface as codec::Error,
 * whose detail can name the field or quote the text at fault. The tests share no mutable state and
 * depend on no order.
 */
#include "ApoyoPruebas.h"
#include "Codec.h"

#include <QApplication>

namespace {
struct Interior
{
    QString nombre;
    static constexpr auto campos() { return std::tuple{codec::campo("nombre", &Interior::nombre)}; }
};

struct Muestra
{
    QString texto;
    // The defaults here and on bandera keep a Muestra built by hand determinate when a test sets
    // only some members, as codificaOpcionalesYNulos does.
    int entero = 0;
    bool bandera = false;
    Decimal precio;
    QDateTime fecha;
    std::optional<QString> opcional;
    // An empty Nulable is still written, as an explicit null, whereas an empty opcional is left
    // out. On reading, a missing key leaves both empty.
    codec::Nulable<int> nulable;
    QList<Interior> lista;
    // A member takes part in the JSON through its entry in this tuple, and the strings have to
    // match the keys used in kValido.
    static constexpr auto campos()
    {
        return std::tuple{codec::campo("texto", &Muestra::texto),       codec::campo("entero", &Muestra::entero),
                          codec::campo("bandera", &Muestra::bandera),   codec::campo("precio", &Muestra::precio),
                          codec::campo("fecha", &Muestra::fecha),       codec::campo("opcional", &Muestra::opcional),
                          codec::campo("nulable", &Muestra::nulable),   codec::campo("lista", &Muestra::lista)};
    }
};

// A record whose optional member has a default of its own.
struct ConPredeterminado
{
    QString id;
    // Starts at 3 so that a decoder which merely skipped a missing key would leave the 3 behind
    // and be noticed.
    std::optional<int> nivel = 3;
    static constexpr auto campos()
    {
        return std::tuple{codec::campo("id", &ConPredeterminado::id), codec::campo("nivel", &ConPredeterminado::nivel)};
    }
};

// The base that con() edits. It omits opcional and nulable and carries two unknown keys,
// desconocida and the extra in the second list element, which decoding has to pass over.
const QByteArray kValido = R"({"texto":"hola","entero":3,"bandera":true,"precio":"350000.50",
    "fecha":"2026-03-01T17:30:00.250Z","lista":[{"nombre":"a"},{"nombre":"b","extra":1}],"desconocida":[1,2]})";

// Returns kValido with one key changed. A null pointer removes the key, while the text "null"
// stores a JSON null, so the two cases stay distinct. Other text is parsed as JSON, so a string
// value needs quotes of its own.
QByteArray con(const char *clave, const char *valorJson)
{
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
        QCOMPARE(m.precio.aTexto(), "350000.50");
        // The .250 fraction has to survive as 250 ms, and the Z has to give UTC.
        QCOMPARE(m.fecha, QDateTime(QDate(2026, 3, 1), QTime(17, 30, 0, 250), Qt::UTC));
        QVERIFY(!m.opcional);
        QVERIFY(!m.nulable.valor);
        QCOMPARE(m.lista.size(), 2);
        QCOMPARE(m.lista[1].nombre, "b");
    }

    void rechazaLoQueNoCumple_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("requerido ausente") << con("texto", nullptr);
        QTest::newRow("requerido null") << con("texto", "null");
        QTest::newRow("texto con número") << con("texto", "5");
        QTest::newRow("entero con fracción") << con("entero", "3.5");
        QTest::newRow("entero como texto") << con("entero", "\"3\"");
        QTest::newRow("bandera como número") << con("bandera", "1");
        QTest::newRow("importe como número") << con("precio", "350000.5");
        QTest::newRow("importe con espacios") << con("precio", "\" 12.00\"");
        QTest::newRow("importe inf") << con("precio", "\"inf\"");
        QTest::newRow("opcional de otro tipo") << con("opcional", "7");
        // The first element is good, so the row tells apart a decoder that rejects the whole list
        // from one that drops the bad element.
        QTest::newRow("un elemento malo en la lista") << con("lista", R"([{"nombre":"a"},{"nombre":2}])");
        // A date needs a time, a zone, a T before the time and a day that exists; this row and the
        // next three each break one of these.
        QTest::newRow("fecha sin hora") << con("fecha", "\"2026-03-01\"");
        QTest::newRow("fecha sin zona") << con("fecha", "\"2026-03-01T17:30:00\"");
        QTest::newRow("fecha con espacio") << con("fecha", "\"2026-03-01 17:30:00Z\"");
        QTest::newRow("fecha imposible") << con("fecha", "\"2026-02-30T10:00:00Z\"");
        QTest::newRow("no es JSON") << QByteArray("<html>");
        QTest::newRow("vacío") << QByteArray();
        // A complete document plus one more byte: the parser may not stop at the closing brace.
        QTest::newRow("basura al final") << (kValido + "x");
        QTest::newRow("lista en vez de objeto") << QByteArray("[]");
    }
    void rechazaLoQueNoCumple()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<Muestra>(json));
    }

    void fechaNoReconocidaNombraElTexto()
    {
        try {
            codec::decodificar<Muestra>(con("fecha", "\"ayer\""));
            // QFAIL records the failure and leaves the slot, so getting here means that no
            // exception was thrown.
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
        // Digits beyond the millisecond are cut, as QDateTime holds nothing finer: .123456 becomes
        // 123 ms.
        QTest::newRow("microsegundos") << "2026-03-01T17:30:00.123456Z" << base.addMSecs(123);
        // 11:30 at six hours behind UTC is 17:30 UTC, and QDateTime compares instants, so this
        // equals base.
        QTest::newRow("desplazamiento") << "2026-03-01T11:30:00-06:00" << base;
    }
    void fechasAceptadas()
    {
        QFETCH(QString, texto);
        QFETCH(QDateTime, esperada);
        const auto f = codec::leerFechaIso(texto);
        QVERIFY(f);
        QCOMPARE(*f, esperada);
    }

    void codificaOpcionalesYNulos()
    {
        Muestra m;
        m.texto = QStringLiteral("x");
        m.precio = *Decimal::desdeTexto(QStringLiteral("10"));
        m.fecha = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        const QJsonObject o = codec::aJson(m).toObject();
        QVERIFY(!o.contains(QLatin1String("opcional")));
        QVERIFY(o.contains(QLatin1String("nulable")));
        QVERIFY(o.value(QLatin1String("nulable")).isNull());
        QCOMPARE(o.value(QLatin1String("precio")).toString(), "10.00");
        // The fraction is written even when it is zero.
        QCOMPARE(o.value(QLatin1String("fecha")).toString(), "2026-01-02T03:04:05.000Z");
        // And it reads back the same.
        const auto vuelta = codec::decodificar<Muestra>(codec::codificar(m));
        QCOMPARE(vuelta.precio, m.precio);
        QCOMPARE(vuelta.fecha, m.fecha);
    }

    void opcionalAusenteNoConservaSuPredeterminado()
    {
        QCOMPARE(codec::decodificar<ConPredeterminado>(R"({"id":"a"})").nivel, std::nullopt);
        QCOMPARE(codec::decodificar<ConPredeterminado>(R"({"id":"a","nivel":null})").nivel, std::nullopt);
        // The keys come in the opposite order to campos(), which must not matter.
        QCOMPARE(codec::decodificar<ConPredeterminado>(R"({"nivel":7,"id":"a"})").nivel, 7);
    }

    void errorNombraElCampo()
    {
        try {
            codec::decodificar<Muestra>(con("opcional", "7"));
            QFAIL("debió fallar");
        } catch (const codec::Error &e) {
            QVERIFY2(e.detalle().startsWith(QStringLiteral("opcional: ")), qPrintable(e.detalle()));
        }
        try {
            // An empty object as the only element: the message has to name the missing inner key,
            // not just the list.
            codec::decodificar<Muestra>(con("lista", "[{}]"));
            QFAIL("debió fallar");
        } catch (const codec::Error &e) {
            QVERIFY2(e.detalle().contains(QStringLiteral("Falta el campo \"nombre\"")), qPrintable(e.detalle()));
        }
    }

    void numeroNoFinitoNoSeCodifica()
    {
        // JSON has no notation for infinity, so encoding has to throw rather than write something
        // unreadable.
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::codificar(std::numeric_limits<double>::infinity()));
    }

    void documentosEscalares()
    {
        // con() relies on this, since it reads bare values such as null or 5 as whole documents.
        QVERIFY(codec::leerDocumento("null").isNull());
        QCOMPARE(codec::decodificar<std::optional<int>>("null"), std::nullopt);
        QCOMPARE(codec::decodificar<std::optional<int>>("4"), std::optional<int>(4));
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::leerDocumento("1, 2"));
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<Interior>("null"));
    }

    void mapaDeTextos()
    {
        using Mapa = QMap<QString, QString>;
        // Given with b first, but QMap orders by key, so the encoded object starts with a. The
        // text "[1]" looks like JSON and still has to stay a string both ways.
        const Mapa mapa{{QStringLiteral("b"), QStringLiteral("[1]")}, {QStringLiteral("a"), QStringLiteral("x")}};
        QCOMPARE(codec::codificar(mapa), QByteArray(R"({"a":"x","b":"[1]"})"));
        QCOMPARE(codec::decodificar<Mapa>(codec::codificar(mapa)), mapa);
        QCOMPARE(codec::decodificar<Mapa>("{}"), Mapa());
        // In turn: a number as value, a null as value, a list and a bare string at the root. The
        // first shows that one bad value rejects the map despite its good entry.
        for (const char *malo : {R"({"a":"x","b":1})", R"({"a":null})", "[]", R"("a")"})
            QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<Mapa>(malo));
    }

    void decimalExacto()
    {
        // Units are ten-thousandths, so 0.1 is 1000. Four decimals fit; 1.23456 has five and is
        // refused below instead of rounded.
        QCOMPARE(Decimal::desdeTexto(QStringLiteral("0.1"))->unidades(), 1000);
        Decimal total;
        // Each step adds 1000 units, and ten of them make 10000, exactly one. The same sum in
        // double ends at 0.9999999999999999.
        for (int i = 0; i < 10; ++i)
            total += *Decimal::desdeTexto(QStringLiteral("0.10"));
        QCOMPARE(total, Decimal::desdeEntero(1));
        QCOMPARE(Decimal::desdeTexto(QStringLiteral("-12.5"))->aTexto(), "-12.50");
        QVERIFY(!Decimal::desdeTexto(QStringLiteral("1.23456")));
        QVERIFY(!Decimal::desdeTexto(QStringLiteral("1e5")));
        QVERIFY(!Decimal::desdeTexto(QStringLiteral(".5")));
        QVERIFY(!Decimal::desdeDouble(std::nan("")));
        // In units this is 25000 by 3500000. That product carries the scale twice, so it has to be
        // divided by 10000 once: 8750000 units, or 875.
        QCOMPARE(Decimal::desdeTexto(QStringLiteral("2.5"))->multiplicar(*Decimal::desdeTexto(QStringLiteral("350"))),
                 Decimal::desdeEntero(875));
    }
};

VELOCARA_TEST_MAIN(TestCodec)
#include "tst_codec.moc"
