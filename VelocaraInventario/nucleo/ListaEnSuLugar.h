#pragma once

// The rows of a long section that a screen lays out with a Repeater (or a
// ListView), updated in place. Each row is a QVariantMap with an `id`;
// `poner` compares the new rows with those shown by that id and tells the
// view only what changed: the rows that left, the rows that came (in runs),
// a row that moved, and the rows whose values differ. The view keeps the
// items of every row that stayed, so a reload after a save builds nothing
// that did not change.
//
// A delegate reads its row from the `fila` role (`required property var
// fila`) and its id from `id`.

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ListaEnSuLugar : public QAbstractListModel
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
