#pragma once

#include <QString>

namespace Varteko {

// A typed name or description without the spaces (of any width, no-break
// ones included) and tabs at either end; line breaks stay.
inline QString recortarEspacios(const QString &t)
{
    qsizetype i = 0, j = t.size();
    auto blanco = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    while (i < j && blanco(t.at(i)))
        ++i;
    while (j > i && blanco(t.at(j - 1)))
        --j;
    return t.mid(i, j - i);
}

} // namespace Varteko
