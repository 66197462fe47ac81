#pragma once

// "Escanear NFC": reads a unit's tag, takes the tag token out of its link,
// asks the server for the unit and opens its full sheet, or hands the unit
// to a caller that asked for it. The desktop has no reader: the button stays
// disabled and the notice explains why; everything after the read runs
// whenever a reader reports a link.

#include "EtiquetaNFC.h"
#include "InventoryRepository.h"
#include "VehiculoListado.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class EscanearNFCViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo da Aplicacion.control")
    Q_PROPERTY(NFCTagReader *nfc READ nfc CONSTANT)
    Q_PROPERTY(bool buscando READ buscando NOTIFY buscandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    Q_PROPERTY(bool puedeEscanear READ puedeEscanear NOTIFY estadoChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY estadoChanged)
    Q_PROPERTY(QString textoBoton READ textoBoton NOTIFY estadoChanged)
    Q_PROPERTY(QString aviso READ aviso CONSTANT)
    Q_PROPERTY(QVariant vehiculo READ vehiculoVariant NOTIFY vehiculoChanged)

public:
    // True when the caller took the unit (then no sheet opens).
    using AlEncontrar = std::function<bool(const VehiculoListado &)>;

    EscanearNFCViewModel(std::shared_ptr<InventoryRepository> repositorio, std::shared_ptr<LectorNFC> lector,
                         AlEncontrar alEncontrar = {}, QObject *parent = nullptr);

    NFCTagReader *nfc() const { return m_nfc; }
    bool buscando() const { return m_buscando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool puedeEscanear() const { return m_nfc->disponible() && !m_nfc->trabajando() && !m_buscando; }
    bool ocupado() const { return m_nfc->trabajando() || m_buscando; }
    QString textoBoton() const;
    static QString aviso();
    const std::optional<VehiculoListado> &vehiculo() const { return m_vehiculo; }
    QVariant vehiculoVariant() const { return m_vehiculo ? QVariant::fromValue(*m_vehiculo) : QVariant(); }

    Q_INVOKABLE void escanear() { m_nfc->iniciarLectura(); }
    // Looks up the unit of a link read from a tag.
    QCoro::Task<void> buscar(QUrl enlace);

signals:
    void buscandoChanged();
    void errorChanged();
    void estadoChanged();
    void vehiculoChanged();
    // The full sheet of this unit goes on the stack.
    void mostrarFicha(const QVariant &vehiculo);

private:
    void ponerError(std::optional<QString> error);
    void ponerBuscando(bool valor);

    std::shared_ptr<InventoryRepository> m_repositorio;
    NFCTagReader *m_nfc;
    AlEncontrar m_alEncontrar;
    std::optional<VehiculoListado> m_vehiculo;
    std::optional<QString> m_error;
    bool m_buscando = false;
    quint64 m_generacion = 0;
};
