#include "FechaHoraTaller.h"

#include "Enumeraciones.h"

namespace Varteko {

namespace {
QDateTime medianocheLocal(const QDate &dia)
{
    return QDateTime(dia, QTime(0, 0));
}
} // namespace

QVariantMap FechaHoraTaller::partes(const QString &texto) const
{
    // Read as plain wall-clock fields, in no zone.
    QDate dia = hoyTaller();
    QTime hora(9, 0);
    const QStringList trozos = texto.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QDate leido = QDate::fromString(trozos.value(0), QStringLiteral("d/M/yyyy"));
    const QTime horaLeida = trozos.size() == 2 ? QTime::fromString(trozos.at(1), QStringLiteral("H:mm")) : QTime(9, 0);
    if (leido.isValid() && horaLeida.isValid() && trozos.size() <= 2) {
        dia = leido;
        hora = horaLeida;
    }
    return {{QStringLiteral("dia"), medianocheLocal(dia)},
            {QStringLiteral("hora"), hora.hour()},
            {QStringLiteral("minuto"), hora.minute()}};
}

QString FechaHoraTaller::texto(const QDateTime &dia, int hora, int minuto) const
{
    const QTime t(qBound(0, hora, 23), qBound(0, minuto, 59));
    // Day and time are written apart: the pair may fall in a gap of the
    // computer's own zone, never of the text.
    return dia.date().toString(QStringLiteral("d/M/yyyy")) + QLatin1Char(' ') + t.toString(QStringLiteral("H:mm"));
}

QDateTime FechaHoraTaller::hoy() const
{
    return medianocheLocal(hoyTaller());
}

} // namespace Varteko
