// The workshop's local vehicle catalogue, one row per VIN, and what of it
// still waits to be uploaded.

#include "AlmacenTaller.h"
#include "AlmacenTallerSql.h"

namespace Varteko {

using namespace almacenSql;

namespace {
// The key here is the VIN, so the list has no id and does not go through columnas(). Its thirteen
// names match the thirteen placeholders in guardar and the reading order in vehiculoDe.
const QString kColVehiculo = QStringLiteral(
    "vin, marca, modelo, anio, version, motor, transmision, carroceria, combustible, color, placas, actualizado,"
    " porSubir");
Vehiculo vehiculoDe(const Fila &q)
{
    Vehiculo v;
    int i = 0;
    // The pointers follow kColVehiculo: i runs from 0 to 10 over the texts, then 11 is the date
    // and 12 the upload flag.
    for (QString *t : {&v.vin, &v.marca, &v.modelo, &v.anio, &v.version, &v.motor, &v.transmision, &v.carroceria,
                       &v.combustible, &v.color, &v.placas})
        *t = q.texto(i++);
    v.actualizado = q.fecha(i++);
    v.pendienteSubir = q.entero(i++) != 0;
    return v;
}
} // namespace

void AlmacenTaller::guardar(const Vehiculo &v)
{
    transaccion([&] {
        // A known VIN is updated in place instead of replaced, so it keeps its rowid and with it
        // its turn in vehiculosPorSubir. The VIN is stored in upper case, so saving "3n1ab" and
        // "3N1AB" reaches the same row.
        QSqlQuery q = preparar(
            db(),
            QStringLiteral("INSERT INTO vehiculo (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT(vin) DO UPDATE SET"
                           " marca=excluded.marca, modelo=excluded.modelo, anio=excluded.anio,"
                           " version=excluded.version, motor=excluded.motor, transmision=excluded.transmision,"
                           " carroceria=excluded.carroceria, combustible=excluded.combustible,"
                           " color=excluded.color, placas=excluded.placas, actualizado=excluded.actualizado,"
                           " porSubir=excluded.porSubir")
                .arg(kColVehiculo),
            {v.vin.toUpper(), v.marca, v.modelo, v.anio, v.version, v.motor, v.transmision, v.carroceria,
             v.combustible, v.color, v.placas, aSql(v.actualizado), v.pendienteSubir});
        ejecutar(q);
    });
}

std::optional<Vehiculo> AlmacenTaller::vehiculo(const QString &vin) const
{
    return una<Vehiculo>(
        db(), QStringLiteral("SELECT %1 FROM vehiculo WHERE vin = ?").arg(kColVehiculo), {vin}, vehiculoDe);
}

QList<Vehiculo> AlmacenTaller::vehiculosPorSubir() const
{
    return todas<Vehiculo>(
        db(), QStringLiteral("SELECT %1 FROM vehiculo WHERE porSubir ORDER BY rowid").arg(kColVehiculo), {},
        vehiculoDe);
}

// The mark is cleared only while the row still has the date that was uploaded. If the vehicle was
// saved again with a new date during the upload, no row matches and it stays pending. That is not
// an error, since ejecutar throws only when the statement itself fails. An invalid date is bound
// as NULL, which equals nothing, so it clears nothing.
void AlmacenTaller::marcarVehiculoSubido(const QString &vin, const QDateTime &actualizado)
{
    transaccion(
        [&] {
            QSqlQuery q = preparar(db(), QStringLiteral("UPDATE vehiculo SET porSubir = 0 WHERE vin = ? AND actualizado = ?"),
                                   {vin, aSql(actualizado)});
            ejecutar(q);
        },
        kNoSeGuardo, false);
}

} // namespace Varteko
