#pragma once

// The last step of every booking form (a service appointment, a consignment
// visit, a visit moved to another slot): the request goes out; on failure the
// server's reason is shown and the day's slots are loaded again, so that a
// slot taken meanwhile is no longer offered and the choice is dropped.
//
// The request does not depend on its sheet: it runs to its end when the sheet
// is closed meanwhile, and it is heard by the window's `EnviosEnCamino`, which
// tells a failure the sheet can no longer show and opens the sheet again with
// what it held (`BorradorCita`).

#include "AgendarCitaViewModel.h"
#include "BorradorCita.h"
#include "Cita.h"
#include "EnviosEnCamino.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

struct EnvioCita
{
    // The form that sends; nothing of it is touched once it is gone.
    QObject *formulario;
    // Whose slots are reloaded after a failure (the form's own, or itself).
    AgendarCitaViewModel *horario;
    std::function<void(bool)> ponerGuardando;
    std::function<void(std::optional<QString>)> ponerError;
    // Shown when the failure brings no reason of its own.
    QString siFalla;
    EnvioFuera fuera;
};

// Marks the form as sending, clears its error and awaits `enviar()`. The
// booked appointment on success; none on failure, once the error is shown and
// the slots are reloaded. The form is no longer sending either way.
QCoro::Task<std::optional<Cita>> enviarCita(EnvioCita envio, std::function<QCoro::Task<Cita>()> enviar);

// The list where a form's change shows (its `pedirCarga()` reloads it), held
// by the form's sending task and not by the sheet: the list is reloaded once
// the server accepted the change, even when the sheet was closed or another
// one replaced it while the request ran. Nothing when the list is gone.
void recargarLista(const QPointer<QObject> &lista);

// The address of a sheet of this module, by its file.
QUrl hojaDelModulo(const QString &archivo);

// A booking form's "send" button: `enviar` (the form's own request, e.g.
// `agendar`) runs to its end even when the form goes away meanwhile. Once the
// server accepted it, `lista` reloads and, while the form is still there, it
// announces `hecho` and then `cerrar`.
template <class Formulario>
void enviarYCerrar(Formulario *formulario, QCoro::Task<std::optional<Cita>> (Formulario::*enviar)(),
                   void (Formulario::*hecho)(), QPointer<QObject> lista)
{
    [](QPointer<Formulario> yo, auto enviar, auto hecho, QPointer<QObject> lista) -> QCoro::Task<void> {
        const std::optional<Cita> cita = co_await (yo.data()->*enviar)();
        if (cita)
            recargarLista(lista);
        if (yo && cita) {
            emit (yo.data()->*hecho)();
            emit yo->cerrar();
        }
    }(formulario, enviar, hecho, std::move(lista));
}
