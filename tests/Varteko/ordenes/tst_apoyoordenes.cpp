// The state badge's look and the share sheet's file copy.

#include "ApoyoOrdenes.h"
#include "ApoyoPruebas.h"
#include "PreparacionInterfaz.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include "DiscoLleno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tst_apoyoordenes {

using namespace Varteko;

// Calls ApoyoOrdenes directly, with no window, and checks three things: how a stored state becomes
// a label, colour and icon, how a document is copied to a chosen address, and which links reach
// the address opener. Qt Test runs a test once for each row of its _data method, and the copy
// tests build their files in a temporary folder made anew each time. Copy results come back as
// text: empty means done, anything else is the message for the user. initTestCase has to come
// first, because the icon check looks the names up in the icon theme set there.
class TstApoyoOrdenes : public QObject
{
    Q_OBJECT

private slots:
    // The icon theme the program sets up at start.
    void initTestCase() { prepararInterfaz(*QCoreApplication::instance()); }

    void insignia_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("color");
        QTest::newRow("recibido") << "Recibido" << "Recibido" << "azul";
        QTest::newRow("diagnóstico") << "En diagnóstico" << "En diagnóstico" << "morado";
        QTest::newRow("autorización") << "Esperando autorización" << "Esperando autorización" << "naranja";
        QTest::newRow("reparación") << "En reparación" << "En reparación" << "indigo";
        QTest::newRow("listo") << "Listo para entrega" << "Listo para entrega" << "verde";
        QTest::newRow("entregado") << "Entregado" << "Entregado" << "gris";
        // A stored text that is none of the six states above must fall back as a whole:
        // "Archivado" reads as "Recibido" and takes its blue too, so label and colour cannot
        // disagree.
        QTest::newRow("desconocido") << "Archivado" << "Recibido" << "azul";
    }
    void insignia()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, texto);
        QFETCH(QString, color);
        ApoyoOrdenes a;
        QCOMPARE(a.estadoLeido(guardado), texto);
        QCOMPARE(a.colorEstado(guardado), color);
        // A symbolic icon that the icon theme really has.
        const QString icono = a.iconoEstado(guardado);
        QVERIFY(icono.endsWith(QStringLiteral("-symbolic")));
        // The suffix alone proves little, since a misspelt name could end the same way; asking the
        // theme catches an icon that could not be drawn.
        QVERIFY2(QIcon::hasThemeIcon(icono), qPrintable(icono));
        // "Entregado" has a badge of its own but is not offered for choosing, so the six known
        // states leave five. A new state means changing the count below as well.
        QVERIFY(!a.estadosElegibles().contains(QStringLiteral("Entregado")));
        QCOMPARE(a.estadosElegibles().size(), 5);
    }

    void copiaDelDocumento()
    {
        QTemporaryDir dir;
        const QString origen = dir.filePath(QStringLiteral("Orden-1-recepcion.pdf"));
        QFile f(origen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 prueba");
        // Closing flushes what QFile still buffers; without it the copy could read an empty
        // source.
        f.close();
        ApoyoOrdenes a;
        const QString destino = dir.filePath(QStringLiteral("copia.pdf"));
        QCOMPARE(a.guardarCopia(origen, QUrl::fromLocalFile(destino)), QString());
        QFile c(destino);
        QVERIFY(c.open(QIODevice::ReadOnly));
        QCOMPARE(c.readAll(), QByteArray("%PDF-1.4 prueba"));
        // An address that is not on this computer is refused with a message.
        QVERIFY(!a.guardarCopia(origen, QUrl(QStringLiteral("https://example.org/x.pdf"))).isEmpty());
        // The destination is the path that took a copy a moment ago, so what makes this call fail
        // is the missing source.
        QVERIFY(!a.guardarCopia(dir.filePath(QStringLiteral("no-existe.pdf")), QUrl::fromLocalFile(destino)).isEmpty());
        // Only the start of the message is compared here; copiaQueNoSePuedeDiceLaCausa checks the
        // causes word for word.
        QVERIFY(a.guardarCopia(origen, QUrl::fromLocalFile(dir.filePath(QStringLiteral("no/existe/copia.pdf"))))
                    .startsWith(QStringLiteral("No se pudo guardar la copia")));
    }

    // Wherever the dialog's answer points, as a file address or a bare path,
    // the copy lands there; a name without suffix gets ".pdf".
    void copiaEnCualquierCarpeta_data()
    {
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<bool>("comoDireccion");
        QTest::addColumn<QString>("escrito");
        QTest::newRow("dirección") << QStringLiteral("Imágenes/copia.pdf") << true << QStringLiteral("Imágenes/copia.pdf");
        QTest::newRow("ruta sin esquema") << QStringLiteral("otra/copia.pdf") << false << QStringLiteral("otra/copia.pdf");
        QTest::newRow("sin sufijo") << QStringLiteral("otra/Orden 7") << true << QStringLiteral("otra/Orden 7.pdf");
    }
    void copiaEnCualquierCarpeta()
    {
        QFETCH(QString, elegido);
        QFETCH(bool, comoDireccion);
        QFETCH(QString, escrito);
        QTemporaryDir dir;
        // The folders have to exist beforehand, because a copy into a missing folder is refused.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Imágenes")) && QDir(dir.path()).mkpath(QStringLiteral("otra")));
        const QString origen = dir.filePath(QStringLiteral("Orden-7-recepcion.pdf"));
        QFile f(origen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 siete");
        f.close();
        const QString ruta = dir.filePath(elegido);
        // fromLocalFile gives a "file:" address, while setPath on an empty QUrl leaves the scheme
        // empty. QUrl does not count the second as a local file, so guardarCopia has to accept it
        // in its own way.
        QUrl destino = comoDireccion ? QUrl::fromLocalFile(ruta) : QUrl();
        if (!comoDireccion)
            destino.setPath(ruta);
        ApoyoOrdenes a;
        QCOMPARE(a.guardarCopia(origen, destino), QString());
        // rutaCopia must name the file really written: for "otra/Orden 7" both this path and the
        // file opened below end in "otra/Orden 7.pdf".
        QCOMPARE(a.rutaCopia(destino), dir.filePath(escrito));
        QFile c(dir.filePath(escrito));
        QVERIFY(c.open(QIODevice::ReadOnly));
        QCOMPARE(c.readAll(), QByteArray("%PDF-1.4 siete"));
    }

    // A copy that cannot be made says why, in Spanish, and writes nothing.
    void copiaQueNoSePuedeDiceLaCausa_data()
    {
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("causa");
        // The %1 stands for the temporary folder, whose path is known only once the test runs;
        // arg() leaves the causes without a %1 as they are.
        QTest::newRow("carpeta que no existe") << QStringLiteral("no/existe/copia.pdf")
                                               << QStringLiteral("la carpeta %1/no/existe no existe");
        QTest::newRow("una carpeta con ese nombre") << QStringLiteral("ocupado.pdf")
                                                    << QStringLiteral("ya hay una carpeta con ese nombre");
        // The source document itself is used as if it were a folder, so the path has an existing
        // file in its middle.
        QTest::newRow("un archivo como carpeta") << QStringLiteral("Orden-1-recepcion.pdf/copia.pdf")
                                                 << QStringLiteral("lo que se eligió como carpeta es un archivo");
    }
    void copiaQueNoSePuedeDiceLaCausa()
    {
        QFETCH(QString, elegido);
        QFETCH(QString, causa);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ocupado.pdf")));
        const QString origen = dir.filePath(QStringLiteral("Orden-1-recepcion.pdf"));
        QFile f(origen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 prueba");
        f.close();
        // Listed after the source is written and before the copy is tried, so a partial file left
        // in this folder would show up as a difference in the second listing.
        const QStringList antes = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ApoyoOrdenes a;
        QCOMPARE(a.guardarCopia(origen, QUrl::fromLocalFile(dir.filePath(elegido))),
                 QStringLiteral("No se pudo guardar la copia: ") + causa.arg(dir.path()) + QLatin1Char('.'));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
        QCOMPARE(a.guardarCopia(origen, QUrl(QStringLiteral("https://example.org/x.pdf"))),
                 QStringLiteral("No se pudo guardar la copia: elige una carpeta de esta computadora."));
    }

    // On a full disk the copy fails, says so, and an existing copy stays whole.
    void copiaEnDiscoLleno()
    {
        DiscoLleno disco;
        if (!disco.montado())
            QSKIP("Se necesita montar un disco pequeño (root).");
        QTemporaryDir dir;
        const QString origen = dir.filePath(QStringLiteral("Orden-1-recepcion.pdf"));
        QFile f(origen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 64 KiB, far more than the short earlier copy, so the new content cannot simply fit in
        // the space the old one takes.
        f.write(QByteArray(64 * 1024, 'p'));
        f.close();
        const QString destino = disco.ruta() + QStringLiteral("/copia.pdf");
        QFile anterior(destino);
        QVERIFY(anterior.open(QIODevice::WriteOnly));
        anterior.write("%PDF-1.4 anterior");
        anterior.close();
        // The disk is filled only after the earlier copy is in place, as there would be no room to
        // write it afterwards.
        QVERIFY(disco.llenar());
        ApoyoOrdenes a;
        QCOMPARE(a.guardarCopia(origen, QUrl::fromLocalFile(destino)),
                 QStringLiteral("No se pudo guardar la copia: no hay espacio suficiente en el disco."));
        QFile c(destino);
        QVERIFY(c.open(QIODevice::ReadOnly));
        // The old bytes must all be there: a copy that emptied the destination before finding the
        // disk full would fail here.
        QCOMPARE(c.readAll(), QByteArray("%PDF-1.4 anterior"));
    }

    void soloEnlacesDeTelefono()
    {
        QList<QUrl> abiertas;
        // Replaces the function that opens addresses, so no real phone program starts and the test
        // sees exactly what was passed on.
        abridorUrl() = [&](const QUrl &u) {
            abiertas.append(u);
            return true;
        };
        ApoyoOrdenes a;
        QVERIFY(a.abrirTelefono(QStringLiteral("tel:6141234567")));
        QVERIFY(!a.abrirTelefono(QStringLiteral("https://example.org")));
        // One entry only: the web address was not just answered with false, it did not reach the
        // opener either.
        QCOMPARE(abiertas, QList<QUrl>{QUrl(QStringLiteral("tel:6141234567"))});
    }
};

VELOCARA_PRUEBA(TstApoyoOrdenes)

} // namespace tst_apoyoordenes

#include "tst_apoyoordenes.moc"
