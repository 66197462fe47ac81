import QtQuick
import QtQuick.Pdf

// The pages of a PDF file, one under another, scaled to the width.
PdfMultiPageView {
    id: paginas
    required property url fuente
    document: PdfDocument {
        source: paginas.fuente
    }
}
