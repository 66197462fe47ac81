#pragma once

// The checks of the sweep, screen by screen (see Barrido.h), run by each
// module's window test over the rows of TablaPantallas.h.

#include "Barrido.h"
#include "Contraste.h"
#include "Controles.h"
#include "FallasConocidas.h"
#include "TablaPantallas.h"

#include <QImage>
#include <QScopeGuard>

// A check of one screen; a known fault of that screen and check (see
// FallasConocidas.h) is expected to fail. While the sweep checks itself
// (`Informe`), a failed check is noted there instead, and the rest go on.
#define COMPROBAR(clave, chequeo, condicion, detalle)                                                               \
    do {                                                                                                             \
        const bool cumple_ = (condicion);                                                                            \
        if (::barrido::Informe *informe_ = ::barrido::Informe::actual()) {                                           \
            if (!cumple_)                                                                                            \
                informe_->fallas.insert(QString::fromLatin1(chequeo), (detalle));                                    \
            break;                                                                                                   \
        }                                                                                                            \
        const ::barrido::FallaConocida *conocida_ = ::barrido::fallaConocida((clave), (chequeo));                    \
        /* VELOCARA_BARRIDO_TODAS: every failed check printed, none stops the row (to list them at once). */         \
        if (qEnvironmentVariableIsSet("VELOCARA_BARRIDO_TODAS")) {                                                   \
            if (cumple_ == !conocida_)                                                                               \
                break;                                                                                               \
            qInfo("%s %s [%s]: %s", conocida_ ? "XPASS-BARRIDO" : "FALLA-BARRIDO", qPrintable(clave), chequeo,     \
                  qPrintable(detalle));                                                                              \
            break;                                                                                                   \
        }                                                                                                            \
        if (conocida_)                                                                                               \
            QEXPECT_FAIL("", conocida_->falla, Continue);                                                            \
        QVERIFY2(cumple_, qPrintable(QStringLiteral("%1 [%2]: %3").arg((clave), QLatin1String(chequeo), (detalle)))); \
    } while (false)

namespace barrido {

// The checks that failed on one screen, by name, while the sweep checks
// its own checks on screens made to fail them.
struct Informe
{
    QMap<QString, QString> fallas;
    static Informe *&actual()
    {
        static Informe *informe = nullptr;
        return informe;
    }
};

inline bool esRaiz(const Pantalla &s)
{
    static const QStringList raices{QStringLiteral("loginView"), QStringLiteral("homeView"),
                                    QStringLiteral("socioPanelView"), QStringLiteral("tallerRaiz")};
    return s.abrir.isEmpty() && raices.contains(s.muestra);
}

// Why the sweep does not open a row: the row's reason, or that it still
// lacks its way in.
inline QString sinCamino(const Pantalla &s)
{
    return s.nota.isEmpty() ? QStringLiteral("sin camino en la tabla todavía: se abre tras pasos que el barrido aún no da")
                            : QStringLiteral("no se abre con pasos de usuario: ") + s.nota;
}

inline const char *nombreModulo(Modulo m)
{
    switch (m) {
    case Modulo::Entrada:
        return "entrada";
    case Modulo::Agencia:
        return "agencia";
    case Modulo::Socio:
        return "socio";
    case Modulo::Taller:
        return "taller";
    }
    return "";
}

// The rows of these modules (of these folders only, when named), one data
// row each, named by their key.
inline void filasDe(std::initializer_list<Modulo> modulos, const QStringList &carpetas = {},
                    bool soloConTextosDelServidor = false)
{
    QTest::addColumn<QString>("clave");
    // Confirmations last: one that deletes what it should not (a known
    // fault) takes nothing from the screens after it.
    QList<Pantalla> filas = tablaPantallas();
    std::stable_partition(filas.begin(), filas.end(), [](const Pantalla &p) { return p.tipo != Tipo::Confirmacion; });
    for (const Pantalla &s : std::as_const(filas)) {
        if (s.tipo == Tipo::Componente || !std::count(modulos.begin(), modulos.end(), s.modulo))
            continue;
        if (!carpetas.isEmpty() && !carpetas.contains(s.clave.section(QLatin1Char('/'), 0, 0)))
            continue;
        if (soloConTextosDelServidor && s.modulo == Modulo::Entrada)
            continue;
        QTest::newRow(qPrintable(s.clave)) << s.clave;
    }
}

inline Pantalla pantallaDe(const QString &clave)
{
    for (const Pantalla &s : tablaPantallas())
        if (s.clave == clave)
            return s;
    return {};
}

inline QQuickItem *cajaDeBotones(const QQuickItem *item, const QQuickItem *dialogo);

// The screen's own "Cancelar" (or close) button, outside any list.
inline QQuickItem *cancelarDeLaPantalla(QQuickItem *pantalla)
{
    QList<QQuickItem *> botones;
    juntar(pantalla, [pantalla](QQuickItem *i) {
        return i->inherits("QQuickAbstractButton") && i->isEnabled()
            && (i->property("text").toString() == QLatin1String("Cancelar")
                || i->property("text").toString() == QLatin1String("Cerrar"))
            && (cajaDeBotones(i, pantalla)
                || !bajoUno(i, pantalla, [](const QQuickItem *a) { return a->inherits("QQuickItemView"); }));
    }, botones);
    return botones.value(0);
}

// Every item of the window named `nombre`, shown or not (a page's bar
// under another page, a popup's content).
inline QList<QQuickItem *> itemsLlamados(const VentanaPrueba &v, const QString &nombre)
{
    QList<QQuickItem *> r;
    const std::function<void(QQuickItem *)> bajar = [&](QQuickItem *i) {
        if (i->objectName() == nombre)
            r << i;
        for (QQuickItem *h : i->childItems())
            bajar(h);
    };
    if (QQuickItem *raiz = raizDeVentana(v))
        bajar(raiz);
    return r;
}

// A screen as a reason names it: its title (a popup's, a page's or its
// bar's), else its object name.
inline QString nombreDePantalla(QObject *o)
{
    if (!o)
        return QStringLiteral("(nada)");
    if (o->inherits("QQuickPopupItem") && o->parent())
        o = o->parent();
    QString titulo = o->property("title").toString();
    if (const QObject *barra = o->property("header").value<QObject *>(); titulo.isEmpty() && barra)
        titulo = barra->property("titulo").toString();
    return titulo.isEmpty() ? o->objectName() : titulo;
}

// Why a click cannot reach the button named `nombre` (`etiqueta`, as the
// user reads it) while the screen is open, read from the item tree: the
// window has none, the page that holds it is covered by another, a modal
// popup lies over it, it is off or hidden. Empty when a click reaches it.
inline QString porQueNoSeAlcanza(const VentanaPrueba &v, const QString &nombre, const QString &etiqueta)
{
    const QList<QQuickItem *> todos = itemsLlamados(v, nombre);
    if (todos.isEmpty())
        return QStringLiteral("la ventana no tiene «%1»").arg(etiqueta);
    QQuickItem *boton = nullptr;
    for (QQuickItem *i : todos)
        if (seMuestra(i))
            boton = i;
    if (!boton) {
        // Its page lies under the page on show of a stack.
        for (QQuickItem *i = todos.constFirst(); i; i = i->parentItem()) {
            QQuickItem *pila = i->parentItem();
            QQuickItem *actual = pila && pila->inherits("QQuickStackView")
                ? pila->property("currentItem").value<QQuickItem *>()
                : nullptr;
            if (actual && actual != i)
                return QStringLiteral("«%1» está en «%2», que «%3» cubre")
                    .arg(etiqueta, nombreDePantalla(i), nombreDePantalla(actual));
        }
        return QStringLiteral("«%1» no se muestra").arg(etiqueta);
    }
    if (!boton->isEnabled())
        return QStringLiteral("«%1» está desactivado").arg(etiqueta);
    const QList<QObject *> abiertas = emergentesAbiertas(v);
    for (qsizetype i = abiertas.size() - 1; i >= 0; --i) {
        QObject *p = abiertas.at(i);
        if (VentanaPrueba::dentroDe(boton, itemDeEmergente(p)))
            break;
        if (p->property("modal").toBool())
            return QStringLiteral("«%1» queda bajo «%2»").arg(etiqueta, nombreDePantalla(p));
    }
    return {};
}

// The button that takes a way out through the window's own sheets: the
// sheet's own when it is open (the screen is that sheet, or lies over it),
// else the one that opens the sheet; with why neither can be clicked.
struct Boton
{
    QString nombre;
    QString razon; // empty: a click reaches it
};
inline Boton botonDeSalida(const VentanaPrueba &v, std::initializer_list<std::pair<const char *, const char *>> enLaHoja,
                           std::initializer_list<std::pair<const char *, const char *>> abridores)
{
    for (const auto &[nombre, etiqueta] : enLaHoja)
        if (v.buscar(QString::fromLatin1(nombre)))
            return {QString::fromLatin1(nombre), porQueNoSeAlcanza(v, QString::fromLatin1(nombre), QString::fromUtf8(etiqueta))};
    Boton primero;
    for (const auto &[nombre, etiqueta] : abridores) {
        const Boton b{QString::fromLatin1(nombre), porQueNoSeAlcanza(v, QString::fromLatin1(nombre), QString::fromUtf8(etiqueta))};
        if (b.razon.isEmpty())
            return b;
        if (primero.nombre.isEmpty())
            primero = b;
    }
    return primero;
}
// "Ajustes" of the workshop, then its "Cerrar sesión".
inline Boton botonAjustes(const VentanaPrueba &v)
{
    return botonDeSalida(v, {{"botonCerrarSesionAjustes", "Cerrar sesión» de «Ajustes"}}, {{"botonAjustesTaller", "Ajustes"}});
}
// "Cuentas" (or the home's "Cambiar de cuenta"), then its sign-out or
// another account.
inline Boton botonCuentas(const VentanaPrueba &v, bool cerrarSesion)
{
    if (cerrarSesion)
        return botonDeSalida(v, {{"botonCerrarActiva", "Cerrar sesión» de «Cuentas"}},
                             {{"botonCuentas", "Cuentas"}, {"franjaCuenta", "Cambiar de cuenta"}});
    return botonDeSalida(v, {{"listaCuentas", "la lista» de «Cuentas"}},
                         {{"botonCuentas", "Cuentas"}, {"franjaCuenta", "Cambiar de cuenta"}});
}

// The ways out a user has from this screen, and those the sweep does not
// take, each with why (printed in the run's summary), read from the
// window: a way a click cannot reach says what is in its way.
inline QStringList salidasDe(Barredor &b, const Pantalla &s, QQuickItem *pantalla, bool hayAtras, QStringList &noTomadas)
{
    QStringList r{QStringLiteral("escape")};
    // A tab's root has no Back.
    const bool pagina = s.tipo == Tipo::Pagina && !esRaiz(s);
    if (pagina && hayAtras)
        r << QStringLiteral("atras");
    if (cancelarDeLaPantalla(pantalla))
        r << QStringLiteral("cancelar");
    if (s.modulo != Modulo::Entrada)
        r << QStringLiteral("enlace") << QStringLiteral("aviso");
    if (s.modulo == Modulo::Taller)
        r << QStringLiteral("pestana") << QStringLiteral("sesion");
    const auto tomar = [&](const char *salida, const Boton &boton) {
        if (boton.razon.isEmpty())
            r << QString::fromLatin1(salida);
        else
            noTomadas << QString::fromLatin1(salida) + QStringLiteral(": ") + boton.razon;
    };
    tomar("ajustes", botonAjustes(b.v()));
    // The workshop's own sign-out is its bar's; elsewhere, "Cuentas"'.
    if (s.modulo != Modulo::Taller)
        tomar("sesion", botonCuentas(b.v(), true));
    tomar("cuenta", botonCuentas(b.v(), false));
    r << QStringLiteral("cerrar") << QStringLiteral("ctrlq");
    return r;
}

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
    bool vacio() const { return propios.isEmpty() && delPadre.isEmpty() && filas.isEmpty(); }
};

