// The store's file: where it lives, opening it (creating, migrating or
// read-only), its schema, the integrity checks and the transactions every
// change runs in. What each table holds is read and written in the other
// AlmacenTaller*.cpp files, by what it stores.

#include "AlmacenTaller.h"
#include "AlmacenTallerSql.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Varteko {

using namespace almacenSql;

namespace {
// The execute bit is what lets the owner enter a folder, so this mask cannot be shared with the
// files, which do without it.
constexpr auto kPermisosCarpeta = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto kPermisosArchivo = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// `abrir` recognises the newer-version error by testing whether its sentence starts with this
// text, so every throw for that case must keep it at the front.
const QString kOtraVersion = QStringLiteral("Los datos de este taller los guardó una versión más nueva de la aplicación.");
const QString kNoSeActualizaron = QStringLiteral("No se pudieron actualizar los datos del taller.");

// Each step takes the store from version i to i + 1 (index i).
const QList<QStringList> &migraciones()
{
    // Files already at version n skip the first n steps, so a change of schema goes in as a new
    // step at the end, together with a higher `kVersionEsquema`; editing an old step would leave
    // existing stores without the change. Columns added by ALTER TABLE as NOT NULL need a default,
    // because SQLite has to fill the rows that already exist.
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

} // namespace

// Why SQLite did not open or set up the store at `ruta`, as a sentence for
// the user: SQLite's own texts are in English and name no cause one can act on.
QString AlmacenTaller::noSeAbrieron(const QString &ruta, const QSqlError &error)
{
    // The tests run from the most concrete cause to the vaguest: what stands at the path, then the
    // disk, and last SQLite's own code. The first match gives the sentence, so a call with an
    // empty `QSqlError` still names a folder or a missing file.
    const QString inicio = QStringLiteral("No se pudieron abrir los datos del taller");
    const QFileInfo archivo(ruta);
    if (archivo.isDir())
        return inicio + QStringLiteral(": en su lugar hay una carpeta con el mismo nombre.");
    if (archivo.exists() && !archivo.isFile())
        return inicio + QStringLiteral(": en su lugar hay algo que no es un archivo.");
    if (!archivo.exists())
        return inicio + QStringLiteral(": el archivo ya no está en su carpeta.");
    if (!archivo.isReadable())
        return inicio + QStringLiteral(": no hay permiso para leer el archivo.");
    if (const QString disco = problemaDeDisco(ruta); !disco.isEmpty())
        return inicio + QStringLiteral(". ") + disco;
    QString causa;
    // The low byte is SQLite's primary result code; the higher bits only refine it. A failed read,
    // for example, can arrive as 266 (10 + 256), and 266 & 0xff gives 10, SQLITE_IOERR. An error
    // without a native code converts to 0 and takes the default sentence.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        causa = QStringLiteral("el archivo no es de datos del taller o está dañado");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        causa = QStringLiteral("otro programa los está usando; ciérralo e intenta de nuevo");
        break;
    case SQLITE_FULL:
        causa = QStringLiteral("el disco está lleno; libera espacio");
        break;
    case SQLITE_READONLY:
        causa = QStringLiteral("el archivo es de sólo lectura");
        break;
    case SQLITE_IOERR:
        causa = QStringLiteral("el disco falló al leer el archivo");
        break;
    default:
        causa = QStringLiteral("el archivo no se pudo abrir");
    }
    return inicio + QStringLiteral(": ") + causa + QLatin1Char('.');
}

