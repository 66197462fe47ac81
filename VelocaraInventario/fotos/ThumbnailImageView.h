#pragma once

// A vehicle photo's thumbnail cell: asks the shared thumbnail cache for the
// image at the size it is drawn, fills its frame with it (cropping what
// overflows, inside rounded corners; or fits it whole, for a viewer), says
// whether it is loading or failed, and shows a flat placeholder while
// nothing is loaded, when loading failed, or without an address. A cell that
// no longer needs its image (another address, or destroyed) lets go of it.

#include <QCoroTask>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ThumbnailImageView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The photo's address; empty shows the placeholder and asks for nothing.
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    // The size in points the image is decoded for; empty means the item's own.
    Q_PROPERTY(QSizeF tamano READ tamano WRITE setTamano NOTIFY tamanoChanged)
    Q_PROPERTY(qreal radio READ radio WRITE setRadio NOTIFY radioChanged)
    // An image is shown (not the placeholder).
    Q_PROPERTY(bool cargada READ cargada NOTIFY cargadaChanged)
    // The image is on its way, or it could not be loaded (bad address, failed download).
    Q_PROPERTY(bool cargando READ cargando NOTIFY estadoCargaChanged)
    Q_PROPERTY(bool fallida READ fallida NOTIFY estadoCargaChanged)
    // Fit the whole image inside the frame instead of filling it (a viewer).
    Q_PROPERTY(bool ajustar READ ajustar WRITE setAjustar NOTIFY ajustarChanged)
    // The car drawn on a tile without a photo; off where the owner says it otherwise.
    Q_PROPERTY(bool iconoSinFoto MEMBER m_iconoSinFoto NOTIFY iconoSinFotoChanged)

public:
    explicit ThumbnailImageView(QQuickItem *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QSizeF tamano() const { return m_tamano; }
    void setTamano(QSizeF tamano);
    qreal radio() const { return m_radio; }
    void setRadio(qreal radio);
    bool cargada() const { return !m_imagen.isNull(); }
    const QImage &imagen() const { return m_imagen; }
    bool cargando() const { return m_cargando; }
    bool fallida() const { return m_fallida; }
    bool ajustar() const { return m_ajustar; }
    void setAjustar(bool ajustar);

    void paint(QPainter *painter) override;

signals:
    void urlChanged();
    void tamanoChanged();
    void radioChanged();
    void cargadaChanged();
    void estadoCargaChanged();
    void ajustarChanged();
    void iconoSinFotoChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &nueva, const QRectF &anterior) override;

private:
    void recargar();
    void ponerImagen(QImage imagen);
    void ponerEstado(bool cargando, bool fallida);
    void prepararCoche();
    QCoro::Task<void> cargar(quint64 generacion, QCoro::Task<QImage> imagen);

    QString m_url;
    QSizeF m_tamano;
    qreal m_radio = 0;
    QImage m_imagen;
    bool m_cargando = false;
    bool m_fallida = false;
    bool m_ajustar = false;
    bool m_iconoSinFoto = true;
    // The car of a tile without a photo, at this cell's size.
    QImage m_coche;
    // Laid out without a size yet: the image is asked for once it has one.
    bool m_esperaTamano = false;
    // Raised by every new address: an older load that finishes later is dropped.
    quint64 m_generacion = 0;
    // Held while this cell waits for its image: a cell given another address,
    // or destroyed (its row scrolled away), lets go and the work stops.
    std::shared_ptr<void> m_interes;
};
