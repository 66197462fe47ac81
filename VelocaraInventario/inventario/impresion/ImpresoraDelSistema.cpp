#include "ImpresoraDelSistema.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

Impresora::Resultado ImpresoraDelSistema::imprimir(const QString &archivo, const QString &trabajo)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(trabajo);
    impresora.setPageSize(QPageSize(QPageSize::Letter));
    impresora.setFullPage(true);
    QPrintDialog dialogo(&impresora);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() != QDialog::Accepted)
        return Resultado::Cancelado;
    return imprimirEn(impresora, archivo) ? Resultado::Impreso : Resultado::Fallo;
}

bool ImpresoraDelSistema::imprimirEn(QPrinter &impresora, const QString &archivo)
{
    QPdfDocument documento;
    if (documento.load(archivo) != QPdfDocument::Error::None || documento.pageCount() < 1)
        return false;
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    const int ppp = std::min(impresora.resolution(), 300);
    for (int i = 0; i < documento.pageCount(); ++i) {
        if (i > 0 && !impresora.newPage())
            return false;
        const QSizeF puntos = documento.pagePointSize(i);
        const QSize pixeles = (puntos * ppp / 72.0).toSize();
        QPdfDocumentRenderOptions opciones;
        QImage pagina = documento.render(i, pixeles, opciones);
        if (pagina.isNull())
            return false;
        // The page fitted to the paper, keeping its proportions, centred.
        const QRectF papel = p.viewport();
        const qreal escala = std::min(papel.width() / pagina.width(), papel.height() / pagina.height());
        const QSizeF tam(pagina.width() * escala, pagina.height() * escala);
        const QRectF destino(papel.x() + (papel.width() - tam.width()) / 2,
                             papel.y() + (papel.height() - tam.height()) / 2, tam.width(), tam.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, pagina);
    }
    return p.end();
}

// The entry points the program looks up (Impresora.cpp). The result is an
// Impresora::Resultado.
extern "C" Q_DECL_EXPORT int velocara_imprimir_pdf(const QString &archivo, const QString &trabajo)
{
    return static_cast<int>(ImpresoraDelSistema().imprimir(archivo, trabajo));
}

extern "C" Q_DECL_EXPORT int velocara_paginas_pdf(const QString &archivo)
{
    QPdfDocument documento;
    if (documento.load(archivo) != QPdfDocument::Error::None)
        return 0;
    return documento.pageCount();
}
