import QtQuick
import QtQuick.Pdf
import VelocaraInventario

// The pages of a PDF file, one under another, scaled to fit the width.
PdfMultiPageView {
    id: paginas
    required property url fuente

    function ajustar() {
        if (paginas.width > 0 && paginas.document && paginas.document.maxPageWidth > 0)
            paginas.renderScale = Math.min(3, (paginas.width - 24) / paginas.document.maxPageWidth)
    }

    onWidthChanged: paginas.ajustar()
    // The reader thread may still be drawing a page after this view is gone:
    // the document is one that outlives it as long as that lasts.
    document: RetiroPdf.documentoPara(paginas) // qmllint disable
    onFuenteChanged: paginas.document.source = paginas.fuente
    Component.onCompleted: paginas.document.source = paginas.fuente
    Connections {
        target: paginas.document
        function onStatusChanged() { paginas.ajustar() }
        function onMetaDataChanged() { paginas.ajustar() }
    }
}
