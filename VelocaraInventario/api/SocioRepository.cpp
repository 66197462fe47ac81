/*
 * Turns partner operations into HTTP calls on the shared APIClient: each method builds a path,
 * fills a body struct where one is needed and awaits the reply. The sign-ins go through postPublic
 * and yield a Sesion, whose token the caller hands to the bearer calls. Parameters are taken by
 * value because a coroutine keeps its own copies in its frame, while a reference could dangle once
 * the call suspends.
 */
#include "SocioRepository.h"

#include <QUrl>

// Bodies are built into locals before they are awaited on: g++ 12 destroys
// a braced temporary inside a co_await expression twice.

namespace {
// Carries "no value" over from Decimal to the codec's money type. An amount of 0 stays a present
// 0, so it is not mistaken for the empty value that goes out as null.
std::optional<codec::Monto> comoMonto(const std::optional<Decimal> &d)
{
    return d ? std::optional<codec::Monto>(*d) : std::nullopt;
}
} // namespace

QCoro::Task<std::optional<SocioRepository::Sesion>> SocioRepository::entrarConApple(QString identityToken,
                                                                                      QString nonce)
{
    const CredencialApple credencial{identityToken, nonce};
    const auto r = co_await m_client->postPublic<RespuestaApple>(QStringLiteral("/v1/socio/login-apple"), credencial);
    // A session needs the three values at once, so a reply with a token but no e-mail also counts
    // as not linked. The check must precede the dereferences below, which are undefined on an
    // empty optional.
    if (!r.token || !r.nombre || !r.email)
        co_return std::nullopt;
    co_return Sesion{*r.token, *r.nombre, *r.email};
}

QCoro::Task<SocioRepository::Sesion> SocioRepository::entrar(QString email, QString password,
                                                             std::optional<CredencialApple> apple)
{
    Entrada entrada;
    entrada.email = email;
    entrada.password = password;
    // The token and its nonce are set together, so the body holds both or neither.
    if (apple) {
        entrada.appleToken = apple->identityToken;
        entrada.appleNonce = apple->nonce;
    }
    co_return co_await m_client->postPublic<Sesion>(QStringLiteral("/v1/socio/login"), entrada);
}

QCoro::Task<PanelSocio> SocioRepository::obtenerPanel(QString token, std::optional<QString> desde)
{
    QString ruta = QStringLiteral("/v1/socio/panel");
    // A date such as "2025-03-01" passes through unchanged, since digits and hyphens are not
    // escaped; other text cannot break the query. The encoded bytes are ASCII, so fromLatin1 loses
    // nothing.
    if (desde)
        ruta += QStringLiteral("?desde=") + QString::fromLatin1(QUrl::toPercentEncoding(*desde));
    co_return co_await m_client->requestBearer<PanelSocio>(ruta, token);
}

QCoro::Task<AvisosSocio> SocioRepository::obtenerAvisos(QString token)
{
    co_return co_await m_client->requestBearer<AvisosSocio>(QStringLiteral("/v1/socio/avisos"), token);
}

QCoro::Task<void> SocioRepository::marcarAvisosLeidos(QString token)
{
    co_await m_client->requestBearer<Ignorada>(QStringLiteral("/v1/socio/avisos/leidos"), token, "POST");
}

QCoro::Task<void> SocioRepository::registrarPago(QString token, Decimal monto, QDateTime fecha, QString nota)
{
    // The note starts out absent and is set when there is text, so an empty string is not sent as
    // a note.
    Pago pago{monto, codec::fechaIsoSegundos(fecha), std::nullopt};
    if (!nota.isEmpty())
        pago.nota = nota;
    co_await m_client->escribirBearer(QStringLiteral("/v1/socio/pagos"), token, "POST", pago);
}

QCoro::Task<void> SocioRepository::eliminarPago(QString token, QString pagoId)
{
    co_await m_client->escribirBearer(QStringLiteral("/v1/socio/pagos/") + segmento(pagoId), token, "DELETE");
}

QCoro::Task<void> SocioRepository::guardarCuenta(QString token, QString unidadId, std::optional<Decimal> costoReal,
                                                 std::optional<Decimal> comision)
{
    // Both values go into each request, so passing none for one of them sends null for it instead
    // of leaving it untouched.
    const Cuenta cuenta{comoMonto(costoReal), comoMonto(comision)};
    co_await m_client->escribirBearer(QStringLiteral("/v1/socio/unidades/") + segmento(unidadId)
                                          + QStringLiteral("/cuenta"),
                                      token, "PUT", cuenta);
}

QCoro::Task<void> SocioRepository::guardarPrecio(QString token, QString unidadId, Decimal precioLista,
                                                 std::optional<Decimal> precioOferta)
{
    const Precio precio{precioLista, comoMonto(precioOferta)};
    co_await m_client->escribirBearer(QStringLiteral("/v1/socio/unidades/") + segmento(unidadId)
                                          + QStringLiteral("/precio"),
                                      token, "PUT", precio);
}

QCoro::Task<void> SocioRepository::registrarDispositivo(QString token, QString pushToken)
{
    // Setting just the token keeps the member defaults, so `entorno` goes out as "production".
    Dispositivo dispositivo;
    dispositivo.token = pushToken;
    co_await m_client->requestBearer<Ignorada>(QStringLiteral("/v1/socio/dispositivos"), token, "POST",
                                               dispositivo);
}

QCoro::Task<void> SocioRepository::eliminarDispositivo(QString token, QString pushToken)
{
    // Here the push token is part of the path, so the caller must still have the same text it
    // registered with.
    co_await m_client->requestBearer<Ignorada>(QStringLiteral("/v1/socio/dispositivos/") + segmento(pushToken),
                                               token, "DELETE");
}
