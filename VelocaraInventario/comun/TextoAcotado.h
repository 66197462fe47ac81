#pragma once

// Text from the server has no length of its own: a name or a comment may come
// with a hundred thousand characters. What a screen shows of it is cut here,
// before it reaches QML, to what the place can show: a line of a row a few
// hundred characters, a block of a detail page a few thousand. Laying out more
// than that costs memory and draws nothing the user can read.
//
// Only what is shown is cut: what an edit form loads, what is sent back to the
// server or stored keeps the whole text.

#include <QString>
#include <QVariant>

// The longest text a line of a list row shows.
inline constexpr qsizetype kLargoFila = 300;
// The longest text one block of a detail page shows.
inline constexpr qsizetype kLargoDetalle = 4000;

// `texto` when it has at most `largo` characters; else its start, cut where a
// character the user sees ends (never inside a surrogate pair or before a
// combining mark), and "…", `largo` characters at most in all.
QString textoAcotado(const QString &texto, qsizetype largo);

// Long texts were just cut and the whole ones let go: the memory they held goes
// back to the system (the C library keeps freed memory for the process
// otherwise, and the next reply would add to it).
void devolverMemoriaLibre();

// The same for every text a value holds: a text, or the texts of a list or
// map (nested ones too), as models and view models hand them to QML. Any other
// value comes back as it is.
QVariant valorAcotado(const QVariant &valor, qsizetype largo);
