#pragma once

#include <QString>

// The program's heavier features (the camera, printing, reading PDFs) live in
// libraries of their own beside the core's, loaded the first time one is used:
// starting the program maps none of them, nor the Qt libraries they pull in.
namespace modulo_diferido {

// The extern "C" function `entrada` of the program's library `nombre`
// ("velocara_camara" is libvelocara_camara.so, in the core library's own
// folder), loading the library on first use and keeping it loaded. Null when
// it cannot be loaded or lacks that function; `error` then says why.
void *funcion(const char *nombre, const char *entrada, QString *error = nullptr);

// The same, as a pointer to a function of type F.
template <typename F>
F *funcionComo(const char *nombre, const char *entrada, QString *error = nullptr)
{
    return reinterpret_cast<F *>(funcion(nombre, entrada, error));
}

} // namespace modulo_diferido