namespace {
void pragma(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErrorTaller(AlmacenTaller::noSeAbrieron(db.databaseName(), q.lastError()));
}

// Why a copy of `ruta` beside it could not be written: mostly, that it does
// not fit in what is left of the disk.
QString sinRespaldo(const QString &ruta)
{
    const QString inicio = QStringLiteral("No se pudo respaldar el archivo de datos antes de actualizarlo");
    struct statvfs disco{};
    const qint64 tamano = QFileInfo(ruta).size();
    // The copy needs the size of the file plus 64 KiB to spare. A 10 MiB store (10485760 bytes)
    // needs 10551296, which is 2576 free blocks of 4096 bytes; with 2575 the message says it does
    // not fit. If `statvfs` itself fails, this cause is passed over and the general disk check
    // below decides.
    if (::statvfs(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(), &disco) == 0
        && qint64(disco.f_bavail) * qint64(disco.f_frsize) < tamano + 64 * 1024) {
        const double megas = double(tamano) / (1024.0 * 1024.0);
        // Shown with one decimal and never below 0.1, so a store of a few kilobytes does not ask
        // for "0.0 MB".
        return inicio + QStringLiteral(": la copia no cabe en el disco (necesita %1 MB libres); libera espacio.")
                            .arg(QLocale(QLocale::Spanish, QLocale::Mexico).toString(std::max(megas, 0.1), 'f', 1));
    }
    if (const QString problema = AlmacenTaller::problemaDeDisco(ruta); !problema.isEmpty())
        return inicio + QStringLiteral(". ") + problema;
    return inicio + QLatin1Char('.');
}

// A new, empty file answers 0, which callers take as "no schema yet". SQLite reads the file
// lazily, so this is also the point where a file that is not a database can first fail, even
// though opening it succeeded.
int versionDe(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw ErrorTaller(QStringLiteral("No se pudieron abrir los datos del taller: el archivo no es legible."));
    return q.value(0).toInt();
}

// Brings the schema from version `desde` to `hasta`; with equal versions it does nothing. From 1
// to 3 it runs the steps at index 1 and 2, leaving user_version at 2 and then 3. `hasta` must not
// exceed the number of steps in `migraciones`.
void aplicarMigraciones(QSqlDatabase &db, int desde, int hasta)
{
    for (int v = desde; v < hasta; ++v) {
        // Each step shares one transaction with its new version number. If a statement fails,
        // neither the tables nor the number change, and the next opening starts again from the
        // last finished step instead of tripping over tables half created.
        enTransaccion(
            db, QStringLiteral("BEGIN"),
            [&] {
                QSqlQuery q(db);
                for (const QString &sql : migraciones().at(v))
                    if (!q.exec(sql))
                        throw ErrorTaller(kNoSeActualizaron);
                if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1)))
                    throw ErrorTaller(kNoSeActualizaron);
            },
            [] { return kNoSeActualizaron; });
    }
}

// Qt keeps connections in one table for the whole process, and adding a name already in use
// replaces the earlier connection. A fresh UUID lets several stores and readers of the same file
// be open together.
QString nuevaConexion()
{
    return QStringLiteral("taller-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Registers the connection without opening it, so the caller can still change its options. It
// stays registered after the returned handle is gone and is found again by name, until
// `removeDatabase`. A lock held elsewhere is waited on for up to 5000 ms before SQLite reports
// busy.
QSqlDatabase conectar(const QString &conexion, const QString &ruta)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
    db.setDatabaseName(ruta);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    return db;
}
} // namespace

QString AlmacenTaller::nombreCarpeta(const QString &tallerId)
{
    if (tallerId.isEmpty())
        throw ErrorTaller(QStringLiteral("La cuenta del taller no tiene identificador."));
    // One first character plus up to 63 more, so 64 at most. "taller_7" is used as it is; "-a",
    // "a/b" or a name of 65 letters goes to the digest, whose result has a fixed length of 42:
    // "x-" and 40 hexadecimal digits.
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
    // Makes both levels at once and accepts folders that already exist. The mode of new folders
    // depends on the process's umask, which is why both are narrowed afterwards; doing so on each
    // call also covers folders made earlier with wider permissions.
    QDir().mkpath(carpeta);
    QFile::setPermissions(talleres, kPermisosCarpeta);
    QFile::setPermissions(carpeta, kPermisosCarpeta);
    return carpeta;
}

// Runs the first `version` steps on the file: 2 gives the tables of steps 1 and 2 with
// user_version 2, ready for `abrir` to migrate. The file must be new or empty, since the steps
// start from 0 and CREATE TABLE fails on a table that exists.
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
    // Qt wants no `QSqlDatabase` handle alive when its connection is removed, hence the inner
    // block that ends before this call. The same pattern appears in the destructor.
    QSqlDatabase::removeDatabase(conexion);
}

