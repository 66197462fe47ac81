// Typed money and quantities: the es_MX reader and writer, and the input row
// that the workshop forms use for them, typed into like a person does.

#include "ApoyoPruebas.h"
#include "Cifras.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace tst_cifras {

using namespace Varteko;

namespace {
// Sends each character as a click of Qt::Key_unknown that carries the character as its text, so
// "$" or "," needs no key code of its own. The events go to the window, which passes them to
// whichever item has active focus, so the caller must have put the focus in the right field first.
void teclear(QWindow *w, const QString &texto)
{
    for (const QChar ch : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
} // namespace

class TstCifras : public QObject
{
    Q_OBJECT

private slots:
    // An expected value of -1 marks a text that must be refused. It can't clash with a real
    // amount, because none of the rows expects minus one centavo.
    void leerDinero_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("negativos");
        QTest::addColumn<qint64>("centavos"); // -1: refused
        QTest::newRow("como se muestra") << "$1,234.50" << false << qint64(123450);
        QTest::newRow("sin marcas") << "1234.5" << false << qint64(123450);
        // Here the gap is a no-break space (U+00A0) and in the next row a narrow no-break space
        // (U+202F), as formatted text can carry instead of a plain one.
        QTest::newRow("espacio duro tras $") << QStringLiteral("$\u00a01,234.50") << false << qint64(123450);
        QTest::newRow("MXN al final") << QStringLiteral("1,234.50\u202fMXN") << false << qint64(123450);
        QTest::newRow("MXN al inicio") << "mxn 850" << false << qint64(85000);
        QTest::newRow("sólo decimales") << ".5" << false << qint64(50);
        // Full-width digits for 300, so 300 pesos give 30000 centavos.
        QTest::newRow("dígitos anchos") << QStringLiteral("\uff13\uff10\uff10") << false << qint64(30000);
        QTest::newRow("millones") << "$12,345,678.09" << false << qint64(1234567809);
        // The limit itself is still accepted: 100,000,000 pesos are 10,000,000,000 centavos, which
        // no longer fits in 32 bits. The next row, one centavo more, is refused.
        QTest::newRow("tope") << "100,000,000" << false << qint64(10000000000);
        QTest::newRow("sobre el tope") << "100,000,000.01" << false << qint64(-1);
        // A comma only groups thousands, so "1,5" is refused rather than read as 15 or as 1.5.
        QTest::newRow("coma decimal europea") << "1,5" << false << qint64(-1);
        QTest::newRow("grupo mal puesto") << "12,34.00" << false << qint64(-1);
        // Centavos are the smallest unit. A third decimal is refused, not rounded.
        QTest::newRow("tres decimales") << "12.345" << false << qint64(-1);
        QTest::newRow("dos puntos") << "1.2.3" << false << qint64(-1);
        QTest::newRow("vacío") << "   " << false << qint64(-1);
        QTest::newRow("letras") << "doce" << false << qint64(-1);
        // This row and the next two are forms that a general floating-point parser would accept,
        // so they show that the reader takes plain digits only.
        QTest::newRow("inf") << "inf" << false << qint64(-1);
        QTest::newRow("nan") << "nan" << false << qint64(-1);
        QTest::newRow("exponente") << "1e3" << false << qint64(-1);
        QTest::newRow("espacio en la cifra") << "1 234" << false << qint64(-1);
        QTest::newRow("sólo $") << "$" << false << qint64(-1);
        // The same text is refused here and gives -8000 in the next row. Only the flag differs.
        QTest::newRow("negativo negado") << "-$80" << false << qint64(-1);
        QTest::newRow("negativo permitido") << "-$80" << true << qint64(-8000);
        QTest::newRow("menos tras $") << "$-80.5" << true << qint64(-8050);
        // U+2212 is the typographic minus sign, a different character from the hyphen on the
        // keyboard.
        QTest::newRow("menos tipográfico") << QStringLiteral("\u2212$3") << true << qint64(-300);
        QTest::newRow("dos signos") << "-$-3" << true << qint64(-1);
        // Negatives are off, yet this is accepted: the test is on the value, and minus zero is
        // zero.
        QTest::newRow("cero con signo") << "-0" << false << qint64(0);
    }
    void leerDinero()
    {
        QFETCH(QString, texto);
        QFETCH(bool, negativos);
        QFETCH(qint64, centavos);
        // The namespace has to be written out, since inside this class the plain name finds the
        // slot, not the reader.
        const auto d = Varteko::leerDinero(texto, negativos);
        if (centavos == -1) {
            QVERIFY2(!d, qPrintable(texto));
        } else {
            // QVERIFY2 returns from the slot when the result is empty, so the next line never
            // dereferences an empty one.
            QVERIFY2(d, qPrintable(texto));
            QCOMPARE(d->enCentavos(), centavos);
        }
    }

    // Quantities count in thousandths, so 2.125 becomes 2125 and a fourth decimal has no place.
    // Currency marks are refused here, although the money reader takes them.
    void leerCantidad_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("milesimas"); // -1: refused
        QTest::newRow("entera") << "5" << qint64(5000);
        QTest::newRow("fracción") << "2.125" << qint64(2125);
        QTest::newRow("agrupada") << "1,250.5" << qint64(1250500);
        QTest::newRow("cuatro decimales") << "0.0001" << qint64(-1);
        QTest::newRow("con $") << "$5" << qint64(-1);
        QTest::newRow("con MXN") << "5 MXN" << qint64(-1);
        QTest::newRow("negativa") << "-3" << qint64(-1);
        QTest::newRow("sobre el tope") << "1000001" << qint64(-1);
        QTest::newRow("letras") << "3a" << qint64(-1);
    }
    void leerCantidad()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, milesimas);
        const auto c = Varteko::leerCantidad(texto);
        if (milesimas == -1) {
            QVERIFY2(!c, qPrintable(texto));
        } else {
            QVERIFY2(c, qPrintable(texto));
            QCOMPARE(c->enMilesimas(), milesimas);
        }
        // Independent of the row: the "-3" refused above is accepted once negatives are allowed.
        // An empty result compares unequal to the value, so no separate check is needed.
        QVERIFY(Varteko::leerCantidad(QStringLiteral("-3"), true) == Cantidad::unidades(-3));
    }

    // What is written reads back as the same value, for every shape of figure.
    void escribirYLeerDeVuelta()
    {
        QCOMPARE(textoDinero(Dinero::centavos(123450)), QStringLiteral("$1,234.50"));
        QCOMPARE(textoDinero(Dinero()), QStringLiteral("$0.00"));
        // The sign goes before the "$", and the centavos keep their leading zero: 8005 is 80 pesos
        // and 05.
        QCOMPARE(textoDinero(Dinero::centavos(-8005)), QStringLiteral("-$80.05"));
        // Unlike money, a quantity drops trailing zeros: 1250500 thousandths are 1250.500, written
        // "1,250.5".
        QCOMPARE(textoCantidad(Cantidad::milesimas(1250500)), QStringLiteral("1,250.5"));
        QCOMPARE(textoCantidad(Cantidad::milesimas(2125)), QStringLiteral("2.125"));
        QCOMPARE(textoCantidad(Cantidad()), QStringLiteral("0"));
        QCOMPARE(textoCantidad(Cantidad::milesimas(-500)), QStringLiteral("-0.5"));
        for (qint64 v : {qint64(0), qint64(1), qint64(99), qint64(100000), qint64(-123456789), qint64(10000000000)}) {
            // Negatives must be allowed here, or the -123456789 of the list would be refused on
            // the way back.
            QCOMPARE(Varteko::leerDinero(textoDinero(Dinero::centavos(v)), true), Dinero::centavos(v));
            // Quantities have a lower limit than money. 1,000,000,000 thousandths are a million
            // units, while the last value would be ten million units and would be refused.
            if (v <= 1000000000 && v >= -1000000000)
                QCOMPARE(Varteko::leerCantidad(textoCantidad(Cantidad::milesimas(v)), true), Cantidad::milesimas(v));
        }
    }

    // The input row: typed text reaches the bound value as the person types,
    // Tab writes it back formatted, unreadable or negative text says why and
    // keeps the value.
    void campoConTeclado()
    {
        QQmlEngine motor;
        // The "import Varteko" of the inline QML is looked up below this resource path.
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Gathers what the engine warns about during the whole case. The last check wants it
        // empty, so a broken binding fails the test even if the fields look right.
        QStringList avisos;
        connect(&motor, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &l) {
            for (const QQmlError &e : l)
                avisos << e.toString();
        });
        QQmlComponent c(&motor);
        // The root item plays the owner of the values: each field shows its root property through
        // "valor", and the handler writes an edit back to it. The starting values are in the
        // smallest units, so 1000 stands for a quantity of 1.
        c.setData(R"(
import QtQuick
import Varteko
Item {
    width: 480; height: 200
    property double costo: 0
    property double cantidad: 1000
    property int avisos: 0
    Column {
        width: parent.width
        CampoDinero {
            objectName: "costo"
            width: parent.width
            titulo: "Costo"
            valor: costo
            onEditado: (v) => { costo = v; avisos++ }
        }
        CampoNumero {
            objectName: "cantidad"
            width: parent.width
            titulo: "Cantidad"
            valor: cantidad
            onEditado: (v) => { cantidad = v }
        }
    }
})",
                  QUrl(QStringLiteral("qrc:/prueba/Campo.qml")));
        // create() returns null when the QML has an error, and errorString() then tells which.
        std::unique_ptr<QObject> obj(c.create());
        QVERIFY2(obj, qPrintable(c.errorString()));
        QQuickWindow ventana;
        ventana.resize(480, 200);
        auto *raiz = qobject_cast<QQuickItem *>(obj.get());
        // This only places the item in the window. The unique_ptr still owns it.
        raiz->setParentItem(ventana.contentItem());
        ventana.show();
        // Clicks and keys are sent only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        auto *costo = raiz->findChild<QQuickItem *>(QStringLiteral("costo:entrada"));
        auto *cantidad = raiz->findChild<QQuickItem *>(QStringLiteral("cantidad:entrada"));
        QVERIFY(costo && cantidad);
        // Zero shows formatted, not as the placeholder.
        QCOMPARE(costo->property("text").toString(), QStringLiteral("$0.00"));
        QCOMPARE(cantidad->property("text").toString(), QStringLiteral("1"));

        // mapToScene turns a point inside the entry, half its width across and 10 pixels down,
        // into the window coordinates that mouseClick expects.
        QTest::mouseClick(&ventana, Qt::LeftButton, {}, costo->mapToScene(QPointF(costo->width() / 2, 10)).toPoint());
        QTRY_VERIFY(costo->hasActiveFocus());
        // Nothing clears the "$0.00" first, so the amount expected below also requires that typing
        // replaces the old text after the click.
        teclear(&ventana, QStringLiteral("$1,234.5"));
        QCOMPARE(raiz->property("costo").toDouble(), 123450.0); // already while typing
        QTest::keyClick(&ventana, Qt::Key_Tab);
        QTRY_VERIFY(cantidad->hasActiveFocus());
        QCOMPARE(costo->property("text").toString(), QStringLiteral("$1,234.50"));

        // Letters in the quantity: the value stays, the reason shows, Tab restores it.
        teclear(&ventana, QStringLiteral("tres"));
        // Kept for the check after Tab, which wants this same item hidden again.
        auto *motivo = raiz->findChild<QQuickItem *>(QStringLiteral("cantidad:motivo"));
        QVERIFY(motivo && motivo->isVisible());
        QCOMPARE(raiz->property("cantidad").toDouble(), 1000.0);
        // Tab on the last field takes the focus round to the cost, which the next part waits for
        // before it types.
        QTest::keyClick(&ventana, Qt::Key_Tab);
        QTRY_COMPARE(cantidad->property("text").toString(), QStringLiteral("1"));
        QVERIFY(!motivo->isVisible());

        // A negative cost is refused with its reason; the amount stays.
        QTRY_VERIFY(costo->hasActiveFocus());
        teclear(&ventana, QStringLiteral("-50"));
        QCOMPARE(raiz->findChild<QQuickItem *>(QStringLiteral("costo:motivo"))->property("text").toString(),
                 QStringLiteral("No se aceptan cifras negativas."));
        QCOMPARE(raiz->property("costo").toDouble(), 123450.0);
        // Clearing and leaving keeps the amount too.
        QTest::keyClick(&ventana, Qt::Key_A, Qt::ControlModifier);
        // With everything selected, Backspace leaves the field empty. Return then ends the edit,
        // and the last accepted amount comes back formatted.
        QTest::keyClick(&ventana, Qt::Key_Backspace);
        QTest::keyClick(&ventana, Qt::Key_Return);
        QCOMPARE(costo->property("text").toString(), QStringLiteral("$1,234.50"));
        QCOMPARE(raiz->property("costo").toDouble(), 123450.0);

        // A value set by the owner while the field is not being edited shows at once.
        raiz->setProperty("cantidad", 2500.0);
        // 2500 thousandths show as "2.5".
        QTRY_COMPARE(cantidad->property("text").toString(), QStringLiteral("2.5"));
        QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
    }
};

VELOCARA_PRUEBA(TstCifras)

} // namespace tst_cifras

#include "tst_cifras.moc"
