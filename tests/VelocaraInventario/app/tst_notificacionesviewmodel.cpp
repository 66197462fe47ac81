/*
 * Drives the notifications view model and its list model against a scripted server, then checks
 * the requests sent, the rows shown and the error text. The helpers at the top build JSON replies,
 * and a fixture joins server, client, repository, delegate and view model, so a test scripts its
 * replies first, acts, and then compares. A scripted reply can be replaced during a test, delayed,
 * or held until released, which lets a test put two requests in a chosen order. The checks made
 * before the event loop runs again pin down what changes at once; those made with QTRY wait for
 * replies to arrive. Values pending in the delegate are shared by the whole process, so they are
 * emptied before each test.
 */
#include "ApoyoPruebas.h"
#include <QPointer>
#include "NotificacionesViewModel.h"
#include "NotificationDelegate.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
// Needed so that a whole scripted reply can be a column in a data table: QTest::addColumn and
// QFETCH work through QVariant. The macro has to stand at global scope, outside the test's
// namespace.
Q_DECLARE_METATYPE(RespuestaPrueba)

namespace tst_notificacionesviewmodel {

namespace {

// One notice as the server sends it.
QJsonObject aviso(const QString &id, const QString &tipo = QStringLiteral("cita_programada"), bool leida = false,
                  const QJsonValue &citaId = QJsonValue::Null, const QJsonValue &whatsapp = QJsonValue::Null)
{
    // The id is repeated in the title and body, so "n1" gives "Aviso n1" and a test can tell which
    // notice filled a row. A null leidaEn means unread; any read notice carries the same fixed
    // time.
    return {{"id", id},
            {"tipo", tipo},
            {"titulo", QStringLiteral("Aviso ") + id},
            {"cuerpo", QStringLiteral("Cuerpo de ") + id},
            {"vehiculoId", QJsonValue::Null},
            {"citaId", citaId},
            {"whatsappUrl", whatsapp},
            {"leidaEn", leida ? QJsonValue(QStringLiteral("2026-03-01T18:00:00Z")) : QJsonValue(QJsonValue::Null)},
            {"createdAt", QStringLiteral("2026-03-01T17:30:00.123Z")}};
}

// Builds one page of the list with its paging block. The total is just the number of rows passed
// in, not a sum over pages; the tests steer paging with page and totalPages, so page 1 of 3 means
// more to come and page 3 of 3 means the end.
RespuestaPrueba pagina(const QList<QJsonObject> &avisos, int page, int totalPages, int demoraMs = 0)
{
    QJsonArray datos;
    for (const QJsonObject &a : avisos)
        datos.append(a);
    const QJsonObject cuerpo{{"data", datos},
                             {"pagination",
                              QJsonObject{{"page", page}, {"pageSize", 25}, {"total", int(avisos.size())},
                                          {"totalPages", totalPages}}}};
    RespuestaPrueba r = RespuestaPrueba::json(QJsonDocument(cuerpo).toJson(QJsonDocument::Compact));
    r.demoraMs = demoraMs;
    return r;
}

// The same reply, held until the test lets it go.
RespuestaPrueba retenida(RespuestaPrueba r)
{
    // The argument is a copy, so marking it held does not change a reply the caller keeps.
    r.retenida = true;
    return r;
}

// Builds the unread count reply: conteo(7) has the body {"total":7}.
RespuestaPrueba conteo(int total, int demoraMs = 0)
{
    RespuestaPrueba r = RespuestaPrueba::json(QByteArray(R"({"total":)") + QByteArray::number(total) + "}");
    r.demoraMs = demoraMs;
    return r;
}

// Builds an error reply. With no message the body is {}, which leaves the client to find its own
// wording; with one, the server's sentence is there to be shown. The message goes into the JSON
// unescaped, so it must hold no quotes or backslashes.
RespuestaPrueba fallo(int status, const QByteArray &mensaje = {}, int demoraMs = 0)
{
    RespuestaPrueba r = RespuestaPrueba::json(mensaje.isEmpty() ? QByteArray("{}")
                                                                : R"({"message":")" + mensaje + R"("})",
                                              status);
    r.demoraMs = demoraMs;
    return r;
}

// The count path begins with the list path, so a check that counts list requests relies on the
// whole path being compared, not its beginning.
const QString kBase = QStringLiteral("/v1/notificaciones");
const QString kConteo = QStringLiteral("/v1/notificaciones/no-leidas");

// Gives path and query exactly as the client must write them, because tests compare them as text
// and parameter order matters. rutaPagina(2, true) is
// "/v1/notificaciones?page=2&pageSize=25&filtro=no_leidas".
QString rutaPagina(int numero, bool soloNoLeidas = false)
{
    return kBase + QStringLiteral("?page=%1&pageSize=25").arg(numero)
        + (soloNoLeidas ? QStringLiteral("&filtro=no_leidas") : QString());
}

// The inbox model over the recording server, with its own delegate.
struct Bandeja
{
    // Members are destroyed in reverse order, and this order depends on it: the model tester goes
    // before the model it watches, and the view model goes before the delegate and the client it
    // was given as raw pointers.
    BancoDePruebas banco;
    NotificationDelegate delegado;
    std::unique_ptr<NotificacionesViewModel> vm;
    std::unique_ptr<QAbstractItemModelTester> probador;

