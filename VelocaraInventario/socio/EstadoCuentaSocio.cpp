/*
 * Lays out a partner's statement on fixed-size pages and returns the finished PDF as bytes.
 * `documentoEstadoCuenta` opens a writer on a memory buffer, paints the brand line itself and
 * sends the rest through a `Lienzo`, which measures each line, breaks the page when it would not
 * fit and moves the cursor down. The writer, the painter and the canvas share one drawing state,
 * so the order of the calls is the order on paper. Amounts and dates arrive as text from the
 * FormatoSocio helpers.
 */
#include "EstadoCuentaSocio.h"

#include "FormatoSocio.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <cmath>

namespace {
// Positions are in points from the top left corner. With a value on the line, the label gets 524 −
// 190 = 334 points and the value the last 190, ending at x = 568.
constexpr qreal kAncho = 612;
constexpr qreal kAlto = 792;
constexpr qreal kMargen = 44;
constexpr qreal kContenido = kAncho - 2 * kMargen; // 524
constexpr qreal kColumnaValor = 190;
constexpr qreal kXValor = kMargen + kContenido - kColumnaValor; // 378
constexpr qreal kLimite = kAlto - kMargen;                       // 748
constexpr qreal kEspacio = 5;
constexpr qreal kPasoRegla = 12;
// Space that must be left on the page for a movement to start there: with the cursor past 748 − 44
// = 704, it starts on a new page.
constexpr qreal kReservaMovimiento = 44;

struct Estilo
{
    QFont fuente;
    QColor color;
};

// `puntos` is a size in points, which at the document's 72 dpi is also the size in painter units.
Estilo estilo(int puntos, bool negrita, QColor color)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return {f, color};
}

// Draws on the pages with one vertical cursor.
class Lienzo
{
public:
    Lienzo(QPdfWriter &escritor, QPainter &p) : m_escritor(escritor), m_p(p) { }

    qreal cursor = 80;

    // Content restarts at the top margin. The painter keeps its font and pen across pages, so a
    // line measured before the break is still drawn with the same metrics.
    void nuevaPagina()
    {
        m_escritor.newPage();
        cursor = kMargen;
    }

    // Draws one row: the label at the left and, if `valor` is not empty, the value aligned to the
    // right margin. It goes in three steps that must keep their order: measure both texts, change
    // page if the taller one does not fit, then draw at the cursor.
    void linea(const QString &etiqueta, const Estilo &e, const QString &valor = {})
    {
        const bool conValor = !valor.isEmpty();
        const qreal ancho = kContenido - (conValor ? kColumnaValor : 0);
        // Styles are told apart by address, so a call with the same object skips setting the font.
        // An `Estilo` passed here must therefore outlive the canvas and stay unchanged, and
        // nothing else may set the painter's font between two lines.
        if (m_fuente != &e) {
            m_p.setFont(e.fuente);
            m_fuente = &e;
        }
        // Set on each call, even when the style is the same, because `regla` leaves its own grey
        // pen behind.
        m_p.setPen(e.color);
        const QFontMetricsF medidas = m_p.fontMetrics();
        // Most lines fit on one line: drawn at their baseline without laying
        // the text out twice (measure, then draw wrapped).
        const bool cabeEtiqueta = !etiqueta.contains(QLatin1Char('\n'))
                                  && medidas.horizontalAdvance(etiqueta) <= ancho;
        const qreal anchoValor = conValor ? medidas.horizontalAdvance(valor) : 0;
        const bool cabeValor = !conValor || (!valor.contains(QLatin1Char('\n')) && anchoValor <= kColumnaValor);
        QTextOption opciones;
        opciones.setWrapMode(QTextOption::WordWrap);
        // The row starts at one text line high and grows only when the label or the value has to
        // wrap; the taller of the two decides.
        qreal h = std::ceil(medidas.height());
        if (!cabeEtiqueta)
            h = std::ceil(m_p.boundingRect(QRectF(0, 0, ancho, 1e6), etiqueta, opciones).height());
        if (!cabeValor) {
            QTextOption derecha(Qt::AlignRight | Qt::AlignTop);
            derecha.setWrapMode(QTextOption::WordWrap);
            h = std::max(h, std::ceil(m_p.boundingRect(QRectF(0, 0, kColumnaValor, 1e6), valor, derecha).height()));
        }
        // Checked before anything is drawn, so label and value move to the next page together.
        // With h = 14 and the cursor at 730, 730 + 14 + 5 = 749 passes 748 and the page changes.
        if (cursor + h + kEspacio > kLimite)
            nuevaPagina();
        if (cabeEtiqueta)
            m_p.drawText(QPointF(kMargen, cursor + medidas.ascent()), etiqueta);
        else
            m_p.drawText(QRectF(kMargen, cursor, ancho, h), etiqueta, opciones);
        if (conValor) {
            if (cabeValor) {
                // The baseline form of drawText has no alignment, so the start is worked out from
                // the right edge: a value 60 points wide starts at 568 − 60 = 508.
                m_p.drawText(QPointF(kXValor + kColumnaValor - anchoValor, cursor + medidas.ascent()), valor);
            } else {
                QTextOption derecha(Qt::AlignRight | Qt::AlignTop);
                derecha.setWrapMode(QTextOption::WordWrap);
                m_p.drawText(QRectF(kXValor, cursor, kColumnaValor, h), valor, derecha);
            }
        }
        cursor += h + kEspacio;
    }

