#pragma once

// The requests of the dealership's sheets past their sheet: a booking, a
// visit moved to another slot, a new consignment visit, a partner's payment,
// a vehicle's sale.
// Closing a sheet while its request is on its way loses nothing: the request
// runs to its end, and a failure that its sheet cannot show (it was closed)
// becomes a notice of the window (`avisos`), naming what failed and why, that
// opens the sheet again with what was typed (`reabrir`). Quitting would cut
// such a request: `enCamino` says one is on its way and `textoEnCamino`
// names it.
// The same holds for the pages' requests (a vehicle's edit form, a list of
// documents, a partner's unit, photos): their notice opens the page again on
// the window's stack (`Reapertura::pagina`). A request may name what it
// changes (`EnvioFuera::clave`): who shows that thing hears each accepted
// change (`cambioAceptado`), and a screen opened for it while a change is on
// its way can wait for it (`enCaminoDe`).
// Each request and notice belongs to the account that was active when the
// request went out (`ponerCuenta`): another account does not cut it, and a
// failure told meanwhile waits for its account to be active again; only the
// active account's notices are listed. An account signed out of this device
// takes its notices with it (`conservarCuentas`).

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class EnvioEnCurso;
struct TrabajoEnvio;

class EnviosEnCamino : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")
    Q_PROPERTY(bool enCamino READ enCamino NOTIFY enCaminoChanged)
    // "Se está enviando …": the question before quitting or signing out; "" when none is on its way.
    Q_PROPERTY(QString textoEnCamino READ textoEnCamino NOTIFY enCaminoChanged)
    // The question before another account is made active or added: the
    // request goes on and its failure waits for this account.
    Q_PROPERTY(QString textoCambioCuenta READ textoCambioCuenta NOTIFY enCaminoChanged)
    // The active account's failures not yet dismissed, oldest first: {id, texto, reabrible}.
    Q_PROPERTY(QVariantList avisos READ avisos NOTIFY avisosChanged)
    Q_PROPERTY(bool hayAvisos READ hayAvisos NOTIFY avisosChanged)

