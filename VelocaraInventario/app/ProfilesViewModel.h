#pragma once

#include "ProfilesRepository.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The accounts of this device and the active one, as the screens show them.
// Its values change only through `recargar`, which every writer calls after
// writing.
class ProfilesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La aplicación crea el único modelo de cuentas.")
    // One entry per account, in stored order: {id, nombre, activo}.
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
    Q_INVOKABLE bool activar(const QString &idTexto);
    // Signs the account out on this device: `alCerrarSesion`, removal from the
    // store, reload. False when the account is not listed or the store refused.
    Q_INVOKABLE bool cerrarSesion(const QString &idTexto);

signals:
    void perfilesChanged();
    void perfilActivoIdChanged();
    void avisoAlmacenChanged();
    void errorChanged();

private:
    void ponerError(const QString &texto);

    ProfilesRepository &m_repository;
    QList<Perfil> m_perfiles;
    std::optional<QUuid> m_perfilActivoId;
    QString m_avisoAlmacen;
    QString m_error;
};
