/*
 * Keeps the pending pictures as rows of image plus key, and paints one such picture in a rounded
 * frame. Pictures enter through the form, chosen files or a camera, and additions go through
 * `agregar`; edits look a row up by key and move or remove it between the begin and end calls a Qt
 * model needs. File readings and camera deliveries share the counter `m_leyendo`, which goes up
 * before the pictures exist and down after they are appended, so a form can wait for it. Both hold
 * the model through a QPointer, as it may be destroyed before they finish.
 */
#include "FotosPorSubirModelo.h"

#include "CompresionFotos.h"
#include "QueSePierde.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

FotosPorSubirModelo::FotosPorSubirModelo(QObject *parent) : QAbstractListModel(parent) {}

FotosPorSubirModelo::~FotosPorSubirModelo()
{
    // Readings still waiting in `leerArchivos` hold this same token; abandoning it here spares
    // reading files whose pictures have no list to go to.
    m_abandono.abandonar();
}

QStringList FotosPorSubirModelo::queSinGuardar() const
{
    return leyendo() ? QStringList{QueSePierde::importando()} : QStringList{};
}

int FotosPorSubirModelo::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant FotosPorSubirModelo::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    const Fila &f = m_filas.at(indice.row());
    switch (rol) {
    case ImagenRol:
        return f.imagen;
    case ClaveRol:
        return f.clave;
    case IndiceRol:
        return indice.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> FotosPorSubirModelo::roleNames() const
{
    return {{ImagenRol, "imagen"}, {ClaveRol, "clave"}, {IndiceRol, "indice"}};
}

QVariantList FotosPorSubirModelo::claves() const
{
    QVariantList l;
    l.reserve(m_filas.size());
    for (const Fila &f : m_filas)
        l.append(f.clave);
    return l;
}

QList<QImage> FotosPorSubirModelo::lista() const
{
    QList<QImage> l;
    for (const Fila &f : m_filas)
        l.append(f.imagen);
    return l;
}

void FotosPorSubirModelo::poner(const QList<QImage> &imagenes)
{
    // The count signal goes out only if the number differs, while `cambiado` goes out each time:
    // replaced pictures get new keys even when they look the same, so `claves` differs.
    const int antes = cantidad();
    beginResetModel();
    m_filas.clear();
    for (const QImage &i : imagenes)
        if (!i.isNull())
            m_filas.append({i, m_siguiente++});
    endResetModel();
    if (antes != cantidad())
        emit cantidadChanged();
    emit cambiado();
}

void FotosPorSubirModelo::ponerImagenes(const QVariantList &imagenes)
{
    QList<QImage> l;
    for (const QVariant &v : imagenes)
        if (v.canConvert<QImage>())
            l.append(v.value<QImage>());
    poner(l);
}

QVariantList FotosPorSubirModelo::imagenes() const
{
    QVariantList l;
    for (const Fila &f : m_filas)
        l.append(QVariant::fromValue(f.imagen));
    return l;
}

void FotosPorSubirModelo::agregar(const QImage &imagen)
{
    if (imagen.isNull())
        return;
    beginInsertRows({}, cantidad(), cantidad());
    m_filas.append({imagen, m_siguiente++});
    endInsertRows();
    emit cantidadChanged();
    emit cambiado();
}

void FotosPorSubirModelo::agregarDeArchivos(const QList<QUrl> &archivos)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    if (!archivos.isEmpty())
        leerArchivos(archivos);
}

QCoro::Task<void> FotosPorSubirModelo::leerArchivos(QList<QUrl> archivos)
{
    // Taken before the first suspension, because `this` may be dead on resuming. `archivos` comes
    // by value so that the list lives in the coroutine frame, not with the caller.
    QPointer<FotosPorSubirModelo> yo(this);
    // The number of this reading. A later choice raises `m_lecturas`, after which the progress of
    // this one is ignored although its pictures are still added.
    const quint64 lectura = ++m_lecturas;
    auto avance = [yo, lectura](int hechas, int total) {
        if (yo && lectura == yo->m_lecturas)
            yo->ponerImportando(compresion::textoImportando(hechas, total));
    };
    ++m_leyendo;
    emit importandoChanged();
    const compresion::ArchivosLeidos leidos =
        co_await compresion::leerArchivosEnSegundoPlano(std::move(archivos), avance, m_abandono);
    // The editor was closed meanwhile: nothing to add to.
    if (!yo || leidos.abandonada)
        co_return;
    for (const QImage &i : leidos.imagenes)
        agregar(i);
    const QString aviso = compresion::avisoDe(leidos);
    if (aviso != m_avisoArchivos) {
        m_avisoArchivos = aviso;
        emit avisoArchivosChanged();
    }
    // Only now the pictures are complete.
    --m_leyendo;
    // An older reading that ends must not wipe the progress text of a newer one. The signal below
    // goes out either way, as `leyendo` and the properties built on it depend on the counter.
    if (lectura == m_lecturas)
        m_importando.clear();
    emit importandoChanged();
}

