#pragma once

#include <QString>
#include <QUrl>

// "Guardar copia…" of a generated document, the same for every screen that
// offers it: where the save dialog opens, how its answer is read and how the
// copy is written (atomically: an existing file is replaced whole or left as
// it was). Failures are told by their cause, in words for the user.
namespace CopiaArchivo {

// The folder the dialog opens in: the user's Documents folder when it is
// there, else the home folder; always one that exists (none is created).
QUrl carpetaSugerida();
// The file the dialog proposes: `nombre` in the suggested folder.
QUrl archivoSugerido(const QString &nombre);
// The dialog's answer as an absolute local path: a file address, or the bare
// path some dialogs hand back; a name without suffix gets `sufijo` (".pdf").
// Empty when it names nothing on this computer.
QString rutaElegida(const QUrl &destino, const QString &sufijo);
// Copies the file `origen` to `destino`. Empty when the copy is in place,
// else why not, as the end of a sentence ("la carpeta … no existe").
QString copiar(const QString &origen, const QString &destino);
// Whether this computer has a program for the file's type: a desktop entry
// that declares the type, or an association of mimeapps.list whose entry is
// installed. The desktop's opener reports success as soon as it starts, even
// when it then finds nothing to open the file with, so this is asked first.
bool hayProgramaPara(const QString &ruta);

} // namespace CopiaArchivo
