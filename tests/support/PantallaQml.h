#pragma once

// A screen written for one test, made from its QML text in a window of its
// own over the program's QML modules, and the user's hands on it: a click on
// a named item, a key, a text typed. What the engine warned is in `avisos`.

#include "VentanaPrueba.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

class PantallaQml
{
public:
    PantallaQml(const char *qml, QSize tamano)
    {
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&motor, &QQmlEngine::warnings, [this](const QList<QQmlError> &l) {
            for (const QQmlError &e : l)
                avisos << e.toString();
        });
        QQmlComponent c(&motor);
        c.setData(qml, QUrl(QStringLiteral("qrc:/prueba/Pantalla.qml")));
        raiz.reset(c.create());
        if (!raiz)
            avisos << c.errorString();
        ventana.resize(tamano);
        if (auto *item = qobject_cast<QQuickItem *>(raiz.get()))
            item->setParentItem(ventana.contentItem());
        ventana.show();
        listo = raiz && QTest::qWaitForWindowExposed(&ventana);
    }

    QQuickItem *item(const QString &nombre) const { return VentanaPrueba::buscarEn(ventana.contentItem(), nombre); }
    bool clic(const QString &nombre)
    {
        QQuickItem *i = item(nombre);
        if (!i || !VentanaPrueba::esperar([&] { return i->width() > 0 && i->isVisible(); }))
            return false;
        QTest::mouseClick(&ventana, Qt::LeftButton, {}, i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint());
        return true;
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        QTest::keyClick(&ventana, k, modificadores);
    }
    void escribir(const QString &t)
    {
        for (const QChar c : t)
            QTest::keyClick(&ventana, c.toLatin1());
    }
    QString listaDeAvisos() const { return avisos.join(QLatin1Char('\n')); }

    QQmlEngine motor;
    QQuickWindow ventana;
    std::unique_ptr<QObject> raiz;
    QStringList avisos;
    bool listo = false;
};
