/*
 * Turns a list of vehicles and an optional brand into a PDF with one page per vehicle. generar
 * runs the steps in order: it gathers the pictures, colour and date shared by the pages, completes
 * each vehicle's technical data from the catalogue, draws everything into memory and only then
 * writes the file through m_carpeta. The technical data travels as a list parallel to the
 * vehicles, matched by index. A failed catalogue ask only leaves gaps in a sheet, while an
 * exception elsewhere or an empty document makes generar return nullopt.
 */
#include "FichaVehiculoPDFGenerator.h"

#include "CarpetaPrivada.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUuid>

namespace {
// A picture that is not in the resources comes back as a null QImage, which reunirRecursos tests
// to decide whether to download one. "FichaLogoKEO" is read from
// ":/velocara/ficha/FichaLogoKEO.png".
QImage imagenDeRecursos(const QString &nombre)
{
    return QImage(QStringLiteral(":/velocara/ficha/") + nombre + QStringLiteral(".png"));
}
} // namespace

FichaVehiculoPDFGenerator::FichaVehiculoPDFGenerator(CatalogRepository &catalogo, Descargador descargar,
                                                     CarpetaPrivada &carpeta)
    : imagenIntegrada(imagenDeRecursos), hoy([] { return QDate::currentDate(); }), m_catalogo(catalogo),
      m_descargar(std::move(descargar)), m_carpeta(carpeta)
{
}

// `marca` is taken by value so that it lives in the coroutine's frame across the downloads. The
// KEO template prefers its built-in pictures and downloads only those that come out null; other
// templates go straight to the brand's addresses.
QCoro::Task<FichaVehiculoPDFGenerator::Recursos> FichaVehiculoPDFGenerator::reunirRecursos(
    std::optional<EmpresaMarca> marca)
{
    Recursos r;
    r.plantilla = ficha::elegirPlantilla(marca);
    const bool keo = r.plantilla == ficha::Plantilla::KEO;
    const std::optional<QString> logoUrl = marca ? marca->logoUrl : std::nullopt;
    const std::optional<QString> elementoUrl = marca ? marca->elementoUrl : std::nullopt;

    // One picture at a time: at most the logo and the ornament are downloaded.
    if (keo)
        r.logo = imagenIntegrada(QStringLiteral("FichaLogoKEO"));
    if (r.logo.isNull()) {
        // The downloader is called even without an address; when it returns nothing the logo stays
        // null and the work goes on.
        const std::optional<QImage> bajada = co_await m_descargar(logoUrl);
        if (bajada)
            r.logo = *bajada;
    }
    if (keo)
        r.elemento = imagenIntegrada(QStringLiteral("FichaElementoKEO"));
    if (r.elemento.isNull()) {
        const std::optional<QImage> bajada = co_await m_descargar(elementoUrl);
        if (bajada)
            r.elemento = *bajada;
    }
    // The icon has no download to fall back on, so it stays unset for any template but KEO.
    if (keo)
        r.icono = imagenIntegrada(QStringLiteral("FichaIconoKEO"));

    const std::optional<QColor> propio = marca ? ficha::colorDesdeHex(marca->colorMarca) : std::nullopt;
    r.colorMarca = propio.value_or(ficha::colorPorDefecto(r.plantilla));
    if (marca) {
        r.nombreEmpresa = marca->nombre;
        r.lema = marca->lemaFicha;
    }
    // The move comes after the last read of `marca`; done earlier, the name, motto and colour
    // would be taken from a moved-from value.
    r.marca = std::move(marca);
    // The date is read once per run, so every page of a document carries the same one.
    r.hoy = hoy();
    co_return r;
}

