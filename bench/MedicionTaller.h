#pragma once

// Shared by the workshop benchmarks: the store's lists beside the same rows
// read with the sqlite3 C API, the two timed in alternating rounds (A, B, A,
// B, ...) so that both see the same machine state, each ratio taken within
// its round. The database of the baseline is opened before any timing.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace banco {

struct Tres
{
    double min = 0, mediana = 0, max = 0;
};

inline Tres tres(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

struct Comparacion
{
    Tres a, b, razon; // milliseconds of A and B, ratio A / B per round
};

// `rondas` rounds of A then B (the first round of each, a warm-up, is not
// counted); `testigo` keeps the results alive.
inline Comparacion alternar(int rondas, const std::function<long long()> &a, const std::function<long long()> &b,
                            long long &testigo)
{
    testigo += a() + b();
    std::vector<double> ta, tb, r;
    for (int i = 0; i < rondas; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        testigo += a();
        const double ma = double(reloj.nsecsElapsed()) / 1e6;
        reloj.restart();
        testigo += b();
        const double mb = double(reloj.nsecsElapsed()) / 1e6;
        ta.push_back(ma);
        tb.push_back(mb);
        r.push_back(ma / mb);
    }
    return {tres(ta), tres(tb), tres(r)};
}

// One line per comparison: both timings and the ratio, then `cola`.
inline void imprimirLinea(const char *que, const Comparacion &c, const QByteArray &cola)
{
    std::printf("  %-34s A %8.2f %8.2f %8.2f | B %8.2f %8.2f %8.2f | A/B %5.2f %5.2f %5.2f  %s\n", que, c.a.min,
                c.a.mediana, c.a.max, c.b.min, c.b.mediana, c.b.max, c.razon.min, c.razon.mediana, c.razon.max,
                cola.constData());
}

// The line and whether the median meets `meta`.
inline bool informar(const char *que, const Comparacion &c, double meta)
{
    const bool cumple = c.razon.mediana <= meta;
    imprimirLinea(que, c,
                  QByteArray("meta ≤ ") + QByteArray::number(meta, 'f', 2) + (cumple ? ": cumple" : ": NO cumple"));
    return cumple;
}

// The line for a comparison shown for information, with no goal.
inline void informarSinMeta(const char *que, const Comparacion &c)
{
    imprimirLinea(que, c, "(sin meta)");
}

// A read-only sqlite3 connection of its own, open for the whole benchmark.
class Crudo
{
public:
    explicit Crudo(const QString &ruta)
    {
        if (sqlite3_open_v2(ruta.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open_v2");
    }
    ~Crudo() { sqlite3_close(m_db); }
    Crudo(const Crudo &) = delete;
    Crudo &operator=(const Crudo &) = delete;

    // Runs `sql` (prepared on every call, as the store does) and hands each row to `fila`.
    template<typename F>
    void consultar(std::string_view sql, F fila, const std::function<void(sqlite3_stmt *)> &ligar = {})
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        if (ligar)
            ligar(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            fila(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

private:
    sqlite3 *m_db = nullptr;
};

// A column's text as the lists hold it.
inline QString texto(sqlite3_stmt *st, int c)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)) : QString();
}

inline bool textoEs(sqlite3_stmt *st, int c, std::string_view ascii)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
    return p && std::string_view(p, size_t(sqlite3_column_bytes(st, c))) == ascii;
}

// quantity (thousandths) × unit price (centavos), rounded half away from zero.
inline long long linea(__int128 milesimas, long long unitario)
{
    const __int128 p = milesimas * unitario;
    return (long long)(p >= 0 ? (p + 500) / 1000 : -((-p + 500) / 1000));
}

} // namespace banco
