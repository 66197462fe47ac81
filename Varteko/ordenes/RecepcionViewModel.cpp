/*
 * Holds the reception form as a map of named fields plus photos and a signature, and turns it into
 * a stored order. Edits come in through `poner`, `marcarArticulo` and `setFirma`, which change the
 * state and emit `camposChanged`; the missing-data list, footer and unsaved-changes answers are
 * computed from that state on each read. A new VIN goes on to `vinCambiado` and, when complete, to
 * the coroutine `buscarVIN`, which fills blanks and records them in `m_llenadoPorVIN` so that
 * another VIN can take them back. `guardar` runs only when `faltantes` is empty and no photos are
 * being imported, and it relies on those checks when it parses the texts.
 */
#include "RecepcionViewModel.h"

#include "QueSePierde.h"
#include "Enumeraciones.h"

#include "AgendaCitas.h"
#include "AlmacenTaller.h"
#include "BuscadorVIN.h"
#include "EspacioTaller.h"

#include <QLocale>

namespace Varteko {

namespace {
// Keeps the digits and drops everything else, so "55 1234 5678" counts as 10 digits in `faltantes`
// and "45,000 km" is stored as 45000 by `guardar`.
QString soloDigitos(const QString &t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r.append(c);
    return r;
}

// Trims white space (Unicode) at both ends.
QString recortado(const QString &t)
{
    return t.trimmed();
}
} // namespace

// Fixes which articles can be ticked and the order in which they are stored: `marcarArticulo`
// refuses other texts and `guardar` walks this list.
const QStringList &RecepcionViewModel::articulosInventario()
{
    static const QStringList lista{
        QStringLiteral("Llanta de refacción"), QStringLiteral("Gato"),           QStringLiteral("Llave de cruz"),
        QStringLiteral("Tapetes"),             QStringLiteral("Radio / pantalla"), QStringLiteral("Antena"),
        QStringLiteral("Tapones de rin"),      QStringLiteral("Triángulos"),     QStringLiteral("Extintor"),
        QStringLiteral("Tarjeta de circulación"), QStringLiteral("Póliza de seguro"), QStringLiteral("Manual"),
        QStringLiteral("Duplicado de llave")};
    return lista;
}

// The form stores the title, not the enum value; `guardar` turns it back with `leerTitulo`, so the
// choices offered must be these exact texts.
QStringList RecepcionViewModel::tiposServicio()
{
    QStringList r;
    for (TipoServicio t : todos<TipoServicio>())
        r.append(titulo(t));
    return r;
}

// The two photo lists must be declared before `m_fotos` in the class, because members are
// initialised in declaration order and `m_fotos` is built from both pointers.
RecepcionViewModel::RecepcionViewModel(QObject *parent)
    : QObject(parent), m_fotosFalla(new ListaFotos(this)), m_fotosCondiciones(new ListaFotos(this)),
      m_fotos({m_fotosFalla, m_fotosCondiciones})
{
    // Signal to signal: whatever announces a field change also makes the unsaved-changes
    // properties be read again, so other methods need not emit both.
    connect(this, &RecepcionViewModel::camposChanged, this, &RecepcionViewModel::cambiosSinGuardarChanged);
    const QDateTime manana = QDateTime::currentDateTime().addDays(1);
    // These keys are the whole form. `poner` ignores a key that is not here, so a new field has to
    // be added to this map first.
    m_campos = {{QStringLiteral("tipo"), titulo(TipoServicio::servicio)},
                {QStringLiteral("nombre"), QString()},
                {QStringLiteral("telefono"), QString()},
                {QStringLiteral("correo"), QString()},
                {QStringLiteral("marca"), QString()},
                {QStringLiteral("modelo"), QString()},
                {QStringLiteral("anio"), QString()},
                {QStringLiteral("color"), QString()},
                {QStringLiteral("placas"), QString()},
                {QStringLiteral("vin"), QString()},
                {QStringLiteral("version"), QString()},
                {QStringLiteral("km"), QString()},
                {QStringLiteral("gasolina"), 0.5},
                {QStringLiteral("falla"), QString()},
                {QStringLiteral("inventario"), QStringList()},
                {QStringLiteral("objetos"), QString()},
                {QStringLiteral("danos"), QString()},
                {QStringLiteral("conPromesa"), true},
                {QStringLiteral("promesa"), escribirFechaHora(manana)},
                {QStringLiteral("presupuesto"), QString()},
                {QStringLiteral("certificado"), QString()}};
    // Taken after the defaults are in, so that half a tank and tomorrow's promise do not count as
    // something the user entered.
    m_camposIniciales = m_campos;
    for (ListaFotos *l : {m_fotosFalla, m_fotosCondiciones}) {
        // Photos live outside `m_campos` but decide `puedeGuardar` and the footer, so their
        // changes and their loading state are announced as field changes.
        connect(l, &ListaFotos::cambiada, this, &RecepcionViewModel::camposChanged);
        connect(l, &ListaFotos::cargandoChanged, this, &RecepcionViewModel::camposChanged);
    }
}

// Photos and signature are checked first, then each field against the value the form opened with.
// A field still holding what the VIN lookup put there is skipped, so a form where only the lookup
// wrote `color` adds nothing for that field, while the typed VIN itself does count.
bool RecepcionViewModel::cambiosSinGuardar() const
{
    if (m_fotos.importando() || !m_firma.isEmpty() || m_fotos.cambiadas())
        return true;
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        // What a lookup filled and the user has not touched is not theirs.
        const auto llenado = m_llenadoPorVIN.constFind(it.key());
        if (llenado != m_llenadoPorVIN.cend() && llenado.value() == it.value())
            continue;
        if (!mismaEntrada(it.value(), m_camposIniciales.value(it.key())))
            return true;
    }
    return false;
}

