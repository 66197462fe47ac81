// The thumbnail cache and the thumbnail cell, against the recording server:
// keys and files, decoding at the drawn size, one download per key, the disk
// copy, failures that are tried again, and which addresses may be fetched.

#include "ApoyoPruebas.h"
#include "DiscoLleno.h"
#include "Inactividad.h"
#include "ThumbnailImageView.h"
#include "ThumbnailLoader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace tst_miniaturas {

namespace {
// A JPEG of the given size: red on the left half, blue on the right.
QByteArray jpeg(int ancho, int alto, QImageIOHandler::Transformations giro = QImageIOHandler::TransformationNone)
{
    // Format_RGB32 memory starts uninitialised, so the two rectangles must cover every pixel. The
    // right one is ancho - ancho / 2 wide, which takes the spare column when the width is odd: 5
    // gives 2 red and 3 blue.
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    QPainter p(&imagen);
    p.fillRect(0, 0, ancho / 2, alto, Qt::red);
    p.fillRect(ancho / 2, 0, ancho - ancho / 2, alto, Qt::blue);
    // Painting has to end before the writer reads the image; otherwise the painter would stay
    // active on it until the function returns.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpg");
    escritor.setQuality(90);
    escritor.setTransformation(giro);
    escritor.write(imagen);
    return bytes;
}

// The delay keeps a download in flight long enough for a test to act or look before the answer
// arrives.
RespuestaPrueba imagenJpeg(const QByteArray &bytes, int demoraMs = 0)
{
    RespuestaPrueba r;
    r.cuerpo = bytes;
    r.tipo = "image/jpeg";
    r.demoraMs = demoraMs;
    return r;
}

// A cell made the way screens make it, 56 × 56 points.
std::unique_ptr<ThumbnailImageView> crearCelda(QQmlEngine &motor)
{
    // Lets the engine find the module imported below among the resources built into the program.
    motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent componente(&motor);
    componente.setData("import VelocaraInventario\nThumbnailImageView { width: 56; height: 56; tamano: Qt.size(56, 56) }",
                       QUrl());
    // create() gives null when the QML does not compile or the type is not found; the warning
    // below then prints the reason, since the caller only sees a null pointer.
    std::unique_ptr<QObject> objeto(componente.create());
    if (!objeto)
        qWarning("%s", qPrintable(componente.errorString()));
    // Ownership moves to the caller. The result is null if creation failed, so callers check the
    // pointer before using it.
    return std::unique_ptr<ThumbnailImageView>(qobject_cast<ThumbnailImageView *>(objeto.release()));
}

// Member order matters: the loader is declared last and so destroyed first, while the folder it
// writes to and the server it talks to still exist.
struct Cache
{
    QTemporaryDir carpeta;
    ServidorPrueba servidor;
    std::unique_ptr<ThumbnailLoader> loader;

    Cache()
    {
        // The server listens before nuevo() runs, because nuevo() reads its address and gives it
        // to the loader as the one plain http origin it may use.
        servidor.escuchar();
        nuevo();
    }
    // A new cache over the same folder: nothing in memory (a restart).
    void nuevo()
    {
        // The old loader goes first. Assignment alone would build the new one while the old one
        // was still alive over the same folder.
        loader.reset();
        loader = std::make_unique<ThumbnailLoader>(carpeta.path() + QStringLiteral("/Miniaturas"),
                                                   QUrl(servidor.base()));
    }
    QUrl url(const QString &ruta) const { return QUrl(servidor.base() + ruta); }
    // The defaults ask for 56 points at scale 2, so 112 pixels and a key ending in #112. Blocks
    // until the future has its result; a null image means failure.
    QImage imagen(const QString &ruta, QSizeF tamano = QSizeF(56, 56), qreal escala = 2)
    {
        return esperar(loader->imagen(url(ruta), tamano, escala));
    }
    int archivos() const
    {
        // Counts finished thumbnails only: a partial file ends in .parcial and does not match. A
        // folder that does not exist yet counts as 0.
        return int(QDir(loader->carpeta()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
    }
};
} // namespace

// Tests that need a cache or a server build them as locals, so request counts and files start from
// nothing. The one thing that crosses that border is the shared loader: tests with cells register
// theirs before making a cell.
class TestMiniaturas : public QObject
{
    Q_OBJECT

private slots:
    // The suffix is width times scale, cut to a whole number: 150 × 2 gives #300, 56 × 1.5 gives
    // #84, and 80.9 × 1 gives #80 rather than #81. The height plays no part, so 150 × 40 has the
    // same key as 150 × 150.
    void laClaveUsaElAnchoEnPixeles_data()
    {
        QTest::addColumn<QSizeF>("tamano");
        QTest::addColumn<qreal>("escala");
        QTest::addColumn<QString>("final");
        QTest::newRow("150 a escala 2") << QSizeF(150, 150) << qreal(2) << "#300";
        QTest::newRow("el alto no cuenta") << QSizeF(150, 40) << qreal(2) << "#300";
        QTest::newRow("se trunca hacia cero") << QSizeF(80.9, 80) << qreal(1) << "#80";
        QTest::newRow("escala fraccionaria") << QSizeF(56, 56) << qreal(1.5) << "#84";
    }
    void laClaveUsaElAnchoEnPixeles()
    {
        QFETCH(QSizeF, tamano);
        QFETCH(qreal, escala);
        QFETCH(QString, final);
        // The space checks that the key holds the encoded address, with %20, and that the query
        // stays in it. Two addresses that differ only in the query are therefore different
        // thumbnails.
        const QUrl url(QStringLiteral("https://fotos.example/a b.jpg?x=1"));
        QCOMPARE(ThumbnailLoader::clave(url, tamano, escala),
                 std::optional<QString>(QStringLiteral("https://fotos.example/a%20b.jpg?x=1") + final));
    }

