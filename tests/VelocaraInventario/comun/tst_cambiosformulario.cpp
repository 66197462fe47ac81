// Unsaved input read from the controls of a form that declares no flag of
// its own: what the user changes in a field, an area, a number, a picker, a
// check box, a switch, a day, a slider, a range slider, a dial, a tumbler, a
// tab bar or a button of a group counts; what the program sets (a load, a
// section made later filled in), a search and a control left out do not; a
// form whose value went back to the saved one, or that was saved, holds
// nothing; blanks alone are no change. What a view model of the form says it
// holds counts as well, wherever the form holds it, also one that came
// later. Rows added are followed once each: what following costs grows with
// the rows, not with their square. What the question before leaving says
// names what differs. Each change is made with the mouse or the keyboard in a
// window.

#include "ApoyoPruebas.h"
#include "CambiosFormulario.h"
#include "PantallaQml.h"
#include "QueSePierde.h"
#include "VentanaPrueba.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace tst_cambiosformulario {

namespace {

const char *const kFormulario = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
Page {
    id: pagina
    anchors.fill: parent
    property date dia: new Date(2026, 5, 10)
    readonly property CambiosFormulario cambios: seguimiento
    CambiosFormulario {
        id: seguimiento
        raiz: pagina
    }
    ColumnLayout {
        width: parent.width
        TextField { id: texto; objectName: "texto"; Layout.fillWidth: true; maximumLength: 40 }
        TextArea { objectName: "area"; Layout.fillWidth: true }
        SpinBox { objectName: "numero"; from: 0; to: 10 }
        ComboBox { id: lista; objectName: "lista"; model: ["Uno", "Dos", "Tres"] }
        CheckBox { id: casilla; objectName: "casilla"; text: "Casilla" }
        Interruptor { objectName: "interruptor"; text: "Interruptor" }
        SelectorDia {
            objectName: "dia"
            etiqueta: "Día"
            fecha: pagina.dia
            onElegido: d => pagina.dia = d
        }
        Slider { id: deslizador; objectName: "deslizador"; from: 0; to: 10; stepSize: 1 }
        RangeSlider { objectName: "rango"; from: 0; to: 10; stepSize: 1; first.value: 2; second.value: 8; focusPolicy: Qt.StrongFocus }
        Dial { objectName: "perilla"; from: 0; to: 10; stepSize: 1; focusPolicy: Qt.StrongFocus; Layout.preferredWidth: 60; Layout.preferredHeight: 60 }
        Tumbler { objectName: "tambor"; model: 5; focusPolicy: Qt.StrongFocus; Layout.preferredHeight: 90 }
        TabBar {
            id: pestanas
            objectName: "pestanas"
            TabButton { objectName: "pestana1"; text: "Una" }
            TabButton { objectName: "pestana2"; text: "Otra" }
        }
        ButtonGroup { id: grupo }
        Row {
            Button { objectName: "opcionA"; text: "A"; checkable: true; checked: true; ButtonGroup.group: grupo }
            Button { objectName: "opcionB"; text: "B"; checkable: true; ButtonGroup.group: grupo }
        }
        CampoBusqueda { objectName: "busqueda"; Layout.fillWidth: true }
        TextField { objectName: "filtro"; maximumLength: 40; CambiosFormulario.fuera: true }
        Button {
            objectName: "cargar"
            text: "Cargar"
            focusPolicy: Qt.NoFocus
            onClicked: {
                texto.text = "Leído"
                lista.currentIndex = 2
                casilla.checked = true
                pagina.dia = new Date(2026, 6, 1)
                deslizador.value = 7
                pestanas.currentIndex = 1
            }
        }
        Button {
            objectName: "mostrar"
            text: "Mostrar"
            focusPolicy: Qt.NoFocus
            onClicked: seccion.active = true
        }
        Button {
            objectName: "guardar"
            text: "Guardar"
            focusPolicy: Qt.NoFocus
            onClicked: seguimiento.marcarGuardado()
        }
        Loader {
            id: seccion
            active: false
            sourceComponent: TextField { objectName: "tardio"; maximumLength: 40; text: "Hecho al cargar" }
        }
    }
}
)";

