// A control reached with Tab or Shift+Tab is scrolled into view in the
// scrolled areas it is in: a long form in a Flickable, a ScrollView inside a
// dialog, a list's rows. A click never scrolls (the press would land on
// something else), and an area whose content fits stays put.

#include "ApoyoPruebas.h"
#include "PantallaQml.h"
#include "TeclasVentana.h"
#include "VentanaPrueba.h"

#include <QTest>

namespace tst_focoalavista {

namespace {

const char *const kPantalla = R"(
import QtQuick
import QtQuick.Controls
Item {
    width: 400; height: 300
    Flickable {
        objectName: "formulario"
        x: 0; y: 0; width: 190; height: 190
        clip: true
        contentHeight: columna.height
        Column {
            id: columna
            width: parent.width
            spacing: 4
            Repeater {
                model: 20
                TextField { objectName: "campo" + index; width: 180; height: 30 }
            }
        }
    }
    Popup {
        objectName: "dialogo"
        x: 200; y: 0; width: 190; height: 220
        ScrollView {
            objectName: "desplazable"
            anchors.fill: parent
            Column {
                spacing: 4
                Repeater {
                    model: 12
                    Button { objectName: "boton" + index; text: "Botón " + index; width: 150; height: 30 }
                }
            }
        }
    }
    Flickable {
        objectName: "corto"
        x: 0; y: 200; width: 190; height: 90
        contentHeight: 60
        TextField { objectName: "campoCorto"; y: 20; width: 180; height: 30 }
    }
}
)";

// Whether `item` is wholly inside what `area` (a Flickable) shows.
bool seVe(QQuickItem *area, QQuickItem *item)
{
    auto *contenido = area->property("contentItem").value<QQuickItem *>();
    const QRectF r = item->mapRectToItem(contenido, QRectF(0, 0, item->width(), item->height()));
    const qreal y = area->property("contentY").toReal();
    return r.top() >= y - 0.5 && r.bottom() <= y + area->height() + 0.5;
}

QQuickItem *flickableDe(QQuickItem *i)
{
    while (i && !i->inherits("QQuickFlickable"))
        i = i->parentItem();
    return i;
}

} // namespace

class FocoALaVista : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TeclasVentana::instalar(); }

    // Every field of a long form, by Tab down and by Shift+Tab back up.
    void tabTraeCadaCampo()
    {
        PantallaQml p(kPantalla, QSize(400, 300));
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *formulario = p.item(QStringLiteral("formulario"));
        QVERIFY(p.clic(QStringLiteral("campo0")));
        for (int i = 1; i < 20; ++i) {
            p.tecla(Qt::Key_Tab);
            QQuickItem *campo = p.item(QStringLiteral("campo%1").arg(i));
            QVERIFY(VentanaPrueba::esperar([&] { return campo->hasActiveFocus(); }));
            QVERIFY2(VentanaPrueba::esperar([&] { return seVe(formulario, campo); }), qPrintable(QString::number(i)));
        }
        QVERIFY(formulario->property("contentY").toReal() > 0);
        QVERIFY(formulario->property("contentY").toReal()
                <= formulario->property("contentHeight").toReal() - formulario->height() + 0.5);
        for (int i = 18; i >= 0; --i) {
            p.tecla(Qt::Key_Tab, Qt::ShiftModifier);
            QQuickItem *campo = p.item(QStringLiteral("campo%1").arg(i));
            QVERIFY(VentanaPrueba::esperar([&] { return campo->hasActiveFocus(); }));
            QVERIFY2(VentanaPrueba::esperar([&] { return seVe(formulario, campo); }), qPrintable(QString::number(i)));
        }
        QVERIFY(p.avisos.isEmpty());
    }

    // Buttons in a scroll view inside a dialog; a click does not scroll, and
    // an area whose content fits does not move.
    void enUnDialogoYSinClics()
    {
        PantallaQml p(kPantalla, QSize(400, 300));
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QObject *dialogo = p.raiz->findChild<QObject *>(QStringLiteral("dialogo"));
        QVERIFY(dialogo);
        QMetaObject::invokeMethod(dialogo, "open");
        QQuickItem *primero = nullptr;
        QVERIFY(VentanaPrueba::esperar([&] { return (primero = p.item(QStringLiteral("boton0"))) && primero->isVisible(); }));
        primero->forceActiveFocus(Qt::TabFocusReason);
        for (int i = 1; i < 12; ++i) {
            p.tecla(Qt::Key_Tab);
            QQuickItem *boton = p.item(QStringLiteral("boton%1").arg(i));
            QVERIFY(VentanaPrueba::esperar([&] { return boton->hasActiveFocus(); }));
            QVERIFY2(VentanaPrueba::esperar([&] { return seVe(flickableDe(boton), boton); }), qPrintable(QString::number(i)));
        }
        QMetaObject::invokeMethod(dialogo, "close");
        QVERIFY(VentanaPrueba::esperar([&] { return !dialogo->property("visible").toBool(); }));

        // A field half out of view, clicked: nothing moves under the pointer.
        QQuickItem *formulario = p.item(QStringLiteral("formulario"));
        QQuickItem *medio = p.item(QStringLiteral("campo5"));
        QVERIFY(!seVe(formulario, medio));
        QTest::mouseClick(&p.ventana, Qt::LeftButton, {}, medio->mapToScene(QPointF(20, 5)).toPoint());
        QVERIFY(VentanaPrueba::esperar([&] { return medio->hasActiveFocus(); }));
        QCoreApplication::processEvents();
        QCOMPARE(formulario->property("contentY").toReal(), 0.0);

        QQuickItem *corto = p.item(QStringLiteral("corto"));
        p.item(QStringLiteral("campoCorto"))->forceActiveFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(corto->property("contentY").toReal(), 0.0);
    }
};

VELOCARA_TEST_MAIN(FocoALaVista)

} // namespace tst_focoalavista

#include "tst_focoalavista.moc"
