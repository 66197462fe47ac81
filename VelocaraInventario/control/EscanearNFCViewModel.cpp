/*
 * Turns a tag's link into a unit. A successful result from m_nfc runs buscar(), which checks the
 * token, awaits the repository and offers the unit to m_alEncontrar, emitting mostrarFicha when it
 * is not taken. Reader and lookup activity both feed estadoChanged, which the button's text and
 * state depend on.
 */
#include "EscanearNFCViewModel.h"

#include "ErrorDescrito.h"

#include <QPointer>

EscanearNFCViewModel::EscanearNFCViewModel(std::shared_ptr<InventoryRepository> repositorio,
                                           std::shared_ptr<LectorNFC> lector, AlEncontrar alEncontrar,
                                           QObject *parent)
    : QObject(parent), m_repositorio(std::move(repositorio)), m_nfc(new NFCTagReader(std::move(lector), this)),
      m_alEncontrar(std::move(alEncontrar))
{
    connect(m_nfc, &NFCTagReader::trabajandoChanged, this, &EscanearNFCViewModel::estadoChanged);
    connect(this, &EscanearNFCViewModel::buscandoChanged, this, &EscanearNFCViewModel::estadoChanged);
    // Only a change of the reader's result counts, and only a link starts a lookup.
    connect(m_nfc, &NFCTagReader::resultadoChanged, this, [this] {
        const ResultadoLectura &r = m_nfc->resultado();
        if (r.caso == ResultadoLectura::Caso::exito)
            buscar(r.enlace);
    });
}

QString EscanearNFCViewModel::aviso()
{
    return QStringLiteral("Esta computadora no tiene lector NFC. Para escanear etiquetas NFC conecta un lector NFC compatible.");
}

QString EscanearNFCViewModel::textoBoton() const
{
    if (m_buscando)
        return QStringLiteral("Buscando la unidad…");
    if (m_nfc->trabajando())
        return QStringLiteral("Escaneando…");
    return QStringLiteral("Escanear etiqueta NFC");
}

void EscanearNFCViewModel::ponerError(std::optional<QString> error)
{
    if (error == m_error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}

void EscanearNFCViewModel::ponerBuscando(bool valor)
{
    if (valor == m_buscando)
        return;
    m_buscando = valor;
    emit buscandoChanged();
}

QCoro::Task<void> EscanearNFCViewModel::buscar(QUrl enlace)
{
    // A token that is missing or not shaped like one never reaches a request.
    const std::optional<QString> token = tokenDeEnlace(enlace);
    if (!token) {
        ponerError(QStringLiteral("Esta etiqueta no tiene un enlace de unidad reconocible."));
        co_return;
    }
    // The view model can be destroyed while the request is suspended, so members are used again
    // only after yo is checked; the repo copy keeps the repository alive meanwhile.
    QPointer<EscanearNFCViewModel> yo(this);
    // Only the newest lookup answers: an older reply arriving late neither
    // replaces the unit nor opens a second sheet.
    const quint64 generacion = ++m_generacion;
    const auto repo = m_repositorio;
    const QString valor = *token;
    ponerError(std::nullopt);
    ponerBuscando(true);
    std::optional<VehiculoListado> unidad;
    std::exception_ptr falla;
    try {
        unidad = co_await repo->buscarPorQR(valor);
    } catch (...) {
        // Kept rather than handled here, so that a failure passes the same generation check as an
        // answer.
        falla = std::current_exception();
    }
    // With lookups 1 and 2 started in turn, the reply to 1 stops here and leaves buscando alone,
    // since clearing it belongs to lookup 2.
    if (!yo || generacion != m_generacion)
        co_return;
    if (unidad) {
        m_vehiculo = std::move(unidad);
        emit vehiculoChanged();
        const bool tomada = m_alEncontrar && m_alEncontrar(*m_vehiculo);
        // The callback is the caller's code and may have destroyed this object, so yo is checked
        // again before emitting.
        if (!yo)
            co_return;
        if (!tomada)
            emit mostrarFicha(QVariant::fromValue(*m_vehiculo));
    } else {
        // Reached both when the call threw and when it returned no unit; falla is null in the
        // second case.
        ponerError(describirError(falla, QStringLiteral("No se encontró ninguna unidad con esta etiqueta.")));
    }
    ponerBuscando(false);
}
