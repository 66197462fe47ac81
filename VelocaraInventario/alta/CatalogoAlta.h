#pragma once

// The catalogue lists as the intake forms use them: a request whose failure
// is only an absent list, and finding an entry by id or by name (the rows the
// pickers show are `filasCatalogo`, beside the catalogue's types).

#include "ReglasAlta.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace alta {

// The answer of a catalogue request, or nothing when it failed.
template <class T>
QCoro::Task<std::optional<T>> sinFalla(QCoro::Task<T> pedido)
{
    try {
        co_return co_await std::move(pedido);
    } catch (...) {
        co_return std::nullopt;
    }
}

template <class T>
std::optional<T> primeroConId(const QList<T> &lista, const QString &id)
{
    for (const T &x : lista)
        if (x.id == id)
            return x;
    return std::nullopt;
}

// Two passes over names: the first whose key equals the wanted key, then the
// first whose key contains it or is contained in it. An empty key matches nothing.
template <class T>
std::optional<T> emparejarNombre(const QList<T> &lista, const QString &buscado)
{
    const QString clave = claveCatalogo(buscado);
    if (clave.isEmpty())
        return std::nullopt;
    for (const T &x : lista)
        if (claveCatalogo(x.nombre) == clave)
            return x;
    for (const T &x : lista) {
        const QString k = claveCatalogo(x.nombre);
        if (!k.isEmpty() && (k.contains(clave) || clave.contains(k)))
            return x;
    }
    return std::nullopt;
}

// The candidate whose key occurs in the text's key with the longest name; the
// first among equals. Candidates with an empty key never count.
template <class T>
std::optional<T> nombreMasLargoEn(const QList<T> &lista, const QString &claveTexto)
{
    std::optional<T> elegido;
    for (const T &x : lista) {
        const QString k = claveCatalogo(x.nombre);
        if (k.isEmpty() || !claveTexto.contains(k))
            continue;
        if (!elegido || x.nombre.size() > elegido->nombre.size())
            elegido = x;
    }
    return elegido;
}

} // namespace alta
