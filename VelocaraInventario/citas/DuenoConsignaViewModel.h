#pragma once

// Who owns a consigned vehicle and where it came from: the owner's name and
// phone (edited and saved back), call and WhatsApp links, the adviser and the
// consignment visit the car came from.

#include "EnviosEnCamino.h"
#include "InventoryRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class DuenoConsignaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY camposChanged)
    Q_PROPERTY(QString telefono READ telefono WRITE setTelefono NOTIFY camposChanged)
    // "tel:" and WhatsApp links of the typed phone; empty when not offered.
    Q_PROPERTY(QString enlaceLlamar READ enlaceLlamar NOTIFY camposChanged)
    Q_PROPERTY(QString enlaceWhatsApp READ enlaceWhatsApp NOTIFY camposChanged)
    Q_PROPERTY(QString numeroMarcable READ numeroMarcable NOTIFY camposChanged)
    Q_PROPERTY(bool hayCambios READ hayCambios NOTIFY camposChanged)
    Q_PROPERTY(bool mostrarGuardado READ mostrarGuardado NOTIFY camposChanged)
    Q_PROPERTY(bool hayInfo READ hayInfo NOTIFY infoChanged)
    // Label and value rows of the loaded record: [{etiqueta, valor}].
    Q_PROPERTY(QVariantList filas READ filas NOTIFY infoChanged)
    // The caption shown when the car came without a consignment visit.
    Q_PROPERTY(QString nota READ nota NOTIFY infoChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY estadoChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY estadoChanged)
    // The owner's data differs from what was read and from what is on its way.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // A failure the section cannot show (its form is not the page on show)
    // is told by the window, whose notice opens the edit form of `vehiculo`
    // (a VehiculoListado) again with the owner's data as sent.
    Q_PROPERTY(QVariant vehiculo MEMBER m_vehiculo NOTIFY formularioChanged)
    // The car as the form names it ("Nissan Versa 2019 · A12").
    Q_PROPERTY(QString tituloAuto MEMBER m_tituloAuto NOTIFY formularioChanged)
    Q_PROPERTY(QString error READ error NOTIFY estadoChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY estadoChanged)

public:
    DuenoConsignaViewModel(QString vehiculoId, std::shared_ptr<InventoryRepository> repository,
                           QObject *parent = nullptr);

    QString nombre() const { return m_nombre; }
    void setNombre(const QString &v);
    QString telefono() const { return m_telefono; }
    void setTelefono(const QString &v);
    QString numeroMarcable() const;
    QString enlaceLlamar() const;
    QString enlaceWhatsApp() const;
    bool hayCambios() const;
    bool mostrarGuardado() const { return m_guardado && !hayCambios(); }
    bool hayInfo() const { return m_info.has_value(); }
    QVariantList filas() const;
    QString nota() const;
    bool cargando() const { return m_cargando; }
    bool guardando() const { return m_guardando; }
    bool cambiosSinGuardar() const
    {
        return hayCambios() && !(m_enCamino && *m_enCamino == QStringList{m_nombre, m_telefono});
    }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }

    QCoro::Task<void> cargar();
    QCoro::Task<void> guardar();

    Q_INVOKABLE void pedirCarga() { cargar(); }
    Q_INVOKABLE void guardarDueno() { guardar(); }
    // Opened again after a refused save: the name and phone as they were
    // sent ([nombre, teléfono]) stay over what is read, with `falla`.
    Q_INVOKABLE void retomar(const QStringList &campos, const QString &falla);
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }

signals:
    void cambiosSinGuardarChanged();
    void camposChanged();
    void infoChanged();
    void estadoChanged();
    void formularioChanged();

private:
    // `conservarEscrito`: a field the user changed from what was shown keeps
    // what was typed (a load that arrives while typing).
    void aplicar(const ConsignaVehiculo &c, bool conservarEscrito);
    QCoro::Task<bool> recibir(std::function<QCoro::Task<ConsignaVehiculo>()> pedir, QString siFalla,
                              bool conservarEscrito);

    const QString m_vehiculoId;
    const std::shared_ptr<InventoryRepository> m_repository;
    std::optional<ConsignaVehiculo> m_info;
    QString m_nombre;
    QString m_telefono;
    bool m_cargando = false;
    bool m_guardando = false;
    bool m_guardado = false;
    std::optional<QString> m_error;
    std::optional<QString> m_fallaPrevia;
    // What the save on its way sends.
    std::optional<QStringList> m_enCamino;
    QPointer<EnviosEnCamino> m_envios;
    QVariant m_vehiculo;
    QString m_tituloAuto;
};
