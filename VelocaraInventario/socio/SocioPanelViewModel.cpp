/*
 * Loads a partner's panel and notices through a repository, keeps the last good copy of each, and
 * turns them into the rows and texts the screen shows. Requests are coroutines: each copies what
 * it needs, waits for the reply, checks that the view model still exists, and only then stores the
 * result and signals. The constructor chains those signals so that a stored panel rebuilds the
 * cars, movements and notices lists. Search, grouping and measure work on the panel already held,
 * while a new period asks the server again. An unauthorised reply to a panel load or a change
 * raises the session-expired flag instead of the error shown for other failures.
 */
#include "SocioPanelViewModel.h"

#include "APIError.h"
#include "ErrorDescrito.h"
#include "FormatoSocio.h"
#include "TextoAcotado.h"
#include "Transmisiones.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {
// Rethrows the stored exception to learn its type, the only way to look inside an exception_ptr.
// The pointer must not be null, so callers ask only once a request has failed. An exception that
// is not an APIError counts as an ordinary failure.
bool esNoAutorizado(const std::exception_ptr &falla)
{
    try {
        std::rethrow_exception(falla);
    } catch (const APIError &e) {
        return e.tipo() == APIError::Tipo::NoAutorizado;
    } catch (...) {
    }
    return false;
}

// Lower case without accents, for searching.
QString normalizar(const QString &t)
{
    QString r;
    // Form D splits an accented letter into its base letter and a separate mark, and the marks are
    // then dropped: "Camión" becomes "camion". The ñ loses its tilde in the same way, so "año" and
    // "ano" match.
    for (const QChar c : t.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    }
    return r.toCaseFolded();
}

// The tests run from the shortest span to the longest, and each relies on the earlier ones having
// returned. Both times are passed in, so one call's result depends only on them and the local time
// zone.
QString fechaRelativa(const QDateTime &fecha, const QDateTime &ahora)
{
    const qint64 s = fecha.secsTo(ahora);
    // A date in the future gives negative seconds and also reads "ahora".
    if (s < 60)
        return QStringLiteral("ahora");
    if (s < 3600) {
        const qint64 m = s / 60;
        return QStringLiteral("hace %1 %2").arg(m).arg(m == 1 ? QStringLiteral("minuto") : QStringLiteral("minutos"));
    }
    // From one hour on, days are counted by local calendar date, not by blocks of 24 hours. A
    // notice from 23:00 read at 01:00 is two hours old but says "ayer"; one from 23:45 read at
    // 00:15 has already returned as "hace 30 minutos".
    const qint64 dias = fecha.toLocalTime().date().daysTo(ahora.toLocalTime().date());
    if (dias == 0) {
        const qint64 h = s / 3600;
        return QStringLiteral("hace %1 %2").arg(h).arg(h == 1 ? QStringLiteral("hora") : QStringLiteral("horas"));
    }
    if (dias == 1)
        return QStringLiteral("ayer");
    if (dias < 30)
        return QStringLiteral("hace %1 días").arg(dias);
    // A month is a flat 30 days here: 59 days give 1 and 60 give 2. The division cannot give 0,
    // because fewer than 30 days returned above.
    const qint64 meses = dias / 30;
    if (meses < 12)
        return QStringLiteral("hace %1 %2").arg(meses).arg(meses == 1 ? QStringLiteral("mes") : QStringLiteral("meses"));
    // Twelve months of thirty days fall short of a year: 360 to 364 days
    // already read as a year, never as "hace 0 años".
    const qint64 anios = std::max<qint64>(1, dias / 365);
    return QStringLiteral("hace %1 %2").arg(anios).arg(anios == 1 ? QStringLiteral("año") : QStringLiteral("años"));
}

// Splitting on single spaces keeps the empty pieces between repeated spaces, so joining restores
// the original spacing. Those pieces have no first letter, hence the check before p[0].
QString capitalizar(const QString &t)
{
    QStringList palabras = t.toLower().split(QLatin1Char(' '));
    for (QString &p : palabras) {
        if (!p.isEmpty())
            p[0] = p[0].toUpper();
    }
    return palabras.join(QLatin1Char(' '));
}

