#pragma once

// The consignment visits: the working list (overdue visits to reschedule and
// programmed ones by day, with arrival, deletion and publishing), and the
// cars that already arrived and wait to be published. Both load the same way
// and reload after every change, also after a failure.

#include "CitasRepository.h"
#include "DiasEnSuLugar.h"
#include "ListaEnSuLugar.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ListaConsignasBase : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Base de las listas de consignaciones")
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    Q_PROPERTY(bool vacia READ vacia NOTIFY citasChanged)

public:
    bool cargando() const { return m_cargando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool vacia() const { return m_citas.isEmpty(); }
    const QList<Cita> &citas() const { return m_citas; }
    std::optional<Cita> citaPorId(const QString &id) const;

    QCoro::Task<void> cargar();
    // Tells the server which inventory vehicle was made from the visit, then reloads.
    QCoro::Task<void> marcarPublicada(QString id, QString vehiculoId);

    Q_INVOKABLE void pedirCarga() { cargar(); }

    // A visit was published elsewhere: reloads, then says `consignaMarcada`.
    void recargarTrasPublicar() { recargarYAvisar(); }

signals:
    void consignaMarcada();
    void cargandoChanged();
    void errorChanged();
    void citasChanged();

protected:
    ListaConsignasBase(std::shared_ptr<CitasRepository> repository, QString errorCarga, QString errorPublicada,
                       QObject *parent);
    virtual QCoro::Task<QList<Cita>> pedirLista(std::shared_ptr<CitasRepository> repo) = 0;
    // Sends one change, sets its failure text (or clears the text), then
    // reloads; with `conservarFalla` a failure's text outlives a good reload.
    QCoro::Task<void> cambiar(std::function<QCoro::Task<Cita>(std::shared_ptr<CitasRepository>)> peticion,
                              QString respaldo, bool conservarFalla = false);
    void ponerError(std::optional<QString> e);
    QCoro::Task<void> recargarYAvisar();

    const std::shared_ptr<CitasRepository> m_repository;

private:
    void ponerCargando(bool v);

    const QString m_errorCarga;
    const QString m_errorPublicada;
    QList<Cita> m_citas;
    bool m_cargando = false;
    std::optional<QString> m_error;
};

class ConsignacionesViewModel : public ListaConsignasBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    // Owners who did not come, latest first; each row names its day. Updated in place.
    Q_PROPERTY(ListaEnSuLugar *filasVencidas READ filasVencidas CONSTANT)
    // Programmed visits by day, days ascending, updated in place: {id (the day's
    // key), titulo, filas (that day's visits, a ListaEnSuLugar)}.
    Q_PROPERTY(ListaEnSuLugar *diasProgramados READ diasProgramados CONSTANT)
    // What the last "Llegó" did, said once it is done; empty otherwise.
    Q_PROPERTY(QString avisoLlegada READ avisoLlegada NOTIFY avisoLlegadaChanged)

public:
    // `tomarPendiente` hands over the visit a tapped notice asked to open, once.
    ConsignacionesViewModel(std::shared_ptr<CitasRepository> repository,
                            std::function<std::optional<QString>()> tomarPendiente = {}, QObject *parent = nullptr);

    QList<Cita> listaVencidas() const;
    QList<QPair<QString, QList<Cita>>> listaProgramadasPorDia() const;
    QVariantList vencidas() const;
    QVariantList programadasPorDia() const;
    ListaEnSuLugar *filasVencidas() const { return m_filasVencidas; }
    ListaEnSuLugar *diasProgramados() const { return m_programadas.dias(); }
    QString avisoLlegada() const { return m_avisoLlegada; }

    QCoro::Task<void> completar(QString id);
    QCoro::Task<void> cancelar(QString id);
    // The load of each appearance; then the visit a tapped notice left
    // pending opens its publishing, unless it is overdue.
    QCoro::Task<void> cargarAlAparecer();

    Q_INVOKABLE void aparecer() { cargarAlAparecer(); }
    Q_INVOKABLE void completarCita(const QString &id) { completar(id); }
    Q_INVOKABLE void cancelarCita(const QString &id) { cancelar(id); }
    // Texts of a visit's dialogs: {titulo, mensajeOpciones, mensajeEliminar}.
    Q_INVOKABLE QVariant textos(const QString &id) const;

signals:
    void abrirPublicacion(const QString &id);
    void avisoLlegadaChanged();

protected:
    QCoro::Task<QList<Cita>> pedirLista(std::shared_ptr<CitasRepository> repo) override;

private:
    void ponerAvisoLlegada(const QString &aviso);
    // The rows from the loaded visits: only those that changed are touched.
    void ponerFilas();

    std::function<std::optional<QString>()> m_tomarPendiente;
    QString m_avisoLlegada;
    ListaEnSuLugar *const m_filasVencidas = new ListaEnSuLugar(this);
    DiasEnSuLugar m_programadas{this};
};

class ConsignasRecibidasViewModel : public ListaConsignasBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    // Arrived cars not yet published, each row naming its day.
    Q_PROPERTY(QVariantList pendientes READ pendientes NOTIFY citasChanged)

public:
    explicit ConsignasRecibidasViewModel(std::shared_ptr<CitasRepository> repository, QObject *parent = nullptr);

    QList<Cita> listaPendientes() const;
    QVariantList pendientes() const;

protected:
    QCoro::Task<QList<Cita>> pedirLista(std::shared_ptr<CitasRepository> repo) override;
};