// The rows `raiz` lists, each list or repeater of rows (not a group of
// slots) with its rows by the name a reader gets, in the item tree's order:
// what adding, removing or moving a row changes.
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
                nombres << (fila ? VentanaPrueba::nombreAccesible(fila) : QString());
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
inline QStringList agregarFila(Tarea &v, QQuickItem *raiz, QList<Cambio> &cambios)
{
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
            v.esperarInactiva();
            if (emergentesAbiertas(v).size() > abiertas) {
                v.tecla(Qt::Key_Escape);
                return {};
            }
            if (!c.item || c.item->property("text").toString() == escrito)
                continue;
        } else if (!v.clic(boton)) {
            continue;
        }
        v.esperarInactiva();
        // It opened something over the screen (a chooser): no row of its own.
        if (emergentesAbiertas(v).size() > abiertas) {
            v.tecla(Qt::Key_Escape);
            return {};
        }
        const QStringList despues = filasMostradas(raiz);
        if (despues == antes)
            return {};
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
                nombres << VentanaPrueba::nombreAccesible(fila) + QLatin1Char('/') + fila->property("text").toString();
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
    QList<QQuickItem *> pilas;
    juntar(v.ventana->contentItem(), [](QQuickItem *i) { return i->inherits("QQuickStackView"); }, pilas);
    for (qsizetype i = pilas.size() - 1; i >= 0; --i)
        if (QQuickItem *arriba = pilas.at(i)->property("currentItem").value<QQuickItem *>(); arriba && seMuestra(arriba))
            return arriba;
    return nullptr;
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

// After one of the screen's own actions: nothing written, nothing opened
// over it, the screen still on show, and what it shows changed from `antes`.
// The changes the action took with it (a field of the row removed) are
// dropped from `cambios`.
inline bool accionCambio(Barredor &b, const QPointer<QQuickItem> &raiz, const QList<QObject *> &abiertas, int escrituras,
                         const QStringList &antes, QList<Cambio> &cambios)
{
    Tarea &v = b.v();
    v.esperarInactiva();
    // The menu the entry was in closes on its own.
    VentanaPrueba::esperar([&] {
        const QList<QObject *> nuevas = abiertasDesde(v, abiertas);
        return std::none_of(nuevas.cbegin(), nuevas.cend(), [](QObject *p) { return p->inherits("QQuickMenu"); });
    }, 2000);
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

// Removes and moves rows the way a user does, without saving: on the first
// rows of the screen's lists, an entry of the row's own that moves it
// ("Subir", "Bajar", "Mover…") and one that removes it ("Quitar", "×"),
// each a button of the row or an entry of its menu (right click), once
// each. True when what the screen lists changed.
inline bool quitarYMoverFilas(Barredor &b, QQuickItem *pantalla, QList<Cambio> &cambios)
{
    const QPointer<QQuickItem> raiz = pantalla;
    Tarea &v = b.v();
    if (!raiz || !listaOBusqueda(raiz))
        return false;
    bool quitada = false;
    bool movida = false;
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
                    v.esperarInactiva();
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
                if (!(delMenu ? dentroDeLaVentana(v, accion) : alAlcance(v, accion)) || !v.clic(accion)) {
                    cerrarDesde(v, abiertas);
                    continue;
                }
                (esMover ? movida : quitada) = true;
                if (accionCambio(b, raiz, abiertas, escrituras, antes, cambios)) {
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

// A small photo on the desk, to choose in the photo chooser.
inline QString fotoDePrueba()
{
    static QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("foto-barrido.png"));
    if (!QFile::exists(ruta)) {
        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(QColor(40, 120, 200));
        imagen.save(ruta);
    }
    return ruta;
}

// Chooses a photo the way a user does: the screen's button named after a
// photo chooser the screen holds ("Elegir fotos (0)" for "Elegir fotos"),
// then a photo in it. True when the screen shows it (a count, a row).
inline bool elegirFoto(Barredor &b, QQuickItem *pantalla, QList<Cambio> &cambios)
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
        if (!VentanaPrueba::esperar([&] { return v.selectorDeFotos() != nullptr; }, 3000)) {
            cerrarDesde(v, abiertas);
            continue;
        }
        if (!v.elegirFotos({fotoDePrueba()})) {
            cerrarDesde(v, abiertas);
            continue;
        }
        VentanaPrueba::esperar([&] { return huella(raiz) != antes; }, 3000);
        if (accionCambio(b, raiz, abiertas, escrituras, antes, cambios))
            return true;
    }
    return false;
}

