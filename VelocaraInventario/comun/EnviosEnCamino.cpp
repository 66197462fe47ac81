/*
 * Keeps two lists, the requests on their way and the failure notices, and turns an entry of the
 * first into one of the second when a request fails out of sight. An entry begins in `empezar`,
 * called by `enviar` or by an `AvisoDeEnvio`, and ends in `terminar`, or in `quitarDelCamino` when
 * it is given up. For `enviar`, the coroutine `correr` awaits the work, tells the listening screen
 * and then calls `terminar`. Each entry carries the account active at its start, and notices are
 * filtered by `m_cuenta` when read, so a change of account moves nothing.
 */
#include "EnviosEnCamino.h"

#include "FormulariosAbiertos.h"

#include <QCoroSignal>
#include <QCoroTimer>

#include <algorithm>

namespace {
// "Se está enviando la venta de …", or "Se están enviando … y 2 más".
QString queSeEnvia(const QString &que, qsizetype cuantos)
{
    return cuantos == 1 ? QStringLiteral("Se está enviando %1").arg(que)
                        : QStringLiteral("Se están enviando %1 y %2 más").arg(que).arg(cuantos - 1);
}
} // namespace

// What was typed is not lost while it is being sent: the question names the
// request, and what leaving does to it.
QString EnviosEnCamino::textoEnCamino() const
{
    if (m_enCamino.isEmpty())
        return {};
    // Counts the requests of every account, since leaving affects them all. The newest one gives
    // its name; `constLast` needs the list not to be empty, hence the test above.
    return queSeEnvia(m_enCamino.constLast().que, m_enCamino.size())
        + QStringLiteral(": si sales ahora, no sabrás si llegó.");
}

QString EnviosEnCamino::textoCambioCuenta() const
{
    if (m_enCamino.isEmpty())
        return {};
    return queSeEnvia(m_enCamino.constLast().que, m_enCamino.size())
        + QStringLiteral(": sigue en camino y, si no llega, lo verás al volver a esta cuenta.");
}

QString EnviosEnCamino::textoCierreDe(const QString &cuenta) const
{
    QString que;
    qsizetype cuantos = 0;
    for (const EnCamino &e : m_enCamino)
        if (e.cuenta == cuenta && !e.sinCuenta) {
            // Overwritten at each match, so the account's newest request is the one named.
            que = e.que;
            ++cuantos;
        }
    if (cuantos == 0)
        return {};
    return queSeEnvia(que, cuantos) + QStringLiteral(": si cierras esta sesión, no sabrás si llegó.");
}

bool EnviosEnCamino::hayAvisos() const
{
    return std::any_of(m_avisos.cbegin(), m_avisos.cend(), [this](const Aviso &a) { return a.cuenta == m_cuenta; });
}

QVariantList EnviosEnCamino::avisos() const
{
    QVariantList r;
    for (const Aviso &a : m_avisos)
        if (a.cuenta == m_cuenta)
            r.append(QVariantMap{{QStringLiteral("id"), a.id},
                                 {QStringLiteral("texto"), a.texto},
                                 {QStringLiteral("reabrible"), a.reabrir.hoja.isValid()}});
    return r;
}

quint64 EnviosEnCamino::empezar(const QString &que, const QString &siFalla)
{
    return empezar(que, siFalla, {});
}

quint64 EnviosEnCamino::empezar(const QString &que, const QString &siFalla, const QString &clave)
{
    // Numbers start at 1 and only go up, and the account is fixed here: a later `ponerCuenta` does
    // not change whose request it is.
    const quint64 id = m_siguiente++;
    m_enCamino.append({id, m_cuenta, que, siFalla, clave});
    emit enCaminoChanged();
    return id;
}

bool EnviosEnCamino::enCaminoDe(const QString &clave) const
{
    // Requests that name nothing share the key "", so without this test they would match one
    // another.
    return !clave.isEmpty()
        && std::any_of(m_enCamino.cbegin(), m_enCamino.cend(), [&](const EnCamino &e) { return e.clave == clave; });
}

void EnviosEnCamino::terminar(quint64 id, const std::optional<QString> &falla, bool aLaVista, Reapertura reabrir)
{
    // A number no longer in the list (already ended, or given up) ends here: no signal and no
    // notice.
    const auto it = std::find_if(m_enCamino.begin(), m_enCamino.end(), [id](const EnCamino &e) { return e.id == id; });
    if (it == m_enCamino.end())
        return;
    // Copied because erasing invalidates `it`. The entry goes before the signal, so whoever reads
    // `enCamino` on hearing it sees the new state.
    const EnCamino envio = *it;
    m_enCamino.erase(it);
    emit enCaminoChanged();
    if (!falla && !envio.clave.isEmpty())
        emit cambioAceptado(envio.clave);
    // Past this line there is a failure to keep. With `siFalla` "No se guardó." and a failure "El
    // VIN ya existe." the notice reads "No se guardó. El VIN ya existe."; an empty failure text
    // leaves `siFalla` alone.
    if (!falla || aLaVista || envio.sinCuenta)
        return;
    // Kept for its own account, even while another one is active. A reply
    // that never came is no refusal: the change may have been made.
    const QString texto = !m_sinRespuesta.isEmpty() && *falla == m_sinRespuesta
        ? QStringLiteral("No se sabe si llegó %1: el servidor no respondió a tiempo.").arg(envio.que)
        : falla->isEmpty() ? envio.siFalla
                           : envio.siFalla + QLatin1Char(' ') + *falla;
    m_avisos.append({int(id), envio.cuenta, texto, std::move(reabrir)});
    if (envio.cuenta == m_cuenta)
        emit avisosChanged();
}

