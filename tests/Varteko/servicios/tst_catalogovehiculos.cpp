/*
 * Checks how a VIN becomes vehicle data and how the workshop's catalogue reaches its server. A
 * lookup asks the local store first, then the workshop server if there are credentials, then the
 * public VIN decoder, and the cases make each stage answer or fail to see whether the next one is
 * asked. Saved rows are marked as pending, and an upload pass sends them one after another until a
 * failure or a change of session stops it. One scripted server plays both remote parts, so its
 * list of requests shows who was asked and in what order. The base address, the credentials and
 * the decoder address are shared by the whole process: init sets the first two again for each
 * case, while the third must be restored by whoever changes it.
 */
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "ServidorDemo.h"
#include "BuscadorVIN.h"
#include "Servidor.h"
#include "Sesion.h"
#include "TallerPrueba.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace tst_catalogovehiculos {

using namespace Varteko;
using Fuente = DatosVehiculo::Fuente;

namespace {
// All three have 17 characters and no lower-case letters, so they pass the check made before the
// decoder is asked. In text order kVin3 comes before the other two, which matters in
// pasadaSeDetieneEnLaFalla.
const QString kVin = QStringLiteral("1HGCM82633A004352");
const QString kVin2 = QStringLiteral("1M8GDM9AXKP042788");
const QString kVin3 = QStringLiteral("11111111111111111");
} // namespace

