/*
 * Converts values to and from the form the tables keep, and runs the store's writes through
 * QSqlQuery. A write is built by preparar, which binds values by position, and run by ejecutar;
 * guardarFila joins the two for tables with an integer id. Failures leave as ErrorTaller
 * exceptions, and enTransaccion relies on that: an exception from the work is what makes it roll
 * back instead of commit.
 */
#include "AlmacenTallerSql.h"

#include "ErrorTaller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDriver>

namespace Varteko::almacenSql {

// An invalid date becomes a null of integer type. The type matters because preparar replaces a
// null text with the empty text, while this one reaches the table as NULL.
QVariant aSql(const QDateTime &d)
{
    return d.isValid() ? QVariant(d.toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong));
}
QVariant aSql(const std::optional<QDateTime> &d)
{
    return d && d->isValid() ? QVariant(d->toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong));
}
QVariant aSql(const std::optional<qint64> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong));
}
QVariant aSql(const std::optional<QByteArray> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QByteArray));
}
QVariant aSql(const QStringList &l)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(l)).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array gives an empty list instead of an error, and an element that is
// not a string becomes an empty text.
QStringList listaDe(const QString &texto)
{
    QStringList r;
    if (texto.isEmpty() || texto == QLatin1String("[]"))
        return r;
    for (const QJsonValue &x : QJsonDocument::fromJson(texto.toUtf8()).array())
        r.append(x.toString());
    return r;
}

void ejecutar(QSqlQuery &q)
{
    if (!q.exec())
        throw ErrorTaller(kNoSeGuardo);
}

QSqlQuery preparar(const QSqlDatabase &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(db);
    // Rows can only be walked forwards, which spares the driver from caching those already passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErrorTaller(kNoSeLeyo);
    for (const QVariant &v : valores) {
        // A null text is stored as the empty text; absent values are typed nulls.
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            q.addBindValue(QStringLiteral(""));
        else
            q.addBindValue(v);
    }
    return q;
}

QSqlQuery leer(const QSqlDatabase &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = preparar(db, sql, valores);
    if (!q.exec())
        throw ErrorTaller(kNoSeLeyo);
    return q;
}

sqlite3 *manejador(const QSqlDatabase &db)
{
    // The driver hands out its handle inside a QVariant. The type name is checked before the cast
    // because another driver would hold a different type there; the null returned instead makes
    // Fila throw the read error.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

void guardarFila(const QSqlDatabase &db, const char *tabla, qint64 &id, const QStringList &columnas,
                 const QVariantList &valores)
{
    QString sql;
    // Id 0 marks a record not stored yet. With columns nombre and cantidad the text becomes
    // "INSERT INTO pieza (nombre,cantidad) VALUES (?,?)" or "UPDATE pieza SET nombre = ?,cantidad
    // = ? WHERE id = ?". Table and column names are pasted into the SQL, so they must be constants
    // of the program.
    if (id == 0) {
        QStringList marcas(columnas.size(), QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QLatin1String(tabla), columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    } else {
        QStringList asignaciones;
        for (const QString &c : columnas)
            asignaciones.append(c + QStringLiteral(" = ?"));
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                  .arg(QLatin1String(tabla), asignaciones.join(QLatin1Char(',')));
    }
    QSqlQuery q = preparar(db, sql, valores);
    // The id belongs to the last placeholder, so it is bound after all the values.
    if (id != 0)
        q.addBindValue(id);
    ejecutar(q);
    // SQLite counts a matched row as affected even when its values did not change, so saving an
    // unedited record passes. Zero rows means the record was deleted meanwhile.
    if (id == 0)
        id = q.lastInsertId().toLongLong();
    else if (q.numRowsAffected() != 1)
        throw ErrorTaller(QStringLiteral("El registro ya no existe; vuelve a abrir la lista."));
}

QStringList columnas(const QString &lista)
{
    QStringList r = lista.split(QLatin1Char(','));
    for (QString &c : r)
        c = c.trimmed();
    // The first name is dropped without looking at it, so each list must begin with id.
    r.removeFirst(); // id
    return r;
}

void enTransaccion(const QSqlDatabase &db, const QString &inicio, const std::function<void()> &trabajo,
                   const std::function<QString()> &fallo)
{
    // Starting stays outside the try: if it fails there is no transaction of ours to roll back.
    QSqlQuery comienzo(db);
    if (!comienzo.exec(inicio))
        throw ErrorTaller(fallo());
    try {
        trabajo();
        QSqlQuery fin(db);
        if (!fin.exec(QStringLiteral("COMMIT")))
            throw ErrorTaller(fallo());
    } catch (...) {
        // A failed COMMIT can leave the transaction open, so it needs this as well. The result is
        // ignored so that the original exception reaches the caller.
        QSqlQuery deshacer(db);
        deshacer.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace Varteko::almacenSql
