#include "FormulariosAbiertos.h"

#include "CambiosFormulario.h"

#include <QCoreApplication>
#include <QQuickWindow>

namespace {

bool enArbol(const QQuickItem *item, const QQuickItem *dentro)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i == dentro)
            return true;
    return false;
}

// Whether `formulario` lies inside `dentro`: a page's items, or a dialog
// shown over them or made by one of them.
bool esDe(QObject *formulario, const QQuickItem *dentro)
{
    if (auto *cambios = qobject_cast<CambiosFormulario *>(formulario))
        return enArbol(cambios->raiz(), dentro);
    if (enArbol(qobject_cast<QQuickItem *>(formulario->property("parent").value<QObject *>()), dentro))
        return true;
    for (QObject *o = formulario->parent(); o; o = o->parent())
        if (o == dentro || enArbol(qobject_cast<QQuickItem *>(o), dentro))
            return true;
    return false;
}

// The item a listed form takes its input in: a page's or a popup's
// content (not its bar or footer), else the form's own item.
QQuickItem *contenidoDe(QObject *formulario)
{
    QObject *o = formulario;
    if (auto *cambios = qobject_cast<CambiosFormulario *>(formulario))
        o = cambios->raiz();
    if (!o)
        return nullptr;
    if (auto *contenido = o->property("contentItem").value<QQuickItem *>())
        return contenido;
    return qobject_cast<QQuickItem *>(o);
}

// The item a listed form is shown by, to find its window.
QQuickItem *itemDe(QObject *formulario)
{
    if (auto *cambios = qobject_cast<CambiosFormulario *>(formulario))
        return cambios->raiz();
    if (auto *item = qobject_cast<QQuickItem *>(formulario))
        return item;
    if (auto *item = formulario->property("parent").value<QQuickItem *>())
        return item;
    return contenidoDe(formulario);
}

constexpr qsizetype kFocosRecordados = 16;

// Every list of forms (one per QML engine).
QList<FormulariosAbiertos *> &instancias()
{
    static QList<FormulariosAbiertos *> l;
    return l;
}

// A listed page or dialog that is on show: an item in a window, a popup open.
bool enPantalla(QObject *formulario)
{
    if (auto *item = qobject_cast<QQuickItem *>(formulario))
        return CambiosFormulario::enPantalla(item);
    return formulario->property("visible").toBool();
}

// Whether `formulario` is `objeto` or holds it in a property of its own (a
// sheet's `vm`, a page's form).
bool sostiene(const QObject *formulario, const QObject *objeto)
{
    if (formulario == objeto)
        return true;
    const QMetaObject *mo = formulario->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if ((p.metaType().flags() & QMetaType::PointerToQObject) && p.read(formulario).value<QObject *>() == objeto)
            return true;
    }
    return false;
}

// Whether `objeto` was declared inside `formulario` (a sheet's `id: vm`).
bool declarado(const QObject *formulario, const QObject *objeto)
{
    for (const QObject *o = objeto->parent(); o; o = o->parent())
        if (o == formulario)
            return true;
    return false;
}

// Whether `item` takes input (a field, a picker, a number, a slider, a
// check box), as opposed to a button that acts.
bool tomaDatos(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit") || item->inherits("QQuickComboBox")
        || item->inherits("QQuickSpinBox") || item->inherits("QQuickSlider")
        || (item->inherits("QQuickAbstractButton") && item->property("checkable").toBool()
            && !item->inherits("QQuickTabButton"));
}

// The popup `item` is shown in (its item, a child of the window's overlay),
// or null for the window's content.
QQuickItem *capaDe(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (i->parentItem() && i->parentItem()->inherits("QQuickOverlay"))
            return i;
    return nullptr;
}

} // namespace

FormulariosAbiertos::FormulariosAbiertos(QObject *parent)
    : QObject(parent)
{
    instancias().append(this);
}

FormulariosAbiertos::~FormulariosAbiertos()
{
    instancias().removeAll(this);
}

bool FormulariosAbiertos::muestra(const QObject *objeto)
{
    if (!objeto)
        return false;
    if (CambiosFormulario::algunoSigue(objeto))
        return true;
    for (FormulariosAbiertos *abiertos : std::as_const(instancias()))
        for (QObject *f : abiertos->listados(nullptr)) {
            if (auto *cambios = qobject_cast<CambiosFormulario *>(f)) {
                // A page: the items it shows hold it.
                if (CambiosFormulario::enPantalla(cambios->raiz()) && sostiene(cambios->raiz(), objeto))
                    return true;
            } else if (enPantalla(f) && (sostiene(f, objeto) || declarado(f, objeto))) {
                return true;
            }
        }
    return false;
}

void FormulariosAbiertos::poner(QObject *formulario)
{
    if (!formulario)
        return;
    m_lista.removeAll(nullptr);
    m_lista.removeAll(formulario);
    m_lista.append(formulario);
    seguirFoco(itemDe(formulario));
}

