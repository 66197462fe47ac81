#pragma once

// The screen sweep: every page, dialog and sheet of the dealership (with the
// partner's panel) and of the workshop, each with the way a user opens it
// from the signed-in root, and the checks the desktop rules ask of each one
// on the real window:
//  - its controls, found in the item tree (Controles.h), every one changed,
//    with those of the form it opens over, and its own actions that change
//    it without saving (a row added, removed or moved, a photo chosen, a
//    choice on a picker's page: Revision.h); then each way out (Escape,
//    Back, its "Cancelar", a program link, a tapped notice, another tab,
//    signing out from the bar, "Ajustes" or "Cuentas", another account,
//    closing the window, Ctrl+Q) asks, on its safe answer, or loses nothing
//    (a way a click cannot reach is named with what is in its way); a
//    screen that stores each value as it changes asks nothing, shows the
//    change on return, and has it stored when the program ends; after
//    "Seguir editando" the focus is back on the control that held it, and
//    blanks alone typed in its fields leave without a question;
//  - on a confirmation, Enter and Space as it opens and "Cancelar" change
//    nothing (the server's writes, the workshop store's rows, the lists'
//    rows), and a question to leave opens on "Seguir editando";
//  - every interactive item has an accessible role and name, and a password
//    field exposes no text;
//  - opened by keyboard (Tab to what the mouse clicked, Enter), the focus is
//    on its first field;
//  - with 100 KB texts from the server, nothing is drawn past the window.
// The table of screens is in TablaPantallas.h; the QML files of both
// modules are read to find every screen, and one without a row fails
// tst_barrido_pantallas. Known faults still to be fixed elsewhere are in
// FallasConocidas.h, one entry per screen and check.

#include "ActualizacionApp.h"
#include "AtajosCoordinator.h"
#include "InstanciaUnica.h"
#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "LectorDeLaUnidad.h"
#include "NotificationDelegate.h"
#include "Sesion.h"
#include "TareasPrueba.h"
#include "citas/FabricaCitas.h"
#include "control/EtiquetaNFC.h"
#include "control/FabricaControl.h"

#include <limits>

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace barrido {

enum class Tipo { Pagina, Dialogo, Hoja, Confirmacion, Componente };
enum class Modulo { Entrada, Agencia, Socio, Taller };

// One step of the way in, from the module's root.
struct Paso
{
    // TabFila: Tab until the row `indice` of the list `a` has the focus.
    // Prefijo: the topmost shown item whose object name starts with `a`.
    // Preparar: what the server or the desk holds from now on (a session the
    // server ends, a file already saved), arranged by the test.
    // Hacer: a step of the user's own that the others do not give (choosing
    // a photo in the file dialog, signing), `hacer` on the window.
    enum Que { Clic, ClicTexto, Derecho, Tecla, Escribir, Fila, TabFila, Prefijo, Preparar, Hacer };
    Que que;
    QString a;                 // object name, visible text, or what to type
    Qt::Key tecla = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    int indice = 0;            // Fila: the row of the list named `a`
    std::function<void(Tarea &)> preparar = {};
    std::function<bool(Tarea &)> hacer = {};
};

inline Paso clic(const QString &nombre) { return {Paso::Clic, nombre}; }
inline Paso clicTexto(const QString &texto) { return {Paso::ClicTexto, texto}; }
inline Paso derecho(const QString &nombre) { return {Paso::Derecho, nombre}; }
inline Paso tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return {Paso::Tecla, {}, k, m}; }
inline Paso fila(const QString &lista, int indice) { return {Paso::Fila, lista, Qt::Key_unknown, Qt::NoModifier, indice}; }
inline Paso clicPrefijo(const QString &prefijo) { return {Paso::Prefijo, prefijo}; }
inline Paso hacer(const QString &que, std::function<bool(Tarea &)> f)
{
    Paso p{Paso::Hacer, que};
    p.hacer = std::move(f);
    return p;
}
inline Paso tabFila(const QString &lista, int indice)
{
    return {Paso::TabFila, lista, Qt::Key_unknown, Qt::NoModifier, indice};
}
inline Paso preparar(std::function<void(Tarea &)> cambio)
{
    return {Paso::Preparar, {}, Qt::Key_unknown, Qt::NoModifier, 0, std::move(cambio)};
}
inline Paso servidor(std::function<void(ServidorPrueba &)> cambio)
{
    return preparar([cambio = std::move(cambio)](Tarea &v) { cambio(v.demo); });
}

struct Pantalla
{
    QString clave;      // "carpeta/Archivo.qml" or "carpeta/Archivo.qml#objeto"
    Tipo tipo = Tipo::Pagina;
    Modulo modulo = Modulo::Agencia;
    QString muestra;    // object name of what is shown while it is open
    QList<Paso> abrir;  // the user's way in; empty for a component
    QString campo;      // a field to type into (object name or label); empty: none
    QString escrito = QStringLiteral("12345");
    QString sigue;      // a confirmation: what must still be shown after Enter or "Cancelar"
    QString nota;       // a component: why it is not a screen; a screen
                        // without a way in: why a user's steps cannot open it
    // By keyboard, when it is not `abrir` with its last click made by Tab
    // and Enter (a row's delete button that Tab skips: the row's Delete key).
    QList<Paso> teclado;
    // A screen that stores each value as it changes (no save step): leaving
    // it loses nothing, so it asks nothing; checked by leaving and coming
    // back to what was typed.
    bool guardaAlEscribir = false;
    // Why its controls hold nothing to lose (they choose what a list shows,
    // how a document prints, which file is picked): its ways out are not
    // taken with them changed, and the sweep prints why.
    QString sinDatos = {};
};

// --- The screens found in the source ------------------------------------

inline QString raizProyecto() { return QStringLiteral(VELOCARA_RAIZ_PROYECTO); }

