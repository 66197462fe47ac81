/*
 * Serves the loaded vehicles to the views as a flat list model. The source given to ponerFuente is
 * wrapped so that its pages pass through vehiculoDeFila before they are stored, and a row replaced
 * later takes the same step. data works out each value from the stored vehicle and bounds the ones
 * meant for display. The selection and the vehicle in process are kept beside the rows by
 * identifier, so they do not depend on a row's position.
 */
#include "ModeloVehiculos.h"

#include "PresentacionVehiculo.h"
#include "TextoAcotado.h"
#include "control/PresentacionUbicacion.h"

ModeloVehiculos::ModeloVehiculos(QObject *parent)
    : ListaPaginada(QStringLiteral("No se pudo cargar el inventario."), parent)
{
}

namespace {
// Both parameters are copies held by the coroutine, so a page under way keeps its source even if
// ponerFuente replaces m_fuente meanwhile.
QCoro::Task<Paginado<VehiculoListado>> paginaDeFilas(ListaPaginada::Fuente<VehiculoListado> fuente, int numero)
{
    Paginado<VehiculoListado> pagina = co_await fuente(numero);
    bool cortados = false;
    for (VehiculoListado &v : pagina.data) {
        VehiculoListado fila = vehiculoDeFila(v);
        // Remembers whether vehiculoDeFila changed at least one row; devolverMemoriaLibre runs
        // only in that case.
        cortados = cortados || !(fila == v);
        v = std::move(fila);
    }
    // The reply and its whole texts are gone by now.
    if (cortados)
        devolverMemoriaLibre();
    co_return pagina;
}
} // namespace

ListaPaginada::Fuente<VehiculoListado> fuenteDeFilas(ListaPaginada::Fuente<VehiculoListado> fuente)
{
    return [fuente = std::move(fuente)](int numero) { return paginaDeFilas(fuente, numero); };
}

void ModeloVehiculos::ponerFuente(Fuente<VehiculoListado> fuente)
{
    m_fuente = fuenteDeFilas(std::move(fuente));
}

QCoro::Task<ListaPaginada::Pagina> ModeloVehiculos::traerPagina(int numero)
{
    return paginaDe(m_vehiculos, m_fuente, numero);
}

int ModeloVehiculos::rowCount(const QModelIndex &parent) const
{
    // Qt passes a valid parent to ask for the children of a row, and a flat list must answer 0.
    return parent.isValid() ? 0 : int(m_vehiculos.size());
}

QVariant ModeloVehiculos::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_vehiculos.size())
        return QVariant();
    switch (role) {
    case VehiculoIdRol:
    case MiniaturaRol:
    case EstadoRol:
        // Handed back to the list or to the network, never shown: whole.
        return valor(m_vehiculos.at(index.row()), role);
    // A role added to valor is bounded here by default; one whose value must come back unchanged,
    // such as an identifier for buscar, needs a case above.
    default:
        return valorAcotado(valor(m_vehiculos.at(index.row()), role), kLargoFila);
    }
}

