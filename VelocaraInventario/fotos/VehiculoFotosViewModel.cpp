/*
 * Runs the photo screen of one vehicle: listing, uploading, reordering, retaking and deleting
 * photos, changing their backgrounds, the guided shots and the export to a folder. Changes to the
 * server's photos are packed as a `TrabajoEnvio` that holds copies of what it needs, so they go on
 * without the screen; its coroutine ends with the failure's text, or none. `entregar` hands the
 * job over and ties its end to an `alTerminar...` method, which shows the error or updates the
 * list. JPEGs of a refused upload wait on disk under an account and a key until they are sent
 * again or dropped. Requests may overlap, so busy and loading states are counters, and code that
 * touches members after a wait on the server checks a `QPointer` first.
 */
#include "VehiculoFotosViewModel.h"

#include <QCoroTimer>

#include "CompresionFotos.h"
#include "ErrorDescrito.h"
#include "FotosSinSubir.h"
#include "Intento.h"
#include "NotificationDelegate.h"
#include "QueSePierde.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDesktopServices>
#include <QFuture>
#include <QPointer>
#include <QPromise>

#include <algorithm>

namespace {
// Fallback texts: `describirError` gets one next to the exception, for a failure that brings no
// text of its own. `kErrSubir` and `kErrRetomar` are also returned directly when a picture gives
// no JPEG.
const QString kErrCargar = QStringLiteral("No se pudieron cargar las fotos.");
const QString kErrSubir = QStringLiteral("No se pudieron subir las fotos.");
const QString kErrEliminar = QStringLiteral("No se pudo eliminar la foto.");
const QString kErrGirar = QStringLiteral("No se pudo girar la foto.");
const QString kErrPrincipal = QStringLiteral("No se pudo marcar como principal.");
const QString kErrOrden = QStringLiteral("No se pudo guardar el nuevo orden.");
const QString kErrRetomar = QStringLiteral("No se pudo retomar la foto.");
const QString kErrFondo = QStringLiteral("No se pudo cambiar el fondo.");
const QString kErrOriginal = QStringLiteral("No se pudo volver a la foto original.");

// The photos as the server orders them (equal places keep the listing's order).
QList<FotoItem> enSuOrden(QList<FotoItem> fotos)
{
    std::stable_sort(fotos.begin(), fotos.end(), [](const FotoItem &a, const FotoItem &b) { return a.orden < b.orden; });
    return fotos;
}

// Adds a plain "s" unless `n` is 1, so 1 gives "1 foto", while 0 and 3 give "0 fotos" and "3
// fotos". A word with another kind of plural does not fit here.
QString plural(int n, const QString &palabra)
{
    return QString::number(n) + QLatin1Char(' ') + palabra + (n == 1 ? QString() : QStringLiteral("s"));
}

// One picture as a JPEG, compressed away from the screen's thread; empty when
// the picture gives none.
QCoro::Task<QList<QByteArray>> comprimirUna(QImage imagen)
{
    // The compressor takes a list and a progress callback; a single picture needs no progress, so
    // the callback stays empty. The caller must check for an empty result before taking the first
    // element.
    QList<QImage> una{std::move(imagen)};
    std::function<void(int, int)> sinAvance;
    co_return co_await compresion::comprimirEnSegundoPlano(std::move(una), sinAvance);
}

// Keeps the order of `fotos`. `guardarOrden` sends this list as the new order and the retake uses
// it as the "before" list, so it must come from the list as displayed.
QList<QString> idsDe(const QList<FotoItem> &fotos)
{
    QList<QString> ids;
    ids.reserve(fotos.size());
    for (const FotoItem &f : fotos)
        ids.append(f.id);
    return ids;
}

const QString kErrOtraCuenta = QStringLiteral("Otra cuenta quedó activa antes de que salieran.");
const QString kErrNoGuardadas = QStringLiteral("Las fotos no se pudieron guardar para subirlas de nuevo.");
// A refused upload whose photos could not be kept to be sent again says so.
QString sinGuardarlas(const QString &falla)
{
    // A failure with text becomes "<falla> Las fotos no se pudieron guardar..."; an empty one
    // gives the second sentence alone, with no leading space.
    return (falla.isEmpty() ? QString() : falla + QLatin1Char(' ')) + kErrNoGuardadas;
}
const QString kErrRetomaOtraCuenta =
    QStringLiteral("Otra cuenta quedó activa antes de terminar: la foto anterior sigue junto a la nueva.");

// A request handed over is told to whoever listens only once it was handed
// over: it always waits for the event loop once before anything else.
QCoro::Task<void> ceder()
{
    // A QCoro task runs as soon as it is called, up to its first wait. Without this stop, a job
    // that fails at once could end before `entregar` has connected to `terminado`, and its outcome
    // would be missed.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// Everything one upload needs, by value: it runs with no screen.
struct PedidoSubida
{
    // Shared ownership keeps the repository alive for the whole upload, even when the view model
    // that started it is gone.
    std::shared_ptr<VehiclesRepository> repo;
    QString vehiculoId;
    QString nombre;
    VehiculoFotosViewModel::Notificador notificar;
    // Asked only which account is active when the photos are about to go.
    QPointer<EnviosEnCamino> envios;
    // The account active when the upload was handed over. It is compared with the active one just
    // before sending, and it also names where the JPEGs are kept after a refusal.
    QString cuenta;
    // Where its photos are kept if it is refused (or were kept, when it is sent again).
    QString clave;
    // With both `archivos` and `imagenes` empty, the upload is a second try and reads its JPEGs
    // from `clave`. When there are files, the pictures read from them are used and `imagenes` is
    // not.
    QList<QUrl> archivos;
    QList<QImage> imagenes;
    // Matched to `imagenes` by position; an empty list means that no photo carries a plan.
    VehiculoFotosViewModel::Planos planos;
    // Must be set: `subirFotos` writes `enviadas` through it without a check.
    std::shared_ptr<AvanceSubida> avance;
};

// The JPEGs go up with the keys of the account they were taken under: photos
// taken under another one wait for it. The failure's text (`error` when the
// server says none), or none.
QCoro::Task<std::optional<QString>> subirDeSuCuenta(QPointer<EnviosEnCamino> envios, QString cuenta,
                                                    std::shared_ptr<VehiclesRepository> repo, QString vehiculoId,
                                                    QList<QByteArray> jpegs, VehiculoFotosViewModel::Planos planos,
                                                    QString error)
{
    // Checked right before the request, with no wait in between, because reading and compressing
    // may have taken long enough for the account to change. A vanished `envios` counts as another
    // account, since nobody can confirm the old one.
    if (!envios || envios->cuenta() != cuenta)
        co_return kErrOtraCuenta;
    std::exception_ptr falla;
    try {
        co_await repo->subirFotos(vehiculoId, jpegs, planos);
    } catch (...) {
        // Held as an exception pointer because `describirError` takes one to work out the text
        // once the handler has ended.
        falla = std::current_exception();
    }
    if (falla)
        co_return describirError(falla, error);
    co_return std::nullopt;
}

// Reads the chosen files (or takes the pictures, or the photos a refused
// upload kept), compresses them and sends them in one request. Refused, the
// JPEGs stay in the account's folder; accepted, the local notification says so.
QCoro::Task<std::optional<QString>> subirFotos(PedidoSubida p)
{
    co_await ceder();
    QList<QByteArray> jpegs;
    VehiculoFotosViewModel::Planos planos;
    // Neither files nor pictures: this is what `subirDeNuevo` hands over. The flag also decides
    // the end, since a second try already has its JPEGs on disk: a refusal does not save them
    // again and an acceptance deletes them.
    const bool guardadas = p.archivos.isEmpty() && p.imagenes.isEmpty();
    if (guardadas) {
        // Kept photos are already JPEGs with their plans, so they skip reading and compressing. If
        // they cannot be read back, there is nothing to send and the upload fails.
        std::optional<fotosSinSubir::Guardadas> g = fotosSinSubir::leer(p.cuenta, p.clave);
        if (!g)
            co_return kErrSubir;
        jpegs = std::move(g->jpegs);
        planos = std::move(g->planos);
    } else {
        QList<QImage> imagenes = std::move(p.imagenes);
        if (!p.archivos.isEmpty()) {
            // A local copy of the pointer for the callback, so that the progress object lives as
            // long as the callback that emits through it.
            const std::shared_ptr<AvanceSubida> avance = p.avance;
            std::function<void(int, int)> alAvanzar = [avance](int hechas, int total) {
                emit avance->importando(compresion::textoImportando(hechas, total));
            };
            compresion::ArchivosLeidos leidos =
                co_await compresion::leerArchivosEnSegundoPlano(std::move(p.archivos), alAvanzar);
            // Emitted before the check for an empty result, so the notice about the files reaches
            // the screen even when no picture could be read and the upload ends there.
            emit avance->leidas(compresion::avisoDe(leidos));
            imagenes = std::move(leidos.imagenes);
        }
        // Nothing readable: nothing is sent, nothing is said beyond the files' names.
        if (imagenes.isEmpty())
            co_return std::nullopt;
        // Each picture on its own, so a plan stays with its photo when another
        // picture gives no JPEG and is left out.
        const bool conPlanos = !p.planos.isEmpty();
        // `i` counts the original pictures, not the JPEGs made. With plans A, B, C and a second
        // picture that gives no JPEG, `jpegs` holds pictures 0 and 2 and `planos` holds A and C;
        // counting by `jpegs.size()` would give the third picture plan B.
        for (qsizetype i = 0; i < imagenes.size(); ++i) {
            QImage imagen = imagenes.at(i);
            QList<QByteArray> comprimida = co_await comprimirUna(std::move(imagen));
            if (comprimida.isEmpty())
                continue;
            jpegs.append(comprimida.first());
            // A picture beyond the end of the given plans gets an empty one, so `planos` stays as
            // long as `jpegs`. If no plans were given at all, the list stays empty.
            if (conPlanos)
                planos.append(i < p.planos.size() ? p.planos.at(i) : std::nullopt);
        }
        // Lets go of this list's full-size pictures before the request, which needs just the
        // JPEGs.
        imagenes.clear();
        // Pictures were there but none could be compressed: that is a failure, unlike files with
        // nothing readable, which end above without one. Nothing is kept for a second try, as
        // there are no JPEGs.
        if (jpegs.isEmpty())
            co_return kErrSubir;
    }

    std::optional<QString> falla = co_await subirDeSuCuenta(p.envios, p.cuenta, p.repo, p.vehiculoId, jpegs, planos,
                                                            kErrSubir);
    if (falla) {
        // Kept to be sent again; when they cannot be, the failure says so
        // (nothing offers them again).
        if (!guardadas && !fotosSinSubir::guardar(p.cuenta, p.clave, jpegs, planos))
            falla = sinGuardarlas(*falla);
        co_return falla;
    }
    // The kept copy goes only after the server accepted the photos, so a second refusal still
    // finds it under the same key.
    if (guardadas)
        fotosSinSubir::borrar(p.cuenta, p.clave);
    // Tells `alTerminarSubida` that photos really went up. It counts JPEGs, not chosen files: 5
    // files of which 4 gave a JPEG set it to 4. Left at its initial value, no reload follows.
    p.avance->enviadas = int(jpegs.size());
    if (p.notificar)
        p.notificar(QStringLiteral("Fotos subidas"), p.nombre + QStringLiteral(": se subieron ")
                                                         + plural(int(jpegs.size()), QStringLiteral("foto")) + QLatin1Char('.'));
    co_return std::nullopt;
}

using AccionRepo = std::function<QCoro::Task<void>(VehiclesRepository &, const QString &)>;

// One change of the vehicle's photos; its failure's text, or none.
QCoro::Task<std::optional<QString>> cambiarEnServidor(std::shared_ptr<VehiclesRepository> repo, QString id,
                                                      AccionRepo accion, QString error)
{
    // `repo`, `id` and `accion` are by-value parameters and so live in the coroutine's frame until
    // the end; `accion` receives references to the first two, which must outlast its wait.
    co_await ceder();
    std::exception_ptr falla;
    try {
        co_await accion(*repo, id);
    } catch (...) {
        falla = std::current_exception();
    }
    if (falla)
        co_return describirError(falla, error);
    co_return std::nullopt;
}

// Several photos deleted one after another; the failures are counted.
QCoro::Task<std::optional<QString>> eliminarEnServidor(std::shared_ptr<VehiclesRepository> repo, QString id,
                                                       QList<QString> fotos)
{
    // The photos go in separate requests, so there is no all or nothing: a refused one does not
    // stop those after it, and the ones deleted before it stay deleted. An empty list ends as a
    // success.
    co_await ceder();
    int fallas = 0;
    for (const QString &foto : std::as_const(fotos)) {
        const QString fotoId = foto;
        try {
            co_await repo->eliminarFoto(id, fotoId);
        } catch (...) {
            // The reason is dropped and just the number is told: 2 refusals out of 5 give "No se
            // pudieron eliminar 2 fotos. Intenta de nuevo."
            ++fallas;
        }
    }
    if (fallas == 0)
        co_return std::nullopt;
    co_return QStringLiteral("No se pudieron eliminar ") + plural(fallas, QStringLiteral("foto"))
        + QStringLiteral(". Intenta de nuevo.");
}

// Without a window (a view model on its own) the requests still belong to something that outlives it.
EnviosEnCamino *enviosSinVentana()
{
    // Created on the first call and never deleted, so that a request handed to it can run until
    // the process ends.
    static EnviosEnCamino *envios = new EnviosEnCamino;
    return envios;
}

// How a failed request's notice opens the photos of `vehiculo` again (none
// without it), and hands back the photos kept under `clave`.
EnviosEnCamino::Reapertura reaperturaDe(const QVariant &vehiculo, const QString &cuenta, const QString &clave)
{
    // The two parts are independent: a valid `vehiculo` gives the page to open, and a `clave`
    // gives the photos to hand back. Changes other than uploads and retakes pass no key, so
    // closing their notice deletes nothing.
    EnviosEnCamino::Reapertura reabrir;
    if (vehiculo.isValid()) {
        reabrir.hoja = QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/fotos/VehiculoFotosView.qml"));
        reabrir.valores = {{QStringLiteral("vehiculo"), vehiculo}};
        reabrir.pagina = true;
    }
    if (!clave.isEmpty()) {
        reabrir.valores.insert(QStringLiteral("fotosSinSubir"), clave);
        // Captures copies of the account and key, because the notice can be closed long after the
        // screen that made it is gone.
        reabrir.alDescartar = [cuenta, clave] { fotosSinSubir::borrar(cuenta, clave); };
    }
    return reabrir;
}

// The upload of `cuantas` photos as a request of its own.
TrabajoEnvio trabajoDeSubida(PedidoSubida pedido, int cuantas)
{
    // Builds the texts and the job for new uploads, second tries and pictures without a screen
    // alike. For 3 photos of a vehicle named X, `que` reads "la carga de 3 fotos de X".
    TrabajoEnvio trabajo;
    trabajo.que = QStringLiteral("la carga de ") + plural(cuantas, QStringLiteral("foto")) + QStringLiteral(" de ")
        + pedido.nombre;
    trabajo.siFalla = QStringLiteral("No se subieron las fotos de ") + pedido.nombre + QLatin1Char('.');
    // The job owns its own copy of `pedido`, and the call copies it again into the coroutine's
    // parameter, so what `subirFotos` moves out of it does not empty the job's copy.
    trabajo.hacer = [pedido] { return subirFotos(pedido); };
    return trabajo;
}

// Everything one retake needs, by value: it runs to its end with no screen.
struct PedidoRetoma
{
    std::shared_ptr<VehiclesRepository> repo;
    // Needed next to `repo` because the upload does not tell the new photo's id: it is found by
    // reading the vehicle again.
    std::shared_ptr<InventoryRepository> inventario;
    QString vehiculoId;
    QString vieja;
    // The photos in display order as the retake began.
    QList<QString> antes;
    QImage imagen;
    // One element: the plan of the photo being replaced, which may be empty.
    VehiculoFotosViewModel::Planos planos;
    QPointer<EnviosEnCamino> envios;
    QString cuenta;
    // Where the new picture is kept if its upload is refused (none: not kept).
    QString clave;
};

} // namespace

// Written by `retomarEnServidor` and read by `alTerminarRetoma` once the job has ended, to know
// how far it got. It stands outside the unnamed namespace because a method of the class takes it
// as a parameter.
struct AvanceRetoma
{
    // While false, the server's photos are as they were and the screen has nothing to reload.
    bool subida = false;
    // The photos listed once the new one was up, and the order saved last.
    QList<FotoItem> ahora;
    // Filled after the old photo is deleted and just before the order is sent, so it is there even
    // when that last request fails, and empty when the retake stopped earlier.
    QList<QString> orden;
};

namespace {
// The new picture goes up with the old photo's plan; once it is listed, the
// old photo goes, and the new one takes its place in the order. A failure
// stops there with both photos (or the old one) still on the server; a
// refused upload keeps its picture to be sent again.
QCoro::Task<std::optional<QString>> retomarEnServidor(PedidoRetoma p, std::shared_ptr<AvanceRetoma> avance)
{
    co_await ceder();
    QList<QByteArray> jpegs = co_await comprimirUna(std::move(p.imagen));
    // No JPEG means that nothing was sent and there is nothing to keep.
    if (jpegs.isEmpty())
        co_return kErrRetomar;
    std::optional<QString> falla = co_await subirDeSuCuenta(p.envios, p.cuenta, p.repo, p.vehiculoId, jpegs, p.planos,
                                                            kErrRetomar);
    if (falla) {
        // Without a key the picture is not kept, and the failure's text stays as it came.
        if (!p.clave.isEmpty() && !fotosSinSubir::guardar(p.cuenta, p.clave, jpegs, p.planos))
            falla = sinGuardarlas(*falla);
        co_return falla;
    }
    // From here on the new photo is on the server, so later failures no longer keep the picture:
    // sending it again would add it twice.
    avance->subida = true;
    // Each step after the upload goes with the keys active when it leaves:
    // once another account is active, none goes.
    const auto deOtraCuenta = [&p] { return !p.envios || p.envios->cuenta() != p.cuenta; };
    if (deOtraCuenta())
        co_return kErrRetomaOtraCuenta;

    // Which photo is the new one: the one listed now that was not before.
    const auto [vehiculo, errorLista] = co_await intentar(p.inventario->obtenerVehiculo(p.vehiculoId));
    if (!vehiculo)
        co_return describirError(errorLista, kErrRetomar);
    QList<FotoItem> ahora = enSuOrden(vehiculo->media.fotos);
    avance->ahora = ahora;
    // With a, b, c before and a, b, c, n now, the new photo is n. If someone else added x in the
    // meantime, both n and x are candidates; the retake then stops before deleting, since the
    // wrong photo might take the old one's place.
    QList<QString> nuevas;
    for (const FotoItem &f : std::as_const(ahora))
        if (!p.antes.contains(f.id))
            nuevas.append(f.id);
    // The new photo is up; the old one stays until the list can be read.
    if (nuevas.size() != 1)
        co_return kErrRetomar;
    const QString nueva = nuevas.first();

    if (deOtraCuenta())
        co_return kErrRetomaOtraCuenta;
    std::exception_ptr error;
    try {
        co_await p.repo->eliminarFoto(p.vehiculoId, p.vieja);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return describirError(error, kErrRetomar);

    // Replaces the old id by the new one where it stood: a, b, c with b retaken as n becomes a, n,
    // c.
    QList<QString> orden;
    for (const QString &f : std::as_const(p.antes))
        orden.append(f == p.vieja ? nueva : f);
    // `ahora` was read before the delete and can still list the old photo, so its id is skipped.
    // An id not placed by the loop above goes to the end, so that no listed photo is missing from
    // the order sent.
    for (const FotoItem &f : std::as_const(ahora))
        if (!orden.contains(f.id) && f.id != p.vieja)
            orden.append(f.id);
    avance->orden = orden;
    if (deOtraCuenta())
        co_return kErrRetomaOtraCuenta;
    // `error` can be used again because it is still null here: a failed delete has already
    // returned.
    try {
        co_await p.repo->reordenarFotos(p.vehiculoId, orden);
    } catch (...) {
        error = std::current_exception();
    }
    // Falls back on the text about the order, not on the one about the retake, because by now the
    // photo itself has been replaced.
    if (error)
        co_return describirError(error, kErrOrden);
    co_return std::nullopt;
}

// A picture of the free camera that came out once its screen was gone: it
// goes up all the same, and a refusal is the window's notice.
void subirSinPantalla(PedidoSubida pedido, const QVariant &vehiculo, QImage imagen)
{
    // Completes the request that `recibirDe` prepared, which comes without account, key, picture
    // or progress. The account is the one active when the picture arrives, and a new key for each
    // picture keeps refused ones apart.
    EnviosEnCamino *e = pedido.envios ? pedido.envios.data() : enviosSinVentana();
    pedido.envios = e;
    pedido.cuenta = e->cuenta();
    pedido.clave = fotosSinSubir::nuevaClave();
    pedido.imagenes = {std::move(imagen)};
    // Nobody listens to it, but `subirFotos` writes to it, so it cannot stay null.
    pedido.avance = std::make_shared<AvanceSubida>();
    TrabajoEnvio trabajo = trabajoDeSubida(pedido, 1);
    trabajo.reabrir = reaperturaDe(vehiculo, pedido.cuenta, pedido.clave);
    e->enviar(std::move(trabajo));
}
} // namespace

// Loads nothing by itself; `alAparecer` does. The constructor sets up the watch timer and the
// reaction to a changed list.
VehiculoFotosViewModel::VehiculoFotosViewModel(QString vehiculoId, QString nombreVehiculo, QString referencia,
                                               std::shared_ptr<InventoryRepository> inventario,
                                               std::shared_ptr<VehiclesRepository> vehiculos,
                                               std::shared_ptr<EmpresaRepository> empresa,
                                               std::shared_ptr<GalleryExporter> exportador, QObject *parent)
    : QObject(parent), m_vehiculoId(std::move(vehiculoId)), m_nombre(std::move(nombreVehiculo)),
      m_referencia(std::move(referencia)), m_inventario(std::move(inventario)), m_vehiculos(std::move(vehiculos)),
      m_empresa(std::move(empresa)), m_exportador(std::move(exportador)),
      m_notificar(&NotificationDelegate::notificarLocal)
{
    // While a background is being made, the list is read again every 6 seconds to see whether it
    // is ready.
    m_vigilancia.setInterval(6000);
    m_vigilancia.setTimerType(Qt::PreciseTimer);
    // Checked again at each tick: once no photo is waiting, the timer stops itself instead of
    // loading one more time.
    connect(&m_vigilancia, &QTimer::timeout, this, [this] {
        if (procesandoFondos())
            cargar();
        else
            m_vigilancia.stop();
    });
    // The one place that reacts to a new, shortened or reordered list, whoever changed it, so
    // callers of `m_fotos` need not update the watch or the selection themselves.
    connect(&m_fotos, &ModeloFotos::cambiado, this, [this] {
        revisarVigilancia();
        // Selected photos that are gone are no longer selected.
        QSet<QString> quedan;
        // Keeps the ids that are both selected and listed. `seleccionarTodasOQuitar` relies on
        // this: it compares sizes, which works only while the selection holds no id from outside
        // the list.
        for (const FotoItem &f : m_fotos.lista())
            if (m_seleccionadas.contains(f.id))
                quedan.insert(f.id);
        if (quedan != m_seleccionadas) {
            m_seleccionadas = quedan;
            emit seleccionChanged();
        }
    });
}

// Deletes the refused photos still offered on this screen, since nothing else knows their keys.
// Those owned by a window's notice are not in `m_sinSubir` and stay; after `alSalir` the list is
// empty.
VehiculoFotosViewModel::~VehiculoFotosViewModel()
{
    for (const QString &clave : std::as_const(m_sinSubir))
        fotosSinSubir::borrar(m_cuentaSinSubir, clave);
}

void VehiculoFotosViewModel::setIntervaloVigilancia(int ms)
{
    m_vigilancia.setInterval(ms);
}

// True only with backgrounds switched on and some photo waiting or in process. The two states must
// match those in `fondoOcupado`, which answers for one photo and does not look at the setting.
bool VehiculoFotosViewModel::procesandoFondos() const
{
    if (!fondosActivos())
        return false;
    return std::any_of(m_fotos.lista().begin(), m_fotos.lista().end(), [](const FotoItem &f) {
        return f.fondoEstado == QStringLiteral("PENDIENTE") || f.fondoEstado == QStringLiteral("PROCESANDO");
    });
}

bool VehiculoFotosViewModel::fondoOcupado(const QString &fondoEstado) const
{
    return fondoEstado == QStringLiteral("PENDIENTE") || fondoEstado == QStringLiteral("PROCESANDO");
}

// Must be called when one of its inputs changes: the list, the background settings or the screen's
// visibility. `m_procesandoAntes` remembers the last answer, so the signal goes out on a change
// and not at each reload.
void VehiculoFotosViewModel::revisarVigilancia()
{
    const bool procesando = procesandoFondos();
    if (procesando != m_procesandoAntes) {
        m_procesandoAntes = procesando;
        emit procesandoFondosChanged();
    }
    // Restarted on every change of the value, as long as the screen shows.
    if (procesando && m_visible) {
        // Starting a running `QTimer` begins its period anew; the check lets the current one run
        // out, so that frequent list changes do not keep pushing the next reading back.
        if (!m_vigilancia.isActive())
            m_vigilancia.start();
    } else {
        m_vigilancia.stop();
    }
}

// No shot once the step has passed the last one, and none with an empty guide. The guide's methods
// use this to tell that it has ended.
std::optional<GuiaFotos::Toma> VehiculoFotosViewModel::tomaActual() const
{
    if (m_pasoGuia >= 0 && m_pasoGuia < m_tomasGuia.size())
        return m_tomasGuia.at(m_pasoGuia);
    return std::nullopt;
}

QString VehiculoFotosViewModel::etiquetaToma() const
{
    const auto toma = tomaActual();
    return toma ? toma->etiqueta : QString();
}

QString VehiculoFotosViewModel::indicacionToma() const
{
    const auto toma = tomaActual();
    return toma ? toma->indicacion : QString();
}

// An empty text clears the error. Setting the same text again sends no signal.
void VehiculoFotosViewModel::ponerError(const QString &texto)
{
    if (m_error == texto)
        return;
    m_error = texto;
    emit errorChanged();
}

void VehiculoFotosViewModel::ponerAviso(const QString &texto)
{
    if (m_aviso == texto)
        return;
    m_aviso = texto;
    emit avisoChanged();
}

// Counts overlapping work so that `subiendo` turns on with the first and off with the last: two
// uploads take the count 0, 1, 2, 1, 0 and signal just on leaving and on reaching 0. Each call
// needs one `liberar` when its outcome is handled.
void VehiculoFotosViewModel::ocupar()
{
    if (m_ocupadas++ == 0)
        emit subiendoChanged();
}

void VehiculoFotosViewModel::liberar()
{
    // The first test keeps an extra call from taking the count below zero, which would hide the
    // next real work.
    if (m_ocupadas > 0 && --m_ocupadas == 0)
        emit subiendoChanged();
}

void VehiculoFotosViewModel::ponerFondos(std::optional<FondosConfig> fondos)
{
    if (m_fondos == fondos)
        return;
    m_fondos = std::move(fondos);
    emit fondosChanged();
    // `procesandoFondos` depends on whether backgrounds are active, so the same list may need
    // watching now, or no longer.
    revisarVigilancia();
}

// --- Operations -----------------------------------------------------------------

QCoro::Task<void> VehiculoFotosViewModel::cargar()
{
    // This object may be deleted during the wait, so members are touched again only after checking
    // `yo`. `repo` and `id` are copies for the same reason.
    QPointer<VehiculoFotosViewModel> yo(this);
    // Numbers the loads. If load 1 ends after load 2 has started, 1 no longer equals
    // `m_generacionCarga`, and both its list and its error are ignored.
    const quint64 generacion = ++m_generacionCarga;
    const auto repo = m_inventario;
    const QString id = m_vehiculoId;
    // A count and not a flag: an older load that ends must not hide that a newer one still runs.
    if (m_cargando++ == 0)
        emit cargandoChanged();
    const Intento<VehiculoListado> leido = co_await intentar(repo->obtenerVehiculo(id));
    if (!yo)
        co_return;
    // An older load that ends after a newer one does not replace its list.
    if (generacion == m_generacionCarga) {
        if (leido.valor)
            m_fotos.poner(enSuOrden(leido.valor->media.fotos));
        else
            ponerError(describirError(leido.falla, kErrCargar));
    }
    if (--m_cargando == 0)
        emit cargandoChanged();
}

// `planos` is matched to `imagenes` by position and may be empty. Without pictures nothing is
// handed over and an earlier error stays.
QCoro::Task<void> VehiculoFotosViewModel::subir(QList<QImage> imagenes, Planos planos)
{
    if (imagenes.isEmpty())
        co_return;
    // Counted before the list is moved away in the next statement.
    const int cuantas = int(imagenes.size());
    QCoro::Task<void> subida = entregarSubida({}, std::move(imagenes), std::move(planos), {}, cuantas);
    co_await std::move(subida);
}

QCoro::Task<void> VehiculoFotosViewModel::agregarDeArchivos(QList<QUrl> archivos)
{
    if (archivos.isEmpty())
        co_return;
    // Caps the number shown in the texts at `kMaxArchivos`; the list of files itself is passed on
    // whole.
    const int cuantas = int(std::min<qsizetype>(archivos.size(), compresion::kMaxArchivos));
    QCoro::Task<void> subida = entregarSubida(std::move(archivos), {}, {}, {}, cuantas);
    co_await std::move(subida);
}

// Gives a valid owner for requests with or without a window. The window's one is held weakly, so
// it is asked for anew at each use.
EnviosEnCamino *VehiculoFotosViewModel::envios()
{
    return m_envios ? m_envios.data() : enviosSinVentana();
}

EnviosEnCamino::Reapertura VehiculoFotosViewModel::reapertura(const QString &cuenta, const QString &clave) const
{
    return reaperturaDe(m_vehiculoListado, cuenta, clave);
}

// Hands the job over and comes back once `alTerminar` has run to its end, so a caller that awaits
// it continues with the list already updated.
QCoro::Task<void> VehiculoFotosViewModel::entregar(TrabajoEnvio trabajo, AlTerminar alTerminar)
{
    // The task a caller may await ends once the outcome was shown here; the
    // request itself is not this object's and goes on without it.
    auto hecho = std::make_shared<QPromise<void>>();
    hecho->start();
    QFuture<void> futuro = hecho->future();
    EnvioEnCurso *envio = envios()->enviar(std::move(trabajo), this);
    // Ended requests that were deleted leave null entries behind; they are cleared here so that
    // the list does not grow with each change.
    m_enCurso.removeAll(nullptr);
    m_enCurso.append(envio);
    // With `this` as the context, the connection goes when the view model is deleted, so
    // `alTerminar`, which holds a raw pointer to it, is not called afterwards. The inner lambda
    // captures nothing and takes its values as parameters: a coroutine reads captures from the
    // lambda object, a temporary here that is gone after the first wait.
    connect(envio, &EnvioEnCurso::terminado, this,
            [envio, hecho, alTerminar = std::move(alTerminar)](bool aceptado, const QString &falla) {
                // Said here, or by the window's notice too (then the notice owns what it offers).
                [](std::shared_ptr<QPromise<void>> hecho, AlTerminar alTerminar, std::optional<QString> falla,
                   bool escuchado) -> QCoro::Task<void> {
                    // Awaited before the promise is finished; the other way round, callers would
                    // go on before the reload, and `eliminarVarias` would read its result too
                    // early.
                    co_await alTerminar(std::move(falla), escuchado);
                    hecho->finish();
                }(hecho, alTerminar, aceptado ? std::nullopt : std::optional<QString>(falla), envio->escuchado());
            });
    co_await futuro;
}

QCoro::Task<void> VehiculoFotosViewModel::entregarSubida(QList<QUrl> archivos, QList<QImage> imagenes, Planos planos,
                                                         QString clave, int cuantas)
{
    EnviosEnCamino *e = envios();
    // Read once and used for the request, the notice and the outcome, so the three agree on where
    // the photos are kept even if the account changes meanwhile.
    const QString cuenta = e->cuenta();
    // A second try brings the key its JPEGs lie under and must keep it; a new upload gets its own.
    if (clave.isEmpty())
        clave = fotosSinSubir::nuevaClave();
    auto avance = std::make_shared<AvanceSubida>();
    if (!archivos.isEmpty()) {
        // Only the latest reading shows its progress.
        const quint64 lectura = ++m_lecturasArchivos;
        connect(avance.get(), &AvanceSubida::importando, this, [this, lectura](const QString &texto) {
            if (lectura == m_lecturasArchivos)
                ponerImportando(texto);
        });
        // The progress text is cleared by the latest reading alone, but the notice about the files
        // is shown for each: with two readings under way, the end of the first leaves the second's
        // progress in place.
        connect(avance.get(), &AvanceSubida::leidas, this, [this, lectura](const QString &aviso) {
            if (lectura == m_lecturasArchivos)
                ponerImportando(QString());
            ponerAviso(aviso);
        });
        // Shown at once; the reading itself begins once the request is handed over.
        ponerImportando(compresion::textoImportando(0, cuantas));
    }
    // Matched by the `liberar` at the end of `alTerminarSubida`.
    ocupar();
    ponerError(QString());
    // Filled by position, so a field added to `PedidoSubida` or moved there must be changed here
    // and in `recibirDe` too.
    PedidoSubida pedido{m_vehiculos, m_vehiculoId, m_nombre, m_notificar, e, cuenta, clave,
                        std::move(archivos), std::move(imagenes), std::move(planos), avance};
    TrabajoEnvio trabajo = trabajoDeSubida(std::move(pedido), cuantas);
    trabajo.reabrir = reapertura(cuenta, clave);
    // Named first: a temporary built inside a co_await expression is not safe with this compiler.
    AlTerminar alTerminar = std::bind_front(&VehiculoFotosViewModel::alTerminarSubida, this, avance, cuenta, clave);
    co_await entregar(std::move(trabajo), std::move(alTerminar));
}

// Three outcomes: a failure shows its text and may offer the photos again, sent photos reload the
// list, and files with nothing readable do neither. All of them release the busy count taken in
// `entregarSubida`.
QCoro::Task<void> VehiculoFotosViewModel::alTerminarSubida(std::shared_ptr<AvanceSubida> avance, QString cuenta,
                                                           QString clave, std::optional<QString> falla, bool aLaVista)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    if (falla) {
        ponerError(*falla);
        // Its photos wait here to be sent again; unless the window's notice
        // said it (this screen was not on show): they are the notice's then,
        // until it is closed or opens them again.
        if (aLaVista && !fotosSinSubir::archivos(cuenta, clave).isEmpty())
            ponerSinSubir(cuenta, m_sinSubir + QStringList{clave});
    } else if (avance->enviadas > 0) {
        co_await cargar();
    }
    // The wait in `cargar` may have outlived the view model.
    if (yo)
        liberar();
}

// Changes the account, the keys and the preview addresses together, so they always describe the
// same photos. An empty `claves` clears them but does not delete the files.
void VehiculoFotosViewModel::ponerSinSubir(const QString &cuenta, const QStringList &claves)
{
    // Taken before the change and compared after it, so the signal goes out only when the answer
    // flips, not when a second refused upload joins the first.
    const bool antes = cambiosSinGuardar();
    m_cuentaSinSubir = cuenta;
    m_sinSubir = claves;
    m_urlsSinSubir.clear();
    for (const QString &clave : claves)
        for (const QString &ruta : fotosSinSubir::archivos(cuenta, clave))
            m_urlsSinSubir.append(QUrl::fromLocalFile(ruta));
    emit sinSubirChanged();
    if (antes != cambiosSinGuardar())
        emit cambiosSinGuardarChanged();
}

QStringList VehiculoFotosViewModel::queSinGuardar() const
{
    return cambiosSinGuardar() ? QStringList{QueSePierde::fotos()} : QStringList{};
}

// Takes over photos kept under a key such as the one `reaperturaDe` puts in the page's values. An
// empty key, one already here or one with no files is ignored, so a repeated call adds nothing.
void VehiculoFotosViewModel::recuperarSinSubir(const QString &clave)
{
    const QString cuenta = envios()->cuenta();
    if (clave.isEmpty() || m_sinSubir.contains(clave) || fotosSinSubir::archivos(cuenta, clave).isEmpty())
        return;
    ponerSinSubir(cuenta, m_sinSubir + QStringList{clave});
}

// Sends the kept photos again, one request per key, so each key succeeds or fails alone. The files
// stay on disk meanwhile, and a new refusal can bring the key back through `alTerminarSubida`.
void VehiculoFotosViewModel::subirDeNuevo()
{
    if (m_sinSubir.isEmpty() || subiendo())
        return;
    // A copy, because the list is emptied before the loop; emptying it first also keeps `alSalir`
    // or the destructor from deleting files that a request is about to read.
    const QStringList claves = m_sinSubir;
    const QString cuenta = m_cuentaSinSubir;
    // Handed over: they are the request's now, no longer this screen's.
    ponerSinSubir(cuenta, {});
    for (const QString &clave : claves)
        entregarSubida({}, {}, {}, clave, int(fotosSinSubir::archivos(cuenta, clave).size()));
}

void VehiculoFotosViewModel::alSalir()
{
    // From now on pictures from a connected camera go to `subirSinPantalla`, even while this
    // object still exists.
    m_salido = true;
    for (const auto &envio : std::as_const(m_enCurso))
        if (envio)
            envio->soltar();
    m_enCurso.clear();
    // Leaving gives up the refused photos offered here. The files go first and the list after,
    // since the list holds the keys needed to delete them.
    for (const QString &clave : std::as_const(m_sinSubir))
        fotosSinSubir::borrar(m_cuentaSinSubir, clave);
    if (!m_sinSubir.isEmpty())
        ponerSinSubir(m_cuentaSinSubir, {});
}

void VehiculoFotosViewModel::ponerImportando(const QString &texto)
{
    if (texto == m_importando)
        return;
    m_importando = texto;
    emit importandoChanged();
}

// Common path of the single changes. `que` and `siFalla` arrive without vehicle or full stop: for
// a vehicle named X, "No se giró la foto" becomes "No se giró la foto de X."
QCoro::Task<void> VehiculoFotosViewModel::cambiar(QString que, QString siFalla, Accion accion, QString error,
                                                  AlTerminar alTerminar)
{
    TrabajoEnvio trabajo;
    trabajo.que = que + QStringLiteral(" de ") + m_nombre;
    trabajo.siFalla = siFalla + QStringLiteral(" de ") + m_nombre + QLatin1Char('.');
    // Captures the repository and the id by value and not `this`, so the change runs to its end
    // without the screen.
    trabajo.hacer = [repo = m_vehiculos, id = m_vehiculoId, accion, error] {
        return cambiarEnServidor(repo, id, accion, error);
    };
    // Without a key: a refused change leaves no photos behind, so the notice can just open the
    // page again.
    trabajo.reabrir = reapertura();
    co_await entregar(std::move(trabajo), std::move(alTerminar));
}

QCoro::Task<void> VehiculoFotosViewModel::eliminar(QString fotoId)
{
    Accion accion = [fotoId](VehiclesRepository &repo, const QString &id) { return repo.eliminarFoto(id, fotoId); };
    AlTerminar alTerminar = [this, fotoId](std::optional<QString> falla, bool) {
        return alTerminarEliminar(std::move(falla), fotoId);
    };
    QCoro::Task<void> cambio = cambiar(QStringLiteral("la eliminación de una foto"),
                                       QStringLiteral("No se eliminó la foto"), std::move(accion), kErrEliminar,
                                       std::move(alTerminar));
    co_await std::move(cambio);
}

// The photo is taken out of the local list without loading it again; the change signal of
// `m_fotos` then also drops it from the selection.
QCoro::Task<void> VehiculoFotosViewModel::alTerminarEliminar(std::optional<QString> falla, QString fotoId)
{
    if (falla)
        ponerError(*falla);
    else
        m_fotos.quitar(fotoId);
    co_return;
}

// True when all were deleted, and also for an empty set, where nothing is sent.
QCoro::Task<bool> VehiculoFotosViewModel::eliminarVarias(QSet<QString> ids)
{
    if (ids.isEmpty())
        co_return true;
    // Built from the list and not from `ids`, so photos that are gone by now are left out and the
    // rest go in display order.
    QList<QString> fotos;
    for (const FotoItem &foto : m_fotos.lista())
        if (ids.contains(foto.id))
            fotos.append(foto.id);
    ocupar();
    ponerError(QString());
    TrabajoEnvio trabajo;
    trabajo.que = QStringLiteral("la eliminación de ") + plural(int(fotos.size()), QStringLiteral("foto"))
        + QStringLiteral(" de ") + m_nombre;
    trabajo.siFalla = QStringLiteral("No se eliminaron las fotos de ") + m_nombre + QLatin1Char('.');
    trabajo.hacer = [repo = m_vehiculos, id = m_vehiculoId, fotos] { return eliminarEnServidor(repo, id, fotos); };
    trabajo.reabrir = reapertura();
    // `entregar` returns no value, so the outcome comes back through this shared flag, which
    // `alTerminarEliminarVarias` sets before the wait ends.
    auto bien = std::make_shared<bool>(false);
    AlTerminar alTerminar = [this, bien](std::optional<QString> falla, bool) {
        return alTerminarEliminarVarias(std::move(falla), bien);
    };
    co_await entregar(std::move(trabajo), std::move(alTerminar));
    co_return *bien;
}

QCoro::Task<void> VehiculoFotosViewModel::alTerminarEliminarVarias(std::optional<QString> falla,
                                                                   std::shared_ptr<bool> bien)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    // Loads after a failure too, because some of the photos may have been deleted. The error is
    // set afterwards, so it is the text that remains if the load fails as well.
    co_await cargar();
    if (!yo)
        co_return;
    if (falla)
        ponerError(*falla);
    *bien = !falla;
    liberar();
}

