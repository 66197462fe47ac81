// The workshop's day at the desk, one whole task per test: the program starts
// at the sign-in screen over the demo server, taller@demo.mx signs in, and the
// task is done by mouse (and by keyboard where it says so) through the real
// window over the demo workshop's sample data. Each test checks what the user
// sees, what the workshop's store kept, and what the server received.

#include "AlmacenDemo.h"
#include "AlmacenTaller.h"
#include "ApoyoOrdenes.h"
#include "ApoyoPruebas.h"
#include "BuscadorVIN.h"
#include "EspacioTaller.h"
#include "InstanciaUnica.h"
#include "Navegacion.h"
#include "Sesion.h"
#include "ServidorPrueba.h"
#include "TallerPrueba.h"
#include "TareasPrueba.h"
#include "TextoDocumento.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace tst_tareas_taller {

namespace {

QString texto(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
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
    // In its form's frame and standing still (a form still growing under a
    // new thumbnail moves what is below it).
    return v.desplazarHasta(item) || (v.tabHasta(item, 200) && VentanaPrueba::esperar(visible));
}

bool clicAlcanzado(VentanaPrueba &v, QQuickItem *item)
{
    return alcanzar(v, item) && v.clic(item);
}

// Signs in the pad with a mouse drag across its area, then "Guardar".
bool firmar(VentanaPrueba &v)
{
    QQuickItem *lienzo = v.esperarItem(QStringLiteral("lienzoFirma"), pruebas::kEspera);
    if (!lienzo || !VentanaPrueba::esperar([&] { return lienzo->width() > 100; })) {
        v.ultimoError = QStringLiteral("no se abrió el panel de firma");
        return false;
    }
    // The dialog stands still before the pen goes down.
    QPointF antes(-1, -1);
    VentanaPrueba::esperar([&] {
        const QPointF ahora = lienzo->mapToScene(QPointF());
        const bool quieto = ahora == antes;
        antes = ahora;
        QTest::qWait(20);
        return quieto;
    });
    // "Guardar" is enabled once the pad holds a stroke; on a busy machine
    // a stroke may not take, so the user signs again.
    QQuickItem *guardar = v.esperarItem(QStringLiteral("botonGuardarFirma"));
    for (int intento = 0; guardar && intento < 3 && !guardar->isEnabled(); ++intento) {
        const QPoint a = lienzo->mapToScene(QPointF(20, lienzo->height() / 2)).toPoint();
        QTest::mousePress(v.ventana, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(v.ventana, a + QPoint(i * 20, (i % 2) * 15));
            QTest::qWait(5);
        }
        QTest::mouseRelease(v.ventana, Qt::LeftButton, Qt::NoModifier, a + QPoint(200, 0));
        VentanaPrueba::esperar([&] { return guardar->isEnabled(); }, 1000);
    }
    if (!guardar || !VentanaPrueba::esperar([&] { return guardar->isEnabled(); })) {
        v.ultimoError = QStringLiteral("la firma no quedó en el panel");
        return false;
    }
    return v.clic(guardar);
}

// Picks a picture for a photo group: "Agregar fotos…", the picture chosen in
// the photo chooser.
bool agregarFoto(VentanaPrueba &v, QQuickItem *grupo, const QString &ruta, int miniaturasAntes = 0)
{
    QQuickItem *agregar = grupo ? VentanaPrueba::buscarEn(grupo, QStringLiteral("agregarFotos")) : nullptr;
    if (!clicAlcanzado(v, agregar) || !v.elegirFotos({ruta}))
        return false;
    return VentanaPrueba::esperar(
        [&] { return VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura%1").arg(miniaturasAntes)) != nullptr; },
        20000);
}

// The sheet (a dialog over the window) named `nombre`, once open: the frame
// that holds its title, its fields and its buttons.
QQuickItem *hojaAbierta(VentanaPrueba &v, const QString &nombre)
{
    QQuickItem *marco = nullptr;
    VentanaPrueba::esperar([&] {
        QObject *hoja = v.ventana->findChild<QObject *>(nombre);
        if (!hoja || !hoja->property("opened").toBool())
            return false;
        auto *contenido = qvariant_cast<QQuickItem *>(hoja->property("contentItem"));
        marco = contenido ? contenido->parentItem() : nullptr;
        return marco != nullptr;
    });
    return marco;
}

// The item shown whose text starts with `inicio` (a picker's option that
// also says its stock or price).
// The items shown on the window (popups included) that `cumple` accepts, in
// the order they are drawn.
QList<QQuickItem *> mostradosEn(QQuickItem *raiz, const std::function<bool(QQuickItem *)> &cumple)
{
    QList<QQuickItem *> r;
    const std::function<void(QQuickItem *)> juntar = [&](QQuickItem *raiz) {
        if (!raiz || !raiz->isVisible())
            return;
        if (seMuestra(raiz) && cumple(raiz))
            r << raiz;
        for (QQuickItem *hijo : raiz->childItems())
            juntar(hijo);
    };
    juntar(raiz);
    return r;
}

QList<QQuickItem *> mostrados(VentanaPrueba &v, const std::function<bool(QQuickItem *)> &cumple)
{
    return mostradosEn(v.ventana->contentItem(), cumple);
}

// The item shown whose text starts with `inicio` (a picker's option that
// also says its stock or price).
QQuickItem *textoQueEmpieza(VentanaPrueba &v, const QString &inicio)
{
    QList<QQuickItem *> hallados;
    VentanaPrueba::esperar([&] {
        hallados = mostrados(v, [&](QQuickItem *i) { return i->property("text").toString().startsWith(inicio); });
        return !hallados.isEmpty();
    });
    if (hallados.isEmpty())
        v.ultimoError = QStringLiteral("no se muestra nada que empiece con «%1»").arg(inicio);
    return hallados.value(0);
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
        borrarAlmacenDemo();
        // A fresh program: on the orders tab, with nothing waiting to open
        // (the workshop's navigation lives as long as the process).
        Varteko::Navegacion &navegacion = Varteko::Navegacion::shared();
        navegacion.setPestana(Varteko::Navegacion::ordenes);
        navegacion.setFolioPorAbrir(std::nullopt);
        navegacion.setCitaPorAbrir(std::nullopt);
        navegacion.setFolioNFC(std::nullopt);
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
        QVERIFY(v.esperar([&] { return texto(v.campo(QStringLiteral("Marca"))) == QStringLiteral("Nissan"); }, pruebas::kEspera));
        QCOMPARE(texto(v.campo(QStringLiteral("Modelo"))), QStringLiteral("Versa"));
        QCOMPARE(texto(v.campo(QStringLiteral("Año"))), QStringLiteral("2019"));

        // Another VIN: the second car's data, none of the first's.
        QVERIFY(v.escribirEn(vin, QStringLiteral("JM1BL1SF0A1234567")));
        QVERIFY(v.esperar([&] { return texto(v.campo(QStringLiteral("Marca"))) == QStringLiteral("Mazda"); }, pruebas::kEspera));
        QCOMPARE(texto(v.campo(QStringLiteral("Modelo"))), QStringLiteral("Mazda3"));
        QCOMPARE(texto(v.campo(QStringLiteral("Año"))), QStringLiteral("2010"));
        // The decoder was asked about each car.
        for (const QString &consultado : {QStringLiteral("3N1CN7AD3KL812345"), QStringLiteral("JM1BL1SF0A1234567")}) {
            bool pedido = false;
            for (const PeticionGrabada &p : m_decodificador.peticiones())
                pedido |= p.ruta.contains(consultado);
            QVERIFY2(pedido, qPrintable(consultado));
        }

        const std::pair<QString, QString> datos[] = {
            {QStringLiteral("Kilometraje"), QStringLiteral("120500")},
            {QStringLiteral("Nombre completo"), QStringLiteral("Luis Pérez")},
            {QStringLiteral("Teléfono (WhatsApp, 10 dígitos)"), QStringLiteral("6145551234")},
            {QStringLiteral("Falla o servicio que pide el cliente"), QStringLiteral("Ruido al frenar")}};
        for (const auto &[etiqueta, valor] : datos)
            QVERIFY2(v.escribirEn(etiqueta, valor), qPrintable(v.ultimoError));
        QQuickItem *firma = v.buscar(QStringLiteral("firmaCliente"));
        QVERIFY(clicAlcanzado(v, firma));
        QVERIFY2(firmar(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("imagenFirma")) != nullptr; }));

