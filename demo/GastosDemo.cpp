// Demo expenses of every unit of the inventory: the seeded units veh-001 …
// veh-036 start with a few each (some without any), a unit created during the
// run with none; new expenses are kept and deleted ones disappear. A unit the
// inventory does not hold (never created, or deleted) has no expenses route.

#include "CatalogoDemoInterno.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTimeZone>
#include <QUrl>

#include <cmath>
#include <memory>

namespace catalogo_demo {

namespace {
// One expense of a vehicle. The amount is held in whole cents so that sums stay exact, and it is
// turned into text only in aJson.
struct GastoDemo
{
    QString id;
    QString vehiculoId;
    QString concepto;
    QString categoria;
    qint64 centavos = 0;
    // Noon of the expense's day in Chihuahua, held in UTC.
    QDateTime fecha;
    QString notas;
    QString registradoPor;
    QDateTime createdAt;

    QJsonObject aJson() const
    {
        // Empty texts are sent as null, not as "".
        const auto texto = [](const QString &t) { return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t); };
        // The amount goes out as text with two decimals: 145050 cents give "1450.50" and 5 cents
        // give "0.05".
        return {{"id", id},
                {"vehiculoId", vehiculoId},
                {"concepto", concepto},
                {"categoria", categoria},
                {"monto", QStringLiteral("%1.%2").arg(centavos / 100).arg(std::abs(centavos % 100), 2, 10, QLatin1Char('0'))},
                {"fecha", fechaIso(fecha)},
                {"notas", texto(notas)},
                {"registradoPor", texto(registradoPor)},
                {"createdAt", fechaIso(createdAt)}};
    }
};

// The expenses of all units, shared by the three handlers. The numbering is common to every unit,
// which is what lets borrar find an expense by its id alone.
struct Libro
{
    QMap<QString, QList<GastoDemo>> porVehiculo;
    int siguiente = 1;

