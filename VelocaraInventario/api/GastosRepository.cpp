/*
 * Maps expense categories to codes, titles and symbols, reads amounts and dates, and sends the
 * expense requests. Codes come from the table in the header while titles and symbols come from the
 * switches here, so a new category has to be added in both places. Amount text stays as received
 * and becomes a number only when importe is called.
 */
#include "GastosRepository.h"

#include <cmath>

QList<TipoGasto> todosLosTiposGasto()
{
    QList<TipoGasto> todos;
    for (const auto &fila : kTablaTipoGasto.filas)
        todos << fila.valor;
    return todos;
}

QString valorCrudo(TipoGasto tipo)
{
    return kTablaTipoGasto.codigo(tipo);
}

std::optional<TipoGasto> tipoGastoDesdeTexto(QStringView texto)
{
    return kTablaTipoGasto.buscar(texto);
}

QString titulo(TipoGasto tipo)
{
    // Without a default label the compiler can warn about a category that has no case; otro leaves
    // the switch and takes the return below.
    switch (tipo) {
    case TipoGasto::taller: return QStringLiteral("Taller");
    case TipoGasto::pintura: return QStringLiteral("Pintura");
    case TipoGasto::detallado: return QStringLiteral("Detallado");
    case TipoGasto::gasolina: return QStringLiteral("Gasolina");
    case TipoGasto::otro: break;
    }
    return QStringLiteral("Otro");
}

QString icono(TipoGasto tipo)
{
    switch (tipo) {
    case TipoGasto::taller: return QStringLiteral("wrench.and.screwdriver.fill");
    case TipoGasto::pintura: return QStringLiteral("paintbrush.fill");
    case TipoGasto::detallado: return QStringLiteral("sparkles");
    case TipoGasto::gasolina: return QStringLiteral("fuelpump.fill");
    case TipoGasto::otro: break;
    }
    return QStringLiteral("ellipsis.circle.fill");
}

Decimal Gasto::importe() const
{
    // The exact reading goes first so that ordinary amounts never pass through a binary double.
    if (const auto exacto = Decimal::desdeTexto(monto))
        return *exacto;
    // Other plain number spellings ("1e3", more than four decimals); Qt's parser
    // would also take spaces and "inf", which are not numbers here.
    if (monto.isEmpty() || monto.front().isSpace() || monto.back().isSpace())
        return {};
    bool ok = false;
    const double valor = monto.toDouble(&ok);
    // Qt reads "nan" as a successful conversion too, so ok alone is not enough.
    if (!ok || !std::isfinite(valor))
        return {};
    return Decimal::desdeDouble(valor).value_or(Decimal());
}

const QTimeZone &zonaFechaGasto()
{
    // Resolved once, on the first call; after a fallback, a later change of the system's zone is
    // not picked up.
    static const QTimeZone zona = [] {
        QTimeZone chihuahua(QByteArrayLiteral("America/Chihuahua"));
        return chihuahua.isValid() ? chihuahua : QTimeZone::systemTimeZone();
    }();
    return zona;
}

QString formatoFechaGasto(const QDateTime &instante)
{
    // The conversion must precede date(): 2024-03-02 03:00 UTC is still the evening before in
    // Chihuahua and gives "2024-03-01".
    return instante.toTimeZone(zonaFechaGasto()).date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The id is taken by value because the coroutine may outlive the caller's string.
QCoro::Task<GastosDeVehiculo> GastosRepositoryImpl::obtenerGastos(QString vehiculoId)
{
    const QString ruta = QStringLiteral("/v1/inventory/") + segmento(vehiculoId) + QStringLiteral("/gastos");
    co_return co_await m_client->request<GastosDeVehiculo>(ruta);
}

QCoro::Task<Gasto> GastosRepositoryImpl::crearGasto(QString vehiculoId, CrearGastoRequest gasto)
{
    const QString ruta = QStringLiteral("/v1/inventory/") + segmento(vehiculoId) + QStringLiteral("/gastos");
    co_return co_await m_client->request<Gasto>(ruta, "POST", gasto);
}

// Deletion goes by the expense's own id, outside the vehicle path used to list and create.
QCoro::Task<void> GastosRepositoryImpl::eliminarGasto(QString id)
{
    const QString ruta = QStringLiteral("/v1/gastos/") + segmento(id);
    co_await m_client->deleteRequest(ruta);
}
