// The accounts store against a real Secret Service (run by CTest through
// tests/support/con_llavero_real.sh), and against none at all.

#include "ApoyoPruebas.h"
#include "KeychainManager.h"
#include "LecturaServicioSecretos.h"
#include "ProfilesRepository.h"
#include "ProfilesViewModel.h"

#include <QGuiApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <qt6keychain/keychain.h>

namespace {
// Key the cases hand straight to AlmacenKeychain. Cases that go through KeychainManager use that
// class's own constants instead.
const QString kCuenta = QStringLiteral("credenciales");
const QString kAvisoSinLlavero = QStringLiteral(
    "No hay un llavero del sistema disponible: las cuentas se guardarán solo mientras la aplicación esté abierta.");
// main looks at whether this variable is set, not at its value. It is put in the child's
// environment alone, so the parent process never takes the busless path.
const char *kHijoSinBus = "VELOCARA_PRUEBA_SIN_BUS";

// Builds the same account for the same n and name, so a test can build it again to compare instead
// of keeping a copy. n must be a single digit, because it completes the twelve-digit last group of
// the UUID. Callers that need just the id pass an empty name, as in cuenta(2, {}).id.
Perfil cuenta(int n, const QString &nombre)
{
    Perfil p;
    p.id = QUuid::fromString(QStringLiteral("9b2d3c4e-5f60-4a1b-8c2d-3e4f5a6b7c0%1").arg(n));
    p.nombre = nombre;
    p.apiKey = QStringLiteral("clave-%1").arg(n);
    p.apiSecret = QStringLiteral("secreto-%1").arg(n);
    p.correo = QStringLiteral("cuenta%1@agencia.mx").arg(n);
    return p;
}

// The tests that need the service run only where the wrapper started one.
#define EXIGIR_SERVICIO_REAL()                                                                                        \
    do {                                                                                                              \
        const QByteArray modo = qgetenv("VELOCARA_LLAVERO_REAL");                                                     \
        if (modo == "sin-herramientas")                                                                               \
            QSKIP("dbus-run-session o gnome-keyring-daemon no están instalados: no hay un Secret Service real "      \
                  "con el que probar.");                                                                              \
        if (modo != "1")                                                                                              \
            QSKIP("Necesita un Secret Service propio: ejecútese con ctest -R tst_llavero_real.");                    \
    } while (false)

// QVERIFY returns from this helper alone: a failure marks the running test as failed, but the
// caller goes on. The folder is made first because opening a file for writing does not create its
// parents.
void escribirArchivo(const QString &ruta, const QByteArray &contenido)
{
    QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// Every file under HOME that holds `texto`.
QStringList archivosQueContienen(const QByteArray &texto)
{
    QStringList encontrados;
    // QDir::Hidden matters here, since configuration and data usually sit in dotted folders under
    // HOME and the search would otherwise pass them by. Links are left out, so no file outside the
    // tree is read through one.
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened is passed over without a word, so an empty result speaks
        // for the readable files.
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto))
            encontrados << f.fileName();
    }
    return encontrados;
}
} // namespace

// Checks the keyring store, the accounts repository built on it and the direct reads against a
// running Secret Service. Qt Test runs the slots in declaration order, and the direct-read case
// ends with the default collection locked. A new case that needs the service therefore belongs
// before it. Cases that write items of their own take a service name of their own, so what one
// leaves behind does not show up in another.
class PruebaLlaveroReal : public QObject
{
    Q_OBJECT
private slots:
    void escribeYLeeElElemento()
    {
        // This is a macro because QSKIP returns from the function it is written in; inside a
        // helper function the test would carry on.
        EXIGIR_SERVICIO_REAL();
        AlmacenKeychain almacen(QStringLiteral(VELOCARA_APP_ID ".pruebas"));
        // NoEncontrado, not SinServicio, shows that the service answered and merely holds no such
        // item.
        QCOMPARE(esperar(almacen.leer(kCuenta)).resultado, LecturaSecreto::Resultado::NoEncontrado);

        // The ñ takes two bytes in UTF-8, so the comparison below would catch a store that changes
        // the text encoding on the way.
        const QByteArray primero = R"({"ai_perfiles":"[]","nota":"añadido"})";
        QCOMPARE(esperar(almacen.escribir(kCuenta, primero)), std::nullopt);
        LecturaSecreto lectura = esperar(almacen.leer(kCuenta));
        QCOMPARE(lectura.resultado, LecturaSecreto::Resultado::Encontrado);
        QCOMPARE(lectura.datos, primero);

        // Writing again replaces the item.
        const QByteArray segundo = R"({"ai_perfil_activo_id":"9B2D3C4E-5F60-4A1B-8C2D-3E4F5A6B7C01"})";
        QCOMPARE(esperar(almacen.escribir(kCuenta, segundo)), std::nullopt);
        // A second store object with the same service name sees the value, so it comes from the
        // keyring and not from state kept in almacen. The temporary lives to the end of the full
        // expression, which covers the wait.
        QCOMPARE(esperar(AlmacenKeychain(almacen.servicio()).leer(kCuenta)).datos, segundo);

        // Items are told apart by service and by key.
        QCOMPARE(esperar(almacen.leer(QStringLiteral("otra"))).resultado, LecturaSecreto::Resultado::NoEncontrado);
        QCOMPARE(esperar(AlmacenKeychain(QStringLiteral(VELOCARA_APP_ID ".otro")).leer(kCuenta)).resultado,
                 LecturaSecreto::Resultado::NoEncontrado);

        // Deleting leaves no item; deleting what is not there is no failure.
        QVERIFY(esperar(almacen.borrar(kCuenta)));
        QCOMPARE(esperar(almacen.leer(kCuenta)).resultado, LecturaSecreto::Resultado::NoEncontrado);
        QVERIFY(esperar(almacen.borrar(kCuenta)));
    }

