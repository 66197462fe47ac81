#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Aplicacion;

// The vehicle intake screens' view models and the one batch upload queue of the program.
// QML reaches it as `Aplicacion.alta`; each `nuevo…()` gives a new view model
// owned by the screen that asked for it (JavaScript ownership).
class FabricaAlta : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")

public:
    explicit FabricaAlta(Aplicacion &app, QObject *parent = nullptr);
    ~FabricaAlta() override;

private:
    Aplicacion &m_app;
};
