#pragma once

// "Taller" of one unit: every workshop order the server holds for it, with
// state changes and photos. Read only; the first load ends the spinner for
// good, a failed load keeps the orders already shown under its message.

#include "APIClient.h"
#include "TallerDeUnidad.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class TallerDelAutoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo da Aplicacion.control")
    Q_PROPERTY(QString vehiculoId READ vehiculoId CONSTANT)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY datosChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY datosChanged)
    // Each order as presentarOrden words it.
    Q_PROPERTY(QVariantList ordenes READ ordenes NOTIFY datosChanged)
    Q_PROPERTY(bool muestraVacio READ muestraVacio NOTIFY datosChanged)
    Q_PROPERTY(bool muestraIndicador READ muestraIndicador NOTIFY datosChanged)

public:
    using Fuente = std::function<QCoro::Task<TallerDeUnidad>(QString vehiculoId)>;

    TallerDelAutoViewModel(QString vehiculoId, Fuente fuente, QObject *parent = nullptr);

    QString vehiculoId() const { return m_vehiculoId; }
    bool cargando() const { return m_cargando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    QVariantList ordenes() const;
    bool muestraVacio() const { return m_ordenes.isEmpty() && !m_cargando && !m_error; }
    bool muestraIndicador() const { return m_cargando && m_ordenes.isEmpty(); }
    const QList<OrdenDeTaller> &listaOrdenes() const { return m_ordenes; }

    QCoro::Task<void> cargar();
    Q_INVOKABLE void pedirCarga() { cargar(); }

signals:
    void cargandoChanged();
    void datosChanged();

private:
    const QString m_vehiculoId;
    Fuente m_fuente;
    QList<OrdenDeTaller> m_ordenes;
    bool m_cargando = true;
    std::optional<QString> m_error;
    quint64 m_generacion = 0;
};
