#pragma once

// The partner panel's shared state and every partner request: the panel for
// the chosen period, the notices, the last load error and the session-expired
// flag; plus what each tab shows of them. The partner's token only travels in
// the bearer header: it is never shown, logged or used to tell screens apart.

#include "ListaEnSuLugar.h"
#include "GananciasSocio.h"
#include "PanelSocio.h"
#include "SocioRepository.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

enum class PeriodoSocio;

// The partner's sign-in as the panel and the requests it handed over share
// it: a request refused as unauthorised ends it, whatever became of the
// screen that sent it, and the panel (while there is one) says so.
class SesionSocio : public QObject
{
    Q_OBJECT

signals:
    void vencida();
};

class SocioPanelViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(bool hayPanel READ hayPanel NOTIFY panelChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    Q_PROPERTY(bool sesionVencida READ sesionVencida WRITE setSesionVencida NOTIFY sesionVencidaChanged)
    Q_PROPERTY(int sinLeer READ sinLeer NOTIFY avisosChanged)
    // Position in `periodos`; another one reloads the panel.
    Q_PROPERTY(int periodo READ periodo WRITE setPeriodo NOTIFY periodoChanged)
    Q_PROPERTY(QStringList periodos READ periodos CONSTANT)

    // "Mis autos".
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY autosChanged)
    Q_PROPERTY(bool verVendidos READ verVendidos WRITE setVerVendidos NOTIFY autosChanged)
    Q_PROPERTY(QString textoEnVenta READ textoEnVenta NOTIFY autosChanged)
    Q_PROPERTY(QString textoVendidos READ textoVendidos NOTIFY autosChanged)
    // The cars shown, updated in place: {id, titulo, linea2, linea3, linea4, falta, miniatura}.
    Q_PROPERTY(ListaEnSuLugar *filasAutos READ filasAutos CONSTANT)
    Q_PROPERTY(QString vacioAutos READ vacioAutos NOTIFY autosChanged)
    Q_PROPERTY(QString pieAutos READ pieAutos NOTIFY autosChanged)

    // "Ganancias".
    Q_PROPERTY(int agrupacion READ agrupacion WRITE setAgrupacion NOTIFY gananciasChanged)
    Q_PROPERTY(int medida READ medida WRITE setMedida NOTIFY gananciasChanged)
    Q_PROPERTY(QStringList agrupaciones READ agrupaciones CONSTANT)
    Q_PROPERTY(QStringList medidas READ medidas CONSTANT)
    Q_PROPERTY(QVariantMap ganancias READ ganancias NOTIFY gananciasChanged)

    // "Mi dinero": {saldo, etiquetaSaldo, corresponde, pagado, pie}.
    Q_PROPERTY(QVariantMap dinero READ dinero NOTIFY panelChanged)
    // The movements, newest first, updated in place: {id, linea1, linea2, monto, saldo,
    // quitable, confirmacion}.
    Q_PROPERTY(ListaEnSuLugar *filasMovimientos READ filasMovimientos CONSTANT)
    // The message of the last payment removal.
    Q_PROPERTY(QString errorMovimientos READ errorMovimientos NOTIFY errorMovimientosChanged)

    // "Avisos", updated in place: {id, titulo, cuerpo, fecha, leido, venta, vehiculoId (when the
    // panel holds the car)}.
    Q_PROPERTY(ListaEnSuLugar *filasAvisos READ filasAvisos CONSTANT)

