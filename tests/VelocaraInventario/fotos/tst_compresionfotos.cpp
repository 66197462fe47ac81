/*
 * Checks how photos are made ready to upload: files are read upright and no larger than needed,
 * pictures are scaled and flattened, and JPEG quality then size are lowered until the result fits
 * the byte limit. All pictures are painted in memory, so no sample files are needed. The order of
 * attempts is checked with a fake encoder passed to `comprimirParaSubir`, and the remaining tests
 * run the real code. Qt Test runs a slot once per row of the slot of the same name ending in
 * `_data`.
 */
#include "ApoyoPruebas.h"
#include "fotos/CompresionFotos.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

namespace tst_compresionfotos {

using namespace compresion;

namespace {
// One call to the encoder. The defaulted comparison lets QCOMPARE check whole lists of attempts,
// order included.
struct Intento
{
    QSize tam;
    int calidad;
    bool operator==(const Intento &) const = default;
};

// An encoder that answers a fixed size per call and records each call.
struct CodificadorFalso
{
    QList<Intento> intentos;
    // Must be set before the encoder is called, since calling an empty std::function throws. `n`
    // counts from 1, and a negative answer stands for a failed encoding.
    std::function<qsizetype(int n)> tamano;
    Codificador funcion()
    {
        // The lambda keeps a pointer to this object, so the fake has to outlive the function it
        // hands out.
        return [this](const QImage &img, int calidad) {
            intentos.append({img.size(), calidad});
            // Taken after the append, so the first call sees n = 1.
            const qsizetype n = tamano(static_cast<int>(intentos.size()));
            return n < 0 ? QByteArray() : QByteArray(n, 'x');
        };
    }
};

// A JPEG whose EXIF block says "rotate 90° clockwise to show" (orientation 6).
QByteArray jpegGirado(const QImage &img)
{
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG", 90);
    // The lengths are given by hand because the literals hold zero bytes, where a plain C string
    // would stop.
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray("\0\x01", 2)
        + QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) + QByteArray(4, '\0');
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 8 + 2 + 12 + 4 = 26 bytes of
    // TIFF, 32 with the "Exif" prefix, so 34 is written, high byte first.
    const quint16 largo = static_cast<quint16>(exif.size() + 2);
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(largo >> 8)).append(char(largo & 0xFF)).append(exif);
    // The block goes right after the two bytes that open every JPEG; the rest of the file follows
    // unchanged.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}
} // namespace

