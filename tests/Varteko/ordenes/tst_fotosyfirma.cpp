// Photos added on the order screens and the signature pad's drawing.

#include "ApoyoPruebas.h"
#include "FotosDePrueba.h"
#include "FotosOrden.h"
#include "LecturaAcotada.h"
#include "LienzoFirma.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QThreadPool>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace tst_fotosyfirma {

using namespace Varteko;

namespace {
QSize tamanoDe(const QByteArray &jpeg)
{
    QBuffer b;
    b.setData(jpeg);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    return r.size();
}

QString escribirImagen(const QTemporaryDir &dir, const QString &nombre, QSize tam, const char *formato = "png",
                       QImageIOHandler::Transformations giro = QImageIOHandler::TransformationNone)
{
    QImage img(tam, QImage::Format_RGB32);
    img.fill(Qt::red);
    // A marker in the top-left corner, to see where it ends up.
    QPainter(&img).fillRect(0, 0, tam.width() / 4, tam.height() / 4, Qt::blue);
    const QString ruta = dir.filePath(nombre);
    QImageWriter w(ruta, formato);
    w.setTransformation(giro);
    if (!w.write(img))
        return {};
    return ruta;
}
} // namespace

class TstFotosYFirma : public QObject
{
    Q_OBJECT

private slots:
    void normalizarFoto_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("esperado");
        QTest::newRow("horizontal") << QSize(4000, 3000) << QSize(1600, 1200);
        QTest::newRow("vertical") << QSize(3000, 4000) << QSize(1200, 1600);
        QTest::newRow("cuadrada") << QSize(2000, 2000) << QSize(1600, 1600);
        QTest::newRow("pequeña no crece") << QSize(1200, 900) << QSize(1200, 900);
    }
    void normalizarFoto()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, esperado);
        QImage img(original, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        const QByteArray jpeg = Varteko::normalizarFoto(img, 1600);
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(tamanoDe(jpeg), esperado);
        // No transparency survives: the background is white.
        QCOMPARE(QImage::fromData(jpeg).pixelColor(5, 5).lightness() > 240, true);
        QVERIFY(Varteko::normalizarFoto(QImage(), 1600).isEmpty());
    }

    void laOrientacionExifSeAplica()
    {
        QTemporaryDir dir;
        const QString ruta = escribirImagen(dir, QStringLiteral("girada.jpg"), QSize(400, 200), "jpeg",
                                            QImageIOHandler::TransformationRotate90);
        QVERIFY(!ruta.isEmpty());
        const QImage leida = QImage::fromData(leerFotoNormalizada(ruta));
        QCOMPARE(leida.size(), QSize(200, 400));
        // The blue corner moved to the top right, as the camera meant.
        QVERIFY(leida.pixelColor(leida.width() - 10, 10).blue() > 150);
        QVERIFY(leida.pixelColor(10, 10).red() > 150);
    }

    void archivosElegidosEnOrdenYHastaDiez()
    {
        QTemporaryDir dir;
        QList<QUrl> urls;
        for (int i = 0; i < 12; ++i) {
            // The third file is no picture: it is skipped, the others stay in order.
            if (i == 2) {
                QFile f(dir.filePath(QStringLiteral("nota.txt")));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("no soy una foto");
                f.close();
                urls.append(QUrl::fromLocalFile(f.fileName()));
                continue;
            }
            urls.append(QUrl::fromLocalFile(escribirImagen(dir, QStringLiteral("f%1.png").arg(i), QSize(100 + i, 50))));
        }
        ListaFotos lista;
        QSignalSpy listas(&lista, &ListaFotos::agregadas);
        lista.agregarArchivos(urls);
        QVERIFY(lista.cargando());
        QVERIFY(listas.wait(pruebas::kEspera));
        QVERIFY(!lista.cargando());
        // Ten files taken, one of them not a picture.
        QCOMPARE(lista.cantidad(), 9);
        QCOMPARE(QImage::fromData(lista.datos().at(0)).width(), 100);
        QCOMPARE(QImage::fromData(lista.datos().at(1)).width(), 101);
        QCOMPARE(QImage::fromData(lista.datos().at(2)).width(), 103);
        QVERIFY(lista.aviso().contains(QStringLiteral("10 fotos")));
        lista.borrar(1);
        QCOMPARE(QImage::fromData(lista.datos().at(1)).width(), 103);
        lista.borrar(42); // outside the list: nothing
        QCOMPARE(lista.cantidad(), 8);
    }

    // A list whose form closed before its files were read drops their result;
    // a list still open beside it gets its own photo.
    void listaQueSeCierraAntesDeTerminar()
    {
        QTemporaryDir dir;
        auto lista = std::make_unique<ListaFotos>();
        ListaFotos abierta;
        QSignalSpy agregadas(&abierta, &ListaFotos::agregadas);
        lista->agregarArchivos({QUrl::fromLocalFile(escribirImagen(dir, QStringLiteral("a.png"), QSize(3000, 2000)))});
        abierta.agregarArchivos({QUrl::fromLocalFile(escribirImagen(dir, QStringLiteral("b.png"), QSize(300, 200)))});
        QPointer<ListaFotos> vigia(lista.get());
        lista.reset(); // the form closed meanwhile: the result is dropped
        QVERIFY(vigia.isNull());
        QVERIFY(lectura::hilosFotos()->waitForDone(20000));
        // Both results are delivered now; only the open list takes one.
        QVERIFY(agregadas.wait(pruebas::kEspera) || agregadas.size() == 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(agregadas.size(), 1);
        QCOMPARE(abierta.cantidad(), 1);
        QCOMPARE(QImage::fromData(abierta.datos().constFirst()).size(), QSize(300, 200));
        QVERIFY(!abierta.cargando());
    }

    // A list filled anew (the form shows another part) while its files are
    // read is no longer importing, its reading is given up (a pipe held open
    // that sends nothing no longer holds a photo thread), and the files read
    // go to no list: they were chosen for what it held before. Files chosen
    // after that are read.
    void listaPuestaDeNuevoDejaLoQueSeLeia()
    {
        QTemporaryDir dir;
        const QString tuberia = dir.filePath(QStringLiteral("retenida.png"));
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0600) == 0);
        const QString primera = escribirImagen(dir, QStringLiteral("a.png"), QSize(300, 200));
        ListaFotos lista;
        QSignalSpy agregadas(&lista, &ListaFotos::agregadas);
        lista.agregarArchivos({QUrl::fromLocalFile(primera), QUrl::fromLocalFile(tuberia)});
        QVERIFY(lista.cargando());
        // Its reader holds the pipe (the writer sends nothing).
        const int escritor = fotos_prueba::escritorDeTuberia(tuberia);
        QVERIFY(escritor >= 0);
        auto cerrar = qScopeGuard([escritor] { ::close(escritor); });
        QImage guardada(64, 48, QImage::Format_RGB32);
        guardada.fill(Qt::red);
        lista.poner({{Varteko::normalizarFoto(guardada), 7}});
        QVERIFY(!lista.cargando());
        QVERIFY(lectura::hilosFotos()->waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(agregadas.size(), 0);
        QCOMPARE(lista.cantidad(), 1);
        QCOMPARE(lista.elementos().constFirst().fotoId, 7);
        QVERIFY(!lista.cargando());

        lista.agregarArchivos({QUrl::fromLocalFile(primera)});
        QVERIFY(agregadas.wait(20000));
        QCOMPARE(lista.cantidad(), 2);
        QCOMPARE(QImage::fromData(lista.datos().constLast()).size(), QSize(300, 200));
    }

    // A photo far larger than what is kept (a 48-megapixel camera) is decoded
    // scaled, within the reader's memory limit (lowered here so that a
    // 12-megapixel file stands for it: 48 MB in full, 12 MB at half size). A picture that cannot be
    // decoded within the limit says so, apart from a file that is no picture.
    void fotoGrandeSeLeeEscalada()
    {
        const int limite = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(16); // MB; 4000 × 3000 × 4 bytes do not fit
        auto restaurar = qScopeGuard([limite] { QImageReader::setAllocationLimit(limite); });
        QTemporaryDir dir;
        const QString jpeg = escribirImagen(dir, QStringLiteral("camara.jpg"), QSize(4000, 3000), "jpeg");
        QVERIFY(!jpeg.isEmpty());
        const FotoLeida leida = leerFoto(jpeg);
        QCOMPARE(leida.falla, FotoLeida::Falla::ninguna);
        QCOMPARE(tamanoDe(leida.jpeg), QSize(1600, 1200));
        // The blue marker is still in the top-left corner.
        QVERIFY(QImage::fromData(leida.jpeg).pixelColor(20, 20).blue() > 150);

        // BMP decodes only at full size: too large, and told as such.
        const QString bmp = escribirImagen(dir, QStringLiteral("captura.bmp"), QSize(4000, 3000), "bmp");
        QCOMPARE(leerFoto(bmp).falla, FotoLeida::Falla::demasiadoGrande);
        QFile texto(dir.filePath(QStringLiteral("nota.jpg")));
        QVERIFY(texto.open(QIODevice::WriteOnly));
        texto.write("no soy una foto");
        texto.close();
        QCOMPARE(leerFoto(texto.fileName()).falla, FotoLeida::Falla::noEsImagen);

        ListaFotos lista;
        QSignalSpy agregadas(&lista, &ListaFotos::agregadas);
        lista.agregarArchivos({QUrl::fromLocalFile(jpeg), QUrl::fromLocalFile(bmp), QUrl::fromLocalFile(texto.fileName())});
        QVERIFY(agregadas.wait(20000));
        QCOMPARE(lista.cantidad(), 1);
        QCOMPARE(lista.aviso(), QStringLiteral("Un archivo no es una imagen y no se agregó. "
                                               "Una imagen es demasiado grande para abrirla y no se agregó."));
    }

    // What no file can do: end the program or hold the list for good. A
    // link to /dev/zero is named and never read; a pipe no one writes is
    // waited on only while its list lives: destroyed, the list gives it up
    // and the photo threads are free again.
    void archivosQueNoSonFotos()
    {
        QTemporaryDir dir;
        const QString cero = dir.filePath(QStringLiteral("cero.jpg"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), cero));
        const QString buena = escribirImagen(dir, QStringLiteral("frente.png"), QSize(300, 200));
        ListaFotos lista;
        QSignalSpy agregadas(&lista, &ListaFotos::agregadas);
        lista.agregarArchivos({QUrl::fromLocalFile(cero), QUrl::fromLocalFile(buena)});
        QVERIFY(agregadas.wait(20000));
        QCOMPARE(lista.cantidad(), 1);
        QCOMPARE(lista.aviso(), QStringLiteral("«cero.jpg» no es un archivo de imagen y no se agregó."));

        const QString tuberia = dir.filePath(QStringLiteral("tuberia.jpg"));
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0600) == 0);
        auto otra = std::make_unique<ListaFotos>();
        otra->agregarArchivos({QUrl::fromLocalFile(tuberia)});
        QVERIFY(otra->cargando());
        // Its reader holds the pipe (the writer sends nothing).
        const int escritor = fotos_prueba::escritorDeTuberia(tuberia);
        QVERIFY(escritor >= 0);
        auto cerrar = qScopeGuard([escritor] { ::close(escritor); });
        otra.reset();
        QVERIFY(lectura::hilosFotos()->waitForDone(10000));
    }

    void unToqueNoEsFirma()
    {
        LienzoFirma lienzo;
        lienzo.setSize(QSizeF(300, 120));
        QVERIFY(!lienzo.tieneFirma());
        QVERIFY(lienzo.png(1).isEmpty());
        lienzo.agregarTrazo({QPointF(10, 10), QPointF(10, 10)});
        QCOMPARE(lienzo.cantidadTrazos(), 1);
        QVERIFY(!lienzo.tieneFirma());
        QVERIFY(lienzo.png(1).isEmpty());
        lienzo.agregarTrazo({QPointF(10, 60), QPointF(150, 60), QPointF(290, 100)});
        QVERIFY(lienzo.tieneFirma());
        lienzo.borrar();
        QCOMPARE(lienzo.cantidadTrazos(), 0);
        QVERIFY(!lienzo.tieneFirma());
    }

    void elPngVaAlaEscalaDeLaPantalla()
    {
        LienzoFirma lienzo;
        lienzo.setSize(QSizeF(300, 120));
        lienzo.agregarTrazo({QPointF(10, 60), QPointF(290, 60)});
        const QImage a1 = QImage::fromData(lienzo.png(1));
        const QImage a2 = QImage::fromData(lienzo.png(2));
        QCOMPARE(a1.size(), QSize(300, 120));
        QCOMPARE(a2.size(), QSize(600, 240));
        // White around, black on the stroke.
        QCOMPARE(a2.pixelColor(4, 4), QColor(Qt::white));
        QVERIFY(a2.pixelColor(300, 120).lightness() < 60);
        // Nothing laid out: no image.
        LienzoFirma vacio;
        vacio.agregarTrazo({QPointF(1, 1), QPointF(5, 5)});
        QVERIFY(vacio.png(1).isEmpty());
    }
};

VELOCARA_PRUEBA(TstFotosYFirma)

} // namespace tst_fotosyfirma

#include "tst_fotosyfirma.moc"
