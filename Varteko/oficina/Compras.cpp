/*
 * Turns purchases and their filters into the texts, icons, amounts and lists that the purchase
 * screens and supplier orders use. The functions keep no state of their own and work on what they
 * are given. Lists arrive by value, so filtering and sorting them leaves the caller's list as it
 * was. A supplier order is built in two steps: renglonPedido makes one line per purchase, then
 * mensajePedidoProveedor joins the lines into one message.
 */
#include "Compras.h"

#include <algorithm>

namespace Varteko {

PresentacionEstado presentacion(EstadoCompra estado)
{
    switch (estado) {
    case EstadoCompra::porPedir:
        return {titulo(estado), QStringLiteral("list-add-symbolic"), QStringLiteral("orange")};
    case EstadoCompra::pedida:
        return {titulo(estado), QStringLiteral("mail-send-symbolic"), QStringLiteral("blue")};
    case EstadoCompra::recibida:
        return {titulo(estado), QStringLiteral("package-x-generic-symbolic"), QStringLiteral("teal")};
    case EstadoCompra::instalada:
        return {titulo(estado), QStringLiteral("emblem-ok-symbolic"), QStringLiteral("green")};
    case EstadoCompra::cancelada:
        break;
    }
    // Cancelled leaves the switch and ends here, so a value outside the enum is also shown as
    // cancelled.
    return {titulo(EstadoCompra::cancelada), QStringLiteral("window-close-symbolic"), QStringLiteral("gray")};
}

QString titulo(FiltroCompras filtro)
{
    switch (filtro) {
    case FiltroCompras::porPedir:
        return QStringLiteral("Por pedir");
    case FiltroCompras::pedidas:
        return QStringLiteral("Pedidas");
    case FiltroCompras::recibidas:
        return QStringLiteral("Recibidas");
    case FiltroCompras::todas:
        break;
    }
    return QStringLiteral("Todas");
}

bool incluye(FiltroCompras filtro, const Compra &compra)
{
    const EstadoCompra e = compra.estado();
    switch (filtro) {
    case FiltroCompras::porPedir:
        return e == EstadoCompra::porPedir;
    case FiltroCompras::pedidas:
        return e == EstadoCompra::pedida;
    case FiltroCompras::recibidas:
        return e == EstadoCompra::recibida || e == EstadoCompra::instalada;
    case FiltroCompras::todas:
        break;
    }
    return true;
}

// Starts from an engaged zero, so an empty list costs zero rather than giving an empty optional.
std::optional<Dinero> costoDe(const QList<Compra> &compras)
{
    std::optional<Dinero> total = Dinero();
    for (const Compra &c : compras)
        sumarCosto(total, c);
    return total;
}

void sumarCosto(std::optional<Dinero> &total, const Compra &compra)
{
    // The stored text is compared, not the parsed state, so only an exact match with the cancelled
    // title leaves the line out.
    if (compra.estadoRaw != titulo(EstadoCompra::cancelada))
        acumular(total, compra.costoTotal());
}

QString destinoCompra(const Compra &compra, const Orden *orden)
{
    // Both the id and the loaded order are needed. With the id alone, the purchase falls through
    // to the stock article check and then to "Sin asignar".
    if (compra.ordenId && orden)
        return QLatin1Char('#') + QString::number(orden->folio) + QStringLiteral(" · ") + orden->nombreVehiculo();
    if (compra.articuloId)
        return QStringLiteral("Almacén");
    return QStringLiteral("Sin asignar");
}

QString tituloCompra(const Compra &compra)
{
    return formatoNumero(compra.cantidad.aDouble()) + QStringLiteral(" × ") + compra.descripcion;
}

QList<Compra> comprasPorPedir(QList<Compra> compras)
{
    // This test is the exact opposite of the one in historialCompras, which is what puts each
    // purchase in just one of the two lists. Change both together.
    compras.removeIf([](const Compra &c) { return c.estado() != EstadoCompra::porPedir; });
    std::stable_sort(compras.begin(), compras.end(),
                     [](const Compra &a, const Compra &b) { return a.fechaSolicitud < b.fechaSolicitud; });
    return compras;
}

QList<Compra> historialCompras(QList<Compra> compras)
{
    compras.removeIf([](const Compra &c) { return c.estado() == EstadoCompra::porPedir; });
    std::stable_sort(compras.begin(), compras.end(),
                     [](const Compra &a, const Compra &b) { return a.fechaSolicitud > b.fechaSolicitud; });
    return compras;
}

QString renglonPedido(const Compra &compra, const Orden *orden)
{
    QString r = QStringLiteral("• ") + tituloCompra(compra);
    if (!compra.numeroParte.isEmpty())
        r += QStringLiteral(" (No. de parte ") + compra.numeroParte + QLatin1Char(')');
    if (compra.ordenId && orden) {
        r += QStringLiteral(" para ") + orden->nombreVehiculo();
        if (!orden->vin.isEmpty())
            r += QStringLiteral(", VIN ") + orden->vin;
    }
    return r;
}

// Greets the contact by name, or the supplier itself when no contact is stored.
QString mensajePedidoProveedor(const Proveedor &proveedor, const QStringList &renglones, const QString &nombreTaller)
{
    return QStringLiteral("Hola ") + (proveedor.contacto.isEmpty() ? proveedor.nombre : proveedor.contacto)
           + QStringLiteral(", le escribo de ") + nombreTaller + QStringLiteral(". Quisiera pedir:\n")
           + renglones.join(QLatin1Char('\n')) + QStringLiteral("\n¿Me confirma precio y tiempo de entrega? Gracias.");
}

std::optional<QUrl> enlaceTelefono(const QString &telefono)
{
    QString digitos;
    for (const QChar c : telefono) {
        // digitValue gives -1 for anything that is not a digit, and the value is written back as
        // an ASCII digit. "55 12-34" therefore becomes "tel:551234".
        const int d = c.digitValue();
        if (c.isNumber() && d >= 0 && d <= 9)
            digitos += QChar(u'0' + d);
    }
    if (digitos.isEmpty())
        return std::nullopt;
    const QUrl url(QStringLiteral("tel:") + digitos, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

Cantidad cantidadParaSurtir(const ArticuloAlmacen &articulo)
{
    // Works in thousandths and rounds up to whole units. With a minimum of 2.5 and 1.2 in stock,
    // 5000 - 1200 = 3800 are short, and (3800 + 999) / 1000 gives 4. With nothing short, the
    // answer is 1.
    const qint64 falta = 2 * articulo.minimo.enMilesimas() - articulo.existencia.enMilesimas();
    const qint64 unidades = falta > 0 ? (falta + 999) / 1000 : 1;
    return Cantidad::unidades(std::max<qint64>(unidades, 1));
}

} // namespace Varteko
