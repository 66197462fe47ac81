// The team tab of the demo workshop with mouse and keyboard, and the
// month's hours and pay of a technician.

#include "AlmacenDemo.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "EquipoViewModel.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

namespace tst_equipoview {

using namespace Varteko;

namespace {
QStringList textos(VentanaPrueba &v, const QString &fila, const QString &dentro = {})
{
    QStringList r;
    for (QQuickItem *f : v.todos(fila)) {
        QQuickItem *t = dentro.isEmpty() ? f : VentanaPrueba::buscarEn(f, dentro);
        r << (t ? t->property("text").toString() : QString());
    }
    return r;
}

// Finds a row by the whole text of its name label and gives null when no row matches. Each row
// must hold a `nombreTecnico`, since its text is read at once. The tests call it again inside
// their waits, so a row that appears later is found.
QQuickItem *filaDe(VentanaPrueba &v, const QString &nombre)
{
    for (QQuickItem *f : v.todos(QStringLiteral("filaTecnico")))
        if (VentanaPrueba::buscarEn(f, QStringLiteral("nombreTecnico"))->property("text").toString() == nombre)
            return f;
    return nullptr;
}

// Opens the demo store again on each call, so the tests check what was written to the file and not
// what the view holds. The technician is returned as a copy that outlives the store opened here.
std::optional<Tecnico> tecnicoLlamado(const QString &nombre)
{
    auto a = AlmacenTaller::abrir(rutaAlmacenDemo());
    for (const Tecnico &t : a->tecnicos())
        if (t.nombre == nombre)
            return t;
    return std::nullopt;
}

// Takes the hours in thousandths (1500 is 1.5 h) but cost and rate in whole pesos. Order,
// technician and payer stay at their defaults, as the month's sums are checked without them.
TrabajoManoObra trabajo(const QDateTime &fecha, qint64 milesimas, qint64 costo, qint64 tarifa)
{
    TrabajoManoObra t;
    t.fecha = fecha;
    t.horas = Cantidad::milesimas(milesimas);
    t.costoHora = Dinero::pesos(costo);
    t.tarifaHora = Dinero::pesos(tarifa);
    return t;
}
} // namespace

class TstEquipoView : public QObject
{
    Q_OBJECT

    bool abrirEquipo(VentanaPrueba &v)
    {
        // The store has to go before the window opens: a technician saved by an earlier test would
        // make four rows, and the wait for three below would fail.
        borrarAlmacenDemo();
        if (!v.abrir() || !v.esperarItem(QStringLiteral("tallerRaiz")))
            return false;
        if (!v.clic(v.esperarItem(QStringLiteral("pestanaEquipo"))))
            return false;
        // The rows may appear some time after the click, so this polls until the three demo
        // technicians are listed. Every test that calls this can then look rows up by name at
        // once.
        return v.esperar([&] { return textos(v, QStringLiteral("filaTecnico"), QStringLiteral("nombreTecnico")).size() == 3; });
    }

private slots:
    // Qt Test runs this once before the first test function, so it comes ahead of every window and
    // store the tests open.
    void initTestCase() { prepararHogarDePrueba(); }

