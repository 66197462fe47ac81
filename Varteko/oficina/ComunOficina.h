#pragma once

#include "servicios/Cita.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QTimeZone>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace Varteko {

// The back office reasons about days in one zone, the workshop's: "today",
// an appointment's day, the first day a form offers and the day sent to the
// server are all read there, whatever zone the computer is set to.
QTimeZone zonaTaller();
QDate hoyTaller();
// The appointment's day in the workshop's zone; none when its date or hour
// cannot be read.
std::optional<QDate> diaDeCita(const Cita &cita);
// "miércoles 16 de diciembre", "9:05 a.m.", "mié 16 dic, 9:05 a.m.".
QString textoDiaLargo(const QDate &dia);
QString textoHoraCita(const Cita &cita);
QString textoFechaCompleta(const Cita &cita);
QString textoFechaCorta(const Cita &cita);

// Opens an outside link (a chat, a phone call) and says whether the desktop
// really opened it. Tests put their own opener in place.
using AbridorEnlaces = std::function<bool(const QUrl &)>;
AbridorEnlaces &abridorEnlaces();

// Title, theme icon and tone of an appointment state.
QString tituloEstadoCita(EstadoCita e);
QString iconoEstadoCita(EstadoCita e);

// The few signal colours the back office paints with (state badges, errors).
class TonosTaller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor verde READ verde CONSTANT)
    Q_PROPERTY(QColor naranja READ naranja CONSTANT)
    Q_PROPERTY(QColor azul READ azul CONSTANT)
    Q_PROPERTY(QColor rojo READ rojo CONSTANT)
    Q_PROPERTY(QColor gris READ gris CONSTANT)

public:
    using QObject::QObject;
    static QColor verde() { return QColor(0x2e, 0xa0, 0x4a); }
    static QColor naranja() { return QColor(0xe8, 0x84, 0x00); }
    static QColor azul() { return QColor(0x00, 0x6e, 0xe6); }
    static QColor rojo() { return QColor(0xe0, 0x34, 0x2b); }
    static QColor gris() { return QColor(0x8e, 0x8e, 0x93); }
    // The colour of a state badge, by state index.
    Q_INVOKABLE static QColor deEstado(int estado);
};

} // namespace Varteko
