#pragma once

// What the sweep changes on a screen the way a user does: its controls,
// rows added, removed and moved, photos and choices on a picker's page; and
// what of it is lost.

#include "Caminos.h"

#include <QImage>

namespace barrido {

// What the sweep changed on the way to a screen and on it: its own changes
// and those of the form it was opened over (a page under a dialog, a form
// under the page it opened).
struct Escrito
{
    QPointer<QQuickItem> raiz;
    QList<Cambio> propios;
    QPointer<QQuickItem> padre;
    QList<Cambio> delPadre;
    // What the screen shows (`huella`) after the sweep took its own actions
    // on it (a row added, removed or moved, a photo chosen, a choice on a
    // picker's page; empty when it took none): kept or lost as the fields are.
    QStringList filas;
    // The kinds of change made, by the name of their check alone
    // (CambioSolo.h): the controls' kinds and the screen's own actions.
    QStringList clases;
    bool vacio() const { return propios.isEmpty() && delPadre.isEmpty() && filas.isEmpty(); }
};

// The rows `raiz` lists, each list or repeater of rows (not a group of
// slots) with its rows by the name a reader gets, in the item tree's order:
// what adding, removing or moving a row changes.
// A row as a reader gets it, and the photos it shows (their images' file
// names, or a photo's size and middle colour): a photo row is often named by its place ("Foto 1"), and moving a
// photo changes which photo is there, not the names.
inline QString nombreConFotos(QQuickItem *fila)
{
    // Shown or not, as the rows are read.
    QStringList fotos;
    const std::function<void(QQuickItem *)> bajar = [&](QQuickItem *i) {
        // Not an icon.
        if (i->inherits("QQuickImage") && i->width() >= 48 && i->height() >= 48)
            if (const QString nombre = i->property("source").toUrl().fileName(); !nombre.isEmpty())
                fotos << nombre;
        // A photo drawn from memory (not from a file): told by its size and
        // the colour at its middle.
        if (const QVariant imagen = i->property("imagen"); imagen.metaType() == QMetaType::fromType<QImage>())
            if (const QImage foto = imagen.value<QImage>(); !foto.isNull())
                fotos << QStringLiteral("%1x%2#%3")
                             .arg(foto.width())
                             .arg(foto.height())
                             .arg(foto.pixel(foto.width() / 2, foto.height() / 2), 8, 16, QLatin1Char('0'));
        for (QQuickItem *h : i->childItems())
            bajar(h);
    };
    bajar(fila);
    const QString nombre = VentanaPrueba::nombreAccesible(fila);
    return fotos.isEmpty() ? nombre : nombre + QStringLiteral(" [") + fotos.join(QLatin1Char(',')) + QLatin1Char(']');
}

inline QStringList filasMostradas(QQuickItem *raiz)
{
    QStringList r;
    // Shown or not: a repeater has no size of its own, and a page left
    // under another is hidden with its rows.
    QList<QQuickItem *> listas;
    const std::function<void(QQuickItem *)> bajar = [&](QQuickItem *i) {
        if (i->inherits("QQuickItemView") || i->inherits("QQuickRepeater"))
            listas << i;
        for (QQuickItem *h : i->childItems())
            bajar(h);
    };
    if (raiz)
        bajar(raiz);
    for (QQuickItem *l : std::as_const(listas)) {
        const int n = l->property("count").toInt();
        QStringList nombres;
        if (l->inherits("QQuickRepeater"))
            for (int i = 0; i < n; ++i) {
                QQuickItem *fila = nullptr;
                QMetaObject::invokeMethod(l, "itemAt", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, i));
                if (fila && fila->inherits("QQuickAbstractButton") && fila->property("checkable").toBool())
                    break;
                nombres << (fila ? nombreConFotos(fila) : QString());
            }
        r << QStringLiteral("%1: %2 filas: %3").arg(describir(l)).arg(n).arg(nombres.join(QStringLiteral(" | ")));
    }
    return r;
}

// Whether `boton`, by its text, saves, sends, deletes or leaves: none of
// these is a change kept on the screen.
inline bool guardaOSale(const QQuickItem *boton)
{
    const QString texto = boton->property("text").toString() + QLatin1Char(' ') + VentanaPrueba::nombreAccesible(boton);
    for (const char *palabra : {"Guardar", "Enviar", "Borrar", "Eliminar", "Cancelar", "Cerrar", "Salir", "Atrás",
                                "Listo", "Aceptar", "Confirmar", "Descartar"})
        if (texto.contains(QLatin1String(palabra), Qt::CaseInsensitive))
            return true;
    return false;
}

