// The stock tab of the demo workshop, used with mouse and keyboard: the low
// stock apart, the search, a new article, an entry, the article's data,
// deleting under a search, and a save that fails.

#include "AlmacenDemo.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "DiscoLleno.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace tst_almacenview {

using namespace Varteko;

namespace {
QStringList nombres(VentanaPrueba &v, const QString &fila)
{
    QStringList r;
    for (QQuickItem *f : v.todos(fila))
        if (const QQuickItem *nombre = VentanaPrueba::buscarEn(f, QStringLiteral("nombreArticulo")))
            r << nombre->property("text").toString();
    return r;
}

// The row of the list `fila` ("filaPorSurtir", "filaArticulo") that shows this article.
QQuickItem *filaDe(VentanaPrueba &v, const QString &fila, const QString &articulo)
{
    for (QQuickItem *f : v.todos(fila))
        if (const QQuickItem *nombre = VentanaPrueba::buscarEn(f, QStringLiteral("nombreArticulo"));
            nombre && nombre->property("text").toString() == articulo)
            return f;
    return nullptr;
}

// Clicks the article's row once its list shows it (a list lays out its rows
// a few at a time); a row rebuilt meanwhile is found again and clicked.
bool clicEnFila(VentanaPrueba &v, const QString &fila, const QString &articulo, Qt::MouseButton boton = Qt::LeftButton)
{
    const auto hallar = [&] { return filaDe(v, fila, articulo); };
    v.esperar([&] { return hallar() != nullptr; });
    return v.clicEnLoQueMuestre(hallar, QStringLiteral("no se muestra «%1» en %2").arg(articulo, fila), boton);
}

// The demo store, read beside the window (a second connection to its file).
std::unique_ptr<AlmacenTaller> leerDemo()
{
    return AlmacenTaller::abrir(rutaAlmacenDemo());
}

std::optional<ArticuloAlmacen> articuloLlamado(AlmacenTaller &a, const QString &nombre)
{
    for (const ArticuloAlmacen &x : a.articulos())
        if (x.nombre == nombre)
            return x;
    return std::nullopt;
}

void sql(const QString &orden)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prueba"));
        db.setDatabaseName(rutaAlmacenDemo());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(orden), qPrintable(orden));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prueba"));
}
} // namespace

class TstAlmacenView : public QObject
{
    Q_OBJECT

