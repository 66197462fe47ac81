// The back office in the real window over the demo workshop: the
// appointments tab, its detail and forms, the notices tab and the settings,
// used with the mouse and with the keyboard. Each step is a click or a key.

#include "AbrirEnlace.h"
#include "AlmacenDemo.h"
#include "ApoyoPruebas.h"
#include "ComunOficina.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QAccessible>
#include <QGuiApplication>
#include <cmath>
#include <QJsonObject>
#include <QScopeGuard>
#include <QUrlQuery>

namespace tst_ventanaoficina {

namespace {
const QString kMaria = QStringLiteral("filaCita_6F1C2A3E-0B1D-4C5E-9F70-1A2B3C4D5E01");
const QString kJorge = QStringLiteral("filaCita_6F1C2A3E-0B1D-4C5E-9F70-1A2B3C4D5E02");
const QString kAna = QStringLiteral("filaCita_6F1C2A3E-0B1D-4C5E-9F70-1A2B3C4D5E03");

QString estadoDe(VentanaPrueba &v, const QString &fila)
{
    QQuickItem *f = v.buscar(fila);
    QQuickItem *e = f ? VentanaPrueba::buscarEn(f, QStringLiteral("estadoCita")) : nullptr;
    return e ? e->property("text").toString() : QString();
}

QString valorDe(VentanaPrueba &v, const QString &dato)
{
    QQuickItem *d = v.buscar(dato);
    QQuickItem *x = d ? VentanaPrueba::buscarEn(d, QStringLiteral("valor")) : nullptr;
    return x ? x->property("text").toString() : QString();
}

// The appointment writes the screens sent (the order upload that runs in the
// background of the workshop writes elsewhere).
QList<PeticionGrabada> cambiosDe(const ServidorPrueba &s)
{
    QList<PeticionGrabada> r;
    for (const PeticionGrabada &p : s.peticiones())
        if (p.metodo != "GET" && p.ruta.startsWith(QLatin1String("/v1/taller/citas")))
            r.append(p);
    return r;
}
// How many times the free hours were read from the `desde`-th request on.
int lecturasDeHoras(const ServidorPrueba &s, qsizetype desde)
{
    int n = 0;
    for (qsizetype i = desde; i < s.peticiones().size(); ++i)
        if (s.peticiones().at(i).metodo == "GET" && s.peticiones().at(i).ruta.endsWith(QLatin1String("/disponibilidad")))
            ++n;
    return n;
}
} // namespace

class TstVentanaOficina : public QObject
{
    Q_OBJECT

    QList<QUrl> m_abiertos;

    // The workshop's window, then the items named in `pasos` clicked in turn
    // as each shows; false, with the step in `ultimoError`, when one fails.
    static bool abrirPor(VentanaPrueba &v, const QStringList &pasos)
    {
        if (!v.abrir() || !v.esperarItem(QStringLiteral("tallerRaiz")))
            return false;
        for (const QString &paso : pasos)
            if (!v.clic(v.esperarItem(paso))) {
                v.ultimoError = paso + QLatin1Char(' ') + v.ultimoError;
                return false;
            }
        return true;
    }

    bool abrirCitas(VentanaPrueba &v) { return abrirPor(v, {QStringLiteral("pestanaCitas")}) && v.esperarItem(kJorge); }

    // Waits for the item with this object name or, failing that, this visible text.
    static QQuickItem *esperarNombreOTexto(VentanaPrueba &v, const QString &nombre)
    {
        QQuickItem *item = nullptr;
        v.esperar([&] { return (item = v.buscar(nombre)) || (item = v.buscarTexto(nombre)); });
        return item;
    }

    // Takes the steps in turn: "?nombre" waits for that item, "-nombre" for it
    // to be gone, anything else is clicked (by object name or shown text).
    // Empty when every step went through, else the step that did not.
    static QString seguirPasos(VentanaPrueba &v, const QStringList &pasos)
    {
        for (const QString &paso : pasos) {
            if (paso.startsWith(u'?')) {
                if (!v.esperarItem(paso.mid(1)))
                    return paso;
                continue;
            }
            if (paso.startsWith(u'-')) {
                if (!v.esperar([&] { return !v.buscar(paso.mid(1)); }))
                    return paso;
                continue;
            }
            QQuickItem *b = esperarNombreOTexto(v, paso);
            if (!b)
                return paso;
            if (!v.clic(b))
                return paso + QLatin1Char(' ') + v.ultimoError;
        }
        return {};
    }

    // The day the picker shows.
    static QDate diaMostrado(VentanaPrueba &v)
    {
        QQuickItem *boton = v.selectorDeDia(QStringLiteral("Día"));
        return boton ? boton->parentItem()->property("fecha").toDateTime().date() : QDate();
    }

    // The day picker moved forward, when the day on show has no service
    // hours (the demo workshop closes on Sundays), to the first that has
    // them; that day, or none when a week has none.
    static QDate diaConServicio(VentanaPrueba &v)
    {
        for (int i = 0; i < 7; ++i) {
            QQuickItem *lista = nullptr;
            VentanaPrueba::esperar([&] {
                lista = v.buscar(QStringLiteral("listaHoras"));
                return lista || v.buscar(QStringLiteral("sinServicio"));
            });
            if (lista)
                return diaMostrado(v);
            if (!v.elegirDia(QStringLiteral("Día"), diaMostrado(v).addDays(1)))
                return {};
        }
        return {};
    }

    // The dialog or sheet of that name on show, or null.
    static QObject *abierta(const VentanaPrueba &v, const QString &nombre)
    {
        for (QObject *h : v.ventana->findChildren<QObject *>(nombre))
            if (h->property("opened").toBool())
                return h;
        return nullptr;
    }

    // Opens the hour list and picks its `n`-th hour by mouse.
    bool elegirHora(VentanaPrueba &v, int n)
    {
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaHoras"));
        if (!lista || !v.clic(lista))
            return false;
        return v.clic(v.esperarItem(QStringLiteral("hora_%1").arg(n)));
    }

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        Varteko::abridorEnlaces() = [this](const QUrl &u) {
            m_abiertos.append(u);
            return true;
        };
    }

    void init() { m_abiertos.clear(); }

