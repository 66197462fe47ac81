/*
 * Runs the consignment screens' view models, the row builder and the service visit list against a
 * test server whose replies each test scripts. A test registers a reply per method and path with
 * `cuando`, builds a view model on a repository that uses the bench's client, waits on its
 * coroutines with `esperar`, then compares what the view model exposes with the requests the
 * server recorded. A reply must be registered before the call that needs it. Tests that talk to
 * the server build their own bench, so request counts and positions start afresh in each. Several
 * handlers count their calls to fail the first attempt and accept the second.
 */
#include "ApoyoPruebas.h"
#include "citas/CitasListaViewModel.h"
#include "citas/ConsignacionesViewModel.h"
#include "citas/DocumentosConsignaViewModel.h"
#include "citas/DuenoConsignaViewModel.h"
#include "citas/FormatoCitas.h"
#include "api/CatalogRepository.h"
#include "citas/NuevaConsignacionViewModel.h"
#include "citas/ReagendarConsignacionViewModel.h"
#include "PreparacionInterfaz.h"

#include <QGuiApplication>
#include <QSet>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace tst_consignaciones {

namespace {
// Joins the JSON by hand with no escaping, so arguments must not contain quotes or backslashes.
// `consigna` is raw JSON, and when it is empty the key is left out altogether, which is how a
// visit without consignment data is produced. `inicio`, `fecha` and `hora` are independent and
// must be kept in step by the caller: the fixtures pair 16:00Z with 10:00 local.
QByteArray cita(const char *id, const char *estado, const char *inicio, const char *fecha, const char *hora,
                const QByteArray &consigna = {})
{
    // `fin` repeats `inicio`, so these visits have no length; a test that depends on duration
    // needs another fixture.
    QByteArray r = QByteArray("{\"id\":\"") + id + "\",\"tipo\":\"CONSIGNACION\",\"estado\":\"" + estado
        + "\",\"inicio\":\"" + inicio + "\",\"fin\":\"" + inicio + "\",\"hora\":\"" + hora + "\",\"fechaLocal\":\"" + fecha
        + "\",\"creadaPor\":\"Ana\"";
    if (!consigna.isEmpty())
        r += ",\"consigna\":" + consigna;
    return r + "}";
}

// `extra` is spliced in just before the closing brace, so it has to start with its own comma, as
// in `,"vehiculoPublicadoId":"veh-9"`. Without it the reply would not be valid JSON.
QByteArray consigna(const QByteArray &extra = {})
{
    return "{\"titulo\":\"Honda CR-V 2019\",\"vin\":\"1HGCM82633A004352\",\"kilometraje\":45000,\"duenoNombre\":\"Luis\","
           "\"duenoTelefono\":\"+52 (614) 123-4567\",\"asesor\":\"Moral\",\"limiteLlegada\":\"2026-03-14T23:00:00Z\""
        + extra + "}";
}

// The comma goes in front of each item except the first, so an empty list gives `[]` and one item
// gives no stray comma.
QByteArray lista(const QList<QByteArray> &items)
{
    QByteArray r;
    for (const QByteArray &i : items)
        r += (r.isEmpty() ? "" : ",") + i;
    return "[" + r + "]";
}

// Member order matters: `repo` is initialised from `banco.cliente`, so `banco` must come first. It
// is also destroyed last, which keeps the client alive behind the raw pointer the repository was
// given. Tests declare the bench before their view models for the same reason.
struct Banco
{
    BancoDePruebas banco;
    std::shared_ptr<CitasRepositoryImpl> repo = std::make_shared<CitasRepositoryImpl>(banco.cliente.get());
};

// Keeps the order of the rows, so comparing its result checks sorting as well as membership. A row
// without an id shows up as an empty string instead of being skipped.
QStringList ids(const QVariantList &filas)
{
    QStringList r;
    for (const QVariant &f : filas)
        r << f.toMap().value("id").toString();
    return r;
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in `_data` only fills the
// table for the slot of the same name. As the class uses Q_OBJECT inside a .cpp, the `.moc`
// include at the end has to stay.
class TestConsignaciones : public QObject
{
    Q_OBJECT
private slots:
    // The reply comes unsorted so that the order seen is the view model's own. Overdue visits go
    // newest first (the 12th before the 10th), while programmed ones are grouped by day, earliest
    // first, and sorted by hour within the day. The completed visit `x` belongs to neither list.
    void vencidasYProgramadasPorDia()
    {
        Banco b;
        b.banco.servidor.cuando(
            "GET", QStringLiteral("/v1/citas/consignacion"),
            RespuestaPrueba::json(lista({cita("p2", "PROGRAMADA", "2026-03-16T16:00:00Z", "2026-03-16", "10:00"),
                                         cita("v1", "VENCIDA", "2026-03-10T16:00:00Z", "2026-03-10", "10:00"),
                                         cita("p1", "PROGRAMADA", "2026-03-15T17:00:00Z", "2026-03-15", "11:00"),
                                         cita("v2", "VENCIDA", "2026-03-12T16:00:00Z", "2026-03-12", "10:00"),
                                         cita("x", "COMPLETADA", "2026-03-12T16:00:00Z", "2026-03-12", "10:00"),
                                         cita("p0", "PROGRAMADA", "2026-03-15T16:00:00Z", "2026-03-15", "10:00")})));
        ConsignacionesViewModel vm(b.repo);
        esperar(vm.cargar());
        QCOMPARE(ids(vm.vencidas()), (QStringList{"v2", "v1"}));
        const QVariantList dias = vm.programadasPorDia();
        // The 15th and the 16th. If the completed visit leaked in, the 12th would make a third
        // group.
        QCOMPARE(dias.size(), 2);
        QCOMPARE(dias[0].toMap().value("titulo").toString(), QStringLiteral("Domingo, 15 de marzo"));
        // `p0` at 10:00 comes before `p1` at 11:00 although the server sent it last.
        QCOMPARE(ids(dias[0].toMap().value("filas").toList()), (QStringList{"p0", "p1"}));
        // Overdue rows name their day and say the owner did not come.
        QCOMPARE(vm.vencidas()[0].toMap().value("hora").toString(),
                 QStringLiteral("Jueves, 12 de marzo, 10:00 a. m. · no se presentó"));
        // The day is already in the group's title, so the row carries the hour alone.
        QCOMPARE(dias[0].toMap().value("filas").toList()[0].toMap().value("hora").toString(),
                 QStringLiteral("10:00 a. m."));
    }

    void laFilaDeUnaConsignacion()
    {
        // No consignment data is set at first, so this covers the fallbacks: a generic title, a
        // dash for owner and adviser, and empty strings for the VIN and the WhatsApp link.
        Cita c;
        c.estado = QStringLiteral("PROGRAMADA");
        c.hora = QStringLiteral("16:30");
        c.fechaLocal = QStringLiteral("2026-03-14");
        QVariantMap f = filaConsignacion(c, false);
        QCOMPARE(f.value("titulo").toString(), QStringLiteral("Consignación"));
        QCOMPARE(f.value("dueno").toString(), QStringLiteral("Dueño: —"));
        QCOMPARE(f.value("asesor").toString(), QStringLiteral("Asesor: —"));
        QCOMPARE(f.value("vin").toString(), QString());
        QCOMPARE(f.value("whatsapp").toString(), QString());

        ConsignaInfo info;
        info.titulo = QStringLiteral("Honda CR-V");
        info.vin = QStringLiteral("VIN123");
        info.duenoTelefono = QStringLiteral("+52 (614) 123-4567");
        info.whatsappUrl = QStringLiteral("https://wa.me/526141234567?text=Hola");
        c.consigna = info;
        c.notas = QStringLiteral("Trae factura");
        // Passing true puts the day in front of the hour, as the check on `hora` below shows.
        f = filaConsignacion(c, true);
        QCOMPARE(f.value("vin").toString(), QStringLiteral("VIN VIN123"));
        // The link keeps only the leading plus and the digits, while `telefono` still shows the
        // number as it was written.
        QCOMPARE(f.value("enlaceTelefono").toString(), QStringLiteral("tel:+526141234567"));
        QCOMPARE(f.value("telefono").toString(), QStringLiteral("+52 (614) 123-4567"));
        QCOMPARE(f.value("whatsapp").toString(), QStringLiteral("https://wa.me/526141234567?text=Hola"));
        // Notes share the adviser's line after a separator, and the dash stays because the adviser
        // is still empty.
        QCOMPARE(f.value("asesor").toString(), QStringLiteral("Asesor: — · Trae factura"));
        // 16:30 becomes 4:30 p. m., and the day comes from `fechaLocal`.
        QCOMPARE(f.value("hora").toString(), QStringLiteral("Sábado, 14 de marzo, 4:30 p. m."));

        // Only https links to WhatsApp's hosts, and only while programmed.
        c.consigna->whatsappUrl = QStringLiteral("http://wa.me/1");
        // The host was accepted above over https, so here it is the scheme that makes the link
        // disappear.
        QCOMPARE(filaConsignacion(c, false).value("whatsapp").toString(), QString());
        // The link is made acceptable again, so the empty value checked next can only come from
        // the overdue state.
        c.consigna->whatsappUrl = QStringLiteral("https://wa.me/1");
        c.estado = QStringLiteral("VENCIDA");
        f = filaConsignacion(c, false);
        QCOMPARE(f.value("whatsapp").toString(), QString());
        QCOMPARE(f.value("icono").toString(), QStringLiteral("dialog-warning-symbolic"));
        // Digits of other scripts never reach a phone link.
        QCOMPARE(textoMarcable(QStringLiteral("+52 ٦١٤ 1+23")), QStringLiteral("+52123"));
    }

    // Cancelling and completing both reload the list whatever the PATCH answered, because a
    // failure may mean that the rows on screen are out of date. The handler counts the loads to
    // prove it.
    void eliminarYLlegoRecarganAunSiFallan()
    {
        Banco b;
        int cargas = 0;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/consignacion"), [&](const PeticionGrabada &) {
            ++cargas;
            return RespuestaPrueba::json(
                lista({cita("p1", "PROGRAMADA", "2026-03-15T17:00:00Z", "2026-03-15", "11:00")}));
        });
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/citas/p1/cancelar"),
                                RespuestaPrueba::json("{\"message\":\"Ya no existe.\"}", 404));
        ConsignacionesViewModel vm(b.repo);
        esperar(vm.cargar());
        // Attached after the first load, so it counts only the error changes caused by cancelling.
        QSignalSpy errores(&vm, &ConsignacionesViewModel::errorChanged);
        esperar(vm.cancelar(QStringLiteral("p1")));
        // The first load plus the one that follows the 404.
        QCOMPARE(cargas, 2);
        QCOMPARE(errores.count(), 2); // set by the failure, cleared by the good reload
        QVERIFY(!vm.hayError());
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/citas/p1/completar"),
                                RespuestaPrueba::json(cita("p1", "COMPLETADA", "2026-03-15T17:00:00Z", "2026-03-15", "11:00")));
        esperar(vm.completar(QStringLiteral("p1")));
        // A successful action reloads too, which makes the third load.
        QCOMPARE(cargas, 3);
        QCOMPARE(b.banco.servidor.cuantas("PATCH", QStringLiteral("/v1/citas/p1/completar")), 1);
    }

    // Here the error of a failed mark outlives the successful reload that follows, unlike
    // cancelling in the consignment list, where the reload clears it. Code shared between the two
    // must keep that difference.
    void unaMarcaFallidaSobreviveALaRecarga()
    {
        Banco b;
        b.banco.servidor.cuando(
            "GET", QStringLiteral("/v1/citas/consignacion/recibidas"),
            RespuestaPrueba::json(lista(
                {cita("r1", "COMPLETADA", "2026-03-15T17:00:00Z", "2026-03-15", "11:00", consigna()),
                 cita("r2", "COMPLETADA", "2026-03-15T17:00:00Z", "2026-03-15", "11:00",
                      consigna(",\"vehiculoPublicadoId\":\"veh-9\"")),
                 cita("r3", "COMPLETADA", "2026-03-15T17:00:00Z", "2026-03-15", "11:00")})));
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/citas/r1/consignacion-publicada"),
                                RespuestaPrueba::json("{}", 401));
        ConsignasRecibidasViewModel vm(b.repo);
        esperar(vm.cargar());
        // `r2` is left out because it already has a published vehicle. `r3` has no consignment
        // data at all and still counts as pending.
        QCOMPARE(ids(vm.pendientes()), (QStringList{"r1", "r3"}));
        esperar(vm.marcarPublicada(QStringLiteral("r1"), QStringLiteral("veh-1")));
        // Requests are recorded in order: 0 is the first load, 1 the PATCH and 2 the reload. The
        // last request would therefore be a GET without this body.
        QCOMPARE(QJsonDocument::fromJson(b.banco.servidor.peticiones()[1].cuerpo).object().value("vehiculoId").toString(),
                 QStringLiteral("veh-1"));
        QCOMPARE(b.banco.servidor.cuantas("GET", QStringLiteral("/v1/citas/consignacion/recibidas")), 2);
        // The 401 body is an empty object, so this text is supplied on the program's side and not
        // by the server.
        QCOMPARE(vm.error(), QStringLiteral("Las credenciales de este perfil ya no son válidas."));
    }

    // Every kind of visit, and the overdue mark, draws an icon of the
    // desktop's theme or of the program's own ("Lavado" had none), one of
    // its own kind, and none is the weather's ("Lavado" was a rain cloud).
    void cadaTipoDeCitaTieneSuIcono()
    {
        // Has to come before the lookups below, since QIcon searches whatever theme is in force
        // when it is asked.
        prepararInterfaz(*QCoreApplication::instance());
        QSet<QString> vistos;
        for (TipoCita tipo : {TipoCita::taller, TipoCita::detallado, TipoCita::lavado, TipoCita::consignacion}) {
            const QString icono = iconoTipoCita(tipo);
            // The icon's name is passed as the failure message, so a broken case can be told apart
            // from the others in the loop.
            QVERIFY2(QIcon::hasThemeIcon(icono) && !QIcon::fromTheme(icono).isNull(), qPrintable(icono));
            QVERIFY2(!icono.startsWith(QLatin1String("weather-")), qPrintable(icono));
            // The set catches two kinds of visit sharing one icon.
            QVERIFY2(!vistos.contains(icono), qPrintable(icono));
            vistos.insert(icono);
        }
        // The same icon name that an overdue row gets in `laFilaDeUnaConsignacion`.
        QVERIFY(!QIcon::fromTheme(QStringLiteral("dialog-warning-symbolic")).isNull());
    }

    // Whoever waits for the mark (the inventory reloads on it) hears of it
    // only after the list came back with it.
    void laMarcaSeAvisaDespuesDeLaRecarga()
    {
        Banco b;
        b.banco.servidor.cuando(
            "GET", QStringLiteral("/v1/citas/consignacion/recibidas"),
            RespuestaPrueba::json(lista({cita("r1", "COMPLETADA", "2026-03-15T17:00:00Z", "2026-03-15", "11:00",
                                              consigna())})));
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/citas/r1/consignacion-publicada"),
                                RespuestaPrueba::json(cita("r1", "COMPLETADA", "2026-03-15T17:00:00Z", "2026-03-15",
                                                           "11:00", consigna(",\"vehiculoPublicadoId\":\"veh-1\""))));
        ConsignasRecibidasViewModel vm(b.repo);
        esperar(vm.cargar());
        // -1 means the signal has not been heard; a real count is zero or more, so the two cannot
        // be confused.
        int recargasAlAvisar = -1;
        // Stores the number of loads at the moment of the signal. One sent before the reload would
        // store 1 and fail the final comparison, which a check made afterwards could not detect.
        connect(&vm, &ListaConsignasBase::consignaMarcada, this, [&] {
            recargasAlAvisar = b.banco.servidor.cuantas("GET", QStringLiteral("/v1/citas/consignacion/recibidas"));
        });
        // The publishing request marks the visit; once it is accepted the list reloads.
        esperar(b.repo->marcarConsignacionPublicada(QStringLiteral("r1"), QStringLiteral("veh-1")));
        // The mark went straight through the repository, so the view model has announced nothing
        // yet.
        QCOMPARE(recargasAlAvisar, -1);
        // This call is not awaited; the QTRY_VERIFY below runs the event loop until the signal
        // arrives.
        vm.recargarTrasPublicar();
        QTRY_VERIFY(recargasAlAvisar >= 0);
        // Still one PATCH: reloading after publishing must not send the mark a second time.
        QCOMPARE(b.banco.servidor.cuantas("PATCH", QStringLiteral("/v1/citas/r1/consignacion-publicada")), 1);
        // The first load and the reload, so the list was already requested again when the signal
        // went out.
        QCOMPARE(recargasAlAvisar, 2);
        QVERIFY(!vm.cargando());
    }

    // Only a visit that is in the list and still programmed opens. `v1` is in the list but
    // overdue, and `zz` is not in it.
    void laCitaPendienteDeUnAvisoAbreSuPublicacionUnaVez_data()
    {
        QTest::addColumn<QString>("pendiente");
        QTest::addColumn<bool>("abre");
        QTest::newRow("programada") << QStringLiteral("p1") << true;
        QTest::newRow("vencida") << QStringLiteral("v1") << false;
        QTest::newRow("ausente") << QStringLiteral("zz") << false;
    }
    // Loads twice with the same pending id to show that it opens at most once, and that an id
    // which cannot open is not tried again later.
    void laCitaPendienteDeUnAvisoAbreSuPublicacionUnaVez()
    {
        QFETCH(QString, pendiente);
        QFETCH(bool, abre);
        Banco b;
        b.banco.servidor.cuando(
            "GET", QStringLiteral("/v1/citas/consignacion"),
            RespuestaPrueba::json(lista({cita("p1", "PROGRAMADA", "2026-03-15T17:00:00Z", "2026-03-15", "11:00"),
                                         cita("v1", "VENCIDA", "2026-03-10T16:00:00Z", "2026-03-10", "10:00")})));
        std::optional<QString> valor = pendiente;
        // `std::exchange` hands over the id and leaves nothing behind, so the second load finds no
        // pending visit. The lambda holds `valor` by reference, so `valor` must be declared before
        // the view model to outlive it.
        ConsignacionesViewModel vm(b.repo, [&] { return std::exchange(valor, std::nullopt); });
        QSignalSpy abrir(&vm, &ConsignacionesViewModel::abrirPublicacion);
        esperar(vm.cargarAlAparecer());
        QCOMPARE(abrir.count(), abre ? 1 : 0);
        if (abre)
            QCOMPARE(abrir[0][0].toString(), pendiente);
        // The screen appears again: the count must stay as it was, at 1 for `p1` and 0 for the
        // others.
        esperar(vm.cargarAlAparecer());
        QCOMPARE(abrir.count(), abre ? 1 : 0);
        // `v1` was sent without owner data, so the message puts its fallback words where the name
        // would go.
        const QVariantMap t = vm.textos(QStringLiteral("v1")).toMap();
        QCOMPARE(t.value("mensajeEliminar").toString(),
                 QStringLiteral("Esta consignación de el dueño dejará de aparecer y su horario quedará libre. No se "
                                "puede deshacer."));
    }

    // Follows one visit through three attempts: with no slot chosen nothing is sent, with a slot
    // taken meanwhile the server's 409 message is shown, and with a slot chosen again the moved
    // visit is returned. An empty result stands for both kinds of failure.
    void reagendarEnviaElInstanteDeLaCasilla()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"),
                                RespuestaPrueba::json("{\"fecha\":\"2026-03-20\",\"sucursal\":\"Centro\",\"atiende\":true,"
                                                      "\"duracionMinutos\":30,\"casillas\":[{\"inicio\":\"2026-03-20T22:00:00.000Z\","
                                                      "\"hora\":\"16:00\",\"estado\":\"LIBRE\"}]}"));
        int intentos = 0;
        // Refuses the first attempt and accepts the second, so the same slot covers both outcomes.
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/citas/v1/reagendar"), [&](const PeticionGrabada &) {
            if (++intentos == 1)
                return RespuestaPrueba::json("{\"message\":\"Ese horario ya no está libre.\"}", 409);
            return RespuestaPrueba::json(cita("v1", "PROGRAMADA", "2026-03-20T22:00:00Z", "2026-03-20", "16:00"));
        });
        Cita c;
        c.id = QStringLiteral("v1");
        c.estado = QStringLiteral("VENCIDA");
        c.hora = QStringLiteral("10:00");
        c.fechaLocal = QStringLiteral("2026-03-10");
        // The given moment, 8:00 on 20 March, falls on the day of the scripted slot.
        ReagendarConsignacionViewModel vm(c, b.repo, QDateTime(QDate(2026, 3, 20), QTime(8, 0)));
        QVERIFY(!esperar(vm.reagendar()).has_value()); // nothing chosen: nothing sent
        QCOMPARE(b.banco.servidor.cuantas("PATCH", QStringLiteral("/v1/citas/v1/reagendar")), 0);
        // The slots must be loaded before choosing, because `elegir` takes a position in the
        // loaded list.
        esperar(vm.horario()->cargar());
        vm.horario()->elegir(0);
        QVERIFY(!esperar(vm.reagendar()).has_value());
        QCOMPARE(vm.error(), QStringLiteral("Ese horario ya no está libre."));
        // A refused slot does not stay selected, so the user has to choose again before retrying.
        QVERIFY(!vm.horario()->haySeleccion());
        vm.horario()->elegir(0);
        const auto movida = esperar(vm.reagendar());
        QVERIFY(movida.has_value());
        // The slot's own instant is what travels, milliseconds included, not one rebuilt from the
        // local 16:00.
        QCOMPARE(QJsonDocument::fromJson(b.banco.servidor.ultima().cuerpo).object().value("inicio").toString(),
                 QStringLiteral("2026-03-20T22:00:00.000Z"));
        // The view model goes on describing the visit it was built with, still overdue; the new
        // state is found only in the returned value.
        QVERIFY(vm.fila().value("hora").toString().endsWith(QStringLiteral(" · no se presentó")));
    }

    // Covers the list with no vehicle and the one limited to a vehicle, which adds `vehiculoId` to
    // the request.
    void listaDeServicios()
    {
        Banco b;
        b.banco.servidor.cuando(
            "GET", QStringLiteral("/v1/citas"),
            RespuestaPrueba::json(
                "[{\"id\":\"a\",\"tipo\":\"TALLER\",\"estado\":\"PROGRAMADA\",\"inicio\":\"2026-03-14T15:30:00Z\",\"fin\":\"2026-03-14T16:00:00Z\","
                "\"hora\":\"09:30\",\"fechaLocal\":\"2026-03-14\",\"creadaPor\":\"Ana\",\"vehiculo\":{\"id\":\"v\",\"ref\":\"R-1\",\"titulo\":\"Mazda 3\"}}]"));
        CitasListaViewModel vm(std::nullopt, b.repo);
        esperar(vm.cargar());
        const QVariantMap f = vm.secciones()[0].toMap().value("filas").toList()[0].toMap();
        // The hour loses its leading zero: 09:30 reads 9:30 a. m.
        QCOMPARE(f.value("linea1").toString(), QStringLiteral("Taller · 9:30 a. m."));
        QCOMPARE(f.value("unidad").toString(), QStringLiteral("Mazda 3 · R-1"));
        QCOMPARE(f.value("linea3").toString(), QStringLiteral("Agendó Ana"));
        CitasListaViewModel deUnidad(QStringLiteral("v"), b.repo);
        // Registered with its query, this reply is used instead of the plain `/v1/citas` one, as
        // the empty list shows. The count at the end still includes this request under the plain
        // path.
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas?vehiculoId=v"), RespuestaPrueba::json("[]"));
        esperar(deUnidad.cargar());
        QVERIFY(deUnidad.vacia());
        b.banco.servidor.cuando("PATCH", QStringLiteral("/v1/citas/a/cancelar"), RespuestaPrueba::json("{}", 500));
        esperar(vm.cancelar(QStringLiteral("a")));
        QVERIFY(!vm.hayError()); // the reload after the failure succeeded
        QCOMPARE(b.banco.servidor.cuantas("GET", QStringLiteral("/v1/citas")), 3); // both lists, then the reload
    }

    // Takes the list of documents through loading, editing, a refused save and a good one. The
    // edits must survive the refusal, since the second save sends them without anything being
    // typed again.
    void documentos()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/consignacion/documentos"),
                                RespuestaPrueba::json("{\"documentos\":[\"Carta responsiva\",\"INE\"],\"porDefecto\":true}"));
        int guardados = 0;
        b.banco.servidor.cuando("PUT", QStringLiteral("/v1/citas/consignacion/documentos"),
                                [&](const PeticionGrabada &p) {
                                    if (++guardados == 1)
                                        return RespuestaPrueba::json("{}", 401);
                                    // Returns the body it received, so the saved list is exactly
                                    // the one that was sent.
                                    return RespuestaPrueba::json(p.cuerpo);
                                });
        DocumentosConsignaViewModel vm(b.repo);
        esperar(vm.cargar());
        // The note follows from `porDefecto` being true in the reply.
        QVERIFY(vm.nota().startsWith(QStringLiteral("Esta es la lista estándar.")));
        vm.setNuevo(QStringLiteral("CARTA RESPONSIVA"));
        // The text differs from an existing document only in case, so it counts as a duplicate:
        // the field is cleared and the list does not change.
        vm.agregar();
        QCOMPARE(vm.nuevo(), QString());
        QVERIFY(!vm.hayCambios());
        vm.setNuevo(QStringLiteral("   "));
        QVERIFY(!vm.puedeAgregar());
        // Position 1 is INE, which leaves only the Carta responsiva.
        vm.quitar(1);
        // This text is never added with `agregar`. Saving picks up what is still in the field and
        // trims it, which is why Factura appears in the body sent.
        vm.setNuevo(QStringLiteral("  Factura  "));
        esperar(vm.guardar());
        QCOMPARE(vm.error(), QStringLiteral("Las credenciales de este perfil ya no son válidas."));
        // After the 401 the changes are still unsaved, so saving remains possible and no
        // confirmation is shown.
        QVERIFY(vm.puedeGuardar());
        QVERIFY(!vm.mostrarGuardado());
        esperar(vm.guardar());
        QCOMPARE(QJsonDocument::fromJson(b.banco.servidor.ultima().cuerpo).object().value("documentos").toArray(),
                 (QJsonArray{"Carta responsiva", "Factura"}));
        QVERIFY(vm.mostrarGuardado());
        QVERIFY(!vm.hayError());
    }

    // Uses the bench directly because this view model needs the inventory repository and not the
    // visits one.
    void duenoDeLaConsigna()
    {
        BancoDePruebas banco;
        auto repo = std::make_shared<InventoryRepositoryImpl>(banco.cliente.get());
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1/consigna"),
                              RespuestaPrueba::json("{\"esConsigna\":true,\"dueno\":{\"nombre\":\"Luis\",\"telefono\":\"614 123 4567\"},"
                                                    "\"cita\":{\"inicio\":\"2026-03-01T16:00:00Z\",\"agendadaPor\":\"\","
                                                    "\"kilometrajeAlAgendar\":45000,\"precioEsperado\":\"1,000\",\"notas\":\"\"}}"));
        int guardados = 0;
        banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-1/consigna"), [&](const PeticionGrabada &p) {
            if (++guardados == 1)
                return RespuestaPrueba::json("{}", 401);
            const QJsonObject o = QJsonDocument::fromJson(p.cuerpo).object();
            // Sends back the name and phone it received, so after a good save the view model holds
            // what was typed.
            return RespuestaPrueba::json(QByteArray("{\"esConsigna\":true,\"dueno\":{\"nombre\":\"")
                                         + o.value("duenoNombre").toString().toUtf8() + "\",\"telefono\":\""
                                         + o.value("duenoTelefono").toString().toUtf8() + "\"}}");
        });
        DuenoConsignaViewModel vm(QStringLiteral("veh-1"), repo);
        esperar(vm.cargar());
        QCOMPARE(vm.enlaceLlamar(), QStringLiteral("tel:6141234567"));
        // Ten bare digits get 52 in front for WhatsApp, while the call link above leaves them as
        // they are.
        QCOMPARE(vm.enlaceWhatsApp(), QStringLiteral("https://wa.me/526141234567"));
        QStringList etiquetas;
        for (const QVariant &f : vm.filas())
            etiquetas << f.toMap().value("etiqueta").toString();
        // The missing adviser and the empty `agendadaPor` still get a row each; the price "1,000"
        // and the empty notes in the reply get none.
        QCOMPARE(etiquetas, (QStringList{"Asesor", "Km al agendar", "Cita", "Agendada por"}));
        QCOMPARE(vm.filas()[0].toMap().value("valor").toString(), QStringLiteral("Sin asesor"));
        vm.setTelefono(QStringLiteral("  614 123 4567\t"));
        // Spaces and tabs around the number are ignored in the comparison, so this does not count
        // as an edit.
        QVERIFY(!vm.hayCambios());
        vm.setTelefono(QStringLiteral("+52 614 123 4567"));
        QCOMPARE(vm.enlaceWhatsApp(), QStringLiteral("https://wa.me/+526141234567"));
        vm.setTelefono(QStringLiteral("614-123-456"));
        // Nine digits are too few for a call link, yet the number still counts as a change and can
        // be saved.
        QCOMPARE(vm.enlaceLlamar(), QString());
        QVERIFY(vm.hayCambios());
        esperar(vm.guardar());
        QVERIFY(vm.hayError());
        QVERIFY(!vm.mostrarGuardado());
        // The refused save must not take the typed values as saved, or the retry below would have
        // nothing to send.
        QVERIFY(vm.hayCambios());
        esperar(vm.guardar());
        QVERIFY(vm.mostrarGuardado());
        QCOMPARE(vm.telefono(), QStringLiteral("614-123-456"));

        // A name typed while the owner's data is still on its way is kept
        // when it arrives; the phone, untouched, takes what arrived.
        DuenoConsignaViewModel otra(QStringLiteral("veh-1"), repo);
        // A QCoro task starts running when it is called, up to its first wait, so the request is
        // already under way when the name is typed. Awaiting it here would lose the case being
        // tested.
        QCoro::Task<void> carga = otra.cargar();
        otra.setNombre(QStringLiteral("Ana Ruiz"));
        // Tasks can be moved but not copied, hence the `std::move`.
        esperar(std::move(carga));
        QCOMPARE(otra.nombre(), QStringLiteral("Ana Ruiz"));
        // The scripted GET always gives its original reply, so this is the first phone and not the
        // one saved above.
        QCOMPARE(otra.telefono(), QStringLiteral("614 123 4567"));
        QVERIFY(otra.hayCambios());
    }

    // Fills in the form step by step, checking which fields are still missing, and then inspects
    // the body of the POST. Each invalid value is tried just before a valid one, so the rule on
    // the field is pinned from both sides.
    void nuevaConsignacion()
    {
        Banco b;
        auto vehiculos = std::make_shared<VehiclesRepositoryImpl>(b.banco.cliente.get());
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"),
                                RespuestaPrueba::json("{\"fecha\":\"2026-03-20\",\"sucursal\":\"Centro\",\"atiende\":true,"
                                                      "\"duracionMinutos\":30,\"casillas\":[{\"inicio\":\"2026-03-20T22:00:00.000Z\","
                                                      "\"hora\":\"16:00\",\"estado\":\"LIBRE\"}]}"));
        // Answers any request without a reply of its own with an empty array, so the ones that do
        // not matter here need no script.
        b.banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json("[]"); });
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/citas/consignacion"),
                                RespuestaPrueba::json(cita("n1", "PROGRAMADA", "2026-03-20T22:00:00Z", "2026-03-20", "16:00"), 201));
        // The catalogue and the VIN decoding: brand, model and year come
        // from the catalogue, chosen by the decoded names.
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/marcas"),
                                RespuestaPrueba::json(R"([{"id":"mar-honda","nombre":"Honda"}])"));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/marcas/mar-honda/modelos"),
                                RespuestaPrueba::json(R"([{"id":"mod-crv","nombre":"CR-V"}])"));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/catalogos/modelos/mod-crv/anios"),
                                RespuestaPrueba::json(R"([{"id":"a2019","anio":2019}])"));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/vin/decodificar/1HGCM82633A004352"),
                                RespuestaPrueba::json(R"({"marca":"HONDA","modelo":"CR-V","anioCandidatos":[2019]})"));
        auto catalogo = std::make_shared<CatalogRepositoryImpl>(b.banco.cliente.get());
        NuevaConsignacionViewModel vm(b.repo, vehiculos, catalogo, QDateTime(QDate(2026, 3, 20), QTime(8, 0)));
        // A new form names all that it lacks, in a fixed order, with the format expected where
        // there is one.
        QCOMPARE(vm.pie(), QStringLiteral("Falta: VIN (17 caracteres), marca, modelo y año, kilometraje, nombre del "
                                          "dueño, teléfono del dueño (10 dígitos), horario."));
        // Twenty characters go in; the VIN is put in capitals and cut to 17, dropping the `xyz`.
        vm.setVin(QStringLiteral("1hgcm82633a004352xyz"));
        QCOMPARE(vm.vin(), QStringLiteral("1HGCM82633A004352"));
        esperar(vm.decodificarVIN());
        // This shows the decoded names as they came (HONDA), while the title sent later uses the
        // catalogue's spelling (Honda). The match between the two therefore ignores case.
        QCOMPARE(vm.detectado(), QStringLiteral("HONDA CR-V 2019"));
        QVERIFY(!vm.faltantes().contains(QStringLiteral("marca, modelo y año")));
        vm.vehiculo()->setPrecio(QStringLiteral("250000"));
        // Negative and fractional mileages count as missing. A comma is accepted as a thousands
        // separator, so `12,500` is sent as 12500.
        vm.vehiculo()->setKilometraje(QStringLiteral("-5"));
        QVERIFY(vm.faltantes().contains(QStringLiteral("kilometraje")));
        vm.vehiculo()->setKilometraje(QStringLiteral("12.5"));
        QVERIFY(vm.faltantes().contains(QStringLiteral("kilometraje")));
        vm.vehiculo()->setKilometraje(QStringLiteral("12,500"));
        // The length is measured after trimming: one letter is too short, two are enough.
        vm.setDuenoNombre(QStringLiteral(" L "));
        QVERIFY(vm.faltantes().contains(QStringLiteral("nombre del dueño")));
        vm.setDuenoNombre(QStringLiteral(" Lu "));
        // Nine digits once the dashes are left out. The number that follows has ten and passes
        // with its spaces.
        vm.setDuenoTelefono(QStringLiteral("55-1234-567"));
        QVERIFY(vm.faltantes().contains(QStringLiteral("teléfono del dueño (10 dígitos)")));
        vm.setDuenoTelefono(QStringLiteral("55 1234 5678"));
        vm.setAsesor(QStringLiteral("   "));
        esperar(vm.horario()->cargar());
        vm.horario()->elegir(0);
        // The chosen slot was the last thing missing; the VIN, the car and the owner were
        // completed above.
        QCOMPARE(vm.faltantes(), QStringList());
        QSignalSpy agendada(&vm, &NuevaConsignacionViewModel::agendada);
        // Not awaited: the wait on the signal below tells when the visit was accepted, and only
        // then is the last request read as the POST.
        vm.agendarConsignacion();
        QTRY_COMPARE_WITH_TIMEOUT(agendada.count(), 1, 5000);
        const QJsonObject c = QJsonDocument::fromJson(b.banco.servidor.ultima().cuerpo).object();
        QCOMPARE(c.value("kilometraje").toInt(), 12500);
        QCOMPARE(c.value("duenoNombre").toString(), QStringLiteral("Lu"));
        // The phone is sent as typed, with its spaces; the digits are counted only to validate it.
        QCOMPARE(c.value("duenoTelefono").toString(), QStringLiteral("55 1234 5678"));
        QCOMPARE(c.value("tituloAuto").toString(), QStringLiteral("Honda CR-V 2019"));
        // The car travels as the catalogue's identifiers, not as names.
        const QJsonObject datos = c.value("datosAuto").toObject();
        QCOMPARE(datos.value("marcaId").toString(), QStringLiteral("mar-honda"));
        QCOMPARE(datos.value("modeloId").toString(), QStringLiteral("mod-crv"));
        QCOMPARE(datos.value("anioId").toString(), QStringLiteral("a2019"));
        // The price travels as text, unlike the mileage, which is a number.
        QCOMPARE(datos.value("precio").toString(), QStringLiteral("250000"));
        QVERIFY(!datos.contains("marcaTexto"));
        QCOMPARE(c.value("inicio").toString(), QStringLiteral("2026-03-20T22:00:00.000Z"));
        // An adviser made only of spaces counts as none, and empty optional fields are left out of
        // the body instead of being sent as empty strings.
        QVERIFY(!c.contains("asesor"));
        QVERIFY(!c.contains("notas"));
    }
};

VELOCARA_TEST_MAIN(TestConsignaciones)

} // namespace tst_consignaciones

#include "tst_consignaciones.moc"
