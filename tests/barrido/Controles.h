#pragma once

// What a screen holds that the user can change, found in its item tree (no
// row names it): text fields and areas, pickers, check boxes and switches,
// number boxes, the day picker. The sweep changes one of each kind the way a
// user does (typing, choosing in the list, a click, a step of the number's
// arrow, a day in the calendar), and reads
// them back after a way out to see whether the change was kept. And what a
// confirmation may change: the dealership server's writes, the rows of the
// workshop's store, the rows of the lists on show.

#include "Barrido.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <optional>

namespace barrido {

// Whether `item` is made from our QML type `tipo` ("CampoBusqueda").
inline bool esDelTipo(const QQuickItem *item, const char *tipo)
{
    const QByteArray prefijo = QByteArray(tipo) + "_QML";
    for (const QMetaObject *m = item->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).startsWith(prefijo))
            return true;
    return false;
}

// Whether an item between `item` and `raiz` (neither included) satisfies `cumple`.
inline bool bajoUno(const QQuickItem *item, const QQuickItem *raiz, const std::function<bool(const QQuickItem *)> &cumple)
{
    for (const QQuickItem *a = item->parentItem(); a && a != raiz; a = a->parentItem())
        if (cumple(a))
            return true;
    return false;
}

struct Control
{
    enum Tipo { Texto, Eleccion, Casilla, Numero, Dia };
    Tipo tipo;
    QPointer<QQuickItem> item;
};

inline QString nombreDeTipo(Control::Tipo t)
{
    switch (t) {
    case Control::Texto:
        return QStringLiteral("texto");
    case Control::Eleccion:
        return QStringLiteral("elección");
    case Control::Casilla:
        return QStringLiteral("casilla");
    case Control::Numero:
        return QStringLiteral("número");
    case Control::Dia:
        return QStringLiteral("día");
    }
    return {};
}

// The kind of editable control `i` is, inside the screen `raiz`; none for
// what does not hold the screen's data (a search field, a list's rows, the
// parts of a picker or of a number box, such as the field a number is
// typed in: the box holds the value).
inline std::optional<Control::Tipo> tipoDeControl(const QQuickItem *i, const QQuickItem *raiz)
{
    if (!i->isEnabled())
        return std::nullopt;
    const auto enLista = [](const QQuickItem *a) { return a->inherits("QQuickItemView"); };
    const auto enSelector = [](const QQuickItem *a) {
        return a->inherits("QQuickComboBox") || a->inherits("QQuickSpinBox") || esDelTipo(a, "SelectorDia");
    };
    if (i->objectName() == QLatin1String("botonDia"))
        return Control::Dia;
    if (bajoUno(i, raiz, enSelector))
        return std::nullopt;
    if (esCampo(i))
        return esDelTipo(i, "CampoBusqueda") ? std::nullopt : std::optional(Control::Texto);
    if (bajoUno(i, raiz, enLista))
        return std::nullopt;
    if (i->inherits("QQuickComboBox") && i->property("count").toInt() > 1)
        return Control::Eleccion;
    if (i->inherits("QQuickSwitch") || i->inherits("QQuickCheckBox"))
        return Control::Casilla;
    if (i->inherits("QQuickSpinBox") && i->property("from") != i->property("to"))
        return Control::Numero;
    return std::nullopt;
}

// Every editable control shown under `raiz`, in the item tree's order.
inline QList<Control> controlesDe(QQuickItem *raiz)
{
    QList<QQuickItem *> items;
    juntar(raiz, [raiz](QQuickItem *i) { return tipoDeControl(i, raiz).has_value(); }, items);
    QList<Control> r;
    for (QQuickItem *i : std::as_const(items))
        r.append({*tipoDeControl(i, raiz), i});
    return r;
}

inline QString nombreDeControl(const QQuickItem *i)
{
    const QString accesible = VentanaPrueba::nombreAccesible(i);
    if (!i->objectName().isEmpty())
        return i->objectName();
    return accesible.section(QLatin1Char(':'), 0, 0);
}

inline QVariant valorDe(const Control &c)
{
    if (!c.item)
        return {};
    switch (c.tipo) {
    case Control::Texto:
        return c.item->property("text");
    case Control::Eleccion:
        return c.item->property("currentText");
    case Control::Casilla:
        return c.item->property("checked");
    case Control::Numero:
        return c.item->property("value");
    case Control::Dia:
        return VentanaPrueba::nombreAccesible(c.item);
    }
    return {};
}

