#include "VigiaDescarga.h"

#include "Registro.h"

#include <QNetworkReply>

namespace {
// What the reply itself may hold before it is read.
constexpr qint64 kBufferReply = 256 * 1024;
} // namespace

VigiaDescarga::VigiaDescarga(QNetworkReply *reply, Limites limites, QObject *parent)
    : QObject(parent), m_reply(reply), m_limites(limites)
{
    reply->setReadBufferSize(kBufferReply);
    m_total.setSingleShot(true);
    m_inactividad.setSingleShot(true);
    connect(&m_total, &QTimer::timeout, this, [this] { cortar(Corte::Tiempo); });
    connect(&m_inactividad, &QTimer::timeout, this, [this] { cortar(Corte::Inactividad); });
    m_total.start(m_limites.total);
    m_inactividad.start(m_limites.inactividad);

    connect(reply, &QNetworkReply::readyRead, this, &VigiaDescarga::leer);
    // Connected before whoever waits for the end: what is left is read first.
    connect(reply, &QNetworkReply::finished, this, [this] {
        leer();
        m_total.stop();
        m_inactividad.stop();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        actividad();
        if (!m_reply)
            return;
        const QVariant largo = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (largo.isValid() && largo.toLongLong() > m_limites.bytes)
            cortar(Corte::Tamano);
        // A body kept in memory takes the declared size at once: grown piece
        // by piece, it would hold its old and its new storage together on
        // the way, up to twice the body.
        else if (largo.isValid() && largo.toLongLong() > 0 && !m_sumidero && m_cuerpo.isEmpty())
            m_cuerpo.reserve(largo.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &VigiaDescarga::actividad);
    connect(reply, &QNetworkReply::uploadProgress, this, &VigiaDescarga::actividad);
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &destino) {
        actividad();
        if (!m_juez || !m_reply)
            return;
        if (m_juez(m_reply->url().resolved(destino)))
            emit m_reply->redirectAllowed();
        else
            cortar(Corte::Redireccion);
    });
}

VigiaDescarga::~VigiaDescarga() = default;

void VigiaDescarga::actividad()
{
    if (m_corte == Corte::Ninguno && m_reply && m_reply->isRunning())
        m_inactividad.start(m_limites.inactividad);
}

void VigiaDescarga::leer()
{
    if (!m_reply)
        return;
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray trozo = m_reply->read(kBufferReply);
        if (trozo.isEmpty() || m_corte != Corte::Ninguno)
            continue; // after a cut, what still arrives is dropped
        m_recibidos += trozo.size();
        if (m_recibidos > m_limites.bytes) {
            m_cuerpo.clear();
            cortar(Corte::Tamano);
            continue;
        }
        if (m_sumidero) {
            if (!m_sumidero(trozo))
                cortar(Corte::Sumidero);
        } else {
            m_cuerpo.append(trozo);
        }
    }
    if (m_corte == Corte::Ninguno) {
        const QVariant largo = m_reply->header(QNetworkRequest::ContentLengthHeader);
        emit progreso(m_recibidos, largo.isValid() ? largo.toLongLong() : -1);
    }
}

void VigiaDescarga::cortar(Corte corte)
{
    if (m_corte != Corte::Ninguno || !m_reply || m_reply->isFinished())
        return;
    m_corte = corte;
    qCDebug(lcDescargas, "descarga cortada (%d) tras %lld bytes", int(corte), m_recibidos);
    m_total.stop();
    m_inactividad.stop();
    // Queued: the caller may be waiting for the end and free this watcher.
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
