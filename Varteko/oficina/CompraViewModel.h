#pragma once

#include "VistaOficina.h"

#include <QVariantList>

#include <tuple>

namespace Varteko {

// The purchase form: a new purchase (for an order, for a stock article, or
// loose) or an existing one, edited on a copy of its values. The store changes
// only through `guardar`, `marcar`, `pedirPorWhatsApp` and `cancelarCompra`,
// each one transaction that reads the purchase again inside it. A purchase
// already booked into the store room (received or installed with its stock
// article) keeps its quantity, cost, article and order: the form locks them.
class CompraViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    // What the opener gives; set before `cargar`.
    Q_PROPERTY(int compraId READ compraIdQml WRITE setCompraIdQml NOTIFY compraChanged)
    Q_PROPERTY(int ordenInicialId READ ordenInicialId WRITE setOrdenInicialId NOTIFY compraChanged)
    Q_PROPERTY(int articuloInicialId READ articuloInicialId WRITE setArticuloInicialId NOTIFY compraChanged)

    Q_PROPERTY(bool editando READ editando NOTIFY compraChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY formaChanged)
    // The stored purchase (not the form).
    Q_PROPERTY(QString estado READ estado NOTIFY compraChanged)
    Q_PROPERTY(QString solicitada READ solicitada NOTIFY compraChanged)
    Q_PROPERTY(QString pedida READ pedida NOTIFY compraChanged)
    Q_PROPERTY(QString recibida READ recibida NOTIFY compraChanged)
    Q_PROPERTY(QString siguienteTexto READ siguienteTexto NOTIFY compraChanged)
    Q_PROPERTY(QString siguienteIcono READ siguienteIcono NOTIFY compraChanged)
    Q_PROPERTY(bool puedeCancelar READ puedeCancelar NOTIFY compraChanged)
    Q_PROPERTY(bool bloqueada READ bloqueada NOTIFY compraChanged)
    Q_PROPERTY(QString textoWhatsApp READ textoWhatsApp NOTIFY formaChanged)

    // The form.
    Q_PROPERTY(QString descripcion READ descripcion WRITE setDescripcion NOTIFY formaChanged)
    Q_PROPERTY(QString numeroParte READ numeroParte WRITE setNumeroParte NOTIFY formaChanged)
    Q_PROPERTY(double cantidadMilesimas READ cantidadQml WRITE setCantidadQml NOTIFY formaChanged)
    Q_PROPERTY(double costoCentavos READ costoQml WRITE setCostoQml NOTIFY formaChanged)
    Q_PROPERTY(double precioCentavos READ precioQml WRITE setPrecioQml NOTIFY formaChanged)
    Q_PROPERTY(int pagador READ pagador WRITE setPagador NOTIFY formaChanged)
    Q_PROPERTY(int ordenIndice READ ordenIndice WRITE setOrdenIndice NOTIFY formaChanged)
    Q_PROPERTY(int articuloIndice READ articuloIndice WRITE setArticuloIndice NOTIFY formaChanged)
    Q_PROPERTY(int proveedorIndice READ proveedorIndice WRITE setProveedorIndice NOTIFY formaChanged)
    Q_PROPERTY(QString factura MEMBER m_factura NOTIFY formaChanged)
    Q_PROPERTY(QString notas MEMBER m_notas NOTIFY formaChanged)
    Q_PROPERTY(bool conOrden READ conOrden NOTIFY formaChanged)
    Q_PROPERTY(QString tituloPrecio READ tituloPrecio NOTIFY formaChanged)
    Q_PROPERTY(QString pie READ pie NOTIFY formaChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY formaChanged)
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What differs, in the words of the question before leaving
    // (`QueSePierde`): what was typed (an amount too, written back in its
    // field's format), what was chosen, the supplier (also one made with
    // "Nuevo proveedor" and chosen on return).
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)

    // The pickers' texts, "none" first.
    Q_PROPERTY(QStringList ordenes READ ordenes NOTIFY opcionesChanged)
    Q_PROPERTY(QStringList articulos READ articulos NOTIFY opcionesChanged)
    Q_PROPERTY(QStringList proveedores READ proveedores NOTIFY opcionesChanged)
    Q_PROPERTY(QStringList pagadores READ pagadores CONSTANT)

