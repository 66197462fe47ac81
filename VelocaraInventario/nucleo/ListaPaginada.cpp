#include "ListaPaginada.h"

#include "ErrorDescrito.h"

#include <QPointer>

ListaPaginada::ListaPaginada(QString fallaCarga, QObject *parent)
    : QAbstractListModel(parent), m_fallaCarga(std::move(fallaCarga))
{
    m_pausaBusqueda.setSingleShot(true);
    m_pausaBusqueda.setInterval(kEsperaBusqueda);
    connect(&m_pausaBusqueda, &QTimer::timeout, this, [this] { cargar(); });
}

ListaPaginada::~ListaPaginada() = default;

void ListaPaginada::setBusqueda(const QString &texto)
{
    if (texto == m_busqueda)
        return;
    m_busqueda = texto;
    emit busquedaChanged();
}

void ListaPaginada::escribirBusqueda(const QString &texto)
{
    if (texto == m_busqueda)
        return;
    setBusqueda(texto);
    buscarTrasPausa();
}

void ListaPaginada::buscarTrasPausa()
{
    m_pausaBusqueda.start();
}

void ListaPaginada::ponerCargando(bool valor)
{
    if (valor == m_cargando)
        return;
    m_cargando = valor;
    emit cargandoChanged();
}

void ListaPaginada::ponerCargandoMas(bool valor)
{
    if (valor == m_cargandoMas)
        return;
    m_cargandoMas = valor;
    emit cargandoMasChanged();
}

void ListaPaginada::ponerError(std::optional<QString> error)
{
    if (error == m_error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}

void ListaPaginada::descartarCargas()
{
    ++m_generacion;
    m_pausaBusqueda.stop();
    ponerCargando(false);
    ponerCargandoMas(false);
}

QCoro::Task<bool> ListaPaginada::cargar()
{
    QPointer<ListaPaginada> yo(this);
    const quint64 generacion = ++m_generacion;
    m_pausaBusqueda.stop();
    ponerCargando(true);
    // A further page of the previous query no longer counts.
    ponerCargandoMas(false);
    ponerError(std::nullopt);

    std::optional<Pagina> pagina;
    std::exception_ptr falla;
    try {
        pagina = co_await traerPagina(1);
    } catch (...) {
        falla = std::current_exception();
    }
    // A newer load owns the rows, the message and the flag now.
    if (!yo || generacion != m_generacion)
        co_return false;
    if (pagina) {
        pagina->poner(true);
        m_paginaActual = 1;
        m_hayMasPaginas = pagina->hayMas;
    } else {
        ponerError(describirError(falla, m_fallaCarga));
    }
    ponerCargando(false);
    co_return pagina.has_value();
}

QCoro::Task<bool> ListaPaginada::cargarSiVacio()
{
    // A screen may announce itself twice as it opens (created, then
    // activated): a page 1 already on its way is the one it wants.
    if (!vacia() || m_cargando)
        co_return false;
    co_return co_await cargar();
}

QCoro::Task<void> ListaPaginada::cargarSiguiente()
{
    if (!canFetchMore({}))
        co_return;
    QPointer<ListaPaginada> yo(this);
    const quint64 generacion = m_generacion;
    const int siguiente = m_paginaActual + 1;
    ponerCargandoMas(true);

    std::optional<Pagina> pagina;
    try {
        pagina = co_await traerPagina(siguiente);
    } catch (...) {
        // Silent: the same page is asked again when the view wants more.
    }
    // A page of a query that has since been replaced never joins the new rows.
    if (!yo || generacion != m_generacion)
        co_return;
    if (pagina) {
        pagina->poner(false);
        m_paginaActual = siguiente;
        m_hayMasPaginas = pagina->hayMas;
    }
    ponerCargandoMas(false);
}

bool ListaPaginada::canFetchMore(const QModelIndex &padre) const
{
    return !padre.isValid() && !vacia() && m_hayMasPaginas && !m_cargando && !m_cargandoMas;
}

void ListaPaginada::fetchMore(const QModelIndex &padre)
{
    if (!padre.isValid())
        cargarSiguiente();
}
