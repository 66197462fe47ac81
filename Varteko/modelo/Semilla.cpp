#include "Semilla.h"

#include "AlmacenTaller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Varteko {

namespace {
Dinero dinero(const QJsonObject &o, const char *clave)
{
    const std::optional<Dinero> d = Dinero::desdeDouble(o.value(QLatin1String(clave)).toDouble());
    if (!d)
        throw ErrorTaller(QStringLiteral("Los datos de muestra traen un importe inválido."));
    return *d;
}

Cantidad cantidad(const QJsonObject &o, const char *clave)
{
    const std::optional<Cantidad> c = Cantidad::desdeDouble(o.value(QLatin1String(clave)).toDouble());
    if (!c)
        throw ErrorTaller(QStringLiteral("Los datos de muestra traen una cantidad inválida."));
    return *c;
}

QString texto(const QJsonObject &o, const char *clave)
{
    return o.value(QLatin1String(clave)).toString();
}

// The store-room purchases of the sample ("comprasAlmacen"): each for a stock
// article or loose, taken through its states as the screens would (receiving
// one books its stock entry).
void sembrarComprasAlmacen(AlmacenTaller &almacen, const QJsonObject &raiz, const QList<qint64> &proveedores,
                           const QList<qint64> &articulos, const QDateTime &ahora)
{
    auto indice = [](const QList<qint64> &l, const QJsonValue &v) -> std::optional<qint64> {
        const int i = v.toInt(-1);
        return i >= 0 && i < l.size() ? std::optional(l.at(i)) : std::nullopt;
    };
    qint64 horas = 0;
    for (const QJsonValue &v : raiz.value(QStringLiteral("comprasAlmacen")).toArray()) {
        const QJsonObject x = v.toObject();
        Compra compra;
        compra.descripcion = texto(x, "descripcion");
        compra.numeroParte = texto(x, "numeroParte");
        compra.cantidad = cantidad(x, "cantidad");
        compra.costoUnitario = dinero(x, "costoUnitario");
        compra.fechaSolicitud = ahora.addSecs(-3600 * (48 - horas));
        horas += 6;
        compra.proveedorId = indice(proveedores, x.value(QStringLiteral("proveedor")));
        compra.articuloId = indice(articulos, x.value(QStringLiteral("articulo")));
        almacen.guardar(compra);
        const EstadoCompra destino = leerTitulo<EstadoCompra>(texto(x, "estado"));
        if (destino == EstadoCompra::cancelada) {
            almacen.cambiarEstadoCompra(compra.id, destino);
            continue;
        }
        for (EstadoCompra paso : {EstadoCompra::pedida, EstadoCompra::recibida, EstadoCompra::instalada})
            if (int(paso) <= int(destino))
                almacen.cambiarEstadoCompra(compra.id, paso);
    }
}
} // namespace

