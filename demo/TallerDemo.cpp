// Demo workshop history of the units veh-001 … veh-036: a few have orders,
// the rest none. The two units that the demo inventory shows in the workshop
// (veh-008 in repair, veh-024 waiting for authorisation) have that same order
// as their open one. Photos are drawn by the demo itself.

#include "CatalogoDemoInterno.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <memory>

namespace catalogo_demo {

namespace {
// One step in an order's history. Ages count back from the moment the routes are registered, so a
// larger number is older.
struct Cambio
{
    const char *estado;
    const char *etiqueta;
    double diasAtras;
};

struct Foto
{
    // Doubles as file name in the photo's address and as cache key, so it must be unique across
    // all orders, not just within one.
    const char *id;
    const char *categoria;
    const char *grupo;
    double diasAtras;
    // May be null, which goes out as JSON null, as for the photo ft-1003-c.
    const char *subidaPor;
};

struct Orden
{
    // The number inside the vehicle id: 8 stands for "veh-008". Only 1 to 36 get a route below.
    // Several orders may share a unit, as the two of unit 12 do.
    int unidad;
    const char *id;
    int folio;
    const char *tipo;
    const char *estado;
    const char *estadoEtiqueta;
    const char *queSeHace;
    // This text and trabajosRealizados may be null when there is nothing to tell yet; the endpoint
    // then sends JSON null.
    const char *diagnostico;
    const char *trabajosRealizados;
    QStringList trabajos;
    // Oldest step first. The list is sent in this order, and the entry, ready and delivery dates
    // are looked up in it.
    QList<Cambio> historial;
    QList<Foto> fotos;
};

const QList<Orden> &ordenes()
{
    // Built on the first call and kept for the rest of the program, so references into it stay
    // valid. Nothing ties an order's state to its history: when editing, keep estado equal to the
    // last step and the ages falling. Orders of one unit go out in table order, so the newer one
    // comes first, as with 977 before 932 for unit 12.
    static const QList<Orden> lista{
        {3, "ord-h-1003", 1003, "PREPARACION", "ENTREGADO", "Entregado",
         "Preparación de seminuevo: afinación, balatas y pulido", "Balatas delanteras al 20 %; faros opacos",
         "Se cambiaron balatas delanteras, se afinó el motor y se pulieron faros.",
         {"Balatas delanteras", "Afinación mayor", "Pulido de faros"},
         {{"RECIBIDO", "Recibido", 21}, {"DIAGNOSTICO", "En diagnóstico", 20.8}, {"EN_REPARACION", "En reparación", 20},
          {"LISTO", "Listo para entrega", 18.5}, {"ENTREGADO", "Entregado", 18}},
         {{"ft-1003-a", "frente", "llegada", 21, "Luis Ortega"}, {"ft-1003-b", "motor", "listo", 18.5, "Luis Ortega"},
          {"ft-1003-c", "lateral", "entrega", 18, nullptr}}},
        {8, "ord-8", 1048, "PREPARACION", "EN_REPARACION", "En reparación",
         "Preparación de seminuevo: cambio de aceite y pulido", "Balatas al 30 %", nullptr,
         {"Cambio de aceite y filtros", "Cambio de balatas delanteras", "Pulido y encerado"},
         {{"RECIBIDO", "Recibido", 3}, {"DIAGNOSTICO", "En diagnóstico", 2.8}, {"EN_REPARACION", "En reparación", 2}},
         {{"ft-1048-a", "frente", "llegada", 3, "Ana Torres"}, {"ft-1048-b", "balatas", "llegada", 2.8, "Ana Torres"}}},
        {12, "ord-h-0977", 977, "GARANTIA", "ENTREGADO", "Entregado", "Falla del sensor de oxígeno",
         "Sensor de oxígeno 1 defectuoso", "Se reemplazó el sensor por garantía.", {"Sensor de oxígeno"},
         {{"RECIBIDO", "Recibido", 64}, {"LISTO", "Listo para entrega", 62}, {"ENTREGADO", "Entregado", 61.5}}, {}},
        {12, "ord-h-0932", 932, "SERVICIO", "ENTREGADO", "Entregado", "Servicio de 60 mil kilómetros", nullptr,
         "Cambio de aceite y filtros, rotación de llantas.", {"Aceite sintético 5W-30", "Filtro de aceite", "Filtro de aire"},
         {{"RECIBIDO", "Recibido", 120}, {"EN_REPARACION", "En reparación", 119.5}, {"LISTO", "Listo para entrega", 119},
          {"ENTREGADO", "Entregado", 118.8}},
         {{"ft-0932-a", "tablero", "llegada", 120, "Luis Ortega"}, {"ft-0932-b", "motor", "listo", 119, "Luis Ortega"}}},
        {18, "ord-h-1010", 1010, "REPARACION", "ENTREGADO", "Entregado", "Hojalatería y pintura de defensa trasera",
         "Golpe leve en defensa trasera", "Se reparó y pintó la defensa.", {"Defensa trasera", "Pintura bicapa"},
         {{"RECIBIDO", "Recibido", 40}, {"EN_REPARACION", "En reparación", 39}, {"LISTO", "Listo para entrega", 35},
          {"ENTREGADO", "Entregado", 34.5}},
         {{"ft-1010-a", "trasera", "llegada", 40, "Mariana López"}, {"ft-1010-b", "trasera", "listo", 35, "Mariana López"}}},
        {24, "ord-24", 1064, "REPARACION", "ESPERANDO_AUTORIZACION", "Esperando autorización",
         "Ruido en la suspensión delantera", "Bujes de horquilla dañados", nullptr,
         {"Bujes de horquilla (par)", "Alineación y balanceo"},
         {{"RECIBIDO", "Recibido", 3}, {"DIAGNOSTICO", "En diagnóstico", 2.5},
          {"ESPERANDO_AUTORIZACION", "Esperando autorización", 2}},
         {{"ft-1064-a", "frente", "llegada", 3, "Luis Ortega"}, {"ft-1064-b", "suspension", "llegada", 2.5, "Luis Ortega"}}},
        {31, "ord-h-0890", 890, "SERVICIO", "ENTREGADO", "Entregado", "Afinación y cambio de bujías", nullptr,
         "Afinación completa.", {"Bujías (4)", "Filtro de gasolina"},
         {{"RECIBIDO", "Recibido", 95}, {"LISTO", "Listo para entrega", 94}, {"ENTREGADO", "Entregado", 93.5}}, {}},
    };
    return lista;
}

// A car on a street: sky by photo group, a body of the photo's colour, two wheels.
QByteArray fotoDeTaller(const QString &id, const QString &grupo)
{
    // Any group other than "llegada" and "listo" gets the orange sky, which here means "entrega".
    const Rgb cielo = grupo == QLatin1String("llegada") ? Rgb{0x8C, 0x9B, 0xAB}
        : grupo == QLatin1String("listo")               ? Rgb{0x6C, 0xB4, 0xEE}
                                                        : Rgb{0xF2, 0xB5, 0x6B};
    const uint semilla = qHash(id);
    // The remainders keep red in 60–219, green in 40–159 and blue in 50–219, so no channel
    // overflows its byte. Dividing by 7 and 13 first makes the three vary separately: a seed of
    // 1000 gives 100, 62 and 126.
    const Rgb carroceria{quint8(60 + semilla % 160), quint8(40 + (semilla / 7) % 120), quint8(50 + (semilla / 13) % 170)};
    // Works out one pixel at a time, front to back: the first shape that contains the point wins.
    // The wheels must be tested before the body and the road, because they overlap both (y from
    // 228 to 296).
    return png(480, 360, [&](int x, int y) -> Rgb {
        const auto rueda = [&](int cx) { return std::hypot(x - cx, y - 262) <= 34; };
        if (rueda(150) || rueda(340))
            return {0x1E, 0x1E, 0x1E};
        if (x >= 80 && x <= 410 && y >= 180 && y <= 262)
            return carroceria;
        // The cabin ends where the body begins, at y 180. Its outer 10 pixels at the sides and
        // about as many on top keep the body colour as a frame; the inside is glass.
        if (x >= 150 && x <= 330 && y >= 130 && y < 180)
            return (x > 160 && x < 320 && y > 140) ? Rgb{0xCF, 0xE6, 0xF5} : carroceria;
        if (y > 280)
            return {0x5A, 0x5A, 0x5E};
        // Only points with y up to 280 get here, so t runs from 0 to 1 and the sky darkens to 70 %
        // at the horizon: 242 at the top becomes 169.
        const double t = y / 280.0;
        return {quint8(cielo.r * (1 - 0.3 * t)), quint8(cielo.g * (1 - 0.3 * t)), quint8(cielo.b * (1 - 0.3 * t))};
    });
}
} // namespace

void registrarTallerDemo(ServidorPrueba &s, BuscarUnidadDemo unidades)
{
    // Taken once, so the dates of an order stay the same from one request to the next while the
    // server runs.
    const QDateTime inicio = QDateTime::currentDateTimeUtc();
    // Fractions of a day count: 2.5 becomes 216000 seconds back. The start time is captured by
    // value because the handlers run after this function has returned.
    const auto hace = [inicio](double dias) { return fechaIso(inicio.addSecs(-qint64(dias * 86400))); };

    // Units without orders get a route too and answer with an empty list.
    for (int unidad = 1; unidad <= 36; ++unidad) {
        const QString vehiculo = QStringLiteral("veh-%1").arg(unidad, 3, 10, QLatin1Char('0'));
        s.cuando("GET", QStringLiteral("/v1/inventory/%1/taller").arg(vehiculo), [unidad, hace, unidades,
                                                                                  vehiculo](const PeticionGrabada &p) {
            // Asked on each request, so a unit deleted meanwhile answers 404 although its orders
            // are still in the table. An empty function skips the check.
            if (unidades && !unidades(vehiculo))
                return error(404, QStringLiteral("No se encontró la unidad."));
            QJsonArray lista;
            for (const Orden &o : ordenes()) {
                if (o.unidad != unidad)
                    continue;
                QJsonArray historial;
                for (const Cambio &c : o.historial)
                    historial.append(QJsonObject{{"estado", c.estado}, {"etiqueta", QString::fromUtf8(c.etiqueta)},
                                                 {"en", hace(c.diasAtras)}});
                QJsonArray fotos;
                // The address must match the photo route registered further down, which is built
                // from the same id.
                for (const Foto &f : o.fotos)
                    fotos.append(QJsonObject{
                        {"id", f.id},
                        {"categoria", f.categoria},
                        {"grupo", f.grupo},
                        {"fecha", hace(f.diasAtras)},
                        {"subidaPor", f.subidaPor ? QJsonValue(QString::fromUtf8(f.subidaPor)) : QJsonValue()},
                        {"url", origen(p) + QStringLiteral("/demo/taller/%1.png").arg(QLatin1String(f.id))}});
                // Finds the date of the first step with that state, or null if the order never
                // reached it. Order 1048 has RECIBIDO but no LISTO, so it gets an entry date and a
                // null ready date. The texts are compared by content, not by pointer.
                const auto fechaDe = [&](const char *estado) -> QJsonValue {
                    for (const Cambio &c : o.historial)
                        if (qstrcmp(c.estado, estado) == 0)
                            return hace(c.diasAtras);
                    return QJsonValue();
                };
                // Without the test, a null text would go out as an empty string instead of JSON
                // null.
                const auto texto = [](const char *t) { return t ? QJsonValue(QString::fromUtf8(t)) : QJsonValue(); };
                lista.append(QJsonObject{{"id", o.id},
                                         {"folio", o.folio},
                                         {"taller", "Taller Norte"},
                                         {"tipo", o.tipo},
                                         {"estado", o.estado},
                                         {"estadoEtiqueta", QString::fromUtf8(o.estadoEtiqueta)},
                                         {"queSeHace", QString::fromUtf8(o.queSeHace)},
                                         {"diagnostico", texto(o.diagnostico)},
                                         {"trabajosRealizados", texto(o.trabajosRealizados)},
                                         {"trabajos", QJsonArray::fromStringList(o.trabajos)},
                                         {"entradaEn", fechaDe("RECIBIDO")},
                                         {"listoEn", fechaDe("LISTO")},
                                         {"entregadoEn", fechaDe("ENTREGADO")},
                                         {"historial", historial},
                                         {"fotos", fotos}});
            }
            return ok(QJsonObject{{"ordenes", lista}});
        });
    }

    // Photos are drawn on first request and kept.
    auto cache = std::make_shared<QHash<QString, QByteArray>>();
    // These routes do not depend on the unit lookup, so a photo can still be fetched after its
    // unit is deleted.
    for (const Orden &o : ordenes())
        for (const Foto &f : o.fotos) {
            const QString id = QLatin1String(f.id);
            const QString grupo = QLatin1String(f.grupo);
            s.cuando("GET", QStringLiteral("/demo/taller/%1.png").arg(id), [cache, id, grupo](const PeticionGrabada &) {
                auto it = cache->find(id);
                // insert returns the new entry, so a first request and a repeated one both read
                // the image through the same iterator.
                if (it == cache->end())
                    it = cache->insert(id, fotoDeTaller(id, grupo));
                RespuestaPrueba r;
                r.tipo = "image/png";
                r.cuerpo = *it;
                return r;
            });
        }
}

} // namespace catalogo_demo
