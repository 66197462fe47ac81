#pragma once

// The partner's account statement as a US Letter PDF (612 × 792 points at
// 72 dpi): what his sales entitle him to, what he was paid, the balance,
// every movement with its running balance, and his cars still for sale.

#include "PanelSocio.h"

#include <QByteArray>
#include <QDateTime>

// The whole document, drawn in memory; `ahora` is the generation date printed.
QByteArray documentoEstadoCuenta(const PanelSocio &panel, const QDateTime &ahora = QDateTime::currentDateTime());

// Name the statement file takes.
inline const QString kNombreEstadoCuenta = QStringLiteral("Estado de cuenta velocara.pdf");
