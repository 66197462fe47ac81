#pragma once

// Shared timing of the benchmark programs.
//
// `comparar` runs the measured work and its baseline (independent code that
// does the same work) alternately, round after round, so that neither gets a
// warmer cache, a quieter machine or a later frequency step than the other;
// the order inside a round alternates too. Every round gives one ratio
// measured / baseline; the report shows minimum, median and maximum of each
// and whether the goal holds for the median ratio.

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

// Benches that build windows draw offscreen unless a platform is asked for:
// they run the same with or without a display.
inline void sinPantallaSalvoQueSePida()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

struct Cifras
{
    double min, mediana, max;
};

inline Cifras cifrasDe(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return {valores.front(), valores[valores.size() / 2], valores.back()};
}

inline double cronometrar(const std::function<qint64()> &trabajo, qint64 &testigo)
{
    QElapsedTimer reloj;
    reloj.start();
    testigo += trabajo();
    return double(reloj.nsecsElapsed()) / 1e6;
}

// One piece of work run several times, in milliseconds. `testigo` collects
// what the work returns so the compiler cannot drop it.
inline Cifras medir(int corridas, const std::function<qint64()> &trabajo, qint64 &testigo)
{
    std::vector<double> ms;
    for (int i = 0; i < corridas; ++i)
        ms.push_back(cronometrar(trabajo, testigo));
    return cifrasDe(ms);
}

struct Comparacion
{
    Cifras base;       // ms
    Cifras medido;     // ms
    Cifras proporcion; // medido / base, round by round
};

constexpr int kRondasMinimas = 7;

inline Comparacion comparar(int rondas, const std::function<qint64()> &base, const std::function<qint64()> &medido,
                            qint64 &testigo)
{
    rondas = std::max(rondas, kRondasMinimas);
    // One unmeasured round of each: first use of code and allocator pools.
    testigo += base() + medido();
    std::vector<double> a, b, r;
    for (int i = 0; i < rondas; ++i) {
        double msBase, msMedido;
        if (i % 2 == 0) {
            msBase = cronometrar(base, testigo);
            msMedido = cronometrar(medido, testigo);
        } else {
            msMedido = cronometrar(medido, testigo);
            msBase = cronometrar(base, testigo);
        }
        a.push_back(msBase);
        b.push_back(msMedido);
        r.push_back(msMedido / msBase);
    }
    return {cifrasDe(a), cifrasDe(b), cifrasDe(r)};
}

inline QString textoCifras(const Cifras &c, int decimales = 2)
{
    return QStringLiteral("%1 / %2 / %3")
        .arg(c.min, 0, 'f', decimales)
        .arg(c.mediana, 0, 'f', decimales)
        .arg(c.max, 0, 'f', decimales);
}

// Prints the comparison and returns whether the goal (median ratio at most
// `meta`) holds; a `meta` of 0 is a comparison without a goal.
inline bool informar(QTextStream &salida, const QString &medido, const QString &base, const Comparacion &c,
                     double meta)
{
    const bool cumple = meta <= 0 || c.proporcion.mediana <= meta;
    salida << QStringLiteral("  medido:       %1\n").arg(medido);
    salida << QStringLiteral("  línea base:   %1\n").arg(base);
    salida << QStringLiteral("  base ms (mín/mediana/máx):     %1\n").arg(textoCifras(c.base));
    salida << QStringLiteral("  medido ms (mín/mediana/máx):   %1\n").arg(textoCifras(c.medido));
    salida << QStringLiteral("  proporción (mín/mediana/máx):  %1×\n").arg(textoCifras(c.proporcion));
    if (meta > 0)
        salida << QStringLiteral("  meta ≤ %1× (mediana): %2\n\n")
                      .arg(meta, 0, 'f', 2)
                      .arg(cumple ? QStringLiteral("cumplida") : QStringLiteral("NO cumplida"));
    else
        salida << QStringLiteral("  (sin meta)\n\n");
    salida.flush();
    return cumple;
}
