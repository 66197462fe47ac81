#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QCoreApplication;
class QQuickWindow;
class QString;

// What every window of the program needs from the desktop, whatever the
// desktop's own settings: Spanish (Mexico) for numbers, dates and Qt's own
// dialogs, the freedesktop icon theme with the program's own icons as a
// fallback, the keyboard rules of `TeclasVentana` and what accessibility sees
// (`instalarAccesibilidad`). With `Despues`, Qt's
// own Spanish texts are left for the caller to load (cargarTraduccionesDeQt).
enum class Traducciones { Ahora, Despues };
void prepararInterfaz(QCoreApplication &app, Traducciones traducciones = Traducciones::Ahora);

// Qt's own Spanish translations (file, print and calendar dialogs, context
// menus of text fields), when the system has them installed; once per
// process. The sign-in screen shows none of them: the program loads them once
// its first frame is up.
void cargarTraduccionesDeQt(QCoreApplication &app);

// The program's icon on its windows. Reading it loads the SVG icon engine,
// which the sign-in screen does not need: the program sets it once its first
// frame is up.
void ponerIconoDelPrograma();

// Gives the window the place, size and maximized state it had when it was
// last closed (kept in the settings under `clave`), and stores them as it
// closes; a maximized window keeps the place and size it goes back to. The
// window always opens whole on its screen (see geometriaQueCabe), and asks
// the desktop for the keyboard.
void recordarGeometria(QQuickWindow *ventana, const QString &clave);

// Where a window of geometry `deseada` goes on a screen whose free area is
// `libre`: no larger than that area less `marco` (the title bar and borders
// the window manager adds), no smaller than `minimo`, and moved inside the
// area; a window with no position yet (`conPosicion` false) is centred.
QRect geometriaQueCabe(QRect deseada, bool conPosicion, QSize minimo, QRect libre, QMargins marco);
