#include "AlmacenTaller.h"

#include "Cargos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Varteko {

namespace {
constexpr auto kPermisosCarpeta = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto kPermisosArchivo = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QString kNoSeGuardo = QStringLiteral("No se pudieron guardar los cambios del taller.");
const QString kNoSeLeyo = QStringLiteral("No se pudieron leer los datos del taller.");
const QString kOtraVersion = QStringLiteral("Los datos de este taller los guardó una versión más nueva de la aplicación.");

// Each step takes the store from version i to i + 1 (index i).
const QList<QStringList> &migraciones()
{
    static const QList<QStringList> pasos{
        // 1: the workshop's records.
        {
            QStringLiteral("CREATE TABLE tecnico (id INTEGER PRIMARY KEY, nombre TEXT NOT NULL DEFAULT '',"
                           " telefono TEXT NOT NULL DEFAULT '', costoHora INTEGER NOT NULL DEFAULT 0,"
                           " activo INTEGER NOT NULL DEFAULT 1)"),
            QStringLiteral(
                "CREATE TABLE orden (id INTEGER PRIMARY KEY, folio INTEGER NOT NULL UNIQUE,"
                " claveApp TEXT NOT NULL DEFAULT '', deAgencia INTEGER NOT NULL DEFAULT 0,"
                " fechaRecepcion INTEGER NOT NULL, tipoRaw TEXT NOT NULL DEFAULT '',"
                " estadoRaw TEXT NOT NULL DEFAULT 'Recibido', fechaEstado INTEGER, fechaEstadoReclamo INTEGER,"
                " clienteNombre TEXT NOT NULL DEFAULT '', clienteTelefono TEXT NOT NULL DEFAULT '',"
                " clienteCorreo TEXT NOT NULL DEFAULT '', marca TEXT NOT NULL DEFAULT '',"
                " modelo TEXT NOT NULL DEFAULT '', anio TEXT NOT NULL DEFAULT '', version TEXT NOT NULL DEFAULT '',"
                " color TEXT NOT NULL DEFAULT '', placas TEXT NOT NULL DEFAULT '', vin TEXT NOT NULL DEFAULT '',"
                " kmRecepcion INTEGER NOT NULL DEFAULT 0, gasolina REAL NOT NULL DEFAULT 0.5,"
                " fallaReportada TEXT NOT NULL DEFAULT '', inventario TEXT NOT NULL DEFAULT '[]',"
                " objetosPersonales TEXT NOT NULL DEFAULT '', danosVisibles TEXT NOT NULL DEFAULT '',"
                " fechaPromesa INTEGER, diagnostico TEXT NOT NULL DEFAULT '', presupuesto INTEGER NOT NULL DEFAULT 0,"
                " certificadoTavri TEXT NOT NULL DEFAULT '', numeroReclamo TEXT NOT NULL DEFAULT '',"
                " estadoReclamoRaw TEXT NOT NULL DEFAULT 'Sin reportar', montoAutorizado INTEGER NOT NULL DEFAULT 0,"
                " firmaRecepcion BLOB, firmaEntrega BLOB, fechaEntrega INTEGER, kmEntrega INTEGER,"
                " trabajosRealizados TEXT NOT NULL DEFAULT '', totalCobrado INTEGER NOT NULL DEFAULT 0,"
                " recibioNombre TEXT NOT NULL DEFAULT '', checklistEntrega TEXT NOT NULL DEFAULT '[]',"
                " tecnico_id INTEGER REFERENCES tecnico(id) ON DELETE SET NULL)"),
            QStringLiteral("CREATE INDEX orden_tecnico ON orden(tecnico_id)"),
            QStringLiteral("CREATE INDEX orden_recepcion ON orden(fechaRecepcion)"),
            QStringLiteral("CREATE TABLE pieza (id INTEGER PRIMARY KEY, nombre TEXT NOT NULL DEFAULT '',"
                           " numeroParte TEXT NOT NULL DEFAULT '', cantidad INTEGER NOT NULL DEFAULT 1,"
                           " fecha INTEGER NOT NULL, orden_id INTEGER REFERENCES orden(id) ON DELETE CASCADE)"),
            QStringLiteral("CREATE INDEX pieza_orden ON pieza(orden_id)"),
            QStringLiteral("CREATE TABLE foto (id INTEGER PRIMARY KEY, datos BLOB NOT NULL, fecha INTEGER NOT NULL,"
                           " categoriaRaw TEXT NOT NULL DEFAULT 'Condiciones generales al llegar',"
                           " claveApp TEXT NOT NULL DEFAULT '',"
                           " orden_id INTEGER REFERENCES orden(id) ON DELETE CASCADE,"
                           " pieza_id INTEGER REFERENCES pieza(id) ON DELETE CASCADE)"),
            QStringLiteral("CREATE INDEX foto_orden ON foto(orden_id)"),
            QStringLiteral("CREATE INDEX foto_pieza ON foto(pieza_id)"),
            QStringLiteral("CREATE TABLE aviso (id INTEGER PRIMARY KEY, fecha INTEGER NOT NULL,"
                           " estado TEXT NOT NULL DEFAULT '', mensaje TEXT NOT NULL DEFAULT '',"
                           " orden_id INTEGER REFERENCES orden(id) ON DELETE CASCADE)"),
            QStringLiteral("CREATE INDEX aviso_orden ON aviso(orden_id)"),
            QStringLiteral("CREATE TABLE proveedor (id INTEGER PRIMARY KEY, nombre TEXT NOT NULL DEFAULT '',"
                           " contacto TEXT NOT NULL DEFAULT '', telefono TEXT NOT NULL DEFAULT '',"
                           " notas TEXT NOT NULL DEFAULT '')"),
            QStringLiteral("CREATE TABLE articulo (id INTEGER PRIMARY KEY, nombre TEXT NOT NULL DEFAULT '',"
                           " codigo TEXT NOT NULL DEFAULT '', unidad TEXT NOT NULL DEFAULT '',"
                           " existencia INTEGER NOT NULL DEFAULT 0, minimo INTEGER NOT NULL DEFAULT 0,"
                           " costoUnitario INTEGER NOT NULL DEFAULT 0, precioVenta INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE movimiento (id INTEGER PRIMARY KEY, fecha INTEGER NOT NULL,"
                           " cantidad INTEGER NOT NULL, costoUnitario INTEGER NOT NULL DEFAULT 0,"
                           " precioUnitario INTEGER NOT NULL DEFAULT 0, pagadorRaw TEXT NOT NULL DEFAULT 'Cliente',"
                           " nota TEXT NOT NULL DEFAULT '',"
                           " articulo_id INTEGER REFERENCES articulo(id) ON DELETE CASCADE,"
                           " orden_id INTEGER REFERENCES orden(id) ON DELETE SET NULL)"),
            QStringLiteral("CREATE INDEX movimiento_articulo ON movimiento(articulo_id)"),
            QStringLiteral("CREATE INDEX movimiento_orden ON movimiento(orden_id)"),
            QStringLiteral("CREATE TABLE compra (id INTEGER PRIMARY KEY, descripcion TEXT NOT NULL DEFAULT '',"
                           " numeroParte TEXT NOT NULL DEFAULT '', cantidad INTEGER NOT NULL DEFAULT 0,"
                           " costoUnitario INTEGER NOT NULL DEFAULT 0, precioUnitario INTEGER NOT NULL DEFAULT 0,"
                           " estadoRaw TEXT NOT NULL DEFAULT 'Por pedir', pagadorRaw TEXT NOT NULL DEFAULT 'Cliente',"
                           " facturaProveedor TEXT NOT NULL DEFAULT '', notas TEXT NOT NULL DEFAULT '',"
                           " fechaSolicitud INTEGER NOT NULL, fechaPedido INTEGER, fechaRecepcion INTEGER,"
                           " orden_id INTEGER REFERENCES orden(id) ON DELETE SET NULL,"
                           " proveedor_id INTEGER REFERENCES proveedor(id) ON DELETE SET NULL,"
                           " articulo_id INTEGER REFERENCES articulo(id) ON DELETE SET NULL)"),
            QStringLiteral("CREATE INDEX compra_orden ON compra(orden_id)"),
            QStringLiteral("CREATE INDEX compra_proveedor ON compra(proveedor_id)"),
            QStringLiteral("CREATE INDEX compra_articulo ON compra(articulo_id)"),
            QStringLiteral("CREATE TABLE trabajo (id INTEGER PRIMARY KEY, fecha INTEGER NOT NULL,"
                           " descripcion TEXT NOT NULL DEFAULT '', horas INTEGER NOT NULL DEFAULT 0,"
                           " tarifaHora INTEGER NOT NULL DEFAULT 0, costoHora INTEGER NOT NULL DEFAULT 0,"
                           " pagadorRaw TEXT NOT NULL DEFAULT 'Cliente',"
                           " tecnico_id INTEGER REFERENCES tecnico(id) ON DELETE SET NULL,"
                           " orden_id INTEGER REFERENCES orden(id) ON DELETE CASCADE)"),
            QStringLiteral("CREATE INDEX trabajo_tecnico ON trabajo(tecnico_id)"),
            QStringLiteral("CREATE INDEX trabajo_orden ON trabajo(orden_id)"),
            QStringLiteral("CREATE TABLE pago (id INTEGER PRIMARY KEY, fecha INTEGER NOT NULL,"
                           " monto INTEGER NOT NULL DEFAULT 0, metodoRaw TEXT NOT NULL DEFAULT 'Efectivo',"
                           " pagadorRaw TEXT NOT NULL DEFAULT 'Cliente', referencia TEXT NOT NULL DEFAULT '',"
                           " orden_id INTEGER REFERENCES orden(id) ON DELETE CASCADE)"),
            QStringLiteral("CREATE INDEX pago_orden ON pago(orden_id)"),
            // The folio counter: only ever grows, so a deleted order's folio is never given again.
            QStringLiteral("CREATE TABLE contador (clave TEXT PRIMARY KEY, valor INTEGER NOT NULL)"),
        },
        // 2: the local vehicle catalogue and the reminders waiting to be shown.
        {
            QStringLiteral("CREATE TABLE vehiculo (vin TEXT PRIMARY KEY, marca TEXT NOT NULL DEFAULT '',"
                           " modelo TEXT NOT NULL DEFAULT '', anio TEXT NOT NULL DEFAULT '',"
                           " version TEXT NOT NULL DEFAULT '', color TEXT NOT NULL DEFAULT '',"
                           " porSubir INTEGER NOT NULL DEFAULT 1)"),
            QStringLiteral("CREATE TABLE recordatorio (id TEXT PRIMARY KEY, fecha INTEGER NOT NULL,"
                           " titulo TEXT NOT NULL, cuerpo TEXT NOT NULL, destino TEXT NOT NULL DEFAULT '{}')"),
            QStringLiteral("CREATE INDEX recordatorio_fecha ON recordatorio(fecha)"),
        },
        // 3: the catalogue's mechanical data, plates and time of the last local write.
        {
            QStringLiteral("ALTER TABLE vehiculo ADD COLUMN motor TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE vehiculo ADD COLUMN transmision TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE vehiculo ADD COLUMN carroceria TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE vehiculo ADD COLUMN combustible TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE vehiculo ADD COLUMN placas TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE vehiculo ADD COLUMN actualizado INTEGER NOT NULL DEFAULT 0"),
        },
    };
    return pasos;
}

QVariant aSql(const QDateTime &d)
{
    return d.isValid() ? QVariant(d.toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong));
}
QVariant aSql(const std::optional<QDateTime> &d)
{
    return d && d->isValid() ? QVariant(d->toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong));
}
QVariant aSql(const std::optional<qint64> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong));
}
QVariant aSql(const std::optional<QByteArray> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QByteArray));
}
QVariant aSql(const QStringList &l)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(l)).toJson(QJsonDocument::Compact));
}

