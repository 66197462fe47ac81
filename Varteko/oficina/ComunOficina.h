#pragma once

#include "modelo/Enumeraciones.h"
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

// The back office reasons about days in the workshop's one zone
// (`zonaTaller`): "today", an appointment's day, the first day a form offers
// and the day sent to the server are all read there.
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

// Which of the theme's signal tones (`Tema` in the application's QML module)
// paints an appointment state: "naranja", "azul", "verde" or "gris".
class TonosTaller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString deEstado(int estado);
};

} // namespace Varteko
