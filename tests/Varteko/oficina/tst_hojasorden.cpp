// The two sheets that the order detail opens with an order's id, on their
// own over a store: taking stock for an order and recording labour. Mouse
// and keyboard on a real window.

#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "TeclasVentana.h"
#include "VentanaPrueba.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace tst_hojasorden {

using namespace Varteko;

namespace {
// One sheet opened over `almacen` for one order, in its own window.
class Hoja
{
public:
    // Wraps the sheet type named by `tipo` in a small QML root, shows it in the window and opens
    // it. It returns once the window is at rest, so a test can look up items and send input
    // straight away.
    Hoja(const QString &tipo, AlmacenTaller *almacen, qint64 ordenId)
    {
        // Lets the `import Varteko` below find the module among the program's resources.
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before anything is loaded, so that warnings raised while the sheet is being
        // created are collected too.
        QObject::connect(&motor, &QQmlEngine::warnings, [this](const QList<QQmlError> &l) {
            for (const QQmlError &e : l)
                avisos << e.toString();
        });
        QQmlComponent c(&motor);
        // `%1` becomes the type name, for instance `TrabajoView {}`. The sheet is created only
        // when `abrir()` is called, by then with the store and the order id as its properties.
        c.setData(QStringLiteral(R"(
import QtQuick
import Varteko
Item {
    id: raizPrueba
    required property var almacen
    required property var orden
    anchors.fill: parent
    Component { id: hoja; %1 {} }
    function abrir() { hoja.createObject(raizPrueba, { espacio: almacen, ordenId: orden }).open() }
})").arg(tipo).toUtf8(),
                  QUrl(QStringLiteral("qrc:/prueba/Hoja.qml")));
        // Required properties have to be given at creation, or the component yields no object. The
        // caller owns the result, hence the `unique_ptr`.
        raiz.reset(c.createWithInitialProperties(
            {{QStringLiteral("almacen"), QVariant::fromValue<QObject *>(almacen)}, {QStringLiteral("orden"), ordenId}}));
        if (!raiz)
            qWarning() << c.errorString();
        ventana.resize(700, 600);
        // This sets only the visual parent, whose size the root then fills; `raiz` remains the
        // owner.
        if (auto *item = qobject_cast<QQuickItem *>(raiz.get()))
            item->setParentItem(ventana.contentItem());
        ventana.show();
        if (!QTest::qWaitForWindowExposed(&ventana))
            qWarning("La ventana de prueba no se mostró"); // a warning fails the test
        // Opened only after the window is exposed, so the sheet is laid out and takes the focus in
        // a window that is really shown.
        if (raiz)
            QMetaObject::invokeMethod(raiz.get(), "abrir");
        if (!esperarInactivo(&ventana)) // the sheet's opening transition
            qWarning("La hoja no terminó de abrirse: %s", qPrintable(enCurso(&ventana)));
    }

