// The sheet generator against the recording server: technical data completed
// from the catalogue, the company's pictures, and the file it writes.

#include "ApoyoPruebas.h"
#include "TextoPdf.h"
#include "VehiculosPrueba.h"
#include "inventario/CarpetaPrivada.h"
#include "DescargaImagen.h"
#include "inventario/FichaVehiculoPDFGenerator.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace tst_generadorfichas {

using Datos = FichaVehiculoPDFGenerator::Datos;
using CambioVehiculo = std::function<void(VehiculoListado &)>;
} // namespace tst_generadorfichas
Q_DECLARE_METATYPE(tst_generadorfichas::CambioVehiculo)
namespace tst_generadorfichas {
} // namespace tst_generadorfichas
Q_DECLARE_METATYPE(tst_generadorfichas::Datos)
namespace tst_generadorfichas {

namespace {
QByteArray png(QColor color, int w = 40, int h = 20)
{
    QImage imagen(w, h, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

RespuestaPrueba respuestaImagen(const QByteArray &bytes)
{
    RespuestaPrueba r;
    r.cuerpo = bytes;
    r.tipo = "image/png";
    return r;
}

QByteArray json(const char *texto)
{
    return QJsonDocument::fromJson(texto).toJson(QJsonDocument::Compact);
}

// A generator over the recording server, writing into a private folder under `base`.
struct Entorno
{
    BancoDePruebas banco;
    QTemporaryDir base;
    CatalogRepositoryImpl catalogo{banco.cliente.get()};
    DescargaImagen descarga{*banco.cliente->manager(), banco.servidor.base()};
    CarpetaPrivada carpeta{QStringLiteral("fichas"), {base.path()}};
    FichaVehiculoPDFGenerator generador{
        catalogo, [this](std::optional<QString> url) { return descarga.descargar(std::move(url)); }, carpeta};
    QStringList integradas; // names of the built-in pictures that exist

    Entorno()
    {
        generador.imagenIntegrada = [this](const QString &nombre) {
            QImage i;
            if (integradas.contains(nombre)) {
                i = QImage(30, 30, QImage::Format_RGB32);
                i.fill(Qt::red);
            }
            return i;
        };
        generador.hoy = [] { return QDate(2026, 6, 1); };
    }

    QStringList rutasPedidas() const
    {
        QStringList r;
        for (const PeticionGrabada &p : banco.servidor.peticiones())
            r << QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.ruta;
        return r;
    }
};

VehiculoListado completo(const QString &marca = QStringLiteral("Volkswagen"))
{
    VehiculoListado v = jettaDePrueba();
    v.brand.nombre = marca;
    v.technical->motor = QStringLiteral("1.4 turbo");
    v.technical->cilindros = 4;
    v.technical->transmision = QStringLiteral("AUTOMATICA");
    v.technical->combustible = QStringLiteral("GASOLINA");
    v.technical->rendimientoCombustible = QStringLiteral("16.5 km/l");
    return v;
}
} // namespace

class TestGeneradorFichas : public QObject
{
    Q_OBJECT

private slots:
    void datosTecnicos_data()
    {
        QTest::addColumn<CambioVehiculo>("cambio");
        QTest::addColumn<int>("status");        // catalogue answer; 0: no answer expected
        QTest::addColumn<QByteArray>("derivados");
        QTest::addColumn<QByteArray>("cuerpo"); // the request's body; empty: no request
        QTest::addColumn<Datos>("esperados");
        const auto sinTecnicos = [](VehiculoListado &v) {
            v.technical->motor.reset();
            v.technical->cilindros = 4;
            v.technical->transmision.reset();
            v.technical->combustible.reset();
            v.technical->rendimientoCombustible.reset();
        };
        const QByteArray derivados = R"({"motor":"2.0L","cilindros":6,"transmision":"CVT","combustible":"GASOLINA",
                                         "rendimiento":"15 km/l","puertas":4})";
        const QByteArray ambos = json(R"({"versionId":"ver-3","modeloId":"mod-7"})");
        QTest::newRow("completos: sin petición")
            << CambioVehiculo([](VehiculoListado &v) { v = completo(); }) << 0 << QByteArray() << QByteArray()
            << datosCompletos();
        QTest::newRow("sin versión ni modelo: sin petición") << CambioVehiculo([sinTecnicos](VehiculoListado &v) {
            sinTecnicos(v);
            v.trim->id.reset();
            v.model.id.reset();
        }) << 0 << QByteArray() << QByteArray()
                                                             << Datos{std::nullopt, 4, std::nullopt, std::nullopt,
                                                                      std::nullopt};
        QTest::newRow("lo que falta viene del catálogo")
            << CambioVehiculo(sinTecnicos) << 200 << derivados << ambos
            << Datos{QStringLiteral("2.0L"), 4, QStringLiteral("CVT"), QStringLiteral("GASOLINA"),
                     QStringLiteral("15 km/l")};
        QTest::newRow("lo propio gana al catálogo")
            << CambioVehiculo([sinTecnicos](VehiculoListado &v) {
                   sinTecnicos(v);
                   v.technical->motor = QStringLiteral("1.8");
                   v.technical->transmision = QStringLiteral("MANUAL");
               })
            << 200 << derivados << ambos
            << Datos{QStringLiteral("1.8"), 4, QStringLiteral("MANUAL"), QStringLiteral("GASOLINA"),
                     QStringLiteral("15 km/l")};
        QTest::newRow("sin técnicos: todo del catálogo")
            << CambioVehiculo([](VehiculoListado &v) { v.technical.reset(); }) << 200 << derivados << ambos
            << Datos{QStringLiteral("2.0L"), 6, QStringLiteral("CVT"), QStringLiteral("GASOLINA"),
                     QStringLiteral("15 km/l")};
        QTest::newRow("sugerencias de la versión al final")
            << CambioVehiculo([sinTecnicos](VehiculoListado &v) {
                   sinTecnicos(v);
                   v.trim->motorSugerido = QStringLiteral("1.6L");
                   v.trim->transmisionSugerida = QStringLiteral("MANUAL");
               })
            << 200 << QByteArray(R"({"combustible":"DIESEL"})") << ambos
            << Datos{QStringLiteral("1.6L"), 4, QStringLiteral("MANUAL"), QStringLiteral("DIESEL"), std::nullopt};
        QTest::newRow("catálogo caído: solo lo propio, sin sugerencias")
            << CambioVehiculo([sinTecnicos](VehiculoListado &v) {
                   sinTecnicos(v);
                   v.trim->motorSugerido = QStringLiteral("1.6L");
                   v.trim->transmisionSugerida = QStringLiteral("MANUAL");
               })
            << 500 << QByteArray("{}") << ambos
            << Datos{std::nullopt, 4, std::nullopt, std::nullopt, std::nullopt};
        QTest::newRow("sin versión: solo el modelo")
            << CambioVehiculo([sinTecnicos](VehiculoListado &v) {
                   sinTecnicos(v);
                   v.trim.reset();
               })
            << 200 << derivados << json(R"({"modeloId":"mod-7"})")
            << Datos{QStringLiteral("2.0L"), 4, QStringLiteral("CVT"), QStringLiteral("GASOLINA"),
                     QStringLiteral("15 km/l")};
        QTest::newRow("versión sin identificador, sin modelo")
            << CambioVehiculo([sinTecnicos](VehiculoListado &v) {
                   sinTecnicos(v);
                   v.trim->id.reset();
                   v.trim->motorSugerido = QStringLiteral("1.6L");
                   v.model.id.reset();
               })
            << 0 << QByteArray() << QByteArray() << Datos{std::nullopt, 4, std::nullopt, std::nullopt, std::nullopt};
        QTest::newRow("solo la versión")
            << CambioVehiculo([sinTecnicos](VehiculoListado &v) {
                   sinTecnicos(v);
                   v.model.id.reset();
               })
            << 200 << derivados << json(R"({"versionId":"ver-3"})")
            << Datos{QStringLiteral("2.0L"), 4, QStringLiteral("CVT"), QStringLiteral("GASOLINA"),
                     QStringLiteral("15 km/l")};
    }
    void datosTecnicos()
    {
        QFETCH(CambioVehiculo, cambio);
        QFETCH(int, status);
        QFETCH(QByteArray, derivados);
        QFETCH(QByteArray, cuerpo);
        QFETCH(Datos, esperados);
        Entorno e;
        if (status != 0) {
            e.banco.servidor.cuando("POST", QStringLiteral("/v1/catalogos/completar-ficha"),
                                    RespuestaPrueba::json(R"({"alternativas":{"marcas":[],"versiones":[]},
                                                              "derivados":)" + derivados + "}",
                                                          status));
        }
        VehiculoListado v = jettaDePrueba();
        cambio(v);
        const Datos d = esperar(e.generador.datosTecnicos(v));
        QCOMPARE(d, esperados);
        if (cuerpo.isEmpty()) {
            QVERIFY(e.banco.servidor.peticiones().isEmpty());
        } else {
            QCOMPARE(e.banco.servidor.peticiones().size(), 1);
            const PeticionGrabada p = e.banco.servidor.ultima();
            QCOMPARE(p.metodo, QByteArray("POST"));
            QCOMPARE(p.ruta, QStringLiteral("/v1/catalogos/completar-ficha"));
            QCOMPARE(p.cuerpo, cuerpo);
            QCOMPARE(p.header("X-API-Key"), QByteArray("clave-123"));
        }
    }

    // Pages in list order, one file per generation with a fresh name, in a
    // folder only this user can enter; the file itself readable by this user only.
    void cadaGeneracionEsUnArchivoNuevoEnLaCarpetaPrivada()
    {
        Entorno e;
        const QList<VehiculoListado> tres{completo(QStringLiteral("Nissan")), completo(QStringLiteral("Mazda")),
                                          completo(QStringLiteral("Kia"))};
        const std::optional<QString> primero = esperar(e.generador.generar(tres, std::nullopt));
        QVERIFY(primero);
        const QFileInfo archivo(*primero);
        static const QRegularExpression nombre(
            QStringLiteral("^ficha-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.pdf$"));
        QVERIFY2(nombre.match(archivo.fileName()).hasMatch(), qPrintable(archivo.fileName()));
        const QFileInfo carpeta(archivo.absolutePath());
        QCOMPARE(carpeta.absolutePath(), QFileInfo(e.base.path()).absoluteFilePath());
        QVERIFY(carpeta.fileName().startsWith(QStringLiteral("fichas-")));
        const auto propias = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        QCOMPARE(QFile::permissions(carpeta.absoluteFilePath()) & propias, propias);
        QCOMPARE(QFile::permissions(carpeta.absoluteFilePath())
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup
                        | QFileDevice::ExeOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(archivo.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        const QList<PaginaPdf> paginas = leerPdf(contenidoArchivo(*primero));
        QCOMPARE(paginas.size(), 3);
        QVERIFY(paginas[0].tiene(QStringLiteral("NISSAN")));
        QVERIFY(paginas[1].tiene(QStringLiteral("MAZDA")));
        QVERIFY(paginas[2].tiene(QStringLiteral("KIA")));
        // Without branding nothing is downloaded; complete data asks the catalogue nothing.
        QVERIFY(e.banco.servidor.peticiones().isEmpty());

        const std::optional<QString> segundo = esperar(e.generador.generar({completo()}, std::nullopt));
        QVERIFY(segundo && *segundo != *primero);
        QCOMPARE(QFileInfo(*segundo).absolutePath(), archivo.absolutePath());
        QVERIFY(QFile::exists(*primero));
        QCOMPARE(leerPdf(contenidoArchivo(*segundo)).size(), 1);
    }

    // Only vehicles with incomplete data ask the catalogue, and one version
    // is asked once however many vehicles share it.
    void soloLosIncompletosPreguntanAlCatalogo()
    {
        Entorno e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/catalogos/completar-ficha"),
                                RespuestaPrueba::json(R"({"alternativas":{"marcas":[],"versiones":[]},
                                                          "derivados":{"motor":"2.0L"}})"));
        VehiculoListado incompleto = completo(QStringLiteral("Mazda"));
        incompleto.technical->motor.reset();
        const std::optional<QString> archivo =
            esperar(e.generador.generar({completo(), incompleto, incompleto, completo()}, std::nullopt));
        QVERIFY(archivo);
        QCOMPARE(e.rutasPedidas(), QStringList(1, QStringLiteral("POST /v1/catalogos/completar-ficha")));
        const QList<PaginaPdf> paginas = leerPdf(contenidoArchivo(*archivo));
        QCOMPARE(paginas.size(), 4);
        QVERIFY(paginas[1].tiene(QStringLiteral("2.0L")));
        QVERIFY(paginas[2].tiene(QStringLiteral("2.0L")));
        QVERIFY(paginas[0].tiene(QStringLiteral("1.4 TURBO")));
    }

    // The distinct versions of a batch are asked all at once (both requests
    // reach the server before either is answered), and each vehicle gets
    // its own version's data, in the order given.
    void lasVersionesDistintasSePreguntanALaVez()
    {
        Entorno e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/catalogos/completar-ficha"), [](const PeticionGrabada &p) {
            const QString version = p.json().toObject().value(QStringLiteral("versionId")).toString();
            RespuestaPrueba r = RespuestaPrueba::json(
                QStringLiteral(R"({"alternativas":{"marcas":[],"versiones":[]},"derivados":{"motor":"M-%1"}})")
                    .arg(version)
                    .toUtf8());
            r.retenida = true;
            return r;
        });
        const auto sinMotor = [](const QString &version) {
            VehiculoListado v = completo();
            v.technical->motor.reset();
            v.trim->id = version;
            return v;
        };
        QCoro::Task<QList<Datos>> tarea =
            e.generador.datosTecnicos(QList<VehiculoListado>{sinMotor(QStringLiteral("a")), completo(),
                                                             sinMotor(QStringLiteral("b")), sinMotor(QStringLiteral("a"))});
        QTRY_COMPARE(e.banco.servidor.retenidas(), 2);
        QCOMPARE(e.banco.servidor.soltarRetenidas(), 2);
        const QList<Datos> datos = esperar(std::move(tarea));
        QCOMPARE(datos.size(), 4);
        QCOMPARE(datos[0].motor, std::optional<QString>(QStringLiteral("M-a")));
        QCOMPARE(datos[1], datosCompletos());
        QCOMPARE(datos[2].motor, std::optional<QString>(QStringLiteral("M-b")));
        QCOMPARE(datos[3].motor, std::optional<QString>(QStringLiteral("M-a")));
        QCOMPARE(e.banco.servidor.cuantas("POST", QStringLiteral("/v1/catalogos/completar-ficha")), 2);
    }

    // The logo and the ornament are fetched once per generation, without the
    // account's keys; a picture that fails leaves its place to the fallback.
    void imagenesDeLaMarcaUnaVezPorGeneracion()
    {
        Entorno e;
        e.banco.servidor.cuando("GET", QStringLiteral("/img/logo.png"), respuestaImagen(png(QColor(0, 0, 255), 320, 34)));
        e.banco.servidor.cuando("GET", QStringLiteral("/img/elemento.png"), RespuestaPrueba::json("{}", 404));
        EmpresaMarca marca = marcaDePrueba();
        marca.logoUrl = e.banco.servidor.base() + QStringLiteral("/img/logo.png");
        marca.elementoUrl = e.banco.servidor.base() + QStringLiteral("/img/elemento.png");
        const std::optional<QString> archivo =
            esperar(e.generador.generar({completo(), completo(), completo()}, marca));
        QVERIFY(archivo);
        QCOMPARE(e.rutasPedidas(), (QStringList{QStringLiteral("GET /img/logo.png"), QStringLiteral("GET /img/elemento.png")}));
        for (const PeticionGrabada &p : e.banco.servidor.peticiones()) {
            QVERIFY(!p.tieneHeader("X-API-Key"));
            QVERIFY(!p.tieneHeader("X-Secret-Key"));
        }
        const QList<PaginaPdf> paginas = leerPdf(contenidoArchivo(*archivo));
        QCOMPARE(paginas.size(), 3);
        for (const PaginaPdf &p : paginas) {
            QVERIFY(!p.tiene(QStringLiteral("AUTOS SELECTOS"))); // the logo takes the name's place
            QVERIFY(p.tiene(QStringLiteral("SEMINUEVOS CON GARANTÍA")));
        }
    }

    // KEO: the built-in pictures first; only a missing one is downloaded.
    void keoUsaSusImagenesYDescargaSoloLaQueFalta()
    {
        Entorno e;
        e.integradas = {QStringLiteral("FichaLogoKEO"), QStringLiteral("FichaIconoKEO")};
        e.banco.servidor.porDefecto([](const PeticionGrabada &) { return respuestaImagen(png(Qt::green)); });
        EmpresaMarca marca = marcaDePrueba();
        marca.estiloFicha = QStringLiteral("KEO");
        marca.logoUrl = e.banco.servidor.base() + QStringLiteral("/img/logo.png");
        marca.elementoUrl = e.banco.servidor.base() + QStringLiteral("/img/elemento.png");
        const FichaVehiculoPDFGenerator::Recursos r = esperar(e.generador.reunirRecursos(marca));
        QCOMPARE(r.plantilla, ficha::Plantilla::KEO);
        QCOMPARE(e.rutasPedidas(), QStringList{QStringLiteral("GET /img/elemento.png")});
        QCOMPARE(r.logo.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(r.elemento.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(r.icono.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(r.colorMarca, QColor(0x0B, 0x5F, 0xA5));
        QCOMPARE(r.nombreEmpresa, marca.nombre);
        QCOMPARE(r.hoy, QDate(2026, 6, 1));

        // The standard template never uses the built-in pictures.
        marca.estiloFicha = QStringLiteral("ESTANDAR");
        marca.colorMarca = QStringLiteral("no es un color");
        const FichaVehiculoPDFGenerator::Recursos s = esperar(e.generador.reunirRecursos(marca));
        QCOMPARE(s.logo.pixelColor(0, 0), QColor(Qt::green));
        QVERIFY(s.icono.isNull());
        QCOMPARE(s.colorMarca, ficha::colorPorDefecto(ficha::Plantilla::Estandar));
        QCOMPARE(e.banco.servidor.peticiones().size(), 3);
    }

    void sinMarcaPlantillaEstandarSinImagenes()
    {
        Entorno e;
        e.integradas = {QStringLiteral("FichaLogoKEO"), QStringLiteral("FichaElementoKEO"),
                        QStringLiteral("FichaIconoKEO")};
        const FichaVehiculoPDFGenerator::Recursos r = esperar(e.generador.reunirRecursos(std::nullopt));
        QCOMPARE(r.plantilla, ficha::Plantilla::Estandar);
        QVERIFY(r.logo.isNull() && r.elemento.isNull() && r.icono.isNull());
        QVERIFY(!r.nombreEmpresa && !r.lema && !r.marca);
        QCOMPARE(r.colorMarca, ficha::colorPorDefecto(ficha::Plantilla::Estandar));
        QVERIFY(e.banco.servidor.peticiones().isEmpty());
    }

    void direccionesDeImagenPermitidas_data()
    {
        QTest::addColumn<QString>("url"); // "{base}" stands for the server's own address
        QTest::addColumn<bool>("permitida");
        QTest::newRow("https") << "https://cdn.velocara.mx/emp-17/logo.png" << true;
        QTest::newRow("el propio servidor") << "{base}/img/logo.png" << true;
        QTest::newRow("http ajeno") << "http://cdn.velocara.mx/logo.png" << false;
        QTest::newRow("mismo host, otro puerto") << "http://127.0.0.1:1/logo.png" << false;
        QTest::newRow("con usuario") << "https://ana:clave@cdn.velocara.mx/logo.png" << false;
        QTest::newRow("archivo local") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://cdn.velocara.mx/logo.png" << false;
        QTest::newRow("relativa") << "logo.png" << false;
        QTest::newRow("vacía") << "" << false;
    }
    void direccionesDeImagenPermitidas()
    {
        QFETCH(QString, url);
        QFETCH(bool, permitida);
        Entorno e;
        url.replace(QStringLiteral("{base}"), e.banco.servidor.base());
        QCOMPARE(e.descarga.permitida(QUrl(url)), permitida);
        if (!permitida) {
            // Never fetched: the picture is simply absent.
            QVERIFY(!esperar(e.descarga.descargar(url)));
            QVERIFY(e.banco.servidor.peticiones().isEmpty());
        }
    }

    void imagenesQueNoSirven_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sirve");
        QTest::newRow("imagen pequeña") << png(Qt::blue, 10, 10) << 200 << true;
        QTest::newRow("más grande que el límite") << png(Qt::blue, 400, 400).append(QByteArray(4000, 'x')) << 200
                                                  << false;
        QTest::newRow("no es imagen") << QByteArray("<html>no</html>") << 200 << false;
        QTest::newRow("respuesta de error") << png(Qt::blue, 10, 10) << 404 << false;
    }
    void imagenesQueNoSirven()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, status);
        QFETCH(bool, sirve);
        BancoDePruebas banco;
        DescargaImagen descarga(*banco.cliente->manager(), banco.servidor.base(), 2000);
        RespuestaPrueba r = respuestaImagen(cuerpo);
        r.status = status;
        banco.servidor.cuando("GET", QStringLiteral("/img/a.png"), r);
        const std::optional<QImage> imagen = esperar(descarga.descargar(banco.servidor.base() + QStringLiteral("/img/a.png")));
        QCOMPARE(imagen.has_value(), sirve);
        if (imagen)
            QCOMPARE(imagen->size(), QSize(10, 10));
    }

    // With nowhere to write, the generation gives no file (and does not throw).
    void sinCarpetaNoHayArchivo()
    {
        BancoDePruebas banco;
        QTemporaryDir tmp;
        const QString noEsCarpeta = tmp.path() + QStringLiteral("/archivo");
        QFile f(noEsCarpeta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        CatalogRepositoryImpl catalogo(banco.cliente.get());
        CarpetaPrivada carpeta(QStringLiteral("fichas"), {noEsCarpeta});
        FichaVehiculoPDFGenerator generador(
            catalogo, [](std::optional<QString>) -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; },
            carpeta);
        QCOMPARE(esperar(generador.generar({completo()}, std::nullopt)), std::optional<QString>());
        QCOMPARE(esperar(generador.generar({}, std::nullopt)), std::optional<QString>());
    }
};

VELOCARA_TEST_MAIN(TestGeneradorFichas)

} // namespace tst_generadorfichas

#include "tst_generadorfichas.moc"
