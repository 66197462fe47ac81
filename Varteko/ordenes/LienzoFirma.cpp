/*
 * Collects the strokes of a signature from mouse events and renders them to the screen or to PNG
 * bytes. A press opens `m_actual`, moves extend it, and `terminar` moves it into `m_trazos`, the
 * only strokes that `png` and `tieneFirma` look at. Screen and PNG share `dibujarTrazos`, so both
 * look alike.
 */
#include "LienzoFirma.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace Varteko {

namespace {
void dibujarTrazos(QPainter &p, const QList<LienzoFirma::Trazo> &trazos)
{
    QPen pluma(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pluma.setMiterLimit(10);
    p.setPen(pluma);
    p.setBrush(Qt::NoBrush);
    for (const LienzoFirma::Trazo &t : trazos) {
        if (t.size() < 2)
            continue;
        QPainterPath camino(t.first());
        for (qsizetype i = 1; i < t.size(); ++i)
            camino.lineTo(t.at(i));
        p.drawPath(camino);
    }
}
} // namespace

LienzoFirma::LienzoFirma(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
    setFillColor(Qt::white);
}

// Looks for a point away from the stroke's first. A click without movement stores press and
// release, say (10,10) twice, and is still no signature.
bool LienzoFirma::tieneFirma() const
{
    for (const Trazo &t : m_trazos)
        for (qsizetype i = 1; i < t.size(); ++i)
            if (t.at(i) != t.first())
                return true;
    return false;
}

void LienzoFirma::borrar()
{
    if (m_trazos.isEmpty())
        return;
    m_trazos.clear();
    emit trazosChanged();
    update();
}

void LienzoFirma::agregarTrazo(const Trazo &t)
{
    m_trazos.append(t);
    emit trazosChanged();
    update();
}

QByteArray LienzoFirma::png() const
{
    return png(window() ? window()->effectiveDevicePixelRatio() : 1.0);
}

QByteArray LienzoFirma::png(qreal escala) const
{
    if (width() <= 0 || height() <= 0 || !tieneFirma())
        return {};
    escala = std::max<qreal>(escala, 1.0);
    QImage imagen(QSize(qCeil(width() * escala), qCeil(height() * escala)), QImage::Format_ARGB32);
    // Lets the strokes be painted in item coordinates: at scale 2, a 300 x 100 area gives 600 x
    // 200 pixels.
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        dibujarTrazos(p, m_trazos);
    }
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    if (!imagen.save(&b, "PNG"))
        return {};
    return bytes;
}

void LienzoFirma::paint(QPainter *pintor)
{
    pintor->setRenderHint(QPainter::Antialiasing);
    QList<Trazo> todos = m_trazos;
    // The unfinished stroke is shown too, from a copy of the list.
    todos.append(m_actual);
    dibujarTrazos(*pintor, todos);
}

void LienzoFirma::mousePressEvent(QMouseEvent *e)
{
    m_dibujando = true;
    m_actual = {e->position()};
    e->accept();
    update();
}

void LienzoFirma::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dibujando)
        return;
    m_actual.append(e->position());
    update();
}

void LienzoFirma::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_dibujando)
        m_actual.append(e->position());
    terminar();
}

// Losing the mouse grab ends the stroke as a release does. After a normal release `m_dibujando` is
// already false, so the second `terminar` adds nothing.
void LienzoFirma::mouseUngrabEvent()
{
    terminar();
}

void LienzoFirma::terminar()
{
    if (!m_dibujando)
        return;
    m_dibujando = false;
    m_trazos.append(m_actual);
    m_actual.clear();
    emit trazosChanged();
    update();
}

} // namespace Varteko