// Every screen declared in the QML of both modules: a file whose root is (or
// derives from) a Page, Dialog, Popup or Drawer, and every such object
// declared inside a file (a confirmation, a sheet, a page of a tab), by its
// object name (or, when it has none, its type and place among those: "#Dialog2").
inline QStringList pantallasEnFuentes()
{
    static const QStringList bases{QStringLiteral("Page"), QStringLiteral("Dialog"), QStringLiteral("Popup"),
                                   QStringLiteral("Drawer"), QStringLiteral("FileDialog")};
    // Instances of these declare a question of their own each time.
    static const QStringList plantillas{QStringLiteral("ConfirmacionOficina"), QStringLiteral("PreguntaEliminar"),
                                       QStringLiteral("DialogoFormulario"), QStringLiteral("PreguntaReemplazar")};
    QHash<QString, QString> archivos; // type name -> path
    for (const QString modulo : {QStringLiteral("VelocaraInventario"), QStringLiteral("Varteko")}) {
        QDirIterator it(raizProyecto() + QLatin1Char('/') + modulo, {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            archivos.insert(QFileInfo(ruta).baseName(), ruta);
        }
    }
    static const QRegularExpression raizRe(QStringLiteral("^([A-Z]\\w*)\\s*\\{"));
    // Also an object given to a property ("initialItem: Page {").
    static const QRegularExpression dentroRe(QStringLiteral("^\\s+(?:[a-z]\\w*:\\s*)?([A-Z]\\w*)\\s*\\{"));
    static const QRegularExpression nombreRe(QStringLiteral("^\\s*objectName:\\s*\"([^\"]*)\""));
    QHash<QString, QStringList> lineas;
    for (auto it = archivos.cbegin(); it != archivos.cend(); ++it) {
        QFile f(it.value());
        if (f.open(QIODevice::ReadOnly))
            lineas.insert(it.key(), QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')));
    }
    const auto raizDe = [&](const QString &tipo) {
        for (const QString &l : lineas.value(tipo)) {
            const auto m = raizRe.match(l);
            if (m.hasMatch())
                return m.captured(1);
        }
        return QString();
    };
    const std::function<bool(const QString &, int)> esPantalla = [&](const QString &tipo, int hondo) {
        if (bases.contains(tipo))
            return true;
        return hondo < 8 && archivos.contains(tipo) && esPantalla(raizDe(tipo), hondo + 1);
    };
    QStringList r;
    const QString prefijo = raizProyecto() + QLatin1Char('/');
    for (auto it = archivos.cbegin(); it != archivos.cend(); ++it) {
        QString clave = it.value().mid(prefijo.size());
        clave = clave.mid(clave.indexOf(QLatin1Char('/')) + 1);
        if (esPantalla(raizDe(it.key()), 0))
            r << clave;
        const QStringList &ls = lineas.value(it.key());
        QHash<QString, int> sinNombre; // unnamed ones by type, in order: "#Dialog2"
        for (int i = 0; i < ls.size(); ++i) {
            const auto m = dentroRe.match(ls.at(i));
            if (!m.hasMatch())
                continue;
            QString nombre;
            for (int j = i + 1; j < ls.size() && j < i + 12; ++j) {
                const auto n = nombreRe.match(ls.at(j));
                if (n.hasMatch()) {
                    nombre = n.captured(1);
                    break;
                }
                if (raizRe.match(ls.at(j).trimmed()).hasMatch() || dentroRe.match(ls.at(j)).hasMatch())
                    break;
            }
            // A tab's root ("tabAvisos"), of whatever type, is a screen of its own.
            const bool pestana = nombre.startsWith(QLatin1String("tab")) && nombre.size() > 3 && nombre.at(3).isUpper()
                && archivos.contains(m.captured(1));
            if (!pestana && !(bases.contains(m.captured(1)) || plantillas.contains(m.captured(1))))
                continue;
            if (nombre.isEmpty())
                nombre = m.captured(1) + QString::number(++sinNombre[m.captured(1)]);
            r << clave + QLatin1Char('#') + nombre;
        }
    }
    r.sort();
    r.removeDuplicates();
    return r;
}

// --- Server texts of 100 KB -----------------------------------------------

// Every text the program shows as written by people (names, titles,
// descriptions, notes, messages) sent 100 KB long: the original, then one
// word without spaces up to 100 KB.
inline bool esTextoDePersonas(const QString &clave)
{
    static const QRegularExpression re(
        QStringLiteral("^(titulo|title|nombre|name|descripcion|description|referencia|notas|notes|mensaje|message|"
                       "comentarios|comentario|texto|body|direccion|ubicacion|asesor|cliente|motivo|concepto|"
                       "detalle|marca|modelo|version|lugar|proveedor|responsable|dueno|propietario|"
                       "nombre_cliente|cliente_nombre|vendedor|empresa|eslogan|lema|tagline|subtitulo|resumen|"
                       "notasEquipamiento|added_desc|observaciones)$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(clave).hasMatch();
}

// How many texts of one reply grow: 200 of 100 KB keep a reply under the
// client's size limit (a bigger one is refused as too large, and the screen
// would show that instead of the texts).
inline constexpr int kTextosLargosPorRespuesta = 200;

// `quedan`: how many more texts of this reply may grow. Only the first and
// the last 8 records of a list grow, so a long list has long rows at both ends.
// `otras`: more keys of such texts than the server's.
inline QJsonValue alargar(const QJsonValue &valor, int &quedan, const QString &clave = {},
                          const QStringList &otras = {})
{
    if (valor.isObject()) {
        QJsonObject o = valor.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            it.value() = alargar(it.value(), quedan, it.key(), otras);
        return o;
    }
    if (valor.isArray()) {
        QJsonArray a = valor.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            int ninguno = 0;
            const bool extremo = i < 8 || i >= a.size() - 8;
            a[i] = alargar(a.at(i), extremo ? quedan : ninguno, clave, otras);
        }
        return a;
    }
    if (valor.isString() && !clave.isEmpty() && (esTextoDePersonas(clave) || otras.contains(clave)) && quedan > 0) {
        const QString s = valor.toString();
        if (s.isEmpty() || s.contains(QLatin1String("://")) || s.contains(QLatin1Char('@')))
            return valor;
        --quedan;
        return s + QLatin1Char(' ') + QString(100 * 1024 - s.size() - 1, QLatin1Char('W'));
    }
    return valor;
}

// The workshop's sample data, the first fill of its store at sign-in, with
// the same long texts.
inline bool semillaConTextosLargos()
{
    QFile f(QFile::decodeName(qgetenv("VELOCARA_SEMILLA_TALLER")));
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QJsonObject semilla = QJsonDocument::fromJson(f.readAll()).object();
    // Its customers, contacts and reported faults too.
    const QStringList otras{QStringLiteral("clienteNombre"), QStringLiteral("contacto"), QStringLiteral("fallaReportada")};
    int todos = std::numeric_limits<int>::max(); // a local file: no reply's size limit
    const QByteArray largo = QJsonDocument(alargar(semilla, todos, {}, otras).toObject()).toJson(QJsonDocument::Compact);
    return !semilla.isEmpty() && f.resize(0) && f.seek(0) && f.write(largo) == largo.size();
}

inline void conTextosLargos(ServidorPrueba &s)
{
    s.alResponder = [](const PeticionGrabada &, RespuestaPrueba &r) {
        if (!r.tipo.startsWith("application/json") || r.status >= 300 || r.cuerpo.isEmpty())
            return;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(r.cuerpo, &error);
        if (error.error != QJsonParseError::NoError)
            return;
        int quedan = kTextosLargosPorRespuesta;
        const QJsonValue largo = alargar(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()), quedan);
        r.cuerpo = largo.isObject() ? QJsonDocument(largo.toObject()).toJson(QJsonDocument::Compact)
                                    : QJsonDocument(largo.toArray()).toJson(QJsonDocument::Compact);
    };
}

// --- The desk the window runs on --------------------------------------------

// The program folder as the updater sees it on the desk: one it may replace,
// whose update script never starts, so an update installs nothing, the
// program does not end and no browser opens for the download.
class ProgramaReemplazable final : public PlataformaActualizacion
{
public:
    bool esInstalacionDeTienda() const override { return false; }
    QString carpetaPrograma() const override { return m_temporal.filePath(QStringLiteral("velocarainventario")); }
    bool puedeActualizarse() const override { return true; }
    QString carpetaTemporal() const override { return m_temporal.path(); }
    bool lanzarScript(const QString &, const QStringList &) override { return false; }
    void abrirDescarga(const QUrl &) override {}
    void terminar() override {}

private:
    QTemporaryDir m_temporal;
};

// The dealership's window as on a desk with an NFC reader and without a
// program for phone or WhatsApp links (so a link that cannot open says so,
// and nothing outside the test is started). It looks for a newer build as
// the program does after its first frame, and again each time the window
// comes back from minimised.
inline void prepararEscritorio(Tarea &v)
{
    if (!v.app)
        return;
    const QString base = v.demo.base();
    v.app->control()->usarLector([base] { return std::make_shared<LectorDeLaUnidad>(base); });
    v.app->control()->usarAbridor([](const QUrl &) { return false; });
    v.app->citas()->abridor = [](const QUrl &) { return false; };
    v.app->actualizacion()->usarPlataforma(std::make_unique<ProgramaReemplazable>());
    v.app->actualizacion()->empezar(v.ventana);
}

// --- The window -------------------------------------------------------------

inline bool esCampo(const QQuickItem *item)
{
    return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        && !item->property("readOnly").toBool() && item->isEnabled();
}

inline bool esInteractivo(const QQuickItem *item)
{
    // A list or a scrolling area is checked through its rows.
    if (!item->isEnabled() || item->inherits("QQuickFlickable"))
        return false;
    return esCampo(item) || item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox")
        || item->inherits("QQuickSpinBox") || item->inherits("QQuickSlider") || item->activeFocusOnTab();
}

inline bool dentroDeEmergente(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i->inherits("QQuickOverlay"))
            return true;
    return false;
}

// The window's topmost item, above its content and its popups' overlay;
// nullptr without a window.
inline QQuickItem *raizDeVentana(const VentanaPrueba &v)
{
    QQuickItem *raiz = v.ventana ? v.ventana->contentItem() : nullptr;
    while (raiz && raiz->parentItem())
        raiz = raiz->parentItem();
    return raiz;
}

// The popups open now (dialogs, sheets, menus), bottom to top.
inline QList<QObject *> emergentesAbiertas(const VentanaPrueba &v)
{
    QList<QObject *> r;
    QQuickItem *raiz = raizDeVentana(v);
    if (!raiz)
        return r;
    QQuickItem *overlay = nullptr;
    for (QQuickItem *i : raiz->childItems())
        if (i->inherits("QQuickOverlay"))
            overlay = i;
    if (!overlay)
        return r;
    for (QQuickItem *i : overlay->childItems())
        if (i->isVisible() && i->parent() && i->parent()->property("opened").toBool())
            r << i->parent();
    return r;
}

inline QQuickItem *itemDeEmergente(QObject *popup)
{
    QQuickItem *contenido = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    while (contenido && contenido->parentItem() && !contenido->parentItem()->inherits("QQuickOverlay"))
        contenido = contenido->parentItem();
    return contenido;
}

// What a screen shows while it is open: its page, or its popup's item.
// Qt's own file dialog carries no name of ours ("dialogoDeArchivo"): it is
// known by its folder bar.
inline QQuickItem *mostrada(const VentanaPrueba &v, const QString &nombre)
{
    if (nombre == QLatin1String("dialogoDeArchivo")) {
        QQuickItem *i = v.dialogoDeArchivo();
        while (i && i->parentItem() && !i->parentItem()->inherits("QQuickOverlay"))
            i = i->parentItem();
        return i;
    }
    for (QObject *p : emergentesAbiertas(v))
        if (p->objectName() == nombre)
            return itemDeEmergente(p);
    return v.buscar(nombre);
}

inline void juntar(QQuickItem *raiz, const std::function<bool(QQuickItem *)> &cumple, QList<QQuickItem *> &r)
{
    if (!raiz || !raiz->isVisible())
        return;
    if (seMuestra(raiz) && cumple(raiz))
        r << raiz;
    for (QQuickItem *h : raiz->childItems())
        juntar(h, cumple, r);
}

inline QString describir(const QQuickItem *i)
{
    QString texto = i->property("text").toString().left(40);
    return QStringLiteral("%1 «%2» «%3»")
        .arg(QString::fromLatin1(i->metaObject()->className()), i->objectName(), texto);
}

// The interactive items under `raiz` without an accessible role or name,
// and the password fields whose typed text can be read through it.
inline QStringList faltasAccesibles(QQuickItem *raiz)
{
    QStringList faltas;
    // What an assistive technology reads once it connects: each control's
    // role and name as Qt gives them then (a button's text, unless its
    // `Accessible.name` says otherwise), nothing else.
    VentanaPrueba::conectarLector();
    // The screen itself, a page or a dialog, is named: a reader says where
    // the user is by that name.
    if (QAccessibleInterface *pantalla = raiz ? QAccessible::queryAccessibleInterface(raiz) : nullptr)
        if ((pantalla->role() == QAccessible::PageTab || pantalla->role() == QAccessible::Dialog)
            && pantalla->text(QAccessible::Name).trimmed().isEmpty())
            faltas << QStringLiteral("la pantalla no tiene nombre: ") + describir(raiz);
    QList<QQuickItem *> items;
    juntar(raiz, esInteractivo, items);
    for (QQuickItem *item : std::as_const(items)) {
        // An item inside a control it belongs to (the text of a spin box).
        bool parte = false;
        for (QQuickItem *p = item->parentItem(); p && p != raiz; p = p->parentItem())
            if (items.contains(p) && !item->activeFocusOnTab())
                parte = true;
        if (parte)
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
        if (!a) {
            faltas << QStringLiteral("sin interfaz: ") + describir(item);
            continue;
        }
        const QAccessible::Role rol = a->role();
        if (rol == QAccessible::NoRole || rol == QAccessible::Client)
            faltas << QStringLiteral("sin rol: ") + describir(item);
        if (a->text(QAccessible::Name).trimmed().isEmpty())
            faltas << QStringLiteral("sin nombre: ") + describir(item);
        if (item->property("echoMode").toInt() != 0 && item->inherits("QQuickTextInput")) {
            const QString escrito = item->property("text").toString();
            QString expuesto = a->text(QAccessible::Value);
            if (QAccessibleTextInterface *t = a->textInterface())
                expuesto += t->text(0, t->characterCount());
            if (!escrito.isEmpty() && expuesto.contains(escrito))
                faltas << QStringLiteral("la contraseña se lee: ") + describir(item);
        }
    }
    return faltas;
}

// Where `caja` (in `item`'s coordinates) is seen in the scene: cut by every
// clipping item around it.
inline QRectF vistoEnEscena(QQuickItem *item, const QRectF &caja)
{
    QRectF visto = item->mapRectToScene(caja);
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->clip())
            visto = visto.intersected(p->mapRectToScene(p->boundingRect()));
    return visto;
}