// The workshop and the appointment id may be set in either order. Both setters try the prefill,
// and it goes through only once both are present.
void RecepcionViewModel::setEspacio(EspacioTaller *e)
{
    if (e == m_espacio)
        return;
    m_espacio = e;
    emit espacioChanged();
    precargarSiHayCita();
}

void RecepcionViewModel::setCitaId(const QString &id)
{
    if (id == m_citaId)
        return;
    m_citaId = id;
    emit espacioChanged();
    precargarSiHayCita();
}

// Looks only at the appointments the agenda holds at this moment; if none has the id, the form
// stays as it is. Ids are compared without regard to case because they travel as text.
void RecepcionViewModel::precargarSiHayCita()
{
    if (m_citaId.isEmpty() || !m_espacio || !m_espacio->agenda())
        return;
    for (const Cita &c : m_espacio->agenda()->citas())
        if (c.idTexto().compare(m_citaId, Qt::CaseInsensitive) == 0) {
            precargar(c);
            return;
        }
}

// A name already in the form means it was typed or prefilled before, and then nothing is copied.
// Texts are written straight into `m_campos`, without `poner`, so they are not recorded as the
// lookup's and a later VIN change does not take them back.
void RecepcionViewModel::precargar(const Cita &cita)
{
    if (!texto("nombre").isEmpty())
        return;
    m_campos[QStringLiteral("nombre")] = cita.nombre;
    m_campos[QStringLiteral("telefono")] = cita.telefono;
    m_campos[QStringLiteral("correo")] = cita.correo.value_or(QString());
    m_campos[QStringLiteral("marca")] = cita.marca.value_or(QString());
    m_campos[QStringLiteral("modelo")] = cita.modelo.value_or(QString());
    m_campos[QStringLiteral("placas")] = cita.placas.value_or(QString());
    m_campos[QStringLiteral("anio")] = cita.anio ? QString::number(*cita.anio) : QString();
    // The appointment carries its service as free text. Only an exact match with one of the two
    // titles below selects that type; other text is received as a repair.
    TipoServicio tipo = TipoServicio::reparacion;
    if (cita.servicio == titulo(TipoServicio::garantiaTavri))
        tipo = TipoServicio::garantiaTavri;
    else if (cita.servicio == titulo(TipoServicio::servicio))
        tipo = TipoServicio::servicio;
    m_campos[QStringLiteral("tipo")] = titulo(tipo);
    // Without comments from the customer the service name stands in, since `faltantes` requires
    // this field to hold something.
    m_campos[QStringLiteral("falla")] = cita.comentarios.value_or(cita.servicio);
    cambio();
    // The VIN goes last and through `poner`, because a complete one starts the lookup at once. By
    // then the appointment's texts are in place, and the lookup fills only vehicle fields that are
    // empty.
    poner(QStringLiteral("vin"), cita.vin.value_or(QString()));
    // Copied, not typed: leaving the form right away loses nothing.
    m_camposIniciales = m_campos;
    // Emitted again because the baseline has just moved: `cambiosSinGuardar` may now give a
    // different answer with the same fields.
    emit camposChanged();
}

