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
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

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

// Brings `item` into the view of the scrolling area that holds it (a sheet
// smaller than the window scrolls on its own) with the mouse wheel.
bool aLaVista(VentanaPrueba &v, QQuickItem *elegido)
{
    // A sheet being rebuilt may take the item away while the test waits.
    const QPointer<QQuickItem> item(elegido);
    const auto perdido = [&] {
        if (item)
            return false;
        v.ultimoError = QStringLiteral("el elemento dejó de existir");
        return true;
    };
    if (!item)
        return false;
    QPointer<QQuickItem> area = item->parentItem();
    while (area && !area->inherits("QQuickFlickable"))
        area = area->parentItem();
    const QRectF ventana(QPointF(), v.ventana->size());
    for (int vuelta = 0; vuelta < 60; ++vuelta) {
        // Judged once it stands still (a sheet opening, a list settling).
        QPointF antes = item->mapToScene(QPointF());
        for (int quieto = 0, espera = 0; quieto < 3 && espera < 100; ++espera) {
            QTest::qWait(10);
            if (perdido())
                return false;
            const QPointF ahora = item->mapToScene(QPointF());
            quieto = ahora == antes ? quieto + 1 : 0;
            antes = ahora;
        }
        const QRectF r = item->mapRectToScene(item->boundingRect());
        const QRectF visible = area ? area->mapRectToScene(area->boundingRect()).intersected(ventana) : ventana;
        if (visible.contains(r))
            return true;
        if (!area)
            return v.desplazarHasta(item);
        v.rueda(area, r.top() < visible.top() ? 1 : -1);
        QTest::qWait(20);
        if (perdido())
            return false;
    }
    v.ultimoError = QStringLiteral("no se llega a ver %1").arg(item->objectName());
    return false;
}

// Clicks the item named `nombre` once it is shown and in view; a sheet
// still opening moves it under the pointer, so the user aims again.
bool clicALaVista(VentanaPrueba &v, const QString &nombre)
{
    for (int intento = 0; intento < 5; ++intento) {
        QQuickItem *item = v.esperarItem(nombre);
        if (!item)
            v.ultimoError = QStringLiteral("no se muestra");
        else if (aLaVista(v, item) && v.clic(item))
            return true;
        QTest::qWait(200);
    }
    v.ultimoError = QStringLiteral("no se pudo hacer clic en %1: %2").arg(nombre, v.ultimoError);
    return false;
}

