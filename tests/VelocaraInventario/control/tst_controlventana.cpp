// The unit-control screens in the real window over the demo server, by mouse
// and by keyboard: the locations list, one unit's location and keys, the NFC
// scan screen (its reader reporting a tag as a platform reader would), the
// full unit sheet and the workshop history.

#include "ApoyoPruebas.h"
#include "ControlPrueba.h"
#include "VehiclesRepository.h"
#include "VentanaPrueba.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>

namespace tst_controlventana {

namespace {
QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

int cuantas(const VentanaPrueba &v, const QByteArray &metodo, const QString &ruta, const QString &query = {})
{
    int n = 0;
    for (const PeticionGrabada &p : v.demo.peticiones())
        n += p.metodo == metodo && p.ruta == ruta && (query.isNull() || p.query.contains(query));
    return n;
}

bool pilaQuieta(const VentanaPrueba &v)
{
    QQuickItem *pila = v.buscar(u("pilaInicio"));
    return pila && !pila->property("busy").toBool();
}

QString texto(const VentanaPrueba &v, const QString &nombre)
{
    QQuickItem *item = v.buscar(nombre);
    return item ? item->property("text").toString() : QStringLiteral("<no está>");
}

} // namespace

class TestControlVentana : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // A unit in the workshop: its key history names the workshop once (who
    // took the keys and where they went are the same), and "Abrir la página
    // de llaves" says that the browser opened it.
    void historialDelTallerYPaginaDeLlaves()
    {
        VentanaPrueba v;
        QList<QUrl> abiertos;
        v.app->control()->usarAbridor([&](const QUrl &url) {
            abiertos.append(url);
            return true;
        });
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(u("tarjeta:Ubicación y llaves"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QQuickItem *unidad = v.esperarItem(u("unidad:VC-0008"));
        QVERIFY(unidad && v.clic(unidad));
        QQuickItem *historial = v.esperarItem(u("seccionHistorialLlaves"));
        QVERIFY(historial);
        QVERIFY(v.esperar([&] { return VentanaPrueba::buscarTextoEn(historial, u("Taller Norte")) != nullptr; }));
        QVERIFY(!VentanaPrueba::buscarTextoEn(historial, u("Taller Norte · Taller Norte")));

        QQuickItem *abrir = v.buscar(u("botonAbrirPaginaLlaves"));
        QVERIFY(abrir && v.desplazarHasta(abrir));
        QVERIFY(v.clic(abrir));
        QVERIFY(v.esperar([&] { return abiertos.size() == 1; }));
        QQuickItem *aviso = v.esperarItem(u("avisoEnlace"));
        QVERIFY(aviso);
        QCOMPARE(aviso->property("text").toString(), u("Se abrió la página de llaves en tu navegador."));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Someone takes the keys on the unit's key page while its screen is
    // open: F5 shows the new movement on top of the history, and the rows
    // already there stay the same items.
    void unMovimientoNuevoDejaElHistorial()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(u("tarjeta:Ubicación y llaves"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QQuickItem *unidad = v.esperarItem(u("unidad:VC-0008"));
        QVERIFY(unidad && v.clic(unidad));
        QVERIFY(v.esperar([&] { return !v.filasEnVista(QStringLiteral("movimiento:")).isEmpty(); }));
        QVERIFY(v.esperarInactiva());
        const auto antes = v.filasEnVista(QStringLiteral("movimiento:"));

        // The key page's link, as the screen shares it.
        QVERIFY(v.desplazarHasta(v.buscar(u("botonCompartirEnlace"))));
        QVERIFY(v.clic(u("botonCompartirEnlace")));
        QVERIFY(v.esperarTexto(u("Enlace de llaves copiado al portapapeles.")));
        const QUrl enlace(QGuiApplication::clipboard()->text());
        const QString token = QUrlQuery(enlace).queryItemValue(u("t"), QUrl::FullyDecoded);
        QVERIFY(!token.isEmpty());
        QNetworkAccessManager red;
        QNetworkRequest pedido(QUrl(v.demo.base() + u("/u/llaves")));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QUrlQuery formulario;
        formulario.addQueryItem(u("t"), token);
        formulario.addQueryItem(u("persona"), u("Mariana Ortiz"));
        formulario.addQueryItem(u("accion"), u("tomar"));
        QNetworkReply *respuesta = red.post(pedido, formulario.query(QUrl::FullyEncoded).toUtf8());
        QVERIFY(v.esperar([&] { return respuesta->isFinished(); }));
        QCOMPARE(respuesta->error(), QNetworkReply::NoError);
        respuesta->deleteLater();

        v.tecla(Qt::Key_F5);
        QVERIFY(v.esperar([&] { return v.filasEnVista(QStringLiteral("movimiento:")).size() == antes.size() + 1; }));
        QVERIFY(v.esperarInactiva());
        const auto despues = v.filasEnVista(QStringLiteral("movimiento:"));
        QStringList rehechas;
        QQuickItem *nueva = nullptr;
        for (auto it = despues.cbegin(); it != despues.cend(); ++it) {
            if (!antes.contains(it.key()))
                nueva = it.value();
        }
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
            if (!it.value() || despues.value(it.key()) != it.value())
                rehechas << it.key();
        }
        QCOMPARE(rehechas, QStringList());
        QVERIFY(nueva && VentanaPrueba::buscarTextoEn(nueva, u("Mariana Ortiz")));
        for (const auto &fila : antes)
            QVERIFY(fila->mapToScene(QPointF(0, 0)).y() > nueva->mapToScene(QPointF(0, 0)).y());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void ubicacionesConElRatonYLlavesConElTeclado()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        QVERIFY2(v.clic(u("tarjeta:Ubicación y llaves")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(u("ubicacionUnidades")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.esperarItem(u("unidad:VC-0008")));
        QCOMPARE(cuantas(v, "GET", u("/v1/inventory"), u("sort=out_since")), 1);
        v.captura(u("control-ubicaciones.png"));

        // A chip filters at once; clicking it again sends nothing.
        QVERIFY2(v.clic(u("chip:Taller")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return cuantas(v, "GET", u("/v1/inventory"), u("ubicacion=TALLER")) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(u("unidad:VC-0001")); }));
        QVERIFY(v.esperarItem(u("unidad:VC-0024")));
        QVERIFY(v.clic(u("chip:Taller")));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(cuantas(v, "GET", u("/v1/inventory"), u("ubicacion=TALLER")), 1);

        // Search typed in the field (Ctrl+F puts the caret there).
        v.tecla(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return v.buscar(u("busquedaUbicaciones"))->hasActiveFocus(); }));
        v.escribir(u("VC-0008"));
        QVERIFY(v.esperar([&] { return cuantas(v, "GET", u("/v1/inventory"), u("search=VC-0008")) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(u("unidad:VC-0024")); }));

        // Keyboard: Tab to the list, Enter opens the unit.
        QVERIFY(v.tabHasta(v.buscar(u("listaUbicaciones"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("ubicacionLlaves")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.esperar([&] { return texto(v, u("tituloLugar")) == u("En taller"); }));
        QVERIFY(v.esperarTexto(u("Taller Norte")));
        QVERIFY(v.buscar(u("seccionEtiquetaNFC")));
        QVERIFY(v.buscar(u("avisoSinNFC")));
        QVERIFY(v.buscar(u("botonAgendarCitaUnidad"))); // the unit's appointments
        QCOMPARE(cuantas(v, "GET", u("/v1/inventory/veh-008")), 1);
        QCOMPARE(cuantas(v, "GET", u("/v1/inventory/veh-008/llaves")), 1);
        v.captura(u("control-ubicacion-llaves.png"));

        // F5 reloads both; copying the link puts it on the clipboard.
        v.tecla(Qt::Key_F5);
        QVERIFY(v.esperar([&] { return cuantas(v, "GET", u("/v1/inventory/veh-008/llaves")) == 2; }));
        QVERIFY(v.desplazarHasta(v.buscar(u("botonCompartirEnlace"))));
        QVERIFY(v.clic(u("botonCompartirEnlace")));
        QVERIFY(v.esperarTexto(u("Enlace de llaves copiado al portapapeles.")));

        // Escape goes back to the list, which loads again.
        const int antes = cuantas(v, "GET", u("/v1/inventory"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("ubicacionLlaves")); }));
        QVERIFY(v.esperar([&] { return cuantas(v, "GET", u("/v1/inventory")) == antes + 1; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A created unit whose link is missing or not an address: the tag section
    // says where to program it later; "Listo" closes the screen.
    void unidadCreadaSinEnlace()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        QQuickItem *pila = v.esperarItem(u("pilaInicio"));
        QVERIFY(pila);
        // Set-up: the screen as an intake flow hands it over.
        QQmlExpression empujar(qmlContext(pila), pila,
                               u("push(\"qrc:/qt/qml/VelocaraInventario/control/VehiculoCreadoView.qml\", "
                                 "{ref: \"VC-0099\", url: \"no es un enlace\", advertencias: []})"));
        empujar.evaluate();
        QVERIFY2(!empujar.hasError(), qPrintable(empujar.error().toString()));
        QVERIFY(v.esperarItem(u("vehiculoCreado")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.buscarTexto(u("Referencia VC-0099")));
        QVERIFY(v.buscar(u("textoSinEnlace")));
        QVERIFY(!v.buscar(u("avisoSinNFC")));
        QVERIFY(!v.buscar(u("advertencia_0")));
        QVERIFY(v.clic(u("botonListo")));
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoCreado")); }));

        // Every request to program a queued unit's tag is a new one.
        const QVariantMap a = v.app->control()->etiquetaPendiente(u("VC-1"), u("https://x.mx/u?t=1"));
        const QVariantMap b = v.app->control()->etiquetaPendiente(u("VC-1"), u("https://x.mx/u?t=1"));
        QVERIFY(a.value("id") != b.value("id"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A unit never in a workshop (created during the run; the sample's units
    // have their histories): from its form, "Taller: historial, fotos y
    // horas" says it has no workshop orders, with no error.
    void unaUnidadQueNuncaEntroAlTaller()
    {
        VentanaPrueba v;
        VehiclesRepositoryImpl vehiculos(v.cliente.get());
        CrearVehiculoRequest r;
        r.brandIds = {u("mar-mazda")};
        r.modelIds = {u("mod-cx5")};
        r.yearIds = {u("anio-cx5-2023")};
        r.listPrice = codec::Monto(Decimal::desdeEntero(529900));
        r.vin = u("JM3KFBCM1P0123456");
        const QString id = esperar(vehiculos.crearVehiculo(r)).id;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Inventario"))));
        QQuickItem *lista = v.esperarItem(u("listaInventario"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY(v.clic(v.esperarItem(u("campoBusqueda"))));
        v.escribir(r.vin.value());
        QQuickItem *fila = nullptr;
        QVERIFY(v.esperar([&] {
            for (QQuickItem *f : v.todos(u("filaInventario")))
                if (f->property("vehiculoId").toString() == id)
                    fila = f;
            return fila != nullptr;
        }));
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(u("editarVehiculo")));
        QQuickItem *historial = v.esperarTexto(u("Taller: historial, fotos y horas"));
        QVERIFY(historial && v.desplazarHasta(historial) && v.clic(historial));
        QVERIFY(v.esperarItem(u("tallerDelAuto")));
        QVERIFY(v.esperar([&] { return cuantas(v, "GET", u("/v1/inventory/%1/taller").arg(id)) == 1; }));
        QVERIFY(v.esperarItem(u("sinOrdenes")));
        QVERIFY(v.buscarTexto(u("Sin órdenes de taller")));
        QVERIFY(!v.buscar(u("errorTaller")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void sinLectorElBotonNoEscanea()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        QVERIFY(v.clic(u("tarjeta:Escanear NFC")));
        QVERIFY(v.esperarItem(u("escanearNFC")));
        QVERIFY(v.esperarTexto(u("Esta computadora no tiene lector NFC. Para escanear etiquetas NFC conecta un lector NFC compatible.")));
        QVERIFY(!v.buscar(u("botonEscanear"))->isEnabled());
        v.captura(u("control-escanear.png"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("escanearNFC")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void unaEtiquetaLeidaAbreLaFichaYElTaller()
    {
        VentanaPrueba v;
        auto lector = std::make_shared<LectorFalso>();
        QVERIFY(v.abrir());
        v.app->control()->usarLector([lector] { return lector; });
        QVERIFY(v.esperarItem(u("homeView")));
        QVERIFY(v.clic(u("tarjeta:Escanear NFC")));
        QVERIFY(v.esperarItem(u("escanearNFC")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));

        // A tag without a unit's token: the message, and no request.
        QVERIFY(v.clic(u("botonEscanear")));
        QVERIFY(v.esperar([&] { return lector->leyendo(); }));
        lector->informar(ResultadoLectura::exito(QUrl(u("https://llaves.mx/u?t=..%2Fadmin"))));
        QVERIFY(v.esperarTexto(u("Esta etiqueta no tiene un enlace de unidad reconocible.")));
        QCOMPARE(cuantas(v, "GET", u("/v1/inventory/por-qr/..%2Fadmin")), 0);

        // Keyboard: the scan button with Space; the tag of the unit in the workshop.
        QVERIFY(v.tabHasta(v.buscar(u("botonEscanear"))));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return lector->leyendo(); }));
        lector->informar(ResultadoLectura::exito(QUrl(v.demo.base() + u("/u?t=tk-veh-008"))));
        QVERIFY(v.esperarItem(u("fichaCompleta")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QCOMPARE(cuantas(v, "GET", u("/v1/inventory/por-qr/tk-veh-008")), 1);
        QVERIFY(v.esperarItem(u("seccionEnTaller")));
        QVERIFY(v.buscarTexto(u("Identificación")) || v.buscarTexto(u("IDENTIFICACIÓN")));
        v.captura(u("control-ficha.png"));

        // Mouse: on to the workshop history, a photo in the viewer. One photo
        // of the order cannot be downloaded.
        v.demo.cuando("GET", u("/demo/taller/ft-1048-b.png"), RespuestaPrueba::json("{}", 404));
        // A wide photo with its corners marked, to see how the viewer draws it.
        const QSize ancha(400, 100);
        RespuestaPrueba fotoAncha;
        fotoAncha.tipo = "image/png";
        fotoAncha.cuerpo = VentanaPrueba::fotoConEsquinas(ancha);
        v.demo.cuando("GET", u("/demo/taller/ft-1048-a.png"), fotoAncha);
        QVERIFY(v.desplazarHasta(v.buscar(u("botonVerTaller"))));
        QVERIFY(v.clic(u("botonVerTaller")));
        QVERIFY(v.esperarItem(u("tallerDelAuto")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.esperarItem(u("orden:ord-8")));
        QCOMPARE(cuantas(v, "GET", u("/v1/inventory/veh-008/taller")), 1);
        QVERIFY(v.esperarTexto(u("FOTOS AL LLEGAR")));
        v.captura(u("control-taller.png"));
        QVERIFY(v.desplazarHasta(v.buscar(u("foto:ft-1048-a"))));
        QVERIFY(v.clic(u("foto:ft-1048-a")));
        QVERIFY(v.esperarItem(u("botonCerrarVisor")));
        QQuickItem *imagen = v.buscar(u("imagenVisor"));
        QVERIFY(imagen);
        // The whole photo fits the window once it arrived; no failure shown.
        QVERIFY(v.esperar([&] { return imagen->property("cargada").toBool(); }, pruebas::kEspera));
        QVERIFY(!v.buscar(u("fallaVisor")));
        QVERIFY(!v.buscar(u("cargandoVisor")));
        QString comoSeVe;
        QVERIFY2(v.esperar([&] { return (comoSeVe = v.fotoAjustadaEn(imagen, ancha)).isEmpty(); }), qPrintable(comoSeVe));
        v.captura(u("control-visor.png"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonCerrarVisor")); }));
        // The photo that cannot be downloaded says so in the viewer.
        QVERIFY(v.desplazarHasta(v.buscar(u("foto:ft-1048-b"))));
        QVERIFY(v.clic(u("foto:ft-1048-b")));
        QVERIFY(v.esperarItem(u("botonCerrarVisor")));
        QVERIFY(v.esperarTexto(u("No se pudo cargar la foto"), pruebas::kEspera));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonCerrarVisor")); }));
        QVERIFY(v.buscar(u("tallerDelAuto")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("tallerDelAuto")); }));

        // The edit form from the sheet: its workshop section and tag controls;
        // a save closes it and the sheet asks for the unit again by its tag.
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.desplazarHasta(v.buscar(u("botonEditarEquipamiento"))));
        QVERIFY(v.clic(u("botonEditarEquipamiento")));
        QVERIFY(v.esperarItem(u("editarVehiculo")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.esperarItem(u("lugarSeccionTaller")));
        QVERIFY(v.buscar(u("lugarControlesNFC")));
        // Enter in a field presses "Guardar cambios" (the form opens with its
        // status picker focused, which keeps Enter for itself).
        QVERIFY(v.tabHasta(v.buscar(u("campoAnio:entrada"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("editarVehiculo")); }, pruebas::kEspera));
        QCOMPARE(cuantas(v, "PATCH", u("/v1/inventory/veh-008")), 1);
        QVERIFY(v.esperar([&] { return cuantas(v, "GET", u("/v1/inventory/por-qr/tk-veh-008")) == 2; }));

        // The sheet's way to the unit's location, keys and appointments.
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.desplazarHasta(v.buscar(u("botonVerUbicacion"))));
        QVERIFY(v.clic(u("botonVerUbicacion")));
        QVERIFY(v.esperarItem(u("ubicacionLlaves")));
        QVERIFY(v.esperarItem(u("botonAgendarCitaUnidad")));
        QVERIFY(v.esperar([&] { return texto(v, u("tituloLugar")) == u("En taller"); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TestControlVentana)

} // namespace tst_controlventana

#include "tst_controlventana.moc"
