#pragma once

#include "Cita.h"
#include "FotosFormulario.h"
#include "FotosOrden.h"
#include "Modelos.h"
#include "BuscadorVIN.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

class EspacioTaller;

// The vehicle reception form: everything typed lives here (each keystroke is
// handed over, so a click on "Guardar" while a field still has the focus loses
// nothing) until "Guardar" creates the order, its photos and the vehicle's
// catalogue row in one transaction. A failed save keeps the form as it is and
// says "No se pudo guardar". A received appointment pre-fills the form once.
//
// The form's texts are the keys of `campos`: tipo (a service title), nombre,
// telefono, correo, marca, modelo, anio, color, placas, vin, version, km,
// gasolina (0…1), falla, inventario (list), objetos, danos, conPromesa,
// promesa (date and time), presupuesto (typed text), certificado.
class RecepcionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::EspacioTaller *espacio READ espacio WRITE setEspacio NOTIFY espacioChanged)
    Q_PROPERTY(QString citaId READ citaId WRITE setCitaId NOTIFY espacioChanged)
    Q_PROPERTY(QVariant campos READ campos NOTIFY camposChanged)
    Q_PROPERTY(Varteko::ListaFotos *fotosFalla READ fotosFalla CONSTANT)
    Q_PROPERTY(Varteko::ListaFotos *fotosCondiciones READ fotosCondiciones CONSTANT)
    Q_PROPERTY(QByteArray firma READ firma WRITE setFirma NOTIFY camposChanged)
    Q_PROPERTY(QStringList faltantes READ faltantes NOTIFY camposChanged)
    // False also while chosen photos are being imported ("Guardar" waits).
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY camposChanged)
    // Chosen photos are still being read.
    Q_PROPERTY(bool importando READ importando NOTIFY camposChanged)
    Q_PROPERTY(QString pieFirma READ pieFirma NOTIFY camposChanged)
    Q_PROPERTY(bool pieFirmaAviso READ pieFirmaAviso NOTIFY camposChanged)
    Q_PROPERTY(QString estadoVIN READ estadoVIN NOTIFY vinChanged)
    Q_PROPERTY(QString textoEstadoVIN READ textoEstadoVIN NOTIFY vinChanged)
    Q_PROPERTY(QString avisoDigitoVIN READ avisoDigitoVIN NOTIFY vinChanged)
    Q_PROPERTY(QString textoVisitas READ textoVisitas NOTIFY vinChanged)
    Q_PROPERTY(QString avisoAgencia READ avisoAgencia NOTIFY vinChanged)
    Q_PROPERTY(QString resumenMecanico READ resumenMecanico NOTIFY vinChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString textoGasolina READ textoGasolinaActual NOTIFY camposChanged)
    // What the form holds differs from what it opened with (typed, ticked,
    // photographed, signed; what a VIN's lookup or an appointment filled in
    // is not the user's), or photos are still being imported: leaving asks
    // first.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What it holds not saved besides the typed fields, in the words of the
    // question before leaving (`QueSePierde`): the photos added or removed,
    // those being imported, the signature.
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)

public:
    static const QStringList &articulosInventario();
    static QStringList tiposServicio();

    explicit RecepcionViewModel(QObject *parent = nullptr);

    EspacioTaller *espacio() const { return m_espacio; }
    void setEspacio(EspacioTaller *e);
    QString citaId() const { return m_citaId; }
    void setCitaId(const QString &id);
    QVariantMap campos() const { return m_campos; }
    ListaFotos *fotosFalla() const { return m_fotosFalla; }
    ListaFotos *fotosCondiciones() const { return m_fotosCondiciones; }
    QByteArray firma() const { return m_firma; }
    void setFirma(const QByteArray &f);
    QStringList faltantes() const;
    bool puedeGuardar() const { return faltantes().isEmpty() && !importando(); }
    bool importando() const { return m_fotos.importando(); }
    QString pieFirma() const;
    bool pieFirmaAviso() const;
    QString estadoVIN() const { return m_estadoVIN; }
    QString textoEstadoVIN() const;
    QString avisoDigitoVIN() const;
    QString textoVisitas() const;
    QString avisoAgencia() const;
    QString resumenMecanico() const { return m_datosVIN ? m_datosVIN->resumenMecanico() : QString(); }
    QString error() const { return m_error; }
    QString textoGasolinaActual() const;
    bool cambiosSinGuardar() const;
    QStringList queSinGuardar() const;

    Q_INVOKABLE QStringList tipos() const { return tiposServicio(); }
    Q_INVOKABLE QStringList articulos() const { return articulosInventario(); }
    // One field of the form; the VIN is kept normalised and starts the lookup
    // when it becomes complete.
    Q_INVOKABLE void poner(const QString &campo, const QVariant &valor);
    Q_INVOKABLE void marcarArticulo(const QString &articulo, bool marcado);
    Q_INVOKABLE void reintentarVIN() { buscarVIN(); }
    // Creates the order; false (with `error`) when it could not be stored.
    Q_INVOKABLE bool guardar();

    // Copies an appointment's data into the form, once (not over a typed name).
    void precargar(const Cita &cita);
    QDateTime promesa() const;
    // The promise as typed ("d/M/yyyy H:mm", the workshop's zone); invalid when unreadable.
    static QDateTime leerFechaHora(const QString &texto);
    static QString escribirFechaHora(const QDateTime &momento);

signals:
    void cambiosSinGuardarChanged();
    void espacioChanged();
    void camposChanged();
    void vinChanged();
    void errorChanged();
    // The order was stored; the screen closes and its detail opens.
    void guardada(qint64 id, qint64 folio);
    // A lookup ended (tests wait on it).
    void busquedaTerminada();

private:
    void cambio();
    void vinCambiado(const QString &vin);
    QCoro::Task<> buscarVIN();
    void precargarSiHayCita();
    QString texto(const char *clave) const { return m_campos.value(QLatin1String(clave)).toString(); }

    QPointer<EspacioTaller> m_espacio;
    QString m_citaId;
    QVariantMap m_campos;
    ListaFotos *m_fotosFalla;
    ListaFotos *m_fotosCondiciones;
    FotosFormulario m_fotos;
    // The fields as the form opened (blank, or as an appointment filled them).
    QVariantMap m_camposIniciales;
    QByteArray m_firma;
    QString m_estadoVIN = QStringLiteral("vacio");
    QString m_errorVIN;
    QList<Orden> m_visitas;
    std::optional<DatosVehiculo> m_datosVIN;
    QString m_vinDatos; // the VIN `m_datosVIN` was found for
    // The fields a VIN's lookup (or the car's earlier visit) filled, with the
    // value it put there: another VIN takes back those still untouched.
    QVariantMap m_llenadoPorVIN;
    QString m_error;
    bool m_guardando = false;
};

} // namespace Varteko
