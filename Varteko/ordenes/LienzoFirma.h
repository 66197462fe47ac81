#pragma once

#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// The signature pad's drawing area. The strokes live here, in the item's own
// coordinates: a mouse drag (or a pen) draws one stroke. A press that does not
// move leaves a one-point stroke, which draws nothing and is no signature:
// `tieneFirma` holds only once a stroke has two points. `png()` renders the
// finished strokes, black 2.5 wide with round caps and joins on white, at the
// size of the area times the window's device pixel ratio.
class LienzoFirma : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool tieneFirma READ tieneFirma NOTIFY trazosChanged)
    Q_PROPERTY(int trazos READ cantidadTrazos NOTIFY trazosChanged)

public:
    using Trazo = QList<QPointF>;

    explicit LienzoFirma(QQuickItem *parent = nullptr);

    bool tieneFirma() const;
    int cantidadTrazos() const { return int(m_trazos.size()); }
    const QList<Trazo> &trazosTerminados() const { return m_trazos; }

    // Finished strokes only; the stroke being drawn is left as it is.
    Q_INVOKABLE void borrar();
    // PNG bytes; empty when the area was never laid out or nothing was signed.
    Q_INVOKABLE QByteArray png() const;
    QByteArray png(qreal escala) const;

    // For code that draws without a mouse (the tests of the rendering).
    void agregarTrazo(const Trazo &t);

    void paint(QPainter *pintor) override;

signals:
    void trazosChanged();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseUngrabEvent() override;

private:
    void terminar();

    QList<Trazo> m_trazos;
    Trazo m_actual;
    bool m_dibujando = false;
};

} // namespace Varteko
