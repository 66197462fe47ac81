#pragma once

// The full sheet of one unit opened from its tag: identification, prices,
// specifications, classification and equipment, read only, with the way on
// to its location and keys, its expenses and the edit form. It shows the
// record it was given and reloads only after the edit form saved.

#include "InventoryRepository.h"
#include "VehiculoListado.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class FichaCompletaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo da Aplicacion.control")
    Q_PROPERTY(QString titulo READ titulo NOTIFY vehiculoChanged)
    Q_PROPERTY(QString vehiculoId READ vehiculoId NOTIFY vehiculoChanged)
    Q_PROPERTY(QVariant vehiculo READ vehiculoVariant NOTIFY vehiculoChanged)
    Q_PROPERTY(bool enTaller READ enTaller NOTIFY vehiculoChanged)
    Q_PROPERTY(QVariant taller READ taller NOTIFY vehiculoChanged)
    // [{titulo, filas: [{tipo, etiqueta, valor, estado}]}]; tipo is "dato",
    // "dinero", "equipo" (estado "si", "no" or "" for not checked), "bloque"
    // or "nota". Values come cut to what their row shows; `vehiculo` (for the
    // edit form) keeps the whole record.
    Q_PROPERTY(QVariantList secciones READ secciones NOTIFY vehiculoChanged)

public:
    FichaCompletaViewModel(VehiculoListado vehiculo, std::shared_ptr<InventoryRepository> repositorio,
                           QObject *parent = nullptr);

    QString titulo() const;
    QString vehiculoId() const { return m_vehiculo.id; }
    QVariant vehiculoVariant() const { return QVariant::fromValue(m_vehiculo); }
    bool enTaller() const { return m_vehiculo.taller.has_value(); }
    QVariant taller() const;
    QVariantList secciones() const;
    const VehiculoListado &vehiculo() const { return m_vehiculo; }

    // After the edit form saved: the unit again, by its tag token when it has
    // a valid one, else by its identifier. A failure keeps the sheet as it is.
    QCoro::Task<void> recargar();
    Q_INVOKABLE void pedirRecarga() { recargar(); }

signals:
    void vehiculoChanged();

private:
    VehiculoListado m_vehiculo;
    std::shared_ptr<InventoryRepository> m_repositorio;
    quint64 m_generacion = 0;
};
