#pragma once

#include "Cargos.h"
#include "FotosOrden.h"
#include "Modelos.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

class EspacioTaller;

// How long the typing pauses before what was typed is written.
inline constexpr int kPausaEscritura = 800;

// One work order's screen. It reads the stored order afresh after every save
// of the store and changes it through the store, each change in its own
// transaction that re-reads the order inside it (so a delivery made meanwhile
// is never overwritten). Typed texts are kept as they are typed and written
// once the typing pauses, when the field is left, before any action of the
// screen, and when the screen closes; a failed write says "No se pudo
// guardar" and keeps them.
//
// `orden` holds the texts the screen shows (see `leer()` for the keys).
class OrdenDetalleViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::EspacioTaller *espacio READ espacio WRITE setEspacio NOTIFY espacioChanged)
    Q_PROPERTY(double ordenId READ ordenIdQml WRITE setOrdenIdQml NOTIFY espacioChanged)
    Q_PROPERTY(bool existe READ existe NOTIFY ordenChanged)
    Q_PROPERTY(QVariant orden READ orden NOTIFY ordenChanged)
    Q_PROPERTY(QVariantList piezas READ piezas NOTIFY ordenChanged)
    Q_PROPERTY(QVariantList avisos READ avisos NOTIFY ordenChanged)
    Q_PROPERTY(QVariantList tecnicos READ tecnicos NOTIFY ordenChanged)
    Q_PROPERTY(int indiceTecnico READ indiceTecnico NOTIFY ordenChanged)
    Q_PROPERTY(QVariantList compras READ compras NOTIFY ordenChanged)
    Q_PROPERTY(QVariantList movimientos READ movimientos NOTIFY ordenChanged)
    Q_PROPERTY(QVariantList trabajos READ trabajos NOTIFY ordenChanged)
    Q_PROPERTY(QVariant costos READ costos NOTIFY ordenChanged)
    Q_PROPERTY(QVariantList pagos READ pagos NOTIFY ordenChanged)
    Q_PROPERTY(Varteko::ListaFotos *fotosFalla READ fotosFalla CONSTANT)
    Q_PROPERTY(Varteko::ListaFotos *fotosCondiciones READ fotosCondiciones CONSTANT)
    Q_PROPERTY(Varteko::ListaFotos *fotosReparada READ fotosReparada CONSTANT)
    Q_PROPERTY(Varteko::ListaFotos *fotosEntrega READ fotosEntrega CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorPDF READ errorPDF NOTIFY errorChanged)
    // A typed budget, promise date or authorised amount that does not read:
    // it cannot be written, so leaving the page asks first; the question's text.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    Q_PROPERTY(QString textoSinGuardar READ textoSinGuardar NOTIFY ordenChanged)