// Types into the field labelled `etiqueta` once it is in view.
bool escribirEnVista(Tarea &v, const QString &etiqueta, const QString &texto)
{
    QQuickItem *c = nullptr;
    if (!v.esperar([&] { return (c = v.campo(etiqueta)) != nullptr; })) {
        v.ultimoError = QStringLiteral("no hay un campo «%1»").arg(etiqueta);
        return false;
    }
    return aLaVista(v, c) && v.escribirEn(etiqueta, texto);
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
        if (!aLaVista(v, combo) || !v.clic(combo))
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

// Opens the context menu of the visit of that title by right-click; a list
// reloaded meanwhile replaces the row, so the user aims again.
bool menuDeConsigna(VentanaPrueba &v, const QString &titulo)
{
    for (int intento = 0; intento < 5; ++intento) {
        QQuickItem *fila = nullptr;
        if (v.esperar([&] { return (fila = filaConsigna(v, titulo)) != nullptr; }) && aLaVista(v, fila)
            && v.clic(fila, Qt::RightButton))
            return true;
        QTest::qWait(200);
    }
    return false;
}

// "Revisar" of the vehicle form, clicked until its review shows (a click
// while the form still moves may be lost).
bool abrirRevision(Tarea &v)
{
    QQuickItem *revisar = v.buscar(QStringLiteral("botonRevisar"));
    if (!revisar || !v.esperar([&] { return revisar->isEnabled(); })) {
        v.ultimoError = QStringLiteral("«Revisar» sigue apagado: ") + texto(v.buscar(QStringLiteral("camposFaltantes")));
        return false;
    }
    for (int intento = 0; intento < 3; ++intento) {
        if (v.buscar(QStringLiteral("botonSubirAhora")))
            return true;
        if (!aLaVista(v, revisar) || !v.clic(revisar))
            return false;
        if (v.esperarItem(QStringLiteral("botonSubirAhora"), 3000))
            return true;
    }
    v.ultimoError = QStringLiteral("la revisión no se abrió");
    return false;
}

// In the form on show, "Revisar" and then "Subir ahora": true once the
// vehicle was sent.
bool revisarYSubir(Tarea &v)
{
    const int antes = v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles"));
    if (!abrirRevision(v))
        return false;
    for (int intento = 0; intento < 3; ++intento) {
        if (!clicALaVista(v, QStringLiteral("botonSubirAhora")))
            break;
        if (VentanaPrueba::esperar([&] { return v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")) > antes; }, 3000))
            return true;
    }
    if (v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")) > antes)
        return true;
    v.ultimoError = QStringLiteral("no se envió la unidad: ") + v.ultimoError;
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

// The cell at `indice` once the grid shows it (it is rebuilt after each change).
QQuickItem *celdaLista(const VentanaPrueba &v, QQuickItem *rejilla, int indice)
{
    QQuickItem *c = nullptr;
    v.esperar([&] { return (c = celdaFoto(rejilla, indice)) != nullptr && seMuestra(c); });
    return c;
}

// Clicks the cell at `indice`; when the grid rebuilds it under the pointer,
// the new one is clicked.
bool clicCelda(VentanaPrueba &v, QQuickItem *rejilla, int indice, Qt::MouseButton boton)
{
    celdaLista(v, rejilla, indice);
    return v.clicEnLoQueMuestre([&] { return celdaFoto(rejilla, indice); },
                                QStringLiteral("no se muestra la foto %1").arg(indice), boton);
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
        // A click while the screen still settles may be lost: the user clicks again.
        for (int intento = 0; intento < 3 && !v.abierto(QStringLiteral("agendarCita")); ++intento) {
            QVERIFY(aLaVista(v, agendarCita) && v.clic(agendarCita));
            v.esperar([&] { return v.abierto(QStringLiteral("agendarCita")); }, 2000);
        }
        QVERIFY(v.abierto(QStringLiteral("agendarCita")));
        const QDate dia = miercolesProximo();
        QVERIFY2(v.elegirDia(QStringLiteral("Día"), dia), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return grillaDelDia(v, QStringLiteral("agendarCita"), dia); }));
        QQuickItem *casilla = casillaLibre(v);
        const QString hora = casilla->property("modelData").toMap().value(QStringLiteral("hora")).toString();
        QVERIFY(!hora.isEmpty());
        QVERIFY(aLaVista(v, casilla) && v.clic(casilla));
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
        QVERIFY(aLaVista(v, fila) && v.clic(fila, Qt::RightButton));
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

    // 13. Consignment: a visit booked for a day of next week, rescheduled to
    // another day, marked received and published to the inventory through
    // the vehicle form (catalogue, version, photos); a received visit whose
    // car data has no catalogue ids is published the same way.
    void consignacion()
    {
        QTemporaryDir dir;
        const QStringList fotos = fotosDePrueba(dir, 2);
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Citas"))));
        QVERIFY(v.esperarItem(QStringLiteral("citasAgendaView")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("apartadoConsignacion"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaConsigna"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("nuevaConsignacion")); }));

        // The car from the catalogue's lists, the owner, a day of next week.
        QVERIFY2(escribirEnVista(v, QStringLiteral("Número de serie (17 caracteres)"), QStringLiteral("3N1CN8AE5ML812345")),
                 qPrintable(v.ultimoError));
        QVERIFY2(elegirEnLista(v, QStringLiteral("selectorMarca"), QStringLiteral("Nissan")), qPrintable(v.ultimoError));
        QVERIFY2(elegirEnLista(v, QStringLiteral("selectorModelo"), QStringLiteral("Versa")), qPrintable(v.ultimoError));
        QVERIFY2(elegirEnLista(v, QStringLiteral("selectorAnio"), QStringLiteral("2020")), qPrintable(v.ultimoError));
        QVERIFY2(escribirEnVista(v, QStringLiteral("Kilometraje"), QStringLiteral("61,000")), qPrintable(v.ultimoError));
        QVERIFY2(escribirEnVista(v, QStringLiteral("Nombre del dueño"), QStringLiteral("Marta Ruiz")), qPrintable(v.ultimoError));
        QVERIFY2(escribirEnVista(v, QStringLiteral("Teléfono del dueño"), QStringLiteral("614 100 2000")), qPrintable(v.ultimoError));
        const QDate dia = miercolesProximo();
        QVERIFY2(v.elegirDia(QStringLiteral("Día"), dia), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return grillaDelDia(v, QStringLiteral("nuevaConsignacion"), dia); }));
        QQuickItem *casilla = casillaLibre(v);
        QVERIFY(aLaVista(v, casilla) && v.clic(casilla));
        QQuickItem *agendar = v.buscar(QStringLiteral("botonAgendarConsigna"));
        QVERIFY2(agendar && v.esperar([&] { return agendar->isEnabled(); }),
                 qPrintable(texto(v.buscar(QStringLiteral("pieNuevaConsigna")))));
        QVERIFY(v.clic(agendar));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("POST", QStringLiteral("/v1/citas/consignacion")) == 1; }));
        const QJsonObject alta = v.recibidas("POST", QStringLiteral("/v1/citas/consignacion")).constFirst().json().toObject();
        QCOMPARE(diaEnSucursal(alta.value(QStringLiteral("inicio")).toString()), dia);
        QCOMPARE(alta.value(QStringLiteral("vin")).toString(), QStringLiteral("3N1CN8AE5ML812345"));
        QVERIFY(!alta.value(QStringLiteral("datosAuto")).toObject().value(QStringLiteral("marcaId")).toString().isEmpty());
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("nuevaConsignacion")); }));
        QQuickItem *fila = nullptr;
        QVERIFY(v.esperar([&] { return (fila = filaConsigna(v, QStringLiteral("Nissan Versa 2020"))) != nullptr; }));
        const QString id = fila->objectName().mid(9);

        // Rescheduled from its menu to Thursday.
        QVERIFY(menuDeConsigna(v, QStringLiteral("Nissan Versa 2020")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accion_reagendar"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("reagendarConsignacion")); }));
        const QDate otroDia = dia.addDays(1);
        QVERIFY2(v.elegirDia(QStringLiteral("Día"), otroDia), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return grillaDelDia(v, QStringLiteral("reagendarConsignacion"), otroDia); }));
        casilla = casillaLibre(v);
        QVERIFY(aLaVista(v, casilla) && v.clic(casilla));
        QQuickItem *reagendar = v.buscar(QStringLiteral("botonReagendar"));
        QVERIFY(reagendar && v.esperar([&] { return reagendar->isEnabled(); }));
        QVERIFY(v.clic(reagendar));
        const QString ruta = QStringLiteral("/v1/citas/") + id;
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("PATCH", ruta + QStringLiteral("/reagendar")) == 1; }));
        QCOMPARE(diaEnSucursal(v.recibidas("PATCH", ruta + QStringLiteral("/reagendar")).constFirst().json().toObject()
                                   .value(QStringLiteral("inicio")).toString()),
                 otroDia);
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("reagendarConsignacion")); }));

        // "Llegó": the visit leaves the list of those still expected.
        QVERIFY(menuDeConsigna(v, QStringLiteral("Nissan Versa 2020")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accion_llego"))));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("PATCH", ruta + QStringLiteral("/completar")) == 1; }));
        QVERIFY(v.esperar([&] { return !filaConsigna(v, QStringLiteral("Nissan Versa 2020")); }));

        // "Consignación": it waits to be published; "Publicar" gives the
        // vehicle form filled from the visit; version and photos added.
        QVERIFY2(volverAlInicio(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QQuickItem *publicar = v.esperarItem(QStringLiteral("publicar_") + id, 10000);
        QVERIFY(publicar);
        QVERIFY(aLaVista(v, publicar) && v.clic(publicar));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("publicarConsigna")); }));
        QQuickItem *marca = v.esperarItem(QStringLiteral("selectorMarcaCombo"));
        QVERIFY(marca && v.esperar([&] { return marca->property("currentText").toString() == QStringLiteral("Nissan"); }));
        QQuickItem *anio = v.esperarItem(QStringLiteral("selectorAnioCombo"));
        QVERIFY(anio && v.esperar([&] { return anio->property("currentText").toString() == QStringLiteral("2020"); }, 10000));
        const auto publicarConVersionYFotos = [&](const QString &version) {
            QQuickItem *botonVersion = v.esperarItem(QStringLiteral("botonVersion"));
            if (!botonVersion || !aLaVista(v, botonVersion) || !v.clic(botonVersion))
                return false;
            QQuickItem *versiones = v.esperarItem(QStringLiteral("versiones"));
            QQuickItem *opcion = nullptr;
            if (!versiones || !v.esperar([&] { return (opcion = VentanaPrueba::buscarTextoEn(versiones, version)) != nullptr; })) {
                v.ultimoError = QStringLiteral("el selector no ofrece la versión %1").arg(version);
                return false;
            }
            if (!v.clic(opcion) || !v.esperar([&] { return !v.buscar(QStringLiteral("versiones")); }))
                return false;
            QQuickItem *elegirFotos = v.buscar(QStringLiteral("botonElegirFotos"));
            // Both pictures in one opening of the photo chooser.
            if (!elegirFotos || !aLaVista(v, elegirFotos) || !v.clic(elegirFotos) || !v.elegirFotos(fotos))
                return false;
            if (!v.esperar([&] { return texto(elegirFotos) == QStringLiteral("Elegir fotos (2)"); })) {
                v.ultimoError = QStringLiteral("las fotos no se agregaron: ") + texto(elegirFotos);
                return false;
            }
            return revisarYSubir(v);
        };
        // The owner gave no price: the list price is typed here.
        QVERIFY2(escribirEnVista(v, QStringLiteral("Precio de lista"), QStringLiteral("255,000")), qPrintable(v.ultimoError));
        QVERIFY2(publicarConVersionYFotos(QStringLiteral("Advance")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("unidadLista"), 20000));
        QList<PeticionGrabada> altas = v.recibidas("POST", QStringLiteral("/api/vehicles"));
        QCOMPARE(altas.size(), 1);
        QJsonObject auto1 = altas.constLast().json().toObject();
        QCOMPARE(auto1.value(QStringLiteral("piso")).toString(), QStringLiteral("CONSIGNA"));
        QCOMPARE(auto1.value(QStringLiteral("vin")).toString(), QStringLiteral("3N1CN8AE5ML812345"));
        QCOMPARE(auto1.value(QStringLiteral("listPrice")).toDouble(), 255000.0);
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("PATCH", ruta + QStringLiteral("/consignacion-publicada")) == 1; }));
        const auto fotosSubidas = [&] {
            int n = 0;
            for (const PeticionGrabada &p : v.recibidas("POST", QStringLiteral("/v1/inventory/")))
                n += p.ruta.endsWith(QStringLiteral("/fotos"));
            return n;
        };
        QVERIFY(v.esperar([&] { return fotosSubidas() >= 1; }, 20000));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonListo"))));
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("publicarConsigna")); }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("publicar_") + id); }));

        // The Onix, booked by phone: its data has only names. The same form
        // finds it in the catalogue lists (or the user picks it there).
        QQuickItem *onix = nullptr;
        QVERIFY(v.esperar([&] {
            for (QQuickItem *b : itemsQueEmpiezan(v, QStringLiteral("publicar_")))
                if (b->parentItem() && VentanaPrueba::buscarTextoEn(b->parentItem(), QStringLiteral("Chevrolet Onix 2021 Premier")))
                    onix = b;
            return onix != nullptr;
        }));
        const QString idOnix = onix->objectName().mid(9);
        QVERIFY(aLaVista(v, onix) && v.clic(onix));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("publicarConsigna")); }));
        QVERIFY2(elegirEnLista(v, QStringLiteral("selectorMarca"), QStringLiteral("Chevrolet")), qPrintable(v.ultimoError));
        QVERIFY2(elegirEnLista(v, QStringLiteral("selectorModelo"), QStringLiteral("Onix")), qPrintable(v.ultimoError));
        QVERIFY2(elegirEnLista(v, QStringLiteral("selectorAnio"), QStringLiteral("2021")), qPrintable(v.ultimoError));
        QVERIFY2(publicarConVersionYFotos(QStringLiteral("Premier")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("unidadLista"), 20000));
        altas = v.recibidas("POST", QStringLiteral("/api/vehicles"));
        QCOMPARE(altas.size(), 2);
        const QJsonObject auto2 = altas.constLast().json().toObject();
        QCOMPARE(auto2.value(QStringLiteral("piso")).toString(), QStringLiteral("CONSIGNA"));
        QCOMPARE(auto2.value(QStringLiteral("brandIds")).toArray().size(), 1);
        QCOMPARE(auto2.value(QStringLiteral("vin")).toString(), QStringLiteral("9BGKS48B0MG123456"));
        QVERIFY(v.esperar([&] {
            return v.cuantasRecibidas("PATCH", QStringLiteral("/v1/citas/") + idOnix + QStringLiteral("/consignacion-publicada")) == 1;
        }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonListo"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("publicar_") + idOnix); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 4. Expenses: "Gastos por auto" scrolled past its first page, a vehicle
    // opened, an expense dated last month added; back, the list is where it
    // was; the expense deleted after the question.
    void gastos()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("vehiculos"));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const int primeraPagina = lista->property("count").toInt();

        // The wheel down to a row of the second page.
        const auto filaDeSegundaPagina = [&]() -> QQuickItem * {
            for (QQuickItem *f : itemsQueEmpiezan(v, QStringLiteral("filaVehiculoGastos"))) {
                const QRectF r = f->mapRectToScene(f->boundingRect());
                const QRectF vista = lista->mapRectToScene(lista->boundingRect());
                if (f->property("index").toInt() >= primeraPagina && vista.contains(r))
                    return f;
            }
            return nullptr;
        };
        for (int vuelta = 0; vuelta < 60 && !filaDeSegundaPagina(); ++vuelta) {
            v.rueda(lista, -3);
            QTest::qWait(30);
        }
        QQuickItem *fila = filaDeSegundaPagina();
        QVERIFY2(fila, qPrintable(QStringLiteral("%1 filas").arg(lista->property("count").toInt())));
        QVERIFY(v.esperar([&] { return !lista->property("moving").toBool(); }));
        fila = filaDeSegundaPagina();
        const QString vehiculo = fila->property("vehiculoId").toString();
        const int cuantos = lista->property("count").toInt();
        const qreal lugar = lista->property("contentY").toReal();
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const QString ruta = QStringLiteral("/v1/inventory/") + vehiculo + QStringLiteral("/gastos");
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("GET", ruta) == 1; }));

        // "+": concept, amount and the 15th of last month in the calendar.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("agregarGasto")); }));
        QVERIFY2(v.escribirEn(QStringLiteral("Concepto"), QStringLiteral("Cambio de llantas")), qPrintable(v.ultimoError));
        QVERIFY2(v.escribirEn(QStringLiteral("Monto"), QStringLiteral("6400")), qPrintable(v.ultimoError));
        const QDate dia = QDate::currentDate().addMonths(-1);
        const QDate quince(dia.year(), dia.month(), 15);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("fecha"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("mesAnterior"))));
        QQuickItem *rejilla = v.buscarClase("MonthGrid");
        QVERIFY(rejilla);
        QVERIFY(v.esperar([&] { return rejilla->property("month").toInt() == quince.month() - 1; }));
        QVERIFY(v.clic(VentanaPrueba::buscarTextoEn(rejilla, QStringLiteral("15"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloMes")); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonGuardar"))));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("POST", ruta) == 1; }));
        const QJsonObject gasto = v.recibidas("POST", ruta).constFirst().json().toObject();
        QCOMPARE(gasto.value(QStringLiteral("fecha")).toString(), quince.toString(Qt::ISODate));
        QCOMPARE(gasto.value(QStringLiteral("concepto")).toString(), QStringLiteral("Cambio de llantas"));
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("agregarGasto")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Cambio de llantas")));

        // Back: the list as it was left, the same row under the pointer.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAtras"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")) && pilaQuieta(v); }));
        QCOMPARE(lista->property("count").toInt(), cuantos);
        QVERIFY2(qFuzzyCompare(lista->property("contentY").toReal(), lugar),
                 qPrintable(QStringLiteral("la lista pasó de %1 a %2").arg(lugar).arg(lista->property("contentY").toReal())));
        fila = nullptr;
        for (QQuickItem *f : itemsQueEmpiezan(v, QStringLiteral("filaVehiculoGastos")))
            if (f->property("vehiculoId").toString() == vehiculo)
                fila = f;
        QVERIFY(fila);

        // Opened again, the expense is there; its trash button asks first.
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        QVERIFY(v.esperarTexto(QStringLiteral("Cambio de llantas")));
        QQuickItem *eliminar = nullptr;
        QVERIFY(v.esperar([&] {
            for (QQuickItem *b : itemsQueEmpiezan(v, QStringLiteral("botonEliminarGasto")))
                if (b->parentItem() && VentanaPrueba::buscarTextoEn(b->parentItem(), QStringLiteral("Cambio de llantas")))
                    eliminar = b;
            return eliminar != nullptr;
        }));
        QVERIFY(v.clic(eliminar));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("confirmarEliminar")); }));
        QTest::qWait(200);
        QCOMPARE(v.cuantasRecibidas("DELETE", QStringLiteral("/v1/gastos/")), 0);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonEliminar"))));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("DELETE", QStringLiteral("/v1/gastos/")) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Cambio de llantas")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 10. Photos: reordered by keyboard and by dragging, the main one set,
    // one rotated, a background replaced, a deletion kept by Enter on the
    // focused "Cancelar", everything exported to Pictures.
    void fotos()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Fotos por auto"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaFotosPorAuto"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.clic(Tarea::filaEn(lista, 0)));
        QQuickItem *rejilla = v.esperarItem(QStringLiteral("rejillaFotos"));
        QVERIFY(rejilla && v.esperar([&] { return rejilla->property("count").toInt() >= 3; }));
        // The photo guide's button joins the toolbar once the settings arrive.
        QQuickItem *guiada = v.esperarItem(QStringLiteral("botonFotoGuiada"));
        QQuickItem *tomar = v.buscar(QStringLiteral("botonTomarFoto"));
        QVERIFY(guiada && tomar && v.esperar([&] { return guiada->x() > tomar->x() + tomar->width() - 1; }));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const int n = rejilla->property("count").toInt();
        const QString a = fotoEn(rejilla, 0), b = fotoEn(rejilla, 1), c = fotoEn(rejilla, 2);

        // Keyboard: Tab into the grid, Ctrl+Right moves the first photo right.
        QVERIFY(v.tabHasta(rejilla));
        QCOMPARE(rejilla->property("currentIndex").toInt(), 0);
        v.tecla(Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "PATCH", QStringLiteral("/fotos/orden")) == 1; }));
        QCOMPARE(ultimoOrden(v).mid(0, 3), (QStringList{b, a, c}));
        QVERIFY(v.esperar([&] { return fotoEn(rejilla, 1) == a; }));

        // Mouse: the first photo dragged onto the third.
        QQuickItem *origen = celdaFoto(rejilla, 0);
        QQuickItem *destino = celdaFoto(rejilla, 2);
        const QPoint desde = origen->mapToScene(QPointF(origen->width() / 2, origen->height() / 3)).toPoint();
        const QPoint hasta = destino->mapToScene(QPointF(destino->width() / 2, destino->height() / 3)).toPoint();
        QTest::mouseMove(v.ventana, desde);
        QTest::mousePress(v.ventana, Qt::LeftButton, Qt::NoModifier, desde);
        for (int paso = 1; paso <= 20; ++paso) {
            QTest::mouseMove(v.ventana, desde + (hasta - desde) * paso / 20);
            QTest::qWait(15);
        }
        QVERIFY(v.esperar([&] { return fotoEn(rejilla, 2) == b; }));
        QTest::mouseRelease(v.ventana, Qt::LeftButton, Qt::NoModifier, hasta);
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "PATCH", QStringLiteral("/fotos/orden")) == 2; }));
        QCOMPARE(ultimoOrden(v).mid(0, 3), (QStringList{a, c, b}));

        // The third photo made the main one: the star moves to it.
        QVERIFY2(clicCelda(v, rejilla, 2, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Marcar como principal"))));
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "PATCH", b + QStringLiteral("/principal")) == 1; }));
        QVERIFY(v.esperar([&] {
            QQuickItem *celda = celdaFoto(rejilla, 2);
            return celda && celda->property("fotoId").toString() == b
                && VentanaPrueba::buscarEn(celda, QStringLiteral("estrellaPrincipal"));
        }));

        // The second one rotated a quarter to the right.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("menuFoto")); }));
        QVERIFY2(clicCelda(v, rejilla, 1, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Girar foto"))));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("A la derecha (90°)"))));
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "POST", c + QStringLiteral("/girar")) == 1; }));
        for (const PeticionGrabada &p : v.recibidas("POST", QStringLiteral("/v1/inventory/")))
            if (p.ruta.endsWith(QStringLiteral("/girar")))
                QCOMPARE(p.json().toObject().value(QStringLiteral("grados")).toInt(), 90);

        // The first one's background replaced.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("menuFoto")); }));
        QVERIFY2(clicCelda(v, rejilla, 0, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionCambiarFondo"))));
        if (QQuickItem *exterior = v.esperarItem(QStringLiteral("tipoExterior"), 1000))
            QVERIFY(v.clic(exterior));
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "POST", a + QStringLiteral("/fondo")) == 1; }));

        // Deleting one: the focus moved to "Cancelar", Enter keeps it.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("menuFoto")); }));
        QVERIFY2(clicCelda(v, rejilla, 1, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionEliminarFoto"))));
        QQuickItem *si = v.esperarItem(QStringLiteral("confirmarEliminarFotoSi"));
        QVERIFY(si);
        QQuickItem *cancelar = VentanaPrueba::buscarTextoEn(si->parentItem(), QStringLiteral("Cancelar"));
        QVERIFY(cancelar);
        for (int i = 0; i < 4 && !cancelar->hasActiveFocus(); ++i)
            v.tab();
        QVERIFY(cancelar->hasActiveFocus());
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("confirmarEliminarFoto")); }));
        QTest::qWait(200);
        QCOMPARE(v.cuantasRecibidas("DELETE", QStringLiteral("/v1/inventory/")), 0);
        QCOMPARE(rejilla->property("count").toInt(), n);

        // Everything to Pictures: one folder with every photo.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescargar"))));
        QQuickItem *listo = v.esperarItem(QStringLiteral("botonListo"), 15000);
        QVERIFY(listo);
        QDir imagenes(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        bool hay = false;
        for (const QString &sub : imagenes.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            hay = hay || QDir(imagenes.filePath(sub)).entryList(QDir::Files).size() == n;
        QVERIFY2(hay, qPrintable(imagenes.entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(QLatin1Char(','))));
        QVERIFY(v.clic(listo));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonListo")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 9. Batch: three vehicles put in the queue from the manual form, uploaded
    // in one run; one photo upload fails; that entry gets a photo from files
    // and is retried: only its photos go; the "Subiendo…" notices go away.
    void colaDeCarga()
    {
        QTemporaryDir dir;
        const QStringList fotos = fotosDePrueba(dir, 4, QStringLiteral("cola"));
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Manual")));
        QVERIFY(v.esperarItem(QStringLiteral("manualImport")));
        struct Auto
        {
            QString marca, modelo, anio, precio;
        };
        const QList<Auto> autos{{QStringLiteral("Nissan"), QStringLiteral("Versa"), QStringLiteral("2020"), QStringLiteral("249000")},
                                {QStringLiteral("Nissan"), QStringLiteral("Sentra"), QStringLiteral("2021"), QStringLiteral("319000")},
                                {QStringLiteral("Chevrolet"), QStringLiteral("Onix"), QStringLiteral("2022"), QStringLiteral("269000")}};
        for (qsizetype i = 0; i < autos.size(); ++i) {
            const Auto &a = autos.at(i);
            QVERIFY2(elegirEnLista(v, QStringLiteral("selectorMarca"), a.marca), qPrintable(v.ultimoError));
            QVERIFY2(elegirEnLista(v, QStringLiteral("selectorModelo"), a.modelo), qPrintable(v.ultimoError));
            QVERIFY2(elegirEnLista(v, QStringLiteral("selectorAnio"), a.anio), qPrintable(v.ultimoError));
            QVERIFY2(v.escribirEn(QStringLiteral("Precio de lista"), a.precio), qPrintable(v.ultimoError));
            // The version: its picker, or the free text where the form offers that.
            QVERIFY(v.esperar([&] {
                return v.buscar(QStringLiteral("campoVersionLibreEntrada")) || v.buscar(QStringLiteral("botonVersion"));
            }));
            if (QQuickItem *libre = v.buscar(QStringLiteral("campoVersionLibreEntrada"))) {
                QVERIFY(aLaVista(v, libre) && v.clic(libre));
                v.escribir(QStringLiteral("Base"));
            } else {
                QQuickItem *version = v.buscar(QStringLiteral("botonVersion"));
                QVERIFY(aLaVista(v, version) && v.clic(version));
                QQuickItem *versiones = v.esperarItem(QStringLiteral("versiones"));
                QVERIFY(versiones && v.esperar([&] { return versiones->property("count").toInt() > 0; }));
                QVERIFY(v.clic(Tarea::filaEn(versiones, 0)));
                QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
            }
            QQuickItem *elegirFotos = v.buscar(QStringLiteral("botonElegirFotos"));
            QVERIFY(aLaVista(v, elegirFotos) && v.clic(elegirFotos));
            QVERIFY2(v.elegirFotos({fotos.at(i)}), qPrintable(v.ultimoError));
            QVERIFY(v.esperar([&] { return texto(elegirFotos) == QStringLiteral("Elegir fotos (1)"); }));
            QVERIFY2(abrirRevision(v), qPrintable(v.ultimoError));
            QVERIFY2(clicALaVista(v, QStringLiteral("botonAgregarALista")), qPrintable(v.ultimoError));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonAgregarALista")); }));
            // "Agregado a la lista": "Cargar otro".
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCargarOtro"))));
            QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("avisoAgregado")); }));
            QVERIFY(v.esperar([&] { return texto(elegirFotos) == QStringLiteral("Elegir fotos (0)"); }));
        }
        QCOMPARE(v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")), 0);

        // The first photo upload of the run fails.
        const auto fallada = std::make_shared<bool>(false);
        v.demo.alResponder = [fallada](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (!*fallada && p.metodo == "POST" && p.ruta.startsWith(QStringLiteral("/v1/inventory/"))
                && p.ruta.endsWith(QStringLiteral("/fotos"))) {
                *fallada = true;
                r = RespuestaPrueba::json(R"({"message":"No se pudieron guardar las fotos."})", 500);
            }
        };
        QVERIFY2(volverAlInicio(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Cola de carga (3)"))));
        QVERIFY(v.esperarItem(QStringLiteral("colaCarga")));
        QQuickItem *subir = v.esperarItem(QStringLiteral("botonSubirTodos"));
        QVERIFY(subir);
        QCOMPARE(texto(subir), QStringLiteral("Subir 3 vehículos"));
        QVERIFY(v.clic(subir));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")) == 3; }, 20000));
        const auto lineas = [&] {
            QStringList r;
            for (QQuickItem *l : itemsQueEmpiezan(v, QStringLiteral("estadoFila")))
                r << texto(l);
            return r;
        };
        QVERIFY2(v.esperar([&] { return subir->isEnabled() && !lineas().contains(QStringLiteral("Subiendo…")); }, 20000),
                 qPrintable(lineas().join(QLatin1Char('|'))));
        QVERIFY(*fallada);
        QStringList estados = lineas();
        QCOMPARE(estados.size(), 3);
        QVERIFY2(!estados.at(0).startsWith(QStringLiteral("Subido")), qPrintable(estados.join(QLatin1Char('|'))));
        QVERIFY2(estados.at(1).startsWith(QStringLiteral("Subido")) && estados.at(2).startsWith(QStringLiteral("Subido")),
                 qPrintable(estados.join(QLatin1Char('|'))));
        QVERIFY(!v.buscarTexto(QStringLiteral("Subiendo…")));
        QCOMPARE(texto(subir), QStringLiteral("Subir 1 vehículo"));
        const QString creado = [&] {
            for (const PeticionGrabada &p : v.recibidas("POST", QStringLiteral("/v1/inventory/")))
                if (p.ruta.endsWith(QStringLiteral("/fotos")))
                    return p.ruta.section(QLatin1Char('/'), 3, 3);
            return QString();
        }();
        QVERIFY(!creado.isEmpty());

        // The failed entry: one more photo from files, saved.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaCola0"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("editarEnCola")); }));
        QQuickItem *galeria = v.esperarItem(QStringLiteral("botonFotosGaleria"));
        QVERIFY(galeria && aLaVista(v, galeria) && v.clic(galeria));
        QVERIFY2(v.elegirFotos({fotos.at(3)}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return itemsQueEmpiezan(v, QStringLiteral("fotoPorSubir")).size() == 2; }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonGuardarEdicion"))));
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("editarEnCola")); }));

        // Retried: no new vehicle, only its photos, both of them.
        const int fotosAntes = cuantasQueTerminan(v, "POST", QStringLiteral("/fotos"));
        QVERIFY(v.esperar([&] { return subir->isEnabled(); }));
        QVERIFY(v.clic(subir));
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "POST", QStringLiteral("/fotos")) == fotosAntes + 1; }, 20000));
        QVERIFY2(v.esperar([&] { return lineas().value(0).startsWith(QStringLiteral("Subido")); }, 20000),
                 qPrintable(lineas().join(QLatin1Char('|'))));
        QCOMPARE(v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")), 3);
        const PeticionGrabada reintento = v.recibidas("POST", QStringLiteral("/v1/inventory/")).constLast();
        QCOMPARE(reintento.ruta, QStringLiteral("/v1/inventory/") + creado + QStringLiteral("/fotos"));
        QCOMPARE(reintento.cuerpo.count("filename="), 2);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Subiendo…")); }));
        QVERIFY(!lineas().contains(QStringLiteral("Subiendo…")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TareasAgencia)

} // namespace tst_tareas_agencia

#include "tst_tareas_agencia.moc"
