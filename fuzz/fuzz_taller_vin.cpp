// VIN normalisation: idempotent, at most 17 characters of the VIN alphabet,
// and the check digit agrees with validity; the upload form of a VIN never
// holds more than 17 characters.

#include "BuscadorVIN.h"
#include "SincronizadorOrdenes.h"

#include <QString>

#include <cstdint>

using namespace Varteko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(datos), qsizetype(largo));
    const QString vin = BuscadorVIN::normalizarVIN(texto);
    if (vin.size() > 17 || BuscadorVIN::normalizarVIN(vin) != vin)
        __builtin_trap();
    for (const QChar c : vin)
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z')) || c == u'I' || c == u'O' || c == u'Q')
            __builtin_trap();
    if (BuscadorVIN::vinValido(vin) != (vin.size() == 17 && BuscadorVIN::digitoVerificador(vin) == vin.at(8)))
        __builtin_trap();
    if (BuscadorVIN::vinValido(texto) && BuscadorVIN::normalizarVIN(texto) != texto)
        __builtin_trap();
    (void)BuscadorVIN::anioComoNumero(texto);
    // The upload form keeps at most 17 characters (one UTF-16 unit each when
    // the text is ASCII), none of them a space.
    const QString subir = SincronizadorOrdenes::vinParaSubir(texto);
    bool ascii = true;
    for (const QChar c : texto)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii && (subir.size() > 17 || subir.contains(u' ')))
        __builtin_trap();
    return 0;
}
