#pragma once

#include "Codec.h"
#include "ErrorDescrito.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class VigiaDescarga;

// The Linux package of a published build: a zip whose top level holds the
// installed program folder ("velocarainventario" and its "BUILD" file).
struct PaqueteLinux
{
    QString url;
    std::optional<QString> sha256; // 64 hexadecimal digits
    std::optional<qint64> bytes;   // exact size of the zip

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("url", &PaqueteLinux::url), codec::campo("sha256", &PaqueteLinux::sha256),
                          codec::campo("bytes", &PaqueteLinux::bytes)};
    }
};

// The update manifest "/app/version.json". "ios" and "mac" are required by the
// manifest's format; this build installs only from "linux".
struct VersionPublicada
{
    qint64 build = 0;
    QString ios;
    QString mac;
    std::optional<PaqueteLinux> paqueteLinux;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("build", &VersionPublicada::build), codec::campo("ios", &VersionPublicada::ios),
                          codec::campo("mac", &VersionPublicada::mac),
                          codec::campo("linux", &VersionPublicada::paqueteLinux)};
    }
};

// A failure of an installation, with its sentence for the user.
class ErrorActualizacion : public ErrorDescrito
{
public:
    enum Codigo {
        DescargaIncompleta = 1,
        NoSePudoIniciar = 2,
        DescargaDemasiadoGrande = 3,
        DescargaAlterada = 4,
        DireccionInsegura = 5,
        Sistema = 6,
        Cancelada = 7, // the user stopped it: nothing to tell
    };

    explicit ErrorActualizacion(Codigo codigo, QString texto = {});
    Codigo codigo() const { return m_codigo; }
    QString descripcion() const override { return m_texto; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    // Whether the download may still be offered for a manual installation: not
    // when the file is not what was published, or would travel unprotected.
    bool ofrecerDescarga() const
    {
        return m_codigo != DescargaAlterada && m_codigo != DescargaDemasiadoGrande && m_codigo != DireccionInsegura
            && m_codigo != Cancelada;
    }

private:
    Codigo m_codigo;
    QString m_texto;
    QByteArray m_utf8;
};

// What the updater asks of the system. The real one works on this process and
// its installed program folder; tests replace it.
class PlataformaActualizacion
{
public:
    virtual ~PlataformaActualizacion();
    virtual bool esInstalacionDeTienda() const;
    virtual qint64 buildActual() const;
    // The installed program folder: the folder of the running executable.
    virtual QString carpetaPrograma() const;
    virtual bool puedeActualizarse() const;
    virtual QString carpetaTemporal() const;
    virtual qint64 idProceso() const;
    virtual bool lanzarScript(const QString &script, const QStringList &argumentos);
    virtual void abrirDescarga(const QUrl &url);
    // Ends the application with exit status 0.
    virtual void terminar();
};

// Learns from the server's manifest whether a newer build is published, offers
// it, downloads its zip into a fresh private work folder, starts the update
// script there in a session of its own and ends the application.
class ActualizacionApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La aplicación tiene una sola")
    Q_PROPERTY(bool mostrarAviso READ mostrarAviso NOTIFY mostrarAvisoChanged)
    Q_PROPERTY(bool instalando READ instalando NOTIFY instalandoChanged)
    // Share of the download received, from 0 to 1; -1 while its size is unknown.
    Q_PROPERTY(double progreso READ progreso NOTIFY progresoChanged)
    Q_PROPERTY(QString errorActualizacion READ errorActualizacion NOTIFY errorActualizacionChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorActualizacionChanged)
    Q_PROPERTY(QString mensajeAviso READ mensajeAviso NOTIFY disponibleChanged)

public:
    static constexpr qint64 kTamanoMinimo = 1000000;
    static constexpr qint64 kLimiteDescarga = 512LL * 1024 * 1024; // limites::kPaquete
    static constexpr auto kPrefijoCarpeta = "actualizacion-velocara-";

    explicit ActualizacionApp(QString base, std::unique_ptr<PlataformaActualizacion> plataforma = {},
                              QObject *parent = nullptr);
    ~ActualizacionApp() override;

    bool mostrarAviso() const { return m_mostrarAviso; }
    bool instalando() const { return m_instalando; }
    double progreso() const { return m_progreso; }
    QString errorActualizacion() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    QString mensajeAviso() const;
    const std::optional<VersionPublicada> &disponible() const { return m_disponible; }
    std::optional<qint64> descartada() const { return m_descartada; }
    PlataformaActualizacion &plataforma() { return *m_plataforma; }

