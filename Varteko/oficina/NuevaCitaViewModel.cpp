/*
 * Holds the fields of a new appointment, decides when they can be sent, and posts them as JSON.
 * The request is built from copies, so it can finish after the form is gone, and it carries a
 * draft of the fields from which a form can be filled again. A success asks the sheet to close; a
 * refusal leaves the fields as they are and sets the error text. Restoring a draft relies on a set
 * order between the day, the agenda and the hour.
 */
#include "NuevaCitaViewModel.h"

#include "BuscadorVIN.h"
#include "ComunOficina.h"
#include "Servidor.h"
#include "Sesion.h"
#include "TextoAcotado.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Varteko {

QString sinEspaciosNiTabs(const QString &texto)
{
    // The text kept is [i, j). For a space, a tab, "Ana" and a space, i stops at 2 and j at 5, so
    // mid(2, 3) gives "Ana". The i < j tests end both loops on a text of blanks alone, which gives
    // an empty string. Line breaks are not trimmed.
    qsizetype i = 0, j = texto.size();
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (i < j && blanco(texto.at(i)))
        ++i;
    while (j > i && blanco(texto.at(j - 1)))
        --j;
    return texto.mid(i, j - i);
}

QString soloDigitos(const QString &texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isDigit())
            r.append(c);
    return r;
}

NuevaCitaViewModel::NuevaCitaViewModel(QObject *parent)
    : FormularioCita(parent), m_servicio(servicios().constFirst())
{
    // puedeGuardar depends on the fields, the chosen hour and guardando, and each has its own
    // signal. All three are passed on, or the save button would keep an outdated state.
    connect(this, &NuevaCitaViewModel::camposChanged, this, &NuevaCitaViewModel::puedeGuardarChanged);
    connect(m_horas, &HorasLibres::horaChanged, this, &NuevaCitaViewModel::puedeGuardarChanged);
    connect(this, &FormularioCita::guardandoChanged, this, &NuevaCitaViewModel::puedeGuardarChanged);
}

QStringList NuevaCitaViewModel::servicios()
{
    return {QStringLiteral("Servicio / mantenimiento"), QStringLiteral("Reparación"), QStringLiteral("Diagnóstico"),
            QStringLiteral("Garantía Tavri")};
}

void NuevaCitaViewModel::alRecibirAgenda()
{
    // Proposed once: tomorrow; the user's day is never replaced afterwards.
    if (m_diaRestaurado)
        return;
    // Set directly and not through ponerFecha, which would load the hours here; setAgenda loads
    // them right after this returns.
    m_fecha = hoy().addDays(1);
    emit fechaChanged();
}

void NuevaCitaViewModel::poner(QString &campo, const QString &v)
{
    if (campo == v)
        return;
    campo = v;
    emit camposChanged();
}

void NuevaCitaViewModel::setNombre(const QString &v) { poner(m_nombre, v); }
void NuevaCitaViewModel::setTelefono(const QString &v) { poner(m_telefono, v); }
void NuevaCitaViewModel::setMarca(const QString &v) { poner(m_marca, v); }
void NuevaCitaViewModel::setModelo(const QString &v) { poner(m_modelo, v); }
void NuevaCitaViewModel::setPlacas(const QString &v) { poner(m_placas, v); }
void NuevaCitaViewModel::setComentarios(const QString &v) { poner(m_comentarios, v); }

void NuevaCitaViewModel::setVin(const QString &v)
{
    const QString n = BuscadorVIN::normalizarVIN(v);
    if (n == m_vin) {
        emit camposChanged(); // the field shows the normalised text again
        return;
    }
    m_vin = n;
    emit camposChanged();
}

void NuevaCitaViewModel::setServicio(const QString &v)
{
    // A text outside the fixed list is ignored and the previous service stays.
    if (servicios().contains(v))
        poner(m_servicio, v);
}

bool NuevaCitaViewModel::puedeGuardar() const
{
    // The name is measured after trimming and the phone by its digits alone: "55 1234-5678" has 10
    // and passes. The VIN is optional, but one that is given must have 17 characters. While a save
    // is on its way this is false, which keeps a second tap from sending the appointment twice.
    return !m_guardando && !m_horas->hora().isEmpty() && sinEspaciosNiTabs(m_nombre).size() >= 2 && soloDigitos(m_telefono).size() >= 10
        && (m_vin.isEmpty() || (m_vin.size() == 17 && m_vin == BuscadorVIN::normalizarVIN(m_vin)));
}

