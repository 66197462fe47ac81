#pragma once

// How the unit screens word a workshop order: the current order's section
// ("En el taller") and every order of the unit's workshop history, with
// their dates written for es_MX in the local time zone. The server's texts
// come cut to what their place shows: a line of a row kLargoFila, a block
// (what is done, the diagnosis, the work done) kLargoDetalle.

#include "TallerDeUnidad.h"
#include "VehiculoListado.h"

#include <QColor>
#include <QDateTime>
#include <QVariantMap>

// Day, abbreviated month, year, hour and minutes ("5 ene 2026, 4:30 p.m.").
QString formatoFechaTaller(const QDateTime &fecha);
// The same without the year, for the current order's entry.
QString formatoEntradaTaller(const QDateTime &fecha);
// "LISTO" green, "ENTREGADO" secondary, "ESPERANDO_AUTORIZACION" orange, any other blue.
QColor colorEstadoOrden(const QString &estado);

// The current order's section: filas [{titulo, valor}] (Taller, Orden, Estado,
// Entró), queSeHace, diagnostico ("" hides it), trabajos (lines "• …").
QVariantMap presentarSeccionTaller(const TallerInfo &taller);

// One order of the history: encabezado, filas [{titulo, valor, negrita}],
// estado, colorEstado, queSeHace, diagnostico, trabajosRealizados, trabajos,
// historial [{id, etiqueta, fecha}], grupos [{titulo, fotos [{id, url, fecha}]}].
QVariantMap presentarOrden(const OrdenDeTaller &orden);
