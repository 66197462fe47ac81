/*
 * Drives the home menu and the stack of pages above it. Pages come from two sources: entries of
 * the shared navigation path, which sincronizarConPath mirrors, and screens that abrir pushes
 * directly, which carry no entry. Every change to the stack notes whether the menu was showing,
 * edits m_paginas and ends in publicar, which runs aparecer when the menu comes back into view.
 * aparecer reloads the logo and refreshes the unread count, then takes the values left by tapped
 * notices. Both of those are coroutines, so they check after each wait that the object still
 * exists before touching it.
 */
#include "HomeViewModel.h"

#include "DescargaImagen.h"
#include "NotificationDelegate.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QTimer>

#include <cmath>

using RutaInicio::Ruta;

namespace {

// One menu card. The texts point at string literals, so they need no owner and stay valid for the
// whole run.
struct Opcion
{
    const char *titulo;
    const char *subtitulo;
    const char *icono;
    Ruta ruta;
};

struct Seccion
{
    const char *titulo;
    QList<Opcion> opciones;
};

// Built once on first use and shared by all callers; secciones turns it into QML values on each
// read, which is where the queue's count gets into its title.
const QList<Seccion> &menu()
{
    static const QList<Seccion> secciones{
        {"Cargar un auto",
         {{"Por anuncio", "Pegá el texto de Facebook/WhatsApp y la app extrae los datos", "text.alignleft",
           Ruta::PorAnuncio},
          {"Por VIN", "Escribí el número de serie y se decodifica marca/modelo/año", "barcode.viewfinder",
           Ruta::PorVin},
          {"Manual", "Formulario completo, campo por campo", "square.and.pencil", Ruta::Manual},
          {"Cola de carga", "Armá varios vehículos y subilos todos juntos", "square.stack.3d.up", Ruta::ColaCarga}}},
        {"Control de unidades",
         {{"Ubicación y llaves", "Dónde está cada unidad, quién tiene las llaves y las etiquetas NFC",
           "mappin.and.ellipse", Ruta::UbicacionLlaves},
          {"Escanear NFC", "Acerca el lector NFC a la etiqueta de una unidad y ve toda su información",
           "wave.3.right.circle", Ruta::EscanearNFC},
          {"Citas", "Taller, detallado, lavado y consignación: horarios agendados, sin empalmes",
           "calendar.badge.clock", Ruta::Citas}}},
        {"Consignas",
         {{"Consignación", "Autos en consignación y los que ya llegaron a su cita, por publicar",
           "person.badge.key.fill", Ruta::Consignacion}}},
        {"Gestionar inventario",
         {{"Inventario", "Editá, vendé o eliminá autos ya cargados", "list.bullet.rectangle", Ruta::Inventario},
          {"Fotos por auto", "Agregá o administrá las fotos de un auto ya cargado", "photo.stack",
           Ruta::FotosPorAuto},
          {"Gastos por auto", "Refacciones, mano de obra, trámites: cuánto cuesta tener lista cada unidad",
           "dollarsign.circle", Ruta::GastosPorAuto}}},
    };
    return secciones;
}

} // namespace