// The shown switches under `raiz` that are not the common `Interruptor` (no
// track of its own, "pistaInterruptor"), by their text or name.
inline QStringList interruptoresSueltos(QQuickItem *raiz)
{
    QList<QQuickItem *> interruptores;
    if (raiz)
        VentanaPrueba::juntar(raiz, [](QQuickItem *i) { return i->inherits("QQuickSwitch"); }, interruptores);
    QStringList r;
    for (QQuickItem *i : std::as_const(interruptores))
        if (!VentanaPrueba::buscarEn(i, QStringLiteral("pistaInterruptor"))) {
            const QString texto = i->property("text").toString();
            r << (texto.isEmpty() ? VentanaPrueba::nombreAccesible(i) : texto);
        }
    return r;
}

// The texts under `raiz` drawn over one another: each shown text's drawn
// lines (its content where its alignment puts it, cut by the clipping items
// around it), compared in pairs.
inline QStringList textosEncimados(const VentanaPrueba &v, QQuickItem *raiz)
{
    const QRectF ventana(QPointF(0, 0), v.ventana->size());
    QList<QQuickItem *> textos;
    juntar(raiz, [](QQuickItem *i) { return i->inherits("QQuickText") && !i->property("text").toString().isEmpty(); },
           textos);
    QList<QPair<QQuickItem *, QRectF>> dibujados;
    for (QQuickItem *t : std::as_const(textos)) {
        bool seVe = t->opacity() > 0;
        for (QQuickItem *p = t; p && seVe; p = p->parentItem())
            seVe = p->isVisible() && p->opacity() > 0;
        if (!seVe)
            continue;
        const qreal ancho = std::min(t->property("contentWidth").toReal(), t->width());
        const qreal alto = std::min(t->property("contentHeight").toReal(), t->height());
        qreal x = 0, y = 0;
        const int h = t->property("effectiveHorizontalAlignment").toInt();
        if (h & Qt::AlignRight)
            x = t->width() - ancho;
        else if (h & Qt::AlignHCenter)
            x = (t->width() - ancho) / 2;
        const int va = t->property("verticalAlignment").toInt();
        if (va & Qt::AlignBottom)
            y = t->height() - alto;
        else if (va & Qt::AlignVCenter)
            y = (t->height() - alto) / 2;
        const QRectF visto = vistoEnEscena(t, QRectF(x, y, ancho, alto)).intersected(ventana);
        if (visto.width() > 1 && visto.height() > 1)
            dibujados.append({t, visto.adjusted(1, 1, -1, -1)});
    }
    QStringList r;
    for (qsizetype i = 0; i < dibujados.size(); ++i)
        for (qsizetype j = i + 1; j < dibujados.size(); ++j)
            if (dibujados[i].second.intersects(dibujados[j].second))
                r << QStringLiteral("%1 sobre %2").arg(describir(dibujados[i].first), describir(dibujados[j].first));
    return r;
}

