// Whether the desktop has a program for a link or a file, asked the same way
// for both (one lookup of mimeapps.list and the desktop entries), on a
// made-up desktop: its own PATH, folders of entries and association lists.
// A link opens through xdg-open only when something takes it, and nothing of
// it reaches the log.

#include "AbrirEnlace.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "RegistroPruebas.h"

namespace tst_abrirenlace {

namespace {

// One file of the made-up desktop: its path under the temporary folder, and
// its text.
struct Archivo
{
    QString ruta;
    QByteArray texto;
};

// A desktop of its own while it lives: PATH, XDG folders and the desktop's
// name point into a temporary folder; everything is put back after.
class EscritorioDePrueba
{
public:
    EscritorioDePrueba()
    {
        for (const char *v : kVariables)
            m_antes.append(qgetenv(v));
        qputenv("PATH", raiz("bin").toUtf8());
        qputenv("XDG_DATA_HOME", raiz("usuario").toUtf8());
        qputenv("XDG_DATA_DIRS", raiz("sistema").toUtf8());
        qputenv("XDG_CONFIG_HOME", raiz("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", raiz("configsistema").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("BROWSER");
    }
    ~EscritorioDePrueba()
    {
        for (qsizetype i = 0; i < std::size(kVariables); ++i) {
            if (m_antes.at(i).isNull())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], m_antes.at(i));
        }
    }
    QString raiz(const char *sub) const
    {
        const QString ruta = m_dir.path() + QLatin1Char('/') + QString::fromLatin1(sub);
        QDir().mkpath(ruta);
        return ruta;
    }
    void poner(const Archivo &a) const
    {
        const QString ruta = m_dir.path() + QLatin1Char('/') + a.ruta;
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(a.texto);
        // What goes on the PATH is a program.
        if (a.ruta.startsWith(QLatin1String("bin/")))
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // An xdg-open that notes what it was given in `abierto`.
    void ponerXdgOpen() const
    {
        poner({QStringLiteral("bin/xdg-open"),
               "#!/bin/sh\nprintf '%s' \"$1\" > \"" + abierto().toUtf8() + "\"\n"});
        QFile::setPermissions(m_dir.path() + QStringLiteral("/bin/xdg-open"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString abierto() const { return m_dir.path() + QStringLiteral("/abierto"); }
    // An xdg-open that hands the link to a shell, as one whose BROWSER is
    // "sh -c %s" does, and then notes it in `abierto`; and `marcar`, a program on
    // the PATH that leaves `marcado` behind when a shell runs it.
    void ponerXdgOpenPorShell() const
    {
        poner({QStringLiteral("bin/xdg-open"),
               "#!/bin/sh\nsh -c \"$1\" 2>/dev/null\nprintf '%s' \"$1\" > \"" + abierto().toUtf8() + "\"\n"});
        poner({QStringLiteral("bin/marcar"), "#!/bin/sh\n: > \"" + marcado().toUtf8() + "\"\n"});
    }
    QString marcado() const { return m_dir.path() + QStringLiteral("/marcado"); }

private:
    static constexpr const char *kVariables[] = {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                                 "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "BROWSER"};
    QTemporaryDir m_dir;
    QList<QByteArray> m_antes;
};

const QByteArray kNavegador = "[Desktop Entry]\nType=Application\nName=Navegador\nExec=navegador %u\n"
                              "MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n";
const QByteArray kMarcador = "[Desktop Entry]\nType=Application\nName=Marcador\nExec=marcador %u\n";
const QByteArray kVisorPdf = "[Desktop Entry]\nType=Application\nName=Visor\nExec=visor %f\nMimeType=application/pdf;\n";

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

class TestAbrirEnlace : public QObject
{
    Q_OBJECT

private slots:
    void programaParaUnEnlace_data()
    {
        QTest::addColumn<bool>("xdgOpen");
        QTest::addColumn<QList<Archivo>>("archivos");
        QTest::addColumn<QString>("escritorio"); // XDG_CURRENT_DESKTOP
        QTest::addColumn<QString>("navegador");  // BROWSER
        QTest::addColumn<QString>("enlace");
        QTest::addColumn<bool>("hay");

        const QString chat = u("https://wa.me/5216141234567?text=Hola");
        const QString pdf = u("@/documento.pdf"); // "@" is the temporary folder
        const QList<Archivo> navegador{{u("sistema/applications/navegador.desktop"), kNavegador}};
        QTest::newRow("nada") << true << QList<Archivo>{} << QString() << QString() << chat << false;
        QTest::newRow("una entrada declara el esquema") << true << navegador << QString() << QString() << chat << true;
        QTest::newRow("sin xdg-open nada se abre") << false << navegador << QString() << QString() << chat << false;
        QTest::newRow("otro esquema") << true << navegador << QString() << QString() << u("tel:526141234567") << false;
        QTest::newRow("la entrada está oculta")
            << true
            << QList<Archivo>{{u("usuario/applications/navegador.desktop"), kNavegador + "Hidden=true\n"}}
            << QString() << QString() << chat << false;
        QTest::newRow("asociado a una entrada instalada")
            << true
            << QList<Archivo>{{u("usuario/applications/marcador.desktop"), kMarcador},
                              {u("config/mimeapps.list"),
                               "[Default Applications]\nx-scheme-handler/tel=marcador.desktop;\n"}}
            << QString() << QString() << u("tel:526141234567") << true;
        QTest::newRow("asociado a una entrada que no está")
            << true
            << QList<Archivo>{{u("config/mimeapps.list"),
                               "[Default Applications]\nx-scheme-handler/tel=marcador.desktop;\n"}}
            << QString() << QString() << u("tel:526141234567") << false;
        QTest::newRow("asociado en la lista del escritorio")
            << true
            << QList<Archivo>{{u("sistema/applications/marcador.desktop"), kMarcador},
                              {u("configsistema/kde-mimeapps.list"),
                               "[Added Associations]\nx-scheme-handler/tel=marcador.desktop\n"}}
            << u("KDE") << QString() << u("tel:526141234567") << true;
        QTest::newRow("la lista de otro escritorio no cuenta")
            << true
            << QList<Archivo>{{u("sistema/applications/marcador.desktop"), kMarcador},
                              {u("configsistema/kde-mimeapps.list"),
                               "[Added Associations]\nx-scheme-handler/tel=marcador.desktop\n"}}
            << u("GNOME") << QString() << u("tel:526141234567") << false;
        const QList<Archivo> programaNavegador{{u("bin/navegador"), "#!/bin/sh\n"}};
        QTest::newRow("un navegador por BROWSER") << true << programaNavegador << QString() << u("navegador") << chat
                                                  << true;
        QTest::newRow("BROWSER con otros y argumentos")
            << true << programaNavegador << QString() << u("no-esta:navegador --nueva-ventana %s") << chat << true;
        QTest::newRow("BROWSER nombra lo que no está") << true << QList<Archivo>{} << QString() << u("navegador")
                                                       << chat << false;
        QTest::newRow("BROWSER no abre teléfonos") << true << programaNavegador << QString() << u("navegador")
                                                   << u("tel:526141234567") << false;
        // Debian always has these two, with or without a browser to show
        // the page: they only hand it on (and www-browser to a terminal).
        QTest::newRow("sólo sensible-browser y www-browser")
            << true << QList<Archivo>{{u("bin/sensible-browser"), "#!/bin/sh\nexit 1\n"}, {u("bin/www-browser"), "#!/bin/sh\n"}}
            << QString() << QString() << chat << false;
        QTest::newRow("un navegador del escritorio por x-www-browser")
            << true << QList<Archivo>{{u("bin/x-www-browser"), "#!/bin/sh\n"}} << QString() << QString() << chat << true;
        QTest::newRow("un PDF sin visor") << true << QList<Archivo>{{u("documento.pdf"), "%PDF-1.4\n"}} << QString()
                                          << QString() << pdf << false;
        QTest::newRow("un PDF con visor")
            << true
            << QList<Archivo>{{u("documento.pdf"), "%PDF-1.4\n"}, {u("usuario/applications/visor.desktop"), kVisorPdf}}
            << QString() << QString() << pdf << true;
        QTest::newRow("un PDF que no está")
            << true << QList<Archivo>{{u("usuario/applications/visor.desktop"), kVisorPdf}} << QString() << QString()
            << pdf << false;
    }
    void programaParaUnEnlace()
    {
        QFETCH(bool, xdgOpen);
        QFETCH(QList<Archivo>, archivos);
        QFETCH(QString, escritorio);
        QFETCH(QString, navegador);
        QFETCH(QString, enlace);
        QFETCH(bool, hay);

        EscritorioDePrueba e;
        if (xdgOpen)
            e.ponerXdgOpen();
        for (const Archivo &a : std::as_const(archivos))
            e.poner(a);
        if (!escritorio.isEmpty())
            qputenv("XDG_CURRENT_DESKTOP", escritorio.toUtf8());
        if (!navegador.isEmpty())
            qputenv("BROWSER", navegador.toUtf8());
        const QString base = QFileInfo(e.raiz("bin")).absolutePath();
        const QUrl url = enlace.startsWith(QLatin1Char('@')) ? QUrl::fromLocalFile(base + enlace.mid(1)) : QUrl(enlace);

        QCOMPARE(::hayProgramaParaEnlace(url), hay);
        if (url.isLocalFile())
            QCOMPARE(::hayProgramaParaArchivo(url.toLocalFile()), hay);

        // Opening: through xdg-open only when something takes the link;
        // nothing of it is written to the log either way.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(::abrirEnlaceEnEscritorio(url), hay);
        if (hay) {
            const auto recibido = [&] {
                QFile f(e.abierto());
                return f.open(QIODevice::ReadOnly) ? QUrl(QString::fromUtf8(f.readAll())) : QUrl();
            };
            QTRY_COMPARE(recibido(), url);
        } else {
            QTest::qWait(100);
            QVERIFY(!QFileInfo::exists(e.abierto()));
        }
    }

    // What the desktop is handed: a link that only holds safe characters as
    // it is, every other character percent-encoded, so that a shell on the
    // way (a BROWSER of "sh -c %s") runs nothing the link holds.
    void elEscritorioRecibeElEnlaceCodificado_data()
    {
        QTest::addColumn<QString>("enlace");
        QTest::addColumn<QString>("entregado");
        QTest::newRow("un chat con su mensaje") << u("https://wa.me/5216141234567?text=Hola%20Ana%2C%20%C2%BFvienes%3F")
                                                << u("https://wa.me/5216141234567?text=Hola%20Ana%2C%20%C2%BFvienes%3F");
        QTest::newRow("varios parámetros") << u("https://api.whatsapp.com/send?phone=526141234567&text=Hola+Ana")
                                           << u("https://api.whatsapp.com/send?phone=526141234567&text=Hola+Ana");
        QTest::newRow("un teléfono") << u("tel:526141234567") << u("tel:526141234567");
        QTest::newRow("una orden en el mensaje") << u("https://wa.me/1?text=$(marcar)")
                                                 << u("https://wa.me/1?text=%24%28marcar%29");
        QTest::newRow("comillas invertidas") << u("https://wa.me/1?text=`marcar`") << u("https://wa.me/1?text=%60marcar%60");
        QTest::newRow("punto y coma") << u("https://wa.me/1?text=a;marcar") << u("https://wa.me/1?text=a%3Bmarcar");
        QTest::newRow("comodines y comillas") << u("https://wa.me/1?text=*'!")
                                              << u("https://wa.me/1?text=%2A%27%21");
        QTest::newRow("en la ruta y el fragmento") << u("https://wa.me/$(marcar)#$(marcar)")
                                                   << u("https://wa.me/%24%28marcar%29#%24%28marcar%29");
        QTest::newRow("un anfitrión IPv6") << u("https://[::1]:8443/a(b)") << u("https://[::1]:8443/a%28b%29");
    }
    void elEscritorioRecibeElEnlaceCodificado()
    {
        QFETCH(QString, enlace);
        QFETCH(QString, entregado);
        const QUrl url(enlace);
        QVERIFY(url.isValid());
        QCOMPARE(::enlaceParaEscritorio(url), entregado);
        // What it is handed reads as the same link.
        QCOMPARE(QByteArray::fromPercentEncoding(entregado.toLatin1()), QByteArray::fromPercentEncoding(url.toEncoded()));

        EscritorioDePrueba e;
        e.ponerXdgOpenPorShell();
        e.poner({u("sistema/applications/navegador.desktop"), kNavegador});
        e.poner({u("usuario/applications/marcador.desktop"),
                 kMarcador + "MimeType=x-scheme-handler/tel;\n"});
        QVERIFY(::abrirEnlaceEnEscritorio(url));
        const auto recibido = [&] {
            QFile f(e.abierto());
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // Noted once the shell has had its turn: it ran nothing of the link.
        QTRY_COMPARE(recibido(), entregado);
        QVERIFY(!QFileInfo::exists(e.marcado()));
    }
};

VELOCARA_PRUEBA_SIN_GUI(TestAbrirEnlace)

} // namespace tst_abrirenlace

#include "tst_abrirenlace.moc"
