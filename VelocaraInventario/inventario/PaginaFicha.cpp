// How one vehicle sheet page is laid out. The page is a print format: every
// position, size and text here is part of it. Coordinates are design units
// (612 across); the generator has already scaled and centred the space.

#include "FichaVehiculoPDFGenerator.h"
#include "TextoAcotado.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace ficha {

QString familiaSistema()
{
    static const QString familia = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
            return QStringLiteral("DejaVu Sans");
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return familia;
}

namespace {
struct OpcionFutura
{
    QString familia;
    QString estilo;
};

const std::optional<OpcionFutura> &futuraInstalada()
{
    static const std::optional<OpcionFutura> elegida = []() -> std::optional<OpcionFutura> {
        const OpcionFutura orden[] = {{QStringLiteral("Futura"), QStringLiteral("Bold")},
                                      {QStringLiteral("Futura"), QStringLiteral("Condensed ExtraBold")},
                                      {QStringLiteral("URW Gothic"), QStringLiteral("Demi")}};
        for (const OpcionFutura &o : orden) {
            if (QFontDatabase::hasFamily(o.familia) && QFontDatabase::styles(o.familia).contains(o.estilo))
                return o;
        }
        return std::nullopt;
    }();
    return elegida;
}
} // namespace

QFont fuenteFutura(qreal tamano)
{
    QFont f;
    if (const auto &o = futuraInstalada()) {
        f = QFont(o->familia);
        f.setStyleName(o->estilo);
    } else {
        f = QFont(familiaSistema());
        f.setWeight(QFont::Black);
    }
    f.setPointSizeF(tamano);
    f.setKerning(true);
    return f;
}

} // namespace ficha

