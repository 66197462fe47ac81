#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What a control says about itself to `CambiosFormulario`: `fuera` leaves it
// (and what it holds) out of the form, for a control that is not input but a
// filter or an action applied at once (a list's search, a sort picker).
class CambiosFormularioAdjunto : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool fuera READ fuera WRITE setFuera NOTIFY fueraChanged)

public:
    using QObject::QObject;
    bool fuera() const { return m_fuera; }
    void setFuera(bool f);

signals:
    void fueraChanged();

private:
    bool m_fuera = false;
};

// Whether a page, dialog or sheet holds input not saved, read from its
// editable controls: every text field and area that is not read-only nor a
// search, number field, picker, check box, switch and radio button in the
// tree of `raiz`, and every item that declares `valorFormulario` (the common
// day picker, a photo or signature control), which counts the user's edits
// up in `ediciones`. Each control's value is kept as
// the screen last set it: a change that the program makes (a binding, a
// load, a reset) becomes the control's saved value, a change that the user
// makes (typing, choosing, toggling; told by the control's user signal or by
// the focus it holds) does not, and `hayCambios` is true while any control
// differs from its saved value. `marcarGuardado()` takes every value as
// saved (after a save, or once a form filled itself in). Controls made later
// (a section loaded, a row added) are followed from the moment they appear.
//
// `cambiosSinGuardar` adds what `raiz` itself reports: its own
// `cambiosSinGuardar` or `hayDatos`, or its `sinGuardar()` (a list of
// documents added, photos, a save under way). A screen that writes as the
// user types declares `escribirPendientes(): bool`, called before any way
// out (`escribirPendientes()` here): once it wrote, its controls count as
// saved.
class CambiosFormulario : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(CambiosFormularioAdjunto)
    Q_PROPERTY(QQuickItem *raiz READ raiz WRITE setRaiz NOTIFY raizChanged)
    Q_PROPERTY(bool hayCambios READ hayCambios NOTIFY cambiosChanged)
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosChanged)
    Q_PROPERTY(QString textoDescartar READ textoDescartar NOTIFY cambiosChanged)

public:
    explicit CambiosFormulario(QObject *parent = nullptr);
    ~CambiosFormulario() override;
    static CambiosFormularioAdjunto *qmlAttachedProperties(QObject *objeto);

    QQuickItem *raiz() const { return m_raiz; }
    void setRaiz(QQuickItem *raiz);

    bool hayCambios() const;
    bool cambiosSinGuardar() const;
    QString textoDescartar() const;

    Q_INVOKABLE void marcarGuardado();
    // Whether `raiz` itself reports input not saved (its own flags above).
    Q_INVOKABLE bool senalaCambios() const;
    // Lets a screen that saves as the user types write what it holds; true
    // when nothing is left unwritten.
    Q_INVOKABLE bool escribirPendientes();

signals:
    void raizChanged();
    void cambiosChanged();

private slots:
    void alCambiarValor();
    void alEditar();
    void alCambiarHijos();
    void alCambiarBandera();

private:
    enum class Tipo { Texto, TextoLargo, Numero, Opcion, Casilla, Propio };
    struct Control
    {
        QPointer<QQuickItem> item;
        Tipo tipo;
        QVariant guardado;
        bool pendiente = false; // its value changed since the last look
        bool usuario = false;   // the user changed it since the last look
        bool foco = false;      // it held the focus when the value changed
    };

    void recorrer(QQuickItem *item);
    void seguirBandera(QQuickItem *item);
    bool agregar(QQuickItem *item);
    void conectar(QQuickItem *item, const char *propiedad, const char *senalUsuario);
    static QVariant valor(const Control &c);
    bool fuera(const QQuickItem *item) const;
    // Settles the changes seen since the last look: the program's become saved.
    void revisar() const;
    void avisarLuego();

    QPointer<QQuickItem> m_raiz;
    mutable QHash<QQuickItem *, Control> m_controles;
    QSet<QQuickItem *> m_vigilados; // the items whose children are followed
    QList<QPointer<CambiosFormulario>> m_anidados; // of the pages inside
    QList<QPointer<QQuickItem>> m_conBandera;      // the parts that report their own input
    bool m_avisoPedido = false;
};
