#include "DialogoGuardar.h"

#include <QQmlContext>
#include <QQuickWindow>
#include <QQmlProperty>
#include <QtQml/qqml.h>

namespace {

// Sets `Accessible.name` of `item`, as QML would (creating the attached
// object if the item has none yet).
void nombrar(QQuickItem *item, const QString &nombre)
{
    if (!item || nombre.isEmpty())
        return;
    QQmlProperty propiedad(item, QStringLiteral("Accessible.name"), qmlContext(item));
    if (propiedad.isValid() && propiedad.read().toString() != nombre)
        propiedad.write(nombre);
}

// The first item under `raiz` (itself included) whose class is `clase`.
QQuickItem *primeroDe(QQuickItem *raiz, const char *clase)
{
    if (!raiz)
        return nullptr;
    if (raiz->inherits(clase))
        return raiz;
    const QList<QQuickItem *> hijos = raiz->childItems();
    for (QQuickItem *hijo : hijos)
        if (QQuickItem *i = primeroDe(hijo, clase))
            return i;
    return nullptr;
}

// The button of `raiz` whose role in its button box is to accept.
QQuickItem *botonAceptar(QQuickItem *raiz)
{
    QQuickItem *caja = primeroDe(raiz, "QQuickDialogButtonBox");
    if (!caja)
        return nullptr;
    QList<QQuickItem *> pendientes{caja};
    while (!pendientes.isEmpty()) {
        QQuickItem *i = pendientes.takeFirst();
        if (i->inherits("QQuickAbstractButton")) {
            const QObject *adjunto = nullptr;
            for (const QObject *hijo : i->children())
                if (hijo->inherits("QQuickDialogButtonBoxAttached"))
                    adjunto = hijo;
            // QPlatformDialogHelper::AcceptRole
            if (adjunto && adjunto->property("buttonRole").toInt() == 0)
                return i;
        }
        pendientes.append(i->childItems());
    }
    return nullptr;
}

} // namespace

DialogoGuardar::DialogoGuardar(QObject *parent)
    : QObject(parent)
{
}

void DialogoGuardar::setDialogo(QObject *dialogo)
{
    if (dialogo == m_dialogo)
        return;
    if (m_dialogo)
        disconnect(m_dialogo, nullptr, this, nullptr);
    m_dialogo = dialogo;
    if (m_dialogo) {
        connect(m_dialogo, SIGNAL(visibleChanged()), this, SLOT(visibilidadCambio()));
        connect(m_dialogo, SIGNAL(currentFolderChanged()), this, SLOT(carpetaCambio()), Qt::QueuedConnection);
    }
    emit dialogoChanged();
}

void DialogoGuardar::abrir(const QUrl &carpeta, const QUrl &archivo)
{
    if (!m_dialogo)
        return;
    m_nombre = archivo.fileName();
    m_dialogo->setProperty("currentFolder", carpeta);
    m_dialogo->setProperty("selectedFile", archivo);
    QMetaObject::invokeMethod(m_dialogo, "open");
}

QObject *DialogoGuardar::emergente() const
{
    auto *ventana = qobject_cast<QQuickWindow *>(m_dialogo ? m_dialogo->property("parentWindow").value<QWindow *>()
                                                           : nullptr);
    if (!ventana)
        return nullptr;
    // Shown in the window's overlay, with the popup that draws it: the one
    // file dialog open there.
    QList<QQuickItem *> pendientes{ventana->contentItem()->parentItem() ? ventana->contentItem()->parentItem()
                                                                          : ventana->contentItem()};
    while (!pendientes.isEmpty()) {
        QQuickItem *i = pendientes.takeFirst();
        if (i->inherits("QQuickPopupItem") && i->isVisible() && i->parent()
            && i->parent()->inherits("QQuickFileDialogImpl"))
            return i->parent();
        pendientes.append(i->childItems());
    }
    return nullptr;
}

QQuickItem *DialogoGuardar::buscar(const char *nombreObjeto) const
{
    return m_emergente ? m_emergente->findChild<QQuickItem *>(QLatin1String(nombreObjeto)) : nullptr;
}

