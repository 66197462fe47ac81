/*
 * Shows where one unit is and who moved its keys, and shares or opens its key page link. cargar
 * waits for the unit and its key movements, stores both results together and emits datosChanged,
 * which makes the bound properties read again and refills the movements model. The link actions
 * work on the stored link and report their outcome through aviso. A generation counter decides
 * which of several overlapping loads may write.
 */
#include "UbicacionLlavesViewModel.h"

#include "ErrorDescrito.h"
#include "PresentacionUbicacion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>

namespace {
QVariantMap filaUbicacion(const QString &titulo, const QString &valor, bool resaltado = false)
{
    return {{QStringLiteral("titulo"), titulo}, {QStringLiteral("valor"), valor}, {QStringLiteral("resaltado"), resaltado}};
}

// The link as an address when it is one the desktop may open: http or https with a host.
std::optional<QUrl> enlaceWeb(const QString &texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    // StrictMode makes malformed text an invalid URL instead of having Qt repair it, so a mistyped
    // address is refused and not altered.
    const QUrl url(texto, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return std::nullopt;
    return url;
}
} // namespace

UbicacionLlavesViewModel::UbicacionLlavesViewModel(VehiculoListado vehiculo,
                                                   std::shared_ptr<InventoryRepository> repositorio,
                                                   AbridorEnlaces abridor, QObject *parent)
    : QObject(parent), m_vehiculo(std::move(vehiculo)), m_repositorio(std::move(repositorio)),
      m_abridor(std::move(abridor))
{
    // Some properties depend on both the data and the loading flag, and a property has a single
    // NOTIFY signal. Forwarding both signals to datosOCargaChanged keeps those properties current
    // whichever one changes.
    connect(this, &UbicacionLlavesViewModel::datosChanged, this, &UbicacionLlavesViewModel::datosOCargaChanged);
    connect(this, &UbicacionLlavesViewModel::cargandoChanged, this, &UbicacionLlavesViewModel::datosOCargaChanged);
    // The movements model is filled only from here, so code that changes m_historial must emit
    // datosChanged or the rows on screen stay old.
    connect(this, &UbicacionLlavesViewModel::datosChanged, this, [this] { m_filasMovimientos->poner(movimientos()); });
}

QString UbicacionLlavesViewModel::titulo() const
{
    return m_vehiculo.brand.nombre + QLatin1Char(' ') + m_vehiculo.model.nombre;
}

QVariantMap UbicacionLlavesViewModel::lugar() const
{
    const UbicacionTipo tipo = m_ubicacion ? m_ubicacion->tipo : UbicacionTipo::enSucursal;
    return {{QStringLiteral("titulo"), tituloUbicacion(tipo)},
            {QStringLiteral("simbolo"), simboloUbicacion(tipo)},
            {QStringLiteral("color"), colorDe(colorUbicacion(tipo))}};
}

QVariantList UbicacionLlavesViewModel::filasUbicacion() const
{
    QVariantList filas;
    if (!m_ubicacion || m_ubicacion->tipo == UbicacionTipo::enSucursal)
        return filas;
    const UbicacionInfo &u = *m_ubicacion;
    const bool conDueno = u.tipo == UbicacionTipo::consignacionDueno;
    if (u.detalle && !u.detalle->isEmpty())
        filas.append(filaUbicacion(QStringLiteral("Destino"), *u.detalle));
    // This row appears even when nobody is recorded, with a dash as its value. For a unit with its
    // owner the same field is labelled as the person responsible.
    filas.append(filaUbicacion(conDueno ? QStringLiteral("Responsable") : QStringLiteral("Llaves con"),
                      u.llavesTomadasPor.value_or(QStringLiteral("—"))));
    if (u.salioEn) {
        // The hour alone only for today; a unit out since another day says which.
        const QDateTime salio = u.salioEn->toLocalTime();
        const QString hora = QLocale().toString(salio.time(), QLocale::ShortFormat);
        // Both dates are in local time, so the calendar day decides and not the hours elapsed: a
        // unit that left at 23:50 shows its date from midnight on, ten minutes later.
        if (salio.date() == QDate::currentDate())
            filas.append(filaUbicacion(QStringLiteral("Salió a las"), hora));
        else
            filas.append(filaUbicacion(QStringLiteral("Salió el"),
                                       QLocale().toString(salio.date(), QStringLiteral("d 'de' MMMM yyyy")) + QStringLiteral(", ") + hora));
    }
    // Highlighted from 120 minutes, the same limit as UbicacionBadge::excedido, with the owner
    // exempt there too. Change both together, or the badge and this row will disagree.
    if (u.minutosFuera)
        filas.append(filaUbicacion(QStringLiteral("Tiempo fuera"), UbicacionInfo::textoMinutos(*u.minutosFuera),
                          !conDueno && *u.minutosFuera >= 120));
    return filas;
}

bool UbicacionLlavesViewModel::muestraEnSucursal() const
{
    return !m_cargando && (!m_ubicacion || m_ubicacion->tipo == UbicacionTipo::enSucursal);
}

QString UbicacionLlavesViewModel::urlEnlace() const
{
    if (!m_enlace || m_enlace->url.isEmpty())
        return QString();
    // An address without a scheme, such as "llaves/12", is relative and gives "". Other schemes
    // pass here and can be copied; enlaceWeb narrows them to http and https only for opening. The
    // text is returned as received, not as QUrl would rewrite it.
    const QUrl url(m_enlace->url, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? m_enlace->url : QString();
}

QString UbicacionLlavesViewModel::textoFechaCorta(const QDateTime &fecha)
{
    const QLocale local;
    const QDateTime l = fecha.toLocalTime();
    return local.toString(l.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ")
        + local.toString(l.time(), QLocale::ShortFormat);
}

QVariantList UbicacionLlavesViewModel::movimientos() const
{
    QVariantList lista;
    for (const MovimientoLlaves &m : m_historial) {
        const bool salida = m.esSalida();
        QString persona = m.persona;
        // A destination that only repeats who took the keys ("Taller Norte")
        // says nothing more.
        const QString destino = m.destinoTexto.value_or(QString()).trimmed();
        // The comparison ignores case and outer spaces: "Taller Norte" with destination " taller
        // norte " stays "Taller Norte", while destination "Centro" gives "Taller Norte · Centro".
        if (!destino.isEmpty() && destino.compare(m.persona.trimmed(), Qt::CaseInsensitive) != 0)
            persona += QStringLiteral(" · ") + destino;
        // Who recorded the movement is named only when known and different from the person, here
        // by exact comparison.
        const bool otro = m.registradoPor && *m.registradoPor != m.persona;
        lista.append(QVariantMap{
            {QStringLiteral("id"), m.id},
            {QStringLiteral("salida"), salida},
            {QStringLiteral("etiqueta"), salida ? QStringLiteral("Tomó llaves") : QStringLiteral("Entregó llaves")},
            {QStringLiteral("simbolo"), salida ? QStringLiteral("key.fill") : QStringLiteral("arrow.uturn.backward.circle.fill")},
            {QStringLiteral("color"), colorDe(salida ? ColorNombrado::naranja : ColorNombrado::verde)},
            {QStringLiteral("persona"), persona},
            {QStringLiteral("registro"), otro ? QStringLiteral("Lo registró ") + *m.registradoPor : QString()},
            {QStringLiteral("fecha"), textoFechaCorta(m.registradoEn)}});
    }
    return lista;
}

void UbicacionLlavesViewModel::ponerCargando(bool valor)
{
    // m_cargando starts as true, so the first load emits nothing here; its first cargandoChanged
    // comes when it ends.
    if (valor == m_cargando)
        return;
    m_cargando = valor;
    emit cargandoChanged();
}

void UbicacionLlavesViewModel::ponerAviso(const QString &texto)
{
    // Emits even when the text is unchanged, so copying the link twice announces the message
    // twice.
    m_aviso = texto;
    emit avisoChanged();
}

QCoro::Task<void> UbicacionLlavesViewModel::cargar()
{
    QPointer<UbicacionLlavesViewModel> yo(this);
    const quint64 generacion = ++m_generacion;
    // Local copies live in the coroutine frame and stay valid if the view model is destroyed while
    // the requests are pending.
    const auto repo = m_repositorio;
    const QString id = m_vehiculo.id;
    ponerCargando(true);

    // Both at once: the load lasts as long as the slower request.
    QCoro::Task<VehiculoListado> pedidoUnidad = repo->obtenerVehiculo(id);
    QCoro::Task<QList<MovimientoLlaves>> pedidoLlaves = repo->obtenerLlaves(id);
    std::optional<VehiculoListado> unidad;
    std::optional<QList<MovimientoLlaves>> llaves;
    std::exception_ptr fallaUnidad;
    std::exception_ptr fallaLlaves;
    // Each wait has its own try, so a failure of the unit's request does not skip waiting for the
    // key movements, and both outcomes are known before anything is stored.
    try {
        unidad = co_await std::move(pedidoUnidad);
    } catch (...) {
        fallaUnidad = std::current_exception();
    }
    try {
        llaves = co_await std::move(pedidoLlaves);
    } catch (...) {
        fallaLlaves = std::current_exception();
    }
    // The pointer must be tested first, since m_generacion belongs to the object that may be gone.
    // A superseded load leaves without clearing the loading flag, which the newest load clears
    // when it ends.
    if (!yo || generacion != m_generacion)
        co_return;

    // Both results are required, so a new location is not shown beside an old key history.
    if (unidad && llaves) {
        m_ubicacion = unidad->ubicacion;
        m_enlace = unidad->qr;
        m_historial = std::move(*llaves);
        m_error.reset();
        m_cargado = true;
    } else {
        // One message for both requests, the unit's first. A refresh that
        // fails keeps what the last good load showed; before any, the list
        // record's location and link stand in.
        m_error = describirError(fallaUnidad ? fallaUnidad : fallaLlaves,
                                 QStringLiteral("No se pudo cargar la ubicación."));
        if (!m_cargado) {
            m_ubicacion = m_vehiculo.ubicacion;
            m_enlace = m_vehiculo.qr;
        }
    }
    // The data is announced while the flag is still true. Clearing the flag first would let
    // muestraSinMovimientos turn true for a moment, before the rows model had received the new
    // movements.
    emit datosChanged();
    ponerCargando(false);
}

void UbicacionLlavesViewModel::compartirEnlace()
{
    const QString url = urlEnlace();
    if (url.isEmpty())
        return;
    if (QClipboard *portapapeles = QGuiApplication::clipboard()) {
        portapapeles->setText(url);
        ponerAviso(QStringLiteral("Enlace de llaves copiado al portapapeles."));
    }
}

void UbicacionLlavesViewModel::abrirEnlace()
{
    const std::optional<QUrl> url = enlaceWeb(urlEnlace());
    if (!url) {
        ponerAviso(QStringLiteral("Este enlace no se puede abrir en el navegador."));
        return;
    }
    // Opening happens in another program: the screen says it did so.
    if (!m_abridor || !m_abridor(*url))
        ponerAviso(QStringLiteral("No se pudo abrir el navegador. Copia el enlace con \"Compartir el enlace de llaves\"."));
    else
        ponerAviso(QStringLiteral("Se abrió la página de llaves en tu navegador."));
}
