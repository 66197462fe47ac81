/*
 * Takes a typed VIN through decoding and into the creation form. An edit stores the cut text and
 * drops the last outcome; decodificar then asks the repository, publishes the result and fills the
 * form with it. The coroutine and the edits share m_gen, a counter that tells a resumed decode
 * whether it is still the current one. The remaining getters turn m_resultado into the texts and
 * icon on show.
 */
#include "VinImportViewModel.h"

#include "ErrorDescrito.h"
#include "LecturaNumeros.h"

#include <QPointer>

// m_vehiculos takes its copy before `vehiculos` is moved into the form. Members are initialised in
// declaration order, so m_vehiculos must stay declared ahead of m_formulario.
VinImportViewModel::VinImportViewModel(std::shared_ptr<CatalogRepository> catalogo,
                                       std::shared_ptr<VehiclesRepository> vehiculos, QObject *parent)
    : QObject(parent), m_vehiculos(vehiculos),
      m_formulario(new CrearVehiculoViewModel(std::move(catalogo), std::move(vehiculos), this))
{
    connect(m_formulario, &CrearVehiculoViewModel::cambiosSinGuardarChanged, this,
            &VinImportViewModel::cambiosSinGuardarChanged);
    connect(this, &VinImportViewModel::vinTextoChanged, this, &VinImportViewModel::cambiosSinGuardarChanged);
}

VinImportViewModel::~VinImportViewModel() = default;

void VinImportViewModel::setVinTexto(const QString &texto)
{
    const QString nuevo = lectura::primerosCaracteres(texto.toUpper(), 17);
    if (nuevo != m_vinTexto) {
        m_vinTexto = nuevo;
        emit vinTextoChanged();
    } else if (nuevo != texto) {
        emit vinTextoChanged(); // the field shows the cut text again
    }
    // An edit makes a decode still on its way stale.
    ++m_gen;
    // This runs even when the text did not change, so setting the same VIN again also drops its
    // result.
    m_resultado.reset();
    m_decodeError.reset();
    if (m_decodificando)
        m_decodificando = false;
    emit estadoChanged();
}

bool VinImportViewModel::puedeDecodificar() const
{
    // The count ignores surrounding blanks, and a decode in progress answers false, which keeps a
    // second one from starting.
    return !m_decodificando && lectura::contarCaracteres(lectura::recortarTodo(m_vinTexto)) == 17;
}

QCoro::Task<void> VinImportViewModel::decodificar()
{
    if (!puedeDecodificar())
        co_return;
    // The object may be destroyed while the coroutine is suspended, so `yo` is checked after each
    // wait before any member is touched.
    QPointer<VinImportViewModel> yo(this);
    const quint64 gen = ++m_gen;
    m_decodificando = true;
    m_decodeError.reset();
    m_resultado.reset();
    emit estadoChanged();
    const QString vin = lectura::recortarTodo(m_vinTexto);
    // The local copy keeps the repository alive through the call even if this object goes away.
    const auto repo = m_vehiculos;
    std::optional<VinDecodificado> r;
    std::exception_ptr falla;
    try {
        r = co_await repo->decodificarVIN(vin);
    } catch (...) {
        falla = std::current_exception();
    }
    // A stale decode leaves m_decodificando alone: the edit that raised m_gen already cleared it,
    // and a newer decode may have set it again.
    if (!yo || gen != m_gen)
        co_return;
    if (!r) {
        m_decodeError = describirError(falla, QStringLiteral("No se pudo decodificar este VIN."));
        m_decodificando = false;
        emit estadoChanged();
        co_return;
    }
    // The result is shown before the form is filled; m_decodificando stays true until the filling
    // ends, so no new decode starts meanwhile.
    m_resultado = r;
    emit estadoChanged();
    m_formulario->setVin(vin);
    co_await m_formulario->aplicarVinDecodificado(*r);
    if (!yo)
        co_return;
    if (gen == m_gen) {
        m_decodificando = false;
        emit estadoChanged();
    }
}

void VinImportViewModel::pedirDecodificacion()
{
    // The task is let go: a QCoro task starts at once and runs on without its handle, and the
    // outcome arrives through estadoChanged.
    decodificar();
}

void VinImportViewModel::reiniciar()
{
    setVinTexto(QString());
}

bool VinImportViewModel::cambiosSinGuardar() const
{
    return m_formulario->hayDatos() || !m_vinTexto.trimmed().isEmpty();
}

QString VinImportViewModel::marcaDetectada() const
{
    return m_resultado && m_resultado->marca ? *m_resultado->marca : QStringLiteral("—");
}

QString VinImportViewModel::modeloDetectado() const
{
    return m_resultado && m_resultado->modelo ? *m_resultado->modelo : QStringLiteral("—");
}

QString VinImportViewModel::aniosDetectados() const
{
    if (!m_resultado)
        return {};
    // Several candidate years are joined, as in "1994 o 2024"; an empty list gives an empty text.
    QStringList anios;
    for (int a : m_resultado->anioCandidatos)
        anios << QString::number(a);
    return anios.join(QStringLiteral(" o "));
}

QString VinImportViewModel::origenTexto() const
{
    if (!m_resultado || !m_resultado->fuente)
        return QStringLiteral("Origen desconocido");
    const QString &f = *m_resultado->fuente;
    if (f == QLatin1String("velocara_exacto"))
        return QStringLiteral("Este VIN ya se vio antes en velocara");
    if (f == QLatin1String("velocara_patron"))
        return QStringLiteral("Coincide con otros autos similares en velocara");
    if (f == fuenteComercial())
        return QStringLiteral("Detectado con ") + nombreServicioComercial();
    if (f == QLatin1String("nhtsa"))
        return QStringLiteral("Detectado con la base pública NHTSA");
    // Without a count from the server the sentence says 2 sources.
    if (f == QLatin1String("multiple_fuentes"))
        return QString::number(m_resultado->coincidenciasFuentes.value_or(2))
            + QStringLiteral(" fuentes coinciden — alta confianza");
    return QStringLiteral("Origen desconocido");
}

QString VinImportViewModel::origenIcono() const
{
    // Freedesktop names standing for the sentence's symbol.
    if (!m_resultado || !m_resultado->fuente)
        return QStringLiteral("network-workgroup");
    const QString &f = *m_resultado->fuente;
    if (f == QLatin1String("velocara_exacto") || f == QLatin1String("velocara_patron")
        || f == QLatin1String("multiple_fuentes"))
        return QStringLiteral("emblem-default");
    if (f == fuenteComercial())
        return QStringLiteral("network-server");
    return QStringLiteral("network-workgroup");
}
