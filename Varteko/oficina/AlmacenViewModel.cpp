/*
 * Backs the stock screens: the searchable article list, one article edited field by field, and the
 * forms that create an article, book an entry or take stock for an order. The view models that
 * show stored data read it in recargar through leerCon, keep a copy in members and signal QML,
 * which reads text and figures built from that copy. Writes go through guardarCon or
 * guardarUnaVez; changes to an existing article re-read it inside the saving function, so stock
 * moved elsewhere in the meantime is not overwritten with the copy on screen. Quantities cross to
 * QML as thousandths and money as cents, both as doubles.
 */
#include "AlmacenViewModel.h"

#include "Cifras.h"
#include "TextoOficina.h"
#include "TextoAcotado.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace Varteko {

QStringList unidadesAlmacen()
{
    // The order here is the order of the pickers, whose indiceUnidad is a position in this list. A
    // new unit that needs a plural also needs an entry in unidadEnNumero.
    return {QStringLiteral("pza"),   QStringLiteral("litro"), QStringLiteral("galón"), QStringLiteral("juego"),
            QStringLiteral("kit"),   QStringLiteral("metro"), QStringLiteral("kg")};
}

QString unidadEnNumero(const QString &unidad, bool una)
{
    // Abbreviations ("pza", "kg") and units this list does not know stay as written.
    static const QHash<QString, QString> plurales{
        {QStringLiteral("litro"), QStringLiteral("litros")}, {QStringLiteral("galón"), QStringLiteral("galones")},
        {QStringLiteral("juego"), QStringLiteral("juegos")}, {QStringLiteral("kit"), QStringLiteral("kits")},
        {QStringLiteral("metro"), QStringLiteral("metros")}};
    // The lookup is by exact text: "litro" becomes "litros", but "Litro" is not found and comes
    // back as it is.
    return una ? unidad : plurales.value(unidad, unidad);
}

QString cantidadConUnidad(Cantidad cantidad, const QString &unidad)
{
    const QString cifra = formatoNumero(cantidad.aDouble());
    if (unidad.isEmpty())
        return cifra;
    // The singular needs exactly 1000 thousandths. Amounts such as 0, 0.5 or 1.001 take the
    // plural, so half a set reads "juegos".
    return cifra + QLatin1Char(' ') + unidadEnNumero(unidad, cantidad.enMilesimas() == 1000);
}

QString textoExistencia(const ArticuloAlmacen &a)
{
    // Just the name is shortened to the row length; the quantity after it is added whole.
    return textoAcotado(a.nombre, kLargoFila) + QStringLiteral(" (") + cantidadConUnidad(a.existencia, a.unidad)
           + QLatin1Char(')');
}

// ---------------------------------------------------------------------------

void FilasArticulos::poner(QList<ArticuloAlmacen> filas)
{
    // The same articles again (a save elsewhere): updated in place, the rows kept.
    if (ponerEnSuLugar(m_filas, std::move(filas), [](const ArticuloAlmacen &a) { return a.id; }, kSiempreCambia,
                       Cambio::mismasOReinicia))
        emit cantidadChanged();
}

QVariant FilasArticulos::data(const QModelIndex &indice, int rol) const
{
    // A row past the end gives an empty value, because at() requires an index inside the list.
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    const ArticuloAlmacen &a = m_filas.at(indice.row());
    switch (rol) {
    case IdRol:
        return a.id;
    case NombreRol:
        return textoAcotado(a.nombre, kLargoFila);
    case CodigoRol:
        return textoAcotado(a.codigo, kLargoFila);
    case ExistenciaRol:
        return cantidadConUnidad(a.existencia, a.unidad);
    case MinimoRol:
        return QStringLiteral("mín. ") + formatoNumero(a.minimo.aDouble());
    case BajoMinimoRol:
        return a.bajoMinimo();
    }
    return {};
}

QHash<int, QByteArray> FilasArticulos::roleNames() const
{
    // The QML delegates bind to these names, so renaming one here breaks them without a compile
    // error. The id is exposed as articuloId because QML keeps "id" for naming objects.
    return {{IdRol, "articuloId"},       {NombreRol, "nombre"},   {CodigoRol, "codigo"},
            {ExistenciaRol, "existencia"}, {MinimoRol, "minimo"}, {BajoMinimoRol, "bajoMinimo"}};
}