// The items under `raiz` whose drawing runs past the window's sides: what
// the item itself shows (a text drawn wider than its box too), cut by every
// clipping item around it.
inline QStringList fueraDeLaVentana(const VentanaPrueba &v, QQuickItem *raiz)
{
    QStringList r;
    const QRectF ventana(QPointF(0, 0), v.ventana->size());
    QList<QQuickItem *> items;
    juntar(raiz, [](QQuickItem *) { return true; }, items);
    for (QQuickItem *item : std::as_const(items)) {
        QRectF caja = item->boundingRect();
        if (item->inherits("QQuickText")) {
            const qreal ancho = item->property("contentWidth").toReal();
            const bool cortado = item->property("elide").toInt() != 0 || item->property("wrapMode").toInt() != 0;
            if (!cortado && ancho > caja.width())
                caja.setWidth(ancho);
        }
        const QRectF visto = vistoEnEscena(item, caja);
        if (visto.isEmpty())
            continue;
        if (visto.left() < ventana.left() - 1 || visto.right() > ventana.right() + 1)
            r << QStringLiteral("%1 de %2 a %3").arg(describir(item)).arg(visto.left()).arg(visto.right());
    }
    return r;
}

// What takes input, as opposed to a button: a text field, a choice, a list.
inline bool esEntrada(const QQuickItem *item)
{
    if (!item->isEnabled())
        return false;
    if (esCampo(item) || item->inherits("QQuickComboBox") || item->inherits("QQuickSpinBox")
        || item->inherits("QQuickSlider"))
        return true;
    if (item->activeFocusOnTab()
        && (item->inherits("QQuickListView") || item->inherits("QQuickGridView") || item->inherits("QQuickTableView")))
        return true;
    return item->inherits("QQuickAbstractButton") && item->property("checkable").toBool()
        && !item->inherits("QQuickTabButton");
}

