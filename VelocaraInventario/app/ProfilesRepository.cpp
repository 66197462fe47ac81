/*
 * Stores the accounts as two text entries of the keychain's dictionary and reads them back. Reads
 * decode whatever dictionary the keychain last gave. Writes hand `modificar` a lambda that edits
 * the dictionary it receives, so an edit builds on that dictionary and not on a list remembered
 * here. The repository holds nothing but the keychain, and its constructor gives that keychain the
 * check that names an unreadable list.
 */
#include "ProfilesRepository.h"

namespace {
using Diccionario = KeychainManager::Diccionario;
using Cambio = KeychainManager::Cambio;

const QString kPerfiles = QString::fromLatin1(ProfilesRepositoryImpl::kPerfiles);
const QString kActivo = QString::fromLatin1(ProfilesRepositoryImpl::kPerfilActivo);

// A stored list: nothing when it is missing; an error when any entry does not
// decode, or holds a credential that could not travel in a header.
std::optional<QList<Perfil>> leerLista(const Diccionario &diccionario)
{
    const auto it = diccionario.constFind(kPerfiles);
    if (it == diccionario.constEnd())
        return std::nullopt;
    // A failed decode throws the same codec::Error as the credential check below, so callers need
    // a single catch for both.
    QList<Perfil> perfiles = codec::decodificar<QList<Perfil>>(it->toUtf8());
    for (const Perfil &p : perfiles)
        if (!credencialesValidas(p))
            throw codec::Error(QStringLiteral("credencial con caracteres de control"));
    return perfiles;
}

// Missing and unreadable lists both come back empty. The constructor's check calls `leerLista`
// directly because it has to tell them apart.
QList<Perfil> listaGuardada(const Diccionario &diccionario)
{
    try {
        return leerLista(diccionario).value_or(QList<Perfil>{});
    } catch (const codec::Error &) {
        return {};
    }
}

// Position matters because the first entry is the fallback active account. With [A, B, C], saving
// a changed B gives [A, B, C] with B in its old place, while a new D gives [A, B, C, D].
void ponerPerfil(QList<Perfil> &perfiles, const Perfil &perfil)
{
    const auto it = std::find_if(perfiles.begin(), perfiles.end(), [&](const Perfil &p) { return p.id == perfil.id; });
    if (it != perfiles.end())
        *it = perfil;
    else
        perfiles.append(perfil);
}

void ponerLista(Diccionario &d, const QList<Perfil> &perfiles)
{
    d.insert(kPerfiles, QString::fromUtf8(codec::codificar(perfiles)));
}
} // namespace

std::optional<QUuid> uuidDesdeTexto(const QString &texto)
{
    // QUuid::fromString reports bad text by returning a null UUID, so the format is checked first
    // and a null id is never mistaken for a parsed one.
    if (!codec::esUuid(texto))
        return std::nullopt;
    return QUuid::fromString(texto);
}

ProfilesRepositoryImpl::ProfilesRepositoryImpl(std::shared_ptr<KeychainManager> keychain)
    : m_keychain(std::move(keychain))
{
    // A list that cannot be read is set aside rather than blocking every later sign-in.
    m_keychain->clavesIlegibles = [](const Diccionario &d) {
        // Returns the keys to set aside. A missing list does not throw and so is not reported. The
        // lambda captures nothing, so it stays valid even if the keychain outlives this
        // repository.
        try {
            leerLista(d);
            return QStringList();
        } catch (const codec::Error &) {
            return QStringList{kPerfiles};
        }
    };
}

ProfilesRepositoryImpl &ProfilesRepositoryImpl::shared()
{
    static ProfilesRepositoryImpl instancia(KeychainManager::delSistema());
    return instancia;
}

QCoro::Task<void> ProfilesRepositoryImpl::preparar()
{
    return m_keychain->preparar();
}

QList<Perfil> ProfilesRepositoryImpl::loadAll()
{
    return listaGuardada(m_keychain->cargar());
}

std::optional<Perfil> ProfilesRepositoryImpl::activeProfile()
{
    // One dictionary serves both the list and the id, so the two belong to the same state of the
    // store.
    const Diccionario diccionario = m_keychain->cargar();
    const QList<Perfil> perfiles = listaGuardada(diccionario);
    // A missing key yields empty text, which is no UUID, and leads to the fallback just as an id
    // that matches no account does. Ids are compared as QUuid here, so the case of the stored text
    // does not matter.
    if (const auto id = uuidDesdeTexto(diccionario.value(kActivo))) {
        for (const Perfil &p : perfiles)
            if (p.id == *id)
                return p;
    }
    if (perfiles.isEmpty())
        return std::nullopt;
    return perfiles.first();
}

// Not a coroutine: the parameter is gone once the task is returned, so the lambda keeps its own
// copy. The other writers capture by value for the same reason.
QCoro::Task<std::optional<QString>> ProfilesRepositoryImpl::save(Perfil perfil)
{
    // The active id is left alone.
    return m_keychain->modificar([perfil](Diccionario &d) {
        QList<Perfil> perfiles = listaGuardada(d);
        ponerPerfil(perfiles, perfil);
        ponerLista(d, perfiles);
        return std::optional<QString>();
    });
}

QCoro::Task<std::optional<QString>> ProfilesRepositoryImpl::guardarYActivar(Perfil perfil)
{
    return m_keychain->modificar([perfil](Diccionario &d) {
        QList<Perfil> perfiles = listaGuardada(d);
        ponerPerfil(perfiles, perfil);
        ponerLista(d, perfiles);
        // Set in the same modification as the list, so the active id is not written apart from its
        // account.
        d.insert(kActivo, textoUuid(perfil.id));
        return std::optional<QString>();
    });
}

QCoro::Task<std::optional<QString>> ProfilesRepositoryImpl::deleteProfile(QUuid id)
{
    return m_keychain->modificar([id](Diccionario &d) {
        QList<Perfil> perfiles = listaGuardada(d);
        perfiles.removeIf([&](const Perfil &p) { return p.id == id; });
        // Written even when nothing was removed.
        ponerLista(d, perfiles);
        const auto activo = d.constFind(kActivo);
        // Compared as text: an id stored in lower case is not recognised here.
        if (activo != d.constEnd() && *activo == textoUuid(id)) {
            // Runs after the removal, so `first()` is a remaining account. With [A, B, C] and B
            // active, removing B activates A, while removing C leaves B active. Removing the last
            // account drops the key.
            if (perfiles.isEmpty())
                d.remove(kActivo);
            else
                d.insert(kActivo, textoUuid(perfiles.first().id));
        }
        return std::optional<QString>();
    });
}

QCoro::Task<std::optional<QString>> ProfilesRepositoryImpl::setActiveProfile(QUuid id)
{
    // The account need not be listed: an unmatched id falls back to the first one.
    return m_keychain->modificar([id](Diccionario &d) {
        d.insert(kActivo, textoUuid(id));
        return std::optional<QString>();
    });
}

QCoro::Task<std::optional<QString>> ProfilesRepositoryImpl::saveAll(QList<Perfil> perfiles)
{
    // Leaves the active id alone; if the new list lacks that account, `activeProfile` answers with
    // the first one.
    return m_keychain->modificar([perfiles](Diccionario &d) {
        ponerLista(d, perfiles);
        return std::optional<QString>();
    });
}

QString ProfilesRepositoryImpl::avisoAlmacen()
{
    return m_keychain->aviso();
}
