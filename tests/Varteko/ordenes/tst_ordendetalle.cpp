// One order's screen: state changes, WhatsApp notices, typed texts, stock
// returns, costs, technicians, photos and documents.

#include "ApoyoOrdenes.h"
#include "ApoyoPruebas.h"
#include "EspacioPrueba.h"
#include "ModeloOrdenes.h"
#include "Navegacion.h"
#include "OrdenDetalleViewModel.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QUrlQuery>

namespace tst_ordendetalle {

using namespace Varteko;

// Each test opens an order from its own EspacioPrueba in an OrdenDetalleViewModel and compares
// what the screen shows with what the store holds. Links the view model opens end in m_abiertas
// instead of a browser. That list, m_abre and the scanned folio in Navegacion outlive a single
// test, so init() puts them back each time.
class TstOrdenDetalle : public QObject
{
    Q_OBJECT

    QList<QUrl> m_abiertas;
    // What the replaced opener answers: false plays a link that could not be opened.
    bool m_abre = true;

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        // abridorUrl() hands out a reference to a shared function, so this replaces the opener for
        // the code that uses it. The lambda captures this and must not be called once the test
        // object is gone.
        abridorUrl() = [this](const QUrl &u) {
            m_abiertas.append(u);
            return m_abre;
        };
    }
    // Qt Test runs this before each test function. Without it, counts of opened links would
    // include those of earlier tests, and a folio scanned in one test would still be set in the
    // next.
    void init()
    {
        m_abiertas.clear();
        m_abre = true;
        Navegacion::shared().setFolioNFC(std::nullopt);
    }

    // Three 1 MB notes and a 10,000-character name: the screen gets those it
    // only shows elided to the fields' limits, never whole; the diagnosis,
    // which it edits, comes whole (cut, it would be written back cut), and
    // elided once the order is delivered and nothing is edited.
    void textosEnormesSeMuestranAcotados()
    {
        EspacioPrueba e;
        const QString mega(1024 * 1024, QLatin1Char('n'));
        const Orden o = e.orden([&](Orden &x) {
            x.fallaReportada = mega;
            x.diagnostico = mega;
            x.trabajosRealizados = mega;
            x.clienteNombre = QString(10000, QLatin1Char('c'));
        });
        QCOMPARE(e.almacen().orden(o.id)->diagnostico.size(), mega.size()); // stored whole
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        const QVariantMap v = vm.orden();
        // The length equals the limit exactly, with the ellipsis as its last character: the mark
        // counts within the limit and is not added after it.
        for (const char *clave : {"fallaReportada", "trabajosRealizados"}) {
            const QString t = v.value(QLatin1String(clave)).toString();
            QCOMPARE(t.size(), kLargoNota);
            QVERIFY(t.endsWith(QChar(0x2026)));
        }
        QCOMPARE(v.value(QStringLiteral("diagnostico")).toString(), mega);
        QCOMPARE(v.value(QStringLiteral("clienteNombre")).toString().size(), kLargoNombre);
        // The order list shortens the name to the same limit as the detail screen.
        ModeloOrdenes lista;
        lista.cargar(e.almacen());
        QCOMPARE(lista.data(lista.index(0), ModeloOrdenes::ClienteRol).toString().size(), kLargoNombre);
        QCOMPARE(textoAcotado(QStringLiteral("corto"), 10), QStringLiteral("corto"));
        // The emoji takes two UTF-16 units, so the text has 8. A limit of 5 leaves 4 before the
        // ellipsis, and the fourth would be the first half of the emoji. That half is dropped
        // instead of leaving a broken character, and the result has 4 units, one under the limit.
        QCOMPARE(textoAcotado(QStringLiteral("abc") + QString::fromUtf8("😀") + QStringLiteral("def"), 5),
                 QStringLiteral("abc") + QChar(0x2026));
        const Orden entregada = e.orden([&](Orden &x) {
            x.diagnostico = mega;
            x.setEstado(EstadoOrden::entregado);
        });
        // The same view model moves to another order, so whether the diagnosis is cut must follow
        // the order now shown, not the one opened first.
        vm.setOrdenId(entregada.id);
        QCOMPARE(vm.orden().value(QStringLiteral("diagnostico")).toString().size(), kLargoNota);
    }

