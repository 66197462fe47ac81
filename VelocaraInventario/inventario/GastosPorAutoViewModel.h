#pragma once

// The vehicle chooser of the expenses: a searchable, paged list of the whole
// inventory. Search waits 350 ms after the last keystroke; the next page is
// asked for when the last row is shown; only the newest search's pages reach
// the rows.

#include "InventoryRepository.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// Rows of a vehicle list: identity, title, reference and thumbnail address.
class FilasVehiculosGasto : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo da el modelo de la pantalla")

public:
    enum Rol { IdRol = Qt::UserRole + 1, TituloRol, RefRol, MiniaturaRol, VehiculoRol };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reemplazar(QList<VehiculoListado> vehiculos);
    void agregar(const QList<VehiculoListado> &vehiculos);
    const QList<VehiculoListado> &vehiculos() const { return m_vehiculos; }

private:
    QList<VehiculoListado> m_vehiculos;
};

// The thumbnail address of a listed vehicle: the principal photo, else the
// first one; its thumbnail, else its full image; empty without photos.
QString urlMiniaturaDe(const VehiculoListado &vehiculo);

class GastosPorAutoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY busquedaChanged)
    Q_PROPERTY(FilasVehiculosGasto *vehiculos READ filas CONSTANT)
    Q_PROPERTY(int cantidad READ cantidad NOTIFY cantidadChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool cargandoMas READ cargandoMas NOTIFY cargandoMasChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)

public:
    GastosPorAutoViewModel(std::shared_ptr<InventoryRepository> repository, QObject *parent = nullptr);

    QString busqueda() const { return m_busqueda; }
    // Every change starts the delayed search.
    void setBusqueda(const QString &v);
    FilasVehiculosGasto *filas() { return &m_filas; }
    int cantidad() const { return int(m_filas.vehiculos().size()); }
    bool cargando() const { return m_cargando; }
    bool cargandoMas() const { return m_cargandoMas; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool hayMasPaginas() const { return m_hayMasPaginas; }

    QCoro::Task<void> cargar();
    QCoro::Task<void> cargarSiVacio();
    QCoro::Task<void> cargarMasSiHaceFalta(QString vehiculoId);
    // Restarts the 350 ms wait after which page 1 of the search is loaded.
    Q_INVOKABLE void buscar();

    Q_INVOKABLE void pedirSiVacio();
    // A row came into view.
    Q_INVOKABLE void filaMostrada(const QString &vehiculoId);

    static constexpr int kEsperaBusquedaMs = 350;

signals:
    void busquedaChanged();
    void cantidadChanged();
    void cargandoChanged();
    void cargandoMasChanged();
    void errorChanged();

private:
    void ponerCargando(bool v);
    void ponerCargandoMas(bool v);
    void ponerError(std::optional<QString> e);

    const std::shared_ptr<InventoryRepository> m_repository;
    FilasVehiculosGasto m_filas;
    QString m_busqueda;
    bool m_cargando = false;
    bool m_cargandoMas = false;
    std::optional<QString> m_error;
    int m_paginaActual = 1;
    bool m_hayMasPaginas = true;
    QTimer m_espera;
    // Bumped by every first-page load: older replies, and next pages of an
    // older search, are dropped.
    quint64 m_gen = 0;
};
