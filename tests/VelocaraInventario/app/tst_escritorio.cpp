#include "ApoyoPruebas.h"
#include "DiscoLleno.h"
#include "IntegracionEscritorio.h"
#include "LectorEscritorio.h"
#include "PreparacionInterfaz.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tst_escritorio {

namespace {
// One process start that was asked for and not carried out.
struct Llamada
{
    QString programa;
    QStringList argumentos;
};

// The launcher writer with the tool lookup and the process start recorded.
struct Escritorio
{
    // Its three hooks are replaced in the constructor, before a test can call instalar().
    IntegracionEscritorio integracion;
    QList<Llamada> llamadas;
    // Every name looked up, in order, including those not found; tests use it to show that one
    // lookup of xdg-mime is made and nothing else is sought.
    QStringList buscados;
    // A test clears this to act as a system without xdg-utils, since the lookup then returns an
    // empty path.
    QString xdgMime = QStringLiteral("/usr/bin/xdg-mime");
    // What the desktop names as the scheme's handler; "xdg-mime default" sets it.
    QString registrado;

    Escritorio()
    {
        // The three lambdas hold this, so an Escritorio has to stay where it was built: in a copy
        // they would still record into the original object.
        integracion.buscarPrograma = [this](const QString &nombre) {
            buscados << nombre;
            return nombre == QStringLiteral("xdg-mime") ? xdgMime : QString();
        };
        integracion.correr = [this](const QString &programa, const QStringList &argumentos) {
            llamadas.append({programa, argumentos});
            // Acts out "xdg-mime default <launcher> <type>": the second argument becomes the
            // handler. Without this, the next instalar() would find the scheme unregistered and
            // ask again.
            if (argumentos.size() == 3 && argumentos.at(0) == QStringLiteral("default"))
                registrado = argumentos.at(1);
        };
        integracion.manejadorRegistrado = [this](const QString &tipo) {
            // Any other type has no handler, so a query for the wrong type shows up as a repeated
            // registration.
            return tipo == QStringLiteral("x-scheme-handler/velocarainventario") ? registrado : QString();
        };
    }
};

// The shortcuts from the program's own module, read by a new engine on each call. The list is used
// after the engine is gone.
QList<AtajoEscritorio> atajosDelPrograma()
{
    QJSEngine motor;
    return IntegracionEscritorio::leerAtajos(motor);
}

// The file's inode number, or 0 when stat fails. Callers have to rule out 0 first, because two
// failed reads would compare as equal.
ino_t inodo(const QString &ruta)
{
    struct stat datos{};
    return ::stat(QFile::encodeName(ruta).constData(), &datos) == 0 ? datos.st_ino : 0;
}

} // namespace

