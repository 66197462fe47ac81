// The inventory lists on the real window over the demo server, driven as a
// user drives them: cards, rows, row menus, the sort menu and the photos
// switch are clicked; the lists must show the demo's vehicles with their
// thumbnails, ask the server what the controls say, and print no QML warning.

#include "ApoyoPruebas.h"
#include "ModeloVehiculos.h"
#include "ThumbnailImageView.h"
#include "VentanaPrueba.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QUrlQuery>

namespace tst_vistaslistas {

namespace {

// Walks the item tree depth first, each parent before its children. It appends to the caller's
// list without clearing it, so callers start from an empty one, and the item must not be null.
void juntarItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    items.append(item);
    for (QQuickItem *hijo : item->childItems())
        juntarItems(hijo, items);
}

// Maps the item's rectangle to scene coordinates and tests it against a rectangle from the origin
// to the window's size. A row cut by the window's edge still counts; an item of zero width or
// height does not, because QRectF::intersects is false for an empty rectangle.
bool enVentana(const VentanaPrueba &v, QQuickItem *item)
{
    return item->mapRectToScene(item->boundingRect()).intersects(QRectF(QPointF(0, 0), v.ventana->size()));
}

// Every shown item with that object name inside the window, top to bottom. A
// row put in the reuse pool stays "visible" (Qt only stops drawing it) with
// index -1: it is not shown.
QList<QQuickItem *> itemsDeNombre(const VentanaPrueba &v, const QString &nombre)
{
    QList<QQuickItem *> items;
    juntarItems(v.ventana->contentItem(), items);
    QList<QQuickItem *> r;
    // An item with no "index" property reads as an invalid QVariant, whose toInt() is 0, so plain
    // buttons and labels pass the index test and only an index below zero is left out.
    for (QQuickItem *item : items)
        if (item->objectName() == nombre && item->isVisible() && enVentana(v, item)
            && item->property("index").toInt() >= 0)
            r.append(item);
    // The tree order follows how items were created and stacked, not where they are drawn, and a
    // reused row can sit anywhere in it. Sorting by scene position makes element 0 the topmost
    // row, which the tests rely on when they take value(0) or filas[0].
    std::sort(r.begin(), r.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return r;
}

QList<ThumbnailImageView *> miniaturasVisibles(const VentanaPrueba &v)
{
    QList<QQuickItem *> items;
    juntarItems(v.ventana->contentItem(), items);
    QList<ThumbnailImageView *> r;
    for (QQuickItem *item : items) {
        auto *m = qobject_cast<ThumbnailImageView *>(item);
        // An item without a url has nothing to load, so a test waiting for it to finish would
        // never end well; it is left out here. The result keeps the tree's order, not the order on
        // screen.
        if (m && m->isVisible() && !m->url().isEmpty() && enVentana(v, m))
            r.append(m);
    }
    return r;
}

// The query of the last inventory page asked for.
QUrlQuery ultimaPagina(const ServidorPrueba &s)
{
    // Searches backwards so the newest match wins. The path must match exactly, so a PATCH or
    // DELETE on "/v1/inventory/" plus an id is passed over.
    for (qsizetype i = s.peticiones().size() - 1; i >= 0; --i)
        if (s.peticiones().at(i).ruta == QLatin1String("/v1/inventory"))
            return QUrlQuery(s.peticiones().at(i).query);
    // With no such request yet the query is empty and queryItemValue() gives an empty string, so a
    // wait that polls this simply tries again.
    return {};
}

// The shown rows of that name, once the list has drawn some.
QList<QQuickItem *> esperarFilas(const VentanaPrueba &v, const QString &nombre = QStringLiteral("filaInventario"))
{
    QList<QQuickItem *> filas;
    // The condition stores each poll's result in filas, so the rows returned are those of the last
    // look. On a timeout the list is empty, and callers that use value(0) then get a null pointer
    // to check.
    VentanaPrueba::esperar([&] { return !(filas = itemsDeNombre(v, nombre)).isEmpty(); });
    return filas;
}

// Reads the view's "count", which covers the rows loaded so far and not just those drawn. A null
// list gives -1, which keeps it apart from a list that exists but is empty (0).
int filasDe(QQuickItem *lista)
{
    return lista ? lista->property("count").toInt() : -1;
}

// Opens a list from its home card; the list, once it has rows.
QQuickItem *abrirLista(VentanaPrueba &v, const QString &tarjeta, const QString &lista)
{
    if (!v.clic(v.esperarItem(tarjeta)))
        return nullptr;
    // The list item can exist before its first page has arrived, so its appearance and its first
    // row are waited for separately. Null covers all three failures: the card was not clicked, the
    // list did not appear, or it stayed empty.
    QQuickItem *l = v.esperarItem(lista);
    if (!l || !v.esperar([&] { return filasDe(l) > 0; }))
        return nullptr;
    return l;
}

// Each shown row draws the model row at its index (a reused row never keeps
// an earlier row's texts).
bool filasAlDia(const VentanaPrueba &v, QQuickItem *lista, QString *falla)
{
    // The model is taken from the view's own "model" property, so rows are compared with what this
    // view is bound to. The cast gives null when the property holds something other than an item
    // model.
    auto *modelo = qobject_cast<QAbstractItemModel *>(lista->property("model").value<QObject *>());
    if (!modelo) {
        *falla = QStringLiteral("sin modelo");
        return false;
    }
    // Having no rows is a failure here, otherwise the loop below would pass without comparing
    // anything.
    const QList<QQuickItem *> filas = esperarFilas(v);
    if (filas.isEmpty()) {
        *falla = QStringLiteral("ninguna fila a la vista");
        return false;
    }
    for (QQuickItem *fila : filas) {
        const int i = fila->property("index").toInt();
        // The row's own index picks the model row: a delegate showing index 30 must carry the id
        // the model holds at row 30. A reused delegate that kept an earlier vehicle differs here.
        // Pooled rows with index -1 never get this far, since itemsDeNombre drops them.
        const QString esperado = modelo->data(modelo->index(i, 0), ModeloVehiculos::VehiculoIdRol).toString();
        if (fila->property("vehiculoId").toString() != esperado) {
            *falla = QStringLiteral("fila %1: %2 en lugar de %3").arg(i).arg(fila->property("vehiculoId").toString(), esperado);
            return false;
        }
    }
    return true;
}

} // namespace

// Each test opens its own VentanaPrueba as a local and ends by checking that the window collected
// no QML warnings, so a new test should do both. QtTest finds the tests through the private slots.
// Since Q_OBJECT is used in a .cpp, the .moc include at the end of the file is needed for the
// class to link.
class TestVistasListas : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test, so the home directory is prepared before a
    // window is opened.
    void initTestCase() { prepararHogarDePrueba(); }

