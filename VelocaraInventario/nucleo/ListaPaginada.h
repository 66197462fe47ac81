#pragma once

// The engine of every paged list: the rows of page 1 replace the list, each
// further page is appended when the view reaches the last row (Qt's
// `canFetchMore`/`fetchMore`, which a ListView calls by itself), the search
// text waits 350 ms after the last keystroke, and the flags and the message
// the screen shows.
//
// Only the newest load may change the rows: every page-1 load takes a new
// generation number, and a reply (page 1 or a further page) whose generation
// is no longer current is dropped when it arrives. A reply that arrives after
// the list is gone touches nothing.
//
// A list is a subclass that keeps its rows in a QList<T>, answers rowCount,
// data and roleNames, and fetches a page with `paginaDe`:
//
//     QCoro::Task<Pagina> ModeloCitas::traerPagina(int numero)
//     {
//         return paginaDe(m_citas, m_fuente, numero);
//     }
//
// where `m_fuente` is a std::function<QCoro::Task<Paginado<Cita>>(int pagina)>
// that reads the screen's current query when called (see ModeloVehiculos).

#include "Paginado.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ListaPaginada : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Base de las listas paginadas")
    Q_PROPERTY(int cantidad READ cantidad NOTIFY cantidadChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool cargandoMas READ cargandoMas NOTIFY cargandoMasChanged)
    // The last failed page-1 load's sentence; empty when there is none.
    Q_PROPERTY(QString error READ textoError NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    Q_PROPERTY(QString busqueda READ busqueda WRITE escribirBusqueda NOTIFY busquedaChanged)

public:
    static constexpr std::chrono::milliseconds kEsperaBusqueda{350};
    static constexpr int kTamanoPagina = 25;

    // A page that arrived: whether more follow, and what puts its rows in
    // the list (page 1 replaces them, a further page appends).
    struct Pagina
    {
        bool hayMas = false;
        std::function<void(bool primera)> poner;
    };
    template <class T>
    using Fuente = std::function<QCoro::Task<Paginado<T>>(int pagina)>;

    // `fallaCarga`: the sentence of a failed page 1 when the error has none.
    explicit ListaPaginada(QString fallaCarga, QObject *parent = nullptr);
    ~ListaPaginada() override;

    int cantidad() const { return rowCount(); }
    bool vacia() const { return rowCount() == 0; }
    bool cargando() const { return m_cargando; }
    bool cargandoMas() const { return m_cargandoMas; }
    const std::optional<QString> &error() const { return m_error; }
    QString textoError() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    int paginaActual() const { return m_paginaActual; }
    bool hayMasPaginas() const { return m_hayMasPaginas; }

    QString busqueda() const { return m_busqueda; }
    // Stores the text without loading.
    void setBusqueda(const QString &texto);
    // The search field changed: stores the text and, when it differs,
    // restarts the pause after which page 1 loads.
    void escribirBusqueda(const QString &texto);
    // Restarts the search pause: page 1 loads 350 ms after the last call.
    void buscarTrasPausa();
    bool busquedaEnPausa() const { return m_pausaBusqueda.isActive(); }
    // What is left of the pause; negative when none runs.
    std::chrono::milliseconds restantePausa() const { return std::chrono::milliseconds(m_pausaBusqueda.remainingTime()); }

    // Page 1 now, replacing the rows once it arrives; never fails (the
    // failure becomes `error`, the rows stay). True when this load's page
    // reached the rows.
    QCoro::Task<bool> cargar();
    // Page 1 only while the list is empty and no page 1 is on its way.
    QCoro::Task<bool> cargarSiVacio();
    // The next page, when more exist and nothing is loading; a failure is
    // silent and the page is asked again the next time the view wants it.
    QCoro::Task<void> cargarSiguiente();
    // Drops whatever load is on its way: no reply of it reaches the rows.
    void descartarCargas();
    // The message above the rows; the owner also shows its actions' failures here.
    void ponerError(std::optional<QString> error);

    bool canFetchMore(const QModelIndex &padre) const override;
    void fetchMore(const QModelIndex &padre) override;
    // The view reached its end: the next page, as `fetchMore` asks it. A view
    // that reuses its rows calls it itself: Qt 6.4 asks `fetchMore` only when
    // it builds the last row anew, not when it takes it from the reuse pool.
    Q_INVOKABLE void pedirSiguiente() { fetchMore({}); }

signals:
    void cantidadChanged();
    void cargandoChanged();
    void cargandoMasChanged();
    void errorChanged();
    void busquedaChanged();

protected:
    // Starts fetching page `numero` with the list's current query.
    virtual QCoro::Task<Pagina> traerPagina(int numero) = 0;

    // The usual `traerPagina`: `fuente` (a copy, so that whatever it captured
    // lives until the reply) asks for the page; its rows go to `filas`.
    template <class T>
    QCoro::Task<Pagina> paginaDe(QList<T> &filas, Fuente<T> fuente, int numero);

    // Row changes with their notifications (removed and inserted rather than
    // reset: a view still creating rows of the old list copes with row
    // changes, not with a reset).
    template <class T>
    void reemplazarFilas(QList<T> &filas, QList<T> nuevas);
    template <class T>
    void agregarFilas(QList<T> &filas, QList<T> nuevas);
    template <class T>
    void quitarFila(QList<T> &filas, int indice);

private:
    void ponerCargando(bool valor);
    void ponerCargandoMas(bool valor);

    const QString m_fallaCarga;
    QString m_busqueda;
    bool m_cargando = false;
    bool m_cargandoMas = false;
    std::optional<QString> m_error;
    int m_paginaActual = 1;
    bool m_hayMasPaginas = false;
    // Raised by every page-1 load; a reply of an older one is dropped.
    quint64 m_generacion = 0;
    QTimer m_pausaBusqueda;
};

