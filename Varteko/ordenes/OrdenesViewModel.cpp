/*
 * Feeds the list of orders from one in-memory copy of what the store returned, and turns requests
 * to open an order into a signal. A save or a state change of the workspace reloads that copy; a
 * new filter or search only works out again which positions of it are shown. The rows hold an id
 * and a position rather than an order, so whatever replaces the copy must be followed by a rebuild
 * of the rows before they are read. Requests to open an order come from the shared navigation
 * object or from a scanned VIN, and are looked up in the whole copy, whatever the filter.
 */
#include "OrdenesViewModel.h"
#include "Enumeraciones.h"

#include "AlmacenTaller.h"
#include "EspacioTaller.h"
#include "Navegacion.h"
#include "Sesion.h"

#include <QLocale>
#include <QTimeZone>

#include <limits>

namespace Varteko {

namespace {
// "Promesa 12 ene": the workshop's day of a moment. What every row shares
// (the locale, the zone, the pattern) is made once; the zone's offset is
// looked up again only past the span it holds for (between two of its
// transitions; a quarter hour for a zone that does not list them), and the
// text only for another day (a list holds many orders promised the same day).
QString textoPromesa(const QDateTime &momento)
{
    static const QLocale es(QStringLiteral("es_MX"));
    static const QString patron = QStringLiteral("d MMM");
    static const QTimeZone zona = zonaTaller();
    constexpr qint64 kCuarto = 900'000, kDia = 86'400'000;
    // The span starts empty (0 to 0), so the first call on each thread looks the offset up. Being
    // per thread, these values need no lock.
    thread_local qint64 desde = 0, hasta = 0; // the span [desde, hasta) of `desfase`
    thread_local int desfase = 0;
    // No real day has this number, so the first call builds the text.
    thread_local qint64 dia = std::numeric_limits<qint64>::min();
    thread_local QString texto;
    const qint64 ms = momento.toMSecsSinceEpoch();
    if (ms < desde || ms >= hasta) {
        // The zone's offset at that moment: the same day as the moment shown
        // in the zone, without a zoned copy per row.
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        desfase = zona.offsetFromUtc(utc);
        // Rounds down to the quarter hour. The remainder of a negative number is negative in C++,
        // hence the extra step: -1 gives -1 + 1 - 900000 = -900000, and the span ends at 0.
        desde = ms - ms % kCuarto - (ms % kCuarto < 0 ? kCuarto : 0);
        hasta = desde + kCuarto;
        if (zona.hasTransitions()) {
            // previousTransition looks strictly before its argument; the added millisecond makes a
            // transition at this very moment count as the start of the span. A missing transition
            // on either side leaves that side open.
            const QTimeZone::OffsetData antes = zona.previousTransition(utc.addMSecs(1));
            const QTimeZone::OffsetData despues = zona.nextTransition(utc);
            desde = antes.atUtc.isValid() ? antes.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            hasta = despues.atUtc.isValid() ? despues.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
        }
    }
    const qint64 local = ms + qint64(desfase) * 1000;
    // Division rounds toward zero, so days before 1970 need the shift to round down. With an
    // offset of -21600 s, 3600000 ms becomes -18000000 local, which gives day -1, 31 December
    // 1969; plain division would give day 0.
    const qint64 d = local >= 0 ? local / kDia : (local - kDia + 1) / kDia;
    if (d != dia) {
        texto = QStringLiteral("Promesa ") + es.toString(QDate(1970, 1, 1).addDays(d), patron);
        dia = d;
    }
    return texto;
}

// The non-empty ones of `partes`, joined by `entre`, in one allocation.
QString unidas(std::initializer_list<const QString *> partes, QStringView entre)
{
    // Counts a separator for every part, the empty ones too: an upper bound, so the appends below
    // fit in what is reserved.
    qsizetype largo = 0;
    for (const QString *p : partes)
        largo += p->size() + entre.size();
    QString r;
    r.reserve(largo);
    for (const QString *p : partes) {
        if (p->isEmpty())
            continue;
        // The separator goes in front of a part once something is written, so an empty part leaves
        // no stray one: "Ana" and "" give "Ana".
        if (!r.isEmpty())
            r.append(entre);
        r.append(*p);
    }
    return r;
}
} // namespace

OrdenesViewModel::OrdenesViewModel(QObject *parent) : FilasEnSuLugar(parent)
{
    // Covers a request made while the list is already loaded; one made earlier waits in Navegacion
    // until recargar() picks it up.
    connect(&Navegacion::shared(), &Navegacion::folioPorAbrirChanged, this, &OrdenesViewModel::atenderPeticion);
}

QString OrdenesViewModel::tituloFiltro(Filtro f)
{
    switch (f) {
    case enTaller:
        return QStringLiteral("En taller");
    case listos:
        return QStringLiteral("Listos");
    case entregados:
        return QStringLiteral("Entregados");
    }
    return {};
}

// The workshop filter is defined by exclusion, so any state other than ready or delivered falls
// there and no order is left without a filter.
bool OrdenesViewModel::incluye(Filtro f, const Orden &o)
{
    const EstadoOrden e = o.estado();
    switch (f) {
    case enTaller:
        return e != EstadoOrden::listo && e != EstadoOrden::entregado;
    case listos:
        return e == EstadoOrden::listo;
    case entregados:
        return e == EstadoOrden::entregado;
    }
    return false;
}

// Returns ascending positions in `ordenes`, which keeps the order of the list. They hold only for
// that same list.
QList<qsizetype> OrdenesViewModel::posicionesVisibles(const QList<Orden> &ordenes, Filtro filtro,
                                                     const QString &busqueda)
{
    // Spaces and tabs around the text are not part of the search; line breaks are.
    qsizetype ini = 0, fin = busqueda.size();
    auto blanco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (ini < fin && blanco(busqueda.at(ini)))
        ++ini;
    while (fin > ini && blanco(busqueda.at(fin - 1)))
        --fin;
    const QString texto = busqueda.mid(ini, fin - ini).toLower();
    QList<qsizetype> r;
    r.reserve(ordenes.size());
    for (qsizetype i = 0; i < ordenes.size(); ++i) {
        const Orden &o = ordenes.at(i);
        // The filter applies only without a search text; a search goes through the orders of every
        // state. Text made up of blanks alone counts as none.
        if (texto.isEmpty()) {
            if (incluye(filtro, o))
                r.append(i);
            continue;
        }
        const QString campos[] = {o.clienteNombre, o.placas, o.vin, o.nombreVehiculo(), QString::number(o.folio),
                                  o.numeroReclamo};
        // A match anywhere in a field is enough, so "12" finds folios 12, 112 and 120. Stopping at
        // the first matching field keeps an order from being added twice.
        for (const QString &c : campos)
            if (c.toLower().contains(texto)) {
                r.append(i);
                break;
            }
    }
    return r;
}

QList<Orden> OrdenesViewModel::visibles(const QList<Orden> &ordenes, Filtro filtro, const QString &busqueda)
{
    QList<Orden> r;
    for (const qsizetype i : posicionesVisibles(ordenes, filtro, busqueda))
        r.append(ordenes.at(i));
    return r;
}

void OrdenesViewModel::setEspacio(EspacioTaller *e)
{
    if (e == m_espacio)
        return;
    // Without this, saves in the previous workspace would go on reloading this list.
    if (m_espacio)
        disconnect(m_espacio, nullptr, this, nullptr);
    m_espacio = e;
    if (m_espacio) {
        connect(m_espacio, &EspacioTaller::datosChanged, this, &OrdenesViewModel::recargar);
        connect(m_espacio, &EspacioTaller::estadoChanged, this, &OrdenesViewModel::recargar);
    }
    emit espacioChanged();
    recargar();
}

void OrdenesViewModel::setFiltro(int f)
{
    // Values outside the enum are dropped here, which lets reconstruir() cast m_filtro to Filtro
    // without a check.
    if (f < enTaller || f > entregados || f == m_filtro)
        return;
    m_filtro = f;
    emit filtroChanged();
    reconstruir();
}

void OrdenesViewModel::setBusqueda(const QString &b)
{
    if (b == m_busqueda)
        return;
    m_busqueda = b;
    emit busquedaChanged();
    reconstruir();
}

QStringList OrdenesViewModel::filtros() const
{
    // One pass: every order falls in exactly one of the three.
    int n[3] = {0, 0, 0};
    // The filter values serve as indexes into `n`, so they must stay 0, 1 and 2. The counts ignore
    // the search: five orders, two ready and one delivered, give 2, 2 and 1.
    for (const Orden &o : m_todas)
        ++n[incluye(listos, o) ? listos : incluye(entregados, o) ? entregados : enTaller];
    QStringList r;
    for (Filtro f : {enTaller, listos, entregados})
        r.append(tituloFiltro(f) + QStringLiteral(" (") + QString::number(n[f]) + QLatin1Char(')'));
    return r;
}

QString OrdenesViewModel::textoVacio() const
{
    if (!m_busqueda.isEmpty())
        return QStringLiteral("Sin resultados para \u201C") + m_busqueda + QStringLiteral("\u201D");
    return m_filtro == enTaller ? QStringLiteral("Haz clic en \u201CRecibir vehículo\u201D para recibir un vehículo.")
                                : QStringLiteral("No hay vehículos en esta lista.");
}

void OrdenesViewModel::recargar()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a) {
        m_todas.clear();
    } else {
        try {
            m_todas = a->ordenesParaLista();
            setError({});
        } catch (...) {
            // The assignment did not happen when the read threw, so the orders read before stay on
            // screen beside the error.
            setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudieron leer las órdenes.")));
        }
    }
    reconstruir();
    atenderPeticion();
}

