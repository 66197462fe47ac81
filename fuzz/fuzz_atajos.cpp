// The shortcut-link parser: any text, as a launch or another instance may
// hand it over.

#include "AtajosCoordinator.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QString url = QString::fromUtf8(reinterpret_cast<const char *>(datos), qsizetype(largo));
    if (const auto destino = AtajosCoordinator::destinoDeUrl(url)) {
        // Only the workshop-status entry carries an identifier.
        if (destino->tipo() != AtajoDestino::Tipo::TallerDeUnidad && !destino->vehiculoId().isEmpty())
            __builtin_trap();
    }
    return 0;
}
