// The fixture's steps on the shared day picker: its button (named by its
// label and day), its month grid of day cells ("dia_<n>") and its calendar
// popup ("calendarioDia", whose `cursor` is the marked day).

#include "VentanaPrueba.h"

#include <QTest>

bool seMuestra(const QQuickItem *item);

namespace {

// The name QML's `Accessible.name` gave the item (its attached object is one of its children).
QString nombreAccesibleDelDia(const QQuickItem *item)
{
    for (const QObject *hijo : item->children())
        if (QByteArray(hijo->metaObject()->className()).contains("AccessibleAttached"))
            return hijo->property("name").toString();
    return {};
}

void juntarDelDia(QQuickItem *raiz, const std::function<bool(QQuickItem *)> &cumple, QList<QQuickItem *> &encontrados)
{
    if (!raiz || !raiz->isVisible())
        return;
    if (seMuestra(raiz) && cumple(raiz))
        encontrados << raiz;
    for (QQuickItem *hijo : raiz->childItems())
        juntarDelDia(hijo, cumple, encontrados);
}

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

} // namespace

QQuickItem *VentanaPrueba::selectorDeDia(const QString &etiqueta) const
{
    QList<QQuickItem *> botones;
    juntarDelDia(ventana->contentItem(), [](QQuickItem *i) { return i->objectName() == QLatin1String("botonDia"); },
                 botones);
    QQuickItem *boton = nullptr;
    for (QQuickItem *b : std::as_const(botones))
        if (nombreAccesibleDelDia(b).startsWith(etiqueta + QStringLiteral(": ")))
            boton = b;
    return boton;
}

bool VentanaPrueba::elegirDia(const QString &etiqueta, QDate dia)
{
    QQuickItem *boton = selectorDeDia(etiqueta);
    if (!boton) {
        ultimoError = QStringLiteral("no hay un selector de día «%1»").arg(etiqueta);
        return false;
    }
    if (!desplazarHasta(boton)) {
        ultimoError = QStringLiteral("la rueda no trae a la vista el selector de día «%1»").arg(etiqueta);
        return false;
    }
    if (!clic(boton))
        return false;
    QQuickItem *rejilla = esperarItem(QStringLiteral("rejillaDias"));
    QObject *calendario = rejilla ? calendarioDe(rejilla) : nullptr;
    if (!calendario) {
        ultimoError = QStringLiteral("el calendario no se abrió");
        return false;
    }
    const auto flecha = [&](const QString &nombre) {
        QList<QQuickItem *> r;
        juntarDelDia(ventanaDelCalendario(rejilla),
                     [&](QQuickItem *i) { return nombreAccesibleDelDia(i) == nombre; }, r);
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
    juntarDelDia(rejilla, [&](QQuickItem *i) { return i->objectName() == QStringLiteral("dia_%1").arg(dia.day()); },
                 celdas);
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
    QQuickItem *boton = selectorDeDia(etiqueta);
    if (!boton) {
        ultimoError = QStringLiteral("no hay un selector de día «%1»").arg(etiqueta);
        return false;
    }
    if (!tabHasta(boton)) {
        ultimoError = QStringLiteral("Tab no llega al selector de día «%1»").arg(etiqueta);
        return false;
    }
    tecla(Qt::Key_Return);
    QQuickItem *rejilla = esperarItem(QStringLiteral("rejillaDias"));
    QObject *calendario = rejilla ? calendarioDe(rejilla) : nullptr;
    if (!calendario) {
        ultimoError = QStringLiteral("Enter no abrió el calendario");
        return false;
    }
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
