#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One button of a notice.
struct AccionAviso
{
    QString identificador;
    QString titulo;
    // Choosing it brings the application to the front.
    bool primerPlano = false;
    bool operator==(const AccionAviso &) const = default;
};

// A kind of notice and the buttons it shows besides the tap on the notice itself.
struct CategoriaAviso
{
    QString identificador;
    QList<AccionAviso> acciones;
    bool operator==(const CategoriaAviso &) const = default;
};

// One notice to show now.
struct AvisoLocal
{
    QString identificador; // ours, unique per notice
    QString titulo;
    QString cuerpo;
    QString categoria;  // empty: no buttons of a category
    QVariantMap payload; // handed back, unchanged, when the notice is answered
    bool sonido = true;
};

// The desktop's notification service as the application uses it: categories,
// notices shown at once, and the answers of the user. An answer carries the
// action's identifier (`kAccionPredeterminada` for a click on the notice
// itself) and the payload of the notice that was answered.
class CentroNotificaciones : public QObject
{
    Q_OBJECT

public:
    // The identifier of a click on the notice itself.
    static constexpr const char *kAccionPredeterminada = "default";

    using QObject::QObject;

    // Replaces the whole set of categories.
    virtual void establecerCategorias(const QList<CategoriaAviso> &categorias) = 0;
    // Shows the notice; without a notification service it is dropped silently.
    virtual void enviar(const AvisoLocal &aviso) = 0;

signals:
    // Emitted before `respuesta` when the answer should bring the window to the front.
    void activarAplicacion();
    void respuesta(const QString &accion, const QVariantMap &payload);
};

// org.freedesktop.Notifications on the session bus. The payloads never travel
// over the bus: each shown notice's payload is kept here by the id the service
// gave it, until the service reports the notice closed. Only the service that
// owns the well-known name is listened to. Body text is escaped when the
// service reads markup in it.
class CentroNotificacionesFreedesktop final : public CentroNotificaciones
{
    Q_OBJECT

public:
    static constexpr const char *kServicio = "org.freedesktop.Notifications";
    static constexpr const char *kRuta = "/org/freedesktop/Notifications";
    static constexpr const char *kInterfaz = "org.freedesktop.Notifications";
    // Label of the button for a click on the notice, for services that draw one.
    static constexpr const char *kTituloPredeterminado = "Abrir";

    // `nombreAplicacion` and `icono` go with every notice.
    explicit CentroNotificacionesFreedesktop(QDBusConnection bus, QString nombreAplicacion, QString icono,
                                             QObject *parent = nullptr);

    void establecerCategorias(const QList<CategoriaAviso> &categorias) override;
    void enviar(const AvisoLocal &aviso) override;

    // Notices shown and not yet closed.
    int avisosAbiertos() const { return int(m_payloads.size()); }

private slots:
    void alInvocarAccion(uint id, const QString &accion);
    void alCerrarse(uint id, uint motivo);

private:
    void pedirCapacidades();
    void mandar(const AvisoLocal &aviso);

    QDBusConnection m_bus;
    QString m_nombre;
    QString m_icono;
    QList<CategoriaAviso> m_categorias;
    // Until the service has told what it can do, notices wait here.
    std::optional<QStringList> m_capacidades;
    bool m_pidiendoCapacidades = false;
    QList<AvisoLocal> m_enEspera;
    struct Abierto
    {
        QVariantMap payload;
        QStringList acciones;        // what the notice offered
        QStringList accionesAlFrente; // those that bring the window to the front
    };
    QHash<uint, Abierto> m_payloads;
    QList<uint> m_orden; // oldest first, to bound what is kept
};
