#pragma once

// The checks of the sweep, screen by screen (see Barrido.h), run by each
// module's window test over the rows of TablaPantallas.h.

#include "Acciones.h"
#include "CambioSolo.h"
#include "Blancos.h"
#include "Botones.h"
#include "Caminos.h"
#include "Comprobar.h"
#include "Confirmaciones.h"
#include "Contraste.h"
#include "EnvioTardio.h"
#include "FotoLeyendose.h"
#include "Salidas.h"

#include <QScopeGuard>

namespace barrido {

inline void revisar(Barredor &b, const Pantalla &s)
{
    QVERIFY2(!s.clave.isEmpty(), "fila sin clave");
    if (s.abrir.isEmpty() && !esRaiz(s))
        QSKIP(qPrintable(sinCamino(s)));
    if (const FallaConocida *f = fallaConocida(s.clave, "todo"); f && f->saltar)
        QSKIP(f->falla);
    QVERIFY2(b.preparar(), qPrintable(b.error));
    // Whatever check fails, the next screen starts from the root.
    const auto alFinal = qScopeGuard([&] { b.aLaRaiz(); });
    // A wait whose limit passed fails the row, with what it waited for:
    // no step of it was judged before the program had done its work.
    b.esperasVencidas.clear();
    b.focosDeFila.clear();
    const auto juzgarEsperas = [&] {
        const QStringList vencidas = std::exchange(b.esperasVencidas, {});
        COMPROBAR(s.clave, "espera", vencidas.isEmpty(), vencidas.mid(0, 4).join(QStringLiteral("; ")));
    };

    // Opened by mouse.
    const bool abierta = esRaiz(s) || b.abrir(s, false);
    COMPROBAR(s.clave, "abrir", abierta, b.error);
    if (!abierta) {
        b.aLaRaiz();
        juzgarEsperas();
        return;
    }
    QString detalle;

    // No text drawn over another, once the screen has settled.
    QStringList encimados;
    b.esperarQuieto(QStringLiteral("abrir la pantalla"));
    VentanaPrueba::esperar([&] { return (encimados = textosEncimados(b.v(), mostrada(b.v(), s.muestra))).isEmpty(); },
                           1000);
    COMPROBAR(s.clave, "encimados", encimados.isEmpty(), encimados.mid(0, 6).join(QStringLiteral("; ")));

    // Every control named, the password unreadable.
    const QStringList faltas = faltasAccesibles(mostrada(b.v(), s.muestra));
    COMPROBAR(s.clave, "accesible", faltas.isEmpty(), faltas.join(QStringLiteral("; ")));

    // Every switch of a workshop screen is the common one, whose two states
    // are told apart at a glance.
    if (s.modulo == Modulo::Taller) {
        const QStringList sueltos = interruptoresSueltos(mostrada(b.v(), s.muestra));
        COMPROBAR(s.clave, "interruptores", sueltos.isEmpty(),
                  QStringLiteral("interruptores que no son el común: ") + sueltos.join(QStringLiteral("; ")));
    }

    // A dialog's actions in the platform's order: each in a button box, by
    // its role.
    if (s.tipo == Tipo::Dialogo || s.tipo == Tipo::Hoja || s.tipo == Tipo::Confirmacion) {
        const QStringList fuera = accionesFueraDeOrden(mostrada(b.v(), s.muestra));
        COMPROBAR(s.clave, "botones", fuera.isEmpty(),
                  QStringLiteral("acciones colocadas a mano, no por su papel en una caja de botones: ")
                      + fuera.join(QStringLiteral("; ")));
    }

    // Whether it has controls, read while it is open (the check of blanks
    // below leaves it).
    const bool conControles = !controlesDe(mostrada(b.v(), s.muestra)).isEmpty();

    // Blanks alone are no change: typed into its empty fields, Escape
    // leaves without a question.
    if (s.tipo != Tipo::Confirmacion && !esRaiz(s) && s.sinDatos.isEmpty() && !s.guardaAlEscribir) {
        const QString blancos = preguntaPorBlancos(b, s);
        COMPROBAR(s.clave, "blancos", blancos.isEmpty(), blancos);
        b.aLaRaiz();
    }

    // Its controls changed, then each way out asks or loses nothing.
    // (The sign-in screen and the roots have no way out but the window's.)
    // A screen with nothing to change, opened over no form with fields,
    // has nothing to lose: its ways out are not taken, and it says so.
    if (s.tipo != Tipo::Confirmacion && !esRaiz(s) && !conControles && s.abrir.size() <= 1)
        qInfo("%s [salidas] no se prueban: no tiene controles que cambiar", qPrintable(s.clave));
    if (!s.sinDatos.isEmpty())
        qInfo("%s [salidas] no se prueban: %s", qPrintable(s.clave), qPrintable(s.sinDatos));
    if (s.tipo != Tipo::Confirmacion && !esRaiz(s) && s.sinDatos.isEmpty() && (conControles || s.abrir.size() > 1)) {
        Escrito escrito;
        QStringList sinCambio;
        b.aLaRaiz();
        const bool cambiado = abrirYCambiar(b, s, escrito, detalle, &sinCambio);
        const QStringList clases = escrito.clases;
        const bool nada = !cambiado && escrito.vacio() && sinCambio.isEmpty() && !conControles
            && mostrada(b.v(), s.muestra);
        if (nada)
            qInfo("%s [salidas] no se prueban: ni ella ni el formulario bajo ella tienen controles que cambiar",
                  qPrintable(s.clave));
        else
            COMPROBAR(s.clave, "escribir", cambiado && sinCambio.isEmpty(),
                      cambiado ? sinCambio.join(QStringLiteral("; ")) : detalle);
        QStringList noTomadas;
        const QStringList salidas =
            salidasDe(b, s, mostrada(b.v(), s.muestra), b.v().buscar(QStringLiteral("botonAtras")) != nullptr, noTomadas);
        for (const QString &razon : std::as_const(noTomadas))
            qInfo("%s [salida:%s] no se prueba: %s", qPrintable(s.clave), qPrintable(razon.section(QLatin1Char(':'), 0, 0)),
                  qPrintable(razon.section(QLatin1Char(':'), 1).trimmed()));
        QString focoPregunta;
        QString focoTras;
        for (const QString &salida : salidas) {
            if (!cambiado)
                break;
            detalle.clear();
            const QByteArray chequeo = "salida:" + salida.toLatin1();
            if (const FallaConocida *f = fallaConocida(s.clave, chequeo.constData()); f && f->saltar) {
                qInfo("%s [%s] no se prueba: %s", qPrintable(s.clave), chequeo.constData(), f->falla);
                continue;
            }
            if (!abrirYCambiar(b, s, escrito, detalle)) {
                QWARN(qPrintable(QStringLiteral("%1 [%2] y las salidas que siguen no se prueban: no se pudo volver a abrir: %3")
                                     .arg(s.clave, QLatin1String(chequeo), detalle)));
                break;
            }
            if (s.guardaAlEscribir) {
                // Typed just before the program ends: nothing is left to a
                // later write that the end never runs.
                if (salida == QLatin1String("cerrar") || salida == QLatin1String("ctrlq") || salida == QLatin1String("sesion")
                    || salida == QLatin1String("ajustes") || salida == QLatin1String("cuenta"))
                    for (Cambio &c : escrito.propios)
                        // The fields that took the row's text (not an amount's).
                        if (c.tipo == Control::Texto && c.valor.toString().contains(s.escrito))
                            if (const Control control = controlDelCambio(mostrada(b.v(), s.muestra), c);
                                control.item && b.v().VentanaPrueba::escribirEn(control.item, s.escrito + QLatin1Char(' ') + salida))
                                c.valor = valorDe(control);
                const bool conserva = saleYConserva(b, s, salida, escrito, detalle);
                COMPROBAR(s.clave, chequeo.constData(), conserva, detalle);
                continue;
            }
            QString foco;
            QString tras;
            const bool pregunto = saleSoloPreguntando(b, s, salida, escrito, detalle, foco, &tras);
            COMPROBAR(s.clave, chequeo.constData(), pregunto, detalle);
            if (focoPregunta.isEmpty())
                focoPregunta = foco;
            if (focoTras.isEmpty() && !tras.isEmpty())
                focoTras = salida + QStringLiteral(": ") + tras;
        }
        // A question to leave opens on its safe answer, and staying gives
        // the focus back to the control that held it.
        COMPROBAR(s.clave, "pregunta", focoPregunta.isEmpty(), focoPregunta);
        COMPROBAR(s.clave, "seguir:foco", focoTras.isEmpty(), focoTras);
        // Each kind of change alone, then Escape: one the screen follows
        // hides none it does not. (Before the send, which may keep what it
        // changed: a queued vehicle's photo removed.)
        if (cambiado && !s.guardaAlEscribir)
            revisarCadaCambioSolo(b, s, clases);
        // A photo chosen whose reading has not ended is held by the form
        // like one read already.
        if (cambiado && !s.guardaAlEscribir && clases.contains(QStringLiteral("foto")))
            revisarFotoLeyendose(b, s, salidas);
        // A page, sheet or dialog whose action sends what was typed:
        // refused once left, it is told and kept. (Of the workshop, its
        // sheets and dialogs only, whose action writes to the server or to
        // its store: its pages save orders to the store, and pressing their
        // action would keep the sweep's input for the rows after.)
        const bool envia = s.tipo == Tipo::Hoja || s.tipo == Tipo::Dialogo
            || (s.tipo == Tipo::Pagina && s.modulo != Modulo::Taller);
        if (cambiado && envia && !s.guardaAlEscribir) {
            escrito = {};
            revisarEnvioTardio(b, s, escrito);
        }
        // After each action on a row, the focus stays on the row, or goes
        // to the next one when the row went away.
        const QStringList focos = std::exchange(b.focosDeFila, {});
        COMPROBAR(s.clave, "fila:foco", focos.isEmpty(), focos.mid(0, 3).join(QStringLiteral("; ")));
        b.aLaRaiz();
    }

    // A confirmation: a question to leave opens on its safe answer; Enter
    // and Space as it opens, then "Cancelar", change nothing.
    if (s.tipo == Tipo::Confirmacion) {
        QQuickItem *seguir = respuestaSegura(mostrada(b.v(), s.muestra));
        if (seguir && seguir->property("text").toString() == QLatin1String("Seguir editando"))
            COMPROBAR(s.clave, "confirmar:foco", b.v().foco() == seguir,
                      QStringLiteral("abre con el foco en ")
                          + (b.v().foco() ? describir(b.v().foco()) : QStringLiteral("nada")));
        for (const auto &[tecla, chequeo] : {std::pair{Qt::Key_Return, "confirmar:enter"}, std::pair{Qt::Key_Space, "confirmar:espacio"}}) {
            if (!mostrada(b.v(), s.muestra)) {
                b.aLaRaiz();
                QVERIFY2(b.preparar() && b.abrir(s, false), qPrintable(b.error));
            }
            detalle.clear();
            const FotoDatos antes = fotoDatosAntes(b, s);
            b.v().tecla(tecla);
            COMPROBAR(s.clave, chequeo, nadaCambio(b, s, antes, detalle), detalle);
        }
        if (!mostrada(b.v(), s.muestra)) {
            b.aLaRaiz();
            QVERIFY2(b.preparar() && b.abrir(s, false), qPrintable(b.error));
        }
        detalle.clear();
        const FotoDatos antes = fotoDatosAntes(b, s);
        QQuickItem *cancelar = botonCancelar(mostrada(b.v(), s.muestra));
        const bool cancelado = cancelar && b.v().clic(cancelar);
        COMPROBAR(s.clave, "confirmar:cancelar", cancelado && nadaCambio(b, s, antes, detalle),
                  cancelar ? detalle : QStringLiteral("no tiene «Cancelar»"));
    }
    QVERIFY2(b.aLaRaiz() || b.preparar(), qPrintable(QStringLiteral("no se volvió a la raíz: ") + b.error));

    // Opened by keyboard: the focus on its first field.
    if (!esRaiz(s)) {
        const bool porTeclado = b.abrir(s, true);
        COMPROBAR(s.clave, "teclado", porTeclado, b.error);
        if (porTeclado) {
            QQuickItem *pantalla = nullptr;
            QQuickItem *primero = nullptr;
            QQuickItem *foco = nullptr;
            bool bien = false;
            // Content that arrives after the screen (a page's rows) takes the
            // focus when it comes: a moment is given, as a user would wait.
            VentanaPrueba::esperar(
                [&] {
                    pantalla = mostrada(b.v(), s.muestra);
                    primero = primerCampo(pantalla);
                    foco = b.v().foco();
                    // A tab chosen by keyboard keeps the focus on the tab bar,
                    // where the arrows go on to the next tab.
                    const bool pestana =
                        b.ultimoPaso && b.ultimoPaso->inherits("QQuickTabButton") && foco == b.ultimoPaso;
                    // A list holds the focus on its current row, as Tab into it
                    // does; the list itself may hold it while the row takes it over.
                    const bool enPrimero = primero
                        && (foco == primero
                            || (foco && primero->inherits("QQuickItemView") && VentanaPrueba::dentroDe(foco, primero))
                            || (foco && foco->inherits("QQuickItemView") && VentanaPrueba::dentroDe(primero, foco)));
                    bien = pestana || (primero ? enPrimero : (foco && VentanaPrueba::dentroDe(foco, pantalla)));
                    return bien;
                },
                2000);
            COMPROBAR(s.clave, "foco", bien,
                      QStringLiteral("el foco está en %1; el primer campo es %2")
                          .arg(foco ? describir(foco) : QStringLiteral("nada"),
                               primero ? describir(primero) : QStringLiteral("(ninguno)")));

            // Each list of the screen entered by Tab: its current row is
            // marked, and what the row draws stays readable on the mark.
            QList<QQuickItem *> listas;
            VentanaPrueba::juntar(pantalla, [](QQuickItem *i) {
                return i->inherits("QQuickItemView") && i->activeFocusOnTab() && i->property("count").toInt() > 0;
            }, listas);
            QStringList ilegibles;
            for (QQuickItem *lista : listas.mid(0, 3))
                if (b.v().tabHasta(lista, 40))
                    ilegibles += contraste::faltas(lista);
            COMPROBAR(s.clave, "contraste", ilegibles.isEmpty(), ilegibles.mid(0, 4).join(QStringLiteral("; ")));
            // A workshop notice with one button (an alert): Enter, as it
            // opened, presses it and closes it.
            if (s.modulo == Modulo::Taller && s.tipo == Tipo::Dialogo && pantalla
                && accionesDelDialogo(pantalla).size() == 1) {
                b.v().tecla(Qt::Key_Return);
                const bool cerrada = VentanaPrueba::esperar([&] { return !mostrada(b.v(), s.muestra); }, Barredor::kEsperaMaxima);
                COMPROBAR(s.clave, "alerta:enter", cerrada, QStringLiteral("Enter no cierra el aviso de un solo botón"));
            }
        }
        // Left by the user's own ways (a session that ended leaves for the
        // sign-in screen), not replaced by a new window.
        // A tab's root stays on show at the root.
        const bool dejada = b.aLaRaiz() || (b.v().ventana && b.v().ventana->isVisible() && !mostrada(b.v(), s.muestra));
        COMPROBAR(s.clave, "volver", dejada, QStringLiteral("Escape, Atrás y sus preguntas no la dejan"));
    }
    juzgarEsperas();
    const QStringList avisos = b.avisosNuevos();
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
}

inline void revisar(Barredor &b, const QString &clave)
{
    const Pantalla s = pantallaDe(clave);
    QVERIFY2(!s.clave.isEmpty(), qPrintable(clave));
    revisar(b, s);
}

// With 100 KB texts from the server, nothing of the screen is drawn past
// the window's sides.
inline void revisarTextosLargos(Barredor &b, const QString &clave)
{
    const Pantalla s = pantallaDe(clave);
    QVERIFY2(!s.clave.isEmpty(), qPrintable(clave));
    if (s.abrir.isEmpty() && !esRaiz(s))
        QSKIP(qPrintable(sinCamino(s)));
    for (const char *chequeo : {"textos", "todo"})
        if (const FallaConocida *f = fallaConocida(s.clave, chequeo); f && f->saltar)
            QSKIP(f->falla);
    if (const FallaConocida *f = fallaConocida(QString::fromLatin1(nombreModulo(s.modulo)), "textos"); f && f->saltar)
        QSKIP(f->falla);
    QVERIFY2(b.preparar(true), qPrintable(b.error));
    const bool abierta = esRaiz(s) || b.abrir(s, false);
    QStringList fuera;
    if (abierta) {
        // What the server sends is shown once it arrived.
        b.esperarQuieto();
        fuera = fueraDeLaVentana(b.v(), mostrada(b.v(), s.muestra));
        // Long texts elide or wrap inside their own place, under nothing else.
        QStringList encimados;
        VentanaPrueba::esperar(
            [&] { return (encimados = textosEncimados(b.v(), mostrada(b.v(), s.muestra))).isEmpty(); }, 1000);
        fuera += encimados;
    }
    COMPROBAR(s.clave, "textos", abierta && fuera.isEmpty(),
              abierta ? fuera.mid(0, 6).join(QStringLiteral("; ")) : b.error);
    b.aLaRaiz();
    const QStringList avisos = b.avisosNuevos();
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
}

// The sweepers of one test program: one program window at a time (the
// application is one per process), made again when a row of another module
// comes; each row of the table checked on its module's window.
class Barredores
{
public:
    Barredor &de(Modulo modulo)
    {
        if (!m_barredor || m_barredor->modulo() != modulo) {
            m_barredor.reset();
            m_barredor = std::make_unique<Barredor>(modulo);
        }
        return *m_barredor;
    }
    void revisar(const QString &clave) { barrido::revisar(de(pantallaDe(clave).modulo), clave); }
    void revisarTextosLargos(const QString &clave) { barrido::revisarTextosLargos(de(pantallaDe(clave).modulo), clave); }
    void cerrar() { m_barredor.reset(); }

private:
    std::unique_ptr<Barredor> m_barredor;
};

} // namespace barrido
