// Tab and Shift+Tab go through a dialog's buttons in the order they are
// drawn in (the button box places them by their roles, in the desktop's
// order), in the dialogs of both modules: the workshop's sheets ("Nuevo
// artículo", "Usar del almacén", "Reagendar" with the common button row)
// and the agency's "Vendido" sheet. Each dialog is opened and filled as a
// user does, so that every one of its buttons can be reached, and Tab starts
// from the field being filled in.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QQuickWindow>

#include <algorithm>
#include <functional>

namespace tst_tabdialogos {

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

QQuickItem *popupDe(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (i->inherits("QQuickPopupItem"))
            return i;
    return nullptr;
}

void reunirBotones(QQuickItem *item, bool enCaja, QList<QQuickItem *> &botones)
{
    if (!item->isVisible())
        return;
    enCaja = enCaja || item->inherits("QQuickDialogButtonBox");
    if (enCaja && item->inherits("QQuickAbstractButton") && item->isEnabled()
        && (item->property("focusPolicy").toInt() & Qt::TabFocus))
        botones << item;
    const QList<QQuickItem *> hijos = item->childItems();
    for (QQuickItem *h : hijos)
        reunirBotones(h, enCaja, botones);
}

// The buttons of the dialog's button boxes that Tab can reach, as drawn
// from left to right.
QList<QQuickItem *> botonesDibujados(QQuickItem *dialogo)
{
    QList<QQuickItem *> botones;
    reunirBotones(dialogo, false, botones);
    std::stable_sort(botones.begin(), botones.end(), [](const QQuickItem *a, const QQuickItem *b) {
        return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
    });
    return botones;
}

QStringList nombres(const QList<QQuickItem *> &botones)
{
    QStringList r;
    for (const QQuickItem *b : botones)
        r << b->objectName();
    return r;
}

// The buttons in the order Tab (or Shift+Tab) gives them the focus, from
// where the focus is now (the button holding it first), once round the dialog.
QList<QQuickItem *> ordenDeTab(VentanaPrueba &v, const QList<QQuickItem *> &botones, bool atras)
{
    QList<QQuickItem *> vistos;
    const auto anotar = [&] {
        QQuickItem *foco = v.foco();
        for (QQuickItem *b : botones)
            if (foco && VentanaPrueba::dentroDe(foco, b) && !vistos.contains(b))
                vistos << b;
    };
    anotar();
    for (int n = 0; n < 40 && vistos.size() < botones.size(); ++n) {
        v.tab(1, atras);
        anotar();
    }
    return vistos;
}

struct Dialogo
{
    const char *nombre;
    VentanaPrueba::Cuenta cuenta;
    // Opens the dialog and fills it in; a button of it, or nullptr.
    std::function<QQuickItem *(VentanaPrueba &)> abrir;
};

QQuickItem *nuevoArticulo(VentanaPrueba &v)
{
    if (!v.clic(v.esperarItem(u("pestanaAlmacen"))) || !v.clic(v.esperarItem(u("botonNuevoArticulo"))))
        return nullptr;
    QQuickItem *guardar = v.esperarItem(u("botonGuardar"));
    if (!guardar || !v.esperar([&] { return v.foco() && popupDe(v.foco()) == popupDe(guardar); }))
        return nullptr;
    v.escribir(u("Grasa"));
    return v.esperar([&] { return guardar->isEnabled(); }) ? guardar : nullptr;
}

const Dialogo kDialogos[] = {
    {"Nuevo artículo", VentanaPrueba::Cuenta::Taller, nuevoArticulo},
    {"Usar del almacén", VentanaPrueba::Cuenta::Taller,
     [](VentanaPrueba &v) -> QQuickItem * {
         if (!v.clic(v.esperarItem(u("pestanaOrdenes"))) || !v.clic(v.esperarItem(u("filaOrden0"))))
             return nullptr;
         QQuickItem *usar = v.esperarItem(u("botonUsarAlmacen"));
         if (!usar || !v.desplazarHasta(usar) || !v.clic(usar))
             return nullptr;
         QQuickItem *articulo = v.esperarItem(u("campoArticulo"));
         QQuickItem *guardar = v.esperarItem(u("botonGuardar"));
         if (!articulo || !guardar || !v.esperar([&] { return articulo->hasActiveFocus(); }))
             return nullptr;
         // An article chosen from the keyboard.
         v.tecla(Qt::Key_Down);
         return v.esperar([&] { return guardar->isEnabled(); }) ? guardar : nullptr;
     }},
    {"Reagendar", VentanaPrueba::Cuenta::Taller,
     [](VentanaPrueba &v) -> QQuickItem * {
         if (!v.clic(v.esperarItem(u("pestanaCitas")))
             || !v.clic(v.esperarItem(u("filaCita_6F1C2A3E-0B1D-4C5E-9F70-1A2B3C4D5E02")))
             || !v.clic(v.esperarItem(u("botonReagendarCita"))))
             return nullptr;
         QQuickItem *guardar = v.esperarItem(u("guardarReagendar"));
         // A day with free hours, and one of them.
         for (int i = 0; guardar && i < 7 && !v.buscar(u("listaHoras")); ++i) {
             VentanaPrueba::esperar([&] { return v.buscar(u("listaHoras")) || v.buscar(u("sinServicio")); });
             if (v.buscar(u("listaHoras")))
                 break;
             QQuickItem *dia = v.selectorDeDia(u("Día"));
             const QDate visto = dia ? dia->parentItem()->property("fecha").toDateTime().date() : QDate();
             if (!visto.isValid() || !v.elegirDia(u("Día"), visto.addDays(1)))
                 return nullptr;
         }
         QQuickItem *lista = v.esperarItem(u("listaHoras"));
         if (!guardar || !lista || !v.clic(lista) || !v.clic(v.esperarItem(u("hora_1"))))
             return nullptr;
         return v.esperar([&] { return guardar->isEnabled(); }) ? guardar : nullptr;
     }},
    {"Vendido", VentanaPrueba::Cuenta::Agencia,
     [](VentanaPrueba &v) -> QQuickItem * {
         if (!v.clic(v.esperarItem(u("tarjeta:Inventario"))))
             return nullptr;
         QQuickItem *fila = v.esperarItem(u("filaInventario"));
         if (!fila || !v.clic(fila, Qt::RightButton) || !v.clic(v.esperarItem(u("accionVendido"))))
             return nullptr;
         QQuickItem *confirmar = v.esperarItem(u("botonConfirmar"));
         QQuickItem *nombre = v.esperarItem(u("campoNombre"));
         if (!confirmar || !nombre || !v.clic(nombre))
             return nullptr;
         v.escribir(u("Laura Vega"));
         QQuickItem *precio = v.buscar(u("campoPrecio"));
         if (!precio || !v.clic(precio))
             return nullptr;
         v.escribir(u("150000"));
         return v.esperar([&] { return confirmar->isEnabled(); }) ? confirmar : nullptr;
     }},
};

} // namespace

