// The single-pass reader of reply bytes: it must accept and refuse exactly
// what Qt's JSON parser does, and a record read from bytes must fail with the
// same message as the same record read from Qt's parsed document.

#include "Codec.h"

#include <QTest>
#include "RegistroPruebas.h"

namespace tst_lectorjson {

namespace {
struct Hoja
{
    QString nombre;
    static constexpr auto campos() { return codec::Campos{codec::campo("nombre", &Hoja::nombre)}; }
};

struct Registro
{
    QString texto;
    int entero = 0;
    Decimal precio;
    QDateTime fecha;
    std::optional<bool> opcional;
    QList<Hoja> lista;
    std::optional<Hoja> hoja;
    std::optional<QJsonValue> libre;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("texto", &Registro::texto),     codec::campo("entero", &Registro::entero),
                          codec::campo("precio", &Registro::precio),   codec::campo("fecha", &Registro::fecha),
                          codec::campo("opcional", &Registro::opcional), codec::campo("lista", &Registro::lista),
                          codec::campo("hoja", &Registro::hoja),       codec::campo("libre", &Registro::libre)};
    }
};

// A record with texts a screen only shows (cut under a limit) beside an
// identifier and a nested record's text (never cut).
struct Nota
{
    QString id;
    QString texto;
    std::optional<QString> opcional;
    QList<QString> lineas;
    std::optional<Hoja> hoja;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &Nota::id), codec::campoAcotable("texto", &Nota::texto),
                             codec::campoAcotable("opcional", &Nota::opcional),
                             codec::campoAcotable("lineas", &Nota::lineas), codec::campo("hoja", &Nota::hoja)};
    }
};

// What the record path through Qt's document gives: the record written back
// as JSON, or the error's detail.
template <class T>
QString porDocumento(const QByteArray &json)
{
    try {
        return QString::fromUtf8(codec::codificar(codec::desdeJson<T>(codec::leerDocumento(json))));
    } catch (const codec::Error &e) {
        return QStringLiteral("error: ") + e.detalle();
    }
}

template <class T>
QString porBytes(const QByteArray &json)
{
    try {
        return QString::fromUtf8(codec::codificar(codec::decodificar<T>(json)));
    } catch (const codec::Error &e) {
        return QStringLiteral("error: ") + e.detalle();
    }
}

// The record read with a limit, as `porBytes` gives it.
template <class T>
QString conTope(const QByteArray &json, qsizetype tope)
{
    try {
        return QString::fromUtf8(codec::codificar(codec::decodificar<T>(json, tope)));
    } catch (const codec::Error &e) {
        return QStringLiteral("error: ") + e.detalle();
    }
}

const QByteArray kBase = R"("texto":"a","entero":1,"precio":"1.00","fecha":"2026-03-01T17:30:00Z","lista":[])";
} // namespace

