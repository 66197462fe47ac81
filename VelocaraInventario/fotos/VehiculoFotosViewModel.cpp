#include "VehiculoFotosViewModel.h"

#include "CompresionFotos.h"
#include "ErrorDescrito.h"
#include "Intento.h"
#include "NotificationDelegate.h"

#include <QDesktopServices>
#include <QPointer>

#include <algorithm>

namespace {
const QString kErrCargar = QStringLiteral("No se pudieron cargar las fotos.");
const QString kErrSubir = QStringLiteral("No se pudieron subir las fotos.");
const QString kErrEliminar = QStringLiteral("No se pudo eliminar la foto.");
const QString kErrGirar = QStringLiteral("No se pudo girar la foto.");
const QString kErrPrincipal = QStringLiteral("No se pudo marcar como principal.");
const QString kErrOrden = QStringLiteral("No se pudo guardar el nuevo orden.");
const QString kErrRetomar = QStringLiteral("No se pudo retomar la foto.");
const QString kErrFondo = QStringLiteral("No se pudo cambiar el fondo.");
const QString kErrOriginal = QStringLiteral("No se pudo volver a la foto original.");

QString plural(int n, const QString &palabra)
{
    return QString::number(n) + QLatin1Char(' ') + palabra + (n == 1 ? QString() : QStringLiteral("s"));
}

// One picture as a JPEG, compressed away from the screen's thread; empty when
// the picture gives none.
QCoro::Task<QList<QByteArray>> comprimirUna(QImage imagen)
{
    QList<QImage> una{std::move(imagen)};
    std::function<void(int, int)> sinAvance;
    co_return co_await compresion::comprimirEnSegundoPlano(std::move(una), sinAvance);
}

QList<QString> idsDe(const QList<FotoItem> &fotos)
{
    QList<QString> ids;
    ids.reserve(fotos.size());
    for (const FotoItem &f : fotos)
        ids.append(f.id);
    return ids;
}
} // namespace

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
    m_vigilancia.setInterval(6000);
    m_vigilancia.setTimerType(Qt::PreciseTimer);
    connect(&m_vigilancia, &QTimer::timeout, this, [this] {
        if (procesandoFondos())
            cargar();
        else
            m_vigilancia.stop();
    });
    connect(&m_fotos, &ModeloFotos::cambiado, this, [this] {
        revisarVigilancia();
        // Selected photos that are gone are no longer selected.
        QSet<QString> quedan;
        for (const FotoItem &f : m_fotos.lista())
            if (m_seleccionadas.contains(f.id))
                quedan.insert(f.id);
        if (quedan != m_seleccionadas) {
            m_seleccionadas = quedan;
            emit seleccionChanged();
        }
    });
}

VehiculoFotosViewModel::~VehiculoFotosViewModel() = default;

void VehiculoFotosViewModel::setIntervaloVigilancia(int ms)
{
    m_vigilancia.setInterval(ms);
}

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

void VehiculoFotosViewModel::revisarVigilancia()
{
    const bool procesando = procesandoFondos();
    if (procesando != m_procesandoAntes) {
        m_procesandoAntes = procesando;
        emit procesandoFondosChanged();
    }
    // Restarted on every change of the value, as long as the screen shows.
    if (procesando && m_visible) {
        if (!m_vigilancia.isActive())
            m_vigilancia.start();
    } else {
        m_vigilancia.stop();
    }
}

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

void VehiculoFotosViewModel::ocupar()
{
    if (m_ocupadas++ == 0)
        emit subiendoChanged();
}

void VehiculoFotosViewModel::liberar()
{
    if (m_ocupadas > 0 && --m_ocupadas == 0)
        emit subiendoChanged();
}

void VehiculoFotosViewModel::ponerFondos(std::optional<FondosConfig> fondos)
{
    if (m_fondos == fondos)
        return;
    m_fondos = std::move(fondos);
    emit fondosChanged();
    revisarVigilancia();
}

QList<FotoItem> VehiculoFotosViewModel::ordenadas(QList<FotoItem> fotos) const
{
    std::stable_sort(fotos.begin(), fotos.end(), [](const FotoItem &a, const FotoItem &b) { return a.orden < b.orden; });
    return fotos;
}

// --- Operations -----------------------------------------------------------------

QCoro::Task<void> VehiculoFotosViewModel::cargar()
{
    QPointer<VehiculoFotosViewModel> yo(this);
    const quint64 generacion = ++m_generacionCarga;
    const auto repo = m_inventario;
    const QString id = m_vehiculoId;
    if (m_cargando++ == 0)
        emit cargandoChanged();
    const Intento<VehiculoListado> leido = co_await intentar(repo->obtenerVehiculo(id));
    if (!yo)
        co_return;
    // An older load that ends after a newer one does not replace its list.
    if (generacion == m_generacionCarga) {
        if (leido.valor)
            m_fotos.poner(ordenadas(leido.valor->media.fotos));
        else
            ponerError(describirError(leido.falla, kErrCargar));
    }
    if (--m_cargando == 0)
        emit cargandoChanged();
}

