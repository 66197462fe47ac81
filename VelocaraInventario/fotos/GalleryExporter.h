#pragma once

// Saves every photo of one vehicle into the user's Pictures folder, in a
// folder of its own named after the vehicle's stock reference. Photos are
// fetched one after another through the image downloader (its address rule,
// no account keys, size cap), in the vehicle's photo order; a photo that
// cannot be fetched or is no image is skipped and counted, so a partial
// export says how many of how many were saved. An existing file is never
// replaced: a taken name gets " (2)", " (3)", …

#include "DescargaImagen.h"
#include "ErrorDescrito.h"
#include "VehiculoListado.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class GalleryExporter
{
public:
    class ExportError : public ErrorDescrito
    {
    public:
        enum class Caso { sinPermiso, sinFotos, ningunaSePudoDescargar };
        explicit ExportError(Caso caso) : m_caso(caso) { }
        Caso caso() const { return m_caso; }
        QString descripcion() const override;
        const char *what() const noexcept override { return "GalleryExporter::ExportError"; }

    private:
        Caso m_caso;
    };

    struct Resultado
    {
        int guardadas = 0;
        int total = 0;
        QString carpeta; // where they went
    };

    // `carpetaImagenes`: the user's Pictures folder.
    GalleryExporter(std::shared_ptr<DescargaImagen> descarga, QString carpetaImagenes);
    virtual ~GalleryExporter() = default;

    // Fails with ExportError (or an ErrorDescrito of its own) when nothing was saved.
    virtual QCoro::Task<Resultado> guardar(QList<FotoItem> fotos, QString referencia);

    // A folder name made of the reference: letters, digits, "-", "_", "." and
    // spaces kept, anything else "_"; never "." or "..", never empty.
    static QString nombreCarpeta(const QString &referencia);
    // `nombre` in `carpeta`, or "base (2).ext", "base (3).ext"… when taken.
    static QString nombreLibre(const QString &carpeta, const QString &nombre);

private:
    std::shared_ptr<DescargaImagen> m_descarga;
    QString m_carpetaImagenes;
};
