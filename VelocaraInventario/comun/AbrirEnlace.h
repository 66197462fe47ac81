#pragma once

#include <QUrl>

// Links handed to the desktop (a WhatsApp chat in the browser, a phone call).
// Qt's own opener reports success as soon as it started the desktop's helper,
// and when it finds no helper at all it writes the whole link, with the
// customer's phone and message, to the log. Here the desktop is asked first
// whether anything takes links of that kind, and nothing of the link is ever
// written anywhere.

// Whether this desktop has a program for the link's kind: xdg-open, and a
// handler registered for its scheme (for http and https, also a browser
// the generic xdg-open falls back to).
bool hayProgramaParaEnlace(const QUrl &enlace);

// Opens the link with the desktop's program; false, and nothing started or
// logged, when there is none or it could not be started.
bool abrirEnlaceEnEscritorio(const QUrl &enlace);