QStringList listaDe(const QString &texto)
{
    QStringList r;
    if (texto.isEmpty() || texto == QLatin1String("[]"))
        return r;
    for (const QJsonValue &x : QJsonDocument::fromJson(texto.toUtf8()).array())
        r.append(x.toString());
    return r;
}

void ejecutar(QSqlQuery &q)
{
    if (!q.exec())
        throw ErrorTaller(kNoSeGuardo);
}

QSqlQuery preparar(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErrorTaller(kNoSeLeyo);
    for (const QVariant &v : valores) {
        // A null text is stored as the empty text; absent values are typed nulls.
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            q.addBindValue(QStringLiteral(""));
        else
            q.addBindValue(v);
    }
    return q;
}

QSqlQuery leer(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q = preparar(db, sql, valores);
    if (!q.exec())
        throw ErrorTaller(kNoSeLeyo);
    return q;
}

// Reads go straight to the connection's SQLite handle: a list of thousands of
// rows would otherwise pay a QVariant per value. Writes keep QSqlQuery.
sqlite3 *manejador(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// The titles of an enumeration with their UTF-8 bytes, to recognise a stored title.
template<typename E>
const QList<std::pair<QByteArray, QString>> &titulosUtf8()
{
    static const QList<std::pair<QByteArray, QString>> t = [] {
        QList<std::pair<QByteArray, QString>> r;
        for (const E e : todos<E>()) {
            const QString s = titulo(e);
            r.append({s.toUtf8(), s});
        }
        return r;
    }();
    return t;
}

// One read statement and its current row; any failure throws the read error.
class Fila
{
public:
    Fila(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
    {
        sqlite3 *h = manejador(db);
        const QByteArray texto = sql.toUtf8();
        if (!h || sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &m_st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_st);
            throw ErrorTaller(kNoSeLeyo);
        }
        int i = 0;
        for (const QVariant &v : valores) {
            ++i;
            int rc = SQLITE_OK;
            if (v.isNull()) {
                rc = sqlite3_bind_null(m_st, i);
            } else if (v.typeId() == QMetaType::QString) {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(m_st, i, v.toDouble());
            } else {
                rc = sqlite3_bind_int64(m_st, i, v.toLongLong());
            }
            if (rc != SQLITE_OK) {
                sqlite3_finalize(m_st);
                throw ErrorTaller(kNoSeLeyo);
            }
        }
    }
    ~Fila() { sqlite3_finalize(m_st); }
    Fila(Fila &&o) noexcept : m_st(std::exchange(o.m_st, nullptr)) {}
    Fila &operator=(Fila &&o) noexcept
    {
        std::swap(m_st, o.m_st);
        return *this;
    }

    // Runs the statement again from the start with its one parameter set to `valor`.
    void ligar(qint64 valor)
    {
        sqlite3_reset(m_st);
        if (sqlite3_bind_int64(m_st, 1, valor) != SQLITE_OK)
            throw ErrorTaller(kNoSeLeyo);
    }

    bool siguiente()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw ErrorTaller(kNoSeLeyo);
    }
    bool nulo(int c) const { return sqlite3_column_type(m_st, c) == SQLITE_NULL; }
    qint64 entero(int c) const { return sqlite3_column_int64(m_st, c); }
    double real(int c) const { return sqlite3_column_double(m_st, c); }
    QString texto(int c) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_st, c)) : QString();
    }
    // A stored title of `E`: the same text, shared with the title itself when it
    // is one (thousands of rows then hold one string, not one each).
    template<typename E>
    QString titulo(int c) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
        if (!p)
            return QString();
        const int n = sqlite3_column_bytes(m_st, c);
        for (const auto &[bytes, texto] : titulosUtf8<E>())
            if (bytes.size() == n && std::memcmp(bytes.constData(), p, size_t(n)) == 0)
                return texto;
        return QString::fromUtf8(p, n);
    }
    // The text equals `ascii` byte for byte (a stored title, a payer).
    bool textoEs(int c, std::string_view ascii) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
        return p && std::string_view(p, size_t(sqlite3_column_bytes(m_st, c))) == ascii;
    }
    std::optional<QByteArray> bytesOpt(int c) const
    {
        if (nulo(c))
            return std::nullopt;
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_st, c));
        return QByteArray(p, sqlite3_column_bytes(m_st, c));
    }
    QDateTime fecha(int c) const { return QDateTime::fromMSecsSinceEpoch(entero(c), Qt::UTC); }
    std::optional<QDateTime> fechaOpt(int c) const
    {
        return nulo(c) ? std::nullopt : std::optional(fecha(c));
    }
    std::optional<qint64> enteroOpt(int c) const { return nulo(c) ? std::nullopt : std::optional(entero(c)); }

private:
    sqlite3_stmt *m_st = nullptr;
};

void pragma(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErrorTaller(QStringLiteral("No se pudieron abrir los datos del taller: ") + q.lastError().text());
}

int versionDe(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw ErrorTaller(QStringLiteral("No se pudieron abrir los datos del taller: el archivo no es legible."));
    return q.value(0).toInt();
}

void aplicarMigraciones(QSqlDatabase &db, int desde, int hasta)
{
    for (int v = desde; v < hasta; ++v) {
        if (!db.transaction())
            throw ErrorTaller(QStringLiteral("No se pudieron actualizar los datos del taller."));
        QSqlQuery q(db);
        bool ok = true;
        for (const QString &sql : migraciones().at(v))
            ok = ok && q.exec(sql);
        ok = ok && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
        if (!ok || !db.commit()) {
            db.rollback();
            throw ErrorTaller(QStringLiteral("No se pudieron actualizar los datos del taller."));
        }
    }
}