QVariant ModeloVehiculos::valor(const VehiculoListado &v, int role) const
{
    switch (role) {
    case VehiculoIdRol:
        return v.id;
    case Qt::DisplayRole:
    case TituloRol:
        return tituloVehiculo(v);
    case ReferenciaRol:
        return v.ref;
    case MiniaturaRol: {
        const std::optional<QUrl> url = urlMiniatura(v);
        return url ? url->toString(QUrl::FullyEncoded) : QString();
    }
    case EstadoRol:
        return v.status.estado;
    case TituloEstadoRol:
        return tituloEstado(v.status.estado);
    case ColorEstadoRol:
        return colorDe(colorEstado(v.status.estado));
    case VendidoRol:
        return v.status.estado == QLatin1String("VENDIDO");
    case PrecioListaRol:
        return textoPrecioLista(v);
    case AsesorConsignaRol:
        return v.classification ? v.classification->asesorConsigna.value_or(QString()) : QString();
    case VendidoPorRol:
        // The seller is given only while the state is VENDIDO, even if the sale data holds a name
        // in another state.
        if (v.status.estado == QLatin1String("VENDIDO") && v.sales && v.sales->vendidoPor)
            return QStringLiteral("Vendió: ") + *v.sales->vendidoPor;
        return QString();
    case TallerRol:
        return lineaTaller(v);
    case TallerQueSeHaceRol:
        return v.taller ? v.taller->queSeHace : QString();
    case LineaFotosRol:
        return lineaFotos(v);
    case SubtituloRol:
        return subtituloVehiculo(v);
    case UbicacionRol:
        return UbicacionBadge(v.ubicacion).paraQml();
    case SeleccionadoRol:
        return m_seleccionados.contains(v.id);
    case ProcesandoRol:
        return m_procesandoId && *m_procesandoId == v.id;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ModeloVehiculos::roleNames() const
{
    // QML delegates bind to these names, so renaming one means changing the delegates too.
    // Qt::DisplayRole is answered by valor but gets no name here.
    return {{VehiculoIdRol, "vehiculoId"},
            {TituloRol, "titulo"},
            {ReferenciaRol, "referencia"},
            {MiniaturaRol, "miniatura"},
            {EstadoRol, "estado"},
            {TituloEstadoRol, "tituloEstado"},
            {ColorEstadoRol, "colorEstado"},
            {VendidoRol, "vendido"},
            {PrecioListaRol, "precioLista"},
            {AsesorConsignaRol, "asesorConsigna"},
            {VendidoPorRol, "vendidoPor"},
            {TallerRol, "taller"},
            {TallerQueSeHaceRol, "tallerQueSeHace"},
            {LineaFotosRol, "lineaFotos"},
            {SubtituloRol, "subtitulo"},
            {UbicacionRol, "ubicacion"},
            {SeleccionadoRol, "seleccionado"},
            {ProcesandoRol, "procesando"}};
}

// A linear search that gives the first match or null. The pointer goes into m_vehiculos, so it
// must not be kept past a change of the rows.
const VehiculoListado *ModeloVehiculos::buscar(const QString &id) const
{
    for (const VehiculoListado &v : m_vehiculos)
        if (v.id == id)
            return &v;
    return nullptr;
}

bool ModeloVehiculos::reemplazarVehiculo(const VehiculoListado &vehiculo)
{
    for (int i = 0; i < m_vehiculos.size(); ++i) {
        if (m_vehiculos[i].id == vehiculo.id) {
            m_vehiculos[i] = vehiculoDeFila(vehiculo);
            emit dataChanged(index(i), index(i));
            return true;
        }
    }
    return false;
}

void ModeloVehiculos::quitar(const QString &id)
{
    // Goes from the end because removing a row moves the later ones up; rows that repeat the
    // identifier are all removed.
    for (int i = int(m_vehiculos.size()) - 1; i >= 0; --i)
        if (m_vehiculos[i].id == id)
            quitarFila(m_vehiculos, i);
}

void ModeloVehiculos::setSeleccionados(QSet<QString> seleccionados)
{
    if (seleccionados == m_seleccionados)
        return;
    m_seleccionados = std::move(seleccionados);
    // With no rows the last index would be invalid, so nothing is announced; rows loaded later
    // read the new set.
    if (!m_vehiculos.isEmpty())
        emit dataChanged(index(0), index(cantidad() - 1), {SeleccionadoRol});
}

void ModeloVehiculos::setProcesandoId(std::optional<QString> id)
{
    if (id == m_procesandoId)
        return;
    // The new value is in place before either signal, because a view may call data at once: going
    // from A to B, row A must already read false and row B true.
    const std::optional<QString> anterior = std::exchange(m_procesandoId, std::move(id));
    if (anterior)
        avisarFilas(*anterior, ProcesandoRol);
    if (m_procesandoId)
        avisarFilas(*m_procesandoId, ProcesandoRol);
}

void ModeloVehiculos::avisarFilas(const QString &id, int rol)
{
    for (int i = 0; i < m_vehiculos.size(); ++i)
        if (m_vehiculos[i].id == id)
            emit dataChanged(index(i), index(i), {rol});
}
