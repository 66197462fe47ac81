#pragma once

// The vehicle chooser of the expenses: the whole inventory, searchable and
// paged on the shared list engine (350 ms search pause, next page when the
// view reaches the last row, only the newest search's pages reach the rows).
// Page 1 is asked for again every time the screen shows.

#include "InventoryRepository.h"
#include "ModeloVehiculos.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class GastosPorAutoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY busquedaChanged)
    Q_PROPERTY(ModeloVehiculos *vehiculos READ filas CONSTANT)
    Q_PROPERTY(int cantidad READ cantidad NOTIFY cantidadChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool cargandoMas READ cargandoMas NOTIFY cargandoMasChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)

public:
    GastosPorAutoViewModel(std::shared_ptr<InventoryRepository> repository, QObject *parent = nullptr);

    QString busqueda() const { return m_filas.busqueda(); }
    // Every change starts the delayed search.
    void setBusqueda(const QString &v) { m_filas.escribirBusqueda(v); }
    ModeloVehiculos *filas() { return &m_filas; }
    int cantidad() const { return m_filas.cantidad(); }
    bool cargando() const { return m_filas.cargando(); }
    bool cargandoMas() const { return m_filas.cargandoMas(); }
    QString error() const { return m_filas.textoError(); }
    bool hayError() const { return m_filas.hayError(); }

    QCoro::Task<bool> cargar() { return m_filas.cargar(); }
    // Restarts the 350 ms wait after which page 1 of the search is loaded.
    Q_INVOKABLE void buscar() { m_filas.buscarTrasPausa(); }
    // The screen is shown (first or again): page 1 of the current search,
    // the rows on show staying until it arrives.
    Q_INVOKABLE void alAparecer();

signals:
    void busquedaChanged();
    void cantidadChanged();
    void cargandoChanged();
    void cargandoMasChanged();
    void errorChanged();

private:
    ModeloVehiculos m_filas;
};
