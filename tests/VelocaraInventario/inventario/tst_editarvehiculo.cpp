/*
 * Tests the vehicle editing form's view model against a test server that records requests and can
 * hold back its answers. Most cases follow one path: vehiculoCon builds the vehicle, Banco opens a
 * form on it, properties are set by name as the interface would, and the PATCH body is compared
 * with the one cuerpoCon expects. Other cases follow the catalogue from brand to model, year and
 * version, and the states of a load or save that is still running. Tests that look at such a state
 * hold the answer first, wait until the server has the request, check, and then release it.
 */
#include "ApoyoPruebas.h"
#include <QPointer>
#include "Transmisiones.h"
#include "inventario/EditarVehiculoViewModel.h"
#include "inventario/PresentacionVehiculo.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>

namespace tst_editarvehiculo {

namespace {
// A listed vehicle with every group the form reads.
const char *const kVehiculo = R"({
  "id": "veh-7", "ref": "A-0107", "vin": "3VWFE21C04M000001",
  "brand": {"id": "m-vw", "nombre": "Volkswagen"},
  "model": {"id": "mo-jetta", "nombre": "Jetta"},
  "year": 2020,
  "trim": {"id": "v-comf", "nombre": "Comfortline"},
  "media": {"fotos": []},
  "status": {"estado": "DISPONIBLE"},
  "pricing": {"precioLista": "350000.90", "precioVenta": "339000.00"},
  "technical": {"motor": "1.4L", "kilometraje": 45000, "colorExterior": "Blanco", "transmision": "AUTOMATICA",
                "combustible": "GASOLINA", "cilindros": 4, "puertas": 4, "pasajeros": 5,
                "rendimientoCombustible": "16 km/l"},
  "classification": {"categoria": "SEDAN", "condicion": "SEMINUEVO", "tipoFactura": "Agencia", "piso": "PISO"},
  "equipment": {"birloSeguridad": true, "birloSeguridadUbicacion": "Casillero 14", "llantaRefaccion": true}
})";

// The body an untouched save sends for kVehiculo.
const char *const kCuerpoSinCambios = R"({
  "vin": "3VWFE21C04M000001",
  "pricing": {"precioLista": 350000, "precioVenta": 339000},
  "technical": {"motor": "1.4L", "cilindros": 4, "kilometraje": 45000, "colorExterior": "Blanco",
                "transmision": "AUTOMATICA", "combustible": "GASOLINA", "puertas": 4, "pasajeros": 5,
                "rendimientoCombustible": "16 km/l"},
  "classification": {"categoria": "SEDAN", "condicion": "SEMINUEVO", "tipoFactura": "Agencia", "piso": "PISO"},
  "status": {"estado": "DISPONIBLE"},
  "equipment": {"birloSeguridad": true, "birloSeguridadUbicacion": "Casillero 14", "llantaRefaccion": true,
                "kitHerramientas": false}
})";

// Aborts on text that is not JSON, so a typing error in a fixture cannot pass for an empty
// vehicle. Valid JSON that is not an object gives an empty object.
QJsonObject objeto(const QByteArray &json)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError)
        qFatal("JSON de prueba no válido: %s", qPrintable(e.errorString()));
    return d.object();
}

// kVehiculo with `cambios` merged over it, one level deep per key path "a.b".
VehiculoListado vehiculoCon(const QJsonObject &cambios = {})
{
    QJsonObject v = objeto(kVehiculo);
    for (auto it = cambios.begin(); it != cambios.end(); ++it) {
        // A key without a dot replaces or removes a whole top-level member, while
        // "technical.colorExterior" splits into group and member and leaves the rest of the group
        // alone. Only the first two parts of a path are used.
        const QStringList ruta = it.key().split(QLatin1Char('.'));
        if (ruta.size() == 1) {
            if (it.value().isUndefined() || it.value().isNull())
                v.remove(ruta[0]);
            else
                v.insert(ruta[0], it.value());
        } else {
            // toObject gives an empty object when the group is absent, so a path into a group the
            // vehicle lacks creates it.
            QJsonObject grupo = v.value(ruta[0]).toObject();
            if (it.value().isNull())
                grupo.remove(ruta[1]);
            else
                grupo.insert(ruta[1], it.value());
            v.insert(ruta[0], grupo);
        }
    }
    // Going through the codec gives the form a vehicle decoded from JSON text, with absent members
    // left to the decoder as they would be in a server's reply.
    return codec::decodificar<VehiculoListado>(QJsonDocument(v).toJson());
}

// The expected body: the untouched one with groups or members replaced.
QJsonObject cuerpoCon(const QJsonObject &cambios)
{
    // Same path rules as vehiculoCon. {"pricing.precioLista": null} leaves {"precioVenta": 339000}
    // in the group, while {"pricing": {}} expects the group to be there and empty: two different
    // bodies.
    QJsonObject c = objeto(kCuerpoSinCambios);
    for (auto it = cambios.begin(); it != cambios.end(); ++it) {
        const QStringList ruta = it.key().split(QLatin1Char('.'));
        if (ruta.size() == 1) {
            if (it.value().isNull())
                c.remove(ruta[0]);
            else
                c.insert(ruta[0], it.value());
        } else {
            QJsonObject grupo = c.value(ruta[0]).toObject();
            if (it.value().isNull())
                grupo.remove(ruta[1]);
            else
                grupo.insert(ruta[1], it.value());
            c.insert(ruta[0], grupo);
        }
    }
    return c;
}

// One form with its own server, client and register of sends. The form keeps a pointer to `envios`
// and its repositories one to the client, so `vm` is declared last: members are destroyed in
// reverse order and the form goes first. Tests also reset `vm` early to close the form while the
// rest lives on.
struct Banco
{
    BancoDePruebas banco;
    // Hears the saves past the form, as the inventory's factory does.
    EnviosEnCamino envios;
    std::unique_ptr<EditarVehiculoViewModel> vm;

    explicit Banco(const VehiculoListado &v = vehiculoCon())
    {
        // By default a save succeeds. A test that needs a refusal or a held answer calls cuando
        // again for the same route, and the newer answer takes its place.
        banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/") + v.id, RespuestaPrueba::json(R"({"id":"x"})"));
        vm = std::make_unique<EditarVehiculoViewModel>(
            v, std::make_shared<VehiclesRepositoryImpl>(banco.cliente.get()),
            std::make_shared<CatalogRepositoryImpl>(banco.cliente.get()), &envios);
    }
    // setProperty returns false for a name that is not a declared property, so a misspelt one
    // fails the test. QVERIFY returns from this helper alone, and the calling test runs on to its
    // next check.
    void poner(const char *propiedad, const QVariant &valor) { QVERIFY(vm->setProperty(propiedad, valor)); }
    int cuantas(const QByteArray &metodo, const QString &ruta) const { return banco.servidor.cuantas(metodo, ruta); }
};

const QByteArray kMarcas = R"([{"id":"m-vw","nombre":"Volkswagen"},{"id":"m-ni","nombre":"Nissan"}])";
const QByteArray kAnios = R"([{"id":"a-2019","anio":2019},{"id":"a-2020","anio":2020},{"id":"a-2021","anio":2021}])";
// "v-comf" is also the trim id in kVehiculo, which lets the form find its opening version in this
// list. "v-trend" has neither engine nor transmission.
const QByteArray kVersiones2020 = R"([{"id":"v-trend","nombre":"Trendline"},
    {"id":"v-comf","nombre":"Comfortline","motorDescripcion":"1.4","transmisionSugerida":"AUTOMATICA"}])";

