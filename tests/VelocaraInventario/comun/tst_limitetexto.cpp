// The common length limit of a text field and a text area: a text the
// program puts in stays whole however long, with the usual room after it;
// what the user types or pastes past the limit is taken back, in a field and
// an area alike the part of the insertion that does not fit, and a notice
// says the text is full. Each edit is made with the keyboard in a window.

#include "ApoyoPruebas.h"
#include "PantallaQml.h"
#include "VentanaPrueba.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace tst_limitetexto {

namespace {

const char *const kPantalla = R"(
import QtQuick
import QtQuick.Controls
import VelocaraComun
Column {
    width: 500
    property string cargado
    TextField {
        objectName: "campo"
        width: 480
        // The longest text it held (said before its limit, so told first).
        property int mayor: 0
        onTextChanged: mayor = Math.max(mayor, length)
        text: parent.cargado
        LimiteTexto.usual: 10
    }
    TextArea {
        objectName: "area"
        width: 480
        // The longest text it held (said before its limit, so told first).
        property int mayor: 0
        onTextChanged: mayor = Math.max(mayor, length)
        height: 100
        text: parent.cargado
        LimiteTexto.usual: 10
    }
    TextField {
        objectName: "campoMayusculas"
        width: 480
        property string valor: "Texto guardado muy largo."
        text: valor
        onTextEdited: valor = text.toUpperCase()
        LimiteTexto.usual: 10
    }
    TextField {
        objectName: "campoGrande"
        width: 480
        text: "Y".repeat(40000)
        LimiteTexto.usual: 10
    }
}
)";

class Pantalla : public PantallaQml
{
public:
    Pantalla() : PantallaQml(kPantalla, QSize(520, 400)) {}

    void cargar(const QString &texto) { raiz->setProperty("cargado", texto); }
    // Clicks the control and puts the cursor at its end.
    bool alFinal(QQuickItem *i)
    {
        QTest::mouseClick(&ventana, Qt::LeftButton, {}, i->mapToScene(QPointF(i->width() / 2, 10)).toPoint());
        if (!VentanaPrueba::esperar([&] { return i->hasActiveFocus(); }))
            return false;
        tecla(Qt::Key_End, Qt::ControlModifier);
        tecla(Qt::Key_End); // a one-line field ends its line
        return true;
    }
    static QString texto(QQuickItem *i) { return i->property("text").toString(); }
    // The notice that the text is full, once the control made it.
    static QObject *aviso(QQuickItem *i) { return i->findChild<QObject *>(QStringLiteral("avisoLimiteTexto")); }
    static bool avisoAbierto(QQuickItem *i)
    {
        QObject *a = aviso(i);
        return a && a->property("opened").toBool();
    }
    static QString descripcion(QQuickItem *i)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(i);
        return a ? a->text(QAccessible::Description) : QString();
    }
};

} // namespace

