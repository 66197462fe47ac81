/*
 * Exercises the list of a workshop's pending matters, the reminders for its appointments and the
 * centre that recomputes the list, against a store opened in a temporary folder. Before each test
 * init() opens a new store, deletes the settings file and clears the recorded notices, so the
 * tests do not lean on one another. The notification output is replaced once by lambdas that write
 * into the fixture: a test reads shown notices from m_mostrados and takes the service away through
 * m_hayServicio. Where time matters, the moment is passed in as an argument, so days and hours can
 * be checked exactly.
 */
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "Enumeraciones.h"
#include "EspacioTaller.h"
#include "Pendientes.h"
#include "Sesion.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace tst_pendientes {

using namespace Varteko;

namespace {
// Splits an instant into the date and time texts an appointment carries. Seconds are lost, since
// the time is written as HH:mm.
Cita citaEn(const QDateTime &t, const QString &estado, const QString &nombre = QStringLiteral("Ana"))
{
    Cita c;
    c.id = QUuid::createUuid();
    // The texts follow the wall clock of Mexico City whatever zone t is in: 18:00 UTC becomes
    // 12:00 where the offset is six hours. Formatting t directly could even give another day.
    const QDateTime mx = t.toTimeZone(QTimeZone("America/Mexico_City"));
    c.fecha = mx.date().toString(QStringLiteral("yyyy-MM-dd"));
    c.hora = mx.time().toString(QStringLiteral("HH:mm"));
    c.nombre = nombre;
    c.servicio = QStringLiteral("Afinación");
    c.estado = estado;
    c.origen = QStringLiteral("web");
    return c;
}
} // namespace

