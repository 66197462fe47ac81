// What the fixture finds by accessible name, accessibility turned on as a
// screen reader turns it on, and its steps on the shared day picker: its button (named by its
// label and day), its month grid of day cells ("dia_<n>") and its calendar
// popup ("calendarioDia", whose `cursor` is the marked day).

#include "VentanaPrueba.h"

// Qt's platform accessibility: what a client on the bus turns on.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QQmlComponent>
#include <QQmlProperty>
#include <QTest>

bool seMuestra(const QQuickItem *item);

namespace {

// The calendar's popup item: the grid's ancestor that sits on the overlay.
QQuickItem *ventanaDelCalendario(QQuickItem *rejilla)
{
    QQuickItem *item = rejilla;
    while (item && item->parentItem() && !item->parentItem()->inherits("QQuickOverlay"))
        item = item->parentItem();
    return item;
}

// The open calendar popup (a QQuickPopup, the parent of its popup item).
QObject *calendarioDe(QQuickItem *rejilla)
{
    QQuickItem *item = ventanaDelCalendario(rejilla);
    QObject *calendario = item ? item->parent() : nullptr;
    return calendario && calendario->objectName() == QLatin1String("calendarioDia") ? calendario : nullptr;
}

QDate cursorDe(const QObject *calendario)
{
    return calendario->property("cursor").toDateTime().date();
}

// Opens the picker labelled `etiqueta` (a click on its button, brought into
// view by the wheel, or Tab to it and Enter): its day grid, or nullptr with
// the reason in `ultimoError`.
QQuickItem *abrirCalendario(VentanaPrueba &v, const QString &etiqueta, bool conTeclado)
{
    QQuickItem *boton = v.selectorDeDia(etiqueta);
    if (!boton) {
        v.ultimoError = QStringLiteral("no hay un selector de día «%1»").arg(etiqueta);
        return nullptr;
    }
    if (conTeclado) {
        if (!v.tabHasta(boton)) {
            v.ultimoError = QStringLiteral("Tab no llega al selector de día «%1»").arg(etiqueta);
            return nullptr;
        }
        v.tecla(Qt::Key_Return);
    } else {
        if (!v.desplazarHasta(boton)) {
            v.ultimoError = QStringLiteral("la rueda no trae a la vista el selector de día «%1»").arg(etiqueta);
            return nullptr;
        }
        if (!v.clic(boton))
            return nullptr;
    }
    QQuickItem *rejilla = v.esperarItem(QStringLiteral("rejillaDias"));
    if (!rejilla || !calendarioDe(rejilla)) {
        v.ultimoError = QStringLiteral("el calendario no se abrió");
        return nullptr;
    }
    return rejilla;
}

} // namespace

// The object QML's `Accessible` attaches to `item` (one of its children), if any.
static QObject *adjuntoAccesible(const QQuickItem *item)
{
    for (QObject *hijo : item->children())
        if (QByteArray(hijo->metaObject()->className()).contains("AccessibleAttached"))
            return hijo;
    return nullptr;
}

QString VentanaPrueba::nombreAccesible(const QQuickItem *item)
{
    const QObject *propio = adjuntoAccesible(item);
    return propio ? propio->property("name").toString() : QString();
}

void VentanaPrueba::conectarLector()
{
    if (QPlatformAccessibility *plataforma = QGuiApplicationPrivate::platformIntegration()->accessibility())
        plataforma->setActive(true);
}

QColor VentanaPrueba::colorDelTema(const char *nombre) const
{
    QQmlComponent c(motor.get());
    c.setData(QByteArrayLiteral("import QtQuick\nimport VelocaraComun\nQtObject { property color c: Tema.") + nombre
                  + QByteArrayLiteral(" }"),
              QUrl());
    const std::unique_ptr<QObject> o(c.create());
    return o ? o->property("c").value<QColor>() : QColor();
}

std::pair<QColor, QColor> VentanaPrueba::tintaDe(QQuickItem *control)
{
    auto *contenido = control ? control->property("contentItem").value<QQuickItem *>() : nullptr;
    return {contenido ? contenido->property("color").value<QColor>() : QColor(),
            control ? QQmlProperty::read(control, QStringLiteral("icon.color")).value<QColor>() : QColor()};
}

void VentanaPrueba::juntar(QQuickItem *raiz, const std::function<bool(QQuickItem *)> &cumple,
                           QList<QQuickItem *> &encontrados)
{
    if (!raiz || !raiz->isVisible())
        return;
    if (seMuestra(raiz) && cumple(raiz))
        encontrados << raiz;
    for (QQuickItem *hijo : raiz->childItems())
        juntar(hijo, cumple, encontrados);
}