// m_avisos is built from m_delegado, so m_delegado must stay declared before it in the class. The
// active profile's id is stored before the signals are connected, giving perfilCambiado a value to
// compare with. The closing sync cannot start a logo load, because m_iniciado is still false.
HomeViewModel::HomeViewModel(ProfilesViewModel &perfiles, AtajosCoordinator &atajos,
                             std::shared_ptr<NotificacionesRepository> notificaciones,
                             std::shared_ptr<EmpresaRepository> empresa, QNetworkAccessManager *red, QString base,
                             NotificationDelegate *avisos, QObject *parent)
    : QObject(parent), m_perfiles(&perfiles), m_atajos(&atajos), m_empresa(std::move(empresa)), m_red(red),
      m_base(std::move(base)), m_delegado(avisos ? avisos : &NotificationDelegate::shared()),
      m_avisos(new NotificacionesViewModel(std::move(notificaciones), m_delegado, this))
{
    m_perfilId = perfiles.perfilActivoIdTexto();
    connect(m_avisos, &NotificacionesViewModel::noLeidasCountChanged, this, &HomeViewModel::hayNoLeidasChanged);
    connect(&perfiles, &ProfilesViewModel::perfilActivoIdChanged, this, &HomeViewModel::perfilCambiado);
    connect(&perfiles, &ProfilesViewModel::perfilesChanged, this, &HomeViewModel::cuentaChanged);
    connect(&atajos, &AtajosCoordinator::pathChanged, this, &HomeViewModel::sincronizarConPath);

    // A tapped notice while the menu exists: whoever takes a pending value
    // first clears it. It asks first when it would cover typed input.
    connect(m_delegado, &NotificationDelegate::abrirConsignaciones, this, [this] {
        // Taking the value also clears it, so the next tareaDeAparicion does not open the same
        // screen a second time.
        NotificationDelegate::tomarAbrirConsignacionesPendiente();
        if (m_atajos)
            m_atajos->pedir(AtajoDestino::citasConsignacion());
    });
    connect(m_delegado, &NotificationDelegate::abrirTallerDeUnidad, this, [this] {
        const std::optional<QString> vehiculo = NotificationDelegate::tomarVehiculoPendiente();
        if (vehiculo && m_atajos)
            m_atajos->pedir(AtajoDestino::tallerDeUnidad(*vehiculo));
    });

    // Entries added while another root was shown come up with the menu.
    sincronizarConPath();
}

HomeViewModel::~HomeViewModel() = default;

QString HomeViewModel::tituloColaCarga(int porSubir)
{
    if (porSubir < 1)
        return QStringLiteral("Cola de carga");
    return QStringLiteral("Cola de carga (%1)").arg(porSubir);
}

// n columns need 400n + 28(n - 1) of width, which gives n <= (ancho + 28) / 428. A width of 828
// yields exactly 2, while 827 yields 1.
int HomeViewModel::columnas(qreal ancho)
{
    constexpr qreal kMinimo = 400;
    constexpr qreal kEspacio = 28;
    // Written as a negation so that NaN also falls back to one column.
    if (!(ancho > 0))
        return 1;
    return std::max(1, int(std::floor((ancho + kEspacio) / (kMinimo + kEspacio))));
}

std::optional<QUrl> HomeViewModel::urlLogoPermitida(const QString &texto, const QString &base)
{
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it into
    // something else.
    const QUrl url(texto, QUrl::StrictMode);
    if (!DescargaImagen::permitida(url, QUrl(base, QUrl::StrictMode)))
        return std::nullopt;
    return url;
}

QVariantList HomeViewModel::secciones() const
{
    QVariantList lista;
    for (const Seccion &s : menu()) {
        QVariantList opciones;
        for (const Opcion &o : s.opciones) {
            const QString titulo = o.ruta == Ruta::ColaCarga ? tituloColaCarga() : QString::fromUtf8(o.titulo);
            // The route crosses to QML as a plain int and comes back through abrir, which checks
            // its range before using it.
            opciones.append(QVariantMap{{QStringLiteral("titulo"), titulo},
                                        {QStringLiteral("subtitulo"), QString::fromUtf8(o.subtitulo)},
                                        {QStringLiteral("icono"), QString::fromLatin1(o.icono)},
                                        {QStringLiteral("ruta"), int(o.ruta)}});
        }
        lista.append(QVariantMap{{QStringLiteral("titulo"), QString::fromUtf8(s.titulo)},
                                 {QStringLiteral("opciones"), opciones}});
    }
    return lista;
}

QVariantList HomeViewModel::paginas() const
{
    QVariantList lista;
    lista.reserve(m_paginas.size());
    for (const Pagina &p : m_paginas)
        lista.append(describirPagina(p.clave, p.ruta, p.destino ? p.destino->vehiculoId() : QString()));
    return lista;
}

