/*
 * Checks what signing in to a workshop leaves behind and where notices lead. configurarTaller
 * hands the account to Servidor and Sesion, which keep it in memory and in QSettings, while each
 * workshop has a settings file of its own that is read through AjustesTaller. The last tests turn
 * notice data into a Destino and follow it into Navegacion. The shared objects and the stored
 * settings are not reset between tests, so the tests sign in with workshop ids of their own to
 * make a real change.
 */
#include "ApoyoPruebas.h"
#include "Navegacion.h"
#include "Pendientes.h"
#include "Servidor.h"
#include "Sesion.h"

#include <QFileInfo>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_sesionyajustes {

using namespace Varteko;

// The temporary folder holds the workshops' settings files and is removed together with this
// object.
class TstSesionYAjustes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;

    // Address and key pair are the same on each call, so two sign-ins differ just in id, name and
    // e-mail. Without a value, correo means an account that has no e-mail.
    ConfiguracionHost host(const QString &id, const QString &nombre, std::optional<QString> correo)
    {
        ConfiguracionHost h;
        h.urlBase = QStringLiteral("https://taller.example.mx");
        h.apiKey = QStringLiteral("k");
        h.apiSecret = QStringLiteral("s");
        h.tallerId = id;
        h.nombre = nombre;
        h.correo = std::move(correo);
        return h;
    }