    // Searches again on each call, so it follows items that a sheet creates or removes. Null when
    // there is none.
    QQuickItem *item(const QString &nombre) { return VentanaPrueba::buscarEn(ventana.contentItem(), nombre); }
    // Prefers `displayText`, what a combo box or an input shows, and falls back to `text` for
    // labels. A missing item gives a marker and not an empty string, so a comparison with an empty
    // text cannot pass by accident.
    QString texto(const QString &nombre)
    {
        QQuickItem *i = item(nombre);
        if (!i)
            return QStringLiteral("<no se muestra %1>").arg(nombre);
        const QVariant t = i->property("displayText");
        return t.isValid() ? t.toString() : i->property("text").toString();
    }
    // The item's middle once it stands still (a sheet opening, a section
    // showing moves it).
    std::optional<QPoint> quieto(QQuickItem *i)
    {
        QPointF antes = i->mapToScene(QPointF());
        // Three equal positions in a row, 10 ms apart, count as standing still. After 200 rounds,
        // about two seconds, it stops waiting and gives the current middle, so the result always
        // holds a point.
        for (int igual = 0, vueltas = 0; igual < 3 && vueltas < 200; ++vueltas) {
            QTest::qWait(10);
            const QPointF ahora = i->mapToScene(QPointF());
            igual = ahora == antes ? igual + 1 : 0;
            antes = ahora;
        }
        return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
    }
    // False means that the item is missing or disabled and that nothing was clicked; the tests
    // also use this to show that a button is off. The middle is measured after the item has come
    // to rest.
    bool clic(const QString &nombre)
    {
        QQuickItem *i = item(nombre);
        if (!i || !i->isEnabled())
            return false;
        quieto(i);
        QTest::mouseClick(&ventana, Qt::LeftButton, {}, i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint());
        asentar();
        return true;
    }
    bool dobleClic(const QString &nombre)
    {
        QQuickItem *i = item(nombre);
        if (!i || !i->isEnabled())
            return false;
        // The point is taken once for both clicks, as the first may already close the sheet and
        // take the button away.
        const QPoint p = *quieto(i);
        QTest::mouseClick(&ventana, Qt::LeftButton, {}, p);
        // Follows without `asentar()` in between, so that the second click arrives before the
        // window has settled from the first.
        QTest::mouseClick(&ventana, Qt::LeftButton, {}, p);
        return true;
    }
    // Sends each character as text with no key code, so accented letters need no matching key.
    // They go to whatever has the focus in the window.
    void escribir(const QString &t)
    {
        for (const QChar ch : t)
            QTest::sendKeyEvent(QTest::Click, &ventana, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        asentar();
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(&ventana, k, m);
        asentar();
    }
    // Lets the window lay out and draw what the last input changed (layouts
    // settle when the window polishes its items).
    void asentar() { esperarInactivo(&ventana); }
    // The save button stands for the whole sheet: it is open as long as the button can be found.
    bool abierta() { return item(QStringLiteral("botonGuardar")) != nullptr; }
    // Also false when the sheet is gone, so tests that expect a refusal check `abierta()` too or
    // look at the sheet beforehand.
    bool puedeGuardar()
    {
        QQuickItem *b = item(QStringLiteral("botonGuardar"));
        return b && b->isEnabled();
    }

    // Members are destroyed in reverse order, so the sheet's root goes first, then the window, and
    // the engine that runs the QML last.
    QQmlEngine motor;
    QQuickWindow ventana;
    std::unique_ptr<QObject> raiz;
    // Filled by the connection made in the constructor. The tests compare it with empty at their
    // end and print it when it is not.
    QStringList avisos;
};

struct Fixture
{
    // Has to come before the store: its path is needed to open the file, and the store is closed
    // before the directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<AlmacenTaller> a = AlmacenTaller::abrir(dir.path() + QStringLiteral("/Taller.store"));

    // Hands back what `crearOrden` returns and not the local order, since the tests need the id
    // and the folio given by the store.
    Orden orden(TipoServicio tipo, std::optional<qint64> tecnico = std::nullopt)
    {
        Orden o = Orden::nueva(0, tipo);
        o.marca = QStringLiteral("Nissan");
        o.tecnicoId = tecnico;
        return a->crearOrden(o);
    }
    // Stock and minimum are whole units, cost and price whole pesos, and the unit is always "pza".
    ArticuloAlmacen articulo(const QString &nombre, qint64 existencia, qint64 minimo, qint64 costo, qint64 precio)
    {
        ArticuloAlmacen x{0, nombre, {}, QStringLiteral("pza"), Cantidad::unidades(existencia), Cantidad::unidades(minimo),
                          Dinero::pesos(costo), Dinero::pesos(precio)};
        // The id starts at 0 and the tests look the article up by the id of the returned copy, so
        // `guardar` has to write the new one into `x`.
        a->guardar(x);
        return x;
    }
    // As with `articulo`, the returned copy carries the id given on saving. An inactive technician
    // is made by passing false.
    Tecnico tecnico(const QString &nombre, qint64 costo, bool activo = true)
    {
        Tecnico t{0, nombre, {}, Dinero::pesos(costo), activo};
        a->guardar(t);
        return t;
    }
};
} // namespace

// Every test builds its own `Fixture`, so each has a fresh store in its own directory and no
// order, article or technician passes from one to the next.
class TstHojasOrden : public QObject
{
    Q_OBJECT

private slots:
    // The sheets run under the program's key rules (Enter presses the focused button).
    void initTestCase()
    {
        prepararHogarDePrueba();
        TeclasVentana::instalar();
    }

