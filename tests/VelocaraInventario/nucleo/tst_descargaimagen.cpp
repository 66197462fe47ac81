// The one image downloader (logo, sheet images, thumbnails) against crafted
// servers: its address rule, a body that never ends, a trickle, an idle
// server, redirects judged hop by hop, and a cancelled transfer.

#include "ApoyoPruebas.h"
#include "DescargaImagen.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QNetworkAccessManager>

namespace tst_descargaimagen {

namespace {
// Encodes a plain image in memory, so the servers have a real PNG to send without files on disk.
// The buffer writes straight into bytes, which therefore has to outlive it.
QByteArray png(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// The status is a parameter so that a test can send a valid image together with an error code.
RespuestaPrueba imagen(const QByteArray &bytes, int status = 200)
{
    RespuestaPrueba r = RespuestaPrueba::json(bytes, status);
    r.tipo = "image/png";
    return r;
}

// One local server with a downloader that takes it as its own origin. Members are destroyed in
// reverse order, so the downloader goes before the network manager and the server it was built
// with.
struct Banco
{
    ServidorPrueba servidor;
    QNetworkAccessManager red;
    std::unique_ptr<DescargaImagen> descarga;

    Banco()
    {
        // The server must be listening before base() is read, because that address is handed to
        // the downloader. Holding the downloader by pointer lets it be built afterwards.
        servidor.escuchar();
        descarga = std::make_unique<DescargaImagen>(red, servidor.base());
    }
    QString url(const QString &ruta) const { return servidor.base() + ruta; }
    // Blocks until the download ends, and gives an empty optional when there is no image.
    std::optional<QImage> bajar(const QString &ruta) { return esperar(descarga->descargar(url(ruta))); }
};
} // namespace

class TestDescargaImagen : public QObject
{
    Q_OBJECT

private slots:
    void laReglaDeDirecciones_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("permitida");
        QTest::newRow("https de otro sitio") << "https://cdn.example.com/a.jpg" << true;
        QTest::newRow("el propio servidor") << "http://127.0.0.1:8080/a.jpg" << true;
        QTest::newRow("https con usuario y clave") << "https://u:p@cdn.example.com/a.jpg" << false;
        QTest::newRow("https con usuario") << "https://u@cdn.example.com/a.jpg" << false;
        QTest::newRow("el propio servidor con usuario") << "http://u:p@127.0.0.1:8080/a.jpg" << false;
        QTest::newRow("http de otro sitio") << "http://cdn.example.com/a.jpg" << false;
        QTest::newRow("otro puerto") << "http://127.0.0.1:8081/a.jpg" << false;
        QTest::newRow("relativa") << "/a.jpg" << false;
        QTest::newRow("archivo local") << "file:///etc/passwd" << false;
        QTest::newRow("datos en línea") << "data:image/png;base64,AAAA" << false;
    }
    void laReglaDeDirecciones()
    {
        QFETCH(QString, url);
        QFETCH(bool, permitida);
        QCOMPARE(DescargaImagen::permitida(QUrl(url), QUrl(QStringLiteral("http://127.0.0.1:8080"))), permitida);
    }

    void sinClavesDeLaCuenta()
    {
        Banco b;
        b.servidor.cuando("GET", QStringLiteral("/a.png"), imagen(png(10, 10)));
        // Waiting for the image also makes sure that the request has been recorded before ultima()
        // reads it.
        QCOMPARE(b.bajar(QStringLiteral("/a.png"))->size(), QSize(10, 10));
        const PeticionGrabada p = b.servidor.ultima();
        // Images may come from other sites over https, so the account's keys must not travel with
        // the request.
        QVERIFY(!p.tieneHeader("X-API-Key") && !p.tieneHeader("X-Secret-Key") && !p.tieneHeader("Authorization"));
    }