void FotosPorSubirModelo::recibirDe(CameraViewModel *camara)
{
    if (!camara)
        return;
    QPointer<FotosPorSubirModelo> yo(this);
    // Two steps: the camera calls the outer function to announce photos, which raises the counter,
    // and the function it gets back delivers them and lowers it. Each delivery handed out has to
    // be called exactly once, even with an empty list, or `leyendo` stays true.
    camara->entregarA([yo]() -> CameraViewModel::Entrega {
        if (!yo)
            return {};
        ++yo->m_leyendo;
        emit yo->importandoChanged();
        return [yo](const QList<QImage> &fotos) {
            if (!yo)
                return;
            for (const QImage &i : fotos)
                yo->agregar(i);
            --yo->m_leyendo;
            emit yo->importandoChanged();
        };
    });
}

void FotosPorSubirModelo::ponerImportando(const QString &texto)
{
    if (texto == m_importando)
        return;
    m_importando = texto;
    emit importandoChanged();
}

int FotosPorSubirModelo::posicion(int clave) const
{
    for (qsizetype i = 0; i < m_filas.size(); ++i)
        if (m_filas.at(i).clave == clave)
            return int(i);
    return -1;
}

void FotosPorSubirModelo::moverFila(int desde, int hasta)
{
    if (desde == hasta)
        return;
    // Qt wants the row before which the moved one lands, counted before it is taken out, while
    // `QList::move` wants the final position. Moving row 1 to 3 therefore passes 4 here and 3
    // below; moving up needs no correction. Equal rows were turned away above, since Qt refuses
    // such a move.
    beginMoveRows({}, desde, desde, {}, hasta > desde ? hasta + 1 : hasta);
    m_filas.move(desde, hasta);
    endMoveRows();
    // Each row between the two ends shifted by one, so the index shown by all of them is stale,
    // not just that of the moved picture.
    emit dataChanged(index(std::min(desde, hasta)), index(std::max(desde, hasta)), {IndiceRol});
}

void FotosPorSubirModelo::mover(int clave, int desplazamiento)
{
    const int p = posicion(clave);
    const int q = p + desplazamiento;
    if (p < 0 || q < 0 || q >= cantidad() || p == q)
        return;
    // A swap of the two pictures.
    const int bajo = std::min(p, q), alto = std::max(p, q);
    // Two moves make the swap. With a, b, c, d and rows 1 and 3, the first gives a, d, b, c and
    // the second, from 2 to 3, gives a, d, c, b. Neighbours are done after the first.
    moverFila(alto, bajo);
    if (alto - bajo > 1)
        moverFila(bajo + 1, alto);
    emit cambiado();
}

void FotosPorSubirModelo::ponerPrimera(int clave)
{
    const int p = posicion(clave);
    if (p <= 0)
        return;
    moverFila(p, 0);
    emit cambiado();
}

void FotosPorSubirModelo::quitar(int clave)
{
    const int p = posicion(clave);
    if (p < 0)
        return;
    beginRemoveRows({}, p, p);
    m_filas.removeAt(p);
    endRemoveRows();
    if (!m_filas.isEmpty())
        emit dataChanged(index(0), index(cantidad() - 1), {IndiceRol});
    // A drag can't outlive its picture; otherwise `arrastrada` would name a key no row has.
    if (m_arrastrada == clave) {
        m_arrastrada = -1;
        emit arrastradaChanged();
    }
    emit cantidadChanged();
    emit cambiado();
}

void FotosPorSubirModelo::empezarArrastre(int clave)
{
    if (m_arrastrada == clave || posicion(clave) < 0)
        return;
    m_arrastrada = clave;
    emit arrastradaChanged();
}

void FotosPorSubirModelo::arrastrarSobre(int clave)
{
    if (m_arrastrada < 0 || m_arrastrada == clave)
        return;
    const int desde = posicion(m_arrastrada), hasta = posicion(clave);
    if (desde < 0 || hasta < 0)
        return;
    // The dragged picture takes the place of the one under it and those between shift, unlike the
    // swap in `mover`: a dragged over c in a, b, c gives b, c, a. The drag is held by key, so it
    // stays valid as rows change.
    moverFila(desde, hasta);
    emit cambiado();
}

void FotosPorSubirModelo::soltar()
{
    if (m_arrastrada < 0)
        return;
    m_arrastrada = -1;
    emit arrastradaChanged();
}

ImagenEnMemoria::ImagenEnMemoria(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void ImagenEnMemoria::setImagen(const QImage &imagen)
{
    m_imagen = imagen;
    emit imagenChanged();
    update();
}

void ImagenEnMemoria::setRadio(qreal radio)
{
    if (qFuzzyCompare(m_radio, radio))
        return;
    m_radio = radio;
    emit radioChanged();
    update();
}

void ImagenEnMemoria::paint(QPainter *painter)
{
    const QRectF marco = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath borde;
    borde.addRoundedRect(marco, m_radio, m_radio);
    painter->setClipPath(borde);
    // A translucent grey stands in for a missing picture.
    if (m_imagen.isNull() || marco.isEmpty()) {
        painter->fillRect(marco, QColor(128, 128, 128, 60));
        return;
    }
    // Fill and crop: the smaller scale that covers the frame.
    const QSizeF tam = QSizeF(m_imagen.size()).scaled(marco.size(), Qt::KeepAspectRatioByExpanding);
    // Centred, so the excess is cut equally on both sides by the clip path. A 400 by 300 picture
    // in a 100 by 100 frame becomes about 133 by 100 and starts near x = -17.
    const QRectF destino(marco.center().x() - tam.width() / 2, marco.center().y() - tam.height() / 2, tam.width(),
                         tam.height());
    painter->drawImage(destino, m_imagen);
}
