#pragma once

// A real HTTP server on 127.0.0.1 that records every request and answers from
// routes the test sets. The demo server is the same code with sample data.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

struct PeticionGrabada
{
    QByteArray metodo; // "GET", "POST", …
    QString ruta;      // the path exactly as received, percent-encoding kept
    QString query;     // the query exactly as received, without "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray cuerpo;

    // Header value by name, ignoring case; empty when absent.
    QByteArray header(const QByteArray &nombre) const;
    bool tieneHeader(const QByteArray &nombre) const;
    // Position of a header in the order received, or -1.
    int posicionHeader(const QByteArray &nombre) const;
    QJsonValue json() const;
    QString rutaConQuery() const { return query.isEmpty() ? ruta : ruta + QLatin1Char('?') + query; }
};

struct RespuestaPrueba
{
    int status = 200;
    QByteArray cuerpo;
    QByteArray tipo = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int demoraMs = 0;    // answer after this many milliseconds
    bool colgar = false; // never answer
    // Sent in pieces of `trozo` bytes, one every `goteoMs` milliseconds (0:
    // as fast as the peer reads). With `sinFin` the body repeats without end
    // and no Content-Length is declared (an empty body repeats "x").
    int goteoMs = -1; // -1: the body is sent at once
    int trozo = 64 * 1024;
    bool sinFin = false;
    // Kept until the test calls soltarRetenidas(): the test decides the
    // order in which replies leave.
    bool retenida = false;

    RespuestaPrueba &conHeader(const QByteArray &nombre, const QByteArray &valor)
    {
        headers.append(qMakePair(nombre, valor));
        return *this;
    }

    // A body that never ends, sent as fast as it is read.
    static RespuestaPrueba interminable(QByteArray tipo = "application/json")
    {
        RespuestaPrueba r;
        r.tipo = std::move(tipo);
        r.goteoMs = 0;
        r.sinFin = true;
        return r;
    }
    // `cuerpo` one byte every `cadaMs` milliseconds (forever with `sinFin`).
    static RespuestaPrueba goteo(QByteArray cuerpo, int cadaMs, bool sinFin = false)
    {
        RespuestaPrueba r;
        r.cuerpo = std::move(cuerpo);
        r.goteoMs = cadaMs;
        r.trozo = 1;
        r.sinFin = sinFin;
        return r;
    }

    static RespuestaPrueba json(QByteArray cuerpo, int status = 200)
    {
        RespuestaPrueba r;
        r.status = status;
        r.cuerpo = std::move(cuerpo);
        return r;
    }
};

class ServidorPrueba : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using Manejador = std::function<RespuestaPrueba(const PeticionGrabada &)>;

    explicit ServidorPrueba(QObject *parent = nullptr);
    ~ServidorPrueba() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port (0 on failure).
    quint16 escuchar(quint16 puerto = 0);
    quint16 puerto() const { return m_puerto; }
    QString base() const;

    // `ruta` is the encoded path; with "?…" it also matches the exact query.
    // A route with a query wins over the same path without one.
    void cuando(const QByteArray &metodo, const QString &ruta, RespuestaPrueba respuesta);
    void cuando(const QByteArray &metodo, const QString &ruta, Manejador manejador);
    // `patron` is an encoded path in which a "*" segment stands for any one
    // segment ("/v1/citas/*/cancelar"). Exact routes win over patterns; among
    // patterns the first registered wins.
    void cuandoPatron(const QByteArray &metodo, const QString &patron, Manejador manejador);
    // Answers whatever no route matches (default: 404 with a JSON message).
    void porDefecto(Manejador manejador) { m_porDefecto = std::move(manejador); }
    // Answers a request before its route when it gives a reply (the demo
    // server's checks of what it receives); unset, every request reaches its route.
    std::function<std::optional<RespuestaPrueba>(const PeticionGrabada &)> alRecibir;
    // Refuses with 413, before reading it whole, a request whose body would pass
    // `tope` bytes (`topeMultipart` for a multipart form): by its Content-Length
    // when it declares one, while it arrives when it comes in chunks. Such a
    // request is never recorded nor routed. 0: no limit (the default). Takes
    // effect for the connections opened after escuchar().
    void limitarCuerpos(qint64 tope, qint64 topeMultipart)
    {
        m_topeCuerpo = tope;
        m_topeMultipart = topeMultipart;
    }
    // Sees (and may change) every reply before it leaves: a hostile proxy.
    std::function<void(const PeticionGrabada &, RespuestaPrueba &)> alResponder;

    // The record keeps every request received, bodies included, unless it is
    // bounded here to the last `cuantas` (0: none): a server left running for
    // long (the demo program) keeps no record it has no use for. Tests read
    // the whole record, so unbounded is the default.
    void grabarHasta(qsizetype cuantas);

    const QList<PeticionGrabada> &peticiones() const { return m_peticiones; }
    PeticionGrabada ultima() const { return m_peticiones.isEmpty() ? PeticionGrabada{} : m_peticiones.last(); }
    // The last request to `ruta` by `metodo` (others may have come after it).
    PeticionGrabada ultimaA(const QByteArray &metodo, const QString &ruta) const
    {
        for (auto it = m_peticiones.crbegin(); it != m_peticiones.crend(); ++it)
            if (it->metodo == metodo && it->ruta == ruta)
                return *it;
        return {};
    }
    int cuantas(const QByteArray &metodo, const QString &ruta) const;
    void limpiar() { m_peticiones.clear(); }

    // Bytes of streamed bodies written so far, over every connection.
    qint64 bytesEnviados() const { return m_enviados; }
    // Sends every held reply, in the order the requests came; returns how many.
    int soltarRetenidas();
    int retenidas() const { return int(m_retenidas.size()); }
    // Requests never to be answered (`colgar`) whose client still waits.
    int colgadas() const;

signals:
    void peticionRecibida();
    // A reply left the server (its request's path and query), delayed and
    // held ones included, when they leave.
    void respuestaEnviada(const QString &rutaConQuery);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    RespuestaPrueba responderA(const PeticionGrabada &p) const;

    quint16 m_puerto = 0;
    qint64 m_topeCuerpo = 0;
    qint64 m_topeMultipart = 0;
    struct Patron
    {
        QByteArray metodo;
        QStringList segmentos;
        Manejador manejador;
    };

    QHash<QString, Manejador> m_rutas;
    QList<Patron> m_patrones;
    Manejador m_porDefecto;
    QList<PeticionGrabada> m_peticiones;
    qsizetype m_tope = -1; // requests the record keeps; -1 every one
    void transmitir(QTcpSocket *socket, const RespuestaPrueba &r);

    struct Colgada
    {
        std::shared_ptr<void> responder;
        QPointer<QObject> socket;
    };
    QList<Colgada> m_colgadas;
    qint64 m_enviados = 0;
    struct Retenida
    {
        std::function<void()> enviar;
    };
    QList<Retenida> m_retenidas;
};