// The answers chain by identifier: brand m-vw leads to model mo-jetta, that to its years, and
// years 2020 and 2021 to their versions. Brand m-ni stops at its one model, and 2019 is listed
// without an answer for its versions.
void catalogoDemo(ServidorPrueba &s)
{
    s.cuando("GET", QStringLiteral("/v1/catalogos/marcas"), RespuestaPrueba::json(kMarcas));
    s.cuando("GET", QStringLiteral("/v1/catalogos/marcas/m-ni/modelos"),
             RespuestaPrueba::json(R"([{"id":"mo-versa","nombre":"Versa"}])"));
    s.cuando("GET", QStringLiteral("/v1/catalogos/marcas/m-vw/modelos"),
             RespuestaPrueba::json(R"([{"id":"mo-jetta","nombre":"Jetta"}])"));
    s.cuando("GET", QStringLiteral("/v1/catalogos/modelos/mo-jetta/anios"), RespuestaPrueba::json(kAnios));
    s.cuando("GET", QStringLiteral("/v1/catalogos/anios/a-2020/versiones"), RespuestaPrueba::json(kVersiones2020));
    s.cuando("GET", QStringLiteral("/v1/catalogos/anios/a-2021/versiones"),
             RespuestaPrueba::json(R"([{"id":"v-gli","nombre":"GLI"}])"));
}

using Edicion = std::function<void(EditarVehiculoViewModel &)>;

// The edit keeps the bare pointer and runs after the _data function has returned, so `propiedad`
// must be a string literal.
Edicion con(const char *propiedad, QVariant valor)
{
    return [propiedad, valor](EditarVehiculoViewModel &vm) { vm.setProperty(propiedad, valor); };
}

// Runs `a` and then `b`. The order counts where one property reacts to another, as when "estado"
// becomes VENDIDO and the form looks at the seller and price already there.
Edicion y(Edicion a, Edicion b)
{
    return [a, b](EditarVehiculoViewModel &vm) {
        a(vm);
        b(vm);
    };
}
} // namespace

// QtTest runs each private slot as a test; a slot named like another plus "_data" runs before it
// and fills the table whose rows QFETCH reads. Each test makes its own Banco, so no form or server
// state passes from one row to the next.
class TestEditarVehiculo : public QObject
{
    Q_OBJECT
private slots:
    // Opened from a list, whose rows keep their texts cut, the form asks the
    // server for the whole vehicle: until it is in, nothing can be saved;
    // then every value is the whole one, nothing counts as changed, and a
    // save sends the whole texts back, never the cut ones.
    void abiertaDesdeUnaListaTomaElVehiculoEntero()
    {
        // "Perla" has 5 letters and is repeated 100 * 1024 / 5 = 20480 times, which gives 102400
        // characters.
        const QString largo = QStringLiteral("Perla").repeated(100 * 1024 / 5);
        const VehiculoListado entero =
            vehiculoCon({{"technical.colorExterior", largo}, {"classification.descripcion", largo}});
        const VehiculoListado listado = vehiculoDeFila(entero);
        // Checks the premise: if the row kept the whole colour, the comparisons further down would
        // pass without any loading.
        QVERIFY(listado.technical->colorExterior != largo);
        Banco b(listado);
        RespuestaPrueba respuesta = RespuestaPrueba::json(codec::codificar(entero));
        // A held answer keeps the form in its loading state until soltarRetenidas, so the checks
        // in between do not race the reply.
        respuesta.retenida = true;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-7"), respuesta);
        QSignalSpy colores(b.vm.get(), &EditarVehiculoViewModel::colorExteriorChanged);
        b.vm->cargarDesde(std::make_shared<InventoryRepositoryImpl>(b.banco.cliente.get()));
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        QVERIFY(!b.vm->vehiculoCompleto());
        QVERIFY(b.vm->cargandoVehiculo());
        QVERIFY(!b.vm->puedeGuardar());
        // guardar is called although puedeGuardar is false: it must refuse by itself, giving false
        // and sending nothing, and not count on a disabled button.
        QVERIFY(!esperar(b.vm->guardar()));
        QCOMPARE(b.cuantas("PATCH", QStringLiteral("/v1/inventory/veh-7")), 0);

        b.banco.servidor.soltarRetenidas();
        QTRY_VERIFY(b.vm->vehiculoCompleto());
        QVERIFY(!b.vm->cargandoVehiculo());
        // The spy was made before the load started, so this is the total: the colour is announced
        // once, when the whole vehicle replaces the row's.
        QCOMPARE(colores.size(), 1);
        QCOMPARE(b.vm->property("colorExterior").toString(), largo);
        QCOMPARE(b.vm->property("descripcion").toString(), largo);
        QVERIFY(!b.vm->hayCambios());
        QVERIFY(b.vm->puedeGuardar());
        // Only the price is edited, so the long texts in the body come from the loaded vehicle and
        // not from anything typed.
        b.poner("precio", "349000");
        QVERIFY(esperar(b.vm->guardar()));
        const QJsonObject cuerpo = objeto(b.banco.servidor.ultima().cuerpo);
        QCOMPARE(cuerpo.value("technical").toObject().value("colorExterior").toString(), largo);
        QCOMPARE(cuerpo.value("classification").toObject().value("descripcion").toString(), largo);
    }

