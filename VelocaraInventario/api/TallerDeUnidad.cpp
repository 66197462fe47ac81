/*
 * Fetches a unit's workshop orders with one GET and derives two display texts from the records: a
 * list identity for a state change and a label for an order's type.
 */
#include "TallerDeUnidad.h"

#include "VehiculoListado.h"

QString CambioDeEstado::id() const
{
    // The sign is taken off first and added back as text, because -500 ms divided by 1000 is 0 and
    // would lose it: estado "LISTO" gives "LISTO--0.5".
    const qint64 ms = en.toMSecsSinceEpoch();
    const qint64 absoluto = ms < 0 ? -ms : ms;
    QString segundos = QString::number(absoluto / 1000);
    if (const qint64 resto = absoluto % 1000; resto != 0) {
        // Sub-second instants keep their fraction so that they stay distinct.
        QString fraccion = QStringLiteral("%1").arg(resto, 3, 10, QLatin1Char('0'));
        // Ends because resto is not zero: 50 ms is padded to "050" and becomes "05".
        while (fraccion.endsWith(QLatin1Char('0')))
            fraccion.chop(1);
        segundos += QLatin1Char('.') + fraccion;
    }
    return estado + QLatin1Char('-') + (ms < 0 ? QStringLiteral("-") : QString()) + segundos;
}

QString OrdenDeTaller::tipoEtiqueta() const
{
    // The same labels as the vehicle's current order.
    return TallerInfo::etiquetaDeTipo(tipo);
}

QCoro::Task<TallerDeUnidad> obtenerTallerDeUnidad(APIClient &client, QString vehiculoId)
{
    const QString ruta = QStringLiteral("/v1/inventory/") + segmento(vehiculoId) + QStringLiteral("/taller");
    co_return co_await client.request<TallerDeUnidad>(ruta);
}
