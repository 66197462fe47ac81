// More of the dealership staff's day at the desk, one whole task per test:
// appointments, consignment visits, expenses, a vehicle's photos and the
// batch queue. The program starts at the sign-in screen over the demo server,
// ventas@demo.mx signs in, and the task is done by mouse (and by keyboard
// where it says so) through the real window. Each test checks what the user
// sees and what the server received.

#include "ApoyoPruebas.h"
#include "TareasPrueba.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <QTimeZone>
#include <QLocale>

namespace tst_tareas_agencia {

namespace {

const QString kVentas = QStringLiteral("ventas@demo.mx");

QString texto(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// Every shown item whose object name starts with `prefijo`, top to bottom.
QList<QQuickItem *> itemsQueEmpiezan(const VentanaPrueba &v, const QString &prefijo)
{
    QList<QQuickItem *> r;
    const std::function<void(QQuickItem *)> juntar = [&](QQuickItem *i) {
        if (!i->isVisible())
            return;
        if (i->objectName().startsWith(prefijo) && seMuestra(i))
            r << i;
        for (QQuickItem *h : i->childItems())
            juntar(h);
    };
    juntar(v.ventana->contentItem());
    std::sort(r.begin(), r.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    return r;
}

// Wednesday of next week: a day the branch attends, never today.
QDate miercolesProximo(QDate hoy = QDate::currentDate())
{
    return hoy.addDays(7 - hoy.dayOfWeek() + 3);
}

// The first free slot of the grid shown (named "casilla_N").
QQuickItem *casillaLibre(const VentanaPrueba &v)
{
    for (QQuickItem *c : itemsQueEmpiezan(v, QStringLiteral("casilla_")))
        if (c->isEnabled())
            return c;
    return nullptr;
}

// The slots of `dia` are on show in the sheet `hoja`: its day is that one,
// nothing is loading, and a free slot is offered.
bool grillaDelDia(const Tarea &v, const QString &hoja, const QDate &dia)
{
    QObject *h = v.ventana->findChild<QObject *>(hoja);
    QObject *vm = h ? h->property("vm").value<QObject *>() : nullptr;
    if (vm && vm->property("horario").isValid())
        vm = vm->property("horario").value<QObject *>();
    return vm && vm->property("fecha").toDateTime().date() == dia && !vm->property("cargando").toBool()
        && vm->property("hayDisponibilidad").toBool() && casillaLibre(v) != nullptr;
}

// A page pushed on the home stack has stopped sliding.
bool pilaQuieta(const VentanaPrueba &v)
{
    QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
    return pila && !pila->property("busy").toBool();
}

// The back button of each screen, clicked until the home menu shows.
bool volverAlInicio(VentanaPrueba &v)
{
    for (int vez = 0; vez < 5; ++vez) {
        if (!v.esperar([&] { return pilaQuieta(v); }))
            break;
        if (v.buscar(QStringLiteral("homeView")) && !v.buscar(QStringLiteral("botonAtras")))
            return true;
        QQuickItem *atras = v.buscar(QStringLiteral("botonAtras"));
        if (!atras || !v.clic(atras))
            break;
    }
    if (v.esperarItem(QStringLiteral("homeView"), 1000) && v.esperar([&] { return pilaQuieta(v); }))
        return true;
    v.ultimoError = QStringLiteral("no se volvió al inicio");
    return false;
}

// The branch-local day of an instant as the server sends it.
QDate diaEnSucursal(const QString &iso)
{
    QTimeZone zona("America/Chihuahua");
    if (!zona.isValid())
        zona = QTimeZone(-6 * 3600);
    return QDateTime::fromString(iso, Qt::ISODateWithMs).toTimeZone(zona).date();
}

// Chooses `opcion` in the catalogue list `selector` ("selectorMarca", …) by
// mouse: the list opened, the option clicked.
bool elegirEnLista(Tarea &v, const QString &selector, const QString &opcion, QQuickItem *raiz = nullptr)
{
    QQuickItem *combo = nullptr;
    if (!v.esperar([&] {
            combo = raiz ? VentanaPrueba::buscarEn(raiz, selector + QStringLiteral("Combo"))
                         : v.buscar(selector + QStringLiteral("Combo"));
            return combo && combo->isEnabled() && combo->property("count").toInt() > 1;
        })) {
        v.ultimoError = QStringLiteral("la lista %1 no se llenó").arg(selector);
        return false;
    }
    if (combo->property("currentText").toString() == opcion)
        return true;
    QObject *popup = combo->property("popup").value<QObject *>();
    for (int intento = 0; intento < 2 && !popup->property("opened").toBool(); ++intento) {
        if (!v.desplazarHasta(combo) || !v.clic(combo))
            return false;
        VentanaPrueba::esperar([&] { return popup->property("opened").toBool(); }, 1500);
    }
    QQuickItem *lista = qobject_cast<QQuickItem *>(popup->property("contentItem").value<QObject *>());
    QQuickItem *item = nullptr;
    if (!v.esperar([&] { return (item = lista ? VentanaPrueba::buscarTextoEn(lista, opcion) : v.buscarTexto(opcion)) != nullptr; })) {
        v.ultimoError = QStringLiteral("la lista %1 no ofrece %2").arg(selector, opcion);
        return false;
    }
    return v.clic(item) && v.esperar([&] { return combo->property("currentText").toString() == opcion; });
}

// Pictures of `n` colours, saved as JPEG files in `dir`.
QStringList fotosDePrueba(const QTemporaryDir &dir, int n, const QString &prefijo = QStringLiteral("foto"))
{
    static const Qt::GlobalColor colores[] = {Qt::darkRed, Qt::darkBlue, Qt::darkGreen, Qt::darkYellow, Qt::darkCyan};
    QStringList r;
    for (int i = 0; i < n; ++i) {
        QImage foto(1200, 900, QImage::Format_RGB32);
        foto.fill(colores[i % 5]);
        r << dir.filePath(QStringLiteral("%1-%2.jpg").arg(prefijo).arg(i + 1));
        foto.save(r.constLast());
    }
    return r;
}

// The consignment row whose title starts with `titulo`.
QQuickItem *filaConsigna(const VentanaPrueba &v, const QString &titulo)
{
    for (QQuickItem *f : itemsQueEmpiezan(v, QStringLiteral("consigna_")))
        if (f->property("modelData").toMap().value(QStringLiteral("titulo")).toString().startsWith(titulo))
            return f;
    return nullptr;
}

// In the sheet on show, "Revisar" and then "Subir ahora": true once the
// vehicle was sent.
bool revisarYSubir(Tarea &v)
{
    QQuickItem *revisar = v.buscar(QStringLiteral("botonRevisar"));
    if (!revisar || !v.esperar([&] { return revisar->isEnabled(); })) {
        v.ultimoError = QStringLiteral("«Revisar» sigue apagado: ") + texto(v.buscar(QStringLiteral("camposFaltantes")));
        return false;
    }
    const int antes = v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles"));
    if (!v.desplazarHasta(revisar) || !v.clic(revisar))
        return false;
    for (int intento = 0; intento < 3; ++intento) {
        QQuickItem *subir = v.esperarItem(QStringLiteral("botonSubirAhora"));
        if (!subir)
            break;
        if (!v.desplazarHasta(subir) || !v.clic(subir))
            break;
        if (VentanaPrueba::esperar([&] { return v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")) > antes; }, 3000))
            return true;
    }
    if (v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")) > antes)
        return true;
    v.ultimoError = QStringLiteral("no se envió la unidad");
    return false;
}

// The cell of the photo at `indice` in the photo grid.
QQuickItem *celdaFoto(QQuickItem *rejilla, int indice)
{
    const auto hijos = rejilla->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *h : hijos)
        if (h->isVisible() && h->property("indice").toInt() == indice && h->property("fotoId").isValid())
            return VentanaPrueba::buscarEn(h, QStringLiteral("celdaFoto"));
    return nullptr;
}

QString fotoEn(QQuickItem *rejilla, int indice)
{
    QQuickItem *c = celdaFoto(rejilla, indice);
    return c ? c->property("fotoId").toString() : QString();
}

// The order the server was last told, or nothing.
QStringList ultimoOrden(const Tarea &v)
{
    QStringList r;
    for (const PeticionGrabada &p : v.recibidas("PATCH", QStringLiteral("/v1/inventory/")))
        if (p.ruta.endsWith(QStringLiteral("/fotos/orden"))) {
            r.clear();
            for (const QJsonValue &id : p.json().toObject().value(QStringLiteral("fotoIds")).toArray())
                r << id.toString();
        }
    return r;
}

int cuantasQueTerminan(const Tarea &v, const QByteArray &metodo, const QString &final)
{
    int n = 0;
    for (const PeticionGrabada &p : v.recibidas(metodo, QStringLiteral("/v1/inventory/")))
        n += p.ruta.endsWith(final);
    return n;
}

} // namespace

class TareasAgencia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // 12. Appointment: a service appointment for a unit, on a day of next
    // week chosen in the day picker, at a free slot; seen under "Citas" and
    // cancelled there after the question.
    void citaDeServicio()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Ubicación y llaves")));
        QVERIFY(v.esperarItem(QStringLiteral("ubicacionUnidades")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("unidad:VC-0008"))));
        QVERIFY(v.esperarItem(QStringLiteral("ubicacionLlaves")));

        // "Agendar cita": the day from the picker, then a free slot of it.
        QQuickItem *agendarCita = v.esperarItem(QStringLiteral("botonAgendarCitaUnidad"));
        QVERIFY(agendarCita);
        QVERIFY(v.desplazarHasta(agendarCita) && v.clic(agendarCita));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("agendarCita")); }));
        const QDate dia = miercolesProximo();
        QVERIFY2(v.elegirDia(QStringLiteral("Día"), dia), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return grillaDelDia(v, QStringLiteral("agendarCita"), dia); }));
        QQuickItem *casilla = casillaLibre(v);
        const QString hora = casilla->property("modelData").toMap().value(QStringLiteral("hora")).toString();
        QVERIFY(!hora.isEmpty());
        QVERIFY(v.desplazarHasta(casilla) && v.clic(casilla));
        QQuickItem *agendar = v.buscar(QStringLiteral("botonAgendarCita"));
        QVERIFY(agendar && v.esperar([&] { return agendar->isEnabled(); }));
        QVERIFY(v.clic(agendar));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("POST", QStringLiteral("/v1/citas")) == 1; }));
        const QJsonObject cuerpo = v.recibidas("POST", QStringLiteral("/v1/citas")).constFirst().json().toObject();
        QCOMPARE(cuerpo.value(QStringLiteral("vehiculoId")).toString(), QStringLiteral("veh-008"));
        QCOMPARE(cuerpo.value(QStringLiteral("tipo")).toString(), QStringLiteral("TALLER"));
        QCOMPARE(diaEnSucursal(cuerpo.value(QStringLiteral("inicio")).toString()), dia);
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("agendarCita")); }));

        // Back home, "Citas": the appointment is listed on its day.
        QVERIFY2(volverAlInicio(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Citas"))));
        QVERIFY(v.esperarItem(QStringLiteral("citasAgendaView")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QQuickItem *fila = nullptr;
        const auto laCita = [&] {
            for (QQuickItem *f : itemsQueEmpiezan(v, QStringLiteral("cita_"))) {
                const QVariantMap datos = f->property("modelData").toMap();
                if (datos.value(QStringLiteral("unidad")).toString().contains(QStringLiteral("VC-0008"))
                    && datos.value(QStringLiteral("linea1")).toString().endsWith(hora))
                    return f;
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        QVERIFY(v.esperar([&] { return (fila = laCita()) != nullptr; }));
        const QString id = fila->objectName().mid(5);
        QLocale mx(QStringLiteral("es_MX"));
        QString titulo = mx.toString(dia, QStringLiteral("dddd, d 'de' MMMM"));
        titulo[0] = titulo.at(0).toUpper();
        QVERIFY2(v.buscarTexto(titulo), qPrintable(titulo));

        // Its menu, "Cancelar": asks first; "Cancelar cita" cancels it.
        QVERIFY(v.desplazarHasta(fila) && v.clic(fila, Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accion_cancelar"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("confirmarCancelarCita")); }));
        QTest::qWait(200);
        QCOMPARE(v.cuantasRecibidas("PATCH", QStringLiteral("/v1/citas/")), 0);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("confirmarCancelar"))));
        QVERIFY(v.esperar([&] {
            return v.cuantasRecibidas("PATCH", QStringLiteral("/v1/citas/") + id + QStringLiteral("/cancelar")) == 1;
        }));
        QVERIFY(v.esperar([&] { return laCita() == nullptr; }));
        QCOMPARE(v.cuantasRecibidas("PATCH", QStringLiteral("/v1/citas/")), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

};

VELOCARA_TEST_MAIN(TareasAgencia)

} // namespace tst_tareas_agencia

#include "tst_tareas_agencia.moc"