namespace {
void descartar(const EnviosEnCamino::Reapertura &r)
{
    // Calling an empty `std::function` throws, and a notice need not have this callback.
    if (r.alDescartar)
        r.alDescartar();
}
} // namespace

void EnviosEnCamino::cerrarAviso(int id)
{
    const auto n = m_avisos.removeIf([this, id](const Aviso &a) {
        if (a.id != id || a.cuenta != m_cuenta)
            return false;
        // Runs while `m_avisos` is being filtered, so the callback must not change that list.
        descartar(a.reabrir);
        return true;
    });
    if (n > 0)
        emit avisosChanged();
}

QVariant EnviosEnCamino::reabrir(int id)
{
    const auto it = std::find_if(m_avisos.begin(), m_avisos.end(),
                                 [this, id](const Aviso &a) { return a.id == id && a.cuenta == m_cuenta; });
    if (it == m_avisos.end() || !it->reabrir.hoja.isValid())
        return QVariantMap{};
    QVariantMap propiedades = it->reabrir.valores;
    // An object destroyed meanwhile still gets its key, with a null pointer. Objects go in after
    // the values and win over a value of the same name.
    for (auto o = it->reabrir.objetos.cbegin(); o != it->reabrir.objetos.cend(); ++o)
        propiedades.insert(o.key(), QVariant::fromValue(o.value().data()));
    // Taken out before `erase`, which invalidates `it`. `alDescartar` is not called on this path.
    const QUrl hoja = it->reabrir.hoja;
    const bool pagina = it->reabrir.pagina;
    m_avisos.erase(it);
    emit avisosChanged();
    return QVariantMap{{QStringLiteral("hoja"), hoja},
                       {QStringLiteral("propiedades"), propiedades},
                       {QStringLiteral("pagina"), pagina}};
}

void EnviosEnCamino::ponerCuenta(const QString &cuenta)
{
    if (cuenta == m_cuenta)
        return;
    // Both sides of the switch count: going from an account with one notice to one with none
    // empties the list, and that must be told too.
    const bool antes = hayAvisos();
    m_cuenta = cuenta;
    if (antes || hayAvisos())
        emit avisosChanged();
}

void EnviosEnCamino::conservarCuentas(const QStringList &cuentas)
{
    // The mark is never taken back, even if the account returns. The request itself runs on and
    // still counts in `textoEnCamino`.
    for (EnCamino &e : m_enCamino)
        if (!cuentas.contains(e.cuenta))
            e.sinCuenta = true;
    const bool antes = hayAvisos();
    const auto n = m_avisos.removeIf([&cuentas](const Aviso &a) {
        if (cuentas.contains(a.cuenta))
            return false;
        descartar(a.reabrir);
        return true;
    });
    if (n > 0 && (antes || hayAvisos()))
        emit avisosChanged();
}

EnvioEnCurso::EnvioEnCurso(quint64 id, QString clave, EnviosEnCamino::Reapertura reabrir, QObject *parent)
    : QObject(parent), m_id(id), m_clave(std::move(clave)), m_reabrir(std::move(reabrir))
{
}

void EnvioEnCurso::escuchar(QObject *pantalla)
{
    // Otherwise the destruction of the previous screen would clear the new one.
    disconnect(m_alIrse);
    m_pantalla = pantalla;
    if (pantalla)
        m_alIrse = connect(pantalla, &QObject::destroyed, this, [this] { m_pantalla = nullptr; });
    // Called for its side effect: if a form on show holds the screen now, that is noted, and a
    // later answer can tell that the screen was left.
    escuchado();
}

bool EnvioEnCurso::escuchado() const
{
    if (!m_pantalla)
        return false;
    auto *envios = qobject_cast<EnviosEnCamino *>(parent());
    if (FormulariosAbiertos::muestra(m_pantalla)) {
        if (envios)
            envios->vistoEnForma(m_pantalla);
        return true;
    }
    // No form on show holds it now. If one ever did, the screen was left and this is false; if
    // none did, its existence is enough.
    return !envios || !envios->fueVistoEnForma(m_pantalla);
}

void EnviosEnCamino::vistoEnForma(QObject *pantalla)
{
    // Destroyed screens leave null pointers behind; dropping them here keeps the list from
    // growing.
    m_vistosEnForma.removeAll(nullptr);
    if (!m_vistosEnForma.contains(pantalla))
        m_vistosEnForma.append(pantalla);
}