namespace {
using ficha::Plantilla;
using Datos = FichaVehiculoPDFGenerator::Datos;
using Recursos = FichaVehiculoPDFGenerator::Recursos;

const QString kGuion = QStringLiteral("—");

enum class Peso { Regular, Semibold, Bold, Heavy };

// A font of the sheet as the layout names it: the sans-serif at a size and
// weight, or its italic.
struct Fuente
{
    qreal tamano;
    Peso peso = Peso::Regular;
    bool italica = false;
};

QFont fuenteSistema(const Fuente &f)
{
    QFont q(ficha::familiaSistema());
    switch (f.peso) {
    case Peso::Regular: q.setWeight(QFont::Normal); break;
    case Peso::Semibold: q.setWeight(QFont::DemiBold); break;
    case Peso::Bold: q.setWeight(QFont::Bold); break;
    case Peso::Heavy: q.setWeight(QFont::Black); break;
    }
    q.setItalic(f.italica);
    q.setPointSizeF(f.tamano);
    q.setKerning(true);
    return q;
}

QColor gris(qreal nivel)
{
    return QColor::fromRgbF(float(nivel), float(nivel), float(nivel), 1.0f);
}

const QColor kTinta = Qt::black;
const QColor kGrisTenue = gris(0.55);
const QColor kGrisRegla = gris(0.82);
const QColor kGrisPrecioAnterior = gris(0.36);

QTextOption opcionTexto(Qt::Alignment alineacion)
{
    QTextOption o(alineacion);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// Height of `texto` wrapped at `ancho`, laid out as it will be drawn.
qreal altoEnvuelto(const QString &texto, const QFont &fuente, QPaintDevice *dispositivo, qreal ancho)
{
    QTextLayout capa(texto, fuente, dispositivo);
    capa.setTextOption(opcionTexto(Qt::AlignLeft));
    capa.beginLayout();
    qreal alto = 0;
    for (QTextLine linea = capa.createLine(); linea.isValid(); linea = capa.createLine()) {
        linea.setLineWidth(ancho);
        linea.setPosition(QPointF(0, alto));
        alto += linea.height();
    }
    capa.endLayout();
    return alto;
}

qreal anchoLibre(const QString &texto, const QFont &fuente, QPaintDevice *dispositivo)
{
    return QFontMetricsF(fuente, dispositivo).horizontalAdvance(texto);
}

QFont conEspaciado(QFont f, qreal espaciado)
{
    if (espaciado > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, espaciado);
    return f;
}

struct Estilo
{
    Fuente fuente;
    QColor color;
    Qt::Alignment alineacion = Qt::AlignLeft;
    bool centrarVertical = false;
    qreal espaciado = 0;                // letter spacing of the standard template
    std::optional<qreal> factor;        // the KEO template's spacing per unit of size (0.1 when absent)
    bool tachado = false;
};

// Text into a rectangle: wrapped at its width, cut at its height. The KEO
// template sets it in Futura, spaced in proportion to the size, and shrinks it
// in 5 % steps until it fits the width (or the size has dropped to 8).
// Returns the right edge of the ink laid out (the rectangle's left when empty).
qreal dibujarTexto(QPainter &p, Plantilla plantilla, const QString &texto, const Estilo &e, QRectF rect)
{
    QPaintDevice *dispositivo = p.device();
    QFont fuente;
    qreal espaciado = 0;
    if (plantilla == Plantilla::KEO) {
        const qreal factor = e.factor.value_or(0.1);
        qreal tamano = e.fuente.tamano;
        fuente = conEspaciado(ficha::fuenteFutura(tamano), factor * tamano);
        espaciado = factor * tamano;
        while (anchoLibre(texto, fuente, dispositivo) > rect.width() && tamano > 8) {
            tamano *= 0.95;
            espaciado = factor * tamano;
            fuente = conEspaciado(ficha::fuenteFutura(tamano), espaciado);
        }
    } else {
        espaciado = e.espaciado;
        fuente = conEspaciado(fuenteSistema(e.fuente), espaciado);
    }
    fuente.setStrikeOut(e.tachado);

    if (espaciado > 0) {
        if (e.alineacion & Qt::AlignRight)
            rect.translate(espaciado, 0);
        else if (e.alineacion & Qt::AlignHCenter)
            rect.translate(espaciado / 2, 0);
    }
    if (e.centrarVertical) {
        const qreal alto = altoEnvuelto(texto, fuente, dispositivo, rect.width());
        rect.moveTop(rect.top() + (rect.height() - alto) / 2);
    }

    // Wrapped lines from the top; a line that would cross the bottom edge is
    // left out with all after it (the first line is always drawn).
    QTextLayout capa(texto, fuente, dispositivo);
    capa.setTextOption(opcionTexto(e.alineacion));
    capa.beginLayout();
    qreal alto = 0;
    int visibles = 0;
    for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
        l.setLineWidth(rect.width());
        l.setPosition(QPointF(0, alto));
        if (visibles == 0 || alto + l.height() <= rect.height() + 0.01)
            ++visibles;
        alto += l.height();
    }
    capa.endLayout();
    p.save();
    p.setPen(e.color);
    qreal derecha = rect.left();
    for (int i = 0; i < visibles; ++i) {
        const QTextLine l = capa.lineAt(i);
        l.draw(&p, rect.topLeft());
        derecha = std::max(derecha, rect.left() + l.x() + l.naturalTextWidth());
    }
    p.restore();
    return derecha;
}

// The small grey capitals over a value ("MOTOR", "VIN", "FOLIO"…); `factor`
// is the KEO template's spacing for that place.
Estilo estiloRotulo(Qt::Alignment alineacion, qreal factor)
{
    Estilo e{{10, Peso::Semibold}, kGrisTenue, alineacion};
    e.espaciado = 1;
    e.factor = factor;
    return e;
}

void linea(QPainter &p, QPointF a, QPointF b, const QColor &color, qreal grosor)
{
    QPen pluma(color, grosor, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pluma);
    p.setBrush(Qt::NoBrush);
    p.drawLine(a, b);
}

void marco(QPainter &p, const QRectF &r, const QColor &color, qreal grosor)
{
    QPen pluma(color, grosor, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pluma);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// The slogan in an outlined capsule whose right edge is `derecha`, as wide
// as the slogan. A slogan wider than `anchoMaximo`, the room the header
// leaves it, is set smaller in 5 % steps down to size 8 (as the KEO template
// shrinks its texts); only one that still does not fit, far past any real
// slogan, is cut with "…" rather than run over the company's name or logo.
void dibujarLema(QPainter &p, const QString &lema, const QColor &color, qreal derecha, qreal centroY,
                 qreal anchoMaximo)
{
    const qreal anchoTexto = anchoMaximo - 32;
    qreal tamano = 10;
    QFont fuente = fuenteSistema({tamano, Peso::Bold});
    while (anchoLibre(lema, fuente, p.device()) > anchoTexto && tamano > 8) {
        tamano *= 0.95;
        fuente = fuenteSistema({tamano, Peso::Bold});
    }
    const QFontMetricsF m(fuente, p.device());
    const QString texto = m.elidedText(lema, Qt::ElideRight, anchoTexto);
    const qreal w = m.horizontalAdvance(texto);
    const qreal h = m.height();
    const QRectF capsula(derecha - (w + 32), centroY - 14, w + 32, 28);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(capsula, 14, 14);
    p.setFont(fuente);
    p.drawText(QRectF(capsula.x() + 16, capsula.y() + (28 - h) / 2, w + 1, h), Qt::AlignLeft | Qt::AlignTop, texto);
    p.restore();
}

// Three slanted bars, the ornament when the company has no picture for it.
void dibujarFranjas(QPainter &p, const QColor &color, const QRectF &r)
{
    const qreal s = 0.35 * r.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (qreal desplazamiento : {0.0, 17.0, 34.0}) {
        const qreal x0 = r.left() + desplazamiento;
        QPainterPath barra;
        barra.moveTo(x0 + s, r.top());
        barra.lineTo(x0 + s + 9, r.top());
        barra.lineTo(x0 + 9, r.bottom());
        barra.lineTo(x0, r.bottom());
        barra.closeSubpath();
        p.drawPath(barra);
    }
    p.restore();
}

void dibujarImagen(QPainter &p, const QImage &imagen, const QRectF &destino)
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino, imagen);
    p.restore();
}

