/*
 * Turns one unit record into the titled sections and rows of a read-only sheet, and can fetch that
 * record again. The sections are rebuilt from m_vehiculo at each call, so replacing the record and
 * emitting vehiculoChanged is enough to refresh the title, the workshop data and the rows
 * together. A reload runs as a coroutine that may outlast the sheet or be overtaken by a newer
 * reload. It therefore checks both before it touches the record, and a failed request changes
 * nothing.
 */
#include "FichaCompletaViewModel.h"

#include "EtiquetaNFC.h"
#include "TextoAcotado.h"

#include <QPointer>
#include <QRegularExpression>

namespace {
// The value comes cut to what its row shows: a text block kLargoDetalle, any
// other row one line (kLargoFila).
QVariantMap filaFicha(const QString &tipo, const QString &etiqueta, const QString &valor = {}, const QString &estado = {})
{
    // Only "bloque" gets the long limit, so a new row type meant for running text has to be added
    // here or it is cut to one line.
    const qsizetype largo = tipo == QLatin1String("bloque") ? kLargoDetalle : kLargoFila;
    return {{QStringLiteral("tipo"), tipo},
            {QStringLiteral("etiqueta"), etiqueta},
            {QStringLiteral("valor"), textoAcotado(valor, largo)},
            {QStringLiteral("estado"), estado}};
}

QVariantMap seccion(const QString &titulo, const QVariantList &filas)
{
    return {{QStringLiteral("titulo"), titulo}, {QStringLiteral("filas"), filas}};
}

// Present and not empty.
bool conTexto(const std::optional<QString> &t)
{
    return t && !t->isEmpty();
}

QVariantMap filaEquipo(const QString &etiqueta, const std::optional<bool> &valor)
{
    // Three states have to stay apart: true gives "Sí" with estado "si", false gives "No" with
    // "no", and a missing value gives "Sin revisar" with an empty estado. Treating a missing value
    // as false would report equipment as absent when it was not checked.
    if (!valor)
        return filaFicha(QStringLiteral("equipo"), etiqueta, QStringLiteral("Sin revisar"));
    return *valor ? filaFicha(QStringLiteral("equipo"), etiqueta, QStringLiteral("Sí"), QStringLiteral("si"))
                  : filaFicha(QStringLiteral("equipo"), etiqueta, QStringLiteral("No"), QStringLiteral("no"));
}

// A price counts only as a plain decimal number (sign, digits, point, exponent).
std::optional<QString> textoPrecio(const std::optional<QString> &texto)
{
    // Accepts "250000", "12.", ".5" and "1e3"; rejects an empty text, "1,200" and "$500". The
    // caller leaves out the row of a rejected price, so no raw text appears as money. Being
    // static, the expression is compiled once.
    static const QRegularExpression kNumero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!texto || !kNumero.match(*texto).hasMatch())
        return std::nullopt;
    const std::optional<Decimal> monto = Decimal::desdeTextoRedondeado(*texto);
    if (!monto) {
        // Exponent notation: read as a number, then as money.
        bool ok = false;
        // For example, "2.5e5" is read as 250000 and then formatted like any other price. A number
        // too large for a double, such as "1e999", leaves ok false, so the result is empty and the
        // price gets no row.
        const double valor = texto->toDouble(&ok);
        const std::optional<Decimal> d = ok ? Decimal::desdeDouble(valor) : std::nullopt;
        return d ? std::optional<QString>(textoMoneda(*d)) : std::nullopt;
    }
    return textoMoneda(*monto);
}
} // namespace

FichaCompletaViewModel::FichaCompletaViewModel(VehiculoListado vehiculo,
                                               std::shared_ptr<InventoryRepository> repositorio, QObject *parent)
    : QObject(parent), m_vehiculo(std::move(vehiculo)), m_repositorio(std::move(repositorio))
{
}

QString FichaCompletaViewModel::titulo() const
{
    return textoAcotado(m_vehiculo.ref, kLargoFila);
}

QVariant FichaCompletaViewModel::taller() const
{
    // A unit outside the workshop gives an invalid QVariant, which QML sees as undefined.
    return m_vehiculo.taller ? QVariant::fromValue(*m_vehiculo.taller) : QVariant();
}