// Adds a row the way a user does: of the text fields the sweep filled on
// `raiz`, the first whose own row of the layout holds a button beside it
// that does not save nor leave ("Agregar") has that button pressed (a
// one-line field without one, Enter pressed in it); the
// rows listed after it, when they changed (nothing otherwise). The fields
// the row took its text from are then empty: their changes are dropped
// from `cambios`, the row holds them.
inline QStringList agregarFila(Barredor &b, QQuickItem *raiz, QList<Cambio> &cambios)
{
    Tarea &v = b.v();
    if (!raiz || !listaOBusqueda(raiz))
        return {};
    const QStringList antes = filasMostradas(raiz);
    for (const Cambio &c : std::as_const(cambios)) {
        if (c.tipo != Control::Texto || !c.item)
            continue;
        // The field's own line: the nearest layout of the field holding a
        // button too, three levels up at most.
        QQuickItem *boton = nullptr;
        QQuickItem *linea = c.item->parentItem();
        for (int nivel = 0; linea && linea != raiz && nivel < 3 && !boton; ++nivel, linea = linea->parentItem()) {
            for (QQuickItem *h : linea->childItems())
                if (h->inherits("QQuickAbstractButton") && seMuestra(h) && h->isEnabled()
                    && !h->property("checkable").toBool() && !guardaOSale(h)) {
                    boton = h;
                    break;
                }
        }
        const qsizetype abiertas = emergentesAbiertas(v).size();
        if (!boton) {
            // Without a button beside it, a one-line field may add its row
            // with Enter: the rows change and the field gives its text up.
            const QString escrito = c.item->property("text").toString();
            if (!c.item->inherits("QQuickTextInput") || !v.desplazarHasta(c.item) || !v.clic(c.item))
                continue;
            v.tecla(Qt::Key_Return);
            b.esperarQuieto(QStringLiteral("Enter en un campo para agregar una fila"));
            if (emergentesAbiertas(v).size() > abiertas) {
                v.tecla(Qt::Key_Escape);
                return {};
            }
            if (!c.item || c.item->property("text").toString() == escrito)
                continue;
        } else if (!v.clic(boton)) {
            continue;
        }
        b.esperarQuieto(QStringLiteral("el botón que agrega una fila"));
        // It opened something over the screen (a chooser): no row of its own.
        if (emergentesAbiertas(v).size() > abiertas) {
            v.tecla(Qt::Key_Escape);
            return {};
        }
        const QStringList despues = filasMostradas(raiz);
        if (despues == antes) {
            // Not a row's button but another action of the screen (a
            // description written from the fields): what the fields hold
            // now is what is kept or lost from here on. Enter that adds no
            // row changes nothing owed: a field that dropped its text then
            // lost it.
            if (boton)
                for (Cambio &x : cambios)
                    if (const Control ahora = controlDelCambio(raiz, x); ahora.item)
                        x.valor = valorDe(ahora);
            return {};
        }
        cambios.removeIf([raiz](const Cambio &x) { return !cambiosPerdidos(raiz, {x}).isEmpty(); });
        return despues;
    }
    return {};
}

// What the screen's own actions change besides its controls, as a reader
// gets it: the rows it lists (those of a short list view by name too) and
// the names of its buttons (a picker's row reads the value chosen,
// "Marca: Nissan"; a chooser's button the photos chosen, "Elegir fotos (1)").
// Shown or not, as the rows: a page left under another is hidden.
inline QStringList huella(QQuickItem *raiz)
{
    QStringList r = filasMostradas(raiz);
    const std::function<void(QQuickItem *)> bajar = [&](QQuickItem *i) {
        if (i->inherits("QQuickItemView")) {
            // By name when it made every row (a short list): which rows a
            // long one made depends on where it was scrolled to.
            QStringList nombres;
            const int n = i->property("count").toInt();
            for (int k = 0; k < n && n <= 50; ++k) {
                QQuickItem *fila = nullptr;
                QMetaObject::invokeMethod(i, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, k));
                if (!fila) {
                    nombres.clear();
                    break;
                }
                nombres << nombreConFotos(fila) + QLatin1Char('/') + fila->property("text").toString();
            }
            if (!nombres.isEmpty())
                r << describir(i) + QStringLiteral(": ") + nombres.join(QStringLiteral(" | "));
            return;
        }
        if (i->inherits("QQuickAbstractButton") && !i->property("checkable").toBool()) {
            const QString nombre = i->property("text").toString() + QLatin1Char('/') + VentanaPrueba::nombreAccesible(i);
            if (nombre.size() > 1)
                r << QStringLiteral("botón ") + nombre;
        }
        for (QQuickItem *h : i->childItems())
            bajar(h);
    };
    if (raiz)
        bajar(raiz);
    return r;
}

// What the screen's own actions left not kept under `raiz` (rows added,
// removed or moved, photos chosen, a choice on a picker's page),
// described; empty when it is all there.
inline QStringList filasPerdidas(QQuickItem *raiz, const QStringList &filas)
{
    if (filas.isEmpty())
        return {};
    const QStringList ahora = raiz ? huella(raiz) : QStringList();
    if (ahora == filas)
        return {};
    QStringList distinto;
    for (const QString &f : filas)
        if (!ahora.contains(f))
            distinto << f.left(160);
    return {QStringLiteral("lo hecho en la pantalla (filas, fotos, elecciones) no está: se esperaba %1")
                .arg(distinto.mid(0, 4).join(QStringLiteral("; ")))};
}

// The screen on top now: the topmost popup, else the page on show of the
// innermost navigation stack.
inline QQuickItem *pantallaArriba(const VentanaPrueba &v)
{
    const QList<QObject *> abiertas = emergentesAbiertas(v);
    if (!abiertas.isEmpty())
        return itemDeEmergente(abiertas.constLast());
    return paginaArriba(v);
}

