#pragma once

// What a screen holds that the user can change, found in its item tree (no
// row names it): text fields and areas, pickers, check boxes and switches,
// number boxes, the day picker, a form's segments (a tab bar among its
// fields), slot choices (checkable buttons: one per group) and sliders. The
// sweep changes every one of them the way a user does (typing, choosing in
// the list, a click, a step of the number's arrow, a day in the calendar,
// another segment or slot, a click along the slider), and reads
// them back after a way out to see whether the change was kept. And what a
// confirmation may change: the dealership server's writes, the rows of the
// workshop's store, the rows of the lists on show.

#include "Barrido.h"
#include "LimiteTexto.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <optional>

namespace barrido {

// Whether `item` is made from our QML type `tipo` ("CampoBusqueda").
inline bool esDelTipo(const QQuickItem *item, const char *tipo)
{
    const QByteArray prefijo = QByteArray(tipo) + "_QML";
    for (const QMetaObject *m = item->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).startsWith(prefijo))
            return true;
    return false;
}

// Whether an item between `item` and `raiz` (neither included) satisfies `cumple`.
inline bool bajoUno(const QQuickItem *item, const QQuickItem *raiz, const std::function<bool(const QQuickItem *)> &cumple)
{
    for (const QQuickItem *a = item->parentItem(); a && a != raiz; a = a->parentItem())
        if (cumple(a))
            return true;
    return false;
}

struct Control
{
    enum Tipo { Texto, Eleccion, Casilla, Numero, Dia, Segmento, Tramo, Deslizador };
    Tipo tipo;
    QPointer<QQuickItem> item;
};

inline QString nombreDeTipo(Control::Tipo t)
{
    switch (t) {
    case Control::Texto:
        return QStringLiteral("texto");
    case Control::Eleccion:
        return QStringLiteral("elección");
    case Control::Casilla:
        return QStringLiteral("casilla");
    case Control::Numero:
        return QStringLiteral("número");
    case Control::Dia:
        return QStringLiteral("día");
    case Control::Segmento:
        return QStringLiteral("segmento");
    case Control::Tramo:
        return QStringLiteral("tramo");
    case Control::Deslizador:
        return QStringLiteral("deslizador");
    }
    return {};
}

// A button that can be checked among others like it (a slot of a grid),
// not a tab, switch or box.
inline bool esBotonDeTramo(const QQuickItem *a)
{
    return a->inherits("QQuickAbstractButton") && a->property("checkable").toBool() && !a->inherits("QQuickTabButton")
        && !a->inherits("QQuickToolButton") && !a->inherits("QQuickMenuItem") && !a->inherits("QQuickSwitch")
        && !a->inherits("QQuickCheckBox");
}

// The kind of editable control `i` is, inside the screen `raiz`; none for
// what does not hold the screen's data (a search field, a list's rows, the
// parts of a picker or of a number box, such as the field a number is
// typed in: the box holds the value).
inline std::optional<Control::Tipo> tipoDeControl(const QQuickItem *i, const QQuickItem *raiz)
{
    if (!i->isEnabled())
        return std::nullopt;
    const auto enLista = [](const QQuickItem *a) { return a->inherits("QQuickItemView"); };
    const auto enSelector = [](const QQuickItem *a) {
        return a->inherits("QQuickComboBox") || a->inherits("QQuickSpinBox") || esDelTipo(a, "SelectorDia");
    };
    if (i->objectName() == QLatin1String("botonDia"))
        return Control::Dia;
    if (bajoUno(i, raiz, enSelector))
        return std::nullopt;
    if (esCampo(i))
        return esDelTipo(i, "CampoBusqueda") ? std::nullopt : std::optional(Control::Texto);
    if (bajoUno(i, raiz, enLista))
        return std::nullopt;
    if (i->inherits("QQuickComboBox") && i->property("count").toInt() > 1)
        return Control::Eleccion;
    if (i->inherits("QQuickSwitch") || i->inherits("QQuickCheckBox"))
        return Control::Casilla;
    if (i->inherits("QQuickSpinBox") && i->property("from") != i->property("to"))
        return Control::Numero;
    if (i->inherits("QQuickSlider") && i->property("from") != i->property("to"))
        return Control::Deslizador;
    if (i->inherits("QQuickTabBar") && i->property("count").toInt() > 1)
        return Control::Segmento;
    // A slot among others: a checkable button that is no tab, switch or
    // box, beside other such buttons (a lone one shows or hides a part).
    const auto enBarra = [](const QQuickItem *a) { return a->inherits("QQuickTabBar"); };
    const auto esTramo = esBotonDeTramo;
    if (esTramo(i) && !bajoUno(i, raiz, enBarra) && i->parentItem()
        && std::count_if(i->parentItem()->childItems().cbegin(), i->parentItem()->childItems().cend(),
                         [&](const QQuickItem *h) { return h != i && h->isVisible() && esTramo(h); }) > 0)
        return Control::Tramo;
    return std::nullopt;
}