QVariantList FichaCompletaViewModel::secciones() const
{
    const VehiculoListado &v = m_vehiculo;
    const QString dato = QStringLiteral("dato");
    QVariantList lista;

    QVariantList ident{filaFicha(dato, QStringLiteral("Vehículo"),
                            v.brand.nombre + QLatin1Char(' ') + v.model.nombre + QLatin1Char(' ') + QString::number(v.year)),
                       filaFicha(dato, QStringLiteral("Referencia"), v.ref)};
    if (conTexto(v.vin))
        ident.append(filaFicha(dato, QStringLiteral("VIN"), *v.vin));
    ident.append(filaFicha(dato, QStringLiteral("Estado"), v.status.estado));
    lista.append(seccion(QStringLiteral("Identificación"), ident));

    // The section depends on the pricing block alone: when neither text passes textoPrecio it is
    // still added, with an empty list of rows.
    if (v.pricing) {
        QVariantList precios;
        if (const auto t = textoPrecio(v.pricing->precioLista))
            precios.append(filaFicha(QStringLiteral("dinero"), QStringLiteral("Precio de lista"), *t));
        if (const auto t = textoPrecio(v.pricing->precioVenta))
            precios.append(filaFicha(QStringLiteral("dinero"), QStringLiteral("Precio de oferta"), *t));
        lista.append(seccion(QStringLiteral("Precio"), precios));
    }

    if (v.technical) {
        const TechnicalInfo &t = *v.technical;
        QVariantList filas;
        // The test is for presence and not for value, so a reading of 0 still gives a "0 km" row.
        // Doors and passengers follow the same rule, while the free texts must also be non-empty.
        if (t.kilometraje)
            filas.append(filaFicha(dato, QStringLiteral("Kilometraje"), QString::number(*t.kilometraje) + QStringLiteral(" km")));
        if (conTexto(t.colorExterior))
            filas.append(filaFicha(dato, QStringLiteral("Color exterior"), *t.colorExterior));
        if (conTexto(t.colorInterior))
            filas.append(filaFicha(dato, QStringLiteral("Color interior"), *t.colorInterior));
        if (conTexto(t.motor))
            filas.append(filaFicha(dato, QStringLiteral("Motor"), *t.motor));
        if (t.transmision)
            filas.append(filaFicha(dato, QStringLiteral("Transmisión"), *t.transmision));
        if (t.combustible)
            filas.append(filaFicha(dato, QStringLiteral("Combustible"), *t.combustible));
        if (t.traccion)
            filas.append(filaFicha(dato, QStringLiteral("Tracción"), *t.traccion));
        if (t.puertas)
            filas.append(filaFicha(dato, QStringLiteral("Puertas"), QString::number(*t.puertas)));
        if (t.pasajeros)
            filas.append(filaFicha(dato, QStringLiteral("Pasajeros"), QString::number(*t.pasajeros)));
        if (conTexto(t.rendimientoCombustible))
            filas.append(filaFicha(dato, QStringLiteral("Rendimiento"), *t.rendimientoCombustible));
        lista.append(seccion(QStringLiteral("Especificaciones"), filas));
    }

    if (v.classification) {
        const ClassificationInfo &c = *v.classification;
        QVariantList filas;
        if (c.categoria)
            filas.append(filaFicha(dato, QStringLiteral("Carrocería"), *c.categoria));
        if (c.condicion)
            filas.append(filaFicha(dato, QStringLiteral("Condición"), *c.condicion));
        if (c.piso)
            filas.append(filaFicha(dato, QStringLiteral("Tipo de inventario"), *c.piso));
        if (conTexto(c.segmento))
            filas.append(filaFicha(dato, QStringLiteral("Segmento"), *c.segmento));
        if (conTexto(c.tipoFactura))
            filas.append(filaFicha(dato, QStringLiteral("Tipo de factura"), *c.tipoFactura));
        if (conTexto(c.descripcion))
            filas.append(filaFicha(QStringLiteral("bloque"), QStringLiteral("Descripción"), *c.descripcion));
        lista.append(seccion(QStringLiteral("Clasificación"), filas));
    }

    const std::optional<EquipmentInfo> &e = v.equipment;
    // This section is added for every unit. Without an equipment record the three checks receive
    // nullopt and read "Sin revisar", and a note closes the list.
    QVariantList equipo{filaEquipo(QStringLiteral("Birlo de seguridad"), e ? e->birloSeguridad : std::nullopt)};
    // The place is shown only when the lock nut is confirmed. With "No" or an unchecked value, a
    // place left in the record stays hidden.
    if (e && e->birloSeguridad.value_or(false) && conTexto(e->birloSeguridadUbicacion))
        equipo.append(filaFicha(dato, QStringLiteral("¿En dónde está?"), *e->birloSeguridadUbicacion));
    equipo.append(filaEquipo(QStringLiteral("Llanta de refacción"), e ? e->llantaRefaccion : std::nullopt));
    equipo.append(filaEquipo(QStringLiteral("Kit de herramientas"), e ? e->kitHerramientas : std::nullopt));
    if (e && conTexto(e->notas))
        equipo.append(filaFicha(QStringLiteral("bloque"), QStringLiteral("Notas"), *e->notas));
    if (!e)
        equipo.append(filaFicha(QStringLiteral("nota"), QStringLiteral("Sin revisar todavía.")));
    lista.append(seccion(QStringLiteral("Equipamiento"), equipo));
    return lista;
}

QCoro::Task<void> FichaCompletaViewModel::recargar()
{
    // The sheet can be closed while the request is running. The QPointer becomes null in that
    // case, which a plain this would not reveal.
    QPointer<FichaCompletaViewModel> yo(this);
    // Numbers the reloads so that only the latest one may write. If reload 1 is still waiting when
    // reload 2 starts, m_generacion is 2, and the answer to 1 is dropped even if it arrives last.
    const quint64 generacion = ++m_generacion;
    // This copy keeps the repository alive through the wait even if the view model, which holds
    // the other reference, is destroyed.
    const auto repo = m_repositorio;
    // The tag token goes into the address only when it looks like one; a
    // unit without a usable token is asked for by its identifier.
    std::optional<QString> token;
    if (m_vehiculo.qr && tieneFormaDeToken(m_vehiculo.qr->token))
        token = m_vehiculo.qr->token;
    // Copied before the wait, because m_vehiculo may be replaced or destroyed while the request
    // runs. A local of the coroutine lives until it finishes.
    const QString id = m_vehiculo.id;
    std::optional<VehiculoListado> unidad;
    try {
        if (token) {
            const QString valor = *token;
            unidad = co_await repo->buscarPorQR(valor);
        } else {
            unidad = co_await repo->obtenerVehiculo(id);
        }
    } catch (...) {
        // The sheet keeps what it shows; nothing is reported.
    }
    // The order matters: m_generacion is a member, so it may be read only after yo shows that the
    // object still exists. An empty unidad covers both a request that threw and one that found no
    // unit.
    if (!yo || generacion != m_generacion || !unidad)
        co_return;
    // The record is replaced before the signal, because bindings read the properties again as soon
    // as it is emitted.
    m_vehiculo = std::move(*unidad);
    emit vehiculoChanged();
}
