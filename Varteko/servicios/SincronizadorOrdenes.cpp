#include "SincronizadorOrdenes.h"

#include "AlmacenTaller.h"
#include "BuscadorVIN.h"
#include "Servidor.h"
#include "Sesion.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPromise>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QTimer>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Varteko::SincronizadorOrdenes {

namespace {
const QString kClaveHuellas = QStringLiteral("sincronizacion.ordenes.huellas");
const QString kClaveFotos = QStringLiteral("sincronizacion.ordenes.fotos");
constexpr int kLadoMaximo = 1600;
constexpr qsizetype kLoteClaves = 500;
// The longest an accepted upload waits before the bookkeeping file is
// rewritten with it.
constexpr std::chrono::milliseconds kLote{1000};

bool s_corriendo = false;
bool s_pendiente = false;
quint64 s_corridas = 0;
std::chrono::milliseconds s_espera{2000};
std::optional<Destino> s_destino;

// Photo keys whose bytes are no image: skipped for the rest of the process.
QSet<QString> &ilegibles()
{
    static QSet<QString> s;
    return s;
}

// The run may go on: the store is open and the same workshop is signed in.
bool vigente(const Destino &d)
{
    return d.almacen && Sesion::shared().generacion() == d.sesion;
}

QHash<QString, QString> leerHuellas(const QJsonObject &registro)
{
    QHash<QString, QString> r;
    const QJsonValue v = registro.value(kClaveHuellas);
    if (!v.isObject())
        return r;
    const QJsonObject o = v.toObject();
    for (auto i = o.begin(); i != o.end(); ++i) {
        if (!i.value().isString())
            return {};
        r.insert(i.key(), i.value().toString());
    }
    return r;
}

QSet<QString> leerFotos(const QJsonObject &registro)
{
    QSet<QString> r;
    const QJsonValue v = registro.value(kClaveFotos);
    if (!v.isArray())
        return r;
    for (const QJsonValue &x : v.toArray()) {
        if (!x.isString())
            return {};
        r.insert(x.toString());
    }
    return r;
}

// The bookkeeping file's two keys, written whole in one atomic replacement of
// the file. The fingerprints go in ascending key order, as the file keeps
// them, so that building the object never moves what is already in it.
void escribirRegistro(const AjustesTaller &archivo, const QHash<QString, QString> &huellas, const QSet<QString> &fotos)
{
    QStringList claves = huellas.keys();
    claves.sort();
    QJsonObject objeto;
    for (const QString &clave : std::as_const(claves))
        objeto.insert(clave, huellas.value(clave));
    QStringList lista(fotos.begin(), fotos.end());
    lista.sort();
    archivo.setValores({{kClaveHuellas, objeto}, {kClaveFotos, QJsonArray::fromStringList(lista)}});
}

// Runs `trabajo` on `pool`; the future carries its result.
template<typename T, typename F>
QFuture<T> enSegundoPlano(F trabajo, QThreadPool *pool = QThreadPool::globalInstance())
{
    auto promesa = std::make_shared<QPromise<T>>();
    QFuture<T> futuro = promesa->future();
    promesa->start();
    pool->start([promesa, trabajo = std::move(trabajo)]() mutable {
        promesa->addResult(trabajo());
        promesa->finish();
    });
    return futuro;
}

// The one thread that writes bookkeeping files: writes run one at a time, in
// the order they were handed over, so a later state never lands before an
// earlier one.
QThreadPool *escritor()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return pool;
}

// What a run has had accepted, kept durably as it goes: each acceptance is
// handed to the writer in a batch at most `kLote` after it happened (a timer
// starts with the first acceptance not yet handed over), the whole file
// replaced atomically each time. A hard stop of the process therefore sends
// again at most what was accepted in the last `kLote` before it, plus what
// was accepted while the writer was still replacing the file. The rest of
// what is pending is handed over when the run ends (and waited for), when
// the run stops early, and when the application quits.
class Registro
{
public:
    // The file as it was already read (away from the screen).
    Registro(AjustesTaller archivo, QHash<QString, QString> huellas, QSet<QString> fotos)
        : m_archivo(std::move(archivo)), m_huellas(std::move(huellas)), m_fotos(std::move(fotos))
    {
        m_lote.setSingleShot(true);
        m_lote.setInterval(kLote);
        QObject::connect(&m_lote, &QTimer::timeout, [this] { escribir(); });
        if (QCoreApplication *app = QCoreApplication::instance())
            m_salida = QObject::connect(app, &QCoreApplication::aboutToQuit, [this] { escribir().waitForFinished(); });
    }
    // Reads the file on the calling thread.
    explicit Registro(const AjustesTaller &archivo) : Registro(archivo, {}, {})
    {
        const QJsonObject leido = archivo.valores();
        m_huellas = leerHuellas(leido);
        m_fotos = leerFotos(leido);
    }
    // A run that stops early waits for its last batch: whoever looks at the
    // file next finds everything the run had accepted.
    ~Registro()
    {
        QObject::disconnect(m_salida);
        if (m_cambio)
            escribir().waitForFinished();
    }
    Registro(const Registro &) = delete;
    Registro &operator=(const Registro &) = delete;

