#pragma once

#include "CarpetaPrivada.h"
#include "CatalogRepository.h"
#include "DescargaImagen.h"
#include "EmpresaRepository.h"
#include "EnlacesExternos.h"
#include "FichaVehiculoPDFGenerator.h"
#include "Impresora.h"
#include "VehiclesRepository.h"
#include "VehiculoListado.h"

#include <QList>
#include <QUrl>
#include <QVariant>

#include <memory>

class APIClient;
class VendidoPorViewModel;
class VistaPreviaFichasViewModel;

// What the vehicle sheets and the sale sheet need for the life of the
// program: the repositories on the shared client, the sheet generator with its
// private folder, the printer and the opener of saved copies. Screens get
// their view models from here (through the application).
class ServiciosFichas
{
public:
    explicit ServiciosFichas(APIClient &cliente);
    ~ServiciosFichas();

    FichaVehiculoPDFGenerator &generador() { return m_generador; }
    CarpetaPrivada &carpeta() { return m_carpeta; }

    // Replaceable by tests, before any screen is made: the printers and the
    // desktop's opener.
    std::unique_ptr<Impresora> impresora;
    AbridorEnlaces abrir;

    // A vehicle as QML carries it: a QVariant holding a VehiculoListado.
    static std::optional<VehiculoListado> vehiculoDe(const QVariant &valor);
    static QList<VehiculoListado> vehiculosDe(const QVariantList &valores);

    // The preview of an already written sheet file.
    VistaPreviaFichasViewModel *nuevaVistaPrevia(const QUrl &archivo);
    // The sheets of `vehiculos` generated (with the company's branding) and shown.
    VistaPreviaFichasViewModel *nuevasFichas(const QList<VehiculoListado> &vehiculos);
    // The sale sheet that hands the name and price to its presenter.
    VendidoPorViewModel *nuevoVendidoPor(const VehiculoListado &vehiculo, const QString &nombreInicial,
                                         const QString &precioInicial, const QString &textoBoton);
    // The same for a presenter that has only the vehicle's title.
    VendidoPorViewModel *nuevoVendidoPor(const QString &tituloAuto, const QString &nombreInicial,
                                         const QString &precioInicial, const QString &textoBoton);
    // The sale sheet that marks the vehicle sold ("Guardar", empty fields).
    VendidoPorViewModel *nuevaVenta(const VehiculoListado &vehiculo);

private:
    CatalogRepositoryImpl m_catalogo;
    EmpresaRepositoryImpl m_empresa;
    VehiclesRepositoryImpl m_vehiculos;
    DescargaImagen m_descarga;
    CarpetaPrivada m_carpeta;
    FichaVehiculoPDFGenerator m_generador;
};
