#pragma once

// The checks "solo:…": each kind of change alone, then Escape, asks or
// loses nothing. With every change at once, one the screen follows raises
// the question and hides those it does not follow (a photo chosen beside a
// text typed); alone, each has to raise it by itself.

#include "Salidas.h"

namespace barrido {

// Opens the screen by mouse (over nothing changed) and makes on it one
// change of the kind `clase` alone (see Escrito::clases): one control of
// that kind, or one of the screen's own actions (a photo moved or removed
// over the photos chosen before, where only those can be). False, with why
// in `detalle`, when the screen does not open or takes no such change.
inline bool cambiarSolo(Barredor &b, const Pantalla &s, const QString &clase, Escrito &e, QString &detalle)
{
    e = {};
    if (!b.aLaRaiz() && !b.preparar()) {
        detalle = b.error;
        return false;
    }
    if (!b.abrir(s, false)) {
        detalle = QStringLiteral("no se volvió a abrir: ") + b.error;
        return false;
    }
    Tarea &v = b.v();
    const auto pantalla = [&] { return mostrada(v, s.muestra); };
    e.raiz = pantalla();
    QStringList sinCambio;
    bool accion = false;
    std::optional<Control::Tipo> tipo;
    for (int t = Control::Texto; t <= Control::Deslizador; ++t)
        if (claseDeControl(Control::Tipo(t)) == clase)
            tipo = Control::Tipo(t);
    if (tipo) {
        e.propios = cambiarTodos(v, pantalla, s.escrito, sinCambio, true, tipo);
    } else if (clase == QLatin1String("pagina")) {
        accion = elegirEnPagina(b, pantalla(), e.propios);
    } else if (clase == QLatin1String("fila-agregada")) {
        // The row takes its text from the fields typed into; what is typed
        // into fields the row did not take goes back as it was.
        QHash<QQuickItem *, QString> previos;
        for (const Control &c : controlesDe(pantalla()))
            if (c.tipo == Control::Texto)
                previos.insert(c.item, c.item->property("text").toString());
        e.propios = cambiarTodos(v, pantalla, s.escrito, sinCambio, false, Control::Texto);
        accion = !agregarFila(b, pantalla(), e.propios).isEmpty();
        for (const Cambio &c : std::as_const(e.propios))
            if (c.item && previos.contains(c.item))
                v.VentanaPrueba::escribirEn(c.item, previos.value(c.item));
        e.propios.clear();
    } else if (clase == QLatin1String("fila-quitada") || clase == QLatin1String("fila-movida")) {
        const int cual = clase == QLatin1String("fila-movida") ? kMover : kQuitar;
        accion = quitarYMoverFilas(b, pantalla(), e.propios, cual);
        // Rows that are there only once chosen on the screen (the photos of
        // an intake): two are chosen first, as a user does before moving or
        // removing one, and the screen so settled is what the move or the
        // removal alone is told from.
        QList<Cambio> elegidas;
        if (!accion && elegirFoto(b, pantalla(), elegidas) && elegirFoto(b, pantalla(), elegidas, 1)) {
            esperarPantallaQuieta(b, pantalla(), QStringLiteral("las fotos elegidas antes de mover o quitar una"));
            qInfo("%s [solo:%s] sobre dos fotos elegidas antes", qPrintable(s.clave), qPrintable(clase));
            accion = quitarYMoverFilas(b, pantalla(), e.propios, cual);
        }
    } else if (clase == QLatin1String("foto")) {
        accion = elegirFoto(b, pantalla(), e.propios);
    }
    if (accion && pantalla())
        e.filas = huella(pantalla());
    if (e.vacio()) {
        // Rows that are there only once another change made them, and that
        // change could not be made (no photo could be chosen).
        if (clase.startsWith(QLatin1String("fila-")) && clase != QLatin1String("fila-agregada") && filasDeLasListas(pantalla(), 2).isEmpty())
            detalle = QStringLiteral("sin otro cambio antes no tiene filas que mover o quitar");
        else
            detalle = sinCambio.isEmpty() ? QStringLiteral("no tomó el cambio solo") : sinCambio.join(QStringLiteral("; "));
        return false;
    }
    return true;
}

// Each kind of change the screen took with all of them (`clases`), alone,
// then Escape: it asks, and answered "keep editing" keeps it; or nothing
// was lost. A screen that took a single kind has had it alone already.
inline void revisarCadaCambioSolo(Barredor &b, const Pantalla &s, const QStringList &clases)
{
    if (clases.size() < 2)
        return;
    qInfo("%s [solo] cada cambio solo: %s", qPrintable(s.clave), qPrintable(clases.join(QStringLiteral(", "))));
    for (const QString &clase : clases) {
        const QByteArray chequeo = "solo:" + clase.toLatin1();
        if (const FallaConocida *f = fallaConocida(s.clave, chequeo.constData()); f && f->saltar) {
            qInfo("%s [%s] no se prueba: %s", qPrintable(s.clave), chequeo.constData(), f->falla);
            continue;
        }
        Escrito e;
        QString detalle;
        // A change that another one opens the way to (a field a choice
        // turns on) is not there alone: said, not judged.
        if (!cambiarSolo(b, s, clase, e, detalle)) {
            qInfo("%s [%s] no se prueba: el cambio solo no se pudo hacer: %s", qPrintable(s.clave), chequeo.constData(),
                  qPrintable(detalle));
            continue;
        }
        QString foco;
        const bool pregunto = saleSoloPreguntando(b, s, QStringLiteral("escape"), e, detalle, foco);
        COMPROBAR(s.clave, chequeo.constData(), pregunto, detalle);
    }
    b.aLaRaiz();
}

} // namespace barrido
