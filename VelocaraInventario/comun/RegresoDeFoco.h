#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Keeps the keyboard's place when a part of `zona` that may hold the focus
// is about to go (a notice closed by its own "Cerrar", Enter or Space on
// it): Qt would leave the focus on no control, where Tab starts over from
// the window's top. `soltar(parte)`, called before the part goes, moves the
// focus when it is inside that part: to another control still shown in
// `zona` (the next notice), else back to the control that held it before it
// came into `zona`, while that one is still shown and enabled, else to the
// window's first control.
class RegresoDeFoco : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *zona READ zona WRITE setZona NOTIFY zonaChanged REQUIRED)

public:
    explicit RegresoDeFoco(QObject *parent = nullptr);

    QQuickItem *zona() const { return m_zona; }
    void setZona(QQuickItem *zona);

    Q_INVOKABLE void soltar(QQuickItem *parte);

signals:
    void zonaChanged();

private:
    void seguirVentana();
    void alCambiarFoco();

    QPointer<QQuickItem> m_zona;
    QPointer<QQuickWindow> m_ventana;
    QMetaObject::Connection m_conexion;
    QPointer<QQuickItem> m_fuera; // the last control outside `zona` that held the focus
    QPointer<QQuickItem> m_antes; // the one that held it as it came into `zona`
    bool m_dentro = false;
};
