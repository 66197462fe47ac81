// The demo server's appointment book and partner panel, driven through the
// real repositories: every reply must decode, and writes must show.

#include "ApoyoPruebas.h"
#include "CitasRepository.h"
#include "SocioRepository.h"
#include "VehiclesRepository.h"
#include "demo/ServidorDemo.h"

#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimeZone>

namespace tst_demoapicitas {

namespace {
// The session token that the demo hands out. panelDelSocio checks that logging in returns this
// value; the other partner tests use it directly without logging in.
const QString kToken = QStringLiteral("socio-token-demo");

// A weekday at least two days ahead, in the branch's calendar.
QDate diaEntreSemana()
{
    // The day is taken in the branch's time zone because the machine's own date may differ. On a
    // Thursday, two days ahead is Saturday, which moves on to Monday; on a Monday it is Wednesday,
    // which stays. The margin keeps every slot of the chosen day in the future.
    QDate d = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("America/Chihuahua")).date().addDays(2);
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return d;
}

// The form in which the appointment book takes its days and gives them back, so it serves both for
// requests and for comparing answers.
QString clave(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Returns a pointer into d, or null when the day has no free slot. The pointer is valid only while
// d exists, so d has to be held in a variable for as long as the slot is read.
const CasillaCita *primeraLibre(const DisponibilidadCitas &d)
{
    for (const auto &c : d.casillas)
        if (c.esLibre())
            return &c;
    return nullptr;
}

// Finds the slot that starts at the given instant. QDateTime compares moments in time, so the two
// sides may be expressed in different zones. Null means that the day has no such slot, whether
// free or taken.
const CasillaCita *casillaEn(const DisponibilidadCitas &d, const QDateTime &inicio)
{
    for (const auto &c : d.casillas)
        if (c.inicio == inicio)
            return &c;
    return nullptr;
}

// Returns a pointer into citas, or null. Called on an answer that is not stored, the result serves
// only to check presence within that same expression.
const Cita *buscar(const QList<Cita> &citas, const QString &id)
{
    for (const Cita &c : citas)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Null when the panel does not list the unit; otherwise a pointer into p, which must outlive it.
const PanelSocio::Unidad *unidad(const PanelSocio &p, const QString &id)
{
    for (const auto &u : p.unidades)
        if (u.id == id)
            return &u;
    return nullptr;
}
} // namespace

// Each test starts its own BancoDemo, so appointments, payments and saved documents stay within
// the test that made them. Dates are computed from the current day, because the book is asked
// about days still to come.
class TestDemoApiCitas : public QObject
{
    Q_OBJECT
private slots:
    void horariosDeLaSucursal()
    {
        BancoDemo banco;
        CitasRepositoryImpl repo(banco.cliente.get());
        const QDate dia = diaEntreSemana();
        const auto d = esperar(repo.obtenerDisponibilidad(std::nullopt, clave(dia)));
        QVERIFY(d.atiende);
        QCOMPARE(d.fecha, clave(dia));
        QCOMPARE(d.duracionMinutos, 30);
        // Nine hours in half-hour slots make 18. The last one starts at 17:30 and ends at closing
        // time.
        QCOMPARE(d.casillas.size(), 18); // 9:00 to 18:00
        QCOMPARE(d.casillas.first().hora, "09:00");
        QCOMPARE(d.casillas.last().hora, "17:30");
        QCOMPARE(d.casillas[0].inicio.secsTo(d.casillas[1].inicio), 30 * 60);

        QDate domingo = dia;
        // dia is a weekday, so this stops at the Sunday of the same week, between two and six days
        // later.
        while (domingo.dayOfWeek() != 7)
            domingo = domingo.addDays(1);
        // A closed day is told apart by its flag and has no slots at all, rather than a list of
        // taken ones.
        const auto cerrado = esperar(repo.obtenerDisponibilidad(QStringLiteral("veh-001"), clave(domingo)));
        QVERIFY(!cerrado.atiende);
        QVERIFY(cerrado.casillas.isEmpty());
    }

    void agendarOcupaElHorarioYCancelarLoLibera()
    {
        BancoDemo banco;
        CitasRepositoryImpl repo(banco.cliente.get());
        const QString fecha = clave(diaEntreSemana());
        const auto antes = esperar(repo.obtenerDisponibilidad(QStringLiteral("veh-002"), fecha));
        const CasillaCita *libre = primeraLibre(antes);
        QVERIFY(libre);
        // Copied out of the slot, since this instant identifies the same slot in the later
        // answers.
        const QDateTime inicio = libre->inicio;

        const Cita cita = esperar(repo.agendarCita(QStringLiteral("veh-002"), TipoCita::detallado, inicio,
                                                   QStringLiteral("Pulido de faros")));
        QCOMPARE(cita.tipo, TipoCita::detallado);
        QCOMPARE(cita.estado, "PROGRAMADA");
        QCOMPARE(cita.inicio, inicio);
        // The request gives only the start; the end follows from the 30 minutes of a slot.
        QCOMPARE(cita.fin, inicio.addSecs(30 * 60));
        QCOMPARE(cita.fechaLocal, fecha);
        QCOMPARE(cita.vehiculo->id, "veh-002");

        // Asked without naming a unit, the day must still show the slot as taken by veh-002,
        // together with the type and the unit's description.
        const auto despues = esperar(repo.obtenerDisponibilidad(std::nullopt, fecha));
        const CasillaCita *tomada = casillaEn(despues, inicio);
        QVERIFY(tomada);
        QCOMPARE(tomada->estado, "OCUPADA");
        QCOMPARE(tomada->tipoTexto, QStringLiteral("Detallado"));
        QCOMPARE(tomada->unidad, QStringLiteral("VC-0002 · Chevrolet Aveo 2020 LT"));
        QVERIFY(buscar(esperar(repo.obtenerCitas(QStringLiteral("veh-002"))), cita.id));
        for (const Cita &c : esperar(repo.obtenerCitas(QStringLiteral("veh-002"))))
            QCOMPARE(c.vehiculo->id, "veh-002");

        // Another unit and another type of appointment are refused at the same instant, so a slot
        // holds one appointment whatever it is for.
        const APIError ocupado = esperarAPIError(repo.agendarCita(QStringLiteral("veh-001"), TipoCita::taller, inicio, std::nullopt));
        QCOMPARE(ocupado.tipo(), APIError::Tipo::BadRequest);
        QVERIFY(ocupado.mensaje().contains(QStringLiteral("ocupado")));

        QCOMPARE(esperar(repo.cancelarCita(cita.id)).estado, "CANCELADA");
        // Availability is read again after cancelling: the slot must still be in the day's list
        // and be free, not merely have its appointment marked as cancelled.
        const auto liberada = esperar(repo.obtenerDisponibilidad(std::nullopt, fecha));
        QVERIFY(casillaEn(liberada, inicio));
        QVERIFY(casillaEn(liberada, inicio)->esLibre());
        QCOMPARE(esperarAPIError(repo.completarCita(QStringLiteral("no-existe"))).mensaje(), "No se encontró la cita.");
    }

    // Any unit of the inventory as it stands can be booked: one created during
    // the run, by its own names; one deleted, no longer.
    void seAgendaCualquierUnidadDelInventario()
    {
        BancoDemo banco;
        CitasRepositoryImpl repo(banco.cliente.get());
        VehiclesRepositoryImpl vehiculos(banco.cliente.get());
        // Only catalogue identifiers and a version typed by hand are sent. The title checked below
        // must therefore join the catalogue's brand, model and year names with that text.
        CrearVehiculoRequest nueva;
        nueva.brandIds = {QStringLiteral("mar-mazda")};
        nueva.modelIds = {QStringLiteral("mod-cx5")};
        nueva.yearIds = {QStringLiteral("anio-cx5-2023")};
        nueva.customTrim = QStringLiteral("Signature");
        const VehiculoCreado creado = esperar(vehiculos.crearVehiculo(nueva));

        const QString fecha = clave(diaEntreSemana());
        // Availability is asked for the unit just created, so the appointment book must already
        // know it.
        const DisponibilidadCitas disponibles = esperar(repo.obtenerDisponibilidad(creado.id, fecha));
        const CasillaCita *libre = primeraLibre(disponibles);
        QVERIFY(libre);
        const Cita cita = esperar(repo.agendarCita(creado.id, TipoCita::lavado, libre->inicio, std::nullopt));
        QVERIFY(cita.vehiculo);
        QCOMPARE(cita.vehiculo->id, creado.id);
        // The reference was given by the inventory on creation, and the appointment must repeat
        // it.
        QCOMPARE(cita.vehiculo->ref, creado.ref);
        QCOMPARE(cita.vehiculo->titulo, QStringLiteral("Mazda CX-5 2023 Signature"));
        QVERIFY(buscar(esperar(repo.obtenerCitas(creado.id)), cita.id));

        // The removal is made through the vehicle repository, and the appointment book has to take
        // notice of it.
        esperar(vehiculos.eliminarVehiculo(QStringLiteral("veh-030")));
        const CasillaCita *otra = primeraLibre(esperar(repo.obtenerDisponibilidad(std::nullopt, fecha)));
        QVERIFY(otra);
        const APIError borrada =
            esperarAPIError(repo.agendarCita(QStringLiteral("veh-030"), TipoCita::taller, otra->inicio, std::nullopt));
        QCOMPARE(borrada.mensaje(), QStringLiteral("No se encontró la unidad."));
    }

    // Follows one consignment through its states: booked, moved, arrived and published. It appears
    // first among the pending ones, then among the received ones, and finally in neither list.
    void consignacionDeInicioAFin()
    {
        BancoDemo banco;
        CitasRepositoryImpl repo(banco.cliente.get());
        const QList<Cita> iniciales = esperar(repo.obtenerConsignaciones());
        QVERIFY(!iniciales.isEmpty());
        bool hayVencida = false;
        for (const Cita &c : iniciales) {
            QCOMPARE(c.tipo, TipoCita::consignacion);
            // The pending list holds only cars that have not arrived. An arrival date is what sets
            // the received ones apart.
            QVERIFY(c.consigna && !c.consigna->llegoEn);
            QVERIFY(c.urlWhatsApp());
            hayVencida = hayVencida || c.estado == QLatin1String("VENCIDA");
        }
        // An overdue appointment stays among the pending ones, and the demo must include at least
        // one so that this state is decoded.
        QVERIFY(hayVencida);
        // Taken before booking, as the base for the last check: arrival adds one to the received
        // list and publishing takes it out again.
        const int recibidasAntes = int(esperar(repo.obtenerConsignacionesRecibidas()).size());
        QVERIFY(recibidasAntes > 0);

        const QString fecha = clave(diaEntreSemana());
        // Kept while its slot is read: the slot points into it.
        const DisponibilidadCitas disponibles = esperar(repo.obtenerDisponibilidad(std::nullopt, fecha));
        const CasillaCita *libre = primeraLibre(disponibles);
        QVERIFY(libre);
        AgendarConsignacionRequest r;
        r.vin = QStringLiteral("3N1AB7AP5KY123456");
        r.tituloAuto = QStringLiteral("Nissan Sentra 2019 Advance");
        r.kilometraje = 61000;
        r.duenoNombre = QStringLiteral("Lucía Prieto");
        r.duenoTelefono = QStringLiteral("6141112233");
        // The start travels as text in this request, so the slot's instant is formatted first.
        r.inicio = formatoInicioISO(libre->inicio);
        r.datosAuto.precio = QStringLiteral("265000");
        const Cita nueva = esperar(repo.agendarConsignacion(r));
        QCOMPARE(nueva.consigna->duenoNombre, QStringLiteral("Lucía Prieto"));
        QCOMPARE(nueva.consigna->datosAuto->precio, QStringLiteral("265000"));
        // The request names no adviser, and the answer must not supply one.
        QVERIFY(!nueva.consigna->asesor);
        QVERIFY(buscar(esperar(repo.obtenerConsignaciones()), nueva.id));

        // Moved to the next free slot.
        const auto otra = esperar(repo.obtenerDisponibilidad(std::nullopt, fecha));
        // The new consignment still holds its own slot, so the first free one in this fresh answer
        // is necessarily a different one.
        const CasillaCita *siguiente = primeraLibre(otra);
        QVERIFY(siguiente);
        const Cita movida = esperar(repo.reagendarConsignacion(nueva.id, siguiente->inicio));
        QCOMPARE(movida.inicio, siguiente->inicio);

        // The car arrives, then it is published.
        const Cita llego = esperar(repo.completarCita(nueva.id));
        // Completing the appointment is what records the arrival, and with it the consignment
        // passes from the pending list to the received one.
        QVERIFY(llego.consigna->llegoEn);
        QVERIFY(!buscar(esperar(repo.obtenerConsignaciones()), nueva.id));
        QVERIFY(buscar(esperar(repo.obtenerConsignacionesRecibidas()), nueva.id));
        const Cita publicada = esperar(repo.marcarConsignacionPublicada(nueva.id, QStringLiteral("veh-040")));
        QCOMPARE(publicada.consigna->vehiculoPublicadoId, QStringLiteral("veh-040"));
        // Equal to the count at the start, because a published consignment no longer awaits
        // anything and leaves the received list.
        QCOMPARE(esperar(repo.obtenerConsignacionesRecibidas()).size(), recibidasAntes);
    }

    void documentosYAsesores()
    {
        BancoDemo banco;
        CitasRepositoryImpl repo(banco.cliente.get());
        QVERIFY(esperar(repo.obtenerAsesoresConsigna()).contains(QStringLiteral("Ana Torres")));
        const auto estandar = esperar(repo.obtenerDocumentosConsigna());
        // Until a list is saved the answer carries the standard documents and says so with this
        // flag; after saving, the flag turns false.
        QCOMPARE(estandar.porDefecto, true);
        QVERIFY(estandar.documentos.size() >= 5);
        const QStringList propios{QStringLiteral("INE"), QStringLiteral("Factura original")};
        const auto guardados = esperar(repo.guardarDocumentosConsigna(propios));
        // Compares the lists as a whole, so the order in which the documents were given must be
        // kept.
        QCOMPARE(guardados.documentos, propios);
        QCOMPARE(guardados.porDefecto, false);
        // Read again in a separate request, to show that the list was stored and not just echoed
        // in the reply to the save.
        QCOMPARE(esperar(repo.obtenerDocumentosConsigna()).documentos, propios);
    }

    void panelDelSocio()
    {
        BancoDemo banco;
        SocioRepository repo(*banco.cliente);
        const auto sesion = esperar(repo.entrar(QStringLiteral("socio@demo.mx"), QStringLiteral("demo"), std::nullopt));
        QCOMPARE(sesion.token, kToken);

        // Without a start date the panel covers the whole history, which the totals below need.
        const PanelSocio p = esperar(repo.obtenerPanel(kToken, std::nullopt));
        QVERIFY(p.resumen.enInventario > 0);
        QVERIFY(p.resumen.vendidas > 0);
        // Each unit counts either as sold or as in inventory, so the two figures together must
        // give the length of the list.
        QCOMPARE(p.resumen.vendidas + p.resumen.enInventario, int(p.unidades.size()));
        QVERIFY(!p.porMes.isEmpty());
        QVERIFY(!p.analisis.marca.isEmpty());
        QVERIFY(!p.cuenta.movimientos.isEmpty());
        // The balance is what corresponds to the partner less what has been paid. Subtracting may
        // fail and gives an optional, hence the wrapped left side.
        QCOMPARE(std::optional<Decimal>(Decimal(p.cuenta.saldo)), Decimal(p.cuenta.corresponde).restar(Decimal(p.cuenta.pagado)));
        // Each movement carries the running balance up to it, so the last one must close at the
        // balance of the account.
        QCOMPARE(Decimal(p.cuenta.movimientos.last().saldo), Decimal(p.cuenta.saldo));
        QVERIFY(unidad(p, QStringLiteral("veh-003")));

        // Every breakdown counts the sales whose profit is known, as the real
        // profit does, each group's average is its profit per car, and the
        // group that leaves the most per car comes first.
        const QList<QPair<const char *, const QList<PanelSocio::Rendimiento> *>> listas{
            {"marca", &p.analisis.marca},   {"modelo", &p.analisis.modelo}, {"anio", &p.analisis.anio},
            {"precio", &p.analisis.precio}, {"tiempo", &p.analisis.tiempo}, {"vendedor", &p.analisis.vendedor}};
        QVERIFY(p.resumen.unidadesIncompletas > 0);
        // The entries point into p.analisis, so p must live until the end of the loop. The name
        // only serves to say which breakdown failed.
        for (const auto &[nombre, lista] : listas) {
            int ventas = 0;
            for (qsizetype i = 0; i < lista->size(); ++i) {
                const PanelSocio::Rendimiento &g = lista->at(i);
                ventas += g.cantidad;
                // Comes before the division below, which needs a count above zero.
                QVERIFY2(g.cantidad > 0, nombre);
                const double promedio = g.ganancia.valor.aDouble() / g.cantidad;
                // The average arrives rounded to cents, so it can be off by up to 0.005; the rest
                // of the margin absorbs floating point error. For example, 100000 among 3 cars is
                // 33333.333..., and 33333.33 differs by about 0.0033.
                QVERIFY2(qAbs(g.gananciaPromedio.valor.aDouble() - promedio) <= 0.006, qPrintable(g.nombre));
                if (i > 0)
                    QVERIFY2(lista->at(i - 1).gananciaPromedio.valor >= g.gananciaPromedio.valor, qPrintable(g.nombre));
            }
            // Each breakdown splits the same sales in another way, so every one must add up to the
            // same number; a sale left out or counted in two groups shows here.
            QVERIFY2(ventas == p.resumen.ventasConGanancia, nombre);
        }

        // A recent period leaves out the older sales.
        const QString hoy = clave(QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("America/Chihuahua")).date());
        // A period that starts today contains no sale of the demo, while the units in inventory do
        // not depend on the period and keep their count.
        const PanelSocio reciente = esperar(repo.obtenerPanel(kToken, hoy));
        QCOMPARE(reciente.resumen.vendidas, 0);
        QCOMPARE(reciente.resumen.enInventario, p.resumen.enInventario);

        // A token other than the demo's must be answered as unauthorised, not with an empty panel.
        QCOMPARE(esperarAPIError(repo.obtenerPanel(QStringLiteral("otro-token"), std::nullopt)).tipo(),
                 APIError::Tipo::NoAutorizado);
    }

    void escriturasDelSocio()
    {
        BancoDemo banco;
        SocioRepository repo(*banco.cliente);
        // The state before any writing; the checks on the payments compare against it.
        const PanelSocio antes = esperar(repo.obtenerPanel(kToken, std::nullopt));

        esperar(repo.registrarPago(kToken, *Decimal::desdeTexto(QStringLiteral("12500.50")),
                                   QDateTime::currentDateTimeUtc(), QStringLiteral("Transferencia SPEI")));
        const PanelSocio conPago = esperar(repo.obtenerPanel(kToken, std::nullopt));
        QCOMPARE(std::optional<Decimal>(Decimal(conPago.cuenta.pagado)), Decimal(antes.cuenta.pagado).sumar(*Decimal::desdeTexto(QStringLiteral("12500.50"))));
        // A copy, since its identifier is needed for the deletion. The payment is dated now, and
        // must therefore be the last movement.
        const PanelSocio::Movimiento pago = conPago.cuenta.movimientos.last();
        QCOMPARE(pago.tipo, "PAGO");
        QCOMPARE(pago.concepto, "Transferencia SPEI");
        // Payments entered through the panel are marked as the partner's own.
        QCOMPARE(pago.registradoPor, QStringLiteral("SOCIO"));
        esperar(repo.eliminarPago(kToken, pago.id));
        // Deleting the payment must restore the exact amount paid before, not just remove the
        // movement from the list.
        QCOMPARE(Decimal(esperar(repo.obtenerPanel(kToken, std::nullopt)).cuenta.pagado), Decimal(antes.cuenta.pagado));
        // Not every identifier is accepted for deletion: unlike the payment made above, this one
        // is answered with BadRequest.
        QCOMPARE(esperarAPIError(repo.eliminarPago(kToken, QStringLiteral("pago-1"))).tipo(), APIError::Tipo::BadRequest);

        // veh-007 has no real cost yet.
        QVERIFY(unidad(antes, QStringLiteral("veh-007"))->faltan.contains(QStringLiteral("Costo real")));
        // Saves the real cost and no commission. The checks below expect the commission to stay
        // empty and yet nothing to be listed as missing, so a commission is not among the data a
        // unit must have.
        esperar(repo.guardarCuenta(kToken, QStringLiteral("veh-007"), Decimal::desdeEntero(320000), std::nullopt));
        esperar(repo.guardarPrecio(kToken, QStringLiteral("veh-007"), Decimal::desdeEntero(359000),
                                   Decimal::desdeEntero(349000)));
        const PanelSocio despues = esperar(repo.obtenerPanel(kToken, std::nullopt));
        const auto *rav4 = unidad(despues, QStringLiteral("veh-007"));
        QCOMPARE(rav4->costoReal, codec::Monto(Decimal::desdeEntero(320000)));
        QVERIFY(!rav4->comision);
        QVERIFY(rav4->faltan.isEmpty());
        // List price and offer must come back each in its own field: 359000 as the list price and
        // 349000 as the published one.
        QCOMPARE(rav4->precioLista, codec::Monto(Decimal::desdeEntero(359000)));
        QCOMPARE(rav4->precioPublicado, codec::Monto(Decimal::desdeEntero(349000)));
        // The offer equals the list price, which is the boundary case: it has to be strictly
        // lower, so 300000 against 300000 is refused.
        const APIError oferta = esperarAPIError(repo.guardarPrecio(kToken, QStringLiteral("veh-007"), Decimal::desdeEntero(300000),
                                                                   Decimal::desdeEntero(300000)));
        QCOMPARE(oferta.tipo(), APIError::Tipo::BadRequest);
        QCOMPARE(oferta.mensaje(), "La oferta debe ser menor que el precio de lista.");

        const AvisosSocio avisos = esperar(repo.obtenerAvisos(kToken));
        // Requires unread notices beforehand; otherwise the zero expected after marking them would
        // prove nothing.
        QVERIFY(avisos.sinLeer > 0);
        esperar(repo.marcarAvisosLeidos(kToken));
        const AvisosSocio leidos = esperar(repo.obtenerAvisos(kToken));
        QCOMPARE(leidos.sinLeer, 0);
        // Besides the counter, each notice must carry the date on which it was read.
        for (const auto &a : leidos.avisos)
            QVERIFY(a.leidoEn);

        // Nothing is read back afterwards, so these two calls only check that registering and
        // removing a device are answered properly.
        esperar(repo.registrarDispositivo(kToken, QStringLiteral("a1b2c3")));
        esperar(repo.eliminarDispositivo(kToken, QStringLiteral("a1b2c3")));
    }

    void fotosDelPanelSeVen()
    {
        BancoDemo banco;
        SocioRepository repo(*banco.cliente);
        const PanelSocio p = esperar(repo.obtenerPanel(kToken, std::nullopt));
        const auto *jetta = unidad(p, QStringLiteral("veh-003"));
        // The conditions run from left to right, so a missing unit or a missing sheet stops the
        // test before its photos are touched.
        QVERIFY(jetta && jetta->ficha && !jetta->ficha->fotos.isEmpty());
        QNetworkAccessManager red;
        // Photo and thumbnail are separate addresses, and both must deliver an image that can be
        // decoded.
        for (const QUrl &url : {jetta->ficha->fotos[0].url, jetta->ficha->fotos[0].miniatura}) {
            // Declared after the manager and inside the loop, so each reply is destroyed before
            // the next request and before the manager.
            std::unique_ptr<QNetworkReply> r(red.get(QNetworkRequest(url)));
            // Polls while the event loop runs, which lets the download advance; a reply that never
            // finishes fails the test after the macro's time limit.
            QTRY_VERIFY(r->isFinished());
            QVERIFY(!QImage::fromData(r->readAll()).isNull());
        }
    }
};

VELOCARA_TEST_MAIN(TestDemoApiCitas)

} // namespace tst_demoapicitas

#include "tst_demoapicitas.moc"
