#pragma once

#include "AlmacenSecretos.h"

#include <QCoroTask>

#include <optional>

// Reads an item that QtKeychain stored through libsecret (attributes "user",
// "server" and "type", "plaintext" or "base64") straight from the freedesktop
// Secret Service over Qt D-Bus, without loading libsecret and the GLib object
// and I/O libraries it brings: the accounts are read before the first frame,
// and those cost the start-up more time and memory than the rest of it.
//
// It answers only where QtKeychain would itself use the Secret Service (no
// KDE session, no other backend asked for in QTKEYCHAIN_BACKEND) and the
// answer is plain: the item, no such item, or no service on the bus. A locked
// item (which needs the service's unlock prompt), an unexpected reply or a
// KDE session give nothing, and the caller asks QtKeychain.
QCoro::Task<std::optional<LecturaSecreto>> leerDelServicioDeSecretos(QString servicio, QString clave);