// One change of the vehicle's photos: on success the list is loaded again,
// on failure the error shows (an earlier error is cleared when it starts).
QCoro::Task<void> VehiculoFotosViewModel::accionYRecargar(QString que, QString siFalla, Accion accion, QString error)
{
    ponerError(QString());
    AlTerminar alTerminar = [this](std::optional<QString> falla, bool) {
        return alTerminarCambio(std::move(falla), true);
    };
    co_await cambiar(std::move(que), std::move(siFalla), std::move(accion), std::move(error), std::move(alTerminar));
}

// The list is loaded only after a success; a refused change leaves the current one in place.
QCoro::Task<void> VehiculoFotosViewModel::alTerminarCambio(std::optional<QString> falla, bool recargar)
{
    if (falla)
        ponerError(*falla);
    else if (recargar)
        co_await cargar();
}

QCoro::Task<void> VehiculoFotosViewModel::girar(QString fotoId, int grados)
{
    return accionYRecargar(QStringLiteral("el giro de una foto"), QStringLiteral("No se giró la foto"),
                           [fotoId, grados](VehiclesRepository &repo, const QString &id) { return repo.girarFoto(id, fotoId, grados); }, kErrGirar);
}

QCoro::Task<void> VehiculoFotosViewModel::marcarPrincipal(QString fotoId)
{
    return accionYRecargar(QStringLiteral("la foto principal"), QStringLiteral("No se marcó la foto principal"),
                           [fotoId](VehiclesRepository &repo, const QString &id) { return repo.marcarPrincipal(id, fotoId); }, kErrPrincipal);
}

