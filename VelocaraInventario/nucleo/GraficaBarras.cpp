#include "GraficaBarras.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaximoPasosEje = 6;

double valorGraficable(double v)
{
    return std::isfinite(v) ? v : 0.0;
}
} // namespace

int EjeValores::pasos() const
{
    return int(std::lround((maximo - minimo) / paso));
}

QList<double> EjeValores::marcas() const
{
    // Each mark from its whole number of steps: no error piles up along the axis.
    const double primero = std::round(minimo / paso);
    QList<double> r;
    for (int i = 0, n = pasos(); i <= n; ++i)
        r.append((primero + i) * paso);
    return r;
}

EjeValores ejeValores(const QList<double> &valores)
{
    double menor = 0;
    double mayor = 0;
    for (double v : valores) {
        menor = std::min(menor, valorGraficable(v));
        mayor = std::max(mayor, valorGraficable(v));
    }
    if (mayor - menor <= 0 || !std::isfinite(mayor - menor))
        return {};
    // Whole pesos only: 2.5 joins the steps from 25 up. The loop ends by the
    // time a step reaches the range itself (two steps at most cover it).
    for (double potencia = 1;; potencia *= 10) {
        for (double factor : {1.0, 2.0, 2.5, 5.0}) {
            if (factor == 2.5 && potencia == 1)
                continue;
            const double paso = factor * potencia;
            const double abajo = std::floor(menor / paso);
            const double arriba = std::ceil(mayor / paso);
            if (arriba - abajo <= kMaximoPasosEje)
                return {abajo * paso, arriba * paso, paso};
        }
    }
}

QString textoMarcaPesos(double valor)
{
    // The es_MX currency pattern with the sign in front, as every amount of
    // the program reads ("-$50,000"; Qt's pattern would put it after the "$").
    // A mark is whole pesos, exact in a double far past the largest amount.
    static const QLocale kMexico(QStringLiteral("es_MX"));
    const double redondeado = std::round(valor);
    const QString numero = kMexico.toCurrencyString(std::fabs(redondeado), QString(), 0);
    return redondeado < 0 ? QStringLiteral("-") + numero : numero;
}

QVariantMap modeloGraficaBarras(const QStringList &etiquetas, const QList<double> &valores, const QStringList &textos)
{
    const EjeValores eje = ejeValores(valores);
    const double alto = eje.maximo - eje.minimo;
    const auto desdeArriba = [&](double v) { return (eje.maximo - v) / alto; };

    QVariantList marcas;
    const QList<double> valoresMarcas = eje.marcas();
    for (auto it = valoresMarcas.crbegin(); it != valoresMarcas.crend(); ++it)
        marcas.append(QVariantMap{{QStringLiteral("etiqueta"), textoMarcaPesos(*it)},
                                  {QStringLiteral("posicion"), desdeArriba(*it)}});
    QVariantList barras;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const double v = valorGraficable(valores[i]);
        const QString etiqueta = etiquetas.value(i);
        barras.append(QVariantMap{{QStringLiteral("etiqueta"), etiqueta},
                                  {QStringLiteral("descripcion"), etiqueta + QStringLiteral(": ") + textos.value(i)},
                                  {QStringLiteral("arriba"), desdeArriba(std::max(v, 0.0))},
                                  {QStringLiteral("alto"), std::fabs(v) / alto},
                                  {QStringLiteral("negativa"), v < 0}});
    }
    return {{QStringLiteral("marcas"), marcas},
            {QStringLiteral("cero"), desdeArriba(0)},
            {QStringLiteral("barras"), barras}};
}
