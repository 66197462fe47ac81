// The sheet preview (title, printing, saved copies), the factories on the
// application, and both sheets on the real window, used by clicks and keys.

#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "KeychainManager.h"
#include "TextoPdf.h"
#include "VentanaPrueba.h"
#include "VehiculosPrueba.h"
#include "inventario/CarpetaPrivada.h"
#include "inventario/impresion/ImpresoraDelSistema.h"
#include "inventario/RetiroPdf.h"
#include "inventario/ServiciosFichas.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QGuiApplication>
#include <QDir>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
// Drives the preview of vehicle sheets, first through its view model and then by clicks and keys
// on a real window. Entorno builds the application over canned answers for the view model tests,
// while VentanaPrueba opens the window and finds items by object name. When either one prints, an
// ImpresoraQueGraba has taken the place of the application's printer, so a print ends as an entry
// in `trabajos` that textoDe turns into one comparable line. Printing takes two steps: imprimir()
// asks for the dialog, and imprimirConOpciones() or confirmarImpresion() sends the job. The PDF
// helpers build the documents and read page colours back.
Q_DECLARE_METATYPE(Impresora::Resultado)
Q_DECLARE_METATYPE(Impresora::Pedido)

namespace tst_vistapreviafichas {

namespace {
// A printer that puts nothing on paper: it notes each request on arrival and answers with whatever
// `resultado` holds. Tests set its public fields before the print they are about, and read
// `trabajos` and `terminados` afterwards.
class ImpresoraQueGraba : public Impresora
{
public:
    struct Trabajo
    {
        // The path as it was handed over; the file is neither read nor copied, so tests can check
        // that the preview passes its own file and not another.
        QString archivo;
        QString nombre;
        Pedido pedido;
    };
    // "Recepción" is both the first name and the default, so a job sent to "Oficina" proves that a
    // choice was made and carried through. An empty list stands for a computer without printers.
    Instaladas lista{{QStringLiteral("Recepción"), QStringLiteral("Oficina")}, QStringLiteral("Recepción")};
    // Read when a job ends, not when it starts, so for a held job the value in force at its
    // release is the one that counts.
    Resultado resultado = Resultado::Impreso;
    QList<Trabajo> trabajos;
    // While set, each job waits for it to finish, as a slow printer's does.
    std::optional<QFuture<void>> retener;
    // Counts jobs past their wait, while `trabajos` grows on arrival. With one job held the two
    // read 0 and 1.
    int terminados = 0;

    Instaladas instaladas() override { return lista; }
    // The parameters are taken by value because the coroutine may be suspended after the caller's
    // arguments are gone; the copies live in its frame.
    QCoro::Task<Resultado> imprimir(QString archivo, QString trabajo, Pedido pedido) override
    {
        // Noted before the first suspension. A QCoro task runs at once up to there, so a caller
        // sees the job in the list as soon as the call returns, even while it is held.
        trabajos.append({archivo, trabajo, pedido});
        if (retener) {
            // A copy of the future, kept in the coroutine's frame, so the wait does not depend on
            // `retener` staying as it was.
            QFuture<void> espera = *retener;
            co_await espera;
        }
        // Runs after the wait and touches members, so the printer must outlive each job it holds.
        ++terminados;
        co_return resultado;
    }
};

// A request as one line, for comparing: "Oficina ×2 2–3", "Recepción ×1 todas".
QString textoDe(const std::optional<Impresora::Pedido> &p)
{
    // "ninguno" is what the tables of expected values use for choices that make no request at all.
    if (!p)
        return QStringLiteral("ninguno");
    // The range is written as it stands, so a single page reads "4–4"; the page numbers are left
    // out when the request says it wants all of them.
    return p->impresora + QStringLiteral(" ×") + QString::number(p->copias) + QLatin1Char(' ')
        + (p->todas() ? QStringLiteral("todas") : QString::number(p->desde) + QStringLiteral("–") + QString::number(p->hasta));
}

// Creates or overwrites a file and hands its path back, so that a call can stand where a path is
// expected. The file is closed as `f` goes, before the caller can read it.
QString escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    // A short write counts as a failure too. qFatal ends the whole run, because a test going on
    // with a missing or partial file would fail later for a misleading reason.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("No se pudo escribir %s", qPrintable(ruta));
    return ruta;
}

// A shown button whose label reads `texto` once its mnemonic mark is left out
// ("&Guardar" is drawn "Guardar").
QQuickItem *botonEn(QQuickItem *raiz, const QString &texto)
{
    // An item's visibility includes that of its parents, so a hidden item ends the search of its
    // branch. This keeps the buttons of a closed dialog from being found.
    if (!raiz || !raiz->isVisible())
        return nullptr;
    // The class is checked by name through the meta-object, which needs no private Qt header. The
    // text is a copy, so removing the mark leaves the button's own label alone.
    if (raiz->inherits("QQuickAbstractButton") && raiz->property("text").toString().remove(QLatin1Char('&')) == texto)
        return raiz;
    // Depth first, and the first match wins: with two visible buttons of the same label, the one
    // met earlier in the tree is returned.
    for (QQuickItem *hijo : raiz->childItems())
        if (QQuickItem *b = botonEn(hijo, texto))
            return b;
    return nullptr;
}
QQuickItem *botonDeDialogo(VentanaPrueba &v, const QString &texto)
{
    // Stays null if the wait runs out, so callers must check it. The predicate assigns it on each
    // try, and the pointer returned is the one found by the last try.
    QQuickItem *boton = nullptr;
    VentanaPrueba::esperar([&] { return (boton = botonEn(v.ventana->contentItem(), texto)) != nullptr; });
    return boton;
}

// A recording printer in place of the program's, before the window opens.
ImpresoraQueGraba *impresoraQueGraba(VentanaPrueba &v)
{
    auto grabadora = std::make_unique<ImpresoraQueGraba>();
    // Taken before the move, which leaves `grabadora` empty. The application owns the printer from
    // then on, and this pointer is valid only while it keeps it.
    ImpresoraQueGraba *impresora = grabadora.get();
    v.app->fichas().impresora = std::move(grabadora);
    return impresora;
}

// The window opened and the sheets of its first `n` vehicles previewed as
// the user gets there: the inventory, "Seleccionar", the rows, "Imprimir
// ficha"; true once the file is shown.
bool abrirFichasDe(VentanaPrueba &v, int n)
{
    if (!v.abrir() || !v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))))
        return false;
    // The last wanted row is asked for before selection mode is entered: with n = 4 that is row 3,
    // and a list that cannot give it ends the helper here rather than halfway through the
    // selection.
    QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
    if (!lista || !VentanaPrueba::filaEn(lista, n - 1) || !v.clic(v.buscar(QStringLiteral("botonModoSeleccion"))))
        return false;
    // Rows 0 to n - 1, each looked up right before its click, so no row pointer is kept while the
    // list reacts to the previous one.
    for (int i = 0; i < n; ++i)
        if (!v.clic(VentanaPrueba::filaEn(lista, i)))
            return false;
    if (!v.clic(v.esperarItem(QStringLiteral("botonImprimirFicha"))))
        return false;
    // Generating the sheets takes time, hence the long limits. The button being there is not
    // enough: it is enabled later, and that is taken as the sign that the file can be used.
    QQuickItem *compartir = v.esperarItem(QStringLiteral("botonCompartir"), 20000);
    return compartir && v.esperar([&] { return compartir->isEnabled(); }, 20000);
}

// The up or down arrow of a spin box, for the mouse.
QQuickItem *flechaDe(QQuickItem *campo, const char *cual)
{
    // `cual` is "up" or "down", the two grouped properties of a Qt Quick spin box, each with its
    // own `indicator` item. A null field, or a property that holds no object, gives null.
    auto *boton = campo ? campo->property(cual).value<QObject *>() : nullptr;
    return boton ? boton->property("indicator").value<QQuickItem *>() : nullptr;
}

// The same vehicle `paginas` times, one page for each, so pdfDe(3) is a document of 3 pages. Tests
// rely on that count for titles, job names and ranges.
QByteArray pdfDe(int paginas)
{
    QList<VehiculoListado> vehiculos;
    for (int i = 0; i < paginas; ++i)
        vehiculos << jettaDePrueba();
    // The data list is made as long as the vehicle list, one entry for each sheet.
    return FichaVehiculoPDFGenerator::renderizar(vehiculos, QList<FichaVehiculoPDFGenerator::Datos>(paginas, datosCompletos()),
                                                 recursosDePrueba(ficha::Plantilla::Estandar));
}

