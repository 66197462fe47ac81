#pragma once

// The paged inventory list that every inventory screen is built on: the
// search text with its 350 ms pause, the sort and filters, page 1 replacing
// the rows and further pages appended as the last row shows, and the flags and
// message the screen shows.
//
// Only the newest load may change the rows: every first-page load takes a new
// generation number, and a reply (first page or further page) whose
// generation is no longer current is dropped when it arrives.

#include "InventoryRepository.h"
#include "ModeloVehiculos.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class ListaInventario : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Base de las listas del inventario")
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY busquedaChanged)
    Q_PROPERTY(ModeloVehiculos *vehiculos READ modelo CONSTANT)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool cargandoMas READ cargandoMas NOTIFY cargandoMasChanged)
    // The last failed load's sentence; empty when there is none.
    Q_PROPERTY(QString error READ textoError NOTIFY errorChanged)
    // The sort menu: the chosen order's code, whether the filters are in their
    // default order, the menu button's symbol, and the offered orders
    // ({codigo, titulo}, in menu order).
    Q_PROPERTY(QString ordenCodigo READ ordenCodigo NOTIFY filtrosChanged)
    Q_PROPERTY(bool filtrosPredeterminados READ enOrdenPredeterminado NOTIFY filtrosChanged)
    Q_PROPERTY(QString simboloOrden READ simboloOrden NOTIFY filtrosChanged)
    Q_PROPERTY(QVariantList ordenesMenu READ ordenesMenu CONSTANT)

public:
    static constexpr std::chrono::milliseconds kEsperaBusqueda{350};
    static constexpr int kTamanoPagina = 25;

    explicit ListaInventario(std::shared_ptr<InventoryRepository> repositorio, QObject *parent = nullptr);
    ~ListaInventario() override;

    QString busqueda() const { return m_busqueda; }
    void setBusqueda(const QString &texto);
    const FiltrosInventario &filtros() const { return m_filtros; }
    // A value different from the current one reloads page 1 (a task that
    // nothing waits for); an equal value changes nothing.
    void setFiltros(const FiltrosInventario &filtros);
    ModeloVehiculos *modelo() { return &m_modelo; }
    const ModeloVehiculos &filas() const { return m_modelo; }
    bool cargando() const { return m_cargando; }
    bool cargandoMas() const { return m_cargandoMas; }
    const std::optional<QString> &error() const { return m_error; }
    QString textoError() const { return m_error.value_or(QString()); }
    int paginaActual() const { return m_paginaActual; }
    bool hayMasPaginas() const { return m_hayMasPaginas; }

    // The listed row with that identifier.
    virtual std::optional<VehiculoListado> vehiculoPorId(const QString &id) const;
    // The same as the screens hand it on: a QVariant holding the
    // VehiculoListado, or an empty QVariant.
    Q_INVOKABLE QVariant vehiculo(const QString &id) const;

    QString ordenCodigo() const { return codigoOrden(m_filtros.orden); }
    bool enOrdenPredeterminado() const;
    QString simboloOrden() const;
    QVariantList ordenesMenu() const;

    // Page 1 now, replacing the rows; never fails (the failure becomes `error`).
    QCoro::Task<void> cargar();
    // Page 1 only while no row is loaded.
    QCoro::Task<void> cargarSiVacio();
    // The next page, when `vehiculoId` is the last row, more pages exist and
    // nothing is loading; a failure is silent and the page is asked again
    // the next time the last row shows.
    QCoro::Task<void> cargarMasSiHaceFalta(QString vehiculoId);

    // Restarts the search pause: page 1 loads 350 ms after the last call.
    Q_INVOKABLE void buscar();
    // The search field changed: stores the text and restarts the pause.
    Q_INVOKABLE void escribirBusqueda(const QString &texto);
    // Screen actions (tasks that nothing waits for).
    Q_INVOKABLE void recargar();
    Q_INVOKABLE virtual void alAparecer();
    Q_INVOKABLE void alMostrarFila(const QString &vehiculoId);
    Q_INVOKABLE void elegirOrden(const QString &codigo);
    Q_INVOKABLE void restablecerOrden();

signals:
    void busquedaChanged();
    void filtrosChanged();
    void cargandoChanged();
    void cargandoMasChanged();
    void errorChanged();

protected:
    // The photo filter every page request carries; none by default.
    virtual std::optional<bool> filtroFotos() const { return std::nullopt; }
    void ponerError(std::optional<QString> error);
    std::shared_ptr<InventoryRepository> repositorio() const { return m_repositorio; }

private:
    void ponerCargando(bool valor);
    void ponerCargandoMas(bool valor);

    std::shared_ptr<InventoryRepository> m_repositorio;
    QString m_busqueda;
    FiltrosInventario m_filtros;
    ModeloVehiculos m_modelo;
    bool m_cargando = false;
    bool m_cargandoMas = false;
    std::optional<QString> m_error;
    int m_paginaActual = 1;
    bool m_hayMasPaginas = true;
    // Raised by every first-page load; a reply of an older one is dropped.
    quint64 m_generacion = 0;
    QTimer m_pausaBusqueda;
};