    // The result of cambiarEstado says whether to ask about notifying the customer, not whether
    // the state changed. It is false for a repeated state, for a refused one, and also for an
    // agency's order whose state was stored.
    void cambiarEstadoPreguntaSoloAlCliente()
    {
        EspacioPrueba e;
        const Orden cliente = e.orden();
        const Orden agencia = e.orden([](Orden &o) { o.deAgencia = true; });
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(cliente.id);
        QVERIFY(!vm.cambiarEstado(QStringLiteral("Recibido"))); // already the state: nothing
        // The date still being unset shows that the repeated state wrote nothing at all.
        QVERIFY(!e.almacen().orden(cliente.id)->fechaEstado);
        QVERIFY(!vm.cambiarEstado(QStringLiteral("Entregado"))); // only the hand-over delivers
        QVERIFY(vm.cambiarEstado(QStringLiteral("En reparación")));
        const Orden leida = *e.almacen().orden(cliente.id);
        QCOMPARE(leida.estadoRaw, QStringLiteral("En reparación"));
        QVERIFY(leida.fechaEstado);
        QCOMPARE(vm.orden().value(QStringLiteral("encabezadoAviso")).toString(), QStringLiteral("Aviso al cliente · En reparación"));
        // Changing the state alone records no notice (the question and its
        // "Ahora no" are the window's: tst_ventanaordenes).
        QVERIFY(e.almacen().avisosDeOrden(cliente.id).isEmpty());
        vm.setOrdenId(agencia.id);
        // False, yet the next line finds the new state stored: a caller must not take this result
        // for a failure.
        QVERIFY(!vm.cambiarEstado(QStringLiteral("En diagnóstico")));
        QCOMPARE(e.almacen().orden(agencia.id)->estadoRaw, QStringLiteral("En diagnóstico"));
        QCOMPARE(vm.orden().value(QStringLiteral("encabezadoAviso")).toString(), QStringLiteral("Aviso a la agencia · En diagnóstico"));
    }