void RecepcionViewModel::setFirma(const QByteArray &f)
{
    if (f == m_firma)
        return;
    m_firma = f;
    cambio();
}

void RecepcionViewModel::cambio()
{
    emit camposChanged();
}

// The single entry for a typed field: normalises the value, stores it and announces it. The value
// must be stored before `vinCambiado` runs, since the lookup reads the VIN back from `m_campos`.
void RecepcionViewModel::poner(const QString &campo, const QVariant &valor)
{
    if (!m_campos.contains(campo))
        return;
    QVariant v = valor;
    if (campo == QLatin1String("vin"))
        v = BuscadorVIN::normalizarVIN(valor.toString());
    else if (campo == QLatin1String("gasolina")) {
        // Clamped to 0…1 and rounded to the nearest eighth: 0.3 gives 2.4 eighths, rounded to 2,
        // so 0.25 is stored.
        const double g = std::clamp(valor.toDouble(), 0.0, 1.0);
        v = std::round(g * 8.0) / 8.0;
    }
    // Typed by the user (even as the lookup had it): theirs from now on.
    if (campo != QLatin1String("vin"))
        m_llenadoPorVIN.remove(campo);
    // An unchanged value stops here, so entering the same VIN again does not restart its lookup;
    // `reintentarVIN` does that.
    if (m_campos.value(campo) == v) {
        if (v != valor)
            emit camposChanged(); // the field shows the normalised text again
        return;
    }
    m_campos[campo] = v;
    cambio();
    if (campo == QLatin1String("vin"))
        vinCambiado(v.toString());
}

// Does nothing when the article is already in the requested state, which keeps duplicates out of
// the list, or when it is not one of `articulosInventario`.
void RecepcionViewModel::marcarArticulo(const QString &articulo, bool marcado)
{
    QStringList l = m_campos.value(QStringLiteral("inventario")).toStringList();
    if (marcado == l.contains(articulo) || !articulosInventario().contains(articulo))
        return;
    if (marcado)
        l.append(articulo);
    else
        l.removeAll(articulo);
    m_campos[QStringLiteral("inventario")] = l;
    cambio();
}

QString RecepcionViewModel::textoGasolinaActual() const
{
    return textoGasolina(m_campos.value(QStringLiteral("gasolina")).toDouble());
}

// Tries date with time first, then the date alone, which gives midnight: "5/3/2025 15:30" matches
// the first format, "5/3/2025" only the second. Text that fits neither returns an invalid date,
// which `faltantes` reports.
QDateTime RecepcionViewModel::leerFechaHora(const QString &texto)
{
    static const QStringList formatos{QStringLiteral("d/M/yyyy H:mm"), QStringLiteral("d/M/yyyy")};
    for (const QString &f : formatos) {
        // Typed as the workshop's wall clock, whatever the computer's zone.
        const QDateTime d = QDateTime::fromString(texto.trimmed(), f);
        if (d.isValid())
            return momentoTaller(d.date(), d.time());
    }
    return {};
}

