// The appointment screens in the real window, by mouse and by keyboard.

#include "ApoyoPruebas.h"
#include "CentroNotificaciones.h"
#include "CitasRepository.h"
#include "NotificationDelegate.h"
#include "VentanaPrueba.h"
#include "fotos/FabricaFotos.h"

#include <QTemporaryDir>

#include <algorithm>

#include <QJsonArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <QGuiApplication>
#include <QIcon>
#include <QQuickItem>
#include <QQuickWindow>

namespace tst_citasventana {

namespace {
// The row (an item named with `prefijo`) that holds `item`.
QQuickItem *filaDe(QQuickItem *item, const QString &prefijo)
{
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (i->objectName().startsWith(prefijo))
            return i;
    }
    return nullptr;
}

int peticionesQueTerminanEn(const VentanaPrueba &v, const QByteArray &metodo, const QString &final)
{
    int n = 0;
    for (const PeticionGrabada &p : v.demo.peticiones())
        n += p.metodo == metodo && p.ruta.endsWith(final);
    return n;
}

// The home menu's stack has ended its page transition.
// The texts shown that say what leaving drops ("… se pierde(n).").
QStringList textosDePregunta(const VentanaPrueba &v)
{
    QList<QQuickItem *> dichos;
    VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
        const QString t = i->property("text").toString();
        return seMuestra(i) && (t.endsWith(QLatin1String(" se pierde.")) || t.endsWith(QLatin1String(" se pierden.")));
    }, dichos);
    QStringList r;
    for (const QQuickItem *i : std::as_const(dichos))
        r.append(i->property("text").toString());
    return r;
}

bool pilaQuieta(const VentanaPrueba &v)
{
    QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
    return pila && !pila->property("busy").toBool();
}

// The first slot of the grid that can be chosen.
QQuickItem *casillaLibre(const VentanaPrueba &v)
{
    for (int i = 0; i < 40; ++i) {
        QQuickItem *c = v.buscar(QStringLiteral("casilla_%1").arg(i));
        if (c && c->isEnabled())
            return c;
    }
    return nullptr;
}
// A free slot on the day shown or, late in the day when today has none left,
// on a following day picked with the keyboard (Tab to the day, Enter, Right,
// Enter); a day that can't be booked (a holiday, a closed weekday) is passed
// over with one more Right. Null when none came up within a week.
QQuickItem *casillaLibreDesdeHoy(VentanaPrueba &v)
{
    if (VentanaPrueba::esperar([&] { return casillaLibre(v) != nullptr; }, 3000))
        return casillaLibre(v);
    for (int dia = 0, pasos = 1; dia < 7; ++dia) {
        QQuickItem *boton = v.buscar(QStringLiteral("botonDia"));
        if (!boton || !v.tabHasta(boton))
            return nullptr;
        v.tecla(Qt::Key_Return);
        if (!v.esperarItem(QStringLiteral("rejillaDias")))
            return nullptr;
        for (int i = 0; i < pasos; ++i)
            v.tecla(Qt::Key_Right);
        v.tecla(Qt::Key_Return);
        const bool elegido = !v.buscar(QStringLiteral("rejillaDias"));
        if (!elegido) // stay on the one shown, and step over this day next time
            v.tecla(Qt::Key_Escape);
        pasos = elegido ? 1 : pasos + 1;
        if (!VentanaPrueba::esperar([&] { return !v.buscar(QStringLiteral("rejillaDias")); }))
            return nullptr;
        if (elegido && VentanaPrueba::esperar([&] { return casillaLibre(v) != nullptr; }, 3000))
            return casillaLibre(v);
    }
    return nullptr;
}

// The window, and "Citas" from the home menu once its page stands still.
bool abrirAgenda(VentanaPrueba &v)
{
    return v.abrir() && v.clic(v.esperarItem(QStringLiteral("tarjeta:Citas")))
        && v.esperarItem(QStringLiteral("citasAgendaView")) && v.esperar([&] { return pilaQuieta(v); });
}

// The same, on its consignment tab.
bool abrirConsignaciones(VentanaPrueba &v)
{
    return abrirAgenda(v) && v.clic(v.esperarItem(QStringLiteral("apartadoConsignacion")));
}

// From the consignment list: the Mazda's context menu, "Reagendar" and a free
// slot; the button that moves it, enabled (null when something failed).
QQuickItem *prepararReagendarMazda(VentanaPrueba &v)
{
    QQuickItem *mazda = v.esperarTexto(QStringLiteral("Mazda 3 2016 i Touring"));
    if (!mazda || !v.clic(mazda, Qt::RightButton) || !v.clic(v.esperarTexto(QStringLiteral("Reagendar"))))
        return nullptr;
    if (!v.clic(casillaLibreDesdeHoy(v)))
        return nullptr;
    QQuickItem *reagendar = v.buscar(QStringLiteral("botonReagendar"));
    return reagendar && v.esperar([&] { return reagendar->isEnabled(); }) ? reagendar : nullptr;
}

// The page of unit VC-0008 from "Ubicación y llaves", and its "Agendar cita" button.
QQuickItem *botonAgendarDeLaUnidad(VentanaPrueba &v)
{
    if (!v.abrir() || !v.clic(v.esperarItem(QStringLiteral("tarjeta:Ubicación y llaves")))
        || !v.clic(v.esperarItem(QStringLiteral("unidad:VC-0008"))))
        return nullptr;
    return v.esperarItem(QStringLiteral("botonAgendarCitaUnidad"));
}

// "Agendar cita" opened by mouse with `boton`, once it has opened: a click
// while the page still settles may be lost, and the user clicks again.
QObject *abrirHojaDeCita(VentanaPrueba &v, QQuickItem *boton)
{
    const auto hoja = [&] { return v.ventana->findChild<QObject *>(QStringLiteral("agendarCita")); };
    for (int intento = 0; boton && intento < 3 && !hoja(); ++intento) {
        if (!v.desplazarHasta(boton) || !v.clic(boton))
            return nullptr;
        v.esperar([&] { return hoja() != nullptr; }, 3000);
    }
    QObject *abierta = v.esperar([&] { return hoja() != nullptr; }) ? hoja() : nullptr;
    return abierta && v.esperar([&] { return abierta->property("opened").toBool(); }) ? abierta : nullptr;
}

// The sheet with this object name, open; null while there is none.
QObject *hojaAbierta(const VentanaPrueba &v, const QString &nombre)
{
    for (QObject *h : v.ventana->findChildren<QObject *>(nombre))
        if (h->property("opened").toBool())
            return h;
    return nullptr;
}

// The desktop icon drawn before a line's text (a warning, a notice); ""
// when none is drawn.
QString simboloDeLinea(QQuickItem *linea)
{
    QQuickItem *simbolo = linea ? VentanaPrueba::buscarEn(linea, QStringLiteral("simboloLinea")) : nullptr;
    if (!simbolo || !VentanaPrueba::esperar([&] { return simbolo->property("status").toInt() == 1; })) // Image.Ready
        return {};
    const QString nombre = simbolo->property("name").toString();
    return QIcon::hasThemeIcon(nombre) && simbolo->width() > 0 ? nombre : QString();
}

// The question asked before the window closes, while it is open: its text.
QString preguntaDelCierre(const VentanaPrueba &v)
{
    QObject *p = v.ventana->findChild<QObject *>(QStringLiteral("preguntaDescartarCierre"));
    return p && p->property("opened").toBool() ? p->property("texto").toString() : QString();
}

// The one held reply let go: the text of the window's notice that tells
// it failed ("" when none comes).
QString avisoAlSoltar(VentanaPrueba &v)
{
    if (v.demo.soltarRetenidas() != 1)
        return {};
    QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
    return aviso ? aviso->property("text").toString() : QString();
}

// The publishing sheet of the Jetta's visit, opened by mouse from the
// consignments and filled from the owner's data, at rest (false when not).
bool abrirJettaLleno(VentanaPrueba &v)
{
    if (!abrirConsignaciones(v))
        return false;
    QQuickItem *jetta = v.esperarTexto(QStringLiteral("Volkswagen Jetta 2019 Comfortline"));
    if (!jetta || !v.clic(jetta))
        return false;
    QQuickItem *revisar = v.esperarItem(QStringLiteral("botonRevisar"));
    if (revisar && v.esperar([&] { return revisar->isEnabled(); }) && v.esperarInactiva())
        return true;
    v.ultimoError = QStringLiteral("«Revisar» del Jetta no se habilitó");
    return false;
}

// The publishing sheet of a visit (its row `fila`), filled from the owner's
// data with its version picked, and its review open: the button that
// uploads it (null when something failed).
QQuickItem *revisarConsigna(VentanaPrueba &v, QQuickItem *fila)
{
    if (!v.clic(fila) || !v.esperar([&] { return v.buscarTexto(QStringLiteral("Jorge Ramírez Ochoa")) != nullptr; }))
        return nullptr;
    QQuickItem *revisar = v.esperarItem(QStringLiteral("botonRevisar"));
    if (!revisar)
        return nullptr;
    QQuickItem *version = v.buscar(QStringLiteral("botonVersion"));
    if (!v.esperar([&] { return revisar->isEnabled() || (version && version->isVisible()); }, 10000))
        return nullptr;
    if (!revisar->isEnabled()) {
        // The version is picked in a sheet of its own over this one.
        if (!v.desplazarHasta(version) || !v.clic(version) || !v.esperarItem(QStringLiteral("versionPicker"))
            || !v.clic(v.esperarTexto(QStringLiteral("Comfortline")))
            || !v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }))
            return nullptr;
    }
    if (!v.esperar([&] { return revisar->isEnabled(); })
        || v.buscar(QStringLiteral("campoVinEntrada"))->property("text").toString() != QStringLiteral("3VWFE21C04M000123")
        || !v.tabHasta(revisar, 120))
        return nullptr;
    v.tecla(Qt::Key_Space);
    return v.esperarItem(QStringLiteral("botonSubirAhora"));
}

// "Documentos requeridos" from the home menu, its list shown and its page standing still.
bool abrirDocumentos(VentanaPrueba &v)
{
    return v.abrir() && v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación")))
        && v.clic(v.esperarItem(QStringLiteral("filaDocumentosRequeridos"), 10000))
        && v.esperarItem(QStringLiteral("documento_1")) && v.esperar([&] { return pilaQuieta(v); });
}

// The bodies of the requests by `metodo` whose path ends with `final`, in order.
QList<QByteArray> cuerposA(const VentanaPrueba &v, const QByteArray &metodo, const QString &final)
{
    QList<QByteArray> r;
    for (const PeticionGrabada &p : v.demo.peticiones())
        if (p.metodo == metodo && p.ruta.endsWith(final))
            r.append(p.cuerpo);
    return r;
}

// "Cita de consignación" from the consignment list, filled by keyboard with
// a car of the catalogue, its mileage and owner, and a free slot: its
// enabled button that books (null when something failed). `titulo`: the
// catalogue choices.
QQuickItem *llenarNuevaConsigna(VentanaPrueba &v, QStringList *titulo)
{
    if (!v.clic(v.esperarItem(QStringLiteral("botonNuevaConsigna"))))
        return nullptr;
    QQuickItem *agendar = v.esperarItem(QStringLiteral("botonAgendarConsigna"));
    const auto escribirEn = [&](const char *campo, const QString &texto) {
        QQuickItem *c = v.esperarItem(QString::fromLatin1(campo) + QStringLiteral("Entrada"));
        if (!c || !v.tabHasta(c))
            return false;
        v.escribir(texto);
        return true;
    };
    if (!agendar || !escribirEn("vin", QStringLiteral("3vwfe21c04m009999")))
        return nullptr;
    for (const char *nivel : {"selectorMarcaCombo", "selectorModeloCombo", "selectorAnioCombo"}) {
        QQuickItem *combo = v.esperarItem(QString::fromLatin1(nivel));
        if (!combo || !v.esperar([&] { return combo->isEnabled() && combo->property("count").toInt() > 1; })
            || !v.tabHasta(combo))
            return nullptr;
        v.tecla(Qt::Key_Down);
        if (!v.esperar([&] { return combo->property("currentIndex").toInt() == 1; }))
            return nullptr;
        *titulo << combo->property("currentText").toString();
    }
    if (!escribirEn("kilometraje", QStringLiteral("75,300")) || !escribirEn("duenoNombre", QStringLiteral("Marta Ruiz"))
        || !escribirEn("duenoTelefono", QStringLiteral("614 100 2000")))
        return nullptr;
    QQuickItem *casilla = casillaLibreDesdeHoy(v);
    if (!casilla || !v.tabHasta(casilla))
        return nullptr;
    v.tecla(Qt::Key_Space);
    return v.esperar([&] { return agendar->isEnabled(); }) ? agendar : nullptr;
}

