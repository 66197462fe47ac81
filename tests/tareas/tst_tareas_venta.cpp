// The dealership staff's day at the desk, one whole task per test: the
// program starts at the sign-in screen over the demo server, ventas@demo.mx
// signs in, and the task is done by mouse (and by keyboard where it says so)
// through the real window. Each test checks what the user sees and what the
// server received.

#include "AlmacenSecretos.h"
#include "ApoyoPruebas.h"
#include "InstanciaUnica.h"
#include "TareasAgencia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace tst_tareas_venta {

using namespace tareas_agencia;

namespace {

// Every shown row of that name, top to bottom.
QList<QQuickItem *> filasVisibles(const VentanaPrueba &v, const QString &nombre)
{
    QList<QQuickItem *> filas;
    // A lambda cannot name itself while its own type is still being deduced, so the recursion goes
    // through a std::function that captures itself by reference. It must not be called after this
    // function returns. An invisible item ends the walk for its whole branch.
    const std::function<void(QQuickItem *)> juntar = [&](QQuickItem *i) {
        if (!i->isVisible())
            return;
        // Rows sit inside parents that may be scrolled, so the comparison is made in scene
        // coordinates. Overlap is enough: in a window 700 high, a row from 680 to 740 counts and
        // one starting at 700 does not. An item with no index property reads as 0 and passes,
        // while an index of -1 is dropped.
        const QRectF r = i->mapRectToScene(i->boundingRect());
        if (i->objectName() == nombre && i->property("index").toInt() >= 0
            && r.intersects(QRectF(QPointF(), v.ventana->size())))
            filas << i;
        for (QQuickItem *h : i->childItems())
            juntar(h);
    };
    juntar(v.ventana->contentItem());
    // The order of childItems is not the order on screen, so the rows are sorted by their top edge
    // in the scene. Callers rely on this when they take the first row or the first three.
    std::sort(filas.begin(), filas.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    return filas;
}

// Goes through filasVisibles, so null means that the vehicle has no row inside the window at this
// moment: it may have been removed, or it may be scrolled out of view. The item returned belongs
// to the list and should be looked up again after the list changes.
QQuickItem *filaDeVehiculo(const VentanaPrueba &v, const QString &nombre, const QString &id)
{
    for (QQuickItem *f : filasVisibles(v, nombre))
        if (f->property("vehiculoId").toString() == id)
            return f;
    return nullptr;
}

} // namespace

// Each test builds its own Tarea, so accounts, server answers and recorded requests do not pass
// from one to the next, and the tests do not depend on their order. QVERIFY and QCOMPARE return
// from the test on failure, which is why a pointer checked once is used freely below the check.
// Each test ends by requiring that no QML warning was collected on the way.
class TareasVenta : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name and runs it once before the first test, so the
    // preparation is done before any Tarea is built. Renamed, it would run as an ordinary test.
    void initTestCase() { prepararHogarDePrueba(); }

