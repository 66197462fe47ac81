/*
 * Keeps the transmission table in one static list and finds codes in it by a linear scan.
 */
#include "Transmisiones.h"

const QList<Transmision> &transmisiones()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const QList<Transmision> tabla{
        {QStringLiteral("MANUAL"), QStringLiteral("Manual"), QStringLiteral("MANUAL")},
        {QStringLiteral("AUTOMATICA"), QStringLiteral("Automática"), QStringLiteral("AUTOMÁTICO")},
        {QStringLiteral("CVT"), QStringLiteral("CVT"), QStringLiteral("CVT")},
        {QStringLiteral("DOBLE_EMBRAGUE"), QStringLiteral("Doble embrague"), QStringLiteral("DOBLE EMBRAGUE")},
    };
    return tabla;
}

std::optional<Transmision> transmisionDe(const QString &codigo)
{
    // Returns a copy of the entry, not a pointer into the table.
    for (const Transmision &t : transmisiones())
        if (t.codigo == codigo)
            return t;
    return std::nullopt;
}