// ---------------------------------------------------------------------------

AlmacenViewModel::AlmacenViewModel(QObject *parent)
    : VistaOficina(parent), m_porSurtir(new FilasArticulos(this)), m_todos(new FilasArticulos(this))
{
}

void AlmacenViewModel::setBusqueda(const QString &b)
{
    if (m_busqueda == b)
        return;
    // Stored before the signal and the filtering, since both read m_busqueda. The search works on
    // the articles already in memory and does not go back to the store.
    m_busqueda = b;
    emit busquedaChanged();
    aplicarBusqueda();
}

QList<ArticuloAlmacen> AlmacenViewModel::filtrar(const QList<ArticuloAlmacen> &articulos, const QString &busqueda)
{
    const QString q = recortarEspacios(busqueda).toLower();
    // With nothing to search for, the list is returned as it came; Qt's shared containers make
    // that cheap, with no article copied.
    if (q.isEmpty())
        return articulos;
    QList<ArticuloAlmacen> r;
    for (const ArticuloAlmacen &a : articulos)
        if (a.nombre.toLower().contains(q) || a.codigo.toLower().contains(q))
            r.append(a);
    return r;
}

void AlmacenViewModel::aplicarBusqueda()
{
    // Both lists come from the same filtered result, so a search narrows the two together, and an
    // article at or below its minimum appears in both.
    QList<ArticuloAlmacen> filtrados = filtrar(m_articulos, m_busqueda);
    QList<ArticuloAlmacen> bajos;
    // Read through a const view: the list is still shared with every article read.
    for (const ArticuloAlmacen &a : std::as_const(filtrados))
        if (a.bajoMinimo())
            bajos.append(a);
    // The low articles are collected before filtrados is moved away on the next line; after that
    // move its contents can no longer be relied on.
    m_porSurtir->poner(std::move(bajos));
    m_todos->poner(std::move(filtrados));
}

void AlmacenViewModel::recargar()
{
    // Filled through a local that starts empty: if the read brings nothing, the screen shows no
    // articles instead of keeping the previous ones.
    QList<ArticuloAlmacen> articulos;
    leerCon([&](AlmacenTaller &a) { articulos = a.articulos(); });
    // The new list has to be in place before aplicarBusqueda, which filters m_articulos, and
    // before datosChanged, on which vacio and valorInventario are read again. Since vacio looks at
    // the unfiltered list, a search without matches does not make the stock count as empty.
    m_articulos = std::move(articulos);
    aplicarBusqueda();
    emit datosChanged();
}

QString AlmacenViewModel::valorInventario() const
{
    std::optional<Dinero> total = Dinero();
    // Runs over m_articulos, not the filtered rows, so typing a search leaves the value unchanged.
    // Articles at 0 or below are skipped: a stock of -2 takes nothing off the total.
    for (const ArticuloAlmacen &a : m_articulos)
        if (a.existencia > Cantidad())
            acumular(total, importeLinea(a.existencia, a.costoUnitario));
    return textoDinero(total);
}

QString AlmacenViewModel::preguntaEliminar(double idQml) const
{
    // QML numbers are doubles, which hold whole ids exactly up to 2^53.
    const qint64 id = qint64(idQml);
    // An empty text means there is no question to ask: no store is open, the article no longer
    // exists, or reading it threw ErrorTaller.
    if (!almacen())
        return {};
    try {
        const auto a = almacen()->articulo(id);
        if (!a)
            return {};
        const qsizetype n = almacen()->movimientosDeArticulo(id).size();
        // The name is put in before the movement clause is appended, and the count is formatted in
        // its own literal. A name that itself contains "%1" is therefore not replaced by the
        // count.
        QString t = QStringLiteral("Se eliminará «%1»").arg(a->nombre);
        if (n == 1)
            t += QStringLiteral(" con su movimiento");
        else if (n > 1)
            t += QStringLiteral(" con sus %1 movimientos").arg(n);
        return t + QStringLiteral(". Sus compras se conservan sin artículo.");
    } catch (const ErrorTaller &) {
        return {};
    }
}