// An amount as the account form shows it: digits only when whole, else two decimals.
QString textoCantidad(const std::optional<codec::Monto> &m)
{
    if (!m)
        return {};
    // Amounts are held as whole units, kFactor to one peso or other currency unit, so the
    // remainder tests for a whole amount exactly, with no floating-point rounding. 1500 gives
    // "1500" and 1500.5 gives "1500.50".
    const qint64 u = m->valor.unidades();
    if (u % Decimal::kFactor == 0)
        return QString::number(u / Decimal::kFactor);
    return QString::asprintf("%.2f", m->valor.aDouble());
}

// Bounds the length of all three texts, so callers can pass server text as it came. The keys are
// what the screen reads from each row.
QVariantMap filaPanel(const QString &etiqueta, const QString &valor, const QString &detalle = {}, bool negrita = false)
{
    return {{QStringLiteral("etiqueta"), textoAcotado(etiqueta, kLargoFila)},
            {QStringLiteral("valor"), textoAcotado(valor, kLargoFila)},
            {QStringLiteral("detalle"), textoAcotado(detalle, kLargoFila)},
            {QStringLiteral("negrita"), negrita}};
}
} // namespace

SocioPanelViewModel::SocioPanelViewModel(QString token, SocioRepository repositorio, QObject *parent)
    : QObject(parent), m_token(std::move(token)), m_repositorio(std::make_shared<SocioRepository>(repositorio))
{
    // These connections set the order of updates: a signal is passed on to the narrower ones that
    // depend on it, and the last ones refill the list models. Code that changes the panel
    // therefore needs to emit only panelChanged.
    connect(this, &SocioPanelViewModel::panelChanged, this, &SocioPanelViewModel::autosChanged);
    connect(this, &SocioPanelViewModel::panelChanged, this, &SocioPanelViewModel::gananciasChanged);
    // A notice links to its car only while the panel holds that car, so a new panel can change the
    // notices' rows too.
    connect(this, &SocioPanelViewModel::panelChanged, this, &SocioPanelViewModel::avisosChanged);
    // The footer under the sold cars names the period, so it must be read again when the period
    // changes.
    connect(this, &SocioPanelViewModel::periodoChanged, this, &SocioPanelViewModel::autosChanged);
    connect(this, &SocioPanelViewModel::autosChanged, this, [this] { m_filasAutos->poner(autos()); });
    connect(this, &SocioPanelViewModel::panelChanged, this, [this] { m_filasMovimientos->poner(movimientos()); });
    connect(this, &SocioPanelViewModel::avisosChanged, this, [this] { m_filasAvisos->poner(avisos()); });
    // The sign-in object is shared with the requests made by trabajo(), which may outlive the
    // panel. With the panel as context, the connection goes when the panel does.
    connect(m_sesion.get(), &SesionSocio::vencida, this, [this] { setSesionVencida(true); });
}

void SocioPanelViewModel::setSesionVencida(bool v)
{
    // Several requests refused in a row signal the change once.
    if (v == m_sesionVencida)
        return;
    m_sesionVencida = v;
    emit sesionVencidaChanged();
}

QStringList SocioPanelViewModel::periodos() const
{
    return titulosPeriodoSocio();
}

void SocioPanelViewModel::setPeriodo(int p)
{
    // The index is later cast to PeriodoSocio, so one outside the list of titles is ignored.
    // Choosing the current period again sends no request.
    if (p < 0 || p >= titulosPeriodoSocio().size() || p == m_periodo)
        return;
    m_periodo = p;
    emit periodoChanged();
    // The period must be stored first, because the load reads it as it starts. The returned task
    // is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    cargar();
}

void SocioPanelViewModel::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

// ---- Requests ---------------------------------------------------------------------------

