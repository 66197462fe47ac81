#pragma once

#include "VistaOficina.h"

#include "ListaEnSuLugar.h"

#include <QMap>
#include <QStringList>
#include <QVariantList>

namespace Varteko {

// The stock units the article screens offer.
QStringList unidadesAlmacen();
// A unit after a quantity: "juego" for one, "juegos" for any other amount.
QString unidadEnNumero(const QString &unidad, bool una);
// "5 juegos", "1 juego", "2.5 pza"; the bare figure for an article without unit.
QString cantidadConUnidad(Cantidad cantidad, const QString &unidad);
// "Aceite 5W-30 (19.5 l)".
QString textoExistencia(const ArticuloAlmacen &a);

// Rows of stock articles, as a list shows them.
class FilasArticulos : public FilasEnSuLugar
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int cantidad READ rowCount NOTIFY cantidadChanged)

public:
    enum Rol { IdRol = Qt::UserRole + 1, NombreRol, CodigoRol, ExistenciaRol, MinimoRol, BajoMinimoRol };
    using FilasEnSuLugar::FilasEnSuLugar;

    void poner(QList<ArticuloAlmacen> filas);
    const QList<ArticuloAlmacen> &filas() const { return m_filas; }
    int rowCount(const QModelIndex &padre = {}) const override { return padre.isValid() ? 0 : int(m_filas.size()); }
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void cantidadChanged();

private:
    QList<ArticuloAlmacen> m_filas;
};

// The stock tab: every article by name, the ones at or below their minimum
// apart ("Por surtir"), the stock's value at cost, the search by name or code
// and the deletion of an article (by its id, asked first by the screen).
class AlmacenViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY busquedaChanged)
    Q_PROPERTY(Varteko::FilasArticulos *porSurtir READ porSurtir CONSTANT)
    Q_PROPERTY(Varteko::FilasArticulos *todos READ todos CONSTANT)
    Q_PROPERTY(bool vacio READ vacio NOTIFY datosChanged)
    Q_PROPERTY(QString valorInventario READ valorInventario NOTIFY datosChanged)

public:
    explicit AlmacenViewModel(QObject *parent = nullptr);

    QString busqueda() const { return m_busqueda; }
    void setBusqueda(const QString &b);
    FilasArticulos *porSurtir() const { return m_porSurtir; }
    FilasArticulos *todos() const { return m_todos; }
    bool vacio() const { return m_articulos.isEmpty(); }
    QString valorInventario() const;

    // The question before deleting: the article's name and how many
    // movements go with it.
    Q_INVOKABLE QString preguntaEliminar(double id) const;
    // Deletes the article with this id and its movements; its purchases stay
    // without article.
    Q_INVOKABLE bool eliminar(double id);

    // For the measurement program: the whole list and the rows a text finds.
    static QList<ArticuloAlmacen> filtrar(const QList<ArticuloAlmacen> &articulos, const QString &busqueda);

signals:
    void busquedaChanged();
    void datosChanged();

protected:
    void recargar() override;

private:
    void aplicarBusqueda();

    QString m_busqueda;
    QList<ArticuloAlmacen> m_articulos;
    FilasArticulos *m_porSurtir;
    FilasArticulos *m_todos;
};

// One article: its stock, the purchases on their way, its editable data
// (each change committed on its own as the field is left) and its movements.
class ArticuloDetalleViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double articuloId READ articuloIdQml WRITE setArticuloIdQml NOTIFY articuloIdChanged)
    Q_PROPERTY(bool existe READ existe NOTIFY datosChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY datosChanged)
    Q_PROPERTY(QString codigo READ codigo NOTIFY datosChanged)
    Q_PROPERTY(QString unidad READ unidad NOTIFY datosChanged)
    Q_PROPERTY(double minimo READ minimo NOTIFY datosChanged)
    Q_PROPERTY(double costo READ costo NOTIFY datosChanged)
    Q_PROPERTY(double precio READ precio NOTIFY datosChanged)
    Q_PROPERTY(QString existencia READ existencia NOTIFY datosChanged)
    Q_PROPERTY(bool bajoMinimo READ bajoMinimo NOTIFY datosChanged)
    Q_PROPERTY(QString enCamino READ enCamino NOTIFY datosChanged)
    Q_PROPERTY(QVariantList movimientos READ movimientos NOTIFY datosChanged)
    // The units offered, with the stored one kept when it is not in the list.
    Q_PROPERTY(QStringList unidades READ unidades NOTIFY datosChanged)
    Q_PROPERTY(int indiceUnidad READ indiceUnidad NOTIFY datosChanged)
    // A change of the article's data that could not be written (a full
    // disk): it is still shown as typed, and tried again before any way out.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY datosChanged)

