/*
 * Tests how charges and payments on a workshop order become lines and totals per payer, first on
 * accounts built in memory and then on accounts read back from a store in a temporary folder.
 * Purchases, stock movements and labour become the charge lines, while payments and money
 * collected at delivery feed only the paid totals. The store cases save rows first and then read
 * them in two ways, through the order's own account and through the bulk totals behind the order
 * list, and require equal figures. Throughout, an empty optional means that a sum does not fit,
 * which is kept apart from a total of zero.
 */
#include "AlmacenTaller.h"
#include "Cargos.h"
#include "ModeloOrdenes.h"
#include "ErrorTaller.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include "RegistroPruebas.h"

namespace tst_cargos {

using namespace Varteko;

// Qt Test runs each private slot as a separate test, so cases share no state and each builds its
// own account or store. Because Q_OBJECT is used in a .cpp file, the generated .moc has to be
// included after the class.
class TstCargos : public QObject
{
    Q_OBJECT

private slots:
    void vacia()
    {
        const CuentaOrden c;
        QVERIFY(c.cargos().isEmpty());
        // An account with no lines must give a real zero for each payer. An empty optional here
        // would read as a total that does not fit.
        for (Pagador p : todos<Pagador>()) {
            QCOMPARE(c.totalVenta(p), std::optional(Dinero()));
            QCOMPARE(c.totalPagado(p), std::optional(Dinero()));
        }
    }

    // Sums are checked: 1000 lines of 1,000,000 × $100,000,000.00 do not fit
    // in 64 bits of centavos and must never come out as a wrapped amount.
    void sumasQueNoCaben()
    {
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        QCOMPARE(Dinero::centavos(kMax).sumar(Dinero::centavos(1)), std::nullopt);
        // -kMax is one above the lowest 64-bit value, so adding -1 would still fit and -2 is the
        // smallest step that overflows.
        QCOMPARE(Dinero::centavos(-kMax).sumar(Dinero::centavos(-2)), std::nullopt);
        QCOMPARE(Cantidad::milesimas(kMax).sumar(Cantidad::milesimas(1)), std::nullopt);
        // The same overflow is reported in two ways: sumar returns an empty optional for the
        // caller to check, while sumaExacta throws.
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, sumaExacta(Dinero::centavos(kMax), Dinero::centavos(1)));
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, sumaExacta(Cantidad::milesimas(kMax), Cantidad::milesimas(1)));
        QCOMPARE(sumaExacta(Dinero::pesos(2), Dinero::pesos(3)), Dinero::pesos(5));

        const Cantidad millon = Cantidad::unidades(1'000'000);
        const Dinero cienMillones = Dinero::pesos(100'000'000);
        CuentaOrden c;
        Compra linea;
        linea.cantidad = millon;
        linea.precioUnitario = cienMillones;
        TrabajoManoObra trabajo;
        trabajo.horas = millon;
        trabajo.tarifaHora = cienMillones;
        trabajo.costoHora = cienMillones;
        trabajo.fecha = QDateTime::currentDateTime();
        Pago pago;
        // kMax / 2 + 1 is 2^62, so each payment fits alone, but two of them make 2^63, one more
        // than the maximum.
        pago.monto = Dinero::centavos(kMax / 2 + 1);
        for (int i = 0; i < 1000; ++i)
            c.compras.append(linea);
        c.pagos = {pago, pago};
        // A single line still fits: 10^14 pesos is 10^16 centavos. The raw product of 10^9
        // thousandths and 10^10 centavos is 10^19, already past 64 bits, so the multiplication
        // needs a wider intermediate before it is scaled down. A thousand such lines also reach
        // 10^19 centavos, over the limit of about 9.22 × 10^18.
        QCOMPARE(importeLinea(millon, cienMillones), Dinero::pesos(100'000'000'000'000));
        QCOMPARE(c.totalVenta(Pagador::cliente), std::nullopt);
        QCOMPARE(c.totalPagado(Pagador::cliente), std::nullopt);
        // Only the sum fails. The lines themselves can still be listed, and the two payments add
        // none.
        QCOMPARE(c.cargos().size(), 1000);

