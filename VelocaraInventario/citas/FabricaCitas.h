#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Aplicacion;

// The appointment and consignment screens' view models.
// QML reaches it as `Aplicacion.citas`; each `nuevo…()` gives a new view model
// owned by the screen that asked for it (JavaScript ownership).
class FabricaCitas : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")

public:
    explicit FabricaCitas(Aplicacion &app, QObject *parent = nullptr);
    ~FabricaCitas() override;

private:
    Aplicacion &m_app;
};
