#pragma once

// How readable what a highlighted list row draws is. The row's own highlight
// sits under its texts and tinted icons; each of them must keep the contrast
// it has off the row, or at least the one the style's own highlighted text
// has on the highlight, whichever is less. Colours are read from the items
// themselves (their colour, their opacity and the rectangles under them),
// not from what a screen meant to draw.

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <functional>

namespace contraste {

// Relative luminance (sRGB).
inline double luminancia(const QColor &c)
{
    const auto lineal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineal(c.redF()) + 0.7152 * lineal(c.greenF()) + 0.0722 * lineal(c.blueF());
}

// The contrast ratio of two opaque colours, 1 to 21.
inline double razon(const QColor &a, const QColor &b)
{
    double la = luminancia(a), lb = luminancia(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// `arriba`, with its alpha, drawn over the opaque `abajo`.
inline QColor sobre(const QColor &arriba, const QColor &abajo)
{
    const double a = arriba.alphaF();
    return QColor::fromRgbF(float(arriba.redF() * a + abajo.redF() * (1 - a)),
                            float(arriba.greenF() * a + abajo.greenF() * (1 - a)),
                            float(arriba.blueF() * a + abajo.blueF() * (1 - a)));
}

inline QColor conOpacidad(QColor c, double opacidad)
{
    c.setAlphaF(float(c.alphaF() * opacidad));
    return c;
}

// The fills of `a` itself under what it holds (a rectangle, unless it is
// `item`; the background of a control or a label) added to `capas`. False
// for a styled panel whose colour cannot be read.
inline bool capasDe(const QQuickItem *a, const QQuickItem *item, QList<QColor> &capas)
{
    if (a != item && a->inherits("QQuickRectangle"))
        capas << conOpacidad(a->property("color").value<QColor>(), a->opacity());
    if (auto *fondo = a->property("background").value<QQuickItem *>();
        fondo && fondo->isVisible() && fondo->opacity() > 0) {
        if (!fondo->inherits("QQuickRectangle"))
            return false;
        capas << conOpacidad(fondo->property("color").value<QColor>(), fondo->opacity());
    }
    return true;
}

// The fills under `item` inside `fila` (`propias`: its own and those of
// what holds it, nearest first) and those of the row (`deLaFila`). False
// when something there draws a styled panel whose colour cannot be read.
inline bool capasBajo(const QQuickItem *item, const QQuickItem *fila, QList<QColor> &propias, QList<QColor> &deLaFila)
{
    for (const QQuickItem *a = item; a; a = a->parentItem()) {
        if (a == fila)
            return capasDe(a, item, deLaFila);
        if (!capasDe(a, item, propias))
            return false;
    }
    return false;
}

// `capas` (nearest first) drawn over `fondo`.
inline QColor pintar(const QList<QColor> &capas, QColor fondo)
{
    for (auto it = capas.crbegin(); it != capas.crend(); ++it)
        fondo = sobre(*it, fondo);
    return fondo;
}

// The ink of a text or a tinted icon, as drawn (its opacity and that of
// what holds it inside the row); invalid for an icon drawn in its own colours.
inline QColor tinta(const QQuickItem *item, const QQuickItem *fila)
{
    QColor c = item->property("color").value<QColor>();
    if (!c.isValid() || c.alpha() == 0)
        return {};
    for (const QQuickItem *a = item; a && a != fila; a = a->parentItem())
        c = conOpacidad(c, a->opacity());
    return c;
}

// What each highlighted row under `raiz` draws too faintly, described.
inline QStringList faltas(QQuickItem *raiz)
{
    QStringList r;
    if (!raiz || !raiz->window())
        return r;
    const QPalette paleta = QGuiApplication::palette();
    const double delEstilo = razon(paleta.color(QPalette::HighlightedText), paleta.color(QPalette::Highlight));
    const QColor ventana = raiz->window()->color();
    const std::function<void(QQuickItem *, QList<QQuickItem *> &)> juntar = [&](QQuickItem *i, QList<QQuickItem *> &en) {
        if (!i->isVisible() || i->opacity() <= 0)
            return;
        en << i;
        for (QQuickItem *h : i->childItems())
            juntar(h, en);
    };
    QList<QQuickItem *> todos;
    juntar(raiz, todos);
    for (QQuickItem *fila : std::as_const(todos)) {
        if (!fila->inherits("QQuickItemDelegate") || !fila->property("highlighted").toBool())
            continue;
        QList<QQuickItem *> dentro;
        juntar(fila, dentro);
        for (QQuickItem *i : std::as_const(dentro)) {
            const bool texto = i->inherits("QQuickText") && !i->property("text").toString().isEmpty();
            if (!texto && !i->inherits("QQuickIconImage"))
                continue;
            const QColor c = tinta(i, fila);
            QList<QColor> propias, deLaFila;
            if (!c.isValid() || !capasBajo(i, fila, propias, deLaFila))
                continue;
            // The same ink and badge, on the highlighted row and on the window.
            const QColor fondo = pintar(propias, pintar(deLaFila, ventana));
            const QColor fondoFuera = pintar(propias, ventana);
            const double enLaFila = razon(sobre(c, fondo), fondo);
            const double fuera = razon(sobre(c, fondoFuera), fondoFuera);
            if (enLaFila < 0.85 * std::min(delEstilo, fuera))
                r << QStringLiteral("«%1» (%2) en la fila resaltada: %3:1, fuera de ella %4:1")
                         .arg(texto ? i->property("text").toString().left(40) : i->property("name").toString(),
                              c.name(QColor::HexArgb))
                         .arg(enLaFila, 0, 'f', 1)
                         .arg(fuera, 0, 'f', 1);
        }
    }
    return r;
}

} // namespace contraste
