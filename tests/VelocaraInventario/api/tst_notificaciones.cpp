/*
 * Checks the notifications repository against a stub HTTP server: what it sends and what it makes
 * of the reply. The network tests build a BancoDePruebas, register a canned reply, create the
 * repository on the bench's client, wait for the task and then read the recorded requests, so the
 * reply must be registered before the call. Other tests decode JSON directly or fill a
 * Notificacion by hand. The changes share one path through Operacion and ejecutar, so a data row
 * can name the call to make.
 */
#include "ApoyoPruebas.h"
#include "ComprobacionesApi.h"
#include "NotificacionesRepository.h"

#include <QGuiApplication>

namespace tst_notificaciones {

namespace {

// Minimal valid notification, with no leidaEn, vehiculoId, citaId or whatsappUrl. Rows change one
// key of it, so the outcome can be put down to that key.
const QByteArray kNotificacion
    = R"({"id":"n1","tipo":"cita_programada","titulo":"t","cuerpo":"c","createdAt":"2026-03-01T17:30:00Z"})";

// Puts the given notification second, after a valid one. A decoder that skipped bad items and kept
// the rest would return a page here instead of an error.
QByteArray paginaCon(const QByteArray &notificacion)
{
    return R"({"data":[)" + kNotificacion + "," + notificacion
        + R"(],"pagination":{"page":1,"pageSize":25,"total":2,"totalPages":1}})";
}

enum class Operacion { MarcarLeida, Eliminar, EliminarTodas, EliminarLeidas, MarcarTodas };

// A plain function, not a coroutine: it passes on the repository's own task, and the caller has to
// wait for it. The id is ignored by the three operations that act on the whole list.
QCoro::Task<void> ejecutar(NotificacionesRepository &repo, Operacion op, const QString &id)
{
    switch (op) {
    case Operacion::MarcarLeida: return repo.marcarLeida(id);
    case Operacion::Eliminar: return repo.eliminarNotificacion(id);
    case Operacion::EliminarTodas: return repo.eliminarNotificaciones(false);
    case Operacion::EliminarLeidas: return repo.eliminarNotificaciones(true);
    // Leaves the switch for the return below it, so each path returns a task while the switch
    // names all five values and needs no default.
    case Operacion::MarcarTodas: break;
    }
    return repo.marcarTodasLeidas();
}
} // namespace

} // namespace tst_notificaciones
// The macro specialises a Qt template and must stand at global scope, so the namespace is closed
// before it and reopened after it. It lets Operacion be used as a column type in the test tables.
Q_DECLARE_METATYPE(tst_notificaciones::Operacion)
namespace tst_notificaciones {

// Qt Test runs the private slots as tests. Where a slot of the same name plus _data exists, it is
// called first and the test then runs once per row. Each test builds its own bench and repository,
// so no state passes between rows.
class TestNotificaciones : public QObject
{
    Q_OBJECT
private slots:
    // Without the filter the filtro key is left out, not sent empty. The query is compared as one
    // string, so the order of the keys counts too.
    void pideLaPaginaConSuFiltro_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<bool>("soloNoLeidas");
        QTest::addColumn<QString>("query");
        QTest::newRow("primera, todas") << 1 << false << "page=1&pageSize=25";
        QTest::newRow("tercera, no leídas") << 3 << true << "page=3&pageSize=25&filtro=no_leidas";
        QTest::newRow("página de dos cifras") << 12 << false << "page=12&pageSize=25";
    }
    void pideLaPaginaConSuFiltro()
    {
        QFETCH(int, pagina);
        QFETCH(bool, soloNoLeidas);
        QFETCH(QString, query);

        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/notificaciones"), RespuestaPrueba::json(fixture(QStringLiteral("notificaciones_pagina.json"))));
        NotificacionesRepositoryImpl repo(banco.cliente.get());

        const Paginado<Notificacion> pag = esperar(repo.obtenerNotificaciones(pagina, soloNoLeidas));
        // The stub gives the same three-item page whatever page is asked for, so this shows only
        // that the reply was decoded. The query below is what tells the rows apart.
        QCOMPARE(pag.data.size(), 3);

        // Exactly one request: a retry or an extra fetch would fail here.
        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/notificaciones"));
        QCOMPARE(p.query, query);
        QCOMPARE(p.cuerpo, QByteArray());
        verificarClaves(p, true);
    }

