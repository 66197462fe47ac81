#pragma once

// The saves of the vehicle edit form, past the form: a save runs to its end
// whether its form is still open or not. Every accepted save reaches the
// lists (`vehiculoGuardado`), and a failure that its form cannot show (the
// form was left, or another page covers it) is told in the window (`aviso`).
// Quitting while a save is on its way would cut it: `enCamino` says so.
// A form opened again for a vehicle whose save is on its way waits for that
// save's answer (`enCaminoDe`, `terminado`) before it reads the vehicle, so
// it never shows, nor saves over, the values from before that save.

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GuardadosVehiculo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la fábrica del inventario")
    Q_PROPERTY(bool enCamino READ enCamino NOTIFY enCaminoChanged)
    // The failures not yet dismissed, one line each, newest last.
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)
    Q_PROPERTY(bool hayAviso READ hayAviso NOTIFY avisoChanged)

public:
    using QObject::QObject;

    bool enCamino() const { return m_enCamino > 0; }
    QString aviso() const { return m_avisos.join(QLatin1Char('\n')); }
    bool hayAviso() const { return !m_avisos.isEmpty(); }

    // A save of this vehicle was sent.
    void empezar(const QString &vehiculoId);
    // Whether a save of this vehicle is on its way.
    bool enCaminoDe(const QString &vehiculoId) const { return m_porVehiculo.value(vehiculoId) > 0; }
    // That save answered: `falla` holds its failure's text (none: accepted);
    // `titulo` names the vehicle; `aLaVista`, its form is on show and says
    // the failure itself.
    void terminar(const QString &vehiculoId, const QString &titulo, const std::optional<QString> &falla,
                  bool aLaVista);

    // The vehicle changed on the server by another way of the form (its tag).
    void cambioEnElServidor(const QString &vehiculoId) { emit vehiculoGuardado(vehiculoId); }

    // The user closed the notice.
    Q_INVOKABLE void cerrarAviso();

signals:
    void enCaminoChanged();
    void avisoChanged();
    // The server accepted a change of this vehicle: who shows it reloads it.
    void vehiculoGuardado(const QString &vehiculoId);
    // A save of this vehicle answered, accepted or not.
    void terminado(const QString &vehiculoId);

private:
    int m_enCamino = 0;
    QHash<QString, int> m_porVehiculo;
    QStringList m_avisos;
};