QString AlmacenTaller::problemaDeDisco(const QString &ruta)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    const QByteArray c = QFile::encodeName(carpeta);
    struct statvfs disco{};
    // When the figures cannot be read, nothing is concluded from them and the permission test
    // below still runs.
    if (::statvfs(c.constData(), &disco) == 0) {
        // The mount's read-only flag comes before free space, because freeing space would not help
        // on such a disk.
        if (disco.f_flag & ST_RDONLY)
            return QStringLiteral("El disco donde están los datos del taller es de sólo lectura.");
        // Less than what SQLite needs for its write-ahead files and a few pages.
        if (quint64(disco.f_bavail) * disco.f_frsize < 1024 * 1024)
            return QStringLiteral("El disco donde están los datos del taller está lleno; libera espacio.");
    }
    // The folder must be writable too, because SQLite creates its "-wal" and "-shm" files beside
    // the store. A store that does not exist yet is judged by its folder alone. The second
    // `access` runs only if the first succeeded, so `errno` below belongs to the call that failed.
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
    // For a store named "Taller.store" this lists names such as "Taller.store.v1.bak" and
    // "Taller.store.v2.bak", the form `abrirParaEscribir` gives its copies.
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
    // The normal read-only way goes first because an immutable opening ignores the write-ahead log
    // and would show the store without its latest changes. The immutable one follows when there is
    // no "-shm" file or when the first way fails.
    for (const bool inmutable : {false, true}) {
        if (!inmutable && !QFileInfo::exists(ruta + QStringLiteral("-shm")))
            continue;
        // Reuses the connection that `abrirParaEscribir` already registered. It has to be closed
        // before its options and file name change, since Qt applies those only when opening.
        QSqlDatabase db = QSqlDatabase::database(conexion, false);
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        // In a URI, "?" starts the parameters, "#" a fragment and "%" an escape, so the path is
        // encoded except for its slashes: a folder "a?b" becomes "a%3Fb". The path is made
        // absolute first.
        db.setDatabaseName(QStringLiteral("file:")
                           + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(ruta).absoluteFilePath(), "/"))
                           + (inmutable ? QStringLiteral("?immutable=1") : QStringLiteral("?mode=ro")));
        if (!db.open())
            continue;
        // Opening does not prove the file can be read, because SQLite waits until the first query.
        // Counting the schema's entries forces a real read; if it fails, the loop goes on to the
        // next way.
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
    // The argument 1 stops the check at the first problem. If the check cannot run, the error's
    // text is returned; as that is not "ok", `abrir` treats the store as damaged.
    QSqlQuery q(QSqlDatabase::database(conexion, false));
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
        return q.lastError().text();
    return q.value(0).toString();
}
} // namespace

