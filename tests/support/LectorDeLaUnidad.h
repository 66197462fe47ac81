#pragma once

// The NFC reader held to a tag: every scan reads the tag of the demo unit in
// the workshop (veh-008), as a user holding that unit's key ring would. The
// desktop has no reader of its own, and a unit's full sheet opens only from
// a scan.

#include "control/EtiquetaNFC.h"

#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>

class LectorDeLaUnidad final : public LectorNFC
{
public:
    // `base`: the demo server's address, which the tag's link points at.
    explicit LectorDeLaUnidad(QString base) : m_base(std::move(base)) {}
    bool disponible() const override { return true; }
    void leer(std::function<void(ResultadoLectura)> alTerminar) override
    {
        const QUrl enlace(m_base + QStringLiteral("/u?t=tk-veh-008"));
        QTimer::singleShot(0, [alTerminar = std::move(alTerminar), enlace] { alTerminar(ResultadoLectura::exito(enlace)); });
    }

private:
    QString m_base;
};