// The rows with actions of a list (object names starting with `prefijo`), in
// reading order.
QStringList filasEnOrden(const VentanaPrueba &v, const QString &prefijo)
{
    QList<QQuickItem *> filas;
    VentanaPrueba::juntar(
        v.ventana->contentItem(),
        [&](QQuickItem *i) { return i->objectName().startsWith(prefijo) && i->property("idFila").isValid(); }, filas);
    std::stable_sort(filas.begin(), filas.end(),
                     [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    QStringList nombres;
    for (QQuickItem *f : std::as_const(filas))
        nombres << f->objectName();
    return nombres;
}

// The object name of the row (named with `prefijo`) that has the keyboard; "" when none.
QString filaConFoco(const VentanaPrueba &v, const QString &prefijo)
{
    QQuickItem *fila = filaDe(v.foco(), prefijo);
    return fila ? fila->objectName() : QString();
}

// Tab from the row that has the keyboard lands on the control after it in
// reading order (inside the row or below it), not on "‹ Atrás" at the top.
bool trasLaFila(VentanaPrueba &v, QQuickItem *fila)
{
    QQuickItem *tras = v.foco() ? v.foco()->nextItemInFocusChain(true) : nullptr;
    if (!fila || !tras || !VentanaPrueba::dentroDe(v.foco(), fila))
        return false;
    v.tab();
    return VentanaPrueba::esperar([&] { return v.foco() == tras; }) && tras->objectName() != QLatin1String("botonAtras")
        && (VentanaPrueba::dentroDe(tras, fila) || tras->mapToScene({}).y() > fila->mapToScene({}).y());
}

} // namespace

class TestCitasVentana : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void serviciosCompletarConElRatonYCancelarConElTeclado()
    {
        VentanaPrueba v;
        QVERIFY2(abrirAgenda(v), qPrintable(v.ultimoError));
        QQuickItem *taller = v.esperarTexto(QStringLiteral("Taller · 9:30 a. m."));
        QVERIFY(taller);
        v.captura(QStringLiteral("citas-servicios.png"));

        // Mouse: the row's context menu completes it.
        QVERIFY2(v.clic(taller, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Completar")));
        QVERIFY2(v.clicTexto(QStringLiteral("Completar")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/completar") == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Taller · 9:30 a. m.")); }));

        // Keyboard: Tab to a row, Delete asks first, then the confirmation cancels it.
        QQuickItem *lavado = filaDe(v.esperarTexto(QStringLiteral("Lavado · 11:00 a. m.")), QStringLiteral("cita_"));
        QVERIFY(lavado);
        QVERIFY(v.tabHasta(lavado));
        v.tecla(Qt::Key_Delete);
        QQuickItem *confirmar = v.esperarItem(QStringLiteral("confirmarCancelar"));
        QVERIFY(confirmar);
        QCOMPARE(peticionesQueTerminanEn(v, "PATCH", "/cancelar"), 0);
        QVERIFY(v.tabHasta(confirmar, 6));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/cancelar") == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Lavado · 11:00 a. m.")); }));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("citasAgendaView")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A visit that leaves the list (completed from its menu, or cancelled
    // after asking) takes its row away; every other row, of its day and of
    // the other days, stays the same item through the reload.
    void unaCitaQueSeVaDejaLasDemasFilas_data()
    {
        QTest::addColumn<bool>("consignaciones");
        QTest::addColumn<QString>("texto");       // shown in the row acted on
        QTest::addColumn<QString>("accion");      // its menu's entry
        QTest::addColumn<QString>("confirmar");   // the question's button, if one asks
        QTest::addColumn<QString>("peticion");    // how the request's path ends
        QTest::newRow("servicio completado") << false << QStringLiteral("Taller · 9:30 a. m.") << QStringLiteral("Completar")
                                             << QString() << QStringLiteral("/completar");
        QTest::newRow("consignación que llegó") << true << QStringLiteral("Volkswagen Jetta 2019 Comfortline")
                                                << QStringLiteral("Llegó") << QString() << QStringLiteral("/completar");
        QTest::newRow("servicio cancelado") << false << QStringLiteral("Lavado · 11:00 a. m.") << QStringLiteral("Cancelar")
                                            << QStringLiteral("confirmarCancelar") << QStringLiteral("/cancelar");
    }
    void unaCitaQueSeVaDejaLasDemasFilas()
    {
        QFETCH(bool, consignaciones);
        QFETCH(QString, texto);
        QFETCH(QString, accion);
        QFETCH(QString, confirmar);
        QFETCH(QString, peticion);
        VentanaPrueba v;
        QVERIFY2(consignaciones ? abrirConsignaciones(v) : abrirAgenda(v), qPrintable(v.ultimoError));
        const QString prefijo = consignaciones ? QStringLiteral("consigna_") : QStringLiteral("cita_");
        QQuickItem *fila = filaDe(v.esperarTexto(texto), prefijo);
        QVERIFY(fila);
        QVERIFY(v.esperarInactiva());
        const auto antes = v.filasEnVista(prefijo);
        QVERIFY(antes.size() > 2);
        const QString nombre = fila->objectName();
        QVERIFY2(v.clic(fila, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY2(v.clic(v.esperarTexto(accion)), qPrintable(v.ultimoError));
        if (!confirmar.isEmpty())
            QVERIFY(v.clic(v.esperarItem(confirmar)));
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", peticion) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(nombre); }));
        QVERIFY(v.esperarInactiva());
        const auto despues = v.filasEnVista(prefijo);
        QCOMPARE(despues.size(), antes.size() - 1);
        QStringList rehechas;
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
            if (it.key() != nombre && (!it.value() || despues.value(it.key()) != it.value()))
                rehechas << it.key();
        }
        QCOMPARE(rehechas, QStringList());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // After an action on a visit's row (its menu opened with the Menu key or
    // its button, Delete), answered by keyboard, the keyboard stays in the
    // list: on the row when it stays, on the one now in its place when it
    // went; Tab goes on from there, not back to the window's top.
    void trasUnaAccionElTecladoSigueEnLaLista_data()
    {
        QTest::addColumn<bool>("consignaciones");
        QTest::addColumn<QString>("texto");    // shown in the row acted on
        QTest::addColumn<QString>("accion");   // its menu entry ("": Delete)
        QTest::addColumn<bool>("conRaton");    // the menu opened from the row's button, else with the Menu key
        QTest::addColumn<QString>("pregunta"); // the question's confirm button, if one asks
        QTest::addColumn<bool>("confirma");    // the confirm button pressed, else Escape
        QTest::addColumn<bool>("seVa");        // the row leaves the list
        const QString taller = QStringLiteral("Taller · 9:30 a. m.");
        const QString jetta = QStringLiteral("Volkswagen Jetta 2019 Comfortline");
        QTest::newRow("servicio completado")
            << false << taller << QStringLiteral("accion_completar") << false << QString() << false << true;
        QTest::newRow("servicio cancelado")
            << false << taller << QStringLiteral("accion_cancelar") << false << QStringLiteral("confirmarCancelar") << true << true;
        QTest::newRow("servicio sin cancelar")
            << false << taller << QString() << false << QStringLiteral("confirmarCancelar") << false << false;
        QTest::newRow("consignación que llegó")
            << true << jetta << QStringLiteral("accion_llego") << false << QString() << false << true;
        QTest::newRow("consignación eliminada")
            << true << jetta << QStringLiteral("accion_eliminar") << false << QStringLiteral("confirmarEliminar") << true << true;
        QTest::newRow("consignación sin eliminar")
            << true << jetta << QString() << false << QStringLiteral("confirmarEliminar") << false << false;
        QTest::newRow("consignación sin eliminar, desde su botón")
            << true << jetta << QStringLiteral("accion_eliminar") << true << QStringLiteral("confirmarEliminar") << false << false;
    }
    void trasUnaAccionElTecladoSigueEnLaLista()
    {
        QFETCH(bool, consignaciones);
        QFETCH(QString, texto);
        QFETCH(QString, accion);
        QFETCH(bool, conRaton);
        QFETCH(QString, pregunta);
        QFETCH(bool, confirma);
        QFETCH(bool, seVa);
        VentanaPrueba v;
        QVERIFY2(consignaciones ? abrirConsignaciones(v) : abrirAgenda(v), qPrintable(v.ultimoError));
        const QString prefijo = consignaciones ? QStringLiteral("consigna_") : QStringLiteral("cita_");
        QQuickItem *fila = filaDe(v.esperarTexto(texto), prefijo);
        QVERIFY(fila);
        QVERIFY(v.esperarInactiva());
        const QStringList orden = filasEnOrden(v, prefijo);
        const QString nombre = fila->objectName();
        const qsizetype i = orden.indexOf(nombre);
        // A row after it, to take its place when it goes.
        QVERIFY2(i >= 0 && i + 1 < orden.size(), qPrintable(orden.join(QLatin1Char(' '))));
        if (conRaton) {
            QVERIFY(v.clic(VentanaPrueba::buscarEn(fila, QStringLiteral("botonAcciones"))));
            QVERIFY(v.clic(v.esperarItem(accion)));
        } else if (accion.isEmpty()) {
            QVERIFY(v.tabHasta(fila));
            v.tecla(Qt::Key_Delete);
        } else {
            QVERIFY(v.tabHasta(fila));
            v.tecla(Qt::Key_Menu);
            QVERIFY(v.bajarEnMenuHasta(accion));
            v.tecla(Qt::Key_Return);
        }
        if (!pregunta.isEmpty()) {
            QQuickItem *boton = v.esperarItem(pregunta);
            QVERIFY(boton);
            if (confirma) {
                QVERIFY(v.tabHasta(boton, 6));
                v.tecla(Qt::Key_Space);
            } else {
                v.tecla(Qt::Key_Escape);
            }
            QVERIFY(v.esperar([&] { return !v.buscar(pregunta); }));
        }
        if (seVa)
            QVERIFY(v.esperar([&] { return !v.buscar(nombre); }));
        QVERIFY(v.esperarInactiva());

        const QString enFoco = orden.at(seVa ? i + 1 : i);
        QVERIFY2(v.esperar([&] { return filaConFoco(v, prefijo) == enFoco; }),
                 qPrintable(v.foco() ? v.foco()->objectName() + QLatin1Char(' ') + v.foco()->metaObject()->className()
                                     : QStringLiteral("sin foco")));
        // Tab goes on from the row, in reading order (into it or below it), not to the window's top.
        QVERIFY(trasLaFila(v, v.buscar(enFoco)));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A reschedule whose sheet is closed while the move is on its way, or
    // replaced by another sheet, still reloads the list once the answer comes.
    void reagendarYCerrarAntesDeLaRespuesta_data()
    {
        QTest::addColumn<bool>("otraHoja");
        QTest::newRow("cerrada") << false;
        QTest::newRow("otra hoja abierta") << true;
    }
    void reagendarYCerrarAntesDeLaRespuesta()
    {
        QFETCH(bool, otraHoja);
        VentanaPrueba v;
        RespuestaPrueba movida = RespuestaPrueba::json(
            R"({"id":"movida","tipo":"CONSIGNACION","estado":"PROGRAMADA","inicio":"2026-03-15T17:00:00Z",)"
            R"("fin":"2026-03-15T18:00:00Z","hora":"11:00","fechaLocal":"2026-03-15","creadaPor":"Ana"})");
        movida.retenida = true;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QQuickItem *reagendar = prepararReagendarMazda(v);
        QVERIFY2(reagendar, qPrintable(v.ultimoError));
        QObject *hoja = v.ventana->findChild<QObject *>(QStringLiteral("reagendarConsignacion"));
        QVERIFY(hoja);
        v.demo.cuando("PATCH", QStringLiteral("/v1/citas/") + hoja->property("citaId").toString() + QStringLiteral("/reagendar"),
                      movida);
        QVERIFY(v.clic(reagendar));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonReagendar")); }));
        if (otraHoja) {
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaConsigna"))));
            QVERIFY(v.esperarItem(QStringLiteral("botonAgendarConsigna")));
        }
        const int cargas = peticionesQueTerminanEn(v, "GET", QStringLiteral("/v1/citas/consignacion"));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "GET", QStringLiteral("/v1/citas/consignacion")) > cargas; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A booking or a move sent, its sheet closed, then refused: closing asks
    // nothing, quitting meanwhile asks first ("Se está enviando…"), and the
    // refusal is told below the page on show, naming what failed and why.
    // "Reabrir" opens the sheet again with what it held and the reason.
    void unaCitaRechazadaTrasCerrarSuHoja_data()
    {
        QTest::addColumn<bool>("reagendar");
        QTest::newRow("agendar") << false;
        QTest::newRow("reagendar") << true;
    }
    void unaCitaRechazadaTrasCerrarSuHoja()
    {
        QFETCH(bool, reagendar);
        VentanaPrueba v;
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"Ese horario ya se ocupó."})", 409);
        rechazo.retenida = true;
        const QString nombre = reagendar ? QStringLiteral("reagendarConsignacion") : QStringLiteral("agendarCita");
        const QString fila = reagendar ? QStringLiteral("errorReagendar") : QStringLiteral("errorAgendarCita");
        if (reagendar) {
            QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
            QQuickItem *boton = prepararReagendarMazda(v);
            QVERIFY2(boton, qPrintable(v.ultimoError));
            const QString citaId = hojaAbierta(v, nombre)->property("citaId").toString();
            v.demo.cuando("PATCH", QStringLiteral("/v1/citas/") + citaId + QStringLiteral("/reagendar"), rechazo);
            QVERIFY(v.clic(boton));
        } else {
            v.demo.cuando("POST", QStringLiteral("/v1/citas"), rechazo);
            QVERIFY(abrirHojaDeCita(v, botonAgendarDeLaUnidad(v)));
            QQuickItem *notas = v.esperarItem(QStringLiteral("notasCita"));
            QVERIFY(notas && v.clic(notas));
            v.escribir(QStringLiteral("Revisar frenos"));
            QVERIFY(v.clic(casillaLibreDesdeHoy(v)));
            QQuickItem *agendar = v.buscar(QStringLiteral("botonAgendarCita"));
            QVERIFY(agendar && v.esperar([&] { return agendar->isEnabled(); }));
            QVERIFY(v.clic(agendar));
        }
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !hojaAbierta(v, nombre); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        v.recolectar();

        // Quitting now would cut it: the window asks first.
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return preguntaDelCierre(v).startsWith(QStringLiteral("Se está enviando ")); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return preguntaDelCierre(v).isEmpty(); }));
        QVERIFY(v.ventana->isVisible());
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));

        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        const QString empieza = reagendar ? QStringLiteral("No se reagendó la consignación de Mazda 3 2016 i Touring.")
                                          : QStringLiteral("No se agendó la cita de ");
        QVERIFY2(texto.startsWith(empieza), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(" Ese horario ya se ocupó.")), qPrintable(texto));
        v.captura(QStringLiteral("citas-aviso-envio.png"));

        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        QVERIFY(v.esperar([&] { return hojaAbierta(v, nombre) != nullptr; }));
        QVERIFY(v.esperar([&] { return v.textoDe(fila) == QStringLiteral("Ese horario ya se ocupó."); }));
        QCOMPARE(simboloDeLinea(v.buscar(fila)), QStringLiteral("dialog-warning-symbolic"));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        // The refused slot is chosen again: saving sends the same body.
        QQuickItem *otraVez = v.buscar(reagendar ? QStringLiteral("botonReagendar") : QStringLiteral("botonAgendarCita"));
        QVERIFY(otraVez && v.esperar([&] { return otraVez->isEnabled(); }));
        QVERIFY(v.clic(otraVez));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        const QList<QByteArray> cuerpos = reagendar ? cuerposA(v, "PATCH", QStringLiteral("/reagendar"))
                                                    : cuerposA(v, "POST", QStringLiteral("/v1/citas"));
        QCOMPARE(cuerpos.size(), 2);
        QCOMPARE(QJsonDocument::fromJson(cuerpos.at(1)), QJsonDocument::fromJson(cuerpos.at(0)));
        QVERIFY(v.esperar([&] {
            QObject *h = hojaAbierta(v, nombre);
            return h && !h->property("enCamino").toBool() && v.textoDe(fila) == QStringLiteral("Ese horario ya se ocupó.");
        }));
        v.tecla(Qt::Key_Escape);
        if (!reagendar) {
            // The notes came back, not sent: leaving asks again.
            QCOMPARE(v.buscar(QStringLiteral("notasCita"))->property("text").toString(), QStringLiteral("Revisar frenos"));
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        }
        QVERIFY(v.esperar([&] { return !hojaAbierta(v, nombre); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The VIN of a new consignment holds 17 characters, whatever is typed
    // past them; any edit after decoding takes away what was read.
    void vinEditadoBorraLoLeido_data()
    {
        QTest::addColumn<bool>("borrar");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("queda");
        QTest::newRow("un carácter de más") << false << QStringLiteral("z") << QStringLiteral("3VWFE21C04M009999");
        QTest::newRow("un carácter cambiado") << true << QStringLiteral("8") << QStringLiteral("3VWFE21C04M009998");
    }
    void vinEditadoBorraLoLeido()
    {
        QFETCH(bool, borrar);
        QFETCH(QString, escrito);
        QFETCH(QString, queda);
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaConsigna"))));
        QQuickItem *vin = v.esperarItem(QStringLiteral("vinEntrada"));
        QVERIFY(vin);
        QVERIFY(v.tabHasta(vin));
        const auto texto = [&] { return vin->property("text").toString(); };
        v.escribir(QStringLiteral("3vwfe21c04m009999xy"));
        QCOMPARE(texto(), QStringLiteral("3VWFE21C04M009999"));
        QVERIFY(v.clic(QStringLiteral("botonDecodificar")));
        QQuickItem *detectado = v.esperarItem(QStringLiteral("vinDetectado"));
        QVERIFY(detectado);
        QVERIFY(v.esperar([&] { return detectado->isVisible(); }));
        QVERIFY2(v.textoDe(QStringLiteral("vinDetectado")).startsWith(QStringLiteral("Detectado: ")),
                 qPrintable(v.textoDe(QStringLiteral("vinDetectado"))));

        QVERIFY(v.clic(vin));
        v.tecla(Qt::Key_End);
        if (borrar)
            v.tecla(Qt::Key_Backspace);
        v.escribir(escrito);
        QCOMPARE(texto(), queda);
        QVERIFY(v.esperar([&] { return !detectado->isVisible(); }));
        QVERIFY(v.buscar(QStringLiteral("botonDecodificar"))->isEnabled());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Cancelar" closes "Cita de consignación" while its booking is on its
    // way; the booking refused then is told with the sheet opened again on
    // what was sent.
    void cancelarUnaConsignaEnCamino()
    {
        VentanaPrueba v;
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"Ese horario ya se ocupó."})", 409);
        rechazo.retenida = true;
        v.demo.cuando("POST", QStringLiteral("/v1/citas/consignacion"), rechazo);
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QStringList titulo;
        QQuickItem *agendar = llenarNuevaConsigna(v, &titulo);
        QVERIFY2(agendar, qPrintable(v.ultimoError));
        QVERIFY(v.clic(agendar));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QVERIFY(v.clicTexto(QStringLiteral("Cancelar")));
        QVERIFY(v.esperar([&] { return !hojaAbierta(v, QStringLiteral("nuevaConsignacion")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        v.recolectar();

        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        QCOMPARE(aviso->property("text").toString(),
                 QStringLiteral("No se agendó la cita de consignación de %1. Ese horario ya se ocupó.")
                     .arg(titulo.join(QLatin1Char(' '))));
        const qsizetype antesDeReabrir = v.demo.peticiones().size();
        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        QVERIFY(v.esperar([&] { return hojaAbierta(v, QStringLiteral("nuevaConsignacion")) != nullptr; }));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("errorNuevaConsigna")) == QStringLiteral("Ese horario ya se ocupó."); }));
        QCOMPARE(simboloDeLinea(v.buscar(QStringLiteral("errorNuevaConsigna"))), QStringLiteral("dialog-warning-symbolic"));
        QCOMPARE(v.buscar(QStringLiteral("duenoNombreEntrada"))->property("text").toString(), QStringLiteral("Marta Ruiz"));
        QCOMPARE(v.buscar(QStringLiteral("duenoTelefonoEntrada"))->property("text").toString(), QStringLiteral("614 100 2000"));
        QCOMPARE(v.buscar(QStringLiteral("vinEntrada"))->property("text").toString(), QStringLiteral("3VWFE21C04M009999"));
        QVERIFY(v.esperar([&] {
            return v.buscar(QStringLiteral("selectorAnioCombo"))->property("currentText").toString() == titulo.constLast();
        }, 10000));
        QCOMPARE(v.buscar(QStringLiteral("selectorMarcaCombo"))->property("currentText").toString(), titulo.constFirst());
        // Each list of the catalogue was read once to show the car again.
        QVERIFY(v.esperarInactiva());
        QHash<QString, int> lecturas;
        for (qsizetype i = antesDeReabrir; i < v.demo.peticiones().size(); ++i) {
            const PeticionGrabada &p = v.demo.peticiones().at(i);
            if (p.metodo == "GET" && p.ruta.startsWith(QStringLiteral("/v1/catalogos/")))
                ++lecturas[p.ruta];
        }
        QVERIFY(lecturas.contains(QStringLiteral("/v1/catalogos/marcas")));
        for (auto it = lecturas.cbegin(); it != lecturas.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1: %2 veces").arg(it.key()).arg(it.value())));
        // With the refused slot chosen again, saving sends the same body.
        QQuickItem *otraVez = v.buscar(QStringLiteral("botonAgendarConsigna"));
        QVERIFY(otraVez && v.esperar([&] { return otraVez->isEnabled(); }, pruebas::kEspera));
        QVERIFY(v.clic(otraVez));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        const QList<QByteArray> cuerpos = cuerposA(v, "POST", QStringLiteral("/v1/citas/consignacion"));
        QCOMPARE(cuerpos.size(), 2);
        QCOMPARE(QJsonDocument::fromJson(cuerpos.at(1)), QJsonDocument::fromJson(cuerpos.at(0)));
        QVERIFY(v.esperar([&] {
            QObject *h = hojaAbierta(v, QStringLiteral("nuevaConsignacion"));
            return h && !h->property("enCamino").toBool()
                && v.textoDe(QStringLiteral("errorNuevaConsigna")) == QStringLiteral("Ese horario ya se ocupó.");
        }));
        QVERIFY(v.clicTexto(QStringLiteral("Cancelar")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !hojaAbierta(v, QStringLiteral("nuevaConsignacion")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A VIN already in the inventory, typed in "Cita de consignación", is
    // said under the field after the warning symbol.
    void elVinDuplicadoDeUnaConsignaLlevaSuSimbolo()
    {
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaConsigna"))));
        QQuickItem *vin = v.esperarItem(QStringLiteral("vinEntrada"));
        QVERIFY(vin && v.escribirEn(vin, QStringLiteral("JTMWFREV0JD123456")));
        QQuickItem *aviso = v.esperarItem(QStringLiteral("avisoDuplicadoConsigna"));
        QVERIFY(aviso);
        QCOMPARE(aviso->property("text").toString(), QStringLiteral("Este VIN ya está en el inventario (id veh-007…)"));
        QCOMPARE(simboloDeLinea(aviso), QStringLiteral("dialog-warning-symbolic"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Citas" shown again once a page over it closed (another "Citas" that a
    // tapped notice opened, where a visit was moved and then marked arrived)
    // reads the server again: the visit is no longer shown as it was.
    void lasCitasAlVolverMuestranLoQueCambio()
    {
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
        const int base = pila->property("depth").toInt();
        QVERIFY(v.esperarTexto(QStringLiteral("Mazda 3 2016 i Touring")));
        NotificationDelegate::shared().manejarRespuesta(QString::fromLatin1(CentroNotificaciones::kAccionPredeterminada),
                                                        {{QStringLiteral("tipo"), QStringLiteral("consigna_nueva")}});
        QVERIFY(v.esperar([&] { return pilaQuieta(v) && pila->property("depth").toInt() == base + 1; }));

        QQuickItem *reagendar = prepararReagendarMazda(v);
        QVERIFY2(reagendar, qPrintable(v.ultimoError));
        QVERIFY(v.clic(reagendar));
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/reagendar") == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonReagendar")); }));
        QVERIFY2(v.esperarInactiva(), "la lista no terminó de cargar");
        QQuickItem *mazda = v.esperarTexto(QStringLiteral("Mazda 3 2016 i Touring"));
        QVERIFY(mazda && v.clic(mazda, Qt::RightButton));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Llegó"))));
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/completar") == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Mazda 3 2016 i Touring")); }));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return pilaQuieta(v) && pila->property("depth").toInt() == base; }));
        QVERIFY(v.buscar(QStringLiteral("citasAgendaView")));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Mazda 3 2016 i Touring")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A unit's booking sheet closed before the reply: the appointment is
    // booked and the unit's list reloads when the answer comes.
    void agendarDeUnaUnidadYCerrarAntesDeLaRespuesta()
    {
        VentanaPrueba v;
        RespuestaPrueba agendada = RespuestaPrueba::json(
            R"({"id":"nueva","tipo":"TALLER","estado":"PROGRAMADA","inicio":"2026-03-15T17:00:00Z",)"
            R"("fin":"2026-03-15T17:30:00Z","hora":"11:00","fechaLocal":"2026-03-15","creadaPor":"Ana"})");
        agendada.retenida = true;
        v.demo.cuando("POST", QStringLiteral("/v1/citas"), agendada);
        QVERIFY(abrirHojaDeCita(v, botonAgendarDeLaUnidad(v)));
        QVERIFY(v.clic(casillaLibreDesdeHoy(v)));
        QQuickItem *agendar = v.buscar(QStringLiteral("botonAgendarCita"));
        QVERIFY(agendar && v.esperar([&] { return agendar->isEnabled(); }));
        QVERIFY(v.clic(agendar));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return v.ventana->findChild<QObject *>(QStringLiteral("agendarCita")) == nullptr; }));
        const auto cargas = [&] {
            int n = 0;
            for (const PeticionGrabada &p : v.demo.peticiones())
                n += p.metodo == "GET" && p.ruta == QStringLiteral("/v1/citas") && p.query.startsWith(QStringLiteral("vehiculoId="));
            return n;
        };
        const int antes = cargas();
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return cargas() > antes; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A free slot clicked is chosen and shows it on the very button clicked,
    // which keeps the focus; a second click leaves it chosen.
    void unClicEligeLaCasillaYLaConserva()
    {
        VentanaPrueba v;
        QVERIFY(abrirHojaDeCita(v, botonAgendarDeLaUnidad(v)));
        const QPointer<QQuickItem> casilla = casillaLibreDesdeHoy(v);
        QVERIFY(casilla);
        QVERIFY(!casilla->property("checked").toBool());
        for (int vez = 0; vez < 2; ++vez) {
            QVERIFY(v.clic(casilla));
            QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("botonAgendarCita"))->isEnabled(); }));
            QTest::qWait(0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(casilla, "the slot clicked was made again");
            QVERIFY(casilla->property("checked").toBool());
            QVERIFY(casilla->property("highlighted").toBool());
            QVERIFY(casilla->hasActiveFocus());
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Another day chosen: until its slots arrive, none of the day before
    // can be clicked (a click there chose a slot of a day no longer shown,
    // which "Reagendar" then sent), and the grid comes back with that day's.
    void losHorariosDeOtroDiaNoSeEligenMientrasCarga()
    {
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QQuickItem *mazda = v.esperarTexto(QStringLiteral("Mazda 3 2016 i Touring"));
        QVERIFY(mazda && v.clic(mazda, Qt::RightButton) && v.clic(v.esperarTexto(QStringLiteral("Reagendar"))));
        QVERIFY2(casillaLibreDesdeHoy(v), "no free slot within a week");
        QQuickItem *selector = v.selectorDeDia(QStringLiteral("Día"));
        while (selector && !selector->property("maximo").isValid())
            selector = selector->parentItem();
        QVERIFY(selector);
        const QDate dia = selector->property("fecha").toDate();
        QVERIFY(dia.isValid());
        bool retener = true;
        v.demo.alResponder = [&](const PeticionGrabada &p, RespuestaPrueba &r) {
            r.retenida = retener && p.ruta == QLatin1String("/v1/citas/disponibilidad");
        };
        QVERIFY2(v.elegirDia(QStringLiteral("Día"), dia.addDays(1)), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        const QPointer<QQuickItem> vieja = casillaLibre(v);
        QVERIFY2(!vieja, "a slot of the day before is offered while the day chosen loads");
        retener = false;
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperarItem(QStringLiteral("pieHorarios")));
        QVERIFY(!v.buscar(QStringLiteral("botonReagendar"))->isEnabled());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Ya llegaron · por publicar" reads the server again each time its
    // screen shows: a car that arrived while a page was over the list is
    // there on coming back.
    void porPublicarAlVolver()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.esperarItem(QStringLiteral("seccionConsignasPorPublicar")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v) && primeroQueEmpieza(v.ventana->contentItem(), QStringLiteral("publicar_")); }, pruebas::kEspera));

        // A page over the list: a consigned unit's form.
        QQuickItem *fila = v.esperarItem(QStringLiteral("filaInventario"), 10000);
        QVERIFY(fila && v.desplazarHasta(fila) && v.clic(fila));
        QVERIFY(v.esperar([&] { return pilaQuieta(v) && !v.buscar(QStringLiteral("seccionConsignasPorPublicar")); }));

        // Meanwhile a booked owner arrives (at the front desk, on another computer).
        CitasRepositoryImpl citas(v.cliente.get());
        QStringList recibidas;
        for (const Cita &c : esperar(citas.obtenerConsignacionesRecibidas()))
            recibidas << c.id;
        QString llega;
        for (const Cita &c : esperar(citas.obtenerConsignaciones()))
            if (c.estado == QStringLiteral("PROGRAMADA") && !recibidas.contains(c.id))
                llega = c.id;
        QVERIFY(!llega.isEmpty());
        esperar(citas.completarCita(llega));
        QVERIFY(!v.buscar(QStringLiteral("publicar_") + llega));

        v.tecla(Qt::Key_Escape);
        if (v.esperarItem(QStringLiteral("botonSalirDescartar"), 1000))
            QVERIFY(v.clic(v.buscar(QStringLiteral("botonSalirDescartar"))));
        QQuickItem *publicar = v.esperarItem(QStringLiteral("publicar_") + llega, 10000);
        QVERIFY(publicar);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void consignacionPublicarReagendarYEliminar()
    {
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QQuickItem *jetta = v.esperarTexto(QStringLiteral("Volkswagen Jetta 2019 Comfortline"));
        QVERIFY(jetta);
        QVERIFY(v.buscarTexto(QStringLiteral("No se presentaron · reagendar")));
        v.captura(QStringLiteral("citas-consignacion.png"));

        // A click on a programmed visit publishes its car on the intake form,
        // filled from the owner's data: catalogue, price, photos and review.
        QQuickItem *subir = revisarConsigna(v, jetta);
        QVERIFY2(subir, qPrintable(v.ultimoError));
        // A consignment goes up at once: the queue is not offered.
        QVERIFY(!v.buscar(QStringLiteral("botonAgregarALista")));
        QVERIFY(v.clic(subir));
        QVERIFY(v.esperarItem(QStringLiteral("unidadLista"), 20000));
        const QJsonObject cuerpo = [&] {
            for (const auto &p : v.demo.peticiones())
                if (p.metodo == "POST" && p.ruta.endsWith(QStringLiteral("/api/vehicles")))
                    return p.json().toObject();
            return QJsonObject();
        }();
        QCOMPARE(cuerpo.value(QStringLiteral("piso")).toString(), QStringLiteral("CONSIGNA"));
        QCOMPARE(cuerpo.value(QStringLiteral("brandIds")).toArray().size(), 1);
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/consignacion-publicada") == 1; }));
        QCOMPARE(peticionesQueTerminanEn(v, "POST", "/api/vehicles"), 1);
        // The unit's page of every intake: its reference, and its tag
        // section with the notice of a computer without NFC.
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("textoReferencia")).startsWith(QStringLiteral("Referencia VC-")); }));
        QVERIFY(v.buscar(QStringLiteral("seccionEtiquetaCreado")));
        QVERIFY(v.buscar(QStringLiteral("avisoSinNFC")));
        QVERIFY(v.buscarTexto(QStringLiteral("Unidad lista")));
        v.captura(QStringLiteral("citas-consignacion-publicada.png"));
        QVERIFY(v.clic(QStringLiteral("botonListo")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonListo")); }));

        // Context menu: reschedule into a free slot.
        QQuickItem *reagendar = prepararReagendarMazda(v);
        QVERIFY2(reagendar, qPrintable(v.ultimoError));
        QVERIFY(v.clic(reagendar));
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/reagendar") == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonReagendar")); }));

        // An overdue visit shows its options; deleting asks first.
        QQuickItem *altima = v.esperarTexto(QStringLiteral("Nissan Altima 2018 Advance"));
        QVERIFY(altima);
        QVERIFY(v.clic(altima));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Eliminar cita"))));
        QQuickItem *eliminar = v.esperarItem(QStringLiteral("confirmarEliminar"));
        QVERIFY(eliminar);
        QCOMPARE(peticionesQueTerminanEn(v, "PATCH", "/cancelar"), 0);
        QVERIFY(v.clic(eliminar));
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/cancelar") == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Nissan Altima 2018 Advance")); }));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("citasAgendaView")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Publishing a consignment is one request: the vehicle, its photos and
    // the visit's mark. Quitting while any of it is on its way asks first.
    // The vehicle refused: the review says why and a new press sends the
    // same body. The mark refused after the sheet was closed (and the engine
    // collected it): the window's notice says so, «Reabrir» brings the sheet
    // back as it was sent, and a new press only marks the visit, with the
    // same vehicle, never creating it twice.
    void publicarConsignaEsUnSoloEnvio_data()
    {
        QTest::addColumn<bool>("fallaLaMarca");
        QTest::newRow("el alta rechazada") << false;
        QTest::newRow("la marca rechazada tras cerrar") << true;
    }
    void publicarConsignaEsUnSoloEnvio()
    {
        QFETCH(bool, fallaLaMarca);
        VentanaPrueba v;
        int altas = 0;
        if (!fallaLaMarca) {
            v.demo.cuando("POST", QStringLiteral("/api/vehicles"), [&altas](const PeticionGrabada &) {
                if (++altas == 1) {
                    RespuestaPrueba r = RespuestaPrueba::json(R"({"message":"El VIN ya existe."})", 409);
                    r.retenida = true;
                    return r;
                }
                return RespuestaPrueba::json(R"({"id":"veh-900","ref":"VC-900"})", 201);
            });
        } else {
            int marcas = 0;
            v.demo.alResponder = [&marcas](const PeticionGrabada &p, RespuestaPrueba &r) {
                if (p.metodo == "PATCH" && p.ruta.endsWith(QStringLiteral("/consignacion-publicada")) && ++marcas == 1) {
                    r = RespuestaPrueba::json(R"({"message":"La cita ya no existe."})", 404);
                    r.retenida = true;
                }
            };
        }
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QQuickItem *subir = revisarConsigna(v, v.esperarTexto(QStringLiteral("Volkswagen Jetta 2019 Comfortline")));
        QVERIFY2(subir, qPrintable(v.ultimoError));
        QVERIFY(v.clic(subir));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }, 20000));

        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return preguntaDelCierre(v).startsWith(QStringLiteral("Se está enviando la publicación de ")); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return preguntaDelCierre(v).isEmpty(); }));
        QVERIFY(v.ventana->isVisible());

        if (!fallaLaMarca) {
            QCOMPARE(v.demo.soltarRetenidas(), 1);
            QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("errorRevision")) == QStringLiteral("El VIN ya existe."); }));
            QCOMPARE(peticionesQueTerminanEn(v, "PATCH", "/consignacion-publicada"), 0);
            QVERIFY(v.clic(QStringLiteral("botonSubirAhora")));
            QVERIFY(v.esperarItem(QStringLiteral("unidadLista"), 20000));
            const QList<QByteArray> altasEnviadas = cuerposA(v, "POST", QStringLiteral("/api/vehicles"));
            QCOMPARE(altasEnviadas.size(), 2);
            QCOMPARE(QJsonDocument::fromJson(altasEnviadas.at(1)), QJsonDocument::fromJson(altasEnviadas.at(0)));
            QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/consignacion-publicada") == 1; }));
            QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
            return;
        }

        // The car is there while its visit is still being marked; leaving asks nothing.
        QVERIFY(v.esperarItem(QStringLiteral("unidadLista"), 20000));
        QVERIFY(v.clic(QStringLiteral("botonListo")));
        QVERIFY(v.esperar([&] { return !hojaAbierta(v, QStringLiteral("publicarConsigna")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        v.recolectar();
        const QString texto = avisoAlSoltar(v);
        QVERIFY2(texto.startsWith(QStringLiteral("No se publicó ")), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(" El auto se publicó, pero no se pudo marcar la consigna como publicada. "
                                               "La cita ya no existe.")),
                 qPrintable(texto));

        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        QVERIFY(v.esperar([&] { return hojaAbierta(v, QStringLiteral("publicarConsigna")) != nullptr; }));
        QQuickItem *vin = v.esperarItem(QStringLiteral("campoVinEntrada"));
        QVERIFY(vin);
        QCOMPARE(vin->property("text").toString(), QStringLiteral("3VWFE21C04M000123"));
        QVERIFY(v.esperar([&] {
            QQuickItem *anio = v.buscar(QStringLiteral("selectorAnioCombo"));
            return anio && anio->property("currentText").toString() == QStringLiteral("2019");
        }, 10000));
        QCOMPARE(v.buscar(QStringLiteral("selectorMarcaCombo"))->property("currentText").toString(), QStringLiteral("Volkswagen"));
        QQuickItem *revisar = v.esperarItem(QStringLiteral("botonRevisar"));
        QVERIFY(revisar && v.esperar([&] { return revisar->isEnabled(); }));
        QVERIFY(v.clic(revisar));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSubirAhora"))));
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "PATCH", "/consignacion-publicada") == 2; }));
        QVERIFY(v.esperarItem(QStringLiteral("unidadLista"), 20000));
        QCOMPARE(peticionesQueTerminanEn(v, "POST", "/api/vehicles"), 1);
        const QList<QByteArray> marcas = cuerposA(v, "PATCH", QStringLiteral("/consignacion-publicada"));
        QCOMPARE(QJsonDocument::fromJson(marcas.at(1)), QJsonDocument::fromJson(marcas.at(0)));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("textoAvisoEnvio")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Publishing goes on once it is sent: by Escape or by "Cancelar", the
    // review and then the sheet close while the vehicle is on its way,
    // asking nothing, and the refusal that comes after the engine collected
    // the sheet is the window's notice, naming why.
    void publicarConsignaSeDejaMientrasSube_data()
    {
        QTest::addColumn<bool>("conCancelar");
        QTest::newRow("Escape") << false;
        QTest::newRow("Cancelar") << true;
    }
    void publicarConsignaSeDejaMientrasSube()
    {
        QFETCH(bool, conCancelar);
        VentanaPrueba v;
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"El VIN ya existe."})", 409);
        rechazo.retenida = true;
        v.demo.cuando("POST", QStringLiteral("/api/vehicles"), rechazo);
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QQuickItem *subir = revisarConsigna(v, v.esperarTexto(QStringLiteral("Volkswagen Jetta 2019 Comfortline")));
        QVERIFY2(subir, qPrintable(v.ultimoError));
        QVERIFY(v.clic(subir));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }, 20000));

        if (conCancelar)
            QVERIFY2(v.clic(QStringLiteral("botonCancelarRevision")), qPrintable(v.ultimoError));
        else
            v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !hojaAbierta(v, QStringLiteral("confirmarVehiculo")); }));
        QVERIFY(hojaAbierta(v, QStringLiteral("publicarConsigna")));
        QCOMPARE(v.buscar(QStringLiteral("botonRevisar"))->property("text").toString(), QStringLiteral("Subiendo…"));
        if (conCancelar)
            QVERIFY2(v.clicTexto(QStringLiteral("Cancelar")), qPrintable(v.ultimoError));
        else
            v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !hojaAbierta(v, QStringLiteral("publicarConsigna")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        v.recolectar();

        const QString texto = avisoAlSoltar(v);
        QVERIFY2(texto.startsWith(QStringLiteral("No se publicó ")) && texto.endsWith(QStringLiteral(" El VIN ya existe.")),
                 qPrintable(texto));
        QCOMPARE(peticionesQueTerminanEn(v, "POST", "/api/vehicles"), 1);
        QCOMPARE(peticionesQueTerminanEn(v, "PATCH", "/consignacion-publicada"), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Publicar consigna", filled from the visit: opened and left untouched,
    // its way out closes it at once; once the user changed it (the price
    // typed), Escape, "Cancelar" and closing the window ask first. "Seguir
    // editando" keeps what was typed; "Descartar" drops it, sending nothing.
    void publicarConsignaEscritaPregunta_data()
    {
        QTest::addColumn<QString>("salida");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Cancelar") << QStringLiteral("Cancelar");
        QTest::newRow("cerrar la ventana") << QStringLiteral("ventana");
    }
    void publicarConsignaEscritaPregunta()
    {
        QFETCH(QString, salida);
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        const auto abrirHoja = [&] {
            QQuickItem *jetta = v.esperarTexto(QStringLiteral("Volkswagen Jetta 2019 Comfortline"));
            if (!jetta || !v.clic(jetta))
                return false;
            QQuickItem *revisar = v.esperarItem(QStringLiteral("botonRevisar"));
            QQuickItem *version = v.buscar(QStringLiteral("botonVersion"));
            // Filled from the visit once its catalogue is chosen.
            return revisar && v.esperar([&] { return revisar->isEnabled() || (version && version->isVisible()); }, 10000);
        };
        const auto salir = [&] {
            if (salida == QLatin1String("Escape"))
                v.tecla(Qt::Key_Escape);
            else if (salida == QLatin1String("Cancelar"))
                QVERIFY2(v.clicTexto(salida), qPrintable(v.ultimoError));
            else
                v.ventana->close(); // the window manager's close button
        };

        if (salida != QLatin1String("ventana")) {
            QVERIFY(abrirHoja());
            salir();
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonRevisar")); }));
            QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        }

        QVERIFY(abrirHoja());
        QQuickItem *precio = v.esperarItem(QStringLiteral("campoPrecioEntrada"));
        QVERIFY(v.esperarInactiva());
        QVERIFY(precio && v.desplazarHasta(precio));
        QVERIFY(v.escribirEn(precio, QStringLiteral("255,000")));
        // A sheet opened over it (the version picker) takes Escape first.
        QQuickItem *version = v.buscar(QStringLiteral("botonVersion"));
        if (salida == QLatin1String("Escape")) {
            QVERIFY(version && v.desplazarHasta(version));
            QVERIFY(v.clic(version));
            QVERIFY(v.esperarItem(QStringLiteral("versionPicker")));
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
            QVERIFY(!v.buscar(QStringLiteral("botonSeguirEditando")));
            QVERIFY(v.buscar(QStringLiteral("botonRevisar")));
        }
        salir();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.buscar(QStringLiteral("botonRevisar")));
        QVERIFY(v.ventana->isVisible());
        QCOMPARE(precio->property("text").toString(), QStringLiteral("255,000"));
        salir();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        if (salida == QLatin1String("ventana"))
            QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
        else
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonRevisar")); }));
        QCOMPARE(peticionesQueTerminanEn(v, "POST", "/api/vehicles"), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Publicar consigna" with a photo chosen and nothing else changed:
    // Escape asks, naming the photos.
    void publicarConsignaConUnaFotoLaNombra()
    {
        QTemporaryDir imagenes;
        QImage foto(64, 48, QImage::Format_RGB32);
        foto.fill(Qt::red);
        QVERIFY(foto.save(imagenes.filePath(QStringLiteral("frente.png"))));
        VentanaPrueba v;
        v.app->fotos()->setCarpetaImagenes(imagenes.path());
        QVERIFY2(abrirJettaLleno(v), qPrintable(v.ultimoError));
        QQuickItem *elegir = v.buscar(QStringLiteral("botonElegirFotos"));
        QVERIFY(elegir && v.desplazarHasta(elegir));
        QVERIFY(v.clic(elegir));
        QVERIFY2(v.elegirFotos({imagenes.filePath(QStringLiteral("frente.png"))}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return elegir->property("text").toString() == QStringLiteral("Elegir fotos (1)"); }));
        QVERIFY(v.esperarInactiva());
        QVERIFY2(v.escapePreguntaDiciendo(QStringLiteral("Las fotos que agregaste se pierden.")), qPrintable(v.ultimoError));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Publicar consigna" with only its version changed, on the version
    // sheet by mouse: Escape asks, naming the choice.
    void publicarConsignaConOtraVersionLaNombra()
    {
        VentanaPrueba v;
        QVERIFY2(abrirJettaLleno(v), qPrintable(v.ultimoError));
        QQuickItem *version = v.buscar(QStringLiteral("botonVersion"));
        QVERIFY(version && v.desplazarHasta(version));
        QVERIFY(v.clic(version));
        QQuickItem *lista = v.esperarItem(QStringLiteral("versiones"));
        QVERIFY(lista);
        QQuickItem *trendline = nullptr;
        QVERIFY(v.esperar([&] { return (trendline = VentanaPrueba::buscarTextoEn(lista, QStringLiteral("Trendline"))); }));
        QVERIFY(v.clic(trendline));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versiones")); }));
        QVERIFY(v.esperar([&] { return v.buscarTexto(QStringLiteral("Trendline")) != nullptr; }));
        QVERIFY(v.esperarInactiva());
        QVERIFY2(v.escapePreguntaDiciendo(QStringLiteral("Lo que elegiste se pierde.")), qPrintable(v.ultimoError));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A tapped notice or a desktop link that would open another screen over
    // "Publicar consigna" with a price typed asks first, naming the sheet and
    // that screen; "Seguir editando" keeps the sheet and the price, and
    // "Descartar" drops them and opens the screen, sending nothing.
    void avisoOEnlaceSobreUnaConsignaEscrita_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("pantalla");
        QTest::newRow("aviso") << QStringLiteral("aviso") << QStringLiteral("Citas") << QStringLiteral("citasAgendaView");
        QTest::newRow("enlace") << QStringLiteral("velocarainventario://manual") << QStringLiteral("Manual")
                                << QStringLiteral("manualImport");
    }
    void avisoOEnlaceSobreUnaConsignaEscrita()
    {
        QFETCH(QString, via);
        QFETCH(QString, destino);
        QFETCH(QString, pantalla);
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QQuickItem *jetta = v.esperarTexto(QStringLiteral("Volkswagen Jetta 2019 Comfortline"));
        QVERIFY(jetta && v.clic(jetta));
        QQuickItem *precio = v.esperarItem(QStringLiteral("campoPrecioEntrada"));
        // Typed once the visit's data filled the sheet, as a user sees it.
        QVERIFY(v.esperarInactiva());
        QVERIFY(precio && v.desplazarHasta(precio));
        QVERIFY(v.escribirEn(precio, QStringLiteral("255,000")));
        const auto llega = [&] {
            if (via == QLatin1String("aviso"))
                NotificationDelegate::shared().manejarRespuesta(
                    QString::fromLatin1(CentroNotificaciones::kAccionPredeterminada),
                    {{QStringLiteral("tipo"), QStringLiteral("consigna_nueva")}});
            else
                v.app->atajos()->abrir(via);
        };
        const QString pregunta = QStringLiteral("Lo que escribiste se pierde.");

        llega();
        QVERIFY(v.esperarTexto(pregunta));
        QVERIFY(v.buscarTexto(QStringLiteral("¿Salir de «Publicar consigna» y abrir «%1»?").arg(destino)));
        QQuickItem *seguir = v.esperarItem(QStringLiteral("botonSeguirEditando"));
        QVERIFY(seguir && v.esperar([&] { return seguir->hasActiveFocus(); }));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(pregunta); }));
        QVERIFY(v.buscar(QStringLiteral("botonRevisar")));
        QCOMPARE(precio->property("text").toString(), QStringLiteral("255,000"));
        QCOMPARE(v.buscar(QStringLiteral("pilaInicio"))->property("depth").toInt(), 2);
        QVERIFY(!v.buscar(QStringLiteral("manualImport")));

        llega();
        QVERIFY(v.esperarTexto(pregunta));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] {
            const QObject *hoja = v.ventana->findChild<QObject *>(QStringLiteral("publicarConsigna"));
            return !hoja || !hoja->property("opened").toBool();
        }));
        QVERIFY(v.esperarItem(pantalla));
        QVERIFY(v.esperar([&] { return pilaQuieta(v) && v.buscar(QStringLiteral("pilaInicio"))->property("depth").toInt() == 2; }));
        QCOMPARE(peticionesQueTerminanEn(v, "POST", "/api/vehicles"), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Tab in the notes of "Agendar cita" goes on to the next control and
    // Shift+Tab comes back: no tab is typed, and the keyboard is not held there.
    void tabSaleDeLasNotas()
    {
        VentanaPrueba v;
        QVERIFY(abrirHojaDeCita(v, botonAgendarDeLaUnidad(v)));
        QQuickItem *notas = v.esperarItem(QStringLiteral("notasCita"));
        QVERIFY(notas && v.clic(notas));
        QVERIFY(v.esperar([&] { return notas->hasActiveFocus(); }));
        v.escribir(QStringLiteral("Frenos"));
        v.tab();
        QVERIFY(v.esperar([&] { return v.foco() && !VentanaPrueba::dentroDe(v.foco(), notas); }));
        QCOMPARE(notas->property("text").toString(), QStringLiteral("Frenos"));
        v.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(v.esperar([&] { return notas->hasActiveFocus(); }));
        QCOMPARE(notas->property("text").toString(), QStringLiteral("Frenos"));
    }

    // A kind of appointment picked by mouse, then Escape: after "Seguir
    // editando" the keyboard is back on that tab, not on a slot.
    void seguirEditandoVuelveAlTipoDeCita()
    {
        VentanaPrueba v;
        QVERIFY(abrirHojaDeCita(v, botonAgendarDeLaUnidad(v)));
        QQuickItem *tipos = v.esperarItem(QStringLiteral("tipoCita"));
        QVERIFY(tipos);
        QQuickItem *detallado = VentanaPrueba::buscarTextoEn(tipos, QStringLiteral("Detallado"));
        QVERIFY(detallado);
        QVERIFY2(v.clic(detallado), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return tipos->property("currentIndex").toInt() == 1; }));
        QVERIFY(v.esperarInactiva());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.esperarInactiva());
        QVERIFY2(VentanaPrueba::dentroDe(v.foco(), detallado),
                 qPrintable(v.foco() ? v.foco()->objectName() + QLatin1Char(' ') + v.foco()->metaObject()->className()
                                     : QStringLiteral("sin foco")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A unit's "Agendar cita" sheet goes away when closed, and one still open
    // when the window goes away leaves no warning behind.
    void hojaDeCitaSeVaAlCerrarse()
    {
        VentanaPrueba v;
        QQuickItem *boton = botonAgendarDeLaUnidad(v);
        QVERIFY(boton);
        const auto abrirHoja = [&] { return abrirHojaDeCita(v, boton) != nullptr; };
        QVERIFY(abrirHoja());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return v.ventana->findChild<QObject *>(QStringLiteral("agendarCita")) == nullptr; }));
        QVERIFY(abrirHoja());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
        // The fixture fails on any warning printed while the window closes.
    }

    // The version picker inside the new consignment's sheet: its bar has a
    // way back by mouse, which closes the picker and keeps the sheet and
    // what it holds.
    void elSelectorDeVersionEnUnaHojaTieneAtras()
    {
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaConsigna"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonAgendarConsigna")));
        for (const auto &[combo, opcion] : {std::pair{"selectorMarcaCombo", "Nissan"}, std::pair{"selectorModeloCombo", "Versa"},
                                            std::pair{"selectorAnioCombo", "2020"}}) {
            QQuickItem *c = v.esperarItem(QString::fromLatin1(combo));
            QVERIFY(c);
            QVERIFY2(v.esperar([&] { return c->isEnabled() && c->property("count").toInt() > 1; }), combo);
            QVERIFY(v.clic(c));
            QVERIFY(v.clic(v.esperarTexto(QString::fromLatin1(opcion))));
            QVERIFY(v.esperar([&] { return c->property("currentText").toString() == QLatin1String(opcion); }));
        }
        QQuickItem *version = v.esperarItem(QStringLiteral("botonVersion"));
        QVERIFY(version && v.desplazarHasta(version) && v.clic(version));
        QQuickItem *picker = v.esperarItem(QStringLiteral("versionPicker"));
        QVERIFY(picker);
        QQuickItem *atras = VentanaPrueba::buscarEn(picker, QStringLiteral("botonAtras"));
        QVERIFY(atras);
        QVERIFY(v.clic(atras));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
        QVERIFY(v.buscar(QStringLiteral("botonAgendarConsigna")));
        QCOMPARE(v.buscar(QStringLiteral("selectorAnioCombo"))->property("currentText").toString(), QStringLiteral("2020"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Publishing a consignment whose stored car data hold server codes
    // ("MANUAL", "DIESEL"): its fields and its review show their names, as
    // the rest of the program does, and the description the form writes
    // names them as words ("transmisión manual, combustible diesel").
    void laConsignaNombraLosCodigos()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.esperarTexto(QStringLiteral("Ya llegaron · por publicar")));
        QQuickItem *hilux = v.esperarTexto(QStringLiteral("Toyota Hilux 2019 SR"));
        QVERIFY(hilux);
        // Its own "Publicar" button, under its row.
        QQuickItem *publicar = nullptr;
        for (QQuickItem *p = hilux->parentItem(); p && !publicar; p = p->parentItem()) {
            QList<QQuickItem *> botones;
            VentanaPrueba::juntar(p, [](QQuickItem *i) { return i->objectName().startsWith(QStringLiteral("publicar_")); },
                                  botones);
            if (botones.size() == 1)
                publicar = botones.first();
        }
        QVERIFY(publicar && v.desplazarHasta(publicar));
        QVERIFY(v.clic(publicar));
        QVERIFY(v.esperar([&] { return v.ventana->findChild<QObject *>(QStringLiteral("publicarConsigna")) != nullptr; }));
        QQuickItem *descripcion = v.esperarItem(QStringLiteral("campoDescripcion"));
        QVERIFY(descripcion);
        QVERIFY(v.esperar([&] { return descripcion->property("text").toString().contains(QStringLiteral("transmisión ")); }));
        const QString texto = descripcion->property("text").toString();
        QVERIFY2(texto.contains(QStringLiteral("transmisión manual, combustible diesel")), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("MANUAL")) && !texto.contains(QStringLiteral("DIESEL")), qPrintable(texto));
        QCOMPARE(v.textoDe(QStringLiteral("campoTransmisionEntrada")), QStringLiteral("Manual"));
        QCOMPARE(v.textoDe(QStringLiteral("campoCombustibleEntrada")), QStringLiteral("Diesel"));

        // The review, opened by the keyboard, names them the same way.
        QQuickItem *revisar = v.esperarItem(QStringLiteral("botonRevisar"));
        QVERIFY(revisar);
        QVERIFY(v.esperar([&] { return revisar->isEnabled(); }, pruebas::kEspera));
        QVERIFY(v.tabHasta(revisar, 120));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperarItem(QStringLiteral("botonSubirAhora")));
        QObject *hojaRevision = v.ventana->findChild<QObject *>(QStringLiteral("confirmarVehiculo"));
        QQuickItem *revision = hojaRevision ? hojaRevision->property("contentItem").value<QQuickItem *>() : nullptr;
        QVERIFY(revision);
        const auto fila = [&](const QString &etiqueta) {
            QQuickItem *e = VentanaPrueba::buscarTextoEn(revision, etiqueta);
            QQuickItem *valor = nullptr;
            if (e && e->parentItem())
                for (QQuickItem *hermano : e->parentItem()->childItems())
                    if (hermano != e && seMuestra(hermano))
                        valor = hermano;
            return valor ? valor->property("text").toString() : QStringLiteral("<sin fila %1>").arg(etiqueta);
        };
        QCOMPARE(fila(QStringLiteral("Transmisión")), QStringLiteral("Manual"));
        QCOMPARE(fila(QStringLiteral("Combustible")), QStringLiteral("Diesel"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSubirAhora")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void nuevaCitaDeConsignacionConElTeclado()
    {
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaConsigna"))));
        QQuickItem *agendar = v.esperarItem(QStringLiteral("botonAgendarConsigna"));
        QVERIFY(agendar);
        QVERIFY(!agendar->isEnabled());
        auto escribirEn = [&](const char *campo, const QString &texto) {
            QQuickItem *c = v.esperarItem(QString::fromLatin1(campo) + QStringLiteral("Entrada"));
            if (!c || !v.tabHasta(c))
                return false;
            v.escribir(texto);
            return true;
        };
        QVERIFY(escribirEn("vin", QStringLiteral("3vwfe21c04m009999")));
        // Brand, model and year from the catalogue's lists, by keyboard:
        // each list fills once the level above is chosen.
        QStringList titulo;
        for (const char *nivel : {"selectorMarcaCombo", "selectorModeloCombo", "selectorAnioCombo"}) {
            QQuickItem *combo = v.esperarItem(QString::fromLatin1(nivel));
            QVERIFY(combo);
            // Enabled once the level above is chosen; its list arrives after.
            QVERIFY2(v.esperar([&] { return combo->isEnabled() && combo->property("count").toInt() > 1; }), nivel);
            QVERIFY(v.tabHasta(combo));
            // The first entry is "Elegir…" (no choice); Down picks the first of the list.
            v.tecla(Qt::Key_Down);
            QVERIFY(v.esperar([&] { return combo->property("currentIndex").toInt() == 1; }));
            titulo << combo->property("currentText").toString();
        }
        QVERIFY(escribirEn("kilometraje", QStringLiteral("75,300")));
        QVERIFY(escribirEn("duenoNombre", QStringLiteral("Marta Ruiz")));
        QVERIFY(escribirEn("duenoTelefono", QStringLiteral("614 100 2000")));
        QCOMPARE(v.buscar(QStringLiteral("vinEntrada"))->property("text").toString(), QStringLiteral("3VWFE21C04M009999"));
        QQuickItem *casilla = casillaLibreDesdeHoy(v);
        QVERIFY(casilla);
        QVERIFY(v.tabHasta(casilla));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return agendar->isEnabled(); }));
        v.captura(QStringLiteral("citas-nueva-consignacion.png"));
        QVERIFY(v.tabHasta(agendar));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return peticionesQueTerminanEn(v, "POST", "/v1/citas/consignacion") == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonAgendarConsigna")); }));
        QVERIFY2(v.esperarTexto(titulo.join(QLatin1Char(' '))), qPrintable(titulo.join(QLatin1Char(' '))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The free version is offered once the year's versions have arrived and
    // there are none: not while they load (it went as they arrived, under
    // what was being typed in it), and it keeps what is typed in it.
    void laVersionLibreSoloSinVersionesDelAnio_data()
    {
        QTest::addColumn<bool>("conVersiones");
        QTest::newRow("el año tiene versiones") << true;
        QTest::newRow("el año no tiene versiones") << false;
    }
    void laVersionLibreSoloSinVersionesDelAnio()
    {
        QFETCH(bool, conVersiones);
        VentanaPrueba v;
        QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaConsigna"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonAgendarConsigna")));
        bool retener = true;
        v.demo.alResponder = [&](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (!p.ruta.endsWith(QLatin1String("/versiones")))
                return;
            r.retenida = retener;
            if (!conVersiones)
                r.cuerpo = "[]";
        };
        for (const char *nivel : {"selectorMarcaCombo", "selectorModeloCombo", "selectorAnioCombo"}) {
            QQuickItem *combo = v.esperarItem(QString::fromLatin1(nivel));
            QVERIFY(combo);
            QVERIFY2(v.esperar([&] { return combo->isEnabled() && combo->property("count").toInt() > 1; }), nivel);
            QVERIFY(v.tabHasta(combo));
            v.tecla(Qt::Key_Down);
            QVERIFY(v.esperar([&] { return combo->property("currentIndex").toInt() == 1; }));
        }
        QVERIFY(v.esperar([&] { return v.demo.retenidas() > 0; }));
        QVERIFY2(!v.buscar(QStringLiteral("campoVersionLibreEntrada")),
                 "the free version is offered while the year's versions load");
        retener = false;
        QVERIFY(v.demo.soltarRetenidas() > 0);
        if (conVersiones) {
            QVERIFY(v.esperarItem(QStringLiteral("botonVersion")));
            QVERIFY(!v.buscar(QStringLiteral("campoVersionLibreEntrada")));
        } else {
            QQuickItem *libre = v.esperarItem(QStringLiteral("campoVersionLibreEntrada"));
            QVERIFY(libre);
            QVERIFY(v.tabHasta(libre));
            v.escribir(QStringLiteral("GLX Turbo"));
            QVERIFY(v.desplazarHasta(libre));
            QVERIFY(libre->isVisible() && libre->isEnabled());
            QCOMPARE(libre->property("text").toString(), QStringLiteral("GLX Turbo"));
            QVERIFY(!v.buscar(QStringLiteral("botonVersion")));
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Documentos requeridos": a document added (Enter) or removed (Delete)
    // is input of the page; Escape and Back ask before dropping it, and
    // "Descartar" leaves without saving.
    void documentosEditadosPreguntanAlSalir_data()
    {
        QTest::addColumn<bool>("agregar");
        QTest::addColumn<bool>("conEscape");
        QTest::newRow("agregar, Escape") << true << true;
        QTest::newRow("agregar, Atrás") << true << false;
        QTest::newRow("quitar, Escape") << false << true;
        QTest::newRow("quitar, Atrás") << false << false;
    }
    void documentosEditadosPreguntanAlSalir()
    {
        QFETCH(bool, agregar);
        QFETCH(bool, conEscape);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaDocumentosRequeridos"), pruebas::kEspera)));
        QQuickItem *pagina = v.esperarItem(QStringLiteral("documentosConsignaView"));
        QVERIFY(pagina && v.esperarItem(QStringLiteral("documento_1")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const auto documentos = [&] {
            QList<QQuickItem *> filas;
            VentanaPrueba::juntar(pagina, [](QQuickItem *i) { return i->objectName().startsWith(QLatin1String("documento_")); }, filas);
            return filas.size();
        };
        const int antes = documentos();
        if (agregar) {
            QVERIFY(v.clic(QStringLiteral("nuevoDocumento")));
            v.escribir(QStringLiteral("Factura original"));
            v.tecla(Qt::Key_Return);
            QVERIFY(v.esperar([&] { return documentos() == antes + 1; }));
        } else {
            QVERIFY(v.tabHasta(v.buscar(QStringLiteral("documento_0"))));
            v.tecla(Qt::Key_Delete);
            QVERIFY(v.esperar([&] { return documentos() == antes - 1; }));
        }
        const auto salir = [&] {
            if (conEscape)
                v.tecla(Qt::Key_Escape);
            else
                QVERIFY(v.clic(VentanaPrueba::buscarEn(pagina, QStringLiteral("botonAtras"))));
        };
        salir();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QCOMPARE(v.buscar(QStringLiteral("documentosConsignaView")), pagina);
        QCOMPARE(documentos(), agregar ? antes + 1 : antes - 1);
        salir();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("documentosConsignaView")); }));
        QCOMPARE(peticionesQueTerminanEn(v, "PUT", QStringLiteral("/documentos")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Documentos requeridos" left while its list is on its way: leaving
    // asks nothing (nothing is lost), a refusal is the window's notice, and
    // «Reabrir» brings the page back with the list as sent and the reason.
    void documentosRechazadosTrasSalirSeReabren()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaDocumentosRequeridos"), pruebas::kEspera)));
        QQuickItem *pagina = v.esperarItem(QStringLiteral("documentosConsignaView"));
        QVERIFY(pagina && v.esperarItem(QStringLiteral("documento_1")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const QString ruta = QStringLiteral("/v1/citas/consignacion/documentos");
        const QString razon = QStringLiteral("La lista no puede tener más de 20 documentos.");
        RespuestaPrueba rechazo = RespuestaPrueba::json(QJsonDocument(QJsonObject{{"message", razon}}).toJson(), 422);
        rechazo.retenida = true;
        v.demo.cuando("PUT", ruta, rechazo);
        QVERIFY(v.clic(QStringLiteral("nuevoDocumento")));
        v.escribir(QStringLiteral("Factura original"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarTexto(QStringLiteral("Factura original")));
        const auto ultimoEnvio = [&] {
            QByteArray cuerpo;
            for (const PeticionGrabada &p : v.demo.peticiones())
                if (p.metodo == "PUT" && p.ruta == ruta)
                    cuerpo = p.cuerpo;
            return cuerpo;
        };
        v.tecla(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        const QByteArray enviado = ultimoEnvio();
        QVERIFY(enviado.contains("Factura original"));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("documentosConsignaView")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        QCOMPARE(aviso->property("text").toString(),
                 QStringLiteral("No se guardó la lista de documentos requeridos. ") + razon);

        QQuickItem *reabrir = v.buscar(QStringLiteral("botonReabrirEnvio"));
        QVERIFY(reabrir && v.tabHasta(reabrir, 40, true));
        v.tecla(Qt::Key_Return);
        pagina = v.esperarItem(QStringLiteral("documentosConsignaView"));
        QVERIFY(pagina);
        QVERIFY(v.esperarTexto(QStringLiteral("Factura original")));
        QCOMPARE(v.textoDe(QStringLiteral("errorDocumentos")), razon);
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        // Still unsaved: leaving asks.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));

        // Saved again, accepted: the same list goes out and the page says so.
        v.demo.cuando("PUT", ruta, [](const PeticionGrabada &p) { return RespuestaPrueba::json(p.cuerpo); });
        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarDocumentos"));
        QVERIFY(guardar && v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperarItem(QStringLiteral("documentosGuardados")));
        QCOMPARE(peticionesQueTerminanEn(v, "PUT", QStringLiteral("/documentos")), 2);
        QCOMPARE(QJsonDocument::fromJson(ultimoEnvio()), QJsonDocument::fromJson(enviado));
        QVERIFY(v.esperarInactiva());
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A document moved down and back up leaves the list as it was read:
    // "Guardar" is off and Escape leaves at once, asking nothing.
    void documentosMovidosYDevueltosNoPreguntan()
    {
        VentanaPrueba v;
        QVERIFY2(abrirDocumentos(v), qPrintable(v.ultimoError));
        const auto nombre = [&](int n) {
            QQuickItem *d = v.buscar(QStringLiteral("documento_%1").arg(n));
            return d ? VentanaPrueba::nombreAccesible(d) : QString();
        };
        const QString primero = nombre(0);
        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarDocumentos"));
        QVERIFY(guardar && !guardar->isEnabled());
        QVERIFY(v.clic(v.buscar(QStringLiteral("documento_0")), Qt::RightButton));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Bajar"))));
        QVERIFY(v.esperar([&] { return nombre(1) == primero; }));
        QVERIFY(guardar->isEnabled());
        QVERIFY(v.clic(v.buscar(QStringLiteral("documento_1")), Qt::RightButton));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Subir"))));
        QVERIFY(v.esperar([&] { return nombre(0) == primero; }));
        QVERIFY(v.esperar([&] { return !guardar->isEnabled(); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("documentosConsignaView")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QCOMPARE(peticionesQueTerminanEn(v, "PUT", QStringLiteral("/documentos")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A list with a document removed, refused after the page was left (and
    // collected): reopened from the notice, its question names the removal.
    void documentosReabiertosNombranLoQuitado()
    {
        VentanaPrueba v;
        QVERIFY2(abrirDocumentos(v), qPrintable(v.ultimoError));
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"No se pudo guardar."})", 500);
        rechazo.retenida = true;
        v.demo.cuando("PUT", QStringLiteral("/v1/citas/consignacion/documentos"), rechazo);
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("documento_0"))));
        v.tecla(Qt::Key_Delete);
        v.tecla(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("documentosConsignaView")); }));
        v.recolectar();
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonReabrirEnvio"))));
        QVERIFY(v.esperarItem(QStringLiteral("documentosConsignaView")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("botonSeguirEditando")));
        QCOMPARE(textosDePregunta(v), QStringList{QStringLiteral("Los documentos que quitaste se pierden.")});
        QVERIFY(v.clic(QStringLiteral("botonDescartar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("documentosConsignaView")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Documentos requeridos" by keyboard alone: a document moved from its
    // menu keeps the keyboard, at its new place; one removed with Delete
    // leaves it on the document now in its place; Tab goes on to the next.
    void documentosMovidosOQuitadosConservanElTeclado_data()
    {
        QTest::addColumn<int>("fila");      // the document acted on
        QTest::addColumn<QString>("accion"); // its menu entry ("": Delete)
        QTest::addColumn<int>("enFoco");    // the row that has the keyboard afterwards
        QTest::newRow("bajar") << 0 << QStringLiteral("accion_bajar") << 1;
        QTest::newRow("subir") << 2 << QStringLiteral("accion_subir") << 1;
        QTest::newRow("quitar") << 1 << QString() << 1;
    }
    void documentosMovidosOQuitadosConservanElTeclado()
    {
        QFETCH(int, fila);
        QFETCH(QString, accion);
        QFETCH(int, enFoco);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaDocumentosRequeridos"), pruebas::kEspera)));
        QVERIFY(v.esperarItem(QStringLiteral("documento_3")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const auto documento = [&](int n) {
            QQuickItem *d = v.buscar(QStringLiteral("documento_%1").arg(n));
            return d ? VentanaPrueba::nombreAccesible(d) : QString();
        };
        const QString actuado = documento(fila);
        const QString despues = documento(fila + 1);
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("documento_%1").arg(fila))));
        if (accion.isEmpty()) {
            v.tecla(Qt::Key_Delete);
        } else {
            v.tecla(Qt::Key_Menu);
            QVERIFY(v.bajarEnMenuHasta(accion));
            v.tecla(Qt::Key_Return);
        }
        const QString esperado = accion.isEmpty() ? despues : actuado;
        QVERIFY(v.esperar([&] { return documento(enFoco) == esperado; }));
        QVERIFY(v.esperarInactiva());
        const QString conFoco = QStringLiteral("documento_%1").arg(enFoco);
        QVERIFY2(v.esperar([&] { return filaConFoco(v, QStringLiteral("documento_")) == conFoco; }),
                 qPrintable(v.foco() ? v.foco()->objectName() + QLatin1Char(' ') + v.foco()->metaObject()->className()
                                     : QStringLiteral("sin foco")));
        QVERIFY(trasLaFila(v, v.buscar(conFoco)));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Two documents added one after the other by keyboard alone, with Enter
    // in the field or on "Agregar": the keyboard stays in the field for the next.
    void dosDocumentosSeguidosConElTeclado_data()
    {
        QTest::addColumn<bool>("conBoton");
        QTest::newRow("Enter en el campo") << false;
        QTest::newRow("Enter en Agregar") << true;
    }
    void dosDocumentosSeguidosConElTeclado()
    {
        QFETCH(bool, conBoton);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaDocumentosRequeridos"), pruebas::kEspera)));
        QQuickItem *pagina = v.esperarItem(QStringLiteral("documentosConsignaView"));
        QVERIFY(pagina && v.esperarItem(QStringLiteral("documento_1")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const auto textos = [&] {
            QList<QQuickItem *> filas;
            VentanaPrueba::juntar(pagina, [](QQuickItem *i) { return i->objectName().startsWith(QLatin1String("documento_")); }, filas);
            QStringList r;
            for (QQuickItem *f : std::as_const(filas))
                r << VentanaPrueba::nombreAccesible(f);
            return r;
        };
        QQuickItem *campo = v.buscar(QStringLiteral("nuevoDocumento"));
        QQuickItem *agregar = v.buscar(QStringLiteral("botonAgregarDocumento"));
        QVERIFY(campo && agregar);
        QVERIFY(v.tabHasta(campo));
        for (const QString &nuevo : {QStringLiteral("Factura original"), QStringLiteral("Carta responsiva")}) {
            QVERIFY2(VentanaPrueba::dentroDe(v.foco(), campo),
                     qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("sin foco")));
            v.escribir(nuevo);
            if (conBoton) {
                v.tab();
                QVERIFY(v.esperar([&] { return VentanaPrueba::dentroDe(v.foco(), agregar); }));
            }
            v.tecla(Qt::Key_Return);
            QVERIFY(v.esperar([&] { return textos().contains(nuevo); }));
            QVERIFY(v.esperar([&] { return VentanaPrueba::dentroDe(v.foco(), campo); }));
        }
        QCOMPARE(textos().mid(textos().size() - 2), (QStringList{QStringLiteral("Factura original"), QStringLiteral("Carta responsiva")}));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Documentos requeridos": the question names what changed, a document
    // added, one removed, the order or a text typed and not added, in the
    // same words on every way out (Escape, "‹ Atrás", Ctrl+Q, closing the
    // window, a desktop link, a notice). "Seguir editando" keeps the page
    // and what was changed on it.
    void documentosNombranLoQueCambio_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("pregunta");
        const struct
        {
            const char *cambio;
            QString pregunta;
        } cambios[] = {
            {"agregar", QStringLiteral("Los documentos que agregaste se pierden.")},
            {"quitar", QStringLiteral("Los documentos que quitaste se pierden.")},
            {"mover", QStringLiteral("El orden que cambiaste se pierde.")},
            {"escribir", QStringLiteral("Lo que escribiste se pierde.")},
            {"escribir y mover", QStringLiteral("Lo que escribiste y el orden que cambiaste se pierden.")},
        };
        for (const auto &c : cambios)
            for (const char *salida : {"escape", "atras", "ctrlQ", "cerrarVentana", "enlace", "aviso"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(c.cambio), QLatin1String(salida))))
                    << QString::fromLatin1(c.cambio) << QString::fromLatin1(salida) << c.pregunta;
    }
    void documentosNombranLoQueCambio()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, salida);
        QFETCH(QString, pregunta);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaDocumentosRequeridos"), pruebas::kEspera)));
        QQuickItem *pagina = v.esperarItem(QStringLiteral("documentosConsignaView"));
        QVERIFY(pagina && v.esperarItem(QStringLiteral("documento_1")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        // The list as the page shows it: the text of each row, in order.
        const auto lista = [&] {
            QStringList nombres;
            for (int i = 0;; ++i) {
                QQuickItem *fila = VentanaPrueba::buscarEn(pagina, QStringLiteral("documento_%1").arg(i));
                if (!fila)
                    return nombres;
                QList<QQuickItem *> textos;
                VentanaPrueba::juntar(fila, [](QQuickItem *t) {
                    return t->inherits("QQuickLabel") && !t->property("text").toString().isEmpty();
                }, textos);
                nombres.append(textos.isEmpty() ? QString() : textos.constFirst()->property("text").toString());
            }
        };
        const QStringList antes = lista();
        QVERIFY(antes.size() > 1 && !antes.contains(QString()));
        QStringList esperada = antes;
        if (cambio == QLatin1String("agregar")) {
            QVERIFY(v.clic(QStringLiteral("nuevoDocumento")));
            v.escribir(QStringLiteral("Factura original"));
            v.tecla(Qt::Key_Return);
            esperada.append(QStringLiteral("Factura original"));
        } else if (cambio == QLatin1String("quitar")) {
            QVERIFY(v.tabHasta(v.buscar(QStringLiteral("documento_0"))));
            v.tecla(Qt::Key_Delete);
            esperada.removeFirst();
        }
        if (cambio.contains(QLatin1String("mover"))) {
            QVERIFY(v.clic(v.buscar(QStringLiteral("documento_0")), Qt::RightButton));
            QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Bajar"))));
            esperada.swapItemsAt(0, 1);
        }
        if (cambio.startsWith(QLatin1String("escribir"))) {
            QVERIFY(v.clic(QStringLiteral("nuevoDocumento")));
            v.escribir(QStringLiteral("Póliza"));
        }
        QVERIFY2(v.esperar([&] { return lista() == esperada; }), qPrintable(lista().join(QLatin1String(", "))));

        if (salida == QLatin1String("escape"))
            v.tecla(Qt::Key_Escape);
        else if (salida == QLatin1String("atras"))
            QVERIFY(v.clic(VentanaPrueba::buscarEn(pagina, QStringLiteral("botonAtras"))));
        else if (salida == QLatin1String("ctrlQ"))
            v.tecla(Qt::Key_Q, Qt::ControlModifier);
        else if (salida == QLatin1String("cerrarVentana"))
            v.ventana->close();
        else if (salida == QLatin1String("enlace"))
            v.app->atajos()->abrir(QStringLiteral("velocarainventario://manual"));
        else
            NotificationDelegate::shared().manejarRespuesta(
                QString::fromLatin1(CentroNotificaciones::kAccionPredeterminada),
                {{QStringLiteral("tipo"), QStringLiteral("consigna_nueva")}});
        QVERIFY(v.esperarItem(QStringLiteral("botonSeguirEditando")));
        QCOMPARE(textosDePregunta(v), QStringList{pregunta});
        QVERIFY(v.clic(QStringLiteral("botonSeguirEditando")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QCOMPARE(v.buscar(QStringLiteral("documentosConsignaView")), pagina);
        QCOMPARE(lista(), esperada);
        QVERIFY(v.ventana->isVisible());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A slot or a kind of appointment chosen, with nothing typed, is what
    // the sheet holds: Escape asks before dropping it, naming what was
    // chosen, and nothing is sent.
    void unaEleccionSinTextoPreguntaAlCerrar_data()
    {
        QTest::addColumn<bool>("reagendar");
        QTest::addColumn<bool>("tipo"); // the kind of appointment, else a slot
        QTest::addColumn<QString>("pregunta");
        QTest::newRow("agendar, un horario") << false << false << "El horario que elegiste se pierde.";
        QTest::newRow("agendar, el tipo") << false << true << "El tipo de cita que elegiste se pierde.";
        QTest::newRow("reagendar, un horario") << true << false << "El horario que elegiste se pierde.";
    }
    void unaEleccionSinTextoPreguntaAlCerrar()
    {
        QFETCH(bool, reagendar);
        QFETCH(bool, tipo);
        QFETCH(QString, pregunta);
        VentanaPrueba v;
        const QString nombre = reagendar ? QStringLiteral("reagendarConsignacion") : QStringLiteral("agendarCita");
        const auto hoja = [&] { return v.ventana->findChild<QObject *>(nombre); };
        if (reagendar) {
            QVERIFY2(abrirConsignaciones(v), qPrintable(v.ultimoError));
            QQuickItem *mazda = v.esperarTexto(QStringLiteral("Mazda 3 2016 i Touring"));
            QVERIFY(mazda && v.clic(mazda, Qt::RightButton));
            QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Reagendar"))));
            QVERIFY(v.esperar([&] { return hoja() && hoja()->property("opened").toBool(); }));
        } else {
            QVERIFY(abrirHojaDeCita(v, botonAgendarDeLaUnidad(v)));
        }
        if (tipo) {
            QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Detallado"))));
            QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("tipoCita"))->property("currentIndex").toInt() == 1; }));
        } else {
            // Late in the day today has no slot left: a following day's, and
            // the question names the day chosen too.
            const QString diaAntes = v.textoDe(QStringLiteral("botonDia"));
            QQuickItem *casilla = casillaLibreDesdeHoy(v);
            QVERIFY(casilla);
            if (v.textoDe(QStringLiteral("botonDia")) != diaAntes)
                pregunta = QStringLiteral("El día que elegiste y el horario que elegiste se pierden.");
            QVERIFY(v.clic(casilla));
            const QString boton = reagendar ? QStringLiteral("botonReagendar") : QStringLiteral("botonAgendarCita");
            QVERIFY(v.esperar([&] { return v.buscar(boton) && v.buscar(boton)->isEnabled(); }));
        }
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("botonSeguirEditando")));
        QCOMPARE(textosDePregunta(v), QStringList{pregunta});
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(hoja() && hoja()->property("opened").toBool());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !hoja() || !hoja()->property("visible").toBool(); }));
        QCOMPARE(peticionesQueTerminanEn(v, "POST", QStringLiteral("/v1/citas")), 0);
        QCOMPARE(peticionesQueTerminanEn(v, "PATCH", QStringLiteral("/reagendar")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TestCitasVentana)

} // namespace tst_citasventana

#include "tst_citasventana.moc"
