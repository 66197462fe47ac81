/*
 * Loads the workshop orders of one unit through the injected source and words them for QML on each
 * read. A load gathers either a result or an exception, and touches the members only after the
 * wait, once it knows it is still current.
 */
#include "TallerDelAutoViewModel.h"

#include "ErrorDescrito.h"
#include "PresentacionTaller.h"

#include <QPointer>

TallerDelAutoViewModel::TallerDelAutoViewModel(QString vehiculoId, Fuente fuente, QObject *parent)
    : QObject(parent), m_vehiculoId(std::move(vehiculoId)), m_fuente(std::move(fuente))
{
}

QVariantList TallerDelAutoViewModel::ordenes() const
{
    QVariantList lista;
    for (const OrdenDeTaller &o : m_ordenes)
        lista.append(presentarOrden(o));
    return lista;
}

QCoro::Task<void> TallerDelAutoViewModel::cargar()
{
    // The object may be destroyed during the wait, so this pointer is tested before any member is
    // read again.
    QPointer<TallerDelAutoViewModel> yo(this);
    const quint64 generacion = ++m_generacion;
    const Fuente fuente = m_fuente;
    const QString id = m_vehiculoId;
    std::optional<TallerDeUnidad> taller;
    std::exception_ptr falla;
    try {
        QCoro::Task<TallerDeUnidad> pedido = fuente(id);
        taller = co_await std::move(pedido);
    } catch (...) {
        falla = std::current_exception();
    }
    // Only the newest load writes: an older reply arriving late never puts
    // back a list the newer one replaced.
    if (!yo || generacion != m_generacion)
        co_return;
    if (taller) {
        m_ordenes = std::move(taller->ordenes);
        m_error.reset();
    } else {
        m_error = describirError(falla, QStringLiteral("No se pudo cargar el taller de esta unidad."));
    }
    // Cleared before datosChanged, because muestraVacio and muestraIndicador read this flag but
    // are notified by that signal.
    if (m_cargando) {
        m_cargando = false;
        emit cargandoChanged();
    }
    emit datosChanged();
}
