#pragma once

// The photos of one vehicle as the photo manager's grid draws them, in display
// order. A load replaces every row; a move is announced as a move, so a cell
// being dragged keeps its item while it changes place.

#include "VehiculoListado.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class ModeloFotos : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo da el modelo de fotos del vehículo")
    Q_PROPERTY(int cantidad READ cantidad NOTIFY cantidadChanged)

public:
    enum Rol {
        FotoIdRol = Qt::UserRole + 1,
        MiniaturaRol,   // thumbnailUrl, else url
        UrlRol,
        EsPrincipalRol,
        TienePlanoRol,
        FondoEstadoRol, // "" without one
        IndiceRol,
    };

    explicit ModeloFotos(QObject *parent = nullptr);

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    int cantidad() const { return int(m_fotos.size()); }
    const QList<FotoItem> &lista() const { return m_fotos; }
    // Position of the first photo with this id, or -1.
    Q_INVOKABLE int posicion(const QString &id) const;
    std::optional<FotoItem> foto(const QString &id) const;
    // The id of the photo at `fila`; "" outside the list.
    Q_INVOKABLE QString idEn(int fila) const
    {
        return fila >= 0 && fila < m_fotos.size() ? m_fotos.at(fila).id : QString();
    }

    void poner(QList<FotoItem> fotos);
    // Takes the photo at `desde` out and puts it back at `hasta` (the others shift).
    void mover(int desde, int hasta);
    void intercambiar(int a, int b);
    void quitar(const QString &id);

signals:
    void cantidadChanged();
    void cambiado();

private:
    QList<FotoItem> m_fotos;
};
