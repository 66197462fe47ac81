#include "ProfilesViewModel.h"

#include <QVariantMap>

ProfilesViewModel::ProfilesViewModel(ProfilesRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
    recargar();
}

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
    for (const Perfil &p : m_perfiles)
        filas.append(QVariantMap{{QStringLiteral("id"), textoUuid(p.id)},
                                 {QStringLiteral("nombre"), p.nombre},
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
    return activo ? activo->nombre : QString();
}

void ProfilesViewModel::recargar()
{
    // Both are read before either is published, so whoever reacts to the list
    // already sees the matching active id.
    m_perfiles = m_repository.loadAll();
    const auto activo = m_repository.activeProfile();
    m_perfilActivoId = activo ? std::optional<QUuid>(activo->id) : std::nullopt;
    emit perfilesChanged();
    emit perfilActivoIdChanged();
    const QString aviso = m_repository.avisoAlmacen();
    if (aviso != m_avisoAlmacen) {
        m_avisoAlmacen = aviso;
        emit avisoAlmacenChanged();
    }
}

bool ProfilesViewModel::activar(const QString &idTexto)
{
    const auto id = uuidDesdeTexto(idTexto);
    if (!id) {
        ponerError(QStringLiteral("No se encontró la cuenta."));
        return false;
    }
    const auto fallo = m_repository.setActiveProfile(*id);
    recargar();
    ponerError(fallo.value_or(QString()));
    return !fallo;
}

bool ProfilesViewModel::cerrarSesion(const QString &idTexto)
{
    const auto id = uuidDesdeTexto(idTexto);
    const auto it = std::find_if(m_perfiles.cbegin(), m_perfiles.cend(),
                                 [&](const Perfil &p) { return id && p.id == *id; });
    if (it == m_perfiles.cend()) {
        ponerError(QStringLiteral("No se encontró la cuenta."));
        return false;
    }
    const Perfil perfil = *it;
    if (alCerrarSesion)
        alCerrarSesion(perfil);
    const auto fallo = m_repository.deleteProfile(perfil.id);
    recargar();
    ponerError(fallo.value_or(QString()));
    return !fallo;
}

void ProfilesViewModel::ponerError(const QString &texto)
{
    if (texto == m_error)
        return;
    m_error = texto;
    emit errorChanged();
}
