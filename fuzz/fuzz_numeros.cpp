// The number readers: exact money text, typed decimals and integers, and
// JSON doubles. What a reader accepts must be written and read back unchanged.

#include "Decimal.h"
#include "LecturaNumeros.h"

#include <QString>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(datos), qsizetype(largo));

    if (const auto d = Decimal::desdeTexto(texto)) {
        const auto otra = Decimal::desdeTexto(d->aTexto());
        if (!otra || *otra != *d)
            __builtin_trap();
        (void)textoMoneda(*d);
        (void)lectura::textoDecimalCorto(*d);
        (void)lectura::textoParteEntera(*d);
    }
    // Rounding may move the value once, so the comparison starts from the rounded result: its text
    // must come back through the exact reader unchanged.
    if (const auto d = Decimal::desdeTextoRedondeado(texto)) {
        const auto otra = Decimal::desdeTexto(d->aTexto());
        if (!otra || *otra != *d)
            __builtin_trap();
        // The product is optional, so it is written only when multiplicar gives one.
        if (const auto producto = d->multiplicar(*d))
            (void)producto->aTexto();
    }
    if (const auto d = lectura::leerNumero(texto)) {
        const auto otra = lectura::leerNumero(d->aTexto());
        if (!otra || *otra != *d)
            __builtin_trap();
    }
    if (const auto n = lectura::leerEntero64(texto)) {
        // Both sides are optionals, so a second read that fails differs from the first and traps
        // as well.
        if (lectura::leerEntero64(QString::number(*n)) != n)
            __builtin_trap();
    }
    (void)lectura::leerEntero(texto);
    (void)lectura::numeroDesdeTexto(texto);

    // Shorter input skips this part. The bytes are copied because the input has no promised
    // alignment for a double, and any bit pattern may arrive, NaN and the infinities included.
    if (largo >= sizeof(double)) {
        double valor;
        std::memcpy(&valor, datos, sizeof valor);
        if (const auto d = Decimal::desdeDouble(valor))
            (void)d->aTexto();
    }
    return 0;
}
