/*
 * Maps the kind of place a unit is in to a Spanish title, a symbol name and a named colour, and
 * builds the list badge from those mappings. The free functions depend only on their argument.
 * UbicacionBadge holds one optional location and works out its answers from it on demand, so
 * nothing needs refreshing, and paraQml gathers them into a single map for QML.
 */
#include "PresentacionUbicacion.h"

QString tituloUbicacion(UbicacionTipo tipo)
{
    switch (tipo) {
    case UbicacionTipo::enSucursal:
        return QStringLiteral("En sucursal");
    case UbicacionTipo::pruebaDeManejo:
        return QStringLiteral("En prueba de manejo");
    case UbicacionTipo::taller:
        return QStringLiteral("En taller");
    case UbicacionTipo::otraSucursalAgencia:
        return QStringLiteral("En otra sucursal / agencia");
    case UbicacionTipo::consignacionDueno:
        return QStringLiteral("Consignación / dueño");
    }
    // The switch has no default, so a compiler that checks enum switches can report a kind added
    // without a title. A value outside the listed kinds ends here and reads as in the branch.
    return QStringLiteral("En sucursal");
}

QString simboloUbicacion(UbicacionTipo tipo)
{
    switch (tipo) {
    case UbicacionTipo::enSucursal:
        return QStringLiteral("building.2.fill");
    case UbicacionTipo::pruebaDeManejo:
        return QStringLiteral("steeringwheel");
    case UbicacionTipo::taller:
        return QStringLiteral("wrench.and.screwdriver.fill");
    case UbicacionTipo::otraSucursalAgencia:
        return QStringLiteral("arrow.triangle.turn.up.right.diamond.fill");
    case UbicacionTipo::consignacionDueno:
        return QStringLiteral("person.crop.circle.badge.checkmark");
    }
    return QStringLiteral("building.2.fill");
}

ColorNombrado colorUbicacion(UbicacionTipo tipo)
{
    switch (tipo) {
    case UbicacionTipo::enSucursal:
        return ColorNombrado::verde;
    case UbicacionTipo::pruebaDeManejo:
        return ColorNombrado::azul;
    case UbicacionTipo::taller:
        return ColorNombrado::naranja;
    case UbicacionTipo::otraSucursalAgencia:
        return ColorNombrado::morado;
    case UbicacionTipo::consignacionDueno:
        return ColorNombrado::turquesa;
    }
    return ColorNombrado::verde;
}

UbicacionBadge::UbicacionBadge(std::optional<UbicacionInfo> ubicacion) : m_ubicacion(std::move(ubicacion)) { }

bool UbicacionBadge::excedido() const
{
    if (!m_ubicacion || m_ubicacion->tipo == UbicacionTipo::consignacionDueno)
        return false;
    // Unknown minutes count as 0 and so are not overdue. The limit is inclusive: 119 gives false,
    // 120 gives true.
    return m_ubicacion->minutosFuera.value_or(0) >= 120;
}

bool UbicacionBadge::tieneSegundaLinea() const
{
    return m_ubicacion && m_ubicacion->tipo != UbicacionTipo::enSucursal;
}

QString UbicacionBadge::segundaLinea() const
{
    if (!tieneSegundaLinea())
        return QString();
    const QString separador = QStringLiteral(" \u00B7 ");
    QString texto;
    if (m_ubicacion->detalle)
        texto += *m_ubicacion->detalle + separador;
    // A workshop that holds the keys too is named once.
    const auto &llaves = m_ubicacion->llavesTomadasPor;
    // Comparing the two optionals also covers a missing detail: a holder then differs from it and
    // is shown. With both "Taller Norte" and 45 minutes out, the name appears once, followed by
    // the time.
    if (llaves && (llaves->isEmpty() || llaves != m_ubicacion->detalle))
        texto += *m_ubicacion->llavesTomadasPor + separador;
    if (m_ubicacion->minutosFuera)
        texto += UbicacionInfo::textoMinutos(*m_ubicacion->minutosFuera) + QStringLiteral(" fuera");
    return texto;
}

QVariantMap UbicacionBadge::paraQml() const
{
    return QVariantMap{{QStringLiteral("titulo"), titulo()},
                       {QStringLiteral("simbolo"), simbolo()},
                       {QStringLiteral("color"), colorDe(color())},
                       {QStringLiteral("segundaLinea"), tieneSegundaLinea()},
                       {QStringLiteral("texto"), segundaLinea()},
                       {QStringLiteral("colorTexto"), colorDe(colorSegundaLinea())},
                       {QStringLiteral("excedido"), excedido()}};
}
