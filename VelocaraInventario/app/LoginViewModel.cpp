#include "LoginViewModel.h"

#include "APIError.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QUuid>

namespace {
QString recortarEspaciosYTabs(const QString &s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    while (j > i && (s[j - 1] == u' ' || s[j - 1] == u'\t'))
        --j;
    return s.mid(i, j - i);
}

const QString kFallaApple = QStringLiteral("No se pudo entrar con Apple.");
} // namespace

LoginViewModel::LoginViewModel(AuthRepository &auth, ProfilesRepository &perfiles, SocioRepository socio,
                               QObject *parent)
    : QObject(parent), m_auth(auth), m_perfiles(perfiles), m_socio(socio)
{
}

void LoginViewModel::setEmail(const QString &v)
{
    if (v == m_email)
        return;
    m_email = v;
    emit emailChanged();
    emit formularioValidoChanged();
}

void LoginViewModel::setPassword(const QString &v)
{
    if (v == m_password)
        return;
    m_password = v;
    emit passwordChanged();
    emit formularioValidoChanged();
}

bool LoginViewModel::formularioValido() const
{
    return !recortarEspaciosYTabs(m_email).isEmpty() && !m_password.isEmpty() && !m_iniciandoSesion;
}

void LoginViewModel::ponerIniciando(bool v)
{
    if (v == m_iniciandoSesion)
        return;
    m_iniciandoSesion = v;
    emit iniciandoSesionChanged();
    emit formularioValidoChanged();
}

void LoginViewModel::ponerError(std::optional<QString> v)
{
    m_error = std::move(v);
    emit errorChanged();
}

void LoginViewModel::ponerAviso(std::optional<QString> v)
{
    m_aviso = std::move(v);
    emit avisoChanged();
}

QCoro::Task<bool> LoginViewModel::iniciarSesion()
{
    QPointer<LoginViewModel> yo(this);
    ponerError(std::nullopt);
    ponerIniciando(true);
    const QString enviado = m_email.trimmed();
    const QString password = m_password;

    std::exception_ptr falla;
    std::optional<LoginResponse> respuesta;
    try {
        respuesta = co_await m_auth.login(enviado, password);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return false;

    if (respuesta) {
        Perfil p;
        p.id = QUuid::createUuid();
        p.nombre = respuesta->empresa.nombre;
        p.apiKey = respuesta->apiKey;
        p.apiSecret = respuesta->apiSecret;
        p.empresaId = respuesta->empresa.id;
        p.correo = enviado.toLower();
        p.tipoCuenta = respuesta->usuario.tipoCuenta;
        std::optional<QString> fallaAlmacen = m_perfiles.save(p);
        if (!fallaAlmacen)
            fallaAlmacen = m_perfiles.setActiveProfile(p.id);
        ponerIniciando(false);
        if (fallaAlmacen) {
            // The account is useless if it was not kept: say so instead of entering.
            ponerError(*fallaAlmacen);
            co_return false;
        }
        co_return true;
    }

    // A refusal that carries the server's text may be a partner's credentials.
    bool esBadRequest = false;
    try {
        std::rethrow_exception(falla);
    } catch (const APIError &e) {
        esBadRequest = e.tipo() == APIError::Tipo::BadRequest;
    } catch (...) {
    }
    if (esBadRequest) {
        const bool comoSocio = co_await vincularSocio(enviado);
        if (!yo)
            co_return false;
        if (comoSocio) {
            ponerIniciando(false);
            co_return true;
        }
    }
    ponerError(describirError(falla, QStringLiteral("No se pudo iniciar sesión.")));
    ponerIniciando(false);
    co_return false;
}

QCoro::Task<bool> LoginViewModel::vincularSocio(QString email)
{
    QPointer<LoginViewModel> yo(this);
    std::optional<SocioRepository::Sesion> sesion;
    try {
        sesion = co_await m_socio.entrar(email, m_password, m_porVincular);
    } catch (...) {
        co_return false;
    }
    if (!yo)
        co_return false;
    const std::optional<QString> fallaAlmacen = guardarSesionSocio(*sesion);
    if (fallaAlmacen) {
        ponerError(*fallaAlmacen);
        co_return false;
    }
    co_return true;
}

std::optional<QString> LoginViewModel::guardarSesionSocio(const SocioRepository::Sesion &sesion)
{
    m_porVincular.reset();
    const QString correo = sesion.email.toLower();
    std::optional<QUuid> existente;
    for (const Perfil &p : m_perfiles.loadAll()) {
        if (p.tipoCuenta == QStringLiteral("SOCIO") && p.correo == correo) {
            existente = p.id;
            break;
        }
    }
    Perfil p;
    p.id = existente.value_or(QUuid::createUuid());
    p.nombre = sesion.nombre + QStringLiteral(" (socio)");
    p.apiKey = QString();
    p.apiSecret = sesion.token;
    p.correo = correo;
    p.tipoCuenta = QStringLiteral("SOCIO");
    if (auto falla = m_perfiles.save(p))
        return falla;
    return m_perfiles.setActiveProfile(p.id);
}

QString LoginViewModel::sha256Hex(const QString &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString LoginViewModel::configurarSolicitudApple()
{
    m_nonce = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return sha256Hex(m_nonce);
}

QCoro::Task<bool> LoginViewModel::completarApple(ResultadoApple resultado)
{
    QPointer<LoginViewModel> yo(this);
    ponerError(std::nullopt);
    ponerAviso(std::nullopt);
    if (resultado.tipo == ResultadoApple::Tipo::Cancelado)
        co_return false;
    if (resultado.tipo == ResultadoApple::Tipo::Error) {
        ponerError(QStringLiteral(
            "No se pudo entrar con Apple. Revisa que tu dispositivo tenga una cuenta de Apple iniciada."));
        co_return false;
    }
    if (!resultado.identityToken) {
        ponerError(kFallaApple);
        co_return false;
    }
    const QString token = QString::fromUtf8(*resultado.identityToken);
    if (token.toUtf8() != *resultado.identityToken) { // not UTF-8
        ponerError(kFallaApple);
        co_return false;
    }
    ponerIniciando(true);
    const QString nonce = m_nonce;
    std::optional<SocioRepository::Sesion> sesion;
    try {
        sesion = co_await m_socio.entrarConApple(token, nonce);
    } catch (...) {
        if (yo) {
            ponerError(describirError(std::current_exception(), kFallaApple));
            ponerIniciando(false);
        }
        co_return false;
    }
    if (!yo)
        co_return false;
    if (sesion) {
        const auto fallaAlmacen = guardarSesionSocio(*sesion);
        ponerIniciando(false);
        if (fallaAlmacen) {
            ponerError(*fallaAlmacen);
            co_return false;
        }
        co_return true;
    }
    m_porVincular = SocioRepository::CredencialApple{token, nonce};
    ponerAviso(QStringLiteral("Escribe una sola vez el correo y la contraseña de socio que te dio tu administrador. "
                              "Después entrarás solo con Apple."));
    ponerIniciando(false);
    co_return false;
}

void LoginViewModel::entrar()
{
    QPointer<LoginViewModel> yo(this);
    iniciarSesion().then([yo](bool ok) {
        if (ok && yo)
            emit yo->sesionIniciada();
    });
}

void LoginViewModel::entrarConApple()
{
    // No Apple sign-in sheet exists on this desktop.
    ponerError(QStringLiteral("Iniciar sesión con Apple no está disponible en esta computadora. "
                              "Entra con tu correo y contraseña de socio."));
}
