#pragma once

#include "Impresora.h"

class QPrinter;

// Printing over Qt Print Support and reading PDFs with Qt PDF: the library
// the program loads for them (see Impresora.h). It asks the user nothing: the
// print dialog is the window's own. Printing may run on any thread, one
// printer per job (painting on a QPrinter outside the GUI thread is supported
// by Qt); list the printers once on the GUI thread first, which loads Qt's
// printer support there.
namespace ImpresoraDelSistema {

Impresora::Instaladas instaladas();

// Letter paper, the whole sheet, the job's name, and the copies and pages of
// `pedido` (the printer itself is chosen before this: choosing one resets
// the output format).
void preparar(QPrinter &impresora, const QString &trabajo, const Impresora::Pedido &pedido);

// `archivo` on the printer named in `pedido`; Fallo when that printer is not
// installed, the file cannot be read or the pages lie outside it.
Impresora::Resultado imprimir(const QString &archivo, const QString &trabajo, const Impresora::Pedido &pedido);

// The pages of the PDF `archivo` that the printer's page range holds (every
// page when it holds none), onto `impresora`, each fitted to the paper at up
// to 300 dpi; drawn once per copy (collated) when the printer cannot make the
// copies itself. False when the file cannot be read or printed, or the range
// goes past its last page.
bool imprimirEn(QPrinter &impresora, const QString &archivo);

} // namespace ImpresoraDelSistema