// Must run after every change of m_todas, since the old positions may point to another order or
// past the end.
void OrdenesViewModel::reconstruir()
{
    const QList<qsizetype> visibles = posicionesVisibles(m_todas, Filtro(m_filtro), m_busqueda);
    QList<Fila> filas;
    filas.reserve(visibles.size());
    for (const qsizetype i : visibles)
        filas.append({m_todas.at(i).id, i});
    // The same orders again (a save elsewhere, the upload's report): updated
    // in place, the rows kept.
    ponerEnSuLugar(m_filas, std::move(filas), [](const Fila &f) { return f.id; }, kSiempreCambia,
                   Cambio::mismasOReinicia);
    emit filasChanged();
}

int OrdenesViewModel::rowCount(const QModelIndex &padre) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant OrdenesViewModel::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    return valor(m_todas.at(m_filas.at(indice.row()).posicion), rol);
}

QVariant OrdenesViewModel::valor(const Orden &o, int rol)
{
    switch (rol) {
    case IdRol:
        return o.id;
    case FolioRol:
        return QLatin1Char('#') + QString::number(o.folio);
    case VehiculoRol:
        return o.nombreVehiculo();
    case GarantiaRol: {
        // The type is compared as stored text with the title, which is built once because this
        // runs for each row.
        static const QString garantia = titulo(TipoServicio::garantiaTavri);
        return o.tipoRaw == garantia;
    }
    case LineaClienteRol:
        return unidas({&o.clienteNombre, &o.placas}, u" · ");
    case EstadoRol:
        return titulo(o.estado());
    case PromesaRol:
        if (!o.fechaPromesa || o.estado() == EstadoOrden::entregado)
            return QString();
        return textoPromesa(*o.fechaPromesa);
    case PromesaVencidaRol:
        // Compared with the clock at the moment of reading, so the answer for the same order can
        // change between two reads.
        return o.fechaPromesa && o.fechaPromesa->toMSecsSinceEpoch() < QDateTime::currentMSecsSinceEpoch();
    default:
        return {};
    }
}