QString nuevaConexion()
{
    return QStringLiteral("taller-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QSqlDatabase conectar(const QString &conexion, const QString &ruta)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
    db.setDatabaseName(ruta);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    return db;
}

// Column lists and rows of each table.
const QString kColOrdenSinFirmas = QStringLiteral(
    "id, folio, claveApp, deAgencia, fechaRecepcion, tipoRaw, estadoRaw, fechaEstado, fechaEstadoReclamo,"
    " clienteNombre, clienteTelefono, clienteCorreo, marca, modelo, anio, version, color, placas, vin,"
    " kmRecepcion, gasolina, fallaReportada, inventario, objetosPersonales, danosVisibles, fechaPromesa,"
    " diagnostico, presupuesto, certificadoTavri, numeroReclamo, estadoReclamoRaw, montoAutorizado,"
    " fechaEntrega, kmEntrega, trabajosRealizados, totalCobrado, recibioNombre, checklistEntrega, tecnico_id");
const QString kColOrden = kColOrdenSinFirmas + QStringLiteral(", firmaRecepcion, firmaEntrega");

Orden ordenDe(const Fila &q, bool conFirmas)
{
    Orden o;
    int i = 0;
    o.id = q.entero(i++);
    o.folio = q.entero(i++);
    o.claveApp = q.texto(i++);
    o.deAgencia = q.entero(i++) != 0;
    o.fechaRecepcion = q.fecha(i++);
    o.tipoRaw = q.titulo<TipoServicio>(i++);
    o.estadoRaw = q.titulo<EstadoOrden>(i++);
    o.fechaEstado = q.fechaOpt(i++);
    o.fechaEstadoReclamo = q.fechaOpt(i++);
    for (QString *t : {&o.clienteNombre, &o.clienteTelefono, &o.clienteCorreo, &o.marca, &o.modelo, &o.anio,
                       &o.version, &o.color, &o.placas, &o.vin})
        *t = q.texto(i++);
    o.kmRecepcion = q.entero(i++);
    o.gasolina = q.real(i++);
    o.fallaReportada = q.texto(i++);
    o.inventario = listaDe(q.texto(i++));
    o.objetosPersonales = q.texto(i++);
    o.danosVisibles = q.texto(i++);
    o.fechaPromesa = q.fechaOpt(i++);
    o.diagnostico = q.texto(i++);
    o.presupuesto = Dinero::centavos(q.entero(i++));
    o.certificadoTavri = q.texto(i++);
    o.numeroReclamo = q.texto(i++);
    o.estadoReclamoRaw = q.titulo<EstadoReclamo>(i++);
    o.montoAutorizado = Dinero::centavos(q.entero(i++));
    o.fechaEntrega = q.fechaOpt(i++);
    o.kmEntrega = q.enteroOpt(i++);
    o.trabajosRealizados = q.texto(i++);
    o.totalCobrado = Dinero::centavos(q.entero(i++));
    o.recibioNombre = q.texto(i++);
    o.checklistEntrega = listaDe(q.texto(i++));
    o.tecnicoId = q.enteroOpt(i++);
    if (conFirmas) {
        o.firmaRecepcion = q.bytesOpt(i++);
        o.firmaEntrega = q.bytesOpt(i++);
    }
    return o;
}

QVariantList valoresOrden(const Orden &o)
{
    return {o.folio,
            o.claveApp,
            o.deAgencia,
            aSql(o.fechaRecepcion),
            o.tipoRaw,
            o.estadoRaw,
            aSql(o.fechaEstado),
            aSql(o.fechaEstadoReclamo),
            o.clienteNombre,
            o.clienteTelefono,
            o.clienteCorreo,
            o.marca,
            o.modelo,
            o.anio,
            o.version,
            o.color,
            o.placas,
            o.vin,
            o.kmRecepcion,
            o.gasolina,
            o.fallaReportada,
            aSql(o.inventario),
            o.objetosPersonales,
            o.danosVisibles,
            aSql(o.fechaPromesa),
            o.diagnostico,
            o.presupuesto.enCentavos(),
            o.certificadoTavri,
            o.numeroReclamo,
            o.estadoReclamoRaw,
            o.montoAutorizado.enCentavos(),
            aSql(o.fechaEntrega),
            aSql(o.kmEntrega),
            o.trabajosRealizados,
            o.totalCobrado.enCentavos(),
            o.recibioNombre,
            aSql(o.checklistEntrega),
            aSql(o.tecnicoId),
            aSql(o.firmaRecepcion),
            aSql(o.firmaEntrega)};
}

const QString kColFoto = QStringLiteral("id, datos, fecha, categoriaRaw, claveApp, orden_id, pieza_id");
Foto fotoDe(const Fila &q)
{
    Foto f;
    f.id = q.entero(0);
    f.datos = q.bytesOpt(1).value_or(QByteArray());
    f.fecha = q.fecha(2);
    f.categoriaRaw = q.texto(3);
    f.claveApp = q.texto(4);
    f.ordenId = q.enteroOpt(5);
    f.piezaId = q.enteroOpt(6);
    return f;
}
const QString kColPieza = QStringLiteral("id, nombre, numeroParte, cantidad, fecha, orden_id");
PiezaCambiada piezaDe(const Fila &q)
{
    return {q.entero(0), q.texto(1), q.texto(2), q.entero(3),
            q.fecha(4), q.enteroOpt(5)};
}
const QString kColAviso = QStringLiteral("id, fecha, estado, mensaje, orden_id");
Aviso avisoDe(const Fila &q)
{
    return {q.entero(0), q.fecha(1), q.texto(2), q.texto(3),
            q.enteroOpt(4)};
}
const QString kColProveedor = QStringLiteral("id, nombre, contacto, telefono, notas");
Proveedor proveedorDe(const Fila &q)
{
    return {q.entero(0), q.texto(1), q.texto(2), q.texto(3),
            q.texto(4)};
}
const QString kColTecnico = QStringLiteral("id, nombre, telefono, costoHora, activo");
Tecnico tecnicoDe(const Fila &q)
{
    return {q.entero(0), q.texto(1), q.texto(2),
            Dinero::centavos(q.entero(3)), q.entero(4) != 0};
}
const QString kColArticulo =
    QStringLiteral("id, nombre, codigo, unidad, existencia, minimo, costoUnitario, precioVenta");
ArticuloAlmacen articuloDe(const Fila &q)
{
    return {q.entero(0),
            q.texto(1),
            q.texto(2),
            q.texto(3),
            Cantidad::milesimas(q.entero(4)),
            Cantidad::milesimas(q.entero(5)),
            Dinero::centavos(q.entero(6)),
            Dinero::centavos(q.entero(7))};
}
const QString kColMovimiento = QStringLiteral(
    "id, fecha, cantidad, costoUnitario, precioUnitario, pagadorRaw, nota, articulo_id, orden_id");
MovimientoAlmacen movimientoDe(const Fila &q)
{
    return {q.entero(0),
            q.fecha(1),
            Cantidad::milesimas(q.entero(2)),
            Dinero::centavos(q.entero(3)),
            Dinero::centavos(q.entero(4)),
            q.titulo<Pagador>(5),
            q.texto(6),
            q.enteroOpt(7),
            q.enteroOpt(8)};
}
const QString kColCompra = QStringLiteral(
    "id, descripcion, numeroParte, cantidad, costoUnitario, precioUnitario, estadoRaw, pagadorRaw,"
    " facturaProveedor, notas, fechaSolicitud, fechaPedido, fechaRecepcion, orden_id, proveedor_id, articulo_id");
void leerCompra(const Fila &q, Compra &c)
{
    c.id = q.entero(0);
    c.descripcion = q.texto(1);
    c.numeroParte = q.texto(2);
    c.cantidad = Cantidad::milesimas(q.entero(3));
    c.costoUnitario = Dinero::centavos(q.entero(4));
    c.precioUnitario = Dinero::centavos(q.entero(5));
    c.estadoRaw = q.titulo<EstadoCompra>(6);
    c.pagadorRaw = q.titulo<Pagador>(7);
    c.facturaProveedor = q.texto(8);
    c.notas = q.texto(9);
    c.fechaSolicitud = q.fecha(10);
    c.fechaPedido = q.fechaOpt(11);
    c.fechaRecepcion = q.fechaOpt(12);
    c.ordenId = q.enteroOpt(13);
    c.proveedorId = q.enteroOpt(14);
    c.articuloId = q.enteroOpt(15);
}
Compra compraDe(const Fila &q)
{
    Compra c;
    leerCompra(q, c);
    return c;
}
const QString kColTrabajo =
    QStringLiteral("id, fecha, descripcion, horas, tarifaHora, costoHora, pagadorRaw, tecnico_id, orden_id");
TrabajoManoObra trabajoDe(const Fila &q)
{
    return {q.entero(0),
            q.fecha(1),
            q.texto(2),
            Cantidad::milesimas(q.entero(3)),
            Dinero::centavos(q.entero(4)),
            Dinero::centavos(q.entero(5)),
            q.titulo<Pagador>(6),
            q.enteroOpt(7),
            q.enteroOpt(8)};
}
const QString kColPago = QStringLiteral("id, fecha, monto, metodoRaw, pagadorRaw, referencia, orden_id");
Pago pagoDe(const Fila &q)
{
    return {q.entero(0),
            q.fecha(1),
            Dinero::centavos(q.entero(2)),
            q.titulo<MetodoPago>(3),
            q.titulo<Pagador>(4),
            q.texto(5),
            q.enteroOpt(6)};
}

const QString kColVehiculo = QStringLiteral(
    "vin, marca, modelo, anio, version, motor, transmision, carroceria, combustible, color, placas, actualizado,"
    " porSubir");
Vehiculo vehiculoDe(const Fila &q)
{
    Vehiculo v;
    int i = 0;
    for (QString *t : {&v.vin, &v.marca, &v.modelo, &v.anio, &v.version, &v.motor, &v.transmision, &v.carroceria,
                       &v.combustible, &v.color, &v.placas})
        *t = q.texto(i++);
    v.actualizado = q.fecha(i++);
    v.pendienteSubir = q.entero(i++) != 0;
    return v;
}

template<typename T, typename F>
QList<T> todas(const QSqlDatabase &db, const QString &sql, const QVariantList &valores, F de)
{
    Fila q(db, sql, valores);
    QList<T> r;
    // The list grows on its own (QList::reserve would copy every record read so far).
    while (q.siguiente())
        r.append(de(q));
    return r;
}

// Inserts (id 0) or updates the row `id` of `tabla` with `columnas`.
void guardarFila(const QSqlDatabase &db, const char *tabla, qint64 &id, const QStringList &columnas,
                 const QVariantList &valores)
{
    QString sql;
    if (id == 0) {
        QStringList marcas(columnas.size(), QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QLatin1String(tabla), columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    } else {
        QStringList asignaciones;
        for (const QString &c : columnas)
            asignaciones.append(c + QStringLiteral(" = ?"));
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                  .arg(QLatin1String(tabla), asignaciones.join(QLatin1Char(',')));
    }
    QSqlQuery q = preparar(db, sql, valores);
    if (id != 0)
        q.addBindValue(id);
    ejecutar(q);
    if (id == 0)
        id = q.lastInsertId().toLongLong();
    else if (q.numRowsAffected() != 1)
        throw ErrorTaller(QStringLiteral("El registro ya no existe; vuelve a abrir la lista."));
}

QStringList columnas(const QString &lista)
{
    QStringList r = lista.split(QLatin1Char(','));
    for (QString &c : r)
        c = c.trimmed();
    r.removeFirst(); // id
    return r;
}
} // namespace

QString AlmacenTaller::nombreCarpeta(const QString &tallerId)
{
    if (tallerId.isEmpty())
        throw ErrorTaller(QStringLiteral("La cuenta del taller no tiene identificador."));
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_-]{0,63}$"));
    if (simple.match(tallerId).hasMatch())
        return tallerId;
    // Anything else: a digest, so that "..", "/" or odd bytes never reach the path.
    return QStringLiteral("x-")
        + QString::fromLatin1(QCryptographicHash::hash(tallerId.toUtf8(), QCryptographicHash::Sha256).toHex().left(40));
}

