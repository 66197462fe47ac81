#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// What the orders' date-and-time fields show and write. The order forms keep
// a moment as the text "d/M/yyyy H:mm" on the workshop's wall clock; the day
// picker works with local midnights. Between the two only the day, the hour
// and the minute cross, so the computer's own zone never moves them.
class FechaHoraTaller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FechaHoraTaller(QObject *parent = nullptr) : QObject(parent) {}

    // {dia: the day's local midnight, hora, minuto} of a form text; a text
    // that does not read gives today at 9:00.
    Q_INVOKABLE QVariantMap partes(const QString &texto) const;
    // The form text of the day of `dia` (its local date) at `hora`:`minuto`.
    Q_INVOKABLE QString texto(const QDateTime &dia, int hora, int minuto) const;
    // Today in the workshop's zone, as the picker's local midnight.
    Q_INVOKABLE QDateTime hoy() const;
};

} // namespace Varteko
