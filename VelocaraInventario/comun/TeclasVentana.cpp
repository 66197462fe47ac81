#include "TeclasVentana.h"

#include "PrimerCampo.h"

#include <algorithm>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QQuickWindow>

namespace {

// "velocara.teclado": two shortcuts on one key, a fault of a screen itself (on).
Q_LOGGING_CATEGORY(lcTeclado, "velocara.teclado", QtWarningMsg)

QList<TeclaPredeterminada *> &predeterminadas()
{
    static QList<TeclaPredeterminada *> lista;
    return lista;
}

bool esEnter(const QKeyEvent *tecla)
{
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
        && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool esTextoDeVariasLineas(const QQuickItem *item)
{
    return item && item->inherits("QQuickTextEdit");
}

bool esBoton(const QQuickItem *item)
{
    return item && item->inherits("QQuickAbstractButton");
}

// The popup an item is shown in (its item under the overlay), or nullptr.
const QQuickItem *popupDe(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i->inherits("QQuickPopupItem"))
            return i;
    return nullptr;
}

// A menu that opened from the keyboard (a row's Menu key or Shift+F10, a
// menu button's Space) marks its first entry that can be chosen, as desktop
// menus do: Enter runs it, the arrows go on from it. Opened with the mouse,
// nothing is marked.
void marcarPrimeraOpcion(QObject *menu)
{
    if (!menu || menu->property("currentIndex").toInt() >= 0)
        return;
    const int cuantas = menu->property("count").toInt();
    for (int i = 0; i < cuantas; ++i) {
        QQuickItem *opcion = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, opcion), Q_ARG(int, i));
        if (opcion && opcion->inherits("QQuickMenuItem") && opcion->isVisible() && opcion->isEnabled()) {
            menu->setProperty("currentIndex", i);
            opcion->forceActiveFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The buttons of each dialog button box under `raiz`, put in the order
// they are drawn in: the box places them by their role in the desktop's own
// order, while Tab follows the order of the items, which is the one they
// were written in.
void botonesEnOrdenDibujado(QQuickItem *raiz)
{
    if (!raiz || !raiz->isVisible())
        return;
    if (raiz->inherits("QQuickDialogButtonBox")) {
        auto *contenido = raiz->property("contentItem").value<QQuickItem *>();
        // The box's list holds the buttons in its own content item.
        if (contenido && contenido->inherits("QQuickFlickable"))
            contenido = contenido->property("contentItem").value<QQuickItem *>();
        if (contenido) {
            QList<QQuickItem *> botones;
            for (QQuickItem *hijo : contenido->childItems())
                if (hijo->inherits("QQuickAbstractButton"))
                    botones << hijo;
            std::stable_sort(botones.begin(), botones.end(), [](const QQuickItem *a, const QQuickItem *b) {
                return a->x() < b->x() || (a->x() == b->x() && a->y() < b->y());
            });
            for (qsizetype i = 1; i < botones.size(); ++i)
                botones.at(i)->stackAfter(botones.at(i - 1));
        }
    }
    const QList<QQuickItem *> hijos = raiz->childItems();
    for (QQuickItem *hijo : hijos)
        botonesEnOrdenDibujado(hijo);
}

int profundidad(const QQuickItem *item)
{
    int n = 0;
    for (const QQuickItem *i = item; i; i = i->parentItem())
        ++n;
    return n;
}

// How deep the nearest item holding both lies.
int ancestroComun(const QQuickItem *a, const QQuickItem *b)
{
    for (const QQuickItem *i = a; i; i = i->parentItem())
        for (const QQuickItem *j = b; j; j = j->parentItem())
            if (i == j)
                return profundidad(i);
    return -1;
}

// Presses a button as Space does (pressed, then released: it clicks, toggles
// or opens its menu as a click would).
void presionar(QQuickItem *boton)
{
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(boton, &abajo);
    QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(boton, &arriba);
}

} // namespace

TeclaPredeterminada::TeclaPredeterminada(QObject *parent) : QObject(parent)
{
    predeterminadas().append(this);
}

TeclaPredeterminada::~TeclaPredeterminada()
{
    predeterminadas().removeAll(this);
}

void TeclaPredeterminada::setBoton(QQuickItem *boton)
{
    if (m_boton == boton)
        return;
    m_boton = boton;
    emit botonChanged();
}

QQuickItem *TeclaPredeterminada::paraFoco(QQuickItem *foco)
{
    if (!foco)
        return nullptr;
    const QQuickItem *popup = popupDe(foco);
    QQuickItem *mejor = nullptr;
    int cercania = -1;
    for (const TeclaPredeterminada *t : std::as_const(predeterminadas())) {
        QQuickItem *boton = t->m_boton;
        if (!t->m_enabled || !boton || boton->window() != foco->window() || !boton->isVisible() || !boton->isEnabled()
            || popupDe(boton) != popup)
            continue;
        const int comun = ancestroComun(foco, boton);
        if (comun > cercania) {
            cercania = comun;
            mejor = boton;
        }
    }
    return mejor;
}

void TeclasVentana::instalar()
{
    static TeclasVentana *instalado = nullptr;
    if (instalado || !QCoreApplication::instance())
        return;
    instalado = new TeclasVentana(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(instalado);
}

bool TeclasVentana::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Shortcut && static_cast<QShortcutEvent *>(evento)->isAmbiguous()) {
        // Qt runs neither of two enabled shortcuts on one key: a fault of the screen.
        qCWarning(lcTeclado).noquote() << "Dos atajos activos para"
                                       << static_cast<QShortcutEvent *>(evento)->key().toString();
        return false;
    }
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::MouseButtonPress) {
        m_porTeclado = evento->type() == QEvent::KeyPress;
        PrimerCampo::entradaDelUsuario();
    }
    if (evento->type() == QEvent::FocusIn) {
        // A screen that opened holding the focus itself passes it to its
        // first field, marked as Tab marks it when the keyboard opened it.
        auto *item = qobject_cast<QQuickItem *>(objeto);
        const Qt::FocusReason razon = static_cast<QFocusEvent *>(evento)->reason();
        if (item && (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason)) {
            // Once the focus has settled (a scope passes it on to its item).
            QMetaObject::invokeMethod(
                this,
                [ventana = QPointer<QQuickWindow>(item->window())] {
                    if (QQuickItem *foco = ventana ? ventana->activeFocusItem() : nullptr)
                        mostrarEnSusAreas(foco);
                },
                Qt::QueuedConnection);
        }
        if (item && PrimerCampo::esPantalla(item))
            PrimerCampo::pasarFoco(item, m_porTeclado ? Qt::TabFocusReason : Qt::OtherFocusReason);
        // A menu that takes the focus as it opens, from a key.
        if (const QQuickItem *popup = popupDe(item);
            m_porTeclado && popup && popup->parent() && popup->parent()->inherits("QQuickMenu")) {
            QMetaObject::invokeMethod(
                this, [menu = QPointer<QObject>(popup->parent())] { marcarPrimeraOpcion(menu); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (m_entregando || (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress))
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (evento->type() == QEvent::KeyPress && (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab)) {
        // Tab among a dialog's buttons follows the order they are drawn in:
        // set right as the key comes to the window, before it moves the focus.
        if (auto *ventana = qobject_cast<QQuickWindow *>(objeto)) {
            const QQuickItem *foco = ventana->activeFocusItem();
            const QQuickItem *popup = foco ? popupDe(foco) : nullptr;
            botonesEnOrdenDibujado(popup ? const_cast<QQuickItem *>(popup) : ventana->contentItem());
        }
    }
    if (evento->type() == QEvent::KeyPress && tabDesdeTexto(objeto, tecla))
        return true;
    if (!esEnter(tecla))
        return false;
    auto *item = qobject_cast<QQuickItem *>(objeto);
    if (!item || !item->window() || item->window()->activeFocusItem() != item)
        return false;
    if (evento->type() == QEvent::ShortcutOverride) {
        // Enter belongs to the focused item (and, from a field, to its form's
        // default): no window shortcut runs on it.
        tecla->accept();
        return true;
    }
    if (tecla->isAutoRepeat())
        return false;
    return enterEnFoco(item, tecla);
}

// Tab and Shift+Tab in a multi-line text go to the next or previous
// control, as everywhere else, instead of typing a tab: a keyboard user is
// never held in a notes area.
bool TeclasVentana::tabDesdeTexto(QObject *objeto, QKeyEvent *tecla)
{
    const bool atras = tecla->key() == Qt::Key_Backtab
        || (tecla->key() == Qt::Key_Tab && (tecla->modifiers() & Qt::ShiftModifier));
    if ((tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab)
        || (tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    auto *item = qobject_cast<QQuickItem *>(objeto);
    if (!esTextoDeVariasLineas(item) || !item->window() || item->window()->activeFocusItem() != item)
        return false;
    QQuickItem *siguiente = item->nextItemInFocusChain(!atras);
    if (!siguiente || siguiente == item)
        return false;
    siguiente->forceActiveFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    tecla->accept();
    return true;
}

bool TeclasVentana::enterEnFoco(QQuickItem *item, QKeyEvent *tecla)
{
    if (esTextoDeVariasLineas(item))
        return false; // a new line
    if (esBoton(item)) {
        // The button first: one that handles Enter itself keeps it.
        const QPointer<QQuickItem> vivo(item);
        m_entregando = true;
        tecla->accept();
        QCoreApplication::sendEvent(item, tecla);
        m_entregando = false;
        if (!tecla->isAccepted() && vivo && vivo->isEnabled() && vivo->isVisible())
            presionar(vivo);
        tecla->accept();
        return true;
    }
    const QPointer<QQuickItem> predeterminado = TeclaPredeterminada::paraFoco(item);
    if (!predeterminado)
        return false; // delivered as Qt does
    // Delivered as Qt does (the field, then what holds it: a list opens its
    // row), and the default button presses when none of them took it.
    const bool esPopup = item->inherits("QQuickPopupItem");
    m_entregando = true;
    // Up to the popup the item is in: a popup takes every key given to it.
    for (QPointer<QQuickItem> i = item; i && !i->inherits("QQuickPopupItem"); i = i->parentItem()) {
        tecla->accept();
        QCoreApplication::sendEvent(i, tecla);
        if (tecla->isAccepted() || !i)
            break;
    }
    m_entregando = false;
    if (esPopup)
        tecla->ignore(); // the popup itself has the focus: its default is pressed
    if (!tecla->isAccepted() && predeterminado && predeterminado->isEnabled() && predeterminado->isVisible())
        presionar(predeterminado);
    tecla->accept();
    return true;
}

// Brings `item`, just reached with Tab, into view in every scrolled area it
// is in (a form's Flickable or ScrollView, a list), nearest first: the
// keyboard never lands on a control the user cannot see. Only the vertical
// position moves, and no further than the area's content goes.
void TeclasVentana::mostrarEnSusAreas(QQuickItem *item)
{
    constexpr qreal kMargen = 8;
    for (QQuickItem *area = item->parentItem(); area; area = area->parentItem()) {
        if (!area->inherits("QQuickFlickable"))
            continue;
        auto *contenido = area->property("contentItem").value<QQuickItem *>();
        if (!contenido || !contenido->isAncestorOf(item))
            continue;
        const qreal alto = area->height();
        const qreal desde = area->property("originY").toReal() - area->property("topMargin").toReal();
        const qreal hasta = std::max(desde, area->property("originY").toReal() + area->property("contentHeight").toReal()
                                                + area->property("bottomMargin").toReal() - alto);
        if (alto <= 0 || hasta <= desde)
            continue;
        const QRectF r = item->mapRectToItem(contenido, QRectF(0, 0, item->width(), item->height()));
        const qreal y = area->property("contentY").toReal();
        qreal nuevo = y;
        if (r.top() < y || r.height() + 2 * kMargen > alto)
            nuevo = r.top() - kMargen;
        else if (r.bottom() > y + alto)
            nuevo = r.bottom() - alto + kMargen;
        nuevo = std::clamp(nuevo, desde, hasta);
        if (!qFuzzyCompare(nuevo, y))
            area->setProperty("contentY", nuevo);
    }
}