    // A keyring with nothing stored is asked whether it can store, and the
    // asking leaves nothing in it.
    void unLlaveroVacioSePruebaSinQuedarseConNada()
    {
        EXIGIR_SERVICIO_REAL();
        const QString servicio = QStringLiteral(VELOCARA_APP_ID ".vacio");
        QTemporaryDir carpeta;
        KeychainManager llavero(std::make_unique<AlmacenKeychain>(servicio),
                                carpeta.filePath(QStringLiteral("credenciales.json")));
        esperar(llavero.preparar());
        QVERIFY(!llavero.soloEnMemoria());
        QCOMPARE(llavero.aviso(), QString());
        // Looks at the keyring without going through the manager, so a trial item left behind
        // would be read here as Encontrado.
        AlmacenKeychain almacen(servicio);
        for (const char *clave : {KeychainManager::kCuenta, KeychainManager::kPrueba})
            QCOMPARE(esperar(almacen.leer(QString::fromLatin1(clave))).resultado, LecturaSecreto::Resultado::NoEncontrado);
    }

    void lasCuentasQuedanEnElLlavero()
    {
        EXIGIR_SERVICIO_REAL();
        // Accounts of an older build, in the clear-text file it used.
        const KeychainManager::Diccionario anterior{
            {QStringLiteral("ai_perfiles"), QString::fromUtf8(codec::codificar(QList<Perfil>{cuenta(1, u"Agencia Centro"_qs)}))},
            {QStringLiteral("ai_perfil_activo_id"), textoUuid(cuenta(1, {}).id)}};
        // The old file is on disk before the shared repository is first used in this case, since
        // the accounts expected below come out of it.
        escribirArchivo(KeychainManager::fileURL(), codec::codificar(anterior));

        ProfilesRepositoryImpl &repo = ProfilesRepositoryImpl::shared();
        ProfilesViewModel vm(repo);
        // The service answers without blocking; the accounts are published when
        // it does. On a loaded machine every reply of the read may already be in
        // when the read looks for it (the GUI thread was held up between call
        // and check), and then the accounts are there at once.
        if (!repo.preparado()) {
            QVERIFY(vm.perfiles().isEmpty());
            // No event loop turns between the check above and the wait, so a reply delivered
            // through the loop cannot slip past the spy.
            QSignalSpy publicado(&vm, &ProfilesViewModel::perfilesChanged);
            QVERIFY(publicado.wait(60000));
        }
        QCOMPARE(vm.perfiles(), QList<Perfil>{cuenta(1, u"Agencia Centro"_qs)});
        QCOMPARE(vm.avisoAlmacen(), QString());
        // The old file goes once the service holds its accounts.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(KeychainManager::fileURL()), 60000);

        // esperar hands back an optional error text here, so the negation means that the write
        // went through.
        QVERIFY(!esperar(repo.save(cuenta(2, u"Taller Oriente"_qs))));
        QVERIFY(!esperar(repo.setActiveProfile(cuenta(2, {}).id)));

        // A store that starts afresh reads it all back from the service.
        auto nuevo = KeychainManager::delSistema();
        esperar(nuevo->preparar());
        // The expected contents start from the old dictionary and both keys are overwritten: the
        // list grows from account 1 to accounts 1 and 2, in the order they were saved, and the
        // active id moves from 1 to 2.
        KeychainManager::Diccionario esperado = anterior;
        esperado.insert(QStringLiteral("ai_perfiles"),
                        QString::fromUtf8(codec::codificar(
                            QList<Perfil>{cuenta(1, u"Agencia Centro"_qs), cuenta(2, u"Taller Oriente"_qs)})));
        esperado.insert(QStringLiteral("ai_perfil_activo_id"), textoUuid(cuenta(2, {}).id));
        QCOMPARE(nuevo->cargar(), esperado);
        QVERIFY(!nuevo->soloEnMemoria());
        // The manager is moved away here, so whatever has to be asked of nuevo must come before
        // this line. It was already prepared, so the new repository can answer activeProfile at
        // once.
        QCOMPARE(ProfilesRepositoryImpl(std::move(nuevo)).activeProfile(), cuenta(2, u"Taller Oriente"_qs));
        // No secret was left in a file.
        QCOMPARE(archivosQueContienen("secreto-2"), QStringList());
    }