// Whether `raiz` lists rows (a list, or a repeater of rows other than a
// group of slots) or has a search field.
inline bool listaOBusqueda(QQuickItem *raiz)
{
    bool hay = false;
    const std::function<void(QQuickItem *)> bajar = [&](QQuickItem *i) {
        if (hay || !i->isVisible())
            return;
        // Not the list a tab bar or a button box lays its buttons in.
        const auto deBotones = [](const QQuickItem *a) {
            return a->inherits("QQuickTabBar") || a->inherits("QQuickDialogButtonBox");
        };
        if ((i->inherits("QQuickItemView") && !bajoUno(i, raiz, deBotones)) || esDelTipo(i, "CampoBusqueda"))
            hay = true;
        if (i->inherits("QQuickRepeater") && i->property("count").toInt() > 0) {
            QQuickItem *fila = nullptr;
            QMetaObject::invokeMethod(i, "itemAt", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, 0));
            if (fila && !(fila->inherits("QQuickAbstractButton") && fila->property("checkable").toBool())
                && !bajoUno(i, raiz, [](const QQuickItem *a) { return a->inherits("QQuickTabBar"); }))
                hay = true;
        }
        for (QQuickItem *h : i->childItems())
            bajar(h);
    };
    if (raiz)
        bajar(raiz);
    return hay;
}

// Every editable control shown under `raiz`, in the item tree's order. A
// tab bar or a group of checkable buttons is a segment or a slot of the form
// only on a screen that lists no rows and has no search field: with them it
// chooses what is listed.
inline QList<Control> controlesDe(QQuickItem *raiz)
{
    QList<QQuickItem *> items;
    juntar(raiz, [raiz](QQuickItem *i) { return tipoDeControl(i, raiz).has_value(); }, items);
    QList<Control> r;
    for (QQuickItem *i : std::as_const(items))
        r.append({*tipoDeControl(i, raiz), i});
    if (listaOBusqueda(raiz))
        r.removeIf([](const Control &c) { return c.tipo == Control::Segmento || c.tipo == Control::Tramo; });
    return r;
}

inline QString nombreDeControl(const QQuickItem *i)
{
    const QString accesible = VentanaPrueba::nombreAccesible(i);
    if (!i->objectName().isEmpty())
        return i->objectName();
    return accesible.section(QLatin1Char(':'), 0, 0);
}

inline QVariant valorDe(const Control &c)
{
    if (!c.item)
        return {};
    switch (c.tipo) {
    case Control::Texto:
        return c.item->property("text");
    case Control::Eleccion:
        return c.item->property("currentText");
    case Control::Casilla:
        return c.item->property("checked");
    case Control::Numero:
        return c.item->property("value");
    case Control::Dia:
        return VentanaPrueba::nombreAccesible(c.item);
    case Control::Segmento:
        return c.item->property("currentIndex");
    case Control::Tramo:
        return c.item->property("checked");
    case Control::Deslizador:
        return c.item->property("value");
    }
    return {};
}

// One control changed: which (its kind, its name, its place among those of
// its kind) and the value it was given.
struct Cambio
{
    Control::Tipo tipo;
    QString nombre;
    int indice = 0;
    QVariant valor;
    QPointer<QQuickItem> item; // while the screen lives
};

inline QString describirCambio(const Cambio &c)
{
    return QStringLiteral("%1 «%2» = «%3»").arg(nombreDeTipo(c.tipo), c.nombre, c.valor.toString().left(40));
}

