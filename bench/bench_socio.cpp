// The partner panel with a year of sales (520 cars sold, 12 months, 532
// account movements): the earnings tab's sections and chart bars, and the
// account statement PDF written to the private folder; each beside a bare-Qt
// baseline doing the same amount of plain work (sorting and formatting the
// same numbers into QVariantMaps; drawing the same number of text lines with
// QPdfWriter and writing them with QFile).
//
//   build/bench/bench_socio [repeticiones]

#include "Medicion.h"
#include "inventario/CarpetaPrivada.h"
#include "socio/EstadoCuentaSocio.h"
#include "socio/GananciasSocio.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

namespace {
// Units with an index below this are sold and get a sale movement. The panel holds 8 more that
// stay DISPONIBLE, so there are 528 units in all.
constexpr int kVendidos = 520;

// Takes whole pesos, so a division in the argument has already dropped its cents: 153517 * 80 /
// 100 arrives as 122813.
codec::Monto pesos(qint64 p)
{
    return codec::Monto(Decimal::desdeEntero(p));
}

// Builds the same panel on every run: each amount and date comes from the loop index through
// remainders, with no random source or clock. The running balance is carried from the sales loop
// into the payments loop, so the two must stay in this order.
PanelSocio panelDeUnAnio()
{
    PanelSocio p;
    p.socio = {QStringLiteral("Socio Demo"), QStringLiteral("Autos Demo")};
    // A fixed date at noon UTC: toLocalTime() in pdfBase keeps the same calendar day in zones from
    // UTC-12 up to just under UTC+12.
    const QDateTime hoy(QDate(2026, 12, 16), QTime(12, 0), QTimeZone::utc());
    Decimal saldo;
    for (int i = 0; i < kVendidos + 8; ++i) {
        PanelSocio::Unidad u;
        u.id = QStringLiteral("veh-%1").arg(i);
        u.ref = QStringLiteral("VH-%1").arg(i, 4, 10, QLatin1Char('0'));
        u.titulo = QStringLiteral("Modelo %1 %2").arg(i % 10).arg(2015 + i % 9);
        // Spreads list prices from 150,000 to below 400,000. For i = 1 the list price is 153,517,
        // the sale price 150,517, the cost 122,813, the expenses 1,800 and the investment 124,613.
        const qint64 lista = 150000 + (i * 3517) % 250000;
        u.estado = i < kVendidos ? QStringLiteral("VENDIDO") : QStringLiteral("DISPONIBLE");
        u.precioPublicado = pesos(lista);
        u.precioVenta = pesos(lista - (i % 4) * 3000);
        u.costoReal = pesos(lista * 80 / 100);
        u.comision = pesos(5000 + (i % 5) * 500);
        u.totalGastos = pesos((i % 3) * 1800);
        u.inversion = pesos(lista * 80 / 100 + (i % 3) * 1800);
        u.ganancia = pesos(lista / 5 - (i % 4) * 3000 - 5000 - (i % 3) * 1800);
        p.unidades.append(u);
        if (i < kVendidos) {
            PanelSocio::Movimiento m;
            m.tipo = QStringLiteral("VENTA");
            m.id = u.id;
            // Since 7 * 50 = 350, the offsets repeat every 50 cars: 15, 22, ... 358 days back. The
            // sales therefore share 50 dates and are appended out of date order.
            m.fecha = hoy.addDays(-(15 + (i * 7) % 350));
            m.concepto = u.titulo;
            m.monto = pesos(lista - 10000);
            // The balance follows the order of appending, not the dates, so each movement stores
            // the total up to its own place in the list.
            saldo = saldo.sumar(m.monto.valor).value();
            m.saldo = codec::Monto(saldo);
            p.cuenta.movimientos.append(m);
        }
    }
    for (int mes = 0; mes < 12; ++mes) {
        PanelSocio::Movimiento pago;
        pago.tipo = QStringLiteral("PAGO");
        pago.id = QStringLiteral("pago-%1").arg(mes);
        // Payments step back 30 days at a time, from 0 to 330 days before the fixed date.
        pago.fecha = hoy.addDays(-30 * mes);
        pago.concepto = QStringLiteral("Transferencia mensual");
        pago.monto = pesos(10500000);
        saldo = saldo.restar(pago.monto.valor).value();
        pago.saldo = codec::Monto(saldo);
        p.cuenta.movimientos.append(pago);
        p.porMes.append({QStringLiteral("2026-%1").arg(mes + 1), 43, pesos(11000000), pesos(1900000 + mes * 1000)});
    }
    const QStringList nombres{"Versa", "Aveo", "Vento", "Corolla", "Mazda 2", "Rio", "City", "Ranger", "i10", "March"};
    // Each of the six groupings gets the same ten rows, so whichever one is asked for has the same
    // amount of data.
    for (const QString &n : nombres) {
        PanelSocio::Rendimiento r{n, 52, pesos(2000000), pesos(38000), 14.5, 41};
        p.analisis.modelo.append(r);
        p.analisis.marca.append(r);
        p.analisis.anio.append(r);
        p.analisis.precio.append(r);
        p.analisis.tiempo.append(r);
        p.analisis.vendedor.append(r);
    }
    p.gastosPorCategoria = {{QStringLiteral("TALLER"), pesos(312000)}, {QStringLiteral("DETALLADO"), pesos(70300)}};
    // Both totals take the balance left after the last payment, so they agree with the final
    // movement's own balance.
    p.cuenta.corresponde = codec::Monto(saldo);
    p.cuenta.saldo = codec::Monto(saldo);
    return p;
}

// Bare Qt: the same sort and the same number of formatted rows, no rules.
qint64 gananciasBase(const PanelSocio &p)
{
    QList<double> v;
    // The dereference relies on panelDeUnAnio giving every unit a profit, including the unsold
    // ones.
    for (const auto &u : p.unidades)
        v.append(u.ganancia->valor.aDouble());
    std::sort(v.begin(), v.end());
    QVariantList filas;
    const QLocale l(QStringLiteral("es_MX"));
    for (double x : v)
        filas.append(QVariantMap{{QStringLiteral("valor"), l.toCurrencyString(x)}});
    for (const auto &g : p.porMes)
        filas.append(QVariantMap{{QStringLiteral("valor"), l.toCurrencyString(g.ganancia.valor.aDouble())}});
    // 528 units plus 12 months give 540 rows.
    return filas.size();
}

// Bare Qt: the same rows of text in the same fonts, formatted with QLocale
// and drawn at fixed points, with no measuring, wrapping or page rules.
qint64 pdfBase(const PanelSocio &p, const QString &ruta)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PDF is made in memory first and reaches the disk in a single write below.
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: leaving it destroys the painter and then the writer, which
        // finishes the PDF. Reading the bytes before that would give an incomplete document.
        QPdfWriter w(&buffer);
        // At 72 dots per inch one unit is one point, so the fixed coordinates below fit the 612 by
        // 792 page. Resolution and layout are set before the painter starts the first page.
        w.setResolution(72);
        w.setPageLayout(QPageLayout(QPageSize(QSizeF(612, 792), QPageSize::Point), QPageLayout::Portrait, {}));
        QPainter painter(&w);
        const QLocale l(QStringLiteral("es_MX"));
        QFont renglon = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        renglon.setPointSizeF(11);
        QFont nota = renglon;
        nota.setPointSizeF(9);
        qreal y = 80;
        const auto linea = [&](const QFont &f, const QString &texto, const QString &valor) {
            // The first page starts at 80 and holds 42 lines; later ones start at 44 and hold 44.
            // With three lines for each of 532 movements, 1,596 lines take 37 pages.
            if (y > 740) {
                w.newPage();
                y = 44;
            }
            painter.setFont(f);
            painter.drawText(QPointF(44, y), texto);
            if (!valor.isEmpty())
                painter.drawText(QPointF(420, y), valor);
            y += 16;
        };
        for (const auto &m : p.cuenta.movimientos) {
            const QString fecha = l.toString(m.fecha.toLocalTime().date(), QStringLiteral("d MMM yyyy"));
            linea(renglon, fecha + QStringLiteral("  ·  Venta: ") + m.concepto,
                  QStringLiteral("+ ") + l.toCurrencyString(m.monto.valor.aDouble()));
            // The zeros go through the locale too, so this line costs three currency conversions.
            linea(nota, QStringLiteral("Venta ") + l.toCurrencyString(m.monto.valor.aDouble())
                            + QStringLiteral(" − gastos ") + l.toCurrencyString(0.0)
                            + QStringLiteral(" − comisión ") + l.toCurrencyString(0.0), {});
            linea(nota, QStringLiteral("Saldo ") + l.toCurrencyString(m.saldo.valor.aDouble()), {});
        }
    }
    QFile f(ruta);
    // WriteOnly truncates, so each repetition replaces the previous file. The file is flushed and
    // closed when the function returns, still inside the measured time.
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return bytes.size();
}
} // namespace