template <class T>
QCoro::Task<ListaPaginada::Pagina> ListaPaginada::paginaDe(QList<T> &filas, Fuente<T> fuente, int numero)
{
    QCoro::Task<Paginado<T>> pedido = fuente(numero);
    Paginado<T> pagina = co_await std::move(pedido);
    // Nothing of the list is touched here: it may be gone by now. `poner`
    // runs only after the caller made sure it is alive and current.
    auto nuevas = std::make_shared<QList<T>>(std::move(pagina.data));
    Pagina resultado;
    resultado.hayMas = pagina.pagination.hayMas();
    resultado.poner = [this, &filas, nuevas](bool primera) {
        if (primera)
            reemplazarFilas(filas, std::move(*nuevas));
        else
            agregarFilas(filas, std::move(*nuevas));
    };
    co_return resultado;
}

template <class T>
void ListaPaginada::reemplazarFilas(QList<T> &filas, QList<T> nuevas)
{
    const int antes = int(filas.size());
    if (!filas.isEmpty()) {
        beginRemoveRows({}, 0, antes - 1);
        filas.clear();
        endRemoveRows();
    }
    if (!nuevas.isEmpty()) {
        beginInsertRows({}, 0, int(nuevas.size()) - 1);
        filas = std::move(nuevas);
        endInsertRows();
    }
    if (antes != filas.size())
        emit cantidadChanged();
}

template <class T>
void ListaPaginada::agregarFilas(QList<T> &filas, QList<T> nuevas)
{
    if (nuevas.isEmpty())
        return;
    const int primera = int(filas.size());
    beginInsertRows({}, primera, primera + int(nuevas.size()) - 1);
    filas.append(std::move(nuevas));
    endInsertRows();
    emit cantidadChanged();
}

template <class T>
void ListaPaginada::quitarFila(QList<T> &filas, int indice)
{
    if (indice < 0 || indice >= filas.size())
        return;
    beginRemoveRows({}, indice, indice);
    filas.removeAt(indice);
    endRemoveRows();
    emit cantidadChanged();
}
