#pragma once

#include "EmpresaRepository.h"
#include "EnlacesExternos.h"
#include "FichaVehiculoPDFGenerator.h"
#include "Impresora.h"
#include "OpcionesImpresion.h"
#include "VehiculoListado.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The preview of a vehicle-sheet file: its page count in the title, printing
// (through the window's print dialog, while the window goes on answering),
// and a copy saved where the user chooses (never over another file without
// asking), which can then be opened. Built for a file already written, or for
// the vehicles whose sheets it generates first (with the company's branding;
// without it when that cannot be fetched).
class VistaPreviaFichasViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(bool hayArchivo READ hayArchivo NOTIFY urlChanged)
    Q_PROPERTY(bool generando READ generando NOTIFY generandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(int paginas READ paginas NOTIFY urlChanged)
    // "1 ficha", "3 fichas"; "0 fichas" for a file that does not open.
    Q_PROPERTY(QString titulo READ titulo NOTIFY urlChanged)
    // "Ficha", "Fichas (3)".
    Q_PROPERTY(QString nombreTrabajo READ nombreTrabajo NOTIFY urlChanged)
    // What the file holds when it is no set of sheets ("Estado de cuenta"):
    // it names the suggested file and the save dialog.
    Q_PROPERTY(QString documento READ documento WRITE setDocumento NOTIFY urlChanged)
    Q_PROPERTY(QString nombreSugerido READ nombreSugerido NOTIFY urlChanged)
    // "Guardar una copia de la ficha", "… de las fichas", "… del estado de cuenta".
    Q_PROPERTY(QString tituloGuardar READ tituloGuardar NOTIFY urlChanged)
    Q_PROPERTY(QUrl carpetaSugerida READ carpetaSugerida CONSTANT)
    // The suggested folder and name together, for the save dialog.
    Q_PROPERTY(QUrl archivoSugerido READ archivoSugerido NOTIFY urlChanged)
    // A chosen place where a file already is: the view asks before replacing it.
    Q_PROPERTY(QUrl reemplazoPendiente READ reemplazoPendiente NOTIFY reemplazoPendienteChanged)
    Q_PROPERTY(bool hayReemplazoPendiente READ hayReemplazoPendiente NOTIFY reemplazoPendienteChanged)
    // The last copy saved; the view offers to open it.
    Q_PROPERTY(QUrl copiaGuardada READ copiaGuardada NOTIFY copiaGuardadaChanged)
    Q_PROPERTY(bool hayCopiaGuardada READ hayCopiaGuardada NOTIFY copiaGuardadaChanged)
    // The print dialog's choices, made fresh by `imprimir`.
    Q_PROPERTY(OpcionesImpresion *opcionesImpresion READ opcionesImpresion CONSTANT)
    // A print job still being drawn and sent.
    Q_PROPERTY(bool imprimiendo READ imprimiendo NOTIFY imprimiendoChanged)

public:
    struct Servicios
    {
        FichaVehiculoPDFGenerator *generador = nullptr;
        EmpresaRepository *empresa = nullptr;
        Impresora *impresora = nullptr;
        AbridorEnlaces abrir;
    };

    VistaPreviaFichasViewModel(Servicios servicios, QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    bool hayArchivo() const { return !m_url.isEmpty(); }
    bool generando() const { return m_generando; }
    QString error() const { return m_error; }
    int paginas() const;
    QString titulo() const;
    QString nombreTrabajo() const;
    QString nombreSugerido() const;
    QUrl carpetaSugerida() const;
    QUrl archivoSugerido() const;
    QString documento() const { return m_documento; }
    void setDocumento(const QString &documento);
    QString tituloGuardar() const;
    QUrl reemplazoPendiente() const { return m_reemplazoPendiente; }
    bool hayReemplazoPendiente() const { return !m_reemplazoPendiente.isEmpty(); }
    QUrl copiaGuardada() const { return m_copiaGuardada; }
    bool hayCopiaGuardada() const { return !m_copiaGuardada.isEmpty(); }
    OpcionesImpresion *opcionesImpresion() { return &m_opcionesImpresion; }
    bool imprimiendo() const { return m_trabajosEnCurso > 0; }

    // Shows a file already written.
    void mostrar(const QUrl &archivo);
    // Generates the sheets of `vehiculos` (in that order) and shows them; on
    // failure `error` says so and nothing is shown.
    QCoro::Task<void> generar(QList<VehiculoListado> vehiculos);

    // The print dialog for the file shown: its choices made fresh for the
    // installed printers and the file's pages, then `dialogoImprimirPedido`.
    Q_INVOKABLE void imprimir();
    // Prints with the dialog's choices (nothing when they make no request);
    // a failure says so in `error`.
    Q_INVOKABLE void confirmarImpresion() { imprimirConOpciones(); }
    QCoro::Task<void> imprimirConOpciones();
    // A copy of the file at `destino` (".pdf" added when it has no suffix). A
    // file already there is only replaced after `confirmarReemplazo`.
    Q_INVOKABLE void guardarCopia(const QUrl &destino);
    Q_INVOKABLE void confirmarReemplazo();
    Q_INVOKABLE void cancelarReemplazo();
    Q_INVOKABLE void abrirCopia();
    Q_INVOKABLE void descartarError() { ponerError(QString()); }
    // The file path of a file address, as the user reads it.
    Q_INVOKABLE QString rutaLocal(const QUrl &url) const { return url.toLocalFile(); }

signals:
    void urlChanged();
    void generandoChanged();
    void errorChanged();
    void reemplazoPendienteChanged();
    void copiaGuardadaChanged();
    void imprimiendoChanged();
    void dialogoImprimirPedido();

private:
    void ponerError(const QString &v);
    void ponerGenerando(bool v);
    void copiar(const QString &destino);

    Servicios m_servicios;
    QUrl m_url;
    bool m_generando = false;
    QString m_error;
    QString m_documento;
    QString m_nombreBase; // "Ficha VC-0042", "Fichas"
    QUrl m_reemplazoPendiente;
    QUrl m_copiaGuardada;
    OpcionesImpresion m_opcionesImpresion;
    int m_trabajosEnCurso = 0;
};