public:
    // The identifier as QML numbers carry it (exact up to 2^53, beyond any row id).
    double ordenIdQml() const { return double(ordenId()); }
    void setOrdenIdQml(double v) { setOrdenId(qint64(v)); }
    explicit OrdenDetalleViewModel(QObject *parent = nullptr);
    ~OrdenDetalleViewModel() override;

    EspacioTaller *espacio() const { return m_espacio; }
    void setEspacio(EspacioTaller *e);
    qint64 ordenId() const { return m_ordenId; }
    void setOrdenId(qint64 id);
    bool existe() const { return m_orden.has_value(); }
    QVariantMap orden() const { return m_vista; }
    QVariantList piezas() const { return m_piezas; }
    QVariantList avisos() const { return m_avisos; }
    QVariantList tecnicos() const { return m_tecnicos; }
    int indiceTecnico() const { return m_indiceTecnico; }
    QVariantList compras() const { return m_compras; }
    QVariantList movimientos() const { return m_movimientos; }
    QVariantList trabajos() const { return m_trabajos; }
    QVariantMap costos() const { return m_costos; }
    QVariantList pagos() const { return m_pagos; }
    ListaFotos *fotosFalla() const { return m_fotosFalla; }
    ListaFotos *fotosCondiciones() const { return m_fotosCondiciones; }
    ListaFotos *fotosReparada() const { return m_fotosReparada; }
    ListaFotos *fotosEntrega() const { return m_fotosEntrega; }
    QString error() const { return m_error; }
    QString errorPDF() const { return m_errorPDF; }
    const std::optional<Orden> &ordenActual() const { return m_orden; }
    bool cambiosSinGuardar() const { return !problemasPendientes().isEmpty(); }
    QString textoSinGuardar() const;

    // A typed text of the order (diagnostico, presupuesto, certificadoTavri,
    // numeroReclamo, montoAutorizado, fechaPromesa). What reads is written
    // once the typing pauses (`kPausaEscritura`), the field still focused,
    // in one write for the whole burst; `confirmar` writes it at once and
    // says what does not read.
    Q_INVOKABLE void editar(const QString &campo, const QString &valor);
    // Writes the typed texts; false (with `error`) when they could not be stored.
    Q_INVOKABLE bool confirmar();
    Q_INVOKABLE void recargar();

    // The state picker: true when the customer is to be asked about a notice.
    Q_INVOKABLE bool cambiarEstado(const QString &titulo);
    Q_INVOKABLE void cambiarEstadoReclamo(const QString &titulo);
    Q_INVOKABLE void asignarTecnico(int indice);
    // Sends the notice of the current state by WhatsApp; the notice is
    // recorded only when the link really opened. False when nothing opened.
    Q_INVOKABLE bool avisar();
    Q_INVOKABLE void marcarListo();
    // The reception order or the delivery receipt as a PDF file; its path, or
    // empty with `errorPDF`.
    Q_INVOKABLE QString generarPDF(bool entrega);
    Q_INVOKABLE void limpiarErrorPDF();
    Q_INVOKABLE bool devolver(qint64 movimientoId);
    Q_INVOKABLE bool eliminarTrabajo(qint64 trabajoId);
    Q_INVOKABLE bool eliminarPago(qint64 pagoId);

    Q_INVOKABLE QStringList estadosReclamo() const;

signals:
    void cambiosSinGuardarChanged();
    void espacioChanged();
    void ordenChanged();
    void errorChanged();

private:
    void leer();
    void setError(const QString &e);
    // Runs `cambio` on the order re-read inside one transaction.
    bool cambiarOrden(const std::function<void(Orden &)> &cambio);
    // Applies the typed texts that read; returns their fields and names in
    // `problemas` each one that does not.
    QStringList aplicarPendientes(Orden &o, QStringList *problemas) const;
    // What of the typed texts does not read, named.
    QStringList problemasPendientes() const;
    // Writes the typed texts in one transaction; the failure's sentence, or empty.
    QString escribirPendientes();
    void cargarFotos(const QList<Foto> &fotos);
    bool agregarFoto(const QByteArray &datos, CategoriaFoto categoria);
    bool borrarFoto(qint64 id);

    QPointer<EspacioTaller> m_espacio;
    qint64 m_ordenId = 0;
    std::optional<Orden> m_orden;
    QMap<QString, QString> m_pendientes; // by field name: failures are named in that order
    // Restarted by every keystroke; on its end what was typed is written.
    QTimer m_pausa;
    // What was written on a pause, shown as typed (not as stored: "1,5" is not
    // made "1.50" under the cursor) until `confirmar`.
    QMap<QString, QString> m_tecleados;
    QVariantMap m_vista;
    QVariantList m_piezas, m_avisos, m_tecnicos, m_compras, m_movimientos, m_trabajos, m_pagos;
    int m_indiceTecnico = 0;
    QList<qint64> m_idsTecnicos;
    QVariantMap m_costos;
    ListaFotos *m_fotosFalla, *m_fotosCondiciones, *m_fotosReparada, *m_fotosEntrega;
    QString m_error, m_errorPDF;
};

} // namespace Varteko
