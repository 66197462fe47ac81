/*
 * Puts the workshop store through failures on real files: a writer killed midway, a disk that is
 * full or read-only, a backup that does not fit and a page overwritten with garbage. Each test
 * builds its own store in a temporary folder or on a small mounted disk, closes it, does the
 * damage and opens it again. What counts is that confirmed orders survive, and that a store which
 * cannot be written says why. The program has its own main because it also serves as the writer
 * process that the first test starts.
 */
#include "AlmacenTaller.h"
#include "DiscoLleno.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Varteko;

// The store against a writer killed at random moments: a child process (this
// same program started with "--escritor <file>") saves orders in a loop and
// reports each committed folio on stdout; it is killed with SIGKILL many times.
class TstFiabilidad : public QObject
{
    Q_OBJECT

private slots:
    // The rounds share one file and one growing set of confirmed folios, so an order lost several
    // kills after its commit is still noticed.
    void sobreviveAMatarAlEscritor()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
        QSet<qint64> confirmados;
        // The fixed seed repeats the same series of waiting counts on each run; the exact instant
        // of the kill still varies with timing.
        QRandomGenerator azar(20261216);
        constexpr int kVueltas = 30;
        for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
            QProcess hijo;
            hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--escritor"), ruta});
            QVERIFY(hijo.waitForStarted());
            // Wait for a random number of committed orders, then kill.
            const int esperar = 1 + int(azar.bounded(40));
            QByteArray salida;
            // The state check ends the loop if the child stops by itself; otherwise a failed
            // writer would keep the test waiting for lines that never come.
            while (salida.count('\n') < esperar && hijo.state() == QProcess::Running) {
                hijo.waitForReadyRead(5000);
                salida += hijo.readAllStandardOutput();
            }
            hijo.kill(); // SIGKILL
            hijo.waitForFinished(5000);
            // Lines printed between the last read and the kill are still in the pipe. They report
            // commits too, so they must be counted.
            salida += hijo.readAllStandardOutput();
            // Only complete lines were reported after their commit.
            const QList<QByteArray> lineas = salida.split('\n');
            // The piece after the last newline is skipped, as it is empty or a cut number:
            // "7\n8\n1" confirms 7 and 8, while the 1 may be the start of 12.
            for (int i = 0; i + 1 < lineas.size(); ++i)
                confirmados.insert(lineas[i].toLongLong());

