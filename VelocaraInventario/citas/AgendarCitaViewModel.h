#pragma once

// Booking one appointment in a free 30-minute slot of the branch: the day
// looked at, that day's slots as the server reports them, the chosen slot, the
// kind and the notes. The consignment screens use it without a unit, only as
// the day and slot picker.

#include "CitasRepository.h"
#include "EnviosEnCamino.h"
#include "VehiculoListado.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AgendarCitaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    // The unit's brand, model and year; empty without a unit.
    Q_PROPERTY(QString tituloUnidad READ tituloUnidad CONSTANT)
    // 0 Taller, 1 Detallado, 2 Lavado.
    Q_PROPERTY(int tipo READ tipo WRITE setTipo NOTIFY tipoChanged)
    Q_PROPERTY(QStringList tipos READ tipos CONSTANT)
    // The calendar day looked at (this computer's calendar).
    Q_PROPERTY(QDateTime fecha READ fechaQml WRITE setFechaQml NOTIFY fechaChanged)
    Q_PROPERTY(QDateTime diaMinimo READ diaMinimoQml CONSTANT)
    Q_PROPERTY(QDateTime diaMaximo READ diaMaximoQml CONSTANT)
    // Slots: {indice, hora, detalle, estado, libre, ocupada, elegida, accesible}.
    Q_PROPERTY(QVariantList casillas READ casillas NOTIFY casillasChanged)
    Q_PROPERTY(bool muestraGrilla READ muestraGrilla NOTIFY casillasChanged)
    Q_PROPERTY(bool hayDisponibilidad READ hayDisponibilidad NOTIFY casillasChanged)
    Q_PROPERTY(QString pie READ pie NOTIFY casillasChanged)
    Q_PROPERTY(bool haySeleccion READ haySeleccion NOTIFY casillasChanged)
    Q_PROPERTY(QString notas READ notas WRITE setNotas NOTIFY notasChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    Q_PROPERTY(bool puedeAgendar READ puedeAgendar NOTIFY puedeAgendarChanged)
    // A kind other than the first, a chosen slot or notes: what closing
    // the sheet would lose.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What of it is not saved, in the words of the question before leaving
    // (`QueSePierde`): the kind of appointment, the slot, the notes.
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)

public:
    // `ahora` is the moment the model is made: its day is the first one shown
    // and the start of the days that can be chosen.
    AgendarCitaViewModel(std::optional<VehiculoListado> vehiculo, std::shared_ptr<CitasRepository> repository,
                         QDateTime ahora = QDateTime::currentDateTime(), QObject *parent = nullptr);

    QString tituloUnidad() const;
    int tipo() const;
    void setTipo(int i);
    TipoCita tipoCita() const { return m_tipo; }
    QStringList tipos() const;
    QDate fecha() const { return m_fecha.toLocalTime().date(); }
    void setFecha(const QDate &dia);
    // Any moment: only its calendar day matters; another day reloads.
    void ponerFecha(const QDateTime &instante);
    QDate diaMinimo() const { return m_hoy; }
    // The same days as QML dates (local noon).
    QDateTime fechaQml() const { return QDateTime(fecha(), QTime(12, 0)); }
    void setFechaQml(const QDateTime &d) { setFecha(d.toLocalTime().date()); }
    QDateTime diaMinimoQml() const { return QDateTime(diaMinimo(), QTime(12, 0)); }
    QDateTime diaMaximoQml() const { return QDateTime(diaMaximo(), QTime(12, 0)); }
    QDate diaMaximo() const { return m_hoy.addDays(60); }
    QVariantList casillas() const;
    bool muestraGrilla() const { return m_disponibilidad && m_disponibilidad->atiende; }
    bool hayDisponibilidad() const { return m_disponibilidad.has_value(); }
    const std::optional<DisponibilidadCitas> &disponibilidad() const { return m_disponibilidad; }
    QString pie() const;
    int cantidadLibres() const;
    bool haySeleccion() const { return m_seleccionada.has_value(); }
    const std::optional<QDateTime> &seleccionada() const { return m_seleccionada; }
    QString notas() const { return m_notas; }
    void setNotas(const QString &v);
    bool cargando() const { return m_cargando; }
    bool guardando() const { return m_guardando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool cambiosSinGuardar() const;
    QStringList queSinGuardar() const;
    bool puedeAgendar() const { return m_seleccionada && !m_guardando && m_vehiculo; }

    QCoro::Task<void> cargar() { return recargar(true); }
    // Loads the slots of the day looked at; drops the chosen slot. Only the
    // newest request's reply is shown, so a late reply for another day never
    // replaces the grid.
    QCoro::Task<void> recargar(bool limpiarError);
    // Books the chosen slot for the unit; none when nothing was booked.
    QCoro::Task<std::optional<Cita>> agendar();

    Q_INVOKABLE void pedirCarga() { cargar(); }
    // Chooses the slot at `indice` when it is free.
    Q_INVOKABLE void elegir(int indice);
    // Books; `agendada` then `cerrar` follow a success.
    Q_INVOKABLE void agendarCita();
    // The window hears the booking past the sheet.
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }
    // The sheet opened again from a failure's notice: the kind, the notes,
    // the day and the slot it held (a `BorradorCita`), and that failure's text.
    Q_INVOKABLE void restaurar(const QVariant &borrador, const QString &falla);
    // For the consignment forms: their slot picker opened again on `dia`,
    // showing `falla`, with the slot `inicio` chosen again while it is free.
    void restaurarDia(const QDate &dia, const QString &falla, const QDateTime &inicio = {});

signals:
    void cambiosSinGuardarChanged();
    void tipoChanged();
    void fechaChanged();
    void casillasChanged();
    void notasChanged();
    void cargandoChanged();
    void guardandoChanged();
    void errorChanged();
    void puedeAgendarChanged();
    void agendada();
    void cerrar();

private:
    void ponerCargando(bool v);
    void ponerGuardando(bool v);
    void ponerError(std::optional<QString> e);
    void ponerSeleccion(std::optional<QDateTime> s);
    void elegirAlCargar();

    const std::optional<VehiculoListado> m_vehiculo;
    const std::shared_ptr<CitasRepository> m_repository;
    const QDate m_hoy;
    TipoCita m_tipo = TipoCita::taller;
    QDateTime m_fecha;
    std::optional<DisponibilidadCitas> m_disponibilidad;
    std::optional<QDateTime> m_seleccionada;
    // The slot to choose once the day's slots arrive (a reopened sheet's).
    std::optional<QDateTime> m_elegirAlCargar;
    QString m_notas;
    bool m_cargando = false;
    bool m_guardando = false;
    std::optional<QString> m_error;
    quint64 m_generacion = 0;
    QPointer<EnviosEnCamino> m_envios;
};
