#pragma once

// What the camera screen asks of a camera: permission, the back-position
// devices of given kinds (with the constituents and switch-over zoom factors
// of a multi-lens device), switching the session's input to one device,
// flash, the live picture, and taking one photo. `QtCamaraBackend` is the one
// over Qt Multimedia, in a library of its own loaded when the camera first
// opens (`nuevaCamaraDelSistema`); tests give a fake. Desktop webcams report no position,
// one lens and often no flash: the Qt backend offers each video input as a
// wide-angle lens and a flash only when the device has one.

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

struct DispositivoCamara
{
    enum class Tipo { Triple, DualWide, Dual, UltraWide, WideAngle, Telephoto };
    struct Constituyente
    {
        QString id;
        Tipo tipo = Tipo::WideAngle;
    };

    QString id;
    Tipo tipo = Tipo::WideAngle;
    QList<Constituyente> constituyentes; // a multi-lens device's physical lenses
    QList<double> factoresCambio;        // its switch-over zoom factors
    bool tieneFlash = false;
};

class CamaraBackend : public QObject
{
    Q_OBJECT

public:
    enum class Permiso { Autorizado, SinDeterminar, Denegado };

    using QObject::QObject;
    ~CamaraBackend() override = default;

    virtual Permiso permiso() const = 0;
    // Asks the user; true when granted.
    virtual QCoro::Task<bool> pedirPermiso() = 0;
    // The back-position video devices of these kinds, the kinds in the order asked.
    virtual QList<DispositivoCamara> descubrir(const QList<DispositivoCamara::Tipo> &tipos) = 0;
    // Drops the current input, then attaches the device's; false when that fails
    // (the session then has no input).
    virtual bool activar(const QString &id) = 0;
    // The photo output can fire the flash.
    virtual bool flashSoportado() const = 0;
    virtual void iniciarSesion() = 0;
    virtual void detenerSesion() = 0;
    // The QML VideoOutput (or sink) that shows the live picture.
    virtual void ponerSalidaVideo(QObject *salida) = 0;
    // Takes one photo; always ends with `capturada`, holding a null image when
    // the device gave nothing or failed.
    virtual void capturar(bool flash) = 0;

signals:
    void capturada(const QImage &imagen);
};

// The system's camera (Qt Multimedia), from its library; a camera with no
// devices when that library cannot be loaded.
std::unique_ptr<CamaraBackend> nuevaCamaraDelSistema();