// Whether an entry of a row (its menu's, or a button of its own) only
// moves the row or takes it off the screen's list, by its name: no
// question ("…"), nothing written.
inline bool cambiaLaFila(const QQuickItem *accion)
{
    static const QRegularExpression re(
        QStringLiteral("^(×|✕|Quitar|Subir|Bajar|Mover( (antes|después|arriba|abajo|a la izquierda|a la derecha))?)$"));
    for (const QString &nombre : {accion->property("text").toString(), VentanaPrueba::nombreAccesible(accion)})
        if (re.match(nombre.trimmed()).hasMatch())
            return true;
    return false;
}

// The popups opened since `antes`, topmost last.
inline QList<QObject *> abiertasDesde(const VentanaPrueba &v, const QList<QObject *> &antes)
{
    QList<QObject *> r = emergentesAbiertas(v);
    r.removeIf([&](QObject *p) { return antes.contains(p); });
    return r;
}

// Closes with Escape what opened since `antes` (a question, a chooser).
inline void cerrarDesde(Tarea &v, const QList<QObject *> &antes)
{
    for (int vez = 0; vez < 3 && !abiertasDesde(v, antes).isEmpty(); ++vez) {
        v.tecla(Qt::Key_Escape);
        v.esperarInactiva();
    }
}

// What keeps the screen `raiz` busy now, described (empty when nothing):
// a busy indicator it shows running, and the busy state of its view models
// (the objects its items hold that are no items), read by the names a view
// model gives that state ("guardando", "subiendo", "enviando"…): those its
// items hold as properties, and those held only by an `id:` (an item's own
// objects).
inline QStringList ocupadaPor(QQuickItem *raiz)
{
    static const QList<QByteArray> estados{"guardando", "subiendo",  "subiendoTodo", "enviando",  "ocupado",
                                           "trabajando", "cargando", "decodificando", "vendiendo", "procesando"};
    QStringList r;
    if (!raiz)
        return r;
    QSet<QObject *> vistos;
    QList<QQuickItem *> items;
    juntar(raiz, [](QQuickItem *) { return true; }, items);
    QList<QObject *> duenos(items.cbegin(), items.cend());
    // A sheet's own objects are the popup's, not its item's.
    if (raiz->inherits("QQuickPopupItem") && raiz->parent())
        duenos << raiz->parent();
    for (QObject *i : std::as_const(duenos)) {
        if (i->inherits("QQuickBusyIndicator") && seMuestra(qobject_cast<QQuickItem *>(i)) && i->property("running").toBool())
            r << QStringLiteral("un indicador de trabajo en curso");
        QList<QObject *> modelos = i->children();
        const QMetaObject *m = i->metaObject();
        for (int p = m->propertyOffset(); p < m->propertyCount(); ++p) {
            const QMetaProperty prop = m->property(p);
            if (prop.metaType().flags() & QMetaType::PointerToQObject)
                modelos << prop.read(i).value<QObject *>();
        }
        for (QObject *o : std::as_const(modelos)) {
            if (!o || qobject_cast<QQuickItem *>(o) || vistos.contains(o))
                continue;
            vistos.insert(o);
            for (const QByteArray &estado : estados)
                if (o->property(estado.constData()).toBool())
                    r << QStringLiteral("%1.%2").arg(QString::fromLatin1(o->metaObject()->className()), QLatin1String(estado));
        }
    }
    r.removeDuplicates();
    return r;
}

// Until what a step of the screen set going is done: the program at rest
// and the screen no longer busy (a photo's upload written, a save answered).
// A limit that passes is a failure of the row, with what it waited for.
inline bool esperarPantallaQuieta(Barredor &b, const QPointer<QQuickItem> &raiz, const QString &paso)
{
    if (!b.esperarQuieto(paso))
        return false;
    QStringList ocupada;
    if (VentanaPrueba::esperar([&] { return (ocupada = ocupadaPor(raiz)).isEmpty(); }, Barredor::kEsperaMaxima)
        && b.esperarQuieto(paso))
        return true;
    if (!ocupada.isEmpty())
        b.anotarEspera(paso, ocupada.join(QStringLiteral(", ")));
    return false;
}

// After one of the screen's own actions (`paso`): nothing written, nothing
// opened over it, the screen still on show, and what it shows changed from
// `antes`. The action counts as saved when its write is seen, once the
// screen is no longer busy; when it does not come to rest in time, the
// action counts as neither (false, and the row fails by the wait).
// The changes the action took with it (a field of the row removed) are
// dropped from `cambios`.
inline bool accionCambio(Barredor &b, const QPointer<QQuickItem> &raiz, const QList<QObject *> &abiertas, int escrituras,
                         const QStringList &antes, QList<Cambio> &cambios, const QString &paso)
{
    Tarea &v = b.v();
    if (!esperarPantallaQuieta(b, raiz, paso))
        return false;
    // The menu the entry was in closes on its own.
    VentanaPrueba::esperar([&] {
        const QList<QObject *> nuevas = abiertasDesde(v, abiertas);
        return std::none_of(nuevas.cbegin(), nuevas.cend(), [](QObject *p) { return p->inherits("QQuickMenu"); });
    }, Barredor::kEsperaMaxima);
    if (!abiertasDesde(v, abiertas).isEmpty()) {
        cerrarDesde(v, abiertas);
        return false;
    }
    if (!raiz || b.cambiosEnServidor() != escrituras || !seMuestra(raiz))
        return false;
    if (huella(raiz) == antes)
        return false;
    cambios.removeIf([](const Cambio &x) { return !x.item; });
    return true;
}

