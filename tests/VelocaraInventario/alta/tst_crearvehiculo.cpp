/*
 * Checks the new-vehicle form model against a scripted HTTP server that records the requests it
 * gets. A typical test builds a Banco, scripts the answers it needs, drives the form through its
 * setters and catalogue choices, and then compares both the form's state and the recorded
 * requests. Scripts have to be in place before the action that sends the request, and scripting a
 * route again replaces its earlier answer. The work is asynchronous: esperar() runs a returned
 * task to its end, while the QTRY macros poll for what the form starts by itself. Delayed or held
 * answers and blocked photo threads put late results in a known order.
 */
#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "alta/AnuncioImportViewModel.h"
#include "alta/CrearVehiculoViewModel.h"
#include "alta/LoteCargaViewModel.h"
#include "alta/ReglasAlta.h"

#include "CamaraDePrueba.h"
#include "FotosDePrueba.h"
#include "HilosRetenidos.h"
#include "LecturaAcotada.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

namespace tst_crearvehiculo {

namespace {
// "Subir ahora", until its request has answered.
void crearYEsperar(CrearVehiculoViewModel &vm)
{
    vm.crear();
    // The wait relies on crear() raising the flag before it returns; raised later, the wait would
    // end at once. On a timeout the macro leaves this helper only, so the calling test goes on to
    // its next check with the failure already recorded.
    QTRY_VERIFY(!vm.enviando());
}

// Mercedes Benz is written with a space so that a hyphenated spelling can be matched against it.
// Kia has no models route in Banco, which makes choosing it a ready case of a failed load.
const QByteArray kMarcas = R"([{"id":"mar-nissan","nombre":"Nissan"},{"id":"mar-mb","nombre":"Mercedes Benz"},
                               {"id":"mar-kia","nombre":"Kia"}])";
// Banco scripts years for mod-versa but not for mod-sentra, so a test that goes further down has
// to choose the Versa or add a route.
const QByteArray kModelos = R"([{"id":"mod-versa","nombre":"Versa"},{"id":"mod-sentra","nombre":"Sentra"}])";
const QByteArray kAnios = R"([{"id":"a2019","anio":2019},{"id":"a2018","anio":2018}])";
// The three versions are told apart by engine and gearbox. 1.6 fits both Sense and Advance, so the
// engine alone leaves two; 2.0 or CVT leaves Exclusive, and MANUAL or AUTOMATICA leaves one of the
// first two. Changing a value here changes what the tests of automatic choice expect.
const QByteArray kVersiones = R"([
  {"id":"v-sense","nombre":"Sense","motorDescripcion":"1.6","transmisionSugerida":"MANUAL"},
  {"id":"v-adv","nombre":"Advance","motorDescripcion":"1.6","transmisionSugerida":"AUTOMATICA"},
  {"id":"v-exc","nombre":"Exclusive","motorDescripcion":"2.0","transmisionSugerida":"CVT"}])";

// Wraps derived values in the reply shape of completar-ficha, with no alternatives. The argument
// is pasted in as it stands, so it must be the text of a whole JSON object: "{}" gives a sheet
// that derives nothing.
QByteArray ficha(const char *derivados)
{
    return QByteArray(R"({"alternativas":{"marcas":[],"versiones":[]},"derivados":)") + derivados + "}";
}

// Reads the literal as UTF-8, which the accented labels need. Comparing QStrings treats an empty
// one and a null one as equal, so u("") and QString() serve alike as expected values.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// A recording server with a small catalogue and the form model over it.
struct Banco
{
    // Declared before vm on purpose: members are destroyed in reverse order, so the form and its
    // repositories go first, while the client they hold by raw pointer still exists.
    BancoDePruebas b;
    std::unique_ptr<CrearVehiculoViewModel> vm;

    Banco()
    {
        // Each catalogue level is asked for by the id chosen above it: mar-nissan gives the
        // models, mod-versa the years and a2019 the versions. An id changed in one of the JSON
        // constants must be changed in these paths too.
        auto &s = b.servidor;
        s.cuando("GET", QStringLiteral("/v1/catalogos/marcas"), RespuestaPrueba::json(kMarcas));
        s.cuando("GET", QStringLiteral("/v1/catalogos/marcas/mar-nissan/modelos"), RespuestaPrueba::json(kModelos));
        s.cuando("GET", QStringLiteral("/v1/catalogos/marcas/mar-mb/modelos"),
                 RespuestaPrueba::json(R"([{"id":"mod-clase-c","nombre":"Clase C"}])"));
        s.cuando("GET", QStringLiteral("/v1/catalogos/modelos/mod-versa/anios"), RespuestaPrueba::json(kAnios));
        s.cuando("GET", QStringLiteral("/v1/catalogos/anios/a2019/versiones"), RespuestaPrueba::json(kVersiones));
        // The default sheet is empty, so choosing a model or a version fills no field unless a
        // test scripts this route again.
        s.cuando("POST", QStringLiteral("/v1/catalogos/completar-ficha"), RespuestaPrueba::json(ficha("{}")));
        // Both repositories use the same client, so catalogue and inventory requests end up in the
        // same recorded list and can be counted and ordered together.
        vm = std::make_unique<CrearVehiculoViewModel>(std::make_shared<CatalogRepositoryImpl>(b.cliente.get()),
                                                      std::make_shared<VehiclesRepositoryImpl>(b.cliente.get()));
    }
    ServidorPrueba &servidor() { return b.servidor; }

    // Brand, model, year (and version) chosen as a user would, lists loaded.
    void elegirHasta(bool conVersion)
    {
        // Each level has to be loaded before an id of it is chosen, hence a wait after every step.
        // The waits expect exactly 2 models, 2 years and 3 versions, so a test that scripts lists
        // of other sizes, or a failing one, must make the choices itself.
        esperar(vm->cargarMarcas());
        vm->elegirMarca(QStringLiteral("mar-nissan"));
        QTRY_COMPARE(vm->modelos().size(), 2);
        vm->elegirModelo(QStringLiteral("mod-versa"));
        QTRY_COMPARE(vm->anios().size(), 2);
        vm->elegirAnio(QStringLiteral("a2019"));
        QTRY_COMPARE(vm->versiones().size(), 3);
        if (conVersion)
            vm->elegirVersion(QStringLiteral("v-adv"));
        // Reached with the versions already listed; waiting for the flag as well makes sure no
        // catalogue load is left to change the form during the test's own steps.
        QTRY_VERIFY(!vm->cargandoCatalogo());
    }
};

