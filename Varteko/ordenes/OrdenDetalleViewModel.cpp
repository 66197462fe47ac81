/*
 * Reads one order from the workshop's store into maps and lists for its screen, and writes back
 * what is edited there. `leer` rebuilds all of it and runs again when the store's data or the NFC
 * folio change, so `m_orden` is only a snapshot. Typed text goes through `editar` into
 * `m_pendientes`, is written quietly after a pause, and is settled by `confirmar` when its field
 * is left. `cambiarOrden`, `avisar` and `generarPDF` call `confirmar` first, so they start from
 * what was typed. Writes that depend on stored values read them again inside a transaction.
 */
#include "OrdenDetalleViewModel.h"

#include "ModeloCompras.h"
#include "AlmacenViewModel.h"
#include "AlmacenTaller.h"
#include "Cifras.h"
#include "ApoyoOrdenes.h"
#include "DocumentoOrden.h"
#include "EspacioTaller.h"
#include "ModeloCompras.h"
#include "Navegacion.h"
#include "RecepcionViewModel.h"
#include "MensajesWhatsApp.h"
#include "Sesion.h"

#include <algorithm>

namespace Varteko {

namespace {
// Keeps the digits for the `tel:` link: "(81) 12-34" gives "811234".
QString digitos(const QString &t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r.append(c);
    return r;
}

QString textoDineroOrden(Dinero d)
{
    return formatoDinero(d.aDouble());
}

// A total: textoNoCabe() when its sum did not fit.
QString textoDineroOrden(const std::optional<Dinero> &d)
{
    return d ? textoDineroOrden(*d) : textoNoCabe();
}

// A typed amount for an editable money field ("" reads as zero).
std::optional<Dinero> leerDineroOrden(const QString &t)
{
    const QString s = t.trimmed();
    // A cleared field has to give an amount: with none, `aplicarPendientes` would report it as
    // text that does not read.
    if (s.isEmpty())
        return Dinero();
    return Dinero::desdeTexto(s);
}

// An amount the detail edits, written as money is shown ("$5,000.00"); none
// for zero.
QString textoEditableDinero(Dinero d)
{
    // Counterpart of `leerDineroOrden`: zero shows as an empty field, and an empty field reads
    // back as zero.
    if (d.enCentavos() == 0)
        return {};
    return textoDinero(d);
}
} // namespace

OrdenDetalleViewModel::OrdenDetalleViewModel(QObject *parent)
    : QObject(parent),
      m_fotosFalla(new ListaFotos(this)),
      m_fotosCondiciones(new ListaFotos(this)),
      m_fotosReparada(new ListaFotos(this)),
      m_fotosEntrega(new ListaFotos(this))
{
    // `editar` and `leer` emit `ordenChanged` after touching the texts, so the notice about
    // unsaved changes follows from that one signal.
    connect(this, &OrdenDetalleViewModel::ordenChanged, this, &OrdenDetalleViewModel::cambiosSinGuardarChanged);
    // With these hooks the two arrival lists keep nothing by themselves: a photo goes to the store
    // and comes back through `leer`.
    m_fotosFalla->alAgregar = [this](const QByteArray &d) { return agregarFoto(d, CategoriaFoto::fallaLlegada); };
    m_fotosCondiciones->alAgregar = [this](const QByteArray &d) { return agregarFoto(d, CategoriaFoto::condicionesLlegada); };
    m_fotosFalla->alBorrar = [this](qint64 id) { return borrarFoto(id); };
    m_fotosCondiciones->alBorrar = [this](qint64 id) { return borrarFoto(id); };
    // The hand-over photos cannot be deleted here. The hook must be set all the same: without one,
    // `ListaFotos::borrar` would take the photo out of the list on screen.
    m_fotosReparada->alBorrar = [](qint64) { return false; };
    m_fotosEntrega->alBorrar = [](qint64) { return false; };
    // The `nfc` mark is worked out in `leer`, so a new folio needs a new reading.
    connect(&Navegacion::shared(), &Navegacion::folioNFCChanged, this, &OrdenDetalleViewModel::leer);
    // Single shot, and started again by each `editar`: the write comes once typing has paused, not
    // at each key.
    m_pausa.setSingleShot(true);
    m_pausa.setInterval(kPausaEscritura);
    // Written quietly: what does not read is told when the field is left.
    connect(&m_pausa, &QTimer::timeout, this, [this] {
        // A copy, because `escribirPendientes` removes from `m_pendientes` what it stored; what is
        // missing afterwards is what was written.
        const QMap<QString, QString> escritos = m_pendientes;
        if (escritos.isEmpty())
            return;
        escribirPendientes();
        // The field may still have the cursor in it. Without this, "5000" typed as a budget would
        // turn into "$5,000.00" at the next reading while the user is still typing. `confirmar`
        // lets go of these texts.
        for (auto it = escritos.cbegin(); it != escritos.cend(); ++it)
            if (!m_pendientes.contains(it.key()))
                m_tecleados.insert(it.key(), it.value());
    });
}

OrdenDetalleViewModel::~OrdenDetalleViewModel()
{
    // What was typed last is written when the screen closes (nothing is
    // announced to a screen that is going away).
    if (!m_pendientes.isEmpty())
        escribirPendientes();
}

void OrdenDetalleViewModel::setEspacio(EspacioTaller *e)
{
    if (e == m_espacio)
        return;
    // A workshop left behind must not go on triggering readings of this screen.
    if (m_espacio)
        disconnect(m_espacio, nullptr, this, nullptr);
    m_espacio = e;
    if (m_espacio)
        connect(m_espacio, &EspacioTaller::datosChanged, this, &OrdenDetalleViewModel::leer);
    emit espacioChanged();
    leer();
}

void OrdenDetalleViewModel::setOrdenId(qint64 id)
{
    if (id == m_ordenId)
        return;
    m_ordenId = id;
    // The typed texts belong to the order before. Kept, they would be written to the new one,
    // since `escribirPendientes` goes by `m_ordenId`. They are dropped, not stored: call
    // `confirmar` first to keep them.
    m_pendientes.clear();
    m_tecleados.clear();
    m_pausa.stop();
    emit espacioChanged();
    leer();
}

void OrdenDetalleViewModel::recargar()
{
    leer();
}

void OrdenDetalleViewModel::setError(const QString &e)
{
    if (e == m_error)
        return;
    m_error = e;
    emit errorChanged();
}

// Empties everything, then fills it from the store, and emits `ordenChanged` on each way out. The
// main map is built in a local and becomes `m_vista` only at the end, so after a failure the
// screen has neither order nor map, and the error says why.
void OrdenDetalleViewModel::leer()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    m_orden.reset();
    m_vista.clear();
    m_piezas.clear();
    m_avisos.clear();
    m_tecnicos.clear();
    m_idsTecnicos.clear();
    m_compras.clear();
    m_movimientos.clear();
    m_trabajos.clear();
    m_pagos.clear();
    m_costos.clear();
    // Without a store or an order the screen is emptied, photos included; that is a normal state
    // and sets no error.
    if (!a || m_ordenId <= 0) {
        cargarFotos({});
        emit ordenChanged();
        return;
    }
    try {
        m_orden = a->orden(m_ordenId);
        // An order deleted in the meantime empties the screen in the same way, again without an
        // error.
        if (!m_orden) {
            cargarFotos({});
            emit ordenChanged();
            return;
        }
        const Orden &o = *m_orden;
        const bool editable = o.estadoRaw != titulo(EstadoOrden::entregado);
        const bool garantia = o.tipo() == TipoServicio::garantiaTavri;
        const std::optional<qint64> nfc = Navegacion::shared().folioNFC();
        QVariantMap v;
        v[QStringLiteral("folio")] = o.folio;
        v[QStringLiteral("titulo")] = QStringLiteral("Orden #") + QString::number(o.folio);
        v[QStringLiteral("tipo")] = titulo(o.tipo());
        v[QStringLiteral("garantia")] = garantia;
        v[QStringLiteral("recibido")] = formatoFechaHora(o.fechaRecepcion);
        v[QStringLiteral("estado")] = titulo(o.estado());
        v[QStringLiteral("listo")] = o.estado() == EstadoOrden::listo;
        v[QStringLiteral("editable")] = editable;
        // Marks the order whose folio was read by NFC, as long as it has not been delivered. The
        // optional is tested before it is compared.
        v[QStringLiteral("nfc")] = editable && nfc && *nfc == o.folio;
        v[QStringLiteral("deAgencia")] = o.deAgencia;
        // Only a promise that exists can be edited, and only before delivery; `aplicarPendientes`
        // keeps to the same rule when it writes.
        v[QStringLiteral("tienePromesa")] = o.fechaPromesa.has_value() && editable;
        v[QStringLiteral("fechaPromesa")] = o.fechaPromesa ? RecepcionViewModel::escribirFechaHora(*o.fechaPromesa) : QString();
        v[QStringLiteral("entregadoEl")] = o.fechaEntrega ? formatoFechaHora(*o.fechaEntrega) : QString();
        v[QStringLiteral("clienteNombre")] = textoAcotado(o.clienteNombre, kLargoNombre);
        v[QStringLiteral("clienteTelefono")] = textoAcotado(o.clienteTelefono, kLargoNombre);
        v[QStringLiteral("enlaceTelefono")] = QStringLiteral("tel:") + digitos(o.clienteTelefono);
        v[QStringLiteral("clienteCorreo")] = textoAcotado(o.clienteCorreo, kLargoNombre);
        v[QStringLiteral("vehiculo")] = textoAcotado(o.nombreVehiculo(), kLargoNombre);
        v[QStringLiteral("version")] = textoAcotado(o.version, kLargoNombre);
        v[QStringLiteral("color")] = textoAcotado(o.color, kLargoNombre);
        v[QStringLiteral("placas")] = textoAcotado(o.placas, kLargoNombre);
        v[QStringLiteral("vin")] = o.vin;
        v[QStringLiteral("km")] = formatoKm(o.kmRecepcion);
        v[QStringLiteral("gasolina")] = textoGasolina(o.gasolina);
        v[QStringLiteral("fallaReportada")] = textoAcotado(o.fallaReportada, kLargoNota);
        // What the detail edits comes whole (a cut text would be written back
        // cut, with its "…"); what it only shows is cut to what it can show.
        v[QStringLiteral("diagnostico")] = editable ? o.diagnostico : textoAcotado(o.diagnostico, kLargoNota);
        v[QStringLiteral("presupuesto")] = textoEditableDinero(o.presupuesto);
        v[QStringLiteral("certificadoTavri")] = editable ? o.certificadoTavri : textoAcotado(o.certificadoTavri, kLargoNombre);
        v[QStringLiteral("numeroReclamo")] = editable ? o.numeroReclamo : textoAcotado(o.numeroReclamo, kLargoNombre);
        v[QStringLiteral("estadoReclamo")] = titulo(o.estadoReclamo());
        v[QStringLiteral("montoAutorizado")] = textoEditableDinero(o.montoAutorizado);
        v[QStringLiteral("inventario")] = textoAcotado(o.inventario.join(QStringLiteral(", ")), kLargoNota);
        v[QStringLiteral("objetosPersonales")] = textoAcotado(o.objetosPersonales, kLargoNota);
        v[QStringLiteral("danosVisibles")] = textoAcotado(o.danosVisibles, kLargoNota);
        v[QStringLiteral("kmEntrega")] = o.kmEntrega ? formatoKm(*o.kmEntrega) : QString();
        v[QStringLiteral("trabajosRealizados")] = textoAcotado(o.trabajosRealizados, kLargoNota);
        v[QStringLiteral("cobrado")] = o.totalCobrado.enCentavos() > 0 ? textoDineroOrden(o.totalCobrado) : QString();
        v[QStringLiteral("recibioNombre")] = textoAcotado(o.recibioNombre, kLargoNombre);
        // The notice block.
        const QString estado = titulo(o.estado());
        if (o.deAgencia) {
            v[QStringLiteral("encabezadoAviso")] = QStringLiteral("Aviso a la agencia · ") + estado;
        } else {
            v[QStringLiteral("encabezadoAviso")] = QStringLiteral("Aviso al cliente · ") + estado;
        }
        // What was typed and not written yet stays on screen, and so does
        // what was written while its field was being typed in.
        for (auto it = m_tecleados.cbegin(); it != m_tecleados.cend(); ++it)
            v[it.key()] = it.value();
        // Laid over last: one field can be in both maps, and then the pending text is the newer
        // one.
        for (auto it = m_pendientes.cbegin(); it != m_pendientes.cend(); ++it)
            v[it.key()] = it.value();

        QList<Foto> fotos = a->fotosDeOrden(o.id);
        cargarFotos(fotos);

        QList<Aviso> avisos = a->avisosDeOrden(o.id);
        // Worked out once and used for the message here and for the rows and costs below, so all
        // of them tell the same figures.
        const CuentaOrden cuentaAviso = CuentaOrden::de(*a, o);
        const AjustesTaller ajustes = Sesion::ajustesDe(m_espacio->tallerId());
        // Goes by notices for the current state: one sent for an earlier state still leaves the
        // first wording.
        v[QStringLiteral("botonAviso")] = tieneAviso(avisos, o.estado()) ? QStringLiteral("Volver a avisar por WhatsApp")
                                                                         : QStringLiteral("Avisar por WhatsApp");
        v[QStringLiteral("mensajeAviso")] = mensajeWhatsApp(o, cuentaAviso, ajustes);
        for (const Aviso &av : avisosOrdenados(avisos))
            m_avisos.append(QVariantMap{{QStringLiteral("estado"), av.estado},
                                        {QStringLiteral("fecha"), formatoFechaHora(av.fecha)}});

        for (const PiezaCambiada &p : piezasOrdenadas(a->piezasDeOrden(o.id))) {
            const QList<Foto> fp = a->fotosDePieza(p.id);
            // Counts photos by category for the row; a piece without a photo of the new part is
            // flagged by `faltaNueva`.
            const qsizetype retiradas = fotosPorCategoria(fp, CategoriaFoto::piezaRetirada).size();
            const qsizetype nuevas = fotosPorCategoria(fp, CategoriaFoto::piezaNueva).size();
            m_piezas.append(QVariantMap{{QStringLiteral("id"), p.id},
                                        {QStringLiteral("descripcion"), textoAcotado(p.descripcion(), kLargoFila)},
                                        {QStringLiteral("retiradas"), QString::number(retiradas) + QStringLiteral(" dañada")},
                                        {QStringLiteral("nuevas"), QString::number(nuevas) + QStringLiteral(" nueva")},
                                        {QStringLiteral("faltaNueva"), nuevas == 0}});
        }

        // Technicians: "Sin asignar", then the active ones and the one assigned.
        QList<Tecnico> tecnicos = a->tecnicos();
        // Compares by the rules of the locale, so accented names fall where a reader expects them;
        // equal names keep the store's order.
        std::stable_sort(tecnicos.begin(), tecnicos.end(),
                         [](const Tecnico &x, const Tecnico &y) { return x.nombre.localeAwareCompare(y.nombre) < 0; });
        QHash<qint64, QString> nombres;
        m_tecnicos.append(QStringLiteral("Sin asignar"));
        m_idsTecnicos.append(0);
        m_indiceTecnico = 0;
        for (const Tecnico &t : tecnicos) {
            // Filled before inactive technicians are skipped: the labour rows below still have to
            // name those who did the work.
            nombres.insert(t.id, textoAcotado(t.nombre, kLargoFila));
            const bool asignado = o.tecnicoId && *o.tecnicoId == t.id;
            if (!t.activo && !asignado)
                continue;
            // The size before appending is the row this technician is about to take. With "Sin
            // asignar" at 0, the first one listed gets 1; if no one matches, the index stays at 0.
            if (asignado)
                m_indiceTecnico = int(m_tecnicos.size());
            m_tecnicos.append(nombres.value(t.id));
            m_idsTecnicos.append(t.id);
        }

        const CuentaOrden &cuenta = cuentaAviso;
        // The purchase rows as the back office shows them.
        for (const FilaCompraDatos &f : leerFilasCompra(*a, cuenta.comprasOrdenadas()))
            m_compras.append(ModeloCompras::mapa(f));
        // Material used on an order is stored as a negative movement, so the sign is turned for
        // display: -2 shows as 2 with its unit. A movement without its article is listed as
        // "Material".
        for (const MovimientoConArticulo &m : cuenta.movimientosOrdenados())
            m_movimientos.append(QVariantMap{
                {QStringLiteral("id"), m.movimiento.id},
                {QStringLiteral("nombre"), m.articulo ? textoAcotado(m.articulo->nombre, kLargoFila) : QStringLiteral("Material")},
                {QStringLiteral("cantidad"), cantidadConUnidad(-m.movimiento.cantidad, m.articulo ? m.articulo->unidad : QString())}});
        for (const TrabajoManoObra &t : cuenta.trabajosOrdenados())
            m_trabajos.append(QVariantMap{
                {QStringLiteral("id"), t.id},
                {QStringLiteral("descripcion"), textoAcotado(t.descripcion, kLargoFila)},
                {QStringLiteral("detalle"),
                 (t.tecnicoId && nombres.contains(*t.tecnicoId) ? nombres.value(*t.tecnicoId) : QStringLiteral("Sin técnico"))
                     + QStringLiteral(" · ") + formatoNumero(t.horas.aDouble()) + QStringLiteral(" h · ")
                     + textoDineroOrden(importeLinea(t.horas, t.tarifaHora))}});
        // What was collected at the hand-over counts as paid by the
        // customer: it is listed among the payments, at its date, as a row
        // of its own that is no stored payment (nothing to delete).
        const bool conCobroEntrega = cuenta.cobradoEnEntrega > Dinero();
        const QVariantMap cobroEntrega{
            {QStringLiteral("id"), 0},
            {QStringLiteral("entrega"), true},
            {QStringLiteral("titulo"), QStringLiteral("Cliente · Cobrado en la entrega")},
            {QStringLiteral("detalle"), o.fechaEntrega ? formatoFechaHora(*o.fechaEntrega) : QString()},
            {QStringLiteral("monto"), textoDineroOrden(cuenta.cobradoEnEntrega)}};
        // Starts as true when nothing was collected, which switches off both places that could
        // insert the row.
        bool cobroListado = !conCobroEntrega;
        for (const Pago &p : cuenta.pagosOrdenados()) {
            // Goes before the first payment later than the hand-over: with payments on the 3rd and
            // the 9th and delivery on the 5th, it lands between them. A payment at the very same
            // time stays ahead of it. This relies on the payments coming in date order.
            if (!cobroListado && o.fechaEntrega && *o.fechaEntrega < p.fecha) {
                m_pagos.append(cobroEntrega);
                cobroListado = true;
            }
            QStringList detalle{formatoFechaHora(p.fecha)};
            if (!p.referencia.isEmpty())
                detalle.append(p.referencia);
            m_pagos.append(QVariantMap{
                {QStringLiteral("id"), p.id},
                {QStringLiteral("titulo"), titulo(pagadorDeTitulo(p.pagadorRaw)) + QStringLiteral(" · ") + titulo(p.metodo())},
                {QStringLiteral("detalle"), textoAcotado(detalle.join(QStringLiteral(" · ")), kLargoFila)},
                {QStringLiteral("fecha"), formatoFechaHora(p.fecha)},
                {QStringLiteral("monto"), textoDineroOrden(p.monto)}});
        }
        // Reached without the row when no payment is later than the hand-over, or when the order
        // has no delivery date.
        if (!cobroListado)
            m_pagos.append(cobroEntrega);

        // Costs per payer.
        const QList<Cargo> cargos = cuenta.cargos();
        QVariantList bloques;
        for (Pagador p : todos<Pagador>()) {
            // No value means that the sum did not fit, which is not the same as zero; the tests
            // below keep the two apart.
            const std::optional<Dinero> venta = cuenta.totalVenta(p);
            const std::optional<Dinero> pagado = cuenta.totalPagado(p);
            // A payer is left out only when both sums are known and neither is positive. A sum
            // that did not fit keeps its block, so the trouble shows.
            if (venta && pagado && venta->enCentavos() <= 0 && pagado->enCentavos() <= 0)
                continue;
            const std::optional<Dinero> saldo = venta && pagado ? std::optional(*venta - *pagado) : std::nullopt;
            // Overpaying counts as settled: 1,500 sold and 1,600 paid leaves -100 and shows
            // "Liquidado". An unknown balance never does.
            const bool liquidado = saldo && saldo->enCentavos() <= 0;
            bloques.append(QVariantMap{{QStringLiteral("pagador"), titulo(p)},
                                       {QStringLiteral("venta"), textoDineroOrden(venta)},
                                       {QStringLiteral("conPagado"), p != Pagador::agencia},
                                       {QStringLiteral("pagado"), QStringLiteral("Pagado ") + textoDineroOrden(pagado)},
                                       {QStringLiteral("liquidado"), liquidado},
                                       {QStringLiteral("saldo"), liquidado ? QStringLiteral("Liquidado")
                                                                           : QStringLiteral("Saldo ") + textoDineroOrden(saldo)}});
        }
        // Both start at zero, not empty, because an empty total stands for a sum that did not fit.
        std::optional<Dinero> totalVenta = Dinero(), totalCosto = Dinero();
        for (const Cargo &c : cargos) {
            acumular(totalVenta, c.venta);
            acumular(totalCosto, c.costo);
        }
        const std::optional<Dinero> ventaTavri = cuenta.totalVenta(Pagador::tavri);
        QString avisoGarantia;
        // Warns above the authorised amount, not at it: with 5,000 authorised, 5,000 charged is
        // silent and 5,200 warns. A charge too large to add up warns as well, and an authorised
        // amount of zero means there is nothing to compare with.
        if (garantia && o.montoAutorizado.enCentavos() > 0 && (!ventaTavri || *ventaTavri > o.montoAutorizado))
            avisoGarantia = QStringLiteral("Lo cargado a Tavri (") + textoDineroOrden(ventaTavri)
                          + QStringLiteral(") supera el monto autorizado (") + textoDineroOrden(o.montoAutorizado) + QStringLiteral(").");
        const std::optional<Dinero> utilidad =
            totalVenta && totalCosto ? std::optional(*totalVenta - *totalCosto) : std::nullopt;
        m_costos = {{QStringLiteral("bloques"), bloques},
                    {QStringLiteral("avisoGarantia"), avisoGarantia},
                    {QStringLiteral("costoTaller"), textoDineroOrden(totalCosto)},
                    {QStringLiteral("utilidad"), textoDineroOrden(utilidad)},
                    {QStringLiteral("utilidadNegativa"), utilidad && utilidad->enCentavos() < 0},
                    {QStringLiteral("sinCargos"), cargos.isEmpty()}};
        // Published only now that every reading above has succeeded.
        m_vista = v;
    } catch (...) {
        // The actions below test `m_orden` first, so clearing it stops them from working on an
        // order that was only half read.
        m_orden.reset();
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo leer la orden.")));
    }
    emit ordenChanged();
}

