// The photo upload compression on a 12-megapixel photo beside the same JPEG
// encodes done directly with libjpeg-turbo (tjCompress2) at the same sizes and
// qualities. Two cases: a photo that fits at the first step (one encode) and
// one whose ladder is walked to the end (48 encodes at six sizes).
// Usage: bench_compresion [runs]   (default 5)

#include "Medicion.h"
#include "fotos/CompresionFotos.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>

#include <turbojpeg.h>

namespace {
QTextStream salida(stdout);

// Gradients with fine noise: a photo-like load for the encoder.
QImage fotoSintetica(int ancho, int alto, int ruido)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    QRandomGenerator g(7);
    for (int y = 0; y < alto; ++y) {
        auto *linea = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < ancho; ++x) {
            const int n = ruido ? int(g.bounded(ruido)) : 0;
            linea[x] = qRgb((x * 255 / ancho + n) & 255, (y * 255 / alto + n) & 255, ((x + y) / 16 + n) & 255);
        }
    }
    return img;
}

QByteArray tjJpeg(tjhandle tj, const QImage &img, int calidad)
{
    unsigned char *buffer = nullptr;
    unsigned long tam = 0;
    const QImage rgb = img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
    if (tjCompress2(tj, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(), TJPF_BGRX, &buffer,
                    &tam, TJSAMP_420, calidad, 0)
        != 0)
        return {};
    QByteArray r(reinterpret_cast<const char *>(buffer), qsizetype(tam));
    tjFree(buffer);
    return r;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int corridas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    tjhandle tj = tjInitCompress();
    qint64 testigo = 0;

    struct Caso
    {
        const char *nombre;
        QImage foto;
        qsizetype limite;
    };
    // With the real limit the smooth photo fits at once; a tiny limit walks
    // the whole ladder with the same code.
    const QImage foto = fotoSintetica(4000, 3000, 24);
    const Caso casos[] = {{"cabe al primer intento", foto, compresion::kLimiteBytes},
                          {"escalera completa (48 codificaciones)", foto, 1}};
    for (const Caso &caso : casos) {
        const qsizetype limite = caso.limite;
        // Our ladder, with the platform encoder, stopping where the limit says.
        const Cifras nuestra = medir(corridas, [&] {
            qint64 n = 0;
            for (double lado = compresion::kLadoInicial; lado >= compresion::kLadoMinimo; lado *= compresion::kFactorReduccion) {
                const QImage reducida = compresion::redimensionada(caso.foto, lado);
                for (int q : compresion::kCalidades) {
                    const QByteArray jpeg = compresion::codificarJpeg(reducida, q);
                    n = jpeg.size();
                    if (jpeg.size() <= limite)
                        return n;
                }
            }
            return n;
        }, testigo);
        // The same sizes and qualities encoded directly by libjpeg-turbo.
        const Cifras directa = medir(corridas, [&] {
            qint64 n = 0;
            for (double lado = compresion::kLadoInicial; lado >= compresion::kLadoMinimo; lado *= compresion::kFactorReduccion) {
                const QImage reducida = compresion::redimensionada(caso.foto, lado);
                for (int q : compresion::kCalidades) {
                    const QByteArray jpeg = tjJpeg(tj, reducida, q);
                    n = jpeg.size();
                    if (jpeg.size() <= limite)
                        return n;
                }
            }
            return n;
        }, testigo);
        salida << caso.nombre << ": escalera " << nuestra.mediana << " ms, libjpeg-turbo directo " << directa.mediana
               << " ms, proporción " << nuestra.mediana / directa.mediana << "x\n";
    }
    const Cifras completa = medir(corridas, [&] { return compresion::comprimirParaSubir(foto)->size(); }, testigo);
    salida << "comprimirParaSubir (12 MP): " << completa.mediana << " ms\n";
    tjDestroy(tj);
    salida << "(testigo " << testigo << ")\n";
    return 0;
}
