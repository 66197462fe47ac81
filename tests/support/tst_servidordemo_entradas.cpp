// What the demo server takes in: bodies past its limit are refused before it
// reads them whole, members of the wrong type are refused with a message the
// application shows, a closed workshop appointment keeps its state, and what
// the application really sends still goes through.

#include "APIError.h"
#include "ApoyoPruebas.h"
#include "ServidorDemo.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimeZone>

#include <functional>

namespace tst_servidordemo_entradas {

// Wednesday 10 March 2027 at 08:00 in the workshop: Monday the 15th is open.
QDateTime ahoraEnElTaller()
{
    // The zone is given by name, so the instant is the same whatever time zone the machine running
    // the tests is set to.
    return QDateTime(QDate(2027, 3, 10), QTime(8, 0), QTimeZone(QByteArrayLiteral("America/Mexico_City")));
}

// Both ids have to exist in the demo's data: the rows below count on this one being "recibida"
// with folioOrden 1005, and on kPendiente being set for 09:00.
const QString kRecibida = QStringLiteral("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e04");  // order #1005
const QString kPendiente = QStringLiteral("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e02");

// A status of 0 means that no whole reply arrived: pedir() and enviarCrudo() return an empty
// Respuesta when they give up.
struct Respuesta
{
    int status = 0;
    QByteArray cuerpo;
};

// The value at `puntero` ("a/b"; in a list, the member whose "id" is the
// segment; "#" the list's length).
QJsonValue en(QJsonValue v, const QString &puntero)
{
    // Each segment goes one level down from the value reached so far. On {"items":[a,b,c,d]},
    // "items/#" first takes the list and then its length, 4. An empty pointer gives back the value
    // itself.
    for (const QString &s : puntero.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!v.isArray()) {
            // A missing member, or a step into something that is not an object, gives Undefined,
            // and it stays so through the segments that follow. Callers rely on that to check that
            // a value is absent.
            v = v.toObject().value(s);
            continue;
        }
        const QJsonArray a = v.toArray();
        if (s == QLatin1String("#")) {
            v = a.size();
            continue;
        }
        // Cleared before the search, so that an id the list does not have ends as Undefined
        // instead of leaving the whole list as the result. If two members share an id, the last
        // one wins.
        v = QJsonValue(QJsonValue::Undefined);
        for (const QJsonValue &e : a)
            if (e.toObject().value(QStringLiteral("id")).toString() == s)
                v = e;
    }
    return v;
}

// A body of `largo` bytes: `inicio`, filler, `fin`; made piece by piece.
struct Contenido
{
    // `largo` is the size of the whole body, both ends included, so it has to be at least the two
    // ends together; the filler takes what is left between them.
    QByteArray inicio;
    qint64 largo = 0;
    QByteArray fin;
    char relleno = 'x';

    // Makes the bytes from `desde` on without ever holding the whole body, so a 200 MB one costs
    // the test a single piece at a time.
    QByteArray trozo(qint64 desde, qint64 n) const
    {
        // The last piece is cut to what remains, and a start at or past `largo` gives an empty
        // array: `n` can turn negative here, which is why the size below is held at 0 or more.
        n = std::min(n, largo - desde);
        QByteArray r(qsizetype(std::max<qint64>(n, 0)), relleno);
        for (qint64 i = 0; i < n; ++i) {
            // `k` is the position in the whole body, `i` the one in this piece. Working with `k`
            // lets either end fall across two pieces and still come out right.
            const qint64 k = desde + i;
            if (k < inicio.size())
                r[qsizetype(i)] = inicio[qsizetype(k)];
            else if (k >= largo - fin.size())
                r[qsizetype(i)] = fin[qsizetype(k - (largo - fin.size()))];
        }
        return r;
    }
};

