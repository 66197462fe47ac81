/*
 * Lists the installed printers, prints a PDF by drawing its pages as images, and counts the pages
 * of a PDF. A print job goes from the exported function to imprimir, which checks the printer, has
 * preparar set it up and hands it to imprimirEn. Each job opens its own QPrinter and QPdfDocument,
 * so jobs share no state in this code.
 */
#include "ImpresoraDelSistema.h"

#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>

namespace ImpresoraDelSistema {

Impresora::Instaladas instaladas()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

void preparar(QPrinter &impresora, const QString &trabajo, const Impresora::Pedido &pedido)
{
    impresora.setDocName(trabajo);
    impresora.setPageSize(QPageSize(QPageSize::Letter));
    // Coordinates then start at the paper's edge instead of the printable margin, so imprimirEn
    // fits pages to the whole sheet.
    impresora.setFullPage(true);
    impresora.setCopyCount(pedido.copias);
    impresora.setCollateCopies(true);
    QPageRanges paginas;
    if (!pedido.todas())
        paginas.addRange(pedido.desde, pedido.hasta);
    // An empty range stands for every page; imprimirEn reads this range, not the print range set
    // next.
    impresora.setPageRanges(paginas);
    impresora.setPrintRange(pedido.todas() ? QPrinter::AllPages : QPrinter::PageRange);
}

Impresora::Resultado imprimir(const QString &archivo, const QString &trabajo, const Impresora::Pedido &pedido)
{
    // An empty name has to stop here, since QPrinter would take it as a switch to PDF output.
    if (pedido.impresora.isEmpty() || QPrinterInfo::printerInfo(pedido.impresora).isNull())
        return Impresora::Resultado::Fallo;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPrinterName(pedido.impresora);
    preparar(impresora, trabajo, pedido);
    return imprimirEn(impresora, archivo) ? Impresora::Resultado::Impreso : Impresora::Resultado::Fallo;
}

bool imprimirEn(QPrinter &impresora, const QString &archivo)
{
    QPdfDocument documento;
    if (documento.load(archivo) != QPdfDocument::Error::None || documento.pageCount() < 1)
        return false;
    const QPageRanges rango = impresora.pageRanges();
    // Checked before painting begins, so no job is started: pages 4 to 7 of a 5-page file fail
    // here.
    if (!rango.isEmpty() && (rango.firstPage() < 1 || rango.lastPage() > documento.pageCount()))
        return false;
    // A printer that makes no copies of its own (a PDF file) gets the pages again for each.
    const int vueltas = impresora.supportsMultipleCopies() ? 1 : std::max(1, impresora.copyCount());
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    // The cap bounds the size of each image: a Letter page of 612 x 792 points becomes 2550 x 3300
    // pixels even at 1200 dpi.
    const int ppp = std::min(impresora.resolution(), 300);
    bool primera = true;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        for (int i = 0; i < documento.pageCount(); ++i) {
            if (!rango.isEmpty() && !rango.contains(i + 1))
                continue;
            // begin() already opened the first page. primera stays false across copies, so the
            // second copy starts on a new page.
            if (!primera && !impresora.newPage())
                return false;
            primera = false;
            const QSizeF puntos = documento.pagePointSize(i);
            const QSize pixeles = (puntos * ppp / 72.0).toSize();
            QPdfDocumentRenderOptions opciones;
            QImage pagina = documento.render(i, pixeles, opciones);
            if (pagina.isNull())
                return false;
            // The page fitted to the paper, keeping its proportions, centred.
            const QRectF papel = p.viewport();
            // The smaller ratio keeps the whole page on the paper. An A4 image of 2479 x 3508 on a
            // 5100 x 6600 viewport scales by about 1.88 to 4664 x 6600, leaving 218 at each side.
            const qreal escala = std::min(papel.width() / pagina.width(), papel.height() / pagina.height());
            const QSizeF tam(pagina.width() * escala, pagina.height() * escala);
            const QRectF destino(papel.x() + (papel.width() - tam.width()) / 2,
                                 papel.y() + (papel.height() - tam.height()) / 2, tam.width(), tam.height());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(destino, pagina);
        }
    }
    return p.end();
}

} // namespace ImpresoraDelSistema

// The entry points the program looks up (Impresora.cpp).
extern "C" Q_DECL_EXPORT void velocara_impresoras(QStringList &nombres, QString &predeterminada)
{
    const Impresora::Instaladas r = ImpresoraDelSistema::instaladas();
    nombres = r.nombres;
    predeterminada = r.predeterminada;
}

// The result is an Impresora::Resultado. Callable from any thread.
extern "C" Q_DECL_EXPORT int velocara_imprimir_pdf(const QString &archivo, const QString &trabajo,
                                                   const Impresora::Pedido &pedido)
{
    return static_cast<int>(ImpresoraDelSistema::imprimir(archivo, trabajo, pedido));
}

// A file that cannot be loaded gives 0, so callers cannot tell it from one without pages.
extern "C" Q_DECL_EXPORT int velocara_paginas_pdf(const QString &archivo)
{
    QPdfDocument documento;
    if (documento.load(archivo) != QPdfDocument::Error::None)
        return 0;
    return documento.pageCount();
}
