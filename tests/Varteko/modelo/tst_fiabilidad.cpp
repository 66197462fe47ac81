#include "AlmacenTaller.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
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
    void sobreviveAMatarAlEscritor()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
        QSet<qint64> confirmados;
        QRandomGenerator azar(20261216);
        constexpr int kVueltas = 30;
        for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
            QProcess hijo;
            hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--escritor"), ruta});
            QVERIFY(hijo.waitForStarted());
            // Wait for a random number of committed orders, then kill.
            const int esperar = 1 + int(azar.bounded(40));
            QByteArray salida;
            while (salida.count('\n') < esperar && hijo.state() == QProcess::Running) {
                hijo.waitForReadyRead(5000);
                salida += hijo.readAllStandardOutput();
            }
            hijo.kill(); // SIGKILL
            hijo.waitForFinished(5000);
            salida += hijo.readAllStandardOutput();
            // Only complete lines were reported after their commit.
            const QList<QByteArray> lineas = salida.split('\n');
            for (int i = 0; i + 1 < lineas.size(); ++i)
                confirmados.insert(lineas[i].toLongLong());

            auto almacen = AlmacenTaller::abrir(ruta);
            QCOMPARE(almacen->verificarIntegridad(), QStringLiteral("ok"));
            QSet<qint64> folios;
            for (const Orden &o : almacen->ordenes()) {
                QVERIFY2(!folios.contains(o.folio), "folio repetido");
                folios.insert(o.folio);
                QCOMPARE(o.clienteNombre, QStringLiteral("Cliente %1").arg(o.folio));
            }
            for (qint64 f : std::as_const(confirmados))
                QVERIFY2(folios.contains(f), qPrintable(QStringLiteral("falta el folio %1").arg(f)));
        }
        QVERIFY(confirmados.size() >= kVueltas);
    }
};

namespace {
int escribir(const QString &ruta)
{
    auto almacen = AlmacenTaller::abrir(ruta);
    for (;;) {
        Orden o = Orden::nueva(0, TipoServicio::reparacion);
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
        std::printf("%lld\n", static_cast<long long>(o.folio));
        std::fflush(stdout);
    }
}
} // namespace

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