// The counterpart of `leerFechaHora`: same zone and same first format. Seconds are dropped, so
// reading the text back can give a moment up to a minute earlier.
QString RecepcionViewModel::escribirFechaHora(const QDateTime &momento)
{
    return momento.toTimeZone(zonaTaller()).toString(QStringLiteral("d/M/yyyy H:mm"));
}

QDateTime RecepcionViewModel::promesa() const
{
    return leerFechaHora(texto("promesa"));
}

// Builds the list of what blocks saving, in the words shown to the user; an empty list is the
// condition `puedeGuardar` needs. The texts are joined into one sentence by `pieFirma`, so they
// are written as fragments.
QStringList RecepcionViewModel::faltantes() const
{
    QStringList f;
    const QString vin = texto("vin");
    if (vin.size() != 17 || BuscadorVIN::normalizarVIN(vin) != vin)
        f.append(QStringLiteral("VIN de 17 caracteres"));
    if (recortado(texto("nombre")).isEmpty())
        f.append(QStringLiteral("nombre del cliente"));
    if (soloDigitos(texto("telefono")).size() < 10)
        f.append(QStringLiteral("teléfono de 10 dígitos"));
    if (texto("marca").isEmpty() || texto("modelo").isEmpty())
        f.append(QStringLiteral("marca y modelo"));
    if (recortado(texto("falla")).isEmpty())
        f.append(QStringLiteral("falla o servicio solicitado"));
    // What this desktop form adds: a typed amount or date it cannot read is
    // named instead of being stored as something else.
    const bool garantia = texto("tipo") == titulo(TipoServicio::garantiaTavri);
    if (!garantia && !texto("presupuesto").trimmed().isEmpty() && !Dinero::desdeTexto(texto("presupuesto").trimmed()))
        f.append(QStringLiteral("presupuesto válido"));
    if (m_campos.value(QStringLiteral("conPromesa")).toBool()) {
        const QDateTime p = promesa();
        // The minute of tolerance covers the seconds the text does not hold: at 15:30:40 a promise
        // of "15:30" is 40 seconds old and still accepted. A date alone means midnight, so today's
        // date without a time is refused after 00:01.
        if (!p.isValid() || p < QDateTime::currentDateTime().addSecs(-60))
            f.append(QStringLiteral("fecha promesa desde ahora"));
    }
    return f;
}

// Gives one message at a time by urgency: missing data, then no photos of the car's condition,
// then no signature. Only the first blocks saving; the other two are advice.
QString RecepcionViewModel::pieFirma() const
{
    const QStringList f = faltantes();
    if (!f.isEmpty())
        return QStringLiteral("Falta: ") + f.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (m_fotosCondiciones->cantidad() == 0)
        return QStringLiteral("Toma fotos de las condiciones generales del auto: te protegen si después hay un reclamo por daños.");
    if (m_firma.isEmpty())
        return QStringLiteral("Se recomienda que el cliente firme la recepción.");
    return {};
}

// True for the first two cases of `pieFirma`. A missing signature alone shows its text without the
// warning.
bool RecepcionViewModel::pieFirmaAviso() const
{
    return !faltantes().isEmpty() || m_fotosCondiciones->cantidad() == 0;
}

// Runs after the new VIN is already in `m_campos`. It clears what the previous VIN brought in
// before the next lookup starts, because that lookup fills only the vehicle fields it finds empty.
void RecepcionViewModel::vinCambiado(const QString &vin)
{
    // What was found belongs to the VIN it was found for: a new VIN starts
    // without it (no dealership mark, no catalogue data of another car).
    m_datosVIN.reset();
    m_vinDatos.clear();
    // Nor with the make, model, year or customer the old VIN brought in,
    // unless the user has typed over them since.
    bool quitado = false;
    // If the lookup put "Rojo" in `color` and it is still there, it is emptied; if the user typed
    // "Azul", `poner` has already removed the entry and the text stays. Only `m_campos` changes
    // inside the loop, so the iterator over the other map stays valid.
    for (auto it = m_llenadoPorVIN.cbegin(); it != m_llenadoPorVIN.cend(); ++it) {
        if (m_campos.value(it.key()) == it.value()) {
            m_campos[it.key()] = QString();
            quitado = true;
        }
    }
    m_llenadoPorVIN.clear();
    if (quitado)
        cambio();
    // A complete VIN hands over to `buscarVIN`, which sets the state and the visits and emits
    // `vinChanged` itself. Below this, an incomplete VIN goes back to the idle state.
    if (vin.size() == 17 && BuscadorVIN::normalizarVIN(vin) == vin) {
        buscarVIN();
        return;
    }
    m_estadoVIN = QStringLiteral("vacio");
    m_visitas.clear();
    emit vinChanged();
}