QCoro::Task<void> VehiculoFotosViewModel::subir(QList<QImage> imagenes, Planos planos)
{
    if (imagenes.isEmpty())
        co_return;
    QPointer<VehiculoFotosViewModel> yo(this);
    const QString nombre = m_nombre;
    ocupar();
    ponerError(QString());

    // Each picture on its own, so a plan stays with its photo when another
    // picture gives no JPEG and is left out.
    QList<QByteArray> jpegs;
    Planos planosEnviados;
    const bool conPlanos = !planos.isEmpty();
    for (qsizetype i = 0; i < imagenes.size(); ++i) {
        QImage imagen = imagenes.at(i);
        QList<QByteArray> comprimida = co_await comprimirUna(std::move(imagen));
        if (!yo)
            co_return;
        if (comprimida.isEmpty())
            continue;
        jpegs.append(comprimida.first());
        if (conPlanos)
            planosEnviados.append(i < planos.size() ? planos.at(i) : std::nullopt);
    }
    imagenes.clear();
    if (jpegs.isEmpty()) {
        ponerError(kErrSubir);
        liberar();
        co_return;
    }

    const int enviadas = int(jpegs.size());
    if (!co_await subirJpegs(std::move(jpegs), std::move(planosEnviados), kErrSubir))
        co_return;
    co_await cargar();
    if (!yo)
        co_return;
    if (m_notificar)
        m_notificar(QStringLiteral("Fotos subidas"),
                    nombre + QStringLiteral(": se subieron ") + plural(enviadas, QStringLiteral("foto")) +
                        QLatin1Char('.'));
    liberar();
}

QCoro::Task<void> VehiculoFotosViewModel::agregarDeArchivos(QList<QUrl> archivos)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    if (archivos.isEmpty())
        co_return;
    // Decoded off the window's thread; the screen shows how far it got.
    const quint64 lectura = ++m_lecturasArchivos;
    auto avance = [yo, lectura](int hechas, int total) {
        if (yo && lectura == yo->m_lecturasArchivos)
            yo->ponerImportando(compresion::textoImportando(hechas, total));
    };
    compresion::ArchivosLeidos leidos = co_await compresion::leerArchivosEnSegundoPlano(std::move(archivos), avance);
    if (!yo)
        co_return;
    if (lectura == m_lecturasArchivos)
        ponerImportando(QString());
    ponerAviso(compresion::avisoDe(leidos));
    QList<QImage> imagenes = std::move(leidos.imagenes);
    Planos sinPlanos;
    co_await subir(std::move(imagenes), std::move(sinPlanos));
}

void VehiculoFotosViewModel::ponerImportando(const QString &texto)
{
    if (texto == m_importando)
        return;
    m_importando = texto;
    emit importandoChanged();
}

QCoro::Task<void> VehiculoFotosViewModel::eliminar(QString fotoId)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    // (The task is named before it is awaited: g++ 12 destroys some
    // temporaries of a co_await expression twice.)
    QCoro::Task<bool> paso = enServidor(
        [fotoId](VehiclesRepository &repo, const QString &id) { return repo.eliminarFoto(id, fotoId); }, kErrEliminar);
    const bool hecho = co_await std::move(paso);
    if (yo && hecho)
        m_fotos.quitar(fotoId);
}

QCoro::Task<bool> VehiculoFotosViewModel::eliminarVarias(QSet<QString> ids)
{
    if (ids.isEmpty())
        co_return true;
    QPointer<VehiculoFotosViewModel> yo(this);
    const auto repo = m_vehiculos;
    const QString id = m_vehiculoId;
    ocupar();
    ponerError(QString());
    int fallas = 0;
    const QList<FotoItem> copia = m_fotos.lista();
    for (const FotoItem &foto : copia) {
        if (!ids.contains(foto.id))
            continue;
        const QString fotoId = foto.id;
        try {
            co_await repo->eliminarFoto(id, fotoId);
        } catch (...) {
            ++fallas;
        }
        if (!yo)
            co_return false;
    }
    co_await cargar();
    if (!yo)
        co_return false;
    if (fallas > 0)
        ponerError(QStringLiteral("No se pudieron eliminar ") + plural(fallas, QStringLiteral("foto")) +
                   QStringLiteral(". Intenta de nuevo."));
    liberar();
    co_return fallas == 0;
}

