#pragma once

// A user's whole task on the real window: the program starts at the sign-in
// screen over the demo server, the user signs in with a demo account, and
// goes on from there with the mouse and the keyboard. Fields are found as a
// user finds them, by the label shown beside or above them.

#include "ServidorPrueba.h"
#include "VentanaPrueba.h"

class AlmacenQueFalla;

// A step that a known defect blocks: the task stops here as skipped, naming
// the defect, once everything before it has passed. With
// VELOCARA_TAREAS_PENDIENTES set the task goes on, to see whether the defect
// is gone.
#define PENDIENTE(defecto)                                                                                          \
    do {                                                                                                             \
        if (!qEnvironmentVariableIsSet("VELOCARA_TAREAS_PENDIENTES"))                                                \
            QSKIP("pendiente: " defecto);                                                                            \
    } while (false)

#include <QDate>
#include <QList>

class Tarea : public VentanaPrueba
{
public:
    // The window at its sign-in screen (no account on the device yet).
    explicit Tarea(MuestraTaller muestra = MuestraTaller::Con);

    // The device's secret store: its writes fail while `fallar` is set.
    AlmacenQueFalla *secretos = nullptr;

    // Opens the window and signs in with the demo account `correo` (password
    // "demo") by clicking the sign-in screen's fields and its button; true
    // once the account's own first screen is shown.
    bool entrar(const QString &correo);

    // The text field (one line or several) whose label reads `etiqueta`: its
    // accessible name, or the label shown beside or above it. Under `raiz`
    // when given (a sheet over a form with the same labels).
    QQuickItem *campo(const QString &etiqueta, QQuickItem *raiz = nullptr) const;
    // Clicks that field (bringing it into view first), empties it and types `texto`.
    bool escribirEn(const QString &etiqueta, const QString &texto, QQuickItem *raiz = nullptr);

    // The requests received with this method whose path starts with `ruta`.
    QList<PeticionGrabada> recibidas(const QByteArray &metodo, const QString &ruta) const;
    int cuantasRecibidas(const QByteArray &metodo, const QString &ruta) const
    {
        return int(recibidas(metodo, ruta).size());
    }

    // Whether a popup named `nombre` (dialog, sheet, menu) is open.
    bool abierto(const QString &nombre) const;
};

// Signs in as the demo workshop (taller@demo.mx) and waits for its orders.
bool entrarAlTaller(Tarea &v);
