/*
 * Holds the logic of three forms: a car's costs, a car's price and a received payment. Typed text
 * is kept as text and read as an amount when it is compared, checked or sent. A save packs its
 * change into a job and hands it to the window's record if there is one, or else runs it here
 * through correrSolo; either way the outcome reaches the form's oir, which stores the message and
 * clears the busy flag. The two car forms share that path in their base class, along with what was
 * last saved and what is on its way.
 */
#include "SocioFormularios.h"

#include "FormatoSocio.h"

#include <functional>

namespace {
// A whole number of pesos as plain digits (halves away from zero); "" for none.
QString textoEntero(const std::optional<Decimal> &d)
{
    if (!d)
        return {};
    const qint64 u = d->unidades();
    const qint64 mitad = Decimal::kFactor / 2;
    // Division drops the fraction towards zero, so half a peso is first added, or subtracted below
    // zero: 1234.50 becomes 1235 and -1234.50 becomes -1235.
    const qint64 entero = (u >= 0 ? u + mitad : u - mitad) / Decimal::kFactor;
    return QString::number(entero);
}

// An empty text and an unreadable one both come back as none; a caller that must tell them apart
// uses leerMonto itself.
std::optional<Decimal> comoOpcional(const QString &t)
{
    return leerMonto(t).comoOpcional();
}

// A typed field of `forma` takes `v`; the form tells when that changed it.
template <class Forma>
void ponerCampo(Forma *forma, QString &campo, const QString &v)
{
    // Writing the same text back signals nothing, so a field bound both ways settles instead of
    // notifying again.
    if (v == campo)
        return;
    campo = v;
    emit forma->camposChanged();
}

// Whether the typed `escrito` says other than the stored `guardado`, both
// read as the form reads an amount; a text that is no amount always does.
bool difiere(const QString &escrito, const std::optional<Decimal> &guardado)
{
    // The stored amount takes the same route through text, so both sides are rounded alike:
    // "$1,500" equals a stored 1500, and an empty field equals no stored amount. Invalid text is
    // tested apart because it also reads as none and would look equal to an unset amount.
    const LecturaMonto l = leerMonto(escrito);
    return l.tipo == LecturaMonto::Tipo::invalido
        || l.comoOpcional() != (guardado ? leerMonto(guardado->aTexto()).comoOpcional() : std::nullopt);
}

// A request run by its form itself, for a form without the window's record
// (alone, as in its tests): its failure's text, or none; once accepted, the
// panel shows what is stored.
QCoro::Task<std::optional<QString>> correrSolo(std::function<QCoro::Task<std::optional<QString>>()> hacer,
                                               QPointer<SocioPanelViewModel> panel)
{
    std::optional<QString> falla;
    try {
        falla = co_await hacer();
    } catch (...) {
        // An empty text is still a failure, since only a missing one means success; oir puts a
        // general message in its place.
        falla = QString();
    }
    // The panel may have been destroyed during the wait, so its pointer is tested again. After a
    // failure nothing is reloaded, as nothing new was stored.
    if (!falla && panel)
        co_await panel->cargar();
    co_return falla;
}
} // namespace

// ---- Real cost and commission ------------------------------------------------------------

FormaUnidadSocio::FormaUnidadSocio(SocioPanelViewModel *panel, QString unidadId, QObject *parent)
    : QObject(parent), m_panel(panel), m_unidadId(std::move(unidadId))
{
    // Unsaved changes follow from the typed fields, so each change of theirs is passed on as a
    // change of that property too.
    connect(this, &FormaUnidadSocio::camposChanged, this, &FormaUnidadSocio::cambiosSinGuardarChanged);
}

// Never empty, because the result is set into sentences such as "No se guardó la cuenta de …".
QString FormaUnidadSocio::tituloUnidad() const
{
    const QString titulo = m_panel ? m_panel->detalleUnidad(m_unidadId).toMap().value(QStringLiteral("titulo")).toString()
                                   : QString();
    return titulo.isEmpty() ? QStringLiteral("el auto") : titulo;
}

