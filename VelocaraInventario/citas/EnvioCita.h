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
#include "ErrorDescrito.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

struct EnvioCita
{
    // The form that sends: it listens while its sheet is on show (as the
    // window's record reads it); nothing of it is touched once it is gone.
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

// The end of one request, shared by the request and the form awaiting it
// (never the form itself): `fin` may come before it is awaited.
class FinDeEnvio : public QObject
{
    Q_OBJECT
public:
    bool terminado = false;
    std::optional<QString> falla;
signals:
    void fin();
};

// What a request handed over answered: its value, or the failure's text.
template <class T>
struct Enviado
{
    std::optional<T> valor;
    std::optional<QString> falla;
};

// Hands `pedir` over as `trabajo` (its words, reopening and `clave`) to
// `envios`, with `formulario` listening while its sheet is on show, and
// awaits its end; without `envios` (a form on its own) it runs here. A
// failure without a reason of its own is told by `respaldo`.
template <class T>
QCoro::Task<Enviado<T>> enviarYEsperar(QPointer<EnviosEnCamino> envios, QObject *formulario, TrabajoEnvio trabajo,
                                       std::function<QCoro::Task<T>()> pedir, QString respaldo)
{
    auto fin = std::make_shared<FinDeEnvio>();
    auto valor = std::make_shared<std::optional<T>>();
    trabajo.hacer = [pedir, fin, valor, respaldo]() -> QCoro::Task<std::optional<QString>> {
        std::optional<QString> falla;
        try {
            *valor = co_await pedir();
        } catch (...) {
            falla = describirError(std::current_exception(), respaldo);
        }
        fin->falla = falla;
        fin->terminado = true;
        emit fin->fin();
        co_return falla;
    };
    if (envios)
        envios->enviar(std::move(trabajo), formulario);
    else
        trabajo.hacer();
    if (!fin->terminado)
        co_await qCoro(fin.get(), &FinDeEnvio::fin);
    co_return Enviado<T>{*valor, fin->falla};
}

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
