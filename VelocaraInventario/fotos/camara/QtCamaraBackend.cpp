/*
 * Drives a desktop camera through Qt Multimedia. One capture session joins the camera chosen in
 * activar, the video output and an image grabber; capturar asks for one photo and its answer comes
 * back later through capturada, with a null image standing for failure. m_pendiente holds the id
 * of the awaited photo, or -1 when none is awaited. A photo needs a successful activar and a
 * started camera first.
 */
#include "QtCamaraBackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaObject>

QtCamaraBackend::QtCamaraBackend(QObject *parent)
    : CamaraBackend(parent), m_sesion(std::make_unique<QMediaCaptureSession>()),
      m_captura(std::make_unique<QImageCapture>())
{
    m_sesion->setImageCapture(m_captura.get());
    connect(m_captura.get(), &QImageCapture::imageCaptured, this, [this](int id, const QImage &imagen) {
        if (id != m_pendiente)
            return;
        // Cleared before the signal, so a slot that calls capturar again does not get its new id
        // wiped.
        m_pendiente = -1;
        emit capturada(imagen);
    });
    connect(m_captura.get(), &QImageCapture::errorOccurred, this,
            [this](int id, QImageCapture::Error, const QString &) {
                // An error with a negative id belongs to no single photo and ends the awaited one:
                // while 5 is awaited, errors 5 and -1 end it and 4 is ignored.
                if (m_pendiente < 0 || (id != m_pendiente && id >= 0))
                    return;
                m_pendiente = -1;
                emit capturada(QImage());
            });
}

QtCamaraBackend::~QtCamaraBackend()
{
    if (m_camara)
        m_camara->stop();
    // The session holds plain pointers to objects owned by the members, so both are detached
    // before those are destroyed.
    m_sesion->setCamera(nullptr);
    m_sesion->setImageCapture(nullptr);
}

QCoro::Task<bool> QtCamaraBackend::pedirPermiso()
{
    co_return true;
}

QList<DispositivoCamara> QtCamaraBackend::descubrir(const QList<DispositivoCamara::Tipo> &tipos)
{
    QList<DispositivoCamara> lista;
    if (!tipos.contains(DispositivoCamara::Tipo::WideAngle))
        return lista;
    // A desktop camera has one lens and seldom a known position: each video
    // input counts as a wide-angle lens; one facing the user comes last.
    QList<DispositivoCamara> delanteras;
    for (const QCameraDevice &d : QMediaDevices::videoInputs()) {
        DispositivoCamara c;
        c.id = QString::fromUtf8(d.id());
        c.tipo = DispositivoCamara::Tipo::WideAngle;
        (d.position() == QCameraDevice::FrontFace ? delanteras : lista).append(c);
    }
    lista.append(delanteras);
    return lista;
}

bool QtCamaraBackend::activar(const QString &id)
{
    if (m_camara) {
        m_camara->stop();
        m_sesion->setCamera(nullptr);
        m_camara.reset();
    }
    for (const QCameraDevice &d : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(d.id()) != id)
            continue;
        auto camara = std::make_unique<QCamera>(d);
        // The old camera is already gone here, so a failed switch leaves no active camera and
        // capturar answers with a null image.
        if (camara->error() != QCamera::NoError)
            return false;
        m_sesion->setCamera(camara.get());
        m_camara = std::move(camara);
        return true;
    }
    return false;
}

bool QtCamaraBackend::flashSoportado() const
{
    return m_camara && m_camara->isFlashModeSupported(QCamera::FlashOn);
}

void QtCamaraBackend::iniciarSesion()
{
    if (m_camara)
        m_camara->start();
}

void QtCamaraBackend::detenerSesion()
{
    if (m_camara)
        m_camara->stop();
}

void QtCamaraBackend::ponerSalidaVideo(QObject *salida)
{
    m_sesion->setVideoOutput(salida);
}

void QtCamaraBackend::capturar(bool flash)
{
    // A flash mode the camera does not support is not set; the photo is still taken.
    if (m_camara && m_camara->isFlashModeSupported(flash ? QCamera::FlashOn : QCamera::FlashOff))
        m_camara->setFlashMode(flash ? QCamera::FlashOn : QCamera::FlashOff);
    const int id = (m_camara && m_captura->isReadyForCapture()) ? m_captura->capture() : -1;
    if (id < 0) {
        // Nothing to take a photo with: the capture still ends, after this call returns.
        QMetaObject::invokeMethod(this, [this] { emit capturada(QImage()); }, Qt::QueuedConnection);
        return;
    }
    m_pendiente = id;
}

// The entry point the program looks up when the camera first opens.
extern "C" Q_DECL_EXPORT CamaraBackend *velocara_nueva_camara()
{
    return new QtCamaraBackend();
}
