// The workshop's day at the desk, one whole task per test: the program starts
// at the sign-in screen over the demo server, taller@demo.mx signs in, and the
// task is done by mouse (and by keyboard where it says so) through the real
// window over the demo workshop's sample data. Each test checks what the user
// sees, what the workshop's store kept, and what the server received.

#include "AlmacenTaller.h"
#include "ApoyoOrdenes.h"
#include "ApoyoPruebas.h"
#include "BuscadorVIN.h"
#include "ComunOficina.h"
#include "EspacioTaller.h"
#include "InstanciaUnica.h"
#include "Sesion.h"
#include "ServidorPrueba.h"
#include "TallerPrueba.h"
#include "TareasPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <ctime>

namespace {

const QString kTaller = QStringLiteral("taller@demo.mx");

QString texto(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

Varteko::AlmacenTaller *almacenDe(VentanaPrueba &v)
{
    QQuickItem *raiz = v.buscar(QStringLiteral("tallerRaiz"));
    auto *espacio = raiz ? qvariant_cast<Varteko::EspacioTaller *>(raiz->property("espacioTaller")) : nullptr;
    return espacio ? espacio->almacen() : nullptr;
}

// Signs in as the workshop and waits for its orders.
bool entrarAlTaller(Tarea &v)
{
    return v.entrar(kTaller) && v.esperarItem(QStringLiteral("tallerRaiz"), 10000)
        && v.esperarItem(QStringLiteral("filaOrden2"), 10000);
}

// Brings an item of a long form into view the way a keyboard user does: Tab
// until it has the focus (the form scrolls to what is focused).
bool alcanzar(VentanaPrueba &v, QQuickItem *item)
{
    if (!item)
        return false;
    const auto visible = [&] {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.top() >= 0 && r.bottom() <= v.ventana->height();
    };
    if (visible())
        return true;
    return v.desplazarHasta(item) || (v.tabHasta(item, 200) && VentanaPrueba::esperar(visible, 2000));
}

bool clicAlcanzado(VentanaPrueba &v, QQuickItem *item)
{
    return alcanzar(v, item) && v.clic(item);
}

// Signs in the pad with a mouse drag across its area, then "Guardar".
bool firmar(VentanaPrueba &v)
{
    QQuickItem *lienzo = v.esperarItem(QStringLiteral("lienzoFirma"));
    if (!lienzo || !VentanaPrueba::esperar([&] { return lienzo->width() > 100; }))
        return false;
    // The dialog stands still before the pen goes down.
    QPointF antes(-1, -1);
    VentanaPrueba::esperar([&] {
        const QPointF ahora = lienzo->mapToScene(QPointF());
        const bool quieto = ahora == antes;
        antes = ahora;
        QTest::qWait(20);
        return quieto;
    });
    const QPoint a = lienzo->mapToScene(QPointF(20, lienzo->height() / 2)).toPoint();
    QTest::mousePress(v.ventana, Qt::LeftButton, Qt::NoModifier, a);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(v.ventana, a + QPoint(i * 20, (i % 2) * 15));
    QTest::mouseRelease(v.ventana, Qt::LeftButton, Qt::NoModifier, a + QPoint(200, 0));
    return v.clic(QStringLiteral("botonGuardarFirma"));
}

// Picks a picture in a photo group's file dialog by mouse: the folder typed
// into the dialog's location bar, the file clicked, "Agregar".
bool agregarFoto(VentanaPrueba &v, QQuickItem *grupo, const QString &ruta, int miniaturasAntes = 0)
{
    QQuickItem *agregar = grupo ? VentanaPrueba::buscarEn(grupo, QStringLiteral("agregarFotos")) : nullptr;
    if (!clicAlcanzado(v, agregar))
        return false;
    if (!VentanaPrueba::esperar([&] { return v.dialogoDeArchivo() != nullptr; }))
        return false;
    // Ctrl+L: the dialog's location field; the folder, Enter.
    v.tecla(Qt::Key_L, Qt::ControlModifier);
    v.escribir(QFileInfo(ruta).absolutePath());
    v.tecla(Qt::Key_Return);
    QQuickItem *archivo = v.esperarTexto(QFileInfo(ruta).fileName());
    if (!archivo || !v.clic(archivo) || !v.clic(v.esperarTexto(QStringLiteral("Agregar"))))
        return false;
    return VentanaPrueba::esperar(
        [&] { return VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura%1").arg(miniaturasAntes)) != nullptr; },
        20000);
}

QString fotoDePrueba(const QTemporaryDir &dir, const QString &nombre, QSize tamano, Qt::GlobalColor color)
{
    QImage foto(tamano, QImage::Format_RGB32);
    foto.fill(color);
    const QString ruta = dir.filePath(nombre);
    QImageWriter escritor(ruta);
    escritor.setQuality(60);
    return escritor.write(foto) ? ruta : QString();
}

} // namespace

class TareasTaller : public QObject
{
    Q_OBJECT

    // The public VIN decoder, here on this machine.
    ServidorPrueba m_decodificador;
    TallerFalso m_taller;

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        QVERIFY(m_decodificador.escuchar());
        m_taller.decodificador.insert(QStringLiteral("3N1CN7AD3KL812345"),
                                      QJsonObject{{"Make", "NISSAN"}, {"Model", "Versa"}, {"ModelYear", "2019"}});
        m_taller.decodificador.insert(QStringLiteral("JM1BL1SF0A1234567"),
                                      QJsonObject{{"Make", "MAZDA"}, {"Model", "Mazda3"}, {"ModelYear", "2010"}});
        m_taller.instalar(m_decodificador);
    }

    // Every task starts from the demo workshop's sample data.
    void init()
    {
        Varteko::BuscadorVIN::establecerDireccionDecodificador(m_decodificador.base());
        const QString ruta = Varteko::Sesion::directorioTaller(QStringLiteral("taller-demo")) + QStringLiteral("/Taller.store");
        for (const char *sufijo : {"", "-wal", "-shm"})
            QFile::remove(ruta + QLatin1String(sufijo));
    }

    // 17. Reception: a valid VIN decoded, then another VIN (nothing of the
    // first car stays), photos from files including a 48-megapixel one,
    // saved: the folio is in the list.
    void recepcion()
    {
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Recibir vehículo")));
        QVERIFY(v.esperarItem(QStringLiteral("recepcionView")));
        const QString vin = QStringLiteral("VIN / número de serie (17)");
        QVERIFY2(v.escribirEn(vin, QStringLiteral("3N1CN7AD3KL812345")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return texto(v.campo(QStringLiteral("Marca"))) == QStringLiteral("Nissan"); }, 10000));
        QCOMPARE(texto(v.campo(QStringLiteral("Modelo"))), QStringLiteral("Versa"));
        QCOMPARE(texto(v.campo(QStringLiteral("Año"))), QStringLiteral("2019"));

        // Another VIN: the second car's data, none of the first's.
        QVERIFY(v.escribirEn(vin, QStringLiteral("JM1BL1SF0A1234567")));
        QVERIFY(v.esperar([&] { return texto(v.campo(QStringLiteral("Marca"))) == QStringLiteral("Mazda"); }, 10000));
        QCOMPARE(texto(v.campo(QStringLiteral("Modelo"))), QStringLiteral("Mazda3"));
        QCOMPARE(texto(v.campo(QStringLiteral("Año"))), QStringLiteral("2010"));

        QVERIFY(v.escribirEn(QStringLiteral("Kilometraje"), QStringLiteral("120500")));
        QVERIFY(v.escribirEn(QStringLiteral("Nombre completo"), QStringLiteral("Luis Pérez")));
        QVERIFY(v.escribirEn(QStringLiteral("Teléfono (WhatsApp, 10 dígitos)"), QStringLiteral("6145551234")));
        QVERIFY(v.escribirEn(QStringLiteral("Falla o servicio que pide el cliente"), QStringLiteral("Ruido al frenar")));
        QQuickItem *firma = v.buscar(QStringLiteral("firmaCliente"));
        QVERIFY(clicAlcanzado(v, firma));
        QVERIFY2(firmar(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("imagenFirma")) != nullptr; }));

        // Photos from files: an ordinary one, then a 48-megapixel one.
        QTemporaryDir dir;
        const QString normal = fotoDePrueba(dir, QStringLiteral("frente.jpg"), QSize(1600, 1200), Qt::darkBlue);
        QVERIFY(!normal.isEmpty());
        QQuickItem *grupo = nullptr;
        for (QQuickItem *i : v.ventana->contentItem()->findChildren<QQuickItem *>())
            if (i->isVisible() && VentanaPrueba::buscarEn(i, QStringLiteral("agregarFotos")) && i->objectName().startsWith(QStringLiteral("fotos")))
                grupo = i;
        QVERIFY(grupo);
        QVERIFY2(agregarFoto(v, grupo, normal), qPrintable(v.ultimoError));
        const QString grande = fotoDePrueba(dir, QStringLiteral("grande.jpg"), QSize(8000, 6000), Qt::darkGreen);
        QVERIFY(!grande.isEmpty());
        PENDIENTE("una foto de 48 megapíxeles se rechaza como «no es una imagen» (leerFotoNormalizada)");
        QVERIFY2(agregarFoto(v, grupo, grande, 1), qPrintable(v.ultimoError));

        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarRecepcion"));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1006"), 10000));
        const std::optional<Varteko::Orden> o = almacenDe(v)->ordenPorFolio(1006);
        QVERIFY(o);
        QCOMPARE(o->vin, QStringLiteral("JM1BL1SF0A1234567"));
        QCOMPARE(o->marca, QStringLiteral("Mazda"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("ordenDetalleView")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("#1006")) || v.esperarTexto(QStringLiteral("Mazda Mazda3 2010")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 18. From an appointment: "Ingresar auto" opens the reception filled
    // from it; saving marks the appointment received; Escape and Alt+Left go back.
    void desdeUnaCita()
    {
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(QStringLiteral("pestanaCitas")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Jorge Ramírez"))));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonIngresarAuto"))));
        QVERIFY(v.esperarItem(QStringLiteral("recepcionView")));
        QVERIFY(v.esperar([&] { return texto(v.campo(QStringLiteral("Nombre completo"))) == QStringLiteral("Jorge Ramírez"); }));
        QVERIFY(!texto(v.campo(QStringLiteral("Teléfono (WhatsApp, 10 dígitos)"))).isEmpty());

        // What the appointment did not say, typed; signed; saved.
        const QString vin = QStringLiteral("VIN / número de serie (17)");
        if (texto(v.campo(vin)).isEmpty())
            QVERIFY(v.escribirEn(vin, QStringLiteral("3N1CN7AD3KL812345")));
        QVERIFY(v.escribirEn(QStringLiteral("Kilometraje"), QStringLiteral("80200")));
        if (texto(v.campo(QStringLiteral("Falla o servicio que pide el cliente"))).isEmpty())
            QVERIFY(v.escribirEn(QStringLiteral("Falla o servicio que pide el cliente"), QStringLiteral("Servicio")));
        if (texto(v.campo(QStringLiteral("Marca"))).isEmpty())
            QVERIFY(v.escribirEn(QStringLiteral("Marca"), QStringLiteral("Nissan")));
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("firmaCliente"))));
        QVERIFY2(firmar(v), qPrintable(v.ultimoError));
        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarRecepcion"));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        const int cambiosAntes = v.cuantasRecibidas("PATCH", QStringLiteral("/v1/taller/citas"));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("recepcionView")); }, 10000));
        QVERIFY(v.esperar([&] {
            for (const PeticionGrabada &p : v.recibidas("PATCH", QStringLiteral("/v1/taller/citas")).mid(cambiosAntes))
                if (p.json().toObject().value(QStringLiteral("estado")).toString() == QStringLiteral("recibida"))
                    return true;
            return false;
        }, 10000));

        // Another appointment's reception: Escape, then Alt+Left, go back.
        QVERIFY(v.clic(QStringLiteral("pestanaCitas")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Ana Torres"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonIngresarAuto"))));
        QVERIFY(v.esperarItem(QStringLiteral("recepcionView")));
        PENDIENTE("Escape y Alt+Izquierda no hacen nada en la recepción abierta desde una cita (atajos duplicados)");
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("recepcionView")); }));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonIngresarAuto"))));
        QVERIFY(v.esperarItem(QStringLiteral("recepcionView")));
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("recepcionView")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 19. Order work: technician, labour, stock used, a part requested, two
    // payments, a new state, the reception PDF; then another order opened
    // from "Avisos" while a form has unsaved input asks first.
    void trabajoEnUnaOrden()
    {
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(QStringLiteral("filaOrden1"))); // #1001, Nissan Sentra
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        const qint64 id = almacen->ordenPorFolio(1001)->id;

        // The technician, from its picker.
        QQuickItem *tecnico = v.esperarItem(QStringLiteral("comboTecnico"));
        QVERIFY(clicAlcanzado(v, tecnico));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Ricardo Peña"))));
        QVERIFY(v.esperar([&] { return tecnico->property("displayText").toString() == QStringLiteral("Ricardo Peña"); }));
        QVERIFY(v.esperar([&] { return almacen->orden(id)->tecnicoId.has_value(); }));

        // Labour.
        const int trabajos = int(almacen->trabajosDeOrden(id).size());
        QVERIFY(clicAlcanzado(v, v.buscarTexto(QStringLiteral("Registrar mano de obra"))));
        QQuickItem *hoja = v.esperarItem(QStringLiteral("hojaTrabajo"));
        QVERIFY(hoja);
        QVERIFY(v.clic(VentanaPrueba::buscarEn(hoja, QStringLiteral("campoDescripcion"))));
        v.escribir(QStringLiteral("Cambio de balatas"));
        QVERIFY(v.clic(VentanaPrueba::buscarTextoEn(hoja, QStringLiteral("Guardar"))));
        QVERIFY(v.esperar([&] { return almacen->trabajosDeOrden(id).size() == trabajos + 1; }));

        // An article from stock: the first one offered.
        const int usados = int(almacen->movimientosDeOrden(id).size());
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonUsarAlmacen"))));
        QQuickItem *articulo = v.esperarItem(QStringLiteral("campoArticulo"));
        QVERIFY(articulo && v.clic(articulo));
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return texto(articulo) != QStringLiteral("Elegir…") && !texto(articulo).isEmpty(); }));
        QVERIFY(v.clic(VentanaPrueba::buscarTextoEn(v.buscar(QStringLiteral("hojaUsarAlmacen")), QStringLiteral("Guardar"))));
        QVERIFY(v.esperar([&] { return almacen->movimientosDeOrden(id).size() == usados + 1; }));

        // A part requested: the purchase page, bound to this order.
        QVERIFY(clicAlcanzado(v, v.buscarTexto(QStringLiteral("Solicitar pieza"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY(v.escribirEn(QStringLiteral("Descripción"), QStringLiteral("Disco de freno")));
        QVERIFY(v.clic(QStringLiteral("botonGuardarCompra")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));

        // Two payments.
        for (const QString &monto : {QStringLiteral("500"), QStringLiteral("250")}) {
            QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonRegistrarPago"))));
            QVERIFY(v.esperarItem(QStringLiteral("pagoView")));
            QVERIFY(v.escribirEn(QStringLiteral("Monto"), monto));
            QVERIFY(v.clic(QStringLiteral("botonGuardarPago")));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pagoView")); }));
        }
        QCOMPARE(almacen->pagosDeOrden(id).size(), 2);

        // A new state; the customer is not told this time.
        QQuickItem *estado = v.buscar(QStringLiteral("comboEstado"));
        QVERIFY(clicAlcanzado(v, estado));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Listo para entrega"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAhoraNo"))));
        QVERIFY(v.esperar([&] { return almacen->orden(id)->estadoRaw == QStringLiteral("Listo para entrega"); }));

        // The reception PDF.
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonPdfRecepcion"))));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden-1001-recepcion.pdf"), 10000));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("nombreDocumento")); }));

        // A payment half typed; "Avisos" and another order from there.
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonRegistrarPago"))));
        QVERIFY(v.esperarItem(QStringLiteral("pagoView")));
        QVERIFY(v.escribirEn(QStringLiteral("Referencia"), QStringLiteral("Transferencia 44")));
        QVERIFY(v.clic(QStringLiteral("pestanaAvisos")));
        QQuickItem *otra = nullptr;
        QVERIFY(v.esperar([&] {
            for (QQuickItem *i : v.ventana->contentItem()->findChildren<QQuickItem *>())
                if (i->isVisible() && i->objectName().startsWith(QStringLiteral("pendiente_"))
                    && VentanaPrueba::buscarTextoEn(i, QStringLiteral("#1003")) == nullptr
                    && i->property("text").toString().contains(QStringLiteral("#100"))) {
                    otra = i;
                    return true;
                }
            return false;
        }));
        QVERIFY(v.clic(otra));
        PENDIENTE("abrir otra orden desde «Avisos» descarta sin preguntar el formulario sin guardar (pop(null))");
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 20. Delivery: signed with the mouse, delivered, the notice sent.
    void entrega()
    {
        QList<QUrl> abiertos;
        Varteko::abridorUrl() = [&](const QUrl &u) {
            abiertos.append(u);
            return true;
        };
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Toyota Corolla 2021"))));
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        QVERIFY(clicAlcanzado(v, v.esperarItem(QStringLiteral("botonEntregar"))));
        QVERIFY(v.esperarItem(QStringLiteral("entregaView")));
        QQuickItem *confirmar = v.esperarItem(QStringLiteral("botonConfirmarEntrega"));
        QVERIFY(!confirmar->isEnabled());
        QVERIFY(v.escribirEn(QStringLiteral("Km de salida"), QStringLiteral("40300")));
        QVERIFY(v.escribirEn(QStringLiteral("Qué se hizo"), QStringLiteral("Servicio de 40,000 km")));
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("punto0"))));
        QTemporaryDir dir;
        const QString ruta = fotoDePrueba(dir, QStringLiteral("entrega.jpg"), QSize(800, 600), Qt::darkGreen);
        QVERIFY2(agregarFoto(v, v.buscar(QStringLiteral("fotosEntrega")), ruta), qPrintable(v.ultimoError));
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("firmaRecibido"))));
        QVERIFY2(firmar(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        QVERIFY(v.clic(confirmar));

        QVERIFY(v.esperarTexto(QStringLiteral("Vehículo entregado")));
        abiertos.clear();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgradecer"))));
        QVERIFY(v.esperar([&] { return abiertos.size() == 1; }));
        QCOMPARE(abiertos.first().host(), QStringLiteral("wa.me"));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonListoEntrega"))));
        QVERIFY(v.esperarItem(QStringLiteral("etiquetaEntregado")));
        const std::optional<Varteko::Orden> o = almacenDe(v)->ordenPorFolio(1002);
        QVERIFY(o);
        QCOMPARE(o->estadoRaw, QStringLiteral("Entregado"));
        QCOMPARE(o->kmEntrega.value_or(0), 40300);
        Varteko::abridorUrl() = {};
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 21. Stock to purchase: an article that needs restocking, "Solicitar
    // compra", the purchase saved, ordered and received.
    void compraDeAlmacen()
    {
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(QStringLiteral("pestanaAlmacen")));
        // The demo's pads are below their minimum: "Por surtir".
        QQuickItem *fila = v.esperarItem(QStringLiteral("filaPorSurtir"));
        QVERIFY(fila);
        QCOMPARE(texto(VentanaPrueba::buscarEn(fila, QStringLiteral("nombreArticulo"))),
                 QStringLiteral("Balatas delanteras cerámicas"));
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSolicitarCompra"))));
        PENDIENTE("«Solicitar compra» del artículo llama open() sobre una página (CompraView) y no abre la compra");
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY(v.escribirEn(QStringLiteral("Cantidad"), QStringLiteral("4")));
        QVERIFY(v.clic(QStringLiteral("botonGuardarCompra")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 22. Suppliers and team: a supplier added and edited, another deleted
    // after the question; a technician and their labour.
    void proveedoresYEquipo()
    {
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(QStringLiteral("pestanaCompras")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonProveedores"))));
        QVERIFY(v.esperarTexto(QStringLiteral("Lubricantes La Paz")));

        // Added.
        QVERIFY(v.clic(QStringLiteral("botonNuevoProveedor")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedorForma")));
        QVERIFY(v.escribirEn(QStringLiteral("Nombre"), QStringLiteral("Refaccionaria Zeta")));
        QVERIFY(v.escribirEn(QStringLiteral("Persona de contacto"), QStringLiteral("Marta")));
        QVERIFY(v.clic(QStringLiteral("botonGuardarProveedor")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedores")));
        QVERIFY(v.esperarTexto(QStringLiteral("Refaccionaria Zeta")));

        // Edited: its phone.
        QVERIFY(v.clicTexto(QStringLiteral("Refaccionaria Zeta")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedor")));
        QVERIFY(v.clic(QStringLiteral("botonEditarProveedor")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedorForma")));
        QVERIFY(v.escribirEn(QStringLiteral("Teléfono / WhatsApp"), QStringLiteral("6141234567")));
        QVERIFY(v.clic(QStringLiteral("botonGuardarProveedor")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaProveedorForma")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("6141234567")));
        bool guardado = false;
        for (const Varteko::Proveedor &p : almacenDe(v)->proveedores())
            guardado |= p.nombre == QStringLiteral("Refaccionaria Zeta") && p.telefono == QStringLiteral("6141234567");
        QVERIFY(guardado);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedores")));

        // Deleted after the question.
        QVERIFY(v.clicTexto(QStringLiteral("Lubricantes La Paz"), Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accion_eliminar"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmar")));
        QVERIFY(v.buscarTexto(QStringLiteral("Lubricantes La Paz")));
        QVERIFY(v.clic(QStringLiteral("botonConfirmar")));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Lubricantes La Paz")); }));

        // The team: a technician and their labour this month.
        QVERIFY(v.clic(QStringLiteral("pestanaEquipo")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Luis Hernández"))));
        QVERIFY(v.esperarItem(QStringLiteral("detalleTecnico")));
        QCOMPARE(texto(v.buscar(QStringLiteral("tituloTecnico"))), QStringLiteral("Luis Hernández"));
        QVERIFY(v.esperarTexto(QStringLiteral("#1001 · Nissan Sentra 2017")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 23. Appointments: one made for another day, confirmed, moved; with the
    // computer in another time zone than the workshop, the hour is the same
    // on every screen and in the customer's message.
    void citasDelTaller()
    {
        // The computer in Tokyo; the workshop in Mexico.
        const QByteArray zonaAntes = qgetenv("TZ");
        qputenv("TZ", "Asia/Tokyo");
        tzset();
        const auto restaurar = qScopeGuard([&] {
            if (zonaAntes.isEmpty())
                qunsetenv("TZ");
            else
                qputenv("TZ", zonaAntes);
            tzset();
        });
        QList<QUrl> mensajes;
        Varteko::abridorEnlaces() = [&](const QUrl &u) {
            mensajes.append(u);
            return true;
        };
        const auto olvidarAbridor = qScopeGuard([] { Varteko::abridorEnlaces() = {}; });

        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(QStringLiteral("pestanaCitas")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaCita"))));
        QVERIFY(v.esperarItem(QStringLiteral("guardarNuevaCita")));
        // The day after tomorrow, by its arrow; the third hour.
        QVERIFY(v.clic(QStringLiteral("diaSiguiente")));
        QVERIFY(v.clic(QStringLiteral("diaSiguiente")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("listaHoras"))));
        QQuickItem *hora = v.esperarItem(QStringLiteral("hora_2"));
        QVERIFY(hora);
        const QString horaElegida = texto(hora);
        QVERIFY(v.clic(hora));
        QVERIFY(v.escribirEn(QStringLiteral("Nombre"), QStringLiteral("Pedro Gómez")));
        QVERIFY(v.escribirEn(QStringLiteral("WhatsApp"), QStringLiteral("6145551234")));
        QVERIFY(v.escribirEn(QStringLiteral("VIN"), QStringLiteral("3N1AB7AP5HY123456")));
        QQuickItem *guardar = v.buscar(QStringLiteral("guardarNuevaCita"));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarNuevaCita")); }));
        const QList<PeticionGrabada> altas = v.recibidas("POST", QStringLiteral("/v1/taller/citas"));
        QCOMPARE(altas.size(), 1);
        const QJsonObject alta = altas.constFirst().json().toObject();
        const QString horaEnviada = alta.value(QStringLiteral("hora")).toString();
        QVERIFY(!horaEnviada.isEmpty());

        // Its detail: the hour the staff picked; confirmed.
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Pedro Gómez"))));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QQuickItem *fecha = v.esperarItem(QStringLiteral("datoFecha"));
        QVERIFY(fecha);
        const QString horaEnDetalle = texto(VentanaPrueba::buscarEn(fecha, QStringLiteral("valor")));
        QVERIFY2(horaEnDetalle.contains(horaElegida) || horaElegida.isEmpty(), qPrintable(horaEnDetalle + " / " + horaElegida));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarCita"))));
        QVERIFY(v.esperar([&] {
            for (const PeticionGrabada &p : v.recibidas("PATCH", QStringLiteral("/v1/taller/citas")))
                if (p.json().toObject().value(QStringLiteral("estado")).toString() == QStringLiteral("confirmada"))
                    return true;
            return false;
        }));

        // Moved one more day, at its first free hour; the customer is told.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonReagendarCita"))));
        QVERIFY(v.esperarItem(QStringLiteral("guardarReagendar")));
        QVERIFY(v.clic(QStringLiteral("diaSiguiente")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("listaHoras"))));
        QQuickItem *nueva = v.esperarItem(QStringLiteral("hora_1"));
        QVERIFY(nueva);
        const QString horaNueva = texto(nueva);
        QVERIFY(v.clic(nueva));
        QVERIFY(v.clic(QStringLiteral("guardarReagendar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarReagendar")); }));
        const QString enDetalle = texto(VentanaPrueba::buscarEn(v.esperarItem(QStringLiteral("datoFecha")), QStringLiteral("valor")));
        QVERIFY(v.esperar([&] { return !mensajes.isEmpty(); }));
        const QString mensaje = QUrlQuery(mensajes.constLast()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        PENDIENTE("los mensajes al cliente usan la zona horaria de la computadora y las pantallas la del taller");
        QVERIFY2(enDetalle.contains(horaNueva), qPrintable(enDetalle + " / " + horaNueva));
        QVERIFY2(mensaje.contains(horaNueva), qPrintable(mensaje + " / " + horaNueva));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 24. Notices: `velocarainventario://avisos` opens the workshop's "Avisos" tab.
    void avisosDelTaller()
    {
        Tarea v;
        QTemporaryDir runtime;
        InstanciaUnica primera(QStringLiteral("velocara-tarea-taller"), runtime.path());
        QVERIFY(primera.iniciar());
        dirigirUrls(primera, *v.app->atajos(), {});
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.buscar(QStringLiteral("tabOrdenes")));
        InstanciaUnica segunda(QStringLiteral("velocara-tarea-taller"), runtime.path());
        QVERIFY(!segunda.iniciar());
        QVERIFY(segunda.entregar({QStringLiteral("velocarainventario://avisos")}));
        PENDIENTE("velocarainventario://avisos no llega a la pestaña «Avisos» del taller (EspacioTaller::abrirUrl sin llamar)");
        QVERIFY(v.esperarItem(QStringLiteral("avisosView")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tabOrdenes")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 25. Settings: a setting changed is kept after the program restarts.
    void ajustes()
    {
        {
            Tarea v;
            QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
            QVERIFY(v.clicTexto(QStringLiteral("Ajustes")));
            QVERIFY(v.esperarItem(QStringLiteral("botonListoAjustes")));
            QVERIFY(v.escribirEn(QStringLiteral("Nombre"), QStringLiteral("Taller Centro")));
            QVERIFY(v.clic(QStringLiteral("botonListoAjustes")));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonListoAjustes")); }));
        }
        // The program again, signed in again: the name is the one typed.
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Ajustes")));
        QVERIFY(v.esperarItem(QStringLiteral("botonListoAjustes")));
        QCOMPARE(texto(v.campo(QStringLiteral("Nombre"))), QStringLiteral("Taller Centro"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TareasTaller)
#include "tst_tareas_taller.moc"