    void decodificaUnaPaginaReal()
    {
        const auto pag = codec::decodificar<Paginado<Notificacion>>(fixture(QStringLiteral("notificaciones_pagina.json")));
        QCOMPARE(pag.pagination.page, 2);
        QCOMPARE(pag.pagination.totalPages, 3);
        QCOMPARE(pag.pagination.total, 53);
        QVERIFY(pag.pagination.hayMas());

        const Notificacion &llaves = pag.data[0];
        QCOMPARE(llaves.id, QStringLiteral("ntf-31"));
        QCOMPARE(llaves.titulo, QStringLiteral("Salieron las llaves del Versa 2019"));
        QCOMPARE(llaves.cuerpo, QStringLiteral("Carlos Méndez se llevó las llaves a prueba de manejo."));
        QCOMPARE(llaves.vehiculoId, std::optional<QString>(QStringLiteral("veh-004")));
        QVERIFY(!llaves.citaId && !llaves.whatsappUrl);
        QVERIFY(llaves.noLeida());
        // The expected value includes 250 ms, so a parser that cut the fraction would fail here.
        QCOMPARE(llaves.createdAt, QDateTime(QDate(2026, 3, 1), QTime(17, 30, 0, 250), Qt::UTC));
        QCOMPARE(llaves.icono(), QStringLiteral("key.fill"));
        QCOMPARE(llaves.color(), QStringLiteral("orange"));

        const Notificacion &consigna = pag.data[1];
        QCOMPARE(consigna.citaId, std::optional<QString>(QStringLiteral("cita-88")));
        QCOMPARE(consigna.whatsappUrl, std::optional<QString>(QStringLiteral("https://wa.me/5216141234567?text=Hola")));
        QVERIFY(!consigna.vehiculoId);
        QVERIFY(consigna.noLeida());
        QCOMPARE(consigna.createdAt, QDateTime(QDate(2026, 3, 1), QTime(15, 0), Qt::UTC));

        const Notificacion &cancelada = pag.data[2];
        QVERIFY(!cancelada.noLeida());
        QCOMPARE(cancelada.leidaEn, std::optional(QDateTime(QDate(2026, 2, 28), QTime(20, 0), Qt::UTC)));
    }