bool AlmacenViewModel::eliminar(double idQml)
{
    const qint64 id = qint64(idQml);
    return guardarCon([id](AlmacenTaller &a) { a.eliminarArticulo(id); },
                      QStringLiteral("No se pudo eliminar el artículo."));
}

// ---------------------------------------------------------------------------

void ArticuloDetalleViewModel::setArticuloId(qint64 id)
{
    if (m_id == id)
        return;
    m_id = id;
    // The pending changes are functions that carry no article id. Left in the map, they would be
    // applied to the article opened next, so whoever wants them kept has to call
    // escribirPendientes before switching.
    m_pendientes.clear();
    emit articuloIdChanged();
    recargar();
}

void ArticuloDetalleViewModel::mostrar()
{
    // Starts again from the stored copy and lays the pending changes over it. With "Filtro" stored
    // and "Filtro A" pending, the field shows "Filtro A" while m_articulo still says "Filtro". No
    // signal is sent here; the callers emit datosChanged afterwards.
    m_mostrado = m_articulo;
    if (m_mostrado)
        for (const auto &campo : std::as_const(m_pendientes))
            campo(*m_mostrado);
}

QString ArticuloDetalleViewModel::existencia() const
{
    // Uses the stored article and not the one shown, so a unit still pending does not appear
    // beside the stock.
    return m_articulo ? cantidadConUnidad(m_articulo->existencia, m_articulo->unidad) : QString();
}

QStringList ArticuloDetalleViewModel::unidades() const
{
    QStringList u = unidadesAlmacen();
    // Without this, indiceUnidad would be -1 for an article stored with a unit outside the list. A
    // unit such as "caja" goes after the seven offered and gets index 7.
    if (m_mostrado && !m_mostrado->unidad.isEmpty() && !u.contains(m_mostrado->unidad))
        u.append(m_mostrado->unidad);
    return u;
}

void ArticuloDetalleViewModel::recargar()
{
    std::optional<ArticuloAlmacen> articulo;
    QList<MovimientoAlmacen> movs;
    QList<Compra> compras;
    // With an id of 0 or less nothing is read, and the empty locals clear whatever the previous
    // article left on screen.
    if (m_id > 0)
        leerCon([&](AlmacenTaller &a) {
            articulo = a.articulo(m_id);
            if (articulo) {
                movs = a.movimientosDeArticulo(m_id);
                compras = a.comprasDeArticulo(m_id);
            }
        });
    m_articulo = articulo;
    // Must follow the assignment of m_articulo. Changes still pending are laid over the fresh
    // data, so a reload does not lose what was typed.
    mostrar();
    // Newest first; movements of the same moment keep their stored order.
    std::sort(movs.begin(), movs.end(), [](const MovimientoAlmacen &x, const MovimientoAlmacen &y) { return x.id < y.id; });
    // The stable sort preserves the id order made just above when dates are equal: ids 4 and 5 at
    // 10:00 and id 6 at 11:00 come out as 6, 4, 5.
    std::stable_sort(movs.begin(), movs.end(),
                     [](const MovimientoAlmacen &x, const MovimientoAlmacen &y) { return x.fecha > y.fecha; });
    m_movimientos.clear();
    for (const MovimientoAlmacen &m : movs) {
        // The sign decides the direction: above 0 is an entry, shown with a plus, and 0 or below
        // an exit. The generic title is used when the movement has no note.
        const bool entra = m.cantidad > Cantidad();
        m_movimientos.append(QVariantMap{
            {QStringLiteral("titulo"), !m.nota.isEmpty() ? m.nota : entra ? QStringLiteral("Entrada") : QStringLiteral("Salida")},
            {QStringLiteral("fecha"), formatoFechaHora(m.fecha)},
            {QStringLiteral("cantidad"), (entra ? QStringLiteral("+") : QString()) + formatoNumero(m.cantidad.aDouble())},
            {QStringLiteral("entrada"), entra}});
    }
    int enCamino = 0;
    // An optional, because the sum may not fit; the text below then says so instead of showing a
    // partial figure.
    std::optional<Cantidad> suma = Cantidad();
    for (const Compra &c : std::as_const(compras)) {
        if (c.articuloId != m_id)
            continue;
        const EstadoCompra e = c.estado();
        if (e == EstadoCompra::porPedir || e == EstadoCompra::pedida) {
            ++enCamino;
            acumular(suma, c.cantidad);
        }
    }
    // Without an article there is no unit to write the sum with, so the text stays empty. Two
    // purchases of 3 and 2 "juego" give "2 compras en camino: 5 juegos".
    m_enCamino = enCamino == 0 || !m_articulo
                     ? QString()
                     : QString::number(enCamino)
                           + (enCamino == 1 ? QStringLiteral(" compra en camino: ") : QStringLiteral(" compras en camino: "))
                           + (suma ? cantidadConUnidad(*suma, m_articulo->unidad) : textoNoCabe());
    emit datosChanged();
}

