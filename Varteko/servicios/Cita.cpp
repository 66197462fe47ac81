/*
 * Converts appointments between the server's JSON and the Cita struct, and derives the instant and
 * the vehicle label from the stored texts. listaDesdeJson reads each value through small typed
 * readers that throw ErrorTaller by way of fallo, so a reply gives a whole list or none. The day,
 * hour and state are kept as received and interpreted later by fechaHora and estadoLeido, so an
 * odd value there does not make the reading fail. One table serves both directions of the state
 * texts.
 */
#include "Cita.h"

#include "Enumeraciones.h"
#include "ErrorTaller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace Varteko {

namespace {
// The single table behind textoEstadoCita and estadoCitaDesdeTexto. A state added to the enum
// needs its row here; without it the state gives an empty text and its text is not recognised.
// Texts match exactly, case included.
const QList<QPair<EstadoCita, QString>> &estados()
{
    static const QList<QPair<EstadoCita, QString>> t{{EstadoCita::pendiente, QStringLiteral("pendiente")},
                                                     {EstadoCita::confirmada, QStringLiteral("confirmada")},
                                                     {EstadoCita::recibida, QStringLiteral("recibida")},
                                                     {EstadoCita::cancelada, QStringLiteral("cancelada")},
                                                     {EstadoCita::noAsistio, QStringLiteral("no_asistio")}};
    return t;
}

[[noreturn]] void fallo(const QString &que)
{
    throw ErrorTaller(QStringLiteral("No se pudieron leer las citas del servidor: ") + que);
}

// A missing key and a value of another type fail with the same message; an empty string passes.
QString texto(const QJsonObject &o, const char *clave)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    if (!v.isString())
        fallo(QStringLiteral("falta \"%1\".").arg(QLatin1String(clave)));
    return v.toString();
}

// An absent key and an explicit null both read as none, while a wrong type throws, so malformed
// data does not pass for missing data.
std::optional<QString> textoOpt(const QJsonObject &o, const char *clave)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        fallo(QStringLiteral("\"%1\" no es texto.").arg(QLatin1String(clave)));
    return v.toString();
}

std::optional<qint64> enteroOpt(const QJsonObject &o, const char *clave)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    const double d = v.toDouble();
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15)
        fallo(QStringLiteral("\"%1\" no es un número entero.").arg(QLatin1String(clave)));
    return qint64(d);
}
} // namespace

QString textoEstadoCita(EstadoCita e)
{
    for (const auto &p : estados())
        if (p.first == e)
            return p.second;
    return {};
}

std::optional<EstadoCita> estadoCitaDesdeTexto(const QString &texto)
{
    for (const auto &p : estados())
        if (p.second == texto)
            return p.first;
    return std::nullopt;
}

std::optional<QDateTime> Cita::fechaHora() const
{
    static const QRegularExpression dia(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression horaRe(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    // "09:30" becomes "09:30:00", so one pattern and one format serve both lengths.
    const QString h = hora.size() == 5 ? hora + QStringLiteral(":00") : hora;
    if (!dia.match(fecha).hasMatch() || !horaRe.match(h).hasMatch())
        return std::nullopt;
    const QDate d = QDate::fromString(fecha, QStringLiteral("yyyy-MM-dd"));
    const QTime t = QTime::fromString(h, QStringLiteral("HH:mm:ss"));
    // The patterns only fix the shape: "2026-02-30" matches, but it is no real day and is rejected
    // here.
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    const QDateTime r(d, t, zonaTaller());
    if (!r.isValid())
        return std::nullopt;
    return r;
}

QString Cita::vehiculo() const
{
    QStringList partes;
    if (marca && !marca->isEmpty())
        partes.append(*marca);
    if (modelo && !modelo->isEmpty())
        partes.append(*modelo);
    if (anio)
        partes.append(QString::number(*anio));
    return partes.join(QLatin1Char(' '));
}

QList<Cita> Cita::listaDesdeJson(const QByteArray &json)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError || !doc.isArray())
        fallo(QStringLiteral("la respuesta no es una lista."));
    QList<Cita> r;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            fallo(QStringLiteral("un elemento no es una cita."));
        const QJsonObject o = v.toObject();
        Cita c;
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
        const QString id = texto(o, "id");
        // QUuid::fromString gives a null id for text it cannot parse instead of reporting it, so
        // the shape is checked first.
        if (!uuid.match(id).hasMatch())
            fallo(QStringLiteral("\"id\" no es un identificador válido."));
        c.id = QUuid::fromString(id);
        c.fecha = texto(o, "fecha");
        c.hora = texto(o, "hora");
        c.nombre = texto(o, "nombre");
        c.telefono = texto(o, "telefono");
        c.correo = textoOpt(o, "correo");
        c.vin = textoOpt(o, "vin");
        c.marca = textoOpt(o, "marca");
        c.modelo = textoOpt(o, "modelo");
        c.anio = enteroOpt(o, "anio");
        c.placas = textoOpt(o, "placas");
        c.servicio = texto(o, "servicio");
        c.comentarios = textoOpt(o, "comentarios");
        c.estado = texto(o, "estado");
        c.origen = texto(o, "origen");
        c.folioOrden = enteroOpt(o, "folioOrden");
        r.append(c);
    }
    return r;
}

// An absent optional leaves its key out, which textoOpt and enteroOpt read back as none; a present
// but empty text is still written.
QByteArray Cita::aJson() const
{
    QJsonObject o{{QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
                  {QStringLiteral("fecha"), fecha},
                  {QStringLiteral("hora"), hora},
                  {QStringLiteral("nombre"), nombre},
                  {QStringLiteral("telefono"), telefono},
                  {QStringLiteral("servicio"), servicio},
                  {QStringLiteral("estado"), estado},
                  {QStringLiteral("origen"), origen}};
    auto poner = [&](const char *k, const std::optional<QString> &v) {
        if (v)
            o.insert(QLatin1String(k), *v);
    };
    poner("correo", correo);
    poner("vin", vin);
    poner("marca", marca);
    poner("modelo", modelo);
    poner("placas", placas);
    poner("comentarios", comentarios);
    if (anio)
        o.insert(QStringLiteral("anio"), double(*anio));
    if (folioOrden)
        o.insert(QStringLiteral("folioOrden"), double(*folioOrden));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Zero-padded, the shape fechaHora expects; an invalid date gives an empty text.
QString textoDia(const QDate &dia)
{
    return dia.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace Varteko
