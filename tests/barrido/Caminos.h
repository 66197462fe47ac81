#pragma once

// The rows of the table, how a screen is named and reached, and the ways
// out a user has from it.

#include "Comprobar.h"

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

inline QQuickItem *cajaDeBotones(const QQuickItem *item, const QQuickItem *dialogo);

// The screen's own "Cancelar" (or close) button, outside any list; one
// switched off too with `tambienApagado` (to tell it is off).
inline QQuickItem *cancelarDeLaPantalla(QQuickItem *pantalla, bool tambienApagado = false)
{
    QList<QQuickItem *> botones;
    juntar(pantalla, [pantalla, tambienApagado](QQuickItem *i) {
        return i->inherits("QQuickAbstractButton") && (tambienApagado || i->isEnabled())
            && (i->property("text").toString() == QLatin1String("Cancelar")
                || i->property("text").toString() == QLatin1String("Cerrar"))
            && (cajaDeBotones(i, pantalla)
                || !bajoUno(i, pantalla, [](const QQuickItem *a) { return a->inherits("QQuickItemView"); }));
    }, botones);
    // One that works comes first.
    const auto enciende = std::find_if(botones.cbegin(), botones.cend(), [](const QQuickItem *b) { return b->isEnabled(); });
    return enciende != botones.cend() ? *enciende : botones.value(0);
}

// The page on show of the window's innermost navigation stack, whatever
// popup lies over it.
inline QQuickItem *paginaArriba(const VentanaPrueba &v)
{
    QList<QQuickItem *> pilas;
    juntar(v.ventana->contentItem(), [](QQuickItem *i) { return i->inherits("QQuickStackView"); }, pilas);
    for (qsizetype i = pilas.size() - 1; i >= 0; --i)
        if (QQuickItem *arriba = pilas.at(i)->property("currentItem").value<QQuickItem *>(); arriba && seMuestra(arriba))
            return arriba;
    return nullptr;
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

} // namespace barrido