void DialogoGuardar::visibilidadCambio()
{
    if (!m_dialogo || !m_dialogo->property("visible").toBool())
        return;
    QObject *popup = emergente();
    if (!popup)
        return; // the desktop's own dialog: it is none of ours
    if (popup != m_emergente) {
        m_emergente = popup;
        connect(popup, SIGNAL(opened()), this, SLOT(abierto()));
    }
    if (popup->property("opened").toBool())
        abierto();
}

void DialogoGuardar::abierto()
{
    QQuickItem *campo = buscar("fileNameTextField");
    if (campo != m_campo) {
        m_campo = campo;
        if (campo) {
            connect(campo, SIGNAL(accepted()), this, SLOT(nombreAceptado()));
            connect(campo, SIGNAL(textEdited()), this, SLOT(nombreEscrito()));
        }
    }
    QQuickItem *lista = buscar("fileDialogListView");
    if (lista != m_lista) {
        m_lista = lista;
        if (lista) {
            connect(lista, SIGNAL(countChanged()), this, SLOT(nombrarFilas()), Qt::QueuedConnection);
            if (QQuickItem *contenido = lista->property("contentItem").value<QQuickItem *>())
                connect(contenido, &QQuickItem::childrenChanged, this, &DialogoGuardar::nombrarFilas,
                        Qt::QueuedConnection);
        }
    }
    nombrar(campo, QStringLiteral("Nombre del archivo"));
    QQuickItem *pie = campo ? campo->parentItem() : nullptr;
    nombrar(primeroDe(pie, "QQuickComboBox"), QStringLiteral("Tipo de archivo"));
    // The bar of the folders above, whose button up shows only an icon.
    QQuickItem *contenido = m_emergente->property("contentItem").value<QQuickItem *>();
    QQuickItem *raiz = contenido ? contenido->parentItem() : nullptr;
    if (QQuickItem *barra = primeroDe(raiz, "QQuickFolderBreadcrumbBar"))
        nombrar(barra->property("upButton").value<QQuickItem *>(), QStringLiteral("Carpeta superior"));
    nombrarFilas();
    if (campo && campo->isVisible())
        campo->forceActiveFocus(Qt::PopupFocusReason);
}

void DialogoGuardar::nombrarFilas()
{
    QQuickItem *contenido = m_lista ? m_lista->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!contenido)
        return;
    const QList<QQuickItem *> filas = contenido->childItems();
    for (QQuickItem *fila : filas) {
        const QString nombre = fila->property("fileName").toString();
        if (nombre.isEmpty())
            continue;
        nombrar(fila, nombre);
    }
}

void DialogoGuardar::nombreEscrito()
{
    if (!m_campo)
        return;
    m_nombre = m_campo->property("text").toString();
}

void DialogoGuardar::carpetaCambio()
{
    if (!m_campo || !m_campo->isVisible() || !m_emergente || !m_emergente->property("opened").toBool())
        return;
    if (m_nombre.isEmpty() || !m_campo->property("text").toString().isEmpty())
        return;
    m_campo->setProperty("text", m_nombre);
    // The dialog reads the field when it is left (its editingFinished):
    // told now, it takes the name back, and «Guardar» is enabled again.
    QMetaObject::invokeMethod(m_campo, "editingFinished");
}

void DialogoGuardar::nombreAceptado()
{
    // After the field hands its text to the dialog (it does so once Enter
    // is through), as a click on «Guardar» would.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_campo || !m_campo->isVisible())
                return;
            QQuickItem *boton = botonAceptar(m_campo->parentItem());
            if (!boton || !boton->isEnabled() || !boton->isVisible())
                return;
            // The button box passes a click on to the dialog, which saves or
            // goes into the folder named.
            if (boton->metaObject()->indexOfMethod("click()") >= 0)
                QMetaObject::invokeMethod(boton, "click");
            else
                QMetaObject::invokeMethod(boton, "clicked");
        },
        Qt::QueuedConnection);
}
