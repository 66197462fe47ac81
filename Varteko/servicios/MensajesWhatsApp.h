#pragma once

#include "AjustesTaller.h"
#include "Cargos.h"
#include "Modelos.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace Varteko {

// The host of the click-to-chat links.
inline constexpr char kHostWhatsApp[] = "wa.me";

// A telephone as typed, as the number a chat link carries: every numeric
// character kept in order, everything else dropped; exactly ten left get the
// country code "52" in front, any other count stays as it is.
QString telefonoWhatsApp(const QString &telefono);

// "https://wa.me/<number>?text=<texto>", the text percent-encoded for a query
// ("+" as "%2B"). An empty telephone still gives a link. None when the number
// holds a character that is not an ASCII digit (a fraction or another
// script's numeral), since such a number cannot name a chat.
std::optional<QUrl> enlaceWhatsApp(const QString &telefono, const QString &texto);

// The customer's message for the order's state and kind of service, with the
// workshop's name, opening hours and address from its settings; `cuenta` gives
// the balance the "ready" message tells; `ahora` is the delivery moment of a
// delivered order without a delivery date.
QString mensajeWhatsApp(const Orden &orden, const CuentaOrden &cuenta, const AjustesTaller &ajustes,
                        const QDateTime &ahora = QDateTime::currentDateTimeUtc());

// The same, with the order's account read from `almacen`.
QString mensajeWhatsApp(const Orden &orden, const AlmacenTaller &almacen, const AjustesTaller &ajustes,
                        const QDateTime &ahora = QDateTime::currentDateTimeUtc());

} // namespace Varteko
