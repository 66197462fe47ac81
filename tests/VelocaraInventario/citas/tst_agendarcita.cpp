/*
 * Exercises the appointment booking view model against a test server whose JSON replies are
 * assembled as text by the helpers at the top. A test creates a Banco, registers replies for the
 * availability GET and, where a booking is sent, for the POST, then builds the view model with a
 * fixed current time and drives it: load a day, choose a slot, book. Outcomes are read from the
 * view model's properties and signals and from the requests the server recorded. Replies must be
 * registered before the call that triggers the request. The time zone is process-wide state, so it
 * is put back to UTC after a test. Grouping appointments by day is checked separately, without a
 * server.
 */
#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "citas/AgendarCitaViewModel.h"
#include "citas/BorradorCita.h"
#include "citas/FormatoCitas.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimeZone>

#include <ctime>

namespace tst_agendarcita {

namespace {
// Builds one slot as a JSON object. The arguments are pasted in unescaped, so they must not hold
// quotes or backslashes; extra lands just before the closing brace and has to bring its own
// leading comma.
QByteArray casilla(const char *inicio, const char *hora, const char *estado, const char *extra = "")
{
    return QByteArray(R"({"inicio":")") + inicio + R"(","hora":")" + hora + R"(","estado":")" + estado + "\"" + extra
        + "}";
}

// Wraps slots made by casilla() in a day's availability reply. An empty list gives "casillas":[],
// which together with atiende tells a closed day from one that is open but has no slots.
QByteArray disponibilidad(const char *fecha, bool atiende, const QList<QByteArray> &casillas)
{
    QByteArray items;
    // The comma goes before a slot only when something precedes it, so two slots give "a,b" and
    // the array never ends in a comma, which JSON rejects.
    for (const QByteArray &c : casillas)
        items += (items.isEmpty() ? "" : ",") + c;
    return QByteArray(R"({"fecha":")") + fecha + R"(","sucursal":"Centro","atiende":)" + (atiende ? "true" : "false")
        + R"(,"duracionMinutos":30,"casillas":[)" + items + "]}";
}

// The reply to an accepted booking. 16:30Z is 10:30 at six hours behind UTC, which keeps inicio
// and hora consistent with the free slot of the first test.
const QByteArray kCita = R"({"id":"c1","tipo":"DETALLADO","estado":"PROGRAMADA","inicio":"2026-03-14T16:30:00Z",)"
                         R"("fin":"2026-03-14T17:00:00Z","hora":"10:30","fechaLocal":"2026-03-14","creadaPor":"Ana"})";

// The vehicle handed to the view model; its id is what the tests expect as vehiculoId in the query
// and in the booking body.
VehiculoListado unidad()
{
    VehiculoListado v;
    v.id = QStringLiteral("veh-7");
    v.brand.nombre = QStringLiteral("Mazda");
    v.model.nombre = QStringLiteral("CX-5");
    v.year = 2021;
    return v;
}

// Changes the zone of the whole process. tzset() makes the C library read TZ again. Call it before
// building the view model, since the local day is derived from the zone.
void ponerZona(const QByteArray &zona)
{
    qputenv("TZ", zona);
    tzset();
}

// The order of the members matters: repo is initialised from banco's client, so banco must be
// declared first. Destruction runs in reverse, so this reference to the repository goes before the
// client it was given.
struct Banco
{
    BancoDePruebas banco;
    std::shared_ptr<CitasRepositoryImpl> repo = std::make_shared<CitasRepositoryImpl>(banco.cliente.get());
};
} // namespace

// Qt Test runs the private slots in order of declaration; one ending in _data supplies the rows
// for the slot of the same name, which then runs once per row.
class TestAgendarCita : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also when a check failed and
    // returned early, so Chihuahua's zone can't leak into a later test.
    void cleanup() { ponerZona("UTC"); }

