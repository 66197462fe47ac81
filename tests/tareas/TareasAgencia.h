#pragma once

// What the dealership's task tests do alike (appointments and consignment
// visits in tst_tareas_citas; expenses, photos and the batch queue in
// tst_tareas_vehiculos; the desk's day in tst_tareas_venta): finding what is
// on show, opening a unit's location and keys, bringing it into view,
// going back home, choosing in the catalogue lists, opening the vehicle
// form's review and sending it, and pictures to add from files.

#include "ApoyoPruebas.h"
#include "TareasPrueba.h"

#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

namespace tareas_agencia {

inline const QString kVentas = QStringLiteral("ventas@demo.mx");

inline QString texto(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// Every shown item whose object name starts with `prefijo`, top to bottom.
inline QList<QQuickItem *> itemsQueEmpiezan(const VentanaPrueba &v, const QString &prefijo)
{
    QList<QQuickItem *> r;
    const std::function<void(QQuickItem *)> juntar = [&](QQuickItem *i) {
        if (!i->isVisible())
            return;
        if (i->objectName().startsWith(prefijo) && seMuestra(i))
            r << i;
        for (QQuickItem *h : i->childItems())
            juntar(h);
    };
    juntar(v.ventana->contentItem());
    std::sort(r.begin(), r.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    return r;
}

// A page pushed on the home stack has stopped sliding.
inline bool pilaQuieta(const VentanaPrueba &v)
{
    QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
    return pila && !pila->property("busy").toBool();
}

// The back button of each screen, clicked until the home menu shows.
inline bool volverAlInicio(VentanaPrueba &v)
{
    for (int vez = 0; vez < 5; ++vez) {
        if (!v.esperar([&] { return pilaQuieta(v); }))
            break;
        if (v.buscar(QStringLiteral("homeView")) && !v.buscar(QStringLiteral("botonAtras")))
            return true;
        QQuickItem *atras = v.buscar(QStringLiteral("botonAtras"));
        if (!atras || !v.clic(atras))
            break;
    }
    if (v.esperarItem(QStringLiteral("homeView")) && v.esperar([&] { return pilaQuieta(v); }))
        return true;
    v.ultimoError = QStringLiteral("no se volvió al inicio");
    return false;
}

// "Ubicación y llaves" from the home menu, then the unit `unidad` ("VC-0008")
// clicked in its list: true once the unit's location and keys show.
inline bool abrirLlavesDeUnidad(VentanaPrueba &v, const QString &unidad)
{
    if (v.clicTexto(QStringLiteral("Ubicación y llaves")) && v.esperarItem(QStringLiteral("ubicacionUnidades"))
        && v.clic(v.esperarItem(QStringLiteral("unidad:") + unidad)) && v.esperarItem(QStringLiteral("ubicacionLlaves")))
        return true;
    v.ultimoError = QStringLiteral("no se abrió la unidad %1 en «Ubicación y llaves»: %2").arg(unidad, v.ultimoError);
    return false;
}

// Brings `item` into the view of the scrolling area that holds it (a sheet
// smaller than the window scrolls on its own) with the mouse wheel.
inline bool aLaVista(VentanaPrueba &v, QQuickItem *elegido)
{
    // A sheet being rebuilt may take the item away while the test waits.
    const QPointer<QQuickItem> item(elegido);
    const auto perdido = [&] {
        if (item)
            return false;
        v.ultimoError = QStringLiteral("el elemento dejó de existir");
        return true;
    };
    if (!item)
        return false;
    QPointer<QQuickItem> area = item->parentItem();
    while (area && !area->inherits("QQuickFlickable"))
        area = area->parentItem();
    const QRectF ventana(QPointF(), v.ventana->size());
    for (int vuelta = 0; vuelta < 60; ++vuelta) {
        // Judged once it stands still (a sheet opening, a list settling).
        QPointF antes = item->mapToScene(QPointF());
        for (int quieto = 0, espera = 0; quieto < 3 && espera < 100; ++espera) {
            QTest::qWait(10);
            if (perdido())
                return false;
            const QPointF ahora = item->mapToScene(QPointF());
            quieto = ahora == antes ? quieto + 1 : 0;
            antes = ahora;
        }
        const QRectF r = item->mapRectToScene(item->boundingRect());
        const QRectF visible = area ? area->mapRectToScene(area->boundingRect()).intersected(ventana) : ventana;
        if (visible.contains(r))
            return true;
        if (!area)
            return v.desplazarHasta(item);
        v.rueda(area, r.top() < visible.top() ? 1 : -1);
        v.esperarInactiva();
        if (perdido())
            return false;
    }
    v.ultimoError = QStringLiteral("no se llega a ver %1").arg(item->objectName());
    return false;
}

// Clicks the item named `nombre` once it is shown and in view; a sheet
// still opening moves it under the pointer, so the user aims again.
inline bool clicALaVista(VentanaPrueba &v, const QString &nombre)
{
    for (int intento = 0; intento < 5; ++intento) {
        QQuickItem *item = v.esperarItem(nombre);
        if (!item)
            v.ultimoError = QStringLiteral("no se muestra");
        else if (aLaVista(v, item) && v.clic(item))
            return true;
        // Aimed again once the sheet has opened.
        v.esperarInactiva();
    }
    v.ultimoError = QStringLiteral("no se pudo hacer clic en %1: %2").arg(nombre, v.ultimoError);
    return false;
}

// Chooses `opcion` in the catalogue list `selector` ("selectorMarca", …) by
// mouse: the list opened, the option clicked.
inline bool elegirEnLista(Tarea &v, const QString &selector, const QString &opcion, QQuickItem *raiz = nullptr)
{
    QQuickItem *combo = nullptr;
    if (!v.esperar([&] {
            combo = raiz ? VentanaPrueba::buscarEn(raiz, selector + QStringLiteral("Combo"))
                         : v.buscar(selector + QStringLiteral("Combo"));
            return combo && combo->isEnabled() && combo->property("count").toInt() > 1;
        })) {
        v.ultimoError = QStringLiteral("la lista %1 no se llenó").arg(selector);
        return false;
    }
    if (combo->property("currentText").toString() == opcion)
        return true;
    QObject *popup = combo->property("popup").value<QObject *>();
    for (int intento = 0; intento < 2 && !popup->property("opened").toBool(); ++intento) {
        if (!aLaVista(v, combo) || !v.clic(combo))
            return false;
        VentanaPrueba::esperar([&] { return popup->property("opened").toBool(); }, 1500);
    }
    QQuickItem *lista = qobject_cast<QQuickItem *>(popup->property("contentItem").value<QObject *>());
    QQuickItem *item = nullptr;
    if (!v.esperar([&] { return (item = lista ? VentanaPrueba::buscarTextoEn(lista, opcion) : v.buscarTexto(opcion)) != nullptr; })) {
        v.ultimoError = QStringLiteral("la lista %1 no ofrece %2").arg(selector, opcion);
        return false;
    }
    return v.clic(item) && v.esperar([&] { return combo->property("currentText").toString() == opcion; });
}

// Pictures of `n` colours, saved as JPEG files in `dir`.
inline QStringList fotosDePrueba(const QTemporaryDir &dir, int n, const QString &prefijo = QStringLiteral("foto"))
{
    static const Qt::GlobalColor colores[] = {Qt::darkRed, Qt::darkBlue, Qt::darkGreen, Qt::darkYellow, Qt::darkCyan};
    QStringList r;
    for (int i = 0; i < n; ++i) {
        QImage foto(1200, 900, QImage::Format_RGB32);
        foto.fill(colores[i % 5]);
        r << dir.filePath(QStringLiteral("%1-%2.jpg").arg(prefijo).arg(i + 1));
        foto.save(r.constLast());
    }
    return r;
}

// "Revisar" of the vehicle form, clicked until its review shows (a click
// while the form still moves may be lost).
inline bool abrirRevision(Tarea &v)
{
    QQuickItem *revisar = v.buscar(QStringLiteral("botonRevisar"));
    if (!revisar || !v.esperar([&] { return revisar->isEnabled(); })) {
        v.ultimoError = QStringLiteral("«Revisar» sigue apagado: ") + texto(v.buscar(QStringLiteral("camposFaltantes")));
        return false;
    }
    for (int intento = 0; intento < 3; ++intento) {
        if (v.buscar(QStringLiteral("botonSubirAhora")))
            return true;
        if (!aLaVista(v, revisar) || !v.clic(revisar))
            return false;
        if (v.esperarItem(QStringLiteral("botonSubirAhora"), 3000))
            return true;
    }
    if (v.esperarItem(QStringLiteral("botonSubirAhora")))
        return true;
    v.ultimoError = QStringLiteral("la revisión no se abrió");
    return false;
}

// "Subir ahora" of the review on show, clicked in view until the vehicle was
// sent (a click while the sheet still opens may be lost).
inline bool subirAhora(Tarea &v)
{
    const auto enviadas = [&] { return v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")); };
    const int antes = enviadas();
    for (int intento = 0; intento < 3; ++intento) {
        if (!clicALaVista(v, QStringLiteral("botonSubirAhora")))
            break;
        if (VentanaPrueba::esperar([&] { return enviadas() > antes; }, 3000))
            return true;
    }
    if (VentanaPrueba::esperar([&] { return enviadas() > antes; }))
        return true;
    v.ultimoError = QStringLiteral("no se envió la unidad: ") + v.ultimoError;
    return false;
}

} // namespace tareas_agencia