namespace {
using Datos = FichaVehiculoPDFGenerator::Datos;

// The values are given by position, so their order here must match the order of the fields in
// Datos.
Datos propiosDe(const VehiculoListado &v)
{
    if (!v.technical)
        return {};
    return Datos{v.technical->motor, v.technical->cilindros, v.technical->transmision, v.technical->combustible,
                 v.technical->rendimientoCombustible};
}

bool completos(const Datos &d)
{
    return d.motor && d.cilindros && d.transmision && d.combustible && d.rendimiento;
}

// The catalogue ask a vehicle needs, as (version, model); none when its own
// data is complete or it names neither.
std::optional<std::pair<std::optional<QString>, std::optional<QString>>> consultaDe(const VehiculoListado &v)
{
    if (completos(propiosDe(v)))
        return std::nullopt;
    std::optional<QString> versionId = v.trim ? v.trim->id : std::nullopt;
    std::optional<QString> modeloId = v.model.id;
    if (!versionId && !modeloId)
        return std::nullopt;
    // Either id is enough to ask. The pair is also the key by which datosTecnicos recognises
    // repeated asks.
    return std::pair{std::move(versionId), std::move(modeloId)};
}

// Each field takes the vehicle's own value first and the catalogue's second; engine and
// transmission then try the trim's suggestion. With an own engine "2.0", a catalogue engine "1.8",
// no transmission in either and a suggested "CVT", the result is "2.0" and "CVT". Without a
// catalogue answer the own values are returned as they are, suggestions left aside.
Datos combinar(const VehiculoListado &v, const std::optional<ResolucionAnuncio::Derivados> &derivados)
{
    const Datos propios = propiosDe(v);
    if (!derivados)
        return propios;
    Datos d;
    d.motor = propios.motor ? propios.motor : derivados->motor;
    if (!d.motor && v.trim)
        d.motor = v.trim->motorSugerido;
    d.cilindros = propios.cilindros ? propios.cilindros : derivados->cilindros;
    d.transmision = propios.transmision ? propios.transmision : derivados->transmision;
    if (!d.transmision && v.trim)
        d.transmision = v.trim->transmisionSugerida;
    d.combustible = propios.combustible ? propios.combustible : derivados->combustible;
    d.rendimiento = propios.rendimiento ? propios.rendimiento : derivados->rendimiento;
    return d;
}
} // namespace

// The ids are copied into the frame because the batch starts this task from a loop variable that
// is gone before the answer arrives. Catching everything here keeps one failed ask from ending the
// whole batch.
QCoro::Task<std::optional<ResolucionAnuncio::Derivados>> FichaVehiculoPDFGenerator::derivadosDe(
    std::optional<QString> versionId, std::optional<QString> modeloId)
{
    try {
        const ResolucionAnuncio respuesta = co_await m_catalogo.completarFicha(versionId, modeloId);
        co_return respuesta.derivados;
    } catch (...) {
        // The sheet then shows the vehicle's own values.
        co_return std::nullopt;
    }
}

QCoro::Task<FichaVehiculoPDFGenerator::Datos> FichaVehiculoPDFGenerator::datosTecnicos(VehiculoListado v)
{
    const auto consulta = consultaDe(v);
    if (!consulta)
        co_return propiosDe(v);
    const std::optional<Derivados> derivados = co_await derivadosDe(consulta->first, consulta->second);
    co_return combinar(v, derivados);
}

