#include "FormulariosAbiertos.h"

FormulariosAbiertos::FormulariosAbiertos(QObject *parent)
    : QObject(parent)
{
}

void FormulariosAbiertos::poner(QObject *formulario)
{
    if (!formulario)
        return;
    m_lista.removeAll(nullptr);
    m_lista.removeAll(formulario);
    m_lista.append(formulario);
}

void FormulariosAbiertos::quitar(QObject *formulario)
{
    m_lista.removeAll(nullptr);
    if (formulario)
        m_lista.removeAll(formulario);
}

QObject *FormulariosAbiertos::conCambios() const
{
    for (auto it = m_lista.crbegin(); it != m_lista.crend(); ++it)
        if (QObject *f = *it; f && f->property("cambiosSinGuardar").toBool())
            return f;
    return nullptr;
}
