/*
 * Turns purchases into list rows and serves them to QML by role. The leerFilasCompra functions
 * gather supplier names and the needed orders in one lookup, then complete each row from it, so
 * the texts are ready before the model gets them. The model stores the finished rows, and both its
 * data and the standalone map of a row take their values from the same function.
 */
#include "ModeloCompras.h"

#include "AlmacenTaller.h"
#include "TextoAcotado.h"

#include <QSet>

namespace Varteko {

namespace {
// What a purchase's row shows besides the purchase: its supplier's name and
// its destination, from one read of each table.
class Destinos
{
public:
    // `compras` are the purchases to be shown (`compraDe` gives each one's purchase).
    template<typename Lista, typename CompraDe>
    Destinos(const AlmacenTaller &almacen, const Lista &compras, CompraDe compraDe)
    {
        // Names are copied into a hash by supplier id, so completing a row needs no further read.
        for (const Proveedor &p : almacen.proveedores())
            m_proveedores.insert(p.id, p.nombre);
        // Only the orders the purchases are for are kept (the store may hold
        // thousands of orders and a few purchases).
        QSet<qint64> conOrden;
        for (const auto &x : compras)
            if (const Compra &c = compraDe(x); c.ordenId)
                conOrden.insert(*c.ordenId);
        // With no purchase tied to an order, the orders are not read at all.
        if (conOrden.isEmpty())
            return;
        Orden leida;
        bool hayLeida = false;
        // The store fills the order it is handed after the callback returns, so an order can be
        // judged only when the next one is asked for. With orders 5, 8 and 9 and a purchase for 8:
        // the second call drops 5, the third keeps 8, and the call after the read looks at 9.
        const auto guardarLeida = [&] {
            if (hayLeida && conOrden.contains(leida.id))
                m_ordenes.insert(leida.id, std::move(leida));
        };
        almacen.ordenesParaLista([&]() -> Orden & {
            guardarLeida();
            // Cleared so that nothing from the previous order stays in a field the next read
            // leaves alone.
            leida = Orden();
            hayLeida = true;
            return leida;
        });
        // The last order has no following call to store it; without this line its purchases would
        // lose their order.
        guardarLeida();
    }