    void listaConRatonYTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCitas(v));
        QCOMPARE(estadoDe(v, kJorge), QStringLiteral("Pendiente"));
        QVERIFY(v.buscarTexto(QStringLiteral("Chevrolet Aveo 2018")));
        v.captura(QStringLiteral("oficina-citas.png"));

        // Mouse: the row's menu confirms; the chat opens, then the state changes.
        QVERIFY(v.clicDerecho(kJorge));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionConfirmar"))));
        QVERIFY(v.esperar([&] { return estadoDe(v, kJorge) == QStringLiteral("Confirmada"); }));
        // The rows were redrawn; the keyboard focus is still on that appointment.
        QVERIFY(v.esperar([&] { return VentanaPrueba::dentroDe(v.foco(), v.buscar(kJorge)); }));
        QCOMPARE(m_abiertos.size(), 1);
        QCOMPARE(m_abiertos.first().host(), QStringLiteral("wa.me"));
        QCOMPARE(cambiosDe(v.demo).size(), 1);
        QCOMPARE(cambiosDe(v.demo).first().json().toObject(), (QJsonObject{{"estado", "confirmada"}}));

        // A click opens the detail under the common bar; its "‹ Atrás", and
        // Escape, come back.
        QVERIFY(v.clic(kMaria));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QCOMPARE(valorDe(v, QStringLiteral("datoEstado")), QStringLiteral("Confirmada"));
        QCOMPARE(valorDe(v, QStringLiteral("datoOrigen")), QStringLiteral("Página web"));
        QVERIFY(v.buscar(QStringLiteral("botonCancelarCita")));
        QCOMPARE(v.textoDe(QStringLiteral("pieBotonesCita")),
                 QStringLiteral("Cancelar deja el registro y libera la hora. Eliminar la borra por completo (duplicados o pruebas)."));
        QQuickItem *atras = VentanaPrueba::buscarEn(v.buscar(QStringLiteral("citaDetalle")), QStringLiteral("botonAtras"));
        QVERIFY(atras);
        QCOMPARE(atras->property("text").toString(), QStringLiteral("\u2039 Atrás"));
        QVERIFY(v.clic(atras));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("citaDetalle")); }));
        QVERIFY(v.clic(kMaria));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("citaDetalle")); }));

        // Keyboard: Tab to a row, Menu key, delete; Tab to the dialog's "Eliminar" and Enter confirm.
        QVERIFY(v.tabHasta(v.buscar(kAna)));
        v.tecla(Qt::Key_Delete);
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarEliminarCita")));
        QVERIFY(v.buscarTexto(QStringLiteral("¿Eliminar la cita de Ana Torres? No se puede deshacer.")));
        v.tecla(Qt::Key_Escape); // dismissed: nothing deleted
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarEliminarCita")); }));
        QCOMPARE(cambiosDe(v.demo).size(), 1);
        QVERIFY(v.tabHasta(v.buscar(kAna)));
        v.tecla(Qt::Key_Menu);
        // The entry asks before it deletes, and says so by its "…".
        QCOMPARE(v.textoDe(QStringLiteral("accionEliminar")), QStringLiteral("Eliminar…"));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionEliminar"))));
        QVERIFY(v.tabHasta(v.esperarItem(QStringLiteral("botonConfirmarEliminarCita")), 6));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(kAna); }));
        QCOMPARE(cambiosDe(v.demo).last().metodo, QByteArray("DELETE"));

        // The past half. The appointment already taken in has no "Cancelar
        // cita", and its footer says nothing of one.
        QVERIFY(v.clic(QStringLiteral("filtroPasadas")));
        QVERIFY(v.esperarTexto(QStringLiteral("Laura Vega")));
        QVERIFY(!v.buscar(kJorge));
        QVERIFY(v.clicTexto(QStringLiteral("Laura Vega")));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QVERIFY(!v.buscar(QStringLiteral("botonCancelarCita")));
        QCOMPARE(v.textoDe(QStringLiteral("pieBotonesCita")), QStringLiteral("Eliminar la borra por completo (duplicados o pruebas)."));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // On a computer with nothing to open web links, confirming by WhatsApp
    // says so next to the list and leaves the appointment pending; the link
    // (the customer's phone and message) is written nowhere, so no warning.
    void sinNavegadorElChatNoSeAbreYSeDice()
    {
        const SinNavegador sinNavegador;
        QVERIFY(sinNavegador.valido());
        Varteko::abridorEnlaces() = [](const QUrl &u) { return abrirEnlaceEnEscritorio(u); };
        const auto restaurar = qScopeGuard([&] {
            Varteko::abridorEnlaces() = [this](const QUrl &u) {
                m_abiertos.append(u);
                return true;
            };
        });

        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCitas(v));
        QCOMPARE(estadoDe(v, kJorge), QStringLiteral("Pendiente"));
        QVERIFY(v.clicDerecho(kJorge));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionConfirmar"))));
        QVERIFY(v.esperar([&] {
            QQuickItem *t = v.buscar(QStringLiteral("textoErrorCitas"));
            return t && t->property("text").toString() == QStringLiteral("No se pudo abrir WhatsApp en este equipo.");
        }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(estadoDe(v, kJorge), QStringLiteral("Pendiente"));
        QVERIFY(cambiosDe(v.demo).isEmpty());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The new appointment: an hour picked by mouse, the fields typed, Enter in
    // the last field sends what is on screen.
    void nuevaCita()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCitas(v));
        QVERIFY(v.clic(QStringLiteral("botonNuevaCita")));
        QVERIFY(v.esperarItem(QStringLiteral("guardarNuevaCita")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("guardarNuevaCita"));
        const QDate dia = diaConServicio(v);
        QVERIFY(dia.isValid());
        QVERIFY(elegirHora(v, 2));
        QVERIFY(v.clic(QStringLiteral("campoNombre")));
        v.escribir(QStringLiteral("Pedro Gómez"));
        QVERIFY(!guardar->isEnabled());
        QVERIFY(v.clic(QStringLiteral("campoVin")));
        v.escribir(QStringLiteral("3n1-ab7ap5hy12345"));
        QCOMPARE(v.buscar(QStringLiteral("campoVin"))->property("text").toString(), QStringLiteral("3N1AB7AP5HY12345"));
        v.escribir(QStringLiteral("6"));
        // The plates take capitals as they are typed.
        QVERIFY(v.clic(QStringLiteral("campoPlacas")));
        v.escribir(QStringLiteral("abc-12"));
        QCOMPARE(v.buscar(QStringLiteral("campoPlacas"))->property("text").toString(), QStringLiteral("ABC-12"));
        QVERIFY(v.clic(QStringLiteral("campoTelefono")));
        v.escribir(QStringLiteral("(614) 555-12"));
        QVERIFY(!guardar->isEnabled());
        v.escribir(QStringLiteral("34"));
        QVERIFY(guardar->isEnabled());
        v.captura(QStringLiteral("oficina-nueva-cita.png"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarNuevaCita")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Pedro Gómez")));
        const PeticionGrabada alta = cambiosDe(v.demo).first();
        QCOMPARE(alta.ruta, QStringLiteral("/v1/taller/citas"));
        QCOMPARE(alta.json().toObject(), (QJsonObject{{"fecha", Varteko::textoDia(dia)},
                                                      {"hora", "10:00"},
                                                      {"nombre", "Pedro Gómez"},
                                                      {"telefono", "6145551234"},
                                                      {"servicio", "Servicio / mantenimiento"},
                                                      {"vin", "3N1AB7AP5HY123456"},
                                                      {"placas", "ABC-12"}}));
        // Ctrl+N opens it from the keyboard; Cancel sends nothing.
        v.tecla(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(v.esperarItem(QStringLiteral("guardarNuevaCita")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarNuevaCita")); }));
        QVERIFY(v.clic(QStringLiteral("botonNuevaCita")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("cancelarNuevaCita"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarNuevaCita")); }));
        QCOMPARE(cambiosDe(v.demo).size(), 1);

        // The list's own reload is named beside "Nueva cita" and asks the server again.
        auto lecturas = [&] {
            qsizetype n = 0;
            for (const PeticionGrabada &p : v.demo.peticiones())
                n += p.metodo == "GET" && p.ruta.startsWith(QLatin1String("/v1/taller/citas"));
            return n;
        };
        const qsizetype antes = lecturas();
        QQuickItem *recargar = v.buscarTexto(QStringLiteral("Recargar citas"));
        QVERIFY(recargar);
        QVERIFY(recargar->property("display").toInt() != 0); // its name is drawn, not only its icon
        QVERIFY2(v.clic(recargar), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return lecturas() > antes; }));
        QVERIFY(v.esperarItem(kJorge));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Cancelar" while a new appointment is being sent closes the sheet at
    // once, without saying the input is lost; signing out meanwhile names
    // what is being sent. The refusal is told below the tabs, also once the
    // engine collected the closed sheet, and "Reabrir" brings the sheet back
    // with every value that was sent (day, hour, service, comments) and the
    // reason: saving again sends the same body.
    void nuevaCitaRechazadaTrasCancelar()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCitas(v));
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"Esa hora ya se ocupó."})", 409);
        rechazo.retenida = true;
        v.demo.cuando("POST", QStringLiteral("/v1/taller/citas"), rechazo);
        QVERIFY(v.clic(QStringLiteral("botonNuevaCita")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("guardarNuevaCita"));
        QVERIFY(guardar);
        const QDate dia = diaConServicio(v);
        QVERIFY(dia.isValid());
        QVERIFY(elegirHora(v, 2));
        QVERIFY(v.clic(QStringLiteral("campoNombre")));
        v.escribir(QStringLiteral("Pedro Gómez"));
        QVERIFY(v.clic(QStringLiteral("campoTelefono")));
        v.escribir(QStringLiteral("6145551234"));
        QVERIFY(v.clic(QStringLiteral("listaServicio")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Diagnóstico"))));
        QVERIFY(v.clic(QStringLiteral("campoComentarios")));
        v.escribir(QStringLiteral("Ruido al frenar"));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        v.tecla(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        // While it is on its way the sheet says so.
        QCOMPARE(guardar->property("text").toString(), QStringLiteral("Guardando…"));
        QVERIFY(!guardar->isEnabled());
        const QJsonObject enviado = cambiosDe(v.demo).value(0).json().toObject();
        QCOMPARE(enviado.value("servicio").toString(), QStringLiteral("Diagnóstico"));
        QCOMPARE(enviado.value("comentarios").toString(), QStringLiteral("Ruido al frenar"));
        QVERIFY(v.clic(QStringLiteral("cancelarNuevaCita")));
        QVERIFY(v.esperar([&] { return !abierta(v, QStringLiteral("hojaNuevaCita")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        // The closed sheet and its form are gone before the reply comes.
        v.recolectar();

        // Signing out now asks once, from the bar and from the settings:
        // "¿Cerrar sesión?" names the appointment on its way (nothing is
        // discarded); staying keeps the session.
        for (const bool desdeAjustes : {false, true}) {
            if (desdeAjustes) {
                QVERIFY(v.clic(QStringLiteral("botonAjustesTaller")));
                QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarSesionAjustes"))));
            } else {
                QVERIFY(v.clic(QStringLiteral("botonCerrarSesionTaller")));
            }
            const QString nombre = desdeAjustes ? QStringLiteral("avisoEnvioSalidaAjustes")
                                                : QStringLiteral("avisoEnvioCierreTaller");
            QQuickItem *enCierre = v.esperarItem(nombre);
            QVERIFY2(enCierre, qPrintable(nombre));
            QVERIFY2(enCierre->property("text").toString().startsWith(QStringLiteral("Se está enviando la cita de Pedro Gómez")),
                     qPrintable(enCierre->property("text").toString()));
            QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
            QVERIFY(!v.buscar(QStringLiteral("botonSeguirEditando")));
            QVERIFY(v.clicTexto(QStringLiteral("Cancelar")));
            QVERIFY(v.esperar([&] { return !v.buscar(nombre); }));
            if (desdeAjustes) {
                v.tecla(Qt::Key_Escape);
                QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("hojaAjustes")); }));
            }
        }
        QVERIFY(v.buscar(QStringLiteral("tallerRaiz")));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));

        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(QStringLiteral("No se guardó la cita de Pedro Gómez.")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Esa hora ya se ocupó.")), qPrintable(texto));

        const qsizetype antesDeReabrir = v.demo.peticiones().size();
        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        QVERIFY(v.esperar([&] { return abierta(v, QStringLiteral("hojaNuevaCita")) != nullptr; }));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("campoNombre")) == QStringLiteral("Pedro Gómez"); }));
        QCOMPARE(v.textoDe(QStringLiteral("campoTelefono")), QStringLiteral("6145551234"));
        QCOMPARE(v.buscar(QStringLiteral("listaServicio"))->property("currentText").toString(), QStringLiteral("Diagnóstico"));
        QCOMPARE(v.textoDe(QStringLiteral("campoComentarios")), QStringLiteral("Ruido al frenar"));
        // The day shown is the one sent (what "Guardar" sends again).
        QCOMPARE(diaMostrado(v), dia);
        QCOMPARE(QDate::fromString(enviado.value("fecha").toString().left(10), Qt::ISODate), dia);
        QVERIFY(v.esperar([&] {
            QQuickItem *horas = v.buscar(QStringLiteral("listaHoras"));
            return horas && horas->property("currentIndex").toInt() == 2;
        }));
        QVERIFY2(v.textoDe(QStringLiteral("errorNuevaCita")).contains(QStringLiteral("Esa hora ya se ocupó.")),
                 qPrintable(v.textoDe(QStringLiteral("errorNuevaCita"))));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        // The sheet's day was read once to show it again.
        QVERIFY(v.esperarInactiva());
        QCOMPARE(lecturasDeHoras(v.demo, antesDeReabrir), 1);
        // What came back was not sent: leaving asks; saving again sends what was refused.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("guardarNuevaCita"))));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QCOMPARE(cambiosDe(v.demo).size(), 2);
        QCOMPARE(cambiosDe(v.demo).at(1).json().toObject(), enviado);
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("errorNuevaCita")).contains(QStringLiteral("Esa hora")); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !abierta(v, QStringLiteral("hojaNuevaCita")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Guardar" follows every field it needs, the hour included, and what
    // accessibility says of it follows what it is: the hour picked last lights
    // it; a change of day (which forgets the hour) puts it out, and then
    // neither a click nor Enter sends anything.
    void nuevaCitaGuardarSigueALaHora()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCitas(v));
        VentanaPrueba::conectarLector();
        QVERIFY(v.clic(QStringLiteral("botonNuevaCita")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("guardarNuevaCita"));
        QVERIFY(guardar);
        QAccessibleInterface *accesible = QAccessible::queryAccessibleInterface(guardar);
        QVERIFY(accesible);
        const QDate dia = diaConServicio(v);
        QVERIFY(dia.isValid());
        QVERIFY(v.clic(QStringLiteral("campoNombre")));
        v.escribir(QStringLiteral("Pedro Gómez"));
        QVERIFY(v.clic(QStringLiteral("campoTelefono")));
        v.escribir(QStringLiteral("6145551234"));
        QVERIFY(!guardar->isEnabled());
        QVERIFY(accesible->state().disabled);
        QVERIFY(elegirHora(v, 1));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(!accesible->state().disabled);

        QVERIFY(v.elegirDia(QStringLiteral("Día"), dia.addDays(1)));
        QVERIFY(v.esperar([&] { return !guardar->isEnabled(); }));
        QVERIFY(accesible->state().disabled);
        QVERIFY(!v.clic(guardar));
        QVERIFY(v.clic(QStringLiteral("campoNombre")));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarInactiva());
        QVERIFY(cambiosDe(v.demo).isEmpty());
        QVERIFY(abierta(v, QStringLiteral("hojaNuevaCita")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Reagendar" closes with "Cancelar" or Escape while its move is being
    // sent; the move goes on, and its refusal is told (the closed sheet
    // collected meanwhile) and reopens the sheet with the day, hour and
    // WhatsApp choice that were sent and the reason: saving again sends the
    // same move.
    void reagendarSeCierraMientrasEnvia_data()
    {
        QTest::addColumn<bool>("conEscape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Escape") << true;
    }
    void reagendarSeCierraMientrasEnvia()
    {
        QFETCH(bool, conEscape);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCitas(v));
        QVERIFY(v.clic(kJorge));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"Esa hora ya se ocupó."})", 409);
        rechazo.retenida = true;
        v.demo.cuando("PATCH", QStringLiteral("/v1/taller/citas/6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e02"), rechazo);
        QVERIFY(v.clic(QStringLiteral("botonReagendarCita")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("guardarReagendar"));
        QVERIFY(guardar);
        QVERIFY(diaConServicio(v).isValid());
        const QDate dia = diaMostrado(v);
        QVERIFY(elegirHora(v, 1));
        QVERIFY(v.clic(QStringLiteral("avisarCliente")));
        QVERIFY(!v.buscar(QStringLiteral("avisarCliente"))->property("checked").toBool());
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QCOMPARE(guardar->property("text").toString(), QStringLiteral("Guardando…"));
        const QString ruta = QStringLiteral("/v1/taller/citas/6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e02");
        const QJsonObject enviado = cambiosDe(v.demo).value(0).json().toObject();
        if (conEscape)
            v.tecla(Qt::Key_Escape);
        else
            QVERIFY(v.clic(QStringLiteral("cancelarReagendar")));
        QVERIFY(v.esperar([&] { return !abierta(v, QStringLiteral("hojaReagendar")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QVERIFY(v.buscar(QStringLiteral("citaDetalle")));
        v.recolectar();

        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(QStringLiteral("No se guardó el cambio de la cita de ")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Esa hora ya se ocupó.")), qPrintable(texto));
        const qsizetype antesDeReabrir = v.demo.peticiones().size();
        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        QVERIFY(v.esperar([&] { return abierta(v, QStringLiteral("hojaReagendar")) != nullptr; }));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("errorReagendar")).contains(QStringLiteral("Esa hora ya se ocupó.")); }));
        QCOMPARE(diaMostrado(v), dia);
        QVERIFY(v.esperar([&] {
            QQuickItem *horas = v.buscar(QStringLiteral("listaHoras"));
            return horas && horas->property("currentIndex").toInt() == 1;
        }));
        QVERIFY(!v.buscar(QStringLiteral("avisarCliente"))->property("checked").toBool());
        // The sheet's day was read once to show it again.
        QVERIFY(v.esperarInactiva());
        QCOMPARE(lecturasDeHoras(v.demo, antesDeReabrir), 1);
        QQuickItem *otraVez = v.buscar(QStringLiteral("guardarReagendar"));
        QVERIFY(v.esperar([&] { return otraVez->isEnabled(); }));
        QVERIFY(v.clic(otraVez));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QCOMPARE(v.demo.cuantas("PATCH", ruta), 2);
        QCOMPARE(cambiosDe(v.demo).at(1).json().toObject(), enviado);
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return otraVez->isEnabled(); }));
        // Reopened with what was sent and nothing typed since: Escape closes
        // it at once, without a question.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !abierta(v, QStringLiteral("hojaReagendar")); }));
        QVERIFY(v.esperarInactiva());
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A workshop sheet with typed input is never dropped without a question:
    // untouched, Escape closes it at once; once something was typed, Escape
    // and "Cancelar" ask, "Seguir editando" keeps what was typed and
    // "Descartar" closes it.
    void hojaEscritaPreguntaAntesDeCerrarse_data()
    {
        QTest::addColumn<QString>("pestana");  // the tab it is opened from
        QTest::addColumn<QString>("boton");    // object name or visible text that opens it
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("cancelar");
        QTest::newRow("Nueva cita") << "pestanaCitas" << "botonNuevaCita" << "campoNombre"
                                    << "cancelarNuevaCita";
        QTest::newRow("Nuevo artículo") << "pestanaAlmacen" << "botonNuevoArticulo" << "campoNombre"
                                        << "botonCancelar";
        QTest::newRow("Registrar mano de obra") << "filaOrden1" << "Registrar mano de obra" << "campoDescripcion"
                                                << "botonCancelar";
    }
    void hojaEscritaPreguntaAntesDeCerrarse()
    {
        QFETCH(QString, pestana);
        QFETCH(QString, boton);
        QFETCH(QString, campo);
        QFETCH(QString, cancelar);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaOrdenes"))));
        QVERIFY(v.clic(v.esperarItem(pestana)));
        auto abrirHoja = [&]() -> QQuickItem * {
            QQuickItem *b = esperarNombreOTexto(v, boton);
            // A long page: Tab brings the button into view, as a keyboard user's would.
            if (!b || !(v.desplazarHasta(b) || v.tabHasta(b, 200)) || !v.clic(b))
                return nullptr;
            return v.esperarItem(campo);
        };
        revisarHojaEscritaPregunta(v, abrirHoja, campo, cancelar);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A purchase half typed on the "Compras" or "Almacén" tab is not dropped
    // without a question by another tab, by signing out from the bar or the
    // settings, by Ctrl+Q or by closing the window, also while the supplier
    // form it opened ("Nuevo proveedor") covers it; "Descartar" on the way
    // to another tab drops it.
    void compraEscritaEnSuPestanaPregunta_data()
    {
        QTest::addColumn<QString>("pestana");
        QTest::addColumn<QStringList>("pasos"); // object names or visible texts clicked in turn
        QTest::addColumn<QStringList>("encima"); // clicked after typing: what covers the purchase
        QTest::newRow("Compras") << "pestanaCompras" << QStringList{QStringLiteral("botonNuevaCompra")} << QStringList{};
        QTest::newRow("Almacén") << "pestanaAlmacen"
                                 << QStringList{QStringLiteral("Aceite 5W-30"), QStringLiteral("botonSolicitarCompra")}
                                 << QStringList{};
        QTest::newRow("Compras bajo Nuevo proveedor")
            << "pestanaCompras" << QStringList{QStringLiteral("botonNuevaCompra")}
            << QStringList{QStringLiteral("botonNuevoProveedorCompra")};
    }
    void compraEscritaEnSuPestanaPregunta()
    {
        QFETCH(QString, pestana);
        QFETCH(QStringList, pasos);
        QFETCH(QStringList, encima);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(pestana)));
        const QString fallo = seguirPasos(v, pasos);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        QQuickItem *descripcion = v.esperarItem(QStringLiteral("campoDescripcion:entrada"));
        QVERIFY(descripcion);
        QVERIFY(v.escribirEn(descripcion, QStringLiteral("Balatas traseras")));
        for (const QString &paso : encima)
            QVERIFY2(v.clic(v.esperarItem(paso)), qPrintable(paso));
        if (!encima.isEmpty())
            QVERIFY(v.esperarItem(QStringLiteral("paginaProveedorForma")));
        // The page on top stays: the purchase, or the supplier form over it.
        const QString arriba = encima.isEmpty() ? QStringLiteral("campoDescripcion") : QStringLiteral("paginaProveedorForma");
        auto seguirEditando = [&] {
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
            QVERIFY(v.buscar(arriba));
        };

        QVERIFY(v.clic(QStringLiteral("pestanaOrdenes")));
        seguirEditando();
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        seguirEditando();
        v.ventana->close(); // the window manager's close button
        seguirEditando();
        QVERIFY(v.ventana->isVisible());
        QVERIFY(v.clic(QStringLiteral("botonCerrarSesionTaller")));
        seguirEditando();
        QVERIFY(!v.buscar(QStringLiteral("botonConfirmarCierre")));
        QVERIFY(v.clic(QStringLiteral("botonAjustesTaller")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarSesionAjustes"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(!v.buscar(QStringLiteral("botonConfirmarSalidaAjustes")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("hojaAjustes")); }));
        QVERIFY(v.buscar(QStringLiteral("tallerRaiz")));
        // The supplier form, untouched, goes back at once to the purchase.
        if (!encima.isEmpty()) {
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaProveedorForma")); }));
            QVERIFY(v.esperarItem(QStringLiteral("campoDescripcion:entrada")));
        }
        QCOMPARE(v.buscar(QStringLiteral("campoDescripcion:entrada"))->property("text").toString(),
                 QStringLiteral("Balatas traseras"));

        QVERIFY(v.clic(QStringLiteral("pestanaOrdenes")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden1")));
        QVERIFY(v.clic(pestana));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The supplier form keeps no flag of its own: what is typed in it still
    // asks before Escape, "‹ Atrás" or its "Cancelar" drops it; "Descartar"
    // goes back to the purchase, and an untouched form goes back at once.
    void proveedorEscritoPregunta_data()
    {
        QTest::addColumn<QString>("salida"); // "Escape", or the object name clicked
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Atrás") << QStringLiteral("botonAtras");
        QTest::newRow("Cancelar") << QStringLiteral("botonCancelarProveedor");
    }
    void proveedorEscritoPregunta()
    {
        QFETCH(QString, salida);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirPor(v, {QStringLiteral("pestanaCompras"), QStringLiteral("botonNuevaCompra")}));
        QVERIFY(v.esperarItem(QStringLiteral("campoDescripcion:entrada")));
        auto abrirForma = [&]() -> QQuickItem * {
            QQuickItem *nuevo = v.esperarItem(QStringLiteral("botonNuevoProveedorCompra"));
            if (!nuevo || !(v.desplazarHasta(nuevo) || v.tabHasta(nuevo, 200)) || !v.clic(nuevo))
                return nullptr;
            return v.esperarItem(QStringLiteral("paginaProveedorForma"));
        };
        auto salir = [&](QQuickItem *forma) {
            if (salida == QLatin1String("Escape"))
                v.tecla(Qt::Key_Escape);
            else
                QVERIFY(v.clic(VentanaPrueba::buscarEn(forma, salida)));
        };

        QQuickItem *forma = abrirForma();
        QVERIFY(forma);
        salir(forma);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaProveedorForma")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));

        forma = abrirForma();
        QVERIFY(forma);
        QQuickItem *nombre = v.esperarItem(QStringLiteral("campoNombreProveedor:entrada"));
        QVERIFY(nombre);
        QVERIFY(v.escribirEn(nombre, QStringLiteral("Refacciones del Norte")));
        salir(forma);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.buscar(QStringLiteral("paginaProveedorForma")));
        QCOMPARE(nombre->property("text").toString(), QStringLiteral("Refacciones del Norte"));
        salir(forma);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaProveedorForma")); }));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A delete question opened from a row's menu deletes nothing on Enter
    // while no button has the focus, nor on Enter on "Cancelar"; its own
    // button, reached by Tab, deletes. It names what it deletes.
    void eliminarSoloConSuBoton_data()
    {
        QTest::addColumn<QStringList>("pasos"); // clicked in turn: tab, then what opens the list
        QTest::addColumn<QString>("fila");      // visible text of the row
        QTest::addColumn<QString>("accion");    // the menu's "Eliminar"
        QTest::addColumn<QString>("confirmar");
        QTest::addColumn<QString>("cancelar");
        QTest::addColumn<QString>("pregunta");  // shown text naming what goes
        QTest::newRow("Proveedores") << QStringList{QStringLiteral("pestanaCompras"), QStringLiteral("botonProveedores")}
                                     << "Lubricantes La Paz" << "accion_eliminar" << "botonConfirmar"
                                     << "botonNoConfirmar" << "¿Eliminar Lubricantes La Paz?";
        QTest::newRow("Citas") << QStringList{QStringLiteral("pestanaCitas")} << "Ana Torres" << "accionEliminar"
                               << "botonConfirmarEliminarCita" << "cancelarEliminarCita"
                               << "¿Eliminar la cita de Ana Torres? No se puede deshacer.";
    }
    void eliminarSoloConSuBoton()
    {
        QFETCH(QStringList, pasos);
        QFETCH(QString, fila);
        QFETCH(QString, accion);
        QFETCH(QString, confirmar);
        QFETCH(QString, cancelar);
        QFETCH(QString, pregunta);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY2(abrirPor(v, pasos), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(fila));
        auto preguntar = [&] {
            QVERIFY2(v.clicTexto(fila, Qt::RightButton), qPrintable(v.ultimoError));
            QVERIFY2(v.clic(v.esperarItem(accion)), qPrintable(v.ultimoError));
            QVERIFY(v.esperarItem(confirmar));
            QVERIFY(v.buscarTexto(pregunta));
        };

        preguntar();
        v.tecla(Qt::Key_Return);
        v.tecla(Qt::Key_Enter);
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(v.buscar(confirmar)); // still asking
        QVERIFY(v.buscarTexto(fila));
        QVERIFY(v.tabHasta(v.buscar(cancelar), 6));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(confirmar); }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(v.buscarTexto(fila));

        preguntar();
        QVERIFY(v.tabHasta(v.buscar(confirmar), 6));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(fila); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Rescheduling from the detail: the day moved by its button, an hour
    // picked, the customer told, the pending appointment confirmed.
    // "Ingresar auto" opens the orders' vehicle reception on this tab's
    // stack, filled from the appointment; Cancelar comes back to the detail.
    void ingresarAutoDesdeElDetalle()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCitas(v));
        QVERIFY(v.clic(kJorge));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonIngresarAuto"))));
        QQuickItem *nombre = v.esperarItem(QStringLiteral("campoNombre"));
        QVERIFY(nombre);
        QVERIFY(v.esperar([&] { return nombre->property("text").toString() == QStringLiteral("Jorge Ramírez"); }));
        QVERIFY(v.clic(QStringLiteral("botonCancelarRecepcion")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("recepcionView")); }));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A page or sheet opened by keyboard (Tab to its button, Enter) puts the
    // focus on its first field.
    void paginaAbiertaConTecladoEnfocaSuPrimerCampo_data()
    {
        QTest::addColumn<QStringList>("pasos"); // clicked in turn, by name
        QTest::addColumn<QString>("boton");     // reached by Tab, by name or visible text
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QByteArray>("horasManana"); // the server's free hours for tomorrow, if set
        QTest::newRow("Registrar pago") << QStringList{QStringLiteral("pestanaOrdenes"), QStringLiteral("filaOrden1")}
                                        << "Registrar pago" << "pagaCliente" << QByteArray();
        QTest::newRow("Ingresar auto") << QStringList{QStringLiteral("pestanaCitas"), kJorge} << "botonIngresarAuto"
                                       << "campoVin" << QByteArray();
        // A sheet: its first field, not the one it would rather fill in first.
        QTest::newRow("Registrar mano de obra")
            << QStringList{QStringLiteral("pestanaOrdenes"), QStringLiteral("filaOrden1")} << "Registrar mano de obra"
            << "campoTecnico" << QByteArray();
        // The free hours come after the sheet opened: the hour is still its
        // first field. The sheet proposes tomorrow; what the server answers
        // for it is set here, so the weekday the test runs on doesn't matter.
        QTest::newRow("Nueva cita") << QStringList{QStringLiteral("pestanaCitas")} << "botonNuevaCita" << "listaHoras"
                                    << QByteArray(R"({"horas":[{"hora":"09:00","lugares":2},{"hora":"11:00","lugares":1}]})");
        // A day without service shows no hours: the name is the first field.
        QTest::newRow("Nueva cita, día sin servicio") << QStringList{QStringLiteral("pestanaCitas")} << "botonNuevaCita"
                                                      << "campoNombre" << QByteArray(R"({"horas":[]})");
    }
    void paginaAbiertaConTecladoEnfocaSuPrimerCampo()
    {
        QFETCH(QStringList, pasos);
        QFETCH(QString, boton);
        QFETCH(QString, campo);
        QFETCH(QByteArray, horasManana);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        if (!horasManana.isEmpty())
            v.demo.cuando("GET",
                          QStringLiteral("/v1/taller/disponibilidad?fecha=")
                              + Varteko::textoDia(Varteko::hoyTaller().addDays(1)),
                          RespuestaPrueba::json(horasManana));
        QVERIFY2(abrirPor(v, pasos), qPrintable(v.ultimoError));
        QQuickItem *b = esperarNombreOTexto(v, boton);
        QVERIFY(b);
        QVERIFY(v.tabHasta(b, 200));
        v.tecla(Qt::Key_Return);
        QQuickItem *c = v.esperarItem(campo);
        QVERIFY(c);
        QVERIFY2(v.esperar([&] { return VentanaPrueba::dentroDe(v.foco(), c); }),
                 qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("(nada)")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void reagendarDesdeElDetalle()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCitas(v));
        QVERIFY(v.clic(kJorge));
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        // Escape closes the sheet and only the sheet.
        QVERIFY(v.clic(QStringLiteral("botonReagendarCita")));
        QVERIFY(v.esperarItem(QStringLiteral("guardarReagendar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarReagendar")); }));
        QVERIFY(v.buscar(QStringLiteral("citaDetalle")));
        QVERIFY(v.clic(QStringLiteral("botonReagendarCita")));
        QVERIFY(v.esperarItem(QStringLiteral("guardarReagendar")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("guardarReagendar"));
        QVERIFY(diaConServicio(v).isValid());
        QVERIFY(!guardar->isEnabled());
        QVERIFY(elegirHora(v, 1));
        QVERIFY(guardar->isEnabled());
        // Another day, chosen by mouse in the day picker, forgets the hour.
        const QDate hoy = Varteko::hoyTaller();
        QVERIFY2(v.elegirDia(QStringLiteral("Día"), hoy.addDays(3)), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !guardar->isEnabled(); }));
        // No day before today can be chosen; Escape closes the calendar only.
        QVERIFY(!v.elegirDia(QStringLiteral("Día"), hoy.addDays(-1)));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("rejillaDias")); }));
        QVERIFY(v.buscar(QStringLiteral("guardarReagendar")));
        // By keyboard: the day before that one.
        QVERIFY2(v.elegirDiaConTeclado(QStringLiteral("Día"), hoy.addDays(2)), qPrintable(v.ultimoError));
        QCOMPARE(v.selectorDeDia(QStringLiteral("Día"))->parentItem()->property("fecha").toDateTime().date(),
                 hoy.addDays(2));
        // The day after, or the next one with service hours.
        const QDate nuevo = diaConServicio(v);
        QVERIFY(nuevo.isValid());
        // This time by keyboard: Tab to the hour list, Down picks the next hour.
        QVERIFY(v.esperarItem(QStringLiteral("listaHoras")));
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("listaHoras"))));
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Down);
        QVERIFY(guardar->isEnabled());
        v.captura(QStringLiteral("oficina-reagendar.png"));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("guardarReagendar")); }));
        QVERIFY(v.esperar([&] { return valorDe(v, QStringLiteral("datoEstado")) == QStringLiteral("Confirmada"); }));
        QVERIFY(valorDe(v, QStringLiteral("datoFecha")).startsWith(Varteko::textoDiaLargo(nuevo)));
        QVERIFY(valorDe(v, QStringLiteral("datoFecha")).endsWith(QStringLiteral("11:00 a.m.")));
        const auto cambios = cambiosDe(v.demo);
        QCOMPARE(cambios.size(), 2);
        QCOMPARE(cambios.at(0).json().toObject(), (QJsonObject{{"fecha", Varteko::textoDia(nuevo)}, {"hora", "11:00"}}));
        QCOMPARE(cambios.at(1).json().toObject(), (QJsonObject{{"estado", "confirmada"}}));
        QCOMPARE(m_abiertos.size(), 1);
        QVERIFY(QUrlQuery(m_abiertos.first()).queryItemValue("text", QUrl::FullyDecoded).contains(QStringLiteral("quedó cambiada")));

        // No-show by keyboard: Tab to the button, Space.
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonNoAsistio"))));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return valorDe(v, QStringLiteral("datoEstado")) == QStringLiteral("No asistió"); }));
        QVERIFY(!v.buscar(QStringLiteral("botonConfirmarCita")));
        QVERIFY(v.buscar(QStringLiteral("botonEliminarCita")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A stored text longer than its area holds stays whole when "Ajustes"
    // opens (the areas write what they show as it changes), and a letter
    // typed at its end is kept with it.
    void ajustesConservanUnTextoLargo_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("largo");
        QTest::newRow("dirección") << QStringLiteral("taller.direccion") << QStringLiteral("ajusteDireccion") << 450;
        QTest::newRow("condiciones") << QStringLiteral("taller.terminos") << QStringLiteral("ajusteTerminos") << 2600;
    }
    void ajustesConservanUnTextoLargo()
    {
        QFETCH(QString, clave);
        QFETCH(QString, campo);
        QFETCH(int, largo);
        const Varteko::AjustesTaller ajustes = Varteko::Sesion::ajustesDe(QStringLiteral("taller-demo"));
        const QString anterior = ajustes.texto(clave);
        const auto restaurar = qScopeGuard([&] { ajustes.setTexto(clave, anterior); });
        QString texto;
        while (texto.size() < largo)
            texto += QStringLiteral("Texto guardado del taller. ");
        texto.truncate(largo);
        ajustes.setTexto(clave, texto);

        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(QStringLiteral("botonAjustesTaller")));
        QVERIFY(v.esperarItem(QStringLiteral("botonListoAjustes")));
        QQuickItem *area = v.esperarItem(campo);
        QVERIFY(area);
        QCOMPARE(area->property("text").toString().size(), largo);
        QCOMPARE(ajustes.texto(clave), texto);
        QVERIFY(v.desplazarHasta(area));
        QVERIFY(v.clic(area));
        v.tecla(Qt::Key_End, Qt::ControlModifier);
        v.escribir(QStringLiteral("X"));
        QVERIFY(v.esperar([&] { return ajustes.texto(clave) == texto + QStringLiteral("X"); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A text kept in the store longer than its field or area usually takes
    // opens whole on each screen that edits it, a letter typed at its end
    // is kept with it, and what is saved is the whole text.
    void textosGuardadosLargosSeConservan_data()
    {
        QTest::addColumn<QString>("pantalla"); // what is lengthened, and where it is edited
        QTest::addColumn<int>("largo");
        QTest::newRow("diagnóstico de una orden") << QStringLiteral("diagnóstico") << 2600;
        QTest::newRow("notas de una compra") << QStringLiteral("compra") << 2600;
        QTest::newRow("contacto de un proveedor") << QStringLiteral("contacto") << 300;
        QTest::newRow("notas de un proveedor") << QStringLiteral("proveedor") << 2600;
    }
    void textosGuardadosLargosSeConservan()
    {
        QFETCH(QString, pantalla);
        QFETCH(int, largo);
        QString texto;
        while (texto.size() < largo)
            texto += QStringLiteral("Texto guardado en el taller. ");
        texto.truncate(largo);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        // The demo workshop's record goes back as it was for the next test.
        std::function<void()> restaurar;
        const auto alFinal = qScopeGuard([&] {
            if (restaurar)
                restaurar();
        });
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        QVERIFY(almacen);

        // The record lengthened, how its screen opens, the field, and how its
        // stored text is read back.
        QStringList pasos;
        QString campo;
        QString guardar;
        std::function<QString()> leer;
        if (pantalla == u"diagnóstico") {
            Varteko::Orden orden = *almacen->ordenPorFolio(1001);
            restaurar = [almacen, orden]() mutable { almacen->guardar(orden); };
            orden.diagnostico = texto;
            almacen->guardar(orden);
            pasos = {QStringLiteral("pestanaOrdenes"), QStringLiteral("filaOrden1")};
            campo = QStringLiteral("campoDiagnostico:entrada");
            leer = [almacen] { return almacen->ordenPorFolio(1001)->diagnostico; };
        } else if (pantalla == u"compra") {
            const QList<Varteko::Compra> compras = almacen->compras();
            auto c = std::find_if(compras.begin(), compras.end(),
                                  [](const Varteko::Compra &x) { return x.descripcion == QLatin1String("Filtro de aire"); });
            QVERIFY(c != compras.end());
            Varteko::Compra compra = *c;
            restaurar = [almacen, compra]() mutable { almacen->guardar(compra); };
            compra.notas = texto;
            almacen->guardar(compra);
            pasos = {QStringLiteral("pestanaCompras"), QStringLiteral("2 × Filtro de aire")};
            campo = QStringLiteral("campoNotasCompra");
            guardar = QStringLiteral("botonGuardarCompra");
            leer = [almacen, id = compra.id] { return almacen->compra(id)->notas; };
        } else {
            const QList<Varteko::Proveedor> proveedores = almacen->proveedores();
            auto p = std::find_if(proveedores.begin(), proveedores.end(), [](const Varteko::Proveedor &x) {
                return x.nombre == QLatin1String("Refacciones del Norte");
            });
            QVERIFY(p != proveedores.end());
            Varteko::Proveedor proveedor = *p;
            restaurar = [almacen, proveedor]() mutable { almacen->guardar(proveedor); };
            const bool contacto = pantalla == u"contacto";
            (contacto ? proveedor.contacto : proveedor.notas) = texto;
            almacen->guardar(proveedor);
            pasos = {QStringLiteral("pestanaCompras"), QStringLiteral("botonProveedores"),
                     QStringLiteral("?paginaProveedores"), QStringLiteral("-paginaCompras"),
                     QStringLiteral("Refacciones del Norte"),
                     QStringLiteral("?paginaProveedor"), QStringLiteral("botonEditarProveedor")};
            campo = contacto ? QStringLiteral("campoContactoProveedor:entrada") : QStringLiteral("campoNotasProveedor");
            guardar = QStringLiteral("botonGuardarProveedor");
            leer = [almacen, contacto, id = proveedor.id] {
                const Varteko::Proveedor x = *almacen->proveedor(id);
                return contacto ? x.contacto : x.notas;
            };
        }
        const QString fallo = seguirPasos(v, pasos);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        QQuickItem *entrada = v.esperarItem(campo);
        QVERIFY(entrada);
        QCOMPARE(entrada->property("text").toString().size(), largo);
        QVERIFY(v.desplazarHasta(entrada));
        QVERIFY(v.clic(entrada));
        QVERIFY(v.esperar([&] { return entrada->hasActiveFocus(); }));
        v.tecla(Qt::Key_End, Qt::ControlModifier);
        v.tecla(Qt::Key_End); // a one-line field ends its line
        v.escribir(QStringLiteral("X"));
        QVERIFY2(v.esperar([&] { return entrada->property("text").toString() == texto + QStringLiteral("X"); }),
                 qPrintable(entrada->property("text").toString().right(40)));
        if (guardar.isEmpty()) {
            v.tecla(Qt::Key_Tab); // the detail writes a field as it is left
        } else {
            QQuickItem *boton = v.esperarItem(guardar);
            QVERIFY(boton && v.clic(boton));
        }
        QVERIFY2(v.esperar([&] { return leer() == texto + QStringLiteral("X"); }),
                 qPrintable(QString::number(leer().size())));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Hora" says why no hour is offered: a day without service hours says
    // so, and today after its last hour (a day with service, every hour gone
    // by) says that none are left.
    void nuevaCitaSinHorasLibres()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        const QDate hoy = Varteko::hoyTaller();
        const QString ruta = QStringLiteral("/v1/taller/disponibilidad?fecha=");
        v.demo.cuando("GET", ruta + Varteko::textoDia(hoy),
                      RespuestaPrueba::json(R"({"horas":[{"hora":"09:00","lugares":0},{"hora":"17:00","lugares":0}]})"));
        v.demo.cuando("GET", ruta + Varteko::textoDia(hoy.addDays(1)), RespuestaPrueba::json(R"({"horas":[]})"));
        QVERIFY(abrirCitas(v));
        QVERIFY(v.clic(QStringLiteral("botonNuevaCita")));
        QVERIFY(v.esperarItem(QStringLiteral("guardarNuevaCita")));
        QCOMPARE(diaMostrado(v), hoy.addDays(1));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("sinServicio")) == QStringLiteral("Ese día no hay servicio"); }));
        QVERIFY2(v.elegirDia(QStringLiteral("Día"), hoy), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] {
            return v.textoDe(QStringLiteral("sinServicio")) == QStringLiteral("Ya no quedan horarios libres ese día.");
        }));
        QVERIFY(!v.buscar(QStringLiteral("listaHoras")));
        QVERIFY(!v.buscar(QStringLiteral("guardarNuevaCita"))->isEnabled());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void avisosYAjustes()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY2(abrirPor(v, {QStringLiteral("pestanaAvisos")}), qPrintable(v.ultimoError));
        QQuickItem *grupoCitas = v.esperarItem(QStringLiteral("grupo_Citas"));
        QVERIFY(grupoCitas);
        QVERIFY(v.esperarItem(QStringLiteral("contadorUrgentes")));
        v.captura(QStringLiteral("oficina-avisos.png"));
        // An appointment item opens that appointment on its tab. The group's
        // heading is drawn by the group's first row.
        QQuickItem *primero = grupoCitas->parentItem();
        QVERIFY(primero && primero->objectName().startsWith(QStringLiteral("pendiente_")) && primero->isVisible());
        // By keyboard: Tab to the item, Enter opens it.
        QVERIFY(v.tabHasta(primero));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("citaDetalle")));
        QVERIFY(v.buscar(QStringLiteral("tabCitas")));

        // Settings: a switch off stays off in the file; a typed name is stored.
        QVERIFY(v.clic(QStringLiteral("botonAjustesTaller")));
        QVERIFY(v.esperarItem(QStringLiteral("botonListoAjustes")));
        QCOMPARE(v.buscar(QStringLiteral("ajusteNombre"))->property("text").toString(), QStringLiteral("Taller Demo"));
        v.captura(QStringLiteral("oficina-ajustes.png"));
        // Each notice switch sits on the line of its own title: their
        // middles within a few pixels.
        const QList<QQuickItem *> interruptores = [&] {
            QList<QQuickItem *> r;
            VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
                return i->objectName().startsWith(QStringLiteral("aviso_")) && i->inherits("QQuickSwitch");
            }, r);
            return r;
        }();
        QVERIFY(interruptores.size() >= 3);
        for (QQuickItem *interruptor : interruptores) {
            const QString titulo = VentanaPrueba::nombreAccesible(interruptor);
            QQuickItem *etiqueta = nullptr;
            for (QQuickItem *a = interruptor->parentItem(); a && !etiqueta; a = a->parentItem())
                etiqueta = VentanaPrueba::buscarTextoEn(a, titulo);
            QVERIFY2(etiqueta, qPrintable(titulo));
            const qreal medio = interruptor->mapToScene(QPointF(0, interruptor->height() / 2)).y();
            const qreal medioTitulo = etiqueta->mapToScene(QPointF(0, etiqueta->height() / 2)).y();
            QVERIFY2(std::abs(medio - medioTitulo) <= 4,
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(titulo).arg(medio).arg(medioTitulo)));
        }
        QVERIFY(v.clic(QStringLiteral("aviso_compras")));
        const Varteko::AjustesTaller ajustes = Varteko::Sesion::ajustesDe(QStringLiteral("taller-demo"));
        QVERIFY(!ajustes.avisoActivo(QStringLiteral("compras")));
        QVERIFY(v.clic(QStringLiteral("ajusteNombre")));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("Taller Centro"));
        QCOMPARE(ajustes.texto(QStringLiteral("taller.nombre")), QStringLiteral("Taller Centro"));
        // The rate typed and "Listo" pressed while the field has the focus: kept.
        QVERIFY(v.desplazarHasta(v.buscar(QStringLiteral("ajusteTarifa:entrada"))));
        QVERIFY(v.clic(QStringLiteral("ajusteTarifa:entrada")));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("520"));
        // Restoring the terms asks first; Escape keeps them.
        QVERIFY(v.desplazarHasta(v.buscar(QStringLiteral("botonRestaurarTerminos"))));
        QVERIFY(v.clic(QStringLiteral("ajusteTerminos")));
        v.tecla(Qt::Key_End, Qt::ControlModifier);
        v.escribir(QStringLiteral(" Extra."));
        QVERIFY(ajustes.texto(QStringLiteral("taller.terminos")).endsWith(QStringLiteral(" Extra.")));
        QVERIFY(v.clic(QStringLiteral("botonRestaurarTerminos")));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarRestaurar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarRestaurar")); }));
        QVERIFY(ajustes.texto(QStringLiteral("taller.terminos")).endsWith(QStringLiteral(" Extra.")));
        QVERIFY(v.clic(QStringLiteral("botonRestaurarTerminos")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarRestaurar"))));
        QCOMPARE(ajustes.texto(QStringLiteral("taller.terminos")), Varteko::AjustesTaller::terminosPorDefecto());
        QVERIFY(v.clic(QStringLiteral("ajusteTarifa:entrada")));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("$1,520"));
        QVERIFY(v.clic(QStringLiteral("botonListoAjustes")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonListoAjustes")); }));
        QCOMPARE(ajustes.tarifaHora(), 1520.0);
        v.captura(QStringLiteral("oficina-ajustes-cerrados.png"));

        // Signing out from the settings asks, then leaves the workshop.
        QVERIFY(v.clic(QStringLiteral("botonAjustesTaller")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarSesionAjustes"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarSalidaAjustes"))));
        QVERIFY(v.esperar([&] { return v.app->raiz() == Aplicacion::Raiz::Login; }));
        QVERIFY(!v.buscar(QStringLiteral("tallerRaiz")));
        QVERIFY(!ajustes.avisoActivo(QStringLiteral("compras"))); // the settings stay
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstVentanaOficina)

} // namespace tst_ventanaoficina

#include "tst_ventanaoficina.moc"
