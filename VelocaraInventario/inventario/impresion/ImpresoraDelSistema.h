#pragma once

#include "Impresora.h"

class QPrinter;

// Printing over Qt Print Support and reading PDFs with Qt PDF: the library
// the program loads for them (see Impresora.h).
class ImpresoraDelSistema : public Impresora
{
public:
    // Shows the print dialog (letter paper, the whole sheet) and prints when accepted.
    Resultado imprimir(const QString &archivo, const QString &trabajo) override;

    // Every page of the PDF `archivo` onto `impresora`, each fitted to the
    // paper at up to 300 dpi; false when the file cannot be read or printed.
    static bool imprimirEn(QPrinter &impresora, const QString &archivo);
};
