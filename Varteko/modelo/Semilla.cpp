/*
 * Turns the sample JSON into stored records, all inside one transaction. Technicians, suppliers
 * and articles are saved first, and their new keys collected in lists, because the later entries
 * name them by position. Each order follows with its car, labour, purchases, material and
 * payments, which need the order's key, and the store-room purchases close the run. Dates set here
 * are counted from a single `ahora`, so the sample looks recent whenever it is loaded.
 */
#include "Semilla.h"

#include "AlmacenTaller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Varteko {

namespace {
// A missing key or a value that is no number reads as 0 before the conversion, so only a number
// that `Dinero` refuses throws.
Dinero dineroJson(const QJsonObject &o, const char *clave)
{
    const std::optional<Dinero> d = Dinero::desdeDouble(o.value(QLatin1String(clave)).toDouble());
    if (!d)
        throw ErrorTaller(QStringLiteral("Los datos de muestra traen un importe inválido."));
    return *d;
}

// Same reading as `dineroJson`: an absent quantity counts as 0 and does not stop the load.
Cantidad cantidadJson(const QJsonObject &o, const char *clave)
{
    const std::optional<Cantidad> c = Cantidad::desdeDouble(o.value(QLatin1String(clave)).toDouble());
    if (!c)
        throw ErrorTaller(QStringLiteral("Los datos de muestra traen una cantidad inválida."));
    return *c;
}

// An absent key or a value of another type gives an empty string, with no error.
QString textoJson(const QJsonObject &o, const char *clave)
{
    return o.value(QLatin1String(clave)).toString();
}

// The record at the position `v` of `ids` (the sample names records by their
// place in their own list); none when `v` is no valid position.
std::optional<qint64> idEnPosicion(const QList<qint64> &ids, const QJsonValue &v)
{
    // The -1 covers a missing value, a text and a fraction such as 1.5, all of which then fail the
    // range check. With ids {7, 9}, position 1 gives 9 and position 2 gives none.
    const int i = v.toInt(-1);
    return i >= 0 && i < ids.size() ? std::optional(ids.at(i)) : std::nullopt;
}

// What every sample purchase carries: what is bought, how many, at what cost.
Compra compraDeMuestra(const QJsonObject &x)
{
    // Only the fields shared by both kinds of purchase are set; the callers add dates, links and,
    // for an order, price and payer before saving.
    Compra compra;
    compra.descripcion = textoJson(x, "descripcion");
    compra.numeroParte = textoJson(x, "numeroParte");
    compra.cantidad = cantidadJson(x, "cantidad");
    compra.costoUnitario = dineroJson(x, "costoUnitario");
    return compra;
}

// Takes a saved purchase through its states up to `destino`, one at a time,
// as the screens would; a cancelled one is left as it is.
void avanzarCompra(AlmacenTaller &almacen, qint64 compraId, EstadoCompra destino)
{
    if (destino == EstadoCompra::cancelada)
        return;
    // The steps are compared by the enum's numeric values, so the enumerators must stay in this
    // order. A target of received runs ordered and received and skips installed.
    for (EstadoCompra paso : {EstadoCompra::pedida, EstadoCompra::recibida, EstadoCompra::instalada})
        if (int(paso) <= int(destino))
            almacen.cambiarEstadoCompra(compraId, paso);
}

// The store-room purchases of the sample ("comprasAlmacen"): each for a stock
// article or loose, taken through its states as the screens would (receiving
// one books its stock entry).
void sembrarComprasAlmacen(AlmacenTaller &almacen, const QJsonObject &raiz, const QList<qint64> &proveedores,
                           const QList<qint64> &articulos, const QDateTime &ahora)
{
    qint64 horas = 0;
    for (const QJsonValue &v : raiz.value(QStringLiteral("comprasAlmacen")).toArray()) {
        const QJsonObject x = v.toObject();
        Compra compra = compraDeMuestra(x);
        // Requests are spread six hours apart in list order: the first is dated 48 hours before
        // now, the second 42, the ninth now.
        compra.fechaSolicitud = ahora.addSecs(-3600 * (48 - horas));
        horas += 6;
        compra.proveedorId = idEnPosicion(proveedores, x.value(QStringLiteral("proveedor")));
        compra.articuloId = idEnPosicion(articulos, x.value(QStringLiteral("articulo")));
        // Saved before any state change, because the steps below address the purchase by the key
        // that `guardar` leaves in the record.
        almacen.guardar(compra);
        const EstadoCompra destino = leerTitulo<EstadoCompra>(textoJson(x, "estado"));
        // A store-room purchase can be sampled cancelled.
        if (destino == EstadoCompra::cancelada)
            almacen.cambiarEstadoCompra(compra.id, destino);
        else
            avanzarCompra(almacen, compra.id, destino);
    }
}
} // namespace

