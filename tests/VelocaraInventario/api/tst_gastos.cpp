/*
 * Covers the expenses of a vehicle from end to end: listing, creating and deleting them through
 * GastosRepositoryImpl against a scripted server, plus the rules for amounts, categories and dates
 * that those calls rest on. The network tests script a route, await the repository's task and then
 * compare both the result and the recorded request. The remaining tests call the codec, Gasto or
 * the free functions directly. The shared JSON is constant and variants of it are made as copies,
 * so tests do not affect each other.
 */
#include "ApoyoPruebas.h"
#include "ComprobacionesApi.h"
#include "GastosRepository.h"

#include <QGuiApplication>

namespace tst_gastos {

namespace {
// A valid expense without "notas" or "registradoPor". Note that "monto" is text here, while the
// total of a list and the amount in a create request are JSON numbers.
const QByteArray kGasto = R"({"id":"gas-1","vehiculoId":"veh-001","concepto":"Lavado","categoria":"DETALLADO",
    "monto":"350.00","fecha":"2026-03-01T18:00:00Z","createdAt":"2026-03-01T18:05:00Z"})";

// Places the given expense second, after a valid one, so a rejection shows that a single bad item
// spoils the list. The total stays at 700 (350 + 350) whatever is passed in; it is not recomputed.
QByteArray listaCon(const QByteArray &gasto)
{
    return R"({"total":700,"items":[)" + kGasto + "," + gasto + "]}";
}

// Shorthand for expected amounts. The parse result is dereferenced without a check, so the text
// must be a valid number.
Decimal dec(const char *texto)
{
    return *Decimal::desdeTexto(QString::fromLatin1(texto));
}
} // namespace

