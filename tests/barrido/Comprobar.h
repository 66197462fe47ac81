#pragma once

// How a check of the sweep is judged: COMPROBAR, and the report the sweep's
// self-test reads instead.

#include "Barrido.h"
#include "Controles.h"
#include "FallasConocidas.h"
#include "TablaPantallas.h"

#include <QScopeGuard>

// A check of one screen; a known fault of that screen and check (see
// FallasConocidas.h) is expected to fail. While the sweep checks itself
// (`Informe`), a failed check is noted there instead, and the rest go on.
#define COMPROBAR(clave, chequeo, condicion, detalle)                                                               \
    do {                                                                                                             \
        const bool cumple_ = (condicion);                                                                            \
        if (::barrido::Informe *informe_ = ::barrido::Informe::actual()) {                                           \
            if (!cumple_)                                                                                            \
                informe_->fallas.insert(QString::fromLatin1(chequeo), (detalle));                                    \
            break;                                                                                                   \
        }                                                                                                            \
        const ::barrido::FallaConocida *conocida_ = ::barrido::fallaConocida((clave), (chequeo));                    \
        /* VELOCARA_BARRIDO_TODAS: every failed check printed, none stops the row (to list them at once). */         \
        if (qEnvironmentVariableIsSet("VELOCARA_BARRIDO_TODAS")) {                                                   \
            if (cumple_ == !conocida_)                                                                               \
                break;                                                                                               \
            qInfo("%s %s [%s]: %s", conocida_ ? "XPASS-BARRIDO" : "FALLA-BARRIDO", qPrintable(clave), chequeo,     \
                  qPrintable(detalle));                                                                              \
            break;                                                                                                   \
        }                                                                                                            \
        if (conocida_)                                                                                               \
            QEXPECT_FAIL("", conocida_->falla, Continue);                                                            \
        QVERIFY2(cumple_, qPrintable(QStringLiteral("%1 [%2]: %3").arg((clave), QLatin1String(chequeo), (detalle)))); \
    } while (false)

namespace barrido {

// The checks that failed on one screen, by name, while the sweep checks
// its own checks on screens made to fail them.
struct Informe
{
    QMap<QString, QString> fallas;
    static Informe *&actual()
    {
        static Informe *informe = nullptr;
        return informe;
    }
};

} // namespace barrido
