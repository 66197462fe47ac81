#pragma once

// Publishing an arrived consigned car into the inventory: the shared vehicle
// form, in consignment mode (created as "CONSIGNA", uploaded at once), filled
// once from the car data its owner sent. The vehicle's creation, its photos
// and the mark of the visit as published go out as one request of the
// program: quitting meanwhile asks, a failure once the sheet is closed is a
// notice that opens it again as it was sent, and a new attempt after the
// vehicle exists only marks the visit.

#include "Cita.h"
#include "CitasRepository.h"
#include "CrearVehiculoViewModel.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PublicarConsignaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString citaId READ citaId CONSTANT)
    Q_PROPERTY(bool hayConsigna READ hayConsigna CONSTANT)
    // "Dueño", "Teléfono", "Asesor": [{etiqueta, valor}].
    Q_PROPERTY(QVariantList filasConsigna READ filasConsigna CONSTANT)
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(CrearVehiculoViewModel *formulario READ formulario CONSTANT)
    // After a success: the new vehicle's reference and the server's warnings.
    Q_PROPERTY(bool publicado READ publicado NOTIFY estadoChanged)
    Q_PROPERTY(QString ref READ ref NOTIFY estadoChanged)
    Q_PROPERTY(QStringList advertencias READ advertencias NOTIFY estadoChanged)
    // The form holds the visit's car data: what it shows from then on is the
    // starting point that leaving without publishing would drop.
    Q_PROPERTY(bool precargado READ precargado NOTIFY estadoChanged)

public:
    PublicarConsignaViewModel(Cita cita, std::shared_ptr<CatalogRepository> catalogo,
                              std::shared_ptr<VehiclesRepository> vehiculos, std::shared_ptr<CitasRepository> citas,
                              QObject *parent = nullptr);
    // What a visit's publication changes, as `EnviosEnCamino::cambioAceptado` names it.
    static QString claveDe(const QString &citaId) { return QStringLiteral("consigna:") + citaId; }
    // The sheet opened again from a notice: the form as it was sent (a
    // BorradorAlta), with the failure; the visit's data are not read again.
    void restaurar(const QVariant &borrador, const QString &falla);

    QString citaId() const { return m_cita.id; }
    bool hayConsigna() const { return m_cita.consigna.has_value(); }
    QVariantList filasConsigna() const;
    QString titulo() const;
    CrearVehiculoViewModel *formulario() const { return m_formulario; }
    bool publicado() const { return m_publicado; }
    bool precargado() const { return m_listo; }
    QString ref() const { return m_formulario->refCreado(); }
    QStringList advertencias() const { return m_formulario->advertencias(); }

    // Fills the form from the visit's car data; only the first call does anything.
    QCoro::Task<void> precargar();
    Q_INVOKABLE void pedirPrecarga() { precargar(); }
    // The form's review created the vehicle: says `publicadaConsigna(citaId, vehiculoId)`.
    Q_INVOKABLE void alCrearse();

signals:
    void estadoChanged();
    void publicadaConsigna(const QString &citaId, const QString &vehiculoId);

private:
    const Cita m_cita;
    CrearVehiculoViewModel *const m_formulario;
    bool m_precargado = false;
    bool m_listo = false;
    bool m_publicado = false;
};
