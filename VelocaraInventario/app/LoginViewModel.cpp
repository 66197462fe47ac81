/*
 * Holds what is typed in the sign-in form and runs its two ways in. An e-mail sign-in is packed
 * with copies of all it needs into a job, run by the window's `m_envios` when there is one and
 * awaited here otherwise; its outcome reaches the form through `oir`. An Apple sign-in whose
 * account is not linked yet leaves its credential in `m_porVincular`, and the next e-mail sign-in
 * carries it along. The screen may be destroyed during a wait, so members are touched afterwards
 * only behind a `QPointer` or a connection bound to this object.
 */
#include "LoginViewModel.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QUuid>

namespace {
// Strips spaces and tabs only; a line break counts as content. For " a\t" `i` stops at 1 and `j`
// at 2, which leaves "a"; a text of blanks alone ends with both equal and gives an empty one.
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
    // `estado` tells only whether a password was typed, so its signal is sent when that flips:
    // going from nothing to "a" sends it, from "a" to "ab" does not.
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

// The form's validity depends on this flag, so both signals go out together.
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
    // Shared with the job: `cancelar` sets it through `m_cancelada`, and the job sees the change
    // even when this object is gone.
    const auto cancelada = std::make_shared<bool>(false);
    m_cancelada = cancelada;
    const QString que = QStringLiteral("el inicio de sesión de ") + enviado;
    // The whole sign-in, by value (the accounts and the repository live as
    // long as the program): the account is stored whether or not this
    // screen is still there; a cancelled one stores nothing and says nothing.
    // Its refusal is this screen's alone to say (`resultado`): the window
    // has no screen to open again for it, so it never makes it a notice,
    // and a sign-in whose screen went is given up.
    const auto resultado = std::make_shared<ResultadoInicio>();
    TrabajoEnvio trabajo{
        que, QStringLiteral("No se pudo iniciar la sesión de ") + enviado + QLatin1Char('.'),
        [&perfiles = m_perfiles, &auth = m_auth, socio = m_socio, enviado, password = m_password,
         porVincular = m_porVincular, cancelada, resultado]() -> QCoro::Task<std::optional<QString>> {
            *resultado = co_await perfiles.iniciarSesion(auth, socio, enviado, password, porVincular, cancelada);
            co_return std::nullopt;
        }};
    if (m_envios) {
        QPointer<EnvioEnCurso> envio = m_envios->enviar(std::move(trabajo), this);
        m_envio = envio;
        // With `this` as context the connection dies with the screen, so `oir` never runs on a
        // destroyed object.
        connect(envio, &EnvioEnCurso::terminado, this, [this, resultado] { oir(*resultado); });
        co_await EnvioEnCurso::esperar(envio);
        // `resultado` is shared and can be read here even if the screen is gone; members cannot.
        co_return resultado->entro;
    }
    // `trabajo` stays in this frame until the job ends, because the running job still uses the
    // captures stored in it.
    co_await trabajo.hacer();
    // After a cancellation the form was already released and may have started another sign-in,
    // whose state `oir` would wipe.
    if (yo && !*cancelada)
        oir(*resultado);
    co_return resultado->entro;
}

void LoginViewModel::oir(const ResultadoInicio &resultado)
{
    m_cancelada.reset();
    m_envio = nullptr;
    // A credential that was not used stays for the next attempt.
    if (resultado.credencialAppleUsada)
        m_porVincular.reset();
    if (resultado.error)
        ponerError(*resultado.error);
    ponerIniciando(false);
}

QString LoginViewModel::sha256Hex(const QString &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString LoginViewModel::configurarSolicitudApple()
{
    // Two UUIDs of 36 characters, hyphens included, make a nonce of 72. Each call replaces the
    // previous nonce, so `completarApple` must answer the latest request.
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
    // Invalid bytes decode to U+FFFD, so encoding the text again gives other bytes: a lone 0xFF
    // would return as EF BF BD and be refused.
    const QString token = QString::fromUtf8(*resultado.identityToken);
    if (token.toUtf8() != *resultado.identityToken) { // not UTF-8
        ponerError(kFallaApple);
        co_return false;
    }
    ponerIniciando(true);
    // Copied before the wait, since a new request may replace `m_nonce` meanwhile; the token and
    // its own nonce must stay paired for the linking.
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
    // The task is not awaited; its continuation may run after the screen is gone, hence the
    // guarded pointer.
    iniciarSesion().then([yo](bool ok) {
        if (ok && yo)
            emit yo->sesionIniciada();
    });
}

void LoginViewModel::cancelar()
{
    // Only an e-mail sign-in under way sets this pointer; without one there is nothing to drop.
    if (!m_cancelada)
        return;
    *m_cancelada = true;
    m_cancelada.reset();
    if (m_envio)
        m_envio->cancelar();
    m_envio = nullptr;
    ponerIniciando(false);
}

void LoginViewModel::entrarConApple()
{
    // No Apple sign-in sheet exists on this desktop.
    ponerError(QStringLiteral("Iniciar sesión con Apple no está disponible en esta computadora. "
                              "Entra con tu correo y contraseña de socio."));
}
