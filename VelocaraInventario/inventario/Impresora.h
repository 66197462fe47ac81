#pragma once

#include <QString>

// Prints a PDF file. The program's printer asks the user with the system's
// print dialog; tests put a recording one in its place.
class Impresora
{
public:
    enum class Resultado { Impreso, Cancelado, Fallo };

    virtual ~Impresora() = default;
    // `trabajo`: the job's name in the print queue.
    virtual Resultado imprimir(const QString &archivo, const QString &trabajo) = 0;
};

// The system's printer. Printing and reading PDFs live in a library of their
// own (impresion/), loaded the first time a sheet is previewed or printed; a
// failure to load it is a failed print.
class ImpresoraDelPrograma : public Impresora
{
public:
    Resultado imprimir(const QString &archivo, const QString &trabajo) override;
};

// The pages of the PDF file `archivo`; 0 when it cannot be read.
int paginasPdf(const QString &archivo);