// Compares bodies by content: once parsed, the order of the keys and the white space no longer
// matter. Text that is not a JSON object gives an empty object.
QJsonObject objeto(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// The class holds no state of its own. Tests that need a server build one locally, so scripts,
// recorded requests and typed values end with the test. The photo threads behind
// lectura::hilosFotos() do not belong to Banco, so a test that holds them back must let them go
// again.
class TestCrearVehiculo : public QObject
{
    Q_OBJECT
private slots:
    void formularioNuevo()
    {
        Banco k;
        QCOMPARE(k.vm->camposFaltantes(),
                 QStringList({u("marca"), u("modelo"), u("año"), u("versión"), u("precio")}));
        QVERIFY(!k.vm->hayDatos());
        // Blanks count differently in the two required fields: a version made of spaces is still
        // missing, while a price of one space is no longer listed as missing. hayDatos() stays
        // false with both in place.
        k.vm->setVersionLibre(u("   "));
        QVERIFY(k.vm->camposFaltantes().contains(u("versión")));
        k.vm->setPrecio(u(" "));
        QVERIFY(!k.vm->camposFaltantes().contains(u("precio")));
        // Blanks alone are no input: leaving asks nothing for them.
        QVERIFY(!k.vm->hayDatos());
        k.vm->setPrecio(u("1"));
        QVERIFY(k.vm->hayDatos());
        QCOMPARE(k.vm->resumen(), u("Vehículo sin catálogo"));
        QCOMPARE(k.vm->tituloVehiculo(), QString());
        // Building the form and typing in it sends nothing; the brands are asked for when
        // cargarMarcas() or another loading call runs.
        QCOMPARE(k.servidor().peticiones().size(), 0);
    }

    // Photos being read belong to the vehicle they were chosen for: the
    // form counts them as a change and names them; emptying the form (the
    // vehicle went to the queue) gives the reading up, so the held file's
    // photo never reaches the next vehicle's form.
    void fotosEnCaminoSonDelFormularioQueLasEligio()
    {
        // A named pipe stands in for a slow photo file. Opening it for reading blocks until
        // somebody opens the writing end, so the import stays in progress for as long as the test
        // wants, without any timing.
        Banco k;
        QTemporaryDir dir;
        const QString tuberia = dir.filePath(u("a.png"));
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0600) == 0);
        // Typed before the photos so that both kinds of unsaved work exist: queSinGuardar() must
        // name the photos first and the typed data second.
        k.vm->setPrecio(u("250000"));
        k.vm->agregarFotosDeArchivos({QUrl::fromLocalFile(tuberia)});
        QVERIFY(k.vm->leyendoFotos());
        QVERIFY(k.vm->cambiosSinGuardar());
        QCOMPARE(k.vm->queSinGuardar(), (QStringList{u("las fotos que se están importando"), u("lo que escribiste")}));
        // Its reader holds the pipe.
        const int escritor = fotos_prueba::escritorDeTuberia(tuberia);
        QVERIFY(escritor >= 0);

        // Called while the reader still waits on the pipe. The checks below follow without a wait,
        // so giving up the reading has to show in the form's state before this call returns.
        k.vm->limpiarFormulario();
        QVERIFY(!k.vm->leyendoFotos());
        QVERIFY(!k.vm->cambiosSinGuardar());
        QCOMPARE(k.vm->importandoFotos(), QString());
        // The photo is written now: the reading was given up and takes nothing.
        const QByteArray png = fotos_prueba::pngDeAncho(40);
        // (Its reader may have let the pipe go already: no signal for that.)
        const auto antes = std::signal(SIGPIPE, SIG_IGN);
        (void)::write(escritor, png.constData(), size_t(png.size()));
        ::close(escritor);
        // Put back so that the signal is ignored for this one write only. The default action of
        // SIGPIPE ends the process, which would take the whole test program down if the reader had
        // already closed its end.
        std::signal(SIGPIPE, antes);
        // Two waits are needed before counting: first the photo threads must finish, then whatever
        // they handed to the main thread must be handled. Without them a count of 0 would prove
        // nothing, since a late photo could still be on its way.
        QVERIFY(lectura::hilosFotos()->waitForDone(10000));
        QVERIFY(esperarInactivo(nullptr));
        QCOMPARE(k.vm->cantidadFotos(), 0);
        QVERIFY(!k.vm->leyendoFotos());
        QCOMPARE(k.vm->avisoFotos(), QString());
    }

    // A camera's photo belongs to the form as it was when the photo was
    // taken: emptied while the photo is prepared, the form takes nothing
    // (the next photo is the new vehicle's); gone meanwhile, the photo is
    // given up and the camera still ends.
    void fotoDeLaCamaraEsDelFormularioQueLaTomo()
    {
        Banco k;
        // The camera has no parent and is held by a QPointer, which turns null when the object is
        // deleted. The last part of the test uses that to see the camera end by itself.
        QPointer<CameraViewModel> camara = new CameraViewModel(std::make_unique<CamaraDePrueba>());
        esperar(camara->iniciar());
        k.vm->recibirDe(camara);
        QSignalSpy salidas(camara.data(), &CameraViewModel::fotoLista);
        {
            // Holds the photo threads so that the captured photo stays in preparation until
            // soltar(). The form can then be emptied at exactly that moment instead of by luck.
            HilosRetenidos retenidos(lectura::hilosFotos());
            camara->capturar();
            QTRY_VERIFY(k.vm->leyendoFotos()); // the device answered: the photo is on its way
            QVERIFY(k.vm->queSinGuardar().contains(u("las fotos que se están importando")));
            k.vm->limpiarFormulario();
            QVERIFY(!k.vm->leyendoFotos());
            retenidos.soltar();
            // The camera still announces the photo that the form gave up. Waiting for that signal
            // is what gives the count of 0 below its meaning: the photo did come out and was not
            // taken.
            QTRY_COMPARE(salidas.size(), 1);
        }
        QCOMPARE(k.vm->cantidadFotos(), 0);
        QVERIFY(!k.vm->leyendoFotos());

        // The camera has to finish the first capture before the next one. This second photo shows
        // that emptying the form did not disconnect it from the camera.
        QTRY_VERIFY(!camara->capturando());
        camara->capturar();
        QTRY_COMPARE(k.vm->cantidadFotos(), 1);
        QVERIFY(!k.vm->leyendoFotos());
        QCOMPARE(k.vm->fotos().constFirst().size(), QSize(1600, 1200));

        QTRY_VERIFY(!camara->capturando());
        {
            HilosRetenidos retenidos(lectura::hilosFotos());
            camara->capturar();
            QTRY_VERIFY(k.vm->leyendoFotos());
            // The form is destroyed while its photo is still held, and the camera is told to end
            // straight after. It must stay alive while the photo is pending, which the next check
            // confirms, and delete itself once the threads are released.
            k.vm.reset();
            camara->desechar();
            QVERIFY(camara);
            retenidos.soltar();
            QTRY_VERIFY(camara.isNull());
        }
        // One signal for each of the three captures, including the one whose form was already
        // gone. The spy keeps its records after the camera it watched has been deleted.
        QCOMPARE(salidas.size(), 3);
    }

    void valoresDerivados()
    {
        Banco k;
        auto &vm = *k.vm;
        // An automatic value may fill an empty field or replace an earlier automatic one, but not
        // something typed. Here 1.6L gives way to 2.0L, and then the typed "2.0 turbo" withstands
        // 1.8L. An absent or empty automatic value leaves the field empty.
        vm.asignarAuto(u("motor"), u("1.6L"));
        QCOMPARE(vm.motor(), u("1.6L"));
        vm.asignarAuto(u("motor"), u("2.0L"));
        QCOMPARE(vm.motor(), u("2.0L"));
        vm.setMotor(u("2.0 turbo"));
        vm.asignarAuto(u("motor"), u("1.8L"));
        QCOMPARE(vm.motor(), u("2.0 turbo"));
        vm.setPuertas(u("5"));
        vm.asignarAuto(u("puertas"), u("4"));
        QCOMPARE(vm.puertas(), u("5"));
        vm.asignarAuto(u("cilindros"), std::nullopt);
        vm.asignarAuto(u("cilindros"), u(""));
        QCOMPARE(vm.cilindros(), QString());
    }

    void cascadaYFicha()
    {
        Banco k;
        // The model's answer arrives after the version was chosen but before the
        // version's answer: it is stale by then and must be discarded.
        k.servidor().cuando("POST", QStringLiteral("/v1/catalogos/completar-ficha"), [](const PeticionGrabada &p) {
            // The body tells the two requests apart: the one that names a modeloId is the model's
            // and the other is the version's. The delays of 600 and 900 ms make the model's answer
            // arrive first, but after the version has been chosen.
            const auto cuerpo = p.json().toObject();
            if (cuerpo.contains(u("modeloId"))) {
                auto r = RespuestaPrueba::json(ficha(R"({"motor":"1.6L del modelo","cilindros":6})"));
                r.demoraMs = 600;
                return r;
            }
            auto r = RespuestaPrueba::json(ficha(R"({"cilindros":4,"combustible":"GASOLINA","transmision":"CVT"})"));
            r.demoraMs = 900;
            return r;
        });
        // Typed before any sheet is asked for, so the version's GASOLINA must not replace it.
        k.vm->setCombustible(u("Diesel"));
        k.elegirHasta(true);
        QTRY_COMPARE(k.vm->cilindros(), u("4"));
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/v1/catalogos/completar-ficha")), 2);
        // The engine comes only in the model's answer, so an empty field shows that the answer was
        // discarded whole. Had it been taken, the form would also have shown 6 cylinders for a
        // while.
        QCOMPARE(k.vm->motor(), QString());
        QCOMPARE(k.vm->combustible(), u("Diesel"));
        QCOMPARE(k.vm->transmision(), etiquetaTransmision(u("CVT")));
        QCOMPARE(k.servidor().peticiones().constLast().json().toObject(),
                 QJsonObject({{u("versionId"), u("v-adv")}}));

        // A new brand empties the lower levels at once; typed fields stay.
        k.vm->elegirMarca(QStringLiteral("mar-kia"));
        // Checked without waiting: elegirMarca() must clear the lower lists and choices before it
        // returns, or the form could pair the new brand with a model of the old one.
        QVERIFY(k.vm->modelos().isEmpty() && k.vm->anios().isEmpty() && k.vm->versiones().isEmpty());
        QVERIFY(!k.vm->modeloSeleccionado() && !k.vm->anioSeleccionado() && !k.vm->versionSeleccionada());
        QCOMPARE(k.vm->combustible(), u("Diesel"));
        // No models route is scripted for Kia, so its load fails, and the message names the brand
        // that was chosen.
        QTRY_VERIFY(k.vm->hayError());
        QCOMPARE(*k.vm->error(), u("No se pudieron cargar los modelos de Kia."));
    }

    void fallasDelCatalogo()
    {
        Banco k;
        // Two kinds of failure give two kinds of message. A 200 with an unreadable body reports
        // that the answer could not be interpreted; a 500 on the versions reports which list
        // failed and for which year. The flag is checked after the first, because a flag left up
        // would look like an endless load.
        k.servidor().cuando("GET", QStringLiteral("/v1/catalogos/marcas"), RespuestaPrueba::json("oops", 200));
        esperar(k.vm->cargarMarcas());
        QCOMPARE(k.vm->error(), std::optional<QString>(u("No se pudo interpretar la respuesta del servidor.")));
        QVERIFY(!k.vm->cargandoCatalogo());

        Banco v;
        v.servidor().cuando("GET", QStringLiteral("/v1/catalogos/anios/a2019/versiones"),
                            RespuestaPrueba::json("{}", 500));
        // Goes down level by level instead of calling elegirHasta(), which would wait for three
        // versions that do not come here.
        esperar(v.vm->cargarMarcas());
        v.vm->elegirMarca(QStringLiteral("mar-nissan"));
        QTRY_COMPARE(v.vm->modelos().size(), 2);
        v.vm->elegirModelo(QStringLiteral("mod-versa"));
        QTRY_COMPARE(v.vm->anios().size(), 2);
        v.vm->elegirAnio(QStringLiteral("a2019"));
        QTRY_COMPARE(v.vm->error(), std::optional<QString>(u("No se pudieron cargar las versiones de 2019.")));
    }

    // A late list for an earlier brand never replaces the list of the newer one.
    void listaTardiaSeDescarta()
    {
        Banco k;
        auto lenta = RespuestaPrueba::json(kModelos);
        // Keeps the Nissan list back for 400 ms so that it arrives after the Mercedes one. If the
        // late list were accepted, the size would go from 1 to 2.
        lenta.demoraMs = 400;
        k.servidor().cuando("GET", QStringLiteral("/v1/catalogos/marcas/mar-nissan/modelos"), lenta);
        esperar(k.vm->cargarMarcas());
        k.vm->elegirMarca(QStringLiteral("mar-nissan"));
        k.vm->elegirMarca(QStringLiteral("mar-mb"));
        QTRY_COMPARE(k.vm->modelos().size(), 1);
        // Both loads counted in the flag: once it drops, the late one has arrived.
        QTRY_VERIFY(!k.vm->cargandoCatalogo());
        QCOMPARE(k.vm->modelos().size(), 1);
        QCOMPARE(k.vm->modelos().constFirst().id, u("mod-clase-c"));
    }

    void descripcion()
    {
        Banco k;
        k.elegirHasta(true);
        auto &vm = *k.vm;
        vm.setMotor(u("1.6L"));
        vm.setCilindros(u("4"));
        vm.setTransmision(u("Automática"));
        vm.setCombustible(u("Gasolina"));
        vm.setCarroceria(u("Sedán"));
        vm.setPuertas(u("4"));
        vm.setPasajeros(u("5"));
        vm.setKilometraje(u("45,000"));
        vm.setColorExterior(u("Blanco"));
        vm.setTipoFactura(u("Agencia"));
        // The text is built from the fields in a fixed order, with values such as "Automática" and
        // "Blanco" put in lower case inside the sentence.
        QCOMPARE(vm.descripcionAutomatica(),
                 u("Nissan Versa 2019 Advance\n\nMotor 1.6L de 4 cilindros, transmisión automática, combustible "
                   "gasolina. Carrocería Sedán, 4 puertas, capacidad para 5 pasajeros. Kilometraje: 45,000 km. "
                   "Color blanco. Factura de agencia."));
        // The description follows the fields by itself but not at once, hence the polling. Reading
        // descripcionAutomatica() gives the text immediately.
        QTRY_COMPARE(vm.descripcion(), vm.descripcionAutomatica());
        vm.setTransmision(u("CVT"));
        // Values that do not read as whole numbers drop out of the text instead of being copied:
        // "4 " removes the cylinders and "45.5" the whole mileage sentence. The rest closes up
        // around them, and the fuel economy gets a sentence of its own.
        vm.setCilindros(u("4 "));
        vm.setKilometraje(u("45.5"));
        vm.setRendimiento(u("15 km/l"));
        QTRY_COMPARE(vm.descripcion(),
                     u("Nissan Versa 2019 Advance\n\nMotor 1.6L, transmisión CVT, combustible gasolina. "
                       "Carrocería Sedán, 4 puertas, capacidad para 5 pasajeros. Rendimiento aproximado de 15 km/l. "
                       "Color blanco. Factura de agencia."));
        // Server codes that stored data put in the fields read as words.
        vm.setTransmision(u("DOBLE_EMBRAGUE"));
        vm.setCombustible(u("DIESEL"));
        QTRY_VERIFY(vm.descripcion().contains(u("transmisión doble embrague, combustible diesel.")));
        vm.setTransmision(u("CVT"));
        vm.setCombustible(u("Gasolina"));
        // Once the description is typed it stays: neither a new colour nor a direct request to
        // refresh it replaces it. Emptying it hands the field back to the automatic text, which
        // then shows the latest colour.
        vm.setDescripcion(u("Mi texto"));
        vm.setColorExterior(u("ROJO"));
        vm.actualizarDescripcionAuto();
        QCOMPARE(vm.descripcion(), u("Mi texto"));
        vm.setDescripcion(QString());
        QTRY_VERIFY(vm.descripcion().contains(u("Color ROJO.")));
    }

    void cuerpoDeCreacion_data()
    {
        QTest::addColumn<bool>("conVersion");
        QTest::addColumn<bool>("consigna");
        QTest::addColumn<QByteArray>("esperado");
        // The expected body also fixes what is absent. An offer of "$240,000", cylinders "4.0" and
        // doors "4," do not read as plain numbers and do not appear, while the colour of one space
        // goes out as typed. The free version is trimmed and the VIN is trimmed and put in
        // capitals.
        QTest::newRow("versión libre") << false << false
            << QByteArray(R"({"brandIds":["mar-nissan"],"modelIds":["mod-versa"],"yearIds":["a2019"],
                "customTrim":"SR Plus","listPrice":250000,"kms":45000,"engine":"1.6L","exteriorColor":" ",
                "vin":"3N1CN8AE5ML812345","description":"Único dueño"})");
        // With a catalogue version chosen, its id goes out as trimIds and the free text "SR Plus",
        // although also typed, is left out. Only the consignment row carries piso.
        QTest::newRow("versión del catálogo en consigna") << true << true
            << QByteArray(R"({"brandIds":["mar-nissan"],"modelIds":["mod-versa"],"yearIds":["a2019"],
                "trimIds":["v-adv"],"listPrice":250000,"kms":45000,"engine":"1.6L","exteriorColor":" ",
                "vin":"3N1CN8AE5ML812345","piso":"CONSIGNA","description":"Único dueño"})");
    }
    void cuerpoDeCreacion()
    {
        QFETCH(bool, conVersion);
        QFETCH(bool, consigna);
        QFETCH(QByteArray, esperado);
        Banco k;
        k.servidor().cuando("POST", QStringLiteral("/api/vehicles"),
                            RespuestaPrueba::json(R"({"id":"veh-1","ref":"A-001"})", 201));
        k.elegirHasta(conVersion);
        auto &vm = *k.vm;
        vm.setModoConsigna(consigna);
        vm.setVersionLibre(u("  SR Plus\t"));
        vm.setPrecio(u("250,000"));
        vm.setPrecioOferta(u("$240,000"));
        vm.setKilometraje(u("45,000"));
        vm.setMotor(u("1.6L"));
        vm.setCilindros(u("4.0"));
        vm.setPuertas(u("4,"));
        vm.setColorExterior(u(" "));
        vm.setVin(u("  3n1cn8ae5ml812345\n"));
        vm.setDescripcion(u("Único dueño"));
        crearYEsperar(vm);
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/api/vehicles")), 1);
        // The VIN's duplicate check and the version's data may answer later.
        const auto p = k.servidor().ultimaA("POST", QStringLiteral("/api/vehicles"));
        // Looks up the last request to this path instead of the last one recorded, since other
        // requests of the form may come after it. The comparison covers the whole object, so an
        // extra key fails as much as a missing one.
        QCOMPARE(p.json().toObject(), objeto(esperado));
        QCOMPARE(vm.vehiculoCreado()->ref, u("A-001"));
        QVERIFY(vm.advertencias().isEmpty());
        QVERIFY(!vm.enviando());
        // A second press never creates the vehicle again.
        crearYEsperar(vm);
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/api/vehicles")), 1);
    }

    // A typed figure that cannot be read is said before anything is sent,
    // whether the vehicle goes up now or joins the upload queue; none is left
    // out of the body without a word.
    void cifraIlegibleSeAvisaAntes_data()
    {
        QTest::addColumn<QByteArray>("campo");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("error");
        const QString precio = u("El precio no es una cantidad válida: escribe sólo el número (por ejemplo 350000 o 350,000.50).");
        const QString oferta = u("El precio de oferta no es una cantidad válida: escribe sólo el número (por ejemplo 350000 o 350,000.50).");
        const QString km = u("El kilometraje no es un número entero: escribe sólo el número (por ejemplo 45000 o 45,000).");
        // The comma is accepted as a thousands separator, but the currency sign is not, so this is
        // refused although "250,000" would be read.
        QTest::newRow("precio con signo") << QByteArray("precio") << u("$250,000") << precio;
        QTest::newRow("oferta en palabras") << QByteArray("precioOferta") << u("240 mil") << oferta;
        QTest::newRow("kilometraje con unidad") << QByteArray("kilometraje") << u("45000 km") << km;
        QTest::newRow("kilometraje con decimales") << QByteArray("kilometraje") << u("45000.5") << km;
        QTest::newRow("kilometraje con letras") << QByteArray("kilometraje") << u("cuarenta mil") << km;
    }

    void cifraIlegibleSeAvisaAntes()
    {
        QFETCH(QByteArray, campo);
        QFETCH(QString, escrito);
        QFETCH(QString, error);
        Banco k;
        k.elegirHasta(true);
        // campo is the name of a Qt property, which lets one test body cover all the fields.
        // setProperty() returns false for a name that is not declared, so a misspelt row fails
        // here and not as a missing error further on.
        QVERIFY(k.vm->setProperty(campo.constData(), escrito));
        k.vm->enviar();
        // Read right after enviar(), with no wait, so the check has to happen before any request
        // starts. No price is typed in the offer and mileage rows, and the message is still the
        // one about the unreadable figure.
        QCOMPARE(k.vm->errorTexto(), error);
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/api/vehicles")), 0);

        // Clears the first message so that the one compared below can only come from the attempt
        // to queue the vehicle. Both ways must give the same text.
        k.vm->limpiarError();
        LoteCargaViewModel lote{std::make_shared<VehiclesRepositoryImpl>(k.b.cliente.get())};
        QVERIFY(!lote.agregarDesdeFormulario(k.vm.get()));
        QCOMPARE(lote.porSubir(), 0);
        QCOMPARE(k.vm->errorTexto(), error);
        QCOMPARE(k.vm->property(campo.constData()).toString(), escrito); // the form keeps what was typed
    }

    // Mileage written with thousands commas (or spaces around it) goes up as the number.
    void kilometrajeConComasSeEnvia()
    {
        Banco k;
        k.servidor().cuando("POST", QStringLiteral("/api/vehicles"),
                            RespuestaPrueba::json(R"({"id":"veh-1","ref":"A-001"})", 201));
        k.elegirHasta(true);
        k.vm->setKilometraje(u("1,045,000"));
        k.vm->enviar();
        QTRY_COMPARE(k.servidor().cuantas("POST", QStringLiteral("/api/vehicles")), 1);
        // The body must carry the number 1045000, not the text with its commas. No price is typed
        // here, and the request goes out all the same.
        QCOMPARE(k.servidor().ultimaA("POST", QStringLiteral("/api/vehicles")).json().toObject().value(u("kms")).toInteger(), 1045000);
        QCOMPARE(k.vm->errorTexto(), QString());
    }

    void creacionFallida()
    {
        Banco k;
        k.servidor().cuando("POST", QStringLiteral("/api/vehicles"),
                            RespuestaPrueba::json(R"({"message":"VIN inválido"})", 400));
        k.elegirHasta(true);
        k.vm->setPrecio(u("1000"));
        crearYEsperar(*k.vm);
        // The server's own message reaches the user unchanged. The sending flag must drop after a
        // failure too, or the form would stay busy.
        QCOMPARE(k.vm->errorTexto(), u("VIN inválido"));
        QVERIFY(!k.vm->vehiculoCreado());
        QVERIFY(!k.vm->enviando());
    }

    // Only the photos failed: the next press uploads them for the same vehicle.
    void reintentoSoloFotos()
    {
        Banco k;
        k.servidor().cuando("POST", QStringLiteral("/api/vehicles"),
                            RespuestaPrueba::json(R"({"id":"veh-9","ref":"A-009","warnings":["Sin VIN"]})", 201));
        // The creation succeeds and the photo upload fails, which leaves the form half done: a
        // created vehicle, an error, the creation's warnings and two photos still to upload.
        k.servidor().cuando("POST", QStringLiteral("/v1/inventory/veh-9/fotos"), RespuestaPrueba::json("{}", 500));
        k.elegirHasta(true);
        k.vm->setPrecio(u("1000"));
        QImage foto(300, 200, QImage::Format_RGB32);
        foto.fill(Qt::red);
        k.vm->agregarFotos({foto, foto});
        crearYEsperar(*k.vm);
        QVERIFY(k.vm->vehiculoCreado());
        QVERIFY(k.vm->hayError());
        QCOMPARE(k.vm->advertencias(), QStringList{u("Sin VIN")});
        QVERIFY(k.vm->faltanFotosPorSubir());
        QCOMPARE(k.vm->fotosComprimidas(), 2);

        k.servidor().cuando("POST", QStringLiteral("/v1/inventory/veh-9/fotos"), RespuestaPrueba::json(R"({"id":"lote-1"})", 201));
        // The spy starts after the failed first press, so the single signal it counts belongs to
        // the second, successful one.
        QSignalSpy listo(k.vm.get(), &CrearVehiculoViewModel::vehiculoListo);
        crearYEsperar(*k.vm);
        // Two presses give one creation and two photo uploads. Both photos travel in the same
        // request, which is why the part named "fotos" is counted twice inside one body.
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/api/vehicles")), 1);
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/v1/inventory/veh-9/fotos")), 2);
        const QByteArray cuerpo = k.servidor().ultimaA("POST", QStringLiteral("/v1/inventory/veh-9/fotos")).cuerpo;
        QCOMPARE(cuerpo.count("name=\"fotos\""), 2);
        QVERIFY(!cuerpo.contains("planos"));
        QVERIFY(!k.vm->hayError());
        QVERIFY(!k.vm->faltanFotosPorSubir());
        QCOMPARE(listo.count(), 1);
    }

    // The form emptied after a vehicle that was created but kept its photos
    // (it went on without them): the next vehicle typed in it is a new one,
    // created with its own request, and its photos go to it.
    void unFormularioVaciadoCreaOtroVehiculo()
    {
        Banco k;
        k.servidor().cuando("POST", QStringLiteral("/api/vehicles"),
                            RespuestaPrueba::json(R"({"id":"veh-9","ref":"A-009"})", 201));
        k.servidor().cuando("POST", QStringLiteral("/v1/inventory/veh-9/fotos"), RespuestaPrueba::json("{}", 500));
        k.elegirHasta(true);
        k.vm->setPrecio(u("1000"));
        QImage foto(300, 200, QImage::Format_RGB32);
        foto.fill(Qt::red);
        k.vm->agregarFotos({foto});
        crearYEsperar(*k.vm);
        QVERIFY(k.vm->vehiculoCreado());
        QVERIFY(k.vm->faltanFotosPorSubir());
        // Remembers how many uploads the first vehicle received, whatever that number is, so the
        // end of the test can show that none was added to it later.
        const int fotosAlPrimero = k.servidor().cuantas("POST", QStringLiteral("/v1/inventory/veh-9/fotos"));

        // Emptying must forget the created vehicle as well as the fields. If the form kept it, the
        // next press would count as a retry and send the new photos to veh-9.
        k.vm->limpiarFormulario();
        QVERIFY(!k.vm->vehiculoCreado());
        QVERIFY(!k.vm->creado());
        k.servidor().cuando("POST", QStringLiteral("/api/vehicles"),
                            RespuestaPrueba::json(R"({"id":"veh-10","ref":"A-010"})", 201));
        k.servidor().cuando("POST", QStringLiteral("/v1/inventory/veh-10/fotos"), RespuestaPrueba::json(R"({"id":"lote-1"})", 201));
        k.elegirHasta(true);
        k.vm->setPrecio(u("2000"));
        k.vm->agregarFotos({foto});
        crearYEsperar(*k.vm);
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/api/vehicles")), 2);
        // The price shows that the second request was built from the newly typed data, 2000 and
        // not the 1000 of the first vehicle.
        QCOMPARE(k.servidor().ultimaA("POST", QStringLiteral("/api/vehicles")).json().toObject().value(u("listPrice")).toDouble(),
                 2000.0);
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/v1/inventory/veh-10/fotos")), 1);
        QCOMPARE(k.servidor().cuantas("POST", QStringLiteral("/v1/inventory/veh-9/fotos")), fotosAlPrimero);
        QCOMPARE(k.vm->refCreado(), u("A-010"));
        QVERIFY(!k.vm->hayError());
    }

    void vinDecodificado()
    {
        Banco k;
        // Sentra comes first, so taking the first model would fail, and two models share the name
        // Versa. The decoded "Versa Advance CVT" has to match by the name it contains, and of the
        // equal names the first one is taken.
        k.servidor().cuando("GET", QStringLiteral("/v1/catalogos/marcas/mar-nissan/modelos"),
                            RespuestaPrueba::json(R"([{"id":"mod-sentra","nombre":"Sentra"},
                                                      {"id":"mod-versa","nombre":"Versa"},
                                                      {"id":"mod-versa2","nombre":"Versa"}])"));
        k.servidor().cuando("GET", QStringLiteral("/v1/catalogos/modelos/mod-versa/anios"),
                            RespuestaPrueba::json(R"([{"id":"a2019","anio":2019},{"id":"a2018","anio":2018}])"));
        k.vm->setMotor(u("1.8 typed"));
        VinDecodificado vin;
        vin.marca = u("NISSAN");
        vin.modelo = u("Versa Advance CVT");
        // Some VINs fit more than one model year. Both candidates exist in the catalogue, and
        // 2019, the later one, must be chosen.
        vin.anioCandidatos = {2018, 2019};
        DetallesVin d;
        d.motorLitros = 2.0;
        d.cilindros = 4;
        d.transmision = u("CVT");
        d.puertas = 4;
        vin.detalles = d;
        esperar(k.vm->aplicarVinDecodificado(vin));
        QCOMPARE(k.vm->marcaSeleccionada()->id, u("mar-nissan"));
        QCOMPARE(k.vm->modeloSeleccionado()->id, u("mod-versa"));
        QCOMPARE(k.vm->anioSeleccionado()->id, u("a2019"));
        // The engine typed beforehand withstands the 2.0 litres of the VIN, while the empty doors
        // field takes its 4.
        QCOMPARE(k.vm->motor(), u("1.8 typed"));
        QCOMPARE(k.vm->puertas(), u("4"));
        // Transmission narrows to the only CVT version, chosen and recorded.
        QCOMPARE(k.vm->versionSeleccionada()->id, u("v-exc"));
        QCOMPARE(k.vm->versionAutomaticaId(), std::optional<QString>(u("v-exc")));
        QTRY_VERIFY(!k.vm->cargandoCatalogo());
        QVERIFY(!k.vm->hayError());
    }

    void vinConGuiones()
    {
        Banco k;
        VinDecodificado vin;
        // Lower case and a hyphen still match "Mercedes Benz". With an empty model the choice
        // stops at the brand, without guessing a model.
        vin.marca = u("mercedes-benz");
        vin.modelo = u("");
        esperar(k.vm->aplicarVinDecodificado(vin));
        QCOMPARE(k.vm->marcaSeleccionada()->id, u("mar-mb"));
        QVERIFY(!k.vm->modeloSeleccionado());

        Banco f;
        // If the brands cannot be loaded, the decoded VIN is dropped quietly: nothing is chosen,
        // no error is shown and the loading flag goes down.
        f.servidor().cuando("GET", QStringLiteral("/v1/catalogos/marcas"), RespuestaPrueba::json("{}", 500));
        esperar(f.vm->aplicarVinDecodificado(vin));
        QVERIFY(!f.vm->marcaSeleccionada());
        QVERIFY(!f.vm->hayError());
        QVERIFY(!f.vm->cargandoCatalogo());
    }

    void anuncioResuelto()
    {
        Banco k;
        k.servidor().cuando("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"),
                            RespuestaPrueba::json(R"({"marca":{"id":"mar-nissan","nombre":"Nissan"},
              "modelo":{"id":"mod-versa","nombre":"Versa"},"anio":{"id":"a2019","anio":2019},
              "alternativas":{"marcas":[],"versiones":[{"id":"v-nada","nombre":"X"},{"id":"v-adv","nombre":"Advance"}]},
              "versionLibre":"Advance Plus",
              "derivados":{"precioLista":185000.75,"kilometraje":45000,"color":"Rojo","combustible":"GASOLINA"},
              "correcciones":[{"campo":"modelo","escrito":"Verza","corregido":"Versa"}],
              "advertencias":["Revisa el precio"]})"));
        // The ad treats the two typed values differently: its price replaces the typed "1", while
        // its colour does not replace "Blanco".
        k.vm->setPrecio(u("1"));
        k.vm->setColorExterior(u("Blanco"));
        const bool ok = esperar(k.vm->resolverAnuncio(u("Nissan Verza 2019"), 2019));
        QVERIFY(ok);
        // The resolver must be the very first request, carrying just the text and the year.
        QCOMPARE(k.servidor().peticiones().at(0).json().toObject(),
                 QJsonObject({{u("texto"), u("Nissan Verza 2019")}, {u("anio"), 2019}}));
        // The cents are cut off and not rounded: 185000.75 becomes 185000, where rounding would
        // give 185001.
        QCOMPARE(k.vm->precio(), u("185000"));
        QCOMPARE(k.vm->kilometraje(), u("45000"));
        QCOMPARE(k.vm->colorExterior(), u("Blanco"));
        QCOMPARE(k.vm->combustible(), u("Gasolina"));
        QCOMPARE(k.vm->anioSeleccionado()->id, u("a2019"));
        // The server named no definite version, so none is chosen and the candidates are only
        // suggested. Of the two, v-nada is not among the versions of a2019 and is removed, which
        // leaves v-adv.
        QVERIFY(!k.vm->versionSeleccionada());
        QCOMPARE(k.vm->versionesSugeridas().size(), 1);
        QCOMPARE(k.vm->versionesSugeridas().constFirst().id, u("v-adv"));
        QCOMPARE(k.vm->versionLibreSugerida(), std::optional<QString>(u("Advance Plus")));
        QCOMPARE(k.vm->correccionesAnuncio().size(), 1);
        QCOMPARE(k.vm->advertenciasAnuncio(), QStringList{u("Revisa el precio")});
    }

    // Emptying the form after queueing keeps the ad's corrections and
    // warnings; reading the next ad forgets them even when its resolution fails.
    void avisosDelAnuncioHastaElSiguiente()
    {
        // Built without Banco because the import model brings its own form, reached through
        // formulario().
        BancoDePruebas b;
        b.servidor.cuando("GET", QStringLiteral("/v1/catalogos/marcas"), RespuestaPrueba::json(kMarcas));
        b.servidor.cuando("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"),
                          RespuestaPrueba::json(R"({"alternativas":{"marcas":[],"versiones":[]},"derivados":{},
              "correcciones":[{"campo":"modelo","escrito":"Verza","corregido":"Versa"}],
              "advertencias":["Revisa el precio"]})"));
        AnuncioImportViewModel vm(std::make_shared<CatalogRepositoryImpl>(b.cliente.get()),
                                  std::make_shared<VehiclesRepositoryImpl>(b.cliente.get()));
        CrearVehiculoViewModel *f = vm.formulario();
        vm.setTextoAnuncio(u("Nissan Verza 2019 $185,000"));
        esperar(vm.extraer());
        QCOMPARE(f->correccionesAnuncio().size(), 1);
        // Emptying the form takes away the vehicle, but the user still has to be able to read what
        // the ad's reading corrected.
        f->limpiarFormulario();
        QCOMPARE(f->correccionesAnuncio().size(), 1);
        QCOMPARE(f->advertenciasAnuncio(), QStringList{u("Revisa el precio")});

        b.servidor.cuando("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"), RespuestaPrueba::json("{}", 503));
        vm.setTextoAnuncio(u("Kia Rio 2018"));
        esperar(vm.extraer());
        QVERIFY(f->correccionesAnuncio().isEmpty());
        QVERIFY(f->advertenciasAnuncio().isEmpty());
    }

    void anuncioSinServidorYLocal()
    {
        Banco k;
        k.servidor().cuando("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"), RespuestaPrueba::json("{}", 503));
        k.servidor().cuando("GET", QStringLiteral("/v1/catalogos/marcas"),
                            RespuestaPrueba::json(R"([{"id":"m1","nombre":"Kia"},{"id":"mar-mb","nombre":"Mercedes-Benz"},
                                                      {"id":"mar-nissan","nombre":"Nissan"}])"));
        k.servidor().cuando("GET", QStringLiteral("/v1/catalogos/marcas/mar-mb/modelos"),
                            RespuestaPrueba::json(R"([{"id":"mod-clase-c","nombre":"Clase C"}])"));
        const QString texto = u("Vendo MERCEDES BENZ clase c 2019, también acepto Kia a cuenta");
        // A failed resolution answers false and leaves the form without a brand, so the caller can
        // go on to match the text locally.
        QVERIFY(!esperar(k.vm->resolverAnuncio(texto, 2019)));
        QVERIFY(!k.vm->marcaSeleccionada());
        // Kia is first in the catalogue and also appears in the text, yet Mercedes-Benz must win,
        // so catalogue order does not decide. Capitals and the missing hyphen do not prevent the
        // match. No year is passed, so the choice ends at the model even though the text contains
        // 2019.
        esperar(k.vm->emparejarAnuncioLocal(texto, std::nullopt));
        QCOMPARE(k.vm->marcaSeleccionada()->id, u("mar-mb"));
        QCOMPARE(k.vm->modeloSeleccionado()->id, u("mod-clase-c"));
        QVERIFY(!k.vm->anioSeleccionado());
        QCOMPARE(k.servidor().cuantas("GET", QStringLiteral("/v1/catalogos/anios/a2019/versiones")), 0);
        QTRY_VERIFY(!k.vm->cargandoCatalogo());
    }

    void eleccionDeVersion_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("transmision");
        QTest::addColumn<QString>("cilindros");
        QTest::addColumn<bool>("siempre");
        QTest::addColumn<QString>("elegida");
        // Typed words are turned into codes before comparing: "Automática" finds AUTOMATICA and
        // "ESTÁNDAR" finds MANUAL. "2,0 turbo" is read as 2.0, which only Exclusive has. "1.6"
        // leaves Sense and Advance, so nothing is chosen unless siempre is true, and then the
        // first of the two is.
        QTest::newRow("automática con acento") << u("") << u("Automática") << u("") << false << u("v-adv");
        QTest::newRow("estándar") << u("") << u("ESTÁNDAR") << u("") << false << u("v-sense");
        QTest::newRow("cilindrada con coma") << u("2,0 turbo") << u("") << u("") << false << u("v-exc");
        QTest::newRow("dos quedan, no elige") << u("1.6") << u("") << u("") << false << u("");
        QTest::newRow("dos quedan, elige el primero") << u("1.6") << u("") << u("") << true << u("v-sense");
    }
    void eleccionDeVersion()
    {
        QFETCH(QString, motor);
        QFETCH(QString, transmision);
        QFETCH(QString, cilindros);
        QFETCH(bool, siempre);
        QFETCH(QString, elegida);
        Banco k;
        k.vm->setMotor(motor);
        k.vm->setTransmision(transmision);
        k.vm->setCilindros(cilindros);
        // The year's id is enough to load the versions; no brand or model is chosen here.
        esperar(k.vm->elegirVersionAutomatica(u("a2019"), std::nullopt, siempre, std::nullopt, std::nullopt));
        QCOMPARE(k.vm->versiones().size(), 3);
        QCOMPARE(k.vm->versionSeleccionada() ? k.vm->versionSeleccionada()->id : QString(), elegida);
        // An automatic id is recorded only in the row where siempre is true. The first three rows
        // do choose a version, and still record none.
        QCOMPARE(k.vm->versionAutomaticaId().has_value(), siempre);
    }

    void versionEnElTextoYCilindros()
    {
        Banco k;
        k.servidor().cuando("GET", QStringLiteral("/v1/catalogos/anios/a1/versiones"),
                            RespuestaPrueba::json(R"([{"id":"x1","nombre":""},{"id":"x2","nombre":"GT"},
                                                      {"id":"x3","nombre":"GT Line"},{"id":"x4","nombre":"Sport v6"},
                                                      {"id":"x5","nombre":"Sport L4"}])"));
        // The text contains both "GT" and "GT-LINE", and the longer name must win, with the hyphen
        // counting as a space. The version with an empty name must not match, although an empty
        // string is contained in any text.
        esperar(k.vm->elegirVersionAutomatica(u("a1"), u("Kia Rio GT-LINE 2020"), false, std::nullopt, std::nullopt));
        QCOMPARE(k.vm->versionSeleccionada()->id, u("x3"));
        QVERIFY(!k.vm->versionAutomaticaId());
        Banco c;
        c.servidor().cuando("GET", QStringLiteral("/v1/catalogos/anios/a1/versiones"),
                            RespuestaPrueba::json(R"([{"id":"x4","nombre":"Sport v6"},{"id":"x5","nombre":"Sport L4"}])"));
        c.vm->setCilindros(u("6"));
        // "sport" fits both versions, so the typed 6 cylinders decide: the name "Sport v6" states
        // that number and "Sport L4" states 4.
        esperar(c.vm->elegirVersionAutomatica(u("a1"), std::nullopt, true, u("sport"), std::nullopt));
        QCOMPARE(c.vm->versionSeleccionada()->id, u("x4"));
        QCOMPARE(c.vm->versionAutomaticaId(), std::optional<QString>(u("x4")));
    }

    void vinDuplicado()
    {
        Banco k;
        // The search also returns a VIN that merely begins with the one typed and has one
        // character more. It must be skipped, and the real duplicate found although the server
        // writes it in lower case.
        k.servidor().cuando("GET", QStringLiteral("/v1/inventory?search=3N1CN8AE5ML812345&pageSize=5"),
                            RespuestaPrueba::json(R"({"data":[{"id":"x","vin":"3N1CN8AE5ML8123450"},
                                                              {"id":"veh-7","vin":"3n1cn8ae5ml812345"}],
                                                     "pagination":{"page":1,"pageSize":5,"total":2,"totalPages":1}})"));
        // Setting the VIN starts its check.
        k.vm->setVin(u(" 3n1cn8ae5ml812345 \n"));
        QTRY_VERIFY(k.vm->vinDuplicado());
        QCOMPARE(k.vm->vinDuplicado()->id, u("veh-7"));
        // One character short, so it cannot be a whole VIN. The earlier duplicate disappears at
        // once and no new request is sent, which keeps the total at 1.
        k.vm->setVin(u("3N1CN8AE5ML81234"));
        QVERIFY(!k.vm->vinDuplicado());
        QCOMPARE(k.servidor().peticiones().size(), 1);

        // The answer for an older VIN arrives first and does not land on the newer one.
        auto vieja = RespuestaPrueba::json(R"({"data":[{"id":"veh-7","vin":"3N1CN8AE5ML812345"}],
                                              "pagination":{"page":1,"pageSize":5,"total":1,"totalPages":1}})");
        // The older VIN's answer comes after 200 ms and the newer one's after 700 ms, so the stale
        // answer arrives while the newer check is still pending.
        vieja.demoraMs = 200;
        k.servidor().cuando("GET", QStringLiteral("/v1/inventory?search=3N1CN8AE5ML812345&pageSize=5"), vieja);
        auto nueva = RespuestaPrueba::json(R"({"data":[],
                                              "pagination":{"page":1,"pageSize":5,"total":0,"totalPages":0}})");
        nueva.demoraMs = 700;
        k.servidor().cuando("GET", QStringLiteral("/v1/inventory?search=1HGCM82633A004352&pageSize=5"), nueva);
        QSignalSpy respuestas(k.vm.get(), &CrearVehiculoViewModel::vinDuplicadoChanged);
        k.vm->setVin(u("3N1CN8AE5ML812345"));
        k.vm->setVin(u("1HGCM82633A004352"));
        // wait() returns at the first change signalled after it starts. If the stale answer were
        // accepted, that change would bring veh-7 and the next check would fail.
        QVERIFY(respuestas.wait(pruebas::kEspera));
        QVERIFY(!k.vm->vinDuplicado());
    }

    // A VIN brought by a consignment is checked as a typed one is.
    void vinDeUnaConsigna()
    {
        Banco k;
        k.servidor().cuando("GET", QStringLiteral("/v1/inventory?search=3N1CN8AE5ML812345&pageSize=5"),
                            RespuestaPrueba::json(R"({"data":[{"id":"veh-7","vin":"3N1CN8AE5ML812345"}],
                                                     "pagination":{"page":1,"pageSize":5,"total":1,"totalPages":1}})"));
        esperar(k.vm->cargarDesdeConsigna(DatosAutoConsigna{}, u("3N1CN8AE5ML812345"), std::nullopt));
        QTRY_VERIFY(k.vm->vinDuplicado());
        QCOMPARE(k.vm->vinDuplicado()->id, u("veh-7"));
    }

    void consigna()
    {
        Banco k;
        DatosAutoConsigna d;
        // The consignment brings ids, and each can only be chosen once the list above it has been
        // loaded. A version selected at the end shows that the whole chain was followed.
        d.marcaId = u("mar-nissan");
        d.modeloId = u("mod-versa");
        d.anioId = u("a2019");
        d.versionId = u("v-adv");
        d.precio = u("250000");
        d.motor = u("1.6L");
        esperar(k.vm->cargarDesdeConsigna(d, u("VIN123"), 45000));
        QCOMPARE(k.vm->versionSeleccionada()->id, u("v-adv"));
        QCOMPARE(k.vm->vin(), u("VIN123"));
        QCOMPARE(k.vm->kilometraje(), u("45000"));
        QCOMPARE(k.vm->precio(), u("250000"));
        QCOMPARE(k.vm->colorExterior(), QString());
        // Blank fields come back out as absent values, not as spaces, while the ids and the engine
        // return as they went in.
        k.vm->setPrecio(u("  "));
        k.vm->setVersionLibre(u(" \n"));
        const DatosAutoConsigna salida = k.vm->datosAutoConsigna();
        QCOMPARE(salida.marcaId, d.marcaId);
        QCOMPARE(salida.versionId, d.versionId);
        QVERIFY(!salida.precio && !salida.versionLibre && !salida.marcaTexto && !salida.anio);
        QCOMPARE(salida.motor, d.motor);

        // Without any data the form still loads the brands, so the user can start choosing, and it
        // selects none.
        Banco vacio;
        esperar(vacio.vm->cargarDesdeConsigna(DatosAutoConsigna{}, std::nullopt, std::nullopt));
        QCOMPARE(vacio.vm->marcas().size(), 3);
        QVERIFY(!vacio.vm->marcaSeleccionada());
        QTRY_VERIFY(!vacio.vm->cargandoCatalogo());
    }

    void limpiar()
    {
        Banco k;
        k.elegirHasta(true);
        k.vm->setPrecio(u("1"));
        k.vm->asignarAuto(u("motor"), u("1.6L"));
        k.vm->limpiarFormulario();
        // The brands stay loaded, as they belong to the catalogue and not to the vehicle. Choices,
        // fields and the record of automatic values do go; a record left behind could be mistaken
        // for the next vehicle's.
        QCOMPARE(k.vm->marcas().size(), 3);
        QVERIFY(!k.vm->marcaSeleccionada());
        QVERIFY(k.vm->precio().isEmpty() && k.vm->motor().isEmpty());
        QVERIFY(k.vm->valoresAuto().isEmpty());
        QVERIFY(!k.vm->hayDatos());
        QCOMPARE(k.vm->textoFaltantes(), u("Falta: marca, modelo, año, versión, precio."));
    }

    // The technical sheet asked for before the form was emptied never lands
    // in the emptied form.
    void fichaTardiaTrasLimpiar()
    {
        Banco k;
        auto tardia = RespuestaPrueba::json(ficha(R"({"motor":"1.6L","cilindros":4})"));
        // The server holds these answers until soltarRetenidas(), which puts the emptying between
        // request and answer without relying on delays.
        tardia.retenida = true;
        k.servidor().cuando("POST", QStringLiteral("/v1/catalogos/completar-ficha"), tardia);
        k.elegirHasta(true);
        // Both sheet requests, the model's and the version's, must be waiting before the form is
        // emptied.
        QTRY_COMPARE(k.servidor().retenidas(), 2);
        k.vm->limpiarFormulario();
        // Created after the emptying, so the change made by the emptying itself is not counted.
        QSignalSpy valores(k.vm.get(), &CrearVehiculoViewModel::motorChanged);
        QSignalSpy enviadas(&k.servidor(), &ServidorPrueba::respuestaEnviada);
        QCOMPARE(k.servidor().soltarRetenidas(), 2);
        QTRY_COMPARE(enviadas.size(), 2);
        // An answer that was sent may not have been handled yet. Waiting until nothing is in
        // progress makes the zero below mean that both answers were ignored.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(valores.size(), 0);
        QCOMPARE(k.vm->motor(), QString());
        QCOMPARE(k.vm->cilindros(), QString());
    }

    void reglas()
    {
        // The catalogue key ignores capitals, outer spaces, accents and the difference between
        // hyphen and space.
        QCOMPARE(alta::claveCatalogo(u(" Mercedes-Benz ")), alta::claveCatalogo(u("MERCEDES BENZ")));
        QCOMPARE(alta::claveCatalogo(u("Ñandú")), u("nandu"));
        // The decimal comma becomes a point, and the 6 of "V6" is not taken for the engine size.
        // "10.5" gives nothing: it must not be read as 0.5.
        QCOMPARE(alta::extraerCilindrada(u("V6 3,5 L")), std::optional<QString>(u("3.5")));
        QCOMPARE(alta::extraerCilindrada(u("10.5")), std::optional<QString>());
        // The text names two gearboxes and the more specific one, DCT, wins over "automática". An
        // unknown trade word gives no code.
        QCOMPARE(alta::codigoTransmision(u("DCT automática")), std::optional<QString>(u("DOBLE_EMBRAGUE")));
        QCOMPARE(alta::codigoTransmision(u("Xtronic")), std::optional<QString>());
        // Known codes are turned into words; other text, such as the lower-case "gasolina", is
        // returned as it came.
        QCOMPARE(alta::etiquetaCombustible(u("gasolina")), u("gasolina"));
        QCOMPARE(alta::etiquetaCombustible(u("HIBRIDO")), u("Híbrido"));
        QCOMPARE(alta::formatoEntero(1200), u("1,200"));
    }
};

VELOCARA_TEST_MAIN(TestCrearVehiculo)

} // namespace tst_crearvehiculo

#include "tst_crearvehiculo.moc"