    // A failed request leaves the form empty with the reason; asking again loads it.
    void unaCargaFallidaSePideOtraVez()
    {
        Banco b(vehiculoDeFila(vehiculoCon()));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-7"),
                                RespuestaPrueba::json(R"({"message":"Sin servicio"})", 503));
        b.vm->cargarDesde(std::make_shared<InventoryRepositoryImpl>(b.banco.cliente.get()));
        QTRY_VERIFY(!b.vm->errorVehiculo().isEmpty());
        QVERIFY(!b.vm->vehiculoCompleto());
        QVERIFY(!b.vm->puedeGuardar());

        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-7"), RespuestaPrueba::json(kVehiculo));
        // The retry takes no repository: it uses the one handed to cargarDesde, and this time
        // finds the new answer set just above.
        b.vm->reintentarVehiculo();
        QTRY_VERIFY(b.vm->vehiculoCompleto());
        QVERIFY(b.vm->errorVehiculo().isEmpty());
        QVERIFY(b.vm->puedeGuardar());
    }

    // Each row gives changes to kVehiculo, a property and the value it must show on opening.
    // Numbers are expected as text because the form's fields hold what the user types.
    void abreConLosValoresDelListado_data()
    {
        QTest::addColumn<QJsonObject>("cambios");
        QTest::addColumn<QByteArray>("propiedad");
        QTest::addColumn<QVariant>("esperado");
        const QJsonObject nada;
        QTest::newRow("marca") << nada << QByteArray("marcaId") << QVariant("m-vw");
        QTest::newRow("marca sin id") << QJsonObject{{"brand", QJsonObject{{"nombre", "Volkswagen"}}}}
                                      << QByteArray("marcaId") << QVariant("");
        QTest::newRow("año") << nada << QByteArray("anio") << QVariant("2020");
        // The listed price is 350000.90, and the cents are cut, not rounded: rounding would give
        // 350001.
        QTest::newRow("precio sin centavos") << nada << QByteArray("precio") << QVariant("350000");
        QTest::newRow("precio de oferta") << nada << QByteArray("precioOferta") << QVariant("339000");
        QTest::newRow("sin descuento") << nada << QByteArray("descuento") << QVariant("");
        QTest::newRow("sin precios") << QJsonObject{{"pricing", QJsonValue::Null}} << QByteArray("precio")
                                     << QVariant("");
        QTest::newRow("precio final entero")
            << QJsonObject{{"sales", QJsonObject{{"precioVentaFinal", "350000.00"}}}} << QByteArray("precioFinal")
            << QVariant("350000");
        // Unlike the list price, the final sale price keeps its fraction; only a zero fraction
        // disappears, as in the row before.
        QTest::newRow("precio final con fracción")
            << QJsonObject{{"sales", QJsonObject{{"precioVentaFinal", "350000.5"}}}} << QByteArray("precioFinal")
            << QVariant("350000.5");
        QTest::newRow("kilometraje") << nada << QByteArray("kilometraje") << QVariant("45000");
        QTest::newRow("potencia ausente") << nada << QByteArray("potenciaHp") << QVariant("");
        QTest::newRow("tracción ausente") << nada << QByteArray("traccion") << QVariant("");
        QTest::newRow("sin clasificación") << QJsonObject{{"classification", QJsonValue::Null}}
                                           << QByteArray("piso") << QVariant("");
        QTest::newRow("birlo") << nada << QByteArray("birloSeguridad") << QVariant(true);
        QTest::newRow("kit ausente es falso") << nada << QByteArray("kitHerramientas") << QVariant(false);
        QTest::newRow("sin equipamiento") << QJsonObject{{"equipment", QJsonValue::Null}}
                                          << QByteArray("llantaRefaccion") << QVariant(false);
        // kVehiculo's trim has an id, so it belongs to the catalogue and the free text stays
        // empty. The next row's trim has a name alone, which makes it free text.
        QTest::newRow("versión del catálogo no es texto libre") << nada << QByteArray("versionLibre") << QVariant("");
        QTest::newRow("versión libre") << QJsonObject{{"trim", QJsonObject{{"nombre", "Sport"}}}}
                                       << QByteArray("versionLibre") << QVariant("Sport");
        QTest::newRow("título de la venta") << nada << QByteArray("tituloVenta")
                                            << QVariant("Volkswagen Jetta 2020 · A-0107");
    }
    void abreConLosValoresDelListado()
    {
        QFETCH(QJsonObject, cambios);
        QFETCH(QByteArray, propiedad);
        QFETCH(QVariant, esperado);
        Banco b(vehiculoCon(cambios));
        QCOMPARE(b.vm->property(propiedad.constData()), esperado);
        // The vehicle is handed over whole here, so opening the form must not send a request by
        // itself.
        QCOMPARE(b.banco.servidor.peticiones().size(), 0);
    }

    // Each row edits the form and compares the whole PATCH body with the
    // untouched body changed as the row says (null removes a member).
    void guardarEnviaExactamenteLoEditado_data()
    {
        QTest::addColumn<QJsonObject>("vehiculo");
        QTest::addColumn<Edicion>("edicion");
        QTest::addColumn<QJsonObject>("cambiosCuerpo");
        const QJsonObject base;
        const Edicion nada = [](EditarVehiculoViewModel &) {};
        // An untouched save still sends the vehicle's data groups, but no year, brand, model or
        // version. The list price goes as 350000, without the listed 90 cents, and kitHerramientas
        // as false although the vehicle does not have it.
        QTest::newRow("sin tocar") << base << nada << QJsonObject{};
        QTest::newRow("precio con comas y espacio")
            << base << con("precio", "1,250,000 ") << QJsonObject{{"pricing.precioLista", 1250000}};
        // Exponents are accepted in an amount: 12.5e3 is 12500.
        QTest::newRow("precio con exponente") << base << con("precio", "12.5e3")
                                              << QJsonObject{{"pricing.precioLista", 12500}};
        QTest::newRow("precio vacío") << base << con("precio", "") << QJsonObject{{"pricing.precioLista", QJsonValue::Null}};
        // With both prices blank the group is still sent, as an empty object. The row before
        // empties one price and loses that member alone.
        QTest::newRow("grupo de precios vacío")
            << base << y(con("precio", ""), con("precioOferta", "  ")) << QJsonObject{{"pricing", QJsonObject{}}};
        QTest::newRow("descuento") << base << con("descuento", "5,000.50")
                                   << QJsonObject{{"pricing.descuento", 5000.5}};
        QTest::newRow("kilometraje con comas") << base << con("kilometraje", "45,000")
                                               << QJsonObject{{"technical.kilometraje", 45000}};
        // A mileage must be a whole number. "45.5" is neither rounded nor refused: the member is
        // left out and the save goes ahead.
        QTest::newRow("kilometraje con decimales") << base << con("kilometraje", "45.5")
                                                   << QJsonObject{{"technical.kilometraje", QJsonValue::Null}};
        QTest::newRow("año cambiado") << base << con("anio", "2021") << QJsonObject{{"year", 2021}};
        // The year is sent when it differs from the one at opening, not when it was merely
        // touched: 2021 and then 2020 again leaves no "year" in the body.
        QTest::newRow("año que vuelve al original") << base << y(con("anio", "2021"), con("anio", "2020"))
                                                    << QJsonObject{};
        // An unreadable year is left out and the save still succeeds, whereas an unreadable amount
        // stops it (see importeIlegibleNoSeEnvia).
        QTest::newRow("año que no es entero") << base << con("anio", "20x1") << QJsonObject{};
        QTest::newRow("vin en minúsculas con espacios")
            << base << con("vin", "  3vwfe21c04m000002\n") << QJsonObject{{"vin", "3VWFE21C04M000002"}};
        QTest::newRow("vin vacío") << base << con("vin", " ") << QJsonObject{{"vin", QJsonValue::Null}};
        QTest::newRow("sin cambios en transmisión") << base << con("transmision", "")
                                                    << QJsonObject{{"technical.transmision", QJsonValue::Null}};
        QTest::newRow("tracción elegida") << base << con("traccion", "AWD")
                                          << QJsonObject{{"technical.traccion", "AWD"}};
        // Seller and price are set before the status: setting VENDIDO while either is missing
        // opens the sale sheet. The expected "status" replaces the whole group, with the seller's
        // name trimmed.
        QTest::newRow("vendido con vendedor y precio")
            << base
            << y(y(con("vendidoPor", "  Juan Pérez "), con("precioFinal", "280000")), con("estado", "VENDIDO"))
            << QJsonObject{{"status", QJsonObject{{"estado", "VENDIDO"}, {"vendidoPor", "Juan Pérez"},
                                                  {"precioVentaFinal", 280000}}}};
        // The status stays DISPONIBLE, so the seller and price that were typed are not sent and
        // the body is the untouched one.
        QTest::newRow("vendedor sin estado vendido")
            << base << y(con("vendidoPor", "Juan"), con("precioFinal", "280000")) << QJsonObject{};
        // The adviser travels only with the CONSIGNA floor; the row after this one sets the
        // adviser alone and expects no change in the body.
        QTest::newRow("consigna con asesor")
            << base << y(con("piso", "CONSIGNA"), con("asesorConsigna", " Lupita "))
            << QJsonObject{{"classification.piso", "CONSIGNA"}, {"classification.asesorConsigna", "Lupita"}};
        QTest::newRow("asesor fuera de consigna") << base << con("asesorConsigna", "Lupita") << QJsonObject{};
        QTest::newRow("equipamiento apagado")
            << base << y(con("birloSeguridad", false), con("llantaRefaccion", false))
            << QJsonObject{{"equipment.birloSeguridad", false}, {"equipment.llantaRefaccion", false}};
        // Turning the switch off does not erase the location: the expected body still has
        // "Casillero 14" beside birloSeguridad false.
        QTest::newRow("ubicación del birlo con el switch apagado")
            << base << con("birloSeguridad", false) << QJsonObject{{"equipment.birloSeguridad", false}};
        QTest::newRow("tipo de factura fuera de la lista") << base << con("tipoFactura", " Arrendadora ")
                                                           << QJsonObject{{"classification.tipoFactura", "Arrendadora"}};
        const QJsonObject libre{{"trim", QJsonObject{{"nombre", "Sport"}}}};
        QTest::newRow("versión libre cambiada") << libre << con("versionLibre", " Sport Plus ")
                                                << QJsonObject{{"versionLibre", "Sport Plus"}};
        // An emptied free version sends no versionLibre at all, neither an empty text nor null.
        QTest::newRow("versión libre vaciada") << libre << con("versionLibre", "") << QJsonObject{};
        QTest::newRow("otra marca con su modelo")
            << base << Edicion([](EditarVehiculoViewModel &vm) {
                   vm.seleccionarMarca("m-ni", "Nissan");
                   vm.seleccionarModelo("mo-versa", "Versa");
               })
            << QJsonObject{{"marcaId", "m-ni"}, {"modeloId", "mo-versa"}};
        // Going back to the opening brand and model counts as no change, so neither marcaId nor
        // modeloId is sent.
        QTest::newRow("otra marca y de vuelta")
            << base << Edicion([](EditarVehiculoViewModel &vm) {
                   vm.seleccionarMarca("m-ni", "Nissan");
                   vm.seleccionarMarca("m-vw", "Volkswagen");
                   vm.seleccionarModelo("mo-jetta", "Jetta");
               })
            << QJsonObject{};
        // A listed brand may come without its id. Since the user has not chosen another one, the
        // save goes through and sends no marcaId.
        QTest::newRow("marca sin id en el listado")
            << QJsonObject{{"brand", QJsonObject{{"nombre", "Volkswagen"}}}} << nada << QJsonObject{};
    }
    void guardarEnviaExactamenteLoEditado()
    {
        QFETCH(QJsonObject, vehiculo);
        QFETCH(Edicion, edicion);
        QFETCH(QJsonObject, cambiosCuerpo);
        Banco b(vehiculoCon(vehiculo));
        catalogoDemo(b.banco.servidor);
        edicion(*b.vm);
        // Choosing a brand starts a load of its models. Waiting for it to end keeps that request
        // from overlapping the save and the error check below.
        QTRY_VERIFY(!b.vm->cargandoCatalogo());
        QVERIFY(esperar(b.vm->guardar()));
        QVERIFY(!b.vm->guardando());
        QVERIFY(!b.vm->hayError());
        // The server also records the catalogue's GET requests, so the saves are picked out before
        // they are counted.
        const auto patches = [&b] {
            QList<PeticionGrabada> r;
            for (const auto &p : b.banco.servidor.peticiones())
                if (p.metodo == "PATCH")
                    r << p;
            return r;
        }();
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches[0].ruta, QStringLiteral("/v1/inventory/veh-7"));
        QCOMPARE(patches[0].header("Content-Type"), QByteArray("application/json"));
        const QJsonObject enviado = objeto(patches[0].cuerpo);
        // The whole objects are compared, so an unexpected member fails the row just as a missing
        // one does; the order of members does not matter. On failure the raw body is printed.
        QVERIFY2(enviado == cuerpoCon(cambiosCuerpo), patches[0].cuerpo.constData());
    }

    // Another brand without a model of its own is never saved: the old
    // model's name would end up on the new brand ("Honda City" read as
    // "Nissan City"); nor is the opening brand chosen again after another
    // one, whose blank model row would clear the vehicle's model. The save
    // waits for a model and says so.
    void otraMarcaPideSuModelo_data()
    {
        QTest::addColumn<QStringList>("marcas"); // ids chosen, one after the other
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("modelo"); // then chosen
        QTest::addColumn<QJsonObject>("enviado");
        QTest::newRow("otra marca") << QStringList{"m-ni"}
                                    << QStringLiteral("Elige el modelo de Nissan en «Modelo» para poder guardar.")
                                    << QStringLiteral("mo-versa")
                                    << QJsonObject{{"marcaId", "m-ni"}, {"modeloId", "mo-versa"}};
        // Returning to the opening brand still asks for a model, because the change of brand has
        // cleared it. Once mo-jetta is chosen, brand and model equal the opening ones and neither
        // is sent.
        QTest::newRow("y otra vez la de antes")
            << QStringList{"m-ni", "m-vw"}
            << QStringLiteral("Elige el modelo de Volkswagen en «Modelo» para poder guardar.")
            << QStringLiteral("mo-jetta") << QJsonObject{};
    }
    void otraMarcaPideSuModelo()
    {
        QFETCH(QStringList, marcas);
        QFETCH(QString, aviso);
        QFETCH(QString, modelo);
        QFETCH(QJsonObject, enviado);
        Banco b;
        catalogoDemo(b.banco.servidor);
        QVERIFY(b.vm->puedeGuardar());
        QVERIFY(b.vm->faltaParaGuardar().isEmpty());
        // Created after the form was seen to be ready to save, so an entry here means that
        // choosing a brand announced the change that a bound button needs.
        QSignalSpy cambio(b.vm.get(), &EditarVehiculoViewModel::puedeGuardarChanged);
        for (const QString &id : std::as_const(marcas))
            b.vm->seleccionarMarca(id, id == QLatin1String("m-ni") ? "Nissan" : "Volkswagen");
        QVERIFY(b.vm->faltaModelo());
        QVERIFY(!b.vm->puedeGuardar());
        QCOMPARE(b.vm->faltaParaGuardar(), aviso);
        QVERIFY(!cambio.isEmpty());
        QVERIFY(!esperar(b.vm->guardar()));
        QCOMPARE(b.cuantas("PATCH", QStringLiteral("/v1/inventory/veh-7")), 0);
        // The model's name is arbitrary here, as the body is checked for identifiers only.
        b.vm->seleccionarModelo(modelo, "Modelo");
        QVERIFY(b.vm->puedeGuardar());
        QVERIFY(b.vm->faltaParaGuardar().isEmpty());
        QVERIFY(esperar(b.vm->guardar()));
        const auto patches = b.banco.servidor.peticiones();
        QCOMPARE(b.cuantas("PATCH", QStringLiteral("/v1/inventory/veh-7")), 1);
        QJsonObject cuerpo;
        for (const auto &p : patches)
            if (p.metodo == "PATCH")
                cuerpo = objeto(p.cuerpo);
        // value gives Undefined for an absent key, and two Undefined values compare equal. In the
        // second row this checks that neither identifier was sent.
        for (const char *clave : {"marcaId", "modeloId"})
            QCOMPARE(cuerpo.value(QLatin1String(clave)), enviado.value(QLatin1String(clave)));
    }

    // A vehicle listed without a model, whose brand stays, is saved as it is.
    void sinModeloYSinOtraMarcaSeGuarda()
    {
        // The model has a name but no id. That alone must not count as a missing model, or such a
        // vehicle could not be saved until the user chose one.
        Banco b(vehiculoCon({{"model", QJsonObject{{"nombre", "Jetta"}}}}));
        QVERIFY(!b.vm->faltaModelo());
        QVERIFY(b.vm->puedeGuardar());
        QVERIFY(esperar(b.vm->guardar()));
        QCOMPARE(b.cuantas("PATCH", QStringLiteral("/v1/inventory/veh-7")), 1);
    }

    // A save on its way is not input that leaving loses (its answer is
    // heard past the form), but quitting would cut it. What is typed while
    // it runs is input again; a refused save gives the form its changes back.
    void unGuardadoEnCaminoNoRetieneElFormulario_data()
    {
        QTest::addColumn<int>("estado");
        QTest::newRow("aceptado") << 200;
        QTest::newRow("rechazado") << 500;
    }
    void unGuardadoEnCaminoNoRetieneElFormulario()
    {
        QFETCH(int, estado);
        Banco b;
        auto respuesta = RespuestaPrueba::json(R"({"id":"veh-7"})", estado);
        respuesta.retenida = true;
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-7"), respuesta);
        b.poner("precio", "311000");
        QVERIFY(b.vm->hayCambios());
        b.vm->guardarCambios();
        // Waits until the server holds the PATCH; before that the checks below could see a save
        // that has not left yet.
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        QVERIFY(b.vm->guardando());
        // While the save runs, the form is compared with what was sent and not with what it opened
        // with. With 311000 on its way, typing 312000 is a change and typing 311000 again is none.
        QVERIFY(!b.vm->hayCambios());
        QVERIFY(b.envios.enCaminoDe(EditarVehiculoViewModel::claveEnvio(QStringLiteral("veh-7"))));
        b.poner("precio", "312000");
        QVERIFY(b.vm->hayCambios());
        b.poner("precio", "311000");
        QVERIFY(!b.vm->hayCambios());

        QCOMPARE(b.banco.servidor.soltarRetenidas(), 1);
        QTRY_VERIFY(!b.vm->guardando());
        QVERIFY(!b.envios.enCamino());
        // After a 200 the sent values are the new starting point. After a 500 the opening ones
        // count again, so 311000 against the original 350000 is a change.
        QCOMPARE(b.vm->hayCambios(), estado != 200);
    }

    // The answer of a save reaches the lists and the window also when its
    // form was left; a failure is told in the window only where the form
    // cannot say it (a form covered by another page is still there, and says
    // it itself: see the window's sends).
    void laRespuestaLlegaSinElFormulario_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("formulario"); // "a la vista", "cerrado"
        QTest::addColumn<bool>("avisa");
        // Four rows, each answer with the form open and closed. Only the refusal with the form
        // closed must leave a notice.
        for (const char *f : {"a la vista", "cerrado"}) {
            QTest::addRow("aceptado, %s", f) << 200 << QString::fromLatin1(f) << false;
            QTest::addRow("rechazado, %s", f) << 500 << QString::fromLatin1(f) << (QLatin1String(f) != "a la vista");
        }
    }
    void laRespuestaLlegaSinElFormulario()
    {
        QFETCH(int, estado);
        QFETCH(QString, formulario);
        QFETCH(bool, avisa);
        Banco b;
        auto respuesta = RespuestaPrueba::json(R"({"id":"veh-7"})", estado);
        respuesta.retenida = true;
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-7"), respuesta);
        // The spy listens to the register of sends and not to the form, since half of the rows
        // destroy the form before the answer arrives.
        QSignalSpy guardado(&b.envios, &EnviosEnCamino::cambioAceptado);
        b.poner("precio", "311000");
        b.vm->guardarCambios();
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        // Closes the form while its PATCH is still held by the server, so the answer has to be
        // handled without it.
        if (formulario == QLatin1String("cerrado"))
            b.vm.reset();
        QCOMPARE(b.banco.servidor.soltarRetenidas(), 1);
        QTRY_VERIFY(!b.envios.enCamino());
        QCOMPARE(guardado.size(), estado == 200 ? 1 : 0);
        if (estado == 200)
            QCOMPARE(guardado.first().first().toString(), EditarVehiculoViewModel::claveEnvio(QStringLiteral("veh-7")));
        QCOMPARE(b.envios.hayAvisos(), avisa);
        if (avisa) {
            // The notice carries the vehicle's title and the reason, since without the form
            // nothing else says which save failed.
            const QVariantMap aviso = b.envios.avisos().value(0).toMap();
            QCOMPARE(aviso.value(QStringLiteral("texto")).toString(),
                     QStringLiteral("No se guardaron los cambios de Volkswagen Jetta 2020 · A-0107. Error del servidor (500)."));
            QVERIFY(aviso.value(QStringLiteral("reabrible")).toBool());
            // The notice opens the form again, as a page, with what was sent and why it failed.
            const QVariantMap r = b.envios.reabrir(aviso.value(QStringLiteral("id")).toInt()).toMap();
            QVERIFY(r.value(QStringLiteral("pagina")).toBool());
            QVERIFY(r.value(QStringLiteral("hoja")).toUrl().path().endsWith(QStringLiteral("/EditarVehiculoView.qml")));
            // The reopened page receives its state as properties: the vehicle, the values that
            // were being saved and the reason. laEdicionRechazadaVuelveAlFormulario covers how a
            // form takes such values back.
            const QVariantMap p = r.value(QStringLiteral("propiedades")).toMap();
            QCOMPARE(p.value(QStringLiteral("vehiculo")).value<VehiculoListado>().id, QStringLiteral("veh-7"));
            QCOMPARE(p.value(QStringLiteral("edicionPrevia")).toMap().value(QStringLiteral("precio")).toString(),
                     QStringLiteral("311000"));
            QCOMPARE(p.value(QStringLiteral("fallaPrevia")).toString(), QStringLiteral("Error del servidor (500)."));
            // Reopening uses the notice up, so the same failure is not told in both places.
            QVERIFY(!b.envios.hayAvisos());
        }
        if (b.vm)
            QCOMPARE(b.vm->hayError(), estado != 200);
    }

    // A form opened again after a refused save shows, over the vehicle read
    // anew, every value the user had put in (typed, switched, the catalogue
    // walk) as unsaved input with the refusal's reason; saved, it sends them.
    void laEdicionRechazadaVuelveAlFormulario()
    {
        Banco a;
        catalogoDemo(a.banco.servidor);
        // The year comes first because changing it empties the version. Its versions must then be
        // loaded before "v-gli" is chosen from them.
        a.poner("anio", "2021");
        esperar(a.vm->cargarAniosYVersiones());
        a.vm->elegirVersion(QStringLiteral("v-gli"));
        a.poner("precio", "311000");
        a.poner("kilometraje", "52000");
        a.poner("birloSeguridad", false);
        a.poner("descripcion", QStringLiteral("Único dueño"));
        const QVariantMap edicion = a.vm->edicion();
        QVERIFY(!edicion.contains(QStringLiteral("aLaVista")));

        Banco b(vehiculoDeFila(vehiculoCon()));
        catalogoDemo(b.banco.servidor);
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-7"), RespuestaPrueba::json(kVehiculo));
        b.vm->cargarDesde(std::make_shared<InventoryRepositoryImpl>(b.banco.cliente.get()));
        // retomar is called while the whole vehicle is still being loaded. The earlier edit must
        // wait for it and be laid over it; otherwise the arriving vehicle would overwrite what the
        // user had typed.
        b.vm->retomar(edicion, QStringLiteral("El precio está fuera de rango."));
        QTRY_VERIFY(b.vm->vehiculoCompleto());
        // The keys of the edition are also property names, so each value can be compared between
        // both forms. "version" is left out of the loop and is checked through
        // versionSeleccionadaId.
        for (auto it = edicion.cbegin(); it != edicion.cend(); ++it)
            if (it.key() != QLatin1String("version"))
                QCOMPARE(b.vm->property(it.key().toLatin1().constData()), a.vm->property(it.key().toLatin1().constData()));
        QCOMPARE(b.vm->property("precio").toString(), QStringLiteral("311000"));
        QVERIFY(b.vm->hayCambios());
        QCOMPARE(b.vm->error(), QStringLiteral("El precio está fuera de rango."));
        // The versions of the restored year load; the chosen one stays.
        QTRY_VERIFY(!b.vm->listaVersiones().isEmpty() && !b.vm->cargandoCatalogo());
        // Checked after the versions have loaded, because the arriving list must not replace the
        // restored choice with another one or with none.
        QCOMPARE(b.vm->versionSeleccionadaId(), QStringLiteral("v-gli"));

        QVERIFY(esperar(b.vm->guardar()));
        const QJsonObject cuerpo = objeto(b.banco.servidor.ultima().cuerpo);
        QCOMPARE(cuerpo.value("versionId").toString(), QStringLiteral("v-gli"));
        QCOMPARE(cuerpo.value("year").toInt(), 2021);
        // The same body the first form would have sent.
        QVERIFY(esperar(a.vm->guardar()));
        // Each form has its own server, so `ultima` is that form's save. Equal bodies show that
        // nothing was lost on the way through edicion and retomar.
        QCOMPARE(cuerpo, objeto(a.banco.servidor.ultima().cuerpo));
        QVERIFY(!b.vm->hayCambios());
    }

    // Text that the save leaves out (a year that is no number, a mileage
    // written with a comma) is still typed input: leaving asks for it.
    void loEscritoQueNoSeEnviaEsCambio_data()
    {
        QTest::addColumn<QByteArray>("propiedad");
        QTest::addColumn<QString>("valor");
        QTest::newRow("año que no es número") << QByteArray("anio") << QStringLiteral("20x");
        // The typed text is what counts: "45,000" stands for the mileage the form opened with, but
        // it is not the text "45000" and is therefore a change.
        QTest::newRow("kilometraje con coma") << QByteArray("kilometraje") << QStringLiteral("45,000");
    }
    void loEscritoQueNoSeEnviaEsCambio()
    {
        QFETCH(QByteArray, propiedad);
        QFETCH(QString, valor);
        Banco b;
        const QVariant antes = b.vm->property(propiedad.constData());
        QVERIFY(!b.vm->hayCambios());
        b.poner(propiedad.constData(), valor);
        QVERIFY(b.vm->hayCambios());
        // Putting the opening text back clears the change, so the state comes from a comparison
        // and not from a mark set by the first edit.
        b.poner(propiedad.constData(), antes);
        QVERIFY(!b.vm->hayCambios());
    }

    // Blanks around a text are no input: leaving does not ask for them.
    void soloBlancosNoSonCambio()
    {
        Banco b;
        const QString motor = b.vm->property("motor").toString();
        // Blanks are tried at the end, with a tab among them, and then at the start, as both ends
        // must be ignored in the comparison.
        b.poner("motor", motor + QStringLiteral(" \t"));
        QVERIFY(!b.vm->hayCambios());
        b.poner("motor", QStringLiteral("  ") + motor);
        QVERIFY(!b.vm->hayCambios());
    }

    // A typed amount that cannot be read is never dropped in silence: nothing
    // is sent and the message names the field.
    void importeIlegibleNoSeEnvia_data()
    {
        QTest::addColumn<Edicion>("edicion");
        QTest::addColumn<QString>("comienzo");
        QTest::newRow("letras en el precio") << con("precio", "12abc") << "El precio de lista no es una cantidad válida";
        // "inf", "nan" and "0x10" are texts that a general number parser may accept, so they are
        // tried apart from plain letters.
        QTest::newRow("inf en la oferta") << con("precioOferta", "inf") << "El precio de oferta no es una cantidad válida";
        QTest::newRow("nan en el descuento") << con("descuento", "nan") << "El descuento no es una cantidad válida";
        QTest::newRow("hexadecimal") << con("precio", "0x10") << "El precio de lista no es una cantidad válida";
        // 1e400 is beyond the range of a double, whose largest value is about 1.8e308. It must be
        // refused and not become infinity or a cut value.
        QTest::newRow("desborda") << con("precio", "1e400") << "El precio de lista no es una cantidad válida";
        // Five decimals are one too many. The amount is refused and not rounded to 1, because the
        // user would not notice the difference.
        QTest::newRow("más de cuatro decimales") << con("precio", "1.00001")
                                                 << "El precio de lista no es una cantidad válida";
        // The final price does not take thousands separators, although the list price does
        // ("1,250,000 " is read as 1250000). VENDIDO is needed for the case, as with another
        // status the final price is not part of the save.
        QTest::newRow("precio final con comas")
            << y(y(con("vendidoPor", "Ana"), con("precioFinal", "280,000")), con("estado", "VENDIDO"))
            << "El precio de venta no es una cantidad válida";
    }
    void importeIlegibleNoSeEnvia()
    {
        QFETCH(Edicion, edicion);
        QFETCH(QString, comienzo);
        Banco b;
        edicion(*b.vm);
        QSignalSpy guardando(b.vm.get(), &EditarVehiculoViewModel::guardandoChanged);
        QVERIFY(!esperar(b.vm->guardar()));
        QVERIFY2(b.vm->error().startsWith(comienzo), qPrintable(b.vm->error()));
        QVERIFY(!b.vm->guardando());
        QCOMPARE(b.cuantas("PATCH", QStringLiteral("/v1/inventory/veh-7")), 0);
    }

    void unGuardadoRechazadoConservaLoEscrito()
    {
        Banco b;
        // A refusal with a message of its own shows that message word for word, whereas the bare
        // 500 of other tests shows a general one with the code.
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-7"),
                                RespuestaPrueba::json(R"({"message":"El VIN ya existe"})", 409));
        b.poner("vin", "dup");
        QSignalSpy guardado(b.vm.get(), &EditarVehiculoViewModel::guardado);
        QSignalSpy cerrar(b.vm.get(), &EditarVehiculoViewModel::cerrar);
        b.vm->guardarCambios();
        QTRY_VERIFY(b.vm->hayError());
        QCOMPARE(b.vm->error(), QStringLiteral("El VIN ya existe"));
        QVERIFY(!b.vm->guardando());
        QCOMPARE(b.vm->property("vin").toString(), QStringLiteral("dup"));
        // Neither signal may be emitted after a refusal: `guardado` would announce a change that
        // did not happen, and `cerrar` would take away the form with the typed text.
        QCOMPARE(guardado.size(), 0);
        QCOMPARE(cerrar.size(), 0);

        // Corrected, the next save succeeds, clears the error and closes once.
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-7"), RespuestaPrueba::json(R"({"id":"x"})"));
        QList<QByteArray> orden;
        // Both signals write to one list, which gives their order as well as their number; two
        // separate spies would give the numbers alone.
        connect(b.vm.get(), &EditarVehiculoViewModel::guardado, this, [&orden] { orden << "guardado"; });
        connect(b.vm.get(), &EditarVehiculoViewModel::cerrar, this, [&orden] { orden << "cerrar"; });
        b.vm->guardarCambios();
        // The save is announced before the form is told to close, each exactly once.
        QTRY_COMPARE(orden, (QList<QByteArray>{"guardado", "cerrar"}));
        QVERIFY(!b.vm->hayError());
        // One PATCH for the refusal and one for the corrected save: the form does not try again by
        // itself.
        QCOMPARE(b.cuantas("PATCH", QStringLiteral("/v1/inventory/veh-7")), 2);
    }

    void elCatalogoSeRecorreNivelPorNivel()
    {
        Banco b;
        catalogoDemo(b.banco.servidor);
        esperar(b.vm->cargarCatalogo());
        QCOMPARE(b.vm->marcas().size(), 2);
        esperar(b.vm->cargarCatalogo()); // read once per form
        QCOMPARE(b.cuantas("GET", QStringLiteral("/v1/catalogos/marcas")), 1);

        // The versions of the typed year; the version at opening is chosen again.
        esperar(b.vm->cargarAniosYVersiones());
        QCOMPARE(b.vm->listaVersiones().size(), 2);
        QCOMPARE(b.vm->versionSeleccionadaId(), QStringLiteral("v-comf"));
        // Index 1 is Comfortline. Its "1.4" and "AUTOMATICA" are turned into text for the user,
        // with the litres added and the code replaced by its label.
        QCOMPARE(b.vm->versiones()[1].toMap().value("subtitulo").toString(), QStringLiteral("1.4L · Automática"));
        QVERIFY(!b.vm->cargandoCatalogo());

        // Another year empties the versions; its load needs no second year list.
        b.poner("anio", "2021");
        // The old versions go as soon as the year changes, before any load, so a version of 2020
        // cannot be saved with 2021.
        QVERIFY(b.vm->listaVersiones().isEmpty());
        QVERIFY(b.vm->versionSeleccionadaId().isEmpty());
        esperar(b.vm->cargarAniosYVersiones());
        QCOMPARE(b.vm->versionSeleccionadaId(), QString());
        // Two requests in all: each of the two calls to cargarAniosYVersiones, for 2020 and for
        // 2021, asked for the model's years.
        QCOMPARE(b.cuantas("GET", QStringLiteral("/v1/catalogos/modelos/mo-jetta/anios")), 2);
        b.vm->elegirVersion(QStringLiteral("v-gli"));
        QVERIFY(esperar(b.vm->guardar()));
        const QJsonObject cuerpo = objeto(b.banco.servidor.ultima().cuerpo);
        QCOMPARE(cuerpo.value("versionId").toString(), QStringLiteral("v-gli"));
        QCOMPARE(cuerpo.value("year").toInt(), 2021);
        // A version chosen from the catalogue is sent by its id alone, never together with the
        // free text.
        QVERIFY(!cuerpo.contains("versionLibre"));

        // Another brand loads its models at once.
        b.vm->seleccionarMarca(QStringLiteral("m-ni"), QStringLiteral("Nissan"));
        QCOMPARE(b.vm->modeloNombre(), QString());
        QTRY_COMPARE(b.vm->modelos().size(), 1);
        // Counted once the models are in, so that choosing the same brand again can be seen to
        // send nothing.
        const int peticiones = b.banco.servidor.peticiones().size();
        b.vm->seleccionarMarca(QStringLiteral("m-ni"), QStringLiteral("Nissan"));
        QVERIFY(!b.vm->cargandoCatalogo()); // a load would have started in the call
        QCOMPARE(b.banco.servidor.peticiones().size(), peticiones);
    }

    // The form asks for its catalogue both when it is made and when it is
    // shown; an ask while the same load is on its way asks nothing more.
    void alAbrirCargaUnaSolaVez()
    {
        Banco b;
        catalogoDemo(b.banco.servidor);
        // Holding the years keeps the load of versions unfinished while it is asked for again;
        // without that the repeated calls might find it already done.
        RespuestaPrueba anios = RespuestaPrueba::json(kAnios);
        anios.retenida = true;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/modelos/mo-jetta/anios"), anios);
        b.vm->pedirVersiones();
        b.vm->pedirMarcas();
        b.vm->pedirVersiones();
        b.vm->pedirMarcas();
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        QTRY_VERIFY(!b.vm->marcas().isEmpty());
        // A third request for versions, made while the years are still held and after the brands
        // have come in: it must join the load on its way.
        b.vm->pedirVersiones();
        b.banco.servidor.soltarRetenidas();
        QTRY_VERIFY(!b.vm->cargandoCatalogo());
        QCOMPARE(b.vm->listaVersiones().size(), 2);
        QCOMPARE(b.cuantas("GET", QStringLiteral("/v1/catalogos/marcas")), 1);
        QCOMPARE(b.cuantas("GET", QStringLiteral("/v1/catalogos/modelos/mo-jetta/anios")), 1);
        // The calls add up to one request per level: brands, years of the model and versions of
        // 2020.
        QCOMPARE(b.cuantas("GET", QStringLiteral("/v1/catalogos/anios/a-2020/versiones")), 1);

        // Once loaded, a new year may load again.
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/modelos/mo-jetta/anios"),
                                RespuestaPrueba::json(kAnios));
        b.poner("anio", "2021");
        esperar(b.vm->cargarAniosYVersiones());
        QCOMPARE(b.vm->listaVersiones().size(), 1);
    }

    void loQueNoCargaVersiones_data()
    {
        QTest::addColumn<QString>("anio");
        QTest::addColumn<int>("peticiones");
        // The year is read strictly here: a blank or a comma in it already stops the load before
        // any request.
        QTest::newRow("año con espacio") << " 2020" << 0;
        QTest::newRow("año vacío") << "" << 0;
        QTest::newRow("año con coma") << "2,020" << 0;
        // 1999 is a valid number, so the model's years are requested. As it is not among them, no
        // request for versions follows, and this is not shown as an error.
        QTest::newRow("año que el modelo no tiene") << "1999" << 1;
    }
    void loQueNoCargaVersiones()
    {
        QFETCH(QString, anio);
        QFETCH(int, peticiones);
        Banco b;
        catalogoDemo(b.banco.servidor);
        b.poner("anio", anio);
        esperar(b.vm->cargarAniosYVersiones());
        QCOMPARE(b.banco.servidor.peticiones().size(), peticiones);
        QVERIFY(b.vm->listaVersiones().isEmpty());
        QVERIFY(!b.vm->hayError());
        QVERIFY(!b.vm->cargandoCatalogo());
    }

    // "nivel" chooses which load is started: 0 the brands, 1 the models of a chosen brand, 2 the
    // years and versions.
    void fallasDelCatalogo_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("marcas") << 0 << "No se pudo cargar el catálogo de marcas.";
        QTest::newRow("modelos") << 1 << "No se pudieron cargar los modelos de Nissan.";
        QTest::newRow("años") << 2 << "No se pudieron cargar las versiones.";
    }
    void fallasDelCatalogo()
    {
        QFETCH(int, nivel);
        QFETCH(QString, mensaje);
        Banco b;
        // No catalogue answers are set up in this test, so each request gets this 500 and the
        // first one of each level already fails.
        b.banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json("{}", 500); });
        if (nivel == 0)
            esperar(b.vm->cargarCatalogo());
        else if (nivel == 1) {
            // Choosing a brand starts the load inside the view model and gives nothing to wait
            // for, so the error is awaited by polling.
            b.vm->seleccionarMarca(QStringLiteral("m-ni"), QStringLiteral("Nissan"));
            QTRY_VERIFY(b.vm->hayError());
        } else
            esperar(b.vm->cargarAniosYVersiones());
        // At level 2 it is the request for years that fails, yet the message speaks of versions,
        // which is what the user was waiting for.
        QCOMPARE(b.vm->error(), mensaje);
        QVERIFY(!b.vm->cargandoCatalogo());
    }

    // A slow reply for an earlier choice never replaces the newer one.
    void unaRespuestaViejaNoPisaLaNueva()
    {
        Banco b;
        catalogoDemo(b.banco.servidor);
        RespuestaPrueba lenta = RespuestaPrueba::json(R"([{"id":"mo-viejo","nombre":"Viejo"}])");
        lenta.retenida = true;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/marcas/m-a/modelos"), lenta);
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/marcas/m-b/modelos"),
                                RespuestaPrueba::json(R"([{"id":"mo-nuevo","nombre":"Nuevo"}])"));
        b.vm->seleccionarMarca(QStringLiteral("m-a"), QStringLiteral("A"));
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        b.vm->seleccionarMarca(QStringLiteral("m-b"), QStringLiteral("B"));
        QTRY_COMPARE(b.vm->modelos().size(), 1);
        // Created after the models of "m-b" are in, so one signal would be enough to show that the
        // late reply touched the list.
        QSignalSpy modelos(b.vm.get(), &EditarVehiculoViewModel::modelosChanged);
        b.banco.servidor.soltarRetenidas();
        QTRY_VERIFY(!b.vm->cargandoCatalogo());
        QCOMPARE(modelos.size(), 0);
        QCOMPARE(b.vm->modelos()[0].toMap().value("id").toString(), QStringLiteral("mo-nuevo"));

        // Versions of 2020 that arrive after the year became 2021 are dropped.
        RespuestaPrueba versionesLentas = RespuestaPrueba::json(kVersiones2020);
        versionesLentas.retenida = true;
        Banco c;
        catalogoDemo(c.banco.servidor);
        c.banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/anios/a-2020/versiones"), versionesLentas);
        c.vm->pedirVersiones();
        QTRY_COMPARE(c.banco.servidor.retenidas(), 1);
        c.poner("anio", "2021");
        // Contrast with alAbrirCargaUnaSolaVez: here a load is also on its way, but for another
        // year, so this call must start a new one and not be dropped as a repeat.
        c.vm->pedirVersiones();
        QTRY_COMPARE(c.vm->listaVersiones().size(), 1);
        c.banco.servidor.soltarRetenidas();
        QTRY_VERIFY(!c.vm->cargandoCatalogo());
        QCOMPARE(c.vm->listaVersiones().size(), 1);
        // The count alone would not tell much; the id shows that the single row belongs to 2021
        // and not to the late reply of 2020.
        QCOMPARE(c.vm->listaVersiones()[0].id, QStringLiteral("v-gli"));
        QCOMPARE(c.vm->versionSeleccionadaId(), QString());
    }

    void elFormularioSobreviveASuModelo()
    {
        auto b = std::make_unique<Banco>();
        RespuestaPrueba lenta = RespuestaPrueba::json(kMarcas);
        lenta.retenida = true;
        b->banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/marcas"), lenta);
        // The task is kept so that the test can wait for this very load after its form is gone.
        // Its continuation must notice that the view model no longer exists before touching it.
        QCoro::Task<void> carga = b->vm->cargarCatalogo();
        QTRY_COMPARE(b->banco.servidor.retenidas(), 1);
        QPointer<EditarVehiculoViewModel> form(b->vm.get());
        QSignalSpy marcas(b->vm.get(), &EditarVehiculoViewModel::marcasChanged);
        b->vm.reset(); // the form closed while the request runs
        QVERIFY(!form);
        QCOMPARE(b->banco.servidor.soltarRetenidas(), 1);
        esperar(std::move(carga)); // the reply arrived and reached nothing
        QVERIFY(carga.isReady());
        QCOMPARE(marcas.size(), 0);
        QCOMPARE(b->banco.servidor.cuantas("GET", QStringLiteral("/v1/catalogos/marcas")), 1);
        QCOMPARE(b->banco.servidor.peticiones().size(), 1); // nothing followed it
    }

    // Setting VENDIDO opens the sheet when the seller or the price is missing. Only the row with
    // both keeps it closed.
    void hojaDeVenta_data()
    {
        QTest::addColumn<QString>("vendedor");
        QTest::addColumn<QString>("precioFinal");
        QTest::addColumn<bool>("seAbre");
        QTest::newRow("sin datos de venta") << "" << "" << true;
        QTest::newRow("sólo vendedor") << "Ana" << "" << true;
        QTest::newRow("sólo precio") << "" << "250000" << true;
        QTest::newRow("ambos") << "Ana" << "250000" << false;
    }
    void hojaDeVenta()
    {
        QFETCH(QString, vendedor);
        QFETCH(QString, precioFinal);
        QFETCH(bool, seAbre);
        Banco b;
        // Both values go in before the status, because the form decides whether to open the sheet
        // at the moment the status changes.
        b.poner("vendidoPor", vendedor);
        b.poner("precioFinal", precioFinal);
        b.poner("estado", "VENDIDO");
        QCOMPARE(b.vm->pidiendoVendedor(), seAbre);
        if (!seAbre)
            return;

        // Cancelled: the status goes back to what it was.
        b.vm->hojaVentaCerrada();
        // Closing without confirming counts as a cancel: the status returns from VENDIDO to
        // DISPONIBLE, the one held before the sheet opened.
        QVERIFY(!b.vm->pidiendoVendedor());
        QCOMPARE(b.vm->property("estado").toString(), QStringLiteral("DISPONIBLE"));

        // Confirmed: seller and price written, "Vendido" stays.
        b.poner("estado", "VENDIDO");
        QVERIFY(b.vm->pidiendoVendedor());
        // confirmarVenta comes before hojaVentaCerrada, as when the sheet is accepted and then
        // closes. After a confirmation the same closing call must no longer undo the status.
        b.vm->confirmarVenta(QStringLiteral("Agencia Norte"), QStringLiteral("250.5"));
        b.vm->hojaVentaCerrada();
        QCOMPARE(b.vm->property("estado").toString(), QStringLiteral("VENDIDO"));
        QCOMPARE(b.vm->property("vendidoPor").toString(), QStringLiteral("Agencia Norte"));
        QCOMPARE(b.vm->property("precioFinal").toString(), QStringLiteral("250.5"));
        // The property keeps the amount as written, "250.5"; only the text of the row is
        // formatted, with the peso sign and two decimals.
        QCOMPARE(b.vm->textoPrecioVenta(), QStringLiteral("$250.50"));
        QCOMPARE(b.vm->textoVendidoPor(), QStringLiteral("Agencia Norte"));
    }

    void cambiosDeEstadoQueNoAbrenLaHoja()
    {
        // Opens already sold, with neither seller nor price. No sheet may appear on opening, and
        // both rows offer to add the missing value.
        Banco b(vehiculoCon({{"status", QJsonObject{{"estado", "VENDIDO"}}}}));
        QCOMPARE(b.vm->textoVendidoPor(), QStringLiteral("Agregar"));
        QCOMPARE(b.vm->textoPrecioVenta(), QStringLiteral("Agregar"));
        b.poner("estado", "RESERVADO");
        QVERIFY(!b.vm->pidiendoVendedor());
        // Fills both values directly, with the amount as a Decimal this time; it is written to the
        // field as "250", without trailing zeros.
        b.vm->confirmarVenta(QStringLiteral("Ana"), *Decimal::desdeTexto(QStringLiteral("250")));
        QCOMPARE(b.vm->property("precioFinal").toString(), QStringLiteral("250"));
        b.poner("estado", "VENDIDO"); // both filled: no sheet
        QVERIFY(!b.vm->pidiendoVendedor());

        // From a sale row: cancelling changes nothing, status included.
        b.vm->pedirVendedor();
        QVERIFY(b.vm->pidiendoVendedor());
        b.vm->hojaVentaCerrada();
        QCOMPARE(b.vm->property("estado").toString(), QStringLiteral("VENDIDO"));
        QCOMPARE(b.vm->property("vendidoPor").toString(), QStringLiteral("Ana"));
        // A final price with a comma is not readable, the same rule as in
        // importeIlegibleNoSeEnvia, so the row shows "Agregar" as if there were no price.
        b.poner("precioFinal", "280,000");
        QCOMPARE(b.vm->textoPrecioVenta(), QStringLiteral("Agregar"));
    }

    // The section shows only when the code has a usable address, whether or not the tag has been
    // programmed. The programming date changes the text, not the visibility.
    void seccionDeEtiqueta_data()
    {
        QTest::addColumn<QJsonValue>("qr");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sin qr") << QJsonValue(QJsonValue::Null) << false << "Sin etiqueta NFC";
        QTest::newRow("url vacía") << QJsonValue(QJsonObject{{"token", "t"}, {"url", ""}}) << false
                                   << "Sin etiqueta NFC";
        QTest::newRow("url con espacios") << QJsonValue(QJsonObject{{"token", "t"}, {"url", "no es url"}}) << false
                                          << "Sin etiqueta NFC";
        QTest::newRow("sin programar") << QJsonValue(QJsonObject{{"token", "t"}, {"url", "https://v.mx/q/t"}})
                                       << true << "Sin etiqueta NFC";
        // 18:00 UTC is still 5 March in Mexico, so the expected day is the same in UTC and in
        // local time.
        QTest::newRow("programada")
            << QJsonValue(QJsonObject{{"token", "t"}, {"url", "https://v.mx/q/t"},
                                      {"programadoEn", "2026-03-05T18:00:00Z"}})
            << true << "Etiqueta NFC programada el 5 mar 2026";
    }
    void seccionDeEtiqueta()
    {
        QFETCH(QJsonValue, qr);
        QFETCH(bool, visible);
        QFETCH(QString, texto);
        Banco b(vehiculoCon({{"qr", qr}}));
        QCOMPARE(b.vm->muestraEtiqueta(), visible);
        QCOMPARE(b.vm->textoEtiqueta(), texto);
        // One comparison covers both cases: the footer offers to verify the tag exactly when there
        // is a programmed one.
        QCOMPARE(b.vm->pieEtiqueta().startsWith(QStringLiteral("Puedes verificarla")), b.vm->etiquetaProgramada());
        QSignalSpy guardado(b.vm.get(), &EditarVehiculoViewModel::guardado);
        // Called on each row, even where there was no tag before. It must report a saved change
        // once, so that lists can refresh, and date the tag today without another load.
        b.vm->etiquetaRecienProgramada();
        QCOMPARE(guardado.size(), 1);
        QVERIFY(b.vm->textoEtiqueta().endsWith(
            QLocale(QStringLiteral("es_MX")).toString(QDate::currentDate(), QStringLiteral("d MMM yyyy"))));
    }

    // A value outside the fixed list is added as a last row, so opening and saving a vehicle does
    // not lose it.
    void filasDelTipoDeFactura_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<int>("elegida");
        const QStringList base{"", "Agencia", "Seminuevos", "Empresa", "Importado"};
        QTest::newRow("de la lista") << "Agencia" << base << 1;
        QTest::newRow("vacío") << "" << base << 0;
        // The base rows take indexes 0 to 4, the empty one included, so the added row is number 5.
        QTest::newRow("fuera de la lista") << "Arrendadora" << (base + QStringList{"Arrendadora"}) << 5;
        // The comparison is case-sensitive: "agencia" does not match "Agencia" and gets a row of
        // its own, which keeps the text as it was written.
        QTest::newRow("minúsculas") << "agencia" << (base + QStringList{"agencia"}) << 5;
    }
    void filasDelTipoDeFactura()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, filas);
        QFETCH(int, elegida);
        Banco b;
        b.poner("tipoFactura", tipo);
        QStringList valores;
        const QVariantList lista = b.vm->filasTipoFactura();
        for (const QVariant &f : lista)
            valores << f.toMap().value("valor").toString();
        QCOMPARE(valores, filas);
        QCOMPARE(lista[0].toMap().value("titulo").toString(), QStringLiteral("Sin definir"));
        QCOMPARE(EditarVehiculoViewModel::indiceDeValor(lista, tipo), elegida);
    }

    // Codes outside a table select no row.
    void codigoFueraDeLaTablaNoSeElige()
    {
        // -1 stands for no selection. Falling back to row 0 would show the user a value that the
        // vehicle does not have.
        QCOMPARE(EditarVehiculoViewModel::indiceDeValor(EditarVehiculoViewModel::opcionesCondicion(), "DEMO"), -1);
        QCOMPARE(EditarVehiculoViewModel::indiceDeValor(EditarVehiculoViewModel::opcionesEstado(), "BAJA"), -1);
    }
};

VELOCARA_TEST_MAIN(TestEditarVehiculo)

} // namespace tst_editarvehiculo

#include "tst_editarvehiculo.moc"
