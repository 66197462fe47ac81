#pragma once

#include "EnlacesExternos.h"
#include "EscanearNFCViewModel.h"
#include "EtiquetaNFC.h"
#include "FichaCompletaViewModel.h"
#include "TallerDelAutoViewModel.h"
#include "UbicacionLlavesViewModel.h"
#include "UbicacionUnidadesViewModel.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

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

    Q_INVOKABLE ControlesNFCViewModel *nuevosControlesNFC();
    Q_INVOKABLE UbicacionUnidadesViewModel *nuevaListaUbicaciones();
    // `vehiculo`: a QVariant holding a VehiculoListado; null for anything else.
    Q_INVOKABLE UbicacionLlavesViewModel *nuevaUbicacionLlaves(const QVariant &vehiculo);
    Q_INVOKABLE EscanearNFCViewModel *nuevoEscaner();
    Q_INVOKABLE FichaCompletaViewModel *nuevaFicha(const QVariant &vehiculo);
    Q_INVOKABLE TallerDelAutoViewModel *nuevoTallerDelAuto(const QString &vehiculoId);

    // The current workshop order's section (QVariant holding a TallerInfo).
    Q_INVOKABLE QVariantMap seccionTaller(const QVariant &taller) const;
    // A tag still to be programmed: {id (new every time), ref, url}.
    Q_INVOKABLE QVariantMap etiquetaPendiente(const QString &ref, const QString &url) const;
    // The text when it is a valid absolute address, else "".
    Q_INVOKABLE QString urlValida(const QString &texto) const;

    // The platform's NFC hardware (the desktop has none) and the way links
    // open; tests put fakes here.
    void usarLector(std::function<std::shared_ptr<LectorNFC>()> fabrica) { m_lector = std::move(fabrica); }
    void usarEscritor(std::function<std::shared_ptr<EscritorNFC>()> fabrica) { m_escritor = std::move(fabrica); }
    void usarAbridor(AbridorEnlaces abridor) { m_abridor = std::move(abridor); }
    // Who takes a scanned unit before its sheet opens (the workshop module).
    void usarAlEncontrar(std::function<bool(const VehiculoListado &)> alEncontrar) { m_alEncontrar = std::move(alEncontrar); }

private:
    Aplicacion &m_app;
    std::function<std::shared_ptr<LectorNFC>()> m_lector;
    std::function<std::shared_ptr<EscritorNFC>()> m_escritor;
    AbridorEnlaces m_abridor;
    std::function<bool(const VehiculoListado &)> m_alEncontrar;
};