    void pagadorPropuestoPorTipo_data()
    {
        // The service type travels as an int and is cast back when the order is created.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("pagador");
        QTest::newRow("garantía") << int(TipoServicio::garantiaTavri) << "Tavri";
        QTest::newRow("seminuevo") << int(TipoServicio::preparacion) << "Agencia";
        QTest::newRow("servicio") << int(TipoServicio::servicio) << "Cliente";
        QTest::newRow("reparación") << int(TipoServicio::reparacion) << "Cliente";
    }
    void pagadorPropuestoPorTipo()
    {
        QFETCH(int, tipo);
        QFETCH(QString, pagador);
        Fixture f;
        // Gives the article picker something to choose; without it the stock sheet would never get
        // as far as asking for the payer.
        f.articulo(QStringLiteral("Aceite"), 5, 1, 80, 150);
        const Orden o = f.orden(TipoServicio(tipo));
        // Both sheets have to propose the same payer for the same order, so each row of data runs
        // through the two of them.
        for (const QString &hoja : {QStringLiteral("UsarAlmacenView"), QStringLiteral("TrabajoView")}) {
            Hoja h(hoja, f.a.get(), o.id);
            QVERIFY(h.abierta());
            if (hoja == QStringLiteral("UsarAlmacenView"))
                h.tecla(Qt::Key_Down); // the payer is asked once an article is chosen
            QCOMPARE(h.texto(QStringLiteral("campoPagador")), pagador);
            QVERIFY2(h.avisos.isEmpty(), qPrintable(h.avisos.join('\n')));
        }
    }

    // Before an article is chosen the sheet names no unit and says nothing
    // about stock or total; an article without a unit is counted bare.
    void usarDelAlmacenAntesDeElegir()
    {
        Fixture f;
        ArticuloAlmacen trapo = f.articulo(QStringLiteral("Trapo"), 2, 0, 5, 10);
        // `articulo` always sets a unit, so it is cleared afterwards and the article saved again
        // under the id it already has.
        trapo.unidad.clear();
        f.a->guardar(trapo);
        const Orden o = f.orden(TipoServicio::reparacion);
        Hoja h(QStringLiteral("UsarAlmacenView"), f.a.get(), o.id);
        QVERIFY(h.abierta());
        QQuickItem *cantidad = h.item(QStringLiteral("campoCantidad"));
        QVERIFY(cantidad);
        QVERIFY(VentanaPrueba::buscarTextoEn(cantidad, QStringLiteral("Cantidad")));
        // The footer has to exist and be empty: for a missing one `texto` would give its marker.
        QCOMPARE(h.texto(QStringLiteral("pieUso")), QString());
        // The focus may arrive after the sheet has opened, and the Down key would go elsewhere if
        // it were sent too early.
        QTRY_VERIFY(h.item(QStringLiteral("campoArticulo"))->hasActiveFocus());
        h.tecla(Qt::Key_Down);
        QTRY_COMPARE(h.texto(QStringLiteral("campoArticulo")), QStringLiteral("Trapo (2)"));
        QVERIFY(VentanaPrueba::buscarTextoEn(cantidad, QStringLiteral("Cantidad")));
        QVERIFY(h.clic(QStringLiteral("campoCantidad:entrada")));
        h.tecla(Qt::Key_A, Qt::ControlModifier);
        // 3 against a stock of 2. The message ends up without a unit, just as the picker says
        // "Trapo (2)".
        h.escribir(QStringLiteral("3"));
        QCOMPARE(h.texto(QStringLiteral("pieUso")), QStringLiteral("Sólo hay 2 en existencia."));
        QVERIFY(!h.puedeGuardar());
        QVERIFY2(h.avisos.isEmpty(), qPrintable(h.avisos.join('\n')));
    }

