#pragma once

#include "Codec.h"

#include <QUuid>
#include <optional>

// One account kept on this device: dealership staff, a workshop ("TALLER") or
// a partner ("SOCIO", whose session token lives in apiSecret).
struct Perfil
{
    QUuid id;
    QString nombre;
    QString apiKey;
    QString apiSecret;
    std::optional<QString> empresaId;
    std::optional<QString> correo;
    std::optional<QString> tipoCuenta;

    bool operator==(const Perfil &) const = default;

    bool esTaller() const { return tipoCuenta == QStringLiteral("TALLER") && empresaId.has_value(); }
    bool esSocio() const { return tipoCuenta == QStringLiteral("SOCIO"); }

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &Perfil::id),
                          codec::campo("nombre", &Perfil::nombre),
                          codec::campo("apiKey", &Perfil::apiKey),
                          codec::campo("apiSecret", &Perfil::apiSecret),
                          codec::campo("empresaId", &Perfil::empresaId),
                          codec::campo("correo", &Perfil::correo),
                          codec::campo("tipoCuenta", &Perfil::tipoCuenta)};
    }
};

// A key, secret or token that may travel in a header: no CR, LF or other
// control character (they would end the header and start another one).
inline bool credencialValida(QStringView valor)
{
    for (QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// Both credentials of an account can travel in a header.
inline bool credencialesValidas(const Perfil &p)
{
    return credencialValida(p.apiKey) && credencialValida(p.apiSecret);
}

// The standard upper-case 36-character text of a UUID.
inline QString textoUuid(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
