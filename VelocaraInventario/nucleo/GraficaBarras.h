#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A bar chart of amounts in pesos, worked out for drawing: the value axis on
// round figures and the place of each bar on it, as fractions of the plot's
// height, so that the QML chart (GraficaBarras.qml) only lays out rectangles
// and labels.

// The value axis: from `minimo` to `maximo` in steps of `paso`.
struct EjeValores
{
    double minimo = 0;
    double maximo = 1;
    double paso = 1;

    // How many steps the axis spans.
    int pasos() const;
    // The marks from the bottom up: minimo, minimo + paso, …, maximo.
    QList<double> marcas() const;
};

// The axis for bars of these values: zero and every value inside it, its ends
// on multiples of the step, and the step the smallest whole number of pesos of
// the form 1, 2, 2.5 or 5 times a power of ten that needs at most six steps
// (so four to six steps for most ranges). No values, or none but zero: 0 to 1.
// Values that are not finite count as zero.
EjeValores ejeValores(const QList<double> &valores);

// A mark of the axis in Mexican pesos, its digits grouped ("$1,250,000",
// "-$50,000", "$0"); marks are whole pesos.
QString textoMarcaPesos(double valor);

// The chart as GraficaBarras.qml reads it, one bar per value with its label
// and its amount as text (what the bar's tooltip and reader say):
// {marcas:[{etiqueta, posicion}] from the top down, cero,
//  barras:[{etiqueta, descripcion, arriba, alto, negativa}]}
// `posicion`, `cero` (the zero line) and `arriba` are fractions of the plot's
// height from its top, `alto` a fraction of that height: a positive bar rises
// from the zero line, a negative one hangs below it, a zero one has no height.
QVariantMap modeloGraficaBarras(const QStringList &etiquetas, const QList<double> &valores,
                                const QStringList &textos);
