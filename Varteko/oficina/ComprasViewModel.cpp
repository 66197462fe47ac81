/*
 * Loads the purchases once and derives the visible rows and their total from that list in memory.
 * A change of filter or search text runs filtrar alone, while recargar reads the store again and
 * then calls filtrar too. Advancing a purchase goes to the store in a transaction and does not
 * touch the loaded list itself.
 */
#include "ComprasViewModel.h"

#include "AlmacenTaller.h"

#include <algorithm>

namespace Varteko {

ComprasViewModel::ComprasViewModel(QObject *parent) : VistaOficina(parent), m_filas(new ModeloCompras(this)) {}

QStringList ComprasViewModel::filtros() const
{
    return {titulo(FiltroCompras::porPedir), titulo(FiltroCompras::pedidas), titulo(FiltroCompras::recibidas),
            titulo(FiltroCompras::todas)};
}

void ComprasViewModel::setFiltro(int filtro)
{
    // Numbers outside the filters are pulled to the nearest one: -1 becomes the first filter and 9
    // becomes "Todas".
    const auto f = FiltroCompras(std::clamp(filtro, 0, int(FiltroCompras::todas)));
    if (f == m_filtro)
        return;
    m_filtro = f;
    emit filtroChanged();
    filtrar();
}

void ComprasViewModel::setBusqueda(const QString &texto)
{
    if (texto == m_busqueda)
        return;
    m_busqueda = texto;
    emit busquedaChanged();
    filtrar();
}

QString ComprasViewModel::pie() const
{
    return QStringLiteral("Total: ") + (m_total ? formatoDinero(m_total->aDouble()) : textoNoCabe())
           + QStringLiteral(" · Haz clic derecho en una compra para avanzar su estado.");
}

void ComprasViewModel::recargar()
{
    // Emptied before reading, so a failed read or a lack of store shows no purchases instead of
    // old ones.
    m_todas.clear();
    if (const AlmacenTaller *a = almacen()) {
        try {
            m_todas = leerFilasCompraRecientes(*a);
        } catch (...) {
            ponerFalla(QStringLiteral("No se pudieron leer las compras."));
        }
    }
    filtrar();
}

void ComprasViewModel::filtrar()
{
    // A search of blanks alone counts as no search.
    const QString aguja = m_busqueda.trimmed();
    const auto queda = [&](const FilaCompraDatos &f) {
        return incluye(m_filtro, f.compra)
               && (aguja.isEmpty() || f.compra.descripcion.contains(aguja, Qt::CaseInsensitive)
                   || f.compra.numeroParte.contains(aguja, Qt::CaseInsensitive)
                   || f.proveedor.contains(aguja, Qt::CaseInsensitive)
                   || f.destino.contains(aguja, Qt::CaseInsensitive));
    };
    std::optional<Dinero> total = Dinero();
    QList<FilaCompraDatos> filas;
    if (m_filtro == FiltroCompras::todas && aguja.isEmpty()) {
        // Every purchase: the rows are shared with the loaded list, not copied.
        filas = m_todas;
        for (const FilaCompraDatos &f : std::as_const(m_todas))
            sumarCosto(total, f.compra);
    } else {
        for (const FilaCompraDatos &f : std::as_const(m_todas)) {
            if (!queda(f))
                continue;
            filas.append(f);
            sumarCosto(total, f.compra);
        }
    }
    // The total and the rows must both be in place before listaChanged, because pie and vacio are
    // read again on that signal.
    m_total = total;
    m_filas->poner(std::move(filas));
    emit listaChanged();
}

bool ComprasViewModel::avanzar(qint64 id, int siguiente)
{
    AlmacenTaller *a = almacen();
    // The range is checked before the cast, so the number always names a real state.
    if (!a || siguiente < 0 || siguiente > int(EstadoCompra::cancelada))
        return false;
    const auto destino = EstadoCompra(siguiente);
    try {
        a->transaccion(
            [&] {
                const std::optional<Compra> c = a->compra(id);
                // Throwing leaves the transaction, and the catch below turns it into a sentence
                // for the user and a false result.
                if (!c)
                    throw ErrorTaller(QStringLiteral("La compra ya no existe."));
                // When the purchase has already moved on, nothing is written and the call still
                // counts as a success.
                if (c->siguienteEstado() == destino)
                    a->cambiarEstadoCompra(id, destino);
            },
            QStringLiteral("No se pudo cambiar el estado de la compra."));
    } catch (...) {
        ponerFalla(QStringLiteral("No se pudo cambiar el estado de la compra."));
        return false;
    }
    ponerError({});
    return true;
}

} // namespace Varteko