    Bandeja()
    {
        // A successful load goes on to ask for the count, so a reply is ready from the start.
        // Tests that care about the number script the same path again, and the later reply
        // replaces this one.
        banco.servidor.cuando("GET", kConteo, conteo(2));
        vm = std::make_unique<NotificacionesViewModel>(
            std::make_shared<NotificacionesRepositoryImpl>(banco.cliente.get()), &delegado);
        // Follows the row signals of the list model for the whole test. An insertion or removal
        // announced wrongly becomes a test failure, even in tests that look only at the ids.
        probador = std::make_unique<QAbstractItemModelTester>(
            vm->notificaciones(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Records the link instead of handing it to the system, and reports success. The lambda
        // keeps this, so the fixture must stay at the address where it was built.
        vm->abrirEnlace = [this](const QUrl &u) {
            abiertos.append(u);
            return true;
        };
    }

    // Ids in the order of the list, so comparing them checks both content and order.
    QStringList ids() const
    {
        QStringList lista;
        for (const Notificacion &n : vm->lista())
            lista.append(n.id);
        return lista;
    }
    // "METHOD path?query" of every request received.
    QStringList peticiones() const
    {
        QStringList lista;
        for (const PeticionGrabada &p : banco.servidor.peticiones())
            lista.append(QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.rutaConQuery());
        return lista;
    }
    // Returns a copy of the row as it is now; it does not follow later changes. An unknown id
    // gives a default Notificacion instead of a failure, so check the id when an assertion here
    // looks odd.
    Notificacion fila(const QString &id) const
    {
        for (const Notificacion &n : vm->lista())
            if (n.id == id)
                return n;
        return {};
    }

    // Links passed to abrirEnlace, in order of opening.
    QList<QUrl> abiertos;
};

// Shorthand for tests where only the ids matter: the notices come out unread, with the default
// type and with neither appointment nor WhatsApp link.
QList<QJsonObject> avisos(std::initializer_list<const char *> ids)
{
    QList<QJsonObject> lista;
    for (const char *id : ids)
        lista.append(aviso(QString::fromLatin1(id)));
    return lista;
}

// Fails every call with an exception that carries no sentence of its own.
class RepositorioRoto : public NotificacionesRepository
{
public:
    QCoro::Task<Paginado<Notificacion>> obtenerNotificaciones(int, bool) override
    {
        throw std::runtime_error("roto");
        // Unreachable, but it makes the function a coroutine. Without it the exception would leave
        // the call itself; with it the exception is kept in the task and comes out where the view
        // model awaits it, as a real failure would. The other overrides do the same.
        co_return {};
    }
    QCoro::Task<int> contarNoLeidas() override
    {
        throw std::runtime_error("roto");
        co_return 0;
    }
    QCoro::Task<void> marcarLeida(QString) override
    {
        throw std::runtime_error("roto");
        co_return;
    }
    QCoro::Task<void> eliminarNotificacion(QString) override
    {
        throw std::runtime_error("roto");
        co_return;
    }
    QCoro::Task<void> eliminarNotificaciones(bool) override
    {
        throw std::runtime_error("roto");
        co_return;
    }
    QCoro::Task<void> marcarTodasLeidas() override
    {
        throw std::runtime_error("roto");
        co_return;
    }
};

// Names the operation to run in a data row, since the calls differ in arguments and cannot be
// stored as one plain value.
enum class Operacion { Cargar, MarcarTodas, Eliminar, EliminarTodas };

} // namespace

} // namespace tst_notificacionesviewmodel
// The macro specialises a Qt template and must be at global scope, which is why the namespace is
// closed just above and opened again below. The enum is reachable by this name even though it sits
// in an unnamed namespace.
Q_DECLARE_METATYPE(tst_notificacionesviewmodel::Operacion)
namespace tst_notificacionesviewmodel {

// QtTest runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, running it once per row. As the class has Q_OBJECT in a .cpp, the .moc include at the
// end of the source must stay, or its meta-object is missing.
class TestNotificacionesViewModel : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again before each data row, so one row
    // cannot leave a pending value for the next.
    void init()
    {
        // Pending values are process-wide: each test starts with none.
        NotificationDelegate::tomarCitaConsignaPendiente();
        NotificationDelegate::tomarAbrirConsignacionesPendiente();
        NotificationDelegate::tomarVehiculoPendiente();
    }

    void empiezaVacioYSinCargar()
    {
        // Building the view model must not send anything: loading starts when the screen asks for
        // it. The page number is already 1 although no page has been loaded.
        Bandeja b;
        QVERIFY(b.vm->lista().isEmpty());
        QCOMPARE(b.vm->soloNoLeidas(), false);
        QCOMPARE(b.vm->noLeidasCount(), 0);
        QCOMPARE(b.vm->cargando(), false);
        QCOMPARE(b.vm->error(), QString());
        QCOMPARE(b.vm->paginaActual(), 1);
        // Nothing to page on before page 1.
        QVERIFY(!b.vm->notificaciones()->canFetchMore({}));
        QVERIFY(b.banco.servidor.peticiones().isEmpty());
    }

