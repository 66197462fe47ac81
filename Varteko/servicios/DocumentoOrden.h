#pragma once

#include "AjustesTaller.h"
#include "Modelos.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace Varteko {

class AlmacenTaller;

// Letter pages (612 × 792 points at 72 dpi) drawn top to bottom with one
// cursor; every primitive breaks pages by itself. A text block moves whole to
// the next page when it does not fit below the cursor; one taller than a page
// continues line by line on the following pages instead of being cut.
class PaginaPdf
{
public:
    static constexpr double kMargen = 40;
    static constexpr double kLimite = 752;
    static constexpr double kAncho = 532;

    PaginaPdf(QPdfWriter &escritor, QPainter &pintor) : m_escritor(escritor), m_pintor(pintor) {}

    double y = kMargen;
    int paginas() const { return m_paginas; }

    void dibujarTexto(const QString &texto, const QFont &fuente, const QColor &color);
    void dibujarLinea(const QString &etiqueta, const QString &valor);
    void dibujarSeccion(const QString &titulo);
    void dibujarFotos(const QList<Foto> &fotos);
    void dibujarFirma(const std::optional<QByteArray> &firma, const QString &pie);
    static void dibujarImagenAjustada(QPainter &pintor, const QImage &imagen, const QRectF &rect);

    static QFont fuente(double puntos, bool negrita);
    static QColor negro() { return Qt::black; }
    static QColor grisOscuro() { return QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3); }
    static QColor grisClaro() { return QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3); }

private:
    void nuevaPagina();

    QPdfWriter &m_escritor;
    QPainter &m_pintor;
    int m_paginas = 1;
};

// The private folder (mode 0700, new for every run) the documents are written to.
QString carpetaDocumentos();

// Writes the reception order (`entrega` false) or the delivery receipt of an
// order as "Orden-<folio>-recepcion.pdf" / "-entrega.pdf" in `carpeta` and
// returns its path. The file is written whole or not at all; a failure is
// thrown as `ErrorTaller`.
QString generarPDFOrden(const AlmacenTaller &almacen, qint64 ordenId, bool entrega, const AjustesTaller &ajustes,
                        const QString &carpeta = carpetaDocumentos());

} // namespace Varteko
