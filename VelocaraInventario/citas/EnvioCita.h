#pragma once

// The last step of every booking form (a service appointment, a consignment
// visit, a visit moved to another slot): the request goes out; on failure the
// server's reason is shown and the day's slots are loaded again, so that a
// slot taken meanwhile is no longer offered and the choice is dropped.
//
// The request is handed over whole to the window's `EnviosEnCamino`: it runs
// to its end whatever becomes of its sheet, the form hears its outcome while
// its sheet is on show, and otherwise a failure is the window's notice that
// opens the sheet again with what was sent (`BorradorCita`). The lists that
// show the change hear it accepted by the request's `clave`.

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
    // The form that sends, with an `aLaVista` property (its sheet on show):
    // it listens while that holds; nothing of it is touched once it is gone.
    QObject *formulario;
    // Whose slots are reloaded after a failure (the form's own, or itself).
    AgendarCitaViewModel *horario;
    std::function<void(bool)> ponerGuardando;
    std::function<void(std::optional<QString>)> ponerError;
    // Shown when the failure brings no reason of its own.
    QString siFalla;
    // The window's record; the words, the reopening and the `clave` of the request.
    QPointer<EnviosEnCamino> envios;
    QString que;
    QString siFallaAviso;
    EnviosEnCamino::Reapertura reabrir;
    QString clave;
};

// Marks the form as sending, clears its error and hands `enviar()` over. The
// booked appointment on success; none on failure, once the error is shown and
// the slots are reloaded. The form is no longer sending either way.
QCoro::Task<std::optional<Cita>> enviarCita(EnvioCita envio, std::function<QCoro::Task<Cita>()> enviar);

// What the request's `clave` starts with, by the list that shows it: a
// unit's service appointments, and the consignment visits.
inline const QString kClaveCitas = QStringLiteral("citas:");
inline const QString kClaveConsignas = QStringLiteral("consignas:");

// The outcome of one booking request, shared by the request and the form
// awaiting it (never the form itself): `fin` may come before it is awaited.
class ResultadoCita : public QObject
{
    Q_OBJECT
public:
    bool terminado = false;
    std::optional<Cita> cita;
    std::optional<QString> falla;
signals:
    void fin();
};

// Lets a request go once its form's sheet is no longer on show (its
// `aLaVista` false): its outcome is then the window's to tell.
class SoltarAlOcultar : public QObject
{
    Q_OBJECT
public:
    SoltarAlOcultar(QObject *formulario, EnvioEnCurso *envio);
public slots:
    void revisar();

private:
    QPointer<QObject> m_formulario;
    QPointer<EnvioEnCurso> m_envio;
};

// The address of a sheet of this module, by its file.
QUrl hojaDelModulo(const QString &archivo);

// A booking form's "send" button: `enviar` (the form's own request, e.g.
// `agendar`) runs to its end even when the form goes away meanwhile. Once the
// server accepted it, while the form is still there, it announces `hecho`
// and then `cerrar`.
template <class Formulario>
void enviarYCerrar(Formulario *formulario, QCoro::Task<std::optional<Cita>> (Formulario::*enviar)(),
                   void (Formulario::*hecho)())
{
    [](QPointer<Formulario> yo, auto enviar, auto hecho) -> QCoro::Task<void> {
        const std::optional<Cita> cita = co_await (yo.data()->*enviar)();
        if (yo && cita) {
            emit (yo.data()->*hecho)();
            emit yo->cerrar();
        }
    }(formulario, enviar, hecho);
}
