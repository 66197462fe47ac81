#pragma once

#include <QString>
#include <QVariantMap>

// A "label: value" line of a read-only section, as the screens' rows read it.
inline QVariantMap filaDato(const QString &etiqueta, const QString &valor)
{
    return {{QStringLiteral("etiqueta"), etiqueta}, {QStringLiteral("valor"), valor}};
}
