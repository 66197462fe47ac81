#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The length limit of every text field and area of both modules, set as
// `LimiteTexto.usual: 120` on a TextField or a TextArea (a TextArea has no
// limit of its own). The limit bounds what the user types or pastes, never
// what the program puts in: a stored or server text longer than the usual
// limit is shown whole, and the field takes its length and the usual room
// after it (`permitido`), so saving it writes it back whole. Each text the
// program sets (a binding, a load, a reset) is the field's opening text from
// then on. What the user adds past the limit is taken back as it comes in, in
// a field and an area alike: the part of what was just typed or pasted that
// does not fit, wherever it went in (as a field's own limit would); the rest
// of the text is never shortened. A notice beside the control
// ("avisoLimiteTexto", a tooltip a reader names, and the control's
// accessible description) then says that the text is full, until the text is
// shorter again or the control is left.
//
// What is pasted or committed by an input method is cut to the room left
// before the control takes it (`EntradaTexto`); what is typed is cut as it
// comes in, as above.
//
// A change is the user's when it comes while the control handles the user's
// input (a key, a text from the input method, a mouse button) or when a field
// says so (`textEdited`); what the program writes back meanwhile (the text put
// in capitals as it is typed) is the user's text too. Any other change is the
// program's. The field's own `maximumLength` is left open: a text the program sets
// must reach the field whole to be kept.
class LimiteTextoAdjunto : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int usual READ usual WRITE setUsual NOTIFY limiteChanged)
    Q_PROPERTY(int permitido READ permitido NOTIFY limiteChanged)

public:
    explicit LimiteTextoAdjunto(QObject *objeto);

    int usual() const { return m_usual; }
    void setUsual(int usual);
    int permitido() const;

    // The user's input is being handled from now until the event loop turns.
    void empezarEntrada();
    // Some of what the user entered did not fit.
    void decirLleno() { avisar(true); }

signals:
    void limiteChanged();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private slots:
    void alEditar();
    void alCambiarTexto();
    void terminarEntrada();

private:
    QString texto() const;
    bool delUsuario() const;
    void recortar(const QString &ahora);
    void avisar(bool lleno);

    QPointer<QQuickItem> m_item;
    QPointer<QObject> m_aviso; // the notice, made the first time it is needed
    QString m_previo;          // the text before the change being handled
    bool m_campo = false;     // a TextField (TextInput), else an area
    int m_usual = 0;
    int m_abierto = 0;        // the length of the last text the program set
    bool m_editado = false;   // the field told of the user's edit just made
    bool m_enEntrada = false; // the user's input is being handled
    bool m_recortando = false;
    bool m_lleno = false;     // the text was said to be full
};

class LimiteTexto : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LimiteTexto sólo se usa como propiedad adjunta")
    QML_ATTACHED(LimiteTextoAdjunto)

public:
    using QObject::QObject;
    static LimiteTextoAdjunto *qmlAttachedProperties(QObject *objeto);

    // The limit of a text that opened with `abierto` characters: `usual`, or
    // when the text is longer, its length and `usual` more.
    static int permitido(qsizetype abierto, int usual);
};