// The caller makes sure that the panel exists and that no other save is running; neither is tested
// here. The arguments are taken by value because a coroutine can outlast the call that started it.
QCoro::Task<void> FormaUnidadSocio::guardarEnPanel(SocioPanelViewModel::Cambio cambio, QString hecho,
                                                   QStringList campos, QString que, QString previos)
{
    // The request holds what it sends and the partner's account, never this
    // form or the panel: its outcome is the server's reply, and its notice
    // opens the page again with what was sent (the panel shown then gives it
    // its view model).
    TrabajoEnvio trabajo{que, QStringLiteral("No se guardó ") + que + QLatin1Char('.'), m_panel->trabajo(std::move(cambio)),
                         {QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/socio/SocioUnidadView.qml")),
                          {{QStringLiteral("unidadId"), m_unidadId},
                           {previos, campos},
                           {QStringLiteral("vm"), QVariant::fromValue<QObject *>(nullptr)}},
                          {},
                          true},
                         QStringLiteral("socio:") + previos + QLatin1Char(':') + m_unidadId};
    // Marked before sending, so a second save is turned away from this moment. While the fields
    // still equal what is on its way, they do not count as unsaved; one more edit makes them count
    // again.
    m_guardando = true;
    m_enCamino = campos;
    emit estadoChanged();
    emit cambiosSinGuardarChanged();
    if (m_envios) {
        EnvioEnCurso *envio = m_envios->enviar(std::move(trabajo), this);
        // This form is the connection's context, so destroying the form drops the connection and
        // the reply never reaches a dead object.
        connect(envio, &EnvioEnCurso::terminado, this,
                [this, campos, hecho](bool aceptado, const QString &falla) { oir(aceptado, falla, campos, hecho); });
        // With the record, the task ends here, before the server answers: awaiting it does not
        // mean that the change was saved.
        co_return;
    }
    // The form can be destroyed while the request runs, so after the wait its members are touched
    // only if this pointer still holds.
    QPointer<FormaUnidadSocio> yo(this);
    const std::optional<QString> falla = co_await correrSolo(std::move(trabajo.hacer), m_panel);
    if (yo)
        oir(!falla, falla.value_or(QString()), std::move(campos), hecho);
}

void FormaUnidadSocio::oir(bool aceptado, const QString &falla, QStringList campos, const QString &hecho)
{
    // Only an accepted save is remembered; after a refusal the typed text still counts as unsaved.
    if (aceptado)
        m_guardados = std::move(campos);
    // Cleared before the signals below, since whoever hears them reads the unsaved state again.
    m_enCamino.reset();
    m_mensaje = aceptado ? hecho : falla.isEmpty() ? QStringLiteral("No se pudo guardar el cambio.") : falla;
    m_guardando = false;
    emit estadoChanged();
    emit camposChanged();
}

// Counts as the form's one filling: with m_llenado set, a later fill from the panel cannot
// overwrite the text that was sent.
void FormaUnidadSocio::retomar(const QStringList &campos, const QString &falla)
{
    ponerEscritos(campos);
    m_llenado = true;
    if (!falla.isEmpty()) {
        m_mensaje = falla;
        emit estadoChanged();
    }
    emit camposChanged();
}

SocioCuentaForm::SocioCuentaForm(SocioPanelViewModel *panel, QString unidadId, QObject *parent)
    : FormaUnidadSocio(panel, std::move(unidadId), parent)
{
    // A save reloads the panel: what is stored then is what was typed.
    if (m_panel)
        connect(m_panel, &SocioPanelViewModel::panelChanged, this, &SocioCuentaForm::camposChanged);
}

bool SocioCuentaForm::hayCambios() const
{
    // Until the fields are filled there is nothing to compare: their empty texts would look like
    // stored amounts being erased.
    const PanelSocio::Unidad *u = m_panel && m_llenado ? m_panel->unidad(m_unidadId) : nullptr;
    // Between the acceptance and the panel's reload the panel still holds the old amounts; what
    // was just saved must not show as a change meanwhile.
    if (!u || yaGuardado({m_costoReal, m_comision}))
        return false;
    return difiere(m_costoReal, codec::decimal(u->costoReal)) || difiere(m_comision, codec::decimal(u->comision));
}

void SocioCuentaForm::ponerEscritos(const QStringList &campos)
{
    // Same order as escritos; a list that is too short leaves the remaining field empty.
    m_costoReal = campos.value(0);
    m_comision = campos.value(1);
}