class TestCompresionFotos : public QObject
{
    Q_OBJECT
private slots:
    // The longest side becomes `lado` and the other keeps the proportion. The fractional sides are
    // 2400 multiplied by 0.8 several times: three times gives 1228.8, four 983.04, five 786.432.
    // Each result is rounded to the nearest pixel, so 4032x3024 at 1228.8 gives 1228.8 x 921.6,
    // which is 1229x922.
    void tamanos_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<double>("lado");
        QTest::addColumn<QSize>("resultado");
        QTest::newRow("horizontal") << QSize(4032, 3024) << 2400.0 << QSize(2400, 1800);
        QTest::newRow("vertical") << QSize(3024, 4032) << 2400.0 << QSize(1800, 2400);
        QTest::newRow("1228.8") << QSize(4032, 3024) << 1228.8 << QSize(1229, 922);
        QTest::newRow("786.432") << QSize(4032, 3024) << 786.432 << QSize(786, 590);
        QTest::newRow("no agranda") << QSize(1000, 750) << 2400.0 << QSize(1000, 750);
        QTest::newRow("983.04") << QSize(1000, 750) << 983.04 << QSize(983, 737);
    }
    void tamanos()
    {
        QFETCH(QSize, original);
        QFETCH(double, lado);
        QFETCH(QSize, resultado);
        QImage img(original, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QCOMPARE(redimensionada(img, lado).size(), resultado);
    }

    void sinTransparencia()
    {
        QImage img(10, 10, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // The picture is far below 2400, so this also shows that transparency is removed when no
        // scaling is needed. Transparent pixels must turn white; merely dropping their alpha would
        // leave them black.
        const QImage r = redimensionada(img, 2400);
        QVERIFY(!r.hasAlphaChannel());
        QCOMPARE(r.pixelColor(5, 5), QColor(Qt::white));
    }

    void escalera()
    {
        QImage img(4032, 3024, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);

        CodificadorFalso cabe;
        // Exactly the limit still fits, so the first attempt is the only one.
        cabe.tamano = [](int) { return kLimiteBytes; };
        QCOMPARE(comprimirParaSubir(img, cabe.funcion())->size(), kLimiteBytes);
        QCOMPARE(cabe.intentos, QList<Intento>({{QSize(2400, 1800), 85}}));

        CodificadorFalso nunca;
        // Each attempt is one byte larger than the last, so the size of the result tells which
        // attempt was returned: limit + 48 is the final one, handed back although it is over the
        // limit.
        nunca.tamano = [](int n) { return kLimiteBytes + n; };
        QCOMPARE(comprimirParaSubir(img, nunca.funcion())->size(), kLimiteBytes + 48);
        // Eight qualities, from 85 down to 15 in steps of 10, at each of six sizes. Quality falls
        // first: attempt 8 (index 7) is 2400 at quality 15, and attempt 9 starts again at 85 with
        // the side cut to 1920.
        QCOMPARE(nunca.intentos.size(), 48);
        QCOMPARE(nunca.intentos.at(8), Intento({QSize(1920, 1440), 85}));
        QCOMPARE(nunca.intentos.at(7).calidad, 15);
        QCOMPARE(nunca.intentos.constLast(), Intento({QSize(786, 590), 15}));

        CodificadorFalso tercera;
        // Two attempts miss by one byte and the third fits, so the search stops at 85, 75, 65.
        tercera.tamano = [](int n) { return n < 3 ? kLimiteBytes + 1 : 10; };
        QCOMPARE(comprimirParaSubir(img, tercera.funcion())->size(), 10);
        QCOMPARE(tercera.intentos.constLast().calidad, 65);

        CodificadorFalso falla;
        // A failed encoding does not stop the search: all 48 attempts are made, and only then is
        // there no result.
        falla.tamano = [](int) { return -1; };
        QVERIFY(!comprimirParaSubir(img, falla.funcion()));
        QCOMPARE(falla.intentos.size(), 48);
    }

    void jpegReal()
    {
        QImage img(3000, 2000, QImage::Format_RGB32);
        img.fill(Qt::cyan);
        const auto jpeg = comprimirParaSubir(img);
        QVERIFY(jpeg && jpeg->size() <= kLimiteBytes);
        const QImage leida = QImage::fromData(*jpeg, "JPEG");
        // A flat colour compresses so well that the first size is enough: 3000x2000 only comes
        // down to the 2400 side.
        QCOMPARE(leida.size(), QSize(2400, 1600));
    }

    void enSegundoPlanoConAvance()
    {
        QImage img(800, 600, QImage::Format_RGB32);
        img.fill(Qt::yellow);
        QList<QPair<int, int>> avances;
        // The null picture yields no JPEG but still counts as progress, so the total stays 3 while
        // two results come back. The callback writes to a local list, which is fine because
        // `esperar` holds this function until the work is done.
        const auto jpegs = esperar(comprimirEnSegundoPlano({img, QImage(), img},
                                                           [&](int h, int t) { avances.append({h, t}); }));
        QCOMPARE(jpegs.size(), 2);
        QCOMPARE(avances, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    }

    void archivosConOrientacion()
    {
        QTemporaryDir dir;
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        QFile girada(dir.filePath(u"girada.jpg"_qs));
        QVERIFY(girada.open(QIODevice::WriteOnly));
        girada.write(jpegGirado(img));
        girada.close();
        QFile basura(dir.filePath(u"basura.jpg"_qs));
        QVERIFY(basura.open(QIODevice::WriteOnly));
        basura.write("no es imagen");
        basura.close();
        QList<QUrl> urls{QUrl::fromLocalFile(girada.fileName()), QUrl::fromLocalFile(basura.fileName())};
        // Makes 22 addresses. The cap of 16 applies to the files chosen, not to the pictures
        // obtained: the first 16 hold one unreadable file, which leaves 15.
        for (int i = 0; i < 20; ++i)
            urls.append(QUrl::fromLocalFile(girada.fileName()));
        const QList<QImage> leidas = imagenesDeArchivos(urls);
        // 16 files read, the unreadable one skipped; orientation applied.
        QCOMPARE(leidas.size(), 15);
        QCOMPARE(leidas.at(0).size(), QSize(20, 40));
    }

    // Files larger than an upload are read at the upload's largest side,
    // the camera's orientation applied after.
    void archivosGrandesSeLeenAlLadoDeSubida_data()
    {
        QTest::addColumn<QSize>("guardada");
        QTest::addColumn<bool>("girada");
        QTest::addColumn<QSize>("leida");
        QTest::newRow("horizontal") << QSize(4000, 3000) << false << QSize(2400, 1800);
        // The stored 3000x1000 is reduced to 2400x800 and then turned, giving 800x2400.
        QTest::newRow("girada") << QSize(3000, 1000) << true << QSize(800, 2400);
        QTest::newRow("pequeña") << QSize(1200, 900) << false << QSize(1200, 900);
    }
    void archivosGrandesSeLeenAlLadoDeSubida()
    {
        QFETCH(QSize, guardada);
        QFETCH(bool, girada);
        QFETCH(QSize, leida);
        QImage img(guardada, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QTemporaryDir dir;
        QFile archivo(dir.filePath(u"foto.jpg"_qs));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        if (girada) {
            archivo.write(jpegGirado(img));
        } else {
            QBuffer b;
            b.open(QIODevice::WriteOnly);
            img.save(&b, "JPEG", 90);
            archivo.write(b.data());
        }
        archivo.close();
        const QList<QImage> leidas = imagenesDeArchivos({QUrl::fromLocalFile(archivo.fileName())});
        QCOMPARE(leidas.size(), 1);
        QCOMPARE(leidas.at(0).size(), leida);
        // JPEG is lossy, so the blue is checked with some margin.
        QVERIFY(leidas.at(0).pixelColor(leida.width() / 2, leida.height() / 2).blue() >= 250);
    }

    // The encoder gives what Qt's writer gives at the same quality: same
    // size and colours, grey stays grey, a file of about the same weight.
    void codificaComoElEscritorDeQt_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("calidad");
        QTest::newRow("color 85") << int(QImage::Format_RGB32) << 85;
        QTest::newRow("color 15") << int(QImage::Format_RGB32) << 15;
        QTest::newRow("con alfa 55") << int(QImage::Format_ARGB32) << 55;
        QTest::newRow("gris 75") << int(QImage::Format_Grayscale8) << 75;
    }
    void codificaComoElEscritorDeQt()
    {
        QFETCH(int, formato);
        QFETCH(int, calidad);
        QImage img(320, 200, QImage::Format(formato));
        QPainter p(&img);
        QLinearGradient g(0, 0, 320, 200);
        g.setColorAt(0, QColor(20, 120, 220));
        g.setColorAt(1, QColor(230, 200, 40));
        // The opaque gradient covers every pixel, which matters because a new QImage starts with
        // undefined contents.
        p.fillRect(img.rect(), g);
        p.end();
        QByteArray deQt;
        QBuffer b(&deQt);
        b.open(QIODevice::WriteOnly);
        QVERIFY(img.save(&b, "JPEG", calidad));
        const QByteArray nuestro = codificarJpeg(img, calidad);
        // Both files are decoded again and compared as pictures, since two encoders may write
        // different bytes for the same image.
        const QImage a = QImage::fromData(deQt, "JPEG");
        const QImage c = QImage::fromData(nuestro, "JPEG");
        QCOMPARE(c.size(), a.size());
        QCOMPARE(c.isGrayscale(), a.isGrayscale());
        // Within 5 %, by whole division: for a 4010-byte file the difference may be up to 200
        // bytes.
        QVERIFY2(qAbs(nuestro.size() - deQt.size()) <= deQt.size() / 20, qPrintable(u"%1 / %2"_qs.arg(nuestro.size()).arg(deQt.size())));
        int peor = 0;
        // Samples every seventh pixel. As 7 does not divide 8, the samples fall on different
        // positions within the 8x8 JPEG blocks. The equal sizes checked above keep `c.pixel`
        // within bounds.
        for (int y = 0; y < a.height(); y += 7)
            for (int x = 0; x < a.width(); x += 7) {
                const QRgb pa = a.pixel(x, y), pc = c.pixel(x, y);
                peor = std::max({peor, qAbs(qRed(pa) - qRed(pc)), qAbs(qGreen(pa) - qGreen(pc)), qAbs(qBlue(pa) - qBlue(pc))});
            }
        // The worst difference of any sampled channel may be 2 of 255, and it is printed on
        // failure.
        QVERIFY2(peor <= 2, qPrintable(QString::number(peor)));
    }
};

VELOCARA_TEST_MAIN(TestCompresionFotos)

} // namespace tst_compresionfotos

#include "tst_compresionfotos.moc"
