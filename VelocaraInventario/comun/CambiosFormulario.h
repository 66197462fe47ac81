#pragma once

#include <QHash>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QStringList>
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
// editable controls and from its view models, all found by the tracker
// itself: a screen declares or forwards nothing. The controls, known by the
// Qt Quick class they derive from: every text field and area that is not
// read-only nor a search, number field, picker, check box, switch, radio
// button, slider, range slider, dial, tumbler and tab bar in the tree of
// `raiz`, every button of a button group declared there, and every item that
// declares `valorFormulario` (the common day picker, the workshop's photo
// group and signature field), which counts the user's edits up in
// `ediciones`. Each control's value is kept as the screen last set it: a
// change that the program makes (a binding, a load, a reset) becomes the
// control's saved value, a change that the user makes (typing, choosing,
// toggling, sliding; told by the control's user signal or by the focus it
// holds) does not, and `hayCambios` is true while any control differs from
// its saved value; a text that differs only by blanks at its ends is
// unchanged. `marcarGuardado()` takes every value as saved (after a save, or
// once a form filled itself in).
//
// The view models: every object with a bool `cambiosSinGuardar` that an item
// of the tree holds, wherever it holds it: in a property of its own (a
// section's `viewModel`), declared in it (the screen's `id: vm`, among its
// data or resources, also inside a `QtObject` declared there) or made by a
// `Loader`. It says whether the form holds what is not a control's value: a
// chosen slot or segment, a choice made on a pushed picker page, a value the
// program set in answer to the user (a supplier made and chosen), rows
// added, removed or moved, photos, a signature, a save under way. A dialog,
// sheet or menu declared in the page is a form of its own, followed by its
// own tracker. `cambiosSinGuardar` is true while a control or a view model
// holds input not saved. A view model's flag going off means it saved or
// dropped its input: what the controls of the items that hold it show is
// saved from then on.
//
// Items made later (a section loaded, rows added) are followed from the
// next turn of the event loop: only what was added is looked at, once, and
// what is already followed is not looked at again. A screen that writes as
// the user types declares `escribirPendientes(): bool`, called before any way
// out (`escribirPendientes()` here): once it wrote, its controls count as
// saved.
class OyenteCambios;

class CambiosFormulario : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(CambiosFormularioAdjunto)
    Q_PROPERTY(QQuickItem *raiz READ raiz WRITE setRaiz NOTIFY raizChanged)
    Q_PROPERTY(bool hayCambios READ hayCambios NOTIFY cambiosChanged)
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosChanged)
    // The question's words: the root's own `textoDescartar` when it says
    // one, else `textoCambios`.
    Q_PROPERTY(QString textoDescartar READ textoDescartar NOTIFY cambiosChanged)
    // The sentence of what differs from what was saved ("Lo que escribiste
    // se pierde."); "Lo que cambiaste se pierde." when nothing names itself.
    Q_PROPERTY(QString textoCambios READ textoCambios NOTIFY cambiosChanged)

public:
    explicit CambiosFormulario(QObject *parent = nullptr);
    ~CambiosFormulario() override;
    static CambiosFormularioAdjunto *qmlAttachedProperties(QObject *objeto);

    QQuickItem *raiz() const { return m_raiz; }
    void setRaiz(QQuickItem *raiz);

    bool hayCambios() const;
    bool cambiosSinGuardar() const;
    QString textoDescartar() const;
    QString textoCambios() const;
    // The same, with what else the form holds (`ahora`) that differs from
    // what it held as it opened (`antes`), entry by entry, each named by its
    // key in `claves` as `loQueGuarda` names a control's ("escrito"; "fotos",
    // a list of the photos' keys or their count: added, removed or moved;
    // "" for an entry its controls name already).
    Q_INVOKABLE QString textoCon(const QStringList &claves, const QVariantList &antes, const QVariantList &ahora) const;
    // The phrases of what differs, in no set order (`QueSePierde::frase`
    // puts them in one).
    QStringList partesCambiadas() const;

    Q_INVOKABLE void marcarGuardado();
    // Whether a view model of the form reports input not saved.
    Q_INVOKABLE bool senalaCambios() const;
    // Lets a screen that saves as the user types write what it holds; true
    // when nothing is left unwritten.
    Q_INVOKABLE bool escribirPendientes();
    // What a form lists beside its controls (`DialogoFormulario.estado`:
    // values, lists and maps of them), as one text to compare with an earlier
    // one: a text value counts without the blanks at its ends.
    Q_INVOKABLE static QString huella(const QVariant &valores);

    // Whether a form on show follows `modelo`: some tracker holds it through
    // an item in a window and shown. A page gone from its stack or covered
    // by another, or a sheet closed, is not on show.
    static bool algunoSigue(const QObject *modelo);
    // Whether `item` is on show: in a window, shown, and the top page of
    // every stack it lies in (a page covered by another, or inside a popup
    // closed, is not).
    static bool enPantalla(const QQuickItem *item);

    // How many times an item was looked at since `raiz` was set: what
    // following the form has cost.
    qint64 visitas() const { return m_visitas; }

