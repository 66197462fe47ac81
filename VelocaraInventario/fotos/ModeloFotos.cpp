/*
 * Holds an ordered list of photos for a view and wraps each change in Qt's begin and end calls,
 * which keep the view's rows in step with it. Moves and removals that would change nothing return
 * without a signal. IndiceRol comes from the row and not from the photo, so rows that shift are
 * announced again for that role; `cambiado` comes last, when list and rows agree.
 */
#include "ModeloFotos.h"

ModeloFotos::ModeloFotos(QObject *parent) : QAbstractListModel(parent) {}

int ModeloFotos::rowCount(const QModelIndex &padre) const
{
    // The list is flat: a valid parent is a photo, which has no children.
    return padre.isValid() ? 0 : int(m_fotos.size());
}

QVariant ModeloFotos::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() < 0 || indice.row() >= m_fotos.size())
        return {};
    const FotoItem &f = m_fotos.at(indice.row());
    switch (rol) {
    case FotoIdRol:
        return f.id;
    case MiniaturaRol:
        return f.thumbnailUrl.value_or(f.url);
    case UrlRol:
        return f.url;
    case EsPrincipalRol:
        return f.esPrincipal;
    case TienePlanoRol:
        return f.plano.has_value();
    case FondoEstadoRol:
        return f.fondoEstado.value_or(QString());
    case IndiceRol:
        return indice.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> ModeloFotos::roleNames() const
{
    return {{FotoIdRol, "fotoId"},           {MiniaturaRol, "miniatura"},
            {UrlRol, "url"},                 {EsPrincipalRol, "esPrincipal"},
            {TienePlanoRol, "tienePlano"},   {FondoEstadoRol, "fondoEstado"},
            {IndiceRol, "indice"}};
}

int ModeloFotos::posicion(const QString &id) const
{
    for (qsizetype i = 0; i < m_fotos.size(); ++i)
        if (m_fotos.at(i).id == id)
            return int(i);
    return -1;
}

std::optional<FotoItem> ModeloFotos::foto(const QString &id) const
{
    const int i = posicion(id);
    if (i < 0)
        return std::nullopt;
    return m_fotos.at(i);
}

void ModeloFotos::poner(QList<FotoItem> fotos)
{
    // Taken before the list is replaced; a load of the same length emits only `cambiado`.
    const int antes = cantidad();
    beginResetModel();
    m_fotos = std::move(fotos);
    endResetModel();
    if (antes != cantidad())
        emit cantidadChanged();
    emit cambiado();
}

void ModeloFotos::mover(int desde, int hasta)
{
    const int n = cantidad();
    if (desde < 0 || desde >= n || hasta < 0 || hasta >= n || desde == hasta)
        return;
    // Qt's move names the row the moved one ends up before.
    beginMoveRows({}, desde, desde, {}, hasta > desde ? hasta + 1 : hasta);
    m_fotos.move(desde, hasta);
    endMoveRows();
    // Every row between the two ends shifted by one: a move from 1 to 3 refreshes rows 1 to 3.
    const int bajo = std::min(desde, hasta), alto = std::max(desde, hasta);
    emit dataChanged(index(bajo), index(alto), {IndiceRol});
    emit cambiado();
}

void ModeloFotos::intercambiar(int a, int b)
{
    const int n = cantidad();
    if (a < 0 || b < 0 || a >= n || b >= n || a == b)
        return;
    // Swapping 1 and 3 in A B C D: the first move gives A D B C, the second takes B from 2 to 3
    // and gives A D C B. Neighbours need only the first.
    const int bajo = std::min(a, b), alto = std::max(a, b);
    mover(alto, bajo);
    if (alto - bajo > 1)
        mover(bajo + 1, alto);
}

void ModeloFotos::quitar(const QString &id)
{
    bool alguna = false;
    // Backwards, so a removal does not shift the rows still to be checked; every photo with this
    // id goes.
    for (qsizetype i = m_fotos.size() - 1; i >= 0; --i) {
        if (m_fotos.at(i).id != id)
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_fotos.removeAt(i);
        endRemoveRows();
        alguna = true;
    }
    if (!alguna)
        return;
    if (!m_fotos.isEmpty())
        emit dataChanged(index(0), index(cantidad() - 1), {IndiceRol});
    emit cantidadChanged();
    emit cambiado();
}
