// The workshop's order forms in the real window hold what the user changed
// even when no typed field shows it: a photo added or removed, a signature,
// the fuel slider, the payer chosen. Each such change made alone, by mouse or
// keyboard, makes Escape ask before the form is left, and Ctrl+Q ask before
// the program quits; blanks typed alone are no change. The photo group and
// the signature field are input of their own, also on a form with no view
// model: what the program puts in them is not the user's, what the user
// removes or signs is.

#include "AlmacenDemo.h"
#include "FotosOrden.h"
#include "PantallaQml.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "Navegacion.h"
#include "FotosDePrueba.h"
#include "VentanaPrueba.h"

#include <QImage>
#include <QTemporaryDir>

namespace tst_cambiosalsalir {

namespace {

// Drives the real window with clicks and keys: abrirForma walks from the orders tab to one form,
// cambiar makes one named change, and the test then presses Escape, Ctrl+S or Ctrl+Q and waits for
// the question, a closed page or a stored record. The helpers report failure as false or an empty
// name, which the tests turn into a QVERIFY. Results are mostly waited for, because the window
// answers over several turns of the event loop. Every test starts from init, and m_foto is the
// picture they share. One test loads kSinModelo instead, where only the list, the signature and
// the tracker exist.
const QString kPregunta = QStringLiteral("¿Salir sin guardar?");

// A photo group and a signature field followed by a tracker, with no view model.
const char *const kSinModelo = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko
Item {
    id: pagina
    anchors.fill: parent
    property ListaFotos lista: null
    property var firma
    readonly property CambiosFormulario cambios: seguimiento
    CambiosFormulario {
        id: seguimiento
        raiz: pagina
    }
    ColumnLayout {
        width: parent.width
        GrupoFotos { objectName: "grupo"; categoria: "Pieza retirada"; lista: pagina.lista }
        CampoFirma { objectName: "campoFirma"; titulo: "Firma"; firma: pagina.firma; onFirmado: png => pagina.firma = png }
    }
}
)";

// Brings an item of a long form into view as a keyboard user does.
bool alcanzar(VentanaPrueba &v, QQuickItem *item)
{
    // Callers pass the result of a search straight in, so an item that was not found ends here as
    // a plain failure.
    if (!item)
        return false;
    // Counts as visible only when the whole height is inside the window: in a window 700 high, an
    // item from 680 to 720 is not, and a click on its middle could miss.
    const auto visible = [&] {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.top() >= 0 && r.bottom() <= v.ventana->height();
    };
    if (visible())
        return true;
    // Tabbing moves the focus, and the form may scroll after it; the wait keeps the caller from
    // clicking where the item was before. An item already in view returns above with the focus
    // untouched.
    return v.tabHasta(item, 200) && VentanaPrueba::esperar(visible, 2000);
}

// Signs through the pad as a user does: open it from the field, draw, save. It succeeds only once
// the pad is gone, so that the next key goes to the form and not to the pad.
bool firmar(VentanaPrueba &v, const QString &campo)
{
    QQuickItem *firma = v.buscar(campo);
    if (!alcanzar(v, firma) || !v.clic(firma))
        return false;
    QQuickItem *lienzo = v.esperarItem(QStringLiteral("lienzoFirma"));
    // The canvas can be found before it has its size, and a stroke drawn on it then would have no
    // room.
    if (!lienzo || !VentanaPrueba::esperar([&] { return lienzo->width() > 100; }))
        return false;
    return v.esperarInactiva() && v.trazar(lienzo) && v.clic(QStringLiteral("botonGuardarFirma"))
           && v.esperar([&] { return !v.buscar(QStringLiteral("lienzoFirma")); });
}

// "Agregar fotos…" of a photo group, one picture chosen.
bool agregarFoto(VentanaPrueba &v, const QString &nombreGrupo, const QString &ruta, int enLista)
{
    QQuickItem *grupo = v.buscar(nombreGrupo);
    // Searched inside the group, because a form can hold several groups with a button of the same
    // name; the reception has fotosCondicionesLlegada and fotosFallaLlegada.
    QQuickItem *agregar = grupo ? VentanaPrueba::buscarEn(grupo, QStringLiteral("agregarFotos")) : nullptr;
    if (!alcanzar(v, agregar) || !v.clic(agregar) || !v.elegirFotos({ruta}))
        return false;
    // Thumbnails are numbered from 0, so the first photo (enLista 1) is awaited as "miniatura0".
    // The long limit allows for the picture being read in the background.
    return VentanaPrueba::esperar(
        [&] { return VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura%1").arg(enLista - 1)) != nullptr; }, 10000);
}

// "Agregar fotos…" of a photo group, the pictures chosen (their reading may
// be held: it is not waited for).
bool elegirFotos(VentanaPrueba &v, const QString &nombreGrupo, const QStringList &rutas)
{
    QQuickItem *grupo = v.buscar(nombreGrupo);
    QQuickItem *agregar = grupo ? VentanaPrueba::buscarEn(grupo, QStringLiteral("agregarFotos")) : nullptr;
    return alcanzar(v, agregar) && v.clic(agregar) && v.elegirFotos(rutas);
}

bool escribirEn(VentanaPrueba &v, const QString &campo, const QString &texto)
{
    // The part that takes the typing is named after its field with ":entrada" added, as in
    // "campoVin:entrada".
    QQuickItem *item = v.buscar(campo + QStringLiteral(":entrada"));
    if (!alcanzar(v, item) || !v.clic(item))
        return false;
    v.escribir(texto);
    // Looks for the trimmed text within the field, so other content there does no harm. Blanks
    // alone trim to nothing, which any text contains, so this helper cannot confirm that blanks
    // arrived; soloBlancosNoPregunta types them itself.
    return VentanaPrueba::esperar([&] { return item->property("text").toString().contains(texto.trimmed()); });
}

// How many photos the group shows.
int miniaturas(VentanaPrueba &v, const QString &nombreGrupo)
{
    QQuickItem *grupo = v.buscar(nombreGrupo);
    int n = 0;
    // Counts up from "miniatura0" and stops at the first number missing: with 0 and 1 shown the
    // result is 2. A group that is not found counts as 0.
    while (grupo && VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura%1").arg(n)))
        ++n;
    return n;
}

// The window's warnings but the one Qt's image reader gives for a pipe it
// cannot rewind (the held photo).
QString avisosSinTuberia(VentanaPrueba &v)
{
    // Takes the pipe's warning out of the window's own list, so it stays out for later calls; any
    // other warning remains and still fails the test.
    v.avisosQml.removeIf([](const QString &a) { return a.contains(QLatin1String("QFile::at: Cannot set file position 0")); });
    return v.avisos();
}

// Waits for the row first, since the list may still be filling, and returns true only when the
// order's detail page is there.
bool abrirOrden(VentanaPrueba &v, const QString &fila)
{
    return v.esperarItem(fila) && v.clic(fila) && v.esperarItem(QStringLiteral("ordenDetalleView"));
}

// A button that does not turn up is null, which alcanzar answers with false. The button may lie
// below the fold, so it is brought into view before the click.
bool abrirDesdeOrden(VentanaPrueba &v, const QString &boton, const QString &pagina)
{
    QQuickItem *b = v.esperarItem(boton);
    return alcanzar(v, b) && v.clic(b) && v.esperarItem(pagina);
}

} // namespace

class TstCambiosAlSalir : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the picture written once by initTestCase; it lives in m_dir and so lasts as long as
    // the test object.
    QString m_foto;

    // Opens `forma` ("recepcion", "entrega", "pieza", "piezaGuardada" or
    // "pago") from the orders tab; the page's name.
    QString abrirForma(VentanaPrueba &v, const QString &forma)
    {
        // The third row is waited for as the sign that the orders are listed; the reception itself
        // needs no order opened.
        if (forma == QLatin1String("recepcion")) {
            if (v.esperarItem(QStringLiteral("filaOrden2")) && v.clic(QStringLiteral("botonRecibir")))
                return QStringLiteral("recepcionView");
            return {};
        }
        // After the filter is clicked, the second row has to disappear before the first is opened.
        // Without that wait the click could land on the first row of the unfiltered list, which is
        // another order.
        if (forma == QLatin1String("entrega")) {
            // The ready order.
            if (!v.esperarItem(QStringLiteral("filaOrden2")) || !v.clic(QStringLiteral("filtro1"))
                || !v.esperar([&] { return !v.buscar(QStringLiteral("filaOrden1")); }) || !abrirOrden(v, QStringLiteral("filaOrden0")))
                return {};
            return abrirDesdeOrden(v, QStringLiteral("botonEntregar"), QStringLiteral("entregaView"))
                       ? QStringLiteral("entregaView") : QString();
        }
        // The remaining forms start from the second row of the unfiltered list, so they depend on
        // the order in which the sample data is shown.
        if (!v.esperarItem(QStringLiteral("filaOrden2")) || !abrirOrden(v, QStringLiteral("filaOrden1"))) // #1001
            return {};
        if (forma == QLatin1String("pago"))
            return abrirDesdeOrden(v, QStringLiteral("botonRegistrarPago"), QStringLiteral("pagoView"))
                       ? QStringLiteral("pagoView") : QString();
        if (!abrirDesdeOrden(v, QStringLiteral("botonAgregarPieza"), QStringLiteral("piezaView")))
            return {};
        if (forma == QLatin1String("pieza"))
            return QStringLiteral("piezaView");
        // A part stored with one photo of the removed part, opened again.
        if (!v.escribirEn(v.buscar(QStringLiteral("campoNombrePieza:entrada")), QStringLiteral("Balatas"))
            || !agregarFoto(v, QStringLiteral("fotosRetiradas"), m_foto, 1))
            return {};
        // Saving closes the part's page. That is waited for before the stored row is clicked, and
        // piezaView is then awaited again as a newly opened page.
        v.tecla(Qt::Key_S, Qt::ControlModifier);
        QQuickItem *fila = nullptr;
        if (!v.esperar([&] { return !v.buscar(QStringLiteral("piezaView")); })
            || !(fila = v.esperarItem(QStringLiteral("pieza0"))) || !alcanzar(v, fila) || !v.clic(fila)
            || !v.esperarItem(QStringLiteral("piezaView")))
            return {};
        QQuickItem *grupo = v.buscar(QStringLiteral("fotosRetiradas"));
        // The stored photo must be on show before the form is handed over, or "quitarFoto" would
        // find no button to press.
        if (!v.esperar([&] { return grupo && VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura0")); }))
            return {};
        return QStringLiteral("piezaView");
    }

    // The window opened on `forma`, at rest; the page's name.
    QString abrirQuieta(VentanaPrueba &v, const QString &forma)
    {
        // The wait for rest at the end matters: a key pressed while the page is still coming in
        // might not reach it. An empty name means some step failed, and v.ultimoError is what the
        // tests print then.
        if (!v.abrir())
            return {};
        const QString pagina = abrirForma(v, forma);
        return !pagina.isEmpty() && v.esperarItem(pagina) && v.esperarInactiva() ? pagina : QString();
    }

    // The one change `cambio` made in the open form.
    bool cambiar(VentanaPrueba &v, const QString &cambio)
    {
        // The photo changes differ only in the group they add to. Each group is empty at this
        // point, so the new photo is number 1 in the list.
        if (cambio == QLatin1String("fotoRecepcion"))
            return agregarFoto(v, QStringLiteral("fotosCondicionesLlegada"), m_foto, 1);
        if (cambio == QLatin1String("fotoEntrega"))
            return agregarFoto(v, QStringLiteral("fotosEntrega"), m_foto, 1);
        if (cambio == QLatin1String("fotoPieza"))
            return agregarFoto(v, QStringLiteral("fotosRetiradas"), m_foto, 1);
        // Here the name of the change is also the object name of the signature field, so it is
        // passed on unchanged.
        if (cambio == QLatin1String("firmaCliente") || cambio == QLatin1String("firmaRecibido"))
            return firmar(v, cambio);
        if (cambio == QLatin1String("gasolina")) {
            QQuickItem *desliz = v.buscar(QStringLiteral("deslizGasolina"));
            // tabHasta is used and not alcanzar, because the slider needs the keyboard focus for
            // the arrow key even when it is already in view.
            if (!desliz || !v.tabHasta(desliz, 200))
                return false;
            const double antes = desliz->property("value").toDouble();
            v.tecla(Qt::Key_Right);
            // Only a rise is required, not a given step, so the slider's scale can change without
            // breaking the test. A slider already at its end would fail here.
            return v.esperar([&] { return desliz->property("value").toDouble() > antes; });
        }
        if (cambio == QLatin1String("quitarFoto")) {
            QQuickItem *grupo = v.buscar(QStringLiteral("fotosRetiradas"));
            QQuickItem *quitar = grupo ? VentanaPrueba::buscarEn(grupo, QStringLiteral("quitarFoto0")) : nullptr;
            // The stored part has a single photo, so once it is removed no "miniatura0" is left.
            return alcanzar(v, quitar) && v.clic(quitar)
                   && v.esperar([&] { return !VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura0")); });
        }
        if (cambio == QLatin1String("tavri")) {
            QQuickItem *tavri = v.buscar(QStringLiteral("pagaTavri"));
            return tavri && v.clic(tavri) && v.esperar([&] { return tavri->property("checked").toBool(); });
        }
        // A change name missing from this list fails the test instead of passing as a change that
        // did nothing.
        return false;
    }

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        QVERIFY(m_dir.isValid());
        // A real picture and not just bytes with a name, since the form has to read it before it
        // shows a thumbnail.
        QImage img(640, 480, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        m_foto = m_dir.filePath(QStringLiteral("foto.png"));
        QVERIFY(img.save(m_foto));
    }

    // Qt Test calls this before every test and every data row. Navegacion is shared by the whole
    // process, so a tab left by the previous window would otherwise still be chosen, and
    // abrirForma expects to start from the orders.
    void init()
    {
        borrarAlmacenDemo();
        Varteko::Navegacion::shared().setPestana(Varteko::Navegacion::ordenes);
    }

    // One change alone, then Escape: the question, and "Seguir editando"
    // keeps the form.
    void unCambioSoloPregunta_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("texto");
        // The third column is the sentence that names the loss. It differs by kind of change and
        // not by form: a photo added reads the same in reception, delivery and part.
        QTest::newRow("recepción, una foto") << "recepcion" << "fotoRecepcion" << "Las fotos que agregaste se pierden.";
        QTest::newRow("recepción, la firma") << "recepcion" << "firmaCliente" << "La firma se pierde.";
        QTest::newRow("recepción, la gasolina") << "recepcion" << "gasolina" << "Lo que ajustaste se pierde.";
        QTest::newRow("entrega, una foto") << "entrega" << "fotoEntrega" << "Las fotos que agregaste se pierden.";
        QTest::newRow("entrega, la firma") << "entrega" << "firmaRecibido" << "La firma se pierde.";
        QTest::newRow("pieza, una foto agregada") << "pieza" << "fotoPieza" << "Las fotos que agregaste se pierden.";
        // Needs "piezaGuardada": only a part already stored has a photo whose removal is a change.
        // One added and removed in the same visit leaves nothing changed, as
        // cambioDeshechoNoPregunta checks.
        QTest::newRow("pieza, una foto quitada") << "piezaGuardada" << "quitarFoto" << "Las fotos que quitaste se pierden.";
        QTest::newRow("pago, lo paga Tavri") << "pago" << "tavri" << "El pagador que elegiste se pierde.";
    }
    void unCambioSoloPregunta()
    {
        QFETCH(QString, forma);
        QFETCH(QString, cambio);
        QFETCH(QString, texto);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        const QString pagina = abrirQuieta(v, forma);
        QVERIFY2(!pagina.isEmpty(), qPrintable(v.ultimoError));
        // The change is complete when this returns, as cambiar waits for its effect; Escape
        // pressed earlier could find the form still unchanged.
        QVERIFY2(cambiar(v, cambio), qPrintable(v.ultimoError));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(kPregunta));
        // It names the change.
        QVERIFY2(v.esperarTexto(texto), qPrintable(texto));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        // The question must be gone before the page is looked for, so that what is checked is the
        // form after the answer.
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kPregunta); }));
        QVERIFY(v.buscar(pagina));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Photos chosen belong to the form while they are read (one is held):
    // "Guardar" waits for them, disabled with "Importando fotos…" beside it,
    // and neither its click nor Ctrl+S stores anything; once read, the form
    // is stored with every photo chosen.
    void guardarEsperaLasFotos_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::newRow("pieza cambiada") << "pieza";
        QTest::newRow("recepción") << "recepcion";
    }
    void guardarEsperaLasFotos()
    {
        QFETCH(QString, forma);
        // Both forms run through the same steps; this flag picks the group, the button and the way
        // of counting what was stored.
        const bool pieza = forma == QLatin1String("pieza");
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        const QString pagina = abrirQuieta(v, forma);
        QVERIFY2(!pagina.isEmpty(), qPrintable(v.ultimoError));
        const QString grupo = pieza ? QStringLiteral("fotosRetiradas") : QStringLiteral("fotosCondicionesLlegada");
        QQuickItem *guardar = v.buscar(pieza ? QStringLiteral("botonGuardarPieza") : QStringLiteral("botonGuardarRecepcion"));
        QVERIFY(guardar);
        if (pieza) {
            // The form is made complete before any photo is chosen, so that "Guardar" has no other
            // reason to be disabled.
            QVERIFY(escribirEn(v, QStringLiteral("campoNombrePieza"), QStringLiteral("Balatas")));
        } else {
            // A car of the sample's: its earlier visit fills the car and the customer.
            QVERIFY(escribirEn(v, QStringLiteral("campoVin"), QStringLiteral("3N1AB7APXHY123456")));
            QVERIFY(v.esperarTexto(QStringLiteral("Datos de historial del taller")));
            // The filling from the earlier visit has to settle before the next field is clicked,
            // as the form may still be changing under the pointer.
            QVERIFY(v.esperarInactiva());
            QVERIFY(escribirEn(v, QStringLiteral("campoFalla"), QStringLiteral("Ruido al frenar")));
        }
        // Enabled at this point, so when the button is disabled further down, the photos being
        // read are the cause.
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        // Folio 1001 is the order abrirForma opened for the part. The reception does not use this
        // number, as it counts all orders.
        const qint64 ordenId = almacen->ordenPorFolio(1001)->id;
        // Asks the store and not the window, so a save that happened without any sign on screen
        // would still be counted.
        const auto guardadas = [&] {
            return pieza ? int(almacen->piezasDeOrden(ordenId).size()) : int(almacen->contarOrdenes());
        };
        const int antes = guardadas();

        // The picture comes through a pipe and can be read only once the test writes it, which
        // holds the import open for as long as needed. The form's name in the path gives each row
        // a pipe of its own.
        fotos_prueba::TuberiaPrueba tuberia(m_dir.filePath(QStringLiteral("retenida-%1.png").arg(forma)));
        QVERIFY(tuberia.hecha);
        // One ordinary picture and one held: the form has to wait for the whole choice and not
        // just for the first photo that is ready.
        QVERIFY2(elegirFotos(v, grupo, {m_foto, tuberia.ruta}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !guardar->isEnabled(); }));
        QQuickItem *aviso = v.esperarItem(QStringLiteral("avisoImportando"));
        QVERIFY(aviso);
        QCOMPARE(aviso->property("text").toString(), QStringLiteral("Importando fotos…"));
        // Neither a click on the button nor the keys save meanwhile (both
        // would save at once).
        QTest::mouseClick(v.ventana, Qt::LeftButton, {},
                          guardar->mapToScene(QPointF(guardar->width() / 2, guardar->height() / 2)).toPoint());
        v.tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(guardadas(), antes);
        QVERIFY(v.buscar(pagina));

        // The held photo is read: both are in, and "Guardar" stores them.
        QImage otra(800, 600, QImage::Format_RGB32);
        otra.fill(Qt::darkMagenta);
        QVERIFY(tuberia.escribir(otra));
        // Two thumbnails in the group: the ordinary picture and the one just released.
        QVERIFY(v.esperar([&] { return miniaturas(v, grupo) == 2; }, pruebas::kEspera));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(!v.buscar(QStringLiteral("avisoImportando")));
        QVERIFY(v.clic(guardar));
        // Exactly one more than before: the click and the Ctrl+S tried during the import were
        // dropped and not kept for later, which would have stored a second record.
        QVERIFY(v.esperar([&] { return guardadas() == antes + 1; }));
        QList<Varteko::Foto> fotos;
        if (pieza) {
            const QList<Varteko::PiezaCambiada> piezas = almacen->piezasDeOrden(ordenId);
            // Looked up by name, because the order may have other parts and their order in the
            // list is not relied on.
            const auto it = std::find_if(piezas.cbegin(), piezas.cend(),
                                         [](const Varteko::PiezaCambiada &p) { return p.nombre == QLatin1String("Balatas"); });
            QVERIFY(it != piezas.cend());
            fotos = almacen->fotosDePieza(it->id);
        } else {
            // The new order is expected under folio 1006, which ties this test to the sample's
            // folios: adding an order to the sample means changing the number here.
            const std::optional<Varteko::Orden> nueva = almacen->ordenPorFolio(1006);
            QVERIFY(nueva);
            fotos = almacen->fotosDeOrden(nueva->id);
        }
        // Read back from the store, so a photo that was shown but not saved would be noticed.
        QCOMPARE(fotos.size(), 2);
        QVERIFY2(avisosSinTuberia(v).isEmpty(), qPrintable(avisosSinTuberia(v)));
    }