class TestLimiteTexto : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void limite_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("campo") << QStringLiteral("campo");
        QTest::newRow("área") << QStringLiteral("area");
    }

    // A stored text of 25 characters opens whole and takes 10 more; typing
    // stops there. A shorter text loaded next gives back the usual limit.
    void limite()
    {
        QFETCH(QString, control);
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *i = p.item(control);
        QVERIFY(i);
        const QString largo = QStringLiteral("Texto guardado muy largo.");
        QCOMPARE(largo.size(), 25);
        p.cargar(largo);
        QCOMPARE(Pantalla::texto(i), largo);

        QVERIFY(p.alFinal(i));
        p.escribir(QStringLiteral("X"));
        QCOMPARE(Pantalla::texto(i), largo + QStringLiteral("X"));
        p.escribir(QStringLiteral("abcdefghijklmn"));
        QCOMPARE(Pantalla::texto(i), largo + QStringLiteral("Xabcdefghi"));

        // Loaded again with a short text, while the focus is elsewhere.
        i->setFocus(false);
        QVERIFY(VentanaPrueba::esperar([&] { return !i->hasActiveFocus(); }));
        p.cargar(QStringLiteral("Corto"));
        QCOMPARE(Pantalla::texto(i), QStringLiteral("Corto"));
        QVERIFY(p.alFinal(i));
        p.escribir(QStringLiteral("123456789"));
        QCOMPARE(Pantalla::texto(i), QStringLiteral("Corto12345"));

        // A long text that arrives while the control holds the focus (a
        // load that answers late) is whole too, with its room after it.
        QCoreApplication::processEvents(); // the keys typed are handled
        QVERIFY(i->hasActiveFocus());
        p.cargar(largo + largo);
        QCOMPARE(Pantalla::texto(i), largo + largo);
        QVERIFY(p.alFinal(i));
        p.escribir(QStringLiteral("abcdefghijkl"));
        QCOMPARE(Pantalla::texto(i), largo + largo + QStringLiteral("abcdefghij"));
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    void loQueNoCabeEsLoRecienEscrito_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<bool>("pegar");
        QTest::addColumn<QString>("esperado");
        for (const char *control : {"campo", "area"}) {
            for (const bool pegar : {false, true}) {
                const char *como = pegar ? "pega" : "escribe";
                QTest::addRow("%s, %s al inicio", control, como) << control << 0 << pegar << "AB01-FINAL";
                QTest::addRow("%s, %s en medio", control, como) << control << 2 << pegar << "01AB-FINAL";
                QTest::addRow("%s, %s al final", control, como) << control << 8 << pegar << "01-FINALAB";
            }
        }
    }

    // A stored text two short of the limit: of five letters typed or pasted
    // at its start, in its middle or at its end, the first two go in where
    // they were put and the other three are what does not fit; the stored
    // text keeps its end. The notice that the text is full shows beside the
    // control and a reader hears it, until a letter is taken away.
    void loQueNoCabeEsLoRecienEscrito()
    {
        QFETCH(QString, control);
        QFETCH(int, posicion);
        QFETCH(bool, pegar);
        QFETCH(QString, esperado);
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *i = p.item(control);
        QVERIFY(i);
        p.cargar(QStringLiteral("01-FINAL"));
        QVERIFY(p.alFinal(i));
        QVERIFY(!Pantalla::avisoAbierto(i));
        p.tecla(Qt::Key_Home, Qt::ControlModifier);
        p.tecla(Qt::Key_Home);
        for (int n = 0; n < posicion; ++n)
            p.tecla(Qt::Key_Right);
        if (pegar) {
            QGuiApplication::clipboard()->setText(QStringLiteral("ABCDE"));
            p.tecla(Qt::Key_V, Qt::ControlModifier);
        } else {
            p.escribir(QStringLiteral("ABCDE"));
        }
        QCOMPARE(Pantalla::texto(i), esperado);
        QCOMPARE(i->property("cursorPosition").toInt(), posicion + 2);
        QVERIFY(VentanaPrueba::esperar([&] { return Pantalla::avisoAbierto(i); }));
        QCOMPARE(Pantalla::aviso(i)->property("text").toString(), QStringLiteral("El texto llegó a su largo máximo."));
        QCOMPARE(Pantalla::descripcion(i), QStringLiteral("El texto llegó a su largo máximo."));
        // Drawn beside the control.
        const auto *marco = qobject_cast<QQuickItem *>(Pantalla::aviso(i)->property("contentItem").value<QObject *>());
        QVERIFY(marco);
        const QRectF dondeAviso = marco->mapRectToScene(QRectF(0, 0, marco->width(), marco->height()));
        const QRectF dondeControl = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        QVERIFY(dondeAviso.isValid());
        QVERIFY2(dondeAviso.adjusted(-12, -12, 12, 12).intersects(dondeControl), "el aviso no está junto al control");

        p.tecla(Qt::Key_Backspace);
        QCOMPARE(Pantalla::texto(i).size(), 9);
        QVERIFY(VentanaPrueba::esperar([&] { return !Pantalla::avisoAbierto(i); }));
        QVERIFY(Pantalla::descripcion(i).isEmpty());
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    void pegadoGrandeSeCortaAntesDeEntrar_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("via");
        QTest::addColumn<bool>("sobreSeleccion");
        QTest::addColumn<QString>("esperado");
        for (const char *control : {"campo", "area"}) {
            for (const char *via : {"Ctrl+V", "Mayús+Insert", "método de entrada"}) {
                QTest::addRow("%s, %s, al final", control, via) << control << via << false << "01-FINALab";
                QTest::addRow("%s, %s, sobre la selección", control, via) << control << via << true << "01-abcdefg";
            }
        }
    }

    // A paste of a megabyte (by either key, or committed by an input
    // method), at the end of a stored text two short of the limit or over
    // its last five letters: only what fits ever reaches the control, the
    // cursor goes after it, the notice says the text is full, and a key
    // paste undoes as one step.
    void pegadoGrandeSeCortaAntesDeEntrar()
    {
        QFETCH(QString, control);
        QFETCH(QString, via);
        QFETCH(bool, sobreSeleccion);
        QFETCH(QString, esperado);
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *i = p.item(control);
        QVERIFY(i);
        p.cargar(QStringLiteral("01-FINAL"));
        QVERIFY(p.alFinal(i));
        if (sobreSeleccion) {
            for (int n = 0; n < 5; ++n)
                p.tecla(Qt::Key_Left, Qt::ShiftModifier);
            QCOMPARE(i->property("selectedText").toString(), QStringLiteral("FINAL"));
        }
        const QString grande = QStringLiteral("abcdefghij").repeated(100'000);
        i->setProperty("mayor", 0);
        const bool metodo = via == QStringLiteral("método de entrada");
        if (metodo) {
            QInputMethodEvent compuesto;
            compuesto.setCommitString(grande);
            QCoreApplication::sendEvent(i, &compuesto);
        } else {
            QGuiApplication::clipboard()->setText(grande);
            if (via == QStringLiteral("Ctrl+V"))
                p.tecla(Qt::Key_V, Qt::ControlModifier);
            else
                p.tecla(Qt::Key_Insert, Qt::ShiftModifier);
        }
        QCOMPARE(Pantalla::texto(i), esperado);
        QCOMPARE(i->property("mayor").toInt(), 10);
        QCOMPARE(i->property("cursorPosition").toInt(), 10);
        QVERIFY(VentanaPrueba::esperar([&] { return Pantalla::avisoAbierto(i); }));
        if (!metodo) {
            p.tecla(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Pantalla::texto(i), QStringLiteral("01-FINAL"));
        }
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    // In a full field, what is typed or pasted in the middle is what does not
    // fit: the end of the text stays.
    void campoLlenoGuardaSuFinal()
    {
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *campo = p.item(QStringLiteral("campo"));
        QVERIFY(campo);
        p.cargar(QStringLiteral("0123456789"));
        QVERIFY(p.alFinal(campo));
        p.tecla(Qt::Key_Home);
        p.escribir(QStringLiteral("A"));
        QCOMPARE(Pantalla::texto(campo), QStringLiteral("0123456789"));
        QGuiApplication::clipboard()->setText(QStringLiteral("pegado"));
        p.tecla(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Pantalla::texto(campo), QStringLiteral("0123456789"));
        p.tecla(Qt::Key_Delete);
        p.tecla(Qt::Key_Delete);
        p.tecla(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Pantalla::texto(campo), QStringLiteral("pe23456789"));
    }

    // What the program writes back as the user types (in capitals) gives
    // no more room: typing still stops at the opening text and 10 more.
    void loQueElProgramaDevuelveNoDaMasLugar()
    {
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *campo = p.item(QStringLiteral("campoMayusculas"));
        QVERIFY(campo);
        QCOMPARE(Pantalla::texto(campo).size(), 25);
        QVERIFY(p.alFinal(campo));
        p.escribir(QStringLiteral("abcdefghijklmnopqrst"));
        QCOMPARE(Pantalla::texto(campo), QStringLiteral("TEXTO GUARDADO MUY LARGO.ABCDEFGHIJ"));
    }

    // A text longer than a field takes by itself stays whole.
    void campoConTextoMuyLargo()
    {
        Pantalla p;
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QQuickItem *campo = p.item(QStringLiteral("campoGrande"));
        QVERIFY(campo);
        QCOMPARE(Pantalla::texto(campo).size(), 40000);
    }
};

VELOCARA_PRUEBA(TestLimiteTexto)

} // namespace tst_limitetexto

#include "tst_limitetexto.moc"
