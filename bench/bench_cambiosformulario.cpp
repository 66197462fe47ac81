// What following a form's unsaved input costs: a page of 100, 1,000 and 5,000
// rows (a label, a text field and a note each) opened, and then typed into,
// with the form's tracker (`CambiosFormulario` over the page, and a binding
// that reads its flag, as the common bar's question does) beside the very
// same page without it, both in one active window. Opening is made from the component to the page laid out in its
// window, with every turn of the event loop that it queued run; a key is one
// key press and release in a field in the middle of the page, with the turns
// that it queued run (a frame drawn meanwhile counts where it falls).
// The goals (medians, round by round): with the tracker the page opens within
// 1.2 times the time of the page without it, and a key costs at most 1.5
// times as much.
//
//   build/bench/bench_cambiosformulario [rondas [filas…]]

#include "Medicion.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// The page; `%1` is where the tracker goes (nothing in the baseline).
const char *const kPagina = R"(
import QtQuick
import QtQuick.Controls
import VelocaraComun
Item {
    id: pagina
    width: 800
    height: 600
    property int filas: 0
    %1
    Flickable {
        anchors.fill: parent
        contentHeight: columna.height
        Column {
            id: columna
            width: parent.width
            Repeater {
                model: pagina.filas
                delegate: Row {
                    id: fila
                    required property int index
                    spacing: 8
                    Label { text: "Fila " + fila.index; width: 120 }
                    TextField { objectName: "campo_" + fila.index; width: 300 }
                    Label { text: "Nota"; width: 120 }
                }
            }
        }
    }
}
)";

const char *const kSeguimiento = R"(
    CambiosFormulario {
        id: seguimiento
        raiz: pagina
    }
    property bool marca: seguimiento.cambiosSinGuardar
)";

QByteArray pagina(bool conSeguimiento)
{
    return QString::fromLatin1(kPagina).arg(conSeguimiento ? QString::fromLatin1(kSeguimiento) : QString()).toUtf8();
}

// Runs what the event loop has queued, twice: what the first turn queued
// for the next one (the tracker looks at new rows then) runs too.
void asentar()
{
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
}

QQuickItem *buscar(QQuickItem *raiz, const QString &nombre)
{
    if (raiz->objectName() == nombre)
        return raiz;
    const QList<QQuickItem *> hijos = raiz->childItems();
    for (QQuickItem *h : hijos)
        if (QQuickItem *i = buscar(h, nombre))
            return i;
    return nullptr;
}

// One page of `filas` rows in `ventana`, made from `componente`.
std::unique_ptr<QQuickItem> abrir(QQmlComponent &componente, QQuickWindow &ventana, int filas)
{
    std::unique_ptr<QQuickItem> raiz(qobject_cast<QQuickItem *>(componente.beginCreate(qmlContext(&ventana))));
    if (!raiz)
        std::abort();
    raiz->setProperty("filas", filas);
    componente.completeCreate();
    raiz->setParentItem(ventana.contentItem());
    asentar();
    return raiz;
}

// One window, active, that holds the pages: both kinds are made by the same
// engine and typed into through the same window.
struct Ventana
{
    QQmlEngine motor;
    QQuickWindow ventana;
    QQmlComponent con{&motor};
    QQmlComponent sin{&motor};
    Ventana()
    {
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlEngine::setContextForObject(&ventana, motor.rootContext());
        for (const bool conSeguimiento : {true, false}) {
            QQmlComponent &c = conSeguimiento ? con : sin;
            c.setData(pagina(conSeguimiento), QUrl(QStringLiteral("qrc:/bench/Pagina.qml")));
            if (!c.isReady()) {
                std::fprintf(stderr, "%s\n", qPrintable(c.errorString()));
                std::abort();
            }
        }
        ventana.resize(800, 600);
        ventana.show();
        ventana.requestActivate();
        if (!QTest::qWaitForWindowActive(&ventana))
            std::abort();
    }
};

} // namespace

int main(int argc, char **argv)
{
    sinPantallaSalvoQueSePida();
    QGuiApplication app(argc, argv);
    const int rondas = argc > 1 ? std::max(kRondasMinimas, atoi(argv[1])) : kRondasMinimas;
    QTextStream salida(stdout);
    salida << QStringLiteral("Seguimiento de lo no guardado: una página de filas con un campo cada una, %1 rondas\n\n")
                  .arg(rondas);
    Ventana v;
    qint64 testigo = 0;
    bool cumple = true;
    QList<int> tamanos{100, 1000, 5000};
    if (argc > 2) {
        tamanos.clear();
        for (int i = 2; i < argc; ++i)
            tamanos << std::max(2, atoi(argv[i]));
    }
    for (const int filas : std::as_const(tamanos)) {
        const int rondasAqui = filas >= 5000 ? kRondasMinimas : rondas;
        const Comparacion abrirla = comparar(
            rondasAqui,
            [&] { return qint64(abrir(v.sin, v.ventana, filas)->childItems().size()); },
            [&] { return qint64(abrir(v.con, v.ventana, filas)->childItems().size()); }, testigo);
        salida << QStringLiteral("Abrir la página de %1 filas\n").arg(filas);
        cumple &= informar(salida, QStringLiteral("con el seguimiento"), QStringLiteral("sin él"), abrirla, 1.2);

        // Twenty keys (a letter and its erasure, ten times) in the field of
        // the middle row, per round.
        const std::unique_ptr<QQuickItem> paginaCon = abrir(v.con, v.ventana, filas);
        const std::unique_ptr<QQuickItem> paginaSin = abrir(v.sin, v.ventana, filas);
        const auto teclear = [&](QQuickWindow &ventana, QQuickItem *raiz) {
            const QString nombre = QStringLiteral("campo_%1").arg(filas / 2);
            QQuickItem *campo = buscar(raiz, nombre);
            if (!campo)
                std::abort();
            campo->forceActiveFocus();
            asentar();
            // The keys reach the field.
            QTest::keyClick(&ventana, Qt::Key_A);
            asentar();
            if (!campo->hasActiveFocus() || campo->property("text").toString() != QLatin1String("a"))
                std::abort();
            QTest::keyClick(&ventana, Qt::Key_Backspace);
            asentar();
            return [&ventana, campo] {
                // Both pages are in the window: the one typed into has the focus.
                campo->forceActiveFocus();
                qint64 escritas = 0;
                for (int i = 0; i < 10; ++i) {
                    QTest::keyClick(&ventana, Qt::Key_A);
                    asentar();
                    escritas += campo->property("text").toString().size();
                    QTest::keyClick(&ventana, Qt::Key_Backspace);
                    asentar();
                }
                if (escritas != 10)
                    std::abort();
                return escritas;
            };
        };
        const auto teclasCon = teclear(v.ventana, paginaCon.get());
        const auto teclasSin = teclear(v.ventana, paginaSin.get());
        Comparacion teclas = comparar(rondas, teclasSin, teclasCon, testigo);
        for (Cifras *c : {&teclas.base, &teclas.medido}) {
            c->min /= 20;
            c->mediana /= 20;
            c->max /= 20;
        }
        salida << QStringLiteral("Una tecla en la página de %1 filas (ms por tecla)\n").arg(filas);
        cumple &= informar(salida, QStringLiteral("con el seguimiento"), QStringLiteral("sin él"), teclas, 1.5);
    }
    salida << (cumple ? QStringLiteral("Todas las metas cumplidas.\n") : QStringLiteral("Alguna meta NO se cumplió.\n"));
    std::printf("%s", testigo == 42 ? " " : "");
    return cumple ? 0 : 1;
}
