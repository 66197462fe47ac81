// The photo manager and the camera in the real window over the demo server,
// driven by mouse and keyboard.

#include "ApoyoPruebas.h"
#include "CamaraDePrueba.h"
#include "FotosDePrueba.h"
#include "HilosRetenidos.h"
#include "Inactividad.h"
#include "VentanaPrueba.h"

#include <QRegularExpression>
#include "fotos/CamaraBackend.h"
#include "fotos/FotosSinSubir.h"
#include "EnviosEnCamino.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QIcon>
#include <QQmlEngine>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_ventanafotos {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

int cuantas(const VentanaPrueba &v, const QByteArray &metodo, const QString &fin)
{
    int n = 0;
    for (const PeticionGrabada &p : v.demo.peticiones())
        if (p.metodo == metodo && p.ruta.endsWith(fin))
            ++n;
    return n;
}

// The writes the server was sent, in order, past the vehicle: "POST fotos", "DELETE fotos/f1"…
QStringList escrituras(const VentanaPrueba &v)
{
    QStringList l;
    for (const PeticionGrabada &p : v.demo.peticiones())
        if (p.metodo != "GET")
            l.append(QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.ruta.section(u'/', 4));
    return l;
}

PeticionGrabada ultima(const VentanaPrueba &v, const QByteArray &metodo, const QString &fin)
{
    PeticionGrabada r;
    for (const PeticionGrabada &p : v.demo.peticiones())
        if (p.metodo == metodo && p.ruta.endsWith(fin))
            r = p;
    return r;
}

// Opens "Fotos por auto" and the first vehicle's photo manager; the grid, or null.
QQuickItem *abrirFotos(VentanaPrueba &v)
{
    if (!v.abrir() || !v.clic(v.esperarItem(u("tarjeta:Fotos por auto"))))
        return nullptr;
    QQuickItem *lista = v.esperarItem(u("listaFotosPorAuto"));
    if (!lista || !v.esperar([&] { return lista->property("count").toInt() > 0; }))
        return nullptr;
    if (!v.tabHasta(lista))
        return nullptr;
    v.tecla(Qt::Key_Return);
    QQuickItem *rejilla = v.esperarItem(u("rejillaFotos"));
    if (!rejilla || !v.esperar([&] { return rejilla->property("count").toInt() > 1; }))
        return nullptr;
    // The demo company has a photo guide: its button joins the row once the
    // settings arrive, so the buttons stand still after that.
    QQuickItem *guiada = v.esperarItem(u("botonFotoGuiada"));
    QQuickItem *tomar = v.buscar(u("botonTomarFoto"));
    if (!guiada || !tomar || !v.esperar([&] { return guiada->x() > tomar->x() + tomar->width() - 1; }))
        return nullptr;
    return rejilla;
}

// The photo manager's guided camera (a test camera) with its first shot
// taken: its shutter, ready for the second shot (null when it did not get
// there); `rejilla` is the manager's grid.
QQuickItem *guiaEnSuSegundaToma(VentanaPrueba &v, QQuickItem *&rejilla)
{
    rejilla = abrirFotos(v);
    if (!rejilla)
        return nullptr;
    v.app->fotos()->setFabricaCamara([] { return std::make_unique<CamaraDePrueba>(); });
    if (!v.clic(u("botonFotoGuiada")) || !v.esperarTexto(u("Foto 1 de 8")) || !v.buscarTexto(u("Frente 3/4")))
        return nullptr;
    QQuickItem *obturador = v.esperarItem(u("obturador"));
    if (!obturador || !v.esperar([&] { return obturador->isEnabled(); }))
        return nullptr;
    v.tecla(Qt::Key_Space);
    if (!v.esperarTexto(u("Foto 2 de 8")) || !v.esperar([&] { return obturador->isEnabled(); }))
        return nullptr;
    return obturador;
}

// The cell of the photo at `indice` in the grid.
QQuickItem *celda(QQuickItem *rejilla, int indice)
{
    const auto hijos = rejilla->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *h : hijos)
        if (h->isVisible() && h->property("indice").toInt() == indice && h->property("fotoId").isValid())
            return VentanaPrueba::buscarEn(h, u("celdaFoto"));
    return nullptr;
}

// The visible item named `nombre` under `raiz` whose `indice` is `indice`.
QQuickItem *conIndice(QQuickItem *raiz, const QString &nombre, int indice)
{
    if (!raiz)
        return nullptr;
    for (QQuickItem *h : raiz->childItems()) {
        if (h->isVisible() && h->objectName() == nombre && h->property("indice").toInt() == indice)
            return h;
        if (QQuickItem *dentro = conIndice(h, nombre, indice))
            return dentro;
    }
    return nullptr;
}

QImage de(Qt::GlobalColor color)
{
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(color);
    return i;
}

// Writes into `dir` a photo that reads (`buena`) and, under the name
// `danada`, a file with `contenido` that no image reader takes; their paths,
// or empty ones when they could not be written.
std::pair<QString, QString> buenaYDanada(const QTemporaryDir &dir, const QString &buena, const QString &danada,
                                         const QByteArray &contenido)
{
    const QString rutaBuena = dir.filePath(buena), rutaDanada = dir.filePath(danada);
    QFile f(rutaDanada);
    if (!de(Qt::darkGreen).save(rutaBuena) || !f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size())
        return {};
    return {rutaBuena, rutaDanada};
}

// A picture `ancho` pixels wide (its width tells it apart once uploaded).
QImage imagenDeAncho(int ancho)
{
    QImage i(ancho, 30, QImage::Format_RGB32);
    i.fill(Qt::darkCyan);
    return i;
}

// The image files of a multipart upload, in the order sent.
QList<QByteArray> imagenesSubidas(const PeticionGrabada &p)
{
    QList<QByteArray> imagenes;
    const QByteArray tipo = p.header("Content-Type");
    const qsizetype b = tipo.indexOf("boundary=");
    if (b < 0)
        return imagenes;
    const QByteArray limite = "\r\n--" + tipo.mid(b + 9);
    const QByteArray cuerpo = "\r\n" + p.cuerpo;
    qsizetype pos = cuerpo.indexOf(limite);
    while (pos >= 0) {
        const qsizetype cabeza = cuerpo.indexOf("\r\n\r\n", pos + limite.size());
        const qsizetype siguiente = cuerpo.indexOf(limite, pos + limite.size());
        if (cabeza < 0 || siguiente < 0)
            break;
        const QByteArray parte = cuerpo.mid(cabeza + 4, siguiente - cabeza - 4);
        if (!QImage::fromData(parte).isNull())
            imagenes.append(parte);
        pos = siguiente;
    }
    return imagenes;
}

// The widths of the JPEG images of a multipart upload, in the order sent.
QList<int> anchosSubidos(const PeticionGrabada &p)
{
    QList<int> anchos;
    for (const QByteArray &imagen : imagenesSubidas(p))
        anchos.append(QImage::fromData(imagen).width());
    return anchos;
}

// The photo manager's view model, followed past its page.
// The first photo retaken: its menu by right click, "Retomar", and the
// shutter once the camera is ready.
bool retomarLaPrimera(VentanaPrueba &v, QQuickItem *rejilla)
{
    if (!v.clic(celda(rejilla, 0), Qt::RightButton) || !v.clic(v.esperarItem(u("accionRetomar"))))
        return false;
    QQuickItem *obturador = v.esperarItem(u("obturador"));
    if (!obturador || !v.esperar([&] { return obturador->isEnabled(); })) {
        v.ultimoError = u("la cámara no quedó lista para retomar");
        return false;
    }
    return v.clic(obturador);
}

