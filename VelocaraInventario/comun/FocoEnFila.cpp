#include "FocoEnFila.h"

#include "TeclasVentana.h"

#include <algorithm>

#include <QQuickWindow>

namespace foco_en_fila {

// The popup an item is shown in, or nullptr.
const QQuickItem *popupDe(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i->inherits("QQuickPopupItem"))
            return i;
    return nullptr;
}

// Whether `item` is in a popup over the list (its menu, a question, a sheet),
// not in the one the list itself is shown in.
bool encima(const QQuickItem *item, const QQuickItem *lista)
{
    const QQuickItem *popup = popupDe(item);
    return popup && popup != popupDe(lista);
}

// Whether the page `item` is on is the one shown in every stack it is in (a
// page being popped is still visible through its transition).
bool enVista(const QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    for (const QQuickItem *i = item; i && i->parentItem(); i = i->parentItem())
        if (i->parentItem()->inherits("QQuickStackView")
            && i->parentItem()->property("currentItem").value<QQuickItem *>() != i)
            return false;
    return true;
}

// A control the keyboard can be on, shown and enabled.
bool esControl(const QQuickItem *item)
{
    return item && item->activeFocusOnTab() && item->isEnabled() && item->isVisible();
}

// The page an item is on: the item below a stack view (or the popup, or
// the window's top) that holds it.
const QQuickItem *paginaDe(const QQuickItem *item)
{
    const QQuickItem *i = item;
    for (; i && i->parentItem(); i = i->parentItem())
        if (i->parentItem()->inherits("QQuickStackView") || i->inherits("QQuickPopupItem"))
            return i;
    return i;
}

QQuickItem *listaDe(const QQuickItem *fila)
{
    return fila ? fila->property("listaFilas").value<QQuickItem *>() : nullptr;
}

bool esFilaDe(const QQuickItem *item, const QQuickItem *lista)
{
    return item->property("idFila").isValid() && listaDe(item) == lista;
}

void juntar(QQuickItem *raiz, const QQuickItem *lista, QList<QQuickItem *> &filas)
{
    for (QQuickItem *hijo : raiz->childItems()) {
        if (!hijo->isVisible())
            continue;
        if (esFilaDe(hijo, lista))
            filas.append(hijo);
        else
            juntar(hijo, lista, filas);
    }
}

// The scroll of a scrolled area, kept within its content.
void ponerDesplazamiento(QQuickItem *area, qreal y)
{
    const qreal desde = area->property("originY").toReal() - area->property("topMargin").toReal();
    const qreal hasta = std::max(desde, area->property("originY").toReal() + area->property("contentHeight").toReal()
                                            + area->property("bottomMargin").toReal() - area->height());
    area->setProperty("contentY", std::clamp(y, desde, hasta));
}

} // namespace foco_en_fila

FocoEnFila::FocoEnFila(QObject *parent) : QObject(parent) {}