void sembrar(AlmacenTaller &almacen, const QByteArray &json)
{
    const QJsonObject raiz = QJsonDocument::fromJson(json).object();
    if (raiz.isEmpty())
        throw ErrorTaller(QStringLiteral("Los datos de muestra no se pudieron leer."));
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    almacen.transaccion([&] {
        QList<qint64> tecnicos, proveedores, articulos;
        for (const QJsonValue &v : raiz.value(QStringLiteral("tecnicos")).toArray()) {
            const QJsonObject o = v.toObject();
            Tecnico t{0, texto(o, "nombre"), texto(o, "telefono"), dinero(o, "costoHora"), true};
            almacen.guardar(t);
            tecnicos.append(t.id);
        }
        for (const QJsonValue &v : raiz.value(QStringLiteral("proveedores")).toArray()) {
            const QJsonObject o = v.toObject();
            Proveedor p{0, texto(o, "nombre"), texto(o, "contacto"), texto(o, "telefono"), texto(o, "notas")};
            almacen.guardar(p);
            proveedores.append(p.id);
        }
        for (const QJsonValue &v : raiz.value(QStringLiteral("articulos")).toArray()) {
            const QJsonObject o = v.toObject();
            ArticuloAlmacen a{0, texto(o, "nombre"), texto(o, "codigo"), texto(o, "unidad"),
                              cantidad(o, "existencia"), cantidad(o, "minimo"), dinero(o, "costoUnitario"),
                              dinero(o, "precioVenta")};
            almacen.guardar(a);
            articulos.append(a.id);
        }
        auto indice = [](const QList<qint64> &l, const QJsonValue &v) -> std::optional<qint64> {
            const int i = v.toInt(-1);
            return i >= 0 && i < l.size() ? std::optional(l.at(i)) : std::nullopt;
        };
        for (const QJsonValue &v : raiz.value(QStringLiteral("ordenes")).toArray()) {
            const QJsonObject o = v.toObject();
            const QDateTime recepcion = ahora.addSecs(-qint64(o.value(QStringLiteral("horasDesdeRecepcion")).toDouble() * 3600));
            Orden orden = Orden::nueva(0, leerTitulo<TipoServicio>(texto(o, "tipo")), recepcion);
            orden.clienteNombre = texto(o, "clienteNombre");
            orden.clienteTelefono = texto(o, "clienteTelefono");
            orden.marca = texto(o, "marca");
            orden.modelo = texto(o, "modelo");
            orden.anio = texto(o, "anio");
            orden.color = texto(o, "color");
            orden.placas = texto(o, "placas");
            orden.vin = texto(o, "vin");
            orden.kmRecepcion = o.value(QStringLiteral("kmRecepcion")).toInteger();
            orden.fallaReportada = texto(o, "fallaReportada");
            orden.diagnostico = texto(o, "diagnostico");
            if (o.contains(QStringLiteral("promesaEnHoras")))
                orden.fechaPromesa = ahora.addSecs(qint64(o.value(QStringLiteral("promesaEnHoras")).toDouble() * 3600));
            orden.tecnicoId = indice(tecnicos, o.value(QStringLiteral("tecnico")));
            const EstadoOrden estado = leerTitulo<EstadoOrden>(texto(o, "estado"));
            orden.setEstado(estado, recepcion.addSecs(3600));
            if (orden.tipo() == TipoServicio::garantiaTavri && o.contains(QStringLiteral("estadoReclamo"))) {
                orden.numeroReclamo = texto(o, "numeroReclamo");
                orden.setEstadoReclamo(leerTitulo<EstadoReclamo>(texto(o, "estadoReclamo")), recepcion.addSecs(7200));
            }
            orden = almacen.crearOrden(orden);
            for (const QJsonValue &t : o.value(QStringLiteral("trabajos")).toArray()) {
                const QJsonObject x = t.toObject();
                TrabajoManoObra tr;
                tr.fecha = recepcion.addSecs(5400);
                tr.descripcion = texto(x, "descripcion");
                tr.horas = cantidad(x, "horas");
                tr.tarifaHora = dinero(x, "tarifaHora");
                tr.pagadorRaw = titulo(pagadorSugerido(orden.tipo()));
                tr.tecnicoId = orden.tecnicoId;
                // Optional: when the work was done (hours before now) and by whom.
                if (x.contains(QStringLiteral("horasAtras")))
                    tr.fecha = ahora.addSecs(-qint64(x.value(QStringLiteral("horasAtras")).toDouble() * 3600));
                if (x.contains(QStringLiteral("tecnico")))
                    tr.tecnicoId = indice(tecnicos, x.value(QStringLiteral("tecnico")));
                if (tr.tecnicoId)
                    tr.costoHora = almacen.tecnico(*tr.tecnicoId)->costoHora;
                tr.ordenId = orden.id;
                almacen.guardar(tr);
            }
            for (const QJsonValue &c : o.value(QStringLiteral("compras")).toArray()) {
                const QJsonObject x = c.toObject();
                Compra compra;
                compra.descripcion = texto(x, "descripcion");
                compra.numeroParte = texto(x, "numeroParte");
                compra.cantidad = cantidad(x, "cantidad");
                compra.costoUnitario = dinero(x, "costoUnitario");
                compra.precioUnitario = dinero(x, "precioUnitario");
                compra.pagadorRaw = titulo(pagadorSugerido(orden.tipo()));
                compra.fechaSolicitud = recepcion.addSecs(3600);
                compra.ordenId = orden.id;
                compra.proveedorId = indice(proveedores, x.value(QStringLiteral("proveedor")));
                almacen.guardar(compra);
                const EstadoCompra destino = leerTitulo<EstadoCompra>(texto(x, "estado"));
                for (EstadoCompra paso : {EstadoCompra::pedida, EstadoCompra::recibida, EstadoCompra::instalada})
                    if (int(paso) <= int(destino) && destino != EstadoCompra::cancelada)
                        almacen.cambiarEstadoCompra(compra.id, paso);
            }
            for (const QJsonValue &u : o.value(QStringLiteral("material")).toArray()) {
                const QJsonObject x = u.toObject();
                const std::optional<qint64> art = indice(articulos, x.value(QStringLiteral("articulo")));
                if (art)
                    almacen.usarEnOrden(*art, orden.id, cantidad(x, "cantidad"), almacen.articulo(*art)->precioVenta,
                                        pagadorSugerido(orden.tipo()));
            }
            for (const QJsonValue &p : o.value(QStringLiteral("pagos")).toArray()) {
                const QJsonObject x = p.toObject();
                Pago pago;
                pago.fecha = recepcion.addSecs(7200);
                pago.monto = dinero(x, "monto");
                pago.metodoRaw = titulo(leerTitulo<MetodoPago>(texto(x, "metodo")));
                pago.pagadorRaw = titulo(pagadorSugerido(orden.tipo()));
                pago.ordenId = orden.id;
                almacen.guardar(pago);
            }
        }
        sembrarComprasAlmacen(almacen, raiz, proveedores, articulos, ahora);
    });
}

} // namespace Varteko