// The slots are independent: each builds its own fixture and temporary folder where it needs them.
// A slot ending in _data supplies the rows for the slot of the same name without the suffix.
class TestEscritorio : public QObject
{
    Q_OBJECT
private slots:
    // Whatever the program's path holds, the desktop starts exactly that file.
    void laRutaDelProgramaSeCitaParaElDesktop_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("enArchivo");
        QTest::newRow("simple") << "/usr/bin/velocarainventario" << "/usr/bin/velocarainventario";
        QTest::newRow("espacios") << "/opt/Velocara Inventario/velocarainventario"
                                  << "\"/opt/Velocara Inventario/velocarainventario\"";
        // A single quote forces the quoting but needs no backslash inside double quotes.
        QTest::newRow("comilla simple") << "/home/o'brien/bin/app" << "\"/home/o'brien/bin/app\"";
        // Two layers of escaping meet here. The Exec rules turn the quote into \" and the rules
        // for string values then double that backslash, so the file holds two backslashes before
        // the quote.
        QTest::newRow("comillas dobles") << "/tmp/a\"b/app" << "\"/tmp/a\\\\\"b/app\"";
        QTest::newRow("dólar y acento grave") << "/tmp/$HOME/`x`/app" << "\"/tmp/\\\\$HOME/\\\\`x\\\\`/app\"";
        // One backslash becomes four in the file: two for the Exec quoting, each doubled again for
        // the string value.
        QTest::newRow("barra invertida") << "/tmp/a\\b/app" << "\"/tmp/a\\\\\\\\b/app\"";
        // A percent sign starts a field code such as %u, so it is doubled. That alone does not
        // call for quotes, as the next row shows by adding a space.
        QTest::newRow("por ciento") << "/tmp/100%u/app" << "/tmp/100%%u/app";
        QTest::newRow("por ciento y espacio") << "/tmp/al 100%/app" << "\"/tmp/al 100%%/app\"";
        // The line break gets only the string-value escape, \n with one backslash. Written raw, it
        // would end the Exec line halfway.
        QTest::newRow("salto de línea") << "/tmp/a\nb/app" << "\"/tmp/a\\nb/app\"";
        QTest::newRow("punto y coma y paréntesis") << "/tmp/a;b(c)/app" << "\"/tmp/a;b(c)/app\"";
        // Letters outside ASCII are neither reserved nor escaped, so the path stays as it is.
        QTest::newRow("no ASCII") << "/home/peña/app" << "/home/peña/app";
    }
    // Checks each path twice: against the exact quoted text, and by reading a whole launcher back
    // and splitting its Exec lines. The second check would catch an expected text that was itself
    // wrong.
    void laRutaDelProgramaSeCitaParaElDesktop()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, enArchivo);
        QCOMPARE(IntegracionEscritorio::citarArgumento(ruta), enArchivo);

        const QList<AtajoEscritorio> atajos = atajosDelPrograma();
        QCOMPARE(atajos.size(), 3);
        const ArchivoEscritorio archivo = leerArchivoEscritorio(IntegracionEscritorio::contenido(ruta, atajos));
        QVERIFY2(archivo.error.isEmpty(), qPrintable(archivo.error));
        // The path has to come back as a single argument with its doubled percent signs undone,
        // while the final %u, a real field code, stays for the desktop to fill in with the link.
        QCOMPARE(partirExecEscritorio(archivo.valor(QStringLiteral("Desktop Entry"), QStringLiteral("Exec"))),
                 (QStringList{ruta, QStringLiteral("%u")}));
        // The actions are quoted by the same rules, but each ends in its own fixed link instead of
        // %u.
        for (const AtajoEscritorio &a : atajos) {
            const QString exec = archivo.valor(QStringLiteral("Desktop Action ") + a.kind, QStringLiteral("Exec"));
            QCOMPARE(partirExecEscritorio(exec), (QStringList{ruta, a.url}));
        }
    }

    void instalarEscribeElLanzadorYRegistraElEsquema()
    {
        QTemporaryDir casa;
        // These folders do not exist yet under the new temporary one, so instalar() has to create
        // the whole path.
        const QString carpeta = casa.filePath(QStringLiteral(".local/share/applications"));
        const QString programa = QStringLiteral("/opt/Velocara Inventario/velocarainventario");
        Escritorio e;
        QCOMPARE(e.integracion.instalar(carpeta, programa, atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::Escrito);

        // Only the launcher: the atomic write leaves nothing behind.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{"mx.velocara.inventario.desktop"});
        const QString lanzador = QDir(carpeta).filePath(QStringLiteral("mx.velocara.inventario.desktop"));
        const ArchivoEscritorio archivo = leerArchivoEscritorio(QString::fromUtf8(contenidoArchivo(lanzador)));
        QVERIFY2(archivo.error.isEmpty(), qPrintable(archivo.error));
        const QString entrada = QStringLiteral("Desktop Entry");
        // The order counts: the main group comes first, then the actions as listed in its Actions
        // key.
        QCOMPARE(archivo.grupos,
                 (QStringList{entrada, "Desktop Action PorAnuncioWidget", "Desktop Action PorVinWidget",
                              "Desktop Action ManualWidget"}));
        QCOMPARE(archivo.valor(entrada, QStringLiteral("Type")), "Application");
        QCOMPARE(archivo.valor(entrada, QStringLiteral("MimeType")), "x-scheme-handler/velocarainventario;");
        QCOMPARE(archivo.valor(entrada, QStringLiteral("Actions")), "PorAnuncioWidget;PorVinWidget;ManualWidget;");
        // The program's folder has a space in it, so an unquoted Exec would split into three
        // arguments instead of two.
        QCOMPARE(partirExecEscritorio(archivo.valor(entrada, QStringLiteral("Exec"))),
                 (QStringList{programa, QStringLiteral("%u")}));
        const QList<std::pair<QString, QString>> acciones{
            {"PorAnuncioWidget", "velocarainventario://poranuncio"},
            {"PorVinWidget", "velocarainventario://porvin"},
            {"ManualWidget", "velocarainventario://manual"},
        };
        for (const auto &[accion, url] : acciones) {
            QCOMPARE(partirExecEscritorio(archivo.valor(QStringLiteral("Desktop Action ") + accion,
                                                        QStringLiteral("Exec"))),
                     (QStringList{programa, url}));
        }

        QCOMPARE(e.buscados, QStringList{"xdg-mime"});
        // The fake handler query starts out empty, so the scheme counts as unregistered and
        // exactly one registration is due.
        QCOMPARE(e.llamadas.size(), 1);
        QCOMPARE(e.llamadas.first().programa, e.xdgMime);
        QCOMPARE(e.llamadas.first().argumentos,
                 (QStringList{"default", "mx.velocara.inventario.desktop", "x-scheme-handler/velocarainventario"}));
    }

    void unLanzadorAlDiaNoSeReescribe()
    {
        QTemporaryDir carpeta;
        Escritorio e;
        const QString programa = QStringLiteral("/usr/bin/velocarainventario");
        QCOMPARE(e.integracion.instalar(carpeta.path(), programa, atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::Escrito);
        const QString ruta = carpeta.filePath(QStringLiteral("mx.velocara.inventario.desktop"));
        // An atomic rewrite would put a new file (a new inode) in its place.
        const ino_t antes = inodo(ruta);
        // Zero would mean that the launcher could not be read, and the comparison below could then
        // pass with no file at all.
        QVERIFY(antes != 0);
        QCOMPARE(e.integracion.instalar(carpeta.path(), programa, atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::SinCambios);
        QCOMPARE(inodo(ruta), antes);
        QCOMPARE(e.llamadas.size(), 1); // registered once, when written
    }

    // The program moved (or an older launcher is there): it is replaced.
    void unLanzadorViejoSeReemplaza()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("mx.velocara.inventario.desktop"));
        {
            // The block closes the file, and so flushes it, before instalar() compares it with the
            // new contents.
            QFile viejo(ruta);
            QVERIFY(viejo.open(QIODevice::WriteOnly));
            viejo.write(IntegracionEscritorio::contenido(QStringLiteral("/antes/velocarainventario"),
                                                         atajosDelPrograma())
                            .toUtf8());
        }
        Escritorio e;
        const QString programa = QStringLiteral("/ahora/velocarainventario");
        QCOMPARE(e.integracion.instalar(carpeta.path(), programa, atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::Escrito);
        // The whole text is compared, so nothing of the old launcher may remain, not even in the
        // actions.
        QCOMPARE(QString::fromUtf8(contenidoArchivo(ruta)),
                 IntegracionEscritorio::contenido(programa, atajosDelPrograma()));
        QCOMPARE(e.llamadas.size(), 1);
    }

    // On a full disk the launcher that was there stays whole and the write is
    // reported as failed (not replaced by an empty file).
    void conElDiscoLlenoElLanzadorAnteriorQueda()
    {
        DiscoLleno disco;
        // Mounting needs root. Without it the test is skipped, not failed, because there is no
        // full disk to write to.
        if (!disco.montado())
            QSKIP("Hace falta montar un tmpfs (root)");
        const QString ruta = disco.ruta() + QStringLiteral("/mx.velocara.inventario.desktop");
        const QByteArray viejo =
            IntegracionEscritorio::contenido(QStringLiteral("/antes/velocarainventario"), atajosDelPrograma()).toUtf8();
        {
            // The old launcher is written while there is still room, and closed by the block so
            // that its bytes are on the disk before it is filled.
            QFile archivo(ruta);
            QVERIFY(archivo.open(QIODevice::WriteOnly));
            QCOMPARE(archivo.write(viejo), viejo.size());
        }
        QVERIFY(disco.llenar());
        Escritorio e;
        QCOMPARE(e.integracion.instalar(disco.ruta(), QStringLiteral("/ahora/velocarainventario"), atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::Fallo);
        QCOMPARE(QString::fromUtf8(contenidoArchivo(ruta)), QString::fromUtf8(viejo));
        // A failed write must not lead to a registration for a launcher that was never updated.
        QVERIFY(e.llamadas.isEmpty());
        // Hidden files are listed too, so a half-written temporary file left by the failed write
        // would show up as an extra name.
        QStringList quedan = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
        // Sorted so that the comparison does not hang on the order the folder is listed in.
        quedan.sort();
        QCOMPARE(quedan, (QStringList{QStringLiteral("mx.velocara.inventario.desktop"), QStringLiteral("relleno"),
                                      QStringLiteral("resto")}));
    }

    void sinXdgMimeSoloSeEscribeElArchivo()
    {
        QTemporaryDir carpeta;
        Escritorio e;
        e.xdgMime.clear();
        // The result tells about the file alone: a missing tool does not turn a written launcher
        // into a failure.
        QCOMPARE(e.integracion.instalar(carpeta.path(), QStringLiteral("/usr/bin/velocarainventario"),
                                        atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::Escrito);
        QVERIFY(QFile::exists(carpeta.filePath(QStringLiteral("mx.velocara.inventario.desktop"))));
        // The tool was looked for, so the empty list of calls below comes from not finding it and
        // not from skipping the step.
        QCOMPARE(e.buscados, QStringList{"xdg-mime"});
        QVERIFY(e.llamadas.isEmpty());
    }

    // xdg-utils missing at the first start: the launcher is written but the
    // scheme is not registered; a later start, with the launcher unchanged,
    // registers it. Another program named as the handler is replaced too.
    void elEsquemaSeRegistraCuandoNoLoEsta()
    {
        QTemporaryDir carpeta;
        const QString programa = QStringLiteral("/usr/bin/velocarainventario");
        const QStringList registrar{"default", "mx.velocara.inventario.desktop", "x-scheme-handler/velocarainventario"};
        Escritorio e;
        // First start: no tool, so registrado stays empty and the scheme is still pending for the
        // next call.
        e.xdgMime.clear();
        QCOMPARE(e.integracion.instalar(carpeta.path(), programa, atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::Escrito);
        QVERIFY(e.llamadas.isEmpty());

        // Second start: the tool has appeared. The launcher already matches, hence SinCambios, yet
        // the registration is made, because the two are decided separately.
        e.xdgMime = QStringLiteral("/usr/bin/xdg-mime");
        QCOMPARE(e.integracion.instalar(carpeta.path(), programa, atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::SinCambios);
        QCOMPARE(e.llamadas.size(), 1);
        QCOMPARE(e.llamadas.first().argumentos, registrar);

        // Registered: the next start leaves it.
        QCOMPARE(e.integracion.instalar(carpeta.path(), programa, atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::SinCambios);
        QCOMPARE(e.llamadas.size(), 1);

        // Fourth start: the handler is neither empty nor ours. The check has to compare the name,
        // as testing for an empty handler would leave the other program in place.
        e.registrado = QStringLiteral("otro.desktop");
        QCOMPARE(e.integracion.instalar(carpeta.path(), programa, atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::SinCambios);
        QCOMPARE(e.llamadas.size(), 2);
        QCOMPARE(e.llamadas.last().argumentos, registrar);
    }

    // The handler the desktop's lists name: the first folder that names one
    // wins, the desktop's own list before the general one, only the defaults count.
    void elManejadorRegistradoSeLeeDeLasListas_data()
    {
        QTest::addColumn<QString>("escritorio");
        QTest::addColumn<QStringList>("listas"); // "carpeta/archivo", its text, …
        QTest::addColumn<QString>("manejador");
        // The value ends in a semicolon, as lists do in this format; the name expected below comes
        // without it.
        const QString general = QStringLiteral("[Default Applications]\nx-scheme-handler/velocarainventario=mx.velocara.inventario.desktop;\n");
        QTest::newRow("ninguna lista") << QString() << QStringList() << QString();
        QTest::newRow("la general") << QString() << QStringList{"config/mimeapps.list", general}
                                    << "mx.velocara.inventario.desktop";
        QTest::newRow("sólo asociada, no predeterminada")
            << QString()
            << QStringList{"config/mimeapps.list",
                           "[Added Associations]\nx-scheme-handler/velocarainventario=mx.velocara.inventario.desktop;\n"}
            << QString();
        QTest::newRow("otro tipo") << QString()
                                   << QStringList{"config/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\n"}
                                   << QString();
        // The desktop's name is in capitals in the environment and in lower case in the file name.
        // The entry also lists two programs, and the first of them is the handler.
        QTest::newRow("la del escritorio primero")
            << "KDE"
            << QStringList{"config/mimeapps.list", general, "config/kde-mimeapps.list",
                           "[Default Applications]\nx-scheme-handler/velocarainventario=otro.desktop;mx.velocara.inventario.desktop;\n"}
            << "otro.desktop";
        // The system list is written first, so the order of creation cannot explain the result:
        // the order of the folders passed to manejadorDe() decides. The spaces around the equals
        // sign have to be trimmed.
        QTest::newRow("la carpeta del usuario antes que la del sistema")
            << QString()
            << QStringList{"sistema/mimeapps.list", general, "config/mimeapps.list",
                           "[Default Applications]\nx-scheme-handler/velocarainventario = otro.desktop\n"}
            << "otro.desktop";
    }
    void elManejadorRegistradoSeLeeDeLasListas()
    {
        QFETCH(QString, escritorio);
        QFETCH(QStringList, listas);
        QFETCH(QString, manejador);
        QTemporaryDir raiz;
        QVERIFY(QDir(raiz.path()).mkpath(QStringLiteral("config")) && QDir(raiz.path()).mkpath(QStringLiteral("sistema")));
        // The list is read in pairs, a path and then its text. With an empty list the condition
        // fails at once and both folders stay empty.
        for (qsizetype i = 0; i + 1 < listas.size(); i += 2) {
            QFile f(raiz.filePath(listas.at(i)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(listas.at(i + 1).toUtf8());
        }
        const QByteArray antes = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", escritorio.toUtf8());
        // The answer is kept in a variable and compared only after the second qputenv, because a
        // failing QCOMPARE leaves the slot at once and would carry this row's desktop into the
        // following tests.
        const QString leido = IntegracionEscritorio::manejadorDe(
            QStringLiteral("x-scheme-handler/velocarainventario"),
            {raiz.filePath(QStringLiteral("config")), raiz.filePath(QStringLiteral("sistema"))});
        qputenv("XDG_CURRENT_DESKTOP", antes);
        QCOMPARE(leido, manejador);
    }

    void unaCarpetaImposibleFallaSinRegistrar()
    {
        QTemporaryDir casa;
        QFile estorbo(casa.filePath(QStringLiteral("applications")));
        QVERIFY(estorbo.open(QIODevice::WriteOnly)); // a file where the folder should be
        estorbo.close();
        Escritorio e;
        // A plain file stands in the folder's place, so the folder can be neither created nor
        // written into.
        QCOMPARE(e.integracion.instalar(casa.filePath(QStringLiteral("applications")),
                                        QStringLiteral("/usr/bin/velocarainventario"), atajosDelPrograma()),
                 IntegracionEscritorio::Resultado::Fallo);
        QVERIFY(e.llamadas.isEmpty());
    }

    // A module that cannot be loaded gives an empty list, so the caller gets no half-read
    // shortcuts.
    void unModuloIlegibleNoDaAtajos()
    {
        QJSEngine motor;
        QVERIFY(IntegracionEscritorio::leerAtajos(motor, QStringLiteral(":/no/existe.mjs")).isEmpty());
    }

    // The window opens whole on its screen, title bar included.
    void laVentanaCabeEnLaPantalla_data()
    {
        QTest::addColumn<QRect>("deseada");
        QTest::addColumn<bool>("conPosicion");
        QTest::addColumn<QRect>("libre");
        QTest::addColumn<QRect>("esperada");
        // With frame margins of 8, 40, 8 and 8, the free height of 728 leaves 680, so the window
        // shrinks from 760. Without a saved position it is centred: 8 + (1350 - 1100) / 2 = 133.
        QTest::newRow("primera vez en 1366×768") << QRect(0, 0, 1100, 760) << false << QRect(0, 0, 1366, 728)
                                                  << QRect(133, 40, 1100, 680);
        QTest::newRow("guardada y cabe") << QRect(200, 150, 1100, 760) << true << QRect(0, 0, 1920, 1050)
                                         << QRect(200, 150, 1100, 760);
        // The right edge may reach 1920 - 8 = 1912, so x moves back to 1912 - 1100 = 812. The size
        // and y already fit and stay.
        QTest::newRow("guardada salida por la derecha") << QRect(1000, 100, 1100, 700) << true
                                                        << QRect(0, 0, 1920, 1040) << QRect(812, 100, 1100, 700);
        // The free area starts at 30, below a panel, and the title bar takes 40 more, so y becomes
        // 70.
        QTest::newRow("guardada encima del panel") << QRect(300, -20, 1000, 700) << true << QRect(0, 30, 1920, 1050)
                                                   << QRect(300, 70, 1000, 700);
        // The centring counts from the screen's own origin: x is 1928 + (1264 - 1100) / 2 = 2010
        // and y is 40 + (976 - 760) / 2 = 148.
        QTest::newRow("segunda pantalla") << QRect(0, 0, 1100, 760) << false << QRect(1920, 0, 1280, 1024)
                                          << QRect(2010, 148, 1100, 760);
        // Only 784 by 552 is free inside the frame, less than the minimum. The minimum wins and
        // the window overflows to the right and below, while its top left corner, with the title
        // bar, stays on the screen.
        QTest::newRow("pantalla menor que el mínimo") << QRect(0, 0, 1100, 760) << false << QRect(0, 0, 800, 600)
                                                      << QRect(8, 40, 900, 640);
    }
    void laVentanaCabeEnLaPantalla()
    {
        QFETCH(QRect, deseada);
        QFETCH(bool, conPosicion);
        QFETCH(QRect, libre);
        QFETCH(QRect, esperada);
        // The minimum size and the frame margins (left, top, right, bottom) are the same for all
        // rows. The result is the area inside the frame, so the margins have to fit around it.
        QCOMPARE(geometriaQueCabe(deseada, conPosicion, QSize(900, 640), libre, QMargins(8, 40, 8, 8)), esperada);
    }
};

VELOCARA_TEST_MAIN(TestEscritorio)

} // namespace tst_escritorio

#include "tst_escritorio.moc"
