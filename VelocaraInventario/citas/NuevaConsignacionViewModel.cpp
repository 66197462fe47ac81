/*
 * Gathers what a consignment booking needs, says what is still missing and sends it. The car's
 * data stay in the child form m_auto and the slot in m_horario; the owner's name and phone, the
 * adviser, the notes and the progress of decoding and sending are kept here. Edits in either place
 * end in faltantesChanged, on which faltantes, pie and puedeAgendar are read again. The coroutines
 * check a QPointer after a wait before they touch members, since the sheet may be gone by then.
 */
#include "NuevaConsignacionViewModel.h"

#include "EnvioCita.h"
#include "ErrorDescrito.h"
#include "FormatoCitas.h"
#include "LecturaNumeros.h"
#include "TextoAcotado.h"

#include <QPointer>

namespace {

// Blank text counts as absent: "   " gives nullopt, " hola " gives "hola".
std::optional<QString> siHay(const QString &t)
{
    const QString r = t.trimmed();
    return r.isEmpty() ? std::nullopt : std::optional(r);
}
} // namespace

// Members are initialised in the header's order, so m_citas and m_vehiculos take their copies
// before the same pointers are moved into the child models. Declaring the children first would
// leave these two null.
NuevaConsignacionViewModel::NuevaConsignacionViewModel(std::shared_ptr<CitasRepository> citas,
                                                       std::shared_ptr<VehiclesRepository> vehiculos,
                                                       std::shared_ptr<CatalogRepository> catalogo,
                                                       QDateTime ahora, QObject *parent)
    : QObject(parent), m_citas(citas), m_vehiculos(vehiculos),
      m_auto(new CrearVehiculoViewModel(std::move(catalogo), std::move(vehiculos), this)),
      m_horario(new AgendarCitaViewModel(std::nullopt, std::move(citas), std::move(ahora), this))
{
    connect(m_horario, &AgendarCitaViewModel::casillasChanged, this, &NuevaConsignacionViewModel::faltantesChanged);
    // Covers the owner's fields and the VIN, whose setters emit only camposChanged and vinChanged.
    connect(this, &NuevaConsignacionViewModel::camposChanged, this, &NuevaConsignacionViewModel::faltantesChanged);
    // Every change of the car's form can change what is missing.
    connect(m_auto, &CrearVehiculoViewModel::formularioChanged, this, &NuevaConsignacionViewModel::faltantesChanged);
    // avisoDuplicado is notified through vinChanged, so a duplicate found later must be relayed
    // under that signal.
    connect(m_auto, &CrearVehiculoViewModel::vinDuplicadoChanged, this, &NuevaConsignacionViewModel::vinChanged);
}

// Shared by the text setters: writing the text already held emits nothing.
void NuevaConsignacionViewModel::poner(QString &campo, const QString &v)
{
    if (campo == v)
        return;
    campo = v;
    emit camposChanged();
}

void NuevaConsignacionViewModel::setVin(const QString &v)
{
    // Cut after upper-casing, because that can lengthen a text ("ß" becomes "SS"). With 17
    // characters held and an 18th typed, nuevo equals the held VIN but not v, so the signals below
    // still go out.
    const QString nuevo = lectura::primerosCaracteres(v.toUpper(), 17);
    // Every edit drops what was read before it, even one cut back to the
    // same VIN; the field then shows the cut text again.
    if (nuevo == v && nuevo == m_auto->vin() && m_detectado.isEmpty() && m_decodeError.isEmpty())
        return;
    // The form takes the VIN before any signal is emitted, so listeners read the new one.
    m_auto->setVin(nuevo);
    m_detectado.clear();
    m_decodeError.clear();
    emit camposChanged();
    emit vinChanged();
}

QString NuevaConsignacionViewModel::avisoDuplicado() const
{
    const auto &duplicado = m_auto->vinDuplicado();
    return duplicado ? QStringLiteral("Este VIN ya está en el inventario (id ") + duplicado->id.left(8)
                           + QStringLiteral("…)")
                     : QString();
}

bool NuevaConsignacionViewModel::vinCompleto() const
{
    // Only the length is tested, not which characters they are.
    return lectura::contarCaracteres(m_auto->vin().trimmed()) == 17;
}

// "+52 (614) 123-4567" gives "526141234567": the country code's digits count too, so the ten that
// faltantes asks for are a minimum.
QString NuevaConsignacionViewModel::soloDigitos() const
{
    QString r;
    for (const QChar c : m_duenoTelefono) {
        if (c >= u'0' && c <= u'9')
            r += c;
    }
    return r;
}

