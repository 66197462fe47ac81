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

// Brings `item` into the view of the scrolling area that holds it (a sheet
// smaller than the window scrolls on its own) with the mouse wheel.
bool aLaVista(VentanaPrueba &v, QQuickItem *item)
{
    if (!item)
        return false;
    QQuickItem *area = item->parentItem();
    while (area && !area->inherits("QQuickFlickable"))
        area = area->parentItem();
    const QRectF ventana(QPointF(), v.ventana->size());
    for (int vuelta = 0; vuelta < 60; ++vuelta) {
        const QRectF r = item->mapRectToScene(item->boundingRect());
        const QRectF visible = area ? area->mapRectToScene(area->boundingRect()).intersected(ventana) : ventana;
        if (visible.contains(r))
            return true;
        if (!area)
            return v.desplazarHasta(item);
        v.rueda(area, r.top() < visible.top() ? 1 : -1);
        QTest::qWait(20);
    }
    v.ultimoError = QStringLiteral("no se llega a ver %1").arg(item->objectName());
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
    if (!aLaVista(v, revisar) || !v.clic(revisar))
        return false;
    for (int intento = 0; intento < 3; ++intento) {
        QQuickItem *subir = v.esperarItem(QStringLiteral("botonSubirAhora"));
        if (!subir)
            break;
        if (!aLaVista(v, subir) || !v.clic(subir))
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
        QVERIFY(aLaVista(v, agendarCita) && v.clic(agendarCita));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("agendarCita")); }));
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
        QVERIFY(aLaVista(v, fila) && v.clic(fila, Qt::RightButton));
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
        QVERIFY(v.esperar([&] { return (fila = filaConsigna(v, QStringLiteral("Nissan Versa 2020"))) != nullptr; }));
        QVERIFY(aLaVista(v, fila) && v.clic(fila, Qt::RightButton));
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
            // One picture per opening of the file dialog.
            for (const QString &foto : fotos)
                if (!elegirFotos || !aLaVista(v, elegirFotos) || !v.clic(elegirFotos)
                    || !v.elegirArchivos({foto}, QStringLiteral("Abrir")))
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

};

VELOCARA_TEST_MAIN(TareasAgencia)

} // namespace tst_tareas_agencia

#include "tst_tareas_agencia.moc"