// One control changed: which (its kind, its name, its place among those of
// its kind) and the value it was given.
struct Cambio
{
    Control::Tipo tipo;
    QString nombre;
    int indice = 0;
    QVariant valor;
    QPointer<QQuickItem> item; // while the screen lives
};

inline QString describirCambio(const Cambio &c)
{
    return QStringLiteral("%1 «%2» = «%3»").arg(nombreDeTipo(c.tipo), c.nombre, c.valor.toString().left(40));
}

// The control a change was made to, found again under `raiz` (after the
// screen was opened again): by its name, else by its place.
inline Control controlDelCambio(QQuickItem *raiz, const Cambio &cambio)
{
    // The same control, on the same screen (also under a page on top).
    if (cambio.item && VentanaPrueba::dentroDe(cambio.item, raiz))
        return {cambio.tipo, cambio.item};
    QList<Control> mismos;
    for (const Control &c : controlesDe(raiz))
        if (c.tipo == cambio.tipo)
            mismos << c;
    QList<Control> conNombre;
    for (const Control &c : std::as_const(mismos))
        if (!cambio.nombre.isEmpty() && nombreDeControl(c.item) == cambio.nombre)
            conNombre << c;
    if (conNombre.size() == 1)
        return conNombre.constFirst();
    return mismos.value(cambio.indice, Control{cambio.tipo, nullptr});
}

// Whether a control holds `valor` still: a number or an amount the field
// has since written out in its own format ("12345" as "12,345" or
// "$12,345.00") is the same.
inline bool mismoValor(Control::Tipo tipo, const QVariant &ahora, const QVariant &valor)
{
    if (ahora == valor)
        return true;
    if (tipo != Control::Texto)
        return false;
    static const QRegularExpression formato(QStringLiteral("[\\s,$\\x{00a0}]"));
    bool a = false;
    bool b = false;
    const double x = ahora.toString().remove(formato).toDouble(&a);
    const double y = valor.toString().remove(formato).toDouble(&b);
    return a && b && x == y;
}

// The changes not kept under `raiz`, described; empty when all are.
inline QStringList cambiosPerdidos(QQuickItem *raiz, const QList<Cambio> &cambios)
{
    QStringList r;
    for (const Cambio &c : cambios) {
        const Control control = raiz ? controlDelCambio(raiz, c) : Control{c.tipo, nullptr};
        if (!control.item)
            r << describirCambio(c) + QStringLiteral(": ya no se muestra");
        else if (!mismoValor(c.tipo, valorDe(control), c.valor))
            r << describirCambio(c) + QStringLiteral(": ahora «%1»").arg(valorDe(control).toString().left(40));
    }
    return r;
}

