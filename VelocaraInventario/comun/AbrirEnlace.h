#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Files and links handed to the desktop (a WhatsApp chat in the browser, a
// phone call, a saved PDF), the same for both modules. Qt's own opener
// reports success as soon as it started the desktop's helper, and when it
// finds no helper, or cannot start it, it writes the whole link, with the
// customer's phone and message, to the log. Here the desktop is asked first
// whether anything takes the file or link, and nothing of it is ever written
// anywhere.

// Whether this computer has a program for one of these types (a file's MIME
// type and its aliases, or "x-scheme-handler/" and a link's scheme): an
// association in a mimeapps.list (the user's, the desktop's, the system's)
// whose desktop entry is installed, or an installed desktop entry that
// declares the type. The one lookup of both.
bool hayProgramaParaTipos(const QStringList &tipos);

// Whether this computer has a program for the file's type.
bool hayProgramaParaArchivo(const QString &ruta);

// Whether this desktop can open the link: xdg-open, and a program for the
// file (a "file:" link) or for the link's scheme (for http and https, also a
// browser the generic xdg-open falls back to).
bool hayProgramaParaEnlace(const QUrl &enlace);

// The text of the link as it is handed to the desktop: every character
// outside the safe set percent-encoded, so that a helper that passes it
// through a shell (a BROWSER of "sh -c %s") reads nothing of it as a command
// ("$()", "`", ";", "*" among them). The safe set: ASCII letters and digits,
// "-._~", what gives the link its structure (":/?#@", "=" "&" "+" "," of a
// query), the "%" of an escape, and the brackets of an IPv6 host. A link made
// only of these (a chat with its encoded message, a phone, a file) is handed
// on unchanged; the rest reads the same to whatever opens it.
QString enlaceParaEscritorio(const QUrl &enlace);

// Opens the file or link with the desktop's program; false, and nothing
// started or logged, when there is none or it could not be started. The link
// goes as `enlaceParaEscritorio` writes it.
bool abrirEnlaceEnEscritorio(const QUrl &enlace);
