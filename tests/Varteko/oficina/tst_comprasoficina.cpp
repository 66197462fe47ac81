// The purchases and suppliers of the workshop's back office: state labels,
// filters and totals, the supplier order message, and the screen models
// working on a real store (one transaction per step, re-read inside it).

#include "AlmacenTaller.h"
#include "AlmacenViewModel.h"
#include "CompraViewModel.h"
#include "Compras.h"
#include "ComprasViewModel.h"
#include "PedidoWhatsApp.h"
#include "ProveedorFormViewModel.h"
#include "ProveedoresViewModel.h"
#include "TextoOficina.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include "RegistroPruebas.h"

namespace tst_comprasoficina {

using namespace Varteko;

namespace {
// Builds an unsaved purchase. The state goes in as raw text, so a test can use a title the program
// does not know. The amount is unwrapped without a check, so pass only values desdeDouble accepts.
// The request date is now; tests that depend on order overwrite it before saving.
Compra compra(const QString &descripcion, const QString &estado, double cantidad = 1, qint64 costoCentavos = 0)
{
    Compra c;
    c.descripcion = descripcion;
    c.estadoRaw = estado;
    c.cantidad = *Cantidad::desdeDouble(cantidad);
    c.costoUnitario = Dinero::centavos(costoCentavos);
    c.fechaSolicitud = QDateTime::currentDateTimeUtc();
    return c;
}

// The table name is spliced into the text because SQL cannot bind an identifier, so pass only
// literals. A query that fails also reads as 0, so compare against a count above zero.
int contar(const AlmacenTaller &a, const char *tabla)
{
    QSqlQuery q(a.db());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)));
    q.next();
    return q.value(0).toInt();
}

// Links handed to the "desktop" while a test runs, and its answer.
struct Abridor
{
    // Each link is recorded even when the answer is a refusal, so the size counts attempts, not
    // successes.
    QList<QUrl> abiertos;
    bool responde = true;
    // The installed function captures this object's address, so an Abridor must stay where it was
    // built: declare it as a local and do not copy it.
    Abridor()
    {
        ponerAbridorEnlaces([this](const QUrl &u) {
            abiertos.append(u);
            return responde;
        });
    }
    // Puts an empty function back, since the lambda would otherwise point at a dead object when a
    // later test opens a link.
    ~Abridor() { ponerAbridorEnlaces({}); }
};
} // namespace

// Every test runs on a store of its own: init() opens it, the helpers fill it, and the screen
// models get a plain pointer to it. Most checks then read the store again instead of trusting the
// model. Qt Test finds the tests as private slots, and a slot ending in _data supplies the rows
// for the slot of the same name, so the two must be renamed together.
class TstComprasOficina : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the temporary directory, so it is destroyed first and the store file is
    // closed before its directory is removed.
    std::unique_ptr<AlmacenTaller> m_a;

    // Saves a supplier and returns it with the id the store gave it: it goes in with id 0 and
    // guardar() fills the real one into p. Purchases link to that id.
    Proveedor proveedor(const QString &nombre, const QString &telefono, const QString &contacto = {})
    {
        Proveedor p{0, nombre, contacto, telefono, {}};
        m_a->guardar(p);
        return p;
    }
    // Saves an article and returns it with its new id. Every article gets the same code, so tests
    // with two of them tell them apart by id or name. The default cost is 10000 centavos, that is
    // 100.00.
    ArticuloAlmacen articulo(const QString &nombre, double existencia, double minimo, qint64 costo = 10000)
    {
        ArticuloAlmacen a;
        a.nombre = nombre;
        a.codigo = QStringLiteral("COD-1");
        a.unidad = QStringLiteral("pza");
        a.existencia = *Cantidad::desdeDouble(existencia);
        a.minimo = *Cantidad::desdeDouble(minimo);
        a.costoUnitario = Dinero::centavos(costo);
        m_a->guardar(a);
        return a;
    }

