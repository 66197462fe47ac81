/*
 * Turns a loaded panel into one map of ready-made texts, bar shares and rows for the earnings tab.
 * seccionesGanancias builds the map section by section; the helpers above it pick the list of a
 * grouping, read a measure as a number or as text, and write one sale's row. Nothing is kept
 * between calls and the panel is only read, so a new grouping or measure means building the whole
 * map again. Money is written from its Decimal, while doubles serve for ordering the comparison,
 * bar lengths and percentages.
 */
#include "FilaDato.h"
#include "GananciasSocio.h"

#include "FormatoSocio.h"
#include "GraficaBarras.h"
#include "TextoAcotado.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// Only adds an "s", so the word must form its plural that way: 1 gives "1 venta", while 0 and 2
// give "0 ventas" and "2 ventas".
QString plural(int n, const QString &palabra)
{
    return QString::number(n) + QLatin1Char(' ') + palabra + (n == 1 ? QString() : QStringLiteral("s"));
}

// Hands back a reference into the panel's own analysis, valid only while that panel lives; a
// caller that reorders the list must copy it first.
const QList<PanelSocio::Rendimiento> &lista(const PanelSocio::Analisis &a, AgrupacionSocio g)
{
    switch (g) {
    case AgrupacionSocio::modelo:
        return a.modelo;
    case AgrupacionSocio::marca:
        return a.marca;
    case AgrupacionSocio::anio:
        return a.anio;
    case AgrupacionSocio::precio:
        return a.precio;
    case AgrupacionSocio::tiempo:
        return a.tiempo;
    case AgrupacionSocio::vendedor:
        return a.vendedor;
    }
    // Reached only by a value outside the enum, such as one cast from an integer; the models then
    // stand in.
    return a.modelo;
}

// The number that orders the comparison and sizes its bars. A group without a yield counts as 0,
// so it sorts among those at 0 %.
double valorMedida(const PanelSocio::Rendimiento &r, MedidaSocio m)
{
    switch (m) {
    case MedidaSocio::porAuto:
        return r.gananciaPromedio.valor.aDouble();
    case MedidaSocio::total:
        return r.ganancia.valor.aDouble();
    case MedidaSocio::rendimiento:
        return r.rendimientoPct.value_or(0.0);
    }
    return 0;
}

QString textoMedida(const PanelSocio::Rendimiento &r, MedidaSocio m)
{
    switch (m) {
    case MedidaSocio::porAuto:
        return formatoMonedaSocio(r.gananciaPromedio.valor);
    case MedidaSocio::total:
        return formatoMonedaSocio(r.ganancia.valor);
    case MedidaSocio::rendimiento: {
        // Rounded to one decimal before it is written, because the shortest format would otherwise
        // print every digit of the double: 12.345 becomes 123.45, then 123, then 12.3; 12.04 ends
        // as plain 12.
        const double v = std::round(r.rendimientoPct.value_or(0.0) * 10.0) / 10.0;
        return QLocale().toString(v, 'f', QLocale::FloatingPointShortest) + QLatin1Char('%');
    }
    }
    return {};
}

// The id goes whole, since it identifies the car; only the texts on display are shortened. A
// missing profit is written as "—".
QVariantMap filaUnidad(const PanelSocio::Unidad &u)
{
    return {{QStringLiteral("id"), u.id},
            {QStringLiteral("titulo"), textoAcotado(u.titulo, kLargoFila)},
            {QStringLiteral("ref"), textoAcotado(u.ref, kLargoFila)},
            {QStringLiteral("valor"), formatoMonedaSocio(u.ganancia ? std::optional(u.ganancia->valor) : std::nullopt)}};
}

} // namespace

// Must keep the order of AgrupacionSocio: seccionesGanancias looks a title up by the enum's
// integer value, so a swap would mislabel the best groups.
QStringList titulosAgrupacionSocio()
{
    return {QStringLiteral("Modelo"),          QStringLiteral("Marca"),
            QStringLiteral("Año"),             QStringLiteral("Rango de precio"),
            QStringLiteral("Tiempo en venta"), QStringLiteral("Vendedor")};
}

// Follows the order of MedidaSocio: 0 per car, 1 total, 2 yield.
QStringList titulosMedidaSocio()
{
    return {QStringLiteral("Por auto"), QStringLiteral("Total"), QStringLiteral("Rendimiento %")};
}

