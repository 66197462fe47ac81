#pragma once

// The test programs hold several tests each (one per source, named after it):
// a source registers its test class with one of the macros below instead of
// defining main(), and the program runs the one named by its first argument:
//
//   pruebas_app tst_apiclient -v2 unaPrueba
//
// A program that holds a single test runs it without the name.

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtGui/QGuiApplication>

namespace registro_pruebas {

using Corrida = int (*)(int argc, char **argv);

// Adds the test of the source `fuente` under its file name without folder
// or extension; returns true so that it can initialise a static.
bool registrar(const char *fuente, Corrida corrida);

// main() of every test program.
int correr(int argc, char **argv);

} // namespace registro_pruebas

void prepararHogarDePrueba();

#define VELOCARA_REGISTRAR_PRUEBA(Clase, ...)                                                                         \
    static int velocaraCorrer##Clase(int argc, char **argv)                                                           \
    {                                                                                                                 \
        QTest::Internal::callInitMain<Clase>();                                                                       \
        __VA_ARGS__                                                                                                   \
        Clase prueba;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&prueba, argc, argv);                                                                     \
    }                                                                                                                 \
    [[maybe_unused]] static const bool velocaraRegistrada##Clase =                                                   \
        ::registro_pruebas::registrar(__FILE__, &velocaraCorrer##Clase);

// A private home (see prepararHogarDePrueba) and a GUI application, as the program has.
#define VELOCARA_TEST_MAIN(Clase)                                                                                     \
    VELOCARA_REGISTRAR_PRUEBA(Clase, prepararHogarDePrueba(); QGuiApplication app(argc, argv);                           \
                              app.setAttribute(Qt::AA_Use96Dpi, true);)

// A GUI application in the real home (QtTest's own main).
#define VELOCARA_PRUEBA(Clase)                                                                                        \
    VELOCARA_REGISTRAR_PRUEBA(Clase, QGuiApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);)

// A core application only.
#define VELOCARA_PRUEBA_SIN_GUI(Clase)                                                                                \
    VELOCARA_REGISTRAR_PRUEBA(Clase, QCoreApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);)
