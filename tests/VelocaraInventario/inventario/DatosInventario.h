#pragma once

// Listed vehicles and inventory pages for the inventory screens' tests, as
// the server writes them, with only the members a case is about.

#include "Codec.h"
#include "VehiculoListado.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

// A vehicle with the required members: "Nissan Versa 2021", reference
// "VC-<id>", status `estado`, `fotos` photos (the first principal).
inline QJsonObject vehiculoJson(const QString &id, const QString &estado = QStringLiteral("DISPONIBLE"),
                                int fotos = 0)
{
    QJsonArray lista;
    for (int i = 0; i < fotos; ++i)
        lista.append(QJsonObject{{"id", QStringLiteral("%1-f%2").arg(id).arg(i)},
                                 {"orden", i},
                                 {"url", QStringLiteral("https://fotos.example/%1/%2.jpg").arg(id).arg(i)},
                                 {"esPrincipal", i == 0}});
    return QJsonObject{{"id", id},
                       {"ref", QStringLiteral("VC-") + id},
                       {"brand", QJsonObject{{"nombre", "Nissan"}}},
                       {"model", QJsonObject{{"nombre", "Versa"}}},
                       {"year", 2021},
                       {"media", QJsonObject{{"fotos", lista}}},
                       {"status", QJsonObject{{"estado", estado}}}};
}

inline VehiculoListado vehiculoDe(const QJsonObject &json)
{
    return codec::decodificar<VehiculoListado>(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// Identifiers "<prefijo>-<n>" for n from `desde`, `cuantos` of them.
inline QList<QJsonObject> vehiculosJson(const QString &prefijo, int desde, int cuantos)
{
    QList<QJsonObject> lista;
    for (int n = desde; n < desde + cuantos; ++n)
        lista.append(vehiculoJson(QStringLiteral("%1-%2").arg(prefijo).arg(n)));
    return lista;
}

inline QByteArray paginaJson(const QList<QJsonObject> &vehiculos, int page = 1, int totalPages = 1)
{
    QJsonArray data;
    for (const QJsonObject &v : vehiculos)
        data.append(v);
    const QJsonObject pagina{{"data", data},
                             {"pagination", QJsonObject{{"page", page},
                                                        {"pageSize", 25},
                                                        {"total", int(vehiculos.size())},
                                                        {"totalPages", totalPages}}}};
    return QJsonDocument(pagina).toJson(QJsonDocument::Compact);
}

// The identifiers of a list's rows, in order.
template <class Modelo>
QStringList idsDe(const Modelo &modelo)
{
    QStringList ids;
    for (const VehiculoListado &v : modelo.vehiculos())
        ids.append(v.id);
    return ids;
}

#include "InventoryRepository.h"

#include <memory>

// The real repository, counting the page requests that have come back
// (answered or failed), so a test knows when a slow reply has arrived.
class RepositorioContado : public InventoryRepositoryImpl
{
public:
    using InventoryRepositoryImpl::InventoryRepositoryImpl;
    int paginasDevueltas = 0;
    qsizetype largoPedido = -1; // the limit of the texts of the last page asked for

    QCoro::Task<Paginado<VehiculoListado>> listarInventario(std::optional<QString> busqueda, int pagina,
                                                            std::optional<bool> soloSinFotos,
                                                            FiltrosInventario filtros,
                                                            qsizetype largoTextos = -1) override
    {
        struct Contar
        {
            int &n;
            ~Contar() { ++n; }
        };
        Contar contar{paginasDevueltas};
        largoPedido = largoTextos;
        co_return co_await InventoryRepositoryImpl::listarInventario(std::move(busqueda), pagina, soloSinFotos,
                                                                     std::move(filtros), largoTextos);
    }
};
