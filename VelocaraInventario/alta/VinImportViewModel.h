#pragma once

// The VIN intake screen's state: the VIN as typed (capitals, at most 17
// characters), its decoding on the server and what was detected, and the
// screen's own creation form, which the decoded VIN fills.

#include "CrearVehiculoViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class VinImportViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a Aplicacion.alta")

    Q_PROPERTY(CrearVehiculoViewModel *formulario READ formulario CONSTANT)
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    Q_PROPERTY(QString vinTexto READ vinTexto WRITE setVinTexto NOTIFY vinTextoChanged)
    Q_PROPERTY(bool puedeDecodificar READ puedeDecodificar NOTIFY estadoChanged)
    Q_PROPERTY(bool decodificando READ decodificando NOTIFY estadoChanged)
    Q_PROPERTY(QString decodeError READ decodeError NOTIFY estadoChanged)
    Q_PROPERTY(bool hayResultado READ hayResultado NOTIFY estadoChanged)
    Q_PROPERTY(QString marcaDetectada READ marcaDetectada NOTIFY estadoChanged)
    Q_PROPERTY(QString modeloDetectado READ modeloDetectado NOTIFY estadoChanged)
    Q_PROPERTY(QString aniosDetectados READ aniosDetectados NOTIFY estadoChanged)
    Q_PROPERTY(QString origenTexto READ origenTexto NOTIFY estadoChanged)
    Q_PROPERTY(QString origenIcono READ origenIcono NOTIFY estadoChanged)

public:
    VinImportViewModel(std::shared_ptr<CatalogRepository> catalogo, std::shared_ptr<VehiclesRepository> vehiculos,
                       QObject *parent = nullptr);
    ~VinImportViewModel() override;

    CrearVehiculoViewModel *formulario() const { return m_formulario; }
    QString vinTexto() const { return m_vinTexto; }
    // Upper-cased and cut to 17 characters; clears the last result and error.
    void setVinTexto(const QString &texto);
    bool puedeDecodificar() const;
    bool decodificando() const { return m_decodificando; }
    QString decodeError() const { return m_decodeError.value_or(QString()); }
    bool hayResultado() const { return m_resultado.has_value(); }
    const std::optional<VinDecodificado> &resultado() const { return m_resultado; }
    QString marcaDetectada() const;
    QString modeloDetectado() const;
    QString aniosDetectados() const;
    QString origenTexto() const;
    QString origenIcono() const;

    QCoro::Task<void> decodificar();
    Q_INVOKABLE void pedirDecodificacion();
    // After the vehicle went to the queue: the field and the result are emptied.
    Q_INVOKABLE void reiniciar();
    // The screen holds what leaving would lose.
    bool cambiosSinGuardar() const;

    // The value of `fuente` that names the commercial decoding service, and its name.
    static QString fuenteComercial() { return QStringLiteral("vindecoder"); }
    static QString nombreServicioComercial() { return QStringLiteral("VIN Decoder"); }

signals:
    void cambiosSinGuardarChanged();
    void vinTextoChanged();
    void estadoChanged();

private:
    std::shared_ptr<VehiclesRepository> m_vehiculos;
    CrearVehiculoViewModel *m_formulario;
    QString m_vinTexto;
    bool m_decodificando = false;
    std::optional<QString> m_decodeError;
    std::optional<VinDecodificado> m_resultado;
    quint64 m_gen = 0;
};
