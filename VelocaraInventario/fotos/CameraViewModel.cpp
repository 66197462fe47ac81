/*
 * Runs the camera screen over a CamaraBackend: asks permission, lists the lenses, attaches one and
 * starts the session, then takes photos one at a time. A shot goes from capturar to the backend,
 * comes back through alCapturar, is turned and cropped on a photo thread in procesar, and leaves
 * through fotoLista and the taker asked for beforehand. Chosen files leave the same way from
 * leerArchivos. m_esperando marks a shot the device still owes; m_entregando counts work under
 * way, which holds back the deletion desechar asks for. The coroutines watch the object through a
 * QPointer, since it can be destroyed during a wait or a signal.
 */
#include "CameraViewModel.h"

#include "CompresionFotos.h"
#include "LecturaAcotada.h"

#include <QCoroFuture>
#include <QFuture>
#include <QLocale>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {
const QString kSinAcceso = QStringLiteral("Sin acceso a la cámara — habilitalo en Ajustes.");
const QString kSinCamara = QStringLiteral("Este dispositivo no tiene una cámara trasera disponible.");
const QString kLenteFallo = QStringLiteral("No se pudo activar este lente.");
} // namespace

CameraViewModel::CameraViewModel(std::unique_ptr<CamaraBackend> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend))
{
    m_espera.setSingleShot(true);
    m_espera.setInterval(kEsperaCapturaMs);
    connect(&m_espera, &QTimer::timeout, this, [this] {
        // The device never answered: the capture ends without a photo.
        if (m_esperando) {
            m_esperando = false;
            ++m_captura;
            ponerCapturando(false);
        }
    });
    connect(m_backend.get(), &CamaraBackend::capturada, this, &CameraViewModel::alCapturar);
}

CameraViewModel::~CameraViewModel()
{
    if (m_backend)
        m_backend->detenerSesion();
}

QVariantList CameraViewModel::lentesQml() const
{
    QVariantList lista;
    for (const LenteDisponible &l : m_lentes)
        lista.append(QVariantMap{{QStringLiteral("id"), l.id},
                                 {QStringLiteral("texto"), formatoZoom(l.factorZoom)},
                                 {QStringLiteral("etiqueta"), l.etiqueta},
                                 {QStringLiteral("factor"), l.factorZoom}});
    return lista;
}

void CameraViewModel::setFlashActivado(bool valor)
{
    // Turning the flash on is refused while the active lens has none; turning it off goes through
    // regardless.
    if (valor && !m_flashDisponible)
        return;
    if (m_flashActivado == valor)
        return;
    m_flashActivado = valor;
    emit flashChanged();
}

QString CameraViewModel::textoContador() const
{
    // One photo reads "1 foto"; zero and the rest take the plural, as in "0 fotos".
    return QString::number(m_tomadas) + QStringLiteral(" foto") + (m_tomadas == 1 ? QString() : QStringLiteral("s"));
}

void CameraViewModel::ponerError(const QString &texto)
{
    if (m_error == texto)
        return;
    m_error = texto;
    emit errorChanged();
}

void CameraViewModel::ponerCapturando(bool valor)
{
    if (m_capturando == valor)
        return;
    m_capturando = valor;
    emit capturandoChanged();
}

QCoro::Task<void> CameraViewModel::iniciar()
{
    // The permission question can outlast the screen, so no member may be touched after the wait
    // until this pointer has been checked.
    QPointer<CameraViewModel> yo(this);
    bool autorizado = false;
    switch (m_backend->permiso()) {
    case CamaraBackend::Permiso::Autorizado:
        autorizado = true;
        break;
    case CamaraBackend::Permiso::SinDeterminar:
        autorizado = co_await m_backend->pedirPermiso();
        if (!yo)
            co_return;
        break;
    case CamaraBackend::Permiso::Denegado:
        break;
    }
    if (m_autorizado != autorizado) {
        m_autorizado = autorizado;
        emit autorizadoChanged();
    }
    if (!autorizado) {
        ponerError(kSinAcceso);
        co_return;
    }
    descubrirLentes();
    if (m_lentes.isEmpty()) {
        ponerError(kSinCamara);
        m_sinCamara = true;
        emit sinCamaraChanged();
        co_return;
    }
    // Comparing doubles exactly works here: the factors are either the nominal constants or
    // rounded to tenths by lentesDe, where the wide-angle lens divided by itself gives exactly
    // 1.0.
    auto porOmision = std::find_if(m_lentes.begin(), m_lentes.end(),
                                   [](const LenteDisponible &l) { return l.factorZoom == 1.0; });
    // With no 1× lens the first is taken, which is the one with the smallest factor because
    // lentesDe sorts them.
    const LenteDisponible lente = porOmision != m_lentes.end() ? *porOmision : m_lentes.first();
    activar(lente);
    m_backend->iniciarSesion();
}

