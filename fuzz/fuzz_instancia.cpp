// The single-instance message reader: whatever a local peer sends, then the
// shortcut parser on the URL of an "abrir" message, as the running instance does.

#include "AtajosCoordinator.h"
#include "InstanciaUnica.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QByteArray mensaje(reinterpret_cast<const char *>(datos), qsizetype(largo));
    const auto linea = InstanciaUnica::lineaDeMensaje(mensaje);
    if (!linea)
        return 0;
    if (mensaje.size() > InstanciaUnica::kMaximoBytes || !mensaje.endsWith('\n') || linea->contains(u'\n'))
        __builtin_trap();
    if (linea->startsWith(QLatin1String("abrir ")))
        (void)AtajosCoordinator::destinoDeUrl(linea->sliced(6));
    return 0;
}
