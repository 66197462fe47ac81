/*
 * Runs AgendaCitas against a scripted HTTP server owned by the test class. A typical case opens a
 * session with configurar, builds an agenda from that session, scripts the answer for a path,
 * waits for the task and then checks the list, the error text and the requests recorded. Notices
 * go through the callbacks given in configurar into m_avisos, so they can be counted. Session
 * settings persist between cases, which is why the cases use workshop identifiers of their own.
 * The last cases check the texts written to customers and need no answer from the server.
 */
#include "AgendaCitas.h"
#include "ApoyoPruebas.h"
#include "Servidor.h"
#include "ServidorPrueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_agendacitas {

using namespace Varteko;

namespace {
// The name starts with two spaces, correo is null and anio is a number, so each load that uses
// this object also has to accept those forms. The two spaces show up again in the notice title
// checked in cargaYCitasNuevas.
QJsonObject cita(const QString &id, const QString &fecha, const QString &hora, const QString &estado = QStringLiteral("pendiente"),
                 const QString &origen = QStringLiteral("web"))
{
    return {{"id", id},         {"fecha", fecha},   {"hora", hora},         {"nombre", "  Ana María Pérez"},
            {"telefono", "614"}, {"marca", "Kia"},   {"anio", 2020},         {"correo", QJsonValue::Null},
            {"servicio", "AFINACIÓN"}, {"estado", estado}, {"origen", origen}};
}

// The answer is a bare JSON array with no object around it.
QByteArray lista(const QList<QJsonObject> &citas)
{
    QJsonArray a;
    for (const auto &c : citas)
        a.append(c);
    return QJsonDocument(a).toJson();
}

// Both ids are in lower case. The request path is expected to carry them unchanged, while the
// identifier of a notice is expected in upper case.
const QString kId1 = QStringLiteral("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e01");
const QString kId2 = QStringLiteral("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e02");
} // namespace

// The server and the temporary folder live as long as this object, across all test functions;
// agendas are built per case and die with it.
class TstAgendaCitas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;
    ServidorPrueba m_servidor;
    // One entry per notice: identifier, title and body, in that order. The fourth argument of the
    // callback is dropped.
    QList<QStringList> m_avisos;
    // Counted from the day of the run, so the appointments lie ahead and pendientesProximas can
    // count them; a fixed date would end up in the past.
    const QString m_manana = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));

    // The agenda takes its workshop and settings from the session open at this moment, and
    // taller() is dereferenced, so configurar has to run first. A later change of session does not
    // move an existing agenda to the new workshop.
    std::unique_ptr<AgendaCitas> nuevaAgenda()
    {
        return std::make_unique<AgendaCitas>(*Sesion::shared().taller(), Sesion::ajustes(), Servidor::shared());
    }

    // Opens a session for the workshop with this id, pointing at the scripted server. Calling it
    // again switches workshops, as cambioDeTallerDescartaLaRespuesta does. The name becomes
    // "Taller " plus the id, and mensajes relies on that when it expects "Taller mensajes".
    void configurar(const QString &id)
    {
        ConfiguracionHost h;
        h.urlBase = m_servidor.base();
        h.apiKey = QStringLiteral("taller-key");
        h.apiSecret = QStringLiteral("taller-secret");
        h.tallerId = id;
        h.nombre = QStringLiteral("Taller ") + id;
        // The second callback captures this, so the test object must outlive whatever still
        // announces through it.
        h.avisos = {[] { return true; },
                    [this](const QString &i, const QString &t, const QString &c, const QVariantMap &) {
                        m_avisos.append({i, t, c});
                    }};
        configurarTaller(h);
    }