    void unAnchoNoFinitoNoTieneClaveNiDescarga()
    {
        Cache c;
        // A good image waits at this address, so the null result below can only come from the
        // width being refused.
        c.servidor.cuando("GET", QStringLiteral("/a.jpg"), imagenJpeg(jpeg(40, 30)));
        const QUrl url = c.url(QStringLiteral("/a.jpg"));
        const double inf = std::numeric_limits<double>::infinity();
        QVERIFY(!ThumbnailLoader::clave(url, QSizeF(inf, 10), 1));
        QVERIFY(!ThumbnailLoader::clave(url, QSizeF(std::nan(""), 10), 1));
        // 1e30 is finite but far beyond what an int can hold, so testing for infinity and NaN
        // alone would not be enough before the conversion to pixels.
        QVERIFY(!ThumbnailLoader::clave(url, QSizeF(1e30, 10), 1));
        QVERIFY(esperar(c.loader->imagen(url, QSizeF(inf, 10), 1)).isNull());
        // Without a key there is nothing to file the result under, so the request must end before
        // it reaches the network.
        QVERIFY(c.servidor.peticiones().isEmpty());
    }

    // The name is the SHA-256 of the key in hexadecimal, so slashes and long queries never reach
    // the file system, and the same key finds its file again after a restart.
    void elArchivoSeNombraConElResumenDeLaClave()
    {
        Cache c;
        const QString clave = QStringLiteral("https://fotos.example/a.jpg#112");
        const QString esperado = QString::fromLatin1(
            QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex());
        QCOMPARE(c.loader->rutaEnDisco(clave), c.loader->carpeta() + QLatin1Char('/') + esperado + ".jpg");
        // 32 bytes of digest give 64 digits. Changing the case or the hash would leave the files
        // already on disk unreachable.
        QVERIFY(esperado == esperado.toLower() && esperado.size() == 64);
        QVERIFY(ThumbnailLoader::carpetaPorDefecto().endsWith(QStringLiteral("/Miniaturas")));
    }

    // The longer side of the requested size times the scale limits the longer side of the picture,
    // and the proportions are kept. With 56 × 2 = 112, a 4000 × 3000 photo becomes 112 × 84 and a
    // 3000 × 4000 one 84 × 112.
    void seDecodificaAlTamanoDibujado_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSizeF>("tamano");
        QTest::addColumn<qreal>("escala");
        QTest::addColumn<QSize>("resultado");
        QTest::newRow("apaisada") << QSize(4000, 3000) << QSizeF(56, 56) << qreal(2) << QSize(112, 84);
        QTest::newRow("vertical") << QSize(3000, 4000) << QSizeF(56, 56) << qreal(2) << QSize(84, 112);
        // The limit is 150, from the height, not 40 from the width. The other side is 150 × 3 / 4
        // = 112.5, which comes out as 112.
        QTest::newRow("manda el lado mayor del tamaño") << QSize(4000, 3000) << QSizeF(40, 150) << qreal(1)
                                                        << QSize(150, 112);
        // The limit here is 300 pixels but the photo is only 100 wide, so it keeps its own 100 ×
        // 50.
        QTest::newRow("nunca se agranda") << QSize(100, 50) << QSizeF(150, 150) << qreal(2) << QSize(100, 50);
    }
    void seDecodificaAlTamanoDibujado()
    {
        QFETCH(QSize, original);
        QFETCH(QSizeF, tamano);
        QFETCH(qreal, escala);
        QFETCH(QSize, resultado);
        const QImage imagen = ThumbnailLoader::reducirMiniatura(jpeg(original.width(), original.height()), tamano, escala);
        QCOMPARE(imagen.size(), resultado);
        // Still the picture: red on the left, blue on the right.
        QVERIFY(qRed(imagen.pixel(2, imagen.height() / 2)) > 200);
        // Both samples sit two pixels in from the outer edges, far from the border between the
        // colours. They ask for more than 200 instead of 255 because JPEG is lossy.
        QVERIFY(qBlue(imagen.pixel(imagen.width() - 3, imagen.height() / 2)) > 200);
    }