QString AlmacenTaller::carpetaTaller(const QString &base, const QString &tallerId)
{
    const QString talleres = base + QStringLiteral("/talleres");
    const QString carpeta = talleres + QLatin1Char('/') + nombreCarpeta(tallerId);
    QDir().mkpath(carpeta);
    QFile::setPermissions(talleres, kPermisosCarpeta);
    QFile::setPermissions(carpeta, kPermisosCarpeta);
    return carpeta;
}

void AlmacenTaller::crearConVersion(const QString &ruta, int version)
{
    const QString conexion = nuevaConexion();
    {
        QSqlDatabase db = conectar(conexion, ruta);
        if (!db.open())
            throw ErrorTaller(kNoSeGuardo);
        aplicarMigraciones(db, 0, version);
        db.close();
    }
    QSqlDatabase::removeDatabase(conexion);
}

QString AlmacenTaller::problemaDeDisco(const QString &ruta)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    const QByteArray c = QFile::encodeName(carpeta);
    struct statvfs disco{};
    if (::statvfs(c.constData(), &disco) == 0) {
        if (disco.f_flag & ST_RDONLY)
            return QStringLiteral("El disco donde están los datos del taller es de sólo lectura.");
        // Less than what SQLite needs for its write-ahead files and a few pages.
        if (quint64(disco.f_bavail) * disco.f_frsize < 1024 * 1024)
            return QStringLiteral("El disco donde están los datos del taller está lleno; libera espacio.");
    }
    if (::access(c.constData(), W_OK) != 0
        || (QFileInfo::exists(ruta) && ::access(QFile::encodeName(ruta).constData(), W_OK) != 0))
        return errno == EROFS ? QStringLiteral("El disco donde están los datos del taller es de sólo lectura.")
                              : QStringLiteral("No hay permiso para escribir en la carpeta de los datos del taller.");
    return {};
}

namespace {
// The copies the migrations keep beside the store, in a sentence.
QString textoRespaldos(const QString &ruta)
{
    const QFileInfo info(ruta);
    const QStringList copias =
        QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".v*.bak")}, QDir::Files, QDir::Name);
    if (copias.isEmpty())
        return QStringLiteral("No hay copias de respaldo de versiones anteriores en %1.").arg(info.absolutePath());
    return QStringLiteral("Las copias que se guardan antes de cada actualización están en %1: %2.")
        .arg(info.absolutePath(), copias.join(QStringLiteral(", ")));
}

// Opens `ruta` for reading only, without creating its write-ahead files:
// through them when they are there (they hold the last changes), else as an
// immutable file.
void abrirSoloLectura(const QString &conexion, const QString &ruta)
{
    for (const bool inmutable : {false, true}) {
        if (!inmutable && !QFileInfo::exists(ruta + QStringLiteral("-shm")))
            continue;
        QSqlDatabase db = QSqlDatabase::database(conexion, false);
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        db.setDatabaseName(QStringLiteral("file:")
                           + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(ruta).absoluteFilePath(), "/"))
                           + (inmutable ? QStringLiteral("?immutable=1") : QStringLiteral("?mode=ro")));
        if (!db.open())
            continue;
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) && q.next())
            return;
    }
    throw ErrorTaller(QStringLiteral("No se pudieron abrir los datos del taller para leerlos."));
}

// "ok" or the first problem PRAGMA quick_check finds (its pages only, no index
// contents: fast enough for every opening).
QString revisionRapida(const QString &conexion)
{
    QSqlQuery q(QSqlDatabase::database(conexion, false));
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
        return q.lastError().text();
    return q.value(0).toString();
}
} // namespace