bool ArticuloDetalleViewModel::cambiar(const QString &clave, const std::function<void(ArticuloAlmacen &)> &campo)
{
    // One entry per field: a second change of the same field replaces the first. Changes to other
    // fields left by an earlier failure are written along with this one.
    m_pendientes.insert(clave, campo);
    return escribirPendientes();
}

bool ArticuloDetalleViewModel::escribirPendientes()
{
    if (m_pendientes.isEmpty())
        return true;
    // The saving function works on copies, so a reload or a change of article while saving cannot
    // alter what is being written, or to which article.
    const qint64 id = m_id;
    const auto pendientes = m_pendientes;
    const bool ok = guardarCon(
        [&](AlmacenTaller &a) {
            // Read again so that the fields without a pending change keep what the store holds
            // now, such as stock raised by an entry since this screen loaded.
            std::optional<ArticuloAlmacen> art = a.articulo(id);
            if (!art)
                throw ErrorTaller(QStringLiteral("El artículo ya no existe."));
            for (const auto &campo : pendientes)
                campo(*art);
            a.guardar(*art);
        },
        QStringLiteral("No se pudo guardar el artículo."));
    // Written, the store's reload shows it; not written, the fields keep
    // what was typed and it stays pending.
    if (ok)
        m_pendientes.clear();
    // Needed after either outcome: cambiar puts the new value in the map alone, so after a failed
    // write this is what brings it to the fields.
    mostrar();
    emit datosChanged();
    return ok;
}

namespace {
std::optional<qint64> entero(double v)
{
    // The range is checked before rounding, because llround has no defined result for NaN or for
    // values outside its type. Negatives are refused even when they would round to 0, such as
    // -0.4; 1999.6 becomes 2000.
    if (!std::isfinite(v) || v < 0 || v > 1e13)
        return std::nullopt;
    return qint64(std::llround(v));
}
} // namespace

bool ArticuloDetalleViewModel::cambiarNombre(const QString &v)
{
    // Compared with the value shown, not the stored one: with "B" pending over a stored "A",
    // typing "A" again counts as a change and replaces the pending one.
    if (!m_mostrado || m_mostrado->nombre == v)
        return true;
    return cambiar(QStringLiteral("nombre"), [v](ArticuloAlmacen &a) { a.nombre = v; });
}

bool ArticuloDetalleViewModel::cambiarCodigo(const QString &v)
{
    if (!m_mostrado || m_mostrado->codigo == v)
        return true;
    return cambiar(QStringLiteral("codigo"), [v](ArticuloAlmacen &a) { a.codigo = v; });
}

bool ArticuloDetalleViewModel::cambiarUnidad(const QString &v)
{
    // An empty unit is ignored and reported as success, so a picker without a selection cannot
    // erase the unit.
    if (!m_mostrado || m_mostrado->unidad == v || v.isEmpty())
        return true;
    return cambiar(QStringLiteral("unidad"), [v](ArticuloAlmacen &a) { a.unidad = v; });
}

bool ArticuloDetalleViewModel::cambiarMinimo(double milesimas)
{
    const auto v = entero(milesimas);
    // One return for two cases: false for a figure entero refused, true when there is nothing to
    // write. On a minimum of 2.5, receiving 2500 gives true without a write, and -1 gives false.
    // Testing v comes before reading *v.
    if (!m_mostrado || !v || *v == m_mostrado->minimo.enMilesimas())
        return bool(v);
    return cambiar(QStringLiteral("minimo"), [m = *v](ArticuloAlmacen &a) { a.minimo = Cantidad::milesimas(m); });
}