    // A notice is recorded only when the link was really opened, since the history and the
    // button's wording tell the workshop whether the customer has been told.
    void elAvisoSeRegistraSoloSiSeAbrio()
    {
        EspacioPrueba e;
        const Orden o = e.orden([](Orden &x) { x.setEstado(EstadoOrden::enReparacion); });
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        QCOMPARE(vm.orden().value(QStringLiteral("botonAviso")).toString(), QStringLiteral("Avisar por WhatsApp"));
        m_abre = false;
        QVERIFY(!vm.avisar());
        // The link was tried and refused, so it is in the list although no notice was stored.
        QCOMPARE(m_abiertas.size(), 1);
        QVERIFY(e.almacen().avisosDeOrden(o.id).isEmpty());
        QVERIFY(vm.error().contains(QStringLiteral("no se registró")));
        m_abre = true;
        QVERIFY(vm.avisar());
        QCOMPARE(m_abiertas.last().host(), QStringLiteral("wa.me"));
        // wa.me expects the full international number in digits only: here the country code 52 and
        // the ten digits after it.
        QCOMPARE(m_abiertas.last().path(), QStringLiteral("/526141234567"));
        const QList<Aviso> avisos = e.almacen().avisosDeOrden(o.id);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.first().estado, QStringLiteral("En reparación"));
        // The message travels percent-encoded in the link, so it is decoded before the comparison.
        // What the customer receives and what the history keeps must be the same text.
        QCOMPARE(QUrlQuery(m_abiertas.last()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), avisos.first().mensaje);
        QCOMPARE(vm.orden().value(QStringLiteral("botonAviso")).toString(), QStringLiteral("Volver a avisar por WhatsApp"));
        QCOMPARE(vm.avisos().size(), 1);
        // The message left by the failed attempt is cleared by the one that succeeds.
        QCOMPARE(vm.error(), QString());
    }

    // marcarListo changes the state and, for a customer's order, sends and records the notice in
    // the same step, with no question. For an agency's order only the state changes.
    void marcarListo()
    {
        EspacioPrueba e;
        const Orden cliente = e.orden();
        const Orden agencia = e.orden([](Orden &o) { o.deAgencia = true; });
        Navegacion::shared().setFolioNFC(cliente.folio);
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(cliente.id);
        QVERIFY(vm.orden().value(QStringLiteral("nfc")).toBool());
        vm.marcarListo();
        QCOMPARE(e.almacen().orden(cliente.id)->estadoRaw, QStringLiteral("Listo para entrega"));
        QCOMPARE(e.almacen().avisosDeOrden(cliente.id).size(), 1);
        QCOMPARE(e.almacen().avisosDeOrden(cliente.id).first().estado, QStringLiteral("Listo para entrega"));
        vm.setOrdenId(agencia.id);
        QVERIFY(!vm.orden().value(QStringLiteral("nfc")).toBool()); // another folio was scanned
        vm.marcarListo();
        QCOMPARE(e.almacen().orden(agencia.id)->estadoRaw, QStringLiteral("Listo para entrega"));
        QVERIFY(e.almacen().avisosDeOrden(agencia.id).isEmpty());
        // Just the customer's link, none for the agency. The count holds because init() emptied
        // the list.
        QCOMPARE(m_abiertas.size(), 1);
    }

    // Typed texts are written onto the order as it stands in the store when they are saved.
    // Writing back the copy read when the screen opened would undo a delivery made meanwhile,
    // taking the state back to \"Recibido\" and losing who received the vehicle.
    void loEscritoNoPisaUnaEntrega()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        vm.editar(QStringLiteral("diagnostico"), QStringLiteral("Balatas gastadas"));
        vm.editar(QStringLiteral("numeroReclamo"), QStringLiteral("tv-1"));
        // Meanwhile the order is delivered elsewhere.
        Orden otra = *e.almacen().orden(o.id);
        otra.setEstado(EstadoOrden::entregado);
        otra.recibioNombre = QStringLiteral("Ana");
        e.almacen().guardar(otra);
        // The change made elsewhere must not replace on the screen what the user has typed and not
        // yet saved.
        QCOMPARE(vm.orden().value(QStringLiteral("diagnostico")).toString(), QStringLiteral("Balatas gastadas"));
        QVERIFY(vm.confirmar());
        const Orden leida = *e.almacen().orden(o.id);
        QCOMPARE(leida.diagnostico, QStringLiteral("Balatas gastadas"));
        // The claim number is stored in capitals: \"tv-1\" becomes \"TV-1\".
        QCOMPARE(leida.numeroReclamo, QStringLiteral("TV-1"));
        QCOMPARE(leida.estadoRaw, QStringLiteral("Entregado"));
        QCOMPARE(leida.recibioNombre, QStringLiteral("Ana"));
    }

    void unImporteIlegibleNoSeGuardaNiSePierde()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        {
            // The inner block ends the view model's life before the final read, so that the read
            // sees what closing the screen stored.
            OrdenDetalleViewModel vm;
            vm.setEspacio(e.espacio.get());
            vm.setOrdenId(o.id);
            vm.editar(QStringLiteral("presupuesto"), QStringLiteral("mil pesos"));
            vm.editar(QStringLiteral("diagnostico"), QStringLiteral("Revisar"));
            // False as soon as one field cannot be read, even though the readable ones are stored.
            QVERIFY(!vm.confirmar());
            // The diagnosis that reads is stored; the amount stays as typed, named.
            QCOMPARE(vm.error(), QStringLiteral("No se guardó: el presupuesto no es un importe."));
            QCOMPARE(vm.orden().value(QStringLiteral("presupuesto")).toString(), QStringLiteral("mil pesos"));
            QCOMPARE(vm.orden().value(QStringLiteral("diagnostico")).toString(), QStringLiteral("Revisar"));
            QCOMPARE(e.almacen().orden(o.id)->diagnostico, QStringLiteral("Revisar"));
            QCOMPARE(e.almacen().orden(o.id)->presupuesto.enCentavos(), 0);
            // Two that do not read are both named.
            vm.editar(QStringLiteral("montoAutorizado"), QStringLiteral("??"));
            QVERIFY(!vm.confirmar());
            // The authorised amount is named first although it was typed last: the message follows
            // a fixed order of fields. The two reasons share one opening and are joined by a
            // semicolon.
            QCOMPARE(vm.error(), QStringLiteral("No se guardó: el monto autorizado no es un importe; "
                                                "el presupuesto no es un importe."));
            vm.editar(QStringLiteral("montoAutorizado"), QStringLiteral("100"));
            // The sign and the comma are skipped and a single decimal means tenths: 1,250.50
            // pesos, 125050 cents. No confirmar() follows, so only the view model's destruction
            // can store it.
            vm.editar(QStringLiteral("presupuesto"), QStringLiteral("$1,250.5"));
            // Closing the screen writes what was typed last.
        }
        const Orden leida = *e.almacen().orden(o.id);
        QCOMPARE(leida.presupuesto.enCentavos(), 125050);
        QCOMPARE(leida.diagnostico, QStringLiteral("Revisar"));
    }

    void devolverMaterialUnaVez()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        ArticuloAlmacen art;
        art.nombre = QStringLiteral("Aceite");
        art.unidad = QStringLiteral("l");
        art.existencia = Cantidad::unidades(5);
        e.almacen().guardar(art);
        MovimientoAlmacen m;
        m.fecha = QDateTime::currentDateTimeUtc();
        // Negative because the material left the stock for this order; the screen shows it without
        // the sign, as \"2 l\".
        m.cantidad = Cantidad::unidades(-2);
        m.articuloId = art.id;
        m.ordenId = o.id;
        e.almacen().guardar(m);
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        QCOMPARE(vm.movimientos().size(), 1);
        QCOMPARE(vm.movimientos().first().toMap().value(QStringLiteral("cantidad")).toString(), QStringLiteral("2 l"));
        QVERIFY(vm.devolver(m.id));
        // 5 + 2 = 7: saving the movement directly did not lower the stock, and returning it adds
        // the amount back.
        QCOMPARE(e.almacen().articulo(art.id)->existencia, Cantidad::unidades(7));
        QVERIFY(vm.movimientos().isEmpty());
        // The first return took the movement off the order, so the second finds nothing to return
        // and must not raise the stock to 9.
        QVERIFY(!vm.devolver(m.id));
        QCOMPARE(e.almacen().articulo(art.id)->existencia, Cantidad::unidades(7));
    }

    void costosPorPagador()
    {
        EspacioPrueba e;
        const Orden o = e.orden([](Orden &x) {
            x.tipoRaw = QStringLiteral("Garantía Tavri");
            x.montoAutorizado = Dinero::pesos(1000);
        });
        // Stores a purchase of one unit whose cost is half its price, in whole pesos: 1000 costs
        // 500, 300 costs 150, and 1 costs 0 because the division drops the remainder.
        auto compra = [&](const char *pagador, qint64 precio) {
            Compra c;
            c.descripcion = QStringLiteral("Sensor");
            c.cantidad = Cantidad::unidades(1);
            c.costoUnitario = Dinero::pesos(precio / 2);
            c.precioUnitario = Dinero::pesos(precio);
            c.pagadorRaw = QLatin1String(pagador);
            c.fechaSolicitud = QDateTime::currentDateTimeUtc();
            c.ordenId = o.id;
            e.almacen().guardar(c);
        };
        compra("Tavri", 1000);
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        // 1,000 charged against 1,000 authorised: the warning needs the charge to be above the
        // limit, not level with it.
        QCOMPARE(vm.costos().value(QStringLiteral("avisoGarantia")).toString(), QString()); // equal: no warning
        compra("Cliente", 300);
        Pago p;
        p.fecha = QDateTime::currentDateTimeUtc();
        p.monto = Dinero::pesos(300);
        p.ordenId = o.id;
        e.almacen().guardar(p);
        compra("Tavri", 1); // one peso over what was authorised
        // Asked again after the new purchases and the payment: the view model has to show them
        // without the order being set anew.
        const QVariantMap c = vm.costos();
        QCOMPARE(c.value(QStringLiteral("avisoGarantia")).toString(),
                 QStringLiteral("Lo cargado a Tavri ($1,001.00) supera el monto autorizado ($1,000.00)."));
        const QVariantList bloques = c.value(QStringLiteral("bloques")).toList();
        QCOMPARE(bloques.size(), 2);
        // The customer's block comes first: 300 charged less 300 paid leaves it settled. The
        // payment takes nothing off the other block, which still owes 1,000 + 1.
        QCOMPARE(bloques.at(0).toMap().value(QStringLiteral("saldo")).toString(), QStringLiteral("Liquidado"));
        QCOMPARE(bloques.at(1).toMap().value(QStringLiteral("saldo")).toString(), QStringLiteral("Saldo $1,001.00"));
        // Costs are 500 + 150 + 0 = 650. Charges to both payers are 1,000 + 300 + 1 = 1,301, so
        // the profit is 651.
        QCOMPARE(c.value(QStringLiteral("costoTaller")).toString(), QStringLiteral("$650.00"));
        QCOMPARE(c.value(QStringLiteral("utilidad")).toString(), QStringLiteral("$651.00"));
        QVERIFY(!c.value(QStringLiteral("sinCargos")).toBool());
        QVERIFY(vm.eliminarPago(p.id));
        QCOMPARE(vm.pagos().size(), 0);
    }

    // The list offers active technicians, plus an inactive one only while the order is assigned to
    // him, so that the screen can still show who has it.
    void tecnicoInactivoAsignadoSeVe()
    {
        EspacioPrueba e;
        Tecnico activo{0, QStringLiteral("Zoe"), {}, {}, true};
        Tecnico inactivo{0, QStringLiteral("Beto"), {}, {}, false};
        // Saving fills in the id, which starts at 0. Both must be stored before the order below
        // takes inactivo.id.
        e.almacen().guardar(activo);
        e.almacen().guardar(inactivo);
        const Orden o = e.orden([&](Orden &x) { x.tecnicoId = inactivo.id; });
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        // \"Sin asignar\" holds index 0 and the names follow alphabetically, not in the order they
        // were stored.
        QCOMPARE(vm.tecnicos(), (QVariantList{"Sin asignar", "Beto", "Zoe"}));
        QCOMPARE(vm.indiceTecnico(), 1);
        // The number is a position in the list as shown at that moment, not a technician's id.
        // After this call the inactive one leaves the list and the active one moves from 2 to 1,
        // so an index kept from before would point at the wrong entry.
        vm.asignarTecnico(2);
        QCOMPARE(e.almacen().orden(o.id)->tecnicoId.value_or(0), activo.id);
        QCOMPARE(vm.tecnicos(), (QVariantList{"Sin asignar", "Zoe"}));
        // Position 0 clears the technician instead of storing an id of 0.
        vm.asignarTecnico(0);
        QVERIFY(!e.almacen().orden(o.id)->tecnicoId);
    }

    void fotosSoloMientrasNoSeEntrega()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::gray);
        // On this screen a photo is stored as soon as it is added and removed as soon as it is
        // deleted, with no save in between; the hand-over form, by contrast, keeps its photos
        // until guardar().
        vm.fotosCondiciones()->agregar(normalizarFoto(img));
        QCOMPARE(e.almacen().fotosDeOrden(o.id).size(), 1);
        QCOMPARE(vm.fotosCondiciones()->cantidad(), 1);
        vm.fotosCondiciones()->borrar(0);
        QCOMPARE(e.almacen().fotosDeOrden(o.id).size(), 0);
        // Delivered through the store while the screen is open: the view model must notice without
        // setOrdenId being called again.
        Orden entregada = *e.almacen().orden(o.id);
        entregada.setEstado(EstadoOrden::entregado);
        e.almacen().guardar(entregada);
        QVERIFY(!vm.orden().value(QStringLiteral("editable")).toBool());
        // The list itself still accepts the call, so the refusal has to come before the store is
        // written: no row may appear for a delivered order.
        vm.fotosCondiciones()->agregar(normalizarFoto(img));
        QCOMPARE(e.almacen().fotosDeOrden(o.id).size(), 0);
    }

    void documentos()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        OrdenDetalleViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        // false asks for the reception document, as the ending of the file name below shows.
        const QString ruta = vm.generarPDF(false);
        // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
        // missing file and an empty one.
        QVERIFY(QFileInfo(ruta).size() > 0);
        QCOMPARE(QFileInfo(ruta).fileName(), QStringLiteral("Orden-%1-recepcion.pdf").arg(o.folio));
        QCOMPARE(vm.errorPDF(), QString());
    }
};

VELOCARA_PRUEBA(TstOrdenDetalle)

} // namespace tst_ordendetalle

#include "tst_ordendetalle.moc"