// Callers do not wait for it: the part up to the `co_await` runs within the call, so visits and
// customer are filled before `vinCambiado` returns. The rest runs when the lookup ends, and by
// then the form may be closed or hold another VIN.
QCoro::Task<> RecepcionViewModel::buscarVIN()
{
    QPointer<RecepcionViewModel> yo(this);
    const QString vin = texto("vin");
    m_estadoVIN = QStringLiteral("buscando");
    // Earlier visits: the orders with this VIN, newest first (compared here,
    // never put into a query's text).
    m_visitas.clear();
    if (AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr) {
        try {
            for (const Orden &o : a->ordenesParaLista())
                if (o.vin == vin)
                    m_visitas.append(o);
        } catch (const ErrorTaller &) {
            // A failed read counts as no earlier visits; the catalogue lookup below still goes
            // ahead.
            m_visitas.clear();
        }
    }
    // With no name in the form, the customer is taken from the newest visit, read again by its id.
    // Non-empty values are recorded in `m_llenadoPorVIN`, so they leave with this VIN if the user
    // does not touch them.
    if (!m_visitas.isEmpty() && texto("nombre").isEmpty()) {
        if (AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr) {
            std::optional<Orden> ultima;
            try {
                ultima = a->orden(m_visitas.first().id);
            } catch (const ErrorTaller &) {
            }
            if (ultima) {
                const std::pair<const char *, QString> cliente[] = {{"nombre", ultima->clienteNombre},
                                                                    {"telefono", ultima->clienteTelefono},
                                                                    {"correo", ultima->clienteCorreo}};
                for (const auto &[clave, valor] : cliente) {
                    m_campos[QLatin1String(clave)] = valor;
                    if (!valor.isEmpty())
                        m_llenadoPorVIN[QLatin1String(clave)] = valor;
                }
                cambio();
            }
        }
    }
    // Emitted before waiting, so the screen shows the search in progress and the earlier visits
    // while the lookup runs.
    emit vinChanged();
    std::optional<DatosVehiculo> datos;
    bool fallo = false;
    AlmacenTaller *almacen = m_espacio ? m_espacio->almacen() : nullptr;
    try {
        datos = co_await BuscadorVIN::buscar(vin, almacen);
    } catch (...) {
        fallo = true;
    }
    // Must come before any member is touched: if the form was destroyed during the wait, `this` is
    // no longer valid and only the local pointer can tell.
    if (!yo)
        co_return;
    // The VIN changed during the wait, so this result belongs to another car. State and fields are
    // left to whatever the newer VIN set.
    if (texto("vin") != vin) {
        emit busquedaTerminada();
        co_return;
    }
    if (fallo) {
        m_estadoVIN = QStringLiteral("error");
    } else if (!datos) {
        m_estadoVIN = QStringLiteral("noEncontrado");
    } else {
        m_datosVIN = datos;
        m_vinDatos = vin;
        const std::pair<const char *, QString> llenar[] = {{"marca", datos->marca},     {"modelo", datos->modelo},
                                                           {"anio", datos->anio},       {"version", datos->version},
                                                           {"color", datos->color},     {"placas", datos->placas}};
        // Fills gaps only, so a typed or prefilled text wins over the lookup. Blank values are not
        // recorded, as there would be nothing to take back.
        for (const auto &[clave, valor] : llenar) {
            if (texto(clave).isEmpty()) {
                m_campos[QLatin1String(clave)] = valor;
                if (!valor.isEmpty())
                    m_llenadoPorVIN[QLatin1String(clave)] = valor;
            }
        }
        m_estadoVIN = QStringLiteral("encontrado");
        cambio();
    }
    emit vinChanged();
    emit busquedaTerminada();
}

