#pragma once

// The check "envio:tardio": a request refused once its screen was left is
// told where the user is, and what was typed can be reopened.

#include "Botones.h"
#include "CambioSolo.h"

#include <QAccessible>

namespace barrido {

// --- A request refused once its sheet is closed ------------------------------

// Whether a button's words say that it sends ("Guardar cambios",
// "Iniciar sesión", "Publicar consigna"), or opens the review whose own
// action does ("Revisar y subir").
inline bool nombraUnEnvio(const QQuickItem *a)
{
    const QString texto = (a->property("text").toString() + QLatin1Char(' ') + VentanaPrueba::nombreAccesible(a)).trimmed();
    for (const char *palabra : {"Guardar", "Enviar", "Publicar", "Agendar", "Reagendar", "Registrar", "Confirmar",
                                "Iniciar sesión", "Anotar", "Crear", "Subir ahora", "Revisar y subir", "Entregar"})
        if (texto.startsWith(QString::fromUtf8(palabra), Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether a button's words say that it leaves or deletes.
inline bool nombraUnaSalida(const QQuickItem *a)
{
    const QString texto = a->property("text").toString() + QLatin1Char(' ') + VentanaPrueba::nombreAccesible(a);
    for (const char *palabra : {"Cancelar", "Cerrar", "Descartar", "Atrás", "Salir", "Eliminar", "Borrar", "Ahora no"})
        if (texto.contains(QString::fromUtf8(palabra), Qt::CaseInsensitive))
            return true;
    return false;
}

// The action that sends a sheet or page: of its actions, the enabled one its
// button box gives an accepting role ("Agendar", "Guardar", "Enviar"), else
// the one that neither leaves nor deletes; else, of its content (a button
// at the end of a form that scrolls, as wide as the form), the one whose
// words say it sends. nullptr when none is enabled; then `apagada`, when
// given, is the one that would send but is off.
inline QQuickItem *accionDeEnvio(QQuickItem *hoja, QQuickItem **apagada = nullptr)
{
    QQuickItem *otra = nullptr;
    QQuickItem *off = nullptr;
    for (QQuickItem *a : accionesDelDialogo(hoja)) {
        if (!seMuestra(a))
            continue;
        bool acepta = false;
        for (QObject *h : a->children())
            if (h->inherits("QQuickDialogButtonBoxAttached")) {
                // QPlatformDialogHelper's AcceptRole, YesRole and ApplyRole.
                const int rol = h->property("buttonRole").toInt();
                acepta = rol == 0 || rol == 5 || rol == 8;
            }
        if (acepta && a->isEnabled())
            return a;
        if (nombraUnaSalida(a))
            continue;
        if (a->isEnabled())
            otra = a;
        else if ((acepta || nombraUnEnvio(a)) && (!off || acepta))
            off = a;
    }
    if (otra)
        return otra;
    // A form's own button, in its content or its bar ("Guardar" of a
    // page's header): not a list's row, menu or tab, nor a toggle.
    QList<QQuickItem *> botones;
    juntar(hoja, [hoja](QQuickItem *i) {
        return i->inherits("QQuickAbstractButton") && !i->inherits("QQuickItemDelegate") && !i->inherits("QQuickMenuItem")
            && !i->inherits("QQuickTabButton") && !i->property("checkable").toBool()
            && i->width() > 0 && i->height() > 0 && nombraUnEnvio(i)
            && !bajoUno(i, hoja, [](const QQuickItem *a) {
                   return a->inherits("QQuickItemView") || a->inherits("QQuickRepeater") || a->inherits("QQuickPathView");
               });
    }, botones);
    for (QQuickItem *a : std::as_const(botones)) {
        if (a->isEnabled())
            return a;
        if (!off)
            off = a;
    }
    if (apagada)
        *apagada = off;
    return nullptr;
}

// Whether `i` is drawn on (a signature's pad), as its accessible role says.
inline bool esLienzo(const QQuickItem *i)
{
    for (QObject *h : i->children())
        if (h->inherits("QQuickAccessibleAttached"))
            return h->property("role").toInt() == QAccessible::Canvas;
    return false;
}

// The engine collects what no one holds, and what it let go is deleted:
// a screen's view model gone with its screen is gone for good.
inline void recogerBasura(Tarea &v)
{
    v.recolectar();
    QCoreApplication::processEvents();
}

// The shown texts under `raiz` that hold `texto`.
inline QList<QQuickItem *> textosCon(QQuickItem *raiz, const QString &texto)
{
    QList<QQuickItem *> r;
    juntar(raiz, [&](QQuickItem *i) {
        return (i->inherits("QQuickText") || i->inherits("QQuickTextEdit") || i->inherits("QQuickTextInput"))
            && i->property("text").toString().contains(texto);
    }, r);
    return r;
}

// The reason the sweep's server gives when it refuses a sheet's request.
inline const QString &kMotivoRechazo()
{
    static const QString motivo = QStringLiteral("El servidor de prueba rechazó este envío.");
    return motivo;
}

// A sheet with a password field signs an account in: it sends only with a
// whole one. Its e-mail field gets an account of the demo server that the
// window does not show yet, its password field that account's password;
// the password is no change to be kept (a notice's "Reabrir" need not bring
// a secret back).
// True when it is such a sheet.
inline bool conCuentaDeDemostracion(Tarea &v, QQuickItem *hoja, Escrito &e)
{
    QList<QQuickItem *> claves;
    juntar(hoja, [](QQuickItem *i) {
        return i->inherits("QQuickTextInput") && i->property("echoMode").toInt() != 0 && i->isEnabled();
    }, claves);
    if (claves.isEmpty())
        return false;
    QString cuenta;
    for (const char *c : {"taller@demo.mx", "socio@demo.mx", "ventas@demo.mx"})
        if (cuenta.isEmpty() && textosCon(raizDeVentana(v), QString::fromLatin1(c)).isEmpty())
            cuenta = QString::fromLatin1(c);
    if (cuenta.isEmpty())
        cuenta = QStringLiteral("taller@demo.mx");
    for (Cambio &c : e.propios)
        if (c.tipo == Control::Texto && c.item && !claves.contains(c.item.data()) && c.valor.toString().contains(QLatin1Char('@'))
            && v.VentanaPrueba::escribirEn(c.item, cuenta))
            c.valor = c.item->property("text");
    e.propios.removeIf([&](const Cambio &c) { return c.item && claves.contains(c.item.data()); });
    for (QQuickItem *clave : std::as_const(claves))
        v.VentanaPrueba::escribirEn(clave, QStringLiteral("demo"));
    v.esperarInactiva();
    return true;
}

inline void soloLoDeSuEnvio(QQuickItem *enviar, Escrito &e)
{
    const auto dentro = &VentanaPrueba::dentroDe;
    for (QQuickItem *caja = enviar ? enviar->parentItem() : nullptr; caja; caja = caja->parentItem())
        if (std::any_of(e.propios.cbegin(), e.propios.cend(), [&](const Cambio &c) { return c.item && dentro(c.item, caja); })) {
            e.propios.removeIf([&](const Cambio &c) { return c.item && !dentro(c.item, caja); });
            return;
        }
}

// Answers what the window asks on the way (a question not open before,
// `antes`) as a user bent on going does: its "Descartar", else its
// accepting action.
inline void seguirAdelante(Barredor &b, const QList<QObject *> &antes)
{
    Tarea &v = b.v();
    for (int vez = 0; vez < 3; ++vez) {
        QQuickItem *pulsar = nullptr;
        for (QObject *p : emergentesAbiertas(v)) {
            if (antes.contains(p))
                continue;
            QQuickItem *item = itemDeEmergente(p);
            for (const QString &nombre : {QStringLiteral("botonDescartar"), QStringLiteral("botonSalirDescartar")})
                if (!pulsar)
                    pulsar = VentanaPrueba::buscarEn(item, nombre);
            if (!pulsar)
                if (QQuickItem *a = accionDeEnvio(item); a && a != respuestaSegura(item))
                    pulsar = a;
        }
        if (!pulsar)
            return;
        v.clic(pulsar);
        b.esperarQuieto();
    }
}

// Makes the device's account named `cuenta` active from "Cuentas", as a
// user does (what the window asks then answered to go on). `antes`: the
// account that was active (the other row of the list).
inline bool activarCuenta(Barredor &b, const QString &cuenta, QString *antes, QString &detalle)
{
    Tarea &v = b.v();
    Boton boton = botonCuentas(v, false);
    // Under a page that covers it, "Cuentas" is reached by going back, page
    // by page; a page that asks first is left without its changes, as a
    // user bent on switching does.
    for (int vez = 0; vez < 8 && !boton.razon.isEmpty(); ++vez) {
        const QList<QObject *> antes = emergentesAbiertas(v);
        if (QQuickItem *atras = v.buscar(QStringLiteral("botonAtras")); atras && antes.isEmpty())
            v.clic(atras);
        else
            v.tecla(Qt::Key_Escape);
        b.esperarQuieto();
        for (QObject *p : emergentesAbiertas(v)) {
            if (antes.contains(p))
                continue;
            QQuickItem *item = itemDeEmergente(p);
            QQuickItem *descartar = VentanaPrueba::buscarEn(item, QStringLiteral("botonDescartar"));
            if (!descartar)
                descartar = VentanaPrueba::buscarEn(item, QStringLiteral("botonSalirDescartar"));
            if (descartar && v.clic(descartar))
                b.esperarQuieto();
        }
        boton = botonCuentas(v, false);
    }
    if (!boton.razon.isEmpty()) {
        detalle = boton.razon;
        return false;
    }
    if (boton.nombre != QLatin1String("listaCuentas")
        && (!v.clic(v.buscar(boton.nombre)) || !v.esperarItem(QStringLiteral("listaCuentas")))) {
        detalle = QStringLiteral("«%1» no abrió su hoja: %2").arg(boton.nombre, v.ultimoError);
        return false;
    }
    QQuickItem *fila = nullptr;
    VentanaPrueba::esperar([&] {
        fila = VentanaPrueba::buscarTextoEn(v.buscar(QStringLiteral("listaCuentas")), cuenta);
        return fila != nullptr;
    });
    if (antes) {
        QList<QQuickItem *> filas;
        juntar(v.buscar(QStringLiteral("listaCuentas")), [](QQuickItem *i) { return i->inherits("QQuickItemDelegate"); }, filas);
        for (QQuickItem *f : std::as_const(filas))
            if (f->property("text").toString() != cuenta)
                *antes = f->property("text").toString();
    }
    const QList<QObject *> abiertas = emergentesAbiertas(v);
    if (!fila || !v.desplazarHasta(fila) || !v.clic(fila)) {
        detalle = QStringLiteral("no se pudo hacer clic en la cuenta «%1»: %2").arg(cuenta, v.ultimoError);
        return false;
    }
    b.esperarQuieto();
    seguirAdelante(b, abiertas);
    b.esperarQuieto();
    return true;
}

// The writes the server received from `desde` on (its record's index),
// as "POST /v1/…", leaving out the workshop's own uploads of its orders,
// which go on by themselves whatever screen is shown, and the catalogue's
// questions asked by POST (a sheet completed from an ad's words), which
// store nothing.
inline QStringList escriturasDesde(const ServidorPrueba &servidor, qsizetype desde)
{
    QStringList r;
    const QList<PeticionGrabada> &todas = servidor.peticiones();
    for (qsizetype i = desde; i < todas.size(); ++i) {
        const PeticionGrabada &p = todas.at(i);
        if (p.metodo != "GET" && !p.ruta.startsWith(QLatin1String("/v1/taller/ordenes/"))
            && !p.ruta.startsWith(QLatin1String("/v1/catalogos/")))
            r << QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.ruta;
    }
    return r;
}

// A sheet whose request is on its way may be closed; when the request then
// fails, the failure is shown where the user is, naming what failed, and
// what was changed is not lost. With the sheet changed (`e`), every write
// to the server is held: its sending action pressed, the sheet left, the
// engine's collector run (what only the sheet held is gone), the request
// refused. It is left two ways: closed (Escape, then its "Cancelar"; a
// question to leave answered "Descartar", as a user bent on closing does),
// and by making the device's other account active, refused there, then the
// first account active again (`otraCuenta`). A notice of the window must
// then tell the refusal and more (what failed), its controls be named, and
// its "Reabrir", reached by Shift+Tab and pressed by Enter, bring the
// sheet back with every value changed and the reason. A sheet that does not
// close while it sends must still be open then, with every change and the
// reason. A screen whose sending action is off with all that changed fails
// (its send is never tried); one whose action sends nothing to the server
// (it checks, saves nothing, or opens another step) has nothing to lose this
// way, and says so.
struct EnvioProbado
{
    bool probado = false;
    QStringList faltas;
    // Whether "Cancelar" worked while it sent ("" when it did), and why not.
    std::optional<QString> cancelarMuerto;
    // Another account could not be made active: the screen kept the user
    // while it sent.
    bool seQuedo = false;
};

// `clase`: the kind of change that alone let the screen send, where all
// of them together did not (a make chosen that asks for its model again);
// found on the first way, kept for the next.
inline EnvioProbado unEnvioTardio(Barredor &b, const Pantalla &s, Escrito &e, bool otraCuenta, QString &clase)
{
    Tarea &v = b.v();
    const char *modo = otraCuenta ? " (cambiando de cuenta)" : "";
    EnvioProbado r;
    QString detalle;
    const qsizetype grabadasAntes = v.demo.peticiones().size();
    if (clase.isEmpty() ? !abrirYCambiar(b, s, e, detalle) : !cambiarSolo(b, s, clase, e, detalle)) {
        qInfo("%s [envio:tardio] no se prueba%s: no se pudo volver a abrir: %s", qPrintable(s.clave), modo, qPrintable(detalle));
        return r;
    }
    QQuickItem *hoja = mostrada(v, s.muestra);
    const bool inicioDeSesion = conCuentaDeDemostracion(v, hoja, e);
    // A pad to sign on is signed, as its form asks before it saves.
    QList<QQuickItem *> lienzos;
    juntar(hoja, esLienzo, lienzos);
    for (QQuickItem *lienzo : std::as_const(lienzos))
        if (v.trazar(lienzo))
            b.esperarQuieto(QStringLiteral("una firma trazada"));
    QQuickItem *apagada = nullptr;
    QPointer<QQuickItem> enviar = accionDeEnvio(hoja, &apagada);
    // Read now: the screen is made again below.
    const QString apagadaLeida = apagada ? describir(apagada) : QString();
    // What the screen says is missing, where it says it.
    QStringList dice;
    for (QQuickItem *t : textosCon(hoja, QStringLiteral("Falta")))
        dice << QStringLiteral("«%1»").arg(t->property("text").toString().left(160));
    // Off with every change: each kind of change alone, until one lets it send.
    const QStringList clases = e.clases;
    for (const QString &otra : clases) {
        if (enviar || !clase.isEmpty() || clases.size() < 2)
            break;
        Escrito sola;
        if (!cambiarSolo(b, s, otra, sola, detalle) || !mostrada(v, s.muestra))
            continue;
        conCuentaDeDemostracion(v, mostrada(v, s.muestra), sola);
        if ((enviar = accionDeEnvio(mostrada(v, s.muestra)))) {
            clase = otra;
            e = sola;
        }
    }
    if (!enviar) {
        if (!apagadaLeida.isEmpty())
            r.faltas << QStringLiteral("no se alcanza su envío: %1 sigue apagado con todo lo cambiado, y con cada clase de cambio sola%2")
                            .arg(apagadaLeida, dice.isEmpty() ? QString() : QStringLiteral(" (dice ") + dice.join(QStringLiteral(", ")) + QLatin1Char(')'));
        else if (const QStringList escritas = escriturasDesde(v.demo, grabadasAntes); !escritas.isEmpty())
            // The screen wrote to the server as it was opened and changed:
            // it sends, and the check has not found how.
            r.faltas << QStringLiteral("envía al servidor (%1 escrituras mientras se abría y cambiaba: %2), y el barrido no halla la acción que lo hace")
                            .arg(escritas.size())
                            .arg(escritas.mid(0, 4).join(QStringLiteral(", ")));
        else
            qInfo("%s [envio:tardio] no se prueba: no tiene una acción que envíe, y el servidor recibió 0 escrituras "
                  "mientras se abría y cambiaba",
                  qPrintable(s.clave));
        return r;
    }
    const QString accion = describir(enviar);
    // What this send carries: the changes in the nearest part of the screen
    // around its button that holds any (a form's own "Guardar" carries the
    // whole form; a section's own button, as a car's price beside its
    // account, only that section's). The rest went unsent and was dropped
    // on the way out; «Reabrir» owes only what was sent.
    soloLoDeSuEnvio(enviar, e);
    // Every write from now on held, to be refused (the workshop's own uploads
    // of its orders go on).
    const auto previo = v.demo.alRecibir;
    v.demo.alRecibir = [previo](const PeticionGrabada &p) -> std::optional<RespuestaPrueba> {
        if (p.metodo == "GET" || p.ruta.startsWith(QLatin1String("/v1/taller/ordenes/")))
            return previo ? previo(p) : std::nullopt;
        RespuestaPrueba r = RespuestaPrueba::json(
            QJsonDocument(QJsonObject{{QStringLiteral("message"), kMotivoRechazo()}}).toJson(QJsonDocument::Compact), 422);
        r.retenida = true;
        return r;
    };
    auto soltar = qScopeGuard([&] {
        v.demo.alRecibir = previo;
        v.demo.soltarRetenidas();
    });
    const QList<QObject *> abiertasAntes = emergentesAbiertas(v);
    // The page a popup lies over, which may hold its request (a form's review).
    const QPointer<QQuickItem> debajo = s.tipo == Tipo::Pagina ? nullptr : paginaArriba(v);
    const bool sobreUnaPagina = debajo != nullptr;
    const qsizetype grabadasAlEnviar = v.demo.peticiones().size();
    if (!v.desplazarHasta(enviar) || !v.clic(enviar)) {
        r.faltas << QStringLiteral("no se alcanza su envío: no se pudo hacer clic en %1: %2").arg(accion, v.ultimoError);
        return r;
    }
    b.esperarQuieto();
    // An action that asks first ("¿Publicar el nuevo precio?") is
    // confirmed, as the user who pressed it does.
    for (QObject *p : abiertasDesde(v, abiertasAntes)) {
        if (v.demo.retenidas() > 0)
            break;
        QQuickItem *item = itemDeEmergente(p);
        if (QQuickItem *si = accionDeEnvio(item); si && si != respuestaSegura(item) && v.clic(si))
            b.esperarQuieto();
    }
    if (v.demo.retenidas() == 0) {
        // Every write is held from the click on: none held, none written.
        // Still counted, so that a write that slipped past the hold is seen.
        if (const QStringList escritas = escriturasDesde(v.demo, grabadasAlEnviar); !escritas.isEmpty())
            r.faltas << QStringLiteral("%1 envía al servidor sin que se pueda retener (%2 escrituras: %3)")
                            .arg(accion)
                            .arg(escritas.size())
                            .arg(escritas.mid(0, 4).join(QStringLiteral(", ")));
        else
            qInfo("%s [envio:tardio] no se prueba: %s no envía nada al servidor (0 escrituras recibidas tras pulsarla)",
                  qPrintable(s.clave), qPrintable(accion));
        return r;
    }
    r.probado = true;
    // Closed while it sends, as a user does.
    const auto cerrarla = [&](const std::function<bool()> &salir) {
        const QList<QObject *> antes = emergentesAbiertas(v);
        if (!salir())
            return;
        b.esperarQuieto();
        for (QObject *p : emergentesAbiertas(v)) {
            QQuickItem *item = itemDeEmergente(p);
            QQuickItem *descartar = antes.contains(p) ? nullptr : VentanaPrueba::buscarEn(item, QStringLiteral("botonDescartar"));
            if (!descartar && !antes.contains(p))
                descartar = VentanaPrueba::buscarEn(item, QStringLiteral("botonSalirDescartar"));
            if (descartar) {
                v.clic(descartar);
                b.esperarQuieto();
            }
        }
    };
    cerrarla([&] {
        v.tecla(Qt::Key_Escape);
        return true;
    });
    QString primera;
    if (otraCuenta) {
        // The other account made active while it sends: every screen of
        // this one goes.
        if (!activarCuenta(b, b.otraCuenta, &primera, detalle)) {
            // Going back page by page, every screen is left: one that keeps
            // the user while it sends hides a send the check cannot reach.
            r.faltas << QStringLiteral("no se hizo activa la otra cuenta mientras enviaba: ") + detalle;
            r.seQuedo = mostrada(v, s.muestra) != nullptr;
            return r;
        }
    } else {
        // Its "Cancelar" still works while it sends: it takes the user out
        // (or asks first), as it does before.
        QString cancelarMuerto;
        if (mostrada(v, s.muestra)) {
            QQuickItem *cancelar = cancelarDeLaPantalla(mostrada(v, s.muestra), true);
            if (cancelar && !cancelar->isEnabled())
                cancelarMuerto = QStringLiteral("«Cancelar» está apagado mientras envía (%1)").arg(accion);
            else if (cancelar) {
                cerrarla([&] { return v.clic(cancelar); });
                if (mostrada(v, s.muestra))
                    cancelarMuerto = QStringLiteral("«Cancelar» no la cierra mientras envía (%1)").arg(accion);
            }
        }
        r.cancelarMuerto = cancelarMuerto;
    }
    const bool cerrada = !mostrada(v, s.muestra);
    // What only the screen held is gone before the reply comes.
    recogerBasura(v);
    soltar.dismiss();
    v.demo.alRecibir = previo;
    v.demo.soltarRetenidas();
    b.esperarQuieto();
    recogerBasura(v);
    if (otraCuenta) {
        if (primera.isEmpty() || !activarCuenta(b, primera, nullptr, detalle)) {
            r.faltas << QStringLiteral("no se volvió a la cuenta «%1»: %2").arg(primera, detalle);
            return r;
        }
        b.esperarQuieto();
    }

    QStringList &faltas = r.faltas;
    if (!cerrada) {
        // It stays while it sends: then with its error and what was changed.
        QQuickItem *abierta = mostrada(v, s.muestra);
        // Told on it, or on what its action opened over it (its review).
        bool dicho = !textosCon(abierta, kMotivoRechazo()).isEmpty();
        for (QObject *p : abiertasDesde(v, abiertasAntes))
            dicho = dicho || !textosCon(itemDeEmergente(p), kMotivoRechazo()).isEmpty();
        if (!dicho)
            faltas << QStringLiteral("la hoja no se cerró mientras enviaba, y no muestra el rechazo «%1»").arg(kMotivoRechazo());
        faltas += cambiosPerdidos(abierta, e.propios);
        return r;
    }
    // Closed: a notice of the window tells what failed and why.
    QQuickItem *aviso = nullptr;
    for (QQuickItem *t : textosCon(raizDeVentana(v), kMotivoRechazo()))
        if (t->property("text").toString().trimmed().size() > kMotivoRechazo().size())
            aviso = t;
    // A notice left behind goes by its own "Cerrar", whatever was found.
    const QPointer<QQuickItem> avisoVisto = aviso;
    const auto cerrarAviso = qScopeGuard([&] {
        for (QQuickItem *caja = avisoVisto; caja && caja != raizDeVentana(v); caja = caja->parentItem())
            if (QQuickItem *cerrar = VentanaPrueba::buscarTextoEn(caja, QStringLiteral("Cerrar"))) {
                if (cerrar->inherits("QQuickAbstractButton") && seMuestra(cerrar))
                    v.clic(cerrar);
                break;
            }
    });
    QQuickItem *reabrir = nullptr;
    for (QQuickItem *caja = aviso; caja && !reabrir && caja != raizDeVentana(v); caja = caja->parentItem()) {
        QList<QQuickItem *> botones;
        juntar(caja, [](QQuickItem *i) {
            return i->inherits("QQuickAbstractButton") && i->isEnabled()
                && i->property("text").toString() == QLatin1String("Reabrir");
        }, botones);
        reabrir = botones.value(0);
    }
    // The sheet on show from here on is another: every value changed (its
    // texts, choices, switches, numbers, days and slots) is read again.
    const QList<Cambio> cambiados = std::exchange(e, {}).propios;
    // Reopened: the sheet itself or, for a sheet over the page that holds
    // its request (a form's review), that form again, telling the refusal.
    const auto reabierta = [&](QQuickItem *arribaAntes) -> QQuickItem * {
        if (QQuickItem *hoja = mostrada(v, s.muestra))
            return hoja;
        QQuickItem *pagina = paginaArriba(v);
        return sobreUnaPagina && pagina && pagina != arribaAntes && !textosCon(pagina, kMotivoRechazo()).isEmpty() ? pagina
                                                                                                              : nullptr;
    };
    if (!aviso && inicioDeSesion) {
        // A sign-in left on its way is given up: no account is added and
        // none made active, so there is no refusal to tell.
        qInfo("%s [envio:tardio] un inicio de sesión dejado mientras entra se abandona: no hay rechazo que decir",
              qPrintable(s.clave));
    } else if (!aviso && debajo && seMuestra(debajo) && !textosCon(debajo, kMotivoRechazo()).isEmpty()) {
        // Left for the page it lies over, which holds the request: the
        // refusal is told there, with what it holds.
        faltas += cambiosPerdidos(debajo, cambiados);
    } else if (!aviso) {
        faltas << QStringLiteral("se dejó mientras enviaba (%1), y el rechazo «%2» no se muestra en la ventana con lo que falló")
                      .arg(accion, kMotivoRechazo());
    } else if (!reabrir) {
        faltas << QStringLiteral("el aviso «%1» no ofrece «Reabrir» lo escrito").arg(aviso->property("text").toString());
    } else if (const QStringList mudos = faltasAccesibles(reabrir->parentItem()); !mudos.isEmpty()) {
        faltas << QStringLiteral("el aviso: ") + mudos.join(QStringLiteral("; "));
    } else if (!v.tabHasta(reabrir, 40, true)) {
        // By keyboard, as the mouse's way is the window tests': last in
        // reading order, below the page, so Shift+Tab comes round to it.
        faltas << QStringLiteral("Mayús+Tab no llega a «Reabrir» del aviso «%1»").arg(aviso->property("text").toString());
    } else if (QQuickItem *arriba = paginaArriba(v);
               v.tecla(Qt::Key_Return), !VentanaPrueba::esperar([&] { return reabierta(arriba) != nullptr; }, Barredor::kEsperaMaxima)) {
        faltas << QStringLiteral("«Reabrir» (Tab y Enter) no vuelve a abrir la hoja");
    } else {
        b.esperarQuieto();
        QQuickItem *otra = reabierta(arriba);
        for (const QString &p : cambiosPerdidos(otra, cambiados))
            faltas << QStringLiteral("«Reabrir» trae la hoja sin lo enviado: ") + p;
        if (textosCon(otra, kMotivoRechazo()).isEmpty())
            faltas << QStringLiteral("«Reabrir» trae la hoja sin el rechazo «%1»").arg(kMotivoRechazo());
    }
    return r;
}

// Both ways of leaving a screen that sends (see unEnvioTardio); the second
// only where the device has another account to make active.
inline void revisarEnvioTardio(Barredor &b, const Pantalla &s, Escrito &e)
{
    QStringList faltas;
    QString clase;
    // A screen that does not let go while it sends is told once, by its
    // "Cancelar" (the first way); the second way then cannot leave it.
    bool cancelarMuerto = false;
    for (const bool otraCuenta : {false, true}) {
        if (otraCuenta && b.otraCuenta.isEmpty()) {
            // Read from the window, at its root: where it offers a way to
            // another account, the sweep owes one to switch to.
            Tarea &v = b.v();
            if (!b.aLaRaiz()) {
                faltas << QStringLiteral("cambiando de cuenta: no se volvió a la raíz para buscar «Cuentas»: ") + b.error;
                break;
            }
            QStringList ofrece;
            for (const char *nombre : {"botonCuentas", "franjaCuenta", "listaCuentas"})
                if (!itemsLlamados(v, QString::fromLatin1(nombre)).isEmpty())
                    ofrece << QString::fromLatin1(nombre);
            for (const char *texto : {"Cuentas", "Cambiar de cuenta"})
                if (v.buscarTexto(QString::fromUtf8(texto)))
                    ofrece << QStringLiteral("«%1»").arg(QString::fromUtf8(texto));
            if (!ofrece.isEmpty())
                faltas << QStringLiteral("cambiando de cuenta: la ventana ofrece %1, y el barrido no tiene otra cuenta que hacer activa")
                              .arg(ofrece.join(QStringLiteral(", ")));
            else
                qInfo("%s [envio:tardio] no se prueba cambiando de cuenta: la ventana no ofrece «Cuentas» ni «Cambiar de "
                      "cuenta» en su raíz; otra cuenta solo se alcanza cerrando la sesión de esta",
                      qPrintable(s.clave));
            break;
        }
        if (otraCuenta)
            e = {};
        EnvioProbado r = unEnvioTardio(b, s, e, otraCuenta, clase);
        if (r.cancelarMuerto) {
            COMPROBAR(s.clave, "envio:cancelar", r.cancelarMuerto->isEmpty(), *r.cancelarMuerto);
            cancelarMuerto = !r.cancelarMuerto->isEmpty();
        }
        if (r.seQuedo && cancelarMuerto) {
            qInfo("%s [envio:tardio] cambiando de cuenta: no se deja mientras envía (dicho en envio:cancelar)", qPrintable(s.clave));
            r.faltas.clear();
        }
        if (!r.faltas.isEmpty())
            faltas << (otraCuenta ? QStringLiteral("tras hacer activa otra cuenta y volver: ") : QStringLiteral("tras dejarla: "))
                    + r.faltas.join(QStringLiteral(", "));
        b.aLaRaiz();
        if (!r.probado)
            break;
    }
    COMPROBAR(s.clave, "envio:tardio", faltas.isEmpty(), faltas.join(QStringLiteral("; ")));
}

} // namespace barrido
