#pragma once

// The check "envio:tardio": a request refused once its screen was left is
// told where the user is, and what was typed can be reopened.

#include "Salidas.h"
#include "Botones.h"

namespace barrido {

// --- A request refused once its sheet is closed ------------------------------

// The action that sends a sheet: of its actions, the enabled one its button
// box gives an accepting role ("Agendar", "Guardar", "Enviar"), else the one
// that neither leaves nor deletes; nullptr when it has none enabled.
inline QQuickItem *accionDeEnvio(QQuickItem *hoja)
{
    QQuickItem *otra = nullptr;
    for (QQuickItem *a : accionesDelDialogo(hoja)) {
        if (!a->isEnabled() || !seMuestra(a))
            continue;
        for (QObject *h : a->children())
            if (h->inherits("QQuickDialogButtonBoxAttached")) {
                // QPlatformDialogHelper's AcceptRole, YesRole and ApplyRole.
                const int rol = h->property("buttonRole").toInt();
                if (rol == 0 || rol == 5 || rol == 8)
                    return a;
            }
        const QString texto = a->property("text").toString() + QLatin1Char(' ') + VentanaPrueba::nombreAccesible(a);
        bool sale = false;
        for (const char *palabra : {"Cancelar", "Cerrar", "Descartar", "Atrás", "Salir", "Eliminar", "Borrar", "Ahora no"})
            sale = sale || texto.contains(QString::fromUtf8(palabra), Qt::CaseInsensitive);
        if (!sale)
            otra = a;
    }
    return otra;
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
inline void conCuentaDeDemostracion(Tarea &v, QQuickItem *hoja, Escrito &e)
{
    QList<QQuickItem *> claves;
    juntar(hoja, [](QQuickItem *i) {
        return i->inherits("QQuickTextInput") && i->property("echoMode").toInt() != 0 && i->isEnabled();
    }, claves);
    if (claves.isEmpty())
        return;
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
}

// A sheet whose request is on its way may be closed; when the request then
// fails, the failure is shown where the user is, naming what failed, and
// what was typed is not lost. With the sheet changed (`e`), every write to
// the server is held: its sending action pressed, the sheet closed
// (Escape, then its "Cancelar"; a question to leave answered "Descartar",
// as a user bent on closing does), the request refused. A notice of the
// window must then tell the refusal and more (what failed), its controls
// be named, and its "Reabrir", reached by Shift+Tab and pressed by Enter, bring
// the sheet back with every text typed and the reason. A sheet
// that does not close while it sends must still be open then, with every
// change and the reason. A sheet whose action sends nothing to the server
// (it checks, saves nothing, or opens another step) has nothing to lose
// this way, and says so.
inline void revisarEnvioTardio(Barredor &b, const Pantalla &s, Escrito &e)
{
    Tarea &v = b.v();
    QString detalle;
    if (!abrirYCambiar(b, s, e, detalle)) {
        qInfo("%s [envio:tardio] no se prueba: no se pudo volver a abrir: %s", qPrintable(s.clave), qPrintable(detalle));
        return;
    }
    QQuickItem *hoja = mostrada(v, s.muestra);
    conCuentaDeDemostracion(v, hoja, e);
    QQuickItem *enviar = accionDeEnvio(hoja);
    if (!enviar) {
        qInfo("%s [envio:tardio] no se prueba: no tiene una acción de envío activa con lo escrito", qPrintable(s.clave));
        return;
    }
    const QString accion = describir(enviar);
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
    if (!v.desplazarHasta(enviar) || !v.clic(enviar)) {
        qInfo("%s [envio:tardio] no se prueba: no se pudo hacer clic en %s", qPrintable(s.clave), qPrintable(accion));
        return;
    }
    b.esperarQuieto();
    if (v.demo.retenidas() == 0) {
        qInfo("%s [envio:tardio] no se prueba: %s no envía nada al servidor", qPrintable(s.clave), qPrintable(accion));
        return;
    }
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
    // Its "Cancelar" still works while it sends: it takes the user out
    // (or asks first), as it does before.
    QString cancelarMuerto;
    if (mostrada(v, s.muestra)) {
        QQuickItem *cancelar = cancelarDeLaPantalla(mostrada(v, s.muestra));
        if (cancelar && !cancelar->isEnabled())
            cancelarMuerto = QStringLiteral("«Cancelar» está apagado mientras envía (%1)").arg(accion);
        else if (cancelar) {
            cerrarla([&] { return v.clic(cancelar); });
            if (mostrada(v, s.muestra))
                cancelarMuerto = QStringLiteral("«Cancelar» no la cierra mientras envía (%1)").arg(accion);
        }
    }
    COMPROBAR(s.clave, "envio:cancelar", cancelarMuerto.isEmpty(), cancelarMuerto);
    const bool cerrada = !mostrada(v, s.muestra);
    soltar.dismiss();
    v.demo.alRecibir = previo;
    v.demo.soltarRetenidas();
    b.esperarQuieto();

    QStringList faltas;
    if (!cerrada) {
        // It stays while it sends: then with its error and what was typed.
        QQuickItem *abierta = mostrada(v, s.muestra);
        if (textosCon(abierta, kMotivoRechazo()).isEmpty())
            faltas << QStringLiteral("la hoja no se cerró mientras enviaba, y no muestra el rechazo «%1»").arg(kMotivoRechazo());
        faltas += cambiosPerdidos(abierta, e.propios);
        COMPROBAR(s.clave, "envio:tardio", faltas.isEmpty(), faltas.join(QStringLiteral("; ")));
        return;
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
    // The sheet on show from here on is another: what was typed (its texts;
    // a slot or a day refused may well be gone) is read again.
    QList<Cambio> escritos = std::exchange(e, {}).propios;
    escritos.removeIf([](const Cambio &c) { return c.tipo != Control::Texto; });
    if (!aviso) {
        faltas << QStringLiteral("se cerró mientras enviaba (%1), y el rechazo «%2» no se muestra en la ventana con lo que falló")
                      .arg(accion, kMotivoRechazo());
    } else if (!reabrir) {
        faltas << QStringLiteral("el aviso «%1» no ofrece «Reabrir» lo escrito").arg(aviso->property("text").toString());
    } else if (const QStringList mudos = faltasAccesibles(reabrir->parentItem()); !mudos.isEmpty()) {
        faltas << QStringLiteral("el aviso: ") + mudos.join(QStringLiteral("; "));
    } else if (!v.tabHasta(reabrir, 40, true)) {
        // By keyboard, as the mouse's way is the window tests': last in
        // reading order, below the page, so Shift+Tab comes round to it.
        faltas << QStringLiteral("Mayús+Tab no llega a «Reabrir» del aviso «%1»").arg(aviso->property("text").toString());
    } else if (v.tecla(Qt::Key_Return), !VentanaPrueba::esperar([&] { return mostrada(v, s.muestra) != nullptr; }, Barredor::kEsperaMaxima)) {
        faltas << QStringLiteral("«Reabrir» (Tab y Enter) no vuelve a abrir la hoja");
    } else {
        b.esperarQuieto();
        QQuickItem *otra = mostrada(v, s.muestra);
        for (const QString &p : cambiosPerdidos(otra, escritos))
            faltas << QStringLiteral("«Reabrir» trae la hoja sin lo escrito: ") + p;
        if (textosCon(otra, kMotivoRechazo()).isEmpty())
            faltas << QStringLiteral("«Reabrir» trae la hoja sin el rechazo «%1»").arg(kMotivoRechazo());
    }
    COMPROBAR(s.clave, "envio:tardio", faltas.isEmpty(), faltas.join(QStringLiteral("; ")));
}

} // namespace barrido
