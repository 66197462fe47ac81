#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// After an action on a list row, the keyboard stays on that row, or on the
// one now in its place when the row went away (the next one, else the one
// before), and the page keeps its scroll. Qt alone loses it on the way: a
// menu or a question that closes hands the focus to the window's content
// (where a page's first field takes it), and a row remade or removed by the
// change leaves it on the scrolled area around the list, where Tab starts
// over from the window's top.
//
// A row (the common `FilaAccionable`) calls `recordar(fila)` as one of its
// actions starts (its menu opens, by mouse too, Delete, an action pressed
// through accessibility). A row tells its list with `listaFilas` (an item that outlives
// the rows: the column or the list view they are laid in) and itself with
// `idFila` (a key that stays when the row is remade or moved; its place in
// the list when empty). From then on, while the focus is on that row or in
// a menu, question or sheet opened from it:
// - when such a popup closes, the focus goes back to the row;
// - when the focus falls to no control (the row was remade or removed), it
//   goes to the row of the same key, else the next, else the one before.
// The record ends when the user takes the focus to another control, or a
// page opened by the action takes it.
class FocoEnFila : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FocoEnFila(QObject *parent = nullptr);

    Q_INVOKABLE void recordar(QQuickItem *fila);

    // The rows of `lista` shown now, in order, with their keys.
    static QList<std::pair<QString, QQuickItem *>> filasDe(QQuickItem *lista);

private:
    void seguirVentana(QQuickWindow *ventana);
    void alCambiarFoco();
    void programar();
    void devolver();
    void olvidar();

    QPointer<QQuickWindow> m_ventana;
    QMetaObject::Connection m_conexion;
    QPointer<QQuickItem> m_lista;
    QPointer<QQuickItem> m_fila;
    QString m_clave;
    QStringList m_claves; // the list's keys when the action started, in order
    // The scroll of every scrolled area the row is in, as it was.
    QList<std::pair<QPointer<QQuickItem>, qreal>> m_desplazamientos;
    bool m_activo = false;
    bool m_enEmergente = false;
    bool m_programado = false;
};
