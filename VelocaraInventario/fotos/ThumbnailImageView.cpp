/*
 * Loads one photo asynchronously and paints it, or a placeholder, in the item's frame. A new
 * address, the item's completion or the arrival of an awaited size leads to recargar(), which
 * clears the old picture, asks the shared loader and hands the task to cargar(); that coroutine
 * stores the result unless a later load has begun. The generation number ties a result to its
 * request, and paint() only reads what the other methods prepared.
 */
#include "ThumbnailImageView.h"

#include "ThumbnailLoader.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>

namespace {
// The flat fill behind a photo that is not there (yet).
const QColor kRelleno(118, 118, 128, 40);
} // namespace

ThumbnailImageView::ThumbnailImageView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ThumbnailImageView::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    // While QML is still setting the first properties nothing is asked for; componentComplete()
    // then loads once with all of them in place.
    if (isComponentComplete())
        recargar();
}

void ThumbnailImageView::setTamano(QSizeF tamano)
{
    if (tamano == m_tamano)
        return;
    m_tamano = tamano;
    emit tamanoChanged();
    // Only a load that was waiting for a size starts here; otherwise a new size does not ask for
    // the image again.
    if (isComponentComplete() && m_esperaTamano && !tamano.isEmpty())
        recargar();
}

void ThumbnailImageView::prepararCoche()
{
    // Drawn here, on the GUI thread: paint() may run on the render thread,
    // where icons and pixmaps must not be used.
    const QSizeF marco = size();
    // Two fifths of the shorter side: a 100 by 60 cell gets a car of 24, a 20 by 20 cell would get
    // 8 and goes without.
    const int lado = int(std::min(marco.width(), marco.height()) * 0.4);
    if (!m_iconoSinFoto || lado < 10) {
        m_coche = QImage();
        return;
    }
    if (m_coche.width() == lado)
        return;
    static const QIcon coche = QIcon::fromTheme(QStringLiteral("velocara-auto-symbolic"));
    m_coche = coche.pixmap(QSize(lado, lado)).toImage();
}

void ThumbnailImageView::geometryChange(const QRectF &nueva, const QRectF &anterior)
{
    QQuickPaintedItem::geometryChange(nueva, anterior);
    prepararCoche();
    // The item's own size matters to the load only while `tamano` is empty, and only if the load
    // was waiting for it.
    if (isComponentComplete() && m_esperaTamano && m_tamano.isEmpty() && !nueva.size().isEmpty())
        recargar();
}

void ThumbnailImageView::setRadio(qreal radio)
{
    if (qFuzzyCompare(radio, m_radio))
        return;
    m_radio = radio;
    emit radioChanged();
    update();
}

void ThumbnailImageView::setAjustar(bool ajustar)
{
    if (ajustar == m_ajustar)
        return;
    m_ajustar = ajustar;
    emit ajustarChanged();
    update();
}

void ThumbnailImageView::ponerEstado(bool cargando, bool fallida)
{
    // Both flags share one signal, so they are set together and a listener never sees half of a
    // change.
    if (cargando == m_cargando && fallida == m_fallida)
        return;
    m_cargando = cargando;
    m_fallida = fallida;
    emit estadoCargaChanged();
    update();
}

void ThumbnailImageView::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    prepararCoche();
    recargar();
}

void ThumbnailImageView::ponerImagen(QImage imagen)
{
    const bool antes = cargada();
    m_imagen = std::move(imagen);
    update();
    if (antes != cargada())
        emit cargadaChanged();
}

void ThumbnailImageView::recargar()
{
    // Raised before the address is looked at, so an empty or bad one also makes a load under way
    // drop its result.
    const quint64 generacion = ++m_generacion;
    m_interes.reset();
    ponerImagen(QImage()); // the placeholder shows at once
    // Strict parsing leaves a malformed address invalid instead of mending it. It counts as
    // failed; an empty one is neither loading nor failed.
    const QUrl direccion(m_url, QUrl::StrictMode);
    if (m_url.isEmpty() || !direccion.isValid()) {
        ponerEstado(false, !m_url.isEmpty());
        return;
    }
    ponerEstado(true, false);
    const QSizeF tamano = m_tamano.isEmpty() ? size() : m_tamano;
    // A cell laid out without a size yet would ask for nothing: it waits.
    m_esperaTamano = tamano.isEmpty();
    if (m_esperaTamano)
        return;
    // An item not yet in a window has no ratio of its own, so the application's is used.
    const qreal escala = window() ? window()->effectiveDevicePixelRatio() : qApp->devicePixelRatio();
    ThumbnailLoader::Pedido pedido = ThumbnailLoader::compartido().pedir(direccion, tamano, escala);
    // Stored before cargar() runs: with an image that is already there, cargar() can finish within
    // the call and clear it.
    m_interes = std::move(pedido.interes);
    cargar(generacion, std::move(pedido.imagen));
}

QCoro::Task<void> ThumbnailImageView::cargar(quint64 generacion, QCoro::Task<QImage> tarea)
{
    QPointer<ThumbnailImageView> yo(this);
    QImage imagen = co_await std::move(tarea);
    // The item may be gone after the wait, so `yo` is tested before any member is read.
    if (!yo || generacion != m_generacion)
        co_return;
    m_interes.reset();
    // Read before the move below empties `imagen`. The picture is then set before the state, so
    // `cargada` is already right when loading is announced as over.
    const bool fallida = imagen.isNull();
    ponerImagen(std::move(imagen));
    ponerEstado(false, fallida);
}

void ThumbnailImageView::paint(QPainter *painter)
{
    const QRectF marco = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radio > 0) {
        QPainterPath borde;
        borde.addRoundedRect(marco, m_radio, m_radio);
        painter->setClipPath(borde);
    }
    if (m_imagen.isNull()) {
        painter->fillRect(marco, kRelleno);
        // A vehicle without a photo (or whose photo failed) shows a car, not a blank tile.
        if (m_iconoSinFoto && !m_cargando && !m_coche.isNull()) {
            const qreal lado = std::min(marco.width(), marco.height()) * 0.4;
            const QRectF icono(marco.center().x() - lado / 2, marco.center().y() - lado / 2, lado, lado);
            painter->setOpacity(0.45);
            painter->drawImage(icono, m_coche);
            painter->setOpacity(1);
        }
        return;
    }
    // Fill the frame keeping the aspect ratio; what overflows is cut. A
    // viewer fits the whole image instead.
    const QSizeF imagen = m_imagen.size();
    // A 200 by 100 image in a 100 by 100 frame: filling takes factor 1 and cuts 50 from each side,
    // fitting takes 0.5 and draws it 100 by 50.
    const qreal factor = m_ajustar ? std::min(marco.width() / imagen.width(), marco.height() / imagen.height())
                                   : std::max(marco.width() / imagen.width(), marco.height() / imagen.height());
    const QSizeF dibujado = imagen * factor;
    const QRectF destino(marco.center().x() - dibujado.width() / 2, marco.center().y() - dibujado.height() / 2,
                         dibujado.width(), dibujado.height());
    // Intersected with the clip already set, since replacing it would lose the rounded corners.
    painter->setClipRect(marco, Qt::IntersectClip);
    painter->drawImage(destino, m_imagen);
}
