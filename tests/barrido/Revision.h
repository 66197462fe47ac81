#pragma once

// The checks of the sweep, screen by screen (see Barrido.h), run by each
// module's window test over the rows of TablaPantallas.h.

#include "Barrido.h"
#include "Contraste.h"
#include "FallasConocidas.h"
#include "TablaPantallas.h"

#include <QScopeGuard>

// A check of one screen; a known fault of that screen and check (see
// FallasConocidas.h) is expected to fail.
#define COMPROBAR(clave, chequeo, condicion, detalle)                                                               \
    do {                                                                                                             \
        const ::barrido::FallaConocida *conocida_ = ::barrido::fallaConocida((clave), (chequeo));                    \
        if (conocida_)                                                                                               \
            QEXPECT_FAIL("", conocida_->falla, Continue);                                                            \
        QVERIFY2((condicion), qPrintable(QStringLiteral("%1 [%2]: %3").arg((clave), QLatin1String(chequeo), (detalle)))); \
    } while (false)

namespace barrido {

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

// The ways out a user has from this screen.
inline QStringList salidasDe(const Pantalla &s)
{
    QStringList r{QStringLiteral("escape")};
    if (s.tipo == Tipo::Pagina && !esRaiz(s)) {
        r << QStringLiteral("atras");
        if (s.modulo == Modulo::Taller)
            r << QStringLiteral("pestana") << QStringLiteral("sesion");
    }
    r << QStringLiteral("cerrar") << QStringLiteral("ctrlq");
    return r;
}

inline bool escribirEnCampo(Barredor &b, const Pantalla &s, QString &detalle)
{
    QQuickItem *c = b.campo(s);
    if (!c) {
        detalle = QStringLiteral("no hay un campo «%1»").arg(s.campo);
        return false;
    }
    b.v().desplazarHasta(c);
    if (!b.v().VentanaPrueba::escribirEn(c, s.escrito)) {
        detalle = QStringLiteral("no se pudo escribir en «%1»: %2").arg(s.campo, b.v().ultimoError);
        return false;
    }
    return true;
}

inline bool conservaLoEscrito(Barredor &b, const Pantalla &s)
{
    QQuickItem *c = mostrada(b.v(), s.muestra) ? b.campo(s) : nullptr;
    return c && c->property("text").toString().contains(s.escrito);
}

// Opens the screen by mouse and types into its field (again after a way out
// that lost it).
inline bool abrirYEscribir(Barredor &b, const Pantalla &s, QString &detalle)
{
    if (mostrada(b.v(), s.muestra) && conservaLoEscrito(b, s))
        return true;
    if (!b.preparar() || !b.abrir(s, false)) {
        detalle = b.error;
        return false;
    }
    return escribirEnCampo(b, s, detalle);
}

// Takes one way out of the screen on show.
inline bool salirPor(Barredor &b, const Pantalla &s, const QString &salida, QString &detalle)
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
    } else if (salida == QLatin1String("pestana")) {
        QQuickItem *pestanas = v.buscar(QStringLiteral("pestanasTaller"));
        const int actual = pestanas ? pestanas->property("currentIndex").toInt() : -1;
        if (!v.clic(v.buscar(actual == 5 ? QStringLiteral("pestanaOrdenes") : QStringLiteral("pestanaEquipo")))) {
            detalle = QStringLiteral("no se pudo cambiar de pestaña: ") + v.ultimoError;
            return false;
        }
    } else if (salida == QLatin1String("sesion")) {
        if (!v.clic(v.buscar(QStringLiteral("botonCerrarSesionTaller")))) {
            detalle = QStringLiteral("no se pudo pedir cerrar sesión: ") + v.ultimoError;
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

// One way out with typed input: true when it asked and, answered "keep
// editing", the screen and what was typed are still there.
inline bool saleSoloPreguntando(Barredor &b, const Pantalla &s, const QString &salida, QString &detalle)
{
    Tarea &v = b.v();
    const QList<QObject *> antes = emergentesAbiertas(v);
    if (!salirPor(b, s, salida, detalle))
        return false;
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
    if (cerraba || !v.ventana->isVisible()) {
        detalle = QStringLiteral("la ventana se cerraba sin preguntar");
        return false;
    }
    if (!pregunta) {
        detalle = mostrada(v, s.muestra) ? QStringLiteral("no preguntó") : QStringLiteral("lo escrito se perdió sin preguntar");
        return false;
    }
    // "Seguir editando" (or the question's way of saying no).
    QQuickItem *item = itemDeEmergente(pregunta);
    QQuickItem *seguir = VentanaPrueba::buscarEn(item, QStringLiteral("botonSeguirEditando"));
    for (const QString &texto : {QStringLiteral("Seguir editando"), QStringLiteral("Cancelar"), QStringLiteral("No")})
        if (!seguir)
            seguir = VentanaPrueba::buscarTextoEn(item, texto);
    if (seguir)
        v.clic(seguir);
    else
        v.tecla(Qt::Key_Escape);
    VentanaPrueba::esperar([&] { return !emergentesAbiertas(v).contains(pregunta); }, 2000);
    b.esperarQuieto();
    if (!mostrada(v, s.muestra) || !conservaLoEscrito(b, s)) {
        detalle = QStringLiteral("preguntó «%1», y tras «Seguir editando» lo escrito ya no está")
                      .arg(pregunta->property("title").toString());
        return false;
    }
    return true;
}

// One way out of a screen that stores as it changes: it leaves without a
// question, and opened again it shows what was typed. (The ways out of the
// program are not taken: what it stored is kept by the same token.)
inline bool saleYConserva(Barredor &b, const Pantalla &s, const QString &salida, QString &detalle)
{
    Tarea &v = b.v();
    const QList<QObject *> antes = emergentesAbiertas(v);
    if (!salirPor(b, s, salida, detalle))
        return false;
    QObject *pregunta = nullptr;
    const bool salio = VentanaPrueba::esperar([&] {
        for (QObject *p : emergentesAbiertas(v))
            if (!antes.contains(p))
                pregunta = p;
        return pregunta || !mostrada(v, s.muestra);
    }, 2000);
    if (pregunta) {
        detalle = QStringLiteral("preguntó «%1», y nada se pierde al salir").arg(pregunta->property("title").toString());
        return false;
    }
    if (!salio) {
        detalle = QStringLiteral("no salió");
        return false;
    }
    if (!b.aLaRaiz() || !b.abrir(s, false)) {
        detalle = QStringLiteral("no se volvió a abrir: ") + b.error;
        return false;
    }
    if (!conservaLoEscrito(b, s)) {
        QQuickItem *c = b.campo(s);
        detalle = QStringLiteral("al volver, «%1» dice «%2» y no «%3»")
                      .arg(s.campo, c ? c->property("text").toString() : QString(), s.escrito);
        return false;
    }
    return true;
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

inline bool nadaCambio(Barredor &b, const Pantalla &s, int cambiosAntes, QString &detalle)
{
    b.esperarQuieto();
    QTest::qWait(300);
    const int cambios = b.cambiosEnServidor();
    if (cambios != cambiosAntes) {
        const PeticionGrabada ultima = b.v().demo.ultima();
        detalle = QStringLiteral("el servidor recibió %1 cambio(s): %2 %3")
                      .arg(cambios - cambiosAntes)
                      .arg(QString::fromLatin1(ultima.metodo), ultima.ruta);
        return false;
    }
    if (!s.sigue.isEmpty() && !mostrada(b.v(), s.sigue)) {
        detalle = QStringLiteral("ya no se muestra «%1»").arg(s.sigue);
        return false;
    }
    return true;
}

inline void revisar(Barredor &b, const QString &clave)
{
    const Pantalla s = pantallaDe(clave);
    QVERIFY2(!s.clave.isEmpty(), qPrintable(clave));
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
    if (!s.campo.isEmpty()) {
        const bool escrito = escribirEnCampo(b, s, detalle);
        COMPROBAR(s.clave, "escribir", escrito, detalle);
    }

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

    // Typed input, then each way out asks.
    // (The sign-in screen and the roots have no way out but the window's.)
    if (!s.campo.isEmpty() && s.tipo != Tipo::Confirmacion && !esRaiz(s)) {
        for (const QString &salida : salidasDe(s)) {
            detalle.clear();
            const QByteArray chequeo = "salida:" + salida.toLatin1();
            if (const FallaConocida *f = fallaConocida(s.clave, chequeo.constData()); f && f->saltar) {
                qInfo("%s [%s] no se prueba: %s", qPrintable(s.clave), chequeo.constData(), f->falla);
                continue;
            }
            if (s.guardaAlEscribir && (salida == QLatin1String("cerrar") || salida == QLatin1String("ctrlq")))
                continue;
            const bool lista = abrirYEscribir(b, s, detalle);
            if (!lista) {
                QWARN(qPrintable(QStringLiteral("%1: no se pudo volver a abrir: %2").arg(s.clave, detalle)));
                break;
            }
            if (s.guardaAlEscribir) {
                const bool conserva = saleYConserva(b, s, salida, detalle);
                COMPROBAR(s.clave, chequeo.constData(), conserva, detalle);
                continue;
            }
            const bool pregunto = saleSoloPreguntando(b, s, salida, detalle);
            COMPROBAR(s.clave, chequeo.constData(), pregunto, detalle);
        }
    }

    // A confirmation: Enter as it opens, then "Cancelar", change nothing.
    if (s.tipo == Tipo::Confirmacion) {
        detalle.clear();
        int antes = b.cambiosEnServidor();
        b.v().tecla(Qt::Key_Return);
        COMPROBAR(s.clave, "confirmar:enter", nadaCambio(b, s, antes, detalle), detalle);
        if (!mostrada(b.v(), s.muestra)) {
            b.aLaRaiz();
            QVERIFY2(b.preparar() && b.abrir(s, false), qPrintable(b.error));
        }
        detalle.clear();
        antes = b.cambiosEnServidor();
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
        b.aLaRaiz();
    }
    const QStringList avisos = b.avisosNuevos();
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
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
        QTest::qWait(500);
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