    void laOrientacionDelArchivoSeAplica()
    {
        // A quarter turn makes the 400 × 200 picture 200 × 400. The limit of 50 × 2 = 100 then
        // applies to the height, which gives 50 × 100; an unturned result would be 100 × 50.
        const QImage imagen =
            ThumbnailLoader::reducirMiniatura(jpeg(400, 200, QImageIOHandler::TransformationRotate90), QSizeF(50, 50), 2);
        QCOMPARE(imagen.size(), QSize(50, 100));
        // Turned a quarter clockwise: the red half is now on top.
        QVERIFY(qRed(imagen.pixel(25, 3)) > 200);
        QVERIFY(qBlue(imagen.pixel(25, 96)) > 200);
    }

    void loQueNoEsImagenNoDaMiniatura()
    {
        QVERIFY(ThumbnailLoader::reducirMiniatura("<html>404</html>", QSizeF(56, 56), 2).isNull());
        QVERIFY(ThumbnailLoader::reducirMiniatura(QByteArray(), QSizeF(56, 56), 2).isNull());
        // The bytes are a good JPEG here; it is the size of zero that leaves no pixels to draw
        // into, so the answer is null and not the full picture.
        QVERIFY(ThumbnailLoader::reducirMiniatura(jpeg(40, 30), QSizeF(0, 0), 2).isNull());
    }

