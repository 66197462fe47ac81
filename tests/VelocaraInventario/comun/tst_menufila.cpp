// The context menu of a list row, in both modules: opened from the keyboard
// (the Menu key, Shift+F10) its first entry is marked and holds the focus, so
// Enter or the arrows go on from there; opened with a right click, nothing is
// marked. Rows of the agency's inventory and the workshop's stock, each with
// its own kind of menu.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QQuickWindow>

namespace tst_menufila {

namespace {

struct Fila
{
    const char *nombre;
    VentanaPrueba::Cuenta cuenta;
    // The tab or card that shows the list, the list and its rows.
    const char *abrir;
    const char *lista;
    const char *fila;
    // The first entry of the row's menu and one after it.
    const char *primera;
    const char *otra;
};

const Fila kFilas[] = {
    {"inventario", VentanaPrueba::Cuenta::Agencia, "tarjeta:Inventario", "listaInventario", "filaInventario",
     "accionVendido", "accionEliminar"},
    {"almacén del taller", VentanaPrueba::Cuenta::Taller, "pestanaAlmacen", "listaArticulos", "filaArticulo",
     "accion_abrir", "accion_eliminar"},
};

} // namespace

class TestMenuFila : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void primeraOpcionMarcada_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(std::size(kFilas)); ++i)
            QTest::newRow(kFilas[i].nombre) << i;
    }

    void primeraOpcionMarcada()
    {
        QFETCH(int, indice);
        const Fila &f = kFilas[indice];
        VentanaPrueba v(f.cuenta);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QString::fromUtf8(f.abrir))));
        QQuickItem *lista = v.esperarItem(QString::fromUtf8(f.lista));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QQuickItem *fila = v.esperarItem(QString::fromUtf8(f.fila));
        QVERIFY(fila);
        const auto marcada = [&](const char *nombre) {
            QQuickItem *opcion = v.buscar(QString::fromUtf8(nombre));
            return opcion && opcion->property("highlighted").toBool();
        };

        for (const QKeyCombination tecla : {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)}) {
            const QString cual = QKeySequence(tecla).toString();
            QVERIFY2(v.tabHasta(fila), qPrintable(cual));
            v.tecla(tecla.key(), tecla.keyboardModifiers());
            QVERIFY2(v.esperar([&] { return marcada(f.primera); }), qPrintable(cual));
            QVERIFY(v.buscar(QString::fromUtf8(f.primera))->hasActiveFocus());
            QVERIFY(!marcada(f.otra));
            // The arrows go on from it.
            v.tecla(Qt::Key_Down);
            QVERIFY2(v.esperar([&] { return marcada(f.otra) && !marcada(f.primera); }), qPrintable(cual));
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QString::fromUtf8(f.primera)); }));
        }

        // With the mouse, nothing is marked.
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY(v.esperarItem(QString::fromUtf8(f.primera)));
        QVERIFY(!marcada(f.primera));
        QVERIFY(!marcada(f.otra));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QString::fromUtf8(f.primera)); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TestMenuFila)

} // namespace tst_menufila

#include "tst_menufila.moc"
