#pragma once

// The partner's three small forms over the shared panel: a car's real cost
// and commission, a car's new published price, and a payment he received.
// Each shows its result in one line; a failure is never shown as success.

#include "EnviosEnCamino.h"
#include "SocioPanelViewModel.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What the two forms on one car share: the panel, the car, whether a save is
// on its way, and the line that says how the last one went. A save is handed
// over whole to the window's record (`EnviosEnCamino::enviar`) and its
// outcome is the server's reply: the form shows it while its page is there,
// else a refusal is the window's notice of the partner's account, which opens
// the page again with what was sent.
class FormaUnidadSocio : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool guardando READ guardando NOTIFY estadoChanged)
    // What is typed differs from what the car has stored (and from what is on its way).
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)

public:
    bool guardando() const { return m_guardando; }
    virtual bool hayCambios() const = 0;
    bool cambiosSinGuardar() const { return hayCambios() && !(m_enCamino && *m_enCamino == escritos()); }
    // The window hears the saves past the page.
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }
    // The page opened again from a failure's notice: the fields as they were
    // sent (in the order the form sends them) and that failure's text.
    Q_INVOKABLE void retomar(const QStringList &campos, const QString &falla);

signals:
    void cambiosSinGuardarChanged();
    void camposChanged();
    void estadoChanged();

protected:
    FormaUnidadSocio(SocioPanelViewModel *panel, QString unidadId, QObject *parent);
    // Sends `cambio` with the panel's account: the form is busy meanwhile,
    // then says how it went (`hecho` when it was saved). `campos`, what was
    // typed, is then what the form last saved. `que` names the save for the
    // window ("la cuenta de Nissan Versa 2019"), and `previos` is the page's
    // property that brings `campos` back when the notice opens it again.
    QCoro::Task<void> guardarEnPanel(SocioPanelViewModel::Cambio cambio, QString hecho, QStringList campos, QString que,
                                     QString previos);
    // The typed fields, in the order `retomar` takes them.
    virtual QStringList escritos() const = 0;
    virtual void ponerEscritos(const QStringList &campos) = 0;
    // The car's title as the page shows it.
    QString tituloUnidad() const;
    // Whether `campos` is what the form last saved (until the panel shows it).
    bool yaGuardado(const QStringList &campos) const { return m_guardados && *m_guardados == campos; }

    QPointer<SocioPanelViewModel> m_panel;
    const QString m_unidadId;
    bool m_llenado = false;
    bool m_guardando = false;
    std::optional<QString> m_mensaje;
    std::optional<QStringList> m_guardados;
    // What the save on its way sends.
    std::optional<QStringList> m_enCamino;
    QPointer<EnviosEnCamino> m_envios;

private:
    // The server answered a save this form showed on its way.
    void oir(bool aceptado, const QString &falla, QStringList campos, const QString &hecho);
};

class SocioCuentaForm : public FormaUnidadSocio
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString costoReal READ costoReal WRITE setCostoReal NOTIFY camposChanged)
    Q_PROPERTY(QString comision READ comision WRITE setComision NOTIFY camposChanged)
    // What is typed differs from what the car has stored (a text that is no
    // amount always does).
    Q_PROPERTY(bool hayCambios READ hayCambios NOTIFY camposChanged)
    Q_PROPERTY(QString pie READ pie NOTIFY estadoChanged)

public:
    SocioCuentaForm(SocioPanelViewModel *panel, QString unidadId, QObject *parent = nullptr);

    QString costoReal() const { return m_costoReal; }
    void setCostoReal(const QString &v);
    QString comision() const { return m_comision; }
    void setComision(const QString &v);
    bool hayCambios() const override;
    QString pie() const;
    // Fills the fields once from the car, when the panel holds it.
    Q_INVOKABLE void llenarCampos();
    QCoro::Task<void> guardar();
    Q_INVOKABLE void guardarCuenta() { guardar(); }

private:
    QStringList escritos() const override { return {m_costoReal, m_comision}; }
    void ponerEscritos(const QStringList &campos) override;
    QString m_costoReal;
    QString m_comision;
};

