import QtQuick
import QtQuick.Pdf

// The pages of a PDF file, one under another, scaled to fit the width.
PdfMultiPageView {
    id: paginas
    required property url fuente

    function ajustar() {
        if (paginas.width > 0 && documento.maxPageWidth > 0)
            paginas.renderScale = Math.min(3, (paginas.width - 24) / documento.maxPageWidth)
    }

    onWidthChanged: paginas.ajustar()
    document: PdfDocument {
        id: documento
        source: paginas.fuente
        onStatusChanged: paginas.ajustar()
        onMetaDataChanged: paginas.ajustar()
    }
}
