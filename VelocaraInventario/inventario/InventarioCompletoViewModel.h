#pragma once

// The full inventory list and its consignment variant: the paged list plus
// the multi-selection that survives reloads, marking a vehicle sold, deleting
// it, refreshing one row, the consignment advisers and the vehicle-sheet PDF
// of the selection. The "Gastos por auto" chooser uses it for its list only.
//
// Sale and deletion act on the vehicle captured when the user asked for them
// (by identifier), never on a row position.

#include "CitasRepository.h"
#include "EmpresaRepository.h"
#include "EnviosEnCamino.h"
#include "ListaInventario.h"
#include "VehiclesRepository.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>

// Renders the vehicle sheets of the given vehicles (in that order, with the
// company's branding when it could be fetched) into one PDF file and gives
// its path, or none when the file could not be written. It never throws.
using GeneradorFichas =
    std::function<QCoro::Task<std::optional<QString>>(QList<VehiculoListado>, std::optional<EmpresaMarca>)>;

class InventarioCompletoViewModel : public ListaInventario
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(bool soloConsigna READ soloConsigna CONSTANT)
    Q_PROPERTY(QStringList asesores READ asesores NOTIFY asesoresChanged)
    // The adviser filter of the consignment list; empty means every adviser.
    Q_PROPERTY(QString asesor READ asesor WRITE setAsesor NOTIFY filtrosChanged)
    // The "Asesor" picker: "Todos" (no adviser) and then every adviser, and the
    // chosen entry's position.
    Q_PROPERTY(QStringList opcionesAsesor READ opcionesAsesor NOTIFY asesoresChanged)
    Q_PROPERTY(int indiceAsesor READ indiceAsesor WRITE setIndiceAsesor NOTIFY indiceAsesorChanged)
    Q_PROPERTY(QString procesandoId READ textoProcesandoId NOTIFY procesandoIdChanged)
    Q_PROPERTY(bool modoSeleccion READ modoSeleccion NOTIFY modoSeleccionChanged)
    Q_PROPERTY(int cantidadSeleccionados READ cantidadSeleccionados NOTIFY seleccionChanged)
    Q_PROPERTY(bool generandoFicha READ generandoFicha NOTIFY generandoFichaChanged)
    Q_PROPERTY(QUrl fichaGenerada READ fichaGenerada NOTIFY fichaGeneradaChanged)
    Q_PROPERTY(bool hayFicha READ hayFicha NOTIFY fichaGeneradaChanged)
    // The vehicle whose deletion is being confirmed, and the one being sold.
    Q_PROPERTY(bool confirmandoEliminacion READ confirmandoEliminacion NOTIFY vehiculoAEliminarChanged)
    // The delete question, naming the vehicle ("¿Eliminar Nissan Versa 2019?").
    Q_PROPERTY(QString preguntaEliminacion READ preguntaEliminacion NOTIFY vehiculoAEliminarChanged)
    Q_PROPERTY(bool vendiendo READ vendiendo NOTIFY vehiculoAVenderChanged)
    // Title of the sale sheet: brand model year · ref.
    Q_PROPERTY(QString tituloVenta READ tituloVenta NOTIFY vehiculoAVenderChanged)
    // The vehicle being sold, as the sale sheet takes it (a QVariant holding
    // the VehiculoListado); empty when none.
    Q_PROPERTY(QVariant vehiculoAVender READ vehiculoAVender NOTIFY vehiculoAVenderChanged)

