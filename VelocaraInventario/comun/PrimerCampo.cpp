#include "PrimerCampo.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <QMetaProperty>

#include <memory>

namespace {

// How long an opened screen is watched for its content: what it loads
// arrives within the first moments (a list's rows, a day's free hours, a
// section made when shown); while it still shows a busy indicator, longer.
constexpr int kPausaMs = 50;
constexpr int kVueltas = 20;
constexpr int kVueltasCargando = 100;
// Longer Tab chains than any screen has end the walk.
constexpr int kLargoCadena = 2000;

// Key and mouse presses of the user so far.
quint64 s_entradas = 0;

bool dentroDe(const QQuickItem *item, const QQuickItem *raiz)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i == raiz)
            return true;
    return false;
}

bool seMuestra(const QQuickItem *item)
{
    return item->isVisible() && item->isEnabled() && item->width() > 0 && item->height() > 0;
}

// The busy indicators running in the shown part of `item`: part of the
// screen is still on its way.
void indicadores(QQuickItem *item, QList<QQuickItem *> &r)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool())
        r.append(item);
    const QList<QQuickItem *> hijos = item->childItems();
    for (QQuickItem *h : hijos)
        indicadores(h, r);
}

// One screen that opened holding the focus, followed for a moment.
struct Seguimiento
{
    QPointer<QQuickItem> pantalla;
    QPointer<QQuickItem> dado; // the field given the focus, once one was
    Qt::FocusReason motivo;
    quint64 entradas = 0;      // the user's presses when it opened
    int vuelta = 0;
    // Looks again as soon as the screen changed (a frame drawn, a busy
    // indicator that stopped), not only at the next pause: the field that
    // arrived has the focus before anyone reaches for it.
    QPointer<QTimer> pronto;
    QList<QPointer<QQuickItem>> vigilados; // the indicators `pronto` hears
};
using Seguir = std::shared_ptr<Seguimiento>;

// Gives the screen's first field the focus while the focus is still where it
// was put (on the screen itself, or on the field given). False once the
// screen went away, the user acted or the focus went elsewhere: the focus
// is theirs.
bool revisar(Seguimiento &s)
{
    QQuickItem *pantalla = s.pantalla;
    QQuickWindow *ventana = pantalla ? pantalla->window() : nullptr;
    if (!ventana || s.entradas != s_entradas)
        return false;
    QQuickItem *esperado = s.dado ? static_cast<QQuickItem *>(s.dado) : pantalla;
    if (ventana->activeFocusItem() != esperado)
        return false;
    QQuickItem *campo = PrimerCampo::de(pantalla);
    if (campo && campo != s.dado) {
        campo->forceActiveFocus(s.motivo);
        s.dado = campo;
    }
    return true;
}

void terminar(Seguimiento &s)
{
    if (s.pronto)
        s.pronto->deleteLater();
}

void seguir(const Seguir &s)
{
    QQuickItem *pantalla = s->pantalla;
    if (!revisar(*s)) {
        terminar(*s);
        return;
    }
    if (!s->pronto) {
        s->pronto = new QTimer(pantalla);
        s->pronto->setSingleShot(true);
        s->pronto->setInterval(0);
        QObject::connect(s->pronto, &QTimer::timeout, s->pronto, [p = std::weak_ptr<Seguimiento>(s)] {
            if (const Seguir s = p.lock())
                revisar(*s);
        });
        QObject::connect(pantalla->window(), &QQuickWindow::afterAnimating, s->pronto, qOverload<>(&QTimer::start));
    }
    QList<QQuickItem *> corriendo;
    indicadores(pantalla, corriendo);
    for (QQuickItem *indicador : std::as_const(corriendo)) {
        if (s->vigilados.contains(indicador))
            continue;
        s->vigilados.append(indicador);
        const QMetaProperty corre = indicador->metaObject()->property(indicador->metaObject()->indexOfProperty("running"));
        const QMetaObject *mt = s->pronto->metaObject();
        QObject::connect(indicador, corre.notifySignal(), s->pronto, mt->method(mt->indexOfSlot("start()")));
    }
    const int ultima = corriendo.isEmpty() ? kVueltas : kVueltasCargando;
    if (++s->vuelta >= ultima) {
        terminar(*s);
        return;
    }
    QTimer::singleShot(kPausaMs, pantalla, [s] { seguir(s); });
}

} // namespace

namespace PrimerCampo {

bool esPantalla(const QQuickItem *item)
{
    if (!item)
        return false;
    if (item->inherits("QQuickPopupItem")) {
        const QObject *popup = item->parent();
        if (!popup || popup->inherits("QQuickMenu") || popup->inherits("QQuickToolTip"))
            return false;
        // A combo box's list of choices belongs to the combo box.
        const auto *sobre = qobject_cast<const QQuickItem *>(popup->property("parent").value<QObject *>());
        return !(sobre && sobre->inherits("QQuickComboBox"));
    }
    return item->parentItem() && item->parentItem()->inherits("QQuickStackView");
}

bool esCampo(const QQuickItem *item)
{
    if (!item || !item->isEnabled())
        return false;
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool();
    if (item->inherits("QQuickComboBox") || item->inherits("QQuickSpinBox") || item->inherits("QQuickSlider"))
        return true;
    // A list counts once it has rows: one still empty (filling in) has no
    // row to put the focus on.
    if (item->inherits("QQuickListView") || item->inherits("QQuickGridView") || item->inherits("QQuickTableView"))
        return item->activeFocusOnTab() && item->property("count").toInt() > 0;
    return item->inherits("QQuickAbstractButton") && item->property("checkable").toBool()
        && !item->inherits("QQuickTabButton");
}

QQuickItem *de(QQuickItem *pantalla)
{
    if (!pantalla || !pantalla->window())
        return nullptr;
    QQuickItem *inicio = pantalla->nextItemInFocusChain(true);
    QQuickItem *i = inicio;
    for (int n = 0; i && n < kLargoCadena; ++n) {
        if (i != pantalla && dentroDe(i, pantalla) && seMuestra(i) && esCampo(i))
            return i;
        i = i->nextItemInFocusChain(true);
        if (i == inicio)
            break;
    }
    return nullptr;
}

void pasarFoco(QQuickItem *pantalla, Qt::FocusReason motivo)
{
    // Once Qt finished moving the focus, and what the screen does as it
    // shows (which may put the focus somewhere on purpose) is done.
    auto s = std::make_shared<Seguimiento>();
    s->pantalla = pantalla;
    s->motivo = motivo;
    QTimer::singleShot(0, pantalla, [s] {
        s->entradas = s_entradas;
        seguir(s);
    });
}

void entradaDelUsuario()
{
    ++s_entradas;
}

} // namespace PrimerCampo