public:
    SocioPanelViewModel(QString token, SocioRepository repositorio, QObject *parent = nullptr);

    // Tests fix today's date (the periods' start days).
    std::function<QDate()> hoy = [] { return QDate::currentDate(); };

    bool hayPanel() const { return m_panel.has_value(); }
    const std::optional<PanelSocio> &panel() const { return m_panel; }
    const std::optional<AvisosSocio> &avisosSocio() const { return m_avisos; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool sesionVencida() const { return m_sesionVencida; }
    void setSesionVencida(bool v);
    int sinLeer() const { return m_avisos ? m_avisos->sinLeer : 0; }
    int periodo() const { return m_periodo; }
    void setPeriodo(int p);
    QStringList periodos() const;

    QString busqueda() const { return m_busqueda; }
    void setBusqueda(const QString &v);
    bool verVendidos() const { return m_verVendidos; }
    void setVerVendidos(bool v);
    QString textoEnVenta() const;
    QString textoVendidos() const;
    QVariantList autos() const;
    ListaEnSuLugar *filasAutos() const { return m_filasAutos; }
    QString vacioAutos() const;
    QString pieAutos() const;

    int agrupacion() const { return m_agrupacion; }
    void setAgrupacion(int v);
    int medida() const { return m_medida; }
    void setMedida(int v);
    QStringList agrupaciones() const { return titulosAgrupacionSocio(); }
    QStringList medidas() const { return titulosMedidaSocio(); }
    QVariantMap ganancias() const;

    QVariantMap dinero() const;
    QVariantList movimientos() const;
    ListaEnSuLugar *filasMovimientos() const { return m_filasMovimientos; }
    QString errorMovimientos() const { return m_errorMovimientos; }
    QVariantList avisos() const;
    ListaEnSuLugar *filasAvisos() const { return m_filasAvisos; }

    // One car of the loaded panel; none when it is not there.
    const PanelSocio::Unidad *unidad(const QString &id) const;
    // The car detail: {hay, titulo, ...}; {hay: false, titulo: "Auto"} when the panel lacks it.
    Q_INVOKABLE QVariant detalleUnidad(const QString &id) const;

    QCoro::Task<void> cargar();
    QCoro::Task<void> cargarAvisos();
    QCoro::Task<void> marcarAvisosLeidos();
    // The changing requests: none after success (the panel is reloaded by
    // then) and after an unauthorised reply (the session flag is up);
    // otherwise the failure's description.
    QCoro::Task<std::optional<QString>> registrarPago(Decimal monto, QDateTime fecha, QString nota);
    QCoro::Task<std::optional<QString>> quitarPago(QString id);

    // One change to the partner's data, made with the repository and the token.
    using Cambio = std::function<QCoro::Task<void>(SocioRepository *, QString)>;
    static Cambio cambioPago(Decimal monto, QDateTime fecha, QString nota);
    static Cambio cambioCuenta(QString unidadId, std::optional<Decimal> costoReal, std::optional<Decimal> comision);
    static Cambio cambioPrecio(QString unidadId, Decimal precioLista, std::optional<Decimal> precioOferta);
    // The whole request of a change, holding by value what it sends with (the
    // repository, the token, the partner's sign-in): it runs without the
    // panel, past any screen. Its value: none when the server accepted it,
    // else the failure's description; an unauthorised reply also ends the
    // sign-in (`sesionVencida`).
    std::function<QCoro::Task<std::optional<QString>>()> trabajo(Cambio cambio) const;

    Q_INVOKABLE void pedirCarga() { cargar(); }
    Q_INVOKABLE void pedirAvisos() { cargarAvisos(); }
    // The panel, then the notices.
    Q_INVOKABLE void recargarTodo();
    // A tapped partner notice: the notices, then the panel.
    Q_INVOKABLE void abrirAvisos();
    // Leaving the notices tab marks them read.
    Q_INVOKABLE void dejarAvisos() { marcarAvisosLeidos(); }
    Q_INVOKABLE void quitarPagoConfirmado(const QString &id);

signals:
    void panelChanged();
    void errorChanged();
    void sesionVencidaChanged();
    void avisosChanged();
    void periodoChanged();
    void autosChanged();
    void gananciasChanged();
    void errorMovimientosChanged();
    // A partner notice was tapped: the screen shows the notices tab.
    void notificacionAvisos();

private:
    QCoro::Task<std::optional<QString>> cambiar(Cambio cambio);
    void ponerError(std::optional<QString> e);
    bool coincideBusqueda(const PanelSocio::Unidad &u) const;

    const QString m_token;
    const std::shared_ptr<SocioRepository> m_repositorio;
    const std::shared_ptr<SesionSocio> m_sesion = std::make_shared<SesionSocio>();
    std::optional<PanelSocio> m_panel;
    std::optional<AvisosSocio> m_avisos;
    std::optional<QString> m_error;
    bool m_sesionVencida = false;
    int m_periodo = 0;
    quint64 m_genPanel = 0;
    QString m_busqueda;
    bool m_verVendidos = false;
    int m_agrupacion = 0;
    int m_medida = 0;
    QString m_errorMovimientos;
    // The long sections' rows: a reload changes only the rows that differ.
    ListaEnSuLugar *const m_filasAutos = new ListaEnSuLugar(this);
    ListaEnSuLugar *const m_filasMovimientos = new ListaEnSuLugar(this);
    ListaEnSuLugar *const m_filasAvisos = new ListaEnSuLugar(this);
};
