// The vehicle sheet PDF: one sheet, and a batch of 50, each rendered and
// written to the private folder, beside a bare-Qt page of the same number of
// plain drawText calls (QPdfWriter at 72 dpi, written with QFile).
//
//   build/bench/bench_hoja [repeticiones]

#include "Medicion.h"
#include "inventario/CarpetaPrivada.h"
#include "inventario/FichaVehiculoPDFGenerator.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

namespace {
// Texts on the measured page (name, slogan, three titles, year, 12 cells,
// invoice 2, price label, old and main price, 4 down payment, VIN 2, reference
// 2, registration date).
constexpr int kTextosPorPagina = 33;

// Builds one made-up vehicle whose texts depend only on i, so every run renders the same input and
// no two sheets of the batch of 50 are alike.
VehiculoListado vehiculo(int i)
{
    VehiculoListado v;
    v.id = QStringLiteral("veh-%1").arg(i);
    // Padded to four digits: 7 gives VC-0007.
    v.ref = QStringLiteral("VC-%1").arg(i, 4, 10, QLatin1Char('0'));
    // Fifteen fixed characters plus two digits give the 17 of a VIN. The remainder keeps it at two
    // digits, so 107 would repeat the VIN of 7; the batch stops at 49.
    v.vin = QStringLiteral("3VW1K7AJ5FM1234%1").arg(i % 100, 2, 10, QLatin1Char('0'));
    v.brand.nombre = QStringLiteral("Volkswagen");
    v.model = NombreItem{QStringLiteral("mod-7"), QStringLiteral("Jetta")};
    v.year = 2021;
    TrimInfo t;
    t.nombre = QStringLiteral("Comfortline Tiptronic");
    v.trim = t;
    PrecioInfo p;
    // For i = 7 the list price is 350007 and the sale price 329907; the gap stays at 20100 for
    // every i.
    p.precioLista = Decimal::desdeEntero(350000 + i).aTexto();
    p.precioVenta = Decimal::desdeEntero(329900 + i).aTexto();
    v.pricing = p;
    TechnicalInfo tec;
    tec.kilometraje = 45000 + i;
    v.technical = tec;
    v.altaEn = QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    return v;
}

FichaVehiculoPDFGenerator::Recursos recursos()
{
    FichaVehiculoPDFGenerator::Recursos r;
    r.nombreEmpresa = QStringLiteral("Autos Selectos del Norte");
    r.lema = QStringLiteral("Seminuevos con garantía");
    // The colour is looked up from the template already in r, so a change of template has to come
    // before this line.
    r.colorMarca = ficha::colorPorDefecto(r.plantilla);
    // A fixed day instead of the clock, so the input doesn't change with the date of the run.
    r.hoy = QDate(2026, 6, 1);
    return r;
}

// The same number of pages and texts, with nothing but QPdfWriter and drawText.
QByteArray paginasDesnudas(int paginas)
{
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    {
        // The inner block matters: leaving it destroys the painter and then the writer, which
        // finishes the PDF in the buffer before bytes is returned.
        QPdfWriter pdf(&destino);
        // At 72 dpi one painter unit is one point, so the coordinates below read directly on the
        // 612 × 792 page.
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(612, 792), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        QFont f(ficha::familiaSistema());
        f.setPointSizeF(12);
        p.setFont(f);
        for (int i = 0; i < paginas; ++i) {
            // The writer starts with a page open, so 50 pages take 49 calls.
            if (i > 0)
                pdf.newPage();
            // The baselines run from 40 to 40 + 32 × 21 = 712, inside the page height of 792.
            for (int t = 0; t < kTextosPorPagina; ++t)
                p.drawText(QPointF(50, 40 + t * 21), QStringLiteral("TEXTO %1 DE LA FICHA").arg(t));
        }
    }
    return bytes;
}

// Times each call of f separately and hands the whole series to cifrasDe. Whatever f does counts,
// file writing included.
template <class F>
Cifras medir(int repeticiones, F &&f)
{
    std::vector<double> ms;
    for (int i = 0; i < repeticiones; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        f();
        // Nanoseconds to milliseconds: 2500000 becomes 2.5.
        ms.push_back(reloj.nsecsElapsed() / 1e6);
    }
    return cifrasDe(std::move(ms));
}

// The ratio divides the sheet's median by the baseline's: 12 ms against 8 ms prints 1.50, and
// above 1 the sheet is the slower.
void imprimir(const char *nombre, const Cifras &propia, const Cifras &base)
{
    std::printf("%-24s ficha  min %8.2f  mediana %8.2f  max %8.2f ms\n", nombre, propia.min, propia.mediana,
                propia.max);
    std::printf("%-24s Qt     min %8.2f  mediana %8.2f  max %8.2f ms\n", "", base.min, base.mediana, base.max);
    std::printf("%-24s razón (medianas) %.2f\n\n", "", propia.mediana / base.mediana);
}
} // namespace

int main(int argc, char **argv)
{
    // Comes before the application object, because Qt picks its platform plugin while building it.
    sinPantallaSalvoQueSePida();
    QGuiApplication app(argc, argv);
    // At least three rounds: text that isn't a number reads as 0 and becomes 3.
    const int repeticiones = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    QTemporaryDir tmp;
    CarpetaPrivada carpeta(QStringLiteral("fichas"), {tmp.path()});
    const FichaVehiculoPDFGenerator::Recursos r = recursos();
    const FichaVehiculoPDFGenerator::Datos datos{QStringLiteral("1.4 turbo"), 4, QStringLiteral("AUTOMATICA"),
                                                 QStringLiteral("GASOLINA"), QStringLiteral("16.5 km/l")};

    std::printf("Ficha del vehículo en PDF (%d textos por página), %d repeticiones\n\n", kTextosPorPagina,
                repeticiones);
    for (int n : {1, 50}) {
        QList<VehiculoListado> vehiculos;
        for (int i = 0; i < n; ++i)
            vehiculos << vehiculo(i);
        const QList<FichaVehiculoPDFGenerator::Datos> todos(n, datos);
        // Shared by both lambdas and not reset between them: with 30 rounds the single sheet
        // writes ficha-0 to ficha-29 and the baseline base-30 to base-59.
        int k = 0;
        // The batch runs a fifth of the rounds, 6 for 30, but no fewer than 3.
        const int veces = n == 1 ? repeticiones : std::max(3, repeticiones / 5);
        // Warm-up: fonts and the PDF engine.
        FichaVehiculoPDFGenerator::renderizar(vehiculos, todos, r);
        paginasDesnudas(n);
        const Cifras propia = medir(veces, [&] {
            const QByteArray bytes = FichaVehiculoPDFGenerator::renderizar(vehiculos, todos, r);
            if (!carpeta.escribir(QStringLiteral("ficha-%1.pdf").arg(k++), bytes))
                std::abort();
        });
        // The file closes as the lambda ends, so flushing it is timed too; a short write stops the
        // program instead of entering the figures.
        const Cifras base = medir(veces, [&] {
            const QByteArray bytes = paginasDesnudas(n);
            QFile f(tmp.path() + QStringLiteral("/base-%1.pdf").arg(k++));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                std::abort();
        });
        imprimir(n == 1 ? "una ficha" : "lote de 50 fichas", propia, base);
    }
    return 0;
}
