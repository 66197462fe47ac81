#include "ServiciosOrden.h"

#include "AlmacenTaller.h"

namespace Varteko {

// PROVISIONAL until the VIN services are merged.
QString normalizarVinOrden(const QString &texto)
{
    QString r;
    for (QChar c : texto.toUpper())
        if (r.size() < 17 && ((c >= QLatin1Char('A') && c <= QLatin1Char('Z') && c != QLatin1Char('I') && c != QLatin1Char('O') && c != QLatin1Char('Q')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            r.append(c);
    return r;
}

bool vinOrdenValido(const QString &) { return true; }

QCoro::Task<std::optional<DatosVinOrden>> buscarVinOrden(QString, AlmacenTaller *)
{
    co_return std::nullopt;
}

void guardarVehiculoOrden(AlmacenTaller &almacen, const Orden &o, const std::optional<DatosVinOrden> &datos)
{
    Q_UNUSED(datos);
    Vehiculo v;
    v.vin = o.vin;
    v.marca = o.marca;
    v.modelo = o.modelo;
    v.anio = o.anio;
    v.version = o.version;
    v.color = o.color;
    almacen.guardar(v);
}

QString mensajeOrden(const Orden &orden)
{
    return QStringLiteral("Hola ") + orden.clienteNombre + QStringLiteral(", tu vehículo está ") + titulo(orden.estado()).toLower() + QLatin1Char('.');
}

std::optional<QUrl> enlaceOrden(const QString &telefono, const QString &texto)
{
    QString d;
    for (QChar c : telefono)
        if (c.isDigit())
            d.append(c);
    if (d.size() != 10)
        return std::nullopt;
    QUrl u(QStringLiteral("https://wa.me/52") + d);
    u.setQuery(QStringLiteral("text=") + QString::fromLatin1(QUrl::toPercentEncoding(texto)));
    return u;
}

} // namespace Varteko
