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

#include <QGuiApplication>
#include <QDir>
#include <QPrinter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
Q_DECLARE_METATYPE(Impresora::Resultado)

namespace tst_vistapreviafichas {

namespace {
class ImpresoraQueGraba : public Impresora
{
public:
    Resultado resultado = Resultado::Impreso;
    QList<QPair<QString, QString>> trabajos; // file and job name

    Resultado imprimir(const QString &archivo, const QString &trabajo) override
    {
        trabajos.append({archivo, trabajo});
        return resultado;
    }
};

QString escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("No se pudo escribir %s", qPrintable(ruta));
    return ruta;
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A shown button whose label reads `texto` once its mnemonic mark is left out
// ("&Guardar" is drawn "Guardar").
QQuickItem *botonEn(QQuickItem *raiz, const QString &texto)
{
    if (!raiz || !raiz->isVisible())
        return nullptr;
    if (raiz->inherits("QQuickAbstractButton") && raiz->property("text").toString().remove(QLatin1Char('&')) == texto)
        return raiz;
    for (QQuickItem *hijo : raiz->childItems())
        if (QQuickItem *b = botonEn(hijo, texto))
            return b;
    return nullptr;
}
QQuickItem *botonDeDialogo(VentanaPrueba &v, const QString &texto)
{
    QQuickItem *boton = nullptr;
    VentanaPrueba::esperar([&] { return (boton = botonEn(v.ventana->contentItem(), texto)) != nullptr; });
    return boton;
}

// The row of a list at `indice`, once the list has drawn it.
QQuickItem *filaEn(QQuickItem *lista, int indice)
{
    QQuickItem *fila = nullptr;
    VentanaPrueba::esperar([&] {
        if (lista)
            QMetaObject::invokeMethod(lista, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, indice));
        return fila != nullptr;
    });
    return fila;
}

QByteArray pdfDe(int paginas)
{
    QList<VehiculoListado> vehiculos;
    for (int i = 0; i < paginas; ++i)
        vehiculos << jettaDePrueba();
    return FichaVehiculoPDFGenerator::renderizar(vehiculos, QList<FichaVehiculoPDFGenerator::Datos>(paginas, datosCompletos()),
                                                 recursosDePrueba(ficha::Plantilla::Estandar));
}

// The application over an in-memory account store and the recording server,
// with a recording printer and opener.
struct Entorno
{
    QTemporaryDir carpeta;
    BancoDePruebas banco;
    ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                  carpeta.path() + QStringLiteral("/c.json"))};
    std::unique_ptr<Aplicacion> app;
    ImpresoraQueGraba *impresora = nullptr;
    QList<QUrl> abiertos;
    bool abrirFunciona = true;

    Entorno()
    {
        banco.cliente->setCredentialsProvider([this] { return banco.perfil; });
        app = std::make_unique<Aplicacion>(repo, banco.monitor, *banco.cliente);
        Aplicacion::establecerInstancia(app.get());
        auto grabadora = std::make_unique<ImpresoraQueGraba>();
        impresora = grabadora.get();
        app->fichas().impresora = std::move(grabadora);
        app->fichas().abrir = [this](const QUrl &u) {
            abiertos << u;
            return abrirFunciona;
        };
    }

    // The preview of a file, owned by the test.
    std::unique_ptr<VistaPreviaFichasViewModel> vista(const QString &archivo)
    {
        return std::unique_ptr<VistaPreviaFichasViewModel>(
            app->inventario()->nuevaVistaPreviaFichas(QUrl::fromLocalFile(archivo)));
    }
    QString archivo(const QString &nombre, const QByteArray &bytes)
    {
        return escribir(carpeta.path() + QLatin1Char('/') + nombre, bytes);
    }
};
} // namespace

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
        auto vista = e.vista(ruta);
        QCOMPARE(vista->paginas(), paginas);
        QCOMPARE(vista->titulo(), titulo);
        QCOMPARE(vista->nombreTrabajo(), trabajo);
        QVERIFY(vista->hayArchivo());

        // Printing hands the file over as it is, even one that does not open.
        vista->imprimir();
        QCOMPARE(e.impresora->trabajos.size(), 1);
        QCOMPARE(e.impresora->trabajos.first(), qMakePair(ruta, trabajo));
        QVERIFY(vista->error().isEmpty());
        QCOMPARE(leer(ruta), contenido);
    }

    void imprimirQueFallaLoDice_data()
    {
        QTest::addColumn<Impresora::Resultado>("resultado");
        QTest::addColumn<QString>("error");
        QTest::newRow("impreso") << Impresora::Resultado::Impreso << "";
        QTest::newRow("cancelado") << Impresora::Resultado::Cancelado << "";
        QTest::newRow("falla") << Impresora::Resultado::Fallo << "No se pudo imprimir la ficha.";
    }
    void imprimirQueFallaLoDice()
    {
        QFETCH(Impresora::Resultado, resultado);
        QFETCH(QString, error);
        Entorno e;
        e.impresora->resultado = resultado;
        auto vista = e.vista(e.archivo(QStringLiteral("f.pdf"), pdfDe(1)));
        vista->imprimir();
        QCOMPARE(vista->error(), error);
    }

    // The printer's own drawing: every page onto the paper, in order.
    void imprimeCadaPaginaEnElPapel()
    {
        QTemporaryDir tmp;
        const QString origen = escribir(tmp.path() + QStringLiteral("/o.pdf"), pdfDe(3));
        const QString salida = tmp.path() + QStringLiteral("/impreso.pdf");
        {
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(salida);
            impresora.setPageSize(QPageSize(QPageSize::Letter));
            impresora.setFullPage(true);
            QVERIFY(ImpresoraDelSistema::imprimirEn(impresora, origen));
        }
        const QList<PaginaPdf> paginas = leerPdf(leer(salida));
        QCOMPARE(paginas.size(), 3);
        for (const PaginaPdf &p : paginas)
            QCOMPARE(p.tamano, QSizeF(612, 792));

        QPrinter otra(QPrinter::HighResolution);
        otra.setOutputFormat(QPrinter::PdfFormat);
        otra.setOutputFileName(tmp.path() + QStringLiteral("/nada.pdf"));
        QVERIFY(!ImpresoraDelSistema::imprimirEn(otra, escribir(tmp.path() + QStringLiteral("/x.pdf"), "hola")));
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
        QCOMPARE(guardada.size(), 1);
        QCOMPARE(vista->copiaGuardada(), QUrl::fromLocalFile(copia));
        QCOMPARE(vista->rutaLocal(vista->copiaGuardada()), copia);
        QCOMPARE(leer(copia), contenido);
        QVERIFY(vista->error().isEmpty());
        QVERIFY(!vista->hayReemplazoPendiente());

        vista->abrirCopia();
        QCOMPARE(e.abiertos, QList<QUrl>{QUrl::fromLocalFile(copia)});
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
        const QString ocupado = escribir(destino.path() + QStringLiteral("/mia.pdf"), "no tocar");
        QSignalSpy pendiente(vista.get(), &VistaPreviaFichasViewModel::reemplazoPendienteChanged);
        QSignalSpy guardada(vista.get(), &VistaPreviaFichasViewModel::copiaGuardadaChanged);

        vista->guardarCopia(QUrl::fromLocalFile(ocupado));
        QVERIFY(vista->hayReemplazoPendiente());
        QCOMPARE(vista->reemplazoPendiente(), QUrl::fromLocalFile(ocupado));
        QCOMPARE(leer(ocupado), QByteArray("no tocar"));
        QCOMPARE(guardada.size(), 0);

        vista->cancelarReemplazo();
        QVERIFY(!vista->hayReemplazoPendiente());
        QCOMPARE(leer(ocupado), QByteArray("no tocar"));
        QCOMPARE(guardada.size(), 0);

        vista->guardarCopia(QUrl::fromLocalFile(ocupado));
        vista->confirmarReemplazo();
        QVERIFY(!vista->hayReemplazoPendiente());
        QCOMPARE(leer(ocupado), contenido);
        QCOMPARE(guardada.size(), 1);
        QCOMPARE(pendiente.size(), 4);

        // Choosing the shown file itself copies nothing and loses nothing.
        vista->guardarCopia(vista->url());
        QVERIFY(!vista->hayReemplazoPendiente());
        QCOMPARE(leer(vista->url().toLocalFile()), contenido);
    }

    void unaCopiaQueNoSePuedeGuardarLoDice()
    {
        Entorno e;
        auto vista = e.vista(e.archivo(QStringLiteral("ficha-C.pdf"), pdfDe(1)));
        const QString imposible = e.carpeta.path() + QStringLiteral("/no/existe/copia.pdf");
        vista->guardarCopia(QUrl::fromLocalFile(imposible));
        QCOMPARE(vista->error(),
                 QStringLiteral("No se pudo guardar la copia de la ficha en ") + imposible + QLatin1Char('.'));
        QVERIFY(!vista->hayCopiaGuardada());
        QVERIFY(!QFile::exists(imposible));
        // The next good save says so: the old failure goes.
        QTemporaryDir otra;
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
        const QByteArray antesHome = qgetenv("HOME");
        const QByteArray antesConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", hogar.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (hogar.path() + QStringLiteral("/config")).toUtf8());
        const QString carpeta = vista->carpetaSugerida().toLocalFile();
        qputenv("HOME", antesHome);
        qputenv("XDG_CONFIG_HOME", antesConfig);
        QVERIFY2(QFileInfo(carpeta).isDir(), qPrintable(carpeta));
        QCOMPARE(QDir(hogar.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void nombreYCarpetaSugeridos()
    {
        Entorno e;
        auto vista = e.vista(e.archivo(QStringLiteral("ficha-D.pdf"), pdfDe(1)));
        QCOMPARE(vista->nombreSugerido(), QStringLiteral("ficha-D.pdf"));
        QCOMPARE(vista->archivoSugerido().toLocalFile(),
                 vista->carpetaSugerida().toLocalFile() + QStringLiteral("/ficha-D.pdf"));
    }

    // The factory with vehicles: branding fetched, sheets generated, then shown.
    void lasFichasDeVariosVehiculosConLaMarca_data()
    {
        QTest::addColumn<int>("statusMarca");
        QTest::addColumn<bool>("conNombre");
        QTest::newRow("con la marca") << 200 << true;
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
        std::unique_ptr<VistaPreviaFichasViewModel> vista(e.app->inventario()->nuevasFichas(
            {QVariant::fromValue(uno), QStringLiteral("no es un vehículo"), QVariant::fromValue(dos)}));
        QVERIFY(vista->generando());
        QVERIFY(!vista->hayArchivo());
        QTRY_VERIFY(vista->hayArchivo());
        QVERIFY(!vista->generando());
        QVERIFY(vista->error().isEmpty());
        QCOMPARE(vista->titulo(), QStringLiteral("2 fichas"));
        QCOMPARE(vista->nombreSugerido(), QStringLiteral("Fichas.pdf"));
        QCOMPARE(e.banco.servidor.peticiones().size(), 1);
        QCOMPARE(e.banco.servidor.ultima().ruta, QStringLiteral("/v1/empresa/marca"));
        const QList<PaginaPdf> paginas = leerPdf(leer(vista->url().toLocalFile()));
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[0].tiene(QStringLiteral("VC-0042")));
        QVERIFY(paginas[1].tiene(QStringLiteral("VC-0043")));
        QCOMPARE(paginas[0].tiene(QStringLiteral("AUTOS DEL VALLE")), conNombre);
        // The file lives in the application's private folder, not in the shared temporary one.
        QVERIFY(!vista->url().toLocalFile().startsWith(QDir::tempPath() + QStringLiteral("/ficha-")));
        QCOMPARE(QFileInfo(vista->url().toLocalFile()).absolutePath(), *e.app->fichas().carpeta().ruta());
    }

    void unaGeneracionFallidaLoDice()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/empresa/marca"), RespuestaPrueba::json("{}", 500));
        QTemporaryDir tmp;
        const QString noEsCarpeta = escribir(tmp.path() + QStringLiteral("/archivo"), "x");
        CatalogRepositoryImpl catalogo(banco.cliente.get());
        EmpresaRepositoryImpl empresa(banco.cliente.get());
        CarpetaPrivada carpeta(QStringLiteral("fichas"), {noEsCarpeta});
        FichaVehiculoPDFGenerator generador(
            catalogo, [](std::optional<QString>) -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; },
            carpeta);
        ImpresoraQueGraba impresora;
        VistaPreviaFichasViewModel vista({&generador, &empresa, &impresora, {}});
        esperar(vista.generar({jettaDePrueba()}));
        QCOMPARE(vista.error(), QStringLiteral("No se pudo generar la ficha. Intenta de nuevo."));
        QVERIFY(!vista.generando());
        QVERIFY(!vista.hayArchivo());
        vista.imprimir();
        QVERIFY(impresora.trabajos.isEmpty());
    }

    void lasHojasDeVentaDeLaAplicacion()
    {
        Entorno e;
        const QVariant jetta = QVariant::fromValue(jettaDePrueba());
        std::unique_ptr<VendidoPorViewModel> venta(e.app->inventario()->nuevaVenta(jetta));
        QCOMPARE(venta->tituloAuto(), QStringLiteral("Volkswagen Jetta 2021 · VC-0042"));
        QCOMPARE(venta->textoBoton(), QStringLiteral("Guardar"));
        QVERIFY(venta->registraVenta());
        std::unique_ptr<VendidoPorViewModel> edicion(
            e.app->inventario()->nuevoVendidoPor(jetta, QStringLiteral("Ana"), QStringLiteral("1500"), QStringLiteral("Listo")));
        QCOMPARE(edicion->textoBoton(), QStringLiteral("Listo"));
        QVERIFY(!edicion->registraVenta());
        esperar(edicion->cargarVendedoresTarea());
        QCOMPARE(edicion->nombre(), QStringLiteral("Ana"));
        QCOMPARE(edicion->precio(), QStringLiteral("1500"));
        QCOMPARE(QQmlEngine::objectOwnership(edicion.get()), QQmlEngine::JavaScriptOwnership);
    }

    // The sale sheet on the real window, from a row's menu: the sellers the
    // server knows are offered, what is missing is named, a price that cannot
    // be read is pointed out, and a suggestion is taken by a click.
    void laHojaDeVentaEnLaVentana()
    {
        VentanaPrueba v;
        v.demo.cuando("GET", QStringLiteral("/v1/inventory/vendedores"),
                      RespuestaPrueba::json(R"(["Ana López","Autos del Valle"])"));
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))));
        QQuickItem *fila = filaEn(v.esperarItem(QStringLiteral("listaInventario")), 0);
        QVERIFY(fila);
        const QString id = fila->property("vehiculoId").toString();
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionVendido"))));

        QQuickItem *sugerencias = v.esperarItem(QStringLiteral("sugerencias"));
        QVERIFY(sugerencias);
        QVERIFY(v.esperar([&] { return sugerencias->property("count").toInt() == 2; }));
        QQuickItem *confirmar = v.buscar(QStringLiteral("botonConfirmar"));
        QCOMPARE(confirmar->property("text").toString(), QStringLiteral("Guardar"));
        QVERIFY(!confirmar->isEnabled());
        QCOMPARE(v.buscar(QStringLiteral("faltantes"))->property("text").toString(), QStringLiteral("Falta: nombre, precio."));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Ana López"))));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("campoNombre"))->property("text").toString() == QStringLiteral("Ana López"); }));
        QVERIFY(v.esperar([&] { return sugerencias->property("count").toInt() == 0 || !sugerencias->isVisible(); })); // the chosen name leaves the list

        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPrecio"))));
        v.escribir(QStringLiteral("abc"));
        QVERIFY(v.esperarItem(QStringLiteral("avisoPrecio")));
        QVERIFY(!confirmar->isEnabled());
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("250,000"));
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        QVERIFY(!v.buscar(QStringLiteral("avisoPrecio")));
        v.captura(QStringLiteral("vendido.png"));
        QVERIFY(v.clic(confirmar));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("PATCH", QStringLiteral("/v1/inventory/") + id) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));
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
        auto *retiro = motor.singletonInstance<RetiroPdf *>(qmlTypeId("VelocaraInventario", 1, 0, "RetiroPdf"));
        QVERIFY(retiro);

        QList<QPointer<QObject>> documentos;
        for (int vez = 0; vez < 12; ++vez) {
            auto *vista = qobject_cast<QQuickItem *>(
                paginas.createWithInitialProperties({{QStringLiteral("fuente"), QUrl::fromLocalFile(archivo)}}));
            QVERIFY2(vista, qPrintable(paginas.errorString()));
            vista->setParentItem(window->contentItem());
            QPointer<QObject> documento = vista->property("document").value<QObject *>();
            QVERIFY(documento);
            documentos << documento;
            QVERIFY(VentanaPrueba::esperar([&] { return documento->property("status").toInt() == 2; })); // Ready
            // Resized as a window being opened is: the pages are asked for
            // again at each scale, and the view goes at some point of that.
            for (int ancho = 1400; ancho > 600; ancho -= 200) {
                vista->setWidth(ancho);
                QTest::qWait(vez % 4);
            }
            delete vista;
            QVERIFY(!documento.isNull());
        }
        QVERIFY(VentanaPrueba::esperar([&] { return retiro->retenidos() == 0; }, 20000));
        for (const QPointer<QObject> &d : documentos)
            QVERIFY(d.isNull());
    }

    void laVistaPreviaEnLaVentana()
    {
        VentanaPrueba v;
        auto grabadora = std::make_unique<ImpresoraQueGraba>();
        ImpresoraQueGraba *impresora = grabadora.get();
        v.app->fichas().impresora = std::move(grabadora);
        QList<QUrl> abiertos;
        v.app->fichas().abrir = [&abiertos](const QUrl &u) {
            abiertos << u;
            return true;
        };
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
        QVERIFY(lista && filaEn(lista, 1));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonModoSeleccion"))));
        QVERIFY(v.clic(filaEn(lista, 0)));
        QVERIFY(v.clic(filaEn(lista, 1)));
        QQuickItem *imprimirFicha = v.esperarItem(QStringLiteral("botonImprimirFicha"));
        QVERIFY(imprimirFicha);
        QVERIFY(v.clic(imprimirFicha));

        QQuickItem *titulo = v.esperarItem(QStringLiteral("tituloFichas"), 20000);
        QVERIFY2(titulo, qPrintable(v.avisos()));
        QCOMPARE(titulo->property("text").toString(), QStringLiteral("2 fichas"));
        QQuickItem *compartir = v.buscar(QStringLiteral("botonCompartir"));
        QVERIFY(v.esperar([&] { return compartir->isEnabled(); }, 20000));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonImprimir"))));
        QVERIFY(v.esperar([&] { return impresora->trabajos.size() == 1; }));
        QCOMPARE(impresora->trabajos.first().second, QStringLiteral("Fichas (2)"));
        // Ctrl+P prints too.
        v.tecla(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return impresora->trabajos.size() == 2; }));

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
        const QString ocupado = escribir(carpeta + QLatin1Char('/') + sugerido, "viejo");

        QVERIFY(v.clic(compartir));
        QVERIFY(v.esperarTexto(QStringLiteral("Guardar una copia de la ficha")));
        QVERIFY(v.esperarTexto(sugerido)); // the name field holds the suggestion
        // The dialog's "Guardar" (a click that lands while the dialog still
        // opens is lost: the user clicks again).
        QQuickItem *reemplazar = nullptr;
        for (int vez = 0; vez < 3 && !reemplazar; ++vez) {
            QQuickItem *guardar = botonDeDialogo(v, QStringLiteral("Guardar"));
            if (guardar)
                QVERIFY(v.clic(guardar));
            reemplazar = v.esperarItem(QStringLiteral("botonReemplazar"), 1500);
        }
        QVERIFY2(reemplazar, qPrintable(v.avisos()));
        QCOMPARE(leer(ocupado), QByteArray("viejo")); // asked, not yet written
        QVERIFY(v.clic(reemplazar));
        QVERIFY(v.esperar([&] { return leer(ocupado).startsWith("%PDF"); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAbrirCopia"))));
        QVERIFY(v.esperar([&] { return abiertos == QList<QUrl>{QUrl::fromLocalFile(ocupado)}; }));

        // Another name typed in the dialog: the copy is written under it.
        QVERIFY(v.clic(compartir));
        QQuickItem *nombre = v.esperarTexto(sugerido);
        QVERIFY(nombre);
        QVERIFY(v.clic(nombre));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("otra-copia"));
        const QString otra = carpeta + QStringLiteral("/otra-copia.pdf");
        for (int vez = 0; vez < 3 && !QFileInfo::exists(otra); ++vez) {
            if (QQuickItem *guardar = botonDeDialogo(v, QStringLiteral("Guardar")))
                QVERIFY(v.clic(guardar));
            v.esperar([&] { return QFileInfo::exists(otra); }, 1500);
        }
        QVERIFY2(leer(otra).startsWith("%PDF"), qPrintable(otra));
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

};

VELOCARA_TEST_MAIN(TestVistaPreviaFichas)

} // namespace tst_vistapreviafichas

#include "tst_vistapreviafichas.moc"