QHash<QString, QPointer<QQuickItem>> VentanaPrueba::filasEnVista(const QString &prefijo) const
{
    QList<QQuickItem *> filas;
    juntar(ventana->contentItem(), [&](QQuickItem *i) { return i->objectName().startsWith(prefijo); }, filas);
    QHash<QString, QPointer<QQuickItem>> r;
    for (QQuickItem *f : std::as_const(filas))
        r.insert(f->objectName(), f);
    return r;
}

QList<QQuickItem *> VentanaPrueba::todos(const QString &nombre) const
{
    QList<QQuickItem *> r;
    juntar(ventana->contentItem(), [&](QQuickItem *i) { return i->objectName() == nombre; }, r);
    return r;
}

QQuickItem *VentanaPrueba::selectorDeDia(const QString &etiqueta) const
{
    QList<QQuickItem *> botones;
    juntar(ventana->contentItem(), [](QQuickItem *i) { return i->objectName() == QLatin1String("botonDia"); }, botones);
    QQuickItem *boton = nullptr;
    for (QQuickItem *b : std::as_const(botones))
        if (nombreAccesible(b).startsWith(etiqueta + QStringLiteral(": ")))
            boton = b;
    return boton;
}

bool VentanaPrueba::elegirDia(const QString &etiqueta, QDate dia)
{
    QQuickItem *rejilla = abrirCalendario(*this, etiqueta, false);
    if (!rejilla)
        return false;
    const QObject *calendario = calendarioDe(rejilla);
    const auto flecha = [&](const QString &nombre) {
        QList<QQuickItem *> r;
        juntar(ventanaDelCalendario(rejilla), [&](QQuickItem *i) { return nombreAccesible(i) == nombre; }, r);
        return r.value(0);
    };
    const auto mesMostrado = [&] {
        const QDate cursor = cursorDe(calendario);
        return cursor.year() * 12 + cursor.month() - 1;
    };
    const int meta = dia.year() * 12 + dia.month() - 1;
    for (int vuelta = 0; vuelta < 24; ++vuelta) {
        const int ahora = mesMostrado();
        if (ahora == meta)
            break;
        if (!clic(flecha(ahora < meta ? QStringLiteral("Mes siguiente") : QStringLiteral("Mes anterior"))))
            return false;
        if (!esperar([&] { return mesMostrado() != ahora; }, 1000)) {
            ultimoError = QStringLiteral("el calendario no pasa de %1/%2").arg(ahora % 12 + 1).arg(ahora / 12);
            return false;
        }
    }
    // The grid also shows the ends of the months around: a day before the
    // 15th is the first cell with its number, a later one the last.
    QList<QQuickItem *> celdas;
    juntar(rejilla, [&](QQuickItem *i) { return i->objectName() == QStringLiteral("dia_%1").arg(dia.day()); }, celdas);
    QQuickItem *celda = dia.day() < 15 ? celdas.value(0) : (celdas.isEmpty() ? nullptr : celdas.constLast());
    if (!celda) {
        ultimoError = QStringLiteral("el calendario no muestra el %1").arg(dia.toString(Qt::ISODate));
        return false;
    }
    if (!celda->property("valido").toBool()) {
        ultimoError = QStringLiteral("el calendario no permite elegir el %1").arg(dia.toString(Qt::ISODate));
        return false;
    }
    if (!clic(celda))
        return false;
    if (!esperar([&] { return !buscar(QStringLiteral("rejillaDias")); })) {
        ultimoError = QStringLiteral("el calendario no se cerró al elegir el día");
        return false;
    }
    return true;
}

bool VentanaPrueba::elegirDiaConTeclado(const QString &etiqueta, QDate dia)
{
    QQuickItem *rejilla = abrirCalendario(*this, etiqueta, true);
    if (!rejilla)
        return false;
    const QObject *calendario = calendarioDe(rejilla);
    // Weeks first, then days: every day on the way lies between the marked
    // day and the one wanted, so the picker's limits never stop a step.
    qint64 faltan = cursorDe(calendario).daysTo(dia);
    for (; faltan >= 7; faltan -= 7)
        tecla(Qt::Key_Down);
    for (; faltan <= -7; faltan += 7)
        tecla(Qt::Key_Up);
    for (; faltan > 0; --faltan)
        tecla(Qt::Key_Right);
    for (; faltan < 0; ++faltan)
        tecla(Qt::Key_Left);
    if (cursorDe(calendario) != dia) {
        ultimoError = QStringLiteral("las flechas dejaron el calendario en el %1, no en el %2")
                          .arg(cursorDe(calendario).toString(Qt::ISODate), dia.toString(Qt::ISODate));
        return false;
    }
    tecla(Qt::Key_Return);
    if (!esperar([&] { return !buscar(QStringLiteral("rejillaDias")); })) {
        ultimoError = QStringLiteral("el calendario no se cerró con Enter");
        return false;
    }
    return true;
}