// Tries to open for writing first, falls back to reading only if the disk explains the failure,
// and then checks the pages. All of it works on one connection name, which the finished object
// takes over. A non-empty `motivo` at the end is what makes the store read-only.
std::unique_ptr<AlmacenTaller> AlmacenTaller::abrir(const QString &ruta, QObject *parent)
{
    // The file exists (mode 0600) before SQLite opens it; its journal files take its mode.
    const QFileInfo lugar(ruta);
    // `exists` follows links, so a link whose target is gone looks like a missing file. The second
    // test sends it to the branch below, where it is reported instead of a file being created.
    if (!lugar.exists() && !lugar.isSymLink()) {
        QFile nuevo(ruta);
        // `NewOnly` fails if another process created the file in the meantime, and passing the
        // permissions here means the file is not briefly readable by others. The empty file it
        // leaves is a valid SQLite database at version 0, which the migrations then fill.
        if (!nuevo.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPermisosArchivo)) {
            const QString disco = problemaDeDisco(ruta);
            throw ErrorTaller(QStringLiteral("No se pudo crear el archivo de datos del taller.")
                              + (disco.isEmpty() ? QString() : QLatin1Char(' ') + disco));
        }
    } else if (!lugar.isFile()) {
        // A folder (or anything else) where the file goes is not the store's:
        // it is left as it is, and the user is told.
        throw ErrorTaller(noSeAbrieron(ruta, QSqlError()));
    }
    // Only the store's own file, never what a link points at.
    if (!QFileInfo(ruta).isSymLink())
        QFile::setPermissions(ruta, kPermisosArchivo);

    const QString conexion = nuevaConexion();
    QString motivo;
    QString aviso;
    try {
        // The inner block turns some failures into a read-only opening. What its handler throws
        // reaches the outer one, which removes the connection.
        try {
            abrirParaEscribir(conexion, ruta);
        } catch (const ErrorTaller &e) {
            // A full or read-only disk: SQLite cannot create the write-ahead
            // files (nor migrate); what is stored is still shown.
            const QString disco = problemaDeDisco(ruta);
            // With nothing wrong on the disk, reading only would not help, so the error goes out
            // with the list of backup copies. A file from a newer version keeps its own sentence
            // and is not opened for reading either, whatever the state of the disk.
            if (disco.isEmpty() || e.descripcion().startsWith(kOtraVersion))
                throw ErrorTaller(e.descripcion().startsWith(kOtraVersion)
                                      ? e.descripcion()
                                      : e.descripcion() + QLatin1Char(' ') + textoRespaldos(ruta));
            abrirSoloLectura(conexion, ruta);
            QSqlDatabase db = QSqlDatabase::database(conexion, false);
            const int version = versionDe(db);
            // Version 0 means the schema was never created, for instance when the disk was already
            // full the first time, so there is nothing to show.
            if (version == 0)
                throw ErrorTaller(QStringLiteral("No se pudo crear el archivo de datos del taller. ") + disco);
            // The store's queries expect the current tables and columns, and an older file cannot
            // be migrated while the disk refuses writes. A version 2 file, for example, lacks
            // `vehiculo.motor`.
            if (version != kVersionEsquema)
                throw ErrorTaller(disco + QStringLiteral(" Los datos del taller necesitan actualizarse y para eso "
                                                         "hay que poder escribir en el disco."));
            motivo = disco;
            aviso = QStringLiteral("Sólo lectura. ") + disco
                  + QStringLiteral(" Puedes consultar las órdenes, pero no se guardará ningún cambio hasta que se resuelva.");
        }
        // Runs after either kind of opening. Damage replaces a disk reason set above, because it
        // is the more serious of the two.
        const QString revision = revisionRapida(conexion);
        if (revision != QLatin1String("ok")) {
            motivo = QStringLiteral("Los datos del taller están dañados.");
            aviso = QStringLiteral("Los datos del taller están dañados; se abrieron sólo para consultarlos, sin "
                                   "guardar cambios, para no dañarlos más. ")
                  + textoRespaldos(ruta);
        }
    } catch (...) {
        // The handles used inside the try block are already destroyed here, so the connection can
        // be removed. Without this it would stay registered, as no object owns it yet.
        QSqlDatabase::removeDatabase(conexion);
        throw;
    }
    std::unique_ptr<AlmacenTaller> almacen(new AlmacenTaller(ruta, conexion, parent));
    // With damaged pages the connection itself may still be able to write; it is this flag, tested
    // in `transaccion`, that refuses the changes.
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
        // Replaces the options set by `conectar`, so the waiting time has to be repeated.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        // The version must match exactly, because this handle does not migrate. `versionDe` is
        // reached only when the file opened.
        if (!db.open() || versionDe(db) != kVersionEsquema) {
            db.close();
            throw ErrorTaller(kNoSeLeyo);
        }
    } catch (...) {
        QSqlDatabase::removeDatabase(conexion);
        throw;
    }
    std::unique_ptr<AlmacenTaller> lector(new AlmacenTaller(ruta, conexion, nullptr));
    // `transaccion` tests the flag and adds the reason to its error, so an attempt to change
    // something through this handle is refused with an explanation.
    lector->m_soloLectura = true;
    lector->m_motivo = QStringLiteral("Esta copia de los datos del taller sólo se lee.");
    return lector;
}

void AlmacenTaller::leerJuntos(const std::function<void()> &lecturas) const
{
    // A plain BEGIN takes no write lock and fixes its view at the first read, so with the
    // write-ahead log other connections can go on saving meanwhile. It does not count in
    // `m_profundidad`, and SQLite does not nest BEGIN, so this must not be mixed with
    // `transaccion` on the same store, in either order.
    enTransaccion(db(), QStringLiteral("BEGIN"), lecturas, [] { return kNoSeLeyo; });
}