    // The home menu's cards open these lists; their bar's back button returns.
    void elMenuAbreLasListas_data()
    {
        // Column names and types must match the QFETCH calls in the test below, which looks them
        // up by name at run time.
        QTest::addColumn<QString>("tarjeta");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("inventario") << "tarjeta:Inventario" << "listaInventario" << "Inventario";
        // Inventory and consignment use the same list object name, so finding the list does not
        // tell them apart; the title column does.
        QTest::newRow("consignación") << "tarjeta:Consignación" << "listaInventario" << "Consignación";
        QTest::newRow("fotos por auto") << "tarjeta:Fotos por auto" << "listaFotosPorAuto" << "Fotos por auto";
    }
    void elMenuAbreLasListas()
    {
        QFETCH(QString, tarjeta);
        QFETCH(QString, lista);
        QFETCH(QString, titulo);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(abrirLista(v, tarjeta, lista), qPrintable(v.ultimoError + v.avisos()));
        QCOMPARE(v.buscar(QStringLiteral("tituloPagina"))->property("text").toString(), titulo);
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonAtras"))));
        // Going back takes time, so the list's disappearance is polled. Only then is the home card
        // looked up, without waiting.
        QVERIFY(v.esperar([&] { return !v.buscar(lista); }));
        QVERIFY(v.buscar(tarjeta));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Thumbnails of the rows in view, fetched once; the wheel to the end asks
    // for page 2; reused rows draw their own vehicle.
    void elInventarioSeDibujaConSusFotos()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *lista = abrirLista(v, QStringLiteral("tarjeta:Inventario"), QStringLiteral("listaInventario"));
        QVERIFY(lista);
        // The demo's 36 vehicles come in pages: 25 rows first, the other 11 with page 2.
        QVERIFY(v.esperar([&] { return filasDe(lista) == 25; }));
        // Checked once the first page is complete and before any scrolling: page 2 must not be
        // asked for until the user nears the end.
        QCOMPARE(v.demo.cuantas("GET", QStringLiteral("/v1/inventory")), 1);
        // The thumbnails appear as rows are laid out, so at least five with a url are awaited
        // before each one in view is required to finish loading.
        QVERIFY(v.esperar([&] { return miniaturasVisibles(v).size() >= 5; }));
        for (ThumbnailImageView *m : miniaturasVisibles(v))
            QVERIFY2(v.esperar([&] { return m->cargada(); }), qPrintable(m->url()));
        QVERIFY(!v.buscar(QStringLiteral("textoVacio")));
        QVERIFY(!v.buscar(QStringLiteral("errorInventario")));
        v.captura(QStringLiteral("inventario.png"));

        // Negative wheel steps move towards the end. The loop stops as soon as page 2 has arrived,
        // and the limit of 60 turns keeps a list that never grows from hanging the test; the wait
        // after it then decides.
        for (int vuelta = 0; vuelta < 60 && filasDe(lista) < 36; ++vuelta)
            QVERIFY(v.rueda(lista, -5));
        QVERIFY(v.esperar([&] { return filasDe(lista) == 36; }));
        QString falla;
        // Each turn sends more rows through the reuse pool, so the rows are compared with the
        // model after every turn and not just at the end.
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            QVERIFY(v.rueda(lista, -10));
            QVERIFY2(filasAlDia(v, lista, &falla), qPrintable(falla));
        }
        QVERIFY(v.rueda(lista, 30)); // back to the top, through reused rows
        QVERIFY2(filasAlDia(v, lista, &falla), qPrintable(falla));
        // Two pages cover all 36 rows, so wheeling on at the end and returning to the top must not
        // have sent a third request.
        QCOMPARE(v.demo.cuantas("GET", QStringLiteral("/v1/inventory")), 2);

