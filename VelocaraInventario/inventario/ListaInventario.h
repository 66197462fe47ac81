#pragma once

// The paged inventory list that every inventory screen is built on: the
// rows (ModeloVehiculos, on the paged-list engine, which also holds the search
// text and its pause, the flags and the message), the sort and filters, and
// the photo filter of a subclass. Every page request carries the query as it
// is when the page is asked for.

#include "InventoryRepository.h"
#include "ModeloVehiculos.h"

#include <QCoroTask>
#include <QObject>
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
    explicit ListaInventario(std::shared_ptr<InventoryRepository> repositorio, QObject *parent = nullptr);
    ~ListaInventario() override;

    QString busqueda() const { return m_modelo.busqueda(); }
    void setBusqueda(const QString &texto) { m_modelo.setBusqueda(texto); }
    const FiltrosInventario &filtros() const { return m_filtros; }
    // A value different from the current one reloads page 1 (a task that
    // nothing waits for); an equal value changes nothing.
    void setFiltros(const FiltrosInventario &filtros);
    ModeloVehiculos *modelo() { return &m_modelo; }
    const ModeloVehiculos &filas() const { return m_modelo; }
    bool cargando() const { return m_modelo.cargando(); }
    bool cargandoMas() const { return m_modelo.cargandoMas(); }
    const std::optional<QString> &error() const { return m_modelo.error(); }
    QString textoError() const { return m_modelo.textoError(); }
    int paginaActual() const { return m_modelo.paginaActual(); }
    bool hayMasPaginas() const { return m_modelo.hayMasPaginas(); }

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
    QCoro::Task<bool> cargar() { return m_modelo.cargar(); }
    // Page 1 only while no row is loaded.
    QCoro::Task<bool> cargarSiVacio() { return m_modelo.cargarSiVacio(); }
    // Asks the server for one vehicle again and puts it in its row (a failed
    // or mismatched reply leaves the row as it was).
    QCoro::Task<void> refrescarVehiculo(QString id);
    // The screen is back from one vehicle's page: that row is read again.
    Q_INVOKABLE void volvioDeVehiculo(const QString &id) { refrescarVehiculo(id); }

    // Restarts the search pause: page 1 loads 350 ms after the last call.
    Q_INVOKABLE void buscar() { m_modelo.buscarTrasPausa(); }
    // The search field changed: stores the text and restarts the pause.
    Q_INVOKABLE void escribirBusqueda(const QString &texto) { m_modelo.escribirBusqueda(texto); }
    // Screen actions (tasks that nothing waits for).
    Q_INVOKABLE void recargar();
    Q_INVOKABLE virtual void alAparecer();
    // The menu's choice; choosing the order already in force reloads nothing
    // but announces the filters again, so the menu marks its entry again.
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
    void ponerError(std::optional<QString> error) { m_modelo.ponerError(std::move(error)); }
    std::shared_ptr<InventoryRepository> repositorio() const { return m_repositorio; }

private:
    std::shared_ptr<InventoryRepository> m_repositorio;
    FiltrosInventario m_filtros;
    ModeloVehiculos m_modelo;
};
