/*
 * Checks the export of a vehicle's photos to a folder, from download to file names, against a
 * local test server and a temporary directory. `Banco` sets up both, plus the exporter that joins
 * them, anew for each test that downloads. The pictures are flat colours, so a saved file can be
 * matched to the photo it came from. Failures are checked through the text the user would read,
 * and folder naming is tested alone as a static function.
 */
#include "ApoyoPruebas.h"
#include "fotos/GalleryExporter.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QDir>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

namespace tst_galleryexporter {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

QByteArray jpeg(QColor color)
{
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "JPEG", 90);
    return datos;
}

// The address doubles as the id, and it is not checked here, so tests can pass broken ones.
FotoItem foto(const QString &url, int orden)
{
    FotoItem f;
    f.id = url;
    f.url = url;
    f.orden = orden;
    return f;
}

// Members are destroyed in reverse order, so the exporter goes before the network manager, the
// folder and the server it works with. Keep `exportador` last.
struct Banco
{
    ServidorPrueba servidor;
    QNetworkAccessManager red;
    QTemporaryDir imagenes;
    std::unique_ptr<GalleryExporter> exportador;

    Banco()
    {
        servidor.escuchar();
        // The helper for JSON answers is used for its body only; the content type is then replaced
        // so that the bytes are served as a JPEG.
        servidor.cuando("GET", u("/img/rojo.jpg"), [](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(jpeg(Qt::red));
            r.tipo = "image/jpeg";
            return r;
        });
        servidor.cuando("GET", u("/img/azul.jpg"), [](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(jpeg(Qt::blue));
            r.tipo = "image/jpeg";
            return r;
        });
        servidor.cuando("GET", u("/img/verde.jpg"), [](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(jpeg(Qt::green));
            r.tipo = "image/jpeg";
            return r;
        });
        servidor.cuando("GET", u("/img/error.jpg"), RespuestaPrueba::json("<html>No encontrada</html>", 404));
        exportador = std::make_unique<GalleryExporter>(std::make_shared<DescargaImagen>(red, servidor.base()),
                                                       imagenes.path());
    }
    QString url(const char *ruta) const { return servidor.base() + QString::fromUtf8(ruta); }
    QStringList archivos(const QString &carpeta) const
    {
        // Sorted by name, so index 0 is "foto 01" whatever order the disk lists them in.
        return QDir(carpeta).entryList(QDir::Files, QDir::Name);
    }
};
} // namespace

class TestGalleryExporter : public QObject
{
    Q_OBJECT
private slots:
    void guardaEnOrdenYCuentaLoQueFalta()
    {
        Banco k;
        // The second has a broken address, the fourth answers an error page,
        // the fifth is on another host over plain http (not trusted).
        const QList<FotoItem> fotos{foto(k.url("/img/verde.jpg"), 4), foto(u("::no es url"), 1),
                                    foto(k.url("/img/rojo.jpg"), 0), foto(k.url("/img/error.jpg"), 3),
                                    foto(u("http://otro.ejemplo.invalid/x.jpg"), 5),
                                    foto(k.url("/img/azul.jpg"), 2)};
        // By `orden` the photos are red 0, broken 1, blue 2, error page 3, green 4, other host 5.
        // Three can be saved; the failures lower `guardadas` but not `total`, and do not stop the
        // rest.
        const GalleryExporter::Resultado r = esperar(k.exportador->guardar(fotos, u("VC-0001")));
        QCOMPARE(r.guardadas, 3);
        QCOMPARE(r.total, 6);
        QCOMPARE(r.carpeta, QDir(k.imagenes.path()).filePath(u("VC-0001")));
        const QStringList archivos = k.archivos(r.carpeta);
        // Numbers follow the photos saved, not `orden`, so failures leave no gaps: blue (2)
        // becomes 02 and green (4) becomes 03.
        QCOMPARE(archivos, (QStringList{u("VC-0001 foto 01.jpg"), u("VC-0001 foto 02.jpg"), u("VC-0001 foto 03.jpg")}));
        QImage primera(QDir(r.carpeta).filePath(archivos.at(0)));
        QVERIFY(qRed(primera.pixel(5, 5)) > 200); // the red one (orden 0) first
        QImage segunda(QDir(r.carpeta).filePath(archivos.at(1)));
        QVERIFY(qBlue(segunda.pixel(5, 5)) > 200);
        // Fetched without the account's keys.
        for (const PeticionGrabada &p : k.servidor.peticiones()) {
            QVERIFY(!p.tieneHeader("X-API-Key"));
            QVERIFY(!p.tieneHeader("X-Secret-Key"));
        }

        // A second export never replaces the first one's files.
        const qint64 tamano = QFileInfo(QDir(r.carpeta).filePath(archivos.at(0))).size();
        // Numbering starts at 01 again in the same folder, so the name clashes and the new file
        // gets " (2)".
        esperar(k.exportador->guardar({foto(k.url("/img/azul.jpg"), 0)}, u("VC-0001")));
        QVERIFY(k.archivos(r.carpeta).contains(u("VC-0001 foto 01 (2).jpg")));
        QCOMPARE(QFileInfo(QDir(r.carpeta).filePath(archivos.at(0))).size(), tamano);
    }

