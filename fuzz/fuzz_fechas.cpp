// The reply date reader: every instant it accepts is written back as text
// that reads as the same instant.

#include "Codec.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(datos), qsizetype(largo));
    const auto fecha = codec::leerFechaIso(texto);
    if (!fecha)
        return 0;
    const auto conMilisegundos = codec::leerFechaIso(codec::fechaIsoMilisegundos(*fecha));
    if (!conMilisegundos || *conMilisegundos != *fecha)
        __builtin_trap();
    if (!codec::leerFechaIso(codec::fechaIsoSegundos(*fecha)))
        __builtin_trap();
    return 0;
}
