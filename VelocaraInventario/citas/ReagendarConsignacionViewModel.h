#pragma once

// Moving a consignment visit to another free slot of the branch.

#include "AgendarCitaViewModel.h"
#include "CitasRepository.h"
#include "EnviosEnCamino.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ReagendarConsignacionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    // The visit as it was when the sheet opened, naming its day.
    Q_PROPERTY(QVariantMap fila READ fila CONSTANT)
    Q_PROPERTY(AgendarCitaViewModel *horario READ horario CONSTANT)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)

public:
    ReagendarConsignacionViewModel(Cita cita, std::shared_ptr<CitasRepository> repository,
                                   QDateTime ahora = QDateTime::currentDateTime(), QObject *parent = nullptr);

    QVariantMap fila() const;
    AgendarCitaViewModel *horario() { return m_horario; }
    bool guardando() const { return m_guardando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }

    // The server's moved visit; none without a chosen slot or on failure
    // (the day's slots then reload and the choice is dropped).
    QCoro::Task<std::optional<Cita>> reagendar();
    // Moves; `reagendada` then `cerrar` follow a success.
    Q_INVOKABLE void reagendarCita();
    // The window hears the move past the sheet.
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }
    // The sheet opened again from a failure's notice: the day it showed (a
    // `BorradorCita`) and that failure's text.
    Q_INVOKABLE void restaurar(const QVariant &borrador, const QString &falla);

signals:
    void guardandoChanged();
    void errorChanged();
    void reagendada();
    void cerrar();

private:
    void ponerGuardando(bool v);
    void ponerError(std::optional<QString> e);

    const Cita m_cita;
    const std::shared_ptr<CitasRepository> m_repository;
    AgendarCitaViewModel *m_horario;
    bool m_guardando = false;
    std::optional<QString> m_error;
    QPointer<EnviosEnCamino> m_envios;
};