    // Reads that go straight to the service find what QtKeychain stored, as
    // text and as binary data, and leave to QtKeychain what only it can do.
    void laLecturaDirectaLeeLoQueGuardoQtKeychain()
    {
        EXIGIR_SERVICIO_REAL();
        const QString servicio = QStringLiteral(VELOCARA_APP_ID ".directa");
        const QByteArray texto = R"({"ai_perfiles":"[]","nota":"añadido"})";
        QCOMPARE(esperar(AlmacenKeychain(servicio).escribir(kCuenta, texto)), std::nullopt);
        // The size is given because the data starts with a zero byte, which would end a C string
        // at once. The 18 bytes are the 17 written ones plus the literal's closing zero. 0xff and
        // the lone 0xc3 are not valid UTF-8, so a read that passes through text would alter them.
        const QByteArray binario("\x00\xff\x01 no es UTF-8 \xc3", 18);
        {
            QKeychain::WritePasswordJob escritura(servicio);
            // The job lives on the stack, while QtKeychain jobs delete themselves after finishing
            // unless told otherwise.
            escritura.setAutoDelete(false);
            escritura.setKey(QStringLiteral("binario"));
            escritura.setBinaryData(binario);
            QSignalSpy listo(&escritura, &QKeychain::Job::finished);
            escritura.start();
            // If the job finishes inside start(), the signal is already counted and wait() would
            // sit out its 30 seconds for a second one.
            QVERIFY(listo.count() > 0 || listo.wait(30000));
            QCOMPARE(escritura.error(), QKeychain::NoError);
        }

        // The result has two layers: an empty optional means the direct read declines and
        // QtKeychain has to do it, while NoEncontrado inside a filled one is a definite answer.
        const auto leer = [&](const QString &clave) { return esperar(leerDelServicioDeSecretos(servicio, clave)); };
        std::optional<LecturaSecreto> leida = leer(kCuenta);
        QVERIFY(leida);
        QCOMPARE(leida->resultado, LecturaSecreto::Resultado::Encontrado);
        QCOMPARE(leida->datos, texto);
        leida = leer(QStringLiteral("binario"));
        QVERIFY(leida);
        QCOMPARE(leida->resultado, LecturaSecreto::Resultado::Encontrado);
        QCOMPARE(leida->datos, binario);
        leida = leer(QStringLiteral("no-existe"));
        QVERIFY(leida);
        QCOMPARE(leida->resultado, LecturaSecreto::Resultado::NoEncontrado);

        // In a KDE session, or with another backend asked for, QtKeychain reads.
        for (const auto &[variable, valor] : {std::pair{"QTKEYCHAIN_BACKEND", "kwallet5"},
                                             std::pair{"XDG_CURRENT_DESKTOP", "KDE"}}) {
            qputenv("KDE_SESSION_VERSION", "5");
            qputenv(variable, valor);
            QVERIFY2(!leer(kCuenta), variable);
            // Both variables go before the next round and before the lock check, so an empty
            // answer there is not owed to the desktop setting tried here.
            qunsetenv(variable);
            qunsetenv("KDE_SESSION_VERSION");
        }

        // A locked item needs the service's unlock prompt, which QtKeychain shows.
        QDBusMessage bloquear = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
        // The service's Lock method takes an array of object paths, so the argument must be a list
        // of QDBusObjectPath; a list of strings would have another D-Bus signature.
        bloquear.setArguments({QVariant::fromValue(QList<QDBusObjectPath>{
            QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/aliases/default"))})});
        // The call blocks until the service replies, so the read below comes after the lock
        // request was handled.
        const QDBusMessage bloqueo = QDBusConnection::sessionBus().call(bloquear);
        QVERIFY2(bloqueo.type() == QDBusMessage::ReplyMessage, qPrintable(bloqueo.errorMessage()));
        // The same key gave Encontrado earlier in this test; the lock is what turns the answer
        // into an empty optional.
        QVERIFY(!leer(kCuenta));
    }

    // The same program, started where no session bus answers.
    void sinBusLasCuentasQuedanEnMemoria()
    {
        QTemporaryDir vacia;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "VELOCARA_LLAVERO_REAL"})
            entorno.remove(QString::fromLatin1(variable));
        // The address names a socket inside a new, empty folder, so nothing can be listening
        // there. It is set instead of removed because D-Bus clients without an address may look
        // for a bus by other means.
        entorno.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + vacia.filePath(QStringLiteral("no-hay-bus")));
        entorno.insert(QString::fromLatin1(kHijoSinBus), QStringLiteral("1"));
        QProcess hijo;
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        // The child gets no arguments, so it runs all the slots of PruebaSinBus and prints its
        // results in the plain format searched below.
        hijo.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(hijo.waitForFinished(120000));
        const QString salida = QString::fromUtf8(hijo.readAll());
        QVERIFY2(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0, qPrintable(salida));
        // The exit code counts failures alone, so a skipped test would still give 0; the summary
        // line rules that out.
        QVERIFY2(salida.contains(QStringLiteral(" passed, 0 failed, 0 skipped")), qPrintable(salida));
        // The slots are looked for by name, which also proves that the child ran the right class.
        // Renaming a slot of PruebaSinBus means changing this list.
        for (const char *prueba : {"elLlaveroNoResponde", "lasCuentasQuedanEnMemoria", "nadaSeEscribeEnClaro"})
            QVERIFY2(salida.contains(QStringLiteral("PASS   : PruebaSinBus::%1()").arg(QLatin1StringView(prueba))),
                     qPrintable(salida));
    }
};

// Run in the child process of sinBusLasCuentasQuedanEnMemoria.
class PruebaSinBus : public QObject
{
    Q_OBJECT
private slots:
    void elLlaveroNoResponde()
    {
        AlmacenKeychain almacen(QStringLiteral(VELOCARA_APP_ID));
        const LecturaSecreto lectura = esperar(almacen.leer(kCuenta));
        // A missing service must be told apart from a missing item: NoEncontrado here would make
        // an unreachable keyring look like an empty one.
        QCOMPARE(lectura.resultado, LecturaSecreto::Resultado::SinServicio);
        QVERIFY(!lectura.detalle.isEmpty());
        QCOMPARE(esperar(almacen.escribir(kCuenta, "{}")),
                 QStringLiteral("No se pudieron guardar las cuentas en el llavero del sistema."));
    }