// Shares the order's photos out among the four lists by category; an empty argument empties them
// all. The id goes along with the bytes because it is all that `alBorrar` receives.
void OrdenDetalleViewModel::cargarFotos(const QList<Foto> &fotos)
{
    const std::pair<ListaFotos *, CategoriaFoto> grupos[] = {{m_fotosFalla, CategoriaFoto::fallaLlegada},
                                                             {m_fotosCondiciones, CategoriaFoto::condicionesLlegada},
                                                             {m_fotosReparada, CategoriaFoto::fallaReparada},
                                                             {m_fotosEntrega, CategoriaFoto::condicionesEntrega}};
    for (const auto &[lista, categoria] : grupos) {
        QList<ListaFotos::Elemento> e;
        for (const Foto &f : fotosPorCategoria(fotos, categoria))
            e.append({f.datos, f.id});
        lista->poner(e);
    }
}

// Stores a photo at once, with no separate save. Nothing is read again here: the list changes when
// the workshop announces its new data and `leer` runs. A delivered order takes no more photos.
bool OrdenDetalleViewModel::agregarFoto(const QByteArray &datos, CategoriaFoto categoria)
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !m_orden || m_orden->estadoRaw == titulo(EstadoOrden::entregado))
        return false;
    try {
        Foto f = Foto::nueva(datos, categoria);
        f.ordenId = m_orden->id;
        a->guardar(f);
    } catch (...) {
        // The sentence already opens the message, so no fallback text is passed.
        setError(QStringLiteral("No se pudo guardar la foto. ")
                 + describirErrorTaller(std::current_exception(), QString()));
        return false;
    }
    setError({});
    return true;
}