// Swaps the photo with the one `desplazamiento` places away and shows it before the server
// answers. In a list of 4, place 0 with -1 or place 3 with +1 falls outside and does nothing.
QCoro::Task<void> VehiculoFotosViewModel::mover(QString fotoId, int desplazamiento)
{
    const int desde = m_fotos.posicion(fotoId);
    if (desde < 0)
        co_return;
    const int hasta = desde + desplazamiento;
    if (hasta < 0 || hasta >= m_fotos.cantidad())
        co_return;
    m_fotos.intercambiar(desde, hasta);
    co_await guardarOrden();
}

QCoro::Task<void> VehiculoFotosViewModel::ponerPrimera(QString fotoId)
{
    const int desde = m_fotos.posicion(fotoId);
    // Covers both an unknown photo (-1) and one that is already first (0).
    if (desde <= 0)
        co_return;
    m_fotos.mover(desde, 0);
    co_await guardarOrden();
}

QCoro::Task<void> VehiculoFotosViewModel::guardarOrden()
{
    // The whole order as it stands now, copied into the request, so moves made while it is on its
    // way do not alter it.
    QList<QString> ids = idsDe(m_fotos.lista());
    Accion accion = [ids](VehiclesRepository &repo, const QString &id) { return repo.reordenarFotos(id, ids); };
    AlTerminar alTerminar = [this](std::optional<QString> falla, bool) { return alTerminarOrden(std::move(falla)); };
    QCoro::Task<void> cambio = cambiar(QStringLiteral("el orden de las fotos"),
                                       QStringLiteral("No se guardó el orden de las fotos"), std::move(accion),
                                       kErrOrden, std::move(alTerminar));
    co_await std::move(cambio);
}

