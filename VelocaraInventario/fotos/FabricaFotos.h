#pragma once

#include "CamaraBackend.h"
#include "CameraViewModel.h"
#include "FotosPorSubirModelo.h"
#include "VehiculoFotosViewModel.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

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
    using FabricaCamara = std::function<std::unique_ptr<CamaraBackend>()>;

    explicit FabricaFotos(Aplicacion &app, QObject *parent = nullptr);
    ~FabricaFotos() override;

    // The photo manager of one vehicle (a VehiculoListado); null for anything else.
    Q_INVOKABLE VehiculoFotosViewModel *nuevoVehiculoFotos(const QVariant &vehiculo);
    // A camera for one presentation of the camera screen `duenio`, which lets
    // it go when it closes or goes (`CameraViewModel::desechar`);
    // JavaScript-owned without one.
    Q_INVOKABLE CameraViewModel *nuevaCamara(QObject *duenio = nullptr);
    // An editor of pictures not uploaded yet, starting with `imagenes` (QImage values).
    Q_INVOKABLE FotosPorSubirModelo *nuevasFotosPorSubir(const QVariantList &imagenes = {});

    // Where the photo file dialogs start: the user's Pictures folder.
    Q_INVOKABLE QUrl carpetaFotos() const { return QUrl::fromLocalFile(m_carpetaImagenes); }

    // Tests put a fake camera and another Pictures folder here.
    void setFabricaCamara(FabricaCamara fabrica) { m_fabricaCamara = std::move(fabrica); }
    void setCarpetaImagenes(QString carpeta) { m_carpetaImagenes = std::move(carpeta); }

private:
    Aplicacion &m_app;
    FabricaCamara m_fabricaCamara;
    QString m_carpetaImagenes;
};