    // A grey line across the content width, 3 points below the cursor inside a 12-point step; it
    // moves to a new page if that step does not fit.
    void regla()
    {
        if (cursor + kPasoRegla > kLimite)
            nuevaPagina();
        m_p.setPen(QPen(QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3), 1));
        m_p.drawLine(QPointF(kMargen, cursor + 3), QPointF(kMargen + kContenido, cursor + 3));
        cursor += kPasoRegla;
    }

private:
    QPdfWriter &m_escritor;
    QPainter &m_p;
    const Estilo *m_fuente = nullptr;
};

} // namespace

QByteArray documentoEstadoCuenta(const PanelSocio &panel, const QDateTime &ahora)
{
    // The writer writes into `bytes` through the buffer, so both are declared outside the block
    // and outlive the writer and the painter.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter escritor(&buffer);
        // At 72 dpi one painter unit is one point, which the layout constants rely on. Page
        // margins are zero because the drawing code applies `kMargen` itself.
        escritor.setResolution(72);
        escritor.setPageLayout(QPageLayout(QPageSize(QSizeF(kAncho, kAlto), QPageSize::Point), QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter p(&escritor);
        const QColor negro(Qt::black);
        const QColor grisOscuro = QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
        const Estilo titulo = estilo(16, true, negro);
        const Estilo encabezado = estilo(13, true, negro);
        const Estilo saldo = estilo(14, true, negro);
        const Estilo renglon = estilo(11, false, negro);
        const Estilo info = estilo(11, false, grisOscuro);
        const Estilo nota = estilo(9, false, grisOscuro);

        // Brand line: the brand font when installed, else the bold system font.
        QFont marca(QStringLiteral("AconchegoTest-Bold"));
        if (!QFontDatabase::families().contains(QStringLiteral("AconchegoTest-Bold")))
            marca = estilo(24, true, negro).fuente;
        marca.setPointSizeF(24);
        p.setFont(marca);
        p.setPen(negro);
        p.drawText(QRectF(kMargen, kMargen, kContenido, 40), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("velocara"));

        // Created after the brand line, with no remembered style, so the first `linea` sets its
        // own font over the brand one.
        Lienzo l(escritor, p);
        l.cursor = 80;
        const PanelSocio::Cuenta &c = panel.cuenta;
        l.linea(QStringLiteral("Estado de cuenta"), titulo);
        l.linea(panel.socio.nombre + QStringLiteral(" · ") + panel.socio.empresa, info);
        l.linea(QStringLiteral("Generado el ") + formatoFechaSocio(ahora), info);
        l.regla();
        l.linea(QStringLiteral("Te corresponde por ventas"), renglon, formatoMonedaSocio(c.corresponde.valor));
        l.linea(QStringLiteral("Ya pagado"), renglon, formatoMonedaSocio(c.pagado.valor));
        // A negative balance is shown under another label with its sign turned: −1,500 prints as
        // "Pagado de más" with $1,500.
        const bool deMas = c.saldo.valor < Decimal();
        l.linea(deMas ? QStringLiteral("Pagado de más") : QStringLiteral("Saldo por pagar"), saldo,
                formatoMonedaSocio(deMas ? c.saldo.valor.negado() : std::optional<Decimal>(c.saldo.valor)));
        l.linea(QStringLiteral("Por cada auto vendido: precio de venta − gastos − comisión."), nota);
        if (c.ventasSinPrecio > 0)
            l.linea(QStringLiteral("No incluye ") + QString::number(c.ventasSinPrecio)
                        + QStringLiteral(" venta(s) sin precio capturado."),
                    nota);
        l.regla();
        l.linea(QStringLiteral("Movimientos"), encabezado);

        // Units by id, to find the sale behind a movement. The first unit wins when an id repeats,
        // and the pointers stay good because `panel` is not modified here.
        QHash<QString, const PanelSocio::Unidad *> porId;
        for (const auto &u : panel.unidades) {
            if (!porId.contains(u.id))
                porId.insert(u.id, &u);
        }
        if (c.movimientos.isEmpty())
            l.linea(QStringLiteral("Sin movimientos."), info);
        for (const auto &m : c.movimientos) {
            if (l.cursor + kReservaMovimiento > kLimite)
                l.nuevaPagina();
            const bool pago = m.tipo == QLatin1String("PAGO");
            l.linea(formatoFechaSocio(m.fecha) + QStringLiteral("  ·  ")
                        + conceptoMovimiento(pago, m.concepto),
                    renglon, (pago ? kMenos : QStringLiteral("+ ")) + formatoMonedaSocio(m.monto.valor));
            // A sale whose unit is in the panel gets one more row that breaks its amount down. An
            // id not found gives a null pointer and no row. A missing sale price prints as "—",
            // while a missing commission counts as zero.
            if (!pago && !porId.isEmpty()) {
                if (const auto *u = porId.value(m.id)) {
                    l.linea(QStringLiteral("Venta ") + formatoMonedaSocio(codec::decimal(u->precioVenta))
                                + QStringLiteral(" − gastos ") + formatoMonedaSocio(u->totalGastos.valor)
                                + QStringLiteral(" − comisión ")
                                + formatoMonedaSocio(codec::decimal(u->comision).value_or(Decimal())),
                            nota);
                }
            }
            l.linea(QStringLiteral("Saldo ") + formatoMonedaSocio(m.saldo.valor), nota);
        }

        // The rule and the heading wait for the first unsold car, so a panel with only sold cars,
        // or none, gets no empty section.
        bool hayEnVenta = false;
        for (const auto &u : panel.unidades) {
            if (u.estado == QLatin1String("VENDIDO"))
                continue;
            if (!hayEnVenta) {
                l.regla();
                l.linea(QStringLiteral("Autos en venta"), encabezado);
                hayEnVenta = true;
            }
            l.linea(u.titulo + QStringLiteral(" (") + u.ref + QLatin1Char(')'), renglon,
                    QStringLiteral("Precio ") + formatoMonedaSocio(codec::decimal(u.precioPublicado)));
            l.linea(QStringLiteral("Invertido (costo real + gastos): ") + formatoMonedaSocio(codec::decimal(u.inversion)), nota);
        }
        // Ends the document: the closing part of the PDF is written to the buffer here, so this
        // must come before `bytes` is returned.
        p.end();
    }
    return bytes;
}