std::unique_ptr<AlmacenTaller> AlmacenTaller::abrir(const QString &ruta, QObject *parent)
{
    // The file exists (mode 0600) before SQLite opens it; its journal files take its mode.
    if (!QFileInfo::exists(ruta)) {
        QFile nuevo(ruta);
        if (!nuevo.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPermisosArchivo)) {
            const QString disco = problemaDeDisco(ruta);
            throw ErrorTaller(QStringLiteral("No se pudo crear el archivo de datos del taller.")
                              + (disco.isEmpty() ? QString() : QLatin1Char(' ') + disco));
        }
    }
    QFile::setPermissions(ruta, kPermisosArchivo);

    const QString conexion = nuevaConexion();
    QString motivo;
    QString aviso;
    try {
        try {
            abrirParaEscribir(conexion, ruta);
        } catch (const ErrorTaller &e) {
            // A full or read-only disk: SQLite cannot create the write-ahead
            // files (nor migrate); what is stored is still shown.
            const QString disco = problemaDeDisco(ruta);
            if (disco.isEmpty() || e.descripcion().startsWith(kOtraVersion))
                throw ErrorTaller(e.descripcion().startsWith(kOtraVersion)
                                      ? e.descripcion()
                                      : e.descripcion() + QLatin1Char(' ') + textoRespaldos(ruta));
            abrirSoloLectura(conexion, ruta);
            QSqlDatabase db = QSqlDatabase::database(conexion, false);
            const int version = versionDe(db);
            if (version == 0)
                throw ErrorTaller(QStringLiteral("No se pudo crear el archivo de datos del taller. ") + disco);
            if (version != kVersionEsquema)
                throw ErrorTaller(disco + QStringLiteral(" Los datos del taller necesitan actualizarse y para eso "
                                                         "hay que poder escribir en el disco."));
            motivo = disco;
            aviso = QStringLiteral("Sólo lectura. ") + disco
                  + QStringLiteral(" Puedes consultar las órdenes, pero no se guardará ningún cambio hasta que se resuelva.");
        }
        const QString revision = revisionRapida(conexion);
        if (revision != QLatin1String("ok")) {
            motivo = QStringLiteral("Los datos del taller están dañados.");
            aviso = QStringLiteral("Los datos del taller están dañados; se abrieron sólo para consultarlos, sin "
                                   "guardar cambios, para no dañarlos más. ")
                  + textoRespaldos(ruta);
        }
    } catch (...) {
        QSqlDatabase::removeDatabase(conexion);
        throw;
    }
    std::unique_ptr<AlmacenTaller> almacen(new AlmacenTaller(ruta, conexion, parent));
    almacen->m_soloLectura = !motivo.isEmpty();
    almacen->m_motivo = motivo;
    almacen->m_aviso = aviso;
    return almacen;
}

std::unique_ptr<AlmacenTaller> AlmacenTaller::abrirParaLeer(const QString &ruta)
{
    const QString conexion = nuevaConexion();
    try {
        QSqlDatabase db = conectar(conexion, ruta);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open() || versionDe(db) != kVersionEsquema) {
            db.close();
            throw ErrorTaller(kNoSeLeyo);
        }
    } catch (...) {
        QSqlDatabase::removeDatabase(conexion);
        throw;
    }
    std::unique_ptr<AlmacenTaller> lector(new AlmacenTaller(ruta, conexion, nullptr));
    lector->m_soloLectura = true;
    lector->m_motivo = QStringLiteral("Esta copia de los datos del taller sólo se lee.");
    return lector;
}

