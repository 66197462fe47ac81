/*
 * Builds the Spanish chat message sent to a customer about an order, and the link that opens a
 * chat with that text ready. The link side reduces the typed telephone to its numerals, refuses
 * what a link cannot carry and escapes the text. The message side picks a body by the order's
 * state, adds optional sentences where the order or the settings have data, and puts the greeting
 * in front last. Only the body for a finished order uses the account, through frasePago. Nothing
 * here keeps state between calls.
 */
#include "MensajesWhatsApp.h"
#include "Enumeraciones.h"

#include "AlmacenTaller.h"

#include <QLocale>

namespace Varteko {

// Works on code points, not UTF-16 units, so a numeral outside the basic plane is kept whole and
// counts once towards the ten. "55 1234 5678" leaves ten and becomes "525512345678"; "+52 55 1234
// 5678" already leaves twelve and is not prefixed again.
QString telefonoWhatsApp(const QString &telefono)
{
    QString numero;
    for (const char32_t c : telefono.toUcs4())
        if (QChar::isNumber(c))
            numero.append(QString::fromUcs4(&c, 1));
    if (numero.toUcs4().size() == 10)
        numero.prepend(QStringLiteral("52"));
    return numero;
}

std::optional<QUrl> enlaceWhatsApp(const QString &telefono, const QString &texto)
{
    // The filter above keeps numerals of every script, so the ASCII check has to come after it. An
    // empty number passes the loop and gives the path "/".
    const QString numero = telefonoWhatsApp(telefono);
    for (const QChar c : numero)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Everything but the unreserved characters is escaped, "+" included, so
    // nothing in the text can end the query item or read as a space.
    const QByteArray consulta = QByteArrayLiteral("text=") + QUrl::toPercentEncoding(texto);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(kHostWhatsApp));
    url.setPath(QLatin1Char('/') + numero);
    // The query is already escaped; StrictMode makes QUrl take it as it stands instead of
    // repairing it, and a malformed one shows up in isValid.
    url.setQuery(QString::fromLatin1(consulta), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

namespace {
QString dinero(Dinero d)
{
    return formatoDinero(d.aDouble());
}

// The moment is moved to the workshop's zone before the day is taken, since the day can differ
// between zones: 02:00 UTC on 5 March is still "4 de marzo" six hours behind UTC. The quotes
// around "de" keep its "d" from being read as the day number.
QString fechaPromesa(const QDateTime &fecha)
{
    return QLocale(QLocale::Spanish, QLocale::Mexico)
        .toString(fecha.toTimeZone(zonaTaller()).date(), QStringLiteral("d 'de' MMMM"));
}

// The payment sentence of a finished order, counting only what falls to the customer. With 1500
// sold and 500 paid it asks for 1000. The result starts with a space because it is appended
// straight after a full stop, and it is empty when there is nothing to say.
QString frasePago(const Orden &o, const CuentaOrden &cuenta)
{
    const std::optional<Dinero> venta = cuenta.totalVenta(Pagador::cliente);
    const std::optional<Dinero> pagado = cuenta.totalPagado(Pagador::cliente);
    // A sum that does not fit says no amount rather than a wrong one.
    const Dinero saldo = venta && pagado ? *venta - *pagado : Dinero();
    if (o.tipo() == TipoServicio::garantiaTavri) {
        if (saldo > Dinero())
            return QStringLiteral(" La reparación de garantía no tiene costo; lo no cubierto suma ") + dinero(saldo)
                + QLatin1Char('.');
        return QStringLiteral(" La reparación quedó cubierta por la garantía.");
    }
    if (saldo > Dinero())
        return QStringLiteral(" Total a pagar: ") + dinero(saldo) + QLatin1Char('.');
    // The quoted budget stands in only while the order has no charges at all. Once there are
    // charges, a zero balance means no amount is mentioned, so a customer who has paid is not
    // shown the budget as a total.
    if (cuenta.cargos().isEmpty() && o.presupuesto > Dinero())
        return QStringLiteral(" Total: ") + dinero(o.presupuesto) + QLatin1Char('.');
    return {};
}
} // namespace

QString mensajeWhatsApp(const Orden &o, const CuentaOrden &cuenta, const AjustesTaller &ajustes, const QDateTime &ahora)
{
    // Greets by the first word: "  Ana María López" gives "Ana", because empty parts are skipped.
    // A name that is empty or only spaces has no parts and is used as it is.
    const QStringList piezas = o.clienteNombre.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString nombre = piezas.isEmpty() ? o.clienteNombre : piezas.first();
    QString vehiculo = o.nombreVehiculo();
    if (vehiculo.isEmpty())
        vehiculo = QStringLiteral("vehículo");
    const QString taller = ajustes.texto(QStringLiteral("taller.nombre"));
    const QString folio = QStringLiteral("Folio #") + QString::number(o.folio) + QLatin1Char('.');
    const bool garantia = o.tipo() == TipoServicio::garantiaTavri;

    QString cuerpo;
    // Each body starts in lower case because it continues "Hola <nombre>, ". There is no default
    // case, so a state without its own case would send the greeting alone.
    switch (o.estado()) {
    case EstadoOrden::recibido:
        cuerpo = QStringLiteral("recibimos tu ") + vehiculo + QStringLiteral(" en ") + conPunto(taller) + QLatin1Char(' ')
            + folio;
        if (o.fechaPromesa)
            cuerpo += QStringLiteral(" Fecha estimada de entrega: ") + fechaPromesa(*o.fechaPromesa) + QLatin1Char('.');
        cuerpo += QStringLiteral(" Te avisaremos cuando tengamos el diagnóstico.");
        break;
    case EstadoOrden::diagnostico:
        cuerpo = QStringLiteral("tu ") + vehiculo + QStringLiteral(" ya está en diagnóstico. ") + folio
            + QStringLiteral(" En cuanto tengamos el resultado te contactamos.");
        break;
    case EstadoOrden::esperandoAutorizacion:
        // A warranty order waits for an authorization that the customer does not give, so this
        // text only informs; the other one ends by asking the customer to authorize.
        if (garantia) {
            cuerpo = QStringLiteral("ya reportamos la falla de tu ") + vehiculo
                + QStringLiteral(" a Tavri y estamos esperando su autorización para la reparación.");
            if (!o.numeroReclamo.isEmpty())
                cuerpo += QStringLiteral(" Número de reclamo: ") + conPunto(o.numeroReclamo);
            cuerpo += QLatin1Char(' ') + folio;
        } else {
            cuerpo = QStringLiteral("ya tenemos el diagnóstico de tu ") + vehiculo + QLatin1Char('.');
            if (!o.diagnostico.isEmpty())
                cuerpo += QLatin1Char(' ') + conPunto(o.diagnostico);
            if (o.presupuesto > Dinero())
                cuerpo += QStringLiteral(" El presupuesto es de ") + dinero(o.presupuesto) + QLatin1Char('.');
            cuerpo += QStringLiteral(" ¿Nos autorizas la reparación? ") + folio;
        }
        break;
    case EstadoOrden::enReparacion:
        cuerpo = QStringLiteral("ya estamos trabajando en tu ") + vehiculo + QStringLiteral(". ") + folio
            + QStringLiteral(" Te avisaremos en cuanto esté listo.");
        break;
    // The braces give horario and direccion their own scope; without them the next case label
    // would jump over their initialization, which C++ rejects.
    case EstadoOrden::listo: {
        cuerpo = QStringLiteral("tu ") + vehiculo + QStringLiteral(" está listo para entrega.") + frasePago(o, cuenta);
        const QString horario = ajustes.texto(QStringLiteral("taller.horario"));
        if (!horario.isEmpty())
            cuerpo += QStringLiteral(" Horario: ") + conPunto(horario);
        const QString direccion = ajustes.texto(QStringLiteral("taller.direccion"));
        if (!direccion.isEmpty())
            cuerpo += QStringLiteral(" Dirección: ") + conPunto(direccion);
        cuerpo += QLatin1Char(' ') + folio;
        break;
    }
    case EstadoOrden::entregado:
        cuerpo = QStringLiteral("gracias por confiar en ") + conPunto(taller) + QStringLiteral(" Te entregamos tu ")
            + vehiculo + QStringLiteral(" el ") + conPunto(formatoFechaHora(o.fechaEntrega.value_or(ahora)))
            + QLatin1Char(' ') + folio
            + QStringLiteral(" Cualquier duda, aquí estamos.");
        break;
    }
    return QStringLiteral("Hola ") + nombre + QStringLiteral(", ") + cuerpo;
}

// Builds the account on every call, even for states whose text does not use it. A caller that
// already holds one can pass it to the other overload.
QString mensajeWhatsApp(const Orden &orden, const AlmacenTaller &almacen, const AjustesTaller &ajustes,
                        const QDateTime &ahora)
{
    return mensajeWhatsApp(orden, CuentaOrden::de(almacen, orden), ajustes, ahora);
}

} // namespace Varteko
