/*
 * Fills a form from a stored supplier and writes the typed fields back. Loading waits for a store
 * and happens once; saving works on a fresh read of the record inside the transaction. Both turn
 * an exception into the error text kept by the base view.
 */
#include "TextoOficina.h"
#include "ProveedorFormViewModel.h"

#include "AlmacenTaller.h"
#include "Compras.h"

namespace Varteko {

ProveedorFormViewModel::ProveedorFormViewModel(QObject *parent) : VistaOficina(parent) {}

void ProveedorFormViewModel::setProveedorId(qint64 id)
{
    if (id == m_id)
        return;
    m_id = id;
    emit proveedorIdChanged();
}

bool ProveedorFormViewModel::puedeGuardar() const
{
    return !recortarEspacios(m_nombre).isEmpty();
}

void ProveedorFormViewModel::cargar()
{
    const AlmacenTaller *a = almacen();
    if (m_cargado || !a)
        return;
    // Set before the read, so a later call cannot overwrite what was typed, even after a failed
    // read. A call made while there is no store leaves it false and can be repeated.
    m_cargado = true;
    if (m_id <= 0)
        return;
    try {
        if (const std::optional<Proveedor> p = a->proveedor(m_id)) {
            m_nombre = p->nombre;
            m_contacto = p->contacto;
            m_telefono = p->telefono;
            m_notas = p->notas;
            emit camposChanged();
        }
    } catch (...) {
        ponerFalla(QStringLiteral("No se pudo leer el proveedor."));
    }
}

qint64 ProveedorFormViewModel::guardar()
{
    AlmacenTaller *a = almacen();
    if (!a || !puedeGuardar())
        return 0;
    // Lives outside the lambda because its id is returned after the commit.
    Proveedor p;
    try {
        a->transaccion(
            [&] {
                if (m_id > 0) {
                    const std::optional<Proveedor> guardado = a->proveedor(m_id);
                    if (!guardado)
                        throw ErrorTaller(QStringLiteral("No se pudo guardar: el proveedor ya no existe."));
                    // Starting from the stored record keeps whatever it holds besides the four
                    // fields set below.
                    p = *guardado;
                }
                p.nombre = recortarEspacios(m_nombre);
                p.contacto = m_contacto;
                p.telefono = m_telefono;
                p.notas = m_notas;
                a->guardar(p);
            },
            QStringLiteral("No se pudo guardar el proveedor."));
    } catch (...) {
        ponerFalla(QStringLiteral("No se pudo guardar el proveedor."));
        return 0;
    }
    ponerError({});
    return p.id;
}

} // namespace Varteko
