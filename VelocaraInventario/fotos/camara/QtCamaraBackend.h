/*
 * Declares a camera backend on Qt Multimedia that owns its session, grabber and current camera,
 * and reports permission as granted without asking the user.
 */
#pragma once

#include "CamaraBackend.h"

class QCamera;
class QImageCapture;
class QMediaCaptureSession;

class QtCamaraBackend : public CamaraBackend
{
    Q_OBJECT

public:
    explicit QtCamaraBackend(QObject *parent = nullptr);
    ~QtCamaraBackend() override;

    Permiso permiso() const override { return Permiso::Autorizado; }
    QCoro::Task<bool> pedirPermiso() override;
    QList<DispositivoCamara> descubrir(const QList<DispositivoCamara::Tipo> &tipos) override;
    bool activar(const QString &id) override;
    bool flashSoportado() const override;
    void iniciarSesion() override;
    void detenerSesion() override;
    void ponerSalidaVideo(QObject *salida) override;
    void capturar(bool flash) override;

private:
    std::unique_ptr<QMediaCaptureSession> m_sesion;
    std::unique_ptr<QImageCapture> m_captura;
    /* Null until activar succeeds and again after it fails. Declared after the session and the
       grabber, so it is destroyed before them. */
    std::unique_ptr<QCamera> m_camara;
    int m_pendiente = -1;
};
