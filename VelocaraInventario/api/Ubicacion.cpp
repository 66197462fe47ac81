#include "Ubicacion.h"

QList<UbicacionTipo> todasLasUbicaciones()
{
    QList<UbicacionTipo> lista;
    for (const auto &fila : kTablaUbicacionTipo.filas)
        lista.append(fila.valor);
    return lista;
}

QString codigoUbicacion(UbicacionTipo tipo)
{
    return kTablaUbicacionTipo.codigo(tipo);
}

QString UbicacionInfo::textoMinutos(int minutos)
{
    // A negative span (a clock ahead of the server's) carries its sign once,
    // in front: "-1 h 1 min". In 64 bits, so that int's minimum has a magnitude.
    const qint64 total = minutos;
    const QString signo = total < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitud = total < 0 ? -total : total;
    const qint64 horas = magnitud / 60;
    const qint64 resto = magnitud % 60;
    if (horas == 0)
        return signo + QStringLiteral("%1 min").arg(resto);
    if (resto == 0)
        return signo + QStringLiteral("%1 h").arg(horas);
    return signo + QStringLiteral("%1 h %2 min").arg(horas).arg(resto);
}