// View models held in no property: declared in the page, inside a
// `QtObject` declared there, inside a section that a loader makes later, and
// made by a loader itself; and one held in a section's property. A dialog
// declared in the page is a form of its own: its flag is not the page's.
const char *const kModelos = R"(
import QtQuick
import QtQuick.Controls
import VelocaraComun
Item {
    id: pagina
    anchors.fill: parent
    readonly property CambiosFormulario cambios: seguimiento
    CambiosFormulario {
        id: seguimiento
        raiz: pagina
    }
    QtObject { id: lista; property bool cambiosSinGuardar: false }
    QtObject {
        id: interno
        property QtObject dentro: QtObject { id: anidado; property bool cambiosSinGuardar: false }
    }
    QtObject { id: ajeno; property bool cambiosSinGuardar: false }
    Popup { property bool cambiosSinGuardar: true }
    Column {
        Item {
            property QtObject viewModel: ajeno
            width: 200
            height: campo.height
            TextField { id: campo; objectName: "campo"; width: 200 }
        }
        Button { objectName: "declarado"; text: "1"; onClicked: lista.cambiosSinGuardar = !lista.cambiosSinGuardar }
        Button { objectName: "anidado"; text: "2"; onClicked: anidado.cambiosSinGuardar = !anidado.cambiosSinGuardar }
        Button { objectName: "propiedad"; text: "3"; onClicked: ajeno.cambiosSinGuardar = !ajeno.cambiosSinGuardar }
        Button { objectName: "seccion"; text: "4"; onClicked: tarde.active = !tarde.active }
        Button { objectName: "cargado"; text: "5"; onClicked: objeto.active = !objeto.active }
        Loader {
            id: tarde
            active: false
            sourceComponent: Item {
                width: 10
                height: 10
                QtObject { property bool cambiosSinGuardar: true }
            }
        }
        Loader {
            id: objeto
            active: false
            sourceComponent: QtObject { property bool cambiosSinGuardar: true }
        }
    }
}
)";

// Rows made and made again by a repeater, each with a field.
const char *const kFilas = R"(
import QtQuick
import QtQuick.Controls
import VelocaraComun
Item {
    id: pagina
    anchors.fill: parent
    property int filas: 0
    readonly property CambiosFormulario cambios: seguimiento
    CambiosFormulario {
        id: seguimiento
        raiz: pagina
    }
    Column {
        Repeater {
            model: pagina.filas
            delegate: Row {
                id: fila
                required property int index
                Label { text: "Fila " + fila.index }
                TextField { objectName: "fila_" + fila.index; width: 120 }
                Item { width: 4; height: 4; Item { width: 2; height: 2 } }
            }
        }
    }
}
)";

// The form, in a window of its own, and the user's hands on it.
class Formulario : public PantallaQml
{
public:
    explicit Formulario(const char *qml = kFormulario) : PantallaQml(qml, QSize(600, 1000)) {}

    QObject *cambios() const { return raiz ? raiz->property("cambios").value<QObject *>() : nullptr; }
    // Read once the controls' signals of this turn are in.
    bool hayCambios() const
    {
        QCoreApplication::processEvents();
        return cambios() && cambios()->property("hayCambios").toBool();
    }
    bool cambiosSinGuardar() const
    {
        QCoreApplication::processEvents();
        return cambios() && cambios()->property("cambiosSinGuardar").toBool();
    }
    qint64 visitas() const
    {
        auto *c = qobject_cast<CambiosFormulario *>(cambios());
        return c ? c->visitas() : -1;
    }
};

} // namespace

