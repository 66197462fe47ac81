#pragma once

#include "APIClient.h"
#include "Codec.h"
#include "ResolucionAnuncio.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The catalogue in four levels: brand → model → model year → version. The
// identifiers are the server's own; each level's id opens the level below.

struct MarcaCatalogo
{
    QString id;
    QString nombre;
    bool operator==(const MarcaCatalogo &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &MarcaCatalogo::id), codec::campo("nombre", &MarcaCatalogo::nombre)};
    }
};

struct ModeloCatalogo
{
    QString id;
    QString nombre;
    bool operator==(const ModeloCatalogo &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &ModeloCatalogo::id), codec::campo("nombre", &ModeloCatalogo::nombre)};
    }
};

struct AnioCatalogo
{
    QString id;
    qint64 anio = 0;
    bool operator==(const AnioCatalogo &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &AnioCatalogo::id), codec::campo("anio", &AnioCatalogo::anio)};
    }
};

struct VersionCatalogo
{
    QString id;     // sent as versionId in the sheet request and the vehicle update
    QString nombre;
    std::optional<QString> motorDescripcion;    // litres without the unit: "2.0"
    std::optional<QString> transmisionSugerida; // "AUTOMATICA", "MANUAL", "CVT", "DOBLE_EMBRAGUE" or another code

    // "2.0L · Automática", "1.6L", "CVT"; none when neither part is known.
    std::optional<QString> subtitulo() const;

    bool operator==(const VersionCatalogo &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &VersionCatalogo::id), codec::campo("nombre", &VersionCatalogo::nombre),
                          codec::campo("motorDescripcion", &VersionCatalogo::motorDescripcion),
                          codec::campo("transmisionSugerida", &VersionCatalogo::transmisionSugerida)};
    }
};

size_t qHash(const MarcaCatalogo &m, size_t seed = 0) noexcept;
size_t qHash(const ModeloCatalogo &m, size_t seed = 0) noexcept;
size_t qHash(const AnioCatalogo &a, size_t seed = 0) noexcept;
size_t qHash(const VersionCatalogo &v, size_t seed = 0) noexcept;

// {id, nombre} rows of catalogue items (brands, models, versions) for a picker.
template <class T>
QVariantList filasCatalogo(const QList<T> &items)
{
    QVariantList lista;
    lista.reserve(items.size());
    for (const T &i : items)
        lista.append(QVariantMap{{QStringLiteral("id"), i.id}, {QStringLiteral("nombre"), i.nombre}});
    return lista;
}

// Spanish label of a transmission code; an unknown code is shown as it came.
QString etiquetaTransmision(const QString &codigo);

struct CompletarFichaRequest
{
    std::optional<QString> versionId;
    std::optional<QString> modeloId;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("versionId", &CompletarFichaRequest::versionId),
                          codec::campo("modeloId", &CompletarFichaRequest::modeloId)};
    }
};

struct ResolverAnuncioRequest
{
    QString texto;
    std::optional<qint64> anio; // the year already read from the text
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("texto", &ResolverAnuncioRequest::texto),
                          codec::campo("anio", &ResolverAnuncioRequest::anio)};
    }
};

// Walks the catalogue one level at a time, completes a sheet from a version and
// reads a pasted ad against the catalogue. Lists keep the server's order.
class CatalogRepository
{
public:
    virtual ~CatalogRepository() = default;

    virtual QCoro::Task<QList<MarcaCatalogo>> obtenerMarcas() = 0;
    virtual QCoro::Task<QList<ModeloCatalogo>> obtenerModelos(QString marcaId) = 0;
    virtual QCoro::Task<QList<AnioCatalogo>> obtenerAnios(QString modeloId) = 0;
    virtual QCoro::Task<QList<VersionCatalogo>> obtenerVersiones(QString anioId) = 0;
    virtual QCoro::Task<ResolucionAnuncio> completarFicha(std::optional<QString> versionId,
                                                          std::optional<QString> modeloId) = 0;
    virtual QCoro::Task<ResolucionAnuncio> resolverAnuncio(QString texto, std::optional<qint64> anio) = 0;
};

class CatalogRepositoryImpl : public CatalogRepository
{
public:
    explicit CatalogRepositoryImpl(APIClient *client) : m_client(client) { }

    QCoro::Task<QList<MarcaCatalogo>> obtenerMarcas() override;
    QCoro::Task<QList<ModeloCatalogo>> obtenerModelos(QString marcaId) override;
    QCoro::Task<QList<AnioCatalogo>> obtenerAnios(QString modeloId) override;
    QCoro::Task<QList<VersionCatalogo>> obtenerVersiones(QString anioId) override;
    QCoro::Task<ResolucionAnuncio> completarFicha(std::optional<QString> versionId,
                                                  std::optional<QString> modeloId) override;
    QCoro::Task<ResolucionAnuncio> resolverAnuncio(QString texto, std::optional<qint64> anio) override;

private:
    APIClient *m_client;
};
