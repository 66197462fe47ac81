#pragma once

// The checks "salida:…", "pregunta" and "seguir:foco": each way out of a
// changed screen asks, or loses nothing.

#include "Acciones.h"
#include "Botones.h"

namespace barrido {

// Takes a way out through a sheet of the window by mouse: opens the sheet
// when it is not open yet ("Ajustes", "Cuentas"), then presses its
// "Cerrar sesión" (answering the sheet's own "¿Cerrar esta sesión?" as a
// user bent on leaving does) or chooses the other account. `camino`: the
// popups open once the sheet is, not questions of the way out.
inline bool porUnaHoja(Barredor &b, const QString &salida, QString &detalle, QList<QObject *> &camino)
{
    Tarea &v = b.v();
    const bool ajustes = salida == QLatin1String("ajustes");
    const Boton boton = ajustes ? botonAjustes(v) : botonCuentas(v, salida == QLatin1String("sesion"));
    const QString enLaHoja = ajustes                            ? QStringLiteral("botonCerrarSesionAjustes")
                             : salida == QLatin1String("sesion") ? QStringLiteral("botonCerrarActiva")
                                                                 : QStringLiteral("listaCuentas");
    if (!boton.razon.isEmpty()) {
        detalle = boton.razon;
        return false;
    }
    if (boton.nombre != enLaHoja && (!v.clic(v.buscar(boton.nombre)) || !v.esperarItem(enLaHoja))) {
        detalle = QStringLiteral("«%1» no abrió su hoja: %2").arg(boton.nombre, v.ultimoError);
        return false;
    }
    camino += emergentesAbiertas(v);
    QQuickItem *objetivo = v.buscar(enLaHoja);
    if (salida == QLatin1String("cuenta"))
        VentanaPrueba::esperar([&] {
            objetivo = VentanaPrueba::buscarTextoEn(v.buscar(enLaHoja), b.otraCuenta);
            return objetivo != nullptr;
        });
    if (!objetivo || !v.desplazarHasta(objetivo) || !v.clic(objetivo)) {
        QStringList filas;
        QList<QQuickItem *> textos;
        juntar(v.buscar(enLaHoja), [](QQuickItem *i) { return !i->property("text").toString().isEmpty(); }, textos);
        for (QQuickItem *t : std::as_const(textos))
            filas << t->property("text").toString();
        detalle = QStringLiteral("no se pudo hacer clic en «%1» (%2): %3")
                      .arg(salida == QLatin1String("cuenta") ? b.otraCuenta : enLaHoja, filas.join(QStringLiteral(", ")),
                           v.ultimoError);
        return false;
    }
    if (salida != QLatin1String("sesion"))
        return true;
    QQuickItem *confirmar = nullptr;
    VentanaPrueba::esperar([&] {
        QQuickItem *pregunta = mostrada(v, QStringLiteral("confirmacionCierre"));
        return (confirmar = VentanaPrueba::buscarEn(pregunta, QStringLiteral("botonConfirmarCierre"))) != nullptr;
    });
    camino += emergentesAbiertas(v);
    if (!v.clic(confirmar)) {
        detalle = QStringLiteral("«¿Cerrar esta sesión?» no se pudo confirmar: ") + v.ultimoError;
        return false;
    }
    return true;
}

// Closes what a way out opened on its way and left open (a sheet whose
// sign-out was not taken): its "Listo", else Escape.
inline void cerrarLoAbierto(Tarea &v, const QList<QObject *> &camino)
{
    for (qsizetype i = camino.size() - 1; i >= 0; --i) {
        QObject *hoja = camino.at(i);
        if (!emergentesAbiertas(v).contains(hoja))
            continue;
        if (QQuickItem *listo = VentanaPrueba::buscarTextoEn(itemDeEmergente(hoja), QStringLiteral("Listo")))
            v.clic(listo);
        else
            v.tecla(Qt::Key_Escape);
        VentanaPrueba::esperar([&] { return !emergentesAbiertas(v).contains(hoja); }, 2000);
    }
}

// Takes one way out of the screen on show. `camino`: the sheets it opened
// on its way (they are no question).
inline bool salirPor(Barredor &b, const Pantalla &s, const QString &salida, QString &detalle,
                     QList<QObject *> *camino = nullptr)
{
    Tarea &v = b.v();
    QQuickItem *pantalla = mostrada(v, s.muestra);
    if (salida == QLatin1String("escape")) {
        v.tecla(Qt::Key_Escape);
    } else if (salida == QLatin1String("atras")) {
        // The page's own Back, or the one in the bar of the panel that shows
        // the page (the partner's car): the Back the user sees.
        QQuickItem *atras = VentanaPrueba::buscarEn(pantalla, QStringLiteral("botonAtras"));
        if (!atras)
            atras = v.buscar(QStringLiteral("botonAtras"));
        if (!atras || !v.clic(atras)) {
            detalle = QStringLiteral("no hay un botón Atrás a la vista");
            return false;
        }
    } else if (salida == QLatin1String("cancelar")) {
        QQuickItem *cancelar = cancelarDeLaPantalla(pantalla);
        if (!cancelar || !v.desplazarHasta(cancelar) || !v.clic(cancelar)) {
            detalle = QStringLiteral("no se pudo hacer clic en «Cancelar»: ") + v.ultimoError;
            return false;
        }
    } else if (salida == QLatin1String("pestana")) {
        QQuickItem *pestanas = v.buscar(QStringLiteral("pestanasTaller"));
        const int actual = pestanas ? pestanas->property("currentIndex").toInt() : -1;
        if (!v.clic(v.buscar(actual == 5 ? QStringLiteral("pestanaOrdenes") : QStringLiteral("pestanaEquipo")))) {
            detalle = QStringLiteral("no se pudo cambiar de pestaña: ") + v.ultimoError;
            return false;
        }
    } else if (salida == QLatin1String("ajustes") || salida == QLatin1String("cuenta")
               || (salida == QLatin1String("sesion") && s.modulo != Modulo::Taller)) {
        QList<QObject *> abiertas;
        const bool hecho = porUnaHoja(b, salida, detalle, abiertas);
        if (camino)
            *camino = abiertas;
        return hecho;
    } else if (salida == QLatin1String("aviso")) {
        if (!b.entregarAviso()) {
            detalle = QStringLiteral("no se pudo entregar el aviso");
            return false;
        }
    } else if (salida == QLatin1String("sesion")) {
        if (!v.clic(v.buscar(QStringLiteral("botonCerrarSesionTaller")))) {
            detalle = QStringLiteral("no se pudo pedir cerrar sesión: ") + v.ultimoError;
            return false;
        }
    } else if (salida == QLatin1String("enlace")) {
        if (!b.entregarEnlace()) {
            detalle = QStringLiteral("no se pudo entregar el enlace");
            return false;
        }
    } else if (salida == QLatin1String("cerrar")) {
        b.cierreAceptado();
        v.ventana->close();
    } else if (salida == QLatin1String("ctrlq")) {
        b.cierreAceptado();
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
    }
    return true;
}

// Signing out of the workshop (its bar's or its settings' "Cerrar sesión")
// asks "¿Cerrar sesión?" in any case, after the question about unsaved
// input when there is some: that question says nothing about the input, and
// the sweep answers it as a user bent on leaving does. True when `pregunta`
// was it.
inline bool confirmoCierreDeSesion(Tarea &v, const QString &salida, QObject *pregunta)
{
    static const QHash<QString, QString> confirmaciones{
        {QStringLiteral("confirmarCierreTaller"), QStringLiteral("botonConfirmarCierre")},
        {QStringLiteral("confirmarSalidaAjustes"), QStringLiteral("botonConfirmarSalidaAjustes")}};
    if ((salida != QLatin1String("sesion") && salida != QLatin1String("ajustes")) || !pregunta
        || !confirmaciones.contains(pregunta->objectName()))
        return false;
    v.clic(VentanaPrueba::buscarEn(itemDeEmergente(pregunta), confirmaciones.value(pregunta->objectName())));
    VentanaPrueba::esperar([&] { return v.buscar(QStringLiteral("loginView")) != nullptr; }, 5000);
    return true;
}

// The safe answer of a question to leave: "Seguir editando" (or its "No").
inline QQuickItem *respuestaSegura(QQuickItem *pregunta)
{
    QQuickItem *seguir = VentanaPrueba::buscarEn(pregunta, QStringLiteral("botonSeguirEditando"));
    for (const QString &texto : {QStringLiteral("Seguir editando"), QStringLiteral("Cancelar"), QStringLiteral("No")})
        if (!seguir)
            seguir = VentanaPrueba::buscarTextoEn(pregunta, texto);
    return seguir;
}

// One way out with the screen changed: true when it asked and, answered
// "keep editing" by Enter (the question opens with the focus on that
// answer), the screen and every change are still there; or when, without a
// question, nothing was lost (a page under the one that left keeps its
// fields). `foco`: what the question's focus was on, when not its safe answer.
// `focoTras`: where the focus went after "Seguir editando", when not back to
// the screen's control that held it before the way out. `dicho`: the
// question's title and texts, when it asked.
inline bool saleSoloPreguntando(Barredor &b, const Pantalla &s, const QString &salida, const Escrito &e,
                                QString &detalle, QString &foco, QString *focoTras = nullptr, QString *dicho = nullptr)
{
    Tarea &v = b.v();
    QList<QObject *> antes = emergentesAbiertas(v);
    // The screen's control that holds the focus as the user leaves.
    QPointer<QQuickItem> focoAntes = v.foco();
    QQuickItem *suya = mostrada(v, s.muestra);
    if (focoAntes && (!suya || !VentanaPrueba::dentroDe(focoAntes, suya) || !tipoDeControl(focoAntes, suya)))
        focoAntes = nullptr;
    QList<QObject *> camino;
    if (!salirPor(b, s, salida, detalle, &camino)) {
        cerrarLoAbierto(v, camino);
        return false;
    }
    antes += camino;
    QObject *pregunta = nullptr;
    bool cerraba = false;
    VentanaPrueba::esperar([&] {
        cerraba = cerraba || b.cierreAceptado();
        if (cerraba || !v.ventana->isVisible() || !mostrada(v, s.muestra))
            return true;
        for (QObject *p : emergentesAbiertas(v))
            if (!antes.contains(p))
                pregunta = p;
        return pregunta != nullptr;
    }, 2000);
    // A question that comes late is still the way out's: judged once the
    // program is at rest, not after a fixed time.
    b.esperarQuieto(QStringLiteral("la salida «%1»").arg(salida));
    cerraba = cerraba || b.cierreAceptado();
    if (!pregunta && !cerraba && v.ventana->isVisible())
        for (QObject *p : emergentesAbiertas(v))
            if (!antes.contains(p))
                pregunta = p;
    if (cerraba || !v.ventana->isVisible()) {
        detalle = QStringLiteral("la ventana se cerraba sin preguntar");
        return false;
    }
    if (!pregunta) {
        cerrarLoAbierto(v, camino);
        const QStringList perdido = perdidos(b, s, e);
        if (perdido.isEmpty())
            return true;
        detalle = QStringLiteral("sin preguntar: ") + perdido.join(QStringLiteral("; "));
        return false;
    }
    if (confirmoCierreDeSesion(v, salida, pregunta)) {
        QStringList d;
        for (const Cambio &c : e.propios + e.delPadre)
            d << describirCambio(c);
        detalle = QStringLiteral("sólo pidió confirmar el cierre de sesión, y la sesión se cerró con: ")
            + d.join(QStringLiteral(", "));
        return false;
    }
    QQuickItem *item = itemDeEmergente(pregunta);
    if (dicho) {
        QStringList textos{pregunta->property("title").toString()};
        QList<QQuickItem *> conTexto;
        juntar(item, [](QQuickItem *i) { return !i->property("text").toString().isEmpty(); }, conTexto);
        for (QQuickItem *t : std::as_const(conTexto))
            textos << t->property("text").toString();
        *dicho = textos.join(QLatin1Char(' '));
    }
    QQuickItem *seguir = respuestaSegura(item);
    if (seguir && v.foco() == seguir) {
        v.tecla(Qt::Key_Return);
    } else {
        foco = QStringLiteral("«%1» abre con el foco en %2")
                   .arg(pregunta->property("title").toString(), v.foco() ? describir(v.foco()) : QStringLiteral("nada"));
        if (seguir)
            v.clic(seguir);
        else
            v.tecla(Qt::Key_Escape);
    }
    VentanaPrueba::esperar([&] { return !emergentesAbiertas(v).contains(pregunta); }, Barredor::kEsperaMaxima);
    b.esperarQuieto();
    // Back on the form, the focus is where it was (judged for the ways out
    // that opened no sheet of their own on their way).
    if (focoTras && focoAntes && camino.isEmpty() && v.foco() != focoAntes)
        *focoTras = QStringLiteral("tras «Seguir editando» de «%1» el foco está en %2, no en %3")
                        .arg(pregunta->property("title").toString(),
                             v.foco() ? describir(v.foco()) : QStringLiteral("nada"), describir(focoAntes));
    cerrarLoAbierto(v, camino);
    const QStringList perdido = perdidos(b, s, e);
    if (!perdido.isEmpty()) {
        detalle = QStringLiteral("preguntó «%1», y tras «Seguir editando»: %2")
                      .arg(pregunta->property("title").toString(), perdido.join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

// Whether the workshop's store holds `texto` in some row, as written.
inline bool elTallerGuarda(const QString &texto)
{
    for (const QString &fila : textosDelTaller())
        if (fila.contains(texto))
            return true;
    return false;
}

// One way out of a screen that stores as it changes: it leaves without a
// question, and opened again it shows every change; a way out that ends the
// program finds what was typed already in the store.
inline bool saleYConserva(Barredor &b, const Pantalla &s, const QString &salida, const Escrito &e, QString &detalle)
{
    Tarea &v = b.v();
    QList<QObject *> antes = emergentesAbiertas(v);
    QList<QObject *> camino;
    if (!salirPor(b, s, salida, detalle, &camino)) {
        cerrarLoAbierto(v, camino);
        return false;
    }
    antes += camino;
    QObject *pregunta = nullptr;
    bool cerraba = false;
    bool salio = VentanaPrueba::esperar([&] {
        cerraba = cerraba || b.cierreAceptado();
        for (QObject *p : emergentesAbiertas(v))
            if (!antes.contains(p))
                pregunta = p;
        return pregunta || cerraba || !mostrada(v, s.muestra);
    }, 2000);
    b.esperarQuieto(QStringLiteral("la salida «%1»").arg(salida));
    cerraba = cerraba || b.cierreAceptado();
    if (!pregunta)
        for (QObject *p : emergentesAbiertas(v))
            if (!antes.contains(p))
                pregunta = p;
    salio = salio || cerraba || pregunta || !mostrada(v, s.muestra);
    const bool sinSesion = confirmoCierreDeSesion(v, salida, pregunta);
    if (pregunta && !sinSesion) {
        detalle = QStringLiteral("preguntó «%1», y nada se pierde al salir").arg(pregunta->property("title").toString());
        return false;
    }
    if (cerraba || sinSesion) {
        QStringList sinGuardar;
        for (const Cambio &c : e.propios)
            if (c.tipo == Control::Texto && c.valor.toString().contains(s.escrito) && !elTallerGuarda(c.valor.toString()))
                sinGuardar << describirCambio(c);
        if (!e.filas.isEmpty() && s.modulo != Modulo::Taller)
            sinGuardar << QStringLiteral("las filas agregadas");
        detalle = QStringLiteral("se salía del programa sin haber guardado: ") + sinGuardar.join(QStringLiteral(", "));
        return sinGuardar.isEmpty();
    }
    if (!salio) {
        // Still on show (the way out did not leave): nothing may be lost.
        cerrarLoAbierto(v, camino);
        const QStringList perdido = perdidos(b, s, e);
        detalle = QStringLiteral("no salió, y: ") + perdido.join(QStringLiteral("; "));
        return perdido.isEmpty();
    }
    if (!b.aLaRaiz() || !b.abrir(s, false)) {
        detalle = QStringLiteral("no se volvió a abrir: ") + b.error;
        return false;
    }
    const QStringList perdido =
        cambiosPerdidos(mostrada(v, s.muestra), e.propios) + filasPerdidas(mostrada(v, s.muestra), e.filas);
    detalle = QStringLiteral("al volver: ") + perdido.join(QStringLiteral("; "));
    return perdido.isEmpty();
}

} // namespace barrido
