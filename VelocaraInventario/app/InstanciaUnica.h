#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class AtajosCoordinator;
class QLocalServer;
class QLocalSocket;
class QLockFile;
class QTimer;

// One running instance per user. The first to start holds a lock file and
// listens on a local socket that only its user can open; a later launch hands
// the URLs it was given to that instance and ends.
//
// Wire: one connection per message, one line of UTF-8 text of at most
// kMaximoBytes bytes ending in "\n": "abrir <url>" or "mostrar". The running
// instance answers "ok\n" to a message it takes; anything else (longer, cut
// short, more than one line, control characters, another word, another user's
// process) is dropped without an answer.
//
// At most `maximoPares` peers are served at once, each for a limited time; a
// new one beyond that ends the oldest, so idle connections never pile up file
// descriptors. Should the server stop anyway (Qt closes it when accepting
// fails) or its socket file go away, it listens again.
class InstanciaUnica : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximoBytes = 4096;
    static constexpr int kMaximoPares = 16;

    // `nombre` names the socket and its lock inside `carpeta`, a folder only
    // this user can enter (by default the user's runtime folder).
    InstanciaUnica(const QString &nombre, const QString &carpeta, QObject *parent = nullptr,
                   int maximoPares = kMaximoPares);
    ~InstanciaUnica() override;

    // The URLs a launch was asked to open: its arguments that are not options
    // (the launcher passes one in place of %u).
    static QStringList urlsDeArgumentos(const QStringList &argumentos);

    // The text of one received message when it is one well-formed line (at
    // most kMaximoBytes bytes, ending in "\n", valid UTF-8, no control
    // characters), else nothing. The word and its URL are judged by the caller.
    static std::optional<QString> lineaDeMensaje(const QByteArray &datos);

    // The application's name: its identifier and the user's number.
    static QString nombrePorDefecto();
    static QString carpetaPorDefecto();

    // Takes the lock and starts listening: true when this is now the running
    // instance, false when another one holds it. Where no lock can be made at
    // all (the folder is missing or not writable) the launch runs on its own.
    bool iniciar();
    bool esPrimaria() const;

    // From a later launch: hands each URL (or, with none, a request to show the
    // window) to the running instance. True when every message was taken. A
    // text that cannot travel as one message (empty, too long, with control
    // characters) is left out.
    // Runs a local event loop while it waits, at most `esperaMs` per message.
    bool entregar(const QStringList &urls, int esperaMs = 5000);

    QString rutaSocket() const { return m_ruta; }
    // A peer that has not sent its whole message after this long is dropped.
    void setPlazoLecturaMs(int ms) { m_plazoLecturaMs = ms; }
    // Peers being served right now.
    int paresActivos() const { return int(m_pares.size()); }

signals:
    void urlRecibida(const QString &url);
    void mostrarPedido();

private:
    void escuchar();
    void vigilar();
    void atender(QLocalSocket *socket);
    void leer(QLocalSocket *socket, QByteArray &recibido);
    bool enviar(const QByteArray &mensaje, int esperaMs);

    QString m_ruta;
    std::unique_ptr<QLockFile> m_candado;
    QLocalServer *m_servidor = nullptr;
    QTimer *m_vigilancia = nullptr;
    QList<QLocalSocket *> m_pares; // oldest first
    int m_maximoPares;
    int m_plazoLecturaMs = 5000;
    bool m_sinCandado = false;
};

// Every URL the running instance is given goes to the home navigation path:
// those of its own launch now, those of later launches as they arrive.
void dirigirUrls(InstanciaUnica &instancia, AtajosCoordinator &atajos, const QStringList &alArrancar);