// Changes `c` as a user does; the value it holds then, or nothing when it
// did not change (the reason in `detalle`).
inline std::optional<QVariant> cambiar(Tarea &v, const Control &c, const QString &escrito, QString &detalle)
{
    QPointer<QQuickItem> item = c.item;
    const QVariant antes = valorDe(c);
    if (!item || !v.desplazarHasta(item)) {
        detalle = QStringLiteral("no se trae a la vista");
        return std::nullopt;
    }
    switch (c.tipo) {
    case Control::Texto: {
        // What a field accepts: the row's text, else digits, else a word.
        for (const QString &texto : {escrito, QStringLiteral("12345"), QStringLiteral("Barrido")}) {
            if (!item || !v.VentanaPrueba::escribirEn(item, texto))
                break;
            if (item->property("text") != antes && !item->property("text").toString().isEmpty())
                return item->property("text");
        }
        detalle = QStringLiteral("no acepta lo escrito: ") + v.ultimoError;
        return std::nullopt;
    }
    case Control::Eleccion: {
        QObject *lista = item->property("popup").value<QObject *>();
        if (!v.clic(item) || !lista || !VentanaPrueba::esperar([&] { return lista->property("opened").toBool(); }, 3000)) {
            detalle = QStringLiteral("su lista no se abre");
            return std::nullopt;
        }
        const int otro = item->property("currentIndex").toInt() == 0 ? 1 : 0;
        QQuickItem *vista = lista->property("contentItem").value<QQuickItem *>();
        QQuickItem *fila = nullptr;
        VentanaPrueba::esperar([&] { return (fila = VentanaPrueba::filaEn(vista, otro)) != nullptr; }, 3000);
        if (!fila || !v.desplazarHasta(fila) || !v.clic(fila)) {
            detalle = QStringLiteral("no se elige la opción %1").arg(otro + 1);
            return std::nullopt;
        }
        break;
    }
    case Control::Casilla:
        if (!v.clic(item)) {
            detalle = v.ultimoError;
            return std::nullopt;
        }
        break;
    case Control::Numero: {
        // One step up, or down from the top: a click on that arrow.
        const bool arriba = item->property("value").toInt() < item->property("to").toInt();
        QObject *boton = item->property(arriba ? "up" : "down").value<QObject *>();
        QQuickItem *flecha = boton ? boton->property("indicator").value<QQuickItem *>() : nullptr;
        if (!flecha || !v.clic(flecha)) {
            detalle = QStringLiteral("no se pulsa su flecha: ") + v.ultimoError;
            return std::nullopt;
        }
        break;
    }
    case Control::Dia: {
        QQuickItem *selector = item->parentItem();
        while (selector && !esDelTipo(selector, "SelectorDia"))
            selector = selector->parentItem();
        if (!selector) {
            detalle = QStringLiteral("sin su selector");
            return std::nullopt;
        }
        const QDate dia = selector->property("fecha").toDate();
        const QDate maximo = selector->property("maximo").toDate();
        const QDate otro = dia.addDays(1) <= maximo ? dia.addDays(1) : dia.addDays(-1);
        if (!v.elegirDia(selector->property("etiqueta").toString(), otro)) {
            detalle = v.ultimoError;
            return std::nullopt;
        }
        break;
    }
    }
    // A list of settings made again by the change holds a new control of
    // the same name.
    const QString nombre = c.item ? c.item->objectName() : QString();
    const auto actual = [&]() -> QVariant {
        if (!item && !nombre.isEmpty())
            item = v.buscar(nombre);
        return item ? valorDe({c.tipo, item}) : QVariant();
    };
    VentanaPrueba::esperar([&] { return actual().isValid() && actual() != antes; }, 2000);
    if (!actual().isValid() || actual() == antes) {
        detalle = QStringLiteral("su valor no cambió");
        return std::nullopt;
    }
    return actual();
}

// Changes the first control of each kind under `pantalla()`; the
// changes made, and in `faltas` the controls that did not take one.
inline QList<Cambio> cambiarUnoDeCadaTipo(Tarea &v, const std::function<QQuickItem *()> &pantalla,
                                          const QString &escrito, QStringList &faltas)
{
    QList<Cambio> hechos;
    for (Control::Tipo tipo : {Control::Texto, Control::Eleccion, Control::Casilla, Control::Numero, Control::Dia}) {
        QQuickItem *raiz = pantalla();
        if (!raiz)
            break;
        QList<Control> mismos;
        for (const Control &c : controlesDe(raiz))
            if (c.tipo == tipo)
                mismos << c;
        if (mismos.isEmpty())
            continue;
        const Control c = mismos.constFirst();
        const QString nombre = nombreDeControl(c.item);
        QString detalle;
        const std::optional<QVariant> valor = cambiar(v, c, escrito, detalle);
        if (valor)
            hechos.append({tipo, nombre, 0, *valor, c.item});
        else
            faltas << QStringLiteral("%1 «%2»: %3").arg(nombreDeTipo(tipo), nombre, detalle);
    }
    // What the screen holds once all are made (a day chosen empties the
    // hour chosen for another day): that is what must be kept.
    QList<Cambio> finales;
    for (Cambio &c : hechos) {
        if (c.item)
            c.valor = valorDe({c.tipo, c.item});
        if (c.valor.isValid())
            finales << c;
    }
    return finales;
}

// --- What a confirmation may change -----------------------------------------

// Every table of every workshop store of this run (each SQLite file under
// the workshops' folder), read by a connection of its own: what is
// committed. `leer` is given each table's name and its rows.
inline void recorrerTaller(const std::function<void(const QString &, QSqlQuery &)> &leer)
{
    QDirIterator it(Varteko::Sesion::carpetaBase(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        if (ruta.endsWith(QLatin1String("-wal")) || ruta.endsWith(QLatin1String("-shm")) || !f.open(QIODevice::ReadOnly)
            || !f.read(16).startsWith("SQLite format 3"))
            continue;
        const QString conexion = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
            db.setDatabaseName(ruta);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            if (db.open()) {
                QSqlQuery tablas(db);
                tablas.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
                QStringList nombres;
                while (tablas.next())
                    nombres << tablas.value(0).toString();
                for (const QString &tabla : std::as_const(nombres)) {
                    QSqlQuery filas(db);
                    filas.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(tabla));
                    leer(QFileInfo(ruta).fileName() + QLatin1Char('/') + tabla, filas);
                }
            }
        }
        QSqlDatabase::removeDatabase(conexion);
    }
}