// "12,500" reads as 12500 and "+800" as 800, while "", "-5" and "1.5" give nullopt. Commas are
// dropped wherever they stand.
std::optional<int> NuevaConsignacionViewModel::kilometrajeLeido() const
{
    QString t = m_auto->kilometraje();
    t.remove(QLatin1Char(','));
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt; // no sign, spaces, points or other digits
    }
    // Digits alone can still exceed an int: "3000000000" fails here and counts as missing mileage.
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// Works everything out again on each call, in the order the footer lists it. An empty list is what
// lets puedeAgendar be true.
QStringList NuevaConsignacionViewModel::faltantes() const
{
    QStringList r;
    if (!vinCompleto())
        r << QStringLiteral("VIN (17 caracteres)");
    if (!m_auto->marcaSeleccionada() || !m_auto->modeloSeleccionado() || !m_auto->anioSeleccionado())
        r << QStringLiteral("marca, modelo y año");
    if (!kilometrajeLeido())
        r << QStringLiteral("kilometraje");
    if (sinEspaciosNiTabs(m_duenoNombre).size() < 2)
        r << QStringLiteral("nombre del dueño");
    if (soloDigitos().size() < 10)
        r << QStringLiteral("teléfono del dueño (10 dígitos)");
    if (!m_horario->haySeleccion())
        r << QStringLiteral("horario");
    return r;
}