// Sends the JPEGs (with their plans) to the vehicle's photos. On failure the
// error shows and the screen is no longer busy. False when they did not go up
// or the screen is gone.
QCoro::Task<bool> VehiculoFotosViewModel::subirJpegs(QList<QByteArray> jpegs, Planos planos, QString error)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    // The upload runs to its end whether the screen is still there or not;
    // the window hears how it went.
    const QString que = QStringLiteral("la carga de ") + plural(int(jpegs.size()), QStringLiteral("foto"))
        + QStringLiteral(" de ") + m_nombre;
    EnviosEnCamino::Reapertura reabrir;
    if (m_vehiculoListado.isValid()) {
        reabrir.hoja = QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/fotos/VehiculoFotosView.qml"));
        reabrir.valores = {{QStringLiteral("vehiculo"), m_vehiculoListado}};
        reabrir.pagina = true;
    }
    AvisoDeEnvio aviso(EnvioFuera{m_envios, que, QStringLiteral("No se subieron las fotos de ") + m_nombre + QLatin1Char('.'),
                                  {}, std::move(reabrir)});
    const auto repo = m_vehiculos;
    const QString id = m_vehiculoId;
    std::exception_ptr falla;
    try {
        co_await repo->subirFotos(id, jpegs, planos);
    } catch (...) {
        falla = std::current_exception();
    }
    std::optional<QString> texto;
    if (falla)
        texto = describirError(falla, error);
    aviso.terminar(texto, yo && yo->m_visible);
    if (!yo)
        co_return false;
    if (texto) {
        ponerError(*texto);
        liberar();
    }
    co_return !texto;
}

// A later step of replacing a photo. On failure the error shows, the list is
// loaded again and the screen is no longer busy; false then, or when the
// screen is gone.
QCoro::Task<bool> VehiculoFotosViewModel::pasoDeRetomar(Accion accion, QString error)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    QCoro::Task<bool> paso = enServidor(std::move(accion), std::move(error));
    if (co_await std::move(paso))
        co_return true;
    if (!yo)
        co_return false;
    co_await cargar();
    if (yo)
        liberar();
    co_return false;
}

// One request on the vehicle's photos; false when it failed (its error then
// shows) or when the screen is gone.
QCoro::Task<bool> VehiculoFotosViewModel::enServidor(Accion accion, QString error)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    const auto repo = m_vehiculos;
    const QString id = m_vehiculoId;
    std::exception_ptr falla;
    try {
        co_await accion(*repo, id);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return false;
    if (falla)
        ponerError(describirError(falla, error));
    co_return !falla;
}

// One request on the vehicle's photos: on success the list is loaded again,
// on failure the error shows (an earlier error is cleared when it starts).
QCoro::Task<void> VehiculoFotosViewModel::accionYRecargar(Accion accion, QString error)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    ponerError(QString());
    QCoro::Task<bool> paso = enServidor(std::move(accion), std::move(error));
    const bool hecho = co_await std::move(paso);
    if (yo && hecho)
        co_await cargar();
}

QCoro::Task<void> VehiculoFotosViewModel::girar(QString fotoId, int grados)
{
    return accionYRecargar([fotoId, grados](VehiclesRepository &repo, const QString &id) { return repo.girarFoto(id, fotoId, grados); }, kErrGirar);
}

QCoro::Task<void> VehiculoFotosViewModel::marcarPrincipal(QString fotoId)
{
    return accionYRecargar([fotoId](VehiclesRepository &repo, const QString &id) { return repo.marcarPrincipal(id, fotoId); }, kErrPrincipal);
}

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
    if (desde <= 0)
        co_return;
    m_fotos.mover(desde, 0);
    co_await guardarOrden();
}

QCoro::Task<void> VehiculoFotosViewModel::guardarOrden()
{
    QPointer<VehiculoFotosViewModel> yo(this);
    const auto repo = m_vehiculos;
    const QString id = m_vehiculoId;
    QList<QString> ids = idsDe(m_fotos.lista());
    std::exception_ptr falla;
    try {
        co_await repo->reordenarFotos(id, std::move(ids));
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo || !falla)
        co_return;
    ponerError(describirError(falla, kErrOrden));
    co_await cargar();
}

