/*
 * Checks how a workshop's repair orders and their photos travel from the local store to a server.
 * Each test fills a store, lets a run send what changed and then compares three things: the
 * requests recorded by a local test server, the fingerprints and photo keys in the workshop's
 * bookkeeping, and the flags written back to the orders. Order bodies go as PUT and photos as
 * POST, and the counts rest on that split. The server is shared by the tests, while init gives
 * each one a new workshop and an emptied request list. One test also restarts this program as a
 * child process in order to stop it in mid-upload.
 */
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "ServidorDemo.h"
#include "Servidor.h"
#include "Sesion.h"
#include "SincronizadorOrdenes.h"
#include "TallerPrueba.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimeZone>

#include <cstdlib>

namespace tst_subidaordenes {

using namespace Varteko;
namespace SO = Varteko::SincronizadorOrdenes;

namespace {
// Both a switch and a channel: when the variable is set, the program acts as the uploading child
// instead of running tests, and its value carries the child's three settings.
constexpr char kHijo[] = "VELOCARA_SUBIDA_HIJO";

// Body of the child process. It rebuilds the parent's session from the environment, starts a run
// and leaves with a code that tells the parent what happened: 2 for malformed settings, 0 when
// stopped through standard input, 3 when the run finished first.
int subirHastaDetenerse()
{
    // The value holds base folder, server address and workshop id, one per line and in this order;
    // detencionBrusca joins them the same way. A line break inside a value would give more than
    // three parts and end the child with code 2.
    const QStringList datos = qEnvironmentVariable(kHijo).split(QLatin1Char('\n'));
    if (datos.size() != 3)
        return 2;
    // The same organization and application names as in initTestCase, so whatever derives from
    // them agrees between parent and child.
    QCoreApplication::setOrganizationName(QStringLiteral("VelocaraPruebas"));
    QCoreApplication::setApplicationName(QStringLiteral("SubidaOrdenes"));
    // The base folder has to be in place before the store is opened below, because the child must
    // work on the orders its parent saved.
    Sesion::establecerCarpetaBase(datos.at(0));
    ConfiguracionHost h;
    h.urlBase = datos.at(1);
    h.apiKey = QStringLiteral("clave");
    h.apiSecret = QStringLiteral("secreto");
    h.tallerId = datos.at(2);
    h.nombre = QStringLiteral("Taller Uno");
    configurarTaller(h);
    const std::unique_ptr<AlmacenTaller> almacen = Sesion::contenedor(*Sesion::shared().taller());
    // Watches descriptor 0, standard input. The notifier needs a running event loop, so it can
    // fire only while the wait for the run below processes events.
    QSocketNotifier alto(0, QSocketNotifier::Read);
    // std::_Exit ends the process without destructors, exit handlers or flushing of stdio buffers,
    // so nothing gets a last chance to save. What the parent finds afterwards had already been
    // written during the run.
    QObject::connect(&alto, &QSocketNotifier::activated, [] { std::_Exit(0); });
    esperar(SincronizadorOrdenes::sincronizar(*SincronizadorOrdenes::destinoActual(almacen.get(), h.nombre)));
    return 3; // the run ended: its parent meant to stop it before
}

// Encodes a plain one-colour picture in memory, so tests can choose exact pixel sizes and the
// source format. The buffer must be open for writing before the image is saved into it.
QByteArray imagen(int ancho, int alto, const char *formato = "JPG")
{
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(Qt::darkCyan);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    i.save(&b, formato);
    return datos;
}
} // namespace

// Fixture for the tests. Qt Test runs initTestCase once, and init and cleanup around each private
// slot; the server object lives through all of them, while store and simulated workshop service
// are replaced each time.
class TstSubidaOrdenes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Records the requests it receives; puts and fotosEnviadas count from this list, so their
    // results run from the last limpiar, not from the last run.
    ServidorPrueba m_servidor;
    // Holds the service's state: bodies by order key, photos, the keys it reports as dealership
    // orders and the status codes to answer with. Tests change it between runs to steer the
    // replies.
    TallerFalso m_taller;
    std::unique_ptr<AlmacenTaller> m_almacen;
    // Numbers the workshops T1, T2 and so on. A new id per test keeps orders and fingerprints
    // apart, which exact totals such as 30 stored fingerprints depend on.
    int m_n = 0;

