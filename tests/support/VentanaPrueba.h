#pragma once

// The real program window for screen tests: Main.qml offscreen over the demo
// server, signed in with one of the demo accounts, and the user's hands on it.
// A screen test reads as the user's steps: find an item by object name or by
// its visible text, click it (left or right), type into the focused field,
// press keys, and wait for what the screen shows. Every step goes through real
// input events on the window; nothing here calls a view model.

#include "Aplicacion.h"
#include "Inactividad.h"
#include "KeychainManager.h"
#include "NetworkMonitor.h"
#include "ProfilesRepository.h"
#include "demo/ServidorDemo.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Shown on screen: visible and of some size.
bool seMuestra(const QQuickItem *item);
// The first shown item under `raiz` whose object name starts with `prefijo`.
QQuickItem *primeroQueEmpieza(QQuickItem *raiz, const QString &prefijo);

class VentanaPrueba;

// A sheet that `abrirHoja` opens (returning its field `campo`, or nullptr)
// closes at once while nothing is written in it; once "Ana Ruiz" is typed in
// `campo`, Escape and the button `cancelar` each ask first: "Seguir editando"
// keeps the sheet and the text, "Descartar" closes it. A failed step fails the
// running test: the caller stops when QTest::currentTestFailed().
void revisarHojaEscritaPregunta(VentanaPrueba &v, const std::function<QQuickItem *()> &abrirHoja,
                                const QString &campo, const QString &cancelar);

class VentanaPrueba
{
public:
    // Which demo account is active when the window opens (Ninguna: the sign-in screen).
    enum class Cuenta { Ninguna, Agencia, Taller, Socio };

    // Whether the demo workshop's store is filled with its sample data (as
    // `scripts/run --demo` does) or starts empty (as a real workshop's).
    enum class MuestraTaller { Con, Sin };
    // `servidorAparte`: the address of a demo server of another process (a
    // measurement that counts only the program's memory); empty, `demo`.
    explicit VentanaPrueba(Cuenta cuenta = Cuenta::Agencia, MuestraTaller muestra = MuestraTaller::Con,
                           const QString &servidorAparte = {});
    ~VentanaPrueba();
    VentanaPrueba(const VentanaPrueba &) = delete;
    VentanaPrueba &operator=(const VentanaPrueba &) = delete;

    // Loads Main.qml and waits until the window is shown. False on failure.
    bool abrir();

    QTemporaryDir carpeta;
    ServidorDemo demo;
    NetworkMonitor red{false};
    std::unique_ptr<APIClient> cliente;
    std::unique_ptr<ProfilesRepositoryImpl> repo;
    std::unique_ptr<Aplicacion> app;
    std::unique_ptr<QQmlApplicationEngine> motor;
    QQuickWindow *ventana = nullptr;
    // Every warning Qt or QML printed while the fixture lived (QML errors,
    // binding loops, `QQmlContext`, qWarning of the program). A test that
    // leaves one here fails when the fixture goes away.
    QStringList avisosQml;

    // Adds a demo account to the device (not made active) and returns it.
    Perfil agregarCuenta(Cuenta cuenta);
    // Adds a second dealership account, "Seminuevos del Valle", to the
    // device (not made active) and returns it.
    Perfil agregarOtraAgencia();