class TestLectorJson : public QObject
{
    Q_OBJECT
private slots:
    // Any document: the reader and Qt agree on whether it is JSON and on the value.
    void aceptaLoQueQtAcepta_data()
    {
        QTest::addColumn<QByteArray>("json");
        const char *casos[] = {
            "{}", "[]", " \n\t\r[ ] ", "null", "true", "false", " 7 ", "\"x\"", "", " ", "[", "]", "{", "[1,]", "[,1]",
            "{\"a\":1,}", "{,}", "{\"a\" 1}", "{\"a\":1 \"b\":2}", "{1:2}", "[1 2]", "[1],", "[1]x", "1, 2", "[01]",
            "[-01]", "[-0]", "[-0.0]", "[1.]", "[.5]", "[-.5]", "[1e]", "[1e+]", "[1E2]", "[1e400]", "[-1e400]",
            "[1e-400]", "[1e-310]", "[-]", "[+1]", "[0x1]", "[--1]", "[.]", "[9007199254740993]",
            "[9223372036854775807]", "[9223372036854775808]", "[-9223372036854775809]", "[123456789012345678]",
            "[1.5e3]", "[nul]", "[nulll]", "[True]", "[truex]", "[\"\\u00e9\"]", "[\"\\u00zz\"]", "[\"\\ud83d\\ude00\"]",
            "[\"\\ud800\"]", "[\"\\x\"]", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "[\"\\\"]", "[\"abc]", "[\"\x01\"]",
            "[\"\xC3\xA9\"]", "[\"\xEF\xBF\xBF\"]", "[\"\xF0\x9F\x98\x80\"]", "[\"\xED\xA0\x80\"]",
            "[\"\xF4\x90\x80\x80\"]", "[\"\xC0\xAF\"]", "[\"\xC2\"]", "[\"\xF8\x88\x80\x80\x80\"]", "[\"\\\xC3\"]",
            "[\"\\\xC3\xA9\"]", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF[1]", "\xEF\xBB\xBF\"x\"", "\xEF\xBB\xBF" "1",
            "{\"a\":1,\"a\":2}", "{\"a\":1,\"\\u0061\":[2]}", "{\"b\":{\"c\":[true,null,{}]},\"a\":\"\"}",
            "[\"\xEF\xBB\xBF" "a\\n\"]", "[\"\\n\xEF\xBB\xBF\"]", "{\"\xEF\xBB\xBF\xC3\xA1\":2,\"b\":1}",
            "[\"a\" , \"b\" ]", "{ \"a\" : 1 }", "[1\x7f]", "[\"a\"\"b\"]", "{\"a\"}", "{\"a\":}", "[\x00]",
        };
        for (const char *c : casos)
            QTest::newRow(QByteArray(c).toHex().constData()) << QByteArray(c);
        QTest::newRow("nul dentro de un texto") << QByteArray("[\"a\0b\"]", 7);
        QTest::newRow("1024 listas") << QByteArray(1024, '[') + QByteArray(1024, ']');
        QTest::newRow("1025 listas") << QByteArray(1025, '[') + QByteArray(1025, ']');
        QTest::newRow("texto largo") << "[\"" + QByteArray(100, 'a') + "\xC3\xA9" + QByteArray(40, 'b') + "\"]";
        // Texts of every length around the reader's limits, ASCII or not,
        // repeated, and enough of them to fill several blocks.
        QByteArray textos = "[";
        for (int largo : {0, 1, 7, 8, 63, 64, 65, 255, 256, 257, 2040, 2100})
            for (const QByteArray &letra : {QByteArray("a"), QByteArray("\xC3\xB1"), QByteArray("\xF0\x9F\x98\x80")})
                textos += "\"" + letra.repeated(largo / letra.size()) + "\",\"" + QByteArray::number(largo) + "\",";
        for (int i = 0; i < 600; ++i)
            textos += "\"DISPONIBLE\",\"\xC3\x9Anico due\xC3\xB1o\",\"veh-" + QByteArray::number(i) + "\",";
        QTest::newRow("muchos textos") << textos + "\"fin\"]";
    }
    void aceptaLoQueQtAcepta()
    {
        QFETCH(QByteArray, json);
        std::optional<QJsonValue> qt, nuestro;
        try {
            qt = codec::leerDocumento(json);
        } catch (const codec::Error &) {
        }
        try {
            nuestro = codec::decodificar<QJsonValue>(json);
        } catch (const codec::Error &e) {
            QCOMPARE(e.detalle(), QStringLiteral("La respuesta no es JSON"));
        }
        QCOMPARE(nuestro.has_value(), qt.has_value());
        if (qt) {
            QCOMPARE(*nuestro, *qt);
            QCOMPARE(codec::escribirValor(*nuestro), codec::escribirValor(*qt));
        }
    }

