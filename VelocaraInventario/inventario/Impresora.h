#pragma once

#include <QString>

class QPrinter;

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

class ImpresoraDelSistema : public Impresora
{
public:
    // Shows the print dialog (letter paper, the whole sheet) and prints when accepted.
    Resultado imprimir(const QString &archivo, const QString &trabajo) override;

    // Every page of the PDF `archivo` onto `impresora`, each fitted to the
    // paper at up to 300 dpi; false when the file cannot be read or printed.
    static bool imprimirEn(QPrinter &impresora, const QString &archivo);
};
