// The workshop's web appointments as the server sends them: the strict reader
// never crashes, and what it reads is written and read back unchanged.

#include "Cita.h"
#include "ErrorTaller.h"

#include <QByteArray>

#include <cstdint>

using namespace Varteko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QByteArray json(reinterpret_cast<const char *>(datos), qsizetype(largo));
    QList<Cita> citas;
    try {
        citas = Cita::listaDesdeJson(json);
    } catch (const ErrorTaller &) {
        return 0;
    }
    for (const Cita &c : std::as_const(citas)) {
        (void)c.fechaHora();
        (void)c.vehiculo();
        (void)c.estadoLeido();
        QList<Cita> otra;
        try {
            otra = Cita::listaDesdeJson('[' + c.aJson() + ']');
        } catch (const ErrorTaller &) {
            __builtin_trap();
        }
        if (otra.size() != 1 || !(otra.first() == c))
            __builtin_trap();
    }
    return 0;
}
