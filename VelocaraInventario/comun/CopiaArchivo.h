#pragma once

#include <QString>
#include <QUrl>

// "Guardar copia…" of a generated document, the same for every screen that
// offers it: where the save dialog opens, how its answer is read and how the
// copy is written (atomically: an existing file is replaced whole or left as
// it was). Failures are told by their cause, in words for the user. Whether
// a program opens the copy is asked of `hayProgramaParaArchivo` (AbrirEnlace.h).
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
// What is at `destino` before `origen` is copied there: nothing (`libre`),
// `origen` itself (nothing to write), or another file, folder entry or
// symbolic link of that name (`ocupado`: the user is asked before it is
// replaced, with the common PreguntaReemplazar).
enum class Lugar { libre, elMismo, ocupado };
Lugar lugar(const QString &origen, const QString &destino);
// Copies the file `origen` to `destino`. Empty when the copy is in place,
// else why not, as the end of a sentence ("la carpeta … no existe"). A
// symbolic link at `destino` is replaced itself: nothing is written through
// it to the file it points to.
QString copiar(const QString &origen, const QString &destino);

} // namespace CopiaArchivo
