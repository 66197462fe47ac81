#include "ListaEnSuLugar.h"

#include <QHash>

#include <vector>

namespace {
QString idDe(const QVariantMap &fila)
{
    return fila.value(QStringLiteral("id")).toString();
}
} // namespace

ListaEnSuLugar::ListaEnSuLugar(QObject *parent) : QAbstractListModel(parent) {}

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
    const qsizetype antes = m_filas.size();

    // How many rows of each id the new list holds; an id shown more often
    // than that loses its later rows.
    QHash<QString, int> porId;
    for (const QVariantMap &f : nuevas)
        ++porId[idDe(f)];
    std::vector<bool> sale(size_t(m_filas.size()));
    {
        QHash<QString, int> vistos;
        for (qsizetype i = 0; i < m_filas.size(); ++i) {
            const QString id = idDe(m_filas.at(i));
            sale[size_t(i)] = ++vistos[id] > porId.value(id);
        }
    }
    // The rows that leave, from the end, one run at a time.
    for (qsizetype i = m_filas.size() - 1; i >= 0;) {
        if (!sale[size_t(i)]) {
            --i;
            continue;
        }
        const qsizetype fin = i;
        while (i >= 0 && sale[size_t(i)])
            --i;
        beginRemoveRows({}, int(i + 1), int(fin));
        m_filas.remove(i + 1, fin - i);
        endRemoveRows();
    }

    // The ids still to be placed, among the rows at and after the current
    // position; a new row whose id is not among them is inserted.
    QHash<QString, int> pendientes;
    for (const QVariantMap &f : std::as_const(m_filas))
        ++pendientes[idDe(f)];
    const auto pendiente = [&](const QString &id) { return pendientes.value(id) > 0; };

    for (qsizetype i = 0; i < nuevas.size();) {
        const QString id = idDe(nuevas.at(i));
        if (!pendiente(id)) {
            // A run of rows that were not shown.
            qsizetype fin = i + 1;
            while (fin < nuevas.size() && !pendiente(idDe(nuevas.at(fin))))
                ++fin;
            beginInsertRows({}, int(i), int(fin - 1));
            for (qsizetype k = i; k < fin; ++k)
                m_filas.insert(k, nuevas.at(k));
            endInsertRows();
            i = fin;
            continue;
        }
        if (idDe(m_filas.at(i)) != id) {
            qsizetype j = i + 1;
            while (idDe(m_filas.at(j)) != id)
                ++j;
            beginMoveRows({}, int(j), int(j), {}, int(i));
            m_filas.move(j, i);
            endMoveRows();
        }
        --pendientes[id];
        if (m_filas.at(i) != nuevas.at(i)) {
            m_filas[i] = nuevas.at(i);
            const QModelIndex cambiado = index(int(i));
            emit dataChanged(cambiado, cambiado, {RolFila});
        }
        ++i;
    }
    if (m_filas.size() != antes)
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