// The finished and running states have their own text. Otherwise it invites typing or counts what
// is there: 12 characters read "12 de 17 caracteres".
QString RecepcionViewModel::textoEstadoVIN() const
{
    const QString vin = texto("vin");
    if (m_estadoVIN == QLatin1String("encontrado") && m_datosVIN)
        return DatosVehiculo::textoDatosDe(m_datosVIN->fuente);
    if (m_estadoVIN == QLatin1String("error"))
        return QStringLiteral("Sin conexión para consultar el VIN. Llena los datos a mano. Haz clic para reintentar.");
    if (m_estadoVIN == QLatin1String("buscando"))
        return QStringLiteral("Buscando el VIN…");
    if (m_estadoVIN == QLatin1String("noEncontrado"))
        return QStringLiteral("No se encontró el VIN. Llena los datos a mano.");
    if (vin.isEmpty())
        return QStringLiteral("Escribe el VIN para llenar los datos del auto");
    return QString::number(vin.size()) + QStringLiteral(" de 17 caracteres");
}

QString RecepcionViewModel::avisoAgencia() const
{
    if (m_estadoVIN == QLatin1String("encontrado") && m_datosVIN && m_datosVIN->fuente == DatosVehiculo::Fuente::inventario)
        return QStringLiteral("Auto de la agencia: se le avisa por notificación en su app (no por WhatsApp) y se suben las fotos.");
    return {};
}

// Only a warning: the check digit is not part of `faltantes`, so an order with such a VIN can
// still be saved.
QString RecepcionViewModel::avisoDigitoVIN() const
{
    const QString vin = texto("vin");
    if (vin.size() == 17 && BuscadorVIN::normalizarVIN(vin) == vin && !BuscadorVIN::vinValido(vin))
        return QStringLiteral("El dígito verificador (posición 9) no coincide: revisa que el VIN esté bien escrito.");
    return {};
}

// The first visit is the newest, as the list keeps the order of `ordenesParaLista`. One visit
// reads "vez", three read "veces".
QString RecepcionViewModel::textoVisitas() const
{
    if (m_visitas.isEmpty())
        return {};
    const Orden &u = m_visitas.first();
    const qsizetype n = m_visitas.size();
    return QStringLiteral("Este auto ya vino ") + QString::number(n) + QLatin1Char(' ')
         + (n == 1 ? QStringLiteral("vez") : QStringLiteral("veces")) + QStringLiteral(". Última: orden #")
         + QString::number(u.folio) + QStringLiteral(" del ") + formatoFechaHora(u.fechaRecepcion);
}