    // Only entries of this calendar month count; pay uses each entry's own
    // cost per hour.
    void mesDeUnTecnico()
    {
        // A fixed moment keeps the result independent of the day the test runs.
        const QDateTime ahora(QDate(2026, 12, 16), QTime(12, 0));
        // Two entries lie in December 2026. The third shares only the month and the fourth misses
        // it by one minute, so a filter on the month number alone or on the last thirty days would
        // be caught.
        const QList<TrabajoManoObra> t{
            trabajo(QDateTime(QDate(2026, 12, 3), QTime(10, 0)), 1500, 200, 450),
            trabajo(QDateTime(QDate(2026, 12, 10), QTime(10, 0)), 2250, 250, 450),
            trabajo(QDateTime(QDate(2025, 12, 10), QTime(10, 0)), 5000, 100, 450), // same month, last year
            trabajo(QDateTime(QDate(2026, 11, 30), QTime(23, 59)), 1000, 100, 450),
        };
        const MesTecnico m = MesTecnico::de(t, ahora);
        QCOMPARE(m.trabajos.size(), 2);
        QCOMPARE(m.trabajos.first().horas, Cantidad::milesimas(2250)); // newest first
        // 1.5 h + 2.25 h = 3.75 h, which is 3750 thousandths.
        QCOMPARE(m.horas, std::optional(Cantidad::milesimas(3750)));
        QCOMPARE(m.aPagar, std::optional(Dinero::centavos(86250))); // 1.5 × 200 + 2.25 × 250
        // What is charged uses the rate and not the cost: 3.75 h × 450 = $1,687.50, or 168750
        // centavos.
        QCOMPARE(m.cobrado, std::optional(Dinero::centavos(168750)));

        // 1000 entries of 1,000,000 h × $100,000,000.00 do not fit: no wrapped amount.
        TrabajoManoObra enorme = trabajo(QDateTime(QDate(2026, 12, 3), QTime(10, 0)), 0, 0, 0);
        // Replaces the zeros passed above, because `trabajo` counts hours in thousandths and a
        // million whole hours reads better in units.
        enorme.horas = Cantidad::unidades(1'000'000);
        enorme.costoHora = Dinero::pesos(100'000'000);
        enorme.tarifaHora = Dinero::pesos(100'000'000);
        // One entry is 10^14 pesos, or 10^16 centavos. A thousand of them make 10^19, beyond the
        // roughly 9.22 × 10^18 of a signed 64-bit integer, so it is the sum that goes over and not
        // a single product.
        const MesTecnico mucho = MesTecnico::de(QList<TrabajoManoObra>(1000, enorme), ahora);
        QCOMPARE(mucho.aPagar, std::nullopt);
        QCOMPARE(mucho.cobrado, std::nullopt);
        // The hours still fit, 1000 × 1,000,000, and are given although both amounts are missing:
        // each total is decided on its own.
        QCOMPARE(mucho.horas, std::optional(Cantidad::unidades(1'000'000'000)));
    }

    // A name as long as the field takes stays inside its row, elided, and
    // the row inside the team list.
    void nombreLargoSeElideEnSuFila()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirEquipo(v));
        // 12 characters and 108 wide letters make 120, far more than a row can show.
        const QString nombre = QStringLiteral("Maximiliano ") + QString(108, QLatin1Char('W'));
        QVERIFY(v.clic(QStringLiteral("botonNuevoTecnico")));
        QVERIFY(v.esperarItem(QStringLiteral("botonGuardar")));
        // Typed without a click first, so this also needs the sheet to open with the name field
        // focused.
        v.escribir(nombre);
        // The first Tab stops at a field that is left empty, the second at the cost per hour.
        v.tab(2);
        v.escribir(QStringLiteral("150"));
        v.tecla(Qt::Key_Return);
        // Eliding changes only what is drawn. The label's `text` keeps the full name, so the
        // search by name still matches.
        QVERIFY(v.esperar([&] { return filaDe(v, nombre) != nullptr; }));
        QQuickItem *fila = filaDe(v, nombre);
        QQuickItem *etiqueta = VentanaPrueba::buscarEn(fila, QStringLiteral("nombreTecnico"));
        // The label's rectangle is brought into the row's coordinates, so that its right edge can
        // be compared with the row's width.
        const QRectF enFila = etiqueta->mapRectToItem(fila, etiqueta->boundingRect());
        QVERIFY2(enFila.right() <= fila->width(), qPrintable(QStringLiteral("%1 > %2").arg(enFila.right()).arg(fila->width())));
        // A short name would pass the check on the edge as well; this one proves that the text
        // really was cut with an ellipsis.
        QVERIFY(etiqueta->property("truncated").toBool());
        QVERIFY(fila->mapRectToScene(fila->boundingRect()).right() <= v.ventana->width());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Follows one technician from the list to his detail and back, with the keyboard, and compares
    // the texts with the data of the demo store.
    void listaYDetalle()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirEquipo(v));
        // The lists are compared in order, so this fixes the order of the rows as well as the
        // names.
        QCOMPARE(textos(v, QStringLiteral("filaTecnico"), QStringLiteral("nombreTecnico")),
                 QStringList({QStringLiteral("Luis Hernández"), QStringLiteral("Ricardo Peña"), QStringLiteral("Sofía Mendoza")}));
        // Luis has the repair in progress; the delivered clutch job is not open.
        QVERIFY(VentanaPrueba::buscarEn(filaDe(v, QStringLiteral("Luis Hernández")), QStringLiteral("lineaTecnico"))
                    ->property("text").toString().startsWith(QStringLiteral("1 orden activa · ")));
        // The used-car preparation has no technician yet.
        QCOMPARE(textos(v, QStringLiteral("ordenSinTecnico")), QStringList{QStringLiteral("#1004 · Honda City 2019")});
        v.captura(QStringLiteral("equipo-lista"));

        // Keyboard: Tab to Luis and Enter.
        QVERIFY(v.tabHasta(filaDe(v, QStringLiteral("Luis Hernández"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("detalleTecnico")));
        QCOMPARE(v.textoDe(QStringLiteral("tituloPagina")), QStringLiteral("Luis Hernández"));
        // The common bar: "‹ Atrás", as on every page.
        QCOMPARE(v.textoDe(QStringLiteral("botonAtras")), QStringLiteral("\u2039 Atrás"));
        QCOMPARE(v.textoDe(QStringLiteral("dato_telefono")), QStringLiteral("6141112233"));
        QCOMPARE(v.textoDe(QStringLiteral("dato_costoHora")), QStringLiteral("$120.00"));
        // Only the order in progress is listed, in agreement with the "1 orden activa" of his row.
        QCOMPARE(textos(v, QStringLiteral("ordenTecnico")).size(), 1);
        QVERIFY(v.buscarTexto(QStringLiteral("#1001 · Nissan Sentra 2017")));
        // The active order's state is the state badge the order screens show.
        QQuickItem *insignia = VentanaPrueba::buscarEn(v.buscar(QStringLiteral("ordenTecnico")), QStringLiteral("estadoOrdenTecnico"));
        // Checked before its class name is read below, as a missing badge would otherwise end the
        // run and not just fail this test.
        QVERIFY(insignia);
        // Only the start is compared, because the QML engine adds a generated ending to the class
        // name of a type written in QML.
        QVERIFY2(QByteArray(insignia->metaObject()->className()).startsWith("EtiquetaEstado"),
                 insignia->metaObject()->className());
        QQuickItem *estado = VentanaPrueba::buscarEn(insignia, QStringLiteral("textoEstado"));
        QVERIFY(estado);
        QCOMPARE(estado->property("text").toString(), QStringLiteral("En reparación"));
        v.captura(QStringLiteral("equipo-detalle"));
        // Escape goes back to the list.
        v.tecla(Qt::Key_Escape);
        // The page may take a moment to go, so the list is looked for only once the detail has
        // left.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("detalleTecnico")); }));
        QVERIFY(v.buscar(QStringLiteral("listaEquipo")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A technician's row opens with Enter and with Space, as a button does;
    // a right click on it, which has no actions, opens no empty menu.
    void filaConTecladoYSinMenuVacio_data()
    {
        // The key travels as an int, which needs no registered type for the test data, and is cast
        // back to `Qt::Key` where it is pressed.
        QTest::addColumn<int>("tecla");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Espacio") << int(Qt::Key_Space);
    }
    void filaConTecladoYSinMenuVacio()
    {
        QFETCH(int, tecla);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirEquipo(v));
        QQuickItem *fila = filaDe(v, QStringLiteral("Ricardo Peña"));
        QVERIFY(fila);
        QVERIFY(v.clic(fila, Qt::RightButton));
        // An open menu's item lies under the window's overlay.
        QList<QQuickItem *> menus;
        // `parent()` is the owning object, here the popup with its `objectName`, and not the
        // visual parent. The class is named by a string because it is private to Qt Quick
        // Controls.
        VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
            return i->inherits("QQuickPopupItem") && i->parent() && i->parent()->objectName() == u"menuFila";
        }, menus);
        QVERIFY(menus.isEmpty());
        // The right click must not count as a plain one either, which would open the detail.
        QVERIFY(!v.buscar(QStringLiteral("detalleTecnico")));

        QVERIFY(v.tabHasta(filaDe(v, QStringLiteral("Ricardo Peña"))));
        v.tecla(Qt::Key(tecla));
        QVERIFY(v.esperarItem(QStringLiteral("detalleTecnico")));
        QCOMPARE(v.textoDe(QStringLiteral("tituloPagina")), QStringLiteral("Ricardo Peña"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Takes one new technician through the whole cycle: created, switched off, an edit discarded,
    // and back in the list. Each step needs the state left by the one before.
    void nuevoEditarYCancelar()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirEquipo(v));
        QVERIFY(v.clic(QStringLiteral("botonNuevoTecnico")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("botonGuardar"));
        QVERIFY(guardar);
        QCOMPARE(v.textoDe(QStringLiteral("tituloHoja")), QStringLiteral("Nuevo técnico"));
        QVERIFY(!v.buscar(QStringLiteral("campoActivo"))); // a new technician is active
        // The spaces at both ends have to be gone when the row and the store are searched for
        // "Pedro Ruiz".
        v.escribir(QStringLiteral("  Pedro Ruiz "));
        v.tab(2);
        v.escribir(QStringLiteral("150"));
        v.captura(QStringLiteral("equipo-nuevo"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return filaDe(v, QStringLiteral("Pedro Ruiz")) != nullptr; }));
        QCOMPARE(VentanaPrueba::buscarEn(filaDe(v, QStringLiteral("Pedro Ruiz")), QStringLiteral("lineaTecnico"))->property("text").toString(),
                 QStringLiteral("0 órdenes activas · 0 h este mes"));
        auto t = tecnicoLlamado(QStringLiteral("Pedro Ruiz"));
        QVERIFY(t);
        QCOMPARE(t->costoHora, Dinero::pesos(150));
        // The Tab passed over the phone without typing, and it is stored empty, which is why the
        // detail shows no phone row.
        QVERIFY(t->telefono.isEmpty());
        QVERIFY(t->activo);

        // Detail: no phone row; switched off from the edit form.
        QVERIFY(v.clic(filaDe(v, QStringLiteral("Pedro Ruiz"))));
        QVERIFY(v.esperarItem(QStringLiteral("detalleTecnico")));
        QVERIFY(!v.buscar(QStringLiteral("dato_telefono")));
        QVERIFY(v.clic(QStringLiteral("botonEditarTecnico")));
        // Both sheets use the same object names, so the title is what tells the edit form from the
        // one for a new technician.
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("tituloHoja")) == QStringLiteral("Editar técnico"); }));
        QCOMPARE(v.textoDe(QStringLiteral("campoNombreTecnico")), QStringLiteral("Pedro Ruiz"));
        // He was stored as active, so one click switches him off.
        QVERIFY(v.clic(QStringLiteral("campoActivo")));
        QVERIFY(v.clic(QStringLiteral("botonGuardar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoActivo")); }));
        // Each try reads the file again, so the wait ends only when the change has reached the
        // store.
        QVERIFY(v.esperar([&] { return !tecnicoLlamado(QStringLiteral("Pedro Ruiz"))->activo; }));

        // Cancel after typing asks, and discarding changes nothing.
        QVERIFY(v.clic(QStringLiteral("botonEditarTecnico")));
        QVERIFY(v.esperarItem(QStringLiteral("campoNombreTecnico")));
        QVERIFY(v.clic(QStringLiteral("campoNombreTecnico")));
        // Selects the old name so that the typed text replaces it and is not added to it.
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("Otro"));
        QVERIFY(v.clic(QStringLiteral("botonCancelar")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombreTecnico")); }));
        // Had "Otro" been saved, nobody would be found under the old name.
        QVERIFY(tecnicoLlamado(QStringLiteral("Pedro Ruiz")));

        // Back in the list he stays, marked inactive.
        QVERIFY(v.clic(QStringLiteral("botonAtras")));
        QVERIFY(v.esperar([&] { return filaDe(v, QStringLiteral("Pedro Ruiz")) != nullptr; }));
        QVERIFY(VentanaPrueba::buscarTextoEn(filaDe(v, QStringLiteral("Pedro Ruiz")), QStringLiteral("Inactivo")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A cost typed and left is named as typed in the question, although its
    // field writes it back in its own format.
    void costoEscritoSeNombra()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirEquipo(v));
        QVERIFY(v.clic(QStringLiteral("botonNuevoTecnico")));
        QQuickItem *costo = v.esperarItem(QStringLiteral("campoCostoHora:entrada"));
        QVERIFY(costo);
        // The field can already be found while the sheet is still opening; a click on a moving
        // field could miss it.
        QVERIFY(v.esperarInactiva());
        QVERIFY(v.clic(costo));
        v.escribir(QStringLiteral("150"));
        // Leaving the field is what makes it rewrite "150" as "$150.00", the case this test is
        // about.
        v.tab();
        QVERIFY(v.esperar([&] { return costo->property("text").toString() == QStringLiteral("$150.00"); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.esperarTexto(QStringLiteral("Lo que escribiste se pierde.")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        // Choosing to go on editing closes only the question; the sheet with its field is still
        // there.
        QVERIFY(v.buscar(QStringLiteral("campoCostoHora:entrada")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstEquipoView)

} // namespace tst_equipoview

#include "tst_equipoview.moc"