    void lasCuentasQuedanEnMemoria()
    {
        ProfilesRepositoryImpl &repo = ProfilesRepositoryImpl::shared();
        // The failed read has to be over before the view model is built, so that the notice and
        // the empty list below are settled values and not the state before an answer.
        esperar(repo.preparar());
        ProfilesViewModel vm(repo);
        QCOMPARE(vm.avisoAlmacen(), kAvisoSinLlavero);
        QVERIFY(vm.perfiles().isEmpty());

        // Saving reports no error although nothing can reach a keyring; the notice, which stays
        // after the save, is what tells the user.
        QCOMPARE(esperar(repo.save(cuenta(3, u"Agencia Poniente"_qs))), std::nullopt);
        QCOMPARE(esperar(repo.setActiveProfile(cuenta(3, {}).id)), std::nullopt);
        vm.recargar();
        QCOMPARE(vm.perfilActivo(), cuenta(3, u"Agencia Poniente"_qs));
        QCOMPARE(vm.avisoAlmacen(), kAvisoSinLlavero);
    }

    void nadaSeEscribeEnClaro()
    {
        // This relies on the slot before it having saved account 3 in this same process. Run
        // alone, it would find nothing simply because nothing was saved.
        QCOMPARE(archivosQueContienen("secreto-3"), QStringList());
        QVERIFY(!QFileInfo::exists(KeychainManager::fileURL()));
    }
};

int main(int argc, char **argv)
{
    // The home folder is set up before the application object exists and before any test asks for
    // a path under it.
    prepararHogarDePrueba();
    QGuiApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(kHijoSinBus)) {
        PruebaSinBus prueba;
        // qExec returns the number of failed tests, which becomes the exit code the parent process
        // checks.
        return QTest::qExec(&prueba, argc, argv);
    }
    PruebaLlaveroReal prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_llavero_real.moc"