QPointer<QObject> modeloDeFotos(VentanaPrueba &v)
{
    QQuickItem *pagina = v.buscar(QStringLiteral("vehiculoFotosView"));
    return pagina ? pagina->property("vm").value<QObject *>() : nullptr;
}

// The folders of the photos kept for the active account.
QStringList guardadas(VentanaPrueba &v)
{
    return QDir(fotosSinSubir::carpetaDe(v.app->envios()->cuenta())).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QString idEn(QQuickItem *rejilla, int indice)
{
    QQuickItem *c = celda(rejilla, indice);
    return c ? c->property("fotoId").toString() : QString();
}
} // namespace

class TestVentanaFotos : public QObject
{
    Q_OBJECT
private slots:
    // Order by menu and by keyboard, with the exact requests to the server.
    void ordenarConMenuYTeclado()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        v.captura(u("fotos_vehiculo.png"));
        const QString primera = idEn(rejilla, 0), segunda = idEn(rejilla, 1);
        QVERIFY(!primera.isEmpty() && !segunda.isEmpty());

        // Right click on the second photo: "Poner primera". Each entry of
        // the menu has its icon, the one that opens "Girar foto" too.
        QVERIFY(v.clic(celda(rejilla, 1), Qt::RightButton));
        QVERIFY(v.esperarItem(u("accionRetomar")));
        QQuickItem *girar = v.buscarTexto(u("Girar foto"));
        QVERIFY(girar && girar->inherits("QQuickMenuItem"));
        const QString iconoGirar = QQmlProperty::read(girar, u("icon.name")).toString();
        QVERIFY2(!iconoGirar.isEmpty() && QIcon::hasThemeIcon(iconoGirar), qPrintable(iconoGirar));
        QVERIFY(v.clicTexto(u("Poner primera")));
        QVERIFY(v.esperar([&] { return cuantas(v, "PATCH", u("/fotos/orden")) == 1; }));
        const QJsonArray orden = ultima(v, "PATCH", u("/fotos/orden")).json().toObject().value("fotoIds").toArray();
        QCOMPARE(orden.at(0).toString(), segunda);
        QCOMPARE(orden.at(1).toString(), primera);
        QCOMPARE(idEn(rejilla, 0), segunda);
        // The moved photo stays the current one, at its new place. The cells
        // take their new roles at once, the grid its current index when it
        // lays out the move (its next frame): keys wait for that.
        QVERIFY(v.esperar([&] { return rejilla->property("currentIndex").toInt() == 0; }));

