#pragma once

#include "Dinero.h"
#include "Enumeraciones.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Varteko {

// The records of the workshop's store. `id` is the store's integer key (0 for a
// record not stored yet); links are the keys of the linked records. Enumerated
// values are kept as their stored titles; the typed readers apply the fallback
// without touching the text, so an unknown title is saved back unchanged.

struct Orden
{
    qint64 id = 0;
    qint64 folio = 0;
    QString claveApp;
    bool deAgencia = false;
    QDateTime fechaRecepcion;
    QString tipoRaw;
    QString estadoRaw = QStringLiteral("Recibido");
    std::optional<QDateTime> fechaEstado;
    std::optional<QDateTime> fechaEstadoReclamo;
    QString clienteNombre, clienteTelefono, clienteCorreo;
    QString marca, modelo, anio, version, color, placas, vin;
    qint64 kmRecepcion = 0;
    double gasolina = 0.5;
    QString fallaReportada;
    QStringList inventario;
    QString objetosPersonales, danosVisibles;
    std::optional<QDateTime> fechaPromesa;
    QString diagnostico;
    Dinero presupuesto;
    QString certificadoTavri, numeroReclamo;
    QString estadoReclamoRaw = QStringLiteral("Sin reportar");
    Dinero montoAutorizado;
    std::optional<QByteArray> firmaRecepcion, firmaEntrega;
    std::optional<QDateTime> fechaEntrega;
    std::optional<qint64> kmEntrega;
    QString trabajosRealizados;
    Dinero totalCobrado;
    QString recibioNombre;
    QStringList checklistEntrega;
    std::optional<qint64> tecnicoId;

    // A new order: now as reception time, the kind's title, "Recibido".
    static Orden nueva(qint64 folio, TipoServicio tipo, const QDateTime &ahora = QDateTime::currentDateTimeUtc());

    TipoServicio tipo() const { return leerTitulo<TipoServicio>(tipoRaw); }
    EstadoOrden estado() const { return leerTitulo<EstadoOrden>(estadoRaw); }
    EstadoReclamo estadoReclamo() const { return leerTitulo<EstadoReclamo>(estadoReclamoRaw); }
    // Stamps the date only when the state changes; always stores the title.
    void setEstado(EstadoOrden nuevo, const QDateTime &ahora = QDateTime::currentDateTimeUtc());
    void setEstadoReclamo(EstadoReclamo nuevo, const QDateTime &ahora = QDateTime::currentDateTimeUtc());
    // Make, model and year, the non-empty ones joined by one space.
    QString nombreVehiculo() const;
};

struct Foto
{
    qint64 id = 0;
    QByteArray datos;
    QDateTime fecha;
    QString categoriaRaw = QStringLiteral("Condiciones generales al llegar");
    QString claveApp;
    std::optional<qint64> ordenId;
    std::optional<qint64> piezaId;

    static Foto nueva(QByteArray datos, CategoriaFoto categoria, const QDateTime &ahora = QDateTime::currentDateTimeUtc());
    CategoriaFoto categoria() const { return leerTitulo<CategoriaFoto>(categoriaRaw); }
};

struct PiezaCambiada
{
    qint64 id = 0;
    QString nombre;
    QString numeroParte;
    qint64 cantidad = 1;
    QDateTime fecha;
    std::optional<qint64> ordenId;

    QString descripcion() const;
};

struct Aviso
{
    qint64 id = 0;
    QDateTime fecha;
    QString estado;
    QString mensaje;
    std::optional<qint64> ordenId;
};

struct Proveedor
{
    qint64 id = 0;
    QString nombre, contacto, telefono, notas;
};

struct Tecnico
{
    qint64 id = 0;
    QString nombre, telefono;
    Dinero costoHora;
    bool activo = true;
};

struct ArticuloAlmacen
{
    qint64 id = 0;
    QString nombre;
    QString codigo;
    QString unidad;
    Cantidad existencia;
    Cantidad minimo;
    Dinero costoUnitario;
    Dinero precioVenta;

    bool bajoMinimo() const { return existencia <= minimo; }
};

struct MovimientoAlmacen
{
    qint64 id = 0;
    QDateTime fecha;
    Cantidad cantidad;
    Dinero costoUnitario;
    Dinero precioUnitario;
    QString pagadorRaw = QStringLiteral("Cliente");
    QString nota;
    std::optional<qint64> articuloId;
    std::optional<qint64> ordenId;
};

struct Compra
{
    qint64 id = 0;
    QString descripcion;
    QString numeroParte;
    Cantidad cantidad;
    Dinero costoUnitario;
    Dinero precioUnitario;
    QString estadoRaw = QStringLiteral("Por pedir");
    QString pagadorRaw = QStringLiteral("Cliente");
    QString facturaProveedor;
    QString notas;
    QDateTime fechaSolicitud;
    std::optional<QDateTime> fechaPedido;
    std::optional<QDateTime> fechaRecepcion;
    std::optional<qint64> ordenId;
    std::optional<qint64> proveedorId;
    std::optional<qint64> articuloId;

    EstadoCompra estado() const { return leerTitulo<EstadoCompra>(estadoRaw); }
    Dinero costoTotal() const { return importeLinea(cantidad, costoUnitario); }
    // The next state the purchase screens offer, if any.
    std::optional<EstadoCompra> siguienteEstado() const;
};

struct TrabajoManoObra
{
    qint64 id = 0;
    QDateTime fecha;
    QString descripcion;
    Cantidad horas;
    Dinero tarifaHora;
    Dinero costoHora;
    QString pagadorRaw = QStringLiteral("Cliente");
    std::optional<qint64> tecnicoId;
    std::optional<qint64> ordenId;
};

struct Pago
{
    qint64 id = 0;
    QDateTime fecha;
    Dinero monto;
    QString metodoRaw = QStringLiteral("Efectivo");
    QString pagadorRaw = QStringLiteral("Cliente");
    QString referencia;
    std::optional<qint64> ordenId;

    MetodoPago metodo() const { return leerTitulo<MetodoPago>(metodoRaw); }
};

// A row of the workshop's local vehicle catalogue, one per (normalised) VIN.
// `pendienteSubir`: local data the workshop server has not accepted yet.
struct Vehiculo
{
    QString vin;
    QString marca, modelo, anio, version, motor, transmision, carroceria, combustible, color, placas;
    QDateTime actualizado = QDateTime::currentDateTimeUtc();
    bool pendienteSubir = true;
};

} // namespace Varteko

// The records hold only implicitly shared Qt values, integers and optionals of
// them: a list of thousands grows by moving its memory, not record by record.
Q_DECLARE_TYPEINFO(Varteko::Orden, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Varteko::Compra, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Varteko::ArticuloAlmacen, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Varteko::MovimientoAlmacen, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Varteko::TrabajoManoObra, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Varteko::Pago, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Varteko::Proveedor, Q_RELOCATABLE_TYPE);