void AlmacenTaller::leerJuntos(const std::function<void()> &lecturas) const
{
    QSqlDatabase base = db();
    QSqlQuery inicio(base);
    if (!inicio.exec(QStringLiteral("BEGIN")))
        throw ErrorTaller(kNoSeLeyo);
    try {
        lecturas();
    } catch (...) {
        QSqlQuery fin(base);
        fin.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    QSqlQuery fin(base);
    fin.exec(QStringLiteral("COMMIT"));
}

void AlmacenTaller::abrirParaEscribir(const QString &conexion, const QString &ruta)
{
    {
        QSqlDatabase db = conectar(conexion, ruta);
        if (!db.open())
            throw ErrorTaller(QStringLiteral("No se pudieron abrir los datos del taller: ") + db.lastError().text());
        // Read the version before anything writes to the file.
        const int version = versionDe(db);
        if (version > kVersionEsquema) {
            db.close();
            throw ErrorTaller(kOtraVersion + QStringLiteral(" Actualiza la aplicación para abrirlos; no se modificó nada."));
        }
        pragma(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        pragma(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        pragma(db, QStringLiteral("PRAGMA synchronous = FULL"));
        if (version > 0 && version < kVersionEsquema) {
            // An older file is copied aside before it is migrated.
            pragma(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            const QString copia = ruta + QStringLiteral(".v%1.bak").arg(version);
            QFile::remove(copia);
            if (!QFile::copy(ruta, copia))
                throw ErrorTaller(QStringLiteral("No se pudo respaldar el archivo de datos antes de actualizarlo."));
            QFile::setPermissions(copia, kPermisosArchivo);
        }
        aplicarMigraciones(db, version, kVersionEsquema);
        for (const QString &extra : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFileInfo::exists(ruta + extra))
                QFile::setPermissions(ruta + extra, kPermisosArchivo);
    }
}

AlmacenTaller::AlmacenTaller(QString ruta, QString conexion, QObject *parent)
    : QObject(parent), m_ruta(std::move(ruta)), m_conexion(std::move(conexion))
{
}

AlmacenTaller::~AlmacenTaller()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_conexion, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_conexion);
}

QSqlDatabase AlmacenTaller::db() const
{
    return QSqlDatabase::database(m_conexion, false);
}

void AlmacenTaller::transaccion(const std::function<void()> &trabajo, const QString &respaldo, bool anunciar)
{
    if (m_profundidad > 0) {
        ++m_profundidad;
        try {
            trabajo();
        } catch (...) {
            --m_profundidad;
            throw;
        }
        --m_profundidad;
        return;
    }
    if (m_soloLectura)
        throw ErrorTaller(respaldo + QLatin1Char(' ') + m_motivo);
    QSqlDatabase base = db();
    QSqlQuery inicio(base);
    if (!inicio.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw ErrorTaller(conMotivoDeDisco(respaldo));
    m_profundidad = 1;
    try {
        trabajo();
        QSqlQuery fin(base);
        if (!fin.exec(QStringLiteral("COMMIT")))
            throw ErrorTaller(conMotivoDeDisco(respaldo));
    } catch (...) {
        m_profundidad = 0;
        QSqlQuery deshacer(base);
        deshacer.exec(QStringLiteral("ROLLBACK"));
        throw ErrorTaller(describirErrorTaller(std::current_exception(), conMotivoDeDisco(respaldo)));
    }
    m_profundidad = 0;
    if (anunciar)
        emit guardado();
}

Orden AlmacenTaller::crearOrden(Orden datos)
{
    transaccion([&] {
        QSqlDatabase base = db();
        QSqlQuery c = leer(base, QStringLiteral("SELECT valor FROM contador WHERE clave = 'folio'"));
        qint64 siguiente = c.next() ? c.value(0).toLongLong() : kPrimerFolio;
        QSqlQuery m = leer(base, QStringLiteral("SELECT MAX(folio) FROM orden"));
        if (m.next() && !m.value(0).isNull())
            siguiente = std::max(siguiente, m.value(0).toLongLong() + 1);
        siguiente = std::max(siguiente, kPrimerFolio);
        datos.id = 0;
        datos.folio = siguiente;
        guardar(datos);
        QSqlQuery u = preparar(base,
                               QStringLiteral("INSERT INTO contador (clave, valor) VALUES ('folio', ?)"
                                              " ON CONFLICT(clave) DO UPDATE SET valor = excluded.valor"),
                               {siguiente + 1});
        ejecutar(u);
    });
    return datos;
}

void AlmacenTaller::guardar(Orden &orden)
{
    if (!orden.fechaRecepcion.isValid())
        throw ErrorTaller(QStringLiteral("La orden no tiene fecha de recepción."));
    if (!std::isfinite(orden.gasolina) || orden.gasolina < 0 || orden.gasolina > 1)
        throw ErrorTaller(QStringLiteral("El nivel de gasolina debe estar entre vacío y lleno."));
    transaccion([&] {
        QStringList cols = columnas(kColOrden);
        guardarFila(db(), "orden", orden.id, cols, valoresOrden(orden));
    });
}

std::optional<Orden> AlmacenTaller::orden(qint64 id) const
{
    Fila q(db(), QStringLiteral("SELECT %1 FROM orden WHERE id = ?").arg(kColOrden), {id});
    if (!q.siguiente())
        return std::nullopt;
    return ordenDe(q, true);
}

std::optional<Orden> AlmacenTaller::ordenPorFolio(qint64 folio) const
{
    Fila q(db(), QStringLiteral("SELECT %1 FROM orden WHERE folio = ?").arg(kColOrden), {folio});
    if (!q.siguiente())
        return std::nullopt;
    return ordenDe(q, true);
}

QList<Orden> AlmacenTaller::ordenes() const
{
    return todas<Orden>(db(),
                        QStringLiteral("SELECT %1 FROM orden ORDER BY fechaRecepcion DESC, id DESC")
                            .arg(kColOrdenSinFirmas),
                        {}, [](const Fila &q) { return ordenDe(q, false); });
}

QList<Orden> AlmacenTaller::ordenesDeTecnico(qint64 tecnicoId) const
{
    return todas<Orden>(db(),
                        QStringLiteral("SELECT %1 FROM orden WHERE tecnico_id = ? ORDER BY folio")
                            .arg(kColOrdenSinFirmas),
                        {tecnicoId}, [](const Fila &q) { return ordenDe(q, false); });
}

QList<Orden> AlmacenTaller::ordenesParaLista() const
{
    QList<Orden> r;
    r.reserve(contarOrdenes());
    ordenesParaLista([&]() -> Orden & { return r.emplace_back(); });
    return r;
}

void AlmacenTaller::ordenesParaLista(const std::function<Orden &()> &nueva) const
{
    Fila q(db(), QStringLiteral("SELECT id, folio, fechaRecepcion, tipoRaw, estadoRaw, fechaEstado, estadoReclamoRaw,"
                                " fechaEstadoReclamo, clienteNombre, clienteTelefono, marca, modelo, anio, placas, vin,"
                                " fechaPromesa, tecnico_id, numeroReclamo FROM orden"
                                " ORDER BY fechaRecepcion DESC, id DESC"));
    while (q.siguiente()) {
        Orden &o = nueva();
        o.id = q.entero(0);
        o.folio = q.entero(1);
        o.fechaRecepcion = q.fecha(2);
        o.tipoRaw = q.titulo<TipoServicio>(3);
        o.estadoRaw = q.titulo<EstadoOrden>(4);
        o.fechaEstado = q.fechaOpt(5);
        o.estadoReclamoRaw = q.titulo<EstadoReclamo>(6);
        o.fechaEstadoReclamo = q.fechaOpt(7);
        o.clienteNombre = q.texto(8);
        o.clienteTelefono = q.texto(9);
        o.marca = q.texto(10);
        o.modelo = q.texto(11);
        o.anio = q.texto(12);
        o.placas = q.texto(13);
        o.vin = q.texto(14);
        o.fechaPromesa = q.fechaOpt(15);
        o.tecnicoId = q.enteroOpt(16);
        o.numeroReclamo = q.texto(17);
    }
}

int AlmacenTaller::contarOrdenes() const
{
    Fila q(db(), QStringLiteral("SELECT COUNT(*) FROM orden"));
    return q.siguiente() ? int(q.entero(0)) : 0;
}

void AlmacenTaller::eliminarDe(const char *tabla, qint64 id)
{
    transaccion(
        [&] {
            QSqlQuery q = preparar(db(), QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(QLatin1String(tabla)), {id});
            ejecutar(q);
        },
        QStringLiteral("No se pudo eliminar."));
}

void AlmacenTaller::eliminarOrden(qint64 id) { eliminarDe("orden", id); }
void AlmacenTaller::eliminarFoto(qint64 id) { eliminarDe("foto", id); }
void AlmacenTaller::eliminarPieza(qint64 id) { eliminarDe("pieza", id); }
void AlmacenTaller::eliminarAviso(qint64 id) { eliminarDe("aviso", id); }
void AlmacenTaller::eliminarProveedor(qint64 id) { eliminarDe("proveedor", id); }
void AlmacenTaller::eliminarTecnico(qint64 id) { eliminarDe("tecnico", id); }
void AlmacenTaller::eliminarArticulo(qint64 id) { eliminarDe("articulo", id); }
void AlmacenTaller::eliminarMovimiento(qint64 id) { eliminarDe("movimiento", id); }
void AlmacenTaller::eliminarCompra(qint64 id) { eliminarDe("compra", id); }
void AlmacenTaller::eliminarTrabajo(qint64 id) { eliminarDe("trabajo", id); }
void AlmacenTaller::eliminarPago(qint64 id) { eliminarDe("pago", id); }

void AlmacenTaller::guardar(Foto &f)
{
    transaccion([&] {
        guardarFila(db(), "foto", f.id, columnas(kColFoto),
                    {f.datos, aSql(f.fecha), f.categoriaRaw, f.claveApp, aSql(f.ordenId), aSql(f.piezaId)});
    });
}
void AlmacenTaller::guardar(PiezaCambiada &p)
{
    transaccion([&] {
        guardarFila(db(), "pieza", p.id, columnas(kColPieza),
                    {p.nombre, p.numeroParte, p.cantidad, aSql(p.fecha), aSql(p.ordenId)});
    });
}
void AlmacenTaller::guardar(Aviso &a)
{
    transaccion([&] {
        guardarFila(db(), "aviso", a.id, columnas(kColAviso), {aSql(a.fecha), a.estado, a.mensaje, aSql(a.ordenId)});
    });
}
void AlmacenTaller::guardar(Proveedor &p)
{
    transaccion([&] {
        guardarFila(db(), "proveedor", p.id, columnas(kColProveedor), {p.nombre, p.contacto, p.telefono, p.notas});
    });
}
void AlmacenTaller::guardar(Tecnico &t)
{
    transaccion([&] {
        guardarFila(db(), "tecnico", t.id, columnas(kColTecnico),
                    {t.nombre, t.telefono, t.costoHora.enCentavos(), t.activo});
    });
}
void AlmacenTaller::guardar(ArticuloAlmacen &a)
{
    transaccion([&] {
        guardarFila(db(), "articulo", a.id, columnas(kColArticulo),
                    {a.nombre, a.codigo, a.unidad, a.existencia.enMilesimas(), a.minimo.enMilesimas(),
                     a.costoUnitario.enCentavos(), a.precioVenta.enCentavos()});
    });
}
void AlmacenTaller::guardar(MovimientoAlmacen &m)
{
    transaccion([&] {
        guardarFila(db(), "movimiento", m.id, columnas(kColMovimiento),
                    {aSql(m.fecha), m.cantidad.enMilesimas(), m.costoUnitario.enCentavos(),
                     m.precioUnitario.enCentavos(), m.pagadorRaw, m.nota, aSql(m.articuloId), aSql(m.ordenId)});
    });
}
void AlmacenTaller::guardar(Compra &c)
{
    transaccion([&] {
        guardarFila(db(), "compra", c.id, columnas(kColCompra),
                    {c.descripcion, c.numeroParte, c.cantidad.enMilesimas(), c.costoUnitario.enCentavos(),
                     c.precioUnitario.enCentavos(), c.estadoRaw, c.pagadorRaw, c.facturaProveedor, c.notas,
                     aSql(c.fechaSolicitud), aSql(c.fechaPedido), aSql(c.fechaRecepcion), aSql(c.ordenId),
                     aSql(c.proveedorId), aSql(c.articuloId)});
    });
}
void AlmacenTaller::guardar(TrabajoManoObra &t)
{
    transaccion([&] {
        guardarFila(db(), "trabajo", t.id, columnas(kColTrabajo),
                    {aSql(t.fecha), t.descripcion, t.horas.enMilesimas(), t.tarifaHora.enCentavos(),
                     t.costoHora.enCentavos(), t.pagadorRaw, aSql(t.tecnicoId), aSql(t.ordenId)});
    });
}
void AlmacenTaller::guardar(Pago &p)
{
    transaccion([&] {
        guardarFila(db(), "pago", p.id, columnas(kColPago),
                    {aSql(p.fecha), p.monto.enCentavos(), p.metodoRaw, p.pagadorRaw, p.referencia, aSql(p.ordenId)});
    });
}
void AlmacenTaller::guardar(const Vehiculo &v)
{
    transaccion([&] {
        QSqlQuery q = preparar(
            db(),
            QStringLiteral("INSERT INTO vehiculo (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT(vin) DO UPDATE SET"
                           " marca=excluded.marca, modelo=excluded.modelo, anio=excluded.anio,"
                           " version=excluded.version, motor=excluded.motor, transmision=excluded.transmision,"
                           " carroceria=excluded.carroceria, combustible=excluded.combustible,"
                           " color=excluded.color, placas=excluded.placas, actualizado=excluded.actualizado,"
                           " porSubir=excluded.porSubir")
                .arg(kColVehiculo),
            {v.vin.toUpper(), v.marca, v.modelo, v.anio, v.version, v.motor, v.transmision, v.carroceria,
             v.combustible, v.color, v.placas, aSql(v.actualizado), v.pendienteSubir});
        ejecutar(q);
    });
}

QList<Foto> AlmacenTaller::fotosDeOrden(qint64 id) const
{
    return todas<Foto>(db(), QStringLiteral("SELECT %1 FROM foto WHERE orden_id = ? ORDER BY id").arg(kColFoto), {id},
                       fotoDe);
}
QList<Foto> AlmacenTaller::fotosDePieza(qint64 id) const
{
    return todas<Foto>(db(), QStringLiteral("SELECT %1 FROM foto WHERE pieza_id = ? ORDER BY id").arg(kColFoto), {id},
                       fotoDe);
}
QList<PiezaCambiada> AlmacenTaller::piezasDeOrden(qint64 id) const
{
    return todas<PiezaCambiada>(
        db(), QStringLiteral("SELECT %1 FROM pieza WHERE orden_id = ? ORDER BY id").arg(kColPieza), {id}, piezaDe);
}
QList<Aviso> AlmacenTaller::avisosDeOrden(qint64 id) const
{
    return todas<Aviso>(db(), QStringLiteral("SELECT %1 FROM aviso WHERE orden_id = ? ORDER BY id").arg(kColAviso),
                        {id}, avisoDe);
}
QList<Proveedor> AlmacenTaller::proveedores() const
{
    return todas<Proveedor>(db(), QStringLiteral("SELECT %1 FROM proveedor ORDER BY nombre, id").arg(kColProveedor),
                            {}, proveedorDe);
}
std::optional<Proveedor> AlmacenTaller::proveedor(qint64 id) const
{
    const auto l = todas<Proveedor>(db(), QStringLiteral("SELECT %1 FROM proveedor WHERE id = ?").arg(kColProveedor),
                                    {id}, proveedorDe);
    return l.isEmpty() ? std::nullopt : std::optional(l.first());
}
QList<Tecnico> AlmacenTaller::tecnicos() const
{
    return todas<Tecnico>(db(), QStringLiteral("SELECT %1 FROM tecnico ORDER BY nombre, id").arg(kColTecnico), {},
                          tecnicoDe);
}
std::optional<Tecnico> AlmacenTaller::tecnico(qint64 id) const
{
    const auto l =
        todas<Tecnico>(db(), QStringLiteral("SELECT %1 FROM tecnico WHERE id = ?").arg(kColTecnico), {id}, tecnicoDe);
    return l.isEmpty() ? std::nullopt : std::optional(l.first());
}
QList<ArticuloAlmacen> AlmacenTaller::articulos() const
{
    return todas<ArticuloAlmacen>(
        db(), QStringLiteral("SELECT %1 FROM articulo ORDER BY nombre, id").arg(kColArticulo), {}, articuloDe);
}
std::optional<ArticuloAlmacen> AlmacenTaller::articulo(qint64 id) const
{
    const auto l = todas<ArticuloAlmacen>(
        db(), QStringLiteral("SELECT %1 FROM articulo WHERE id = ?").arg(kColArticulo), {id}, articuloDe);
    return l.isEmpty() ? std::nullopt : std::optional(l.first());
}
QList<MovimientoAlmacen> AlmacenTaller::movimientosDeOrden(qint64 id) const
{
    return todas<MovimientoAlmacen>(
        db(), QStringLiteral("SELECT %1 FROM movimiento WHERE orden_id = ? ORDER BY id").arg(kColMovimiento), {id},
        movimientoDe);
}
QList<MovimientoAlmacen> AlmacenTaller::movimientosDeArticulo(qint64 id) const
{
    return todas<MovimientoAlmacen>(
        db(), QStringLiteral("SELECT %1 FROM movimiento WHERE articulo_id = ? ORDER BY id").arg(kColMovimiento), {id},
        movimientoDe);
}
QList<MovimientoAlmacen> AlmacenTaller::movimientos() const
{
    return todas<MovimientoAlmacen>(db(), QStringLiteral("SELECT %1 FROM movimiento ORDER BY id").arg(kColMovimiento),
                                    {}, movimientoDe);
}
QList<Compra> AlmacenTaller::compras() const
{
    return todas<Compra>(db(), QStringLiteral("SELECT %1 FROM compra ORDER BY fechaSolicitud, id").arg(kColCompra), {},
                         compraDe);
}
void AlmacenTaller::comprasRecientes(const std::function<Compra &()> &nueva) const
{
    Fila q(db(), QStringLiteral("SELECT %1 FROM compra ORDER BY fechaSolicitud DESC, id DESC").arg(kColCompra));
    while (q.siguiente())
        leerCompra(q, nueva());
}
std::optional<Compra> AlmacenTaller::compra(qint64 id) const
{
    const auto l =
        todas<Compra>(db(), QStringLiteral("SELECT %1 FROM compra WHERE id = ?").arg(kColCompra), {id}, compraDe);
    return l.isEmpty() ? std::nullopt : std::optional(l.first());
}
QList<Compra> AlmacenTaller::comprasDeOrden(qint64 id) const
{
    return todas<Compra>(db(), QStringLiteral("SELECT %1 FROM compra WHERE orden_id = ? ORDER BY id").arg(kColCompra),
                         {id}, compraDe);
}
QList<Compra> AlmacenTaller::comprasDeProveedor(qint64 id) const
{
    return todas<Compra>(db(),
                         QStringLiteral("SELECT %1 FROM compra WHERE proveedor_id = ? ORDER BY id").arg(kColCompra),
                         {id}, compraDe);
}
QList<Compra> AlmacenTaller::comprasDeArticulo(qint64 id) const
{
    return todas<Compra>(db(),
                         QStringLiteral("SELECT %1 FROM compra WHERE articulo_id = ? ORDER BY fechaSolicitud, id")
                             .arg(kColCompra),
                         {id}, compraDe);
}
QList<TrabajoManoObra> AlmacenTaller::trabajosDeOrden(qint64 id) const
{
    return todas<TrabajoManoObra>(
        db(), QStringLiteral("SELECT %1 FROM trabajo WHERE orden_id = ? ORDER BY id").arg(kColTrabajo), {id},
        trabajoDe);
}
QList<TrabajoManoObra> AlmacenTaller::trabajosDeTecnico(qint64 id) const
{
    return todas<TrabajoManoObra>(
        db(), QStringLiteral("SELECT %1 FROM trabajo WHERE tecnico_id = ? ORDER BY id").arg(kColTrabajo), {id},
        trabajoDe);
}
QList<TrabajoManoObra> AlmacenTaller::trabajos() const
{
    return todas<TrabajoManoObra>(db(), QStringLiteral("SELECT %1 FROM trabajo ORDER BY id").arg(kColTrabajo), {},
                                  trabajoDe);
}
QList<Pago> AlmacenTaller::pagosDeOrden(qint64 id) const
{
    return todas<Pago>(db(), QStringLiteral("SELECT %1 FROM pago WHERE orden_id = ? ORDER BY id").arg(kColPago), {id},
                       pagoDe);
}
QList<Pago> AlmacenTaller::pagos() const
{
    return todas<Pago>(db(), QStringLiteral("SELECT %1 FROM pago ORDER BY id").arg(kColPago), {}, pagoDe);
}
std::optional<Vehiculo> AlmacenTaller::vehiculo(const QString &vin) const
{
    const auto l = todas<Vehiculo>(
        db(), QStringLiteral("SELECT %1 FROM vehiculo WHERE vin = ?").arg(kColVehiculo), {vin}, vehiculoDe);
    return l.isEmpty() ? std::nullopt : std::optional(l.first());
}

QList<Vehiculo> AlmacenTaller::vehiculosPorSubir() const
{
    return todas<Vehiculo>(
        db(), QStringLiteral("SELECT %1 FROM vehiculo WHERE porSubir ORDER BY rowid").arg(kColVehiculo), {},
        vehiculoDe);
}

void AlmacenTaller::marcarVehiculoSubido(const QString &vin, const QDateTime &actualizado)
{
    transaccion(
        [&] {
            QSqlQuery q = preparar(db(), QStringLiteral("UPDATE vehiculo SET porSubir = 0 WHERE vin = ? AND actualizado = ?"),
                                   {vin, aSql(actualizado)});
            ejecutar(q);
        },
        kNoSeGuardo, false);
}

namespace {
QHash<qint64, QString> asignarClaves(const QSqlDatabase &db, const char *tabla, const QList<qint64> &ids)
{
    QHash<qint64, QString> r;
    r.reserve(ids.size());
    QSqlQuery u = preparar(db, QStringLiteral("UPDATE %1 SET claveApp = ? WHERE id = ?").arg(QLatin1String(tabla)));
    Fila q(db, QStringLiteral("SELECT claveApp FROM %1 WHERE id = ?").arg(QLatin1String(tabla)), {qint64(0)});
    for (const qint64 id : ids) {
        q.ligar(id);
        if (!q.siguiente())
            continue; // deleted meanwhile
        QString clave = q.texto(0);
        if (clave.isEmpty()) {
            clave = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            u.bindValue(0, clave);
            u.bindValue(1, id);
            ejecutar(u);
        }
        r.insert(id, clave);
    }
    return r;
}
} // namespace

QHash<qint64, QString> AlmacenTaller::asignarClavesOrdenes(const QList<qint64> &ids)
{
    QHash<qint64, QString> r;
    transaccion([&] { r = asignarClaves(db(), "orden", ids); }, kNoSeGuardo, false);
    return r;
}

QHash<qint64, QString> AlmacenTaller::asignarClavesFotos(const QList<qint64> &ids)
{
    QHash<qint64, QString> r;
    transaccion([&] { r = asignarClaves(db(), "foto", ids); }, kNoSeGuardo, false);
    return r;
}

void AlmacenTaller::setDeAgencia(qint64 ordenId, bool deAgencia)
{
    // Every upload cycle reports the flag: only a real change is written and
    // announced (an announced save schedules the next cycle, so announcing an
    // unchanged flag would upload forever).
    bool cambio = false;
    transaccion(
        [&] {
            QSqlQuery q = preparar(db(), QStringLiteral("UPDATE orden SET deAgencia = ? WHERE id = ? AND deAgencia IS NOT ?"),
                                   {deAgencia, ordenId, deAgencia});
            ejecutar(q);
            cambio = q.numRowsAffected() > 0;
        },
        kNoSeGuardo, false);
    if (cambio)
        emit guardado();
}

QHash<qint64, QStringList> AlmacenTaller::clavesFotosPorOrden() const
{
    QHash<qint64, QStringList> r;
    Fila q(db(), QStringLiteral("SELECT COALESCE(f.orden_id, p.orden_id), f.claveApp FROM foto f"
                                            " LEFT JOIN pieza p ON f.pieza_id = p.id"
                                            " WHERE COALESCE(f.orden_id, p.orden_id) IS NOT NULL"));
    while (q.siguiente())
        r[q.entero(0)].append(q.texto(1));
    return r;
}

namespace {
// Adds quantity × unit price (rounded once, half away from zero, to the
// centavo) to `suma`; a line or a sum that does not fit leaves it empty.
void sumarLinea(std::optional<Dinero> &suma, __int128 milesimas, qint64 unitario)
{
    if (!suma)
        return;
    const __int128 p = milesimas * unitario;
    const __int128 linea = p >= 0 ? (p + 500) / 1000 : -((-p + 500) / 1000);
    qint64 r = 0;
    if (linea > std::numeric_limits<qint64>::max() || linea < std::numeric_limits<qint64>::min()
        || __builtin_add_overflow(suma->enCentavos(), qint64(linea), &r))
        suma.reset();
    else
        suma = Dinero::centavos(r);
}

// The stored payer title read as `pagadorDeTitulo` reads it (0 customer, 1 Tavri, 2 dealership).
constexpr auto kPagadorSql = "CASE pagadorRaw WHEN 'Tavri' THEN 1 WHEN 'Agencia' THEN 2 ELSE 0 END = ?";
static_assert(int(Pagador::cliente) == 0 && int(Pagador::tavri) == 1 && int(Pagador::agencia) == 2);
} // namespace

QHash<qint64, TotalesOrden> AlmacenTaller::totalesDeOrdenes(Pagador pagador) const
{
    QHash<qint64, TotalesOrden> r;
    r.reserve(contarOrdenes());
    const QVariantList quien{int(pagador)};
    const QString filtro = QStringLiteral(" WHERE orden_id IS NOT NULL AND ") + QLatin1String(kPagadorSql);
    // Purchase lines (cancelled ones left out), stock used (its quantity is negative), labour.
    Fila q(db(), QStringLiteral("SELECT orden_id, cantidad, precioUnitario FROM compra") + filtro
                     + QStringLiteral(" AND estadoRaw <> 'Cancelada'"),
           quien);
    while (q.siguiente())
        sumarLinea(r[q.entero(0)].venta, q.entero(1), q.entero(2));
    q = Fila(db(), QStringLiteral("SELECT orden_id, cantidad, precioUnitario FROM movimiento") + filtro, quien);
    while (q.siguiente())
        sumarLinea(r[q.entero(0)].venta, -__int128(q.entero(1)), q.entero(2));
    q = Fila(db(), QStringLiteral("SELECT orden_id, horas, tarifaHora FROM trabajo") + filtro, quien);
    while (q.siguiente())
        sumarLinea(r[q.entero(0)].venta, q.entero(1), q.entero(2));
    q = Fila(db(), QStringLiteral("SELECT orden_id, monto FROM pago") + filtro, quien);
    while (q.siguiente())
        sumarLinea(r[q.entero(0)].pagado, 1000, q.entero(1));
    return r;
}

void AlmacenTaller::usarEnOrden(qint64 articuloId, qint64 ordenId, Cantidad cantidad, Dinero precio, Pagador pagador,
                                std::optional<Cantidad> existenciaVista)
{
    std::optional<ArticuloAlmacen> avisar;
    transaccion([&] {
        std::optional<ArticuloAlmacen> a = articulo(articuloId);
        const std::optional<Orden> o = orden(ordenId);
        if (!a || !o)
            throw ErrorTaller(QStringLiteral("El artículo o la orden ya no existen."));
        if (existenciaVista && *existenciaVista != a->existencia)
            throw ErrorTaller(QStringLiteral("La existencia cambió mientras tanto; revisa el almacén e intenta de nuevo."));
        MovimientoAlmacen m;
        m.fecha = QDateTime::currentDateTimeUtc();
        m.nota = QStringLiteral("Orden #") + QString::number(o->folio);
        m.cantidad = -cantidad;
        m.costoUnitario = a->costoUnitario;
        m.precioUnitario = precio;
        m.pagadorRaw = titulo(pagador);
        m.articuloId = articuloId;
        m.ordenId = ordenId;
        guardar(m);
        const bool estabaBajo = a->bajoMinimo();
        a->existencia = a->existencia - cantidad;
        guardar(*a);
        if (!estabaBajo && a->bajoMinimo())
            avisar = a;
    });
    if (avisar && alQuedarPorSurtir)
        alQuedarPorSurtir(avisar->nombre, avisar->existencia, avisar->unidad);
}

void AlmacenTaller::cambiarEstadoCompra(qint64 compraId, EstadoCompra destino)
{
    transaccion([&] {
        std::optional<Compra> c = compra(compraId);
        if (!c)
            throw ErrorTaller(QStringLiteral("La compra ya no existe."));
        const EstadoCompra antes = c->estado();
        if (antes == destino)
            return;
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        c->estadoRaw = titulo(destino);
        switch (destino) {
        case EstadoCompra::pedida:
            if (!c->fechaPedido)
                c->fechaPedido = ahora;
            break;
        case EstadoCompra::recibida:
            if (!c->fechaRecepcion)
                c->fechaRecepcion = ahora;
            if (antes != EstadoCompra::instalada && c->articuloId) {
                std::optional<ArticuloAlmacen> a = articulo(*c->articuloId);
                if (a) {
                    const std::optional<Proveedor> p = c->proveedorId ? proveedor(*c->proveedorId) : std::nullopt;
                    MovimientoAlmacen m;
                    m.fecha = ahora;
                    m.nota = QStringLiteral("Compra a ") + (p ? p->nombre : QStringLiteral("proveedor"));
                    m.cantidad = c->cantidad;
                    m.costoUnitario = c->costoUnitario;
                    m.precioUnitario = a->precioVenta;
                    m.articuloId = a->id;
                    guardar(m);
                    a->existencia = sumaExacta(a->existencia, c->cantidad);
                    if (c->costoUnitario > Dinero())
                        a->costoUnitario = c->costoUnitario;
                    guardar(*a);
                }
            }
            break;
        case EstadoCompra::instalada:
            if (!c->fechaRecepcion)
                c->fechaRecepcion = ahora;
            if (c->ordenId) {
                bool existe = false;
                for (const PiezaCambiada &p : piezasDeOrden(*c->ordenId))
                    existe = existe || p.nombre.compare(c->descripcion, Qt::CaseInsensitive) == 0;
                if (!existe) {
                    PiezaCambiada p;
                    p.nombre = c->descripcion;
                    p.numeroParte = c->numeroParte;
                    p.cantidad = c->cantidad.truncada() >= 2 ? c->cantidad.truncada() : 1;
                    p.fecha = ahora;
                    p.ordenId = c->ordenId;
                    guardar(p);
                }
            }
            break;
        default:
            break;
        }
        guardar(*c);
    });
}

QString AlmacenTaller::conMotivoDeDisco(const QString &respaldo) const
{
    const QString disco = problemaDeDisco(m_ruta);
    return disco.isEmpty() ? respaldo : respaldo + QLatin1Char(' ') + disco;
}

QString AlmacenTaller::verificarIntegridad() const
{
    Fila q(db(), QStringLiteral("PRAGMA integrity_check"));
    return q.siguiente() ? q.texto(0) : QString();
}

} // namespace Varteko