QString HomeViewModel::tituloActual() const
{
    return m_paginas.isEmpty() ? titulo() : pantallaDe(m_paginas.constLast().ruta).titulo;
}

QString HomeViewModel::nombreCuenta() const
{
    const std::optional<Perfil> activo = m_perfiles ? m_perfiles->perfilActivo() : std::nullopt;
    return activo ? activo->nombre : QStringLiteral("Sin perfil");
}

void HomeViewModel::setPorSubir(int cantidad)
{
    if (cantidad == m_porSubir)
        return;
    m_porSubir = cantidad;
    emit porSubirChanged();
}

// Only the first call has an effect. From then on publicar decides when the menu has reappeared.
void HomeViewModel::iniciar()
{
    if (m_iniciado)
        return;
    m_iniciado = true;
    aparecer();
}

void HomeViewModel::aparecer()
{
    // Both tasks are started and not awaited: QCoro runs a task at once up to its first
    // suspension, and dropping the returned object does not cancel it. The logo and the notices
    // therefore progress independently.
    cargarLogo();
    tareaDeAparicion();
}

void HomeViewModel::abrir(int ruta)
{
    const auto r = static_cast<Ruta>(ruta);
    // The number comes from QML, so values outside the enum are refused. TallerDeUnidad is refused
    // too, since its path entry is made from a vehicle id and this call has none to give.
    if (ruta < 0 || ruta > int(Ruta::Notificaciones) || r == Ruta::TallerDeUnidad)
        return;
    // Routes with a path entry are not pushed here: the entry goes into the path, and
    // sincronizarConPath adds the page when pathChanged arrives. Pushing it here as well would
    // show the screen twice.
    if (const std::optional<AtajoDestino> destino = destinoDeRuta(r)) {
        if (m_atajos)
            m_atajos->agregar(*destino);
        return;
    }
    const bool estabaEnMenu = enMenu();
    m_paginas.append(Pagina{m_siguienteClave++, r, std::nullopt});
    publicar(estabaEnMenu);
}

QString HomeViewModel::tituloDeDestino(int tipo)
{
    return pantallaDe(rutaDeDestino(static_cast<AtajoDestino::Tipo>(tipo))).titulo;
}

void HomeViewModel::atras()
{
    // On the bare menu this asks for -1 pages, which recortarA ignores.
    recortarA(int(m_paginas.size()) - 1);
}

// The pages are cut before the path, and the order matters. With pages [a, screen without entry,
// b] and a cut to 2, one entry remains, so the path is trimmed to [a]; the sync that follows finds
// everything in place and returns without publishing a second time.
void HomeViewModel::recortarA(int cantidad)
{
    if (cantidad < 0 || cantidad >= m_paginas.size())
        return;
    const bool estabaEnMenu = enMenu();
    m_paginas.resize(cantidad);
    // The path keeps the entries of the pages that stay; the pages already
    // match it, so following the path changes nothing more.
    const auto entradas = std::count_if(m_paginas.cbegin(), m_paginas.cend(),
                                        [](const Pagina &p) { return p.destino.has_value(); });
    if (m_atajos)
        m_atajos->recortar(int(entradas));
    publicar(estabaEnMenu);
}

// Rebuilds only the part of the stack that differs from the path. With pages [a, screen without
// entry, b] and path [a, c], the first two pages stay, b goes and c is added on top. Pages without
// an entry never cause a mismatch themselves; they go only when an entry below them no longer
// matches.
void HomeViewModel::sincronizarConPath()
{
    if (!m_atajos)
        return;
    const QList<AtajoDestino> &path = m_atajos->path();
    const bool estabaEnMenu = enMenu();
    // Pages stay up to the first that shows an entry the path no longer has
    // at its place; everything from there up goes.
    int entradas = 0;
    qsizetype conservadas = 0;
    for (; conservadas < m_paginas.size(); ++conservadas) {
        const Pagina &p = m_paginas.at(conservadas);
        if (!p.destino)
            continue;
        if (entradas >= path.size() || path.at(entradas) != *p.destino)
            break;
        // Counts matched entries, not pages, so it doubles as the index of the first path entry
        // still lacking a page.
        ++entradas;
    }
    const bool cambia = conservadas < m_paginas.size() || entradas < path.size();
    if (!cambia)
        return;
    m_paginas.resize(conservadas);
    for (qsizetype i = entradas; i < path.size(); ++i) {
        const AtajoDestino &d = path.at(i);
        // Keys only grow, so a new page never reuses the key of one that was removed, even for the
        // same route.
        m_paginas.append(Pagina{m_siguienteClave++, rutaDeDestino(d.tipo()), d});
    }
    publicar(estabaEnMenu);
}