QCoro::Task<void> SocioPanelViewModel::cargar()
{
    // The view model can be destroyed while the request waits. The QPointer then turns null, and
    // the local copies of the repository and token keep the request itself valid.
    QPointer<SocioPanelViewModel> yo(this);
    const auto repo = m_repositorio;
    const QString token = m_token;
    const std::optional<QString> desde = desdePeriodo(PeriodoSocio(m_periodo), hoy());
    // Each load takes the next number. If load 1 is waiting when a period change starts load 2,
    // the counter reads 2 and the reply to load 1 is dropped, whichever arrives first.
    const quint64 gen = ++m_genPanel;
    std::optional<PanelSocio> panel;
    std::exception_ptr falla;
    try {
        panel = co_await repo->obtenerPanel(token, desde);
    } catch (...) {
        falla = std::current_exception();
    }
    // The pointer is tested first because reading m_genPanel needs a living object.
    if (!yo || gen != m_genPanel)
        co_return; // a newer load (another period) answers for the panel
    if (panel) {
        // The panel is stored before the signal, as the listeners read it straight away to rebuild
        // their rows.
        m_panel = std::move(panel);
        ponerError(std::nullopt);
        emit panelChanged();
    } else if (esNoAutorizado(falla)) {
        setSesionVencida(true);
    } else {
        // The panel loaded earlier is kept, so a failed reload adds an error without emptying the
        // screen.
        ponerError(describirError(falla, QStringLiteral("No se pudo cargar tu panel.")));
    }
}

QCoro::Task<void> SocioPanelViewModel::cargarAvisos()
{
    QPointer<SocioPanelViewModel> yo(this);
    const auto repo = m_repositorio;
    const QString token = m_token;
    std::optional<AvisosSocio> avisos;
    try {
        avisos = co_await repo->obtenerAvisos(token);
    } catch (...) {
        // Notices never report a failure: what was shown stays.
    }
    // An empty result means the request failed; the notices already held are left alone and
    // nothing is signalled.
    if (!yo || !avisos)
        co_return;
    m_avisos = std::move(avisos);
    emit avisosChanged();
}

QCoro::Task<void> SocioPanelViewModel::marcarAvisosLeidos()
{
    // With no notices loaded, or none unread, there is nothing to send.
    if (!m_avisos || m_avisos->sinLeer <= 0)
        co_return;
    QPointer<SocioPanelViewModel> yo(this);
    const auto repo = m_repositorio;
    const QString token = m_token;
    try {
        co_await repo->marcarAvisosLeidos(token);
    } catch (...) {
        // Whatever the reply, the notices are read again from the server.
    }
    // The unread count and the read marks are not edited locally: they change only through this
    // reload.
    if (yo)
        co_await cargarAvisos();
}

// Runs one change and then reloads the panel. The change is taken by value so that it lives in the
// coroutine while the request waits.
QCoro::Task<std::optional<QString>> SocioPanelViewModel::cambiar(Cambio cambio)
{
    QPointer<SocioPanelViewModel> yo(this);
    const auto repo = m_repositorio;
    const QString token = m_token;
    std::exception_ptr falla;
    try {
        // The change gets a bare pointer; the local shared pointer keeps the repository alive
        // until the request ends.
        co_await cambio(repo.get(), token);
    } catch (...) {
        falla = std::current_exception();
    }
    // With the panel gone there is nothing to reload or flag, so even a failed change ends without
    // a message here.
    if (!yo)
        co_return std::nullopt;
    if (!falla) {
        // The caller resumes only after the reload. If the reload fails, that shows as the panel's
        // own error, and the change still counts as saved.
        co_await cargar();
        co_return std::nullopt;
    }
    if (esNoAutorizado(falla)) {
        setSesionVencida(true);
        co_return std::nullopt;
    }
    co_return describirError(falla, QStringLiteral("No se pudo guardar el cambio."));
}

SocioPanelViewModel::Cambio SocioPanelViewModel::cambioPago(Decimal monto, QDateTime fecha, QString nota)
{
    // The values are captured by copy because the change may run after the caller has returned.
    // The same holds for the two builders below.
    return [monto, fecha, nota](SocioRepository *r, QString token) {
        return r->registrarPago(token, monto, fecha, nota);
    };
}

SocioPanelViewModel::Cambio SocioPanelViewModel::cambioCuenta(QString unidadId, std::optional<Decimal> costoReal,
                                                              std::optional<Decimal> comision)
{
    return [unidadId, costoReal, comision](SocioRepository *r, QString token) {
        return r->guardarCuenta(token, unidadId, costoReal, comision);
    };
}

