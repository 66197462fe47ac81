/*
 * Exercises InventoryRepositoryImpl from both ends: what it sends over HTTP and what it makes of
 * the reply. A typical test builds its own BancoDePruebas, registers a canned answer for a method
 * and path, builds the repository on the bench's client, waits for the call, and then compares the
 * decoded value and the recorded request. The answer has to be registered before the call, because
 * the request is matched against it. Expected failures are awaited with esperarAPIError and judged
 * by the error type. Two tests need no bench: one calls the codec directly, the other checks only
 * filter and order values.
 */
#include "ApoyoPruebas.h"
#include "InventoryRepository.h"
#include "Muestras.h"

#include <QGuiApplication>

namespace tst_inventoryrepository {

namespace {
const QString kInventario = QStringLiteral("/v1/inventory");

// An absent value in a data table: a null QVariant.
std::optional<QString> opcional(const QVariant &v)
{
    // Only a null QVariant becomes absent. A non-null empty text stays a present, empty optional,
    // which the "asesor vacío" row relies on to get "asesor=" in the query.
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

// Cuts in place. A text already shorter than largo is left as it is, so a field can be passed
// without checking its length first.
void cortar(QString &texto, qsizetype largo)
{
    texto.truncate(largo);
}
// Same call for optional fields, so both loops of the limit test read alike. An absent text stays
// absent and does not turn into an empty one.
void cortar(std::optional<QString> &texto, qsizetype largo)
{
    if (texto)
        texto->truncate(largo);
}

// Shared by the tests that look at the request headers: the key pair and the JSON content type
// must be there, even on a GET without a body, and Authorization must not. A failed QCOMPARE here
// returns only from this helper; the calling test is marked as failed but goes on with its next
// line.
void verificarFirmada(const PeticionGrabada &p)
{
    QCOMPARE(p.header("X-API-Key"), QByteArray("clave-123"));
    QCOMPARE(p.header("X-Secret-Key"), QByteArray("secreto-456"));
    QCOMPARE(p.header("Content-Type"), QByteArray("application/json"));
    QVERIFY(!p.tieneHeader("Authorization"));
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with the same name plus _data fills its
// table of rows first. The class holds no fields, so tests and rows share nothing and can be added
// or moved freely. Being a Q_OBJECT class declared in a .cpp, it needs the .moc include at the end
// of the file.
class TestInventoryRepository : public QObject
{
    Q_OBJECT

private slots:
    void consultaDelListado_data()
    {
        // Texts that may be absent travel as QVariant, and optional flags and enums as int with -1
        // for absent. The test function turns both back into optionals.
        QTest::addColumn<QVariant>("busqueda");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("soloSinFotos"); // -1 absent, 0 false, 1 true
        QTest::addColumn<int>("orden");
        QTest::addColumn<int>("ubicacion"); // -1 absent
        QTest::addColumn<QVariant>("piso");
        QTest::addColumn<QVariant>("asesor");
        QTest::addColumn<QString>("query");

        const QVariant nada;
        const int inicio = int(OrdenInventario::masRecientes);
        // A search of spaces only is treated as no search, so the parameter is left out. Page 3
        // also shows that the page number is passed on.
        QTest::newRow("búsqueda en blanco") << QVariant(QStringLiteral("   ")) << 3 << -1 << inicio << -1 << nada << nada
                                            << "page=3&pageSize=25&sort=added_desc";
        QTest::newRow("sin búsqueda") << nada << 1 << -1 << inicio << -1 << nada << nada
                                      << "page=1&pageSize=25&sort=added_desc";
        // An empty search is left out of the query, unlike an empty asesor, which is sent as
        // "asesor=".
        QTest::newRow("búsqueda vacía") << QVariant(QString()) << 1 << -1 << inicio << -1 << nada << nada
                                        << "page=1&pageSize=25&sort=added_desc";
        // Tab and no-break space count as blank too, so this search is left out just like plain
        // spaces. The newline row below is the exception.
        QTest::newRow("tabulador y espacio duro") << QVariant(QStringLiteral("\t\u00A0 ")) << 1 << -1 << inicio << -1
                                                  << nada << nada << "page=1&pageSize=25&sort=added_desc";
        QTest::newRow("dos palabras") << QVariant(QStringLiteral("rojo claro")) << 1 << -1 << inicio << -1 << nada
                                      << nada << "page=1&pageSize=25&sort=added_desc&search=rojo%20claro";
        // The blank check only decides whether the search is sent. The text itself is not trimmed,
        // so the outer spaces arrive as %20.
        QTest::newRow("sin recortar") << QVariant(QStringLiteral(" rojo ")) << 1 << -1 << inicio << -1 << nada << nada
                                      << "page=1&pageSize=25&sort=added_desc&search=%20rojo%20";
        // A newline does not count as blank: a search holding nothing else is still sent, as %0A.
        QTest::newRow("salto de línea cuenta") << QVariant(QStringLiteral("\n")) << 1 << -1 << inicio << -1 << nada
                                               << nada << "page=1&pageSize=25&sort=added_desc&search=%0A";
        // Characters with a meaning of their own in a query must be escaped inside the value. Left
        // raw, "&" would end the parameter, "#" would start a fragment, and "+" is often read as a
        // space; here they become %26, %23 and %2B, and the percent sign itself becomes %25.
        QTest::newRow("separadores de la consulta")
            << QVariant(QStringLiteral("a&b=c+d?e/f#g%")) << 1 << -1 << inicio << -1 << nada << nada
            << "page=1&pageSize=25&sort=added_desc&search=a%26b%3Dc%2Bd%3Fe%2Ff%23g%25";
        // Text outside ASCII is escaped byte by byte from its UTF-8 form, so the single letter ó
        // gives the two bytes %C3%B3.
        QTest::newRow("asesor con acento") << nada << 1 << -1 << inicio << -1 << nada
                                           << QVariant(QStringLiteral("Dirección"))
                                           << "page=1&pageSize=25&sort=added_desc&asesor=Direcci%C3%B3n";
        QTest::newRow("asesor vacío") << nada << 1 << -1 << inicio << -1 << nada << QVariant(QString(""))
                                      << "page=1&pageSize=25&sort=added_desc&asesor=";
        QTest::newRow("piso") << nada << 1 << -1 << inicio << -1 << QVariant(QStringLiteral("CONSIGNA")) << nada
                              << "page=1&pageSize=25&sort=added_desc&piso=CONSIGNA";
        // The "&" and "=" inside the value are escaped, so the whole text stays the value of piso
        // and no separate hasPhotos parameter appears.
        QTest::newRow("piso que intenta agregar un parámetro")
            << nada << 1 << -1 << inicio << -1 << QVariant(QStringLiteral("PISO&hasPhotos=true")) << nada
            << "page=1&pageSize=25&sort=added_desc&piso=PISO%26hasPhotos%3Dtrue";
        QTest::newRow("ubicación") << nada << 1 << -1 << inicio << int(UbicacionTipo::taller) << nada << nada
                                   << "page=1&pageSize=25&sort=added_desc&ubicacion=TALLER";
        // The flag is inverted on its way out: "only without photos" (1) is sent as
        // hasPhotos=false, and 0 as hasPhotos=true. With -1 the parameter is missing and the
        // listing is not narrowed by photos.
        QTest::newRow("solo sin fotos") << nada << 1 << 1 << inicio << -1 << nada << nada
                                        << "page=1&pageSize=25&sort=added_desc&hasPhotos=false";
        QTest::newRow("solo con fotos") << nada << 1 << 0 << inicio << -1 << nada << nada
                                        << "page=1&pageSize=25&sort=added_desc&hasPhotos=true";
        // With every filter set, this row pins the order of the parameters: page, pageSize, sort,
        // ubicacion, piso, asesor, search, hasPhotos. The query is compared as one text, so moving
        // a parameter in the repository breaks this row even if the meaning stays the same.
        QTest::newRow("todo a la vez") << QVariant(QStringLiteral("versa")) << 2 << 1 << int(OrdenInventario::fueraPrimero)
                                       << int(UbicacionTipo::pruebaDeManejo) << QVariant(QStringLiteral("PISO"))
                                       << QVariant(QStringLiteral("Ana"))
                                       << "page=2&pageSize=25&sort=out_since&ubicacion=PRUEBA_DE_MANEJO&piso=PISO"
                                          "&asesor=Ana&search=versa&hasPhotos=false";
        // The repository does not correct the page number; zero goes out as it was given.
        QTest::newRow("página cero se envía") << nada << 0 << -1 << inicio << -1 << nada << nada
                                              << "page=0&pageSize=25&sort=added_desc";
        // The position in this array is the numeric value of the OrdenInventario it belongs to,
        // because the loop passes i and the test casts it back. Index 0 is masRecientes with
        // "added_desc". Reordering the enum, or adding a value in the middle, means changing this
        // list and the loop limit as well.
        const char *codigos[] = {"added_desc", "added_asc", "price_asc", "price_desc", "year_desc", "out_since"};
        for (int i = 0; i < 6; ++i)
            QTest::addRow("orden %s", codigos[i]) << nada << 1 << -1 << i << -1 << nada << nada
                                                  << QStringLiteral("page=1&pageSize=25&sort=") + QLatin1String(codigos[i]);
    }
    void consultaDelListado()
    {
        QFETCH(QVariant, busqueda);
        QFETCH(int, pagina);
        QFETCH(int, soloSinFotos);
        QFETCH(int, orden);
        QFETCH(int, ubicacion);
        QFETCH(QVariant, piso);
        QFETCH(QVariant, asesor);
        QFETCH(QString, query);

        BancoDePruebas banco;
        // Registered for the path alone, so rows with different queries get the same empty page.
        // The query is judged afterwards from the recorded request.
        banco.servidor.cuando("GET", kInventario, RespuestaPrueba::json(pagina_({})));
        InventoryRepositoryImpl repo(banco.cliente.get());
        FiltrosInventario filtros;
        filtros.orden = OrdenInventario(orden);
        if (ubicacion >= 0)
            filtros.ubicacion = UbicacionTipo(ubicacion);
        filtros.piso = opcional(piso);
        filtros.asesor = opcional(asesor);
        // Rebuilds the three states: -1 gives an absent flag, 0 gives false and 1 gives true.
        const std::optional<bool> fotos = soloSinFotos < 0 ? std::nullopt : std::optional<bool>(soloSinFotos == 1);

        const auto p = esperar(repo.listarInventario(opcional(busqueda), pagina, fotos, filtros));
        QVERIFY(p.data.isEmpty());
        // Exactly one request per call; a repeated or additional request would fail here.
        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada r = banco.servidor.ultima();
        QCOMPARE(r.metodo, QByteArray("GET"));
        QCOMPARE(r.ruta, kInventario);
        // Compares the query in its escaped form, so this one check covers which parameters are
        // sent, their order and their escaping.
        QCOMPARE(r.query, query);
        QVERIFY(r.cuerpo.isEmpty());
        verificarFirmada(r);
    }

    // With a limit, the texts a list row cuts come with at most that many
    // characters; the rest of the vehicle (identifiers, addresses, codes,
    // prices, dates) comes as without it.
    void conTopeSoloLlegaCortadoLoQueUnaFilaCorta()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", kInventario,
                              RespuestaPrueba::json(pagina({leerMuestra("vehiculo_completo.json")}, 1, 1)));
        InventoryRepositoryImpl repo(banco.cliente.get());
        // The same reply is read twice, first without a limit and then with a limit of 3. The
        // uncut vehicle is shortened by hand below and must then equal the one that the repository
        // cut.
        VehiculoListado esperado = esperar(repo.listarInventario(std::nullopt, 1, std::nullopt, {})).data.at(0);
        const auto p = esperar(repo.listarInventario(std::nullopt, 1, std::nullopt, {}, 3));
        QCOMPARE(p.data.size(), 1);
        // A fixed value next to the computed one: "VC-0014" cut to three characters is "VC-". It
        // proves that the limit was applied, without relying on the helper cortar.
        QCOMPARE(p.data.at(0).ref, QStringLiteral("VC-"));

        // Required texts here, optional ones in the next loop, as their pointer types differ. Both
        // lists hold pointers into esperado, so the cuts change it in place. The sections are
        // dereferenced without a check, which requires the sample to carry each of them. When the
        // repository starts or stops cutting a field, these lists must follow, or the final
        // comparison fails.
        for (QString *t : {&esperado.ref, &esperado.brand.nombre, &esperado.model.nombre, &esperado.taller->queSeHace})
            cortar(*t, 3);
        for (std::optional<QString> *t :
             {&esperado.vin, &esperado.trim->nombre, &esperado.trim->motorSugerido, &esperado.technical->motor,
              &esperado.technical->colorExterior, &esperado.technical->colorInterior,
              &esperado.technical->rendimientoCombustible, &esperado.classification->descripcion,
              &esperado.classification->segmento, &esperado.classification->tipoFactura,
              &esperado.classification->asesorConsigna, &esperado.ubicacion->detalle,
              &esperado.ubicacion->llavesTomadasPor, &esperado.sales->vendidoPor,
              &esperado.equipment->birloSeguridadUbicacion, &esperado.equipment->notas, &esperado.taller->nombre,
              &esperado.taller->diagnostico})
            cortar(*t, 3);
        // Each entry is cut on its own and the number of entries stays the same: "Afinación mayor"
        // becomes "Afi" and "Pulido" becomes "Pul". The loop needs the reference, since a copy
        // would leave esperado uncut.
        for (QString &trabajo : esperado.taller->trabajos)
            cortar(trabajo, 3);
        QVERIFY(p.data.at(0) == esperado);
    }

    // Decodes a vehicle with its optional sections filled in and one with almost nothing, in the
    // same page. The expected values mirror the two sample files, so a change to a sample has to
    // be carried over here.
    void decodificaUnaPaginaReal()
    {
        BancoDePruebas banco;
        // The last two arguments are the page and the number of pages, here 2 of 3, which is why
        // hayMas has to be true below.
        banco.servidor.cuando("GET", kInventario,
                              RespuestaPrueba::json(pagina({leerMuestra("vehiculo_completo.json"),
                                                            leerMuestra("vehiculo_minimo.json")},
                                                           2, 3)));
        InventoryRepositoryImpl repo(banco.cliente.get());
        const auto p = esperar(repo.listarInventario(std::nullopt, 2, std::nullopt, {}));
        QCOMPARE(p.pagination.page, 2);
        QCOMPARE(p.pagination.totalPages, 3);
        QVERIFY(p.pagination.hayMas());
        QCOMPARE(p.data.size(), 2);

        const VehiculoListado &v = p.data[0];
        QCOMPARE(v.id, "veh-014");
        QCOMPARE(v.vin, QStringLiteral("3N1CN8AE5ML812345"));
        QCOMPARE(v.brand.id, QStringLiteral("mar-nissan"));
        QCOMPARE(v.model.nombre, "Versa");
        QCOMPARE(v.year, 2021);
        QCOMPARE(v.trim->transmisionSugerida, QStringLiteral("AUTOMATICA"));
        QCOMPARE(v.media.fotos.size(), 2);
        QCOMPARE(v.media.fotos[0].plano, QStringLiteral("FRENTE_34"));
        QVERIFY(v.media.fotos[0].esPrincipal);
        QCOMPARE(v.media.fotos[1].orden, 1);
        // The second photo has no thumbnail but does carry an error text, so a photo with missing
        // pieces must still be listed.
        QVERIFY(!v.media.fotos[1].thumbnailUrl);
        QCOMPARE(v.media.fotos[1].fondoError, QStringLiteral("No se detectó el vehículo"));
        QCOMPARE(v.status.estado, "DISPONIBLE");
        // The price is kept as the text that arrived, trailing zero included, while importeVenta
        // gives the same price as a Decimal for arithmetic.
        QCOMPARE(v.pricing->precioVenta, QStringLiteral("279900.50"));
        QCOMPARE(v.pricing->importeVenta(), Decimal::desdeTexto(QStringLiteral("279900.50")));
        QCOMPARE(v.pricing->importeDescuento(), Decimal::desdeEntero(10000));
        QCOMPARE(v.technical->kilometraje, 38500);
        QCOMPARE(v.technical->rendimientoCombustible, QStringLiteral("17 km/l"));
        QCOMPARE(v.classification->asesorConsigna, QStringLiteral("Dirección"));
        QCOMPARE(v.ubicacion->tipo, UbicacionTipo::pruebaDeManejo);
        QCOMPARE(v.ubicacion->salioEn, QDateTime(QDate(2026, 3, 2), QTime(16, 5), Qt::UTC));
        QCOMPARE(v.ubicacion->minutosFuera, 125);
        QCOMPARE(v.qr->token, "tk_9f3a");
        QCOMPARE(v.qr->programadoEn, QDateTime(QDate(2026, 2, 20), QTime(18, 0), Qt::UTC));
        // The sample's date carries a fraction, and its 250 milliseconds must survive decoding
        // instead of being dropped to whole seconds.
        QCOMPARE(v.altaEn, QDateTime(QDate(2026, 1, 10), QTime(15, 30, 0, 250), Qt::UTC));
        QCOMPARE(v.diasEnInventario, 51);
        QVERIFY(!v.sales->fechaVenta);
        QCOMPARE(v.sales->importeVentaFinal(), Decimal::desdeEntero(275000));
        QCOMPARE(v.equipment->kitHerramientas, false);
        QCOMPARE(v.equipment->notas, QStringLiteral("Falta el gato"));
        QCOMPARE(v.taller->folio, 1042);
        QCOMPARE(v.taller->desde, QDateTime(QDate(2026, 2, 28), QTime(15, 0), Qt::UTC));
        QCOMPARE(v.taller->trabajos, QList<QString>({"Afinación mayor", "Pulido"}));
        QCOMPARE(v.taller->estadoEtiqueta(), "En reparación");
        QCOMPARE(v.taller->tipoEtiqueta(), "Preparación de seminuevo");

        // In the minimal vehicle, missing members must come out as absent, not as empty texts,
        // zeros or empty sections. The photos are different: they are a list, and it is empty.
        const VehiculoListado &m = p.data[1];
        QVERIFY(!m.vin);
        QVERIFY(!m.brand.id);
        QVERIFY(m.media.fotos.isEmpty());
        QCOMPARE(m.status.estado, "SUBASTA"); // unknown codes are kept as sent
        QVERIFY(!m.trim && !m.pricing && !m.technical && !m.classification && !m.ubicacion && !m.qr && !m.altaEn
                && !m.diasEnInventario && !m.sales && !m.equipment && !m.taller);
    }

    // What a listing may carry and still decode.
    void listadoAceptado_data()
    {
        // The path names the member to change in the sample, with dots between levels. A number
        // picks a list entry, so "media.fotos.1.id" in a later table is the id of the second
        // photo.
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("valor"); // empty: remove the member
        QTest::newRow("vin null") << "vin" << QByteArray("null");
        QTest::newRow("sin vin") << "vin" << QByteArray();
        QTest::newRow("fecha sin fracción") << "altaEn" << QByteArray("\"2026-01-10T15:30:00Z\"");
        QTest::newRow("fecha null") << "altaEn" << QByteArray("null");
        QTest::newRow("estado desconocido") << "status.estado" << QByteArray("\"EN_SUBASTA\"");
        QTest::newRow("trabajos vacíos") << "taller.trabajos" << QByteArray("[]");
        QTest::newRow("sin fotos") << "media.fotos" << QByteArray("[]");
        QTest::newRow("taller null") << "taller" << QByteArray("null");
        // Location codes are matched with exact case, so "taller" is as unknown as "EN_TRANSITO".
        // Both fall back to enSucursal, whereas an unknown status keeps its text.
        QTest::newRow("ubicación en minúsculas") << "ubicacion.tipo" << QByteArray("\"taller\"");
        QTest::newRow("ubicación desconocida") << "ubicacion.tipo" << QByteArray("\"EN_TRANSITO\"");
    }
    void listadoAceptado()
    {
        QFETCH(QString, ruta);
        QFETCH(QByteArray, valor);
        BancoDePruebas banco;
        // An empty valor is turned into a null pointer, which asks conCambio to remove the member.
        // The text "null" is a different case: the member stays and holds a JSON null.
        const QByteArray vehiculo =
            conCambio(leerMuestra("vehiculo_completo.json"), ruta, valor.isEmpty() ? nullptr : valor.constData());
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-014"), RespuestaPrueba::json(vehiculo));
        InventoryRepositoryImpl repo(banco.cliente.get());
        const VehiculoListado v = esperar(repo.obtenerVehiculo(QStringLiteral("veh-014")));
        QCOMPARE(v.id, "veh-014");
        // Rows with a particular outcome are checked by path. The remaining ones pass once the
        // vehicle has decoded and its id is right.
        if (ruta == QLatin1String("ubicacion.tipo"))
            QCOMPARE(v.ubicacion->tipo, UbicacionTipo::enSucursal);
        if (ruta == QLatin1String("vin"))
            QVERIFY(!v.vin);
        if (ruta == QLatin1String("status.estado"))
            QCOMPARE(v.status.estado, "EN_SUBASTA");
        if (ruta == QLatin1String("altaEn") && valor == "null")
            QVERIFY(!v.altaEn);
    }

    // A price text that is not a plain decimal is kept as it came and reads as
    // no price; the page still decodes. Only another JSON type fails it.
    void precioQueNoEsDecimalNoTumbaLaPagina_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("importe"); // empty: no price
        QTest::newRow("vacío") << "pricing.precioLista" << "" << "";
        QTest::newRow("con comas") << "pricing.precioLista" << "350,000" << "";
        QTest::newRow("con símbolo") << "pricing.precioVenta" << "$350,000" << "";
        // Spaces are not trimmed before reading the number, so " 10000" gives no price although
        // its digits are valid.
        QTest::newRow("con espacio") << "pricing.descuento" << " 10000" << "";
        // A signed 64-bit count of ten-thousandths ends at 922337203685477.5807, and this is the
        // next whole number above it. It must read as no price rather than wrap round to a wrong
        // amount.
        QTest::newRow("que no cabe") << "pricing.precioLista" << "922337203685478" << "";
        // Extra decimals are rounded to four, not refused: 279900.123456 reads as 279900.1235. The
        // stored text keeps all six.
        QTest::newRow("más de cuatro decimales") << "pricing.precioVenta" << "279900.123456" << "279900.1235";
        QTest::newRow("venta final con letras") << "sales.precioVentaFinal" << "n/d" << "";
    }
    void precioQueNoEsDecimalNoTumbaLaPagina()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, texto);
        QFETCH(QString, importe);
        BancoDePruebas banco;
        // Writes the text as a JSON string with its quotes, since conCambio takes raw JSON. Even
        // the empty text becomes a pair of quotes, so the member stays present instead of being
        // removed.
        const QByteArray json = codec::escribirValor(texto);
        const QByteArray raro = conCambio(leerMuestra("vehiculo_completo.json"), ruta, json.constData());
        // The odd vehicle comes second, after a good one. Two decoded entries therefore show that
        // neither the page nor the good vehicle was lost.
        banco.servidor.cuando("GET", kInventario,
                              RespuestaPrueba::json(pagina({leerMuestra("vehiculo_minimo.json"), raro})));
        InventoryRepositoryImpl repo(banco.cliente.get());
        const auto resultado = esperar(repo.listarInventario(std::nullopt, 1, std::nullopt, {}));
        QCOMPARE(resultado.data.size(), 2);
        const VehiculoListado &v = resultado.data.at(1);
        std::optional<QString> guardado;
        std::optional<Decimal> leido;
        // Picks the stored text and its parsed amount for the field that the row changed. The last
        // branch takes every other path as sales.precioVentaFinal, so a row for a new price field
        // needs its own branch before it.
        if (ruta == QLatin1String("pricing.precioLista"))
            guardado = v.pricing->precioLista, leido = v.pricing->importeLista();
        else if (ruta == QLatin1String("pricing.precioVenta"))
            guardado = v.pricing->precioVenta, leido = v.pricing->importeVenta();
        else if (ruta == QLatin1String("pricing.descuento"))
            guardado = v.pricing->descuento, leido = v.pricing->importeDescuento();
        else
            guardado = v.sales->precioVentaFinal, leido = v.sales->importeVentaFinal();
        QCOMPARE(guardado, texto);
        // An empty importe in the table means that no amount may be read. Otherwise the amount is
        // compared through its text, which also fixes the number of decimals.
        QCOMPARE(leido.has_value(), !importe.isEmpty());
        if (leido)
            QCOMPARE(leido->aTexto(), importe);
    }

    // One bad member anywhere fails the whole page.
    void paginaRechazada_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("valor");
        // Prices have to arrive as JSON text. The number 350000 is refused, although the text
        // "350000" would be a valid price.
        QTest::newRow("precio como número") << "pricing.precioLista" << QByteArray("350000");
        QTest::newRow("año como texto") << "year" << QByteArray("\"2019\"");
        // The media section is required, and an empty object is not enough. An empty list in
        // media.fotos is accepted, as the earlier table shows.
        QTest::newRow("sin media") << "media" << QByteArray();
        QTest::newRow("media vacía") << "media" << QByteArray("{}");
        // A date needs its time and its zone. A day alone, or a time without "Z" or an offset, is
        // refused rather than completed with a guess.
        QTest::newRow("alta solo con día") << "altaEn" << QByteArray("\"2026-01-10\"");
        QTest::newRow("alta sin zona") << "altaEn" << QByteArray("\"2026-01-10T15:30:00\"");
        // The list of jobs may be empty, but it may not be missing.
        QTest::newRow("taller sin trabajos") << "taller.trabajos" << QByteArray();
        QTest::newRow("taller sin folio") << "taller.folio" << QByteArray();
        QTest::newRow("sin marca") << "brand" << QByteArray();
        QTest::newRow("marca sin nombre") << "brand.nombre" << QByteArray();
        // The fallback to enSucursal covers unknown texts only. A null or a number in the same
        // place is an error.
        QTest::newRow("ubicación null") << "ubicacion.tipo" << QByteArray("null");
        QTest::newRow("ubicación numérica") << "ubicacion.tipo" << QByteArray("3");
        QTest::newRow("qr sin url") << "qr.url" << QByteArray();
        QTest::newRow("foto sin id") << "media.fotos.1.id" << QByteArray();
        QTest::newRow("principal como texto") << "media.fotos.0.esPrincipal" << QByteArray("\"true\"");
        QTest::newRow("kilometraje con fracción") << "technical.kilometraje" << QByteArray("38500.5");
        // Optional means that the member may be missing or null. A value of the wrong type is not
        // taken as absent; it fails the page.
        QTest::newRow("opcional de otro tipo") << "diasEnInventario" << QByteArray("\"51\"");
        QTest::newRow("birlo como número") << "equipment.birloSeguridad" << QByteArray("1");
        QTest::newRow("venta con precio numérico") << "sales.precioVentaFinal" << QByteArray("275000");
        QTest::newRow("trim de otro tipo") << "trim" << QByteArray("\"Advance\"");
    }
    void paginaRechazada()
    {
        QFETCH(QString, ruta);
        QFETCH(QByteArray, valor);
        BancoDePruebas banco;
        const QByteArray malo =
            conCambio(leerMuestra("vehiculo_completo.json"), ruta, valor.isEmpty() ? nullptr : valor.constData());
        // The faulty vehicle follows a valid one, so the error proves that the page is refused as
        // a whole instead of being returned with the good entry only.
        banco.servidor.cuando("GET", kInventario,
                              RespuestaPrueba::json(pagina({leerMuestra("vehiculo_minimo.json"), malo})));
        InventoryRepositoryImpl repo(banco.cliente.get());
        const APIError e = esperarAPIError(repo.listarInventario(std::nullopt, 1, std::nullopt, {}));
        QCOMPARE(e.tipo(), APIError::Tipo::DecodingError);
    }

    void envolturaDeLaPagina_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("valida");
        // An empty inventory is a valid answer, provided that the position block is complete. The
        // row "posición incompleta" lacks nothing but totalPages and is refused.
        QTest::newRow("vacía con posición") << QByteArray(R"({"data":[],"pagination":{"page":1,"pageSize":25,"total":0,"totalPages":0}})") << true;
        QTest::newRow("sin posición") << QByteArray(R"({"data":[]})") << false;
        QTest::newRow("sin datos") << QByteArray(R"({"pagination":{"page":1,"pageSize":25,"total":0,"totalPages":0}})") << false;
        QTest::newRow("posición incompleta") << QByteArray(R"({"data":[],"pagination":{"page":1,"pageSize":25,"total":0}})") << false;
        QTest::newRow("una lista suelta") << QByteArray("[]") << false;
        QTest::newRow("no es JSON") << QByteArray("<html>Error</html>") << false;
    }
    void envolturaDeLaPagina()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, valida);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", kInventario, RespuestaPrueba::json(cuerpo));
        InventoryRepositoryImpl repo(banco.cliente.get());
        if (valida) {
            const auto p = esperar(repo.listarInventario(std::nullopt, 1, std::nullopt, {}));
            QVERIFY(p.data.isEmpty());
            // Page 1 of 0 pages must not announce more, or a caller that loads pages while hayMas
            // is true would ask for another one.
            QVERIFY(!p.pagination.hayMas());
        } else {
            QCOMPARE(esperarAPIError(repo.listarInventario(std::nullopt, 1, std::nullopt, {})).tipo(),
                     APIError::Tipo::DecodingError);
        }
    }

    void unVehiculoYSuConsigna()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-014"),
                              RespuestaPrueba::json(leerMuestra("vehiculo_completo.json")));
        // This path extends the one registered just above, and each call must get its own reply.
        // The two mileages differ (38750 now, 38500 when booked), and the two dates come with and
        // without a fraction, so both date forms are covered.
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-014/consigna"), RespuestaPrueba::json(R"({
            "esConsigna": true,
            "dueno": {"nombre": "Marta Chávez", "telefono": "614 123 4567"},
            "asesor": "Dirección", "kilometrajeActual": 38750,
            "cita": {"inicio": "2026-01-08T17:00:00.000Z", "agendadaPor": "Ana Ruiz", "llegoEn": "2026-01-08T17:12:30Z",
                     "notas": "Trae factura original", "kilometrajeAlAgendar": 38500, "precioEsperado": "185000.50"}})"));
        InventoryRepositoryImpl repo(banco.cliente.get());

        const VehiculoListado v = esperar(repo.obtenerVehiculo(QStringLiteral("veh-014")));
        QCOMPARE(v.ref, "VC-0014");
        QCOMPARE(banco.servidor.ultima().metodo, QByteArray("GET"));
        verificarFirmada(banco.servidor.ultima());

        const ConsignaVehiculo c = esperar(repo.obtenerConsigna(QStringLiteral("veh-014")));
        QCOMPARE(banco.servidor.ultima().ruta, "/v1/inventory/veh-014/consigna");
        QVERIFY(c.esConsigna);
        QCOMPARE(c.dueno.nombre, QStringLiteral("Marta Chávez"));
        QCOMPARE(c.kilometrajeActual, 38750);
        QCOMPARE(c.cita->inicio, QDateTime(QDate(2026, 1, 8), QTime(17, 0), Qt::UTC));
        QCOMPARE(c.cita->llegoEn, QDateTime(QDate(2026, 1, 8), QTime(17, 12, 30), Qt::UTC));
        QCOMPARE(c.cita->precioEsperado, QStringLiteral("185000.50")); // kept as text
    }

    void consignaDecodifica_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("valida");
        // The owner object is required but may be empty. Missing or null, as in two rows further
        // down, it fails the decoding.
        QTest::newRow("dueño vacío") << QByteArray(R"({"esConsigna":true,"dueno":{}})") << true;
        QTest::newRow("no es consigna") << QByteArray(R"({"esConsigna":false,"dueno":{},"cita":null,"asesor":null})") << true;
        // The expected price is free text, so "a tratar" is accepted and kept, while the JSON
        // number in the last row is refused.
        QTest::newRow("precio esperado no numérico") << QByteArray(R"({"esConsigna":true,"dueno":{},"cita":{"inicio":"2026-01-08T17:00:00Z","precioEsperado":"a tratar"}})") << true;
        QTest::newRow("sin dueño") << QByteArray(R"({"esConsigna":true})") << false;
        QTest::newRow("dueño null") << QByteArray(R"({"esConsigna":true,"dueno":null})") << false;
        QTest::newRow("sin esConsigna") << QByteArray(R"({"dueno":{}})") << false;
        QTest::newRow("kilometraje como texto") << QByteArray(R"({"esConsigna":true,"dueno":{},"kilometrajeActual":"38750"})") << false;
        // The appointment may be null or missing, but once present it needs a start with day, time
        // and zone.
        QTest::newRow("cita sin inicio") << QByteArray(R"({"esConsigna":true,"dueno":{},"cita":{"notas":"x"}})") << false;
        QTest::newRow("inicio solo con día") << QByteArray(R"({"esConsigna":true,"dueno":{},"cita":{"inicio":"2026-01-08"}})") << false;
        QTest::newRow("precio esperado numérico") << QByteArray(R"({"esConsigna":true,"dueno":{},"cita":{"inicio":"2026-01-08T17:00:00Z","precioEsperado":185000.5}})") << false;
    }
    void consignaDecodifica()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, valida);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1/consigna"), RespuestaPrueba::json(cuerpo));
        InventoryRepositoryImpl repo(banco.cliente.get());
        if (valida) {
            const ConsignaVehiculo c = esperar(repo.obtenerConsigna(QStringLiteral("veh-1")));
            // The repository must hand back what the codec reads from the same body, with nothing
            // added or lost. The valid rows all have an empty owner, which is why the phone can be
            // expected absent for each of them.
            QCOMPARE(c, codec::decodificar<ConsignaVehiculo>(cuerpo));
            QVERIFY(!c.dueno.telefono);
        } else {
            QCOMPARE(esperarAPIError(repo.obtenerConsigna(QStringLiteral("veh-1"))).tipo(),
                     APIError::Tipo::DecodingError);
        }
    }

    void fechaDeCitaNoReconocidaNombraElTexto()
    {
        try {
            // Calls the codec directly because the test is about the detail text of codec::Error,
            // which has to quote the date that could not be read. The catch takes that type only,
            // so any other exception is not mistaken for the expected one.
            codec::decodificar<ConsignaVehiculo>(R"({"esConsigna":true,"dueno":{},"cita":{"inicio":"2026-01-08"}})");
            QFAIL("debió fallar");
        } catch (const codec::Error &e) {
            QVERIFY2(e.detalle().contains(QStringLiteral("Fecha no reconocida: 2026-01-08")), qPrintable(e.detalle()));
        }
    }

    void actualizaAlDuenoConAmbosDatos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<QByteArray>("cuerpo");
        // Both fields are sent every time and exactly as typed: punctuation and outer spaces stay,
        // and an empty field goes out as an empty text instead of being left out.
        QTest::newRow("ambos") << "Marta Chávez" << "(614) 123-4567"
                               << QByteArray(R"({"duenoNombre":"Marta Chávez","duenoTelefono":"(614) 123-4567"})");
        QTest::newRow("nombre vacío") << "" << "6141234567" << QByteArray(R"({"duenoNombre":"","duenoTelefono":"6141234567"})");
        QTest::newRow("sin recortar") << " Marta " << "" << QByteArray(R"({"duenoNombre":" Marta ","duenoTelefono":""})");
    }
    void actualizaAlDuenoConAmbosDatos()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, telefono);
        QFETCH(QByteArray, cuerpo);
        BancoDePruebas banco;
        // The reply is the same for every row, whatever was sent. Getting "Marta Chávez" back when
        // the row sent an empty name shows that the result comes from the server's answer and not
        // from the arguments.
        banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-9/consigna"),
                              RespuestaPrueba::json(R"({"esConsigna":true,"dueno":{"nombre":"Marta Chávez"}})"));
        InventoryRepositoryImpl repo(banco.cliente.get());
        const ConsignaVehiculo c =
            esperar(repo.actualizarDuenoConsigna(QStringLiteral("veh-9"), {nombre, telefono}));
        QCOMPARE(c.dueno.nombre, QStringLiteral("Marta Chávez"));
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("PATCH"));
        QVERIFY2(mismoJson(p.cuerpo, cuerpo), p.cuerpo.constData());
        verificarFirmada(p);
    }

    void historialDeLlaves()
    {
        BancoDePruebas banco;
        // This endpoint answers with a bare list, without the data and pagination wrapper of the
        // listing. The entries cover registradoPor present, missing and null, and all three forms
        // must decode.
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-3/llaves"), RespuestaPrueba::json(R"([
            {"id":"mov-2","tipo":"SALIDA","persona":"Luis Ortega","registradoPor":"Recepción","destinoTexto":"Prueba de manejo",
             "registradoEn":"2026-03-02T16:05:00.000Z"},
            {"id":"mov-1","tipo":"ENTREGA","persona":"Luis Ortega","registradoEn":"2026-03-01T12:00:00Z"},
            {"id":"mov-0","tipo":"","persona":"Ana Ruiz","registradoPor":null,"registradoEn":"2026-02-27T10:00:00-06:00"}])"));
        InventoryRepositoryImpl repo(banco.cliente.get());
        const auto llaves = esperar(repo.obtenerLlaves(QStringLiteral("veh-3")));
        QCOMPARE(banco.servidor.ultima().ruta, "/v1/inventory/veh-3/llaves");
        QCOMPARE(llaves.size(), 3);
        QCOMPARE(llaves[0].id, "mov-2"); // the server's order, not sorted
        QVERIFY(llaves[0].esSalida());
        QCOMPARE(llaves[0].destinoTexto, QStringLiteral("Prueba de manejo"));
        QVERIFY(!llaves[1].esSalida());
        // Only the SALIDA entry counts as keys going out. An empty type is accepted and is simply
        // not an exit, whereas a null type fails the decoding in the next table.
        QVERIFY(!llaves[2].esSalida());
        // The offset is applied: 10:00 at -06:00 is 16:00 in UTC.
        QCOMPARE(llaves[2].registradoEn, QDateTime(QDate(2026, 2, 27), QTime(16, 0), Qt::UTC));
    }

    void unMovimientoMaloFallaElHistorial_data()
    {
        QTest::addColumn<QByteArray>("movimiento");
        QTest::newRow("sin fecha") << QByteArray(R"({"id":"m","tipo":"SALIDA","persona":"A"})");
        QTest::newRow("fecha sin hora") << QByteArray(R"({"id":"m","tipo":"SALIDA","persona":"A","registradoEn":"2026-03-01"})");
        QTest::newRow("sin persona") << QByteArray(R"({"id":"m","tipo":"SALIDA","registradoEn":"2026-03-01T12:00:00Z"})");
        QTest::newRow("tipo null") << QByteArray(R"({"id":"m","tipo":null,"persona":"A","registradoEn":"2026-03-01T12:00:00Z"})");
    }
    void unMovimientoMaloFallaElHistorial()
    {
        QFETCH(QByteArray, movimiento);
        BancoDePruebas banco;
        // The first entry is valid, so the failure can only come from the movement in the row. The
        // history is refused as a whole; a shortened list would hide a movement.
        banco.servidor.cuando(
            "GET", QStringLiteral("/v1/inventory/veh-3/llaves"),
            RespuestaPrueba::json(R"([{"id":"ok","tipo":"SALIDA","persona":"A","registradoEn":"2026-03-01T12:00:00Z"},)"
                                  + movimiento + "]"));
        InventoryRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperarAPIError(repo.obtenerLlaves(QStringLiteral("veh-3"))).tipo(), APIError::Tipo::DecodingError);
    }

    void buscaPorElTokenDeLaEtiqueta_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("ruta");
        // The token has to remain a single path segment. A raw "/" would split it in two, "?"
        // would start a query and "#" a fragment, so they are sent as %2F, %3F and %23. Dots
        // within the token need no escaping.
        QTest::newRow("simple") << "tk_9f3a-B" << "/v1/inventory/por-qr/tk_9f3a-B";
        QTest::newRow("diagonal") << "a/b" << "/v1/inventory/por-qr/a%2Fb";
        QTest::newRow("consulta y fragmento") << "a?x=1#f" << "/v1/inventory/por-qr/a%3Fx%3D1%23f";
        QTest::newRow("porcentaje") << "100%" << "/v1/inventory/por-qr/100%25";
        QTest::newRow("puntos dentro") << "a..b" << "/v1/inventory/por-qr/a..b";
    }
    void buscaPorElTokenDeLaEtiqueta()
    {
        QFETCH(QString, token);
        QFETCH(QString, ruta);
        BancoDePruebas banco;
        // Answers any path, since the path is what is being tested. A wrongly escaped token then
        // shows up in the path comparison below, with both texts, and not as a request without a
        // reply.
        banco.servidor.porDefecto([](const PeticionGrabada &) {
            return RespuestaPrueba::json(leerMuestra("vehiculo_minimo.json"));
        });
        InventoryRepositoryImpl repo(banco.cliente.get());
        const VehiculoListado v = esperar(repo.buscarPorQR(token));
        QCOMPARE(v.id, "veh-002");
        QCOMPARE(banco.servidor.ultima().ruta, ruta);
        // Catches a "?" in the token that slipped through and turned the rest into a query.
        QVERIFY(banco.servidor.ultima().query.isEmpty());
    }

    void marcaLaEtiquetaProgramada_data()
    {
        QTest::addColumn<bool>("programada");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("error"); // -1: completes
        // The date in the reply may be set, null or, as in the 201 row, missing altogether. The
        // call completes in all three cases.
        QTest::newRow("con fecha") << true << 200 << QByteArray(R"({"programadoEn":"2026-03-02T16:05:00Z"})") << -1;
        QTest::newRow("fecha null") << true << 200 << QByteArray(R"({"programadoEn":null})") << -1;
        QTest::newRow("desprogramada") << false << 201 << QByteArray("{}") << -1;
        // A 204 brings no body to read, and the expected outcome is an Unknown error, neither
        // success nor a decoding failure.
        QTest::newRow("sin contenido") << true << 204 << QByteArray() << int(APIError::Tipo::Unknown);
        QTest::newRow("no es JSON") << true << 200 << QByteArray("OK") << int(APIError::Tipo::DecodingError);
        QTest::newRow("no es objeto") << true << 200 << QByteArray("[]") << int(APIError::Tipo::DecodingError);
        QTest::newRow("fecha mala") << true << 200 << QByteArray(R"({"programadoEn":"ayer"})")
                                    << int(APIError::Tipo::DecodingError);
        QTest::newRow("no encontrado") << true << 404 << QByteArray(R"({"message":"Unidad no encontrada"})")
                                       << int(APIError::Tipo::BadRequest);
    }
    void marcaLaEtiquetaProgramada()
    {
        QFETCH(bool, programada);
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(int, error);
        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh-5/nfc"), RespuestaPrueba::json(respuesta, status));
        InventoryRepositoryImpl repo(banco.cliente.get());
        // For the good rows, completing without an error is the whole check on the reply, so the
        // result is not kept.
        if (error < 0)
            esperar(repo.marcarNFC(QStringLiteral("veh-5"), programada));
        else
            QCOMPARE(int(esperarAPIError(repo.marcarNFC(QStringLiteral("veh-5"), programada)).tipo()), error);
        // Checked after both branches: the request must be right even in the rows where the reply
        // makes the call fail.
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, "/v1/inventory/veh-5/nfc");
        QVERIFY(mismoJson(p.cuerpo, programada ? R"({"programada":true})" : R"({"programada":false})"));
        verificarFirmada(p);
    }

    void sinConexionOSinPerfilNoSeEnviaNada()
    {
        BancoDePruebas banco;
        // Built while the bench is still online and has a profile. Both conditions change
        // afterwards, so the repository and its client must look at them on each call and not just
        // at construction.
        InventoryRepositoryImpl repo(banco.cliente.get());
        banco.monitor.setIsOnline(false);
        QCOMPARE(esperarAPIError(repo.listarInventario(std::nullopt, 1, std::nullopt, {})).tipo(),
                 APIError::Tipo::Offline);
        // The connection comes back before the profile is removed, so that the second error can
        // only be due to the missing profile.
        banco.monitor.setIsOnline(true);
        banco.perfil.reset();
        QCOMPARE(esperarAPIError(repo.obtenerVehiculo(QStringLiteral("veh-1"))).tipo(), APIError::Tipo::SinPerfilActivo);
        // Both errors must arise before anything leaves the client, so the server has recorded no
        // request at all.
        QVERIFY(banco.servidor.peticiones().isEmpty());
    }

    void filtrosYOrden()
    {
        FiltrosInventario a;
        FiltrosInventario b;
        QCOMPARE(a, b);
        QCOMPARE(a.orden, OrdenInventario::masRecientes);
        // Puts an empty text in the optional, which makes it present. Two filters are equal only
        // when both are absent or both hold the same text.
        b.asesor = QString();
        QVERIFY(a != b); // absent is not empty
        a.asesor = QString();
        QCOMPARE(a, b);
        a.ubicacion = UbicacionTipo::taller;
        QVERIFY(a != b);

        // The count matches the six codes in the query table above. Each order must survive the
        // trip to its code and back, so a new order needs its code in both directions, an entry in
        // todasLasOrdenes and a row in that table.
        QCOMPARE(todasLasOrdenes().size(), 6);
        for (OrdenInventario o : todasLasOrdenes())
            QCOMPARE(ordenDesdeCodigo(codigoOrden(o)), o);
        QCOMPARE(ordenDesdeCodigo(u"price_desc"), OrdenInventario::precioMayor);
        // Codes are matched with exact case, and an unknown or empty one gives no order. Choosing
        // a default is left to the caller.
        QVERIFY(!ordenDesdeCodigo(u"PRICE_DESC"));
        QVERIFY(!ordenDesdeCodigo(u""));
    }

private:
    // Reaches the free function pagina from consultaDelListado, where QFETCH declares a local int
    // of the same name that hides it. Calling pagina there directly would not compile.
    static QByteArray pagina_(const QList<QByteArray> &elementos) { return pagina(elementos); }
};

VELOCARA_TEST_MAIN(TestInventoryRepository)

} // namespace tst_inventoryrepository

#include "tst_inventoryrepository.moc"
