#pragma once

#include "AtajosCoordinator.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The screens that the home menu opens on its navigation stack.
namespace RutaInicio {
Q_NAMESPACE
QML_ELEMENT

enum class Ruta {
    // Entries of the shared navigation path (AtajoDestino).
    PorAnuncio,
    PorVin,
    Manual,
    CitasConsignacion,
    TallerDeUnidad,
    // Screens the menu pushes itself; they are not recorded in the path.
    ColaCarga,
    UbicacionLlaves,
    EscanearNFC,
    Citas,
    Consignacion,
    Inventario,
    FotosPorAuto,
    GastosPorAuto,
    Notificaciones,
};
Q_ENUM_NS(Ruta)
} // namespace RutaInicio

// One row of the route table: the screen a route opens and what it is built with.
struct PantallaInicio
{
    RutaInicio::Ruta ruta;
    QString pantalla;        // the screen's type name
    QString titulo;          // navigation title; the placeholder names the screen with it
    QString qml;             // the screen's file inside the QML module; empty while it is not built
    QVariantMap propiedades; // the screen's initial properties

    bool construida() const { return !qml.isEmpty(); }
};

// Every route, in the order of `RutaInicio::Ruta`.
const QList<PantallaInicio> &tablaDeRutas();
const PantallaInicio &pantallaDe(RutaInicio::Ruta ruta);

// The route that shows an entry of the navigation path.
RutaInicio::Ruta rutaDeDestino(AtajoDestino::Tipo tipo);
// The path entry a route stands for; none for the screens the menu pushes
// itself (and for a workshop status, which needs its vehicle).
std::optional<AtajoDestino> destinoDeRuta(RutaInicio::Ruta ruta);

// A file of the QML module as the engine loads it.
QUrl urlDeQml(const QString &archivo);
// The page that stands in for a screen that is not built yet.
QUrl urlPantallaPendiente();

// What the stack pushes for one page: {clave, ruta, titulo, url, propiedades}.
// A route whose screen is not built gets the placeholder with {titulo, pantalla};
// a workshop status adds its vehicle's identifier (`vehiculoId`).
QVariantMap describirPagina(quint64 clave, RutaInicio::Ruta ruta, const QString &vehiculoId = {});
