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

// The monthly bars, one per month of the panel in the server's order, as the
// chart draws them (modeloGraficaBarras): labelled with the month, the amount
// as the month's row writes it.
QVariantMap graficaPorMes(const PanelSocio &panel);

// Every section as QML draws it:
// {encabezado, pieIncompletas, gananciaReal, lineaGanancia, mostrarAnalisis,
//  mejoresGrupos:[{nombre, detalle, valor}], comparacion:[{nombre, proporcion,
//  negativa, detalle}], hayMeses, graficaMeses (graficaPorMes),
//  meses:[{etiqueta, valor}], categorias:[{titulo, proporcion, negativa,
//  detalle}], mejores:[{id, titulo, ref, valor}], peores:[…],
//  resumen:[{etiqueta, valor}]}
QVariantMap seccionesGanancias(const PanelSocio &panel, AgrupacionSocio agrupacion, MedidaSocio medida);
