/*
 * Rethrows a captured exception to pick its own user sentence, or the fallback, null included.
 */
#include "ErrorTaller.h"

namespace Varteko {

QString describirErrorTaller(std::exception_ptr error, const QString &respaldo)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ErrorTaller &e) {
        return e.descripcion();
    } catch (...) {
    }
    return respaldo;
}

} // namespace Varteko