QHash<int, QByteArray> OrdenesViewModel::roleNames() const
{
    return {{IdRol, "ordenId"},         {FolioRol, "folio"},   {VehiculoRol, "vehiculo"},
            {GarantiaRol, "garantia"},  {LineaClienteRol, "lineaCliente"},
            {EstadoRol, "estado"},      {PromesaRol, "promesa"}, {PromesaVencidaRol, "promesaVencida"}};
}

qint64 OrdenesViewModel::idEn(int fila) const
{
    return fila >= 0 && fila < m_filas.size() ? m_filas.at(fila).id : 0;
}

int OrdenesViewModel::folioEn(int fila) const
{
    return fila >= 0 && fila < m_filas.size() ? int(m_todas.at(m_filas.at(fila).posicion).folio) : 0;
}

// No exception gets out: a failure returns false with its sentence in the error, and a missing
// store returns false without touching it.
bool OrdenesViewModel::eliminar(qint64 id)
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a)
        return false;
    try {
        a->eliminarOrden(id);
    } catch (...) {
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo eliminar la orden.")));
        return false;
    }
    setError({});
    return true; // the save reloads the list
}

// Compares the whole VIN, ignoring case, and takes the first order not yet delivered; past
// deliveries of the same vehicle are passed over. Returns false, with nothing changed, when there
// is none.
bool OrdenesViewModel::abrirPorVIN(const QString &vin)
{
    if (vin.isEmpty())
        return false;
    for (const Orden &o : m_todas) {
        if (o.estado() == EstadoOrden::entregado || o.vin.compare(vin, Qt::CaseInsensitive) != 0)
            continue;
        setFiltro(enTaller);
        Navegacion &n = Navegacion::shared();
        if (n.pestana() != Navegacion::ordenes)
            n.setPestana(Navegacion::ordenes);
        n.setFolioNFC(o.folio);
        // Emitted last, so whoever opens the order finds the filter, the tab and the folio already
        // set.
        emit abrirOrden(o.id, o.folio);
        return true;
    }
    return false;
}

// Without a store the request is left in place, and the next recargar() tries again.
void OrdenesViewModel::atenderPeticion()
{
    Navegacion &n = Navegacion::shared();
    const std::optional<qint64> folio = n.folioPorAbrir();
    if (!folio || !m_espacio || !m_espacio->almacen())
        return;
    // Taken off before the search, so it is served once: a later reload does not open the order
    // again, and a folio that is not in the list is dropped.
    n.setFolioPorAbrir(std::nullopt);
    for (const Orden &o : m_todas)
        if (o.folio == *folio) {
            emit abrirOrden(o.id, o.folio);
            return;
        }
}

bool OrdenesViewModel::hayEscaner() const
{
    return bool(escanerNFC());
}

void OrdenesViewModel::escanear()
{
    const auto &escaner = escanerNFC();
    if (!escaner)
        return;
    // The scan may answer after this object is gone; the guarded pointer then reads as null and
    // the answer is false. It is also false when no VIN was read or no order matches.
    QPointer<OrdenesViewModel> yo(this);
    escaner([yo](std::optional<QString> vin) { return yo && vin && yo->abrirPorVIN(*vin); });
}

void OrdenesViewModel::setError(const QString &e)
{
    if (e == m_error)
        return;
    m_error = e;
    emit errorChanged();
}

} // namespace Varteko
