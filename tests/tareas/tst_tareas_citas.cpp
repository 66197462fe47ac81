// The dealership's appointments at the desk, one whole task per test: a
// service appointment for a unit, and a consignment visit from its booking to
// its publication in the inventory. The program starts at the sign-in screen
// over the demo server, ventas@demo.mx signs in, and the task is done by
// mouse through the real window. Each test checks what the user sees and
// what the server received.

#include "TareasAgencia.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace tst_tareas_citas {

using namespace tareas_agencia;

namespace {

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

// The consignment row whose title starts with `titulo`.
QQuickItem *filaConsigna(const VentanaPrueba &v, const QString &titulo)
{
    for (QQuickItem *f : itemsQueEmpiezan(v, QStringLiteral("consigna_")))
        if (f->property("fila").toMap().value(QStringLiteral("titulo")).toString().startsWith(titulo))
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
        // Aimed again once the list is done reloading.
        v.esperarInactiva();
    }
    return false;
}

} // namespace

class TareasCitas : public QObject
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
        QVERIFY2(abrirLlavesDeUnidad(v, QStringLiteral("VC-0008")), qPrintable(v.ultimoError));

        // "Agendar cita": the day from the picker, then a free slot of it.
        QQuickItem *agendarCita = v.esperarItem(QStringLiteral("botonAgendarCitaUnidad"));
        QVERIFY(agendarCita);
        // A click while the screen still settles may be lost: the user clicks again.
        for (int intento = 0; intento < 3 && !v.abierto(QStringLiteral("agendarCita")); ++intento) {
            QVERIFY(aLaVista(v, agendarCita) && v.clic(agendarCita));
            v.esperar([&] { return v.abierto(QStringLiteral("agendarCita")); }, 2000);
        }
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
                const QVariantMap datos = f->property("fila").toMap();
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
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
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

        // "Llegó": the visit leaves the list of those still expected, and the
        // list says where it went.
        QVERIFY(menuDeConsigna(v, QStringLiteral("Nissan Versa 2020")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accion_llego"))));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("PATCH", ruta + QStringLiteral("/completar")) == 1; }));
        QVERIFY(v.esperar([&] { return !filaConsigna(v, QStringLiteral("Nissan Versa 2020")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Nissan Versa 2020 llegó: ya está en \"Consignación\", listo para subirlo al inventario.")));

        // "Consignación": it waits to be published; "Publicar" gives the
        // vehicle form filled from the visit; version and photos added.
        QVERIFY2(volverAlInicio(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QQuickItem *publicar = v.esperarItem(QStringLiteral("publicar_") + id, pruebas::kEspera);
        QVERIFY(publicar);
        QVERIFY(aLaVista(v, publicar) && v.clic(publicar));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("publicarConsigna")); }));
        QQuickItem *marca = v.esperarItem(QStringLiteral("selectorMarcaCombo"));
        QVERIFY(marca && v.esperar([&] { return marca->property("currentText").toString() == QStringLiteral("Nissan"); }));
        QQuickItem *anio = v.esperarItem(QStringLiteral("selectorAnioCombo"));
        QVERIFY(anio && v.esperar([&] { return anio->property("currentText").toString() == QStringLiteral("2020"); }, pruebas::kEspera));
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
            return abrirRevision(v) && subirAhora(v);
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
};

VELOCARA_TEST_MAIN(TareasCitas)

} // namespace tst_tareas_citas

#include "tst_tareas_citas.moc"
