// The workshop's rows, pickers and row-like lines with stored texts of
// 100,000 characters (a technician's, supplier's or article's name, a
// purchase's or labour's description, a car's make): each place gets a cut
// text that a row can lay out, and the store keeps the whole one.

#include "AlmacenViewModel.h"
#include "ApoyoPruebas.h"
#include "CompraViewModel.h"
#include "ComprasViewModel.h"
#include "EntregaViewModel.h"
#include "EquipoViewModel.h"
#include "EspacioPrueba.h"
#include "OrdenDetalleViewModel.h"
#include "ProveedoresViewModel.h"

#include <QTest>

#include <functional>

namespace tst_textoslargostaller {

using namespace Varteko;

namespace {
// The prefix is 8 characters, so 8 + 99,992 letters W gives exactly 100,000. After its one space
// there is nowhere to break the line, and the start "Balatas WWW" is the mark the test looks for
// in every place that reads it.
const QString kLargo = QStringLiteral("Balatas ") + QString(100000 - 8, QLatin1Char('W'));

// A workshop whose every written text is 100,000 characters long, with one
// of each record the rows show.
struct TallerLargo
{
    EspacioPrueba e;
    Tecnico tecnico;
    Proveedor proveedor;
    ArticuloAlmacen articulo;
    Orden orden;

    // Technician, supplier and article are saved first: the order, labour, purchase and stock
    // movement link to them by id, and those ids are read from these same objects after guardar.
    // Saving them later would leave the links without the records whose long names the rows must
    // show.
    TallerLargo()
    {
        AlmacenTaller &a = e.almacen();
        tecnico.nombre = kLargo;
        tecnico.telefono = QStringLiteral("6141112233");
        a.guardar(tecnico);
        proveedor.nombre = kLargo;
        proveedor.contacto = kLargo;
        proveedor.telefono = QStringLiteral("6144445566");
        a.guardar(proveedor);
        articulo.nombre = kLargo;
        articulo.codigo = kLargo;
        articulo.unidad = QStringLiteral("pza");
        articulo.existencia = Cantidad::milesimas(5000);
        a.guardar(articulo);
        // The order carries its own long make and customer name, and reaches the technician's long
        // name only through the id.
        orden = e.orden([&](Orden &o) {
            o.marca = kLargo;
            o.clienteNombre = kLargo;
            o.tecnicoId = tecnico.id;
        });
        // 1500 thousandths are 1.5 hours, so at 450 pesos an hour this labour comes to 675 pesos.
        // It is dated now because the technician's page is read for the current month.
        TrabajoManoObra t;
        t.fecha = QDateTime::currentDateTime();
        t.descripcion = kLargo;
        t.horas = Cantidad::milesimas(1500);
        t.tarifaHora = Dinero::pesos(450);
        t.tecnicoId = tecnico.id;
        t.ordenId = orden.id;
        a.guardar(t);
        Compra c;
        c.descripcion = kLargo;
        c.cantidad = Cantidad::milesimas(1000);
        c.costoUnitario = Dinero::pesos(620);
        c.fechaSolicitud = QDateTime::currentDateTime();
        c.ordenId = orden.id;
        c.proveedorId = proveedor.id;
        a.guardar(c);
        PiezaCambiada p;
        p.nombre = kLargo;
        p.fecha = QDateTime::currentDateTime();
        p.ordenId = orden.id;
        a.guardar(p);
        Pago pago;
        pago.fecha = QDateTime::currentDateTime();
        pago.monto = Dinero::pesos(500);
        pago.referencia = kLargo;
        pago.ordenId = orden.id;
        a.guardar(pago);
        // The movement has no text of its own, so a long name in its row can come only through the
        // article. A negative quantity is stock taken out: -1000 thousandths is one piece.
        MovimientoAlmacen m;
        m.fecha = QDateTime::currentDateTime();
        m.cantidad = Cantidad::milesimas(-1000);
        m.articuloId = articulo.id;
        m.ordenId = orden.id;
        a.guardar(m);
    }
};

// Every text a list model's rows give to QML.
QStringList textosDe(const QAbstractItemModel &modelo)
{
    QStringList r;
    // Asking the model for its own roles means a role added later is checked without touching this
    // test.
    const QHash<int, QByteArray> roles = modelo.roleNames();
    for (int fila = 0; fila < modelo.rowCount(); ++fila)
        for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
            // Only values that are strings themselves count; a list or map held in a role is not
            // opened.
            const QVariant v = modelo.data(modelo.index(fila, 0), it.key());
            if (v.typeId() == QMetaType::QString)
                r << v.toString();
        }
    return r;
}

// Every text of a list of rows as view models hand them over.
QStringList textosDe(const QVariantList &filas)
{
    QStringList r;
    for (const QVariant &f : filas) {
        if (f.typeId() == QMetaType::QString) {
            r << f.toString();
            continue;
        }
        // An entry that is neither a string nor a map converts to an empty map and adds nothing.
        // Strings nested deeper than the map's own values are not collected.
        const QVariantMap m = f.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            if (it.value().typeId() == QMetaType::QString)
                r << it.value().toString();
    }
    return r;
}

// The purchase form's pickers hand over plain strings, so nothing has to be dug out of maps; the
// list is passed on as it is to start the concatenation.
QStringList comoLista(const QStringList &l) { return l; }
} // namespace

