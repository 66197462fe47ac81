/*
 * Checks what a tap on a notification leads to, first as a computed route and then as effects. The
 * route tests compare the destination that rutaDeToque gives for an action and a payload; the
 * effect tests send the same kind of input to manejarRespuesta, run the posted events and count
 * which hooks and signals fired. Values meant for a screen that appears later sit in static
 * pending slots which are cleared by taking them, so they are shared by all delegates and are
 * emptied before each test. A fake notification centre and a fake token source take the place of
 * the desktop and the push service.
 */
#include "ApoyoPruebas.h"
#include "NotificationDelegate.h"

#include <QGuiApplication>
#include <QSignalSpy>
// Lets the enum travel through QVariant, which the data column and QFETCH of the route test rely
// on. The macro specialises a Qt template, so it has to stand outside any namespace and before the
// first use of the type there.
Q_DECLARE_METATYPE(RutaDeToque::Destino)

namespace tst_notificationdelegate {

namespace {
using D = RutaDeToque::Destino;
// Taken from the production constant, so the tests follow if its text changes. The WhatsApp action
// below is spelled out instead, so changing that identifier in the application makes these tests
// fail.
const QString kTocar = QString::fromLatin1(CentroNotificaciones::kAccionPredeterminada);
const QString kWhatsApp = QStringLiteral("CONFIRMAR_WHATSAPP");
const QString kEnlace = QStringLiteral("https://wa.me/526141234567?text=Confirmo");

// Records what the delegate hands to the desktop; answers on demand.
class CentroFalso : public CentroNotificaciones
{
public:
    QList<CategoriaAviso> categorias;
    QList<AvisoLocal> enviados;
    // A new list replaces the recorded one, while notices pile up in the order they were sent, so
    // a test can count them and tell the first from the second.
    void establecerCategorias(const QList<CategoriaAviso> &c) override { categorias = c; }
    void enviar(const AvisoLocal &aviso) override { enviados.append(aviso); }
    // Emits the signal inherited from the centre, the same way in which an answer from the desktop
    // reaches a delegate that has this centre installed.
    void contestar(const QString &accion, const QVariantMap &payload) { emit respuesta(accion, payload); }
};

class FuenteFalsa : public FuenteTokenPush
{
public:
    int solicitudes = 0;
    // Counts the request and answers nothing, so the tests see that a token was asked for without
    // any token arriving.
    void solicitarRegistro() override { ++solicitudes; }
};

// Everything a tap can leave behind.
struct Efectos
{
    QList<QUrl> abiertos;
    int actualizaciones = 0;
    // Keeps whole payloads instead of a count, because the workshop hook must receive the tapped
    // payload unchanged, extra keys included.
    QList<QVariantMap> alTaller;
    int consignaciones = 0;
    int avisosSocio = 0;
    int tallerDeUnidad = 0;
};

// Taking a pending value also clears it, so the results are thrown away on purpose. Without this,
// a vehicle or an appointment left by one test would be found by the next, since the slots belong
// to the class and not to a delegate.
void vaciarPendientes()
{
    NotificationDelegate::tomarVehiculoPendiente();
    NotificationDelegate::tomarCitaConsignaPendiente();
    NotificationDelegate::tomarAbrirConsignacionesPendiente();
    NotificationDelegate::tomarAbrirAvisosSocioPendiente();
}

// Connects every outlet of the delegate to the counters. The lambdas hold the struct by reference,
// so it must still exist whenever effects are delivered; the link hook only records the address,
// so no browser opens during the tests.
void observar(NotificationDelegate &d, Efectos &e)
{
    d.abrirEnlace = [&e](const QUrl &u) {
        e.abiertos.append(u);
        return true;
    };
    d.alTocarActualizacion = [&e] { ++e.actualizaciones; };
    d.tallerAvisos = [&e](const QVariantMap &p) {
        e.alTaller.append(p);
        return false;
    };
    QObject::connect(&d, &NotificationDelegate::abrirConsignaciones, &d, [&e] { ++e.consignaciones; });
    QObject::connect(&d, &NotificationDelegate::abrirAvisosSocio, &d, [&e] { ++e.avisosSocio; });
    QObject::connect(&d, &NotificationDelegate::abrirTallerDeUnidad, &d, [&e] { ++e.tallerDeUnidad; });
}

// Delivers what has been posted so far to any object of this thread, then returns. It does not
// wait: an effect moved to a timer with a delay would not have happened yet when the assertions
// run.
void correrEfectos()
{
    QCoreApplication::sendPostedEvents();
}
} // namespace

class TestNotificationDelegate : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so rows cannot
    // see each other's pending values.
    void init() { vaciarPendientes(); }