    // --- Finding things on the window -----------------------------------
    // The visible item with this object name (first in the object tree, then
    // in the visual tree, where delegates live); nullptr when none is shown.
    // A popup (menu, dialog, sheet) named so is found as the item it shows
    // itself on, from the start of its opening to the end of its closing.
    QQuickItem *buscar(const QString &nombre) const;
    // The visible item whose `text` (or `title`) is exactly `texto`.
    QQuickItem *buscarTexto(const QString &texto) const;
    // The text the item with this object name shows; "<no se muestra …>",
    // naming it, when none is shown (a comparison then says what is missing).
    QString textoDe(const QString &nombre) const;
    // The same (popups too), under `raiz` only.
    static QQuickItem *buscarEn(QQuickItem *raiz, const QString &nombre);
    static QQuickItem *buscarTextoEn(QQuickItem *raiz, const QString &texto);
    // The row of a list view at `indice`, once the list has drawn it.
    static QQuickItem *filaEn(QQuickItem *lista, int indice);
    // The visible item with this name, also before the layout gave it a size.
    static QQuickItem *buscarAunSinTamanoEn(QQuickItem *raiz, const QString &nombre);
    // The first visible item whose class name holds `parteDeClase` (Qt's own
    // controls that carry no object name).
    QQuickItem *buscarClase(const char *parteDeClase) const;
    // Qt's save or open dialog (non-native), found by its folder bar.
    QQuickItem *dialogoDeArchivo() const { return buscarClase("FolderBreadcrumbBar"); }
    // The photo chooser (a dialog in the window), while it is shown.
    QQuickItem *selectorDeFotos() const;
    // Chooses `rutas` at once in the open photo chooser: their absolute
    // paths typed into its file-name field, each in quotes, and Enter; false
    // when it is not open, does not close or leaves the keyboard nowhere.
    bool elegirFotos(const QStringList &rutas);
    // The name QML's `Accessible.name` gave the item.
    static QString nombreAccesible(const QQuickItem *item);
    // Turns accessibility on as a client listening on the desktop's
    // accessibility bus turns it on: Qt's platform accessibility made active,
    // so every control made so far runs its own activation (the role, name
    // and states it gives itself then: a button named by its text, a
    // password field marked as one, which hides its `Accessible.name`) and
    // every control made later is made with it on. What an interface reports
    // from then on is what such a client reads. Offscreen no client ever
    // listens, and `QAccessible::setActive` alone leaves
    // `QAccessible::isActive` false, under which Qt Quick's controls give
    // themselves a role but no name.
    static void conectarLector();
    // A colour of the common theme (`Tema.<nombre>`), as the screens read it.
    QColor colorDelTema(const char *nombre) const;
    // The colours a control (a button, a menu entry) draws its text and its
    // icon with; invalid when it has none.
    static std::pair<QColor, QColor> tintaDe(QQuickItem *control);
    // Every shown item under `raiz` (itself included) for which `cumple` holds.
    static void juntar(QQuickItem *raiz, const std::function<bool(QQuickItem *)> &cumple,
                       QList<QQuickItem *> &encontrados);
    // Every shown item of the window with this object name, in the order of the item tree.
    QList<QQuickItem *> todos(const QString &nombre) const;
    // The shown items whose object name starts with `prefijo` (a list's
    // rows), by name: kept to tell whether a reload made a row again.
    QHash<QString, QPointer<QQuickItem>> filasEnVista(const QString &prefijo) const;
    // The item with the keyboard focus.
    QQuickItem *foco() const;
    // Whether `item` is `ancestro` or lies inside it.
    static bool dentroDe(const QQuickItem *item, const QQuickItem *ancestro);

