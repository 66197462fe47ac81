#pragma once

// Rows updated in place, for both modules' lists. A list read again (a reload
// after a save, here or elsewhere) is compared with the rows shown by each
// row's key, and the views are told only what changed: the rows that left,
// the rows that came (in runs), a row that moved, and the rows whose values
// differ (in runs). The views keep the items of every row that stayed, and with
// them what a row has open (its menu), its focus and its place, so a reload
// builds nothing that did not change.
//
// `FilasEnSuLugar` is the base of a model with rows of its own type
// (`ponerEnSuLugar`, from the model's `poner`). A list shown by a ListView that
// reuses its delegates (the workshop's) takes the new values in place only when
// the same keys come in the same order, and is rebuilt otherwise
// (`Cambio::mismasOReinicia`): a row removed from such a view leaves its
// delegate pooled, still a visible child of the view, where the reset lets the
// pool go. `ListaEnSuLugar` is the model
// of a long section that a screen lays out with a Repeater (or a ListView):
// each row a QVariantMap with an `id`; a delegate reads its row from the `fila`
// role (`required property var fila`) and its id from `id`.

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

// For `ponerEnSuLugar` when two rows cannot be compared (a record with no
// equality, or a row that points into data read again): every row that stays
// is told as changed.
inline constexpr auto kSiempreCambia = [](const auto &, const auto &) { return false; };

class FilasEnSuLugar : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

    enum class Cambio {
        porFila,         // the fewest row changes
        mismasOReinicia, // in place for the same keys in the same order, else a reset
    };

protected:
    // Makes `filas` (the model's own rows) `nuevas`, in this order, through
    // the fewest row changes: rows of the same `clave` are the same row, and
    // one that stays takes its new value, told with `roles`, unless `igual`
    // says it is the same. A key shown more often than `nuevas` holds it loses
    // its later rows. True if the number of rows changed.
    template <typename Fila, typename Clave, typename Igual>
    bool ponerEnSuLugar(QList<Fila> &filas, QList<Fila> nuevas, Clave clave, Igual igual,
                        Cambio cambio = Cambio::porFila, const QList<int> &roles = {});
};

class ListaEnSuLugar : public FilasEnSuLugar
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da el modelo de vista de la pantalla")
    Q_PROPERTY(int cantidad READ cantidad NOTIFY cantidadChanged)
    Q_PROPERTY(bool vacia READ vacia NOTIFY cantidadChanged)

public:
    enum Rol { RolId = Qt::UserRole + 1, RolFila };

    explicit ListaEnSuLugar(QObject *parent = nullptr);

    int cantidad() const { return int(m_filas.size()); }
    bool vacia() const { return m_filas.isEmpty(); }
    const QList<QVariantMap> &filas() const { return m_filas; }

    // Makes the rows these, in this order, through the fewest row changes.
    void poner(const QList<QVariantMap> &nuevas);
    void poner(const QVariantList &nuevas);

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void cantidadChanged();

private:
    QList<QVariantMap> m_filas;
};

template <typename Fila, typename Clave, typename Igual>
bool FilasEnSuLugar::ponerEnSuLugar(QList<Fila> &filas, QList<Fila> nuevas, Clave clave, Igual igual,
                                    Cambio cambio, const QList<int> &roles)
{
    using Llave = std::decay_t<std::invoke_result_t<Clave &, const Fila &>>;
    const qsizetype antes = filas.size();

    if (cambio == Cambio::mismasOReinicia
        && !std::equal(filas.cbegin(), filas.cend(), nuevas.cbegin(), nuevas.cend(),
                       [&](const Fila &a, const Fila &b) { return clave(a) == clave(b); })) {
        beginResetModel();
        filas = std::move(nuevas);
        endResetModel();
        return filas.size() != antes;
    }

    // Each row's key, kept beside the rows while they change.
    QList<Llave> claves;
    claves.reserve(filas.size());
    for (const Fila &f : std::as_const(filas))
        claves.append(clave(f));
    QList<Llave> clavesNuevas;
    clavesNuevas.reserve(nuevas.size());
    for (const Fila &f : std::as_const(nuevas))
        clavesNuevas.append(clave(f));

    // How many rows of each key the new list holds; a key shown more often
    // than that loses its later rows.
    QHash<Llave, int> porClave;
    for (const Llave &k : std::as_const(clavesNuevas))
        ++porClave[k];
    std::vector<bool> sale(size_t(filas.size()));
    {
        QHash<Llave, int> vistas;
        for (qsizetype i = 0; i < filas.size(); ++i)
            sale[size_t(i)] = ++vistas[claves.at(i)] > porClave.value(claves.at(i));
    }
    // The rows that leave, from the end, one run at a time.
    for (qsizetype i = filas.size() - 1; i >= 0;) {
        if (!sale[size_t(i)]) {
            --i;
            continue;
        }
        const qsizetype fin = i;
        while (i >= 0 && sale[size_t(i)])
            --i;
        beginRemoveRows({}, int(i + 1), int(fin));
        filas.remove(i + 1, fin - i);
        claves.remove(i + 1, fin - i);
        endRemoveRows();
    }

    // The keys still to be placed, among the rows at and after the current
    // position; a new row whose key is not among them is inserted.
    QHash<Llave, int> pendientes;
    for (const Llave &k : std::as_const(claves))
        ++pendientes[k];
    const auto pendiente = [&](const Llave &k) { return pendientes.value(k) > 0; };

    // The rows before the current position are in their place: a run of them
    // that took new values is told at once.
    qsizetype cambiadas = -1;
    const auto avisar = [&](qsizetype fin) {
        if (cambiadas < 0)
            return;
        emit dataChanged(index(int(cambiadas)), index(int(fin - 1)), roles);
        cambiadas = -1;
    };

    for (qsizetype i = 0; i < nuevas.size();) {
        const Llave &k = clavesNuevas.at(i);
        if (!pendiente(k)) {
            // A run of rows that were not shown.
            avisar(i);
            qsizetype fin = i + 1;
            while (fin < nuevas.size() && !pendiente(clavesNuevas.at(fin)))
                ++fin;
            beginInsertRows({}, int(i), int(fin - 1));
            for (qsizetype n = i; n < fin; ++n) {
                filas.insert(n, std::move(nuevas[n]));
                claves.insert(n, clavesNuevas.at(n));
            }
            endInsertRows();
            i = fin;
            continue;
        }
        if (claves.at(i) != k) {
            qsizetype j = i + 1;
            while (claves.at(j) != k)
                ++j;
            beginMoveRows({}, int(j), int(j), {}, int(i));
            filas.move(j, i);
            claves.move(j, i);
            endMoveRows();
        }
        --pendientes[k];
        if (!igual(std::as_const(filas).at(i), std::as_const(nuevas).at(i))) {
            filas[i] = std::move(nuevas[i]);
            if (cambiadas < 0)
                cambiadas = i;
        } else {
            avisar(i);
        }
        ++i;
    }
    avisar(filas.size());
    return filas.size() != antes;
}
