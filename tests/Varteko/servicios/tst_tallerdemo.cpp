#include "AgendaCitas.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "BuscadorVIN.h"
#include "Enumeraciones.h"
#include "Semilla.h"
#include "ServidorDemo.h"
#include "Servidor.h"
#include "Sesion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

namespace tst_tallerdemo {

using namespace Varteko;

namespace {
// The first day on or after `desde` that falls on `diaSemana` (1 Monday … 7 Sunday).
QDate siguiente(QDate desde, int diaSemana)
{
    while (desde.dayOfWeek() != diaSemana)
        desde = desde.addDays(1);
    return desde;
}

QString textoDeDia(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A moment of the workshop's own clock (Mexico City).
QDateTime enElTaller(const QDate &dia, int hora, int minuto)
{
    return QDateTime(dia, QTime(hora, minuto), QTimeZone(QByteArrayLiteral("America/Mexico_City")));
}

// Wednesday 10 March 2027, a working week: Monday the 8th … Sunday the 14th.
const QDate kMiercoles(2027, 3, 10);

// "HH:mm" (seconds left out) of an appointment.
QString horaDe(const QJsonObject &cita)
{
    return cita.value(QStringLiteral("hora")).toString().left(5);
}
} // namespace

// The demo workshop answers as a workshop server does: what it decodes is a
// VIN the reception takes, its free hours follow the calendar and what is
// booked, and what its sample data names exists.
class TstTallerDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ServidorDemo> m_demo;

    QJsonObject semilla() const { return QJsonDocument::fromJson(semillaTallerDemo()).object(); }

    // The reply to one request through the workshop's own client, or the
    // server's refusal as the screens show it.
    std::pair<QByteArray, QString> pedir(const QString &metodo, const QString &ruta,
                                         const QList<QPair<QString, QString>> &consulta, const QJsonObject &cuerpo = {})
    {
        std::optional<QByteArray> bytes;
        if (!cuerpo.isEmpty())
            bytes = QJsonDocument(cuerpo).toJson(QJsonDocument::Compact);
        try {
            return {esperar(Servidor::shared().enviar(metodo, ruta, consulta, bytes)), QString()};
        } catch (const ErrorTaller &e) {
            return {QByteArray(), e.descripcion()};
        }
    }
    QStringList horas(const QDate &dia)
    {
        AgendaCitas agenda(TallerCuenta{QStringLiteral("taller-demo"), QStringLiteral("Taller")},
                           AjustesTaller(m_dir.filePath(QStringLiteral("Ajustes.json"))), Servidor::shared());
        QStringList r;
        for (const AgendaCitas::HoraLibre &h : esperar(agenda.horasLibres(dia)))
            r.append(QStringLiteral("%1/%2").arg(h.hora).arg(h.lugares));
        return r;
    }
    // A new demo server whose clock stands at `ahora` (the computer's when none).
    bool conReloj(const QDateTime &ahora)
    {
        RelojDemo reloj;
        if (ahora.isValid())
            reloj = [ahora] { return ahora; };
        m_demo = std::make_unique<ServidorDemo>(reloj);
        if (!m_demo->escuchar())
            return false;
        Servidor::shared().setUrlBase(m_demo->base());
        Servidor::shared().setCredenciales(Credenciales{QStringLiteral("taller-key"), QStringLiteral("taller-secret")});
        return true;
    }
    QJsonArray citas()
    {
        return QJsonDocument::fromJson(pedir("GET", QStringLiteral("taller/citas"), {}).first).array();
    }
    QJsonObject citaDe(const QString &nombre)
    {
        for (const QJsonValue &v : citas())
            if (v.toObject().value(QStringLiteral("nombre")).toString() == nombre)
                return v.toObject();
        return {};
    }
    // The raw hours of a day as the server answers them, "hora/lugares".
    QStringList horasDelServidor(const QDate &dia)
    {
        const auto [cuerpo, falla] = pedir(QStringLiteral("GET"), QStringLiteral("taller/disponibilidad"),
                                           {{QStringLiteral("fecha"), textoDeDia(dia)}});
        QStringList r;
        for (const QJsonValue &h : QJsonDocument::fromJson(cuerpo).object().value(QStringLiteral("horas")).toArray())
            r.append(QStringLiteral("%1/%2").arg(h[QStringLiteral("hora")].toString()).arg(h[QStringLiteral("lugares")].toInt()));
        return r;
    }
    QJsonObject cita(const QDate &dia, const QString &hora)
    {
        return {{"fecha", textoDeDia(dia)}, {"hora", hora}, {"nombre", "Pedro Gómez"}, {"telefono", "6145551234"},
                {"servicio", "Servicio / mantenimiento"}};
    }

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        Sesion::establecerCarpetaBase(m_dir.path());
    }