// Whether the middle of `item` lies in the window, where a click reaches it.
inline bool dentroDeLaVentana(const VentanaPrueba &v, const QQuickItem *item)
{
    const QPointF centro = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return QRectF(QPointF(), v.ventana->size()).contains(centro);
}

// Brought into view by the wheel, and in the window.
inline bool alAlcance(VentanaPrueba &v, QQuickItem *item)
{
    return item && v.desplazarHasta(item) && dentroDeLaVentana(v, item);
}

// The rows of the lists under `raiz` (list views and repeaters of rows, not
// of slots, tabs or a button box), each list's first `cuantas`.
inline QList<QList<QPointer<QQuickItem>>> filasDeLasListas(QQuickItem *raiz, int cuantas)
{
    QList<QList<QPointer<QQuickItem>>> r;
    // Visible ones (a repeater has no size of its own to be shown by).
    QList<QQuickItem *> listas;
    const std::function<void(QQuickItem *)> bajar = [&](QQuickItem *i) {
        if (!i->isVisible() || i->inherits("QQuickTabBar") || i->inherits("QQuickDialogButtonBox"))
            return;
        if ((i->inherits("QQuickItemView") || i->inherits("QQuickRepeater")) && i->property("count").toInt() > 0)
            listas << i;
        for (QQuickItem *h : i->childItems())
            bajar(h);
    };
    if (raiz)
        bajar(raiz);
    QList<QQuickItem *> todas;
    for (QQuickItem *l : std::as_const(listas)) {
        // Not a list inside a row of another (a row's own actions).
        if (std::any_of(todas.cbegin(), todas.cend(), [l](QQuickItem *f) { return VentanaPrueba::dentroDe(l, f); }))
            continue;
        QList<QPointer<QQuickItem>> filas;
        for (int k = 0; k < std::min(l->property("count").toInt(), cuantas); ++k) {
            QQuickItem *fila = nullptr;
            if (l->inherits("QQuickRepeater"))
                QMetaObject::invokeMethod(l, "itemAt", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, k));
            else
                QMetaObject::invokeMethod(l, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, k));
            if (!fila || (fila->inherits("QQuickAbstractButton") && fila->property("checkable").toBool()))
                break;
            if (seMuestra(fila))
                filas << fila;
        }
        for (const QPointer<QQuickItem> &f : std::as_const(filas))
            todas << f;
        if (!filas.isEmpty())
            r << filas;
    }
    return r;
}

// A kind of control as the name of its check alone ("solo:deslizador").
inline QString claseDeControl(Control::Tipo t)
{
    static const char *const nombres[] = {"texto", "eleccion", "casilla", "numero", "dia", "segmento", "tramo", "deslizador"};
    return QString::fromLatin1(nombres[t]);
}

// A row as it was before an action on it: itself, the name a reader gets,
// its place, and what lays out its list's rows (a list view or a repeater).
struct FilaAntes
{
    QPointer<QQuickItem> fila;
    QString nombre;
    int indice = -1;
    QPointer<QQuickItem> lista;
};

inline QString nombreDeFila(const QQuickItem *fila)
{
    const QString nombre = nombreConFotos(const_cast<QQuickItem *>(fila));
    return nombre.isEmpty() ? fila->property("text").toString() : nombre;
}

// The rows `lista` (a list view or a repeater) lays out now, in order.
inline QList<QQuickItem *> filasDeLaLista(QQuickItem *lista)
{
    QList<QQuickItem *> r;
    if (!lista)
        return r;
    const bool vista = lista->inherits("QQuickItemView");
    for (int k = 0; k < lista->property("count").toInt(); ++k) {
        QQuickItem *fila = nullptr;
        if (vista)
            QMetaObject::invokeMethod(lista, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, k));
        else
            QMetaObject::invokeMethod(lista, "itemAt", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, k));
        if (fila)
            r << fila;
    }
    return r;
}

inline FilaAntes filaAntesDe(QQuickItem *fila)
{
    FilaAntes r{fila, nombreDeFila(fila), -1, nullptr};
    for (QQuickItem *a = fila->parentItem(); a; a = a->parentItem())
        if (a->inherits("QQuickItemView")) {
            r.lista = a;
            break;
        }
    // A repeater's rows are its siblings.
    if (!r.lista && fila->parentItem())
        for (QQuickItem *h : fila->parentItem()->childItems())
            if (h->inherits("QQuickRepeater") && filasDeLaLista(h).contains(fila))
                r.lista = h;
    r.indice = int(filasDeLaLista(r.lista).indexOf(fila));
    return r;
}

// Where the focus is after an action on a row, when not where a keyboard
// user can go on from: on that row (found again by its name when it was
// made anew, as a moved row is) or, when the row went away, on the one now
// at its place (the last, when it was the last); empty when it is.
inline QString focoTrasFila(Tarea &v, const FilaAntes &antes, const QString &accion)
{
    const QList<QQuickItem *> filas = filasDeLaLista(antes.lista);
    QQuickItem *esperada = antes.fila && filas.contains(antes.fila.data()) ? antes.fila.data() : nullptr;
    for (QQuickItem *f : filas)
        if (!esperada && nombreDeFila(f) == antes.nombre)
            esperada = f;
    const bool sigue = esperada != nullptr;
    if (!esperada && !filas.isEmpty())
        esperada = filas.value(std::min<qsizetype>(std::max(antes.indice, 0), filas.size() - 1));
    if (!esperada)
        return {};
    QQuickItem *foco = v.foco();
    const bool bien = foco
        && (foco == esperada || VentanaPrueba::dentroDe(foco, esperada)
            || (foco == antes.lista && foco->property("currentItem").value<QQuickItem *>() == esperada));
    if (bien)
        return {};
    return QStringLiteral("tras «%1» en la fila «%2» el foco está en %3, no en %4")
        .arg(accion, antes.nombre, foco ? describir(foco) : QStringLiteral("nada"),
             sigue ? QStringLiteral("la misma fila") : QStringLiteral("la fila siguiente «%1»").arg(nombreDeFila(esperada)));
}

