/*
 * Lists the units with their location badges, one page at a time, narrowed by search text and
 * location chip. Choosing a chip stores the kind, announces it and reloads the model, whose
 * traerPagina asks the source installed by the view model. That source reads the search text and
 * the chip when it is called, so the filter must be stored before a load starts.
 */
#include "UbicacionUnidadesViewModel.h"

#include "PresentacionUbicacion.h"
#include "TextoAcotado.h"
#include "inventario/ModeloVehiculos.h"
#include "inventario/PresentacionVehiculo.h"

#include <QPointer>

ModeloUbicaciones::ModeloUbicaciones(QObject *parent)
    : ListaPaginada(QStringLiteral("No se pudo cargar la ubicación de las unidades."), parent)
{
}

void ModeloUbicaciones::ponerFuente(Fuente<VehiculoListado> fuente)
{
    m_fuente = fuenteDeFilas(std::move(fuente));
}

QCoro::Task<ListaPaginada::Pagina> ModeloUbicaciones::traerPagina(int numero)
{
    return paginaDe(m_vehiculos, m_fuente, numero);
}

int ModeloUbicaciones::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent reports 0.
    return parent.isValid() ? 0 : int(m_vehiculos.size());
}

QVariant ModeloUbicaciones::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_vehiculos.size())
        return {};
    const VehiculoListado &v = m_vehiculos.at(index.row());
    switch (role) {
    case VehiculoIdRol:
        return v.id;
    case TituloRol:
        return textoAcotado(tituloVehiculo(v), kLargoFila);
    case ReferenciaRol:
        return textoAcotado(v.ref, kLargoFila);
    case MiniaturaRol:
        return textoMiniatura(v);
    case UbicacionRol:
        // The badge is built anew on each read, and its texts are cut to the length of a row.
        return valorAcotado(UbicacionBadge(v.ubicacion).paraQml(), kLargoFila);
    case VehiculoRol:
        return QVariant::fromValue(v);
    default:
        return {};
    }
}

QHash<int, QByteArray> ModeloUbicaciones::roleNames() const
{
    return {{VehiculoIdRol, "vehiculoId"}, {TituloRol, "titulo"},       {ReferenciaRol, "referencia"},
            {MiniaturaRol, "miniatura"},   {UbicacionRol, "ubicacion"}, {VehiculoRol, "vehiculo"}};
}

UbicacionUnidadesViewModel::UbicacionUnidadesViewModel(std::shared_ptr<InventoryRepository> repositorio,
                                                       QObject *parent)
    : QObject(parent), m_repositorio(std::move(repositorio)), m_unidades(new ModeloUbicaciones(this))
{
    // The source reads the query when the page is asked for and keeps the
    // repository alive with the request.
    QPointer<UbicacionUnidadesViewModel> yo(this);
    // The lambda is not a coroutine: it reads the search text and the chip during the call and
    // hands back the repository's task.
    m_unidades->ponerFuente([yo](int pagina) -> QCoro::Task<Paginado<VehiculoListado>> {
        const auto repo = yo->m_repositorio;
        const QString busqueda = yo->m_unidades->busqueda();
        FiltrosInventario filtros;
        filtros.orden = OrdenInventario::fueraPrimero;
        filtros.ubicacion = yo->m_ubicacion;
        return repo->listarInventario(busqueda, pagina, std::nullopt, filtros, kLargoLecturaFila);
    });
}

int UbicacionUnidadesViewModel::ubicacionIndice() const
{
    // The number is a position in todasLasUbicaciones, which chips and elegirUbicacion use too.
    // All three must share that order, or a chip would select another kind.
    return m_ubicacion ? int(todasLasUbicaciones().indexOf(*m_ubicacion)) : -1;
}

void UbicacionUnidadesViewModel::elegirUbicacion(int indice)
{
    const QList<UbicacionTipo> tipos = todasLasUbicaciones();
    // An index outside the list clears the filter, which is how the -1 of "Todas" works.
    if (indice >= 0 && indice < tipos.size())
        setUbicacion(tipos.at(indice));
    else
        setUbicacion(std::nullopt);
}

void UbicacionUnidadesViewModel::setUbicacion(std::optional<UbicacionTipo> ubicacion)
{
    // Picking the chip already chosen neither emits nor reloads; recargar is the way to ask again
    // with the same filter.
    if (ubicacion == m_ubicacion)
        return;
    m_ubicacion = ubicacion;
    // Announced before the load, so textoVacio already speaks of the new choice while the page is
    // on its way.
    emit ubicacionChanged();
    // At once; a pending search still runs when its pause ends.
    m_unidades->cargar();
}

QString UbicacionUnidadesViewModel::etiquetaChip(UbicacionTipo tipo)
{
    QString texto = tituloUbicacion(tipo);
    // "En taller" becomes "taller" and then "Taller". "Consignación / dueño" does not contain "En
    // " and stays as it is.
    texto.remove(QStringLiteral("En "));
    // Guards at(0), which needs at least one character.
    if (!texto.isEmpty())
        texto[0] = texto.at(0).toUpper();
    return texto;
}

QVariantList UbicacionUnidadesViewModel::chips() const
{
    QVariantList lista{QVariantMap{{QStringLiteral("indice"), -1},
                                   {QStringLiteral("titulo"), QStringLiteral("Todas")},
                                   {QStringLiteral("simbolo"), QStringLiteral("square.grid.2x2")},
                                   {QStringLiteral("color"), colorDe(ColorNombrado::secundario)}}};
    const QList<UbicacionTipo> tipos = todasLasUbicaciones();
    // Numbered from 0 in list order, after the "Todas" entry, so a chip's indice is one less than
    // its position in the result.
    for (int i = 0; i < tipos.size(); ++i)
        lista.append(QVariantMap{{QStringLiteral("indice"), i},
                                 {QStringLiteral("titulo"), etiquetaChip(tipos.at(i))},
                                 {QStringLiteral("simbolo"), simboloUbicacion(tipos.at(i))},
                                 {QStringLiteral("color"), colorDe(colorUbicacion(tipos.at(i)))}});
    return lista;
}

QString UbicacionUnidadesViewModel::textoVacio() const
{
    return m_ubicacion ? QStringLiteral("Ninguna unidad está en esta ubicación.")
                       : QStringLiteral("No se encontraron unidades.");
}

void UbicacionUnidadesViewModel::recargar()
{
    // Reloads without comparing anything, so locations changed elsewhere show up even though the
    // filter is the same.
    m_unidades->cargar();
}