// Ids start above zero for stored photos; 0 marks one that has no row in the store, so there is
// nothing to delete. Delivered orders keep theirs.
bool OrdenDetalleViewModel::borrarFoto(qint64 id)
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || id <= 0 || !m_orden || m_orden->estadoRaw == titulo(EstadoOrden::entregado))
        return false;
    try {
        a->eliminarFoto(id);
    } catch (...) {
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo eliminar la foto.")));
        return false;
    }
    return true;
}

// Takes each change of a field as it is typed and writes nothing itself: the text goes to
// `m_pendientes`, shows at once through `m_vista`, and the pause timer or `confirmar` stores it.
// Names outside the list are ignored, so the screen cannot overwrite values it only shows.
void OrdenDetalleViewModel::editar(const QString &campo, const QString &valor)
{
    static const QStringList editables{QStringLiteral("diagnostico"),      QStringLiteral("presupuesto"),
                                       QStringLiteral("certificadoTavri"), QStringLiteral("numeroReclamo"),
                                       QStringLiteral("montoAutorizado"),  QStringLiteral("fechaPromesa")};
    if (!editables.contains(campo) || !m_orden)
        return;
    QString v = valor;
    if (campo == QLatin1String("certificadoTavri") || campo == QLatin1String("numeroReclamo"))
        v = v.toUpper();
    // Nothing to do when the field already shows this text and none is pending. The last test
    // covers capitals: typing "ab1" over a stored "AB1" gives the same value, yet the signal must
    // go out so that the field shows the capitals.
    if (m_vista.value(campo).toString() == v && !m_pendientes.contains(campo) && v == valor)
        return;
    m_pendientes.insert(campo, v);
    m_vista[campo] = v;
    // Starting a running timer begins the wait anew.
    m_pausa.start();
    emit ordenChanged();
}

