#pragma once

class QCoreApplication;
class QQuickWindow;
class QString;

// What every window of the program needs from the desktop, whatever the
// desktop's own settings: Spanish (Mexico) for numbers, dates and Qt's own
// dialogs, the freedesktop icon theme with the program's own icons as a
// fallback, the program's icon, and the keyboard rules of `TeclasVentana`.
void prepararInterfaz(QCoreApplication &app);

// Gives the window the size and position it had when it was last closed
// (kept in the settings under `clave`), and stores them as it closes.
void recordarGeometria(QQuickWindow *ventana, const QString &clave);
