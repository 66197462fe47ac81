#pragma once

#include "Esperas.h"

// When the program is at rest after a step, so that a test can judge what
// the step did (or that it did nothing) at the point where it would have
// happened, instead of after some time. At rest means, all at once:
// - no network reply of the process is still on its way (requests the
//   program sent that its server has not answered; `retenidas` says how many
//   of those the test's server holds on purpose);
// - nothing of the window moves: no navigation stack sliding a page, no popup
//   opening or closing, no transition, finite animation or list still moving
//   (a busy indicator turns as long as it is shown, a scroll bar fades out
//   after its view stopped: neither is waited for);
// - no QML object is still being made in the background, and the global
//   thread pool has no work running;
// - no frame of the window is asked for and not drawn yet (its layouts and
//   lists settle in it), unless a busy indicator asks for every frame;
// - one whole pass of the event loop ran no queued call, deferred delete or
//   timer of the program.
// Timers set to fire later (a search's pause, a periodic check) are not
// waited for: a test that depends on one waits for what it does.

#include <QString>

#include <functional>

class QQuickWindow;

// How many photo readings a test holds on purpose (a picture chosen as a
// named pipe it has not written yet): so many reading threads are no sign of
// work; the rest are.
int &lecturasRetenidas();

// What is still under way now (empty when nothing): for a failure message.
// `ventana` may be null (a test without a window).
QString enCurso(QQuickWindow *ventana, int retenidas = 0);

// Processes events until the program is at rest or `ms` pass; false then.
bool esperarInactivo(QQuickWindow *ventana, int ms = pruebas::kEspera, const std::function<int()> &retenidas = {});
