// The partner panel in the real window: its four tabs, a car, a new price
// and a payment, by mouse and by keyboard.

#include "ApoyoPruebas.h"
#include "CentroNotificaciones.h"
#include "FormatoSocio.h"
#include "ColoresSistema.h"
#include "NotificationDelegate.h"
#include "VentanaPrueba.h"
#include "ProfilesRepository.h"
#include "ProfilesViewModel.h"

#include <functional>

#include <QAccessible>
#include <QDateTime>
#include <QGuiApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QUrlQuery>
#include <QUuid>

namespace tst_socioventana {

namespace {
// Matches the method exactly but the path by its start, so a caller can count requests whose last
// part it can't know beforehand: "DELETE" with "/v1/socio/pagos/" counts the removal of a payment
// whatever its id. The reverse also holds: "POST" with "/v1/socio/pagos" would count a POST to a
// longer path beginning the same way. For the exact path use cuerpos().
int peticiones(const VentanaPrueba &v, const QByteArray &metodo, const QString &ruta)
{
    int n = 0;
    // The comparison is a bool that adds 1 or 0; && binds tighter than +=, so the path is looked
    // at just for requests of the right method.
    for (const PeticionGrabada &p : v.demo.peticiones())
        n += p.metodo == metodo && p.ruta.startsWith(ruta);
    return n;
}

// The bodies of the requests to `ruta` by `metodo`, in the order sent.
QList<QJsonObject> cuerpos(const VentanaPrueba &v, const QByteArray &metodo, const QString &ruta)
{
    // Here the path must be equal, unlike in peticiones(), so a body of another route that shares
    // the beginning doesn't slip in. A body that isn't a JSON object is appended as an empty
    // object, which keeps the list as long as the number of matching requests.
    QList<QJsonObject> r;
    for (const PeticionGrabada &p : v.demo.peticiones())
        if (p.metodo == metodo && p.ruta == ruta)
            r.append(QJsonDocument::fromJson(p.cuerpo).object());
    return r;
}

// The view model held in `propiedad` by `item` or the nearest item above it
// that holds one.
QObject *modeloDe(QQuickItem *item, const char *propiedad)
{
    // The walk follows the visual parents, starting with the item itself. An item without the
    // property gives an invalid variant, which converts to a null pointer just as a property
    // holding null does, so both are passed over and the search goes on upwards. A null item
    // returns null at once.
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (QObject *o = i->property(propiedad).value<QObject *>())
            return o;
    return nullptr;
}

// Reads the recorded panel afresh on each call, so a caller can change its own object, emptying a
// list or renaming a concept, without touching what the next request gets. The folder comes from a
// macro set when the test is built. If the file can't be read, the result is an empty object.
QJsonObject panelDeArchivo()
{
    QFile f(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/panel.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Scene coordinates make the edges of items with different parents comparable, such as a chart bar
// and the zero line; their own y values are relative to their parents.
qreal arribaEnVentana(const QQuickItem *i)
{
    return i->mapToScene(QPointF(0, 0)).y();
}

// Maps the point at the item's full height, so it gives the lower edge in the same coordinates as
// arribaEnVentana().
qreal abajoEnVentana(const QQuickItem *i)
{
    return i->mapToScene(QPointF(0, i->height())).y();
}

// The heights compared here come from scaling amounts to pixels, so they are fractions with
// rounding error, and a test multiplies one by 24 before comparing. A hundredth of a pixel absorbs
// that error and is still far below a visible difference.
bool casiIgual(qreal a, qreal b)
{
    return qAbs(a - b) < 0.01;
}

// The texts shown under `raiz` that are cut short ("…").
QStringList textosCortados(QQuickItem *raiz)
{
    // Relies on the "truncated" property of a QML Text, which is true while the text is elided or
    // doesn't fit. Items without that property convert to false and drop out. Text is laid out
    // again after a change of size or content, so callers poll this list until it is empty rather
    // than reading it once.
    QList<QQuickItem *> textos;
    VentanaPrueba::juntar(raiz, [](QQuickItem *i) { return i->property("truncated").toBool(); }, textos);
    QStringList r;
    for (const QQuickItem *t : std::as_const(textos))
        r << t->property("text").toString();
    return r;
}

// The rows of `antes` that are no longer the same item in `despues` (gone,
// or built again under the same name).
QStringList rehechas(const QHash<QString, QPointer<QQuickItem>> &antes,
                     const QHash<QString, QPointer<QQuickItem>> &despues)
{
    // Works on QPointers, which turn null when their item is destroyed. A row that was removed is
    // caught by the null, and one rebuilt under the same name by the different address. Rows
    // present just in `despues` are not reported, so callers compare the sizes of the two hashes
    // as well.
    QStringList r;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        // A name missing from `despues` gives a null pointer from value(), which differs from the
        // live item, so a row that left the list but still exists is reported too.
        if (!it.value() || despues.value(it.key()) != it.value())
            r << it.key();
    }
    return r;
}

// The text of the label under `fila` that starts with `inicio`.
QString textoQueEmpieza(QQuickItem *fila, const QString &inicio)
{
    // Hidden labels are left out, and of several matches the first one gathered is used. No match
    // gives an empty string, so a caller that compares two readings must first check that they
    // aren't empty, or two missing labels would look equal.
    QList<QQuickItem *> textos;
    VentanaPrueba::juntar(fila, [&](QQuickItem *i) {
        return i->property("text").toString().startsWith(inicio) && i->isVisible(); }, textos);
    return textos.isEmpty() ? QString() : textos.constFirst()->property("text").toString();
}

} // namespace

// Each test builds its own VentanaPrueba on the stack, so sessions, canned answers and recorded
// requests don't pass from one test to the next. The tests that run to their end close by
// requiring that `avisosQml` is empty, so a QML warning fails a test whose steps all passed.
// Q_OBJECT inside a .cpp is why the .moc file is included at the bottom, after the class.
class TestSocioVentana : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the first test, so the home is prepared before the first
    // VentanaPrueba is built.
    void initTestCase() { prepararHogarDePrueba(); }