// estabaEnMenu must be read before m_paginas is edited; read afterwards it would equal enMenu()
// and the return to the menu would go unnoticed.
void HomeViewModel::publicar(bool estabaEnMenu)
{
    emit paginasChanged();
    // Back on the menu: it comes into view again.
    if (!estabaEnMenu && enMenu() && m_iniciado)
        aparecer();
}

void HomeViewModel::perfilCambiado()
{
    const QString id = m_perfiles ? m_perfiles->perfilActivoIdTexto() : QString();
    // Emitted even when the id is unchanged, while the logo is reloaded only for a different
    // profile.
    emit cuentaChanged();
    if (id == m_perfilId)
        return;
    m_perfilId = id;
    if (m_iniciado)
        cargarLogo();
}

void HomeViewModel::ponerLogo(QImage imagen)
{
    // Clearing an already empty logo emits nothing, so QML does not refresh for no reason.
    if (imagen.isNull() && m_logo.isNull())
        return;
    m_logo = std::move(imagen);
    m_logoFuente.clear();
    if (!m_logo.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        m_logo.save(&buffer, "PNG");
        m_logoFuente = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }
    emit logoChanged();
}

QCoro::Task<> HomeViewModel::tareaDeAparicion()
{
    // The view model may be destroyed during the wait. The QPointer lives in the coroutine's own
    // frame and turns null then, so it is tested before any member is read.
    QPointer<HomeViewModel> yo(this);
    co_await m_avisos->actualizarNoLeidas();
    if (!yo || !m_atajos)
        co_return;
    if (NotificationDelegate::tomarAbrirConsignacionesPendiente())
        m_atajos->agregar(AtajoDestino::citasConsignacion());
    if (const std::optional<QString> vehiculo = NotificationDelegate::tomarVehiculoPendiente())
        m_atajos->agregar(AtajoDestino::tallerDeUnidad(*vehiculo));
}

QCoro::Task<> HomeViewModel::cargarLogo()
{
    QPointer<HomeViewModel> yo(this);
    // Each run takes its own number, and a later run raises the counter. If run 1 is still waiting
    // when run 2 starts, it resumes with 1 against 2 and leaves without overwriting the newer
    // logo.
    const quint64 generacion = ++m_generacionLogo;
    ponerLogo(QImage());
    // A local copy of the pointer keeps the repository alive during the request, even if the view
    // model goes first.
    const std::shared_ptr<EmpresaRepository> empresa = m_empresa;
    std::optional<EmpresaMarca> marca;
    try {
        marca = co_await empresa->obtenerMarcaEmpresa();
    } catch (...) {
    }
    if (!yo || generacion != m_generacionLogo || !marca || !marca->logoUrl || !m_red)
        co_return;
    // The strip is 140 × 32 points: twice that is enough for dense screens.
    // The status is not looked at: bytes that are an image are the logo.
    DescargaImagen descarga(*m_red, m_base);
    const std::optional<QString> texto = marca->logoUrl;
    const std::optional<QImage> bajada = co_await descarga.descargar(texto, QSize(280, 64), true);
    if (!yo || generacion != m_generacionLogo)
        co_return;
    // A download that yields nothing becomes a null image, which ponerLogo treats as no logo.
    QImage imagen = bajada.value_or(QImage());
    ponerLogo(std::move(imagen));
}