        // Keyboard: the current photo moves right with Ctrl+Right.
        QVERIFY(v.tabHasta(rejilla));
        QCOMPARE(rejilla->property("currentIndex").toInt(), 0);
        v.tecla(Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return cuantas(v, "PATCH", u("/fotos/orden")) == 2; }));
        QCOMPARE(idEn(rejilla, 1), segunda);
        QCOMPARE(ultima(v, "PATCH", u("/fotos/orden")).json().toObject().value("fotoIds").toArray().at(1).toString(),
                 segunda);

        // Shift+F10 opens the current photo's menu; Escape closes it.
        v.tecla(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(v.esperarItem(u("accionRetomar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("accionRetomar")); }));
        QVERIFY(v.buscar(u("vehiculoFotosView")));

        // The arrows of a cell: the first photo's left arrow does nothing.
        QQuickItem *izquierda = VentanaPrueba::buscarEn(celda(rejilla, 0), u("moverIzquierda"));
        QVERIFY(izquierda && !izquierda->isEnabled());
        QVERIFY(v.clic(VentanaPrueba::buscarEn(celda(rejilla, 0), u("moverDerecha"))));
        QVERIFY(v.esperar([&] { return cuantas(v, "PATCH", u("/fotos/orden")) == 3; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));

        // Escape goes back to the list.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoFotosView")); }));
    }

    // Dragging a photo over another one takes its place at once; letting go saves the order once.
    void arrastrarReordena()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        QVERIFY(rejilla->property("count").toInt() >= 3);
        const QString a = idEn(rejilla, 0), b = idEn(rejilla, 1), c = idEn(rejilla, 2);
        QVERIFY2(v.arrastrarSobre(celda(rejilla, 0), celda(rejilla, 2)), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return idEn(rejilla, 2) == a; }));
        QCOMPARE(cuantas(v, "PATCH", u("/fotos/orden")), 0); // nothing saved while dragging
        v.soltar();
        QVERIFY(v.esperar([&] { return cuantas(v, "PATCH", u("/fotos/orden")) == 1; }));
        const QJsonArray orden = ultima(v, "PATCH", u("/fotos/orden")).json().toObject().value("fotoIds").toArray();
        QCOMPARE(orden.at(0).toString(), b);
        QCOMPARE(orden.at(1).toString(), c);
        QCOMPARE(orden.at(2).toString(), a);
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(cuantas(v, "PATCH", u("/fotos/orden")), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Deleting asks first, by mouse (menu) and by keyboard (Delete, Enter).
    void eliminarPreguntaAntes()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        const int antes = rejilla->property("count").toInt();
        const QString primera = idEn(rejilla, 0);

        QVERIFY(v.clic(VentanaPrueba::buscarEn(celda(rejilla, 0), u("masAccionesFoto"))));
        QVERIFY(v.esperarItem(u("accionEliminarFoto")));
        QVERIFY(v.clic(u("accionEliminarFoto")));
        QVERIFY(v.esperarItem(u("confirmarEliminarFotoSi")));
        QCOMPARE(cuantas(v, "DELETE", u("/fotos/") + primera), 0);
        v.tecla(Qt::Key_Escape); // cancelled: nothing sent
        QVERIFY(v.esperar([&] { return !v.buscar(u("confirmarEliminarFotoSi")); }));
        QCOMPARE(cuantas(v, "DELETE", u("/fotos/") + primera), 0);
        QVERIFY(v.buscar(u("vehiculoFotosView")));

        QVERIFY(v.tabHasta(rejilla));
        v.tecla(Qt::Key_Delete);
        QVERIFY(v.esperarItem(u("confirmarEliminarFotoSi")));
        QVERIFY(v.clic(u("confirmarEliminarFotoSi")));
        QVERIFY(v.esperar([&] { return cuantas(v, "DELETE", u("/fotos/") + primera) == 1; }));
        QVERIFY(v.esperar([&] { return rejilla->property("count").toInt() == antes - 1; }));

        // Selection mode: two photos, the count in the title, one request each.
        QVERIFY(v.clic(u("botonSeleccionar")));
        QVERIFY(v.esperarItem(u("barraSeleccion")));
        QQuickItem *eliminar = v.buscar(u("botonEliminarSeleccion"));
        QVERIFY(eliminar && !eliminar->isEnabled());
        const QString a = idEn(rejilla, 0), b = idEn(rejilla, 1);
        QVERIFY(v.clic(celda(rejilla, 0)));
        QVERIFY(v.clic(celda(rejilla, 1)));
        QVERIFY(v.esperar([&] { return eliminar->property("text").toString() == u("Eliminar (2)"); }));
        QVERIFY(v.clic(eliminar));
        QVERIFY(v.esperarItem(u("confirmarEliminarSeleccionSi")));
        QObject *dialogo = v.ventana->findChild<QObject *>(u("confirmarEliminarSeleccion"));
        QVERIFY(dialogo);
        QCOMPARE(dialogo->property("title").toString(), u("¿Eliminar 2 fotos?"));
        // Confirmed by the keyboard on the focused "Eliminar" only.
        QVERIFY(v.tabHasta(v.buscar(u("confirmarEliminarSeleccionSi"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] {
            return cuantas(v, "DELETE", u("/fotos/") + a) == 1 && cuantas(v, "DELETE", u("/fotos/") + b) == 1;
        }));
        QVERIFY(v.esperar([&] { return !v.buscar(u("barraSeleccion")); }));
        QVERIFY(v.esperar([&] { return rejilla->property("count").toInt() == antes - 3; }));

        // Back on "Fotos por auto" the vehicle's row is read again (its photo
        // count changed), and F5 reads the whole list again.
        const auto lecturas = [&v](bool lista) {
            static const QRegularExpression unVehiculo(QStringLiteral("^/v1/inventory/[^/]+$"));
            int n = 0;
            for (const PeticionGrabada &p : v.demo.peticiones())
                n += p.metodo == "GET" && (lista ? p.ruta == u("/v1/inventory") : unVehiculo.match(p.ruta).hasMatch());
            return n;
        };
        const int vehiculos = lecturas(false);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoFotosView")); }));
        QVERIFY(v.esperar([&] { return lecturas(false) > vehiculos; }));
        const int listas = lecturas(true);
        v.tecla(Qt::Key_F5);
        QVERIFY(v.esperar([&] { return lecturas(true) > listas; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The demo company replaces backgrounds: the shot-kind question, then the request.
    void cambiarFondoPreguntaLoQueMuestra()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        QVERIFY(v.esperarItem(u("botonFondoTodas")));
        const QString id = idEn(rejilla, 0);
        QVERIFY(v.clic(celda(rejilla, 0), Qt::RightButton));
        QVERIFY(v.esperarItem(u("accionCambiarFondo")));
        QVERIFY(v.clic(u("accionCambiarFondo")));
        if (v.esperarItem(u("tipoCabina"), 1000)) {
            QVERIFY(v.clic(u("tipoCabina")));
            QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos/") + id + u("/fondo")) == 1; }));
            QCOMPARE(ultima(v, "POST", u("/fondo")).json().toObject(), (QJsonObject{{"tipo", "CABINA"}}));
        } else {
            // A photo with its shot plan goes without the question.
            QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos/") + id + u("/fondo")) == 1; }));
            QCOMPARE(ultima(v, "POST", u("/fondo")).json().toObject(), QJsonObject{});
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Download to the Pictures folder; the alert says where.
    void descargarAImagenes()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        const int n = rejilla->property("count").toInt();
        QVERIFY(v.clic(u("botonDescargar")));
        QQuickItem *listo = v.esperarItem(u("botonListo"), 10000);
        QVERIFY(listo);
        const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QDir dir(carpeta);
        const QStringList sub = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(sub.size(), 1);
        QCOMPARE(QDir(dir.filePath(sub.first())).entryList(QDir::Files).size(), n);
        for (const PeticionGrabada &p : v.demo.peticiones())
            if (p.ruta.startsWith(u("/demo/fotos/")))
                QVERIFY(!p.tieneHeader("X-API-Key"));
        QVERIFY(v.clic(u("botonListo")));
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonListo")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // No camera on the test machine: the camera screen says so and offers the
    // photos from files instead of a dead shutter; the free camera uploads
    // what is chosen (an unreadable file is named), the retake replaces its
    // photo with the chosen one. Escape and the close button still close it.
    void camaraSinDispositivo()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        QTemporaryDir dir;
        const auto [buena, danada] = buenaYDanada(dir, u("buena.png"), u("dañada.jpg"), "GIF89a cortada");
        QVERIFY(!buena.isEmpty());
        QVERIFY(v.clic(u("botonTomarFoto")));
        QQuickItem *error = v.esperarItem(u("errorCamara"));
        QVERIFY(error);
        QCOMPARE(error->property("text").toString(), u("Este dispositivo no tiene una cámara trasera disponible."));
        QQuickItem *archivos = v.esperarItem(u("elegirArchivosCamara"));
        QVERIFY(archivos);
        QVERIFY(!v.buscar(u("obturador")));
        v.captura(u("camara_sin_dispositivo.png"));
        // By keyboard: the offer has the focus.
        QVERIFY(v.esperar([&] { return v.foco() == archivos; }));
        v.tecla(Qt::Key_Space);
        QVERIFY2(v.elegirFotos({buena, danada}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 1; }));
        QVERIFY(v.esperar([&] {
            return error->property("text").toString() == u("No se pudo leer «dañada.jpg»: no es una imagen o está dañada.");
        }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("elegirArchivosCamara")); }));
        QVERIFY(v.buscar(u("vehiculoFotosView"))); // the page stays

        // The retake camera from a photo's menu, closed with its button: nothing is sent.
        // (The page takes no new action while the photo goes up.)
        QVERIFY(v.esperar([&] { QQuickItem *b = v.buscar(u("botonAgregarFotos")); return b && b->isEnabled(); }));
        v.demo.limpiar();
        QVERIFY(v.clic(celda(rejilla, 0), Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(u("accionRetomar"))));
        QVERIFY(v.esperarItem(u("elegirArchivosCamara")));
        QVERIFY(v.clic(u("cerrarCamara")));
        QVERIFY(v.esperar([&] { return !v.buscar(u("elegirArchivosCamara")); }));
        QCOMPARE(cuantas(v, "POST", u("/fotos")), 0);
        QCOMPARE(cuantas(v, "DELETE", u("/fotos/") + idEn(rejilla, 0)), 0);

        // The retake from a photo's menu: one file replaces the photo.
        const QString vieja = idEn(rejilla, 0);
        v.demo.limpiar();
        QVERIFY2(v.clic(celda(rejilla, 0), Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(u("accionRetomar")));
        QVERIFY(v.clic(u("accionRetomar")));
        QVERIFY(v.clic(v.esperarItem(u("elegirArchivosCamara"))));
        QVERIFY2(v.elegirFotos({buena}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !v.buscar(u("elegirArchivosCamara")); })); // closes after its photo
        QVERIFY(v.esperar([&] { return cuantas(v, "DELETE", u("/fotos/") + vieja) == 1; }));
        QCOMPARE(cuantas(v, "POST", u("/fotos")), 1);

        // The file chooser opens, and Escape closes it.
        QVERIFY(v.esperar([&] { return cuantas(v, "PATCH", u("/fotos/orden")) == 1; }));
        QVERIFY(v.esperar([&] { QQuickItem *b = v.buscar(u("botonAgregarFotos")); return b && b->isEnabled(); }));
        QVERIFY2(v.clic(u("botonAgregarFotos")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(u("Agregar fotos"), pruebas::kEspera));
        v.tecla(Qt::Key_Escape);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Chosen files are decoded off the window's thread: while one of them is
    // still being read (a pipe no one has written yet: its reader waits),
    // the screen says how far the import got and takes clicks and keys; once
    // it is written the photos go up in the order chosen.
    void importarNoDetieneLaVentana()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        QTemporaryDir dir;
        const QString primera = dir.filePath(u("a.png")), segunda = dir.filePath(u("b.png")),
                      tercera = dir.filePath(u("c.png"));
        QVERIFY(imagenDeAncho(41).save(primera) && imagenDeAncho(43).save(tercera));
        fotos_prueba::TuberiaPrueba alFinal(segunda);
        QVERIFY(alFinal.hecha);

        QVERIFY(v.esperar([&] { QQuickItem *b = v.buscar(u("botonAgregarFotos")); return b && b->isEnabled(); }));
        v.demo.limpiar();
        QVERIFY2(v.clic(u("botonAgregarFotos")), qPrintable(v.ultimoError));
        QVERIFY2(v.elegirFotos({primera, segunda, tercera}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.textoDe(u("importandoFotos")) == u("Importando fotos… 1 de 3"); }));
        // The window answers meanwhile: a photo's menu opens and closes.
        QVERIFY(v.clic(celda(rejilla, 0), Qt::RightButton));
        QVERIFY(v.esperarItem(u("accionRetomar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("accionRetomar")); }));
        QCOMPARE(cuantas(v, "POST", u("/fotos")), 0);
        QVERIFY(v.buscar(u("importandoFotos")));

        // The held file is written: the three go up in one request, in order.
        QVERIFY(alFinal.escribir(imagenDeAncho(42)));
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 1; }, pruebas::kEspera));
        QCOMPARE(anchosSubidos(ultima(v, "POST", u("/fotos"))), (QList<int>{41, 42, 43}));
        QVERIFY(v.esperar([&] { return !v.buscar(u("importandoFotos")); }));
        QVERIFY2(!v.buscar(u("errorFotos")), qPrintable(v.textoDe(u("errorFotos"))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Photos chosen from files and the page left at once: with its view
    // model collected while a file is still held, the photos still go up.
    void archivosElegidosYPaginaDejadaSeSuben()
    {
        VentanaPrueba v;
        QVERIFY(abrirFotos(v));
        QTemporaryDir dir;
        const QString primera = dir.filePath(u("a.png")), segunda = dir.filePath(u("b.png"));
        QVERIFY(imagenDeAncho(41).save(primera));
        fotos_prueba::TuberiaPrueba alFinal(segunda);
        QVERIFY(alFinal.hecha);
        QVERIFY(v.esperar([&] { QQuickItem *b = v.buscar(u("botonAgregarFotos")); return b && b->isEnabled(); }));
        v.demo.limpiar();
        QVERIFY2(v.clic(u("botonAgregarFotos")), qPrintable(v.ultimoError));
        QVERIFY2(v.elegirFotos({primera, segunda}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.textoDe(u("importandoFotos")) == u("Importando fotos… 1 de 2"); }));
        QPointer<QObject> vm = modeloDeFotos(v);
        QVERIFY(vm);

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoFotosView")); }));
        QVERIFY(v.esperar([&] { v.recolectar(); return vm.isNull(); }));

        QVERIFY(alFinal.escribir(imagenDeAncho(42)));
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 1; }, pruebas::kEspera));
        QCOMPARE(anchosSubidos(ultima(v, "POST", u("/fotos"))), (QList<int>{41, 42}));
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
        QVERIFY(!v.buscar(u("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Selecting, Escape ends the selection and keeps the page; a second Escape leaves.
    void escapeTerminaLaSeleccion()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        QVERIFY(v.clic(u("botonSeleccionar")));
        QVERIFY(v.esperarItem(u("barraSeleccion")));
        const QString primera = idEn(rejilla, 0);
        QVERIFY(v.clic(celda(rejilla, 0)));
        QVERIFY(v.esperar([&] { return v.textoDe(u("botonEliminarSeleccion")) == u("Eliminar (1)"); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("barraSeleccion")); }));
        QVERIFY(v.buscar(u("vehiculoFotosView")));
        QCOMPARE(v.textoDe(u("botonSeleccionar")), u("Seleccionar"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoFotosView")); }));
        QCOMPARE(cuantas(v, "DELETE", u("/fotos/") + primera), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The intake form names a chosen file it cannot read, and keeps the good ones.
    void altaNombraUnArchivoIlegible()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        QTemporaryDir dir;
        const auto [buena, danada] = buenaYDanada(dir, u("frente.png"), u("trasera.jpg"), "no es una foto");
        QVERIFY(!buena.isEmpty());
        QVERIFY(v.clic(u("tarjeta:Manual")));
        QQuickItem *pagina = v.esperarItem(u("manualImport"));
        QVERIFY(pagina);
        QVERIFY(v.esperar([&] { return pagina->x() == 0; }));
        QQuickItem *elegir = v.buscar(u("botonElegirFotos"));
        QVERIFY(elegir && v.tabHasta(elegir, 120));
        v.tecla(Qt::Key_Space);
        QVERIFY2(v.elegirFotos({buena, danada}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return elegir->property("text").toString() == u("Elegir fotos (1)"); }));
        QQuickItem *aviso = v.esperarItem(u("avisoFotos"));
        QVERIFY(aviso);
        QCOMPARE(aviso->property("text").toString(), u("No se pudo leer «trasera.jpg»: no es una imagen o está dañada."));

        // A later choice that reads whole clears it.
        QVERIFY(v.tabHasta(elegir, 120));
        v.tecla(Qt::Key_Space);
        QVERIFY2(v.elegirFotos({buena}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return elegir->property("text").toString() == u("Elegir fotos (2)"); }));
        QVERIFY(v.esperar([&] { return !v.buscar(u("avisoFotos")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The intake form reads its chosen files apart too: while one is held the
    // form says how far it got, and the import is the form's change: Escape
    // asks, naming the photos being imported, and "Descartar" leaves. Once
    // the form is collected its reading is given up (the pipe is let go);
    // the photos go to no form (a new one starts with none).
    void altaImportaAparteYSeDejaConEscape()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        QTemporaryDir dir;
        const QString primera = dir.filePath(u("a.png")), segunda = dir.filePath(u("b.png")),
                      tercera = dir.filePath(u("c.png"));
        QVERIFY(imagenDeAncho(41).save(primera) && imagenDeAncho(43).save(tercera));
        QVERIFY(::mkfifo(QFile::encodeName(segunda).constData(), 0600) == 0);
        QVERIFY(v.clic(u("tarjeta:Manual")));
        QQuickItem *pagina = v.esperarItem(u("manualImport"));
        QVERIFY(pagina);
        QVERIFY(v.esperar([&] { return pagina->x() == 0; }));
        QQuickItem *elegir = v.buscar(u("botonElegirFotos"));
        QVERIFY(elegir && v.tabHasta(elegir, 120));
        v.tecla(Qt::Key_Space);
        QVERIFY2(v.elegirFotos({primera, segunda, tercera}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.textoDe(u("importandoFotos")) == u("Importando fotos… 1 de 3"); }));
        QCOMPARE(elegir->property("text").toString(), u("Elegir fotos (0)"));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(u("Las fotos que se están importando se pierden.")));
        QVERIFY2(v.clic(v.esperarItem(u("botonSalirDescartar"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !v.buscar(u("manualImport")); }));
        QVERIFY(v.esperarItem(u("homeView")));
        // The form collected, its reading ends without the held file.
        QVERIFY(v.esperar([&] { return fotos_prueba::lecturasTerminadasTrasRecolectar(*v.motor); }));
        QVERIFY(v.clic(u("tarjeta:Manual")));
        pagina = v.esperarItem(u("manualImport"));
        QVERIFY(pagina);
        QVERIFY(v.esperar([&] { return pagina->x() == 0; }));
        QCOMPARE(v.textoDe(u("botonElegirFotos")), u("Elegir fotos (0)"));
        QVERIFY(!v.buscar(u("importandoFotos")));
        QVERIFY(!v.buscar(u("avisoFotos")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The camera without a device reads its files apart as well; closed with
    // Escape while one is held, the photo read after that still goes up: the
    // user chose it. So too once the page is left at once and its view model
    // collected: the camera and its pictures are not the page's.
    void camaraCerradaMientrasLee_data()
    {
        QTest::addColumn<bool>("dejarPagina");
        QTest::newRow("en la página") << false;
        QTest::newRow("página dejada") << true;
    }
    void camaraCerradaMientrasLee()
    {
        QFETCH(bool, dejarPagina);
        VentanaPrueba v;
        QVERIFY(abrirFotos(v));
        QTemporaryDir dir;
        const QString tuberia = dir.filePath(u("a.png"));
        fotos_prueba::TuberiaPrueba alFinal(tuberia);
        QVERIFY(alFinal.hecha);
        QVERIFY(v.clic(u("botonTomarFoto")));
        QQuickItem *archivos = v.esperarItem(u("elegirArchivosCamara"));
        QVERIFY(archivos);
        QVERIFY(v.esperar([&] { return v.foco() == archivos; }));
        v.tecla(Qt::Key_Space);
        QVERIFY2(v.elegirFotos({tuberia}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.textoDe(u("importandoCamara")) == u("Importando fotos… 0 de 1"); }));
        v.demo.limpiar();
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("elegirArchivosCamara")); }));
        if (dejarPagina) {
            QPointer<QObject> vm = modeloDeFotos(v);
            QPointer<QObject> pagina = v.buscar(u("vehiculoFotosView"));
            QVERIFY(vm && pagina);
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { v.recolectar(); return vm.isNull() && pagina.isNull(); }));
        }

        // The held file is written whole now; it reads, and goes up.
        QVERIFY(alFinal.escribir(imagenDeAncho(42)));
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 1; }, pruebas::kEspera));
        QCOMPARE(anchosSubidos(ultima(v, "POST", u("/fotos"))), QList<int>{42});
        QVERIFY(esperarInactivo(v.ventana));
        QCOMPARE(cuantas(v, "POST", u("/fotos")), 1);
        QVERIFY(!v.buscar(u("importandoCamara")));
        QCOMPARE(v.buscar(u("vehiculoFotosView")) != nullptr, !dejarPagina);
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
        QVERIFY(!v.buscar(u("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // With a camera: the free camera uploads each photo on its own and stays
    // open; a retake uploads first, then removes the old photo, then saves the order.
    void camaraSubeCadaFotoYRetoma()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        v.app->fotos()->setFabricaCamara([] { return std::make_unique<CamaraDePrueba>(); });
        const int antes = rejilla->property("count").toInt();

        QVERIFY(v.clic(u("botonTomarFoto")));
        QQuickItem *obturador = v.esperarItem(u("obturador"));
        QVERIFY(obturador);
        QVERIFY(v.esperar([&] { return obturador->isEnabled(); }));
        QVERIFY(!v.buscar(u("errorCamara")));
        QVERIFY(!v.buscar(u("contadorFotos")));
        QVERIFY(v.clic(obturador));
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 1; }));
        QQuickItem *contador = v.esperarItem(u("contadorFotos"));
        QVERIFY(contador);
        QCOMPARE(contador->property("text").toString(), u("1 foto"));
        QVERIFY(v.esperar([&] { return obturador->isEnabled(); }));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 2; }));
        QVERIFY(v.esperar([&] { return contador->property("text").toString() == u("2 fotos"); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("obturador")); }));
        QVERIFY(v.esperar([&] { return rejilla->property("count").toInt() == antes + 2; }));

        // Retake the second photo.
        const QString vieja = idEn(rejilla, 1);
        v.demo.limpiar();
        QVERIFY(v.clic(celda(rejilla, 1), Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(u("accionRetomar"))));
        obturador = v.esperarItem(u("obturador"));
        QVERIFY(obturador);
        QVERIFY(v.esperar([&] { return obturador->isEnabled(); }));
        QVERIFY(v.clic(obturador));
        QVERIFY(v.esperar([&] { return !v.buscar(u("obturador")); })); // closes after its photo
        QVERIFY(v.esperar([&] { return cuantas(v, "PATCH", u("/fotos/orden")) == 1; }));
        QCOMPARE(escrituras(v), (QStringList{u("POST fotos"), u("DELETE fotos/") + vieja, u("PATCH fotos/orden")}));
        const QJsonArray orden = ultima(v, "PATCH", u("/fotos/orden")).json().toObject().value("fotoIds").toArray();
        QVERIFY(!orden.contains(vieja));
        QCOMPARE(orden.size(), antes + 2);
        QVERIFY(v.esperar([&] { return idEn(rejilla, 1) == orden.at(1).toString() && idEn(rejilla, 1) != vieja; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // An upload goes on when its screen is left: a refusal then is the
    // window's notice, whose «Reabrir» brings back the vehicle's photos.
    void unaSubidaRechazadaTrasSalirSeAvisa()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        v.app->fotos()->setFabricaCamara([] { return std::make_unique<CamaraDePrueba>(); });
        const QString razon = u("La unidad ya tiene el máximo de fotos.");
        bool rechazar = true;
        v.demo.alResponder = [&](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (!rechazar || p.metodo != "POST" || !p.ruta.endsWith(u("/fotos")))
                return;
            r.status = 422;
            r.cuerpo = QJsonDocument(QJsonObject{{"message", razon}}).toJson();
            r.retenida = true;
        };
        QVERIFY(v.clic(u("botonTomarFoto")));
        QQuickItem *obturador = v.esperarItem(u("obturador"));
        QVERIFY(obturador && v.esperar([&] { return obturador->isEnabled(); }));
        QVERIFY(v.clic(obturador));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        rechazar = false;
        const QList<QByteArray> rechazadas = imagenesSubidas(ultima(v, "POST", u("/fotos")));
        QCOMPARE(rechazadas.size(), 1);
        QPointer<QObject> vm = modeloDeFotos(v);

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("obturador")); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("rejillaFotos")); }));
        QVERIFY(!v.buscar(u("botonDescartar")));
        QVERIFY(v.esperar([&] { v.recolectar(); return vm.isNull(); }));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(u("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(u("No se subieron las fotos de ")), qPrintable(texto));
        QVERIFY2(texto.endsWith(u(". ") + razon), qPrintable(texto));

        QQuickItem *reabrir = v.buscar(u("botonReabrirEnvio"));
        QVERIFY(reabrir && v.tabHasta(reabrir, 40, true));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("rejillaFotos")));
        QCOMPARE(v.textoDe(u("errorFotos")), razon);
        QVERIFY(!v.buscar(u("textoAvisoEnvio")));
        QVERIFY(v.esperarInactiva());

        // The photo taken waits on the page, kept for this account only.
        QVERIFY(v.esperarItem(u("fotosSinSubir")));
        QCOMPARE(v.todos(u("fotoSinSubir")).size(), 1);
        QCOMPARE(guardadas(v).size(), 1);
        // Leaving would drop it: Escape asks, naming it.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(u("Las fotos que agregaste se pierden.")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(u("Las fotos que agregaste se pierden.")); }));
        QVERIFY(v.buscar(u("fotosSinSubir")));

        // Sent again: the same photo, then nothing is kept.
        v.demo.limpiar();
        QQuickItem *otraVez = v.buscar(u("botonSubirDeNuevo"));
        QVERIFY(otraVez && v.tabHasta(otraVez, 80));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 1; }));
        QCOMPARE(imagenesSubidas(ultima(v, "POST", u("/fotos"))), rechazadas);
        QVERIFY(v.esperar([&] { return !v.buscar(u("fotosSinSubir")); }));
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
        QVERIFY(guardadas(v).isEmpty());
        QVERIFY(v.esperar([&] { return !v.buscar(u("errorFotos")); }));
        // Nothing waits any more: Escape leaves without a question.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoFotosView")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A refusal the page is not on show to say (another page covers it) is
    // the window's notice, and its photos are the notice's alone: the page
    // does not offer them, and closing the notice drops them.
    void lasFotosDeUnAvisoSonDelAviso()
    {
        VentanaPrueba v;
        QVERIFY(abrirFotos(v));
        v.app->fotos()->setFabricaCamara([] { return std::make_unique<CamaraDePrueba>(); });
        const QString razon = u("La unidad ya tiene el máximo de fotos.");
        v.demo.alResponder = [&](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (p.metodo != "POST" || !p.ruta.endsWith(u("/fotos")))
                return;
            r.status = 422;
            r.cuerpo = QJsonDocument(QJsonObject{{"message", razon}}).toJson();
            r.retenida = true;
        };
        QString paso;
        const auto fotoRetenida = [&] {
            // The page at rest first: its photos arriving add buttons beside
            // "Tomar foto", and a click aimed before that lands on another.
            paso = u("la página en reposo");
            if (!v.esperarInactiva())
                return false;
            paso = u("botonTomarFoto");
            if (!v.clic(u("botonTomarFoto")))
                return false;
            paso = u("obturador");
            QQuickItem *obturador = v.esperarItem(u("obturador"));
            if (!obturador)
                return false;
            paso = u("obturador encendido");
            if (!v.esperar([&] { return obturador->isEnabled(); }))
                return false;
            paso = u("clic");
            if (!v.clic(obturador))
                return false;
            paso = u("retenida");
            if (!v.esperar([&] { return v.demo.retenidas() == 1; }))
                return false;
            v.tecla(Qt::Key_Escape);
            paso = u("cerrada");
            return v.esperar([&] { return !v.buscar(u("obturador")); });
        };
        // A first photo refused once its page is left: a notice that opens the photos again.
        QVERIFY2(fotoRetenida(), qPrintable(paso));
        QPointer<QObject> vm = modeloDeFotos(v);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { v.recolectar(); return vm.isNull(); }));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperarItem(u("botonReabrirEnvio")));

        // The photos of the vehicle again, a second photo on its way, and the
        // first notice opened over them.
        QQuickItem *lista = v.esperarItem(u("listaFotosPorAuto"));
        QVERIFY(lista && v.tabHasta(lista));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("rejillaFotos")));
        QVERIFY(v.esperar([&] { QQuickItem *b = v.buscar(u("botonTomarFoto")); return b && b->isEnabled(); }));
        QPointer<QQuickItem> cubierta = v.buscar(u("vehiculoFotosView"));
        QVERIFY2(fotoRetenida(), qPrintable(paso));
        QVERIFY(v.clic(u("botonReabrirEnvio")));
        QVERIFY(v.esperar([&] { return v.todos(u("vehiculoFotosView")).size() == 2; }));
        QVERIFY(v.esperarInactiva());
        QCOMPARE(guardadas(v).size(), 1);

        // The second is refused: its notice has it, the covered page does not.
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperarItem(u("textoAvisoEnvio")));
        QVERIFY(v.esperar([&] { return guardadas(v).size() == 2; }));
        QVERIFY(cubierta);
        QCOMPARE(cubierta->property("vm").value<QObject *>()->property("fotosSinSubir").value<QList<QUrl>>().size(), 0);
        QVERIFY(v.clic(u("botonCerrarAvisoEnvio")));
        QVERIFY(v.esperar([&] { return guardadas(v).size() == 1; }));
        QVERIFY(!v.buscar(u("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Photos chosen from files and refused once the page is left: closing
    // the notice drops the photos it kept.
    void cerrarElAvisoBorraLasFotos()
    {
        VentanaPrueba v;
        QVERIFY(abrirFotos(v));
        QTemporaryDir dir;
        const QString primera = dir.filePath(u("a.png")), segunda = dir.filePath(u("b.png"));
        QVERIFY(imagenDeAncho(41).save(primera) && imagenDeAncho(43).save(segunda));
        v.demo.alResponder = [&](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (p.metodo != "POST" || !p.ruta.endsWith(u("/fotos")))
                return;
            r.status = 422;
            r.cuerpo = QJsonDocument(QJsonObject{{"message", u("La unidad ya tiene el máximo de fotos.")}}).toJson();
            r.retenida = true;
        };
        QVERIFY(v.esperar([&] { QQuickItem *b = v.buscar(u("botonAgregarFotos")); return b && b->isEnabled(); }));
        QVERIFY2(v.clic(u("botonAgregarFotos")), qPrintable(v.ultimoError));
        QVERIFY2(v.elegirFotos({primera, segunda}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }, pruebas::kEspera));
        QPointer<QObject> vm = modeloDeFotos(v);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoFotosView")); }));
        QVERIFY(v.esperar([&] { v.recolectar(); return vm.isNull(); }));
        QVERIFY(guardadas(v).isEmpty());
        QCOMPARE(v.demo.soltarRetenidas(), 1);

        QQuickItem *aviso = v.esperarItem(u("textoAvisoEnvio"));
        QVERIFY(aviso);
        QVERIFY2(aviso->property("text").toString().startsWith(u("No se subieron las fotos de ")),
                 qPrintable(aviso->property("text").toString()));
        const QStringList carpetas = guardadas(v);
        QCOMPARE(carpetas.size(), 1);
        const QString carpeta = fotosSinSubir::carpetaDe(v.app->envios()->cuenta()) + u("/") + carpetas.first();
        QCOMPARE(QDir(carpeta).entryList(QDir::Files).size(), 2);
        QCOMPARE(QFile::permissions(carpeta) & QFileDevice::Permissions(0x0077), QFileDevice::Permissions());
        QVERIFY(v.clic(u("botonCerrarAvisoEnvio")));
        QVERIFY(v.esperar([&] { return !v.buscar(u("textoAvisoEnvio")); }));
        QVERIFY(!QFileInfo::exists(carpeta));
        QVERIFY(guardadas(v).isEmpty());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The guided sequence: the card follows the guide, a skipped shot is left
    // out, and closing uploads what was taken with each shot's plan.
    void secuenciaGuiada()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = nullptr;
        QQuickItem *obturador = guiaEnSuSegundaToma(v, rejilla);
        QVERIFY(obturador);
        QVERIFY(v.clic(u("saltarFoto")));
        QVERIFY(v.esperarTexto(u("Foto 3 de 8")));
        QVERIFY(v.esperar([&] { return obturador->isEnabled(); }));
        QVERIFY(v.clic(obturador));
        QVERIFY(v.esperarTexto(u("Foto 4 de 8")));
        QCOMPARE(cuantas(v, "POST", u("/fotos")), 0); // nothing goes up while shooting
        v.captura(u("camara_guiada.png"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 1; }));
        const QByteArray cuerpo = ultima(v, "POST", u("/fotos")).cuerpo;
        QCOMPARE(cuerpo.count("name=\"fotos\""), 2);
        QVERIFY(cuerpo.contains("name=\"planos\"\r\n\r\nfrente34,trasera34\r\n"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The intake form's camera, opened from the keyboard: each photo joins the
    // form's list and the camera stays open.
    void camaraDelAlta()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        v.app->fotos()->setFabricaCamara([] { return std::make_unique<CamaraDePrueba>(); });
        QVERIFY(v.clic(u("tarjeta:Manual")));
        QQuickItem *pagina = v.esperarItem(u("manualImport"));
        QVERIFY(pagina);
        QVERIFY(v.esperar([&] { return pagina->x() == 0; }));
        QQuickItem *tomar = v.buscar(u("botonTomarFoto"));
        QVERIFY(tomar);
        // By keyboard: Tab to the button, Space opens the camera.
        QVERIFY(v.tabHasta(tomar, 120));
        v.tecla(Qt::Key_Space);
        QQuickItem *obturador = v.esperarItem(u("obturador"));
        QVERIFY(obturador);
        QVERIFY(v.esperar([&] { return obturador->isEnabled(); }));
        QVERIFY(v.clic(obturador));
        QVERIFY(v.esperar([&] { return obturador->isEnabled() && v.buscar(u("contadorFotos")); }));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return v.buscar(u("contadorFotos"))->property("text").toString() == u("2 fotos"); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("obturador")); }));
        QVERIFY(v.esperar([&] { return v.buscar(u("botonElegirFotos"))->property("text").toString() == u("Elegir fotos (2)"); }));
        QVERIFY(v.buscar(u("manualImport"))); // still on the form
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A photo still being prepared as the intake's camera closes joins the
    // form it was taken for, also with the collector run meanwhile; with the
    // page left and its form collected meanwhile, it is given up, and the
    // next form starts without it.
    void camaraDelAltaCerradaMientrasPrepara()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        v.app->fotos()->setFabricaCamara([] { return std::make_unique<CamaraDePrueba>(); });
        auto abrirFormulario = [&] {
            if (!v.clic(v.esperarItem(u("tarjeta:Manual"))))
                return false;
            QQuickItem *pagina = v.esperarItem(u("manualImport"));
            return pagina && v.esperar([&] { return pagina->x() == 0; });
        };
        // The shutter pressed while the photo threads are held: the device
        // answers, and the form waits for the photo.
        auto tomarYCerrar = [&](HilosRetenidos &) {
            if (!v.clic(u("botonTomarFoto")))
                return false;
            QQuickItem *obturador = v.esperarItem(u("obturador"));
            if (!obturador || !v.esperar([&] { return obturador->isEnabled(); }) || !v.clic(obturador))
                return false;
            if (!v.esperar([&] { return v.textoDe(u("botonRevisar")) == u("Importando fotos…"); }))
                return false;
            v.tecla(Qt::Key_Escape);
            return v.esperar([&] { return !v.buscar(u("obturador")); });
        };
        QVERIFY(abrirFormulario());
        {
            HilosRetenidos retenidos(lectura::hilosFotos());
            QVERIFY(tomarYCerrar(retenidos));
            v.recolectar();
            QCOMPARE(v.textoDe(u("botonElegirFotos")), u("Elegir fotos (0)"));
            retenidos.soltar();
            QVERIFY(v.esperar([&] { return v.textoDe(u("botonElegirFotos")) == u("Elegir fotos (1)"); }));
            QVERIFY(v.esperar([&] { return v.textoDe(u("botonRevisar")) == u("Revisar y subir"); }));
        }

        // Taken again, and the page left before the photo is ready.
        {
            HilosRetenidos retenidos(lectura::hilosFotos());
            QVERIFY(tomarYCerrar(retenidos));
            QPointer<QObject> formulario = v.buscar(u("manualImport"))->property("vm").value<QObject *>();
            QVERIFY(formulario);
            v.tecla(Qt::Key_Escape);
            // Leaving asks first: the photo on its way would be lost.
            QQuickItem *salir = v.esperarItem(u("botonSalirDescartar"));
            QVERIFY(salir && v.clic(salir));
            QVERIFY(v.esperar([&] { return !v.buscar(u("manualImport")); }));
            QVERIFY(v.esperar([&] { v.recolectar(); return formulario.isNull(); }));
            retenidos.soltar();
        }
        QVERIFY(lectura::hilosFotos()->waitForDone(10000));
        QVERIFY(esperarInactivo(v.ventana));
        QVERIFY(abrirFormulario());
        QCOMPARE(v.textoDe(u("botonElegirFotos")), u("Elegir fotos (0)"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A guided shot still being prepared as the camera closes goes up with
    // the others, with its plan; a retake closed so goes on as well.
    void camaraGuiadaCerradaMientrasPrepara()
    {
        VentanaPrueba v;
        QQuickItem *rejilla = nullptr;
        QQuickItem *obturador = guiaEnSuSegundaToma(v, rejilla);
        QVERIFY(obturador);
        {
            HilosRetenidos retenidos(lectura::hilosFotos());
            v.tecla(Qt::Key_Space);
            QVERIFY(v.esperar([&] { return !obturador->isEnabled(); }));
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(u("obturador")); }));
            v.recolectar();
            QCOMPARE(cuantas(v, "POST", u("/fotos")), 0);
            retenidos.soltar();
            QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/fotos")) == 1; }));
        }
        const QByteArray cuerpo = ultima(v, "POST", u("/fotos")).cuerpo;
        QCOMPARE(cuerpo.count("name=\"fotos\""), 2);
        QVERIFY(cuerpo.contains("name=\"planos\"\r\n\r\nfrente34,lateral\r\n"));
        QVERIFY(v.esperar([&] { return rejilla->property("count").toInt() > 0; }));

        // A retake closed while its photo is prepared.
        QVERIFY(v.esperarInactiva());
        const QString vieja = idEn(rejilla, 0);
        v.demo.limpiar();
        QVERIFY(v.clic(celda(rejilla, 0), Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(u("accionRetomar"))));
        obturador = v.esperarItem(u("obturador"));
        QVERIFY(obturador && v.esperar([&] { return obturador->isEnabled(); }));
        {
            HilosRetenidos retenidos(lectura::hilosFotos());
            QVERIFY(v.clic(obturador));
            QVERIFY(v.esperar([&] { return !obturador->isEnabled(); }));
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(u("obturador")); }));
            v.recolectar();
            retenidos.soltar();
        }
        QVERIFY(v.esperar([&] { return cuantas(v, "PATCH", u("/fotos/orden")) == 1; }));
        QCOMPARE(cuantas(v, "POST", u("/fotos")), 1);
        QCOMPARE(cuantas(v, "DELETE", u("/fotos/") + vieja), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A retake goes on past its page: left (its view model collected) while
    // the old photo is being removed, the old photo still goes and the order
    // is still saved; refused then, it is the window's notice, and the page
    // it opens again has nothing to upload again (the new photo is up).
    void unaRetomaSigueTrasSalir_data()
    {
        QTest::addColumn<bool>("rechazar");
        QTest::newRow("aceptada") << false;
        QTest::newRow("rechazada") << true;
    }
    void unaRetomaSigueTrasSalir()
    {
        QFETCH(bool, rechazar);
        VentanaPrueba v;
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        v.app->fotos()->setFabricaCamara([] { return std::make_unique<CamaraDePrueba>(); });
        QVERIFY(v.esperar([&] { return rejilla->property("count").toInt() > 1; }));
        QVERIFY(v.esperarInactiva());
        const int antes = rejilla->property("count").toInt();
        const QString vieja = idEn(rejilla, 0);
        const QString razon = u("La foto está en uso.");
        v.demo.alResponder = [&](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (p.metodo != "DELETE" || !p.ruta.endsWith(u("/fotos/") + vieja))
                return;
            r.retenida = true;
            if (rechazar) {
                r.status = 422;
                r.cuerpo = QJsonDocument(QJsonObject{{"message", razon}}).toJson();
            }
        };
        v.demo.limpiar();
        QVERIFY2(retomarLaPrimera(v, rejilla), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(u("obturador")); }));
        QPointer<QObject> vm = modeloDeFotos(v);
        QVERIFY(vm);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoFotosView")); }));
        QVERIFY(v.esperar([&] { v.recolectar(); return vm.isNull(); }));
        QCOMPARE(v.demo.soltarRetenidas(), 1);

        if (!rechazar) {
            QVERIFY(v.esperar([&] { return cuantas(v, "PATCH", u("/fotos/orden")) == 1; }));
            QCOMPARE(escrituras(v), (QStringList{u("POST fotos"), u("DELETE fotos/") + vieja, u("PATCH fotos/orden")}));
            const QJsonArray orden = ultima(v, "PATCH", u("/fotos/orden")).json().toObject().value("fotoIds").toArray();
            QCOMPARE(orden.size(), antes);
            QVERIFY(!orden.contains(vieja));
            QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
            QVERIFY(!v.buscar(u("textoAvisoEnvio")));
            QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
            return;
        }
        QQuickItem *aviso = v.esperarItem(u("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(u("No se retomó la foto de ")), qPrintable(texto));
        QVERIFY2(texto.endsWith(u(". ") + razon), qPrintable(texto));
        QCOMPARE(cuantas(v, "PATCH", u("/fotos/orden")), 0);
        QVERIFY(guardadas(v).isEmpty());

        // Opened again: the failure, and nothing waiting to go up again.
        QVERIFY(v.clic(u("botonReabrirEnvio")));
        QVERIFY(v.esperarItem(u("rejillaFotos")));
        QCOMPARE(v.textoDe(u("errorFotos")), razon);
        QVERIFY(v.esperarInactiva());
        QVERIFY(!v.buscar(u("fotosSinSubir")));
        QVERIFY(!v.buscar(u("botonSubirDeNuevo")));
        QCOMPARE(cuantas(v, "POST", u("/fotos")), 1);
        QVERIFY(!v.buscar(u("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A retake whose new picture goes up while another account is made
    // active stops there: nothing more goes with the other account's keys
    // (the old photo is neither removed nor the order saved), and the first
    // account is told once it is active again.
    void unaRetomaNoSigueConOtraCuenta()
    {
        VentanaPrueba v;
        const Perfil otra = v.agregarOtraAgencia();
        QQuickItem *rejilla = abrirFotos(v);
        QVERIFY(rejilla);
        v.app->fotos()->setFabricaCamara([] { return std::make_unique<CamaraDePrueba>(); });
        QVERIFY(v.esperarInactiva());
        v.demo.alResponder = [](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (p.metodo == "POST" && p.ruta.endsWith(u("/fotos")))
                r.retenida = true;
        };
        QVERIFY2(retomarLaPrimera(v, rejilla), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));

        // Back to the menu, and the other account made active from "Cuentas".
        for (int vez = 0; vez < 4 && v.buscar(u("botonAtras")); ++vez) {
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperarInactiva());
        }
        QVERIFY(!v.buscar(u("botonAtras")));
        QVERIFY2(v.clic(v.esperarItem(u("botonCuentas"))), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarTexto(otra.nombre)));
        // The retake on its way is named; switching lets it go on.
        QQuickItem *cambiar = v.esperarItem(u("botonDescartar"));
        QVERIFY(cambiar && cambiar->property("text").toString() == u("Cambiar"));
        QVERIFY(v.clic(cambiar));
        QVERIFY(v.esperar([&] { return v.app->nombreCuenta() == otra.nombre; }));
        QVERIFY(v.esperarInactiva());
        v.recolectar();
        const qsizetype antes = v.demo.peticiones().size();
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
        QVERIFY(v.esperarInactiva());
        for (qsizetype i = antes; i < v.demo.peticiones().size(); ++i) {
            const PeticionGrabada &p = v.demo.peticiones().at(i);
            QVERIFY2(!p.ruta.contains(u("/fotos")) && !(p.metodo == "GET" && p.ruta.contains(u("/inventory/"))),
                     qPrintable(QString::fromLatin1(p.metodo) + u' ' + p.ruta));
        }
        QVERIFY(!v.buscar(u("textoAvisoEnvio")));

        // The first account again: its notice says where the retake stopped.
        QVERIFY2(v.clic(v.esperarItem(u("botonCuentas"))), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarTexto(u("Autos Demo Chihuahua"))));
        QQuickItem *aviso = v.esperarItem(u("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(u("No se retomó la foto de ")), qPrintable(texto));
        QVERIFY2(texto.contains(u("Otra cuenta quedó activa antes de terminar")), qPrintable(texto));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A queued vehicle's editor: its pictures reordered and trimmed before they go up.
    void fotosPorSubirEnLaCola();
};

void TestVentanaFotos::fotosPorSubirEnLaCola()
{
    VentanaPrueba v;
    QVERIFY(v.abrir());
    QVERIFY(v.esperarItem(u("homeView")));
    CrearVehiculoRequest datos;
    datos.brandIds = {u("marca")};
    datos.modelIds = {u("modelo")};
    datos.yearIds = {u("anio")};
    v.app->alta()->lote()->agregar(u("Nissan Versa 2020"), datos, {de(Qt::red), de(Qt::green), de(Qt::blue)});
    QVERIFY(v.clic(v.esperarItem(u("tarjeta:Cola de carga (1)"))));
    QVERIFY(v.clic(v.esperarItem(u("filaCola0"))));
    QQuickItem *editor = v.esperarItem(u("fotosPorSubir"));
    QVERIFY(editor);
    QVERIFY(v.esperar([&] { return conIndice(editor, u("fotoPorSubir"), 2) != nullptr; }));
    // The pictures are at the foot of the editor: the wheel brings them up.
    QVERIFY(v.rueda(v.buscar(u("editarPrecioLista")), -15));
    QVERIFY(v.esperar([&] {
        QQuickItem *c = conIndice(editor, u("fotoPorSubir"), 0);
        return c && c->mapToScene(QPointF(0, c->height())).y() < v.ventana->height();
    }));
    v.captura(u("fotos_por_subir.png"));

    // The first picture has the star and no "before" arrow.
    QVERIFY(VentanaPrueba::buscarEn(conIndice(editor, u("fotoPorSubir"), 0), u("estrellaPrincipal")));
    QVERIFY(!VentanaPrueba::buscarEn(conIndice(editor, u("fotoPorSubir"), 0), u("moverAntes"))->isEnabled());
    // Mouse: red after green.
    QVERIFY(v.clic(VentanaPrueba::buscarEn(conIndice(editor, u("fotoPorSubir"), 0), u("moverDespues"))));
    // Keyboard: blue before red.
    QVERIFY(v.clic(conIndice(editor, u("fotoPorSubir"), 2)));
    v.tecla(Qt::Key_Left, Qt::ControlModifier);
    // Menu: red first again.
    QVERIFY(v.clic(conIndice(editor, u("fotoPorSubir"), 2), Qt::RightButton));
    QVERIFY(v.clic(v.esperarItem(u("ponerPrimeraPrincipal"))));
    // Green goes.
    QVERIFY(v.esperar([&] { return !v.buscar(u("ponerPrimeraPrincipal")); }));
    QVERIFY(v.clic(VentanaPrueba::buscarEn(conIndice(editor, u("fotoPorSubir"), 1), u("quitarFoto"))));
    QVERIFY(v.esperar([&] { return conIndice(editor, u("fotoPorSubir"), 2) == nullptr; }));

    QVERIFY(v.clic(u("botonGuardarEdicion")));
    QVERIFY(v.esperar([&] { return !v.buscar(u("fotosPorSubir")); }));
    const VehiculoEnCola fila = v.app->alta()->lote()->pendientes().first();
    QCOMPARE(fila.fotos.size(), 2);
    QCOMPARE(fila.fotos.at(0).pixel(1, 1), QColor(Qt::red).rgb());
    QCOMPARE(fila.fotos.at(1).pixel(1, 1), QColor(Qt::blue).rgb());
    QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
}

VELOCARA_TEST_MAIN(TestVentanaFotos)

} // namespace tst_ventanafotos

#include "tst_ventanafotos.moc"