    // 1. Accounts: a second account added from "Cuentas", switched to and
    // back, one session closed; a refused keyring write is shown.
    void cuentas()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("homeView")));

        // "Cuentas", "+": the sign-in sheet; the partner's account is added and shown.
        QVERIFY2(v.clicTexto(QStringLiteral("Cuentas")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("profilesView")); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("hojaAgregarCuenta")); }));
        QVERIFY2(v.escribirEn(QStringLiteral("Email"), QStringLiteral("socio@demo.mx")), qPrintable(v.ultimoError));
        QVERIFY2(v.escribirEn(QStringLiteral("Contraseña"), QStringLiteral("demo")), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Iniciar sesión")));
        // Counted in the repository and not on the screen: the new account must be stored beside
        // the first one, not in its place.
        QVERIFY(v.esperar([&] { return v.repo->loadAll().size() == 2; }));
        QVERIFY(v.esperarItem(QStringLiteral("socioPanelView"), pruebas::kEspera));
        QVERIFY2(v.app->nombreCuenta().startsWith(QStringLiteral("Socio Demo")), qPrintable(v.app->nombreCuenta()));

        // Back to the dealership from the partner's "Cuentas": its row.
        QVERIFY2(v.clicTexto(QStringLiteral("Cuentas")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("profilesView")); }));
        QQuickItem *agencia = v.esperarTexto(QStringLiteral("Autos Demo Chihuahua"));
        QVERIFY(agencia);
        QVERIFY(v.clic(agencia));
        QVERIFY(v.esperarItem(QStringLiteral("homeView"), pruebas::kEspera));
        QCOMPARE(v.app->nombreCuenta(), QStringLiteral("Autos Demo Chihuahua"));

        // The partner's session closed from its row: asks first, then one account is left.
        QVERIFY(v.clicTexto(QStringLiteral("Cuentas")));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("profilesView")); }));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaCuentas"));
        QVERIFY(lista);
        QQuickItem *filaSocio = nullptr;
        // The lambda runs again until a row matches, because the list may still be building its
        // rows; filaEn can give null for a row, hence the check. The match is left in filaSocio
        // for the click that follows.
        QVERIFY(v.esperar([&] {
            for (int i = 0; i < lista->property("count").toInt(); ++i) {
                QQuickItem *f = Tarea::filaEn(lista, i);
                if (f && texto(f).startsWith(QStringLiteral("Socio Demo")))
                    filaSocio = f;
            }
            return filaSocio != nullptr;
        }));
        // Searched inside the partner's row, so that a button with the same caption on the other
        // account's row cannot be the one clicked.
        QVERIFY(v.clic(VentanaPrueba::buscarTextoEn(filaSocio, QStringLiteral("Cerrar sesión"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarCierre"))));
        QVERIFY(v.esperar([&] { return v.repo->loadAll().size() == 1; }));
        // With no active profile, value_or gives an empty Perfil, and the comparison fails with a
        // readable message instead of reading an empty optional. Closing the other session must
        // leave the dealership as the active account.
        QCOMPARE(v.repo->activeProfile().value_or(Perfil{}).correo, kVentas);
        QVERIFY(v.buscar(QStringLiteral("homeView")));

        // The keyring refuses the next write: adding an account says so.
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("profilesView")); }));
        // Turned on only now because the steps above needed their account writes to succeed. It
        // stays on until the test ends, so a step that has to save accounts belongs before this
        // line.
        v.secretos->fallar = true;
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("hojaAgregarCuenta")); }));
        QVERIFY(v.escribirEn(QStringLiteral("Email"), QStringLiteral("taller@demo.mx")));
        QVERIFY(v.escribirEn(QStringLiteral("Contraseña"), QStringLiteral("demo")));
        // The first account was submitted with the button; here Enter from the password field does
        // it, so both ways of signing in are exercised.
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarTexto(QStringLiteral("No se pudieron guardar las cuentas en el llavero del sistema.")));
        // The refused account must not stay behind in the repository either: one account before
        // the attempt, one after it.
        QCOMPARE(v.repo->loadAll().size(), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 2. Edit: a vehicle searched for, opened, its price and its version
    // (through the version picker) changed and saved; the list shows the price.
    void editar()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QQuickItem *tarjeta = v.esperarTexto(QStringLiteral("Inventario"));
        QVERIFY(tarjeta);
        QVERIFY(v.clic(tarjeta));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY2(v.escribirEn(QStringLiteral("Buscar"), QStringLiteral("Corolla")), qPrintable(v.ultimoError));
        // Opening the list accounts for the first GET, so a second one shows that the search
        // reached the server. The check is "at least" because the number of requests sent while
        // typing is not what is being tested.
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("GET", QStringLiteral("/v1/inventory")) >= 2; }));
        // A request received does not mean that the rows have been replaced, so the rows
        // themselves are awaited. The isEmpty test is needed because all_of is true for an empty
        // list, and the moment between the old rows and the new ones would pass.
        QVERIFY(v.esperar([&] {
            const QList<QQuickItem *> filas = filasVisibles(v, QStringLiteral("filaInventario"));
            return !filas.isEmpty() && std::all_of(filas.cbegin(), filas.cend(), [](QQuickItem *f) {
                return f->property("titulo").toString().contains(QStringLiteral("Corolla"));
            });
        }));
        QQuickItem *fila = filasVisibles(v, QStringLiteral("filaInventario")).constFirst();
        // Kept as a string because the row item may not outlive the steps that follow. The id
        // later picks out this vehicle's PATCH and finds its row again.
        const QString id = fila->property("vehiculoId").toString();
        QVERIFY(v.clic(fila));
        QQuickItem *form = v.esperarItem(QStringLiteral("editarVehiculo"));
        QVERIFY(form);
        // The form's vm is reached as a plain QObject through its properties. The version step has
        // to wait until cargandoCatalogo is false, since the picker offers what the catalogue
        // brings.
        auto *vm = form->property("vm").value<QObject *>();
        QVERIFY(vm && v.esperar([&] { return !vm->property("cargandoCatalogo").toBool(); }));

        // The version, picked in its picker.
        QQuickItem *version = v.esperarItem(QStringLiteral("botonVersion"));
        QVERIFY(version);
        QVERIFY(v.desplazarHasta(version) && v.clic(version));
        QQuickItem *versiones = v.esperarItem(QStringLiteral("versiones"));
        QVERIFY(versiones);
        // More than one version is required, since the step has to choose one different from the
        // vehicle's present one.
        QVERIFY(v.esperar([&] { return versiones->property("count").toInt() > 1; }));
        QString elegida, elegidaId;
        QQuickItem *otra = nullptr;
        // Takes the first version whose name differs from the one on the button, and stops there.
        // If the button shows the name of row 0, that row is skipped, row 1 is taken and the loop
        // ends. Name and id are copied now because the row goes away with the picker.
        for (int i = 0; i < versiones->property("count").toInt() && !otra; ++i) {
            QQuickItem *f = Tarea::filaEn(versiones, i);
            const QString nombre = f->property("modelData").toMap().value(QStringLiteral("nombre")).toString();
            if (nombre != version->property("valor").toString()) {
                otra = f;
                elegida = nombre;
                elegidaId = f->property("modelData").toMap().value(QStringLiteral("id")).toString();
            }
        }
        QVERIFY(otra);
        QVERIFY(v.clic(otra));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
        // The button is looked up anew on each try, so the check also holds if the form rebuilds
        // it after the choice.
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("botonVersion"))->property("valor").toString() == elegida; }));

        // The price, typed into its labelled field; "Guardar".
        QVERIFY2(v.escribirEn(QStringLiteral("Precio de lista"), QStringLiteral("301,500")), qPrintable(v.ultimoError));
        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardar"));
        QVERIFY(v.desplazarHasta(guardar) && v.clic(guardar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }, pruebas::kEspera));
        // The path carries the id, so a change sent to another vehicle would not be counted.
        // Exactly one request is expected, with price and version saved together.
        const QList<PeticionGrabada> cambios = v.recibidas("PATCH", QStringLiteral("/v1/inventory/") + id);
        QCOMPARE(cambios.size(), 1);
        const QJsonObject cuerpo = cambios.constFirst().json().toObject();
        // The text "301,500" must reach the server as the number 301500, without its separator. A
        // missing pricing or precioLista would read as 0 and fail here.
        QCOMPARE(cuerpo.value("pricing").toObject().value("precioLista").toDouble(), 301500.0);
        // Compared by id and not by name: the picker shows nombre, but the server is told the id
        // of the chosen version.
        QCOMPARE(cuerpo.value(QStringLiteral("versionId")).toString(), elegidaId);

        // The list shows the new price on that vehicle's row.
        QVERIFY(v.esperar([&] {
            // Found again by id on each try, because the list may have replaced its row items
            // after the save. The row shows the price with its separator, unlike the request body.
            QQuickItem *f = filaDeVehiculo(v, QStringLiteral("filaInventario"), id);
            return f && f->property("precioLista").toString().contains(QStringLiteral("301,500"));
        }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 3. Sold and delete, by keyboard only: a row's menu marks it sold; on
    // another row, Enter on "Cancelar" of the deletion deletes nothing; asked
    // again and confirmed, the vehicle is gone.
    void venderYEliminarConElTeclado()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QQuickItem *tarjeta = v.esperarItem(QStringLiteral("tarjeta:Inventario"));
        QVERIFY(tarjeta);
        // No mouse is used in this test, so the focus has to travel to the card by Tab before
        // Enter can open it.
        QVERIFY(v.tabHasta(tarjeta));
        v.tecla(Qt::Key_Return);
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
        QVERIFY(lista);
        // The test sells one row and deletes another, so it needs more than a single vehicle in
        // the list.
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 2; }));
        QVERIFY(v.tabHasta(lista));
        // An index of -1 means that no row is current yet. Asking filaEn for a row before this
        // wait could give none to read the id from.
        QVERIFY(v.esperar([&] { return lista->property("currentIndex").toInt() >= 0; }));
        const QString vendido = Tarea::filaEn(lista, lista->property("currentIndex").toInt())->property("vehiculoId").toString();

        // The row's menu (Menu key), "Vendido", seller and price, Enter.
        v.tecla(Qt::Key_Menu);
        QQuickItem *accion = v.esperarItem(QStringLiteral("accionVendido"));
        QVERIFY(accion);
        // A menu opened by keyboard marks its first entry.
        QVERIFY(v.esperar([&] { return accion->property("highlighted").toBool(); }));
        // Enter acts on the highlighted entry, so it may be pressed only after the wait above;
        // sooner, it could arrive before the menu has an entry to act on.
        v.tecla(Qt::Key_Return);
        QQuickItem *nombre = v.esperarItem(QStringLiteral("campoNombre"));
        QVERIFY(nombre);
        // The field must take the focus by itself. The next line types to whatever holds the
        // focus, without naming a field, so typing earlier could send the letters elsewhere.
        QVERIFY(v.esperar([&] { return v.foco() == nombre; }));
        v.escribir(QStringLiteral("Ana Torres"));
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("campoPrecio")), 10));
        v.escribir(QStringLiteral("245000"));
        v.tecla(Qt::Key_Return);
        // Counted on the path of the vehicle whose id was read before the menu opened, so marking
        // a different row as sold would fail here.
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("PATCH", QStringLiteral("/v1/inventory/") + vendido) == 1; }));
        QCOMPARE(v.recibidas("PATCH", QStringLiteral("/v1/inventory/") + vendido).constFirst().json().toObject()
                     .value("status").toObject().value("estado").toString(),
                 QStringLiteral("VENDIDO"));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));

        // Another row: Delete asks; the focus moved to "Cancelar", Enter.
        QVERIFY(v.esperar([&] { return lista->hasActiveFocus(); }) || v.tabHasta(lista));
        v.tecla(Qt::Key_Down);
        const QString otro = Tarea::filaEn(lista, lista->property("currentIndex").toInt())->property("vehiculoId").toString();
        // Guards the move: had the current row been the last one, Down would leave the index where
        // it was and the test would go on to delete the vehicle it has just sold.
        QVERIFY(otro != vendido);
        v.tecla(Qt::Key_Delete);
        QQuickItem *eliminar = v.esperarItem(QStringLiteral("botonConfirmarEliminar"));
        QVERIFY(eliminar);
        // Searched from the confirm button's own parent, so a "Cancelar" elsewhere in the window
        // is not picked up.
        QQuickItem *cancelar = VentanaPrueba::buscarTextoEn(eliminar->parentItem(), QStringLiteral("Cancelar"));
        QVERIFY(cancelar);
        // The loop does not run if "Cancelar" already has the focus, and gives up after four
        // steps. The check after it decides, so a focus that never arrives fails there and Enter
        // is not pressed on the wrong button.
        for (int i = 0; i < 4 && !cancelar->hasActiveFocus(); ++i)
            v.tab(1, true);
        QVERIFY(cancelar->hasActiveFocus());
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarEliminar")); }));
        // The path stops at the inventory and names no vehicle, so a deletion of any unit would be
        // noticed. It is read after the dialog has gone, when the answer to the question has been
        // handled.
        QCOMPARE(v.cuantasRecibidas("DELETE", QStringLiteral("/v1/inventory/")), 0);

        // Asked again: a plain Enter confirms nothing; Tab to "Eliminar", Enter.
        v.tecla(Qt::Key_Delete);
        // Looked up again because the earlier dialog was closed; the pointer from the first
        // question must not be reused.
        QQuickItem *confirmar = v.esperarItem(QStringLiteral("botonConfirmarEliminar"));
        QVERIFY(confirmar);
        for (int i = 0; i < 4 && !confirmar->hasActiveFocus(); ++i)
            v.tab();
        QVERIFY(confirmar->hasActiveFocus());
        v.tecla(Qt::Key_Return);
        // The server's side comes first and the screen's second: one DELETE for this id, then its
        // row gone from the window.
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("DELETE", QStringLiteral("/v1/inventory/") + otro) == 1; }));
        QVERIFY(v.esperar([&] { return !filaDeVehiculo(v, QStringLiteral("filaInventario"), otro); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 15. Desktop links: given at start and handed over by a later launch
    // while another screen is shown, twice each: each time its fresh screen
    // is on top. The second time the first one holds typed input: the link
    // asks first, naming it, and the fresh screen takes its place (no form
    // is left hidden below).
    void enlacesDeEscritorio()
    {
        // Declared before the instances that use its path, so it is destroyed after them. A
        // temporary directory of its own also keeps the test from meeting another running copy of
        // the program.
        QTemporaryDir runtime;
        {
            // Started by the link: once signed in, its screen is on top.
            Tarea v;
            // Lives only inside this block. It must be gone before the second half starts, because
            // the instance there uses the same name and directory and its iniciar has to succeed
            // too.
            InstanciaUnica primera(QStringLiteral("velocara-tarea"), runtime.path());
            QVERIFY(primera.iniciar());
            // The link is handed in before anyone has signed in, so it has to be kept until there
            // is a session; the manual form appearing after entrar proves that it was.
            dirigirUrls(primera, *v.app->atajos(), {QStringLiteral("velocarainventario://manual")});
            QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
            QVERIFY(v.esperarItem(QStringLiteral("manualImport"), pruebas::kEspera));
            QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
        }

        Tarea v;
        InstanciaUnica primera(QStringLiteral("velocara-tarea"), runtime.path());
        QVERIFY(primera.iniciar());
        // An empty list this time: this program starts without a link, and the later ones arrive
        // only through entregar.
        dirigirUrls(primera, *v.app->atajos(), {});
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Gastos por auto")));
        QVERIFY(v.esperarItem(QStringLiteral("gastosPorAuto")));
        // Reads the top of the stack afresh on each call, and gives null while the stack cannot be
        // found. Callers check for null before asking for the name.
        const auto arriba = [&] {
            QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
            return pila ? pila->property("currentItem").value<QQuickItem *>() : nullptr;
        };
        // Plays the later launch: a second instance with the same name and directory must be
        // refused by iniciar, since the first one is alive, and then passes its link on. If
        // iniciar succeeded, the result would be false and nothing would be handed over. The
        // second instance ends with the call.
        const auto entregar = [&](const QString &enlace) {
            InstanciaUnica otra(QStringLiteral("velocara-tarea"), runtime.path());
            return !otra.iniciar() && otra.entregar({enlace});
        };
        struct Caso
        {
            const char *enlace;
            const char *pagina;
            const char *campo; // a field typed into the first time, empty the second
        };
        // The rounds share one program. Each leaves a fresh, untouched form on top, so the first
        // link of the next round is expected to open its page without a question.
        for (const Caso &caso : {Caso{"velocarainventario://manual", "manualImport", "Precio de lista"},
                                 Caso{"velocarainventario://porvin", "vinImport", "Número de serie"},
                                 Caso{"velocarainventario://poranuncio", "anuncioImport", nullptr}}) {
            const QString pagina = QString::fromLatin1(caso.pagina);
            QVERIFY(entregar(QString::fromLatin1(caso.enlace)));
            QVERIFY2(v.esperar([&] { return arriba() && arriba()->objectName() == pagina; }), caso.enlace);
            // A QPointer turns null when its item is destroyed, so the comparison further down
            // stays valid after the old page has been deleted. A plain pointer would dangle, and a
            // new page might even get the same address.
            QPointer<QQuickItem> primeraVez = arriba();
            // Where campo is null there is no labelled field to name, so the text goes to whatever
            // the page has focused. Either way the page now holds input that the next link would
            // discard.
            if (caso.campo)
                QVERIFY(v.escribirEn(QString::fromUtf8(caso.campo), QStringLiteral("12345")));
            else
                v.escribir(QStringLiteral("Nissan Versa 2020"));
            QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
            // Measured with the used form on top. The fresh one has to take its place, so a depth
            // of 3 must still be 3 at the end; 4 would mean that the old form was left underneath.
            const int profundidad = pila->property("depth").toInt();
            const QString titulo = pagina == QLatin1String("manualImport") ? QStringLiteral("Manual")
                : pagina == QLatin1String("vinImport")                     ? QStringLiteral("Por VIN")
                                                                           : QStringLiteral("Por anuncio");
            QVERIFY(entregar(QString::fromLatin1(caso.enlace)));
            // One arg call fills both marks, since QString::arg replaces each occurrence of the
            // same number. The page left and the page opened are of the same kind, so for the
            // first case this reads "¿Salir de «Manual» y abrir «Manual»?".
            QVERIFY2(v.esperarTexto(QStringLiteral("¿Salir de «%1» y abrir «%1»?").arg(titulo)), caso.enlace);
            QVERIFY2(v.buscarTexto(QStringLiteral("Lo que escribiste se pierde.")), caso.enlace);
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
            // The old and the new page have the same objectName, so the name alone would be true
            // at once. Comparing the item with the first one is what shows that it was replaced.
            QVERIFY2(v.esperar([&] { return arriba() && arriba() != primeraVez && arriba()->objectName() == pagina; }),
                     caso.enlace);
            // The stack is busy during its transition; the depth is read only after that, when the
            // exchange of pages has finished.
            QVERIFY(v.esperar([&] { return !pila->property("busy").toBool(); }));
            QCOMPARE(pila->property("depth").toInt(), profundidad);
            // The search is limited to the page on top, so a field with the same label on another
            // page cannot answer for it. The 12345 typed before must not have been carried over.
            if (caso.campo)
                QVERIFY(texto(v.campo(QString::fromUtf8(caso.campo), arriba())).isEmpty());
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 5. Sale sheets: three vehicles selected, their sheets previewed, a copy
    // saved through the file dialog, the print dialog opened, closed with Escape.
    void hojasDeVenta()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Inventario")));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 3; }));
        QVERIFY(v.clic(QStringLiteral("botonModoSeleccion")));
        QList<QQuickItem *> filas;
        // The rows are collected after selection mode is on, and the same lambda keeps them for
        // the clicks below. At least three are needed, as the loop indexes 0 to 2.
        QVERIFY(v.esperar([&] { return (filas = filasVisibles(v, QStringLiteral("filaInventario"))).size() >= 3; }));
        for (int i = 0; i < 3; ++i)
            QVERIFY(v.clic(filas[i]));
        QQuickItem *imprimir = v.esperarItem(QStringLiteral("botonImprimirFicha"));
        QVERIFY(imprimir);
        // The count in the caption shows that all three clicks were taken as selections before the
        // sheets are asked for.
        QVERIFY(v.esperar([&] { return texto(imprimir) == QStringLiteral("Imprimir ficha (3)"); }));
        QVERIFY(v.clic(imprimir));
        QQuickItem *compartir = v.esperarItem(QStringLiteral("botonCompartir"), 20000);
        QVERIFY(compartir);
        // The button can be there before it is usable, so its presence and its enabled state are
        // awaited separately; a click on it while disabled would open no dialog.
        QVERIFY(v.esperar([&] { return compartir->isEnabled(); }, 20000));
        QVERIFY(v.esperarItem(QStringLiteral("paginasFichas")));

        // "Compartir": the save dialog; a name typed, "Guardar".
        QVERIFY(v.clic(compartir));
        QVERIFY(v.esperar([&] { return v.dialogoDeArchivo() != nullptr; }));
        // The dialog starts in Documents when the user has that folder, else at home.
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // writableLocation names a path whether or not the folder exists, so isDir decides. This
        // has to follow the same choice as the dialog, or the saved file would be looked for in
        // the wrong place.
        const QDir carpeta(QFileInfo(documentos).isDir() ? documentos : QDir::homePath());
        QVERIFY(v.escribirEn(QStringLiteral("Nombre del archivo"), QStringLiteral("fichas-tarea.pdf")));
        QVERIFY(v.clicTexto(QStringLiteral("Guardar")));
        QVERIFY(v.esperar([&] { return v.dialogoDeArchivo() == nullptr; }));
        QVERIFY(v.esperarItem(QStringLiteral("botonAbrirCopia")));
        // Looked for on disk only after the button to open the copy has appeared, so the check
        // does not run ahead of the saving.
        QVERIFY(QFile::exists(carpeta.filePath(QStringLiteral("fichas-tarea.pdf"))));
        v.tecla(Qt::Key_Escape);

        // "Imprimir": the print dialog over the preview, closed with Escape;
        // the focus is back on the preview.
        QVERIFY(v.clic(QStringLiteral("botonImprimir")));
        QQuickItem *titulo = v.esperarItem(QStringLiteral("tituloImprimir"));
        // The collected QML warnings are the failure message, since a dialog that could not be
        // loaded would be explained there.
        QVERIFY2(titulo, qPrintable(v.avisos()));
        QCOMPARE(titulo->property("text").toString(), QStringLiteral("Imprimir"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloImprimir")); }));
        // The focus has to be back on the preview before the next Escape, because a key goes to
        // whatever holds the focus.
        QVERIFY(v.esperar([&] { return v.foco() == v.buscar(QStringLiteral("botonImprimir")); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("vistaPreviaFichas")); }));
        QVERIFY(v.buscar(QStringLiteral("listaInventario")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 6. Manual intake: brand, model, year and version from the catalogue,
    // three photos from files seen as thumbnails, the main one chosen,
    // reviewed and uploaded; the "Manual" link again gives a fresh form.
    void altaManual()
    {
        // The program reads the photos from this directory until the upload is over. Declared
        // before the Tarea, it is removed after the Tarea is destroyed.
        QTemporaryDir dir;
        QStringList fotos;
        // Three real image files, told apart by their colour, are written in the order in which
        // they will be chosen. QImage takes the JPEG format from the file extension.
        for (const auto &[nombre, color] : {std::pair{"frente.jpg", Qt::darkRed}, std::pair{"lado.jpg", Qt::darkBlue},
                                            std::pair{"atras.jpg", Qt::darkGreen}}) {
            QImage foto(1200, 900, QImage::Format_RGB32);
            foto.fill(color);
            fotos << dir.filePath(QString::fromLatin1(nombre));
            QVERIFY(foto.save(fotos.constLast()));
        }
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Manual")));
        QVERIFY(v.esperarItem(QStringLiteral("manualImport")));
        // Returns false instead of using QVERIFY, which expands to a bare return and would not
        // compile in a lambda that returns a value; the caller does the verifying. It waits for
        // the combo to be enabled, opens it, clicks the option and then confirms that the combo
        // shows it.
        const auto elegir = [&](const char *selector, const QString &opcion) {
            QQuickItem *combo = v.esperarItem(QString::fromLatin1(selector) + QStringLiteral("Combo"));
            if (!combo || !v.esperar([&] { return combo->isEnabled(); }))
                return false;
            QObject *popup = combo->property("popup").value<QObject *>();
            // A second click is made only if the popup has not opened by then, because clicking an
            // open combo could close it again. The result of the inner wait is ignored: the loop
            // condition reads opened again, and after two failed tries the search for the option
            // fails instead.
            for (int intento = 0; intento < 2 && !popup->property("opened").toBool(); ++intento) {
                if (!v.desplazarHasta(combo) || !v.clic(combo))
                    return false;
                VentanaPrueba::esperar([&] { return popup->property("opened").toBool(); }, 1500);
            }
            return v.esperarTexto(opcion) && v.clicTexto(opcion)
                && v.esperar([&] { return combo->property("currentText").toString() == opcion; });
        };
        QVERIFY(elegir("selectorMarca", QStringLiteral("Nissan")));
        QVERIFY(elegir("selectorModelo", QStringLiteral("Versa")));
        QVERIFY(elegir("selectorAnio", QStringLiteral("2020")));
        QVERIFY(v.escribirEn(QStringLiteral("Precio de lista"), QStringLiteral("289,900")));

        // The catalogue lists versions for it: the picker, not free text.
        QVERIFY(!v.buscar(QStringLiteral("campoVersionLibreEntrada")));
        QQuickItem *version = v.esperarItem(QStringLiteral("botonVersion"));
        QVERIFY(version && v.desplazarHasta(version) && v.clic(version));
        QQuickItem *versiones = v.esperarItem(QStringLiteral("versiones"));
        QVERIFY(versiones && v.esperar([&] { return versiones->property("count").toInt() > 0; }));
        QVERIFY(v.clic(Tarea::filaEn(versiones, 0)));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));

        // Three photos from files, chosen together, shown as thumbnails; the
        // second made the main one.
        QQuickItem *elegirFotos = v.buscar(QStringLiteral("botonElegirFotos"));
        QVERIFY(v.desplazarHasta(elegirFotos) && v.clic(elegirFotos));
        QVERIFY2(v.elegirFotos(fotos), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return texto(elegirFotos) == QStringLiteral("Elegir fotos (%1)").arg(fotos.size()); }));
        // Walks the manual form for the visible thumbnails and sorts them by indice, since the
        // order of child items need not follow the order shown. If the form cannot be found,
        // juntar receives null and the list stays empty.
        const auto miniaturas = [&] {
            QList<QQuickItem *> celdas;
            const std::function<void(QQuickItem *)> juntar = [&](QQuickItem *i) {
                if (!i || !i->isVisible())
                    return;
                if (i->objectName() == QLatin1String("fotoPorSubir"))
                    celdas << i;
                for (QQuickItem *h : i->childItems())
                    juntar(h);
            };
            juntar(v.buscar(QStringLiteral("manualImport")));
            std::sort(celdas.begin(), celdas.end(), [](QQuickItem *a, QQuickItem *b) {
                return a->property("indice").toInt() < b->property("indice").toInt();
            });
            return celdas;
        };
        QVERIFY(v.esperar([&] { return miniaturas().size() == 3; }));
        // Here clave stays with the photo while indice is its place. The key found at place 1 is
        // remembered, and after the menu action that same key must be at place 0.
        const int segunda = miniaturas().at(1)->property("clave").toInt();
        QVERIFY(v.desplazarHasta(miniaturas().at(1)) && v.clic(miniaturas().at(1), Qt::RightButton));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Poner primera (principal)"))));
        QVERIFY(v.esperar([&] {
            const QList<QQuickItem *> celdas = miniaturas();
            return !celdas.isEmpty() && celdas.constFirst()->property("clave").toInt() == segunda;
        }));

        // Reviewed and uploaded: the created unit's screen.
        QQuickItem *revisar = v.buscar(QStringLiteral("botonRevisar"));
        // The button stays disabled while something required is missing, so on failure the message
        // shows the form's own list of missing fields.
        QVERIFY2(v.esperar([&] { return revisar->isEnabled(); }), qPrintable(texto(v.buscar(QStringLiteral("camposFaltantes")))));
        QVERIFY(v.desplazarHasta(revisar) && v.clic(revisar));
        QVERIFY2(subirAhora(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("vehiculoCreado"), 20000));
        QCOMPARE(v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")), 1);
        // The photos travel in a request of their own, after the one that creates the vehicle, so
        // they are awaited separately even though the created unit's screen is already shown.
        QVERIFY(v.esperar([&] {
            for (const PeticionGrabada &p : v.recibidas("POST", QStringLiteral("/v1/inventory/")))
                if (p.ruta.endsWith(QStringLiteral("/fotos")))
                    return true;
            return false;
        }, 20000));

        // The "Manual" link again: a fresh form on top.
        v.app->atajos()->abrir(QStringLiteral("velocarainventario://manual"));
        QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
        QPointer<QQuickItem> nuevo;
        // Assigned anew on each try and reset to null whenever the page on top is something else,
        // so it ends up holding the form that the link brought up.
        QVERIFY(pila && v.esperar([&] {
            auto *arriba = pila->property("currentItem").value<QQuickItem *>();
            nuevo = arriba && arriba->objectName() == QLatin1String("manualImport") ? arriba : nullptr;
            return nuevo != nullptr;
        }));
        // Searched inside the page on top, because an earlier form with an item of the same name
        // would give the old brand.
        QPointer<QQuickItem> marca = VentanaPrueba::buscarEn(nuevo, QStringLiteral("selectorMarcaCombo"));
        QVERIFY(marca);
        // No brand chosen: the picker shows its prompt.
        QVERIFY(v.esperar([&] { return marca && marca->property("currentText").toString() == QStringLiteral("Elegir…"); }));
        QCOMPARE(texto(v.campo(QStringLiteral("Precio de lista"), nuevo)), QString());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 8. Intake by ad: what was read, its corrections and warnings; a second
    // ad, of another car, whose resolution fails keeps nothing of the first:
    // no field, price, description, warning, correction or validated mark.
    void altaPorAnuncio()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Por anuncio")));
        QQuickItem *anuncio = v.esperarItem(QStringLiteral("textoAnuncio"));
        QVERIFY(anuncio && v.clic(anuncio));
        // The misspelt "Nisan" is needed: the correction notice expected below exists only because
        // the ad does not write the brand properly.
        v.escribir(QStringLiteral("Vendo Nisan Versa 2020, 45,000 km, automático, color blanco, factura original. "
                                  "Precio $189,000"));
        QVERIFY(v.clicTexto(QStringLiteral("Extraer datos")));
        QVERIFY(v.esperarItem(QStringLiteral("seccionValidado"), pruebas::kEspera));
        QVERIFY(v.esperar([&] { return texto(v.buscar(QStringLiteral("filaMarcaReconocida"))).startsWith(QStringLiteral("Nissan Versa")); }));
        const QString correccion = QStringLiteral("Corregí «Nisan» por Nissan — confírmalo");
        const QString advertencia = QStringLiteral("No se encontró la versión; elige una de las alternativas.");
        QVERIFY(v.esperarTexto(correccion));
        QVERIFY(v.esperarTexto(advertencia));
        // The ad says "$189,000" and the field must hold just the digits, 189000. Waiting for this
        // also lets the form fill before the plain comparisons that follow.
        QVERIFY(v.esperar([&] { return texto(v.campo(QStringLiteral("Precio de lista"))) == QStringLiteral("189000"); }));
        QCOMPARE(texto(v.campo(QStringLiteral("Color exterior"))), QStringLiteral("Blanco"));
        QCOMPARE(texto(v.campo(QStringLiteral("Tipo de factura (Agencia/Seminuevos)"))), QStringLiteral("Original"));
        // The description keeps the seller's words, so the uncorrected spelling stays here
        // although the brand was recognised as Nissan.
        QVERIFY(texto(v.buscar(QStringLiteral("campoDescripcion"))).contains(QStringLiteral("Nisan Versa")));

        // A second ad, of another car, whose resolution the server cannot give.
        v.demo.cuando("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"),
                      RespuestaPrueba::json(R"({"message":"El servicio no está disponible."})", 503));
        // The click puts the focus in the ad's text, so that Ctrl+A and Delete clear this box;
        // otherwise the second ad would be added to the first.
        QVERIFY(v.clic(anuncio));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.tecla(Qt::Key_Delete);
        const QString segundo = QStringLiteral("Se vende camioneta Foton 2020, 12,000 km");
        v.escribir(segundo);
        // The first ad has already caused such a request, so the count is taken before the click
        // and must grow. Waiting for "at least one" would be satisfied at once.
        const int antes = v.cuantasRecibidas("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"));
        QVERIFY(v.clicTexto(QStringLiteral("Extraer datos")));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("POST", QStringLiteral("/v1/catalogos/resolver-anuncio")) > antes; }));
        // The mileage is still read from the new text although the resolution failed. The first ad
        // said 45,000, so 12000 shows that the second result is in the form and that the
        // comparisons below do not read the old state.
        QVERIFY(v.esperar([&] { return texto(v.campo(QStringLiteral("Kilometraje"))) == QStringLiteral("12000"); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Extraer datos")));
        // The second ad mentions no price, colour, invoice or transmission, so a value in any of
        // these four fields could only be left over from the first. An empty text and a null
        // QString compare equal.
        QCOMPARE(texto(v.campo(QStringLiteral("Precio de lista"))), QString());
        QCOMPARE(texto(v.campo(QStringLiteral("Color exterior"))), QString());
        QCOMPARE(texto(v.campo(QStringLiteral("Tipo de factura (Agencia/Seminuevos)"))), QString());
        QCOMPARE(texto(v.campo(QStringLiteral("Transmisión (Manual/Automática/CVT)"))), QString());
        QCOMPARE(texto(v.buscar(QStringLiteral("campoDescripcion"))), segundo.trimmed());
        // Two different rows tell the outcome: the one for a recognised brand must be gone and the
        // one for an unrecognised brand shown.
        QVERIFY(!v.buscar(QStringLiteral("filaMarcaReconocida")));
        QVERIFY(v.buscar(QStringLiteral("filaMarcaNoReconocida")));
        QVERIFY(!v.buscarTexto(correccion));
        QVERIFY(!v.buscarTexto(advertencia));
        QPointer<QQuickItem> marca = v.buscar(QStringLiteral("selectorMarcaCombo"));
        QVERIFY(marca);
        QCOMPARE(marca->property("currentText").toString(), QStringLiteral("Elegir…"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 7. Intake by VIN: an invalid VIN says why; a valid one decodes and
    // fills the form; uploaded.
    void altaPorVin()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Por VIN")));
        QVERIFY(v.esperarItem(QStringLiteral("vinImport")));
        // An O is no VIN character: the server says why.
        QVERIFY2(v.escribirEn(QStringLiteral("Número de serie"), QStringLiteral("3N1CN8AE5ML81234O")), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Decodificar")));
        QQuickItem *error = v.esperarItem(QStringLiteral("errorDecodificar"));
        QVERIFY(error);
        QVERIFY(v.esperar([&] { return texto(error) == QStringLiteral("El VIN debe tener 17 letras y números (sin I, O ni Q)."); }));
        QVERIFY(!v.buscar(QStringLiteral("seccionDetectado")));

        QVERIFY(v.escribirEn(QStringLiteral("Número de serie"), QStringLiteral("3N1CN8AE5ML812345")));
        QVERIFY(v.clicTexto(QStringLiteral("Decodificar")));
        QVERIFY(v.esperarItem(QStringLiteral("seccionDetectado"), pruebas::kEspera));
        QVERIFY(v.esperarTexto(QStringLiteral("Nissan")));
        // Either way of clearing the message is accepted: the item may be hidden or left visible
        // with no text.
        QVERIFY(!error->isVisible() || texto(error).isEmpty());
        // This is the form's own VIN field, not the one typed into. The decoded number has to be
        // carried over to it, and it is what the upload sends.
        QVERIFY(v.esperar([&] { return texto(v.campo(QStringLiteral("VIN (opcional)"))) == QStringLiteral("3N1CN8AE5ML812345"); }));

        // What the VIN does not say, then "Revisar" and "Subir ahora".
        QVERIFY(v.escribirEn(QStringLiteral("Precio de lista"), QStringLiteral("289,900")));
        // Whether the version is free text depends on what the form offers for the decoded car, so
        // it is typed only where that field exists. In the other case nothing is done here and the
        // enabled "Revisar" below tells whether the form is complete.
        if (QQuickItem *libre = v.buscar(QStringLiteral("campoVersionLibreEntrada"))) {
            QVERIFY(v.desplazarHasta(libre) && v.clic(libre));
            v.escribir(QStringLiteral("Sense"));
        }
        QQuickItem *revisar = v.buscar(QStringLiteral("botonRevisar"));
        QVERIFY2(v.esperar([&] { return revisar->isEnabled(); }),
                 qPrintable(texto(v.buscar(QStringLiteral("camposFaltantes")))));
        QVERIFY(v.desplazarHasta(revisar) && v.clic(revisar));
        QVERIFY2(subirAhora(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("vehiculoCreado"), 20000));
        const QList<PeticionGrabada> altas = v.recibidas("POST", QStringLiteral("/api/vehicles"));
        QCOMPARE(altas.size(), 1);
        QCOMPARE(altas.constFirst().json().toObject().value(QStringLiteral("vin")).toString(), QStringLiteral("3N1CN8AE5ML812345"));
        // The typed "289,900" must arrive as the number 289900, under listPrice in this request;
        // the edit form sends its price as pricing.precioLista.
        QCOMPARE(altas.constFirst().json().toObject().value(QStringLiteral("listPrice")).toDouble(), 289900.0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 11. Unit control: a unit's location and keys; its workshop history and
    // a photo there, shown whole.
    void controlDeUnidades()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY2(abrirLlavesDeUnidad(v, QStringLiteral("VC-0008")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return texto(v.buscar(QStringLiteral("tituloLugar"))) == QStringLiteral("En taller"); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Taller Norte")));
        QVERIFY(v.buscar(QStringLiteral("seccionHistorialLlaves")));
        // The helper is given the unit as VC-0008, while the server's path knows it as veh-008.
        // Exactly one request is expected, so loading the keys twice would fail.
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("GET", QStringLiteral("/v1/inventory/veh-008/llaves")) == 1; }));

        // Its workshop history is reached from the unit's own form: back to the
        // menu, the inventory, the unit, "Ver estado, fotos y horas".
        v.tecla(Qt::Key_Escape);
        // Each Escape closes one screen, and the next is pressed only once that screen is gone;
        // two in quick succession could both land on the page that is still closing.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("ubicacionLlaves")); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("ubicacionUnidades")); }));
        QVERIFY(v.clicTexto(QStringLiteral("Inventario")));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY2(v.escribirEn(QStringLiteral("Buscar"), QStringLiteral("Onix")), qPrintable(v.ultimoError));
        QQuickItem *fila = nullptr;
        // Other vehicles may match "Onix" as well, so the row is accepted only by its id, the same
        // unit whose keys were seen above.
        QVERIFY(v.esperar([&] { return (fila = filaDeVehiculo(v, QStringLiteral("filaInventario"), QStringLiteral("veh-008"))); }));
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("editarVehiculo")));
        QQuickItem *verTaller = v.esperarItem(QStringLiteral("botonVerTaller"));
        // The order's photo, with its corners marked to see it whole.
        const QSize tamano(400, 100);
        RespuestaPrueba fotoAncha;
        fotoAncha.tipo = "image/png";
        fotoAncha.cuerpo = VentanaPrueba::fotoConEsquinas(tamano);
        // Set before the workshop page is opened, so that the first request for the photo already
        // gets this picture.
        v.demo.cuando("GET", QStringLiteral("/demo/taller/ft-1048-a.png"), fotoAncha);
        QVERIFY(verTaller && v.desplazarHasta(verTaller) && v.clic(verTaller));
        QVERIFY(v.esperarItem(QStringLiteral("tallerDelAuto")));
        QVERIFY(v.esperarItem(QStringLiteral("orden:ord-8")));
        QQuickItem *foto = v.buscar(QStringLiteral("foto:ft-1048-a"));
        QVERIFY(v.desplazarHasta(foto) && v.clic(foto));
        QQuickItem *imagen = v.esperarItem(QStringLiteral("imagenVisor"));
        QVERIFY(imagen);
        // Whole: the picture is loaded and fitted to the viewer, nothing of it cut.
        QVERIFY(v.esperar([&] { return imagen->property("cargada").toBool(); }, pruebas::kEspera));
        // Loaded and failed are separate flags, so both are checked before the pixels are judged.
        QVERIFY(!imagen->property("fallida").toBool());
        QString comoSeVe;
        // An empty answer means that the photo is fitted; otherwise it describes what is seen
        // instead. The assignment inside the wait keeps the last description as the failure
        // message.
        QVERIFY2(v.esperar([&] { return (comoSeVe = v.fotoAjustadaEn(imagen, tamano)).isEmpty(); }), qPrintable(comoSeVe));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("imagenVisor")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 14. Notifications: the inbox from the bell, one marked read, one deleted
    // after the question, one followed to its screen.
    void notificaciones()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNotificaciones"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaNotificaciones"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() == 15; }));

        // "Salieron las llaves del Corolla 2019" (unread, only news): a click marks it read.
        QVERIFY(v.esperar([&] {
            QQuickItem *f = v.buscar(QStringLiteral("fila:ntf-015"));
            return f && f->property("noLeida").toBool();
        }));
        QVERIFY(v.clicTexto(QStringLiteral("Salieron las llaves del Corolla 2019")));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("PATCH", QStringLiteral("/v1/notificaciones/ntf-015/leida")) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("fila:ntf-015"))->property("noLeida").toBool(); }));
        // This notice has no screen to lead to, so the click must leave the user in the inbox,
        // unlike the one followed at the end of the test.
        QVERIFY(v.buscar(QStringLiteral("notificacionesView")));

        // Its trash button asks; "Eliminar" deletes it.
        QVERIFY(v.clic(VentanaPrueba::buscarEn(v.buscar(QStringLiteral("fila:ntf-015")), QStringLiteral("botonEliminar"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarEliminar")));
        // The question is on screen and nothing may have been sent yet. The path is that of all
        // notifications, so deleting another one would be noticed too.
        QCOMPARE(v.cuantasRecibidas("DELETE", QStringLiteral("/v1/notificaciones")), 0);
        QVERIFY(v.clic(QStringLiteral("botonConfirmarEliminar")));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("DELETE", QStringLiteral("/v1/notificaciones/ntf-015")) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("fila:ntf-015")); }));
        // One fewer than the 15 counted at the start: the list itself has shrunk, and the row is
        // not merely hidden.
        QCOMPARE(lista->property("count").toInt(), 14);

        // "Nueva consigna: Jetta 2019" leads to the consignment appointments.
        QVERIFY(v.clicTexto(QStringLiteral("Nueva consigna: Jetta 2019")));
        QVERIFY(v.esperarItem(QStringLiteral("citasAgendaView")));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("GET", QStringLiteral("/v1/citas/consignacion")) >= 1; }));
        // Following a notification also marks it read, with no separate click for that; ntf-012 is
        // the one that leads to the appointments.
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("PATCH", QStringLiteral("/v1/notificaciones/ntf-012/leida")) == 1; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc include after the namespace has to stay
// and match this file's name; without it the class's meta-object code would be missing at link
// time.
VELOCARA_TEST_MAIN(TareasVenta)

} // namespace tst_tareas_venta

#include "tst_tareas_venta.moc"
