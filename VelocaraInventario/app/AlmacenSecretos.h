#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

// What reading one secret item gave.
struct LecturaSecreto
{
    enum class Resultado {
        Encontrado,   // `datos` holds the item's bytes
        NoEncontrado, // the service answered and holds no such item
        SinServicio,  // no secret service answered; `detalle` says why
        // The service answered but did not hand the item over (its unlock
        // prompt was cancelled, it denied access or failed): what it holds is
        // unknown. `detalle` says what happened, in Spanish, for the user.
        Fallida,
    };
    Resultado resultado = Resultado::NoEncontrado;
    QByteArray datos;
    QString detalle;
};

// A place for small secrets kept on this device, one item per key. Calls are
// asynchronous: the event loop keeps running while the store answers (a
// secret service may show its own unlock prompt meanwhile).
class AlmacenSecretos
{
public:
    virtual ~AlmacenSecretos() = default;

    virtual QCoro::Task<LecturaSecreto> leer(QString clave) = 0;
    // Empty when the item was written; otherwise a Spanish sentence for the
    // user (`escrituraCancelada()` when the user cancelled the unlock prompt).
    virtual QCoro::Task<std::optional<QString>> escribir(QString clave, QByteArray datos) = 0;
    // True when the store holds no such item afterwards (also when it held none).
    virtual QCoro::Task<bool> borrar(QString clave) = 0;
};

// What a write answers when the user cancelled the keyring's unlock prompt:
// the keyring is there, locked.
QString escrituraCancelada();

// The system's secret service (freedesktop Secret Service, through QtKeychain;
// reads go straight to the service where they can, see
// LecturaServicioSecretos.h), items under `servicio`. Never falls back to a
// clear-text file.
class AlmacenKeychain final : public AlmacenSecretos
{
public:
    explicit AlmacenKeychain(QString servicio);

    const QString &servicio() const { return m_servicio; }

    QCoro::Task<LecturaSecreto> leer(QString clave) override;
    QCoro::Task<std::optional<QString>> escribir(QString clave, QByteArray datos) override;
    QCoro::Task<bool> borrar(QString clave) override;

    // What a read that QtKeychain answered with this error (a
    // QKeychain::Error other than NoError) gave.
    static LecturaSecreto lecturaConError(int error, const QString &texto);

private:
    QString m_servicio;
};

// Items kept in this process only: the store of the tests, and where accounts
// live for the run when the system has no secret service. Answers at once.
class AlmacenEnMemoria : public AlmacenSecretos
{
public:
    QCoro::Task<LecturaSecreto> leer(QString clave) override;
    QCoro::Task<std::optional<QString>> escribir(QString clave, QByteArray datos) override;
    QCoro::Task<bool> borrar(QString clave) override;

    // The same, without a task (test fixtures).
    LecturaSecreto leerAhora(const QString &clave) const;
    void escribirAhora(const QString &clave, const QByteArray &datos) { m_items.insert(clave, datos); }

private:
    QHash<QString, QByteArray> m_items;
};
