/*
 * Runs the update script from ActualizacionApp::textoScript() under bash on temporary
 * installations and judges it by its exit code, its log, the files on disk and the build that
 * opens afterwards. Escenario builds the installation, writes the script and the zip into one work
 * folder, and starts the script with an environment of its own. Fake programs leave a mark file
 * named after their build, which is how a test knows what was opened. Variables such as DETENER_EN
 * and SIN_INTERCAMBIO, put in Escenario::extra before the run, steer the script into kills,
 * failures and limits. The last two tests go through ActualizacionApp itself, first its launcher
 * and then the whole path from manifest to opened program.
 */
#include "ActualizacionApp.h"
#include "ApoyoPruebas.h"

#include <QGuiApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tst_scriptactualizacion {

// The update script run for real on a throwaway installation: a program folder
// whose "velocarainventario" is a tiny shell script that leaves a mark in HOME
// when it is opened, and zips of newer (or broken) program folders.

namespace {
// Creates missing parent folders and replaces the file's whole content. An empty `permisos` means
// the mode is left as the system gave it, so a file that must be executable has to ask for it. A
// short write counts as failure.
bool escribir(const QString &ruta, const QByteArray &datos, QFileDevice::Permissions permisos = {})
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
        return false;
    // Closing flushes Qt's buffer, so the content has been handed over before the mode changes.
    f.close();
    return permisos == QFileDevice::Permissions() || f.setPermissions(permisos);
}

// Mode 0755: the owner may write, everyone may read and execute.
const QFileDevice::Permissions kEjecutable = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;
// Mode 0644: the same without any execute bit, which Zip::SinEjecutable relies on.
const QFileDevice::Permissions kSoloLectura = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// A program folder of build `build`. Opening it writes its environment to
// "$HOME/abierto-<build>".
bool crearPrograma(const QString &carpeta, const QByteArray &build, const QByteArray &dato,
                   QFileDevice::Permissions permisos = kEjecutable)
{
    // For build "58" the program is a shell script running `env > "$HOME/abierto-58"`. Only the
    // program file takes `permisos`. BUILD ends in a newline, which is why the tests compare it
    // with "58\n" and not "58".
    return escribir(carpeta + QStringLiteral("/velocarainventario"),
                    "#!/bin/sh\nenv > \"$HOME/abierto-" + build + "\"\n", permisos)
        && escribir(carpeta + QStringLiteral("/BUILD"), build + '\n')
        && escribir(carpeta + QStringLiteral("/dato.txt"), dato);
}