// Qt Test runs the private slots as tests, with initTestCase() once at the start and init() before
// each of the others.
class TstPendientes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so the store is destroyed before the folder that holds its file is
    // deleted.
    std::unique_ptr<AlmacenTaller> m_almacen;
    // The empty path is a placeholder until initTestCase() assigns the settings file in m_dir.
    AjustesTaller m_ajustes{QString()};
    // One entry for each notice shown, as id, title and body, in that order.
    QList<QStringList> m_mostrados;
    // Read by the output lambda at each query, so a change takes effect at once.
    bool m_hayServicio = true;

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        m_ajustes = AjustesTaller(m_dir.filePath(QStringLiteral("Ajustes.json")));
        Notificaciones::establecerSalida({[this] { return m_hayServicio; },
                                          [this](const QString &i, const QString &t, const QString &c, const QVariantMap &) {
                                              m_mostrados.append({i, t, c});
                                          }});
    }

    void init()
    {
        // The time in the name keeps the stores apart in the shared folder. A new store also
        // restarts the order numbers, and reglas() counts on its first order being 1001.
        m_almacen = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("t%1.store").arg(QDateTime::currentMSecsSinceEpoch())));
        // The settings object lives through all the tests, and reglas() leaves the purchases
        // switch off in this file.
        QFile::remove(m_ajustes.ruta());
        m_mostrados.clear();
        m_hayServicio = true;
    }

    void reglas()
    {
        // Noon leaves room on both sides: the appointments at minus one hour and plus two hours,
        // 11:00 and 14:00, still fall on today.
        const QDateTime ahora = momentoTaller(hoyTaller(), QTime(12, 0));
        Orden lista = Orden::nueva(0, TipoServicio::servicio, ahora.addDays(-5));
        lista.marca = QStringLiteral("Nissan");
        lista.clienteNombre = QStringLiteral("Luis");
        // The title checked below counts 3 days from this change of state, not 5 from the
        // creation. The promised date has passed too, yet a ready order gets no second entry as
        // overdue.
        lista.setEstado(EstadoOrden::listo, ahora.addDays(-3));
        lista.fechaPromesa = ahora.addDays(-1);
        m_almacen->crearOrden(lista);
        Orden vencida = Orden::nueva(0, TipoServicio::reparacion, ahora.addDays(-2));
        // One minute past the promised time is already enough to be overdue.
        vencida.fechaPromesa = ahora.addSecs(-60);
        m_almacen->crearOrden(vencida);
        Orden garantia = Orden::nueva(0, TipoServicio::garantiaTavri, ahora.addDays(-4));
        garantia.setEstado(EstadoOrden::diagnostico, ahora.addDays(-4));
        m_almacen->crearOrden(garantia);
        Orden reportada = Orden::nueva(0, TipoServicio::garantiaTavri, ahora.addDays(-4));
        // The two days without authorisation are counted from here, not from the order's creation
        // four days ago.
        reportada.setEstadoReclamo(EstadoReclamo::reportado, ahora.addDays(-2));
        reportada.numeroReclamo = QStringLiteral("TV-1");
        m_almacen->crearOrden(reportada);
        Orden facturada = Orden::nueva(0, TipoServicio::garantiaTavri, ahora.addDays(-30));
        facturada.setEstado(EstadoOrden::entregado, ahora.addDays(-20));
        // The wait for payment runs from the claim's change, 15 days ago, not from the delivery 20
        // days ago. A delivered order therefore stays listed while its claim is unpaid.
        facturada.setEstadoReclamo(EstadoReclamo::facturado, ahora.addDays(-15));
        m_almacen->crearOrden(facturada);
        for (int i = 0; i < 5; ++i) {
            Compra c;
            c.descripcion = QStringLiteral("Pieza %1").arg(i);
            // Request times one second apart give the five purchases a definite order, on which
            // the text "Pieza 0, Pieza 1, Pieza 2" depends.
            c.fechaSolicitud = ahora.addSecs(i);
            m_almacen->guardar(c);
        }
        Compra pedida;
        pedida.descripcion = QStringLiteral("Sensor");
        pedida.estadoRaw = QStringLiteral("Pedida");
        pedida.fechaSolicitud = ahora.addDays(-5);
        // The days without arrival count from the order to the supplier, 3, not from the request,
        // 5.
        pedida.fechaPedido = ahora.addDays(-3);
        m_almacen->guardar(pedida);
        // Nothing in stock and the minimum left at its default: that is enough to be listed for
        // restocking.
        ArticuloAlmacen a{0, QStringLiteral("Aceite"), {}, QStringLiteral("l"), Cantidad::unidades(0), {}, {}, {}};
        m_almacen->guardar(a);
        // Three of these five may reach the list, at positions 0 to 2, because p[3] is already
        // order 1001. The one at 11:00 must come first and be urgent although its hour has passed.
        const QList<Cita> citas{citaEn(ahora.addSecs(-3600), QStringLiteral("pendiente"), QStringLiteral("Hoy pasada")),
                                citaEn(ahora.addDays(-1), QStringLiteral("pendiente")),
                                citaEn(ahora.addDays(2), QStringLiteral("???"), QStringLiteral("Pasado mañana")),
                                citaEn(ahora.addSecs(7200), QStringLiteral("confirmada"), QStringLiteral("Confirmada")),
                                citaEn(ahora.addDays(1), QStringLiteral("cancelada"))};

        const QList<Pendiente> p = calcularPendientes(*m_almacen, citas, m_ajustes, ahora);
        QStringList ids;
        for (const Pendiente &x : p)
            ids.append(x.id + (x.urgente ? QStringLiteral("!") : QString()));
        // 3 appointments, 2 ordinary orders, 3 warranty claims, 1 entry for the five unordered
        // pieces, 1 for the late sensor and 1 for stock make 11.
        QCOMPARE(ids.size(), 11);
        QCOMPARE(p[0].titulo, QStringLiteral("Confirmar cita de Hoy pasada"));
        QVERIFY(p[0].detalle.startsWith(QStringLiteral("Hoy ")));
        QVERIFY(p[0].urgente);
        QVERIFY(!p[1].urgente);
        QVERIFY(p[2].titulo.startsWith(QStringLiteral("Cita hoy ")));
        QCOMPARE(p[3].id, QStringLiteral("orden.1001.listo"));
        QCOMPARE(p[3].titulo, QStringLiteral("Sin recoger hace 3 días"));
        QVERIFY(p[3].urgente);
        QCOMPARE(p[4].id, QStringLiteral("orden.1002.vencida"));
        QCOMPARE(p[5].titulo, QStringLiteral("Reportar reclamo a Tavri"));
        QCOMPARE(p[6].titulo, QStringLiteral("Tavri sin autorizar (2 días)"));
        QVERIFY(p[6].detalle.endsWith(QStringLiteral(" · TV-1")));
        QCOMPARE(p[7].titulo, QStringLiteral("Pago de Tavri pendiente (15 días)"));
        QCOMPARE(p[8].titulo, QStringLiteral("5 piezas por pedir"));
        // The title counts all five pieces, while the detail names the first three.
        QCOMPARE(p[8].detalle, QStringLiteral("Pieza 0, Pieza 1, Pieza 2"));
        QCOMPARE(p[9].titulo, QStringLiteral("Pieza sin llegar (3 días)"));
        QVERIFY(p[9].detalle.endsWith(QStringLiteral("sin proveedor")));
        QCOMPARE(p[9].destino.tipo, Destino::Tipo::compras);
        QCOMPARE(p[10].titulo, QStringLiteral("1 artículo por surtir"));
        QCOMPARE(p[10].detalle, QStringLiteral("Aceite (0)"));

        // The purchases switch hides purchases and stock only.
        m_ajustes.setAvisoActivo(QStringLiteral("compras"), false);
        // The 11 entries lose the two about purchases and the one about stock.
        QCOMPARE(calcularPendientes(*m_almacen, citas, m_ajustes, ahora).size(), 8);

        // The summary: urgent first, at most eight.
        const ResumenPendientes r = ResumenPendientes::de(p, QStringLiteral("Taller"), ahora);
        // The totals describe the whole list, even though the items are cut to eight.
        QCOMPARE(r.total, 11);
        QCOMPARE(r.urgentes, int(std::count_if(p.begin(), p.end(), [](const Pendiente &x) { return x.urgente; })));
        QCOMPARE(r.items.size(), 8);
        QVERIFY(r.items.first().urgente);
        // The folder "compartido" does not exist yet, so saving has to create it.
        const QString ruta = m_dir.filePath(QStringLiteral("compartido/pendientes.json"));
        r.guardar(ruta);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        QCOMPARE(o.value(QStringLiteral("total")).toInt(), 11);
        QCOMPARE(o.value(QStringLiteral("items")).toArray().size(), 8);
    }

    void recordatorios()
    {
        const QDateTime mediodia = momentoTaller(hoyTaller(), QTime(12, 0));
        const Cita manana = citaEn(momentoTaller(hoyTaller().addDays(1), QTime(9, 0)), QStringLiteral("pendiente"));
        QList<Notificaciones::Recordatorio> r = Notificaciones::proximosAvisos(*m_almacen, {manana}, mediodia);
        // One appointment tomorrow at 09:00 yields three reminders: one an hour before it, one
        // today at 17:00 to confirm it, and one with the day's count.
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].fecha, momentoTaller(hoyTaller().addDays(1), QTime(8, 0)));
        QCOMPARE(r[1].fecha, momentoTaller(hoyTaller(), QTime(17, 0)));
        QCOMPARE(r[2].titulo, QStringLiteral("Hoy tienes 1 cita"));
        // Seen at 20:00, the confirmation reminder comes at 10:00 tomorrow.
        const QDateTime noche = momentoTaller(hoyTaller(), QTime(20, 0));
        r = Notificaciones::proximosAvisos(*m_almacen, {manana}, noche);
        QCOMPARE(r[1].fecha, momentoTaller(hoyTaller().addDays(1), QTime(10, 0)));
        // An unreadable date gives no reminder at all.
        Cita rota = manana;
        rota.fecha = QStringLiteral("??");
        QVERIFY(Notificaciones::proximosAvisos(*m_almacen, {rota}, mediodia).isEmpty());

        ProgramadorRecordatorios programador(*m_almacen);
        QList<Notificaciones::Recordatorio> muchos;
        const QDateTime ahora = QDateTime::currentDateTime();
        // Built in reverse: x.0 is due in 75 hours and x.74 in one.
        for (int i = 0; i < 75; ++i)
            muchos.append({QStringLiteral("x.%1").arg(i), CategoriaAviso::ordenes, QStringLiteral("T"), QStringLiteral("C"),
                           ahora.addSecs(3600 * (75 - i)), Destino::orden(i)});
        QSignalSpy guardado(m_almacen.get(), &AlmacenTaller::guardado);
        programador.reprogramar(muchos, m_ajustes, ahora);
        // At most 60 are kept. With x.74 in first place the list must be sorted before it is cut;
        // cutting first would drop x.74, the last one given.
        QCOMPARE(programador.pendientes().size(), 60);
        QCOMPARE(programador.pendientes().first().id, QStringLiteral("x.74"));
        QCOMPARE(guardado.count(), 0); // bookkeeping, not a change of records
        // Without a notification service nothing is replaced.
        m_hayServicio = false;
        // With the service present an empty list would clear the schedule; without it the 60 from
        // before must stay.
        programador.reprogramar({}, m_ajustes, ahora);
        QCOMPARE(programador.pendientes().size(), 60);
        m_hayServicio = true;
        // A switched-off category is not scheduled.
        m_ajustes.setAvisoActivo(QStringLiteral("ordenes"), false);
        programador.reprogramar(muchos, m_ajustes, ahora);
        QVERIFY(programador.pendientes().isEmpty());
        m_ajustes.setAvisoActivo(QStringLiteral("ordenes"), true);
        // Due reminders are shown once, by the wall clock.
        programador.reprogramar(muchos.mid(74), m_ajustes, ahora);
        // A minute past the due time the reminder is shown; the second call, another minute later,
        // must not find it again.
        programador.revisar(ahora.addSecs(3600 + 60));
        QCOMPARE(m_mostrados.size(), 1);
        QCOMPARE(m_mostrados.first().first(), QStringLiteral("x.74"));
        programador.revisar(ahora.addSecs(3600 + 120));
        QCOMPARE(m_mostrados.size(), 1);
    }

    void centroConEspera()
    {
        CentroAvisos::Fuentes f;
        // The centre holds a bare pointer to the store. As a local object it is gone before the
        // next init() replaces that store.
        f.almacen = m_almacen.get();
        f.ajustes = m_ajustes;
        f.rutaResumen = m_dir.filePath(QStringLiteral("resumen.json"));
        f.nombreTaller = [] { return QStringLiteral("Taller"); };
        CentroAvisos centro(f);
        QSignalSpy refrescado(&centro, &CentroAvisos::refrescado);
        // The second call arrives 100 ms after the first and must join the computation already
        // waiting. A centre that computed sooner than that would announce itself twice.
        centro.refrescar();
        QTest::qWait(100);
        centro.refrescar();
        QVERIFY(refrescado.wait(pruebas::kEspera));
        // One computation for the burst, and nothing else waiting.
        QCOMPARE(refrescado.count(), 1);
        QVERIFY(!centro.esperando());
        QCOMPARE(centro.urgentes(), 0);
        QVERIFY(QFile::exists(f.rutaResumen));
        // Low stock raises its notice once, through the store's hook.
        m_almacen->alQuedarPorSurtir = [this](const QString &n, Cantidad e, const QString &u) {
            Notificaciones::avisarPorSurtir(n, e, u, m_ajustes);
        };
        // From here each save asks for a refresh by itself, so the test no longer calls
        // refrescar() for the changes below.
        connect(m_almacen.get(), &AlmacenTaller::guardado, &centro, &CentroAvisos::refrescar);
        const Orden o = m_almacen->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        ArticuloAlmacen a{0, QStringLiteral("Filtro"), {}, QStringLiteral("pza"), Cantidad::unidades(5),
                          Cantidad::unidades(2), {}, {}};
        // The article starts with id 0; the next line relies on a.id holding the number given on
        // saving.
        m_almacen->guardar(a);
        // The amount is in thousandths: 3500 is 3.5, and 5 - 3.5 = 1.5 falls below the minimum of
        // 2, which sets off the hook.
        m_almacen->usarEnOrden(a.id, o.id, Cantidad::milesimas(3500), {}, Pagador::cliente);
        QCOMPARE(m_mostrados.size(), 1);
        QCOMPARE(m_mostrados.first().at(0), QStringLiteral("ahora.minimo.Filtro"));
        QCOMPARE(m_mostrados.first().at(2), QStringLiteral("Filtro: quedan 1.5 (pza); solicita la compra."));
        QVERIFY(refrescado.wait(pruebas::kEspera));
        // The filter is the single entry; the repair order just created adds none.
        QCOMPARE(centro.pendientes().size(), 1);
    }

    // Signing out removes the workshop's waiting reminders; a store that
    // fails meanwhile does not stop the sign-out (nor escape from it).
    void cerrarSesionConElAlmacenFallando()
    {
        EspacioTaller espacio;
        // The process number keeps runs at the same time from sharing a workshop id.
        espacio.setTallerId(QStringLiteral("cierre-%1").arg(QCoreApplication::applicationPid()));
        espacio.setNombre(QStringLiteral("Taller"));
        espacio.abrir();
        QVERIFY(espacio.almacen());
        {
            // The inner block ends the query's life before the sign-out works on the same
            // database.
            QSqlQuery q(espacio.almacen()->db());
            QVERIFY(q.exec(QStringLiteral(
                "CREATE TRIGGER falla BEFORE DELETE ON recordatorio BEGIN SELECT RAISE(ABORT, 'disco'); END")));
            // SQLite runs a trigger for each affected row, so the deletion needs a row to fail on;
            // with an empty table it would simply succeed.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO recordatorio (id, fecha, titulo, cuerpo, destino) "
                                          "VALUES ('x', 0, 'T', 'C', '{}')")));
        }
        // The session is opened with the id of the space above, so that its store is the one the
        // sign-out has to deal with.
        Sesion::shared().iniciar(TallerCuenta{espacio.tallerId(), QStringLiteral("Taller")}, QStringLiteral("t@x.mx"));
        Sesion::shared().cerrar();
        // The sign-out went through to its end.
        QVERIFY(!Sesion::shared().taller());
        QVERIFY(!Sesion::tallerIdGuardado());
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstPendientes)

} // namespace tst_pendientes

#include "tst_pendientes.moc"
