#pragma once

#include <QString>
#include <exception>

// Base of every failure that carries its own Spanish sentence for the user.
// View models show `descripcion()` when they catch one, and a fixed sentence of
// their own for anything else.
class ErrorDescrito : public std::exception
{
public:
    virtual QString descripcion() const = 0;
};

// The description of any caught exception, or `respaldo` when it has none.
QString describirError(std::exception_ptr error, const QString &respaldo);
