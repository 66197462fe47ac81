#include "PublicarConsignaViewModel.h"

#include "ErrorDescrito.h"

#include <QPointer>

namespace {
QVariantMap fila(const QString &etiqueta, const std::optional<QString> &valor)
{
    return {{QStringLiteral("etiqueta"), etiqueta}, {QStringLiteral("valor"), valor.value_or(QStringLiteral("—"))}};
}

std::optional<qint64> entero(const std::optional<QString> &t)
{
    if (!t)
        return std::nullopt;
    bool ok = false;
    const qint64 n = t->trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}
} // namespace

PublicarConsignaViewModel::PublicarConsignaViewModel(Cita cita, std::shared_ptr<VehiclesRepository> vehiculos,
                                                     QObject *parent)
    : QObject(parent), m_cita(std::move(cita)), m_vehiculos(std::move(vehiculos))
{
    // The prefill runs once, from the visit's data.
    if (const auto &c = m_cita.consigna) {
        if (c->datosAuto)
            m_datos = *c->datosAuto;
        m_vin = c->vin.value_or(QString());
        if (c->kilometraje)
            m_kilometraje = QString::number(*c->kilometraje);
    }
    m_precio = m_datos.precio.value_or(QString());
    m_color = m_datos.colorExterior.value_or(QString());
}

QVariantList PublicarConsignaViewModel::filasConsigna() const
{
    if (!m_cita.consigna)
        return {};
    const ConsignaInfo &c = *m_cita.consigna;
    return {fila(QStringLiteral("Dueño"), c.duenoNombre), fila(QStringLiteral("Teléfono"), c.duenoTelefono),
            fila(QStringLiteral("Asesor"), c.asesor)};
}

QString PublicarConsignaViewModel::titulo() const
{
    if (m_cita.consigna && m_cita.consigna->titulo)
        return *m_cita.consigna->titulo;
    return QStringLiteral("Consignación");
}

void PublicarConsignaViewModel::poner(QString &campo, const QString &v)
{
    if (campo == v)
        return;
    campo = v;
    emit camposChanged();
}

std::optional<qint64> PublicarConsignaViewModel::kmLeido() const
{
    QString t = m_kilometraje;
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<Decimal> PublicarConsignaViewModel::precioLeido() const
{
    QString t = m_precio;
    t.remove(QLatin1Char(',')).remove(QLatin1Char('$')).remove(QLatin1Char(' '));
    const auto d = Decimal::desdeTexto(t);
    if (!d || *d < Decimal::desdeEntero(1))
        return std::nullopt;
    return d;
}

QString PublicarConsignaViewModel::aviso() const
{
    QStringList falta;
    if (!m_datos.marcaId || !m_datos.modeloId || !m_datos.anioId)
        falta << QStringLiteral("marca, modelo y año del catálogo");
    if (m_vin.trimmed().size() != 17)
        falta << QStringLiteral("VIN (17 caracteres)");
    if (!kmLeido())
        falta << QStringLiteral("kilometraje");
    if (!precioLeido())
        falta << QStringLiteral("precio");
    if (falta.isEmpty())
        return {};
    return QStringLiteral("Falta: ") + falta.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QStringList PublicarConsignaViewModel::advertencias() const
{
    return m_creado && m_creado->warnings ? *m_creado->warnings : QStringList();
}

std::optional<CrearVehiculoRequest> PublicarConsignaViewModel::solicitud() const
{
    if (!aviso().isEmpty())
        return std::nullopt;
    CrearVehiculoRequest r;
    r.brandIds = {*m_datos.marcaId};
    r.modelIds = {*m_datos.modeloId};
    r.yearIds = {*m_datos.anioId};
    if (m_datos.versionId)
        r.trimIds = QList<QString>{*m_datos.versionId};
    r.customTrim = m_datos.versionLibre;
    r.listPrice = codec::Monto(*precioLeido());
    r.kms = kmLeido();
    r.vin = m_vin.trimmed();
    r.engine = m_datos.motor;
    r.cylinders = entero(m_datos.cilindros);
    r.doors = entero(m_datos.puertas);
    r.passengers = entero(m_datos.pasajeros);
    r.transmission = m_datos.transmision;
    r.fuelType = m_datos.combustible;
    r.bodyType = m_datos.carroceria;
    if (!m_color.trimmed().isEmpty())
        r.exteriorColor = m_color.trimmed();
    r.rendimiento = m_datos.rendimiento;
    r.tipoFactura = m_datos.tipoFactura;
    r.piso = QStringLiteral("CONSIGNA");
    return r;
}

QCoro::Task<std::optional<QString>> PublicarConsignaViewModel::publicar()
{
    const auto datos = solicitud();
    if (!datos || m_publicando || m_creado)
        co_return std::nullopt;
    QPointer<PublicarConsignaViewModel> yo(this);
    const auto repo = m_vehiculos;
    m_publicando = true;
    m_error.reset();
    emit estadoChanged();
    emit camposChanged();
    const CrearVehiculoRequest cuerpo = *datos;
    std::optional<VehiculoCreado> creado;
    std::exception_ptr falla;
    try {
        creado = co_await repo->crearVehiculo(cuerpo);
    } catch (...) {
        falla = std::current_exception();
    }
    std::optional<QString> id;
    if (creado)
        id = creado->id;
    if (!yo)
        co_return id;
    m_publicando = false;
    if (creado)
        m_creado = creado;
    else
        m_error = describirError(falla, QStringLiteral("No se pudo crear el vehículo."));
    emit estadoChanged();
    emit camposChanged();
    co_return id;
}

void PublicarConsignaViewModel::publicarConsigna()
{
    [](QPointer<PublicarConsignaViewModel> yo) -> QCoro::Task<void> {
        const QString citaId = yo->citaId();
        const auto id = co_await yo->publicar();
        if (yo && id)
            emit yo->publicadaConsigna(citaId, *id);
    }(this);
}