    // The day asked for is the local calendar day; the booking carries the
    // slot's own instant, whatever this computer's zone.
    void diaLocalEInstanteDeLaCasilla_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QString>("clave");
        QTest::newRow("Chihuahua") << QByteArray("America/Chihuahua") << QStringLiteral("2026-03-13");
        QTest::newRow("UTC") << QByteArray("UTC") << QStringLiteral("2026-03-14");
    }
    void diaLocalEInstanteDeLaCasilla()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QString, clave);
        ponerZona(zona);
        Banco b;
        // The server answers with the 14th whatever day is asked for. The rows therefore differ
        // only in the query, and the booked instant must come out the same in both zones.
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"), [&](const PeticionGrabada &) {
            return RespuestaPrueba::json(disponibilidad(
                "2026-03-14", true,
                {casilla("2026-03-14T16:00:00.000Z", "10:00", "OCUPADA"),
                 casilla("2026-03-14T16:30:00.000Z", "10:30", "LIBRE")}));
        });
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/citas"), RespuestaPrueba::json(kCita, 201));
        // 05:30 UTC is still the 13th in Chihuahua (six hours behind).
        AgendarCitaViewModel vm(unidad(), b.repo, QDateTime(QDate(2026, 3, 14), QTime(5, 30), QTimeZone::utc()));
        // The load has to finish before the query is read from the last recorded request and
        // before there are slots to choose from.
        esperar(vm.cargar());
        const PeticionGrabada disp = b.banco.servidor.ultima();
        QCOMPARE(disp.query, QStringLiteral("fecha=") + clave + QStringLiteral("&vehiculoId=veh-7"));
        // Only LIBRE slots are counted: one of the two here. Having a free slot is not enough to
        // book, so puedeAgendar() stays false until one is chosen.
        QCOMPARE(vm.pie(), QStringLiteral("1 horarios libres en Centro."));
        QVERIFY(!vm.puedeAgendar());
        vm.elegir(0); // taken: nothing happens
        QVERIFY(!vm.haySeleccion());
        vm.elegir(1);
        QVERIFY(vm.puedeAgendar());
        QCOMPARE(vm.casillas().at(1).toMap().value("hora").toString(), QStringLiteral("10:30 a. m."));
        QCOMPARE(vm.casillas().at(1).toMap().value("accesible").toString(), QStringLiteral("10:30 a. m., libre"));
        // Index 1 is the kind sent as DETALLADO. The notes hold only spaces and a line break,
        // which must leave the notas key out of the body altogether rather than send blank text.
        vm.setTipo(1);
        vm.setNotas(QStringLiteral("  \n "));
        const auto cita = esperar(vm.agendar());
        QVERIFY(cita.has_value());
        // Read from the last request, so this also relies on no other request following the POST
        // on success.
        const QJsonObject cuerpo = QJsonDocument::fromJson(b.banco.servidor.ultima().cuerpo).object();
        QCOMPARE(cuerpo.value("inicio").toString(), QStringLiteral("2026-03-14T16:30:00.000Z"));
        QCOMPARE(cuerpo.value("tipo").toString(), QStringLiteral("DETALLADO"));
        QCOMPARE(cuerpo.value("vehiculoId").toString(), QStringLiteral("veh-7"));
        QVERIFY(!cuerpo.contains("notas"));
    }

    // Two days are asked for in quick succession and the first day's reply arrives last. Only the
    // reply for the day now chosen may fill the grid.
    void laRespuestaTardiaDeOtroDiaNoReemplazaLaGrilla()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"), [](const PeticionGrabada &p) {
            if (p.query.contains(QStringLiteral("2026-04-01"))) {
                RespuestaPrueba lenta = RespuestaPrueba::json(
                    disponibilidad("2026-04-01", true, {casilla("2026-04-01T15:00:00Z", "09:00", "LIBRE")}));
                lenta.retenida = true; // released once the other day's has come
                return lenta;
            }
            return RespuestaPrueba::json(disponibilidad("2026-04-02", true,
                                                        {casilla("2026-04-02T15:00:00Z", "09:00", "OCUPADA"),
                                                         casilla("2026-04-02T15:30:00Z", "09:30", "OCUPADA")}));
        });
        AgendarCitaViewModel vm(unidad(), b.repo, QDateTime(QDate(2026, 3, 30), QTime(12, 0)));
        vm.setFecha(QDate(2026, 4, 1));
        vm.setFecha(QDate(2026, 4, 2));
        QTRY_COMPARE_WITH_TIMEOUT(b.banco.servidor.peticiones().size(), 2, 5000);
        // Loading ends although the first day's reply is still held: the flag follows the newest
        // request, not the superseded one.
        QTRY_VERIFY_WITH_TIMEOUT(!vm.cargando(), 5000);
        // Past the slow reply too: the grid must still be the 2nd's.
        QSignalSpy cambios(&vm, &AgendarCitaViewModel::casillasChanged);
        // A count of 1 proves the slow reply really was still pending, so the checks below do test
        // a late arrival.
        QCOMPARE(b.banco.servidor.soltarRetenidas(), 1);
        // Gives the released reply time to be processed. Without this wait the signal count would
        // be zero merely because nothing had arrived yet.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(vm.disponibilidad()->fecha, QStringLiteral("2026-04-02"));
        QCOMPARE(vm.pie(), QStringLiteral("Ya no quedan horarios libres ese día."));
    }

    // Opened again from a refusal's notice: the slot that was sent is
    // chosen again once its day's slots have come, while it is still free.
    void reabrirEligeLaCasillaEnviada_data()
    {
        QTest::addColumn<QByteArray>("estado");
        QTest::addColumn<bool>("elegida");
        QTest::newRow("libre") << QByteArray("LIBRE") << true;
        QTest::newRow("tomada desde entonces") << QByteArray("OCUPADA") << false;
    }
    void reabrirEligeLaCasillaEnviada()
    {
        QFETCH(QByteArray, estado);
        QFETCH(bool, elegida);
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"), [&](const PeticionGrabada &p) {
            // The day the view model starts on gets no slots, so any selection found afterwards
            // can only come from the draft's day, 2 April.
            if (!p.query.contains(QStringLiteral("2026-04-02")))
                return RespuestaPrueba::json(disponibilidad("2026-03-30", true, {}));
            return RespuestaPrueba::json(disponibilidad("2026-04-02", true,
                                                        {casilla("2026-04-02T15:00:00Z", "09:00", "LIBRE"),
                                                         casilla("2026-04-02T15:30:00Z", "09:30", estado.constData())}));
        });
        AgendarCitaViewModel vm(unidad(), b.repo, QDateTime(QDate(2026, 3, 30), QTime(12, 0)));
        BorradorCita borrador;
        borrador.tipo = 1;
        borrador.notas = QStringLiteral("Traer llaves");
        borrador.dia = QDate(2026, 4, 2);
        // 15:30Z is the instant of the second slot, at index 1. The 09:00 slot stays free in both
        // rows and must not be chosen in its place.
        borrador.inicio = QDateTime(QDate(2026, 4, 2), QTime(15, 30), QTimeZone::utc());
        vm.restaurar(QVariant::fromValue(borrador), QStringLiteral("Ese horario ya no está."));
        // restaurar() is not awaited, and the slot can be chosen again only after its day has
        // loaded, so the test waits until nothing is in progress.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(vm.disponibilidad()->fecha, QStringLiteral("2026-04-02"));
        QCOMPARE(vm.haySeleccion(), elegida);
        if (elegida)
            QCOMPARE(*vm.seleccionada(), borrador.inicio);
        QCOMPARE(vm.casillas().at(0).toMap().value("elegida").toBool(), false);
        QCOMPARE(vm.casillas().at(1).toMap().value("elegida").toBool(), elegida);
        // The kind and the notes come back in both rows, even when the slot has been taken
        // meanwhile.
        QCOMPARE(vm.tipo(), 1);
        QCOMPARE(vm.notas(), QStringLiteral("Traer llaves"));
    }

    // Setting the day already shown sends no request. It also covers a day without attention,
    // which has its own footer text instead of the one for a day whose slots are gone.
    void elMismoDiaNoRecarga()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"),
                                RespuestaPrueba::json(disponibilidad("2026-03-30", false, {})));
        AgendarCitaViewModel vm(unidad(), b.repo, QDateTime(QDate(2026, 3, 30), QTime(9, 0)));
        vm.setFecha(QDate(2026, 3, 30));
        QCOMPARE(b.banco.servidor.peticiones().size(), 0);
        esperar(vm.cargar());
        QCOMPARE(vm.pie(), QStringLiteral("Ese día no hay atención. Elige otro."));
        QVERIFY(vm.casillas().isEmpty());
        // The last day on offer is 60 days after the starting one: 1 day left in March, 30 in
        // April and 29 in May.
        QCOMPARE(vm.diaMaximo(), QDate(2026, 5, 29));
    }

    // A refused booking (401, or any failure) never reads as booked: the
    // error stays, the slots reload and the choice is dropped.
    void unaFallaNoSeMuestraComoExito_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("texto");
        QTest::newRow("401") << 401 << QByteArray("{}")
                             << QStringLiteral("Las credenciales de este perfil ya no son válidas.");
        // The server's own message is shown when it sends one; the 401 and 500 rows send an empty
        // object and expect a general text instead.
        QTest::newRow("409") << 409 << QByteArray(R"({"message":"Ese horario ya se ocupó."})")
                             << QStringLiteral("Ese horario ya se ocupó.");
        QTest::newRow("500") << 500 << QByteArray("{}") << QStringLiteral("Error del servidor (500).");
    }
    void unaFallaNoSeMuestraComoExito()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, texto);
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"),
                                RespuestaPrueba::json(disponibilidad(
                                    "2026-03-14", true, {casilla("2026-03-14T16:30:00.000Z", "10:30", "LIBRE")})));
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/citas"), RespuestaPrueba::json(respuesta, status));
        AgendarCitaViewModel vm(unidad(), b.repo, QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        esperar(vm.cargar());
        vm.elegir(0);
        // The spies are attached before booking starts, so a success or close signal sent at any
        // point during the refusal would be counted.
        QSignalSpy agendada(&vm, &AgendarCitaViewModel::agendada);
        QSignalSpy cerrar(&vm, &AgendarCitaViewModel::cerrar);
        vm.agendarCita();
        // The first GET came from cargar() and the second is the reload after the refusal. Waiting
        // for it means the checks below see the state after the reload, where the error must still
        // stand.
        QTRY_COMPARE_WITH_TIMEOUT(b.banco.servidor.cuantas("GET", QStringLiteral("/v1/citas/disponibilidad")), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!vm.guardando(), 5000);
        QCOMPARE(vm.error(), texto);
        // The reload offers the same slot as LIBRE again, so an empty selection shows that the
        // choice was dropped on purpose, not that the slot disappeared.
        QVERIFY(!vm.haySeleccion());
        QVERIFY(!vm.puedeAgendar());
        QCOMPARE(agendada.count(), 0);
        QCOMPARE(cerrar.count(), 0);
    }

    // Without a vehicle the day's slots still load, with vehiculoId left out of the query, but
    // booking returns no value and sends no POST even with a free slot chosen.
    void sinUnidadNoAgendaNiPideConUnidad()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"),
                                RespuestaPrueba::json(disponibilidad(
                                    "2026-03-14", true, {casilla("2026-03-14T16:30:00.000Z", "10:30", "LIBRE")})));
        AgendarCitaViewModel vm(std::nullopt, b.repo, QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        esperar(vm.cargar());
        QCOMPARE(b.banco.servidor.ultima().query, QStringLiteral("fecha=2026-03-14"));
        vm.elegir(0);
        QVERIFY(!esperar(vm.agendar()).has_value());
        QCOMPARE(b.banco.servidor.cuantas("POST", QStringLiteral("/v1/citas")), 0);
    }

    void fallaDeDisponibilidad()
    {
        Banco b;
        // Status 200 with a body that is not JSON, so the failure comes from reading the reply and
        // not from the HTTP status.
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"), RespuestaPrueba::json("no", 200));
        AgendarCitaViewModel vm(unidad(), b.repo, QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        esperar(vm.cargar());
        QVERIFY(!vm.hayDisponibilidad());
        QCOMPARE(vm.error(), QStringLiteral("No se pudo interpretar la respuesta del servidor."));
        QCOMPARE(vm.pie(), QString());
    }

    // Groups by the local date key, earliest day first, and orders a day by start time. c and d
    // start at the same instant and keep their input order, ahead of b at 15:30.
    void agrupaPorDia()
    {
        auto cita = [](const char *id, const char *inicio, const char *fecha) {
            Cita c;
            c.id = QString::fromLatin1(id);
            c.inicio = QDateTime::fromString(QString::fromLatin1(inicio), Qt::ISODate);
            c.fechaLocal = QString::fromLatin1(fecha);
            return c;
        };
        const auto grupos = citasAgrupadasPorDia({cita("a", "2026-03-15T15:00:00Z", "2026-03-15"),
                                                  cita("b", "2026-03-14T15:30:00Z", "2026-03-14"),
                                                  cita("c", "2026-03-14T15:00:00Z", "2026-03-14"),
                                                  cita("d", "2026-03-14T15:00:00Z", "2026-03-14")});
        QCOMPARE(grupos.size(), 2);
        QCOMPARE(grupos[0].first, QStringLiteral("2026-03-14"));
        QStringList ids;
        for (const Cita &c : grupos[0].second)
            ids << c.id;
        QCOMPARE(ids, (QStringList{"c", "d", "b"}));
        QCOMPARE(tituloDeClave(QStringLiteral("2026-03-14")), QStringLiteral("Sábado, 14 de marzo"));
        // A key that is not a year-month-day date comes back unchanged instead of producing an
        // empty title.
        QCOMPARE(tituloDeClave(QStringLiteral("14/03")), QStringLiteral("14/03"));
    }
};

VELOCARA_TEST_MAIN(TestAgendarCita)

} // namespace tst_agendarcita

#include "tst_agendarcita.moc"