bool ArticuloDetalleViewModel::cambiarCosto(double centavos)
{
    const auto v = entero(centavos);
    // In cents: 12550 is 125.50. As in cambiarMinimo, false means an unusable figure, not an
    // unchanged one.
    if (!m_mostrado || !v || *v == m_mostrado->costoUnitario.enCentavos())
        return bool(v);
    return cambiar(QStringLiteral("costo"), [c = *v](ArticuloAlmacen &a) { a.costoUnitario = Dinero::centavos(c); });
}

bool ArticuloDetalleViewModel::cambiarPrecio(double centavos)
{
    const auto v = entero(centavos);
    if (!m_mostrado || !v || *v == m_mostrado->precioVenta.enCentavos())
        return bool(v);
    // Kept under its own key, so a cost and a price can be pending at the same time.
    return cambiar(QStringLiteral("precio"), [c = *v](ArticuloAlmacen &a) { a.precioVenta = Dinero::centavos(c); });
}

// ---------------------------------------------------------------------------

bool ArticuloFormViewModel::puedeGuardar() const
{
    // The code may be empty, the name may not. A NaN fails the >= 0 comparisons and blocks saving
    // as a negative figure does.
    return !hecho() && !recortarEspacios(m_nombre).isEmpty() && m_minimo >= 0 && m_costo >= 0 && m_precio >= 0;
}

qint64 ArticuloFormViewModel::guardar()
{
    if (!puedeGuardar())
        return 0;
    ArticuloAlmacen art;
    art.nombre = recortarEspacios(m_nombre);
    art.codigo = m_codigo.toUpper();
    art.unidad = m_unidad;
    art.minimo = Cantidad::milesimas(qint64(std::llround(m_minimo)));
    art.costoUnitario = Dinero::centavos(qint64(std::llround(m_costo)));
    art.precioVenta = Dinero::centavos(qint64(std::llround(m_precio)));
    const Cantidad inicial = Cantidad::milesimas(qint64(std::llround(m_existencia)));
    const bool ok = guardarUnaVez(
        [&](AlmacenTaller &a) {
            // Reset inside the function because the code below changes both fields of the captured
            // article; each run has to begin with a new article without stock.
            art.id = 0;
            art.existencia = Cantidad();
            // Saved before the movement, which needs the id that this call fills in. The stock is
            // stored as 0 first and raised by the second save, once its movement exists.
            a.guardar(art);
            // An initial stock of 0 or below creates no movement, and the article stays at 0.
            if (inicial > Cantidad()) {
                MovimientoAlmacen m;
                m.fecha = QDateTime::currentDateTimeUtc();
                m.nota = QStringLiteral("Inventario inicial");
                m.cantidad = inicial;
                m.costoUnitario = art.costoUnitario;
                m.precioUnitario = art.precioVenta;
                m.articuloId = art.id;
                a.guardar(m);
                art.existencia = sumaExacta(art.existencia, inicial);
                a.guardar(art);
            }
        },
        QStringLiteral("No se pudo guardar el artículo."));
    // The result decides, not art.id: the id may already be filled in when a later step of the
    // transaction failed.
    if (!ok)
        return 0;
    emit formaChanged();
    return art.id;
}

// ---------------------------------------------------------------------------

void EntradaAlmacenViewModel::setArticuloId(qint64 id)
{
    if (m_id == id)
        return;
    m_id = id;
    // Has to come before recargar, which would otherwise find the proposal used up and leave the
    // previous article's cost in the form.
    proponerDeNuevo();
    recargar();
}

void EntradaAlmacenViewModel::recargar()
{
    std::optional<ArticuloAlmacen> a;
    if (m_id > 0)
        leerCon([&](AlmacenTaller &almacen) { a = almacen.articulo(m_id); });
    m_articulo = a;
    emit articuloChanged();
    // The article's cost is proposed once, when the form first has it.
    if (m_articulo && proponerUnaVez()) {
        // The article is tested before proponerUnaVez, so a reload that finds none does not spend
        // the single proposal. Later reloads leave a typed cost alone.
        m_costo = double(m_articulo->costoUnitario.enCentavos());
    }
    emit formaChanged();
}