void SocioCuentaForm::setCostoReal(const QString &v)
{
    ponerCampo(this, m_costoReal, v);
}

void SocioCuentaForm::setComision(const QString &v)
{
    ponerCampo(this, m_comision, v);
}

QString SocioCuentaForm::pie() const
{
    // The last outcome replaces the standing note and stays until another message takes its place;
    // typing does not clear it.
    return m_mensaje.value_or(QStringLiteral("Estos dos datos solo los ven tú y el administrador de velocara."));
}

void SocioCuentaForm::llenarCampos()
{
    if (m_llenado || !m_panel)
        return;
    const QVariantMap d = m_panel->detalleUnidad(m_unidadId).toMap();
    // Leaves without marking the form as filled, so a later call can try again once the panel
    // holds the car.
    if (!d.value(QStringLiteral("hay")).toBool())
        return;
    m_costoReal = d.value(QStringLiteral("costoReal")).toString();
    m_comision = d.value(QStringLiteral("comision")).toString();
    m_llenado = true;
    emit camposChanged();
}

QCoro::Task<void> SocioCuentaForm::guardar()
{
    if (m_guardando || !m_panel)
        co_return;
    const LecturaMonto costo = leerMonto(m_costoReal);
    const LecturaMonto comision = leerMonto(m_comision);
    // Only unreadable text stops the save. An empty field is allowed and is sent as no amount.
    if (costo.tipo == LecturaMonto::Tipo::invalido || comision.tipo == LecturaMonto::Tipo::invalido) {
        m_mensaje = QStringLiteral("Escribe las cantidades solo con números.");
        emit estadoChanged();
        co_return;
    }
    // (The task is named before it is awaited: g++ 12 destroys some
    // temporaries of a co_await expression twice.)
    QCoro::Task<void> paso = guardarEnPanel(SocioPanelViewModel::cambioCuenta(m_unidadId, costo.comoOpcional(),
                                                                              comision.comoOpcional()),
                                            QStringLiteral("Guardado."), {m_costoReal, m_comision},
                                            QStringLiteral("la cuenta de ") + tituloUnidad(), QStringLiteral("cuentaPrevia"));
    co_await std::move(paso);
}

// ---- Published price -----------------------------------------------------------------------

SocioPrecioForm::SocioPrecioForm(SocioPanelViewModel *panel, QString unidadId, QObject *parent)
    : FormaUnidadSocio(panel, std::move(unidadId), parent)
{
    // The possible profit, the unsaved state and the "Antes" line all read the panel's car, so a
    // reload has to refresh them as well.
    if (m_panel)
        connect(m_panel, &SocioPanelViewModel::panelChanged, this, &SocioPrecioForm::camposChanged);
}

const PanelSocio::Unidad *SocioPrecioForm::unidad() const
{
    return m_panel ? m_panel->unidad(m_unidadId) : nullptr;
}

std::optional<Decimal> SocioPrecioForm::listaActual() const
{
    const auto *u = unidad();
    if (!u)
        return std::nullopt;
    // A car stored with only an offer price shows it as its list price, and ofertaActual then
    // gives none: an offer of 180,000 alone fills the list field and leaves the offer empty.
    return u->precioLista ? codec::decimal(u->precioLista) : codec::decimal(u->precioOferta);
}

std::optional<Decimal> SocioPrecioForm::ofertaActual() const
{
    const auto *u = unidad();
    if (!u || !u->precioLista)
        return std::nullopt;
    return codec::decimal(u->precioOferta);
}

// The offer wins when it reads as an amount; empty or unreadable, it gives way to the list price.
std::optional<Decimal> SocioPrecioForm::precioEfectivo() const
{
    if (const auto o = comoOpcional(m_oferta))
        return o;
    return comoOpcional(m_lista);
}

void SocioPrecioForm::ponerEscritos(const QStringList &campos)
{
    m_lista = campos.value(0);
    m_oferta = campos.value(1);
}

void SocioPrecioForm::setLista(const QString &v)
{
    ponerCampo(this, m_lista, v);
}

void SocioPrecioForm::setOferta(const QString &v)
{
    ponerCampo(this, m_oferta, v);
}