// The control a change was made to, found again under `raiz` (after the
// screen was opened again): by its name, else by its place.
inline Control controlDelCambio(QQuickItem *raiz, const Cambio &cambio)
{
    // The same control, on the same screen (also under a page on top), while
    // it still is that control (a row made over shows another field in it).
    if (cambio.item && VentanaPrueba::dentroDe(cambio.item, raiz) && nombreDeControl(cambio.item) == cambio.nombre)
        return {cambio.tipo, cambio.item};
    QList<Control> mismos;
    for (const Control &c : controlesDe(raiz))
        if (c.tipo == cambio.tipo)
            mismos << c;
    QList<Control> conNombre;
    for (const Control &c : std::as_const(mismos))
        if (!cambio.nombre.isEmpty() && nombreDeControl(c.item) == cambio.nombre)
            conNombre << c;
    if (conNombre.size() == 1)
        return conNombre.constFirst();
    return mismos.value(cambio.indice, Control{cambio.tipo, nullptr});
}

// Whether a control holds `valor` still: a number or an amount the field
// has since written out in its own format ("12345" as "12,345" or
// "$12,345.00") is the same.
inline bool mismoValor(Control::Tipo tipo, const QVariant &ahora, const QVariant &valor)
{
    if (ahora == valor)
        return true;
    if (tipo != Control::Texto)
        return false;
    static const QRegularExpression formato(QStringLiteral("[\\s,$\\x{00a0}]"));
    bool a = false;
    bool b = false;
    const double x = ahora.toString().remove(formato).toDouble(&a);
    const double y = valor.toString().remove(formato).toDouble(&b);
    return a && b && x == y;
}

// The changes not kept under `raiz`, described; empty when all are.
inline QStringList cambiosPerdidos(QQuickItem *raiz, const QList<Cambio> &cambios)
{
    QStringList r;
    for (const Cambio &c : cambios) {
        const Control control = raiz ? controlDelCambio(raiz, c) : Control{c.tipo, nullptr};
        if (!control.item)
            r << describirCambio(c) + QStringLiteral(": ya no se muestra");
        else if (!mismoValor(c.tipo, valorDe(control), c.valor))
            r << describirCambio(c) + QStringLiteral(": ahora «%1»").arg(valorDe(control).toString().left(40));
    }
    return r;
}

// Whether the first entry of the list `combo` stands for no choice: it
// holds an empty value where the others hold theirs ("Elegir…").
inline bool sinEleccionPrimero(QQuickItem *combo)
{
    if (combo->property("valueRole").toString().isEmpty() || combo->property("count").toInt() < 2)
        return false;
    QVariant primero;
    QMetaObject::invokeMethod(combo, "valueAt", Q_RETURN_ARG(QVariant, primero), Q_ARG(int, 0));
    return primero.toString().isEmpty();
}

// Whether the list `combo` is on its entry for no choice.
inline bool sinEleccion(QQuickItem *combo)
{
    return combo->property("currentIndex").toInt() == 0 && sinEleccionPrimero(combo);
}