    // --- Mouse ------------------------------------------------------------
    // Real clicks at the middle of the item (or at `punto`, in item
    // coordinates), with keys held when `modificadores` says so (Ctrl+click).
    // Return false, with a reason in `ultimoError`, when the item is
    // missing, hidden or disabled.
    bool clic(QQuickItem *item, Qt::MouseButton boton = Qt::LeftButton,
              Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    bool clic(const QString &nombre, Qt::MouseButton boton = Qt::LeftButton);
    bool clicTexto(const QString &texto, Qt::MouseButton boton = Qt::LeftButton);
    // Clicks what `hallar` finds now (nothing found: false, with `faltante` in
    // `ultimoError`); when a list rebuilds that row while the click waits, the
    // new row is found and clicked, as a user's pointer would.
    bool clicEnLoQueMuestre(const std::function<QQuickItem *()> &hallar, const QString &faltante,
                            Qt::MouseButton boton = Qt::LeftButton);
    bool clicEn(QQuickItem *item, QPointF punto, Qt::MouseButton boton = Qt::LeftButton,
                Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    bool clicDerecho(const QString &nombre) { return clic(nombre, Qt::RightButton); }
    bool dobleClic(QQuickItem *item);
    // Turns the mouse wheel over the window until the item is wholly inside
    // it; false when it never gets there.
    bool desplazarHasta(QQuickItem *item);
    // Draws a zigzag stroke across the item with the mouse held down (a
    // signature on a pad); false when the item is not shown.
    bool trazar(QQuickItem *item);
    // Presses the left button on the upper middle of `origen` and moves the
    // pointer, in small steps and the button still held, to the same point
    // of `destino` (a drag under way); `soltar` lets go there. False when
    // either is not shown.
    bool arrastrarSobre(QQuickItem *origen, QQuickItem *destino);
    void soltar();
    // Moves the pointer over the item (hover).
    bool pasarSobre(QQuickItem *item);
    // Turns the mouse wheel over the item's middle: negative `pasos` scroll down.
    bool rueda(QQuickItem *item, int pasos);
    QString ultimoError;

    // --- Keyboard -----------------------------------------------------------
    void tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    // Types the text into whatever has the focus.
    void escribir(const QString &texto);
    // Clicks the field until it has the focus (a click on a busy window can
    // land before the field takes it), then replaces its text with `texto`.
    bool escribirEn(QQuickItem *campo, const QString &texto);
    // Tab (or Shift+Tab) `veces` times.
    void tab(int veces = 1, bool atras = false);
    // Tabs (Shift+Tab with `atras`) until `item` (or something inside it)
    // has the focus; false after `maximo` presses.
    bool tabHasta(QQuickItem *item, int maximo = 60, bool atras = false);
    // In the menu just opened from the keyboard: Down until its entry named
    // `nombre` has the focus; false after `maximo` presses.
    bool bajarEnMenuHasta(const QString &nombre, int maximo = 12);

    // --- The day picker -------------------------------------------------------
    // The button of the day picker labelled `etiqueta` ("Día", "Fecha"…),
    // when one is shown; its accessible name is the label and the day.
    QQuickItem *selectorDeDia(const QString &etiqueta) const;
    // Chooses `dia` in that picker by mouse: its button, the month arrows,
    // the day. False, with the reason in `ultimoError`, when the picker does
    // not offer that day or does not close on it.
    bool elegirDia(const QString &etiqueta, QDate dia);
    // The same by keyboard: Tab to its button, Enter, the arrow keys (a week
    // at a time, then days) and Enter.
    bool elegirDiaConTeclado(const QString &etiqueta, QDate dia);

    // --- Waiting ------------------------------------------------------------
    // Processes events until `condicion` holds or `ms` pass.
    static bool esperar(const std::function<bool()> &condicion, int ms = pruebas::kEspera);
    // Waits until an item with this object name (`esperarItem`) or this
    // visible text (`esperarTexto`) is shown.
    QQuickItem *esperarItem(const QString &nombre, int ms = pruebas::kEspera);
    QQuickItem *esperarTexto(const QString &texto, int ms = pruebas::kEspera);
    // Processes events until the program is at rest after a step
    // (Inactividad.h): nothing on its way, moving or queued. The demo
    // server's held replies, and those it never sends, wait on the test,
    // not on the program.
    bool esperarInactiva(int ms = pruebas::kEspera);
    // What the engine may collect (a page's view model once its page is
    // gone) is collected, and what it let go is deleted.
    void recolectar();
    // Escape on the form on show asks first, and its question says `texto`
    // ("Las fotos que agregaste se pierden."); "Seguir editando" then keeps
    // the form. False, with `ultimoError`, when any of it did not happen.
    bool escapePreguntaDiciendo(const QString &texto);

    // A picture of the window for review, when VELOCARA_CAPTURAS names a folder.
    void captura(const QString &nombre) const;
    // The warnings as one text, for QVERIFY2.
    QString avisos() const { return avisosQml.join(QLatin1Char('\n')); }

    // A PNG photo of `tamano` with its four corners marked (red, green, blue
    // and yellow, clockwise from the top left, on magenta), to serve in place
    // of a photo whose drawing a test checks.
    static QByteArray fotoConEsquinas(QSize tamano);
    // Empty when the window shows that photo whole on `item`, fitted: as wide
    // or as tall as the item, centred, in its own proportions, each corner in
    // its colour; otherwise what the window shows instead.
    QString fotoAjustadaEn(const QQuickItem *item, QSize tamano) const;

private:
    // Waits until no navigation stack of the window is sliding a page.
    void esperarPilasQuietas() const;

    Cuenta m_cuenta;
    QtMessageHandler m_manejadorAnterior = nullptr;
    QPoint m_finArrastre;
};