// One fingerprint per table of the workshop's stores, and one per other
// file of the workshops' folder (its settings, its documents).
inline QMap<QString, QByteArray> filasDelTaller()
{
    QMap<QString, QByteArray> r;
    QDirIterator archivos(Varteko::Sesion::carpetaBase(), QDir::Files, QDirIterator::Subdirectories);
    while (archivos.hasNext()) {
        const QString ruta = archivos.next();
        QFile f(ruta);
        if (ruta.endsWith(QLatin1String("-wal")) || ruta.endsWith(QLatin1String("-shm")) || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray inicio = f.read(16);
        // The upload's own record, written as it goes.
        if (inicio.startsWith("SQLite format 3") || QFileInfo(ruta).fileName().startsWith(QLatin1String("Sincronizacion")))
            continue;
        QCryptographicHash huella(QCryptographicHash::Sha256);
        huella.addData(inicio);
        huella.addData(&f);
        r.insert(ruta.mid(Varteko::Sesion::carpetaBase().size()), huella.result());
    }
    recorrerTaller([&](const QString &tabla, QSqlQuery &filas) {
        QCryptographicHash huella(QCryptographicHash::Sha256);
        // Not the keys the upload gives each record in the background.
        while (filas.next())
            for (int c = 0; c < filas.record().count(); ++c)
                if (filas.record().fieldName(c) != QLatin1String("claveApp"))
                    huella.addData(filas.value(c).toString().toUtf8() + '\x1f');
        r.insert(tabla, huella.result());
    });
    return r;
}

// Every text value of the workshop's stores, and the text of its other
// files (its settings).
inline QStringList textosDelTaller()
{
    QStringList r;
    QDirIterator archivos(Varteko::Sesion::carpetaBase(), {QStringLiteral("*.json")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (archivos.hasNext()) {
        QFile f(archivos.next());
        if (f.open(QIODevice::ReadOnly))
            r << QString::fromUtf8(f.readAll());
    }
    recorrerTaller([&](const QString &, QSqlQuery &filas) {
        while (filas.next())
            for (int c = 0; c < filas.record().count(); ++c)
                if (filas.value(c).typeId() == QMetaType::QString)
                    r << filas.value(c).toString();
    });
    return r;
}

// What the data looks like now: the server's writes, the store's rows, the
// row counts of the lists on show outside the confirmation `fuera`.
struct FotoDatos
{
    int escriturasServidor = 0;
    QMap<QString, QByteArray> taller;
    QStringList listas;
    // What the workshop writes on its own meanwhile (its uploads' records):
    // not judged.
    QSet<QString> inquietos;
};

inline QStringList filasDeListas(const VentanaPrueba &v, const QQuickItem *fuera)
{
    QList<QQuickItem *> vistas;
    juntar(v.ventana->contentItem(), [fuera](QQuickItem *i) {
        return i->inherits("QQuickItemView") && !(fuera && VentanaPrueba::dentroDe(i, fuera));
    }, vistas);
    QStringList r;
    for (QQuickItem *l : std::as_const(vistas))
        r << QStringLiteral("%1: %2 filas").arg(describir(l)).arg(l->property("count").toInt());
    return r;
}

// What differs between two pictures of the data; empty when nothing does.
inline QStringList diferencias(const FotoDatos &antes, const FotoDatos &despues)
{
    QStringList r;
    if (antes.escriturasServidor != despues.escriturasServidor)
        r << QStringLiteral("el servidor recibió %1 cambio(s)").arg(despues.escriturasServidor - antes.escriturasServidor);
    for (auto it = despues.taller.cbegin(); it != despues.taller.cend(); ++it)
        if (antes.taller.value(it.key()) != it.value() && !antes.inquietos.contains(it.key()))
            r << QStringLiteral("los datos del taller cambiaron: ") + it.key();
    for (const QString &lista : antes.listas)
        if (!despues.listas.contains(lista))
            r << QStringLiteral("la lista cambió: ") + lista;
    return r;
}

} // namespace barrido
