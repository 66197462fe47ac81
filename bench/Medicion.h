#pragma once

// Shared timing of the benchmark programs: a piece of work run several times,
// reported as minimum, median and maximum milliseconds.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

struct Cifras
{
    double min, mediana, max;
};

// `testigo` collects what the work returns so the compiler cannot drop it.
inline Cifras medir(int corridas, const std::function<qint64()> &trabajo, qint64 &testigo)
{
    std::vector<double> ms;
    for (int i = 0; i < corridas; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        testigo += trabajo();
        ms.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}
