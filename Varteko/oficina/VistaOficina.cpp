/*
 * Ties a screen to the workshop store and gives it common ways to read, save and report errors.
 * The space handed in may be a workshop space or a store itself; enlazar finds the store, listens
 * for its saves and calls the screen's recargar. Saves run in a transaction, and a failure becomes
 * one error sentence that the next success clears.
 */
#include "VistaOficina.h"

#include "EspacioTaller.h"
#include "Sesion.h"

namespace Varteko {

VistaOficina::VistaOficina(QObject *parent) : QObject(parent) {}

void VistaOficina::setEspacio(QObject *espacio)
{
    if (m_espacio == espacio)
        return;
    // Without this, the previous space would go on triggering enlazar on this view.
    if (m_espacio)
        disconnect(m_espacio, nullptr, this, nullptr);
    m_espacio = espacio;
    if (auto *e = qobject_cast<EspacioTaller *>(espacio))
        connect(e, &EspacioTaller::estadoChanged, this, &VistaOficina::enlazar);
    enlazar();
    emit espacioChanged();
}

void VistaOficina::enlazar()
{
    AlmacenTaller *nuevo = nullptr;
    if (auto *e = qobject_cast<EspacioTaller *>(m_espacio.data()))
        nuevo = e->almacen();
    else
        nuevo = qobject_cast<AlmacenTaller *>(m_espacio.data());
    // The space can change state and keep the same store; the connection is then left alone, but
    // the screen still reloads below. A null store also reloads, so the screen can empty itself.
    if (nuevo != m_almacen) {
        disconnect(m_guardado);
        m_almacen = nuevo;
        if (nuevo)
            m_guardado = connect(nuevo, &AlmacenTaller::guardado, this, &VistaOficina::recargar);
    }
    recargar();
}

void VistaOficina::ponerError(const QString &e)
{
    if (m_error == e)
        return;
    m_error = e;
    emit errorChanged();
}

void VistaOficina::ponerFalla(const QString &respaldo)
{
    // Must run inside a catch block: the reason is taken from the exception being handled.
    ponerError(describirErrorTaller(std::current_exception(), respaldo));
}

QString VistaOficina::nombreTaller() const
{
    // A view given a bare store has no workshop id, so its name is empty, as it is when the
    // settings cannot be read.
    const auto *e = qobject_cast<const EspacioTaller *>(m_espacio.data());
    if (!e || e->tallerId().isEmpty())
        return {};
    try {
        return Sesion::ajustesDe(e->tallerId()).texto(QStringLiteral("taller.nombre"));
    } catch (...) {
        return {};
    }
}

void VistaOficina::leerCon(const std::function<void(AlmacenTaller &)> &lectura)
{
    if (!m_almacen)
        return;
    // Only ErrorTaller is turned into a sentence here; other exceptions pass on to the caller.
    try {
        lectura(*m_almacen);
    } catch (const ErrorTaller &e) {
        ponerError(e.descripcion());
    }
}

bool VistaOficina::guardarCon(const std::function<void(AlmacenTaller &)> &cambio, const QString &respaldo)
{
    AlmacenTaller *a = m_almacen;
    if (!a) {
        ponerError(respaldo);
        return false;
    }
    try {
        a->transaccion([&] { cambio(*a); }, respaldo);
    } catch (...) {
        // Always the screen's own sentence first, then the store's reason;
        // a reason that already opens with the screen's sentence (the store
        // adds what the disk lacks to it) is said as it is.
        const QString motivo = describirErrorTaller(std::current_exception(), respaldo);
        // "No se pudo borrar." with the reason "Disco lleno." gives "No se pudo borrar. Disco
        // lleno."; a reason opening with the general "No se pudieron guardar" is replaced by the
        // screen's sentence.
        ponerError(motivo.startsWith(respaldo) ? motivo
                   : motivo.startsWith(QLatin1String("No se pudieron guardar"))
                       ? respaldo
                       : respaldo + QLatin1Char(' ') + motivo);
        return false;
    }
    ponerError({});
    return true;
}

void FormularioOrden::setOrdenId(qint64 id)
{
    if (m_ordenId == id)
        return;
    m_ordenId = id;
    proponerDeNuevo();
    emit ordenChanged();
    recargar();
}

bool VistaOficina::guardarUnaVez(const std::function<void(AlmacenTaller &)> &cambio, const QString &respaldo)
{
    if (m_hecho || !guardarCon(cambio, respaldo))
        return false;
    // Set only after a successful save, so a failed one can be tried again; later calls return
    // false without writing.
    m_hecho = true;
    return true;
}

} // namespace Varteko