// Puts each pending text that reads into `o` and returns the names of those fields; for each of
// the others it adds a phrase to `problemas`. It touches neither the store nor `m_pendientes`, so
// it serves for the real write and for a trial on a copy.
QStringList OrdenDetalleViewModel::aplicarPendientes(Orden &o, QStringList *problemas) const
{
    QStringList aplicados;
    for (auto it = m_pendientes.cbegin(); it != m_pendientes.cend(); ++it) {
        const QString &c = it.key();
        const QString &v = it.value();
        if (c == QLatin1String("diagnostico")) {
            o.diagnostico = v;
        } else if (c == QLatin1String("certificadoTavri")) {
            o.certificadoTavri = v;
        } else if (c == QLatin1String("numeroReclamo")) {
            o.numeroReclamo = v;
        } else if (c == QLatin1String("presupuesto") || c == QLatin1String("montoAutorizado")) {
            const std::optional<Dinero> d = leerDineroOrden(v);
            if (!d) {
                problemas->append(c == QLatin1String("presupuesto") ? QStringLiteral("el presupuesto no es un importe")
                                                                    : QStringLiteral("el monto autorizado no es un importe"));
                // Skips the line that marks the field as applied, so its text stays pending; the
                // other fields are still written.
                continue;
            }
            (c == QLatin1String("presupuesto") ? o.presupuesto : o.montoAutorizado) = *d;
        } else if (c == QLatin1String("fechaPromesa")) {
            const QDateTime d = RecepcionViewModel::leerFechaHora(v);
            if (!d.isValid()) {
                problemas->append(QStringLiteral("escribe la fecha promesa como d/m/aaaa h:mm"));
                continue;
            }
            // Only a set promise is edited here; a delivered order keeps its own.
            if (o.fechaPromesa && o.estadoRaw != titulo(EstadoOrden::entregado))
                o.fechaPromesa = d.toUTC();
        }
        // A date that reads counts as applied even when the order takes none, so it does not stay
        // pending for good.
        aplicados.append(c);
    }
    return aplicados;
}