QCoro::Task<void> VehiculoFotosViewModel::retomar(QString fotoId, QImage imagen)
{
    QPointer<VehiculoFotosViewModel> yo(this);
    const QString id = m_vehiculoId;
    const auto inventario = m_inventario;
    const std::optional<FotoItem> vieja = m_fotos.foto(fotoId);
    if (!vieja)
        co_return;
    ocupar();
    ponerError(QString());

    // 1. The new picture goes up first, with the old photo's plan.
    QList<QByteArray> jpegs = co_await comprimirUna(std::move(imagen));
    if (!yo)
        co_return;
    if (jpegs.isEmpty()) {
        ponerError(kErrRetomar);
        liberar();
        co_return;
    }
    const QList<QString> antes = idsDe(m_fotos.lista());
    Planos planos{vieja->plano};
    if (!co_await subirJpegs(std::move(jpegs), std::move(planos), kErrRetomar))
        co_return;

    // 2. Which photo is the new one: the one listed now that was not before.
    const auto [vehiculo, falla] = co_await intentar(inventario->obtenerVehiculo(id));
    if (!yo)
        co_return;
    QList<FotoItem> ahora = vehiculo ? ordenadas(vehiculo->media.fotos) : QList<FotoItem>{};
    QList<QString> nuevas;
    for (const FotoItem &f : ahora)
        if (!antes.contains(f.id))
            nuevas.append(f.id);
    if (!vehiculo || nuevas.size() != 1) {
        // The new photo is up; the old one stays until the list can be read.
        ponerError(describirError(falla, kErrRetomar));
        if (vehiculo)
            m_fotos.poner(ahora);
        liberar();
        co_return;
    }
    const QString nueva = nuevas.first();
    m_fotos.poner(ahora);

    // 3. Only now the old photo goes.
    Accion quitarVieja = [fotoId](VehiclesRepository &r, const QString &idVehiculo) {
        return r.eliminarFoto(idVehiculo, fotoId);
    };
    if (!co_await pasoDeRetomar(std::move(quitarVieja), kErrRetomar))
        co_return;

    // 4. The new photo takes the old one's place.
    QList<QString> orden;
    for (const QString &f : antes)
        orden.append(f == fotoId ? nueva : f);
    for (const FotoItem &f : ahora)
        if (!orden.contains(f.id) && f.id != fotoId)
            orden.append(f.id);
    QList<FotoItem> local;
    for (const QString &f : orden)
        for (const FotoItem &item : ahora)
            if (item.id == f)
                local.append(item);
    m_fotos.poner(local);
    Accion ordenar = [orden](VehiclesRepository &r, const QString &idVehiculo) {
        return r.reordenarFotos(idVehiculo, orden);
    };
    if (!co_await pasoDeRetomar(std::move(ordenar), kErrOrden))
        co_return;
    co_await cargar();
    if (yo)
        liberar();
}

QCoro::Task<void> VehiculoFotosViewModel::cargarMarcaYGuia()
{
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
        m_guia = std::move(guia);
    }
    m_pidiendoMarca = false;
    ponerFondos(fondos);
    emit fondosChanged();
}

QCoro::Task<void> VehiculoFotosViewModel::cambiarFondo(QString fotoId, std::optional<QString> tipo)
{
    return accionYRecargar([fotoId, tipo](VehiclesRepository &repo, const QString &id) { return repo.cambiarFondo(id, fotoId, tipo); }, kErrFondo);
}

QCoro::Task<void> VehiculoFotosViewModel::cambiarFondoDeTodas()
{
    return accionYRecargar([](VehiclesRepository &repo, const QString &id) { return repo.cambiarFondoTodas(id); }, kErrFondo);
}

QCoro::Task<void> VehiculoFotosViewModel::volverAOriginal(QString fotoId)
{
    return accionYRecargar([fotoId](VehiclesRepository &repo, const QString &id) { return repo.quitarFondo(id, fotoId); }, kErrOriginal);
}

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
    [](QPointer<VehiculoFotosViewModel> vm) -> QCoro::Task<void> {
        co_await vm->cargar();
        if (vm)
            co_await vm->cargarMarcaYGuia();
    }(yo);
    revisarVigilancia();
}

void VehiculoFotosViewModel::alDesaparecer()
{
    m_visible = false;
    m_vigilancia.stop();
}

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

void VehiculoFotosViewModel::pedirEliminar(const QString &fotoId)
{
    eliminar(fotoId);
}

void VehiculoFotosViewModel::pedirGirar(const QString &fotoId, int grados)
{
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
    if (m_seleccionando || m_arrastrada == fotoId)
        return;
    m_arrastrada = fotoId;
    emit fotoArrastradaChanged();
}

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
    if (!m_seleccionadas.remove(fotoId))
        m_seleccionadas.insert(fotoId);
    emit seleccionChanged();
}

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
        vm->setSeleccionando(false);
        emit vm->eliminacionTerminada(bien);
    }(yo, m_seleccionadas);
}

bool VehiculoFotosViewModel::iniciarGuia()
{
    if (!hayGuia())
        return false;
    QList<GuiaFotos::Toma> tomas = m_guia->tomas;
    std::stable_sort(tomas.begin(), tomas.end(),
                     [](const GuiaFotos::Toma &a, const GuiaFotos::Toma &b) { return a.orden < b.orden; });
    m_tomasGuia = tomas;
    m_pasoGuia = 0;
    m_capturasGuia.clear();
    emit guiaChanged();
    return true;
}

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

void VehiculoFotosViewModel::terminarGuia()
{
    subirCapturasGuia();
}
