/*
 * Drives a payment form: it suggests a payer and an amount from the order's account, tracks what
 * the user changes and stores the payment. Setting the workshop space or the order id runs
 * sugerir(), which does nothing until both are usable, so they may arrive in either order. The
 * suggestion is also copied as the initial state, which cambiosSinGuardar() and queSinGuardar()
 * compare with. guardar() works on the order and account as read inside its transaction, and after
 * a success the saved values become the new initial state.
 */
#include "PagoViewModel.h"

#include "QueSePierde.h"

#include "AlmacenTaller.h"
#include "Cargos.h"
#include "EspacioTaller.h"

namespace Varteko {

namespace {
// Zero or less gives an empty field, so a settled or overpaid payer gets no suggested amount. A
// value of 1250.5 becomes "1250.50".
QString textoMonto(Dinero d)
{
    return d.enCentavos() <= 0 ? QString() : QString::number(d.aDouble(), 'f', 2);
}
} // namespace

PagoViewModel::PagoViewModel(QObject *parent) : QObject(parent)
{
    // Every property but the two about unsaved changes notifies through cambiado, so one emit
    // refreshes both groups.
    connect(this, &PagoViewModel::cambiado, this, &PagoViewModel::cambiosSinGuardarChanged);
}

void PagoViewModel::setEspacio(EspacioTaller *e)
{
    if (e == m_espacio)
        return;
    m_espacio = e;
    sugerir();
}

void PagoViewModel::setOrdenId(qint64 id)
{
    if (id == m_ordenId)
        return;
    m_ordenId = id;
    sugerir();
}

// Sales less payments of one payer, negative when more was paid than sold. It is also zero when
// there is no store or order, when either total has no value, or when the read fails.
Dinero PagoViewModel::saldo(Pagador p) const
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || m_ordenId <= 0)
        return {};
    try {
        const CuentaOrden c = CuentaOrden::de(*a, m_ordenId);
        const std::optional<Dinero> venta = c.totalVenta(p);
        const std::optional<Dinero> pagado = c.totalPagado(p);
        return venta && pagado ? *venta - *pagado : Dinero();
    } catch (const ErrorTaller &) {
        return {};
    }
}

void PagoViewModel::sugerir()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || m_ordenId <= 0)
        return;
    std::optional<Orden> o;
    try {
        o = a->orden(m_ordenId);
    } catch (const ErrorTaller &) {
    }
    // A missing order or a failed read leaves the form as it was.
    if (!o)
        return;
    // A warranty order whose customer still owes 300 opens on the customer; once that balance is 0
    // or less it opens on Tavri.
    const bool tavri = o->tipo() == TipoServicio::garantiaTavri && saldo(Pagador::cliente).enCentavos() <= 0;
    m_pagador = tavri ? 1 : 0;
    // pagadorActual() reads m_pagador, so the payer has to be set before the amount is worked out.
    m_monto = textoMonto(saldo(pagadorActual()));
    if (tavri) {
        m_metodo = int(MetodoPago::transferencia);
        m_referencia = o->numeroReclamo;
    }
    tomarComoInicial(); // what was suggested is no change of the user's
    emit cambiado();
}

void PagoViewModel::tomarComoInicial()
{
    m_pagadorInicial = m_pagador;
    m_montoInicial = m_monto;
    m_metodoInicial = m_metodo;
    m_referenciaInicial = m_referencia;
}

bool PagoViewModel::cambiosSinGuardar() const
{
    // Blanks at the ends of a text are no input.
    return m_pagador != m_pagadorInicial || m_metodo != m_metodoInicial
        || m_monto.trimmed() != m_montoInicial.trimmed() || m_referencia.trimmed() != m_referenciaInicial.trimmed();
}

QStringList PagoViewModel::queSinGuardar() const
{
    // Another payer brings its own amount, method and reference: the payer
    // is what the user chose (text typed over them is named by its field).
    if (m_pagador != m_pagadorInicial)
        return {QStringLiteral("el pagador que elegiste")};
    QStringList partes;
    if (m_metodo != m_metodoInicial)
        partes.append(QStringLiteral("la forma de pago que elegiste"));
    // Amount and reference share one phrase, so changing both adds a single entry.
    if (m_monto.trimmed() != m_montoInicial.trimmed() || m_referencia.trimmed() != m_referenciaInicial.trimmed())
        partes.append(QueSePierde::escrito());
    return partes;
}

