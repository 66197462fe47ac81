/*
 * Keeps a copy of the repository's accounts and active id for the screens, and runs the sign-ins
 * that add to them. A change goes to the repository first; `recargar` then copies the stored state
 * back and emits the signals. Staff sign-ins save through `guardarYPublicar`, and partner ones
 * reach it through `guardarSesionSocio`. The view model may be destroyed while a coroutine waits,
 * so each keeps a QPointer to it and checks that before touching members again.
 */
#include "ProfilesViewModel.h"

#include "APIError.h"
#include "TextoAcotado.h"

#include <QPointer>
#include <QVariantMap>

ProfilesViewModel::ProfilesViewModel(ProfilesRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
    // If the store has not answered yet, this load finds no accounts and the continuation below
    // brings the real ones. Nobody can be connected during construction, so the signals of this
    // first load reach no one.
    recargar();
    // A store that answers later (the system's keychain) is published when it does.
    if (!m_repository.preparado()) {
        QPointer<ProfilesViewModel> yo(this);
        m_repository.preparar().then([yo] {
            if (yo)
                yo->recargar();
        });
    }
}

// Searches the copy held here and does not ask the repository, so the answer agrees with what was
// last published.
std::optional<Perfil> ProfilesViewModel::perfilActivo() const
{
    if (!m_perfilActivoId)
        return std::nullopt;
    for (const Perfil &p : m_perfiles)
        if (p.id == *m_perfilActivoId)
            return p;
    return std::nullopt;
}

QVariantList ProfilesViewModel::perfilesParaVista() const
{
    QVariantList filas;
    filas.reserve(m_perfiles.size());
    // With no active id, the `&&` stops before the empty optional is dereferenced and every row
    // gets false.
    for (const Perfil &p : m_perfiles)
        filas.append(QVariantMap{{QStringLiteral("id"), textoUuid(p.id)},
                                 {QStringLiteral("nombre"), textoAcotado(p.nombre, kLargoFila)},
                                 {QStringLiteral("activo"), m_perfilActivoId && p.id == *m_perfilActivoId}});
    return filas;
}

QString ProfilesViewModel::perfilActivoIdTexto() const
{
    return m_perfilActivoId ? textoUuid(*m_perfilActivoId) : QString();
}

QString ProfilesViewModel::nombrePerfilActivo() const
{
    const auto activo = perfilActivo();
    return activo ? textoAcotado(activo->nombre, kLargoFila) : QString();
}

void ProfilesViewModel::recargar()
{
    // Both are read before either is published, so whoever reacts to the list
    // already sees the matching active id.
    m_perfiles = m_repository.loadAll();
    const auto activo = m_repository.activeProfile();
    m_perfilActivoId = activo ? std::optional<QUuid>(activo->id) : std::nullopt;
    emit perfilesChanged();
    // Needed even when the id is the same: the active account's name is notified by this signal
    // too, and may have changed under that id.
    emit perfilActivoIdChanged();
    const QString aviso = m_repository.avisoAlmacen();
    if (aviso != m_avisoAlmacen) {
        m_avisoAlmacen = aviso;
        emit avisoAlmacenChanged();
    }
}

QCoro::Task<bool> ProfilesViewModel::activarCuenta(QString idTexto)
{
    QPointer<ProfilesViewModel> yo(this);
    // Only the format is checked here. A well-formed id that is not listed still goes to the
    // repository, and the reload shows which account ended up active.
    const auto id = uuidDesdeTexto(idTexto);
    if (!id) {
        ponerError(QStringLiteral("No se encontró la cuenta."));
        co_return false;
    }
    const std::optional<QString> fallo = co_await m_repository.setActiveProfile(*id);
    if (!yo)
        co_return false;
    // Reloads after a refusal too, so the screens show what the store really holds. The empty text
    // passed next on success clears an earlier error.
    recargar();
    ponerError(fallo.value_or(QString()));
    co_return !fallo;
}

QCoro::Task<bool> ProfilesViewModel::quitarCuenta(QString idTexto)
{
    QPointer<ProfilesViewModel> yo(this);
    const auto id = uuidDesdeTexto(idTexto);
    // Text that is no UUID leaves `id` empty, so nothing matches and it ends in the same message
    // as an unknown account.
    const auto it = std::find_if(m_perfiles.cbegin(), m_perfiles.cend(),
                                 [&](const Perfil &p) { return id && p.id == *id; });
    if (it == m_perfiles.cend()) {
        ponerError(QStringLiteral("No se encontró la cuenta."));
        co_return false;
    }
    // Copied because a reload during the wait replaces `m_perfiles` and would leave the iterator
    // dangling.
    const Perfil perfil = *it;
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (alCerrarSesion)
        alCerrarSesion(perfil);
    const std::optional<QString> fallo = co_await m_repository.deleteProfile(perfil.id);
    if (!yo)
        co_return false;
    recargar();
    ponerError(fallo.value_or(QString()));
    co_return !fallo;
}

QCoro::Task<std::optional<QString>> ProfilesViewModel::guardarYPublicar(Perfil perfil)
{
    QPointer<ProfilesViewModel> yo(this);
    const std::optional<QString> fallo = co_await m_repository.guardarYActivar(perfil);
    // After a failure there is nothing new to publish. The reason goes back to the caller and is
    // not put in `error`.
    if (yo && !fallo)
        recargar();
    co_return fallo;
}