            auto almacen = AlmacenTaller::abrir(ruta);
            QCOMPARE(almacen->verificarIntegridad(), QStringLiteral("ok"));
            QSet<qint64> folios;
            for (const Orden &o : almacen->ordenes()) {
                QVERIFY2(!folios.contains(o.folio), "folio repetido");
                folios.insert(o.folio);
                // The writer sets this name in the same transaction that creates the order, so an
                // order without it would be half a transaction.
                QCOMPARE(o.clienteNombre, QStringLiteral("Cliente %1").arg(o.folio));
            }
            // The check goes one way only: the store may hold more folios than were confirmed,
            // since a kill can fall between the commit and the printed line.
            for (qint64 f : std::as_const(confirmados))
                QVERIFY2(folios.contains(f), qPrintable(QStringLiteral("falta el folio %1").arg(f)));
        }
        // Each round waits for at least one line, so fewer than thirty folios means the writer was
        // not really working and the checks above proved little.
        QVERIFY(confirmados.size() >= kVueltas);
    }

    // On a full or read-only disk SQLite cannot create the write-ahead files:
    // the store opens read-only, says what is wrong, and the orders are there.
    void discoLlenoOSoloLectura_data()
    {
        QTest::addColumn<bool>("lleno");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("lleno") << true << "El disco donde están los datos del taller está lleno";
        QTest::newRow("sólo lectura") << false << "El disco donde están los datos del taller es de sólo lectura";
    }
    void discoLlenoOSoloLectura()
    {
        QFETCH(bool, lleno);
        QFETCH(QString, motivo);
        DiscoLleno disco("8m");
        if (!disco.montado())
            QSKIP("Se necesita montar un disco pequeño (root).");
        const QString ruta = disco.ruta() + QStringLiteral("/Taller.store");
        {
            auto almacen = AlmacenTaller::abrir(ruta);
            QVERIFY(!almacen->soloLectura());
            QVERIFY(almacen->aviso().isEmpty());
            for (int i = 0; i < 3; ++i) {
                Orden o = almacen->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
                o.clienteNombre = QStringLiteral("Cliente %1").arg(i);
                almacen->guardar(o);
            }
        }
        // SQLite removes the write-ahead file when the last connection closes cleanly. Its absence
        // shows that the next opening has to create it anew, which is the case under test.
        QVERIFY(!QFileInfo::exists(ruta + QStringLiteral("-wal")));
        QVERIFY(lleno ? disco.llenar() : disco.soloLectura());

        auto almacen = AlmacenTaller::abrir(ruta);
        QVERIFY(almacen->soloLectura());
        QVERIFY2(almacen->aviso().contains(motivo), qPrintable(almacen->aviso()));
        // A disk problem must not be reported as an unreadable file.
        QVERIFY(!almacen->aviso().contains(QStringLiteral("no es legible")));
        QCOMPARE(almacen->ordenes().size(), 3);
        QCOMPARE(almacen->ordenesParaLista().size(), 3);
        try {
            almacen->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
            QFAIL("Se guardó en un almacén de sólo lectura.");
        } catch (const ErrorTaller &e) {
            QVERIFY2(e.descripcion().contains(motivo), qPrintable(e.descripcion()));
        }
        QCOMPARE(almacen->ordenes().size(), 3);
        // A new store cannot be made there: the sentence says why.
        try {
            AlmacenTaller::abrir(disco.ruta() + QStringLiteral("/Otro.store"));
            QFAIL("Se creó un almacén en un disco sin lugar.");
        } catch (const ErrorTaller &e) {
            QVERIFY2(e.descripcion().contains(motivo), qPrintable(e.descripcion()));
        }
    }

    // An older store is copied aside before it is updated; when the copy
    // does not fit in what the disk has left (more than the little the
    // store itself needs), it is not updated and the message says so.
    void respaldoQueNoCabe()
    {
        DiscoLleno disco("8m");
        if (!disco.montado())
            QSKIP("Se necesita montar un disco pequeño (root).");
        const QString ruta = disco.ruta() + QStringLiteral("/Taller.store");
        // A store one version behind makes the opening below go through the update, and so through
        // the backup.
        AlmacenTaller::crearConVersion(ruta, AlmacenTaller::kVersionEsquema - 1);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("llenar"));
            db.setDatabaseName(ruta);
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (int i = 0; i < 30; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO tecnico (nombre) VALUES ('%1')").arg(QString(100000, QLatin1Char('a' + i % 26)))));
            db.close();
        }
        // This stands after the block because the connection can only be dropped cleanly once db
        // and q are destroyed.
        QSqlDatabase::removeDatabase(QStringLiteral("llenar"));
        const qint64 tamano = QFileInfo(ruta).size();
        // Over 3 MB of store against the 2 MB left below, so the copy cannot fit.
        QVERIFY(tamano > 3 * 1024 * 1024);
        // What is left: 2 MB, less than the copy needs.
        {
            QFile relleno(disco.ruta() + QStringLiteral("/relleno"));
            QVERIFY(relleno.open(QIODevice::WriteOnly));
            const qint64 libre = QStorageInfo(disco.ruta()).bytesAvailable();
            // Fills all but 2 MB: with 5 MB free it writes 3 MB. The free space has to be above 2
            // MB here, or the size would not be positive.
            QVERIFY(relleno.write(QByteArray(libre - 2 * 1024 * 1024, 'r')) > 0 && relleno.flush());
        }
        // Stays empty if the store opens after all, and the startsWith check then fails.
        QString falla;
        try {
            AlmacenTaller::abrir(ruta);
        } catch (const ErrorTaller &e) {
            falla = e.descripcion();
        }
        QVERIFY2(falla.startsWith(QStringLiteral("No se pudo respaldar el archivo de datos antes de actualizarlo: la copia "
                                                 "no cabe en el disco")),
                 qPrintable(falla));
        QVERIFY2(falla.contains(QStringLiteral("libera espacio")), qPrintable(falla));
        QVERIFY(!QFileInfo::exists(ruta + QStringLiteral(".v2.bak")));
    }

    // Damaged pages are found when the store opens: it says so, opens
    // read-only and points to the copies the migrations keep.
    void datosDanados()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
        {
            auto almacen = AlmacenTaller::abrir(ruta);
            // 40 orders of 2,000 letters are about 80,000 bytes, well over the eight pages
            // required below, so the middle of the file falls among order data.
            for (int i = 0; i < 40; ++i) {
                Orden o = almacen->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
                o.fallaReportada = QString(2000, QLatin1Char('a' + i % 26));
                almacen->guardar(o);
            }
            QCOMPARE(almacen->verificarIntegridad(), QStringLiteral("ok"));
        }
        {
            // An empty file is enough, because only its name has to appear in the notice.
            QFile respaldo(ruta + QStringLiteral(".v2.bak"));
            QVERIFY(respaldo.open(QIODevice::WriteOnly));
        }
        {
            // The backup's presence alone must not turn a sound store read-only.
            auto almacen = AlmacenTaller::abrir(ruta);
            QVERIFY(!almacen->soloLectura());
        }
        // Garbage over a page in the middle of the orders' table.
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 pagina = 4096;
        QVERIFY(f.size() > 8 * pagina);
        // The integer divisions land on a page boundary: 25 pages give page offset 12, byte
        // 49,152. The first page with SQLite's header stays whole, so the file still passes for a
        // database.
        QVERIFY(f.seek((f.size() / pagina / 2) * pagina));
        QVERIFY(f.write(QByteArray(pagina, '\xA5')) == pagina);
        f.close();

        auto almacen = AlmacenTaller::abrir(ruta);
        QVERIFY(almacen->soloLectura());
        QVERIFY2(almacen->aviso().contains(QStringLiteral("dañados")), qPrintable(almacen->aviso()));
        QVERIFY2(almacen->aviso().contains(QStringLiteral("Taller.store.v2.bak")), qPrintable(almacen->aviso()));
        QVERIFY2(almacen->aviso().contains(dir.path()), qPrintable(almacen->aviso()));
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, almacen->crearOrden(Orden::nueva(0, TipoServicio::reparacion)));
    }
};