    void fallas()
    {
        Banco k;
        // An empty list is an error, raised before any request is sent.
        std::exception_ptr e = esperarFalla(k.exportador->guardar({}, u("VC-1")));
        QVERIFY(e);
        QCOMPARE(describirError(e, {}), u("Este vehículo no tiene fotos para descargar."));
        QCOMPARE(k.servidor.peticiones().size(), 0);

        // With no photo saved at all the export fails instead of returning a count of zero, and no
        // empty folder is left behind.
        e = esperarFalla(k.exportador->guardar({foto(k.url("/img/error.jpg"), 0)}, u("VC-1")));
        QCOMPARE(describirError(e, {}), u("No se pudo descargar ninguna foto — revisá tu conexión e intentá de nuevo."));
        QVERIFY(!QFileInfo::exists(QDir(k.imagenes.path()).filePath(u("VC-1"))));

        // A Pictures folder that cannot be written.
        GalleryExporter sinPermiso(std::make_shared<DescargaImagen>(k.red, k.servidor.base()), u("/proc/no-se-puede"));
        // Linux lets no one create folders under /proc, not even root, so this fails for any user.
        // The photo itself can be downloaded, which leaves the folder as the cause. Only the start
        // of the message is compared.
        e = esperarFalla(sinPermiso.guardar({foto(k.url("/img/rojo.jpg"), 0)}, u("VC-1")));
        QVERIFY(describirError(e, {}).startsWith(u("No se pudo crear la carpeta de fotos")));
    }

    // Slashes and backslashes become "_", and so does a leading dot: "../../etc" turns into
    // ".._.._etc" and then "_._.._etc", a single folder name that cannot climb out of the pictures
    // folder. A blank reference falls back to "Vehiculo"; accents and inner spaces are kept.
    void nombreDeCarpeta_data()
    {
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("carpeta");
        QTest::newRow("normal") << u("VC-0001") << u("VC-0001");
        QTest::newRow("ruta") << u("../../etc") << u("_._.._etc");
        QTest::newRow("barras") << u("A/B\\C") << u("A_B_C");
        QTest::newRow("puntos") << u("..") << u("_.");
        QTest::newRow("vacía") << u("  ") << u("Vehiculo");
        QTest::newRow("acentos") << u("Ñandú 1") << u("Ñandú 1");
    }
    void nombreDeCarpeta()
    {
        QFETCH(QString, referencia);
        QFETCH(QString, carpeta);
        QCOMPARE(GalleryExporter::nombreCarpeta(referencia), carpeta);
    }
};

VELOCARA_TEST_MAIN(TestGalleryExporter)

} // namespace tst_galleryexporter

#include "tst_galleryexporter.moc"