// Each case gets its own store and a fresh fake workshop from init, while the server and the
// temporary folder serve the whole run.
class TstCatalogoVehiculos : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ServidorPrueba m_servidor;
    // Holds what the fake workshop knows: the decoder's answers by VIN, the vehicles received by
    // PUT and the key it accepts. It acts only through the routes that instalar puts on
    // m_servidor.
    TallerFalso m_taller;
    std::unique_ptr<AlmacenTaller> m_almacen;
    // Numbers the store files, so that no case opens the rows left by an earlier one.
    int m_n = 0;

    // Counts requests whose path begins with the prefix, whatever their method; each match adds
    // the bool as 1.
    int peticionesA(const QString &prefijo) const
    {
        int n = 0;
        for (const PeticionGrabada &p : m_servidor.peticiones())
            n += p.ruta.startsWith(prefijo);
        return n;
    }
    // Writes straight to the store without starting an upload. The row is pending afterwards, and
    // writing the same VIN again replaces it and marks it anew.
    void guardarFila(const QString &vin, const QString &marca, const QString &anio = {})
    {
        Vehiculo v;
        v.vin = vin;
        v.marca = marca;
        v.anio = anio;
        m_almacen->guardar(v);
    }

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        QCoreApplication::setOrganizationName(QStringLiteral("VelocaraPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("CatalogoVehiculos"));
        Sesion::establecerCarpetaBase(m_dir.path());
        QVERIFY(m_servidor.escuchar());
        m_taller.instalar(m_servidor);
        // The decoder gets the same address as the workshop server; the two are told apart by path
        // alone.
        BuscadorVIN::establecerDireccionDecodificador(m_servidor.base());
    }

    void init()
    {
        // Assigning the new store destroys the one of the previous case, and the counter gives it
        // a file that does not exist yet.
        m_almacen = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("t%1.store").arg(++m_n)));
        Servidor::shared().setUrlBase(m_servidor.base());
        // Needed for every case, because several drop the credentials or lose them through a 401.
        Servidor::shared().setCredenciales(Credenciales{QStringLiteral("clave"), QStringLiteral("secreto")});
        m_taller = TallerFalso();
        m_taller.instalar(m_servidor);
        // This comes after instalar and leaves the routes in place; only the requests recorded so
        // far go, so that the counts in each case start from zero.
        m_servidor.limpiar();
    }

    // The summary joins only the fields that have text, so an empty vehicle gives an empty text
    // and no stray separator. Source names are matched exactly: a capital letter at the start is
    // enough for no source to be found.
    void resumenYFuentes()
    {
        DatosVehiculo d;
        QCOMPARE(d.resumenMecanico(), QString());
        d.motor = QStringLiteral("2.0 L 4 cil.");
        d.combustible = QStringLiteral("Gasolina");
        QCOMPARE(d.resumenMecanico(), QStringLiteral("2.0 L 4 cil. \u00B7 Gasolina"));
        QCOMPARE(DatosVehiculo::fuenteDesdeTexto(QStringLiteral("el inventario de la agencia")), Fuente::inventario);
        QCOMPARE(DatosVehiculo::fuenteDesdeTexto(QStringLiteral("decodificador de VIN (NHTSA)")), Fuente::decodificador);
        QVERIFY(!DatosVehiculo::fuenteDesdeTexto(QStringLiteral("Historial del taller")));
    }

    // The line under a found VIN names its source as a sentence ("de el" contracts).
    void renglonDeLosDatos_data()
    {
        QTest::addColumn<int>("fuente");
        QTest::addColumn<QString>("texto");
        QTest::newRow("historial") << int(Fuente::historial) << QStringLiteral("Datos de historial del taller");
        QTest::newRow("base") << int(Fuente::baseDatos) << QStringLiteral("Datos de tu base de datos");
        QTest::newRow("agencia") << int(Fuente::inventario) << QStringLiteral("Datos del inventario de la agencia");
        QTest::newRow("decodificador") << int(Fuente::decodificador) << QStringLiteral("Datos de decodificador de VIN (NHTSA)");
    }
    void renglonDeLosDatos()
    {
        QFETCH(int, fuente);
        QFETCH(QString, texto);
        QCOMPARE(DatosVehiculo::textoDatosDe(Fuente(fuente)), texto);
    }

    // A local row answers, even with every field empty; nobody else is asked.
    void catalogoLocalPrimero()
    {
        guardarFila(kVin, QString());
        const auto d = esperar(BuscadorVIN::buscar(kVin, m_almacen.get()));
        QVERIFY(d);
        QCOMPARE(d->fuente, Fuente::historial);
        QCOMPARE(*d, DatosVehiculo{});
        // Nothing was sent even though credentials and routes are ready, so the local row alone
        // ended the lookup.
        QCOMPARE(m_servidor.peticiones().size(), 0);
    }

    // The year tells who answered: the decoder says 2003, the workshop server 2019. The first five
    // rows are answers that do not count, either by status or by shape, and lead on to the
    // decoder; the last three are objects that can be read and end the search.
    void servidor_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("preguntaDecodificador");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<int>("fuente");
        QTest::newRow("null") << QByteArray("null") << 200 << true << QStringLiteral("2003") << int(Fuente::decodificador);
        QTest::newRow("404") << QByteArray(R"({"message":"No existe"})") << 404 << true << QStringLiteral("2003")
                             << int(Fuente::decodificador);
        QTest::newRow("500") << QByteArray() << 500 << true << QStringLiteral("2003") << int(Fuente::decodificador);
        // A year sent as text makes the whole answer unreadable. The make "Honda" is not kept
        // either, and everything comes from the decoder.
        QTest::newRow("año como texto") << QByteArray(R"({"marca":"Honda","anio":"2019"})") << 200 << true
                                        << QStringLiteral("2003") << int(Fuente::decodificador);
        QTest::newRow("lista") << QByteArray("[]") << 200 << true << QStringLiteral("2003") << int(Fuente::decodificador);
        // An object without fields is still an answer: the year stays empty, and the decoder is
        // not asked to fill it in.
        QTest::newRow("objeto vacío") << QByteArray("{}") << 200 << false << QString() << int(Fuente::baseDatos);
        QTest::newRow("inventario") << QByteArray(R"({"marca":"Honda","anio":2019,"fuente":"inventario","color":null})")
                                    << 200 << false << QStringLiteral("2019") << int(Fuente::inventario);
        // The source is compared with its exact case. "Inventario" is not recognised and falls
        // back to the workshop's database, as a missing source does.
        QTest::newRow("Inventario") << QByteArray(R"({"anio":2019,"fuente":"Inventario"})") << 200 << false
                                    << QStringLiteral("2019") << int(Fuente::baseDatos);
    }

    void servidor()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(int, status);
        QFETCH(bool, preguntaDecodificador);
        QFETCH(QString, anio);
        QFETCH(int, fuente);
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/vehiculos/") + kVin, RespuestaPrueba::json(respuesta, status));
        // The decoder could answer in every row, so a source other than the decoder means that it
        // was not needed.
        m_taller.decodificador.insert(kVin, QJsonObject{{"Make", "HONDA"}, {"Model", "Accord"}, {"ModelYear", "2003"}});
        const auto d = esperar(BuscadorVIN::buscar(kVin, m_almacen.get()));
        QVERIFY(d);
        QCOMPARE(int(d->fuente), fuente);
        QCOMPARE(d->anio, anio);
        QCOMPARE(peticionesA(QStringLiteral("/api/vehicles/DecodeVinValues/")), preguntaDecodificador ? 1 : 0);
        const PeticionGrabada &alTaller = m_servidor.peticiones().first();
        QCOMPARE(alTaller.ruta, QStringLiteral("/v1/taller/vehiculos/") + kVin);
        QCOMPARE(alTaller.header("X-API-Key"), QByteArray("clave"));
        // None of these answers, not even the 404 or the 500, costs the session its credentials; a
        // 401 does, as pasadaTras401 shows.
        QVERIFY(Servidor::shared().configurado());
    }

    // The decoder is asked with the VIN alone: none of the workshop's headers.
    void decodificadorSinServidor()
    {
        // Without credentials the workshop server is skipped, which is why a single request is
        // expected below.
        Servidor::shared().setCredenciales(std::nullopt);
        // Traced: " HONDA\t" is trimmed and becomes "Honda"; 2.998 is rounded to one decimal and
        // joined with the cylinders as "3.0 L 6 cil."; with no "Trim" present, "Series" fills the
        // version; the English terms are turned into Spanish.
        m_taller.decodificador.insert(kVin, QJsonObject{{"Make", " HONDA\t"},
                                                        {"Model", "Accord"},
                                                        {"ModelYear", "2003"},
                                                        {"DisplacementL", "2.998"},
                                                        {"EngineCylinders", "6"},
                                                        {"Series", "EX"},
                                                        {"TransmissionStyle", "Automatic"},
                                                        {"BodyClass", "Coupe"},
                                                        {"FuelTypePrimary", "Gasoline"}});
        const auto d = esperar(BuscadorVIN::buscar(kVin, m_almacen.get()));
        QVERIFY(d);
        QCOMPARE(*d, (DatosVehiculo{QStringLiteral("Honda"), QStringLiteral("Accord"), QStringLiteral("2003"),
                                    QStringLiteral("EX"), QStringLiteral("3.0 L 6 cil."), QStringLiteral("Automática"),
                                    QStringLiteral("Coupé"), QStringLiteral("Gasolina"), {}, {}, Fuente::decodificador}));
        QCOMPARE(m_servidor.peticiones().size(), 1);
        const PeticionGrabada p = m_servidor.ultima();
        QCOMPARE(p.rutaConQuery(), QStringLiteral("/api/vehicles/DecodeVinValues/") + kVin + QStringLiteral("?format=json"));
        QVERIFY(!p.tieneHeader("X-API-Key"));
        QVERIFY(!p.tieneHeader("X-Secret-Key"));
        QVERIFY(!p.tieneHeader("Content-Type"));
    }

    // These lookups finish normally with no value. That differs from decodificadorFalla, where the
    // task itself fails, so callers can tell an unknown VIN from a decoder that could not be
    // consulted.
    void decodificadorSinRespuestaUtil()
    {
        Servidor::shared().setCredenciales(std::nullopt);
        // Unknown VIN (empty make), a make of only spaces, no results: none.
        QVERIFY(!esperar(BuscadorVIN::buscar(kVin, m_almacen.get())));
        // The no-break space counts as blank too, so this make is empty once trimmed.
        m_taller.decodificador.insert(kVin, QJsonObject{{"Make", "  \u00A0"}});
        QVERIFY(!esperar(BuscadorVIN::buscar(kVin, m_almacen.get())));
        m_servidor.cuando("GET", QStringLiteral("/api/vehicles/DecodeVinValues/") + kVin2,
                          RespuestaPrueba::json(R"({"Count":0,"Results":[]})"));
        QVERIFY(!esperar(BuscadorVIN::buscar(kVin2, m_almacen.get())));
        // A text that is no complete VIN never reaches the decoder's address.
        const int antes = int(m_servidor.peticiones().size());
        // Called directly, without the steps of buscar. The first text has 17 characters but one
        // is a slash, the second is in lower case and is not converted, and the third is too
        // short.
        QVERIFY(!esperar(BuscadorVIN::consultarNHTSA(QStringLiteral("1HGCM82633A00435/"))));
        QVERIFY(!esperar(BuscadorVIN::consultarNHTSA(QStringLiteral("1hgcm82633a004352"))));
        QVERIFY(!esperar(BuscadorVIN::consultarNHTSA(QStringLiteral("ABC"))));
        QCOMPARE(m_servidor.peticiones().size(), antes);
    }

    void decodificadorFalla()
    {
        // An error page, a value of the wrong type, a missing "Results": the lookup fails.
        for (const QByteArray cuerpo : {QByteArray("<html>Service Unavailable</html>"),
                                        QByteArray(R"({"Results":[{"Make":7}]})"), QByteArray(R"({"Count":1})")}) {
            m_servidor.cuando("GET", QStringLiteral("/api/vehicles/DecodeVinValues/") + kVin3,
                              RespuestaPrueba::json(cuerpo, 503));
            QVERIFY(esperarFalla(BuscadorVIN::buscar(kVin3, m_almacen.get())));
        }
        // Unreachable, even after the workshop server failed too.
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/vehiculos/") + kVin, RespuestaPrueba::json({}, 500));
        // Plain http to the local machine is accepted, so this request is attempted and the lookup
        // fails. The address of another host further down is not even tried and gives no value
        // instead.
        BuscadorVIN::establecerDireccionDecodificador(QStringLiteral("http://127.0.0.1:1"));
        QVERIFY(esperarFalla(BuscadorVIN::buscar(kVin, m_almacen.get())));
        // An address that would carry data in clear text to another machine is not used.
        BuscadorVIN::establecerDireccionDecodificador(QStringLiteral("http://vpic.example.org"));
        QVERIFY(!esperar(BuscadorVIN::consultarNHTSA(kVin)));
        // init does not set the decoder address, so the later cases depend on it being put back
        // here.
        BuscadorVIN::establecerDireccionDecodificador(m_servidor.base());
    }

    void lecturaDecodificador_data()
    {
        QTest::addColumn<QJsonObject>("r");
        QTest::addColumn<QStringList>("esperado"); // marca, version, motor, transmision, carroceria, combustible
        const QJsonObject base{{"Make", "TOYOTA"}};
        // Adds the make "TOYOTA" to the fields of a row unless it brings its own, because a result
        // without a make is discarded and the row would have nothing to compare.
        auto con = [&](QJsonObject o) {
            for (auto i = base.begin(); i != base.end(); ++i)
                if (!o.contains(i.key()))
                    o.insert(i.key(), i.value());
            return o;
        };
        QTest::newRow("motor") << con({{"DisplacementL", "1.998"}, {"EngineCylinders", "4"}})
                               << QStringList{"Toyota", "", "2.0 L 4 cil.", "", "", ""};
        // The number of cylinders is not shown alone: without a displacement the whole engine text
        // stays empty.
        QTest::newRow("sin cilindrada") << con({{"DisplacementL", ""}, {"EngineCylinders", "6"}})
                                        << QStringList{"Toyota", "", "", "", "", ""};
        // Only a decimal point is understood; "2,0" is no number, and the row ends like the one
        // without displacement.
        QTest::newRow("cilindrada no numérica") << con({{"DisplacementL", "2,0"}, {"EngineCylinders", "6"}})
                                                << QStringList{"Toyota", "", "", "", "", ""};
        // "Series" is used only when "Trim" has no text; the next row has both, and "Trim" wins.
        QTest::newRow("serie") << con({{"Trim", ""}, {"Series", "LE"}}) << QStringList{"Toyota", "LE", "", "", "", ""};
        QTest::newRow("versión") << con({{"Trim", "XLE"}, {"Series", "LE"}}) << QStringList{"Toyota", "XLE", "", "", "", ""};
        // A hyphen starts a new word just as a space does, so both parts get a capital. The rule
        // knows no acronyms, which is why the next row expects "Bmw".
        QTest::newRow("guion") << QJsonObject{{"Make", "MERCEDES-BENZ"}} << QStringList{"Mercedes-Benz", "", "", "", "", ""};
        QTest::newRow("sigla") << QJsonObject{{"Make", "BMW"}} << QStringList{"Bmw", "", "", "", "", ""};
        QTest::newRow("dos palabras") << QJsonObject{{"Make", "LAND ROVER"}} << QStringList{"Land Rover", "", "", "", "", ""};
        QTest::newRow("AMT") << con({{"TransmissionStyle", "Automated Manual Transmission (AMT)"}})
                             << QStringList{"Toyota", "", "", "Manual automatizada", "", ""};
        // The bare abbreviation passes unchanged, whereas the long name in the next row is
        // translated to "Automática CVT".
        QTest::newRow("CVT") << con({{"TransmissionStyle", "CVT"}}) << QStringList{"Toyota", "", "", "CVT", "", ""};
        QTest::newRow("variable") << con({{"TransmissionStyle", "Continuously Variable Transmission (CVT)"}})
                                  << QStringList{"Toyota", "", "", "Automática CVT", "", ""};
        QTest::newRow("doble embrague") << con({{"TransmissionStyle", "Dual-Clutch Transmission (DCT)"}})
                                        << QStringList{"Toyota", "", "", "Automática doble embrague", "", ""};
        QTest::newRow("SUV") << con({{"BodyClass", "Sport Utility Vehicle (SUV)/Multi-Purpose Vehicle (MPV)"}})
                             << QStringList{"Toyota", "", "", "", "SUV", ""};
        // A body class without a translation is kept as the decoder sent it, so that the
        // information is not lost.
        QTest::newRow("camión") << con({{"BodyClass", "Truck"}}) << QStringList{"Toyota", "", "", "", "Truck", ""};
        // "Minivan" contains "van", so the longer word has to be looked for first or this row
        // would be taken for a van.
        QTest::newRow("minivan antes que van") << con({{"BodyClass", "Minivan"}})
                                               << QStringList{"Toyota", "", "", "", "Minivan", ""};
        QTest::newRow("pickup") << con({{"BodyClass", "Pickup"}}) << QStringList{"Toyota", "", "", "", "Pick-up", ""};
        QTest::newRow("flex") << con({{"FuelTypePrimary", "Flexible Fuel Vehicle (FFV)"}})
                              << QStringList{"Toyota", "", "", "", "", "Flex"};
        // The fuel is recognised whatever its capitals, unlike the source names above.
        QTest::newRow("diésel minúsculas") << con({{"FuelTypePrimary", "diesel"}})
                                           << QStringList{"Toyota", "", "", "", "", "Diésel"};
    }

    // Reads one entry of the decoder's "Results" directly, without any request. Colour and plates
    // must stay empty, since they are not taken from the decoder.
    void lecturaDecodificador()
    {
        QFETCH(QJsonObject, r);
        QFETCH(QStringList, esperado);
        const auto d = BuscadorVIN::leerResultadoNHTSA(r);
        QVERIFY(d);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{d->marca, d->version, d->motor, d->transmision, d->carroceria, d->combustible}), esperado);
        QCOMPARE(d->fuente, Fuente::decodificador);
        QVERIFY(d->color.isEmpty() && d->placas.isEmpty());
    }

    // The upload body carries only fields that have text, so a vehicle with nothing but its VIN
    // gives an empty object. The VIN itself is left out because it already goes in the path.
    void cuerpoDeSubida()
    {
        Vehiculo v;
        v.vin = kVin;
        QCOMPARE(BuscadorVIN::cuerpoVehiculo(v), QJsonObject());
        v.marca = QStringLiteral("Honda");
        v.placas = QStringLiteral("ABC-123");
        // A year is sent only if the whole text is a number that fits: a space before or after it,
        // letters or too many digits drop that one field, and the others are still sent.
        for (const QString &anio : {QStringLiteral(""), QStringLiteral("2019 "), QStringLiteral("MY2019"),
                                    QStringLiteral(" 2019"), QStringLiteral("99999999999999999999")}) {
            v.anio = anio;
            QCOMPARE(BuscadorVIN::cuerpoVehiculo(v), (QJsonObject{{"marca", "Honda"}, {"placas", "ABC-123"}}));
        }
        // A leading sign is part of a valid number, so this text is accepted and sent as 2019.
        v.anio = QStringLiteral("+2019");
        QCOMPARE(BuscadorVIN::cuerpoVehiculo(v).value(QStringLiteral("anio")).toInteger(), 2019);
        QVERIFY(!BuscadorVIN::cuerpoVehiculo(v).contains(QStringLiteral("vin")));
    }

    void guardarYSubir()
    {
        DatosVehiculo d;
        d.marca = QStringLiteral("Honda");
        d.anio = QStringLiteral("2019");
        d.fuente = Fuente::inventario;
        // Stores the row and starts the upload by itself without handing back a task to wait for,
        // so the checks below poll until the server has the vehicle and the pending mark is gone.
        BuscadorVIN::guardar(d, kVin, *m_almacen);
        QTRY_COMPARE(m_taller.vehiculos.value(kVin), (QJsonObject{{"marca", "Honda"}, {"anio", 2019}}));
        QTRY_VERIFY(m_almacen->vehiculosPorSubir().isEmpty());
        // QJsonObject keeps its keys sorted, so "anio" comes before "marca" and the bytes can be
        // compared. The source is not sent.
        QCOMPARE(m_servidor.ultima().cuerpo, QByteArray(R"({"anio":2019,"marca":"Honda"})"));
        // The second write replaces every field (empty texts included), pending again.
        d.marca.clear();
        d.modelo = QStringLiteral("Accord");
        // Without credentials the next save cannot be uploaded, which keeps the row pending long
        // enough to look at it.
        Servidor::shared().setCredenciales(std::nullopt);
        BuscadorVIN::guardar(d, kVin, *m_almacen);
        const auto fila = m_almacen->vehiculo(kVin);
        QVERIFY(fila && fila->pendienteSubir);
        QCOMPARE(fila->marca, QString());
        QCOMPARE(fila->modelo, QStringLiteral("Accord"));
        // Now answered locally, as the workshop's own history.
        QCOMPARE(esperar(BuscadorVIN::buscar(kVin, m_almacen.get()))->fuente, Fuente::historial);
    }

    // A failed PUT ends the pass: that row and the later ones stay pending.
    void pasadaSeDetieneEnLaFalla()
    {
        // The rows go up in the order they were written. By VIN, kVin3 would come first and would
        // already be uploaded when the PUT of kVin2 fails, so the final count of 0 depends on this
        // order.
        guardarFila(kVin, QStringLiteral("A"));
        guardarFila(kVin2, QStringLiteral("B"));
        guardarFila(kVin3, QStringLiteral("C"));
        m_servidor.cuando("PUT", QStringLiteral("/v1/taller/vehiculos/") + kVin2, RespuestaPrueba::json({}, 500));
        esperar(BuscadorVIN::subirPendientes(m_almacen.get()));
        QStringList pendientes;
        for (const Vehiculo &v : m_almacen->vehiculosPorSubir())
            pendientes.append(v.vin);
        QCOMPARE(pendientes, (QStringList{kVin2, kVin3}));
        QCOMPARE(m_servidor.cuantas("PUT", QStringLiteral("/v1/taller/vehiculos/") + kVin3), 0);
    }

    // The first PUT gets a 401, which ends the pass and removes the credentials. The second pass
    // then sends nothing, and both rows keep waiting for a new session.
    void pasadaTras401()
    {
        guardarFila(kVin, QStringLiteral("A"));
        guardarFila(kVin2, QStringLiteral("B"));
        // The fake workshop now expects another key than the one set in init; instalar is called
        // again for its routes to go by it.
        m_taller.apiKey = "otra";
        m_taller.instalar(m_servidor);
        esperar(BuscadorVIN::subirPendientes(m_almacen.get()));
        QCOMPARE(m_servidor.peticiones().size(), 1);
        QVERIFY(!Servidor::shared().configurado());
        esperar(BuscadorVIN::subirPendientes(m_almacen.get()));
        QCOMPARE(m_servidor.peticiones().size(), 1);
        QCOMPARE(m_almacen->vehiculosPorSubir().size(), 2);
    }

    // Data written again while its upload was on the way still waits.
    void escrituraDuranteLaSubida()
    {
        guardarFila(kVin, QStringLiteral("A"));
        RespuestaPrueba retenida = RespuestaPrueba::json("{}");
        // The answer is held back until soltarRetenidas, which leaves room to act while the PUT is
        // under way.
        retenida.retenida = true;
        m_servidor.cuando("PUT", QStringLiteral("/v1/taller/vehiculos/") + kVin, retenida);
        auto tarea = BuscadorVIN::subirPendientes(m_almacen.get());
        // Waits until the PUT with "A" has reached the server; without this, the write below could
        // come first and "B" would be what is uploaded.
        QTRY_COMPARE(m_servidor.retenidas(), 1);
        QTest::qWait(5); // a later write stamps a later time
        guardarFila(kVin, QStringLiteral("B"));
        m_servidor.soltarRetenidas();
        esperar(std::move(tarea));
        // The answer confirms "A", but the row has been written since, so its mark stays and "B"
        // goes up in a later pass.
        QCOMPARE(m_almacen->vehiculosPorSubir().size(), 1);
        QCOMPARE(m_almacen->vehiculosPorSubir().first().marca, QStringLiteral("B"));
    }

    // Another workshop signing in while a PUT is on the way: nothing more is
    // sent or written for the old one.
    void cambioDeSesion()
    {
        Sesion::shared().iniciar(TallerCuenta{QStringLiteral("T1"), QStringLiteral("Uno")}, std::nullopt);
        guardarFila(kVin, QStringLiteral("A"));
        guardarFila(kVin2, QStringLiteral("B"));
        RespuestaPrueba retenida = RespuestaPrueba::json("{}");
        retenida.retenida = true;
        m_servidor.cuando("PUT", QStringLiteral("/v1/taller/vehiculos/") + kVin, retenida);
        auto tarea = BuscadorVIN::subirPendientes(m_almacen.get());
        QTRY_COMPARE(m_servidor.retenidas(), 1);
        // The session changes while the PUT of kVin is held. When its answer arrives, the pass
        // must not clear the mark of kVin nor go on to kVin2, so one request and two pending rows
        // remain.
        Sesion::shared().iniciar(TallerCuenta{QStringLiteral("T2"), QStringLiteral("Dos")}, std::nullopt);
        m_servidor.soltarRetenidas();
        esperar(std::move(tarea));
        QCOMPARE(m_servidor.peticiones().size(), 1);
        QCOMPARE(m_almacen->vehiculosPorSubir().size(), 2);
    }

    // A VIN in the catalogue reaches the path as one segment.
    void vinComoSegmento()
    {
        // The catalogue accepts any text as a VIN, and the upload does not ask for 17 characters
        // as the decoder does. Unencoded, the slashes would split the path and ".." would climb a
        // level; encoded, "AB/../C D" travels as "AB%2F..%2FC%20D".
        guardarFila(QStringLiteral("AB/../C D"), QStringLiteral("A"));
        esperar(BuscadorVIN::subirPendientes(m_almacen.get()));
        QCOMPARE(m_servidor.ultima().ruta, QStringLiteral("/v1/taller/vehiculos/AB%2F..%2FC%20D"));
    }

    // The demo server knows the dealership's Honda City and keeps what it is sent.
    void contraElServidorDemo()
    {
        // The demo server is local to this function, so the shared base address must not keep
        // pointing at it after the end.
        ServidorDemo demo;
        QVERIFY(demo.escuchar());
        Servidor::shared().setUrlBase(demo.base());
        Servidor::shared().setCredenciales(Credenciales{QStringLiteral("taller-key"), QStringLiteral("taller-secret")});
        const auto honda = esperar(BuscadorVIN::buscar(QStringLiteral("MRHGM6643KP445566"), m_almacen.get()));
        QVERIFY(honda);
        QCOMPARE(honda->fuente, Fuente::inventario);
        QCOMPARE(honda->anio, QStringLiteral("2019"));
        DatosVehiculo d;
        d.marca = QStringLiteral("Kia");
        d.anio = QStringLiteral("2022");
        BuscadorVIN::guardar(d, kVin3, *m_almacen);
        QTRY_VERIFY(m_almacen->vehiculosPorSubir().isEmpty());
        // A second, empty store: in m_almacen the row just saved would answer as history, and the
        // lookup would not show whether the server had kept it.
        auto otro = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("otro.store")));
        const auto kia = esperar(BuscadorVIN::buscar(kVin3, otro.get()));
        QVERIFY(kia);
        QCOMPARE(kia->marca, QStringLiteral("Kia"));
        QCOMPARE(kia->fuente, Fuente::baseDatos);
        Servidor::shared().setUrlBase(m_servidor.base());
    }

    // Builds a store with the layout of version 2, adds a row by plain SQL and opens it the usual
    // way. The row must survive with its make and its pending mark, and the fields that were not
    // filled must read as empty.
    void migracionDelCatalogo()
    {
        const QString ruta = m_dir.filePath(QStringLiteral("v2.store"));
        AlmacenTaller::crearConVersion(ruta, 2);
        {
            // The connection lives in a block of its own because removeDatabase needs every
            // QSqlDatabase and QSqlQuery that uses it to be gone; otherwise Qt warns that it is
            // still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v2"));
            db.setDatabaseName(ruta);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO vehiculo (vin, marca, porSubir) VALUES ('%1', 'Honda', 1)").arg(kVin)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("v2"));
        auto a = AlmacenTaller::abrir(ruta);
        const auto v = a->vehiculo(kVin);
        QVERIFY(v);
        QCOMPARE(v->marca, QStringLiteral("Honda"));
        QVERIFY(v->motor.isEmpty() && v->placas.isEmpty());
        QVERIFY(v->pendienteSubir);
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstCatalogoVehiculos)

} // namespace tst_catalogovehiculos

#include "tst_catalogovehiculos.moc"