// A PDF of letter pages each filled with its own colour, in this order.
QByteArray pdfDeColores(const QList<QColor> &colores)
{
    QByteArray bytes;
    // Writes straight into `bytes`, so both must live until the painter has ended.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    escritor.setPageSize(QPageSize(QPageSize::Letter));
    // At 72 dots per inch one unit is one point, which makes a letter page 612 by 792 units.
    escritor.setResolution(72);
    QPainter p(&escritor);
    for (int i = 0; i < colores.size(); ++i) {
        // The writer starts with its first page open. Asking for a new one at i = 0 would put an
        // empty page in front and shift each colour by one.
        if (i > 0)
            escritor.newPage();
        p.fillRect(QRect(QPoint(0, 0), escritor.pageLayout().fullRectPixels(72).size()), colores[i]);
    }
    // Ending the painter completes the PDF. Without it `bytes` would be returned before the
    // closing part of the document is written.
    p.end();
    return bytes;
}

// The colour at the middle of each page of the PDF file `ruta`.
QList<QColor> coloresDe(const QString &ruta)
{
    QPdfDocument documento;
    QList<QColor> r;
    // A file that does not open gives an empty list, which callers notice by comparing the size
    // before the colours.
    if (documento.load(ruta) != QPdfDocument::Error::None)
        return r;
    for (int i = 0; i < documento.pageCount(); ++i) {
        // A tenth of a letter page in points, 612 by 792, rounded down. The pixel read is at 61 /
        // 2 = 30 and 79 / 2 = 39, well away from the margins, which may be unpainted.
        const QImage pagina = documento.render(i, QSize(61, 79));
        r << pagina.pixelColor(pagina.width() / 2, pagina.height() / 2);
    }
    return r;
}