public:
    using VistaOficina::VistaOficina;

    int indiceUnidad() const { return int(unidades().indexOf(unidad())); }
    qint64 articuloId() const { return m_id; }
    void setArticuloId(qint64 id);
    double articuloIdQml() const { return double(m_id); }
    void setArticuloIdQml(double id) { setArticuloId(qint64(id)); }
    bool existe() const { return m_articulo.has_value(); }
    QString nombre() const { return m_mostrado ? m_mostrado->nombre : QString(); }
    QString codigo() const { return m_mostrado ? m_mostrado->codigo : QString(); }
    QString unidad() const { return m_mostrado ? m_mostrado->unidad : QString(); }
    double minimo() const { return m_mostrado ? double(m_mostrado->minimo.enMilesimas()) : 0; }
    double costo() const { return m_mostrado ? double(m_mostrado->costoUnitario.enCentavos()) : 0; }
    double precio() const { return m_mostrado ? double(m_mostrado->precioVenta.enCentavos()) : 0; }
    QString existencia() const;
    bool bajoMinimo() const { return m_articulo && m_articulo->bajoMinimo(); }
    QString enCamino() const { return m_enCamino; }
    QVariantList movimientos() const { return m_movimientos; }
    QStringList unidades() const;
    bool cambiosSinGuardar() const { return !m_pendientes.isEmpty(); }

    // Each writes one field of the stored article, re-read inside the change.
    // A write that fails keeps the field's new value, shown and pending.
    Q_INVOKABLE bool cambiarNombre(const QString &v);
    Q_INVOKABLE bool cambiarCodigo(const QString &v);
    Q_INVOKABLE bool cambiarUnidad(const QString &v);
    Q_INVOKABLE bool cambiarMinimo(double milesimas);
    Q_INVOKABLE bool cambiarCosto(double centavos);
    Q_INVOKABLE bool cambiarPrecio(double centavos);
    // Writes the changes a failed write left pending; true when none is left.
    Q_INVOKABLE bool escribirPendientes();

signals:
    void articuloIdChanged();
    void datosChanged();

protected:
    void recargar() override;

private:
    bool cambiar(const QString &clave, const std::function<void(ArticuloAlmacen &)> &campo);
    // The stored article with the pending changes on it: what the fields show.
    void mostrar();

    qint64 m_id = 0;
    std::optional<ArticuloAlmacen> m_articulo; // as stored
    std::optional<ArticuloAlmacen> m_mostrado; // as shown
    QMap<QString, std::function<void(ArticuloAlmacen &)>> m_pendientes;
    QString m_enCamino;
    QVariantList m_movimientos;
};

// A new article; its initial stock, when above 0, is its first movement
// ("Inventario inicial"), saved with the article in one transaction.
class ArticuloFormViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nombre MEMBER m_nombre NOTIFY formaChanged)
    Q_PROPERTY(QString codigo MEMBER m_codigo NOTIFY formaChanged)
    Q_PROPERTY(QString unidad MEMBER m_unidad NOTIFY formaChanged)
    Q_PROPERTY(double existencia MEMBER m_existencia NOTIFY formaChanged)
    Q_PROPERTY(double minimo MEMBER m_minimo NOTIFY formaChanged)
    Q_PROPERTY(double costo MEMBER m_costo NOTIFY formaChanged)
    Q_PROPERTY(double precio MEMBER m_precio NOTIFY formaChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY formaChanged)
    Q_PROPERTY(QStringList unidades READ unidades CONSTANT)
    Q_PROPERTY(int indiceUnidad READ indiceUnidad NOTIFY formaChanged)

public:
    using VistaOficina::VistaOficina;

    int indiceUnidad() const { return int(std::max<qsizetype>(0, unidadesAlmacen().indexOf(m_unidad))); }
    bool puedeGuardar() const;
    QStringList unidades() const { return unidadesAlmacen(); }
    // The id of the new article, 0 when it could not be saved.
    Q_INVOKABLE qint64 guardar();

signals:
    void formaChanged();

protected:
    void recargar() override {}

