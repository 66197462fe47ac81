/*
 * Fetches the vehicle catalogue level by level and posts the two requests that resolve to a
 * ResolucionAnuncio. An id from one list goes into the path of the next: brands, then models,
 * years and versions. Nothing is cached, so a repeated call asks the client again. The rest is
 * local support for the catalogue values: hashes that agree with their equality, and the subtitle
 * and transmission label shown to users.
 */
#include "CatalogRepository.h"

#include "Transmisiones.h"

namespace {
size_t hashOpcional(const std::optional<QString> &t, size_t seed) noexcept
{
    // The presence flag is hashed as well, so an absent text and a present but empty one, which
    // operator== tells apart, feed different input to the hash.
    return t ? qHashMulti(seed, true, *t) : qHash(false, seed);
}
} // namespace

std::optional<QString> VersionCatalogo::subtitulo() const
{
    // Collecting the parts first keeps the separator strictly between them: "1.6" with no
    // transmission gives "1.6L", with no trailing dot.
    QStringList partes;
    if (motorDescripcion)
        partes << *motorDescripcion + QLatin1Char('L');
    if (transmisionSugerida)
        partes << etiquetaTransmision(*transmisionSugerida);
    if (partes.isEmpty())
        return std::nullopt;
    return partes.join(QStringLiteral(" · "));
}

size_t qHash(const MarcaCatalogo &m, size_t seed) noexcept
{
    return qHashMulti(seed, m.id, m.nombre);
}

size_t qHash(const ModeloCatalogo &m, size_t seed) noexcept
{
    return qHashMulti(seed, m.id, m.nombre);
}

size_t qHash(const AnioCatalogo &a, size_t seed) noexcept
{
    return qHashMulti(seed, a.id, a.anio);
}

size_t qHash(const VersionCatalogo &v, size_t seed) noexcept
{
    // Each result seeds the next step, so the order of the fields counts. Hash only members that
    // operator== compares, or equal versions could land in different buckets of a QHash.
    seed = qHashMulti(seed, v.id, v.nombre);
    seed = hashOpcional(v.motorDescripcion, seed);
    return hashOpcional(v.transmisionSugerida, seed);
}

QString etiquetaTransmision(const QString &codigo)
{
    // The fallback lets a code missing from the local table still show up in subtitles.
    const std::optional<Transmision> t = transmisionDe(codigo);
    return t ? t->etiqueta : codigo;
}

QCoro::Task<QList<MarcaCatalogo>> CatalogRepositoryImpl::obtenerMarcas()
{
    co_return co_await m_client->request<QList<MarcaCatalogo>>(QStringLiteral("/v1/catalogos/marcas"));
}

QCoro::Task<QList<ModeloCatalogo>> CatalogRepositoryImpl::obtenerModelos(QString marcaId)
{
    // The id passes through segmento because it becomes one piece of the path; the fixed parts
    // around it are joined as they are.
    const QString ruta = QStringLiteral("/v1/catalogos/marcas/") + segmento(marcaId) + QStringLiteral("/modelos");
    co_return co_await m_client->request<QList<ModeloCatalogo>>(ruta);
}

QCoro::Task<QList<AnioCatalogo>> CatalogRepositoryImpl::obtenerAnios(QString modeloId)
{
    const QString ruta = QStringLiteral("/v1/catalogos/modelos/") + segmento(modeloId) + QStringLiteral("/anios");
    co_return co_await m_client->request<QList<AnioCatalogo>>(ruta);
}

QCoro::Task<QList<VersionCatalogo>> CatalogRepositoryImpl::obtenerVersiones(QString anioId)
{
    const QString ruta = QStringLiteral("/v1/catalogos/anios/") + segmento(anioId) + QStringLiteral("/versiones");
    co_return co_await m_client->request<QList<VersionCatalogo>>(ruta);
}

QCoro::Task<ResolucionAnuncio> CatalogRepositoryImpl::completarFicha(std::optional<QString> versionId,
                                                                      std::optional<QString> modeloId)
{
    // Arguments are built before the co_await: g++ 12 destroys a braced
    // temporary or a ?: result inside a co_await expression twice.
    const CompletarFichaRequest cuerpo{versionId, modeloId};
    co_return co_await m_client->request<ResolucionAnuncio>(QStringLiteral("/v1/catalogos/completar-ficha"), "POST",
                                                            cuerpo);
}

QCoro::Task<ResolucionAnuncio> CatalogRepositoryImpl::resolverAnuncio(QString texto, std::optional<qint64> anio)
{
    const ResolverAnuncioRequest cuerpo{texto, anio};
    co_return co_await m_client->request<ResolucionAnuncio>(QStringLiteral("/v1/catalogos/resolver-anuncio"), "POST",
                                                            cuerpo);
}