class TestGastos : public QObject
{
    Q_OBJECT
private slots:
    void listaLosGastosDeUnVehiculo()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-007/gastos"),
                              RespuestaPrueba::json(fixture(QStringLiteral("gastos_vehiculo.json"))));
        GastosRepositoryImpl repo(banco.cliente.get());

        const GastosDeVehiculo g = esperar(repo.obtenerGastos(QStringLiteral("veh-007")));
        QCOMPARE(g.total.valor, dec("12850.50"));
        QCOMPARE(g.items.size(), 3);

        const Gasto &afinacion = g.items[0];
        QCOMPARE(afinacion.id, QStringLiteral("gas-101"));
        QCOMPARE(afinacion.vehiculoId, QStringLiteral("veh-007"));
        QCOMPARE(afinacion.concepto, QStringLiteral("Afinación mayor"));
        // tipo() derives the enum from the category text and returns an optional, since that text
        // may match no known type.
        QCOMPARE(afinacion.tipo(), std::optional(TipoGasto::taller));
        QCOMPARE(afinacion.importe(), dec("8500"));
        QCOMPARE(afinacion.fecha, QDateTime(QDate(2026, 2, 20), QTime(18, 0), Qt::UTC));
        QCOMPARE(afinacion.notas, std::optional<QString>(QStringLiteral("Bujías, filtros y aceite sintético")));
        QCOMPARE(afinacion.registradoPor, std::optional<QString>(QStringLiteral("Ana Torres")));
        // The 120 milliseconds must survive decoding; a parser that stops at whole seconds would
        // fail here.
        QCOMPARE(afinacion.createdAt, QDateTime(QDate(2026, 2, 20), QTime(19, 12, 45, 120), Qt::UTC));

        QCOMPARE(g.items[1].importe(), dec("2350.50"));
        // The second expense has neither notes nor author, and both must come out as empty
        // optionals instead of empty strings.
        QVERIFY(!g.items[1].notas && !g.items[1].registradoPor);
        QCOMPARE(g.items[1].tituloCategoria(), QStringLiteral("Detallado"));
        QCOMPARE(g.items[2].fecha, QDateTime(QDate(2026, 2, 25), QTime(18, 0), Qt::UTC));
        QCOMPARE(g.items[2].iconoCategoria(), QStringLiteral("fuelpump.fill"));

        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/inventory/veh-007/gastos"));
        QCOMPARE(p.query, QString());
        QCOMPARE(p.cuerpo, QByteArray());
        verificarClaves(p, true);
    }

    void sinGastosEsUnaListaVacia()
    {
        const auto g = codec::decodificar<GastosDeVehiculo>(R"({"total":0,"items":[]})");
        QVERIFY(g.items.isEmpty());
        // A total of 0 is a legitimate value for a vehicle without expenses, unlike a missing
        // total, which is rejected further down.
        QVERIFY(g.total.valor.esCero());
    }

    void categoriaDeUnGasto_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("icono");
        QTest::newRow("taller") << "TALLER" << "Taller" << "wrench.and.screwdriver.fill";
        QTest::newRow("pintura") << "PINTURA" << "Pintura" << "paintbrush.fill";
        QTest::newRow("detallado") << "DETALLADO" << "Detallado" << "sparkles";
        QTest::newRow("gasolina") << "GASOLINA" << "Gasolina" << "fuelpump.fill";
        QTest::newRow("otro") << "OTRO" << "Otro" << "ellipsis.circle.fill";
        // Matching is case sensitive: "taller" is not "TALLER", so it gets the fallback title and
        // icon.
        QTest::newRow("minúsculas es otro") << "taller" << "Otro" << "ellipsis.circle.fill";
        QTest::newRow("fuera de las cinco") << "TRAMITES" << "Otro" << "ellipsis.circle.fill";
        QTest::newRow("vacía") << "" << "Otro" << "ellipsis.circle.fill";
    }
    void categoriaDeUnGasto()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, titulo);
        QFETCH(QString, icono);
        // Any text decodes; the screens show the five titles or "Otro".
        const Gasto g = codec::decodificar<Gasto>(cambios_json::con(kGasto, "categoria", qPrintable(
                                                                       QStringLiteral("\"%1\"").arg(categoria))));
        // The raw text is kept even when the title falls back: "TRAMITES" stays in categoria while
        // the screen title is "Otro".
        QCOMPARE(g.categoria, categoria);
        QCOMPARE(g.tituloCategoria(), titulo);
        QCOMPARE(g.iconoCategoria(), icono);
    }

    void importeDeUnGasto_data()
    {
        QTest::addColumn<QString>("monto");
        QTest::addColumn<QString>("importe");
        QTest::newRow("con centavos") << "1250.50" << "1250.50";
        // The text form has at least two decimals, so 2000 becomes "2000.00".
        QTest::newRow("entero") << "2000" << "2000.00";
        QTest::newRow("negativo") << "-150.25" << "-150.25";
        QTest::newRow("exponente") << "1e3" << "1000.00";
        // Amounts are rounded to four decimals, not cut: the digits after 10.1234 are 56, so the
        // last one goes up and gives 10.1235.
        QTest::newRow("más de cuatro decimales") << "10.123456" << "10.1235";
        // Text that is not a number yields zero instead of an error, so an odd amount does not
        // stop the expense from being shown.
        QTest::newRow("no es número") << "mil pesos" << "0.00";
        QTest::newRow("vacío") << "" << "0.00";
        // No trimming or thousands separators: a leading space or a comma makes the whole text
        // invalid, and the result is zero, not 100 or 1250.
        QTest::newRow("con espacio") << " 100" << "0.00";
        QTest::newRow("con comas") << "1,250.00" << "0.00";
        // Common floating-point parsers accept "inf" and "nan", so these two rows make sure that
        // neither leaks through as an amount.
        QTest::newRow("infinito") << "inf" << "0.00";
        QTest::newRow("nan") << "nan" << "0.00";
    }
    void importeDeUnGasto()
    {
        QFETCH(QString, monto);
        QFETCH(QString, importe);
        Gasto g;
        // Only monto is set because importe() converts that text on demand. Decoding therefore
        // accepts any string as an amount, and the conversion rules apply afterwards.
        g.monto = monto;
        QCOMPARE(g.importe().aTexto(), importe);
    }

    void notasYRegistroSonOpcionales_data()
    {
        QTest::addColumn<QByteArray>("gasto");
        QTest::newRow("ausentes") << kGasto;
        QTest::newRow("null") << cambios_json::con(cambios_json::con(kGasto, "notas", "null"), "registradoPor", "null");
    }
    void notasYRegistroSonOpcionales()
    {
        QFETCH(QByteArray, gasto);
        const Gasto g = codec::decodificar<Gasto>(gasto);
        QVERIFY(!g.notas);
        QVERIFY(!g.registradoPor);
    }

    void unGastoMaloTumbaLaLista_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        const QByteArray &g = kGasto;
        // The amount of an expense must be text. A JSON number is refused even though 350 would be
        // a perfectly good value.
        QTest::newRow("monto como número") << listaCon(cambios_json::con(g, "monto", "350"));
        // A date alone is not enough when reading; the field needs a full timestamp. The create
        // request does the opposite and sends only the day.
        QTest::newRow("fecha sin hora") << listaCon(cambios_json::con(g, "fecha", "\"2026-03-01\""));
        QTest::newRow("creado sin fecha") << listaCon(cambios_json::con(g, "createdAt", nullptr));
        QTest::newRow("sin concepto") << listaCon(cambios_json::con(g, "concepto", nullptr));
        // Any category text decodes, but null is not text and the field is not optional.
        QTest::newRow("categoría null") << listaCon(cambios_json::con(g, "categoria", "null"));
        // Being optional allows "notas" to be missing or null, not to have another type.
        QTest::newRow("notas numéricas") << listaCon(cambios_json::con(g, "notas", "5"));
        // The mirror image of the amount rule: the total has to be a JSON number, so "700.00" in
        // quotes fails.
        QTest::newRow("total como texto") << cambios_json::con(listaCon(g), "total", "\"700.00\"");
        QTest::newRow("sin items") << QByteArray(R"({"total":0})");
        QTest::newRow("sin total") << QByteArray(R"({"items":[]})");
    }
    void unGastoMaloTumbaLaLista()
    {
        QFETCH(QByteArray, respuesta);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-001/gastos"), RespuestaPrueba::json(respuesta));
        GastosRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperarAPIError(repo.obtenerGastos(QStringLiteral("veh-001"))).tipo(), APIError::Tipo::DecodingError);
    }

    void registraUnGasto_data()
    {
        // An invalid QVariant stands for "no notes", which keeps that case distinct from an empty
        // string.
        QTest::addColumn<QVariant>("notas");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("con notas")
            << QVariant(QStringLiteral("Factura 4471"))
            << QByteArray(R"({"concepto":"Hojalatería puerta trasera","categoria":"PINTURA","monto":1250.5,
                              "fecha":"2026-03-01","notas":"Factura 4471"})");
        QTest::newRow("sin notas")
            << QVariant() << QByteArray(R"({"concepto":"Hojalatería puerta trasera","categoria":"PINTURA","monto":1250.5,
                                           "fecha":"2026-03-01"})");
    }
    void registraUnGasto()
    {
        QFETCH(QVariant, notas);
        QFETCH(QByteArray, cuerpo);

        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh-007/gastos"),
                              RespuestaPrueba::json(cambios_json::con(kGasto, "id", "\"gas-200\""), 201));
        GastosRepositoryImpl repo(banco.cliente.get());

        CrearGastoRequest nuevo;
        nuevo.concepto = QStringLiteral("Hojalatería puerta trasera");
        nuevo.categoria = TipoGasto::pintura;
        nuevo.monto = dec("1250.50");
        // 03:00 UTC on 2 March is 21:00 on 1 March in Chihuahua, so the request must carry
        // "2026-03-01". Formatting the UTC day would send the 2nd.
        nuevo.fecha = formatoFechaGasto(QDateTime(QDate(2026, 3, 2), QTime(3, 0), Qt::UTC));
        // Without notes the optional stays unset, which is what makes the key disappear from the
        // body.
        if (!notas.isNull())
            nuevo.notas = notas.toString();

        const Gasto creado = esperar(repo.crearGasto(QStringLiteral("veh-007"), nuevo));
        // The reply has the id "gas-200" instead of the constant's "gas-1", which shows that the
        // returned expense is the one decoded from the server's answer.
        QCOMPARE(creado.id, QStringLiteral("gas-200"));

        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/inventory/veh-007/gastos"));
        QCOMPARE(p.query, QString());
        verificarClaves(p, true);
        // The expected text contains line breaks and indentation, so both bodies are put into
        // canonical form before they are compared.
        QCOMPARE(jsonCanonico(p.cuerpo), jsonCanonico(cuerpo));
        // The amount goes out as a JSON number, never as text.
        QVERIFY(p.json().toObject().value(QLatin1String("monto")).isDouble());
        // Missing notes must be left out of the body entirely, not sent as null.
        QVERIFY(!p.cuerpo.contains("null"));
    }

    void eliminaUnGasto()
    {
        BancoDePruebas banco;
        // A 204 reply has no body, so the task has to finish without trying to decode one.
        banco.servidor.cuando("DELETE", QStringLiteral("/v1/gastos/gas-101"), RespuestaPrueba::json({}, 204));
        GastosRepositoryImpl repo(banco.cliente.get());

        esperar(repo.eliminarGasto(QStringLiteral("gas-101")));

        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("DELETE"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/gastos/gas-101"));
        QCOMPARE(p.query, QString());
        QCOMPARE(p.cuerpo, QByteArray());
        verificarClaves(p, false);
    }

    void eliminarUnGastoQueYaNoExisteFalla()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("DELETE", QStringLiteral("/v1/gastos/gas-404"),
                              RespuestaPrueba::json(R"({"message":"Gasto no encontrado."})", 404));
        GastosRepositoryImpl repo(banco.cliente.get());

        const APIError e = esperarAPIError(repo.eliminarGasto(QStringLiteral("gas-404")));
        // Deleting an expense that is already gone is reported as an error, not treated as done:
        // the 404 surfaces as BadRequest, and the description is the server's own "message" text.
        QCOMPARE(e.tipo(), APIError::Tipo::BadRequest);
        QCOMPARE(e.descripcion(), QStringLiteral("Gasto no encontrado."));
    }

    void fechaDelGastoEsElDiaEnChihuahua_data()
    {
        QTest::addColumn<QDateTime>("instante");
        QTest::addColumn<QString>("dia");
        const auto utc = [](int a, int m, int d, int h, int min) { return QDateTime(QDate(a, m, d), QTime(h, min), Qt::UTC); };
        // Six hours behind UTC, 03:00 on the 2nd is 21:00 on the 1st.
        QTest::newRow("ya es mañana en UTC") << utc(2026, 3, 2, 3, 0) << "2026-03-01";
        QTest::newRow("mediodía") << utc(2026, 3, 1, 18, 0) << "2026-03-01";
        // 05:30 UTC is still 23:30 on 31 December, so the year changes along with the day.
        QTest::newRow("año nuevo en UTC") << utc(2026, 1, 1, 5, 30) << "2025-12-31";
        // 06:00 UTC in July is exactly local midnight, which already belongs to the 15th. An
        // offset of seven hours would give 23:00 on the 14th.
        QTest::newRow("verano, medianoche local") << utc(2026, 7, 15, 6, 0) << "2026-07-15";
        // The input need not be in UTC: 06:30 in Madrid is 05:30 UTC in winter, hence 23:30 on the
        // 1st in Chihuahua. What counts is the instant, not the date it shows in its own zone.
        QTest::newRow("otra zona de origen")
            << QDateTime(QDate(2026, 3, 2), QTime(6, 30), QTimeZone(QByteArrayLiteral("Europe/Madrid")))
            << "2026-03-01";
    }
    void fechaDelGastoEsElDiaEnChihuahua()
    {
        QFETCH(QDateTime, instante);
        QFETCH(QString, dia);
        // The zone is fixed by name, so the result does not depend on the time zone of the
        // machine.
        QCOMPARE(zonaFechaGasto().id(), QByteArray("America/Chihuahua"));
        QCOMPARE(formatoFechaGasto(instante), dia);
    }

    void categoriasEnSuOrden()
    {
        const QList<TipoGasto> todos = todosLosTiposGasto();
        QStringList crudos, titulos;
        for (TipoGasto t : todos) {
            crudos << valorCrudo(t);
            titulos << titulo(t);
        }
        // Both lists are built in one pass over the same sequence, so each raw value lines up with
        // its title, and any reordering of the types shows up here.
        QCOMPARE(crudos, (QStringList{"TALLER", "PINTURA", "DETALLADO", "GASOLINA", "OTRO"}));
        QCOMPARE(titulos, (QStringList{"Taller", "Pintura", "Detallado", "Gasolina", "Otro"}));
        QCOMPARE(tipoGastoDesdeTexto(u"PINTURA"), std::optional(TipoGasto::pintura));
        QVERIFY(!tipoGastoDesdeTexto(u"pintura"));
        // As JSON the category is strict.
        QCOMPARE(codec::decodificar<TipoGasto>("\"OTRO\""), TipoGasto::otro);
        // Decoding a TipoGasto directly throws on unknown text, in contrast to the category of a
        // Gasto, which keeps whatever text it receives.
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<TipoGasto>("\"otro\""));
    }
};

VELOCARA_TEST_MAIN(TestGastos)

} // namespace tst_gastos

#include "tst_gastos.moc"
