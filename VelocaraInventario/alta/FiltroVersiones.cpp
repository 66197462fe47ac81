/*
 * Holds the versions and the search text and works out the filtered list on each read instead of
 * storing it. Both setters therefore emit resultadoChanged, the signal shared by the derived
 * properties.
 */
#include "FiltroVersiones.h"

#include "inventario/LecturaNumeros.h"

void FiltroVersiones::setVersiones(const QVariantList &v)
{
    m_versiones = v;
    emit versionesChanged();
    emit resultadoChanged();
}

void FiltroVersiones::setBusqueda(const QString &v)
{
    if (v == m_busqueda)
        return;
    m_busqueda = v;
    emit busquedaChanged();
    emit resultadoChanged();
}

QVariantList FiltroVersiones::filtradas() const
{
    const QString consulta = lectura::recortarEspacios(m_busqueda);
    // A blank search shows the whole list, not an empty one.
    if (consulta.isEmpty())
        return m_versiones;
    // The query and the fields go through the same folding, or accents and case would prevent a
    // match.
    const QString plegada = lectura::plegar(consulta);
    QVariantList r;
    for (const QVariant &v : m_versiones) {
        const QVariantMap m = v.toMap();
        if (lectura::plegar(m.value(QStringLiteral("nombre")).toString()).contains(plegada)
            || lectura::plegar(m.value(QStringLiteral("subtitulo")).toString()).contains(plegada))
            r.append(v);
    }
    return r;
}

QString FiltroVersiones::textoSinCoincidencias() const
{
    return QStringLiteral("Ninguna versión coincide con \"") + m_busqueda + QStringLiteral("\".");
}
