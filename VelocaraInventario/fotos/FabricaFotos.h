#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Aplicacion;

// The photo screens' view models (photo manager, camera, pending photos).
// QML reaches it as `Aplicacion.fotos`; each `nuevo…()` gives a new view model
// owned by the screen that asked for it (JavaScript ownership).
class FabricaFotos : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")

public:
    explicit FabricaFotos(Aplicacion &app, QObject *parent = nullptr);
    ~FabricaFotos() override;

private:
    Aplicacion &m_app;
};