// Changes `c` as a user does; the value it holds then, or nothing when it
// did not change (the reason in `detalle`).
inline std::optional<QVariant> cambiar(Tarea &v, const Control &c, const QString &escrito, QString &detalle)
{
    QPointer<QQuickItem> item = c.item;
    const QVariant antes = valorDe(c);
    if (!item || !v.desplazarHasta(item)) {
        detalle = QStringLiteral("no se trae a la vista");
        return std::nullopt;
    }
    switch (c.tipo) {
    case Control::Texto: {
        // What a field accepts: the row's text, else digits, else a word;
        // digits first in a field for numbers (an amount shows a word while
        // it is typed, and drops it once left).
        const int numeros = Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhPreferNumbers
            | Qt::ImhDialableCharactersOnly;
        const int pistas = item->property("inputMethodHints").toInt();
        const bool deNumeros = pistas & numeros;
        // A phone takes its ten digits, a field of a VIN's length a VIN: what
        // a form that checks them accepts.
        const auto *limite = qobject_cast<LimiteTextoAdjunto *>(qmlAttachedPropertiesObject<LimiteTexto>(item, false));
        QStringList intentos = deNumeros ? QStringList{QStringLiteral("12345"), escrito}
                                         : QStringList{escrito, QStringLiteral("12345"), QStringLiteral("Barrido")};
        if (pistas & Qt::ImhDialableCharactersOnly)
            intentos.prepend(QStringLiteral("5512345678"));
        else if (limite && limite->usual() == 17)
            intentos.prepend(QStringLiteral("3VWFE21C04M000001"));
        for (const QString &texto : intentos) {
            if (!item || !v.VentanaPrueba::escribirEn(item, texto))
                break;
            if (item->property("text") != antes && !item->property("text").toString().isEmpty())
                return item->property("text");
        }
        detalle = QStringLiteral("no acepta lo escrito: ") + v.ultimoError;
        return std::nullopt;
    }
    case Control::Eleccion: {
        QObject *lista = item->property("popup").value<QObject *>();
        if (!v.clic(item) || !lista || !VentanaPrueba::esperar([&] { return lista->property("opened").toBool(); }, 3000)) {
            detalle = QStringLiteral("su lista no se abre");
            return std::nullopt;
        }
        // Another option: one that holds a choice is changed to another
        // choice, not to the first entry when that stands for none
        // ("Elegir…").
        const int actual = item->property("currentIndex").toInt();
        int otro = actual == 0 ? 1 : 0;
        if (otro == 0 && sinEleccionPrimero(item) && item->property("count").toInt() > 2)
            otro = actual + 1 < item->property("count").toInt() ? actual + 1 : actual - 1;
        QQuickItem *vista = lista->property("contentItem").value<QQuickItem *>();
        QQuickItem *fila = nullptr;
        VentanaPrueba::esperar([&] { return (fila = VentanaPrueba::filaEn(vista, otro)) != nullptr; }, 3000);
        if (!fila || !v.desplazarHasta(fila) || !v.clic(fila)) {
            detalle = QStringLiteral("no se elige la opción %1").arg(otro + 1);
            return std::nullopt;
        }
        break;
    }
    case Control::Casilla:
        if (!v.clic(item)) {
            detalle = v.ultimoError;
            return std::nullopt;
        }
        break;
    case Control::Numero: {
        // One step up, or down from the top: a click on that arrow.
        const bool arriba = item->property("value").toInt() < item->property("to").toInt();
        QObject *boton = item->property(arriba ? "up" : "down").value<QObject *>();
        QQuickItem *flecha = boton ? boton->property("indicator").value<QQuickItem *>() : nullptr;
        if (!flecha || !v.clic(flecha)) {
            detalle = QStringLiteral("no se pulsa su flecha: ") + v.ultimoError;
            return std::nullopt;
        }
        break;
    }
    case Control::Dia: {
        QQuickItem *selector = item->parentItem();
        while (selector && !esDelTipo(selector, "SelectorDia"))
            selector = selector->parentItem();
        if (!selector) {
            detalle = QStringLiteral("sin su selector");
            return std::nullopt;
        }
        const QDate dia = selector->property("fecha").toDate();
        const QDate maximo = selector->property("maximo").toDate();
        const QDate otro = dia.addDays(1) <= maximo ? dia.addDays(1) : dia.addDays(-1);
        // What the screen offers for its day (its free slots, the hours of
        // a list): a day that offers less than the one shown (late in the
        // day, a closed day) is passed over, as a user looking for a free
        // one would.
        QQuickItem *pantalla = selector;
        while (pantalla->parentItem() && !pantalla->inherits("QQuickPopupItem") && !pantalla->inherits("QQuickPage"))
            pantalla = pantalla->parentItem();
        const auto casillas = [&](bool libres) {
            QList<QQuickItem *> r;
            juntar(pantalla, [&](QQuickItem *i) {
                return i->isVisible() && (!libres || i->isEnabled()) && esBotonDeTramo(i);
            }, r);
            return int(r.size());
        };
        const auto opciones = [&] {
            QList<QQuickItem *> listas;
            juntar(pantalla, [](QQuickItem *i) {
                return i->inherits("QQuickComboBox") && i->isVisible() && i->isEnabled();
            }, listas);
            int n = casillas(true);
            for (QQuickItem *l : std::as_const(listas))
                n += std::max(0, l->property("count").toInt() - 1);
            return n;
        };
        const bool conCasillas = casillas(false) > 0;
        const int antes = opciones();
        QDate elegido = otro;
        for (int intento = 0; intento < 8; ++intento) {
            if (!v.elegirDia(selector->property("etiqueta").toString(), elegido)) {
                detalle = v.ultimoError;
                return std::nullopt;
            }
            v.esperarInactiva();
            const bool sinLibres = conCasillas && casillas(true) == 0;
            if ((!sinLibres && opciones() >= antes) || elegido < dia || elegido.addDays(1) > maximo)
                break;
            elegido = elegido.addDays(1);
        }
        break;
    }
    case Control::Segmento: {
        const int otro = item->property("currentIndex").toInt() == 0 ? 1 : 0;
        QQuickItem *boton = nullptr;
        QMetaObject::invokeMethod(item, "itemAt", Q_RETURN_ARG(QQuickItem *, boton), Q_ARG(int, otro));
        if (!boton || !v.clic(boton)) {
            detalle = QStringLiteral("no se elige el segmento %1: %2").arg(otro + 1).arg(v.ultimoError);
            return std::nullopt;
        }
        break;
    }
    case Control::Tramo:
        if (item->property("checked").toBool()) {
            detalle = QStringLiteral("ya está elegido");
            return std::nullopt;
        }
        if (!v.clic(item)) {
            detalle = v.ultimoError;
            return std::nullopt;
        }
        break;
    case Control::Deslizador: {
        // A click along the track, far from where the handle is.
        const qreal donde = item->property("position").toReal() < 0.5 ? 0.8 : 0.2;
        if (!v.clicEn(item, QPointF(item->width() * donde, item->height() / 2))) {
            detalle = QStringLiteral("no se hace clic en su riel: ") + v.ultimoError;
            return std::nullopt;
        }
        break;
    }
    }
    // A list of settings made again by the change holds a new control of
    // the same name.
    const QString nombre = c.item ? c.item->objectName() : QString();
    const auto actual = [&]() -> QVariant {
        if (!item && !nombre.isEmpty())
            item = v.buscar(nombre);
        return item ? valorDe({c.tipo, item}) : QVariant();
    };
    VentanaPrueba::esperar([&] { return actual().isValid() && actual() != antes; }, 2000);
    if (!actual().isValid() || actual() == antes) {
        detalle = QStringLiteral("su valor no cambió");
        return std::nullopt;
    }
    return actual();
}