QCoro::Task<void> VehiculoFotosViewModel::alTerminarOrden(std::optional<QString> falla)
{
    if (!falla)
        co_return;
    ponerError(*falla);
    // The list already shows the refused order, so the server's one is fetched to undo it. After a
    // success nothing needs loading.
    co_await cargar();
}

QCoro::Task<void> VehiculoFotosViewModel::retomar(QString fotoId, QImage imagen)
{
    // A copy, used for the plan that the new photo inherits. A photo no longer listed cannot be
    // retaken, and nothing is marked as busy.
    const std::optional<FotoItem> vieja = m_fotos.foto(fotoId);
    if (!vieja)
        co_return;
    ocupar();
    ponerError(QString());
    EnviosEnCamino *e = envios();
    const QString cuenta = e->cuenta();
    // Without a window nothing would offer a refused picture again: it is not kept.
    const QString clave = m_envios ? fotosSinSubir::nuevaClave() : QString();
    // Filled by position, like `PedidoSubida`. The ids are those listed now, and the job finds the
    // new photo by comparing against them.
    PedidoRetoma pedido{m_vehiculos, m_inventario, m_vehiculoId, fotoId, idsDe(m_fotos.lista()), std::move(imagen),
                        Planos{vieja->plano}, e, cuenta, clave};
    auto avance = std::make_shared<AvanceRetoma>();
    TrabajoEnvio trabajo;
    trabajo.que = QStringLiteral("la nueva toma de una foto de ") + m_nombre;
    trabajo.siFalla = QStringLiteral("No se retomó la foto de ") + m_nombre + QLatin1Char('.');
    trabajo.hacer = [pedido, avance] { return retomarEnServidor(pedido, avance); };
    trabajo.reabrir = reapertura(cuenta, clave);
    AlTerminar alTerminar = std::bind_front(&VehiculoFotosViewModel::alTerminarRetoma, this, avance, cuenta, clave);
    co_await entregar(std::move(trabajo), std::move(alTerminar));
}