public:
    // How a sheet opens again: its QML file, the values it is built with,
    // and the objects of the screens it works with (null once they are gone).
    // `pagina`: the file is a page, pushed on the window's stack.
    struct Reapertura
    {
        QUrl hoja;
        QVariantMap valores;
        QHash<QString, QPointer<QObject>> objetos;
        bool pagina = false;
        // What the notice kept for opening it again (photos not sent) goes
        // when the user closes the notice or its account leaves this device;
        // not when it is opened again (the screen then has it).
        std::function<void()> alDescartar = {};
    };

    using QObject::QObject;

    bool enCamino() const { return !m_enCamino.isEmpty(); }
    QString textoEnCamino() const;
    QString textoCambioCuenta() const;
    QVariantList avisos() const;
    bool hayAvisos() const;
    QString cuenta() const { return m_cuenta; }

    // A request of the active account went out: `que` names it ("la cita de Nissan Versa 2019"),
    // `siFalla` is the sentence that opens its notice ("No se agendó la cita
    // de Nissan Versa 2019."). The number `terminar` takes.
    quint64 empezar(const QString &que, const QString &siFalla);
    // The same for a request that changes the thing named `clave` ("" none).
    quint64 empezar(const QString &que, const QString &siFalla, const QString &clave);
    // Whether a request that changes `clave` is on its way (`enCaminoChanged`
    // tells when that may have changed).
    bool enCaminoDe(const QString &clave) const;
    // The thing named `clave` changed on the server by a way that sent
    // nothing through here (a tag written): who shows it hears it too.
    void cambioEnElServidor(const QString &clave) { emit cambioAceptado(clave); }
    // It answered: `falla` holds its failure's text (none: accepted).
    // `aLaVista`: its sheet is on show and says the failure itself; else the
    // notice opens that sheet again as `reabrir` says.
    void terminar(quint64 id, const std::optional<QString> &falla, bool aLaVista, Reapertura reabrir);

    // Takes the whole request over (`TrabajoEnvio`): it runs as a task of its own,
    // owned by this object and not by any screen, and its outcome is the
    // server's reply. `pantalla` (may be null) listens: while it exists and
    // has not let go (`EnvioEnCurso::soltar`), it is told the outcome; a
    // failure becomes a notice of its account unless the screen is on show
    // to say it itself (`EnvioEnCurso::escuchado`).
    // The returned object lives until the outcome is told, then goes.
    EnvioEnCurso *enviar(TrabajoEnvio trabajo, QObject *pantalla = nullptr);

    // Both act on the active account's notices only.
    Q_INVOKABLE void cerrarAviso(int id);
    // The notice goes, and what opens its sheet again comes back:
    // {hoja (address), propiedades, pagina}; an empty map when there is no such notice.
    Q_INVOKABLE QVariant reabrir(int id);
    // The account now active (its id; "" for none): the requests that go
    // out from now on are its, and its notices are the ones listed.
    void ponerCuenta(const QString &cuenta);
    // "Se está enviando …" for the requests of `cuenta` on their way, before
    // that account (not the active one) is signed out; "" when none.
    Q_INVOKABLE QString textoCierreDe(const QString &cuenta) const;
    // The failure's text that says the request's reply never came in time
    // (the server may have made the change): its notice says that whether it
    // arrived is not known, in place of `siFalla`.
    void ponerTextoSinRespuesta(const QString &texto) { m_sinRespuesta = texto; }
    // How a failure a request let out as an exception is told: its own
    // description, or the words for an unexpected failure.
    void ponerDescripcionFalla(std::function<QString(std::exception_ptr)> describir)
    {
        m_describirFalla = std::move(describir);
    }
    // The accounts still on this device: the notices of any other go, and a
    // failure of their requests still on the way is told to nobody.
    void conservarCuentas(const QStringList &cuentas);

signals:
    void enCaminoChanged();
    void avisosChanged();
    // The server accepted a change of the thing named `clave`.
    void cambioAceptado(const QString &clave);

private:
    friend class EnvioEnCurso;
    // The request `id` is no longer on its way and tells nothing.
    void quitarDelCamino(quint64 id);
    // A form on show held the screen `pantalla` (while it listened to a request).
    void vistoEnForma(QObject *pantalla);
    bool fueVistoEnForma(const QObject *pantalla) const;
    QCoro::Task<void> correr(QPointer<EnvioEnCurso> envio, std::function<QCoro::Task<std::optional<QString>>()> hacer);

    struct Aviso
    {
        int id;
        QString cuenta;
        QString texto;
        Reapertura reabrir;
    };
    struct EnCamino
    {
        quint64 id;
        QString cuenta;
        QString que;
        QString siFalla;
        QString clave;
        // Its account left this device: its failure is told to nobody.
        bool sinCuenta = false;
    };

    QString m_cuenta;
    QString m_sinRespuesta;
    std::function<QString(std::exception_ptr)> m_describirFalla;
    quint64 m_siguiente = 1;
    QList<EnCamino> m_enCamino;
    QList<Aviso> m_avisos;
    // The listening screens that a form on show held at some time.
    QList<QPointer<QObject>> m_vistosEnForma;
};

// One request handed over whole. `hacer` holds everything it sends by value
// (the repository, the token, the body, the photo bytes): never a screen,
// its view model or a pointer to one. Its value is the failure's text
// ("El VIN ya existe."), or none when the server accepted it; an exception
// it lets out is a failure told with its description
// (`EnviosEnCamino::ponerDescripcionFalla`).
struct TrabajoEnvio
{
    // "la cita de Nissan Versa 2019"; and the notice's first sentence.
    QString que;
    QString siFalla;
    std::function<QCoro::Task<std::optional<QString>>()> hacer;
    // How its screen opens again: values only (what was sent, and what
    // rebuilds the screen), never the objects of the screen that sent it.
    // The failure's text goes with it as `fallaPrevia`.
    EnviosEnCamino::Reapertura reabrir = {};
    // What it changes ("" when it names nothing), see `enCaminoDe`.
    QString clave = {};
};

