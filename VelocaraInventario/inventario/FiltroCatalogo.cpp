/*
 * Narrows a picker's entries to those whose name holds the search text and derives the one status
 * row. Nothing is cached: `filtradas` walks the list on each read and `estado` calls it again, so
 * a setter only stores its value and emits `resultadoChanged` to have the derived properties read
 * anew.
 */
#include "FiltroCatalogo.h"

#include "LecturaNumeros.h"

void FiltroCatalogo::setEntradas(const QVariantList &v)
{
    m_entradas = v;
    emit entradasChanged();
    emit resultadoChanged();
}

void FiltroCatalogo::setClaveNombre(const QString &v)
{
    if (v == m_claveNombre)
        return;
    m_claveNombre = v;
    emit entradasChanged();
    emit resultadoChanged();
}

void FiltroCatalogo::setCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    emit cargandoChanged();
    emit resultadoChanged();
}

void FiltroCatalogo::setBusqueda(const QString &v)
{
    if (v == m_busqueda)
        return;
    m_busqueda = v;
    emit busquedaChanged();
    emit resultadoChanged();
}

QVariantList FiltroCatalogo::filtradas() const
{
    // Spaces around the query do not count; line breaks and inner spaces do.
    const QString consulta = lectura::recortarEspacios(m_busqueda);
    if (consulta.isEmpty())
        return m_entradas;
    const QString plegada = lectura::plegar(consulta);
    QVariantList r;
    for (const QVariant &e : m_entradas)
        if (lectura::plegar(e.toMap().value(m_claveNombre).toString()).contains(plegada))
            r.append(e);
    return r;
}

FiltroCatalogo::Estado FiltroCatalogo::estado() const
{
    // Entries already present stay on show during a reload; the loading row needs an empty list.
    // It is tested first, as an empty list would otherwise count as no match.
    if (m_cargando && m_entradas.isEmpty())
        return Estado::Cargando;
    if (filtradas().isEmpty())
        return Estado::SinCoincidencias;
    return Estado::Ninguno;
}

QString FiltroCatalogo::textoSinCoincidencias() const
{
    return QStringLiteral("Ninguna coincide con \"") + m_busqueda + QStringLiteral("\".");
}
