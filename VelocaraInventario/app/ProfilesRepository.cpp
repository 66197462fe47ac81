#include "ProfilesRepository.h"

namespace {
using Diccionario = KeychainManager::Diccionario;

const QString kPerfiles = QString::fromLatin1(ProfilesRepositoryImpl::kPerfiles);
const QString kActivo = QString::fromLatin1(ProfilesRepositoryImpl::kPerfilActivo);

QString textoListaIlegible()
{
    return QStringLiteral("La lista de cuentas guardada no se puede leer; no se modificará para no perderla.");
}

struct ListaGuardada
{
    QList<Perfil> perfiles;
    bool ilegible = false; // present, but not a list of accounts
};

// A missing list reads as empty; so does one where any entry does not decode.
ListaGuardada leerLista(const Diccionario &diccionario)
{
    const auto it = diccionario.constFind(kPerfiles);
    if (it == diccionario.constEnd())
        return {};
    try {
        return {codec::decodificar<QList<Perfil>>(it->toUtf8()), false};
    } catch (const codec::Error &) {
        return {{}, true};
    }
}
} // namespace

std::optional<QUuid> uuidDesdeTexto(const QString &texto)
{
    try {
        return codec::desdeJson<QUuid>(QJsonValue(texto));
    } catch (const codec::Error &) {
        return std::nullopt;
    }
}

ProfilesRepositoryImpl::ProfilesRepositoryImpl(std::shared_ptr<KeychainManager> keychain)
    : m_keychain(std::move(keychain))
{
}

ProfilesRepositoryImpl &ProfilesRepositoryImpl::shared()
{
    static ProfilesRepositoryImpl instancia(KeychainManager::delSistema());
    return instancia;
}

QList<Perfil> ProfilesRepositoryImpl::loadAll()
{
    return leerLista(m_keychain->cargar()).perfiles;
}

std::optional<Perfil> ProfilesRepositoryImpl::activeProfile()
{
    const Diccionario diccionario = m_keychain->cargar();
    const QList<Perfil> perfiles = leerLista(diccionario).perfiles;
    if (const auto id = uuidDesdeTexto(diccionario.value(kActivo))) {
        for (const Perfil &p : perfiles)
            if (p.id == *id)
                return p;
    }
    if (perfiles.isEmpty())
        return std::nullopt;
    return perfiles.first();
}

std::optional<QString> ProfilesRepositoryImpl::save(const Perfil &perfil)
{
    QList<Perfil> perfiles = loadAll();
    const auto it = std::find_if(perfiles.begin(), perfiles.end(), [&](const Perfil &p) { return p.id == perfil.id; });
    if (it != perfiles.end())
        *it = perfil;
    else
        perfiles.append(perfil);
    // The active id is left alone.
    return saveAll(perfiles);
}

std::optional<QString> ProfilesRepositoryImpl::deleteProfile(const QUuid &id)
{
    QList<Perfil> perfiles = loadAll();
    perfiles.removeIf([&](const Perfil &p) { return p.id == id; });
    // Written even when nothing was removed.
    if (auto fallo = saveAll(perfiles))
        return fallo;

    Diccionario diccionario = m_keychain->cargar();
    const auto activo = diccionario.constFind(kActivo);
    // Compared as text: an id stored in lower case is not recognised here.
    if (activo == diccionario.constEnd() || *activo != textoUuid(id))
        return std::nullopt;
    if (perfiles.isEmpty())
        diccionario.remove(kActivo);
    else
        diccionario.insert(kActivo, textoUuid(perfiles.first().id));
    return m_keychain->guardar(diccionario);
}

std::optional<QString> ProfilesRepositoryImpl::setActiveProfile(const QUuid &id)
{
    // The account need not be listed: an unmatched id falls back to the first one.
    Diccionario diccionario = m_keychain->cargar();
    diccionario.insert(kActivo, textoUuid(id));
    return m_keychain->guardar(diccionario);
}

std::optional<QString> ProfilesRepositoryImpl::saveAll(const QList<Perfil> &perfiles)
{
    Diccionario diccionario = m_keychain->cargar();
    if (leerLista(diccionario).ilegible)
        return textoListaIlegible();
    diccionario.insert(kPerfiles, QString::fromUtf8(codec::codificar(perfiles)));
    return m_keychain->guardar(diccionario);
}

QString ProfilesRepositoryImpl::avisoAlmacen()
{
    const bool listaIlegible = leerLista(m_keychain->cargar()).ilegible;
    QString aviso = m_keychain->aviso();
    if (listaIlegible)
        aviso = aviso.isEmpty() ? textoListaIlegible() : aviso + QLatin1Char(' ') + textoListaIlegible();
    return aviso;
}