// The first field of `raiz` in the order Tab goes through.
inline QQuickItem *primerCampo(QQuickItem *raiz)
{
    // Qt's save dialog is there to name the file: its first field is the
    // file name, ahead of the folder list that Qt's own Tab order puts first.
    // The field sits in the dialog's own frame, around the part shown.
    QQuickItem *dialogo = raiz;
    while (dialogo && !dialogo->inherits("QQuickPopupItem"))
        dialogo = dialogo->parentItem();
    if (QQuickItem *nombre = VentanaPrueba::buscarEn(dialogo ? dialogo : raiz, QStringLiteral("fileNameTextField")))
        return nombre;
    QList<QQuickItem *> campos;
    juntar(raiz, esEntrada, campos);
    if (campos.isEmpty())
        return nullptr;
    // Tab order: follow the chain from the first item of the screen.
    QQuickItem *inicio = raiz->nextItemInFocusChain(true);
    QQuickItem *i = inicio;
    for (int n = 0; i && n < 500; ++n) {
        if (campos.contains(i))
            return i;
        for (QQuickItem *c : std::as_const(campos))
            if (VentanaPrueba::dentroDe(c, i) && i->activeFocusOnTab())
                return c;
        i = i->nextItemInFocusChain(true);
        if (i == inicio)
            break;
    }
    return campos.constFirst();
}

// --- The sweep of one module --------------------------------------------

class Barredor
{
public:
    explicit Barredor(Modulo modulo) : m_modulo(modulo) {}
    ~Barredor() { NotificationDelegate::shared().tallerAvisos = nullptr; }
    Barredor(const Barredor &) = delete;
    Barredor &operator=(const Barredor &) = delete;

    Modulo modulo() const { return m_modulo; }
    Tarea &v() { return *m_v; }
    QString error;
    // Whether the window accepted to close since the last call.
    bool cierreAceptado()
    {
        const bool r = m_vigiaCierre && m_vigiaCierre->property("aceptado").toBool();
        if (m_vigiaCierre)
            m_vigiaCierre->setProperty("aceptado", false);
        return r;
    }
    // What the last step of the way in clicked (or reached by Tab).
    QPointer<QQuickItem> ultimoPaso;

