/*
 * Fills the shared vehicle form from a visit's consignment data and follows it until the vehicle
 * exists. Construction puts the form in consignment mode and hands it the step that marks the
 * visit as published. Then either precargar or restaurar fills it, and after either one a later
 * precargar does nothing. alCrearse takes the created vehicle from the form and announces it once.
 */
#include "PublicarConsignaViewModel.h"

#include "ErrorDescrito.h"
#include "TextoAcotado.h"

#include <QPointer>

namespace {
QVariantMap filaPublicacion(const QString &etiqueta, const std::optional<QString> &valor)
{
    // A missing value shows as a dash; one that is present but empty stays empty.
    return {{QStringLiteral("etiqueta"), etiqueta}, {QStringLiteral("valor"), textoAcotado(valor.value_or(QStringLiteral("—")), kLargoFila)}};
}
} // namespace

PublicarConsignaViewModel::PublicarConsignaViewModel(Cita cita, std::shared_ptr<CatalogRepository> catalogo,
                                                     std::shared_ptr<VehiclesRepository> vehiculos,
                                                     std::shared_ptr<CitasRepository> citas, QObject *parent)
    : QObject(parent), m_cita(std::move(cita)),
      m_formulario(new CrearVehiculoViewModel(std::move(catalogo), std::move(vehiculos), this))
{
    m_formulario->setModoConsigna(true);
    // Once the vehicle exists, its visit is marked as published, in the same request.
    const QString citaId = m_cita.id;
    // Captures the repository and the id by value and not this object, so the step does not depend
    // on the sheet still being open.
    m_formulario->setSeguimiento(
        {[citas, citaId](QString vehiculoId) -> QCoro::Task<void> {
             co_await citas->marcarConsignacionPublicada(citaId, vehiculoId);
         },
         QStringLiteral("El auto se publicó, pero no se pudo marcar la consigna como publicada.")});
    m_formulario->setClaveEnvio(claveDe(citaId));
    // The visit travels with the reopening data, since a new sheet is built from it.
    m_formulario->ponerReapertura(QStringLiteral("la publicación de "), QStringLiteral("No se publicó"),
                                  QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/citas/PublicarConsignaView.qml")),
                                  false, {{QStringLiteral("cita"), QVariant::fromValue(m_cita)}});
    // ref and advertencias are read from the form but notified by estadoChanged, hence the relay.
    connect(m_formulario, &CrearVehiculoViewModel::vehiculoCreadoChanged, this,
            &PublicarConsignaViewModel::estadoChanged);
}

QCoro::Task<void> PublicarConsignaViewModel::precargar()
{
    if (m_precargado)
        co_return;
    // Set before the wait, so a second call during loading returns at once. m_precargado means
    // started and m_listo means finished; the precargado property reads m_listo.
    m_precargado = true;
    DatosAutoConsigna datos;
    std::optional<QString> vin;
    std::optional<qint64> km;
    // A visit without consignment data still goes through the load, with empty values, and ends up
    // ready.
    if (const auto &c = m_cita.consigna) {
        if (c->datosAuto)
            datos = *c->datosAuto;
        vin = c->vin;
        km = c->kilometraje;
    }
    QPointer<PublicarConsignaViewModel> yo(this);
    co_await m_formulario->cargarDesdeConsigna(std::move(datos), std::move(vin), std::move(km));
    if (!yo)
        co_return;
    m_listo = true;
    emit estadoChanged();
}

void PublicarConsignaViewModel::restaurar(const QVariant &borrador, const QString &falla)
{
    // Keeps a later pedirPrecarga from overwriting the restored form with the visit's data.
    m_precargado = true;
    m_formulario->restaurar(borrador, falla);
    m_listo = true;
    emit estadoChanged();
}

void PublicarConsignaViewModel::alCrearse()
{
    const auto &creado = m_formulario->vehiculoCreado();
    // Does nothing until the form holds a created vehicle, and nothing again after the first
    // success.
    if (!creado || m_publicado)
        return;
    // Set before the signals, so a listener that calls back in here stops at the check above.
    m_publicado = true;
    emit estadoChanged();
    emit publicadaConsigna(m_cita.id, creado->id);
}

QVariantList PublicarConsignaViewModel::filasConsigna() const
{
    if (!m_cita.consigna)
        return {};
    const ConsignaInfo &c = *m_cita.consigna;
    return {filaPublicacion(QStringLiteral("Dueño"), c.duenoNombre), filaPublicacion(QStringLiteral("Teléfono"), c.duenoTelefono),
            filaPublicacion(QStringLiteral("Asesor"), c.asesor)};
}

QString PublicarConsignaViewModel::titulo() const
{
    // Falls back to a general title when the visit has no consignment or that has no title.
    if (m_cita.consigna && m_cita.consigna->titulo)
        return textoAcotado(*m_cita.consigna->titulo, kLargoFila);
    return QStringLiteral("Consignación");
}

