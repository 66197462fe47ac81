// Purchases and suppliers: the parts bought for an order or for the
// store-room, and moving a purchase through its states.

#include "AlmacenTaller.h"
#include "AlmacenTallerSql.h"

namespace Varteko {

using namespace almacenSql;

namespace {
// Keeps suppliers and purchases, and moves a purchase from one state to another with the effects
// that has elsewhere. cambiarEstadoCompra reads the stored purchase, stamps the date of the step,
// and then either adds received goods to the store-room or lists an installed part on the order,
// all in one transaction. Saving a purchase with guardar has none of these effects, even if its
// state differs, so changes of state have to go through cambiarEstadoCompra. The column lists fix
// the order for the SELECTs, the readers and the saved values alike.
const QString kColProveedor = QStringLiteral("id, nombre, contacto, telefono, notas");
Proveedor proveedorDe(const Fila &q)
{
    return {q.entero(0), q.texto(1), q.texto(2), q.texto(3),
            q.texto(4)};
}
const QString kColCompra = QStringLiteral(
    "id, descripcion, numeroParte, cantidad, costoUnitario, precioUnitario, estadoRaw, pagadorRaw,"
    " facturaProveedor, notas, fechaSolicitud, fechaPedido, fechaRecepcion, orden_id, proveedor_id, articulo_id");
// Fills an existing object instead of returning one, so that compraDe and comprasRecientes can
// share it. The numbers are positions in kColCompra: a column added in the middle shifts those
// after it here and in guardar.
void leerCompra(const Fila &q, Compra &c)
{
    c.id = q.entero(0);
    c.descripcion = q.texto(1);
    c.numeroParte = q.texto(2);
    c.cantidad = Cantidad::milesimas(q.entero(3));
    c.costoUnitario = Dinero::centavos(q.entero(4));
    c.precioUnitario = Dinero::centavos(q.entero(5));
    c.estadoRaw = q.titulo<EstadoCompra>(6);
    c.pagadorRaw = q.titulo<Pagador>(7);
    c.facturaProveedor = q.texto(8);
    c.notas = q.texto(9);
    c.fechaSolicitud = q.fecha(10);
    c.fechaPedido = q.fechaOpt(11);
    c.fechaRecepcion = q.fechaOpt(12);
    c.ordenId = q.enteroOpt(13);
    c.proveedorId = q.enteroOpt(14);
    c.articuloId = q.enteroOpt(15);
}
Compra compraDe(const Fila &q)
{
    Compra c;
    leerCompra(q, c);
    return c;
}
} // namespace

void AlmacenTaller::guardar(Proveedor &p)
{
    transaccion([&] {
        guardarFila(db(), "proveedor", p.id, columnas(kColProveedor), {p.nombre, p.contacto, p.telefono, p.notas});
    });
}
void AlmacenTaller::guardar(Compra &c)
{
    transaccion([&] {
        // Same order as kColCompra after its id. The optional dates and ids go through aSql, as
        // they may be empty.
        guardarFila(db(), "compra", c.id, columnas(kColCompra),
                    {c.descripcion, c.numeroParte, c.cantidad.enMilesimas(), c.costoUnitario.enCentavos(),
                     c.precioUnitario.enCentavos(), c.estadoRaw, c.pagadorRaw, c.facturaProveedor, c.notas,
                     aSql(c.fechaSolicitud), aSql(c.fechaPedido), aSql(c.fechaRecepcion), aSql(c.ordenId),
                     aSql(c.proveedorId), aSql(c.articuloId)});
    });
}

QList<Proveedor> AlmacenTaller::proveedores() const
{
    return todas<Proveedor>(db(), QStringLiteral("SELECT %1 FROM proveedor ORDER BY nombre, id").arg(kColProveedor),
                            {}, proveedorDe);
}
std::optional<Proveedor> AlmacenTaller::proveedor(qint64 id) const
{
    return una<Proveedor>(
        db(), QStringLiteral("SELECT %1 FROM proveedor WHERE id = ?").arg(kColProveedor), {id}, proveedorDe);
}
QList<Compra> AlmacenTaller::compras() const
{
    return todas<Compra>(db(), QStringLiteral("SELECT %1 FROM compra ORDER BY fechaSolicitud, id").arg(kColCompra), {},
                         compraDe);
}
// Hands the rows over in the exact reverse of the order compras() gives, without building a list.
// `nueva` is called once per row and returns the object to fill, which has to stay valid until
// that row has been read.
void AlmacenTaller::comprasRecientes(const std::function<Compra &()> &nueva) const
{
    Fila q(db(), QStringLiteral("SELECT %1 FROM compra ORDER BY fechaSolicitud DESC, id DESC").arg(kColCompra));
    while (q.siguiente())
        leerCompra(q, nueva());
}
std::optional<Compra> AlmacenTaller::compra(qint64 id) const
{
    return una<Compra>(db(), QStringLiteral("SELECT %1 FROM compra WHERE id = ?").arg(kColCompra), {id}, compraDe);
}
QList<Compra> AlmacenTaller::comprasDeOrden(qint64 id) const
{
    return todas<Compra>(db(), QStringLiteral("SELECT %1 FROM compra WHERE orden_id = ? ORDER BY id").arg(kColCompra),
                         {id}, compraDe);
}
QList<Compra> AlmacenTaller::comprasDeProveedor(qint64 id) const
{
    return todas<Compra>(db(),
                         QStringLiteral("SELECT %1 FROM compra WHERE proveedor_id = ? ORDER BY id").arg(kColCompra),
                         {id}, compraDe);
}
QList<Compra> AlmacenTaller::comprasDeArticulo(qint64 id) const
{
    return todas<Compra>(db(),
                         QStringLiteral("SELECT %1 FROM compra WHERE articulo_id = ? ORDER BY fechaSolicitud, id")
                             .arg(kColCompra),
                         {id}, compraDe);
}

void AlmacenTaller::eliminarProveedor(qint64 id) { eliminarDe("proveedor", id); }
void AlmacenTaller::eliminarCompra(qint64 id) { eliminarDe("compra", id); }

// Any state can follow any other; what happens depends on the target and, for received goods, also
// on the state before. Pedida, recibida and instalada have effects of their own, and other targets
// just change the stored title.
void AlmacenTaller::cambiarEstadoCompra(qint64 compraId, EstadoCompra destino)
{
    transaccion([&] {
        std::optional<Compra> c = compra(compraId);
        if (!c)
            throw ErrorTaller(QStringLiteral("La compra ya no existe."));
        const EstadoCompra antes = c->estado();
        // Leaves the lambda with nothing written, so asking for recibida twice does not add the
        // goods to stock twice.
        if (antes == destino)
            return;
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        c->estadoRaw = titulo(destino);
        switch (destino) {
        case EstadoCompra::pedida:
            // A date already set is kept, so going back to a state does not move its first date.
            if (!c->fechaPedido)
                c->fechaPedido = ahora;
            break;
        case EstadoCompra::recibida:
            if (!c->fechaRecepcion)
                c->fechaRecepcion = ahora;
            // Going back from instalada to recibida adds no stock. A purchase not tied to an
            // article has no stock to change either.
            if (antes != EstadoCompra::instalada && c->articuloId) {
                std::optional<ArticuloAlmacen> a = articulo(*c->articuloId);
                // If the article cannot be found, the purchase still becomes received, without a
                // stock movement.
                if (a) {
                    const std::optional<Proveedor> p = c->proveedorId ? proveedor(*c->proveedorId) : std::nullopt;
                    MovimientoAlmacen m;
                    m.fecha = ahora;
                    m.nota = QStringLiteral("Compra a ") + (p ? p->nombre : QStringLiteral("proveedor"));
                    m.cantidad = c->cantidad;
                    m.costoUnitario = c->costoUnitario;
                    // The movement takes the sale price from the article, while its cost comes
                    // from the purchase. No order is set on it, so totalesDeOrdenes does not count
                    // it as a sale.
                    m.precioUnitario = a->precioVenta;
                    m.articuloId = a->id;
                    guardar(m);
                    a->existencia = sumaExacta(a->existencia, c->cantidad);
                    // The latest cost replaces the article's, with no averaging: 80.00 followed by
                    // a purchase at 95.00 gives 95.00. A purchase without a cost keeps the 80.00.
                    if (c->costoUnitario > Dinero())
                        a->costoUnitario = c->costoUnitario;
                    guardar(*a);
                }
            }
            break;
        case EstadoCompra::instalada:
            // A part can be installed without passing through recibida, so the missing reception
            // date is filled in here.
            if (!c->fechaRecepcion)
                c->fechaRecepcion = ahora;
            if (c->ordenId) {
                bool existe = false;
                // Parts are matched by name, ignoring case, so installing the same purchase again
                // adds no second line. A part already listed is left untouched, its quantity
                // included.
                for (const PiezaCambiada &p : piezasDeOrden(*c->ordenId))
                    existe = existe || p.nombre.compare(c->descripcion, Qt::CaseInsensitive) == 0;
                if (!existe) {
                    PiezaCambiada p;
                    p.nombre = c->descripcion;
                    p.numeroParte = c->numeroParte;
                    // A changed part counts whole pieces, and at least one: 2.5 gives 2, while
                    // 1.75 and 0.5 both give 1.
                    p.cantidad = c->cantidad.truncada() >= 2 ? c->cantidad.truncada() : 1;
                    p.fecha = ahora;
                    p.ordenId = c->ordenId;
                    guardar(p);
                }
            }
            break;
        default:
            break;
        }
        // Saved last, with the new state and dates together, in the same transaction as the stock
        // or part changes above.
        guardar(*c);
    });
}

} // namespace Varteko
