// Every operation that puts an identifier, a token or a VIN into its address:
// whatever the text holds, it travels as one encoded path segment and never
// reaches another endpoint or adds a query; texts that URL normalisation
// would fold away ("", ".", "..") are refused before anything is sent.

#include "ApoyoPruebas.h"
#include "CatalogRepository.h"
#include "CitasRepository.h"
#include "GastosRepository.h"
#include "InventoryRepository.h"
#include "NotificacionesRepository.h"
#include "SocioRepository.h"
#include "TallerDeUnidad.h"
#include "VehiclesRepository.h"

#include <QGuiApplication>

namespace tst_identificadoresenruta {

namespace {
using Llamada = QCoro::Task<void> (*)(APIClient *, QString);

// One row of the table: a label for the test name, the expected address, and a call that puts the
// identifier under test into it. An operation that takes two identifiers needs a row for each
// position.
struct Operacion
{
    const char *nombre;
    const char *ruta; // "%1" stands for the encoded segment
    // A plain function pointer, so the lambdas cannot capture anything. The identifier is taken by
    // value, which lets the coroutine keep its own copy while suspended; the client is only
    // pointed to and must outlive the task.
    Llamada llamar;
};

// Each call builds its repository inside the coroutine and discards the reply.
const Operacion kOperaciones[] = {
    {"vehículo", "/v1/inventory/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> { InventoryRepositoryImpl r(c); (void)co_await r.obtenerVehiculo(id); }},
    {"consigna", "/v1/inventory/%1/consigna",
     [](APIClient *c, QString id) -> QCoro::Task<void> { InventoryRepositoryImpl r(c); (void)co_await r.obtenerConsigna(id); }},
    {"dueño de la consigna", "/v1/inventory/%1/consigna",
     [](APIClient *c, QString id) -> QCoro::Task<void> {
         // The repository lives in the coroutine frame, so it remains valid until the awaited
         // operation has finished. The empty braces give a blank payload, since the body plays no
         // part in this test.
         InventoryRepositoryImpl r(c);
         (void)co_await r.actualizarDuenoConsigna(id, {});
     }},
    {"llaves", "/v1/inventory/%1/llaves",
     [](APIClient *c, QString id) -> QCoro::Task<void> { InventoryRepositoryImpl r(c); (void)co_await r.obtenerLlaves(id); }},
    {"etiqueta NFC", "/v1/inventory/%1/nfc",
     [](APIClient *c, QString id) -> QCoro::Task<void> { InventoryRepositoryImpl r(c); co_await r.marcarNFC(id, true); }},
    {"por QR", "/v1/inventory/por-qr/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> { InventoryRepositoryImpl r(c); (void)co_await r.buscarPorQR(id); }},
    {"taller de la unidad", "/v1/inventory/%1/taller",
     [](APIClient *c, QString id) -> QCoro::Task<void> { (void)co_await obtenerTallerDeUnidad(*c, id); }},
    {"modelos", "/v1/catalogos/marcas/%1/modelos",
     [](APIClient *c, QString id) -> QCoro::Task<void> { CatalogRepositoryImpl r(c); (void)co_await r.obtenerModelos(id); }},
    {"años", "/v1/catalogos/modelos/%1/anios",
     [](APIClient *c, QString id) -> QCoro::Task<void> { CatalogRepositoryImpl r(c); (void)co_await r.obtenerAnios(id); }},
    {"versiones", "/v1/catalogos/anios/%1/versiones",
     [](APIClient *c, QString id) -> QCoro::Task<void> { CatalogRepositoryImpl r(c); (void)co_await r.obtenerVersiones(id); }},
    {"VIN", "/v1/vin/decodificar/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> { VehiclesRepositoryImpl r(c); (void)co_await r.decodificarVIN(id); }},
    {"baja del vehículo", "/v1/inventory/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> { VehiclesRepositoryImpl r(c); co_await r.eliminarVehiculo(id); }},
    {"subir fotos", "/v1/inventory/%1/fotos",
     [](APIClient *c, QString id) -> QCoro::Task<void> { VehiclesRepositoryImpl r(c); co_await r.subirFotos(id, {}, {}); }},
    {"foto principal: vehículo", "/v1/inventory/%1/fotos/f-1/principal",
     [](APIClient *c, QString id) -> QCoro::Task<void> {
         // The photo is fixed to "f-1" here so that only the vehicle segment varies; the next row
         // swaps the roles.
         VehiclesRepositoryImpl r(c);
         co_await r.marcarPrincipal(id, QStringLiteral("f-1"));
     }},
    {"foto principal: foto", "/v1/inventory/veh-1/fotos/%1/principal",
     [](APIClient *c, QString id) -> QCoro::Task<void> {
         // Same operation with the vehicle fixed and the photo varying. Encoding just the first of
         // the two segments would pass the previous row and fail this one.
         VehiclesRepositoryImpl r(c);
         co_await r.marcarPrincipal(QStringLiteral("veh-1"), id);
     }},
    {"borrar foto", "/v1/inventory/veh-1/fotos/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> {
         VehiclesRepositoryImpl r(c);
         co_await r.eliminarFoto(QStringLiteral("veh-1"), id);
     }},
    {"gastos del vehículo", "/v1/inventory/%1/gastos",
     [](APIClient *c, QString id) -> QCoro::Task<void> { GastosRepositoryImpl r(c); (void)co_await r.obtenerGastos(id); }},
    {"alta de gasto", "/v1/inventory/%1/gastos",
     [](APIClient *c, QString id) -> QCoro::Task<void> {
         GastosRepositoryImpl r(c);
         // A minimal expense, with concept "x", an amount of 1 and the remaining fields empty. It
         // only has to be enough for the request to be built.
         CrearGastoRequest gasto{QStringLiteral("x"), TipoGasto::otro, Decimal::desdeEntero(1), {}, {}};
         (void)co_await r.crearGasto(id, gasto);
     }},
    {"baja de gasto", "/v1/gastos/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> { GastosRepositoryImpl r(c); co_await r.eliminarGasto(id); }},
    {"notificación leída", "/v1/notificaciones/%1/leida",
     [](APIClient *c, QString id) -> QCoro::Task<void> { NotificacionesRepositoryImpl r(c); co_await r.marcarLeida(id); }},
    {"baja de notificación", "/v1/notificaciones/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> {
         NotificacionesRepositoryImpl r(c);
         co_await r.eliminarNotificacion(id);
     }},
    {"cancelar cita", "/v1/citas/%1/cancelar",
     [](APIClient *c, QString id) -> QCoro::Task<void> { CitasRepositoryImpl r(c); (void)co_await r.cancelarCita(id); }},
    {"completar cita", "/v1/citas/%1/completar",
     [](APIClient *c, QString id) -> QCoro::Task<void> { CitasRepositoryImpl r(c); (void)co_await r.completarCita(id); }},
    {"baja de pago del socio", "/v1/socio/pagos/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> {
         // The first argument is a fixed value that does not appear in the expected address; the
         // identifier under test is the second one.
         SocioRepository r(*c);
         co_await r.eliminarPago(QStringLiteral("tok"), id);
     }},
    {"baja de dispositivo del socio", "/v1/socio/dispositivos/%1",
     [](APIClient *c, QString id) -> QCoro::Task<void> {
         SocioRepository r(*c);
         co_await r.eliminarDispositivo(QStringLiteral("tok"), id);
     }},
};

// One text to try, together with the exact segment it must become in the address. An empty segment
// flips the expectation from "sent encoded" to "not sent at all".
struct Identificador
{
    const char *nombre;
    QString texto;
    QString segmento; // empty: refused before sending
};

const QList<Identificador> &identificadores()
{
    // A percent sign is encoded like any other reserved character, so "a%2Fb" becomes "a%252Fb"
    // and decodes back to the original text instead of to "a/b". Non-ASCII letters go out as UTF-8
    // bytes, "ñ" being %C3%B1, and outer spaces are kept as %20. Dots are only refused when they
    // are the whole text: "..x" passes unchanged.
    static const QList<Identificador> lista = {
        {"diagonal", QStringLiteral("a/b"), QStringLiteral("a%2Fb")},
        {"subir de nivel", QStringLiteral("../../empresa"), QStringLiteral("..%2F..%2Fempresa")},
        {"consulta", QStringLiteral("x?page=2&y=%"), QStringLiteral("x%3Fpage%3D2%26y%3D%25")},
        {"fragmento", QStringLiteral("x#frag"), QStringLiteral("x%23frag")},
        {"espacios y acento", QStringLiteral(" a ñ "), QStringLiteral("%20a%20%C3%B1%20")},
        {"ya codificado", QStringLiteral("a%2Fb"), QStringLiteral("a%252Fb")},
        {"puntos al inicio", QStringLiteral("..x"), QStringLiteral("..x")},
        {"vacío", QString(), QString()},
        {"punto", QStringLiteral("."), QString()},
        {"punto punto", QStringLiteral(".."), QString()},
    };
    return lista;
}
} // namespace

class TestIdentificadoresEnRuta : public QObject
{
    Q_OBJECT

private slots:
    void unIdentificadorNoCambiaElDestino_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segmento");
        // Crosses every operation with every identifier, so a new entry in either table is tested
        // against the whole of the other one. A row carries the index of the operation, not the
        // struct, because an int needs no metatype declaration to be used as a test column.
        for (int i = 0; i < int(std::size(kOperaciones)); ++i) {
            for (const Identificador &id : identificadores())
                QTest::addRow("%s: %s", kOperaciones[i].nombre, id.nombre) << i << id.texto << id.segmento;
        }
    }
    void unIdentificadorNoCambiaElDestino()
    {
        QFETCH(int, operacion);
        QFETCH(QString, id);
        QFETCH(QString, segmento);
        const Operacion &op = kOperaciones[operacion];
        // Declared before the call because the coroutine uses the client through a bare pointer
        // while it runs.
        BancoDePruebas banco;
        // Whatever the reply, only the address of the request matters here.
        banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json("{}", 404); });
        // The failure is captured instead of thrown, because for most identifiers the 404 is
        // expected and the recorded request is what gets checked.
        const std::exception_ptr falla = esperarFalla(op.llamar(banco.cliente.get(), id));
        // The refused identifiers: nothing may reach the server, and the caller must still be told
        // through an exception.
        if (segmento.isEmpty()) {
            QVERIFY(banco.servidor.peticiones().isEmpty());
            QVERIFY(falla);
            try {
                // Rethrowing is the way to get at the type of a stored exception. Anything other
                // than an APIError is not caught here and leaves the test function.
                std::rethrow_exception(falla);
            } catch (const APIError &e) {
                QCOMPARE(e.tipo(), APIError::Tipo::InvalidURL);
            }
            // Without this return the refused cases would fall through to the check that expects
            // one request.
            return;
        }
        QCOMPARE(banco.servidor.peticiones().size(), 1);
        // The recorded path keeps its percent encoding, so "/v1/gastos/%1" with "a/b" must give
        // "/v1/gastos/a%2Fb". A single arg() call inserts the segment without scanning it again; a
        // second chained call would take the "%2" in "%2F" for another placeholder.
        QCOMPARE(banco.servidor.ultima().ruta, QString::fromUtf8(op.ruta).arg(segmento));
        // For "x?page=2&y=%" this shows that the question mark stayed inside the segment instead
        // of starting a query.
        QVERIFY(banco.servidor.ultima().query.isEmpty());
    }
};

VELOCARA_TEST_MAIN(TestIdentificadoresEnRuta)

} // namespace tst_identificadoresenruta

#include "tst_identificadoresenruta.moc"
