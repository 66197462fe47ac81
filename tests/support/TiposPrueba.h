#pragma once

// Library types that tests of more than one source pass through QtTest's
// data tables, declared once: the sources of one test program may be
// compiled together.

#include "APIError.h"
#include "FormatoFicha.h"

#include <QMetaType>

Q_DECLARE_METATYPE(APIError::Tipo)
Q_DECLARE_METATYPE(ficha::Plantilla)
