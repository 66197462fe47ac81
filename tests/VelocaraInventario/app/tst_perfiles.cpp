/*
 * Runs the account storage from the view model down to the secret store, with stores in memory in
 * place of the system's keyring. A test seeds the raw store or the old credentials file, lets the
 * repository and its KeychainManager read it, and then compares what they report with the raw
 * bytes left behind. The stores differ in how they answer: at once, late, with failures, or with
 * no service at all. Seeding has to come before the first read, and writes are coroutines whose
 * result the tests wait for with esperar.
 */
#include "ApoyoPruebas.h"
#include "KeychainManager.h"
#include "ProfilesRepository.h"
#include "ProfilesViewModel.h"

#include <QGuiApplication>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qt6keychain/keychain.h>

namespace tst_perfiles {

namespace {
using Diccionario = KeychainManager::Diccionario;

// These two are keys inside the dictionary, whose values are text. The two names after them are
// entries of the store itself: the first holds the dictionary as JSON, the second receives content
// that could not be read.
const QString kPerfiles = QStringLiteral("ai_perfiles");
const QString kActivo = QStringLiteral("ai_perfil_activo_id");
const QString kCuenta = QStringLiteral("credenciales");
const QString kApartadas = QStringLiteral("credenciales-apartadas");

// Accounts used throughout, by letter. "X" is never stored.
Perfil perfil(QChar letra)
{
    Perfil p;
    // The position gives the last digit of the id: A is 1, B is 2, C is 3 and X is 4, so B's id
    // ends in 3302. The ids are fixed, which lets separate calls for one letter produce equal
    // accounts.
    const int n = QStringLiteral("ABCX").indexOf(letra) + 1;
    p.id = QUuid::fromString(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c330%1").arg(n));
    p.apiKey = QStringLiteral("clave-") + letra;
    p.apiSecret = QStringLiteral("secreto-") + letra;
    switch (letra.unicode()) {
    case 'A':
        p.nombre = QStringLiteral("Agencia Norte");
        p.empresaId = QStringLiteral("emp-7");
        p.correo = QStringLiteral("norte@agencia.mx");
        break;
    case 'B':
        p.nombre = QStringLiteral("Taller Sur");
        p.empresaId = QStringLiteral("taller-3");
        p.correo = QStringLiteral("sur@taller.mx");
        p.tipoCuenta = QStringLiteral("TALLER");
        break;
    case 'C':
        p.nombre = QStringLiteral("Marta Ruiz (socio)");
        // This account has an empty key and carries its token in the secret, and it has no
        // company, so lists with C also check that empty and absent fields survive being stored
        // and read.
        p.apiKey.clear();
        p.apiSecret = QStringLiteral("token-socio");
        p.correo = QStringLiteral("marta@correo.mx");
        p.tipoCuenta = QStringLiteral("SOCIO");
        break;
    // X gets no mail, company or account type, which makes it the account to use where optional
    // fields must be absent.
    default:
        p.nombre = QStringLiteral("Otra cuenta");
        break;
    }
    return p;
}

// The order of the letters is the order of the list, which matters because the first account is
// the fallback for the active one: "CAB" starts with C. An empty text gives an empty list.
QList<Perfil> perfiles(const QString &letras)
{
    QList<Perfil> lista;
    for (QChar l : letras)
        lista.append(perfil(l));
    return lista;
}

// The list is stored as a text value inside the dictionary, so the result is JSON that gets
// encoded once more as a string when the dictionary is written.
QString texto(const QList<Perfil> &lista)
{
    return QString::fromUtf8(codec::codificar(lista));
}

QString idTexto(QChar letra)
{
    return textoUuid(perfil(letra).id);
}

// Writes to the store directly, past the manager and any copy it holds in memory, so the tests
// call it before the first read through the repository.
void sembrar(AlmacenEnMemoria &almacen, const Diccionario &diccionario)
{
    almacen.escribirAhora(kCuenta, codec::codificar(diccionario));
}

// The dictionary the store holds right now (not what any mirror says).
Diccionario guardado(const AlmacenEnMemoria &almacen)
{
    const LecturaSecreto lectura = almacen.leerAhora(kCuenta);
    // The QFAIL macro contains a bare return and would not compile in a function that returns a
    // value. This call records the failure and the test goes on with an empty dictionary, so its
    // next comparison normally fails too.
    if (lectura.resultado != LecturaSecreto::Resultado::Encontrado) {
        QTest::qFail("El almacén no tiene el elemento de credenciales", __FILE__, __LINE__);
        return {};
    }
    return codec::decodificar<Diccionario>(lectura.datos);
}

bool hayElemento(const AlmacenEnMemoria &almacen, const QString &clave = kCuenta)
{
    return almacen.leerAhora(clave).resultado == LecturaSecreto::Resultado::Encontrado;
}

// A failed QVERIFY here leaves this helper but not the test that called it; the failure is still
// recorded. The file is flushed and closed as the QFile goes out of scope, so the content is on
// disk when the helper returns.
void escribirArchivo(const QString &ruta, const QByteArray &contenido)
{
    QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// What a system without a secret service answers.
class AlmacenSinServicio : public AlmacenSecretos
{
public:
    // Counts the attempts to write, so a test can show that none is made once the service is known
    // to be absent.
    int escrituras = 0;
    QCoro::Task<LecturaSecreto> leer(QString) override
    {
        LecturaSecreto r;
        // A missing service is a different answer from an entry that does not exist and from a
        // reading that failed; the manager treats the three differently.
        r.resultado = LecturaSecreto::Resultado::SinServicio;
        r.detalle = QStringLiteral("No D-Bus session");
        co_return r;
    }
    QCoro::Task<std::optional<QString>> escribir(QString, QByteArray) override
    {
        ++escrituras;
        co_return QStringLiteral("No se pudieron guardar las cuentas en el llavero del sistema.");
    }
    QCoro::Task<bool> borrar(QString) override { co_return false; }
};

// Opens when the test says so.
class Compuerta : public QObject
{
    Q_OBJECT
signals:
    void abierta();
};

// A store whose reads answer only when the test opens it, as the system's
// keychain answers some time later.
class AlmacenQueTarda : public AlmacenEnMemoria
{
public:
    void abrir()
    {
        // The flag goes up before the signal, so a read started while the waiting ones resume
        // finds the store open and does not wait for a signal that has already been emitted.
        m_abierta = true;
        emit m_compuerta.abierta();
    }
    // The key is taken by value because the coroutine uses it after suspending, when a reference
    // to the caller's string might no longer be valid.
    QCoro::Task<LecturaSecreto> leer(QString clave) override
    {
        // The signal is emitted when the test opens the store, so a read that begins afterwards
        // must skip the wait or it would never finish. The content is looked up after the wait, so
        // it is what the store holds at that moment.
        if (!m_abierta)
            co_await qCoro(&m_compuerta, &Compuerta::abierta);
        co_return leerAhora(clave);
    }

private:
    Compuerta m_compuerta;
    bool m_abierta = false;
};

// A keyring whose first reading fails and whose later readings answer only
// when the test opens it (the user unlocking it at the prompt).
class AlmacenQueSeDesbloquea : public AlmacenQueNoAbre
{
public:
    AlmacenQueSeDesbloquea() { fallidas = 1; }
    void abrir()
    {
        m_abierta = true;
        emit m_compuerta.abierta();
    }
    QCoro::Task<LecturaSecreto> leer(QString clave) override
    {
        // While a failure is still due, the read goes to the base class, which answers with it.
        // After that, reads wait here until the test opens the store; they bypass the base class,
        // so they are added to the count of readings by hand.
        if (fallidas == 0 && !m_abierta) {
            ++lecturas;
            co_await qCoro(&m_compuerta, &Compuerta::abierta);
            co_return leerAhora(clave);
        }
        co_return co_await AlmacenQueNoAbre::leer(clave);
    }

private:
    Compuerta m_compuerta;
    bool m_abierta = false;
};

// A repository over a store of the test's choosing, with its old
// credentials file in a folder of its own.
template <class Almacen = AlmacenEnMemoria>
struct Banco
{
    // The order of the members matters. The folder is created first because archivo() is already
    // called while the manager is being built, and it is removed last, after the repository and
    // the manager are gone.
    QTemporaryDir carpeta;
    // A plain pointer to look into the store with. The manager owns the object through the
    // unique_ptr it receives, so the pointer is good for as long as the manager lives.
    Almacen *almacen;
    std::shared_ptr<KeychainManager> keychain;
    ProfilesRepositoryImpl repo;

    Banco()
        : almacen(new Almacen),
          keychain(std::make_shared<KeychainManager>(std::unique_ptr<AlmacenSecretos>(almacen), archivo())),
          repo(keychain)
    {
    }
    // The subfolder is not created here. Tests that want an old file create it with
    // escribirArchivo, and the others can check that nobody else made it.
    QString archivo() const { return carpeta.path() + QStringLiteral("/Velocara/credenciales.json"); }
};
} // namespace

class TestPerfiles : public QObject
{
    Q_OBJECT
private slots:
    void nadaGuardado()
    {
        Banco b;
        QVERIFY(b.repo.loadAll().isEmpty());
        QVERIFY(!b.repo.activeProfile());
        ProfilesViewModel vm(b.repo);
        QVERIFY(!vm.hayPerfilActivo());
        QVERIFY(!vm.perfilActivoId());
        QCOMPARE(vm.perfilActivoIdTexto(), QString());
        QVERIFY(vm.perfilesParaVista().isEmpty());
        QCOMPARE(vm.avisoAlmacen(), QString());
        // Reading creates nothing, neither item nor file (asking whether the
        // keyring can store leaves nothing behind).
        for (const char *clave : {KeychainManager::kCuenta, KeychainManager::kApartadas, KeychainManager::kPrueba})
            QVERIFY2(!hayElemento(*b.almacen, QString::fromLatin1(clave)), clave);
        // Looks for the folder and not just the file, so a run that merely created the directory
        // would fail as well.
        QVERIFY(!QFileInfo::exists(QFileInfo(b.archivo()).path()));
    }

    // Nothing waits for the keychain: the accounts are published when it
    // answers, and a write asked for meanwhile waits for that reading.
    void elLlaveroSeLeeSinBloquear()
    {
        Banco<AlmacenQueTarda> b;
        sembrar(*b.almacen, {{kPerfiles, texto(perfiles(QStringLiteral("AB")))}, {kActivo, idTexto(u'B')}});
        ProfilesViewModel vm(b.repo);
        QVERIFY(!b.repo.preparado());
        QVERIFY(vm.perfiles().isEmpty());
        QVERIFY(!vm.hayPerfilActivo());
        // A QCoro task starts running at once and stops at its first wait, so the write is already
        // pending here. The stored id is still B's, which shows that it has not gone ahead of the
        // reading.
        auto activar = b.repo.setActiveProfile(perfil(u'A').id);
        QCOMPARE(guardado(*b.almacen).value(kActivo), idTexto(u'B'));

        // Attached before the store opens, so the publication is counted. One signal is expected:
        // the write that was waiting does not publish the list a second time.
        QSignalSpy publicado(&vm, &ProfilesViewModel::perfilesChanged);
        b.almacen->abrir();
        QCOMPARE(esperar(std::move(activar)), std::nullopt);
        QVERIFY(b.repo.preparado());
        QCOMPARE(publicado.size(), 1);
        QCOMPARE(vm.perfiles(), perfiles(QStringLiteral("AB")));
        // The write went on the dictionary that was read, not on an empty one.
        QCOMPARE(guardado(*b.almacen), (Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("AB")))},
                                                    {kActivo, idTexto(u'A')}}));
    }

    void ubicacionDelArchivoAnterior()
    {
        const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QCOMPARE(KeychainManager::fileURL(), datos + QStringLiteral("/Velocara/credenciales.json"));
        // Asking for the location must not create the folder. The check takes for granted that the
        // data location of the test run has no such folder beforehand.
        QVERIFY(!QFileInfo::exists(datos + QStringLiteral("/Velocara")));
    }

    void tomaElArchivoAnterior()
    {
        Banco b;
        // Includes a key the application does not use, to show that the whole dictionary moves to
        // the store and not just the accounts.
        const Diccionario enArchivo{{kPerfiles, texto(perfiles(QStringLiteral("AB")))},
                                    {kActivo, idTexto(u'B')},
                                    {QStringLiteral("otra.clave"), QStringLiteral("se conserva")}};
        escribirArchivo(b.archivo(), codec::codificar(enArchivo));

        QCOMPARE(b.keychain->cargar(), enArchivo);
        QCOMPARE(b.repo.loadAll(), perfiles(QStringLiteral("AB")));
        QCOMPARE(b.repo.activeProfile(), perfil(u'B'));
        // The store now holds the same dictionary; the file is gone, its folder stays.
        QCOMPARE(guardado(*b.almacen), enArchivo);
        QVERIFY(!QFileInfo::exists(b.archivo()));
        QVERIFY(QFileInfo(QFileInfo(b.archivo()).path()).isDir());
        QCOMPARE(b.repo.avisoAlmacen(), QString());
    }

    void tomaFallidaConservaElArchivo()
    {
        Banco<AlmacenQueFalla> b;
        const Diccionario enArchivo{{kPerfiles, texto(perfiles(QStringLiteral("A")))}};
        escribirArchivo(b.archivo(), codec::codificar(enArchivo));

        // With the store refusing writes, the accounts are still served from the file, and the
        // file must remain because it is the only copy. Deleting it before the store confirmed the
        // write would lose them.
        b.almacen->fallar = true;
        QCOMPARE(b.repo.loadAll(), perfiles(QStringLiteral("A")));
        QVERIFY(QFileInfo::exists(b.archivo()));
        QVERIFY(!hayElemento(*b.almacen));

        // The next write carries the file's accounts, and once the store holds them the file goes.
        b.almacen->fallar = false;
        QCOMPARE(esperar(b.repo.save(perfil(u'B'))), std::nullopt);
        QCOMPARE(guardado(*b.almacen).value(kPerfiles), texto(perfiles(QStringLiteral("AB"))));
        QVERIFY(!QFileInfo::exists(b.archivo()));
    }

    void archivoAnteriorIlegible_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        // Three ways to be unreadable: JSON that breaks off, an object whose list is an array
        // where text is required, and an array at the top level. One wrong member is enough to
        // reject the whole dictionary.
        QTest::newRow("no es JSON") << QByteArray(R"({"ai_perfiles":)");
        QTest::newRow("un miembro que no es texto") << QByteArray(R"({"ai_perfiles":[],"ai_perfil_activo_id":"x"})");
        QTest::newRow("lista en vez de objeto") << QByteArray("[]");
    }
    void archivoAnteriorIlegible()
    {
        QFETCH(QByteArray, contenido);
        Banco b;
        escribirArchivo(b.archivo(), contenido);

        QVERIFY(b.repo.loadAll().isEmpty());
        QVERIFY(!b.repo.activeProfile());
        // Its bytes are set aside in the store, never left in the clear.
        QCOMPARE(b.almacen->leerAhora(kApartadas).datos, contenido);
        QVERIFY(!QFileInfo::exists(b.archivo()));
        // Created after the content was set aside, and still it gets the notice, which therefore
        // has to be kept by the layers beneath until someone asks for it.
        ProfilesViewModel vm(b.repo);
        QVERIFY2(vm.avisoAlmacen().contains(kApartadas), qPrintable(vm.avisoAlmacen()));

        // And a sign-in is stored as usual.
        QCOMPARE(esperar(b.repo.save(perfil(u'A'))), std::nullopt);
        QCOMPARE(esperar(b.repo.setActiveProfile(perfil(u'A').id)), std::nullopt);
        QCOMPARE(b.repo.activeProfile(), perfil(u'A'));
        // The sign-in wrote to the main entry. The copy set aside earlier must still hold the
        // original bytes.
        QCOMPARE(b.almacen->leerAhora(kApartadas).datos, contenido);
    }

    void perfilActivoDeRespaldo_data()
    {
        QTest::addColumn<QString>("activo"); // a null text: no key stored
        QTest::addColumn<int>("esperado");
        QTest::newRow("sin identificador") << QString() << 0;
        // Empty but not null, so the key is stored with an empty value, whereas in the row before
        // it the key is missing altogether. Both end at the first account.
        QTest::newRow("vacío") << QString(u""_qs) << 0;
        QTest::newRow("identificador que no está") << idTexto(u'X') << 0;
        QTest::newRow("no es un UUID") << QStringLiteral("agencia-norte") << 0;
        // QUuid itself would parse the form with braces, yet here it does not count as an id, so
        // the answer is the first account and not the second. Lower case is accepted, as the last
        // row shows.
        QTest::newRow("UUID entre llaves") << QStringLiteral("{%1}").arg(idTexto(u'B')) << 0;
        QTest::newRow("el segundo") << idTexto(u'B') << 1;
        QTest::newRow("el segundo en minúsculas") << idTexto(u'B').toLower() << 1;
    }
    void perfilActivoDeRespaldo()
    {
        QFETCH(QString, activo);
        QFETCH(int, esperado);
        Banco b;
        Diccionario d{{kPerfiles, texto(perfiles(QStringLiteral("ABC")))}};
        if (!activo.isNull())
            d.insert(kActivo, activo);
        sembrar(*b.almacen, d);

        const Perfil esperadoPerfil = perfiles(QStringLiteral("ABC")).at(esperado);
        QCOMPARE(b.repo.activeProfile(), esperadoPerfil);
        ProfilesViewModel vm(b.repo);
        QCOMPARE(vm.perfilActivoId(), esperadoPerfil.id);
        QCOMPARE(vm.perfilActivo(), esperadoPerfil);
        QVERIFY(vm.hayPerfilActivo());
        // Reading moves nothing.
        QCOMPARE(guardado(*b.almacen), d);
    }

    void guardarReemplazaEnSuLugar()
    {
        Banco b;
        sembrar(*b.almacen, {{kPerfiles, texto(perfiles(QStringLiteral("ABC")))}, {kActivo, idTexto(u'C')}});
        Perfil cambiado = perfil(u'B');
        cambiado.nombre = QStringLiteral("Taller Sur Poniente");
        cambiado.apiSecret = QStringLiteral("secreto-nuevo");
        // The saved account replaces the old one as a whole. If fields were merged, the old mail
        // would survive this reset.
        cambiado.correo.reset();

        // A write answers with the reason for its failure, so an empty optional means that it went
        // through. The account is matched by its id and keeps its place between A and C.
        QVERIFY(!esperar(b.repo.save(cambiado)));
        QCOMPARE(b.repo.loadAll(), (QList<Perfil>{perfil(u'A'), cambiado, perfil(u'C')}));
        QCOMPARE(guardado(*b.almacen).value(kActivo), idTexto(u'C'));
    }

    void guardarAgregaAlFinalSinActivarlo()
    {
        Banco b;
        QVERIFY(!esperar(b.repo.save(perfil(u'A'))));
        // Saving does not write an active id. A counts as active only because it is first in the
        // list, and it stays active when B is added behind it.
        QVERIFY(!guardado(*b.almacen).contains(kActivo));
        // Still, the only account is the active one.
        QCOMPARE(b.repo.activeProfile(), perfil(u'A'));

        QVERIFY(!esperar(b.repo.save(perfil(u'B'))));
        QCOMPARE(b.repo.loadAll(), perfiles(QStringLiteral("AB")));
        QCOMPARE(b.repo.activeProfile(), perfil(u'A'));
    }

    void eliminar_data()
    {
        QTest::addColumn<QString>("iniciales");
        QTest::addColumn<QString>("activo");      // null: no key stored
        QTest::addColumn<QChar>("eliminar");
        QTest::addColumn<QString>("quedan");
        QTest::addColumn<QString>("activoGuardado"); // null: key removed
        QTest::addColumn<int>("activoEsperado");     // index in `quedan`, -1 for none

        // Deleting the active B leaves A and C, and the stored id moves to the first one left, A.
        // In the next row the deleted C was not active, so B stays active and is now at index 1 of
        // "AB".
        QTest::newRow("el activo de tres") << "ABC" << idTexto(u'B') << QChar(u'B') << "AC" << idTexto(u'A') << 0;
        QTest::newRow("uno que no es el activo")
            << "ABC" << idTexto(u'B') << QChar(u'C') << "AB" << idTexto(u'B') << 1;
        // With no account left there is nothing to point at, so the active key is removed from the
        // dictionary instead of being left empty.
        QTest::newRow("el único") << "A" << idTexto(u'A') << QChar(u'A') << "" << QString() << -1;
        QTest::newRow("el único, sin activo guardado") << "A" << QString() << QChar(u'A') << "" << QString() << -1;
        QTest::newRow("uno no listado") << "ABC" << idTexto(u'B') << QChar(u'X') << "ABC" << idTexto(u'B') << 1;
        // X is in no list but is stored as the active id. Deleting it leaves the list untouched
        // and still moves the active id, to A.
        QTest::newRow("uno no listado que figura como activo")
            << "ABC" << idTexto(u'X') << QChar(u'X') << "ABC" << idTexto(u'A') << 0;
        // Found when reading, but not recognised when deleting.
        QTest::newRow("activo guardado en minúsculas")
            << "ABC" << idTexto(u'B').toLower() << QChar(u'B') << "AC" << idTexto(u'B').toLower() << 0;
    }
    void eliminar()
    {
        QFETCH(QString, iniciales);
        QFETCH(QString, activo);
        QFETCH(QChar, eliminar);
        QFETCH(QString, quedan);
        QFETCH(QString, activoGuardado);
        QFETCH(int, activoEsperado);
        Banco b;
        Diccionario d{{kPerfiles, texto(perfiles(iniciales))}};
        if (!activo.isNull())
            d.insert(kActivo, activo);
        sembrar(*b.almacen, d);

        QVERIFY(!esperar(b.repo.deleteProfile(perfil(eliminar).id)));

        const Diccionario despues = guardado(*b.almacen);
        QCOMPARE(despues.value(kPerfiles), texto(perfiles(quedan)));
        // The last deletion leaves an empty array and not a missing key, so the list remains
        // readable as a list.
        if (quedan.isEmpty())
            QCOMPARE(despues.value(kPerfiles), u"[]"_qs);
        // The presence of the key is checked apart from its value: a missing key reads as a null
        // string, and QString treats null and empty as equal, so the next comparison alone could
        // not tell them apart.
        QCOMPARE(despues.contains(kActivo), !activoGuardado.isNull());
        QCOMPARE(despues.value(kActivo), activoGuardado);

        ProfilesViewModel vm(b.repo);
        QCOMPARE(vm.perfiles(), perfiles(quedan));
        if (activoEsperado < 0) {
            QVERIFY(!b.repo.activeProfile());
            QVERIFY(!vm.hayPerfilActivo());
        } else {
            QCOMPARE(b.repo.activeProfile(), perfiles(quedan).at(activoEsperado));
            QCOMPARE(vm.perfilActivo(), perfiles(quedan).at(activoEsperado));
        }
    }

    void listaIlegibleSeApartaYSeReemplaza_data()
    {
        QTest::addColumn<QString>("lista");
        // The text of a one-account list is "[{...}]"; cutting the first and last character leaves
        // the bare object, which is joined with an entry that lacks its secret. The two-argument
        // arg() fills both places in one pass, so a percent sign in the first text is not replaced
        // again.
        QTest::newRow("una entrada sin secreto")
            << QStringLiteral(R"([%1,{"id":"%2","nombre":"Sin secreto","apiKey":"k"}])")
                   .arg(texto(perfiles(QStringLiteral("A"))).mid(1).chopped(1), idTexto(u'B'));
        // Encoding accepts the line break and escapes it; the list is refused when it is read. A
        // is intact in the same list, and even so nothing is loaded: one bad entry makes the whole
        // list unreadable.
        Perfil inyectado = perfil(u'B');
        inyectado.apiSecret = QStringLiteral("s\r\nX-Inyectado: 1");
        QTest::newRow("un secreto con CR LF") << texto(QList<Perfil>{perfil(u'A'), inyectado});
        // A lone line feed is refused too, and the rule also covers an account whose secret is a
        // token and whose key is empty.
        Perfil token = perfil(u'C');
        token.apiSecret = QStringLiteral("tok\nX-Inyectado: 1");
        QTest::newRow("un token con LF") << texto(QList<Perfil>{token});
    }
    void listaIlegibleSeApartaYSeReemplaza()
    {
        QFETCH(QString, lista);
        Banco b;
        const Diccionario d{{kPerfiles, lista}, {kActivo, idTexto(u'A')}};
        sembrar(*b.almacen, d);
        // Taken before the first read, because that read sets the item aside. The comparison
        // covers the entire dictionary, active id included, and not only the bad list.
        const QByteArray bytes = b.almacen->leerAhora(kCuenta).datos;

        QVERIFY(b.repo.loadAll().isEmpty());
        QVERIFY(!b.repo.activeProfile());
        ProfilesViewModel vm(b.repo);
        QVERIFY(!vm.hayPerfilActivo());
        // The whole item is kept under the second entry, and the user is told.
        QCOMPARE(b.almacen->leerAhora(kApartadas).datos, bytes);
        QVERIFY2(vm.avisoAlmacen().contains(kApartadas), qPrintable(vm.avisoAlmacen()));

        // Told once: a later start that finds it already set aside says nothing.
        {
            // A copy of the store as it is now, with both entries, plays the part of a later
            // start. It has to be a copy because each manager owns its store and the first one is
            // still in use.
            auto otroLlavero = std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(*b.almacen),
                                                                 b.archivo());
            ProfilesRepositoryImpl otro(otroLlavero);
            QVERIFY(otro.loadAll().isEmpty());
            QCOMPARE(otro.avisoAlmacen(), QString());
        }

        // The next sign-in is not blocked: its write replaces the list.
        QCOMPARE(esperar(b.repo.save(perfil(u'C'))), std::nullopt);
        // The active id still names A, which the new list no longer contains, so the read that
        // follows falls back to C, the only account there.
        QCOMPARE(guardado(*b.almacen), (Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("C")))},
                                                    {kActivo, idTexto(u'A')}}));
        QCOMPARE(b.repo.activeProfile(), perfil(u'C'));
        QCOMPARE(b.almacen->leerAhora(kApartadas).datos, bytes);
    }

    void opcionalesAusentesNoSeEscriben()
    {
        Banco b;
        Perfil p = perfil(u'X');
        QVERIFY(!p.correo && !p.empresaId && !p.tipoCuenta);
        QVERIFY(!esperar(b.repo.save(p)));

        // Reads the raw stored text instead of going through the repository, since after decoding
        // a null member and an absent one could look the same.
        const QJsonObject escrito =
            codec::leerDocumento(guardado(*b.almacen).value(kPerfiles).toUtf8()).toArray().at(0).toObject();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever the
        // order in which the fields are written.
        QCOMPARE(escrito.keys(), (QStringList{u"apiKey"_qs, u"apiSecret"_qs, u"id"_qs, u"nombre"_qs}));
        QCOMPARE(escrito.value(QLatin1String("id")).toString(), idTexto(u'X'));
        QCOMPARE(b.repo.loadAll(), QList<Perfil>{p});
    }

    void clavesDesconocidasSobreviven()
    {
        Banco b;
        sembrar(*b.almacen, {{QStringLiteral("otra.clave"), QStringLiteral("valor")}});
        QVERIFY(!esperar(b.repo.save(perfil(u'A'))));
        QVERIFY(!esperar(b.repo.save(perfil(u'B'))));
        QVERIFY(!esperar(b.repo.setActiveProfile(perfil(u'B').id)));
        QVERIFY(!esperar(b.repo.deleteProfile(perfil(u'B').id)));
        // After the four writes only A remains and is active, because deleting the active B moved
        // the id. The foreign key is intact, so each write changes the dictionary that was read
        // and does not build a new one.
        QCOMPARE(guardado(*b.almacen), (Diccionario{{QStringLiteral("otra.clave"), QStringLiteral("valor")},
                                                    {kPerfiles, texto(perfiles(QStringLiteral("A")))},
                                                    {kActivo, idTexto(u'A')}}));
    }

    void llaveroIlegibleSeAparta_data()
    {
        QTest::addColumn<QByteArray>("datos");
        // The inner list is fine, but the closing brace of the object is missing, so the item as a
        // whole does not parse.
        QTest::newRow("no es JSON") << QByteArray(R"({"ai_perfiles":"[]")");
        QTest::newRow("lista") << QByteArray(R"(["ai_perfiles"])");
        QTest::newRow("un miembro que no es texto") << QByteArray(R"({"ai_perfiles":[],"otra":"x"})");
        QTest::newRow("un texto suelto") << QByteArray(R"("ai_perfiles")");
    }
    void llaveroIlegibleSeAparta()
    {
        QFETCH(QByteArray, datos);
        Banco b;
        b.almacen->escribirAhora(kCuenta, datos);
        // An old file is not consulted while the item exists.
        escribirArchivo(b.archivo(), codec::codificar(Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("C")))}}));

        QVERIFY(b.repo.loadAll().isEmpty());
        // Once the bytes are kept under the second entry, the main one may be replaced, so the
        // manager reports itself as available and later writes go through.
        QCOMPARE(b.keychain->estado(), KeychainManager::Estado::Disponible);
        QCOMPARE(b.almacen->leerAhora(kApartadas).datos, datos);
        QVERIFY(QFileInfo::exists(b.archivo()));
        ProfilesViewModel vm(b.repo);
        QVERIFY2(vm.avisoAlmacen().contains(kApartadas), qPrintable(vm.avisoAlmacen()));

        // The list is empty at this point and activating A works all the same: the id is stored
        // without checking that it is listed. Saving A afterwards makes it match.
        QVERIFY(esperar(vm.activarCuenta(idTexto(u'A'))));
        QCOMPARE(esperar(b.repo.save(perfil(u'A'))), std::nullopt);
        QCOMPARE(guardado(*b.almacen), (Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("A")))},
                                                    {kActivo, idTexto(u'A')}}));
    }

    // Where the unreadable item cannot be set aside, it is not replaced either.
    void llaveroIlegibleSinDondeApartarNoSeSobrescribe()
    {
        Banco<AlmacenQueFalla> b;
        const QByteArray datos = R"({"ai_perfiles":[]})";
        b.almacen->escribirAhora(kCuenta, datos);
        // The flag goes up after the unreadable item is in place and before the first read, so
        // what fails is the attempt to keep a copy of it.
        b.almacen->fallar = true;

        QVERIFY(b.repo.loadAll().isEmpty());
        QCOMPARE(b.keychain->estado(), KeychainManager::Estado::LlaveroIlegible);
        // The store accepts writes again, so the refusals that follow come from the state the
        // manager remembers and not from the store.
        b.almacen->fallar = false;
        // All three operations run before the loop starts, and each must be refused with the same
        // explanation. If one of them went through, the unreadable bytes, which exist nowhere
        // else, would be overwritten.
        for (const auto &fallo : {esperar(b.repo.save(perfil(u'A'))), esperar(b.repo.setActiveProfile(perfil(u'A').id)),
                                  esperar(b.repo.deleteProfile(perfil(u'A').id))}) {
            QVERIFY(fallo);
            QVERIFY2(fallo->contains(QStringLiteral("llavero del sistema no se pueden leer")), qPrintable(*fallo));
        }
        QCOMPARE(b.almacen->leerAhora(kCuenta).datos, datos);
        QVERIFY(!hayElemento(*b.almacen, kApartadas));
        ProfilesViewModel vm(b.repo);
        QCOMPARE(vm.avisoAlmacen(), b.keychain->aviso());
        QVERIFY(!vm.avisoAlmacen().isEmpty());
    }

    void escrituraFallidaSeInforma()
    {
        Banco<AlmacenQueFalla> b;
        sembrar(*b.almacen, {{kPerfiles, texto(perfiles(QStringLiteral("AB")))}, {kActivo, idTexto(u'A')}});
        ProfilesViewModel vm(b.repo);
        // The store already holds accounts here, so a failed write is reported as an error. With
        // nothing stored, the same failure leads to keeping the accounts in memory, as
        // llaveroQueNoGuardaQuedaEnMemoria shows.
        const Diccionario antes = guardado(*b.almacen);
        b.almacen->fallar = true;
        const QString motivo = QStringLiteral("No se pudieron guardar las cuentas en el llavero del sistema.");

        QCOMPARE(esperar(b.repo.save(perfil(u'C'))), motivo);
        QCOMPARE(esperar(b.repo.setActiveProfile(perfil(u'B').id)), motivo);
        QCOMPARE(esperar(b.repo.deleteProfile(perfil(u'A').id)), motivo);
        // Nothing changed, neither in the store nor in what is read back.
        QCOMPARE(guardado(*b.almacen), antes);
        // The manager's own copy must not run ahead of the store: after three failed writes, C has
        // not been added, A has not been removed and B is not active.
        QCOMPARE(b.repo.loadAll(), perfiles(QStringLiteral("AB")));
        QCOMPARE(b.repo.activeProfile(), perfil(u'A'));

        QSignalSpy error(&vm, &ProfilesViewModel::errorChanged);
        QVERIFY(!esperar(vm.activarCuenta(idTexto(u'B'))));
        QCOMPARE(vm.error(), motivo);
        QCOMPARE(vm.perfilActivoId(), perfil(u'A').id);
        QVERIFY(!esperar(vm.quitarCuenta(idTexto(u'A'))));
        QCOMPARE(vm.perfiles(), perfiles(QStringLiteral("AB")));
        // Two operations failed with the same text, but the signal came once, because it is
        // emitted when the message changes and not for each failure.
        QCOMPARE(error.count(), 1);

        // The next change that goes through clears the message.
        b.almacen->fallar = false;
        QVERIFY(esperar(vm.activarCuenta(idTexto(u'B'))));
        QCOMPARE(vm.error(), QString());
        QCOMPARE(vm.perfilActivoId(), perfil(u'B').id);
    }

    // A service that answers but cannot store (no usable default keyring):
    // with nothing stored there, the account is kept for this run and the
    // notice says so, as without a service.
    void llaveroQueNoGuardaQuedaEnMemoria()
    {
        Banco<AlmacenQueFalla> b;
        // Set before the view model exists, since creating it starts the reading, and that is also
        // when it is found out whether the keyring can store.
        b.almacen->fallar = true;
        ProfilesViewModel vm(b.repo);
        // Known before anyone signs in.
        QVERIFY(b.keychain->soloEnMemoria());
        QVERIFY2(vm.avisoAlmacen().startsWith(QStringLiteral("No hay un llavero del sistema disponible")),
                 qPrintable(vm.avisoAlmacen()));
        QVERIFY(!esperar(b.repo.save(perfil(u'C'))));
        QVERIFY(!esperar(b.repo.setActiveProfile(perfil(u'C').id)));
        QVERIFY(b.keychain->soloEnMemoria());
        // The two writes went straight to the repository, and the view model shows what it last
        // published until it is told to reload.
        vm.recargar();
        QCOMPARE(vm.perfiles(), perfiles(QStringLiteral("C")));
        QCOMPARE(vm.perfilActivo(), perfil(u'C'));
        QVERIFY2(vm.avisoAlmacen().startsWith(QStringLiteral("No hay un llavero del sistema disponible")),
                 qPrintable(vm.avisoAlmacen()));
        // The writes reported success, yet the store holds nothing: an empty reason means here
        // that the account is kept for this run.
        QVERIFY(!hayElemento(*b.almacen));
    }

    // A keyring that answers the reading with a failure is not a missing
    // one: the user is told what happened, nothing is taken for empty, and
    // the next write reads again first and goes on what is stored, or is
    // refused while the reading keeps failing.
    void unaLecturaFallidaSeRepiteAntesDeEscribir_data()
    {
        QTest::addColumn<int>("fallidas"); // readings that fail, the first one included
        QTest::newRow("la segunda lectura responde") << 1;
        QTest::newRow("la segunda también falla") << 2;
    }
    void unaLecturaFallidaSeRepiteAntesDeEscribir()
    {
        QFETCH(int, fallidas);
        Banco<AlmacenQueNoAbre> b;
        const Diccionario antes{{kPerfiles, texto(perfiles(QStringLiteral("AB")))}, {kActivo, idTexto(u'B')}};
        sembrar(*b.almacen, antes);
        // The file lists C, which must not show up in any result. The old file is consulted when
        // the store says that there is no item, and a failed reading does not say that.
        escribirArchivo(b.archivo(), codec::codificar(Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("C")))}}));
        b.almacen->fallidas = fallidas;

        ProfilesViewModel vm(b.repo);
        QVERIFY(b.repo.preparado());
        QCOMPARE(b.almacen->lecturas, 1);
        QVERIFY(!b.keychain->soloEnMemoria());
        QCOMPARE(b.keychain->estado(), KeychainManager::Estado::SinLeer);
        QVERIFY(vm.perfiles().isEmpty());
        QCOMPARE(vm.avisoAlmacen(),
                 QStringLiteral("No se pudieron leer las cuentas guardadas en el llavero del sistema. Se canceló el "
                                "desbloqueo del llavero. Se volverán a leer antes de guardar una cuenta."));
        // The old file is left for a reading that succeeds.
        QVERIFY(QFileInfo::exists(b.archivo()));

        // The write triggers the second reading. With one failure due, it finds A and B, so the
        // result is "ABX" with X active; with two, it fails again and nothing is written, because
        // writing now would replace accounts that were never read.
        const std::optional<QString> fallo = esperar(b.repo.guardarYActivar(perfil(u'X')));
        QCOMPARE(b.almacen->lecturas, 2);
        vm.recargar();
        if (fallidas == 1) {
            QCOMPARE(fallo, std::nullopt);
            QCOMPARE(guardado(*b.almacen), (Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("ABX")))},
                                                        {kActivo, idTexto(u'X')}}));
            QCOMPARE(vm.perfiles(), perfiles(QStringLiteral("ABX")));
            QCOMPARE(vm.avisoAlmacen(), QString());
            QCOMPARE(b.keychain->estado(), KeychainManager::Estado::Disponible);
        } else {
            QVERIFY(fallo);
            QVERIFY2(fallo->contains(QStringLiteral("Se canceló el desbloqueo del llavero.")), qPrintable(*fallo));
            QCOMPARE(guardado(*b.almacen), antes);
            QVERIFY(vm.perfiles().isEmpty());
            QVERIFY(!vm.avisoAlmacen().isEmpty());
            // And again before the write after that one.
            QCOMPARE(esperar(b.repo.setActiveProfile(perfil(u'A').id)), std::nullopt);
            // The first two readings failed and this one answers. The list still has A and B,
            // without the X whose write was refused.
            QCOMPARE(b.almacen->lecturas, 3);
            QCOMPARE(guardado(*b.almacen).value(kPerfiles), texto(perfiles(QStringLiteral("AB"))));
        }
        // Checking whether the keyring can store uses an entry of its own, which must not be left
        // behind.
        QVERIFY(!hayElemento(*b.almacen, QString::fromLatin1(KeychainManager::kPrueba)));
    }

    // Writes asked for while the keyring is read again wait for that one
    // reading (one prompt) and go, one after the other, on what it found.
    void lasEscriturasEsperanLaMismaRelectura()
    {
        Banco<AlmacenQueSeDesbloquea> b;
        sembrar(*b.almacen, {{kPerfiles, texto(perfiles(QStringLiteral("A")))}});
        QVERIFY(b.repo.loadAll().isEmpty());
        QCOMPARE(b.keychain->estado(), KeychainManager::Estado::SinLeer);
        // Both tasks are started before either is waited for, so both are pending on the same
        // locked keyring. The first reading has already failed in loadAll.
        auto primera = b.repo.save(perfil(u'B'));
        auto segunda = b.repo.guardarYActivar(perfil(u'C'));
        // Two readings in all: the failed one and a single one shared by both writes. A third
        // would mean a second unlock prompt for the user.
        QCOMPARE(b.almacen->lecturas, 2);
        b.almacen->abrir();
        QCOMPARE(esperar(std::move(primera)), std::nullopt);
        QCOMPARE(esperar(std::move(segunda)), std::nullopt);
        QCOMPARE(b.almacen->lecturas, 2);
        // Both accounts are there and C is active. If the second write had worked from the
        // dictionary as it was before the first, B would be missing.
        QCOMPARE(guardado(*b.almacen), (Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("ABC")))},
                                                    {kActivo, idTexto(u'C')}}));
    }

    // What QtKeychain's answer to a reading means: only a system without a
    // keyring is one; a cancelled unlock or a refusal is said as such.
    void lasFallasDeLecturaDelLlavero_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<LecturaSecreto::Resultado>("resultado");
        QTest::addColumn<QString>("detalle");
        using R = LecturaSecreto::Resultado;
        // An entry that does not exist is a normal answer and not a failure, so the text that came
        // with it is dropped.
        QTest::newRow("no existe") << int(QKeychain::EntryNotFound) << R::NoEncontrado << QString();
        // For a missing service, the text of the library is passed on as the detail. In the
        // failure rows it is replaced by a fixed sentence for the user, so "texto" must not appear
        // there.
        QTest::newRow("sin llavero") << int(QKeychain::NoBackendAvailable) << R::SinServicio << u"texto"_qs;
        QTest::newRow("no implementado") << int(QKeychain::NotImplemented) << R::SinServicio << u"texto"_qs;
        QTest::newRow("desbloqueo cancelado")
            << int(QKeychain::AccessDeniedByUser) << R::Fallida << u"Se canceló el desbloqueo del llavero."_qs;
        QTest::newRow("acceso negado") << int(QKeychain::AccessDenied) << R::Fallida << u"El llavero no dio acceso a ellas."_qs;
        // Any code without a case of its own should end as a failed reading and not as a missing
        // keyring, since taking it for missing would let accounts be treated as absent.
        QTest::newRow("otro error") << int(QKeychain::OtherError) << R::Fallida
                                    << u"El llavero respondió con un error o no se desbloqueó."_qs;
    }
    void lasFallasDeLecturaDelLlavero()
    {
        QFETCH(int, error);
        QFETCH(LecturaSecreto::Resultado, resultado);
        QFETCH(QString, detalle);
        // The translation is a static function, so the codes can be tried without a keyring on the
        // machine running the tests.
        const LecturaSecreto lectura = AlmacenKeychain::lecturaConError(error, QStringLiteral("texto"));
        QCOMPARE(lectura.resultado, resultado);
        QCOMPARE(lectura.detalle, detalle);
        QVERIFY(lectura.datos.isEmpty());
    }

    // A keyring whose unlock prompt the user cancelled is there, locked: the
    // notice says what happened and what follows (the next save asks again;
    // cancelled again, accounts stay for this run), never that there is none.
    void unDesbloqueoCanceladoNoEsUnLlaveroQueFalta()
    {
        Banco<AlmacenQueFalla> b;
        b.almacen->fallar = true;
        // Combined with the refusal to store, this makes the cause a cancelled prompt. The
        // accounts are kept in memory as in the other case, and what differs is the text of the
        // notice.
        b.almacen->cancelar = true;
        ProfilesViewModel vm(b.repo);
        QVERIFY(b.keychain->soloEnMemoria());
        const QString alEmpezar = vm.avisoAlmacen();
        QVERIFY2(alEmpezar.startsWith(QStringLiteral("Se canceló el desbloqueo del llavero del sistema. Al guardar una "
                                                     "cuenta se pedirá desbloquearlo otra vez")),
                 qPrintable(alEmpezar));
        QVERIFY2(!alEmpezar.contains(QStringLiteral("No hay un llavero")), qPrintable(alEmpezar));

        // Cancelled again as the account is saved: kept for this run, and said so.
        QCOMPARE(esperar(b.repo.guardarYActivar(perfil(u'A'))), std::nullopt);
        vm.recargar();
        QCOMPARE(vm.perfiles(), perfiles(QStringLiteral("A")));
        // Compared in full: the offer to ask again at the next save, present at the start, has to
        // be gone now that this save has happened.
        QCOMPARE(vm.avisoAlmacen(), QStringLiteral("Se canceló el desbloqueo del llavero del sistema: las cuentas se "
                                                   "guardarán solo mientras la aplicación esté abierta."));
        QVERIFY(!hayElemento(*b.almacen));
    }

    // A keyring that could not store at start (its unlock prompt cancelled)
    // and can when the user signs in keeps the account, and the notice goes.
    void unLlaveroQueNoGuardabaAlEmpezarGuardaDespues()
    {
        Banco<AlmacenQueFalla> b;
        b.almacen->fallar = true;
        ProfilesViewModel vm(b.repo);
        QVERIFY(b.keychain->soloEnMemoria());
        QVERIFY(!vm.avisoAlmacen().isEmpty());
        // Stands for the user unlocking the keyring between the start and the sign-in. The save
        // has to try the store again and not rely on the earlier finding.
        b.almacen->fallar = false;
        QCOMPARE(esperar(b.repo.guardarYActivar(perfil(u'A'))), std::nullopt);
        vm.recargar();
        // One write that succeeds ends the memory-only state, and the notice is withdrawn with it.
        QVERIFY(!b.keychain->soloEnMemoria());
        QCOMPARE(vm.avisoAlmacen(), QString());
        QCOMPARE(guardado(*b.almacen), (Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("A")))},
                                                    {kActivo, idTexto(u'A')}}));
    }

    void sinLlaveroSeGuardaEnMemoria_data()
    {
        QTest::addColumn<QByteArray>("archivo"); // empty: no old file
        QTest::addColumn<QString>("cuentasDelArchivo");
        QTest::newRow("sin archivo anterior") << QByteArray() << "";
        QTest::newRow("con archivo anterior")
            << codec::codificar(Diccionario{{kPerfiles, texto(perfiles(QStringLiteral("AB")))}}) << "AB";
        // A broken file gives no accounts, but with no store to set its bytes aside in, it has to
        // stay exactly as it is.
        QTest::newRow("con archivo anterior ilegible") << QByteArray("{") << "";
    }
    void sinLlaveroSeGuardaEnMemoria()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(QString, cuentasDelArchivo);
        Banco<AlmacenSinServicio> b;
        if (!archivo.isEmpty())
            escribirArchivo(b.archivo(), archivo);

        ProfilesViewModel vm(b.repo);
        QVERIFY(b.keychain->soloEnMemoria());
        QVERIFY2(vm.avisoAlmacen().startsWith(
                     QStringLiteral("No hay un llavero del sistema disponible: las cuentas se guardarán solo "
                                    "mientras la aplicación esté abierta.")),
                 qPrintable(vm.avisoAlmacen()));
        QCOMPARE(vm.perfiles(), perfiles(cuentasDelArchivo));

        // Accounts work for this run...
        QVERIFY(!esperar(b.repo.save(perfil(u'C'))));
        QVERIFY(!esperar(b.repo.setActiveProfile(perfil(u'C').id)));
        vm.recargar();
        // The new account goes behind those of the old file: "ABC" in the row with a readable
        // file, and just "C" in the other two.
        QCOMPARE(vm.perfiles(), perfiles(cuentasDelArchivo + QChar(u'C')));
        QCOMPARE(vm.perfilActivo(), perfil(u'C'));
        // ...but nothing reaches the failing service or the disk, and an old
        // file stays for a run that has a keychain to take it.
        QCOMPARE(b.almacen->escrituras, 0);
        QCOMPARE(contenidoArchivo(b.archivo()), archivo);
        // Lists the whole folder and not only the known file, so a copy of the accounts written
        // under another name next to the old one would be noticed.
        const QStringList enCarpeta = QDir(b.carpeta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(enCarpeta, archivo.isEmpty() ? QStringList() : QStringList{u"Velocara"_qs});
    }

    void recargarPublicaLaListaYLuegoElActivo()
    {
        Banco b;
        sembrar(*b.almacen, {{kPerfiles, texto(perfiles(QStringLiteral("ABC")))}, {kActivo, idTexto(u'B')}});
        ProfilesViewModel vm(b.repo);
        // The rows carry the id, the name and the active mark and nothing else, so keys and
        // secrets do not reach the view. Exactly one row is marked, the one whose id is active.
        QCOMPARE(vm.perfilesParaVista(),
                 (QVariantList{QVariantMap{{u"id"_qs, idTexto(u'A')}, {u"nombre"_qs, u"Agencia Norte"_qs}, {u"activo"_qs, false}},
                               QVariantMap{{u"id"_qs, idTexto(u'B')}, {u"nombre"_qs, u"Taller Sur"_qs}, {u"activo"_qs, true}},
                               QVariantMap{{u"id"_qs, idTexto(u'C')}, {u"nombre"_qs, u"Marta Ruiz (socio)"_qs},
                                           {u"activo"_qs, false}}}));
        QCOMPARE(vm.nombrePerfilActivo(), u"Taller Sur"_qs);

        // Written behind the view model's back: visible only after recargar,
        // which publishes the list first and then the id, even when unchanged.
        QVERIFY(!esperar(b.repo.setActiveProfile(perfil(u'C').id)));
        // The store already says C while the view model still shows B, which proves that the
        // repository's writes do not reach it by themselves.
        QCOMPARE(vm.perfilActivoId(), perfil(u'B').id);
        QStringList orden;
        connect(&vm, &ProfilesViewModel::perfilesChanged, this, [&] {
            // Whoever redraws the rows already sees the new mark.
            orden << u"perfiles:"_qs + vm.perfilActivoIdTexto();
        });
        connect(&vm, &ProfilesViewModel::perfilActivoIdChanged, this, [&] { orden << u"activo"_qs; });
        vm.recargar();
        vm.recargar();
        QCOMPARE(orden, (QStringList{u"perfiles:"_qs + idTexto(u'C'), u"activo"_qs, u"perfiles:"_qs + idTexto(u'C'),
                                     u"activo"_qs}));
        QCOMPARE(vm.perfilActivo(), perfil(u'C'));
    }

    void activarCambiaLaCuentaActiva()
    {
        Banco b;
        sembrar(*b.almacen, {{kPerfiles, texto(perfiles(QStringLiteral("AB")))}});
        ProfilesViewModel vm(b.repo);
        // No active id was seeded, so A is active as the first of the list.
        QCOMPARE(vm.perfilActivoId(), perfil(u'A').id);

        // The id is given in lower case and stored in the usual form, so it is parsed and written
        // anew and not copied as it came.
        QVERIFY(esperar(vm.activarCuenta(idTexto(u'B').toLower())));
        QCOMPARE(vm.perfilActivoIdTexto(), idTexto(u'B'));
        QCOMPARE(guardado(*b.almacen).value(kActivo), idTexto(u'B'));
        QCOMPARE(vm.perfilesParaVista().at(1).toMap().value(u"activo"_qs), true);
        QCOMPARE(vm.perfilesParaVista().at(0).toMap().value(u"activo"_qs), false);

        // Text that is not a UUID is turned down with a message before anything is written, so the
        // stored id is still B's.
        QVERIFY(!esperar(vm.activarCuenta(u"no-es-una-cuenta"_qs)));
        QCOMPARE(vm.error(), u"No se encontró la cuenta."_qs);
        QCOMPARE(guardado(*b.almacen).value(kActivo), idTexto(u'B'));
    }

    void cerrarSesionAvisaAntesDeBorrar()
    {
        Banco b;
        // C is first and active, so its removal changes both the list and the active id, and the
        // new active account must be the first one left, A.
        sembrar(*b.almacen, {{kPerfiles, texto(perfiles(QStringLiteral("CAB")))}, {kActivo, idTexto(u'C')}});
        ProfilesViewModel vm(b.repo);
        QList<Perfil> avisados;
        bool seguiaGuardado = false;
        // The hook looks into the repository while it is being called. The account must still be
        // there, so whatever needs its credentials can use them before they are deleted.
        vm.alCerrarSesion = [&](const Perfil &p) {
            avisados << p;
            seguiaGuardado = b.repo.loadAll().contains(p);
        };

        QVERIFY(esperar(vm.quitarCuenta(idTexto(u'C'))));
        QCOMPARE(avisados, QList<Perfil>{perfil(u'C')});
        QVERIFY(seguiaGuardado);
        QCOMPARE(vm.perfiles(), perfiles(QStringLiteral("AB")));
        QCOMPARE(vm.perfilActivo(), perfil(u'A'));
        QCOMPARE(guardado(*b.almacen).value(kActivo), idTexto(u'A'));

        // An account that is not listed: nothing is called or written.
        const Diccionario antes = guardado(*b.almacen);
        // X has a valid id but is not listed. The call fails before reaching the hook, so the
        // count stays at one and the store does not change.
        QVERIFY(!esperar(vm.quitarCuenta(idTexto(u'X'))));
        QCOMPARE(avisados.size(), 1);
        QCOMPARE(guardado(*b.almacen), antes);

        // Without a hook, closing still works; the last one leaves none active.
        vm.alCerrarSesion = nullptr;
        // Closes A, the active one, and then B, which has become active in between, so the second
        // call ends with an empty list and no active account.
        QVERIFY(esperar(vm.quitarCuenta(idTexto(u'A'))));
        QVERIFY(esperar(vm.quitarCuenta(idTexto(u'B'))));
        QVERIFY(vm.perfiles().isEmpty());
        QVERIFY(!vm.hayPerfilActivo());
        QCOMPARE(vm.perfilActivoIdTexto(), QString());
    }
};

VELOCARA_TEST_MAIN(TestPerfiles)

} // namespace tst_perfiles

#include "tst_perfiles.moc"