signals:
    void raizChanged();
    void cambiosChanged();

private:
    friend class OyenteCambios;
    void alCambiarValor(QQuickItem *item);
    void alEditar(QQuickItem *item);
    void alCambiarHijos(QQuickItem *item);
    void alCambiarModelo(QQuickItem *item);
    void alCambiarBandera(QObject *objeto);

    // The kinds of control followed: a one-line text, a text area, a number
    // field, a picker, a check box (switch, radio button, a button of a
    // group), a slider or dial, a range slider, a tumbler or tab bar, and an
    // item that declares `valorFormulario`.
    enum class Tipo { Ninguno, Texto, TextoLargo, Numero, Opcion, Casilla, Deslizador, Rango, Indice, Propio };
    struct Control
    {
        QPointer<QQuickItem> item;
        Tipo tipo;
        QVariant guardado;
        bool pendiente = false; // its value changed since the last look
        bool usuario = false;   // the user changed it since the last look
        bool foco = false;      // it held the focus when the value changed
        QPointer<OyenteCambios> oyente;
    };
    // A view model held in a property of an item of the form.
    struct Modelo
    {
        QPointer<QObject> objeto;
        QList<QPointer<QQuickItem>> items; // the items that hold it
        bool ultimo = false;               // its flag at the last look
        QPointer<OyenteCambios> oyente;
    };
    struct Clase;
    static const Clase &clase(const QQuickItem *item);
    struct ClaseObjeto;
    static const ClaseObjeto &claseObjeto(const QObject *objeto);

    void recorrer(QQuickItem *item);
    void mirarNuevos();
    void agregar(QQuickItem *item, const Clase &k);
    void seguirModelos(QQuickItem *item, const Clase &k);
    // The objects declared in `dueno` (an item of the form, or an object
    // declared in it, `hondura` levels down).
    void seguirObjetos(QQuickItem *item, const QObject *dueno, int hondura);
    void seguirGrupo(QObject *grupo);
    void seguirModelo(QQuickItem *item, QObject *objeto);
    void leerModelo(QQuickItem *item, const QMetaProperty &p);
    static QVariant valor(const Control &c);
    static QString parte(const Control &c);
    static bool igual(const Control &c, const QVariant &v);
    bool fuera(const QQuickItem *item) const;
    void marcarGuardadoDentro(const QQuickItem *item);
    // Settles the changes seen since the last look: the program's become saved.
    void revisar() const;
    void avisarLuego();
    void olvidar();

    QPointer<QQuickItem> m_raiz;
    mutable QHash<QQuickItem *, Control> m_controles;
    mutable QSet<QQuickItem *> m_pendientes; // controls changed since the last look
    mutable QSet<QQuickItem *> m_distintos;  // controls that differ from their saved value
    QSet<QQuickItem *> m_vigilados;          // the items whose children are followed
    QList<QPointer<QQuickItem>> m_porMirar;  // followed items whose children changed
    QSet<QQuickItem *> m_porMirarSet;
    QList<QPointer<CambiosFormulario>> m_anidados; // of the pages inside
    QHash<QObject *, Modelo> m_modelos;
    QList<QPointer<OyenteCambios>> m_oyentesDeModelo; // of the items that hold view models
    QSet<QObject *> m_grupos;                          // the button groups followed
    QList<QPointer<OyenteCambios>> m_oyentesDeGrupo;
    bool m_avisoPedido = false;
    bool m_miradaPedida = false;
    qint64 m_visitas = 0;
};

// Hears the signals of one object that a `CambiosFormulario` follows (a
// control, a view model, an item that holds one) and tells the tracker which
// object spoke: asking a receiver of thousands of connections for its sender
// would walk them all on every signal.
class OyenteCambios : public QObject
{
    Q_OBJECT

public:
    OyenteCambios(CambiosFormulario *seguimiento, QObject *objeto)
        : QObject(objeto), m_seguimiento(seguimiento), m_objeto(objeto)
    {
    }

public slots:
    void valor();
    void edicion();
    void modelo();
    void bandera();
    void grupo();

private:
    QPointer<CambiosFormulario> m_seguimiento;
    QObject *m_objeto;
};