    // Records: the same result or the same message as through Qt's document.
    void registroComoPorDocumento_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("esperado"); // empty: success
        auto fila = [](const char *nombre, const QByteArray &miembros, const char *esperado) {
            QTest::newRow(nombre) << "{" + miembros + "}" << QString::fromUtf8(esperado);
        };
        fila("válido", kBase, "");
        fila("válido con todo", kBase + R"(,"opcional":true,"hoja":{"nombre":"x"},"libre":{"b":[1,2.5]},"otra":{})",
             "");
        fila("clave escapada", kBase + R"(,"opci\u006fnal":false)", "");
        fila("requerido ausente", R"("entero":1,"precio":"1.00","fecha":"2026-03-01T17:30:00Z","lista":[])",
             "Falta el campo \"texto\"");
        fila("requerido null", kBase + R"(,"texto":null)", "Falta el campo \"texto\"");
        fila("tipo incorrecto", kBase + R"(,"entero":"1")", "entero: Se esperaba entero y llegó texto");
        fila("entero con fracción", kBase + R"(,"entero":1.5)", "entero: Se esperaba un entero y llegó 1.5");
        fila("entero fuera de int", kBase + R"(,"entero":2147483648)", "entero: Entero fuera de rango: 2147483648");
        fila("importe no reconocido", kBase + R"(,"precio":"uno")", "precio: Importe no reconocido: uno");
        fila("fecha no reconocida", kBase + R"(,"fecha":"ayer")", "fecha: Fecha no reconocida: ayer");
        fila("opcional de otro tipo", kBase + R"(,"opcional":{"a":[1]})",
             "opcional: Se esperaba booleano y llegó objeto");
        fila("elemento malo", kBase + R"(,"lista":[{"nombre":"a"},{"nombre":2},{"nombre":null}])",
             "lista: nombre: Se esperaba texto y llegó número");
        fila("hoja sin nombre", kBase + R"(,"hoja":{})", "hoja: Falta el campo \"nombre\"");
        fila("no es objeto", kBase + R"(,"hoja":[{}])", "hoja: Se esperaba objeto y llegó lista");
        fila("clave con marca de orden", kBase + ",\"hoja\":{\"\xEF\xBB\xBFnombre\":2}",
             "hoja: nombre: Se esperaba texto y llegó número");
        // Two faults: the one whose key sorts first, as a QJsonObject meets it.
        fila("dos fallas", kBase + R"(,"texto":3,"entero":"x")", "entero: Se esperaba entero y llegó texto");
        fila("falla y ausente", R"("entero":"x","precio":"1.00","fecha":"2026-03-01T17:30:00Z","lista":[])",
             "entero: Se esperaba entero y llegó texto");
        // Of repeated keys the last one counts, whether it fails or not.
        fila("repetida, la última buena", kBase + R"(,"entero":"x","entero":2)", "");
        fila("repetida, la última mala", kBase + R"(,"entero":2,"entero":"x")", "entero: Se esperaba entero y llegó texto");
        fila("falla y luego no es JSON", kBase + R"(,"entero":"x","y":[1,})", "La respuesta no es JSON");
        fila("falla y luego basura", kBase + R"(,"entero":"x"} x)", "La respuesta no es JSON");
        fila("texto inválido tras una falla", kBase + ",\"entero\":\"x\",\"z\":\"\xC0\xAF\"", "La respuesta no es JSON");
        QTest::newRow("una lista") << QByteArray("[]") << "Se esperaba objeto y llegó lista";
        QTest::newRow("null") << QByteArray("null") << "Se esperaba objeto y llegó null";
        QTest::newRow("vacío") << QByteArray() << "La respuesta no es JSON";
    }
    void registroComoPorDocumento()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, esperado);
        const QString documento = porDocumento<Registro>(json);
        const QString bytes = porBytes<Registro>(json);
        QCOMPARE(bytes, documento);
        if (esperado.isEmpty())
            QVERIFY2(!bytes.startsWith(QStringLiteral("error: ")), qPrintable(bytes));
        else
            QCOMPARE(bytes, QStringLiteral("error: ") + esperado);
    }

    // A key that opens with a byte-order mark is the key without it, as Qt
    // reads it; Qt's own object then sorts it by its bytes (out of order, or
    // twice), while the reader keeps the last of the repeated keys.
    void claveConMarcaDeOrden()
    {
        QCOMPARE(codec::escribirValor(codec::decodificar<QJsonValue>("{\"\xEF\xBB\xBF" "a\":2,\"a\":1}")),
                 QByteArray(R"({"a":1})"));
        QCOMPARE(codec::escribirValor(codec::decodificar<QJsonValue>("{\"a\":1,\"\xEF\xBB\xBF" "a\":2}")),
                 QByteArray(R"({"a":2})"));
        QCOMPARE(codec::escribirValor(codec::decodificar<QJsonValue>("{\"zd\":1,\"\xEF\xBB\xBFyear\":2}")),
                 QByteArray(R"({"year":2,"zd":1})"));
    }

    // Texts of one reply share storage, yet every QString behaves as its own:
    // changing one (also the last one left of its block) touches no other,
    // and each ends in a null.
    void textosCompartidosSonIndependientes()
    {
        const QByteArray json = R"(["uno","dos","uno","tr\u00e9s","cuatro"])";
        QList<QString> textos = codec::decodificar<QList<QString>>(json);
        QCOMPARE(textos, (QList<QString>{"uno", "dos", "uno", "trés", "cuatro"}));
        for (const QString &t : textos)
            QCOMPARE(t.utf16()[t.size()], u'\0');
        textos[0].append(QStringLiteral("-cambiado"));
        textos[1].replace(0, 1, QStringLiteral("D"));
        QCOMPARE(textos, (QList<QString>{"uno-cambiado", "Dos", "uno", "trés", "cuatro"}));

        // A byte-order mark opening a text is dropped, as QString::fromUtf8 drops it.
        for (const QByteArray &texto : {QByteArray("\xEF\xBB\xBF al principio"), QByteArray("en \xEF\xBB\xBF medio")})
            QCOMPARE(codec::decodificar<QString>("\"" + texto + "\""), QString::fromUtf8(texto));

        QString sola = codec::decodificar<QList<QString>>(json).at(1);
        sola.append(QStringLiteral(" y más texto que el resto del bloque"));
        sola.prepend(QLatin1Char('<'));
        QCOMPARE(sola, QStringLiteral("<dos y más texto que el resto del bloque"));
        QCOMPARE(sola.utf16()[sola.size()], u'\0');
        sola.squeeze();
        sola.chop(3);
        QCOMPARE(sola, QStringLiteral("<dos y más texto que el resto del blo"));
    }

    // A list is allocated at its length, short or long, and a failing element
    // past the first ones fails it as through Qt's document.
    void listasALaMedida_data()
    {
        QTest::addColumn<int>("elementos");
        QTest::addColumn<int>("falla"); // index of the failing element, -1 for none
        for (int n : {1, 2, 31, 32, 33, 100, 1000})
            QTest::addRow("%d", n) << n << -1;
        QTest::newRow("falla entre los primeros") << 100 << 3;
        QTest::newRow("falla tras los primeros") << 100 << 40;
        QTest::newRow("falla la última") << 100 << 99;
    }
    void listasALaMedida()
    {
        QFETCH(int, elementos);
        QFETCH(int, falla);
        QByteArrayList hojas, textos;
        for (int i = 0; i < elementos; ++i) {
            hojas << (i == falla ? QByteArray("{\"nombre\":[1,{\"a\":\"]\"}]}") : "{\"nombre\":\"h" + QByteArray::number(i) + "\"}");
            textos << "\"t\\\"" + QByteArray::number(i) + "\"";
        }
        const QByteArray json = "[" + hojas.join(", ") + "]";
        QCOMPARE(porBytes<QList<Hoja>>(json), porDocumento<QList<Hoja>>(json));
        if (falla < 0) {
            const QList<Hoja> lista = codec::decodificar<QList<Hoja>>(json);
            QCOMPARE(lista.size(), elementos);
            QCOMPARE(lista.capacity(), lista.size());
            QCOMPARE(lista.last().nombre, QStringLiteral("h%1").arg(elementos - 1));
            const QList<QString> texto = codec::decodificar<QList<QString>>("[" + textos.join(',') + "]");
            QCOMPARE(texto.size(), elementos);
            QCOMPARE(texto.capacity(), texto.size());
            QCOMPARE(texto.last(), QStringLiteral("t\"%1").arg(elementos - 1));
        }
    }

    // With a limit, the marked members keep the start of their texts: at most
    // that many UTF-16 units, never half a surrogate pair, and a text whose
    // bytes exceed the limit but whose characters fit stays whole. The
    // identifier and the nested record's text stay whole; without a limit
    // every text is whole.
    void unTopeCortaLosTextosMarcados_data()
    {
        QTest::addColumn<QByteArray>("texto"); // JSON, with its quotes
        QTest::addColumn<int>("tope");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ASCII") << QByteArray(R"("abcdefgh")") << 4 << QStringLiteral("abcd");
        QTest::newRow("ASCII justo") << QByteArray(R"("abcdefgh")") << 8 << QStringLiteral("abcdefgh");
        QTest::newRow("ASCII corto") << QByteArray(R"("abc")") << 8 << QStringLiteral("abc");
        QTest::newRow("dos bytes") << QByteArray("\"\xC3\xB1" "and\xC3\xBA y m\xC3\xA1s\"") << 5
                                   << QStringLiteral("\u00F1and\u00FA");
        QTest::newRow("tres bytes que caben") << QByteArray("\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\"") << 4
                                              << QStringLiteral("\u65E5\u672C\u8A9E");
        QTest::newRow("par sin partir") << QByteArray("\"a\xF0\x9F\x98\x80" "b\"") << 2 << QStringLiteral("a");
        QTest::newRow("par entero") << QByteArray("\"a\xF0\x9F\x98\x80" "b\"") << 3
                                    << QStringLiteral("a\U0001F600");
        QTest::newRow("par que cabe") << QByteArray("\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\"") << 4
                                      << QStringLiteral("\U0001F600\U0001F600");
        QTest::newRow("par escapado sin partir") << QByteArray(R"("a\ud83d\ude00b")") << 2 << QStringLiteral("a");
        QTest::newRow("par escapado entero") << QByteArray(R"("a\ud83d\ude00b")") << 3
                                             << QStringLiteral("a\U0001F600");
        QTest::newRow("escapes") << QByteArray(R"("\n\u00e9\\xyz")") << 3 << QStringLiteral("\n\u00E9\\");
        QTest::newRow("escape tras el tope") << QByteArray(R"("abcd\n")") << 4 << QStringLiteral("abcd");
        QTest::newRow("marca de orden") << QByteArray("\"\xEF\xBB\xBF" "abc\"") << 2 << QStringLiteral("ab");
        QTest::newRow("marca de orden con escapes") << QByteArray("\"\xEF\xBB\xBF\\tabc\"") << 2
                                                    << QStringLiteral("\uFEFF\t");
        QTest::newRow("vacío") << QByteArray(R"("")") << 1 << QString();
        const QByteArray largo = QByteArray("Velocara").repeated(100 * 1024 / 8);
        QTest::newRow("100 KB") << "\"" + largo + "\"" << 600 << QString::fromLatin1(largo.first(600));
    }
    void unTopeCortaLosTextosMarcados()
    {
        QFETCH(QByteArray, texto);
        QFETCH(int, tope);
        QFETCH(QString, esperado);
        const QByteArray json = R"({"id":)" + texto + R"(,"texto":)" + texto + R"(,"opcional":)" + texto
            + R"(,"lineas":[)" + texto + R"(,"b"],"hoja":{"nombre":)" + texto + "}}";
        const QString entero = codec::leerDocumento("[" + texto + "]").toArray().at(0).toString();

        const Nota nota = codec::decodificar<Nota>(json, tope);
        QCOMPARE(nota.texto, esperado);
        QCOMPARE(nota.opcional, std::optional(esperado));
        QCOMPARE(nota.lineas, (QList<QString>{esperado, QStringLiteral("b")}));
        QCOMPARE(nota.id, entero);
        QCOMPARE(nota.hoja->nombre, entero);

        const Nota sinTope = codec::decodificar<Nota>(json);
        QCOMPARE(sinTope.texto, entero);
        QCOMPARE(sinTope.opcional, std::optional(entero));
        QCOMPARE(sinTope.lineas, (QList<QString>{entero, QStringLiteral("b")}));
        QCOMPARE(porBytes<Nota>(json), porDocumento<Nota>(json));
    }

    // A limit changes no verdict: bytes that are not JSON past the cut, and a
    // marked member of the wrong type or missing, fail as without it.
    void unTopeNoCambiaLoQueSeRechaza_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("UTF-8 roto tras el tope") << QByteArray("{\"id\":\"i\",\"texto\":\"abcdef\xFF\",\"lineas\":[]}");
        QTest::newRow("sustituto en UTF-8")
            << QByteArray("{\"id\":\"i\",\"texto\":\"abcdef\xED\xA0\x80\",\"lineas\":[]}");
        QTest::newRow("escape roto tras el tope") << QByteArray(R"({"id":"i","texto":"abcdef\u12G4","lineas":[]})");
        QTest::newRow("texto sin cerrar") << QByteArray("{\"id\":\"i\",\"texto\":\"abcdef");
        QTest::newRow("basura al final") << QByteArray(R"({"id":"i","texto":"abcdef","lineas":[]}x)");
        QTest::newRow("número") << QByteArray(R"({"id":"i","texto":5,"lineas":[]})");
        QTest::newRow("nulo") << QByteArray(R"({"id":"i","texto":null,"lineas":[]})");
        QTest::newRow("falta") << QByteArray(R"({"id":"i","lineas":[]})");
        QTest::newRow("línea no texto") << QByteArray(R"({"id":"i","texto":"abcdef","lineas":["abcdef",1]})");
    }
    void unTopeNoCambiaLoQueSeRechaza()
    {
        QFETCH(QByteArray, json);
        const QString sinTope = porBytes<Nota>(json);
        QVERIFY2(sinTope.startsWith(QStringLiteral("error: ")), qPrintable(sinTope));
        QCOMPARE(conTope<Nota>(json, 2), sinTope);
    }

    // Lists, optionals and maps at the top of a reply.
    void contenedoresComoPorDocumento_data()
    {
        QTest::addColumn<QByteArray>("json");
        for (const char *c : {"[]", "[{\"nombre\":\"a\"}]", "[{\"nombre\":\"a\"},5]", "[null]", "{}", "null", "5",
                              "{\"a\":\"x\",\"b\":\"y\",\"a\":\"z\"}", "{\"b\":1,\"a\":2}", "[{\"nombre\":1},{}]"})
            QTest::newRow(c) << QByteArray(c);
    }
    void contenedoresComoPorDocumento()
    {
        QFETCH(QByteArray, json);
        QCOMPARE(porBytes<QList<Hoja>>(json), porDocumento<QList<Hoja>>(json));
        QCOMPARE(porBytes<QList<std::optional<Hoja>>>(json), porDocumento<QList<std::optional<Hoja>>>(json));
        QCOMPARE(porBytes<std::optional<QList<int>>>(json), porDocumento<std::optional<QList<int>>>(json));
        using Mapa = QMap<QString, QString>;
        QCOMPARE(porBytes<Mapa>(json), porDocumento<Mapa>(json));
    }
};

VELOCARA_PRUEBA_SIN_GUI(TestLectorJson)

} // namespace tst_lectorjson

#include "tst_lectorjson.moc"
