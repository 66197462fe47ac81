#include "CambiosFormulario.h"

#include "QueSePierde.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QVarLengthArray>
#include <QMetaProperty>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QtQml/qqml.h>

#include <algorithm>
#include <cstring>

namespace {

// The index of the property `nombre` of `mo`, -1 when it has none. Unlike
// `QMetaObject::indexOfProperty`, it never makes the property: on an object
// whose properties QML makes as they are asked for (a property map, a
// delegate's data), that call would add one and rebuild its meta-object.
int indicePropiedad(const QMetaObject *mo, const char *nombre)
{
    for (int i = mo->propertyCount() - 1; i >= 0; --i)
        if (qstrcmp(mo->property(i).name(), nombre) == 0)
            return i;
    return -1;
}

// Reads `nombre` of `objeto` as a flag: a property, or a function without
// arguments; nullopt when it has neither.
std::optional<bool> bandera(QObject *objeto, const char *nombre)
{
    if (!objeto)
        return std::nullopt;
    const QMetaObject *mo = objeto->metaObject();
    if (indicePropiedad(mo, nombre) >= 0)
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

bool hereda(const QMetaObject *mo, const char *clase)
{
    for (const QMetaObject *m = mo; m; m = m->superClass())
        if (qstrcmp(m->className(), clase) == 0)
            return true;
    return false;
}

bool heredaUno(const QMetaObject *mo, std::initializer_list<const char *> clases)
{
    for (const char *c : clases)
        if (hereda(mo, c))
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

bool CambiosFormulario::enPantalla(const QQuickItem *item)
{
    if (!item || !item->window() || !item->isVisible())
        return false;
    // A stack may keep the pages under its top drawn: only its top is on show.
    for (const QQuickItem *i = item; i->parentItem(); i = i->parentItem())
        if (i->parentItem()->inherits("QQuickStackView")
            && i->parentItem()->property("currentItem").value<QQuickItem *>() != i)
            return false;
    return true;
}

bool CambiosFormulario::algunoSigue(const QObject *modelo)
{
    for (const QPointer<CambiosFormulario> &c : std::as_const(porRaiz())) {
        if (!c)
            continue;
        const auto it = c->m_modelos.constFind(const_cast<QObject *>(modelo));
        if (it == c->m_modelos.cend())
            continue;
        for (const QPointer<QQuickItem> &i : it->items)
            if (enPantalla(i))
                return true;
    }
    return false;
}

// What the tracker needs to know of an item's type, found once per type.
struct CambiosFormulario::Clase
{
    Tipo tipo = Tipo::Ninguno;
    const char *propiedad = nullptr;
    const char *senal = nullptr;
    bool ediciones = false;
    // The properties that a QML type declares holding an object: where a
    // screen or a section keeps its view model.
    QList<int> modelos;
};

const CambiosFormulario::Clase &CambiosFormulario::clase(const QQuickItem *item)
{
    // Known by its class name: a QML type's name carries a number no other
    // type of the run gets, while the memory of a type that was dropped (a
    // component loaded from text and freed) may come back as another's.
    static QHash<QByteArray, Clase> porTipo;
    const QMetaObject *mo = item->metaObject();
    const QByteArray clave = QByteArray::fromRawData(mo->className(), qsizetype(qstrlen(mo->className())));
    if (auto it = porTipo.constFind(clave); it != porTipo.cend())
        return *it;
    Clase k;
    // The controls a user changes, by the Qt Quick classes they derive from:
    // the property that holds what was entered and the signal of a user's
    // change (none: the property's own change).
    struct Control
    {
        std::initializer_list<const char *> clases;
        Tipo tipo;
        const char *propiedad;
        const char *senal;
    };
    static const Control kControles[] = {
        {{"QQuickTextInput"}, Tipo::Texto, "text", "textEdited"},
        {{"QQuickTextEdit"}, Tipo::TextoLargo, "text", nullptr},
        {{"QQuickSpinBox"}, Tipo::Numero, "value", "valueModified"},
        {{"QQuickComboBox"}, Tipo::Opcion, "currentIndex", "activated"},
        {{"QQuickCheckBox", "QQuickSwitch", "QQuickRadioButton", "QQuickCheckDelegate", "QQuickSwitchDelegate",
          "QQuickRadioDelegate"},
         Tipo::Casilla, "checked", "toggled"},
        {{"QQuickSlider", "QQuickDial"}, Tipo::Deslizador, "value", "moved"},
        // Both ends; each end tells the user's move itself.
        {{"QQuickRangeSlider"}, Tipo::Rango, nullptr, nullptr},
        // Neither tells a user's change: the focus it holds (a tab clicked
        // or reached with the keys) or a spin under way does.
        {{"QQuickTumbler", "QQuickTabBar"}, Tipo::Indice, "currentIndex", nullptr},
    };
    if (indicePropiedad(mo, "valorFormulario") >= 0) {
        k.tipo = Tipo::Propio;
        k.propiedad = "valorFormulario";
    } else {
        for (const Control &c : kControles)
            if (heredaUno(mo, c.clases)) {
                k.tipo = c.tipo;
                k.propiedad = c.propiedad;
                k.senal = c.senal;
                break;
            }
    }
    k.ediciones = k.tipo != Tipo::Ninguno && indicePropiedad(mo, "ediciones") >= 0;
    for (const QMetaObject *m = mo; m; m = m->superClass()) {
        if (!std::strstr(m->className(), "_QML"))
            continue;
        for (int i = m->propertyOffset(); i < m->propertyCount(); ++i)
            if (m->property(i).metaType().flags().testFlag(QMetaType::PointerToQObject))
                k.modelos.append(i);
    }
    // What a loader made (an item is followed as one of its children).
    if (hereda(mo, "QQuickLoader"))
        if (const int i = indicePropiedad(mo, "item"); i >= 0)
            k.modelos.append(i);
    return *porTipo.insert(QByteArray(clave.constData(), clave.size()), k);
}

// What the tracker needs to know of an object that is not an item, declared
// in an item of the form (among its data or resources), found once per type.
struct CambiosFormulario::ClaseObjeto
{
    bool modelo = false; // a view model: it has `cambiosSinGuardar`
    bool grupo = false;  // a button group: its buttons are followed
    bool dentro = false; // what it holds is looked at (an object of QML's)
    bool fuera = false;  // followed by its own tracker, or no part of the form
};

const CambiosFormulario::ClaseObjeto &CambiosFormulario::claseObjeto(const QObject *objeto)
{
    static QHash<QByteArray, ClaseObjeto> porTipo;
    const QMetaObject *mo = objeto->metaObject();
    // Its own copy: what is looked at below must not reach a name that may go.
    const QByteArray clave(mo->className());
    if (auto it = porTipo.constFind(clave); it != porTipo.cend())
        return *it;
    ClaseObjeto k;
    // A dialog, sheet or menu is a form of its own (its own tracker), a
    // tracker or a listener is the following itself.
    k.fuera = heredaUno(mo, {"QQuickPopup", "CambiosFormulario", "OyenteCambios"});
    if (!k.fuera) {
        k.modelo = indicePropiedad(mo, "cambiosSinGuardar") >= 0;
        k.grupo = hereda(mo, "QQuickButtonGroup");
        // A view model answers for what it holds; an object declared in QML
        // (a `QtObject`, a type of QML's) may hold one.
        k.dentro = !k.modelo && (qstrcmp(mo->className(), "QObject") == 0 || std::strstr(mo->className(), "_QML"));
    }
    return *porTipo.insert(QByteArray(clave.constData(), clave.size()), k);
}

CambiosFormulario::~CambiosFormulario()
{
    // A view model may outlive the form: its listener goes with the form.
    for (const Modelo &m : std::as_const(m_modelos))
        delete m.oyente.data();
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

void OyenteCambios::valor()
{
    if (m_seguimiento)
        m_seguimiento->alCambiarValor(static_cast<QQuickItem *>(m_objeto));
}

void OyenteCambios::edicion()
{
    if (m_seguimiento)
        m_seguimiento->alEditar(static_cast<QQuickItem *>(m_objeto));
}

void OyenteCambios::modelo()
{
    if (m_seguimiento)
        m_seguimiento->alCambiarModelo(static_cast<QQuickItem *>(m_objeto));
}

void OyenteCambios::bandera()
{
    if (m_seguimiento)
        m_seguimiento->alCambiarBandera(m_objeto);
}

void OyenteCambios::grupo()
{
    if (m_seguimiento)
        m_seguimiento->seguirGrupo(m_objeto);
}

void CambiosFormulario::olvidar()
{
    for (QQuickItem *i : std::as_const(m_vigilados))
        disconnect(i, nullptr, this, nullptr);
    for (const Control &c : std::as_const(m_controles))
        delete c.oyente.data();
    for (const Modelo &m : std::as_const(m_modelos)) {
        delete m.oyente.data();
        if (m.objeto)
            disconnect(m.objeto, nullptr, this, nullptr);
    }
    for (const QPointer<OyenteCambios> &o : std::as_const(m_oyentesDeModelo))
        delete o.data();
    m_oyentesDeModelo.clear();
    for (const QPointer<OyenteCambios> &o : std::as_const(m_oyentesDeGrupo))
        delete o.data();
    m_oyentesDeGrupo.clear();
    m_grupos.clear();
    for (const QPointer<CambiosFormulario> &otro : std::as_const(m_anidados))
        if (otro)
            disconnect(otro, nullptr, this, nullptr);
    m_vigilados.clear();
    m_controles.clear();
    m_pendientes.clear();
    m_distintos.clear();
    m_porMirar.clear();
    m_porMirarSet.clear();
    m_anidados.clear();
    m_modelos.clear();
}

void CambiosFormulario::setRaiz(QQuickItem *raiz)
{
    if (raiz == m_raiz)
        return;
    olvidar();
    if (m_raiz) {
        disconnect(m_raiz, nullptr, this, nullptr);
        if (porRaiz().value(m_raiz) == this)
            porRaiz().remove(m_raiz);
    }
    m_raiz = raiz;
    m_visitas = 0;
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
    static const QQmlAttachedPropertiesFunc adjunto =
        qmlAttachedPropertiesFunction(nullptr, &CambiosFormulario::staticMetaObject);
    if (auto *a = qobject_cast<CambiosFormularioAdjunto *>(
            qmlAttachedPropertiesObject(const_cast<QQuickItem *>(item), adjunto, false));
        a && a->fuera())
        return true;
    return false;
}

void CambiosFormulario::recorrer(QQuickItem *inicio)
{
    QVarLengthArray<QQuickItem *, 64> pila;
    pila.append(inicio);
    while (!pila.isEmpty()) {
        QQuickItem *item = pila.last();
        pila.removeLast();
        ++m_visitas;
        if (!item || m_vigilados.contains(item) || fuera(item))
            continue;
        if (item != m_raiz) {
            if (CambiosFormulario *otro = porRaiz().value(item); otro && otro != this) {
                if (!m_anidados.contains(otro)) {
                    m_anidados.append(otro);
                    connect(otro, &CambiosFormulario::cambiosChanged, this, &CambiosFormulario::cambiosChanged);
                }
                continue;
            }
        }
        const Clase &k = clase(item);
        // A search only filters what is shown.
        if (k.tipo == Tipo::Texto) {
            if (const QObject *acc = accesible(item); acc && acc->property("searchEdit").toBool())
                continue;
        }
        m_vigilados.insert(item);
        connect(item, &QQuickItem::childrenChanged, this, [this, item] { alCambiarHijos(item); });
        connect(item, &QObject::destroyed, this, [this, item] {
            m_vigilados.remove(item);
            m_controles.remove(item);
            m_pendientes.remove(item);
            m_distintos.remove(item);
            m_porMirarSet.remove(item);
        });
        if (k.tipo != Tipo::Ninguno)
            agregar(item, k);
        if (!k.modelos.isEmpty())
            seguirModelos(item, k);
        seguirObjetos(item, item, 0);
        const QList<QQuickItem *> hijos = item->childItems();
        for (QQuickItem *h : hijos)
            pila.append(h);
    }
}

void CambiosFormulario::agregar(QQuickItem *item, const Clase &k)
{
    Control c{item, k.tipo, QVariant()};
    c.guardado = valor(c);
    auto *oyente = new OyenteCambios(this, item);
    c.oyente = oyente;
    m_controles.insert(item, c);
    if (k.tipo == Tipo::Rango) {
        // Each end holds its value and tells the user's move.
        for (const char *extremo : {"first", "second"}) {
            QObject *nodo = item->property(extremo).value<QObject *>();
            if (!nodo)
                continue;
            connect(nodo, SIGNAL(valueChanged()), oyente, SLOT(valor()));
            connect(nodo, SIGNAL(moved()), oyente, SLOT(edicion()));
        }
        return;
    }
    // Heard as QML hears it: a property that QML declares notifies only so.
    QQmlProperty(item, QString::fromLatin1(k.propiedad)).connectNotifySignal(oyente, SLOT(valor()));
    // A control of QML's own tells the user's edits by counting them up in
    // `ediciones`.
    if (k.ediciones)
        QQmlProperty(item, QStringLiteral("ediciones")).connectNotifySignal(oyente, SLOT(edicion()));
    if (!k.senal)
        return;
    const QMetaObject *mo = item->metaObject();
    const QMetaMethod edicion = oyente->metaObject()->method(oyente->metaObject()->indexOfSlot("edicion()"));
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == k.senal)
            connect(item, m, oyente, edicion);
    }
}

void CambiosFormulario::seguirObjetos(QQuickItem *item, const QObject *dueno, int hondura)
{
    // The objects declared in the item (its view model, a button group, a
    // `QtObject` that holds one); items are followed as children.
    // A copy: following an object may add a listener among its owner's.
    const QObjectList hijos = dueno->children();
    for (QObject *o : hijos) {
        if (o->isQuickItemType())
            continue;
        const ClaseObjeto &k = claseObjeto(o);
        if (k.fuera)
            continue;
        if (k.modelo)
            seguirModelo(item, o);
        if (k.grupo)
            seguirGrupo(o);
        if (k.dentro && hondura < 4)
            seguirObjetos(item, o, hondura + 1);
    }
}

void CambiosFormulario::seguirGrupo(QObject *grupo)
{
    if (!grupo || !m_raiz)
        return;
    if (!m_grupos.contains(grupo)) {
        m_grupos.insert(grupo);
        auto *oyente = new OyenteCambios(this, grupo);
        m_oyentesDeGrupo.append(oyente);
        // Buttons added to the group later are followed then.
        QQmlProperty(grupo, QStringLiteral("buttons")).connectNotifySignal(oyente, SLOT(grupo()));
        connect(grupo, &QObject::destroyed, this, [this, grupo] { m_grupos.remove(grupo); });
    }
    // Each button of the group in the form, as a check box: the one the
    // user checks is the user's change.
    static const Clase kBoton{Tipo::Casilla, "checked", "toggled", false, {}};
    const QQmlListReference botones(grupo, "buttons");
    for (qsizetype i = 0; i < botones.count(); ++i) {
        auto *boton = qobject_cast<QQuickItem *>(botones.at(i));
        if (boton && !m_controles.contains(boton) && m_raiz->isAncestorOf(boton) && !fuera(boton))
            agregar(boton, kBoton);
    }
}

void CambiosFormulario::seguirModelos(QQuickItem *item, const Clase &k)
{
    const QMetaObject *mo = item->metaObject();
    auto *oyente = new OyenteCambios(this, item);
    m_oyentesDeModelo.append(oyente);
    for (int i : k.modelos) {
        const QMetaProperty p = mo->property(i);
        // The property may later hold another (a section loaded anew).
        QQmlProperty(item, QString::fromLatin1(p.name())).connectNotifySignal(oyente, SLOT(modelo()));
        leerModelo(item, p);
    }
}

void CambiosFormulario::seguirModelo(QQuickItem *item, QObject *objeto)
{
    // Items and trackers are followed as such, not as view models.
    if (!objeto || qobject_cast<QQuickItem *>(objeto) || qobject_cast<CambiosFormulario *>(objeto))
        return;
    const QMetaObject *mo = objeto->metaObject();
    const int i = indicePropiedad(mo, "cambiosSinGuardar");
    if (i < 0)
        return;
    auto it = m_modelos.find(objeto);
    if (it == m_modelos.end()) {
        auto *oyente = new OyenteCambios(this, objeto);
        Modelo m{objeto, {}, objeto->property("cambiosSinGuardar").toBool(), oyente};
        it = m_modelos.insert(objeto, m);
        const QMetaMethod bandera = oyente->metaObject()->method(oyente->metaObject()->indexOfSlot("bandera()"));
        if (mo->property(i).hasNotifySignal())
            connect(objeto, mo->property(i).notifySignal(), oyente, bandera);
        // What it says it holds may change while its flag stays on.
        if (const int q = indicePropiedad(mo, "queSinGuardar"); q >= 0 && mo->property(q).hasNotifySignal()
            && mo->property(q).notifySignalIndex() != mo->property(i).notifySignalIndex())
            connect(objeto, mo->property(q).notifySignal(), this,
                    staticMetaObject.method(staticMetaObject.indexOfSignal("cambiosChanged()")));
        connect(objeto, &QObject::destroyed, this, [this, objeto] {
            m_modelos.remove(objeto);
            emit cambiosChanged();
        });
        if (m.ultimo)
            emit cambiosChanged();
    }
    if (!it->items.contains(item))
        it->items.append(item);
}

void CambiosFormulario::leerModelo(QQuickItem *item, const QMetaProperty &p)
{
    seguirModelo(item, p.read(item).value<QObject *>());
}

void CambiosFormulario::alCambiarModelo(QQuickItem *item)
{
    if (!item || !m_vigilados.contains(item))
        return;
    for (auto it = m_modelos.begin(); it != m_modelos.end();) {
        it->items.removeAll(item);
        it->items.removeAll(nullptr);
        if (it->items.isEmpty()) {
            delete it->oyente.data();
            if (it->objeto)
                disconnect(it->objeto, nullptr, this, nullptr);
            it = m_modelos.erase(it);
        } else {
            ++it;
        }
    }
    const QMetaObject *mo = item->metaObject();
    const Clase &k = clase(item);
    for (int i : k.modelos)
        leerModelo(item, mo->property(i));
    seguirObjetos(item, item, 0);
    emit cambiosChanged();
}

QVariant CambiosFormulario::valor(const Control &c)
{
    if (!c.item)
        return {};
    switch (c.tipo) {
    case Tipo::Ninguno:
        return {};
    case Tipo::Texto:
    case Tipo::TextoLargo:
        return c.item->property("text");
    case Tipo::Numero:
    case Tipo::Deslizador:
        return c.item->property("value");
    case Tipo::Rango: {
        QVariantList extremos;
        for (const char *extremo : {"first", "second"}) {
            const QObject *nodo = c.item->property(extremo).value<QObject *>();
            extremos.append(nodo ? nodo->property("value") : QVariant());
        }
        return extremos;
    }
    case Tipo::Indice:
        return c.item->property("currentIndex");
    case Tipo::Opcion:
        return c.item->property("currentIndex");
    case Tipo::Casilla:
        return c.item->property("checked");
    case Tipo::Propio: {
        // A value of JavaScript's (a list, bytes) compared as what it holds.
        const QVariant v = c.item->property("valorFormulario");
        return v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
    }
    }
    return {};
}

bool CambiosFormulario::igual(const Control &c, const QVariant &v)
{
    // Blanks around a text are no input.
    if (c.tipo == Tipo::Texto || c.tipo == Tipo::TextoLargo)
        return v.toString().trimmed() == c.guardado.toString().trimmed();
    return v == c.guardado;
}

void CambiosFormulario::alCambiarValor(QQuickItem *item)
{
    auto it = m_controles.find(item);
    if (it == m_controles.end())
        return;
    it->pendiente = true;
    m_pendientes.insert(item);
    // A control without a signal of its own for the user's edits: a change
    // while it holds the focus is the user's (typing in a text area).
    const bool porFoco = it->tipo == Tipo::TextoLargo || it->tipo == Tipo::Propio || it->tipo == Tipo::Indice;
    if (porFoco && item->hasActiveFocus() && !item->property("readOnly").toBool())
        it->foco = true;
    // A tumbler spun by the user changes while it moves.
    if (it->tipo == Tipo::Indice && item->property("moving").toBool())
        it->foco = true;
    avisarLuego();
}

void CambiosFormulario::alCambiarBandera(QObject *objeto)
{
    auto it = m_modelos.find(objeto);
    if (it == m_modelos.end())
        return;
    const bool ahora = it->objeto && it->objeto->property("cambiosSinGuardar").toBool();
    const bool antes = std::exchange(it->ultimo, ahora);
    // Going off, the view model saved or dropped its input: what the
    // controls of the items that hold it show is saved from then on.
    if (antes && !ahora) {
        const QList<QPointer<QQuickItem>> items = it->items;
        for (const QPointer<QQuickItem> &i : items)
            if (i)
                marcarGuardadoDentro(i);
    }
    emit cambiosChanged();
}

void CambiosFormulario::marcarGuardadoDentro(const QQuickItem *item)
{
    for (auto it = m_controles.begin(); it != m_controles.end(); ++it) {
        Control &c = *it;
        if (c.item && (c.item == item || item->isAncestorOf(c.item))) {
            c.guardado = valor(c);
            c.pendiente = c.usuario = c.foco = false;
            m_pendientes.remove(it.key());
            m_distintos.remove(it.key());
        }
    }
}

void CambiosFormulario::alEditar(QQuickItem *item)
{
    auto it = m_controles.find(item);
    if (it == m_controles.end())
        return;
    it->usuario = true;
    m_pendientes.insert(item);
    avisarLuego();
}

void CambiosFormulario::alCambiarHijos(QQuickItem *item)
{
    // Only what was added is looked at, once its children are complete
    // (in the next turn of the event loop); a change that the program makes
    // to them meanwhile is still the program's.
    if (!item || m_porMirarSet.contains(item))
        return;
    m_porMirarSet.insert(item);
    m_porMirar.append(item);
    if (m_miradaPedida)
        return;
    m_miradaPedida = true;
    QMetaObject::invokeMethod(this, [this] { mirarNuevos(); }, Qt::QueuedConnection);
}

void CambiosFormulario::mirarNuevos()
{
    m_miradaPedida = false;
    const QList<QPointer<QQuickItem>> lista = std::exchange(m_porMirar, {});
    m_porMirarSet.clear();
    for (const QPointer<QQuickItem> &item : lista) {
        if (!item || !m_vigilados.contains(item))
            continue;
        const QList<QQuickItem *> hijos = item->childItems();
        for (QQuickItem *h : hijos) {
            ++m_visitas;
            if (!m_vigilados.contains(h))
                recorrer(h);
        }
    }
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
    for (QQuickItem *clave : std::as_const(m_pendientes)) {
        auto it = m_controles.find(clave);
        if (it == m_controles.end())
            continue;
        Control &c = *it;
        if (!c.item) {
            m_distintos.remove(clave);
            continue;
        }
        const QVariant v = valor(c);
        if (!c.usuario && !c.foco)
            c.guardado = v;
        if (igual(c, v))
            m_distintos.remove(clave);
        else
            m_distintos.insert(clave);
        c.pendiente = c.usuario = c.foco = false;
    }
    m_pendientes.clear();
}

bool CambiosFormulario::hayCambios() const
{
    for (QQuickItem *clave : std::as_const(m_distintos)) {
        auto it = m_controles.constFind(clave);
        // A change of the program's not yet settled is not the user's.
        if (it != m_controles.cend() && it->item && !it->pendiente)
            return true;
    }
    for (QQuickItem *clave : std::as_const(m_pendientes)) {
        auto it = m_controles.constFind(clave);
        if (it == m_controles.cend() || !it->item || (!it->usuario && !it->foco))
            continue;
        if (!igual(*it, valor(*it)))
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
    for (const Modelo &m : std::as_const(m_modelos)) {
        if (!m.objeto || !m.objeto->property("cambiosSinGuardar").toBool())
            continue;
        for (const QPointer<QQuickItem> &i : m.items)
            if (i)
                return true;
    }
    for (const QPointer<CambiosFormulario> &otro : m_anidados)
        if (otro && otro->raiz() && m_raiz && m_raiz->isAncestorOf(otro->raiz()) && otro->senalaCambios())
            return true;
    return false;
}

QString CambiosFormulario::textoDescartar() const
{
    const QString propio = m_raiz ? m_raiz->property("textoDescartar").toString() : QString();
    return propio.isEmpty() ? textoCambios() : propio;
}

QString CambiosFormulario::parte(const Control &c)
{
    switch (c.tipo) {
    case Tipo::Texto:
    case Tipo::TextoLargo:
        return QueSePierde::escrito();
    case Tipo::Numero:
        return QueSePierde::numero();
    case Tipo::Opcion:
    case Tipo::Indice:
        return QueSePierde::elegido();
    case Tipo::Casilla:
        return QueSePierde::marcado();
    case Tipo::Deslizador:
    case Tipo::Rango:
        return QueSePierde::ajustado();
    case Tipo::Propio:
        return c.item ? QueSePierde::dePropio(c.item->property("loQueGuarda").toString(), c.guardado, valor(c))
                      : QueSePierde::cambiado();
    default:
        return QueSePierde::cambiado();
    }
}

QStringList CambiosFormulario::partesCambiadas() const
{
    QStringList partes;
    // The controls that differ, as `hayCambios` reads them.
    for (QQuickItem *clave : std::as_const(m_distintos)) {
        auto it = m_controles.constFind(clave);
        if (it != m_controles.cend() && it->item && !it->pendiente)
            partes.append(parte(*it));
    }
    for (QQuickItem *clave : std::as_const(m_pendientes)) {
        auto it = m_controles.constFind(clave);
        if (it == m_controles.cend() || !it->item || (!it->usuario && !it->foco))
            continue;
        if (!igual(*it, valor(*it)))
            partes.append(parte(*it));
    }
    // What the view models that report input say they hold.
    for (const Modelo &m : std::as_const(m_modelos)) {
        if (!m.objeto || !m.objeto->property("cambiosSinGuardar").toBool())
            continue;
        if (std::none_of(m.items.cbegin(), m.items.cend(), [](const QPointer<QQuickItem> &i) { return !i.isNull(); }))
            continue;
        const QVariant dicho = indicePropiedad(m.objeto->metaObject(), "queSinGuardar") >= 0
            ? m.objeto->property("queSinGuardar")
            : QVariant();
        if (dicho.typeId() == QMetaType::QString)
            partes.append(dicho.toString());
        else if (dicho.isValid())
            partes.append(dicho.toStringList());
    }
    for (const QPointer<CambiosFormulario> &otro : m_anidados)
        if (otro && otro->raiz() && m_raiz && m_raiz->isAncestorOf(otro->raiz()))
            partes.append(otro->partesCambiadas());
    partes.removeAll(QString());
    return partes;
}

QString CambiosFormulario::textoCambios() const
{
    const QString dicho = QueSePierde::frase(partesCambiadas());
    return dicho.isEmpty() ? QueSePierde::frase({QueSePierde::cambiado()}) : dicho;
}

QString CambiosFormulario::textoCon(const QStringList &claves, const QVariantList &antes,
                                   const QVariantList &ahora) const
{
    // Values from script come as script values.
    const auto valor = [](const QVariant &v) {
        return v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
    };
    QStringList partes = partesCambiadas();
    for (qsizetype i = 0; i < claves.size() && i < antes.size() && i < ahora.size(); ++i) {
        const QString &clave = claves.at(i);
        if (clave.isEmpty() || huella(antes.at(i)) == huella(ahora.at(i)))
            continue;
        partes.append(QueSePierde::dePropio(clave, valor(antes.at(i)), valor(ahora.at(i))));
    }
    return partes.isEmpty() ? textoCambios() : QueSePierde::frase(partes);
}

void CambiosFormulario::marcarGuardado()
{
    // What was added this turn is followed first.
    mirarNuevos();
    for (Control &c : m_controles) {
        c.guardado = valor(c);
        c.pendiente = c.usuario = c.foco = false;
    }
    m_pendientes.clear();
    m_distintos.clear();
    emit cambiosChanged();
}

namespace {
// A value of a form's list as compared: its texts without the blanks at their ends.
QJsonValue recortado(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return recortado(v.value<QJSValue>().toVariant());
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().trimmed();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray a;
        const QVariantList lista = v.toList();
        for (const QVariant &x : lista)
            a.append(recortado(x));
        return a;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject o;
        const QVariantMap mapa = v.toMap();
        for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
            o.insert(it.key(), recortado(it.value()));
        return o;
    }
    default:
        return QJsonValue::fromVariant(v);
    }
}
} // namespace

QString CambiosFormulario::huella(const QVariant &valores)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{recortado(valores)}).toJson(QJsonDocument::Compact));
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