// Changes every control under `pantalla()`, each once, kind by kind (of a
// group of slots, one: choosing one unchooses the others); the
// changes made, and in `faltas` the controls that did not take one. The
// controls are found again after each change (a choice may show others).
// `unoPorTipo`: only the first of each kind (a screen that stores each
// value as it changes, whose kinds of control are each checked once).
// `soloDe`: only controls of that kind (with `unoPorTipo`, one change alone).
// `salvo`: the names of controls left as they are.
inline QList<Cambio> cambiarTodos(Tarea &v, const std::function<QQuickItem *()> &pantalla, const QString &escrito,
                                  QStringList &faltas, bool unoPorTipo = false,
                                  std::optional<Control::Tipo> soloDe = std::nullopt, const QStringList &salvo = {})
{
    QList<QVariant> antes; // each change's value before it
    QSet<Control::Tipo> tipos; // the kinds tried
    QList<Cambio> hechos;
    QList<QPointer<QQuickItem>> tocados;
    QList<QPointer<QQuickItem>> grupos; // the slots' groups already chosen in
    // The lists that hold a choice before any change: one that another
    // change empties (the model under another brand) is chosen again, as a
    // user filling the form does, even when one of its kind was changed.
    QList<QPointer<QQuickItem>> conEleccion;
    if (QQuickItem *raiz = pantalla())
        for (const Control &c : controlesDe(raiz))
            if (c.tipo == Control::Eleccion && c.item->property("currentIndex").toInt() > 0 && sinEleccionPrimero(c.item))
                conEleccion << c.item;
    // Days first: a day changed clears what depends on it (the hours free
    // that day), as a user picks the day before its hour.
    const auto orden = [](Control::Tipo t) { return t == Control::Dia ? -1 : int(t); };
    bool enReposo = false;
    for (int vez = 0; vez < 80; ++vez) {
        QQuickItem *raiz = pantalla();
        if (!raiz)
            break;
        const QList<Control> controles = controlesDe(raiz);
        // Kind by kind (days, then texts), each kind in the tree's order.
        std::optional<Control> siguiente;
        for (const Control &c : controles) {
            if (tocados.contains(c.item) || (c.tipo == Control::Tramo && grupos.contains(c.item->parentItem())))
                continue;
            if (c.tipo == Control::Tramo && c.item->property("checked").toBool())
                continue;
            const bool vaciada = c.tipo == Control::Eleccion && conEleccion.contains(c.item) && sinEleccion(c.item);
            if (unoPorTipo && tipos.contains(c.tipo) && !vaciada)
                continue;
            if ((soloDe && c.tipo != *soloDe) || salvo.contains(nombreDeControl(c.item)))
                continue;
            if (!siguiente || orden(c.tipo) < orden(siguiente->tipo))
                siguiente = c;
        }
        // None left: once more when the program has done what the last
        // change set going (a day's free slots, read from the server).
        if (!siguiente && !enReposo) {
            enReposo = true;
            v.esperarInactiva();
            continue;
        }
        if (!siguiente)
            break;
        enReposo = false;
        int indice = 0;
        for (const Control &o : controles) {
            if (o.item == siguiente->item)
                break;
            if (o.tipo == siguiente->tipo)
                ++indice;
        }
        const QList<QObject *> abiertas = emergentesAbiertas(v);
        const Control c = *siguiente;
        tocados << c.item;
        tipos.insert(c.tipo);
        if (c.tipo == Control::Tramo)
            grupos << c.item->parentItem();
        const QString nombre = nombreDeControl(c.item);
        QString detalle;
        const QVariant previo = valorDe(c);
        const std::optional<QVariant> valor = cambiar(v, c, escrito, detalle);
        if (valor) {
            hechos.append({c.tipo, nombre, indice, *valor, c.item});
            antes << previo;
        }
        else
            faltas << QStringLiteral("%1 «%2»: %3").arg(nombreDeTipo(c.tipo), nombre, detalle);
        // A change that opened something over the screen (a question about
        // it) leaves the rest out of reach: what was changed is judged.
        bool tapada = false;
        for (QObject *p : emergentesAbiertas(v))
            if (!abiertas.contains(p) && !(pantalla() && VentanaPrueba::dentroDe(pantalla(), itemDeEmergente(p))))
                tapada = true;
        if (tapada)
            break;
    }
    // What the screen holds once all are made (a day chosen empties the
    // hour chosen for another day): that is what must be kept.
    // A control back at its first value (an amount the field refused) holds
    // no change.
    QList<Cambio> finales;
    for (qsizetype i = 0; i < hechos.size(); ++i) {
        Cambio &c = hechos[i];
        if (c.item && nombreDeControl(c.item) != c.nombre)
            c.item = pantalla() ? controlDelCambio(pantalla(), {c.tipo, c.nombre, c.indice, c.valor, nullptr}).item
                                : nullptr;
        if (c.item)
            c.valor = valorDe({c.tipo, c.item});
        if (c.valor.isValid() && !mismoValor(c.tipo, c.valor, antes.at(i)))
            finales << c;
    }
    return finales;
}