// A trial run on a copy of the order: tells what would be refused, without writing or changing
// anything.
QStringList OrdenDetalleViewModel::problemasPendientes() const
{
    if (!m_orden || m_pendientes.isEmpty())
        return {};
    Orden copia = *m_orden;
    QStringList problemas;
    aplicarPendientes(copia, &problemas);
    return problemas;
}

QString OrdenDetalleViewModel::textoSinGuardar() const
{
    // Only texts that cannot be read are named; those that can be stored are not lost and need no
    // warning.
    const QStringList problemas = problemasPendientes();
    if (problemas.isEmpty())
        return {};
    return QStringLiteral("Lo que escribiste no se puede guardar (") + problemas.join(QStringLiteral("; "))
         + QStringLiteral(") y se pierde.");
}

// Returns the failure to show, empty when all went in. A failed transaction leaves every text
// pending, while a text that does not read holds back only itself. It sets no error, so the timer
// can ignore the result and `confirmar` can show it.
QString OrdenDetalleViewModel::escribirPendientes()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a)
        return QStringLiteral("No se pudo guardar: los datos del taller no están abiertos.");
    // What reads is written; a text that does not read stays typed, named.
    QStringList problemas;
    QStringList aplicados;
    try {
        a->transaccion([&] {
            // Read afresh, not taken from `m_orden`: saving the snapshot would undo whatever else
            // was stored since it was read.
            std::optional<Orden> o = a->orden(m_ordenId);
            if (!o)
                throw ErrorTaller(QStringLiteral("La orden ya no existe."));
            // Starting empty keeps the phrases from doubling should the block run more than once.
            problemas.clear();
            aplicados = aplicarPendientes(*o, &problemas);
            // When no text could be read there is nothing to store, and the order is left
            // untouched.
            if (!aplicados.isEmpty())
                a->guardar(*o);
        });
    } catch (...) {
        return QStringLiteral("No se pudo guardar: ")
             + describirErrorTaller(std::current_exception(), QStringLiteral("intenta de nuevo."));
    }
    // Only after the transaction has ended well. Until then a reading set off by the save still
    // finds the typed texts and lays them over.
    for (const QString &c : std::as_const(aplicados))
        m_pendientes.remove(c);
    if (!problemas.isEmpty())
        return QStringLiteral("No se guardó: ") + problemas.join(QStringLiteral("; ")) + QLatin1Char('.');
    return {};
}