    // The check: the newer build when one is published for this platform.
    // With `avisar` the prompt opens unless the user turned that build down.
    QCoro::Task<std::optional<VersionPublicada>> comprobar(bool avisar);
    // The prompt's "Actualizar": installs what the last check found.
    Q_INVOKABLE void actualizar();
    // The prompt's "Ahora no": this build is not offered again in this run.
    Q_INVOKABLE void ahoraNo();
    Q_INVOKABLE void cerrarAviso();
    Q_INVOKABLE void cerrarError();
    // The download panel's "Cancelar": stops the download under way; the
    // installed program stays as it is and nothing is reported.
    Q_INVOKABLE void cancelarInstalacion();
    // Downloads the package, hands it to the update script and ends the application.
    QCoro::Task<void> instalar(PaqueteLinux paquete);
    // A tapped update notice: installs a newer build without asking, also one
    // turned down before.
    QCoro::Task<void> instalarSinPreguntar();

    // Checks now (the window has just been shown) and on every return of the
    // application to the foreground.
    // `ventana`: the main window, whose return from minimised or hidden is a
    // return to the foreground (a mere change of the active window is not).
    void empezar(QWindow *ventana = nullptr);

    // Another system to work on, before any installation starts (tests: a
    // program folder that may be replaced and a script that never starts).
    void usarPlataforma(std::unique_ptr<PlataformaActualizacion> plataforma)
    {
        if (plataforma && !m_instalando)
            m_plataforma = std::move(plataforma);
    }

    // Tests shorten these.
    void setLimiteManifiestoMs(int ms) { m_limiteManifiestoMs = ms; }
    void setLimiteDescarga(qint64 bytes) { m_limiteDescarga = bytes; }
    // The package's whole-transfer limit (30 min) and inactivity limit (60 s).
    void setLimitesTiempoDescarga(std::chrono::milliseconds total, std::chrono::milliseconds inactividad)
    {
        m_limiteTotalDescarga = total;
        m_limiteInactividadDescarga = inactividad;
    }

    // Functions that use no instance state.
    static bool esInstalacionDeTienda();
    static qint64 buildActual();
    // A build number written as decimal text; anything else counts as 0.
    static qint64 buildDesdeTexto(QStringView texto);
    // Whether `carpeta` is an installed program folder that the user can replace.
    static bool puedeActualizarse(const QString &carpeta);
    // The installed program folder of a program that runs from `carpetaDelPrograma`:
    // itself, or, where the installation keeps its versions inside it (see
    // actualizar.sh), the folder that holds them and their links.
    static QString carpetaInstalacion(const QString &carpetaDelPrograma);
    // What starts this installation: its folder's "velocarainventario", which
    // stays in place across updates.
    static QString programaInstalado();
    // Starts the script with bash in a new session, detached; true when started.
    static bool lanzarScript(const QString &script, const QStringList &argumentos);
    // Only https, or plain http to this machine (tests).
    static bool esDireccionSegura(const QUrl &url);
    // The update script, as it is written into the work folder.
    static QByteArray textoScript();
    // A fresh work folder "actualizacion-velocara-XXXXXX" in `temporal`, readable
    // by the user only; earlier ones of this user are removed first.
    static QString crearCarpetaDeTrabajo(const QString &temporal);

signals:
    void mostrarAvisoChanged();
    void instalandoChanged();
    void progresoChanged();
    void errorActualizacionChanged();
    void disponibleChanged();

private:
    void alCambiarEstado(Qt::ApplicationState estado);
    void alCambiarVisibilidad(QWindow::Visibility visibilidad);
    void alVolverAlPrimerPlano();
    QCoro::Task<void> descargar(QUrl url, PaqueteLinux paquete, QString destino);
    void ponerMostrarAviso(bool valor);
    void ponerInstalando(bool valor);
    void ponerProgreso(double valor);
    void ponerError(std::optional<QString> texto);
    void ponerDisponible(std::optional<VersionPublicada> version);

    QString m_base;
    std::unique_ptr<PlataformaActualizacion> m_plataforma;
    QNetworkAccessManager *m_red = nullptr;
    bool m_mostrarAviso = false;
    bool m_instalando = false;
    double m_progreso = -1;
    std::optional<QString> m_error;
    std::optional<VersionPublicada> m_disponible;
    std::optional<qint64> m_descartada;
    int m_limiteManifiestoMs = 15000;
    qint64 m_limiteDescarga = kLimiteDescarga;
    std::chrono::milliseconds m_limiteTotalDescarga{30 * 60 * 1000};
    std::chrono::milliseconds m_limiteInactividadDescarga{60000};
    // The download under way, while there is one.
    QPointer<VigiaDescarga> m_vigia;
    bool m_dejoPrimerPlano = false;
    bool m_empezado = false;
};
