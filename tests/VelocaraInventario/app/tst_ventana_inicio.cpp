// The real window offscreen, signed in with a dealership account against the
// demo server: the home menu, its stack, the inbox and the accounts sheet.

#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"
#include "InstanciaUnica.h"
#include "KeychainManager.h"
#include "NotificationDelegate.h"
#include "demo/ServidorDemo.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace tst_ventana_inicio {

namespace {

// The shared window fixture with this screen's own look-ups: the home
// stack, its pages and its view model. Buttons are pressed by real clicks.
struct Ventana : VentanaPrueba
{
    // By object name, in the object tree and then in the visual tree (rows
    // and repeated items have no object parent).
    QQuickItem *buscar(const QString &nombre) const
    {
        if (auto *item = ventana->findChild<QQuickItem *>(nombre))
            return item;
        return buscarEn(ventana->contentItem(), nombre);
    }
    static QQuickItem *buscarEn(QQuickItem *raiz, const QString &nombre)
    {
        if (!raiz)
            return nullptr;
        if (raiz->objectName() == nombre)
            return raiz;
        for (QQuickItem *hijo : raiz->childItems())
            if (QQuickItem *encontrado = buscarEn(hijo, nombre))
                return encontrado;
        return nullptr;
    }
    QQuickItem *pila() const { return buscar(QStringLiteral("pilaInicio")); }
    int profundidad() const { return pila()->property("depth").toInt(); }
    QQuickItem *arriba() const { return pila()->property("currentItem").value<QQuickItem *>(); }
    QString tituloArriba() const
    {
        QQuickItem *item = arriba();
        return item ? item->property("title").toString() : QString();
    }
    bool pilaQuieta() const { return !pila()->property("busy").toBool(); }
    void pulsar(const QString &nombre)
    {
        QQuickItem *boton = buscar(nombre);
        QVERIFY2(boton, qPrintable(nombre));
        QVERIFY2(VentanaPrueba::clic(boton), qPrintable(ultimoError));
    }
    // Clicks a button of the page on show.
    void pulsarArriba(const QString &nombre)
    {
        QQuickItem *boton = buscarEn(arriba(), nombre);
        QVERIFY2(boton, qPrintable(nombre));
        QVERIFY2(VentanaPrueba::clic(boton), qPrintable(ultimoError));
    }
    QString barraArriba() const
    {
        QQuickItem *titulo = buscarEn(arriba(), QStringLiteral("tituloPagina"));
        return titulo ? titulo->property("text").toString() : QString();
    }
    static QQuickItem *buscarTexto(QQuickItem *raiz, const QString &texto)
    {
        if (!raiz)
            return nullptr;
        if (raiz->property("text").toString() == texto)
            return raiz;
        for (QQuickItem *hijo : raiz->childItems())
            if (QQuickItem *encontrado = buscarTexto(hijo, texto))
                return encontrado;
        return nullptr;
    }
    HomeViewModel *menu() const
    {
        QQuickItem *inicio = buscar(QStringLiteral("homeView"));
        return inicio ? inicio->property("vm").value<HomeViewModel *>() : nullptr;
    }
    // A real click at the middle of an item.
    void clic(const QString &nombre)
    {
        QQuickItem *item = buscar(nombre);
        QVERIFY2(item, qPrintable(nombre));
        QVERIFY2(VentanaPrueba::clic(item), qPrintable(ultimoError));
    }
};

} // namespace