// The application over an in-memory account store and the recording server,
// with a recording printer and opener.
struct Entorno
{
    // Declared first because `repo` builds its path from it. Members go in reverse order, so `app`
    // is destroyed before the repository and the bank it was built with, and the folder is removed
    // last.
    QTemporaryDir carpeta;
    BancoDePruebas banco;
    ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                  carpeta.path() + QStringLiteral("/c.json"))};
    std::unique_ptr<Aplicacion> app;
    // Borrowed: the application's services own the printer, so it must not be deleted here nor
    // used after `app` is gone.
    ImpresoraQueGraba *impresora = nullptr;
    QList<QUrl> abiertos;
    // What the opener answers. It is read at each call, so one test can have an open that works
    // followed by one that fails.
    bool abrirFunciona = true;

    Entorno()
    {
        // The lambda holds `this` and reads the profile each time it is called, so the object must
        // stay where it was built. The same goes for the opener below.
        banco.cliente->setCredentialsProvider([this] { return banco.perfil; });
        app = std::make_unique<Aplicacion>(repo, banco.monitor, *banco.cliente);
        Aplicacion::establecerInstancia(app.get());
        auto grabadora = std::make_unique<ImpresoraQueGraba>();
        impresora = grabadora.get();
        // Replaced before any preview is made, so the previews that tests ask for find the
        // recording printer and not a real one.
        app->fichas().impresora = std::move(grabadora);
        app->fichas().abrir = [this](const QUrl &u) {
            abiertos << u;
            return abrirFunciona;
        };
    }

    // The preview of a file, owned by the test.
    std::unique_ptr<VistaPreviaFichasViewModel> vista(const QString &archivo)
    {
        // The factory returns a bare pointer and the test takes it over here. Tests declare the
        // view after their Entorno, so it is destroyed first, while the printer and services still
        // exist.
        return std::unique_ptr<VistaPreviaFichasViewModel>(
            app->inventario()->nuevaVistaPreviaFichas(QUrl::fromLocalFile(archivo)));
    }
    QString archivo(const QString &nombre, const QByteArray &bytes)
    {
        return escribir(carpeta.path() + QLatin1Char('/') + nombre, bytes);
    }
};
} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in `_data`. The class has no fields: each test builds what it needs, so rows do not pass
// state to one another.
class TestVistaPreviaFichas : public QObject
{
    Q_OBJECT

private slots:
    void tituloYNombreDelTrabajo_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<int>("paginas");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("trabajo");
        QTest::newRow("una ficha") << pdfDe(1) << 1 << "1 ficha" << "Ficha";
        QTest::newRow("tres fichas") << pdfDe(3) << 3 << "3 fichas" << "Fichas (3)";
        // Four bytes that are no PDF count as 0 pages and take the plural forms, yet the file is
        // still there to be handed over. Only a count of 1 gives the singular.
        QTest::newRow("no es un PDF") << QByteArray("hola") << 0 << "0 fichas" << "Fichas (0)";
    }
    void tituloYNombreDelTrabajo()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(int, paginas);
        QFETCH(QString, titulo);
        QFETCH(QString, trabajo);
        Entorno e;
        const QString ruta = e.archivo(QStringLiteral("ficha.pdf"), contenido);
        // Built after the file is written, since the view counts pages from the file it is given.
        auto vista = e.vista(ruta);
        QCOMPARE(vista->paginas(), paginas);
        QCOMPARE(vista->titulo(), titulo);
        QCOMPARE(vista->nombreTrabajo(), trabajo);
        QVERIFY(vista->hayArchivo());

        // Printing hands the file over as it is, even one that does not open:
        // the dialog is asked for, and its first choices print every page
        // once on the system's default printer.
        QSignalSpy pedido(vista.get(), &VistaPreviaFichasViewModel::dialogoImprimirPedido);
        // Only asks for the dialog and prepares its choices. The recording printer gets nothing
        // until the choices are accepted below, which is why the signal is counted first.
        vista->imprimir();
        QCOMPARE(pedido.size(), 1);
        QCOMPARE(vista->opcionesImpresion()->paginas(), paginas);
        esperar(vista->imprimirConOpciones());
        QCOMPARE(e.impresora->trabajos.size(), 1);
        QCOMPARE(e.impresora->trabajos.first().archivo, ruta);
        QCOMPARE(e.impresora->trabajos.first().nombre, trabajo);
        QCOMPARE(textoDe(e.impresora->trabajos.first().pedido), QStringLiteral("Recepción ×1 todas"));
        QVERIFY(vista->error().isEmpty());
        QVERIFY(!vista->imprimiendo());
        // The working file is the same byte for byte after the job: printing must not rewrite it.
        QCOMPARE(contenidoArchivo(ruta), contenido);
    }

    void imprimirQueFallaLoDice_data()
    {
        QTest::addColumn<Impresora::Resultado>("resultado");
        QTest::addColumn<QString>("error");
        QTest::newRow("impreso") << Impresora::Resultado::Impreso << "";
        // Cancelling is the user's own decision, so it leaves no error; of the three results only
        // `Fallo` does.
        QTest::newRow("cancelado") << Impresora::Resultado::Cancelado << "";
        QTest::newRow("falla") << Impresora::Resultado::Fallo << "No se pudo imprimir la ficha.";
    }
    void imprimirQueFallaLoDice()
    {
        QFETCH(Impresora::Resultado, resultado);
        QFETCH(QString, error);
        Entorno e;
        // Set before the print, and changed further down between two prints of the same view, so
        // the second one shows that an old error does not stay.
        e.impresora->resultado = resultado;
        auto vista = e.vista(e.archivo(QStringLiteral("f.pdf"), pdfDe(1)));
        vista->imprimir();
        esperar(vista->imprimirConOpciones());
        QCOMPARE(vista->error(), error);
        // The next print clears the last failure.
        e.impresora->resultado = Impresora::Resultado::Impreso;
        vista->imprimir();
        esperar(vista->imprimirConOpciones());
        QVERIFY(vista->error().isEmpty());
    }

    // A job that takes its time leaves the preview in use, saying it
    // prints; it ends well whether the preview is still there or not.
    void unaImpresionLentaNoDetieneLaVista_data()
    {
        QTest::addColumn<bool>("cerrarAntes");
        QTest::newRow("la vista sigue abierta") << false;
        QTest::newRow("la vista se cierra antes") << true;
    }
    void unaImpresionLentaNoDetieneLaVista()
    {
        QFETCH(bool, cerrarAntes);
        Entorno e;
        // A promise standing for the slow device. It is started but not finished, so the job that
        // waits on its future stays suspended until the test calls finish().
        QPromise<void> impresora;
        impresora.start();
        e.impresora->retener = impresora.future();
        // A failure, so that the outcome can be told apart from the state during the wait: the
        // error must be empty while the job is held and appear only at its end.
        e.impresora->resultado = Impresora::Resultado::Fallo;
        auto vista = e.vista(e.archivo(QStringLiteral("f.pdf"), pdfDe(2)));
        QSignalSpy cambios(vista.get(), &VistaPreviaFichasViewModel::imprimiendoChanged);
        vista->imprimir();
        // Starts the job without waiting for it. Waiting here would never return, because the job
        // ends only after the finish() call further down.
        vista->confirmarImpresion();
        // No event loop has run since the call, so this also shows that the job reaches the
        // printer at once.
        QCOMPARE(e.impresora->trabajos.size(), 1);
        QVERIFY(vista->imprimiendo());
        QCOMPARE(cambios.size(), 1);
        QVERIFY(vista->error().isEmpty());
        // The view is destroyed with its job still suspended. The job must then finish without
        // touching the view, and all that can be checked afterwards is that the printer got to its
        // end.
        if (cerrarAntes)
            vista.reset();
        impresora.finish();
        // The waiting coroutine is resumed through the event loop, so the count is polled instead
        // of read right after finish().
        QTRY_COMPARE(e.impresora->terminados, 1);
        if (cerrarAntes)
            return;
        QTRY_VERIFY(!vista->imprimiendo());
        // One change when printing began and one when it ended; more would mean that the state
        // flickered in between.
        QCOMPARE(cambios.size(), 2);
        QCOMPARE(vista->error(), QStringLiteral("No se pudo imprimir la ficha."));
    }

    // The print dialog's choices: where they start, what they refuse and
    // the request they make. A value of 0 (or -1 for the printer) leaves
    // that choice as it starts.
    void lasOpcionesDeImpresion_data()
    {
        // The first three columns are what the dialog is given, the next five what the user does,
        // and the last two the expected notice and request. The notice is empty exactly in the
        // rows that make a request.
        QTest::addColumn<QStringList>("impresoras");
        QTest::addColumn<QString>("predeterminada");
        QTest::addColumn<int>("paginas");
        QTest::addColumn<int>("impresora");
        QTest::addColumn<int>("copias");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<bool>("todasAlFinal");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("pedido");
        const QStringList dos{QStringLiteral("Recepción"), QStringLiteral("Oficina")};
        // The default is the second name here, so taking the first of the list would fail this
        // row.
        QTest::newRow("la predeterminada del sistema")
            << dos << "Oficina" << 3 << -1 << 0 << 0 << 0 << false << "" << "Oficina ×1 todas";
        QTest::newRow("sin predeterminada, la primera")
            << dos << "" << 3 << -1 << 0 << 0 << 0 << false << "" << "Recepción ×1 todas";
        // A default that is not among the installed names is treated like an empty one: the first
        // printer is taken.
        QTest::newRow("una predeterminada que ya no está")
            << dos << "Vieja" << 3 << -1 << 0 << 0 << 0 << false << "" << "Recepción ×1 todas";
        QTest::newRow("otra impresora, copias y páginas")
            << dos << "Recepción" << 4 << 1 << 2 << 2 << 3 << false << "" << "Oficina ×2 2–3";
        QTest::newRow("una sola página del documento")
            << dos << "Recepción" << 4 << -1 << 0 << 4 << 4 << false << "" << "Recepción ×1 4–4";
        // `desde` is not touched and keeps its start of 1, so setting 2 as the end gives 1–2.
        // Changing one end is enough to leave "todas".
        QTest::newRow("cambiar solo «Hasta» elige el intervalo")
            << dos << "Recepción" << 4 << -1 << 0 << 0 << 2 << false << "" << "Recepción ×1 1–2";
        QTest::newRow("hasta fuera del documento")
            << dos << "Recepción" << 3 << -1 << 0 << 2 << 4 << false
            << "El documento tiene 3 páginas: elige de la 1 a la 3." << "ninguno";
        // With 5 as the start and the end still at 3, the range is both outside the document and
        // the wrong way round. The expected text shows that the document's limits are reported
        // first.
        QTest::newRow("desde fuera del documento")
            << dos << "Recepción" << 3 << -1 << 0 << 5 << 0 << false
            << "El documento tiene 3 páginas: elige de la 1 a la 3." << "ninguno";
        // A document of one page has its own wording, since "de la 1 a la 1" would tell the user
        // nothing.
        QTest::newRow("documento de una página")
            << dos << "Recepción" << 1 << -1 << 0 << 0 << 2 << false << "El documento tiene una sola página." << "ninguno";
        // 3 and 2 both lie within the 4 pages, so only their order is wrong.
        QTest::newRow("desde después de hasta")
            << dos << "Recepción" << 4 << -1 << 0 << 3 << 2 << false << "«Desde» no puede ser mayor que «Hasta»."
            << "ninguno";
        // The start of 5 is invalid, but going back to all pages takes the range out of play, and
        // the notice with it.
        QTest::newRow("un intervalo equivocado y luego todas")
            << dos << "Recepción" << 3 << -1 << 0 << 5 << 0 << true << "" << "Recepción ×1 todas";
        // One above the limit of 99: the setter accepts the number and the notice refuses it,
        // rather than the value being cut down silently.
        QTest::newRow("copias de más") << dos << "Recepción" << 3 << -1 << 100 << 0 << 0 << false
                                       << "Elige de 1 a 99 copias." << "ninguno";
        QTest::newRow("sin impresoras") << QStringList() << "" << 3 << -1 << 0 << 0 << 0 << false
                                        << "No hay impresoras instaladas en este equipo." << "ninguno";
    }
    void lasOpcionesDeImpresion()
    {
        QFETCH(QStringList, impresoras);
        QFETCH(QString, predeterminada);
        QFETCH(int, paginas);
        QFETCH(int, impresora);
        QFETCH(int, copias);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(bool, todasAlFinal);
        QFETCH(QString, aviso);
        QFETCH(QString, pedido);
        OpcionesImpresion o;
        // Choices left from an earlier print do not carry over.
        o.preparar({{QStringLiteral("X")}, {}}, 9);
        // Leaves 7 copies and a range starting at 4 behind. The second preparar() must bring back
        // 1 copy, all pages and the start at 1, whatever was chosen before.
        o.setCopias(7);
        o.setDesde(4);
        o.preparar({impresoras, predeterminada}, paginas);
        QCOMPARE(o.copias(), 1);
        QVERIFY(o.todas());
        QCOMPARE(o.desde(), 1);
        // The range ends at the last page but never below 1, so a document of 0 pages would still
        // start with 1 to 1.
        QCOMPARE(o.hasta(), std::max(1, paginas));
        QCOMPARE(o.impresoras(), impresoras);
        QCOMPARE(o.deTotal(), QStringLiteral("de ") + QString::number(paginas));
        if (impresora >= 0)
            o.setImpresora(impresora);
        if (copias > 0)
            o.setCopias(copias);
        // The start is set before the end, and `todas` last, because setting either end switches
        // to a range. Done earlier, setTodas would be undone by the calls after it.
        if (desde > 0)
            o.setDesde(desde);
        if (hasta > 0)
            o.setHasta(hasta);
        if (todasAlFinal)
            o.setTodas(true);
        QCOMPARE(o.aviso(), aviso);
        // The notice and the button go together: printing is possible exactly when there is
        // nothing to say.
        QCOMPARE(o.puedeImprimir(), aviso.isEmpty());
        QCOMPARE(textoDe(o.pedido()), pedido);
    }

    // The printer's own drawing: the pages of the range (all when none) onto
    // the paper, in order, once per copy when the printer makes no copies of
    // its own (a PDF file does not); a range past the last page prints nothing.
    void imprimeLasPaginasPedidasEnElPapel_data()
    {
        QTest::addColumn<Impresora::Pedido>("pedido");
        QTest::addColumn<QList<QColor>>("impreso");
        QTest::addColumn<bool>("imprime");
        // One colour for each page of the source, in this order, so the colours found in the
        // output tell which pages were printed and in what sequence.
        const QColor rojo(Qt::red), verde(Qt::green), azul(Qt::blue), amarillo(Qt::yellow);
        auto pedido = [](int copias, int desde, int hasta) {
            // The printer's name stays empty because the test hands its own QPrinter to the
            // drawing code.
            return Impresora::Pedido{QString(), copias, desde, hasta};
        };
        QTest::newRow("todas") << pedido(1, 0, 0) << QList<QColor>{rojo, verde, azul, amarillo} << true;
        // Two copies of two pages come out as 2, 3, 2, 3 and not 2, 2, 3, 3: whole sets, ready to
        // be handed over.
        QTest::newRow("páginas 2 a 3, dos copias") << pedido(2, 2, 3) << QList<QColor>{verde, azul, verde, azul} << true;
        QTest::newRow("la última") << pedido(1, 4, 4) << QList<QColor>{amarillo} << true;
        // Pages 3 and 4 do exist, but the range ends at 5 in a document of 4, so the whole request
        // is refused instead of printing part of it.
        QTest::newRow("más allá de la última") << pedido(1, 3, 5) << QList<QColor>{} << false;
    }
    void imprimeLasPaginasPedidasEnElPapel()
    {
        QFETCH(Impresora::Pedido, pedido);
        QFETCH(QList<QColor>, impreso);
        QFETCH(bool, imprime);
        QTemporaryDir tmp;
        const QString origen =
            escribir(tmp.path() + QStringLiteral("/o.pdf"), pdfDeColores({Qt::red, Qt::green, Qt::blue, Qt::yellow}));
        const QString salida = tmp.path() + QStringLiteral("/impreso.pdf");
        {
            // The block ends this printer's life before the output is read, so the PDF it writes
            // is complete and closed by then.
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(salida);
            ImpresoraDelSistema::preparar(impresora, QStringLiteral("Fichas (4)"), pedido);
            QCOMPARE(impresora.docName(), QStringLiteral("Fichas (4)"));
            // The request's copies are set on the printer as well, although a PDF output does not
            // repeat pages by itself. The expected colours show that the drawing code repeats
            // them.
            QCOMPARE(impresora.copyCount(), pedido.copias);
            QCOMPARE(ImpresoraDelSistema::imprimirEn(impresora, origen), imprime);
        }
        // A refused request has no output to look at; its return value was already checked above.
        if (!imprime)
            return;
        const QList<PaginaPdf> paginas = leerPdf(contenidoArchivo(salida));
        QCOMPARE(paginas.size(), impreso.size());
        // 612 by 792 points is letter size: the printed pages keep the paper of the source.
        for (const PaginaPdf &p : paginas)
            QCOMPARE(p.tamano, QSizeF(612, 792));
        const QList<QColor> colores = coloresDe(salida);
        QCOMPARE(colores.size(), impreso.size());
        for (int i = 0; i < colores.size(); ++i) {
            const QColor &c = colores[i];
            const QColor &e = impreso[i];
            // Drawing to a PDF and rendering it again can shift a colour a little, so each channel
            // may be off by less than 40. The four colours differ from each other by 255 in at
            // least one channel, so none can pass for another.
            QVERIFY2(std::abs(c.red() - e.red()) < 40 && std::abs(c.green() - e.green()) < 40
                         && std::abs(c.blue() - e.blue()) < 40,
                     qPrintable(QStringLiteral("página %1: %2 en vez de %3").arg(i + 1).arg(c.name(), e.name())));
        }
    }

    void unArchivoQueNoEsPdfNoSeImprime()
    {
        QTemporaryDir tmp;
        QPrinter otra(QPrinter::HighResolution);
        otra.setOutputFormat(QPrinter::PdfFormat);
        otra.setOutputFileName(tmp.path() + QStringLiteral("/nada.pdf"));
        // The name ends in ".pdf" but the bytes are not a PDF: the content decides, and the answer
        // is false.
        QVERIFY(!ImpresoraDelSistema::imprimirEn(otra, escribir(tmp.path() + QStringLiteral("/x.pdf"), "hola")));
    }

    // The program's printer through the library it loads: the printers it
    // offers are the system's, and one that is not installed prints nothing.
    void laImpresoraDelProgramaUsaLasDelSistema()
    {
        ImpresoraDelPrograma impresora;
        const Impresora::Instaladas instaladas = impresora.instaladas();
        // Compared with what Qt reports on the same machine rather than with fixed names, so the
        // test holds on a computer without printers too, where both lists are empty.
        QCOMPARE(instaladas.nombres, QPrinterInfo::availablePrinterNames());
        QCOMPARE(instaladas.predeterminada, QPrinterInfo::defaultPrinterName());
        QTemporaryDir tmp;
        const QString archivo = escribir(tmp.path() + QStringLiteral("/f.pdf"), pdfDe(1));
        // The process id makes the name one that no installed printer can be expected to have, so
        // nothing reaches paper when the test runs on an office computer.
        const Impresora::Pedido pedido{QStringLiteral("Impresora que no existe %1").arg(QCoreApplication::applicationPid())};
        // Asked twice, first through the program's printer, which answers with a task, and then by
        // a direct call. Both must report a failure and not fall back to the default printer.
        QCOMPARE(esperar(impresora.imprimir(archivo, QStringLiteral("Ficha"), pedido)), Impresora::Resultado::Fallo);
        QCOMPARE(ImpresoraDelSistema::imprimir(archivo, QStringLiteral("Ficha"), pedido), Impresora::Resultado::Fallo);
    }

    // "Compartir": a copy where the user chose, which can then be opened.
    void guardarUnaCopiaYAbrirla()
    {
        Entorno e;
        const QByteArray contenido = pdfDe(2);
        auto vista = e.vista(e.archivo(QStringLiteral("ficha-A.pdf"), contenido));
        QTemporaryDir destino;
        QSignalSpy guardada(vista.get(), &VistaPreviaFichasViewModel::copiaGuardadaChanged);
        // A name without suffix gets ".pdf".
        vista->guardarCopia(QUrl::fromLocalFile(destino.path() + QStringLiteral("/Ficha VC-0042")));
        const QString copia = destino.path() + QStringLiteral("/Ficha VC-0042.pdf");
        // One change for the save: the view announces the copy once it exists, and the notice with
        // "abrir" depends on that address.
        QCOMPARE(guardada.size(), 1);
        QCOMPARE(vista->copiaGuardada(), QUrl::fromLocalFile(copia));
        QCOMPARE(vista->rutaLocal(vista->copiaGuardada()), copia);
        QCOMPARE(contenidoArchivo(copia), contenido);
        QVERIFY(vista->error().isEmpty());
        QVERIFY(!vista->hayReemplazoPendiente());

        vista->abrirCopia();
        // The opener gets the address of the copy, suffix included, and not that of the working
        // file.
        QCOMPARE(e.abiertos, QList<QUrl>{QUrl::fromLocalFile(copia)});
        // From here the opener answers false, and the view has to turn that into an error the user
        // can read.
        e.abrirFunciona = false;
        vista->abrirCopia();
        QCOMPARE(vista->error(), QStringLiteral("No se pudo abrir la copia guardada."));
    }

    // A file already at the chosen place is replaced only when the user says so.
    void nuncaReemplazaSinPreguntar()
    {
        Entorno e;
        const QByteArray contenido = pdfDe(1);
        auto vista = e.vista(e.archivo(QStringLiteral("ficha-B.pdf"), contenido));
        QTemporaryDir destino;
        // Contents that cannot be mistaken for a sheet, so each check below can tell whether the
        // file was touched.
        const QString ocupado = escribir(destino.path() + QStringLiteral("/mia.pdf"), "no tocar");
        QSignalSpy pendiente(vista.get(), &VistaPreviaFichasViewModel::reemplazoPendienteChanged);
        QSignalSpy guardada(vista.get(), &VistaPreviaFichasViewModel::copiaGuardadaChanged);

        vista->guardarCopia(QUrl::fromLocalFile(ocupado));
        // The chosen address is only kept as pending. Nothing has been written and no copy
        // announced until the user answers.
        QVERIFY(vista->hayReemplazoPendiente());
        QCOMPARE(vista->reemplazoPendiente(), QUrl::fromLocalFile(ocupado));
        QCOMPARE(contenidoArchivo(ocupado), QByteArray("no tocar"));
        QCOMPARE(guardada.size(), 0);

        vista->cancelarReemplazo();
        QVERIFY(!vista->hayReemplazoPendiente());
        QCOMPARE(contenidoArchivo(ocupado), QByteArray("no tocar"));
        QCOMPARE(guardada.size(), 0);

        // The same place is chosen again after the cancel, and the question must come back: a
        // refusal does not count as an answer for the next time.
        vista->guardarCopia(QUrl::fromLocalFile(ocupado));
        vista->confirmarReemplazo();
        QVERIFY(!vista->hayReemplazoPendiente());
        QCOMPARE(contenidoArchivo(ocupado), contenido);
        QCOMPARE(guardada.size(), 1);
        // Two questions, each one raised and then settled: set, cancelled, set, confirmed, which
        // makes 4 changes.
        QCOMPARE(pendiente.size(), 4);

        // Choosing the shown file itself copies nothing and loses nothing.
        vista->guardarCopia(vista->url());
        // The file exists, so the usual path would ask about replacing it. Being the source
        // itself, it is left alone without a question.
        QVERIFY(!vista->hayReemplazoPendiente());
        QCOMPARE(contenidoArchivo(vista->url().toLocalFile()), contenido);
    }

    void unaCopiaQueNoSePuedeGuardarLoDice()
    {
        Entorno e;
        auto vista = e.vista(e.archivo(QStringLiteral("ficha-C.pdf"), pdfDe(1)));
        // Two folder levels that do not exist. The save has to name the folder that is missing,
        // and it must not create it.
        const QString imposible = e.carpeta.path() + QStringLiteral("/no/existe/copia.pdf");
        vista->guardarCopia(QUrl::fromLocalFile(imposible));
        // The cause, in words for the user.
        QCOMPARE(vista->error(), QStringLiteral("No se pudo guardar la copia de la ficha en ") + imposible
                                     + QStringLiteral(": la carpeta ") + e.carpeta.path()
                                     + QStringLiteral("/no/existe no existe."));
        QVERIFY(!vista->hayCopiaGuardada());
        QVERIFY(!QFile::exists(imposible));
        // The next good save says so: the old failure goes.
        QTemporaryDir otra;
        // The same view is used on purpose: a good save has to clear the error left by the failed
        // one.
        vista->guardarCopia(QUrl::fromLocalFile(otra.path() + QStringLiteral("/copia.pdf")));
        QVERIFY(vista->hayCopiaGuardada());
        QVERIFY(vista->error().isEmpty());
    }

    // Without a Documents folder the dialog starts in the home folder, and
    // nothing is created for it.
    void laCarpetaSugeridaExiste()
    {
        Entorno e;
        auto vista = e.vista(e.archivo(QStringLiteral("ficha-E.pdf"), pdfDe(1)));
        QTemporaryDir hogar;
        // Kept so that the rest of the run gets its own home folder back. Entorno and the view are
        // built before the change, which leaves them out of it.
        const QByteArray antesHome = qgetenv("HOME");
        const QByteArray antesConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", hogar.path().toUtf8());
        // On Linux, Qt looks up the user's folders in the configuration folder as well. Moving
        // HOME alone could still lead to the real Documents folder.
        qputenv("XDG_CONFIG_HOME", (hogar.path() + QStringLiteral("/config")).toUtf8());
        const QString carpeta = vista->carpetaSugerida().toLocalFile();
        // Restored before the checks, since a failing QVERIFY leaves the function at once and
        // would leave later tests with the temporary home.
        qputenv("HOME", antesHome);
        qputenv("XDG_CONFIG_HOME", antesConfig);
        QVERIFY2(QFileInfo(carpeta).isDir(), qPrintable(carpeta));
        // The home folder is as empty as when it was made: asking for a suggestion creates neither
        // Documents nor anything else.
        QCOMPARE(QDir(hogar.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The suggested file and the save dialog's title say what the file holds,
    // never the working file's own name.
    void nombreYCarpetaSugeridos_data()
    {
        QTest::addColumn<int>("paginas");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("una ficha") << 1 << QString() << "Ficha.pdf" << "Guardar una copia de la ficha";
        QTest::newRow("varias fichas") << 3 << QString() << "Fichas (3).pdf" << "Guardar una copia de las fichas";
        // A document name given by the caller replaces the wording for sheets, and the page count
        // with it: 2 pages still give "Estado de cuenta.pdf".
        QTest::newRow("estado de cuenta") << 2 << "Estado de cuenta" << "Estado de cuenta.pdf"
                                          << "Guardar una copia del estado de cuenta";
    }
    void nombreYCarpetaSugeridos()
    {
        QFETCH(int, paginas);
        QFETCH(QString, documento);
        QFETCH(QString, nombre);
        QFETCH(QString, titulo);
        Entorno e;
        // A working name with a long identifier, to show that none of it reaches the suggestion.
        auto vista = e.vista(e.archivo(QStringLiteral("ficha-0F3A9C1E-1B2D-4C5E-8F70-A1B2C3D4E5F6.pdf"), pdfDe(paginas)));
        // The first two rows pass an empty text, which keeps the wording based on the number of
        // sheets.
        vista->setDocumento(documento);
        QCOMPARE(vista->nombreSugerido(), nombre);
        QCOMPARE(vista->tituloGuardar(), titulo);
        QCOMPARE(vista->archivoSugerido().toLocalFile(), vista->carpetaSugerida().toLocalFile() + QLatin1Char('/') + nombre);
    }

    // The factory with vehicles: branding fetched, sheets generated, then shown.
    void lasFichasDeVariosVehiculosConLaMarca_data()
    {
        QTest::addColumn<int>("statusMarca");
        QTest::addColumn<bool>("conNombre");
        QTest::newRow("con la marca") << 200 << true;
        // A failing branding request must not stop the sheets: they are made all the same, only
        // without the company's name.
        QTest::newRow("sin la marca") << 500 << false;
    }
    void lasFichasDeVariosVehiculosConLaMarca()
    {
        QFETCH(int, statusMarca);
        QFETCH(bool, conNombre);
        Entorno e;
        e.banco.servidor.cuando("GET", QStringLiteral("/v1/empresa/marca"),
                                RespuestaPrueba::json(R"({"id":"emp-17","nombre":"Autos del Valle","colorMarca":"#0B5FA5",
                                                          "estiloFicha":"ESTANDAR"})",
                                                      statusMarca));
        VehiculoListado uno = jettaDePrueba();
        // The second vehicle starts as a copy of the first and gets its own reference, which is
        // what tells the two pages apart below.
        VehiculoListado dos = jettaDePrueba();
        dos.ref = QStringLiteral("VC-0043");
        dos.technical->motor = QStringLiteral("2.0");
        dos.technical->cilindros = 4;
        dos.technical->transmision = QStringLiteral("MANUAL");
        dos.technical->combustible = QStringLiteral("GASOLINA");
        dos.technical->rendimientoCombustible = QStringLiteral("14 km/l");
        dos.trim.reset();
        dos.model.id.reset();
        uno.trim.reset();
        uno.model.id.reset(); // no catalogue request for either
        // Three values go in and two sheets come out: the text between the vehicles is not a
        // vehicle and is skipped, as can happen with a mixed list from QML.
        std::unique_ptr<VistaPreviaFichasViewModel> vista(e.app->inventario()->nuevasFichas(
            {QVariant::fromValue(uno), QStringLiteral("no es un vehículo"), QVariant::fromValue(dos)}));
        // The factory returns while the work is still going on, so the view can be shown at once
        // with no file yet.
        QVERIFY(vista->generando());
        QVERIFY(!vista->hayArchivo());
        QTRY_VERIFY(vista->hayArchivo());
        QVERIFY(!vista->generando());
        QVERIFY(vista->error().isEmpty());
        QCOMPARE(vista->titulo(), QStringLiteral("2 fichas"));
        // Sheets generated here are suggested without a number, unlike the preview of an existing
        // file, whose suggestion carries it, as in "Fichas (3).pdf".
        QCOMPARE(vista->nombreSugerido(), QStringLiteral("Fichas.pdf"));
        // Branding is the one request made for both sheets together; it is not asked for again
        // with each vehicle.
        QCOMPARE(e.banco.servidor.peticiones().size(), 1);
        QCOMPARE(e.banco.servidor.ultima().ruta, QStringLiteral("/v1/empresa/marca"));
        const QList<PaginaPdf> paginas = leerPdf(contenidoArchivo(vista->url().toLocalFile()));
        QCOMPARE(paginas.size(), 2);
        // The pages follow the order in which the vehicles were given.
        QVERIFY(paginas[0].tiene(QStringLiteral("VC-0042")));
        QVERIFY(paginas[1].tiene(QStringLiteral("VC-0043")));
        // The sheet prints the name in capitals, hence the text searched for. It must be missing
        // when the branding request failed.
        QCOMPARE(paginas[0].tiene(QStringLiteral("AUTOS DEL VALLE")), conNombre);
        // The file lives in the application's private folder, not in the shared temporary one.
        QVERIFY(!vista->url().toLocalFile().startsWith(QDir::tempPath() + QStringLiteral("/ficha-")));
        QCOMPARE(QFileInfo(vista->url().toLocalFile()).absolutePath(), *e.app->fichas().carpeta().ruta());
    }

    void unaGeneracionFallidaLoDice()
    {
        // Put together by hand instead of through Entorno, because the generator needs a private
        // folder that cannot be used.
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/empresa/marca"), RespuestaPrueba::json("{}", 500));
        QTemporaryDir tmp;
        // A plain file where a folder is expected: no folder can be made inside it, so the
        // generator has nowhere to write the sheet.
        const QString noEsCarpeta = escribir(tmp.path() + QStringLiteral("/archivo"), "x");
        CatalogRepositoryImpl catalogo(banco.cliente.get());
        EmpresaRepositoryImpl empresa(banco.cliente.get());
        CarpetaPrivada carpeta(QStringLiteral("fichas"), {noEsCarpeta});
        // The image loader answers with no image each time, so the failure can come only from the
        // folder.
        FichaVehiculoPDFGenerator generador(
            catalogo, [](std::optional<QString>) -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; },
            carpeta);
        ImpresoraQueGraba impresora;
        // The view gets bare pointers, so the generator, the repository and the printer are
        // declared before it and outlive it.
        VistaPreviaFichasViewModel vista({&generador, &empresa, &impresora, {}});
        esperar(vista.generar({jettaDePrueba()}));
        QCOMPARE(vista.error(), QStringLiteral("No se pudo generar la ficha. Intenta de nuevo."));
        QVERIFY(!vista.generando());
        QVERIFY(!vista.hayArchivo());
        // With no file to print, the same two steps still run to their end, but no job may reach
        // the printer.
        vista.imprimir();
        esperar(vista.imprimirConOpciones());
        QVERIFY(impresora.trabajos.isEmpty());
    }

    void lasHojasDeVentaDeLaAplicacion()
    {
        Entorno e;
        const QVariant jetta = QVariant::fromValue(jettaDePrueba());
        // The two factories differ in what their sheet does: this one records a sale and has a
        // fixed button text, while nuevoVendidoPor below takes the name, price and button text
        // from its caller and records nothing.
        std::unique_ptr<VendidoPorViewModel> venta(e.app->inventario()->nuevaVenta(jetta));
        QCOMPARE(venta->tituloAuto(), QStringLiteral("Volkswagen Jetta 2021 · VC-0042"));
        QCOMPARE(venta->textoBoton(), QStringLiteral("Guardar"));
        QVERIFY(venta->registraVenta());
        std::unique_ptr<VendidoPorViewModel> edicion(
            e.app->inventario()->nuevoVendidoPor(jetta, QStringLiteral("Ana"), QStringLiteral("1500"), QStringLiteral("Listo")));
        QCOMPARE(edicion->textoBoton(), QStringLiteral("Listo"));
        QVERIFY(!edicion->registraVenta());
        // Loading the sellers finishes before the checks, so they also show that the loaded list
        // does not overwrite the name and price given.
        esperar(edicion->cargarVendedoresTarea());
        QCOMPARE(edicion->nombre(), QStringLiteral("Ana"));
        QCOMPARE(edicion->precio(), QStringLiteral("1500"));
        // The factories are made for QML, where the engine frees the object once it is unused. In
        // this test no QML holds it, so the unique_ptr is what deletes it.
        QCOMPARE(QQmlEngine::objectOwnership(edicion.get()), QQmlEngine::JavaScriptOwnership);
    }

    // The sale sheet on the real window, from a row's menu: the sellers the
    // server knows are offered, what is missing is named, a price that cannot
    // be read is pointed out, and a suggestion is taken by a click.
    void laHojaDeVentaEnLaVentana()
    {
        VentanaPrueba v;
        // Set before the window opens, so the answer is ready when the sheet asks for it. Its two
        // names are the 2 suggestions expected below.
        v.demo.cuando("GET", QStringLiteral("/v1/inventory/vendedores"),
                      RespuestaPrueba::json(R"(["Ana López","Autos del Valle"])"));
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))));
        QQuickItem *fila = VentanaPrueba::filaEn(v.esperarItem(QStringLiteral("listaInventario")), 0);
        QVERIFY(fila);
        // Kept now, while the row is at hand: the request at the end must go to this very vehicle.
        const QString id = fila->property("vehiculoId").toString();
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionVendido"))));

        QQuickItem *sugerencias = v.esperarItem(QStringLiteral("sugerencias"));
        QVERIFY(sugerencias);
        QVERIFY(v.esperar([&] { return sugerencias->property("count").toInt() == 2; }));
        QQuickItem *confirmar = v.buscar(QStringLiteral("botonConfirmar"));
        QCOMPARE(confirmar->property("text").toString(), QStringLiteral("Guardar"));
        // Off from the start, with the notice naming both missing fields; choosing a name alone is
        // not enough.
        QVERIFY(!confirmar->isEnabled());
        QCOMPARE(v.buscar(QStringLiteral("faltantes"))->property("text").toString(), QStringLiteral("Falta: nombre, precio."));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Ana López"))));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("campoNombre"))->property("text").toString() == QStringLiteral("Ana López"); }));
        QVERIFY(v.esperar([&] { return sugerencias->property("count").toInt() == 0 || !sugerencias->isVisible(); })); // the chosen name leaves the list

        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPrecio"))));
        v.escribir(QStringLiteral("abc"));
        QVERIFY(v.esperarItem(QStringLiteral("avisoPrecio")));
        QVERIFY(!confirmar->isEnabled());
        // Selects what was typed so that the next text replaces "abc" instead of being added to
        // it.
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        // A thousands separator is a normal way to write a price, so it must be accepted and the
        // notice must go.
        v.escribir(QStringLiteral("250,000"));
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        QVERIFY(!v.buscar(QStringLiteral("avisoPrecio")));
        v.captura(QStringLiteral("vendido.png"));
        QVERIFY(v.clic(confirmar));
        // Exactly one request: a second one would mean that a single click recorded the sale
        // twice.
        QVERIFY(v.esperar([&] { return v.demo.cuantas("PATCH", QStringLiteral("/v1/inventory/") + id) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));
        // Warnings that QML gave along the way fail the test even when each step worked.
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The preview on the real window: its title, "Imprimir" to the printer,
    // "Compartir" through the file dialog onto an existing file (which asks
    // first), the saved copy opened, "Cerrar".
    // Pages are drawn on the image reader's thread from the view's own
    // document. A view that goes while pages are being drawn leaves its
    // document alive until the reader has answered a request made after it
    // went; then the document is freed.
    void elDocumentoDeUnaVistaCerradaEsperaAlLector()
    {
        QTemporaryDir tmp;
        // Four pages, so that several are likely to be waiting to be drawn when the view goes.
        const QString archivo = escribir(tmp.path() + QStringLiteral("/varias.pdf"), pdfDe(4));
        QQmlEngine motor;
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent componente(&motor);
        componente.setData("import QtQuick\nWindow { width: 1400; height: 900; visible: true }",
                           QUrl(QStringLiteral("qrc:/prueba/Ventana.qml")));
        std::unique_ptr<QObject> ventana(componente.create());
        auto *window = qobject_cast<QQuickWindow *>(ventana.get());
        QVERIFY2(window, qPrintable(componente.errorString()));
        QQmlComponent paginas(&motor);
        paginas.setData("import VelocaraInventario\nPaginasFichasPdf { width: 1400; height: 900 }",
                        QUrl(QStringLiteral("qrc:/prueba/Paginas.qml")));
        // The instance that belongs to this engine, and so the same one the views created from
        // `paginas` use; its count tells how many documents are still held.
        auto *retiro = motor.singletonInstance<RetiroPdf *>(qmlTypeId("VelocaraInventario", 1, 0, "RetiroPdf"));
        QVERIFY(retiro);

        // These pointers turn null when their document is deleted, which is how the test sees the
        // moment of release without owning anything.
        QList<QPointer<QObject>> documentos;
        for (int vez = 0; vez < 12; ++vez) {
            auto *vista = qobject_cast<QQuickItem *>(
                paginas.createWithInitialProperties({{QStringLiteral("fuente"), QUrl::fromLocalFile(archivo)}}));
            QVERIFY2(vista, qPrintable(paginas.errorString()));
            // Without a place in a shown window the pages would not be drawn, and there would be
            // no reader to wait for.
            vista->setParentItem(window->contentItem());
            QPointer<QObject> documento = vista->property("document").value<QObject *>();
            QVERIFY(documento);
            documentos << documento;
            QVERIFY(VentanaPrueba::esperar([&] { return documento->property("status").toInt() == 2; })); // Ready
            // Resized as a window being opened is: the pages are asked for
            // again at each scale, and the view goes at some point of that.
            for (int ancho = 1400; ancho > 600; ancho -= 200) {
                vista->setWidth(ancho);
                // The widths are 1400, 1200, 1000 and 800, with a wait of 0 to 3 ms after each one
                // depending on the round. Twelve rounds give each wait three times, so the view
                // goes at different points of the drawing.
                QTest::qWait(vez % 4);
            }
            delete vista;
            // Right after the view is deleted its document must still exist, since the reader's
            // thread may be using it.
            QVERIFY(!documento.isNull());
        }
        // Waiting lets the reader's answers arrive. The count reaching 0 says that the documents
        // were let go, and the loop below that they were really deleted and not just forgotten.
        QVERIFY(VentanaPrueba::esperar([&] { return retiro->retenidos() == 0; }, 20000));
        for (const QPointer<QObject> &d : documentos)
            QVERIFY(d.isNull());
    }

    void laVistaPreviaEnLaVentana()
    {
        VentanaPrueba v;
        ImpresoraQueGraba *impresora = impresoraQueGraba(v);
        QList<QUrl> abiertos;
        // Takes the place of the system's opener, so no outside program starts during the test and
        // the address asked for can be compared.
        v.app->fichas().abrir = [&abiertos](const QUrl &u) {
            abiertos << u;
            return true;
        };
        QVERIFY2(abrirFichasDe(v, 2), qPrintable(v.ultimoError + v.avisos()));
        QQuickItem *titulo = v.esperarItem(QStringLiteral("tituloFichas"));
        QVERIFY2(titulo, qPrintable(v.avisos()));
        QCOMPARE(titulo->property("text").toString(), QStringLiteral("2 fichas"));
        QQuickItem *compartir = v.buscar(QStringLiteral("botonCompartir"));

        // "Imprimir" and Ctrl+P open the print dialog; it prints only when
        // accepted (Enter: its first choices), under the sheets' job name.
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonImprimir"))));
        QVERIFY(v.esperarItem(QStringLiteral("tituloImprimir")));
        // Leaving with Escape must not print; the empty list of jobs is checked after the dialog
        // has been opened a second time.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloImprimir")); }));
        v.tecla(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(v.esperarItem(QStringLiteral("tituloImprimir")));
        QVERIFY(impresora->trabajos.isEmpty());
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return impresora->trabajos.size() == 1; }));
        QCOMPARE(impresora->trabajos.first().nombre, QStringLiteral("Fichas (2)"));
        QCOMPARE(textoDe(impresora->trabajos.first().pedido), QStringLiteral("Recepción ×1 todas"));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloImprimir")); }));

        // A file of the suggested name already sits in the suggested folder.
        QObject *previa = v.ventana->findChild<QObject *>(QStringLiteral("vistaPreviaFichas"));
        QVERIFY(previa);
        auto *modelo = previa->property("modelo").value<QObject *>();
        QVERIFY(modelo);
        const QString carpeta = modelo->property("carpetaSugerida").toUrl().toLocalFile();
        const QString sugerido = modelo->property("archivoSugerido").toUrl().fileName();
        QVERIFY(!carpeta.isEmpty() && !sugerido.isEmpty());
        // The suggested folder is one the user has: nothing is made for the dialog.
        QVERIFY(QFileInfo(carpeta).isDir());
        // Puts a file where the copy would go, so that saving has to ask first. Its contents,
        // "viejo", are compared before and after the answer.
        const QString ocupado = escribir(carpeta + QLatin1Char('/') + sugerido, "viejo");

        QVERIFY(v.clic(compartir));
        QVERIFY(v.esperarTexto(QStringLiteral("Guardar una copia de las fichas")));
        QVERIFY(v.esperarTexto(sugerido)); // the name field holds the suggestion
        // The dialog's "Guardar" (a click that lands while the dialog still
        // opens is lost: the user clicks again).
        QQuickItem *reemplazar = nullptr;
        // Up to three tries, each waiting 1.5 seconds for the question to show; it stops as soon
        // as the question is there, so "Guardar" is not clicked again behind it.
        for (int vez = 0; vez < 3 && !reemplazar; ++vez) {
            QQuickItem *guardar = botonDeDialogo(v, QStringLiteral("Guardar"));
            if (guardar)
                QVERIFY(v.clic(guardar));
            reemplazar = v.esperarItem(QStringLiteral("botonReemplazar"), 1500);
        }
        QVERIFY2(reemplazar, qPrintable(v.avisos()));
        QCOMPARE(contenidoArchivo(ocupado), QByteArray("viejo")); // asked, not yet written
        QVERIFY(v.clic(reemplazar));
        // Polled, since the write follows the click. A start of "%PDF" is enough to know that the
        // old text was replaced by the sheets.
        QVERIFY(v.esperar([&] { return contenidoArchivo(ocupado).startsWith("%PDF"); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAbrirCopia"))));
        QVERIFY(v.esperar([&] { return abiertos == QList<QUrl>{QUrl::fromLocalFile(ocupado)}; }));

        // Another name typed in the dialog: the copy is written under it.
        QVERIFY(v.clic(compartir));
        // The name field is found by the text it holds, so the dialog must have been filled with
        // the suggestion again after the first save.
        QQuickItem *nombre = v.esperarTexto(sugerido);
        QVERIFY(nombre);
        QVERIFY(v.clic(nombre));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("otra-copia"));
        const QString otra = carpeta + QStringLiteral("/otra-copia.pdf");
        // The name was typed without a suffix, so the file to wait for has ".pdf" added. Its
        // existence is what ends the tries here, because a free name raises no question.
        for (int vez = 0; vez < 3 && !QFileInfo::exists(otra); ++vez) {
            if (QQuickItem *guardar = botonDeDialogo(v, QStringLiteral("Guardar")))
                QVERIFY(v.clic(guardar));
            v.esperar([&] { return QFileInfo::exists(otra); }, 1500);
        }
        QVERIFY2(contenidoArchivo(otra).startsWith("%PDF"), qPrintable(otra));
        QVERIFY(!v.buscar(QStringLiteral("errorFichas")));
        // The notice of the saved copy goes with Escape.
        if (v.esperarItem(QStringLiteral("botonAbrirCopia"), 2000)) {
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonAbrirCopia")); }));
        }

        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloFichas")); }));
        // Ctrl+P on the inventory, with vehicles chosen, makes their sheets again.
        QVERIFY(v.esperarItem(QStringLiteral("botonImprimirFicha")));
        v.tecla(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(v.esperarItem(QStringLiteral("tituloFichas"), 20000));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloFichas")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The print dialog on the window: a printer other than the default, two
    // copies and pages 2 to 3 of four, chosen with the mouse alone or with
    // the keyboard alone, are what goes to the printer; the dialog closes and
    // the focus is back on the preview's "Imprimir". A failed print says so.
    void imprimirDesdeElDialogo_data()
    {
        QTest::addColumn<bool>("porTeclado");
        QTest::addColumn<Impresora::Resultado>("resultado");
        QTest::addColumn<QString>("error");
        QTest::newRow("con el ratón") << false << Impresora::Resultado::Impreso << "";
        QTest::newRow("con el teclado") << true << Impresora::Resultado::Impreso << "";
        QTest::newRow("una impresión que falla")
            << false << Impresora::Resultado::Fallo << "No se pudo imprimir la ficha.";
    }
    void imprimirDesdeElDialogo()
    {
        QFETCH(bool, porTeclado);
        QFETCH(Impresora::Resultado, resultado);
        QFETCH(QString, error);
        VentanaPrueba v;
        ImpresoraQueGraba *impresora = impresoraQueGraba(v);
        // Set before the preview opens; the choices made in the dialog are the same in the three
        // rows and only the outcome changes.
        impresora->resultado = resultado;
        QVERIFY2(abrirFichasDe(v, 4), qPrintable(v.ultimoError + v.avisos()));
        if (porTeclado)
            v.tecla(Qt::Key_P, Qt::ControlModifier);
        else
            QVERIFY(v.clic(QStringLiteral("botonImprimir")));
        QQuickItem *titulo = v.esperarItem(QStringLiteral("tituloImprimir"));
        QVERIFY2(titulo, qPrintable(v.avisos()));
        QCOMPARE(titulo->property("text").toString(), QStringLiteral("Imprimir"));
        QQuickItem *campoImpresora = v.esperarItem(QStringLiteral("campoImpresora"));
        QVERIFY(campoImpresora);
        QCOMPARE(campoImpresora->property("currentText").toString(), QStringLiteral("Recepción"));
        // The total shown comes from the document's pages, 4 sheets here, and it is the limit that
        // the range is checked against.
        QCOMPARE(v.buscar(QStringLiteral("totalPaginas"))->property("text").toString(), QStringLiteral("de 4"));
        QQuickItem *intervalo = v.buscar(QStringLiteral("paginasIntervalo"));
        QVERIFY(!intervalo->property("checked").toBool());
        v.captura(QStringLiteral("dialogo_imprimir.png"));

        if (porTeclado) {
            // Each field in reading order; the printer list has the focus first.
            auto enfocado = [&](const char *nombre) {
                // The focus may sit on an item inside the control, such as its text input, so
                // being within the named field is what counts.
                return v.esperar([&] { return VentanaPrueba::dentroDe(v.foco(), v.buscar(QLatin1String(nombre))); });
            };
            QVERIFY(enfocado("campoImpresora"));
            // One step down from "Recepción" reaches "Oficina", the second name in the list.
            v.tecla(Qt::Key_Down);
            v.tab();
            QVERIFY(enfocado("campoCopias"));
            // Up adds one copy to the starting 1, which gives the "×2" expected at the end.
            v.tecla(Qt::Key_Up);
            v.tab();
            QVERIFY(enfocado("paginasTodas"));
            v.tab();
            QVERIFY(enfocado("paginasIntervalo"));
            // Tab only moves the focus; Space is what turns the range on.
            v.tecla(Qt::Key_Space);
            v.tab();
            QVERIFY(enfocado("campoDesde"));
            // Selects the number in the field first. Typing "2" next to the starting 1 would ask
            // for page 12 or 21.
            v.tecla(Qt::Key_A, Qt::ControlModifier);
            v.escribir(QStringLiteral("2"));
            v.tab();
            QVERIFY(enfocado("campoHasta"));
            // The number typed and Enter at once: the dialog prints what was typed.
            v.tecla(Qt::Key_A, Qt::ControlModifier);
            v.escribir(QStringLiteral("3"));
            v.tecla(Qt::Key_Return);
        } else {
            QVERIFY(v.clic(campoImpresora));
            QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Oficina"))));
            QVERIFY(v.esperar([&] { return campoImpresora->property("currentText").toString() == QStringLiteral("Oficina"); }));
            // One click on each arrow makes the same choices as the keys: copies from 1 to 2,
            // start from 1 to 2, end from 4 to 3.
            QVERIFY(v.clic(flechaDe(v.buscar(QStringLiteral("campoCopias")), "up")));
            QVERIFY(v.clic(intervalo));
            QVERIFY(v.clic(flechaDe(v.buscar(QStringLiteral("campoDesde")), "up")));
            QVERIFY(v.clic(flechaDe(v.buscar(QStringLiteral("campoHasta")), "down")));
            QVERIFY(v.clic(QStringLiteral("botonAceptarImpresion")));
        }
        QVERIFY2(v.esperar([&] { return impresora->trabajos.size() == 1; }), qPrintable(v.avisos()));
        QCOMPARE(impresora->trabajos.first().nombre, QStringLiteral("Fichas (4)"));
        QCOMPARE(textoDe(impresora->trabajos.first().pedido), QStringLiteral("Oficina ×2 2–3"));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloImprimir")); }));
        // Without the focus back on the button, a user of the keyboard would lose their place each
        // time the dialog closes.
        QVERIFY(v.esperar([&] { return v.foco() == v.buscar(QStringLiteral("botonImprimir")); }));
        if (error.isEmpty()) {
            QVERIFY(!v.buscar(QStringLiteral("errorFichas")));
        } else {
            QQuickItem *aviso = v.esperarItem(QStringLiteral("errorFichas"));
            QVERIFY(aviso);
            QCOMPARE(aviso->property("text").toString(), error);
        }
        // Checked again after the dialog has closed and any error has shown: accepting once must
        // send a single job.
        QCOMPARE(impresora->trabajos.size(), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // What the dialog cannot print it says in words, and its "Imprimir" is
    // off: a page past the document's last, or no printer installed. Escape
    // closes it, nothing printed, the focus back on the preview.
    void elDialogoDiceLoQueNoSePuedeImprimir_data()
    {
        QTest::addColumn<QStringList>("impresoras");
        QTest::addColumn<bool>("pasarDeLaUltima");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("una página después de la última")
            << QStringList{QStringLiteral("Recepción")} << true
            << "El documento tiene 4 páginas: elige de la 1 a la 4.";
        QTest::newRow("sin impresoras") << QStringList() << false << "No hay impresoras instaladas en este equipo.";
    }
    void elDialogoDiceLoQueNoSePuedeImprimir()
    {
        QFETCH(QStringList, impresoras);
        QFETCH(bool, pasarDeLaUltima);
        QFETCH(QString, aviso);
        VentanaPrueba v;
        ImpresoraQueGraba *impresora = impresoraQueGraba(v);
        // The default is left empty in both rows, so the row with one printer also relies on the
        // first of the list being taken.
        impresora->lista = {impresoras, QString()};
        QVERIFY2(abrirFichasDe(v, 4), qPrintable(v.ultimoError + v.avisos()));
        QVERIFY(v.clic(QStringLiteral("botonImprimir")));
        QVERIFY(v.esperarItem(QStringLiteral("tituloImprimir")));
        QQuickItem *aceptar = v.esperarItem(QStringLiteral("botonAceptarImpresion"));
        QVERIFY(aceptar);
        // With no printers there is nothing to choose from, so the field itself is off too.
        QCOMPARE(v.buscar(QStringLiteral("campoImpresora"))->isEnabled(), !impresoras.isEmpty());
        if (pasarDeLaUltima) {
            // Checked before the click on the arrow, so that the notice and the disabled button
            // below can only come from that click.
            QVERIFY(aceptar->isEnabled());
            // The end starts at 4, the last page, and one step up makes it 5. The field lets the
            // number pass the limit so that the dialog can explain what is wrong.
            QVERIFY(v.clic(flechaDe(v.buscar(QStringLiteral("campoHasta")), "up")));
        }
        QQuickItem *texto = v.esperarTexto(aviso);
        QVERIFY2(texto, qPrintable(v.buscar(QStringLiteral("avisoImprimir"))->property("text").toString()));
        // The text must be in the dialog's own notice and not in some other item that happens to
        // read the same.
        QCOMPARE(texto->objectName(), QStringLiteral("avisoImprimir"));
        QVERIFY(!aceptar->isEnabled());
        // A click on the disabled button is reported as not made, and the empty list of jobs at
        // the end confirms that it had no effect.
        QVERIFY(!v.clic(aceptar));
        v.captura(QStringLiteral("dialogo_imprimir_aviso.png"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloImprimir")); }));
        QVERIFY(v.esperar([&] { return v.foco() == v.buscar(QStringLiteral("botonImprimir")); }));
        QVERIFY(impresora->trabajos.isEmpty());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestVistaPreviaFichas)

} // namespace tst_vistapreviafichas

#include "tst_vistapreviafichas.moc"