QString SocioPrecioForm::ganarias() const
{
    const auto *u = unidad();
    const auto precio = precioEfectivo();
    // Without a price or an investment there is no text at all, unlike the "—" of a result that
    // does not fit. A missing commission counts as zero: 200,000 less 150,000 invested and 5,000
    // commission gives "$45,000".
    if (!u || !precio || !u->inversion)
        return {};
    // An amount that does not fit shows as none.
    const std::optional<Decimal> sinInversion = precio->restar(u->inversion->valor);
    return formatoMonedaSocio(sinInversion ? sinInversion->restar(codec::decimal(u->comision).value_or(Decimal())) : std::nullopt);
}

bool SocioPrecioForm::hayCambios() const
{
    if (yaGuardado({m_lista, m_oferta}))
        return false;
    // Amounts are compared, not texts, so adding "$" or commas is no change.
    return comoOpcional(m_lista) != listaActual() || comoOpcional(m_oferta) != ofertaActual();
}

QString SocioPrecioForm::pie() const
{
    return m_mensaje.value_or(QStringLiteral("El precio cambia al momento en el inventario y la agencia recibe un aviso."));
}

QString SocioPrecioForm::tituloConfirmacion() const
{
    return QStringLiteral("¿Publicar ") + formatoMonedaSocio(precioEfectivo()) + QLatin1Char('?');
}

QString SocioPrecioForm::mensajeConfirmacion() const
{
    const auto *u = unidad();
    return QStringLiteral("Antes: ") + formatoMonedaSocio(u ? codec::decimal(u->precioPublicado) : std::nullopt);
}

void SocioPrecioForm::ponerMensaje(QString m)
{
    m_mensaje = std::move(m);
    emit estadoChanged();
}

void SocioPrecioForm::llenar()
{
    // Fills once, and only when the car is there; later reloads leave the typed prices alone.
    if (m_llenado || !unidad())
        return;
    m_lista = textoEntero(listaActual());
    m_oferta = textoEntero(ofertaActual());
    m_llenado = true;
    emit camposChanged();
}

void SocioPrecioForm::pedirConfirmacion()
{
    const LecturaMonto lista = leerMonto(m_lista);
    const LecturaMonto oferta = leerMonto(m_oferta);
    const Decimal uno = Decimal::desdeEntero(1);
    const QString soloNumeros = QStringLiteral("Escribe el precio de lista solo con números.");
    // The list price is required, so an empty field fails here too, as does anything under one
    // peso.
    if (lista.tipo == LecturaMonto::Tipo::invalido || oferta.tipo == LecturaMonto::Tipo::invalido || !lista.esMonto()
        || lista.valor < uno) {
        ponerMensaje(soloNumeros);
        return;
    }
    // The offer is optional: empty passes, and so does one equal to the list price. With a list of
    // 200,000, an offer of 200,000 goes on and 200,001 is refused.
    if (oferta.esMonto() && (oferta.valor > lista.valor || oferta.valor < uno)) {
        ponerMensaje(QStringLiteral("El precio de oferta no puede ser mayor que el de lista."));
        return;
    }
    // Nothing has been sent yet; the page asks the user and publicar does the sending.
    emit confirmar();
}

QCoro::Task<void> SocioPrecioForm::publicar()
{
    const LecturaMonto lista = leerMonto(m_lista);
    // pedirConfirmacion has to come first, as the range of both prices is checked only there. This
    // line makes sure that there is a list price to send and that no save is running.
    if (!lista.esMonto() || m_guardando || !m_panel)
        co_return;
    QPointer<SocioPrecioForm> yo(this);
    QCoro::Task<void> paso = guardarEnPanel(SocioPanelViewModel::cambioPrecio(m_unidadId, lista.valor, comoOpcional(m_oferta)),
                                            QStringLiteral("Precio publicado."), {m_lista, m_oferta},
                                            QStringLiteral("el precio de ") + tituloUnidad(), QStringLiteral("precioPrevio"));
    co_await std::move(paso);
    if (yo)
        emit camposChanged();
}

// ---- A payment received --------------------------------------------------------------------

SocioNuevoPago::SocioNuevoPago(SocioPanelViewModel *panel, QDateTime ahora, QObject *parent)
    : QObject(parent), m_panel(panel), m_ahora(ahora), m_fecha(std::move(ahora))
{
}

void SocioNuevoPago::setMonto(const QString &v)
{
    ponerCampo(this, m_monto, v);
}

