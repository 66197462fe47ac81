#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Aplicacion;

// The partner panel's view models.
// QML reaches it as `Aplicacion.socio`; each `nuevo…()` gives a new view model
// owned by the screen that asked for it (JavaScript ownership).
class FabricaSocio : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")

public:
    explicit FabricaSocio(Aplicacion &app, QObject *parent = nullptr);
    ~FabricaSocio() override;

private:
    Aplicacion &m_app;
};
