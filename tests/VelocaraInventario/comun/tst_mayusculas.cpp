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
    TextField {
        objectName: "plano"
        width: 480
        LimiteTexto.usual: 8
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

    // A paste keeps what the same paste keeps in a plain field of the same
    // limit, in capitals: a line break or a tab at its start, one inside it,
    // a letter whose capital is two letters, more than fits.
    void pegadoComoEnUnCampoPlano_data()
    {
        QTest::addColumn<QString>("pegado");
        QTest::newRow("salto al inicio") << QStringLiteral("\nabc");
        QTest::newRow("tabulador al inicio (celda de una tabla)") << QStringLiteral("\tabc");
        QTest::newRow("salto en medio") << QStringLiteral("ab\r\ncd");
        QTest::newRow("letra que crece") << QStringLiteral("straße");
        QTest::newRow("más de lo que cabe") << QStringLiteral("abcdefghijklmn");
    }
    void pegadoComoEnUnCampoPlano()
    {
        QFETCH(QString, pegado);
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *plano = p.item(QStringLiteral("plano"));
        QVERIFY(plano);
        QGuiApplication::clipboard()->setText(pegado);
        QVERIFY(p.clic(QStringLiteral("plano")));
        QVERIFY(VentanaPrueba::esperar([&] { return plano->hasActiveFocus(); }));
        p.tecla(Qt::Key_V, Qt::ControlModifier);
        const QString enPlano = plano->property("text").toString();
        QVERIFY(!enPlano.isEmpty());

        QVERIFY(p.enfocar());
        p.tecla(Qt::Key_V, Qt::ControlModifier);
        const QString esperado = enPlano.toUpper().left(8);
        QCOMPARE(p.texto(), esperado);
        QCOMPARE(p.editado(), esperado);
        QCOMPARE(p.cursor(), int(esperado.size()));
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    // A paste undoes as one step, apart from what was typed before it and
    // after it, as in a plain field.
    void pegadoSeDeshaceSolo_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("con mayúsculas") << QStringLiteral("campo");
        QTest::newRow("plano") << QStringLiteral("plano");
    }
    void pegadoSeDeshaceSolo()
    {
        QFETCH(QString, control);
        const bool mayusculas = control == QLatin1String("campo");
        const auto como = [&](const char *t) {
            const QString s = QString::fromUtf8(t);
            return mayusculas ? s.toUpper() : s;
        };
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *i = p.item(control);
        QVERIFY(i);
        QVERIFY(p.clic(control));
        QVERIFY(VentanaPrueba::esperar([&] { return i->hasActiveFocus(); }));
        const auto texto = [&] { return i->property("text").toString(); };
        p.escribir(QStringLiteral("abc"));
        QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
        p.tecla(Qt::Key_V, Qt::ControlModifier);
        p.escribir(QStringLiteral("de"));
        QCOMPARE(texto(), como("abcxyzde"));
        p.tecla(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texto(), como("abcxyz"));
        p.tecla(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texto(), como("abc"));
        p.tecla(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texto(), QString());
        // Over a selection: the selection comes back with the same step.
        p.escribir(QStringLiteral("abc"));
        p.tecla(Qt::Key_Left, Qt::ShiftModifier);
        p.tecla(Qt::Key_Left, Qt::ShiftModifier);
        p.tecla(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(texto(), como("axyz"));
        p.tecla(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texto(), como("abc"));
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