    // Picking with the keyboard proposes the article's price; more than the
    // stock is refused in red; the payer chosen stays when the article
    // changes; the saved movement is the order's, at today's cost.
    void usarDelAlmacen()
    {
        Fixture f;
        const ArticuloAlmacen aceite = f.articulo(QStringLiteral("Aceite"), 5, 2, 80, 150);
        // With a minimum of 0, taking all 3 brings the stock exactly to the minimum, which is the
        // case that must notify.
        const ArticuloAlmacen filtro = f.articulo(QStringLiteral("Filtro"), 3, 0, 60, 120);
        const Orden o = f.orden(TipoServicio::reparacion);
        QStringList avisados;
        // Keeps only the names, so the comparison at the end shows both who was notified and how
        // often.
        f.a->alQuedarPorSurtir = [&](const QString &n, Cantidad, const QString &) { avisados << n; };
        Hoja h(QStringLiteral("UsarAlmacenView"), f.a.get(), o.id);
        QVERIFY(h.abierta());
        QVERIFY(!h.puedeGuardar());
        QVERIFY(h.item(QStringLiteral("campoCantidad:entrada")));
        QVERIFY(!h.item(QStringLiteral("campoCantidad:entrada"))->isEnabled()); // until an article is chosen
        QCOMPARE(h.texto(QStringLiteral("campoArticulo")), QStringLiteral("Elegir…"));
        // Where the sheet stands and how big it is, before an article is chosen.
        const std::optional<QPoint> tituloAntes = h.quieto(h.item(QStringLiteral("tituloHoja")));
        // The title marks the top of the sheet and the button its bottom. If neither moves, the
        // sheet has kept its place and its height.
        const std::optional<QPoint> guardarAntes = h.quieto(h.item(QStringLiteral("botonGuardar")));
        // The article picker has the focus: Down picks "Aceite (5 pza)".
        QVERIFY(h.item(QStringLiteral("campoArticulo")));
        QTRY_VERIFY(h.item(QStringLiteral("campoArticulo"))->hasActiveFocus());
        h.tecla(Qt::Key_Down);
        QTRY_COMPARE(h.texto(QStringLiteral("campoArticulo")), QStringLiteral("Aceite (5 pza)"));
        // The sheet neither moved nor changed size.
        QCOMPARE(h.quieto(h.item(QStringLiteral("tituloHoja"))), tituloAntes);
        QCOMPARE(h.quieto(h.item(QStringLiteral("botonGuardar"))), guardarAntes);
        QVERIFY(h.item(QStringLiteral("campoCantidad:entrada"))->isEnabled());
        QCOMPARE(h.texto(QStringLiteral("campoPrecio:entrada")), QStringLiteral("$150.00"));
        // The quantity starts at 1, so the total equals the price just proposed.
        QCOMPARE(h.texto(QStringLiteral("pieUso")), QStringLiteral("Total: $150.00"));
        QVERIFY(VentanaPrueba::buscarTextoEn(h.item(QStringLiteral("campoCantidad")), QStringLiteral("Cantidad (pza)")));
        QVERIFY(h.puedeGuardar());

        // The payer, chosen by mouse and keyboard, survives a new article.
        QVERIFY(h.clic(QStringLiteral("campoPagador")));
        // Two steps down from "Cliente", the payer proposed for a repair, reach "Agencia"; Return
        // then takes it.
        h.tecla(Qt::Key_Down);
        h.tecla(Qt::Key_Down);

        h.tecla(Qt::Key_Return);
        QTRY_COMPARE(h.texto(QStringLiteral("campoPagador")), QStringLiteral("Agencia"));
        QVERIFY(h.clic(QStringLiteral("campoArticulo")));
        h.tecla(Qt::Key_Down);
        h.tecla(Qt::Key_Return);
        QTRY_COMPARE(h.texto(QStringLiteral("campoArticulo")), QStringLiteral("Filtro (3 pza)"));
        // The price follows the new article while the payer, chosen by hand, stays.
        QCOMPARE(h.texto(QStringLiteral("campoPrecio:entrada")), QStringLiteral("$120.00"));
        QCOMPARE(h.texto(QStringLiteral("campoPagador")), QStringLiteral("Agencia"));

        // 3.5 of 3: red, and no save.
        QVERIFY(h.clic(QStringLiteral("campoCantidad:entrada")));
        h.tecla(Qt::Key_A, Qt::ControlModifier);
        // Half units are accepted as a quantity, so this is refused for exceeding the stock and
        // not for its form.
        h.escribir(QStringLiteral("3.5"));
        QCOMPARE(h.texto(QStringLiteral("pieUso")), QStringLiteral("Sólo hay 3 pza en existencia."));
        QVERIFY(!h.puedeGuardar());
        // 3 of 3 saves; a double click books once.
        h.tecla(Qt::Key_A, Qt::ControlModifier);
        h.escribir(QStringLiteral("3"));
        // 3 × $120.00, with the price of the article chosen last.
        QCOMPARE(h.texto(QStringLiteral("pieUso")), QStringLiteral("Total: $360.00"));
        QVERIFY(h.dobleClic(QStringLiteral("botonGuardar")));
        // The sheet closes by itself after saving; the store is read only then.
        QTRY_VERIFY(!h.abierta());
        const QList<MovimientoAlmacen> movs = f.a->movimientosDeOrden(o.id);
        QCOMPARE(movs.size(), 1);
        QCOMPARE(movs.first().articuloId, filtro.id);
        // Stock that leaves is a negative quantity: 3 − 3 leaves the 0 checked below.
        QCOMPARE(movs.first().cantidad, -Cantidad::unidades(3));
        // The note carries the order's folio, the number people see, and not its id.
        QCOMPARE(movs.first().nota, QStringLiteral("Orden #") + QString::number(o.folio));
        // The cost comes from the article and is kept apart from the price charged, 60 against
        // 120.
        QCOMPARE(movs.first().costoUnitario, Dinero::pesos(60));
        QCOMPARE(movs.first().precioUnitario, Dinero::pesos(120));
        QCOMPARE(movs.first().pagadorRaw, QStringLiteral("Agencia"));
        QCOMPARE(f.a->articulo(filtro.id)->existencia, Cantidad());
        QCOMPARE(f.a->articulo(aceite.id)->existencia, Cantidad::unidades(5));
        QCOMPARE(avisados, QStringList{QStringLiteral("Filtro")}); // reached its minimum of 0
        QVERIFY2(h.avisos.isEmpty(), qPrintable(h.avisos.join('\n')));
    }

