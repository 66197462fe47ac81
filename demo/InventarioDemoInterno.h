#pragma once

// Pieces shared by the files of the demo inventory (registered together by
// registrarVehiculosDemo): the catalogue names it knows, its state, and the
// helpers its endpoints share.

#include "CatalogoDemoInterno.h"
#include "ServidorPrueba.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace inventario_demo {

using catalogo_demo::error;
using catalogo_demo::fechaIso;
using catalogo_demo::json;

// --- Catalogue names the demo knows (brand, model and year identifiers) -------

struct ModeloDemo
{
    const char *marcaId;
    const char *marca;
    const char *modeloId;
    const char *modelo;
    const char *wmi;      // first three VIN characters
    const char *vds;      // VIN characters 4 to 8
    const char *categoria;
};

const ModeloDemo *modeloPorId(const QString &id);
const ModeloDemo *marcaPorId(const QString &id);

// --- State ------------------------------------------------------------------------

struct EstadoDemo
{
    QList<QJsonObject> vehiculos; // listing records; photo addresses relative to the server
    QHash<QString, QJsonArray> llaves;
    QHash<QString, QJsonObject> consignas;
    QHash<QString, QByteArray> subidas;       // uploaded photo bytes by photo id
    QHash<QString, QColor> colorDeFoto;       // for drawing
    QHash<QString, QDateTime> fondoListoEn;   // background changes in progress
    QHash<QString, QByteArray> cacheImagenes; // drawn JPEGs by address
    QStringList vendedores;
    int siguienteVehiculo = 37;
    int siguienteFoto = 1000;
    int siguienteMovimiento = 100;
    int siguienteLote = 1;

    int indice(const QString &id) const
    {
        for (int i = 0; i < vehiculos.size(); ++i)
            if (vehiculos[i].value(QLatin1String("id")).toString() == id)
                return i;
        return -1;
    }
};

// The sample inventory the server starts with (36 units) and its sellers.
void sembrarInventario(EstadoDemo &e, const QDateTime &ahora);
// What the VIN decoder answers for `vin`: the unit that has it, else the
// model that VINs like it belong to, else the brand of its first characters.
QJsonObject decodificarVin(const EstadoDemo &e, const QString &vin);

// --- Shared by the endpoints ------------------------------------------------------

// Money as the server writes it ("289900.00").
QString dinero(double valor);
// Lower case without accents, for searching and naming colours.
QString sinAcentos(const QString &texto);
// The path's segments, percent-decoded ("/v1/inventory/veh-001" → "", "v1", …).
QStringList segmentos(const PeticionGrabada &p);
RespuestaPrueba unidadNoEncontrada();
// Runs `hacer` on the vehicle named by path segment 3, or answers 404.
RespuestaPrueba conVehiculo(EstadoDemo &e, const PeticionGrabada &p,
                            const std::function<RespuestaPrueba(QJsonObject &, const QStringList &)> &hacer);

// --- Photos (FotosInventarioDemo.cpp) ---------------------------------------------

// The colour a photo of a car painted `nombre` is drawn in.
QColor colorDe(const QString &nombre);
// A photo record, its bytes drawn (or, `subida`, served as uploaded) under /demo/.
QJsonObject fotoNueva(EstadoDemo &e, const QString &fotoId, int orden, const QString &plano, const QColor &color,
                      bool subida);
// Upload, background change, rotation, deletion, main photo, order, and the bytes.
void registrarFotosInventario(ServidorPrueba &s, const std::shared_ptr<EstadoDemo> &e);

// --- Keys and consignment (LlavesInventarioDemo.cpp) ---------------------------------

// The key page a unit's tag opens, the consignment owner, the key history and
// the tag programmed.
void registrarLlavesInventario(ServidorPrueba &s, const std::shared_ptr<EstadoDemo> &e);

} // namespace inventario_demo