std::optional<Decimal> precioMostrado(const VehiculoListado &v)
{
    return v.pricing ? v.pricing->importeMostrado() : std::nullopt;
}

QString tipoFactura(const VehiculoListado &v)
{
    if (v.classification && v.classification->tipoFactura)
        return v.classification->tipoFactura->toUpper();
    const bool nuevo = v.classification && v.classification->condicion == QStringLiteral("NUEVO");
    return (nuevo ? QStringLiteral("Agencia") : QStringLiteral("Seminuevo")).toUpper();
}
} // namespace

void FichaVehiculoPDFGenerator::dibujarPagina(QPainter &p, const VehiculoListado &v, const Datos &datos,
                                              const Recursos &r)
{
    const Plantilla plantilla = r.plantilla;
    const bool keo = plantilla == Plantilla::KEO;
    const auto texto = [&p, plantilla](const QString &t, const Estilo &e, QRectF rect) {
        return dibujarTexto(p, plantilla, t, e, rect);
    };

    // Header: the company's logo or name, its icon or slogan, and a rule.
    qreal finIzquierda = 50; // where the logo or the name ends
    if (!r.logo.isNull()) {
        const qreal s = std::min(160.0 / r.logo.width(), 34.0 / r.logo.height());
        dibujarImagen(p, r.logo, QRectF(50, 44, r.logo.width() * s, r.logo.height() * s));
        finIzquierda += r.logo.width() * s;
    } else if (r.nombreEmpresa) {
        finIzquierda = texto(r.nombreEmpresa->toUpper(), {{22, Peso::Heavy}, kTinta}, QRectF(50, 44, 281.6, 34));
    }
    if (!r.icono.isNull()) {
        const qreal ancho = r.icono.width() * 34.0 / r.icono.height();
        dibujarImagen(p, r.icono, QRectF(562 - ancho, 44, ancho, 34));
    } else if (r.lema && !r.lema->isEmpty()) {
        dibujarLema(p, textoAcotado(*r.lema, kLargoFila).toUpper(), kTinta, 562, 61, 562 - (finIzquierda + 14));
    }
    linea(p, {50, 92}, {562, 92}, kTinta, 1.5);

    // Brand, model and version.
    Estilo titulo{{46, Peso::Heavy}, kTinta, Qt::AlignHCenter};
    titulo.factor = 0.14;
    texto(v.brand.nombre.toUpper(), titulo, QRectF(50, 128, 512, 60));
    texto(v.model.nombre.toUpper(), titulo, QRectF(50, 182, 512, 60));
    qreal yA = 238;
    if (v.trim && v.trim->nombre && !v.trim->nombre->isEmpty()) {
        Estilo version{{28, Peso::Bold}, kTinta, Qt::AlignHCenter};
        version.factor = 0.05;
        texto(v.trim->nombre->toUpper(), version, QRectF(50, 238, 512, 36));
        yA = 278;
    }

    // The year with its ornament, centred together on the page's middle.
    {
        QFont fuente = keo ? ficha::fuenteFutura(28) : fuenteSistema({28, Peso::Bold});
        if (keo)
            fuente.setLetterSpacing(QFont::AbsoluteSpacing, 2.8);
        const QString anio = QString::number(v.year);
        const QFontMetricsF m(fuente, p.device());
        const qreal w = m.horizontalAdvance(anio);
        const qreal h = m.height();
        const qreal x = 306 - (w + 12 + 46) / 2;
        p.save();
        p.setFont(fuente);
        p.setPen(kTinta);
        p.drawText(QRectF(x, yA, w + 1, h), Qt::AlignLeft | Qt::AlignTop, anio);
        p.restore();
        const QRectF caja(x + w + 12, yA - 2, 46, h + 4);
        if (!r.elemento.isNull()) {
            const qreal s = std::min(46.0 / r.elemento.width(), (h + 4) / r.elemento.height());
            const qreal ancho = r.elemento.width() * s;
            const qreal alto = r.elemento.height() * s;
            dibujarImagen(p, r.elemento, QRectF(caja.left(), caja.center().y() - alto / 2, ancho, alto));
        } else {
            dibujarFranjas(p, r.colorMarca, caja);
        }
    }

    // Technical data: a framed grid of three rows by two cells.
    const qreal y1 = yA + 56;
    Estilo encabezado{{11, Peso::Semibold}, kGrisTenue, Qt::AlignHCenter};
    encabezado.espaciado = 2;
    encabezado.factor = 0.3;
    texto(QStringLiteral("ESPECIFICACIONES TÉCNICAS"), encabezado, QRectF(50, y1, 512, 16));
    const qreal yG = y1 + 28;
    marco(p, QRectF(50, yG, 512, 180), kGrisRegla, 1);
    const QString celdas[3][4] = {
        {QStringLiteral("MOTOR"), datos.motor ? datos.motor->toUpper() : kGuion, QStringLiteral("CILINDROS"),
         datos.cilindros ? QString::number(*datos.cilindros) + QStringLiteral(" CIL.") : kGuion},
        {QStringLiteral("TRANSMISIÓN"), ficha::textoTransmision(datos.transmision), QStringLiteral("COMBUSTIBLE"),
         ficha::textoCombustible(datos.combustible)},
        {QStringLiteral("KILOMETRAJE"),
         ficha::textoKilometraje(v.technical ? v.technical->kilometraje : std::nullopt),
         QStringLiteral("RENDIMIENTO EST."), datos.rendimiento.value_or(kGuion)},
    };
    const Estilo etiqueta = estiloRotulo(Qt::AlignLeft, 0.24);
    Estilo valor{{18, Peso::Bold}, kTinta, Qt::AlignLeft};
    valor.factor = 0.12;
    for (int fila = 0; fila < 3; ++fila) {
        const qreal yR = yG + 60 * fila;
        if (fila > 0)
            linea(p, {50, yR}, {562, yR}, kGrisRegla, 1);
        for (int lado = 0; lado < 2; ++lado) {
            const qreal x = lado == 0 ? 66 : 322;
            texto(celdas[fila][lado * 2], etiqueta, QRectF(x, yR + 10, 224, 14));
            texto(celdas[fila][lado * 2 + 1], valor, QRectF(x, yR + 28, 224, 22));
        }
    }
    linea(p, {306, yG}, {306, yG + 180}, kGrisRegla, 1);

    // Invoice type.
    const qreal yF = yG + 180 + 18;
    marco(p, QRectF(50, yF, 512, 44), kGrisRegla, 1);
    Estilo etiquetaFactura = etiqueta;
    etiquetaFactura.centrarVertical = true;
    texto(QStringLiteral("TIPO DE FACTURA"), etiquetaFactura, QRectF(66, yF, 140, 44));
    Estilo factura{{14, Peso::Bold}, kTinta, Qt::AlignLeft, true};
    factura.factor = 0.15;
    texto(tipoFactura(v), factura, keo ? QRectF(218, yF, 328, 44) : QRectF(200, yF, 346, 44));

    // Price: the list price struck through above a lower sale price.
    qreal yP = yF + 44 + 30;
    Estilo etiquetaPrecio{{11, Peso::Semibold}, keo ? r.colorMarca : kGrisTenue, Qt::AlignHCenter};
    etiquetaPrecio.espaciado = 2;
    etiquetaPrecio.factor = 0.33;
    texto(QStringLiteral("PRECIO DE VENTA"), etiquetaPrecio, QRectF(50, yP, 512, 16));
    yP += 20;
    const std::optional<Decimal> precio = precioMostrado(v);
    const std::optional<Decimal> lista = v.pricing ? v.pricing->importeLista() : std::nullopt;
    const std::optional<Decimal> venta = v.pricing ? v.pricing->importeVenta() : std::nullopt;
    if (lista && venta && *lista > *venta) {
        Estilo anterior{{22, Peso::Semibold}, kGrisPrecioAnterior, Qt::AlignHCenter};
        anterior.factor = 0.12;
        anterior.tachado = true;
        texto(ficha::textoPrecio(*lista), anterior, QRectF(50, yP, 512, 28));
        yP += 30;
    }
    Estilo principal{{52, Peso::Heavy}, kTinta, Qt::AlignHCenter};
    principal.factor = 0.17;
    texto(precio ? ficha::textoPrecio(*precio) : kGuion, principal, QRectF(50, yP, 512, 60));
    const qreal yQ = yP + 76;
    linea(p, {50, yQ}, {562, yQ}, kTinta, 1.5);

    // Footer: down payment, VIN, reference and registration date.
    const qreal y = yQ + 20;
    const qreal columna = 512.0 / 3;
    const qreal xVin = 50 + columna;
    const qreal xFolio = 50 + 2 * columna;
    if (!r.marca || r.marca->mostrarEnganche != false) {
        const int pct = ficha::porcentajeEnganche(v.year, r.marca, r.hoy);
        texto(QStringLiteral("ENGANCHE DESDE"), estiloRotulo(Qt::AlignLeft, 0.25), QRectF(50, y, columna, 14));
        Estilo e2{{26, Peso::Heavy}, r.colorMarca, Qt::AlignLeft};
        e2.factor = 0.12;
        texto(precio ? ficha::textoPorcentajeDePrecio(*precio, pct) : kGuion, e2, QRectF(50, y + 16, columna, 34));
        Estilo e3{{9, Peso::Regular}, kGrisTenue, Qt::AlignLeft};
        e3.factor = 0.09;
        texto(QString::number(pct) + QStringLiteral("% del precio*"), e3, QRectF(50, y + 52, columna, 12));
        Estilo e4{{8, Peso::Regular, true}, kGrisTenue, Qt::AlignLeft};
        e4.factor = 0.09;
        texto(QStringLiteral("* Se aplican restricciones."), e4, QRectF(50, y + 66, columna, 12));
    }
    texto(QStringLiteral("VIN"), estiloRotulo(Qt::AlignHCenter, 0.28), QRectF(xVin, y, columna, 14));
    Estilo vinValor{{13, Peso::Bold}, kTinta, Qt::AlignHCenter};
    vinValor.factor = 0.04;
    texto(v.vin.value_or(kGuion), vinValor, QRectF(xVin, y + 18, columna, 18));
    texto(QStringLiteral("FOLIO"), estiloRotulo(Qt::AlignRight, 0.23), QRectF(xFolio, y, columna, 14));
    Estilo folioValor{{15, Peso::Bold}, kTinta, Qt::AlignRight};
    folioValor.factor = 0.16;
    texto(v.ref, folioValor, QRectF(xFolio, y + 16, columna, 20));
    Estilo registro{{9, Peso::Regular}, kGrisTenue, Qt::AlignRight};
    registro.factor = 0.09;
    const qreal anchoRegistro = 1.4 * columna;
    texto(ficha::textoRegistro(v.altaEn), registro, QRectF(562 - anchoRegistro, y + 38, anchoRegistro, 12));
}
