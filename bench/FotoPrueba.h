/*
 * Paints a synthetic scene, roughens it pixel by pixel and returns the bytes of the JPEG saved at
 * the caller's path. Those bytes can then go to the decoder, which reads the header, picks a
 * reduction and has libjpeg-turbo write straight into a QImage. The decoder works on a handle the
 * caller supplies, and a null image means the header or the pixels could not be decoded.
 */
#pragma once

// The photo of the image benchmarks: a 12-megapixel JPEG with noise and
// detail (a few MiB, like a phone's), and libjpeg-turbo's scaled decode of it.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <turbojpeg.h>

#include <algorithm>

inline QByteArray jpeg12Mpx(const QString &ruta)
{
    QImage imagen(4000, 3000, QImage::Format_RGB32);
    QPainter p(&imagen);
    QLinearGradient cielo(0, 0, 0, 3000);
    cielo.setColorAt(0, QColor(120, 170, 225));
    cielo.setColorAt(1, QColor(150, 150, 145));
    p.fillRect(imagen.rect(), cielo);
    // The fixed seed gives the same number sequence on every run. Unsigned arithmetic wraps at 32
    // bits, and the shift drops the low bits, the least random ones in such a generator.
    quint32 semilla = 12345;
    const auto azar = [&semilla] {
        semilla = semilla * 1664525u + 1013904223u;
        return semilla >> 8;
    };
    for (int i = 0; i < 4000; ++i) {
        p.setBrush(QColor::fromRgb(azar() & 0xffffff));
        p.setPen(QColor::fromRgb(azar() & 0xffffff));
        p.drawEllipse(QPointF(azar() % 4000, azar() % 3000), azar() % 60 + 2, azar() % 60 + 2);
    }
    p.setBrush(QColor(178, 34, 34));
    p.drawRoundedRect(QRectF(600, 1500, 2800, 700), 200, 200);
    p.setBrush(QColor(25, 25, 25));
    p.drawEllipse(QPointF(1200, 2200), 300, 300);
    p.drawEllipse(QPointF(2800, 2200), 300, 300);
    p.end();
    for (int y = 0; y < imagen.height(); ++y) {
        auto *fila = reinterpret_cast<QRgb *>(imagen.scanLine(y));
        for (int x = 0; x < imagen.width(); ++x) {
            // From -20 to 20, added equally to the three channels, so brightness varies and hue
            // mostly stays. Clamping keeps 250 + 20 at 255.
            const int ruido = int(azar() % 41) - 20;
            const QRgb c = fila[x];
            fila[x] = qRgb(std::clamp(qRed(c) + ruido, 0, 255), std::clamp(qGreen(c) + ruido, 0, 255),
                           std::clamp(qBlue(c) + ruido, 0, 255));
        }
    }
    imagen.save(ruta, "JPG", 90);
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// libjpeg-turbo's own decode at the smallest scaling factor whose result still
// covers `lado` pixels on the longer side.
inline QImage decodificadaTurbo(tjhandle turbo, const QByteArray &jpeg, int lado, int banderas)
{
    int ancho = 0, alto = 0, submuestreo = 0, color = 0;
    const auto *datos = reinterpret_cast<const unsigned char *>(jpeg.constData());
    if (tjDecompressHeader3(turbo, datos, jpeg.size(), &ancho, &alto, &submuestreo, &color) != 0)
        return QImage();
    int cuantos = 0;
    const tjscalingfactor *factores = tjGetScalingFactors(&cuantos);
    tjscalingfactor elegido{1, 1};
    // Starting from full size rules out enlarging factors. For 4000x3000 and `lado` 1200, 3/8
    // gives 1500 and wins, since 1/4 gives only 1000.
    int mejor = std::max(ancho, alto);
    for (int i = 0; i < cuantos; ++i) {
        const int mayor = TJSCALED(std::max(ancho, alto), factores[i]);
        if (mayor >= lado && mayor < mejor) {
            mejor = mayor;
            elegido = factores[i];
        }
    }
    QImage imagen(TJSCALED(ancho, elegido), TJSCALED(alto, elegido), QImage::Format_RGB32);
    if (tjDecompress2(turbo, datos, jpeg.size(), imagen.bits(), imagen.width(), int(imagen.bytesPerLine()),
                      imagen.height(), TJPF_BGRX, banderas)
        != 0)
        return QImage();
    return imagen;
}