    // Stock taken elsewhere after the sheet opened (another window of the
    // same file) is counted when saving: nothing is booked, the sheet stays
    // open with the reason.
    void existenciaReleidaAlGuardar()
    {
        Fixture f;
        const ArticuloAlmacen aceite = f.articulo(QStringLiteral("Aceite"), 3, 0, 80, 150);
        const Orden o = f.orden(TipoServicio::servicio);
        Hoja h(QStringLiteral("UsarAlmacenView"), f.a.get(), o.id);
        QVERIFY(h.item(QStringLiteral("campoArticulo")));
        QTRY_VERIFY(h.item(QStringLiteral("campoArticulo"))->hasActiveFocus());
        h.tecla(Qt::Key_Down);
        QVERIFY(h.clic(QStringLiteral("campoCantidad:entrada")));
        h.escribir(QStringLiteral("2"));
        // As far as the open sheet knows, 2 of 3 is fine. The refusal can therefore come only from
        // the check made on saving.
        QVERIFY(h.puedeGuardar());
        {
            // A second store over the same file plays the other window. The block closes it again
            // before the sheet saves.
            auto otra = AlmacenTaller::abrir(f.dir.path() + QStringLiteral("/Taller.store"));
            otra->usarEnOrden(aceite.id, o.id, Cantidad::unidades(2), Dinero::pesos(150), Pagador::cliente);
        }
        QVERIFY(h.clic(QStringLiteral("botonGuardar")));
        // 3 − 2 leaves 1, less than the 2 asked for here, and the message gives the stock as it is
        // now.
        QTRY_COMPARE(h.texto(QStringLiteral("errorHoja")),
                     QStringLiteral("No se pudo guardar el uso del almacén. Sólo hay 1 pza en existencia."));
        QVERIFY(h.abierta());
        // The one movement is the other window's. A second booking would have taken the stock from
        // 1 to −1.
        QCOMPARE(f.a->movimientosDeOrden(o.id).size(), 1);
        QCOMPARE(f.a->articulo(aceite.id)->existencia, Cantidad::unidades(1));
        QVERIFY2(h.avisos.isEmpty(), qPrintable(h.avisos.join('\n')));
    }