    // Endless, trickling and idle answers all end, without an image.
    void unaRespuestaHostilTermina_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("sin fin") << 0;
        QTest::newRow("goteo sin fin") << 1;
        QTest::newRow("sin tráfico") << 2;
    }
    void unaRespuestaHostilTermina()
    {
        QFETCH(int, caso);
        Banco b;
        // A cap of 512 KiB applies to each row. The endless body relies on it alone, as no time
        // limit is shortened for that case.
        b.descarga->setLimiteBytes(512 * 1024);
        RespuestaPrueba r;
        switch (caso) {
        case 0:
            r = RespuestaPrueba::interminable("image/png");
            break;
        case 1:
            r = RespuestaPrueba::goteo(png(10, 10), 20, true);
            // A trickle keeps bytes arriving, so an inactivity limit need not fire; the limit on
            // the whole transfer has to end it.
            b.descarga->setLimiteTotal(std::chrono::milliseconds(500));
            break;
        default:
            r.colgar = true;
            // No bytes arrive here, so the inactivity limit is the one to shorten.
            b.descarga->setLimiteInactividad(std::chrono::milliseconds(300));
            break;
        }
        b.servidor.cuando("GET", QStringLiteral("/a.png"), r);
        QVERIFY(!b.bajar(QStringLiteral("/a.png")));
        // Far less than what an unchecked reader would have taken in.
        QVERIFY(b.servidor.bytesEnviados() < 64 * 1024 * 1024);
    }

    // Each hop is judged by the rule: a redirect to another origin over http
    // is never requested; one on the same server is followed.
    void cadaRedireccionSeJuzga()
    {
        Banco b;
        ServidorPrueba otro;
        otro.escuchar();
        otro.cuando("GET", QStringLiteral("/a.png"), imagen(png(10, 10)));
        b.servidor.cuando("GET", QStringLiteral("/fuera.png"),
                          RespuestaPrueba::json("", 302).conHeader("Location", (otro.base() + "/a.png").toUtf8()));
        // This Location is relative. The rule refuses relative addresses, so the hop must be
        // resolved against the current address before it is judged.
        b.servidor.cuando("GET", QStringLiteral("/dentro.png"),
                          RespuestaPrueba::json("", 302).conHeader("Location", "/real.png"));
        b.servidor.cuando("GET", QStringLiteral("/real.png"), imagen(png(10, 10)));
        // The download has to be finished before the other server's list is checked, otherwise an
        // empty list would prove nothing.
        QVERIFY(!b.bajar(QStringLiteral("/fuera.png")));
        QVERIFY(otro.peticiones().isEmpty());
        QVERIFY(b.bajar(QStringLiteral("/dentro.png")));
    }

    void elEstadoSeJuzgaSalvoQueSePidaLoContrario()
    {
        Banco b;
        b.servidor.cuando("GET", QStringLiteral("/a.png"), imagen(png(40, 20), 404));
        QVERIFY(!b.bajar(QStringLiteral("/a.png")));
        const QString url = b.url(QStringLiteral("/a.png"));
        // The last argument accepts the image despite the 404. The size is a box that keeps
        // proportions: 40x20 fitted into 20x20 gives 20x10.
        const std::optional<QImage> cualquiera = esperar(b.descarga->descargar(url, QSize(20, 20), true));
        QVERIFY(cualquiera);
        QCOMPARE(cualquiera->size(), QSize(20, 10));
    }

    void unaDescargaCanceladaNoDaNada()
    {
        Banco b;
        RespuestaPrueba colgada;
        colgada.colgar = true;
        b.servidor.cuando("GET", QStringLiteral("/a.png"), colgada);
        QPointer<VigiaDescarga> vigia;
        // resultado starts out empty and a cancelled download also gives empty, so this flag is
        // what shows that the answer arrived.
        bool listo = false;
        std::optional<DescargaImagen::Bytes> resultado;
        b.descarga->bytes(QUrl(b.url(QStringLiteral("/a.png"))), &vigia).then([&](std::optional<DescargaImagen::Bytes> r) {
            resultado = std::move(r);
            listo = true;
        });
        QTRY_VERIFY(vigia);
        // Cancelling waits until the server has the request, so the test interrupts a transfer
        // under way and not one that has yet to start.
        QTRY_COMPARE(b.servidor.peticiones().size(), 1);
        vigia->cancelar();
        QTRY_VERIFY(listo);
        QVERIFY(!resultado);
    }
};

VELOCARA_TEST_MAIN(TestDescargaImagen)

} // namespace tst_descargaimagen

#include "tst_descargaimagen.moc"
