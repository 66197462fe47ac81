#include "Accesibilidad.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickWindow>

namespace {

// TextInput.Password and TextInput.PasswordEchoOnEdit.
constexpr int ecoClave = 2;
constexpr int ecoClaveAlEditar = 3;

// The object QML's `Accessible` attaches to an item, if it has one: an item
// with one is part of the accessibility tree.
QObject *adjuntoAccesible(const QQuickItem *item)
{
    if (!item)
        return nullptr;
    for (QObject *hijo : item->children())
        if (qstrcmp(hijo->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return hijo;
    return nullptr;
}

// Connects the change signal of `objeto`'s property `propiedad` to the slot
// `ranura` (a signature, "renovar()") of `receptor`.
void alCambiar(QObject *objeto, const char *propiedad, QObject *receptor, const char *ranura)
{
    const QMetaObject *mo = objeto->metaObject();
    const int indice = mo->indexOfProperty(propiedad);
    if (indice < 0)
        return;
    const QMetaMethod aviso = mo->property(indice).notifySignal();
    const QMetaObject *mr = receptor->metaObject();
    const QMetaMethod metodo = mr->method(mr->indexOfSlot(ranura));
    if (aviso.isValid() && metodo.isValid())
        QObject::connect(objeto, aviso, receptor, metodo);
}

// Watches a text field. When its echo mode changes, the view of the field
// that accessibility keeps is dropped, so that the next one asked for fits
// it.
class VigiaDeCampo : public QObject
{
    Q_OBJECT

public:
    explicit VigiaDeCampo(QQuickItem *campo) : QObject(campo)
    {
        alCambiar(campo, "echoMode", this, "renovar()");
    }

public slots:
    void renovar()
    {
        if (QAccessibleInterface *vista = QAccessible::queryAccessibleInterface(parent()))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(vista));
    }
};

// The label shown for a field: the nearest text before it among its
// parent's children that is not hidden (a form row lays out its label
// first, beside or above the field). Another control in between is not a
// label. While the whole row is hidden, its texts still count.
QString etiquetaVisible(const QQuickItem *campo)
{
    const QQuickItem *fila = campo->parentItem();
    if (!fila)
        return {};
    const QList<QQuickItem *> hermanos = fila->childItems();
    for (qsizetype i = hermanos.indexOf(campo) - 1; i >= 0; --i) {
        const QQuickItem *antes = hermanos.at(i);
        if (!antes->isVisible() && fila->isVisible())
            continue;
        if (!antes->inherits("QQuickText"))
            return {};
        const QString texto = antes->property("text").toString().trimmed();
        if (!texto.isEmpty())
            return texto;
    }
    return {};
}

// Names a dialog's item (the one accessibility sees) after the dialog's
// title, or for a popup without one after its `nombreAccesible`: now,
// whenever either changes, and when accessibility comes on (after the item's
// own role and name were set by Qt).
class NombreDeDialogo : public QObject, public QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    NombreDeDialogo(QQuickItem *item, QObject *dialogo) : QObject(item), m_dialogo(dialogo)
    {
        alCambiar(dialogo, "title", this, "renovar()");
        alCambiar(dialogo, "nombreAccesible", this, "renovar()");
        QAccessible::installActivationObserver(this);
        renovar();
    }
    ~NombreDeDialogo() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool activa) override
    {
        if (activa)
            renovar();
    }

public slots:
    void renovar()
    {
        auto *item = qobject_cast<QQuickItem *>(parent());
        QString titulo = m_dialogo ? m_dialogo->property("title").toString() : QString();
        if (titulo.isEmpty() && m_dialogo)
            titulo = m_dialogo->property("nombreAccesible").toString();
        if (!item || titulo.isEmpty())
            return;
        // An item without one is not in the tree: nothing asks for its name.
        if (QObject *propio = adjuntoAccesible(item))
            propio->setProperty("name", titulo);
    }

private:
    QPointer<QObject> m_dialogo;
};

// The dialog (or popup with a name of its own) whose item (the one in the
// window) `item` is, or nullptr.
QObject *dialogoDe(const QQuickItem *item)
{
    if (!item->inherits("QQuickPopupItem"))
        return nullptr;
    for (QObject *arriba = item->parent(); arriba; arriba = arriba->parent())
        if (arriba->inherits("QQuickPopup")) {
            const QMetaObject *mo = arriba->metaObject();
            return mo->indexOfProperty("title") >= 0 || mo->indexOfProperty("nombreAccesible") >= 0 ? arriba : nullptr;
        }
    return nullptr;
}

// While set, the factory steps aside and Qt Quick makes its own view of an item.
bool g_vistaPropia = false;

