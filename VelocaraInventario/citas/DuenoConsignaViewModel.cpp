/*
 * Keeps the owner's typed name and phone beside the last record read (m_info), and works out the
 * links, the rows and the unsaved state from the two. cargar goes through recibir to aplicar,
 * which spares text typed meanwhile; guardar hands its request to enviarYEsperar and then has
 * aplicar fill the fields from the answer. The coroutines can resume after the object is gone, so
 * each tests a QPointer before touching a member again. retomar puts back what a refused save sent
 * along with its failure, which a successful load then shows again instead of clearing.
 */
#include "FilaDato.h"
#include "DuenoConsignaViewModel.h"

#include "EnvioCita.h"

#include "ErrorDescrito.h"
#include "FormatoCitas.h"
#include "Intento.h"

#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <utility>

namespace {

// The whole text as a plain number: sign, digits, point and exponent only.
std::optional<double> numeroPosix(const QString &t)
{
    static const QRegularExpression patron(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!patron.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A well-formed number can still be too large for a double, as "1e999" is.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString fechaHora(const QDateTime &instante)
{
    const QLocale l;
    const QDateTime local = instante.toLocalTime();
    return l.toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ")
        + l.toString(local.time(), QLocale::ShortFormat);
}

} // namespace

DuenoConsignaViewModel::DuenoConsignaViewModel(QString vehiculoId, std::shared_ptr<InventoryRepository> repository,
                                               QObject *parent)
    : QObject(parent), m_vehiculoId(std::move(vehiculoId)), m_repository(std::move(repository))
{
    // cambiosSinGuardar depends on the fields and the record (camposChanged) and also on
    // m_enCamino, which changes along with estadoChanged; both signals must lead to its own.
    connect(this, &DuenoConsignaViewModel::camposChanged, this, &DuenoConsignaViewModel::cambiosSinGuardarChanged);
    connect(this, &DuenoConsignaViewModel::estadoChanged, this, &DuenoConsignaViewModel::cambiosSinGuardarChanged);
}

void DuenoConsignaViewModel::setNombre(const QString &v)
{
    // Setting the same text again emits nothing, so a two-way binding with the text field settles.
    if (v == m_nombre)
        return;
    m_nombre = v;
    emit camposChanged();
}

void DuenoConsignaViewModel::setTelefono(const QString &v)
{
    if (v == m_telefono)
        return;
    m_telefono = v;
    emit camposChanged();
}

QString DuenoConsignaViewModel::numeroMarcable() const
{
    return textoMarcable(m_telefono);
}

QString DuenoConsignaViewModel::enlaceLlamar() const
{
    const QString marcable = numeroMarcable();
    // Fewer than ten characters, a leading "+" included, give no link: "55 1234" is cut to
    // "551234" and stays without one, while "55 1234 5678" gives "tel:5512345678".
    if (marcable.size() < 10)
        return {};
    const QUrl url(QStringLiteral("tel:") + marcable, QUrl::StrictMode);
    return url.isValid() ? url.toString() : QString();
}

QString DuenoConsignaViewModel::enlaceWhatsApp() const
{
    // WhatsApp is offered under the same condition as the call, so the two links appear and vanish
    // together.
    if (enlaceLlamar().isEmpty())
        return {};
    const QString marcable = numeroMarcable();
    // Ten characters get 52 in front, so 5512345678 becomes 525512345678; a longer number goes as
    // it was typed.
    const QString numero = marcable.size() == 10 ? QStringLiteral("52") + marcable : marcable;
    const QUrl url(QStringLiteral("https://wa.me/") + numero, QUrl::StrictMode);
    return url.isValid() ? url.toString() : QString();
}

bool DuenoConsignaViewModel::hayCambios() const
{
    // Before a load, or when the record lacks the value, the comparison is with empty text, so
    // blanks alone are no change but a typed letter is.
    const QString nombre = m_info ? m_info->dueno.nombre.value_or(QString()) : QString();
    const QString telefono = m_info ? m_info->dueno.telefono.value_or(QString()) : QString();
    return sinEspaciosNiTabs(m_nombre) != nombre || sinEspaciosNiTabs(m_telefono) != telefono;
}

QVariantList DuenoConsignaViewModel::filas() const
{
    QVariantList r;
    // Rows depend on the record alone, never on the typed fields, which is why infoChanged is
    // enough to refresh them.
    if (!m_info)
        return r;
    r.append(filaDato(QStringLiteral("Asesor"), m_info->asesor.value_or(QStringLiteral("Sin asesor"))));
    if (const auto &cita = m_info->cita) {
        if (cita->kilometrajeAlAgendar)
            r.append(filaDato(QStringLiteral("Km al agendar"),
                          QLocale().toString(*cita->kilometrajeAlAgendar) + QStringLiteral(" km")));
        if (cita->precioEsperado) {
            // The price arrives as text; one that is not a plain number loses its row rather than
            // showing as zero.
            if (const auto precio = numeroPosix(*cita->precioEsperado))
                r.append(filaDato(QStringLiteral("Precio esperado"), QLocale().toCurrencyString(*precio, QStringLiteral("$"))));
        }
        r.append(filaDato(QStringLiteral("Cita"), fechaHora(cita->inicio)));
        if (cita->llegoEn)
            r.append(filaDato(QStringLiteral("Llegó"), fechaHora(*cita->llegoEn)));
        if (cita->agendadaPor)
            r.append(filaDato(QStringLiteral("Agendada por"), *cita->agendadaPor));
        if (cita->notas && !cita->notas->isEmpty())
            r.append(filaDato(QStringLiteral("Notas"), *cita->notas));
    }
    return r;
}

QString DuenoConsignaViewModel::nota() const
{
    // Without a record there is no caption either: nothing is said about the visit until a load
    // has answered.
    if (m_info && !m_info->cita)
        return QStringLiteral("Este auto se cargó directo al inventario, sin cita de consignación.");
    return {};
}

void DuenoConsignaViewModel::aplicar(const ConsignaVehiculo &c, bool conservarEscrito)
{
    // What was on show must be read before m_info is replaced, as it tells typed text from
    // untouched text. With "Ana" shown and "Ana María" typed, a load keeps the typed name; with
    // "Ana" still in the field, the new record's name goes in. Before the first load the shown
    // text counts as empty, so any non-empty text stays.
    const QString nombreMostrado = m_info ? m_info->dueno.nombre.value_or(QString()) : QString();
    const QString telefonoMostrado = m_info ? m_info->dueno.telefono.value_or(QString()) : QString();
    m_info = c;
    if (!conservarEscrito || m_nombre == nombreMostrado)
        m_nombre = c.dueno.nombre.value_or(QString());
    if (!conservarEscrito || m_telefono == telefonoMostrado)
        m_telefono = c.dueno.telefono.value_or(QString());
    emit infoChanged();
    emit camposChanged();
}

// Awaits the consignment `pedir` answers and shows it; when none comes, the
// error says why (`siFalla` when the failure brings no reason of its own).
QCoro::Task<bool> DuenoConsignaViewModel::recibir(std::function<QCoro::Task<ConsignaVehiculo>()> pedir, QString siFalla,
                                                  bool conservarEscrito)
{
    QPointer<DuenoConsignaViewModel> yo(this);
    const Intento<ConsignaVehiculo> c = co_await intentar(pedir());
    if (!yo)
        co_return false;
    if (!c.valor) {
        // No signal goes out here: the caller emits estadoChanged once it has also lowered its own
        // flag. The false returned when the object is gone looks the same as a failure, so the
        // caller needs its own QPointer test.
        m_error = describirError(c.falla, siFalla);
        co_return false;
    }
    aplicar(*c.valor, conservarEscrito);
    co_return true;
}

QCoro::Task<void> DuenoConsignaViewModel::cargar()
{
    QPointer<DuenoConsignaViewModel> yo(this);
    m_cargando = true;
    emit estadoChanged();
    // The request captures copies of the repository pointer and the id, so it needs nothing from
    // this object while it runs.
    std::function<QCoro::Task<ConsignaVehiculo>()> pedir = [repo = m_repository, id = m_vehiculoId] {
        return repo->obtenerConsigna(id);
    };
    const QString siFalla = QStringLiteral("No se pudo cargar la información del dueño.");
    const bool recibida = co_await recibir(std::move(pedir), siFalla, true);
    if (!yo)
        co_return;
    // The exchange uses up the failure left by retomar: the first successful load shows it, and
    // the next one clears the error. A failed load leaves it waiting and shows its own reason.
    if (recibida)
        m_error = std::exchange(m_fallaPrevia, std::nullopt);
    m_cargando = false;
    emit estadoChanged();
}

QCoro::Task<void> DuenoConsignaViewModel::guardar()
{
    // One save at a time: a second press while the first is under way is dropped.
    if (m_guardando)
        co_return;
    QPointer<DuenoConsignaViewModel> yo(this);
    const ActualizarDuenoConsignaRequest datos{m_nombre, m_telefono};
    m_guardando = true;
    // While the fields still equal this list, cambiosSinGuardar is false; one more typed letter
    // makes it true again even though the save is running.
    m_enCamino = QStringList{m_nombre, m_telefono};
    m_error.reset();
    emit estadoChanged();
    const QString titulo = m_tituloAuto.isEmpty() ? QStringLiteral("la unidad") : m_tituloAuto;
    // The answer is told whether the section is still there or not; its
    // notice opens the vehicle's form again with the owner's data.
    EnviosEnCamino::Reapertura reabrir;
    // Without a vehicle the notice has no form to open, so the reopening stays empty.
    if (m_vehiculo.isValid()) {
        reabrir.hoja = QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/inventario/EditarVehiculoView.qml"));
        reabrir.valores = {{QStringLiteral("vehiculo"), m_vehiculo},
                           {QStringLiteral("duenoPrevio"), QStringList{m_nombre, m_telefono}}};
        reabrir.pagina = true;
    }
    std::function<QCoro::Task<ConsignaVehiculo>()> pedir = [repo = m_repository, id = m_vehiculoId, datos] {
        return repo->actualizarDuenoConsigna(id, datos);
    };
    // Named before the await: no temporary may span it.
    TrabajoEnvio trabajo{QStringLiteral("el nombre y teléfono del dueño de ") + titulo,
                         QStringLiteral("No se guardaron los datos del dueño de ") + titulo + QLatin1Char('.'), {},
                         std::move(reabrir)};
    const QString respaldo = QStringLiteral("No se pudieron guardar los datos del dueño.");
    const Enviado<ConsignaVehiculo> c = co_await enviarYEsperar<ConsignaVehiculo>(
        m_envios, this, std::move(trabajo), std::move(pedir), respaldo);
    const std::optional<QString> falla = c.falla;
    if (!yo)
        co_return;
    // Cleared on failure too, so that the text which was not saved counts as unsaved again.
    m_enCamino.reset();
    if (falla) {
        m_error = falla;
    } else {
        aplicar(*c.valor, false);
        m_guardado = true;
        // aplicar already emitted this, but before m_guardado was set; mostrarGuardado is
        // announced by the same signal and would otherwise be read too early. The flag stays up
        // afterwards, and hayCambios hides the notice as soon as a field differs.
        emit camposChanged();
    }
    m_guardando = false;
    emit estadoChanged();
}

void DuenoConsignaViewModel::retomar(const QStringList &campos, const QString &falla)
{
    // value() gives empty text for a missing entry, so a short list is accepted.
    m_nombre = campos.value(0);
    m_telefono = campos.value(1);
    // Kept twice: m_error shows it now, and m_fallaPrevia carries it past the load that would
    // reset m_error.
    m_fallaPrevia = falla.isEmpty() ? std::nullopt : std::optional<QString>(falla);
    m_error = m_fallaPrevia;
    emit camposChanged();
    emit estadoChanged();
}