// --- What a confirmation may change -----------------------------------------

// Every table of every workshop store of this run (each SQLite file under
// the workshops' folder), read by a connection of its own: what is
// committed. `leer` is given each table's name and its rows.
inline void recorrerTaller(const std::function<void(const QString &, QSqlQuery &)> &leer)
{
    QDirIterator it(Varteko::Sesion::carpetaBase(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        if (ruta.endsWith(QLatin1String("-wal")) || ruta.endsWith(QLatin1String("-shm")) || !f.open(QIODevice::ReadOnly)
            || !f.read(16).startsWith("SQLite format 3"))
            continue;
        const QString conexion = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
            db.setDatabaseName(ruta);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            if (db.open()) {
                QSqlQuery tablas(db);
                tablas.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
                QStringList nombres;
                while (tablas.next())
                    nombres << tablas.value(0).toString();
                for (const QString &tabla : std::as_const(nombres)) {
                    QSqlQuery filas(db);
                    filas.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(tabla));
                    leer(QFileInfo(ruta).fileName() + QLatin1Char('/') + tabla, filas);
                }
            }
        }
        QSqlDatabase::removeDatabase(conexion);
    }
}

// One fingerprint per table of the workshop's stores, and one per other
// file of the workshops' folder (its settings, its documents).
inline QMap<QString, QByteArray> filasDelTaller()
{
    QMap<QString, QByteArray> r;
    QDirIterator archivos(Varteko::Sesion::carpetaBase(), QDir::Files, QDirIterator::Subdirectories);
    while (archivos.hasNext()) {
        const QString ruta = archivos.next();
        QFile f(ruta);
        if (ruta.endsWith(QLatin1String("-wal")) || ruta.endsWith(QLatin1String("-shm")) || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray inicio = f.read(16);
        // The upload's own record, written as it goes.
        if (inicio.startsWith("SQLite format 3") || QFileInfo(ruta).fileName().startsWith(QLatin1String("Sincronizacion")))
            continue;
        QCryptographicHash huella(QCryptographicHash::Sha256);
        huella.addData(inicio);
        huella.addData(&f);
        r.insert(ruta.mid(Varteko::Sesion::carpetaBase().size()), huella.result());
    }
    recorrerTaller([&](const QString &tabla, QSqlQuery &filas) {
        QCryptographicHash huella(QCryptographicHash::Sha256);
        // Not the keys the upload gives each record in the background.
        while (filas.next())
            for (int c = 0; c < filas.record().count(); ++c)
                if (filas.record().fieldName(c) != QLatin1String("claveApp"))
                    huella.addData(filas.value(c).toString().toUtf8() + '\x1f');
        r.insert(tabla, huella.result());
    });
    return r;
}

// Every text value of the workshop's stores, and the text of its other
// files (its settings).
inline QStringList textosDelTaller()
{
    QStringList r;
    QDirIterator archivos(Varteko::Sesion::carpetaBase(), {QStringLiteral("*.json")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (archivos.hasNext()) {
        QFile f(archivos.next());
        if (f.open(QIODevice::ReadOnly))
            r << QString::fromUtf8(f.readAll());
    }
    recorrerTaller([&](const QString &, QSqlQuery &filas) {
        while (filas.next())
            for (int c = 0; c < filas.record().count(); ++c)
                if (filas.value(c).typeId() == QMetaType::QString)
                    r << filas.value(c).toString();
    });
    return r;
}

// What the data looks like now: the server's writes, the store's rows, the
// row counts of the lists on show outside the confirmation `fuera`.
struct FotoDatos
{
    int escriturasServidor = 0;
    QMap<QString, QByteArray> taller;
    QStringList listas;
    // What the workshop writes on its own meanwhile (its uploads' records):
    // not judged.
    QSet<QString> inquietos;
    // The files saved where a copy goes (the documents folder, the home
    // folder): their bytes' fingerprints.
    QMap<QString, QByteArray> archivos = {};
};

// The fingerprint of each file in the folders a copy is saved to.
inline QMap<QString, QByteArray> archivosGuardados()
{
    QMap<QString, QByteArray> r;
    QStringList carpetas{QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()};
    carpetas.removeDuplicates();
    for (const QString &carpeta : std::as_const(carpetas))
        for (const QFileInfo &info : QDir(carpeta).entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QCryptographicHash huella(QCryptographicHash::Sha256);
            huella.addData(&f);
            r.insert(info.filePath(), huella.result());
        }
    return r;
}

inline QStringList filasDeListas(const VentanaPrueba &v, const QQuickItem *fuera)
{
    QList<QQuickItem *> vistas;
    juntar(v.ventana->contentItem(), [fuera](QQuickItem *i) {
        return i->inherits("QQuickItemView") && !(fuera && VentanaPrueba::dentroDe(i, fuera));
    }, vistas);
    QStringList r;
    for (QQuickItem *l : std::as_const(vistas))
        r << QStringLiteral("%1: %2 filas").arg(describir(l)).arg(l->property("count").toInt());
    return r;
}

// What differs between two pictures of the data; empty when nothing does.
inline QStringList diferencias(const FotoDatos &antes, const FotoDatos &despues)
{
    QStringList r;
    if (antes.escriturasServidor != despues.escriturasServidor)
        r << QStringLiteral("el servidor recibió %1 cambio(s)").arg(despues.escriturasServidor - antes.escriturasServidor);
    for (auto it = despues.taller.cbegin(); it != despues.taller.cend(); ++it)
        if (antes.taller.value(it.key()) != it.value() && !antes.inquietos.contains(it.key()))
            r << QStringLiteral("los datos del taller cambiaron: ") + it.key();
    for (const QString &lista : antes.listas)
        if (!despues.listas.contains(lista))
            r << QStringLiteral("la lista cambió: ") + lista;
    for (auto it = despues.archivos.cbegin(); it != despues.archivos.cend(); ++it)
        if (antes.archivos.value(it.key()) != it.value())
            r << QStringLiteral("el archivo se escribió: ") + QFileInfo(it.key()).fileName();
    return r;
}

} // namespace barrido
