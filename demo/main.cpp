// The demo server: the recording test server seeded with sample data, so the
// application can be tried by hand (`scripts/run --demo`).

#include "ServidorDemo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 puerto = 0;
    QString archivoPuerto;
    QString archivoSemilla;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--puerto") && i + 1 < args.size())
            puerto = args[++i].toUShort();
        else if (args[i] == QLatin1String("--archivo-puerto") && i + 1 < args.size())
            archivoPuerto = args[++i];
        else if (args[i] == QLatin1String("--archivo-semilla-taller") && i + 1 < args.size())
            archivoSemilla = args[++i];
    }
    // The workshop's sample data, for the application to read locally.
    if (!archivoSemilla.isEmpty()) {
        QFile f(archivoSemilla);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(semillaTallerDemo()) < 0) {
            QTextStream(stderr) << "No se pudo escribir la muestra del taller\n";
            return 1;
        }
    }
    ServidorDemo demo;
    // Nothing here reads the record of requests, which would otherwise keep
    // every body received for as long as the server runs.
    demo.grabarHasta(0);
    const quint16 elegido = demo.escuchar(puerto);
    if (elegido == 0) {
        QTextStream(stderr) << "No se pudo abrir el puerto del servidor de demostración\n";
        return 1;
    }
    QTextStream(stdout) << "Servidor de demostración en " << demo.base() << Qt::endl;
    if (!archivoPuerto.isEmpty()) {
        QFile f(archivoPuerto);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QByteArray::number(elegido));
    }
    return app.exec();
}