bool EntradaAlmacenViewModel::guardar()
{
    if (!puedeGuardar())
        return false;
    const qint64 id = m_id;
    const Cantidad cantidad = Cantidad::milesimas(qint64(std::llround(m_cantidad)));
    const Dinero costo = Dinero::centavos(qint64(std::llround(m_costo)));
    const QString nota = m_nota.isEmpty() ? QStringLiteral("Entrada manual") : m_nota;
    const bool ok = guardarUnaVez(
        [&](AlmacenTaller &a) {
            // The entry is added to the stock as stored now: if the form opened with 5 and another
            // window made it 7, an entry of 2 leaves 9.
            std::optional<ArticuloAlmacen> art = a.articulo(id);
            if (!art)
                throw ErrorTaller(QStringLiteral("El artículo ya no existe."));
            MovimientoAlmacen m;
            m.fecha = QDateTime::currentDateTimeUtc();
            m.nota = nota;
            m.cantidad = cantidad;
            m.costoUnitario = costo;
            m.precioUnitario = art->precioVenta;
            m.articuloId = id;
            a.guardar(m);
            art->existencia = sumaExacta(art->existencia, cantidad);
            // With a cost of 0 the movement still records 0, while the article keeps the cost it
            // had.
            if (costo > Dinero())
                art->costoUnitario = costo;
            a.guardar(*art);
        },
        QStringLiteral("No se pudo guardar la entrada."));
    if (ok)
        emit formaChanged();
    return ok;
}

// ---------------------------------------------------------------------------

void UsarAlmacenViewModel::recargar()
{
    std::optional<Orden> orden;
    QList<ArticuloAlmacen> articulos;
    if (ordenId() > 0)
        leerCon([&](AlmacenTaller &a) {
            orden = a.orden(ordenId());
            articulos = a.articulos();
        });
    m_orden = orden;
    m_articulos = std::move(articulos);
    // The placeholder takes position 0, so article i of m_articulos is option i + 1. elegir and
    // indiceArticulo depend on this shift.
    m_opciones = {QVariantMap{{QStringLiteral("texto"), QStringLiteral("Elegir…")}, {QStringLiteral("id"), 0}}};
    for (const ArticuloAlmacen &a : std::as_const(m_articulos))
        m_opciones.append(QVariantMap{{QStringLiteral("texto"), textoExistencia(a)}, {QStringLiteral("id"), a.id}});
    // Checked once the new list is in place, because elegido searches it. An article that has
    // disappeared leaves the form with nothing chosen.
    if (m_articuloId != 0 && !elegido())
        m_articuloId = 0;
    // The payer is proposed once, when the order is first known; later
    // reloads (a picker closing, a save elsewhere) keep the person's choice.
    if (m_orden && proponerUnaVez())
        m_pagador = pagadorSugerido(m_orden->tipo());
    // The options are announced before the form, so the picker has its new list when
    // indiceArticulo is read again.
    emit datosChanged();
    emit formaChanged();
}

const ArticuloAlmacen *UsarAlmacenViewModel::elegido() const
{
    // The pointer leads into m_articulos and is valid until recargar replaces that list; use it
    // within the same call and do not store it.
    for (const ArticuloAlmacen &a : m_articulos)
        if (a.id == m_articuloId)
            return &a;
    return nullptr;
}

int UsarAlmacenViewModel::indiceArticulo() const
{
    for (int i = 0; i < m_articulos.size(); ++i)
        if (m_articulos.at(i).id == m_articuloId)
            return i + 1;
    return 0;
}

QString UsarAlmacenViewModel::unidad() const
{
    const ArticuloAlmacen *a = elegido();
    return a ? a->unidad : QString();
}

void UsarAlmacenViewModel::elegir(int indice)
{
    // Option 1 is the article at position 0. The placeholder and any index out of range give id 0,
    // which means none.
    const qint64 id = indice > 0 && indice <= m_articulos.size() ? m_articulos.at(indice - 1).id : 0;
    // Picking the same article again stops here, so a price the person has changed is not replaced
    // by the proposed one.
    if (id == m_articuloId)
        return;
    m_articuloId = id;
    const ArticuloAlmacen *a = elegido();
    m_precio = a ? a->precioVenta : Dinero();
    emit formaChanged();
}