namespace {
// Loops without end; the parent's kill is the normal way out.
int escribir(const QString &ruta)
{
    auto almacen = AlmacenTaller::abrir(ruta);
    for (;;) {
        Orden o = Orden::nueva(0, TipoServicio::reparacion);
        // Order, name, inventory and payment are committed together, so a kill leaves all of them
        // or none.
        almacen->transaccion([&] {
            o = almacen->crearOrden(o);
            o.clienteNombre = QStringLiteral("Cliente %1").arg(o.folio);
            o.inventario = {QStringLiteral("Gato"), QStringLiteral("Llanta de refacción")};
            almacen->guardar(o);
            Pago p;
            p.fecha = QDateTime::currentDateTimeUtc();
            p.monto = Dinero::pesos(o.folio);
            p.ordenId = o.id;
            almacen->guardar(p);
        });
        // Printed only once the transaction has returned; printed earlier, a kill could lose a
        // folio already reported as saved.
        std::printf("%lld\n", static_cast<long long>(o.folio));
        // Output to a pipe is held in a buffer, so without the flush the parent would not see each
        // folio as it is committed.
        std::fflush(stdout);
    }
}
} // namespace

// The writer mode is checked first, because QTest::qExec would otherwise take "--escritor" as one
// of its own arguments.
int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--escritor") == 0) {
        QCoreApplication app(argc, argv);
        return escribir(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TstFiabilidad t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_fiabilidad.moc"