// Shows how the retake ended. If the new picture never went up, the error is enough; otherwise the
// list is shown and loaded again even after a failure, because the server has changed.
QCoro::Task<void> VehiculoFotosViewModel::alTerminarRetoma(std::shared_ptr<AvanceRetoma> avance, QString cuenta,
                                                           QString clave, std::optional<QString> falla, bool aLaVista)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    // Said here: the refused picture is not kept (the notice keeps it otherwise).
    if (aLaVista && !clave.isEmpty())
        fotosSinSubir::borrar(cuenta, clave);
    if (falla)
        ponerError(*falla);
    if (!avance->subida) {
        liberar();
        co_return;
    }
    // The list as the server left it, the new photo in the old one's place meanwhile.
    QList<FotoItem> local;
    // Puts the items in the order of the ids: `orden` a, n, c with `ahora` a, b, c, n gives a, n,
    // c, without the replaced b.
    for (const QString &f : std::as_const(avance->orden))
        for (const FotoItem &item : std::as_const(avance->ahora))
            if (item.id == f)
                local.append(item);
    // An empty `local` means that the retake stopped before the new order was built, so the list
    // is shown as read, with both photos. If `ahora` could not be read, the current list stays
    // until the load below.
    if (!avance->ahora.isEmpty())
        m_fotos.poner(local.isEmpty() ? avance->ahora : local);
    co_await cargar();
    if (yo)
        liberar();
}