    // Worked out anew at each call from the current session, and dereferenced without a check, so
    // a workshop must be configured. A test that changes the session has to keep a copy made
    // beforehand, as cambioDeSesion does.
    SO::Destino destino() { return *SO::destinoActual(m_almacen.get(), QStringLiteral("Taller Uno")); }
    void correr() { esperar(SO::sincronizar(destino())); }
    int puts() const
    {
        // The comparison yields 0 or 1, so the sum is the number of PUT requests, which equals the
        // order uploads attempted, refused ones included.
        int n = 0;
        for (const PeticionGrabada &p : m_servidor.peticiones())
            n += p.metodo == "PUT";
        return n;
    }
    // Keeps the order of arrival, which fotosDeAgencia relies on when it compares the list of
    // categories.
    QList<PeticionGrabada> fotosEnviadas() const
    {
        QList<PeticionGrabada> r;
        for (const PeticionGrabada &p : m_servidor.peticiones())
            if (p.metodo == "POST")
                r.append(p);
        return r;
    }
    // Returns the order as the store gives it back. Its id is what photos, payments and labour are
    // attached to, so tests must use this copy and not one they built themselves.
    Orden nuevaOrden(const QString &cliente = QStringLiteral("Ana"))
    {
        Orden o = Orden::nueva(0, TipoServicio::reparacion);
        o.clienteNombre = cliente;
        o.marca = QStringLiteral("Nissan");
        return m_almacen->crearOrden(o);
    }
    // A photo hangs either from an order or from a replaced part. When pieza is given, ordenId is
    // ignored and the photo reaches its order only through the part.
    Foto agregarFoto(qint64 ordenId, QByteArray datos, const QString &categoria = QStringLiteral("Falla al llegar"),
                     std::optional<qint64> pieza = std::nullopt)
    {
        Foto f = Foto::nueva(std::move(datos), CategoriaFoto::fallaLlegada);
        // The raw text replaces the category given to the constructor, which lets a test store a
        // text that matches no known category.
        f.categoriaRaw = categoria;
        if (pieza)
            f.piezaId = pieza;
        else
            f.ordenId = ordenId;
        m_almacen->guardar(f);
        return f;
    }
    // The bookkeeping is a JSON object from order key to the fingerprint of the body last
    // accepted. An entry here is what makes a later run skip an unchanged order.
    QJsonObject huellasGuardadas() const
    {
        return destinoConst().registro.valor(QStringLiteral("sincronizacion.ordenes.huellas")).toObject();
    }
    SO::Destino destinoConst() const { return *SO::destinoActual(m_almacen.get(), QStringLiteral("Taller Uno")); }

private slots:
    // The home folder, names and base folder are set before init opens the first store, so that
    // store is created under the temporary folder.
    void initTestCase()
    {
        prepararHogarDePrueba();
        QCoreApplication::setOrganizationName(QStringLiteral("VelocaraPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("SubidaOrdenes"));
        Sesion::establecerCarpetaBase(m_dir.path());
        QVERIFY(m_servidor.escuchar());
    }

    void init()
    {
        ConfiguracionHost h;
        h.urlBase = m_servidor.base();
        h.apiKey = QStringLiteral("clave");
        h.apiSecret = QStringLiteral("secreto");
        h.tallerId = QStringLiteral("T%1").arg(++m_n);
        // The name handed to destinoActual elsewhere in the class is the same text, and the
        // expected bodies contain it.
        h.nombre = QStringLiteral("Taller Uno");
        configurarTaller(h);
        m_almacen = Sesion::contenedor(*Sesion::shared().taller());
        // Assigned in place after the previous test, which resets status codes and dealership
        // keys. The object installed is the one the tests keep changing, so the server's answers
        // follow later edits of m_taller.
        m_taller = TallerFalso();
        m_taller.instalar(m_servidor);
        // Comes after instalar and drops the recorded requests while the installed answers stay in
        // force; tests call it between runs for the same reason.
        m_servidor.limpiar();
        // Restores the long delay before a scheduled cycle, which programacion shortens to 30 ms.
        SO::setEspera(std::chrono::milliseconds(2000));
    }

    // A scheduled cycle may still be waiting or running when a test ends. Waiting for it here
    // keeps it from sending requests into the next test, whose totals would then be wrong.
    void cleanup()
    {
        QTRY_VERIFY(!SO::corriendo());
    }

    // Sorted keys at every level, whole-second UTC dates, clamps, optional
    // keys left out: the same order always gives the same bytes.
    void cuerpoExacto()
    {
        // The values are picked so that each rule shows in the text below. The 789 ms of the
        // reception date vanish, leaving 10:00:00Z, so fractions are cut off and not rounded up.
        Orden o = Orden::nueva(1042, TipoServicio::garantiaTavri,
                               QDateTime(QDate(2026, 12, 1), QTime(10, 0, 0, 789), Qt::UTC));
        o.estadoRaw = QStringLiteral("Listo para entrega");
        o.fechaEstado = QDateTime(QDate(2026, 12, 2), QTime(11, 30, 15, 500), Qt::UTC);
        // Local time at six hours behind UTC: 18:00 on 5 December becomes 00:00 on 6 December in
        // the body, so the date changes as well.
        o.fechaPromesa = QDateTime(QDate(2026, 12, 5), QTime(18, 0), QTimeZone("America/Mexico_City"));
        // White space goes, letters become capitals and the rest is cut to 17 characters, giving
        // 1HGCM826-33A00435. The hyphen stays and counts as one of the 17.
        o.vin = QStringLiteral("1hg cm8\t26-33a004352xyz");
        o.marca = QStringLiteral("Nissan");
        o.modelo = QStringLiteral("Versa");
        // A leading plus sign is accepted and the year travels as the number 2019. The version on
        // the next line keeps its outer spaces, so text is not trimmed.
        o.anio = QStringLiteral("+2019");
        o.version = QStringLiteral(" Sense ");
        o.color = QStringLiteral("Rojo");
        o.placas = QStringLiteral("ABC-12-34");
        // Out-of-range numbers are moved to the nearest limit instead of being left out: -5 km
        // becomes 0, a fuel level of 1.5 becomes 1, and a budget of -1.00 becomes 0.
        o.kmRecepcion = -5;
        o.kmEntrega = 45000;
        o.gasolina = 1.5;
        o.clienteNombre = QStringLiteral("Ana \"La\" López");
        o.clienteTelefono = QStringLiteral("55 1234 5678");
        o.clienteCorreo = QStringLiteral("ana@ejemplo.mx");
        o.fallaReportada = QStringLiteral("Ruido\nal frenar");
        o.presupuesto = Dinero::centavos(-100);
        o.deAgencia = true;
        // Neither the claim number nor the signature appears in the expected body. The delivery
        // date is not set, so its key is absent too.
        o.numeroReclamo = QStringLiteral("no viaja");
        o.firmaRecepcion = QByteArray("png");
        // Money travels in pesos: 60050 centavos are written as 600.5 and 900 pesos as 900. The
        // second line sells at -5 and is sent as 0. Charges keep the order of this list, unlike
        // the keys, which are sorted.
        const QList<Cargo> cargos{
            {QUuid::createUuid(), QStringLiteral("Balatas"), QStringLiteral("2 × $450.00"), Dinero::pesos(900),
             Dinero::centavos(60050), Pagador::tavri},
            {QUuid::createUuid(), QStringLiteral("Ajuste"), QString(), Dinero::pesos(-5), Dinero(), Pagador::agencia}};
        const QByteArray cuerpo = SO::cuerpoOrden(o, cargos, QStringLiteral("Taller Uno"));
        QCOMPARE(QString::fromUtf8(cuerpo),
                 QStringLiteral(
                     "{\"anio\":2019,\"cargos\":[{\"concepto\":\"Balatas\",\"costo\":600.5,\"detalle\":\"2 × $450.00\",\"pagador\":\"GARANTIA\",\"venta\":900},"
                     "{\"concepto\":\"Ajuste\",\"costo\":0,\"detalle\":\"\",\"pagador\":\"AGENCIA\",\"venta\":0}],"
                     "\"clienteCorreo\":\"ana@ejemplo.mx\",\"clienteNombre\":\"Ana \\\"La\\\" López\",\"clienteTelefono\":\"55 1234 5678\","
                     "\"color\":\"Rojo\",\"diagnostico\":\"\",\"estado\":\"LISTO\",\"fallaReportada\":\"Ruido\\nal frenar\","
                     "\"fechaEstado\":\"2026-12-02T11:30:15Z\",\"fechaPromesa\":\"2026-12-06T00:00:00Z\","
                     "\"fechaRecepcion\":\"2026-12-01T10:00:00Z\",\"folio\":1042,\"gasolina\":1,\"kmEntrega\":45000,"
                     "\"kmRecepcion\":0,\"marca\":\"Nissan\",\"modelo\":\"Versa\",\"placas\":\"ABC-12-34\",\"presupuesto\":0,"
                     "\"tallerNombre\":\"Taller Uno\",\"tipo\":\"GARANTIA\",\"trabajosRealizados\":\"\",\"version\":\" Sense \","
                     "\"vin\":\"1HGCM826-33A00435\"}"));
        // The same input must give the same bytes again, since the fingerprint is taken over bytes
        // and a mere change in key order would look like a changed order.
        QCOMPARE(SO::cuerpoOrden(o, cargos, QStringLiteral("Taller Uno")), cuerpo);
        const QString h = SO::huella(cuerpo);
        // The fingerprint is the plain SHA-256 of the body in lower-case hexadecimal: 32 bytes,
        // hence 64 characters.
        QCOMPARE(h, QString::fromLatin1(QCryptographicHash::hash(cuerpo, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(h.size(), 64);
        QCOMPARE(h, h.toLower());
    }

    void camposOpcionalesYCodigos()
    {
        Orden o = Orden::nueva(7, TipoServicio::servicio, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        o.tipoRaw = QStringLiteral("Lavado");      // no kind: REPARACION
        o.estadoRaw = QStringLiteral("Archivado"); // no state: RECIBIDO
        // JSON has no way to write a number that is not a number, so it has to become 0 before the
        // body is built.
        o.gasolina = std::nan("");
        // Empty text, a leading space, a trailing letter and a value too large for 64 bits each
        // make the year disappear from the body. None of them falls back to 0, which would read as
        // a real year.
        for (const QString &anio : {QStringLiteral(""), QStringLiteral(" 2019"), QStringLiteral("2019a"),
                                    QStringLiteral("99999999999999999999")}) {
            o.anio = anio;
            const QJsonObject b = QJsonDocument::fromJson(SO::cuerpoOrden(o, {}, QString())).object();
            QVERIFY2(!b.contains(QStringLiteral("anio")), qPrintable(anio));
            for (const char *k : {"fechaEstado", "fechaPromesa", "fechaEntrega", "kmEntrega"})
                QVERIFY(!b.contains(QLatin1String(k)));
            QCOMPARE(b.value(QStringLiteral("tipo")).toString(), QStringLiteral("REPARACION"));
            QCOMPARE(b.value(QStringLiteral("estado")).toString(), QStringLiteral("RECIBIDO"));
            QCOMPARE(b.value(QStringLiteral("gasolina")).toDouble(), 0.0);
            QCOMPARE(b.value(QStringLiteral("cargos")).toArray().size(), 0);
            // The body has 26 possible keys; the year, three optional dates and the delivery
            // mileage are left out here, which leaves 21. A key added to the body has to be
            // counted here.
            QCOMPARE(b.size(), 21);
        }
        // The server receives fixed codes while the store keeps display texts, accents included. A
        // reworded text would stop matching and fall back to the default code.
        QCOMPARE(SO::codigoEstado(QStringLiteral("Esperando autorización")), QStringLiteral("ESPERANDO_AUTORIZACION"));
        QCOMPARE(SO::codigoEstado(QStringLiteral("En reparación")), QStringLiteral("EN_REPARACION"));
        QCOMPARE(SO::codigoTipo(QStringLiteral("Preparación de seminuevo")), QStringLiteral("PREPARACION"));
        QCOMPARE(SO::codigoCategoria(QStringLiteral("Pieza nueva instalada")), QStringLiteral("PIEZA_NUEVA"));
        // An unknown category does not block a photo; it is sent as CONDICIONES_LLEGADA, which
        // fotosDeAgencia uses for its old category.
        QCOMPARE(SO::codigoCategoria(QStringLiteral("Otra")), QStringLiteral("CONDICIONES_LLEGADA"));
    }

    // A stored order with every kind of record its cost lines come from
    // (purchases, a cancelled one among them, stock with and without its
    // article, labour) and a payment, which does not travel: its body and
    // fingerprint are exactly the ones earlier versions sent, both when worked
    // out for the order alone and as a run sends it. A different fingerprint
    // would send every order again after an update.
    void cuerpoConTodosLosRegistros()
    {
        // In UTC this falls on 1 December at 05:59:59, so it tests the change of day and month
        // together with the dropped 999 ms.
        Orden o = Orden::nueva(0, TipoServicio::preparacion,
                               QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59, 999), QTimeZone("America/Mexico_City")));
        o.estadoRaw = QStringLiteral("Entregado");
        o.fechaEstado = QDateTime(QDate(2026, 12, 3), QTime(9, 0), Qt::UTC);
        o.fechaPromesa = QDateTime(QDate(2026, 12, 2), QTime(17, 45, 30), Qt::UTC);
        o.fechaEntrega = QDateTime(QDate(2026, 12, 3), QTime(8, 59, 1, 1), QTimeZone("America/Mexico_City"));
        o.kmEntrega = -3;
        o.kmRecepcion = 120345;
        o.gasolina = 0.375;
        o.vin = QStringLiteral(" ñ1hgcm82633a00435299 ");
        o.marca = QStringLiteral("Chevrolet");
        o.modelo = QStringLiteral("Aveo\t\"LS\"");
        o.anio = QStringLiteral("2018");
        o.version = QStringLiteral("Back\\slash");
        // Control characters may not stand bare in JSON text. Having them here makes the stored
        // body fix the exact form of their escapes, which the fingerprint depends on.
        o.color = QStringLiteral("Gris\b\f\x01");
        o.placas = QStringLiteral("XYZ-98-76");
        o.clienteNombre = QStringLiteral("José Ñúñez");
        o.clienteTelefono = QStringLiteral("+52 (33) 1234-5678");
        o.clienteCorreo = QStringLiteral("jose@ejemplo.mx");
        o.fallaReportada = QStringLiteral("Vibra\r\nal acelerar");
        o.diagnostico = QStringLiteral("Soportes de motor rotos");
        o.trabajosRealizados = QStringLiteral("Cambio de soportes");
        o.presupuesto = Dinero::centavos(1234507);
        // The order is replaced by the stored one because the helpers below capture o by reference
        // and attach their records to o.id.
        o = m_almacen->crearOrden(o);

        ArticuloAlmacen aceite;
        aceite.nombre = QStringLiteral("Aceite 5W-30");
        aceite.unidad = QStringLiteral("l");
        aceite.existencia = Cantidad::unidades(40);
        m_almacen->guardar(aceite);
        const auto movimiento = [&](std::optional<qint64> articulo, qint64 milesimas, qint64 precio, qint64 costo,
                                    const QString &pagador) {
            MovimientoAlmacen m;
            m.fecha = QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
            // Stock leaving for an order is saved as a negative quantity: an argument of 4500 is
            // stored as -4.500 units.
            m.cantidad = Cantidad::milesimas(-milesimas);
            m.precioUnitario = Dinero::centavos(precio);
            m.costoUnitario = Dinero::centavos(costo);
            m.pagadorRaw = pagador;
            m.articuloId = articulo;
            m.ordenId = o.id;
            m_almacen->guardar(m);
        };
        // At 120.01 per unit, 4.5 units cost 540.045, exactly between two centavos, so a change in
        // rounding would show in the compared bytes.
        movimiento(aceite.id, 4500, 18990, 12001, QStringLiteral("Agencia"));
        // No article, so there is no name to take from the catalogue; the line must still come out
        // the same.
        movimiento(std::nullopt, 1000, 5, 0, QStringLiteral("Cliente"));

        const auto compra = [&](const QString &descripcion, const QString &estado, qint64 milesimas, qint64 precio,
                                qint64 costo, const QString &pagador) {
            Compra c;
            c.descripcion = descripcion;
            c.estadoRaw = estado;
            c.cantidad = Cantidad::milesimas(milesimas);
            c.precioUnitario = Dinero::centavos(precio);
            c.costoUnitario = Dinero::centavos(costo);
            c.pagadorRaw = pagador;
            c.fechaSolicitud = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC);
            c.ordenId = o.id;
            m_almacen->guardar(c);
        };
        compra(QStringLiteral("Soporte de motor"), QStringLiteral("Recibida"), 2000, 145000, 98050, QStringLiteral("Tavri"));
        compra(QStringLiteral("Tornillería"), QStringLiteral("Cancelada"), 1000, 9900, 5000, QStringLiteral("Cliente"));
        // A purchase not yet ordered, with a price of 0 and a payer text that is not among the
        // usual ones, so the expected body also covers the fallback for payers.
        compra(QStringLiteral("Soporte trasero"), QStringLiteral("Por pedir"), 1000, 0, 70000, QStringLiteral("Otro"));

        TrabajoManoObra t;
        t.fecha = QDateTime(QDate(2026, 12, 2), QTime(16, 0), Qt::UTC);
        t.descripcion = QStringLiteral("Cambio de soportes");
        t.horas = Cantidad::milesimas(2500);
        t.tarifaHora = Dinero::centavos(45050);
        t.costoHora = Dinero::centavos(20000);
        t.pagadorRaw = QStringLiteral("Tavri");
        t.ordenId = o.id;
        m_almacen->guardar(t);

        Pago p;
        p.fecha = QDateTime(QDate(2026, 12, 3), QTime(9, 30), Qt::UTC);
        p.monto = Dinero::pesos(5000);
        p.ordenId = o.id;
        m_almacen->guardar(p);

        // The body is compared byte for byte as read, so a line break at the end of this file
        // would make the test fail. The fingerprint file is trimmed and may have one.
        QFile archivo(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/cuerpo_orden_completa.json"));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QByteArray esperado = archivo.readAll();
        QFile huellaArchivo(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/cuerpo_orden_completa.huella"));
        QVERIFY(huellaArchivo.open(QIODevice::ReadOnly));
        const QString huellaEsperada = QString::fromLatin1(huellaArchivo.readAll().trimmed());

        // The body is built from what the store returns, not from the objects above, so losses
        // while saving and loading would show too.
        const std::optional<Orden> guardada = m_almacen->orden(o.id);
        QVERIFY(guardada);
        const QByteArray cuerpo = SO::cuerpoOrden(*guardada, CuentaOrden::de(*m_almacen, o.id).cargosSinId(),
                                                  QStringLiteral("Taller Uno"));
        QCOMPARE(cuerpo, esperado);
        QCOMPARE(SO::huella(cuerpo), huellaEsperada);

        correr();
        // Read again after the run, because the run gives the order its key and the copy in o
        // predates that.
        const QString clave = m_almacen->orden(o.id)->claveApp;
        QCOMPARE(m_taller.ordenes.value(clave), esperado);
        QCOMPARE(huellasGuardadas().value(clave).toString(), huellaEsperada);
    }

    // First run: keys given and stored, every order sent under its key; a
    // second run with nothing changed sends nothing.
    void primeraCorridaYSinCambios()
    {
        const Orden a = nuevaOrden(QStringLiteral("Ana"));
        const Orden b = nuevaOrden(QStringLiteral("Beto"));
        correr();
        QCOMPARE(puts(), 2);
        const QString claveA = m_almacen->orden(a.id)->claveApp;
        // The length of a UUID without braces: 32 hexadecimal digits and 4 hyphens. The key is
        // part of the request path and indexes the bookkeeping, so its form must not vary.
        QCOMPARE(claveA.size(), 36);
        QCOMPARE(claveA, claveA.toLower());
        QVERIFY(m_taller.ordenes.contains(claveA));
        QCOMPARE(m_taller.ordenes.value(claveA),
                 SO::cuerpoOrden(*m_almacen->orden(a.id), {}, QStringLiteral("Taller Uno")));
        QCOMPARE(huellasGuardadas().value(claveA).toString(), SO::huella(m_taller.ordenes.value(claveA)));
        QCOMPARE(m_servidor.peticiones().first().header("X-API-Key"), QByteArray("clave"));

        m_servidor.limpiar();
        correr();
        QCOMPARE(m_servidor.peticiones().size(), 0);

        // What does not travel does not cause a send.
        Orden o = *m_almacen->orden(b.id);
        o.deAgencia = false;
        o.numeroReclamo = QStringLiteral("R-1");
        o.estadoReclamoRaw = QStringLiteral("Autorizado");
        o.firmaRecepcion = QByteArray("firma");
        o.checklistEntrega = {QStringLiteral("Llaves")};
        o.recibioNombre = QStringLiteral("Juan");
        o.inventario = {QStringLiteral("Gato")};
        m_almacen->guardar(o);
        Pago p;
        p.fecha = QDateTime::currentDateTimeUtc();
        p.monto = Dinero::pesos(100);
        p.ordenId = b.id;
        m_almacen->guardar(p);
        Aviso av{0, QDateTime::currentDateTimeUtc(), QStringLiteral("Recibido"), QStringLiteral("Hola"), b.id};
        m_almacen->guardar(av);
        // This order is not marked as a dealership order and its body stays the same, so the photo
        // alone brings no request.
        agregarFoto(b.id, imagen(10, 10));
        correr();
        QCOMPARE(m_servidor.peticiones().size(), 0);

        // A change that travels: only that order goes.
        o = *m_almacen->orden(b.id);
        o.diagnostico = QStringLiteral("Frenos");
        m_almacen->guardar(o);
        // Labour is a separate record, yet it feeds the charges of its order: 2 hours at 450 give
        // a sale of 900. Order a therefore goes as well as b, and the count since the last limpiar
        // is 2.
        TrabajoManoObra t;
        t.fecha = QDateTime::currentDateTimeUtc();
        t.descripcion = QStringLiteral("Cambio de balatas");
        t.horas = Cantidad::unidades(2);
        t.tarifaHora = Dinero::pesos(450);
        t.ordenId = a.id;
        m_almacen->guardar(t);
        correr();
        QCOMPARE(puts(), 2);
        const QJsonObject cuerpoA = QJsonDocument::fromJson(m_taller.ordenes.value(claveA)).object();
        QCOMPARE(cuerpoA.value(QStringLiteral("cargos")).toArray().first().toObject().value(QStringLiteral("venta")).toDouble(), 900.0);
        // Deleting an order sends nothing; its fingerprint stays.
        m_servidor.limpiar();
        m_almacen->eliminarOrden(a.id);
        correr();
        QCOMPARE(m_servidor.peticiones().size(), 0);
        QVERIFY(huellasGuardadas().contains(claveA));
    }

    void nombreDelTaller()
    {
        nuevaOrden();
        nuevaOrden();
        correr();
        m_servidor.limpiar();
        // The saved name takes precedence over the one passed to destinoActual. As it is part of
        // each body, renaming alters both fingerprints and both orders travel again.
        destino().ajustes.setTexto(QStringLiteral("taller.nombre"), QStringLiteral("Taller Renombrado"));
        correr();
        QCOMPARE(puts(), 2);
        QVERIFY(m_servidor.ultima().cuerpo.contains("\"tallerNombre\":\"Taller Renombrado\""));
        // Emptied: the signed-in workshop's name.
        m_servidor.limpiar();
        destino().ajustes.setTexto(QStringLiteral("taller.nombre"), QString());
        correr();
        QCOMPARE(puts(), 2);
        QVERIFY(m_servidor.ultima().cuerpo.contains("\"tallerNombre\":\"Taller Uno\""));
    }

    // Only a 2xx stores the fingerprint: a refused order goes again next run.
    void falloDelEnvio()
    {
        const Orden a = nuevaOrden();
        m_taller.estadoOrdenes = 500;
        correr();
        // One request in this run: a refusal is not repeated until the next run. The list is not
        // emptied in between, so the later total of 2 means one more attempt.
        QCOMPARE(puts(), 1);
        QVERIFY(huellasGuardadas().isEmpty());
        m_taller.estadoOrdenes = 200;
        correr();
        QCOMPARE(puts(), 2);
        QVERIFY(huellasGuardadas().contains(m_almacen->orden(a.id)->claveApp));
    }

    // The dealership flag follows the reply; only dealership orders send
    // photos, those of the order and of its replaced parts, each as its own form.
    void fotosDeAgencia()
    {
        const Orden a = nuevaOrden();
        Orden conFlag = nuevaOrden();
        // Set by hand to show that the local flag does not decide: the reply to the order's upload
        // overwrites it before photos are considered, so this photo stays behind.
        conFlag.deAgencia = true;
        m_almacen->guardar(conFlag);
        agregarFoto(conFlag.id, imagen(20, 10));
        correr();
        QVERIFY(!m_almacen->orden(conFlag.id)->deAgencia); // no "esDeAgencia": false
        QCOMPARE(fotosEnviadas().size(), 0);

        const QString clave = m_almacen->orden(a.id)->claveApp;
        m_taller.deAgencia.insert(clave);
        Orden o = *m_almacen->orden(a.id);
        // The flag arrives with the reply to a PUT, and an unchanged body causes none. The edit is
        // what makes the order go and learn that it belongs to the dealership.
        o.diagnostico = QStringLiteral("cambio");
        m_almacen->guardar(o);
        // Twice the permitted 1600 pixels wide, so it must arrive halved, at 1600 by 500.
        const Foto f1 = agregarFoto(a.id, imagen(3200, 1000), QStringLiteral("Falla reparada"));
        PiezaCambiada pieza;
        pieza.nombre = QStringLiteral("Bomba");
        pieza.fecha = QDateTime::currentDateTimeUtc();
        pieza.ordenId = a.id;
        m_almacen->guardar(pieza);
        agregarFoto(a.id, imagen(10, 10), QStringLiteral("Categoría vieja"), pieza.id);
        agregarFoto(a.id, QByteArray("no es una imagen"));
        correr();
        QVERIFY(m_almacen->orden(a.id)->deAgencia);
        const QList<PeticionGrabada> fotos = fotosEnviadas();
        QCOMPARE(fotos.size(), 2);
        QStringList categorias;
        for (const PeticionGrabada &p : fotos) {
            QCOMPARE(p.ruta, QStringLiteral("/v1/taller/ordenes/%1/fotos").arg(clave));
            QCOMPARE(p.header("X-Secret-Key"), QByteArray("secreto"));
            const QList<ParteFormulario> partes = partesFormulario(p);
            QCOMPARE(partes.size(), 4);
            // The map sorts fields by name, so the check below does not depend on the order of
            // parts in the form.
            QMap<QString, ParteFormulario> porNombre;
            for (const ParteFormulario &x : partes)
                porNombre.insert(x.nombre, x);
            QCOMPARE(porNombre.keys(), (QStringList{"categoria", "claveFoto", "fecha", "foto"}));
            const QString claveFoto = QString::fromUtf8(porNombre.value("claveFoto").datos);
            QCOMPARE(claveFoto.size(), 36);
            // The photo's key doubles as its file name and is sent as a field of its own; once
            // accepted, it is what the bookkeeping stores to avoid sending the photo twice.
            QCOMPARE(porNombre.value("foto").archivo, claveFoto + QStringLiteral(".jpg"));
            QCOMPARE(porNombre.value("foto").tipo, QByteArray("image/jpeg"));
            QVERIFY(porNombre.value("claveFoto").archivo.isEmpty());
            const QImage recibida = QImage::fromData(porNombre.value("foto").datos, "JPG");
            QVERIFY(!recibida.isNull());
            if (porNombre.value("categoria").datos == "FALLA_REPARADA") {
                QCOMPARE(recibida.size(), QSize(1600, 500));
                QCOMPARE(QString::fromUtf8(porNombre.value("fecha").datos), SO::fechaInternet(f1.fecha));
            }
            categorias.append(QString::fromUtf8(porNombre.value("categoria").datos));
        }
        QCOMPARE(categorias, (QStringList{"FALLA_REPARADA", "CONDICIONES_LLEGADA"}));
        QCOMPARE(destino().registro.valor(QStringLiteral("sincronizacion.ordenes.fotos")).toArray().size(), 2);
        // Nothing more on the next run: the unreadable photo is never sent.
        m_servidor.limpiar();
        correr();
        QCOMPARE(m_servidor.peticiones().size(), 0);
    }

    // Photos go only right after their order's accepted upload: one that
    // failed, or one added to an order whose body did not change, waits for
    // the order's next accepted upload, and then goes with it.
    void fotoEsperaLaSiguienteSubidaDeSuOrden()
    {
        const Orden a = nuevaOrden();
        // The first run gives the order its key, which is needed to declare it a dealership order
        // on the server.
        correr();
        const QString clave = m_almacen->orden(a.id)->claveApp;
        m_taller.deAgencia.insert(clave);
        Orden o = *m_almacen->orden(a.id);
        o.diagnostico = QStringLiteral("cambio");
        m_almacen->guardar(o);
        agregarFoto(a.id, imagen(30, 30));
        m_taller.estadoFotos = 500;
        correr();
        QCOMPARE(fotosEnviadas().size(), 1);
        QVERIFY(m_taller.fotos.value(clave).isEmpty());

        m_taller.estadoFotos = 201;
        m_servidor.limpiar();
        agregarFoto(a.id, imagen(40, 40), QStringLiteral("Condiciones de entrega"));
        correr();
        QCOMPARE(puts(), 0);
        QCOMPARE(fotosEnviadas().size(), 0);
        QVERIFY(m_taller.fotos.value(clave).isEmpty());

        // Read again because the runs wrote the dealership flag into the store; the copy from
        // before them does not have it.
        o = *m_almacen->orden(a.id);
        o.trabajosRealizados = QStringLiteral("Cambio de balatas");
        m_almacen->guardar(o);
        correr();
        QCOMPARE(puts(), 1);
        // Both go together: the photo refused with 500 and the one added while the order had
        // nothing to send.
        QCOMPARE(fotosEnviadas().size(), 2);
        QCOMPARE(m_taller.fotos.value(clave).size(), 2);
        QCOMPARE(destino().registro.valor(QStringLiteral("sincronizacion.ordenes.fotos")).toArray().size(), 2);
    }

    // The bookkeeping reaches the file while the run goes on: with the last
    // of 30 orders still unanswered, the other 29 are already in it. Every
    // version of the file seen meanwhile is whole and holds at least what the
    // one before held: batches land in the order they were made.
    void registroEscritoMientrasCorre()
    {
        for (int i = 0; i < 30; ++i)
            nuevaOrden(QStringLiteral("Cliente %1").arg(i));
        const AjustesTaller registro = destino().registro;
        const QString archivo = registro.ruta();
        int puestas = 0;
        // The handler captures puestas by reference, and a failed check leaves the function early.
        // The guard is declared after the counter and so runs before it goes out of scope, on each
        // way out.
        const auto sinRetener = qScopeGuard([&] { m_servidor.alResponder = nullptr; });
        m_servidor.alResponder = [&](const PeticionGrabada &p, RespuestaPrueba &r) {
            // The method is tested first, so other requests do not advance the counter. A held
            // reply is recorded by the server but not answered until soltarRetenidas.
            if (p.metodo == "PUT" && ++puestas == 30)
                r.retenida = true;
        };
        QList<QStringList> versiones;
        QByteArray ultima;
        QTimer sondeo;
        // Runs whenever the event loop is idle and keeps the keys of each new content. A
        // half-written file would fail to parse here; QVERIFY2 then leaves just this lambda, but
        // the test is still marked as failed.
        connect(&sondeo, &QTimer::timeout, this, [&] {
            QFile f(archivo);
            if (!f.open(QIODevice::ReadOnly))
                return;
            const QByteArray d = f.readAll();
            if (d == ultima)
                return;
            ultima = d;
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(d, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            versiones.append(doc.object().value(QStringLiteral("sincronizacion.ordenes.huellas")).toObject().keys());
        });
        sondeo.start(0);
        // The run starts at once and proceeds while the checks below turn the event loop; it is
        // waited for after the held reply is released.
        auto tarea = SO::sincronizar(destino());
        QTRY_COMPARE(m_servidor.retenidas(), 1);
        // 30 orders less the one still held: the bookkeeping on disk must not wait for the end of
        // the run.
        QTRY_COMPARE(registro.valor(QStringLiteral("sincronizacion.ordenes.huellas")).toObject().size(), 29);
        m_servidor.soltarRetenidas();
        esperar(std::move(tarea));
        sondeo.stop();
        QCOMPARE(puts(), 30);
        QCOMPARE(huellasGuardadas().size(), 30);
        QVERIFY(!versiones.isEmpty());
        // Compares neighbours, so a key lost at any step is caught even if a later write brings it
        // back. The check above makes sure there was something to compare.
        for (qsizetype i = 1; i < versiones.size(); ++i)
            for (const QString &clave : std::as_const(versiones.at(i - 1)))
                QVERIFY2(versiones.at(i).contains(clave), qPrintable(clave));
    }

    // The process stopped hard (std::_Exit) once an order and its photo were
    // accepted, while the next order waits for its answer: the next start
    // sends only what the server had not accepted.
    void detencionBrusca()
    {
        QList<qint64> ids;
        for (const QString &cliente : {QStringLiteral("Ana"), QStringLiteral("Beto"), QStringLiteral("Carla")}) {
            const Orden o = nuevaOrden(cliente);
            ids.append(o.id);
            agregarFoto(o.id, imagen(20, 20));
        }
        // Keys are given before the child starts, because the server must already know them as
        // dealership orders when the first upload arrives.
        const QHash<qint64, QString> claves = m_almacen->asignarClavesOrdenes(ids);
        for (const QString &clave : claves)
            m_taller.deAgencia.insert(clave);
        // The first order goes through; no later one ever gets its answer.
        int puestas = 0;
        const auto sinColgar = qScopeGuard([&] { m_servidor.alResponder = nullptr; });
        // From the second PUT on no answer comes, so the child is caught between two orders. The
        // first PUT and its photo are answered as usual.
        m_servidor.alResponder = [&](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (p.metodo == "PUT" && ++puestas > 1)
                r.colgar = true;
        };
        const AjustesTaller registro = destino().registro;

        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kHijo), QStringList{Sesion::carpetaBase(), m_servidor.base(),
                                                               Sesion::shared().taller()->id}
                                                       .join(QLatin1Char('\n')));
        hijo.setProcessEnvironment(entorno);
        hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_subidaordenes")});
        QVERIFY(hijo.waitForStarted());
        // Ends early if the child dies, instead of using up the 30 seconds. The comparison after
        // it tells the two outcomes apart.
        QTRY_VERIFY2_WITH_TIMEOUT(puestas == 2 || hijo.state() == QProcess::NotRunning,
                                  hijo.readAllStandardError().constData(), 30000);
        QCOMPARE(puestas, 2);
        // The last part of the path is the order's key. It is taken from the request because the
        // test does not assume which order goes first.
        const QString primera = m_servidor.peticiones().first().ruta.section(QLatin1Char('/'), -1);
        const QList<PeticionGrabada> fotos = fotosEnviadas();
        QCOMPARE(fotos.size(), 1);
        QString fotoAceptada;
        for (const ParteFormulario &parte : partesFormulario(fotos.first()))
            if (parte.nombre == QLatin1String("claveFoto"))
                fotoAceptada = QString::fromUtf8(parte.datos);
        QVERIFY(!fotoAceptada.isEmpty());
        // What was accepted reaches the file while the upload still waits.
        QTRY_VERIFY_WITH_TIMEOUT(
            registro.valor(QStringLiteral("sincronizacion.ordenes.huellas")).toObject().contains(primera)
                && registro.valor(QStringLiteral("sincronizacion.ordenes.fotos")).toArray().contains(fotoAceptada),
            10000);
        // Any input makes the child's descriptor 0 readable, which triggers its immediate exit.
        hijo.write("\n");
        QVERIFY(hijo.waitForFinished(10000));
        QCOMPARE(hijo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hijo.exitCode(), 0); // it stopped where it was told to, not by finishing

        // Answers normally again, so the run in this process can finish what the child left.
        m_servidor.alResponder = nullptr;
        m_servidor.limpiar();
        correr();
        QSet<QString> enviadas, fotosDe;
        for (const PeticionGrabada &p : m_servidor.peticiones()) {
            if (p.metodo == "PUT")
                enviadas.insert(p.ruta.section(QLatin1Char('/'), -1));
            else
                fotosDe.insert(p.ruta.section(QLatin1Char('/'), -2, -2));
        }
        // Three orders less the accepted one. The second order's PUT had reached the server but
        // got no reply, so it counts as not sent and must go again together with its photo.
        QSet<QString> otras(claves.begin(), claves.end());
        otras.remove(primera);
        QCOMPARE(otras.size(), 2);
        QCOMPARE(puts(), 2);
        QCOMPARE(enviadas, otras);
        QCOMPARE(fotosEnviadas().size(), 2);
        QCOMPARE(fotosDe, otras);
    }

    // The demo server takes the uploads: its Honda City is the dealership's car.
    void contraElServidorDemo()
    {
        ServidorDemo demo;
        QVERIFY(demo.escuchar());
        Servidor::shared().setUrlBase(demo.base());
        Servidor::shared().setCredenciales(Credenciales{QStringLiteral("taller-key"), QStringLiteral("taller-secret")});
        Orden o = nuevaOrden();
        // The demo server recognises the car by this VIN. The other order has none and must come
        // back without the flag, which shows that the mark is set per order.
        o.vin = QStringLiteral("MRHGM6643KP445566");
        m_almacen->guardar(o);
        agregarFoto(o.id, imagen(64, 48));
        const Orden otra = nuevaOrden();
        correr();
        QVERIFY(m_almacen->orden(o.id)->deAgencia);
        QVERIFY(!m_almacen->orden(otra.id)->deAgencia);
        QCOMPARE(demo.cuantas("POST", QStringLiteral("/v1/taller/ordenes/%1/fotos").arg(m_almacen->orden(o.id)->claveApp)), 1);
        QCOMPARE(huellasGuardadas().size(), 2);
        Servidor::shared().setUrlBase(m_servidor.base());
    }

    void jpegParaSubir()
    {
        // Unreadable or empty data gives an empty result, not an empty picture, so a run can skip
        // such a photo.
        QVERIFY(!SO::jpegParaSubir(QByteArray("texto")));
        QVERIFY(!SO::jpegParaSubir(QByteArray()));
        // Dereferences the result directly, so it suits readable pictures only.
        const auto tamano = [](const QByteArray &d) { return QImage::fromData(*SO::jpegParaSubir(d)).size(); };
        QCOMPARE(tamano(imagen(3200, 1600)), QSize(1600, 800));
        // The limit applies to the longer side and 1600 itself is allowed, so this one keeps its
        // size. Smaller pictures are not enlarged either.
        QCOMPARE(tamano(imagen(1000, 1600, "PNG")), QSize(1000, 1600));
        QCOMPARE(tamano(imagen(300, 200)), QSize(300, 200));
        // Scaling by 1600/1601 gives a height of about 2.998, which must come out as 3 and not be
        // cut to 2.
        QCOMPARE(tamano(imagen(1601, 3, "PNG")), QSize(1600, 3));
        // FF D8 are the first two bytes of a JPEG, so the output is JPEG even when the source is a
        // PNG.
        QVERIFY(SO::jpegParaSubir(imagen(50, 50, "PNG"))->startsWith("\xFF\xD8"));
    }

    // Saves during a waiting or running cycle add exactly one more cycle.
    void programacion()
    {
        SO::setEspera(std::chrono::milliseconds(30));
        const Orden a = nuevaOrden();
        // The key is needed beforehand to register a held reply for exactly this order's path.
        const QString clave = m_almacen->asignarClavesOrdenes({a.id}).value(a.id);
        // The counter runs on through the whole program, so only the difference counts.
        const quint64 antes = SO::corridas();
        RespuestaPrueba retenida = RespuestaPrueba::json("{\"esDeAgencia\":false}");
        retenida.retenida = true;
        m_servidor.cuando("PUT", QStringLiteral("/v1/taller/ordenes/") + clave, retenida);
        SO::programar(m_almacen.get(), QStringLiteral("Taller Uno"));
        SO::programar(m_almacen.get(), QStringLiteral("Taller Uno")); // during the wait
        // True already during the delay, before anything has been sent; cleanup relies on this to
        // wait for scheduled cycles too.
        QVERIFY(SO::corriendo());
        QTRY_COMPARE(m_servidor.retenidas(), 1);
        for (int i = 0; i < 3; ++i)
            SO::programar(m_almacen.get(), QStringLiteral("Taller Uno")); // during the run
        m_servidor.soltarRetenidas();
        QTRY_VERIFY(!SO::corriendo());
        // The two calls during the wait share the first cycle, and the three during the run add a
        // single second one.
        QCOMPARE(SO::corridas() - antes, quint64(2));
        QCOMPARE(puts(), 1); // the second cycle found nothing new
        // After the end, a call starts a new task.
        SO::programar(m_almacen.get(), QStringLiteral("Taller Uno"));
        QVERIFY(SO::corriendo());
        QTRY_VERIFY(!SO::corriendo());
        QCOMPARE(SO::corridas() - antes, quint64(3));
        // Not configured: nothing is scheduled.
        Servidor::shared().setCredenciales(std::nullopt);
        SO::programar(m_almacen.get(), QStringLiteral("Taller Uno"));
        // Checked without waiting: lacking credentials, the call must not even start the delay.
        QVERIFY(!SO::corriendo());
    }

    // A run belongs to the session it started in: another workshop signing in
    // stops it; what the server accepted is still remembered for its workshop.
    void cambioDeSesion()
    {
        const Orden a = nuevaOrden();
        const Orden b = nuevaOrden();
        const QHash<qint64, QString> claves = m_almacen->asignarClavesOrdenes({a.id, b.id});
        // Taken before the other workshop signs in, since destino() would afterwards point to that
        // one. It is used both for the run and for reading its bookkeeping.
        const SO::Destino d = destino();
        RespuestaPrueba retenida = RespuestaPrueba::json("{\"esDeAgencia\":true}");
        retenida.retenida = true;
        // Both orders get the held reply, so it does not matter which is sent first.
        for (const QString &clave : claves)
            m_servidor.cuando("PUT", QStringLiteral("/v1/taller/ordenes/") + clave, retenida);
        auto tarea = SO::sincronizar(d);
        QTRY_COMPARE(m_servidor.retenidas(), 1);
        // Signs in another workshop while one reply is pending, so the change falls after the
        // server got the order and before the run hears of it.
        Sesion::shared().iniciar(TallerCuenta{QStringLiteral("Otro"), QStringLiteral("Otro taller")}, std::nullopt);
        m_servidor.soltarRetenidas();
        esperar(std::move(tarea));
        QCOMPARE(puts(), 1);
        // One entry for the order accepted before the stop; the second order was never sent, as
        // the single PUT shows.
        QCOMPARE(d.registro.valor(QStringLiteral("sincronizacion.ordenes.huellas")).toObject().size(), 1);
        // Nothing was written into the store for the finished session.
        QVERIFY(!m_almacen->orden(a.id)->deAgencia);
        // The held reply said true, so a flag left at false proves that the late answer was not
        // applied to the store.
        QVERIFY(!m_almacen->orden(b.id)->deAgencia);
    }
};

// Started again as a child (the environment names its store and server), the
// program uploads that workshop's orders and stops hard at the first line its
// parent writes to its standard input.
VELOCARA_REGISTRAR_PRUEBA(TstSubidaOrdenes, QGuiApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);
                          if (qEnvironmentVariableIsSet(kHijo)) return subirHastaDetenerse();)

} // namespace tst_subidaordenes

#include "tst_subidaordenes.moc"