        // Photos from files: an ordinary one, then a 48-megapixel one.
        QTemporaryDir dir;
        const QString normal = fotoDePrueba(dir, QStringLiteral("frente.jpg"), QSize(1600, 1200), Qt::darkBlue);
        QVERIFY(!normal.isEmpty());
        QQuickItem *grupo = nullptr;
        for (QQuickItem *i : v.ventana->findChildren<QQuickItem *>())
            if (i->isVisible() && VentanaPrueba::buscarEn(i, QStringLiteral("agregarFotos")) && i->objectName().startsWith(QStringLiteral("fotos")))
                grupo = i;
        QVERIFY(grupo);
        QVERIFY2(agregarFoto(v, grupo, normal), qPrintable(v.ultimoError));
        const QString grande = fotoDePrueba(dir, QStringLiteral("grande.jpg"), QSize(8000, 6000), Qt::darkGreen);
        QVERIFY(!grande.isEmpty());
        QVERIFY2(agregarFoto(v, grupo, grande, 1), qPrintable(v.ultimoError));

        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarRecepcion"));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1006"), pruebas::kEspera));
        const std::optional<Varteko::Orden> o = almacenDe(v)->ordenPorFolio(1006);
        QVERIFY(o);
        QCOMPARE(o->vin, QStringLiteral("JM1BL1SF0A1234567"));
        QCOMPARE(o->marca, QStringLiteral("Mazda"));
        QCOMPARE(o->modelo, QStringLiteral("Mazda3"));
        QCOMPARE(o->anio, QStringLiteral("2010"));
        QCOMPARE(o->kmRecepcion, 120500);
        QCOMPARE(almacenDe(v)->fotosDeOrden(o->id).size(), 2);
        QVERIFY(o->firmaRecepcion && !o->firmaRecepcion->isEmpty());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("ordenDetalleView")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Mazda Mazda3 2010")));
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

        QCOMPARE(texto(v.campo(QStringLiteral("Marca"))), QStringLiteral("Chevrolet"));
        QCOMPARE(texto(v.campo(QStringLiteral("Modelo"))), QStringLiteral("Aveo"));
        QCOMPARE(texto(v.campo(QStringLiteral("Año"))), QStringLiteral("2018"));

        // What the appointment did not say, typed; signed; saved.
        const QString vin = QStringLiteral("VIN / número de serie (17)");
        QCOMPARE(texto(v.campo(vin)), QString());
        QVERIFY(v.escribirEn(vin, QStringLiteral("KL1TD5DE0BB123456")));
        QVERIFY(v.escribirEn(QStringLiteral("Kilometraje"), QStringLiteral("80200")));
        if (texto(v.campo(QStringLiteral("Falla o servicio que pide el cliente"))).isEmpty())
            QVERIFY(v.escribirEn(QStringLiteral("Falla o servicio que pide el cliente"), QStringLiteral("Revisión de frenos")));
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("firmaCliente"))));
        QVERIFY2(firmar(v), qPrintable(v.ultimoError));
        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarRecepcion"));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        const int cambiosAntes = v.cuantasRecibidas("PATCH", QStringLiteral("/v1/taller/citas"));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("recepcionView")); }, pruebas::kEspera));
        QVERIFY(v.esperar([&] {
            for (const PeticionGrabada &p : v.recibidas("PATCH", QStringLiteral("/v1/taller/citas")).mid(cambiosAntes))
                if (p.json().toObject().value(QStringLiteral("estado")).toString() == QStringLiteral("recibida"))
                    return true;
            return false;
        }, 10000));
        const std::optional<Varteko::Orden> o = almacenDe(v)->ordenPorFolio(1006);
        QVERIFY(o);
        QCOMPARE(o->clienteNombre, QStringLiteral("Jorge Ramírez"));
        QCOMPARE(o->marca, QStringLiteral("Chevrolet"));
        QCOMPARE(o->kmRecepcion, 80200);

        // Its appointment, still open on its tab, says so; back to the list.
        QVERIFY(v.clic(QStringLiteral("pestanaCitas")));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QVERIFY(v.esperarTexto(QStringLiteral("Recibida")));
        QVERIFY(v.esperarTexto(QStringLiteral("#1006")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("citaDetalle")); }));

        // Another appointment's reception: Escape, then Alt+Left, go back.
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Ana Torres"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonIngresarAuto"))));
        QVERIFY(v.esperarItem(QStringLiteral("recepcionView")));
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
    // payments, a new state, the reception PDF; then, with a payment half
    // typed, another order opened from "Avisos" asks first.
    void trabajoEnUnaOrden()
    {
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Nissan Sentra 2017")));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        const qint64 id = almacen->ordenPorFolio(1001)->id;

        // The technician, from its picker: the face reads the name in the
        // picker's own text colour.
        QQuickItem *tecnico = v.esperarItem(QStringLiteral("comboTecnico"));
        QVERIFY(clicAlcanzado(v, tecnico));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Ricardo Peña"))));
        QVERIFY(v.esperar([&] { return tecnico->property("displayText").toString() == QStringLiteral("Ricardo Peña"); }));
        QQuickItem *cara = qvariant_cast<QQuickItem *>(tecnico->property("contentItem"));
        QVERIFY(cara);
        QCOMPARE(texto(cara), QStringLiteral("Ricardo Peña"));
        const QVariant paleta = tecnico->property("palette");
        QCOMPARE(cara->property("color").value<QColor>(),
                 qvariant_cast<QObject *>(paleta)->property("buttonText").value<QColor>());
        QVERIFY(v.esperar([&] {
            const std::optional<qint64> t = almacen->orden(id)->tecnicoId;
            if (!t)
                return false;
            for (const Varteko::Tecnico &x : almacen->tecnicos())
                if (x.id == *t)
                    return x.nombre == QStringLiteral("Ricardo Peña");
            return false;
        }));

        // Labour, in its sheet: the description typed, saved.
        const qsizetype trabajos = almacen->trabajosDeOrden(id).size();
        QVERIFY(clicAlcanzado(v, v.buscarTexto(QStringLiteral("Registrar mano de obra"))));
        QQuickItem *hoja = hojaAbierta(v, QStringLiteral("hojaTrabajo"));
        QVERIFY(hoja);
        QVERIFY(v.clic(VentanaPrueba::buscarEn(hoja, QStringLiteral("campoDescripcion"))));
        v.escribir(QStringLiteral("Cambio de discos"));
        QVERIFY(v.clic(VentanaPrueba::buscarEn(hoja, QStringLiteral("botonGuardar"))));
        QVERIFY(v.esperar([&] { return almacen->trabajosDeOrden(id).size() == trabajos + 1; }));
        QCOMPARE(almacen->trabajosDeOrden(id).constLast().descripcion, QStringLiteral("Cambio de discos"));
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("hojaTrabajo")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Cambio de discos")));

        // An article from stock, picked in its sheet.
        const qsizetype usados = almacen->movimientosDeOrden(id).size();
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonUsarAlmacen"))));
        hoja = hojaAbierta(v, QStringLiteral("hojaUsarAlmacen"));
        QVERIFY(hoja);
        QVERIFY(v.clic(VentanaPrueba::buscarEn(hoja, QStringLiteral("campoArticulo"))));
        QVERIFY2(v.clic(textoQueEmpieza(v, QStringLiteral("Anticongelante"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return VentanaPrueba::buscarEn(hoja, QStringLiteral("campoCantidad")) != nullptr; }));
        QQuickItem *guardarUso = VentanaPrueba::buscarEn(hoja, QStringLiteral("botonGuardar"));
        QVERIFY(v.esperar([&] { return guardarUso->isEnabled(); }));
        QVERIFY(v.clic(guardarUso));
        QVERIFY(v.esperar([&] { return almacen->movimientosDeOrden(id).size() == usados + 1; }));
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("hojaUsarAlmacen")); }));

        // A part requested: the purchase form, for this order.
        const qsizetype compras = almacen->comprasDeOrden(id).size();
        QVERIFY(clicAlcanzado(v, v.buscarTexto(QStringLiteral("Solicitar pieza"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY2(v.escribirEn(QStringLiteral("Descripción"), QStringLiteral("Disco de freno")), qPrintable(v.ultimoError));
        QVERIFY(v.clic(QStringLiteral("botonGuardarCompra")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        QCOMPARE(almacen->comprasDeOrden(id).size(), compras + 1);
        QCOMPARE(almacen->comprasDeOrden(id).constLast().descripcion, QStringLiteral("Disco de freno"));

        // Two payments.
        const qsizetype pagos = almacen->pagosDeOrden(id).size();
        for (const QString &monto : {QStringLiteral("500"), QStringLiteral("250")}) {
            QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonRegistrarPago"))));
            QVERIFY(v.esperarItem(QStringLiteral("pagoView")));
            QVERIFY2(v.escribirEn(QStringLiteral("Monto"), monto), qPrintable(v.ultimoError));
            QVERIFY(v.clic(QStringLiteral("botonGuardarPago")));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pagoView")); }));
        }
        const QList<Varteko::Pago> hechos = almacen->pagosDeOrden(id);
        QCOMPARE(hechos.size(), pagos + 2);
        QList<qint64> montos;
        for (const Varteko::Pago &p : hechos.mid(pagos))
            montos << p.monto.enCentavos();
        std::sort(montos.begin(), montos.end());
        QCOMPARE(montos, (QList<qint64>{25000, 50000}));

        // A new state; the customer is not told this time.
        QQuickItem *estado = v.buscar(QStringLiteral("comboEstado"));
        QVERIFY(clicAlcanzado(v, estado));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Listo para entrega"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAhoraNo"))));
        QVERIFY(v.esperar([&] { return almacen->orden(id)->estadoRaw == QStringLiteral("Listo para entrega"); }));
        QCOMPARE(estado->property("displayText").toString(), QStringLiteral("Listo para entrega"));

        // The reception PDF.
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonPdfRecepcion"))));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden-1001-recepcion.pdf"), pruebas::kEspera));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("nombreDocumento")); }));

        // A payment half typed, then "Avisos": asked first; "Seguir editando"
        // keeps what was typed.
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonRegistrarPago"))));
        QVERIFY(v.esperarItem(QStringLiteral("pagoView")));
        QVERIFY(v.escribirEn(QStringLiteral("Referencia"), QStringLiteral("Transferencia 44")));
        QVERIFY(v.clic(QStringLiteral("pestanaAvisos")));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        QVERIFY(v.buscar(QStringLiteral("pagoView")));
        QCOMPARE(texto(v.campo(QStringLiteral("Referencia"))), QStringLiteral("Transferencia 44"));

        // Again, discarding: "Avisos", and another order from there.
        QVERIFY(v.clic(QStringLiteral("pestanaAvisos")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperarItem(QStringLiteral("tabAvisos")));
        QQuickItem *otra = nullptr;
        QString folioOtra;
        QVERIFY(v.esperar([&] {
            const auto filas = mostrados(v, [](QQuickItem *i) { return i->objectName().startsWith(QStringLiteral("pendiente_")); });
            // A row whose detail starts with another order's folio.
            for (QQuickItem *i : filas) {
                for (QQuickItem *l : mostradosEn(i, [](QQuickItem *x) { return texto(x).startsWith(QStringLiteral("#10")); })) {
                    if (!texto(l).startsWith(QStringLiteral("#1001"))) {
                        otra = i;
                        folioOtra = texto(l).mid(1, 4);
                        return true;
                    }
                }
            }
            return false;
        }));
        QVERIFY(v.clic(otra));
        QVERIFY2(v.esperarTexto(QStringLiteral("Orden #") + folioOtra), qPrintable(folioOtra));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pagoView")); }));
        QCOMPARE(almacen->pagosDeOrden(id).size(), pagos + 2);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 20. Delivery of an order with a payment recorded: signed with the
    // mouse, delivered collecting the rest, the notice sent; the order's
    // costs and the delivery receipt say what was paid and owe nothing.
    void entrega()
    {
        QList<QUrl> abiertos;
        Varteko::abridorUrl() = [&](const QUrl &u) {
            abiertos.append(u);
            return true;
        };
        const auto olvidarAbridor = qScopeGuard([] { Varteko::abridorUrl() = {}; });
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        // The ready list: the Corolla.
        QVERIFY(v.clic(QStringLiteral("filtro1")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Toyota Corolla 2021"))));
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        QVERIFY(clicAlcanzado(v, v.esperarItem(QStringLiteral("botonEntregar"))));
        QVERIFY(v.esperarItem(QStringLiteral("entregaView")));
        QQuickItem *confirmar = v.esperarItem(QStringLiteral("botonConfirmarEntrega"));
        QVERIFY(!confirmar->isEnabled());
        // The charge offered is the rest: $2,895.00 less the $500.00 paid.
        QCOMPARE(texto(v.buscar(QStringLiteral("campoTotalCobrado:entrada"))), QStringLiteral("$2,395.00"));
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
        const QString mensaje = QUrlQuery(abiertos.first()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QVERIFY2(mensaje.contains(QStringLiteral("Patricia")), qPrintable(mensaje));
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("recienEntregado")); }));
        QVERIFY(v.esperarItem(QStringLiteral("etiquetaEntregado")));
        const std::optional<Varteko::Orden> o = almacenDe(v)->ordenPorFolio(1002);
        QVERIFY(o);
        QCOMPARE(o->estadoRaw, QStringLiteral("Entregado"));
        QCOMPARE(o->kmEntrega.value_or(0), 40300);
        QVERIFY(o->firmaEntrega && !o->firmaEntrega->isEmpty());
        QVERIFY(v.esperar([&] { return almacenDe(v)->avisosDeOrden(o->id).size() == 1; }));
        QCOMPARE(o->totalCobrado, Varteko::Dinero::pesos(2395));

        // The order's costs: what was paid before and at the hand-over, and
        // nothing left owing.
        QQuickItem *costos = v.esperarItem(QStringLiteral("seccionCostos"));
        QVERIFY(costos);
        const auto enCostos = [&](const QString &t) { return VentanaPrueba::buscarTextoEn(costos, t) != nullptr; };
        QVERIFY(enCostos(QStringLiteral("$2,895.00")));
        QVERIFY(enCostos(QStringLiteral("Pagado $2,895.00")));
        QVERIFY(enCostos(QStringLiteral("Liquidado")));
        QVERIFY(VentanaPrueba::buscarTextoEn(v.buscar(QStringLiteral("seccionEntrega")), QStringLiteral("$2,395.00")));
        // The delivery receipt says the same.
        QVERIFY(clicAlcanzado(v, v.buscar(QStringLiteral("botonPdfEntrega"))));
        QObject *hoja = nullptr;
        QVERIFY(v.esperar([&] {
            hoja = v.ventana->findChild<QObject *>(QStringLiteral("hojaCompartir"));
            return hoja && hoja->property("opened").toBool();
        }));
        const QString comprobante = textoDelPdf(hoja->property("ruta").toString());
        QVERIFY2(comprobante.contains(QStringLiteral("COMPROBANTE DE ENTREGA Folio #1002")), qPrintable(comprobante));
        QVERIFY2(comprobante.contains(QStringLiteral("Total: $2,895.00 Pagado: $2,895.00")), qPrintable(comprobante));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 21. Stock to purchase: an article that needs restocking, "Solicitar
    // compra", the purchase filled and saved, marked ordered and received:
    // the article's stock and the purchase's row say the new figures.
    void compraDeAlmacen()
    {
        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        QVERIFY(v.clic(QStringLiteral("pestanaAlmacen")));
        // The demo's pads are below their minimum: "Por surtir".
        QQuickItem *fila = v.esperarItem(QStringLiteral("filaPorSurtir"));
        QVERIFY(fila);
        QCOMPARE(texto(VentanaPrueba::buscarEn(fila, QStringLiteral("nombreArticulo"))),
                 QStringLiteral("Balatas delanteras cerámicas"));
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QCOMPARE(texto(v.esperarItem(QStringLiteral("existenciaDetalle"))), QStringLiteral("1 juego"));

        // The purchase, for this article: four sets from a supplier.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSolicitarCompra"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QCOMPARE(texto(v.campo(QStringLiteral("Descripción"))), QStringLiteral("Balatas delanteras cerámicas"));
        QVERIFY2(v.escribirEn(QStringLiteral("Cantidad"), QStringLiteral("4")), qPrintable(v.ultimoError));
        QVERIFY2(v.escribirEn(QStringLiteral("Costo unitario"), QStringLiteral("600")), qPrintable(v.ultimoError));
        QQuickItem *proveedor = v.buscar(QStringLiteral("selectorProveedor:combo"));
        QVERIFY(clicAlcanzado(v, proveedor));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Refacciones del Norte"))));
        QVERIFY(v.esperar([&] { return proveedor->property("displayText").toString() == QStringLiteral("Refacciones del Norte"); }));
        const qsizetype antes = almacen->compras().size();
        QVERIFY(v.clic(QStringLiteral("botonGuardarCompra")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QCOMPARE(almacen->compras().size(), antes + 1);
        QVERIFY(v.esperar([&] { return !texto(v.buscar(QStringLiteral("enCamino"))).isEmpty(); }));

        // Ordered, then received, from the purchases tab.
        QVERIFY(v.clic(QStringLiteral("pestanaCompras")));
        QQuickItem *filaCompra = nullptr;
        QVERIFY(v.esperar([&] {
            const auto filas = mostrados(v, [](QQuickItem *i) { return i->objectName().startsWith(QStringLiteral("filaCompra_")); });
            for (QQuickItem *f : filas)
                if (texto(VentanaPrueba::buscarEn(f, QStringLiteral("tituloCompra"))) == QStringLiteral("4 × Balatas delanteras cerámicas")
                    && texto(VentanaPrueba::buscarEn(f, QStringLiteral("textoEstadoCompra"))) == QStringLiteral("Por pedir"))
                    filaCompra = f;
            return filaCompra != nullptr;
        }));
        QVERIFY(v.clic(filaCompra));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonMarcar"))));
        QVERIFY(v.esperar([&] { return !texto(v.buscar(QStringLiteral("fechaPedida:valor"))).isEmpty(); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonMarcar"))));
        QVERIFY(v.esperar([&] { return !texto(v.buscar(QStringLiteral("fechaRecibida:valor"))).isEmpty(); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QVERIFY(v.clicTexto(QStringLiteral("Todas")));
        QVERIFY(v.esperar([&] {
            const auto filas = mostrados(v, [](QQuickItem *i) { return i->objectName().startsWith(QStringLiteral("filaCompra_")); });
            for (QQuickItem *f : filas)
                if (texto(VentanaPrueba::buscarEn(f, QStringLiteral("tituloCompra"))) == QStringLiteral("4 × Balatas delanteras cerámicas")
                    && texto(VentanaPrueba::buscarEn(f, QStringLiteral("textoEstadoCompra"))) == QStringLiteral("Recibida"))
                    return texto(VentanaPrueba::buscarEn(f, QStringLiteral("costoCompra"))) == QStringLiteral("$2,400.00");
            return false;
        }));

        // The stock: one and the four received.
        QVERIFY(v.clic(QStringLiteral("pestanaAlmacen")));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QVERIFY(v.esperar([&] { return texto(v.buscar(QStringLiteral("existenciaDetalle"))) == QStringLiteral("5 juegos"); }));
        for (const Varteko::ArticuloAlmacen &a : almacen->articulos())
            if (a.nombre == QStringLiteral("Balatas delanteras cerámicas"))
                QCOMPARE(a.existencia.aDouble(), 5.0);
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
        QVERIFY(v.esperar([&] { return texto(v.buscar(QStringLiteral("tituloPagina"))) == QStringLiteral("Luis Hernández"); }));
        QVERIFY(v.esperarTexto(QStringLiteral("#1001 · Nissan Sentra 2017")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 24. Notices: a reminder's "en N minutos" counts down while the tab is
    // open; `velocarainventario://avisos` opens the workshop's "Avisos" tab.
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
        QVERIFY(v.esperarItem(QStringLiteral("tabAvisos")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tabOrdenes")); }));

        // Order #1001 promised for two hours and a minute from now (as if set
        // a moment ago): its "Entrega en 2 horas" reminder is a minute away,
        // and the tab counts down to it.
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        std::optional<Varteko::Orden> o = almacen->ordenPorFolio(1001);
        QVERIFY(o);
        o->fechaPromesa = QDateTime::currentDateTimeUtc().addSecs(7200 + 66);
        almacen->guardar(*o);
        const auto cuando = [&]() -> QString {
            for (QQuickItem *r : mostrados(v, [](QQuickItem *i) { return i->objectName() == QStringLiteral("recordatorio"); }))
                if (VentanaPrueba::buscarTextoEn(r, QStringLiteral("Entrega en 2 horas")))
                    return texto(VentanaPrueba::buscarEn(r, QStringLiteral("cuandoRecordatorio")));
            return {};
        };
        QVERIFY2(v.esperar([&] { return cuando() == QStringLiteral("en 1 minuto"); }), qPrintable(cuando()));
        QVERIFY2(v.esperar([&] { return cuando() == QStringLiteral("ahora"); }, pruebas::kEspera), qPrintable(cuando()));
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

} // namespace tst_tareas_taller

#include "tst_tareas_taller.moc"
