#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace Varteko {

enum class EstadoCita { pendiente, confirmada, recibida, cancelada, noAsistio };
QString textoEstadoCita(EstadoCita e);
std::optional<EstadoCita> estadoCitaDesdeTexto(const QString &texto);

// An appointment booked on the workshop's web page, as the server sends it.
struct Cita
{
    QUuid id;
    QString fecha; // "yyyy-MM-dd"
    QString hora;  // "HH:mm" or "HH:mm:ss"
    QString nombre;
    QString telefono;
    std::optional<QString> correo, vin, marca, modelo;
    std::optional<qint64> anio;
    std::optional<QString> placas;
    QString servicio;
    std::optional<QString> comentarios;
    QString estado;
    QString origen;
    std::optional<qint64> folioOrden;

    bool operator==(const Cita &) const = default;

    // The appointment's instant (day and hour read in Mexico City time); none
    // when the texts cannot be read: such an appointment is reported, never
    // dated to a made-up day.
    std::optional<QDateTime> fechaHora() const;
    // Make, model and year, the present ones joined by one space.
    QString vehiculo() const;
    // The state, a text that is no state counting as pending.
    EstadoCita estadoLeido() const { return estadoCitaDesdeTexto(estado).value_or(EstadoCita::pendiente); }
    QString idTexto() const { return id.toString(QUuid::WithoutBraces).toUpper(); }

    // Strict reading of a reply: every required key present with its JSON
    // type, or the whole list fails with `ErrorTaller`.
    static QList<Cita> listaDesdeJson(const QByteArray &json);
    QByteArray aJson() const;
};

// The "yyyy-MM-dd" day for the server, in the device's time zone.
QString textoDia(const QDate &dia);

} // namespace Varteko