QCoro::Task<void> VehiculoFotosViewModel::cargarMarcaYGuia()
{
    // Known settings are not asked for again, and two calls at once send one request. After a
    // failure `m_fondos` is empty, so the next appearance of the screen tries again.
    if (m_fondos || m_pidiendoMarca)
        co_return;
    QPointer<VehiculoFotosViewModel> yo(this);
    const auto repo = m_empresa;
    m_pidiendoMarca = true;
    std::optional<EmpresaMarca> marca;
    try {
        marca = co_await repo->obtenerMarcaEmpresa();
    } catch (...) {
    }
    if (!yo)
        co_return;
    if (!marca) {
        m_pidiendoMarca = false;
        ponerFondos(std::nullopt);
        co_return;
    }
    const std::optional<FondosConfig> fondos = marca->fondos;
    // The guide is asked for just when backgrounds are active. If it cannot be had, the settings
    // are cleared too instead of being shown without their guide.
    if (fondos && fondos->activo) {
        std::optional<GuiaFotos> guia;
        try {
            guia = co_await repo->obtenerGuiaFotos();
        } catch (...) {
        }
        if (!yo)
            co_return;
        m_pidiendoMarca = false;
        if (!guia) {
            ponerFondos(std::nullopt);
            co_return;
        }
        // Set before `ponerFondos`, so whoever reacts to `fondosChanged` already finds the guide.
        m_guia = std::move(guia);
    }
    m_pidiendoMarca = false;
    ponerFondos(fondos);
    // `ponerFondos` is silent when the settings are unchanged; this signal goes out even then.
    emit fondosChanged();
}

