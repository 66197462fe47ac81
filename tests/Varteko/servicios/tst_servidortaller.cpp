/*
 * Drives the HTTP client Servidor against a scripted server on this machine and checks both what
 * the client sends and what it makes of the answer. A test registers an answer by method and path
 * with cuando, runs the request with esperar for a result or fallaDe for a failure, then reads the
 * recorded request back with ultima or peticiones. Two tests use a bare QTcpServer instead, where
 * the exact request line or a broken connection matters. The client is one shared object that
 * keeps its address, key pair, e-mail and deadlines from test to test, so init must set them again
 * before the next one runs.
 */
#include "ApoyoPruebas.h"
#include "Servidor.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace tst_servidortaller {

using namespace Varteko;

namespace {
// The failure of a task as the client reports it.
template<class T>
std::optional<ErrorServidor> fallaDe(QCoro::Task<T> &&tarea)
{
    // The task is moved into esperarFalla, which hands back what it threw; a null pointer stands
    // for a task that did not fail.
    const std::exception_ptr e = esperarFalla(std::move(tarea));
    try {
        // Rethrowing a null exception_ptr is undefined behaviour, so a task that succeeded has to
        // skip this.
        if (e)
            std::rethrow_exception(e);
    } catch (const ErrorServidor &error) {
        // Returned by value: the caller reads tipo() and what() after the exception object may be
        // gone.
        return error;
    } catch (...) {
    }
    // Reached when the task succeeded and also when it threw some other type. Both come out as an
    // empty optional, so QVERIFY(e) in a test means "failed, and with an ErrorServidor".
    return std::nullopt;
}
} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row. The scripted server listens from initTestCase on
// and is shared by the tests.
class TstServidorTaller : public QObject
{
    Q_OBJECT

    ServidorPrueba m_servidor;
    // The shared client itself, not a copy: what a test changes here is still changed when the
    // next one starts.
    Servidor &s = Servidor::shared();

    // Sets a complete key pair and e-mail along with the address. In a test that varies only the
    // address, the address alone therefore decides the outcome, and after a 401 has emptied the
    // session this call fills it again.
    void configurar(const QString &base)
    {
        s.setUrlBase(base);
        s.setCredenciales(Credenciales{QStringLiteral("clave"), QStringLiteral("secreto")});
        s.setCorreoSesion(QStringLiteral("taller@ejemplo.mx"));
    }

private slots:
    // Runs once, before the tests. If the server cannot listen, the failed check makes Qt Test
    // skip the test functions instead of running them against nothing.
    void initTestCase()
    {
        prepararHogarDePrueba();
        QVERIFY(m_servidor.escuchar());
    }

    // Runs before each test and each data row. It undoes what earlier ones leave behind:
    // direcciones ends on another address, noAutorizado without a key pair, tiempoTotal with
    // deadlines of 300 ms. Clearing the server matters to the tests that expect exactly zero
    // recorded requests.
    void init()
    {
        configurar(m_servidor.base());
        s.setTiempos(Servidor::kTiempoJsonMs, Servidor::kTiempoSubidaMs);
        m_servidor.limpiar();
    }