using Lectura = std::function<QStringList(TallerLargo &)>;

// Each data row carries a function that opens one view model on the workshop and returns the texts
// it gives out. The test runs that function on a newly built workshop, so no row depends on what
// another one did.
class TstTextosLargosTaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void cadaFilaRecibeElTextoCortado_data()
    {
        QTest::addColumn<Lectura>("leer");
        QTest::addColumn<qsizetype>("largo");
        const qsizetype fila = kLargoFila;
        // The lambda is wrapped in Lectura because QTest matches each value with its column's
        // declared type, and a bare lambda has a type of its own. The limit is a qsizetype for the
        // same reason.
        QTest::newRow("equipo: técnicos") << Lectura([](TallerLargo &t) {
            EquipoViewModel vm;
            vm.setEspacio(t.e.espacio.get());
            return textosDe(vm.tecnicos());
        }) << fila;
        QTest::newRow("técnico: nombre y horas del mes") << Lectura([](TallerLargo &t) {
            TecnicoDetalleViewModel vm;
            vm.setEspacio(t.e.espacio.get());
            vm.setTecnicoId(t.tecnico.id);
            return QStringList{vm.nombre()} + textosDe(vm.trabajos()) + textosDe(vm.ordenes());
        }) << fila;
        QTest::newRow("almacén: artículos") << Lectura([](TallerLargo &t) {
            AlmacenViewModel vm;
            vm.setEspacio(t.e.espacio.get());
            return textosDe(*vm.todos());
        }) << fila;
        QTest::newRow("proveedores") << Lectura([](TallerLargo &t) {
            ProveedoresViewModel vm;
            vm.setEspacio(t.e.espacio.get());
            return textosDe(*vm.filas());
        }) << fila;
        QTest::newRow("compras") << Lectura([](TallerLargo &t) {
            ComprasViewModel vm;
            vm.setEspacio(t.e.espacio.get());
            return textosDe(*vm.filas());
        }) << fila;
        QTest::newRow("compra: opciones") << Lectura([](TallerLargo &t) {
            CompraViewModel vm;
            vm.setEspacio(t.e.espacio.get());
            vm.cargar();
            return comoLista(vm.ordenes()) + vm.articulos() + vm.proveedores();
        }) << fila;
        // The six lists are checked as one: a single cut text is enough to show that long texts
        // arrived, while the length limit applies to every string in all of them.
        QTest::newRow("orden: mano de obra, material, piezas, compras, pagos, técnicos") << Lectura([](TallerLargo &t) {
            OrdenDetalleViewModel vm;
            vm.setEspacio(t.e.espacio.get());
            vm.setOrdenId(t.orden.id);
            return textosDe(vm.trabajos()) + textosDe(vm.movimientos()) + textosDe(vm.piezas())
                + textosDe(vm.compras()) + textosDe(vm.pagos()) + textosDe(vm.tecnicos());
        }) << fila;
        QTest::newRow("entrega: auto, cliente y piezas") << Lectura([](TallerLargo &t) {
            EntregaViewModel vm;
            vm.setEspacio(t.e.espacio.get());
            vm.setOrdenId(t.orden.id);
            const QVariantMap o = vm.orden();
            return QStringList{o.value(QStringLiteral("vehiculo")).toString(), o.value(QStringLiteral("cliente")).toString()}
                + o.value(QStringLiteral("piezas")).toStringList();
        }) << fila;
    }
    void cadaFilaRecibeElTextoCortado()
    {
        QFETCH(Lectura, leer);
        QFETCH(qsizetype, largo);
        TallerLargo t;
        const QStringList textos = leer(t);
        // The long texts reached this place, cut.
        QVERIFY(std::any_of(textos.begin(), textos.end(),
                            [](const QString &x) { return x.contains(QStringLiteral("Balatas WWW")); }));
        // The 40 extra characters leave room for what a line adds around a cut text. The failure
        // message quotes only the first 40 characters, so an uncut text does not flood the log.
        for (const QString &x : textos)
            QVERIFY2(x.size() <= largo + 40, qPrintable(QStringLiteral("%1 caracteres: %2…").arg(x.size()).arg(x.left(40))));
        // The store keeps what was written.
        QCOMPARE(t.e.almacen().tecnicos().value(0).nombre, kLargo);
        // Read back by id after the view model has run, so one that wrote its shortened text into
        // the store would fail here.
        QCOMPARE(t.e.almacen().orden(t.orden.id)->marca, kLargo);
    }
};

VELOCARA_PRUEBA(TstTextosLargosTaller)

} // namespace tst_textoslargostaller

#include "tst_textoslargostaller.moc"