// Settles what was typed when a field is left or before an action. True means that nothing is left
// pending; false leaves the refused texts on screen and the reason in the error.
bool OrdenDetalleViewModel::confirmar()
{
    // Otherwise the timer could fire later for a field that has already been left.
    m_pausa.stop();
    if (!m_tecleados.isEmpty()) {
        // The field was left: what it holds now shows as stored.
        m_tecleados.clear();
        // With texts still pending, the reading after the write below does this job, so reading
        // here would be done twice.
        if (m_pendientes.isEmpty())
            leer();
    }
    if (m_pendientes.isEmpty())
        return true;
    const QString falla = escribirPendientes();
    // What was written shows as stored; what was not stays as typed.
    leer();
    setError(falla);
    return falla.isEmpty();
}

// Common path of the edits that are not typed: settle the pending texts, apply `cambio` to a
// freshly read order in a transaction, save and read again. If a pending text cannot be stored the
// change is not made either, and the error names the text. `cambio` should alter the order it is
// given, not `m_orden`.
bool OrdenDetalleViewModel::cambiarOrden(const std::function<void(Orden &)> &cambio)
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !confirmar())
        return false;
    try {
        a->transaccion([&] {
            std::optional<Orden> o = a->orden(m_ordenId);
            if (!o)
                throw ErrorTaller(QStringLiteral("La orden ya no existe."));
            cambio(*o);
            a->guardar(*o);
        });
    } catch (...) {
        setError(QStringLiteral("No se pudo guardar: ")
                 + describirErrorTaller(std::current_exception(), QStringLiteral("intenta de nuevo.")));
        return false;
    }
    setError({});
    leer();
    return true;
}