SocioPanelViewModel::Cambio SocioPanelViewModel::cambioPrecio(QString unidadId, Decimal precioLista,
                                                              std::optional<Decimal> precioOferta)
{
    return [unidadId, precioLista, precioOferta](SocioRepository *r, QString token) {
        return r->guardarPrecio(token, unidadId, precioLista, precioOferta);
    };
}

std::function<QCoro::Task<std::optional<QString>>()> SocioPanelViewModel::trabajo(Cambio cambio) const
{
    // The captures live in the function object, not in the running coroutine, so whoever calls the
    // returned function must keep it until its task finishes. It never touches the panel: no
    // reload follows a success.
    return [repo = m_repositorio, token = m_token, sesion = m_sesion,
            cambio = std::move(cambio)]() -> QCoro::Task<std::optional<QString>> {
        std::exception_ptr falla;
        try {
            co_await cambio(repo.get(), token);
        } catch (...) {
            falla = std::current_exception();
        }
        if (!falla)
            co_return std::nullopt;
        // Goes through the shared sign-in object rather than the panel. A living panel raises its
        // flag; otherwise nobody from here is listening. Unlike cambiar(), the description is
        // still returned, for a caller that has no panel to look at.
        if (esNoAutorizado(falla))
            emit sesion->vencida();
        co_return describirError(falla, QStringLiteral("No se pudo guardar el cambio."));
    };
}

QCoro::Task<std::optional<QString>> SocioPanelViewModel::registrarPago(Decimal monto, QDateTime fecha, QString nota)
{
    return cambiar(cambioPago(monto, fecha, std::move(nota)));
}

QCoro::Task<std::optional<QString>> SocioPanelViewModel::quitarPago(QString id)
{
    // The id is copied into the change, which outlives this call while the request waits.
    Cambio c = [id](SocioRepository *r, QString token) { return r->eliminarPago(token, id); };
    return cambiar(std::move(c));
}

void SocioPanelViewModel::recargarTodo()
{
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine,
    // whereas captures would vanish with the temporary lambda at the first wait.
    [](QPointer<SocioPanelViewModel> yo) -> QCoro::Task<void> {
        co_await yo->cargar();
        // Checked again because the view model may have gone during the first load.
        if (yo)
            co_await yo->cargarAvisos();
    }(this);
}

void SocioPanelViewModel::abrirAvisos()
{
    // The notices come first, as they are what was tapped. The panel load that follows signals
    // them again, so a notice about a car that has just entered the panel gains its link.
    [](QPointer<SocioPanelViewModel> yo) -> QCoro::Task<void> {
        co_await yo->cargarAvisos();
        if (yo)
            co_await yo->cargar();
    }(this);
}

void SocioPanelViewModel::quitarPagoConfirmado(const QString &id)
{
    // The id is passed by value, since the caller's reference may not last until the reply.
    [](QPointer<SocioPanelViewModel> yo, QString id) -> QCoro::Task<void> {
        const auto texto = co_await yo->quitarPago(id);
        if (!yo)
            co_return;
        // A success or an unauthorised reply gives no text, which clears the message of an earlier
        // failed removal.
        yo->m_errorMovimientos = texto.value_or(QString());
        emit yo->errorMovimientosChanged();
    }(this, id);
}

// ---- "Mis autos" ---------------------------------------------------------------------

void SocioPanelViewModel::setBusqueda(const QString &v)
{
    if (v == m_busqueda)
        return;
    m_busqueda = v;
    // Filtering works on the loaded panel, so one signal refreshes the rows without a request.
    emit autosChanged();
}

void SocioPanelViewModel::setVerVendidos(bool v)
{
    if (v == m_verVendidos)
        return;
    m_verVendidos = v;
    emit autosChanged();
}

QString SocioPanelViewModel::textoEnVenta() const
{
    int n = 0;
    if (m_panel) {
        // The comparison adds 1 or 0. The count covers the whole panel and ignores the search;
        // with no panel it reads 0.
        for (const auto &u : m_panel->unidades)
            n += u.estado != QLatin1String("VENDIDO");
    }
    return QStringLiteral("En venta (") + QString::number(n) + QLatin1Char(')');
}

