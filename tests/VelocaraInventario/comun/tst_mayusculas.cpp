// A field that puts letters in capitals as they are entered: typed on the
// keyboard, pasted over a selection or at the cursor, committed by an input
// method; the cursor stays after what came in, the field tells of the edit
// with the capitals, its length limit still holds, and what the program put
// in stays as it was. Each edit is made with the keyboard in a window.

#include "ApoyoPruebas.h"
#include "PantallaQml.h"
#include "VentanaPrueba.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace tst_mayusculas {

namespace {

const char *const kPantalla = R"(
import QtQuick
import QtQuick.Controls
import VelocaraComun
Column {
    width: 500
    property string cargado
    property string editado
    TextField {
        objectName: "campo"
        width: 480
        text: parent.cargado
        LimiteTexto.usual: 8
        Mayusculas.alEscribir: true
        onTextEdited: parent.editado = text
    }
}
)";

class Pantalla : public PantallaQml
{
public:
    Pantalla() : PantallaQml(kPantalla, QSize(520, 100)) {}
    QQuickItem *campo() const { return item(QStringLiteral("campo")); }
    QString texto() const { return campo()->property("text").toString(); }
    QString editado() const { return raiz->property("editado").toString(); }
    int cursor() const { return campo()->property("cursorPosition").toInt(); }
    bool enfocar()
    {
        return clic(QStringLiteral("campo")) && VentanaPrueba::esperar([&] { return campo()->hasActiveFocus(); });
    }
};

} // namespace

class TestMayusculas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // Typed: "abc" shows "ABC", and so does what the field tells; typed in
    // the middle, the letter goes where the cursor is and the cursor after it.
    void alEscribir()
    {
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QVERIFY(p.enfocar());
        p.escribir(QStringLiteral("abc1"));
        QCOMPARE(p.texto(), QStringLiteral("ABC1"));
        QCOMPARE(p.editado(), QStringLiteral("ABC1"));
        QCOMPARE(p.cursor(), 4);
        p.tecla(Qt::Key_Home);
        p.tecla(Qt::Key_Right);
        p.escribir(QStringLiteral("x"));
        QCOMPARE(p.texto(), QStringLiteral("AXBC1"));
        QCOMPARE(p.cursor(), 2);
        // A shortcut stays one: Ctrl+A selects everything, typing replaces it.
        p.tecla(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(p.campo()->property("selectedText").toString(), QStringLiteral("AXBC1"));
        p.escribir(QStringLiteral("z"));
        QCOMPARE(p.texto(), QStringLiteral("Z"));
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    // Pasted by either key: at the cursor, or in place of the selection;
    // what does not fit the field's limit is taken back as for any paste.
    void alPegar_data()
    {
        QTest::addColumn<QKeyCombination>("teclas");
        QTest::newRow("Ctrl+V") << QKeyCombination(Qt::ControlModifier, Qt::Key_V);
        QTest::newRow("Mayús+Insert") << QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert);
    }
    void alPegar()
    {
        QFETCH(QKeyCombination, teclas);
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QVERIFY(p.enfocar());
        p.escribir(QStringLiteral("AB"));
        QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
        p.tecla(Qt::Key_Home);
        p.tecla(Qt::Key_Right);
        p.tecla(teclas.key(), teclas.keyboardModifiers());
        QCOMPARE(p.texto(), QStringLiteral("AXYB"));
        QCOMPARE(p.editado(), QStringLiteral("AXYB"));
        QCOMPARE(p.cursor(), 3);
        // Over "XY", selected with the keyboard.
        p.tecla(Qt::Key_Left, Qt::ShiftModifier);
        p.tecla(Qt::Key_Left, Qt::ShiftModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("mnopqrstuv"));
        p.tecla(teclas.key(), teclas.keyboardModifiers());
        QCOMPARE(p.texto(), QStringLiteral("AMNOPQRB"));
        QCOMPARE(p.editado(), QStringLiteral("AMNOPQRB"));
        QCOMPARE(p.cursor(), 7);
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    // What an input method commits comes in capitals too.
    void metodoDeEntrada()
    {
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QVERIFY(p.enfocar());
        QInputMethodEvent compuesto;
        compuesto.setCommitString(QStringLiteral("ñu"));
        QCoreApplication::sendEvent(p.campo(), &compuesto);
        QCOMPARE(p.texto(), QStringLiteral("ÑU"));
        QCOMPARE(p.editado(), QStringLiteral("ÑU"));
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    // A text the program puts in is left as it came; what is typed after it
    // comes in capitals.
    void loCargadoQuedaIgual()
    {
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        p.raiz->setProperty("cargado", QStringLiteral("vin guardado"));
        QCOMPARE(p.texto(), QStringLiteral("vin guardado"));
        QVERIFY(p.enfocar());
        p.tecla(Qt::Key_End);
        p.escribir(QStringLiteral("x"));
        QCOMPARE(p.texto(), QStringLiteral("vin guardadoX"));
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }
};

VELOCARA_TEST_MAIN(TestMayusculas)

} // namespace tst_mayusculas

#include "tst_mayusculas.moc"
