#pragma once

#include "AbrirEnlace.h"
#include "AgendarCitaViewModel.h"
#include "CitasListaViewModel.h"
#include "ConsignacionesViewModel.h"
#include "DocumentosConsignaViewModel.h"
#include "DuenoConsignaViewModel.h"
#include "NuevaConsignacionViewModel.h"
#include "PublicarConsignaViewModel.h"
#include "ReagendarConsignacionViewModel.h"

#include "EnlacesExternos.h"

#include <QObject>
#include <QVariant>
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

    // The booking sheet of one unit (a VehiculoListado).
    Q_INVOKABLE AgendarCitaViewModel *nuevaAgenda(const QVariant &vehiculo);
    // Pending service appointments of one unit, or of every unit with an empty id.
    Q_INVOKABLE CitasListaViewModel *nuevaListaCitas(const QString &vehiculoId);
    Q_INVOKABLE ConsignacionesViewModel *nuevasConsignaciones();
    Q_INVOKABLE ConsignasRecibidasViewModel *nuevasConsignasRecibidas();
    // Sheets opened for one visit of a loaded list; null when it is not there.
    Q_INVOKABLE ReagendarConsignacionViewModel *nuevoReagendar(ListaConsignasBase *lista, const QString &citaId);
    // The reschedule sheet opened again from a failure's notice, for the visit
    // its `BorradorCita` holds; `lista` (may be null) reloads after a success.
    Q_INVOKABLE ReagendarConsignacionViewModel *reabrirReagendar(const QVariant &borrador, ListaConsignasBase *lista);
    Q_INVOKABLE PublicarConsignaViewModel *nuevaPublicacion(ListaConsignasBase *lista, const QString &citaId);
    // The publishing sheet opened again from a failure's notice: the visit
    // (a Cita) and the form as it was sent (a BorradorAlta).
    Q_INVOKABLE PublicarConsignaViewModel *reabrirPublicacion(const QVariant &cita, const QVariant &borrador,
                                                              const QString &falla);
    Q_INVOKABLE NuevaConsignacionViewModel *nuevaConsignacion();
    Q_INVOKABLE DocumentosConsignaViewModel *nuevosDocumentos();
    Q_INVOKABLE DuenoConsignaViewModel *nuevoDueno(const QString &vehiculoId);

    // Opens a phone or WhatsApp link with the desktop; false when nothing
    // took it (the screen then offers to copy the number). Only "tel:" links
    // and https links to WhatsApp's hosts are opened.
    Q_INVOKABLE bool abrirEnlace(const QString &enlace);
    Q_INVOKABLE void copiarTexto(const QString &texto);

    // Tests replace the desktop's opener.
    AbridorEnlaces abridor = abrirEnlaceEnEscritorio;

private:
    PublicarConsignaViewModel *nuevaPublicacionDe(const Cita &cita);
    void seguirPublicaciones(ListaConsignasBase *lista);

    Aplicacion &m_app;
};
