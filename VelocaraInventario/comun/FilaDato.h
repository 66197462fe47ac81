#pragma once

#include "TextoAcotado.h"

#include <QString>
#include <QVariantMap>

// A "label: value" line of a read-only section, as the screens' rows read it.
// Either may come from the server: the label is cut to a row's length, the
// value (which wraps) to a detail block's.
inline QVariantMap filaDato(const QString &etiqueta, const QString &valor)
{
    return {{QStringLiteral("etiqueta"), textoAcotado(etiqueta, kLargoFila)},
            {QStringLiteral("valor"), textoAcotado(valor, kLargoDetalle)}};
}
