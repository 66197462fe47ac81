#pragma once

#include "Dinero.h"
#include "Enumeraciones.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

class EspacioTaller;

// The payment form of an order. It opens on the payer that still owes (Tavri
// on a warranty order whose customer is settled) with that balance as the
// amount. Saving a Tavri payment that settles Tavri's balance marks the
// warranty claim "Pagado"; both are written in one transaction.
class PagoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::EspacioTaller *espacio READ espacio WRITE setEspacio NOTIFY cambiado)
    Q_PROPERTY(double ordenId READ ordenIdQml WRITE setOrdenIdQml NOTIFY cambiado)
    Q_PROPERTY(int pagador READ pagador WRITE setPagador NOTIFY cambiado)
    Q_PROPERTY(QString monto READ monto WRITE setMonto NOTIFY cambiado)
    Q_PROPERTY(int metodo READ metodo WRITE setMetodo NOTIFY cambiado)
    Q_PROPERTY(QString referencia READ referencia WRITE setReferencia NOTIFY cambiado)
    Q_PROPERTY(QString placeholderReferencia READ placeholderReferencia NOTIFY cambiado)
    Q_PROPERTY(QString pie READ pie NOTIFY cambiado)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY cambiado)
    Q_PROPERTY(QString error READ error NOTIFY cambiado)
    // What the form holds differs from what it opened with (the suggested
    // payer, amount, method and reference): leaving the form asks first.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What differs, in the words of the question before leaving
    // (`QueSePierde`): the payer or the method chosen, what was typed.
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)

public:
    // The identifier as QML numbers carry it (exact up to 2^53, beyond any row id).
    double ordenIdQml() const { return double(ordenId()); }
    void setOrdenIdQml(double v) { setOrdenId(qint64(v)); }
    explicit PagoViewModel(QObject *parent = nullptr);

    EspacioTaller *espacio() const { return m_espacio; }
    void setEspacio(EspacioTaller *e);
    qint64 ordenId() const { return m_ordenId; }
    void setOrdenId(qint64 id);
    // 0 cliente, 1 Tavri.
    int pagador() const { return m_pagador; }
    void setPagador(int p);
    QString monto() const { return m_monto; }
    void setMonto(const QString &m);
    int metodo() const { return m_metodo; }
    void setMetodo(int m);
    QString referencia() const { return m_referencia; }
    void setReferencia(const QString &r);
    QString placeholderReferencia() const;
    QString pie() const;
    bool puedeGuardar() const;
    QString error() const { return m_error; }
    bool cambiosSinGuardar() const;
    QStringList queSinGuardar() const;

    Q_INVOKABLE QStringList metodos() const;
    Q_INVOKABLE bool guardar();

signals:
    void cambiosSinGuardarChanged();
    void cambiado();
    void guardado();

private:
    void sugerir();
    void tomarComoInicial();
    Dinero saldo(Pagador p) const;
    Pagador pagadorActual() const { return m_pagador == 1 ? Pagador::tavri : Pagador::cliente; }

    QPointer<EspacioTaller> m_espacio;
    qint64 m_ordenId = 0;
    int m_pagador = 0;
    QString m_monto;
    int m_metodo = 0;
    QString m_referencia;
    QString m_error;
    // What the form opened with.
    int m_pagadorInicial = 0;
    QString m_montoInicial;
    int m_metodoInicial = 0;
    QString m_referenciaInicial;
};

} // namespace Varteko