private slots:
    // The test home, the application names and the base folder are set before the first
    // configurar, so the sessions opened later start from them and not from the user's own.
    void initTestCase()
    {
        prepararHogarDePrueba();
        QCoreApplication::setOrganizationName(QStringLiteral("VelocaraPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("TallerAgenda"));
        Sesion::establecerCarpetaBase(m_base.path());
        QVERIFY(m_servidor.escuchar() != 0);
    }

    // Qt Test calls this before each test function and each data row, so notices are counted from
    // zero in each case.
    void init()
    {
        m_servidor.limpiar();
        m_avisos.clear();
    }

    // Three loads in a row: the first sets the baseline in silence, the second brings one unknown
    // id and gives one notice, the third repeats the same answer and adds none.
    void cargaYCitasNuevas()
    {
        configurar(QStringLiteral("nuevas"));
        auto agenda = nuevaAgenda();
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"),
                          RespuestaPrueba::json(lista({cita(kId1, m_manana, QStringLiteral("09:00"))})));
        esperar(agenda->cargar());
        QCOMPARE(agenda->citas().size(), 1);
        QVERIFY(agenda->error().isEmpty());
        const PeticionGrabada p = m_servidor.peticiones().last();
        QVERIFY(p.query.startsWith(QStringLiteral("desde=")));
        QCOMPARE(p.header("X-API-Key"), QByteArray("taller-key"));
        // The first check announces nothing and remembers what it saw.
        QVERIFY(m_avisos.isEmpty());
        // citasVistas is an optional that has no value until a load has been taken, which is how a
        // first check is told from one that saw nothing new.
        QCOMPARE(Sesion::ajustes().citasVistas()->size(), 1);
        // The appointment counts because it is both pending and still to come.
        QCOMPARE(agenda->pendientesProximas(), 1);
        // The next load announces only the new web appointment.
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"),
                          RespuestaPrueba::json(lista({cita(kId1, m_manana, QStringLiteral("09:00")),
                                                       cita(kId2, m_manana, QStringLiteral("10:00"))})));
        esperar(agenda->cargar());
        QCOMPARE(m_avisos.size(), 1);
        QCOMPARE(m_avisos.first().at(0), QStringLiteral("ahora.nueva.") + kId2.toUpper());
        // Three spaces in a row: one from the title itself and two from the name, which is used
        // here as the server sent it.
        QCOMPARE(m_avisos.first().at(1), QStringLiteral("Nueva cita de   Ana María Pérez"));
        // Only the end is compared, because what precedes it depends on the day of the run.
        QVERIFY(m_avisos.first().at(2).endsWith(QStringLiteral(" · AFINACIÓN · Kia 2020")));
        esperar(agenda->cargar());
        QCOMPARE(m_avisos.size(), 1);
    }

    // One entry without "origen" spoils the whole answer: it is not added, the error names the
    // missing key, and the loading flag still drops so that the agenda does not look busy for
    // good.
    void respuestaIncompletaConservaLaLista()
    {
        configurar(QStringLiteral("incompleta"));
        auto agenda = nuevaAgenda();
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"),
                          RespuestaPrueba::json(lista({cita(kId1, m_manana, QStringLiteral("09:00"))})));
        esperar(agenda->cargar());
        QJsonObject sinOrigen = cita(kId2, m_manana, QStringLiteral("09:00"));
        sinOrigen.remove(QStringLiteral("origen"));
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"), RespuestaPrueba::json(lista({sinOrigen})));
        esperar(agenda->cargar());
        QCOMPARE(agenda->citas().size(), 1);
        QVERIFY(agenda->error().contains(QStringLiteral("origen")));
        QVERIFY(!agenda->cargando());
    }

    // Two loads overlap and the older one answers last. The newest request decides the list,
    // whatever the order of arrival.
    void cargasEncimadasNoSeMezclan()
    {
        configurar(QStringLiteral("encimadas"));
        auto agenda = nuevaAgenda();
        int n = 0;
        // The increment happens while the body is built, so the check of n below sees the number
        // of the current request: the first gets kId1 and waits 400 ms, the second gets kId2 at
        // once.
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"), [&](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(
                lista({cita(++n == 1 ? kId1 : kId2, m_manana, QStringLiteral("09:00"))}));
            if (n == 1)
                r.demoraMs = 400; // the older load answers last
            return r;
        });
        auto primera = agenda->cargar();
        esperar(agenda->cargar());
        QCOMPARE(agenda->citas().first().id, QUuid::fromString(kId2));
        // Waits for the older load to end, since only then could its answer have replaced the
        // list; checking earlier would prove nothing.
        QTRY_VERIFY(primera.isReady());
        QCOMPARE(agenda->citas().size(), 1);
        QCOMPARE(agenda->citas().first().id, QUuid::fromString(kId2));
    }

    // The agenda belongs to "uno", and the session moves to "otro" during the 300 ms the answer
    // takes. The task must still finish, but without leaving a trace in the list or in either
    // workshop's settings.
    void cambioDeTallerDescartaLaRespuesta()
    {
        configurar(QStringLiteral("uno"));
        auto agenda = nuevaAgenda();
        RespuestaPrueba lenta = RespuestaPrueba::json(lista({cita(kId1, m_manana, QStringLiteral("09:00"))}));
        lenta.demoraMs = 300;
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"), lenta);
        auto carga = agenda->cargar();
        configurar(QStringLiteral("otro"));
        QTRY_VERIFY(carga.isReady());
        QVERIFY(agenda->citas().isEmpty());
        // The late answer was not taken as seen in the agenda's own (first)
        // workshop's settings, which it would have written, nor announced.
        QVERIFY(!Sesion::ajustesDe(QStringLiteral("uno")).citasVistas());
        QVERIFY(!Sesion::ajustesDe(QStringLiteral("otro")).citasVistas());
        QVERIFY(m_avisos.isEmpty());
    }

    // A 401 gives a fixed text in place of the server's "Token vencido" and takes the credentials
    // away from the shared server.
    void sesionExpiradaSeReporta()
    {
        configurar(QStringLiteral("expira"));
        auto agenda = nuevaAgenda();
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"),
                          RespuestaPrueba::json(R"({"message":"Token vencido"})", 401));
        esperar(agenda->cargar());
        QCOMPARE(agenda->error(), QStringLiteral("La sesión expiró. Vuelve a iniciar sesión."));
        QVERIFY(!Servidor::shared().configurado());
        // The next background poll says so again instead of failing silently.
        const int antes = m_servidor.cuantas("GET", QStringLiteral("/v1/taller/citas"));
        QSignalSpy error(agenda.get(), &AgendaCitas::errorChanged);
        esperar(agenda->cargar());
        // The count does not move: without credentials the load ends before sending a request, yet
        // it sets the error again.
        QCOMPARE(m_servidor.cuantas("GET", QStringLiteral("/v1/taller/citas")), antes);
        QCOMPARE(agenda->error(), QStringLiteral("La sesión expiró. Vuelve a iniciar sesión."));
    }

    // An appointment whose date cannot be read stays in the list so that it is not lost, but it
    // has no date and time, does not count as upcoming and yields no confirmation message.
    void fechaIlegibleSeReporta()
    {
        configurar(QStringLiteral("ilegible"));
        auto agenda = nuevaAgenda();
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"),
                          RespuestaPrueba::json(lista({cita(kId1, QStringLiteral("mañana"), QStringLiteral("9"))})));
        esperar(agenda->cargar());
        QCOMPARE(agenda->citas().size(), 1);
        QVERIFY(!agenda->citas().first().fechaHora());
        QVERIFY(agenda->error().contains(QStringLiteral("fecha que no se puede leer")));
        QCOMPARE(agenda->pendientesProximas(), 0);
        QVERIFY(!mensajeConfirmacionCita(agenda->citas().first(), Sesion::ajustes()));
    }

    // The list holds two entries with the same id, which shows how far each operation reaches: a
    // change touches the first match, a deletion takes out both.
    void cambiosEnElServidor()
    {
        configurar(QStringLiteral("cambios"));
        auto agenda = nuevaAgenda();
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"),
                          RespuestaPrueba::json(lista({cita(kId1, m_manana, QStringLiteral("09:00")),
                                                       cita(kId1, m_manana, QStringLiteral("11:00"))})));
        esperar(agenda->cargar());
        m_servidor.cuandoPatron("PATCH", QStringLiteral("/v1/taller/citas/*"),
                                [](const PeticionGrabada &) { return RespuestaPrueba::json("{}"); });
        m_servidor.cuandoPatron("DELETE", QStringLiteral("/v1/taller/citas/*"),
                                [](const PeticionGrabada &) { return RespuestaPrueba::json("{}"); });
        esperar(agenda->cambiarEstado(agenda->citas().first(), EstadoCita::confirmada, 1005));
        const PeticionGrabada p = m_servidor.peticiones().last();
        QCOMPARE(p.ruta, QStringLiteral("/v1/taller/citas/") + kId1);
        QCOMPARE(p.json().toObject(), (QJsonObject{{"estado", "confirmada"}, {"folioOrden", 1005}}));
        QCOMPARE(agenda->citas().at(0).estado, QStringLiteral("confirmada"));
        QCOMPARE(agenda->citas().at(1).estado, QStringLiteral("pendiente"));
        QVERIFY(esperar(agenda->reagendar(agenda->citas().first(), QDate(2030, 1, 2), QStringLiteral("10:30"))));
        QCOMPARE(agenda->citas().first().fecha, QStringLiteral("2030-01-02"));
        QVERIFY(esperar(agenda->eliminar(agenda->citas().first())));
        QVERIFY(agenda->citas().isEmpty());
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/disponibilidad"),
                          RespuestaPrueba::json(R"({"horas":[{"hora":"09:00","lugares":2},{"hora":"10:00","lugares":0}]})"));
        // Hours with no places left are filtered out: of 09:00 with 2 and 10:00 with 0, only the
        // first remains.
        const auto horas = esperar(agenda->horasLibres(QDate(2030, 1, 2)));
        QCOMPARE(horas.size(), 1);
        QCOMPARE(m_servidor.peticiones().last().query, QStringLiteral("fecha=2030-01-02"));
        // This exact path wins over the DELETE pattern registered above, which matches it as well.
        m_servidor.cuando("DELETE", QStringLiteral("/v1/taller/citas/") + kId2,
                          RespuestaPrueba::json(R"({"message":["No se puede"]})", 409));
        // The id alone is enough to delete; the appointment need not be in the list.
        Cita otra;
        otra.id = QUuid::fromString(kId2);
        QVERIFY(!esperar(agenda->eliminar(otra)));
        // The server may send "message" as an array, and its text is shown without brackets.
        QCOMPARE(agenda->error(), QStringLiteral("No se puede"));
    }

    // The greeting uses the first word of the trimmed name, "  Ana María" giving "Ana", and the
    // service is put in lower case. Both messages are optionals, dereferenced here because date
    // and hour can be read.
    void mensajes()
    {
        configurar(QStringLiteral("mensajes"));
        Cita c;
        c.nombre = QStringLiteral("  Ana María");
        c.fecha = QStringLiteral("2030-01-02");
        c.hora = QStringLiteral("10:30");
        c.servicio = QStringLiteral("AFINACIÓN");
        AjustesTaller a = Sesion::ajustes();
        // With an empty address the sentence about it is left out altogether, so the closing
        // request follows the service directly.
        a.setTexto(QStringLiteral("taller.direccion"), QString());
        const QString texto = *mensajeConfirmacionCita(c, a);
        QVERIFY(texto.startsWith(QStringLiteral("Hola Ana, confirmamos tu cita en Taller mensajes el ")));
        QVERIFY(texto.contains(QStringLiteral(" para afinación.")));
        QVERIFY(texto.endsWith(QStringLiteral("afinación. Si no puedes asistir, avísanos por aquí.")));
        a.setTexto(QStringLiteral("taller.direccion"), QStringLiteral("Av. Juárez 10"));
        QVERIFY(mensajeCitaReagendada(c, a)->contains(QStringLiteral(". Dirección: Av. Juárez 10. Si no te queda")));
        // The hour ends its own sentence ("p.m."), and so does an address that ends with a full stop.
        c.hora = QStringLiteral("15:00");
        a.setTexto(QStringLiteral("taller.direccion"), QStringLiteral("Av. Juárez 10, Col. Centro."));
        const QString reagendada = *mensajeCitaReagendada(c, a);
        QVERIFY2(reagendada.contains(QStringLiteral(" a las 3:00 p.m. Dirección: Av. Juárez 10, Col. Centro. Si no te queda")),
                 qPrintable(reagendada));
        QVERIFY2(!reagendada.contains(QStringLiteral("..")), qPrintable(reagendada));
        c.nombre.clear();
        QVERIFY(mensajeCitaReagendada(c, a)->startsWith(QStringLiteral("Hola , tu cita en")));
    }

    // The customer's messages say "a la 1:…" and "a las" for any other hour,
    // morning or afternoon.
    void laHoraConSuArticulo_data()
    {
        QTest::addColumn<QString>("hora");
        QTest::addColumn<QString>("texto");
        QTest::newRow("la una de la tarde") << "13:00" << " a la 1:00 p.m.";
        QTest::newRow("la una y media de la mañana") << "01:30" << " a la 1:30 a.m.";
        QTest::newRow("las doce") << "12:45" << " a las 12:45 p.m.";
        QTest::newRow("las once") << "11:00" << " a las 11:00 a.m.";
        QTest::newRow("las diez de la noche") << "22:10" << " a las 10:10 p.m.";
    }
    void laHoraConSuArticulo()
    {
        QFETCH(QString, hora);
        QFETCH(QString, texto);
        configurar(QStringLiteral("articulo"));
        Cita c;
        c.nombre = QStringLiteral("Ana");
        c.fecha = QStringLiteral("2030-01-02");
        c.hora = hora;
        c.servicio = QStringLiteral("Afinación");
        const AjustesTaller a = Sesion::ajustes();
        for (const std::optional<QString> &m : {mensajeConfirmacionCita(c, a), mensajeCitaReagendada(c, a)}) {
            QVERIFY(m);
            // The expected text starts with a space and must follow the date directly: 13:00 gives
            // "2 de enero a la 1:00 p.m." in both messages.
            QVERIFY2(m->contains(QStringLiteral("2 de enero") + texto), qPrintable(*m));
        }
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstAgendaCitas)

} // namespace tst_agendacitas

#include "tst_agendacitas.moc"
