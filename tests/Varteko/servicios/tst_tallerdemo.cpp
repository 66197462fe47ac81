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
    void init()
    {
        m_demo = std::make_unique<ServidorDemo>();
        QVERIFY(m_demo->escuchar());
        Servidor::shared().setUrlBase(m_demo->base());
        Servidor::shared().setCredenciales(Credenciales{QStringLiteral("taller-key"), QStringLiteral("taller-secret")});
    }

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
        const auto citas = [&] { return QJsonDocument::fromJson(pedir("GET", QStringLiteral("taller/citas"), {}).first).array(); };
        const QJsonObject jorge = citas().at(1).toObject();
        const QString ruta = QStringLiteral("taller/citas/") + jorge.value(QStringLiteral("id")).toString();
        const QJsonObject aLaOcupada{{"fecha", textoDeDia(lunes)}, {"hora", "10:00"}};
        QCOMPARE(pedir("PATCH", ruta, {}, aLaOcupada).second, ocupada);
        const QJsonObject alPasado{{"fecha", textoDeDia(hoyTaller().addDays(-2))}, {"hora", "10:00"}};
        QCOMPARE(pedir("PATCH", ruta, {}, alPasado).second, QStringLiteral("No se pueden agendar citas en días pasados."));
        QCOMPARE(citas().at(1).toObject(), jorge);
        const QJsonObject aLibre{{"fecha", textoDeDia(lunes)}, {"hora", "11:00"}};
        QCOMPARE(pedir("PATCH", ruta, {}, aLibre).second, QString());
        QCOMPARE(citas().at(1).toObject().value(QStringLiteral("hora")).toString(), QStringLiteral("11:00"));
        QCOMPARE(horas(lunes).at(1), QStringLiteral("11:00/1"));
    }
};

VELOCARA_PRUEBA(TstTallerDemo)

} // namespace tst_tallerdemo

#include "tst_tallerdemo.moc"
