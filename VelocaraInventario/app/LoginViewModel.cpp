#include "LoginViewModel.h"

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

LoginViewModel::LoginViewModel(AuthRepository &auth, ProfilesViewModel &perfiles, SocioRepository socio,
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
    emit estadoChanged();
}

void LoginViewModel::setPassword(const QString &v)
{
    if (v == m_password)
        return;
    const bool tenia = !m_password.trimmed().isEmpty();
    m_password = v;
    emit passwordChanged();
    emit formularioValidoChanged();
    if (tenia != !m_password.trimmed().isEmpty())
        emit estadoChanged();
}

QVariantList LoginViewModel::estado() const
{
    return {m_email, !m_password.trimmed().isEmpty()};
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
    const std::optional<SocioRepository::CredencialApple> porVincular = m_porVincular;
    const auto cancelada = std::make_shared<bool>(false);
    m_cancelada = cancelada;
    const QString que = QStringLiteral("el inicio de sesión de ") + enviado;
    // Its failure is always said by its own screen, never by the window.
    const auto aviso = std::make_shared<AvisoDeEnvio>(
        EnvioFuera{m_envios, que, QStringLiteral("No se pudo iniciar la sesión de ") + enviado + QLatin1Char('.'), {}, {}});
    m_envio = aviso;
    const ResultadoInicio resultado =
        co_await m_perfiles.iniciarSesion(m_auth, m_socio, enviado, password, porVincular, cancelada);
    aviso->terminar(std::nullopt, true);
    // The account was stored whether or not this screen is still there;
    // a cancelled sign-in stored nothing and says nothing.
    if (!yo || *cancelada)
        co_return resultado.entro;
    m_cancelada.reset();
    m_envio.reset();
    if (resultado.credencialAppleUsada)
        m_porVincular.reset();
    if (resultado.error)
        ponerError(*resultado.error);
    ponerIniciando(false);
    co_return resultado.entro;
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
    const ResultadoInicio inicio = co_await m_perfiles.iniciarConApple(m_socio, token, nonce);
    if (!yo)
        co_return inicio.entro;
    if (inicio.entro)
        m_porVincular.reset();
    if (inicio.error)
        ponerError(*inicio.error);
    if (inicio.appleSinVincular) {
        m_porVincular = SocioRepository::CredencialApple{token, nonce};
        ponerAviso(QStringLiteral("Escribe una sola vez el correo y la contraseña de socio que te dio tu "
                                  "administrador. Después entrarás solo con Apple."));
    }
    ponerIniciando(false);
    co_return inicio.entro;
}

void LoginViewModel::entrar()
{
    QPointer<LoginViewModel> yo(this);
    iniciarSesion().then([yo](bool ok) {
        if (ok && yo)
            emit yo->sesionIniciada();
    });
}

void LoginViewModel::cancelar()
{
    if (!m_cancelada)
        return;
    *m_cancelada = true;
    m_cancelada.reset();
    if (m_envio)
        m_envio->terminar(std::nullopt, true);
    m_envio.reset();
    ponerIniciando(false);
}

void LoginViewModel::entrarConApple()
{
    // No Apple sign-in sheet exists on this desktop.
    ponerError(QStringLiteral("Iniciar sesión con Apple no está disponible en esta computadora. "
                              "Entra con tu correo y contraseña de socio."));
}
