/*
 * Loads one order into the hand-over form, tracks what the user changes and writes the delivery.
 * `setEspacio` and `setOrdenId` may come in either order: each tries to load, and nothing is read
 * until both a store and a positive id are there. Loading also records the starting values, which
 * `cambiosSinGuardar` compares with the current ones. Edits and photo changes announce themselves
 * through `camposChanged`, on which the missing items and the permission to deliver depend.
 * `guardar` checks that permission again before its transaction.
 */
#include "EntregaViewModel.h"

#include "QueSePierde.h"

#include "AlmacenTaller.h"
#include "Cargos.h"
#include "EspacioTaller.h"

namespace Varteko {

const QStringList &EntregaViewModel::puntosRevision()
{
    static const QStringList p{QStringLiteral("Vehículo lavado"), QStringLiteral("Pertenencias devueltas"),
                               QStringLiteral("Se explicaron los trabajos"), QStringLiteral("Se mostraron piezas cambiadas"),
                               QStringLiteral("Sin testigos encendidos en tablero")};
    return p;
}

// The photo lists are declared before `m_fotos` in the class, so they exist when `m_fotos`
// receives them and takes its first snapshot. As children of this object they are deleted with it.
EntregaViewModel::EntregaViewModel(QObject *parent)
    : QObject(parent), m_fotosFalla(new ListaFotos(this)), m_fotosCondiciones(new ListaFotos(this)),
      m_fotos({m_fotosFalla, m_fotosCondiciones})
{
    connect(this, &EntregaViewModel::camposChanged, this, &EntregaViewModel::cambiosSinGuardarChanged);
    // These keys are the whole form: `poner` ignores a name that is not here. "revision" starts as
    // a string list so that `mismosCampos` compares its ticks without regard to order.
    m_campos = {{QStringLiteral("km"), QString()},      {QStringLiteral("trabajos"), QString()},
                {QStringLiteral("recibio"), QString()},
                {QStringLiteral("revision"), QStringList()}};
    m_camposIniciales = m_campos;
    // The photo lists count towards what is missing, and an import in progress holds back the
    // delivery, so both signals must refresh the same properties as a typed field.
    for (ListaFotos *l : {m_fotosFalla, m_fotosCondiciones}) {
        connect(l, &ListaFotos::cambiada, this, &EntregaViewModel::camposChanged);
        connect(l, &ListaFotos::cargandoChanged, this, &EntregaViewModel::camposChanged);
    }
}

bool EntregaViewModel::cambiosSinGuardar() const
{
    // The signature has no starting value to compare with: loading never fills it, so one that is
    // not empty is a change.
    return m_fotos.importando() || !mismosCampos(m_campos, m_camposIniciales) || m_total != m_totalInicial
        || !m_firma.isEmpty() || m_fotos.cambiadas();
}

std::optional<qint64> EntregaViewModel::leerKm(const QString &t)
{
    // Whatever is not a digit is dropped, so "85,300 km" and "85 300" both give 85300. Text
    // without digits, or a number too large for 64 bits, gives no value, and `faltantes` then asks
    // for the mileage.
    QString d;
    for (QChar c : t)
        if (c.isDigit())
            d.append(c);
    if (d.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = d.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

QString EntregaViewModel::sinBlancos(const QString &t)
{
    // `trimmed()` would also remove line breaks, which must stay. A break stops the scan, so
    // blanks on its inner side are kept as well. Text made only of blanks ends with both indexes
    // equal and gives an empty string.
    auto blanco = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype i = 0, f = t.size();
    while (i < f && blanco(t.at(i)))
        ++i;
    while (f > i && blanco(t.at(f - 1)))
        --f;
    return t.mid(i, f - i);
}

Dinero EntregaViewModel::porCobrar(const AlmacenTaller &almacen, const Orden &o)
{
    // What the customer still owes, without what an earlier hand-over of the
    // same order collected: this delivery's amount takes its place.
    CuentaOrden cuenta = CuentaOrden::de(almacen, o);
    cuenta.cobradoEnEntrega = Dinero();
    const std::optional<Dinero> cargos = cuenta.totalVenta(Pagador::cliente);
    const std::optional<Dinero> pagado = cuenta.totalPagado(Pagador::cliente);
    if (!cargos || !pagado)
        return Dinero(); // a sum that does not fit offers no amount
    // Charges to the customer come first: 1500 charged and 500 paid offers 1000. Without charges
    // the estimate stands in, so 800 estimated and 300 paid offers 500, except in a
    // `garantiaTavri` order, where nothing is offered. An overpayment gives zero, never a negative
    // amount.
    Dinero debe;
    if (*cargos > Dinero())
        debe = *cargos - *pagado;
    else if (o.tipo() != TipoServicio::garantiaTavri)
        debe = o.presupuesto - *pagado;
    return debe > Dinero() ? debe : Dinero();
}

void EntregaViewModel::setEspacio(EspacioTaller *e)
{
    if (e == m_espacio)
        return;
    m_espacio = e;
    cargarValoresIniciales();
}

void EntregaViewModel::setOrdenId(qint64 id)
{
    if (id == m_ordenId)
        return;
    m_ordenId = id;
    cargarValoresIniciales();
}

void EntregaViewModel::cargarValoresIniciales()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || m_ordenId <= 0)
        return;
    try {
        const std::optional<Orden> o = a->orden(m_ordenId);
        if (!o)
            return;
        const bool garantia = o->tipo() == TipoServicio::garantiaTavri;
        // Kept apart from the formatted text in `m_vista` because `faltantes` needs the number as
        // the lower limit for the exit mileage.
        m_kmRecepcion = o->kmRecepcion;
        QStringList piezas;
        for (const PiezaCambiada &p : piezasOrdenadas(a->piezasDeOrden(o->id)))
            piezas.append(textoAcotado(p.descripcion(), kLargoFila));
        m_vista = {{QStringLiteral("titulo"), QStringLiteral("Entregar #") + QString::number(o->folio)},
                   {QStringLiteral("vehiculo"), textoAcotado(o->nombreVehiculo(), kLargoNombre)},
                   {QStringLiteral("cliente"), textoAcotado(o->clienteNombre, kLargoNombre)},
                   {QStringLiteral("kmEntrada"), formatoKm(o->kmRecepcion)},
                   {QStringLiteral("garantia"), garantia},
                   {QStringLiteral("piezas"), piezas},
                   {QStringLiteral("reclamo"), o->numeroReclamo.isEmpty() ? QStringLiteral("Sin número") : o->numeroReclamo},
                   {QStringLiteral("estadoReclamo"), titulo(o->estadoReclamo())},
                   {QStringLiteral("debeLlevar"), o->inventario.isEmpty() ? QString()
                                                                         : QStringLiteral("Debe llevar: ") + o->inventario.join(QStringLiteral(", "))}};
        m_campos[QStringLiteral("recibio")] = o->clienteNombre;
        m_campos[QStringLiteral("trabajos")] = o->diagnostico;
        m_total = porCobrar(*a, *o);
        // What was read is no change of the user's.
        m_camposIniciales = m_campos;
        m_totalInicial = m_total;
        m_fotos.tomarComoInicial();
    } catch (...) {
        m_error = describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo leer la orden."));
        emit errorChanged();
    }
    // Sent after a failed read too, so the bindings refresh along with the error.
    emit cargada();
    emit camposChanged();
}

void EntregaViewModel::setFirma(const QByteArray &f)
{
    if (f == m_firma)
        return;
    m_firma = f;
    emit camposChanged();
}

void EntregaViewModel::setTotal(Dinero d)
{
    if (d == m_total)
        return;
    m_total = d;
    emit camposChanged();
}

void EntregaViewModel::poner(const QString &campo, const QVariant &valor)
{
    // Refusing unknown names keeps the set of keys fixed, which `mismosCampos` relies on when it
    // compares sizes. An equal value sends no signal.
    if (!m_campos.contains(campo) || m_campos.value(campo) == valor)
        return;
    m_campos[campo] = valor;
    emit camposChanged();
}

void EntregaViewModel::marcarPunto(const QString &punto, bool marcado)
{
    QStringList l = m_campos.value(QStringLiteral("revision")).toStringList();
    // Leaves early when the tick is already as asked, which also prevents duplicates, or when the
    // point is not in the fixed list. New ticks go at the end in click order; `guardar` restores
    // the list's order.
    if (marcado == l.contains(punto) || !puntosRevision().contains(punto))
        return;
    if (marcado)
        l.append(punto);
    else
        l.removeAll(punto);
    m_campos[QStringLiteral("revision")] = l;
    emit camposChanged();
}

QStringList EntregaViewModel::faltantes() const
{
    QStringList f;
    const std::optional<qint64> km = leerKm(texto("km"));
    // The same mileage as at reception is accepted: with 85300 on arrival, 85300 passes and 85299
    // is reported.
    if (!km || *km < m_kmRecepcion)
        f.append(QStringLiteral("kilometraje de salida (mayor o igual a ") + formatoKm(m_kmRecepcion) + QLatin1Char(')'));
    if (sinBlancos(texto("trabajos")).isEmpty())
        f.append(QStringLiteral("trabajos realizados"));
    if (sinBlancos(texto("recibio")).isEmpty())
        f.append(QStringLiteral("quién recibe"));
    // Only the delivery-condition photos are required. Photos of the repaired fault, the checklist
    // ticks and the amount collected may be left as they are.
    if (m_fotosCondiciones->cantidad() == 0)
        f.append(QStringLiteral("fotos de las condiciones de entrega"));
    if (m_firma.isEmpty())
        f.append(QStringLiteral("firma de recibido"));
    return f;
}

bool EntregaViewModel::guardar()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !puedeEntregar())
        return false;
    try {
        a->transaccion([&] {
            // Read again inside the transaction, so fields this form does not set keep their
            // current stored values instead of those from when it opened.
            std::optional<Orden> o = a->orden(m_ordenId);
            if (!o)
                throw ErrorTaller(QStringLiteral("La orden ya no existe."));
            o->kmEntrega = leerKm(texto("km"));
            // The work done is stored exactly as typed, while the receiver's name loses its outer
            // blanks.
            o->trabajosRealizados = texto("trabajos");
            o->totalCobrado = m_total;
            o->recibioNombre = sinBlancos(texto("recibio"));
            const QStringList marcados = m_campos.value(QStringLiteral("revision")).toStringList();
            o->checklistEntrega.clear();
            // Walking the fixed list rather than the ticks stores the points in its order,
            // whatever order they were clicked in.
            for (const QString &p : puntosRevision())
                if (marcados.contains(p))
                    o->checklistEntrega.append(p);
            o->firmaEntrega = m_firma;
            // One moment serves the delivery date, the state change and the photos, so they agree
            // exactly.
            const QDateTime ahora = QDateTime::currentDateTimeUtc();
            o->fechaEntrega = ahora;
            o->setEstado(EstadoOrden::entregado, ahora);
            a->guardar(*o);
            // Still inside the transaction: an error on any photo leaves through the catch below,
            // so the order is not left delivered with only part of its photos.
            for (const auto &[lista, categoria] : {std::pair{m_fotosFalla, CategoriaFoto::fallaReparada},
                                                   std::pair{m_fotosCondiciones, CategoriaFoto::condicionesEntrega}})
                for (const QByteArray &d : lista->datos()) {
                    Foto f = Foto::nueva(d, categoria, ahora);
                    f.ordenId = o->id;
                    a->guardar(f);
                }
        });
    } catch (...) {
        m_error = QStringLiteral("No se pudo guardar: ")
                + describirErrorTaller(std::current_exception(), QStringLiteral("intenta de nuevo."));
        emit errorChanged();
        return false;
    }
    // A message from an earlier failed attempt must not outlive a successful save.
    if (!m_error.isEmpty()) {
        m_error.clear();
        emit errorChanged();
    }
    // Sent only after the transaction has returned, so listeners that read the store find the
    // delivery there.
    emit entregada();
    return true;
}

QStringList EntregaViewModel::queSinGuardar() const
{
    if (!cambiosSinGuardar())
        return {};
    QStringList partes = m_fotos.queSePierde();
    if (!m_firma.isEmpty())
        partes.append(QueSePierde::firma());
    // May be empty although there are changes: with only the mileage typed, `cambiosSinGuardar` is
    // true and this list has nothing to add.
    return partes;
}

} // namespace Varteko