    // Uses up a number with each call, from "gas-0001" on. Numbers of deleted expenses are not
    // given out again.
    QString nuevoId() { return QStringLiteral("gas-%1").arg(siguiente++, 4, 10, QLatin1Char('0')); }
};

const QStringList kCategorias{"TALLER", "PINTURA", "DETALLADO", "GASOLINA", "OTRO"};

// Noon keeps the calendar day intact after the conversion: six hours behind UTC it becomes 18:00
// of the same day, while a late evening hour would fall on the next one.
QDateTime mediodiaEnChihuahua(const QDate &dia)
{
    return QDateTime(dia, QTime(12, 0), QTimeZone(QByteArrayLiteral("America/Chihuahua"))).toUTC();
}

// Builds the same expenses on each run, with dates counted back from today so that they look
// recent.
std::shared_ptr<Libro> sembrarGastos()
{
    struct Concepto
    {
        const char *categoria;
        const char *texto;
        qint64 centavos;
        const char *notas;
    };
    const Concepto conceptos[] = {
        {"TALLER", "Afinación mayor", 385000, "Bujías, filtros y aceite sintético"},
        {"DETALLADO", "Lavado de motor y encerado", 65000, nullptr},
        {"GASOLINA", "Tanque lleno para entrega", 120000, nullptr},
        {"PINTURA", "Retoque de rayones en puerta trasera", 180000, "Taller de hojalatería El Güero"},
        {"TALLER", "Cambio de balatas delanteras", 145050, nullptr},
        {"OTRO", "Verificación vehicular", 65800, "Holograma 0"},
        {"DETALLADO", "Pulido de faros", 45000, nullptr},
        {"TALLER", "Alineación y balanceo", 70000, nullptr},
        {"OTRO", "Duplicado de llave con chip", 220000, "Cerrajería del centro"},
        {"PINTURA", "Pintura de defensa delantera", 350000, nullptr},
        {"GASOLINA", "Gasolina para prueba de manejo", 50000, nullptr},
        {"TALLER", "Cambio de amortiguadores traseros", 520000, "Par de amortiguadores y mano de obra"},
    };
    const QStringList personas{"Ana Torres", "Luis Ortega", "Mariana López", "Carlos Méndez"};
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    // The local date is used because in the evening UTC is already on the next day.
    const QDate hoy = ahora.toTimeZone(QTimeZone(QByteArrayLiteral("America/Chihuahua"))).date();

    auto libro = std::make_shared<Libro>();
    // Runs on across units, so concepts and people keep rotating instead of starting over with
    // each vehicle.
    int k = 0;
    for (int unidad = 1; unidad <= 36; ++unidad) {
        const QString vehiculo = QStringLiteral("veh-%1").arg(unidad, 3, 10, QLatin1Char('0'));
        QList<GastoDemo> &lista = libro->porVehiculo[vehiculo];
        // Units 1 to 5 get 2, 4, 1, 3 and 0, and the pattern repeats every five units. The 36
        // units add up to 72 expenses, so the first one created during the run is gas-0073.
        const int cuantos = (unidad * 7) % 5; // 0 to 4 expenses
        for (int i = 0; i < cuantos; ++i, ++k) {
            const Concepto &c = conceptos[k % std::size(conceptos)];
            GastoDemo g;
            g.id = libro->nuevoId();
            g.vehiculoId = vehiculo;
            g.concepto = QString::fromUtf8(c.texto);
            g.categoria = QString::fromLatin1(c.categoria);
            g.centavos = c.centavos;
            // Each further expense is three days older, so the list runs from newest to oldest:
            // unit 2 has them 2, 5, 8 and 11 days ago.
            g.fecha = mediodiaEnChihuahua(hoy.addDays(-(unidad % 20) - 3 * i));
            g.notas = QString::fromUtf8(c.notas);
            // Every third expense has nobody recorded, which aJson shows as null.
            g.registradoPor = (k % 3 == 2) ? QString() : personas[k % personas.size()];
            g.createdAt = g.fecha.addSecs(3600 + 60 * k);
            lista.append(g);
        }
    }
    return libro;
}

// Adds up in cents and divides once at the end: 385000 and 65000 give 4500. The total is a number,
// while the amount of each item is text. No expenses give 0 and an empty list.
QJsonObject listaDe(const QList<GastoDemo> &gastos)
{
    qint64 total = 0;
    QJsonArray items;
    for (const GastoDemo &g : gastos) {
        total += g.centavos;
        items.append(g.aJson());
    }
    return {{"total", double(total) / 100.0}, {"items", items}};
}

// The route carries no vehicle, so every unit's list is searched. It returns as soon as one is
// removed, and deleting the same id again answers 404.
RespuestaPrueba borrar(const std::shared_ptr<Libro> &libro, const QString &id)
{
    for (auto &lista : libro->porVehiculo)
        for (qsizetype i = 0; i < lista.size(); ++i)
            if (lista[i].id == id) {
                lista.removeAt(i);
                return ok(QJsonObject{{"ok", true}});
            }
    return error(404, QStringLiteral("Gasto no encontrado."));
}

// Every check comes before nuevoId, so a rejected request neither uses up a number nor changes the
// book. The caller has already made sure that the unit exists.
RespuestaPrueba crear(const std::shared_ptr<Libro> &libro, const QString &vehiculo, const PeticionGrabada &p)
{
    const QJsonValue cuerpo = p.json();
    if (!cuerpo.isObject())
        return error(400, QStringLiteral("El cuerpo debe ser un objeto JSON."));
    const QJsonObject o = cuerpo.toObject();
    const QString concepto = o.value("concepto").toString().trimmed();
    if (concepto.isEmpty())
        return error(400, QStringLiteral("El concepto es obligatorio."));
    const QJsonValue monto = o.value("monto");
    // The amount must be a JSON number; the text "100" is refused.
    if (!monto.isDouble() || !std::isfinite(monto.toDouble()) || monto.toDouble() <= 0)
        return error(400, QStringLiteral("El monto debe ser un número mayor a cero."));
    QString categoria = QStringLiteral("OTRO");
    // A missing category becomes OTRO, but one that is sent must match the list exactly, capitals
    // included.
    if (o.contains("categoria")) {
        categoria = o.value("categoria").toString();
        if (!kCategorias.contains(categoria))
            return error(400, QStringLiteral("Categoría no válida."));
    }
    QDate dia = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(QByteArrayLiteral("America/Chihuahua"))).date();
    if (o.contains("fecha")) {
        const QString texto = o.value("fecha").toString();
        dia = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
        // Days that do not exist, such as 2024-02-30, are refused, and so is a value that is not
        // text, since it reads as empty.
        if (!dia.isValid() || texto.size() != 10)
            return error(400, QStringLiteral("Fecha no válida; se espera AAAA-MM-DD."));
    }
    // A null counts as sent and is refused; to leave the notes out, the key must be absent.
    if (o.contains("notas") && !o.value("notas").isString())
        return error(400, QStringLiteral("Las notas deben ser texto."));