QCoro::Task<void> VehiculoFotosViewModel::cambiarFondo(QString fotoId, std::optional<QString> tipo)
{
    return accionYRecargar(QStringLiteral("el cambio de fondo de una foto"), QStringLiteral("No se cambió el fondo de la foto"),
                           [fotoId, tipo](VehiclesRepository &repo, const QString &id) { return repo.cambiarFondo(id, fotoId, tipo); }, kErrFondo);
}

QCoro::Task<void> VehiculoFotosViewModel::cambiarFondoDeTodas()
{
    return accionYRecargar(QStringLiteral("el cambio de fondo de las fotos"), QStringLiteral("No se cambió el fondo de las fotos"),
                           [](VehiclesRepository &repo, const QString &id) { return repo.cambiarFondoTodas(id); }, kErrFondo);
}

QCoro::Task<void> VehiculoFotosViewModel::volverAOriginal(QString fotoId)
{
    return accionYRecargar(QStringLiteral("la vuelta a la foto original"), QStringLiteral("No se volvió a la foto original"),
                           [fotoId](VehiclesRepository &repo, const QString &id) { return repo.quitarFondo(id, fotoId); }, kErrOriginal);
}

// Splits the captures into two lists with matching positions, as `subirFotos` expects. The guide
// is closed before the upload starts, and with no captures `subir` returns without sending.
QCoro::Task<void> VehiculoFotosViewModel::subirCapturasGuia()
{
    QList<QImage> imagenes;
    Planos planos;
    for (const auto &[imagen, plano] : std::as_const(m_capturasGuia)) {
        imagenes.append(imagen);
        planos.append(plano);
    }
    m_capturasGuia.clear();
    m_tomasGuia.clear();
    m_pasoGuia = 0;
    emit guiaChanged();
    co_await subir(std::move(imagenes), std::move(planos));
}