// Zips `entradas` (relative to `origen`) into `zip`, links stored as links.
bool comprimir(const QString &origen, const QStringList &entradas, const QString &zip)
{
    // zip runs inside `origen`, so entry names are stored exactly as given, "../fuera.txt"
    // included. It adds to an archive that already exists, so a caller that reuses a path must
    // remove the old file first.
    QProcess p;
    p.setWorkingDirectory(origen);
    p.start(QStringLiteral("zip"), QStringList{QStringLiteral("-qry"), zip} + entradas);
    // The exit status is checked before the exit code, because the code means nothing when the
    // process was killed by a signal.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Rewrites every entry's declared unpacked size (local and central headers)
// to at most `declarado` bytes: a zip that lies about what it unpacks to.
bool mentirTamanos(const QString &zip, quint32 declarado)
{
    // The archive is patched in memory and written back over itself. Only the declared sizes
    // change; the packed data stays as zip wrote it, so the entries still unpack to their full
    // length.
    QByteArray b = contenidoArchivo(zip);
    // Finds each occurrence of a header signature and lowers the 32-bit field `desplazamiento`
    // bytes after its start. The search resumes past the four signature bytes, and stops when the
    // field would run beyond the end of the data.
    const auto reescribir = [&](const QByteArray &firma, int desplazamiento) {
        for (qsizetype i = b.indexOf(firma); i >= 0; i = b.indexOf(firma, i + 4)) {
            if (i + desplazamiento + 4 > b.size())
                return;
            quint32 v = 0;
            // Copied byte by byte because the field can lie at any offset, aligned or not. Zip
            // numbers are little-endian, hence the conversions in both directions.
            memcpy(&v, b.constData() + i + desplazamiento, 4);
            // Sizes already under the limit are kept: with `declarado` 1000, a 60000-byte entry
            // becomes 1000 while the 3 bytes of a BUILD file stay 3.
            v = qMin(qFromLittleEndian(v), declarado);
            v = qToLittleEndian(v);
            memcpy(b.data() + i + desplazamiento, &v, 4);
        }
    };
    // The unpacked size sits 22 bytes into a local header and 24 into a central one, which has an
    // extra two-byte version field before it. Both are changed so that the two declarations agree.
    reescribir(QByteArray("PK\x03\x04", 4), 22);
    reescribir(QByteArray("PK\x01\x02", 4), 24);
    return escribir(zip, b);
}

// The id of a process that has already ended.
qint64 pidTerminado()
{
    // Gives the script a program that has already closed, so its wait ends at once. The id must be
    // read between start and finish, since QProcess reports 0 once the process is over.
    // waitForFinished also reaps the child, so no zombie keeps the id in use.
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// The ids of the running `sleep` processes whose parent is `padre`.
QSet<qint64> pausasDe(qint64 padre)
{
    // Takes a snapshot of /proc, so a pause that starts and ends between two calls is missed.
    // Callers gather the results of several calls.
    QSet<qint64> pausas;
    const QStringList procesos = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &nombre : procesos) {
        bool numero = false;
        // /proc also holds folders that are not processes; a name that is not a whole number is
        // skipped.
        const qint64 pid = nombre.toLongLong(&numero);
        if (!numero)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and this open. It is then simply left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": comm may hold spaces and parentheses.
        const QByteArray linea = stat.readAll();
        // The first opening and the last closing parenthesis enclose the name, whatever characters
        // it holds.
        const qsizetype abre = linea.indexOf('('), cierra = linea.lastIndexOf(')');
        if (abre < 0 || cierra < abre)
            continue;
        // Skips the parenthesis and the space after it. From "812 (sleep) S 790 ..." this leaves
        // "S" at index 0 and the parent "790" at index 1.
        const QList<QByteArray> resto = linea.mid(cierra + 2).split(' ');
        // Zombies (state Z) are not counted: they have finished pausing and wait to be reaped.
        if (linea.mid(abre + 1, cierra - abre - 1) == "sleep" && resto.size() > 1 && resto[0] != "Z"
            && resto[1].toLongLong() == padre)
            pausas.insert(pid);
    }
    return pausas;
}

// The kinds of zip prepararZip can build. Nuevo and EnlaceDentro must install; the others each
// have a row in unaFallaDejaLaInstalacionYLaAbre_data and must be refused.
enum class Zip {
    Nuevo,
    Corrupto,
    SinCarpeta,
    DosCarpetas,
    SinEjecutable,
    SinBuild,
    BuildNoNumerico,
    MismaCompilacion,
    CompilacionAnterior,
    SaleDeLaCarpeta,
    EnlaceAbsolutoFuera,
    EnlaceRelativoFuera,
    EnlaceDentro,
};

// One installation: the installed build 57 in a path with spaces, the work
// folder with the script written out, and the home that receives the marks.
struct Escenario
{
    // Must stay the first member: `hogar` and `instalacion` are initialised from it in declaration
    // order. It is also destroyed last, and takes the whole tree with it.
    QTemporaryDir raiz;
    QString hogar = raiz.filePath(QStringLiteral("hogar"));
    // The spaces make an unquoted use of the path in the script show up as a failure.
    QString instalacion = raiz.filePath(QStringLiteral("mis programas/Velocara Inventario"));
    QString trabajo;
    QString script;
    QString zip;

    // Results are not checked here. A scenario that could not be built shows up in the first check
    // of the test that uses it.
    Escenario()
    {
        QDir().mkpath(hogar);
        QDir().mkpath(raiz.filePath(QStringLiteral("tmp")));
        crearPrograma(instalacion, "57", "vieja");
        // A file the new version does not have. Once it is gone, the folder was replaced and not
        // merely written over.
        escribir(instalacion + QStringLiteral("/solo-vieja.txt"), "x");
        // Script, zip and log share this folder, so log() and sinRestos() look for the script's
        // output here.
        trabajo = ActualizacionApp::crearCarpetaDeTrabajo(raiz.filePath(QStringLiteral("tmp")));
        script = trabajo + QStringLiteral("/actualizar.sh");
        zip = trabajo + QStringLiteral("/nueva.zip");
        escribir(script, ActualizacionApp::textoScript(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ExeOwner);
    }

    // Lays out a program under "fuente" and packs it, giving false as soon as one step fails.
    // "fuente" and the zip are not emptied first, so it is meant to be called once per Escenario.
    // `relleno` is used by Zip::Nuevo alone.
    bool prepararZip(Zip tipo, const QByteArray &relleno = {})
    {
        const QString fuente = raiz.filePath(QStringLiteral("fuente"));
        const QString nueva = fuente + QStringLiteral("/velocara-inventario");
        switch (tipo) {
        // Starts with a real zip signature, so a look at the first four bytes is not enough to
        // turn it down.
        case Zip::Corrupto:
            return escribir(zip, QByteArray("PK\x03\x04 esto no es un zip ") + QByteArray(200, 'z'));
        // The program's files lie at the top of the zip, without a folder around them.
        case Zip::SinCarpeta:
            return crearPrograma(fuente, "58", "nueva")
                && comprimir(fuente, {QStringLiteral("velocarainventario"), QStringLiteral("BUILD")}, zip);
        case Zip::DosCarpetas:
            return crearPrograma(nueva, "58", "nueva") && crearPrograma(fuente + QStringLiteral("/otra"), "58", "x")
                && comprimir(fuente, {QStringLiteral("velocara-inventario"), QStringLiteral("otra")}, zip);
        // zip records Unix modes, so the missing execute bit survives the packing and the
        // unpacking.
        case Zip::SinEjecutable:
            return crearPrograma(nueva, "58", "nueva", kSoloLectura)
                && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
        case Zip::SinBuild:
            return crearPrograma(nueva, "58", "nueva") && QFile::remove(nueva + QStringLiteral("/BUILD"))
                && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
        // Starts with a number greater than 57, so a reader that took just the leading digits
        // would accept it.
        case Zip::BuildNoNumerico:
            return crearPrograma(nueva, "58", "nueva") && escribir(nueva + QStringLiteral("/BUILD"), "58-beta\n")
                && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
        // Equal to the installed build: the new one has to be strictly greater, so 57 over 57 is
        // refused just like 56.
        case Zip::MismaCompilacion:
            return crearPrograma(nueva, "57", "nueva") && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
        case Zip::CompilacionAnterior:
            return crearPrograma(nueva, "56", "nueva") && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
        case Zip::SaleDeLaCarpeta:
            // An entry named "../fuera.txt" next to the program folder.
            return crearPrograma(nueva, "58", "nueva") && escribir(raiz.filePath(QStringLiteral("fuera.txt")), "f")
                && comprimir(fuente, {QStringLiteral("velocara-inventario"), QStringLiteral("../fuera.txt")}, zip);
        case Zip::EnlaceAbsolutoFuera:
            // lib -> /etc
            return crearPrograma(nueva, "58", "nueva") && QFile::link(QStringLiteral("/etc"), nueva + QStringLiteral("/lib"))
                && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
        // From "velocara-inventario/lib", three steps up lead past the program and past "fuente".
        // The file need not exist, because the link is stored as its text.
        case Zip::EnlaceRelativoFuera:
            // Through a folder of its own and up, out of the program.
            return crearPrograma(nueva, "58", "nueva") && QDir().mkpath(nueva + QStringLiteral("/lib"))
                && QFile::link(QStringLiteral("../../../fuera.txt"), nueva + QStringLiteral("/lib/libx.so"))
                && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
        case Zip::EnlaceDentro:
            // A library's usual name links to its versioned file, beside it.
            return crearPrograma(nueva, "58", "nueva") && QDir().mkpath(nueva + QStringLiteral("/lib"))
                && escribir(nueva + QStringLiteral("/lib/libx.so.1"), "biblioteca")
                && QFile::link(QStringLiteral("libx.so.1"), nueva + QStringLiteral("/lib/libx.so"))
                && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
        // Leaves the switch for the common ending, where the optional filler is added. The switch
        // has no default, so a compiler that checks enums can point out a kind without a case.
        case Zip::Nuevo:
            break;
        }
        return crearPrograma(nueva, "58", "nueva")
            && (relleno.isEmpty() || escribir(nueva + QStringLiteral("/datos.bin"), relleno))
            && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
    }

    // Added to the script's environment.
    QProcessEnvironment extra;

    // Begins with `extra` and sets PATH and HOME afterwards, so a test cannot change those two
    // through it. Nothing is inherited from the test process. NO_ABRIR is present only when the
    // program must stay closed.
    QProcessEnvironment entorno(bool abrir = true) const
    {
        QProcessEnvironment e = extra;
        e.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin"));
        e.insert(QStringLiteral("HOME"), hogar);
        if (!abrir)
            e.insert(QStringLiteral("NO_ABRIR"), QStringLiteral("1"));
        return e;
    }

    // Starts the script and returns without waiting, for tests that watch it or expect it to be
    // killed. Its arguments are the process to wait for, the zip and the folder to update; an
    // empty `destino` stands for this installation.
    void empezar(QProcess &p, const QString &pid, bool abrir = true, const QString &destino = {}) const
    {
        p.setProcessEnvironment(entorno(abrir));
        p.start(QStringLiteral("/bin/bash"),
                {script, pid, zip, destino.isEmpty() ? instalacion : destino});
    }

    // Runs the script to its end. The tests expect 0 for an installed update, 1 for one that was
    // refused or failed, and 2 for bad arguments. A timeout or a death by signal gives -1, which
    // matches none of them.
    int correr(const QString &pid, bool abrir = true, const QString &destino = {}) const
    {
        QProcess p;
        empezar(p, pid, abrir, destino);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }

    QString log() const { return QString::fromUtf8(contenidoArchivo(trabajo + QStringLiteral("/actualizacion.log"))); }
    // Read through the installed path, while dato() goes through the resolved program. Together
    // they show whether the installation's stated build and the files really in use agree.
    QByteArray build() const { return contenidoArchivo(instalacion + QStringLiteral("/BUILD")); }
    // The folder the installed program really runs from, and its data.
    QString enUso() const { return QFileInfo(instalacion + QStringLiteral("/velocarainventario")).canonicalPath(); }
    QByteArray dato() const { return contenidoArchivo(enUso() + QStringLiteral("/dato.txt")); }
    // Starts the installed program as a launcher would and says which build
    // opened, or an empty text when none did.
    QByteArray arrancar() const
    {
        // Old marks go first, or the mark of an earlier run would pass for this start. A test that
        // uses another build number must add it here and in the loop below.
        for (const char *b : {"57", "58", "59"})
            QFile::remove(hogar + QStringLiteral("/abierto-") + QLatin1String(b));
        QProcess p;
        // Uses the default environment, without NO_ABRIR and with HOME set to `hogar`, where the
        // mark is then looked for.
        p.setProcessEnvironment(entorno());
        p.start(instalacion + QStringLiteral("/velocarainventario"), {});
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        for (const char *b : {"57", "58", "59"}) {
            if (abierto(b))
                return b;
        }
        return {};
    }
    // A zip of build 59, for a second update.
    bool prepararZip59()
    {
        // A source folder of its own, so no file of build 58 slips into the zip of build 59.
        const QString fuente = raiz.filePath(QStringLiteral("fuente59"));
        QFile::remove(zip); // zip would add to an archive left in place
        return crearPrograma(fuente + QStringLiteral("/velocara-inventario"), "59", "tercera")
            && comprimir(fuente, {QStringLiteral("velocara-inventario")}, zip);
    }
    // What an installation that keeps its versions inside it holds: the
    // version in use and the links, nothing else.
    QStringList contenido() const
    {
        // System makes QDir list dangling links too, and Hidden the dot files, so a leftover of
        // either kind breaks the comparison.
        QStringList c = QDir(instalacion).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        // The sort is case-sensitive: "BUILD" comes before "actual" in the expected lists.
        c.sort();
        return c;
    }
    bool abierto(const char *build) const { return QFile::exists(hogar + QStringLiteral("/abierto-") + QLatin1String(build)); }
    // True when neither sibling folder of the installation (".anterior", ".nueva") remains and the
    // work folder holds no "desempaque.*" entry. The zip is not looked at, since a refused one is
    // kept on purpose.
    bool sinRestos() const
    {
        return !QFileInfo::exists(instalacion + QStringLiteral(".anterior"))
            && !QFileInfo::exists(instalacion + QStringLiteral(".nueva"))
            && QDir(trabajo).entryList({QStringLiteral("desempaque.*")}, QDir::AllEntries | QDir::Hidden).isEmpty();
    }
};

// Pseudo-random bytes hardly compress, so the zip stays about as large as `n`. The fixed seed
// yields the same content on every run.
QByteArray relleno(qint64 n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator generador(58);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char(generador.bounded(256));
    return b;
}

// What ActualizacionApp is told about its surroundings in the full update test. terminar() counts
// the call and does not quit, so the test process lives on to check the result. buildActual()
// matches the 57 that Escenario installs.
struct PlataformaDePrueba : PlataformaActualizacion
{
    QString programa;
    QString temporal;
    qint64 pid = 0;
    int terminaciones = 0;
    qint64 buildActual() const override { return 57; }
    QString carpetaPrograma() const override { return programa; }
    QString carpetaTemporal() const override { return temporal; }
    qint64 idProceso() const override { return pid; }
    void abrirDescarga(const QUrl &) override { }
    void terminar() override { ++terminaciones; }
};
} // namespace

} // namespace tst_scriptactualizacion
// The macro must be used at global scope, so the namespace is closed before it and opened again
// after. It lets Zip be a column of a QtTest data table.
Q_DECLARE_METATYPE(tst_scriptactualizacion::Zip)
namespace tst_scriptactualizacion {

// Tests that run the script each build their own Escenario, so no files or variables pass from one
// to the next. QtTest calls a slot ending in _data first and then runs its partner once per row.
class TestScriptActualizacion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Skipping inside initTestCase skips the whole class, so a machine without these tools
        // reports a skip and not a row of failures.
        for (const char *herramienta : {"zip", "unzip", "setsid"}) {
            if (QStandardPaths::findExecutable(QLatin1String(herramienta)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("Falta %1 (lo instala scripts/test)").arg(QLatin1String(herramienta))));
        }
    }

    void reemplazaLaInstalacionYAbreLaNueva()
    {
        Escenario e;
        QVERIFY(!e.trabajo.isEmpty());
        QVERIFY(e.prepararZip(Zip::Nuevo));
        QCOMPARE(e.correr(QString::number(pidTerminado())), 0);

        QCOMPARE(e.build(), "58\n");
        QCOMPARE(contenidoArchivo(e.instalacion + QStringLiteral("/dato.txt")), "nueva");
        QVERIFY(!QFile::exists(e.instalacion + QStringLiteral("/solo-vieja.txt"))); // the old folder is gone whole
        QVERIFY(QFileInfo(e.instalacion + QStringLiteral("/velocarainventario")).isExecutable());
        QVERIFY(e.sinRestos());
        // A successful run deletes the zip; a refused one leaves it, as the failure test checks.
        QVERIFY(!QFile::exists(e.zip));

        // The log is compared line by line: the first must start with "== " and end with the
        // installation's path, whatever stands between.
        const QStringList lineas = e.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lineas.size() >= 2);
        QVERIFY(lineas.first().startsWith(QLatin1String("== ")));
        QVERIFY(lineas.first().endsWith(QStringLiteral(" actualizando ") + e.instalacion));
        QVERIFY(lineas.contains(QStringLiteral("actualizada")));
        QVERIFY(lineas.contains(QStringLiteral("compilación 57 -> 58")));
        // Polled, because the script's end says nothing about whether the program it opened has
        // written its mark yet.
        QTRY_VERIFY(e.abierto("58"));
        QVERIFY(!e.abierto("57"));
    }

    // A link that stays inside the program folder (a library's usual name) is installed as it came.
    void unEnlaceDentroDeLaCarpetaSeInstala()
    {
        Escenario e;
        QVERIFY(e.prepararZip(Zip::EnlaceDentro));
        QCOMPARE(e.correr(QString::number(pidTerminado())), 0);
        QCOMPARE(e.build(), "58\n");
        // Both halves matter: it must still be a link, not a copy, and it must lead to the
        // library's content.
        const QFileInfo enlace(e.instalacion + QStringLiteral("/lib/libx.so"));
        QVERIFY(enlace.isSymLink());
        QCOMPARE(contenidoArchivo(enlace.filePath()), "biblioteca");
    }

    void unaFallaDejaLaInstalacionYLaAbre_data()
    {
        QTest::addColumn<Zip>("zip");
        // Matched as a whole line of the log, so changing a message in the script means changing
        // it here too.
        QTest::addColumn<QString>("linea");
        QTest::newRow("zip corrupto") << Zip::Corrupto << "no se pudo descomprimir";
        QTest::newRow("archivos sueltos") << Zip::SinCarpeta << "el zip no trae el programa";
        QTest::newRow("dos carpetas") << Zip::DosCarpetas << "el zip no trae el programa";
        QTest::newRow("entrada fuera de la carpeta") << Zip::SaleDeLaCarpeta << "el zip no trae el programa";
        QTest::newRow("enlace absoluto fuera") << Zip::EnlaceAbsolutoFuera
                                               << "el zip trae un enlace que sale de la carpeta del programa";
        QTest::newRow("enlace relativo fuera") << Zip::EnlaceRelativoFuera
                                               << "el zip trae un enlace que sale de la carpeta del programa";
        QTest::newRow("programa no ejecutable") << Zip::SinEjecutable << "el zip no trae velocarainventario ejecutable";
        QTest::newRow("sin BUILD") << Zip::SinBuild << "el programa nuevo no dice su compilación";
        QTest::newRow("BUILD no numérico") << Zip::BuildNoNumerico << "el programa nuevo no dice su compilación";
        QTest::newRow("misma compilación") << Zip::MismaCompilacion
                                           << "la compilación 57 no es más reciente que la instalada (57)";
        QTest::newRow("compilación anterior") << Zip::CompilacionAnterior
                                              << "la compilación 56 no es más reciente que la instalada (57)";
    }
    void unaFallaDejaLaInstalacionYLaAbre()
    {
        QFETCH(Zip, zip);
        QFETCH(QString, linea);
        Escenario e;
        QVERIFY(e.prepararZip(zip));
        // After a refusal the rest of the test checks that nothing moved: build, data, the old
        // version's own file, and no leftovers.
        QCOMPARE(e.correr(QString::number(pidTerminado())), 1);

        QCOMPARE(e.build(), "57\n");
        QCOMPARE(contenidoArchivo(e.instalacion + QStringLiteral("/dato.txt")), "vieja");
        QVERIFY(QFile::exists(e.instalacion + QStringLiteral("/solo-vieja.txt")));
        QVERIFY(e.sinRestos());
        QVERIFY(QFile::exists(e.zip)); // kept for a look
        // Where "../fuera.txt" would land if it were unpacked from inside the installation folder.
        QVERIFY(!QFile::exists(e.raiz.filePath(QStringLiteral("mis programas/fuera.txt"))));
        const QStringList lineas = e.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lineas.contains(linea), qPrintable(e.log()));
        QVERIFY(!lineas.contains(QStringLiteral("actualizada")));
        QTRY_VERIFY(e.abierto("57"));
        QVERIFY(!e.abierto("58"));
    }

    void esperaAQueElProgramaTermine()
    {
        Escenario e;
        QVERIFY(e.prepararZip(Zip::Nuevo));
        QProcess vivo;
        // Plays the program that is still open. It must outlast the 20 seconds allowed below, or
        // the script would be free to go on by itself. Its parent is the test, so pausasDe does
        // not count it among the script's pauses.
        vivo.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(vivo.waitForStarted());
        QProcess script;
        e.empezar(script, QString::number(vivo.processId()));
        QVERIFY(script.waitForStarted());

        // Two pauses of the script, each after it found the program still
        // running, and it has done nothing else.
        QSet<qint64> pausas;
        // Each poll adds the ids seen to the set, so two different `sleep` children mean two
        // rounds of waiting. If the script ends early the wait stops as well, and the state check
        // after it reports that.
        QVERIFY2(QTest::qWaitFor([&] {
            pausas.unite(pausasDe(script.processId()));
            return pausas.size() >= 2 || script.state() != QProcess::Running;
        }, 20000), qPrintable(e.log()));
        QCOMPARE(script.state(), QProcess::Running);
        QCOMPARE(e.build(), "57\n");
        QVERIFY(!e.log().contains(QLatin1String("actualizada")));

        vivo.kill();
        QVERIFY(vivo.waitForFinished()); // reaped: the id is gone
        QVERIFY(script.waitForFinished(60000));
        QCOMPARE(script.exitCode(), 0);
        QCOMPARE(e.build(), "58\n");
    }

    void recuperaUnaVersionQueQuedoApartada()
    {
        Escenario e;
        QVERIFY(e.prepararZip(Zip::Nuevo));
        // Sets the stage of an update cut off midway: nothing at the installed path, the old
        // version beside it as ".anterior". The script must put it back before it can compare
        // builds and update.
        QVERIFY(QDir().rename(e.instalacion, e.instalacion + QStringLiteral(".anterior")));
        QCOMPARE(e.correr(QString::number(pidTerminado()), /*abrir=*/false), 0);
        QVERIFY(e.log().contains(QStringLiteral("se recuperó la versión apartada")));
        QCOMPARE(e.build(), "58\n");
        QVERIFY(e.sinRestos());
    }

    // Killed at any step of the swap, the installed path still holds a whole
    // program (the old one or the new one), which a later update takes on.
    void unSIGKILLDuranteElCambioDejaUnProgramaEntero_data()
    {
        // `paso` is the value given to DETENER_EN, the step at which the script's run is cut off
        // by a kill.
        QTest::addColumn<QString>("paso");
        QTest::newRow("antes de cambiar") << "antes";
        QTest::newRow("recién cambiada") << "intercambiada";
    }
    void unSIGKILLDuranteElCambioDejaUnProgramaEntero()
    {
        QFETCH(QString, paso);
        Escenario e;
        QVERIFY(e.prepararZip(Zip::Nuevo));
        e.extra.insert(QStringLiteral("DETENER_EN"), paso);
        QProcess p;
        e.empezar(p, QString::number(pidTerminado()), /*abrir=*/false);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit); // killed
        QVERIFY(QFileInfo(e.instalacion + QStringLiteral("/velocarainventario")).isExecutable());
        const QByteArray build = e.build();
        QVERIFY2(build == "57\n" || build == "58\n", build.constData());
        // Program, BUILD and data have to come from the same version; a mix of 57 and 58 fails
        // here.
        QCOMPARE(contenidoArchivo(e.instalacion + QStringLiteral("/dato.txt")), build == "58\n" ? "nueva" : "vieja");

        // The next run finishes the work and leaves nothing behind.
        if (build == "57\n") {
            // Without the stop variable, this run goes through. It is done only when 57 is still
            // installed, since over 58 the same zip would be refused as not newer.
            e.extra.clear();
            QCOMPARE(e.correr(QString::number(pidTerminado()), false), 0);
            QCOMPARE(e.build(), "58\n");
        }
    }

    // Where the file system cannot exchange two folders, the installation keeps
    // its versions inside it. Killed at any step, its program still starts
    // whole (the old version or the new one, each with its own files), and the
    // next run finishes the work.
    void sinIntercambioUnSIGKILLDejaUnProgramaQueArranca_data()
    {
        QTest::addColumn<QString>("paso");
        // The build that must start after a kill at that step. It changes at the last row alone:
        // with "actual" already pointing to the new version the program is still the old one,
        // until its own name becomes a link.
        QTest::addColumn<QByteArray>("abre");
        QTest::newRow("antes de copiar dentro") << "antes" << QByteArray("57");
        QTest::newRow("copiada dentro") << "copiada" << QByteArray("57");
        QTest::newRow("enlace actual cambiado") << "cambiada" << QByteArray("57");
        QTest::newRow("programa enlazado") << "programa" << QByteArray("58");
    }
    void sinIntercambioUnSIGKILLDejaUnProgramaQueArranca()
    {
        QFETCH(QString, paso);
        QFETCH(QByteArray, abre);
        Escenario e;
        QVERIFY(e.prepararZip(Zip::Nuevo));
        // Makes the script take the way without a folder exchange, whatever the file system under
        // the temporary folder can do.
        e.extra.insert(QStringLiteral("SIN_INTERCAMBIO"), QStringLiteral("1"));
        e.extra.insert(QStringLiteral("DETENER_EN"), paso);
        QProcess p;
        e.empezar(p, QString::number(pidTerminado()), false);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit); // killed

        // The program is really started, not just looked at, so a link that leads nowhere fails
        // too. The next check ties the data to the build that opened.
        QCOMPARE(e.arrancar(), abre);
        QCOMPARE(e.dato(), abre == "58" ? QByteArray("nueva") : QByteArray("vieja"));

        // The same update again: it finishes what was left, or, where the new
        // version already runs, finds nothing newer and only tidies up.
        e.extra.remove(QStringLiteral("DETENER_EN"));
        // SIN_INTERCAMBIO stays set, so the work is finished the same way it began. The result is
        // 1 when 58 already runs, because 58 is not greater than 58.
        QCOMPARE(e.correr(QString::number(pidTerminado()), false), abre == "58" ? 1 : 0);
        QCOMPARE(e.build(), "58\n");
        QCOMPARE(e.arrancar(), QByteArray("58"));
        QCOMPARE(e.dato(), "nueva");
        // The old version's loose files, "dato.txt" and "solo-vieja.txt", must be gone from the
        // top folder as well.
        QCOMPARE(e.contenido(), (QStringList{QStringLiteral("BUILD"), QStringLiteral("actual"),
                                             QStringLiteral("compilacion-58"), QStringLiteral("velocarainventario")}));
        QVERIFY(e.sinRestos());
    }

    // Without the exchange a plain folder becomes one that keeps its versions
    // inside it, and stays so: the next update swaps the link again, whether
    // or not the exchange is there. When the new version cannot be put in
    // place, the installation is left as it was and opened.
    void sinIntercambioLaInstalacionGuardaSusVersiones_data()
    {
        QTest::addColumn<bool>("falla");
        QTest::newRow("se pone la nueva") << false;
        QTest::newRow("no se puede poner: queda la anterior") << true;
    }
    void sinIntercambioLaInstalacionGuardaSusVersiones()
    {
        QFETCH(bool, falla);
        Escenario e;
        QVERIFY(e.prepararZip(Zip::Nuevo));
        e.extra.insert(QStringLiteral("SIN_INTERCAMBIO"), QStringLiteral("1"));
        if (falla) {
            // Makes the step that puts the new version in place fail, so the script has to undo
            // what it had done so far.
            e.extra.insert(QStringLiteral("FALLAR_EN"), QStringLiteral("poner"));
            QCOMPARE(e.correr(QString::number(pidTerminado())), 1);
            QVERIFY2(e.log().contains(QStringLiteral("no se pudo poner la nueva; queda la anterior")), qPrintable(e.log()));
            QTRY_VERIFY(e.abierto("57"));
            QCOMPARE(e.build(), "57\n");
            QCOMPARE(e.dato(), "vieja");
            // The program is a plain file again and neither "actual" nor a version folder remains:
            // no half-made layout for a later run to trip over.
            QVERIFY(!QFileInfo(e.instalacion + QStringLiteral("/velocarainventario")).isSymLink());
            QVERIFY(QFile::exists(e.instalacion + QStringLiteral("/solo-vieja.txt")));
            QVERIFY(!QFileInfo::exists(e.instalacion + QStringLiteral("/actual")));
            QVERIFY(!QFileInfo::exists(e.instalacion + QStringLiteral("/compilacion-58")));
            QVERIFY(e.sinRestos());
            return;
        }
        QCOMPARE(e.correr(QString::number(pidTerminado())), 0);
        QVERIFY2(e.log().contains(QStringLiteral("compilación 57 -> 58")), qPrintable(e.log()));
        QTRY_VERIFY(e.abierto("58"));
        QCOMPARE(e.build(), "58\n");
        QCOMPARE(e.dato(), "nueva");
        QCOMPARE(e.contenido(), (QStringList{QStringLiteral("BUILD"), QStringLiteral("actual"),
                                             QStringLiteral("compilacion-58"), QStringLiteral("velocarainventario")}));
        QVERIFY(e.sinRestos());
        // The program, run from the version folder, knows its installation.
        QCOMPARE(ActualizacionApp::carpetaInstalacion(e.enUso()), QFileInfo(e.instalacion).canonicalFilePath());
        // The question is asked about the installation found from the version folder, which is the
        // one an update would have to write to.
        QVERIFY(ActualizacionApp::puedeActualizarse(ActualizacionApp::carpetaInstalacion(e.enUso())));

        // The next update, with the exchange available this time.
        e.extra.clear();
        // Clearing `extra` makes the exchange available again, yet the expected content below
        // keeps the same layout: "compilacion-59" has taken the place of "compilacion-58".
        QVERIFY(e.prepararZip59());
        QCOMPARE(e.correr(QString::number(pidTerminado()), false), 0);
        QVERIFY2(e.log().contains(QStringLiteral("compilación 58 -> 59")), qPrintable(e.log()));
        QCOMPARE(e.build(), "59\n");
        QCOMPARE(e.dato(), "tercera");
        QCOMPARE(e.arrancar(), QByteArray("59"));
        QCOMPARE(e.contenido(), (QStringList{QStringLiteral("BUILD"), QStringLiteral("actual"),
                                             QStringLiteral("compilacion-59"), QStringLiteral("velocarainventario")}));
        QVERIFY(e.sinRestos());
    }

    // Links this script did not make are not taken for an installation that
    // keeps its versions inside it.
    void unaCarpetaSinLosEnlacesEsLaInstalacion()
    {
        // The links are added one at a time, and after each step the folder passed in must come
        // back unchanged. In the last step both names exist, but the program link resolves to
        // another folder, so their presence alone proves nothing.
        QTemporaryDir raiz;
        const QString programa = raiz.filePath(QStringLiteral("inst/compilacion-58"));
        QVERIFY(crearPrograma(programa, "58", "x"));
        QCOMPARE(ActualizacionApp::carpetaInstalacion(programa), programa); // no links at all
        QVERIFY(QFile::link(QStringLiteral("compilacion-58"), raiz.filePath(QStringLiteral("inst/actual"))));
        QCOMPARE(ActualizacionApp::carpetaInstalacion(programa), programa); // no program link
        QVERIFY(crearPrograma(raiz.filePath(QStringLiteral("otra")), "1", "y"));
        QVERIFY(QFile::link(raiz.filePath(QStringLiteral("otra/velocarainventario")),
                            raiz.filePath(QStringLiteral("inst/velocarainventario"))));
        QCOMPARE(ActualizacionApp::carpetaInstalacion(programa), programa); // the link leads elsewhere
    }

    // The zip's modes are not installed as they are: folders and executables
    // 0755, the rest 0644, never setuid or writable by others.
    void seInstalaConPermisosSeguros()
    {
        Escenario e;
        const QString fuente = e.raiz.filePath(QStringLiteral("fuente"));
        const QString nueva = fuente + QStringLiteral("/velocara-inventario");
        // Qt's flags use one hexadecimal digit each for owner, user, group and others, so 0x7777
        // is rwx for everybody, and 0x6666 below is rw.
        const auto todos = QFileDevice::Permissions(0x7777);
        QVERIFY(crearPrograma(nueva, "58", "nueva", todos));
        QVERIFY(QFile::setPermissions(nueva + QStringLiteral("/dato.txt"), QFileDevice::Permissions(0x6666)));
        QVERIFY(QFile::setPermissions(nueva, todos));
        // Qt's permission flags have no setuid bit, so it is set with chmod directly.
        QVERIFY(::chmod(QFile::encodeName(nueva + QStringLiteral("/velocarainventario")).constData(), 04777) == 0);
        QVERIFY(comprimir(fuente, {QStringLiteral("velocara-inventario")}, e.zip));
        QCOMPARE(e.correr(QString::number(pidTerminado()), false), 0);
        QCOMPARE(e.build(), "58\n");
        // The mask keeps the setuid, setgid and sticky bits, so a surviving 04755 does not pass
        // for 0755. If stat fails, the zeroed struct gives mode 0, which matches no expected
        // value.
        const auto modo = [](const QString &ruta) {
            struct stat datos{};
            ::stat(QFile::encodeName(ruta).constData(), &datos);
            return datos.st_mode & 07777;
        };
        QCOMPARE(modo(e.instalacion), 0755u);
        QCOMPARE(modo(e.instalacion + QStringLiteral("/velocarainventario")), 0755u);
        QCOMPARE(modo(e.instalacion + QStringLiteral("/dato.txt")), 0644u);
        QCOMPARE(modo(e.instalacion + QStringLiteral("/BUILD")), 0644u);
    }

    // What the zip declares is checked before anything is unpacked.
    void unZipQueDesbordaNoSeDescomprime_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("limite");
        QTest::addColumn<QString>("linea");
        QTest::newRow("demasiados archivos") << "LIMITE_ENTRADAS" << "3" << "el zip trae demasiados archivos";
        // 100000 is half of the 200000 zero bytes in the filler, while the packed zip is far below
        // it. The unpacked size is what counts, not the download's.
        QTest::newRow("demasiados bytes") << "LIMITE_BYTES" << "100000"
                                          << "el zip es demasiado grande al descomprimirlo";
    }
    void unZipQueDesbordaNoSeDescomprime()
    {
        QFETCH(QString, variable);
        QFETCH(QString, limite);
        QFETCH(QString, linea);
        Escenario e;
        // Four entries, 200 kB unpacked, a few hundred bytes packed.
        QVERIFY(e.prepararZip(Zip::Nuevo, QByteArray(200000, '\0')));
        // The limit is lowered through the environment, so no huge zip is needed to reach it.
        e.extra.insert(variable, limite);
        QCOMPARE(e.correr(QString::number(pidTerminado()), false), 1);
        QVERIFY2(e.log().contains(linea), qPrintable(e.log()));
        QCOMPARE(e.build(), "57\n");
        QVERIFY(e.sinRestos());
        // A limit can only be lowered: a larger one is ignored.
        e.extra.insert(variable, QStringLiteral("99999999999"));
        // Runs on the same zip, which the refusal left in place. It fits the script's own limits,
        // so it installs once the low value is replaced.
        QCOMPARE(e.correr(QString::number(pidTerminado()), false), 0);
        QCOMPARE(e.build(), "58\n");
    }

    // A zip whose headers declare 1 kB per entry but unpack to far more: the
    // bytes really unpacked are counted and the update stops at the limit.
    void unZipQueMienteSobreSuTamanoNoSeInstala()
    {
        Escenario e;
        const QString nueva = e.raiz.filePath(QStringLiteral("fuente/velocara-inventario"));
        QVERIFY(crearPrograma(nueva, "58", "nueva"));
        // Four pieces of 60 kB: each under the limit, together over it.
        for (int i = 0; i < 4; ++i)
            QVERIFY(escribir(nueva + QStringLiteral("/pieza%1.bin").arg(i), QByteArray(60000, char('a' + i))));
        QVERIFY(comprimir(e.raiz.filePath(QStringLiteral("fuente")), {QStringLiteral("velocara-inventario")}, e.zip));
        // The four pieces now declare 4000 bytes in all and the small files keep their tiny sizes,
        // well under the 100000 set below. The check of declared sizes lets the zip through, and
        // the count of real bytes has to catch it.
        QVERIFY(mentirTamanos(e.zip, 1000));
        e.extra.insert(QStringLiteral("LIMITE_BYTES"), QStringLiteral("100000"));
        QCOMPARE(e.correr(QString::number(pidTerminado()), false), 1);
        QVERIFY2(e.log().contains(QStringLiteral("el zip es demasiado grande al descomprimirlo")), qPrintable(e.log()));
        QCOMPARE(e.build(), "57\n");
        // This piece fits the limit by itself, so it could have been unpacked before the stop; it
        // must not have reached the installation.
        QVERIFY(!QFileInfo::exists(e.instalacion + QStringLiteral("/pieza0.bin")));
        QVERIFY(e.sinRestos());
        // Under a limit it fits in, the same zip installs.
        e.extra.insert(QStringLiteral("LIMITE_BYTES"), QStringLiteral("300000"));
        QCOMPARE(e.correr(QString::number(pidTerminado()), false), 0);
        QCOMPARE(e.build(), "58\n");
        // The full 60000 bytes, not the 1000 that the header declares.
        QCOMPARE(QFileInfo(e.instalacion + QStringLiteral("/pieza3.bin")).size(), 60000);
    }

    void conNoAbrirNoSeAbreNada()
    {
        Escenario e;
        // A failed update normally opens the old program, which makes this the case where NO_ABRIR
        // has to hold it back.
        QVERIFY(e.prepararZip(Zip::Corrupto));
        QCOMPARE(e.correr(QString::number(pidTerminado()), /*abrir=*/false), 1);
        QVERIFY(e.log().contains(QLatin1String("no se pudo descomprimir")));
        // An absence cannot be polled for, so the test gives a program opened by mistake some time
        // to leave its mark.
        QTest::qWait(300);
        QVERIFY(!e.abierto("57"));
    }

    void argumentosQueNoSeAceptan_data()
    {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("destino");
        // For kill, 0 means the caller's process group and -1 every process it may signal, so
        // neither names one program to wait for.
        QTest::newRow("pid cero") << "0" << QString();
        QTest::newRow("todos los procesos") << "-1" << QString();
        // Reaches the script as a single argument, since QProcess starts bash without a shell in
        // between. It starts with digits, so the whole text has to be checked.
        QTest::newRow("pid con texto") << "12; rm -rf /" << QString();
        // These rows use a well-formed pid, so the destination is the one thing that can cause the
        // refusal.
        QTest::newRow("destino relativo") << "1" << "mis programas/Velocara Inventario";
        QTest::newRow("destino raíz") << "1" << "/";
    }
    void argumentosQueNoSeAceptan()
    {
        QFETCH(QString, pid);
        QFETCH(QString, destino);
        Escenario e;
        QVERIFY(e.prepararZip(Zip::Nuevo));
        // Opening is allowed here, yet nothing may open: a refusal of the arguments comes before
        // any use of the installation, unlike a failed update, which ends with 1 and opens the old
        // program.
        QCOMPARE(e.correr(pid, true, destino), 2);
        QCOMPARE(e.build(), "57\n");
        QVERIFY(QFile::exists(e.zip));
        QTest::qWait(200);
        QVERIFY(!e.abierto("57"));
    }

    // The script started the way the application starts it: detached, in a
    // session of its own, with a minimal environment.
    void lanzadoDesligadoConUnEntornoMinimo()
    {
        Escenario e;
        QVERIFY(e.prepararZip(Zip::Nuevo));
        // Set in the test's own environment, to see whether it leaks into that of the opened
        // program.
        qputenv("VELOCARA_PRUEBA_NO_PASA", "1");
        QVERIFY(ActualizacionApp::lanzarScript(e.script,
                                               {QString::number(pidTerminado()), e.zip, e.instalacion}));
        // lanzarScript takes no environment from Escenario, so the mark appears in the home of the
        // test process and not in `hogar`.
        const QString marca = QDir::homePath() + QStringLiteral("/abierto-58");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marca), 20000);
        // The shell creates the file before `env` writes to it, so its existence is not yet its
        // content.
        QTRY_VERIFY(!contenidoArchivo(marca).isEmpty());
        QCOMPARE(e.build(), "58\n");
        const QStringList entorno = QString::fromUtf8(contenidoArchivo(marca)).split(QLatin1Char('\n'));
        QVERIFY(entorno.contains(QStringLiteral("PATH=/usr/bin:/bin:/usr/sbin:/sbin")));
        QVERIFY(entorno.contains(QStringLiteral("HOME=") + QDir::homePath()));
        QVERIFY(!entorno.contains(QStringLiteral("VELOCARA_PRUEBA_NO_PASA=1")));
        // The next test waits for a mark of the same name in the same folder and would take this
        // one for its own.
        QFile::remove(marca);
    }

    // From the manifest to the new program opened: download, script, swap.
    void deLaVersionPublicadaAlProgramaNuevo()
    {
        Escenario e;
        // The filler pushes the zip over kTamanoMinimo; without it the package would be a few
        // hundred bytes.
        QVERIFY(e.prepararZip(Zip::Nuevo, relleno(1200000)));
        const QByteArray zip = contenidoArchivo(e.zip);
        QVERIFY(zip.size() > ActualizacionApp::kTamanoMinimo);
        // With the local copy gone, the package can reach the script only through the download.
        QFile::remove(e.zip);

        ServidorPrueba servidor;
        QVERIFY(servidor.escuchar());
        const QString url = servidor.base() + QStringLiteral("/descargas/velocara-58.zip");
        // Hash and size are computed from the very bytes the server will hand out, so the entry
        // for Linux describes the download exactly. Build 58 is above the 57 the platform reports,
        // which makes the notice appear.
        const QJsonObject manifiesto{
            {"build", 58},
            {"ios", "https://apps.example/velocara"},
            {"mac", "https://descargas.example/velocara-mac.zip"},
            {"linux",
             QJsonObject{{"url", url},
                         {"sha256", QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex())},
                         {"bytes", zip.size()}}}};
        servidor.cuando("GET", QStringLiteral("/app/version.json"),
                        RespuestaPrueba::json(QJsonDocument(manifiesto).toJson(QJsonDocument::Compact)));
        RespuestaPrueba descarga;
        descarga.cuerpo = zip;
        descarga.tipo = "application/zip";
        servidor.cuando("GET", QStringLiteral("/descargas/velocara-58.zip"), descarga);

        auto plataforma = std::make_unique<PlataformaDePrueba>();
        // Ownership moves into `act` below; this pointer stays valid because `act` lives until the
        // end of the test.
        PlataformaDePrueba *p = plataforma.get();
        p->programa = e.instalacion;
        p->temporal = e.raiz.filePath(QStringLiteral("tmp"));
        // An ended process, not the test itself: the test keeps running, so a script waiting for
        // it would hold back the swap.
        p->pid = pidTerminado();
        ActualizacionApp act(servidor.base(), std::move(plataforma));
        QVERIFY(esperar(act.comprobar(true)));
        QVERIFY(act.mostrarAviso());
        act.actualizar();
        // The application asks to close once. From here on the script works by itself, so what it
        // leaves is polled for.
        QTRY_COMPARE(p->terminaciones, 1);
        QVERIFY(!act.hayError());

        const QString marca = QDir::homePath() + QStringLiteral("/abierto-58");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marca), 20000);
        QFile::remove(marca);
        QCOMPARE(e.build(), "58\n");
        QCOMPARE(contenidoArchivo(e.instalacion + QStringLiteral("/datos.bin")).size(), 1200000);
        QVERIFY(!QFileInfo::exists(e.instalacion + QStringLiteral(".anterior")));
        // The work folder of this installation keeps only the script and its log.
        const QStringList carpetas = QDir(p->temporal).entryList({QStringLiteral("actualizacion-velocara-*")},
                                                                 QDir::Dirs | QDir::NoDotAndDotDot);
        // Escenario had already made a work folder in this same "tmp". One match is expected even
        // so: work folders must not pile up from one update to the next.
        QCOMPARE(carpetas.size(), 1);
        const QDir trabajo(QDir(p->temporal).filePath(carpetas.first()));
        // Polled because the opened program's mark does not tell whether the script has finished
        // tidying up. The downloaded zip must be gone too.
        QTRY_COMPARE(trabajo.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
                     (QStringList{QStringLiteral("actualizacion.log"), QStringLiteral("actualizar.sh")}));
        QVERIFY(contenidoArchivo(trabajo.filePath(QStringLiteral("actualizacion.log"))).contains("actualizada\n"));
    }
};

VELOCARA_TEST_MAIN(TestScriptActualizacion)

} // namespace tst_scriptactualizacion

#include "tst_scriptactualizacion.moc"
