#pragma once

// The sections of the partner's earnings tab, computed from a loaded panel:
// the period's real profit, the best groups, the comparison by grouping and
// measure, the monthly bars, the expenses by category, the best and worst
// sales and the period's summary. Nothing is requested here.

#include "PanelSocio.h"

#include <QStringList>
#include <QVariantMap>

enum class AgrupacionSocio { modelo, marca, anio, precio, tiempo, vendedor };
enum class MedidaSocio { porAuto, total, rendimiento };

QStringList titulosAgrupacionSocio();
QStringList titulosMedidaSocio();

// The monthly bars as a chart takes them.
struct BarrasMes
{
    QStringList etiquetas;
    QList<double> valores;
    double minimo = 0;
    double maximo = 0;
    // The value axis: zero and every bar inside it, ends on round figures
    // (multiples of a step of 1, 2 or 5 times a power of ten), never an empty range.
    double ejeMinimo = 0;
    double ejeMaximo = 1;
};
BarrasMes barrasPorMes(const PanelSocio &panel);

// Every section as QML draws it:
// {encabezado, pieIncompletas, gananciaReal, lineaGanancia, mostrarAnalisis,
//  mejoresGrupos:[{nombre, detalle, valor}], comparacion:[{nombre, proporcion,
//  negativa, detalle}], hayMeses, mesesEtiquetas, mesesValores, mesesMinimo,
//  mesesMaximo, meses:[{etiqueta, valor}], categorias:[{titulo, proporcion,
//  negativa, detalle}], mejores:[{id, titulo, ref, valor}], peores:[…],
//  resumen:[{etiqueta, valor}]}
QVariantMap seccionesGanancias(const PanelSocio &panel, AgrupacionSocio agrupacion, MedidaSocio medida);