// Chooses on a picker's page the way a user does: the screen's first row
// that opens a picker (the common value row, "Marca: Elegir…"), then, on
// the page (or sheet) it opens, a row other than the value shown; the
// picker goes back to the screen. True when the screen shows the choice.
inline bool elegirEnPagina(Barredor &b, QQuickItem *pantalla, QList<Cambio> &cambios)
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
    juntar(raiz, [](QQuickItem *i) { return esDelTipo(i, "FilaValor") && i->isEnabled(); }, hallados);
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
        v.esperarInactiva();
        picker = pantallaArriba(v);
        if (!picker || enLaPantalla())
            continue;
        // A row of its list that is not the value shown.
        QQuickItem *otra = nullptr;
        for (const QList<QPointer<QQuickItem>> &filas : filasDeLasListas(picker, 20)) {
            for (const QPointer<QQuickItem> &f : filas) {
                const QString texto = f ? f->property("text").toString() : QString();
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
        if (otra && accionCambio(b, raiz, abiertas, escrituras, antes, cambios))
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
        e.delPadre = cambiarTodos(b.v(), [arriba] { return arriba.data(); }, s.escrito, ignoradas, true);
    };
    if (!b.abrir(s, false, cambiarPadre)) {
        // The form below, changed, no longer offers the way on (a choice
        // that hides the next button): the screen alone, then.
        const bool sinPadre = !e.delPadre.isEmpty() && b.aLaRaiz() && b.abrir(s, false);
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
    const bool eligio = !s.guardaAlEscribir && s.tipo != Tipo::Confirmacion
        && elegirEnPagina(b, mostrada(b.v(), s.muestra), ninguno);
    e.propios = cambiarTodos(b.v(), [&] { return mostrada(b.v(), s.muestra); }, s.escrito, sinCambio, s.guardaAlEscribir);
    // Then the screen's own actions that change it without saving: a row
    // added with what was typed, as a form's own list is; rows removed and
    // moved; a photo chosen; a choice on a picker's page. What it shows then
    // is kept or lost as the fields are.
    if (!s.guardaAlEscribir && s.tipo != Tipo::Confirmacion) {
        QStringList hechas;
        if (eligio)
            hechas << QStringLiteral("una elección en la página de un selector");
        if (!agregarFila(b.v(), mostrada(b.v(), s.muestra), e.propios).isEmpty())
            hechas << QStringLiteral("una fila agregada");
        if (quitarYMoverFilas(b, mostrada(b.v(), s.muestra), e.propios))
            hechas << QStringLiteral("filas quitadas o movidas");
        if (elegirFoto(b, mostrada(b.v(), s.muestra), e.propios))
            hechas << QStringLiteral("una foto elegida");
        if (!hechas.isEmpty() && mostrada(b.v(), s.muestra))
            e.filas = huella(mostrada(b.v(), s.muestra));
        // Said once, as the screen is first changed.
        if (faltas && !hechas.isEmpty())
            qInfo("%s [acciones] %s", qPrintable(s.clave), qPrintable(hechas.join(QStringLiteral(", "))));
    }
    if (faltas)
        *faltas = sinCambio;
    if (e.vacio()) {
        detalle = sinCambio.isEmpty() ? QStringLiteral("no hay qué cambiar") : sinCambio.join(QStringLiteral("; "));
        return false;
    }
    return true;
}

// Takes a way out through a sheet of the window by mouse: opens the sheet
// when it is not open yet ("Ajustes", "Cuentas"), then presses its
// "Cerrar sesión" (answering the sheet's own "¿Cerrar esta sesión?" as a
// user bent on leaving does) or chooses the other account. `camino`: the
// popups open once the sheet is, not questions of the way out.
inline bool porUnaHoja(Barredor &b, const QString &salida, QString &detalle, QList<QObject *> &camino)
{
    Tarea &v = b.v();
    const bool ajustes = salida == QLatin1String("ajustes");
    const Boton boton = ajustes ? botonAjustes(v) : botonCuentas(v, salida == QLatin1String("sesion"));
    const QString enLaHoja = ajustes                            ? QStringLiteral("botonCerrarSesionAjustes")
                             : salida == QLatin1String("sesion") ? QStringLiteral("botonCerrarActiva")
                                                                 : QStringLiteral("listaCuentas");
    if (!boton.razon.isEmpty()) {
        detalle = boton.razon;
        return false;
    }
    if (boton.nombre != enLaHoja && (!v.clic(v.buscar(boton.nombre)) || !v.esperarItem(enLaHoja))) {
        detalle = QStringLiteral("«%1» no abrió su hoja: %2").arg(boton.nombre, v.ultimoError);
        return false;
    }
    camino += emergentesAbiertas(v);
    QQuickItem *objetivo = v.buscar(enLaHoja);
    if (salida == QLatin1String("cuenta"))
        VentanaPrueba::esperar([&] {
            objetivo = VentanaPrueba::buscarTextoEn(v.buscar(enLaHoja), b.otraCuenta);
            return objetivo != nullptr;
        });
    if (!objetivo || !v.desplazarHasta(objetivo) || !v.clic(objetivo)) {
        QStringList filas;
        QList<QQuickItem *> textos;
        juntar(v.buscar(enLaHoja), [](QQuickItem *i) { return !i->property("text").toString().isEmpty(); }, textos);
        for (QQuickItem *t : std::as_const(textos))
            filas << t->property("text").toString();
        detalle = QStringLiteral("no se pudo hacer clic en «%1» (%2): %3")
                      .arg(salida == QLatin1String("cuenta") ? b.otraCuenta : enLaHoja, filas.join(QStringLiteral(", ")),
                           v.ultimoError);
        return false;
    }
    if (salida != QLatin1String("sesion"))
        return true;
    QQuickItem *confirmar = nullptr;
    VentanaPrueba::esperar([&] {
        QQuickItem *pregunta = mostrada(v, QStringLiteral("confirmacionCierre"));
        return (confirmar = VentanaPrueba::buscarEn(pregunta, QStringLiteral("botonConfirmarCierre"))) != nullptr;
    });
    camino += emergentesAbiertas(v);
    if (!v.clic(confirmar)) {
        detalle = QStringLiteral("«¿Cerrar esta sesión?» no se pudo confirmar: ") + v.ultimoError;
        return false;
    }
    return true;
}

// Closes what a way out opened on its way and left open (a sheet whose
// sign-out was not taken): its "Listo", else Escape.
inline void cerrarLoAbierto(Tarea &v, const QList<QObject *> &camino)
{
    for (qsizetype i = camino.size() - 1; i >= 0; --i) {
        QObject *hoja = camino.at(i);
        if (!emergentesAbiertas(v).contains(hoja))
            continue;
        if (QQuickItem *listo = VentanaPrueba::buscarTextoEn(itemDeEmergente(hoja), QStringLiteral("Listo")))
            v.clic(listo);
        else
            v.tecla(Qt::Key_Escape);
        VentanaPrueba::esperar([&] { return !emergentesAbiertas(v).contains(hoja); }, 2000);
    }
}

// Takes one way out of the screen on show. `camino`: the sheets it opened
// on its way (they are no question).
inline bool salirPor(Barredor &b, const Pantalla &s, const QString &salida, QString &detalle,
                     QList<QObject *> *camino = nullptr)
{
    Tarea &v = b.v();
    QQuickItem *pantalla = mostrada(v, s.muestra);
    if (salida == QLatin1String("escape")) {
        v.tecla(Qt::Key_Escape);
    } else if (salida == QLatin1String("atras")) {
        // The page's own Back, or the one in the bar of the panel that shows
        // the page (the partner's car): the Back the user sees.
        QQuickItem *atras = VentanaPrueba::buscarEn(pantalla, QStringLiteral("botonAtras"));
        if (!atras)
            atras = v.buscar(QStringLiteral("botonAtras"));
        if (!atras || !v.clic(atras)) {
            detalle = QStringLiteral("no hay un botón Atrás a la vista");
            return false;
        }
    } else if (salida == QLatin1String("cancelar")) {
        QQuickItem *cancelar = cancelarDeLaPantalla(pantalla);
        if (!cancelar || !v.desplazarHasta(cancelar) || !v.clic(cancelar)) {
            detalle = QStringLiteral("no se pudo hacer clic en «Cancelar»: ") + v.ultimoError;
            return false;
        }
    } else if (salida == QLatin1String("pestana")) {
        QQuickItem *pestanas = v.buscar(QStringLiteral("pestanasTaller"));
        const int actual = pestanas ? pestanas->property("currentIndex").toInt() : -1;
        if (!v.clic(v.buscar(actual == 5 ? QStringLiteral("pestanaOrdenes") : QStringLiteral("pestanaEquipo")))) {
            detalle = QStringLiteral("no se pudo cambiar de pestaña: ") + v.ultimoError;
            return false;
        }
    } else if (salida == QLatin1String("ajustes") || salida == QLatin1String("cuenta")
               || (salida == QLatin1String("sesion") && s.modulo != Modulo::Taller)) {
        QList<QObject *> abiertas;
        const bool hecho = porUnaHoja(b, salida, detalle, abiertas);
        if (camino)
            *camino = abiertas;
        return hecho;
    } else if (salida == QLatin1String("aviso")) {
        if (!b.entregarAviso()) {
            detalle = QStringLiteral("no se pudo entregar el aviso");
            return false;
        }
    } else if (salida == QLatin1String("sesion")) {
        if (!v.clic(v.buscar(QStringLiteral("botonCerrarSesionTaller")))) {
            detalle = QStringLiteral("no se pudo pedir cerrar sesión: ") + v.ultimoError;
            return false;
        }
    } else if (salida == QLatin1String("enlace")) {
        if (!b.entregarEnlace()) {
            detalle = QStringLiteral("no se pudo entregar el enlace");
            return false;
        }
    } else if (salida == QLatin1String("cerrar")) {
        b.cierreAceptado();
        v.ventana->close();
    } else if (salida == QLatin1String("ctrlq")) {
        b.cierreAceptado();
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
    }
    return true;
}

// Signing out of the workshop (its bar's or its settings' "Cerrar sesión")
// asks "¿Cerrar sesión?" in any case, after the question about unsaved
// input when there is some: that question says nothing about the input, and
// the sweep answers it as a user bent on leaving does. True when `pregunta`
// was it.
inline bool confirmoCierreDeSesion(Tarea &v, const QString &salida, QObject *pregunta)
{
    static const QHash<QString, QString> confirmaciones{
        {QStringLiteral("confirmarCierreTaller"), QStringLiteral("botonConfirmarCierre")},
        {QStringLiteral("confirmarSalidaAjustes"), QStringLiteral("botonConfirmarSalidaAjustes")}};
    if ((salida != QLatin1String("sesion") && salida != QLatin1String("ajustes")) || !pregunta
        || !confirmaciones.contains(pregunta->objectName()))
        return false;
    v.clic(VentanaPrueba::buscarEn(itemDeEmergente(pregunta), confirmaciones.value(pregunta->objectName())));
    VentanaPrueba::esperar([&] { return v.buscar(QStringLiteral("loginView")) != nullptr; }, 5000);
    return true;
}

// The safe answer of a question to leave: "Seguir editando" (or its "No").
inline QQuickItem *respuestaSegura(QQuickItem *pregunta)
{
    QQuickItem *seguir = VentanaPrueba::buscarEn(pregunta, QStringLiteral("botonSeguirEditando"));
    for (const QString &texto : {QStringLiteral("Seguir editando"), QStringLiteral("Cancelar"), QStringLiteral("No")})
        if (!seguir)
            seguir = VentanaPrueba::buscarTextoEn(pregunta, texto);
    return seguir;
}

// One way out with the screen changed: true when it asked and, answered
// "keep editing" by Enter (the question opens with the focus on that
// answer), the screen and every change are still there; or when, without a
// question, nothing was lost (a page under the one that left keeps its
// fields). `foco`: what the question's focus was on, when not its safe answer.
// `focoTras`: where the focus went after "Seguir editando", when not back to
// the screen's control that held it before the way out.
inline bool saleSoloPreguntando(Barredor &b, const Pantalla &s, const QString &salida, const Escrito &e,
                                QString &detalle, QString &foco, QString *focoTras = nullptr)
{
    Tarea &v = b.v();
    QList<QObject *> antes = emergentesAbiertas(v);
    // The screen's control that holds the focus as the user leaves.
    QPointer<QQuickItem> focoAntes = v.foco();
    QQuickItem *suya = mostrada(v, s.muestra);
    if (focoAntes && (!suya || !VentanaPrueba::dentroDe(focoAntes, suya) || !tipoDeControl(focoAntes, suya)))
        focoAntes = nullptr;
    QList<QObject *> camino;
    if (!salirPor(b, s, salida, detalle, &camino)) {
        cerrarLoAbierto(v, camino);
        return false;
    }
    antes += camino;
    QObject *pregunta = nullptr;
    bool cerraba = false;
    VentanaPrueba::esperar([&] {
        cerraba = cerraba || b.cierreAceptado();
        if (cerraba || !v.ventana->isVisible() || !mostrada(v, s.muestra))
            return true;
        for (QObject *p : emergentesAbiertas(v))
            if (!antes.contains(p))
                pregunta = p;
        return pregunta != nullptr;
    }, 2000);
    b.esperarQuieto();
    if (cerraba || !v.ventana->isVisible()) {
        detalle = QStringLiteral("la ventana se cerraba sin preguntar");
        return false;
    }
    if (!pregunta) {
        cerrarLoAbierto(v, camino);
        const QStringList perdido = perdidos(b, s, e);
        if (perdido.isEmpty())
            return true;
        detalle = QStringLiteral("sin preguntar: ") + perdido.join(QStringLiteral("; "));
        return false;
    }
    if (confirmoCierreDeSesion(v, salida, pregunta)) {
        QStringList d;
        for (const Cambio &c : e.propios + e.delPadre)
            d << describirCambio(c);
        detalle = QStringLiteral("sólo pidió confirmar el cierre de sesión, y la sesión se cerró con: ")
            + d.join(QStringLiteral(", "));
        return false;
    }
    QQuickItem *item = itemDeEmergente(pregunta);
    QQuickItem *seguir = respuestaSegura(item);
    if (seguir && v.foco() == seguir) {
        v.tecla(Qt::Key_Return);
    } else {
        foco = QStringLiteral("«%1» abre con el foco en %2")
                   .arg(pregunta->property("title").toString(), v.foco() ? describir(v.foco()) : QStringLiteral("nada"));
        if (seguir)
            v.clic(seguir);
        else
            v.tecla(Qt::Key_Escape);
    }
    VentanaPrueba::esperar([&] { return !emergentesAbiertas(v).contains(pregunta); }, 2000);
    b.esperarQuieto();
    // Back on the form, the focus is where it was (judged for the ways out
    // that opened no sheet of their own on their way).
    if (focoTras && focoAntes && camino.isEmpty() && v.foco() != focoAntes)
        *focoTras = QStringLiteral("tras «Seguir editando» de «%1» el foco está en %2, no en %3")
                        .arg(pregunta->property("title").toString(),
                             v.foco() ? describir(v.foco()) : QStringLiteral("nada"), describir(focoAntes));
    cerrarLoAbierto(v, camino);
    const QStringList perdido = perdidos(b, s, e);
    if (!perdido.isEmpty()) {
        detalle = QStringLiteral("preguntó «%1», y tras «Seguir editando»: %2")
                      .arg(pregunta->property("title").toString(), perdido.join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

// Whether the workshop's store holds `texto` in some row, as written.
inline bool elTallerGuarda(const QString &texto)
{
    for (const QString &fila : textosDelTaller())
        if (fila.contains(texto))
            return true;
    return false;
}

// One way out of a screen that stores as it changes: it leaves without a
// question, and opened again it shows every change; a way out that ends the
// program finds what was typed already in the store.
inline bool saleYConserva(Barredor &b, const Pantalla &s, const QString &salida, const Escrito &e, QString &detalle)
{
    Tarea &v = b.v();
    QList<QObject *> antes = emergentesAbiertas(v);
    QList<QObject *> camino;
    if (!salirPor(b, s, salida, detalle, &camino)) {
        cerrarLoAbierto(v, camino);
        return false;
    }
    antes += camino;
    QObject *pregunta = nullptr;
    bool cerraba = false;
    const bool salio = VentanaPrueba::esperar([&] {
        cerraba = cerraba || b.cierreAceptado();
        for (QObject *p : emergentesAbiertas(v))
            if (!antes.contains(p))
                pregunta = p;
        return pregunta || cerraba || !mostrada(v, s.muestra);
    }, 2000);
    const bool sinSesion = confirmoCierreDeSesion(v, salida, pregunta);
    if (pregunta && !sinSesion) {
        detalle = QStringLiteral("preguntó «%1», y nada se pierde al salir").arg(pregunta->property("title").toString());
        return false;
    }
    if (cerraba || sinSesion) {
        QStringList sinGuardar;
        for (const Cambio &c : e.propios)
            if (c.tipo == Control::Texto && c.valor.toString().contains(s.escrito) && !elTallerGuarda(c.valor.toString()))
                sinGuardar << describirCambio(c);
        if (!e.filas.isEmpty() && s.modulo != Modulo::Taller)
            sinGuardar << QStringLiteral("las filas agregadas");
        detalle = QStringLiteral("se salía del programa sin haber guardado: ") + sinGuardar.join(QStringLiteral(", "));
        return sinGuardar.isEmpty();
    }
    if (!salio) {
        // Still on show (the way out did not leave): nothing may be lost.
        cerrarLoAbierto(v, camino);
        const QStringList perdido = perdidos(b, s, e);
        detalle = QStringLiteral("no salió, y: ") + perdido.join(QStringLiteral("; "));
        return perdido.isEmpty();
    }
    if (!b.aLaRaiz() || !b.abrir(s, false)) {
        detalle = QStringLiteral("no se volvió a abrir: ") + b.error;
        return false;
    }
    const QStringList perdido =
        cambiosPerdidos(mostrada(v, s.muestra), e.propios) + filasPerdidas(mostrada(v, s.muestra), e.filas);
    detalle = QStringLiteral("al volver: ") + perdido.join(QStringLiteral("; "));
    return perdido.isEmpty();
}

// Blanks typed into each empty field of the screen on show, then Escape:
// the question it asked about them, described; empty when it asked none
// (or no field holds blanks).
inline QString preguntaPorBlancos(Barredor &b, const Pantalla &s)
{
    Tarea &v = b.v();
    QQuickItem *pantalla = mostrada(v, s.muestra);
    if (!pantalla)
        return {};
    QStringList escritos;
    for (const Control &c : controlesDe(pantalla)) {
        if (c.tipo != Control::Texto || !c.item || !c.item->property("text").toString().isEmpty())
            continue;
        if (v.desplazarHasta(c.item) && v.VentanaPrueba::escribirEn(c.item, QStringLiteral("   "))
            && c.item && !c.item->property("text").toString().isEmpty()
            && c.item->property("text").toString().trimmed().isEmpty())
            escritos << nombreDeControl(c.item);
    }
    if (escritos.isEmpty())
        return {};
    const QList<QObject *> antes = emergentesAbiertas(v);
    v.tecla(Qt::Key_Escape);
    b.esperarQuieto();
    for (QObject *p : emergentesAbiertas(v)) {
        QQuickItem *item = itemDeEmergente(p);
        if (antes.contains(p) || !item)
            continue;
        if (VentanaPrueba::buscarEn(item, QStringLiteral("botonDescartar"))
            || VentanaPrueba::buscarEn(item, QStringLiteral("botonSalirDescartar"))
            || VentanaPrueba::buscarTextoEn(item, QStringLiteral("Seguir editando")))
            return QStringLiteral("con sólo blancos en %1, Escape preguntó «%2»")
                .arg(escritos.join(QStringLiteral(", ")), p->property("title").toString());
    }
    return {};
}

// The cancel button of a confirmation.
inline QQuickItem *botonCancelar(QQuickItem *dialogo)
{
    QList<QQuickItem *> botones;
    juntar(dialogo, [](QQuickItem *i) { return i->inherits("QQuickAbstractButton"); }, botones);
    for (const QString &texto : {QStringLiteral("Cancelar"), QStringLiteral("Seguir editando"), QStringLiteral("No"),
                                 QStringLiteral("Ahora no")})
        for (QQuickItem *b : std::as_const(botones))
            if (b->property("text").toString() == texto)
                return b;
    return nullptr;
}

// The box that lays out `boton` by its role, when the box is the button's
// own (it names the button's role there): then Qt places it in the
// platform's order. nullptr for a button placed by hand.
// The button box `item` sits in, inside `dialogo`; nullptr when none.
inline QQuickItem *cajaDeBotones(const QQuickItem *item, const QQuickItem *dialogo)
{
    for (QQuickItem *a = item->parentItem(); a && a != dialogo; a = a->parentItem())
        if (a->inherits("QQuickDialogButtonBox"))
            return a;
    return nullptr;
}

inline QQuickItem *cajaQueLoOrdena(QQuickItem *boton, QQuickItem *dialogo)
{
    QQuickItem *caja = cajaDeBotones(boton, dialogo);
    if (!caja)
        return nullptr;
    for (QObject *h : boton->children())
        if (h->inherits("QQuickDialogButtonBoxAttached"))
            return h->property("buttonBox").value<QQuickItem *>() == caja && h->property("buttonRole").toInt() != -1 // no role
                ? caja
                : nullptr;
    return nullptr;
}

// The actions of a dialog or sheet: the buttons of the lowest row of its
// footer or, without buttons there, of the foot of its content (nothing of
// the content beneath them). Not actions: a list's rows (and their
// buttons), menu, tab and tool bar entries, toggles, what scrolls with the
// content, a button as wide as the dialog (one of the content's own,
// stacked), and buttons with content under them.
inline QList<QQuickItem *> accionesDelDialogo(QQuickItem *dialogo)
{
    QList<QQuickItem *> r;
    if (!dialogo)
        return r;
    QObject *dueno = dialogo->inherits("QQuickPopupItem") ? dialogo->parent() : dialogo;
    QQuickItem *pie = dueno ? dueno->property("footer").value<QQuickItem *>() : nullptr;
    const auto dentroDeCaja = [dialogo](const QQuickItem *i) { return cajaDeBotones(i, dialogo) != nullptr; };
    const auto enLista = [dialogo](const QQuickItem *i) {
        for (const QQuickItem *a = i->parentItem(); a && a != dialogo; a = a->parentItem())
            if (a->inherits("QQuickDialogButtonBox"))
                return false;
            else if (a->inherits("QQuickItemView") || a->inherits("QQuickRepeater") || a->inherits("QQuickPathView"))
                return true;
        return false;
    };
    const auto rect = [dialogo](QQuickItem *i) { return i->mapRectToItem(dialogo, QRectF(0, 0, i->width(), i->height())); };
    QList<QQuickItem *> botones;
    juntar(dialogo, [&](QQuickItem *i) {
        return i->inherits("QQuickAbstractButton") && !i->inherits("QQuickItemDelegate") && !i->inherits("QQuickMenuItem")
            && !i->inherits("QQuickTabButton") && !i->inherits("QQuickToolButton") && !i->property("checkable").toBool() && i->width() > 0 && i->height() > 0
            && (dentroDeCaja(i) || !enLista(i));
    }, botones);
    QList<QQuickItem *> enElPie;
    for (QQuickItem *b : std::as_const(botones))
        if (pie && VentanaPrueba::dentroDe(b, pie))
            enElPie << b;
    const bool enPie = !enElPie.isEmpty();
    if (enPie)
        botones = enElPie;
    else
        botones.removeIf([&](QQuickItem *b) {
            if (dentroDeCaja(b))
                return false;
            for (const QQuickItem *a = b->parentItem(); a && a != dialogo; a = a->parentItem())
                if (a->inherits("QQuickFlickable"))
                    return true;
            return b->width() >= dialogo->width() * 0.8;
        });
    if (botones.isEmpty())
        return r;
    // The lowest row: the buttons level with the lowest one.
    QQuickItem *ultimo = botones.first();
    for (QQuickItem *b : std::as_const(botones))
        if (rect(b).bottom() > rect(ultimo).bottom())
            ultimo = b;
    const QRectF fila = rect(ultimo);
    for (QQuickItem *b : std::as_const(botones))
        if (rect(b).center().y() > fila.top() && rect(b).center().y() < fila.bottom())
            r << b;
    if (!enPie) {
        // Content under the row: the row is part of the content.
        QList<QQuickItem *> debajo;
        juntar(dialogo, [&](QQuickItem *i) {
            if (!(esInteractivo(i) || i->inherits("QQuickText")) || i->width() <= 0 || i->height() <= 0)
                return false;
            for (QQuickItem *b : std::as_const(r))
                if (VentanaPrueba::dentroDe(i, b))
                    return false;
            return rect(i).top() >= fila.bottom() - 1;
        }, debajo);
        if (!debajo.isEmpty())
            r.clear();
    }
    return r;
}

// The actions of the dialog that Qt does not place in the platform's order.
inline QStringList accionesFueraDeOrden(QQuickItem *dialogo)
{
    QStringList r;
    for (QQuickItem *b : accionesDelDialogo(dialogo))
        if (!cajaQueLoOrdena(b, dialogo))
            r << describir(b);
    return r;
}

// The data a confirmation may change, now (the lists outside it).
inline FotoDatos fotoDatos(Barredor &b, const Pantalla &s)
{
    b.esperarQuieto();
    return {b.cambiosEnServidor(), filasDelTaller(), filasDeListas(b.v(), mostrada(b.v(), s.muestra)), {},
            archivosGuardados()};
}

// The same, before a key or a click: what changes in the workshop's data
// while the program comes to rest, with nothing done, is its own work.
inline FotoDatos fotoDatosAntes(Barredor &b, const Pantalla &s)
{
    const QMap<QString, QByteArray> primera = filasDelTaller();
    FotoDatos r = fotoDatos(b, s);
    for (auto it = r.taller.cbegin(); it != r.taller.cend(); ++it)
        if (primera.value(it.key()) != it.value())
            r.inquietos.insert(it.key());
    return r;
}

// Nothing changed since `antes`, once what a key or a click set going is
// done (its request answered, its popup closed, its queued calls run);
// `sigue` still shown.
inline bool nadaCambio(Barredor &b, const Pantalla &s, const FotoDatos &antes, QString &detalle)
{
    QStringList distinto;
    if (!b.v().esperarInactiva(5000))
        distinto << QStringLiteral("no quedó quieta: ") + enCurso(b.v().ventana, b.v().demo.retenidas());
    distinto += diferencias(antes, fotoDatos(b, s));
    if (!s.sigue.isEmpty() && !mostrada(b.v(), s.sigue))
        distinto << QStringLiteral("ya no se muestra «%1»").arg(s.sigue);
    if (antes.escriturasServidor != b.cambiosEnServidor()) {
        const PeticionGrabada ultima = b.v().demo.ultima();
        distinto << QStringLiteral("última: %1 %2").arg(QString::fromLatin1(ultima.metodo), ultima.ruta);
    }
    detalle = distinto.join(QStringLiteral("; "));
    return distinto.isEmpty();
}

// --- A request refused once its sheet is closed ------------------------------

// The action that sends a sheet: of its actions, the enabled one its button
// box gives an accepting role ("Agendar", "Guardar", "Enviar"), else the one
// that neither leaves nor deletes; nullptr when it has none enabled.
inline QQuickItem *accionDeEnvio(QQuickItem *hoja)
{
    QQuickItem *otra = nullptr;
    for (QQuickItem *a : accionesDelDialogo(hoja)) {
        if (!a->isEnabled() || !seMuestra(a))
            continue;
        for (QObject *h : a->children())
            if (h->inherits("QQuickDialogButtonBoxAttached")) {
                // QPlatformDialogHelper's AcceptRole, YesRole and ApplyRole.
                const int rol = h->property("buttonRole").toInt();
                if (rol == 0 || rol == 5 || rol == 8)
                    return a;
            }
        const QString texto = a->property("text").toString() + QLatin1Char(' ') + VentanaPrueba::nombreAccesible(a);
        bool sale = false;
        for (const char *palabra : {"Cancelar", "Cerrar", "Descartar", "Atrás", "Salir", "Eliminar", "Borrar", "Ahora no"})
            sale = sale || texto.contains(QString::fromUtf8(palabra), Qt::CaseInsensitive);
        if (!sale)
            otra = a;
    }
    return otra;
}

// The shown texts under `raiz` that hold `texto`.
inline QList<QQuickItem *> textosCon(QQuickItem *raiz, const QString &texto)
{
    QList<QQuickItem *> r;
    juntar(raiz, [&](QQuickItem *i) {
        return (i->inherits("QQuickText") || i->inherits("QQuickTextEdit") || i->inherits("QQuickTextInput"))
            && i->property("text").toString().contains(texto);
    }, r);
    return r;
}

// The reason the sweep's server gives when it refuses a sheet's request.
inline const QString &kMotivoRechazo()
{
    static const QString motivo = QStringLiteral("El servidor de prueba rechazó este envío.");
    return motivo;
}

// A sheet whose request is on its way may be closed; when the request then
// fails, the failure is shown where the user is, naming what failed, and
// what was typed is not lost. With the sheet changed (`e`), every write to
// the server is held: its sending action pressed, the sheet closed
// (Escape, then its "Cancelar"; a question to leave answered "Descartar",
// as a user bent on closing does), the request refused. A notice of the
// window must then tell the refusal and more (what failed), its controls
// be named, and its "Reabrir", reached by Shift+Tab and pressed by Enter, bring
// the sheet back with every text typed and the reason. A sheet
// that does not close while it sends must still be open then, with every
// change and the reason. A sheet whose action sends nothing to the server
// (it checks, saves nothing, or opens another step) has nothing to lose
// this way, and says so.
inline void revisarEnvioTardio(Barredor &b, const Pantalla &s, Escrito &e)
{
    Tarea &v = b.v();
    QString detalle;
    if (!abrirYCambiar(b, s, e, detalle)) {
        qInfo("%s [envio:tardio] no se prueba: no se pudo volver a abrir: %s", qPrintable(s.clave), qPrintable(detalle));
        return;
    }
    QQuickItem *hoja = mostrada(v, s.muestra);
    QQuickItem *enviar = accionDeEnvio(hoja);
    if (!enviar) {
        qInfo("%s [envio:tardio] no se prueba: no tiene una acción de envío activa con lo escrito", qPrintable(s.clave));
        return;
    }
    const QString accion = describir(enviar);
    // Every write from now on held, to be refused (the workshop's own uploads
    // of its orders go on).
    const auto previo = v.demo.alRecibir;
    v.demo.alRecibir = [previo](const PeticionGrabada &p) -> std::optional<RespuestaPrueba> {
        if (p.metodo == "GET" || p.ruta.startsWith(QLatin1String("/v1/taller/ordenes/")))
            return previo ? previo(p) : std::nullopt;
        RespuestaPrueba r = RespuestaPrueba::json(
            QJsonDocument(QJsonObject{{QStringLiteral("message"), kMotivoRechazo()}}).toJson(QJsonDocument::Compact), 422);
        r.retenida = true;
        return r;
    };
    auto soltar = qScopeGuard([&] {
        v.demo.alRecibir = previo;
        v.demo.soltarRetenidas();
    });
    if (!v.desplazarHasta(enviar) || !v.clic(enviar)) {
        qInfo("%s [envio:tardio] no se prueba: no se pudo hacer clic en %s", qPrintable(s.clave), qPrintable(accion));
        return;
    }
    b.esperarQuieto();
    if (v.demo.retenidas() == 0) {
        qInfo("%s [envio:tardio] no se prueba: %s no envía nada al servidor", qPrintable(s.clave), qPrintable(accion));
        return;
    }
    // Closed while it sends, as a user does.
    const auto cerrarla = [&](const std::function<bool()> &salir) {
        const QList<QObject *> antes = emergentesAbiertas(v);
        if (!salir())
            return;
        b.esperarQuieto();
        for (QObject *p : emergentesAbiertas(v)) {
            QQuickItem *item = itemDeEmergente(p);
            QQuickItem *descartar = antes.contains(p) ? nullptr : VentanaPrueba::buscarEn(item, QStringLiteral("botonDescartar"));
            if (!descartar && !antes.contains(p))
                descartar = VentanaPrueba::buscarEn(item, QStringLiteral("botonSalirDescartar"));
            if (descartar) {
                v.clic(descartar);
                b.esperarQuieto();
            }
        }
    };
    cerrarla([&] {
        v.tecla(Qt::Key_Escape);
        return true;
    });
    if (mostrada(v, s.muestra))
        cerrarla([&] {
            QQuickItem *cancelar = cancelarDeLaPantalla(mostrada(v, s.muestra));
            return cancelar && v.clic(cancelar);
        });
    const bool cerrada = !mostrada(v, s.muestra);
    soltar.dismiss();
    v.demo.alRecibir = previo;
    v.demo.soltarRetenidas();
    b.esperarQuieto();

    QStringList faltas;
    if (!cerrada) {
        // It stays while it sends: then with its error and what was typed.
        QQuickItem *abierta = mostrada(v, s.muestra);
        if (textosCon(abierta, kMotivoRechazo()).isEmpty())
            faltas << QStringLiteral("la hoja no se cerró mientras enviaba, y no muestra el rechazo «%1»").arg(kMotivoRechazo());
        faltas += cambiosPerdidos(abierta, e.propios);
        COMPROBAR(s.clave, "envio:tardio", faltas.isEmpty(), faltas.join(QStringLiteral("; ")));
        return;
    }
    // Closed: a notice of the window tells what failed and why.
    QQuickItem *aviso = nullptr;
    for (QQuickItem *t : textosCon(raizDeVentana(v), kMotivoRechazo()))
        if (t->property("text").toString().trimmed().size() > kMotivoRechazo().size())
            aviso = t;
    // A notice left behind goes by its own "Cerrar", whatever was found.
    const QPointer<QQuickItem> avisoVisto = aviso;
    const auto cerrarAviso = qScopeGuard([&] {
        for (QQuickItem *caja = avisoVisto; caja && caja != raizDeVentana(v); caja = caja->parentItem())
            if (QQuickItem *cerrar = VentanaPrueba::buscarTextoEn(caja, QStringLiteral("Cerrar"))) {
                if (cerrar->inherits("QQuickAbstractButton") && seMuestra(cerrar))
                    v.clic(cerrar);
                break;
            }
    });
    QQuickItem *reabrir = nullptr;
    for (QQuickItem *caja = aviso; caja && !reabrir && caja != raizDeVentana(v); caja = caja->parentItem()) {
        QList<QQuickItem *> botones;
        juntar(caja, [](QQuickItem *i) {
            return i->inherits("QQuickAbstractButton") && i->isEnabled()
                && i->property("text").toString() == QLatin1String("Reabrir");
        }, botones);
        reabrir = botones.value(0);
    }
    // The sheet on show from here on is another: what was typed (its texts;
    // a slot or a day refused may well be gone) is read again.
    QList<Cambio> escritos = std::exchange(e, {}).propios;
    escritos.removeIf([](const Cambio &c) { return c.tipo != Control::Texto; });
    if (!aviso) {
        faltas << QStringLiteral("se cerró mientras enviaba (%1), y el rechazo «%2» no se muestra en la ventana con lo que falló")
                      .arg(accion, kMotivoRechazo());
    } else if (!reabrir) {
        faltas << QStringLiteral("el aviso «%1» no ofrece «Reabrir» lo escrito").arg(aviso->property("text").toString());
    } else if (const QStringList mudos = faltasAccesibles(reabrir->parentItem()); !mudos.isEmpty()) {
        faltas << QStringLiteral("el aviso: ") + mudos.join(QStringLiteral("; "));
    } else if (!v.tabHasta(reabrir, 40, true)) {
        // By keyboard, as the mouse's way is the window tests': last in
        // reading order, below the page, so Shift+Tab comes round to it.
        faltas << QStringLiteral("Mayús+Tab no llega a «Reabrir» del aviso «%1»").arg(aviso->property("text").toString());
    } else if (v.tecla(Qt::Key_Return), !VentanaPrueba::esperar([&] { return mostrada(v, s.muestra) != nullptr; }, 8000)) {
        faltas << QStringLiteral("«Reabrir» (Tab y Enter) no vuelve a abrir la hoja");
    } else {
        b.esperarQuieto();
        QQuickItem *otra = mostrada(v, s.muestra);
        for (const QString &p : cambiosPerdidos(otra, escritos))
            faltas << QStringLiteral("«Reabrir» trae la hoja sin lo escrito: ") + p;
        if (textosCon(otra, kMotivoRechazo()).isEmpty())
            faltas << QStringLiteral("«Reabrir» trae la hoja sin el rechazo «%1»").arg(kMotivoRechazo());
    }
    COMPROBAR(s.clave, "envio:tardio", faltas.isEmpty(), faltas.join(QStringLiteral("; ")));
}

inline void revisar(Barredor &b, const Pantalla &s)
{
    QVERIFY2(!s.clave.isEmpty(), "fila sin clave");
    if (s.abrir.isEmpty() && !esRaiz(s))
        QSKIP(qPrintable(sinCamino(s)));
    if (const FallaConocida *f = fallaConocida(s.clave, "todo"); f && f->saltar)
        QSKIP(f->falla);
    QVERIFY2(b.preparar(), qPrintable(b.error));
    // Whatever check fails, the next screen starts from the root.
    const auto alFinal = qScopeGuard([&] { b.aLaRaiz(); });

    // Opened by mouse.
    const bool abierta = esRaiz(s) || b.abrir(s, false);
    COMPROBAR(s.clave, "abrir", abierta, b.error);
    if (!abierta) {
        b.aLaRaiz();
        return;
    }
    QString detalle;

    // No text drawn over another, once the screen has settled.
    QStringList encimados;
    VentanaPrueba::esperar([&] { return (encimados = textosEncimados(b.v(), mostrada(b.v(), s.muestra))).isEmpty(); },
                           1000);
    COMPROBAR(s.clave, "encimados", encimados.isEmpty(), encimados.mid(0, 6).join(QStringLiteral("; ")));

    // Every control named, the password unreadable.
    const QStringList faltas = faltasAccesibles(mostrada(b.v(), s.muestra));
    COMPROBAR(s.clave, "accesible", faltas.isEmpty(), faltas.join(QStringLiteral("; ")));

    // Every switch of a workshop screen is the common one, whose two states
    // are told apart at a glance.
    if (s.modulo == Modulo::Taller) {
        const QStringList sueltos = interruptoresSueltos(mostrada(b.v(), s.muestra));
        COMPROBAR(s.clave, "interruptores", sueltos.isEmpty(),
                  QStringLiteral("interruptores que no son el común: ") + sueltos.join(QStringLiteral("; ")));
    }

    // A dialog's actions in the platform's order: each in a button box, by
    // its role.
    if (s.tipo == Tipo::Dialogo || s.tipo == Tipo::Hoja || s.tipo == Tipo::Confirmacion) {
        const QStringList fuera = accionesFueraDeOrden(mostrada(b.v(), s.muestra));
        COMPROBAR(s.clave, "botones", fuera.isEmpty(),
                  QStringLiteral("acciones colocadas a mano, no por su papel en una caja de botones: ")
                      + fuera.join(QStringLiteral("; ")));
    }

    // Whether it has controls, read while it is open (the check of blanks
    // below leaves it).
    const bool conControles = !controlesDe(mostrada(b.v(), s.muestra)).isEmpty();

    // Blanks alone are no change: typed into its empty fields, Escape
    // leaves without a question.
    if (s.tipo != Tipo::Confirmacion && !esRaiz(s) && s.sinDatos.isEmpty() && !s.guardaAlEscribir) {
        const QString blancos = preguntaPorBlancos(b, s);
        COMPROBAR(s.clave, "blancos", blancos.isEmpty(), blancos);
        b.aLaRaiz();
    }

    // Its controls changed, then each way out asks or loses nothing.
    // (The sign-in screen and the roots have no way out but the window's.)
    // A screen with nothing to change, opened over no form with fields,
    // has nothing to lose: its ways out are not taken, and it says so.
    if (s.tipo != Tipo::Confirmacion && !esRaiz(s) && !conControles && s.abrir.size() <= 1)
        qInfo("%s [salidas] no se prueban: no tiene controles que cambiar", qPrintable(s.clave));
    if (!s.sinDatos.isEmpty())
        qInfo("%s [salidas] no se prueban: %s", qPrintable(s.clave), qPrintable(s.sinDatos));
    if (s.tipo != Tipo::Confirmacion && !esRaiz(s) && s.sinDatos.isEmpty() && (conControles || s.abrir.size() > 1)) {
        Escrito escrito;
        QStringList sinCambio;
        b.aLaRaiz();
        const bool cambiado = abrirYCambiar(b, s, escrito, detalle, &sinCambio);
        const bool nada = !cambiado && escrito.vacio() && sinCambio.isEmpty() && !conControles
            && mostrada(b.v(), s.muestra);
        if (nada)
            qInfo("%s [salidas] no se prueban: ni ella ni el formulario bajo ella tienen controles que cambiar",
                  qPrintable(s.clave));
        else
            COMPROBAR(s.clave, "escribir", cambiado && sinCambio.isEmpty(),
                      cambiado ? sinCambio.join(QStringLiteral("; ")) : detalle);
        QStringList noTomadas;
        const QStringList salidas =
            salidasDe(b, s, mostrada(b.v(), s.muestra), b.v().buscar(QStringLiteral("botonAtras")) != nullptr, noTomadas);
        for (const QString &razon : std::as_const(noTomadas))
            qInfo("%s [salida:%s] no se prueba: %s", qPrintable(s.clave), qPrintable(razon.section(QLatin1Char(':'), 0, 0)),
                  qPrintable(razon.section(QLatin1Char(':'), 1).trimmed()));
        QString focoPregunta;
        QString focoTras;
        for (const QString &salida : salidas) {
            if (!cambiado)
                break;
            detalle.clear();
            const QByteArray chequeo = "salida:" + salida.toLatin1();
            if (const FallaConocida *f = fallaConocida(s.clave, chequeo.constData()); f && f->saltar) {
                qInfo("%s [%s] no se prueba: %s", qPrintable(s.clave), chequeo.constData(), f->falla);
                continue;
            }
            if (!abrirYCambiar(b, s, escrito, detalle)) {
                QWARN(qPrintable(QStringLiteral("%1 [%2] y las salidas que siguen no se prueban: no se pudo volver a abrir: %3")
                                     .arg(s.clave, QLatin1String(chequeo), detalle)));
                break;
            }
            if (s.guardaAlEscribir) {
                // Typed just before the program ends: nothing is left to a
                // later write that the end never runs.
                if (salida == QLatin1String("cerrar") || salida == QLatin1String("ctrlq") || salida == QLatin1String("sesion")
                    || salida == QLatin1String("ajustes") || salida == QLatin1String("cuenta"))
                    for (Cambio &c : escrito.propios)
                        // The fields that took the row's text (not an amount's).
                        if (c.tipo == Control::Texto && c.valor.toString().contains(s.escrito))
                            if (const Control control = controlDelCambio(mostrada(b.v(), s.muestra), c);
                                control.item && b.v().VentanaPrueba::escribirEn(control.item, s.escrito + QLatin1Char(' ') + salida))
                                c.valor = valorDe(control);
                const bool conserva = saleYConserva(b, s, salida, escrito, detalle);
                COMPROBAR(s.clave, chequeo.constData(), conserva, detalle);
                continue;
            }
            QString foco;
            QString tras;
            const bool pregunto = saleSoloPreguntando(b, s, salida, escrito, detalle, foco, &tras);
            COMPROBAR(s.clave, chequeo.constData(), pregunto, detalle);
            if (focoPregunta.isEmpty())
                focoPregunta = foco;
            if (focoTras.isEmpty() && !tras.isEmpty())
                focoTras = salida + QStringLiteral(": ") + tras;
        }
        // A question to leave opens on its safe answer, and staying gives
        // the focus back to the control that held it.
        COMPROBAR(s.clave, "pregunta", focoPregunta.isEmpty(), focoPregunta);
        COMPROBAR(s.clave, "seguir:foco", focoTras.isEmpty(), focoTras);
        // A sheet of the dealership or the partner whose action sends what
        // was typed: refused once closed, it is told and kept. (The
        // workshop's sheets write to its own store: pressing their action
        // would keep the sweep's input for the rows after.)
        if (cambiado && (s.tipo == Tipo::Hoja || s.tipo == Tipo::Dialogo) && s.modulo != Modulo::Taller
            && !s.guardaAlEscribir)
            revisarEnvioTardio(b, s, escrito);
        b.aLaRaiz();
    }

    // A confirmation: a question to leave opens on its safe answer; Enter
    // and Space as it opens, then "Cancelar", change nothing.
    if (s.tipo == Tipo::Confirmacion) {
        QQuickItem *seguir = respuestaSegura(mostrada(b.v(), s.muestra));
        if (seguir && seguir->property("text").toString() == QLatin1String("Seguir editando"))
            COMPROBAR(s.clave, "confirmar:foco", b.v().foco() == seguir,
                      QStringLiteral("abre con el foco en ")
                          + (b.v().foco() ? describir(b.v().foco()) : QStringLiteral("nada")));
        for (const auto &[tecla, chequeo] : {std::pair{Qt::Key_Return, "confirmar:enter"}, std::pair{Qt::Key_Space, "confirmar:espacio"}}) {
            if (!mostrada(b.v(), s.muestra)) {
                b.aLaRaiz();
                QVERIFY2(b.preparar() && b.abrir(s, false), qPrintable(b.error));
            }
            detalle.clear();
            const FotoDatos antes = fotoDatosAntes(b, s);
            b.v().tecla(tecla);
            COMPROBAR(s.clave, chequeo, nadaCambio(b, s, antes, detalle), detalle);
        }
        if (!mostrada(b.v(), s.muestra)) {
            b.aLaRaiz();
            QVERIFY2(b.preparar() && b.abrir(s, false), qPrintable(b.error));
        }
        detalle.clear();
        const FotoDatos antes = fotoDatosAntes(b, s);
        QQuickItem *cancelar = botonCancelar(mostrada(b.v(), s.muestra));
        const bool cancelado = cancelar && b.v().clic(cancelar);
        COMPROBAR(s.clave, "confirmar:cancelar", cancelado && nadaCambio(b, s, antes, detalle),
                  cancelar ? detalle : QStringLiteral("no tiene «Cancelar»"));
    }
    QVERIFY2(b.aLaRaiz() || b.preparar(), qPrintable(QStringLiteral("no se volvió a la raíz: ") + b.error));

    // Opened by keyboard: the focus on its first field.
    if (!esRaiz(s)) {
        const bool porTeclado = b.abrir(s, true);
        COMPROBAR(s.clave, "teclado", porTeclado, b.error);
        if (porTeclado) {
            QQuickItem *pantalla = nullptr;
            QQuickItem *primero = nullptr;
            QQuickItem *foco = nullptr;
            bool bien = false;
            // Content that arrives after the screen (a page's rows) takes the
            // focus when it comes: a moment is given, as a user would wait.
            VentanaPrueba::esperar(
                [&] {
                    pantalla = mostrada(b.v(), s.muestra);
                    primero = primerCampo(pantalla);
                    foco = b.v().foco();
                    // A tab chosen by keyboard keeps the focus on the tab bar,
                    // where the arrows go on to the next tab.
                    const bool pestana =
                        b.ultimoPaso && b.ultimoPaso->inherits("QQuickTabButton") && foco == b.ultimoPaso;
                    // A list holds the focus on its current row, as Tab into it
                    // does; the list itself may hold it while the row takes it over.
                    const bool enPrimero = primero
                        && (foco == primero
                            || (foco && primero->inherits("QQuickItemView") && VentanaPrueba::dentroDe(foco, primero))
                            || (foco && foco->inherits("QQuickItemView") && VentanaPrueba::dentroDe(primero, foco)));
                    bien = pestana || (primero ? enPrimero : (foco && VentanaPrueba::dentroDe(foco, pantalla)));
                    return bien;
                },
                2000);
            COMPROBAR(s.clave, "foco", bien,
                      QStringLiteral("el foco está en %1; el primer campo es %2")
                          .arg(foco ? describir(foco) : QStringLiteral("nada"),
                               primero ? describir(primero) : QStringLiteral("(ninguno)")));

            // Each list of the screen entered by Tab: its current row is
            // marked, and what the row draws stays readable on the mark.
            QList<QQuickItem *> listas;
            VentanaPrueba::juntar(pantalla, [](QQuickItem *i) {
                return i->inherits("QQuickItemView") && i->activeFocusOnTab() && i->property("count").toInt() > 0;
            }, listas);
            QStringList ilegibles;
            for (QQuickItem *lista : listas.mid(0, 3))
                if (b.v().tabHasta(lista, 40))
                    ilegibles += contraste::faltas(lista);
            COMPROBAR(s.clave, "contraste", ilegibles.isEmpty(), ilegibles.mid(0, 4).join(QStringLiteral("; ")));
            // A workshop notice with one button (an alert): Enter, as it
            // opened, presses it and closes it.
            if (s.modulo == Modulo::Taller && s.tipo == Tipo::Dialogo && pantalla
                && accionesDelDialogo(pantalla).size() == 1) {
                b.v().tecla(Qt::Key_Return);
                const bool cerrada = VentanaPrueba::esperar([&] { return !mostrada(b.v(), s.muestra); }, 2000);
                COMPROBAR(s.clave, "alerta:enter", cerrada, QStringLiteral("Enter no cierra el aviso de un solo botón"));
            }
        }
        // Left by the user's own ways (a session that ended leaves for the
        // sign-in screen), not replaced by a new window.
        // A tab's root stays on show at the root.
        const bool dejada = b.aLaRaiz() || (b.v().ventana && b.v().ventana->isVisible() && !mostrada(b.v(), s.muestra));
        COMPROBAR(s.clave, "volver", dejada, QStringLiteral("Escape, Atrás y sus preguntas no la dejan"));
    }
    const QStringList avisos = b.avisosNuevos();
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
}

inline void revisar(Barredor &b, const QString &clave)
{
    const Pantalla s = pantallaDe(clave);
    QVERIFY2(!s.clave.isEmpty(), qPrintable(clave));
    revisar(b, s);
}

// With 100 KB texts from the server, nothing of the screen is drawn past
// the window's sides.
inline void revisarTextosLargos(Barredor &b, const QString &clave)
{
    const Pantalla s = pantallaDe(clave);
    QVERIFY2(!s.clave.isEmpty(), qPrintable(clave));
    if (s.abrir.isEmpty() && !esRaiz(s))
        QSKIP(qPrintable(sinCamino(s)));
    for (const char *chequeo : {"textos", "todo"})
        if (const FallaConocida *f = fallaConocida(s.clave, chequeo); f && f->saltar)
            QSKIP(f->falla);
    if (const FallaConocida *f = fallaConocida(QString::fromLatin1(nombreModulo(s.modulo)), "textos"); f && f->saltar)
        QSKIP(f->falla);
    QVERIFY2(b.preparar(true), qPrintable(b.error));
    const bool abierta = esRaiz(s) || b.abrir(s, false);
    QStringList fuera;
    if (abierta) {
        // What the server sends is shown once it arrived.
        b.esperarQuieto();
        fuera = fueraDeLaVentana(b.v(), mostrada(b.v(), s.muestra));
        // Long texts elide or wrap inside their own place, under nothing else.
        QStringList encimados;
        VentanaPrueba::esperar(
            [&] { return (encimados = textosEncimados(b.v(), mostrada(b.v(), s.muestra))).isEmpty(); }, 1000);
        fuera += encimados;
    }
    COMPROBAR(s.clave, "textos", abierta && fuera.isEmpty(),
              abierta ? fuera.mid(0, 6).join(QStringLiteral("; ")) : b.error);
    b.aLaRaiz();
    const QStringList avisos = b.avisosNuevos();
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
}

// The sweepers of one test program: one program window at a time (the
// application is one per process), made again when a row of another module
// comes; each row of the table checked on its module's window.
class Barredores
{
public:
    Barredor &de(Modulo modulo)
    {
        if (!m_barredor || m_barredor->modulo() != modulo) {
            m_barredor.reset();
            m_barredor = std::make_unique<Barredor>(modulo);
        }
        return *m_barredor;
    }
    void revisar(const QString &clave) { barrido::revisar(de(pantallaDe(clave).modulo), clave); }
    void revisarTextosLargos(const QString &clave) { barrido::revisarTextosLargos(de(pantallaDe(clave).modulo), clave); }
    void cerrar() { m_barredor.reset(); }

private:
    std::unique_ptr<Barredor> m_barredor;
};

} // namespace barrido
