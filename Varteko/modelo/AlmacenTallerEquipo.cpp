// The workshop's team: its technicians and the labour they do on the orders
// (hours, the rate charged and the technician's cost).

#include "AlmacenTaller.h"
#include "AlmacenTallerSql.h"

namespace Varteko {

using namespace almacenSql;

namespace {
// Stores the technicians and their labour lines, and reads both back by column position. Hours are
// kept as whole thousandths and rates as whole centavos, so 1.5 hours at 400.00 are stored as 1500
// and 40000, which totalesDeOrdenes later charges as 60000 centavos. Each labour line holds its
// own rate and cost per hour, apart from the costoHora in the technician's row.
const QString kColTecnico = QStringLiteral("id, nombre, telefono, costoHora, activo");
Tecnico tecnicoDe(const Fila &q)
{
    return {q.entero(0), q.texto(1), q.texto(2),
            Dinero::centavos(q.entero(3)), q.entero(4) != 0};
}
const QString kColTrabajo =
    QStringLiteral("id, fecha, descripcion, horas, tarifaHora, costoHora, pagadorRaw, tecnico_id, orden_id");
// The positions are those of kColTrabajo. The technician and the order are optional, so a line may
// lack either; totalesDeOrdenes passes over lines without an order.
TrabajoManoObra trabajoDe(const Fila &q)
{
    return {q.entero(0),
            q.fecha(1),
            q.texto(2),
            Cantidad::milesimas(q.entero(3)),
            Dinero::centavos(q.entero(4)),
            Dinero::centavos(q.entero(5)),
            q.titulo<Pagador>(6),
            q.enteroOpt(7),
            q.enteroOpt(8)};
}
} // namespace

void AlmacenTaller::guardar(Tecnico &t)
{
    // Writes the tecnico row alone: a new costoHora does not reach the labour lines already saved.
    transaccion([&] {
        guardarFila(db(), "tecnico", t.id, columnas(kColTecnico),
                    {t.nombre, t.telefono, t.costoHora.enCentavos(), t.activo});
    });
}
void AlmacenTaller::guardar(TrabajoManoObra &t)
{
    transaccion([&] {
        // The values have to keep the order of kColTrabajo after its id, or hours and rates would
        // land in each other's columns.
        guardarFila(db(), "trabajo", t.id, columnas(kColTrabajo),
                    {aSql(t.fecha), t.descripcion, t.horas.enMilesimas(), t.tarifaHora.enCentavos(),
                     t.costoHora.enCentavos(), t.pagadorRaw, aSql(t.tecnicoId), aSql(t.ordenId)});
    });
}

QList<Tecnico> AlmacenTaller::tecnicos() const
{
    return todas<Tecnico>(db(), QStringLiteral("SELECT %1 FROM tecnico ORDER BY nombre, id").arg(kColTecnico), {},
                          tecnicoDe);
}
std::optional<Tecnico> AlmacenTaller::tecnico(qint64 id) const
{
    return una<Tecnico>(db(), QStringLiteral("SELECT %1 FROM tecnico WHERE id = ?").arg(kColTecnico), {id}, tecnicoDe);
}
QList<TrabajoManoObra> AlmacenTaller::trabajosDeOrden(qint64 id) const
{
    return todas<TrabajoManoObra>(
        db(), QStringLiteral("SELECT %1 FROM trabajo WHERE orden_id = ? ORDER BY id").arg(kColTrabajo), {id},
        trabajoDe);
}
QList<TrabajoManoObra> AlmacenTaller::trabajosDeTecnico(qint64 id) const
{
    return todas<TrabajoManoObra>(
        db(), QStringLiteral("SELECT %1 FROM trabajo WHERE tecnico_id = ? ORDER BY id").arg(kColTrabajo), {id},
        trabajoDe);
}
QList<TrabajoManoObra> AlmacenTaller::trabajos() const
{
    return todas<TrabajoManoObra>(db(), QStringLiteral("SELECT %1 FROM trabajo ORDER BY id").arg(kColTrabajo), {},
                                  trabajoDe);
}

void AlmacenTaller::eliminarTecnico(qint64 id) { eliminarDe("tecnico", id); }
void AlmacenTaller::eliminarTrabajo(qint64 id) { eliminarDe("trabajo", id); }

} // namespace Varteko
