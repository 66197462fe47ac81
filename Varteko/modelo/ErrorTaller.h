#pragma once

#include <QString>

#include <exception>

namespace Varteko {

// A failure of the workshop module with its Spanish sentence for the user.
class ErrorTaller : public std::exception
{
public:
    explicit ErrorTaller(QString descripcion) : m_descripcion(std::move(descripcion)), m_utf8(m_descripcion.toUtf8()) {}
    QString descripcion() const { return m_descripcion; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_descripcion;
    QByteArray m_utf8;
};

// The sentence of a caught failure: its own when it carries one, else `respaldo`.
QString describirErrorTaller(std::exception_ptr error, const QString &respaldo);

} // namespace Varteko
