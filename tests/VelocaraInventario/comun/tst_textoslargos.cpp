// Texts of 100 KB from the server, in the real window of both modules: every
// screen that shows them cuts them before they are laid out, and every text
// it draws stays inside its own box and inside the window (a row elides each
// line, a word longer than a line breaks inside it, a page never grows wider
// than the window).

#include "ApoyoPruebas.h"
#include "control/FabricaControl.h"
#include "LectorDeLaUnidad.h"
#include "TextoAcotado.h"
#include "TextosLargos.h"
#include "VentanaPrueba.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <limits>

namespace tst_textoslargos {

namespace {
using textos_largos::alargarTextos;

// What one walk over the window gathers. The two members are judged together: an empty `faltas`
// proves nothing unless `largosVistos` shows that lengthened texts were really among those
// checked.
struct Revision
{
    // One message per broken rule, so the same text can add up to three: too long, out of its box,
    // past the window's edge.
    QStringList faltas;
    int largosVistos = 0; // texts shown that came from a long one
};

// The text's start and length, and the nearest named item around it.
QString muestra(const QQuickItem *item, const QString &texto)
{
    // The search starts at the item itself and climbs its visual parents, stopping at the first
    // one with an object name; "?" stands for none found.
    QString donde;
    for (const QQuickItem *i = item; i && donde.isEmpty(); i = i->parentItem())
        donde = i->objectName();
    // A text of 100 characters is reported as its first 40 followed by "… (100)"; one of 40 or
    // fewer is reported as it is.
    return texto.left(40) + (texto.size() > 40 ? QStringLiteral("… (%1)").arg(texto.size()) : QString())
        + QStringLiteral(" en ") + (donde.isEmpty() ? QStringLiteral("?") : donde);
}

// Walks the shown items under `item`. `izquierda`/`derecha`: the columns
// the clipping ancestors leave visible (only across: a text below the fold
// is still checked, a text of a sideways list's hidden page is not).
void revisar(QQuickItem *item, qreal izquierda, qreal derecha, qreal anchoVentana, Revision &r)
{
    // Leaving here drops the whole subtree. Opacity is each item's own value, not the inherited
    // one, so stopping at a transparent ancestor is what keeps its opaque children from being
    // checked.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const QRectF enVentana = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Narrows the visible columns to the overlap with this item: 0 to 300 inside 100 to 500 leaves
    // 100 to 300. Both limits are passed by value, so siblings of a clipping item keep the wider
    // range.
    if (item->clip()) {
        izquierda = std::max(izquierda, enVentana.left());
        derecha = std::min(derecha, enVentana.right());
    }
    if (derecha <= izquierda)
        return;
    // Matched by class name through the meta-object, which also covers types derived from it, such
    // as Label. Text inputs have classes of their own and are not measured here.
    if (item->inherits("QQuickText")) {
        const QString texto = item->property("text").toString();
        const qreal ancho = item->width();
        // The width the laid-out text really takes, which can be larger than the item's own width;
        // comparing the two reveals an overflow.
        const qreal contenido = item->property("contentWidth").toReal();
        // The effective value already accounts for mirrored layouts, so it tells the side the text
        // is really drawn on.
        const int alineacion = item->property("effectiveHorizontalAlignment").toInt();
        // Where the painted text starts, relative to its box. With a box of 200 and a content of
        // 260 it is 0 for left, -60 for right and -30 for centred; a negative value means it
        // sticks out on the left.
        qreal desde = 0;
        if (alineacion & Qt::AlignRight)
            desde = ancho - contenido;
        else if (alineacion & Qt::AlignHCenter)
            desde = (ancho - contenido) / 2;
        const QRectF pintado = item->mapRectToScene(QRectF(desde, 0, contenido, item->height()));
        // The painted columns that remain after clipping. They decide whether the text is checked
        // for its position, while the checks themselves use the unclipped rectangle.
        const qreal izq = std::max(izquierda, pintado.left());
        const qreal der = std::min(derecha, pintado.right());
        if (texto.contains(QStringLiteral("VelocaraVelocara")))
            ++r.largosVistos;
        // `text` holds the string given to the item, not its elided drawing, so this catches a
        // long text that the item merely elides. A text of exactly `kLargoDetalle` characters
        // passes.
        if (texto.size() > kLargoDetalle)
            r.faltas << QStringLiteral("llegó entero a la pantalla: ") + muestra(item, texto);
        // One pixel of tolerance absorbs rounding. Centred text splits its excess between both
        // sides: 201.8 in a box of 200 sticks out 0.9 on each and passes, 203 sticks out 1.5 and
        // is reported.
        if (der > izq && !texto.isEmpty()) {
            if (contenido > ancho + 1 && (desde < -1 || desde + contenido > ancho + 1))
                r.faltas << QStringLiteral("se sale de su caja (%1 de %2): ").arg(contenido).arg(ancho) + muestra(item, texto);
            // Cut off at the window's edge (its own list's clip included) counts too.
            if (pintado.right() > anchoVentana + 1)
                r.faltas << QStringLiteral("pasa del borde de la ventana (%1): ").arg(pintado.right()) + muestra(item, texto);
        }
    }
    // A text's own children are visited too, with the columns as narrowed by this item.
    for (QQuickItem *hijo : item->childItems())
        revisar(hijo, izquierda, derecha, anchoVentana, r);
}

Revision revisarVentana(const VentanaPrueba &v)
{
    Revision r;
    // The walk starts without limits on purpose. Starting from the window's width, a text at 420
    // to 500 in a window of 400 would count as clipped away and be skipped instead of reported.
    const qreal sinLimite = std::numeric_limits<qreal>::max();
    revisar(v.ventana->contentItem(), -sinLimite, sinLimite, v.ventana->width(), r);
    return r;
}

// Whether a page of some stack is still sliding in or out.
bool algunaPilaSeMueve(QQuickItem *item)
{
    // A page caught in the middle of its slide can lie partly outside the window, and its texts
    // would be reported as passing the edge, so the check waits until no stack is busy.
    if (item->inherits("QQuickStackView") && item->property("busy").toBool())
        return true;
    for (QQuickItem *hijo : item->childItems())
        if (algunaPilaSeMueve(hijo))
            return true;
    return false;
}

// "Escanear NFC", a scan, and the unit's full sheet.
bool abrirFichaEscaneada(VentanaPrueba &v)
{
    // Copied into the reader's factory below, which therefore depends neither on this local nor on
    // the reference to the window.
    const QString base = v.demo.base();
    // The reader has to be in place before the scan button is pressed. The steps after it are
    // chained with &&, so the first one that fails ends the way and gives false.
    v.app->control()->usarLector([base] { return std::make_shared<LectorDeLaUnidad>(base); });
    return v.clic(v.esperarItem(QStringLiteral("tarjeta:Escanear NFC")))
        && v.clic(v.esperarItem(QStringLiteral("botonEscanear"))) && v.esperarItem(QStringLiteral("fichaCompleta"), 15000);
}

using Pasos = std::function<bool(VentanaPrueba &)>;

// One row of test data: who signs in, which answers get long texts, and how to reach the screen
// that shows them.
struct Pantalla
{
    VentanaPrueba::Cuenta cuenta;
    QString ruta;
    // The member names handed to `alargarTextos` together with the route.
    QSet<QString> claves;
    Pasos abrir; // the user's way to the screen, true once it shows the texts
};
} // namespace
} // namespace tst_textoslargos
// The macro specialises a Qt template and has to stand at global scope, after the full definition
// of the type; that is why the namespace is closed and opened again around it.
Q_DECLARE_METATYPE(tst_textoslargos::Pantalla)
namespace tst_textoslargos {

// Checks both sides of cutting texts: what is shown must be short and stay in place, and what is
// saved must still be whole.
class TestTextosLargos : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test by its name plus "_data" and runs the test once per row.
    // The steps are only stored here and run later, inside the test, so their lambdas capture by
    // value.
    void cadaPantallaAcotaLosTextosDelServidor_data()
    {
        QTest::addColumn<Pantalla>("pantalla");
        // Rows are looked up by prefix because the rest of their name varies from one to another.
        // It gives only a bool, so steps that click a row look it up again.
        const auto esperarFila = [](VentanaPrueba &v, const QString &prefijo) {
            return VentanaPrueba::esperar([&] { return primeroQueEmpieza(v.ventana->contentItem(), prefijo) != nullptr; },
                                          15000);
        };
        QTest::newRow("inventario") << Pantalla{
            VentanaPrueba::Cuenta::Agencia, QStringLiteral("/v1/inventory"), textos_largos::clavesInventario(),
            [esperarFila](VentanaPrueba &v) {
                return v.clicTexto(QStringLiteral("Inventario")) && esperarFila(v, QStringLiteral("filaInventario"));
            }};
        // The other lists of the inventory's vehicles, from their home cards.
        const auto lista = [esperarFila](const QString &tarjeta, const QString &fila) {
            // `tarjeta` and `fila` refer to temporaries of the call, so the returned steps must
            // keep copies.
            return [esperarFila, tarjeta, fila](VentanaPrueba &v) {
                return v.clic(v.esperarItem(QStringLiteral("tarjeta:") + tarjeta)) && esperarFila(v, fila);
            };
        };
        QTest::newRow("fotos por auto") << Pantalla{VentanaPrueba::Cuenta::Agencia, QStringLiteral("/v1/inventory"),
                                                    textos_largos::clavesInventario(),
                                                    lista(QStringLiteral("Fotos por auto"), QStringLiteral("filaFotosPorAuto"))};
        QTest::newRow("gastos por auto") << Pantalla{
            VentanaPrueba::Cuenta::Agencia, QStringLiteral("/v1/inventory"), textos_largos::clavesInventario(),
            lista(QStringLiteral("Gastos por auto"), QStringLiteral("filaVehiculoGastos"))};
        QTest::newRow("ubicación y llaves") << Pantalla{
            VentanaPrueba::Cuenta::Agencia, QStringLiteral("/v1/inventory"), textos_largos::clavesInventario(),
            lista(QStringLiteral("Ubicación y llaves"), QStringLiteral("unidad:"))};
        QTest::newRow("notificaciones") << Pantalla{
            VentanaPrueba::Cuenta::Agencia, QStringLiteral("/v1/notificaciones"), {"titulo", "cuerpo"},
            [esperarFila](VentanaPrueba &v) {
                return v.clic(v.esperarItem(QStringLiteral("botonNotificaciones")))
                    && esperarFila(v, QStringLiteral("fila:"));
            }};
        // The scanned unit: its full sheet, its workshop orders, one of their photos.
        const QSet<QString> ficha{"ref", "nombre", "vin", "colorExterior", "colorInterior", "motor", "segmento",
                                  "tipoFactura", "descripcion", "notas", "birloSeguridadUbicacion", "queSeHace",
                                  "diagnostico"};
        // The request for a scanned unit ends with its tag's token, so the route given here stops
        // just before it.
        QTest::newRow("ficha de la unidad escaneada")
            << Pantalla{VentanaPrueba::Cuenta::Agencia, QStringLiteral("/v1/inventory/por-qr/"), ficha,
                        abrirFichaEscaneada};
        const QSet<QString> ordenes{"taller", "estadoEtiqueta", "queSeHace", "diagnostico", "trabajosRealizados",
                                    "etiqueta"};
        const auto tallerDeLaUnidad = [](VentanaPrueba &v) {
            // Shared by the two workshop rows. The page and its first order are awaited
            // separately, since finding the page does not show that its orders are there.
            return abrirFichaEscaneada(v) && v.desplazarHasta(v.esperarItem(QStringLiteral("botonVerTaller")))
                && v.clic(QStringLiteral("botonVerTaller"))
                && v.esperarItem(QStringLiteral("tallerDelAuto"))
                && VentanaPrueba::esperar(
                       [&] { return primeroQueEmpieza(v.ventana->contentItem(), QStringLiteral("orden:")) != nullptr; },
                       15000);
        };
        // The route names veh-008, so the tag read in `abrirFichaEscaneada` must be that unit's.
        // With another unit no long text would arrive and the test would fail on `largosVistos`.
        QTest::newRow("taller de la unidad")
            << Pantalla{VentanaPrueba::Cuenta::Agencia, QStringLiteral("/v1/inventory/veh-008/taller"), ordenes,
                        [tallerDeLaUnidad](VentanaPrueba &v) {
                            if (!tallerDeLaUnidad(v))
                                return false;
                            // Every state change shown too.
                            for (QQuickItem *plegable = primeroQueEmpieza(v.ventana->contentItem(),
                                                                          QStringLiteral("historialEstados:"));
                                 plegable && !plegable->property("checked").toBool();)
                                if (!v.clic(plegable))
                                    return false;
                            // Reached once the first history found is checked, or straight away
                            // when there is none; a missing history is not a failure.
                            return true;
                        }};
        QTest::newRow("foto del taller de la unidad")
            << Pantalla{VentanaPrueba::Cuenta::Agencia, QStringLiteral("/v1/inventory/veh-008/taller"), ordenes,
                        [tallerDeLaUnidad](VentanaPrueba &v) {
                            // The viewer's close button is taken as the sign that the photo is
                            // open.
                            return tallerDeLaUnidad(v) && v.desplazarHasta(v.esperarItem(QStringLiteral("foto:ft-1048-a")))
                                && v.clic(QStringLiteral("foto:ft-1048-a"))
                                && v.esperarItem(QStringLiteral("botonCerrarVisor"));
                        }};
        const QSet<QString> panel{"nombre", "empresa", "titulo", "ref", "concepto", "version", "color", "vin",
                                  "faltan", "cuerpo"};
        QTest::newRow("socio: mis autos") << Pantalla{
            VentanaPrueba::Cuenta::Socio, QStringLiteral("/v1/socio/"), panel,
            [esperarFila](VentanaPrueba &v) { return esperarFila(v, QStringLiteral("auto_")); }};
        QTest::newRow("socio: ganancias") << Pantalla{
            VentanaPrueba::Cuenta::Socio, QStringLiteral("/v1/socio/"), panel, [esperarFila](VentanaPrueba &v) {
                // The cars are awaited before changing tab, and the sale rows after it, so the
                // check does not run on a panel still being filled.
                return esperarFila(v, QStringLiteral("auto_")) && v.clic(QStringLiteral("pestanaGanancias"))
                    && v.esperarItem(QStringLiteral("gananciaReal")) && esperarFila(v, QStringLiteral("venta_"));
            }};
        QTest::newRow("socio: un auto") << Pantalla{
            VentanaPrueba::Cuenta::Socio, QStringLiteral("/v1/socio/"), panel, [esperarFila](VentanaPrueba &v) {
                return esperarFila(v, QStringLiteral("auto_"))
                    && v.clic(primeroQueEmpieza(v.ventana->contentItem(), QStringLiteral("auto_")))
                    && v.esperarItem(QStringLiteral("socioUnidadView"));
            }};
        const QSet<QString> cita{"nombre", "marca", "modelo", "servicio", "telefono"};
        QTest::newRow("taller: citas") << Pantalla{
            VentanaPrueba::Cuenta::Taller, QStringLiteral("/v1/taller/citas"), cita, [esperarFila](VentanaPrueba &v) {
                return v.clic(v.esperarItem(QStringLiteral("pestanaCitas"), 15000))
                    && esperarFila(v, QStringLiteral("filaCita_"));
            }};
        QTest::newRow("taller: una cita") << Pantalla{
            VentanaPrueba::Cuenta::Taller, QStringLiteral("/v1/taller/citas"), cita, [esperarFila](VentanaPrueba &v) {
                return v.clic(v.esperarItem(QStringLiteral("pestanaCitas"), 15000))
                    && esperarFila(v, QStringLiteral("filaCita_"))
                    && v.clic(primeroQueEmpieza(v.ventana->contentItem(), QStringLiteral("filaCita_")))
                    && v.esperarItem(QStringLiteral("citaDetalle"));
            }};
    }
    void cadaPantallaAcotaLosTextosDelServidor()
    {
        QFETCH(Pantalla, pantalla);
        VentanaPrueba v(pantalla.cuenta);
        // Set before the window opens, so that its very first requests already get the long texts.
        alargarTextos(v.demo, pantalla.ruta, pantalla.claves);
        QVERIFY(v.abrir());
        // Kept instead of verified at once, so that the screenshot below is also saved when the
        // steps fail and shows where they stopped.
        const bool abierta = pantalla.abrir(v);
        QVERIFY(VentanaPrueba::esperar([&] { return !algunaPilaSeMueve(v.ventana->contentItem()); }));
        // Laid out as shown.
        VentanaPrueba::esperar([] { return false; }, 100);
        // Named after the data row, so that one row does not overwrite another's image. The tags
        // hold accented letters, hence fromUtf8.
        v.captura(QStringLiteral("textos-largos-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
        QVERIFY2(abierta, qPrintable(v.ultimoError));
        const Revision r = revisarVentana(v);
        // Without this, a screen that never received the long texts would pass with no faults
        // found.
        QVERIFY2(r.largosVistos > 0, "ningún texto largo llegó a la pantalla");
        QVERIFY2(r.faltas.isEmpty(), qPrintable(r.faltas.join(QLatin1Char('\n'))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The inventory keeps its rows' texts cut; the edit form opened from a row
    // still holds the whole texts, so "Guardar cambios" sends them back whole.
    void laEdicionDesdeLaListaGuardaLosTextosEnteros()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Agencia);
        // One member from each of the two groups the form sends back, "technical" and
        // "classification", both checked at the end.
        alargarTextos(v.demo, QStringLiteral("/v1/inventory"), {QStringLiteral("colorExterior"), QStringLiteral("descripcion")});
        QVERIFY(v.abrir());
        QVERIFY(v.clicTexto(QStringLiteral("Inventario")));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
        QVERIFY(lista);
        QQuickItem *fila = VentanaPrueba::filaEn(lista, 0);
        QVERIFY(fila);
        // Read before the click, while the row is known to be there; it is needed later to
        // recognise the unit's PATCH.
        const QString id = fila->property("vehiculoId").toString();
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("editarVehiculo")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("botonGuardar"));
        QVERIFY(guardar);
        // A disabled button ignores clicks, so the test waits until the form lets it save.
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("PATCH", QStringLiteral("/v1/inventory/") + id) == 1; }));
        // Holds a copy of the last PATCH recorded; the wait above has already seen one for this
        // unit.
        PeticionGrabada patch;
        for (const PeticionGrabada &p : v.demo.peticiones())
            if (p.metodo == "PATCH")
                patch = p;
        // A body that is not valid JSON gives an empty object, and the comparisons below then fail
        // against an empty string.
        const QJsonObject cuerpo = QJsonDocument::fromJson(patch.cuerpo).object();
        // Compared with the complete text, so a value cut anywhere between the list and the form
        // would fail here.
        QCOMPARE(cuerpo.value("technical").toObject().value("colorExterior").toString(), textos_largos::textoLargo());
        // The description's field shows its start; untouched, it goes back whole.
        QCOMPARE(cuerpo.value("classification").toObject().value("descripcion").toString(), textos_largos::textoLargo());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestTextosLargos)

} // namespace tst_textoslargos

#include "tst_textoslargos.moc"