    void lasCuatroPestanas()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("socioPanelView")));
        // Waiting for a car row, and not just for the view, means the panel's data has arrived;
        // the count read on the next line is looked up without waiting.
        QVERIFY(v.esperarItem(QStringLiteral("auto_veh-003"), pruebas::kEspera));
        QVERIFY(v.buscarTexto(QStringLiteral("Vendidos (523)")));
        v.captura(QStringLiteral("socio-autos.png"));

        // The search keeps the cars whose title and reference hold every word.
        QQuickItem *busqueda = v.buscar(QStringLiteral("busquedaAutos"));
        QVERIFY(v.clic(busqueda));
        // Two spaces on purpose: a search that looked for the typed text as it stands would miss a
        // title with a single space between the words, while one that goes word by word still
        // finds it.
        v.escribir(QStringLiteral("toyota  rav4"));
        // The row that doesn't match has to go first. Before the filter is applied the whole list
        // is on show, and the check for veh-007 below would pass without proving anything.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("auto_veh-003")); }));
        QVERIFY(v.buscar(QStringLiteral("auto_veh-007")));

        QVERIFY(v.clic(QStringLiteral("pestanaGanancias")));
        QVERIFY(v.esperarItem(QStringLiteral("graficaMeses")));
        QVERIFY(v.esperarItem(QStringLiteral("gananciaReal")));
        v.captura(QStringLiteral("socio-ganancias.png"));

        QVERIFY(v.clic(QStringLiteral("pestanaDinero")));
        QVERIFY(v.esperarItem(QStringLiteral("saldo")));
        v.captura(QStringLiteral("socio-dinero.png"));

        QVERIFY(v.clic(QStringLiteral("pestanaAvisos")));
        QVERIFY(v.esperarItem(QStringLiteral("aviso_av-1")));
        v.captura(QStringLiteral("socio-avisos.png"));
        // Counted after the notice is on show and before the tab is left, then compared with one
        // more. That pins the request to leaving the tab: one sent on opening it would already be
        // in this count.
        const int leidos = peticiones(v, "POST", QStringLiteral("/v1/socio/avisos/leidos"));
        QVERIFY(v.clic(QStringLiteral("pestanaAutos")));
        QVERIFY(v.esperar([&] { return peticiones(v, "POST", QStringLiteral("/v1/socio/avisos/leidos")) == leidos + 1; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The monthly chart from known months: bars as tall as their profit, a
    // loss hanging below the zero line in red, no bar for a month that made
    // nothing, the axis in grouped pesos, a bar's month and amount on hover;
    // a period without sales shows no chart.
    void laGraficaDeMeses()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        // Count and sales are the same for the four months, so the profit is the one value that
        // can make their bars differ. The key is year and month without a leading zero: "2025-1"
        // is the month the chart labels "ene 2025".
        const auto mes = [](const char *clave, double ganancia) {
            return QJsonObject{{"nombre", clave}, {"cantidad", 1}, {"ventas", 300000}, {"ganancia", ganancia}};
        };
        const QJsonArray meses{mes("2025-1", 1200000), mes("2025-2", -50000), mes("2025-3", 0), mes("2025-4", 600000)};
        // The answer is computed for each request, so one handler serves both halves of the test.
        // Without "desde" in the query the panel carries the four months; with it, as when a
        // period is chosen, it carries none. `meses` is captured by value because the handler is
        // kept by the demo server after this statement ends.
        v.demo.cuando("GET", QStringLiteral("/v1/socio/panel"), [meses](const PeticionGrabada &p) {
            QJsonObject panel = panelDeArchivo();
            panel[QStringLiteral("porMes")] = QUrlQuery(p.query).hasQueryItem(QStringLiteral("desde")) ? QJsonArray() : meses;
            return RespuestaPrueba::json(QJsonDocument(panel).toJson());
        });
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaGanancias"), pruebas::kEspera)));
        QQuickItem *grafica = v.esperarItem(QStringLiteral("graficaMeses"));
        QVERIFY(grafica);
        // Brings the chart into view, which the picture and the later hover with the pointer
        // depend on.
        QVERIFY(v.desplazarHasta(grafica));
        v.captura(QStringLiteral("socio-grafica-meses.png"));

        // From -$250,000 to $1,250,000 in steps of $250,000, top down.
        QStringList marcas;
        // The loop ends at the first index that has no mark, so the comparison below checks how
        // many marks there are as well as their texts. With profits from -50,000 to 1,200,000,
        // both ends move outwards to the next step of 250,000, which makes seven marks.
        for (int i = 0; QQuickItem *m = VentanaPrueba::buscarEn(grafica, QStringLiteral("marcaEje_%1").arg(i)); ++i)
            marcas << m->property("text").toString();
        QCOMPARE(marcas, (QStringList{"$1,250,000", "$1,000,000", "$750,000", "$500,000", "$250,000", "$0", "-$250,000"}));

        QQuickItem *cero = VentanaPrueba::buscarEn(grafica, QStringLiteral("lineaCero"));
        QQuickItem *enero = VentanaPrueba::buscarEn(grafica, QStringLiteral("barraMes_0"));
        QQuickItem *febrero = VentanaPrueba::buscarEn(grafica, QStringLiteral("barraMes_1"));
        QQuickItem *abril = VentanaPrueba::buscarEn(grafica, QStringLiteral("barraMes_3"));
        // The three bars and the line are used through raw pointers from here on, so a missing one
        // has to stop the test at this point.
        QVERIFY(cero && enero && febrero && abril);
        // March made nothing: labelled, without a bar.
        QVERIFY(!VentanaPrueba::buscarEn(grafica, QStringLiteral("barraMes_2")));
        QVERIFY(VentanaPrueba::buscarTextoEn(grafica, QStringLiteral("mar 2025")));
        // The top edge of the zero line is the common reference: gains must end on it with their
        // bottom edge, and the loss must begin on it with its top edge.
        const qreal yCero = arribaEnVentana(cero);
        QVERIFY(casiIgual(abajoEnVentana(enero), yCero));
        QVERIFY(casiIgual(abajoEnVentana(abril), yCero));
        QVERIFY(casiIgual(arribaEnVentana(febrero), yCero));
        // More than a pixel below the line, so a loss drawn with no height, whose top edge would
        // still touch zero, doesn't pass.
        QVERIFY(abajoEnVentana(febrero) > yCero + 1);
        // Guards the two proportions that follow: with bars of no height, 0 would equal 2 times 0
        // and both checks would hold.
        QVERIFY2(enero->height() > 60, qPrintable(QString::number(enero->height())));
        // January made 1,200,000 and April 600,000, so one bar must be exactly twice the other.
        // This holds just if the bars are measured from zero and not from the bottom of the axis.
        QVERIFY2(casiIgual(enero->height(), 2 * abril->height()),
                 qPrintable(QStringLiteral("%1 / %2").arg(enero->height()).arg(abril->height())));
        // 1,200,000 is 24 times 50,000. Using the loss here shows that both sides of the zero line
        // share one scale.
        QVERIFY2(casiIgual(enero->height(), 24 * febrero->height()),
                 qPrintable(QStringLiteral("%1 / %2").arg(enero->height()).arg(febrero->height())));
        // Every bar in the accent colour, the loss too.
        QCOMPARE(febrero->property("color").value<QColor>(), enero->property("color").value<QColor>());
        // Equal colours alone would also hold if both bars were red, so red is ruled out by
        // itself.
        QVERIFY(febrero->property("color").value<QColor>() != colorDe(ColorNombrado::rojo));

        // Each bar reads as its month and amount, and says so on hover.
        QAccessibleInterface *accesible = QAccessible::queryAccessibleInterface(febrero);
        // An item without accessibility information gives a null interface here, which must fail
        // before its name is read.
        QVERIFY(accesible);
        QCOMPARE(accesible->text(QAccessible::Name), QStringLiteral("feb 2025: -$50,000"));
        // The text must be absent before the pointer arrives; otherwise finding it afterwards
        // would say nothing about the hover.
        QVERIFY(!v.buscarTexto(QStringLiteral("ene 2025: $1,200,000")));
        QVERIFY(v.pasarSobre(enero));
        QVERIFY(v.esperarTexto(QStringLiteral("ene 2025: $1,200,000")));

        // This month: no sales, no chart.
        QVERIFY(v.clic(QStringLiteral("periodo")));
        // Choosing a period makes the panel ask again with "desde" in the query, which the handler
        // above answers with an empty list of months.
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Ventas de este mes"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("graficaMeses")); }));
        QVERIFY(!v.buscarTexto(QStringLiteral("Ganancia por mes")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Lo que más te deja por auto" and "Compara › Por auto" tell the same
    // story: for each grouping, the group named best is the first compared;
    // and the groups count the sales that the real profit counts.
    void lasGananciasNoSeContradicen()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaGanancias"), pruebas::kEspera)));
        QVERIFY(v.esperarItem(QStringLiteral("comparado_0")));
        // Anchored at both ends and with an optional "s", so it accepts "Ganancia real (1 venta)"
        // and "Ganancia real (12 ventas)" but not a longer text that merely contains those words.
        // The capture is the number of sales that the group counts are measured against.
        const QRegularExpression cuantas(QStringLiteral("^Ganancia real \\((\\d+) ventas?\\)$"));
        QQuickItem *linea = nullptr;
        // The lambda stores the label it finds in `linea` as it tests for it. value(0) gives null
        // on an empty list, so the wait simply tries again while the profit isn't on show yet.
        QVERIFY(v.esperar([&] {
            QList<QQuickItem *> l;
            VentanaPrueba::juntar(v.ventana->contentItem(), [&](QQuickItem *i) {
                return cuantas.match(i->property("text").toString()).hasMatch(); }, l);
            return (linea = l.value(0)) != nullptr;
        }));
        const int ventas = cuantas.match(linea->property("text").toString()).captured(1).toInt();
        // With no sales at all, the sums below would match at zero without comparing anything.
        QVERIFY(ventas > 0);
        int grupos = 0;
        // `grupos` is both the index of the next "mejorGrupo_" row and the count of those already
        // checked. The loop ends at the first missing row; the check after it, for exactly five,
        // keeps a panel without such rows from passing by skipping the body.
        for (QQuickItem *mejor; (mejor = v.buscar(QStringLiteral("mejorGrupo_%1").arg(grupos))); ++grupos) {
            const QString nombre = mejor->property("etiqueta").toString();
            // The detail begins with the name of the grouping, followed by " · ". That first part
            // is the same text the chooser shows, so it serves to pick the matching option.
            const QString agrupacion = mejor->property("detalle").toString().section(QStringLiteral(" · "), 0, 0);
            QQuickItem *eleccion = v.buscar(QStringLiteral("agrupacion"));
            QVERIFY(eleccion);
            // The grouping wanted may already be the chosen one, and then the chooser is left
            // closed.
            if (eleccion->property("currentText").toString() != agrupacion) {
                QVERIFY(v.desplazarHasta(eleccion) && v.clic(eleccion));
                QVERIFY2(v.clic(v.esperarTexto(agrupacion)), qPrintable(agrupacion));
                QVERIFY(v.esperar([&] { return eleccion->property("currentText").toString() == agrupacion; }));
            }
            // The rows are filled in again after the grouping changes, so the first one is looked
            // up on each try instead of being held from before.
            QVERIFY2(v.esperar([&] {
                QQuickItem *primero = v.buscar(QStringLiteral("comparado_0"));
                return primero && VentanaPrueba::buscarTextoEn(primero, nombre);
            }), qPrintable(agrupacion + QStringLiteral(": ") + nombre));
            int vendidos = 0;
            for (int i = 0; QQuickItem *fila = v.buscar(QStringLiteral("comparado_%1").arg(i)); ++i) {
                QList<QQuickItem *> textos;
                // Just one label in the row may speak of cars sold, or the number taken below
                // could come from the wrong text.
                VentanaPrueba::juntar(fila, [](QQuickItem *t) { return t->property("text").toString().contains(QLatin1String(" vendido")); }, textos);
                QCOMPARE(textos.size(), 1);
                // Takes the part between the first and second " · " and then its first word: in "A
                // · 12 vendidos · B" that is "12 vendidos", then "12". A part that isn't a number
                // counts as 0 and shows up in the sum.
                vendidos += textos.constFirst()->property("text").toString().section(QStringLiteral(" · "), 1, 1).section(QLatin1Char(' '), 0, 0).toInt();
            }
            // The groups of one grouping must add up to the sales in the profit line: a sale left
            // out, or counted in two groups, breaks the equality.
            QVERIFY2(vendidos == ventas, qPrintable(QStringLiteral("%1: %2 vendidos, %3 ventas").arg(agrupacion).arg(vendidos).arg(ventas)));
        }
        QCOMPARE(grupos, 5);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Another period reloads the panel: the earnings rows, built again, keep
    // their labels and values whole.
    void otroPeriodoNoCortaLasGanancias()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaGanancias"), pruebas::kEspera)));
        QVERIFY(v.esperarTexto(QStringLiteral("Autos vendidos")));
        // The scroll area is looked up by name on each call, since this runs before and after a
        // reload.
        const auto cortados = [&] { return textosCortados(v.buscar(QStringLiteral("desplazableSocio"))); };
        QVERIFY2(v.esperar([&] { return cortados().isEmpty(); }), qPrintable(cortados().join(QLatin1String(", "))));
        // The value is found through the row's own label property and not through its position. It
        // is an empty string while there is no such row, which happens while the rows are being
        // built again.
        const auto vendidos = [&] {
            QList<QQuickItem *> filas;
            VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
                return i->property("etiqueta").toString() == QLatin1String("Autos vendidos"); }, filas);
            return filas.isEmpty() ? QString() : filas.constFirst()->property("valor").toString();
        };
        const QString todas = vendidos();
        QVERIFY(!todas.isEmpty());
        QVERIFY(v.clic(QStringLiteral("periodo")));
        // The demo sells over the whole last year, so the last 90 days hold
        // fewer sales than all of them whatever today is ("Este año" holds
        // them all late in December).
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Últimos 90 días"))));
        // Both conditions are needed: an empty value differs from `todas` as well, so without the
        // first one the wait would end in the middle of the reload, before the new rows exist.
        QVERIFY(v.esperar([&] { return !vendidos().isEmpty() && vendidos() != todas; }));
        QVERIFY2(v.esperar([&] { return cortados().isEmpty(); }), qPrintable(cortados().join(QLatin1String(", "))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Tab reaches the car rows of "Mis autos" and of "Ganancias", and Enter
    // opens the car.
    void lasFilasSeAlcanzanConTab_data()
    {
        // The column names here are the ones QFETCH asks for in the test, and their types must
        // agree. Each row runs the test again with a new window.
        QTest::addColumn<QString>("pestana");
        QTest::addColumn<QString>("fila"); // its object name's start
        QTest::newRow("mis autos") << QStringLiteral("pestanaAutos") << QStringLiteral("auto_");
        QTest::newRow("ganancias") << QStringLiteral("pestanaGanancias") << QStringLiteral("venta_");
    }
    void lasFilasSeAlcanzanConTab()
    {
        QFETCH(QString, pestana);
        QFETCH(QString, fila);
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("auto_veh-008"), pruebas::kEspera)); // the panel has loaded
        QVERIFY(v.clic(v.esperarItem(pestana)));
        QQuickItem *renglon = nullptr;
        // Takes whichever row comes first for the prefix, so the test doesn't depend on which car
        // heads the list. The pointer is kept from the try that succeeded.
        QVERIFY(v.esperar([&] { return (renglon = primeroQueEmpieza(v.ventana->contentItem(), fila)) != nullptr; }));
        // On failure the message names the item that ended up with the focus, which tells where
        // the Tab order went astray.
        QVERIFY2(v.tabHasta(renglon, 200), qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("(nada)")));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Follows one partner from a car to a payment in a single window: the photos by keyboard, a
    // list price typed, confirmed and sent, then Escape back to the panel and a payment saved with
    // Enter. The second half depends on the first having left the car's page.
    void unAutoSuPrecioYUnPago()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_veh-008"))));
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        // While the stack is busy it is still moving between pages, so the keys and clicks wait
        // until the car's page has settled.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pilaSocio"))->property("busy").toBool(); }));
        // The car's two photos: dots say which one is shown; Right shows the next.
        QQuickItem *fotos = v.esperarItem(QStringLiteral("fotosAuto"));
        QVERIFY(fotos);
        QCOMPARE(fotos->property("count").toInt(), 2);
        QQuickItem *puntos = v.buscar(QStringLiteral("indicadorFotos"));
        QVERIFY(puntos);
        QCOMPARE(puntos->property("count").toInt(), 2);
        // The arrow keys go to whatever has the focus, so the photo view must be reached first.
        // Going right and then back left shows that the dots follow in both directions.
        QVERIFY(v.tabHasta(fotos));
        v.tecla(Qt::Key_Right);
        QVERIFY(v.esperar([&] { return puntos->property("currentIndex").toInt() == 1; }));
        v.tecla(Qt::Key_Left);
        QVERIFY(v.esperar([&] { return puntos->property("currentIndex").toInt() == 0; }));
        QQuickItem *lista = v.esperarItem(QStringLiteral("precioListaEntrada"));
        QVERIFY(lista);
        // Nothing has been typed yet, so there is nothing to publish. This gives meaning to the
        // wait below, in which the typed price enables the button.
        QVERIFY(!v.buscar(QStringLiteral("botonPublicarPrecio"))->isEnabled());
        QVERIFY(v.tabHasta(lista));
        // Selects the price already in the field, so the new digits replace it instead of being
        // added to it.
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("245000"));
        QQuickItem *publicar = v.buscar(QStringLiteral("botonPublicarPrecio"));
        QVERIFY(v.esperar([&] { return publicar->isEnabled(); }));
        QVERIFY(v.clic(publicar));
        v.captura(QStringLiteral("socio-precio.png"));
        // Publishing takes two steps: the first button just opens the question, and the request
        // goes out with this one.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarPrecio"))));
        QVERIFY(v.esperar([&] {
            QQuickItem *pie = v.buscar(QStringLiteral("piePrecio"));
            return pie && pie->property("text").toString() == QStringLiteral("Precio publicado.");
        }));
        // Exactly one: confirming must not send the price twice.
        QCOMPARE(peticiones(v, "PUT", QStringLiteral("/v1/socio/unidades/veh-008/precio")), 1);
        v.captura(QStringLiteral("socio-auto.png"));
        // The price is published and nothing else was typed, so Escape leaves the page at once,
        // without the question that an unpublished price brings up.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")); }));

        // A payment, typed and saved with Enter.
        QVERIFY(v.clic(QStringLiteral("pestanaDinero")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAnotarPago"))));
        QQuickItem *monto = v.esperarItem(QStringLiteral("montoPagoEntrada"));
        QVERIFY(monto);
        // The sheet puts the focus on the amount by itself. Typing before that has happened would
        // lose the first characters, as the field isn't clicked here.
        QVERIFY(v.esperar([&] { return monto->hasActiveFocus(); }));
        // Typed as a person would write it, with the peso sign and the comma, so the field has to
        // accept both.
        v.escribir(QStringLiteral("$2,500"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return peticiones(v, "POST", QStringLiteral("/v1/socio/pagos")) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("montoPagoEntrada")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A partner notice tapped while a payment is being typed asks first:
    // "Seguir editando" (the focused answer, Enter) keeps the sheet and the
    // amount on "Mi dinero"; "Descartar" closes the sheet and shows "Avisos".
    void unPagoEscritoPreguntaAntesDeUnAviso()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaDinero"), pruebas::kEspera)));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAnotarPago"))));
        // A QPointer, because the test later has to tell the same field still open from one
        // destroyed and built again.
        QPointer<QQuickItem> monto = v.esperarItem(QStringLiteral("montoPagoEntrada"));
        QVERIFY(monto && v.escribirEn(monto, QStringLiteral("2500")));
        // Read back from the field instead of assuming the typed digits, so the later comparison
        // holds whatever form the field gives the amount.
        const QString escrito = monto->property("text").toString();
        // Calls the handler of notification responses directly with the default action and a
        // payment's type, so the test doesn't need a notification shown by the system.
        const auto tocarAviso = [] {
            NotificationDelegate::shared().manejarRespuesta(QString::fromLatin1(CentroNotificaciones::kAccionPredeterminada),
                                                            {{QStringLiteral("tipo"), QStringLiteral("socio_pago")}});
        };

        tocarAviso();
        QQuickItem *seguir = v.esperarItem(QStringLiteral("botonSeguirEditando"));
        // Enter activates whatever has the focus, so the test waits until that is "Seguir
        // editando"; pressed earlier, the key could reach something else.
        QVERIFY(seguir && v.esperar([&] { return seguir->hasActiveFocus(); }));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        // The pointer still being alive and being the item now found under that name shows that
        // the sheet was kept, not closed and opened again with the amount copied.
        QVERIFY(monto && v.buscar(QStringLiteral("montoPagoEntrada")) == monto);
        QCOMPARE(monto->property("text").toString(), escrito);
        QVERIFY(v.buscar(QStringLiteral("pestanaDinero"))->property("checked").toBool());

        tocarAviso();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("pestanaAvisos"))->property("checked").toBool(); }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("montoPagoEntrada")); }));
        // Neither the Enter given to the question nor the discarding may have saved the payment.
        QCOMPARE(peticiones(v, "POST", QStringLiteral("/v1/socio/pagos")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Cancelar" closes "Pago recibido" while its save is on its way, asking
    // nothing; the save refused then is told in the panel, which opens the
    // sheet again with what was typed and the reason.
    void cancelarUnPagoEnCamino()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        // An error without a message in its body, so the reason shown has to be built from the
        // status: "Error del servidor (500)." Marked as held, the answer stays in the demo server
        // until soltarRetenidas(), which leaves time to cancel in between.
        RespuestaPrueba rechazo = RespuestaPrueba::json("{}", 500);
        rechazo.retenida = true;
        v.demo.cuando("POST", QStringLiteral("/v1/socio/pagos"), rechazo);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaDinero"), pruebas::kEspera)));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAnotarPago"))));
        QQuickItem *monto = v.esperarItem(QStringLiteral("montoPagoEntrada"));
        QVERIFY(monto && v.escribirEn(monto, QStringLiteral("2500")));
        QQuickItem *nota = v.esperarItem(QStringLiteral("notaPagoEntrada"));
        QVERIFY(nota && v.escribirEn(nota, QStringLiteral("Transferencia")));
        QVERIFY(v.clic(QStringLiteral("botonGuardarPago")));
        // One held answer means that the request has reached the server. Cancelling before that
        // would test a payment not yet sent.
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QVERIFY(v.clicTexto(QStringLiteral("Cancelar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("montoPagoEntrada")); }));
        // A save on its way isn't a draft to be lost, so there must be no question to discard it.
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));

        // The sheet is already closed when the refusal arrives, so the panel is what has to tell
        // it. The count returned shows that one answer was waiting and no more.
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        // The amount was typed as "2500" but the notice formats it as money. The start and the end
        // are checked apart, which leaves the wording between them free.
        QVERIFY2(texto.startsWith(QStringLiteral("No se guardó el pago de $2,500")), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(". Error del servidor (500).")), qPrintable(texto));
        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        // The first sheet is closed, so the old pointer can't be used any more; the field is
        // looked up again in the sheet that was opened anew.
        monto = v.esperarItem(QStringLiteral("montoPagoEntrada"));
        QVERIFY(monto);
        QVERIFY(v.esperar([&] { return monto->property("text").toString() == QStringLiteral("2500"); }));
        QCOMPARE(v.textoDe(QStringLiteral("notaPagoEntrada")), QStringLiteral("Transferencia"));
        QCOMPARE(v.textoDe(QStringLiteral("piePago")), QStringLiteral("Error del servidor (500)."));
        // Reopening takes the notice away: the reason now stands at the foot of the sheet, and the
        // failure isn't told twice.
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        // What was typed is a draft again, as its save was refused, so this time Escape does bring
        // up the question that cancelling in mid-save didn't.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("montoPagoEntrada")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // By keyboard alone: a payment sent, its sheet closed by Escape, then
    // refused. Shift+Tab reaches the notice's "Reabrir" (last in reading
    // order, below the panel), and Enter opens the sheet again with what was
    // typed; refused again, Shift+Tab reaches "Cerrar", and Enter or Space
    // closes the notice, leaving the focus on a control of the panel.
    void unPagoRechazadoPorTeclado_data()
    {
        // The key that closes the notice is the one thing that varies between the two runs.
        QTest::addColumn<Qt::Key>("cerrarCon");
        QTest::newRow("Enter") << Qt::Key_Return;
        QTest::newRow("Espacio") << Qt::Key_Space;
    }
    void unPagoRechazadoPorTeclado()
    {
        QFETCH(Qt::Key, cerrarCon);
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        // This refusal brings its own message, which is shown in place of a text made from the
        // status as with the 500 above. The same canned answer serves both sendings of the test.
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"El periodo ya se cerró."})", 409);
        rechazo.retenida = true;
        v.demo.cuando("POST", QStringLiteral("/v1/socio/pagos"), rechazo);
        QVERIFY(v.abrir());
        QQuickItem *pestana = v.esperarItem(QStringLiteral("pestanaDinero"), 15000);
        // The tab is reached by Tab and opened with Enter, as the test keeps to the keyboard from
        // its first step.
        QVERIFY(pestana && v.tabHasta(pestana));
        v.tecla(Qt::Key_Return);
        QQuickItem *anotar = v.esperarItem(QStringLiteral("botonAnotarPago"));
        QVERIFY(anotar && v.tabHasta(anotar));
        v.tecla(Qt::Key_Return);
        QQuickItem *monto = v.esperarItem(QStringLiteral("montoPagoEntrada"));
        QVERIFY(monto && v.esperar([&] { return v.foco() == monto; }));
        v.escribir(QStringLiteral("2500"));
        QQuickItem *nota = v.esperarItem(QStringLiteral("notaPagoEntrada"));
        QVERIFY(nota && v.tabHasta(nota));
        v.escribir(QStringLiteral("Transferencia"));
        // The round made twice by this test: save, wait until the request is held, close the
        // sheet, and just then let the refusal through. The order is what makes the notice appear,
        // since a refusal that came with the sheet open would be told in the sheet. It returns
        // false at the step that fails, as QVERIFY can't be used in a lambda that returns a value.
        const auto enviarYCerrar = [&] {
            QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarPago"));
            if (!guardar || !v.tabHasta(guardar))
                return false;
            v.tecla(Qt::Key_Return);
            if (!v.esperar([&] { return v.demo.retenidas() == 1; }))
                return false;
            v.tecla(Qt::Key_Escape);
            if (!v.esperar([&] { return !v.buscar(QStringLiteral("montoPagoEntrada")); }))
                return false;
            // Ends on the notice being visible, so the caller can go straight to its buttons.
            return v.demo.soltarRetenidas() == 1 && v.esperarItem(QStringLiteral("textoAvisoEnvio")) != nullptr;
        };
        QVERIFY(enviarYCerrar());
        QVERIFY(v.textoDe(QStringLiteral("textoAvisoEnvio")).endsWith(QStringLiteral(" El periodo ya se cerró.")));

        // Last in reading order, below the page: Shift+Tab from the page's
        // first controls comes round to it.
        QQuickItem *reabrir = v.buscar(QStringLiteral("botonReabrirEnvio"));
        QVERIFY(reabrir && v.tabHasta(reabrir, 20, true));
        v.tecla(Qt::Key_Return);
        // The field of the reopened sheet is a new item, so `monto` is pointed at it before its
        // text is read.
        monto = v.esperarItem(QStringLiteral("montoPagoEntrada"));
        QVERIFY(monto);
        QVERIFY(v.esperar([&] { return monto->property("text").toString() == QStringLiteral("2500"); }));
        QCOMPARE(v.textoDe(QStringLiteral("notaPagoEntrada")), QStringLiteral("Transferencia"));
        QCOMPARE(v.textoDe(QStringLiteral("piePago")), QStringLiteral("El periodo ya se cerró."));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));

        // Sent again without touching the fields: what the sheet brought back must be enough to
        // send it.
        QVERIFY(enviarYCerrar());
        QQuickItem *cerrar = v.buscar(QStringLiteral("botonCerrarAvisoEnvio"));
        QVERIFY(cerrar && v.tabHasta(cerrar, 20, true));
        v.tecla(cerrarCon);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("textoAvisoEnvio")); }));
        // The focus is on a control of the panel, where Tab goes on from.
        QQuickItem *panel = v.buscar(QStringLiteral("socioPanelView"));
        QQuickItem *foco = v.foco();
        // The panel itself is excluded: with the focus on the container instead of a control,
        // Enter or Space would have nothing to act on. Being shown and being a Tab stop are asked
        // for separately, since a hidden item can still be marked as one.
        QVERIFY2(foco && foco != panel && seMuestra(foco) && foco->activeFocusOnTab() && VentanaPrueba::dentroDe(foco, panel),
                 qPrintable(foco ? foco->objectName() : QStringLiteral("nada")));
        QVERIFY(v.esperarInactiva());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A car's page left while its account or its new price is on its way:
    // leaving asks nothing, a refusal is told in the panel, and «Reabrir»
    // brings the page back with what was typed and why; saved again, it is
    // accepted.
    void unaUnidadRechazadaTrasSalirSeReabre_data()
    {
        // The value is also the last part of the request's path: "precio" makes
        // "/v1/socio/unidades/veh-003/precio". Renaming a value here would change the route the
        // test answers for.
        QTest::addColumn<QString>("forma"); // "cuenta" or "precio"
        QTest::newRow("la cuenta") << QStringLiteral("cuenta");
        QTest::newRow("el precio") << QStringLiteral("precio");
    }
    void unaUnidadRechazadaTrasSalirSeReabre()
    {
        QFETCH(QString, forma);
        const bool cuenta = forma == QLatin1String("cuenta");
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        const QString ruta = QStringLiteral("/v1/socio/unidades/veh-003/") + forma;
        const QString razon = QStringLiteral("La unidad ya se vendió.");
        // The body is built from `razon`, so the same text that the server gives is the one looked
        // for later in the notice and at the foot of the form.
        RespuestaPrueba rechazo = RespuestaPrueba::json(QJsonDocument(QJsonObject{{"message", razon}}).toJson(), 422);
        rechazo.retenida = true;
        v.demo.cuando("PUT", ruta, rechazo);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_veh-003"), pruebas::kEspera)));
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pilaSocio"))->property("busy").toBool(); }));
        // Field, typed value and foot text are picked here once per form; the rest of the test
        // reads the same for the account and for the price.
        const QString entrada = cuenta ? QStringLiteral("comisionEntrada") : QStringLiteral("precioOfertaEntrada");
        const QString escrito = cuenta ? QStringLiteral("98765") : QStringLiteral("275000");
        const QString pie = cuenta ? QStringLiteral("pieCuenta") : QStringLiteral("piePrecio");
        // The account is saved by one click, while the price needs its button enabled and then a
        // confirmation. It is used for the refused sending and for the accepted one.
        const auto guardar = [&] {
            if (cuenta)
                return v.clic(QStringLiteral("botonGuardarCuenta"));
            QQuickItem *publicar = v.buscar(QStringLiteral("botonPublicarPrecio"));
            return publicar && v.esperar([&] { return publicar->isEnabled(); }) && v.clic(publicar)
                && v.clic(v.esperarItem(QStringLiteral("botonConfirmarPrecio")));
        };
        QQuickItem *campo = v.esperarItem(entrada);
        QVERIFY(campo && v.escribirEn(campo, escrito));
        QVERIFY(guardar());
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));

        // Left with the request on its way, so the page closes without asking, as the check for
        // "botonDescartar" below requires.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        // The start tells which of the two forms failed and the end gives the server's reason; the
        // name of the car in between isn't checked.
        QVERIFY2(texto.startsWith(cuenta ? QStringLiteral("No se guardó la cuenta de ") : QStringLiteral("No se guardó el precio de ")),
                 qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(". ") + razon), qPrintable(texto));

        QQuickItem *reabrir = v.buscar(QStringLiteral("botonReabrirEnvio"));
        QVERIFY(reabrir && v.tabHasta(reabrir, 40, true));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        campo = v.esperarItem(entrada);
        QVERIFY(campo);
        // What was typed must win over the car's present value, which the page would show if it
        // were opened from the list.
        QVERIFY(v.esperar([&] { return campo->property("text").toString() == escrito; }));
        QCOMPARE(v.textoDe(pie), razon);
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));

        // Replaces the refusal for the same route, and this answer isn't held. It has to be in
        // place before the second save, or that one would be refused as well.
        v.demo.cuando("PUT", ruta, RespuestaPrueba::json("{}"));
        // The page came back through the stack, so the wait for the end of its movement is needed
        // again before clicking.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pilaSocio"))->property("busy").toBool(); }));
        QVERIFY(guardar());
        const QString hecho = cuenta ? QStringLiteral("Guardado.") : QStringLiteral("Precio publicado.");
        QVERIFY(v.esperar([&] { return v.textoDe(pie) == hecho; }));
        // The refused request and the accepted one: reopening the page must not have sent anything
        // by itself.
        QCOMPARE(peticiones(v, "PUT", ruta), 2);
        QVERIFY(v.esperarInactiva());
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A price, a car's account or a payment refused while the partner is
    // away from it: its screen left or another account made active, and the
    // engine's collector run meanwhile, so that its forms and its panel are
    // gone. The refusal is told on the partner's account (when it is active
    // again), «Reabrir» brings back in its controls exactly what was sent,
    // and saving again sends the same body. A refusal that ends the
    // partner's sign-in ends it on the panel on show, as its own requests do.
    void unaFallaDelSocioSeDiceAunSinSusPantallas_data()
    {
        QTest::addColumn<QString>("forma");  // "precio", "cuenta" or "pago"
        QTest::addColumn<bool>("otraCuenta"); // another account made active meanwhile
        QTest::addColumn<bool>("vencida");    // the server ended the partner's sign-in
        // Three forms by three ways of being away make nine rows. No row both changes the account
        // and ends the sign-in, and the test relies on that when it expects the panel to be still
        // alive in the rows where the sign-in ended.
        for (const char *forma : {"precio", "cuenta", "pago"}) {
            QTest::addRow("%s, salir", forma) << QString::fromLatin1(forma) << false << false;
            QTest::addRow("%s, otra cuenta", forma) << QString::fromLatin1(forma) << true << false;
            QTest::addRow("%s, sesión terminada", forma) << QString::fromLatin1(forma) << false << true;
        }
    }
    void unaFallaDelSocioSeDiceAunSinSusPantallas()
    {
        QFETCH(QString, forma);
        QFETCH(bool, otraCuenta);
        QFETCH(bool, vencida);
        const bool pago = forma == QLatin1String("pago");
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        // The second account is added before the window opens, and for each of the rows, though
        // just those with `otraCuenta` switch to it.
        const Perfil otra = v.agregarOtraAgencia();
        const QByteArray metodo = pago ? "POST" : "PUT";
        const QString ruta = pago ? QStringLiteral("/v1/socio/pagos") : QStringLiteral("/v1/socio/unidades/veh-003/") + forma;
        // A 401 has a fixed text of the program's own, whatever the body says; the other refusal
        // shows the message that the server sent.
        const QString razon = vencida ? QStringLiteral("Las credenciales de este perfil ya no son válidas.")
                                      : QStringLiteral("El periodo ya se cerró.");
        RespuestaPrueba rechazo = vencida ? RespuestaPrueba::json("{}", 401)
                                          : RespuestaPrueba::json(QJsonDocument(QJsonObject{{"message", razon}}).toJson(), 422);
        rechazo.retenida = true;
        v.demo.cuando(metodo, ruta, rechazo);
        QVERIFY(v.abrir());
        // Taken while the partner's account is the active one; it is the name used later to come
        // back to it.
        const QString socio = v.app->nombreCuenta();

        // Each field typed and what it must show again.
        QList<QPair<QString, QString>> campos;
        if (forma == QLatin1String("precio"))
            campos = {{QStringLiteral("precioListaEntrada"), QStringLiteral("290000")},
                      {QStringLiteral("precioOfertaEntrada"), QStringLiteral("281500")}};
        else if (forma == QLatin1String("cuenta"))
            campos = {{QStringLiteral("costoRealEntrada"), QStringLiteral("187500")},
                      {QStringLiteral("comisionEntrada"), QStringLiteral("98765")}};
        else
            campos = {{QStringLiteral("montoPagoEntrada"), QStringLiteral("2500")},
                      {QStringLiteral("notaPagoEntrada"), QStringLiteral("Transferencia")}};
        // Opens the payment sheet from its tab, or the car's page from its row. For the page it
        // also waits until the stack is still, as the fields are clicked right afterwards.
        const auto abrirForma = [&] {
            if (pago) {
                return v.clic(v.esperarItem(QStringLiteral("pestanaDinero"), 15000))
                    && v.clic(v.esperarItem(QStringLiteral("botonAnotarPago")));
            }
            return v.clic(v.esperarItem(QStringLiteral("auto_veh-003"), 15000))
                && v.esperarItem(QStringLiteral("socioUnidadView"))
                && v.esperar([&] { return !v.buscar(QStringLiteral("pilaSocio"))->property("busy").toBool(); });
        };
        const auto guardar = [&] {
            if (pago)
                return v.clic(QStringLiteral("botonGuardarPago"));
            if (forma == QLatin1String("cuenta"))
                return v.clic(QStringLiteral("botonGuardarCuenta"));
            QQuickItem *publicar = v.buscar(QStringLiteral("botonPublicarPrecio"));
            return publicar && v.esperar([&] { return publicar->isEnabled(); }) && v.clic(publicar)
                && v.clic(v.esperarItem(QStringLiteral("botonConfirmarPrecio")));
        };
        QVERIFY(abrirForma());
        // The fields may already hold the car's values, so the content is selected before typing,
        // and the field ends with exactly the text in `campos`.
        for (const auto &[nombre, texto] : std::as_const(campos)) {
            QQuickItem *campo = v.esperarItem(nombre);
            QVERIFY2(campo, qPrintable(nombre));
            QVERIFY(v.clic(campo));
            v.tecla(Qt::Key_A, Qt::ControlModifier);
            v.escribir(texto);
        }
        // The form and the panel, to see them go.
        QPointer<QObject> modelo = pago ? v.ventana->findChild<QObject *>(QStringLiteral("pagoRecibido"))->property("vm").value<QObject *>()
                                        : modeloDe(v.buscar(campos.first().first), forma == QLatin1String("precio") ? "form" : "cuenta");
        // The QPointers don't keep the objects alive and turn null when they are destroyed, which
        // is how the test sees them go.
        QPointer<QObject> panel = v.buscar(QStringLiteral("socioPanelView"))->property("vm").value<QObject *>();
        // Both must exist now. Otherwise the later check that they are null would pass because
        // they weren't found in the first place.
        QVERIFY(modelo && panel);
        QVERIFY(guardar());
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));

        // Away from it: the sheet closed or the page left, and another account.
        if (pago)
            QVERIFY(v.clicTexto(QStringLiteral("Cancelar")));
        else
            v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")) && !v.buscar(QStringLiteral("montoPagoEntrada")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        // Changes account as a user would: opens "Cuentas", picks the row by its name and waits
        // until that account is the active one. It begins by waiting until the accounts view isn't
        // visible, since the second call may come while the one from the first is still closing. A
        // view that can't be found counts as not visible.
        const auto cambiarA = [&](const QString &nombre) {
            QVERIFY(v.esperar([&] {
                const QObject *cuentas = v.ventana->findChild<QObject *>(QStringLiteral("profilesView"));
                return !cuentas || !cuentas->property("visible").toBool();
            }));
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))));
            QQuickItem *fila = nullptr;
            // Finding the text isn't enough, as the row can exist before it is visible, and a
            // click needs it on show.
            QVERIFY(v.esperar([&] { return (fila = v.buscarTexto(nombre)) && seMuestra(fila); }));
            QVERIFY(v.clic(fila));
            // The window says what is on its way; going on switches.
            if (v.app->envios()->enCamino())
                QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
            QVERIFY(v.esperar([&] { return v.app->nombreCuenta() == nombre; }));
        };
        if (otraCuenta)
            cambiarA(otra.nombre);
        // Closing the screens may leave work pending, so the window is let settle before the
        // collector runs; objects still in use by then wouldn't be released.
        QVERIFY(v.esperarInactiva());
        v.recolectar();
        // The form must be gone in each row before the refusal is let through. From here on, what
        // is told and brought back can't come from the form's own object.
        QVERIFY2(!modelo, "the form outlived the collector");
        if (otraCuenta)
            QVERIFY2(!panel, "the panel outlived the collector");

        // Let go just now, with the sender's screens destroyed: this is the moment the test is
        // about.
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
        // With the other account active, its user must not be told of the partner's failure. The
        // refusal has already been handled by then, so its notice has to appear on coming back,
        // not on a new answer.
        if (otraCuenta) {
            QVERIFY(!v.app->envios()->hayAvisos());
            QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
            cambiarA(socio);
        }
        // In these rows the account wasn't changed, so the panel from the beginning is still on
        // show, and it is the one that must bring up the end of the session.
        if (vencida) {
            QObject *sesion = v.ventana->findChild<QObject *>(QStringLiteral("sesionTerminada"));
            QVERIFY(sesion);
            QVERIFY(v.esperar([&] { return sesion->property("opened").toBool(); }));
            QVERIFY(v.esperarItem(QStringLiteral("botonIniciarSesion")));
            QVERIFY2(panel, "the panel on show is the one that ends the sign-in");
        }
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"), 15000);
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(QStringLiteral("No se guardó ")) && texto.endsWith(QStringLiteral(". ") + razon),
                 qPrintable(texto));
        // With the sign-in ended, the test stops at the notice; reopening and saving again are
        // checked in the other rows.
        if (vencida)
            return;

        // The form that was typed in has been destroyed, so the fields are filled from what was
        // kept of the sending.
        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        for (const auto &[nombre, escrito] : std::as_const(campos)) {
            QQuickItem *campo = v.esperarItem(nombre, 15000);
            QVERIFY2(campo, qPrintable(nombre));
            QVERIFY2(v.esperar([&] { return campo->property("text").toString() == escrito; }),
                     qPrintable(nombre + QLatin1String(": ") + campo->property("text").toString()));
        }
        QVERIFY(v.esperarTexto(razon));
        v.demo.cuando(metodo, ruta, RespuestaPrueba::json("{}"));
        // The payment opens in a sheet and not as a page of the stack, so there is no movement of
        // the stack to wait for.
        if (!pago)
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pilaSocio"))->property("busy").toBool(); }));
        QVERIFY(guardar());
        QVERIFY(v.esperar([&] { return cuerpos(v, metodo, ruta).size() == 2; }));
        const QList<QJsonObject> enviados = cuerpos(v, metodo, ruta);
        // Compared as JSON objects, so the order of the keys doesn't matter but each value does. A
        // field lost or rounded on its way back into the controls would show up here.
        QCOMPARE(enviados.at(1), enviados.at(0));
        QVERIFY(v.esperarInactiva());
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The car's rows keep their values whole after a new price is published
    // and the page follows the reloaded panel: nothing on it stays cut short
    // while its row has room for it.
    void losDatosDelAutoSiguenEnterosTrasPublicar()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_veh-003"), pruebas::kEspera)));
        QQuickItem *pagina = v.esperarItem(QStringLiteral("socioUnidadView"));
        QVERIFY(pagina);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pilaSocio"))->property("busy").toBool(); }));
        // Looks just inside the car's page, so a text cut short elsewhere in the window doesn't
        // count.
        const auto cortados = [&] { return textosCortados(pagina); };
        // Four values of very different length, from a version name to one of seventeen
        // characters, which is the likeliest to be cut when a row is measured too narrow.
        const QStringList datos{QStringLiteral("En sucursal"), QStringLiteral("Comfortline"),
                                QStringLiteral("58,200 km"), QStringLiteral("3VWFE21C04M000123")};
        for (const QString &dato : datos)
            QVERIFY2(v.esperarTexto(dato), qPrintable(dato));
        QVERIFY2(v.esperar([&] { return cortados().isEmpty(); }), qPrintable(cortados().join(QLatin1String(", "))));

        // A new offer: the published price changes with it.
        QQuickItem *oferta = v.esperarItem(QStringLiteral("precioOfertaEntrada"));
        QVERIFY(oferta && v.escribirEn(oferta, QStringLiteral("275000")));
        QQuickItem *publicar = v.buscar(QStringLiteral("botonPublicarPrecio"));
        QVERIFY(v.esperar([&] { return publicar->isEnabled(); }));
        QVERIFY(v.clic(publicar));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarPrecio"))));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("piePrecio")) == QStringLiteral("Precio publicado."); }));
        // The foot text tells that the price was accepted; this one tells that the page shows it.
        // Waiting for both means that the checks below look at the rows after the change and not
        // before it.
        QVERIFY(v.esperarTexto(QStringLiteral("$275,000")));
        for (const QString &dato : datos)
            QVERIFY2(v.esperarTexto(dato), qPrintable(dato));
        QVERIFY2(v.esperar([&] { return cortados().isEmpty(); }), qPrintable(cortados().join(QLatin1String(", "))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A typed price not yet published: another tab, or the bar's "Atrás",
    // asks first; "Seguir editando" keeps the car and the price, "Descartar"
    // goes to the tab.
    void unPrecioEscritoPreguntaAntesDeSalir()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_veh-008"), pruebas::kEspera)));
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        QQuickItem *lista = v.esperarItem(QStringLiteral("precioListaEntrada"));
        QVERIFY(lista);
        // Nothing typed: another tab leaves at once.
        QVERIFY(v.clic(QStringLiteral("pestanaGanancias")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")); }));
        QVERIFY(v.clic(QStringLiteral("pestanaAutos")));
        // The first page was closed by the change of tab, so the car is opened again and the field
        // looked up anew.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_veh-008"), pruebas::kEspera)));
        lista = v.esperarItem(QStringLiteral("precioListaEntrada"));
        QVERIFY(lista && v.escribirEn(lista, QStringLiteral("245000")));

        QVERIFY(v.clic(QStringLiteral("pestanaDinero")));
        QQuickItem *seguir = v.esperarItem(QStringLiteral("botonSeguirEditando"));
        QVERIFY(seguir);
        QVERIFY(v.clic(seguir));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.buscar(QStringLiteral("socioUnidadView")));
        // The click on "Mi dinero" must not leave that tab marked while the car is still on show.
        QVERIFY(v.buscar(QStringLiteral("pestanaAutos"))->property("checked").toBool());
        QVERIFY(lista->property("text").toString().contains(QStringLiteral("245000")));
        // The bar's "Atrás" asks the same.
        QVERIFY(v.clic(QStringLiteral("botonAtras")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.buscar(QStringLiteral("socioUnidadView")));
        QVERIFY(lista->property("text").toString().contains(QStringLiteral("245000")));

        QVERIFY(v.clic(QStringLiteral("pestanaDinero")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")); }));
        // "Descartar" goes on to the tab that was clicked, so the test looks for the payment
        // button there and not for the list of cars.
        QVERIFY(v.esperarItem(QStringLiteral("botonAnotarPago")));
        QVERIFY(v.buscar(QStringLiteral("pestanaDinero"))->property("checked").toBool());
        QCOMPARE(peticiones(v, "PUT", QStringLiteral("/v1/socio/unidades/veh-008/precio")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The question names what changed, in the same words on every way out:
    // a price typed on a car (the bar's "‹ Atrás", Escape, another tab, a
    // notice, Ctrl+Q, closing the window, signing out, another account),
    // and an amount typed or a day chosen on "Pago recibido" (Escape, its
    // "Cancelar", a notice, Ctrl+Q, closing the window). "Seguir editando"
    // keeps what changed.
    void laPreguntaNombraLoQueCambio_data()
    {
        // Eight ways out with a price and five for each of the three changes to a payment: 23
        // rows. The sheet's list is shorter because the bar's "Atrás", the tabs and the accounts
        // button are tried just from the car's page.
        QTest::addColumn<QString>("cambio"); // "precio", "monto", "día" or "monto y día"
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("pregunta");
        const QString escrito = QStringLiteral("Lo que escribiste se pierde.");
        for (const char *salida :
             {"atras", "escape", "pestana", "aviso", "ctrlQ", "cerrarVentana", "cerrarSesion", "otraCuenta"})
            QTest::newRow(qPrintable(QStringLiteral("precio, %1").arg(QLatin1String(salida))))
                << QStringLiteral("precio") << QString::fromLatin1(salida) << escrito;
        // Pairs each change with its question, so the five exits of a change share one expected
        // text. The plural "se pierden" goes with the pair of changes.
        const struct
        {
            const char *cambio;
            QString pregunta;
        } pagos[] = {
            {"monto", escrito},
            {"día", QStringLiteral("El día que elegiste se pierde.")},
            {"monto y día", QStringLiteral("Lo que escribiste y el día que elegiste se pierden.")},
        };
        for (const auto &p : pagos)
            for (const char *salida : {"escape", "cancelar", "aviso", "ctrlQ", "cerrarVentana"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(p.cambio), QLatin1String(salida))))
                    << QString::fromUtf8(p.cambio) << QString::fromLatin1(salida) << p.pregunta;
    }
    void laPreguntaNombraLoQueCambio()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, salida);
        QFETCH(QString, pregunta);
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        // Stays empty unless the row changes account, and is then filled before the window opens.
        Perfil otra;
        if (salida == QLatin1String("otraCuenta"))
            otra = v.agregarOtraAgencia();
        QVERIFY(v.abrir());
        // A QPointer, so the end of the test can tell whether staying kept this very field.
        QPointer<QQuickItem> campo;
        QString escrito;
        QQuickItem *selector = nullptr;
        QDateTime dia;
        if (cambio == QLatin1String("precio")) {
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_veh-008"), pruebas::kEspera)));
            QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
            campo = v.esperarItem(QStringLiteral("precioListaEntrada"));
            QVERIFY(campo && v.escribirEn(campo, QStringLiteral("245000")));
        } else {
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaDinero"), pruebas::kEspera)));
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAnotarPago"))));
            campo = v.esperarItem(QStringLiteral("montoPagoEntrada"));
            QVERIFY(campo && v.esperar([&] { return campo->hasActiveFocus(); }));
            if (cambio.startsWith(QLatin1String("monto")))
                QVERIFY(v.escribirEn(campo, QStringLiteral("2500")));
            // "monto y día" begins with "monto" and ends with "día", so it passes both this
            // condition and the one above and makes both changes; "monto" and "día" pass one each.
            // The accented letter needs QStringLiteral, as QLatin1String would take its UTF-8
            // bytes for two characters.
            if (cambio.endsWith(QStringLiteral("día"))) {
                QObject *hoja = v.ventana->findChild<QObject *>(QStringLiteral("pagoRecibido"));
                // The sheet isn't an item itself, so the search has to start from its content
                // item.
                QQuickItem *contenido = hoja ? hoja->property("contentItem").value<QQuickItem *>() : nullptr;
                QVERIFY(contenido);
                QList<QQuickItem *> selectores;
                // The day chooser is found by what it says it keeps, here "dia" without the
                // accent, which is a property's value and not the name of the change in the data
                // rows.
                VentanaPrueba::juntar(contenido, [](QQuickItem *i) { return i->property("loQueGuarda").toString() == QLatin1String("dia"); },
                                      selectores);
                QCOMPARE(selectores.size(), 1);
                selector = selectores.constFirst();
                // Holds first the day the sheet opened with, to see that the keys changed it, and
                // then the chosen day, which must still be there after "Seguir editando".
                dia = selector->property("fecha").toDateTime();
                QVERIFY(v.clic(VentanaPrueba::buscarEn(selector, QStringLiteral("botonDia"))));
                QVERIFY(v.esperarItem(QStringLiteral("rejillaDias")));
                v.tecla(Qt::Key_Left);
                v.tecla(Qt::Key_Return);
                QVERIFY(v.esperar([&] { return selector->property("fecha").toDateTime() != dia; }));
                dia = selector->property("fecha").toDateTime();
                // The grid must be closed before the way out is tried: with it open, the Escape of
                // the "escape" row could close the calendar and not reach the sheet.
                QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("rejillaDias")); }));
            }
        }
        // Read once the changes are made. In the "día" rows it is the amount as the sheet left it,
        // which staying must not alter either.
        escrito = campo->property("text").toString();

        if (salida == QLatin1String("atras"))
            QVERIFY(v.clic(QStringLiteral("botonAtras")));
        else if (salida == QLatin1String("escape"))
            v.tecla(Qt::Key_Escape);
        else if (salida == QLatin1String("pestana"))
            QVERIFY(v.clic(QStringLiteral("pestanaDinero")));
        else if (salida == QLatin1String("cancelar"))
            QVERIFY(v.clicTexto(QStringLiteral("Cancelar")));
        else if (salida == QLatin1String("aviso"))
            NotificationDelegate::shared().manejarRespuesta(QString::fromLatin1(CentroNotificaciones::kAccionPredeterminada),
                                                            {{QStringLiteral("tipo"), QStringLiteral("socio_pago")}});
        else if (salida == QLatin1String("ctrlQ"))
            v.tecla(Qt::Key_Q, Qt::ControlModifier);
        else if (salida == QLatin1String("cerrarVentana"))
            v.ventana->close();
        else {
            // Reached by "cerrarSesion" and "otraCuenta", which both begin in the accounts view
            // and part ways once it is open.
            QObject *cuentas = v.ventana->findChild<QObject *>(QStringLiteral("profilesView"));
            QVERIFY(cuentas);
            QVERIFY(v.clic(QStringLiteral("botonCuentas")));
            QVERIFY(v.esperar([&] { return cuentas->property("opened").toBool(); }));
            if (salida == QLatin1String("cerrarSesion")) {
                QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarActiva"))));
                // Signing out has a confirmation of its own, and the question about the price
                // comes after it.
                QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarCierre"))));
            } else {
                QQuickItem *fila = nullptr;
                QVERIFY(v.esperar([&] { return (fila = v.buscarTexto(otra.nombre)) && seMuestra(fila); }));
                QVERIFY(v.clic(fila));
            }
        }
        QVERIFY(v.esperarItem(QStringLiteral("botonSeguirEditando")));
        QList<QQuickItem *> dichos;
        // Gathers each visible text that ends as such a question does, not just the one expected.
        // Comparing with a list of one then shows both that the wording is exact and that no
        // second dialog or line says it in other words.
        VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
            const QString t = i->property("text").toString();
            return seMuestra(i) && (t.endsWith(QLatin1String(" se pierde.")) || t.endsWith(QLatin1String(" se pierden.")));
        }, dichos);
        QStringList textos;
        for (const QQuickItem *i : std::as_const(dichos))
            textos.append(i->property("text").toString());
        QCOMPARE(textos, QStringList{pregunta});

        QVERIFY(v.clic(QStringLiteral("botonSeguirEditando")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        // The pointer would be null if the page or the sheet had been closed behind the question.
        QVERIFY(campo);
        QCOMPARE(campo->property("text").toString(), escrito);
        // Null in the rows where no day was chosen, which have nothing to compare.
        if (selector)
            QCOMPARE(selector->property("fecha").toDateTime(), dia);
        // Matters for Ctrl+Q and for closing the window: the question has to have stopped the
        // closing, not just appeared on the way.
        QVERIFY(v.ventana->isVisible());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Signing out, or making another account active, from "Cuentas" leaves
    // the car with a typed price: it asks first, as closing the window does.
    // "Seguir editando" keeps the account, the car and the price;
    // "Descartar" goes on.
    void otraCuentaPreguntaAntesDeDejarUnPrecio_data()
    {
        QTest::addColumn<bool>("cerrarSesion");
        QTest::newRow("cerrar sesión") << true;
        QTest::newRow("otra cuenta") << false;
    }
    void otraCuentaPreguntaAntesDeDejarUnPrecio()
    {
        QFETCH(bool, cerrarSesion);
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        const Perfil otra = v.agregarOtraAgencia();
        QVERIFY(v.abrir());
        // The identifier, and not the name, is what tells later whether the active account has
        // changed.
        const QString socio = v.app->perfiles()->property("perfilActivoId").toString();
        QVERIFY(!socio.isEmpty());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_veh-008"), pruebas::kEspera)));
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        QQuickItem *lista = v.esperarItem(QStringLiteral("precioListaEntrada"));
        QVERIFY(lista && v.escribirEn(lista, QStringLiteral("245000")));

        QObject *cuentas = v.ventana->findChild<QObject *>(QStringLiteral("profilesView"));
        QVERIFY(cuentas);
        // Used twice. After "Seguir editando" the accounts view may still be open, and clicking
        // its button again is skipped in that case.
        const auto dejar = [&] {
            if (!cuentas->property("opened").toBool()) {
                QVERIFY(v.clic(QStringLiteral("botonCuentas")));
                QVERIFY(v.esperar([&] { return cuentas->property("opened").toBool(); }));
            }
            if (cerrarSesion) {
                QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarActiva"))));
                QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarCierre"))));
            } else {
                QQuickItem *fila = nullptr;
                QVERIFY(v.esperar([&] { return (fila = v.buscarTexto(otra.nombre)) && seMuestra(fila); }));
                QVERIFY(v.clic(fila));
            }
        };
        dejar();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        // Staying must leave the account as it was: the question has to come before the change,
        // not after it.
        QCOMPARE(v.app->perfiles()->property("perfilActivoId").toString(), socio);
        QVERIFY(v.buscar(QStringLiteral("socioUnidadView")));
        QVERIFY(lista->property("text").toString().contains(QStringLiteral("245000")));

        dejar();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")); }));
        QVERIFY(v.app->perfiles()->property("perfilActivoId").toString() != socio);
        // After signing out the test requires just that the partner's account isn't the active
        // one; which account follows, if there is one, is checked only when it was chosen by hand.
        if (!cerrarSesion)
            QCOMPARE(v.app->perfiles()->property("nombrePerfilActivo").toString(), otra.nombre);
        // Discarding on the way to another account must not publish the price.
        QCOMPARE(peticiones(v, "PUT", QStringLiteral("/v1/socio/unidades/veh-008/precio")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A reload that no longer holds the open car leaves its page, title
    // included, on "Auto"; a later reload that holds it names it again.
    void unAutoQueSaleDelPanel()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        bool conAuto = true;
        // The flag is captured by reference and read at each request, so flipping it changes what
        // the next reload brings without registering another answer.
        v.demo.cuando("GET", QStringLiteral("/v1/socio/panel"), [&conAuto](const PeticionGrabada &) {
            QJsonObject panel = panelDeArchivo();
            if (!conAuto)
                panel[QStringLiteral("unidades")] = QJsonArray();
            return RespuestaPrueba::json(QJsonDocument(panel).toJson());
        });
        QVERIFY(v.abrir());
        // The ids here are those of the recorded file, "u1", and not the "veh-" ones of the demo
        // server, because the answer above replaces the demo's panel.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_u1"), pruebas::kEspera)));
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        // The label is looked up on each call, as the title is read before and after two reloads.
        const auto titulo = [&] { return v.buscar(QStringLiteral("tituloPagina"))->property("text").toString(); };
        QVERIFY(v.esperar([&] { return titulo() == QStringLiteral("Mazda CX-5 2021"); }));

        conAuto = false;
        QVERIFY(v.clic(QStringLiteral("botonActualizarSocio")));
        // The message takes the place of the car's data while the page stays open. Waiting for it
        // means that the reload has been applied before the title is read without a wait.
        QVERIFY(v.esperarTexto(QStringLiteral("Este auto no está en el periodo elegido.")));
        QCOMPARE(titulo(), QStringLiteral("Auto"));

        conAuto = true;
        QVERIFY(v.clic(QStringLiteral("botonActualizarSocio")));
        // The page is still the one opened at the start; it has to find its car again by itself
        // when the data returns.
        QVERIFY(v.esperar([&] { return titulo() == QStringLiteral("Mazda CX-5 2021"); }));
        QVERIFY(!v.buscarTexto(QStringLiteral("Este auto no está en el periodo elegido.")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The money tab's movements: amounts start on one line and balances end
    // on one line, in rows with actions (a payment) and without (a sale).
    void losMovimientosEnColumnas()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("auto_veh-003"), pruebas::kEspera));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaDinero"))));
        QVERIFY(v.esperarItem(QStringLiteral("saldoMovimiento")));
        QList<QQuickItem *> filas;
        // A std::function and not a plain lambda, because it calls itself by name. It gathers rows
        // that are visible and goes on into the children of those it has taken.
        const std::function<void(QQuickItem *)> juntar = [&](QQuickItem *i) {
            if (i->objectName().startsWith(QStringLiteral("movimiento_")) && i->isVisible())
                filas << i;
            for (QQuickItem *h : i->childItems())
                juntar(h);
        };
        juntar(v.ventana->contentItem());
        QVERIFY(filas.size() >= 2);
        int conAcciones = 0;
        QList<qreal> inicios, finales;
        for (QQuickItem *fila : std::as_const(filas)) {
            QQuickItem *acciones = VentanaPrueba::buscarEn(fila, QStringLiteral("botonAcciones"));
            // A button that exists but is disabled counts as a row without actions.
            conAcciones += acciones && acciones->isEnabled();
            QQuickItem *monto = VentanaPrueba::buscarEn(fila, QStringLiteral("montoMovimiento"));
            QQuickItem *saldo = VentanaPrueba::buscarEn(fila, QStringLiteral("saldoMovimiento"));
            QVERIFY(monto && saldo);
            // The left edge of the amount and the right edge of the balance, in scene coordinates
            // so that rows can be compared. The second adds the item's width, because balances of
            // different length share their end and not their beginning.
            inicios << monto->mapToScene(QPointF(0, 0)).x();
            finales << saldo->mapToScene(QPointF(saldo->width(), 0)).x();
        }
        // Both kinds must be present: rows with and without the actions button are the ones that
        // could fall out of line, and a list of a single kind would prove nothing.
        QVERIFY2(conAcciones > 0 && conAcciones < filas.size(), "filas con y sin acciones");
        for (int i = 1; i < filas.size(); ++i) {
            // Comparing with the first row is enough, since rows equal to it are equal to each
            // other. QCOMPARE allows for rounding between reals.
            QCOMPARE(inicios[i], inicios[0]);
            QCOMPARE(finales[i], finales[0]);
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A payment noted adds its row on top and its removal takes that row
    // away; every other movement row stays the same item through both
    // reloads, and the balance goes and comes back.
    void unPagoYSuQuitaDejanLasDemasFilas()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaDinero"), pruebas::kEspera)));
        QVERIFY(v.esperarItem(QStringLiteral("movimiento_pago-3")));
        QVERIFY(v.esperarInactiva());
        const QString prefijo = QStringLiteral("movimiento_");
        // Taken once the window has settled: a row still being built at this point would be
        // missing here and pass later for a new one. The hash goes from object name to a QPointer,
        // as rehechas() needs.
        const auto antes = v.filasEnVista(prefijo);
        // A long list, so rebuilding it on each payment would show up as hundreds of names and not
        // be mistaken for a detail.
        QVERIFY(antes.size() > 500);
        QQuickItem *saldo = v.buscar(QStringLiteral("saldo"));
        const QString saldoAntes = saldo->property("text").toString();

        QVERIFY(v.clic(QStringLiteral("botonAnotarPago")));
        QQuickItem *monto = v.esperarItem(QStringLiteral("montoPagoEntrada"));
        QVERIFY(monto);
        QVERIFY(v.esperar([&] { return monto->hasActiveFocus(); }));
        v.escribir(QStringLiteral("$2,500"));
        v.tecla(Qt::Key_Return);
        // Two things in one wait: the sheet closing tells that the save was accepted, and the
        // extra row that the reloaded panel has been shown.
        QVERIFY(v.esperar([&] {
            return !v.buscar(QStringLiteral("montoPagoEntrada")) && v.filasEnVista(prefijo).size() == antes.size() + 1;
        }));
        QVERIFY(v.esperarInactiva());
        auto despues = v.filasEnVista(prefijo);
        QString nuevo;
        // The new payment's id isn't known beforehand, so its row is found as the name that wasn't
        // there before. If there were none, `nuevo` would stay empty and the check on `fila` would
        // stop the test.
        for (auto it = despues.cbegin(); it != despues.cend(); ++it) {
            if (!antes.contains(it.key()))
                nuevo = it.key();
        }
        QQuickItem *fila = despues.value(nuevo);
        QVERIFY(fila);
        // A payment lowers what is owed, so its amount is shown with the minus sign. kMenos is
        // used both to find the label and to compare it, so the test follows the sign that the
        // panel writes.
        QCOMPARE(textoQueEmpieza(fila, kMenos), kMenos + QStringLiteral("$2,500"));
        QCOMPARE(rehechas(antes, despues), QStringList());
        // Each earlier row must lie lower than the new one, which is what being on top means here;
        // the hash has no order to rely on.
        for (const auto &otra : std::as_const(antes))
            QVERIFY2(otra->mapToScene(QPointF(0, 0)).y() > fila->mapToScene(QPointF(0, 0)).y(), qPrintable(otra->objectName()));
        QVERIFY(saldo->property("text").toString() != saldoAntes);

        // Removed from the keyboard: Tab reaches the row, Delete asks.
        QVERIFY(v.tabHasta(fila, 200));
        v.tecla(Qt::Key_Delete);
        QQuickItem *si = v.esperarItem(QStringLiteral("botonQuitarPago"));
        QVERIFY(si);
        QVERIFY(v.clic(si));
        // The row goes after the server has answered and the panel has reloaded, so its absence is
        // waited for before the requests are counted.
        QVERIFY(v.esperar([&] { return !v.buscar(nuevo); }));
        QCOMPARE(peticiones(v, "DELETE", QStringLiteral("/v1/socio/pagos/")), 1);
        QVERIFY(v.esperarInactiva());
        despues = v.filasEnVista(prefijo);
        QCOMPARE(despues.size(), antes.size());
        // Compared with the rows from before the payment, not with those in between, so it covers
        // both reloads at once.
        QCOMPARE(rehechas(antes, despues), QStringList());
        // Adding and removing must cancel out exactly in the text on show.
        QCOMPARE(saldo->property("text").toString(), saldoAntes);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A sold car's commission saved from its page: back on "Vendidos", its
    // row shows the new profit and every row is still the same item.
    void laCuentaDeUnVendidoDejaLaLista()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("auto_veh-008"), pruebas::kEspera));
        QVERIFY(v.clic(QStringLiteral("vendidos")));
        const QString prefijo = QStringLiteral("auto_");
        // The same 523 that the heading gives in "Vendidos (523)". Waiting for the full number
        // keeps the snapshot below from being taken with part of the list.
        QVERIFY(v.esperar([&] { return v.filasEnVista(prefijo).size() == 523; }));
        QVERIFY(v.esperarInactiva());
        const auto antes = v.filasEnVista(prefijo);
        QQuickItem *fila = nullptr;
        // The hash has no order, so the topmost row is found by comparing positions in the scene.
        for (const auto &f : antes) {
            if (!fila || f->mapToScene(QPointF(0, 0)).y() < fila->mapToScene(QPointF(0, 0)).y())
                fila = f;
        }
        // Must not be empty: otherwise the later "different from before" would hold merely because
        // a label was missing at first.
        const QString gananciaAntes = textoQueEmpieza(fila, QStringLiteral("Ganancia "));
        QVERIFY(!gananciaAntes.isEmpty());

        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pilaSocio"))->property("busy").toBool(); }));
        QQuickItem *comision = v.esperarItem(QStringLiteral("comision"));
        QVERIFY(comision);
        QVERIFY(v.clic(comision));
        // Selects the commission already there, so that the typed figure replaces it.
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("98765"));
        QVERIFY(v.clic(QStringLiteral("botonGuardarCuenta")));
        // Counted by the beginning of the path, since the test took the topmost car without
        // knowing its id.
        QVERIFY(v.esperar([&] { return peticiones(v, "PUT", QStringLiteral("/v1/socio/unidades/")) == 1; }));
        QVERIFY(v.esperarInactiva());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")); }));
        QVERIFY(v.esperarInactiva());
        const auto despues = v.filasEnVista(prefijo);
        QCOMPARE(despues.size(), antes.size());
        // Comes before `fila` is used again: once each earlier row is known to be the same item,
        // the plain pointer to the clicked one is still good.
        QCOMPARE(rehechas(antes, despues), QStringList());
        const QString gananciaDespues = textoQueEmpieza(fila, QStringLiteral("Ganancia "));
        QVERIFY2(!gananciaDespues.isEmpty() && gananciaDespues != gananciaAntes, qPrintable(gananciaDespues));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A sale's movement reads "Venta: " and its concept, also when the
    // concept itself begins with "Venta"; a payment's reads its concept.
    void unaVentaDiceVentaEnMiDinero()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        v.demo.cuando("GET", QStringLiteral("/v1/socio/panel"), [](const PeticionGrabada &) {
            QJsonObject panel = panelDeArchivo();
            // QJsonObject and QJsonArray hand out copies, so changing the concept alone would
            // alter nothing. Each level is put back into the one above it: the sale into the
            // movements, these into the account, and the account into the panel.
            QJsonObject cuenta = panel[QStringLiteral("cuenta")].toObject();
            QJsonArray movimientos = cuenta[QStringLiteral("movimientos")].toArray();
            QJsonObject venta = movimientos[0].toObject();
            // "Ventanas" begins with the letters of "Venta", so a label that left out its "Venta:
            // " on seeing them would read wrongly here.
            venta[QStringLiteral("concepto")] = QStringLiteral("Ventanas polarizadas");
            movimientos[0] = venta;
            cuenta[QStringLiteral("movimientos")] = movimientos;
            panel[QStringLiteral("cuenta")] = cuenta;
            return RespuestaPrueba::json(QJsonDocument(panel).toJson());
        });
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaDinero"), pruebas::kEspera)));
        QQuickItem *venta = v.esperarItem(QStringLiteral("movimiento_u2"));
        QQuickItem *pago = v.esperarItem(QStringLiteral("movimiento_p1"));
        QVERIFY(venta && pago);
        // The recorded sale u2 is the first movement, the one renamed above. The payment p1 keeps
        // its own concept.
        QVERIFY(VentanaPrueba::buscarTextoEn(venta, QStringLiteral("Venta: Ventanas polarizadas")));
        QVERIFY(VentanaPrueba::buscarTextoEn(pago, QStringLiteral("Transferencia")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Mis autos": a car's thumbnail arrives (it is asked for once its tile
    // has a size) and no spinner stays.
    void lasMiniaturasDeMisAutosLlegan()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QQuickItem *fila = v.esperarItem(QStringLiteral("auto_veh-003"), 15000);
        QVERIFY(fila);
        QQuickItem *imagen = nullptr;
        // The first tile with a photo, through the visual tree (rows have no object parent).
        std::function<void(QQuickItem *)> recorrer = [&](QQuickItem *i) {
            // Stops the whole walk once a tile is found, and skips hidden branches, so a tile that
            // belongs to something not on show isn't taken.
            if (imagen || !i || !i->isVisible())
                return;
            // Tiles of cars without a photo have an empty address and would leave the wait for the
            // image without an end.
            if (i->objectName() == QStringLiteral("imagenFotoSocio") && !i->property("url").toString().isEmpty()) {
                imagen = i;
                return;
            }
            for (QQuickItem *hijo : i->childItems())
                recorrer(hijo);
        };
        // The walk is repeated from the top on each try, since the rows may not have been created
        // on the first one.
        QVERIFY(v.esperar([&] {
            recorrer(v.ventana->contentItem());
            return imagen != nullptr;
        }));
        QVERIFY2(v.esperar([&] { return imagen->property("cargada").toBool(); }, 15000),
                 qPrintable(imagen->property("url").toString()));
        // Loaded and loading are separate properties, so an image that has arrived could still
        // have its spinner turning; this rules it out.
        QVERIFY(!imagen->property("cargando").toBool());

        // Scrolled down in "Mis autos", "Mi dinero" still opens at its top.
        QQuickItem *desplazable = v.buscar(QStringLiteral("desplazableSocio"));
        QVERIFY(desplazable);
        QObject *lienzo = desplazable->property("contentItem").value<QObject *>();
        QVERIFY(lienzo);
        // The user had scrolled "Mis autos" down.
        lienzo->setProperty("contentY", 200);
        // Makes sure that the position was taken: if the list had stayed at 0, finding 0 in the
        // other tab would prove nothing.
        QVERIFY(lienzo->property("contentY").toReal() > 0);
        QVERIFY(v.clic(QStringLiteral("pestanaDinero")));
        QVERIFY(v.esperarItem(QStringLiteral("saldo")));
        // The scroll area is looked up again on each try, as the test doesn't assume that both
        // tabs share one, and the return to the top may come a moment after the tab's content.
        QVERIFY(v.esperar([&] {
            QObject *actual = v.buscar(QStringLiteral("desplazableSocio"))->property("contentItem").value<QObject *>();
            return actual && actual->property("contentY").toReal() == 0;
        }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The statement: "Estado de cuenta (PDF)" shows it; its share button,
    // reached by keyboard, brings the save dialog up over the preview.
    void estadoDeCuentaVerYCompartir()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("auto_veh-003"), pruebas::kEspera)); // the panel has loaded
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaDinero"))));
        QVERIFY(v.esperarItem(QStringLiteral("saldo")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonEstadoCuenta"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonCompartir")));
        // Viewing the statement must not ask for a file by itself; that is left to the share
        // button tried below.
        QVERIFY(!v.dialogoDeArchivo());
        // Its title names the document, not a count of sheets.
        QVERIFY(v.esperarTexto(QStringLiteral("Estado de cuenta"), pruebas::kEspera));
        // The preview names a car sheet by its count, and this document must not be taken for one.
        QVERIFY(!v.buscarTexto(QStringLiteral("1 ficha")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonCompartir")); }));

        // A different button from the one before: it stands on the tab and not in the preview, and
        // goes to saving in one step.
        QQuickItem *compartir = v.esperarItem(QStringLiteral("botonCompartirEstadoCuenta"));
        QVERIFY(v.tabHasta(compartir));
        v.tecla(Qt::Key_Space);
        QVERIFY2(v.esperar([&] { return v.dialogoDeArchivo() != nullptr; }), qPrintable(v.avisos()));
        // The dialog has to come up with the preview behind it, not in its place.
        QVERIFY(v.buscar(QStringLiteral("botonCompartir")));
        // Two Escapes, one for each layer: the first closes the dialog and the second the preview.
        // The wait between them keeps both keys from reaching the dialog.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return v.dialogoDeArchivo() == nullptr; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonCompartir")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TestSocioVentana)

} // namespace tst_socioventana

#include "tst_socioventana.moc"
