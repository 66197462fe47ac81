#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

// Prints a PDF file on one of the installed printers. The program's printer
// goes through Qt Print Support; tests put a recording one in its place. The
// print dialog (in the window) asks which printer and what to print.
class Impresora
{
public:
    // Impreso: the job went to the printer. Cancelado: it was stopped before
    // it printed (nothing is said about it). Fallo: it could not be printed.
    enum class Resultado { Impreso, Cancelado, Fallo };

    struct Instaladas
    {
        QStringList nombres;
        QString predeterminada; // empty when the system names none
    };

    // What the user chose in the print dialog.
    struct Pedido
    {
        QString impresora;
        int copias = 1;
        // The pages, counted from 1, both included; 0 and 0 for all of them.
        int desde = 0;
        int hasta = 0;

        bool todas() const { return desde == 0 && hasta == 0; }
        bool operator==(const Pedido &) const = default;
    };

    virtual ~Impresora() = default;
    virtual Instaladas instaladas() = 0;
    // `trabajo`: the job's name in the print queue.
    virtual QCoro::Task<Resultado> imprimir(QString archivo, QString trabajo, Pedido pedido) = 0;
};

// The system's printers. Printing and reading PDFs live in a library of their
// own (impresion/), loaded the first time a sheet is previewed or printed; a
// failure to load it is a failed print (and no printer installed). The pages
// are drawn and sent on a pool thread: the window keeps answering meanwhile.
class ImpresoraDelPrograma : public Impresora
{
public:
    Instaladas instaladas() override;
    QCoro::Task<Resultado> imprimir(QString archivo, QString trabajo, Pedido pedido) override;
};

// The pages of the PDF file `archivo`; 0 when it cannot be read.
int paginasPdf(const QString &archivo);