public:
    InventarioCompletoViewModel(bool soloConsigna, std::shared_ptr<InventoryRepository> inventario,
                                std::shared_ptr<VehiclesRepository> vehiculos,
                                std::shared_ptr<EmpresaRepository> empresa, std::shared_ptr<CitasRepository> citas,
                                GeneradorFichas generador, QObject *parent = nullptr);

    bool soloConsigna() const { return m_soloConsigna; }
    const QStringList &asesores() const { return m_asesores; }
    QString asesor() const { return filtros().asesor.value_or(QString()); }
    void setAsesor(const QString &asesor);
    QStringList opcionesAsesor() const { return QStringList{QStringLiteral("Todos")} + m_asesores; }
    int indiceAsesor() const;
    void setIndiceAsesor(int indice);
    const std::optional<QString> &procesandoId() const { return m_procesandoId; }
    QString textoProcesandoId() const { return m_procesandoId.value_or(QString()); }
    bool modoSeleccion() const { return m_modoSeleccion; }
    QSet<QString> seleccionados() const;
    int cantidadSeleccionados() const { return int(m_ordenSeleccion.size()); }
    const QHash<QString, VehiculoListado> &datosSeleccionados() const { return m_datosSeleccionados; }
    bool generandoFicha() const { return m_generandoFicha; }
    QUrl fichaGenerada() const { return m_fichaGenerada; }
    bool hayFicha() const { return !m_fichaGenerada.isEmpty(); }
    bool confirmandoEliminacion() const { return m_vehiculoAEliminar.has_value(); }
    QString preguntaEliminacion() const;
    bool vendiendo() const { return m_vehiculoAVender.has_value(); }
    QString tituloVenta() const;
    QVariant vehiculoAVender() const
    {
        return m_vehiculoAVender ? QVariant::fromValue(*m_vehiculoAVender) : QVariant();
    }

    // The listed row with that identifier, else the copy kept by the selection.
    std::optional<VehiculoListado> vehiculoPorId(const QString &id) const override;

    void alternarSeleccion(const VehiculoListado &vehiculo);
    // The vehicles a sheet is printed for: the listed selected rows in list
    // order, then the kept copies of selected vehicles no longer listed, in
    // the order they were selected.
    QList<VehiculoListado> vehiculosParaFicha() const;

    QCoro::Task<void> generarFicha();
    QCoro::Task<void> cargarAsesores();
    QCoro::Task<void> marcarVendido(VehiculoListado vehiculo, QString vendidoPor, Decimal precio);
    // The sale of `vehiculo` recorded on the server past its sheet and its
    // list, handed over whole to the window (`envios`): `lista`, while it
    // lives, shows the row as processing while the sale is on its way, and
    // every list reloads the row once accepted (the vehicle's change,
    // `EditarVehiculoViewModel::claveEnvio`). Its sheet closed as it
    // confirmed: a refusal is the window's notice naming the vehicle, and
    // "Reabrir" opens the sale sheet again (`VendidoPorSheet.qml`) with the
    // name, the price and the reason. With no window to hear it (a list
    // alone, in its tests), the list sends it itself and a refusal is its `error`.
    static QCoro::Task<void> vender(std::shared_ptr<VehiclesRepository> repositorio,
                                    QPointer<InventarioCompletoViewModel> lista, QPointer<EnviosEnCamino> envios,
                                    VehiculoListado vehiculo, QString vendidoPor, Decimal precio);
    // The window hears the sales past their sheet.
    void ponerEnvios(EnviosEnCamino *envios);
    QCoro::Task<void> eliminar(VehiculoListado vehiculo);

    // Screen actions.
    Q_INVOKABLE void alternarModoSeleccion();
    Q_INVOKABLE void seleccionarTodos();
    Q_INVOKABLE void limpiarSeleccion();
    Q_INVOKABLE void alternarSeleccionDe(const QString &vehiculoId);
    Q_INVOKABLE bool estaSeleccionado(const QString &vehiculoId) const;
    Q_INVOKABLE void imprimirFicha();
    // The preview was closed.
    Q_INVOKABLE void limpiarFicha();
    // Shown: page 1 when empty, then (consignment list) the advisers.
    void alAparecer() override;
    // A consigned car was published into the inventory: reload, then advisers.
    Q_INVOKABLE void alPublicarConsigna();
    Q_INVOKABLE void refrescar(const QString &vehiculoId);
    // "Eliminar": keeps the vehicle of that row until the user confirms or cancels.
    Q_INVOKABLE void pedirEliminacion(const QString &vehiculoId);
    Q_INVOKABLE void confirmarEliminacion();
    Q_INVOKABLE void descartarEliminacion();
    // "Vendido": keeps the vehicle of that row for the sale sheet.
    Q_INVOKABLE void pedirVenta(const QString &vehiculoId);
    // The sale sheet confirmed: `precio` is the price as decimal text
    // ("245000.5"). False (and a message) when it does not read as one.
    Q_INVOKABLE bool confirmarVenta(const QString &vendidoPor, const QString &precio);
    Q_INVOKABLE void descartarVenta();

signals:
    void asesoresChanged();
    void indiceAsesorChanged();
    void procesandoIdChanged();
    void modoSeleccionChanged();
    void seleccionChanged();
    void generandoFichaChanged();
    void fichaGeneradaChanged();
    void vehiculoAEliminarChanged();
    void vehiculoAVenderChanged();

private:
    void ponerProcesando(std::optional<QString> id);
    void ponerGenerandoFicha(bool valor);
    void ponerAsesores(QStringList asesores);
    void avisarSeleccion();
    QCoro::Task<void> aparecer();
    QCoro::Task<void> recargarTrasPublicar();

    bool m_soloConsigna;
    std::shared_ptr<VehiclesRepository> m_vehiculos;
    std::shared_ptr<EmpresaRepository> m_empresa;
    std::shared_ptr<CitasRepository> m_citas;
    GeneradorFichas m_generador;
    QPointer<EnviosEnCamino> m_envios;

    QStringList m_asesores;
    quint64 m_generacionAsesores = 0;
    std::optional<QString> m_procesandoId;
    // The vehicle whose sale, handed to the window, the row shows on its way.
    std::optional<QString> m_ventaEnCamino;
    bool m_modoSeleccion = false;
    // The selection: identifiers in the order chosen, and a copy of each row
    // taken when it was selected.
    QStringList m_ordenSeleccion;
    QHash<QString, VehiculoListado> m_datosSeleccionados;
    bool m_generandoFicha = false;
    QUrl m_fichaGenerada;
    std::optional<VehiculoListado> m_vehiculoAEliminar;
    std::optional<VehiculoListado> m_vehiculoAVender;
};