    const QHash<QString, QString> &huellas() const { return m_huellas; }
    const QSet<QString> &fotos() const { return m_fotos; }
    void aceptada(const QString &clave, const QString &huella)
    {
        m_huellas.insert(clave, huella);
        pendiente();
    }
    void fotoAceptada(const QString &clave)
    {
        m_fotos.insert(clave);
        pendiente();
    }
    // Hands what is pending to the writer now. The future is finished once
    // the file holds it and every earlier batch (or a write failed; those
    // uploads are then simply repeated by a later run).
    QFuture<bool> escribir()
    {
        m_lote.stop();
        const bool cambio = std::exchange(m_cambio, false);
        const AjustesTaller archivo = m_archivo;
        const QHash<QString, QString> huellas = m_huellas;
        const QSet<QString> fotos = m_fotos;
        return enSegundoPlano<bool>(
            [cambio, archivo, huellas, fotos] {
                if (!cambio)
                    return false;
                try {
                    escribirRegistro(archivo, huellas, fotos);
                } catch (const ErrorTaller &) {
                }
                return true;
            },
            escritor());
    }

private:
    void pendiente()
    {
        m_cambio = true;
        if (!m_lote.isActive())
            m_lote.start();
    }

    AjustesTaller m_archivo;
    QHash<QString, QString> m_huellas;
    QSet<QString> m_fotos;
    bool m_cambio = false;
    QTimer m_lote;
    QMetaObject::Connection m_salida;
};

// An order the run will send: its fingerprint differs from the accepted one.
struct Candidata
{
    qint64 id;
    QString clave;
    bool deAgencia;
    QByteArray cuerpo; // as the snapshot had it
    QString huella;
};

// What a run starts from: its bookkeeping and the store as it was. Read on
// the thread pool through a connection of its own, and let go there too.
struct Instantanea
{
    QHash<QString, QString> huellas;
    QSet<QString> fotos;
    bool leida = false; // the orders and their cost lines were read
    QList<Orden> ordenes;
    QHash<qint64, CuentaOrden> cuentas;
};

QHash<qint64, CuentaOrden> cuentasDeTodas(const AlmacenTaller &a);

QFuture<std::shared_ptr<Instantanea>> instantaneaAparte(QString rutaAlmacen, AjustesTaller registro)
{
    return enSegundoPlano<std::shared_ptr<Instantanea>>([rutaAlmacen, registro] {
        auto r = std::make_shared<Instantanea>();
        const QJsonObject leido = registro.valores();
        r->huellas = leerHuellas(leido);
        r->fotos = leerFotos(leido);
        try {
            const std::unique_ptr<AlmacenTaller> lector = AlmacenTaller::abrirParaLeer(rutaAlmacen);
            lector->leerJuntos([&] {
                r->ordenes = lector->ordenes();
                r->cuentas = cuentasDeTodas(*lector);
            });
            r->leida = true;
        } catch (const ErrorTaller &) {
            // Read then by the store itself, on the screen's thread.
            r->ordenes.clear();
            r->cuentas.clear();
        }
        return r;
    });
}