QString SocioPanelViewModel::textoVendidos() const
{
    int n = 0;
    if (m_panel) {
        for (const auto &u : m_panel->unidades)
            n += u.estado == QLatin1String("VENDIDO");
    }
    return QStringLiteral("Vendidos (") + QString::number(n) + QLatin1Char(')');
}

bool SocioPanelViewModel::coincideBusqueda(const PanelSocio::Unidad &u) const
{
    // Every word must appear somewhere in the title or reference, in any order and even inside a
    // longer word: "20 camion" finds "Camión 2020". A search made only of spaces has no words and
    // matches all cars.
    const QStringList palabras = m_busqueda.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (palabras.isEmpty())
        return true;
    const QString texto = normalizar(u.titulo + QLatin1Char(' ') + u.ref);
    return std::all_of(palabras.cbegin(), palabras.cend(),
                       [&](const QString &p) { return texto.contains(normalizar(p)); });
}

// Builds the rows of the chosen tab, sold or for sale, in the panel's order. Values that a car
// lacks are left out of its lines, so the separators never surround a gap.
QVariantList SocioPanelViewModel::autos() const
{
    QVariantList r;
    if (!m_panel)
        return r;
    for (const auto &u : m_panel->unidades) {
        const bool vendido = u.estado == QLatin1String("VENDIDO");
        if (vendido != m_verVendidos || !coincideBusqueda(u))
            continue;
        // The reference is always there, so the second line is never without a first part.
        QStringList linea2{u.ref};
        QString miniatura;
        if (u.ficha) {
            if (u.ficha->kilometraje)
                linea2 << QLocale().toString(*u.ficha->kilometraje) + QStringLiteral(" km");
            if (u.ficha->color)
                linea2 << *u.ficha->color;
            if (!u.ficha->fotos.isEmpty())
                miniatura = u.ficha->fotos.first().miniatura.toString();
        }
        QString linea3;
        QString linea4;
        if (vendido) {
            linea3 = QStringLiteral("Ganancia ") + formatoMonedaSocio(codec::decimal(u.ganancia));
        } else {
            linea3 = formatoMonedaSocio(codec::decimal(u.precioPublicado));
            QStringList partes;
            // A status with no title is skipped here rather than shown as a raw code.
            if (titulosEstadoSocio().contains(u.estado))
                partes << titulosEstadoSocio().value(u.estado);
            // Tests whether the number is present, not its value: a car that arrived today shows 0
            // days.
            if (u.ficha && u.ficha->diasEnInventario)
                partes << QString::number(*u.ficha->diasEnInventario) + QStringLiteral(" días en inventario");
            linea4 = partes.join(QStringLiteral(" · "));
        }
        r.append(QVariantMap{
            {QStringLiteral("id"), u.id},
            {QStringLiteral("titulo"), textoAcotado(u.titulo, kLargoFila)},
            {QStringLiteral("linea2"), textoAcotado(linea2.join(QStringLiteral(" · ")), kLargoFila)},
            {QStringLiteral("linea3"), linea3},
            {QStringLiteral("linea4"), textoAcotado(linea4, kLargoFila)},
            {QStringLiteral("falta"), u.faltan.isEmpty() ? QString()
                                                         : textoAcotado(QStringLiteral("Falta ") + u.faltan.join(QStringLiteral(", ")),
                                                                        kLargoFila)},
            {QStringLiteral("miniatura"), miniatura}});
    }
    return r;
}

QString SocioPanelViewModel::vacioAutos() const
{
    // The search is tested first, since with one typed an empty list says nothing about whether
    // the partner has cars. The rows themselves are not checked here.
    if (!m_busqueda.isEmpty())
        return QStringLiteral("No hay autos con esa búsqueda.");
    return m_verVendidos ? QStringLiteral("Todavía no hay ventas.") : QStringLiteral("No tienes autos en venta.");
}

