// The window's questions while a request is on its way, on the real window
// over the demo server: they say what leaving does (nothing typed is
// discarded by quitting or by another account while a sale is sent), a
// form with unsaved input still asks to discard it, naming the sale too,
// and each way out asks once. A change whose reply never came is told as
// not known to have arrived.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"
#include "alta/LoteCargaViewModel.h"

namespace tst_preguntasenvio {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// The first inventory row, once the list shows it.
QQuickItem *primeraFila(VentanaPrueba &v, int indice = 0)
{
    if (!v.clic(v.esperarItem(u("tarjeta:Inventario"))))
        return nullptr;
    QQuickItem *lista = v.esperarItem(u("listaInventario"));
    QQuickItem *fila = nullptr;
    VentanaPrueba::esperar([&] { return lista && (fila = VentanaPrueba::filaEn(lista, indice)) != nullptr; });
    return fila;
}

// Opens the row's "Vendido" sheet by its menu and types a buyer.
bool abrirVenta(VentanaPrueba &v, QQuickItem *fila, const QString &nombre)
{
    if (!v.clic(fila, Qt::RightButton) || !v.clic(v.esperarItem(u("accionVendido")))
        || !v.clic(v.esperarItem(u("campoNombre"))))
        return false;
    v.escribir(nombre);
    return true;
}

// Sells the first inventory row with the reply held (refused once let go)
// and closes its sheet: the sale is on its way. Its vehicle's title.
// `limite`: the client's time limit for the sale alone, set once the list
// and the sheet are loaded; the sheet is closed in the same step as the
// click, before any event is handled, so the limit can only run out once
// the sale is the program's, however slow the machine.
QString ventaEnCamino(VentanaPrueba &v, std::chrono::milliseconds limite = {})
{
    QQuickItem *fila = primeraFila(v);
    if (!fila)
        return {};
    const QString titulo = fila->property("titulo").toString();
    RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"Ese auto ya se vendió."})", 409);
    rechazo.retenida = true;
    v.demo.cuando("PATCH", u("/v1/inventory/") + fila->property("vehiculoId").toString(), rechazo);
    if (!abrirVenta(v, fila, u("Ana Torres")) || !v.clic(v.buscar(u("campoPrecio"))))
        return {};
    v.escribir(u("245000"));
    QQuickItem *confirmar = v.buscar(u("botonConfirmar"));
    if (!v.esperar([&] { return confirmar->isEnabled(); }))
        return {};
    if (limite.count() > 0) {
        v.cliente->setLimiteTotal(limite);
        if (!v.clic(confirmar))
            return {};
        QTest::keyClick(v.ventana, Qt::Key_Escape);
    } else if (!v.clic(confirmar) || !v.esperar([&] { return v.demo.retenidas() == 1; })) {
        return {};
    }
    if (v.buscar(u("vendidoPorSheet")))
        v.tecla(Qt::Key_Escape);
    if (!v.esperar([&] { return !v.buscar(u("vendidoPorSheet")); }))
        return {};
    return titulo;
}

QObject *preguntaAbierta(VentanaPrueba &v, const QString &nombre)
{
    QObject *p = nullptr;
    VentanaPrueba::esperar([&] {
        p = v.ventana->findChild<QObject *>(nombre);
        return p && p->property("opened").toBool();
    });
    return p && p->property("opened").toBool() ? p : nullptr;
}

bool abierta(VentanaPrueba &v, const QString &nombre)
{
    const QObject *p = v.ventana->findChild<QObject *>(nombre);
    return p && p->property("opened").toBool();
}
} // namespace

