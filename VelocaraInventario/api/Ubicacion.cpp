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
    // Division toward zero; the remainder keeps the sign of the minutes.
    const int horas = minutos / 60;
    const int resto = minutos % 60;
    if (horas == 0)
        return QStringLiteral("%1 min").arg(resto);
    if (resto == 0)
        return QStringLiteral("%1 h").arg(horas);
    return QStringLiteral("%1 h %2 min").arg(horas).arg(resto);
}