void PagoViewModel::setPagador(int p)
{
    // Choosing the current payer again stops here, which keeps an amount already typed from being
    // replaced by the balance.
    if (p < 0 || p > 1 || p == m_pagador)
        return;
    m_pagador = p;
    m_monto = textoMonto(saldo(pagadorActual()));
    if (p == m_pagadorInicial) {
        // Back to the payer it opened with: what that payer had.
        m_metodo = m_metodoInicial;
        m_referencia = m_referenciaInicial;
    } else if (p == 1) {
        m_metodo = int(MetodoPago::transferencia);
        AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
        try {
            if (const std::optional<Orden> o = a ? a->orden(m_ordenId) : std::nullopt)
                m_referencia = o->numeroReclamo;
        } catch (const ErrorTaller &) {
        }
    }
    emit cambiado();
}

void PagoViewModel::setMonto(const QString &m)
{
    if (m == m_monto)
        return;
    m_monto = m;
    emit cambiado();
}

void PagoViewModel::setMetodo(int m)
{
    // guardar() casts this number to MetodoPago, so nothing outside 0 to 2 may get in.
    if (m < 0 || m > 2 || m == m_metodo)
        return;
    m_metodo = m;
    emit cambiado();
}

void PagoViewModel::setReferencia(const QString &r)
{
    if (r == m_referencia)
        return;
    m_referencia = r;
    emit cambiado();
}

QStringList PagoViewModel::metodos() const
{
    QStringList r;
    for (MetodoPago m : todos<MetodoPago>())
        r.append(titulo(m));
    return r;
}

QString PagoViewModel::placeholderReferencia() const
{
    return m_pagador == 1 ? QStringLiteral("Referencia o número de reclamo") : QStringLiteral("Referencia (opcional)");
}

QString PagoViewModel::pie() const
{
    // The balance is worked out from the store on each call, so it takes in a new payment when
    // guardar() emits cambiado.
    return QStringLiteral("Saldo pendiente de ") + titulo(pagadorActual()).toLower() + QStringLiteral(": ")
         + formatoDinero(saldo(pagadorActual()).aDouble());
}

bool PagoViewModel::puedeGuardar() const
{
    const std::optional<Dinero> d = Dinero::desdeTexto(m_monto.trimmed());
    return d && d->enCentavos() > 0;
}

bool PagoViewModel::guardar()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    const std::optional<Dinero> monto = Dinero::desdeTexto(m_monto.trimmed());
    // Same test as puedeGuardar(), repeated because QML can call this method directly.
    if (!a || !monto || monto->enCentavos() <= 0)
        return false;
    const Pagador pagador = pagadorActual();
    try {
        a->transaccion([&] {
            std::optional<Orden> o = a->orden(m_ordenId);
            if (!o)
                throw ErrorTaller(QStringLiteral("La orden ya no existe."));
            Pago p;
            p.fecha = QDateTime::currentDateTimeUtc();
            p.monto = *monto;
            p.metodoRaw = titulo(MetodoPago(m_metodo));
            p.pagadorRaw = titulo(pagador);
            p.referencia = m_referencia;
            p.ordenId = m_ordenId;
            // The payment is stored before the account is read, so totalPagado() below already
            // counts it.
            a->guardar(p);
            // A payment whose sum with the others does not fit is refused.
            const CuentaOrden c = CuentaOrden::de(*a, m_ordenId);
            const std::optional<Dinero> pagado = c.totalPagado(pagador);
            // The code below dereferences pagado, so it relies on rechazarSuma() leaving by an
            // exception.
            if (!pagado)
                rechazarSuma();
            if (pagador == Pagador::tavri) {
                const std::optional<Dinero> venta = c.totalVenta(Pagador::tavri);
                // With sales of 1500 and 1000 paid before, a payment of 500 leaves 0 and marks the
                // claim; one of 400 leaves 100 and does not. Without a sales total the claim stays
                // as it is.
                if (venta && (*venta - *pagado).enCentavos() <= 0) {
                    o->setEstadoReclamo(EstadoReclamo::pagado);
                    a->guardar(*o);
                }
            }
        });
    } catch (...) {
        // The fields and the initial state are not touched, so the user can try again and the form
        // still counts as changed.
        m_error = QStringLiteral("No se pudo guardar: ")
                + describirErrorTaller(std::current_exception(), QStringLiteral("intenta de nuevo."));
        emit cambiado();
        return false;
    }
    m_error.clear();
    // Must come before the signals: whoever reacts to guardado by closing the form then finds no
    // unsaved changes.
    tomarComoInicial();
    emit cambiado();
    emit guardado();
    return true;
}

} // namespace Varteko
