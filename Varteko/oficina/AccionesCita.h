#pragma once

#include "AgendaCitas.h"

#include <QPointer>
#include <QString>

namespace Varteko {

// Sending the customer an appointment message. The appointment counts as
// confirmed only once its chat really opened on this computer: with no link
// (no readable date, a phone that names no chat) or a desktop that opened
// nothing, the state stays as it was and the caller shows why.
enum class MensajeCita { confirmacion, reagendada };

struct ResultadoMensaje
{
    bool abierto = false;
    QString aviso; // the sentence for the user when nothing opened
};

ResultadoMensaje abrirMensajeCita(const Cita &cita, MensajeCita tipo);

// The first appointment of the agenda with this identifier.
std::optional<Cita> citaEnAgenda(const AgendaCitas *agenda, const QUuid &id);
std::optional<QUuid> idDesdeTexto(const QString &texto);

} // namespace Varteko
