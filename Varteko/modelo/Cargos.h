#pragma once

#include "Modelos.h"

#include <QUuid>

namespace Varteko {

class AlmacenTaller;

// One cost line of an order, computed afresh on every access, never stored.
struct Cargo
{
    QUuid id;
    QString concepto;
    QString detalle;
    Dinero venta;
    Dinero costo;
    Pagador pagador = Pagador::cliente;
};

// A stock movement with the article it moved (none when it has none).
struct MovimientoConArticulo
{
    MovimientoAlmacen movimiento;
    std::optional<ArticuloAlmacen> articulo;
};

// What an order's money is computed from.
struct CuentaOrden
{
    QList<Compra> compras;
    QList<MovimientoConArticulo> movimientos;
    QList<TrabajoManoObra> trabajos;
    QList<Pago> pagos;
    // What the customer paid when the car was handed over (the order's
    // `totalCobrado`): money received like a payment, kept on the order.
    Dinero cobradoEnEntrega;

    static CuentaOrden de(const AlmacenTaller &almacen, const Orden &orden);
    static CuentaOrden de(const AlmacenTaller &almacen, qint64 ordenId);

    // Purchase lines (cancelled ones left out), then stock, then labour.
    QList<Cargo> cargos() const;
    // The same lines with a null id each (no random id drawn): for the order
    // upload, which does not send them, thousands of orders at a time.
    QList<Cargo> cargosSinId() const;
    // None when the sum does not fit (see acumular).
    std::optional<Dinero> totalVenta(Pagador pagador) const;
    // The payments of the payer; the customer's also count what was
    // collected at delivery.
    std::optional<Dinero> totalPagado(Pagador pagador) const;
    QList<Compra> comprasOrdenadas() const;
    QList<MovimientoConArticulo> movimientosOrdenados() const;
    QList<TrabajoManoObra> trabajosOrdenados() const;
    QList<Pago> pagosOrdenados() const;
};

// A stored payer title: exactly "Tavri" or "Agencia", every other text the customer.
Pagador pagadorDeTitulo(const QString &texto);

Cargo cargoMaterial(const MovimientoConArticulo &m);
Cargo cargoManoObra(const TrabajoManoObra &t);

// Oldest first (stable) by the given date.
template<typename T, typename F>
QList<T> ordenadosPorFecha(QList<T> lista, F fecha, bool recientesPrimero = false)
{
    std::stable_sort(lista.begin(), lista.end(), [&](const T &a, const T &b) {
        return recientesPrimero ? fecha(b) < fecha(a) : fecha(a) < fecha(b);
    });
    return lista;
}

// The order's photos of a category, its parts and its messages in the orders
// the screens show them.
QList<Foto> fotosPorCategoria(const QList<Foto> &fotos, CategoriaFoto categoria);
QList<PiezaCambiada> piezasOrdenadas(const QList<PiezaCambiada> &piezas);
QList<Aviso> avisosOrdenados(const QList<Aviso> &avisos);
bool tieneAviso(const QList<Aviso> &avisos, EstadoOrden estado);
// A technician's orders not delivered, by folio.
QList<Orden> ordenesActivas(const QList<Orden> &ordenesDelTecnico);
// "#57 · Nissan Versa 2019", "Almacén" or "Sin asignar".
QString destinoCompra(const Compra &c, const std::optional<Orden> &orden);

} // namespace Varteko