    // A fresh demo server each time: what one test books stays out of the next.
    void init() { QVERIFY(conReloj({})); }

    // Every VIN the demo workshop's catalogue decodes, and every VIN of its
    // sample orders, carries its check digit.
    void vinsConDigitoVerificador()
    {
        const std::unique_ptr<AlmacenTaller> almacen = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("vins.store")));
        QStringList vins;
        for (const QJsonValue &o : semilla().value(QStringLiteral("ordenes")).toArray())
            vins.append(o.toObject().value(QStringLiteral("vin")).toString());
        QVERIFY(!vins.isEmpty());
        for (const QString &vin : {QStringLiteral("MRHGM6643KP445566"), QStringLiteral("3VWFE21C34M000123")}) {
            const std::optional<DatosVehiculo> datos = esperar(BuscadorVIN::buscar(vin, almacen.get()));
            QVERIFY2(datos && !datos->marca.isEmpty(), qPrintable(vin));
            vins.append(vin);
        }
        for (const QString &vin : std::as_const(vins))
            QVERIFY2(BuscadorVIN::vinValido(vin), qPrintable(vin));
    }

    // The appointment already taken in names an order of the sample: same
    // customer, car and plates.
    void citaRecibidaTieneSuOrden()
    {
        const std::unique_ptr<AlmacenTaller> almacen = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("semilla.store")));
        sembrar(*almacen, semillaTallerDemo());
        const QJsonArray citas = QJsonDocument::fromJson(pedir("GET", QStringLiteral("taller/citas"), {}).first).array();
        int conOrden = 0;
        for (const QJsonValue &v : citas) {
            const QJsonObject c = v.toObject();
            if (!c.contains(QStringLiteral("folioOrden")))
                continue;
            ++conOrden;
            const std::optional<Orden> o = almacen->ordenPorFolio(c.value(QStringLiteral("folioOrden")).toInteger());
            QVERIFY2(o, qPrintable(c.value(QStringLiteral("nombre")).toString()));
            QCOMPARE(o->clienteNombre, c.value(QStringLiteral("nombre")).toString());
            QCOMPARE(o->placas, c.value(QStringLiteral("placas")).toString());
            QCOMPARE(o->marca, c.value(QStringLiteral("marca")).toString());
            QCOMPARE(o->modelo, c.value(QStringLiteral("modelo")).toString());
        }
        QVERIFY(conOrden > 0);
    }

    // Free hours by day: the opening hours on weekdays and Saturdays, none on
    // a Sunday or a past day; a date that is no day is refused.
    void horasSegunElDia_data()
    {
        const QDate hoy = hoyTaller();
        // A week ahead: beyond the sample's appointments, which take places.
        const QDate lejos = hoy.addDays(7);
        QStringList entreSemana, sabado;
        for (int h = 9; h < 18; ++h)
            entreSemana.append(QStringLiteral("%1:00/2").arg(h, 2, 10, QLatin1Char('0')));
        for (int h = 9; h < 14; ++h)
            sabado.append(QStringLiteral("%1:00/2").arg(h, 2, 10, QLatin1Char('0')));
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QString>("error");
        QTest::newRow("lunes") << textoDeDia(siguiente(lejos, 1)) << entreSemana << QString();
        QTest::newRow("viernes") << textoDeDia(siguiente(lejos, 5)) << entreSemana << QString();
        QTest::newRow("sábado") << textoDeDia(siguiente(lejos, 6)) << sabado << QString();
        QTest::newRow("domingo") << textoDeDia(siguiente(lejos, 7)) << QStringList() << QString();
        QTest::newRow("ayer") << textoDeDia(hoy.addDays(-1)) << QStringList() << QString();
        QTest::newRow("hace un año") << textoDeDia(hoy.addYears(-1)) << QStringList() << QString();
        QTest::newRow("30 de febrero") << QStringLiteral("2027-02-30") << QStringList() << "La fecha no es válida.";
        QTest::newRow("texto") << QStringLiteral("mañana") << QStringList() << "La fecha no es válida.";
        QTest::newRow("sin fecha") << QString() << QStringList() << "La fecha no es válida.";
    }
    void horasSegunElDia()
    {
        QFETCH(QString, fecha);
        QFETCH(QStringList, esperadas);
        QFETCH(QString, error);
        QList<QPair<QString, QString>> consulta;
        if (!fecha.isNull())
            consulta.append({QStringLiteral("fecha"), fecha});
        const auto [cuerpo, falla] = pedir(QStringLiteral("GET"), QStringLiteral("taller/disponibilidad"), consulta);
        QCOMPARE(falla, error);
        QStringList recibidas;
        for (const QJsonValue &h : QJsonDocument::fromJson(cuerpo).object().value(QStringLiteral("horas")).toArray())
            recibidas.append(QStringLiteral("%1/%2").arg(h[QStringLiteral("hora")].toString()).arg(h[QStringLiteral("lugares")].toInt()));
        QCOMPARE(recibidas, esperadas);
    }

    // Booking and moving: each booking takes a place; a full hour, a past day,
    // a Sunday or an hour out of the opening hours is refused with the
    // server's reason, and the appointments stay as they were.
    void reservasYCambiosRechazados()
    {
        const QDate lunes = siguiente(hoyTaller().addDays(7), 1);
        QCOMPARE(horas(lunes).at(1), QStringLiteral("10:00/2"));
        QCOMPARE(pedir("POST", QStringLiteral("taller/citas"), {}, cita(lunes, QStringLiteral("10:00"))).second, QString());
        QCOMPARE(horas(lunes).at(1), QStringLiteral("10:00/1"));
        QCOMPARE(pedir("POST", QStringLiteral("taller/citas"), {}, cita(lunes, QStringLiteral("10:00"))).second, QString());
        // Full: the picker leaves it out, and the server refuses it.
        QVERIFY(!horas(lunes).join(QLatin1Char(' ')).contains(QStringLiteral("10:00")));
        const QString ocupada = QStringLiteral("Esa hora ya está ocupada. Elige otra.");
        QCOMPARE(pedir("POST", QStringLiteral("taller/citas"), {}, cita(lunes, QStringLiteral("10:00"))).second, ocupada);

        const std::pair<QDate, QString> rechazos[] = {
            {hoyTaller().addDays(-1), QStringLiteral("No se pueden agendar citas en días pasados.")},
            {siguiente(lunes, 7), QStringLiteral("El taller no da servicio en ese horario.")},
        };
        for (const auto &[dia, motivo] : rechazos)
            QCOMPARE(pedir("POST", QStringLiteral("taller/citas"), {}, cita(dia, QStringLiteral("10:00"))).second, motivo);
        QCOMPARE(pedir("POST", QStringLiteral("taller/citas"), {}, cita(lunes, QStringLiteral("19:00"))).second,
                 QStringLiteral("El taller no da servicio en ese horario."));

        // Moving a sample appointment: to the full hour or a past day is
        // refused and changes nothing; to a free hour goes through.
        const QJsonObject jorge = citaDe(QStringLiteral("Jorge Ramírez"));
        const QString ruta = QStringLiteral("taller/citas/") + jorge.value(QStringLiteral("id")).toString();
        const QJsonObject aLaOcupada{{"fecha", textoDeDia(lunes)}, {"hora", "10:00"}};
        QCOMPARE(pedir("PATCH", ruta, {}, aLaOcupada).second, ocupada);
        const QJsonObject alPasado{{"fecha", textoDeDia(hoyTaller().addDays(-2))}, {"hora", "10:00"}};
        QCOMPARE(pedir("PATCH", ruta, {}, alPasado).second, QStringLiteral("No se pueden agendar citas en días pasados."));
        QCOMPARE(citaDe(QStringLiteral("Jorge Ramírez")), jorge);
        const QJsonObject aLibre{{"fecha", textoDeDia(lunes)}, {"hora", "11:00"}};
        QCOMPARE(pedir("PATCH", ruta, {}, aLibre).second, QString());
        QCOMPARE(citaDe(QStringLiteral("Jorge Ramírez")).value(QStringLiteral("hora")).toString(), QStringLiteral("11:00"));
        QCOMPARE(horas(lunes).at(1), QStringLiteral("11:00/1"));
    }

    // Today's hours already begun have no places: the picker leaves them
    // out and a booking there is refused; the hours still to come are free.
    void horasPasadasDeHoy_data()
    {
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QStringList>("delServidor");
        QTest::addColumn<QString>("pasada");
        QTest::addColumn<QString>("libre");
        const QStringList entreSemana{"09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00"};
        const auto marcar = [](const QStringList &horas, int pasadas) {
            QStringList r;
            for (int i = 0; i < horas.size(); ++i)
                r << horas.at(i) + (i < pasadas ? QStringLiteral("/0") : QStringLiteral("/2"));
            return r;
        };
        QTest::newRow("miércoles 11:09") << enElTaller(kMiercoles, 11, 9) << marcar(entreSemana, 3) << "11:00" << "12:00";
        QTest::newRow("miércoles 8:30") << enElTaller(kMiercoles, 8, 30) << marcar(entreSemana, 0) << QString() << "09:00";
        QTest::newRow("miércoles 12:00 en punto") << enElTaller(kMiercoles, 12, 0) << marcar(entreSemana, 4) << "12:00" << "13:00";
        QTest::newRow("miércoles 17:45") << enElTaller(kMiercoles, 17, 45) << marcar(entreSemana, 9) << "17:00" << QString();
        QTest::newRow("sábado 13:59") << enElTaller(kMiercoles.addDays(3), 13, 59)
                                      << marcar({"09:00", "10:00", "11:00", "12:00", "13:00"}, 5) << "13:00" << QString();
    }
    void horasPasadasDeHoy()
    {
        QFETCH(QDateTime, ahora);
        QFETCH(QStringList, delServidor);
        QFETCH(QString, pasada);
        QFETCH(QString, libre);
        QVERIFY(conReloj(ahora));
        const QDate hoy = ahora.date();
        QCOMPARE(horasDelServidor(hoy), delServidor);
        QStringList ofrecidas;
        for (const QString &h : delServidor)
            if (!h.endsWith(QLatin1String("/0")))
                ofrecidas << h;
        QCOMPARE(horas(hoy), ofrecidas);
        if (!pasada.isEmpty())
            QCOMPARE(pedir("POST", QStringLiteral("taller/citas"), {}, cita(hoy, pasada)).second,
                     QStringLiteral("Esa hora ya pasó. Elige otra."));
        if (!libre.isEmpty())
            QCOMPARE(pedir("POST", QStringLiteral("taller/citas"), {}, cita(hoy, libre)).second, QString());
        // Moving there is refused alike.
        if (!pasada.isEmpty()) {
            const QJsonObject jorge = citaDe(QStringLiteral("Jorge Ramírez"));
            const QJsonObject aLaPasada{{"fecha", textoDeDia(hoy)}, {"hora", pasada}};
            QCOMPARE(pedir("PATCH", QStringLiteral("taller/citas/") + jorge.value(QStringLiteral("id")).toString(), {}, aLaPasada).second,
                     QStringLiteral("Esa hora ya pasó. Elige otra."));
            QCOMPARE(citaDe(QStringLiteral("Jorge Ramírez")), jorge);
        }
    }

    // Whatever the day and hour the demo starts at, each of its sample
    // appointments falls on a day and hour the workshop is open: the coming
    // ones from today on, the one already taken in before today.
    void citasDeMuestraEnDiasAbiertos_data()
    {
        QTest::addColumn<QDateTime>("ahora");
        for (int d = 0; d < 7; ++d)
            for (int h : {8, 15, 20}) {
                const QDate dia = kMiercoles.addDays(d - 2);
                QTest::addRow("%s %d:00", qPrintable(dia.toString(QStringLiteral("dddd"))), h) << enElTaller(dia, h, 0);
            }
    }
    void citasDeMuestraEnDiasAbiertos()
    {
        QFETCH(QDateTime, ahora);
        QVERIFY(conReloj(ahora));
        const QJsonArray lista = citas();
        QCOMPARE(lista.size(), 4);
        for (const QJsonValue &v : lista) {
            const QJsonObject c = v.toObject();
            const QDate dia = QDate::fromString(c.value(QStringLiteral("fecha")).toString(), QStringLiteral("yyyy-MM-dd"));
            const QString nombre = c.value(QStringLiteral("nombre")).toString();
            const QTime hora = QTime::fromString(horaDe(c), QStringLiteral("HH:mm"));
            QVERIFY2(dia.dayOfWeek() != Qt::Sunday, qPrintable(nombre));
            const QTime cierre(dia.dayOfWeek() == Qt::Saturday ? 14 : 18, 0);
            QVERIFY2(hora >= QTime(9, 0) && hora < cierre, qPrintable(nombre + QLatin1Char(' ') + horaDe(c)));
            if (c.contains(QStringLiteral("folioOrden")))
                QVERIFY2(dia < ahora.date(), qPrintable(nombre));
            else
                QVERIFY2(dia >= ahora.date(), qPrintable(nombre));
        }
    }

    // The appointments come by day and, within a day, by hour, also those
    // booked later at an earlier hour.
    void citasPorDiaYHora()
    {
        QVERIFY(conReloj(enElTaller(kMiercoles, 8, 0)));
        const QDate jueves = kMiercoles.addDays(1);
        for (const auto &[dia, hora] : {std::pair(kMiercoles, "15:00"), std::pair(kMiercoles, "10:00"), std::pair(jueves, "12:00"),
                                        std::pair(jueves, "09:00")})
            QCOMPARE(pedir("POST", QStringLiteral("taller/citas"), {}, cita(dia, QString::fromLatin1(hora))).second, QString());
        QStringList orden;
        for (const QJsonValue &v : citas())
            orden << v.toObject().value(QStringLiteral("fecha")).toString() + QLatin1Char(' ') + horaDe(v.toObject());
        QCOMPARE(orden.size(), 8);
        QStringList ordenada = orden;
        std::sort(ordenada.begin(), ordenada.end());
        QCOMPARE(orden, ordenada);
    }

    // A change of an appointment carries a state (with the order's folio
    // when the car is received, and only then) or a new day and hour; any
    // other body is refused and leaves the appointment as it was.
    void cambioDeCitaComoElContrato_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("error");
        const QString invalido = QStringLiteral("El cambio de la cita no es válido.");
        const QString sinFolio = QStringLiteral("Falta el folio de la orden que recibió la cita.");
        QTest::newRow("confirmada") << QByteArray(R"({"estado":"confirmada"})") << QString();
        QTest::newRow("cancelada") << QByteArray(R"({"estado":"cancelada"})") << QString();
        QTest::newRow("no asistió") << QByteArray(R"({"estado":"no_asistio"})") << QString();
        QTest::newRow("recibida con folio") << QByteArray(R"({"estado":"recibida","folioOrden":1006})") << QString();
        QTest::newRow("a otra hora") << QByteArray(R"({"fecha":"2027-03-15","hora":"11:00"})") << QString();
        QTest::newRow("recibida sin folio") << QByteArray(R"({"estado":"recibida"})") << sinFolio;
        QTest::newRow("recibida con folio 0") << QByteArray(R"({"estado":"recibida","folioOrden":0})") << sinFolio;
        QTest::newRow("recibida con folio en texto") << QByteArray(R"({"estado":"recibida","folioOrden":"1006"})") << sinFolio;
        QTest::newRow("recibida con folio partido") << QByteArray(R"({"estado":"recibida","folioOrden":10.5})") << sinFolio;
        QTest::newRow("de vuelta a pendiente") << QByteArray(R"({"estado":"pendiente"})")
                                               << QStringLiteral("Una cita no puede volver a quedar pendiente.");
        QTest::newRow("estado desconocido") << QByteArray(R"({"estado":"perdida"})") << invalido;
        QTest::newRow("folio sin recibirla") << QByteArray(R"({"estado":"confirmada","folioOrden":1006})") << invalido;
        QTest::newRow("estado y fecha") << QByteArray(R"({"estado":"confirmada","fecha":"2027-03-15","hora":"11:00"})") << invalido;
        QTest::newRow("sólo la fecha") << QByteArray(R"({"fecha":"2027-03-15"})") << invalido;
        QTest::newRow("sólo la hora") << QByteArray(R"({"hora":"11:00"})") << invalido;
        QTest::newRow("otro dato") << QByteArray(R"({"nombre":"Otra persona"})") << invalido;
        QTest::newRow("fecha y otro dato") << QByteArray(R"({"fecha":"2027-03-15","hora":"11:00","nombre":"Otra"})") << invalido;
    }
    void cambioDeCitaComoElContrato()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, error);
        QVERIFY(conReloj(enElTaller(kMiercoles, 8, 0)));
        const QJsonObject antes = citaDe(QStringLiteral("Jorge Ramírez"));
        QVERIFY(!antes.isEmpty());
        const QJsonObject cambios = QJsonDocument::fromJson(cuerpo).object();
        QVERIFY(!cambios.isEmpty());
        QCOMPARE(pedir("PATCH", QStringLiteral("taller/citas/") + antes.value(QStringLiteral("id")).toString(), {}, cambios).second, error);
        const QJsonObject despues = citaDe(QStringLiteral("Jorge Ramírez"));
        if (!error.isEmpty()) {
            QCOMPARE(despues, antes);
            return;
        }
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            QCOMPARE(despues.value(it.key()), it.value());
    }
};

VELOCARA_PRUEBA(TstTallerDemo)

} // namespace tst_tallerdemo

#include "tst_tallerdemo.moc"