QString SocioPanelViewModel::pieAutos() const
{
    // Only the sold tab carries the footer, and only when a period limits it.
    if (!m_verVendidos || m_periodo == int(PeriodoSocio::todo))
        return {};
    return tituloPeriodo(PeriodoSocio(m_periodo)) + QStringLiteral(". El periodo se cambia en Ganancias.");
}

// ---- "Ganancias" ----------------------------------------------------------------------

void SocioPanelViewModel::setAgrupacion(int v)
{
    // The range check keeps the cast to AgrupacionSocio in ganancias() within the listed
    // groupings; setMedida() does the same for MedidaSocio.
    if (v < 0 || v >= titulosAgrupacionSocio().size() || v == m_agrupacion)
        return;
    m_agrupacion = v;
    emit gananciasChanged();
}

void SocioPanelViewModel::setMedida(int v)
{
    if (v < 0 || v >= titulosMedidaSocio().size() || v == m_medida)
        return;
    m_medida = v;
    emit gananciasChanged();
}

QVariantMap SocioPanelViewModel::ganancias() const
{
    if (!m_panel)
        return {};
    // Worked out from the held panel on each read, so changing the grouping or measure needs only
    // the signal.
    return seccionesGanancias(*m_panel, AgrupacionSocio(m_agrupacion), MedidaSocio(m_medida));
}

// ---- "Mi dinero" -------------------------------------------------------------------------

QVariantMap SocioPanelViewModel::dinero() const
{
    if (!m_panel)
        return {};
    const PanelSocio::Cuenta &c = m_panel->cuenta;
    // A negative balance means the partner has received more than was due. It is shown without its
    // sign and the label carries the meaning: −500 becomes "Pagado de más" with 500.
    const bool deMas = c.saldo.valor < Decimal();
    QString pie = QStringLiteral("Por cada auto vendido: precio de venta − gastos − comisión.");
    // Each warning is added only when its count is above zero.
    if (c.ventasSinPrecio > 0)
        pie += QStringLiteral(" Faltan ") + QString::number(c.ventasSinPrecio)
            + QStringLiteral(" venta(s) sin precio capturado.");
    if (c.ventasSinComision > 0)
        pie += QLatin1Char(' ') + QString::number(c.ventasSinComision) + QStringLiteral(" venta(s) aún sin comisión.");
    return {{QStringLiteral("saldo"), formatoMonedaSocio(deMas ? c.saldo.valor.negado() : std::optional<Decimal>(c.saldo.valor))},
            {QStringLiteral("etiquetaSaldo"), deMas ? QStringLiteral("Pagado de más") : QStringLiteral("Por pagarte")},
            {QStringLiteral("corresponde"), formatoMonedaSocio(c.corresponde.valor)},
            {QStringLiteral("pagado"), formatoMonedaSocio(c.pagado.valor)},
            {QStringLiteral("pie"), pie}};
}

QVariantList SocioPanelViewModel::movimientos() const
{
    if (!m_panel)
        return {};
    const PanelSocio::Cuenta &c = m_panel->cuenta;
    QVariantList movimientos;
    // Walks the account backwards, so its last movement becomes the first row. Each balance comes
    // with its movement and is not recalculated.
    for (auto it = c.movimientos.crbegin(); it != c.movimientos.crend(); ++it) {
        const bool pago = it->tipo == QLatin1String("PAGO");
        // Decides both the "anotado por" text and whether the row can be removed: only a payment
        // that the partner recorded is removable, never a sale or a payment by the administrator.
        const bool delSocio = it->registradoPor == QStringLiteral("SOCIO");
        QString linea2 = formatoFechaSocio(it->fecha);
        if (pago)
            linea2 += QStringLiteral(" · anotado por ") + (delSocio ? QStringLiteral("ti") : QStringLiteral("el administrador"));
        movimientos.append(QVariantMap{
            {QStringLiteral("id"), it->id},
            {QStringLiteral("linea1"), textoAcotado(conceptoMovimiento(pago, it->concepto), kLargoFila)},
            {QStringLiteral("linea2"), linea2},
            {QStringLiteral("monto"), (pago ? kMenos : QStringLiteral("+ ")) + formatoMonedaSocio(it->monto.valor)},
            {QStringLiteral("saldo"), QStringLiteral("Saldo ") + formatoMonedaSocio(it->saldo.valor)},
            {QStringLiteral("quitable"), pago && delSocio},
            {QStringLiteral("confirmacion"), formatoMonedaSocio(it->monto.valor) + QStringLiteral(" del ")
                                                 + formatoFechaSocio(it->fecha)}});
    }
    return movimientos;
}

