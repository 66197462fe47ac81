// The ad reader over pasted classified ads:
//  1. 1,000 realistic ads (emoji, styled letters, *bold*, CRLF, no-break
//     spaces, decomposed accents, full-width digits), time per ad;
//  2. one forwarded paste of 100 KB;
//  3. growth from 10 KB to 100 KB: time per KB must stay flat (linear).
// Usage: bench_anuncios [runs]   (default 9)

#include "Medicion.h"
#include "alta/ExtraccionAnuncio.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>

namespace {
QTextStream salida(stdout);

// The draws below use the literal counts 9, 6 and 6 for these three tables, so a table that
// changes length needs its `bounded` argument changed with it.
const char *const kModelos[] = {"Nissan Versa", "Kia Rio", "VW Jetta", "Mazda 3", "Chevrolet Aveo",
                                "Toyota Corolla", "Honda CR-V", "Ford Lobo", "Mercedes-Benz Clase C"};
const char *const kTransmisiones[] = {"automático", "Automa\u0301tica", "estándar", "CVT", "STD", "DSG"};
const char *const kExtras[] = {"\U0001f697\U0001f4a8", "\U0001f525\U0001f525", "\u2705", "\u2b50\ufe0f",
                               "\U0001f4f2 Informes por inbox", "\U0001f44d\U0001f3fb"};

// The literals must reach this as UTF-8, since the escapes for emoji and accents are decoded here.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// Letters written in the mathematical sans-serif bold block, as chat "fonts" do.
QString estilizado(const QString &texto)
{
    // Only A-Z and a-z are mapped, by their distance from the first letter: K is 10 after A and
    // becomes U+1D5DE. Digits, spaces and hyphens stay as they are, so the year in a styled title
    // remains plain.
    QString r;
    for (QChar c : texto) {
        char32_t base = 0;
        if (c >= u'A' && c <= u'Z')
            base = 0x1D5D4 + (c.unicode() - u'A');
        else if (c >= u'a' && c <= u'z')
            base = 0x1D5EE + (c.unicode() - u'a');
        // These code points lie above U+FFFF, so each takes two QChars and a styled title is
        // longer in UTF-16 units.
        if (base)
            r += QString::fromUcs4(&base, 1);
        else
            r += c;
    }
    return r;
}

// Builds one ad, line by line, from the generator it is given. Optional lines depend on further
// draws, so adding or removing a draw changes every ad that follows.
QString anuncioAleatorio(QRandomGenerator &g)
{
    const int anio = 2012 + g.bounded(13);
    const int km = 20 + g.bounded(150);
    const int precio = 120 + g.bounded(500);
    QStringList l;
    QString titulo = u(kModelos[g.bounded(9)]) + u(" ") + QString::number(anio);
    if (g.bounded(3) == 0)
        titulo = estilizado(titulo);
    l << u(kExtras[g.bounded(6)]) + u(" *") + titulo + u("* ") + u(kExtras[g.bounded(6)]);
    // Mileage comes as "45 mil km" or as "45,678 kms". The last group runs from 100 to 999, so it
    // has three digits without padding.
    if (g.bounded(2))
        l << QString::number(km) + u(" mil km");
    else
        l << QString::number(km) + u(",") + QString::number(100 + g.bounded(900)) + u(" kms");
    l << u("Transmisión ") + u(kTransmisiones[g.bounded(6)]);
    l << u("Motor ") + QString::number(1 + g.bounded(4)) + u(",") + QString::number(g.bounded(10)) + u(" turbo");
    // A crossed-out higher price may precede the real one: with `precio` 185, "~$215,000~" comes
    // before "$185,000", and the down payment below is 185 / 5 = "$37,000".
    if (g.bounded(2))
        l << u("~$") + QString::number(precio + 30) + u(",000~");
    l << u("*Precio:* $\u00a0") + QString::number(precio) + u(",000 ") + u(kExtras[g.bounded(6)]);
    if (g.bounded(2))
        l << u("Enganche desde $") + QString::number(precio / 5) + u(",000");
    // This year is fixed in full-width digits and may differ from the one in the title.
    if (g.bounded(3) == 0)
        l << u("Modelo \uff12\uff10\uff11\uff19, factura de agencia");
    l << u("Único dueño, llantas nuevas, servicios de agencia \U0001f4af");
    return l.join(g.bounded(2) ? u("\r\n") : u("\n"));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int corridas = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    // A fixed seed, so that every run measures the same ads.
    QRandomGenerator g(20261216);
    QStringList anuncios;
    for (int i = 0; i < 1000; ++i)
        anuncios << anuncioAleatorio(g);
    qint64 testigo = 0;
    extraerDatosAnuncio(anuncios.first()); // expressions compiled once, outside the timing

    const Cifras mil = medir(corridas, [&] {
        qint64 n = 0;
        for (const QString &a : std::as_const(anuncios))
            n += extraerDatosAnuncio(a).km.value_or(0);
        return n;
    }, testigo);
    // Milliseconds times 1000 are microseconds, and dividing by the 1000 ads leaves the same
    // figure: 12 ms in all is 12 µs per ad.
    salida << "1000 anuncios: mediana " << mil.mediana << " ms (" << mil.mediana * 1000.0 / 1000 << " µs por anuncio; "
           << "min " << mil.min << ", max " << mil.max << ")\n";

    QString pegado;
    // The length so far picks the next ad, beginning with the first. Sizes count UTF-16 units, not
    // bytes, and the cut at 102400 may fall inside an ad.
    while (pegado.size() < 100 * 1024)
        pegado += anuncios.at(int(pegado.size()) % 1000) + u("\n\n");
    pegado.truncate(100 * 1024);
    const Cifras grande = medir(corridas, [&] { return extraerDatosAnuncio(pegado).km.value_or(0); }, testigo);
    salida << "pegado de 100 KB: mediana " << grande.mediana << " ms\n";

    salida << "crecimiento (ms por KB debe quedar parejo):\n";
    double primero = 0;
    for (int kb = 10; kb <= 100; kb += 10) {
        // Each size is a prefix of the same paste, so the pieces differ in length but begin alike.
        const QString parte = pegado.left(kb * 1024);
        const Cifras c = medir(corridas, [&] { return extraerDatosAnuncio(parte).km.value_or(0); }, testigo);
        // With linear growth the factor printed against the 10 KB figure stays near 1; quadratic
        // growth would bring it near 10 at 100 KB.
        const double porKb = c.mediana / kb;
        if (kb == 10)
            primero = porKb;
        salida << "  " << kb << " KB: " << c.mediana << " ms, " << porKb << " ms/KB (x" << porKb / primero << ")\n";
    }
    salida << "(testigo " << testigo << ")\n";
    return 0;
}
