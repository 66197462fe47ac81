#pragma once

// How every screen that says where a unit is presents it: a title, a symbol
// and a colour per kind of place, the two-hour overdue rule, and the compact
// two-line badge of the unit lists.

#include "ColoresSistema.h"
#include "Ubicacion.h"

#include <QString>
#include <QVariantMap>

#include <optional>

QString tituloUbicacion(UbicacionTipo tipo);
// The symbol's name; whatever draws it receives it unchanged.
QString simboloUbicacion(UbicacionTipo tipo);
ColorNombrado colorUbicacion(UbicacionTipo tipo);

// The two-line location summary of one unit. An absent location is shown as
// a unit in the branch.
class UbicacionBadge
{
public:
    explicit UbicacionBadge(std::optional<UbicacionInfo> ubicacion);

    // Out for two hours or more; a unit with its owner never is.
    bool excedido() const;

    QString titulo() const { return tituloUbicacion(tipo()); }
    QString simbolo() const { return simboloUbicacion(tipo()); }
    ColorNombrado color() const { return colorUbicacion(tipo()); }

    // Only a present location away from the branch has a second line.
    bool tieneSegundaLinea() const;
    // Destination, key holder and time out, each followed by " · " except the
    // time; present but empty texts count as present.
    QString segundaLinea() const;
    ColorNombrado colorSegundaLinea() const { return excedido() ? ColorNombrado::rojo : ColorNombrado::secundario; }

    // What the QML badge binds to: titulo, simbolo, color, segundaLinea (bool),
    // texto, colorTexto, excedido.
    QVariantMap paraQml() const;

private:
    UbicacionTipo tipo() const { return m_ubicacion ? m_ubicacion->tipo : UbicacionTipo::enSucursal; }

    std::optional<UbicacionInfo> m_ubicacion;
};