QVariantMap graficaPorMes(const PanelSocio &panel)
{
    // Three parallel lists: position i in each belongs to the same month, so an entry must be
    // added to all of them or to none.
    QStringList etiquetas;
    QList<double> valores;
    QStringList textos;
    for (const PanelSocio::Grupo &g : panel.porMes) {
        etiquetas.append(textoAcotado(etiquetaMes(g.nombre), kLargoFila));
        valores.append(g.ganancia.valor.aDouble());
        textos.append(formatoMonedaSocio(g.ganancia.valor));
    }
    return modeloGraficaBarras(etiquetas, valores, textos);
}

// The grouping and the measure change only "comparacion"; every other section depends on the panel
// alone.
QVariantMap seccionesGanancias(const PanelSocio &panel, AgrupacionSocio agrupacion, MedidaSocio medida)
{
    QVariantMap r;
    const auto &res = panel.resumen;
    r[QStringLiteral("encabezado")] = textoAcotado(panel.socio.nombre, kLargoFila) + QStringLiteral(" · ")
        + textoAcotado(panel.socio.empresa, kLargoFila);
    r[QStringLiteral("pieIncompletas")] =
        res.unidadesIncompletas >= 1
            ? QStringLiteral("Hay ") + QString::number(res.unidadesIncompletas)
                  + QStringLiteral(" auto(s) con datos por completar; su ganancia no se suma hasta tener costo real y "
                                   "precio de venta.")
            : QString();
    r[QStringLiteral("gananciaReal")] = formatoMonedaSocio(res.gananciaReal.valor);
    r[QStringLiteral("lineaGanancia")] =
        QStringLiteral("Ganancia real (") + plural(res.ventasConGanancia, QStringLiteral("venta")) + QLatin1Char(')');

    // Best group of each grouping, and the comparison.
    const bool analisis = !panel.analisis.marca.isEmpty();
    // The list of makes answers for the whole analysis: when it is empty, the best groups and the
    // comparison stay empty too, whatever the other groupings hold.
    r[QStringLiteral("mostrarAnalisis")] = analisis;
    QVariantList mejoresGrupos;
    QVariantList comparacion;
    if (analisis) {
        const QStringList titulos = titulosAgrupacionSocio();
        // The year is left out here, though it can still be chosen for the comparison.
        for (AgrupacionSocio g : {AgrupacionSocio::modelo, AgrupacionSocio::marca, AgrupacionSocio::precio,
                                  AgrupacionSocio::tiempo, AgrupacionSocio::vendedor}) {
            const auto &l = lista(panel.analisis, g);
            if (l.isEmpty())
                continue;
            // Takes the first entry as the list came, with no sorting here, so the list has to
            // arrive with its best group in front.
            const auto &e = l.first();
            mejoresGrupos.append(QVariantMap{
                {QStringLiteral("nombre"), textoAcotado(e.nombre, kLargoFila)},
                {QStringLiteral("detalle"),
                 titulos.value(int(g)) + QStringLiteral(" · ") + plural(e.cantidad, QStringLiteral("vendido"))},
                {QStringLiteral("valor"), formatoMonedaSocio(e.gananciaPromedio.valor)}});
        }
        // A copy, so that sorting leaves the panel's own order alone.
        QList<PanelSocio::Rendimiento> ordenada = lista(panel.analisis, agrupacion);
        // Largest first, with losses at the end; stable, so groups with equal values keep the
        // order they came in.
        std::stable_sort(ordenada.begin(), ordenada.end(), [medida](const auto &a, const auto &b) {
            return valorMedida(a, medida) > valorMedida(b, medida);
        });
        // The longest bar sets the scale, by size and not by sign: 200 and -50 give a scale of 200
        // and shares of 1 and 0.25, the second marked negative. Starting at 1 avoids dividing by
        // zero when every value is 0.
        double escala = 1;
        for (const auto &e : ordenada)
            escala = std::max(escala, std::fabs(valorMedida(e, medida)));
        for (const auto &e : ordenada) {
            const double v = valorMedida(e, medida);
            QStringList detalle{textoMedida(e, medida), plural(e.cantidad, QStringLiteral("vendido"))};
            if (e.diasPromedio)
                detalle << QString::number(*e.diasPromedio) + QStringLiteral(" días en venderse");
            comparacion.append(QVariantMap{{QStringLiteral("nombre"), textoAcotado(e.nombre, kLargoFila)},
                                           {QStringLiteral("proporcion"), std::fabs(v) / escala},
                                           {QStringLiteral("negativa"), v < 0},
                                           {QStringLiteral("detalle"), detalle.join(QStringLiteral(" · "))}});
        }
    }
    r[QStringLiteral("mejoresGrupos")] = mejoresGrupos;
    r[QStringLiteral("comparacion")] = comparacion;

    // Months.
    r[QStringLiteral("hayMeses")] = !panel.porMes.isEmpty();
    r[QStringLiteral("graficaMeses")] = graficaPorMes(panel);
    QVariantList meses;
    // Walks the months backwards, so the rows run opposite to the chart: the panel's last month
    // comes first.
    for (auto it = panel.porMes.crbegin(); it != panel.porMes.crend(); ++it)
        meses.append(filaDato(textoAcotado(etiquetaMes(it->nombre), kLargoFila) + QStringLiteral(" · ") + plural(it->cantidad, QStringLiteral("venta")),
                          formatoMonedaSocio(it->ganancia.valor)));
    r[QStringLiteral("meses")] = meses;

    // Expenses by category.
    QVariantList categorias;
    if (!panel.gastosPorCategoria.isEmpty()) {
        // Only shares are drawn from the total: summed as doubles, it cannot wrap.
        double total = 0;
        for (const auto &c : panel.gastosPorCategoria)
            total += c.monto.valor.aDouble();
        // Bars are measured against the first category, so shares stay within 1 as long as the
        // list arrives with its largest amount in front.
        const double escala = panel.gastosPorCategoria.first().monto.valor.aDouble();
        // At least 1, to avoid dividing by zero. With 300 and 100 the total is 400: the texts say
        // 75% and 25%, while the bars are 1 and 0.33 because they use the other scale.
        const double divisor = std::max(1.0, total);
        for (const auto &c : panel.gastosPorCategoria) {
            const double v = c.monto.valor.aDouble();
            // Each share is rounded alone, so the column need not add up to 100: three equal
            // amounts show 33% each.
            const double pct = std::round(v / divisor * 100.0);
            categorias.append(QVariantMap{
                {QStringLiteral("titulo"), textoAcotado(tituloOCodigo(titulosCategoriaSocio(), c.categoria), kLargoFila)},
                {QStringLiteral("proporcion"), std::fabs(v) / std::max(1.0, escala)},
                {QStringLiteral("negativa"), v < 0},
                {QStringLiteral("detalle"),
                 formatoMonedaSocio(c.monto.valor) + QStringLiteral(" · ") + QString::number(qint64(pct)) + QLatin1Char('%')}});
        }
    }
    r[QStringLiteral("categorias")] = categorias;

    // Best and worst sales.
    QList<const PanelSocio::Unidad *> vendidas;
    // Keeps pointers into the panel instead of copying cars. A sold car without a profit is left
    // out, which is what lets the sort below read the profit unchecked.
    for (const auto &u : panel.unidades) {
        if (u.estado == QLatin1String("VENDIDO") && u.ganancia)
            vendidas.append(&u);
    }
    std::stable_sort(vendidas.begin(), vendidas.end(),
                     [](const auto *a, const auto *b) { return a->ganancia->valor > b->ganancia->valor; });
    QVariantList mejores;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, vendidas.size()); ++i)
        mejores.append(filaUnidad(*vendidas[i]));
    QVariantList peores;
    // The worst list never repeats a car of the best three: up to three sales give none, four give
    // 1, five give 2, six or more give 3. It is read from the end, so the lowest profit comes
    // first.
    if (vendidas.size() >= 4) {
        const qsizetype k = vendidas.size() < 6 ? vendidas.size() - 3 : 3;
        for (qsizetype i = 0; i < k; ++i)
            peores.append(filaUnidad(*vendidas[vendidas.size() - 1 - i]));
    }
    r[QStringLiteral("mejores")] = mejores;
    r[QStringLiteral("peores")] = peores;

    QVariantList resumen{filaDato(QStringLiteral("Autos vendidos"), QString::number(res.vendidas)),
                         filaDato(QStringLiteral("Total vendido"), formatoMonedaSocio(res.totalVentas.valor)),
                         filaDato(QStringLiteral("Costo real de lo vendido"), formatoMonedaSocio(res.totalCosto.valor)),
                         filaDato(QStringLiteral("Gastos de lo vendido"), formatoMonedaSocio(res.totalGastos.valor)),
                         filaDato(QStringLiteral("Comisiones"), formatoMonedaSocio(res.totalComisiones.valor)),
                         filaDato(QStringLiteral("Autos en venta"), QString::number(res.enInventario)),
                         filaDato(QStringLiteral("Invertido en autos en venta"),
                              formatoMonedaSocio(res.invertidoEnInventario.valor))};
    // The row is absent, not shown as "—", when there is no average.
    if (res.diasPromedioParaVender)
        resumen.append(filaDato(QStringLiteral("Días promedio para vender"), QString::number(*res.diasPromedioParaVender)));
    r[QStringLiteral("resumen")] = resumen;
    return r;
}
