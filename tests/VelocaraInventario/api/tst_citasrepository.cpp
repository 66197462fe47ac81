/*
 * Runs CitasRepositoryImpl against a test server and checks the request each call sends, the
 * values it decodes and the APIError it raises. A test creates a BancoDePruebas, registers the
 * reply with cuando, builds the repository on the client of the bank and then waits for the
 * coroutine with esperar, esperarFalla or esperarAPIError. Replies have to be registered before
 * the call, and the bank is declared before the repository because the latter receives a raw
 * pointer to its client. Llamada wraps one repository call, so the tables can pair it with a
 * route, a reply and an expected result.
 */
#include "ApoyoPruebas.h"
#include "CambiosJson.h"
#include "CitasRepository.h"

#include <QGuiApplication>
#include <QTimeZone>

#include <functional>
#include "TiposPrueba.h"

namespace tst_citasrepository {

using Llamada = std::function<QCoro::Task<void>(CitasRepository &)>;
} // namespace tst_citasrepository
// The macro must be at global scope and needs the alias to exist already, so the namespace is
// closed just before it and reopened right after.
Q_DECLARE_METATYPE(tst_citasrepository::Llamada)
namespace tst_citasrepository {

namespace {
// Returns the raw bytes of the file, used both as reply bodies and as the starting point for
// altered documents.
QByteArray fixture(const char *nombre)
{
    return cambios_json::leerArchivo(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/") + QLatin1String(nombre));
}

// Builds a JSON array by joining documents that are already serialized; the elements are not
// checked or escaped. One element x gives [x], two give [x,y], and none gives [].
QByteArray lista(std::initializer_list<QByteArray> elementos)
{
    QByteArray r = "[";
    // A size above 1 means that something follows the opening bracket, so a comma is due before
    // this element.
    for (const QByteArray &e : elementos)
        r += (r.size() > 1 ? "," : "") + e;
    return r + "]";
}

QDateTime utc(int anio, int mes, int dia, int hora, int minuto)
{
    return QDateTime(QDate(anio, mes, dia), QTime(hora, minuto), QTimeZone::utc());
}

// The consignment body the new consignment form sends.
AgendarConsignacionRequest consignacionDeEjemplo()
{
    // notas is left unset on purpose of the comparison below: the body expected in "agendar
    // consignación" has no such member.
    AgendarConsignacionRequest r;
    r.vin = QStringLiteral("3VWFE21C04M000123");
    r.tituloAuto = QStringLiteral("Volkswagen Jetta 2019 Comfortline");
    r.kilometraje = 58200;
    r.duenoNombre = QStringLiteral("Jorge Ramírez");
    r.duenoTelefono = QStringLiteral("6141234567");
    r.asesor = QStringLiteral("Luis Fernández");
    r.inicio = QStringLiteral("2025-03-14T16:30:00.000Z");
    r.datosAuto.marcaId = QStringLiteral("mar-vw");
    r.datosAuto.precio = QStringLiteral("289900");
    return r;
}
} // namespace

class TestCitasRepository : public QObject
{
    Q_OBJECT
private slots:
    // Each row needs a reply that its method can decode, because peticionExacta also requires the
    // call to succeed. An expected body is compared as JSON, so the layout of the literals here
    // does not matter.
    void peticionExacta_data()
    {
        QTest::addColumn<Llamada>("llamada");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("cuerpo"); // JSON expected; empty: no body at all
        QTest::addColumn<QByteArray>("respuesta");

        const QByteArray cita = fixture("cita_taller.json");
        const QByteArray consigna = fixture("cita_consignacion.json");
        const QByteArray documentos = R"({"documentos":["INE","Factura original"],"porDefecto":false})";

        // The lambdas in this table capture nothing. A coroutine reaches its captures through the
        // lambda object, which may be gone when it resumes; the repository comes in as a reference
        // and lives in the slot that awaits the call.
        QTest::newRow("disponibilidad sin unidad")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   co_await r.obtenerDisponibilidad(std::nullopt, QStringLiteral("2025-03-07"));
               })
            << QByteArray("GET") << "/v1/citas/disponibilidad" << "fecha=2025-03-07" << QByteArray()
            << fixture("disponibilidad.json");
        // The query is compared as text, so the order counts: fecha comes first and vehiculoId
        // second.
        QTest::newRow("disponibilidad de una unidad")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   co_await r.obtenerDisponibilidad(QStringLiteral("abc"), QStringLiteral("2025-03-07"));
               })
            << QByteArray("GET") << "/v1/citas/disponibilidad" << "fecha=2025-03-07&vehiculoId=abc" << QByteArray()
            << fixture("disponibilidad.json");
        // Reserved characters must be encoded inside each value: & becomes %26, = becomes %3D, #
        // becomes %23 and a space becomes %20. Sent raw, the & would start another parameter and
        // the # would end the query.
        QTest::newRow("disponibilidad con valores que se codifican")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   co_await r.obtenerDisponibilidad(QStringLiteral("a&b=c d"), QStringLiteral("2025-03-07#x"));
               })
            << QByteArray("GET") << "/v1/citas/disponibilidad" << "fecha=2025-03-07%23x&vehiculoId=a%26b%3Dc%20d"
            << QByteArray() << fixture("disponibilidad.json");
        // Without a unit the parameter is dropped altogether, leaving an empty query instead of
        // vehiculoId with no value.
        QTest::newRow("citas de todas las unidades")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.obtenerCitas(std::nullopt); })
            << QByteArray("GET") << "/v1/citas" << "" << QByteArray() << lista({cita});
        QTest::newRow("citas de una unidad")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.obtenerCitas(QStringLiteral("abc")); })
            << QByteArray("GET") << "/v1/citas" << "vehiculoId=abc" << QByteArray() << lista({cita});
        // The start is given with an offset and must leave in UTC. Missing notes are omitted from
        // the body; a null member would make the comparison fail.
        QTest::newRow("agendar sin notas")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   // 10:30 in UTC-6 is 16:30 UTC.
                   const QDateTime inicio(QDate(2025, 3, 14), QTime(10, 30), Qt::OffsetFromUTC, -6 * 3600);
                   co_await r.agendarCita(QStringLiteral("veh-001"), TipoCita::taller, inicio, std::nullopt);
               })
            << QByteArray("POST") << "/v1/citas" << ""
            << QByteArray(R"({"vehiculoId":"veh-001","tipo":"TALLER","inicio":"2025-03-14T16:30:00.000Z"})") << cita;
        QTest::newRow("agendar con notas")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   co_await r.agendarCita(QStringLiteral("veh-001"), TipoCita::lavado, utc(2025, 3, 14, 17, 0),
                                          QStringLiteral("Lavado con aspirado"));
               })
            << QByteArray("POST") << "/v1/citas" << ""
            << QByteArray(R"({"vehiculoId":"veh-001","tipo":"LAVADO","inicio":"2025-03-14T17:00:00.000Z",)"
                          R"("notas":"Lavado con aspirado"})")
            << cita;
        // The id travels in the path, and this PATCH carries no body at all, not even an empty
        // object.
        QTest::newRow("cancelar")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.cancelarCita(QStringLiteral("cita-0188")); })
            << QByteArray("PATCH") << "/v1/citas/cita-0188/cancelar" << "" << QByteArray() << cita;
        // The id has to remain one path segment: a raw slash would split it in two and a raw
        // question mark would start a query. "a/b c?" therefore becomes a%2Fb%20c%3F.
        QTest::newRow("completar con id que se codifica")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.completarCita(QStringLiteral("a/b c?")); })
            << QByteArray("PATCH") << "/v1/citas/a%2Fb%20c%3F/completar" << "" << QByteArray() << cita;
        QTest::newRow("asesores")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.obtenerAsesoresConsigna(); })
            << QByteArray("GET") << "/v1/citas/consignacion/asesores" << "" << QByteArray()
            << QByteArray(R"(["Luis Fernández","Ana Torres"])");
        QTest::newRow("documentos")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.obtenerDocumentosConsigna(); })
            << QByteArray("GET") << "/v1/citas/consignacion/documentos" << "" << QByteArray() << documentos;
        // JSON arrays compare in order, so the row fails if the client sorts the names. The reply
        // lists them the other way round, which does not affect the request.
        QTest::newRow("guardar documentos en su orden")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   // (Built before the await: g++ 12 cannot hold a braced list across one.)
                   QStringList documentos;
                   documentos << QStringLiteral("Factura original") << QStringLiteral("INE");
                   co_await r.guardarDocumentosConsigna(documentos);
               })
            << QByteArray("PUT") << "/v1/citas/consignacion/documentos" << ""
            << QByteArray(R"({"documentos":["Factura original","INE"]})") << documentos;
        // Saving no documents still sends the member with an empty array, so clearing the list
        // differs from sending nothing.
        QTest::newRow("guardar documentos vacíos")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.guardarDocumentosConsigna({}); })
            << QByteArray("PUT") << "/v1/citas/consignacion/documentos" << "" << QByteArray(R"({"documentos":[]})")
            << documentos;
        QTest::newRow("consignaciones")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.obtenerConsignaciones(); })
            << QByteArray("GET") << "/v1/citas/consignacion" << "" << QByteArray() << lista({consigna});
        QTest::newRow("consignaciones recibidas")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> { co_await r.obtenerConsignacionesRecibidas(); })
            << QByteArray("GET") << "/v1/citas/consignacion/recibidas" << "" << QByteArray() << lista({consigna});
        // Mileage travels as a number and the price as text. The nested datosAuto holds just the
        // two fields set in consignacionDeEjemplo.
        QTest::newRow("agendar consignación")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   co_await r.agendarConsignacion(consignacionDeEjemplo());
               })
            << QByteArray("POST") << "/v1/citas/consignacion" << ""
            << QByteArray(R"({"vin":"3VWFE21C04M000123","tituloAuto":"Volkswagen Jetta 2019 Comfortline",)"
                          R"("kilometraje":58200,"duenoNombre":"Jorge Ramírez","duenoTelefono":"6141234567",)"
                          R"("asesor":"Luis Fernández","inicio":"2025-03-14T16:30:00.000Z",)"
                          R"("datosAuto":{"marcaId":"mar-vw","precio":"289900"}})")
            << consigna;
        // Rescheduling sends the new start alone; the appointment is named by the path.
        QTest::newRow("reagendar consignación")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   co_await r.reagendarConsignacion(QStringLiteral("cita-0192"), utc(2025, 3, 18, 21, 0));
               })
            << QByteArray("PATCH") << "/v1/citas/cita-0192/reagendar" << ""
            << QByteArray(R"({"inicio":"2025-03-18T21:00:00.000Z"})") << consigna;
        QTest::newRow("consignación publicada")
            << Llamada([](CitasRepository &r) -> QCoro::Task<void> {
                   co_await r.marcarConsignacionPublicada(QStringLiteral("cita-0192"), QStringLiteral("veh-031"));
               })
            << QByteArray("PATCH") << "/v1/citas/cita-0192/consignacion-publicada" << ""
            << QByteArray(R"({"vehiculoId":"veh-031"})") << consigna;
    }
    void peticionExacta()
    {
        QFETCH(Llamada, llamada);
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QString, query);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QByteArray, respuesta);

        BancoDePruebas banco;
        // The reply is bound to the expected method and route, and it must be in place before the
        // coroutine runs.
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(respuesta));
        CitasRepositoryImpl repo(banco.cliente.get());
        // esperarFalla gives a false value when the call ends without an error. This covers the
        // decoding of the reply as well as the request.
        QVERIFY(!esperarFalla(llamada(repo)));

        // A single request: nothing is fetched beforehand and nothing is repeated afterwards.
        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, metodo);
        QCOMPARE(p.ruta, ruta);
        QCOMPARE(p.query, query);
        // Both keys are expected on each row, and so is Content-Type, even for a GET without a
        // body. Authorization must be absent.
        QCOMPARE(p.header("X-API-Key"), "clave-123");
        QCOMPARE(p.header("X-Secret-Key"), "secreto-456");
        QCOMPARE(p.header("Content-Type"), "application/json");
        QVERIFY(!p.tieneHeader("Authorization"));
        // The two cases are kept apart because an empty body is not a JSON document and could not
        // be parsed for comparison.
        if (cuerpo.isEmpty()) {
            QVERIFY2(p.cuerpo.isEmpty(), p.cuerpo.constData());
        } else {
            // Comparing parsed documents ignores member order and spacing, while a missing, extra
            // or differently typed member still fails.
            QCOMPARE(p.json(), codec::leerDocumento(cuerpo));
        }
    }

    void decodificaLaDisponibilidad()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", "/v1/citas/disponibilidad", RespuestaPrueba::json(fixture("disponibilidad.json")));
        CitasRepositoryImpl repo(banco.cliente.get());
        // esperar hands back the decoded value, unlike the table above, where the lambdas discard
        // it.
        const auto d = esperar(repo.obtenerDisponibilidad(std::nullopt, QStringLiteral("2025-03-14")));
        QCOMPARE(d.sucursal, "Velocara Chihuahua Centro");
        QCOMPARE(d.casillas.size(), 5);
        // Index 2 is the slot at 16:00 UTC, the one that is free in this fixture.
        QCOMPARE(d.casillas[2].inicio, utc(2025, 3, 14, 16, 0));
        QVERIFY(d.casillas[2].esLibre());
    }

    // cita-0188 comes before cita-0100 in the reply and must stay there, so sorting by id would
    // break this test.
    void listasEnElOrdenDelServidor()
    {
        BancoDePruebas banco;
        const QByteArray a = fixture("cita_taller.json");
        // Two nested changes turn one fixture into a second appointment: the inner call sets the
        // id, and the outer one sets a code that the reader does not know. The unknown code must
        // not spoil the rest of the list.
        const QByteArray b = cambios_json::con(cambios_json::con(a, "id", "\"cita-0100\""), "tipo", "\"PINTURA\"");
        const QByteArray c = fixture("cita_consignacion.json");
        banco.servidor.cuando("GET", "/v1/citas/consignacion/recibidas", RespuestaPrueba::json(lista({a, b, c})));
        CitasRepositoryImpl repo(banco.cliente.get());
        const QList<Cita> citas = esperar(repo.obtenerConsignacionesRecibidas());
        QCOMPARE(citas.size(), 3);
        QCOMPARE(citas[0].id, "cita-0188");
        QCOMPARE(citas[1].id, "cita-0100");
        QCOMPARE(citas[1].tipo, TipoCita::taller); // unknown code, read leniently
        QCOMPARE(citas[2].tipo, TipoCita::consignacion);
        QCOMPARE(citas[2].consigna->duenoNombre, QStringLiteral("Jorge Ramírez"));
    }

    void asesoresYListasVacias()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", "/v1/citas/consignacion/asesores",
                              RespuestaPrueba::json(R"(["Luis Fernández","Ana Torres"])"));
        banco.servidor.cuando("GET", "/v1/citas", RespuestaPrueba::json("[]"));
        // The space inside the brackets is valid JSON, so this must read as an empty list just
        // like the reply above it.
        banco.servidor.cuando("GET", "/v1/citas/consignacion", RespuestaPrueba::json("[ ]"));
        CitasRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperar(repo.obtenerAsesoresConsigna()), (QStringList{"Luis Fernández", "Ana Torres"}));
        QVERIFY(esperar(repo.obtenerCitas(std::nullopt)).isEmpty());
        QVERIFY(esperar(repo.obtenerConsignaciones()).isEmpty());
    }

    // The result is what the server answered, not what was sent: one name goes out and three come
    // back. A caller that kept its own list would miss the other two.
    void documentosComoLosGuardaElServidor()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("PUT", "/v1/citas/consignacion/documentos",
                              RespuestaPrueba::json(R"({"documentos":["INE","Factura original","Tenencias"]})"));
        CitasRepositoryImpl repo(banco.cliente.get());
        const auto d = esperar(repo.guardarDocumentosConsigna({QStringLiteral("INE")}));
        QCOMPARE(d.documentos, (QStringList{"INE", "Factura original", "Tenencias"}));
        // The reply has no porDefecto, so the optional stays empty; it is not filled in with
        // false.
        QVERIFY(!d.porDefecto);
    }

    // mensaje is compared just for BadRequest rows and status just for ServerError rows; in the
    // others the empty text is filler.
    void fallas_data()
    {
        QTest::addColumn<Llamada>("llamada");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<APIError::Tipo>("tipo");
        QTest::addColumn<QString>("mensaje");

        // These calls are named because several rows share them. They capture nothing either, so
        // copying them into the table leaves no dangling reference.
        const Llamada citas = [](CitasRepository &r) -> QCoro::Task<void> { co_await r.obtenerCitas(std::nullopt); };
        const Llamada cancelar = [](CitasRepository &r) -> QCoro::Task<void> {
            co_await r.cancelarCita(QStringLiteral("c1"));
        };
        const Llamada agendar = [](CitasRepository &r) -> QCoro::Task<void> {
            co_await r.agendarCita(QStringLiteral("veh-001"), TipoCita::taller, utc(2025, 3, 14, 16, 30), std::nullopt);
        };
        const Llamada disponibilidad = [](CitasRepository &r) -> QCoro::Task<void> {
            co_await r.obtenerDisponibilidad(std::nullopt, QStringLiteral("2025-03-14"));
        };
        const QString rCitas = QStringLiteral("/v1/citas");
        const QString rCancelar = QStringLiteral("/v1/citas/c1/cancelar");
        const QByteArray cita = fixture("cita_taller.json");

        // A 403 whose body has a message is reported as BadRequest, with the text of the server
        // passed on unchanged.
        QTest::newRow("403 con mensaje") << citas << QByteArray("GET") << rCitas << 403
                                         << QByteArray(R"({"message":"Tu perfil no puede ver citas."})")
                                         << APIError::Tipo::BadRequest << "Tu perfil no puede ver citas.";
        // The body decides how a 401 is classified: with none it is NoAutorizado, while the next
        // row, with a text in "error", becomes BadRequest and keeps that text.
        QTest::newRow("401 sin cuerpo") << citas << QByteArray("GET") << rCitas << 401 << QByteArray()
                                        << APIError::Tipo::NoAutorizado << "";
        QTest::newRow("401 con error") << citas << QByteArray("GET") << rCitas << 401
                                       << QByteArray(R"({"error":"Llave revocada"})") << APIError::Tipo::BadRequest
                                       << "Llave revocada";
        // A taken slot arrives as 409, and its explanation must reach the caller intact. It has
        // the same error type as the 403 above, so the type alone does not tell them apart.
        QTest::newRow("horario ocupado") << agendar << QByteArray("POST") << rCitas << 409
                                         << QByteArray(R"({"message":"Ese horario ya está ocupado."})")
                                         << APIError::Tipo::BadRequest << "Ese horario ya está ocupado.";
        // A body that is not JSON gives no message to show, so a generic one is made from the
        // status, here 422.
        QTest::newRow("422 sin texto") << agendar << QByteArray("POST") << rCitas << 422 << QByteArray("<html/>")
                                       << APIError::Tipo::BadRequest << "Error en la petición (422).";
        QTest::newRow("500") << cancelar << QByteArray("PATCH") << rCancelar << 500 << QByteArray()
                             << APIError::Tipo::ServerError << "";
        // Status 204 is a success in HTTP, yet cancelling expects an appointment back, so it ends
        // as Unknown. The 202 row carries a valid appointment and ends the same way, so a good
        // body does not make up for the status.
        QTest::newRow("204 al cancelar") << cancelar << QByteArray("PATCH") << rCancelar << 204 << QByteArray()
                                         << APIError::Tipo::Unknown << "";
        QTest::newRow("202 al cancelar") << cancelar << QByteArray("PATCH") << rCancelar << 202 << cita
                                         << APIError::Tipo::Unknown << "";
        // With status 200 the body is decoded, so an empty one is a DecodingError and not the
        // Unknown of the rows above.
        QTest::newRow("200 sin cuerpo al cancelar") << cancelar << QByteArray("PATCH") << rCancelar << 200
                                                    << QByteArray() << APIError::Tipo::DecodingError << "";
        QTest::newRow("cita sin creadaPor") << cancelar << QByteArray("PATCH") << rCancelar << 200
                                            << cambios_json::sin(cita, "creadaPor") << APIError::Tipo::DecodingError
                                            << "";
        // The first element is good and the second has a start without a time. The whole list
        // fails; no partial result is returned.
        QTest::newRow("un elemento malo en la lista")
            << citas << QByteArray("GET") << rCitas << 200
            << lista({cita, cambios_json::con(cita, "inicio", "\"2025-03-14\"")}) << APIError::Tipo::DecodingError << "";
        // A lone appointment is not wrapped into a list of one.
        QTest::newRow("objeto en vez de lista") << citas << QByteArray("GET") << rCitas << 200 << cita
                                                << APIError::Tipo::DecodingError << "";
        QTest::newRow("disponibilidad sin atiende")
            << disponibilidad << QByteArray("GET") << "/v1/citas/disponibilidad" << 200
            << cambios_json::sin(fixture("disponibilidad.json"), "atiende") << APIError::Tipo::DecodingError << "";
    }
    void fallas()
    {
        QFETCH(Llamada, llamada);
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(APIError::Tipo, tipo);
        QFETCH(QString, mensaje);

        BancoDePruebas banco;
        // The same helper builds replies whose body is empty or not JSON; the row supplies the
        // body and the status separately.
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(respuesta, status));
        CitasRepositoryImpl repo(banco.cliente.get());
        // Waits for the call to fail and returns its error, so a row whose call succeeded would
        // have nothing valid to compare.
        const APIError e = esperarAPIError(llamada(repo));
        QCOMPARE(e.tipo(), tipo);
        if (tipo == APIError::Tipo::BadRequest)
            QCOMPARE(e.mensaje(), mensaje);
        // The server error keeps its status code, which here must equal the one programmed for the
        // row.
        if (tipo == APIError::Tipo::ServerError)
            QCOMPARE(e.status(), status);
        // A failed call is sent once and not repeated, even after a 500. This matters for the POST
        // and PATCH rows, where a second request could act twice.
        QCOMPARE(banco.servidor.cuantas(metodo, ruta), 1);
    }

    // Both refusals must happen before any traffic. No reply is registered, and the final check
    // confirms that the server recorded nothing across the two calls.
    void sinConexionNiPerfilNoSeEnviaNada()
    {
        BancoDePruebas banco;
        CitasRepositoryImpl repo(banco.cliente.get());
        banco.monitor.setIsOnline(false);
        QCOMPARE(esperarAPIError(repo.agendarConsignacion(consignacionDeEjemplo())).tipo(), APIError::Tipo::Offline);
        // The connection is restored first, so that the second failure can be put down to the
        // missing profile and not to being offline.
        banco.monitor.setIsOnline(true);
        // Without a profile the request is refused with its own error type, distinct from the
        // NoAutorizado that a 401 produces.
        banco.perfil.reset();
        QCOMPARE(esperarAPIError(repo.obtenerAsesoresConsigna()).tipo(), APIError::Tipo::SinPerfilActivo);
        QVERIFY(banco.servidor.peticiones().isEmpty());
    }
};

// The macro stays inside the namespace, where the class is visible by its short name; the moc
// include follows at global scope.
VELOCARA_TEST_MAIN(TestCitasRepository)

} // namespace tst_citasrepository

#include "tst_citasrepository.moc"