void CameraViewModel::descubrirLentes()
{
    using T = DispositivoCamara::Tipo;
    // The order of the kinds matters: lentesDe measures against the first virtual device alone, so
    // a triple camera is preferred to a dual one.
    const QList<DispositivoCamara> virtuales = m_backend->descubrir({T::Triple, T::DualWide, T::Dual});
    const QList<DispositivoCamara> fisicos = m_backend->descubrir({T::UltraWide, T::WideAngle, T::Telephoto});
    m_lentes = lentesDe(virtuales, fisicos);
    emit lentesChanged();
}

void CameraViewModel::activar(const LenteDisponible &lente)
{
    if (!m_backend->activar(lente.id)) {
        ponerError(kLenteFallo);
        return;
    }
    m_actual = lente;
    emit lenteActualChanged();
    // Flash support depends on the attached input, so it is asked again after each successful
    // switch.
    const bool flash = m_backend->flashSoportado();
    if (flash != m_flashDisponible) {
        m_flashDisponible = flash;
        emit flashChanged();
    }
    // A flash left on does not carry over to a lens that cannot fire it.
    if (!flash && m_flashActivado) {
        m_flashActivado = false;
        emit flashChanged();
    }
}

void CameraViewModel::pedirInicio()
{
    // A QCoro task starts running when called and carries on after its handle is dropped, so
    // nobody needs to await it here.
    iniciar();
}

void CameraViewModel::seleccionar(const QString &id)
{
    if (m_actual && m_actual->id == id)
        return;
    for (const LenteDisponible &l : m_lentes)
        if (l.id == id) {
            activar(l);
            return;
        }
}

void CameraViewModel::alternarFlash()
{
    if (m_flashDisponible)
        setFlashActivado(!m_flashActivado);
}

void CameraViewModel::capturar()
{
    if (m_capturando)
        return;
    ponerCapturando(true);
    ++m_captura;
    // Set before the backend is asked, because it may answer inside its own capturar, as
    // CamaraAusente does; alCapturar would otherwise discard that answer as late.
    m_esperando = true;
    m_espera.start();
    const bool flash = m_flashActivado && m_backend->flashSoportado();
    m_backend->capturar(flash);
}

void CameraViewModel::alCapturar(const QImage &imagen)
{
    if (!m_esperando)
        return; // late answer of a capture that already ended
    m_esperando = false;
    m_espera.stop();
    if (imagen.isNull()) {
        ponerCapturando(false);
        return;
    }
    // m_capturando stays true until procesar ends, so another shot is refused while this one is
    // being prepared.
    procesar(imagen, m_captura);
}

// The image is taken by value because the coroutine outlives the reference that alCapturar
// received.
QCoro::Task<void> CameraViewModel::procesar(QImage imagen, quint64 captura)
{
    QPointer<CameraViewModel> yo(this);
    // Whoever it is for is known now, as it is taken.
    const Entrega entrega = destinoAhora();
    // QPromise cannot be copied; holding it through a shared pointer lets the task that carries it
    // be copied.
    auto promesa = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> futuro = promesa->future();
    promesa->start();
    // On the program's photo threads: Qt's global pool draws the window's
    // fills, which never wait behind a photo.
    lectura::hilosFotos()->start([promesa, imagen = std::move(imagen)]() mutable {
        // prepararFoto is static and reads no member, so it can run even after the view model is
        // gone. The full-size picture is released before the waiting coroutine is told to resume.
        promesa->addResult(prepararFoto(imagen));
        imagen = QImage();
        promesa->finish();
    });
    // Counted before the first suspension, so a desechar that arrives meanwhile sees the photo
    // pending and does not delete the object.
    ++m_entregando;
    co_await futuro;
    const QImage lista = futuro.result();
    // It reaches whoever it was taken for, also once this camera is gone.
    const bool vigente = !yo || captura == m_captura;
    if (entrega)
        entrega(vigente ? QList<QImage>{lista} : QList<QImage>{});
    if (!yo)
        co_return;
    if (vigente) {
        // A slot may destroy this object, so the pointer is checked again before the counter is
        // touched.
        emit fotoLista(lista);
        if (!yo)
            co_return;
        ++m_tomadas;
        emit cantidadTomadasChanged();
        ponerCapturando(false);
    }
    // Balances the increment above whether or not the photo was delivered; a missed call would
    // keep a discarded object alive for good.
    entregada();
}