// Delivery can be neither set nor undone here. The result is not plain success: true means that
// the state changed and the order is not an agency's; false also comes back for an agency order
// whose state did change.
bool OrdenDetalleViewModel::cambiarEstado(const QString &t)
{
    const std::optional<EstadoOrden> nuevo = desdeTitulo<EstadoOrden>(t);
    if (!m_orden || !nuevo || *nuevo == EstadoOrden::entregado || *nuevo == m_orden->estado()
        || m_orden->estadoRaw == titulo(EstadoOrden::entregado))
        return false;
    if (!cambiarOrden([&](Orden &o) { o.setEstado(*nuevo); }))
        return false;
    // `cambiarOrden` has read the order again, so it is tested once more before use.
    return m_orden && !m_orden->deAgencia;
}

// A title that matches no state, or the one already set, is ignored and saves a needless write.
void OrdenDetalleViewModel::cambiarEstadoReclamo(const QString &t)
{
    const std::optional<EstadoReclamo> nuevo = desdeTitulo<EstadoReclamo>(t);
    if (!m_orden || !nuevo || *nuevo == m_orden->estadoReclamo())
        return;
    cambiarOrden([&](Orden &o) { o.setEstadoReclamo(*nuevo); });
}

void OrdenDetalleViewModel::asignarTecnico(int indice)
{
    if (!m_orden || indice < 0 || indice >= m_idsTecnicos.size())
        return;
    // The row in the list gives the id from the parallel list; row 0 holds id 0, which becomes "no
    // technician". It is taken now because `cambiarOrden` may rebuild both lists before the change
    // is applied.
    const qint64 id = m_idsTecnicos.at(indice);
    const std::optional<qint64> nuevo = id > 0 ? std::optional(id) : std::nullopt;
    if (nuevo == m_orden->tecnicoId)
        return;
    cambiarOrden([&](Orden &o) { o.tecnicoId = nuevo; });
}

QStringList OrdenDetalleViewModel::estadosReclamo() const
{
    QStringList r;
    for (EstadoReclamo e : todos<EstadoReclamo>())
        r.append(titulo(e));
    return r;
}

