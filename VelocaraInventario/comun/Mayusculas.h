#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The letters the user enters into a text field (a VIN) appear in capitals
// as they come in, set as `Mayusculas.alEscribir: true` on a TextField:
// typed on the keyboard, pasted (Ctrl+V, Shift+Insert) or committed by an
// input method. `Qt.ImhUppercaseOnly` alone is only a hint to an input
// method, which a physical keyboard never reads. The input is put in capitals
// before the field takes it, so the field inserts it where the cursor is (or
// in place of the selection) and moves the cursor past it as for any input,
// says `textEdited` with the capitals, and its `LimiteTexto` bounds it like
// any other input. A paste keeps what a plain field's paste keeps (a line
// break or a tab at its start too) and undoes as one step: it takes the way
// in that the length limit takes (`EntradaTexto`). What the program puts in
// the field is left as it is.
class MayusculasAdjunto : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool alEscribir READ alEscribir WRITE setAlEscribir NOTIFY alEscribirChanged)

public:
    explicit MayusculasAdjunto(QObject *objeto);

    bool alEscribir() const { return m_alEscribir; }
    void setAlEscribir(bool alEscribir);

signals:
    void alEscribirChanged();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QPointer<QQuickItem> m_item;
    bool m_alEscribir = false;
};

class Mayusculas : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Mayusculas sólo se usa como propiedad adjunta")
    QML_ATTACHED(MayusculasAdjunto)

public:
    using QObject::QObject;
    static MayusculasAdjunto *qmlAttachedProperties(QObject *objeto);
};
