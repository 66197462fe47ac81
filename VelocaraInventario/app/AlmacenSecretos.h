#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// What reading one secret item gave.
struct LecturaSecreto
{
    enum class Resultado {
        Encontrado,   // `datos` holds the item's bytes
        NoEncontrado, // the service answered and holds no such item
        SinServicio,  // no secret service answered, or it failed; `detalle` says why
    };
    Resultado resultado = Resultado::NoEncontrado;
    QByteArray datos;
    QString detalle;
};

// A place for small secrets kept on this device, one item per key. Calls are
// synchronous: they return once the store has answered.
class AlmacenSecretos
{
public:
    virtual ~AlmacenSecretos() = default;

    virtual LecturaSecreto leer(const QString &clave) = 0;
    // Empty when the item was written; otherwise a Spanish sentence for the user.
    virtual std::optional<QString> escribir(const QString &clave, const QByteArray &datos) = 0;
};

// The system's secret service (freedesktop Secret Service, through QtKeychain),
// items under `servicio`. Never falls back to a clear-text file.
class AlmacenKeychain final : public AlmacenSecretos
{
public:
    explicit AlmacenKeychain(QString servicio);

    const QString &servicio() const { return m_servicio; }

    LecturaSecreto leer(const QString &clave) override;
    std::optional<QString> escribir(const QString &clave, const QByteArray &datos) override;

private:
    QString m_servicio;
};

// Items kept in this process only: the store of the tests, and where accounts
// live for the run when the system has no secret service.
class AlmacenEnMemoria : public AlmacenSecretos
{
public:
    LecturaSecreto leer(const QString &clave) override;
    std::optional<QString> escribir(const QString &clave, const QByteArray &datos) override;

private:
    QHash<QString, QByteArray> m_items;
};
