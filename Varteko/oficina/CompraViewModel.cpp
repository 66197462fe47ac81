/*
 * Keeps an editable copy of one purchase beside the stored row and writes it back on request. The
 * opener sets the ids first, then `cargar` fills the fields and takes a snapshot that later tells
 * whether anything changed. The state, dates and action buttons come from `m_guardada`, the last
 * row read, while the setters touch just the form and announce it with `formaChanged`. Saving,
 * advancing and ordering by WhatsApp all pass through `guardarDentro`, which reads the row again
 * before writing; cancelling leaves the form out. The pickers work on lists that `recargar` reads,
 * with index 0 meaning no choice.
 */
#include "TextoOficina.h"
#include "CompraViewModel.h"

#include "QueSePierde.h"

#include "AlmacenTaller.h"
#include "Compras.h"
#include "PedidoWhatsApp.h"
#include "TextoAcotado.h"

#include <algorithm>
#include <cmath>

namespace Varteko {

namespace {
// A reason that already opens with the phrase passes unchanged, such as the one `guardarDentro`
// throws for a vanished purchase; otherwise the user would read "No se pudo guardar" twice.
QString fraseGuardar(const QString &motivo)
{
    return motivo.startsWith(QStringLiteral("No se pudo guardar"))
               ? motivo
               : QStringLiteral("No se pudo guardar la compra. ") + motivo;
}
} // namespace

CompraViewModel::CompraViewModel(QObject *parent) : VistaOficina(parent)
{
    // `factura` and `notas` have no setter of their own, only the `formaChanged` notification of
    // their MEMBER properties, so this forwarding is what makes the unsaved-changes properties
    // follow them too.
    connect(this, &CompraViewModel::formaChanged, this, &CompraViewModel::cambiosSinGuardarChanged);
}

void CompraViewModel::setCompraId(qint64 id)
{
    if (id == m_id)
        return;
    m_id = id;
    // Reads by `m_id`, so the id has to be assigned first. Only the stored copy is refreshed here;
    // the form fields wait for `cargar`.
    leerGuardada();
    emit compraChanged();
    emit formaChanged();
}

// The range is tested before rounding because `llround` has no defined result for a value that
// does not fit. Halves round away from zero: 1234.5 becomes 1235.
qint64 CompraViewModel::entero(double v)
{
    // A field hands whole units; anything else (NaN, beyond 2^53) reads as 0.
    return std::isfinite(v) && std::fabs(v) < 9007199254740992.0 ? qint64(std::llround(v)) : 0;
}

void CompraViewModel::setOrdenInicialId(int id)
{
    if (id == m_ordenInicialId)
        return;
    m_ordenInicialId = id;
    emit compraChanged();
}

void CompraViewModel::setArticuloInicialId(int id)
{
    if (id == m_articuloInicialId)
        return;
    m_articuloInicialId = id;
    emit compraChanged();
}

void CompraViewModel::leerGuardada()
{
    // Cleared before reading, so a failed read or a new purchase (id 0) leaves no stored row, and
    // the getters built on it answer with empty text or false.
    m_guardada.reset();
    if (const AlmacenTaller *a = almacen(); a && m_id > 0) {
        try {
            m_guardada = a->compra(m_id);
        } catch (...) {
            ponerFalla(QStringLiteral("No se pudo leer la compra."));
        }
    }
}

// Refreshes the stored row and the picker lists but leaves the form fields alone, so what is being
// typed survives a reload. The signals go out even after a failed read, since some of the lists
// may already have been replaced by then.
void CompraViewModel::recargar()
{
    leerGuardada();
    if (const AlmacenTaller *a = almacen()) {
        try {
            m_ordenes = a->ordenesParaLista();
            // Highest folio first; being stable, the sort keeps the store's order among orders
            // that share a folio.
            std::stable_sort(m_ordenes.begin(), m_ordenes.end(),
                             [](const Orden &x, const Orden &y) { return x.folio > y.folio; });
            m_articulos = a->articulos();
            m_proveedores = a->proveedores();
        } catch (...) {
            ponerFalla(QStringLiteral("No se pudieron leer las órdenes, artículos y proveedores."));
        }
    }
    emit opcionesChanged();
    emit compraChanged();
    emit formaChanged();
}

QString CompraViewModel::titulo() const
{
    return editando() ? m_descripcion : QStringLiteral("Nueva compra");
}

QString CompraViewModel::estado() const
{
    return m_guardada ? presentacion(m_guardada->estado()).titulo : QString();
}

QString CompraViewModel::solicitada() const
{
    return m_guardada ? formatoFechaHora(m_guardada->fechaSolicitud) : QString();
}

QString CompraViewModel::pedida() const
{
    return m_guardada && m_guardada->fechaPedido ? formatoFechaHora(*m_guardada->fechaPedido) : QString();
}

QString CompraViewModel::recibida() const
{
    return m_guardada && m_guardada->fechaRecepcion ? formatoFechaHora(*m_guardada->fechaRecepcion) : QString();
}

// Empty when nothing is stored or the state has no successor. With a next state titled "Pedida"
// the result is "Marcar como pedida".
QString CompraViewModel::siguienteTexto() const
{
    const std::optional<EstadoCompra> s = m_guardada ? m_guardada->siguienteEstado() : std::nullopt;
    return s ? QStringLiteral("Marcar como ") + presentacion(*s).titulo.toLower() : QString();
}

QString CompraViewModel::siguienteIcono() const
{
    const std::optional<EstadoCompra> s = m_guardada ? m_guardada->siguienteEstado() : std::nullopt;
    return s ? presentacion(*s).icono : QString();
}

// The same two states that `cancelarCompra` checks again on the fresh row, so the two conditions
// have to change together.
bool CompraViewModel::puedeCancelar() const
{
    return m_guardada
           && (m_guardada->estado() == EstadoCompra::porPedir || m_guardada->estado() == EstadoCompra::pedida);
}

// Both parts are needed: a received purchase without a stock article stays editable. It takes the
// purchase as an argument so that `escribirEn` can judge the row read inside the transaction
// instead of the older `m_guardada`.
bool CompraViewModel::bloqueadaSegun(const Compra &c) const
{
    return c.articuloId && (c.estado() == EstadoCompra::recibida || c.estado() == EstadoCompra::instalada);
}

bool CompraViewModel::bloqueada() const
{
    return m_guardada && bloqueadaSegun(*m_guardada);
}

// Mixes two sources: the state is that of the stored row, the supplier is the one chosen in the
// form, saved or not. An empty result also makes `pedirPorWhatsApp` refuse, so a supplier without
// a phone, or one absent from the loaded list, blocks the order.
QString CompraViewModel::textoWhatsApp() const
{
    if (!m_guardada || m_guardada->estado() != EstadoCompra::porPedir || !m_proveedorId)
        return {};
    for (const Proveedor &p : m_proveedores)
        if (p.id == *m_proveedorId)
            return p.telefono.isEmpty() ? QString() : QStringLiteral("Pedir por WhatsApp a ") + textoAcotado(p.nombre, kLargoFila);
    return {};
}

void CompraViewModel::setDescripcion(const QString &t)
{
    if (t == m_descripcion)
        return;
    m_descripcion = t;
    emit formaChanged();
}

void CompraViewModel::setNumeroParte(const QString &t)
{
    if (t == m_numeroParte)
        return;
    m_numeroParte = t;
    emit formaChanged();
}

// Counted in thousandths, so 1500 stands for 1.5 units. An equal value returns early, without a
// needless change signal.
void CompraViewModel::setCantidadMilesimas(qint64 m)
{
    if (m == m_cantidad.enMilesimas())
        return;
    m_cantidad = Cantidad::milesimas(m);
    emit formaChanged();
}

void CompraViewModel::setCostoCentavos(qint64 c)
{
    if (c == m_costo.enCentavos())
        return;
    m_costo = Dinero::centavos(c);
    emit formaChanged();
}

void CompraViewModel::setPrecioCentavos(qint64 c)
{
    if (c == m_precio.enCentavos())
        return;
    m_precio = Dinero::centavos(c);
    emit formaChanged();
}

void CompraViewModel::setPagador(int p)
{
    // Clamped before the cast, so an out-of-range index cannot become an invalid enum value: -1
    // gives the value 0, and anything above `agencia` gives `agencia`.
    const auto nuevo = Pagador(std::clamp(p, 0, int(Pagador::agencia)));
    if (nuevo == m_pagador)
        return;
    m_pagador = nuevo;
    emit formaChanged();
}

// Delivered orders are left out, except the one this purchase already has; without that exception,
// an old purchase would appear to have no order.
QList<Orden> CompraViewModel::disponibles() const
{
    QList<Orden> r;
    for (const Orden &o : m_ordenes)
        if (o.estadoRaw != Varteko::titulo(EstadoOrden::entregado) || (m_ordenId && *m_ordenId == o.id))
            r.append(o);
    return r;
}

// Positions refer to `disponibles`, not `m_ordenes`, and are shifted by one for the "none" row:
// the second available order gives 2, and `setOrdenIndice(2)` reads element 1. An order that is
// not in the list also gives 0.
int CompraViewModel::ordenIndice() const
{
    if (!m_ordenId)
        return 0;
    const QList<Orden> l = disponibles();
    for (qsizetype i = 0; i < l.size(); ++i)
        if (l.at(i).id == *m_ordenId)
            return int(i) + 1;
    return 0;
}

void CompraViewModel::setOrdenIndice(int i)
{
    const QList<Orden> l = disponibles();
    elegirOrden(i >= 1 && i <= l.size() ? std::optional(l.at(i - 1).id) : std::nullopt);
}

void CompraViewModel::elegirOrden(std::optional<qint64> id)
{
    if (id == m_ordenId)
        return;
    m_ordenId = id;
    // A payer is suggested only for a purchase not yet saved, and it replaces one picked earlier.
    // For an existing purchase, the payer stays as it was when the order changes.
    if (!editando() && id)
        for (const Orden &o : std::as_const(m_ordenes))
            if (o.id == *id)
                m_pagador = pagadorSugerido(o.tipo());
    emit formaChanged();
}

int CompraViewModel::articuloIndice() const
{
    for (qsizetype i = 0; m_articuloId && i < m_articulos.size(); ++i)
        if (m_articulos.at(i).id == *m_articuloId)
            return int(i) + 1;
    return 0;
}

void CompraViewModel::setArticuloIndice(int i)
{
    elegirArticulo(i >= 1 && i <= m_articulos.size() ? std::optional(m_articulos.at(i - 1).id) : std::nullopt);
}

// For a new purchase, the article fills in the blanks. A cost of zero counts as blank, so a zero
// typed on purpose is replaced by the article's cost.
void CompraViewModel::elegirArticulo(std::optional<qint64> id)
{
    if (id == m_articuloId)
        return;
    m_articuloId = id;
    if (!editando() && id) {
        for (const ArticuloAlmacen &a : std::as_const(m_articulos)) {
            if (a.id != *id)
                continue;
            // Only what is still empty: what the user typed stays.
            if (m_descripcion.isEmpty())
                m_descripcion = a.nombre;
            if (m_numeroParte.isEmpty())
                m_numeroParte = a.codigo;
            if (m_costo == Dinero())
                m_costo = a.costoUnitario;
        }
    }
    emit formaChanged();
}

int CompraViewModel::proveedorIndice() const
{
    for (qsizetype i = 0; m_proveedorId && i < m_proveedores.size(); ++i)
        if (m_proveedores.at(i).id == *m_proveedorId)
            return int(i) + 1;
    return 0;
}

void CompraViewModel::setProveedorIndice(int i)
{
    const std::optional<qint64> id =
        i >= 1 && i <= m_proveedores.size() ? std::optional(m_proveedores.at(i - 1).id) : std::nullopt;
    if (id == m_proveedorId)
        return;
    m_proveedorId = id;
    emit formaChanged();
}

// Takes an id without looking it up in the list, so a supplier created a moment ago can be chosen
// before `recargar` has read it; until then `proveedorIndice` answers 0. Zero or a negative id
// clears the choice.
void CompraViewModel::elegirProveedor(qint64 id)
{
    m_proveedorId = id > 0 ? std::optional(id) : std::nullopt;
    emit formaChanged();
}

QString CompraViewModel::tituloPrecio() const
{
    return QStringLiteral("Precio al ") + Varteko::titulo(m_pagador).toLower();
}

QString CompraViewModel::pie() const
{
    QString t = QStringLiteral("Costo total: ") + formatoDinero(importeLinea(m_cantidad, m_costo).aDouble());
    // The charged amount appears only with an order, matching `escribirEn`, which stores a zero
    // price when there is none.
    if (m_ordenId)
        t += QStringLiteral(" · Se cobra: ") + formatoDinero(importeLinea(m_cantidad, m_precio).aDouble());
    return t;
}

// A description made only of blanks does not count, and the quantity must be above zero. Cost and
// price may be zero.
bool CompraViewModel::puedeGuardar() const
{
    return !recortarEspacios(m_descripcion).isEmpty() && m_cantidad > Cantidad();
}

QStringList CompraViewModel::ordenes() const
{
    QStringList r{QStringLiteral("Almacén (sin orden)")};
    for (const Orden &o : disponibles())
        r.append(textoAcotado(QLatin1Char('#') + QString::number(o.folio) + QStringLiteral(" · ") + o.nombreVehiculo(),
                              kLargoFila));
    return r;
}

QStringList CompraViewModel::articulos() const
{
    QStringList r{QStringLiteral("Ninguno")};
    for (const ArticuloAlmacen &a : m_articulos)
        r.append(textoAcotado(a.nombre, kLargoFila));
    return r;
}

QStringList CompraViewModel::proveedores() const
{
    QStringList r{QStringLiteral("Sin proveedor")};
    for (const Proveedor &p : m_proveedores)
        r.append(textoAcotado(p.nombre, kLargoFila));
    return r;
}

// `pagador` is exchanged as the enum's number, so for a row index to serve as that value the rows
// must follow the enum's numbering.
QStringList CompraViewModel::pagadores() const
{
    QStringList r;
    for (Pagador p : todos<Pagador>())
        r.append(Varteko::titulo(p));
    return r;
}

// The starting values come from the first source that applies: the stored purchase, then the
// initial order, then the initial article. Without a store it returns before setting `m_cargado`,
// so a later call can still load.
void CompraViewModel::cargar()
{
    const AlmacenTaller *a = almacen();
    if (m_cargado || !a)
        return;
    m_cargado = true;
    try {
        if (m_id > 0) {
            if (!m_guardada)
                return;
            const Compra &c = *m_guardada;
            m_descripcion = c.descripcion;
            m_numeroParte = c.numeroParte;
            m_cantidad = c.cantidad;
            m_costo = c.costoUnitario;
            m_precio = c.precioUnitario;
            // A payer text that matches no known title falls back to `cliente`.
            m_pagador = desdeTitulo<Pagador>(c.pagadorRaw).value_or(Pagador::cliente);
            m_proveedorId = c.proveedorId;
            m_ordenId = c.ordenId;
            m_articuloId = c.articuloId;
            m_factura = c.facturaProveedor;
            m_notas = c.notas;
        } else if (m_ordenInicialId > 0) {
            if (const std::optional<Orden> o = a->orden(m_ordenInicialId)) {
                m_ordenId = o->id;
                m_pagador = pagadorSugerido(o->tipo());
            }
        } else if (m_articuloInicialId > 0) {
            if (const std::optional<ArticuloAlmacen> art = a->articulo(m_articuloInicialId)) {
                m_articuloId = art->id;
                m_descripcion = art->nombre;
                m_numeroParte = art->codigo;
                m_costo = art->costoUnitario;
                m_cantidad = cantidadParaSurtir(*art);
                // Each purchase that names a supplier overwrites the previous one, so the last in
                // the store's order wins: suppliers 4, none, 7 leave 7.
                for (const Compra &c : a->comprasDeArticulo(art->id))
                    if (c.proveedorId)
                        m_proveedorId = c.proveedorId;
            }
        }
    } catch (...) {
        ponerFalla(QStringLiteral("No se pudo leer la compra."));
    }
    // Taken after the proposals are in place, so a prefilled article or order does not count as
    // something the user changed.
    m_formularioGuardado = formulario();
    emit formaChanged();
}

// The order is a contract with `queSinGuardar`, which reads the fields by position: 5 payer, 6
// order, 7 article, 8 supplier. The last three share a type, so swapping them would compile and
// produce the wrong words.
CompraViewModel::Formulario CompraViewModel::formulario() const
{
    return {m_descripcion.trimmed(), m_numeroParte.trimmed(), m_cantidad,   m_costo,           m_precio,
            m_pagador,               m_ordenId,               m_articuloId, m_proveedorId, m_factura.trimmed(),
            m_notas.trimmed()};
}

bool CompraViewModel::cambiosSinGuardar() const
{
    return m_cargado && formulario() != m_formularioGuardado;
}

// Groups the differences into at most three phrases. Changing the cost (3) and the supplier (8)
// gives the typed phrase followed by the supplier's; changing the description and the notes still
// gives the typed phrase once.
QStringList CompraViewModel::queSinGuardar() const
{
    if (!cambiosSinGuardar())
        return {};
    const Formulario ahora = formulario();
    const Formulario &antes = m_formularioGuardado;
    QStringList partes;
    if (std::get<0>(ahora) != std::get<0>(antes) || std::get<1>(ahora) != std::get<1>(antes)
        || std::get<2>(ahora) != std::get<2>(antes) || std::get<3>(ahora) != std::get<3>(antes)
        || std::get<4>(ahora) != std::get<4>(antes) || std::get<9>(ahora) != std::get<9>(antes)
        || std::get<10>(ahora) != std::get<10>(antes))
        partes.append(QueSePierde::escrito());
    if (std::get<5>(ahora) != std::get<5>(antes) || std::get<6>(ahora) != std::get<6>(antes)
        || std::get<7>(ahora) != std::get<7>(antes))
        partes.append(QueSePierde::elegido());
    if (std::get<8>(ahora) != std::get<8>(antes))
        partes.append(QStringLiteral("el proveedor que elegiste"));
    return partes;
}

// `guardada` must be the row just read in the same transaction, as it decides whether the
// quantity, cost, order and article may be overwritten.
void CompraViewModel::escribirEn(Compra &c, const std::optional<Compra> &guardada) const
{
    c.descripcion = recortarEspacios(m_descripcion);
    c.numeroParte = m_numeroParte.toUpper();
    if (!(guardada && bloqueadaSegun(*guardada))) {
        c.cantidad = m_cantidad;
        c.costoUnitario = m_costo;
        c.ordenId = m_ordenId;
        // An order excludes the stock article: with both chosen in the form, only the order is
        // stored.
        c.articuloId = m_ordenId ? std::nullopt : m_articuloId;
    }
    // Tests `c.ordenId` rather than `m_ordenId`, because a locked row keeps its own order whatever
    // the form shows.
    c.precioUnitario = c.ordenId ? m_precio : Dinero();
    c.pagadorRaw = Varteko::titulo(m_pagador);
    c.proveedorId = m_proveedorId;
    c.facturaProveedor = m_factura;
    c.notas = m_notas;
}

// Must run inside a transaction, with the store already checked by the caller, and reports failure
// by throwing. An existing purchase starts from the fresh row, so whatever the form does not edit
// is kept. The id goes to `m_nuevoId`, not `m_id`, so a failed insert leaves the form as a new
// purchase.
void CompraViewModel::guardarDentro()
{
    AlmacenTaller *a = almacen();
    Compra c;
    std::optional<Compra> guardada;
    if (m_id > 0) {
        guardada = a->compra(m_id);
        if (!guardada)
            throw ErrorTaller(QStringLiteral("No se pudo guardar: la compra ya no existe."));
        c = *guardada;
    } else {
        c.fechaSolicitud = QDateTime::currentDateTimeUtc();
    }
    escribirEn(c, guardada);
    a->guardar(c);
    m_nuevoId = c.id;
}

bool CompraViewModel::guardar()
{
    AlmacenTaller *a = almacen();
    if (!a || !puedeGuardar())
        return false;
    try {
        a->transaccion([&] { guardarDentro(); }, QStringLiteral("No se pudo guardar la compra."));
    } catch (...) {
        ponerError(fraseGuardar(describirErrorTaller(std::current_exception(), {})));
        return false;
    }
    // A second press updates this purchase; it never inserts another.
    setCompraId(m_nuevoId);
    // Reached only once the transaction has succeeded; after a failed save the earlier snapshot
    // stays and the edits still count as unsaved.
    m_formularioGuardado = formulario();
    ponerError({});
    return true;
}

bool CompraViewModel::marcar()
{
    AlmacenTaller *a = almacen();
    // Remembers what the button offered before anything is written. If the row's next state is a
    // different one by the time it is read again, the edits are saved but the state is left alone,
    // so the purchase does not skip a step.
    const std::optional<EstadoCompra> ofrecido = m_guardada ? m_guardada->siguienteEstado() : std::nullopt;
    if (!a || !ofrecido || !puedeGuardar())
        return false;
    try {
        a->transaccion(
            [&] {
                guardarDentro();
                const std::optional<Compra> c = a->compra(m_id);
                if (c && c->siguienteEstado() == ofrecido)
                    a->cambiarEstadoCompra(m_id, *ofrecido);
            },
            QStringLiteral("No se pudo guardar la compra."));
    } catch (...) {
        ponerError(fraseGuardar(describirErrorTaller(std::current_exception(), {})));
        return false;
    }
    ponerError({});
    return true;
}

// Saving is a transaction of its own and comes first, so the edits stay stored even if the link
// cannot be built or opened.
bool CompraViewModel::pedirPorWhatsApp()
{
    AlmacenTaller *a = almacen();
    if (!a || textoWhatsApp().isEmpty() || !guardar())
        return false;
    std::optional<QUrl> enlace;
    try {
        // The message is built from the row as stored, not from the form. It stops without an
        // error text if the purchase or its supplier is gone, or if the state has moved on.
        const std::optional<Compra> c = a->compra(m_id);
        const std::optional<Proveedor> p = c && c->proveedorId ? a->proveedor(*c->proveedorId) : std::nullopt;
        if (!c || !p || c->estado() != EstadoCompra::porPedir)
            return false;
        const QString taller = nombreTaller();
        enlace = enlacePedido(*a, *p, {*c}, taller);
    } catch (...) {
        ponerFalla(QStringLiteral("No se pudo preparar el pedido."));
        return false;
    }
    if (!enlace)
        return false;
    if (!abrirEnEscritorio(*enlace)) {
        ponerError(QStringLiteral("No se pudo abrir WhatsApp; la compra sigue por pedir."));
        return false;
    }
    // A second transaction, separate from the save, because the desktop is called in between. The
    // state is checked again; a purchase no longer `porPedir` is left as it is and the result is
    // still true.
    try {
        a->transaccion(
            [&] {
                const std::optional<Compra> c = a->compra(m_id);
                if (c && c->estado() == EstadoCompra::porPedir)
                    a->cambiarEstadoCompra(m_id, EstadoCompra::pedida);
            },
            QStringLiteral("No se pudo marcar la compra como pedida."));
    } catch (...) {
        ponerFalla(QStringLiteral("No se pudo marcar la compra como pedida."));
        return false;
    }
    ponerError({});
    return true;
}

// Works on the stored row by id, so a form that was never saved returns false. A missing purchase
// is an error, whereas one already past the two cancellable states is left unchanged and still
// reports success.
bool CompraViewModel::cancelarCompra()
{
    AlmacenTaller *a = almacen();
    if (!a || m_id <= 0)
        return false;
    try {
        a->transaccion(
            [&] {
                const std::optional<Compra> c = a->compra(m_id);
                if (!c)
                    throw ErrorTaller(QStringLiteral("La compra ya no existe."));
                if (c->estado() == EstadoCompra::porPedir || c->estado() == EstadoCompra::pedida)
                    a->cambiarEstadoCompra(m_id, EstadoCompra::cancelada);
            },
            QStringLiteral("No se pudo cancelar la compra."));
    } catch (...) {
        ponerFalla(QStringLiteral("No se pudo cancelar la compra."));
        return false;
    }
    ponerError({});
    return true;
}

} // namespace Varteko
