#pragma once

// Shared pieces of the tests: a private home for every test process, and an
// APIClient wired to a recording server with an injectable profile.

#include "APIClient.h"
#include "AlmacenSecretos.h"
#include "Esperas.h"
#include "NetworkMonitor.h"
#include "RegistroPruebas.h"
#include "ServidorPrueba.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class QQuickWindow;

// Saves what the window shows for a person to look at, only when
// VELOCARA_CAPTURAS names a folder.
void guardarCaptura(QQuickWindow *ventana, const QString &nombre);

// The whole file at `ruta`; empty when it cannot be read.
QByteArray contenidoArchivo(const QString &ruta);

// Points HOME and the XDG folders at a fresh temporary folder, so nothing is
// written to the real home. Call before the application object exists.
void prepararHogarDePrueba();

// While it lives, nothing on the computer opens web links: PATH is an empty
// folder and BROWSER is unset. Both are put back as they were.
class SinNavegador
{
public:
    SinNavegador() : m_ruta(qgetenv("PATH")), m_navegador(qgetenv("BROWSER"))
    {
        qputenv("PATH", m_vacia.path().toLocal8Bit());
        qunsetenv("BROWSER");
    }
    ~SinNavegador()
    {
        qputenv("PATH", m_ruta);
        if (!m_navegador.isEmpty())
            qputenv("BROWSER", m_navegador);
    }
    SinNavegador(const SinNavegador &) = delete;
    SinNavegador &operator=(const SinNavegador &) = delete;
    bool valido() const { return m_vacia.isValid(); }

private:
    QTemporaryDir m_vacia;
    QByteArray m_ruta;
    QByteArray m_navegador;
};

// The profile that keyed test requests sign with.
Perfil perfilDePrueba(const QString &nombre = QStringLiteral("Agencia Centro"));

// A secret store whose writes fail on demand.
class AlmacenQueFalla : public AlmacenEnMemoria
{
public:
    bool fallar = false;
    // A failure is the user cancelling the unlock prompt.
    bool cancelar = false;
    QCoro::Task<std::optional<QString>> escribir(QString clave, QByteArray datos) override
    {
        if (fallar && cancelar)
            co_return escrituraCancelada();
        if (fallar)
            co_return QStringLiteral("No se pudieron guardar las cuentas en el llavero del sistema.");
        escribirAhora(clave, datos);
        co_return std::nullopt;
    }
};

// A keyring whose next `fallidas` readings fail, as when its unlock prompt is cancelled.
class AlmacenQueNoAbre : public AlmacenEnMemoria
{
public:
    int fallidas = 0;
    int lecturas = 0;
    QCoro::Task<LecturaSecreto> leer(QString clave) override
    {
        ++lecturas;
        if (fallidas > 0) {
            --fallidas;
            LecturaSecreto r;
            r.resultado = LecturaSecreto::Resultado::Fallida;
            r.detalle = QStringLiteral("Se canceló el desbloqueo del llavero.");
            co_return r;
        }
        co_return leerAhora(clave);
    }
};

// A recording server on loopback and a client whose base is that server.
struct BancoDePruebas
{
    std::unique_ptr<ServidorPrueba> propio;
    ServidorPrueba &servidor;
    NetworkMonitor monitor{false};
    std::optional<Perfil> perfil = perfilDePrueba();
    std::unique_ptr<APIClient> cliente;

    explicit BancoDePruebas(std::unique_ptr<ServidorPrueba> s = std::make_unique<ServidorPrueba>());
};

// The demo server, with the client signed in as its dealership account.
struct BancoDemo : BancoDePruebas
{
    BancoDemo();
};

namespace detalle {
template <class T>
QCoro::Task<> correrHastaElFin(QCoro::Task<T> tarea, std::optional<T> &resultado, std::exception_ptr &falla,
                               bool &hecho, QEventLoop &ciclo)
{
    try {
        resultado.emplace(co_await tarea);
    } catch (...) {
        falla = std::current_exception();
    }
    hecho = true;
    ciclo.quit();
}

inline QCoro::Task<> correrHastaElFin(QCoro::Task<void> tarea, std::optional<bool> &resultado,
                                      std::exception_ptr &falla, bool &hecho, QEventLoop &ciclo)
{
    try {
        co_await tarea;
        resultado.emplace(true);
    } catch (...) {
        falla = std::current_exception();
    }
    hecho = true;
    ciclo.quit();
}
} // namespace detalle

// Drives a task to its end in a nested event loop and returns its value, or
// rethrows what it failed with. (QCoro::waitFor never returns when the task
// throws after its first suspension: don't use it in tests.)
template <class T>
T esperar(QCoro::Task<T> &&tarea)
{
    QEventLoop ciclo;
    using Guardado = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Guardado> resultado;
    std::exception_ptr falla;
    bool hecho = false;
    auto conductor = detalle::correrHastaElFin(std::move(tarea), resultado, falla, hecho, ciclo);
    if (!hecho)
        ciclo.exec();
    if (falla)
        std::rethrow_exception(falla);
    if constexpr (!std::is_void_v<T>)
        return std::move(*resultado);
}

// Runs a task to its end and returns the exception it ended with, if any.
template <class T>
std::exception_ptr esperarFalla(QCoro::Task<T> &&tarea)
{
    try {
        esperar(std::move(tarea));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The APIError a task failed with; fails the test when it did not fail so.
template <class T>
APIError esperarAPIError(QCoro::Task<T> &&tarea)
{
    std::exception_ptr e = esperarFalla(std::move(tarea));
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const APIError &error) {
        return error;
    } catch (const std::exception &otro) {
        qWarning("Se esperaba APIError y llegó: %s", otro.what());
    }
    QTest::qFail("La tarea no terminó con APIError", __FILE__, __LINE__);
    return APIError::unknown();
}
