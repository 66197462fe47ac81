#pragma once

// "Ubicación y llaves": every unit with where it is and who has its keys,
// those out of the branch longest first, narrowed by a search text and by a
// location chip, paged by the shared list engine.

#include "InventoryRepository.h"
#include "ListaPaginada.h"
#include "VehiculoListado.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ModeloUbicaciones : public ListaPaginada
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo tiene la lista de ubicaciones")

public:
    enum Rol {
        VehiculoIdRol = Qt::UserRole + 1,
        TituloRol,     // brand, model and year in plain digits
        ReferenciaRol, // ref
        MiniaturaRol,  // principal (else first) photo: its thumbnail, else its image; "" without photos
        UbicacionRol,  // the location badge (QVariantMap)
        VehiculoRol,   // the record (QVariant holding a VehiculoListado) for the unit's screen
    };

    explicit ModeloUbicaciones(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Its rows keep each vehicle cut as a list row (vehiculoDeFila).
    void ponerFuente(Fuente<VehiculoListado> fuente);
    const QList<VehiculoListado> &vehiculos() const { return m_vehiculos; }

protected:
    QCoro::Task<Pagina> traerPagina(int numero) override;

private:
    Fuente<VehiculoListado> m_fuente;
    QList<VehiculoListado> m_vehiculos;
};

class UbicacionUnidadesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo da Aplicacion.control")
    Q_PROPERTY(ModeloUbicaciones *unidades READ unidades CONSTANT)
    // -1: every location; else the index of the kind in display order.
    Q_PROPERTY(int ubicacion READ ubicacionIndice WRITE elegirUbicacion NOTIFY ubicacionChanged)
    // The chips: {indice, titulo, simbolo, color}; "Todas" first with indice -1.
    Q_PROPERTY(QVariantList chips READ chips CONSTANT)
    Q_PROPERTY(QString textoVacio READ textoVacio NOTIFY ubicacionChanged)

public:
    explicit UbicacionUnidadesViewModel(std::shared_ptr<InventoryRepository> repositorio, QObject *parent = nullptr);

    ModeloUbicaciones *unidades() const { return m_unidades; }
    std::optional<UbicacionTipo> ubicacion() const { return m_ubicacion; }
    int ubicacionIndice() const;
    // Reloads page 1 at once when the location differs from the one set.
    void elegirUbicacion(int indice);
    void setUbicacion(std::optional<UbicacionTipo> ubicacion);
    QVariantList chips() const;
    QString textoVacio() const;

    // The chip's label: the kind's title without "En " and capitalised.
    static QString etiquetaChip(UbicacionTipo tipo);

    // The screen showed (also when coming back from a unit), or "Actualizar".
    Q_INVOKABLE void recargar();

signals:
    void ubicacionChanged();

private:
    std::shared_ptr<InventoryRepository> m_repositorio;
    ModeloUbicaciones *m_unidades;
    std::optional<UbicacionTipo> m_ubicacion;
};
