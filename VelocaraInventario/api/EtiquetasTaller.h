#pragma once

#include <QString>

// Labels of workshop order codes, shared by a listed vehicle's current order and
// by a unit's workshop history.

// Every word (separated by spaces, tabs or line breaks) with its first letter in
// upper case and the rest in lower case: "EN_TRANSITO" → "En_transito".
QString capitalizarPorPalabra(const QString &texto);

// Order type: "GARANTIA" → "Garantía", "SERVICIO" → "Servicio / mantenimiento",
// "REPARACION" → "Reparación", "PREPARACION" → "Preparación de seminuevo"; any
// other code (compared exactly) capitalised word by word.
QString etiquetaTipoOrdenTaller(const QString &tipo);
