// One hour for an appointment everywhere: on a computer set to another zone
// (Tokyo here, fifteen hours ahead of Mexico City) the office screens, the
// WhatsApp messages, the notices and the pending items all say the hour the
// customer booked, in the workshop's own zone.

#include "AgendaCitas.h"
#include "AjustesTaller.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "ComunOficina.h"
#include "Notificaciones.h"
#include "Pendientes.h"

#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace tst_zonataller {

using namespace Varteko;

namespace {
// Friday 14 March 2025, 9:30 in Mexico City: 00:30 on Saturday in Tokyo.
Cita cita(const QString &estado)
{
    Cita c;
    c.id = QUuid::createUuid();
    c.fecha = QStringLiteral("2025-03-14");
    c.hora = QStringLiteral("09:30:00");
    c.nombre = QStringLiteral("Ana López");
    c.telefono = QStringLiteral("6141234567");
    c.servicio = QStringLiteral("Afinación");
    c.estado = estado;
    c.origen = QStringLiteral("web");
    return c;
}

const Notificaciones::Recordatorio *con(const QList<Notificaciones::Recordatorio> &r, const QString &fin)
{
    for (const auto &x : r)
        if (x.id.endsWith(fin))
            return &x;
    return nullptr;
}
} // namespace

class TstZonaTaller : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

public:
    // Before the application exists, so before anything reads the zone.
    static void initMain()
    {
        qputenv("TZ", "Asia/Tokyo");
        tzset();
    }

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        // The computer really is in Tokyo for this test.
        QCOMPARE(QDateTime(QDate(2025, 3, 14), QTime(12, 0)).offsetFromUtc(), 9 * 3600);
    }

    void pantallasYMensajes()
    {
        const Cita c = cita(QStringLiteral("pendiente"));
        QCOMPARE(textoHoraCita(c), QStringLiteral("9:30 a.m."));
        QCOMPARE(textoFechaCompleta(c), QStringLiteral("viernes 14 de marzo, 9:30 a.m."));
        QCOMPARE(textoFechaCorta(c), formatoDiaCorto(*c.fechaHora()) + QStringLiteral(", 9:30 a.m."));
        QVERIFY(textoFechaCorta(c).startsWith(QStringLiteral("vie 14 mar")));
        QCOMPARE(diaDeCita(c), QDate(2025, 3, 14));

        AjustesTaller ajustes(m_dir.filePath(QStringLiteral("Ajustes.json")));
        ajustes.setTexto(QStringLiteral("taller.nombre"), QStringLiteral("Taller Centro"));
        for (const std::optional<QString> &m : {mensajeConfirmacionCita(c, ajustes), mensajeCitaReagendada(c, ajustes)}) {
            QVERIFY(m);
            QVERIFY2(m->contains(QStringLiteral("viernes 14 de marzo")), qPrintable(*m));
            QVERIFY2(m->contains(QStringLiteral("9:30 a.m.")), qPrintable(*m));
        }
    }

    void avisosYPendientes()
    {
        auto almacen = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("Taller.store")));
        const Cita c = cita(QStringLiteral("pendiente"));
        // Seen on Thursday at noon, workshop time.
        const QDateTime jueves = momentoTaller(QDate(2025, 3, 13), QTime(12, 0));
        const QList<Notificaciones::Recordatorio> r = Notificaciones::proximosAvisos(*almacen, {c}, jueves);
        const auto *hora = con(r, QStringLiteral(".hora"));
        QVERIFY(hora);
        QVERIFY2(hora->cuerpo.startsWith(QStringLiteral("9:30 a.m. · ")), qPrintable(hora->cuerpo));
        QCOMPARE(hora->fecha, momentoTaller(QDate(2025, 3, 14), QTime(8, 30)));
        // The confirmation reminder: 17:00 the evening before, at the workshop.
        const auto *confirmar = con(r, QStringLiteral(".confirmar"));
        QVERIFY(confirmar);
        QCOMPARE(confirmar->fecha, momentoTaller(QDate(2025, 3, 13), QTime(17, 0)));
        QVERIFY(confirmar->cuerpo.contains(QStringLiteral("mañana a las 9:30 a.m.")));
        // The day's summary: 8:00 of that day, at the workshop.
        bool resumen = false;
        for (const auto &x : r)
            if (x.id.startsWith(QStringLiteral("resumen."))) {
                resumen = true;
                QCOMPARE(x.fecha, momentoTaller(QDate(2025, 3, 14), QTime(8, 0)));
                QVERIFY(x.cuerpo.contains(QStringLiteral("a las 9:30 a.m.")));
            }
        QVERIFY(resumen);

        // On the day, at 7:00 workshop time (already Friday 22:00 in Tokyo):
        // "Hoy", with the booked hour.
        AjustesTaller ajustes(m_dir.filePath(QStringLiteral("Ajustes2.json")));
        const QList<Pendiente> p =
            calcularPendientes(*almacen, {c}, ajustes, momentoTaller(QDate(2025, 3, 14), QTime(7, 0)));
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().detalle, QStringLiteral("Hoy 9:30 a.m. · Afinación"));
        QVERIFY(p.first().urgente);
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstZonaTaller)

} // namespace tst_zonataller

#include "tst_zonataller.moc"