void CameraViewModel::entregada()
{
    // Let go while photos were still on their way: it goes once they are out.
    if (--m_entregando == 0 && m_desechada)
        irse();
}

void CameraViewModel::irse()
{
    // Reached from a coroutine or a method of this same object, so deletion waits for the event
    // loop instead of happening under the running code.
    emit terminada();
    deleteLater();
}

void CameraViewModel::usarArchivos(const QList<QUrl> &archivos, int maximo)
{
    if (!archivos.isEmpty())
        leerArchivos(archivos, maximo);
}

void CameraViewModel::ponerImportando(const QString &texto)
{
    if (texto == m_importando)
        return;
    m_importando = texto;
    emit importandoChanged();
}

QCoro::Task<void> CameraViewModel::leerArchivos(QList<QUrl> archivos, int maximo)
{
    QPointer<CameraViewModel> yo(this);
    const quint64 lectura = ++m_lecturas;
    // Progress is shown only for the newest reading and only until the screen lets go; an older
    // one still running cannot overwrite its text.
    auto avance = [yo, lectura](int hechas, int total) {
        if (yo && lectura == yo->m_lecturas && !yo->m_desechada)
            yo->ponerImportando(compresion::textoImportando(hechas, total));
    };
    const Entrega entrega = destinoAhora();
    ++m_entregando;
    const compresion::ArchivosLeidos leidos =
        co_await compresion::leerArchivosEnSegundoPlano(std::move(archivos), avance);
    // The camera may have been closed meanwhile: the photos chosen still go
    // to whoever takes them past the screen.
    if (entrega)
        entrega(leidos.imagenes.mid(0, std::max(0, maximo)));
    if (!yo)
        co_return;
    if (lectura == m_lecturas)
        ponerImportando(QString());
    const QString aviso = compresion::avisoDe(leidos);
    // Without unreadable or left-over files the notice is empty, and the text saying there is no
    // camera comes back.
    ponerError(aviso.isEmpty() ? kSinCamara : aviso);
    // The list belongs to the coroutine, not to the object, so a slot that closes the screen does
    // not invalidate it. With maximo 2 and three images read, two go out and are counted.
    for (const QImage &imagen : leidos.imagenes) {
        if (maximo-- <= 0)
            break;
        emit fotoLista(imagen);
        if (!yo)
            co_return; // whoever took it closed the screen
        ++m_tomadas;
        emit cantidadTomadasChanged();
    }
    entregada();
}

void CameraViewModel::detener()
{
    m_backend->detenerSesion();
}

void CameraViewModel::desechar()
{
    if (m_desechada)
        return;
    // Set first, so that a second call returns at once and later progress reports stay silent.
    m_desechada = true;
    ponerImportando(QString());
    m_backend->detenerSesion();
    m_backend->ponerSalidaVideo(nullptr);
    // A capture the device has not answered yet is dropped; a photo it gave,
    // being turned upright, and files being read still go out first.
    if (m_esperando) {
        m_esperando = false;
        m_espera.stop();
        ++m_captura;
    }
    // With work still pending, entregada makes this call when the last piece is out.
    if (m_entregando == 0)
        irse();
}

void CameraViewModel::ponerSalidaVideo(QObject *salida)
{
    m_backend->ponerSalidaVideo(salida);
}

double CameraViewModel::factorZoomNominal(DispositivoCamara::Tipo tipo)
{
    switch (tipo) {
    case DispositivoCamara::Tipo::UltraWide:
        return 0.5;
    case DispositivoCamara::Tipo::Telephoto:
        return 2.0;
    default:
        return 1.0;
    }
}

