// The workshop's appointments from a computer set to another time zone
// (Tokyo, fifteen hours ahead of the workshop in Mexico City): the task is
// done by mouse through the real window over the demo server, and the hour
// the staff picked is the one every screen and the customer's message say.
// Its own program run, as the zone is set before the application starts.

#include "AlmacenDemo.h"
#include "ApoyoPruebas.h"
#include "ComunOficina.h"
#include "Navegacion.h"
#include "Sesion.h"
#include "TareasPrueba.h"

#include <QFile>
#include <QTime>
#include <QScopeGuard>
#include <QUrlQuery>

#include <functional>

#include <ctime>

namespace tst_tareas_taller_zona {

namespace {

QString texto(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

bool clicAlcanzado(VentanaPrueba &v, QQuickItem *item)
{
    return item && (v.desplazarHasta(item) || v.tabHasta(item, 100)) && v.clic(item);
}

// An hour option of the picker: the text its row shows.
QString textoHora(const QQuickItem *opcion)
{
    return opcion ? texto(qvariant_cast<QQuickItem *>(opcion->property("contentItem"))) : QString();
}

// The hour of an option ("10:00 (2 libres)") as the screens and messages
// write it ("10:00 a.m.").
QString horaLegible(const QString &opcion)
{
    const QTime t = QTime::fromString(opcion.section(QLatin1Char(' '), 0, 0), QStringLiteral("H:mm"));
    if (!t.isValid())
        return {};
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3").arg(h).arg(t.minute(), 2, 10, QLatin1Char('0')).arg(t.hour() < 12 ? QStringLiteral("a.m.") : QStringLiteral("p.m."));
}

// The next day with service, chosen in the day picker (at least one day
// after the one shown), then the hour picker opened.
bool siguienteDiaConServicio(Tarea &v)
{
    QQuickItem *boton = v.selectorDeDia(QStringLiteral("Día"));
    if (!boton) {
        v.ultimoError = QStringLiteral("no hay selector de día");
        return false;
    }
    const QDate desde = boton->parentItem()->property("fecha").toDateTime().date();
    for (int dia = 1; dia <= 7; ++dia) {
        if (!v.elegirDia(QStringLiteral("Día"), desde.addDays(dia)))
            return false;
        QQuickItem *lista = nullptr;
        VentanaPrueba::esperar([&] {
            lista = v.buscar(QStringLiteral("listaHoras"));
            return lista || v.buscar(QStringLiteral("sinServicio"));
        });
        if (lista)
            return v.clic(lista);
    }
    v.ultimoError = QStringLiteral("ningún día de la semana tiene servicio");
    return false;
}

} // namespace

class TareasTallerZona : public QObject
{
    Q_OBJECT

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
        borrarAlmacenDemo();
    }

