#pragma once

// Logging categories of the program, silent unless enabled (the keyboard
// rules' `velocara.teclado`, in comun/TeclasVentana.cpp, and `velocara.modulos`
// warn), e.g.
//   QT_LOGGING_RULES="velocara.*.debug=true" velocarainventario
// They say where and why something failed, never a value, an address or a secret.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDecodificacion) // "velocara.decodificacion": replies that fail to decode
Q_DECLARE_LOGGING_CATEGORY(lcDescargas)      // "velocara.descargas": downloads cut short
Q_DECLARE_LOGGING_CATEGORY(lcModulos)        // "velocara.modulos": a feature's library that did not load (warns)

namespace registro {
// A decoding failure's detail reduced to the member path and the reason,
// without the value that failed ("vehiculos: precio: Importe no reconocido").
QString sinValores(const QString &detalle);
// Logs a reply of record type `tipo` that failed to decode (when enabled).
void fallaDecodificacion(const char *tipo, const QString &detalle);
} // namespace registro
