// The photo upload compression of a 12-megapixel JPEG file, from the file to
// the uploaded bytes (read, scale, encode), alternated round by round with a
// baseline written against libjpeg-turbo directly doing the same work: the
// file decoded at the smallest scaling factor that still covers the largest
// upload side (tjDecompress2), the same smooth scale to each side of the
// ladder, and the same encodes (tjCompress2, 4:2:0, same qualities).
// Two cases: the photo fits at the first step (one encode), and the ladder
// walked to the end (48 encodes at six sizes). Goal: at most 1.2× the baseline.
// Usage: bench_compresion [rounds]   (default 7)

#include "FotoPrueba.h"
#include "Medicion.h"
#include "fotos/CompresionFotos.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <turbojpeg.h>

namespace {
QTextStream salida(stdout);

QByteArray tjJpeg(tjhandle tj, const QImage &rgb32, int calidad)
{
    unsigned char *buffer = nullptr;
    unsigned long tam = 0;
    if (tjCompress2(tj, rgb32.constBits(), rgb32.width(), int(rgb32.bytesPerLine()), rgb32.height(), TJPF_BGRX,
                    &buffer, &tam, TJSAMP_420, calidad, 0)
        != 0)
        return {};
    QByteArray r(reinterpret_cast<const char *>(buffer), qsizetype(tam));
    tjFree(buffer);
    return r;
}

QSize ladoMaximo(QSize s, double lado)
{
    const double factor = std::min(1.0, lado / std::max(s.width(), s.height()));
    return {std::max(1, int(std::round(s.width() * factor))), std::max(1, int(std::round(s.height() * factor)))};
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rondas = argc > 1 ? std::max(kRondasMinimas, atoi(argv[1])) : kRondasMinimas;
    tjhandle compresor = tjInitCompress();
    tjhandle descompresor = tjInitDecompress();
    qint64 testigo = 0;

    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("foto.jpg"));
    const QByteArray archivo = jpeg12Mpx(ruta);
    const QList<QUrl> urls{QUrl::fromLocalFile(ruta)};

    struct Caso
    {
        const char *nombre;
        qsizetype limite;
    };
    // With the real limit the photo fits at once; a limit of one byte walks
    // the whole ladder with the same code.
    const Caso casos[] = {{"cabe al primer intento", compresion::kLimiteBytes},
                          {"escalera completa (48 codificaciones)", 1}};
    bool todo = true;
    for (const Caso &caso : casos) {
        const qsizetype limite = caso.limite;
        salida << QStringLiteral("Foto de 4000 × 3000 (%1 KiB), %2, %3 rondas\n")
                      .arg(archivo.size() / 1024)
                      .arg(QLatin1String(caso.nombre))
                      .arg(rondas);
        const auto nuestra = [&] {
            const QImage foto = compresion::imagenesDeArchivos(urls).value(0);
            if (limite == compresion::kLimiteBytes)
                return qint64(compresion::comprimirParaSubir(foto)->size());
            qint64 n = 0;
            for (double lado = compresion::kLadoInicial; lado >= compresion::kLadoMinimo;
                 lado *= compresion::kFactorReduccion) {
                const QImage reducida = compresion::redimensionada(foto, lado);
                for (int q : compresion::kCalidades) {
                    n = compresion::codificarJpeg(reducida, q).size();
                    if (n <= limite)
                        return n;
                }
            }
            return n;
        };
        const auto directa = [&] {
            QFile f(ruta);
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            const QImage foto = decodificadaTurbo(descompresor, bytes, int(compresion::kLadoInicial), 0);
            const QSize original(4000, 3000);
            qint64 n = 0;
            for (double lado = compresion::kLadoInicial; lado >= compresion::kLadoMinimo;
                 lado *= compresion::kFactorReduccion) {
                const QSize destino = ladoMaximo(original, lado);
                const QImage reducida = foto.size() == destino
                    ? foto
                    : foto.scaled(destino, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                for (int q : compresion::kCalidades) {
                    n = tjJpeg(compresor, reducida, q).size();
                    if (n <= limite)
                        return n;
                }
            }
            return n;
        };
        const Comparacion c = comparar(rondas, directa, nuestra, testigo);
        todo &= informar(salida,
                         QStringLiteral("imagenesDeArchivos + escalera de compresion:: (leer, escalar, codificar)"),
                         QStringLiteral("libjpeg-turbo: tjDecompress2 escalado + QImage::scaled suave + tjCompress2"),
                         c, 1.2);
    }
    tjDestroy(compresor);
    tjDestroy(descompresor);
    salida << QStringLiteral("Metas de compresión: %1 (testigo %2)\n")
                  .arg(todo ? QStringLiteral("todas cumplidas") : QStringLiteral("alguna NO cumplida"))
                  .arg(testigo % 10);
    return 0;
}
