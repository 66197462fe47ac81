#include "FormulariosAbiertos.h"

#include "CambiosFormulario.h"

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

} // namespace

FormulariosAbiertos::FormulariosAbiertos(QObject *parent)
    : QObject(parent)
{
}

void FormulariosAbiertos::poner(QObject *formulario)
{
    if (!formulario)
        return;
    m_lista.removeAll(nullptr);
    m_lista.removeAll(formulario);
    m_lista.append(formulario);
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