    // Fills the row's texts from its purchase.
    void completar(FilaCompraDatos &f) const
    {
        const Compra &c = f.compra;
        // An order id that was not found gives destinoCompra a null order, the same as a purchase
        // without one; a supplier id that was not found gives an empty name.
        const auto o = c.ordenId ? m_ordenes.constFind(*c.ordenId) : m_ordenes.constEnd();
        f.destino = destinoCompra(c, o != m_ordenes.constEnd() ? &*o : nullptr);
        f.proveedor = c.proveedorId ? m_proveedores.value(*c.proveedorId) : QString();
    }

private:
    QHash<qint64, QString> m_proveedores;
    QHash<qint64, Orden> m_ordenes;
};

const Compra &mismaCompra(const Compra &c)
{
    return c;
}
} // namespace

QList<FilaCompraDatos> leerFilasCompra(const AlmacenTaller &almacen, const QList<Compra> &compras)
{
    const Destinos destinos(almacen, compras, mismaCompra);
    QList<FilaCompraDatos> filas;
    filas.reserve(compras.size());
    for (const Compra &c : compras) {
        FilaCompraDatos &f = filas.emplace_back();
        f.compra = c;
        destinos.completar(f);
    }
    return filas;
}

QList<FilaCompraDatos> leerFilasCompra(const AlmacenTaller &almacen, QList<Compra> &&compras)
{
    // Built before the loop, because it reads the order ids out of purchases that are moved away
    // below.
    const Destinos destinos(almacen, compras, mismaCompra);
    QList<FilaCompraDatos> filas;
    filas.reserve(compras.size());
    for (Compra &c : compras) {
        FilaCompraDatos &f = filas.emplace_back();
        f.compra = std::move(c);
        // Must follow the move: it works from f.compra, not from c.
        destinos.completar(f);
    }
    // The elements are moved-from by now, so the caller is left with an empty list instead of
    // hollow purchases.
    compras.clear();
    return filas;
}

QList<FilaCompraDatos> leerFilasCompraRecientes(const AlmacenTaller &almacen)
{
    QList<FilaCompraDatos> filas;
    // Each reference points into filas and holds only until the next emplace_back, which may
    // reallocate; a purchase has to be filled before the next is requested. The lookup is built
    // afterwards, when all the rows are in.
    almacen.comprasRecientes([&]() -> Compra & { return filas.emplace_back().compra; });
    const Destinos destinos(almacen, filas, [](const FilaCompraDatos &f) -> const Compra & { return f.compra; });
    for (FilaCompraDatos &f : filas)
        destinos.completar(f);
    return filas;
}

void ModeloCompras::poner(QList<FilaCompraDatos> filas)
{
    // The same purchases again (a save elsewhere): updated in place, the rows kept.
    if (ponerEnSuLugar(m_filas, std::move(filas), [](const FilaCompraDatos &f) { return f.compra.id; }, kSiempreCambia,
                       Cambio::mismasOReinicia))
        emit cantidadChanged();
}

int ModeloCompras::rowCount(const QModelIndex &padre) const
{
    // A flat list: rows have no children, so a valid parent counts 0.
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant ModeloCompras::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    return valor(m_filas.at(indice.row()), rol);
}

QVariantMap ModeloCompras::mapa(const FilaCompraDatos &fila)
{
    QVariantMap r;
    // roleNames is not static, so a temporary model is made just to ask it. The map's keys thus
    // follow the model's: a role added to roleNames and valor shows up here too.
    const QHash<int, QByteArray> nombres = ModeloCompras().roleNames();
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        r.insert(QString::fromLatin1(it.value()), valor(fila, it.key()));
    return r;
}

QVariant ModeloCompras::valor(const FilaCompraDatos &f, int rol)
{
    const Compra &c = f.compra;
    const std::optional<EstadoCompra> siguiente = c.siguienteEstado();
    switch (rol) {
    case IdRol:
        return c.id;
    case TituloRol:
        return textoAcotado(tituloCompra(c), kLargoFila);
    case DestinoRol:
        return textoAcotado(f.destino, kLargoFila);
    case ProveedorRol:
        // "Sin proveedor" is for a purchase without a supplier id. One whose supplier has no name
        // to show gives an empty text instead.
        return f.proveedor.isEmpty() && !c.proveedorId ? QStringLiteral("Sin proveedor") : textoAcotado(f.proveedor, kLargoFila);
    case SinProveedorRol:
        return !c.proveedorId;
    case CostoRol:
        return formatoDinero(c.costoTotal().aDouble());
    case EstadoTituloRol:
        return presentacion(c.estado()).titulo;
    case EstadoIconoRol:
        return presentacion(c.estado()).icono;
    case EstadoColorRol:
        return presentacion(c.estado()).color;
    case SiguienteRol:
        // For a purchase with no next state this is -1, and the title and icon roles below give
        // empty strings.
        return siguiente ? int(*siguiente) : -1;
    case SiguienteTituloRol:
        return siguiente ? presentacion(*siguiente).titulo : QString();
    case SiguienteIconoRol:
        return siguiente ? presentacion(*siguiente).icono : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ModeloCompras::roleNames() const
{
    return {{IdRol, "idCompra"},
            {TituloRol, "titulo"},
            {DestinoRol, "destino"},
            {ProveedorRol, "proveedor"},
            {SinProveedorRol, "sinProveedor"},
            {CostoRol, "costo"},
            {EstadoTituloRol, "estadoTitulo"},
            {EstadoIconoRol, "estadoIcono"},
            {EstadoColorRol, "estadoColor"},
            {SiguienteRol, "siguiente"},
            {SiguienteTituloRol, "siguienteTitulo"},
            {SiguienteIconoRol, "siguienteIcono"}};
}

} // namespace Varteko
