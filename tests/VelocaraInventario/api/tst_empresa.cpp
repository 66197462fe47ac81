/*
 * Checks how a company's brand and photo guide are fetched and decoded. The tests that use the
 * repository first prepare a BancoDePruebas, by scripting a reply or clearing the profile, then
 * build EmpresaRepositoryImpl over its client, await the task and look at the value or the
 * APIError that comes back. The others hand JSON straight to codec::decodificar, which isolates
 * the decoding rules from the request. The test class has no fields and each test builds what it
 * needs, so nothing carries over from one to the next.
 */
#include "ApoyoPruebas.h"
#include "ComprobacionesApi.h"
#include "EmpresaRepository.h"

#include <QGuiApplication>

namespace tst_empresa {

namespace {

// The smallest brand that must decode: the three required keys and no optional one. Its colour has
// no leading "#", unlike the one in the fixture, so both spellings are covered.
const QByteArray kMarcaMinima = R"({"id":"emp-2","nombre":"Agencia Dos","colorMarca":"1A2B3C"})";

// The array order and the "orden" values agree here (1, then 2), so the test can address the shots
// by index.
const QByteArray kGuia = R"({"tomas": [
  {"id": "frente34", "tipo": "exterior", "etiqueta": "Frente 3/4", "indicacion": "Párate en la esquina delantera izquierda", "orden": 1},
  {"id": "tablero", "tipo": "interior", "etiqueta": "Tablero", "indicacion": "Desde el asiento trasero, al centro", "orden": 2}
]})";
} // namespace

class TestEmpresa : public QObject
{
    Q_OBJECT
private slots:
    void leeLaMarcaDeLaEmpresa()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/empresa/marca"), RespuestaPrueba::json(fixture(QStringLiteral("marca_empresa.json"))));
        EmpresaRepositoryImpl repo(banco.cliente.get());

        const EmpresaMarca m = esperar(repo.obtenerMarcaEmpresa());
        QCOMPARE(m.id, QStringLiteral("emp-17"));
        QCOMPARE(m.nombre, QStringLiteral("Autos Selectos del Norte"));
        QCOMPARE(m.logoUrl, std::optional<QString>(QStringLiteral("https://cdn.velocara.mx/emp-17/logo.png")));
        QCOMPARE(m.elementoUrl, std::optional<QString>(QStringLiteral("https://cdn.velocara.mx/emp-17/franja.png")));
        QCOMPARE(m.colorMarca, QStringLiteral("#0B5FA5"));
        QCOMPARE(m.lemaFicha, std::optional<QString>(QStringLiteral("Seminuevos con garantía")));
        QCOMPARE(m.estiloFicha, std::optional<QString>(QStringLiteral("KEO")));
        QCOMPARE(m.engancheAnios, std::optional<int>(5));
        QCOMPARE(m.enganchePctNuevo, std::optional<int>(20));
        QCOMPARE(m.enganchePctUsado, std::optional<int>(35));
        // The fixture carries an explicit false, and it must arrive as a filled optional holding
        // false. An empty optional, which means the key was absent or null, would not compare
        // equal.
        QCOMPARE(m.mostrarEnganche, std::optional<bool>(false));
        QCOMPARE(m.fondos, std::optional(FondosConfig{true, false}));