// ---- "Avisos" ------------------------------------------------------------------------------

QVariantList SocioPanelViewModel::avisos() const
{
    QVariantList r;
    if (!m_avisos)
        return r;
    // Read once so that all rows are measured from the same moment. The relative dates are plain
    // text and move on only when the rows are rebuilt.
    const QDateTime ahora = QDateTime::currentDateTime();
    for (const auto &a : m_avisos->avisos) {
        QString vehiculo;
        // The car's id is given only if the panel holds that car; otherwise it stays empty and the
        // row has no detail to open.
        if (a.vehiculoId && unidad(*a.vehiculoId))
            vehiculo = *a.vehiculoId;
        r.append(QVariantMap{{QStringLiteral("id"), a.id},
                             {QStringLiteral("titulo"), textoAcotado(a.titulo, kLargoFila)},
                             {QStringLiteral("cuerpo"), textoAcotado(a.cuerpo, kLargoDetalle)},
                             {QStringLiteral("fecha"), fechaRelativa(a.createdAt, ahora)},
                             {QStringLiteral("leido"), a.leidoEn.has_value()},
                             {QStringLiteral("venta"), a.tipo == QLatin1String("venta")},
                             {QStringLiteral("vehiculoId"), vehiculo}});
    }
    return r;
}

// ---- One car --------------------------------------------------------------------------------

const PanelSocio::Unidad *SocioPanelViewModel::unidad(const QString &id) const
{
    if (!m_panel)
        return nullptr;
    // The loop takes references so that the returned pointer is to the panel's own element. It is
    // valid only until a load replaces the panel, so use it at once and do not keep it across a
    // wait.
    for (const auto &u : m_panel->unidades) {
        if (u.id == id)
            return &u;
    }
    return nullptr;
}