    // The type is matched as exact text. The last three rows show the fallback: different case, an
    // unknown type and an empty one all give the gray bell.
    void iconoYColorPorTipo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("icono");
        QTest::addColumn<QString>("color");
        QTest::newRow("llaves fuera") << "llaves_salida" << "key.fill" << "orange";
        QTest::newRow("llaves de vuelta") << "llaves_entrega" << "arrow.uturn.backward.circle.fill" << "green";
        QTest::newRow("dos horas fuera") << "llaves_2h" << "exclamationmark.triangle.fill" << "red";
        QTest::newRow("cita programada") << "cita_programada" << "calendar.badge.plus" << "blue";
        QTest::newRow("consigna nueva") << "consigna_nueva" << "person.badge.key.fill" << "teal";
        QTest::newRow("cita cancelada") << "cita_cancelada" << "calendar.badge.minus" << "red";
        QTest::newRow("mayúsculas no coinciden") << "LLAVES_SALIDA" << "bell.fill" << "gray";
        QTest::newRow("tipo desconocido") << "actualizacion" << "bell.fill" << "gray";
        QTest::newRow("vacío") << "" << "bell.fill" << "gray";
    }
    void iconoYColorPorTipo()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, icono);
        QFETCH(QString, color);
        Notificacion n;
        n.tipo = tipo;
        QCOMPARE(n.icono(), icono);
        QCOMPARE(n.color(), color);
    }

    // Read state follows from leidaEn. A missing key and an explicit null both mean unread; a
    // date, here with a fraction of a second, means read.
    void leidaSegunSuFecha_data()
    {
        QTest::addColumn<QByteArray>("notificacion");
        QTest::addColumn<bool>("noLeida");
        QTest::newRow("sin leidaEn") << kNotificacion << true;
        QTest::newRow("leidaEn null") << cambios_json::con(kNotificacion, "leidaEn", "null") << true;
        QTest::newRow("leidaEn con fecha") << cambios_json::con(kNotificacion, "leidaEn", "\"2026-03-02T08:15:00.5Z\"")
                                           << false;
    }
    void leidaSegunSuFecha()
    {
        QFETCH(QByteArray, notificacion);
        QFETCH(bool, noLeida);
        QCOMPARE(codec::decodificar<Notificacion>(notificacion).noLeida(), noLeida);
    }

    // One bad item fails the whole page with a decoding error instead of being dropped. In these
    // rows nullptr takes the key out, while the text null keeps the key with a null value.
    void unaNotificacionMalaTumbaLaPagina_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        const QByteArray &n = kNotificacion;
        QTest::newRow("sin título") << paginaCon(cambios_json::con(n, "titulo", nullptr));
        QTest::newRow("cuerpo null") << paginaCon(cambios_json::con(n, "cuerpo", "null"));
        QTest::newRow("tipo numérico") << paginaCon(cambios_json::con(n, "tipo", "3"));
        // Timestamps need a date, a time and a zone. The next row shows that this holds for
        // leidaEn too, although that member may be absent.
        QTest::newRow("creada en un día sin hora") << paginaCon(cambios_json::con(n, "createdAt", "\"2026-03-01\""));
        QTest::newRow("leída con fecha sin zona") << paginaCon(cambios_json::con(n, "leidaEn", "\"2026-03-01T10:00:00\""));
        QTest::newRow("sin createdAt") << paginaCon(cambios_json::con(n, "createdAt", nullptr));
        QTest::newRow("sin paginación") << QByteArray(R"({"data":[]})");
    }
    void unaNotificacionMalaTumbaLaPagina()
    {
        QFETCH(QByteArray, respuesta);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/notificaciones"), RespuestaPrueba::json(respuesta));
        NotificacionesRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperarAPIError(repo.obtenerNotificaciones(1, false)).tipo(), APIError::Tipo::DecodingError);
    }

    void cuentaLasNoLeidas()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/notificaciones/no-leidas"),
                              RespuestaPrueba::json(R"({"total":7})"));
        NotificacionesRepositoryImpl repo(banco.cliente.get());

        QCOMPARE(esperar(repo.contarNoLeidas()), 7);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/notificaciones/no-leidas"));
        QCOMPARE(p.query, QString());
        verificarClaves(p, true);
    }

    // The count is read strictly as an integer: the text "7" is not converted and 7.5 is not cut
    // to 7. The rows are valid JSON, so the failure comes from shape or type.
    void rechazaUnConteoMalFormado_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::newRow("sin total") << QByteArray(R"({"count":7})");
        QTest::newRow("total como texto") << QByteArray(R"({"total":"7"})");
        QTest::newRow("total con fracción") << QByteArray(R"({"total":7.5})");
    }
    void rechazaUnConteoMalFormado()
    {
        QFETCH(QByteArray, respuesta);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/notificaciones/no-leidas"), RespuestaPrueba::json(respuesta));
        NotificacionesRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperarAPIError(repo.contarNoLeidas()).tipo(), APIError::Tipo::DecodingError);
    }

    // Covers the five changes and how an id enters the path. The id is percent-encoded as one
    // segment, so its characters do not alter the route: ntf/31 becomes ntf%2F31, and
    // ntf?solo=leidas becomes ntf%3Fsolo%3Dleidas with an empty query.
    void cambiosSinCuerpo_data()
    {
        QTest::addColumn<Operacion>("operacion");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("query");

        QTest::newRow("marcar leída") << Operacion::MarcarLeida << "ntf-31" << QByteArray("PATCH")
                                      << "/v1/notificaciones/ntf-31/leida" << "";
        QTest::newRow("eliminar una") << Operacion::Eliminar << "ntf-31" << QByteArray("DELETE")
                                      << "/v1/notificaciones/ntf-31" << "";
        QTest::newRow("eliminar todas") << Operacion::EliminarTodas << "" << QByteArray("DELETE")
                                        << "/v1/notificaciones" << "";
        // Same method and path as the row above; solo=leidas alone separates deleting the read
        // ones from deleting all.
        QTest::newRow("eliminar leídas") << Operacion::EliminarLeidas << "" << QByteArray("DELETE")
                                         << "/v1/notificaciones" << "solo=leidas";
        QTest::newRow("marcar todas") << Operacion::MarcarTodas << "" << QByteArray("PATCH")
                                      << "/v1/notificaciones/leidas" << "";
        QTest::newRow("id con barra no llega a otra ruta")
            << Operacion::MarcarLeida << "ntf/31" << QByteArray("PATCH") << "/v1/notificaciones/ntf%2F31/leida" << "";
        QTest::newRow("id con interrogación no agrega query")
            << Operacion::Eliminar << "ntf?solo=leidas" << QByteArray("DELETE")
            << "/v1/notificaciones/ntf%3Fsolo%3Dleidas" << "";
        // The dots stay as they are, but the slashes are encoded, so the id remains a single
        // segment under notificaciones and no step up is left to resolve.
        QTest::newRow("id que sube de nivel")
            << Operacion::Eliminar << "../gastos/g-1" << QByteArray("DELETE")
            << "/v1/notificaciones/..%2Fgastos%2Fg-1" << "";
    }
    void cambiosSinCuerpo()
    {
        QFETCH(Operacion, operacion);
        QFETCH(QString, id);
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QString, query);

        BancoDePruebas banco;
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(R"({"ok":true})"));
        NotificacionesRepositoryImpl repo(banco.cliente.get());

        esperar(ejecutar(repo, operacion, id));

        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, metodo);
        QCOMPARE(p.ruta, ruta);
        QCOMPARE(p.query, query);
        // PATCH goes out without a body as well: the path alone says what to change.
        QCOMPARE(p.cuerpo, QByteArray());
        verificarClaves(p, false);
    }

    // Percent-encoding leaves dots alone, so an id of "." or ".." would remain a dot segment,
    // which URL resolution removes: /v1/notificaciones/.. becomes /v1/. Such ids end in InvalidURL
    // before a request is made.
    void unIdDeSoloPuntosNoSeEnvia()
    {
        BancoDePruebas banco;
        banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json("{}"); });
        NotificacionesRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperarAPIError(repo.eliminarNotificacion(QStringLiteral(".."))).tipo(), APIError::Tipo::InvalidURL);
        QCOMPARE(esperarAPIError(repo.marcarLeida(QStringLiteral("."))).tipo(), APIError::Tipo::InvalidURL);
        QCOMPARE(banco.servidor.peticiones().size(), 0);
    }

    // The body of a change is never read on success; on failure only as the
    // server's error text.
    void respuestaDeUnCambio_data()
    {
        QTest::addColumn<Operacion>("operacion");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("error"); // empty: success

        QTest::newRow("200 con cuerpo que no es JSON") << Operacion::MarcarLeida << 200 << QByteArray("<html>ok</html>")
                                                       << "";
        QTest::newRow("204 vacío") << Operacion::EliminarTodas << 204 << QByteArray() << "";
        QTest::newRow("202") << Operacion::MarcarTodas << 202 << QByteArray() << "";
        // The error text comes from message, or from error as in the 409 row. An empty body or
        // HTML has neither, so the text is built from the status, as in "Error en la petición
        // (401)."
        QTest::newRow("404 con mensaje") << Operacion::Eliminar << 404
                                         << QByteArray(R"({"message":"La notificación ya no existe."})")
                                         << "La notificación ya no existe.";
        QTest::newRow("409 con error") << Operacion::MarcarLeida << 409 << QByteArray(R"({"error":"Conflicto"})")
                                       << "Conflicto";
        QTest::newRow("401 sin cuerpo") << Operacion::EliminarLeidas << 401 << QByteArray()
                                        << "Error en la petición (401).";
        QTest::newRow("500 con HTML") << Operacion::MarcarTodas << 500 << QByteArray("<html>")
                                      << "Error en la petición (500).";
    }
    void respuestaDeUnCambio()
    {
        QFETCH(Operacion, operacion);
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, error);

        BancoDePruebas banco;
        banco.servidor.porDefecto([=](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(cuerpo, status);
            if (cuerpo.startsWith('<'))
                r.tipo = "text/html";
            return r;
        });
        NotificacionesRepositoryImpl repo(banco.cliente.get());

        // A null pointer means the task succeeded, so one call serves both kinds of row. The
        // temporary id lives until the end of this statement, which covers the wait.
        const std::exception_ptr falla = esperarFalla(ejecutar(repo, operacion, QStringLiteral("ntf-1")));
        QCOMPARE(banco.servidor.peticiones().size(), 1);
        if (error.isEmpty()) {
            QVERIFY2(!falla, qPrintable(describirError(falla, {})));
            return;
        }
        QVERIFY(falla);
        // An exception_ptr cannot be inspected directly; rethrowing it lets the handlers below
        // sort it by type.
        try {
            std::rethrow_exception(falla);
        } catch (const APIError &e) {
            // The failing statuses tested, 401, 404, 409 and 500, share this type; the description
            // is what tells them apart.
            QCOMPARE(e.tipo(), APIError::Tipo::BadRequest);
            QCOMPARE(e.descripcion(), error);
        } catch (...) {
            QFAIL("Se esperaba APIError");
        }
    }
};

VELOCARA_TEST_MAIN(TestNotificaciones)

} // namespace tst_notificaciones

#include "tst_notificaciones.moc"