private slots:
    void init()
    {
        // The directory is shared by the whole class, so the counter gives each run, including
        // each data row, a new file: c1.store, c2.store and so on. Without it a test would find
        // the records of the one before.
        static int n = 0;
        m_a = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("c%1.store").arg(++n)));
        // A failed check here makes Qt Test skip the test body, so the tests can use m_a without
        // checking it again.
        QVERIFY(m_a);
    }
    // The screen models are locals of each test and are gone by now, so none is left pointing at
    // the closed store.
    void cleanup() { m_a.reset(); }

    void filtros_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QList<bool>>("incluida"); // Por pedir, Pedidas, Recibidas, Todas
        QTest::newRow("por pedir") << "Por pedir" << QList<bool>{true, false, false, true};
        // An unknown title counts as still to be ordered, so the purchase stays in the list of
        // pending work.
        QTest::newRow("desconocido") << "Esperando" << QList<bool>{true, false, false, true};
        // Titles match by exact case: "pedida" is not "Pedida", so it falls back to "Por pedir"
        // like any unknown title.
        QTest::newRow("minúsculas") << "pedida" << QList<bool>{true, false, false, true};
        QTest::newRow("pedida") << "Pedida" << QList<bool>{false, true, false, true};
        QTest::newRow("recibida") << "Recibida" << QList<bool>{false, false, true, true};
        // An installed part has also arrived, so it shares the filter of the received ones.
        QTest::newRow("instalada") << "Instalada" << QList<bool>{false, false, true, true};
        // A cancelled purchase shows under no filter but the one that lists everything.
        QTest::newRow("cancelada") << "Cancelada" << QList<bool>{false, false, false, true};
    }
    // The loop turns 0 to 3 into FiltroCompras, so the four flags of each row must follow the
    // order of that enum. Reordering the enum means reordering the columns.
    void filtros()
    {
        QFETCH(QString, estado);
        QFETCH(QList<bool>, incluida);
        const Compra c = compra(QStringLiteral("x"), estado);
        for (int f = 0; f < 4; ++f)
            QCOMPARE(incluye(FiltroCompras(f), c), incluida.at(f));
        // The row's label: an unknown title reads as "Por pedir", in orange.
        if (estado == QLatin1String("Esperando"))
            QCOMPARE(presentacion(c.estado()).color, QStringLiteral("orange"));
    }

    // The third line has an unknown state and still counts: only "Cancelada" is left out. Rounding
    // line by line gives 99.99 + 3.33 = 103.32.
    void totalDejaFueraSoloLasCanceladas()
    {
        const QList<Compra> l{compra(QStringLiteral("a"), QStringLiteral("Por pedir"), 3, 3333),
                              compra(QStringLiteral("b"), QStringLiteral("Cancelada"), 1, 50000),
                              compra(QStringLiteral("c"), QStringLiteral("otro"), 0.333, 1000)};
        // 3 × 33.33 = 99.99; 0.333 × 10.00 = 3.33 (each line rounded once).
        QCOMPARE(costoDe(l), std::optional(Dinero::centavos(9999 + 333)));
        // A list with nothing but cancelled purchases costs zero; the result is a present value,
        // not an empty optional.
        QCOMPARE(costoDe({l.at(1)}), std::optional(Dinero()));
        // A whole amount is written without decimals, and a fraction is rounded to two places, so
        // 1.256 reads as 1.26.
        QCOMPARE(tituloCompra(compra(QStringLiteral("Balata"), {}, 2)), QStringLiteral("2 × Balata"));
        QCOMPARE(tituloCompra(compra(QStringLiteral("Cable"), {}, 1.256)), QStringLiteral("1.26 × Cable"));
    }

    // Checks the order text in two layers: renglonPedido() writes one line per purchase, and
    // mensajePedidoProveedor() wraps finished lines in a greeting and a closing question.
    void mensajeAlProveedor()
    {
        Orden o;
        o.id = 1;
        o.folio = 1001;
        o.marca = QStringLiteral("Nissan");
        o.modelo = QStringLiteral("Sentra");
        o.anio = QStringLiteral("2017");
        o.vin = QStringLiteral("3N1AB7AP5HY123456");
        Compra balatas = compra(QStringLiteral("Balatas"), {}, 2);
        balatas.numeroParte = QStringLiteral("BD-2210");
        balatas.ordenId = 1;
        // The full line: amount and description, then the part number, then the car and its VIN
        // taken from the order that is passed in.
        QCOMPARE(renglonPedido(balatas, &o),
                 QStringLiteral("• 2 × Balatas (No. de parte BD-2210) para Nissan Sentra 2017, VIN 3N1AB7AP5HY123456"));
        const Compra aceite = compra(QStringLiteral("Aceite"), {}, 1.5);
        // Without a part number or an order both optional pieces vanish, brackets and "para"
        // included.
        QCOMPARE(renglonPedido(aceite, nullptr), QStringLiteral("• 1.5 × Aceite"));
        Orden sinAuto;
        sinAuto.vin = QStringLiteral("VIN9");
        Compra filtro = compra(QStringLiteral("Filtro"), {}, 3);
        filtro.ordenId = 2;
        // An order with only a VIN still gets the fixed words around the empty car name. The text
        // is compared exactly, so a change in the joining shows up here.
        QCOMPARE(renglonPedido(filtro, &sinAuto), QStringLiteral("• 3 × Filtro para , VIN VIN9"));
        filtro.numeroParte = QStringLiteral(" ");
        // Only an empty part number is left out. A single space counts as content and is written
        // untrimmed, hence the two spaces before the bracket.
        QVERIFY(renglonPedido(filtro, &sinAuto).contains(QStringLiteral("(No. de parte  )")));

        // The fields are positional: id, name, contact, telephone, and then the last one. The
        // contact, when there is one, is the name greeted.
        const Proveedor conContacto{0, QStringLiteral("Refacciones"), QStringLiteral("Ernesto"), {}, {}};
        const QStringList lineas{QStringLiteral("• 1 × A"), QStringLiteral("• 2 × B"), QStringLiteral("• 3 × C")};
        QCOMPARE(mensajePedidoProveedor(conContacto, lineas, QStringLiteral("Taller Ruiz")),
                 QStringLiteral("Hola Ernesto, le escribo de Taller Ruiz. Quisiera pedir:\n• 1 × A\n• 2 × B\n• 3 × C\n"
                                "¿Me confirma precio y tiempo de entrega? Gracias."));
        // Without a contact the greeting falls back to the supplier's name, and an empty workshop
        // name leaves the sentence otherwise unchanged.
        const Proveedor soloNombre{0, QStringLiteral("Refacciones"), {}, {}, {}};
        QVERIFY(mensajePedidoProveedor(soloNombre, {lineas.first()}, {})
                    .startsWith(QStringLiteral("Hola Refacciones, le escribo de . Quisiera pedir:\n• 1 × A\n¿")));
    }

    void auxiliares()
    {
        // Only the digits survive: the plus sign, brackets, spaces and dashes all go, and the
        // country code typed by the user stays.
        QCOMPARE(Varteko::enlaceTelefono(QStringLiteral("+52 (614) 444-55-66"))->toString(), QStringLiteral("tel:526144445566"));
        // A text with no digits gives no link at all, so a caller must check the optional before
        // using it.
        QVERIFY(!Varteko::enlaceTelefono(QStringLiteral("sin número")));
        // Digits of other scripts are turned into ASCII ones: the Arabic-Indic digits here are 6,
        // 1 and 4. No country code is added to a tel: link.
        QCOMPARE(Varteko::enlaceTelefono(QStringLiteral("٦١٤"))->toString(), QStringLiteral("tel:614"));
        // Spaces, tabs and the no-break space are trimmed at both ends, but line breaks are kept,
        // as the next check shows. QString::trimmed() would remove those too, so it cannot stand
        // in for this function.
        QCOMPARE(recortarEspacios(QStringLiteral(" \t Refacciones\u00a0 ")), QStringLiteral("Refacciones"));
        QCOMPARE(recortarEspacios(QStringLiteral("\nA\n")), QStringLiteral("\nA\n"));
        struct Caso { double minimo, existencia; qint64 unidades; };
        // The amount to order brings the stock up to twice the minimum, and is never below one: 2
        // × 4 − 1 = 7; 2 × 2 − 5 is negative, so 1; 2 × 2.5 − 0 = 5; and 0 − 0 gives 1.
        for (const Caso c : {Caso{4, 1, 7}, Caso{2, 5, 1}, Caso{2.5, 0, 5}, Caso{0, 0, 1}}) {
            ArticuloAlmacen a;
            a.minimo = *Cantidad::desdeDouble(c.minimo);
            a.existencia = *Cantidad::desdeDouble(c.existencia);
            QCOMPARE(cantidadParaSurtir(a), Cantidad::unidades(c.unidades));
        }
    }

    // The tab: filter, search, total; advancing books a reception once however often it is clicked.
    // The tab over a store with more orders than purchases: newest request
    // first (the later one first on the same instant), each row's destination
    // and supplier, the filter and the search over those texts, and the cost of
    // what is listed. A title the program does not know is read back as stored.
    void pestanaOrdenDestinosYBusqueda_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<qint64>("totalCentavos");
        // A row is written as title, destination and supplier joined by bars, the same way the
        // test builds it from the model's roles.
        const QString bujia = QStringLiteral("3 × Bujía | Sin asignar | Sin proveedor");
        const QString aceite = QStringLiteral("1 × Aceite | Almacén | Sin proveedor");
        // The %1 is the order's folio, which the store assigns, so the test fills it in once the
        // order exists.
        const QString balatas = QStringLiteral("2 × Balatas | #%1 · Nissan Versa 2019 | Refacciones del Norte");
        const QString tapon = QStringLiteral("1 × Tapón | Sin asignar | Sin proveedor");
        // In centavos: 3 × 1001 = 3003 for the bujía, 1 × 9500 for the aceite and 2 × 45000 =
        // 90000 for the balatas. The cancelled tapón is listed but adds nothing.
        QTest::newRow("todas") << int(FiltroCompras::todas) << QString() << QStringList{bujia, aceite, balatas, tapon}
                               << qint64(3003 + 9500 + 90000);
        QTest::newRow("por pedir, con el título desconocido")
            << int(FiltroCompras::porPedir) << QString() << QStringList{bujia, aceite} << qint64(3003 + 9500);
        // The search ignores case and the spaces around the text, and it matches the car shown in
        // the destination, not only the description.
        QTest::newRow("busca en el destino") << int(FiltroCompras::todas) << QStringLiteral(" versa ")
                                             << QStringList{balatas} << qint64(90000);
        // The filter and the search apply together: the row must be "Pedida" and must also contain
        // the text.
        QTest::newRow("busca en el proveedor") << int(FiltroCompras::pedidas) << QStringLiteral("NORTE")
                                               << QStringList{balatas} << qint64(90000);
        QTest::newRow("sólo la cancelada") << int(FiltroCompras::todas) << QStringLiteral("tapón")
                                           << QStringList{tapon} << qint64(0);
        // No stored purchase is received, so the list is empty; its total is zero, not an empty
        // optional.
        QTest::newRow("nada") << int(FiltroCompras::recibidas) << QString() << QStringList{} << qint64(0);
    }
    void pestanaOrdenDestinosYBusqueda()
    {
        QFETCH(int, filtro);
        QFETCH(QString, busqueda);
        QFETCH(QStringList, filas);
        QFETCH(qint64, totalCentavos);
        // A fixed instant, so that two purchases can share exactly the same request time and the
        // order between them can be checked.
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
        QList<qint64> ordenes;
        // Three orders, of which only the middle one is a Versa and gets a purchase. A row that
        // found its order by position instead of by id would show the wrong car.
        for (int i = 0; i < 3; ++i) {
            Orden o = Orden::nueva(0, TipoServicio::reparacion, t.addDays(-i));
            o.marca = QStringLiteral("Nissan");
            o.modelo = i == 1 ? QStringLiteral("Versa") : QStringLiteral("Sentra");
            o.anio = QStringLiteral("2019");
            ordenes.append(m_a->crearOrden(o).id);
        }
        const Proveedor norte = proveedor(QStringLiteral("Refacciones del Norte"), QStringLiteral("6144445566"));
        // The article costs 9000 and its purchase below 9500, so the expected total proves that
        // the list adds up the purchase's own cost.
        const ArticuloAlmacen art = articulo(QStringLiteral("Aceite"), 2, 1, 9000);
        Compra balatas = compra(QStringLiteral("Balatas"), QStringLiteral("Pedida"), 2, 45000);
        balatas.fechaSolicitud = t;
        balatas.ordenId = ordenes.at(1);
        balatas.proveedorId = norte.id;
        m_a->guardar(balatas);
        Compra aceite = compra(QStringLiteral("Aceite"), QStringLiteral("Por pedir"), 1, 9500);
        // The same instant as the balatas but stored later, so it must be listed above them.
        aceite.fechaSolicitud = t;
        aceite.articuloId = art.id;
        m_a->guardar(aceite);
        Compra tapon = compra(QStringLiteral("Tapón"), QStringLiteral("Cancelada"), 1, 5000);
        tapon.fechaSolicitud = t.addSecs(-3600);
        m_a->guardar(tapon);
        // Stored last and requested an hour later, so it comes first. Neither its state nor its
        // payer is a title the program knows, which prepares the check at the end.
        Compra bujia = compra(QStringLiteral("Bujía"), QStringLiteral("Perdida"), 3, 1001);
        bujia.pagadorRaw = QStringLiteral("Aseguradora");
        bujia.fechaSolicitud = t.addSecs(3600);
        m_a->guardar(bujia);

        ComprasViewModel vm;
        vm.setEspacio(m_a.get());
        vm.setFiltro(filtro);
        vm.setBusqueda(busqueda);
        QStringList vistas;
        const ModeloCompras *m = vm.filas();
        for (int i = 0; i < m->rowCount(); ++i) {
            // Reads one role of the current row as text, the way a view would.
            const auto valor = [&](int rol) { return m->data(m->index(i), rol).toString(); };
            vistas.append(valor(ModeloCompras::TituloRol) + QStringLiteral(" | ") + valor(ModeloCompras::DestinoRol)
                          + QStringLiteral(" | ") + valor(ModeloCompras::ProveedorRol));
        }
        // Rows without the placeholder are left as they are, so the replacement can run over the
        // whole list.
        for (QString &f : filas)
            f.replace(QStringLiteral("%1"), QString::number(m_a->orden(ordenes.at(1))->folio));
        QCOMPARE(vistas, filas);
        QCOMPARE(vm.total(), std::optional(Dinero::centavos(totalCentavos)));
        QCOMPARE(vm.vacio(), filas.isEmpty());
        const std::optional<Compra> leida = m_a->compra(bujia.id);
        // The list treats "Perdida" as still to be ordered, but that reading must not be written
        // back: the stored text stays as it came.
        QCOMPARE(leida->estadoRaw, QStringLiteral("Perdida"));
        QCOMPARE(leida->pagadorRaw, QStringLiteral("Aseguradora"));
        QCOMPARE(m_a->compra(balatas.id)->estadoRaw, QStringLiteral("Pedida"));
    }

    void pestanaAvanzaUnaVez()
    {
        const ArticuloAlmacen art = articulo(QStringLiteral("Aceite"), 2, 1, 9000);
        const Proveedor p = proveedor(QStringLiteral("Refacciones del Norte"), QStringLiteral("6144445566"));
        Compra c = compra(QStringLiteral("Aceite 5W-30"), QStringLiteral("Por pedir"), 4, 9500);
        c.articuloId = art.id;
        c.proveedorId = p.id;
        m_a->guardar(c);
        Compra otra = compra(QStringLiteral("Filtro"), QStringLiteral("Cancelada"), 1, 5000);
        m_a->guardar(otra);

        ComprasViewModel vm;
        vm.setEspacio(m_a.get());
        // The starting filter already leaves the cancelled purchase out, so one of the two rows
        // shows. The total is 4 × 95.00 = 380.00.
        QCOMPARE(vm.filas()->rowCount(), 1);
        QCOMPARE(vm.total(), std::optional(Dinero::pesos(380)));
        vm.setFiltro(int(FiltroCompras::todas));
        QCOMPARE(vm.filas()->rowCount(), 2);
        QCOMPARE(vm.total(), std::optional(Dinero::pesos(380))); // the cancelled one is listed, not counted
        // "norte" appears only in the supplier's name, so the one row left was found through it.
        vm.setBusqueda(QStringLiteral("norte"));
        QCOMPARE(vm.filas()->rowCount(), 1);
        QCOMPARE(vm.filas()->data(vm.filas()->index(0), ModeloCompras::DestinoRol).toString(), QStringLiteral("Almacén"));
        vm.setBusqueda({});

        // Advancing names the state wanted, not "the next one". That is what lets a repeated click
        // succeed without moving the purchase a second step.
        QVERIFY(vm.avanzar(c.id, int(EstadoCompra::pedida)));
        QVERIFY(vm.avanzar(c.id, int(EstadoCompra::pedida))); // the row's second click: already there
        QCOMPARE(m_a->compra(c.id)->estadoRaw, QStringLiteral("Pedida"));
        // Kept to check that the reception does not overwrite the date of the order.
        const QDateTime pedida = *m_a->compra(c.id)->fechaPedido;
        QVERIFY(vm.avanzar(c.id, int(EstadoCompra::recibida)));
        QVERIFY(vm.avanzar(c.id, int(EstadoCompra::recibida)));
        QCOMPARE(m_a->compra(c.id)->fechaPedido, pedida);
        // 2 in stock plus 4 received is 6. A reception booked by each of the two clicks would give
        // 10.
        QCOMPARE(m_a->articulo(art.id)->existencia, Cantidad::unidades(6));
        // The article takes the cost of the purchase received, 95.00, not an average with the
        // 90.00 it had.
        QCOMPARE(m_a->articulo(art.id)->costoUnitario, Dinero::pesos(95));
        QCOMPARE(m_a->movimientosDeArticulo(art.id).size(), 1);
        // A store-room purchase received offers nothing more; the list follows the store.
        QCOMPARE(vm.filas()->data(vm.filas()->index(0), ModeloCompras::SiguienteRol).toInt(), -1);
        // An id with no purchase behind it must fail with a message, as when another screen has
        // removed the record while the row was still showing.
        QVERIFY(!vm.avanzar(987654, int(EstadoCompra::pedida)));
        QCOMPARE(vm.error(), QStringLiteral("La compra ya no existe."));
    }

    // The type of service of the order decides who is proposed as payer in a new purchase.
    void formaPropone_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("pagador");
        QTest::newRow("garantía") << "Garantía Tavri" << int(Pagador::tavri);
        QTest::newRow("seminuevo") << "Preparación de seminuevo" << int(Pagador::agencia);
        QTest::newRow("reparación") << "Reparación" << int(Pagador::cliente);
    }
    void formaPropone()
    {
        QFETCH(QString, tipo);
        QFETCH(int, pagador);
        Orden o = m_a->crearOrden(Orden::nueva(0, leerTitulo<TipoServicio>(tipo)));
        CompraViewModel vm;
        vm.setEspacio(m_a.get());
        // The starting order is set as a property before cargar(), which is where the form reads
        // it; the proposal is made there too.
        vm.setProperty("ordenInicialId", o.id);
        vm.cargar();
        QCOMPARE(vm.pagador(), pagador);
        QCOMPARE(vm.ordenElegida(), std::optional(o.id));
        // Proposed once: the user's later choice stays when the form is shown again.
        vm.setPagador(int(Pagador::cliente));
        // The warranty and pre-owned rows are the ones that prove this, since their proposal
        // differs from the customer chosen by hand.
        vm.cargar();
        QCOMPARE(vm.pagador(), int(Pagador::cliente));
    }

    // A new purchase opened from an article takes its amount, description, cost and supplier from
    // what the store already knows.
    void formaDesdeArticulo()
    {
        const ArticuloAlmacen art = articulo(QStringLiteral("Filtro de aceite"), 1, 4, 8500);
        const Proveedor uno = proveedor(QStringLiteral("Uno"), {});
        const Proveedor dos = proveedor(QStringLiteral("Dos"), {});
        // The last purchase has no supplier, so the form must look past it to "Dos". The cast
        // gives the three list entries one type; a bare nullptr would not compile here.
        for (const Proveedor *p : {&uno, &dos, static_cast<const Proveedor *>(nullptr)}) {
            Compra c = compra(QStringLiteral("Filtro de aceite"), QStringLiteral("Recibida"));
            c.articuloId = art.id;
            if (p)
                c.proveedorId = p->id;
            m_a->guardar(c);
        }
        CompraViewModel vm;
        vm.setEspacio(m_a.get());
        vm.setProperty("articuloInicialId", art.id);
        vm.cargar();
        // The form works in thousandths: twice the minimum less the stock is 2 × 4 − 1 = 7 units,
        // so 7000.
        QCOMPARE(vm.cantidadMilesimas(), 7000);
        QCOMPARE(vm.descripcion(), QStringLiteral("Filtro de aceite"));
        QCOMPARE(vm.costoCentavos(), 8500);
        QCOMPARE(vm.proveedorElegido(), std::optional(dos.id));
        QCOMPARE(vm.textoWhatsApp(), QString()); // only for a stored purchase
    }

    // An article's detail and a new purchase for it look only at that
    // article's purchases: what is on its way, and the supplier of the latest
    // request that had one (by request date, not by when it was stored).
    void articuloVeSoloSusCompras()
    {
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
        const ArticuloAlmacen art = articulo(QStringLiteral("Balata"), 1, 4, 8500);
        const ArticuloAlmacen otro = articulo(QStringLiteral("Bujía"), 1, 4, 3000);
        const Proveedor uno = proveedor(QStringLiteral("Uno"), {});
        const Proveedor dos = proveedor(QStringLiteral("Dos"), {});
        const Proveedor tres = proveedor(QStringLiteral("Tres"), {});
        // The suppliers and articles are held by pointer, with null for a purchase without a
        // supplier; the seconds are counted from the fixed instant t.
        struct Datos
        {
            const ArticuloAlmacen *articulo;
            const char *estado;
            double cantidad;
            const Proveedor *proveedor;
            qint64 segundos;
        };
        // Each row sets a trap: "Dos" is stored after "Uno" but requested an hour earlier, the
        // received one is newer but has no supplier, and the newest of all belongs to the other
        // article.
        for (const Datos &d : {Datos{&art, "Por pedir", 2, &uno, 0}, Datos{&art, "Pedida", 1.5, &dos, -3600},
                               Datos{&art, "Recibida", 4, nullptr, 60}, Datos{&otro, "Por pedir", 5, &tres, 3600}}) {
            Compra c = compra(d.articulo->nombre, QString::fromUtf8(d.estado), d.cantidad);
            c.articuloId = d.articulo->id;
            if (d.proveedor)
                c.proveedorId = d.proveedor->id;
            c.fechaSolicitud = t.addSecs(d.segundos);
            m_a->guardar(c);
        }
        ArticuloDetalleViewModel detalle;
        detalle.setEspacio(m_a.get());
        detalle.setArticuloId(art.id);
        // 2 still to be ordered plus 1.5 ordered make 3.5. The 4 already received and the 5 of the
        // other article stay out.
        QCOMPARE(detalle.enCamino(), QStringLiteral("2 compras en camino: 3.5 pza"));
        CompraViewModel forma;
        forma.setEspacio(m_a.get());
        forma.setProperty("articuloInicialId", art.id);
        forma.cargar();
        // "Uno" has the latest request among this article's purchases with a supplier, at second 0
        // against −3600 for "Dos".
        QCOMPARE(forma.proveedorElegido(), std::optional(uno.id));
    }

    // What is on its way reads as a sentence: one purchase or several, one
    // unit or several (abbreviations stay as they are); the stock, the same
    // amount here, reads the same on the article, its row and the picker.
    void enCaminoEnSingularYPlural_data()
    {
        QTest::addColumn<QString>("unidad");
        QTest::addColumn<QList<double>>("cantidades");
        QTest::addColumn<QString>("texto");
        QTest::newRow("una compra, varios juegos") << QStringLiteral("juego") << QList<double>{4} << QStringLiteral("1 compra en camino: 4 juegos");
        QTest::newRow("un juego") << QStringLiteral("juego") << QList<double>{1} << QStringLiteral("1 compra en camino: 1 juego");
        // The two numbers are judged apart: two purchases take the plural while their sum, 0.5 +
        // 0.5 = 1, takes the singular.
        QTest::newRow("dos compras, un litro") << QStringLiteral("litro") << QList<double>{0.5, 0.5} << QStringLiteral("2 compras en camino: 1 litro");
        // Any amount other than one takes the plural, fractions included, and "galón" loses its
        // accent in "galones".
        QTest::newRow("galones") << QStringLiteral("galón") << QList<double>{1.5} << QStringLiteral("1 compra en camino: 1.5 galones");
        QTest::newRow("kits") << QStringLiteral("kit") << QList<double>{2, 1} << QStringLiteral("2 compras en camino: 3 kits");
        QTest::newRow("abreviatura") << QStringLiteral("pza") << QList<double>{2} << QStringLiteral("1 compra en camino: 2 pza");
        QTest::newRow("kilos") << QStringLiteral("kg") << QList<double>{2.5} << QStringLiteral("1 compra en camino: 2.5 kg");
    }
    void enCaminoEnSingularYPlural()
    {
        QFETCH(QString, unidad);
        QFETCH(QList<double>, cantidades);
        QFETCH(QString, texto);
        ArticuloAlmacen art;
        art.nombre = QStringLiteral("Tapetes");
        art.unidad = unidad;
        // The stock is made equal to the sum of the purchases, so a single expected text serves
        // for both. The sum is exact, so 0.5 + 0.5 is one and reads as singular.
        for (double cantidad : cantidades)
            art.existencia = sumaExacta(art.existencia, *Cantidad::desdeDouble(cantidad));
        m_a->guardar(art);
        for (double cantidad : cantidades) {
            Compra c = compra(art.nombre, QStringLiteral("Pedida"), cantidad);
            c.articuloId = art.id;
            m_a->guardar(c);
        }
        ArticuloDetalleViewModel detalle;
        detalle.setEspacio(m_a.get());
        detalle.setArticuloId(art.id);
        QCOMPARE(detalle.enCamino(), texto);
        // Takes what follows the first colon: "1 compra en camino: 4 juegos" leaves "4 juegos".
        const QString existencia = texto.section(QStringLiteral(": "), 1);
        QCOMPARE(detalle.existencia(), existencia);
        QCOMPARE(textoExistencia(art), QStringLiteral("Tapetes (") + existencia + QLatin1Char(')'));
        // The row model is filled by hand, without a store, so this checks only how it words the
        // amount.
        FilasArticulos filas;
        filas.poner({art});
        QCOMPARE(filas.data(filas.index(0), FilasArticulos::ExistenciaRol).toString(), existencia);
    }

    // Follows one purchase from an empty form to the store, with the choices that undo each other:
    // store room or order, article or none.
    void guardarNuevaCompra()
    {
        const ArticuloAlmacen art = articulo(QStringLiteral("Anticongelante"), 0, 0, 7000);
        const Orden o = m_a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        CompraViewModel vm;
        vm.setEspacio(m_a.get());
        vm.cargar();
        QVERIFY(!vm.puedeGuardar());
        // Blanks alone are not a description, so saving stays blocked.
        vm.setDescripcion(QStringLiteral(" \t "));
        QVERIFY(!vm.puedeGuardar());
        vm.setDescripcion({});
        vm.elegirArticulo(art.id); // fills only what is empty
        QCOMPARE(vm.descripcion(), QStringLiteral("Anticongelante"));
        QCOMPARE(vm.costoCentavos(), 7000);
        // Typed over the proposed text with spaces around it. They are trimmed on saving, and the
        // part number below is stored in capitals.
        vm.setDescripcion(QStringLiteral("  Anticongelante rosa  "));
        vm.setNumeroParte(QStringLiteral("ant-50"));
        vm.elegirOrden(o.id);
        // The price goes in while an order is chosen, so going back to the store room has
        // something to clear: the saved price must be zero.
        vm.setPrecioCentavos(13000);
        vm.elegirOrden(std::nullopt); // back to the store room: no sale price, the article stays
        QVERIFY(vm.guardar());
        QVERIFY(vm.guardar()); // a second press updates the same purchase
        // The first save must leave the new id in the form; without it the second would insert a
        // duplicate.
        QCOMPARE(contar(*m_a, "compra"), 1);
        const Compra c = m_a->compras().first();
        QCOMPARE(c.descripcion, QStringLiteral("Anticongelante rosa"));
        QCOMPARE(c.numeroParte, QStringLiteral("ANT-50"));
        QCOMPARE(c.estadoRaw, QStringLiteral("Por pedir"));
        QCOMPARE(c.precioUnitario, Dinero());
        QCOMPARE(c.articuloId, std::optional(art.id));
        QVERIFY(!c.ordenId);

        // With an order, the article goes.
        CompraViewModel otra;
        otra.setEspacio(m_a.get());
        otra.setCompraId(c.id);
        otra.cargar();
        // The stored purchase still has its article at this point. Saving with an order drops it,
        // so a purchase goes to an order or into stock, not to both.
        otra.elegirOrden(o.id);
        QVERIFY(otra.guardar());
        QVERIFY(!m_a->compra(c.id)->articuloId);
        QCOMPARE(m_a->compra(c.id)->ordenId, std::optional(o.id));
    }

    // A received store-room purchase keeps what was booked into stock.
    void recibidaNoCambiaExistencias()
    {
        const ArticuloAlmacen art = articulo(QStringLiteral("Aceite"), 0, 0, 9000);
        Compra c = compra(QStringLiteral("Aceite"), QStringLiteral("Por pedir"), 2, 9000);
        c.articuloId = art.id;
        m_a->guardar(c);
        CompraViewModel vm;
        vm.setEspacio(m_a.get());
        vm.setCompraId(c.id);
        vm.cargar();
        QCOMPARE(vm.siguienteTexto(), QStringLiteral("Marcar como pedida"));
        // Each marcar() moves one step, from "Por pedir" to "Pedida" and then to "Recibida", and
        // only the last one touches the stock.
        QVERIFY(vm.marcar());
        QCOMPARE(vm.siguienteTexto(), QStringLiteral("Marcar como recibida"));
        QVERIFY(vm.marcar());
        QVERIFY(!vm.marcar()); // nothing further offered: a third click books nothing
        QCOMPARE(m_a->articulo(art.id)->existencia, Cantidad::unidades(2));
        QVERIFY(vm.bloqueada());
        QVERIFY(!vm.puedeCancelar());
        // The setters are called directly, as if the screen had not disabled its fields. The lock
        // must therefore hold when saving, not only in the view.
        vm.setCantidadMilesimas(5000);
        vm.setCostoCentavos(1);
        vm.setArticuloIndice(0);
        vm.setDescripcion(QStringLiteral("Aceite sintético"));
        // Saving succeeds and keeps the new description, while amount, cost and article stay as
        // booked. If they changed, the purchase would no longer agree with its stock movement.
        QVERIFY(vm.guardar());
        const Compra g = *m_a->compra(c.id);
        QCOMPARE(g.descripcion, QStringLiteral("Aceite sintético"));
        QCOMPARE(g.cantidad, Cantidad::unidades(2));
        QCOMPARE(g.costoUnitario, Dinero::pesos(90));
        QCOMPARE(g.articuloId, std::optional(art.id));
        QCOMPARE(m_a->articulo(art.id)->existencia, Cantidad::unidades(2));
        QCOMPARE(m_a->movimientosDeArticulo(art.id).size(), 1);
    }

    void guardadoFallidoConservaLoEscrito()
    {
        Compra c = compra(QStringLiteral("Sensor"), QStringLiteral("Por pedir"));
        m_a->guardar(c);
        CompraViewModel vm;
        vm.setEspacio(m_a.get());
        vm.setCompraId(c.id);
        vm.cargar();
        // The trigger makes every UPDATE of a purchase fail inside SQLite, a real failure of the
        // store. It is created after the purchase was inserted and loaded, so only the save meets
        // it.
        QSqlQuery(m_a->db()).exec(
            QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON compra BEGIN SELECT RAISE(ABORT, 'no'); END"));
        vm.setDescripcion(QStringLiteral("Sensor de velocidad"));
        QVERIFY(!vm.guardar());
        // Only the start of the message is compared, because what follows may carry the database's
        // own wording.
        QVERIFY2(vm.error().startsWith(QStringLiteral("No se pudo guardar")), qPrintable(vm.error()));
        QCOMPARE(vm.descripcion(), QStringLiteral("Sensor de velocidad"));
        QCOMPARE(m_a->compra(c.id)->descripcion, QStringLiteral("Sensor"));
        // Advancing saves first: the failure leaves the state as it was.
        QVERIFY(!vm.marcar());
        QCOMPARE(m_a->compra(c.id)->estadoRaw, QStringLiteral("Por pedir"));
        // With the cause gone the same form saves without being loaded again, and the success
        // clears the old error.
        QSqlQuery(m_a->db()).exec(QStringLiteral("DROP TRIGGER falla"));
        QVERIFY(vm.guardar());
        QVERIFY(vm.error().isEmpty());
    }

    // A purchase counts as ordered only when the desktop accepted the link. Saving the edits comes
    // first and stands even if the link is refused.
    void pedirPorWhatsAppSoloSiSeAbrio()
    {
        Abridor abridor;
        const Proveedor conTel = proveedor(QStringLiteral("Refacciones"), QStringLiteral("614 444 5566"),
                                           QStringLiteral("Ernesto"));
        const Proveedor sinTel = proveedor(QStringLiteral("Sin teléfono"), {});
        Compra c = compra(QStringLiteral("Balatas"), QStringLiteral("Por pedir"), 2);
        m_a->guardar(c);
        CompraViewModel vm;
        vm.setEspacio(m_a.get());
        vm.setCompraId(c.id);
        vm.cargar();
        // The button has no text, and so is not offered, until the chosen supplier has a
        // telephone: first there is no supplier, then one without a number.
        QCOMPARE(vm.textoWhatsApp(), QString());
        vm.elegirProveedor(sinTel.id);
        QCOMPARE(vm.textoWhatsApp(), QString());
        vm.elegirProveedor(conTel.id);
        QCOMPARE(vm.textoWhatsApp(), QStringLiteral("Pedir por WhatsApp a Refacciones"));

        // The desktop refuses the link: the purchase must stay "Por pedir" and the user must see
        // an error about WhatsApp.
        abridor.responde = false;
        QVERIFY(!vm.pedirPorWhatsApp());
        QCOMPARE(m_a->compra(c.id)->estadoRaw, QStringLiteral("Por pedir"));
        QCOMPARE(m_a->compra(c.id)->proveedorId, std::optional(conTel.id)); // the edits were saved
        QVERIFY(vm.error().contains(QStringLiteral("WhatsApp")));

        abridor.responde = true;
        QVERIFY(vm.pedirPorWhatsApp());
        QCOMPARE(m_a->compra(c.id)->estadoRaw, QStringLiteral("Pedida"));
        QVERIFY(m_a->compra(c.id)->fechaPedido);
        // One refused attempt and one accepted, since the fake desktop records both.
        QCOMPARE(abridor.abiertos.size(), 2);
        const QUrl u = abridor.abiertos.last();
        QCOMPARE(u.host(), QStringLiteral("wa.me"));
        // The ten digits typed with spaces become the international form wa.me needs, with 52 in
        // front.
        QCOMPARE(u.path(), QStringLiteral("/526144445566"));
        // The message travels percent-encoded in the link, so it is decoded in full before looking
        // for the line.
        QVERIFY(QUrlQuery(u).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("• 2 × Balatas")));
        // Once ordered, the purchase no longer offers to be sent, which is what stops the second
        // click below.
        QCOMPARE(vm.textoWhatsApp(), QString());
        QVERIFY(!vm.pedirPorWhatsApp()); // a second click sends nothing more
        QCOMPARE(abridor.abiertos.size(), 2);
    }

    void cancelarCompra()
    {
        Compra c = compra(QStringLiteral("Filtro"), QStringLiteral("Pedida"));
        m_a->guardar(c);
        CompraViewModel vm;
        vm.setEspacio(m_a.get());
        vm.setCompraId(c.id);
        vm.cargar();
        QVERIFY(vm.puedeCancelar());
        // Cancelling changes only the state. This unsaved edit must not reach the store, unlike
        // marcar(), which saves the form first.
        vm.setDescripcion(QStringLiteral("no se guarda"));
        QVERIFY(vm.cancelarCompra());
        QCOMPARE(m_a->compra(c.id)->estadoRaw, QStringLiteral("Cancelada"));
        QCOMPARE(m_a->compra(c.id)->descripcion, QStringLiteral("Filtro"));
        QVERIFY(!vm.puedeCancelar());
        // A cancelled purchase is at the end of its road: there is no next step to offer and
        // nothing left to cancel.
        QCOMPARE(vm.siguienteTexto(), QString());
    }

    // One message covers all the supplier's pending purchases, and they become "Pedida" together
    // only if the link was opened.
    void proveedorEnviaSusPendientes()
    {
        Abridor abridor;
        const Proveedor p = proveedor(QStringLiteral("Autopartes"), QStringLiteral("6145556677"), QStringLiteral("Lupita"));
        const QDateTime antes = QDateTime::currentDateTimeUtc().addDays(-3);
        QList<qint64> ids;
        // Pieces 0 to 2 are pending, an hour apart from each other, and piece 3 is already
        // received. Piece 1 carries an earlier order date that sending must not replace.
        for (int i = 0; i < 4; ++i) {
            Compra c = compra(QStringLiteral("Pieza %1").arg(i), i == 3 ? QStringLiteral("Recibida") : QStringLiteral("Por pedir"));
            c.fechaSolicitud = antes.addSecs(3600 * i);
            c.proveedorId = p.id;
            if (i == 1)
                c.fechaPedido = antes;
            m_a->guardar(c);
            ids.append(c.id);
        }
        ProveedorDetalleViewModel vm;
        vm.setEspacio(m_a.get());
        vm.setProveedorId(p.id);
        QCOMPARE(vm.porPedir()->rowCount(), 3);
        QCOMPARE(vm.historial()->rowCount(), 1);
        QVERIFY(vm.puedeEnviar());

        abridor.responde = false;
        QVERIFY(!vm.enviarPedido());
        // After the refusal no piece has moved: all three are still pending and can be sent again.
        QCOMPARE(vm.porPedir()->rowCount(), 3);

        abridor.responde = true;
        QVERIFY(vm.enviarPedido());
        QCOMPARE(abridor.abiertos.size(), 2);
        const QString texto = QUrlQuery(abridor.abiertos.last()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        // Only the start is compared, because the workshop's name that follows is not set by this
        // test.
        QVERIFY2(texto.startsWith(QStringLiteral("Hola Lupita, le escribo de ")), qPrintable(texto));
        // The message lists the earlier request first, the reverse of the purchases tab, which
        // puts the newest on top.
        QVERIFY(texto.indexOf(QStringLiteral("Pieza 0")) < texto.indexOf(QStringLiteral("Pieza 2")));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_a->compra(ids.at(i))->estadoRaw, QStringLiteral("Pedida"));
        // The date is filled in only where it was missing, so piece 1 keeps the one from three
        // days ago.
        QCOMPARE(m_a->compra(ids.at(1))->fechaPedido, std::optional(antes));
        // The model follows the store without being loaded again: the three sent pieces join the
        // received one in the history.
        QCOMPARE(vm.porPedir()->rowCount(), 0);
        QCOMPARE(vm.historial()->rowCount(), 4);
        QCOMPARE(vm.piePorPedir(), QStringLiteral("No hay piezas pendientes de pedir a este proveedor."));
        QVERIFY(!vm.puedeEnviar());
    }

    void proveedoresPorIdYFormulario()
    {
        ProveedorFormViewModel forma;
        forma.setEspacio(m_a.get());
        forma.cargar();
        QCOMPARE(forma.titulo(), QStringLiteral("Nuevo proveedor"));
        forma.setProperty("nombre", QStringLiteral(" \t "));
        QVERIFY(!forma.puedeGuardar());
        // The name is trimmed on saving, but the telephone is kept exactly as typed, spaces
        // included.
        forma.setProperty("nombre", QStringLiteral("  Refaccionaria Zeta\t"));
        forma.setProperty("telefono", QStringLiteral(" 614 000 "));
        // guardar() returns the id of the saved supplier, so the caller can select it.
        const qint64 zeta = forma.guardar();
        QVERIFY(zeta > 0);
        QCOMPARE(m_a->proveedor(zeta)->nombre, QStringLiteral("Refaccionaria Zeta"));
        QCOMPARE(m_a->proveedor(zeta)->telefono, QStringLiteral(" 614 000 "));
        const Proveedor alfa = proveedor(QStringLiteral("Alfa"), {}, QStringLiteral("Ana"));
        Compra c = compra(QStringLiteral("Pieza"), QStringLiteral("Por pedir"));
        c.proveedorId = zeta;
        m_a->guardar(c);

        ProveedoresViewModel lista;
        lista.setEspacio(m_a.get());
        QCOMPARE(lista.filas()->rowCount(), 2);
        // "Alfa" was stored second but is listed first, so the order is by name. The line under
        // the name is the contact, or the telephone when there is no contact, as for the next row.
        QCOMPARE(lista.filas()->data(lista.filas()->index(0), ModeloProveedores::LineaRol).toString(), QStringLiteral("Ana"));
        QCOMPARE(lista.filas()->data(lista.filas()->index(1), ModeloProveedores::LineaRol).toString(), QStringLiteral(" 614 000 "));
        QCOMPARE(lista.filas()->data(lista.filas()->index(1), ModeloProveedores::PorPedirRol).toString(), QStringLiteral("1 por pedir"));
        // Deleting a supplier must not take its purchases along: the purchase stays and only loses
        // its link.
        QVERIFY(lista.eliminar(zeta));
        QCOMPARE(lista.filas()->rowCount(), 1);
        QCOMPARE(lista.filas()->data(lista.filas()->index(0), ModeloProveedores::IdRol).toLongLong(), alfa.id);
        QVERIFY(m_a->compra(c.id));
        QVERIFY(!m_a->compra(c.id)->proveedorId);

        // Editing: the stored values come in once; saving writes them all back.
        ProveedorFormViewModel edita;
        edita.setEspacio(m_a.get());
        edita.setProveedorId(alfa.id);
        edita.cargar();
        QCOMPARE(edita.titulo(), QStringLiteral("Editar proveedor"));
        QCOMPARE(edita.property("contacto").toString(), QStringLiteral("Ana"));
        edita.setProperty("notas", QStringLiteral("Crédito 15 días"));
        // An edit returns the id it already had. The contact was not touched, yet it survives
        // because cargar() brought it into the form before everything was written back.
        QCOMPARE(edita.guardar(), alfa.id);
        QCOMPARE(m_a->proveedor(alfa.id)->notas, QStringLiteral("Crédito 15 días"));
        QCOMPARE(m_a->proveedor(alfa.id)->contacto, QStringLiteral("Ana"));
    }

    // A save that leaves a list's records as they were (made by another
    // screen, or by the background upload) updates its rows in place: the
    // views keep them, and what a row has open (its menu). A record added
    // rebuilds that list only.
    void recargaConservaLasFilas()
    {
        Proveedor zeta = proveedor(QStringLiteral("Zeta"), QStringLiteral("614 000"));
        proveedor(QStringLiteral("Alfa"), {});
        // One in stock against a minimum of two, so the article is in the list of what has to be
        // restocked, the third list watched here.
        ArticuloAlmacen balatas = articulo(QStringLiteral("Balatas"), 1, 2);
        Compra c = compra(QStringLiteral("Balatas"), QStringLiteral("Por pedir"));
        c.proveedorId = zeta.id;
        m_a->guardar(c);
        ProveedoresViewModel proveedores;
        proveedores.setEspacio(m_a.get());
        ComprasViewModel compras;
        compras.setEspacio(m_a.get());
        AlmacenViewModel almacen;
        almacen.setEspacio(m_a.get());
        // The spies are created after setEspacio(), so the first load of each list is not counted
        // as a rebuild.
        QSignalSpy proveedoresRehechos(proveedores.filas(), &QAbstractItemModel::modelReset);
        QSignalSpy proveedoresCambiados(proveedores.filas(), &QAbstractItemModel::dataChanged);
        QSignalSpy comprasRehechas(compras.filas(), &QAbstractItemModel::modelReset);
        QSignalSpy comprasCambiadas(compras.filas(), &QAbstractItemModel::dataChanged);
        QSignalSpy bajosRehechos(almacen.porSurtir(), &QAbstractItemModel::modelReset);
        QSignalSpy bajosCambiados(almacen.porSurtir(), &QAbstractItemModel::dataChanged);

        // One rename reaches two lists: the supplier's own row and the supplier shown in the
        // purchase's row.
        zeta.nombre = QStringLiteral("Zeta Norte");
        m_a->guardar(zeta);
        // Still under the minimum of two, so the article stays in the list. A larger stock could
        // take the row out, and the list would be rebuilt.
        balatas.existencia = *Cantidad::desdeDouble(1.5);
        m_a->guardar(balatas);
        QCOMPARE(proveedoresRehechos.size(), 0);
        QCOMPARE(comprasRehechas.size(), 0);
        QCOMPARE(bajosRehechos.size(), 0);
        // Only checks that some change was announced: how many signals each save sends is left
        // free.
        QVERIFY(!proveedoresCambiados.isEmpty());
        QVERIFY(!comprasCambiadas.isEmpty());
        QVERIFY(!bajosCambiados.isEmpty());
        // "Zeta Norte" still sorts after "Alfa", so its row keeps its place; a new name that
        // sorted differently would move it.
        QCOMPARE(proveedores.filas()->data(proveedores.filas()->index(1), ModeloProveedores::NombreRol).toString(),
                 QStringLiteral("Zeta Norte"));
        QCOMPARE(compras.filas()->data(compras.filas()->index(0), ModeloCompras::ProveedorRol).toString(),
                 QStringLiteral("Zeta Norte"));
        QCOMPARE(almacen.porSurtir()->data(almacen.porSurtir()->index(0), FilasArticulos::ExistenciaRol).toString(),
                 QStringLiteral("1.5 pza"));

        // The supplier list has a new record and is rebuilt exactly once. The other two also hear
        // of the save, but their records are the same, so views on them keep their rows.
        proveedor(QStringLiteral("Beta"), {});
        QCOMPARE(proveedoresRehechos.size(), 1);
        QCOMPARE(proveedores.filas()->rowCount(), 3);
        QCOMPARE(comprasRehechas.size(), 0);
        QCOMPARE(bajosRehechos.size(), 0);
    }
};

VELOCARA_PRUEBA(TstComprasOficina)

} // namespace tst_comprasoficina

#include "tst_comprasoficina.moc"