    void diezPedidosALaVezUnaSolaDescarga()
    {
        Cache c;
        // The 200 ms delay makes sure the download is still open when the last of the ten requests
        // is made.
        c.servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(800, 600), 200));
        QList<QImage> imagenes;
        // The loop never returns to the event loop, so all ten requests are waiting on the same
        // key before any answer can be handled.
        for (int i = 0; i < 10; ++i)
            c.loader->imagen(c.url(QStringLiteral("/foto.jpg")), QSizeF(56, 56), 2).then([&imagenes](QImage img) {
                imagenes.append(img);
            });
        QTRY_COMPARE(imagenes.size(), 10);
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/foto.jpg")), 1);
        for (const QImage &img : imagenes) {
            QCOMPARE(img.size(), QSize(112, 84));
            QCOMPARE(img, imagenes.first());
        }
        // The count is taken without esperarHilos(), so it relies on the file being in place by
        // the time the images are delivered.
        QCOMPARE(c.archivos(), 1);
        // Later requests come from memory.
        QCOMPARE(c.imagen(QStringLiteral("/foto.jpg")), imagenes.first());
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/foto.jpg")), 1);
    }

    // Widths 150 and 80 give the keys #150 and #80. The larger thumbnail is not reused to make the
    // smaller one: each width has its own download and its own file.
    void cadaAnchoEsSuPropiaMiniatura()
    {
        Cache c;
        c.servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(800, 600)));
        const QImage grande = c.imagen(QStringLiteral("/foto.jpg"), QSizeF(150, 150), 1);
        const QImage chica = c.imagen(QStringLiteral("/foto.jpg"), QSizeF(80, 80), 1);
        QCOMPARE(grande.width(), 150);
        QCOMPARE(chica.width(), 80);
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/foto.jpg")), 2);
        QCOMPARE(c.archivos(), 2);
        // Same width, another height: the same key, the thumbnail made first.
        QCOMPARE(c.imagen(QStringLiteral("/foto.jpg"), QSizeF(80, 300), 1), chica);
        // Decoded afresh, an 80 × 300 size would give a picture 300 wide, since the longer side
        // sets the limit. The key #80 already exists, so the 80 × 60 image comes back and no third
        // request is made.
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/foto.jpg")), 2);
    }

    void trasReiniciarSaleDelDiscoSinDescargar()
    {
        Cache c;
        c.servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(800, 600)));
        const QImage primera = c.imagen(QStringLiteral("/foto.jpg"));
        QCOMPARE(c.archivos(), 1);
        // This empties the memory but keeps the folder and the server, so with the request count
        // still at 1 the second image can only have come from disk.
        c.nuevo();
        const QImage segunda = c.imagen(QStringLiteral("/foto.jpg"));
        // Only the sizes are compared: the copy on disk went through JPEG again, so its pixels
        // need not equal those of the first image.
        QCOMPARE(segunda.size(), primera.size());
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/foto.jpg")), 1);
        // The disk file is a whole JPEG.
        const QString ruta = c.loader->rutaEnDisco(*ThumbnailLoader::clave(c.url(QStringLiteral("/foto.jpg")),
                                                                           QSizeF(56, 56), 2));
        // The file has the size of the thumbnail, 112 × 84, not the 800 × 600 of the download:
        // what is kept is the reduced picture.
        QCOMPARE(QImage(ruta).size(), primera.size());
        // Hidden files are listed too, so a partial file left beside the thumbnail would show up
        // here.
        QVERIFY(QDir(c.loader->carpeta()).entryList(QDir::Files | QDir::Hidden).size() == 1);
    }

    void unaFallaNoSeGuardaYSeReintenta_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("página de error") << 404 << QByteArray("<html>No existe</html>");
        QTest::newRow("respuesta que no es imagen") << 200 << QByteArray("{\"x\":1}");
        // It begins like a JPEG but stops long before its pixels are complete, so looking at the
        // first bytes or the status would not reveal the failure.
        QTest::newRow("imagen cortada") << 200 << jpeg(800, 600).left(300);
    }
    void unaFallaNoSeGuardaYSeReintenta()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        Cache c;
        // json() serves only as a way to set a body and a status; the content type is replaced on
        // the next line for every row.
        RespuestaPrueba mala = RespuestaPrueba::json(cuerpo, status);
        mala.tipo = "text/html";
        c.servidor.cuando("GET", QStringLiteral("/foto.jpg"), mala);
        QVERIFY(c.imagen(QStringLiteral("/foto.jpg")).isNull());
        QCOMPARE(c.archivos(), 0);
        // The same address now answers with a good image. The loader is the same one, so a failure
        // remembered in memory would make the next request fail as well.
        c.servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(800, 600)));
        QVERIFY(!c.imagen(QStringLiteral("/foto.jpg")).isNull());
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/foto.jpg")), 2);
    }

    // Thumbnails may come from any https host, so the headers that identify the account must stay
    // out of these requests, even when they go to the own server as here.
    void laDescargaNoLlevaLasClavesDeLaCuenta()
    {
        Cache c;
        c.servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(80, 60)));
        QVERIFY(!c.imagen(QStringLiteral("/foto.jpg")).isNull());
        const PeticionGrabada p = c.servidor.ultima();
        QVERIFY(!p.tieneHeader("X-API-Key"));
        QVERIFY(!p.tieneHeader("X-Secret-Key"));
        QVERIFY(!p.tieneHeader("Authorization"));
    }

    // The words in braces are filled in by the test, because the address of the server is known
    // only once it is listening.
    void soloHttpsOElPropioServidor_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("permitida");
        QTest::newRow("https de otro sitio") << "https://cdn.example.com/a.jpg" << true;
        QTest::newRow("el propio servidor") << "{base}/demo/a.jpg" << true;
        QTest::newRow("http de otro sitio") << "http://cdn.example.com/a.jpg" << false;
        // The host matches but the port does not: plain http is accepted only for exactly the same
        // origin.
        QTest::newRow("el mismo host en otro puerto") << "http://127.0.0.1:1/a.jpg" << false;
        // Hosts are compared as written, without resolving names, so another name for the same
        // machine counts as another site.
        QTest::newRow("otro nombre del mismo equipo") << "{base-localhost}/a.jpg" << false;
        QTest::newRow("archivo local") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://cdn.example.com/a.jpg" << false;
        QTest::newRow("https sin host") << "https:///a.jpg" << false;
        QTest::newRow("datos en línea") << "data:image/png;base64,AAAA" << false;
        // A user name or password in the address rules it out even over https, and the last row
        // asks the same of the own server.
        QTest::newRow("https con usuario y clave") << "https://u:p@cdn.example.com/a.jpg" << false;
        QTest::newRow("el propio servidor con usuario") << "{base-usuario}/a.jpg" << false;
    }
    void soloHttpsOElPropioServidor()
    {
        QFETCH(QString, url);
        QFETCH(bool, permitida);
        Cache c;
        QString base = c.servidor.base();
        // Each replacement works on a copy of base, because QString::replace() changes the string
        // in place and the later lines need it untouched. The closing brace keeps {base} from
        // matching inside the longer marks.
        url.replace(QStringLiteral("{base-localhost}"), QString(base).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")));
        url.replace(QStringLiteral("{base-usuario}"), QString(base).replace(QStringLiteral("//"), QStringLiteral("//u:p@")));
        url.replace(QStringLiteral("{base}"), base);
        QCOMPARE(c.loader->urlPermitida(QUrl(url)), permitida);
    }

    void unaDireccionNoPermitidaNoSePide()
    {
        Cache c;
        ServidorPrueba otro;
        otro.escuchar();
        // The other server does have the image, so a null result and an empty request list
        // together show that the address was refused before anything was sent.
        otro.cuando("GET", QStringLiteral("/a.jpg"), imagenJpeg(jpeg(80, 60)));
        QVERIFY(esperar(c.loader->imagen(QUrl(otro.base() + QStringLiteral("/a.jpg")), QSizeF(56, 56), 1)).isNull());
        QVERIFY(otro.peticiones().isEmpty());
    }

    // The address check has to cover every hop, not just the first. /fuera.jpg passes as the own
    // server but points to another one, which must never see a request; /dentro.jpg stays inside
    // and is followed.
    void unaRedireccionFueraDeLoPermitidoSeCorta()
    {
        Cache c;
        ServidorPrueba otro;
        otro.escuchar();
        otro.cuando("GET", QStringLiteral("/a.jpg"), imagenJpeg(jpeg(80, 60)));
        c.servidor.cuando("GET", QStringLiteral("/fuera.jpg"),
                          RespuestaPrueba::json("", 302).conHeader("Location", (otro.base() + "/a.jpg").toUtf8()));
        // The relative Location resolves against the own server, so it is allowed. This half keeps
        // the test from passing with a loader that refuses all redirects.
        c.servidor.cuando("GET", QStringLiteral("/dentro.jpg"),
                          RespuestaPrueba::json("", 302).conHeader("Location", "/real.jpg"));
        c.servidor.cuando("GET", QStringLiteral("/real.jpg"), imagenJpeg(jpeg(80, 60)));
        QVERIFY(c.imagen(QStringLiteral("/fuera.jpg")).isNull());
        QVERIFY(otro.peticiones().isEmpty());
        QVERIFY(!c.imagen(QStringLiteral("/dentro.jpg")).isNull());
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/real.jpg")), 1);
    }

    void unaDescargaDemasiadoGrandeSeCorta()
    {
        Cache c;
        const QByteArray grande = jpeg(1600, 1200);
        // The limit is inclusive: one byte less than the file cuts the download, while exactly its
        // size, set further down, lets it through.
        c.loader->setLimiteDescarga(grande.size() - 1);
        c.servidor.cuando("GET", QStringLiteral("/grande.jpg"), imagenJpeg(grande));
        QVERIFY(c.imagen(QStringLiteral("/grande.jpg")).isNull());
        QCOMPARE(c.archivos(), 0);
        c.loader->setLimiteDescarga(grande.size());
        QVERIFY(!c.imagen(QStringLiteral("/grande.jpg")).isNull());
    }

    // The cell: placeholder at once, then the image; a new address shows the
    // placeholder again before its own image; no address asks for nothing.
    void laCeldaMuestraElMarcadorYLuegoLaImagen()
    {
        Cache c;
        // The cells are given no loader, so they use the one registered here. The Cache keeps
        // ownership; this only lends the pointer.
        ThumbnailLoader::establecerCompartido(c.loader.get());
        c.servidor.cuando("GET", QStringLiteral("/a.jpg"), imagenJpeg(jpeg(800, 600), 100));
        c.servidor.cuando("GET", QStringLiteral("/b.jpg"), imagenJpeg(jpeg(600, 800), 100));
        QQmlEngine motor;
        std::unique_ptr<ThumbnailImageView> objeto = crearCelda(motor);
        ThumbnailImageView *celda = objeto.get();
        QVERIFY(celda);
        // Waiting for everything to settle gives a cell without an address the chance to ask for
        // something by mistake, so the two checks below mean something.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QVERIFY(!celda->cargada());
        QVERIFY(c.servidor.peticiones().isEmpty());

        celda->setUrl(c.url(QStringLiteral("/a.jpg")).toString());
        // The placeholder must be back as soon as setUrl() returns, with no turn of the event
        // loop; the 100 ms delay of the server keeps the image from arriving first.
        QVERIFY(!celda->cargada());
        QTRY_VERIFY(celda->cargada());
        // The cell draws at scale 1 here, so the limit is 56 pixels: 800 × 600 becomes 56 × 42,
        // and the upright photo further down 42 × 56. The different shapes tell which image is
        // showing.
        QCOMPARE(celda->imagen().size(), QSize(56, 42));

        celda->setUrl(c.url(QStringLiteral("/b.jpg")).toString());
        QVERIFY(!celda->cargada());
        QTRY_VERIFY(celda->cargada());
        QCOMPARE(celda->imagen().size(), QSize(42, 56));

        celda->setUrl(QString());
        QVERIFY(!celda->cargada());
        // The second look comes after everything is quiet, so an image that arrived late for the
        // cleared address would be noticed.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QVERIFY(!celda->cargada());
        // Withdrawn while the Cache still owns the loader, so no pointer to it stays registered
        // once it is deleted.
        ThumbnailLoader::establecerCompartido(nullptr);
    }

    // A cell whose address changed while the old image was on its way shows
    // only the new one, and the old work stops: its download is aborted and
    // nothing of it reaches the disk.
    void laCeldaIgnoraLaImagenDeUnaDireccionAnterior()
    {
        Cache c;
        ThumbnailLoader::establecerCompartido(c.loader.get());
        RespuestaPrueba colgada;
        colgada.colgar = true;
        c.servidor.cuando("GET", QStringLiteral("/lenta.jpg"), colgada);
        c.servidor.cuando("GET", QStringLiteral("/rapida.jpg"), imagenJpeg(jpeg(600, 800)));
        QQmlEngine motor;
        std::unique_ptr<ThumbnailImageView> objeto = crearCelda(motor);
        QVERIFY(objeto);
        ThumbnailImageView &celda = *objeto;
        celda.setUrl(c.url(QStringLiteral("/lenta.jpg")).toString());
        // The download starts only after a short wait, so the test lets the request reach the
        // server before changing the address. Otherwise there would be no open download to abort.
        QTRY_COMPARE(c.servidor.peticiones().size(), 1);
        QCOMPARE(c.loader->enCurso(), 1);
        celda.setUrl(c.url(QStringLiteral("/rapida.jpg")).toString());
        QTRY_VERIFY(celda.cargada());
        QCOMPARE(celda.imagen().size(), QSize(42, 56));
        // The hanging answer would keep this at 1 if the cell had not let go of its old request.
        QCOMPARE(c.loader->enCurso(), 0);
        // Disk work runs on other threads; they must finish before the files are counted, or a
        // late write of the old image could be missed.
        c.loader->esperarHilos();
        QCOMPARE(c.archivos(), 1);
        ThumbnailLoader::establecerCompartido(nullptr);
    }

    // A row scrolled away destroys its cell: what it waited for is dropped,
    // and a later request of the same image starts afresh.
    void unaCeldaDestruidaSueltaSuDescarga()
    {
        Cache c;
        ThumbnailLoader::establecerCompartido(c.loader.get());
        RespuestaPrueba colgada;
        colgada.colgar = true;
        c.servidor.cuando("GET", QStringLiteral("/a.jpg"), colgada);
        QQmlEngine motor;
        std::unique_ptr<ThumbnailImageView> celda = crearCelda(motor);
        QVERIFY(celda);
        celda->setUrl(c.url(QStringLiteral("/a.jpg")).toString());
        // A second waiter of the same key keeps the work alive.
        ThumbnailLoader::Pedido otro = c.loader->pedir(c.url(QStringLiteral("/a.jpg")), QSizeF(56, 56), 1);
        // The cell and the direct request both ask for 56 points at scale 1, so their keys end in
        // #56 and the server sees one request. With another scale here they would not share the
        // work.
        QTRY_COMPARE(c.servidor.peticiones().size(), 1);
        QCOMPARE(c.loader->enCurso(), 1);
        // The cell lets go of its interest, but the direct request still holds its own, so the
        // count stays at 1.
        celda.reset();
        QCOMPARE(c.loader->enCurso(), 1);
        bool listo = false;
        QImage resultado;
        // Attached before the interest is dropped, to show that the future still resolves, with a
        // null image, and does not leave its waiter hanging.
        otro.imagen.then([&](QImage img) {
            resultado = img;
            listo = true;
        });
        // The last interest is gone, so the work ends at once: the count is checked without
        // returning to the event loop.
        otro.interes.reset();
        QCOMPARE(c.loader->enCurso(), 0);
        QTRY_VERIFY(listo);
        QVERIFY(resultado.isNull());

        c.servidor.cuando("GET", QStringLiteral("/a.jpg"), imagenJpeg(jpeg(80, 60)));
        QVERIFY(!c.imagen(QStringLiteral("/a.jpg")).isNull());
        // Two requests in all: the abandoned one and the new one. The abandoned work left no null
        // result in memory for this key.
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/a.jpg")), 2);
        ThumbnailLoader::establecerCompartido(nullptr);
    }

    // A row flicked past lets go of its cell before the download would start:
    // the photo is never asked for. One that stays gets it.
    void unaFilaQuePasaDeLargoNoDescarga()
    {
        Cache c;
        ThumbnailLoader::establecerCompartido(c.loader.get());
        c.servidor.cuando("GET", QStringLiteral("/a.jpg"), imagenJpeg(jpeg(80, 60)));
        QQmlEngine motor;
        std::unique_ptr<ThumbnailImageView> pasa = crearCelda(motor);
        QVERIFY(pasa);
        pasa->setUrl(c.url(QStringLiteral("/a.jpg")).toString());
        // This wait has to stay shorter than kEsperaDescarga, the delay before a download starts,
        // or the request would go out before the cell is destroyed.
        QTest::qWait(30);
        pasa.reset();
        // Three times the delay is enough for a download that was still scheduled to have started,
        // so the empty request list is real proof.
        QTest::qWait(int(ThumbnailLoader::kEsperaDescarga.count()) * 3);
        QVERIFY(c.servidor.peticiones().isEmpty());
        QCOMPARE(c.loader->enCurso(), 0);

        std::unique_ptr<ThumbnailImageView> queda = crearCelda(motor);
        QVERIFY(queda);
        queda->setUrl(c.url(QStringLiteral("/a.jpg")).toString());
        QTRY_VERIFY(queda->cargada());
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/a.jpg")), 1);
        ThumbnailLoader::establecerCompartido(nullptr);
    }

    // A cached file cut short (a full disk, a crash) or that is no image is
    // removed and the thumbnail made again.
    void unaCopiaCortadaSeDescartaYSeVuelveAPedir_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("vacía") << QByteArray();
        QTest::newRow("cortada a la mitad") << jpeg(112, 84).left(jpeg(112, 84).size() / 2);
        QTest::newRow("no es imagen") << QByteArray("basura que no es JPEG");
    }
    void unaCopiaCortadaSeDescartaYSeVuelveAPedir()
    {
        QFETCH(QByteArray, contenido);
        Cache c;
        c.servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(800, 600)));
        // The path comes from the same key the request below will have, #112, so the damaged file
        // lies exactly where the loader looks first.
        const QString ruta =
            c.loader->rutaEnDisco(*ThumbnailLoader::clave(c.url(QStringLiteral("/foto.jpg")), QSizeF(56, 56), 2));
        // Left there by an earlier run.
        QVERIFY(QDir().mkpath(c.loader->carpeta()));
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
        // Closing writes out the buffered bytes, so the loader finds the complete test content on
        // disk.
        archivo.close();
        const QImage imagen = c.imagen(QStringLiteral("/foto.jpg"));
        QCOMPARE(imagen.size(), QSize(112, 84));
        // One request shows that the damaged copy was not taken as a hit and that its replacement
        // needed a single download.
        QCOMPARE(c.servidor.cuantas("GET", QStringLiteral("/foto.jpg")), 1);
        c.loader->esperarHilos();
        QCOMPARE(QImage(ruta).size(), QSize(112, 84));
    }

    // The cache is this user's: the folder 0700 (also one made before), the files 0600.
    void laCopiaEsPrivada()
    {
        QTemporaryDir raiz;
        const QString carpeta = raiz.filePath(QStringLiteral("Miniaturas"));
        QVERIFY(QDir().mkpath(carpeta));
        // The folder starts as 0755, readable by everyone, to check that an existing folder is
        // tightened and not only a newly made one.
        QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                           | QFileDevice::ExeOther);
        ServidorPrueba servidor;
        servidor.escuchar();
        servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(800, 600)));
        ThumbnailLoader loader(carpeta, QUrl(servidor.base()));
        QVERIFY(!esperar(loader.imagen(QUrl(servidor.base() + "/foto.jpg"), QSizeF(56, 56), 2)).isNull());
        loader.esperarHilos();
        const auto privada = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        // The bits 0x0700 are Qt's permissions for the current user, reported next to those of the
        // owner. They are masked out so that only owner, group and others are compared.
        QCOMPARE(QFileInfo(carpeta).permissions() & ~QFileDevice::Permissions(0x0700), privada);
        const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden);
        QCOMPARE(archivos.size(), 1);
        QCOMPARE(archivos.first().permissions() & ~QFileDevice::Permissions(0x0700),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Making the cache (at start-up) touches nothing on disk; the first
    // thumbnail asked for makes the folder private and clears what an
    // interrupted write left in it.
    void elDiscoSePreparaConLaPrimeraMiniatura()
    {
        QTemporaryDir raiz;
        const QString carpeta = raiz.filePath(QStringLiteral("Miniaturas"));
        QVERIFY(QDir().mkpath(carpeta));
        QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // The name ends in .parcial, the mark of a write that never finished.
        const QString cortado = carpeta + QStringLiteral("/abc.jpg.x1y2z3.parcial");
        {
            QFile f(cortado);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a medias");
        }
        ServidorPrueba servidor;
        servidor.escuchar();
        servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(80, 60)));
        ThumbnailLoader loader(carpeta, QUrl(servidor.base()));
        // If the constructor had started any disk work, this would let it finish, so the two
        // checks that follow would catch it.
        loader.esperarHilos();
        QVERIFY(QFile::exists(cortado));
        QVERIFY(QFileInfo(carpeta).permissions() & QFileDevice::ReadOther);
        QVERIFY(!esperar(loader.imagen(QUrl(servidor.base() + "/foto.jpg"), QSizeF(56, 56), 2)).isNull());
        loader.esperarHilos();
        QVERIFY(!QFile::exists(cortado));
        QVERIFY(!(QFileInfo(carpeta).permissions() & QFileDevice::ReadOther));

        // A folder that is not there yet is made only then.
        const QString nueva = raiz.filePath(QStringLiteral("Otra"));
        ThumbnailLoader otro(nueva, QUrl(servidor.base()));
        QVERIFY(!QFileInfo::exists(nueva));
        QVERIFY(!esperar(otro.imagen(QUrl(servidor.base() + "/foto.jpg"), QSizeF(56, 56), 2)).isNull());
        otro.esperarHilos();
        QVERIFY(QFileInfo(nueva).isDir());
    }

    // The folder is trimmed to its limit, least recently used files first.
    void laCarpetaSeRecortaAlLimite()
    {
        Cache c;
        // Eight addresses give eight keys and eight files, with widths from 800 to 870.
        for (int i = 0; i < 8; ++i)
            c.servidor.cuando("GET", QStringLiteral("/f%1.jpg").arg(i), imagenJpeg(jpeg(800 + 10 * i, 600)));
        QVERIFY(!c.imagen(QStringLiteral("/f0.jpg")).isNull());
        c.loader->esperarHilos();
        // Only the thumbnail of /f0.jpg exists at this point, so the first entry is its file. Four
        // times its size is the limit, while eight files of similar size are about to be made.
        const qint64 uno = QDir(c.loader->carpeta()).entryInfoList(QDir::Files).first().size();
        const qint64 limite = uno * 4;
        c.loader->setLimiteDisco(limite);
        for (int i = 1; i < 8; ++i) {
            QVERIFY(!c.imagen(QStringLiteral("/f%1.jpg").arg(i)).isNull());
            // Waiting after each thumbnail lets its write and any trimming finish first, so the
            // files are used in a known order, from /f0.jpg to /f7.jpg.
            c.loader->esperarHilos();
        }
        qint64 total = 0;
        for (const QFileInfo &f : QDir(c.loader->carpeta()).entryInfoList(QDir::Files | QDir::Hidden))
            total += f.size();
        QVERIFY2(total <= limite, qPrintable(QStringLiteral("%1 > %2").arg(total).arg(limite)));
        // Trimming must stop once the folder fits: emptying it would also meet the limit.
        QVERIFY(c.archivos() >= 2);
        // The newest stays.
        const QString ultima =
            c.loader->rutaEnDisco(*ThumbnailLoader::clave(c.url(QStringLiteral("/f7.jpg")), QSizeF(56, 56), 2));
        QVERIFY(QFile::exists(ultima));
    }

    // On a full disk nothing is left behind: no empty or cut file, and the
    // thumbnail is still shown.
    void conElDiscoLlenoNoQuedanArchivosCortados()
    {
        // Declared first so that it outlives the loader that writes into it.
        DiscoLleno disco;
        if (!disco.montado())
            QSKIP("Hace falta montar un tmpfs (root)");
        ServidorPrueba servidor;
        servidor.escuchar();
        servidor.cuando("GET", QStringLiteral("/foto.jpg"), imagenJpeg(jpeg(1600, 1200)));
        const QString carpeta = disco.ruta() + QStringLiteral("/Miniaturas");
        ThumbnailLoader loader(carpeta, QUrl(servidor.base()));
        // The disk is filled after the loader is made but before the first request, so making the
        // folder and writing the file both meet a full disk.
        QVERIFY(disco.llenar());
        const QImage imagen = esperar(loader.imagen(QUrl(servidor.base() + "/foto.jpg"), QSizeF(300, 300), 2));
        // 300 × 2 = 600 pixels, so 1600 × 1200 becomes 600 × 450: the image is delivered whole
        // even though its copy could not be kept.
        QCOMPARE(imagen.size(), QSize(600, 450));
        loader.esperarHilos();
        // A folder that does not exist lists as empty too, so this holds whether or not the folder
        // could be made.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

VELOCARA_TEST_MAIN(TestMiniaturas)

} // namespace tst_miniaturas

#include "tst_miniaturas.moc"
