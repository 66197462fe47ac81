#include "CambiosFormulario.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlProperty>
#include <QtQml/qqml.h>

namespace {

// Reads `nombre` of `objeto` as a flag: a property, or a function without
// arguments; nullopt when it has neither.
std::optional<bool> bandera(QObject *objeto, const char *nombre)
{
    if (!objeto)
        return std::nullopt;
    const QMetaObject *mo = objeto->metaObject();
    if (mo->indexOfProperty(nombre) >= 0)
        return objeto->property(nombre).toBool();
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot)
            continue;
        if (m.name() != nombre || m.parameterCount() != 0)
            continue;
        const QMetaType tipo = m.returnMetaType();
        if (tipo.id() == QMetaType::Bool) {
            bool r = false;
            if (m.invoke(objeto, Qt::DirectConnection, Q_RETURN_ARG(bool, r)))
                return r;
        } else if (tipo.id() == QMetaType::QVariant) {
            QVariant r;
            if (m.invoke(objeto, Qt::DirectConnection, Q_RETURN_ARG(QVariant, r)))
                return r.toBool();
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// The object QML's `Accessible` attached to the item, if any.
QObject *accesible(const QQuickItem *item)
{
    for (QObject *hijo : item->children())
        if (qstrcmp(hijo->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return hijo;
    return nullptr;
}

bool esUnoDe(const QQuickItem *item, std::initializer_list<const char *> clases)
{
    for (const char *c : clases)
        if (item->inherits(c))
            return true;
    return false;
}

// Each form's tracker by its root: a page inside another (a stack inside a
// panel) is followed by its own, which the outer one asks.
QHash<QQuickItem *, QPointer<CambiosFormulario>> &porRaiz()
{
    static QHash<QQuickItem *, QPointer<CambiosFormulario>> h;
    return h;
}

} // namespace

CambiosFormulario::~CambiosFormulario()
{
    for (auto it = porRaiz().begin(); it != porRaiz().end();)
        it = it.value() == this || !it.value() ? porRaiz().erase(it) : std::next(it);
}

void CambiosFormularioAdjunto::setFuera(bool f)
{
    if (f == m_fuera)
        return;
    m_fuera = f;
    emit fueraChanged();
}

CambiosFormulario::CambiosFormulario(QObject *parent)
    : QObject(parent)
{
}

CambiosFormularioAdjunto *CambiosFormulario::qmlAttachedProperties(QObject *objeto)
{
    return new CambiosFormularioAdjunto(objeto);
}

void CambiosFormulario::setRaiz(QQuickItem *raiz)
{
    if (raiz == m_raiz)
        return;
    for (QQuickItem *i : std::as_const(m_vigilados))
        disconnect(i, nullptr, this, nullptr);
    for (const Control &c : std::as_const(m_controles))
        if (c.item)
            disconnect(c.item, nullptr, this, nullptr);
    m_vigilados.clear();
    m_controles.clear();
    m_anidados.clear();
    m_conBandera.clear();
    if (m_raiz) {
        disconnect(m_raiz, nullptr, this, nullptr);
        if (porRaiz().value(m_raiz) == this)
            porRaiz().remove(m_raiz);
    }
    m_raiz = raiz;
    if (m_raiz) {
        porRaiz().insert(m_raiz, this);
        QQuickItem *r = m_raiz;
        connect(m_raiz, &QObject::destroyed, this, [this, r] {
            if (porRaiz().value(r) == this)
                porRaiz().remove(r);
        });
        recorrer(m_raiz);
    }
    emit raizChanged();
    emit cambiosChanged();
}

bool CambiosFormulario::fuera(const QQuickItem *item) const
{
    if (auto *adjunto = qobject_cast<CambiosFormularioAdjunto *>(
            qmlAttachedPropertiesObject<CambiosFormulario>(const_cast<QQuickItem *>(item), false));
        adjunto && adjunto->fuera())
        return true;
    // A search only filters what is shown.
    const QObject *acc = accesible(item);
    return acc && acc->property("searchEdit").toBool();
}

void CambiosFormulario::recorrer(QQuickItem *item)
{
    if (!item || fuera(item))
        return;
    if (item != m_raiz) {
        if (CambiosFormulario *otro = porRaiz().value(item); otro && otro != this) {
            if (!m_anidados.contains(otro)) {
                m_anidados.append(otro);
                connect(otro, &CambiosFormulario::cambiosChanged, this, &CambiosFormulario::cambiosChanged);
            }
            return;
        }
    }
    if (!m_vigilados.contains(item)) {
        m_vigilados.insert(item);
        connect(item, &QQuickItem::childrenChanged, this, &CambiosFormulario::alCambiarHijos);
        connect(item, &QObject::destroyed, this, [this, item] {
            m_vigilados.remove(item);
            m_controles.remove(item);
        });
    }
    agregar(item);
    seguirBandera(item);
    const QList<QQuickItem *> hijos = item->childItems();
    for (QQuickItem *h : hijos)
        recorrer(h);
}

bool CambiosFormulario::agregar(QQuickItem *item)
{
    if (m_controles.contains(item))
        return true;
    Tipo tipo;
    const char *propiedad = nullptr;
    const char *senal = nullptr;
    if (item->metaObject()->indexOfProperty("valorFormulario") >= 0) {
        tipo = Tipo::Propio;
        propiedad = "valorFormulario";
    } else if (item->inherits("QQuickTextInput")) {
        tipo = Tipo::Texto;
        propiedad = "text";
        senal = "textEdited";
    } else if (item->inherits("QQuickTextEdit")) {
        tipo = Tipo::TextoLargo;
        propiedad = "text";
    } else if (item->inherits("QQuickSpinBox")) {
        tipo = Tipo::Numero;
        propiedad = "value";
        senal = "valueModified";
    } else if (item->inherits("QQuickComboBox")) {
        tipo = Tipo::Opcion;
        propiedad = "currentIndex";
        senal = "activated";
    } else if (esUnoDe(item, {"QQuickCheckBox", "QQuickSwitch", "QQuickRadioButton", "QQuickCheckDelegate",
                              "QQuickSwitchDelegate", "QQuickRadioDelegate"})) {
        tipo = Tipo::Casilla;
        propiedad = "checked";
        senal = "toggled";
    } else {
        return false;
    }
    Control c{item, tipo, QVariant()};
    c.guardado = valor(c);
    m_controles.insert(item, c);
    conectar(item, propiedad, senal);
    return true;
}

void CambiosFormulario::conectar(QQuickItem *item, const char *propiedad, const char *senalUsuario)
{
    const QMetaObject *mo = item->metaObject();
    // Heard as QML hears it: a property that QML declares notifies only so.
    QQmlProperty(item, QString::fromLatin1(propiedad)).connectNotifySignal(this, SLOT(alCambiarValor()));
    // A control of QML's own tells the user's edits by counting them up in
    // `ediciones`.
    if (mo->indexOfProperty("ediciones") >= 0)
        QQmlProperty(item, QStringLiteral("ediciones")).connectNotifySignal(this, SLOT(alEditar()));
    if (!senalUsuario)
        return;
    const QMetaMethod alEditar = metaObject()->method(metaObject()->indexOfSlot("alEditar()"));
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == senalUsuario)
            connect(item, m, this, alEditar);
    }
}

QVariant CambiosFormulario::valor(const Control &c)
{
    if (!c.item)
        return {};
    switch (c.tipo) {
    case Tipo::Texto:
    case Tipo::TextoLargo:
        return c.item->property("text");
    case Tipo::Numero:
        return c.item->property("value");
    case Tipo::Opcion:
        return c.item->property("currentIndex");
    case Tipo::Casilla:
        return c.item->property("checked");
    case Tipo::Propio:
        return c.item->property("valorFormulario");
    }
    return {};
}

void CambiosFormulario::alCambiarValor()
{
    auto *item = qobject_cast<QQuickItem *>(sender());
    auto it = m_controles.find(item);
    if (it == m_controles.end())
        return;
    it->pendiente = true;
    // A control without a signal of its own for the user's edits: a change
    // while it holds the focus is the user's (typing in a text area).
    const bool porFoco = it->tipo == Tipo::TextoLargo || it->tipo == Tipo::Propio;
    if (porFoco && item->hasActiveFocus() && !item->property("readOnly").toBool())
        it->foco = true;
    avisarLuego();
}

void CambiosFormulario::seguirBandera(QQuickItem *item)
{
    // The screen's own flag, or that of a part of it that keeps its own (a
    // page of a stack inside the screen), going off means that part saved or
    // dropped its input: what its controls show is saved from then on.
    if (m_conBandera.contains(item))
        return;
    const QMetaObject *mo = item->metaObject();
    const QMetaMethod alBajar = metaObject()->method(metaObject()->indexOfSlot("alCambiarBandera()"));
    for (const char *nombre : {"cambiosSinGuardar", "hayDatos", "sinGuardar"}) {
        if (const int i = mo->indexOfProperty(nombre); i >= 0 && mo->property(i).hasNotifySignal()) {
            connect(item, mo->property(i).notifySignal(), this, alBajar);
            if (!m_conBandera.contains(item))
                m_conBandera.append(item);
        }
    }
}

void CambiosFormulario::alCambiarBandera()
{
    auto *item = qobject_cast<QQuickItem *>(sender());
    if (item && !bandera(item, "cambiosSinGuardar").value_or(false) && !bandera(item, "hayDatos").value_or(false)
        && !bandera(item, "sinGuardar").value_or(false)) {
        for (Control &c : m_controles) {
            if (c.item && (c.item == item || item->isAncestorOf(c.item))) {
                c.guardado = valor(c);
                c.pendiente = c.usuario = c.foco = false;
            }
        }
    }
    emit cambiosChanged();
}

void CambiosFormulario::alEditar()
{
    auto it = m_controles.find(qobject_cast<QQuickItem *>(sender()));
    if (it == m_controles.end())
        return;
    it->usuario = true;
    avisarLuego();
}

void CambiosFormulario::alCambiarHijos()
{
    // The new children are walked once they are complete; a change that the
    // program makes to them meanwhile is still the program's.
    QPointer<QQuickItem> item = qobject_cast<QQuickItem *>(sender());
    QMetaObject::invokeMethod(
        this,
        [this, item] {
            if (item && m_vigilados.contains(item))
                recorrer(item);
        },
        Qt::QueuedConnection);
}

void CambiosFormulario::avisarLuego()
{
    if (m_avisoPedido)
        return;
    m_avisoPedido = true;
    // The user's signal of an edit comes after the value's own: both are
    // in by the next turn of the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_avisoPedido = false;
            revisar();
            emit cambiosChanged();
        },
        Qt::QueuedConnection);
}