public:
    explicit CompraViewModel(QObject *parent = nullptr);

    qint64 compraId() const { return m_id; }
    void setCompraId(qint64 id);
    int compraIdQml() const { return int(m_id); }
    void setCompraIdQml(int id) { setCompraId(id); }
    int ordenInicialId() const { return int(m_ordenInicialId); }
    void setOrdenInicialId(int id);
    int articuloInicialId() const { return int(m_articuloInicialId); }
    void setArticuloInicialId(int id);
    // Whole thousandths and centavos, as QML numbers (exact below 2^53).
    double cantidadQml() const { return double(m_cantidad.enMilesimas()); }
    void setCantidadQml(double m) { setCantidadMilesimas(entero(m)); }
    double costoQml() const { return double(m_costo.enCentavos()); }
    void setCostoQml(double c) { setCostoCentavos(entero(c)); }
    double precioQml() const { return double(m_precio.enCentavos()); }
    void setPrecioQml(double c) { setPrecioCentavos(entero(c)); }
    bool editando() const { return m_id > 0; }
    QString titulo() const;
    QString estado() const;
    QString solicitada() const;
    QString pedida() const;
    QString recibida() const;
    QString siguienteTexto() const;
    QString siguienteIcono() const;
    bool puedeCancelar() const;
    bool bloqueada() const;
    QString textoWhatsApp() const;

    QString descripcion() const { return m_descripcion; }
    void setDescripcion(const QString &t);
    QString numeroParte() const { return m_numeroParte; }
    void setNumeroParte(const QString &t);
    qint64 cantidadMilesimas() const { return m_cantidad.enMilesimas(); }
    void setCantidadMilesimas(qint64 m);
    qint64 costoCentavos() const { return m_costo.enCentavos(); }
    void setCostoCentavos(qint64 c);
    qint64 precioCentavos() const { return m_precio.enCentavos(); }
    void setPrecioCentavos(qint64 c);
    int pagador() const { return int(m_pagador); }
    void setPagador(int p);
    int ordenIndice() const;
    void setOrdenIndice(int i);
    int articuloIndice() const;
    void setArticuloIndice(int i);
    int proveedorIndice() const;
    void setProveedorIndice(int i);
    bool conOrden() const { return m_ordenId.has_value(); }
    QString tituloPrecio() const;
    QString pie() const;
    bool puedeGuardar() const;

    QStringList ordenes() const;
    QStringList articulos() const;
    QStringList proveedores() const;
    QStringList pagadores() const;

    // For code and tests: the chosen records.
    std::optional<qint64> ordenElegida() const { return m_ordenId; }
    std::optional<qint64> articuloElegido() const { return m_articuloId; }
    std::optional<qint64> proveedorElegido() const { return m_proveedorId; }
    void elegirOrden(std::optional<qint64> id);
    void elegirArticulo(std::optional<qint64> id);
    Q_INVOKABLE void elegirProveedor(qint64 id);

    // The values proposed when the form comes up, once per form.
    Q_INVOKABLE void cargar();
    // Writes the form to the purchase (a new one is inserted, "Por pedir").
    // False on failure, with "No se pudo guardar…" in `error`; nothing is lost.
    Q_INVOKABLE bool guardar();
    // The form holds input not saved: it differs from the purchase as it was
    // opened (or last saved).
    bool cambiosSinGuardar() const;
    QStringList queSinGuardar() const;
    // Saves and moves the purchase to the state its button offers, in one
    // transaction; a second click finds it already there and does nothing.
    Q_INVOKABLE bool marcar();
    // Saves, then hands the supplier's WhatsApp link to the desktop; only when
    // that worked is the purchase marked "Pedida".
    Q_INVOKABLE bool pedirPorWhatsApp();
    // Moves the purchase to "Cancelada" (the screen asked first); the form's
    // edits are not saved.
    Q_INVOKABLE bool cancelarCompra();

signals:
    void cambiosSinGuardarChanged();
    void compraChanged();
    void formaChanged();
    void opcionesChanged();

protected:
    void recargar() override;

private:
    static qint64 entero(double v);
    void escribirEn(Compra &c, const std::optional<Compra> &guardada) const;
    void guardarDentro();
    void leerGuardada();
    bool bloqueadaSegun(const Compra &c) const;
    // What the user can change, to tell whether anything was (a text by what
    // it holds without the blanks at its ends).
    using Formulario = std::tuple<QString, QString, Cantidad, Dinero, Dinero, Pagador, std::optional<qint64>,
                                  std::optional<qint64>, std::optional<qint64>, QString, QString>;
    Formulario formulario() const;
    Formulario m_formularioGuardado;

    qint64 m_id = 0;
    qint64 m_nuevoId = 0;
    qint64 m_ordenInicialId = 0;
    qint64 m_articuloInicialId = 0;
    bool m_cargado = false;
    std::optional<Compra> m_guardada;

    QString m_descripcion, m_numeroParte, m_factura, m_notas;
    Cantidad m_cantidad = Cantidad::unidades(1);
    Dinero m_costo, m_precio;
    Pagador m_pagador = Pagador::cliente;
    std::optional<qint64> m_ordenId, m_articuloId, m_proveedorId;

    QList<Orden> m_ordenes; // all orders, newest folio first
    QList<ArticuloAlmacen> m_articulos;
    QList<Proveedor> m_proveedores;
    QList<Orden> disponibles() const;
};

} // namespace Varteko
