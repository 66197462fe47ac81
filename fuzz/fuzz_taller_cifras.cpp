// The workshop's money and quantity readers: what they accept is written and
// read back unchanged, and checked sums never wrap.

#include "Cifras.h"
#include "Dinero.h"

#include <QString>

#include <cstdint>

using namespace Varteko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(datos), qsizetype(largo));
    // The same text is read once with negatives refused and once with them allowed; reading back
    // what was written allows them in both passes.
    for (const bool negativos : {false, true}) {
        if (const auto d = leerDinero(texto, negativos)) {
            if (leerDinero(textoDinero(*d), true) != d)
                __builtin_trap();
            if (!negativos && d->enCentavos() < 0)
                __builtin_trap();
            const auto doble = d->sumar(*d);
            if (doble && (doble->enCentavos() - d->enCentavos() != d->enCentavos()))
                __builtin_trap();
        }
        if (const auto c = leerCantidad(texto, negativos)) {
            if (leerCantidad(textoCantidad(*c), true) != c)
                __builtin_trap();
            // The line amount needs a quantity and an amount, so it is computed only when this one
            // text reads as both.
            if (const auto d = leerDinero(texto, true))
                (void)importeLinea(*c, *d);
        }
    }
    if (const auto d = Dinero::desdeTexto(texto)) {
        // The stored form: sign, whole pesos and two decimals.
        const qint64 c = d->enCentavos();
        // The sign is split off first because integer division drops it for small amounts. For -5
        // centavos the absolute value 5 gives 0 pesos and 05 decimals, hence "-0.05"; dividing -5
        // by 100 would give a plain 0 with no sign.
        const qint64 absoluto = c < 0 ? -c : c;
        const QString canonico = (c < 0 ? QStringLiteral("-") : QString()) + QString::number(absoluto / 100)
                               + QLatin1Char('.') + QString::number(absoluto % 100).rightJustified(2, QLatin1Char('0'));
        if (Dinero::desdeTexto(canonico) != d)
            __builtin_trap();
    }
    (void)Cantidad::desdeTexto(texto);
    return 0;
}