void SocioNuevoPago::setFecha(const QDate &d)
{
    // The latest day comes from the moment given when the sheet was made, so it does not move if
    // midnight passes while the sheet is open.
    if (!d.isValid() || d > fechaMaxima() || d == m_fecha.date())
        return;
    // Only the day changes; the time of day stays that of the moment held before.
    m_fecha = QDateTime(d, m_fecha.time());
    emit camposChanged();
}

void SocioNuevoPago::setNota(const QString &v)
{
    ponerCampo(this, m_nota, v);
}

bool SocioNuevoPago::puedeGuardar() const
{
    const LecturaMonto m = leerMonto(m_monto);
    // One peso is the least: 0.99 is refused and 1 accepted. Being busy also makes this false,
    // which is how guardar turns away a second tap.
    return m.esMonto() && m.valor >= Decimal::desdeEntero(1) && !m_guardando;
}

QString SocioNuevoPago::pie() const
{
    return m_error.value_or(QStringLiteral("El administrador también ve este pago."));
}

QCoro::Task<bool> SocioNuevoPago::guardar()
{
    if (!puedeGuardar() || !m_panel)
        co_return false;
    // puedeGuardar has just shown that the text is an amount, so its value is read without another
    // test.
    const Decimal monto = leerMonto(m_monto).valor;
    const QString que = QStringLiteral("el pago de ") + formatoMonedaSocio(monto);
    // The request holds what it sends and the partner's account, never this
    // sheet or the panel; its notice opens the sheet again with what it held
    // (the panel shown then gives it its view model).
    TrabajoEnvio trabajo{que, QStringLiteral("No se guardó ") + que + QLatin1Char('.'),
                         m_panel->trabajo(SocioPanelViewModel::cambioPago(monto, m_fecha, m_nota.trimmed())),
                         {QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/socio/SocioNuevoPagoView.qml")),
                          {{QStringLiteral("borrador"),
                            QVariantMap{{QStringLiteral("monto"), m_monto},
                                        {QStringLiteral("fecha"), m_fecha},
                                        {QStringLiteral("nota"), m_nota}}},
                           {QStringLiteral("panel"), QVariant::fromValue<QObject *>(nullptr)}}},
                         QStringLiteral("socio:pago")};
    m_guardando = true;
    emit camposChanged();
    if (m_envios) {
        EnvioEnCurso *envio = m_envios->enviar(std::move(trabajo), this);
        connect(envio, &EnvioEnCurso::terminado, this, &SocioNuevoPago::oir);
        // False here only means that the answer is still pending; oir reports the outcome later.
        co_return false;
    }
    QPointer<SocioNuevoPago> yo(this);
    const std::optional<QString> falla = co_await correrSolo(std::move(trabajo.hacer), m_panel);
    if (yo)
        oir(!falla, falla.value_or(QString()));
    // Reads a local value, so the result is right even if the sheet was destroyed during the wait.
    co_return !falla;
}

void SocioNuevoPago::oir(bool aceptado, const QString &falla)
{
    // Success clears an earlier error. A refusal keeps the sheet open with its fields intact, and
    // an empty failure text gets the general message.
    m_error = aceptado ? std::nullopt : std::optional<QString>(falla.isEmpty() ? QStringLiteral("No se pudo guardar el cambio.") : falla);
    m_guardando = false;
    emit camposChanged();
    if (aceptado)
        emit cerrar();
}

void SocioNuevoPago::guardarPago()
{
    // A QCoro task starts when called, so leaving it unawaited still saves; the outcome arrives
    // through the signals.
    guardar();
}

void SocioNuevoPago::restaurar(const QVariantMap &borrador, const QString &falla)
{
    m_monto = borrador.value(QStringLiteral("monto")).toString();
    m_nota = borrador.value(QStringLiteral("nota")).toString();
    // The very moment that was sent, so that saving again sends the same.
    const QDateTime fecha = borrador.value(QStringLiteral("fecha")).toDateTime();
    // A moment that is invalid or falls on a day after the latest allowed is ignored, and the
    // sheet keeps the one it was made with.
    if (fecha.isValid() && fecha.date() <= fechaMaxima())
        m_fecha = fecha;
    if (!falla.isEmpty())
        m_error = falla;
    emit camposChanged();
}
