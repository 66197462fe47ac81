#pragma once

#include "AuthRepository.h"
#include "EnviosEnCamino.h"
#include "ProfilesViewModel.h"
#include "SocioRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// What the Apple sign-in sheet handed back. This desktop has no such sheet;
// the flow is complete and fed by an injected outcome.
struct ResultadoApple
{
    enum class Tipo { Autorizacion, Cancelado, Error };
    Tipo tipo = Tipo::Error;
    // The identity token's bytes; absent when the credential had none.
    std::optional<QByteArray> identityToken;
};

// State and actions behind the sign-in screen: staff sign-in, the partner retry
// with the same credentials, and the partner's Apple sign-in with its linking.
// The requests and the storing of their account run in the profile layer
// (`ProfilesViewModel`), so they finish even when the screen goes away first.
class LoginViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool iniciandoSesion READ iniciandoSesion NOTIFY iniciandoSesionChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)
    Q_PROPERTY(bool formularioValido READ formularioValido NOTIFY formularioValidoChanged)
    // What was typed, for a sheet that asks before dropping it: the e-mail,
    // and whether a password was typed (never the password itself).
    Q_PROPERTY(QVariantList estado READ estado NOTIFY estadoChanged)
    Q_PROPERTY(bool appleDisponible READ appleDisponible CONSTANT)

public:
    // `auth` and `perfiles` must outlive the sign-ins started here.
    LoginViewModel(AuthRepository &auth, ProfilesViewModel &perfiles, SocioRepository socio,
                   QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &v);
    QString password() const { return m_password; }
    void setPassword(const QString &v);
    bool iniciandoSesion() const { return m_iniciandoSesion; }
    QString error() const { return m_error.value_or(QString()); }
    QString aviso() const { return m_aviso.value_or(QString()); }
    bool formularioValido() const;
    QVariantList estado() const;
    bool appleDisponible() const { return false; }

    const std::optional<SocioRepository::CredencialApple> &porVincular() const { return m_porVincular; }
    const QString &nonce() const { return m_nonce; }

    // E-mail and password sign-in; true when an account was saved and made active.
    QCoro::Task<bool> iniciarSesion();
    // Prepares an Apple request: a fresh raw nonce is kept and its SHA-256
    // (64 lower-case hex digits) is what the request carries.
    QString configurarSolicitudApple();
    QCoro::Task<bool> completarApple(ResultadoApple resultado);

    // A sign-in waiting for the server is heard by the window (`envios`):
    // quitting meanwhile names it.
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }

    // Screen actions: start the sign-in; `sesionIniciada` follows a success.
    Q_INVOKABLE void entrar();
    // The sign-in waiting for the server is dropped: when it answers, no
    // account is stored or made active, and nothing is said.
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void entrarConApple();

    static QString sha256Hex(const QString &texto);

signals:
    void emailChanged();
    void passwordChanged();
    void iniciandoSesionChanged();
    void errorChanged();
    void avisoChanged();
    void formularioValidoChanged();
    void estadoChanged();
    void sesionIniciada();

private:
    void ponerIniciando(bool v);
    void ponerError(std::optional<QString> v);
    void ponerAviso(std::optional<QString> v);
    // The sign-in this screen started answered.
    void oir(const ResultadoInicio &resultado);

    QString m_email;
    QString m_password;
    bool m_iniciandoSesion = false;
    std::optional<QString> m_error;
    std::optional<QString> m_aviso;
    QString m_nonce;
    std::optional<SocioRepository::CredencialApple> m_porVincular;
    AuthRepository &m_auth;
    ProfilesViewModel &m_perfiles;
    SocioRepository m_socio;
    QPointer<EnviosEnCamino> m_envios;
    // The sign-in under way: whether it was cancelled, and the window's record of it.
    std::shared_ptr<bool> m_cancelada;
    QPointer<EnvioEnCurso> m_envio;
};
