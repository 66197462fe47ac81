#pragma once

// The check "blancos": text of blanks alone is no change.

#include "Acciones.h"

namespace barrido {

// Blanks typed into each empty field of the screen on show, then Escape:
// the question it asked about them, described; empty when it asked none
// (or no field holds blanks).
inline QString preguntaPorBlancos(Barredor &b, const Pantalla &s)
{
    Tarea &v = b.v();
    QQuickItem *pantalla = mostrada(v, s.muestra);
    if (!pantalla)
        return {};
    QStringList escritos;
    for (const Control &c : controlesDe(pantalla)) {
        if (c.tipo != Control::Texto || !c.item || !c.item->property("text").toString().isEmpty())
            continue;
        if (v.desplazarHasta(c.item) && v.VentanaPrueba::escribirEn(c.item, QStringLiteral("   "))
            && c.item && !c.item->property("text").toString().isEmpty()
            && c.item->property("text").toString().trimmed().isEmpty())
            escritos << nombreDeControl(c.item);
    }
    if (escritos.isEmpty())
        return {};
    const QList<QObject *> antes = emergentesAbiertas(v);
    v.tecla(Qt::Key_Escape);
    b.esperarQuieto();
    for (QObject *p : emergentesAbiertas(v)) {
        QQuickItem *item = itemDeEmergente(p);
        if (antes.contains(p) || !item)
            continue;
        if (VentanaPrueba::buscarEn(item, QStringLiteral("botonDescartar"))
            || VentanaPrueba::buscarEn(item, QStringLiteral("botonSalirDescartar"))
            || VentanaPrueba::buscarTextoEn(item, QStringLiteral("Seguir editando")))
            return QStringLiteral("con sólo blancos en %1, Escape preguntó «%2»")
                .arg(escritos.join(QStringLiteral(", ")), p->property("title").toString());
    }
    return {};
}

} // namespace barrido