class TestVentanaInicio : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        NotificationDelegate::tomarCitaConsignaPendiente();
        NotificationDelegate::tomarAbrirConsignacionesPendiente();
        NotificationDelegate::tomarVehiculoPendiente();
    }

    void elMenuConSuLogoYLaCampana()
    {
        Ventana v;
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        QVERIFY(!v.buscar(QStringLiteral("raizCuenta")));
        QCOMPARE(v.buscar(QStringLiteral("tituloInicio"))->property("text").toString(), QStringLiteral("Subir un auto"));
        for (const char *seccion : {"Cargar un auto", "Control de unidades", "Consignas", "Gestionar inventario"})
            QVERIFY2(v.buscar(QStringLiteral("seccion:") + QString::fromUtf8(seccion)), seccion);
        for (const char *tarjeta : {"Por anuncio", "Por VIN", "Manual", "Cola de carga", "Ubicación y llaves",
                                    "Escanear NFC", "Citas", "Consignación", "Inventario", "Fotos por auto",
                                    "Gastos por auto"})
            QVERIFY2(v.buscar(QStringLiteral("tarjeta:") + QString::fromUtf8(tarjeta)), tarjeta);

        // The demo's logo is served by the demo itself; the demo inbox has unread notices.
        QTRY_VERIFY(v.buscar(QStringLiteral("logoEmpresa"))->isVisible());
        QTRY_COMPARE(v.buscar(QStringLiteral("logoEmpresa"))->property("status").toInt(), 1); // Image.Ready
        QVERIFY(!v.buscar(QStringLiteral("nombreCuenta"))->isVisible());
        QTRY_VERIFY(v.buscar(QStringLiteral("puntoNoLeidas"))->isVisible());
        v.captura(QStringLiteral("menu.png"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    void laBandejaYUnaConsignaTocada()
    {
        Ventana v;
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));

        v.pulsar(QStringLiteral("botonNotificaciones"));
        QTRY_COMPARE(v.profundidad(), 2);
        QCOMPARE(v.arriba()->objectName(), QStringLiteral("notificacionesView"));
        QCOMPARE(v.barraArriba(), QStringLiteral("Notificaciones"));
        QVERIFY(v.app->atajos()->path().isEmpty());
        auto *lista = v.buscar(QStringLiteral("listaNotificaciones"));
        QTRY_COMPARE(lista->property("count").toInt(), 15);
        QTRY_VERIFY(v.pilaQuieta());
        v.captura(QStringLiteral("bandeja.png"));

        // "Nueva consigna: Jetta 2019", unread, for appointment cita-0009.
        QTRY_VERIFY(v.buscar(QStringLiteral("fila:ntf-012")));
        v.pulsar(QStringLiteral("fila:ntf-012"));
        QTRY_COMPARE(v.profundidad(), 3);
        QCOMPARE(v.app->atajos()->path(), QList{AtajoDestino::citasConsignacion()});
        QCOMPARE(v.arriba()->objectName(), QStringLiteral("citasAgendaView"));
        QCOMPARE(v.tituloArriba(), QStringLiteral("Citas"));
        // The consignment list takes the appointment once its first load has come back.
        QTRY_VERIFY(v.demo.cuantas("GET", QStringLiteral("/v1/citas/consignacion")) >= 1);
        QTRY_COMPARE(NotificationDelegate::tomarCitaConsignaPendiente(), std::nullopt);
        QTRY_COMPARE(v.demo.cuantas("PATCH", QStringLiteral("/v1/notificaciones/ntf-012/leida")), 1);
        QTRY_VERIFY(v.pilaQuieta());

        // Back to the inbox, which keeps its rows, then back to the menu.
        v.pulsarArriba(QStringLiteral("botonAtras"));
        QTRY_COMPARE(v.profundidad(), 2);
        QVERIFY(v.app->atajos()->path().isEmpty());
        QCOMPARE(v.arriba()->objectName(), QStringLiteral("notificacionesView"));
        QCOMPARE(v.demo.cuantas("GET", QStringLiteral("/v1/notificaciones")), 1);
        QTRY_VERIFY(v.pilaQuieta());
        v.pulsarArriba(QStringLiteral("botonAtras"));
        QTRY_COMPARE(v.profundidad(), 1);
        QVERIFY(v.buscar(QStringLiteral("botonNotificaciones"))->isVisible());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    // Every card opens its own screen now; "Ubicación y llaves" stands for
    // the screens pushed by the menu itself (not recorded in the path).
    void unaTarjetaAbreSuPantalla()
    {
        Ventana v;
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        v.pulsar(QStringLiteral("tarjeta:Ubicación y llaves"));
        QTRY_COMPARE(v.profundidad(), 2);
        QVERIFY(v.app->atajos()->path().isEmpty());
        QCOMPARE(v.tituloArriba(), QStringLiteral("Ubicación y llaves"));
        QCOMPARE(v.arriba()->objectName(), QStringLiteral("ubicacionUnidades"));
        QTRY_VERIFY(v.pilaQuieta());
        v.pulsarArriba(QStringLiteral("botonAtras"));
        QTRY_COMPARE(v.profundidad(), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    void laFranjaAbreLasCuentas()
    {
        Ventana v;
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        QObject *cuentas = v.ventana->findChild<QObject *>(QStringLiteral("profilesView"));
        QVERIFY(cuentas);
        QVERIFY(!cuentas->property("visible").toBool());
        v.pulsar(QStringLiteral("franjaCuenta"));
        QTRY_VERIFY(cuentas->property("opened").toBool());
        v.tecla(Qt::Key_Escape);
        QTRY_VERIFY(!cuentas->property("visible").toBool());
        v.pulsar(QStringLiteral("botonCuentas"));
        QTRY_VERIFY(cuentas->property("opened").toBool());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    void lasOpcionesDeLaBandeja()
    {
        Ventana v;
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        v.pulsar(QStringLiteral("botonNotificaciones"));
        QTRY_COMPARE(v.buscar(QStringLiteral("listaNotificaciones"))->property("count").toInt(), 15);
        QTRY_VERIFY(v.pilaQuieta());

        // "Solo sin leer" reloads page 1 with the filter.
        v.pulsar(QStringLiteral("botonOpciones"));
        QTRY_VERIFY(v.buscar(QStringLiteral("opcionSoloSinLeer")));
        QTRY_VERIFY(v.buscar(QStringLiteral("opcionSoloSinLeer"))->isVisible());
        QTRY_VERIFY(v.buscar(QStringLiteral("opcionMarcarTodas"))->isEnabled());
        v.demo.limpiar();
        v.clic(QStringLiteral("opcionSoloSinLeer"));
        QTRY_COMPARE(v.demo.cuantas("GET", QStringLiteral("/v1/notificaciones")), 1);
        QCOMPARE(v.demo.peticiones().constFirst().query, QStringLiteral("page=1&pageSize=25&filtro=no_leidas"));
        QTRY_COMPARE(v.buscar(QStringLiteral("listaNotificaciones"))->property("count").toInt(), 6);
        QVERIFY(v.buscar(QStringLiteral("opcionSoloSinLeer"))->property("checked").toBool());

        // "Eliminar las leídas" asks first, then deletes the read ones.
        if (!v.buscar(QStringLiteral("opcionEliminarLeidas"))->isVisible())
            v.pulsar(QStringLiteral("botonOpciones"));
        QTRY_VERIFY(v.buscar(QStringLiteral("opcionEliminarLeidas"))->isVisible());
        v.clic(QStringLiteral("opcionEliminarLeidas"));
        QObject *confirmacion = v.ventana->findChild<QObject *>(QStringLiteral("confirmacionEliminar"));
        QVERIFY(confirmacion);
        QTRY_VERIFY(confirmacion->property("opened").toBool());
        QCOMPARE(confirmacion->property("title").toString(), QStringLiteral("¿Eliminar las notificaciones leídas?"));
        QCOMPARE(v.demo.cuantas("DELETE", QStringLiteral("/v1/notificaciones")), 0);
        v.clic(QStringLiteral("botonConfirmarEliminar"));
        QTRY_COMPARE(v.demo.cuantas("DELETE", QStringLiteral("/v1/notificaciones")), 1);
        PeticionGrabada borrado;
        for (const PeticionGrabada &p : v.demo.peticiones())
            if (p.metodo == "DELETE")
                borrado = p;
        QCOMPARE(borrado.query, QStringLiteral("solo=leidas"));
        QTRY_VERIFY(!confirmacion->property("visible").toBool());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    // A built screen opens from its card, goes back by itself, and the menu
    // follows: what stood above it goes with it, and the menu comes back into view.
    // On a computer with nothing that opens web links, "Confirmar por
    // WhatsApp" says so above the rows, as the other screens that open a chat
    // do; the link (the customer's phone and message) reaches no log: any
    // warning fails this test. A row's delete question names the row.
    void whatsAppSinNavegadorYLaPreguntaDeUnaFila()
    {
        const SinNavegador sinNavegador;
        QVERIFY(sinNavegador.valido());
        Ventana v;
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        v.pulsar(QStringLiteral("botonNotificaciones"));
        QTRY_COMPARE(v.profundidad(), 2);
        QTRY_COMPARE(v.buscar(QStringLiteral("listaNotificaciones"))->property("count").toInt(), 15);
        QTRY_VERIFY(v.pilaQuieta());

        // The rows' buttons are laid out after the list has its rows.
        QList<QQuickItem *> botones;
        QVERIFY(v.esperar([&] {
            botones.clear();
            VentanaPrueba::juntar(v.arriba(), [](QQuickItem *i) {
                return i->objectName() == QStringLiteral("botonWhatsApp") && seMuestra(i);
            }, botones);
            return !botones.isEmpty();
        }));
        QQuickItem *error = v.buscar(QStringLiteral("errorNotificaciones"));
        QVERIFY(error && !error->isVisible());
        QVERIFY2(v.VentanaPrueba::clic(botones.constFirst()), qPrintable(v.ultimoError));
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), QStringLiteral("No se pudo abrir WhatsApp en este equipo."));

        // The row's delete question says which notification goes; Escape keeps it.
        QQuickItem *fila = v.buscar(QStringLiteral("fila:ntf-012"));
        QVERIFY(fila);
        QQuickItem *eliminar = Ventana::buscarEn(fila, QStringLiteral("botonEliminar"));
        QVERIFY(eliminar);
        QVERIFY2(v.VentanaPrueba::clic(eliminar), qPrintable(v.ultimoError));
        QObject *pregunta = v.ventana->findChild<QObject *>(QStringLiteral("confirmacionEliminar"));
        QVERIFY(pregunta);
        QTRY_VERIFY(pregunta->property("opened").toBool());
        QCOMPARE(pregunta->property("title").toString(),
                 QStringLiteral("¿Eliminar «%1»?").arg(fila->property("titulo").toString()));
        v.tecla(Qt::Key_Escape);
        QTRY_VERIFY(!pregunta->property("visible").toBool());
        QCOMPARE(v.demo.cuantas("DELETE", QStringLiteral("/v1/notificaciones/ntf-012")), 0);
        QVERIFY(v.buscar(QStringLiteral("fila:ntf-012")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    void unaPantallaHechaVuelveSola()
    {
        Ventana v;
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        QTRY_COMPARE(v.demo.cuantas("GET", QStringLiteral("/v1/notificaciones/no-leidas")), 1);
        v.pulsar(QStringLiteral("tarjeta:Gastos por auto"));
        QTRY_COMPARE(v.profundidad(), 2);
        QCOMPARE(v.arriba()->objectName(), QStringLiteral("gastosPorAuto"));
        QTRY_VERIFY(!v.buscar(QStringLiteral("botonNotificaciones"))->isVisible()); // the menu's bar is the menu's alone
        QTRY_VERIFY(v.pilaQuieta());

        v.app->atajos()->abrir(QStringLiteral("velocarainventario://porvin"));
        QTRY_COMPARE(v.profundidad(), 3);
        QTRY_VERIFY(v.pilaQuieta());
        v.app->atajos()->abrir(QStringLiteral("velocarainventario://manual"));
        QTRY_COMPARE(v.profundidad(), 4);
        QTRY_VERIFY(v.pilaQuieta());
        v.pulsarArriba(QStringLiteral("botonAtras"));
        QTRY_COMPARE(v.profundidad(), 3);
        QCOMPARE(v.app->atajos()->path(), QList{AtajoDestino::porVin()});
        QCOMPARE(v.menu()->paginas().size(), 2);
        QTRY_VERIFY(v.pilaQuieta());

        // Popped from the stack under the VIN intake: both go, and the path empties.
        v.menu()->recortarA(0);
        QTRY_COMPARE(v.profundidad(), 1);
        QVERIFY(v.app->atajos()->path().isEmpty());
        QTRY_VERIFY(v.pilaQuieta());

        v.pulsar(QStringLiteral("tarjeta:Gastos por auto"));
        QTRY_COMPARE(v.profundidad(), 2);
        QTRY_VERIFY(v.pilaQuieta());
        QQuickItem *volver = Ventana::buscarTexto(v.arriba(), QStringLiteral("\u2039 Atrás"));
        QVERIFY(volver);
        QVERIFY2(v.VentanaPrueba::clic(volver), qPrintable(v.ultimoError));
        QTRY_COMPARE(v.profundidad(), 1);
        QVERIFY(v.menu()->paginas().isEmpty());
        QVERIFY(v.menu()->enMenu());
        QTRY_VERIFY(v.buscar(QStringLiteral("botonNotificaciones"))->isVisible());
        QTRY_COMPARE(v.demo.cuantas("GET", QStringLiteral("/v1/notificaciones/no-leidas")), 3);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    // Another dealership account keeps the menu and its stack; another kind
    // of account gets its own root.
    void otraCuentaDeAgenciaConservaElMenu()
    {
        Ventana v;
        const Perfil valle = v.agregarOtraAgencia();
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        QPointer<QQuickItem> menu = v.buscar(QStringLiteral("homeView"));
        QTRY_COMPARE(v.demo.cuantas("GET", QStringLiteral("/v1/empresa/marca")), 1);
        v.pulsar(QStringLiteral("tarjeta:Fotos por auto"));
        QTRY_COMPARE(v.profundidad(), 2);

        v.app->perfiles()->activar(textoUuid(valle.id));
        QCOMPARE(v.app->nombreCuenta(), QStringLiteral("Seminuevos del Valle"));
        QTRY_COMPARE(v.demo.cuantas("GET", QStringLiteral("/v1/empresa/marca")), 2);
        QVERIFY(menu);
        QCOMPARE(v.buscar(QStringLiteral("homeView")), menu.data());
        QCOMPARE(v.profundidad(), 2);

        const Perfil taller = v.agregarCuenta(VentanaPrueba::Cuenta::Taller);
        v.app->perfiles()->activar(textoUuid(taller.id));
        QTRY_VERIFY(v.buscar(QStringLiteral("tallerRaiz")));
        QTRY_VERIFY(!menu);
        v.app->perfiles()->activar(textoUuid(valle.id));
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        QCOMPARE(v.profundidad(), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    // A later launch with the link hands it to the running instance, whose
    // menu pushes the VIN intake; going back removes it from the path.
    void elEnlacePorVinDeOtroArranqueEmpujaLaPantalla()
    {
        Ventana v;
        QTemporaryDir runtime;
        InstanciaUnica primera(QStringLiteral("velocara-prueba"), runtime.path());
        QVERIFY(primera.iniciar());
        dirigirUrls(primera, *v.app->atajos(), {});
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        QTRY_VERIFY(v.pilaQuieta());

        InstanciaUnica segunda(QStringLiteral("velocara-prueba"), runtime.path());
        QVERIFY(!segunda.iniciar());
        QVERIFY(segunda.entregar({QStringLiteral("velocarainventario://porvin")}));
        QTRY_COMPARE(v.profundidad(), 2);
        QCOMPARE(v.app->atajos()->path(), QList{AtajoDestino::porVin()});
        QCOMPARE(v.tituloArriba(), QStringLiteral("Por VIN"));
        QCOMPARE(v.barraArriba(), QStringLiteral("Por VIN"));
        QTRY_VERIFY(v.pilaQuieta());

        v.pulsarArriba(QStringLiteral("botonAtras"));
        QTRY_COMPARE(v.profundidad(), 1);
        QVERIFY(v.app->atajos()->path().isEmpty());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }

    // A link opened while another account's root was shown comes up with the menu.
    void elCaminoSobreviveAlCambioDeRaiz()
    {
        Ventana v;
        v.app->atajos()->abrir(QStringLiteral("velocarainventario://manual"));
        QVERIFY(v.abrir());
        QTRY_VERIFY(v.buscar(QStringLiteral("homeView")));
        QTRY_COMPARE(v.profundidad(), 2);
        QCOMPARE(v.tituloArriba(), QStringLiteral("Manual"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisosQml.join(QLatin1Char('\n'))));
    }
};

VELOCARA_TEST_MAIN(TestVentanaInicio)

} // namespace tst_ventana_inicio

#include "tst_ventana_inicio.moc"
