#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Links that leave the application (WhatsApp chats, phone calls). Text from a
// server reply or a notice's payload is never opened as it stands: only an
// https link to WhatsApp's own hosts is, and phone numbers enter an address as
// digits only.

// Opens a link with the desktop's handler; true when the desktop took it.
// The program's own is the common `abrirEnlaceEnEscritorio` (AbrirEnlace.h),
// which asks first whether anything takes the link and writes none of it to
// the log; tests give their own.
using AbridorEnlaces = std::function<bool(const QUrl &)>;

// The link in `texto` when it is an https address on a WhatsApp host (wa.me,
// api.whatsapp.com, web.whatsapp.com, whatsapp.com, www.whatsapp.com) with no
// user, no password and no port other than 443; none otherwise.
std::optional<QUrl> enlaceWhatsAppSeguro(const QString &texto);

// The decimal digits of `telefono`, in order ("+52 (614) 123-4567" → "526141234567").
QString soloDigitos(const QString &telefono);

// "tel:" and the phone's digits; none when it has no digit.
std::optional<QUrl> enlaceTelefono(const QString &telefono);

// The click-to-chat address "https://wa.me/" and the phone's digits, a number
// of exactly ten digits getting the country code "52" in front, with `mensaje`
// (when not empty) as the percent-encoded query item "text" ("+" written
// "%2B"). None when the phone has no digit.
std::optional<QUrl> enlaceChatWhatsApp(const QString &telefono, const QString &mensaje = {});
