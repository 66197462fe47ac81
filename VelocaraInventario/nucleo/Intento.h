#pragma once

#include <QCoroTask>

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