// Removes and moves rows the way a user does, without saving: on the first
// rows of the screen's lists, an entry of the row's own that moves it
// ("Subir", "Bajar", "Mover…") and one that removes it ("Quitar", "×"),
// each a button of the row or an entry of its menu (right click), once
// each (`cuales`: only removing, only moving, or both). True when what the
// screen lists changed. After each, where the focus went is judged
// (`focoTrasFila`; the row's check "fila:foco").
enum AccionDeFila { kQuitar = 1, kMover = 2 };
inline bool quitarYMoverFilas(Barredor &b, QQuickItem *pantalla, QList<Cambio> &cambios, int cuales = kQuitar | kMover)
{
    const QPointer<QQuickItem> raiz = pantalla;
    Tarea &v = b.v();
    if (!raiz || !listaOBusqueda(raiz))
        return false;
    bool quitada = !(cuales & kQuitar);
    bool movida = !(cuales & kMover);
    bool hecho = false;
    const auto mueve = [](const QQuickItem *a) {
        const QString t = a->property("text").toString() + QLatin1Char(' ') + VentanaPrueba::nombreAccesible(a);
        return !t.contains(QLatin1String("Quitar")) && !t.contains(QStringLiteral("×")) && !t.contains(QStringLiteral("✕"));
    };
    // Tried again on the rows as they are after each action.
    for (int vez = 0; vez < 6 && raiz && !(quitada && movida); ++vez) {
        bool alguna = false;
        for (const QList<QPointer<QQuickItem>> &filas : filasDeLasListas(raiz, 2)) {
            for (const QPointer<QQuickItem> &fila : filas) {
                if (!fila || !raiz || (quitada && movida))
                    continue;
                const QStringList antes = huella(raiz);
                const int escrituras = b.cambiosEnServidor();
                const QList<QObject *> abiertas = emergentesAbiertas(v);
                const auto quiere = [&](const QQuickItem *a) {
                    return a->isEnabled() && cambiaLaFila(a) && !(mueve(a) ? movida : quitada);
                };
                // A button of the row's own.
                QList<QQuickItem *> botones;
                juntar(fila, [&](QQuickItem *i) { return i->inherits("QQuickAbstractButton") && quiere(i); }, botones);
                QQuickItem *accion = botones.value(0);
                bool delMenu = false;
                // Else an entry of the menu the row holds (right click).
                const QList<QObject *> suyos = fila->findChildren<QObject *>();
                const bool conMenu =
                    std::any_of(suyos.cbegin(), suyos.cend(), [](QObject *o) { return o->inherits("QQuickMenu"); });
                if (!accion && conMenu && alAlcance(v, fila) && v.clic(fila, Qt::RightButton)) {
                    b.esperarQuieto(QStringLiteral("el clic derecho en una fila"));
                    for (QObject *p : abiertasDesde(v, abiertas)) {
                        if (!p->inherits("QQuickMenu"))
                            continue;
                        QList<QQuickItem *> entradas;
                        juntar(itemDeEmergente(p), [&](QQuickItem *i) { return i->inherits("QQuickMenuItem") && quiere(i); },
                               entradas);
                        accion = entradas.value(0);
                        delMenu = true;
                    }
                    if (!accion)
                        cerrarDesde(v, abiertas);
                }
                if (!accion)
                    continue;
                const bool esMover = mueve(accion);
                // Read before the click: a row removed takes its button with it.
                const FilaAntes filaAntes = filaAntesDe(fila);
                const QString paso = QStringLiteral("«%1» en la fila «%2»").arg(describir(accion), filaAntes.nombre);
                const QString accionLeida = accion->property("text").toString().isEmpty()
                    ? VentanaPrueba::nombreAccesible(accion)
                    : accion->property("text").toString();
                if (!(delMenu ? dentroDeLaVentana(v, accion) : alAlcance(v, accion)) || !v.clic(accion)) {
                    cerrarDesde(v, abiertas);
                    continue;
                }
                (esMover ? movida : quitada) = true;
                if (accionCambio(b, raiz, abiertas, escrituras, antes, cambios, paso)) {
                    if (const QString foco = focoTrasFila(v, filaAntes, accionLeida); !foco.isEmpty())
                        b.focosDeFila << foco;
                    hecho = alguna = true;
                    break;
                }
            }
            if (alguna)
                break;
        }
        if (!alguna)
            break;
    }
    return hecho;
}

