/*
 * Moves one consignment visit to another slot: the nested schedule model holds the chosen slot,
 * and this class turns it into a request to the repository. `reagendarCita` starts `reagendar`
 * through `enviarYCerrar`; `reagendar` packs the request, its notice texts and a draft of the
 * choice for `enviarCita`. `restaurar` takes such a draft back and puts its day and slot into the
 * schedule again.
 */
#include "ReagendarConsignacionViewModel.h"

#include "EnvioCita.h"
#include "FormatoCitas.h"
#include "TextoAcotado.h"

#include <QPointer>

// `m_repository` copies the pointer before `m_horario` moves it away; members initialize in
// declaration order, so declaring `m_horario` first would leave `m_repository` null.
ReagendarConsignacionViewModel::ReagendarConsignacionViewModel(Cita cita, std::shared_ptr<CitasRepository> repository,
                                                               QDateTime ahora, QObject *parent)
    : QObject(parent), m_cita(std::move(cita)), m_repository(repository),
      m_horario(new AgendarCitaViewModel(std::nullopt, std::move(repository), std::move(ahora), this))
{
    // `guardandoChanged` therefore also fires while `m_guardando` stays the same.
    connect(m_horario, &AgendarCitaViewModel::puedeAgendarChanged, this, &ReagendarConsignacionViewModel::guardandoChanged);
}

QVariantMap ReagendarConsignacionViewModel::fila() const
{
    return filaConsignacion(m_cita, true);
}

void ReagendarConsignacionViewModel::ponerGuardando(bool v)
{
    if (v == m_guardando)
        return;
    m_guardando = v;
    emit guardandoChanged();
}

void ReagendarConsignacionViewModel::ponerError(std::optional<QString> e)
{
    // No error and an empty text differ here: the latter still makes `hayError` true.
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

QCoro::Task<std::optional<Cita>> ReagendarConsignacionViewModel::reagendar()
{
    if (!m_horario->seleccionada())
        co_return std::nullopt;
    // Named before the await: no temporary may span it.
    BorradorCita borrador;
    borrador.cita = m_cita;
    // The day is the local one: 01:00 UTC on the 2nd, at UTC-6, gives the 1st.
    borrador.dia = m_horario->seleccionada()->toLocalTime().date();
    borrador.inicio = m_horario->seleccionada();
    const std::optional<QString> titulo = m_cita.consigna ? m_cita.consigna->titulo : std::nullopt;
    const QString que = titulo ? QStringLiteral("la consignación de ") + textoAcotado(*titulo, kLargoFila)
                               : QStringLiteral("la consignación");
    EnvioFuera fuera{m_envios, QStringLiteral("el cambio de horario de ") + que,
                     QStringLiteral("No se reagendó ") + que + QLatin1Char('.'), [this] { return m_aLaVista; },
                     {hojaDelModulo(QStringLiteral("citas/ReagendarConsignacionView.qml")),
                      {{QStringLiteral("borrador"), QVariant::fromValue(borrador)}},
                      {{QStringLiteral("lista"), m_recargar}}}};
    EnvioCita envio{this, m_horario, [this](bool v) { ponerGuardando(v); },
                    [this](std::optional<QString> e) { ponerError(std::move(e)); },
                    QStringLiteral("No se pudo reagendar la consignación."), std::move(fuera)};
    // Captures copies, not `this`, so the request itself needs nothing from the view model; the
    // slot was checked above.
    std::function<QCoro::Task<Cita>()> enviar = [repo = m_repository, id = m_cita.id,
                                                 inicio = *m_horario->seleccionada()] {
        return repo->reagendarConsignacion(id, inicio);
    };
    co_return co_await enviarCita(std::move(envio), std::move(enviar));
}

void ReagendarConsignacionViewModel::reagendarCita()
{
    enviarYCerrar(this, &ReagendarConsignacionViewModel::reagendar, &ReagendarConsignacionViewModel::reagendada,
                  m_recargar);
}

void ReagendarConsignacionViewModel::restaurar(const QVariant &borrador, const QString &falla)
{
    // A draft of another type changes nothing, and `falla` is not shown either.
    if (!borrador.canConvert<BorradorCita>())
        return;
    const BorradorCita b = borrador.value<BorradorCita>();
    m_horario->restaurarDia(b.dia, {}, b.inicio);
    if (!falla.isEmpty())
        ponerError(falla);
}