void UsarAlmacenViewModel::setCantidad(double milesimas)
{
    // QML sends thousandths, so 2500 becomes 2.5. A figure that does not convert is ignored
    // without a signal, and the previous quantity stays.
    const auto c = Cantidad::desdeDouble(milesimas / 1000.0);
    if (!c || *c == m_cantidad)
        return;
    m_cantidad = *c;
    emit formaChanged();
}

void UsarAlmacenViewModel::setPrecio(double centavos)
{
    const auto d = Dinero::desdeDouble(centavos / 100.0);
    // A negative price is ignored and the previous one kept; 0 is accepted.
    if (!d || *d == m_precio || *d < Dinero())
        return;
    m_precio = *d;
    emit formaChanged();
}

void UsarAlmacenViewModel::setPagador(int p)
{
    const QList<Pagador> todosLos = todos<Pagador>();
    if (p < 0 || p >= todosLos.size() || todosLos.at(p) == m_pagador)
        return;
    m_pagador = todosLos.at(p);
    emit formaChanged();
}

QStringList UsarAlmacenViewModel::pagadores() const
{
    QStringList r;
    for (Pagador p : todos<Pagador>())
        r.append(titulo(p));
    return r;
}

namespace {
// "Sólo hay 3 pza en existencia." (no unit: "Sólo hay 3 en existencia.").
QString soloHay(const ArticuloAlmacen &a)
{
    return QStringLiteral("Sólo hay ") + cantidadConUnidad(a.existencia, a.unidad) + QStringLiteral(" en existencia.");
}
} // namespace

bool UsarAlmacenViewModel::demasiado() const
{
    const ArticuloAlmacen *a = elegido();
    // Taking exactly what is left is allowed: 3 out of 3 is not too much. This looks at the copy
    // on screen, so guardar compares again with the stored stock.
    return a && m_cantidad > a->existencia;
}

QString UsarAlmacenViewModel::pie() const
{
    // Nothing to say until an article is chosen.
    const ArticuloAlmacen *a = elegido();
    if (!a)
        return {};
    if (demasiado())
        return soloHay(*a);
    return QStringLiteral("Total: ") + textoDinero(importeLinea(m_cantidad, m_precio));
}

QString UsarAlmacenViewModel::tituloCantidad() const
{
    const QString u = unidad();
    return u.isEmpty() ? QStringLiteral("Cantidad") : QStringLiteral("Cantidad (") + u + QLatin1Char(')');
}

bool UsarAlmacenViewModel::puedeGuardar() const
{
    return !hecho() && m_orden && elegido() && m_cantidad > Cantidad() && !demasiado();
}

bool UsarAlmacenViewModel::guardar()
{
    if (!puedeGuardar())
        return false;
    // Copied before saving, so a reload during the save cannot change what is booked.
    const qint64 articuloId = m_articuloId;
    const qint64 idOrden = ordenId();
    const Cantidad cantidad = m_cantidad;
    const Dinero precio = m_precio;
    const Pagador pagador = m_pagador;
    // The stock is read again inside the transaction: what another window or
    // a second click took meanwhile counts.
    const bool ok = guardarUnaVez(
        [&](AlmacenTaller &a) {
            const std::optional<ArticuloAlmacen> art = a.articulo(articuloId);
            if (!art)
                throw ErrorTaller(QStringLiteral("El artículo ya no existe."));
            // If the screen showed 3 "pza" and 2 were taken meanwhile, asking for 2 throws here
            // with "Sólo hay 1 pza en existencia.", before anything is booked.
            if (cantidad > art->existencia)
                throw ErrorTaller(soloHay(*art));
            a.usarEnOrden(articuloId, idOrden, cantidad, precio, pagador, art->existencia);
        },
        QStringLiteral("No se pudo guardar el uso del almacén."));
    // Makes QML read puedeGuardar again, which hecho() now turns off. After a failure the form
    // keeps its values for another try.
    if (ok)
        emit formaChanged();
    return ok;
}

} // namespace Varteko
