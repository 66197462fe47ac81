/*
 * Holds a list's rows as maps and answers the views from them. Both ways of setting rows end in
 * the base's in-place comparison, so m_filas changes only there, between the notices the views
 * need.
 */
#include "ListaEnSuLugar.h"

#include <functional>

namespace {
// The key is the id as text. Rows with no id share the empty key and are paired in the order they
// come.
QString idDe(const QVariantMap &fila)
{
    return fila.value(QStringLiteral("id")).toString();
}
} // namespace

ListaEnSuLugar::ListaEnSuLugar(QObject *parent) : FilasEnSuLugar(parent) {}

void ListaEnSuLugar::poner(const QVariantList &nuevas)
{
    QList<QVariantMap> filas;
    filas.reserve(nuevas.size());
    for (const QVariant &v : nuevas)
        filas.append(v.toMap());
    poner(filas);
}

void ListaEnSuLugar::poner(const QList<QVariantMap> &nuevas)
{
    // Told only when the number of rows changes: a new value in a row that stays reaches the views
    // through `dataChanged`, with the `fila` role alone.
    if (ponerEnSuLugar(m_filas, nuevas, idDe, std::equal_to<QVariantMap>(), Cambio::porFila,
                       {RolFila}))
        emit cantidadChanged();
}

int ListaEnSuLugar::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant ListaEnSuLugar::data(const QModelIndex &indice, int rol) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariantMap &fila = m_filas.at(indice.row());
    if (rol == RolId)
        return fila.value(QStringLiteral("id"));
    if (rol == RolFila)
        return fila;
    return {};
}

QHash<int, QByteArray> ListaEnSuLugar::roleNames() const
{
    return {{RolId, QByteArrayLiteral("id")}, {RolFila, QByteArrayLiteral("fila")}};
}
