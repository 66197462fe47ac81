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
    if (keo)
        r.icono = imagenIntegrada(QStringLiteral("FichaIconoKEO"));

    const std::optional<QColor> propio = marca ? ficha::colorDesdeHex(marca->colorMarca) : std::nullopt;
    r.colorMarca = propio.value_or(ficha::colorPorDefecto(r.plantilla));
    if (marca) {
        r.nombreEmpresa = marca->nombre;
        r.lema = marca->lemaFicha;
    }
    r.marca = std::move(marca);
    r.hoy = hoy();
    co_return r;
}

QCoro::Task<FichaVehiculoPDFGenerator::Datos> FichaVehiculoPDFGenerator::datosTecnicos(VehiculoListado v)
{
    Datos propios;
    if (v.technical) {
        propios = Datos{v.technical->motor, v.technical->cilindros, v.technical->transmision,
                        v.technical->combustible, v.technical->rendimientoCombustible};
    }
    if (propios.motor && propios.cilindros && propios.transmision && propios.combustible && propios.rendimiento)
        co_return propios;

    const std::optional<QString> versionId = v.trim ? v.trim->id : std::nullopt;
    const std::optional<QString> modeloId = v.model.id;
    if (!versionId && !modeloId)
        co_return propios;

    std::optional<ResolucionAnuncio::Derivados> derivados;
    try {
        const ResolucionAnuncio respuesta = co_await m_catalogo.completarFicha(versionId, modeloId);
        derivados = respuesta.derivados;
    } catch (...) {
        // The sheet then shows the vehicle's own values.
    }
    if (!derivados)
        co_return propios;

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
    co_return d;
}

QByteArray FichaVehiculoPDFGenerator::renderizar(const QList<VehiculoListado> &vehiculos, const QList<Datos> &datos,
                                                 const Recursos &recursos)
{
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&destino);
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(ficha::kAnchoPagina, ficha::kAltoPagina), QPageSize::Point,
                                                QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        pdf.setCreator(QStringLiteral("Velocara Inventario"));
        pdf.setTitle(vehiculos.size() == 1 ? QStringLiteral("Ficha") : QStringLiteral("Fichas"));
        QPainter p;
        const qsizetype paginas = std::min(vehiculos.size(), datos.size());
        for (qsizetype i = 0; i < paginas; ++i) {
            if (i == 0) {
                if (!p.begin(&pdf))
                    return {};
            } else {
                pdf.newPage();
            }
            p.resetTransform();
            p.translate(ficha::kDesplazamientoX, 0);
            p.scale(ficha::kEscala, ficha::kEscala);
            dibujarPagina(p, vehiculos[i], datos[i], recursos);
        }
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
        QList<Datos> datos;
        datos.reserve(vehiculos.size());
        for (const VehiculoListado &v : std::as_const(vehiculos)) {
            Datos d = co_await datosTecnicos(v);
            datos.append(std::move(d));
        }
        const QByteArray bytes = renderizar(vehiculos, datos, recursos);
        if (bytes.isEmpty())
            co_return std::nullopt;
        const QString nombre = QStringLiteral("ficha-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
            + QStringLiteral(".pdf");
        co_return m_carpeta.escribir(nombre, bytes);
    } catch (...) {
        co_return std::nullopt;
    }
}
