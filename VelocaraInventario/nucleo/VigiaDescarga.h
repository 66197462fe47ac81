#pragma once

// Limits every download of the program and watches one reply against them.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkReply;

// Size limits by kind of download.
namespace limites {
inline constexpr qint64 kRespuestaApi = 32LL * 1024 * 1024; // a JSON reply of the server
inline constexpr qint64 kImagen = 25LL * 1024 * 1024;       // a photo, a logo, a sheet image
inline constexpr qint64 kManifiesto = 64LL * 1024;          // the update manifest
inline constexpr qint64 kPaquete = 512LL * 1024 * 1024;     // the update package
} // namespace limites

// Watches one reply from the moment it is sent. The body is read as it
// arrives (the reply's own buffer is kept small) into memory or into a sink,
// and the reply is aborted when its body, or a declared Content-Length, goes
// past the byte limit; when the whole transfer outlasts its time limit; when
// nothing moves for the inactivity limit; when a redirect goes where the
// judge refuses; when the sink refuses a piece; or on `cancelar()`. `corte()`
// then says why. Aborts are queued: nothing of the caller runs inside them.
class VigiaDescarga : public QObject
{
    Q_OBJECT

public:
    enum class Corte { Ninguno, Tamano, Tiempo, Inactividad, Redireccion, Sumidero, Cancelada };

    struct Limites
    {
        qint64 bytes;
        std::chrono::milliseconds total;
        std::chrono::milliseconds inactividad{30000};
    };

    // Takes a piece of the body; false stops the download.
    using Sumidero = std::function<bool(const QByteArray &)>;
    // Whether a redirect to this (absolute) address may be followed.
    using Juez = std::function<bool(const QUrl &)>;

    VigiaDescarga(QNetworkReply *reply, Limites limites, QObject *parent = nullptr);
    ~VigiaDescarga() override;

    // Judges every redirect. The request must carry UserVerifiedRedirectPolicy.
    void setJuez(Juez juez) { m_juez = std::move(juez); }
    // Hands the body to `sumidero` instead of keeping it.
    void setSumidero(Sumidero sumidero) { m_sumidero = std::move(sumidero); }
    void cancelar() { cortar(Corte::Cancelada); }

    Corte corte() const { return m_corte; }
    bool porTiempo() const { return m_corte == Corte::Tiempo || m_corte == Corte::Inactividad; }
    qint64 recibidos() const { return m_recibidos; }
    // The body kept so far (without a sink).
    QByteArray tomarCuerpo() { return std::move(m_cuerpo); }

signals:
    // Bytes of the body received, and the size the server declared (-1 unknown).
    void progreso(qint64 recibidos, qint64 total);

private:
    void leer();
    void cortar(Corte corte);
    void actividad();

    QPointer<QNetworkReply> m_reply;
    Limites m_limites;
    Juez m_juez;
    Sumidero m_sumidero;
    Corte m_corte = Corte::Ninguno;
    qint64 m_recibidos = 0;
    QByteArray m_cuerpo;
    QTimer m_total;
    QTimer m_inactividad;
};