class TestTabDialogos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void tabSigueLoDibujado_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(std::size(kDialogos)); ++i)
            QTest::newRow(kDialogos[i].nombre) << i;
    }

    void tabSigueLoDibujado()
    {
        QFETCH(int, indice);
        const Dialogo &d = kDialogos[indice];
        VentanaPrueba v(d.cuenta);
        QVERIFY(v.abrir());
        QQuickItem *boton = d.abrir(v);
        QVERIFY2(boton, qPrintable(v.ultimoError));
        QQuickItem *dialogo = popupDe(boton);
        QVERIFY(dialogo);
        QVERIFY(v.foco() && popupDe(v.foco()) == dialogo);
        const QList<QQuickItem *> dibujados = botonesDibujados(dialogo);
        QVERIFY2(dibujados.size() >= 2, qPrintable(nombres(dibujados).join(u(", "))));

        QList<QQuickItem *> alReves = dibujados;
        std::reverse(alReves.begin(), alReves.end());
        // From the field being filled in.
        QVERIFY(!dibujados.contains(v.foco()));
        QCOMPARE(nombres(ordenDeTab(v, dibujados, false)), nombres(dibujados));
        // Back from the last one.
        QVERIFY(v.foco() && VentanaPrueba::dentroDe(v.foco(), dibujados.constLast()));
        QCOMPARE(nombres(ordenDeTab(v, alReves, true)), nombres(alReves));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TestTabDialogos)

} // namespace tst_tabdialogos

#include "tst_tabdialogos.moc"