// Gives each physical lens its zoom relative to the wide-angle one. Ultra-wide, wide and telephoto
// with switch-overs {2, 6} become factors {1, 2, 6}; the base is 2, so the lenses read 0.5, 1 and
// 3. A lens outside the virtual device gets the nominal factor of its kind.
QList<LenteDisponible> CameraViewModel::lentesDe(const QList<DispositivoCamara> &virtuales,
                                                 const QList<DispositivoCamara> &fisicos)
{
    QHash<QString, double> factoresPorId;
    if (!virtuales.isEmpty()) {
        const DispositivoCamara &v = virtuales.first();
        QList<double> factores{1.0};
        factores.append(v.factoresCambio);
        // Repeats the last factor when the device reports too few switch-overs, so that the lookup
        // of the base below stays in range.
        while (factores.size() < v.constituyentes.size())
            factores.append(factores.last());
        double base = 1.0;
        for (qsizetype i = 0; i < v.constituyentes.size(); ++i)
            if (v.constituyentes.at(i).tipo == DispositivoCamara::Tipo::WideAngle) {
                base = factores.at(i);
                break;
            }
        for (qsizetype i = 0; i < v.constituyentes.size() && i < factores.size(); ++i)
            factoresPorId.insert(v.constituyentes.at(i).id, std::round(factores.at(i) / base * 10.0) / 10.0);
    }
    QList<LenteDisponible> lentes;
    for (const DispositivoCamara &d : fisicos) {
        const double factor = factoresPorId.value(d.id, factorZoomNominal(d.tipo));
        lentes.append(LenteDisponible{d.id, etiquetaLente(factor), factor});
    }
    // Stable, so lenses with equal factors, such as several wide-angle webcams, keep the order in
    // which they were discovered.
    std::stable_sort(lentes.begin(), lentes.end(),
                     [](const LenteDisponible &a, const LenteDisponible &b) { return a.factorZoom < b.factorZoom; });
    return lentes;
}

QString CameraViewModel::formatoZoom(double x)
{
    // Whole factors lose their decimals: 2.0 gives "2", while 0.5 gives "0,5" or "0.5" by locale.
    // The size limit keeps the cast to an integer within range.
    if (std::isfinite(x) && x == std::floor(x) && std::abs(x) < 1e9)
        return QString::number(static_cast<qint64>(x));
    return QLocale().toString(x, 'f', 1);
}

QImage CameraViewModel::rotarAHorizontal(const QImage &imagen)
{
    if (imagen.width() >= imagen.height())
        return imagen;
    // A quarter turn clockwise: the picture's top edge ends on the right.
    return imagen.transformed(QTransform().rotate(90));
}

QImage CameraViewModel::recortar4x3(const QImage &imagen)
{
    if (imagen.isNull() || imagen.height() == 0)
        return imagen;
    constexpr double r = 4.0 / 3.0;
    const double w = imagen.width(), h = imagen.height();
    const double ratio = w / h;
    double x = 0, y = 0, cw = w, ch = h;
    // Too wide, so the sides are cut: 1920×1080 keeps 1440 columns starting at 240. When too tall,
    // the top and bottom go: 1000×1000 keeps 750 rows starting at 125.
    if (ratio > r) {
        cw = h * r;
        x = (w - cw) / 2;
    } else if (ratio < r) {
        ch = w / r;
        y = (h - ch) / 2;
    } else {
        return imagen;
    }
    // A fractional rectangle is widened to whole pixels.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    // For 1000×700 the crop runs from 33.3 to 966.7, so columns 33 up to 967 are copied, 934 in
    // all.
    const int x1 = int(std::ceil(x + cw)), y1 = int(std::ceil(y + ch));
    const QImage recorte = imagen.copy(x0, y0, x1 - x0, y1 - y0);
    return recorte.isNull() ? imagen : recorte;
}

// Turning comes first: a 3000×4000 portrait becomes 4000×3000 and loses nothing, whereas cropping
// it upright would leave only 3000×2250.
QImage CameraViewModel::prepararFoto(const QImage &imagen)
{
    // A QImage carries no orientation of its own: it is already upright.
    return recortar4x3(rotarAHorizontal(imagen));
}
