/*
 * Records where the window's active focus has been, so that `soltar` has a place to send it.
 * `setZona` and `seguirVentana` keep the signal connections on the current zone and its window,
 * and `alCambiarFoco` notes the outside control at each focus change. `soltar` uses that note only
 * when no other control in the zone can take the focus.
 */
#include "RegresoDeFoco.h"

#include <QQuickWindow>

namespace regreso_de_foco {

bool enZona(const QQuickItem *item, const QQuickItem *zona)
{
    return item && zona && (item == zona || zona->isAncestorOf(item));
}

// A control the keyboard can be on, shown and enabled.
bool esControl(const QQuickItem *item)
{
    // isVisible() is false under any hidden item above it.
    return item && item->activeFocusOnTab() && item->isEnabled() && item->isVisible();
}

} // namespace regreso_de_foco

RegresoDeFoco::RegresoDeFoco(QObject *parent) : QObject(parent) {}

void RegresoDeFoco::setZona(QQuickItem *zona)
{
    if (m_zona == zona)
        return;
    if (m_zona)
        disconnect(m_zona, nullptr, this, nullptr);
    m_zona = zona;
    if (m_zona)
        connect(m_zona, &QQuickItem::windowChanged, this, &RegresoDeFoco::seguirVentana);
    seguirVentana();
    emit zonaChanged();
}

void RegresoDeFoco::seguirVentana()
{
    QQuickWindow *ventana = m_zona ? m_zona->window() : nullptr;
    if (ventana == m_ventana)
        return;
    disconnect(m_conexion);
    m_ventana = ventana;
    if (m_ventana)
        m_conexion = connect(m_ventana, &QQuickWindow::activeFocusItemChanged, this, &RegresoDeFoco::alCambiarFoco);
    // The new window may already have a focus item, which no signal would announce.
    alCambiarFoco();
}

void RegresoDeFoco::alCambiarFoco()
{
    QQuickItem *foco = m_ventana ? m_ventana->activeFocusItem() : nullptr;
    const bool dentro = regreso_de_foco::enZona(foco, m_zona);
    // Copied only on the step from outside to inside: with focus going from field A to notice
    // button 1, then button 2, `m_antes` stays A.
    if (dentro && !m_dentro)
        m_antes = m_fuera;
    // Focus on nothing, or on an item that is no control, keeps the control noted earlier.
    if (!dentro && regreso_de_foco::esControl(foco))
        m_fuera = foco;
    m_dentro = dentro;
}

void RegresoDeFoco::soltar(QQuickItem *parte)
{
    QQuickItem *foco = m_ventana ? m_ventana->activeFocusItem() : nullptr;
    if (!m_zona || !parte || !regreso_de_foco::enZona(foco, parte))
        return;
    const auto fuera = [&](QQuickItem *i) { return regreso_de_foco::esControl(i) && !regreso_de_foco::enZona(i, parte); };
    // Another control of `zona`: the next in Tab order, else the one before.
    for (const bool adelante : {true, false}) {
        QQuickItem *i = foco->nextItemInFocusChain(adelante);
        // The walk ends at the first item outside `zona`, which leaves the backward pass its turn;
        // the count bounds a chain that never returns to `foco`.
        for (int n = 0; i && i != foco && n < 200 && regreso_de_foco::enZona(i, m_zona); ++n)
            if (fuera(i)) {
                i->forceActiveFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            } else {
                i = i->nextItemInFocusChain(adelante);
            }
    }
    // A control destroyed meanwhile reads as null here, which `esControl` rejects.
    if (fuera(m_antes)) {
        m_antes->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    // Else the window's first control, where Tab would start.
    QQuickItem *inicio = m_ventana->contentItem();
    QQuickItem *i = inicio->nextItemInFocusChain(true);
    // If nothing qualifies within the bound, the focus is left where it was.
    for (int n = 0; i && i != inicio && n < 500; ++n, i = i->nextItemInFocusChain(true))
        if (fuera(i) && !regreso_de_foco::enZona(i, m_zona)) {
            i->forceActiveFocus(Qt::TabFocusReason);
            return;
        }
}
