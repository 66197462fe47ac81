#pragma once

// The rows of an inventory list for the screens: the vehicles as the server
// listed them, their texts cut to what a row shows, with every text a row
// shows computed only when the row is drawn, so thousands of rows cost no
// more than their records. Pages come
// from the source its owner gives it (the paged-list engine does the rest).

#include "ListaPaginada.h"
#include "TextoAcotado.h"
#include "VehiculoListado.h"

#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ModeloVehiculos : public ListaPaginada
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cada lista tiene el suyo")

public:
    enum Rol {
        VehiculoIdRol = Qt::UserRole + 1,
        TituloRol,         // brand, model and year
        ReferenciaRol,     // ref
        MiniaturaRol,      // thumbnail address, "" without photo
        EstadoRol,         // status code
        TituloEstadoRol,
        ColorEstadoRol,    // QColor
        VendidoRol,        // status is "VENDIDO"
        PrecioListaRol,    // list price in MXN, "" without one
        AsesorConsignaRol, // "" without one
        VendidoPorRol,     // "Vendió: …" for a sold vehicle with its seller, else ""
        TallerRol,         // "En taller: … · …", "" outside a workshop
        TallerQueSeHaceRol,
        LineaFotosRol,     // "VC-0001 · 3 fotos"
        SubtituloRol,      // version · km · price · colour
        UbicacionRol,      // the location badge (QVariantMap)
        SeleccionadoRol,
        ProcesandoRol,     // being sold or deleted
    };

    explicit ModeloVehiculos(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Asks for one page of the owner's current query. The rows keep each
    // vehicle as a row shows it (vehiculoDeFila), never a 100 KB text.
    void ponerFuente(Fuente<VehiculoListado> fuente);

    const QList<VehiculoListado> &vehiculos() const { return m_vehiculos; }
    const VehiculoListado *buscar(const QString &id) const;
    bool vacio() const { return m_vehiculos.isEmpty(); }

    // Replaces the first row with that identifier (kept as a row shows it);
    // false when none has it.
    bool reemplazarVehiculo(const VehiculoListado &vehiculo);
    // Removes every row with that identifier, keeping the others' order.
    void quitar(const QString &id);

    void setSeleccionados(QSet<QString> seleccionados);
    void setProcesandoId(std::optional<QString> id);

protected:
    QCoro::Task<Pagina> traerPagina(int numero) override;

private:
    // What `data` gives before the texts a row shows are cut to a row's length.
    QVariant valor(const VehiculoListado &v, int role) const;
    void avisarFilas(const QString &id, int rol);

    Fuente<VehiculoListado> m_fuente;
    QList<VehiculoListado> m_vehiculos;
    QSet<QString> m_seleccionados;
    std::optional<QString> m_procesandoId;
};

// `fuente` with each vehicle of its pages as a list row keeps it
// (vehiculoDeFila), cut as soon as its page arrives.
ListaPaginada::Fuente<VehiculoListado> fuenteDeFilas(ListaPaginada::Fuente<VehiculoListado> fuente);

// How much of each text a row cuts a list reads from a page's reply
// (InventoryRepository::listarInventario): more than a row keeps, so the row
// comes out as from the whole text, and no 100 KB text is ever built.
inline constexpr qsizetype kLargoLecturaFila = 2 * kLargoFila;
// A text longer than that arrives with at least kLargoLecturaFila - 1 units
// (a surrogate pair is not split): still longer than a row, so cut the same.
static_assert(kLargoLecturaFila - 1 > kLargoFila);