// A small photo on the desk, to choose in the photo chooser; each `cual`
// of its own colour, so that two are told apart in the order they show.
inline QString fotoDePrueba(int cual = 0)
{
    static QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(cual == 0 ? QStringLiteral("foto-barrido.png")
                                                    : QStringLiteral("foto-barrido-%1.png").arg(cual));
    if (!QFile::exists(ruta)) {
        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(cual == 0 ? QColor(40, 120, 200) : QColor(200, 60 + 40 * (cual % 4), 40));
        imagen.save(ruta);
    }
    return ruta;
}

// Chooses a photo the way a user does: the screen's button named after a
// photo chooser the screen holds ("Elegir fotos (0)" for "Elegir fotos"),
// then a photo in it. True when the screen shows it (a count, a row).
// `ruta`: that file chosen instead (a picture whose reading the sweep holds:
// true once it was chosen, the program at rest, and the screen on show).
inline bool elegirFoto(Barredor &b, QQuickItem *pantalla, QList<Cambio> &cambios, int cual = 0, const QString &ruta = {})
{
    const QPointer<QQuickItem> raiz = pantalla;
    Tarea &v = b.v();
    if (!raiz)
        return false;
    QStringList titulos;
    // A sheet's own objects are the popup's, not its item's.
    QObject *dueno = raiz->inherits("QQuickPopupItem") && raiz->parent() ? raiz->parent() : raiz;
    for (QObject *o : dueno->findChildren<QObject *>(QStringLiteral("selectorFotos")))
        if (const QString t = o->property("title").toString().remove(QStringLiteral("…")).trimmed(); !t.isEmpty())
            titulos << t;
    if (titulos.isEmpty())
        return false;
    QList<QQuickItem *> botones;
    juntar(raiz, [&](QQuickItem *i) {
        if (!i->inherits("QQuickAbstractButton") || !i->isEnabled() || i->property("checkable").toBool() || guardaOSale(i))
            return false;
        const QString texto = i->property("text").toString();
        return std::any_of(titulos.cbegin(), titulos.cend(), [&](const QString &t) { return texto.startsWith(t); });
    }, botones);
    for (const QPointer<QQuickItem> &boton : QList<QPointer<QQuickItem>>(botones.cbegin(), botones.cend())) {
        if (!raiz || !boton)
            return false;
        const QStringList antes = huella(raiz);
        const int escrituras = b.cambiosEnServidor();
        const QList<QObject *> abiertas = emergentesAbiertas(v);
        if (!alAlcance(v, boton) || !v.clic(boton))
            continue;
        if (!VentanaPrueba::esperar([&] { return v.selectorDeFotos() != nullptr; }, Barredor::kEsperaMaxima)) {
            cerrarDesde(v, abiertas);
            continue;
        }
        if (!v.elegirFotos({ruta.isEmpty() ? fotoDePrueba(cual) : ruta})) {
            cerrarDesde(v, abiertas);
            continue;
        }
        if (!ruta.isEmpty())
            return b.esperarQuieto(QStringLiteral("una foto elegida")) && raiz && seMuestra(raiz);
        if (accionCambio(b, raiz, abiertas, escrituras, antes, cambios, QStringLiteral("una foto elegida")))
            return true;
    }
    return false;
}

// Chooses on a picker's page the way a user does: the screen's first row
// that opens a picker (the common value row, "Marca: Elegir…"), then, on
// the page (or sheet) it opens, a row other than the value shown; the
// picker goes back to the screen. True when the screen shows the choice.
// `salvo`: rows passed over while they show what they showed then (before
// other changes).
inline bool elegirEnPagina(Barredor &b, QQuickItem *pantalla, QList<Cambio> &cambios,
                           const QHash<QQuickItem *, QString> &salvo = {})
{
    const QPointer<QQuickItem> raiz = pantalla;
    Tarea &v = b.v();
    if (!raiz)
        return false;
    // The screen is on top (a page of a tab: inside what is on top).
    const auto enLaPantalla = [&] {
        QQuickItem *a = pantallaArriba(v);
        return a && raiz && (a == raiz || VentanaPrueba::dentroDe(raiz, a) || VentanaPrueba::dentroDe(a, raiz));
    };
    QList<QQuickItem *> hallados;
    juntar(raiz, [&](QQuickItem *i) {
        return esDelTipo(i, "FilaValor") && i->isEnabled()
            && !(salvo.contains(i) && salvo.value(i) == VentanaPrueba::nombreAccesible(i));
    }, hallados);
    const QList<QPointer<QQuickItem>> abridores(hallados.cbegin(), hallados.cend());
    for (const QPointer<QQuickItem> &abridor : abridores) {
        if (!raiz || !abridor)
            return false;
        const QStringList antes = huella(raiz);
        const int escrituras = b.cambiosEnServidor();
        const QList<QObject *> abiertas = emergentesAbiertas(v);
        const QString valor = VentanaPrueba::nombreAccesible(abridor).section(QStringLiteral(": "), 1);
        if (!alAlcance(v, abridor) || !v.clic(abridor))
            continue;
        QQuickItem *picker = nullptr;
        VentanaPrueba::esperar([&] { return !enLaPantalla() && (picker = pantallaArriba(v)) != nullptr; }, 3000);
        b.esperarQuieto(QStringLiteral("el botón que abre la página de un selector"));
        picker = pantallaArriba(v);
        if (!picker || enLaPantalla())
            continue;
        // A row of its list that is not the value shown (named by its text,
        // or by what a reader hears when it draws its own: a version's
        // name over its engine).
        QQuickItem *otra = nullptr;
        for (const QList<QPointer<QQuickItem>> &filas : filasDeLasListas(picker, 20)) {
            for (const QPointer<QQuickItem> &f : filas) {
                QString texto = f ? f->property("text").toString() : QString();
                if (f && texto.isEmpty())
                    texto = VentanaPrueba::nombreAccesible(f);
                if (f && f->inherits("QQuickAbstractButton") && !texto.isEmpty() && texto != valor) {
                    otra = f;
                    break;
                }
            }
            if (otra)
                break;
        }
        if (otra && alAlcance(v, otra))
            v.clic(otra);
        const bool volvio = VentanaPrueba::esperar([&] { return enLaPantalla(); }, 3000);
        if (!volvio) {
            // Not a picker, or nothing to choose in it: back to the screen.
            if (QQuickItem *atras = VentanaPrueba::buscarEn(pantallaArriba(v), QStringLiteral("botonAtras")))
                v.clic(atras);
            else
                v.tecla(Qt::Key_Escape);
            VentanaPrueba::esperar([&] { return enLaPantalla(); }, 3000);
            continue;
        }
        if (otra && accionCambio(b, raiz, abiertas, escrituras, antes, cambios, QStringLiteral("una elección en la página de un selector")))
            return true;
    }
    return false;
}

