#pragma once

// A camera for window and form tests: one lens, no flash, allowed, and every
// photo it takes a plain 1600 × 1200 picture, given a moment later (as a
// device answers).

#include "fotos/CamaraBackend.h"

#include <QImage>

class CamaraDePrueba : public CamaraBackend
{
public:
    Permiso permiso() const override { return Permiso::Autorizado; }
    QCoro::Task<bool> pedirPermiso() override { co_return true; }
    QList<DispositivoCamara> descubrir(const QList<DispositivoCamara::Tipo> &tipos) override
    {
        if (!tipos.contains(DispositivoCamara::Tipo::WideAngle))
            return {};
        DispositivoCamara d;
        d.id = QStringLiteral("prueba");
        return {d};
    }
    bool activar(const QString &) override { return true; }
    bool flashSoportado() const override { return false; }
    void iniciarSesion() override { }
    void detenerSesion() override { }
    void ponerSalidaVideo(QObject *) override { }
    void capturar(bool) override
    {
        QImage foto(1600, 1200, QImage::Format_RGB32);
        foto.fill(Qt::darkCyan);
        QMetaObject::invokeMethod(this, [this, foto] { emit capturada(foto); }, Qt::QueuedConnection);
    }
};
