#pragma once

#include "ErrorTaller.h"
#include "Modelos.h"

#include <QObject>
#include <QHash>
#include <QSqlDatabase>

class QSqlError;

#include <functional>
#include <memory>

namespace Varteko {

// What an order charges one payer and what that payer paid, exact to the
// centavo; empty when a sum does not fit (only a damaged file gets there).
struct TotalesOrden
{
    std::optional<Dinero> venta = Dinero();
    std::optional<Dinero> pagado = Dinero();
};

// One workshop's local store: an SQLite file ("Taller.store") in that
// workshop's own folder. Every change is committed in a transaction and then
// announced with `guardado`; operations that touch several rows re-read what
// they depend on inside their transaction. A failed change is rolled back and
// thrown as an `ErrorTaller` with a Spanish sentence.
class AlmacenTaller : public QObject
{
    Q_OBJECT

public:
    // The schema version this build writes (PRAGMA user_version).
    static constexpr int kVersionEsquema = 3;
    static constexpr qint64 kPrimerFolio = 1001;

    // The folder name of a workshop identifier: the identifier itself when it
    // is plain (letters, digits, '_' and '-', not starting with '-'), else an
    // encoding that cannot climb out of the parent folder. Empty: refused.
    static QString nombreCarpeta(const QString &tallerId);
    // "<base>/talleres/<folder>", created with mode 0700.
    static QString carpetaTaller(const QString &base, const QString &tallerId);

    // Opens (or creates) the store at `ruta`, migrating an older file after
    // copying it aside; a file from a newer version is refused untouched.
    // A quick integrity check runs on every opening. Opened read-only, with
    // `aviso()` saying why: a full or read-only disk (the write-ahead files
    // cannot be created) and damaged pages (pointing to the backup copies).
    static std::unique_ptr<AlmacenTaller> abrir(const QString &ruta, QObject *parent = nullptr);
    // What is wrong with the disk that holds `ruta` (full, read-only, no
    // permission), in one sentence; empty when nothing is known to be wrong.
    static QString problemaDeDisco(const QString &ruta);
    // "No se pudieron abrir los datos del taller: …", the cause SQLite's
    // error stands for, in Spanish.
    static QString noSeAbrieron(const QString &ruta, const QSqlError &error);

    // A handle of its own on the store file at `ruta`, for reading away from
    // the thread of the store's screens: read-only, without migrating or
    // checking the file. It belongs to the thread that opens it (used and
    // destroyed there). Throws `ErrorTaller` when the file cannot be read.
    static std::unique_ptr<AlmacenTaller> abrirParaLeer(const QString &ruta);
    // Runs `lecturas` in one read transaction: every read inside sees the
    // store as it was at the first one. Throws `ErrorTaller`.
    void leerJuntos(const std::function<void()> &lecturas) const;

    bool soloLectura() const { return m_soloLectura; }
    // Why the store is read-only, for the screens; empty when it is not.
    QString aviso() const { return m_aviso; }
    // For tests: creates a store file with the schema up to `version` only.
    static void crearConVersion(const QString &ruta, int version);

    ~AlmacenTaller() override;

    QString ruta() const { return m_ruta; }
    QSqlDatabase db() const;

    // Runs `trabajo` in one transaction and commits it; on any failure rolls
    // back and throws `ErrorTaller` (the failure's own sentence, else `respaldo`).
    // `anunciar` false: bookkeeping that is no change of the workshop's records
    // (the waiting reminders), committed without `guardado`.
    void transaccion(const std::function<void()> &trabajo,
                     const QString &respaldo = QStringLiteral("No se pudieron guardar los cambios."),
                     bool anunciar = true);

    // Called after a commit when taking stock left an article at its minimum
    // (name, stock left, unit).
    std::function<void(const QString &, Cantidad, const QString &)> alQuedarPorSurtir;

    // Orders. A new order gets the next folio from the store's counter (never
    // reused after a delete).
    Orden crearOrden(Orden datos);
    void guardar(Orden &orden);
    std::optional<Orden> orden(qint64 id) const;
    std::optional<Orden> ordenPorFolio(qint64 folio) const;
    // Newest reception first; without the signature images.
    QList<Orden> ordenes() const;
    // The same, with only what an order list shows or searches (folio, dates,
    // kind, states, customer, vehicle, technician, claim number); the other
    // fields keep their defaults.
    QList<Orden> ordenesParaLista() const;
    // The same rows, each read into the order `nueva` hands out, in the same
    // order: for a list that keeps the orders inside its own rows.
    void ordenesParaLista(const std::function<Orden &()> &nueva) const;
    int contarOrdenes() const;
    void eliminarOrden(qint64 id);

    void guardar(Foto &f);
    void guardar(PiezaCambiada &p);
    void guardar(Aviso &a);
    void guardar(Proveedor &p);
    void guardar(Tecnico &t);
    void guardar(ArticuloAlmacen &a);
    void guardar(MovimientoAlmacen &m);
    void guardar(Compra &c);
    void guardar(TrabajoManoObra &t);
    void guardar(Pago &p);
    // Inserts or replaces the catalogue row of `v.vin` (the VIN upper-cased).
    void guardar(const Vehiculo &v);