QCoro::Task<void> VehiculoFotosViewModel::descargarFotos()
{
    // One download at a time, and none without an exporter.
    if (m_descargando || !m_exportador)
        co_return;
    QPointer<VehiculoFotosViewModel> yo(this);
    const auto exportador = m_exportador;
    QList<FotoItem> fotos = m_fotos.lista();
    const QString referencia = m_referencia.isEmpty() ? m_vehiculoId : m_referencia;
    m_descargando = true;
    m_errorDescarga.clear();
    m_resultadoDescarga.clear();
    emit descargaChanged();
    std::optional<GalleryExporter::Resultado> resultado;
    std::exception_ptr falla;
    try {
        resultado = co_await exportador->guardar(std::move(fotos), referencia);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (resultado) {
        m_carpetaDescarga = resultado->carpeta;
        // With 5 of 5 saved the text says "las 5 fotos"; with 3 of 5 it says "3 de 5 fotos". The
        // folder is filled in together with the other text or last, so a "%1" in its name is not
        // taken for a placeholder.
        if (resultado->guardadas == resultado->total)
            m_resultadoDescarga = QStringLiteral("Se guardaron %1 en la carpeta %2.")
                                      .arg(resultado->total == 1 ? QStringLiteral("la foto")
                                                                 : QStringLiteral("las %1 fotos").arg(resultado->total),
                                           resultado->carpeta);
        else
            m_resultadoDescarga = QStringLiteral("Se guardaron %1 de %2 fotos en la carpeta %3. Las demás no se "
                                                 "pudieron descargar.")
                                      .arg(resultado->guardadas)
                                      .arg(resultado->total)
                                      .arg(resultado->carpeta);
    } else {
        m_errorDescarga = describirError(falla, QStringLiteral("No se pudieron descargar las fotos."));
    }
    m_descargando = false;
    emit descargaChanged();
}

// --- Screen actions ---------------------------------------------------------------

void VehiculoFotosViewModel::alAparecer()
{
    m_visible = true;
    QPointer<VehiculoFotosViewModel> yo(this);
    // The photos come first and the brand settings after them, each with its own check of `vm`.
    // The lambda captures nothing, since its coroutine outlives the lambda object.
    [](QPointer<VehiculoFotosViewModel> vm) -> QCoro::Task<void> {
        co_await vm->cargar();
        if (vm)
            co_await vm->cargarMarcaYGuia();
    }(yo);
    // The list may already hold photos in process from an earlier visit, and the watch runs only
    // while `m_visible` is set.
    revisarVigilancia();
}

void VehiculoFotosViewModel::alDesaparecer()
{
    // Stops the watch alone: requests under way go on, and the photos waiting to be sent again are
    // kept until `alSalir`.
    m_visible = false;
    m_vigilancia.stop();
}

// This and the other `pedir...` methods start a task for the screen without waiting for it; QCoro
// runs it at once, and its outcome arrives through the properties and their signals.
void VehiculoFotosViewModel::pedirCarga()
{
    cargar();
}

void VehiculoFotosViewModel::pedirArchivos(const QList<QUrl> &archivos)
{
    agregarDeArchivos(archivos);
}

void VehiculoFotosViewModel::subirCaptura(const QImage &imagen)
{
    if (!imagen.isNull())
        subir(QList<QImage>{imagen}, Planos{});
}

void VehiculoFotosViewModel::recibirDe(CameraViewModel *camara)
{
    // Cameras that were deleted leave null entries. The check that follows matters because a
    // second connection to the same camera would upload its pictures twice.
    m_camaras.removeAll(nullptr);
    if (!camara || m_camaras.contains(camara))
        return;
    m_camaras.append(camara);
    // Whoever takes the camera's pictures outlives this screen: one that
    // comes out once the screen left, or this object was collected, goes up
    // as its own request with what it needs (never this object).
    QPointer<VehiculoFotosViewModel> yo(this);
    // The empty fields are filled in by `subirSinPantalla` when a picture comes; the account must
    // be the one active then, not now.
    PedidoSubida base{m_vehiculos, m_vehiculoId, m_nombre, m_notificar, envios(), {}, {}, {}, {}, {}, {}};
    const QVariant vehiculo = m_vehiculoListado;
    // The context is the owner of the requests and not `this`, so the connection survives this
    // object. `yo` and `m_salido` then choose the path: through the screen while it is there,
    // alone otherwise.
    connect(camara, &CameraViewModel::fotoLista, envios(), [yo, base, vehiculo](const QImage &imagen) {
        if (imagen.isNull())
            return;
        if (yo && !yo->m_salido)
            yo->subirCaptura(imagen);
        else
            subirSinPantalla(base, vehiculo, imagen);
    });
}

void VehiculoFotosViewModel::pedirEliminar(const QString &fotoId)
{
    eliminar(fotoId);
}

void VehiculoFotosViewModel::pedirGirar(const QString &fotoId, int grados)
{
    // Other values, such as 0, 360 or -90, are ignored.
    if (grados == 90 || grados == 180 || grados == 270)
        girar(fotoId, grados);
}

void VehiculoFotosViewModel::pedirPrincipal(const QString &fotoId)
{
    marcarPrincipal(fotoId);
}

void VehiculoFotosViewModel::pedirMover(const QString &fotoId, int desplazamiento)
{
    mover(fotoId, desplazamiento);
}

void VehiculoFotosViewModel::pedirPonerPrimera(const QString &fotoId)
{
    ponerPrimera(fotoId);
}

void VehiculoFotosViewModel::pedirRetomar(const QString &fotoId, const QImage &imagen)
{
    if (!imagen.isNull())
        retomar(fotoId, imagen);
}

// False asks the caller for a type: the photo has no plan, so it must go through
// `pedirCambiarFondoConTipo`. A photo no longer listed gives true, as there is nothing to ask
// about.
bool VehiculoFotosViewModel::pedirCambiarFondo(const QString &fotoId)
{
    const auto foto = m_fotos.foto(fotoId);
    if (!foto)
        return true;
    if (!foto->plano)
        return false;
    cambiarFondo(fotoId, std::nullopt);
    return true;
}

void VehiculoFotosViewModel::pedirCambiarFondoConTipo(const QString &fotoId, const QString &tipo)
{
    // Accepts just these two types, exactly as written; anything else sends nothing.
    if (fotoId.isEmpty() || (tipo != QStringLiteral("EXTERIOR") && tipo != QStringLiteral("CABINA")))
        return;
    cambiarFondo(fotoId, tipo);
}

void VehiculoFotosViewModel::pedirCambiarFondoDeTodas()
{
    cambiarFondoDeTodas();
}

void VehiculoFotosViewModel::pedirVolverAOriginal(const QString &fotoId)
{
    volverAOriginal(fotoId);
}

void VehiculoFotosViewModel::pedirDescarga()
{
    descargarFotos();
}

void VehiculoFotosViewModel::abrirCarpetaDescarga() const
{
    if (!m_carpetaDescarga.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_carpetaDescarga));
}

void VehiculoFotosViewModel::empezarArrastre(const QString &fotoId)
{
    // Photos are not dragged while selecting, and a repeated start for the same photo sends no
    // signal.
    if (m_seleccionando || m_arrastrada == fotoId)
        return;
    m_arrastrada = fotoId;
    emit fotoArrastradaChanged();
}

// Reorders the local list at each photo passed over and sends nothing; `soltarArrastre` saves the
// final order in one request.
void VehiculoFotosViewModel::arrastrarSobre(const QString &fotoId)
{
    if (m_arrastrada.isEmpty() || m_arrastrada == fotoId)
        return;
    const int desde = m_fotos.posicion(m_arrastrada);
    const int hasta = m_fotos.posicion(fotoId);
    if (desde < 0 || hasta < 0)
        return;
    m_fotos.mover(desde, hasta);
}

void VehiculoFotosViewModel::soltarArrastre()
{
    if (!m_arrastrada.isEmpty()) {
        m_arrastrada.clear();
        emit fotoArrastradaChanged();
    }
    guardarOrden();
}

void VehiculoFotosViewModel::setSeleccionando(bool valor)
{
    // Entering and leaving both start from an empty selection.
    if (m_seleccionando == valor && m_seleccionadas.isEmpty())
        return;
    m_seleccionando = valor;
    m_seleccionadas.clear();
    emit seleccionChanged();
}

// Goes through the list because a set has no order: the ids come out as the photos are displayed.
QStringList VehiculoFotosViewModel::seleccionadas() const
{
    QStringList lista;
    for (const FotoItem &f : m_fotos.lista())
        if (m_seleccionadas.contains(f.id))
            lista.append(f.id);
    return lista;
}

void VehiculoFotosViewModel::alternarSeleccion(const QString &fotoId)
{
    if (!m_seleccionando || m_fotos.posicion(fotoId) < 0)
        return;
    // `remove` says whether the id was there, so one lookup is enough to toggle it.
    if (!m_seleccionadas.remove(fotoId))
        m_seleccionadas.insert(fotoId);
    emit seleccionChanged();
}

// Comparing sizes is enough because the selection holds only listed ids. With 2 of 5 selected it
// selects all 5; with 5 of 5 it clears them.
void VehiculoFotosViewModel::seleccionarTodasOQuitar()
{
    if (m_seleccionadas.size() == m_fotos.cantidad())
        m_seleccionadas.clear();
    else
        for (const FotoItem &f : m_fotos.lista())
            m_seleccionadas.insert(f.id);
    emit seleccionChanged();
}

void VehiculoFotosViewModel::eliminarSeleccionadas()
{
    QPointer<VehiculoFotosViewModel> yo(this);
    [](QPointer<VehiculoFotosViewModel> vm, QSet<QString> ids) -> QCoro::Task<void> {
        const bool bien = co_await vm->eliminarVarias(std::move(ids));
        if (!vm)
            co_return;
        // Leaves selection mode before telling the result, whether or not the delete went well, so
        // listeners find the selection already empty.
        vm->setSeleccionando(false);
        emit vm->eliminacionTerminada(bien);
    }(yo, m_seleccionadas);
}

bool VehiculoFotosViewModel::iniciarGuia()
{
    if (!hayGuia())
        return false;
    // A copy, sorted by `orden`, so `m_guia` stays as received. Starting again drops captures not
    // yet sent.
    QList<GuiaFotos::Toma> tomas = m_guia->tomas;
    std::stable_sort(tomas.begin(), tomas.end(),
                     [](const GuiaFotos::Toma &a, const GuiaFotos::Toma &b) { return a.orden < b.orden; });
    m_tomasGuia = tomas;
    m_pasoGuia = 0;
    m_capturasGuia.clear();
    emit guiaChanged();
    return true;
}

// True once the last shot has passed: with 3 shots, the third call moves the step to 3, where
// there is none. A null picture moves on too but is not stored.
bool VehiculoFotosViewModel::guardarCapturaGuia(const QImage &imagen)
{
    if (const auto toma = tomaActual(); toma && !imagen.isNull())
        m_capturasGuia.append({imagen, toma->id});
    ++m_pasoGuia;
    emit guiaChanged();
    return !tomaActual();
}

bool VehiculoFotosViewModel::saltarToma()
{
    ++m_pasoGuia;
    emit guiaChanged();
    return !tomaActual();
}

// Sends what was captured, skipped shots aside, so a guide ended halfway still uploads its photos.
void VehiculoFotosViewModel::terminarGuia()
{
    subirCapturasGuia();
}