void sembrar(AlmacenTaller &almacen, const QByteArray &json)
{
    // Unreadable JSON, or a root that is not an object, ends as an empty object and is refused
    // before the transaction starts.
    const QJsonObject raiz = QJsonDocument::fromJson(json).object();
    if (raiz.isEmpty())
        throw ErrorTaller(QStringLiteral("Los datos de muestra no se pudieron leer."));
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    // An amount refused anywhere below throws out of this lambda, so everything saved up to then
    // belongs to the same unfinished transaction.
    almacen.transaccion([&] {
        QList<qint64> tecnicos, proveedores, articulos;
        // Every entry adds exactly one key, in JSON order. Skipping one would shift the positions
        // by which orders and jobs name their technician.
        for (const QJsonValue &v : raiz.value(QStringLiteral("tecnicos")).toArray()) {
            const QJsonObject o = v.toObject();
            // The values follow the member order of `Tecnico`; swapping two members of the same
            // type there would still compile and mix up the data.
            Tecnico t{0, textoJson(o, "nombre"), textoJson(o, "telefono"), dineroJson(o, "costoHora"), true};
            almacen.guardar(t);
            tecnicos.append(t.id);
        }
        for (const QJsonValue &v : raiz.value(QStringLiteral("proveedores")).toArray()) {
            const QJsonObject o = v.toObject();
            Proveedor p{0, textoJson(o, "nombre"), textoJson(o, "contacto"), textoJson(o, "telefono"),
                        textoJson(o, "notas")};
            almacen.guardar(p);
            proveedores.append(p.id);
        }
        for (const QJsonValue &v : raiz.value(QStringLiteral("articulos")).toArray()) {
            const QJsonObject o = v.toObject();
            // Also filled by member order: the two quantities and the two amounts sit side by
            // side, so their order matters.
            ArticuloAlmacen a{0, textoJson(o, "nombre"), textoJson(o, "codigo"), textoJson(o, "unidad"),
                              cantidadJson(o, "existencia"), cantidadJson(o, "minimo"), dineroJson(o, "costoUnitario"),
                              dineroJson(o, "precioVenta")};
            almacen.guardar(a);
            articulos.append(a.id);
        }
        for (const QJsonValue &v : raiz.value(QStringLiteral("ordenes")).toArray()) {
            const QJsonObject o = v.toObject();
            // Multiplied before the cut to whole seconds, so fractions count: 1.5 hours gives 5400
            // seconds before now. A missing value means received now.
            const QDateTime recepcion = ahora.addSecs(-qint64(o.value(QStringLiteral("horasDesdeRecepcion")).toDouble() * 3600));
            Orden orden = Orden::nueva(0, leerTitulo<TipoServicio>(textoJson(o, "tipo")), recepcion);
            orden.clienteNombre = textoJson(o, "clienteNombre");
            orden.clienteTelefono = textoJson(o, "clienteTelefono");
            orden.marca = textoJson(o, "marca");
            orden.modelo = textoJson(o, "modelo");
            orden.anio = textoJson(o, "anio");
            orden.color = textoJson(o, "color");
            orden.placas = textoJson(o, "placas");
            orden.vin = textoJson(o, "vin");
            orden.kmRecepcion = o.value(QStringLiteral("kmRecepcion")).toInteger();
            orden.fallaReportada = textoJson(o, "fallaReportada");
            orden.diagnostico = textoJson(o, "diagnostico");
            // The check matters because a missing value would read as 0 and promise the car for
            // right now; a negative one gives a promise already overdue.
            if (o.contains(QStringLiteral("promesaEnHoras")))
                orden.fechaPromesa = ahora.addSecs(qint64(o.value(QStringLiteral("promesaEnHoras")).toDouble() * 3600));
            orden.tecnicoId = idEnPosicion(tecnicos, o.value(QStringLiteral("tecnico")));
            const EstadoOrden estado = leerTitulo<EstadoOrden>(textoJson(o, "estado"));
            // Stamped one hour after reception, but only if the state differs from the initial
            // "Recibido"; otherwise the order keeps no state date.
            orden.setEstado(estado, recepcion.addSecs(3600));
            // Claim data in an order of any other kind is ignored.
            if (orden.tipo() == TipoServicio::garantiaTavri && o.contains(QStringLiteral("estadoReclamo"))) {
                orden.numeroReclamo = textoJson(o, "numeroReclamo");
                orden.setEstadoReclamo(leerTitulo<EstadoReclamo>(textoJson(o, "estadoReclamo")),
                                       recepcion.addSecs(7200));
            }
            // The returned order replaces the local one: its `id` links everything saved below.
            orden = almacen.crearOrden(orden);
            // The car in the catalogue, as the reception that took it in left
            // it there (and already uploaded).
            if (!orden.vin.isEmpty() && !almacen.vehiculo(orden.vin)) {
                Vehiculo v;
                v.vin = orden.vin;
                v.marca = orden.marca;
                v.modelo = orden.modelo;
                v.anio = orden.anio;
                v.color = orden.color;
                v.placas = orden.placas;
                // The defaults would date the car now and mark it as pending upload, so both
                // fields are set explicitly.
                v.actualizado = recepcion;
                v.pendienteSubir = false;
                almacen.guardar(v);
            }
            for (const QJsonValue &t : o.value(QStringLiteral("trabajos")).toArray()) {
                const QJsonObject x = t.toObject();
                TrabajoManoObra tr;
                tr.fecha = recepcion.addSecs(5400);
                tr.descripcion = textoJson(x, "descripcion");
                tr.horas = cantidadJson(x, "horas");
                tr.tarifaHora = dineroJson(x, "tarifaHora");
                // The kind of order decides the payer. Purchases, material and payments use the
                // same call, so an order's charges and payments fall to the same payer.
                tr.pagadorRaw = titulo(pagadorSugerido(orden.tipo()));
                tr.tecnicoId = orden.tecnicoId;
                // Optional: when the work was done (hours before now) and by whom.
                if (x.contains(QStringLiteral("horasAtras")))
                    tr.fecha = ahora.addSecs(-qint64(x.value(QStringLiteral("horasAtras")).toDouble() * 3600));
                // A technician named in the job replaces the order's own, and a position that does
                // not exist leaves the job with none.
                if (x.contains(QStringLiteral("tecnico")))
                    tr.tecnicoId = idEnPosicion(tecnicos, x.value(QStringLiteral("tecnico")));
                // The hourly cost is copied into the job from the stored technician; with no
                // technician it keeps its default.
                if (tr.tecnicoId)
                    tr.costoHora = almacen.tecnico(*tr.tecnicoId)->costoHora;
                tr.ordenId = orden.id;
                almacen.guardar(tr);
            }
            for (const QJsonValue &c : o.value(QStringLiteral("compras")).toArray()) {
                const QJsonObject x = c.toObject();
                Compra compra = compraDeMuestra(x);
                compra.precioUnitario = dineroJson(x, "precioUnitario");
                compra.pagadorRaw = titulo(pagadorSugerido(orden.tipo()));
                compra.fechaSolicitud = recepcion.addSecs(3600);
                compra.ordenId = orden.id;
                compra.proveedorId = idEnPosicion(proveedores, x.value(QStringLiteral("proveedor")));
                almacen.guardar(compra);
                // The purchase was saved in its default state, to be ordered, and climbs from
                // there. A cancelled target leaves it there, unlike in the store-room list.
                avanzarCompra(almacen, compra.id, leerTitulo<EstadoCompra>(textoJson(x, "estado")));
            }
            for (const QJsonValue &u : o.value(QStringLiteral("material")).toArray()) {
                const QJsonObject x = u.toObject();
                // Material whose article position does not exist is skipped without an error; the
                // rest is charged at the article's stored sale price.
                const std::optional<qint64> art = idEnPosicion(articulos, x.value(QStringLiteral("articulo")));
                if (art)
                    almacen.usarEnOrden(*art, orden.id, cantidadJson(x, "cantidad"),
                                        almacen.articulo(*art)->precioVenta, pagadorSugerido(orden.tipo()));
            }
            for (const QJsonValue &p : o.value(QStringLiteral("pagos")).toArray()) {
                const QJsonObject x = p.toObject();
                Pago pago;
                pago.fecha = recepcion.addSecs(7200);
                pago.monto = dineroJson(x, "monto");
                // Reading the title and writing it back stores a known title even if the sample's
                // text is not one.
                pago.metodoRaw = titulo(leerTitulo<MetodoPago>(textoJson(x, "metodo")));
                pago.pagadorRaw = titulo(pagadorSugerido(orden.tipo()));
                pago.ordenId = orden.id;
                almacen.guardar(pago);
            }
        }
        // Runs after the orders have used their material, and still inside the transaction, so a
        // bad amount here also interrupts the whole load.
        sembrarComprasAlmacen(almacen, raiz, proveedores, articulos, ahora);
    });
}

} // namespace Varteko