// The changes lost now, described: the screen's own, gone with the screen
// or changed on it, and its parent's.
inline QStringList perdidos(Barredor &b, const Pantalla &s, const Escrito &e)
{
    QStringList r;
    // The same screen: a page left under another (a link opens its page on
    // top, a fresh one of the same kind too) keeps its fields; a dialog or
    // sheet is kept only while it is open.
    QQuickItem *pantalla = e.raiz && (!dentroDeEmergente(e.raiz) || seMuestra(e.raiz)) ? e.raiz.data() : nullptr;
    if (!e.raiz)
        pantalla = mostrada(b.v(), s.muestra);
    if (!pantalla && e.propios.isEmpty() && !e.filas.isEmpty())
        r << QStringLiteral("la pantalla se cerró con filas, fotos o elecciones cambiadas");
    else if (!pantalla && !e.propios.isEmpty())
        r << QStringLiteral("la pantalla se cerró con: ")
                + QStringList([&] {
                      QStringList d;
                      for (const Cambio &c : e.propios)
                          d << describirCambio(c);
                      return d;
                  }())
                      .join(QStringLiteral(", "));
    else if (pantalla)
        r += cambiosPerdidos(pantalla, e.propios) + filasPerdidas(pantalla, e.filas);
    if (!e.delPadre.isEmpty()) {
        if (!e.padre || (dentroDeEmergente(e.padre) && !seMuestra(e.padre)))
            r << QStringLiteral("el formulario de abajo se cerró");
        else
            for (const QString &p : cambiosPerdidos(e.padre, e.delPadre))
                r << QStringLiteral("abajo: ") + p;
    }
    return r;
}

// The rows that open a picker shown under `raiz` now, each with what it
// shows ("Versión: Advance").
inline QHash<QQuickItem *, QString> filasDeSelector(QQuickItem *raiz)
{
    QList<QQuickItem *> filas;
    juntar(raiz, [](QQuickItem *i) { return esDelTipo(i, "FilaValor"); }, filas);
    QHash<QQuickItem *, QString> r;
    for (QQuickItem *f : std::as_const(filas))
        r.insert(f, VentanaPrueba::nombreAccesible(f));
    return r;
}