// Prepares the message, opens WhatsApp with it and only then records the notice, so a phone that
// does not serve or a link that does not open leaves no record. What is recorded is that the link
// was opened; sending is up to the user.
bool OrdenDetalleViewModel::avisar()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !m_orden || !confirmar())
        return false;
    // Copied after `confirmar`, so the message carries the texts just written.
    const Orden o = *m_orden;
    QString texto;
    try {
        texto = mensajeWhatsApp(o, CuentaOrden::de(*a, o), Sesion::ajustesDe(m_espacio->tallerId()));
    } catch (...) {
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo preparar el mensaje.")));
        return false;
    }
    const std::optional<QUrl> enlace = enlaceWhatsApp(o.clienteTelefono, texto);
    if (!enlace) {
        setError(QStringLiteral("El teléfono del cliente no sirve para WhatsApp: revisa que sólo tenga dígitos."));
        return false;
    }
    if (!abridorUrl()(*enlace)) {
        setError(QStringLiteral("No se pudo abrir WhatsApp en este equipo; el aviso no se registró."));
        return false;
    }
    try {
        Aviso av;
        av.fecha = QDateTime::currentDateTimeUtc();
        // The state's title is kept with the notice, and `leer` goes by it when it words the
        // button.
        av.estado = titulo(o.estado());
        av.mensaje = texto;
        av.ordenId = o.id;
        a->guardar(av);
    } catch (...) {
        // WhatsApp is already open at this point, so the error says which half worked; the result
        // is false because no record was made.
        setError(QStringLiteral("Se abrió WhatsApp, pero no se pudo guardar el aviso. ")
                 + describirErrorTaller(std::current_exception(), QString()));
        return false;
    }
    setError({});
    leer();
    return true;
}

// Sets the state and, for an order that is not an agency's, goes straight on to the notice. The
// state is stored by then: if `avisar` fails, the order stays ready and only the notice is
// missing.
void OrdenDetalleViewModel::marcarListo()
{
    if (!m_orden || m_orden->estadoRaw == titulo(EstadoOrden::entregado))
        return;
    if (!cambiarOrden([](Orden &o) { o.setEstado(EstadoOrden::listo); }))
        return;
    if (m_orden && !m_orden->deAgencia)
        avisar();
}

// Returns the path of the document, or an empty text on failure. Its error lives in `m_errorPDF`,
// apart from the general one, so `limpiarErrorPDF` can dismiss it alone; both are announced by
// `errorChanged`.
QString OrdenDetalleViewModel::generarPDF(bool entrega)
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !m_orden)
        return {};
    // The result is not needed: the document is made from the stored order, and a text that could
    // not be stored stays on screen with its error.
    confirmar();
    try {
        const QString ruta = generarPDFOrden(*a, m_ordenId, entrega, Sesion::ajustesDe(m_espacio->tallerId()));
        if (!m_errorPDF.isEmpty()) {
            m_errorPDF.clear();
            emit errorChanged();
        }
        return ruta;
    } catch (...) {
        m_errorPDF = describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo escribir el archivo."));
        emit errorChanged();
        return {};
    }
}

void OrdenDetalleViewModel::limpiarErrorPDF()
{
    if (m_errorPDF.isEmpty())
        return;
    m_errorPDF.clear();
    emit errorChanged();
}

// Undoes a use of material: gives the quantity back to the stock and deletes the movement, in one
// transaction, so neither happens without the other. Refused once the order is delivered.
bool OrdenDetalleViewModel::devolver(qint64 movimientoId)
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !m_orden || m_orden->estadoRaw == titulo(EstadoOrden::entregado))
        return false;
    try {
        a->transaccion(
            [&] {
                // Re-read inside: a movement returned twice raises the stock once.
                std::optional<MovimientoAlmacen> mov;
                for (const MovimientoAlmacen &m : a->movimientosDeOrden(m_ordenId))
                    if (m.id == movimientoId)
                        mov = m;
                // Not found among this order's movements means that it was returned already;
                // throwing leaves the stock as it was.
                if (!mov)
                    throw ErrorTaller(QStringLiteral("Ese material ya se devolvió."));
                // Without an article, or with one no longer in the store, there is no stock to
                // correct and only the movement goes.
                if (mov->articuloId) {
                    if (std::optional<ArticuloAlmacen> art = a->articulo(*mov->articuloId)) {
                        // Uses are negative, so subtracting adds: a stock of 8 and a movement of
                        // -2 give 10.
                        art->existencia = art->existencia - mov->cantidad;
                        a->guardar(*art);
                    }
                }
                a->eliminarMovimiento(mov->id);
            },
            QStringLiteral("No se pudo devolver el material."));
    } catch (...) {
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo devolver el material.")));
        return false;
    }
    setError({});
    return true;
}

// Deletes the labour row in the store and leaves the refresh to `datosChanged`, as `borrarFoto`
// does.
bool OrdenDetalleViewModel::eliminarTrabajo(qint64 id)
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !m_orden || m_orden->estadoRaw == titulo(EstadoOrden::entregado))
        return false;
    try {
        a->eliminarTrabajo(id);
    } catch (...) {
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo eliminar.")));
        return false;
    }
    return true;
}

// Unlike labour and material, payments can still be deleted after delivery, when some may have
// been made. The row for what was collected at the hand-over has id 0 and is no stored payment, so
// it is not one to pass here.
bool OrdenDetalleViewModel::eliminarPago(qint64 id)
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !m_orden)
        return false;
    try {
        a->eliminarPago(id);
    } catch (...) {
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo eliminar el pago.")));
        return false;
    }
    return true;
}

} // namespace Varteko