        // Exactly one request: fetching the brand must not trigger a second call or a retry.
        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/empresa/marca"));
        QCOMPARE(p.query, QString());
        QCOMPARE(p.cuerpo, QByteArray());
        verificarClaves(p, true);
    }

    void marcaConLoMinimo_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::newRow("solo id, nombre y color") << kMarcaMinima;
        // The calls nest from the inside out, each taking the JSON the previous one returned:
        // "fondos" first, then "logoUrl", then "mostrarEnganche". An explicit null must end up the
        // same as a missing key.
        QTest::newRow("opcionales en null")
            << cambios_json::con(cambios_json::con(cambios_json::con(kMarcaMinima, "fondos", "null"), "logoUrl", "null"), "mostrarEnganche",
                          "null");
    }
    void marcaConLoMinimo()
    {
        QFETCH(QByteArray, respuesta);
        const auto m = codec::decodificar<EmpresaMarca>(respuesta);
        // The colour is kept exactly as received; decoding neither adds the "#" nor rejects its
        // absence.
        QCOMPARE(m.colorMarca, QStringLiteral("1A2B3C"));
        QVERIFY(!m.logoUrl && !m.elementoUrl && !m.lemaFicha && !m.estiloFicha);
        QVERIFY(!m.engancheAnios && !m.enganchePctNuevo && !m.enganchePctUsado && !m.mostrarEnganche);
        QVERIFY(!m.fondos);
    }

    void rechazaUnaMarcaMalFormada_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        // Starting from the complete fixture means each row has a single defect, so a rejection
        // can only come from the key that row changes. Passing nullptr drops the key, while a text
        // such as "null" or "0" is placed as a raw JSON value.
        const QByteArray c = fixture(QStringLiteral("marca_empresa.json"));
        QTest::newRow("sin id") << cambios_json::con(c, "id", nullptr);
        QTest::newRow("sin nombre") << cambios_json::con(c, "nombre", nullptr);
        QTest::newRow("sin color") << cambios_json::con(c, "colorMarca", nullptr);
        // "fondos" is optional as a whole, but once it is present both of its flags are required.
        QTest::newRow("fondos solo con activo") << cambios_json::con(c, "fondos", R"({"activo":true})");
        // The slash in the path reaches a key inside a nested object, and the escaped quotes turn
        // the flag into a JSON string.
        QTest::newRow("fondos con bandera en texto") << cambios_json::con(c, "fondos/automatico", "\"false\"");
        QTest::newRow("años de enganche en texto") << cambios_json::con(c, "engancheAnios", "\"5\"");
        // A fractional percentage is an error; it must not be cut to 35 or rounded to 36.
        QTest::newRow("porcentaje con fracción") << cambios_json::con(c, "enganchePctUsado", "35.5");
        QTest::newRow("mostrar enganche como número") << cambios_json::con(c, "mostrarEnganche", "0");
        QTest::newRow("logo como objeto") << cambios_json::con(c, "logoUrl", R"({"url":"x"})");
    }
    void rechazaUnaMarcaMalFormada()
    {
        QFETCH(QByteArray, respuesta);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/empresa/marca"), RespuestaPrueba::json(respuesta));
        EmpresaRepositoryImpl repo(banco.cliente.get());
        // The scripted server does answer, so the failure has to be reported as a decoding error
        // and not as one of transport or status.
        QCOMPARE(esperarAPIError(repo.obtenerMarcaEmpresa()).tipo(), APIError::Tipo::DecodingError);
    }

    void leeLaGuiaDeFotos()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/empresa/guia-fotos"), RespuestaPrueba::json(kGuia));
        EmpresaRepositoryImpl repo(banco.cliente.get());

        const GuiaFotos g = esperar(repo.obtenerGuiaFotos());
        QCOMPARE(g.tomas.size(), 2);
        // The extra parentheses around the expected shot are required: the preprocessor does not
        // treat braces as grouping, so the commas inside them would split the QCOMPARE arguments.
        QCOMPARE(g.tomas[0],
                 (GuiaFotos::Toma{"frente34", "exterior", "Frente 3/4", "Párate en la esquina delantera izquierda", 1}));
        QCOMPARE(g.tomas[1].id, QStringLiteral("tablero"));
        QCOMPARE(g.tomas[1].orden, 2);

        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/empresa/guia-fotos"));
        QCOMPARE(p.query, QString());
        verificarClaves(p, true);
    }

    void unaGuiaVaciaNoTieneTomas()
    {
        // An empty list is a valid guide, whereas a missing or null "tomas" is rejected by the
        // rows below.
        QVERIFY(codec::decodificar<GuiaFotos>(R"({"tomas":[]})").tomas.isEmpty());
    }

    void rechazaUnaGuiaMalFormada_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::newRow("sin tomas") << QByteArray("{}");
        QTest::newRow("tomas null") << QByteArray(R"({"tomas":null})");
        QTest::newRow("orden como texto")
            << QByteArray(R"({"tomas":[{"id":"a","tipo":"t","etiqueta":"e","indicacion":"i","orden":"1"}]})");
        // The first shot is valid and the second lacks "indicacion": one bad shot must fail the
        // whole guide instead of being skipped.
        QTest::newRow("una toma sin indicación")
            << QByteArray(R"({"tomas":[{"id":"a","tipo":"t","etiqueta":"e","indicacion":"i","orden":1},
                                       {"id":"b","tipo":"t","etiqueta":"e","orden":2}]})");
        QTest::newRow("una toma sin id")
            << QByteArray(R"({"tomas":[{"tipo":"t","etiqueta":"e","indicacion":"i","orden":1}]})");
    }
    void rechazaUnaGuiaMalFormada()
    {
        QFETCH(QByteArray, respuesta);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/empresa/guia-fotos"), RespuestaPrueba::json(respuesta));
        EmpresaRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperarAPIError(repo.obtenerGuiaFotos()).tipo(), APIError::Tipo::DecodingError);
    }

    void sinPerfilNoSeEnviaNada()
    {
        BancoDePruebas banco;
        // The profile is cleared before the call, and no route is scripted because no request
        // should get as far as the server.
        banco.perfil.reset();
        EmpresaRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperarAPIError(repo.obtenerMarcaEmpresa()).tipo(), APIError::Tipo::SinPerfilActivo);
        // The error type alone would not show when the refusal happened; the zero count proves
        // that it comes before anything is sent.
        QCOMPARE(banco.servidor.peticiones().size(), 0);
    }
};

VELOCARA_TEST_MAIN(TestEmpresa)

} // namespace tst_empresa

#include "tst_empresa.moc"
