// The back office's appointment screens below their QML: the list's halves
// and days, the row and detail actions (a chat that did not open confirms
// nothing), the hour row, the two forms and their requests, checked exactly
// against the recording server.

#include "AgendaCitas.h"
#include "ApoyoPruebas.h"
#include "CitaDetalleViewModel.h"
#include "CitasViewModel.h"
#include "ComunOficina.h"
#include "HorasLibres.h"
#include "Inactividad.h"
#include "Navegacion.h"
#include "NuevaCitaViewModel.h"
#include "ReagendarCitaViewModel.h"
#include "Servidor.h"
#include "ServidorPrueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace tst_citasoficina {

using namespace Varteko;

namespace {
// Dates are counted from the workshop's today, not fixed, so the split into upcoming and past
// holds on whatever day the tests run.
QString dia(int desdeHoy)
{
    return textoDia(hoyTaller().addDays(desdeHoy));
}

// Pads the number to two digits to complete the last group of the UUID: 1 gives an ending of "01".
// Keep n between 0 and 99, or the text stops being a valid UUID. The letters are lower case, which
// matters where the program hands the id back in upper case.
QString id(int n)
{
    return QStringLiteral("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e%1").arg(n, 2, 10, QLatin1Char('0'));
}

// An appointment as the server sends it, with only the common fields. The VIN, plates, make,
// e-mail and order number are absent, not empty, and a case that needs them inserts them itself.
QJsonObject cita(int n, const QString &fecha, const QString &hora, const QString &estado = QStringLiteral("pendiente"))
{
    return {{"id", id(n)},           {"fecha", fecha},          {"hora", hora},        {"nombre", QStringLiteral("Cliente %1").arg(n)},
            {"telefono", "6141234567"}, {"servicio", "Reparación"}, {"estado", estado}, {"origen", "web"}};
}

// Keeps the order given, which counts as the server's order in the tests of sorting.
QByteArray lista(const QList<QJsonObject> &citas)
{
    QJsonArray a;
    for (const auto &c : citas)
        a.append(c);
    return QJsonDocument(a).toJson();
}

// Flattens the sections into the customer names in display order, so one comparison checks both
// the order of the days and the order within a day.
QStringList nombresEn(const QVariantList &secciones)
{
    QStringList r;
    for (const QVariant &s : secciones)
        for (const QVariant &c : s.toMap().value(QStringLiteral("citas")).toList())
            r.append(c.toMap().value(QStringLiteral("nombre")).toString());
    return r;
}
} // namespace

// The cases run the view models against a real agenda and a local server that records requests.
// Routes are set first, then the view model acts, and the checks look at its properties, at the
// agenda and at the recorded requests. The opener of links is replaced too, so a chat can be made
// to open or to fail.
class TstCitasOficina : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;
    // Owns the server of the running case. m_srv is only a shorter way to reach it and is set
    // again in init().
    std::unique_ptr<ServidorPrueba> m_propio;
    ServidorPrueba *m_srv = nullptr;
    // The view models get this as a raw pointer, so it has to outlive them. They are locals of the
    // cases, while the agenda is replaced only between cases.
    std::unique_ptr<AgendaCitas> m_agenda;
    // The links the program asked to open, in order, whether or not the opening was made to
    // succeed.
    QList<QUrl> m_abiertos;
    // What the replaced opener answers: false plays a computer where WhatsApp can't be opened.
    bool m_abreEnlaces = true;

    // Points the workshop's session at the test server and builds a new agenda on it. The
    // configuration must come first, because the agenda is made from the workshop that the session
    // then holds.
    void configurar(const QString &tallerId)
    {
        ConfiguracionHost h;
        h.urlBase = m_srv->base();
        // This key is looked for again in the X-API-Key header of a sent request.
        h.apiKey = QStringLiteral("taller-key");
        h.apiSecret = QStringLiteral("taller-secret");
        h.tallerId = tallerId;
        h.nombre = QStringLiteral("Taller Norte");
        h.avisos = {[] { return false; }, {}};
        configurarTaller(h);
        m_agenda = std::make_unique<AgendaCitas>(*Sesion::shared().taller(), Sesion::ajustes(), Servidor::shared());
    }

    // Serves the given appointments and waits until the agenda has them. It can be called again
    // within a case: the new list takes the place of the earlier reply.
    void cargar(const QList<QJsonObject> &citas)
    {
        m_srv->cuando("GET", QStringLiteral("/v1/taller/citas"), RespuestaPrueba::json(lista(citas)));
        esperar(m_agenda->cargar());
        QCOMPARE(m_agenda->citas().size(), citas.size());
    }

    // Lets a change or deletion of any appointment succeed. A reply set afterwards for one exact
    // path still wins over these patterns, which is how a case holds or refuses a single request.
    void aceptarCambios()
    {
        m_srv->cuandoPatron("PATCH", QStringLiteral("/v1/taller/citas/*"),
                                [](const PeticionGrabada &) { return RespuestaPrueba::json("{}"); });
        m_srv->cuandoPatron("DELETE", QStringLiteral("/v1/taller/citas/*"),
                                [](const PeticionGrabada &) { return RespuestaPrueba::json("{}"); });
    }

    // The requests that would change something, in the order they arrived. Loads of the list and
    // of free hours are left out, so reloads don't disturb the counts. After limpiar() it starts
    // from nothing.
    QList<PeticionGrabada> cambios() const
    {
        QList<PeticionGrabada> r;
        for (const PeticionGrabada &p : m_srv->peticiones())
            if (p.metodo != "GET")
                r.append(p);
        return r;
    }