// The orders of one slice of the snapshot whose body differs from the
// accepted one (an order without a key yet always does), worked out on the
// thread pool; the snapshot is let go by the last slice.
QFuture<QList<Candidata>> candidatasAparte(std::shared_ptr<const Instantanea> foto, qsizetype desde, qsizetype hasta,
                                           QString nombre)
{
    return enSegundoPlano<QList<Candidata>>([foto = std::move(foto), desde, hasta, nombre]() mutable {
        QList<Candidata> r;
        for (qsizetype i = desde; i < hasta; ++i) {
            const Orden &o = foto->ordenes.at(i);
            const auto c = foto->cuentas.constFind(o.id);
            const QList<Cargo> cargos = c == foto->cuentas.cend() ? QList<Cargo>() : c->cargosSinId();
            QByteArray cuerpo = cuerpoOrden(o, cargos, nombre);
            QString h = huella(cuerpo);
            if (!o.claveApp.isEmpty()) {
                const auto previa = foto->huellas.constFind(o.claveApp);
                if (previa != foto->huellas.cend() && *previa == h)
                    continue;
            }
            r.append({o.id, o.claveApp, o.deAgencia, std::move(cuerpo), std::move(h)});
        }
        foto.reset();
        return r;
    });
}

// Lets a shared value go on the thread pool (when nothing else holds it, its
// memory is given back there).
template<typename T>
void soltarAparte(std::shared_ptr<T> valor)
{
    QThreadPool::globalInstance()->start([valor = std::move(valor)]() mutable { valor.reset(); });
}

QCoro::Task<> subirFotosDe(qint64 ordenId, QString claveOrden, Destino d, Registro &registro);

// Every order's cost lines from one read per table, each order's records in
// the order the order's own lists keep (by id).
QHash<qint64, CuentaOrden> cuentasDeTodas(const AlmacenTaller &a)
{
    QHash<qint64, ArticuloAlmacen> articulos;
    for (const ArticuloAlmacen &x : a.articulos())
        articulos.insert(x.id, x);
    QHash<qint64, CuentaOrden> r;
    for (const Compra &c : a.compras())
        if (c.ordenId)
            r[*c.ordenId].compras.append(c);
    for (CuentaOrden &c : r)
        std::sort(c.compras.begin(), c.compras.end(), [](const Compra &x, const Compra &y) { return x.id < y.id; });
    for (const MovimientoAlmacen &m : a.movimientos())
        if (m.ordenId) {
            std::optional<ArticuloAlmacen> articulo;
            if (m.articuloId && articulos.contains(*m.articuloId))
                articulo = articulos.value(*m.articuloId);
            r[*m.ordenId].movimientos.append({m, articulo});
        }
    for (const TrabajoManoObra &t : a.trabajos())
        if (t.ordenId)
            r[*t.ordenId].trabajos.append(t);
    return r;
}

// Lets the event loop turn once before going on.
QCoro::Task<> ceder()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

QCoro::Task<> bucle()
{
    do {
        s_pendiente = false;
        co_await QCoro::sleepFor(s_espera);
        if (!s_destino)
            break;
        const Destino destino = *s_destino;
        co_await sincronizar(destino);
        ++s_corridas;
    } while (s_pendiente);
    s_corriendo = false;
}
} // namespace


