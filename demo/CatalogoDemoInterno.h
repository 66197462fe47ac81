#pragma once

// Pieces shared by the demo areas of the catalogue, branding, inbox, workshop
// history and expenses (registered together by registrarCatalogoDemo).

#include "ServidorDemo.h"
#include "ServidorPrueba.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace catalogo_demo {

QByteArray json(const QJsonValue &valor);
RespuestaPrueba ok(const QJsonValue &valor, int status = 200);
RespuestaPrueba error(int status, const QString &mensaje);

// "http://127.0.0.1:port": the address the client used to reach the demo, so
// that image links point back to it.
QString origen(const PeticionGrabada &p);
// UTC with milliseconds and "Z".
QString fechaIso(const QDateTime &fecha);

struct Rgb
{
    quint8 r, g, b;
};
// A PNG image drawn pixel by pixel.
QByteArray png(int ancho, int alto, const std::function<Rgb(int x, int y)> &pixel);

// The catalogue's name of a version ("Sense" for "ver-versa-sense").
std::optional<QString> nombreDeVersion(const QString &id);

void registrarEmpresaDemo(ServidorPrueba &s);
void registrarNotificacionesDemo(ServidorPrueba &s);
// The expenses of every unit the inventory holds (`unidades`), the seeded
// ones with a few of their own.
void registrarGastosDemo(ServidorPrueba &s, BuscarUnidadDemo unidades);
// The workshop history of the seeded units, while the inventory (`unidades`)
// holds them.
void registrarTallerDemo(ServidorPrueba &s, BuscarUnidadDemo unidades);

} // namespace catalogo_demo