class SocioPrecioForm : public FormaUnidadSocio
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString lista READ lista WRITE setLista NOTIFY camposChanged)
    Q_PROPERTY(QString oferta READ oferta WRITE setOferta NOTIFY camposChanged)
    // "Ganarías con este precio"; empty when it cannot be said.
    Q_PROPERTY(QString ganarias READ ganarias NOTIFY camposChanged)
    Q_PROPERTY(bool hayCambios READ hayCambios NOTIFY camposChanged)
    Q_PROPERTY(QString pie READ pie NOTIFY estadoChanged)
    Q_PROPERTY(QString tituloConfirmacion READ tituloConfirmacion NOTIFY camposChanged)
    Q_PROPERTY(QString mensajeConfirmacion READ mensajeConfirmacion NOTIFY camposChanged)

public:
    SocioPrecioForm(SocioPanelViewModel *panel, QString unidadId, QObject *parent = nullptr);

    QString lista() const { return m_lista; }
    void setLista(const QString &v);
    QString oferta() const { return m_oferta; }
    void setOferta(const QString &v);
    QString ganarias() const;
    bool hayCambios() const override;
    QString pie() const;
    QString tituloConfirmacion() const;
    QString mensajeConfirmacion() const;

    Q_INVOKABLE void llenar();
    // Checks the typed prices; `confirmar` follows when they can be published.
    Q_INVOKABLE void pedirConfirmacion();
    QCoro::Task<void> publicar();
    Q_INVOKABLE void publicarPrecio() { publicar(); }

signals:
    void confirmar();

private:
    const PanelSocio::Unidad *unidad() const;
    std::optional<Decimal> listaActual() const;
    std::optional<Decimal> ofertaActual() const;
    std::optional<Decimal> precioEfectivo() const;
    void ponerMensaje(QString m);

    QStringList escritos() const override { return {m_lista, m_oferta}; }
    void ponerEscritos(const QStringList &campos) override;
    QString m_lista;
    QString m_oferta;
};

class SocioNuevoPago : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString monto READ monto WRITE setMonto NOTIFY camposChanged)
    Q_PROPERTY(QDateTime fecha READ fechaQml WRITE setFechaQml NOTIFY camposChanged)
    Q_PROPERTY(QDateTime fechaMaxima READ fechaMaximaQml CONSTANT)
    Q_PROPERTY(QString nota READ nota WRITE setNota NOTIFY camposChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY camposChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY camposChanged)
    Q_PROPERTY(QString pie READ pie NOTIFY camposChanged)

public:
    SocioNuevoPago(SocioPanelViewModel *panel, QDateTime ahora = QDateTime::currentDateTime(),
                   QObject *parent = nullptr);

    QString monto() const { return m_monto; }
    void setMonto(const QString &v);
    QDate fecha() const { return m_fecha.date(); }
    void setFecha(const QDate &d);
    QDate fechaMaxima() const { return m_ahora.date(); }
    QDateTime fechaQml() const { return QDateTime(fecha(), QTime(12, 0)); }
    void setFechaQml(const QDateTime &d) { setFecha(d.toLocalTime().date()); }
    QDateTime fechaMaximaQml() const { return QDateTime(fechaMaxima(), QTime(12, 0)); }
    QString nota() const { return m_nota; }
    void setNota(const QString &v);
    bool puedeGuardar() const;
    bool guardando() const { return m_guardando; }
    QString pie() const;

    // Hands the payment over to the window's record, which tells the sheet
    // while it is open (`cerrar` follows a success) and else makes a refusal
    // its notice. A sheet alone (without the record, in its tests) sends it
    // itself: then true when the payment was recorded.
    QCoro::Task<bool> guardar();
    // Saves; `cerrar` follows a success.
    Q_INVOKABLE void guardarPago();
    // The window hears the save past the sheet.
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }
    // The sheet opened again from a failure's notice: the amount, day and
    // note it held ({monto, fecha, nota}) and that failure's text.
    Q_INVOKABLE void restaurar(const QVariantMap &borrador, const QString &falla);

signals:
    void camposChanged();
    void cerrar();

private:
    void oir(bool aceptado, const QString &falla);

    QPointer<SocioPanelViewModel> m_panel;
    QPointer<EnviosEnCamino> m_envios;
    const QDateTime m_ahora;
    QString m_monto;
    QDateTime m_fecha;
    QString m_nota;
    bool m_guardando = false;
    std::optional<QString> m_error;
};