QByteArray NuevaCitaViewModel::cuerpo() const
{
    // Name and phone go through the same functions as in puedeGuardar, so what is sent is what was
    // checked. The fields added below are left out when empty.
    QJsonObject o{{QStringLiteral("fecha"), textoDia(m_fecha)},
                  {QStringLiteral("hora"), m_horas->hora()},
                  {QStringLiteral("nombre"), sinEspaciosNiTabs(m_nombre)},
                  {QStringLiteral("telefono"), soloDigitos(m_telefono)},
                  {QStringLiteral("servicio"), m_servicio}};
    if (!m_vin.isEmpty())
        o.insert(QStringLiteral("vin"), m_vin);
    if (!m_marca.isEmpty())
        o.insert(QStringLiteral("marca"), m_marca);
    if (!m_modelo.isEmpty())
        o.insert(QStringLiteral("modelo"), m_modelo);
    if (!m_placas.isEmpty())
        o.insert(QStringLiteral("placas"), m_placas.toUpper());
    if (!m_comentarios.isEmpty())
        o.insert(QStringLiteral("comentarios"), m_comentarios);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void NuevaCitaViewModel::guardar()
{
    if (!puedeGuardar())
        return;
    if (!m_error.isEmpty()) {
        m_error.clear();
        emit errorChanged();
    }
    // Body and agenda are taken now, as the task may run after the form is destroyed; the QPointer
    // turns null if the agenda goes first.
    const QByteArray datos = cuerpo();
    const QPointer<AgendaCitas> agenda = m_agenda;
    const QString que = QStringLiteral("la cita de ") + textoAcotado(sinEspaciosNiTabs(m_nombre), 80);
    TrabajoEnvio trabajo{
        que, QStringLiteral("No se guardó ") + que + QLatin1Char('.'),
        [datos, agenda]() -> QCoro::Task<std::optional<QString>> {
            // Only the POST is inside the try, so fallo speaks of the save alone and not of the
            // reload after it. The captures live in the lambda, not in the coroutine, so the
            // lambda has to stay alive until the task ends.
            std::optional<QString> fallo;
            try {
                co_await Servidor::shared().enviar(QStringLiteral("POST"), QStringLiteral("taller/citas"), {}, datos);
            } catch (...) {
                fallo = describirErrorTaller(std::current_exception(), QStringLiteral("Error desconocido."));
            }
            // Accepted: the agenda reloads, whether or not the sheet is still open.
            if (!fallo && agenda)
                co_await agenda->cargar();
            co_return fallo;
        },
        {QUrl(QStringLiteral("qrc:/qt/qml/Varteko/oficina/NuevaCitaView.qml")),
         {{QStringLiteral("borrador"), borrador()}}}};
    // With this as context, the slot is dropped when the form is destroyed, and the outcome then
    // does not touch it.
    connect(entregar(std::move(trabajo)), &EnvioEnCurso::terminado, this,
            [this](bool aceptado, const QString &falla) {
                if (aceptado) {
                    emit cerrar();
                    return;
                }
                m_error = QStringLiteral("No se pudo guardar la cita: ") + falla;
                emit errorChanged();
            });
}

QVariantMap NuevaCitaViewModel::borrador() const
{
    // The fields go in as typed, without the trimming of cuerpo, so a reopened form shows what the
    // user wrote. The keys must match those restaurar reads.
    return {{QStringLiteral("fecha"), m_fecha},          {QStringLiteral("nombre"), m_nombre},
            {QStringLiteral("telefono"), m_telefono},    {QStringLiteral("vin"), m_vin},
            {QStringLiteral("marca"), m_marca},          {QStringLiteral("modelo"), m_modelo},
            {QStringLiteral("placas"), m_placas},        {QStringLiteral("servicio"), m_servicio},
            {QStringLiteral("comentarios"), m_comentarios}, {QStringLiteral("hora"), m_horas->hora()}};
}

void NuevaCitaViewModel::restaurar(const QVariantMap &b, const QString &falla)
{
    // The day sent is the one whose free hours are read, once.
    if (const QDate dia = b.value(QStringLiteral("fecha")).toDate(); dia.isValid()) {
        // Set before the agenda is taken below: that calls alRecibirAgenda, which would otherwise
        // replace the restored day with tomorrow. A draft without a valid day leaves the flag
        // alone and gets that proposal.
        m_diaRestaurado = true;
        if (const QDate d = std::max(dia, hoy()); d != m_fecha) {
            m_fecha = d;
            emit fechaChanged();
        }
    }
    tomarAgendaDelTaller();
    const auto texto = [&b](const char *clave) { return b.value(QLatin1String(clave)).toString(); };
    // Written straight to the members, so that camposChanged goes out once, with all the fields in
    // place.
    m_nombre = texto("nombre");
    m_telefono = texto("telefono");
    m_vin = BuscadorVIN::normalizarVIN(texto("vin"));
    m_marca = texto("marca");
    m_modelo = texto("modelo");
    m_placas = texto("placas");
    m_comentarios = texto("comentarios");
    if (servicios().contains(texto("servicio")))
        m_servicio = texto("servicio");
    emit camposChanged();
    // Taking the agenda has already asked for this day, without an hour. While that load is
    // pending, HorasLibres keeps it and just notes the hour to choose, so the day is not requested
    // twice.
    ponerFechaYHora(b.value(QStringLiteral("fecha")).toDate(), texto("hora"));
    if (!falla.isEmpty()) {
        m_error = QStringLiteral("No se pudo guardar la cita: ") + falla;
        emit errorChanged();
    }
}

} // namespace Varteko