int main(int argc, char **argv)
{
    sinPantallaSalvoQueSePida();
    // Fonts and text drawing need a QGuiApplication, so it must exist before either PDF is made.
    QGuiApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1 repetition.
    const int veces = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    // Built once, outside the timings, and shared as a constant by all four measurements.
    const PanelSocio panel = panelDeUnAnio();
    std::printf("Panel del socio: %d autos vendidos, %lld movimientos, %d repeticiones\n\n", kVendidos,
                qlonglong(panel.cuenta.movimientos.size()), veces);
    qint64 testigo = 0;

    const Cifras ganancias = medir(veces, [&] {
        const QVariantMap s = seccionesGanancias(panel, AgrupacionSocio::modelo, MedidaSocio::porAuto);
        // The result depends on the nested list of bars; a missing key would yield an empty list
        // and add 0.
        return qint64(s.size() + s.value(QStringLiteral("graficaMeses")).toMap().value(QStringLiteral("barras")).toList().size());
    }, testigo);
    const Cifras gananciasQt = medir(veces, [&] { return gananciasBase(panel); }, testigo);
    std::printf("%-26s propio min %8.2f  mediana %8.2f  max %8.2f ms\n", "Ganancias y gráfica", ganancias.min,
                ganancias.mediana, ganancias.max);
    std::printf("%-26s Qt     min %8.2f  mediana %8.2f  max %8.2f ms\n", "", gananciasQt.min, gananciasQt.mediana,
                gananciasQt.max);
    // Above 1 the module is slower than plain Qt: medians of 6 ms and 3 ms print 2.00.
    std::printf("%-26s razón (medianas) %.2f\n\n", "", ganancias.mediana / gananciasQt.mediana);

    CarpetaPrivada carpeta(QStringLiteral("bench-estado"));
    QTemporaryDir tmp;
    // Times both making the document and writing it, as pdfBase does. A failed write returns 0
    // instead of the size, but its time is not left out here.
    const Cifras pdf = medir(veces, [&] {
        const QByteArray doc = documentoEstadoCuenta(panel);
        return carpeta.escribir(kNombreEstadoCuenta, doc) ? qint64(doc.size()) : qint64(0);
    }, testigo);
    const Cifras pdfQt = medir(veces, [&] { return pdfBase(panel, tmp.filePath(QStringLiteral("base.pdf"))); }, testigo);
    std::printf("%-26s propio min %8.2f  mediana %8.2f  max %8.2f ms\n", "Estado de cuenta (PDF)", pdf.min,
                pdf.mediana, pdf.max);
    std::printf("%-26s Qt     min %8.2f  mediana %8.2f  max %8.2f ms\n", "", pdfQt.min, pdfQt.mediana, pdfQt.max);
    std::printf("%-26s razón (medianas) %.2f\n", "", pdf.mediana / pdfQt.mediana);
    // Reading the accumulated value here gives the measured work a visible use; the run reports
    // failure if it is still 0.
    return testigo == 0 ? 1 : 0;
}
