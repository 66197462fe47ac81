#pragma once

#include "KeychainManager.h"
#include "Perfil.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

// The accounts kept on this device and which one is active.
//
// Writers get back what went wrong, if anything: empty when the write went
// through, else a Spanish sentence for the user. Callers may ignore it; the
// store is then simply as it was.
class ProfilesRepository
{
public:
    virtual ~ProfilesRepository() = default;

    virtual QList<Perfil> loadAll() = 0;
    // The stored active account, else the first stored one.
    virtual std::optional<Perfil> activeProfile() = 0;
    // Replaces the account with the same id in place, or appends it.
    virtual std::optional<QString> save(const Perfil &perfil) = 0;
    // Removes the account; the first remaining one becomes active when it was the active one.
    virtual std::optional<QString> deleteProfile(const QUuid &id) = 0;
    virtual std::optional<QString> setActiveProfile(const QUuid &id) = 0;
    // What the user should know about where accounts are kept; empty when all is well.
    virtual QString avisoAlmacen() { return {}; }
};

// Accounts in the credentials dictionary: "ai_perfiles" holds the JSON text of
// the list, "ai_perfil_activo_id" the active id as upper-case text. Keys it
// does not know are kept on every write.
class ProfilesRepositoryImpl final : public ProfilesRepository
{
public:
    static constexpr const char *kPerfiles = "ai_perfiles";
    static constexpr const char *kPerfilActivo = "ai_perfil_activo_id";

    explicit ProfilesRepositoryImpl(std::shared_ptr<KeychainManager> keychain);

    // The one instance of the application, over the system's secret service.
    static ProfilesRepositoryImpl &shared();

    KeychainManager &keychain() { return *m_keychain; }

    QList<Perfil> loadAll() override;
    std::optional<Perfil> activeProfile() override;
    std::optional<QString> save(const Perfil &perfil) override;
    std::optional<QString> deleteProfile(const QUuid &id) override;
    std::optional<QString> setActiveProfile(const QUuid &id) override;
    QString avisoAlmacen() override;

    // Writes the whole list. A stored list that cannot be read is not replaced.
    std::optional<QString> saveAll(const QList<Perfil> &perfiles);

private:
    std::shared_ptr<KeychainManager> m_keychain;
};

// The UUID written in `texto` (36 characters, either case), if it is one.
std::optional<QUuid> uuidDesdeTexto(const QString &texto);