    void laRutaSigueElOrdenDeLasPruebas_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<D>("destino");
        QTest::addColumn<QVariant>("citaId"); // invalid: none
        QTest::addColumn<QString>("vehiculoId");

        // An invalid QVariant stands for "no appointment"; the test turns it into an expectation
        // through isValid(), so it differs from an appointment whose text is empty.
        const QVariant sin;
        const QString v = QStringLiteral("veh-9");
        QTest::newRow("actualización") << kTocar << QVariantMap{{"tipo", "actualizacion"}} << D::Actualizacion << sin
                                       << "";
        // This row and the next share one payload and differ only in the action: the plain tap
        // goes to the update, the button opens the link. The link by itself decides nothing.
        QTest::newRow("actualización con enlace, tocada")
            << kTocar << QVariantMap{{"tipo", "actualizacion"}, {"whatsappUrl", kEnlace}} << D::Actualizacion << sin
            << "";
        QTest::newRow("actualización con botón de WhatsApp")
            << kWhatsApp << QVariantMap{{"tipo", "actualizacion"}, {"whatsappUrl", kEnlace}} << D::AbrirEnlace << sin
            << "";
        QTest::newRow("WhatsApp gana a consignación")
            << kWhatsApp << QVariantMap{{"tipo", "consigna_nueva"}, {"citaId", "c-1"}, {"whatsappUrl", kEnlace}}
            << D::AbrirEnlace << sin << "";
        // A button without a usable link ends in Ninguno. It does not fall back to the consignment
        // screen, although the tipo alone would lead there on a plain tap.
        QTest::newRow("WhatsApp sin enlace") << kWhatsApp << QVariantMap{{"tipo", "consigna_nueva"}} << D::Ninguno << sin
                                             << "";
        QTest::newRow("WhatsApp con texto que no es dirección")
            << kWhatsApp << QVariantMap{{"tipo", "consigna_nueva"}, {"whatsappUrl", "no es un enlace"}} << D::Ninguno
            << sin << "";
        // A well-formed https address is not enough: another host is refused here, and a file
        // address in the row after it.
        QTest::newRow("WhatsApp con enlace ajeno")
            << kWhatsApp << QVariantMap{{"whatsappUrl", "https://example.com/chat"}} << D::Ninguno << sin << "";
        QTest::newRow("WhatsApp con esquema de archivo")
            << kWhatsApp << QVariantMap{{"whatsappUrl", "file:///home/ana/.bashrc"}} << D::Ninguno << sin << "";
        // The address is the right one, but the variant holds a QUrl instead of a string, and the
        // route accepts text only.
        QTest::newRow("WhatsApp con enlace que no es texto")
            << kWhatsApp << QVariantMap{{"whatsappUrl", QUrl(kEnlace)}} << D::Ninguno << sin << "";
        QTest::newRow("tocar con enlace no lo abre")
            << kTocar << QVariantMap{{"tipo", "consigna_nueva"}, {"citaId", "c-1"}, {"whatsappUrl", kEnlace}}
            << D::Consignaciones << QVariant("c-1") << "";
        QTest::newRow("consignación sin cita") << kTocar << QVariantMap{{"tipo", "consigna_nueva"}} << D::Consignaciones
                                               << sin << "";
        // A number is not converted: 42 leaves the appointment empty instead of becoming "42", yet
        // the destination stays the same because it depends on the tipo alone.
        QTest::newRow("consignación con cita numérica")
            << kTocar << QVariantMap{{"tipo", "consigna_nueva"}, {"citaId", 42}} << D::Consignaciones << sin << "";
        QTest::newRow("consignación en otra caja") << kTocar << QVariantMap{{"tipo", "Consigna_nueva"}}
                                                   << D::ModuloTaller << sin << "";
        QTest::newRow("socio_pago") << kTocar << QVariantMap{{"tipo", "socio_pago"}} << D::AvisosSocio << sin << "";
        // Marks the edge of the prefix rule: "socio_" with nothing after it still matches, while
        // "socio" without the underscore and "SOCIO_pago" in capitals go to the general workshop
        // module.
        QTest::newRow("socio_ solo") << kTocar << QVariantMap{{"tipo", "socio_"}} << D::AvisosSocio << sin << "";
        QTest::newRow("socio sin guion bajo") << kTocar << QVariantMap{{"tipo", "socio"}} << D::ModuloTaller << sin
                                              << "";
        QTest::newRow("SOCIO_ en mayúsculas") << kTocar << QVariantMap{{"tipo", "SOCIO_pago"}} << D::ModuloTaller
                                              << sin << "";
        // Gives six rows, two for each tipo. With a vehicle the tap leads to that unit's workshop
        // and carries its id; without one the same tipo falls back to the general module.
        for (const char *tipo : {"taller_listo", "taller_entregado", "taller_entrada"}) {
            QTest::addRow("%s con vehículo", tipo)
                << kTocar << QVariantMap{{"tipo", tipo}, {"vehiculoId", v}} << D::TallerDeUnidad << sin << v;
            QTest::addRow("%s sin vehículo", tipo) << kTocar << QVariantMap{{"tipo", tipo}} << D::ModuloTaller << sin
                                                    << "";
        }
        QTest::newRow("vehículo numérico") << kTocar << QVariantMap{{"tipo", "taller_listo"}, {"vehiculoId", 7}}
                                           << D::ModuloTaller << sin << "";
        QTest::newRow("taller_cita_nueva") << kTocar << QVariantMap{{"tipo", "taller_cita_nueva"}} << D::ModuloTaller
                                           << sin << "";
        QTest::newRow("tipo numérico") << kTocar << QVariantMap{{"tipo", 5}} << D::ModuloTaller << sin << "";
        // A plain tap whose payload has no tipo still leads somewhere: the workshop module is the
        // fallback for whatever the earlier cases do not recognise.
        QTest::newRow("sin tipo") << kTocar << QVariantMap{{"destino", "compras"}} << D::ModuloTaller << sin << "";
        // An action that is neither the tap nor the WhatsApp button leads nowhere, even with a
        // payload that would otherwise open a screen.
        QTest::newRow("otra acción con consignación")
            << QStringLiteral("descartar") << QVariantMap{{"tipo", "consigna_nueva"}, {"citaId", "c-1"}} << D::Ninguno
            << sin << "";
        QTest::newRow("otra acción con actualización") << QStringLiteral("descartar")
                                                       << QVariantMap{{"tipo", "actualizacion"}} << D::Ninguno << sin
                                                       << "";
    }
    void laRutaSigueElOrdenDeLasPruebas()
    {
        QFETCH(QString, accion);
        QFETCH(QVariantMap, payload);
        QFETCH(D, destino);
        QFETCH(QVariant, citaId);
        QFETCH(QString, vehiculoId);
        const RutaDeToque ruta = rutaDeToque(accion, payload);
        QCOMPARE(ruta.destino, destino);
        // Presence is compared before the value is dereferenced. QCOMPARE leaves the function on a
        // mismatch, so the dereference below is reached only when both sides have an appointment.
        QCOMPARE(ruta.citaId.has_value(), citaId.isValid());
        if (citaId.isValid())
            QCOMPARE(*ruta.citaId, citaId.toString());
        QCOMPARE(ruta.vehiculoId, vehiculoId);
        // The link must be empty for every other destination, also in the rows whose payload
        // carries one, such as a tap on a consignment with whatsappUrl.
        QCOMPARE(ruta.enlace, destino == D::AbrirEnlace ? QUrl(kEnlace) : QUrl());
    }

    // One row per destination: the effects, and nothing else.
    void cadaToqueDejaSoloSuEfecto_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<QString>("efecto");
        QTest::newRow("actualización") << kTocar << QVariantMap{{"tipo", "actualizacion"}} << "actualizacion";
        QTest::newRow("WhatsApp") << kWhatsApp
                                  << QVariantMap{{"tipo", "consigna_nueva"}, {"citaId", "c-1"}, {"whatsappUrl", kEnlace}}
                                  << "enlace";
        QTest::newRow("consignación") << kTocar << QVariantMap{{"tipo", "consigna_nueva"}, {"citaId", "c-1"}}
                                      << "consignacion";
        QTest::newRow("socio") << kTocar << QVariantMap{{"tipo", "socio_pago"}} << "socio";
        QTest::newRow("taller de la unidad") << kTocar << QVariantMap{{"tipo", "taller_listo"}, {"vehiculoId", "v-3"}}
                                             << "unidad";
        // The extra keys matter: the recorded payload is compared as a whole, so losing "destino"
        // or "folio" on the way would fail this row.
        QTest::newRow("módulo de taller")
            << kTocar << QVariantMap{{"tipo", "taller_cita_nueva"}, {"destino", "orden"}, {"folio", "12"}} << "taller";
        QTest::newRow("nada") << QStringLiteral("descartar") << QVariantMap{{"tipo", "consigna_nueva"}} << "";
    }
    void cadaToqueDejaSoloSuEfecto()
    {
        QFETCH(QString, accion);
        QFETCH(QVariantMap, payload);
        QFETCH(QString, efecto);
        NotificationDelegate delegado;
        Efectos e;
        observar(delegado, e);
        delegado.manejarRespuesta(accion, payload);
        // Nothing happens before the delivering call has returned.
        QCOMPARE(e.actualizaciones + e.abiertos.size() + e.alTaller.size() + e.consignaciones + e.avisosSocio
                     + e.tallerDeUnidad,
                 0);
        correrEfectos();

        QCOMPARE(e.actualizaciones, efecto == "actualizacion" ? 1 : 0);
        QCOMPARE(e.abiertos, efecto == "enlace" ? QList<QUrl>{QUrl(kEnlace)} : QList<QUrl>{});
        QCOMPARE(e.alTaller, efecto == "taller" ? QList<QVariantMap>{payload} : QList<QVariantMap>{});
        QCOMPARE(e.consignaciones, efecto == "consignacion" ? 1 : 0);
        QCOMPARE(e.avisosSocio, efecto == "socio" ? 1 : 0);
        QCOMPARE(e.tallerDeUnidad, efecto == "unidad" ? 1 : 0);
        // The consignment flag and the appointment are separate slots and are taken one by one.
        // For "c-1" the flag must be set and the text present; in the other rows both must be
        // empty, so a tap cannot leave a stray value for another screen.
        QCOMPARE(NotificationDelegate::tomarAbrirConsignacionesPendiente(), efecto == "consignacion");
        QCOMPARE(NotificationDelegate::tomarCitaConsignaPendiente(),
                 efecto == "consignacion" ? std::optional<QString>("c-1") : std::nullopt);
        QCOMPARE(NotificationDelegate::tomarAbrirAvisosSocioPendiente(), efecto == "socio");
        QCOMPARE(NotificationDelegate::tomarVehiculoPendiente(),
                 efecto == "unidad" ? std::optional<QString>("v-3") : std::nullopt);
    }

    // The observer of the announcement finds the value already set, and taking
    // it clears it for the screen's next appearance.
    void quienObservaEncuentraElValorYLoConsume()
    {
        NotificationDelegate delegado;
        std::optional<QString> visto;
        bool bandera = false;
        // Sender and receiver live in one thread, so the lambda runs inside the emission itself.
        // If the delegate stored the vehicle after announcing it, the lambda would take an empty
        // value here.
        connect(&delegado, &NotificationDelegate::abrirTallerDeUnidad, this,
                [&] { visto = NotificationDelegate::tomarVehiculoPendiente(); });
        connect(&delegado, &NotificationDelegate::abrirConsignaciones, this,
                [&] { bandera = NotificationDelegate::tomarAbrirConsignacionesPendiente(); });
        delegado.manejarRespuesta(kTocar, {{"tipo", "taller_entrada"}, {"vehiculoId", "v-1"}});
        delegado.manejarRespuesta(kTocar, {{"tipo", "consigna_nueva"}});
        correrEfectos();
        QCOMPARE(visto, std::optional<QString>("v-1"));
        QVERIFY(bandera);
        QCOMPARE(NotificationDelegate::tomarVehiculoPendiente(), std::nullopt);
        QVERIFY(!NotificationDelegate::tomarAbrirConsignacionesPendiente());
    }

    void unaConsignacionNuevaReemplazaOBorraLaCitaAnterior()
    {
        NotificationDelegate delegado;
        delegado.manejarRespuesta(kTocar, {{"tipo", "consigna_nueva"}, {"citaId", "c-1"}});
        delegado.manejarRespuesta(kTocar, {{"tipo", "consigna_nueva"}, {"citaId", "c-2"}});
        correrEfectos();
        QCOMPARE(NotificationDelegate::tomarCitaConsignaPendiente(), std::optional<QString>("c-2"));
        QCOMPARE(NotificationDelegate::tomarCitaConsignaPendiente(), std::nullopt);

        delegado.manejarRespuesta(kTocar, {{"tipo", "consigna_nueva"}, {"citaId", "c-3"}});
        // The tap without an appointment has to erase "c-3". Otherwise the consignment screen
        // would open on the appointment of an earlier notification.
        delegado.manejarRespuesta(kTocar, {{"tipo", "consigna_nueva"}});
        correrEfectos();
        QCOMPARE(NotificationDelegate::tomarCitaConsignaPendiente(), std::nullopt);
        QVERIFY(NotificationDelegate::tomarAbrirConsignacionesPendiente());
    }

    // What the inbox does for a "consigna_nueva" row.
    void laBandejaDejaLaCitaYAnuncia()
    {
        NotificationDelegate delegado;
        QSignalSpy anuncios(&delegado, &NotificationDelegate::abrirConsignaciones);
        delegado.abrirCitaDeConsignacion(QStringLiteral("c-7"));
        // The announcement has already arrived although no posted events were run: unlike a tap,
        // the inbox call emits at once.
        QCOMPARE(anuncios.size(), 1);
        QCOMPARE(NotificationDelegate::tomarCitaConsignaPendiente(), std::optional<QString>("c-7"));
        // The flag that asks a later screen to open consignments stays unset on this path, where a
        // tap would have set it.
        QVERIFY(!NotificationDelegate::tomarAbrirConsignacionesPendiente());

        delegado.abrirCitaDeConsignacion(QStringLiteral("c-8"));
        delegado.abrirCitaDeConsignacion(std::nullopt);
        // One announcement for each call, "c-7", "c-8" and the empty one: a missing appointment
        // clears the slot but is announced all the same.
        QCOMPARE(anuncios.size(), 3);
        QCOMPARE(NotificationDelegate::tomarCitaConsignaPendiente(), std::nullopt);
    }

    void lasRespuestasDelCentroLleganAlDelegado()
    {
        NotificationDelegate delegado;
        Efectos e;
        observar(delegado, e);
        CentroFalso centro;
        delegado.instalar(&centro);
        centro.contestar(kTocar, {{"tipo", "socio_aviso"}});
        correrEfectos();
        QCOMPARE(e.avisosSocio, 1);

        // Installing null detaches the centre. The same answer is sent again and the count stays
        // at 1, which shows that the old connection is gone.
        delegado.instalar(nullptr);
        centro.contestar(kTocar, {{"tipo", "socio_aviso"}});
        correrEfectos();
        QCOMPARE(e.avisosSocio, 1);
    }

    void laCategoriaDeCitaTraeSuBoton()
    {
        NotificationDelegate delegado;
        CentroFalso centro;
        delegado.instalar(&centro);
        // The call takes no argument and hands the list to the installed centre, so installing
        // comes first.
        delegado.registrarCategorias();
        // The button's identifier has to match the action the route recognises as WhatsApp; with a
        // different text here, pressing the button would lead nowhere.
        const QList<CategoriaAviso> esperadas{
            {QStringLiteral("CITA_CONSIGNACION"),
             {{QStringLiteral("CONFIRMAR_WHATSAPP"), QStringLiteral("Confirmar por WhatsApp"), true}}}};
        QCOMPARE(centro.categorias, esperadas);
    }

    void unAvisoLocalSaleAlMomentoConSonido()
    {
        // Sent while no centre is installed: the call must simply return. The count of two further
        // down proves that this notice was not kept and sent later.
        NotificationDelegate::notificarLocal(QStringLiteral("Sin centro"), QStringLiteral("no pasa nada"));
        CentroFalso centro;
        NotificationDelegate::shared().instalar(&centro);
        NotificationDelegate::notificarLocal(QStringLiteral("Cola de carga terminada"), QStringLiteral("3 subidos"));
        NotificationDelegate::notificarLocal(QStringLiteral("Fotos subidas"), QStringLiteral("8 fotos"));
        // The shared delegate outlives this function and the fake centre does not, so it is
        // detached before the first assertion, which may leave the function early.
        NotificationDelegate::shared().instalar(nullptr);
        QCOMPARE(centro.enviados.size(), 2);
        const AvisoLocal &primero = centro.enviados.at(0);
        QCOMPARE(primero.titulo, "Cola de carga terminada");
        QCOMPARE(primero.cuerpo, "3 subidos");
        QVERIFY(primero.sonido);
        QVERIFY(primero.categoria.isEmpty());
        QVERIFY(primero.payload.isEmpty());
        // fromString gives a null UUID for text it cannot parse, so this demands a real UUID; the
        // comparison after it demands a different one for each notice.
        QVERIFY(!QUuid::fromString(primero.identificador).isNull());
        QVERIFY(primero.identificador != centro.enviados.at(1).identificador);
    }

    void conPermisoSePideElToken()
    {
        NotificationDelegate delegado;
        FuenteFalsa fuente;
        delegado.setFuenteToken(&fuente);
        delegado.autorizacionConcedida(false);
        // The events are run in the refused case too, so a request that had been posted for later
        // would be caught and not merely missed.
        correrEfectos();
        QCOMPARE(fuente.solicitudes, 0);
        delegado.autorizacionConcedida(true);
        correrEfectos();
        QCOMPARE(fuente.solicitudes, 1);
    }
};

VELOCARA_TEST_MAIN(TestNotificationDelegate)

} // namespace tst_notificationdelegate

#include "tst_notificationdelegate.moc"