class TestPreguntasEnvio : public QObject
{
    Q_OBJECT
private slots:
    // Each way out while a sale is on its way: without unsaved input the
    // question is no discard, its title and buttons say what happens; with
    // a sheet holding typed input it asks to discard it and names the sale
    // too. Staying (the focused answer, Enter) leaves everything as it was.
    void laPreguntaDiceLoQuePasa_data()
    {
        QTest::addColumn<QString>("salida");
        QTest::addColumn<bool>("conCambios");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("seguir");
        QTest::addColumn<QString>("dejar");
        QTest::newRow("Ctrl+Q") << u("salir") << false << u("¿Salir?") << u("Esperar") << u("Salir");
        QTest::newRow("Ctrl+Q con una hoja escrita")
            << u("salir") << true << u("¿Salir sin guardar?") << u("Seguir editando") << u("Descartar");
        QTest::newRow("otra cuenta") << u("cuenta") << false << u("¿Cambiar de cuenta?") << u("Quedarme") << u("Cambiar");
        QTest::newRow("Agregar cuenta")
            << u("agregar") << false << u("¿Cambiar de cuenta?") << u("Quedarme") << u("Cambiar");
    }
    void laPreguntaDiceLoQuePasa()
    {
        QFETCH(QString, salida);
        QFETCH(bool, conCambios);
        QFETCH(QString, titulo);
        QFETCH(QString, seguir);
        QFETCH(QString, dejar);
        VentanaPrueba v;
        const Perfil otra = v.agregarOtraAgencia();
        QVERIFY(v.abrir());
        const QString propia = v.app->nombreCuenta();
        const QString auto_ = ventaEnCamino(v);
        QVERIFY2(!auto_.isEmpty(), qPrintable(v.ultimoError));
        if (conCambios) {
            QQuickItem *fila = VentanaPrueba::filaEn(v.buscar(u("listaInventario")), 1);
            QVERIFY(fila && abrirVenta(v, fila, u("Luis")));
        } else if (salida != u("salir")) {
            v.tecla(Qt::Key_Left, Qt::AltModifier);
            QVERIFY(v.clic(v.esperarItem(u("botonCuentas"))));
        }
        if (salida == u("salir"))
            v.tecla(Qt::Key_Q, Qt::ControlModifier);
        else if (salida == u("agregar"))
            QVERIFY(v.clic(v.esperarItem(u("botonAgregar"))));
        else
            QVERIFY(v.clic(v.esperarTexto(otra.nombre)));

        QObject *pregunta = preguntaAbierta(v, u("preguntaDescartarCierre"));
        QVERIFY(pregunta);
        QCOMPARE(pregunta->property("title").toString(), titulo);
        QQuickItem *botonSeguir = v.buscar(u("botonSeguirEditando"));
        QQuickItem *botonDejar = v.buscar(u("botonDescartar"));
        QVERIFY(botonSeguir && botonDejar);
        QCOMPARE(botonSeguir->property("text").toString(), seguir);
        QCOMPARE(botonDejar->property("text").toString(), dejar);
        const QString texto = pregunta->property("texto").toString();
        QVERIFY2(texto.contains(u("Se está enviando la venta de ") + auto_), qPrintable(texto));
        // Only typed input is said to be lost.
        QCOMPARE(texto.contains(u("se pierde")), conCambios);
        QCOMPARE(texto.startsWith(u("Se está enviando")), !conCambios);

        QVERIFY(v.esperar([&] { return botonSeguir->hasActiveFocus(); }));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !abierta(v, u("preguntaDescartarCierre")); }));
        QVERIFY(v.ventana->isVisible());
        QCOMPARE(v.app->nombreCuenta(), propia);
        QObject *hojaLogin = v.ventana->findChild<QObject *>(u("hojaAgregarCuenta"));
        QVERIFY(!hojaLogin || !hojaLogin->property("visible").toBool());
        if (conCambios)
            QCOMPARE(v.textoDe(u("campoNombre")), u("Luis"));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
    }

    // Signing the active account out while its sale is on its way asks
    // once: "¿Cerrar esta sesión?" names the sale, and its "Cerrar sesión"
    // signs out with no second question.
    void cerrarSesionConUnEnvioPreguntaUnaVez()
    {
        VentanaPrueba v;
        v.agregarOtraAgencia();
        QVERIFY(v.abrir());
        const QString propia = v.app->nombreCuenta();
        const QString auto_ = ventaEnCamino(v);
        QVERIFY2(!auto_.isEmpty(), qPrintable(v.ultimoError));
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.clic(v.esperarItem(u("botonCuentas"))));
        QVERIFY(v.clic(v.esperarItem(u("botonCerrarActiva"))));
        QVERIFY(preguntaAbierta(v, u("confirmacionCierre")));
        const QString enCierre = v.textoDe(u("avisoEnvioCierre"));
        QVERIFY2(enCierre.startsWith(u("Se está enviando la venta de ") + auto_), qPrintable(enCierre));
        QVERIFY(v.clic(v.buscar(u("botonConfirmarCierre"))));
        QVERIFY(v.esperar([&] { return v.repo->loadAll().size() == 1; }));
        QVERIFY(v.esperar([&] { return v.app->nombreCuenta() != propia; }));
        QVERIFY(!abierta(v, u("preguntaDescartarCierre")));
        v.demo.soltarRetenidas();
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
    }

    // Ctrl+Q while the upload queue sends a vehicle asks once: the queue's
    // question names the vehicle on its way too, and "Salir igual" quits.
    void salirConLaColaSubiendoPreguntaUnaVez()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        RespuestaPrueba retenida = RespuestaPrueba::json(R"({"message":"No"})", 500);
        retenida.retenida = true;
        v.demo.cuando("POST", u("/api/vehicles"), retenida);
        // Set up as the intake form leaves it: two vehicles queued, uploading.
        LoteCargaViewModel *lote = v.app->alta()->lote();
        CrearVehiculoRequest datos;
        datos.brandIds = {u("marca")};
        lote->agregar(u("Nissan Versa 2019"), datos, {});
        lote->agregar(u("Kia Rio 2020"), datos, {});
        auto subida = lote->subirTodo();
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QVERIFY(v.app->envios()->enCamino());

        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(preguntaAbierta(v, u("salidaConCola")));
        QVERIFY(!abierta(v, u("preguntaDescartarCierre")));
        const QString ademas = v.textoDe(u("ademasSalidaConCola"));
        QVERIFY2(ademas.startsWith(u("Se está enviando la carga de Nissan Versa 2019")), qPrintable(ademas));
        QVERIFY(v.clic(v.buscar(u("botonSalirIgual"))));
        QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
        QVERIFY(!abierta(v, u("preguntaDescartarCierre")));
        v.demo.soltarRetenidas();
        esperar(std::move(subida));
    }

    // A sale whose reply never came within the client's limit may have been
    // made: its notice says it is not known whether it arrived, and the
    // reopened sheet says so as its reason.
    void unEnvioSinRespuestaNoSeDaPorPerdido()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        const QString auto_ = ventaEnCamino(v, std::chrono::milliseconds(1));
        QVERIFY2(!auto_.isEmpty(), qPrintable(v.ultimoError));
        QQuickItem *aviso = v.esperarItem(u("textoAvisoEnvio"), 10000);
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(u("No se sabe si llegó la venta de ") + auto_), qPrintable(texto));
        QVERIFY2(texto.endsWith(u(": el servidor no respondió a tiempo.")), qPrintable(texto));
        QVERIFY(v.clic(u("botonReabrirEnvio")));
        QVERIFY(v.esperarItem(u("errorVenta")));
        QCOMPARE(v.textoDe(u("errorVenta")), u("El servidor no respondió a tiempo: no se sabe si llegó."));
        QCOMPARE(v.textoDe(u("campoNombre")), u("Ana Torres"));
        v.tecla(Qt::Key_Escape);
        v.demo.soltarRetenidas();
    }
};

VELOCARA_TEST_MAIN(TestPreguntasEnvio)

} // namespace tst_preguntasenvio

#include "tst_preguntasenvio.moc"