// Opens the screen by mouse, changing on the way the form it opens over
// (when it has fields), then one control of each kind on it; again after a
// way out that lost them. `faltas`: the controls that took no change.
inline bool abrirYCambiar(Barredor &b, const Pantalla &s, Escrito &e, QString &detalle, QStringList *faltas = nullptr)
{
    if (!e.vacio() && mostrada(b.v(), s.muestra) && perdidos(b, s, e).isEmpty())
        return true;
    e = {};
    if (!b.preparar()) {
        detalle = b.error;
        return false;
    }
    QStringList sinCambio;
    // Controls of the form below left as they are (one whose change hid the
    // way on).
    QStringList salvo;
    const auto cambiarPadre = [&] {
        if (s.abrir.size() < 2 || s.tipo == Tipo::Confirmacion || s.guardaAlEscribir)
            return;
        QPointer<QQuickItem> arriba = pantallaArriba(b.v());
        if (!arriba || controlesDe(arriba).isEmpty())
            return;
        // A list's own filters are no form, and a screen that stores as it
        // changes loses nothing beneath another (its own row checks it).
        for (const Pantalla &otra : tablaPantallas())
            if ((!otra.sinDatos.isEmpty() || otra.guardaAlEscribir) && mostrada(b.v(), otra.muestra) == arriba)
                return;
        e.padre = arriba;
        QStringList ignoradas;
        // Of the form below, one control of each kind (its own row changes
        // them all).
        const QHash<QQuickItem *, QString> selectores = filasDeSelector(arriba);
        e.delPadre = cambiarTodos(b.v(), [arriba] { return arriba.data(); }, s.escrito, ignoradas, true, std::nullopt, salvo);
        // A picker the changes brought or emptied (the version of the year
        // chosen) is chosen on its page too, as the user filling the form does.
        elegirEnPagina(b, arriba, e.delPadre, selectores);
    };
    bool abierta = b.abrir(s, false, cambiarPadre);
    const bool conPadre = !e.delPadre.isEmpty();
    // The form below, changed, no longer offers the way on (an ad's text
    // changed hides the form read from it): again, its first change left
    // out, a few times; else the screen alone.
    for (int vez = 0; !abierta && vez < 3 && !e.delPadre.isEmpty(); ++vez) {
        salvo << e.delPadre.constFirst().nombre;
        e.padre = nullptr;
        e.delPadre.clear();
        abierta = b.aLaRaiz() && b.abrir(s, false, cambiarPadre);
    }
    if (!abierta) {
        const bool sinPadre = conPadre && b.aLaRaiz() && b.abrir(s, false);
        e.padre = nullptr;
        e.delPadre.clear();
        if (!sinPadre) {
            detalle = b.error;
            return false;
        }
    }
    e.raiz = mostrada(b.v(), s.muestra);
    // What was on top before the last step may be the screen itself (a
    // sheet kept closed in its page): then it is no parent.
    if (e.padre && e.raiz && (VentanaPrueba::dentroDe(e.padre, e.raiz) || VentanaPrueba::dentroDe(e.raiz, e.padre)))
        e.delPadre.clear();
    // A choice on a picker's page first: what it sets again (the model under
    // a brand) is then changed by the sweep too.
    QList<Cambio> ninguno;
    const bool conPaginas = !s.guardaAlEscribir && s.tipo != Tipo::Confirmacion;
    const QHash<QQuickItem *, QString> selectores = filasDeSelector(mostrada(b.v(), s.muestra));
    bool eligio = conPaginas && elegirEnPagina(b, mostrada(b.v(), s.muestra), ninguno);
    e.propios = cambiarTodos(b.v(), [&] { return mostrada(b.v(), s.muestra); }, s.escrito, sinCambio, s.guardaAlEscribir);
    // A picker that the changes brought or emptied (the version of the
    // year chosen), chosen on its page as well.
    if (conPaginas && elegirEnPagina(b, mostrada(b.v(), s.muestra), ninguno, selectores))
        eligio = true;
    // Then the screen's own actions that change it without saving: a row
    // added with what was typed, as a form's own list is; rows removed and
    // moved; a photo chosen; a choice on a picker's page. What it shows then
    // is kept or lost as the fields are.
    if (!s.guardaAlEscribir && s.tipo != Tipo::Confirmacion) {
        QStringList hechas;
        if (eligio) {
            hechas << QStringLiteral("una elección en la página de un selector");
            e.clases << QStringLiteral("pagina");
        }
        if (!agregarFila(b, mostrada(b.v(), s.muestra), e.propios).isEmpty()) {
            hechas << QStringLiteral("una fila agregada");
            e.clases << QStringLiteral("fila-agregada");
        }
        // Moved first: a list of two has none to move once one is removed.
        if (quitarYMoverFilas(b, mostrada(b.v(), s.muestra), e.propios, kMover)) {
            hechas << QStringLiteral("una fila movida");
            e.clases << QStringLiteral("fila-movida");
        }
        if (quitarYMoverFilas(b, mostrada(b.v(), s.muestra), e.propios, kQuitar)) {
            hechas << QStringLiteral("una fila quitada");
            e.clases << QStringLiteral("fila-quitada");
        }
        if (elegirFoto(b, mostrada(b.v(), s.muestra), e.propios)) {
            hechas << QStringLiteral("una foto elegida");
            e.clases << QStringLiteral("foto");
            // Photos that a form holds only once chosen (an intake's) are
            // its rows too: with a second one chosen, one is moved and one
            // removed as a user does.
            const bool mover = !e.clases.contains(QStringLiteral("fila-movida"));
            const bool quitar = !e.clases.contains(QStringLiteral("fila-quitada"));
            if ((mover || quitar) && elegirFoto(b, mostrada(b.v(), s.muestra), e.propios, 1)) {
                if (mover && quitarYMoverFilas(b, mostrada(b.v(), s.muestra), e.propios, kMover)) {
                    hechas << QStringLiteral("una foto elegida movida");
                    e.clases << QStringLiteral("fila-movida");
                }
                if (quitar && quitarYMoverFilas(b, mostrada(b.v(), s.muestra), e.propios, kQuitar)) {
                    hechas << QStringLiteral("una foto elegida quitada");
                    e.clases << QStringLiteral("fila-quitada");
                }
            }
        }
        if (!hechas.isEmpty() && mostrada(b.v(), s.muestra))
            e.filas = huella(mostrada(b.v(), s.muestra));
        // Said once, as the screen is first changed.
        if (faltas && !hechas.isEmpty())
            qInfo("%s [acciones] %s", qPrintable(s.clave), qPrintable(hechas.join(QStringLiteral(", "))));
    }
    // The kinds of control changed, of what is left changed (a field whose
    // text went into a row is the row's).
    for (const Cambio &c : std::as_const(e.propios))
        if (!e.clases.contains(claseDeControl(c.tipo)))
            e.clases.prepend(claseDeControl(c.tipo));
    if (faltas)
        *faltas = sinCambio;
    if (e.vacio()) {
        detalle = sinCambio.isEmpty() ? QStringLiteral("no hay qué cambiar") : sinCambio.join(QStringLiteral("; "));
        return false;
    }
    return true;
}

} // namespace barrido
