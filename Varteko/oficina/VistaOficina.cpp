#include "VistaOficina.h"

#include "AlmacenTaller.h"
#include "Sesion.h"

namespace Varteko {

void VistaOficina::setEspacio(EspacioTaller *espacio)
{
    if (m_espacio == espacio)
        return;
    if (m_espacio)
        disconnect(m_espacio, nullptr, this, nullptr);
    m_espacio = espacio;
    if (espacio)
        connect(espacio, &EspacioTaller::estadoChanged, this, &VistaOficina::conectarAlmacen);
    emit espacioChanged();
    conectarAlmacen();
}

void VistaOficina::conectarAlmacen()
{
    AlmacenTaller *a = almacen();
    if (a == m_conectado)
        return;
    disconnect(m_conexion);
    m_conectado = a;
    if (a)
        m_conexion = connect(a, &AlmacenTaller::guardado, this, [this] { recargar(); });
    recargar();
}

AlmacenTaller *VistaOficina::almacen() const
{
    if (m_directo)
        return m_directo;
    return m_espacio ? m_espacio->almacen() : nullptr;
}

void VistaOficina::usarAlmacen(AlmacenTaller *almacen, const QString &tallerId)
{
    m_directo = almacen;
    m_tallerDirecto = tallerId;
    conectarAlmacen();
}

QString VistaOficina::tallerId() const
{
    if (m_directo)
        return m_tallerDirecto;
    return m_espacio ? m_espacio->tallerId() : QString();
}

QString VistaOficina::nombreTaller() const
{
    if (tallerId().isEmpty())
        return {};
    try {
        return Sesion::ajustesDe(tallerId()).texto(QStringLiteral("taller.nombre"));
    } catch (...) {
        return {};
    }
}

void VistaOficina::ponerError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void VistaOficina::ponerFalla(const QString &respaldo)
{
    ponerError(describirErrorTaller(std::current_exception(), respaldo));
}

} // namespace Varteko
