/*
 * Turns a pasted ad into values of the creation form it owns. An extraction reads the text
 * locally, clears what the previous ad left, writes the local values, then lets the form resolve
 * the catalogue, falling back to matching names in the text. The calls empezarOtroAnuncio and
 * terminarOtroAnuncio must enclose all those writes, since the form tells the ad's values from the
 * user's by comparing its state at both moments.
 */
#include "AnuncioImportViewModel.h"

#include "ExtraccionAnuncio.h"
#include "LecturaNumeros.h"
#include "ReglasAlta.h"

#include <QLocale>
#include <QPointer>

#include <cmath>

namespace {
// A read price as plain digits, cut toward zero; none when it does not fit.
std::optional<QString> digitosPrecio(const std::optional<double> &p)
{
    if (!p || !std::isfinite(*p))
        return std::nullopt;
    const double t = std::trunc(*p);
    // Both bounds are powers of two that a double holds exactly, and casting a value outside them
    // to qint64 would be undefined. For example, 189999.9 is cut to 189999 and passes.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return std::nullopt;
    return QString::number(static_cast<qint64>(t));
}
} // namespace

AnuncioImportViewModel::AnuncioImportViewModel(std::shared_ptr<CatalogRepository> catalogo,
                                               std::shared_ptr<VehiclesRepository> vehiculos, QObject *parent)
    : QObject(parent), m_formulario(new CrearVehiculoViewModel(std::move(catalogo), std::move(vehiculos), this))
{
    connect(m_formulario, &CrearVehiculoViewModel::cambiosSinGuardarChanged, this,
            &AnuncioImportViewModel::cambiosSinGuardarChanged);
    connect(this, &AnuncioImportViewModel::textoAnuncioChanged, this, &AnuncioImportViewModel::cambiosSinGuardarChanged);
}

AnuncioImportViewModel::~AnuncioImportViewModel() = default;

void AnuncioImportViewModel::setTextoAnuncio(const QString &texto)
{
    if (texto == m_texto)
        return;
    m_texto = texto;
    emit textoAnuncioChanged();
    // The flag speaks of the text that was read, so a new text takes it back.
    m_seExtrajoAlgo = false;
    emit estadoChanged();
}

bool AnuncioImportViewModel::puedeExtraer() const
{
    return !m_extrayendo && !lectura::recortarTodo(m_texto).isEmpty();
}

QString AnuncioImportViewModel::avisoLongitud() const
{
    if (m_texto.size() <= anuncio::kLimiteCaracteres)
        return {};
    return QStringLiteral("El anuncio es muy largo: se leyeron solo los primeros %1 caracteres.")
        .arg(QLocale(QStringLiteral("es_MX")).toString(anuncio::kLimiteCaracteres));
}

QCoro::Task<void> AnuncioImportViewModel::extraer()
{
    if (!puedeExtraer())
        co_return;
    // The form or this object may be destroyed while an await is pending, so yo is checked after
    // each one before any member is touched.
    QPointer<AnuncioImportViewModel> yo(this);
    m_extrayendo = true;
    emit estadoChanged();

    CrearVehiculoViewModel *f = m_formulario;
    const QString texto = m_texto.left(anuncio::kLimiteCaracteres);
    const DatosExtraidosAnuncio d = extraerDatosAnuncio(texto);
    // Nothing of an ad read before (another car, perhaps) may stay unless the
    // user made it theirs, even when this one cannot be resolved; what the
    // user typed or chose is never lost to a new reading.
    f->empezarOtroAnuncio();
    // The local values go in first; the server's derived ones, written later by resolverAnuncio,
    // replace them where it gives any.
    if (const auto p = digitosPrecio(d.precioVenta))
        f->setPrecio(*p);
    if (const auto p = digitosPrecio(d.precioOferta))
        f->setPrecioOferta(*p);
    if (d.km)
        f->setKilometraje(QString::number(*d.km));
    if (d.cilindros)
        f->setCilindros(QString::number(*d.cilindros));
    if (d.motor)
        f->setMotor(*d.motor);
    if (d.transmision)
        f->setTransmision(*d.transmision);
    if (d.combustible)
        f->setCombustible(*d.combustible);
    if (d.carroceria)
        f->setCarroceria(*d.carroceria);
    if (d.tipoFactura)
        f->setTipoFactura(*d.tipoFactura);
    if (f->descripcion().isEmpty())
        f->setDescripcion(lectura::recortarTodo(texto));

    const bool resuelto = co_await f->resolverAnuncio(texto, d.anio);
    if (!yo)
        co_return;
    // False means that the server gave no reading or that a catalogue list failed during the walk.
    // A brand that was simply not recognised does not lead here.
    if (!resuelto) {
        co_await f->emparejarAnuncioLocal(texto, d.anio);
        if (!yo)
            co_return;
    }
    f->terminarOtroAnuncio();
    m_seExtrajoAlgo = true;
    m_extrayendo = false;
    emit estadoChanged();
}

void AnuncioImportViewModel::pedirExtraccion()
{
    // The task is dropped on purpose: a QCoro task starts at once and goes on without its handle.
    extraer();
}

void AnuncioImportViewModel::reiniciar()
{
    setTextoAnuncio(QString());
    // Repeated here because setTextoAnuncio returns early when the text is already empty.
    m_seExtrajoAlgo = false;
    emit estadoChanged();
}

bool AnuncioImportViewModel::cambiosSinGuardar() const
{
    return m_formulario->hayDatos() || !lectura::recortarTodo(m_texto).isEmpty();
}