    void direcciones_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("configurado");
        QTest::newRow("vacía") << QString() << false;
        QTest::newRow("palabra") << QStringLiteral("servidor") << false;
        // With one slash this parses as scheme https and path /v1, leaving the host empty;
        // checking the scheme alone would let it pass.
        QTest::newRow("esquema sin host") << QStringLiteral("https:/v1") << false;
        QTest::newRow("archivo") << QStringLiteral("file:///tmp/x") << false;
        QTest::newRow("http a otra máquina") << QStringLiteral("http://taller.example.mx") << false;
        // A private network address counts as another machine: plain http is accepted for the
        // loopback rows below, not for the local network.
        QTest::newRow("http a la red local") << QStringLiteral("http://192.168.1.10:8080") << false;
        QTest::newRow("https") << QStringLiteral("https://taller.example.mx") << true;
        QTest::newRow("http local") << QStringLiteral("http://127.0.0.1:9") << true;
        QTest::newRow("localhost") << QStringLiteral("http://localhost:9") << true;
    }

    // Without a usable address nothing is sent, whatever the key pair; the key
    // pair never travels in clear text to another machine.
    void direcciones()
    {
        QFETCH(QString, base);
        QFETCH(bool, configurado);
        configurar(base);
        QCOMPARE(s.configurado(), configurado);
        // The accepted rows stop here, because sending would try to reach the addresses in the
        // table.
        if (configurado)
            return;
        auto e = fallaDe(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/citas"), {}, std::nullopt));
        QVERIFY(e);
        // The key pair is set, so the failure has to name the address as the cause: sinConfigurar,
        // not the sinSesion that a missing key pair gives in sinCredenciales.
        QCOMPARE(e->tipo(), ErrorServidor::Tipo::sinConfigurar);
        QCOMPARE(QString::fromUtf8(e->what()), QStringLiteral("Falta configurar la conexión con el servidor."));
        // Uploads build their request differently from enviar, so the same refusal is checked for
        // them too.
        e = fallaDe(s.subir(QStringLiteral("taller/x"), {}, QStringLiteral("foto"), QStringLiteral("a.jpg"),
                            QStringLiteral("image/jpeg"), "x"));
        QVERIFY(e);
        QCOMPARE(e->tipo(), ErrorServidor::Tipo::sinConfigurar);
        QCOMPARE(m_servidor.peticiones().size(), 0);
    }

    // The base address is taken as it is written: a trailing slash stays,
    // so the prefix follows two slashes. Read from the request line itself
    // (a plain socket: the test server's parser folds the slashes). At the
    // host's root Qt's request line cannot begin with two slashes.
    void barraFinalSeConserva_data()
    {
        QTest::addColumn<QString>("sufijo");
        QTest::addColumn<QByteArray>("linea");
        QTest::newRow("sin barra") << QString() << QByteArray("GET /v1/taller/citas HTTP/1.1");
        QTest::newRow("carpeta sin barra") << QStringLiteral("/api") << QByteArray("GET /api/v1/taller/citas HTTP/1.1");
        // The base ends in a slash and the prefix starts with one: "/api/" followed by
        // "/v1/taller/citas" gives "/api//v1/taller/citas".
        QTest::newRow("carpeta") << QStringLiteral("/api/") << QByteArray("GET /api//v1/taller/citas HTTP/1.1");
    }
    void barraFinalSeConserva()
    {
        QFETCH(QString, sufijo);
        QFETCH(QByteArray, linea);
        QTcpServer crudo;
        // No port is given, so the system picks a free one; serverPort() supplies it for the
        // address below.
        QVERIFY(crudo.listen(QHostAddress::LocalHost));
        QByteArray recibida;
        connect(&crudo, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *c = crudo.nextPendingConnection();
            connect(c, &QTcpSocket::readyRead, c, [c, &recibida] {
                // peek leaves the bytes in the socket. If the headers arrive in pieces, the next
                // readyRead sees them again from the start, and nothing has to be collected by
                // hand.
                const QByteArray todo = c->peek(1 << 16);
                // The blank line ends the headers, and a GET without a body ends there as well, so
                // this is the moment to answer.
                if (!todo.contains("\r\n\r\n"))
                    return;
                recibida = todo.left(todo.indexOf("\r\n"));
                c->readAll();
                // Content-Length 2 matches the two bytes of "[]", which lets the client finish
                // without waiting for the connection to close.
                c->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n[]");
                c->flush();
            });
        });
        configurar(QStringLiteral("http://127.0.0.1:%1").arg(crudo.serverPort()) + sufijo);
        const QByteArray r = esperar(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/citas"), {}, std::nullopt));
        QCOMPARE(r, QByteArray("[]"));
        QCOMPARE(recibida, linea);
    }

    // The counterpart of direcciones: the address is good and the key pair is missing. The client
    // reports an expired session, and does so before sending, as the empty list of requests shows.
    void sinCredenciales()
    {
        s.setCredenciales(std::nullopt);
        QVERIFY(!s.configurado());
        const auto e = fallaDe(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/citas"), {}, std::nullopt));
        QVERIFY(e);
        QCOMPARE(e->tipo(), ErrorServidor::Tipo::sinSesion);
        QCOMPARE(QString::fromUtf8(e->what()), QStringLiteral("La sesión expiró. Vuelve a iniciar sesión."));
        QCOMPARE(m_servidor.peticiones().size(), 0);
    }

    void peticionJson()
    {
        // The server is scripted with the encoded path. The slash, question mark, hash and space
        // of the value become %2F, %3F, %23 and %20 while the dots stay, so the value remains one
        // path segment and cannot start a query or a fragment.
        m_servidor.cuando("PUT", QStringLiteral("/v1/taller/vehiculos/3N1%2F..%3F%23%20x"), RespuestaPrueba::json("{}"));
        const QString ruta = QStringLiteral("taller/vehiculos/") + Servidor::segmento(QStringLiteral("3N1/..?# x"));
        const QByteArray r = esperar(s.enviar(QStringLiteral("PUT"), ruta, {}, QByteArray(R"({"a":1})")));
        QCOMPARE(r, QByteArray("{}"));
        const PeticionGrabada p = m_servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("PUT"));
        // The recorded path still carries a single encoding; encoding the finished path a second
        // time would show %252F here.
        QCOMPARE(p.ruta, QStringLiteral("/v1/taller/vehiculos/3N1%2F..%3F%23%20x"));
        QVERIFY(p.query.isEmpty());
        QCOMPARE(p.cuerpo, QByteArray(R"({"a":1})"));
        QCOMPARE(p.header("X-API-Key"), QByteArray("clave"));
        QCOMPARE(p.header("X-Secret-Key"), QByteArray("secreto"));
        QCOMPARE(p.header("Content-Type"), QByteArray("application/json"));

        // A read has no body but the same headers; an empty query leaves no "?".
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/citas"), RespuestaPrueba::json("[]"));
        esperar(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/citas"), {}, std::nullopt));
        QVERIFY(!m_servidor.ultima().rutaConQuery().contains(QLatin1Char('?')));
        QCOMPARE(m_servidor.ultima().header("Content-Type"), QByteArray("application/json"));
        QVERIFY(m_servidor.ultima().cuerpo.isEmpty());
        // The query travels as a separate argument, not as part of the path, and comes out as
        // name=value after the question mark.
        esperar(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/citas"),
                         {{QStringLiteral("desde"), QStringLiteral("2026-12-01")}}, std::nullopt));
        QCOMPARE(m_servidor.ultima().query, QStringLiteral("desde=2026-12-01"));
    }

    // The table fixes how an error text is chosen. A text in "message" is used as it is, and a
    // list made up of texts gives its first entry; an empty text or empty list gives an empty
    // message. Other shapes, and bodies that are not JSON, fall back to a generic sentence with
    // the status code.
    void respuestas_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("422 lista") << 422 << QByteArray(R"({"message":["Falta el VIN","Falta el folio"]})")
                                  << QStringLiteral("Falta el VIN");
        QTest::newRow("400 lista vacía") << 400 << QByteArray(R"({"message":[]})") << QString();
        QTest::newRow("404 texto") << 404 << QByteArray(R"({"message":"No existe."})") << QStringLiteral("No existe.");
        QTest::newRow("409 texto vacío") << 409 << QByteArray(R"({"message":""})") << QString();
        QTest::newRow("500 no es JSON") << 500 << QByteArray("<html>") << QStringLiteral("Error del servidor (500).");
        QTest::newRow("500 null") << 500 << QByteArray(R"({"message":null})") << QStringLiteral("Error del servidor (500).");
        QTest::newRow("500 número") << 500 << QByteArray(R"({"message":7})") << QStringLiteral("Error del servidor (500).");
        // One entry that is not a text spoils the list: "a" comes first and is still not used.
        QTest::newRow("502 lista mixta") << 502 << QByteArray(R"({"message":["a",1]})")
                                        << QStringLiteral("Error del servidor (502).");
        QTest::newRow("503 sin cuerpo") << 503 << QByteArray() << QStringLiteral("Error del servidor (503).");
    }

    void respuestas()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, mensaje);
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/x"), RespuestaPrueba::json(cuerpo, status));
        const auto e = fallaDe(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/x"), {}, std::nullopt));
        QVERIFY(e);
        QCOMPARE(e->tipo(), ErrorServidor::Tipo::servidor);
        QCOMPARE(QString::fromUtf8(e->what()), mensaje);
        // Unlike a 401, these statuses leave the key pair in place, so the client can go on
        // sending.
        QVERIFY(s.configurado());
    }

    // A 204 carries no body and is a success: the task returns empty bytes instead of failing.
    void sinContenido()
    {
        m_servidor.cuando("DELETE", QStringLiteral("/v1/taller/x"), RespuestaPrueba::json({}, 204));
        QCOMPARE(esperar(s.enviar(QStringLiteral("DELETE"), QStringLiteral("taller/x"), {}, std::nullopt)), QByteArray());
    }

    // A 401 ends the session on the client's side: key pair and e-mail are dropped, the expired
    // flag is set and sesionExpiro is emitted once, besides the failure that the caller receives.
    void noAutorizado()
    {
        // The spy has to exist before the request, since the signal is emitted while the request
        // is being handled.
        QSignalSpy expiro(&s, &Servidor::sesionExpiro);
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/x"),
                          RespuestaPrueba::json(R"({"message":"Credenciales inválidas."})", 401));
        const auto e = fallaDe(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/x"), {}, std::nullopt));
        QVERIFY(e);
        QCOMPARE(e->tipo(), ErrorServidor::Tipo::sinSesion);
        QVERIFY(!s.configurado());
        QVERIFY(!s.credenciales());
        QVERIFY(!s.correoSesion());
        QVERIFY(s.sesionExpirada());
        QCOMPARE(expiro.count(), 1);
        // Nothing more is sent until the client is configured again.
        const int antes = int(m_servidor.peticiones().size());
        QCOMPARE(fallaDe(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/x"), {}, std::nullopt))->tipo(),
                 ErrorServidor::Tipo::sinSesion);
        QCOMPARE(m_servidor.peticiones().size(), antes);
    }

    // obtener goes one step past enviar and parses the body. A JSON null is a valid value, while a
    // body that does not parse fails as a server error although its status was 200.
    void lecturaGenerica()
    {
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/a"), RespuestaPrueba::json("null"));
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/b"), RespuestaPrueba::json(R"({"marca":"Nissan"})"));
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/c"), RespuestaPrueba::json("{"));
        // Put between brackets, this text would read [1],[2]. A parser that wraps a bare value
        // that way to read it still has to notice that it is not a single value.
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/d"), RespuestaPrueba::json("1],[2"));
        QVERIFY(esperar(s.obtener(QStringLiteral("taller/a"))).isNull());
        QCOMPARE(esperar(s.obtener(QStringLiteral("taller/b"))).toObject().value(QStringLiteral("marca")).toString(),
                 QStringLiteral("Nissan"));
        QCOMPARE(fallaDe(s.obtener(QStringLiteral("taller/c")))->tipo(), ErrorServidor::Tipo::servidor);
        QCOMPARE(fallaDe(s.obtener(QStringLiteral("taller/d")))->tipo(), ErrorServidor::Tipo::servidor);
    }

    void subida()
    {
        m_servidor.cuando("POST", QStringLiteral("/v1/taller/ordenes/k/fotos"), RespuestaPrueba::json("{}", 201));
        // QMap iterates in key order, so categoria goes out before claveFoto whatever the order
        // written here; the expected body below depends on that.
        const QMap<QString, QString> campos{{QStringLiteral("claveFoto"), QStringLiteral("abc")},
                                            {QStringLiteral("categoria"), QStringLiteral("FALLA_LLEGADA")}};
        // The length is passed explicitly. The content mixes bytes that are not valid UTF-8 with a
        // line break followed by a dash, so a body put together as text, or one with its line
        // endings changed, would not match.
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 datos \r\n--", 14);
        QCOMPARE(esperar(s.subir(QStringLiteral("taller/ordenes/k/fotos"), campos, QStringLiteral("foto"),
                                 QStringLiteral("abc.jpg"), QStringLiteral("image/jpeg"), jpeg)),
                 QByteArray("{}"));
        const PeticionGrabada p = m_servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.header("X-API-Key"), QByteArray("clave"));
        QCOMPARE(p.header("X-Secret-Key"), QByteArray("secreto"));
        const QByteArray tipo = p.header("Content-Type");
        QVERIFY(tipo.startsWith("multipart/form-data; boundary=Limite-"));
        const QByteArray limite = tipo.mid(int(qstrlen("multipart/form-data; boundary=")));
        // Seven characters of "Limite-" plus the 36 of a UUID written without braces, 43 in all.
        QCOMPARE(limite.size(), 7 + 36);
        // The UUID part has no lower-case letters: turning it to upper case changes nothing.
        QCOMPARE(limite.mid(7), limite.mid(7).toUpper());
        // The body is compared byte for byte: a delimiter opens each part, a blank line separates
        // its headers from its content, and the last delimiter ends in two more dashes. The file
        // comes after the text fields and is the part with a filename and a type.
        QCOMPARE(p.cuerpo, "--" + limite + "\r\nContent-Disposition: form-data; name=\"categoria\"\r\n\r\nFALLA_LLEGADA\r\n"
                               "--" + limite + "\r\nContent-Disposition: form-data; name=\"claveFoto\"\r\n\r\nabc\r\n"
                               "--" + limite + "\r\nContent-Disposition: form-data; name=\"foto\"; filename=\"abc.jpg\"\r\n"
                               "Content-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n--" + limite + "--\r\n");

        // No text fields and no file bytes: the file part is still sent.
        esperar(s.subir(QStringLiteral("taller/ordenes/k/fotos"), {}, QStringLiteral("foto"), QStringLiteral("v.jpg"),
                        QStringLiteral("image/jpeg"), QByteArray()));
        const PeticionGrabada v = m_servidor.ultima();
        const QByteArray l2 = v.header("Content-Type").mid(int(qstrlen("multipart/form-data; boundary=")));
        // The boundary is made anew for each upload.
        QVERIFY(l2 != limite);
        // Three line breaks in a row after the type: one ends the header, one is the blank line,
        // and one closes the empty content before the delimiter.
        QCOMPARE(v.cuerpo, "--" + l2 + "\r\nContent-Disposition: form-data; name=\"foto\"; filename=\"v.jpg\"\r\n"
                               "Content-Type: image/jpeg\r\n\r\n\r\n--" + l2 + "--\r\n");
    }

    // Each row spoils one value that would be written into a part's headers. A quote would end the
    // quoted name early and a line break would start a header of its own; an empty file name is
    // refused as well.
    void subidaConNombresMalos_data()
    {
        QTest::addColumn<QString>("campoTexto");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("tipo");
        const QString f = QStringLiteral("foto"), a = QStringLiteral("a.jpg"), t = QStringLiteral("image/jpeg");
        QTest::newRow("comillas en el archivo") << QStringLiteral("x") << f << QStringLiteral("a\".jpg") << t;
        QTest::newRow("salto en el archivo") << QStringLiteral("x") << f << QStringLiteral("a\r\nX: y.jpg") << t;
        QTest::newRow("archivo vacío") << QStringLiteral("x") << f << QString() << t;
        QTest::newRow("campo con salto") << QStringLiteral("x") << QStringLiteral("foto\n") << a << t;
        QTest::newRow("texto con comillas") << QStringLiteral("a\"b") << f << a << t;
        QTest::newRow("tipo con salto") << QStringLiteral("x") << f << a << QStringLiteral("image/jpeg\r\nX: y");
    }

    // The names are refused, not escaped, and before anything is sent: the failure has type
    // servidor although the server saw no request.
    void subidaConNombresMalos()
    {
        QFETCH(QString, campoTexto);
        QFETCH(QString, campo);
        QFETCH(QString, archivo);
        QFETCH(QString, tipo);
        const auto e = fallaDe(s.subir(QStringLiteral("taller/ordenes/k/fotos"), {{campoTexto, QStringLiteral("v")}},
                                       campo, archivo, tipo, "x"));
        QVERIFY(e);
        QCOMPARE(e->tipo(), ErrorServidor::Tipo::servidor);
        QCOMPARE(m_servidor.peticiones().size(), 0);
    }

    // The whole request has a deadline, also when the server keeps the line
    // open or trickles its answer.
    void tiempoTotal()
    {
        // Shortens both deadlines, the one for JSON requests and the one for uploads, so that the
        // test does not wait for the real ones. init restores them.
        s.setTiempos(300, 300);
        RespuestaPrueba colgada;
        colgada.colgar = true;
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/lento"), colgada);
        // A timeout that starts again with each piece received would not end this answer; a
        // deadline over the whole request does.
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/goteo"), RespuestaPrueba::goteo("{\"a\":1}", 100, true));
        m_servidor.cuando("POST", QStringLiteral("/v1/taller/lento"), colgada);
        // Both are reads. Losing the answer to a GET leaves nothing in doubt, so the message
        // merely says that the server took too long.
        for (const char *ruta : {"taller/lento", "taller/goteo"}) {
            const auto e = fallaDe(s.enviar(QStringLiteral("GET"), QLatin1String(ruta), {}, std::nullopt));
            QVERIFY(e);
            QCOMPARE(QString::fromUtf8(e->what()), QStringLiteral("El servidor tardó demasiado en responder."));
        }
        // A change that got no answer in time may have arrived: it says so.
        const auto e = fallaDe(s.subir(QStringLiteral("taller/lento"), {}, QStringLiteral("foto"), QStringLiteral("a.jpg"),
                                       QStringLiteral("image/jpeg"), "x"));
        QVERIFY(e);
        QCOMPARE(QString::fromUtf8(e->what()), QStringLiteral("El servidor no respondió a tiempo: no se sabe si llegó."));
        // The same wording through enviar shows that the method decides it, not the upload: a POST
        // may have changed something even when no answer came.
        const auto cita = fallaDe(s.enviar(QStringLiteral("POST"), QStringLiteral("taller/lento"), {}, std::nullopt));
        QVERIFY(cita);
        QCOMPARE(QString::fromUtf8(cita->what()), QStringLiteral("El servidor no respondió a tiempo: no se sabe si llegó."));
        // Running out of time is no reason to drop the key pair.
        QVERIFY(s.configurado());
    }

    // The scripted answer has no end, so the request can finish only if the client gives up at its
    // own limit, kTopeRespuesta.
    void respuestaDemasiadoGrande()
    {
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/grande"), RespuestaPrueba::interminable());
        const qint64 antes = m_servidor.bytesEnviados();
        const auto e = fallaDe(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/grande"), {}, std::nullopt));
        QVERIFY(e);
        QCOMPARE(QString::fromUtf8(e->what()), QStringLiteral("La respuesta del servidor es demasiado grande."));
        // The server may have written more than the client read, because socket buffers hold data
        // in between; the bound therefore leaves room up to four times the limit. It still tells
        // an aborted transfer from one that kept running.
        QVERIFY2(m_servidor.bytesEnviados() - antes < 4 * Servidor::kTopeRespuesta,
                 qPrintable(QString::number(m_servidor.bytesEnviados() - antes)));
    }

    // A request that never reaches the server says why in Spanish, not in
    // Qt's English with the address: a port where nothing listens, a server
    // that hangs up at once, one that does not speak TLS, a name that does not
    // exist.
    void sinConexionLoDiceEnEspanol_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("causa");
        QTest::newRow("puerto cerrado") << QStringLiteral("cerrado")
                                        << QStringLiteral("rechazó la conexión; puede estar apagado o en mantenimiento.");
        QTest::newRow("cuelga al conectar") << QStringLiteral("cuelga")
                                            << QStringLiteral("cerró la conexión antes de responder.");
        QTest::newRow("sin TLS") << QStringLiteral("tls")
                                 << QStringLiteral("no se pudo establecer una conexión segura; revisa la fecha y hora de "
                                                   "la computadora.");
        QTest::newRow("nombre que no existe") << QStringLiteral("nombre")
                                              << QStringLiteral("no se encontró su dirección; revisa la conexión a "
                                                                "internet.");
    }
    void sinConexionLoDiceEnEspanol()
    {
        QFETCH(QString, caso);
        QFETCH(QString, causa);
        QTcpServer escucha;
        QVERIFY(escucha.listen(QHostAddress::LocalHost));
        // Kept now because serverPort() returns 0 once the server is closed, and the closed-port
        // case needs the number.
        const quint16 puerto = escucha.serverPort();
        // What answers: nothing, or a server that hangs up at once (after
        // a line that is no TLS, for an https address).
        QObject::connect(&escucha, &QTcpServer::newConnection, &escucha, [&escucha] {
            // One signal may stand for several waiting connections, hence the loop. Inside it, s
            // is the accepted socket and hides the client of the same name.
            while (QTcpSocket *s = escucha.nextPendingConnection()) {
                // An unfinished status line: for plain http the connection ends before there is a
                // response, and for https these bytes are no TLS handshake.
                s->write("HTTP/1.1 ");
                s->disconnectFromHost();
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        QString base;
        if (caso == u"cerrado") {
            // Listening first and closing afterwards gives a port that was free a moment ago, so
            // the connection is refused.
            escucha.close();
            base = QStringLiteral("http://127.0.0.1:%1").arg(puerto);
        } else if (caso == u"cuelga") {
            base = QStringLiteral("http://127.0.0.1:%1").arg(puerto);
        } else if (caso == u"tls") {
            base = QStringLiteral("https://127.0.0.1:%1").arg(puerto);
        } else {
            // The .invalid ending is reserved for names that do not exist, so the lookup fails
            // without relying on an unregistered domain.
            base = QStringLiteral("https://taller.invalid");
        }
        configurar(base);
        // The address passes the check, which places the failure below in the connection and not
        // in the configuration.
        QVERIFY(s.configurado());
        const auto e = fallaDe(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/ordenes"), {}, std::nullopt));
        QVERIFY(e);
        QCOMPARE(QString::fromUtf8(e->what()), QStringLiteral("No se pudo conectar con el servidor: ") + causa);
    }

    // A redirect to another origin is not followed: the key pair stays home.
    void redireccionAOtroOrigen()
    {
        // Both servers run on this machine and differ in the port, which is enough to make another
        // origin.
        ServidorPrueba otro;
        QVERIFY(otro.escuchar());
        // The other server would answer with success, so a client that followed the redirect would
        // show up twice: as a missing failure and as a recorded request.
        otro.cuando("GET", QStringLiteral("/v1/taller/x"), RespuestaPrueba::json("{}"));
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/x"),
                          RespuestaPrueba::json({}, 302).conHeader("Location", (otro.base() + QStringLiteral("/v1/taller/x")).toUtf8()));
        QVERIFY(fallaDe(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/x"), {}, std::nullopt)));
        QCOMPARE(otro.peticiones().size(), 0);
        // The same origin is followed.
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/y"),
                          RespuestaPrueba::json({}, 302).conHeader("Location", (m_servidor.base() + QStringLiteral("/v1/taller/z")).toUtf8()));
        m_servidor.cuando("GET", QStringLiteral("/v1/taller/z"), RespuestaPrueba::json("[1]"));
        // "[1]" is scripted for /v1/taller/z alone, so receiving it proves that the redirect was
        // followed.
        QCOMPARE(esperar(s.enviar(QStringLiteral("GET"), QStringLiteral("taller/y"), {}, std::nullopt)), QByteArray("[1]"));
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstServidorTaller)

} // namespace tst_servidortaller

#include "tst_servidortaller.moc"