class TestCambiosFormulario : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // One change of the user's, by mouse or keyboard, on each kind of
    // control; the search and the control left out count for nothing.
    void cadaControlCuenta_data()
    {
        QTest::addColumn<QString>("control");
        // "escribir", "blancos", "clic", "arriba", "derecha", "abajo" (in an
        // open list), "arrastrar" (up, by the mouse) or "día"
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("cuenta");
        QTest::addColumn<QString>("pregunta"); // what the question says, when it counts
        const QString escrito = QStringLiteral("Lo que escribiste se pierde.");
        const QString marcado = QStringLiteral("Lo que marcaste se pierde.");
        QTest::newRow("campo") << "texto" << "escribir" << true << escrito;
        QTest::newRow("área") << "area" << "escribir" << true << escrito;
        QTest::newRow("campo, sólo blancos") << "texto" << "blancos" << false << QString();
        QTest::newRow("área, blancos y renglones") << "area" << "blancos" << false << QString();
        QTest::newRow("número") << "numero" << "arriba" << true << QStringLiteral("El número que cambiaste se pierde.");
        QTest::newRow("lista") << "lista" << "abajo" << true << QStringLiteral("Lo que elegiste se pierde.");
        QTest::newRow("casilla") << "casilla" << "clic" << true << marcado;
        QTest::newRow("interruptor") << "interruptor" << "clic" << true << marcado;
        QTest::newRow("día") << "dia" << "día" << true << QStringLiteral("El día que elegiste se pierde.");
        const QString ajustado = QStringLiteral("Lo que ajustaste se pierde.");
        const QString elegido = QStringLiteral("Lo que elegiste se pierde.");
        QTest::newRow("deslizador, con el ratón") << "deslizador" << "clic" << true << ajustado;
        QTest::newRow("deslizador, con las teclas") << "deslizador" << "derecha" << true << ajustado;
        QTest::newRow("rango") << "rango" << "derecha" << true << ajustado;
        QTest::newRow("perilla") << "perilla" << "derecha" << true << ajustado;
        QTest::newRow("tambor") << "tambor" << "arrastrar" << true << elegido;
        QTest::newRow("pestaña") << "pestana2" << "clic" << true << elegido;
        QTest::newRow("botón de un grupo") << "opcionB" << "clic" << true << marcado;
        QTest::newRow("búsqueda") << "busqueda" << "escribir" << false << QString();
        QTest::newRow("fuera del formulario") << "filtro" << "escribir" << false << QString();
    }
    void cadaControlCuenta()
    {
        QFETCH(QString, control);
        QFETCH(QString, como);
        QFETCH(bool, cuenta);
        QFETCH(QString, pregunta);
        Formulario f;
        QVERIFY(f.listo);
        QVERIFY2(f.cambios(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
        QVERIFY(!f.hayCambios());
        if (como == QStringLiteral("día")) {
            QQuickItem *selector = f.item(control);
            QVERIFY(selector);
            QQuickItem *boton = VentanaPrueba::buscarEn(selector, QStringLiteral("botonDia"));
            QVERIFY(boton);
            const QDateTime antes = selector->property("fecha").toDateTime();
            QTest::mouseClick(&f.ventana, Qt::LeftButton, {},
                              boton->mapToScene(QPointF(boton->width() / 2, boton->height() / 2)).toPoint());
            QVERIFY(VentanaPrueba::esperar([&] { return f.item(QStringLiteral("rejillaDias")) != nullptr; }));
            f.tecla(Qt::Key_Right);
            f.tecla(Qt::Key_Return);
            QVERIFY(VentanaPrueba::esperar([&] { return selector->property("fecha").toDateTime() != antes; }));
        } else {
            QVERIFY(f.clic(control));
            if (como == QLatin1String("escribir"))
                f.escribir(QStringLiteral("Algo"));
            else if (como == QLatin1String("blancos")) {
                f.escribir(QStringLiteral("  "));
                if (control == QLatin1String("area")) {
                    f.tecla(Qt::Key_Return);
                    f.tecla(Qt::Key_Return);
                    f.escribir(QStringLiteral(" "));
                }
                QVERIFY(!f.item(control)->property("text").toString().isEmpty());
            }
            else if (como == QLatin1String("arriba"))
                f.tecla(Qt::Key_Up);
            else if (como == QLatin1String("derecha") || como == QLatin1String("arrastrar")) {
                // The click itself may move it: what counts is the key's change.
                QVERIFY(f.clic(QStringLiteral("guardar")));
                QVERIFY(!f.hayCambios());
                QQuickItem *item = f.item(control);
                const auto valor = [item] {
                    const QObject *primero = item->property("first").value<QObject *>();
                    const QObject *segundo = item->property("second").value<QObject *>();
                    return primero && segundo
                               ? QVariantList{primero->property("value"), segundo->property("value")}
                               : QVariantList{item->property("value"), item->property("currentIndex")};
                };
                const QVariantList antes = valor();
                if (como == QLatin1String("derecha")) {
                    f.tecla(Qt::Key_Right);
                } else {
                    QPoint p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
                    QTest::mousePress(&f.ventana, Qt::LeftButton, {}, p);
                    for (int i = 0; i < 12; ++i) {
                        p.ry() -= 6;
                        QTest::mouseMove(&f.ventana, p, 10);
                    }
                    QTest::mouseRelease(&f.ventana, Qt::LeftButton, {}, p);
                }
                QVERIFY2(VentanaPrueba::esperar([&] { return valor() != antes; }),
                         qPrintable(VentanaPrueba::nombreAccesible(item)));
            }
            else if (como == QLatin1String("abajo")) {
                f.tecla(Qt::Key_Down); // in the open list
                f.tecla(Qt::Key_Return);
            }
        }
        QCOMPARE(f.hayCambios(), cuenta);
        if (cuenta)
            QCOMPARE(f.cambios()->property("textoDescartar").toString(), pregunta);
        QVERIFY2(f.avisos.isEmpty(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
    }

    // Several kinds changed at once are named together, each once, in one
    // order whatever order they were changed in; one changed back drops out.
    void variosCambiosEnUnaFrase()
    {
        Formulario f;
        QVERIFY(f.listo);
        QVERIFY2(f.cambios(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
        const auto pregunta = [&] {
            QCoreApplication::processEvents();
            return f.cambios()->property("textoDescartar").toString();
        };
        QVERIFY(f.clic(QStringLiteral("casilla")));
        QVERIFY(f.clic(QStringLiteral("area")));
        f.escribir(QStringLiteral("Nota"));
        QVERIFY(f.clic(QStringLiteral("texto")));
        f.escribir(QStringLiteral("Algo"));
        QCOMPARE(pregunta(), QStringLiteral("Lo que escribiste y lo que marcaste se pierden."));
        QVERIFY(f.clic(QStringLiteral("numero")));
        f.tecla(Qt::Key_Up);
        QCOMPARE(pregunta(), QStringLiteral("Lo que escribiste, el número que cambiaste y lo que marcaste se pierden."));
        QVERIFY(f.clic(QStringLiteral("casilla")));
        QCOMPARE(pregunta(), QStringLiteral("Lo que escribiste y el número que cambiaste se pierden."));
        QVERIFY2(f.avisos.isEmpty(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
    }

    // A view model names what it holds (`queSinGuardar`, a text or a list),
    // beside what the controls say, and follows it while its flag stays on;
    // one that names nothing is "lo que cambiaste", said only alone; the
    // root's own words, when it has them, are the question's.
    void loQueNombraElModeloDeVista_data()
    {
        QTest::addColumn<QString>("dicho");    // the view model's `queSinGuardar`, as QML
        QTest::addColumn<bool>("escribir");    // text typed in the form's field too
        QTest::addColumn<QString>("propio");   // the root's own `textoDescartar`
        QTest::addColumn<QString>("pregunta");
        QTest::newRow("nada dicho") << "undefined" << false << "" << "Lo que cambiaste se pierde.";
        QTest::newRow("nada dicho, con texto") << "undefined" << true << "" << "Lo que escribiste se pierde.";
        QTest::newRow("fotos") << "\"las fotos que agregaste\"" << false << "" << "Las fotos que agregaste se pierden.";
        QTest::newRow("fotos y firma, con texto")
            << "[\"la firma\", \"las fotos que agregaste\", \"lo que escribiste\"]" << true << ""
            << "Lo que escribiste, las fotos que agregaste y la firma se pierden.";
        QTest::newRow("horario") << "[\"el horario que elegiste\"]" << false << "" << "El horario que elegiste se pierde.";
        QTest::newRow("palabras propias") << "\"la firma\"" << true << "No se pudo guardar y se pierde."
                                          << "No se pudo guardar y se pierde.";
    }
    void loQueNombraElModeloDeVista()
    {
        QFETCH(QString, dicho);
        QFETCH(bool, escribir);
        QFETCH(QString, propio);
        QFETCH(QString, pregunta);
        const QByteArray qml = QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import VelocaraComun
Item {
    id: pagina
    anchors.fill: parent
    readonly property CambiosFormulario cambios: seguimiento
    property string textoDescartar: "%1"
    CambiosFormulario {
        id: seguimiento
        raiz: pagina
    }
    QtObject {
        id: modelo
        property bool cambiosSinGuardar: false
        property var queSinGuardar: undefined
    }
    Column {
        property QtObject vm: modelo
        TextField { objectName: "campo"; width: 200 }
        Button {
            objectName: "cambiar"
            text: "Cambiar"
            focusPolicy: Qt.NoFocus
            onClicked: {
                modelo.cambiosSinGuardar = true
                modelo.queSinGuardar = %2
            }
        }
    }
}
)").arg(propio, dicho).toUtf8();
        Formulario f(qml.constData());
        QVERIFY(f.listo);
        QVERIFY2(f.cambios(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
        if (escribir) {
            QVERIFY(f.clic(QStringLiteral("campo")));
            f.escribir(QStringLiteral("Algo"));
        }
        QVERIFY(f.clic(QStringLiteral("cambiar")));
        QVERIFY(f.cambiosSinGuardar());
        QCOMPARE(f.cambios()->property("textoDescartar").toString(), pregunta);
        QVERIFY2(f.avisos.isEmpty(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
    }

    // The sentence of the pieces: one agrees with its own noun, several are
    // many; each is said once, in one order.
    void frase_data()
    {
        QTest::addColumn<QStringList>("partes");
        QTest::addColumn<QString>("frase");
        QTest::newRow("ninguna") << QStringList{} << QString();
        QTest::newRow("una") << QStringList{QueSePierde::horario()} << "El horario que elegiste se pierde.";
        QTest::newRow("una en plural") << QStringList{QueSePierde::fotos()} << "Las fotos que agregaste se pierden.";
        QTest::newRow("dos, repetidas") << QStringList{QueSePierde::fotos(), QueSePierde::escrito(), QueSePierde::fotos()}
                                        << "Lo que escribiste y las fotos que agregaste se pierden.";
        QTest::newRow("tres") << QStringList{QueSePierde::firma(), QueSePierde::dia(), QueSePierde::escrito()}
                              << "Lo que escribiste, el día que elegiste y la firma se pierden.";
        QTest::newRow("sin nombre, con otra") << QStringList{QueSePierde::cambiado(), QueSePierde::orden()}
                                              << "El orden que cambiaste se pierde.";
        QTest::newRow("una de fuera, al final") << QStringList{QStringLiteral("los documentos que quitaste"), QueSePierde::orden()}
                                                << "El orden que cambiaste y los documentos que quitaste se pierden.";
        QTest::newRow("la elección dicha por su modelo") << QStringList{QueSePierde::elegido(), QStringLiteral("el tipo de cita que elegiste")}
                                                         << "El tipo de cita que elegiste se pierde.";
        QTest::newRow("una elección y algo marcado") << QStringList{QueSePierde::marcado(), QueSePierde::horario()}
                                                     << "Lo que marcaste y el horario que elegiste se pierden.";
        QTest::newRow("fotos agregadas en una lista y quitadas en otra")
            << QStringList{QueSePierde::fotosQuitadas(), QueSePierde::escrito(), QueSePierde::fotos()}
            << "Lo que escribiste y las fotos que cambiaste se pierden.";
        QTest::newRow("fotos que se importan, tras las agregadas")
            << QStringList{QueSePierde::importando(), QueSePierde::fotos()}
            << "Las fotos que agregaste y las fotos que se están importando se pierden.";
    }
    void frase()
    {
        QFETCH(QStringList, partes);
        QFETCH(QString, frase);
        QCOMPARE(QueSePierde::frase(partes), frase);
    }

    // Photos are named by what changed from the list saved to the list now
    // (each photo by its bytes, a repeated one counted twice).
    void fotosPorLoQueCambio_data()
    {
        QTest::addColumn<QVariantList>("guardadas");
        QTest::addColumn<QVariantList>("ahora");
        QTest::addColumn<QString>("parte");
        const QVariant a(QByteArray("a")), b(QByteArray("b")), c(QByteArray("c"));
        QTest::newRow("agregada") << QVariantList{a} << QVariantList{a, b} << QueSePierde::fotos();
        QTest::newRow("quitada") << QVariantList{a, b} << QVariantList{b} << QueSePierde::fotosQuitadas();
        QTest::newRow("la misma otra vez") << QVariantList{a} << QVariantList{a, a} << QueSePierde::fotos();
        QTest::newRow("una por otra") << QVariantList{a, b} << QVariantList{a, c} << QueSePierde::fotosCambiadas();
        QTest::newRow("movida") << QVariantList{a, b} << QVariantList{b, a} << QString();
    }
    void fotosPorLoQueCambio()
    {
        QFETCH(QVariantList, guardadas);
        QFETCH(QVariantList, ahora);
        QFETCH(QString, parte);
        QCOMPARE(QueSePierde::deFotos(guardadas, ahora), parte);
    }

    // What the program sets is what the form holds from then on, also in a
    // section made later; the user's change there counts. Typed back to the
    // value saved, or saved, the form holds nothing.
    void loDelProgramaYLoGuardado()
    {
        Formulario f;
        QVERIFY(f.listo);
        QVERIFY2(f.cambios(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
        QVERIFY(f.clic(QStringLiteral("cargar")));
        QVERIFY(VentanaPrueba::esperar([&] { return f.item(QStringLiteral("texto"))->property("text").toString() == QStringLiteral("Leído"); }));
        QVERIFY(!f.hayCambios());

        QVERIFY(f.clic(QStringLiteral("mostrar")));
        QVERIFY(VentanaPrueba::esperar([&] { return f.item(QStringLiteral("tardio")) != nullptr; }));
        QVERIFY(!f.hayCambios());
        QVERIFY(f.clic(QStringLiteral("tardio")));
        f.tecla(Qt::Key_End);
        f.escribir(QStringLiteral("!"));
        QVERIFY(f.hayCambios());
        f.tecla(Qt::Key_Backspace);
        QVERIFY(!f.hayCambios());

        QVERIFY(f.clic(QStringLiteral("casilla")));
        QVERIFY(f.hayCambios());
        QVERIFY(f.clic(QStringLiteral("guardar")));
        QVERIFY(!f.hayCambios());
        QVERIFY(f.clic(QStringLiteral("casilla")));
        QVERIFY(f.hayCambios());
        QVERIFY2(f.avisos.isEmpty(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
    }

    // Every view model of the page says what else the form holds, wherever
    // the page holds it: each one's flag turned on by a click counts, and
    // off again, the form holds nothing; a dialog's flag never counts.
    void loQueDiceElModeloDeVista_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::newRow("declarado en la página") << "declarado";
        QTest::newRow("dentro de un QtObject") << "anidado";
        QTest::newRow("en una propiedad") << "propiedad";
        QTest::newRow("en una sección hecha después") << "seccion";
        QTest::newRow("hecho por un cargador") << "cargado";
    }
    void loQueDiceElModeloDeVista()
    {
        QFETCH(QString, boton);
        Formulario f(kModelos);
        QVERIFY(f.listo);
        QVERIFY2(f.cambios(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
        QVERIFY(!f.cambiosSinGuardar());
        QVERIFY(f.clic(boton));
        QVERIFY(VentanaPrueba::esperar([&] { return f.cambiosSinGuardar(); }));
        QVERIFY(!f.hayCambios());
        QVERIFY(f.clic(boton));
        QVERIFY(VentanaPrueba::esperar([&] { return !f.cambiosSinGuardar(); }));
        QVERIFY2(f.avisos.isEmpty(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
    }

    // Rows made by a repeater are followed (a field typed into counts), and
    // making them costs looks in proportion to the rows: four times the rows,
    // about four times the looks, whether made at once or made again.
    void lasFilasAgregadasSeSiguenUnaVez()
    {
        Formulario f(kFilas);
        QVERIFY(f.listo);
        QVERIFY2(f.cambios(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
        qint64 pocas = 0;
        qint64 muchas = 0;
        const auto medir = [&](int filas, qint64 &visitas) {
            f.raiz->setProperty("filas", 0);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const qint64 antes = f.visitas();
            f.raiz->setProperty("filas", filas);
            QVERIFY(VentanaPrueba::esperar([&] { return f.item(QStringLiteral("fila_%1").arg(filas - 1)) != nullptr; }));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            visitas = f.visitas() - antes;
        };
        medir(100, pocas);
        medir(400, muchas);
        QVERIFY2(pocas > 0 && muchas < 5 * pocas, qPrintable(QStringLiteral("%1 y %2").arg(pocas).arg(muchas)));
        // Made again: no more than the first time.
        qint64 otraVez = 0;
        medir(400, otraVez);
        QVERIFY2(otraVez <= muchas + muchas / 10, qPrintable(QStringLiteral("%1 y %2").arg(muchas).arg(otraVez)));

        QVERIFY(!f.hayCambios());
        QVERIFY(f.clic(QStringLiteral("fila_3")));
        f.escribir(QStringLiteral("Algo"));
        QVERIFY(f.hayCambios());
        QVERIFY2(f.avisos.isEmpty(), qPrintable(f.avisos.join(QLatin1Char('\n'))));
    }
};

VELOCARA_PRUEBA(TestCambiosFormulario)

} // namespace tst_cambiosformulario

#include "tst_cambiosformulario.moc"