    // Escape while photos are read asks, naming them; "Seguir editando"
    // keeps the form, and the photo read goes to it, also once the engine
    // has collected what it could meanwhile.
    void escapeMientrasSeImportanPregunta()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        const QString pagina = abrirQuieta(v, QStringLiteral("recepcion"));
        QVERIFY(!pagina.isEmpty());
        fotos_prueba::TuberiaPrueba tuberia(m_dir.filePath(QStringLiteral("retenida-escape.png")));
        QVERIFY(tuberia.hecha);
        // The held picture is the only one chosen, so nothing counts as added yet and the question
        // has to speak of photos being imported.
        QVERIFY2(elegirFotos(v, QStringLiteral("fotosFallaLlegada"), {tuberia.ruta}), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("avisoImportando")));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(kPregunta));
        QVERIFY(v.esperarTexto(QStringLiteral("Las fotos que se están importando se pierden.")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kPregunta); }));
        // Collected while the reading is still pending: whatever delivers the photo to the form
        // must survive this, or the thumbnail below would not appear.
        v.recolectar();
        QImage otra(800, 600, QImage::Format_RGB32);
        otra.fill(Qt::darkGreen);
        QVERIFY(tuberia.escribir(otra));
        QVERIFY(v.esperar([&] { return miniaturas(v, QStringLiteral("fotosFallaLlegada")) == 1; }, pruebas::kEspera));
        // The form has two photo groups, and the late photo must land in the one where it was
        // chosen.
        QCOMPARE(miniaturas(v, QStringLiteral("fotosCondicionesLlegada")), 0);
        v.tecla(Qt::Key_Escape);
        // The same photo is now named as added and no longer as being imported, so the sentence
        // follows the state of the form at each Escape.
        QVERIFY(v.esperarTexto(QStringLiteral("Las fotos que agregaste se pierden.")));
        QVERIFY2(avisosSinTuberia(v).isEmpty(), qPrintable(avisosSinTuberia(v)));
    }

    // A change undone leaves nothing changed: Escape leaves at once.
    void cambioDeshechoNoPregunta_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("cambio");
        // These rows end where they began, so the form has to compare its content with the start;
        // a mark set at the first touch would make Escape ask.
        QTest::newRow("entrega, vehículo lavado y no") << "entrega" << "lavado";
        QTest::newRow("recepción, una foto agregada y quitada") << "recepcion" << "fotoYQuitar";
        QTest::newRow("pieza, la cantidad arriba y abajo") << "pieza" << "cantidad";
        QTest::newRow("pago, Tavri y de vuelta el cliente") << "pago" << "tavriYCliente";
    }
    void cambioDeshechoNoPregunta()
    {
        QFETCH(QString, forma);
        QFETCH(QString, cambio);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        const QString pagina = abrirQuieta(v, forma);
        QVERIFY2(!pagina.isEmpty(), qPrintable(v.ultimoError));
        if (cambio == QLatin1String("lavado")) {
            QQuickItem *lavado = v.buscar(QStringLiteral("punto0"));
            QVERIFY(alcanzar(v, lavado));
            QVERIFY(v.clic(lavado));
            // Waiting for the tick between the two clicks proves that the change was really made
            // before it is undone.
            QVERIFY(v.esperar([&] { return lavado->property("checked").toBool(); }));
            QVERIFY(v.clic(lavado));
            QVERIFY(v.esperar([&] { return !lavado->property("checked").toBool(); }));
        } else if (cambio == QLatin1String("fotoYQuitar")) {
            QVERIFY(agregarFoto(v, QStringLiteral("fotosCondicionesLlegada"), m_foto, 1));
            QQuickItem *grupo = v.buscar(QStringLiteral("fotosCondicionesLlegada"));
            QQuickItem *quitar = VentanaPrueba::buscarEn(grupo, QStringLiteral("quitarFoto0"));
            // Nothing was in this group when the form opened, so taking the added photo out again
            // brings it back to the start.
            QVERIFY(alcanzar(v, quitar) && v.clic(quitar));
            QVERIFY(v.esperar([&] { return miniaturas(v, QStringLiteral("fotosCondicionesLlegada")) == 0; }));
        } else if (cambio == QLatin1String("cantidad")) {
            QQuickItem *cantidad = v.buscar(QStringLiteral("cantidadPieza"));
            // The quantity starts at 1 and is moved by keys, so it needs the focus: Up gives 2 and
            // Down gives 1 again.
            QVERIFY(cantidad && v.tabHasta(cantidad, 100));
            v.tecla(Qt::Key_Up);
            QVERIFY(v.esperar([&] { return cantidad->property("value").toInt() == 2; }));
            v.tecla(Qt::Key_Down);
            QVERIFY(v.esperar([&] { return cantidad->property("value").toInt() == 1; }));
        } else {
            QVERIFY(cambiar(v, QStringLiteral("tavri")));
            QQuickItem *cliente = v.buscar(QStringLiteral("pagaCliente"));
            // "pagaCliente" is the payer the form opens with, so choosing it again undoes the
            // change to Tavri.
            QVERIFY(cliente && v.clic(cliente));
            QVERIFY(v.esperar([&] { return cliente->property("checked").toBool(); }));
        }
        QVERIFY(v.esperarInactiva());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(pagina); }));
        // Checked after the page has gone. Looked for right after Escape, the question might be
        // absent only because it had not appeared yet.
        QVERIFY(!v.buscarTexto(kPregunta));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Blanks typed alone into a field are no input: Escape leaves at once.
    void soloBlancosNoPregunta_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("campo");
        QTest::newRow("recepción") << "recepcion" << "campoNombre";
        QTest::newRow("entrega") << "entrega" << "campoKmSalida";
        QTest::newRow("pieza") << "pieza" << "campoNombrePieza";
    }
    void soloBlancosNoPregunta()
    {
        QFETCH(QString, forma);
        QFETCH(QString, campo);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        const QString pagina = abrirForma(v, forma);
        QVERIFY(!pagina.isEmpty() && v.esperarItem(pagina));
        QQuickItem *entrada = v.esperarItem(campo + QStringLiteral(":entrada"));
        QVERIFY(alcanzar(v, entrada));
        QVERIFY(v.clic(entrada));
        v.escribir(QStringLiteral("   "));
        // Compared exactly, since the test means something only if the three blanks are in the
        // field when Escape is pressed; an empty field would let it pass for the wrong reason.
        QVERIFY(v.esperar([&] { return entrada->property("text").toString() == QStringLiteral("   "); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(pagina); }));
        QVERIFY(!v.buscarTexto(kPregunta));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // What the program puts in the photo group and the signature field is
    // saved; a photo the user removes, or a signature drawn, is a change.
    void fotosYFirmaSinModeloDeVista_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::newRow("una foto quitada") << "quitar";
        QTest::newRow("la firma") << "firmar";
    }
    void fotosYFirmaSinModeloDeVista()
    {
        QFETCH(QString, cambio);
        PantallaQml p(kSinModelo, QSize(600, 700));
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QObject *cambios = p.raiz->property("cambios").value<QObject *>();
        QVERIFY(cambios);
        // Lets pending events run before reading, so that an update still queued by the tracker is
        // counted.
        const auto hayCambios = [&] {
            QCoreApplication::processEvents();
            return cambios->property("hayCambios").toBool();
        };
        QImage imagen(320, 240, QImage::Format_RGB32);
        imagen.fill(Qt::darkYellow);
        const QByteArray jpeg = Varteko::normalizarFoto(imagen);
        QVERIFY(!jpeg.isEmpty());
        // The program fills both in.
        Varteko::ListaFotos lista;
        // One photo goes in before the list is given to the page and another after it. Both ways
        // of filling must count as the program's own, whether the group meets the photo at the
        // start or sees it arrive.
        lista.agregar(jpeg);
        p.raiz->setProperty("lista", QVariant::fromValue(&lista));
        lista.agregar(jpeg);
        // The same bytes serve as the signature. They need only be an image that shows and that
        // can be told apart from the signature drawn later.
        p.raiz->setProperty("firma", jpeg);
        QVERIFY(VentanaPrueba::esperar([&] { return p.item(QStringLiteral("miniatura1")) != nullptr; }));
        QVERIFY(p.item(QStringLiteral("imagenFirma")));
        // The starting point for both rows: were the tracker already reporting changes here, the
        // check at the end would prove nothing.
        QVERIFY(!hayCambios());

        if (cambio == QLatin1String("quitar")) {
            QVERIFY(p.clic(QStringLiteral("quitarFoto0")));
            // Two photos were put in by the program, so one is left. A group that is not empty can
            // still count as changed.
            QVERIFY(VentanaPrueba::esperar([&] { return lista.cantidad() == 1; }));
        } else {
            QVERIFY(p.clic(QStringLiteral("campoFirma")));
            QQuickItem *lienzo = nullptr;
            QVERIFY(VentanaPrueba::esperar([&] {
                lienzo = p.item(QStringLiteral("lienzoFirma"));
                return lienzo && lienzo->width() > 100 && lienzo->isVisible();
            }));
            // Once the pad has opened (its transition over).
            QQuickItem *hoja = lienzo;
            // Climbs from the canvas to the popup item around it, because the opening transition
            // runs on that item's opacity and scale and not on the canvas.
            while (hoja && !hoja->inherits("QQuickPopupItem"))
                hoja = hoja->parentItem();
            QVERIFY(hoja);
            QVERIFY(VentanaPrueba::esperar([&] { return hoja->opacity() == 1.0 && hoja->scale() == 1.0; }));
            // The stroke starts 20 from the left edge at half height and goes right in ten steps
            // of 20, zigzagging by 15: the first move is to (20, 15) from the start, the second to
            // (40, 0). The release falls on the last point, (200, 0).
            const QPoint a = lienzo->mapToScene(QPointF(20, lienzo->height() / 2)).toPoint();
            QTest::mousePress(&p.ventana, Qt::LeftButton, {}, a);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(&p.ventana, a + QPoint(i * 20, (i % 2) * 15));
            QTest::mouseRelease(&p.ventana, Qt::LeftButton, {}, a + QPoint(200, 0));
            QVERIFY(p.clic(QStringLiteral("botonGuardarFirma")));
            // The page's onFirmado puts the drawn signature in place of the program's, so
            // different bytes show that the new one has arrived.
            QVERIFY(VentanaPrueba::esperar([&] { return p.raiz->property("firma").toByteArray() != jpeg; }));
        }
        QVERIFY(hayCambios());
        // A photo removed alone is named as removed.
        QCOMPARE(cambios->property("textoCambios").toString(),
                 cambio == QLatin1String("quitar") ? QStringLiteral("Las fotos que quitaste se pierden.")
                                                   : QStringLiteral("La firma se pierde."));
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    // A photo added alone to a changed part: Ctrl+Q asks before quitting,
    // and the window stays while the user keeps editing.
    void ctrlQPreguntaPorUnaFotoSola()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        const QString pagina = abrirForma(v, QStringLiteral("pieza"));
        QVERIFY(!pagina.isEmpty());
        QVERIFY(v.esperarInactiva());
        // The photo is the only change, with no field typed into, so the question can come only
        // from the photo group.
        QVERIFY2(cambiar(v, QStringLiteral("fotoPieza")), qPrintable(v.ultimoError));

        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperarTexto(kPregunta));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kPregunta); }));
        // Asking is not enough: after "Seguir editando" the quit must be called off, with the
        // window shown and the form still in it.
        QVERIFY(v.ventana->isVisible());
        QVERIFY(v.buscar(pagina));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstCambiosAlSalir)

} // namespace tst_cambiosalsalir

#include "tst_cambiosalsalir.moc"
