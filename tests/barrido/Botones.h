#pragma once

// A dialog's actions, and the check "botones": each placed by its role in
// a button box.

#include "Caminos.h"

namespace barrido {

// The box that lays out `boton` by its role, when the box is the button's
// own (it names the button's role there): then Qt places it in the
// platform's order. nullptr for a button placed by hand.
// The button box `item` sits in, inside `dialogo`; nullptr when none.
inline QQuickItem *cajaDeBotones(const QQuickItem *item, const QQuickItem *dialogo)
{
    for (QQuickItem *a = item->parentItem(); a && a != dialogo; a = a->parentItem())
        if (a->inherits("QQuickDialogButtonBox"))
            return a;
    return nullptr;
}

inline QQuickItem *cajaQueLoOrdena(QQuickItem *boton, QQuickItem *dialogo)
{
    QQuickItem *caja = cajaDeBotones(boton, dialogo);
    if (!caja)
        return nullptr;
    for (QObject *h : boton->children())
        if (h->inherits("QQuickDialogButtonBoxAttached"))
            return h->property("buttonBox").value<QQuickItem *>() == caja && h->property("buttonRole").toInt() != -1 // no role
                ? caja
                : nullptr;
    return nullptr;
}

// The actions of a dialog or sheet: the buttons of the lowest row of its
// footer or, without buttons there, of the foot of its content (nothing of
// the content beneath them). Not actions: a list's rows (and their
// buttons), menu, tab and tool bar entries, toggles, what scrolls with the
// content, a button as wide as the dialog (one of the content's own,
// stacked), and buttons with content under them.
inline QList<QQuickItem *> accionesDelDialogo(QQuickItem *dialogo)
{
    QList<QQuickItem *> r;
    if (!dialogo)
        return r;
    QObject *dueno = dialogo->inherits("QQuickPopupItem") ? dialogo->parent() : dialogo;
    QQuickItem *pie = dueno ? dueno->property("footer").value<QQuickItem *>() : nullptr;
    const auto dentroDeCaja = [dialogo](const QQuickItem *i) { return cajaDeBotones(i, dialogo) != nullptr; };
    const auto enLista = [dialogo](const QQuickItem *i) {
        for (const QQuickItem *a = i->parentItem(); a && a != dialogo; a = a->parentItem())
            if (a->inherits("QQuickDialogButtonBox"))
                return false;
            else if (a->inherits("QQuickItemView") || a->inherits("QQuickRepeater") || a->inherits("QQuickPathView"))
                return true;
        return false;
    };
    const auto rect = [dialogo](QQuickItem *i) { return i->mapRectToItem(dialogo, QRectF(0, 0, i->width(), i->height())); };
    QList<QQuickItem *> botones;
    juntar(dialogo, [&](QQuickItem *i) {
        return i->inherits("QQuickAbstractButton") && !i->inherits("QQuickItemDelegate") && !i->inherits("QQuickMenuItem")
            && !i->inherits("QQuickTabButton") && !i->inherits("QQuickToolButton") && !i->property("checkable").toBool() && i->width() > 0 && i->height() > 0
            && (dentroDeCaja(i) || !enLista(i));
    }, botones);
    QList<QQuickItem *> enElPie;
    for (QQuickItem *b : std::as_const(botones))
        if (pie && VentanaPrueba::dentroDe(b, pie))
            enElPie << b;
    const bool enPie = !enElPie.isEmpty();
    if (enPie)
        botones = enElPie;
    else
        botones.removeIf([&](QQuickItem *b) {
            if (dentroDeCaja(b))
                return false;
            for (const QQuickItem *a = b->parentItem(); a && a != dialogo; a = a->parentItem())
                if (a->inherits("QQuickFlickable"))
                    return true;
            return b->width() >= dialogo->width() * 0.8;
        });
    if (botones.isEmpty())
        return r;
    // The lowest row: the buttons level with the lowest one.
    QQuickItem *ultimo = botones.first();
    for (QQuickItem *b : std::as_const(botones))
        if (rect(b).bottom() > rect(ultimo).bottom())
            ultimo = b;
    const QRectF fila = rect(ultimo);
    for (QQuickItem *b : std::as_const(botones))
        if (rect(b).center().y() > fila.top() && rect(b).center().y() < fila.bottom())
            r << b;
    if (!enPie) {
        // Content under the row: the row is part of the content.
        QList<QQuickItem *> debajo;
        juntar(dialogo, [&](QQuickItem *i) {
            if (!(esInteractivo(i) || i->inherits("QQuickText")) || i->width() <= 0 || i->height() <= 0)
                return false;
            for (QQuickItem *b : std::as_const(r))
                if (VentanaPrueba::dentroDe(i, b))
                    return false;
            return rect(i).top() >= fila.bottom() - 1;
        }, debajo);
        if (!debajo.isEmpty())
            r.clear();
    }
    return r;
}

// The actions of the dialog that Qt does not place in the platform's order.
inline QStringList accionesFueraDeOrden(QQuickItem *dialogo)
{
    QStringList r;
    for (QQuickItem *b : accionesDelDialogo(dialogo))
        if (!cajaQueLoOrdena(b, dialogo))
            r << describir(b);
    return r;
}

} // namespace barrido
