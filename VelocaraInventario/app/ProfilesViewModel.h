#pragma once

#include "AuthRepository.h"
#include "ProfilesRepository.h"
#include "SocioRepository.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// How a sign-in ended.
struct ResultadoInicio
{
    bool entro = false;                 // an account was saved and made active
    std::optional<QString> error;       // what to show, when it did not
    bool credencialAppleUsada = false;  // a pending Apple credential went to the server and was linked
    bool appleSinVincular = false;      // the server does not know this Apple identity yet
};

// The accounts of this device and the active one, as the screens show them.
// Its values change only through `recargar`, which every writer calls after
// writing.
//
// Sign-ins run here, not in the screen that starts them: one whose screen
// closes while it waits for the server still saves its account, makes it
// active and publishes it.
class ProfilesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La aplicación crea el único modelo de cuentas.")
    // One entry per account, in stored order: {id, nombre, activo}; the names
    // (as the server named the account) cut to a row's length, as is the active one's.
    Q_PROPERTY(QVariantList perfiles READ perfilesParaVista NOTIFY perfilesChanged)
    // Upper-case UUID text; empty when no account is active.
    Q_PROPERTY(QString perfilActivoId READ perfilActivoIdTexto NOTIFY perfilActivoIdChanged)
    Q_PROPERTY(bool hayPerfilActivo READ hayPerfilActivo NOTIFY perfilActivoIdChanged)
    Q_PROPERTY(QString nombrePerfilActivo READ nombrePerfilActivo NOTIFY perfilActivoIdChanged)
    // Where accounts are kept, when the user needs to know (no system keychain,
    // stored accounts that cannot be read); empty otherwise.
    Q_PROPERTY(QString avisoAlmacen READ avisoAlmacen NOTIFY avisoAlmacenChanged)
    // Why the last change of accounts did not go through; empty after one that did.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // `repository` must outlive the view model. Loads the accounts at once.
    explicit ProfilesViewModel(ProfilesRepository &repository, QObject *parent = nullptr);

    const QList<Perfil> &perfiles() const { return m_perfiles; }
    std::optional<QUuid> perfilActivoId() const { return m_perfilActivoId; }
    // The listed account whose id is the active one.
    std::optional<Perfil> perfilActivo() const;
    bool hayPerfilActivo() const { return perfilActivo().has_value(); }
    ProfilesRepository &repository() { return m_repository; }

    QVariantList perfilesParaVista() const;
    QString perfilActivoIdTexto() const;
    QString nombrePerfilActivo() const;
    QString avisoAlmacen() const { return m_avisoAlmacen; }
    QString error() const { return m_error; }

    // Called with the account that is about to be signed out, before it is
    // removed from the store (the partner's device registration goes first).
    std::function<void(const Perfil &)> alCerrarSesion;

    // Publishes the stored list, then the active id, both even when unchanged.
    Q_INVOKABLE void recargar();
    // Makes the account active and reloads. False when the store refused.
    QCoro::Task<bool> activarCuenta(QString idTexto);
    Q_INVOKABLE void activar(const QString &idTexto) { activarCuenta(idTexto); }
    // Signs the account out on this device: `alCerrarSesion`, removal from the
    // store, reload. False when the account is not listed or the store refused.
    QCoro::Task<bool> quitarCuenta(QString idTexto);
    Q_INVOKABLE void cerrarSesion(const QString &idTexto) { quitarCuenta(idTexto); }

    // Staff sign-in with `email` (already trimmed) and `password`; a refusal
    // with the server's text is tried again as a partner sign-in, which also
    // links `porVincular`. `auth` must outlive the task. Once `cancelada`
    // holds true (the user cancelled while waiting), nothing more is asked
    // of the server and no account is stored or made active.
    QCoro::Task<ResultadoInicio> iniciarSesion(AuthRepository &auth, SocioRepository socio, QString email,
                                               QString password,
                                               std::optional<SocioRepository::CredencialApple> porVincular,
                                               std::shared_ptr<const bool> cancelada = {});
    // Partner sign-in with an Apple identity token and its raw nonce.
    QCoro::Task<ResultadoInicio> iniciarConApple(SocioRepository socio, QString token, QString nonce);
    // Stores a partner session as the active account (the stored partner
    // account with the same e-mail keeps its id). Empty when it was stored.
    QCoro::Task<std::optional<QString>> guardarSesionSocio(SocioRepository::Sesion sesion);

signals:
    void perfilesChanged();
    void perfilActivoIdChanged();
    void avisoAlmacenChanged();
    void errorChanged();

private:
    void ponerError(const QString &texto);
    QCoro::Task<std::optional<QString>> guardarYPublicar(Perfil perfil);

    ProfilesRepository &m_repository;
    QList<Perfil> m_perfiles;
    std::optional<QUuid> m_perfilActivoId;
    QString m_avisoAlmacen;
    QString m_error;
};
