#pragma once

// The batch upload queue ("Cola de carga"): vehicles prepared on the intake
// screens, each with its creation body, its photos at full size and its upload
// state, uploaded later one after another in a single run. It lives in memory
// only, one per process; nothing of it is stored. Each vehicle belongs to the
// account that queued it: the queue shows and uploads the active account's
// only, and another account made active stops a run before its next step.
// Each vehicle's upload is a request of the program (`EnviosEnCamino::enviar`).

#include "AltaEnCamino.h"
#include "EnviosEnCamino.h"
#include "ListaEnSuLugar.h"
#include "VehiculoCreacion.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class VehiclesRepository;
class CrearVehiculoViewModel;

struct VehiculoEnCola
{
    struct EstadoCarga
    {
        enum class Caso { Exito, Error, Pendiente, Subiendo };
        Caso caso = Caso::Pendiente;
        QString texto;          // the reference of an uploaded vehicle, or why the last attempt failed
        std::optional<QrInfo> qr;

        static EstadoCarga exito(QString ref, std::optional<QrInfo> qr) { return {Caso::Exito, std::move(ref), std::move(qr)}; }
        static EstadoCarga error(QString mensaje) { return {Caso::Error, std::move(mensaje), std::nullopt}; }
        static EstadoCarga pendiente() { return {}; }
        static EstadoCarga subiendo() { return {Caso::Subiendo, {}, std::nullopt}; }
        bool operator==(const EstadoCarga &) const = default;
    };

    QUuid id;
    // The account that queued it (its id; "" for none).
    QString cuenta;
    QString resumen;
    CrearVehiculoRequest datos;
    QList<QImage> fotos;
    EstadoCarga estado;
    std::optional<VehiculoCreado> creado; // kept once set: no later run creates the vehicle again
};

class LoteCargaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Hay una sola, en Aplicacion.alta.lote")

    // The active account's entries as the screen lists them (`filas()`),
    // each row changed in place: a row that changes keeps its item, and with
    // it the focus, the keyboard's place and an open menu.
    Q_PROPERTY(ListaEnSuLugar *modeloFilas READ modeloFilas CONSTANT)
    Q_PROPERTY(int cantidad READ cantidad NOTIFY pendientesChanged)
    Q_PROPERTY(int porSubir READ porSubir NOTIFY pendientesChanged)
    Q_PROPERTY(bool subiendoTodo READ subiendoTodo NOTIFY subiendoTodoChanged)
    Q_PROPERTY(QString textoBotonSubir READ textoBotonSubir NOTIFY pendientesChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)

public:
    using Notificador = std::function<void(const QString &titulo, const QString &cuerpo)>;

    explicit LoteCargaViewModel(std::shared_ptr<VehiclesRepository> repositorio, QObject *parent = nullptr);
    ~LoteCargaViewModel() override;

    // Where the run's summary goes (the desktop notice by default).
    void setNotificador(Notificador n) { m_notificar = std::move(n); }
    // The window hears each vehicle's upload: a failure while the queue's
    // screen is not on show is its notice, which opens the queue again.
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }
    // How the active account is read (its id; "" for none), and the word
    // that another one is active now.
    void ponerCuentaActiva(std::function<QString()> cuenta) { m_cuentaActiva = std::move(cuenta); }
    void cuentaCambiada() { emit pendientesChanged(); }

    // Every account's entries; the rest of the queue speaks of the active account's.
    const QList<VehiculoEnCola> &pendientes() const { return m_pendientes; }
    int porSubir() const;
    bool subiendoTodo() const { return m_subiendoTodo; }
    int cantidad() const { return static_cast<int>(m_pendientes.size()); }

    QUuid agregar(QString resumen, CrearVehiculoRequest datos, QList<QImage> fotos);
    // Replaces body and photos of a pending or failed entry (a failed one turns pending).
    void actualizar(const QUuid &id, CrearVehiculoRequest datos, QList<QImage> fotos);
    // Removes the entry; an entry being uploaded is not removed (false).
    bool quitar(const QUuid &id);
    // The run; a second run while one is in progress does nothing.
    QCoro::Task<void> subirTodo();

    // The review screen's "Agregar a la lista y cargar otro": queues the form's
    // vehicle and empties the form. False when the form has no body yet.
    Q_INVOKABLE bool agregarDesdeFormulario(CrearVehiculoViewModel *formulario);
    Q_INVOKABLE bool quitarFila(const QString &id);
    Q_INVOKABLE void iniciarSubida();
    Q_INVOKABLE void limpiarAviso();
    // The entry as an editor needs it, or an empty map.
    Q_INVOKABLE QVariantMap fila(const QString &id) const;
    // The entry's pictures (QImage values), in upload order.
    Q_INVOKABLE QVariantList fotosDeFila(const QString &id) const;
    // Replaces the entry's pictures (the queued-vehicle editor's order and
    // removals); false while it uploads or once it is done.
    Q_INVOKABLE bool guardarFotos(const QString &id, const QVariantList &fotos);
    const VehiculoEnCola *entrada(const QUuid &id) const;
    // The summary of an entry not uploaded yet whose VIN is `vin` (trimmed,
    // any letter case), or none.
    std::optional<QString> resumenConVin(const QString &vin) const;

    // The queued-vehicle editor: the entry's body as edit texts
    // (precioLista, precioNuevo, kilometraje, vin, color, version, motor,
    // descripcion, tipoFactura; plus bloqueado, conVersionLibre, resumen), and
    // the save that writes them back. Saving answers a sentence when a typed
    // price cannot be read (nothing is saved then), else an empty text; an
    // entry that started uploading, was uploaded or left the queue while it
    // was edited keeps what it had, and the queue's notice says so.
    Q_INVOKABLE QVariantMap textosEdicion(const QString &id) const;
    Q_INVOKABLE QString guardarEdicion(const QString &id, const QVariantMap &textos);
    static CrearVehiculoRequest aplicarEdicion(CrearVehiculoRequest datos, const QVariantMap &textos,
                                               QString *falla = nullptr);

    QVariantList filas() const;
    ListaEnSuLugar *modeloFilas() const { return m_modeloFilas; }
    QString textoBotonSubir() const;
    QString aviso() const { return m_aviso; }

    static QString cuerpoNotificacion(int subidos, int intentados);

signals:
    void pendientesChanged();
    void subiendoTodoChanged();
    void avisoChanged();

private:
    QString cuentaActiva() const { return m_cuentaActiva ? m_cuentaActiva() : QString(); }
    bool esDeLaCuenta(const VehiculoEnCola &v) const { return v.cuenta == cuentaActiva(); }
    EnviosEnCamino *envios();
    VehiculoEnCola *buscar(const QUuid &id);
    // The queue screen's notice, and the entry it speaks of (none: the whole queue).
    void ponerAviso(const QString &a, const QUuid &de = {});

    std::shared_ptr<VehiclesRepository> m_repositorio;
    QList<VehiculoEnCola> m_pendientes;
    bool m_subiendoTodo = false;
    QString m_aviso;
    QUuid m_avisoDe;
    Notificador m_notificar;
    QPointer<EnviosEnCamino> m_envios;
    // Only a queue without the window's record (a test) sends through one of its own.
    std::unique_ptr<EnviosEnCamino> m_enviosPropios;
    std::function<QString()> m_cuentaActiva;
    ListaEnSuLugar *const m_modeloFilas = new ListaEnSuLugar(this);
};
