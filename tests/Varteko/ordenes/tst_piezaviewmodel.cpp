// A changed part: saving writes only what changed, deleting takes its photos.

#include "ApoyoPruebas.h"
#include "EspacioPrueba.h"
#include "PiezaViewModel.h"

#include <QImage>
#include <QTest>

namespace tst_piezaviewmodel {

using namespace Varteko;

namespace {
// The callers pass different widths, so that the pictures in one test differ from each other. The
// image goes through normalizarFoto(), which yields the bytes the photo lists take.
QByteArray jpeg(int ancho)
{
    QImage i(ancho, 10, QImage::Format_RGB32);
    i.fill(Qt::blue);
    return normalizarFoto(i);
}

// Record ids in the order given, which lets a test tell a photo that was kept from one deleted and
// written again.
QList<qint64> ids(const QList<Foto> &f)
{
    QList<qint64> r;
    for (const Foto &x : f)
        r.append(x.id);
    return r;
}
} // namespace

class TstPiezaViewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void nuevaPieza()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        PiezaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        QCOMPARE(vm.titulo(), QStringLiteral("Pieza cambiada"));
        // Blanks and tabs alone do not count as a name, so saving stays disabled.
        vm.setNombre(QStringLiteral(" \t "));
        QVERIFY(!vm.puedeGuardar());
        vm.setNombre(QStringLiteral("  Balatas\t"));
        vm.setNumeroParte(QStringLiteral(" bd-2210 "));
        // The quantity is held between 1 and 50 and not rejected: 80 becomes 50 and, below, 0
        // becomes 1.
        vm.setCantidad(80);
        QCOMPARE(vm.cantidad(), 50);
        vm.setCantidad(0);
        QCOMPARE(vm.cantidad(), 1);
        vm.setCantidad(2);
        // The photo of the new part is reported as missing, but it is not required: guardar()
        // succeeds below with just the removed part's photo.
        QVERIFY(vm.faltaNueva());
        vm.retiradas()->agregar(jpeg(10));
        QVERIFY(vm.guardar());
        const QList<PiezaCambiada> piezas = e.almacen().piezasDeOrden(o.id);
        QCOMPARE(piezas.size(), 1);
        QCOMPARE(piezas.first().nombre, QStringLiteral("Balatas"));
        // The part number is stored in capitals with its outer spaces, unlike the name, which is
        // trimmed.
        QCOMPARE(piezas.first().numeroParte, QStringLiteral(" BD-2210 "));
        QCOMPARE(piezas.first().cantidad, 2);
        const QList<Foto> fotos = e.almacen().fotosDePieza(piezas.first().id);
        QCOMPARE(fotos.size(), 1);
        QCOMPARE(fotos.first().categoriaRaw, QStringLiteral("Pieza dañada retirada"));
        // The photo belongs to the part and has no order id of its own, so it is found through
        // fotosDePieza().
        QVERIFY(!fotos.first().ordenId);
    }

    void guardarSoloCambiaLoCambiado()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        qint64 piezaId = 0;
        {
            // This form lives only inside the block. The part is then opened by another one, which
            // can know no more than what was stored.
            PiezaViewModel vm;
            vm.setEspacio(e.espacio.get());
            vm.setOrdenId(o.id);
            vm.setNombre(QStringLiteral("Sensor"));
            vm.retiradas()->agregar(jpeg(10));
            vm.retiradas()->agregar(jpeg(11));
            vm.nuevas()->agregar(jpeg(12));
            QVERIFY(vm.guardar());
            piezaId = e.almacen().piezasDeOrden(o.id).first().id;
        }
        // The ids before editing, removed-part photos first: at(0) and at(1) are the removed
        // part's and at(2) is the new part's.
        const QList<qint64> antes = ids(e.almacen().fotosDePieza(piezaId));
        QCOMPARE(antes.size(), 3);
        PiezaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        vm.setPiezaId(piezaId);
        QCOMPARE(vm.titulo(), QStringLiteral("Sensor"));
        QCOMPARE(vm.retiradas()->cantidad(), 2);
        QCOMPARE(vm.nuevas()->cantidad(), 1);
        // What was read is no change: leaving asks nothing.
        QVERIFY(!vm.cambiosSinGuardar());
        // Saving unchanged keeps every photo record.
        QVERIFY(vm.guardar());
        // Deleting the photos and inserting them again would show the same pictures under new ids,
        // which this comparison would catch.
        QCOMPARE(ids(e.almacen().fotosDePieza(piezaId)), antes);
        // One removed, one added: exactly that changes.
        vm.retiradas()->borrar(0);
        QVERIFY(vm.cambiosSinGuardar()); // a photo alone is a change to keep
        vm.nuevas()->agregar(jpeg(13));
        vm.setNombre(QStringLiteral("Sensor de velocidad"));
        // The title follows the name as it is typed, before saving.
        QCOMPARE(vm.titulo(), QStringLiteral("Sensor de velocidad"));
        QVERIFY(vm.guardar());
        QVERIFY(!vm.cambiosSinGuardar());
        // The same form stays usable after a save: a later edit is again a change, and saving it
        // writes to the same part.
        vm.setCantidad(3);
        QVERIFY(vm.cambiosSinGuardar());
        QVERIFY(vm.guardar());
        const QList<Foto> despues = e.almacen().fotosDePieza(piezaId);
        // Three photos, minus one removed, plus one added. The next checks make sure it was the
        // first that went and that the other two kept their records.
        QCOMPARE(despues.size(), 3);
        QVERIFY(!ids(despues).contains(antes.at(0)));
        QVERIFY(ids(despues).contains(antes.at(1)));
        QVERIFY(ids(despues).contains(antes.at(2)));
        // Several saves through the opened form still leave one part, so they updated it and did
        // not add copies.
        QCOMPARE(e.almacen().piezasDeOrden(o.id).size(), 1);
        QCOMPARE(e.almacen().piezasDeOrden(o.id).first().nombre, QStringLiteral("Sensor de velocidad"));
        // Deleting takes the photos with it.
        QVERIFY(vm.eliminar());
        QVERIFY(e.almacen().piezasDeOrden(o.id).isEmpty());
        QVERIFY(e.almacen().fotosDePieza(piezaId).isEmpty());
    }

    void piezaDeOrdenEntregadaSoloSeMira()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        // The part is stored while the order is still open, and the order is delivered afterwards.
        // The form below opens the part by the id it has after this save.
        PiezaCambiada p;
        p.nombre = QStringLiteral("Clutch");
        p.fecha = QDateTime::currentDateTimeUtc();
        p.ordenId = o.id;
        e.almacen().guardar(p);
        Orden entregada = o;
        entregada.setEstado(EstadoOrden::entregado);
        e.almacen().guardar(entregada);
        PiezaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        vm.setPiezaId(p.id);
        QVERIFY(vm.soloLectura());
        QVERIFY(!vm.faltaNueva());
        // On a delivered order the setter ignores the value, so the stored name remains on the
        // form.
        vm.setNombre(QStringLiteral("Otro"));
        QCOMPARE(vm.nombre(), QStringLiteral("Clutch"));
        QVERIFY(!vm.puedeGuardar());
        // Saving and deleting both refuse on their own, not just through a disabled button, and
        // the part is still there at the end.
        QVERIFY(!vm.guardar());
        QVERIFY(!vm.eliminar());
        QCOMPARE(e.almacen().piezasDeOrden(o.id).size(), 1);
    }
};

VELOCARA_PRUEBA(TstPiezaViewModel)

} // namespace tst_piezaviewmodel

#include "tst_piezaviewmodel.moc"