    // The module's window, signed in and at its root; a new one when the
    // last was closed or can no longer get back there.
    bool preparar(bool textosLargos = false)
    {
        if (m_v && m_listo && m_largos == textosLargos && m_v->ventana && m_v->ventana->isVisible() && aLaRaiz())
            return true;
        m_listo = false;
        if (m_v)
            m_avisosPrevios += m_v->avisosQml;
        m_instancia.reset();
        NotificationDelegate::shared().tallerAvisos = nullptr;
        m_v.reset();
        m_v = std::make_unique<Tarea>();
        m_largos = textosLargos;
        if (textosLargos) {
            conTextosLargos(m_v->demo);
            if (m_modulo == Modulo::Taller) {
                if (!semillaConTextosLargos()) {
                    error = QStringLiteral("no se pudo alargar la muestra del taller");
                    return false;
                }
                // A workshop store of its own, filled from that sample.
                Varteko::Sesion::establecerCarpetaBase(m_v->carpeta.path() + QStringLiteral("/taller"));
            }
        }
        bool ok = false;
        switch (m_modulo) {
        case Modulo::Entrada:
            ok = m_v->abrir() && m_v->esperarItem(QStringLiteral("loginView"));
            break;
        case Modulo::Agencia:
            ok = m_v->entrar(QStringLiteral("ventas@demo.mx")) && m_v->esperarItem(QStringLiteral("homeView"));
            prepararEscritorio(*m_v);
            break;
        case Modulo::Socio:
            ok = m_v->entrar(QStringLiteral("socio@demo.mx")) && m_v->esperarItem(QStringLiteral("socioPanelView"));
            break;
        case Modulo::Taller:
            // The workshop opens on the tab last shown in this process: the
            // orders' tab is chosen as a user would.
            ok = m_v->entrar(QStringLiteral("taller@demo.mx")) && m_v->esperarItem(QStringLiteral("tallerRaiz"), 30000)
                && m_v->clic(m_v->esperarItem(QStringLiteral("pestanaOrdenes"), 30000))
                && m_v->esperarItem(QStringLiteral("filaOrden2"), 30000);
            if (!ok && m_v->ultimoError.isEmpty())
                m_v->ultimoError = QStringLiteral("no se muestran las órdenes del taller");
            break;
        }
        if (!ok)
            error = QStringLiteral("no se entró: ") + m_v->ultimoError;
        // Closing the window (its close button, Ctrl+Q) is answered by the
        // program first; the sweep then notes whether it would have closed,
        // and keeps the window open to go on with the next screens.
        if (ok && m_v->ventana) {
            QQmlComponent vigia(m_v->motor.get());
            vigia.setData("import QtQuick\n"
                          "Connections {\n"
                          "    property bool aceptado: false\n"
                          "    function onClosing(cierre) {\n"
                          "        if (cierre.accepted)\n"
                          "            aceptado = true\n"
                          "        cierre.accepted = false\n"
                          "    }\n"
                          "}\n",
                          QUrl());
            m_vigiaCierre = vigia.createWithInitialProperties(
                {{QStringLiteral("target"), QVariant::fromValue<QObject *>(m_v->ventana)}});
            if (m_vigiaCierre) {
                m_vigiaCierre->setParent(m_v->ventana);
            } else {
                ok = false;
                error = vigia.errorString();
            }
        }
        // Links of the program reach this window as from the desktop: a
        // second start of the program hands them over.
        // A second account on the device, to switch to from "Cuentas": one
        // of another kind, whose root takes the place of every screen on show.
        if (ok && m_modulo == Modulo::Agencia)
            otraCuenta = m_v->agregarCuenta(VentanaPrueba::Cuenta::Socio).nombre;
        else if (ok && m_modulo == Modulo::Socio)
            otraCuenta = m_v->agregarOtraAgencia().nombre;
        // The workshop reads the notices the shell does not route, as the
        // program's start wires it.
        if (ok && m_modulo == Modulo::Taller)
            NotificationDelegate::shared().tallerAvisos = [app = QPointer<Aplicacion>(m_v->app.get())](const QVariantMap &p) {
                return app && app->procesarAvisoTaller(p);
            };
        if (ok && m_modulo != Modulo::Entrada) {
            m_instancia = std::make_unique<InstanciaUnica>(nombreInstancia(), m_runtime.path());
            ok = m_instancia->iniciar();
            if (ok)
                dirigirUrls(*m_instancia, *m_v->app->atajos(), {});
            else
                error = QStringLiteral("no se pudo registrar la instancia para los enlaces");
        }
        m_listo = ok;
        return ok;
    }

    // A `velocarainventario://` link that changes the screen, handed over by
    // a second start of the program: the workshop's notices, the
    // dealership's intake from an ad.
    bool entregarEnlace()
    {
        const QString enlace = m_modulo == Modulo::Taller ? QStringLiteral("velocarainventario://avisos")
                                                          : QStringLiteral("velocarainventario://poranuncio");
        InstanciaUnica otra(nombreInstancia(), m_runtime.path());
        return !otra.iniciar() && otra.entregar({enlace});
    }

    // A tapped desktop notice that changes the screen, handed to the program
    // as the desktop hands it: the dealership's new consignment, the
    // partner's notices, another tab of the workshop (the shopping tab, or
    // the store's when the shopping tab is on show).
    bool entregarAviso()
    {
        QVariantMap aviso;
        switch (m_modulo) {
        case Modulo::Entrada:
            return false;
        case Modulo::Agencia:
            aviso.insert(QStringLiteral("tipo"), QStringLiteral("consigna_nueva"));
            break;
        case Modulo::Socio:
            aviso.insert(QStringLiteral("tipo"), QStringLiteral("socio_pago"));
            break;
        case Modulo::Taller: {
            const QQuickItem *pestanas = m_v->buscar(QStringLiteral("pestanasTaller"));
            const bool enCompras = pestanas && pestanas->property("currentIndex").toInt() == 3;
            aviso.insert(QStringLiteral("destino"), enCompras ? QStringLiteral("almacen") : QStringLiteral("compras"));
            break;
        }
        }
        NotificationDelegate::shared().manejarRespuesta(QString::fromLatin1(CentroNotificaciones::kAccionPredeterminada),
                                                        aviso);
        return true;
    }

    // The name of the device's other account, once signed in.
    QString otraCuenta;

    // Warnings printed since the last call.
    QStringList avisosNuevos()
    {
        QStringList r = m_avisosPrevios;
        m_avisosPrevios.clear();
        if (m_v) {
            r += m_v->avisosQml;
            m_v->avisosQml.clear();
        }
        return r;
    }

    // A page stack of a tab not shown that still holds a page over its first.
    QQuickItem *pilaOcultaConPaginas() const
    {
        // The item tree, hidden tabs too (what a loader made is not among
        // the window's QObject children).
        QList<QQuickItem *> pilas;
        const std::function<void(QQuickItem *)> bajar = [&](QQuickItem *i) {
            pilas << i;
            for (QQuickItem *h : i->childItems())
                bajar(h);
        };
        bajar(m_v->ventana->contentItem());
        for (QQuickItem *p : std::as_const(pilas))
            if (p->inherits("QQuickStackView") && p->property("depth").toInt() > 1 && !seMuestra(p)
                && p->objectName() != QLatin1String("pilaInicio") && p->objectName() != QLatin1String("pilaSocio"))
                return p;
        return nullptr;
    }

