#pragma once

#include "AjustesTaller.h"
#include "AlmacenTaller.h"
#include "EnviosEnCamino.h"
#include "Notificaciones.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace Varteko {

// The signed-in workshop.
struct TallerCuenta
{
    QString id;
    QString nombre;
    bool operator==(const TallerCuenta &) const = default;
    QByteArray aJson() const;
    static std::optional<TallerCuenta> desdeJson(const QByteArray &json);
};

// The workshop signed in on this device, its e-mail and the host's sign-out
// callback. Every change of workshop moves `generacion` on: work that started
// for one session checks it before it writes anything.
class Sesion : public QObject
{
    Q_OBJECT

public:
    static Sesion &shared();

    std::optional<TallerCuenta> taller() const { return m_taller; }
    std::optional<QString> correo() const { return m_correo; }
    quint64 generacion() const { return m_generacion; }
    std::function<void()> alCerrarSesion;
    // The sample data an empty store is filled from (demonstration only).
    QString archivoSemilla;
    // The window's record of requests past their sheets (none without a host).
    QPointer<EnviosEnCamino> envios;
    // The appointments of the workshop on show (its `EspacioTaller`'s): a
    // sheet opened again from a notice books through it.
    QPointer<QObject> agenda;

    void iniciar(const TallerCuenta &taller, const std::optional<QString> &correo);
    Q_INVOKABLE void cerrar();

    // The application data folder the workshops live under (tests move it).
    static QString carpetaBase();
    static void establecerCarpetaBase(const QString &carpeta);
    // "<base>/talleres/<checked id>", created (0700).
    static QString directorioTaller(const QString &tallerId);
    // Opens the workshop's own store.
    static std::unique_ptr<AlmacenTaller> contenedor(const TallerCuenta &taller);
    // The identifier saved under "sesion.taller", if readable.
    static std::optional<QString> tallerIdGuardado();
    // The settings of the saved workshop (a shared file when none is saved).
    static AjustesTaller ajustes();
    static AjustesTaller ajustesDe(const QString &tallerId);

signals:
    void tallerChanged();
    void correoChanged();
    // Sign-out is under way: the workshop's own reminders are to be removed.
    void cerrando();

private:
    using QObject::QObject;

    std::optional<TallerCuenta> m_taller;
    std::optional<QString> m_correo;
    quint64 m_generacion = 0;
};

// What the host hands over for a workshop account.
struct ConfiguracionHost
{
    QString urlBase;
    QString apiKey;
    QString apiSecret;
    QString tallerId;
    QString nombre;
    std::optional<QString> correo;
    std::function<void()> alCerrarSesion;
    // The host's notification layer.
    SalidaAvisos avisos;
    // The host's tag scanner, when it has one: given the module's VIN
    // callback, it starts a scan (this desktop has no reader: none).
    std::function<void(std::function<bool(std::optional<QString>)>)> escanerNFC;
    // The window's record of the requests that go on past their sheets:
    // their failures are told to the user wherever the user went.
    QPointer<EnviosEnCamino> envios;
    // Demonstration only: a file of sample data that fills this device's
    // empty workshop store (empty: a real workshop starts empty).
    QString archivoSemilla;
};

// The application's general settings file (QSettings' own) holds the signed-in
// workshop and its e-mail: before anything is written to it, its folder is
// made 0700 and the file 0600 (created so when missing; Qt's atomic rewrite
// keeps the mode of the file it replaces).
void protegerAjustesGenerales();

// The module entry: configures the server client and the session, and
// returns the workshop to show.
TallerCuenta configurarTaller(const ConfiguracionHost &host);
// The scanner handed over by the last configuration.
const std::function<void(std::function<bool(std::optional<QString>)>)> &escanerNFC();

} // namespace Varteko