private slots:
    // Runs once before the cases. The home, the application names and the session's base folder
    // are redirected before init() first configures a workshop, so the tests don't use the
    // person's own settings.
    void initTestCase()
    {
        prepararHogarDePrueba();
        QCoreApplication::setOrganizationName(QStringLiteral("VelocaraPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("TallerOficina"));
        Sesion::establecerCarpetaBase(m_base.path());
        // Records the link and answers as the case wants, so no browser is started.
        abridorEnlaces() = [this](const QUrl &u) {
            m_abiertos.append(u);
            return m_abreEnlaces;
        };
    }

    // Qt Test runs this before each case and also before each row of a case with data.
    void init()
    {
        // A fresh server per case: no route or held reply of another case.
        m_propio = std::make_unique<ServidorPrueba>();
        m_srv = m_propio.get();
        // The server has to be listening before configurar() takes its base address.
        QVERIFY(m_srv->escuchar() != 0);
        m_abiertos.clear();
        m_abreEnlaces = true;
        configurar(QStringLiteral("norte"));
    }

    // The seven appointments are mixed on purpose: two share tomorrow and two share the day three
    // days back, so the order of the days and the order within a day are checked apart.
    void mitadesYDias()
    {
        // Server order: tomorrow, a bad date, today (early morning), two past days.
        cargar({cita(1, dia(1), QStringLiteral("10:00")), cita(2, QStringLiteral("pronto"), QStringLiteral("9")),
                cita(3, dia(0), QStringLiteral("00:05")), cita(4, dia(-3), QStringLiteral("09:00")),
                cita(5, dia(-1), QStringLiteral("09:00")), cita(6, dia(-3), QStringLiteral("12:00")),
                cita(7, dia(1), QStringLiteral("08:00"))});
        CitasViewModel vm;
        vm.setAgenda(m_agenda.get());
        // Upcoming: days ascending, a day's appointments in the server's order
        // (not by time); this morning's stays under "Próximas".
        QVariantList s = vm.secciones();
        // One section for today and one for tomorrow. The past days and the unreadable date are
        // not upcoming.
        QCOMPARE(s.size(), 2);
        QCOMPARE(s.at(0).toMap().value("titulo").toString(), textoDiaLargo(hoyTaller()));
        // Customer 1 at 10:00 stays ahead of customer 7 at 08:00, because the server sent it
        // first.
        QCOMPARE(nombresEn(s), (QStringList{"Cliente 3", "Cliente 1", "Cliente 7"}));
        // Past: newest day first, each day reversed, the unreadable date last.
        vm.setFiltro(CitasViewModel::pasadas);
        s = vm.secciones();
        // Yesterday, three days ago, and the unreadable date in a section of its own.
        QCOMPARE(s.size(), 3);
        // The server sent 4 before 6 for the same day, so the reversed day reads 6, 4.
        QCOMPARE(nombresEn(s), (QStringList{"Cliente 5", "Cliente 6", "Cliente 4", "Cliente 2"}));
        QCOMPARE(vm.textoVacio(), QStringLiteral("No hubo citas en los últimos 30 días."));
    }

    // Only an open appointment can be moved, and only one not yet confirmed can be confirmed. The
    // last row has a state the program doesn't know, which is treated as pending.
    void accionesPorEstado_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<bool>("reagendar");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("pendiente") << "pendiente" << true << true << "Pendiente";
        QTest::newRow("confirmada") << "confirmada" << false << true << "Confirmada";
        QTest::newRow("recibida") << "recibida" << false << false << "Recibida";
        QTest::newRow("cancelada") << "cancelada" << false << false << "Cancelada";
        QTest::newRow("no_asistio") << "no_asistio" << false << false << "No asistió";
        QTest::newRow("desconocido") << "en_espera" << true << true << "Pendiente";
    }

    // Checks the same state twice, in the list's row and in the detail screen, so the two can't
    // drift apart.
    void accionesPorEstado()
    {
        QFETCH(QString, estado);
        cargar({cita(1, dia(2), QStringLiteral("10:00"), estado)});
        CitasViewModel vm;
        vm.setAgenda(m_agenda.get());
        // With a single appointment loaded, the first row of the first section is the one under
        // test.
        const QVariantMap fila = vm.secciones().first().toMap().value("citas").toList().first().toMap();
        // QTEST compares with the named column of the current data row.
        QTEST(fila.value("puedeConfirmar").toBool(), "confirmar");
        QTEST(fila.value("puedeReagendar").toBool(), "reagendar");
        QTEST(fila.value("estadoTitulo").toString(), "titulo");
        CitaDetalleViewModel detalle;
        detalle.setAgenda(m_agenda.get());
        detalle.setCitaId(id(1));
        // The detail screen counts an appointment as open exactly when the list lets it be moved.
        QCOMPARE(detalle.abierta(), fila.value("puedeReagendar").toBool());
        QTEST(detalle.estadoTitulo(), "titulo");
    }

    // Confirming sends the state only after the chat really opened.
    void confirmarSoloSiSeAbrioElChat()
    {
        cargar({cita(1, dia(1), QStringLiteral("10:00")), cita(2, dia(1), QStringLiteral("11:00"))});
        aceptarCambios();
        CitasViewModel vm;
        vm.setAgenda(m_agenda.get());
        // The opener will answer that the link could not be opened.
        m_abreEnlaces = false;
        vm.confirmar(id(1));
        QCOMPARE(m_abiertos.size(), 1);
        QCOMPARE(m_abiertos.first().host(), QStringLiteral("wa.me"));
        // The ten digits of the phone get Mexico's country code 52 in front: 6141234567 becomes
        // 526141234567.
        QCOMPARE(m_abiertos.first().path(), QStringLiteral("/526141234567"));
        QCOMPARE(vm.aviso(), QStringLiteral("No se pudo abrir WhatsApp en este equipo."));
        // The chat failed, so nothing may have reached the server, and the local state must stay
        // as it was.
        QVERIFY(cambios().isEmpty());
        QCOMPARE(m_agenda->citas().first().estado, QStringLiteral("pendiente"));

        // Opened: one PATCH; the row is busy (no second request) until it is answered.
        m_abreEnlaces = true;
        // A held reply keeps the request unanswered until it is released, which gives the case
        // time to look at the row while it is busy.
        RespuestaPrueba retenida = RespuestaPrueba::json("{}");
        retenida.retenida = true;
        m_srv->cuando("PATCH", QStringLiteral("/v1/taller/citas/") + id(1), retenida);
        vm.confirmar(id(1));
        QVERIFY(vm.aviso().isEmpty());
        // Only when the server holds the request is it certain that the PATCH was sent and is
        // still open.
        QTRY_COMPARE(m_srv->retenidas(), 1);
        QVERIFY(vm.secciones().first().toMap().value("citas").toList().first().toMap().value("ocupada").toBool());
        vm.confirmar(id(1));
        // One failed opening plus one good one. The press on the busy row added neither a chat nor
        // a request.
        QCOMPARE(m_abiertos.size(), 2);
        m_srv->soltarRetenidas();
        QTRY_COMPARE(m_agenda->citas().first().estado, QStringLiteral("confirmada"));
        // Counts the whole case, so it covers the failed chat and the ignored press as well.
        QCOMPARE(cambios().size(), 1);
        QCOMPARE(cambios().first().json().toObject(), (QJsonObject{{"estado", "confirmada"}}));
        // The other appointment of the same day is untouched.
        QCOMPARE(m_agenda->citas().at(1).estado, QStringLiteral("pendiente"));
    }

    // Covers deleting from the list and then the requests to open an appointment that arrive
    // through the shared navigation.
    void eliminarYCitaPedida()
    {
        cargar({cita(1, dia(1), QStringLiteral("10:00")), cita(2, dia(1), QStringLiteral("11:00"))});
        aceptarCambios();
        CitasViewModel vm;
        vm.setAgenda(m_agenda.get());
        QCOMPARE(vm.nombreDe(id(2)), QStringLiteral("Cliente 2"));
        vm.eliminar(id(2));
        // Customer 2 leaves the agenda without a reload: the served list still has both.
        QTRY_COMPARE(m_agenda->citas().size(), 1);
        QCOMPARE(cambios().first().metodo, QByteArray("DELETE"));
        QCOMPARE(cambios().first().ruta, QStringLiteral("/v1/taller/citas/") + id(2));

        // A requested appointment in the list opens and the request is cleared;
        // one not in the list is cleared and never opens later.
        QSignalSpy abrir(&vm, &CitasViewModel::abrirCita);
        Navegacion::shared().abrir(Destino::deCita(QUuid::fromString(id(1))));
        // Checked without waiting, so the view model must react during the call to abrir().
        QCOMPARE(abrir.size(), 1);
        // The signal carries the id in upper case, while id() writes it in lower case.
        QCOMPARE(abrir.first().first().toString(), id(1).toUpper());
        QVERIFY(!Navegacion::shared().citaPorAbrir());
        Navegacion::shared().abrir(Destino::deCita(QUuid::fromString(id(9))));
        QVERIFY(!Navegacion::shared().citaPorAbrir());
        // Now number 9 is in the list. The count stays at 1 because its request was dropped when
        // it could not be met, not kept for the next load.
        cargar({cita(1, dia(1), QStringLiteral("10:00")), cita(9, dia(1), QStringLiteral("11:00"))});
        QCOMPARE(abrir.size(), 1);
    }

    // The periodic reload loads as soon as the tab shows; a refresh while a
    // load runs sends nothing; a 401 says the session expired.
    void recargaYSesionVencida()
    {
        // The first load is held, so the case can press refresh while it is still running.
        RespuestaPrueba retenida = RespuestaPrueba::json(lista({cita(1, dia(1), QStringLiteral("10:00"))}));
        retenida.retenida = true;
        m_srv->cuando("GET", QStringLiteral("/v1/taller/citas"), retenida);
        CitasViewModel vm;
        vm.setAgenda(m_agenda.get());
        QVERIFY(vm.configurado());
        // Showing the tab starts the loop, and the first load goes out without waiting for the
        // interval.
        vm.setActivo(true);
        QTRY_COMPARE(m_srv->retenidas(), 1);
        QVERIFY(vm.cargando());
        vm.recargar();
        // The refresh during the held load joined nothing to the queue: there is still one
        // request.
        QCOMPARE(m_srv->cuantas("GET", QStringLiteral("/v1/taller/citas")), 1);
        m_srv->soltarRetenidas();
        QTRY_COMPARE(vm.cantidad(), 1);

        // The next poll gets a 401: the tab says so instead of going quiet.
        // No pause between polls: a loop that went on would never let the
        // program rest.
        CitasViewModel::intervaloMs() = 0;
        m_srv->cuando("GET", QStringLiteral("/v1/taller/citas"),
                          RespuestaPrueba::json(R"({"message":"Token vencido"})", 401));
        // Hiding and showing the tab starts a new poll at once, as the first showing did, instead
        // of waiting out a pause begun with the old interval.
        vm.setActivo(false);
        vm.setActivo(true);
        // A refused token counts as not configured, which lets the tab show the reason in place of
        // the list.
        QTRY_VERIFY(!vm.configurado());
        QCOMPARE(vm.error(), QStringLiteral("La sesión expiró. Vuelve a iniciar sesión."));
        QCOMPARE(vm.textoNoDisponible(), QStringLiteral("La sesión expiró. Vuelve a iniciar sesión."));
        // The loop stopped: no more requests once the program is at rest.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        // The count is taken at rest and compared after a second rest. With a pause of zero, a
        // loop still alive would have added requests in between.
        const int n = int(m_srv->peticiones().size());
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(int(m_srv->peticiones().size()), n);
        CitasViewModel::intervaloMs() = 60000;
        vm.setActivo(false);
    }

    // Two appointments show how missing, empty and filled fields read, and then the first one is
    // deleted, once refused and once accepted.
    void detalle()
    {
        QJsonObject c = cita(1, dia(1), QStringLiteral("10:00"));
        // An empty origin reads as "Taller", while the "web" of the other appointment reads as
        // "Página web".
        c.insert("origen", "");
        c.insert("folioOrden", 1042);
        c.insert("marca", "Kia");
        c.insert("correo", "ana@correo.mx");
        c.insert("telefono", "614 123 45 67");
        QJsonObject sinVin = cita(2, dia(1), QStringLiteral("11:00"));
        // Empty and absent differ: an empty VIN shows as empty text, but one that was never sent
        // shows "No lo proporcionó".
        sinVin.insert("vin", "");
        // A phone with characters other than those of a number gets no link to call, whereas
        // spaces are accepted and kept in the link.
        sinVin.insert("telefono", "614;rm");
        cargar({c, sinVin});
        CitaDetalleViewModel vm;
        vm.setCitaId(id(1)); // the id may come before the agenda
        vm.setAgenda(m_agenda.get());
        QCOMPARE(vm.nombre(), QStringLiteral("Cliente 1"));
        QCOMPARE(vm.origen(), QStringLiteral("Taller"));
        QCOMPARE(vm.orden(), QStringLiteral("#1042"));
        QCOMPARE(vm.vin(), QStringLiteral("No lo proporcionó"));
        // Only the make is known, so the vehicle is the make alone, with no stray separators.
        QCOMPARE(vm.vehiculo(), QStringLiteral("Kia"));
        QCOMPARE(vm.correo().toString(), QStringLiteral("ana@correo.mx"));
        // Plates that were not sent give an invalid value, not an empty text, so the screen can
        // tell the difference.
        QVERIFY(!vm.placas().isValid());
        QCOMPARE(vm.enlaceTelefono(), QStringLiteral("tel:614 123 45 67"));
        QCOMPARE(vm.textoConfirmar(), QStringLiteral("Confirmar cita por WhatsApp"));

        CitaDetalleViewModel otra;
        otra.setAgenda(m_agenda.get());
        otra.setCitaId(id(2));
        QCOMPARE(otra.vin(), QString());
        QCOMPARE(otra.origen(), QStringLiteral("Página web"));
        QVERIFY(otra.enlaceTelefono().isEmpty());

        // A failed delete keeps the screen with the error; a good one leaves.
        QSignalSpy cerrar(&vm, &CitaDetalleViewModel::cerrar);
        // The server's own message must reach the screen as the error.
        m_srv->cuando("DELETE", QStringLiteral("/v1/taller/citas/") + id(1),
                          RespuestaPrueba::json(R"({"message":"La cita tiene orden."})", 409));
        vm.eliminar();
        QTRY_COMPARE(vm.error(), QStringLiteral("La cita tiene orden."));
        QVERIFY(!vm.ocupado());
        QCOMPARE(cerrar.size(), 0);
        aceptarCambios();
        // The refusal was set for this exact path, so the exact path is given a good reply too,
        // besides the general pattern.
        m_srv->cuando("DELETE", QStringLiteral("/v1/taller/citas/") + id(1), RespuestaPrueba::json("{}"));
        vm.eliminar();
        QTRY_COMPARE(cerrar.size(), 1);
        // The earlier refusal must not stay on show after the delete succeeds.
        QVERIFY(vm.error().isEmpty());
        // Gone from the agenda: the screen keeps showing the copy it opened with.
        QCOMPARE(vm.nombre(), QStringLiteral("Cliente 1"));
    }

    // Starts from a confirmed appointment, where confirming again and receiving the vehicle have
    // different effects on the server.
    void detalleConfirmaYRecibe()
    {
        cargar({cita(1, dia(1), QStringLiteral("10:00"), QStringLiteral("confirmada"))});
        aceptarCambios();
        CitaDetalleViewModel vm;
        vm.setAgenda(m_agenda.get());
        vm.setCitaId(id(1));
        // Confirmed: the message opens again and nothing is sent.
        QCOMPARE(vm.textoConfirmar(), QStringLiteral("Reenviar confirmación por WhatsApp"));
        vm.confirmar();
        QCOMPARE(m_abiertos.size(), 1);
        // The chat opened, but the state is already right, so there is nothing to change on the
        // server.
        QVERIFY(cambios().isEmpty());
        // The order number travels with the new state in one request, and the open screen follows
        // the change, which also closes the appointment to further actions.
        vm.recibida(77);
        QTRY_COMPARE(vm.estadoTitulo(), QStringLiteral("Recibida"));
        QCOMPARE(vm.orden(), QStringLiteral("#77"));
        QVERIFY(!vm.abierta());
        QCOMPARE(cambios().first().json().toObject(), (QJsonObject{{"estado", "recibida"}, {"folioOrden", 77}}));
    }

    // The label cuts the seconds off and puts the free places in brackets, in the singular for
    // one. The current hour says "(actual)" in place of the count.
    void etiquetasDeHora()
    {
        using H = AgendaCitas::HoraLibre;
        // An empty second argument means that no hour is marked as the current one.
        QCOMPARE(HorasLibres::etiqueta(H{QStringLiteral("09:00"), 1}, {}), QStringLiteral("09:00 (1 libre)"));
        QCOMPARE(HorasLibres::etiqueta(H{QStringLiteral("09:00:00"), 2}, {}), QStringLiteral("09:00 (2 libres)"));
        QCOMPARE(HorasLibres::etiqueta(H{QStringLiteral("09:00:00"), 3}, QStringLiteral("09:00:00")),
                 QStringLiteral("09:00 (actual)"));
        // Only the whole hour text counts as the current one.
        QCOMPARE(HorasLibres::etiqueta(H{QStringLiteral("09:00:00"), 3}, QStringLiteral("09:00")),
                 QStringLiteral("09:00 (3 libres)"));
    }

    // A change of day clears the hour; the reply of a day no longer on show is
    // dropped; a failure reads as a day without service.
    void horasPorDia()
    {
        const QString d1 = dia(1), d2 = dia(2);
        // The 08:00 appears only in the second day's reply, so if that late reply were taken it
        // would show up in the options.
        RespuestaPrueba lenta = RespuestaPrueba::json(R"({"horas":[{"hora":"08:00","lugares":1}]})");
        lenta.retenida = true;
        // The query is part of the route here, so each day can have its own reply.
        m_srv->cuando("GET", QStringLiteral("/v1/taller/disponibilidad?fecha=") + d1,
                          RespuestaPrueba::json(R"({"horas":[{"hora":"09:00","lugares":2},{"hora":"10:00","lugares":0}]})"));
        m_srv->cuando("GET", QStringLiteral("/v1/taller/disponibilidad?fecha=") + d2, lenta);
        NuevaCitaViewModel vm;
        vm.setAgenda(m_agenda.get());
        // A new appointment starts on tomorrow.
        QCOMPARE(vm.fecha(), hoyTaller().addDays(1));
        // Setting the agenda already asks for the hours, without a further call.
        QVERIFY(vm.horas()->cargando());
        QTRY_VERIFY(!vm.horas()->cargando());
        // The hour with 0 places is left out. The first entry is only the prompt, so the real
        // hours begin at index 1.
        QCOMPARE(vm.horas()->opciones(), (QStringList{"Elegir…", "09:00 (2 libres)"}));
        vm.horas()->elegir(1);
        QCOMPARE(vm.horas()->hora(), QStringLiteral("09:00"));
        vm.moverDia(1); // the second day's reply is held
        // Checked right after the move, while the reply is still held: the hour is cleared by the
        // change of day, not by the answer.
        QVERIFY(vm.horas()->hora().isEmpty());
        // The request must have reached the server before the day changes back, or there would be
        // no late reply to test.
        QTRY_COMPARE(m_srv->retenidas(), 1);
        vm.moverDia(-1); // back to the first day before it answers
        QTRY_VERIFY(!vm.horas()->cargando());
        // The second day's answer arrives now, with the first day on show and its hours already
        // loaded.
        m_srv->soltarRetenidas();
        // First day, second day, first day again: coming back asks the server anew. Without a
        // query in the path, the count takes in all the days.
        QTRY_COMPARE(m_srv->cuantas("GET", QStringLiteral("/v1/taller/disponibilidad")), 3);
        // The late reply read and done with.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(vm.horas()->opciones(), (QStringList{"Elegir…", "09:00 (2 libres)"}));
        // Coming back to the first day doesn't bring back the hour chosen there before.
        QVERIFY(vm.horas()->hora().isEmpty());
        // Never before today.
        vm.moverDia(-5);
        // Five days before tomorrow would be in the past, so the move stops at today.
        QCOMPARE(vm.fecha(), hoyTaller());
        // The picker's day (its local midnight) is the workshop's day; one
        // before today stays today.
        vm.elegirDia(QDateTime(hoyTaller().addDays(-1), QTime(0, 0)));
        QCOMPARE(vm.fecha(), hoyTaller());
        vm.elegirDia(QDateTime(hoyTaller().addDays(1), QTime(0, 0)));
        QCOMPARE(vm.fecha(), hoyTaller().addDays(1));
        QTRY_VERIFY(!vm.horas()->cargando());
        m_srv->cuando("GET", QStringLiteral("/v1/taller/disponibilidad?fecha=") + d1,
                          RespuestaPrueba::json("{}", 500));
        // The day has to change and come back, so that the first day is asked for again and meets
        // the 500 reply.
        vm.moverDia(1);
        vm.moverDia(-1);
        QTRY_VERIFY(!vm.horas()->cargando());
        // Only the prompt is left: the hours loaded earlier for this same day are gone.
        QCOMPARE(vm.horas()->opciones(), QStringList{"Elegir…"});
    }

    // A name needs two characters once trimmed, and a phone at least ten digits, with punctuation
    // not counted. The VIN may be empty, but if it is given it must be complete.
    void puedeGuardar_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<QString>("vin");
        QTest::addColumn<bool>("puede");
        QTest::newRow("completo") << "Al" << "(614) 123-45-67" << "" << true;
        // Without the space and the tab one letter remains, one short of the minimum.
        QTest::newRow("un caracter") << " A\t" << "6141234567" << "" << false;
        QTest::newRow("nueve digitos") << "Ana" << "614 123 456" << "" << false;
        // The country code brings it to twelve digits. More than ten is accepted.
        QTest::newRow("mas digitos") << "Ana" << "+52 614 123 4567" << "" << true;
        QTest::newRow("vin incompleto") << "Ana" << "6141234567" << "3n1ab7ap5" << false;
        // Without the hyphen and the space this has the 17 characters of a full VIN. The row
        // before has only 9.
        QTest::newRow("vin completo") << "Ana" << "6141234567" << "3n1-ab7 ap5hy123456" << true;
    }

    // The hour is chosen last, so the form is first seen filled in but without one, which must
    // block saving whatever the row holds.
    void puedeGuardar()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, telefono);
        QFETCH(QString, vin);
        m_srv->cuando("GET", QStringLiteral("/v1/taller/disponibilidad?fecha=") + dia(1),
                          RespuestaPrueba::json(R"({"horas":[{"hora":"09:00:00","lugares":2}]})"));
        NuevaCitaViewModel vm;
        vm.setAgenda(m_agenda.get());
        QTRY_VERIFY(!vm.horas()->cargando());
        vm.setNombre(nombre);
        vm.setTelefono(telefono);
        vm.setVin(vin);
        QVERIFY(!vm.puedeGuardar()); // no hour yet
        vm.horas()->elegir(1);
        QTEST(vm.puedeGuardar(), "puede");
    }

    // Sends the same form twice, first refused and then accepted, and compares the exact body, so
    // a field added, renamed or sent empty makes the case fail.
    void nuevaCitaEnvia()
    {
        m_srv->cuando("GET", QStringLiteral("/v1/taller/disponibilidad?fecha=") + dia(1),
                          RespuestaPrueba::json(R"({"horas":[{"hora":"09:00:00","lugares":2}]})"));
        // The agenda reloads after a successful save, and this is the reply it gets.
        m_srv->cuando("GET", QStringLiteral("/v1/taller/citas"), RespuestaPrueba::json("[]"));
        NuevaCitaViewModel vm;
        vm.setAgenda(m_agenda.get());
        QTRY_VERIFY(!vm.horas()->cargando());
        vm.horas()->elegir(1);
        // Outer spaces and the tab are dropped when sending, but the two spaces inside the name
        // stay.
        vm.setNombre(QStringLiteral("  Ana  María \t"));
        vm.setTelefono(QStringLiteral("(614) 123-45-67"));
        // One character too many: the letter "o", which a VIN can't contain, is dropped rather
        // than turned into a zero, and the remaining 17 become upper case.
        vm.setVin(QStringLiteral("3n1ab7ap5hy1234o56"));
        QCOMPARE(vm.vin(), QStringLiteral("3N1AB7AP5HY123456"));
        vm.setPlacas(QStringLiteral("abc-12"));
        vm.setComentarios(QStringLiteral("  "));
        // A refusal keeps the form as typed and says why.
        m_srv->cuando("POST", QStringLiteral("/v1/taller/citas"),
                          RespuestaPrueba::json(R"({"message":"Esa hora ya se ocupó."})", 409));
        QSignalSpy cerrar(&vm, &NuevaCitaViewModel::cerrar);
        vm.guardar();
        QVERIFY(vm.guardando());
        vm.guardar(); // a second press while one runs sends nothing
        // The form can be used again once the refusal has been read.
        QTRY_VERIFY(!vm.guardando());
        // The form puts its own words before the server's message.
        QCOMPARE(vm.error(), QStringLiteral("No se pudo guardar la cita: Esa hora ya se ocupó."));
        // The second press sent nothing, so there is one POST.
        QCOMPARE(cambios().size(), 1);
        QCOMPARE(cerrar.size(), 0);
        // Trimming applies to what is sent. The form still holds the text as it was typed.
        QCOMPARE(vm.nombre(), QStringLiteral("  Ana  María \t"));
        // The service was not set above, so this is the form's default. The comments go out as two
        // spaces, because only the name is trimmed, and the make is missing because it was never
        // filled in.
        const QJsonObject esperado{{"fecha", dia(1)},          {"hora", "09:00:00"},
                                   {"nombre", "Ana  María"},    {"telefono", "6141234567"},
                                   {"servicio", "Servicio / mantenimiento"}, {"vin", "3N1AB7AP5HY123456"},
                                   {"placas", "ABC-12"},        {"comentarios", "  "}};
        QCOMPARE(cambios().first().json().toObject(), esperado);
        QCOMPARE(cambios().first().header("X-API-Key"), QByteArray("taller-key"));

        // Accepted: the agenda reloads, then the sheet closes.
        m_srv->cuando("POST", QStringLiteral("/v1/taller/citas"), RespuestaPrueba::json("{}", 201));
        // Forgets the recorded requests but keeps the routes, so the counts below belong to the
        // accepted save alone.
        m_srv->limpiar();
        // Empty optional fields must be left out of the body, not sent as empty text.
        vm.setPlacas(QString());
        vm.setComentarios(QString());
        vm.guardar();
        QTRY_COMPARE(cerrar.size(), 1);
        // The POST and then the reload of the list, with nothing else in between.
        QCOMPARE(m_srv->peticiones().size(), 2);
        QCOMPARE(m_srv->peticiones().at(0).metodo, QByteArray("POST"));
        QCOMPARE(m_srv->peticiones().at(1).ruta, QStringLiteral("/v1/taller/citas"));
        const QJsonObject cuerpo = m_srv->peticiones().at(0).json().toObject();
        QVERIFY(!cuerpo.contains("placas"));
        QVERIFY(!cuerpo.contains("marca"));
        QVERIFY(!cuerpo.contains("comentarios"));
    }

    // Follows one move through its possible ends: refused by the server, accepted without a chat,
    // and accepted with one.
    void reagendar()
    {
        // A past appointment opens on today, with no hour marked as its own.
        cargar({cita(1, dia(-2), QStringLiteral("10:00")), cita(2, dia(3), QStringLiteral("11:00"))});
        // With no date in the path this answers for any day, so the options differ only by what
        // the form marks.
        m_srv->cuando("GET", QStringLiteral("/v1/taller/disponibilidad"), [](const PeticionGrabada &) {
            return RespuestaPrueba::json(R"({"horas":[{"hora":"10:00","lugares":1},{"hora":"11:00","lugares":2}]})");
        });
        {
            ReagendarCitaViewModel vm;
            vm.setAgenda(m_agenda.get());
            vm.setCitaId(id(1));
            QCOMPARE(vm.fecha(), hoyTaller());
            QTRY_VERIFY(!vm.horas()->cargando());
            // Its old hour was also 10:00, but on another day, so it is listed like the others.
            QCOMPARE(vm.horas()->opciones(), (QStringList{"Elegir…", "10:00 (1 libre)", "11:00 (2 libres)"}));
        }
        // A later one opens on its own day with its hour marked.
        ReagendarCitaViewModel vm;
        // The id goes in before the agenda here and after it in the block above. Either order must
        // open the form correctly.
        vm.setCitaId(id(2));
        vm.setAgenda(m_agenda.get());
        QCOMPARE(vm.fecha(), hoyTaller().addDays(3));
        QTRY_VERIFY(!vm.horas()->cargando());
        // Index 2 is 11:00, since the prompt takes index 0.
        QCOMPARE(vm.horas()->opciones().at(2), QStringLiteral("11:00 (actual)"));
        vm.moverDia(1);
        QTRY_VERIFY(!vm.horas()->cargando());
        // The same hour on the next day is not the appointment's own, so it shows its free places
        // again.
        QCOMPARE(vm.horas()->opciones().at(2), QStringLiteral("11:00 (2 libres)"));

        // A refused move keeps the sheet and the choice.
        vm.horas()->elegir(1);
        m_srv->cuando("PATCH", QStringLiteral("/v1/taller/citas/") + id(2),
                          RespuestaPrueba::json(R"({"message":"Sin lugar."})", 409));
        QSignalSpy cerrar(&vm, &ReagendarCitaViewModel::cerrar);
        vm.guardar();
        QTRY_VERIFY(!vm.guardando());
        QCOMPARE(vm.error(), QStringLiteral("Sin lugar."));
        QCOMPARE(cerrar.size(), 0);
        QCOMPARE(vm.horas()->hora(), QStringLiteral("10:00"));
        // The agenda keeps the old day until the server accepts the new one.
        QCOMPARE(m_agenda->citas().at(1).fecha, dia(3));

        // Accepted, the chat does not open: moved, not confirmed, and said so.
        aceptarCambios();
        // Takes the place of the refusal set for this exact path.
        m_srv->cuando("PATCH", QStringLiteral("/v1/taller/citas/") + id(2), RespuestaPrueba::json("{}"));
        m_srv->limpiar();
        m_abreEnlaces = false;
        // Saved again without touching the form, so it relies on the day and the hour having
        // survived the refusal.
        vm.guardar();
        QTRY_COMPARE(cerrar.size(), 1);
        // The closing signal carries the notice, because the sheet that could have shown it is
        // going away.
        QCOMPARE(cerrar.first().first().toString(),
                 QStringLiteral("La cita quedó cambiada. No se pudo abrir WhatsApp en este equipo."));
        // Only the move was sent. Without an open chat there is no second request to confirm.
        QCOMPARE(cambios().size(), 1);
        // The appointment was three days ahead and the form moved one day on, so the new date is
        // the fourth day.
        QCOMPARE(cambios().first().json().toObject(), (QJsonObject{{"fecha", dia(4)}, {"hora", "10:00"}}));
        QCOMPARE(m_agenda->citas().at(1).estado, QStringLiteral("pendiente"));
        // The message carried the new day (messages write it in the computer's zone).
        const QDate diaMensaje = m_agenda->citas().at(1).fechaHora()->toLocalTime().date();
        QCOMPARE(m_agenda->citas().at(1).fecha, dia(4));
        // The text travels encoded in the link, so it is decoded in full before the date is looked
        // for in it, written out in Spanish.
        QVERIFY(QUrlQuery(m_abiertos.last()).queryItemValue("text", QUrl::FullyDecoded)
                    .contains(QLocale(QStringLiteral("es_MX")).toString(diaMensaje, QStringLiteral("dddd d 'de' MMMM"))));

        // The chat opens: moved, then confirmed, then closed.
        m_srv->limpiar();
        m_abreEnlaces = true;
        ReagendarCitaViewModel otra;
        otra.setAgenda(m_agenda.get());
        otra.setCitaId(id(2));
        QTRY_VERIFY(!otra.horas()->cargando());
        // Picks 11:00 on the day the appointment now has.
        otra.horas()->elegir(2);
        QSignalSpy cerrarOtra(&otra, &ReagendarCitaViewModel::cerrar);
        otra.guardar();
        QTRY_COMPARE(cerrarOtra.size(), 1);
        // An empty text means that there is nothing to tell the person.
        QVERIFY(cerrarOtra.first().first().toString().isEmpty());
        // The move comes first and the confirmation second, each as its own PATCH, so an
        // appointment is not confirmed before its new time is accepted.
        QCOMPARE(cambios().size(), 2);
        QCOMPARE(cambios().at(1).json().toObject(), (QJsonObject{{"estado", "confirmada"}}));
        QCOMPARE(m_agenda->citas().at(1).estado, QStringLiteral("confirmada"));
    }
};

VELOCARA_PRUEBA(TstCitasOficina)

} // namespace tst_citasoficina

#include "tst_citasoficina.moc"