QCoro::Task<ResultadoInicio> ProfilesViewModel::iniciarSesion(
    AuthRepository &auth, SocioRepository socio, QString email, QString password,
    std::optional<SocioRepository::CredencialApple> porVincular, std::shared_ptr<const bool> cancelada)
{
    QPointer<ProfilesViewModel> yo(this);
    // Reads the flag afresh at each call, since it can change during any wait. A null pointer
    // means the sign-in cannot be cancelled.
    const auto sigue = [&cancelada] { return !cancelada || !*cancelada; };
    ResultadoInicio resultado;
    // Kept for later because C++ does not allow co_await inside a catch handler, and the partner
    // retry has to wait.
    std::exception_ptr falla;
    std::optional<LoginResponse> respuesta;
    try {
        respuesta = co_await auth.login(email, password);
    } catch (...) {
        falla = std::current_exception();
    }
    // The result returned here has `entro` false and no error, which tells a cancelled sign-in
    // from a failed one.
    if (!yo || !sigue())
        co_return resultado;

    if (respuesta) {
        Perfil p;
        // A fresh id makes the repository append this account, whereas a returning partner keeps
        // its stored id.
        p.id = QUuid::createUuid();
        p.nombre = respuesta->empresa.nombre;
        p.apiKey = respuesta->apiKey;
        p.apiSecret = respuesta->apiSecret;
        p.empresaId = respuesta->empresa.id;
        p.correo = email.toLower();
        p.tipoCuenta = respuesta->usuario.tipoCuenta;
        // The account is useless if it was not kept: say so instead of entering.
        resultado.error = co_await guardarYPublicar(p);
        resultado.entro = !resultado.error;
        co_return resultado;
    }

    // A refusal that carries the server's text may be a partner's credentials.
    bool esBadRequest = false;
    // Rethrown just to learn its type. Only an APIError of type BadRequest leads to the partner
    // retry; any other failure goes straight to the error text at the end.
    try {
        std::rethrow_exception(falla);
    } catch (const APIError &e) {
        esBadRequest = e.tipo() == APIError::Tipo::BadRequest;
    } catch (...) {
    }
    if (esBadRequest) {
        std::optional<SocioRepository::Sesion> sesion;
        try {
            sesion = co_await socio.entrar(email, password, porVincular);
        } catch (...) {
            // The partner retry fails silently: the staff error is shown.
        }
        // A cancellation during the retry drops the partner session before it is stored.
        if (!yo || !sigue())
            co_return resultado;
        if (sesion) {
            // Set before saving, so it stays true even if the store then fails: the server has
            // already accepted the credential.
            resultado.credencialAppleUsada = porVincular.has_value();
            resultado.error = co_await guardarSesionSocio(*sesion);
            // The partner was signed in: a failure here is the store's, and its
            // reason is what the user needs, not the staff refusal.
            resultado.entro = !resultado.error;
            co_return resultado;
        }
    }
    // Reached only when the staff login threw, so `falla` always holds an exception here.
    resultado.error = describirError(falla, QStringLiteral("No se pudo iniciar sesión."));
    co_return resultado;
}

QCoro::Task<ResultadoInicio> ProfilesViewModel::iniciarConApple(SocioRepository socio, QString token, QString nonce)
{
    QPointer<ProfilesViewModel> yo(this);
    ResultadoInicio resultado;
    std::optional<SocioRepository::Sesion> sesion;
    try {
        sesion = co_await socio.entrarConApple(token, nonce);
    } catch (...) {
        resultado.error = describirError(std::current_exception(), QStringLiteral("No se pudo entrar con Apple."));
        co_return resultado;
    }
    if (!yo)
        co_return resultado;
    // An empty session is an answer, not a failure, so `error` stays empty and the flag alone
    // tells the caller.
    if (!sesion) {
        resultado.appleSinVincular = true;
        co_return resultado;
    }
    resultado.error = co_await guardarSesionSocio(*sesion);
    resultado.entro = !resultado.error;
    co_return resultado;
}

QCoro::Task<std::optional<QString>> ProfilesViewModel::guardarSesionSocio(SocioRepository::Sesion sesion)
{
    // The token travels as a bearer header: one that cannot is refused here.
    if (!credencialValida(sesion.token))
        co_return APIError::decodingError().descripcion();
    // Partner accounts are stored with their e-mail in lower case, so the search below matches
    // whatever case the server sends.
    const QString correo = sesion.email.toLower();
    std::optional<QUuid> existente;
    // Both type and e-mail must match, otherwise a partner session could overwrite a staff account
    // that has the same e-mail.
    for (const Perfil &p : m_repository.loadAll()) {
        if (p.tipoCuenta == QStringLiteral("SOCIO") && p.correo == correo) {
            existente = p.id;
            break;
        }
    }
    Perfil p;
    p.id = existente.value_or(QUuid::createUuid());
    p.nombre = sesion.nombre + QStringLiteral(" (socio)");
    p.apiKey = QString();
    // A partner has no key pair: its bearer token is kept in `apiSecret`, where PushRegistrar
    // reads it for accounts of type SOCIO.
    p.apiSecret = sesion.token;
    p.correo = correo;
    p.tipoCuenta = QStringLiteral("SOCIO");
    co_return co_await guardarYPublicar(p);
}

void ProfilesViewModel::ponerError(const QString &texto)
{
    // The same failure twice in a row signals once; a success in between clears the text, so the
    // next failure signals again.
    if (texto == m_error)
        return;
    m_error = texto;
    emit errorChanged();
}