    void cargarPideLaPrimeraPaginaYElConteo_data()
    {
        QTest::addColumn<bool>("soloNoLeidas");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<bool>("hayMas");
        QTest::newRow("quedan páginas") << false << 1 << 3 << true;
        QTest::newRow("única página") << false << 1 << 1 << false;
        // An empty inbox may report zero pages. Page 1 is not below 0, so there is nothing more to
        // fetch.
        QTest::newRow("sin leer, sin páginas") << true << 1 << 0 << false;
        // The server answers page 4 of 3 to a request for page 1. Whether more pages remain
        // follows the server's numbers, and 4 < 3 is false, while the current page stays at the 1
        // that was asked for; using 1 < 3 would wrongly offer more.
        QTest::newRow("el servidor dice otra página") << true << 4 << 3 << false;
    }
    void cargarPideLaPrimeraPaginaYElConteo()
    {
        QFETCH(bool, soloNoLeidas);
        QFETCH(int, page);
        QFETCH(int, totalPages);
        QFETCH(bool, hayMas);
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1, soloNoLeidas), pagina(avisos({"n1", "n2"}), page, totalPages));
        b.banco.servidor.cuando("GET", kConteo, conteo(7));
        if (soloNoLeidas) {
            // Gives the unfiltered list a different row, so a load that forgot the filter would
            // show "x" instead of "n1" and "n2".
            b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"x"}), 1, 1));
            b.vm->setSoloNoLeidas(true); // starts a reload of its own
            QTRY_VERIFY(!b.vm->cargando());
            // Drops the recorded requests of the setter's own reload, so the comparison below sees
            // just the explicit one. The scripted replies stay in place.
            b.banco.servidor.limpiar();
        }

        esperar(b.vm->cargar());

        // The order counts too: the page is asked for first and the count after it.
        QCOMPARE(b.peticiones(), QStringList({QStringLiteral("GET ") + rutaPagina(1, soloNoLeidas),
                                              QStringLiteral("GET ") + kConteo}));
        QCOMPARE(b.ids(), QStringList({"n1", "n2"}));
        QCOMPARE(b.vm->noLeidasCount(), 7);
        QCOMPARE(b.vm->paginaActual(), 1);
        QCOMPARE(b.vm->hayMasPaginas(), hayMas);
        QCOMPARE(b.vm->cargando(), false);
        QCOMPARE(b.vm->notificaciones()->rowCount(), 2);
    }

    void unaRecargaFallidaConservaLoCargado_data()
    {
        QTest::addColumn<RespuestaPrueba>("respuesta");
        QTest::addColumn<bool>("enLinea");
        QTest::addColumn<QString>("texto");
        // With no message in the body, the text is built from the status code. The next row has a
        // message, and there the server's sentence is shown as it is.
        QTest::newRow("error del servidor") << fallo(500) << true << "Error del servidor (500).";
        QTest::newRow("rechazo con mensaje") << fallo(400, "Filtro inválido.") << true << "Filtro inválido.";
        // The reply is a valid 200, but its id is a number where a string is expected, so the
        // failure comes from reading the body and not from the request.
        QTest::newRow("respuesta ilegible")
            << RespuestaPrueba::json(R"({"data":[{"id":1}]})") << true
            << "No se pudo interpretar la respuesta del servidor.";
        // Still has a 500 scripted, so a request that went through would give the server error
        // text. Seeing the offline text instead shows that the connection state decides.
        QTest::newRow("sin conexión") << fallo(500) << false << "Sin conexión a internet.";
    }
    void unaRecargaFallidaConservaLoCargado()
    {
        QFETCH(RespuestaPrueba, respuesta);
        QFETCH(bool, enLinea);
        QFETCH(QString, texto);
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"n1", "n2"}), 1, 3));
        b.banco.servidor.cuando("GET", kConteo, conteo(5));
        esperar(b.vm->cargar());

        // Same path as before, so from here on this reply takes the place of the good page.
        b.banco.servidor.cuando("GET", rutaPagina(1), respuesta);
        b.banco.monitor.setIsOnline(enLinea);
        b.banco.servidor.limpiar();
        esperar(b.vm->cargar());

        QCOMPARE(b.vm->error(), texto);
        QCOMPARE(b.ids(), QStringList({"n1", "n2"}));
        QCOMPARE(b.vm->noLeidasCount(), 5);
        QCOMPARE(b.vm->hayMasPaginas(), true);
        QCOMPARE(b.vm->cargando(), false);
        // The count is asked for only once the page has loaded, so a failed reload leaves the
        // count request out and the old 5 stays valid for the rows still shown.
        QCOMPARE(b.banco.servidor.cuantas("GET", kConteo), 0);

        // The next reload clears the text as it starts.
        b.banco.monitor.setIsOnline(true);
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"n3"}), 1, 1));
        esperar(b.vm->cargar());
        QCOMPARE(b.vm->error(), QString());
        QCOMPARE(b.ids(), QStringList({"n3"}));
    }

    // Operations that fail with something other than a request error show
    // their own sentence.
    void frasesPropiasDeCadaOperacion_data()
    {
        QTest::addColumn<Operacion>("operacion");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cargar") << Operacion::Cargar << "No se pudieron cargar las notificaciones.";
        QTest::newRow("marcar todas") << Operacion::MarcarTodas << "No se pudo actualizar.";
        QTest::newRow("eliminar una") << Operacion::Eliminar << "No se pudo eliminar la notificación.";
        QTest::newRow("eliminar todas") << Operacion::EliminarTodas << "No se pudieron eliminar las notificaciones.";
    }
    // Uses a repository that throws a plain runtime_error, which has no text meant for the user.
    // The view model must catch it in each operation, choose that operation's sentence and end
    // with cargando off.
    void frasesPropiasDeCadaOperacion()
    {
        QFETCH(Operacion, operacion);
        QFETCH(QString, texto);
        NotificationDelegate delegado;
        NotificacionesViewModel vm(std::make_shared<RepositorioRoto>(), &delegado);
        Notificacion n;
        n.id = QStringLiteral("n1");
        switch (operacion) {
        case Operacion::Cargar: esperar(vm.cargar()); break;
        case Operacion::MarcarTodas: esperar(vm.marcarTodasLeidas()); break;
        // The notice is not in the list, as nothing was loaded. A failed deletion also reloads,
        // and with this repository the reload fails too, yet the text expected is the deletion's
        // and not the one for loading.
        case Operacion::Eliminar: esperar(vm.eliminar(n)); break;
        case Operacion::EliminarTodas: esperar(vm.eliminarTodas(true)); break;
        }
        QCOMPARE(vm.error(), texto);
        QCOMPARE(vm.cargando(), false);
    }

    void paginaPorPaginaHastaLaUltima()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a", "b"}), 1, 3));
        b.banco.servidor.cuando("GET", rutaPagina(2), pagina(avisos({"c", "d"}), 2, 3));
        b.banco.servidor.cuando("GET", rutaPagina(3), pagina(avisos({"e"}), 3, 3));
        esperar(b.vm->cargar());
        b.banco.servidor.limpiar();

        // The view reaching the last row asks for more.
        ModeloNotificaciones *m = b.vm->notificaciones();
        QVERIFY(m->canFetchMore({}));
        // Awaits the page directly, so the checks can follow at once. Further down, fetchMore
        // starts the same work the way a view does and returns nothing to await, hence the QTRY
        // checks there.
        esperar(m->cargarSiguiente());
        // A further page is asked for on its own; unlike a reload, it does not refresh the count.
        QCOMPARE(b.peticiones(), QStringList({QStringLiteral("GET ") + rutaPagina(2)}));
        QCOMPARE(b.ids(), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(b.vm->paginaActual(), 2);
        QVERIFY(b.vm->hayMasPaginas());

        m->fetchMore({});
        QTRY_COMPARE(b.ids(), QStringList({"a", "b", "c", "d", "e"}));
        QTRY_VERIFY(!b.vm->cargandoMas());
        QCOMPARE(b.vm->paginaActual(), 3);
        QVERIFY(!b.vm->hayMasPaginas());

        // page == totalPages: the end.
        b.banco.servidor.limpiar();
        QVERIFY(!m->canFetchMore({}));
        // Calling it directly skips canFetchMore, so this checks that the method itself also
        // refuses to go past the last page.
        esperar(m->cargarSiguiente());
        QVERIFY(b.banco.servidor.peticiones().isEmpty());
    }

    void laUltimaFilaDosVecesPideUnaSolaPagina()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a", "b"}), 1, 2));
        // Held so that the second fetchMore surely falls while the first is still unanswered.
        b.banco.servidor.cuando("GET", rutaPagina(2), retenida(pagina(avisos({"c"}), 2, 2)));
        esperar(b.vm->cargar());

        b.vm->notificaciones()->fetchMore({});
        // The flag must already be set when fetchMore returns. It is what turns the second call
        // away; set any later, both calls would ask for page 2.
        QVERIFY(b.vm->cargandoMas());
        b.vm->notificaciones()->fetchMore({});
        // Waits until the request has reached the server. Releasing earlier would find nothing
        // held and the page would stay stuck.
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        b.banco.servidor.soltarRetenidas();
        QTRY_VERIFY(!b.vm->cargandoMas());
        // Matches the path without its query, so both pages count and the request to the no-leidas
        // path does not.
        QCOMPARE(b.banco.servidor.cuantas("GET", kBase), 2); // page 1, then page 2 once
        QCOMPARE(b.ids(), QStringList({"a", "b", "c"}));
    }

    void unaPaginaQueFallaSeReintentaCallada()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a"}), 1, 2));
        b.banco.servidor.cuando("GET", rutaPagina(2), fallo(503));
        esperar(b.vm->cargar());

        // A further page that fails shows no error and leaves the page number at 1, so the next
        // attempt asks for page 2 again and no rows are skipped.
        esperar(b.vm->notificaciones()->cargarSiguiente());
        QCOMPARE(b.vm->cargandoMas(), false);
        QCOMPARE(b.vm->error(), QString());
        QCOMPARE(b.ids(), QStringList({"a"}));
        QCOMPARE(b.vm->paginaActual(), 1);

        b.banco.servidor.cuando("GET", rutaPagina(2), pagina(avisos({"b"}), 2, 2));
        QVERIFY(b.vm->notificaciones()->canFetchMore({}));
        esperar(b.vm->notificaciones()->cargarSiguiente());
        QCOMPARE(b.ids(), QStringList({"a", "b"}));
    }

    void noSePidenMasPaginasMientrasSeRecarga()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a"}), 1, 2));
        esperar(b.vm->cargar());
        // The 150 ms delay keeps the reload open while the checks below try to page on.
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a"}), 1, 2, 150));
        b.vm->recargar();
        QVERIFY(b.vm->cargando());
        // The event loop has not run since recargar, so the reload's request is not recorded yet
        // and survives this clearing. It is the one list request counted at the end, and its query
        // proves it asked for page 1 and not page 2.
        b.banco.servidor.limpiar();
        QVERIFY(!b.vm->notificaciones()->canFetchMore({}));
        esperar(b.vm->notificaciones()->cargarSiguiente());
        QTRY_VERIFY(!b.vm->cargando());
        QCOMPARE(b.banco.servidor.cuantas("GET", kBase), 1);
        QCOMPARE(b.banco.servidor.peticiones().constFirst().query, QStringLiteral("page=1&pageSize=25"));
    }

    // A reload while a further page is on its way: that page belonged to the
    // old list and is dropped.
    void unaRecargaDescartaLaPaginaEnCamino()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a", "b"}), 1, 3));
        b.banco.servidor.cuando("GET", rutaPagina(2), retenida(pagina(avisos({"viejo"}), 2, 3)));
        b.banco.servidor.cuando("GET", rutaPagina(1, true), pagina(avisos({"nuevo"}), 1, 1));
        esperar(b.vm->cargar());

        // The task is kept so the test can wait for the old page to be fully handled before
        // looking at the list again.
        QCoro::Task<void> enCamino = b.vm->notificaciones()->cargarSiguiente();
        QVERIFY(b.vm->cargandoMas());
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        b.vm->setSoloNoLeidas(true);
        QTRY_VERIFY(!b.vm->cargando());
        // The reload clears this flag itself, although the old page is still held. Otherwise the
        // new list could not page on until an answer it no longer wants had arrived.
        QVERIFY(!b.vm->cargandoMas());
        QCOMPARE(b.ids(), QStringList({"nuevo"}));

        b.banco.servidor.soltarRetenidas();
        esperar(std::move(enCamino));
        // The late page said 2 of 3 with the row "viejo". Had it been accepted, the list would
        // have two rows, the page would be 2 and hayMasPaginas true.
        QCOMPARE(b.ids(), QStringList({"nuevo"}));
        QCOMPARE(b.vm->paginaActual(), 1);
        QCOMPARE(b.vm->hayMasPaginas(), false);
        QVERIFY(!b.vm->cargandoMas());
    }

    // Two reloads in flight: the older answer comes last and is dropped.
    void unaRespuestaViejaNoPisaALaNueva()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), retenida(pagina(avisos({"todas"}), 1, 1)));
        b.banco.servidor.cuando("GET", rutaPagina(1, true), pagina(avisos({"sin-leer"}), 1, 1));
        b.banco.servidor.cuando("GET", kConteo, conteo(1));

        QCoro::Task<> vieja = b.vm->cargar(); // the filter is off: held
        QVERIFY(b.vm->cargando());
        // The first reload must have reached the server before the filter changes, or there would
        // not be two in flight.
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        b.vm->setSoloNoLeidas(true);
        QTRY_COMPARE(b.ids(), QStringList({"sin-leer"}));
        // Loading ends with the newest reload even though the older one is still waiting. When
        // that one finally finishes, it must not touch the rows or this flag.
        QTRY_VERIFY(!b.vm->cargando());
        b.banco.servidor.soltarRetenidas();
        esperar(std::move(vieja));
        QCOMPARE(b.ids(), QStringList({"sin-leer"}));
        QCOMPARE(b.vm->cargando(), false);
    }

    // The count asked first answers last: it is dropped.
    void elConteoMasNuevoGana()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", kConteo, retenida(conteo(9)));
        QCoro::Task<> viejo = b.vm->actualizarNoLeidas();
        // Makes sure the first request has already taken the held reply of 9 before the same path
        // is scripted with 4; otherwise both requests could get the new reply.
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        b.banco.servidor.cuando("GET", kConteo, conteo(4));
        esperar(b.vm->actualizarNoLeidas());
        QCOMPARE(b.vm->noLeidasCount(), 4);
        // Created after the 4 is in place, so it sees only what the late answer does. A dropped
        // answer must not even announce a change.
        QSignalSpy cambios(b.vm.get(), &NotificacionesViewModel::noLeidasCountChanged);
        QCOMPARE(b.banco.servidor.soltarRetenidas(), 1);
        esperar(std::move(viejo));
        QCOMPARE(b.vm->noLeidasCount(), 4);
        QCOMPARE(cambios.size(), 0);
    }

    void unConteoFallidoConservaElValor()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", kConteo, conteo(3));
        esperar(b.vm->actualizarNoLeidas());
        QCOMPARE(b.vm->noLeidasCount(), 3);

        b.banco.servidor.cuando("GET", kConteo, fallo(500));
        QSignalSpy avisos(b.vm.get(), &NotificacionesViewModel::noLeidasCountChanged);
        esperar(b.vm->actualizarNoLeidas());
        QCOMPARE(b.vm->noLeidasCount(), 3);
        // The signal is emitted once even though the value is still 3, so listeners must not take
        // it as proof of a new number. The failure itself shows no error text.
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(b.vm->error(), QString());
    }

    void cadaAsignacionDelFiltroRecarga()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a"}), 1, 1));
        b.banco.servidor.cuando("GET", rutaPagina(1, true), pagina(avisos({"b"}), 1, 1));
        // Covers all four steps: false over the initial false, a change to true, true again, and
        // back to false. Setting the value it already has reloads just the same.
        for (const bool valor : {false, true, true, false}) {
            b.banco.servidor.limpiar();
            b.vm->setSoloNoLeidas(valor);
            // The count is the last request of a reload, so once it is recorded the page has been
            // applied and the ids can be compared directly.
            QTRY_COMPARE(b.banco.servidor.cuantas("GET", kConteo), 1);
            QCOMPARE(b.peticiones().constFirst(), QStringLiteral("GET ") + rutaPagina(1, valor));
            QCOMPARE(b.ids(), QStringList({valor ? "b" : "a"}));
        }
    }

    void textoDeLaBandejaVaciaYSpinner()
    {
        Bandeja b;
        // The delay gives time to see the state during loading: the spinner shows and the empty
        // text is blank, so the user is not told there are no notices before the answer is in.
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina({}, 1, 0, 100));
        b.banco.servidor.cuando("GET", rutaPagina(1, true), pagina({}, 1, 0));

        b.vm->recargar();
        QVERIFY(b.vm->mostrandoSpinner());
        QCOMPARE(b.vm->textoVacio(), QString());
        QTRY_VERIFY(!b.vm->cargando());
        QVERIFY(!b.vm->mostrandoSpinner());
        QCOMPARE(b.vm->textoVacio(), QStringLiteral("Todavía no hay notificaciones."));

        b.vm->setSoloNoLeidas(true);
        QTRY_VERIFY(!b.vm->cargando());
        QCOMPARE(b.vm->textoVacio(), QStringLiteral("No hay notificaciones sin leer."));

        // Loaded once and empty: every appearance asks again.
        b.banco.servidor.limpiar();
        esperar(b.vm->cargarSiVacio());
        QCOMPARE(b.banco.servidor.cuantas("GET", kBase), 1);
        // From here the server has one row. The next call still finds an empty list and loads it;
        // the one after that finds a row and asks for nothing.
        b.banco.servidor.cuando("GET", rutaPagina(1, true), pagina(avisos({"a"}), 1, 1));
        esperar(b.vm->cargarSiVacio());
        QCOMPARE(b.vm->textoVacio(), QString());
        b.banco.servidor.limpiar();
        esperar(b.vm->cargarSiVacio());
        QVERIFY(b.banco.servidor.peticiones().isEmpty());
    }

    void marcarLeidaCambiaLaFilaAntesDePreguntar()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1),
                                pagina({aviso(QStringLiteral("ntf/7 a")), aviso(QStringLiteral("n2"))}, 1, 1));
        esperar(b.vm->cargar());
        // The id "ntf/7 a" must be encoded as one path segment: the slash becomes %2F and the
        // space %20. Left as it is, the slash would split the id and point to another path.
        const QString ruta = QStringLiteral("/v1/notificaciones/ntf%2F7%20a/leida");
        RespuestaPrueba lenta = RespuestaPrueba::json("{}");
        lenta.demoraMs = 150;
        b.banco.servidor.cuando("PATCH", ruta, lenta);
        b.banco.servidor.cuando("GET", kConteo, conteo(1));
        b.banco.servidor.limpiar();

        // The reply takes 150 ms and the event loop has not run yet when the next lines look, so
        // the row must turn read before the server has answered.
        b.vm->tocar(QStringLiteral("ntf/7 a"));
        QVERIFY(!b.fila(QStringLiteral("ntf/7 a")).noLeida());
        QCOMPARE(b.vm->notificaciones()->data(b.vm->notificaciones()->index(0), ModeloNotificaciones::NoLeida),
                 QVariant(false));
        QVERIFY(b.fila(QStringLiteral("n2")).noLeida());
        QTRY_COMPARE(b.vm->noLeidasCount(), 1);
        // The count comes after the PATCH, because asked for earlier it could still include the
        // notice just read.
        QCOMPARE(b.peticiones(), QStringList({QStringLiteral("PATCH ") + ruta, QStringLiteral("GET ") + kConteo}));
        const PeticionGrabada patch = b.banco.servidor.peticiones().constFirst();
        QVERIFY(patch.cuerpo.isEmpty());
        QCOMPARE(patch.header("X-API-Key"), QByteArray("clave-123"));

        // Already read: nothing is asked.
        b.banco.servidor.limpiar();
        // The copy from fila already says read, and that is what makes marcarLeida return without
        // a request.
        esperar(b.vm->marcarLeida(b.fila(QStringLiteral("ntf/7 a"))));
        QVERIFY(b.banco.servidor.peticiones().isEmpty());
    }

    void marcarLeidaRechazadaQuedaLeidaYNoCuenta()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"n1"}), 1, 1));
        esperar(b.vm->cargar());
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/notificaciones/n1/leida"), fallo(500));
        b.banco.servidor.limpiar();

        // A refusal does not turn the row back to unread and shows no error. The count is not
        // asked for either, as nothing changed on the server.
        esperar(b.vm->marcarLeida(b.fila(QStringLiteral("n1"))));
        QVERIFY(!b.fila(QStringLiteral("n1")).noLeida());
        QCOMPARE(b.banco.servidor.cuantas("GET", kConteo), 0);
        QCOMPARE(b.vm->error(), QString());
    }

    void marcarTodasRecargaConElFiltro()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1, true), pagina(avisos({"a", "b"}), 1, 1));
        b.vm->setSoloNoLeidas(true);
        QTRY_VERIFY(!b.vm->cargando());
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/notificaciones/leidas"), RespuestaPrueba::json("{}"));
        // Replaces the filtered page after the first load, so the reload that follows the PATCH
        // finds no unread notices left.
        b.banco.servidor.cuando("GET", rutaPagina(1, true), pagina({}, 1, 0));
        b.banco.servidor.cuando("GET", kConteo, conteo(0));
        b.banco.servidor.limpiar();

        esperar(b.vm->marcarTodasLeidas());
        // The filter must still be in the reload's query; without it, read notices would fill a
        // list that shows only unread ones.
        QCOMPARE(b.peticiones(), QStringList({QStringLiteral("PATCH /v1/notificaciones/leidas"),
                                              QStringLiteral("GET ") + rutaPagina(1, true),
                                              QStringLiteral("GET ") + kConteo}));
        QVERIFY(b.vm->lista().isEmpty());
        QCOMPARE(b.vm->noLeidasCount(), 0);

        // Refused: the list stays, the server's text shows.
        b.banco.servidor.cuando("GET", rutaPagina(1, true), pagina(avisos({"c"}), 1, 1));
        // Fills the list again, so the refusal below has a row that must survive it.
        esperar(b.vm->cargar());
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/notificaciones/leidas"), fallo(409, "Ya estaban leídas."));
        esperar(b.vm->marcarTodasLeidas());
        QCOMPARE(b.vm->error(), QStringLiteral("Ya estaban leídas."));
        QCOMPARE(b.ids(), QStringList({"c"}));
    }

    void eliminarUnaQuitaLaFilaYCuenta()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a", "b", "c"}), 1, 1));
        esperar(b.vm->cargar());
        RespuestaPrueba lenta = RespuestaPrueba::json(R"({"ok":true})");
        lenta.demoraMs = 200;
        b.banco.servidor.cuando("DELETE", QStringLiteral("/v1/notificaciones/b"), lenta);
        b.banco.servidor.cuando("GET", kConteo, conteo(8));
        b.banco.servidor.limpiar();

        // The row leaves the list at once, while the DELETE needs 200 ms, so the user does not
        // wait for the server.
        b.vm->borrar(QStringLiteral("b"));
        QCOMPARE(b.ids(), QStringList({"a", "c"}));
        // The list changes under the deletion on its way; it still deletes the row the user chose.
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"x", "y"}), 1, 1));
        b.vm->recargar();
        // One count comes from the reload and one from the finished deletion. With the DELETE and
        // the reload's page that makes four requests, so a deletion that succeeds does not load
        // the list again.
        QTRY_COMPARE(b.banco.servidor.cuantas("GET", kConteo), 2);
        QCOMPARE(b.banco.servidor.cuantas("DELETE", QStringLiteral("/v1/notificaciones/b")), 1);
        QCOMPARE(b.banco.servidor.peticiones().size(), 4);
        QCOMPARE(b.vm->noLeidasCount(), 8);
        QCOMPARE(b.vm->error(), QString());
    }

    void eliminarUnaRechazadaLaDevuelveYDiceElMotivo()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a", "b"}), 1, 1));
        esperar(b.vm->cargar());
        b.banco.servidor.cuando("DELETE", QStringLiteral("/v1/notificaciones/b"),
                                fallo(404, "La notificación ya no existe."));
        b.banco.servidor.limpiar();

        // The row is taken out first, and after the 404 it comes back by loading the list again
        // instead of being put back by hand.
        esperar(b.vm->eliminar(b.fila(QStringLiteral("b"))));
        QCOMPARE(b.peticiones(), QStringList({QStringLiteral("DELETE /v1/notificaciones/b"),
                                              QStringLiteral("GET ") + rutaPagina(1),
                                              QStringLiteral("GET ") + kConteo}));
        QCOMPARE(b.ids(), QStringList({"a", "b"}));
        // A reload clears the error as it starts, so the text has to be set after the reload has
        // ended, or the reason would vanish before anyone read it.
        QCOMPARE(b.vm->error(), QStringLiteral("La notificación ya no existe."));
        QCOMPARE(b.vm->cargando(), false);
    }

    void eliminarTodasOLasLeidas_data()
    {
        QTest::addColumn<bool>("soloLeidas");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("las leídas") << true << "/v1/notificaciones?solo=leidas";
        QTest::newRow("todas") << false << "/v1/notificaciones";
    }
    void eliminarTodasOLasLeidas()
    {
        QFETCH(bool, soloLeidas);
        QFETCH(QString, ruta);
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a", "b"}), 1, 1));
        esperar(b.vm->cargar());
        b.banco.servidor.cuando("DELETE", ruta, RespuestaPrueba::json(R"({"eliminadas":1})"));
        // The list after deleting comes from the server and not from removing rows locally: "a" is
        // expected even in the row that deletes everything, simply because this reply contains it.
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina(avisos({"a"}), 1, 1));
        b.banco.servidor.limpiar();

        b.vm->borrarTodas(soloLeidas);
        QTRY_COMPARE(b.banco.servidor.cuantas("GET", kConteo), 1);
        QCOMPARE(b.peticiones(), QStringList({QStringLiteral("DELETE ") + ruta, QStringLiteral("GET ") + rutaPagina(1),
                                              QStringLiteral("GET ") + kConteo}));
        QCOMPARE(b.ids(), QStringList({"a"}));

        // Refused: the list stays as it was.
        b.banco.servidor.cuando("DELETE", ruta, fallo(500));
        esperar(b.vm->eliminarTodas(soloLeidas));
        // A 500 here is worded differently from one while loading, which reads "Error del servidor
        // (500).". The rows stay as they were.
        QCOMPARE(b.vm->error(), QStringLiteral("Error en la petición (500)."));
        QCOMPARE(b.ids(), QStringList({"a"}));
    }

    void tocarUnaConsignaAbreSuCita_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("leida");
        QTest::addColumn<QJsonValue>("citaId");
        QTest::addColumn<bool>("abre");
        // An empty optional means nothing is pending, which is a different result from a pending
        // appointment with some id.
        QTest::addColumn<std::optional<QString>>("pendiente");
        // Number of PATCH requests expected: 1 for an unread notice and 0 for one already read.
        QTest::addColumn<int>("marcas");
        const auto cita = std::optional<QString>(QStringLiteral("cita-9"));
        QTest::newRow("consigna sin leer") << "consigna_nueva" << false << QJsonValue("cita-9") << true << cita << 1;
        QTest::newRow("consigna ya leída") << "consigna_nueva" << true << QJsonValue("cita-9") << true << cita << 0;
        // It still opens the consignments, but it has no appointment to offer, so it must also
        // remove the older pending one. Otherwise the screen would open on "vieja", which the user
        // did not tap.
        QTest::newRow("consigna sin cita")
            << "consigna_nueva" << false << QJsonValue(QJsonValue::Null) << true << std::optional<QString>() << 1;
        // Another kind leaves the older pending appointment alone.
        QTest::newRow("otra clase") << "cita_programada" << false << QJsonValue("cita-9") << false
                                    << std::optional<QString>(QStringLiteral("vieja")) << 1;
    }
    void tocarUnaConsignaAbreSuCita()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, leida);
        QFETCH(QJsonValue, citaId);
        QFETCH(bool, abre);
        QFETCH(std::optional<QString>, pendiente);
        QFETCH(int, marcas);
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), pagina({aviso(QStringLiteral("n1"), tipo, leida, citaId)}, 1, 1));
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/notificaciones/n1/leida"), RespuestaPrueba::json("{}"));
        esperar(b.vm->cargar());
        // An older tap left an appointment pending.
        b.delegado.abrirCitaDeConsignacion(QStringLiteral("vieja"));
        // Connected only after the older appointment is set, so whatever that call emits is not
        // counted as the effect of the tap.
        QSignalSpy abrir(&b.delegado, &NotificationDelegate::abrirConsignaciones);

        b.vm->tocar(QStringLiteral("n1"));
        QCOMPARE(abrir.size(), abre ? 1 : 0);
        // The pending value can be checked straight after tocar, without waiting for the PATCH:
        // opening does not depend on the server's answer.
        QCOMPARE(NotificationDelegate::tomarCitaConsignaPendiente(), pendiente);
        QVERIFY(!NotificationDelegate::tomarAbrirConsignacionesPendiente());
        QTRY_COMPARE(b.banco.servidor.cuantas("PATCH", QStringLiteral("/v1/notificaciones/n1/leida")), marcas);
    }

    void enlaceDeWhatsAppSoloSiEsSeguro_data()
    {
        QTest::addColumn<QJsonValue>("whatsapp");
        QTest::addColumn<QString>("enlace");
        QTest::newRow("wa.me") << QJsonValue("https://wa.me/5216141234567?text=Hola") << "https://wa.me/5216141234567?text=Hola";
        QTest::newRow("api") << QJsonValue("https://api.whatsapp.com/send?phone=52") << "https://api.whatsapp.com/send?phone=52";
        // The host is accepted elsewhere, so this row fails on the scheme alone.
        QTest::newRow("sin https") << QJsonValue("http://wa.me/52") << "";
        // The host begins with "wa.me" but belongs to another domain, so the host has to be
        // compared whole and not by its beginning.
        QTest::newRow("otro sitio") << QJsonValue("https://wa.me.ejemplo.com/52") << "";
        QTest::newRow("no es dirección") << QJsonValue("confirmar por whatsapp") << "";
        QTest::newRow("sin enlace") << QJsonValue(QJsonValue::Null) << "";
    }
    void enlaceDeWhatsAppSoloSiEsSeguro()
    {
        QFETCH(QJsonValue, whatsapp);
        QFETCH(QString, enlace);
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1),
                                pagina({aviso(QStringLiteral("n1"), QStringLiteral("cita_programada"), false,
                                              QJsonValue::Null, whatsapp)},
                                       1, 1));
        esperar(b.vm->cargar());
        const QModelIndex fila = b.vm->notificaciones()->index(0);
        QCOMPARE(b.vm->notificaciones()->data(fila, ModeloNotificaciones::EnlaceWhatsApp).toString(), enlace);
        // The returned value says whether there was a link to open. For a rejected address the
        // recorded list must also stay empty, which shows that abrirEnlace was not called at all.
        QCOMPARE(b.vm->abrirWhatsApp(QStringLiteral("n1")), !enlace.isEmpty());
        QCOMPARE(b.abiertos, enlace.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(enlace)});
    }

    void lasFilasMuestranSuAspectoYFecha()
    {
        // The date text depends on the default locale, so it is fixed before the rows are read and
        // set back to C at the end for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1),
                                pagina({aviso(QStringLiteral("n1"), QStringLiteral("llaves_2h")),
                                        aviso(QStringLiteral("n2"), QStringLiteral("verificacion"), true)},
                                       1, 1));
        esperar(b.vm->cargar());
        ModeloNotificaciones *m = b.vm->notificaciones();
        // Reads a row by role just as a view would, so these checks go through data() and not
        // through the Notificacion objects.
        const auto dato = [m](int fila, int rol) { return m->data(m->index(fila), rol); };
        QCOMPARE(dato(0, ModeloNotificaciones::Icono).toString(), QStringLiteral("exclamationmark.triangle.fill"));
        QCOMPARE(dato(0, ModeloNotificaciones::Color).toString(), QStringLiteral("red"));
        QCOMPARE(dato(0, ModeloNotificaciones::NoLeida).toBool(), true);
        QCOMPARE(dato(0, ModeloNotificaciones::Titulo).toString(), QStringLiteral("Aviso n1"));
        QCOMPARE(dato(1, ModeloNotificaciones::Icono).toString(), QStringLiteral("bell.fill"));
        QCOMPARE(dato(1, ModeloNotificaciones::Color).toString(), QStringLiteral("gray"));
        QCOMPARE(dato(1, ModeloNotificaciones::NoLeida).toBool(), false);
        const QDateTime creada = QDateTime::fromString(QStringLiteral("2026-03-01T17:30:00.123Z"), Qt::ISODateWithMs);
        // The first check compares the row with the shared date function, and the next compares it
        // with literal text; without the second, a mistake inside that function would show on both
        // sides and pass.
        QCOMPARE(dato(0, ModeloNotificaciones::Fecha).toString(), ModeloNotificaciones::textoFecha(creada));
        QVERIFY2(dato(0, ModeloNotificaciones::Fecha).toString().startsWith(QStringLiteral("1 mar 2026")),
                 qPrintable(dato(0, ModeloNotificaciones::Fecha).toString()));
        QLocale::setDefault(QLocale::c());
    }

    // The screen closes while its page and count are on their way: both
    // arrive and reach nothing.
    void elModeloSeVaConPeticionesEnCamino()
    {
        Bandeja b;
        b.banco.servidor.cuando("GET", rutaPagina(1), retenida(pagina(avisos({"a"}), 1, 1)));
        b.banco.servidor.cuando("GET", kConteo, retenida(conteo(3)));
        QCoro::Task<> lista = b.vm->cargar();
        QCoro::Task<> cuenta = b.vm->actualizarNoLeidas();
        // Both requests must be waiting at the server before the view model is destroyed, so that
        // their answers surely arrive afterwards.
        QTRY_COMPARE(b.banco.servidor.retenidas(), 2);
        // Becomes null by itself when the object is deleted, which shows that the two suspended
        // tasks do not keep the view model alive.
        QPointer<NotificacionesViewModel> bandeja(b.vm.get());
        QSignalSpy noLeidas(b.vm.get(), &NotificacionesViewModel::noLeidasCountChanged);
        // The tester watches the list model that goes away with the view model, so it is removed
        // first, in the same order the fixture uses when it is destroyed.
        b.probador.reset();
        b.vm.reset();
        QVERIFY(!bandeja);
        QCOMPARE(b.banco.servidor.soltarRetenidas(), 2);
        // Waiting for both tasks lets the code after each request run with the view model gone,
        // which is the point where a use of the destroyed object would show.
        esperar(std::move(lista));
        esperar(std::move(cuenta));
        QVERIFY(lista.isReady() && cuenta.isReady());
        QCOMPARE(noLeidas.size(), 0);
        // The list's reload would have asked for the count next.
        QCOMPARE(b.banco.servidor.cuantas("GET", kConteo), 1);
    }
};

VELOCARA_TEST_MAIN(TestNotificacionesViewModel)

} // namespace tst_notificacionesviewmodel

#include "tst_notificacionesviewmodel.moc"
