#pragma once

// The printable vehicle sheet: one US-letter page (612 × 792 points) per
// vehicle, in one PDF file, in the standard template or the company's KEO one.

#include "CatalogRepository.h"
#include "EmpresaRepository.h"
#include "FormatoFicha.h"
#include "VehiculoListado.h"

#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class CarpetaPrivada;
class QPainter;

class FichaVehiculoPDFGenerator
{
public:
    // The technical data of one sheet.
    struct Datos
    {
        std::optional<QString> motor;
        std::optional<int> cilindros;
        std::optional<QString> transmision; // "MANUAL", "AUTOMATICA", "CVT", "DOBLE_EMBRAGUE"
        std::optional<QString> combustible; // "GASOLINA", "DIESEL", "HIBRIDO", "ELECTRICO", "GAS"
        std::optional<QString> rendimiento; // printed as it comes
        bool operator==(const Datos &) const = default;
    };

    // Everything the pages of one generation share.
    struct Recursos
    {
        ficha::Plantilla plantilla = ficha::Plantilla::Estandar;
        std::optional<QString> nombreEmpresa;
        std::optional<QString> lema;
        QImage logo;     // null: none
        QImage elemento; // null: none
        QImage icono;    // null: none
        QColor colorMarca;
        std::optional<EmpresaMarca> marca;
        QDate hoy; // the year the down payment counts the vehicle's age from
    };

    // Fetches an image address from the branding; none when unavailable. Never throws.
    using Descargador = std::function<QCoro::Task<std::optional<QImage>>(std::optional<QString>)>;
    // A picture built into the program by name; a null image when it is not there.
    using ImagenIntegrada = std::function<QImage(const QString &nombre)>;

    FichaVehiculoPDFGenerator(CatalogRepository &catalogo, Descargador descargar, CarpetaPrivada &carpeta);

    // The built-in pictures of the KEO template ("FichaLogoKEO",
    // "FichaElementoKEO", "FichaIconoKEO"), read from the program's resources
    // under ":/velocara/ficha/<nombre>.png".
    ImagenIntegrada imagenIntegrada;
    std::function<QDate()> hoy;

    // Renders one page per vehicle, in the order given, into a new file
    // "ficha-<UUID>.pdf" of the private folder and returns its path; none when
    // the file could not be written. Never throws.
    QCoro::Task<std::optional<QString>> generar(QList<VehiculoListado> vehiculos, std::optional<EmpresaMarca> marca);

    // The template, pictures, colour and texts of a generation.
    QCoro::Task<Recursos> reunirRecursos(std::optional<EmpresaMarca> marca);
    // The vehicle's own technical data, completed from the catalogue when some
    // value is missing and the vehicle names its version or model.
    QCoro::Task<Datos> datosTecnicos(VehiculoListado vehiculo);
    // The same for a batch, in the order given: the catalogue is asked once
    // per distinct version and model, all the asks at the same time.
    QCoro::Task<QList<Datos>> datosTecnicos(QList<VehiculoListado> vehiculos);

    // The PDF bytes of the pages (vehicles and data walked together).
    static QByteArray renderizar(const QList<VehiculoListado> &vehiculos, const QList<Datos> &datos,
                                 const Recursos &recursos);
    // One page, in the 612-unit-wide design space.
    static void dibujarPagina(QPainter &p, const VehiculoListado &vehiculo, const Datos &datos,
                              const Recursos &recursos);

private:
    using Derivados = ResolucionAnuncio::Derivados;
    // What the catalogue adds for that version and model; none when it fails.
    QCoro::Task<std::optional<Derivados>> derivadosDe(std::optional<QString> versionId,
                                                      std::optional<QString> modeloId);

    CatalogRepository &m_catalogo;
    Descargador m_descargar;
    CarpetaPrivada &m_carpeta;
};

namespace ficha {
// The design space: 612 units across, scaled by 0.88 and centred on the page.
inline constexpr qreal kEscala = 0.88;
inline constexpr qreal kDesplazamientoX = 36.72;
inline constexpr qreal kAnchoPagina = 612;
inline constexpr qreal kAltoPagina = 792;

// The families the sheet is set in on this system. The sheet asks for the
// platform's sans-serif; here that is DejaVu Sans when installed (else the
// desktop's general font). The KEO template asks for Futura Bold, then Futura
// Condensed ExtraBold; where neither is installed, URW Gothic Demi (a geometric
// face of the same cut), and only then the heavy sans-serif.
QString familiaSistema();
QFont fuenteFutura(qreal tamano);
} // namespace ficha