void CambiosFormulario::revisar() const
{
    for (Control &c : m_controles) {
        if (c.pendiente && !c.usuario && !c.foco)
            c.guardado = valor(c);
        c.pendiente = c.usuario = c.foco = false;
    }
}

bool CambiosFormulario::hayCambios() const
{
    for (const Control &c : std::as_const(m_controles)) {
        if (!c.item)
            continue;
        // A change of the program's not yet settled is not the user's.
        if (c.pendiente && !c.usuario && !c.foco)
            continue;
        if (valor(c) != c.guardado)
            return true;
    }
    for (const QPointer<CambiosFormulario> &otro : m_anidados)
        if (otro && otro->raiz() && m_raiz && m_raiz->isAncestorOf(otro->raiz()) && otro->hayCambios())
            return true;
    return false;
}

bool CambiosFormulario::cambiosSinGuardar() const
{
    return hayCambios() || senalaCambios();
}

bool CambiosFormulario::senalaCambios() const
{
    QObject *r = m_raiz;
    if (bandera(r, "cambiosSinGuardar").value_or(false) || bandera(r, "hayDatos").value_or(false)
        || bandera(r, "sinGuardar").value_or(false))
        return true;
    for (const QPointer<QQuickItem> &parte : m_conBandera)
        if (parte && parte != r && m_raiz->isAncestorOf(parte)
            && (parte->property("cambiosSinGuardar").toBool() || parte->property("hayDatos").toBool()
                || parte->property("sinGuardar").toBool()))
            return true;
    return false;
}

QString CambiosFormulario::textoDescartar() const
{
    return m_raiz ? m_raiz->property("textoDescartar").toString() : QString();
}

void CambiosFormulario::marcarGuardado()
{
    if (m_raiz)
        recorrer(m_raiz);
    for (Control &c : m_controles) {
        c.guardado = valor(c);
        c.pendiente = c.usuario = c.foco = false;
    }
    emit cambiosChanged();
}

bool CambiosFormulario::escribirPendientes()
{
    const std::optional<bool> escrito = bandera(m_raiz, "escribirPendientes");
    if (!escrito)
        return true;
    if (*escrito)
        marcarGuardado();
    return *escrito;
}
