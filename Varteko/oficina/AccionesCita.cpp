/*
 * Sends appointment messages through WhatsApp and finds appointments by identifier.
 * `abrirMensajeCita` goes from text to link to opening, and stops at the first step that fails
 * with a sentence for the user. It changes no appointment; that is left to the caller.
 */
#include "AccionesCita.h"

#include "ComunOficina.h"
#include "MensajesWhatsApp.h"
#include "Sesion.h"

namespace Varteko {

ResultadoMensaje abrirMensajeCita(const Cita &cita, MensajeCita tipo)
{
    const AjustesTaller ajustes = Sesion::ajustes();
    const std::optional<QString> texto = tipo == MensajeCita::confirmacion ? mensajeConfirmacionCita(cita, ajustes)
                                                                            : mensajeCitaReagendada(cita, ajustes);
    if (!texto)
        return {false, QStringLiteral("No se pudo armar el mensaje: la fecha de la cita no se puede leer.")};
    const std::optional<QUrl> enlace = enlaceWhatsApp(cita.telefono, *texto);
    if (!enlace)
        return {false, QStringLiteral("El teléfono del cliente no sirve para WhatsApp.")};
    if (!abridorEnlaces()(*enlace))
        return {false, QStringLiteral("No se pudo abrir WhatsApp en este equipo.")};
    return {true, {}};
}

std::optional<Cita> citaEnAgenda(const AgendaCitas *agenda, const QUuid &id)
{
    if (!agenda)
        return std::nullopt;
    // The match is returned as a copy, so changing it does not change the agenda.
    for (const Cita &c : agenda->citas())
        if (c.id == id)
            return c;
    return std::nullopt;
}

std::optional<QUuid> idDesdeTexto(const QString &texto)
{
    // Text that is no identifier parses to the null one, so a written null identifier also counts
    // as none.
    const QUuid id = QUuid::fromString(texto);
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace Varteko
