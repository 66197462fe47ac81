#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Aplicacion;

// The unit-control screens' view models (locations, keys, NFC tags, unit sheet, workshop history).
// QML reaches it as `Aplicacion.control`; each `nuevo…()` gives a new view model
// owned by the screen that asked for it (JavaScript ownership).
class FabricaControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")

public:
    explicit FabricaControl(Aplicacion &app, QObject *parent = nullptr);
    ~FabricaControl() override;

private:
    Aplicacion &m_app;
};