// Every row works on a server of its own, made by init(), so what one row writes is not there for
// the next: rows can expect 4 appointments even after another has added a fifth. Small requests go
// through pedir(), while enviarCrudo() writes HTTP by hand where the test must control how the
// body is sent and count its bytes.
class TstServidorDemoEntradas : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorDemo> m_demo;
    QNetworkAccessManager m_red;

    // Sends one request and waits for its reply with the event loop running, which the reply needs
    // to advance. The unique_ptr deletes the reply on the way out, also after a timeout, so the
    // status and body are copied out first.
    Respuesta pedir(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {})
    {
        QNetworkRequest peticion(QUrl(m_demo->base() + ruta));
        peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The path picks the account: anything under /v1/taller goes with the workshop's pair of
        // keys, the rest with the dealership's. Both headers must use the same condition or the
        // pair would not match.
        peticion.setRawHeader("X-API-Key", ruta.startsWith(QLatin1String("/v1/taller")) ? "taller-key" : "demo-key");
        peticion.setRawHeader("X-Secret-Key", ruta.startsWith(QLatin1String("/v1/taller")) ? "taller-secret" : "demo-secret");
        // With no body the overload without data is used, which is how the GET requests that read
        // back a change are sent.
        std::unique_ptr<QNetworkReply> r(cuerpo.isEmpty() ? m_red.sendCustomRequest(peticion, metodo)
                                                          : m_red.sendCustomRequest(peticion, metodo, cuerpo));
        // The network error is not looked at, because Qt counts a 4xx status as one and most rows
        // expect exactly that. Only a reply that does not finish in 30 seconds gives the empty
        // result.
        if (!QTest::qWaitFor([&] { return r->isFinished(); }, 30000))
            return {};
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll()};
    }

    // Sends `cabecera`, then the body in pieces as fast as the server takes
    // them, until its reply is whole or the connection ends; stops sending
    // once a reply begins. `enviados`: body bytes handed to the socket.
    Respuesta enviarCrudo(const QByteArray &cabecera, const std::function<QByteArray(qint64)> &pieza, qint64 &enviados)
    {
        QTcpSocket s;
        QByteArray leido;
        bool terminado = false;
        qint64 i = 0;
        // Set before anything can fail, so the caller reads 0 when the connection is never made.
        enviados = 0;
        s.connectToHost(QHostAddress::LocalHost, m_demo->puerto());
        if (!QTest::qWaitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }, 10000))
            return {};
        // Tops up the socket's buffer until about 256 KiB are waiting, and runs again whenever
        // some of it has left. If the server stops reading, the buffer stays full and `enviados`
        // stops growing, which is what shows how much it really let in.
        auto llenar = [&] {
            while (!terminado && leido.isEmpty() && s.bytesToWrite() < 256 * 1024) {
                // Pieces are asked for in order and once each; an empty one means the body is
                // over, and `terminado` keeps `pieza` from being called again.
                const QByteArray p = pieza(i++);
                if (p.isEmpty())
                    terminado = true;
                else
                    enviados += s.write(p);
            }
        };
        // bytesWritten drives the sending after the first call to llenar(): each time the socket
        // empties a little, more is queued.
        connect(&s, &QTcpSocket::bytesWritten, &s, llenar);
        connect(&s, &QTcpSocket::readyRead, &s, [&] { leido += s.readAll(); });
        // The header has to enter the buffer before llenar() adds the first piece of the body.
        s.write(cabecera);
        llenar();
        // Header names may come in any case, hence (?i). The line break in front ties the match to
        // the start of a header line, so a longer name that ends the same way does not count.
        static const QRegularExpression largo(QStringLiteral("(?i)\r\ncontent-length: *([0-9]+)"));
        // The reply is whole when the body holds as many bytes as its Content-Length says. With
        // the headers ending at byte 90 and a length of 25, that is at 119 bytes: 90, the 4 of the
        // blank line, and 25. Without a blank line or a Content-Length it is never whole.
        const auto completa = [&] {
            const qsizetype fin = leido.indexOf("\r\n\r\n");
            const QRegularExpressionMatch m = largo.match(QString::fromLatin1(leido.left(fin)));
            return fin >= 0 && m.hasMatch() && leido.size() - fin - 4 >= m.captured(1).toLongLong();
        };
        (void)QTest::qWaitFor([&] { return completa() || s.state() != QAbstractSocket::ConnectedState; }, 120000);
        // Asked again because the wait also ends when the connection does: a server may answer and
        // close at once, and that reply counts as long as it arrived entire.
        if (!completa())
            return {};
        const qsizetype fin = leido.indexOf("\r\n\r\n");
        // The status is the second word of the first line: "HTTP/1.1 413 ..." gives 413. A line
        // without a second word gives 0, the same as no reply.
        return {leido.left(leido.indexOf("\r\n")).split(' ').value(1).toInt(), leido.sliced(fin + 4)};
    }