QList<std::pair<QString, QQuickItem *>> FocoEnFila::filasDe(QQuickItem *lista)
{
    QList<std::pair<QString, QQuickItem *>> r;
    if (!lista)
        return r;
    const auto poner = [&](QQuickItem *fila, const QString &lugar) {
        const QString id = fila->property("idFila").toString();
        r.append({id.isEmpty() ? lugar : id, fila});
    };
    QQuickItem *vista = lista->parentItem();
    if (vista && vista->inherits("QQuickItemView")) {
        // A list view makes the rows of its new content as it lays itself
        // out, and keeps the rows it let go in a pool for later, still shown
        // items: its rows are those it holds for an index.
        QMetaObject::invokeMethod(vista, "forceLayout");
        const int cuantas = vista->property("count").toInt();
        for (int i = 0; i < cuantas; ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(vista, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            if (!item || !item->isVisible())
                continue;
            QList<QQuickItem *> filas;
            if (foco_en_fila::esFilaDe(item, lista))
                filas.append(item);
            else
                foco_en_fila::juntar(item, lista, filas);
            for (qsizetype j = 0; j < filas.size(); ++j)
                poner(filas.at(j), QStringLiteral("#%1.%2").arg(i).arg(j));
        }
        return r;
    }
    QList<QQuickItem *> filas;
    foco_en_fila::juntar(lista, lista, filas);
    for (qsizetype i = 0; i < filas.size(); ++i)
        poner(filas.at(i), QStringLiteral("#%1").arg(i));
    return r;
}

void FocoEnFila::recordar(QQuickItem *fila)
{
    // A row acted on with the mouse (a right click, its menu button) becomes
    // the one the keyboard is on too, as a desktop list selects it.
    QQuickItem *lista = foco_en_fila::listaDe(fila);
    if (!lista || !fila->window())
        return;
    const auto filas = filasDe(lista);
    const auto propia = std::find_if(filas.cbegin(), filas.cend(), [&](const auto &f) { return f.second == fila; });
    if (propia == filas.cend())
        return;
    seguirVentana(fila->window());
    m_lista = lista;
    m_fila = fila;
    m_clave = propia->first;
    m_claves.clear();
    for (const auto &f : filas)
        m_claves.append(f.first);
    m_desplazamientos.clear();
    for (QQuickItem *area = fila->parentItem(); area; area = area->parentItem())
        if (area->inherits("QQuickFlickable"))
            m_desplazamientos.append({area, area->property("contentY").toReal()});
    m_activo = true;
    m_enEmergente = false;
}

void FocoEnFila::seguirVentana(QQuickWindow *ventana)
{
    if (ventana == m_ventana)
        return;
    disconnect(m_conexion);
    m_ventana = ventana;
    if (m_ventana)
        m_conexion = connect(m_ventana, &QQuickWindow::activeFocusItemChanged, this, &FocoEnFila::alCambiarFoco);
}

void FocoEnFila::alCambiarFoco()
{
    if (!m_activo)
        return;
    if (!m_lista || !m_ventana || !foco_en_fila::enVista(m_lista)) {
        olvidar();
        return;
    }
    QQuickItem *foco = m_ventana->activeFocusItem();
    if (foco && foco_en_fila::encima(foco, m_lista)) {
        m_enEmergente = true;
        return;
    }
    if (foco && m_fila && (foco == m_fila || m_fila->isAncestorOf(foco))) {
        if (!m_programado)
            m_enEmergente = false;
        return;
    }
    // The row went (or was remade) and the focus fell to what held it.
    const bool cayo = !foco || !foco_en_fila::esControl(foco) || foco->isAncestorOf(m_lista);
    // A closing popup hands the focus to the page's content, where its first
    // field may take it; a page opened by the action takes it for itself.
    const bool mismaPagina = foco && foco_en_fila::paginaDe(foco) == foco_en_fila::paginaDe(m_lista);
    if (cayo || ((m_enEmergente || m_programado) && mismaPagina))
        programar();
    else
        olvidar();
}

void FocoEnFila::programar()
{
    if (m_programado)
        return;
    m_programado = true;
    // Once the list has taken its change and the focus has settled.
    QMetaObject::invokeMethod(this, &FocoEnFila::devolver, Qt::QueuedConnection);
}

void FocoEnFila::devolver()
{
    if (!m_programado)
        return;
    m_programado = false;
    if (!m_activo || !m_lista || !m_ventana || !foco_en_fila::enVista(m_lista)) {
        olvidar();
        return;
    }
    if (QQuickItem *foco = m_ventana->activeFocusItem(); foco && foco_en_fila::encima(foco, m_lista)) {
        m_enEmergente = true; // another question or sheet opened meanwhile
        return;
    }
    const auto filas = filasDe(m_lista);
    const auto hallar = [&](const QString &clave) -> QQuickItem * {
        for (const auto &f : filas)
            if (f.first == clave)
                return f.second;
        return nullptr;
    };
    QQuickItem *destino = hallar(m_clave);
    const qsizetype propia = m_claves.indexOf(m_clave);
    for (qsizetype i = propia + 1; !destino && propia >= 0 && i < m_claves.size(); ++i)
        destino = hallar(m_claves.at(i));
    for (qsizetype i = propia - 1; !destino && i >= 0; --i)
        destino = hallar(m_claves.at(i));
    if (!destino || !destino->isEnabled()) {
        olvidar();
        return;
    }
    // Back from a popup, the page is where it was: a field that took the
    // focus on the way may have scrolled it away.
    if (m_enEmergente)
        for (const auto &[area, y] : std::as_const(m_desplazamientos))
            if (area)
                foco_en_fila::ponerDesplazamiento(area, y);
    m_fila = destino;
    for (const auto &f : filas)
        if (f.second == destino)
            m_clave = f.first;
    m_claves.clear();
    for (const auto &f : filas)
        m_claves.append(f.first);
    m_enEmergente = false;
    destino->forceActiveFocus(Qt::OtherFocusReason);
    if (destino->metaObject()->indexOfMethod("hacerActual()") >= 0)
        QMetaObject::invokeMethod(destino, "hacerActual");
    TeclasVentana::mostrarEnSusAreas(destino);
    m_desplazamientos.clear();
    for (QQuickItem *area = destino->parentItem(); area; area = area->parentItem())
        if (area->inherits("QQuickFlickable"))
            m_desplazamientos.append({area, area->property("contentY").toReal()});
}

void FocoEnFila::olvidar()
{
    m_activo = false;
    m_enEmergente = false;
    m_programado = false;
    m_fila.clear();
    m_lista.clear();
    m_claves.clear();
    m_desplazamientos.clear();
}