QCoro::Task<QList<FichaVehiculoPDFGenerator::Datos>> FichaVehiculoPDFGenerator::datosTecnicos(
    QList<VehiculoListado> vehiculos)
{
    using Consulta = std::pair<std::optional<QString>, std::optional<QString>>;
    // Every distinct ask starts now (a task runs from its call) and they are
    // awaited afterwards, so they travel together.
    QList<Consulta> consultas;
    // QCoro tasks can be moved but not copied, hence std::vector and not QList.
    std::vector<QCoro::Task<std::optional<Derivados>>> pedidos;
    // For each vehicle, the index of its ask, or -1 when it needs none. For a complete vehicle
    // followed by two of the same version and model it holds -1, 0, 0, and a single ask goes out.
    QList<qsizetype> pedidoDe;
    pedidoDe.reserve(vehiculos.size());
    for (const VehiculoListado &v : std::as_const(vehiculos)) {
        const std::optional<Consulta> consulta = consultaDe(v);
        if (!consulta) {
            pedidoDe.append(-1);
            continue;
        }
        qsizetype indice = consultas.indexOf(*consulta);
        if (indice < 0) {
            // `consultas` and `pedidos` grow together, so one index serves both, and later
            // `respuestas` too.
            indice = consultas.size();
            consultas.append(*consulta);
            pedidos.push_back(derivadosDe(consulta->first, consulta->second));
        }
        pedidoDe.append(indice);
    }
    QList<std::optional<Derivados>> respuestas;
    respuestas.reserve(qsizetype(pedidos.size()));
    // Awaiting in starting order keeps the answers aligned with the indexes in `pedidoDe`,
    // whichever arrives first.
    for (QCoro::Task<std::optional<Derivados>> &pedido : pedidos) {
        std::optional<Derivados> respuesta = co_await std::move(pedido);
        respuestas.append(std::move(respuesta));
    }
    QList<Datos> datos;
    datos.reserve(vehiculos.size());
    for (qsizetype i = 0; i < vehiculos.size(); ++i) {
        const std::optional<Derivados> ninguno;
        datos.append(combinar(vehiculos[i], pedidoDe[i] < 0 ? ninguno : respuestas[pedidoDe[i]]));
    }
    co_return datos;
}

QByteArray FichaVehiculoPDFGenerator::renderizar(const QList<VehiculoListado> &vehiculos, const QList<Datos> &datos,
                                                 const Recursos &recursos)
{
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&destino);
        // At 72 dots per inch one device unit is one point, so the page constants and the drawing
        // share the same unit.
        pdf.setResolution(72);
        // ExactMatch stops Qt from swapping the size for a standard one that is merely close, and
        // the zero margins put the painter's origin at the corner of the page.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(ficha::kAnchoPagina, ficha::kAltoPagina), QPageSize::Point,
                                                QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        pdf.setCreator(QStringLiteral("Velocara Inventario"));
        pdf.setTitle(vehiculos.size() == 1 ? QStringLiteral("Ficha") : QStringLiteral("Fichas"));
        QPainter p;
        // The shorter list sets the page count, so neither index can run past its end.
        const qsizetype paginas = std::min(vehiculos.size(), datos.size());
        for (qsizetype i = 0; i < paginas; ++i) {
            // Beginning the painter already opens the first page, so newPage is called only from
            // the second on: three vehicles take one begin and two newPage calls. If begin fails,
            // the empty result is read by generar as a failure.
            if (i == 0) {
                if (!p.begin(&pdf))
                    return {};
            } else {
                pdf.newPage();
            }
            // The painter keeps its transform between pages, so without the reset the offset and
            // scale would pile up. Translating before scaling keeps the offset in page points,
            // unscaled.
            p.resetTransform();
            p.translate(ficha::kDesplazamientoX, 0);
            p.scale(ficha::kEscala, ficha::kEscala);
            dibujarPagina(p, vehiculos[i], datos[i], recursos);
        }
        // With no vehicles the painter was never begun and must not be ended. Otherwise ending it
        // here completes the document before `bytes` is returned.
        if (p.isActive())
            p.end();
    }
    return bytes;
}

QCoro::Task<std::optional<QString>> FichaVehiculoPDFGenerator::generar(QList<VehiculoListado> vehiculos,
                                                                       std::optional<EmpresaMarca> marca)
{
    try {
        const Recursos recursos = co_await reunirRecursos(std::move(marca));
        // The vehicles are copied, not moved, because renderizar needs the same list afterwards.
        const QList<Datos> datos = co_await datosTecnicos(vehiculos);
        const QByteArray bytes = renderizar(vehiculos, datos, recursos);
        if (bytes.isEmpty())
            co_return std::nullopt;
        // A fresh UUID in each name keeps one run from overwriting the sheets of another, which
        // may still be open in a preview.
        const QString nombre = QStringLiteral("ficha-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
            + QStringLiteral(".pdf");
        co_return m_carpeta.escribir(nombre, bytes);
    } catch (...) {
        co_return std::nullopt;
    }
}