    QList<Foto> fotosDeOrden(qint64 ordenId) const;
    QList<Foto> fotosDePieza(qint64 piezaId) const;
    QList<PiezaCambiada> piezasDeOrden(qint64 ordenId) const;
    QList<Aviso> avisosDeOrden(qint64 ordenId) const;
    QList<Proveedor> proveedores() const;
    std::optional<Proveedor> proveedor(qint64 id) const;
    QList<Tecnico> tecnicos() const;
    std::optional<Tecnico> tecnico(qint64 id) const;
    QList<ArticuloAlmacen> articulos() const;
    std::optional<ArticuloAlmacen> articulo(qint64 id) const;
    QList<MovimientoAlmacen> movimientosDeOrden(qint64 ordenId) const;
    QList<MovimientoAlmacen> movimientosDeArticulo(qint64 articuloId) const;
    QList<MovimientoAlmacen> movimientos() const;
    QList<Compra> compras() const;
    // The same, newest request first (the purchases tab's order), each read
    // into the purchase `nueva` hands out: for a list that keeps them in its rows.
    void comprasRecientes(const std::function<Compra &()> &nueva) const;
    std::optional<Compra> compra(qint64 id) const;
    QList<Compra> comprasDeOrden(qint64 ordenId) const;
    QList<Compra> comprasDeProveedor(qint64 proveedorId) const;
    // An article's purchases, oldest request first (as `compras`).
    QList<Compra> comprasDeArticulo(qint64 articuloId) const;
    QList<TrabajoManoObra> trabajosDeOrden(qint64 ordenId) const;
    QList<TrabajoManoObra> trabajosDeTecnico(qint64 tecnicoId) const;
    QList<TrabajoManoObra> trabajos() const;
    QList<Pago> pagosDeOrden(qint64 ordenId) const;
    QList<Pago> pagos() const;
    QList<Orden> ordenesDeTecnico(qint64 tecnicoId) const;
    std::optional<Vehiculo> vehiculo(const QString &vin) const;
    // Catalogue rows still to upload, in insertion order.
    QList<Vehiculo> vehiculosPorSubir() const;
    // The row was accepted by the server: no longer pending, unless it was
    // written again after `actualizado` (then the newer data still waits).
    void marcarVehiculoSubido(const QString &vin, const QDateTime &actualizado);

    // Upload bookkeeping, committed without `guardado`. Gives each listed
    // order (or photo) without an app key a new lower-case UUID, in one
    // transaction that re-reads the keys; returns every listed record's key.
    QHash<qint64, QString> asignarClavesOrdenes(const QList<qint64> &ids);
    QHash<qint64, QString> asignarClavesFotos(const QList<qint64> &ids);
    // The dealership flag the server reported (a change of the order: announced).
    void setDeAgencia(qint64 ordenId, bool deAgencia);
    // Every photo's app key by the order it belongs to, directly or through a
    // replaced part (no image bytes read).
    QHash<qint64, QStringList> clavesFotosPorOrden() const;
    // For lists of orders with their totals: by order, what it charges
    // `pagador` (as `CuentaOrden::totalVenta`) and what `pagador` paid, one
    // query per table; an order without lines has no entry.
    QHash<qint64, TotalesOrden> totalesDeOrdenes(Pagador pagador) const;

    void eliminarFoto(qint64 id);
    void eliminarPieza(qint64 id);
    void eliminarAviso(qint64 id);
    void eliminarProveedor(qint64 id);
    void eliminarTecnico(qint64 id);
    void eliminarArticulo(qint64 id);
    void eliminarMovimiento(qint64 id);
    void eliminarCompra(qint64 id);
    void eliminarTrabajo(qint64 id);
    void eliminarPago(qint64 id);

    // Takes stock of an article for an order in one transaction: a movement of
    // minus `cantidad` at the article's current cost and `precio`, the stock
    // lowered. With `existenciaVista`, the stock read inside the transaction
    // must still be that figure (a second click of the same form is refused).
    void usarEnOrden(qint64 articuloId, qint64 ordenId, Cantidad cantidad, Dinero precio, Pagador pagador,
                     std::optional<Cantidad> existenciaVista = std::nullopt);
    // Moves a purchase to `destino` with its side effects (stock entry on
    // receipt, replaced part on installation), in one transaction that
    // re-reads the purchase; moving to the state it already has does nothing.
    void cambiarEstadoCompra(qint64 compraId, EstadoCompra destino);

    // Runs PRAGMA integrity_check; "ok" when sound.
    QString verificarIntegridad() const;

signals:
    // A transaction was committed.
    void guardado();

private:
    explicit AlmacenTaller(QString ruta, QString conexion, QObject *parent);
    // Opens (creating or migrating) the file for writing on `conexion`; throws ErrorTaller.
    static void abrirParaEscribir(const QString &conexion, const QString &ruta);
    // `respaldo`, with what is wrong with the disk when something is.
    QString conMotivoDeDisco(const QString &respaldo) const;
    void eliminarDe(const char *tabla, qint64 id);

    QString m_ruta;
    QString m_conexion;
    bool m_soloLectura = false;
    QString m_motivo;
    QString m_aviso;
    int m_profundidad = 0;
};

} // namespace Varteko