    // 23. Appointments: one made for another day, confirmed, moved; with the
    // computer in another time zone than the workshop, the hour is the same
    // on every screen and in the customer's message.
    void citasDelTaller()
    {
        QList<QUrl> mensajes;
        Varteko::abridorEnlaces() = [&](const QUrl &u) {
            mensajes.append(u);
            return true;
        };
        const auto olvidarAbridor = qScopeGuard([] { Varteko::abridorEnlaces() = {}; });

        Tarea v;
        QVERIFY2(entrarAlTaller(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(QStringLiteral("pestanaCitas")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaCita"))));
        QVERIFY(v.esperarItem(QStringLiteral("guardarNuevaCita")));
        // Another day, by its arrow; the third hour.
        QVERIFY2(siguienteDiaConServicio(v), qPrintable(v.ultimoError));
        QQuickItem *hora = v.esperarItem(QStringLiteral("hora_2"));
        QVERIFY(hora);
        const QString opcionElegida = textoHora(hora);
        const QString horaElegida = horaLegible(opcionElegida);
        QVERIFY(v.clic(hora));
        QVERIFY(v.escribirEn(QStringLiteral("Nombre"), QStringLiteral("Pedro Gómez")));
        QVERIFY(v.escribirEn(QStringLiteral("WhatsApp"), QStringLiteral("6145551234")));
        QVERIFY(v.escribirEn(QStringLiteral("VIN"), QStringLiteral("3N1AB7AP5HY123456")));
        QQuickItem *guardar = v.buscar(QStringLiteral("guardarNuevaCita"));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarNuevaCita")); }));
        const QList<PeticionGrabada> altas = v.recibidas("POST", QStringLiteral("/v1/taller/citas"));
        QCOMPARE(altas.size(), 1);
        const QJsonObject alta = altas.constFirst().json().toObject();
        const QString horaEnviada = alta.value(QStringLiteral("hora")).toString();
        // The server has the hour picked, in the workshop's own clock.
        QVERIFY2(horaEnviada.startsWith(opcionElegida.section(QLatin1Char(' '), 0, 0).rightJustified(5, QLatin1Char('0'))),
                 qPrintable(horaEnviada + " / " + opcionElegida));

        // Its detail: the hour the staff picked; confirmed.
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Pedro Gómez"))));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QQuickItem *fecha = v.esperarItem(QStringLiteral("datoFecha"));
        QVERIFY(fecha);
        const QString horaEnDetalle = texto(VentanaPrueba::buscarEn(fecha, QStringLiteral("valor")));
        QVERIFY(!horaElegida.isEmpty());
        QVERIFY2(horaEnDetalle.contains(horaElegida), qPrintable(horaEnDetalle + " / " + horaElegida));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarCita"))));
        QVERIFY(v.esperar([&] {
            for (const PeticionGrabada &p : v.recibidas("PATCH", QStringLiteral("/v1/taller/citas")))
                if (p.json().toObject().value(QStringLiteral("estado")).toString() == QStringLiteral("confirmada"))
                    return true;
            return false;
        }));

        // Moved one more day, at its first free hour; the customer is told.
        // The customer got the confirmation, at that hour.
        QVERIFY(v.esperar([&] { return !mensajes.isEmpty(); }));
        const QString confirmacion = QUrlQuery(mensajes.constLast()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QVERIFY2(confirmacion.contains(horaElegida), qPrintable(confirmacion + " / " + horaElegida));
        mensajes.clear();
        QQuickItem *reagendar = v.esperarItem(QStringLiteral("botonReagendarCita"));
        QVERIFY(reagendar);
        QVERIFY(v.esperar([&] { return reagendar->isEnabled(); }));
        QVERIFY2(clicAlcanzado(v, reagendar), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("guardarReagendar")));
        QVERIFY2(siguienteDiaConServicio(v), qPrintable(v.ultimoError));
        QQuickItem *nueva = v.esperarItem(QStringLiteral("hora_1"));
        QVERIFY(nueva);
        const QString horaNueva = horaLegible(textoHora(nueva));
        QVERIFY(!horaNueva.isEmpty());
        QVERIFY(v.clic(nueva));
        QVERIFY(v.clic(QStringLiteral("guardarReagendar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarReagendar")); }));
        const QString enDetalle = texto(VentanaPrueba::buscarEn(v.esperarItem(QStringLiteral("datoFecha")), QStringLiteral("valor")));
        QVERIFY(v.esperar([&] { return !mensajes.isEmpty(); }));
        const QString mensaje = QUrlQuery(mensajes.constLast()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QVERIFY2(enDetalle.contains(horaNueva), qPrintable(enDetalle + " / " + horaNueva));
        QVERIFY2(mensaje.contains(horaNueva), qPrintable(mensaje + " / " + horaNueva));

        // The list of appointments says that hour too.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("citaDetalle")); }));
        QString enLista;
        QVERIFY2(v.esperar([&] {
            const std::function<QQuickItem *(QQuickItem *)> fila = [&](QQuickItem *i) -> QQuickItem * {
                if (!i || !i->isVisible())
                    return nullptr;
                if (i->objectName().startsWith(QStringLiteral("filaCita_"))
                    && VentanaPrueba::buscarTextoEn(i, QStringLiteral("Pedro Gómez")))
                    return i;
                for (QQuickItem *h : i->childItems())
                    if (QQuickItem *r = fila(h))
                        return r;
                return nullptr;
            };
            QQuickItem *f = fila(v.ventana->contentItem());
            enLista = f ? texto(VentanaPrueba::buscarEn(f, QStringLiteral("horaCita"))) : QString();
            return enLista == horaNueva;
        }), qPrintable(enLista + " / " + horaNueva));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TareasTallerZona)

} // namespace tst_tareas_taller_zona

#include "tst_tareas_taller_zona.moc"