void FormulariosAbiertos::seguirFoco(QQuickItem *item)
{
    QQuickWindow *ventana = item ? item->window() : nullptr;
    if (!ventana || m_focos.contains(ventana))
        return;
    m_focos.insert(ventana, {QPointer<QQuickItem>(ventana->activeFocusItem())});
    connect(ventana, &QQuickWindow::activeFocusItemChanged, this, [this, ventana] {
        QList<QPointer<QQuickItem>> &focos = m_focos[ventana];
        focos.removeAll(nullptr);
        if (QQuickItem *foco = ventana->activeFocusItem()) {
            focos.removeAll(foco);
            focos.append(foco);
        }
        while (focos.size() > kFocosRecordados)
            focos.removeFirst();
    });
    // A key a shortcut takes (Escape) never reaches the window: the
    // application's events are watched.
    if (m_focos.size() == 1)
        QCoreApplication::instance()->installEventFilter(this);
    connect(ventana, &QObject::destroyed, this, [this, ventana] { m_focos.remove(ventana); });
}

bool FormulariosAbiertos::eventFilter(QObject *, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        m_conTeclado = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_conTeclado = false;
        break;
    default:
        break;
    }
    return false;
}

bool FormulariosAbiertos::enContenidoDeFormulario(const QQuickItem *item)
{
    for (QObject *f : listados(nullptr))
        if (QQuickItem *contenido = contenidoDe(f); contenido && enArbol(item, contenido))
            return true;
    return false;
}

QQuickItem *FormulariosAbiertos::focoDelFormulario(QObject *pregunta)
{
    QQuickItem *suyo = pregunta ? pregunta->property("contentItem").value<QQuickItem *>() : nullptr;
    QQuickItem *en = pregunta ? pregunta->property("parent").value<QQuickItem *>() : nullptr;
    seguirFoco(en);
    QQuickWindow *ventana = en ? en->window() : nullptr;
    if (!ventana)
        return nullptr;
    // The question's own item, in the window's popups.
    QQuickItem *propio = capaDe(suyo);
    const QList<QPointer<QQuickItem>> focos = m_focos.value(ventana);
    // Where the focus was as the user tried to leave: the control is looked
    // for on the same layer (a sheet's button over the form goes back to the
    // sheet, not under it).
    bool primero = true;
    QQuickItem *capa = nullptr;
    QQuickItem *saltado = nullptr;
    for (auto it = focos.crbegin(); it != focos.crend(); ++it) {
        QQuickItem *item = *it;
        if (!item || (propio && enArbol(item, propio)))
            continue;
        if (primero) {
            capa = capaDe(item);
            primero = false;
            // A button that acts took the focus as it was clicked to leave
            // (a key that asked, Escape, leaves the control last clicked,
            // such as a stepper, where it is).
            if (item->inherits("QQuickAbstractButton") && !tomaDatos(item)
                && item->property("focusReason").toInt() == Qt::MouseFocusReason && !m_conTeclado) {
                saltado = item;
                continue;
            }
        }
        if (capaDe(item) == capa && item->isVisible() && item->isEnabled() && enContenidoDeFormulario(item))
            return item;
    }
    // A form not listed: the last control that takes input on that layer.
    for (auto it = focos.crbegin(); it != focos.crend(); ++it)
        if (QQuickItem *item = *it; item && item != saltado && !(propio && enArbol(item, propio)) && capaDe(item) == capa
            && item->isVisible() && item->isEnabled() && tomaDatos(item))
            return item;
    return nullptr;
}

void FormulariosAbiertos::devolverFoco(QQuickItem *item)
{
    if (item && item->window() && item->isVisible() && item->isEnabled())
        item->forceActiveFocus(Qt::PopupFocusReason);
}

void FormulariosAbiertos::quitar(QObject *formulario)
{
    m_lista.removeAll(nullptr);
    if (formulario)
        m_lista.removeAll(formulario);
}

QList<QObject *> FormulariosAbiertos::listados(QQuickItem *dentro)
{
    m_lista.removeAll(nullptr);
    QList<QObject *> r;
    for (const QPointer<QObject> &f : std::as_const(m_lista))
        if (f && (!dentro || esDe(f, dentro)))
            r.append(f);
    return r;
}

QObject *FormulariosAbiertos::conCambios(QQuickItem *dentro)
{
    const QList<QObject *> lista = listados(dentro);
    QList<QPointer<QObject>> vivos(lista.cbegin(), lista.cend());
    for (const QPointer<QObject> &f : std::as_const(vivos))
        if (auto *cambios = qobject_cast<CambiosFormulario *>(f.data()))
            cambios->escribirPendientes();
    for (auto it = vivos.crbegin(); it != vivos.crend(); ++it)
        if (QObject *f = *it; f && f->property("cambiosSinGuardar").toBool())
            return f;
    return nullptr;
}

void FormulariosAbiertos::cerrarDentro(QQuickItem *dentro)
{
    if (!dentro)
        return;
    const QList<QObject *> lista = listados(dentro);
    QList<QPointer<QObject>> vivos(lista.cbegin(), lista.cend());
    for (const QPointer<QObject> &f : std::as_const(vivos))
        if (f && !qobject_cast<CambiosFormulario *>(f.data()) && f->metaObject()->indexOfMethod("close()") >= 0)
            QMetaObject::invokeMethod(f, "close");
}

void FormulariosAbiertos::setDescartando(bool d)
{
    if (d == m_descartando)
        return;
    m_descartando = d;
    emit descartandoChanged();
}
