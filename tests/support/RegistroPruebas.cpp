/*
 * Keeps a table from test name to run function: registrar fills it while statics are initialised,
 * and correr, called from main, runs the entry named by the first argument.
 */
#include "RegistroPruebas.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace registro_pruebas {
namespace {

std::map<std::string, Corrida> &pruebas()
{
    // Built on first use, so sources can register from their own static initialisers in whatever
    // order those run.
    static std::map<std::string, Corrida> todas;
    return todas;
}

std::string nombreDeFuente(const char *fuente)
{
    // `a/b/tst_x.cpp` loses `a/b/`, then `.cpp`, and gives `tst_x`.
    std::string nombre(fuente);
    if (const auto barra = nombre.find_last_of("/\\"); barra != std::string::npos)
        nombre.erase(0, barra + 1);
    if (const auto punto = nombre.rfind('.'); punto != std::string::npos)
        nombre.erase(punto);
    return nombre;
}

} // namespace

bool registrar(const char *fuente, Corrida corrida)
{
    const auto [_, nueva] = pruebas().emplace(nombreDeFuente(fuente), corrida);
    if (!nueva) {
        std::fprintf(stderr, "Dos pruebas con el mismo nombre: %s\n", fuente);
        std::abort();
    }
    return true;
}

int correr(int argc, char **argv)
{
    const auto &todas = pruebas();
    if (argc >= 2) {
        if (const auto it = todas.find(argv[1]); it != todas.end()) {
            // The name is the program's, not QtTest's: QtTest sees the rest.
            argv[1] = argv[0];
            // `prog tst_x -v2` has argc 3; the test gets argc 2 and `prog -v2`.
            return it->second(argc - 1, argv + 1);
        }
    }
    if (todas.size() == 1)
        return todas.begin()->second(argc, argv);
    std::fprintf(stderr, "Uso: %s <prueba> [opciones de QtTest]\nPruebas de este programa:\n",
                 argc > 0 ? argv[0] : "pruebas");
    for (const auto &[nombre, _] : todas)
        std::fprintf(stderr, "  %s\n", nombre.c_str());
    return 2;
}

} // namespace registro_pruebas
