#pragma once

// What the files of AlmacenTaller share to read and write the store's
// tables. Private to those files: nothing else includes it. Everything here
// has its one home in `almacenSql` (the library compiles its sources together
// in batches, so a helper defined again in a second file would clash).

#include "AlmacenTaller.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace Varteko::almacenSql {

inline const QString kNoSeGuardo = QStringLiteral("No se pudieron guardar los cambios del taller.");
inline const QString kNoSeLeyo = QStringLiteral("No se pudieron leer los datos del taller.");

// Values as the tables keep them: dates in milliseconds since the epoch, an
// absent value as a typed null, a list of texts as a JSON array.
QVariant aSql(const QDateTime &d);
QVariant aSql(const std::optional<QDateTime> &d);
QVariant aSql(const std::optional<qint64> &v);
QVariant aSql(const std::optional<QByteArray> &v);
QVariant aSql(const QStringList &l);
QStringList listaDe(const QString &texto);

// Runs a prepared write; a failure throws the save error.
void ejecutar(QSqlQuery &q);
// `sql` prepared with `valores` bound in order; a failure throws the read error.
QSqlQuery preparar(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {});
// The same, run.
QSqlQuery leer(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {});

// Reads go straight to the connection's SQLite handle: a list of thousands of
// rows would otherwise pay a QVariant per value. Writes keep QSqlQuery.
sqlite3 *manejador(const QSqlDatabase &db);

// The titles of an enumeration with their UTF-8 bytes, to recognise a stored title.
template<typename E>
const QList<std::pair<QByteArray, QString>> &titulosUtf8()
{
    static const QList<std::pair<QByteArray, QString>> t = [] {
        QList<std::pair<QByteArray, QString>> r;
        for (const E e : todos<E>()) {
            const QString s = titulo(e);
            r.append({s.toUtf8(), s});
        }
        return r;
    }();
    return t;
}

// One read statement and its current row; any failure throws the read error.
class Fila
{
public:
    Fila(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
    {
        sqlite3 *h = manejador(db);
        const QByteArray texto = sql.toUtf8();
        if (!h || sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &m_st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_st);
            throw ErrorTaller(kNoSeLeyo);
        }
        int i = 0;
        for (const QVariant &v : valores) {
            ++i;
            int rc = SQLITE_OK;
            if (v.isNull()) {
                rc = sqlite3_bind_null(m_st, i);
            } else if (v.typeId() == QMetaType::QString) {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(m_st, i, v.toDouble());
            } else {
                rc = sqlite3_bind_int64(m_st, i, v.toLongLong());
            }
            if (rc != SQLITE_OK) {
                sqlite3_finalize(m_st);
                throw ErrorTaller(kNoSeLeyo);
            }
        }
    }
    ~Fila() { sqlite3_finalize(m_st); }
    Fila(Fila &&o) noexcept : m_st(std::exchange(o.m_st, nullptr)) {}
    Fila &operator=(Fila &&o) noexcept
    {
        std::swap(m_st, o.m_st);
        return *this;
    }

    // Runs the statement again from the start with its one parameter set to `valor`.
    void ligar(qint64 valor)
    {
        sqlite3_reset(m_st);
        if (sqlite3_bind_int64(m_st, 1, valor) != SQLITE_OK)
            throw ErrorTaller(kNoSeLeyo);
    }

    bool siguiente()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw ErrorTaller(kNoSeLeyo);
    }
    bool nulo(int c) const { return sqlite3_column_type(m_st, c) == SQLITE_NULL; }
    qint64 entero(int c) const { return sqlite3_column_int64(m_st, c); }
    double real(int c) const { return sqlite3_column_double(m_st, c); }
    QString texto(int c) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_st, c)) : QString();
    }
    // A stored title of `E`: the same text, shared with the title itself when it
    // is one (thousands of rows then hold one string, not one each).
    template<typename E>
    QString titulo(int c) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
        if (!p)
            return QString();
        const int n = sqlite3_column_bytes(m_st, c);
        for (const auto &[bytes, texto] : titulosUtf8<E>())
            if (bytes.size() == n && std::memcmp(bytes.constData(), p, size_t(n)) == 0)
                return texto;
        return QString::fromUtf8(p, n);
    }
    // The text equals `ascii` byte for byte (a stored title, a payer).
    bool textoEs(int c, std::string_view ascii) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
        return p && std::string_view(p, size_t(sqlite3_column_bytes(m_st, c))) == ascii;
    }
    std::optional<QByteArray> bytesOpt(int c) const
    {
        if (nulo(c))
            return std::nullopt;
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_st, c));
        return QByteArray(p, sqlite3_column_bytes(m_st, c));
    }
    QDateTime fecha(int c) const { return QDateTime::fromMSecsSinceEpoch(entero(c), Qt::UTC); }
    std::optional<QDateTime> fechaOpt(int c) const
    {
        return nulo(c) ? std::nullopt : std::optional(fecha(c));
    }
    std::optional<qint64> enteroOpt(int c) const { return nulo(c) ? std::nullopt : std::optional(entero(c)); }

private:
    sqlite3_stmt *m_st = nullptr;
};

// Every row `sql` reads, each made by `de`.
template<typename T, typename F>
QList<T> todas(const QSqlDatabase &db, const QString &sql, const QVariantList &valores, F de)
{
    Fila q(db, sql, valores);
    QList<T> r;
    // The list grows on its own (QList::reserve would copy every record read so far).
    while (q.siguiente())
        r.append(de(q));
    return r;
}

// The one row `sql` reads (by its key), made by `de`; none when there is none.
template<typename T, typename F>
std::optional<T> una(const QSqlDatabase &db, const QString &sql, const QVariantList &valores, F de)
{
    Fila q(db, sql, valores);
    if (!q.siguiente())
        return std::nullopt;
    return de(q);
}

// Inserts (id 0) or updates the row `id` of `tabla` with `columnas`.
void guardarFila(const QSqlDatabase &db, const char *tabla, qint64 &id, const QStringList &columnas,
                 const QVariantList &valores);
// The columns of a column list ("id, a, b"), without the id.
QStringList columnas(const QString &lista);

// One transaction on `db`: `inicio` ("BEGIN", or "BEGIN IMMEDIATE" to write),
// then `trabajo`, then COMMIT. When it cannot begin, throws
// `ErrorTaller(fallo())` and `trabajo` does not run. When `trabajo` throws or
// the commit fails, rolls back: what `trabajo` threw goes on as it is, a
// failed commit as `ErrorTaller(fallo())`.
void enTransaccion(const QSqlDatabase &db, const QString &inicio, const std::function<void()> &trabajo,
                   const std::function<QString()> &fallo);

} // namespace Varteko::almacenSql