// Gathers the photos, the car's rows, the expenses and the account in one map. Callers must test
// "hay" first, since the other keys except the title are missing when the car is not found.
QVariant SocioPanelViewModel::detalleUnidad(const QString &id) const
{
    const PanelSocio::Unidad *u = unidad(id);
    if (!u)
        return QVariantMap{{QStringLiteral("hay"), false}, {QStringLiteral("titulo"), QStringLiteral("Auto")}};
    const bool vendido = u->estado == QLatin1String("VENDIDO");
    QVariantList fotos;
    QVariantList filasAuto;
    // Adds a row only for a value that is present and not empty, so the detail shows no blank
    // rows.
    auto siHay = [&](const QString &etiqueta, const std::optional<QString> &valor) {
        if (valor && !valor->isEmpty())
            filasAuto.append(filaPanel(etiqueta, *valor));
    };
    if (u->ficha) {
        const PanelSocio::Ficha &f = *u->ficha;
        for (const auto &foto : f.fotos)
            fotos.append(foto.url.toString());
        if (u->precioPublicado)
            filasAuto.append(filaPanel(QStringLiteral("Precio publicado"), formatoMonedaSocio(codec::decimal(u->precioPublicado))));
        // Location and days in stock describe a car still for sale, so a sold one omits them.
        if (!vendido) {
            if (titulosUbicacionSocio().contains(f.ubicacion))
                filasAuto.append(filaPanel(QStringLiteral("Ubicación"), titulosUbicacionSocio().value(f.ubicacion)));
            if (f.diasEnInventario)
                filasAuto.append(filaPanel(QStringLiteral("Días en inventario"), QString::number(*f.diasEnInventario)));
        }
        siHay(QStringLiteral("Versión"), f.version);
        if (f.kilometraje)
            filasAuto.append(filaPanel(QStringLiteral("Kilometraje"), QLocale().toString(*f.kilometraje) + QStringLiteral(" km")));
        siHay(QStringLiteral("Color"), f.color);
        // A known code by its label ("Automática", with its accent); any other text capitalised.
        const auto transmision = f.transmision ? transmisionDe(f.transmision->toUpper()) : std::nullopt;
        // Three cases: a known code gives its label, an unknown one its own text capitalised, and
        // no value gives no row. The lookup above is made in upper case, so the server's casing
        // does not matter.
        siHay(QStringLiteral("Transmisión"), transmision ? std::optional(transmision->etiqueta)
                                             : f.transmision ? std::optional(capitalizar(*f.transmision))
                                                             : std::nullopt);
        siHay(QStringLiteral("Combustible"), f.combustible ? std::optional(capitalizar(*f.combustible)) : std::nullopt);
        siHay(QStringLiteral("VIN"), u->vin);
        filasAuto.append(filaPanel(QStringLiteral("Vistas en tu anuncio"), QString::number(f.vistas)));
        filasAuto.append(filaPanel(QStringLiteral("Contactos de interesados"), QString::number(f.contactos)));
    }
    QVariantList gastos;
    for (const auto &g : u->gastos)
        gastos.append(filaPanel(g.concepto, formatoMonedaSocio(g.monto.valor),
                           tituloOCodigo(titulosCategoriaSocio(), g.categoria) + QStringLiteral(" · ")
                               + formatoFechaSocio(g.fecha)));
    QVariantList cuenta;
    // A sold car lists price, cost, expenses and commission, and then the real gain in bold; one
    // for sale shows what was invested and an estimate. The totals come from the panel and are not
    // added up here, so the rows must keep matching what the server counts.
    if (vendido) {
        cuenta << filaPanel(QStringLiteral("Precio de venta"), formatoMonedaSocio(codec::decimal(u->precioVenta)),
                       formatoFechaSocio(u->fechaVenta) + QStringLiteral(" · vendió ")
                           + u->vendidoPor.value_or(QStringLiteral("sin registrar")))
               << filaPanel(kMenos + QStringLiteral("Costo real"), formatoMonedaSocio(codec::decimal(u->costoReal)))
               << filaPanel(kMenos + QStringLiteral("Gastos"), formatoMonedaSocio(u->totalGastos.valor))
               << filaPanel(kMenos + QStringLiteral("Comisión"), formatoMonedaSocio(codec::decimal(u->comision)))
               << filaPanel(QStringLiteral("Ganancia real"), formatoMonedaSocio(codec::decimal(u->ganancia)), {}, true);
    } else {
        cuenta << filaPanel(QStringLiteral("Precio publicado"), formatoMonedaSocio(codec::decimal(u->precioPublicado)))
               << filaPanel(QStringLiteral("Invertido (costo real + gastos)"), formatoMonedaSocio(codec::decimal(u->inversion)))
               << filaPanel(QStringLiteral("Ganancia estimada, antes de comisión"),
                       formatoMonedaSocio(codec::decimal(u->gananciaEstimada)), {}, true);
    }
    // The cost and commission go out twice: as plain text for the account form, empty when not
    // captured, and as formatted money inside "cuenta" for a sold car.
    return QVariantMap{{QStringLiteral("hay"), true},
            {QStringLiteral("id"), u->id},
            {QStringLiteral("titulo"), textoAcotado(u->titulo, kLargoFila)},
            {QStringLiteral("vendido"), vendido},
            {QStringLiteral("hayFicha"), u->ficha.has_value()},
            {QStringLiteral("fotos"), fotos},
            {QStringLiteral("filasAuto"), filasAuto},
            {QStringLiteral("encabezadoCuenta"), textoAcotado(u->ref, kLargoFila) + QStringLiteral(" · ")
                                                     + textoAcotado(tituloOCodigo(titulosEstadoSocio(), u->estado), kLargoFila)},
            {QStringLiteral("costoReal"), textoCantidad(u->costoReal)},
            {QStringLiteral("comision"), textoCantidad(u->comision)},
            {QStringLiteral("gastos"), gastos},
            {QStringLiteral("totalGastos"), formatoMonedaSocio(u->totalGastos.valor)},
            {QStringLiteral("cuenta"), cuenta}};
}