void AlmacenTaller::abrirParaEscribir(const QString &conexion, const QString &ruta)
{
    {
        // Only this handle ends with the block. The connection stays open under its name, which is
        // how `abrir` and later `db()` reach it.
        QSqlDatabase db = conectar(conexion, ruta);
        if (!db.open())
            throw ErrorTaller(noSeAbrieron(ruta, db.lastError()));
        // Read the version before anything writes to the file.
        const int version = versionDe(db);
        if (version > kVersionEsquema) {
            db.close();
            throw ErrorTaller(kOtraVersion + QStringLiteral(" Actualiza la aplicación para abrirlos; no se modificó nada."));
        }
        // SQLite leaves foreign keys off for each new connection unless told otherwise, and
        // without them the ON DELETE clauses of the schema would do nothing: deleting an order
        // would leave its photos and payments behind. The setting has no effect inside a
        // transaction, so it comes before the migrations.
        pragma(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        // This mode is recorded in the file, so it is a write and must come after the version test
        // that promises to leave newer files alone.
        pragma(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        // With the write-ahead log, FULL syncs the log at each commit, so a change already
        // announced as saved survives a power cut. NORMAL could lose the last commits.
        pragma(db, QStringLiteral("PRAGMA synchronous = FULL"));
        // Version 0 has nothing worth copying and the current version needs no migration. The
        // checkpoint moves the contents of the write-ahead log into the main file, because the
        // copy takes that file alone.
        if (version > 0 && version < kVersionEsquema) {
            // An older file is copied aside before it is migrated.
            pragma(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            const QString copia = ruta + QStringLiteral(".v%1.bak").arg(version);
            // `QFile::copy` does not overwrite, so a copy left by an earlier attempt from the same
            // version would make it fail.
            QFile::remove(copia);
            // Without a copy there is no migration: throwing here leaves the schema at its old
            // version.
            if (!QFile::copy(ruta, copia))
                throw ErrorTaller(sinRespaldo(ruta));
            QFile::setPermissions(copia, kPermisosArchivo);
        }
        aplicarMigraciones(db, version, kVersionEsquema);
        for (const QString &extra : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFileInfo::exists(ruta + extra))
                QFile::setPermissions(ruta + extra, kPermisosArchivo);
    }
}

// `conexion` must already be registered and open. The object takes charge of it, and the
// destructor closes and removes it.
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
    // The `false` stops Qt from opening a closed connection by itself. As with any Qt connection,
    // the handle is for the thread that created it.
    return QSqlDatabase::database(m_conexion, false);
}

// `m_profundidad` is 0 outside any transaction, 1 in the outermost one and higher in nested calls.
// Nested calls ignore their own `respaldo` and `anunciar`, so a group of changes gives one commit
// and at most one `guardado`.
void AlmacenTaller::transaccion(const std::function<void()> &trabajo, const QString &respaldo, bool anunciar)
{
    // A transaction inside another is part of it: the outer one commits.
    if (m_profundidad > 0) {
        // There is no savepoint here. If the outer work catches an error from a nested call and
        // carries on, whatever that call had already written is committed with the rest, so such
        // errors should be let through.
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
    try {
        // BEGIN IMMEDIATE takes the write lock before the work reads anything, so another
        // connection cannot change a stock figure or a state between reading it and writing the
        // result.
        enTransaccion(
            db(), QStringLiteral("BEGIN IMMEDIATE"),
            [&] {
                // Set only once the transaction has begun, so nested calls join one that really
                // exists.
                m_profundidad = 1;
                trabajo();
            },
            [&] { return conMotivoDeDisco(respaldo); });
    } catch (...) {
        // Back to 0 before throwing; otherwise the next change would pass for a nested one and run
        // without a transaction or the read-only test.
        m_profundidad = 0;
        throw ErrorTaller(describirErrorTaller(std::current_exception(), conMotivoDeDisco(respaldo)));
    }
    // Reset before the signal, so a slot that runs directly and saves something gets a transaction
    // of its own.
    m_profundidad = 0;
    if (anunciar)
        emit guardado();
}

void AlmacenTaller::eliminarDe(const char *tabla, qint64 id)
{
    transaccion(
        [&] {
            // A table name cannot be a bound parameter, so it is pasted into the statement and
            // must be a fixed name from the code, not text from a user. Dependent rows follow the
            // ON DELETE clauses: deleting a technician keeps the orders and clears their
            // `tecnico_id`.
            QSqlQuery q = preparar(db(), QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(QLatin1String(tabla)), {id});
            ejecutar(q);
        },
        QStringLiteral("No se pudo eliminar."));
}

QString AlmacenTaller::conMotivoDeDisco(const QString &respaldo) const
{
    // The disk is looked at when the message is built, so it describes the state after the
    // failure. On a full disk, "No se pudo eliminar." is followed by the sentence asking to free
    // space.
    const QString disco = problemaDeDisco(m_ruta);
    return disco.isEmpty() ? respaldo : respaldo + QLatin1Char(' ') + disco;
}

QString AlmacenTaller::verificarIntegridad() const
{
    // Unlike the quick check at opening, this also compares the indexes with their tables, so it
    // takes longer on a large store. Only the first row is returned: "ok" or the first problem;
    // empty if there is no row.
    Fila q(db(), QStringLiteral("PRAGMA integrity_check"));
    return q.siguiente() ? q.texto(0) : QString();
}

} // namespace Varteko
