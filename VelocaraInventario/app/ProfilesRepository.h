#pragma once

#include "KeychainManager.h"
#include "Perfil.h"

#include <QCoroTask>
#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

// The accounts kept on this device and which one is active.
//
// Reads answer at once from what the store last gave; writes go to the store
// and finish when it answered. Writers get back what went wrong, if anything:
// empty when the write went through, else a Spanish sentence for the user.
// Callers may ignore it; the store is then simply as it was.
class ProfilesRepository
{
public:
    virtual ~ProfilesRepository() = default;

    // Reads the store once, without blocking; reads before it has answered
    // see no accounts.
    virtual QCoro::Task<void> preparar() { co_return; }
    virtual bool preparado() const { return true; }

    virtual QList<Perfil> loadAll() = 0;
    // The stored active account, else the first stored one.
    virtual std::optional<Perfil> activeProfile() = 0;
    // Replaces the account with the same id in place, or appends it.
    virtual QCoro::Task<std::optional<QString>> save(Perfil perfil) = 0;
    // Removes the account; the first remaining one becomes active when it was the active one.
    virtual QCoro::Task<std::optional<QString>> deleteProfile(QUuid id) = 0;
    virtual QCoro::Task<std::optional<QString>> setActiveProfile(QUuid id) = 0;
    // Saves the account and makes it active, in one write.
    virtual QCoro::Task<std::optional<QString>> guardarYActivar(Perfil perfil) = 0;
    // What the user should know about where accounts are kept; empty when all is well.
    virtual QString avisoAlmacen() { return {}; }
};

// Accounts in the credentials dictionary: "ai_perfiles" holds the JSON text of
// the list, "ai_perfil_activo_id" the active id as upper-case text. Keys it
// does not know are kept on every write. A stored list that cannot be read is
// set aside by the keychain (see KeychainManager) and reads as empty.
class ProfilesRepositoryImpl final : public ProfilesRepository
{
public:
    static constexpr const char *kPerfiles = "ai_perfiles";
    static constexpr const char *kPerfilActivo = "ai_perfil_activo_id";

    explicit ProfilesRepositoryImpl(std::shared_ptr<KeychainManager> keychain);

    // The one instance of the application, over the system's secret service.
    static ProfilesRepositoryImpl &shared();

    KeychainManager &keychain() { return *m_keychain; }

    QCoro::Task<void> preparar() override;
    bool preparado() const override { return m_keychain->preparado(); }
    QList<Perfil> loadAll() override;
    std::optional<Perfil> activeProfile() override;
    QCoro::Task<std::optional<QString>> save(Perfil perfil) override;
    QCoro::Task<std::optional<QString>> deleteProfile(QUuid id) override;
    QCoro::Task<std::optional<QString>> setActiveProfile(QUuid id) override;
    QCoro::Task<std::optional<QString>> guardarYActivar(Perfil perfil) override;
    QString avisoAlmacen() override;

    // Writes the whole list.
    QCoro::Task<std::optional<QString>> saveAll(QList<Perfil> perfiles);

private:
    std::shared_ptr<KeychainManager> m_keychain;
};

// The UUID written in `texto` (36 characters, either case), if it is one.
std::optional<QUuid> uuidDesdeTexto(const QString &texto);