private:
    QString m_nombre, m_codigo, m_unidad = QStringLiteral("pza");
    double m_existencia = 0, m_minimo = 0, m_costo = 0, m_precio = 0;
};

// Units of one article coming in outside a purchase: one movement, the stock
// raised and, with a cost above 0, that cost as the article's; one
// transaction that re-reads the article.
class EntradaAlmacenViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double articuloId READ articuloIdQml WRITE setArticuloIdQml NOTIFY articuloChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY articuloChanged)
    Q_PROPERTY(QString unidad READ unidad NOTIFY articuloChanged)
    Q_PROPERTY(double cantidad MEMBER m_cantidad NOTIFY formaChanged)
    Q_PROPERTY(double costo MEMBER m_costo NOTIFY formaChanged)
    Q_PROPERTY(QString nota MEMBER m_nota NOTIFY formaChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY formaChanged)

public:
    using VistaOficina::VistaOficina;

    qint64 articuloId() const { return m_id; }
    void setArticuloId(qint64 id);
    double articuloIdQml() const { return double(m_id); }
    void setArticuloIdQml(double id) { setArticuloId(qint64(id)); }
    QString nombre() const { return m_articulo ? m_articulo->nombre : QString(); }
    QString unidad() const { return m_articulo ? m_articulo->unidad : QString(); }
    bool puedeGuardar() const { return !hecho() && m_articulo && m_cantidad > 0; }
    Q_INVOKABLE bool guardar();

signals:
    void articuloChanged();
    void formaChanged();

protected:
    void recargar() override;

private:
    qint64 m_id = 0;
    std::optional<ArticuloAlmacen> m_articulo;
    double m_cantidad = 1000, m_costo = 0;
    QString m_nota;
};

// Stock taken for a work order. The payer is proposed once from the order's
// kind and the price each time the person picks an article; the stock is
// checked again inside the saving transaction, and a form books at most once.
class UsarAlmacenViewModel : public Varteko::FormularioOrden
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList opciones READ opciones NOTIFY datosChanged)
    Q_PROPERTY(double articuloId READ articuloIdQml NOTIFY formaChanged)
    Q_PROPERTY(int indiceArticulo READ indiceArticulo NOTIFY formaChanged)
    Q_PROPERTY(QString unidad READ unidad NOTIFY formaChanged)
    // "Cantidad (pza)", or "Cantidad" while no article (or one without unit) is chosen.
    Q_PROPERTY(QString tituloCantidad READ tituloCantidad NOTIFY formaChanged)
    Q_PROPERTY(double cantidad READ cantidad WRITE setCantidad NOTIFY formaChanged)
    Q_PROPERTY(double precio READ precio WRITE setPrecio NOTIFY formaChanged)
    Q_PROPERTY(int pagador READ pagador WRITE setPagador NOTIFY formaChanged)
    Q_PROPERTY(QStringList pagadores READ pagadores CONSTANT)
    Q_PROPERTY(bool demasiado READ demasiado NOTIFY formaChanged)
    Q_PROPERTY(QString pie READ pie NOTIFY formaChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY formaChanged)

public:
    using FormularioOrden::FormularioOrden;

    QVariantList opciones() const { return m_opciones; }
    qint64 articuloId() const { return m_articuloId; }
    double articuloIdQml() const { return double(m_articuloId); }
    int indiceArticulo() const;
    QString unidad() const;
    QString tituloCantidad() const;
    double cantidad() const { return double(m_cantidad.enMilesimas()); }
    void setCantidad(double milesimas);
    double precio() const { return double(m_precio.enCentavos()); }
    void setPrecio(double centavos);
    int pagador() const { return int(m_pagador); }
    void setPagador(int p);
    QStringList pagadores() const;
    bool demasiado() const;
    QString pie() const;
    bool puedeGuardar() const;

    // The person picked an option of `opciones` (0: "Elegir…").
    Q_INVOKABLE void elegir(int indice);
    Q_INVOKABLE bool guardar();

signals:
    void datosChanged();
    void formaChanged();

protected:
    void recargar() override;

private:
    const ArticuloAlmacen *elegido() const;

    std::optional<Orden> m_orden;
    QList<ArticuloAlmacen> m_articulos;
    QVariantList m_opciones;
    qint64 m_articuloId = 0;
    Cantidad m_cantidad = Cantidad::unidades(1);
    Dinero m_precio;
    Pagador m_pagador = Pagador::cliente;
};

} // namespace Varteko
