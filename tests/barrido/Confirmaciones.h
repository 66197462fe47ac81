#pragma once

// The checks "confirmar:…": Enter, Space and "Cancelar" on a confirmation
// change no data.

#include "Botones.h"

namespace barrido {

// The cancel button of a confirmation: the one its button box gives the
// rejecting role (whatever it says: "Seguir con la compra"), else the one
// that says it cancels.
inline QQuickItem *botonCancelar(QQuickItem *dialogo)
{
    QList<QQuickItem *> botones;
    juntar(dialogo, [](QQuickItem *i) { return i->inherits("QQuickAbstractButton"); }, botones);
    for (QQuickItem *b : std::as_const(botones))
        for (QObject *h : b->children())
            // QPlatformDialogHelper's RejectRole.
            if (h->inherits("QQuickDialogButtonBoxAttached") && h->property("buttonRole").toInt() == 1
                && cajaDeBotones(b, dialogo))
                return b;
    for (const QString &texto : {QStringLiteral("Cancelar"), QStringLiteral("Seguir editando"), QStringLiteral("No"),
                                 QStringLiteral("Ahora no")})
        for (QQuickItem *b : std::as_const(botones))
            if (b->property("text").toString() == texto)
                return b;
    return nullptr;
}

// The data a confirmation may change, now (the lists outside it).
inline FotoDatos fotoDatos(Barredor &b, const Pantalla &s)
{
    b.esperarQuieto();
    return {b.cambiosEnServidor(), filasDelTaller(), filasDeListas(b.v(), mostrada(b.v(), s.muestra)), {},
            archivosGuardados()};
}

// The same, before a key or a click: what changes in the workshop's data
// while the program comes to rest, with nothing done, is its own work.
inline FotoDatos fotoDatosAntes(Barredor &b, const Pantalla &s)
{
    const QMap<QString, QByteArray> primera = filasDelTaller();
    FotoDatos r = fotoDatos(b, s);
    for (auto it = r.taller.cbegin(); it != r.taller.cend(); ++it)
        if (primera.value(it.key()) != it.value())
            r.inquietos.insert(it.key());
    return r;
}

// Nothing changed since `antes`, once what a key or a click set going is
// done (its request answered, its popup closed, its queued calls run);
// `sigue` still shown.
inline bool nadaCambio(Barredor &b, const Pantalla &s, const FotoDatos &antes, QString &detalle)
{
    QStringList distinto;
    if (!b.esperarQuieto(QStringLiteral("la tecla o el clic en la confirmación")))
        distinto << QStringLiteral("no quedó quieta: ") + b.esperasVencidas.constLast();
    distinto += diferencias(antes, fotoDatos(b, s));
    if (!s.sigue.isEmpty() && !mostrada(b.v(), s.sigue))
        distinto << QStringLiteral("ya no se muestra «%1»").arg(s.sigue);
    if (antes.escriturasServidor != b.cambiosEnServidor()) {
        const PeticionGrabada ultima = b.v().demo.ultima();
        distinto << QStringLiteral("última: %1 %2").arg(QString::fromLatin1(ultima.metodo), ultima.ruta);
    }
    detalle = distinto.join(QStringLiteral("; "));
    return distinto.isEmpty();
}

} // namespace barrido