bool EnviosEnCamino::fueVistoEnForma(const QObject *pantalla) const
{
    return std::any_of(m_vistosEnForma.cbegin(), m_vistosEnForma.cend(),
                       [pantalla](const QPointer<QObject> &p) { return p == pantalla; });
}

void EnvioEnCurso::soltar()
{
    escuchar(nullptr);
}

void EnvioEnCurso::cancelar()
{
    if (m_cancelado || m_respondido)
        return;
    soltar();
    // Set before `quitarDelCamino`, whose signal wakes `esperar`: that loop must find the request
    // answered, and `m_aceptado` still false. The task is not stopped; `correr` sees the mark when
    // it ends and deletes the object.
    m_cancelado = true;
    // Given up is answered, for who waits on it.
    m_respondido = true;
    if (auto *envios = qobject_cast<EnviosEnCamino *>(parent()))
        envios->quitarDelCamino(m_id);
}

void EnviosEnCamino::quitarDelCamino(quint64 id)
{
    if (m_enCamino.removeIf([id](const EnCamino &e) { return e.id == id; }) > 0)
        emit enCaminoChanged();
}

QCoro::Task<bool> EnvioEnCurso::esperar(QPointer<EnvioEnCurso> envio)
{
    // The signal fires for any request that starts or ends, so each wake-up checks this one again.
    QPointer<EnviosEnCamino> envios = envio ? qobject_cast<EnviosEnCamino *>(envio->parent()) : nullptr;
    // Its answer takes it off the way (`enCaminoChanged`) before the object goes.
    while (envio && envios && !envio->m_respondido)
        co_await qCoro(envios.data(), &EnviosEnCamino::enCaminoChanged);
    co_return envio && envio->m_aceptado;
}

EnvioEnCurso *EnviosEnCamino::enviar(TrabajoEnvio trabajo, QObject *pantalla)
{
    // Registered before the work starts, because `hacer` may finish without ever suspending.
    const quint64 id = empezar(trabajo.que, trabajo.siFalla, trabajo.clave);
    auto *envio = new EnvioEnCurso(id, trabajo.clave, std::move(trabajo.reabrir), this);
    envio->escuchar(pantalla);
    correr(envio, std::move(trabajo.hacer));
    // Still false while `correr` runs for the first time, which is how it knows that the caller
    // does not have the object yet.
    envio->m_entregado = true;
    return envio;
}

QCoro::Task<void> EnviosEnCamino::correr(QPointer<EnvioEnCurso> envio,
                                         std::function<QCoro::Task<std::optional<QString>>()> hacer)
{
    // This object lives as long as the program; the request's own object
    // goes only here, once it is answered.
    std::optional<QString> falla;
    try {
        falla = co_await hacer();
    } catch (...) {
        // An empty string is still a failure, told with `siFalla` alone; only an empty optional
        // means accepted.
        falla = m_describirFalla ? m_describirFalla(std::current_exception()) : QString();
    }
    // A request that ended without waiting (no connection, a refusal
    // before anything went out) ended inside `enviar`: its screen had
    // no way to listen yet, so the outcome waits for the next turn.
    if (envio && !envio->m_entregado)
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // The request's object is a child of this one, so null here can mean that `this` is gone as
    // well: no member may be touched.
    if (!envio)
        co_return;
    if (envio->m_cancelado) {
        envio->deleteLater();
        co_return;
    }
    // Both are set before `terminar` emits `enCaminoChanged`, on which `esperar` reads them.
    envio->m_respondido = true;
    envio->m_aceptado = !falla;
    // Asked before `terminado` is emitted, since a screen may close itself on hearing it and would
    // then no longer count as on show.
    const bool aLaVista = envio->escuchado();
    Reapertura reabrir = std::move(envio->m_reabrir);
    if (falla)
        reabrir.valores.insert(QStringLiteral("fallaPrevia"), *falla);
    // Told to the screen before the request stops being on its way, so that
    // what it shows and what the window asks agree.
    if (envio->m_pantalla)
        emit envio->terminado(!falla, falla.value_or(QString()));
    terminar(envio->id(), falla, aLaVista, std::move(reabrir));
    // Deferred, so that a waiter woken by `terminar` can still read the result.
    envio->deleteLater();
}

AvisoDeEnvio::AvisoDeEnvio(EnvioFuera fuera) : m_fuera(std::move(fuera))
{
    if (m_fuera.envios)
        m_id = m_fuera.envios->empezar(m_fuera.que, m_fuera.siFalla, m_fuera.clave);
}

AvisoDeEnvio::~AvisoDeEnvio()
{
    // Ends with no failure text, so no notice is made.
    if (!m_terminado)
        terminar(std::nullopt, true);
}

void AvisoDeEnvio::terminar(const std::optional<QString> &falla, bool aLaVista)
{
    // Set first, so the destructor does not end the request a second time.
    m_terminado = true;
    if (!m_fuera.envios)
        return;
    EnviosEnCamino::Reapertura reabrir = std::move(m_fuera.reabrir);
    if (falla)
        reabrir.valores.insert(QStringLiteral("fallaPrevia"), *falla);
    m_fuera.envios->terminar(m_id, falla, aLaVista, std::move(reabrir));
}