    // A fresh demo workshop on its stock tab, both lists laid out.
    bool abrirAlmacen(VentanaPrueba &v)
    {
        borrarAlmacenDemo();
        if (!v.abrir() || !v.esperarItem(QStringLiteral("tallerRaiz")))
            return false;
        if (!v.clic(v.esperarItem(QStringLiteral("pestanaAlmacen"))))
            return false;
        // "Por surtir" grows with its rows (up to a few): it lays them out a
        // few at a time, after the whole list may already show its own.
        return v.esperar([&] {
            const QQuickItem *bajos = VentanaPrueba::buscarAunSinTamanoEn(v.ventana->contentItem(), QStringLiteral("listaPorSurtir"));
            return v.todos(QStringLiteral("filaArticulo")).size() == 5
                   && (!bajos || v.todos(QStringLiteral("filaPorSurtir")).size() == bajos->property("count").toInt());
        });
    }

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void porSurtirBusquedaYValor()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirAlmacen(v));
        QCOMPARE(nombres(v, QStringLiteral("filaArticulo")),
                 QStringList({QStringLiteral("Aceite 5W-30"), QStringLiteral("Anticongelante"),
                              QStringLiteral("Balatas delanteras cerámicas"), QStringLiteral("Filtro de aceite"),
                              QStringLiteral("Líquido de frenos DOT 4")}));
        // Pads: 1 set for a minimum of 2; brake fluid: 1.5 l left for a minimum of 3.
        QCOMPARE(nombres(v, QStringLiteral("filaPorSurtir")),
                 QStringList({QStringLiteral("Balatas delanteras cerámicas"), QStringLiteral("Líquido de frenos DOT 4")}));
        // 19.5 l × $95 + 5 × $85 + 1.5 l × $110 + 12 l × $70 + 1 × $620.
        QCOMPARE(v.textoDe(QStringLiteral("valorInventario")), QStringLiteral("$3,902.50"));
        v.captura(QStringLiteral("almacen-lista"));

        // Ctrl+F reaches the search; spaces and capitals around a code still
        // find the article by its code.
        v.tecla(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("busquedaAlmacen"))->hasActiveFocus(); }));
        v.escribir(QStringLiteral("  FIL-oil "));
        QVERIFY(v.esperar([&] { return nombres(v, QStringLiteral("filaArticulo")) == QStringList{QStringLiteral("Filtro de aceite")}; }));
        QVERIFY(!v.buscar(QStringLiteral("tituloPorSurtir")));
        // Nothing found: no rows, the value of the whole stock still there.
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("zzz"));
        QVERIFY(v.esperar([&] { return v.todos(QStringLiteral("filaArticulo")).isEmpty(); }));
        QCOMPARE(v.textoDe(QStringLiteral("valorInventario")), QStringLiteral("$3,902.50"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Typed with the keyboard alone; Enter while the price still has the
    // focus saves the price too.
    // Escape leaves each sheet and page without saving: the new article
    // sheet, the stock entry, the article's detail and the settings.
    void escapeCierraSinGuardar()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirAlmacen(v));
        const int antes = leerDemo()->articulos().size();
        QVERIFY(v.clic(QStringLiteral("botonNuevoArticulo")));
        QVERIFY(v.esperarItem(QStringLiteral("botonGuardar")));
        v.escribir(QStringLiteral("Grasa"));
        v.tecla(Qt::Key_Escape); // asks first: something was typed
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonGuardar")); }));
        QCOMPARE(leerDemo()->articulos().size(), antes);

        QVERIFY2(clicEnFila(v, QStringLiteral("filaPorSurtir"), QStringLiteral("Líquido de frenos DOT 4")),
                 qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QVERIFY(v.clic(QStringLiteral("botonRegistrarEntrada")));
        QVERIFY(v.esperarItem(QStringLiteral("campoNota")));
        v.escribir(QStringLiteral("6"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNota")); }));
        QCOMPARE(v.textoDe(QStringLiteral("existenciaDetalle")), QStringLiteral("1.5 l"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("detalleArticulo")); }));

        QVERIFY(v.clic(QStringLiteral("botonAjustesTaller")));
        QVERIFY(v.esperarItem(QStringLiteral("botonListoAjustes")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonListoAjustes")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void nuevoArticuloConTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirAlmacen(v));
        QVERIFY(v.clic(QStringLiteral("botonNuevoArticulo")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("botonGuardar"));
        QVERIFY(guardar);
        QVERIFY(!guardar->isEnabled()); // no name yet
        v.escribir(QStringLiteral("  Balatas traseras "));
        QVERIFY(guardar->isEnabled());
        v.tab();
        v.escribir(QStringLiteral("bt-100"));
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("campoExistencia:entrada"))));
        v.escribir(QStringLiteral("2.5"));
        v.tab();
        v.escribir(QStringLiteral("2"));
        v.tab();
        v.escribir(QStringLiteral("$80"));
        v.tab();
        v.escribir(QStringLiteral("1,200.50"));
        v.captura(QStringLiteral("almacen-nuevo"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoExistencia:entrada")); }));
        QVERIFY(v.esperar([&] { return nombres(v, QStringLiteral("filaArticulo")).contains(QStringLiteral("Balatas traseras")); }));

        auto a = leerDemo();
        const auto art = articuloLlamado(*a, QStringLiteral("Balatas traseras"));
        QVERIFY(art);
        QCOMPARE(art->codigo, QStringLiteral("BT-100"));
        QCOMPARE(art->existencia, Cantidad::milesimas(2500));
        QCOMPARE(art->minimo, Cantidad::unidades(2));
        QCOMPARE(art->costoUnitario, Dinero::pesos(80));
        QCOMPARE(art->precioVenta, Dinero::centavos(120050));
        const auto movs = a->movimientosDeArticulo(art->id);
        QCOMPARE(movs.size(), 1);
        QCOMPARE(movs.first().nota, QStringLiteral("Inventario inicial"));
        QCOMPARE(movs.first().cantidad, Cantidad::milesimas(2500));
        QCOMPARE(movs.first().costoUnitario, Dinero::pesos(80));
        QCOMPARE(movs.first().precioUnitario, Dinero::centavos(120050));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A negative initial stock does not hold the form: the article is saved
    // at 0, with no movement.
    void existenciaInicialNegativaGuardaSinMovimiento()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirAlmacen(v));
        QVERIFY(v.clic(QStringLiteral("botonNuevoArticulo")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("botonGuardar"));
        QVERIFY(guardar);
        v.escribir(QStringLiteral("Aditivo de radiador XR"));
        QVERIFY(v.clic(QStringLiteral("campoExistencia:entrada")));
        v.escribir(QStringLiteral("-4"));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoExistencia:entrada")); }));
        auto a = leerDemo();
        const auto art = articuloLlamado(*a, QStringLiteral("Aditivo de radiador XR"));
        QVERIFY(art);
        QCOMPARE(art->existencia, Cantidad());
        QVERIFY(a->movimientosDeArticulo(art->id).isEmpty());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A save that fails is rolled back whole, said in red, and the sheet
    // keeps what was typed; the next try saves.
    void guardadoFallidoConservaLaHoja()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirAlmacen(v));
        sql(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON movimiento BEGIN SELECT RAISE(ABORT, 'lleno'); END"));
        QVERIFY(v.clic(QStringLiteral("botonNuevoArticulo")));
        QVERIFY(v.esperarItem(QStringLiteral("botonGuardar")));
        v.escribir(QStringLiteral("Grasa"));
        QVERIFY(v.clic(QStringLiteral("campoExistencia:entrada")));
        v.escribir(QStringLiteral("3"));
        QVERIFY(v.clic(QStringLiteral("botonGuardar")));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("errorHoja")).startsWith(QStringLiteral("No se pudo guardar")); }));
        QVERIFY(v.buscar(QStringLiteral("campoExistencia:entrada")));
        QCOMPARE(v.textoDe(QStringLiteral("campoNombre")), QStringLiteral("Grasa"));
        QCOMPARE(v.textoDe(QStringLiteral("campoExistencia:entrada")), QStringLiteral("3"));
        {
            auto a = leerDemo();
            QVERIFY(!articuloLlamado(*a, QStringLiteral("Grasa"))); // the article was rolled back with its movement
        }
        sql(QStringLiteral("DROP TRIGGER falla"));
        // A double click saves once.
        QVERIFY(v.dobleClic(v.buscar(QStringLiteral("botonGuardar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoExistencia:entrada")); }));
        auto a = leerDemo();
        const auto art = articuloLlamado(*a, QStringLiteral("Grasa"));
        QVERIFY(art);
        QCOMPARE(art->existencia, Cantidad::unidades(3));
        QCOMPARE(a->articulos().size(), 6);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The detail of a low article: an entry lifts it out of "Por surtir"
    // with the new cost (replaced, not averaged); raising the minimum puts it
    // back.
    void entradaYDatosDelArticulo()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirAlmacen(v));
        QVERIFY2(clicEnFila(v, QStringLiteral("filaPorSurtir"), QStringLiteral("Líquido de frenos DOT 4")),
                 qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QCOMPARE(v.textoDe(QStringLiteral("existenciaDetalle")), QStringLiteral("1.5 l"));
        QVERIFY(v.clic(QStringLiteral("botonRegistrarEntrada")));
        QVERIFY(v.esperarItem(QStringLiteral("campoNota")));
        QCOMPARE(v.textoDe(QStringLiteral("tituloHoja")), QStringLiteral("Entrada · Líquido de frenos DOT 4"));
        QCOMPARE(v.textoDe(QStringLiteral("campoCantidad:entrada")), QStringLiteral("1"));
        QCOMPARE(v.textoDe(QStringLiteral("campoCosto:entrada")), QStringLiteral("$110.00"));
        // The quantity has the focus with its text selected: typing replaces it.
        v.escribir(QStringLiteral("6"));
        v.tab();
        v.escribir(QStringLiteral("120"));
        v.captura(QStringLiteral("almacen-entrada"));
        QVERIFY(v.clic(QStringLiteral("botonGuardar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNota")); }));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("existenciaDetalle")) == QStringLiteral("7.5 l"); }));
        QCOMPARE(v.todos(QStringLiteral("movimiento")).size(), 2);
        QVERIFY(v.buscarTexto(QStringLiteral("Entrada manual")));
        QVERIFY(v.buscarTexto(QStringLiteral("+6")));
        {
            auto a = leerDemo();
            const auto art = articuloLlamado(*a, QStringLiteral("Líquido de frenos DOT 4"));
            QCOMPARE(art->costoUnitario, Dinero::pesos(120));
            QCOMPARE(art->existencia, Cantidad::milesimas(7500));
        }

        // The minimum, typed and left with Tab, is stored at once.
        QVERIFY(v.clic(QStringLiteral("campoMinimo:entrada")));
        v.escribir(QStringLiteral("10"));
        v.tab();
        QVERIFY(v.esperar([&] {
            auto a = leerDemo();
            return articuloLlamado(*a, QStringLiteral("Líquido de frenos DOT 4"))->minimo == Cantidad::unidades(10);
        }));
        // A negative minimum is refused and nothing is stored.
        QVERIFY(v.clic(QStringLiteral("campoMinimo:entrada")));
        v.escribir(QStringLiteral("-1"));
        QCOMPARE(v.textoDe(QStringLiteral("campoMinimo:motivo")), QStringLiteral("No se aceptan cifras negativas."));
        v.tab();
        QCOMPARE(v.textoDe(QStringLiteral("campoMinimo:entrada")), QStringLiteral("10"));

        // Typed and left at once with Alt+Left: stored too; the article is low again.
        QVERIFY(v.clic(QStringLiteral("campoMinimo:entrada")));
        v.escribir(QStringLiteral("12"));
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.esperar([&] {
            auto a = leerDemo();
            return articuloLlamado(*a, QStringLiteral("Líquido de frenos DOT 4"))->minimo == Cantidad::unidades(12);
        }));
        QVERIFY(v.esperar([&] { return nombres(v, QStringLiteral("filaPorSurtir")).contains(QStringLiteral("Líquido de frenos DOT 4")); }));

        // Typed and the program quit with Ctrl+Q: stored, without a question.
        QVERIFY2(clicEnFila(v, QStringLiteral("filaPorSurtir"), QStringLiteral("Líquido de frenos DOT 4")),
                 qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("campoMinimo:entrada"))));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("14"));
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
        QCOMPARE(articuloLlamado(*leerDemo(), QStringLiteral("Líquido de frenos DOT 4"))->minimo, Cantidad::unidades(14));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Under a search, the row's menu deletes that row's article, after
    // asking with its movements counted.
    void eliminarBajoBusqueda()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirAlmacen(v));
        QVERIFY(v.clic(QStringLiteral("busquedaAlmacen")));
        v.escribir(QStringLiteral("aceite"));
        QVERIFY(v.esperar([&] {
            return nombres(v, QStringLiteral("filaArticulo"))
                   == QStringList({QStringLiteral("Aceite 5W-30"), QStringLiteral("Filtro de aceite")});
        }));
        QVERIFY2(clicEnFila(v, QStringLiteral("filaArticulo"), QStringLiteral("Filtro de aceite"), Qt::RightButton),
                 qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("accion_eliminar")));
        // The destructive entry is drawn in the danger colour, text and icon;
        // the other one is not.
        const QColor peligro = v.colorDelTema("peligro");
        QVERIFY(peligro.isValid());
        QCOMPARE(VentanaPrueba::tintaDe(v.buscar(QStringLiteral("accion_eliminar"))), std::pair(peligro, peligro));
        QVERIFY(VentanaPrueba::tintaDe(v.buscar(QStringLiteral("accion_abrir"))).first != peligro);
        QVERIFY2(v.clic(QStringLiteral("accion_eliminar")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarEliminar")));
        QVERIFY(v.buscarTexto(QStringLiteral("Se eliminará «Filtro de aceite» con su movimiento. Sus compras se conservan sin artículo.")));
        QVERIFY(v.clic(QStringLiteral("botonConfirmarEliminar")));
        QVERIFY(v.esperar([&] { return nombres(v, QStringLiteral("filaArticulo")) == QStringList{QStringLiteral("Aceite 5W-30")}; }));
        // The last row went away: the keyboard is on the one before it.
        QVERIFY2(v.esperar([&] {
                     QQuickItem *fila = filaDe(v, QStringLiteral("filaArticulo"), QStringLiteral("Aceite 5W-30"));
                     return fila && v.foco() && VentanaPrueba::dentroDe(v.foco(), fila);
                 }),
                 qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("nada")));
        auto a = leerDemo();
        QCOMPARE(a->articulos().size(), 4);
        QVERIFY(!articuloLlamado(*a, QStringLiteral("Filtro de aceite")));
        QVERIFY(articuloLlamado(*a, QStringLiteral("Anticongelante")));

        // Keyboard: Delete on a focused row asks too; Escape keeps it.
        QVERIFY(v.tabHasta(v.todos(QStringLiteral("filaArticulo")).value(0)));
        v.tecla(Qt::Key_Delete);
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarEliminar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarEliminar")); }));
        QCOMPARE(leerDemo()->articulos().size(), 4);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // On a full disk, a change of the article's data that could not be
    // written is said once, stays as typed, and Ctrl+Q and Back ask before it
    // is dropped; with room again, Ctrl+Q writes it and quits.
    void discoLlenoNoPierdeLoEscrito()
    {
        DiscoLleno disco("8m");
        if (!disco.montado())
            QSKIP("Se necesita montar un disco pequeño (root).");
        // The demo workshop's folder lies on the small disk.
        borrarAlmacenDemo();
        const QString carpeta = QFileInfo(rutaAlmacenDemo()).absolutePath();
        QDir(carpeta).removeRecursively();
        QVERIFY(QFile::link(disco.ruta(), carpeta));
        const auto sinEnlace = qScopeGuard([&] { QFile::remove(carpeta); });

        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirAlmacen(v));
        QVERIFY2(clicEnFila(v, QStringLiteral("filaArticulo"), QStringLiteral("Anticongelante")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QVERIFY(disco.llenar());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("campoNombre"))));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("Anticongelante rosa"));
        v.tab();
        const QString error = QStringLiteral("No se pudo guardar el artículo. "
                                             "El disco donde están los datos del taller está lleno; libera espacio.");
        QVERIFY2(v.esperar([&] { return v.textoDe(QStringLiteral("errorArticulo")) == error; }),
                 qPrintable(v.textoDe(QStringLiteral("errorArticulo"))));
        QCOMPARE(v.textoDe(QStringLiteral("campoNombre")), QStringLiteral("Anticongelante rosa"));

        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperarItem(QStringLiteral("botonSeguirEditando")));
        QVERIFY(v.ventana->isVisible());
        QVERIFY(v.clic(QStringLiteral("botonSeguirEditando")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.ventana->isVisible());
        QCOMPARE(v.textoDe(QStringLiteral("campoNombre")), QStringLiteral("Anticongelante rosa"));
        QCOMPARE(articuloLlamado(*leerDemo(), QStringLiteral("Anticongelante rosa")), std::nullopt);
        // Back asks too, and stays.
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.esperarItem(QStringLiteral("botonSeguirEditando")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.buscar(QStringLiteral("detalleArticulo")));
        QCOMPARE(v.textoDe(QStringLiteral("campoNombre")), QStringLiteral("Anticongelante rosa"));

        // Room again: the change is written on the way out, without a question.
        QVERIFY(QFile::remove(disco.ruta() + QStringLiteral("/relleno")));
        QFile::remove(disco.ruta() + QStringLiteral("/resto"));
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
        QVERIFY(articuloLlamado(*leerDemo(), QStringLiteral("Anticongelante rosa")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstAlmacenView)

} // namespace tst_almacenview

#include "tst_almacenview.moc"