private slots:
    // Qt Test runs this before each row, not just once per test. Assigning the new server destroys
    // the one before it, with everything the previous row wrote.
    void init()
    {
        // Taken once and returned on every call, so the date the appointments use, 15 March 2027,
        // is five days ahead no matter when the tests run.
        const QDateTime ahora = ahoraEnElTaller();
        m_demo = std::make_unique<ServidorDemo>([ahora] { return ahora; });
        // escuchar() gives 0 when the server could not start listening; a failure here keeps the
        // row from running against nothing.
        QVERIFY(m_demo->escuchar() != 0);
    }

    // A body past the limit is refused as soon as that is known: by its
    // Content-Length before any of it is read, by its chunks once they pass
    // it; the request is never recorded. The server never takes more than
    // the limit, so a 200 MB body costs it no memory. Photo forms have a
    // larger limit, and a large valid body still goes through.
    void cuerpoAcotado_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<bool>("enTrozos");
        QTest::addColumn<qint64>("largo");
        QTest::addColumn<bool>("rechazada");
        // A qint64 so that the products are too: Qt Test wants each value in a row to have exactly
        // its column's type, and `largo` is a qint64 column.
        const qint64 mb = 1024 * 1024;
        const QString unidad = QStringLiteral("/v1/inventory/veh-001");
        QTest::newRow("200 MB declarados") << QByteArray("PATCH") << unidad << QByteArray("application/json") << false
                                           << 200 * mb << true;
        // Nothing announces the size here, so the server can only find out by adding up the chunks
        // as they come.
        QTest::newRow("200 MB en trozos, sin largo") << QByteArray("PATCH") << unidad << QByteArray("application/json")
                                                     << true << 200 * mb << true;
        QTest::newRow("formulario de fotos de 200 MB")
            << QByteArray("POST") << unidad + QStringLiteral("/fotos") << QByteArray("multipart/form-data; boundary=b")
            << false << 200 * mb << true;
        // Together with the rows above, this places the limit for JSON bodies somewhere between 6
        // MB and 200 MB; the photo rows place theirs between 20 MB and 200 MB. Moving a limit
        // within those ranges does not break the test.
        QTest::newRow("texto de 6 MB") << QByteArray("PATCH") << unidad << QByteArray("application/json") << false
                                       << 6 * mb << false;
        QTest::newRow("texto de 6 MB en trozos") << QByteArray("PATCH") << unidad << QByteArray("application/json")
                                                 << true << 6 * mb << false;
        QTest::newRow("formulario de fotos de 20 MB")
            << QByteArray("POST") << unidad + QStringLiteral("/fotos") << QByteArray("multipart/form-data; boundary=b")
            << false << 20 * mb << false;
    }
    void cuerpoAcotado()
    {
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QByteArray, tipo);
        QFETCH(bool, enTrozos);
        QFETCH(qint64, largo);
        QFETCH(bool, rechazada);
        // A description of `largo` bytes: a valid body for the unit.
        const Contenido contenido{QByteArrayLiteral(R"({"classification":{"descripcion":")"), largo,
                                  QByteArrayLiteral(R"("}})")};
        // Also the size of each chunk in the rows sent in chunks. A body of 6 MB makes 96 pieces
        // and one of 200 MB makes 3200.
        constexpr qint64 kPieza = 64 * 1024;
        QByteArray cabecera = metodo + ' ' + ruta.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + tipo
            + "\r\n";
        // The size is declared or the body is chunked, never both. Either way the blank line that
        // closes the headers is added here, so what follows is body.
        cabecera += enTrozos ? QByteArray("Transfer-Encoding: chunked\r\n\r\n")
                             : "Content-Length: " + QByteArray::number(largo) + "\r\n\r\n";
        // Rounded up, so that a remainder smaller than a piece still gets one: a single byte over
        // 200 MB would make it 3201.
        const qint64 piezas = (largo + kPieza - 1) / kPieza;
        // With a declared length the body ends after piece `piezas - 1`. In chunks there is one
        // more, number `piezas`, for the closing chunk, and only the call after that one returns
        // empty to stop the sending.
        const auto pieza = [&](qint64 i) -> QByteArray {
            if (i > piezas)
                return {};
            if (!enTrozos)
                return i < piezas ? contenido.trozo(i * kPieza, kPieza) : QByteArray();
            // The chunk of size 0 tells the server that the body is complete; without it the
            // server would go on waiting for more.
            if (i == piezas)
                return QByteArrayLiteral("0\r\n\r\n");
            const QByteArray datos = contenido.trozo(i * kPieza, kPieza);
            // The size of a chunk goes in hexadecimal: 65536 bytes are announced as "10000". The
            // framing counts in `enviados`, 9 bytes more for a full chunk.
            return QByteArray::number(datos.size(), 16) + "\r\n" + datos + "\r\n";
        };
        qint64 enviados = 0;
        const Respuesta r = enviarCrudo(cabecera, pieza, enviados);
        const bool grabada = m_demo->cuantas(metodo, ruta) > 0;
        if (rechazada) {
            QCOMPARE(r.status, 413);
            // Half is a loose bound on purpose: the socket buffers take in some bytes before the
            // refusal gets back to the sender. A server that read the whole body first would bring
            // this to 200 MB.
            QVERIFY2(enviados < largo / 2, qPrintable(QString::number(enviados)));
            QVERIFY(!grabada);
            // Wider than the check before it: nothing was recorded under another method or path
            // either. It can ask for an empty list because the server is new for this row.
            QVERIFY(m_demo->peticiones().isEmpty());
            // Checked on its own because the try below would pass without a word if nothing were
            // thrown, as its only check is inside the catch.
            QVERIFY_THROWS_EXCEPTION(APIError, checkResponse(RespuestaHttp{true, r.status, r.cuerpo}));
            try {
                checkResponse(RespuestaHttp{true, r.status, r.cuerpo});
            } catch (const APIError &e) {
                // Only the beginning is compared, which leaves the rest of the message free to
                // change.
                QVERIFY2(e.descripcion().startsWith(QStringLiteral("La petición es demasiado grande")),
                         qPrintable(e.descripcion()));
            }
            return;
        }
        // The status is left open at this point because the photo row's body has no real form
        // parts inside, only filler: what counts is that it was not refused for its size and that
        // a reply came.
        QVERIFY2(r.status != 413 && r.status != 0, r.cuerpo.constData());
        QVERIFY(grabada);
        // The recorded body has the size of the content alone, so in the chunked rows this also
        // shows that the framing was taken off.
        QCOMPARE(m_demo->ultimaA(metodo, ruta).cuerpo.size(), largo);
        if (metodo == "PATCH") {
            QCOMPARE(r.status, 200);
            const Respuesta leida = pedir("GET", ruta);
            // What was stored is only the filler: 6 MB are 6291456 bytes, less 34 of the beginning
            // and 3 of the ending, 6291419 characters. The filler is plain ASCII, so bytes and
            // characters match.
            QCOMPARE(en(QJsonDocument::fromJson(leida.cuerpo).object(), QStringLiteral("classification/descripcion"))
                         .toString()
                         .size(),
                     largo - contenido.inicio.size() - contenido.fin.size());
        }
    }

    // Each write refused for what it carries leaves the data as it was and
    // says why, in the words the application shows; the bodies the
    // application sends go through and are kept.
    void revisaLoQueGuarda_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("status");
        // Empty when the write should succeed. It decides which half of the test runs, so a row
        // that expects a refusal must carry its text.
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("lectura");  // GET afterwards (none: nothing to read back)
        QTest::addColumn<QString>("puntero");  // into its reply
        QTest::addColumn<QByteArray>("valor"); // found there, as JSON (none: absent)

        // The refused rows read back what this unit starts with: year 2020, 61200 km, a price of
        // 184900.00 and four expenses. If the demo's data changes, those values change with it.
        const QString unidad = QStringLiteral("/v1/inventory/veh-002");
        const QString citas = QStringLiteral("/v1/taller/citas");
        const QString recibida = citas + QLatin1Char('/') + kRecibida;
        const QString pendiente = citas + QLatin1Char('/') + kPendiente;
        // The members of a new appointment with no braces and no hour, so that each row closes the
        // object with the hour it tries.
        const QByteArray nueva = R"("fecha":"2027-03-15","nombre":"Pedro Gómez","telefono":"6145551234","servicio":"Afinación")";

        // The unit's year, kilometres and price.
        QTest::newRow("año en texto") << QByteArray("PATCH") << unidad << QByteArray(R"({"year":"dos mil"})") << 422
                                      << QStringLiteral("El dato «year» debe ser un número entero.") << unidad
                                      << QStringLiteral("year") << QByteArray("2020");
        // A number, but not a whole one: it is refused instead of being rounded or cut to fit.
        QTest::newRow("año partido") << QByteArray("PATCH") << unidad << QByteArray(R"({"year":2019.5})") << 422
                                     << QStringLiteral("El dato «year» debe ser un número entero.") << unidad
                                     << QStringLiteral("year") << QByteArray("2020");
        // The message names a nested member with a dot, while the pointer that reads it back uses
        // a slash.
        QTest::newRow("kilometraje objeto") << QByteArray("PATCH") << unidad
                                            << QByteArray(R"({"technical":{"kilometraje":{"a":1}}})") << 422
                                            << QStringLiteral("El dato «technical.kilometraje» debe ser un número entero.")
                                            << unidad << QStringLiteral("technical/kilometraje") << QByteArray("61200");
        // The kilometres are read back to show that the text did not take the place of the whole
        // group.
        QTest::newRow("grupo en texto") << QByteArray("PATCH") << unidad << QByteArray(R"({"technical":"mucho"})") << 422
                                        << QStringLiteral("El dato «technical» debe ser un grupo de datos (un objeto JSON).")
                                        << unidad << QStringLiteral("technical/kilometraje") << QByteArray("61200");
        QTest::newRow("precio en texto") << QByteArray("PATCH") << unidad
                                         << QByteArray(R"({"pricing":{"precioVenta":"caro"}})") << 422
                                         << QStringLiteral("El dato «pricing.precioVenta» debe ser un número.") << unidad
                                         << QStringLiteral("pricing/precioVenta") << QByteArray("\"184900.00\"");
        // 400 where the body as a whole has the wrong shape, 422 in the rows where one member
        // does, even though this list holds a valid object.
        QTest::newRow("cuerpo que no es objeto") << QByteArray("PATCH") << unidad << QByteArray(R"([{"year":2021}])")
                                                 << 400 << QStringLiteral("El cuerpo de la petición debe ser un objeto JSON.")
                                                 << unidad << QStringLiteral("year") << QByteArray("2020");
        QTest::newRow("año y kilometraje válidos")
            << QByteArray("PATCH") << unidad << QByteArray(R"({"year":2021,"technical":{"kilometraje":45000}})") << 200
            << QString() << unidad << QStringLiteral("technical/kilometraje") << QByteArray("45000");
        QTest::newRow("año válido") << QByteArray("PATCH") << unidad << QByteArray(R"({"year":2021})") << 200
                                    << QString() << unidad << QStringLiteral("year") << QByteArray("2021");
        // The price goes in as a number and comes back as text with two decimals, so 250000 is
        // read as "250000.00".
        QTest::newRow("precio válido") << QByteArray("PATCH") << unidad
                                       << QByteArray(R"({"pricing":{"precioVenta":250000}})") << 200 << QString()
                                       << unidad << QStringLiteral("pricing/precioVenta") << QByteArray("\"250000.00\"");
        // veh-037 is the id the next new unit gets. Finding no "id" there shows that the refused
        // request created nothing.
        QTest::newRow("alta con kilometraje en texto")
            << QByteArray("POST") << QStringLiteral("/api/vehicles")
            << QByteArray(R"({"brandIds":["nissan"],"modelIds":["nissan-versa"],"yearIds":["2020"],"kms":"poco"})")
            << 422 << QStringLiteral("El dato «kms» debe ser un número entero.") << QStringLiteral("/v1/inventory/veh-037")
            << QStringLiteral("id") << QByteArray();
        QTest::newRow("alta sin marca")
            << QByteArray("POST") << QStringLiteral("/api/vehicles")
            << QByteArray(R"({"brandIds":[],"modelIds":["nissan-versa"],"yearIds":["2020"]})") << 400
            << QStringLiteral("Faltan la marca, el modelo o el año.") << QStringLiteral("/v1/inventory/veh-037")
            << QStringLiteral("id") << QByteArray();
        // An empty list is fine for the version, unlike for the brand in the row above: the unit
        // is created and has no "trim".
        QTest::newRow("alta con la lista de versiones vacía")
            << QByteArray("POST") << QStringLiteral("/api/vehicles")
            << QByteArray(R"({"brandIds":["nissan"],"modelIds":["nissan-versa"],"yearIds":["2020"],"trimIds":[]})")
            << 201 << QString() << QStringLiteral("/v1/inventory/veh-037") << QStringLiteral("trim") << QByteArray();

        // With no path to read back, the test ends once the status and the message are checked.
        QTest::newRow("orden de fotos con números")
            << QByteArray("PATCH") << unidad + QStringLiteral("/fotos/orden") << QByteArray(R"({"fotoIds":[2,1]})") << 422
            << QStringLiteral("El dato «fotoIds» debe ser una lista de textos.") << QString() << QString() << QByteArray();

        // An expense and a dealership appointment.
        const QString gastos = unidad + QStringLiteral("/gastos");
        // The length of the list tells whether the expense was kept: 4 when refused, 5 in the
        // valid row.
        QTest::newRow("gasto con monto en texto")
            << QByteArray("POST") << gastos << QByteArray(R"({"concepto":"Afinación","monto":"mil","categoria":"TALLER"})")
            << 422 << QStringLiteral("El dato «monto» debe ser un número.") << gastos << QStringLiteral("items/#")
            << QByteArray("4");
        QTest::newRow("gasto de otra categoría")
            << QByteArray("POST") << gastos << QByteArray(R"({"concepto":"Afinación","monto":1500,"categoria":"COMIDA"})")
            << 422
            << QStringLiteral("El dato «categoria» debe ser «TALLER», «PINTURA», «DETALLADO», «GASOLINA» o «OTRO».")
            << gastos << QStringLiteral("items/#") << QByteArray("4");
        QTest::newRow("gasto válido") << QByteArray("POST") << gastos
                                      << QByteArray(R"({"concepto":"Afinación","monto":1500,"categoria":"TALLER","fecha":"2026-12-20"})")
                                      << 201 << QString() << gastos << QStringLiteral("items/#") << QByteArray("5");
        QTest::newRow("cita de la agencia sin hora")
            << QByteArray("POST") << QStringLiteral("/v1/citas")
            << QByteArray(R"({"vehiculoId":"veh-002","tipo":"TALLER","inicio":"mañana"})") << 422
            << QStringLiteral("El dato «inicio» debe ser una fecha y hora ISO 8601.") << QString() << QString()
            << QByteArray();

        // A workshop appointment's hour, and the state of a closed one.
        QTest::newRow("hora con basura")
            << QByteArray("POST") << citas << "{" + nueva + R"(,"hora":"11:00 y cualquier cosa <b>x</b>"})" << 422
            << QStringLiteral("El dato «hora» debe ser una hora con la forma HH:MM.") << citas << QStringLiteral("#")
            << QByteArray("4");
        // A real time, but not in the form HH:MM, so it is refused as well.
        QTest::newRow("hora con segundos") << QByteArray("POST") << citas << "{" + nueva + R"(,"hora":"11:00:00"})"
                                           << 422 << QStringLiteral("El dato «hora» debe ser una hora con la forma HH:MM.")
                                           << citas << QStringLiteral("#") << QByteArray("4");
        // The form is right here and the hour does not exist; the message is the same one.
        QTest::newRow("hora 25:00") << QByteArray("POST") << citas << "{" + nueva + R"(,"hora":"25:00"})" << 422
                                    << QStringLiteral("El dato «hora» debe ser una hora con la forma HH:MM.") << citas
                                    << QStringLiteral("#") << QByteArray("4");
        QTest::newRow("hora en número") << QByteArray("POST") << citas << "{" + nueva + R"(,"hora":11})" << 422
                                        << QStringLiteral("El dato «hora» debe ser una hora con la forma HH:MM.") << citas
                                        << QStringLiteral("#") << QByteArray("4");
        // Well formed, but February 2027 has 28 days. The body is written out in full because
        // `nueva` already carries a date.
        QTest::newRow("fecha inexistente")
            << QByteArray("POST") << citas
            << QByteArray(R"({"fecha":"2027-02-30","hora":"11:00","nombre":"Pedro","telefono":"614","servicio":"Afinación"})")
            << 422 << QStringLiteral("El dato «fecha» debe ser una fecha con la forma AAAA-MM-DD.") << citas
            << QStringLiteral("#") << QByteArray("4");
        // The reply is a list itself, so "#" stands alone in the pointer.
        QTest::newRow("cita nueva válida") << QByteArray("POST") << citas << "{" + nueva + R"(,"hora":"11:00"})" << 201
                                           << QString() << citas << QStringLiteral("#") << QByteArray("5");
        QTest::newRow("recibida a confirmada") << QByteArray("PATCH") << recibida << QByteArray(R"({"estado":"confirmada"})")
                                               << 422 << QStringLiteral("Esta cita ya está recibida: no puede pasar a «Confirmada».")
                                               << citas << kRecibida + QStringLiteral("/estado") << QByteArray("\"recibida\"");
        // Asking for the state it already has is refused too; otherwise the new folioOrden of 2000
        // would replace 1005.
        QTest::newRow("recibida conserva su folio")
            << QByteArray("PATCH") << recibida << QByteArray(R"({"estado":"recibida","folioOrden":2000})") << 422
            << QStringLiteral("Esta cita ya está recibida: no puede pasar a «Recibida».") << citas
            << kRecibida + QStringLiteral("/folioOrden") << QByteArray("1005");
        // Even with a valid date beside it, the bad hour stops the whole change and the
        // appointment stays at 09:00.
        QTest::newRow("mover a una hora con basura")
            << QByteArray("PATCH") << pendiente << QByteArray(R"({"fecha":"2027-03-15","hora":"11:00 <b>x</b>"})") << 422
            << QStringLiteral("El dato «hora» debe ser una hora con la forma HH:MM.") << citas
            << kPendiente + QStringLiteral("/hora") << QByteArray("\"09:00\"");
        QTest::newRow("pendiente a confirmada") << QByteArray("PATCH") << pendiente
                                                << QByteArray(R"({"estado":"confirmada"})") << 200 << QString() << citas
                                                << kPendiente + QStringLiteral("/estado") << QByteArray("\"confirmada\"");
        // A pending appointment can go straight to received, without being confirmed first, and
        // keeps the folioOrden sent with it.
        QTest::newRow("pendiente a recibida con folio")
            << QByteArray("PATCH") << pendiente << QByteArray(R"({"estado":"recibida","folioOrden":1006})") << 200
            << QString() << citas << kPendiente + QStringLiteral("/folioOrden") << QByteArray("1006");
        const QString vin = QStringLiteral("/v1/taller/vehiculos/3VWFE21C34M000123");
        // Refused as a whole: the year read back is still 2004, the one the vehicle had, which the
        // valid row then changes to 2005.
        QTest::newRow("vehículo del taller con año en texto")
            << QByteArray("PUT") << vin << QByteArray(R"({"marca":"Volkswagen","anio":"dos mil cuatro"})") << 422
            << QStringLiteral("El dato «anio» debe ser un número entero.") << vin << QStringLiteral("anio")
            << QByteArray("2004");
        QTest::newRow("vehículo del taller válido") << QByteArray("PUT") << vin
                                                    << QByteArray(R"({"marca":"Volkswagen","anio":2005})") << 200
                                                    << QString() << vin << QStringLiteral("anio") << QByteArray("2005");
        QTest::newRow("mover a otra hora") << QByteArray("PATCH") << pendiente
                                           << QByteArray(R"({"fecha":"2027-03-15","hora":"11:00"})") << 200 << QString()
                                           << citas << kPendiente + QStringLiteral("/hora") << QByteArray("\"11:00\"");
    }
    void revisaLoQueGuarda()
    {
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, status);
        QFETCH(QString, mensaje);
        QFETCH(QString, lectura);
        QFETCH(QString, puntero);
        QFETCH(QByteArray, valor);
        const Respuesta r = pedir(metodo, ruta, cuerpo);
        // Compared before the message, so a wrong status is reported as such and not as a
        // difference in the text.
        QCOMPARE(r.status, status);
        if (mensaje.isEmpty()) {
            // Has to return without throwing: nothing here catches an APIError, so one would keep
            // the row from passing.
            checkResponse(RespuestaHttp{true, r.status, r.cuerpo});
        } else {
            // The application's client reads the refusal into the text it shows.
            QString visto;
            // If nothing is thrown, `visto` stays empty and the comparison with the expected text
            // fails.
            try {
                checkResponse(RespuestaHttp{true, r.status, r.cuerpo});
            } catch (const APIError &e) {
                visto = e.descripcion();
            }
            QCOMPARE(visto, mensaje);
        }
        if (lectura.isEmpty())
            return;
        const Respuesta leida = pedir("GET", lectura);
        // A reply can be an object or a list, and an expected value can be a bare 2020, which is
        // no document by itself. Wrapped in brackets, all of them parse as a list whose first
        // element is the value wanted. A body that is not JSON leaves the list empty and gives
        // Undefined.
        const QJsonValue hallado = en(QJsonDocument::fromJson("[" + leida.cuerpo + "]").array().at(0), puntero);
        // An empty `valor` asks for the member to be absent, which a null would not satisfy.
        // Otherwise the type counts too: the number 2020 does not equal the text "2020".
        if (valor.isEmpty())
            QVERIFY(hallado.isUndefined());
        else
            QCOMPARE(hallado, QJsonDocument::fromJson("[" + valor + "]").array().at(0));
    }
};

VELOCARA_PRUEBA(TstServidorDemoEntradas)

} // namespace tst_servidordemo_entradas

#include "tst_servidordemo_entradas.moc"