std::optional<QByteArray> jpegParaSubir(const QByteArray &datos)
{
    QBuffer entrada;
    entrada.setData(datos);
    QImageReader lector(&entrada);
    lector.setAutoTransform(true);
    QImage imagen = lector.read();
    if (imagen.isNull())
        return std::nullopt;
    const int lado = std::max(imagen.width(), imagen.height());
    if (lado > kLadoMaximo) {
        const double escala = double(kLadoMaximo) / lado;
        const int ancho = std::max(1, int(std::lround(imagen.width() * escala)));
        const int alto = std::max(1, int(std::lround(imagen.height() * escala)));
        imagen = imagen.scaled(ancho, alto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (imagen.hasAlphaChannel()) {
        // JPEG has no transparency: what was clear becomes white.
        QImage opaca(imagen.size(), QImage::Format_RGB32);
        opaca.fill(Qt::white);
        QPainter pintor(&opaca);
        pintor.drawImage(0, 0, imagen);
        pintor.end();
        imagen = opaca;
    }
    QByteArray salida;
    QBuffer destino(&salida);
    destino.open(QIODevice::WriteOnly);
    QImageWriter escritor(&destino, "jpg");
    escritor.setQuality(75);
    if (!escritor.write(imagen))
        return std::nullopt;
    return salida;
}

std::optional<Destino> destinoActual(AlmacenTaller *almacen, const QString &nombreTaller)
{
    const std::optional<TallerCuenta> taller = Sesion::shared().taller();
    if (!almacen || !taller)
        return std::nullopt;
    try {
        Destino d;
        d.almacen = almacen;
        d.nombreTaller = nombreTaller;
        d.ajustes = Sesion::ajustesDe(taller->id);
        d.registro = AjustesTaller(Sesion::directorioTaller(taller->id) + QStringLiteral("/Sincronizacion.json"));
        d.sesion = Sesion::shared().generacion();
        return d;
    } catch (const ErrorTaller &) {
        return std::nullopt;
    }
}

void programar(AlmacenTaller *almacen, const QString &nombreTaller)
{
    if (!Servidor::shared().configurado())
        return;
    const std::optional<Destino> destino = destinoActual(almacen, nombreTaller);
    if (!destino)
        return;
    // The latest request names the store and session the next cycle works on.
    s_destino = destino;
    if (s_corriendo) {
        s_pendiente = true;
        return;
    }
    s_corriendo = true;
    bucle();
}

bool corriendo()
{
    return s_corriendo;
}

quint64 corridas()
{
    return s_corridas;
}

void setEspera(std::chrono::milliseconds espera)
{
    s_espera = espera;
}

QCoro::Task<> sincronizar(Destino d)
{
    Servidor &servidor = Servidor::shared();
    if (!servidor.configurado() || !vigente(d))
        co_return;
    // Saves of the store by anyone but this run, counted from the snapshot on:
    // while there are none, the snapshot's bodies are the orders as they are now.
    QObject contexto;
    quint64 ajenos = 0;
    bool propio = false;
    QObject::connect(d.almacen, &AlmacenTaller::guardado, &contexto, [&] { ajenos += propio ? 0 : 1; });
    const QString guardado = d.ajustes.texto(QStringLiteral("taller.nombre"));
    const QString nombre = guardado.isEmpty() ? d.nombreTaller : guardado;

    // The bookkeeping and the snapshot are read away from the screen, through
    // a connection of the run's own, in one read transaction.
    std::shared_ptr<Instantanea> foto = co_await instantaneaAparte(d.almacen->ruta(), d.registro);
    if (!vigente(d))
        co_return;
    Registro registro(d.registro, foto->huellas, foto->fotos);
    if (!foto->leida) {
        // That connection could not be had: the store reads it, in a few
        // steps, the event loop turning between them.
        try {
            foto->ordenes = d.almacen->ordenes();
        } catch (const ErrorTaller &) {
            co_return;
        }
        co_await ceder();
        if (!vigente(d))
            co_return;
        try {
            foto->cuentas = cuentasDeTodas(*d.almacen);
        } catch (const ErrorTaller &) {
            co_return;
        }
        co_await ceder();
        if (!vigente(d))
            co_return;
    }

    // Bodies and fingerprints of the whole snapshot are worked out on the
    // thread pool, in as many slices as it has threads; only the orders that
    // changed come back, in the snapshot's order.
    const qsizetype total = foto->ordenes.size();
    const qsizetype partes = std::clamp<qsizetype>(QThreadPool::globalInstance()->maxThreadCount(), 1, 16);
    QList<QFuture<QList<Candidata>>> porParte;
    for (qsizetype p = 0; p < partes; ++p)
        porParte.append(candidatasAparte(foto, total * p / partes, total * (p + 1) / partes, nombre));
    soltarAparte(std::move(foto));
    QList<Candidata> candidatas;
    for (QFuture<QList<Candidata>> &parte : porParte)
        candidatas += co_await parte;
    porParte.clear();
    if (!vigente(d))
        co_return;

    // An order is sent only under a key that is stored; keys are given in
    // batches, each its own transaction.
    QHash<qint64, qsizetype> sinClave;
    for (qsizetype i = 0; i < candidatas.size(); ++i)
        if (candidatas.at(i).clave.isEmpty())
            sinClave.insert(candidatas.at(i).id, i);
    const QList<qint64> porDar = sinClave.keys();
    for (qsizetype i = 0; i < porDar.size(); i += kLoteClaves) {
        try {
            const QHash<qint64, QString> claves = d.almacen->asignarClavesOrdenes(porDar.mid(i, kLoteClaves));
            for (auto c = claves.begin(); c != claves.end(); ++c)
                candidatas[sinClave.value(c.key())].clave = c.value();
        } catch (const ErrorTaller &) {
        }
        co_await ceder();
        if (!vigente(d))
            co_return;
    }

    for (const Candidata &candidata : std::as_const(candidatas)) {
        const QString &clave = candidata.clave;
        if (clave.isEmpty())
            continue; // no key could be stored for it
        QByteArray cuerpo = candidata.cuerpo;
        QString h = candidata.huella;
        bool deAgencia = candidata.deAgencia;
        if (registro.huellas().value(clave) == h)
            continue; // its key was given meanwhile, to what the server already has
        if (ajenos != 0) {
            // The store changed meanwhile: sent as it is now, not as the run found it.
            try {
                const std::optional<Orden> actual = d.almacen->orden(candidata.id);
                if (!actual)
                    continue; // deleted meanwhile
                cuerpo = cuerpoOrden(*actual, CuentaOrden::de(*d.almacen, *actual).cargosSinId(), nombre);
                deAgencia = actual->deAgencia;
            } catch (const ErrorTaller &) {
                continue;
            }
            h = huella(cuerpo);
            if (registro.huellas().value(clave) == h)
                continue;
        }
        const QString ruta = QStringLiteral("taller/ordenes/") + Servidor::segmento(clave);
        QByteArray respuesta;
        try {
            const QList<QPair<QString, QString>> sinConsulta;
            respuesta = co_await servidor.enviar(QStringLiteral("PUT"), ruta, sinConsulta, cuerpo);
        } catch (...) {
            if (!vigente(d))
                co_return;
            continue;
        }
        // Accepted: remembered for this workshop (on disk within `kLote`).
        registro.aceptada(clave, h);
        if (!vigente(d))
            co_return;
        const QJsonValue agencia = QJsonDocument::fromJson(respuesta).object().value(QStringLiteral("esDeAgencia"));
        const bool nuevo = agencia.isBool() && agencia.toBool();
        if (nuevo != deAgencia) {
            propio = true;
            try {
                d.almacen->setDeAgencia(candidata.id, nuevo);
            } catch (const ErrorTaller &) {
            }
            propio = false;
        }
        // Photos follow their order's accepted upload only: a photo added to
        // an unchanged order, or one that failed, waits for the next one.
        if (nuevo)
            co_await subirFotosDe(candidata.id, clave, d, registro);
        if (!vigente(d))
            co_return;
    }
    co_await registro.escribir();
}

QCoro::Task<> subirFotos(qint64 ordenId, QString claveOrden, Destino d)
{
    Registro registro(d.registro);
    co_await subirFotosDe(ordenId, std::move(claveOrden), d, registro);
}

namespace {
QCoro::Task<> subirFotosDe(qint64 ordenId, QString claveOrden, Destino d, Registro &registro)
{
    if (!vigente(d))
        co_return;
    QList<Foto> fotos;
    try {
        fotos = d.almacen->fotosDeOrden(ordenId);
        for (const PiezaCambiada &p : d.almacen->piezasDeOrden(ordenId))
            fotos += d.almacen->fotosDePieza(p.id);
    } catch (const ErrorTaller &) {
        co_return;
    }
    QList<qint64> sinClave;
    for (const Foto &f : fotos)
        if (f.claveApp.isEmpty())
            sinClave.append(f.id);
    if (!sinClave.isEmpty()) {
        try {
            const QHash<qint64, QString> claves = d.almacen->asignarClavesFotos(sinClave);
            for (Foto &f : fotos)
                f.claveApp = claves.value(f.id, f.claveApp);
        } catch (const ErrorTaller &) {
        }
    }
    const QString ruta = QStringLiteral("taller/ordenes/") + Servidor::segmento(claveOrden) + QStringLiteral("/fotos");
    for (const Foto &f : fotos) {
        if (f.claveApp.isEmpty() || registro.fotos().contains(f.claveApp) || ilegibles().contains(f.claveApp))
            continue;
        const std::optional<QByteArray> jpeg = jpegParaSubir(f.datos);
        if (!jpeg) {
            ilegibles().insert(f.claveApp);
            continue;
        }
        const QMap<QString, QString> campos{{QStringLiteral("claveFoto"), f.claveApp},
                                            {QStringLiteral("categoria"), codigoCategoria(f.categoriaRaw)},
                                            {QStringLiteral("fecha"), fechaInternet(f.fecha)}};
        const QString archivo = f.claveApp + QStringLiteral(".jpg");
        try {
            co_await Servidor::shared().subir(ruta, campos, QStringLiteral("foto"), archivo, QStringLiteral("image/jpeg"),
                                              *jpeg);
        } catch (...) {
            if (!vigente(d))
                co_return;
            continue;
        }
        registro.fotoAceptada(f.claveApp);
        if (!vigente(d))
            co_return;
    }
}
} // namespace

} // namespace Varteko::SincronizadorOrdenes