    GastoDemo g;
    g.id = libro->nuevoId();
    g.vehiculoId = vehiculo;
    g.concepto = concepto;
    g.categoria = categoria;
    // Rounding matters: 0.29 * 100 is slightly below 29 in floating point, and cutting it off
    // would store 28 cents.
    g.centavos = qRound64(monto.toDouble() * 100.0);
    g.fecha = mediodiaEnChihuahua(dia);
    g.notas = o.value("notas").toString().trimmed();
    g.registradoPor = QStringLiteral("Vendedor Demo");
    g.createdAt = QDateTime::currentDateTimeUtc();
    // New expenses go first whatever their date. For a unit created during the run this also
    // creates its list.
    libro->porVehiculo[vehiculo].prepend(g);
    return ok(g.aJson(), 201);
}
} // namespace

void registrarGastosDemo(ServidorPrueba &s, BuscarUnidadDemo unidades)
{
    const std::shared_ptr<Libro> libro = sembrarGastos();
    // The unit of "/v1/inventory/<id>/gastos", as the inventory holds it now.
    const auto unidadDe = [unidades](const PeticionGrabada &p) -> std::optional<QString> {
        const QString id = QUrl::fromPercentEncoding(p.ruta.section(QLatin1Char('/'), 3, 3).toUtf8());
        // The inventory is asked on each request, so units created or deleted meanwhile are taken
        // into account. Without a lookup function no unit is found.
        if (!unidades || !unidades(id))
            return std::nullopt;
        return id;
    };
    const QString ruta = QStringLiteral("/v1/inventory/*/gastos");
    s.cuandoPatron("GET", ruta, [libro, unidadDe](const PeticionGrabada &p) {
        const std::optional<QString> vehiculo = unidadDe(p);
        if (!vehiculo)
            return error(404, QStringLiteral("No se encontró la unidad."));
        // Reading with value gives an empty list for a unit without expenses and does not add an
        // entry for it.
        return ok(listaDe(libro->porVehiculo.value(*vehiculo)));
    });
    s.cuandoPatron("POST", ruta, [libro, unidadDe](const PeticionGrabada &p) {
        const std::optional<QString> vehiculo = unidadDe(p);
        if (!vehiculo)
            return error(404, QStringLiteral("No se encontró la unidad."));
        return crear(libro, *vehiculo, p);
    });
    // Only the expense's id is needed, taken from the last segment. The inventory is not consulted
    // here.
    s.cuandoPatron("DELETE", QStringLiteral("/v1/gastos/*"), [libro](const PeticionGrabada &p) {
        const QString id = QUrl::fromPercentEncoding(p.ruta.section(QLatin1Char('/'), -1).toLatin1());
        return borrar(libro, id);
    });
}

} // namespace catalogo_demo