    // Labour: the order without technician takes the entry's; the cost per
    // hour is the technician's of today; inactive technicians are not offered.
    void manoDeObra()
    {
        Fixture f;
        const Tecnico ana = f.tecnico(QStringLiteral("Ana"), 200);
        f.tecnico(QStringLiteral("Beto"), 150, false);
        const Orden o = f.orden(TipoServicio::garantiaTavri);
        Hoja h(QStringLiteral("TrabajoView"), f.a.get(), o.id);
        QVERIFY(h.abierta());
        QCOMPARE(h.texto(QStringLiteral("campoTecnico")), QStringLiteral("Sin técnico"));
        // "Sin técnico" and Ana.
        QCOMPARE(h.item(QStringLiteral("campoTecnico"))->property("count").toInt(), 2); // Beto is inactive
        QVERIFY(!h.puedeGuardar());
        // The technician, the sheet's first field, has the focus.
        QTRY_VERIFY(h.item(QStringLiteral("campoTecnico"))->hasActiveFocus());
        QVERIFY(h.clic(QStringLiteral("campoDescripcion")));
        h.escribir(QStringLiteral("  Cambio de rodamiento "));
        // Only the description was missing: technician and rate are still untouched and the sheet
        // can be saved.
        QVERIFY(h.puedeGuardar());
        QVERIFY(h.clic(QStringLiteral("campoTecnico")));
        h.tecla(Qt::Key_Down);
        h.tecla(Qt::Key_Return);
        QTRY_COMPARE(h.texto(QStringLiteral("campoTecnico")), QStringLiteral("Ana"));
        // Half an hour less twice: the stepper stops at 0.5.
        QVERIFY(h.clic(QStringLiteral("botonMenosHoras")));
        // The hours start at 1 and move by half an hour, so one click reaches the lower limit.
        QCOMPARE(h.texto(QStringLiteral("textoHoras")), QStringLiteral("Horas: 0.5"));
        // `clic` gives false because the button is disabled at the limit.
        QVERIFY(!h.clic(QStringLiteral("botonMenosHoras")));
        // Four clicks of half an hour: 0.5 + 4 × 0.5 = 2.5.
        QVERIFY(h.clic(QStringLiteral("botonMasHoras")));
        QVERIFY(h.clic(QStringLiteral("botonMasHoras")));
        QVERIFY(h.clic(QStringLiteral("botonMasHoras")));
        QVERIFY(h.clic(QStringLiteral("botonMasHoras")));
        QCOMPARE(h.texto(QStringLiteral("textoHoras")), QStringLiteral("Horas: 2.5"));
        QVERIFY(h.clic(QStringLiteral("campoTarifa:entrada")));
        h.escribir(QStringLiteral("450"));
        // 2.5 h × $450.00.
        QCOMPARE(h.texto(QStringLiteral("totalTrabajo")), QStringLiteral("Total: $1,125.00"));
        QVERIFY(h.clic(QStringLiteral("botonGuardar")));
        QTRY_VERIFY(!h.abierta());

        const QList<TrabajoManoObra> t = f.a->trabajosDeOrden(o.id);
        QCOMPARE(t.size(), 1);
        // The spaces typed around the description are gone.
        QCOMPARE(t.first().descripcion, QStringLiteral("Cambio de rodamiento"));
        QCOMPARE(t.first().horas, Cantidad::milesimas(2500));
        QCOMPARE(t.first().tarifaHora, Dinero::pesos(450));
        // Ana's own cost per hour, independent of the 450 that is charged.
        QCOMPARE(t.first().costoHora, Dinero::pesos(200));
        // Nobody touched the payer, so the one proposed for a warranty order is stored.
        QCOMPARE(t.first().pagadorRaw, QStringLiteral("Tavri"));
        QCOMPARE(t.first().tecnicoId, std::optional<qint64>(ana.id));
        // The order was created without a technician and now has the one of this entry.
        QCOMPARE(f.a->orden(o.id)->tecnicoId, std::optional<qint64>(ana.id));
        QVERIFY2(h.avisos.isEmpty(), qPrintable(h.avisos.join('\n')));
    }

