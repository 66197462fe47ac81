#pragma once

#include "ServidorPrueba.h"

#include <QDateTime>

#include <functional>
#include <optional>

// The moment an area of the demo takes as now (the computer's clock unless a
// test sets another).
using RelojDemo = std::function<QDateTime()>;

// The test server with sample data for every endpoint the application calls.
// Each area of the server registers its routes from its own file.
class ServidorDemo : public ServidorPrueba
{
    Q_OBJECT
public:
    explicit ServidorDemo(QObject *parent = nullptr);
    // The workshop account's area reads the time from `reloj`.
    explicit ServidorDemo(RelojDemo reloj, QObject *parent = nullptr);
};

// What every route accepts: a request body of at most kTopeCuerpoDemo bytes
// (kTopeFormularioDemo for a multipart form: photos), refused with 413 before
// it is read whole; and on each route that stores what it receives, members of
// the types its records write, refused with 400/422 and a message.
inline constexpr qint64 kTopeCuerpoDemo = 8 * 1024 * 1024;
inline constexpr qint64 kTopeFormularioDemo = 64 * 1024 * 1024;
void revisarEntradasDemo(ServidorPrueba &s);

// Areas (one file each).
void registrarCuentasDemo(ServidorPrueba &s);
// A unit of the demo inventory by the names other areas show it with.
struct UnidadDemo
{
    QString id;
    QString ref;
    QString titulo; // brand, model, year and version
};
// The unit of that id as the inventory holds it now: seeded, created or
// published during the run, edited; none once deleted.
using BuscarUnidadDemo = std::function<std::optional<UnidadDemo>(const QString &id)>;
// Inventory: 36 vehicles ("veh-001" … "veh-036"), photos, keys, tags, consignments.
BuscarUnidadDemo registrarVehiculosDemo(ServidorPrueba &s);
// Appointment book: slots, service appointments, consignment visits, advisers,
// documents. Any unit of the inventory can be booked.
void registrarCitasDemo(ServidorPrueba &s, BuscarUnidadDemo unidades);
// Partner panel of "socio-token-demo": cars, earnings, payments, notices.
void registrarSocioDemo(ServidorPrueba &s);
// Catalogue and ad reading, company branding and photo guide, the staff inbox,
// the workshop history of the units veh-001 … veh-036, and the expenses of any
// unit of the inventory (those seeded come with a few).
void registrarCatalogoDemo(ServidorPrueba &s, BuscarUnidadDemo unidades);
// The workshop account's own area ("/v1/taller/…"): web appointments, free
// hours, the vehicle catalogue by VIN and the upload of orders and their photos.
void registrarTallerCuentaDemo(ServidorPrueba &s, RelojDemo reloj = {});
// The sample data (technicians, suppliers, stock, orders) that fills a demo
// device's empty workshop store, as the JSON file the application reads.
QByteArray semillaTallerDemo();
