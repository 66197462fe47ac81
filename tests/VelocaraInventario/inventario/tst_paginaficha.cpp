// The printed vehicle sheet, read back from the PDF: page size, where every
// text sits, what it says, and the pictures and rules drawn around them.

#include "ApoyoPruebas.h"
#include "TextoPdf.h"
#include "VehiculosPrueba.h"
#include "inventario/FichaVehiculoPDFGenerator.h"
#include "inventario/FormatoFicha.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfDocument>

#include <functional>
#include "TiposPrueba.h"

namespace tst_paginaficha {

using Datos = FichaVehiculoPDFGenerator::Datos;
using Recursos = FichaVehiculoPDFGenerator::Recursos;
using ficha::Plantilla;
using Cambio = std::function<void(VehiculoListado &, Datos &, Recursos &)>;
} // namespace tst_paginaficha
// The macro specialises a Qt template and so must stand at global scope, which is why the
// namespace closes before it and opens again after it. Test columns of type Cambio rely on this
// declaration.
Q_DECLARE_METATYPE(tst_paginaficha::Cambio)
namespace tst_paginaficha {

namespace {
// Design units to page points.
qreal px(qreal x)
{
    // The sheet is scaled by 0.88 and shifted so that its centre stays on the page's centre: 306
    // maps to 36.72 + 269.28 = 306 points. The side margins at 50 and 562 land on 80.72 and
    // 531.28.
    return 36.72 + 0.88 * x;
}
qreal py(qreal y)
{
    // There is no vertical offset, so design 0 is the top of the page. The lowest design position,
    // 858, comes to 755.04 points of the page's 792.
    return 0.88 * y;
}

// Tolerances are in page points, not design units: 1.5 points are about 1.7 units. Distances must
// go through px or py, or be multiplied by 0.88, before they are compared with these.
constexpr qreal kTolX = 1.5;
constexpr qreal kTolY = 1.5;

QByteArray pdfDe(const VehiculoListado &v, const Datos &d, const Recursos &r)
{
    // The renderer takes vehicles and their extra data as two lists matched by position, so a
    // single sheet needs one entry in each.
    return FichaVehiculoPDFGenerator::renderizar({v}, {d}, r);
}

// Renders one vehicle and reads the result back as text lines with their boxes. The tests that
// need pixels as well call pdfDe themselves and feed the same bytes to leerPdf and imagenDe.
PaginaPdf paginaDe(const VehiculoListado &v, const Datos &d, const Recursos &r)
{
    const QList<PaginaPdf> paginas = leerPdf(pdfDe(v, d, r));
    // QFAIL ends in a bare return, which a function with a result cannot use, so the failure is
    // recorded through qFail and execution goes on.
    if (paginas.size() != 1)
        QTest::qFail("Se esperaba una sola página", __FILE__, __LINE__);
    // With an empty list, value(0) gives a default page instead of an out-of-range access, so the
    // caller's own checks still run and fail in the normal way.
    return paginas.value(0);
}

// The page drawn as a picture at 72 dpi (one pixel per point).
QImage imagenDe(const QByteArray &pdf)
{
    // QBuffer keeps a pointer to the array it reads and this constructor wants a non-const one,
    // hence the local copy. Copy, buffer and document are declared in this order so that they are
    // destroyed in reverse, the document before the data it reads.
    QByteArray copia = pdf;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument documento;
    documento.load(&buffer);
    // Pages come out transparent where nothing is drawn: laid on white paper.
    QImage papel(612, 792, QImage::Format_RGB32);
    papel.fill(Qt::white);
    QPainter p(&papel);
    p.drawImage(0, 0, documento.render(0, QSize(612, 792)));
    // The painter has to let go of the image before it is returned, because the return value is
    // made before local objects are destroyed.
    p.end();
    return papel;
}

bool parecido(QColor a, QColor b)
{
    // Each channel may differ by up to 39, which absorbs small rendering differences but keeps the
    // test colours apart: the brand blue (11, 95, 165) differs from pure blue (0, 0, 255) by 95 in
    // green and 90 in blue.
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// How a face's text box, as pdftotext reports it, relates to the line Qt lays
// out: the box starts `desfase` box-heights below the line's top, and a line is
// `altoLinea` times the font size high. Both are properties of the face alone,
// measured once on the brand title (46 units at 128, which never shrinks here).
struct Cara
{
    qreal desfase = 0;
    qreal altoLinea = 0;
};

// Renders a complete sheet and compares where the brand title's box begins with where its line
// should begin, py(128) = 112.64 points. Dividing by the box height makes the offset independent
// of size, so it serves for the small texts too. The template and the font passed in must belong
// together, since the offset comes from the PDF and the line height from the font.
Cara medirCara(Plantilla plantilla, QFont fuente)
{
    const PaginaPdf p =
        leerPdf(FichaVehiculoPDFGenerator::renderizar({jettaDePrueba()}, {datosCompletos()},
                                                      recursosDePrueba(plantilla)))
            .value(0);
    const LineaPdf marca = p.linea(QStringLiteral("VOLKSWAGEN"));
    // Metrics are taken at 100 pixels and divided by 100, which gives the height per unit of size.
    // The size the caller built the font with therefore has no influence.
    fuente.setPixelSize(100);
    return {(marca.caja.top() - py(128)) / marca.caja.height(), QFontMetricsF(fuente).height() / 100};
}

const Cara &caraSistema()
{
    // Measured on the first call and kept, since it costs a full render. A constant at namespace
    // scope would be initialised before the application object exists, and QFont needs that
    // object.
    static const Cara c = [] {
        QFont f(ficha::familiaSistema());
        f.setBold(true);
        return medirCara(Plantilla::Estandar, f);
    }();
    return c;
}

const Cara &caraKEO()
{
    // The 10 is only there because the function wants a size; medirCara replaces it.
    static const Cara c = medirCara(Plantilla::KEO, ficha::fuenteFutura(10));
    return c;
}

// The text of the line placed at design point (x, y): x is the left edge,
// the centre or the right edge by `alineacion` ('L', 'C', 'R'); y is the top,
// or the middle when negative (vertically centred text). Empty when none is.
QString textoEn(const PaginaPdf &p, QChar alineacion, qreal x, qreal y)
{
    // The first line within both tolerances wins, in the order the page lists them. Edges are
    // compared as reported, with no correction for a face's offset or for letter spacing, so the
    // callers use it on the standard template and on texts set without spacing.
    for (const LineaPdf &l : p.lineas) {
        const qreal medidoX = alineacion == u'L' ? l.caja.left()
            : alineacion == u'R'                 ? l.caja.right()
                                                 : l.caja.center().x();
        // The sign of y selects the edge that is compared and its absolute value is the position:
        // 798 checks a top at py(798), while -582 checks a middle at py(582).
        const qreal medidoY = y >= 0 ? l.caja.top() : l.caja.center().y();
        if (qAbs(medidoX - px(x)) <= kTolX && qAbs(medidoY - py(qAbs(y))) <= kTolY)
            return l.texto;
    }
    // The null string compares equal to an empty one in Qt, so a test can expect an empty QString
    // to state that nothing is drawn at that point.
    return {};
}
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill the table; the test then runs once per row. The class has no members, so rows do
// not influence each other: each builds its own records, renders a PDF and reads it back. What
// outlives a row is the pair of faces measured by caraSistema and caraKEO.
class TestPaginaFicha : public QObject
{
    Q_OBJECT

private slots:
    // Builds the table from one list of texts used for both templates, because the positions are
    // shared. What differs by template is the letter spacing, the wrap of the company name and the
    // place of the invoice value.
    void laPaginaEsCartaYCadaTextoEstaEnSuLugar_data()
    {
        QTest::addColumn<Plantilla>("plantilla");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QChar>("alineacion"); // 'L', 'C' or 'R'
        QTest::addColumn<qreal>("x");          // left edge, centre or right edge, by alignment
        QTest::addColumn<qreal>("y");          // top, or the middle when negative (vertically centred)
        QTest::addColumn<qreal>("tamano");
        QTest::addColumn<qreal>("espaciado"); // letter spacing after every letter, in design units
        QTest::addColumn<bool>("sistema");    // set in the system face in both templates

        // A vehicle with its version line and an old price: the lowest of the four layouts.
        const struct
        {
            const char *texto;
            char alin;
            // kern is the standard template's spacing in design units; factor is the KEO spacing
            // as a fraction of the font size. For MOTOR at size 10 that means 1 unit in one
            // template and 0.24 × 10 = 2.4 units in the other.
            qreal x, y, tamano, kern, factor;
        } filas[] = {
            {"AUTOS SELECTOS DEL", 'L', 50, 44, 22, 0, 0.1},
            {"VOLKSWAGEN", 'C', 306, 128, 46, 0, 0.14},
            {"JETTA", 'C', 306, 182, 46, 0, 0.14},
            {"COMFORTLINE TIPTRONIC", 'C', 306, 238, 28, 0, 0.05},
            {"ESPECIFICACIONES TÉCNICAS", 'C', 306, 334, 11, 2, 0.3},
            {"MOTOR", 'L', 66, 372, 10, 1, 0.24},
            {"1.4 TURBO", 'L', 66, 390, 18, 0, 0.12},
            {"CILINDROS", 'L', 322, 372, 10, 1, 0.24},
            {"4 CIL.", 'L', 322, 390, 18, 0, 0.12},
            {"TRANSMISIÓN", 'L', 66, 432, 10, 1, 0.24},
            {"AUTOMÁTICO", 'L', 66, 450, 18, 0, 0.12},
            {"COMBUSTIBLE", 'L', 322, 432, 10, 1, 0.24},
            {"GASOLINA", 'L', 322, 450, 18, 0, 0.12},
            {"KILOMETRAJE", 'L', 66, 492, 10, 1, 0.24},
            {"45,000 KM", 'L', 66, 510, 18, 0, 0.12},
            {"RENDIMIENTO EST.", 'L', 322, 492, 10, 1, 0.24},
            {"16.5 km/l", 'L', 322, 510, 18, 0, 0.12},
            {"TIPO DE FACTURA", 'L', 66, -582, 10, 1, 0.24},
            {"PRECIO DE VENTA", 'C', 306, 634, 11, 2, 0.33},
            {"$350,000", 'C', 306, 654, 22, 0, 0.12},
            {"$329,900", 'C', 306, 684, 52, 0, 0.17},
            {"ENGANCHE DESDE", 'L', 50, 780, 10, 1, 0.25},
            {"$115,465", 'L', 50, 796, 26, 0, 0.12},
            {"35% del precio*", 'L', 50, 832, 9, 0, 0.09},
            {"* Se aplican restricciones.", 'L', 50, 846, 8, 0, 0.09},
            {"VIN", 'C', 306, 780, 10, 1, 0.28},
            {"3VW1K7AJ5FM123456", 'C', 306, 798, 13, 0, 0.04},
            {"FOLIO", 'R', 562, 780, 10, 1, 0.23},
            {"VC-0042", 'R', 562, 796, 15, 0, 0.16},
            {"Registro: 5 de marzo de 2026", 'R', 562, 818, 9, 0, 0.09},
        };
        // The rows are multiplied by template, so a text added to the list is checked in both
        // sheets.
        for (Plantilla pl : {Plantilla::Estandar, Plantilla::KEO}) {
            const bool keo = pl == Plantilla::KEO;
            const char *nombre = keo ? "keo" : "estándar";
            for (const auto &f : filas) {
                // The literals hold accented letters in UTF-8, so they need this conversion to
                // compare equal to the text read from the PDF.
                QString texto = QString::fromUtf8(f.texto);
                // The company name wraps in the standard face and fits in the KEO one.
                if (keo && texto == u"AUTOS SELECTOS DEL")
                    texto = QStringLiteral("AUTOS SELECTOS DEL NORTE");
                // The text goes in as an argument and not as part of the format, because some of
                // these texts contain a percent sign. The template's name in front keeps the row
                // names distinct.
                QTest::addRow("%s: %s", nombre, f.texto) << pl << texto << QChar(QLatin1Char(f.alin)) << f.x << f.y
                                                         << f.tamano << (keo ? f.factor * f.tamano : f.kern) << false;
            }
            // Added apart from the list because its left edge depends on the template, 218 in KEO
            // and 200 in the standard one. The -582 is the middle of the invoice box, whose top is
            // at 560 in this layout: 560 + 22.
            QTest::addRow("%s: tipo de factura", nombre) << pl << QStringLiteral("SEMINUEVO") << QChar(u'L')
                                                         << (keo ? 218.0 : 200.0) << -582.0 << 14.0
                                                         << (keo ? 0.15 * 14 : 0.0) << false;
            // The slogan's capsule ends at 562; its text 16 units inside, centred on 61.
            QTest::addRow("%s: lema", nombre) << pl << QStringLiteral("SEMINUEVOS CON GARANTÍA") << QChar(u'R')
                                              << 546.0 << -61.0 << 10.0 << 0.0 << true;
        }
    }
    void laPaginaEsCartaYCadaTextoEstaEnSuLugar()
    {
        // QFETCH looks a column up by the variable's name and type, so both must match the
        // addColumn calls in the data slot.
        QFETCH(Plantilla, plantilla);
        QFETCH(QString, texto);
        QFETCH(QChar, alineacion);
        QFETCH(qreal, x);
        QFETCH(qreal, y);
        QFETCH(qreal, tamano);
        QFETCH(qreal, espaciado);
        QFETCH(bool, sistema);
        const PaginaPdf pagina = paginaDe(jettaDePrueba(), datosCompletos(), recursosDePrueba(plantilla));
        QCOMPARE(pagina.tamano, QSizeF(612, 792));
        // The vertical offset belongs to the face a text is really set in, not to the template:
        // the slogan row is marked as system face and uses caraSistema on the KEO sheet too.
        const Cara cara = sistema || plantilla == Plantilla::Estandar ? caraSistema() : caraKEO();

        // Prices and labels can repeat; the one nearest the expected height counts.
        const qreal arriba = y >= 0 ? y : qAbs(y) - cara.altoLinea * tamano / 2;
        // The expected top of the box is the line's top plus the face's offset, scaled by the
        // height of the box being judged. It therefore has to be worked out per candidate and
        // cannot be one fixed number.
        const auto esperadoArriba = [&cara, arriba](const LineaPdf &l) {
            return py(arriba) + cara.desfase * l.caja.height();
        };
        const QList<LineaPdf> candidatas = pagina.buscar(texto);
        // This check also guards the first() call below, which must not be made on an empty list;
        // a failed QVERIFY2 leaves the test here.
        QVERIFY2(!candidatas.isEmpty(), qPrintable(texto));
        LineaPdf l = candidatas.first();
        // Keeps the candidate with the smallest vertical distance to its own expected top. On a
        // tie the earlier one stays, since the comparison is strict.
        for (const LineaPdf &c : candidatas) {
            if (qAbs(c.caja.top() - esperadoArriba(c)) < qAbs(l.caja.top() - esperadoArriba(l)))
                l = c;
        }
        // The chosen line has to consist of the expected text alone. A line that merely contains
        // it, or that was wrapped at another word, fails here.
        QVERIFY2(l.texto == texto, qPrintable(l.texto));
        // pdftotext counts the spacing after the last letter into the box.
        const qreal finVisible = l.caja.right() - espaciado * 0.88;
        // The trailing space matters for right-aligned and centred texts but not for the left
        // edge. FOLIO in KEO has 0.23 × 10 = 2.3 units of spacing, which is 2.02 points and more
        // than kTolX, so without the correction a well placed label would fail.
        const qreal medido = alineacion == u'L' ? l.caja.left()
            : alineacion == u'R'                ? finVisible
                                                : (l.caja.left() + finVisible) / 2;
        QVERIFY2(qAbs(medido - px(x)) <= kTolX,
                 qPrintable(QStringLiteral("x %1, se esperaba %2").arg(medido).arg(px(x))));
        // Both sides are in points: esperadoArriba already applies py and the face's offset.
        QVERIFY2(qAbs(l.caja.top() - esperadoArriba(l)) <= kTolY,
                 qPrintable(QStringLiteral("y %1, se esperaba %2").arg(l.caja.top()).arg(esperadoArriba(l))));
    }

    // The year and its 46-unit ornament, 12 units apart, are centred together on 306.
    void elAnioYSuAdornoQuedanCentrados_data()
    {
        // Three combinations are enough to cover both faces and both heights of the year, 278
        // below a version line and 238 without one.
        QTest::addColumn<Plantilla>("plantilla");
        QTest::addColumn<bool>("conVersion");
        QTest::newRow("estándar con versión") << Plantilla::Estandar << true;
        QTest::newRow("estándar sin versión") << Plantilla::Estandar << false;
        QTest::newRow("keo con versión") << Plantilla::KEO << true;
    }
    void elAnioYSuAdornoQuedanCentrados()
    {
        QFETCH(Plantilla, plantilla);
        QFETCH(bool, conVersion);
        VehiculoListado v = jettaDePrueba();
        // Here the version is missing altogether; lasCuatroDisposicionesVerticales uses a version
        // that exists with an empty name. Both are expected to take the version line's place out
        // of the layout.
        if (!conVersion)
            v.trim.reset();
        const PaginaPdf pagina = paginaDe(v, datosCompletos(), recursosDePrueba(plantilla));
        const Cara cara = plantilla == Plantilla::KEO ? caraKEO() : caraSistema();
        const LineaPdf anio = pagina.linea(QStringLiteral("2021"));
        // The measured width includes the spacing after the last digit, as the centring does.
        const qreal anchoDiseno = anio.caja.width() / 0.88;
        // The group is the year, a gap of 12 and an ornament of 46. A year 100 units wide makes a
        // group of 158, which starts at 306 - 79 = 227. Since the measured width is used, the
        // check holds for either face.
        const qreal izquierda = 306 - (anchoDiseno + 12 + 46) / 2;
        QVERIFY2(qAbs(anio.caja.left() - px(izquierda)) <= kTolX,
                 qPrintable(QStringLiteral("%1 / %2").arg(anio.caja.left()).arg(px(izquierda))));
        // Leaving the version line out raises the year by 40 units, the same 40 that separate the
        // layouts with and without version in the next test.
        const qreal arriba = py(conVersion ? 278 : 238) + cara.desfase * anio.caja.height();
        QVERIFY2(qAbs(anio.caja.top() - arriba) <= kTolY,
                 qPrintable(QStringLiteral("%1 / %2").arg(anio.caja.top()).arg(arriba)));
    }

    // Where a version line and an old price move everything below them.
    void lasCuatroDisposicionesVerticales_data()
    {
        // The numbers follow two shifts. A version line adds 40 to all positions: the
        // specifications go from 294 to 334. An old price takes the place the main price would
        // have and pushes that price and the footer down by 30: 614 becomes 644 and 710 becomes
        // 740, while the price label stays where it was.
        QTest::addColumn<bool>("conVersion");
        QTest::addColumn<bool>("conAnterior");
        QTest::addColumn<qreal>("especificaciones");
        QTest::addColumn<qreal>("factura"); // the invoice box's top
        QTest::addColumn<qreal>("etiquetaPrecio");
        QTest::addColumn<qreal>("anterior"); // -1: no old price
        QTest::addColumn<qreal>("precio");
        QTest::addColumn<qreal>("pie");
        QTest::newRow("sin versión, sin precio anterior") << false << false << 294.0 << 520.0 << 594.0 << -1.0
                                                          << 614.0 << 710.0;
        QTest::newRow("con versión, sin precio anterior") << true << false << 334.0 << 560.0 << 634.0 << -1.0
                                                          << 654.0 << 750.0;
        QTest::newRow("sin versión, con precio anterior") << false << true << 294.0 << 520.0 << 594.0 << 614.0
                                                          << 644.0 << 740.0;
        QTest::newRow("con versión, con precio anterior") << true << true << 334.0 << 560.0 << 634.0 << 654.0
                                                          << 684.0 << 780.0;
    }
    void lasCuatroDisposicionesVerticales()
    {
        // The column names here are also the vehicle's two switches, so each row sets up its own
        // data and no layout is requested directly; it has to follow from the record.
        QFETCH(bool, conVersion);
        QFETCH(bool, conAnterior);
        QFETCH(qreal, especificaciones);
        QFETCH(qreal, factura);
        QFETCH(qreal, etiquetaPrecio);
        QFETCH(qreal, anterior);
        QFETCH(qreal, precio);
        QFETCH(qreal, pie);
        VehiculoListado v = jettaDePrueba();
        if (!conVersion)
            v.trim->nombre = QString(); // an empty version name draws no line either
        if (!conAnterior)
            v.pricing->precioLista = v.pricing->precioVenta; // equal prices: no old price
        // The record passed in still holds the trim and pricing groups; only the values inside
        // were changed, which tests the renderer's conditions on content and not just on presence.
        const PaginaPdf pagina = paginaDe(v, datosCompletos(), recursosDePrueba(Plantilla::Estandar));
        // The same flag that gives the positions also says whether the version text may appear, so
        // a layout that moves up but still prints the line fails.
        QCOMPARE(pagina.tiene(QStringLiteral("COMFORTLINE")), conVersion);
        QVERIFY(qAbs(pagina.linea(QStringLiteral("ESPECIFICACIONES")).caja.top() - py(especificaciones)) <= kTolY);
        // This label is centred in its box, so its middle is compared, 22 units below the box's
        // top: 560 + 22 = 582 with a version line.
        QVERIFY(qAbs(pagina.linea(QStringLiteral("TIPO DE FACTURA")).caja.center().y() - py(factura + 22)) <= kTolY);
        QVERIFY(qAbs(pagina.linea(QStringLiteral("PRECIO DE VENTA")).caja.top() - py(etiquetaPrecio)) <= kTolY);
        QVERIFY(qAbs(pagina.linea(QStringLiteral("$329,900")).caja.top() - py(precio)) <= kTolY);
        // The old price must be absent when the list price equals the sale price; its position is
        // checked below only when it is expected, as the -1 in the table is not a coordinate.
        QCOMPARE(pagina.tiene(QStringLiteral("$350,000")), conAnterior);
        if (conAnterior)
            QVERIFY(qAbs(pagina.linea(QStringLiteral("$350,000")).caja.top() - py(anterior)) <= kTolY);
        QVERIFY(qAbs(pagina.linea(QStringLiteral("VIN")).caja.top() - py(pie)) <= kTolY);
        // The folio's value stands 16 units below its label, so this line also ties the footer's
        // second row to the first.
        QVERIFY(qAbs(pagina.linea(QStringLiteral("VC-0042")).caja.top() - py(pie + 16)) <= kTolY);
        // Nothing runs past 858 design units (755 points).
        for (const LineaPdf &l : pagina.lineas)
            QVERIFY2(l.caja.bottom() <= 756, qPrintable(l.texto));
    }

    // What the cells and the footer say for the vehicle's data.
    void losValoresDeLaFicha_data()
    {
        // Each row carries a function that alters the complete sample record, the place to look at
        // and the text expected there. A row thus states one deviation and leaves the rest of the
        // sheet as in the base page.
        QTest::addColumn<Cambio>("cambio");
        QTest::addColumn<QChar>("alineacion");
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("y"); // negative: the middle of a vertically centred line
        QTest::addColumn<QString>("esperado"); // empty: nothing there
        // The base page has a version line and an old price: the grid starts at 362.
        const qreal motor = 390, transmision = 450, kilometraje = 510;
        const qreal izq = 66, der = 322;
        const QChar L(u'L'), C(u'C'), R(u'R');
        // Codes are compared exactly. A lower-case code is not folded to upper case and gives the
        // dash, just as an unknown one does.
        QTest::newRow("transmisión en minúsculas")
            << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.transmision = QStringLiteral("automatica"); })
            << L << izq << transmision << QStringLiteral("—");
        QTest::newRow("doble embrague")
            << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.transmision = QStringLiteral("DOBLE_EMBRAGUE"); })
            << L << izq << transmision << QStringLiteral("DOBLE EMBRAGUE");
        QTest::newRow("diésel")
            << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.combustible = QStringLiteral("DIESEL"); })
            << L << der << transmision << QStringLiteral("DIÉSEL");
        QTest::newRow("híbrido")
            << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.combustible = QStringLiteral("HIBRIDO"); })
            << L << der << transmision << QStringLiteral("HÍBRIDO");
        // An unknown code gives the dash and is not printed as it came, so a new code on the
        // server stays invisible here until the renderer has a text for it.
        QTest::newRow("combustible desconocido")
            << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.combustible = QStringLiteral("NAFTA"); })
            << L << der << transmision << QStringLiteral("—");
        QTest::newRow("sin motor") << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.motor.reset(); })
                                   << L << izq << motor << QStringLiteral("—");
        QTest::newRow("seis cilindros") << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.cilindros = 6; })
                                        << L << der << motor << QStringLiteral("6 CIL.");
        QTest::newRow("sin cilindros")
            << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.cilindros.reset(); }) << L << der << motor
            << QStringLiteral("—");
        // The whole technical group is removed, not just the mileage inside it, so the renderer
        // must check the group before reading from it.
        QTest::newRow("sin kilometraje")
            << Cambio([](VehiculoListado &v, Datos &, Recursos &) { v.technical.reset(); }) << L << izq
            << kilometraje << QStringLiteral("—");
        // Two separators are needed here, which a format that handles just one group of thousands
        // would miss.
        QTest::newRow("kilometraje de un millón")
            << Cambio([](VehiculoListado &v, Datos &, Recursos &) { v.technical->kilometraje = 1000000; }) << L
            << izq << kilometraje << QStringLiteral("1,000,000 KM");
        // This text is free and is printed unchanged: the unit keeps its lower case, although the
        // values around it are in capitals.
        QTest::newRow("rendimiento tal cual")
            << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.rendimiento = QStringLiteral("14 a 18 km/l"); })
            << L << der << kilometraje << QStringLiteral("14 a 18 km/l");
        QTest::newRow("sin rendimiento")
            << Cambio([](VehiculoListado &, Datos &d, Recursos &) { d.rendimiento.reset(); }) << L << der
            << kilometraje << QStringLiteral("—");
        // An invoice type given in the classification is printed as it is, in capitals. The next
        // two rows cover what counts when it is missing or empty.
        QTest::newRow("factura de la clasificación")
            << Cambio([](VehiculoListado &v, Datos &, Recursos &) {
                   v.classification = ClassificationInfo{};
                   v.classification->tipoFactura = QStringLiteral("Agencia certificada");
               })
            << L << 200.0 << -582.0 << QStringLiteral("AGENCIA CERTIFICADA");
        // The classification exists but only its condition is set, and NUEVO alone leads to
        // AGENCIA.
        QTest::newRow("auto nuevo sin factura")
            << Cambio([](VehiculoListado &v, Datos &, Recursos &) {
                   v.classification = ClassificationInfo{};
                   v.classification->condicion = QStringLiteral("NUEVO");
               })
            << L << 200.0 << -582.0 << QStringLiteral("AGENCIA");
        // An invoice type that is present but empty still takes precedence over the condition. The
        // cell must stay blank; falling back to AGENCIA, as in the row above, would be an error.
        QTest::newRow("factura vacía se respeta")
            << Cambio([](VehiculoListado &v, Datos &, Recursos &) {
                   v.classification = ClassificationInfo{};
                   v.classification->tipoFactura = QString();
                   v.classification->condicion = QStringLiteral("NUEVO");
               })
            << L << 200.0 << -582.0 << QString();
        QTest::newRow("sin VIN") << Cambio([](VehiculoListado &v, Datos &, Recursos &) { v.vin.reset(); }) << C
                                 << 306.0 << 798.0 << QStringLiteral("—");
        // Unlike the VIN in the row above, a missing registration date gives no dash: its line is
        // left out, so nothing may be found at that point.
        QTest::newRow("sin fecha de alta")
            << Cambio([](VehiculoListado &v, Datos &, Recursos &) { v.altaEn.reset(); }) << R << 562.0 << 818.0
            << QString();
    }
    void losValoresDeLaFicha()
    {
        QFETCH(Cambio, cambio);
        QFETCH(QChar, alineacion);
        QFETCH(qreal, x);
        QFETCH(qreal, y);
        QFETCH(QString, esperado);
        VehiculoListado v = jettaDePrueba();
        Datos d = datosCompletos();
        Recursos r = recursosDePrueba(Plantilla::Estandar);
        // The change runs on finished sample data just before rendering. It gets all three records
        // by reference, which lets one signature serve for vehicle, extra data and resources
        // alike.
        cambio(v, d, r);
        QCOMPARE(textoEn(paginaDe(v, d, r), alineacion, x, y), esperado);
    }

    void preciosYEnganche_data()
    {
        // Prices are optional texts, so the table can tell a missing price from one that is
        // present but unusable, such as an empty string.
        QTest::addColumn<std::optional<QString>>("lista"); // as the server wrote it
        QTest::addColumn<std::optional<QString>>("venta");
        QTest::addColumn<int>("anio"); // "today" is in 2026
        QTest::addColumn<std::optional<EmpresaMarca>>("marca");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("anterior"); // empty: none
        QTest::addColumn<QString>("enganche"); // empty: no down-payment column
        QTest::addColumn<QString>("porcentaje");
        using D = std::optional<QString>;
        const std::optional<EmpresaMarca> sinMarca;
        // Starts from the sample brand and overwrites all four down-payment settings, so an empty
        // argument really means that the company has not set that value, whatever the sample
        // holds.
        const auto marca = [](std::optional<int> anios, std::optional<int> nuevo, std::optional<int> usado,
                              std::optional<bool> mostrar) {
            EmpresaMarca m = marcaDePrueba();
            m.engancheAnios = anios;
            m.enganchePctNuevo = nuevo;
            m.enganchePctUsado = usado;
            m.mostrarEnganche = mostrar;
            return std::optional<EmpresaMarca>(m);
        };
        // The higher list price becomes the old price above the sale price. The down payment is
        // taken from the sale price: 329,900 × 0.35 = 115,465.
        QTest::newRow("lista mayor que venta") << D(pesos(350000).aTexto()) << D(pesos(329900).aTexto()) << 2021 << sinMarca
                                               << "$329,900" << "$350,000" << "$115,465" << "35% del precio*";
        QTest::newRow("lista igual a venta") << D(pesos(329900).aTexto()) << D(pesos(329900).aTexto()) << 2021 << sinMarca
                                             << "$329,900" << "" << "$115,465" << "35% del precio*";
        // A list price below the sale price is dropped without a trace; the sale price remains the
        // main one and the basis of the down payment.
        QTest::newRow("lista menor que venta") << D(pesos(300000).aTexto()) << D(pesos(329900).aTexto()) << 2021 << sinMarca
                                               << "$329,900" << "" << "$115,465" << "35% del precio*";
        // Without a sale price the list price moves up to be the main price, and the down payment
        // follows it: 350,000 × 0.35 = 122,500.
        QTest::newRow("solo lista") << D(pesos(350000).aTexto()) << D() << 2021 << sinMarca << "$350,000" << ""
                                    << "$122,500" << "35% del precio*";
        // With no price at all, both amounts become dashes but the column stays, and so does its
        // percentage, which depends on the vehicle's age and not on the price.
        QTest::newRow("sin precio") << D() << D() << 2021 << sinMarca << "—" << "" << "—" << "35% del precio*";
        // Texts that are not plain decimals do not count: the other price
        // stands alone, with no old price.
        QTest::newRow("venta con coma: cuenta la lista") << D("350000") << D("329,900") << 2021 << sinMarca
                                                         << "$350,000" << "" << "$122,500" << "35% del precio*";
        QTest::newRow("venta vacía: cuenta la lista") << D("350000.00") << D("") << 2021 << sinMarca << "$350,000"
                                                      << "" << "$122,500" << "35% del precio*";
        // The unusable text is the list price this time, so the sale price stays the main one. A
        // currency symbol or a comma is enough to rule a text out.
        QTest::newRow("lista con símbolo: sin precio anterior") << D("$350,000") << D("329900") << 2021 << sinMarca
                                                                << "$329,900" << "" << "$115,465" << "35% del precio*";
        // Both texts are unusable: the leading space in the sale price counts against it as well.
        // The result is the same as with no prices.
        QTest::newRow("ninguno cuenta") << D("$350,000") << D(" 329900") << 2021 << sinMarca << "—" << "" << "—"
                                        << "35% del precio*";
        // Long fractions are still plain decimals. 329900.499999 rounds down to 329,900, and its
        // 35 percent, 115,465.17, to 115,465.
        QTest::newRow("más de cuatro decimales") << D("350000.123456") << D("329900.499999") << 2021 << sinMarca
                                                 << "$329,900" << "$350,000" << "$115,465" << "35% del precio*";
        // Age is the current year less the model year: 2026 - 2023 = 3 is under the default limit
        // of five, so the percentage for new vehicles, 10, applies.
        QTest::newRow("tres años: 10 %") << D() << D(pesos(329900).aTexto()) << 2023 << sinMarca << "$329,900" << ""
                                         << "$32,990" << "10% del precio*";
        QTest::newRow("diez años: 35 %") << D() << D(pesos(329900).aTexto()) << 2016 << sinMarca << "$329,900" << ""
                                         << "$115,465" << "35% del precio*";
        // The limit itself already counts as used: 2026 - 2021 = 5 gives 35 percent, and 200,000 ×
        // 0.35 = 70,000.
        QTest::newRow("cinco años exactos: 35 %") << D() << D(pesos(200000).aTexto()) << 2021 << sinMarca << "$200,000"
                                                  << "" << "$70,000" << "35% del precio*";
        // The company's own limit replaces the default five. At two years old and a limit of 3 the
        // vehicle counts as new: 329,900 × 0.29 = 95,671.
        QTest::newRow("límite de la empresa 3, nuevo 29 %")
            << D() << D(pesos(329900).aTexto()) << 2024 << marca(3, 29, std::nullopt, std::nullopt) << "$329,900" << ""
            << "$95,671" << "29% del precio*";
        // The same vehicle with a limit of 2 is no longer below it and counts as used. The company
        // set no percentage for that case, so the default 35 applies and its 29 is ignored.
        QTest::newRow("límite de la empresa 2: usado por omisión")
            << D() << D(pesos(329900).aTexto()) << 2024 << marca(2, 29, std::nullopt, std::nullopt) << "$329,900" << ""
            << "$115,465" << "35% del precio*";
        // With no limit of its own the company gets the default five years, so two years count as
        // new and its 15 percent is used, not its 40: 329,900 × 0.15 = 49,485.
        QTest::newRow("sin límite propio, porcentajes propios")
            << D() << D(pesos(329900).aTexto()) << 2024 << marca(std::nullopt, 15, 40, true) << "$329,900" << ""
            << "$49,485" << "15% del precio*";
        // Hiding the down payment takes the amount, the percentage, the label and the footnote off
        // the sheet, while the price stays.
        QTest::newRow("enganche oculto") << D() << D(pesos(329900).aTexto()) << 2021
                                         << marca(std::nullopt, std::nullopt, std::nullopt, false) << "$329,900"
                                         << "" << "" << "";
        // Halves go to the even peso. Ten percent of 100,005 is 10,000.5, which becomes 10,000; in
        // the next row 10,001.5 becomes 10,002. Ordinary rounding up would give 10,001 in the
        // first case.
        QTest::newRow("medio peso al par de abajo") << D() << D(pesos(100005).aTexto()) << 2024 << sinMarca << "$100,005"
                                                    << "" << "$10,000" << "10% del precio*";
        QTest::newRow("medio peso al par de arriba") << D() << D(pesos(100015).aTexto()) << 2024 << sinMarca << "$100,015"
                                                     << "" << "$10,002" << "10% del precio*";
        // The displayed price follows the same rule as the down payment: 329,900.50 is shown as
        // 329,900, and 329,901.50 in the next row as 329,902.
        QTest::newRow("centavos al peso par") << D() << D(pesos(329900, 50).aTexto()) << 2024 << sinMarca << "$329,900"
                                              << "" << "$32,990" << "10% del precio*";
        // The down payment is worked out from the exact price and then rounded: ten percent of
        // 329,901.50 is 32,990.15, shown as 32,990.
        QTest::newRow("centavos al peso par de arriba") << D() << D(pesos(329901, 50).aTexto()) << 2024 << sinMarca
                                                        << "$329,902" << "" << "$32,990" << "10% del precio*";
    }
    void preciosYEnganche()
    {
        QFETCH(std::optional<QString>, lista);
        QFETCH(std::optional<QString>, venta);
        QFETCH(int, anio);
        QFETCH(std::optional<EmpresaMarca>, marca);
        QFETCH(QString, principal);
        QFETCH(QString, anterior);
        QFETCH(QString, enganche);
        QFETCH(QString, porcentaje);
        VehiculoListado v = jettaDePrueba();
        // The year decides the percentage, and both prices are replaced even when they are empty,
        // so nothing of the sample's own pricing takes part in the result.
        v.year = anio;
        v.pricing->precioLista = lista;
        v.pricing->precioVenta = venta;
        const PaginaPdf pagina = paginaDe(v, datosCompletos(), recursosDePrueba(Plantilla::Estandar, marca));
        // With the version line the main price sits at 654, or at 684 below an old price.
        QCOMPARE(textoEn(pagina, u'C', 306, anterior.isEmpty() ? 654 : 684), principal);
        // Position 654 belongs to the old price if there is one and to the main price otherwise.
        // Checking it in both cases shows that no second price is left there when none is
        // expected.
        QCOMPARE(textoEn(pagina, u'C', 306, 654), anterior.isEmpty() ? principal : anterior);
        // The footer starts 96 units below the main price in either layout: 654 + 96 = 750 and 684
        // + 96 = 780.
        const qreal pie = anterior.isEmpty() ? 750 : 780;
        // When the down payment is hidden the expected text is empty, and textoEn then has to find
        // nothing at this point.
        QCOMPARE(textoEn(pagina, u'L', 50, pie + 16), enganche);
        QCOMPARE(textoEn(pagina, u'L', 50, pie + 52), porcentaje);
        // A dash counts as a down payment here, because the column is still drawn for a vehicle
        // without a price. The label and the footnote disappear only with the column itself.
        QCOMPARE(pagina.tiene(QStringLiteral("ENGANCHE DESDE")), !enganche.isEmpty());
        QCOMPARE(pagina.tiene(QStringLiteral("* Se aplican restricciones.")), !enganche.isEmpty());
        // The other footer columns stay where they are.
        QVERIFY(qAbs(pagina.linea(QStringLiteral("FOLIO")).caja.top() - py(pie)) <= kTolY);
    }

    void encabezadoConNombreLemaLogoEIcono_data()
    {
        // The first two flags are checked in the text of the page and the last two by colour in
        // its picture, since images leave no text behind.
        QTest::addColumn<Cambio>("cambio");
        QTest::addColumn<bool>("nombre");
        QTest::addColumn<bool>("lema");
        QTest::addColumn<bool>("logo");  // blue at (50 + 80, 44 + 8)
        QTest::addColumn<bool>("icono"); // green at (562 - 20, 44 + 17)
        // Plain coloured rectangles let one pixel tell whether a picture was drawn, and the chosen
        // width and height control how it is scaled.
        const auto imagen = [](QColor c, int w, int h) {
            QImage i(w, h, QImage::Format_RGB32);
            i.fill(c);
            return i;
        };
        // The unchanged sample is the reference: with neither logo nor icon, the company name and
        // the slogan take the two sides of the header.
        QTest::newRow("nombre y lema") << Cambio([](VehiculoListado &, Datos &, Recursos &) {}) << true << true
                                       << false << false;
        // 320 × 34 is drawn at half size (160 wide is the limit); 80 × 68 at 40 × 34.
        QTest::newRow("logo en lugar del nombre") << Cambio([imagen](VehiculoListado &, Datos &, Recursos &r) {
            r.logo = imagen(QColor(0, 0, 255), 320, 34);
        }) << false << true << true << false;
        // The icon takes the slogan's place. At 40 × 34 it covers 522 to 562 across and 44 to 78
        // down, so the sample point (542, 61) is its centre.
        QTest::newRow("icono en lugar del lema") << Cambio([imagen](VehiculoListado &, Datos &, Recursos &r) {
            r.icono = imagen(QColor(0, 160, 0), 80, 68);
        }) << true << false << false << true;
        QTest::newRow("lema vacío") << Cambio([](VehiculoListado &, Datos &, Recursos &r) { r.lema = QString(); })
                                    << true << false << false << false;
        // An empty name prints nothing, yet the slogan must still be there: the blank does not
        // remove the rest of the header.
        QTest::newRow("nombre vacío cuenta como nombre")
            << Cambio([](VehiculoListado &, Datos &, Recursos &r) { r.nombreEmpresa = QString(); }) << false << true
            << false << false;
        // The resources are replaced as a whole by a set built without a brand. Neither name nor
        // slogan is then expected; the rule below the header still is.
        QTest::newRow("sin marca") << Cambio([](VehiculoListado &, Datos &, Recursos &r) {
            r = recursosDePrueba(Plantilla::Estandar, std::nullopt);
        }) << false << false << false << false;
    }
    void encabezadoConNombreLemaLogoEIcono()
    {
        QFETCH(Cambio, cambio);
        QFETCH(bool, nombre);
        QFETCH(bool, lema);
        QFETCH(bool, logo);
        QFETCH(bool, icono);
        VehiculoListado v = jettaDePrueba();
        Datos d = datosCompletos();
        Recursos r = recursosDePrueba(Plantilla::Estandar);
        cambio(v, d, r);
        // Text and picture are taken from the same bytes, so both kinds of check speak about one
        // and the same render.
        const QByteArray pdf = pdfDe(v, d, r);
        const PaginaPdf pagina = leerPdf(pdf).value(0);
        QCOMPARE(pagina.tiene(QStringLiteral("AUTOS SELECTOS")), nombre);
        QCOMPARE(pagina.tiene(QStringLiteral("SEMINUEVOS CON GARANTÍA")), lema);
        const QImage imagen = imagenDe(pdf);
        // The picture has one pixel per point, so a design position becomes a pixel by px or py
        // and truncation: 130 gives 151.12 and column 151.
        QCOMPARE(parecido(imagen.pixelColor(int(px(130)), int(py(52))), QColor(0, 0, 255)), logo);
        QCOMPARE(parecido(imagen.pixelColor(int(px(542)), int(py(61))), QColor(0, 160, 0)), icono);
        // Nothing of the logo beyond its 160 × 17 frame.
        QVERIFY(!parecido(imagen.pixelColor(int(px(215)), int(py(52))), QColor(0, 0, 255)));
        QVERIFY(!parecido(imagen.pixelColor(int(px(130)), int(py(64))), QColor(0, 0, 255)));
        // The header rule at 92 is always drawn, from 50 to 562.
        const int yRegla = qRound(py(92));
        // The rule is thin and may fall on either side of the rounded row: py(92) is 80.96, so
        // rows 81 and 80 are looked at and the darker one counts.
        const auto oscuro = [&imagen, yRegla](qreal x) {
            const QColor c0 = imagen.pixelColor(int(px(x)), yRegla);
            const QColor c1 = imagen.pixelColor(int(px(x)), yRegla - 1);
            return std::min(c0.lightness(), c1.lightness()) < 110;
        };
        // Points 5 units inside each end and one in the middle must be dark, and points 10 units
        // outside must not be, which pins the rule between the margins.
        QVERIFY(oscuro(55) && oscuro(306) && oscuro(557));
        QVERIFY(!oscuro(40) && !oscuro(572));
    }

    // A dealership's own slogan is printed whole: its capsule is as wide as
    // the text, beside the logo or beside a short name, and ends at the
    // header's right edge; the capsule's outline is drawn around it.
    void elLemaDeLaAgenciaSaleEntero_data()
    {
        QTest::addColumn<bool>("conLogo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("junto al logo") << true << QStringLiteral("Autos Demo Chihuahua");
        QTest::newRow("junto al nombre") << false << QStringLiteral("Autos Demo");
    }
    void elLemaDeLaAgenciaSaleEntero()
    {
        QFETCH(bool, conLogo);
        QFETCH(QString, nombre);
        const QString lema = QStringLiteral("Seminuevos revisados, con garantía y a tu medida.");
        Recursos r = recursosDePrueba(Plantilla::Estandar);
        r.nombreEmpresa = nombre;
        r.lema = lema;
        // A starting value that both branches replace: the logo's right edge is known beforehand,
        // while that of the name has to be read from the finished page.
        qreal finIzquierda = px(50);
        if (conLogo) {
            // 480 × 160 is drawn 102 × 34.
            r.logo = QImage(480, 160, QImage::Format_RGB32);
            r.logo.fill(QColor(0, 0, 255));
            // The height is the limit for this logo: 34 / 160 = 0.2125, and 480 × 0.2125 = 102,
            // well within the 160 allowed across.
            finIzquierda = px(50 + 102);
        }
        const QByteArray pdf = pdfDe(jettaDePrueba(), datosCompletos(), r);
        const PaginaPdf pagina = leerPdf(pdf).value(0);
        if (!conLogo)
            finIzquierda = pagina.linea(nombre.toUpper()).caja.right();
        const LineaPdf linea = pagina.linea(QStringLiteral("SEMINUEVOS"));
        // Comparing the whole line shows that the slogan was neither shortened nor wrapped.
        QCOMPARE(linea.texto, lema.toUpper());
        // The text starts 16 units, or 14.08 points, inside its capsule. Leaving at least that
        // much room after the logo or the name means that the capsule does not run over them.
        QVERIFY2(linea.caja.left() > finIzquierda + 16 * 0.88, qPrintable(QString::number(linea.caja.left())));
        QVERIFY2(linea.caja.right() <= px(562 - 16) + kTolX, qPrintable(QString::number(linea.caja.right())));
        // The outline passes left of the text and right of it, at the text's height.
        const QImage imagen = imagenDe(pdf);
        // Looks along one pixel row, both ends included, for anything darker than a light grey. It
        // cannot tell an outline from letters or from the logo, whose pure blue has a lightness of
        // 127, so the ranges given to it must leave those out.
        const auto trazo = [&imagen](qreal desde, qreal hasta, qreal y) {
            for (int x = int(desde); x <= int(hasta); ++x)
                if (imagen.pixelColor(x, int(y)).lightness() < 160)
                    return true;
            return false;
        };
        const qreal y = py(61);
        // The search covers the 16 units between the capsule's edge and the text and stops 2
        // points short of the text, so that the first letter is not taken for the outline.
        QVERIFY(trazo(linea.caja.left() - 16 * 0.88, linea.caja.left() - 2, y));
        QVERIFY(trazo(linea.caja.right() + 2, px(562) + 1, y));
        // The space between the name or logo and the capsule must be empty. It begins one point
        // after the left element and ends 3 points before the expected outline, so neither is hit;
        // a capsule wider than its text needs would show up here.
        QVERIFY(!trazo(finIzquierda + 1, linea.caja.left() - 16 * 0.88 - 3, y));
    }

    // A slogan longer than the room the company's name leaves it (the name
    // may reach 331.6) is cut inside its capsule, whatever the server sent.
    void unLemaLargoSeCortaEnSuCapsula_data()
    {
        QTest::addColumn<QString>("lema");
        QTest::newRow("una frase") << QStringLiteral("Seminuevos certificados con garantía y crédito en todo el país");
        // Eight letters repeated 12,800 times give 102,400 characters without a space, so there is
        // no word boundary at which the text could be broken.
        QTest::newRow("100 KB sin espacios") << QStringLiteral("Velocara").repeated(100 * 1024 / 8);
    }
    void unLemaLargoSeCortaEnSuCapsula()
    {
        QFETCH(QString, lema);
        Recursos r = recursosDePrueba(Plantilla::Estandar);
        r.lema = lema;
        const PaginaPdf pagina = paginaDe(jettaDePrueba(), datosCompletos(), r);
        const LineaPdf nombre = pagina.linea(QStringLiteral("AUTOS SELECTOS"));
        // The end of the slogan is cut off, so the line is looked up by its first twelve letters,
        // in capitals as the sheet prints them.
        const LineaPdf linea = pagina.linea(lema.left(12).toUpper());
        // The character is the single ellipsis sign, not three full stops, and it must close the
        // line as proof that the text was shortened.
        QVERIFY2(linea.texto.endsWith(QChar(0x2026)), qPrintable(linea.texto.right(20)));
        // 346 leaves 14.4 units between the furthest point the name may reach, 331.6, and the
        // slogan.
        QVERIFY2(linea.caja.left() >= px(346) - kTolX, qPrintable(QString::number(linea.caja.left())));
        QVERIFY2(linea.caja.right() <= px(562) + kTolX, qPrintable(QString::number(linea.caja.right())));
        QVERIFY(nombre.caja.right() < linea.caja.left());
        QVERIFY(qAbs(linea.caja.center().y() - py(61)) <= 3);
    }

    // The ornament beside the year: the company's picture, or three bars in its colour.
    void adornoDelAnio_data()
    {
        // Each row expects a colour that the other kind of ornament does not have, so drawing the
        // wrong one fails.
        QTest::addColumn<bool>("conImagen");
        QTest::addColumn<QColor>("esperado");
        QTest::newRow("imagen del elemento") << true << QColor(0, 160, 0);
        QTest::newRow("franjas en el color de la marca") << false << QColor(0x0B, 0x5F, 0xA5);
    }
    void adornoDelAnio()
    {
        QFETCH(bool, conImagen);
        QFETCH(QColor, esperado);
        VehiculoListado v = jettaDePrueba();
        Recursos r = recursosDePrueba(Plantilla::Estandar);
        if (conImagen) {
            QImage verde(46, 40, QImage::Format_RGB32);
            verde.fill(QColor(0, 160, 0));
            r.elemento = verde;
        }
        const QByteArray pdf = pdfDe(v, datosCompletos(), r);
        const LineaPdf anio = leerPdf(pdf).value(0).linea(QStringLiteral("2021"));
        // The size of the year's box is turned back from points into design units, because the
        // ornament's place follows from it and is worked out in those units.
        const qreal w = anio.caja.width() / 0.88;
        const qreal h = anio.caja.height() / 0.88;
        // The ornament starts after the year and the gap of 12; the 58 is that gap plus its own
        // 46. With a year 100 units wide it runs from 306 - 79 + 112 = 339 to 385, which is 79 to
        // the right of the centre.
        const qreal cajaX = 306 - (w + 58) / 2 + w + 12;
        // The ornament is 4 units taller than the year's box and starts 2 above the year's line at
        // 278. For a box of 40 its middle is at 276 + 22 = 298.
        const qreal medio = 278 - 2 + (h + 4) / 2;
        // The middle of the first bar at mid-height (the bars lean right by 0.35 × height).
        const qreal x = conImagen ? cajaX + 10 : cajaX + 0.35 * (h + 4) / 2 + 4.5;
        const QImage imagen = imagenDe(pdf);
        const QColor medido = imagen.pixelColor(int(px(x)), int(py(medio)));
        QVERIFY2(parecido(medido, esperado), qPrintable(medido.name()));
    }

    // The KEO face shrinks a long name until it fits one line; the standard one wraps and cuts it.
    void unNombreLargoSeEncogeEnKEOYSeCortaEnEstandar()
    {
        VehiculoListado v = jettaDePrueba();
        v.model.nombre = QStringLiteral("Gran Turismo Sportwagen Edición Aniversario");
        const QString nombre = v.model.nombre.toUpper();
        const PaginaPdf keo = paginaDe(v, datosCompletos(), recursosDePrueba(Plantilla::KEO));
        const LineaPdf linea = keo.linea(nombre);
        QCOMPARE(linea.texto, nombre);
        // 512 is the width between the margins, 562 - 50, which is 450.56 points; one point is
        // allowed on top.
        QVERIFY2(linea.caja.width() <= 512 * 0.88 + 1, qPrintable(QString::number(linea.caja.width())));
        // The page's centre is 306 in points as well as in design units. The box includes the
        // spacing after the last letter, which at full size is 0.14 × 46 = 6.44 units or 5.67
        // points and can move the middle by about 2.8, hence the wider tolerance of 3.
        QVERIFY(qAbs(linea.caja.center().x() - 306) <= 3);
        const LineaPdf marca = keo.linea(QStringLiteral("VOLKSWAGEN"));
        // The brand title keeps its full size of 46, so it serves as the measure: a lower line
        // shows that the font got smaller and that the name was not merely cut or set closer.
        QVERIFY2(linea.caja.height() < marca.caja.height() * 0.8, "el nombre largo se achicó");

        const PaginaPdf estandar = paginaDe(v, datosCompletos(), recursosDePrueba(Plantilla::Estandar));
        // In the standard face the full name must not appear on one line; the first words still
        // have to stand at the usual height of the model name.
        QVERIFY(!estandar.tiene(nombre));
        const LineaPdf primera = estandar.linea(QStringLiteral("GRAN TURISMO"));
        QVERIFY(qAbs(primera.caja.top() - py(182)) <= kTolY);
        // Nothing of the name runs below its 60-unit rectangle.
        for (const LineaPdf &l : estandar.lineas) {
            // A second line of the name would begin between the name's own line and the version
            // line at 238. The margin of 2 points at each end leaves out those two lines
            // themselves.
            if (l.caja.top() > py(182) + 2 && l.caja.top() < py(238) - 2)
                QFAIL(qPrintable(QStringLiteral("Texto fuera del rectángulo: ") + l.texto));
        }
    }

    void variasPaginasEnElOrdenDado()
    {
        // Three vehicles that differ in nothing but the brand, so the brand is what identifies a
        // page.
        QList<VehiculoListado> vehiculos;
        for (const char *marca : {"Nissan", "Mazda", "Kia"}) {
            VehiculoListado v = jettaDePrueba();
            v.brand.nombre = QString::fromLatin1(marca);
            vehiculos << v;
        }
        // The extra data needs one entry per vehicle, in the same order; here the three are equal.
        const QList<Datos> datos(3, datosCompletos());
        const QList<PaginaPdf> paginas =
            leerPdf(FichaVehiculoPDFGenerator::renderizar(vehiculos, datos, recursosDePrueba(Plantilla::KEO)));
        // The count is checked before the loop because a mismatch ends the test, which keeps the
        // indexing below within range.
        QCOMPARE(paginas.size(), 3);
        const QStringList orden{QStringLiteral("NISSAN"), QStringLiteral("MAZDA"), QStringLiteral("KIA")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(paginas[i].tamano, QSizeF(612, 792));
            // Page i must show brand i and neither of the other two. That catches swapped pages as
            // well as text from one vehicle left on another's sheet.
            for (int j = 0; j < 3; ++j)
                QCOMPARE(paginas[i].tiene(orden[j]), i == j);
        }
    }

    // The faces the sheet is set in: DejaVu Sans for the system font; for KEO,
    // Futura when installed, else URW Gothic.
    void fuentesElegidas()
    {
        // The expected names hold only where these font packages are installed. Elsewhere the test
        // is skipped, not failed, since the sheet would be set in other faces.
        if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))
            || !QFontDatabase::hasFamily(QStringLiteral("URW Gothic")))
            QSKIP("Faltan los paquetes fonts-dejavu-core y fonts-urw-base35 (scripts/comun.sh los instala).");
        QCOMPARE(ficha::familiaSistema(), QStringLiteral("DejaVu Sans"));
        const QStringList estandar =
            fuentesPdf(pdfDe(jettaDePrueba(), datosCompletos(), recursosDePrueba(Plantilla::Estandar)));
        // Bold and oblique are both required, and the loop below then demands that no font from
        // another family was embedded, for instance as a substitute for a missing character.
        QVERIFY2(estandar.contains(QStringLiteral("DejaVuSans-Bold")), qPrintable(estandar.join(u',')));
        QVERIFY2(estandar.contains(QStringLiteral("DejaVuSans-Oblique")), qPrintable(estandar.join(u',')));
        for (const QString &f : estandar)
            QVERIFY2(f.startsWith(QStringLiteral("DejaVuSans")), qPrintable(f));

        const QStringList keo = fuentesPdf(pdfDe(jettaDePrueba(), datosCompletos(), recursosDePrueba(Plantilla::KEO)));
        // The expected face follows what is installed on the machine running the test, in the
        // order of preference given above, so the test does not depend on whether Futura is
        // present.
        const QString esperada = QFontDatabase::hasFamily(QStringLiteral("Futura")) ? QStringLiteral("Futura")
                                                                                    : QStringLiteral("URWGothic-Demi");
        // For KEO the list is only searched for the expected names and not limited to them,
        // because the sheet mixes two families.
        QVERIFY2(keo.contains(esperada), qPrintable(keo.join(u',')));
        // The slogan keeps the system face in both templates.
        QVERIFY2(keo.contains(QStringLiteral("DejaVuSans-Bold")), qPrintable(keo.join(u',')));
    }
};

VELOCARA_TEST_MAIN(TestPaginaFicha)

} // namespace tst_paginaficha

#include "tst_paginaficha.moc"