QString NuevaConsignacionViewModel::pie() const
{
    const QStringList f = faltantes();
    // While sending, the footer keeps the deadline text even if a field is emptied meanwhile.
    if (f.isEmpty() || m_guardando)
        return QStringLiteral("El dueño tiene hasta las 5 PM de ese día para presentarse; si no llega, la cita vence "
                              "y hay que reagendar.");
    return QStringLiteral("Falta: ") + f.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void NuevaConsignacionViewModel::ponerGuardando(bool v)
{
    if (v == m_guardando)
        return;
    m_guardando = v;
    // guardando, puedeAgendar and pie all depend on the flag and are notified by this one signal.
    emit faltantesChanged();
}

// nullopt clears the error. An empty text is still an error for hayError, which tests presence and
// not content.
void NuevaConsignacionViewModel::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

// One decoding at a time: a call during another returns at once. The flag stays up until the form
// has taken the result, so a second decoding cannot mix with the first one's catalogue choices.
QCoro::Task<void> NuevaConsignacionViewModel::decodificarVIN()
{
    if (m_decodificando)
        co_return;
    QPointer<NuevaConsignacionViewModel> yo(this);
    // Own copy of the pointer, which keeps the repository alive if this object is destroyed during
    // the wait.
    const auto repo = m_vehiculos;
    m_decodificando = true;
    m_decodeError.clear();
    m_detectado.clear();
    emit vinChanged();
    const QString vin = m_auto->vin().trimmed().toUpper();
    std::optional<VinDecodificado> r;
    std::exception_ptr falla;
    try {
        r = co_await repo->decodificarVIN(vin);
    } catch (...) {
        // Kept for later, so that the check for a destroyed object comes before the failure is
        // written to a member.
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (r) {
        // Absent parts are skipped, and of several possible years the first is shown: a brand and
        // candidates 2019 and 1989 give "Marca 2019".
        QStringList partes;
        if (r->marca)
            partes << *r->marca;
        if (r->modelo)
            partes << *r->modelo;
        if (!r->anioCandidatos.isEmpty())
            partes << QString::number(r->anioCandidatos.first());
        m_detectado = partes.join(QLatin1Char(' '));
        // Brand, model and year chosen in the catalogue; technical fields
        // still empty take the decoded values.
        QPointer<CrearVehiculoViewModel> vehiculo(m_auto);
        const VinDecodificado decodificado = *r;
        co_await vehiculo->aplicarVinDecodificado(decodificado);
        if (!yo)
            co_return;
        emit camposChanged();
    } else {
        m_decodeError = describirError(
            falla, QStringLiteral("No se pudo decodificar este VIN. Elige la marca, modelo y año a mano."));
    }
    m_decodificando = false;
    emit vinChanged();
}

// Returns nullopt without sending when there is no slot, the mileage is unreadable or a booking is
// already under way. puedeAgendar is the fuller test, with the VIN's length and the owner's data.
QCoro::Task<std::optional<Cita>> NuevaConsignacionViewModel::agendar()
{
    const auto km = kilometrajeLeido();
    if (!m_horario->seleccionada() || !km || m_guardando)
        co_return std::nullopt;
    AgendarConsignacionRequest r;
    // The request takes trimmed notes, while the draft below keeps them as typed so that a
    // reopened sheet shows the same text.
    r.notas = siHay(m_notas);
    if (const QString a = sinEspaciosNiTabs(m_asesor); !a.isEmpty())
        r.asesor = a;
    r.vin = m_auto->vin().trimmed().toUpper();
    r.tituloAuto = tituloVehiculo();
    r.kilometraje = *km;
    r.duenoNombre = sinEspaciosNiTabs(m_duenoNombre);
    r.duenoTelefono = sinEspaciosNiTabs(m_duenoTelefono);
    r.inicio = formatoInicioISO(*m_horario->seleccionada());
    r.datosAuto = m_auto->datosAutoConsigna();
    // Named before the await: no temporary may span it.
    BorradorCita borrador;
    borrador.consignacion = r;
    borrador.vehiculo = m_auto->borrador();
    borrador.notas = m_notas;
    // The day is the local one: a slot at 01:00 UTC on the 5th is 19:00 on the 4th at UTC-6, and
    // the 4th is the day to reopen.
    borrador.dia = m_horario->seleccionada()->toLocalTime().date();
    borrador.inicio = *m_horario->seleccionada();
    const QString que = QStringLiteral("la cita de consignación de ") + textoAcotado(r.tituloAuto, kLargoFila);
    EnvioCita envio{this, m_horario, [this](bool v) { ponerGuardando(v); },
                    [this](std::optional<QString> e) { ponerError(std::move(e)); },
                    QStringLiteral("No se pudo agendar la consignación."), m_envios, que,
                    QStringLiteral("No se agendó ") + que + QLatin1Char('.'),
                    {hojaDelModulo(QStringLiteral("citas/NuevaConsignacionView.qml")),
                     {{QStringLiteral("borrador"), QVariant::fromValue(borrador)}},
                     {}},
                    kClaveConsignas + QStringLiteral("nueva")};
    // Captures copies of the repository pointer and the request, so edits made while sending do
    // not alter what is sent.
    std::function<QCoro::Task<Cita>()> enviar = [repo = m_citas, r] { return repo->agendarConsignacion(r); };
    co_return co_await enviarCita(std::move(envio), std::move(enviar));
}

void NuevaConsignacionViewModel::agendarConsignacion()
{
    enviarYCerrar(this, &NuevaConsignacionViewModel::agendar, &NuevaConsignacionViewModel::agendada);
}

// Both parameters are taken by value because the coroutine outlives the references that restaurar
// receives. A variant that holds no BorradorCita, or one without a consignment, leaves the form
// untouched.
QCoro::Task<void> NuevaConsignacionViewModel::restaurarBorrador(QVariant borrador, QString falla)
{
    if (!borrador.canConvert<BorradorCita>())
        co_return;
    const BorradorCita b = borrador.value<BorradorCita>();
    if (!b.consignacion)
        co_return;
    const AgendarConsignacionRequest &r = *b.consignacion;
    QPointer<NuevaConsignacionViewModel> yo(this);
    // Written straight to the members, so one camposChanged announces the four fields together.
    m_duenoNombre = r.duenoNombre;
    m_duenoTelefono = r.duenoTelefono;
    m_asesor = r.asesor.value_or(QString());
    m_notas = b.notas;
    emit camposChanged();
    m_horario->restaurarDia(b.dia, {}, b.inicio);
    ponerError(falla);
    // The car comes back exactly as it went: its form as it was, each picker
    // loading its list once (a walk of the catalogue to the data sent could
    // choose more than was sent, a version of its own).
    if (b.vehiculo) {
        // The failure is already shown by this form's own error, so the car's form gets an empty
        // one.
        m_auto->restaurar(QVariant::fromValue(*b.vehiculo), {});
        emit camposChanged();
        emit vinChanged();
        co_return;
    }
    // Only what was sent: the catalogue is walked to it.
    QPointer<CrearVehiculoViewModel> vehiculo(m_auto);
    const DatosAutoConsigna datos = r.datosAuto;
    const std::optional<QString> vin = r.vin;
    const std::optional<qint64> km = r.kilometraje;
    // (Named before it is awaited; the VIN and mileage are put in at once.)
    QCoro::Task<void> paso = vehiculo->cargarDesdeConsigna(datos, vin, km);
    // Announced before the wait, so the VIN and mileage show while the catalogue is still being
    // read; the last camposChanged follows once its choices are in.
    emit camposChanged();
    emit vinChanged();
    co_await std::move(paso);
    if (!yo)
        co_return;
    emit camposChanged();
}