        // The order list shows that the total does not fit, not a negative amount.
        QTemporaryDir dir;
        auto a = AlmacenTaller::abrir(dir.filePath(QStringLiteral("Taller.store")));
        Orden o = a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        a->transaccion([&] {
            for (int i = 0; i < 1000; ++i) {
                // Each pass saves a fresh copy, and linea itself is never saved, so the thousand
                // purchases become separate rows instead of one row rewritten.
                Compra compra = linea;
                compra.fechaSolicitud = QDateTime::currentDateTimeUtc();
                compra.ordenId = o.id;
                a->guardar(compra);
            }
        });
        ModeloOrdenes modelo;
        modelo.cargar(*a);
        QCOMPARE(modelo.data(modelo.index(0), ModeloOrdenes::TotalRol).toString(), textoNoCabe());
        // The text role carries the message, while the numeric role has to be invalid so that no
        // reader takes a number from a failed sum.
        QVERIFY(!modelo.data(modelo.index(0), ModeloOrdenes::TotalCentavosRol).isValid());
    }

    // Four lines are expected from five sources, in the order purchases, stock movements, labour.
    // The cancelled purchase drops out, and the one with an unknown state stays.
    void lineasYTotales()
    {
        const QDateTime t = QDateTime::currentDateTimeUtc();
        CuentaOrden c;
        Compra balatas;
        balatas.descripcion = QStringLiteral("Balatas");
        balatas.cantidad = Cantidad::unidades(2);
        balatas.precioUnitario = Dinero::pesos(850);
        balatas.costoUnitario = Dinero::pesos(600);
        balatas.fechaSolicitud = t;
        Compra cancelada = balatas;
        cancelada.estadoRaw = QStringLiteral("Cancelada");
        Compra rara = balatas;
        rara.estadoRaw = QStringLiteral("???");
        rara.pagadorRaw = QStringLiteral("agencia"); // lower case: the customer
        c.compras = {balatas, cancelada, rara};
        MovimientoAlmacen sinArticulo;
        // A negative quantity is stock leaving the store, and it is charged as a positive line:
        // 1.5 × $100.00 gives $150.00.
        sinArticulo.cantidad = -Cantidad::milesimas(1500);
        sinArticulo.precioUnitario = Dinero::pesos(100);
        sinArticulo.pagadorRaw = QStringLiteral("Tavri");
        // With no article attached, the line falls back to the concept "Material" and an empty
        // unit, which is why the expected detail below has two spaces before the multiplication
        // sign.
        c.movimientos = {{sinArticulo, std::nullopt}};
        TrabajoManoObra mo;
        mo.descripcion = QStringLiteral("Cambio de frenos");
        mo.horas = Cantidad::milesimas(1500);
        mo.tarifaHora = Dinero::pesos(450);
        mo.pagadorRaw = QStringLiteral("Agencia");
        c.trabajos = {mo};
        Pago p1;
        p1.monto = Dinero::pesos(1000);
        Pago p2 = p1;
        // The payment method plays no part in the totals; only the payer decides that this second
        // $1,000 counts for Tavri.
        p2.metodoRaw = QStringLiteral("Tarjeta");
        p2.pagadorRaw = QStringLiteral("Tavri");
        c.pagos = {p1, p2};

        const QList<Cargo> l = c.cargos();
        QCOMPARE(l.size(), 4);
        QCOMPARE(l[0].concepto, QStringLiteral("Balatas"));
        QCOMPARE(l[0].detalle, QStringLiteral("2 × $850.00"));
        QCOMPARE(l[0].venta, Dinero::pesos(1700));
        QCOMPARE(l[0].costo, Dinero::pesos(1200));
        QCOMPARE(l[1].pagador, Pagador::cliente);
        QCOMPARE(l[2].concepto, QStringLiteral("Material"));
        QCOMPARE(l[2].detalle, QStringLiteral("1.5  × $100.00"));
        QCOMPARE(l[2].venta, Dinero::pesos(150));
        QCOMPARE(l[3].concepto, QStringLiteral("Mano de obra: Cambio de frenos"));
        QCOMPARE(l[3].detalle, QStringLiteral("1.5 h × $450.00"));
        QCOMPARE(l[3].venta, Dinero::pesos(675));
        // No hourly cost was set on the job, so the cost is zero even though the sale is 1.5 ×
        // $450.00 = $675.00.
        QCOMPARE(l[3].costo, Dinero());
        // Two lines of $1,700 count for the customer: the plain purchase and the one whose payer
        // title is not recognised. The cancelled copy would have made it $5,100.
        QCOMPARE(c.totalVenta(Pagador::cliente), std::optional(Dinero::pesos(3400)));
        QCOMPARE(c.totalVenta(Pagador::tavri), std::optional(Dinero::pesos(150)));
        QCOMPARE(c.totalVenta(Pagador::agencia), std::optional(Dinero::pesos(675)));
        QCOMPARE(c.totalPagado(Pagador::cliente), std::optional(Dinero::pesos(1000)));
        QCOMPARE(c.totalPagado(Pagador::tavri), std::optional(Dinero::pesos(1000)));
        // What the customer paid at the hand-over is the customer's money, nobody else's.
        CuentaOrden entregada = c;
        // $2,400 at delivery plus the $1,000 payment gives the customer $3,400 paid; the other
        // payers' totals must not move.
        entregada.cobradoEnEntrega = Dinero::pesos(2400);
        QCOMPARE(entregada.totalPagado(Pagador::cliente), std::optional(Dinero::pesos(3400)));
        QCOMPARE(entregada.totalPagado(Pagador::tavri), std::optional(Dinero::pesos(1000)));
        QCOMPARE(entregada.totalPagado(Pagador::agencia), std::optional(Dinero()));
        // Recomputed lines are equal but for their identifiers.
        const QList<Cargo> otra = c.cargos();
        // Identifiers are made anew on each call, so they cannot be used to match lines between
        // two calls.
        QVERIFY(otra[0].id != l[0].id);
        QCOMPARE(otra[0].detalle, l[0].detalle);
        // The lines the order upload sends: the same, every id null.
        const QList<Cargo> sinId = c.cargosSinId();
        QCOMPARE(sinId.size(), l.size());
        for (qsizetype i = 0; i < l.size(); ++i) {
            QVERIFY(!l[i].id.isNull());
            QVERIFY(sinId[i].id.isNull());
            QCOMPARE(sinId[i].concepto, l[i].concepto);
            QCOMPARE(sinId[i].detalle, l[i].detalle);
            QCOMPARE(sinId[i].venta, l[i].venta);
            QCOMPARE(sinId[i].costo, l[i].costo);
            QCOMPARE(sinId[i].pagador, l[i].pagador);
        }
        // The ordered purchase list keeps the cancelled one, unlike the charge lines.
        QCOMPARE(c.comprasOrdenadas().size(), 3);
    }

    // A positive quantity is stock coming back, so the sign flips: 2 litres at $10.00 become a
    // line of -2 l and -$20.00, which lowers the total.
    void movimientoPositivoDaLineaNegativa()
    {
        CuentaOrden c;
        MovimientoAlmacen m;
        m.cantidad = Cantidad::unidades(2);
        m.precioUnitario = Dinero::pesos(10);
        ArticuloAlmacen a;
        a.nombre = QStringLiteral("Aceite");
        a.unidad = QStringLiteral("l");
        c.movimientos = {{m, a}};
        QCOMPARE(c.cargos().first().detalle, QStringLiteral("-2 l × $10.00"));
        QCOMPARE(c.cargos().first().venta, -Dinero::pesos(20));
    }

    void listasOrdenadas()
    {
        const QDateTime t = QDateTime::currentDateTimeUtc();
        Foto a = Foto::nueva("a", CategoriaFoto::condicionesLlegada, t);
        Foto b = Foto::nueva("b", CategoriaFoto::fallaLlegada, t);
        Foto c = Foto::nueva("c", CategoriaFoto::condicionesLlegada, t);
        // A photo with an empty category counts as one of the arrival condition, so it must still
        // appear in the list.
        c.categoriaRaw.clear();
        Foto d = Foto::nueva("d", CategoriaFoto::condicionesLlegada, t.addSecs(-60));
        const QList<Foto> f = fotosPorCategoria({a, b, c, d}, CategoriaFoto::condicionesLlegada);
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].datos, QByteArray("d"));
        QCOMPARE(f[1].datos, QByteArray("a")); // equal dates keep their order
        QCOMPARE(f[2].datos, QByteArray("c"));
        const QList<Aviso> avisos{{1, t.addDays(-1), QStringLiteral("En reparación"), {}, {}},
                                  {2, t, QStringLiteral("Listo para entrega"), {}, {}}};
        // Notices come newest first, whereas the photos above and the parts below come oldest
        // first.
        QCOMPARE(avisosOrdenados(avisos).first().id, 2);
        QVERIFY(tieneAviso(avisos, EstadoOrden::listo));
        // mid(0, 1) keeps only the repair notice, so the check must look for the title of that
        // state and not just for any notice.
        QVERIFY(!tieneAviso(avisos.mid(0, 1), EstadoOrden::listo));
        const PiezaCambiada p1{1, QStringLiteral("Balatas"), {}, 1, t, {}};
        const PiezaCambiada p2{2, QStringLiteral("Disco"), QStringLiteral("D-1"), 4, t.addDays(-1), {}};
        QCOMPARE(piezasOrdenadas({p1, p2}).first().id, 2);
        // A quantity of one and a missing part number are both left out of the text; the next part
        // shows the form with both.
        QCOMPARE(p1.descripcion(), QStringLiteral("Balatas"));
        QCOMPARE(p2.descripcion(), QStringLiteral("4 × Disco (No. de parte D-1)"));
        Orden o3 = Orden::nueva(12, TipoServicio::servicio);
        Orden o1 = Orden::nueva(3, TipoServicio::servicio);
        Orden o2 = Orden::nueva(7, TipoServicio::servicio);
        // An order whose state is not recognised stays among the active ones, so it cannot vanish
        // from the list. Only the delivered order is dropped, and the rest sort by ascending
        // folio: 3, 7, 12.
        o2.estadoRaw = QStringLiteral("???");
        Orden entregada = Orden::nueva(1, TipoServicio::servicio);
        entregada.estadoRaw = QStringLiteral("Entregado");
        const QList<Orden> activas = ordenesActivas({o3, entregada, o1, o2});
        QCOMPARE(activas.size(), 3);
        QCOMPARE(activas[0].folio, 3);
        QCOMPARE(activas[2].folio, 12);
    }

    void desdeElAlmacen()
    {
        QTemporaryDir dir;
        auto a = AlmacenTaller::abrir(dir.filePath(QStringLiteral("Taller.store")));
        const Orden o = a->crearOrden(Orden::nueva(0, TipoServicio::garantiaTavri));
        ArticuloAlmacen art{0, QStringLiteral("Aceite"), {}, QStringLiteral("l"), Cantidad::unidades(10), {}, {}, {}};
        a->guardar(art);
        // Relies on guardar having written the new id back into art. The quantity is passed as
        // positive and yields a positive charge: 4.5 × $150.00 = 67,500 centavos.
        a->usarEnOrden(art.id, o.id, Cantidad::milesimas(4500), Dinero::pesos(150), Pagador::tavri);
        const CuentaOrden c = CuentaOrden::de(*a, o.id);
        QCOMPARE(c.cargos().size(), 1);
        QCOMPARE(c.cargos().first().detalle, QStringLiteral("4.5 l × $150.00"));
        QCOMPARE(c.totalVenta(Pagador::tavri), std::optional(Dinero::centavos(67500)));

        // The order list reads every order's totals in bulk: the same figures.
        Orden otra = a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        Compra compra;
        compra.descripcion = QStringLiteral("Balatas");
        compra.cantidad = Cantidad::unidades(2);
        compra.precioUnitario = Dinero::centavos(85050);
        compra.fechaSolicitud = QDateTime::currentDateTimeUtc();
        compra.ordenId = otra.id;
        a->guardar(compra);
        Pago pago;
        pago.fecha = QDateTime::currentDateTimeUtc();
        pago.monto = Dinero::pesos(500);
        pago.ordenId = otra.id;
        a->guardar(pago);
        ModeloOrdenes modelo;
        modelo.cargar(*a);
        QCOMPARE(modelo.rowCount(), 2);
        for (const ModeloOrdenes::Fila &f : modelo.filas()) {
            const CuentaOrden esperada = CuentaOrden::de(*a, f.orden.id);
            // The warranty order has charges for Tavri only, so its customer total must be zero
            // here and not an empty optional.
            QCOMPARE(f.total, std::optional(esperada.totalVenta(Pagador::cliente)));
            QCOMPARE(f.pagado, std::optional(esperada.totalPagado(Pagador::cliente)));
        }
        // Row 0 is the order created last, with 2 × $850.50 = $1,701.00.
        QCOMPARE(modelo.data(modelo.index(0), ModeloOrdenes::TotalRol).toString(), QStringLiteral("$1,701.00"));
        QCOMPARE(modelo.data(modelo.index(0), ModeloOrdenes::FolioRol).toLongLong(), 1002);
    }

    // The bulk totals of the lists add the same lines as an order's own
    // account, for every payer: cancelled purchases out, unknown payer titles
    // as the customer, stock used and returned, rounding of each line.
    void totalesEnBloqueComoLaCuenta()
    {
        QTemporaryDir dir;
        auto a = AlmacenTaller::abrir(dir.filePath(QStringLiteral("Taller.store")));
        const QDateTime t = QDateTime::currentDateTimeUtc();
        const Orden o = a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        const Orden sinLineas = a->crearOrden(Orden::nueva(0, TipoServicio::servicio));
        // The last two titles, lower-case "tavri" and an empty one, both count as the customer,
        // who therefore gets entries 0, 3 and 4.
        const QStringList pagadores{QStringLiteral("Cliente"), QStringLiteral("Tavri"), QStringLiteral("Agencia"),
                                    QStringLiteral("tavri"), QString()};
        for (int i = 0; i < pagadores.size(); ++i) {
            Compra c;
            c.descripcion = QStringLiteral("Compra %1").arg(i);
            // Uneven figures make rounding matter: the first line is 1.333 × 1,999 = 2,664.667
            // centavos. Rounding the sum instead of each line could give a different total.
            c.cantidad = Cantidad::milesimas(1333 + i);
            c.precioUnitario = Dinero::centavos(1999 + 7 * i);
            c.pagadorRaw = pagadores.at(i);
            c.estadoRaw = i == 2 ? QStringLiteral("Cancelada") : QStringLiteral("Pedida");
            c.fechaSolicitud = t;
            c.ordenId = o.id;
            a->guardar(c);
            MovimientoAlmacen m;
            m.fecha = t;
            // A return of 1.5 × 3,333 centavos is -4,999.5, exactly half a centavo and negative,
            // so both calculations must round such ties the same way.
            m.cantidad = Cantidad::milesimas(i % 2 ? 1500 : -2501); // a return, then stock used
            m.precioUnitario = Dinero::centavos(3333);
            m.pagadorRaw = pagadores.at(i);
            m.ordenId = o.id;
            a->guardar(m);
            TrabajoManoObra w;
            w.fecha = t;
            w.horas = Cantidad::milesimas(1250 * (i + 1));
            w.tarifaHora = Dinero::centavos(45001);
            w.pagadorRaw = pagadores.at(i);
            w.ordenId = o.id;
            a->guardar(w);
            Pago p;
            p.fecha = t;
            p.monto = Dinero::centavos(10001 * (i + 1));
            p.pagadorRaw = pagadores.at(i);
            p.ordenId = o.id;
            a->guardar(p);
        }
        // Money collected at delivery, on this order and on one with no lines.
        for (const Orden &x : {o, sinLineas}) {
            Orden entregada = x;
            // Adding the id gives each order its own amount, so a figure credited to the wrong
            // order would show up.
            entregada.totalCobrado = Dinero::centavos(123457 + x.id);
            a->guardar(entregada);
        }
        // Read after the delivery amounts are saved, because the account takes cobradoEnEntrega
        // from the stored order.
        const CuentaOrden cuenta = CuentaOrden::de(*a, o.id);
        QCOMPARE(cuenta.cobradoEnEntrega, Dinero::centavos(123457 + o.id));
        QCOMPARE(a->totalesDeOrdenes(Pagador::cliente).value(sinLineas.id).pagado,
                 std::optional(Dinero::centavos(123457 + sinLineas.id)));
        for (Pagador p : todos<Pagador>()) {
            const QHash<qint64, TotalesOrden> totales = a->totalesDeOrdenes(p);
            // An order with nothing for a payer has no entry in the result. This one has only
            // delivery money, which belongs to the customer, so it appears for that payer alone.
            QCOMPARE(totales.contains(sinLineas.id), p == Pagador::cliente);
            QCOMPARE(totales.value(o.id).venta, std::optional(cuenta.totalVenta(p)));
            QCOMPARE(totales.value(o.id).pagado, std::optional(cuenta.totalPagado(p)));
            // Keeps the comparisons above from passing merely because both sides are zero.
            QVERIFY(cuenta.totalVenta(p) != Dinero());
        }
    }

    // A total that does not fit in the amount type (only a damaged file holds
    // such lines) is reported as such, never wrapped into a wrong figure; the
    // other orders keep theirs.
    void totalQueNoCabe()
    {
        QTemporaryDir dir;
        auto a = AlmacenTaller::abrir(dir.filePath(QStringLiteral("Taller.store")));
        const Orden sana = a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        const Orden rota = a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        // Chosen so that 3,000,000 units come to about three quarters of the 64-bit maximum. One
        // such line fits, and the two on the same order reach about one and a half times the
        // maximum.
        const qint64 precio = std::numeric_limits<qint64>::max() / 4'000'000;
        for (const auto &[orden, milesimas] : {std::pair{rota.id, Q_INT64_C(3'000'000'000)},
                                                std::pair{rota.id, Q_INT64_C(3'000'000'000)},
                                                std::pair{sana.id, Q_INT64_C(2'000)}}) {
            Compra c;
            c.cantidad = Cantidad::unidades(1);
            c.fechaSolicitud = QDateTime::currentDateTimeUtc();
            c.ordenId = orden;
            a->guardar(c);
            // The row is first saved normally to obtain its id, then its quantity and price are
            // overwritten directly in the table, with the quantity in thousandths.
            QSqlQuery q(a->db());
            QVERIFY(q.prepare(QStringLiteral("UPDATE compra SET cantidad = ?, precioUnitario = ? WHERE id = ?")));
            q.addBindValue(milesimas);
            q.addBindValue(precio);
            q.addBindValue(c.id);
            QVERIFY(q.exec());
        }
        ModeloOrdenes modelo;
        modelo.cargar(*a);
        QCOMPARE(modelo.rowCount(), 2);
        QCOMPARE(modelo.filas().at(0).orden.id, rota.id);
        QVERIFY(!modelo.filas().at(0).total.has_value());
        QCOMPARE(modelo.data(modelo.index(0), ModeloOrdenes::TotalRol).toString(),
                 textoNoCabe());
        QVERIFY(!modelo.data(modelo.index(0), ModeloOrdenes::TotalCentavosRol).isValid());
        // The other order has 2,000 thousandths, that is 2 units, and must keep its exact total
        // although its neighbour's sum failed in the same load.
        QCOMPARE(modelo.filas().at(1).total, std::optional(Dinero::centavos(2 * precio)));
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstCargos)

} // namespace tst_cargos

#include "tst_cargos.moc"
