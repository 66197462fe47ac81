#pragma once

#include "APIClient.h"
#include "Codec.h"
#include "Decimal.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

// Expense categories, in the order of the category picker.
enum class TipoGasto { taller, pintura, detallado, gasolina, otro };

inline constexpr codec::TablaEnum<TipoGasto, 5> kTablaTipoGasto{{
    {TipoGasto::taller, "TALLER"},
    {TipoGasto::pintura, "PINTURA"},
    {TipoGasto::detallado, "DETALLADO"},
    {TipoGasto::gasolina, "GASOLINA"},
    {TipoGasto::otro, "OTRO"},
}};

template <>
struct codec::Traits<TipoGasto> : codec::TraitsEnum<TipoGasto, kTablaTipoGasto>
{
};

QList<TipoGasto> todosLosTiposGasto();
QString valorCrudo(TipoGasto tipo); // "TALLER", …
// Exact, case-sensitive reading of a raw value; any other text is no category.
std::optional<TipoGasto> tipoGastoDesdeTexto(QStringView texto);
QString titulo(TipoGasto tipo); // "Taller", …
QString icono(TipoGasto tipo);  // symbol name: "wrench.and.screwdriver.fill", …

// One expense of a vehicle as the server returns it.
struct Gasto
{
    QString id;
    QString vehiculoId;
    QString concepto;
    QString categoria; // raw value of a TipoGasto; any text is accepted
    QString monto;     // decimal text, kept as it came
    QDateTime fecha;
    std::optional<QString> notas;
    std::optional<QString> registradoPor;
    QDateTime createdAt;

    std::optional<TipoGasto> tipo() const { return tipoGastoDesdeTexto(categoria); }
    // Title and symbol of the category; a text outside the five is shown as "Otro".
    QString tituloCategoria() const { return titulo(tipo().value_or(TipoGasto::otro)); }
    QString iconoCategoria() const { return icono(tipo().value_or(TipoGasto::otro)); }
    // The amount as a number; text that is not a number counts as 0.
    Decimal importe() const;

    bool operator==(const Gasto &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &Gasto::id),
                          codec::campo("vehiculoId", &Gasto::vehiculoId),
                          codec::campo("concepto", &Gasto::concepto),
                          codec::campo("categoria", &Gasto::categoria),
                          codec::campo("monto", &Gasto::monto),
                          codec::campo("fecha", &Gasto::fecha),
                          codec::campo("notas", &Gasto::notas),
                          codec::campo("registradoPor", &Gasto::registradoPor),
                          codec::campo("createdAt", &Gasto::createdAt)};
    }
};

// A vehicle's expenses and their total as the server computes it.
struct GastosDeVehiculo
{
    codec::Monto total;
    QList<Gasto> items;
    bool operator==(const GastosDeVehiculo &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("total", &GastosDeVehiculo::total),
                          codec::campo("items", &GastosDeVehiculo::items)};
    }
};

// Body of a new expense: the amount travels as a JSON number.
struct CrearGastoRequest
{
    QString concepto;
    std::optional<TipoGasto> categoria;
    codec::Monto monto;
    std::optional<QString> fecha; // "yyyy-MM-dd" from formatoFechaGasto
    std::optional<QString> notas;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("concepto", &CrearGastoRequest::concepto),
                          codec::campo("categoria", &CrearGastoRequest::categoria),
                          codec::campo("monto", &CrearGastoRequest::monto),
                          codec::campo("fecha", &CrearGastoRequest::fecha),
                          codec::campo("notas", &CrearGastoRequest::notas)};
    }
};

// Time zone of expense dates: America/Chihuahua, or the system's zone when the
// system does not know it.
const QTimeZone &zonaFechaGasto();
// The calendar day of an instant in that zone, as "yyyy-MM-dd".
QString formatoFechaGasto(const QDateTime &instante);

// A vehicle's expenses: list with total, record one, delete one.
class GastosRepository
{
public:
    virtual ~GastosRepository() = default;
    virtual QCoro::Task<GastosDeVehiculo> obtenerGastos(QString vehiculoId) = 0;
    virtual QCoro::Task<Gasto> crearGasto(QString vehiculoId, CrearGastoRequest gasto) = 0;
    virtual QCoro::Task<void> eliminarGasto(QString id) = 0;
};

class GastosRepositoryImpl : public GastosRepository
{
public:
    explicit GastosRepositoryImpl(APIClient *client) : m_client(client) { }
    QCoro::Task<GastosDeVehiculo> obtenerGastos(QString vehiculoId) override;
    QCoro::Task<Gasto> crearGasto(QString vehiculoId, CrearGastoRequest gasto) override;
    QCoro::Task<void> eliminarGasto(QString id) override;

private:
    APIClient *m_client;
};