    bool enLaRaiz()
    {
        if (!m_v->ventana || !emergentesAbiertas(*m_v).isEmpty() || pilaOcultaConPaginas())
            return false;
        switch (m_modulo) {
        case Modulo::Entrada:
            return m_v->buscar(QStringLiteral("loginView")) != nullptr;
        case Modulo::Agencia:
            return m_v->buscar(QStringLiteral("homeView")) && !m_v->buscar(QStringLiteral("botonAtras"));
        case Modulo::Socio:
            return m_v->buscar(QStringLiteral("socioPanelView")) && !m_v->buscar(QStringLiteral("botonAtras"));
        case Modulo::Taller:
            return m_v->buscar(QStringLiteral("tallerRaiz")) && !m_v->buscar(QStringLiteral("botonAtras"));
        }
        return false;
    }

    // Back to the root: popups closed with Escape, a question to discard
    // answered "Descartar", pages left by their back button.
    bool aLaRaiz()
    {
        for (int vez = 0; vez < 12; ++vez) {
            esperarQuieto();
            if (enLaRaiz())
                return true;
            const QList<QObject *> abiertas = emergentesAbiertas(*m_v);
            if (!abiertas.isEmpty()) {
                QObject *arriba = abiertas.constLast();
                QQuickItem *item = itemDeEmergente(arriba);
                QQuickItem *descartar = VentanaPrueba::buscarEn(item, QStringLiteral("botonDescartar"));
                if (!descartar)
                    descartar = VentanaPrueba::buscarEn(item, QStringLiteral("botonSalirDescartar"));
                // A notice that Escape does not close: its only button.
                QList<QQuickItem *> botones;
                juntar(item, [](QQuickItem *i) { return i->inherits("QQuickAbstractButton") && i->isEnabled(); }, botones);
                if (!descartar && arriba == m_ultimaSinEscape && botones.size() == 1)
                    descartar = botones.constFirst();
                if (descartar) {
                    m_v->clic(descartar);
                } else {
                    m_ultimaSinEscape = arriba;
                    m_v->tecla(Qt::Key_Escape);
                }
                continue;
            }
            if (QQuickItem *atras = m_v->buscar(QStringLiteral("botonAtras"))) {
                m_v->clic(atras);
                continue;
            }
            // A workshop tab left with a page open: its tab, then back.
            if (QQuickItem *pila = pilaOcultaConPaginas()) {
                QQuickItem *tab = pila;
                while (tab && !tab->objectName().startsWith(QLatin1String("tab")))
                    tab = tab->parentItem();
                if (tab)
                    m_v->clic(m_v->buscar(QStringLiteral("pestana") + tab->objectName().mid(3)));
                else
                    m_v->tecla(Qt::Key_Escape);
                continue;
            }
            m_v->tecla(Qt::Key_Escape);
        }
        esperarQuieto();
        return enLaRaiz();
    }

    // Until what the last step set going is done: no reply on its way,
    // nothing of the window moving, nothing queued (VentanaPrueba::esperarInactiva).
    // No verdict rests on how long that takes: a program that does not come
    // to rest within the sweep's generous limit is a failure of the row
    // (`esperasVencidas`, with what it waited for), not a step judged early.
    // `paraQue`: the step waited on, as the failure names it.
    bool esperarQuieto(const QString &paraQue = {})
    {
        if (!m_v || m_v->esperarInactiva(kEsperaMaxima))
            return true;
        anotarEspera(paraQue, enCurso(m_v->ventana, m_v->demo.retenidas() + m_v->demo.colgadas()));
        return false;
    }
    // The longest the sweep waits for the program to settle after a step.
    static constexpr int kEsperaMaxima = 30000;
    // The waits whose limit passed since the row began, each with what it
    // waited for; the row fails by them (its check "espera").
    QStringList esperasVencidas;
    // Where the focus went after the sweep's actions on rows, when not on
    // the row (or the next one, when the row went away); the row's check
    // "fila:foco".
    QStringList focosDeFila;
    void anotarEspera(const QString &paraQue, const QString &que)
    {
        const QString paso = paraQue.isEmpty() ? QStringLiteral("un paso") : paraQue;
        esperasVencidas << QStringLiteral("tras %1, en %2 s no terminó: %3")
                               .arg(paso, QString::number(kEsperaMaxima / 1000),
                                    que.isEmpty() ? QStringLiteral("(nada en curso)") : que);
    }

    QQuickItem *hallar(const Paso &p)
    {
        QQuickItem *item = nullptr;
        VentanaPrueba::esperar([&] {
            switch (p.que) {
            case Paso::ClicTexto: {
                item = m_v->buscarTexto(p.a);
                // A name the server sends reads "Nissan WWW…" when its texts are long.
                QList<QQuickItem *> r;
                if (!item && m_largos)
                    juntar(m_v->ventana->contentItem(), [&](QQuickItem *i) {
                        return i->property("text").toString().startsWith(p.a + QLatin1Char(' '));
                    }, r);
                // What a user clicks: the row or button that shows it, in
                // the window, on top (a list's popup).
                const QRectF ventana(QPointF(), m_v->ventana->size());
                for (QQuickItem *i : std::as_const(r)) {
                    QQuickItem *boton = i;
                    while (boton && !boton->inherits("QQuickAbstractButton"))
                        boton = boton->parentItem();
                    if (!boton)
                        boton = i;
                    if (ventana.contains(boton->mapToScene(QPointF(boton->width() / 2, boton->height() / 2))))
                        item = boton;
                }
                break;
            }
            case Paso::Prefijo: {
                QList<QQuickItem *> r;
                juntar(m_v->ventana->contentItem(), [&](QQuickItem *i) { return i->objectName().startsWith(p.a); }, r);
                for (QQuickItem *i : std::as_const(r))
                    if (!item || i->mapToScene(QPointF()).y() < item->mapToScene(QPointF()).y())
                        item = i;
                break;
            }
            case Paso::Fila:
            case Paso::TabFila: {
                QQuickItem *lista = m_v->buscar(p.a);
                if (lista && lista->property("count").toInt() > p.indice)
                    QMetaObject::invokeMethod(lista, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                                              Q_ARG(int, p.indice));
                break;
            }
            default:
                item = m_v->buscar(p.a);
            }
            return item && item->isEnabled();
        }, 8000);
        return item;
    }