// Copies the form into an order, stores it with its photos in one transaction, then writes the
// vehicle's row and emits `guardada`. On failure the fields, photos and signature are left
// untouched, so the user can try again.
bool RecepcionViewModel::guardar()
{
    // `m_guardando` refuses a second call while the first is still storing, which would otherwise
    // create the order twice.
    if (m_guardando || !puedeGuardar())
        return false;
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a) {
        m_error = QStringLiteral("No se pudo guardar: los datos del taller no están abiertos.");
        emit errorChanged();
        return false;
    }
    const TipoServicio tipo = leerTitulo<TipoServicio>(texto("tipo"));
    const bool garantia = tipo == TipoServicio::garantiaTavri;
    Orden o = Orden::nueva(0, tipo);
    o.clienteNombre = recortado(texto("nombre"));
    o.clienteTelefono = texto("telefono");
    o.clienteCorreo = texto("correo");
    o.marca = texto("marca");
    o.modelo = texto("modelo");
    o.anio = texto("anio");
    o.version = texto("version");
    o.color = texto("color");
    o.vin = texto("vin");
    o.placas = texto("placas").toUpper();
    // Only a lookup of this very VIN says anything about this car.
    const std::optional<DatosVehiculo> datosVIN =
        m_vinDatos == texto("vin") ? m_datosVIN : std::optional<DatosVehiculo>();
    o.deAgencia = datosVIN && datosVIN->fuente == DatosVehiculo::Fuente::inventario;
    bool ok = false;
    const qint64 km = soloDigitos(texto("km")).toLongLong(&ok);
    // An empty mileage, or one too long for 64 bits, fails to convert and is stored as 0.
    o.kmRecepcion = ok ? km : 0;
    o.gasolina = m_campos.value(QStringLiteral("gasolina")).toDouble();
    o.fallaReportada = texto("falla");
    const QStringList marcados = m_campos.value(QStringLiteral("inventario")).toStringList();
    // Walks the fixed list rather than the ticked one, so the order stores the articles in the
    // same sequence whatever order they were ticked in.
    for (const QString &art : articulosInventario())
        if (marcados.contains(art))
            o.inventario.append(art);
    o.objetosPersonales = texto("objetos");
    o.danosVisibles = texto("danos");
    if (m_campos.value(QStringLiteral("conPromesa")).toBool())
        o.fechaPromesa = promesa().toUTC();
    // `faltantes` has already refused an amount that cannot be read, so the default here stands
    // for a blank field. Under warranty the typed amount is ignored, and the certificate is kept
    // only then.
    o.presupuesto = garantia ? Dinero() : Dinero::desdeTexto(texto("presupuesto").trimmed()).value_or(Dinero());
    o.certificadoTavri = garantia ? texto("certificado").toUpper() : QString();
    if (!m_firma.isEmpty())
        o.firmaRecepcion = m_firma;

    m_guardando = true;
    Orden creada;
    try {
        a->transaccion([&] {
            // The order has to be created first, because each photo carries the id it receives.
            // The id and folio used from here on come from `creada`, not from `o`.
            creada = a->crearOrden(o);
            const QDateTime ahora = QDateTime::currentDateTimeUtc();
            for (const auto &[lista, categoria] : {std::pair{m_fotosFalla, CategoriaFoto::fallaLlegada},
                                                   std::pair{m_fotosCondiciones, CategoriaFoto::condicionesLlegada}})
                for (const QByteArray &d : lista->datos()) {
                    Foto f = Foto::nueva(d, categoria, ahora);
                    f.ordenId = creada.id;
                    a->guardar(f);
                }
        });
    } catch (...) {
        m_guardando = false;
        m_error = QStringLiteral("No se pudo guardar. ")
                + describirErrorTaller(std::current_exception(), QStringLiteral("Intenta de nuevo."));
        emit errorChanged();
        return false;
    }
    m_guardando = false;
    // The vehicle's catalogue row, from the form's texts (its upload starts on its own).
    DatosVehiculo vehiculo = datosVIN.value_or(DatosVehiculo{});
    if (!datosVIN)
        vehiculo.fuente = DatosVehiculo::Fuente::historial;
    // The form's texts replace those of the lookup, so the user's corrections reach the catalogue.
    vehiculo.marca = creada.marca;
    vehiculo.modelo = creada.modelo;
    vehiculo.anio = creada.anio;
    vehiculo.version = creada.version;
    vehiculo.color = creada.color;
    vehiculo.placas = creada.placas;
    BuscadorVIN::guardar(vehiculo, creada.vin, *a);
    if (!m_error.isEmpty()) {
        m_error.clear();
        emit errorChanged();
    }
    emit guardada(creada.id, creada.folio);
    return true;
}

// Can be empty while `cambiosSinGuardar` is true: typed fields alone add nothing to this list.
QStringList RecepcionViewModel::queSinGuardar() const
{
    if (!cambiosSinGuardar())
        return {};
    QStringList partes = m_fotos.queSePierde();
    if (!m_firma.isEmpty())
        partes.append(QueSePierde::firma());
    return partes;
}

} // namespace Varteko
