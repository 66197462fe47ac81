#pragma once

// The expenses of one vehicle with the server's total, their deletion, and the
// "Nuevo gasto" form that records another one.

#include "GastosRepository.h"

#include "EnviosEnCamino.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AgregarGastoViewModel;

class GastosVehiculoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    // A list was loaded at least once.
    Q_PROPERTY(bool hayDatos READ hayDatos NOTIFY datosChanged)
    // Rows: {id, concepto, categoria, icono, fecha, registradoPor, hayRegistro, notas, monto}; the
    // server's texts cut to what a row shows.
    Q_PROPERTY(QVariantList gastos READ gastos NOTIFY datosChanged)
    Q_PROPERTY(QString total READ total NOTIFY datosChanged)

public:
    GastosVehiculoViewModel(QString vehiculoId, std::shared_ptr<GastosRepository> repository,
                            QObject *parent = nullptr);

    QCoro::Task<void> cargar();
    // Deletes the given expenses one after the other, then reloads; a refused
    // deletion's text stays on show after the reload.
    QCoro::Task<void> eliminar(QStringList ids);

    Q_INVOKABLE void pedirCarga();
    // The expense the user confirmed the deletion of.
    Q_INVOKABLE void eliminarGasto(const QString &id);
    // A fresh "Nuevo gasto" form whose save reloads this list (while it exists).
    Q_INVOKABLE AgregarGastoViewModel *nuevoGasto();
    // The window's record of requests past their sheets, for the forms made
    // here; an expense of this vehicle it says was accepted, from whichever
    // form, reloads the list.
    void ponerEnvios(EnviosEnCamino *envios);
    // The name under which the window hears a vehicle's new expenses.
    static QString claveEnvio(const QString &vehiculoId) { return QStringLiteral("gastos/") + vehiculoId; }
    // The vehicle as its screens name it ("Kia Rio 2020"), for the forms made
    // here; "" when unknown.
    void ponerUnidad(const QString &unidad) { m_unidad = unidad; }

    bool cargando() const { return m_cargando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool hayDatos() const { return m_datos.has_value(); }
    const std::optional<GastosDeVehiculo> &datos() const { return m_datos; }
    QVariantList gastos() const;
    QString total() const;

signals:
    void cargandoChanged();
    void errorChanged();
    void datosChanged();

private:
    void ponerCargando(bool v);
    void ponerError(std::optional<QString> e);

    const QString m_vehiculoId;
    QString m_unidad;
    const std::shared_ptr<GastosRepository> m_repository;
    std::optional<GastosDeVehiculo> m_datos;
    bool m_cargando = true;
    std::optional<QString> m_error;
    // Only the newest load's reply is shown.
    quint64 m_genCarga = 0;
    QPointer<EnviosEnCamino> m_envios;
};

class AgregarGastoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla de gastos lo crea")
    Q_PROPERTY(QString concepto READ concepto WRITE setConcepto NOTIFY conceptoChanged)
    // Position in `categorias` (the order of the category picker).
    Q_PROPERTY(int categoria READ categoria WRITE setCategoria NOTIFY categoriaChanged)
    Q_PROPERTY(QVariantList categorias READ categorias CONSTANT)
    Q_PROPERTY(QString monto READ monto WRITE setMonto NOTIFY montoChanged)
    // Why the typed amount cannot be saved; empty while it reads or is empty.
    Q_PROPERTY(QString avisoMonto READ avisoMonto NOTIFY montoChanged)
    // The expense's day as a calendar day of the dealership's time zone.
    Q_PROPERTY(int anio READ anio NOTIFY fechaChanged)
    Q_PROPERTY(int mes READ mes NOTIFY fechaChanged)
    Q_PROPERTY(int dia READ dia NOTIFY fechaChanged)
    Q_PROPERTY(QString textoFecha READ textoFecha NOTIFY fechaChanged)
    Q_PROPERTY(QString notas READ notas WRITE setNotas NOTIFY notasChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY puedeGuardarChanged)
    // The vehicle, as its screens name it ("Kia Rio 2020"; "" unknown): the
    // sheet and its request's notice say it.
    Q_PROPERTY(QString unidad READ unidad CONSTANT)

public:
    // `ahora` is the moment the form is created; its day in the dealership's
    // zone is the form's first date.
    AgregarGastoViewModel(QString vehiculoId, std::shared_ptr<GastosRepository> repository,
                          QDateTime ahora = QDateTime::currentDateTimeUtc(), QObject *parent = nullptr);

    QString concepto() const { return m_concepto; }
    void setConcepto(const QString &v);
    int categoria() const { return m_categoria; }
    void setCategoria(int v);
    static QVariantList categorias();
    QString monto() const { return m_monto; }
    void setMonto(const QString &v);
    QString avisoMonto() const;
    QDate fecha() const { return m_fecha; }
    int anio() const { return m_fecha.year(); }
    int mes() const { return m_fecha.month(); }
    int dia() const { return m_fecha.day(); }
    QString textoFecha() const;
    Q_INVOKABLE void ponerFecha(int anio, int mes, int dia);
    QString notas() const { return m_notas; }
    void setNotas(const QString &v);
    bool guardando() const { return m_guardando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool puedeGuardar() const;
    QString unidad() const { return m_unidad; }
    void ponerUnidad(const QString &unidad) { m_unidad = unidad; }

    // The expense handed over whole to the window (`envios`): its outcome is
    // the server's reply, told to this form while its sheet is open; the
    // list reloads once it is accepted (`GastosVehiculoViewModel::claveEnvio`)
    // and a refusal after the sheet closed is the window's notice, which
    // opens the sheet again with what was sent and the reason. A form alone
    // (no window, in its tests) sends it itself: true when the server
    // recorded it, and `alGuardar` follows.
    QCoro::Task<bool> guardar();
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }
    std::function<void()> alGuardar;
    // What the form holds, to be had back; and put back, with the reason.
    QVariantMap borrador() const;
    Q_INVOKABLE void restaurar(const QVariantMap &borrador, const QString &falla);
    // Saves; `guardado` then `cerrar` follow a success.
    Q_INVOKABLE void guardarGasto();

signals:
    void conceptoChanged();
    void categoriaChanged();
    void montoChanged();
    void fechaChanged();
    void notasChanged();
    void guardandoChanged();
    void errorChanged();
    void puedeGuardarChanged();
    void guardado();
    void cerrar();

private:
    std::optional<Decimal> montoLeido() const;
    void ponerGuardando(bool v);
    // The server answered the expense this form showed on its way.
    void oir(bool aceptado, const QString &falla);

    const QString m_vehiculoId;
    QString m_unidad;
    const std::shared_ptr<GastosRepository> m_repository;
    QString m_concepto;
    int m_categoria = 0;
    QString m_monto;
    QDate m_fecha;
    QString m_notas;
    bool m_guardando = false;
    std::optional<QString> m_error;
    QPointer<EnviosEnCamino> m_envios;
};