    // Takes the user's way in; the last click by keyboard when asked (Tab
    // until it has the focus, then Enter). By mouse, every click is one: a
    // button the wheel cannot bring into view fails. `antesDelUltimo` runs
    // before the last step (the form the screen opens over is changed then).
    bool abrir(const Pantalla &s, bool porTeclado, const std::function<void()> &antesDelUltimo = {})
    {
        error.clear();
        const bool propio = porTeclado && !s.teclado.isEmpty();
        const QList<Paso> &pasos = propio ? s.teclado : s.abrir;
        if (propio)
            porTeclado = false;
        for (int n = 0; n < pasos.size(); ++n) {
            const Paso &p = pasos.at(n);
            const bool ultimo = n == pasos.size() - 1;
            esperarQuieto();
            if (ultimo && antesDelUltimo)
                antesDelUltimo();
            switch (p.que) {
            case Paso::Tecla:
                m_v->tecla(p.tecla, p.mods);
                continue;
            case Paso::Escribir:
                m_v->escribir(p.a);
                continue;
            case Paso::Preparar:
                p.preparar(*m_v);
                continue;
            case Paso::Hacer:
                if (!p.hacer(*m_v)) {
                    error = QStringLiteral("paso %1: no se pudo %2: %3").arg(n + 1).arg(p.a, m_v->ultimoError);
                    return false;
                }
                continue;
            default:
                break;
            }
            QPointer<QQuickItem> item = hallar(p);
            ultimoPaso = item;
            if (!item) {
                error = QStringLiteral("paso %1: no se muestra «%2»").arg(n + 1).arg(p.a);
                return false;
            }
            if (p.que == Paso::TabFila || (ultimo && porTeclado && p.que != Paso::Derecho)) {
                if (!m_v->tabHasta(item, 200)) {
                    error = QStringLiteral("paso %1: Tab no llega a «%2»").arg(n + 1).arg(p.a);
                    return false;
                }
                if (p.que != Paso::TabFila)
                    m_v->tecla(Qt::Key_Return);
                continue;
            }
            bool aLaVista = m_v->desplazarHasta(item);
            // Made again while it settled: the new one.
            for (int otra = 0; !item && otra < 3; ++otra) {
                esperarQuieto();
                item = hallar(p);
                ultimoPaso = item;
                aLaVista = item && m_v->desplazarHasta(item);
            }
            if (!item) {
                error = QStringLiteral("paso %1: «%2» dejó de mostrarse").arg(n + 1).arg(p.a);
                return false;
            }
            if (!aLaVista) {
                error = QStringLiteral("paso %1: la rueda no trae «%2» a la vista").arg(n + 1).arg(p.a);
                return false;
            }
            const QPointF centro = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (!QRectF(QPointF(), m_v->ventana->size()).contains(centro)) {
                error = QStringLiteral("paso %1: «%2» está fuera de la ventana (%3, %4)")
                            .arg(n + 1)
                            .arg(p.a)
                            .arg(centro.x())
                            .arg(centro.y());
                return false;
            }
            bool hecho = m_v->clic(item, p.que == Paso::Derecho ? Qt::RightButton : Qt::LeftButton);
            // Made again while the click waited (a list of results updated):
            // the new one, as a user's pointer would.
            for (int otra = 0; !hecho && otra < 3 && m_v->ultimoError.contains(QStringLiteral("desapareció")); ++otra) {
                esperarQuieto();
                item = hallar(p);
                ultimoPaso = item;
                hecho = item && m_v->desplazarHasta(item)
                    && m_v->clic(item, p.que == Paso::Derecho ? Qt::RightButton : Qt::LeftButton);
            }
            if (!hecho) {
                error = QStringLiteral("paso %1: %2").arg(n + 1).arg(m_v->ultimoError);
                return false;
            }
        }
        esperarQuieto();
        if (!VentanaPrueba::esperar([&] { return mostrada(*m_v, s.muestra) != nullptr; }, 8000)) {
            error = QStringLiteral("no se muestra «%1»").arg(s.muestra);
            return false;
        }
        esperarQuieto();
        return true;
    }

    QQuickItem *campo(const Pantalla &s)
    {
        QQuickItem *raiz = mostrada(*m_v, s.muestra);
        QQuickItem *c = raiz ? VentanaPrueba::buscarEn(raiz, s.campo) : nullptr;
        if (c && !esCampo(c)) {
            QList<QQuickItem *> dentro;
            juntar(c, esCampo, dentro);
            c = dentro.value(0);
        }
        return c ? c : m_v->campo(s.campo, raiz);
    }

    // The non-GET requests the server has recorded.
    int cambiosEnServidor() const
    {
        int n = 0;
        for (const PeticionGrabada &p : m_v->demo.peticiones())
            // The workshop uploads its orders and their photos on its own, in
            // the background, after whatever changed them.
            if (p.metodo != "GET" && !p.ruta.startsWith(QLatin1String("/v1/taller/ordenes/")))
                ++n;
        return n;
    }

private:
    static QString nombreInstancia()
    {
        return QStringLiteral("velocara-barrido-%1").arg(QCoreApplication::applicationPid());
    }

    Modulo m_modulo;
    bool m_largos = false;
    bool m_listo = false;
    QPointer<QObject> m_vigiaCierre;
    QPointer<QObject> m_ultimaSinEscape; // the popup last sent Escape on the way back
    QTemporaryDir m_runtime;
    std::unique_ptr<Tarea> m_v;
    std::unique_ptr<InstanciaUnica> m_instancia; // goes before the window it hands links to
    QStringList m_avisosPrevios;
};

} // namespace barrido
