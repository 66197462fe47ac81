// Memory of the real window's inventory list when the server sends 100 KB
// texts (references, names, advisers, sellers, workshop lines, colours), beside
// the same list with the same texts 8 characters long (the same server, which
// reads and writes each answer again in both cases): resident size after
// sign-in, with the list shown, and after it was scrolled to its end (every
// page loaded) and back to its start; and the peak. Each case runs in a
// process of its own (this program started again), so that neither inherits
// the other's heap, and its server in another one (started the same way), so
// that only the program's memory is counted, not the server's copies of its
// answers.
// The goal: with long texts the peak stays within 1.2 times the short one's.

#include "Medicion.h"
#include "MemoriaProceso.h"
#include "ApoyoPruebas.h"
#include "TextosLargos.h"
#include "VentanaPrueba.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The server of one case: the demo server, whose inventory answers carry the
// case's texts; writes its port to `archivoPuerto` and serves until killed.
int servir(bool largos, const QString &archivoPuerto)
{
    ServidorDemo demo;
    // Both cases put the same texts through the server's same work (each
    // answer read and written again); only their length differs.
    textos_largos::ponerTextos(demo, QStringLiteral("/v1/inventory"), textos_largos::clavesInventario(),
                               largos ? textos_largos::textoLargo() : QStringLiteral("Velocara"));
    const quint16 puerto = demo.escuchar();
    QFile f(archivoPuerto);
    if (puerto == 0 || !f.open(QIODevice::WriteOnly) || f.write(QByteArray::number(puerto)) < 0)
        return 1;
    f.close();
    return QCoreApplication::exec();
}

// One case against the server at `base`: prints "entrar lista vuelta pico
// filas" (MiB and rows), or nothing on failure.
int medirCaso(const QString &base)
{
    prepararHogarDePrueba();
    VentanaPrueba v(VentanaPrueba::Cuenta::Agencia, VentanaPrueba::MuestraTaller::Con, base);
    if (!v.abrir())
        return 1;
    VentanaPrueba::esperar([] { return false; }, 500); // the home screen settles
    const double alEntrar = memoria("VmRSS:");
    if (!v.clicTexto(QStringLiteral("Inventario")))
        return 1;
    QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"), 60'000);
    if (!lista || !VentanaPrueba::esperar([&] { return lista->property("count").toInt() > 0; }, 60'000))
        return 1;
    VentanaPrueba::esperar([] { return false; }, 500);
    const double conLista = memoria("VmRSS:");
    // To the end, a page at a time, until no page is left to load.
    int filas = 0;
    for (int vuelta = 0; vuelta < 100; ++vuelta) {
        QMetaObject::invokeMethod(lista, "positionViewAtEnd");
        VentanaPrueba::esperar([] { return false; }, 400);
        const int ahora = lista->property("count").toInt();
        if (ahora == filas)
            break;
        filas = ahora;
    }
    QMetaObject::invokeMethod(lista, "positionViewAtBeginning");
    VentanaPrueba::esperar([] { return false; }, 500);
    std::printf("%.1f %.1f %.1f %.1f %d\n", alEntrar, conLista, memoria("VmRSS:"), memoria("VmHWM:"), filas);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    sinPantallaSalvoQueSePida();
    QGuiApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--servidor") == 0)
        return servir(qstrcmp(argv[2], "largos") == 0, QString::fromLocal8Bit(argv[3]));
    if (argc > 2 && qstrcmp(argv[1], "--caso") == 0)
        return medirCaso(QString::fromLocal8Bit(argv[2]));

    struct Caso
    {
        const char *nombre;
        const char *clave;
        double entrar = 0, lista = 0, vuelta = 0, pico = 0;
        int filas = 0;
    } casos[] = {{"textos cortos (línea base)", "cortos"}, {"textos de 100 KB", "largos"}};
    QTemporaryDir carpeta;
    for (Caso &c : casos) {
        const QString archivoPuerto = carpeta.filePath(QString::fromLatin1(c.clave));
        QProcess servidor;
        servidor.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--servidor"), QString::fromLatin1(c.clave), archivoPuerto});
        QFile puerto(archivoPuerto);
        for (int espera = 0; espera < 300 && (!puerto.exists() || puerto.size() == 0); ++espera)
            servidor.waitForFinished(100);
        if (!puerto.open(QIODevice::ReadOnly)) {
            std::printf("El servidor del caso «%s» no arrancó.\n", c.nombre);
            return 1;
        }
        const QString base = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(puerto.readAll().trimmed());
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--caso"), base});
        const bool medido = p.waitForFinished(300'000) && p.exitCode() == 0;
        servidor.kill();
        servidor.waitForFinished();
        if (!medido) {
            std::printf("El caso «%s» no se pudo medir.\n", c.nombre);
            return 1;
        }
        const QList<QByteArray> cifras = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (cifras.size() != 5)
            return 1;
        c.entrar = cifras[0].toDouble();
        c.lista = cifras[1].toDouble();
        c.vuelta = cifras[2].toDouble();
        c.pico = cifras[3].toDouble();
        c.filas = cifras[4].toInt();
    }
    std::printf("Inventario en la ventana, memoria residente en MiB\n");
    for (const Caso &c : casos)
        std::printf("  %-28s tras entrar: %.1f · con la lista: %.1f · al final y de vuelta (%d autos): %.1f · pico: %.1f\n",
                    c.nombre, c.entrar, c.lista, c.filas, c.vuelta, c.pico);
    const double razon = casos[1].pico / casos[0].pico;
    const bool cumple = razon <= 1.2 && casos[1].vuelta <= 1.2 * casos[0].vuelta;
    std::printf("Pico con textos largos / pico con cortos: %.2f. Meta (≤ 1.2, también de vuelta al inicio): %s\n", razon,
                cumple ? "cumplida" : "NO cumplida");
    return cumple ? 0 : 1;
}