        // Reloaded in another order, its rows now come from the reuse pool:
        // the end of the list still brings page 2.
        QVERIFY(v.clic(v.buscar(QStringLiteral("filtrosInventarioMenu"))));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Precio: mayor a menor"))));
        // The menu has to be gone before the list is wheeled again, or an open popup could take
        // the wheel events.
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Precio: mayor a menor")); }));
        // Both halves matter: the third request shows the new order was asked for exactly once,
        // and the fall from 36 rows to 25 shows the list was restarted from page 1 rather than
        // appended to.
        QVERIFY(v.esperar([&] { return v.demo.cuantas("GET", QStringLiteral("/v1/inventory")) == 3 && filasDe(lista) == 25; }));
        for (int vuelta = 0; vuelta < 60 && filasDe(lista) < 36; ++vuelta)
            QVERIFY(v.rueda(lista, -5));
        QVERIFY(v.esperar([&] { return filasDe(lista) == 36; }));
        // The last request here is page 2 of the new order, so this proves that the sort is
        // carried on to later pages and not only sent with the first.
        QCOMPARE(ultimaPagina(v.demo).queryItemValue(QStringLiteral("sort")), QStringLiteral("price_desc"));
        QVERIFY2(filasAlDia(v, lista, &falla), qPrintable(falla));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Selection mode: select all, clear, pick two rows by clicking them, print
    // them into the preview and close it; the selection stays.
    void seleccionarEImprimirDesdeLaPantalla()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *lista = abrirLista(v, QStringLiteral("tarjeta:Inventario"), QStringLiteral("listaInventario"));
        QVERIFY(lista);
        QVERIFY(!v.buscar(QStringLiteral("botonImprimirFicha")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonModoSeleccion"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeleccionarTodos"))));
        QQuickItem *imprimir = v.esperarItem(QStringLiteral("botonImprimirFicha"));
        QVERIFY(imprimir);
        // "Select all" covers the rows loaded so far, hence 25, the first page, and not the demo's
        // 36.
        QVERIFY(v.esperar([&] { return imprimir->property("text").toString() == QStringLiteral("Imprimir ficha (25)"); }));
        v.captura(QStringLiteral("inventario-seleccion.png"));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonQuitarSeleccion"))));
        // With nothing selected the print button leaves the screen, as it was before selection
        // mode began.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonImprimirFicha")); }));

        // These pointers are used until the end of the test. That holds because nothing scrolls or
        // reloads the list in between, so the same delegates keep showing the same vehicles.
        const QList<QQuickItem *> filas = esperarFilas(v);
        QVERIFY(filas.size() >= 2);
        QVERIFY(v.clic(filas[0]));
        QVERIFY(v.clic(filas[1]));
        QVERIFY(v.esperar([&] { return filas[0]->property("seleccionado").toBool() && filas[1]->property("seleccionado").toBool(); }));
        QVERIFY(!v.buscar(QStringLiteral("editarVehiculo"))); // in selection mode a click selects, it opens nothing
        // Looked up again because the button went away when the selection was cleared; the earlier
        // pointer may no longer be the one shown.
        imprimir = v.esperarItem(QStringLiteral("botonImprimirFicha"));
        QVERIFY(imprimir);
        QCOMPARE(imprimir->property("text").toString(), QStringLiteral("Imprimir ficha (2)"));

        QVERIFY(v.clic(imprimir));
        // The preview gets a longer limit than the default wait, both for its close button and for
        // its pages.
        QQuickItem *cerrar = v.esperarItem(QStringLiteral("botonCerrar"), 20000);
        QVERIFY2(cerrar, qPrintable(v.avisos()));
        QVERIFY(v.esperarItem(QStringLiteral("paginasFichas"), 20000));
        QVERIFY(v.clic(cerrar));
        // The preview must be gone first, so the selection is read from the list after the return
        // to it.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginasFichas")); }));
        QVERIFY(filas[0]->property("seleccionado").toBool() && filas[1]->property("seleccionado").toBool());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Vendido" from a row's menu (right click) opens the sale sheet; typed
    // and confirmed, that vehicle is marked sold and its row shows it.
    void venderDesdeLaFila()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirLista(v, QStringLiteral("tarjeta:Inventario"), QStringLiteral("listaInventario")));
        QQuickItem *fila = esperarFilas(v).value(0);
        QVERIFY(fila);
        // The id and title are copied now, because the list may redraw or reuse this delegate once
        // the sale goes through. From here on the vehicle is followed by its id.
        const QString id = fila->property("vehiculoId").toString();
        const QString titulo = fila->property("titulo").toString();
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accionVendido"))), qPrintable(v.ultimoError));

        QQuickItem *tituloAuto = v.esperarItem(QStringLiteral("tituloAuto"));
        QVERIFY(tituloAuto);
        QVERIFY(tituloAuto->property("text").toString().startsWith(titulo + QStringLiteral(" \u00B7 ")));
        // The price field stays where it is when the seller suggestions arrive.
        QQuickItem *precio = v.buscar(QStringLiteral("campoPrecio"));
        // Recorded before the suggestions are waited for, so that any shift they cause can be
        // measured.
        const QPointF dondeEstaba = precio->mapToScene(QPointF(0, 0));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("sugerencias")) != nullptr; }));
        // Polled rather than compared once: a field that moves briefly while the layout settles is
        // accepted, one that comes to rest elsewhere is not.
        QVERIFY(v.esperar([&] { return precio->mapToScene(QPointF(0, 0)) == dondeEstaba; }));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoNombre"))));
        v.escribir(QStringLiteral("Ana Torres"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPrecio"))));
        // Typed with a currency sign, a thousands comma and a trailing zero on purpose: the
        // request checked below must carry the plain number 245000.5.
        v.escribir(QStringLiteral("$245,000.50"));
        QQuickItem *confirmar = v.buscar(QStringLiteral("botonConfirmar"));
        QCOMPARE(confirmar->property("text").toString(), QStringLiteral("Guardar"));
        v.captura(QStringLiteral("inventario-venta.png"));
        // The button is enabled only once the sheet accepts the input, and a click before that
        // would send nothing.
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        QVERIFY2(v.clic(QStringLiteral("botonConfirmar")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("PATCH", QStringLiteral("/v1/inventory/") + id) == 1; }));
        // Keeps the last PATCH in the log. The wait above has just seen exactly one for this
        // vehicle.
        PeticionGrabada patch;
        for (const PeticionGrabada &p : v.demo.peticiones())
            if (p.metodo == "PATCH")
                patch = p;
        // The whole "status" object is compared, so a missing key, an extra key or a price sent as
        // text fails. Fields outside "status" are not looked at.
        QCOMPARE(patch.json().toObject().value("status").toObject(),
                 (QJsonObject{{"estado", "VENDIDO"}, {"vendidoPor", "Ana Torres"}, {"precioVentaFinal", 245000.5}}));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));
        // The rows are fetched anew on each poll and matched by id, so the check does not depend
        // on the old delegate still showing this vehicle. While the row is not on screen the
        // answer is false and the wait goes on.
        QVERIFY(v.esperar([&] {
            const QList<QQuickItem *> filas = itemsDeNombre(v, QStringLiteral("filaInventario"));
            for (QQuickItem *f : filas)
                if (f->property("vehiculoId").toString() == id)
                    return f->property("vendido").toBool();
            return false;
        }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A sale on its way when another account is added or made active: both
    // ask first, naming the sale (never saying input is lost). Its refusal,
    // arriving under the other account, is not told there and waits for its
    // own account, where it is told once that one is active again.
    void unaVentaRechazadaTrasCambiarDeCuenta()
    {
        VentanaPrueba v;
        // The second account is added before the window opens, so it is already there when the
        // account list is shown.
        const Perfil otra = v.agregarOtraAgencia();
        QVERIFY(v.abrir());
        const QString propia = v.app->nombreCuenta();
        QVERIFY(abrirLista(v, QStringLiteral("tarjeta:Inventario"), QStringLiteral("listaInventario")));
        QQuickItem *fila = esperarFilas(v).value(0);
        QVERIFY(fila);
        const QString id = fila->property("vehiculoId").toString();
        const QString titulo = fila->property("titulo").toString();
        // The 409 reply is prepared but held back: the server records the request and answers only
        // at soltarRetenidas(). That keeps the sale on its way for as long as the steps between
        // need it. The rule is set for this vehicle's path only.
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"Ese auto ya se vendió en otra sucursal."})", 409);
        rechazo.retenida = true;
        v.demo.cuando("PATCH", QStringLiteral("/v1/inventory/") + id, rechazo);
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accionVendido"))), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("campoNombre"))));
        v.escribir(QStringLiteral("Ana Torres"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPrecio"))));
        v.escribir(QStringLiteral("245000.5"));
        QQuickItem *confirmar = v.buscar(QStringLiteral("botonConfirmar"));
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        QVERIFY(v.clic(confirmar));
        // One held reply means the PATCH has reached the server, so from here the sale is truly in
        // flight.
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        // No key is pressed: the sheet must go away while the reply is still held.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("vendidoPorSheet")); }));

        QObject *pregunta = v.ventana->findChild<QObject *>(QStringLiteral("preguntaDescartarCierre"));
        QVERIFY(pregunta);
        // Waits for the dialog to open, whereas textoPregunta reads its text at once. Call this
        // one first, or the text may belong to an earlier question.
        const auto preguntaAbierta = [&] {
            return v.esperar([&] { return pregunta->property("opened").toBool(); });
        };
        const auto textoPregunta = [&] { return pregunta->property("texto").toString(); };
        // Back in the menu, "Agregar cuenta" asks first; staying opens no sign-in.
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))));
        QVERIFY(preguntaAbierta());
        QVERIFY2(textoPregunta().startsWith(QStringLiteral("Se está enviando la venta de ") + titulo), qPrintable(textoPregunta()));
        // The typed data has already been sent, so the question must not use the wording for lost
        // input.
        QVERIFY2(!textoPregunta().contains(QStringLiteral("se pierde")), qPrintable(textoPregunta()));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !pregunta->property("opened").toBool(); }));
        // The sign-in sheet may not have been created yet or may exist hidden; either way it was
        // not opened.
        QObject *hojaLogin = v.ventana->findChild<QObject *>(QStringLiteral("hojaAgregarCuenta"));
        QVERIFY(!hojaLogin || !hojaLogin->property("visible").toBool());

        // The other account's row asks the same; going on switches.
        QQuickItem *filaOtra = v.esperarTexto(otra.nombre);
        QVERIFY(filaOtra && v.clic(filaOtra));
        QVERIFY(preguntaAbierta());
        QVERIFY2(textoPregunta().startsWith(QStringLiteral("Se está enviando la venta de ") + titulo), qPrintable(textoPregunta()));
        // In this dialog the discard button means "go on", so it lets the switch proceed although
        // the sale is still in flight.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return v.app->nombreCuenta() == otra.nombre; }));

        // Signing the first account out from here names its sale on its way.
        QVERIFY(v.esperar([&] {
            // The accounts view may be destroyed or merely hidden when it closes; both count as
            // gone. The accounts button is clicked again only after that.
            const QObject *cuentas = v.ventana->findChild<QObject *>(QStringLiteral("profilesView"));
            return !cuentas || !cuentas->property("visible").toBool();
        }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))));
        QQuickItem *filaA = v.esperarTexto(propia);
        QVERIFY(filaA);
        // The search finds the label with the account's name, not its row. Climbing to the nearest
        // button gives the row, so "Cerrar sesión" is then searched inside it and the other
        // account's entry cannot be hit. Past the root filaA becomes null and the check below
        // fails.
        while (filaA && !filaA->inherits("QQuickAbstractButton"))
            filaA = filaA->parentItem();
        QVERIFY(filaA);
        QVERIFY(v.clic(VentanaPrueba::buscarTextoEn(filaA, QStringLiteral("Cerrar sesión"))));
        QQuickItem *enCierre = v.esperarItem(QStringLiteral("avisoEnvioCierre"));
        QVERIFY(enCierre);
        QVERIFY2(enCierre->property("text").toString().startsWith(QStringLiteral("Se está enviando la venta de ") + titulo),
                 qPrintable(enCierre->property("text").toString()));
        // This Escape turns down the sign-out; the second one, after both accounts are seen to be
        // still stored, leaves the accounts view.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("avisoEnvioCierre")); }));
        QCOMPARE(v.repo->loadAll().size(), 2);
        v.tecla(Qt::Key_Escape);

        // Refused now: the other account is not told.
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        // The refusal must have been handled before its notice is looked for, otherwise finding
        // none would prove nothing.
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
        QVERIFY(!v.app->envios()->hayAvisos());
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));

        // Back on its own account, the refusal is told.
        QVERIFY(v.esperar([&] {
            const QObject *cuentas = v.ventana->findChild<QObject *>(QStringLiteral("profilesView"));
            return !cuentas || !cuentas->property("visible").toBool();
        }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))));
        QQuickItem *filaPropia = v.esperarTexto(propia);
        QVERIFY(filaPropia && v.clic(filaPropia));
        QVERIFY(v.esperar([&] { return v.app->nombreCuenta() == propia; }));
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        // The notice opens with the vehicle's title and ends with the message from the 409 body,
        // so both ends are checked and the wording between them is left free.
        QVERIFY2(texto.startsWith(QStringLiteral("No se guardó la venta de ") + titulo), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(" Ese auto ya se vendió en otra sucursal.")), qPrintable(texto));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A sale refused once its sheet closed: quitting meanwhile asks first
    // ("Se está enviando…"), the refusal is told below the page naming the
    // vehicle, and "Reabrir" brings the sheet back with the name, the price
    // and the reason; confirmed again, the sale goes out again.
    void unaVentaRechazadaTrasCerrarSuHoja()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirLista(v, QStringLiteral("tarjeta:Inventario"), QStringLiteral("listaInventario")));
        QQuickItem *fila = esperarFilas(v).value(0);
        QVERIFY(fila);
        const QString id = fila->property("vehiculoId").toString();
        const QString titulo = fila->property("titulo").toString();
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"Ese auto ya se vendió en otra sucursal."})", 409);
        rechazo.retenida = true;
        // Installed before the sale is confirmed, so the very first PATCH for this vehicle meets
        // the held refusal.
        v.demo.cuando("PATCH", QStringLiteral("/v1/inventory/") + id, rechazo);
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accionVendido"))), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("campoNombre"))));
        v.escribir(QStringLiteral("Ana Torres"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPrecio"))));
        v.escribir(QStringLiteral("245000.5"));
        QQuickItem *confirmar = v.buscar(QStringLiteral("botonConfirmar"));
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        QVERIFY(v.clic(confirmar));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("vendidoPorSheet")); }));

        // Quitting now would cut it: the window asks first.
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        // Declared outside the lambda because the steps after the wait use it too. The condition
        // looks it up on each poll and accepts it only when it is open.
        QObject *pregunta = nullptr;
        QVERIFY(v.esperar([&] {
            pregunta = v.ventana->findChild<QObject *>(QStringLiteral("preguntaDescartarCierre"));
            return pregunta && pregunta->property("opened").toBool();
        }));
        QVERIFY2(pregunta->property("texto").toString().startsWith(QStringLiteral("Se está enviando la venta de ") + titulo),
                 qPrintable(pregunta->property("texto").toString()));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !pregunta->property("opened").toBool(); }));
        // Staying must cancel the quit itself and not just close the question.
        QVERIFY(v.ventana->isVisible());

        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(QStringLiteral("No se guardó la venta de ") + titulo), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(" Ese auto ya se vendió en otra sucursal.")), qPrintable(texto));

        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        QQuickItem *nombre = v.esperarItem(QStringLiteral("campoNombre"));
        QVERIFY(nombre);
        // The reopened sheet is filled after it appears, so the name is awaited; the price, title
        // and reason are then read at once. The price must return as typed, "245000.5".
        QVERIFY(v.esperar([&] { return nombre->property("text").toString() == QStringLiteral("Ana Torres"); }));
        QCOMPARE(v.textoDe(QStringLiteral("campoPrecio")), QStringLiteral("245000.5"));
        QVERIFY(v.textoDe(QStringLiteral("tituloAuto")).startsWith(titulo + QStringLiteral(" \u00B7 ")));
        QCOMPARE(v.textoDe(QStringLiteral("errorVenta")), QStringLiteral("Ese auto ya se vendió en otra sucursal."));
        // Reopening the sale uses up its notice, so it is not told twice.
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        // What came back is typed input: leaving asks, naming it.
        QVERIFY2(v.escapePreguntaDiciendo(QStringLiteral("Lo que escribiste se pierde.")), qPrintable(v.ultimoError));

        // Sent again, this time accepted.
        v.demo.cuando("PATCH", QStringLiteral("/v1/inventory/") + id, RespuestaPrueba::json(R"({"id":"x"})"));
        // Clicked without reopening anything, so the sheet must have survived the Escape and its
        // question just before.
        QVERIFY(v.clic(QStringLiteral("botonConfirmar")));
        // The count includes the refused attempt: one PATCH then, one now.
        QVERIFY(v.esperar([&] { return v.demo.cuantas("PATCH", QStringLiteral("/v1/inventory/") + id) == 2; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("vendidoPorSheet")); }));
        // Waits for the activity to end first, so that a late notice would be caught by the next
        // check.
        QVERIFY(v.esperarInactiva());
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A click on a row opens its edit form in the same stack, by the keyboard too.
    void unaFilaAbreSuEdicion()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *lista = abrirLista(v, QStringLiteral("tarjeta:Inventario"), QStringLiteral("listaInventario"));
        QVERIFY(lista);
        QQuickItem *fila = esperarFilas(v).value(0);
        QVERIFY(fila);
        const QString titulo = fila->property("titulo").toString();
        QVERIFY(v.clic(fila));
        QQuickItem *edicion = v.esperarItem(QStringLiteral("editarVehiculo"));
        QVERIFY(edicion);
        // The vehicle's title may be shown as a text or be part of the page's own title; either
        // will do. The second is read only if the first wait runs out.
        QVERIFY(v.esperarTexto(titulo) || edicion->property("title").toString().contains(titulo));
        v.tecla(Qt::Key_Escape);
        // Nothing was typed, so a single Escape leaves the form without a question.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));

        // Tab into the list, Enter on the current row.
        QVERIFY(v.tabHasta(lista));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("editarVehiculo")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A sold vehicle's menu offers no "Vendido"; it still offers "Eliminar…".
    void unVendidoNoOfreceVendido()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirLista(v, QStringLiteral("tarjeta:Inventario"), QStringLiteral("listaInventario")));
        QQuickItem *fila = esperarFilas(v).value(0);
        QVERIFY(fila);
        const QString id = fila->property("vehiculoId").toString();
        // Sold through its own menu first.
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accionVendido"))), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("campoNombre"))));
        v.escribir(QStringLiteral("Ana Torres"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPrecio"))));
        v.escribir(QStringLiteral("245000"));
        QQuickItem *confirmar = v.buscar(QStringLiteral("botonConfirmar"));
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        QVERIFY(v.clic(confirmar));
        QQuickItem *vendido = nullptr;
        // Waits until this vehicle's row is drawn as sold and keeps that delegate, since it need
        // not be the one first clicked.
        QVERIFY(v.esperar([&] {
            for (QQuickItem *f : itemsDeNombre(v, QStringLiteral("filaInventario")))
                if (f->property("vehiculoId").toString() == id && f->property("vendido").toBool())
                    vendido = f;
            return vendido != nullptr;
        }));
        // The sheet must be gone before the right click, so that the click reaches the row.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));
        QVERIFY(v.clic(vendido, Qt::RightButton));
        // Waiting for "Eliminar…" proves that the menu is open; only then does the absence of
        // "Vendido" mean something.
        QVERIFY(v.esperarItem(QStringLiteral("accionEliminar")));
        QVERIFY(!v.buscar(QStringLiteral("accionVendido")));
        v.tecla(Qt::Key_Escape);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Eliminar…" from the row's menu asks first, then deletes that vehicle.
    void eliminarDesdeLaFilaPideConfirmacion()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *lista = abrirLista(v, QStringLiteral("tarjeta:Inventario"), QStringLiteral("listaInventario"));
        QVERIFY(lista);
        // The first page must be complete, so that the row taken next is not replaced by rows
        // still arriving.
        QVERIFY(v.esperar([&] { return filasDe(lista) == 25; }));
        QQuickItem *fila = esperarFilas(v).value(0);
        const QString id = fila->property("vehiculoId").toString();
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY(v.esperarItem(QStringLiteral("accionVendido"))->isEnabled()); // not sold
        QVERIFY(v.clic(v.buscar(QStringLiteral("accionEliminar"))));
        QQuickItem *si = v.esperarItem(QStringLiteral("botonConfirmarEliminar"));
        QVERIFY(si);
        QCOMPARE(v.demo.cuantas("DELETE", QStringLiteral("/v1/inventory/") + id), 0); // asked, not yet sent
        v.captura(QStringLiteral("inventario-eliminar.png"));
        QVERIFY(v.clic(si));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("DELETE", QStringLiteral("/v1/inventory/") + id) == 1; }));
        // Passes once no row in the window has the deleted id. The check after it makes sure that
        // the list did not end in its error state.
        QVERIFY(v.esperar([&] {
            for (QQuickItem *f : itemsDeNombre(v, QStringLiteral("filaInventario")))
                if (f->property("vehiculoId").toString() == id)
                    return false;
            return true;
        }));
        QVERIFY(!v.buscar(QStringLiteral("errorInventario")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The sort menu: its entries, a choice that asks the server in that order
    // and marks the button, and the reset back to the default.
    void elMenuDeOrdenCambiaLaLista()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirLista(v, QStringLiteral("tarjeta:Fotos por auto"), QStringLiteral("listaFotosPorAuto")));
        QQuickItem *simbolo = v.buscar(QStringLiteral("simboloOrden"));
        QVERIFY(simbolo);
        // The symbol tells the state of the sort: outlined for the default order, the ".fill"
        // variant for any other choice made here.
        QCOMPARE(simbolo->property("nombre").toString(), "line.3.horizontal.decrease.circle");
        QVERIFY(v.clic(v.buscar(QStringLiteral("filtrosInventarioMenu"))));
        // This entry is awaited, so the others can be looked up at once below. It is kept to be
        // clicked after the menu has been inspected and captured.
        QQuickItem *precioMayor = v.esperarTexto(QStringLiteral("Precio: mayor a menor"));
        QVERIFY(precioMayor);
        for (const char *entrada : {"Ordenar por", "Más recientes primero", "Más antiguos primero", "Precio: menor a mayor",
                                    "Año modelo: más nuevo"})
            QVERIFY2(v.buscarTexto(QString::fromUtf8(entrada)), entrada);
        QVERIFY(!v.buscar(QStringLiteral("restablecerOrden"))); // only away from the default
        v.captura(QStringLiteral("menu-orden.png"));
        QVERIFY(v.clic(precioMayor));
        QVERIFY(v.esperar([&] { return ultimaPagina(v.demo).queryItemValue(QStringLiteral("sort")) == QLatin1String("price_desc"); }));
        QVERIFY(v.esperar([&] { return simbolo->property("nombre").toString() == QLatin1String("line.3.horizontal.decrease.circle.fill"); }));
        // The menu must have closed before its button is clicked again, or that click could merely
        // dismiss it.
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Precio: mayor a menor")); }));

        QVERIFY(v.clic(v.buscar(QStringLiteral("filtrosInventarioMenu"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("restablecerOrden"))));
        // The reset sends the default order by name, "added_desc", rather than leaving the
        // parameter out.
        QVERIFY(v.esperar([&] { return ultimaPagina(v.demo).queryItemValue(QStringLiteral("sort")) == QLatin1String("added_desc"); }));
        QVERIFY(v.esperar([&] { return simbolo->property("nombre").toString() == QLatin1String("line.3.horizontal.decrease.circle"); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Consignment shows only consigned vehicles, its advisor picker and the
    // required-documents row, which opens its page.
    void laConsignacionMuestraSusSecciones()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *lista = abrirLista(v, QStringLiteral("tarjeta:Consignación"), QStringLiteral("listaInventario"));
        QVERIFY(lista);
        // Needs no wait, because abrirLista returns only once rows have arrived, so the request is
        // already in the log. It is this filter that limits the list; the rows themselves are not
        // inspected.
        QCOMPARE(ultimaPagina(v.demo).queryItemValue(QStringLiteral("piso")), QStringLiteral("CONSIGNA"));
        QVERIFY(v.esperarItem(QStringLiteral("selectorAsesor")));
        v.captura(QStringLiteral("consignacion.png"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("filaDocumentosRequeridos"))));
        QVERIFY(v.esperarItem(QStringLiteral("documentosConsignaView")));

        // Its documents, short and long, have their actions button at the
        // same place, inside the window, and their names elide.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("nuevoDocumento"))));
        // Four times 25 characters less the trailing space gives 99, long enough to need eliding
        // in its row.
        const QString largo = QStringLiteral("Comprobante de domicilio ").repeated(4).trimmed();
        v.escribir(largo);
        QVERIFY(v.clic(QStringLiteral("botonAgregarDocumento")));
        QList<QQuickItem *> filas;
        QVERIFY(v.esperar([&] {
            // Emptied on each poll so that matches from earlier looks do not pile up. The wait
            // ends when there are at least three documents and the last one carries the new name.
            filas.clear();
            VentanaPrueba::juntar(v.buscar(QStringLiteral("documentosConsignaView")), [](QQuickItem *i) {
                return i->objectName().startsWith(QLatin1String("documento_"));
            }, filas);
            return filas.size() > 2 && VentanaPrueba::buscarTextoEn(filas.last(), largo);
        }));
        const auto acciones = [](QQuickItem *fila) { return VentanaPrueba::buscarEn(fila, QStringLiteral("botonAcciones")); };
        QVERIFY(acciones(filas.first()));
        // The first row's button sets the reference position that every other row must share,
        // whatever the length of its name.
        const qreal x = acciones(filas.first())->mapToScene(QPointF()).x();
        for (QQuickItem *fila : std::as_const(filas)) {
            QQuickItem *boton = acciones(fila);
            QVERIFY(boton);
            QCOMPARE(boton->mapToScene(QPointF()).x(), x);
            // Maps the button's right edge, not its left, so a button partly pushed out of the
            // window fails.
            QVERIFY(boton->mapToScene(QPointF(boton->width(), 0)).x() <= v.ventana->width());
        }
        QQuickItem *nombre = VentanaPrueba::buscarTextoEn(filas.last(), largo);
        // contentWidth is the width of the text as laid out, after eliding. If it exceeded the
        // item's width, the name would run on under the actions button.
        QVERIFY(nombre->property("contentWidth").toReal() <= nombre->width());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Fotos por auto": the switch asks only for vehicles without photos.
    void fotosPorAutoConSuInterruptor()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *lista = abrirLista(v, QStringLiteral("tarjeta:Fotos por auto"), QStringLiteral("listaFotosPorAuto"));
        QVERIFY(lista);
        // The full page of 25 is the baseline that makes "fewer than 25" below a sign of the
        // filter.
        QVERIFY(v.esperar([&] { return filasDe(lista) == 25; }));
        v.captura(QStringLiteral("fotos-por-auto.png"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("interruptorSinFotos"))));
        QVERIFY(v.esperar([&] { return ultimaPagina(v.demo).queryItemValue(QStringLiteral("hasPhotos")) == QLatin1String("false"); }));
        // The lower bound keeps the loop below from having no rows to check; the upper one shows
        // that the list was really reloaded with the filter.
        QVERIFY(v.esperar([&] { return filasDe(lista) > 0 && filasDe(lista) < 25; }));
        // The space before the zero matters: " 0 fotos" does not match the end of "10 fotos",
        // which "0 fotos" alone would accept.
        for (QQuickItem *fila : esperarFilas(v, QStringLiteral("filaFotosPorAuto")))
            QVERIFY2(fila->property("lineaFotos").toString().endsWith(QLatin1String(" 0 fotos")), qPrintable(fila->property("lineaFotos").toString()));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestVistasListas)

} // namespace tst_vistaslistas

#include "tst_vistaslistas.moc"
