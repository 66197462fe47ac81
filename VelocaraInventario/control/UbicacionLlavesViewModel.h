#pragma once

// "Ubicación y llaves" of one unit: where it is, who has its keys, its key
// page link (with the tag controls, share and open), and its key history.
// Each showing asks for the unit and its key movements at the same time.

#include "EnlacesExternos.h"
#include "ListaEnSuLugar.h"
#include "InventoryRepository.h"
#include "VehiculoListado.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class UbicacionLlavesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo da Aplicacion.control")
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(QString vehiculoId READ vehiculoId CONSTANT)
    Q_PROPERTY(QVariant vehiculo READ vehiculoVariant CONSTANT)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY datosChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY datosChanged)
    // The location label: {titulo, simbolo, color}.
    Q_PROPERTY(QVariantMap lugar READ lugar NOTIFY datosChanged)
    // Data rows under it: {titulo, valor, resaltado}.
    Q_PROPERTY(QVariantList filasUbicacion READ filasUbicacion NOTIFY datosChanged)
    Q_PROPERTY(bool muestraEnSucursal READ muestraEnSucursal NOTIFY datosOCargaChanged)
    // The key page address when it is a valid address; "" removes the tag section.
    Q_PROPERTY(QString urlEnlace READ urlEnlace NOTIFY datosChanged)
    // Key movements, updated in place: {id, salida, etiqueta, simbolo, color, persona, registro, fecha}.
    Q_PROPERTY(ListaEnSuLugar *filasMovimientos READ filasMovimientos CONSTANT)
    Q_PROPERTY(bool muestraSinMovimientos READ muestraSinMovimientos NOTIFY datosOCargaChanged)
    Q_PROPERTY(bool muestraIndicador READ muestraIndicador NOTIFY datosOCargaChanged)
    // What the last share or open did ("Enlace copiado al portapapeles.").
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)

public:
    UbicacionLlavesViewModel(VehiculoListado vehiculo, std::shared_ptr<InventoryRepository> repositorio,
                             AbridorEnlaces abridor, QObject *parent = nullptr);

    QString titulo() const;
    QString vehiculoId() const { return m_vehiculo.id; }
    QVariant vehiculoVariant() const { return QVariant::fromValue(m_vehiculo); }
    bool cargando() const { return m_cargando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    QVariantMap lugar() const;
    QVariantList filasUbicacion() const;
    bool muestraEnSucursal() const;
    QString urlEnlace() const;
    QVariantList movimientos() const;
    ListaEnSuLugar *filasMovimientos() const { return m_filasMovimientos; }
    bool muestraSinMovimientos() const { return m_historial.isEmpty() && !m_cargando; }
    bool muestraIndicador() const { return m_cargando && m_historial.isEmpty() && !m_ubicacion; }
    QString aviso() const { return m_aviso; }

    const std::optional<UbicacionInfo> &ubicacion() const { return m_ubicacion; }
    const std::optional<QrInfo> &enlace() const { return m_enlace; }
    const QList<MovimientoLlaves> &historial() const { return m_historial; }

    QCoro::Task<void> cargar();
    Q_INVOKABLE void pedirCarga() { cargar(); }
    // The key page link to the clipboard.
    Q_INVOKABLE void compartirEnlace();
    // The key page in the desktop's browser; only http and https addresses.
    Q_INVOKABLE void abrirEnlace();

    static QString textoFechaCorta(const QDateTime &fecha);

signals:
    void cargandoChanged();
    void datosChanged();
    void datosOCargaChanged();
    void avisoChanged();

private:
    void ponerCargando(bool valor);
    void ponerAviso(const QString &texto);

    const VehiculoListado m_vehiculo;
    std::shared_ptr<InventoryRepository> m_repositorio;
    AbridorEnlaces m_abridor;
    std::optional<UbicacionInfo> m_ubicacion;
    std::optional<QrInfo> m_enlace;
    QList<MovimientoLlaves> m_historial;
    bool m_cargando = true;
    bool m_cargado = false; // a load succeeded once
    std::optional<QString> m_error;
    QString m_aviso;
    quint64 m_generacion = 0;
    // A reload changes only the movements that differ.
    ListaEnSuLugar *const m_filasMovimientos = new ListaEnSuLugar(this);
};