private slots:
    // The organization and application names decide which file a plain QSettings() opens, so they
    // are set before the first one is created. The base folder likewise has to be in place before
    // a workshop's settings are opened.
    void initTestCase()
    {
        prepararHogarDePrueba();
        QCoreApplication::setOrganizationName(QStringLiteral("VelocaraPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("TallerSesion"));
        Sesion::establecerCarpetaBase(m_base.path());
    }

    // Follows one session through its changes: first sign-in, the same account again, a new
    // e-mail, another workshop, and signing out twice.
    void entradaYSesion()
    {
        QSignalSpy taller(&Sesion::shared(), &Sesion::tallerChanged);
        QSignalSpy correo(&Sesion::shared(), &Sesion::correoChanged);
        const TallerCuenta t = configurarTaller(host(QStringLiteral("T1"), QStringLiteral("Taller Uno"), QStringLiteral("a@b.mx")));
        QCOMPARE(t, (TallerCuenta{QStringLiteral("T1"), QStringLiteral("Taller Uno")}));
        QVERIFY(Servidor::shared().configurado());
        QCOMPARE(taller.count(), 1);
        const quint64 generacion = Sesion::shared().generacion();
        // The same again writes nothing and notifies nobody.
        QSettings().remove(QStringLiteral("sesion.taller"));
        configurarTaller(host(QStringLiteral("T1"), QStringLiteral("Taller Uno"), QStringLiteral("a@b.mx")));
        QVERIFY(!QSettings().contains(QStringLiteral("sesion.taller")));
        QCOMPARE(taller.count(), 1);
        QCOMPARE(Sesion::shared().generacion(), generacion);
        // A new e-mail rewrites both keys.
        configurarTaller(host(QStringLiteral("T1"), QStringLiteral("Taller Uno"), QStringLiteral("c@d.mx")));
        QCOMPARE(QSettings().value(QStringLiteral("sesion.correo")).toString(), QStringLiteral("c@d.mx"));
        // The id removed above is back, so a change of e-mail writes the workshop as well as the
        // e-mail.
        QCOMPARE(*Sesion::tallerIdGuardado(), QStringLiteral("T1"));
        QCOMPARE(correo.count(), 2);
        // Another workshop without e-mail removes it.
        configurarTaller(host(QStringLiteral("T2"), QStringLiteral("Taller Dos"), std::nullopt));
        QVERIFY(!QSettings().contains(QStringLiteral("sesion.correo")));
        QVERIFY(!Servidor::shared().correoSesion());
        // The generation stayed the same for the repeated account and grows once the workshop is
        // another one.
        QVERIFY(Sesion::shared().generacion() > generacion);

        int llamadas = 0;
        Sesion::shared().alCerrarSesion = [&] { ++llamadas; };
        Sesion::shared().cerrar();
        QCOMPARE(llamadas, 1);
        QVERIFY(!Sesion::tallerIdGuardado());
        QVERIFY(!Sesion::shared().taller());
        // The empty summary was written.
        QFile resumen(ResumenPendientes::rutaPorDefecto());
        QVERIFY(resumen.open(QIODevice::ReadOnly));
        // The default of -1 tells a missing total from a total that is really 0.
        QCOMPARE(QJsonDocument::fromJson(resumen.readAll()).object().value(QStringLiteral("total")).toInt(-1), 0);
        // Signing out with nobody signed in still calls back.
        Sesion::shared().cerrar();
        QCOMPARE(llamadas, 2);
        // The callback refers to a local counter and the session outlives this test, so it must be
        // cleared before the counter goes away.
        Sesion::shared().alCerrarSesion = nullptr;
    }

    // The general settings file holds the workshop and its e-mail: only its
    // user can read it, in a folder only its user can enter, whether signing
    // in creates it or finds it left readable by others, and later writes
    // through QSettings (the window's size, as the application saves it) keep it so.
    void ajustesGeneralesSoloDelUsuario_data()
    {
        // The rows use different ids because signing in again with the same account writes
        // nothing, and then there would be no file to look at.
        QTest::addColumn<bool>("existia");
        QTest::addColumn<QString>("id");
        QTest::newRow("sin archivo") << false << QStringLiteral("P1");
        QTest::newRow("archivo legible por otros") << true << QStringLiteral("P2");
    }
    void ajustesGeneralesSoloDelUsuario()
    {
        QFETCH(bool, existia);
        QFETCH(QString, id);
        const QString ruta = QSettings().fileName();
        const QString carpeta = QFileInfo(ruta).absolutePath();
        QFile::remove(ruta);
        if (existia) {
            // The temporary QSettings writes its file when it is destroyed at the end of this
            // statement, so the file exists when its permissions are loosened.
            QSettings().setValue(QStringLiteral("ventana"), 1);
            // Qt's permission flags are hexadecimal digits that read like the Unix octal mode:
            // 0x0644 is read and write for the user and read for group and others.
            QVERIFY(QFile::setPermissions(ruta, QFileDevice::Permissions(0x0644)));
            QVERIFY(QFile::setPermissions(carpeta, QFileDevice::Permissions(0x0755)));
        }
        configurarTaller(host(id, QStringLiteral("Taller"), QStringLiteral("p@b.mx")));
        QCOMPARE(QSettings().value(QStringLiteral("sesion.correo")).toString(), QStringLiteral("p@b.mx"));
        // The mask leaves out the separate owner flags, which Qt reports in a higher digit;
        // without it the comparison with 0x0600 would fail.
        QCOMPARE(QFileInfo(ruta).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
        QCOMPARE(QFileInfo(carpeta).permissions() & 0x0777, QFileDevice::Permissions(0x0700));
        QSettings().setValue(QStringLiteral("ventana"), 2);
        QCOMPARE(QFileInfo(ruta).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
        QCOMPARE(QSettings().value(QStringLiteral("ventana")).toInt(), 2);
    }

    // Covers the defaults, stored values, a damaged value and the separation between two
    // workshops.
    void ajustesPorTaller()
    {
        configurarTaller(host(QStringLiteral("A"), QStringLiteral("Taller A"), std::nullopt));
        AjustesTaller a = Sesion::ajustes();
        QCOMPARE(a.texto(QStringLiteral("taller.nombre")), QStringLiteral("Taller A"));
        // The address has no default and reads as empty; the schedule, terms, hourly rate and
        // notices fall back to built-in ones.
        QCOMPARE(a.texto(QStringLiteral("taller.direccion")), QString());
        QCOMPARE(a.texto(QStringLiteral("taller.horario")), AjustesTaller::horarioPorDefecto());
        // Counted in UTF-8 bytes, where an accented letter takes two, so this is not a number of
        // characters.
        QCOMPARE(a.texto(QStringLiteral("taller.terminos")).toUtf8().size(), 408);
        QCOMPARE(a.tarifaHora(), 450.0);
        QVERIFY(a.avisoActivo(QStringLiteral("ordenes")));
        QVERIFY(!a.citasVistas());
        // Storing an empty text differs from storing nothing: read again below, the terms stay
        // empty and do not return to the default.
        a.setTexto(QStringLiteral("taller.terminos"), QString());
        a.setAvisoActivo(QStringLiteral("compras"), false);
        a.setTexto(QStringLiteral("taller.nombre"), QStringLiteral("Mecánica Norte"));
        // A new handle (as after a restart) reads the stored values.
        const AjustesTaller otra(a.ruta());
        QCOMPARE(otra.texto(QStringLiteral("taller.terminos")), QString());
        QVERIFY(!otra.avisoActivo(QStringLiteral("compras")));
        QVERIFY(!activa(CategoriaAviso::compras, otra));
        // Purchases were switched off and appointments not touched, so activa has to read the key
        // of its own category.
        QVERIFY(activa(CategoriaAviso::citas, otra));
        // A saved name wins over a later registration; unsaved keys follow it.
        configurarTaller(host(QStringLiteral("A"), QStringLiteral("Taller A renombrado"), QStringLiteral("x@y.mx")));
        QCOMPARE(Sesion::ajustes().texto(QStringLiteral("taller.nombre")), QStringLiteral("Mecánica Norte"));
        // A value of the wrong type reads as missing.
        QFile f(a.ruta());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject todo = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        // The text "false" in place of a boolean. A lenient conversion would switch the notice
        // off; read as missing, it falls back to the default, which is on.
        todo.insert(QStringLiteral("avisos.ordenes"), QStringLiteral("false"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(todo).toJson());
        f.close();
        QVERIFY(Sesion::ajustes().avisoActivo(QStringLiteral("ordenes")));
        // An hourly rate has to be a finite number; infinity is refused with an exception.
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, a.setTarifaHora(qInf()));
        // Another workshop keeps its own settings.
        configurarTaller(host(QStringLiteral("B"), QStringLiteral("Taller B"), std::nullopt));
        QCOMPARE(Sesion::ajustes().texto(QStringLiteral("taller.nombre")), QStringLiteral("Taller B"));
        // Purchases were switched off for workshop A, and B still has the default.
        QVERIFY(Sesion::ajustes().avisoActivo(QStringLiteral("compras")));
        QVERIFY(Sesion::ajustes().ruta() != a.ruta());
        QCOMPARE(QFileInfo(a.ruta()).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
    }

    void destinos()
    {
        const Destino o = Destino::orden(1042);
        // The folio travels as text, not as a number, and has to be read back the same way.
        QCOMPARE(o.userInfo(), (QVariantMap{{QStringLiteral("destino"), QStringLiteral("orden")},
                                            {QStringLiteral("folio"), QStringLiteral("1042")}}));
        QCOMPARE(*Destino::desdeUserInfo(o.userInfo()), o);
        const QUuid id = QUuid::createUuid();
        const Destino c = Destino::deCita(id);
        QCOMPARE(c.userInfo().value(QStringLiteral("id")).toString(), id.toString(QUuid::WithoutBraces).toUpper());
        QVariantMap minusculas = c.userInfo();
        // The id is written in upper case but accepted in lower case too, and both give the same
        // destination.
        minusculas[QStringLiteral("id")] = id.toString(QUuid::WithoutBraces).toLower();
        QCOMPARE(*Destino::desdeUserInfo(minusculas), c);
        // In order: a folio that is no number, empty, missing, or a number instead of a text; a
        // destination with the wrong case or of the wrong type; nothing at all; and twenty nines,
        // more than 64 bits can hold.
        const QList<QVariantMap> malos{
            {{QStringLiteral("destino"), QStringLiteral("orden")}, {QStringLiteral("folio"), QStringLiteral("abc")}},
            {{QStringLiteral("destino"), QStringLiteral("orden")}, {QStringLiteral("folio"), QString()}},
            {{QStringLiteral("destino"), QStringLiteral("orden")}},
            {{QStringLiteral("destino"), QStringLiteral("orden")}, {QStringLiteral("folio"), 5}},
            {{QStringLiteral("destino"), QStringLiteral("Orden")}, {QStringLiteral("folio"), QStringLiteral("5")}},
            {{QStringLiteral("destino"), 3}},
            {},
            {{QStringLiteral("destino"), QStringLiteral("orden")}, {QStringLiteral("folio"), QStringLiteral("99999999999999999999")}}};
        for (const QVariantMap &m : malos)
            QVERIFY(!Destino::desdeUserInfo(m));
        // The folio belongs to orders; with another destination it is ignored and does not make
        // the data invalid.
        QCOMPARE(Destino::desdeUserInfo({{QStringLiteral("destino"), QStringLiteral("compras")},
                                         {QStringLiteral("folio"), QStringLiteral("1")}})
                     ->tipo,
                 Destino::Tipo::compras);
    }

    void navegacionYAvisosTocados()
    {
        Navegacion &n = Navegacion::shared();
        // Opened before the spies exist, so that the identical call below is a repetition and must
        // not notify.
        n.abrir(Destino::orden(7));
        QSignalSpy pestana(&n, &Navegacion::pestanaChanged);
        QSignalSpy folio(&n, &Navegacion::folioPorAbrirChanged);
        n.abrir(Destino::orden(7));
        QCOMPARE(pestana.count() + folio.count(), 0);
        n.abrir(Destino::compras());
        QCOMPARE(n.pestana(), Navegacion::compras);
        // Moving to another tab leaves the folio waiting to be opened untouched.
        QCOMPARE(n.folioPorAbrir(), 7);
        // A new-appointment push opens the appointments tab only.
        QVERIFY(TallerAvisos::procesar({{QStringLiteral("tipo"), QStringLiteral("taller_cita_nueva")},
                                        {QStringLiteral("destino"), QStringLiteral("orden")},
                                        {QStringLiteral("folio"), QStringLiteral("9")}}));
        QCOMPARE(n.pestana(), Navegacion::citas);
        // The type of the notice wins over its destination: order 9 is not taken, and 7 is still
        // waiting.
        QCOMPARE(n.folioPorAbrir(), 7);
        // An unknown type with no destination to fall back on is reported as not handled.
        QVERIFY(!TallerAvisos::procesar({{QStringLiteral("tipo"), QStringLiteral("otro")}}));
        QVERIFY(TallerAvisos::procesar({{QStringLiteral("tipo"), 5},
                                        {QStringLiteral("destino"), QStringLiteral("almacen")}}));
        // A type that is not a text counts as none, so the destination decides.
        QCOMPARE(n.pestana(), Navegacion::almacen);
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstSesionYAjustes)

} // namespace tst_sesionyajustes

#include "tst_sesionyajustes.moc"
