// What a paste of 10 MB costs in a wrapping text area whose length limit
// keeps 2,000 characters (an order's diagnosis): from Ctrl+V until the area
// holds its text laid out, with every turn of the event loop that it queued
// run. Two clipboards: words with spaces, and one run of letters without a
// space (which a wrapping area has to break by character).
// The baseline is the same area without a limit pasted with the 2,000
// characters the limited one keeps: what is left to insert and lay out. Each
// round of both also puts its text on the clipboard, so the measured side
// counts the 10 MB copy too.
// The goal: the median paste of 10 MB takes less than 100 ms.
//
//   build/bench/bench_pegadolargo [rondas]

#include "Medicion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

const char *const kPagina = R"(
import QtQuick
import QtQuick.Controls
import VelocaraComun
Column {
    width: 800
    TextArea {
        objectName: "conLimite"
        width: 400
        wrapMode: TextEdit.Wrap
        LimiteTexto.usual: 2000
    }
    TextArea {
        objectName: "sinLimite"
        width: 400
        wrapMode: TextEdit.Wrap
    }
}
)";

constexpr qsizetype kPegado = 10 * 1024 * 1024;
constexpr int kGuardados = 2000;

void asentar()
{
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
}

QString repetido(const QString &pieza, qsizetype largo)
{
    QString t;
    t.reserve(largo + pieza.size());
    while (t.size() < largo)
        t += pieza;
    t.truncate(largo);
    return t;
}

// Pastes `texto` into `area` (emptied first) with Ctrl+V; returns the lines
// the area laid out.
qint64 pegar(QQuickWindow &ventana, QQuickItem *area, const QString &texto, int esperado)
{
    area->setProperty("text", QString());
    area->forceActiveFocus();
    QGuiApplication::clipboard()->setText(texto);
    QTest::keyClick(&ventana, Qt::Key_V, Qt::ControlModifier);
    asentar();
    if (area->property("length").toInt() != esperado)
        std::abort();
    return area->property("lineCount").toInt();
}

} // namespace

int main(int argc, char **argv)
{
    sinPantallaSalvoQueSePida();
    QGuiApplication app(argc, argv);
    const int rondas = argc > 1 ? std::max(kRondasMinimas, atoi(argv[1])) : kRondasMinimas;
    QTextStream salida(stdout);
    salida << QStringLiteral("Pegar 10 MB en un área que guarda 2,000 caracteres, %1 rondas\n\n").arg(rondas);

    QQmlEngine motor;
    motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow ventana;
    QQmlEngine::setContextForObject(&ventana, motor.rootContext());
    QQmlComponent componente(&motor);
    componente.setData(kPagina, QUrl(QStringLiteral("qrc:/bench/PegadoLargo.qml")));
    std::unique_ptr<QQuickItem> raiz(qobject_cast<QQuickItem *>(componente.create(motor.rootContext())));
    if (!raiz) {
        std::fprintf(stderr, "%s\n", qPrintable(componente.errorString()));
        return 1;
    }
    raiz->setParentItem(ventana.contentItem());
    ventana.resize(800, 600);
    ventana.show();
    ventana.requestActivate();
    if (!QTest::qWaitForWindowActive(&ventana))
        return 1;
    auto *conLimite = raiz->findChild<QQuickItem *>(QStringLiteral("conLimite"));
    auto *sinLimite = raiz->findChild<QQuickItem *>(QStringLiteral("sinLimite"));
    if (!conLimite || !sinLimite)
        return 1;

    qint64 testigo = 0;
    bool cumple = true;
    const struct
    {
        QString nombre;
        QString pieza;
    } casos[] = {
        {QStringLiteral("palabras"), QStringLiteral("diagnóstico del motor ")},
        {QStringLiteral("sin espacios"), QStringLiteral("x")},
    };
    for (const auto &caso : casos) {
        const QString grande = repetido(caso.pieza, kPegado);
        const QString guardado = grande.left(kGuardados);
        const Comparacion c = comparar(
            rondas, [&] { return pegar(ventana, sinLimite, guardado, kGuardados); },
            [&] { return pegar(ventana, conLimite, grande, kGuardados); }, testigo);
        salida << QStringLiteral("Pegar 10 MB, %1\n").arg(caso.nombre);
        informar(salida, QStringLiteral("10 MB en el área con límite"),
                 QStringLiteral("los 2,000 caracteres que guarda, en el área sin límite"), c, 0);
        const bool aTiempo = c.medido.mediana < 100.0;
        salida << QStringLiteral("  meta < 100 ms (mediana): %1\n\n")
                      .arg(aTiempo ? QStringLiteral("cumplida") : QStringLiteral("NO cumplida"));
        cumple &= aTiempo;
    }
    salida << (cumple ? QStringLiteral("Todas las metas cumplidas.\n") : QStringLiteral("Alguna meta NO se cumplió.\n"));
    std::printf("%s", testigo == 42 ? " " : "");
    return cumple ? 0 : 1;
}
