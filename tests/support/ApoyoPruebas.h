#pragma once

// Shared pieces of the tests: a private home for every test process, and an
// APIClient wired to a recording server with an injectable profile.

#include "APIClient.h"
#include "NetworkMonitor.h"
#include "ServidorPrueba.h"

#include <QCoroTask>
#include <QTest>

#include <memory>

// Points HOME and the XDG folders at a fresh temporary folder, so nothing is
// written to the real home. Call before the application object exists.
void prepararHogarDePrueba();

// The profile that keyed test requests sign with.
Perfil perfilDePrueba(const QString &nombre = QStringLiteral("Agencia Centro"));

// A recording server on loopback and a client whose base is that server.
struct BancoDePruebas
{
    ServidorPrueba servidor;
    NetworkMonitor monitor{false};
    std::optional<Perfil> perfil = perfilDePrueba();
    std::unique_ptr<APIClient> cliente;

    BancoDePruebas();
};

// Runs a task to its end and returns the exception it ended with, if any.
template <class T>
std::exception_ptr esperarFalla(QCoro::Task<T> &&tarea)
{
    try {
        QCoro::waitFor(std::move(tarea));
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

#define VELOCARA_TEST_MAIN(Clase)                                                                                     \
    int main(int argc, char **argv)                                                                                   \
    {                                                                                                                 \
        prepararHogarDePrueba();                                                                                      \
        QApplication app(argc, argv);                                                                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                      \
        Clase prueba;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&prueba, argc, argv);                                                                     \
    }