    // Escape on a changed sheet asks, naming what changed also where no
    // field shows it as typed: the hours of the stepper, a rate typed and
    // left (the field writes it back in its own format).
    void preguntaNombraElCambio_data()
    {
        // `cambio` selects the branch that makes the change, `texto` is the sentence the question
        // must then show.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("texto");
        QTest::newRow("las horas") << "horas" << "Las horas que cambiaste se pierden.";
        QTest::newRow("el precio por hora escrito") << "tarifa" << "Lo que escribiste se pierde.";
    }
    void preguntaNombraElCambio()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, texto);
        Fixture f;
        const Orden o = f.orden(TipoServicio::reparacion);
        Hoja h(QStringLiteral("TrabajoView"), f.a.get(), o.id);
        QVERIFY(h.abierta());
        if (cambio == QLatin1String("horas")) {
            QVERIFY(h.clic(QStringLiteral("botonMasHoras")));
            QCOMPARE(h.texto(QStringLiteral("textoHoras")), QStringLiteral("Horas: 1.5"));
        } else {
            QVERIFY(h.clic(QStringLiteral("campoTarifa:entrada")));
            h.escribir(QStringLiteral("450"));
            // Leaving the field turns "450" into "$450.00", so the text shown is no longer what
            // was typed.
            h.tecla(Qt::Key_Tab);
            QCOMPARE(h.texto(QStringLiteral("campoTarifa:entrada")), QStringLiteral("$450.00"));
        }
        h.tecla(Qt::Key_Escape);
        // Searched from the root of the window, since the question need not lie inside the sheet.
        QTRY_VERIFY(VentanaPrueba::buscarTextoEn(h.ventana.contentItem(), QStringLiteral("¿Salir sin guardar?")));
        QVERIFY2(VentanaPrueba::buscarTextoEn(h.ventana.contentItem(), texto), qPrintable(texto));
        QVERIFY(h.abierta());
        QVERIFY2(h.avisos.isEmpty(), qPrintable(h.avisos.join('\n')));
    }

    // After "Seguir editando" the keyboard is back on the control that made
    // the change, the hours stepper, whether it was clicked or pressed from
    // the keyboard.
    void seguirEditandoVuelveAlPasoDeHoras_data()
    {
        QTest::addColumn<bool>("conRaton");
        QTest::newRow("ratón") << true;
        QTest::newRow("teclado") << false;
    }
    void seguirEditandoVuelveAlPasoDeHoras()
    {
        QFETCH(bool, conRaton);
        Fixture f;
        const Orden o = f.orden(TipoServicio::reparacion);
        Hoja h(QStringLiteral("TrabajoView"), f.a.get(), o.id);
        QVERIFY(h.abierta());
        // The pointer stays good to the end, because the sheet is never closed in this test.
        QQuickItem *mas = h.item(QStringLiteral("botonMasHoras"));
        QVERIFY(mas);
        if (conRaton) {
            QVERIFY(h.clic(QStringLiteral("botonMasHoras")));
        } else {
            // The limit ends the loop when Tab never reaches the button; the check after it then
            // fails.
            for (int i = 0; i < 12 && !mas->hasActiveFocus(); ++i)
                h.tecla(Qt::Key_Tab);
            QVERIFY(mas->hasActiveFocus());
            h.tecla(Qt::Key_Space);
        }
        QCOMPARE(h.texto(QStringLiteral("textoHoras")), QStringLiteral("Horas: 1.5"));
        h.tecla(Qt::Key_Escape);
        QVERIFY(h.item(QStringLiteral("botonSeguirEditando")));
        QVERIFY(h.clic(QStringLiteral("botonSeguirEditando")));
        QTRY_VERIFY(!h.item(QStringLiteral("botonSeguirEditando")));
        QVERIFY(h.abierta());
        // On failure this names the item that has the focus instead, or says that none has.
        QTRY_VERIFY2(mas->hasActiveFocus(), qPrintable(h.ventana.activeFocusItem()
                                                           ? h.ventana.activeFocusItem()->objectName()
                                                           : QStringLiteral("sin foco")));
        QVERIFY2(h.avisos.isEmpty(), qPrintable(h.avisos.join('\n')));
    }

    // An order whose technician is inactive opens with him chosen and keeps
    // him; an order with a technician keeps it when another one works on it.
    void tecnicoDeLaOrdenSeConserva()
    {
        Fixture f;
        const Tecnico ana = f.tecnico(QStringLiteral("Ana"), 200);
        const Tecnico beto = f.tecnico(QStringLiteral("Beto"), 150, false);
        // Beto is inactive from the start, so the sheet has to offer him only because the order
        // already names him.
        const Orden o = f.orden(TipoServicio::reparacion, beto.id);
        {
            Hoja h(QStringLiteral("TrabajoView"), f.a.get(), o.id);
            QCOMPARE(h.texto(QStringLiteral("campoTecnico")), QStringLiteral("Beto (inactivo)"));
            QVERIFY(h.clic(QStringLiteral("campoDescripcion")));
            h.escribir(QStringLiteral("Revisión"));
            // Ctrl+Return saves from within the description, without going to the button.
            h.tecla(Qt::Key_Return, Qt::ControlModifier);
            QTRY_VERIFY(!h.abierta());
            QVERIFY2(h.avisos.isEmpty(), qPrintable(h.avisos.join('\n')));
        }
        QCOMPARE(f.a->trabajosDeOrden(o.id).first().tecnicoId, std::optional<qint64>(beto.id));
        // Beto's cost of today, although he is inactive.
        QCOMPARE(f.a->trabajosDeOrden(o.id).first().costoHora, Dinero::pesos(150));
        {
            Hoja h(QStringLiteral("TrabajoView"), f.a.get(), o.id);
            QVERIFY(h.clic(QStringLiteral("campoDescripcion")));
            h.escribir(QStringLiteral("Ajuste"));
            QVERIFY(h.clic(QStringLiteral("campoTecnico")));
            // Ana stands just above Beto in the list, which shows that he was added to the active
            // ones.
            h.tecla(Qt::Key_Up);
            h.tecla(Qt::Key_Return);
            QTRY_COMPARE(h.texto(QStringLiteral("campoTecnico")), QStringLiteral("Ana"));
            QVERIFY(h.clic(QStringLiteral("botonGuardar")));
            QTRY_VERIFY(!h.abierta());
        }
        // The entry is Ana's but the order remains Beto's; only an order without a technician
        // takes the one of the entry.
        QCOMPARE(f.a->orden(o.id)->tecnicoId, std::optional<qint64>(beto.id));
        // `last()` is the entry recorded most recently, so the order's labour is listed oldest
        // first.
        QCOMPARE(f.a->trabajosDeOrden(o.id).last().tecnicoId, std::optional<qint64>(ana.id));
        // "Cancelar", by mouse or by Tab and Enter, asks what was typed and
        // records nothing once it is discarded.
        {
            Hoja h(QStringLiteral("TrabajoView"), f.a.get(), o.id);
            QVERIFY(h.clic(QStringLiteral("campoDescripcion")));
            h.escribir(QStringLiteral("Otra cosa"));
            QCOMPARE(h.texto(QStringLiteral("campoDescripcion")), QStringLiteral("Otra cosa"));
            QVERIFY(h.clic(QStringLiteral("botonCancelar")));
            QTRY_VERIFY(h.item(QStringLiteral("botonDescartar")));
            QVERIFY(h.clic(QStringLiteral("botonDescartar")));
            QTRY_VERIFY(!h.abierta());
        }
        {
            Hoja h(QStringLiteral("TrabajoView"), f.a.get(), o.id);
            QVERIFY(h.clic(QStringLiteral("campoDescripcion")));
            h.escribir(QStringLiteral("Otra cosa"));
            QCOMPARE(h.texto(QStringLiteral("campoDescripcion")), QStringLiteral("Otra cosa"));
            // Tabs at most 20 times towards the button, so the way there by keyboard is tested
            // without fixing the number of stops.
            for (int i = 0; i < 20 && h.ventana.activeFocusItem() != h.item(QStringLiteral("botonCancelar")); ++i)
                h.tecla(Qt::Key_Tab);
            QCOMPARE(h.ventana.activeFocusItem(), h.item(QStringLiteral("botonCancelar")));
            h.tecla(Qt::Key_Return);
            QTRY_VERIFY(h.item(QStringLiteral("botonDescartar")));
            // The question has few controls, so a handful of Tabs must be enough to reach its
            // button.
            for (int i = 0; i < 4 && h.ventana.activeFocusItem() != h.item(QStringLiteral("botonDescartar")); ++i)
                h.tecla(Qt::Key_Tab);
            QCOMPARE(h.ventana.activeFocusItem(), h.item(QStringLiteral("botonDescartar")));
            h.tecla(Qt::Key_Return);
            QTRY_VERIFY(!h.abierta());
        }
        // Only the two saved entries are there; neither of the discarded sheets added one.
        QCOMPARE(f.a->trabajosDeOrden(o.id).size(), 2);
    }
};

VELOCARA_PRUEBA(TstHojasOrden)

} // namespace tst_hojasorden

#include "tst_hojasorden.moc"
