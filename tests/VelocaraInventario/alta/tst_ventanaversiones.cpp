// "Elegir versión" on the real window, opened from a vehicle's edit form over
// the demo catalogue: searched, picked by mouse, and picked by keyboard.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

namespace tst_ventanaversiones {

namespace {

// The first inventory vehicle's edit form, with its versions loaded.
bool abrirEdicion(VentanaPrueba &v)
{
    if (!v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))))
        return false;
    QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
    QQuickItem *fila = lista ? VentanaPrueba::filaEn(lista, 0) : nullptr;
    if (!fila || !v.clic(fila))
        return false;
    QQuickItem *form = v.esperarItem(QStringLiteral("editarVehiculo"));
    auto *vm = form ? form->property("vm").value<QObject *>() : nullptr;
    return vm && v.esperar([&] { return !vm->property("cargandoCatalogo").toBool(); })
        && v.esperarItem(QStringLiteral("botonVersion"));
}

// From the form, by the keyboard: Tab to the "Versión" row and Enter; the
// picker's list once it holds more than `minimo` versions (null otherwise).
QQuickItem *abrirSelectorConTeclado(VentanaPrueba &v, int minimo)
{
    if (!v.tabHasta(v.buscar(QStringLiteral("botonVersion")), 120))
        return nullptr;
    v.tecla(Qt::Key_Return);
    QQuickItem *lista = v.esperarItem(QStringLiteral("versiones"));
    return lista && v.esperar([&] { return lista->property("count").toInt() > minimo; }) ? lista : nullptr;
}

// The name of the version shown on the form's "Versión" row.
QString versionEnElFormulario(const VentanaPrueba &v)
{
    QQuickItem *fila = v.buscar(QStringLiteral("botonVersion"));
    return fila ? fila->property("valor").toString() : QString();
}

// The name on a picker row (its first text).
QString nombreDeFila(QQuickItem *fila)
{
    return fila->property("modelData").toMap().value(QStringLiteral("nombre")).toString();
}

} // namespace

class TestVentanaVersiones : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // A search that matches nothing says so; cleared, a click on a row picks
    // that version and the form shows it.
    void buscarYElegirConElRaton()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirEdicion(v));
        QQuickItem *boton = v.buscar(QStringLiteral("botonVersion"));
        QVERIFY(v.desplazarHasta(boton) && v.clic(boton));
        QVERIFY(v.esperarItem(QStringLiteral("versionPicker")));
        QQuickItem *lista = v.esperarItem(QStringLiteral("versiones"));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 1; }));
        const int todas = lista->property("count").toInt();
        v.captura(QStringLiteral("elegir-version.png"));

        QQuickItem *busqueda = v.buscar(QStringLiteral("busqueda"));
        QVERIFY(v.esperar([&] { return v.foco() == busqueda; })); // typing searches at once
        v.escribir(QStringLiteral("zzzz"));
        QVERIFY(v.esperarItem(QStringLiteral("sinCoincidencias")));
        QCOMPARE(lista->property("count").toInt(), 0);
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.tecla(Qt::Key_Backspace);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() == todas; }));
        QVERIFY(!v.buscar(QStringLiteral("sinCoincidencias")));

        QQuickItem *fila = VentanaPrueba::filaEn(lista, 1);
        QVERIFY(fila);
        const QString nombre = nombreDeFila(fila);
        QVERIFY(!nombre.isEmpty());
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
        QVERIFY(v.esperar([&] { return versionEnElFormulario(v) == nombre; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Typing in the search, then Down and Enter, picks the first version
    // found; a search with no match leaves Down where it is.
    void buscarYElegirConFlechas()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirEdicion(v));
        QQuickItem *lista = abrirSelectorConTeclado(v, 1);
        QVERIFY(lista);
        QQuickItem *busqueda = v.buscar(QStringLiteral("busqueda"));
        QVERIFY(v.esperar([&] { return v.foco() == busqueda; }));
        const QString nombre = nombreDeFila(VentanaPrueba::filaEn(lista, lista->property("count").toInt() - 1));
        v.escribir(QStringLiteral("zzzz"));
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() == 0; }));
        v.tecla(Qt::Key_Down);
        QCOMPARE(v.foco(), busqueda);
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(nombre.toLower());
        QVERIFY(v.esperar([&] {
            QQuickItem *primera = VentanaPrueba::filaEn(lista, 0);
            return primera && nombreDeFila(primera) == nombre;
        }));
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
        QVERIFY(v.esperar([&] { return versionEnElFormulario(v) == nombre; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // By the keyboard: Enter on the form's row opens the picker, Tab moves
    // into the list, Down and Enter pick; the chosen row is marked when the
    // picker opens again, and Escape leaves it without a change.
    void elegirConElTeclado()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirEdicion(v));
        QQuickItem *lista = abrirSelectorConTeclado(v, 2);
        QVERIFY(lista);
        v.tab();
        QVERIFY(v.esperar([&] { return lista->hasActiveFocus(); }));
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Down);
        const QString nombre = nombreDeFila(VentanaPrueba::filaEn(lista, lista->property("currentIndex").toInt()));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
        QVERIFY(v.esperar([&] { return versionEnElFormulario(v) == nombre; }));

        // Again: the chosen version carries the mark; Escape changes nothing.
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonVersion"))));
        lista = v.esperarItem(QStringLiteral("versiones"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 2; }));
        int marcadas = 0;
        QString marcada;
        for (int i = 0; i < lista->property("count").toInt(); ++i) {
            QQuickItem *fila = VentanaPrueba::filaEn(lista, i);
            if (fila && VentanaPrueba::buscarEn(fila, QStringLiteral("marcaElegida"))) {
                ++marcadas;
                marcada = nombreDeFila(fila);
            }
        }
        QCOMPARE(marcadas, 1);
        QCOMPARE(marcada, nombre);
        // The mark stands at the row's end, centred on its height.
        for (int i = 0; i < lista->property("count").toInt(); ++i) {
            QQuickItem *fila = VentanaPrueba::filaEn(lista, i);
            QQuickItem *marca = fila ? VentanaPrueba::buscarEn(fila, QStringLiteral("marcaElegida")) : nullptr;
            if (!marca)
                continue;
            v.captura(QStringLiteral("version-marcada.png"));
            const QRectF enFila = marca->mapRectToItem(fila, QRectF(0, 0, marca->width(), marca->height()));
            QVERIFY2(fila->width() - enFila.right() <= fila->property("rightPadding").toReal() + 2,
                     qPrintable(QStringLiteral("la marca termina en %1 de una fila de %2").arg(enFila.right()).arg(fila->width())));
            QVERIFY(qAbs(enFila.center().y() - fila->height() / 2) <= 2);
        }
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
        QCOMPARE(versionEnElFormulario(v), nombre);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestVentanaVersiones)

} // namespace tst_ventanaversiones

#include "tst_ventanaversiones.moc"
