#pragma once

#include "ErrorDescrito.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

// What a task gave, or what it failed with: for a caller that reports the
// failure in its own words instead of letting it leave the coroutine.
template <class T>
struct Intento
{
    std::optional<T> valor;
    std::exception_ptr falla;
};

template <class T>
QCoro::Task<Intento<T>> intentar(QCoro::Task<T> tarea)
{
    Intento<T> r;
    try {
        r.valor.emplace(co_await std::move(tarea));
    } catch (...) {
        r.falla = std::current_exception();
    }
    co_return r;
}

// How a task ended, in the user's words (what it gave is not kept): none
// when it ended well, else its failure's description (`respaldo` when it has none).
template <class T>
QCoro::Task<std::optional<QString>> fallaDescrita(QCoro::Task<T> tarea, QString respaldo)
{
    std::exception_ptr falla;
    try {
        co_await std::move(tarea);
    } catch (...) {
        falla = std::current_exception();
    }
    if (falla)
        co_return describirError(falla, respaldo);
    co_return std::nullopt;
}
