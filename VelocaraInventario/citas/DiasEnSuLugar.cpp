/*
 * Turns day sections into an outer model of days and an inner row model per day, reusing the inner
 * model when a day's key comes back.
 */
#include "DiasEnSuLugar.h"

DiasEnSuLugar::DiasEnSuLugar(QObject *dueno) : m_dueno(dueno), m_dias(new ListaEnSuLugar(dueno)) {}

void DiasEnSuLugar::poner(const QVariantList &secciones)
{
    QVariantList dias;
    QHash<QString, ListaEnSuLugar *> quedan;
    for (const QVariant &v : secciones) {
        const QVariantMap seccion = v.toMap();
        const QString clave = seccion.value(QStringLiteral("clave")).toString();
        // take also removes the entry, so after the loop m_filasDelDia holds only the days that
        // are gone.
        ListaEnSuLugar *filas = m_filasDelDia.take(clave);
        if (!filas)
            filas = new ListaEnSuLugar(m_dueno);
        filas->poner(seccion.value(QStringLiteral("filas")).toList());
        quedan.insert(clave, filas);
        dias.append(QVariantMap{{QStringLiteral("id"), clave},
                                {QStringLiteral("titulo"), seccion.value(QStringLiteral("titulo"))},
                                {QStringLiteral("filas"), QVariant::fromValue(filas)}});
    }
    // The outer rows carry pointers to the inner models, so they are replaced before the old
    // models are released.
    m_dias->poner(dias);
    // The days no longer shown: their section has just left the view.
    for (ListaEnSuLugar *filas : std::as_const(m_filasDelDia))
        filas->deleteLater();
    m_filasDelDia = std::move(quedan);
}