// A request handed over to `EnviosEnCamino::enviar`, until it is answered.
class EnvioEnCurso : public QObject
{
    Q_OBJECT

public:
    quint64 id() const { return m_id; }
    QString clave() const { return m_clave; }
    // The screen that shows the outcome itself, instead of a notice (one at
    // a time; null lets the last go). Its destruction lets it go too.
    void escuchar(QObject *pantalla);
    // The screen left: the outcome is no longer its to show.
    void soltar();
    // The user gave the request up (its task keeps nothing it brings back):
    // it is no longer on its way, and its outcome is told to nobody.
    void cancelar();
    // Whether the screen is on show to say the outcome itself: it exists,
    // has not let go, and once a form on show held it
    // (`FormulariosAbiertos::muestra`), for this request or an earlier one,
    // a form on show still does: its page gone from its stack or covered by
    // another, its sheet closed or its root replaced are not, whatever its
    // view model still holds (a queue that outlives its screen included). A
    // listener no form ever held (a screen that is not a form, a model on its
    // own) counts as on show while it exists.
    bool escuchado() const;
    // Waits until `envio` is answered, whoever listens or not: whether the
    // server accepted it (false for none).
    static QCoro::Task<bool> esperar(QPointer<EnvioEnCurso> envio);

signals:
    // The server answered: `aceptado`, or the failure's text. Sent while the
    // screen that listens exists (not on show, the window tells a failure
    // too); the request is over either way.
    void terminado(bool aceptado, const QString &falla);

private:
    friend class EnviosEnCamino;
    explicit EnvioEnCurso(quint64 id, QString clave, EnviosEnCamino::Reapertura reabrir, QObject *parent);

    quint64 m_id;
    QString m_clave;
    EnviosEnCamino::Reapertura m_reabrir;
    QPointer<QObject> m_pantalla;
    QMetaObject::Connection m_alIrse;
    bool m_respondido = false;
    bool m_aceptado = false;
    bool m_cancelado = false;
    // `enviar` has returned it: its caller could connect to it.
    bool m_entregado = false;
};

// A sheet's request as the window hears it, past the sheet.
struct EnvioFuera
{
    QPointer<EnviosEnCamino> envios;
    // "la cita de Nissan Versa 2019"; and the notice's first sentence.
    QString que;
    QString siFalla;
    // Whether the sheet is on show (asked only while its form exists).
    std::function<bool()> aLaVista;
    // How the sheet opens again; the failure's text goes with it as `fallaPrevia`.
    EnviosEnCamino::Reapertura reabrir;
    // What the request changes ("" when it names nothing), see `enCaminoDe`.
    QString clave = {};
};

// Tells the window that a sheet's request went out (none without its
// `envios`), and later how it went; a failure its sheet cannot show becomes
// the window's notice. Every sheet whose request goes on past it sends through one.
class AvisoDeEnvio
{
public:
    explicit AvisoDeEnvio(EnvioFuera fuera);
    // A request that never answered (its task went away) is no longer on its way.
    ~AvisoDeEnvio();
    AvisoDeEnvio(const AvisoDeEnvio &) = delete;
    AvisoDeEnvio &operator=(const AvisoDeEnvio &) = delete;
    // The request answered: `falla`, its failure's text; `aLaVista` as the
    // sheet was then (false once its form is gone).
    void terminar(const std::optional<QString> &falla, bool aLaVista);

private:
    EnvioFuera m_fuera;
    quint64 m_id = 0;
    bool m_terminado = false;
};

