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

namespace tst_tareas_taller {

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
    return v.entrar(kTaller) && v.esperarItem(QStringLiteral("tallerRaiz"), 30000)
        && v.esperarItem(QStringLiteral("filaOrden2"), 30000);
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
};

VELOCARA_TEST_MAIN(TareasTaller)

} // namespace tst_tareas_taller

#include "tst_tareas_taller.moc"