QAccessibleInterface *fabricaAccesible(const QString &, QObject *objeto)
{
    auto *item = qobject_cast<QQuickItem *>(objeto);
    if (!item || g_vistaPropia)
        return nullptr;
    if (item->inherits("QQuickTextInput")) {
        if (!item->findChild<VigiaDeCampo *>(QString(), Qt::FindDirectChildrenOnly))
            new VigiaDeCampo(item);
        if (ClaveAccesible::ocultaSuTexto(item))
            return new ClaveAccesible(item);
    }
    if (QObject *dialogo = dialogoDe(item))
        if (!item->findChild<NombreDeDialogo *>(QString(), Qt::FindDirectChildrenOnly))
            new NombreDeDialogo(item, dialogo);
    // Qt Quick's own view, seen through one that says whether the item is enabled.
    g_vistaPropia = true;
    QAccessibleInterface *propia = QAccessible::queryAccessibleInterface(item);
    g_vistaPropia = false;
    return propia ? new EstadoAccesible(item, propia) : nullptr;
}

} // namespace

ClaveAccesible::ClaveAccesible(QQuickItem *campo) : m_campo(campo) {}

EstadoAccesible::EstadoAccesible(QQuickItem *item, QAccessibleInterface *propia)
    : m_item(item), m_propia(propia), m_idPropia(QAccessible::uniqueId(propia)), m_vigia(new QObject)
{
    // A client that keeps the states it read hears each change.
    QObject::connect(item, &QQuickItem::enabledChanged, m_vigia.get(), [item] {
        QAccessible::State cambio;
        cambio.disabled = true;
        QAccessibleStateChangeEvent evento(item, cambio);
        QAccessible::updateAccessibility(&evento);
    });
}

EstadoAccesible::~EstadoAccesible()
{
    // Qt Quick's own view goes with this one (the cache knows the item by this one).
    QAccessible::deleteAccessibleInterface(m_idPropia);
}

QAccessible::State EstadoAccesible::state() const
{
    QAccessible::State estado = m_propia->state();
    if (m_item && !m_item->isEnabled())
        estado.disabled = true;
    return estado;
}

void instalarAccesibilidad()
{
    static bool instalada = false;
    if (instalada)
        return;
    instalada = true;
    QAccessible::installFactory(fabricaAccesible);
}

bool ClaveAccesible::ocultaSuTexto(const QObject *objeto)
{
    if (!objeto || !objeto->inherits("QQuickTextInput"))
        return false;
    const int eco = objeto->property("echoMode").toInt();
    return eco == ecoClave || eco == ecoClaveAlEditar;
}

bool ClaveAccesible::isValid() const
{
    return !m_campo.isNull();
}

QObject *ClaveAccesible::object() const
{
    return m_campo;
}

QWindow *ClaveAccesible::window() const
{
    return m_campo ? m_campo->window() : nullptr;
}

QAccessibleInterface *ClaveAccesible::parent() const
{
    if (!m_campo)
        return nullptr;
    QQuickWindow *ventana = m_campo->window();
    const QQuickItem *contenido = ventana ? ventana->contentItem() : nullptr;
    // As Qt Quick does: the nearest item above that is in the tree, or the window.
    for (QQuickItem *arriba = m_campo->parentItem(); arriba; arriba = arriba->parentItem()) {
        if (arriba == contenido)
            return QAccessible::queryAccessibleInterface(ventana);
        if (adjuntoAccesible(arriba))
            return QAccessible::queryAccessibleInterface(arriba);
    }
    return nullptr;
}

QString ClaveAccesible::text(QAccessible::Text tipo) const
{
    if (!m_campo)
        return {};
    const QObject *propio = adjuntoAccesible(m_campo);
    switch (tipo) {
    case QAccessible::Name: {
        // Qt Quick hides a password field's `Accessible.name` once a client
        // listens on the bus: the label the user sees names it.
        QString nombre = etiquetaVisible(m_campo);
        if (nombre.isEmpty() && propio)
            nombre = propio->property("name").toString();
        return nombre.isEmpty() ? m_campo->property("placeholderText").toString() : nombre;
    }
    case QAccessible::Description:
        return propio ? propio->property("description").toString() : QString();
    default:
        // Neither the value nor anything else: what is typed stays on screen, masked.
        return {};
    }
}

QRect ClaveAccesible::rect() const
{
    if (!m_campo || !m_campo->window())
        return {};
    const QPointF arriba = m_campo->mapToScene(QPointF(0, 0));
    return QRect(m_campo->window()->mapToGlobal(arriba.toPoint()),
                 QSize(int(m_campo->width()), int(m_campo->height())));
}

QAccessible::State ClaveAccesible::state() const
{
    QAccessible::State estado;
    if (!m_campo)
        return estado;
    estado.passwordEdit = true;
    estado.editable = true;
    estado.focusable = true;
    estado.focused = m_campo->hasActiveFocus();
    estado.readOnly = m_campo->property("readOnly").toBool();
    estado.disabled = !m_campo->isEnabled();
    estado.invisible = !m_campo->isVisible() || !m_campo->window() || !m_campo->window()->isVisible();
    return estado;
}

void *ClaveAccesible::interface_cast(QAccessible::InterfaceType tipo)
{
    // No text interface: clients get no characters, nor do text change events reach them.
    if (tipo == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList ClaveAccesible::actionNames() const
{
    return {QAccessibleActionInterface::setFocusAction()};
}

void ClaveAccesible::doAction(const QString &accion)
{
    if (m_campo && accion == QAccessibleActionInterface::setFocusAction())
        m_campo->forceActiveFocus(Qt::OtherFocusReason);
}

#include "Accesibilidad.moc"
