#include "CrearVehiculoViewModel.h"

#include "ErrorDescrito.h"
#include "LecturaNumeros.h"
#include "ReglasAlta.h"
#include "fotos/CompresionFotos.h"

#include <QLocale>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

using namespace alta;

namespace {

template <class T>
QVariantList filasCatalogo(const QList<T> &items)
{
    QVariantList lista;
    lista.reserve(items.size());
    for (const T &i : items)
        lista.append(QVariantMap{{QStringLiteral("id"), i.id}, {QStringLiteral("nombre"), i.nombre}});
    return lista;
}

// Rule N1: commas removed, the rest a number in C notation.
std::optional<codec::Monto> leerPrecio(const QString &texto)
{
    const auto d = lectura::leerNumero(lectura::sinComas(texto));
    if (!d)
        return std::nullopt;
    return codec::Monto(*d);
}

// The number of a derived integer as plain digits.
std::optional<QString> digitos(const std::optional<int> &n)
{
    if (!n)
        return std::nullopt;
    return QString::number(*n);
}

// "Automática" stays as the user's casing rule says: unchanged when all capitals.
QString segunMayusculas(const QString &t)
{
    return t == t.toUpper() ? t : t.toLower();
}

// Whole-text integer with an optional sign, written back in plain digits.
std::optional<QString> enteroDe(const QString &t)
{
    const auto n = enteroEstricto(t);
    if (!n)
        return std::nullopt;
    return QString::number(*n);
}

template <class T>
std::optional<T> primeroConId(const QList<T> &lista, const QString &id)
{
    for (const T &x : lista)
        if (x.id == id)
            return x;
    return std::nullopt;
}

// Two passes over names: the first whose key equals the wanted key, then the
// first whose key contains it or is contained in it. An empty key matches nothing.
template <class T>
std::optional<T> emparejarNombre(const QList<T> &lista, const QString &buscado)
{
    const QString clave = claveCatalogo(buscado);
    if (clave.isEmpty())
        return std::nullopt;
    for (const T &x : lista)
        if (claveCatalogo(x.nombre) == clave)
            return x;
    for (const T &x : lista) {
        const QString k = claveCatalogo(x.nombre);
        if (!k.isEmpty() && (k.contains(clave) || clave.contains(k)))
            return x;
    }
    return std::nullopt;
}

// The candidate whose key occurs in the text's key with the longest name; the
// first among equals.
template <class T>
std::optional<T> nombreMasLargoEn(const QList<T> &lista, const QString &claveTexto)
{
    std::optional<T> elegido;
    for (const T &x : lista) {
        const QString k = claveCatalogo(x.nombre);
        if (k.isEmpty() || !claveTexto.contains(k))
            continue;
        if (!elegido || x.nombre.size() > elegido->nombre.size())
            elegido = x;
    }
    return elegido;
}

const QString kRespaldoCrear = QStringLiteral("No se pudo crear el vehículo.");

} // namespace

CrearVehiculoViewModel::CrearVehiculoViewModel(std::shared_ptr<CatalogRepository> catalogo,
                                               std::shared_ptr<VehiclesRepository> vehiculos, QObject *parent)
    : QObject(parent), m_catalogo(std::move(catalogo)), m_vehiculos(std::move(vehiculos)), m_cuadriculaFotos(this)
{
    // The description is written again once the form has been quiet for 300 ms.
    m_temporizadorDescripcion.setSingleShot(true);
    m_temporizadorDescripcion.setInterval(300);
    connect(&m_temporizadorDescripcion, &QTimer::timeout, this, &CrearVehiculoViewModel::actualizarDescripcionAuto);
    // Reordering or removing in the grid is the form's photo list changing.
    connect(&m_cuadriculaFotos, &FotosPorSubirModelo::cambiado, this, [this] {
        if (m_copiandoACuadricula)
            return;
        m_fotos = m_cuadriculaFotos.lista();
        emit fotosChanged();
    });

    const QMetaObject *mo = metaObject();
    const QMetaMethod slot = mo->method(mo->indexOfSlot("alCambiarAlgo()"));
    const int formulario = mo->indexOfSignal("formularioChanged()");
    QSet<int> conectadas;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.hasNotifySignal() || p.notifySignalIndex() == formulario || conectadas.contains(p.notifySignalIndex()))
            continue;
        conectadas.insert(p.notifySignalIndex());
        connect(this, p.notifySignal(), this, slot);
    }
}

CrearVehiculoViewModel::~CrearVehiculoViewModel() = default;

void CrearVehiculoViewModel::alCambiarAlgo()
{
    m_temporizadorDescripcion.start();
    emit formularioChanged();
}

// ---- small writers ---------------------------------------------------------

void CrearVehiculoViewModel::ponerTexto(QString &campo, const QString &valor, Senal senal)
{
    if (campo == valor)
        return;
    campo = valor;
    emit(this->*senal)();
}

void CrearVehiculoViewModel::ponerError(std::optional<QString> e)
{
    if (m_error == e)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

void CrearVehiculoViewModel::limpiarError()
{
    ponerError(std::nullopt);
}

void CrearVehiculoViewModel::empezarCatalogo()
{
    if (m_pedidosCatalogo++ == 0)
        emit cargandoCatalogoChanged();
}

void CrearVehiculoViewModel::terminarCatalogo()
{
    if (m_pedidosCatalogo > 0 && --m_pedidosCatalogo == 0)
        emit cargandoCatalogoChanged();
}

void CrearVehiculoViewModel::setVersiones(QList<VersionCatalogo> v)
{
    m_versiones = std::move(v);
    emit versionesChanged();
}

void CrearVehiculoViewModel::setVersionLibre(const QString &v) { ponerTexto(m_versionLibre, v, &CrearVehiculoViewModel::versionLibreChanged); }
void CrearVehiculoViewModel::setPrecio(const QString &v) { ponerTexto(m_precio, v, &CrearVehiculoViewModel::precioChanged); }
void CrearVehiculoViewModel::setPrecioOferta(const QString &v) { ponerTexto(m_precioOferta, v, &CrearVehiculoViewModel::precioOfertaChanged); }
void CrearVehiculoViewModel::setKilometraje(const QString &v) { ponerTexto(m_kilometraje, v, &CrearVehiculoViewModel::kilometrajeChanged); }
void CrearVehiculoViewModel::setColorExterior(const QString &v) { ponerTexto(m_colorExterior, v, &CrearVehiculoViewModel::colorExteriorChanged); }
void CrearVehiculoViewModel::setMotor(const QString &v) { ponerTexto(m_motor, v, &CrearVehiculoViewModel::motorChanged); }
void CrearVehiculoViewModel::setCilindros(const QString &v) { ponerTexto(m_cilindros, v, &CrearVehiculoViewModel::cilindrosChanged); }
void CrearVehiculoViewModel::setTransmision(const QString &v) { ponerTexto(m_transmision, v, &CrearVehiculoViewModel::transmisionChanged); }
void CrearVehiculoViewModel::setCombustible(const QString &v) { ponerTexto(m_combustible, v, &CrearVehiculoViewModel::combustibleChanged); }
void CrearVehiculoViewModel::setCarroceria(const QString &v) { ponerTexto(m_carroceria, v, &CrearVehiculoViewModel::carroceriaChanged); }
void CrearVehiculoViewModel::setPuertas(const QString &v) { ponerTexto(m_puertas, v, &CrearVehiculoViewModel::puertasChanged); }
void CrearVehiculoViewModel::setPasajeros(const QString &v) { ponerTexto(m_pasajeros, v, &CrearVehiculoViewModel::pasajerosChanged); }
void CrearVehiculoViewModel::setRendimiento(const QString &v) { ponerTexto(m_rendimiento, v, &CrearVehiculoViewModel::rendimientoChanged); }
void CrearVehiculoViewModel::setTipoFactura(const QString &v) { ponerTexto(m_tipoFactura, v, &CrearVehiculoViewModel::tipoFacturaChanged); }
void CrearVehiculoViewModel::setDescripcion(const QString &v) { ponerTexto(m_descripcion, v, &CrearVehiculoViewModel::descripcionChanged); }

void CrearVehiculoViewModel::setVin(const QString &v)
{
    ponerTexto(m_vin, v, &CrearVehiculoViewModel::vinChanged);
}

QString *CrearVehiculoViewModel::campoPorClave(const QString &clave, Senal *senal)
{
    struct Fila
    {
        const char *clave;
        QString CrearVehiculoViewModel::*campo;
        Senal senal;
    };
    static const Fila filas[] = {
        {"motor", &CrearVehiculoViewModel::m_motor, &CrearVehiculoViewModel::motorChanged},
        {"cilindros", &CrearVehiculoViewModel::m_cilindros, &CrearVehiculoViewModel::cilindrosChanged},
        {"transmision", &CrearVehiculoViewModel::m_transmision, &CrearVehiculoViewModel::transmisionChanged},
        {"combustible", &CrearVehiculoViewModel::m_combustible, &CrearVehiculoViewModel::combustibleChanged},
        {"carroceria", &CrearVehiculoViewModel::m_carroceria, &CrearVehiculoViewModel::carroceriaChanged},
        {"puertas", &CrearVehiculoViewModel::m_puertas, &CrearVehiculoViewModel::puertasChanged},
        {"pasajeros", &CrearVehiculoViewModel::m_pasajeros, &CrearVehiculoViewModel::pasajerosChanged},
        {"rendimiento", &CrearVehiculoViewModel::m_rendimiento, &CrearVehiculoViewModel::rendimientoChanged},
    };
    for (const Fila &f : filas)
        if (clave == QLatin1String(f.clave)) {
            *senal = f.senal;
            return &(this->*(f.campo));
        }
    return nullptr;
}

void CrearVehiculoViewModel::asignarAuto(const QString &clave, const std::optional<QString> &valor)
{
    if (!valor || valor->isEmpty())
        return;
    Senal senal = nullptr;
    QString *campo = campoPorClave(clave, &senal);
    if (!campo)
        return;
    if (!campo->isEmpty()) {
        const auto previo = m_valoresAuto.constFind(clave);
        if (previo == m_valoresAuto.cend() || *previo != *campo)
            return;
    }
    m_valoresAuto.insert(clave, *valor);
    ponerTexto(*campo, *valor, senal);
}

// ---- required fields and unsaved data --------------------------------------

QStringList CrearVehiculoViewModel::camposFaltantes() const
{
    QStringList faltan;
    if (!m_marca)
        faltan << QStringLiteral("marca");
    if (!m_modelo)
        faltan << QStringLiteral("modelo");
    if (!m_anio)
        faltan << QStringLiteral("año");
    if (!m_version && recortarEspaciosTab(m_versionLibre).isEmpty())
        faltan << QStringLiteral("versión");
    if (m_precio.isEmpty())
        faltan << QStringLiteral("precio");
    return faltan;
}

QString CrearVehiculoViewModel::montoLegible(const QString &texto)
{
    const auto d = lectura::leerNumero(lectura::sinComas(lectura::recortarEspacios(texto)));
    if (!d)
        return texto;
    return textoMonto(*d);
}

QString CrearVehiculoViewModel::textoMonto(Decimal monto)
{
    return textoMoneda(monto, monto.unidades() % Decimal::kFactor != 0 ? 2 : 0);
}

QString CrearVehiculoViewModel::kmLegible(const QString &texto)
{
    const auto n = lectura::leerEntero64(lectura::sinComas(texto));
    if (!n)
        return texto;
    return alta::formatoEntero(*n) + QStringLiteral(" km");
}

QString CrearVehiculoViewModel::textoFaltantes() const
{
    const QStringList faltan = camposFaltantes();
    return faltan.isEmpty() ? QString() : QStringLiteral("Falta: ") + faltan.join(QStringLiteral(", ")) + QLatin1Char('.');
}

bool CrearVehiculoViewModel::hayDatos() const
{
    return m_marca || !m_precio.isEmpty() || !m_precioOferta.isEmpty() || !m_kilometraje.isEmpty()
        || !m_vin.isEmpty() || !m_colorExterior.isEmpty() || !m_descripcion.isEmpty() || !m_fotos.isEmpty();
}

// ---- catalogue cascade ------------------------------------------------------

QCoro::Task<void> CrearVehiculoViewModel::cargarMarcas()
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    std::optional<QList<MarcaCatalogo>> marcas;
    std::exception_ptr falla;
    try {
        marcas = co_await repo->obtenerMarcas();
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (marcas) {
        m_marcas = std::move(*marcas);
        emit marcasChanged();
    } else {
        ponerError(describirError(falla, QStringLiteral("No se pudo cargar el catálogo de marcas.")));
    }
    terminarCatalogo();
}

void CrearVehiculoViewModel::setMarcaSeleccionada(std::optional<MarcaCatalogo> m)
{
    m_marca = std::move(m);
    emit marcaSeleccionadaChanged();
}

void CrearVehiculoViewModel::setModeloSeleccionado(std::optional<ModeloCatalogo> m)
{
    m_modelo = std::move(m);
    emit modeloSeleccionadoChanged();
}

void CrearVehiculoViewModel::setAnioSeleccionado(std::optional<AnioCatalogo> a)
{
    m_anio = std::move(a);
    emit anioSeleccionadoChanged();
}

void CrearVehiculoViewModel::alCambiarMarca()
{
    ++m_genModelos;
    m_modelos.clear();
    emit modelosChanged();
    setModeloSeleccionado(std::nullopt);
    alCambiarModelo();
    if (m_marca)
        cargarModelosDe(*m_marca, m_genModelos);
}

void CrearVehiculoViewModel::alCambiarModelo()
{
    ++m_genAnios;
    m_anios.clear();
    emit aniosChanged();
    setAnioSeleccionado(std::nullopt);
    alCambiarAnio();
    if (m_modelo) {
        ++m_tokenCompletar;
        completarFicha(std::nullopt, m_modelo->id, m_tokenCompletar);
        cargarAniosDe(*m_modelo, m_genAnios);
    }
}

void CrearVehiculoViewModel::alCambiarAnio()
{
    ++m_genVersiones;
    ++m_genEleccion;
    setVersiones({});
    asignarVersion(std::nullopt);
    if (m_anio)
        cargarVersionesDe(*m_anio, m_genVersiones);
}

void CrearVehiculoViewModel::asignarVersion(std::optional<VersionCatalogo> version)
{
    m_version = std::move(version);
    emit versionSeleccionadaChanged();
    if (m_version) {
        ++m_tokenCompletar;
        completarFicha(m_version->id, std::nullopt, m_tokenCompletar);
    }
}

QCoro::Task<void> CrearVehiculoViewModel::cargarModelosDe(MarcaCatalogo marca, quint64 gen)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    std::optional<QList<ModeloCatalogo>> lista;
    try {
        lista = co_await repo->obtenerModelos(marca.id);
    } catch (...) {
    }
    if (!yo)
        co_return;
    if (gen == m_genModelos) {
        if (lista) {
            m_modelos = std::move(*lista);
            emit modelosChanged();
        } else {
            ponerError(QStringLiteral("No se pudieron cargar los modelos de ") + marca.nombre + QLatin1Char('.'));
        }
    }
    terminarCatalogo();
}

QCoro::Task<void> CrearVehiculoViewModel::cargarAniosDe(ModeloCatalogo modelo, quint64 gen)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    std::optional<QList<AnioCatalogo>> lista;
    try {
        lista = co_await repo->obtenerAnios(modelo.id);
    } catch (...) {
    }
    if (!yo)
        co_return;
    if (gen == m_genAnios) {
        if (lista) {
            m_anios = std::move(*lista);
            emit aniosChanged();
        } else {
            ponerError(QStringLiteral("No se pudieron cargar los años de ") + modelo.nombre + QLatin1Char('.'));
        }
    }
    terminarCatalogo();
}

QCoro::Task<void> CrearVehiculoViewModel::cargarVersionesDe(AnioCatalogo anio, quint64 gen)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    std::optional<QList<VersionCatalogo>> lista;
    try {
        lista = co_await repo->obtenerVersiones(anio.id);
    } catch (...) {
    }
    if (!yo)
        co_return;
    if (gen == m_genVersiones) {
        if (lista)
            setVersiones(std::move(*lista));
        else
            ponerError(QStringLiteral("No se pudieron cargar las versiones de ") + QString::number(anio.anio)
                       + QLatin1Char('.'));
    }
    terminarCatalogo();
}

QCoro::Task<void> CrearVehiculoViewModel::completarFicha(std::optional<QString> versionId,
                                                         std::optional<QString> modeloId, qint64 token)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    std::optional<ResolucionAnuncio> r;
    try {
        r = co_await repo->completarFicha(versionId, modeloId);
    } catch (...) {
    }
    if (!yo || !r || token != m_tokenCompletar)
        co_return;
    const auto &d = r->derivados;
    asignarAuto(QStringLiteral("motor"), d.motor);
    asignarAuto(QStringLiteral("cilindros"), digitos(d.cilindros));
    if (d.transmision)
        asignarAuto(QStringLiteral("transmision"), etiquetaTransmision(*d.transmision));
    if (d.combustible)
        asignarAuto(QStringLiteral("combustible"), etiquetaCombustible(*d.combustible));
    asignarAuto(QStringLiteral("carroceria"), d.carroceria);
    asignarAuto(QStringLiteral("puertas"), digitos(d.puertas));
    asignarAuto(QStringLiteral("pasajeros"), digitos(d.pasajeros));
    asignarAuto(QStringLiteral("rendimiento"), d.rendimiento);
}

// ---- decoded VIN ------------------------------------------------------------

QCoro::Task<void> CrearVehiculoViewModel::aplicarVinDecodificado(VinDecodificado vin)
{
    if (!vin.marca || vin.marca->isEmpty())
        co_return;
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    do {
        if (m_marcas.isEmpty()) {
            std::optional<QList<MarcaCatalogo>> marcas;
            try {
                marcas = co_await repo->obtenerMarcas();
            } catch (...) {
            }
            if (!yo)
                co_return;
            if (!marcas)
                break;
            m_marcas = std::move(*marcas);
            emit marcasChanged();
        }
        const auto marca = emparejarNombre(m_marcas, *vin.marca);
        if (!marca)
            break;
        setMarcaSeleccionada(marca);
        alCambiarMarca();
        const quint64 genMarca = m_genModelos;
        if (!vin.modelo || vin.modelo->isEmpty())
            break;

        std::optional<QList<ModeloCatalogo>> modelos;
        try {
            modelos = co_await repo->obtenerModelos(marca->id);
        } catch (...) {
        }
        if (!yo)
            co_return;
        if (!modelos || genMarca != m_genModelos)
            break;
        const auto modelo = emparejarNombre(*modelos, *vin.modelo);
        if (!modelo)
            break;
        setModeloSeleccionado(modelo);
        alCambiarModelo();
        const quint64 genModelo = m_genAnios;
        if (vin.anioCandidatos.isEmpty())
            break;

        std::optional<QList<AnioCatalogo>> anios;
        try {
            anios = co_await repo->obtenerAnios(modelo->id);
        } catch (...) {
        }
        if (!yo)
            co_return;
        if (!anios || genModelo != m_genAnios)
            break;
        std::optional<AnioCatalogo> anio;
        for (const AnioCatalogo &a : std::as_const(*anios))
            if (vin.anioCandidatos.contains(static_cast<int>(a.anio)) && a.anio == static_cast<int>(a.anio)) {
                anio = a;
                break;
            }
        if (!anio)
            break;
        setAnioSeleccionado(anio);
        alCambiarAnio();

        std::optional<QString> trim;
        std::optional<qint64> cilindros;
        if (const auto &d = vin.detalles) {
            if (d->motorLitros && std::isfinite(*d->motorLitros))
                asignarAuto(QStringLiteral("motor"), QString::asprintf("%.1fL", *d->motorLitros));
            asignarAuto(QStringLiteral("cilindros"), digitos(d->cilindros));
            if (d->transmision)
                asignarAuto(QStringLiteral("transmision"), etiquetaTransmision(*d->transmision));
            asignarAuto(QStringLiteral("puertas"), digitos(d->puertas));
            trim = d->trim;
            if (d->cilindros)
                cilindros = *d->cilindros;
        }
        const QString anioId = anio->id;
        co_await elegirVersionAutomatica(anioId, std::nullopt, true, trim, cilindros);
        if (!yo)
            co_return;
    } while (false);
    terminarCatalogo();
}

// ---- automatic description --------------------------------------------------

QString CrearVehiculoViewModel::descripcionAutomatica() const
{
    if (!m_marca || !m_modelo)
        return {};
    QString titulo = m_marca->nombre + QLatin1Char(' ') + m_modelo->nombre;
    if (m_anio)
        titulo += QLatin1Char(' ') + QString::number(m_anio->anio);
    if (m_version) {
        titulo += QLatin1Char(' ') + m_version->nombre;
    } else {
        const QString libre = recortarEspaciosTab(m_versionLibre);
        if (!libre.isEmpty())
            titulo += QLatin1Char(' ') + libre;
    }

    QStringList oraciones;
    const auto cilindros = enteroDe(m_cilindros);
    QStringList mecanica;
    if (!m_motor.isEmpty()) {
        QString parte = QStringLiteral("Motor ") + m_motor;
        if (cilindros)
            parte += QStringLiteral(" de ") + *cilindros + QStringLiteral(" cilindros");
        mecanica << parte;
    } else if (cilindros) {
        mecanica << QStringLiteral("Motor de ") + *cilindros + QStringLiteral(" cilindros");
    }
    if (!m_transmision.isEmpty())
        mecanica << QStringLiteral("transmisión ") + segunMayusculas(m_transmision);
    if (!m_combustible.isEmpty())
        mecanica << QStringLiteral("combustible ") + segunMayusculas(m_combustible);
    if (!mecanica.isEmpty())
        oraciones << mecanica.join(QStringLiteral(", "));

    QStringList cuerpo;
    if (!m_carroceria.isEmpty())
        cuerpo << QStringLiteral("Carrocería ") + m_carroceria;
    if (const auto p = enteroDe(m_puertas))
        cuerpo << *p + QStringLiteral(" puertas");
    if (const auto p = enteroDe(m_pasajeros))
        cuerpo << QStringLiteral("capacidad para ") + *p + QStringLiteral(" pasajeros");
    if (!cuerpo.isEmpty())
        oraciones << cuerpo.join(QStringLiteral(", "));

    if (!m_rendimiento.isEmpty())
        oraciones << QStringLiteral("Rendimiento aproximado de ") + m_rendimiento;
    if (const auto km = enteroEstricto(lectura::sinComas(m_kilometraje)))
        oraciones << QStringLiteral("Kilometraje: ") + formatoEntero(*km) + QStringLiteral(" km");
    if (!m_colorExterior.isEmpty())
        oraciones << QStringLiteral("Color ") + segunMayusculas(m_colorExterior);
    if (!m_tipoFactura.isEmpty())
        oraciones << QStringLiteral("Factura de ") + segunMayusculas(m_tipoFactura);

    for (QString &o : oraciones)
        if (!o.endsWith(QLatin1Char('.')))
            o += QLatin1Char('.');
    const QString unidas = oraciones.join(QLatin1Char(' '));
    if (unidas.isEmpty())
        return titulo;
    return titulo + QStringLiteral("\n\n") + unidas;
}

void CrearVehiculoViewModel::actualizarDescripcionAuto()
{
    const QString nueva = descripcionAutomatica();
    if (nueva.isEmpty())
        return;
    if (!m_descripcion.isEmpty() && m_descripcion != m_ultimaDescripcionAuto)
        return;
    if (m_descripcion == nueva)
        return;
    m_ultimaDescripcionAuto = nueva;
    setDescripcion(nueva);
}

void CrearVehiculoViewModel::escribirDescripcionAutomatica()
{
    const QString nueva = descripcionAutomatica();
    if (nueva.isEmpty())
        return;
    m_ultimaDescripcionAuto = nueva;
    setDescripcion(nueva);
}

// ---- pasted ad --------------------------------------------------------------

void CrearVehiculoViewModel::escribirDerivados(const ResolucionAnuncio::Derivados &d)
{
    if (d.kilometraje)
        setKilometraje(QString::number(*d.kilometraje));
    if (d.precioLista)
        setPrecio(lectura::textoParteEntera(d.precioLista->valor));
    if (d.precioOferta)
        setPrecioOferta(lectura::textoParteEntera(d.precioOferta->valor));
    if (d.tipoFactura)
        setTipoFactura(*d.tipoFactura);
    if (d.motor)
        setMotor(*d.motor);
    if (d.cilindros)
        setCilindros(QString::number(*d.cilindros));
    if (d.transmision)
        setTransmision(etiquetaTransmision(*d.transmision));
    if (d.combustible)
        setCombustible(etiquetaCombustible(*d.combustible));
    if (d.carroceria)
        setCarroceria(*d.carroceria);
    if (d.puertas)
        setPuertas(QString::number(*d.puertas));
    if (d.pasajeros)
        setPasajeros(QString::number(*d.pasajeros));
    if (d.color && m_colorExterior.isEmpty())
        setColorExterior(*d.color);
    if (d.rendimiento && m_rendimiento.isEmpty())
        setRendimiento(*d.rendimiento);
}

void CrearVehiculoViewModel::vaciarAvisosAnuncio()
{
    if (m_correcciones.isEmpty() && m_advertenciasAnuncio.isEmpty())
        return;
    m_correcciones.clear();
    m_advertenciasAnuncio.clear();
    emit sugerenciasChanged();
}

QCoro::Task<bool> CrearVehiculoViewModel::resolverAnuncio(QString texto, std::optional<qint64> anioTexto)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    std::optional<ResolucionAnuncio> r;
    try {
        r = co_await repo->resolverAnuncio(texto, anioTexto);
    } catch (...) {
    }
    if (!yo)
        co_return false;
    if (!r) {
        terminarCatalogo();
        co_return false;
    }
    m_versionesSugeridas.clear();
    m_versionLibreSugerida.reset();
    m_correcciones = r->correcciones.value_or(QList<ResolucionAnuncio::Correccion>{});
    m_advertenciasAnuncio = r->advertencias.value_or(QList<QString>{});
    emit sugerenciasChanged();
    escribirDerivados(r->derivados);

    bool ok = true;
    do {
        if (!r->marca)
            break;
        if (m_marcas.isEmpty()) {
            std::optional<QList<MarcaCatalogo>> marcas;
            try {
                marcas = co_await repo->obtenerMarcas();
            } catch (...) {
            }
            if (!yo)
                co_return false;
            if (!marcas) {
                ok = false;
                break;
            }
            m_marcas = std::move(*marcas);
            emit marcasChanged();
        }
        const auto marca = primeroConId(m_marcas, r->marca->id);
        if (!marca)
            break;
        setMarcaSeleccionada(marca);
        alCambiarMarca();
        const quint64 genMarca = m_genModelos;

        if (!r->modelo)
            break;
        std::optional<QList<ModeloCatalogo>> modelos;
        try {
            modelos = co_await repo->obtenerModelos(marca->id);
        } catch (...) {
        }
        if (!yo)
            co_return false;
        if (!modelos) {
            ok = false;
            break;
        }
        if (genMarca != m_genModelos)
            break; // the user chose another brand meanwhile
        m_modelos = std::move(*modelos);
        emit modelosChanged();
        const auto modelo = primeroConId(m_modelos, r->modelo->id);
        if (!modelo)
            break;
        setModeloSeleccionado(modelo);
        alCambiarModelo();
        const quint64 genModelo = m_genAnios;

        if (!r->anio)
            break;
        std::optional<QList<AnioCatalogo>> anios;
        try {
            anios = co_await repo->obtenerAnios(modelo->id);
        } catch (...) {
        }
        if (!yo)
            co_return false;
        if (!anios) {
            ok = false;
            break;
        }
        if (genModelo != m_genAnios)
            break;
        m_anios = std::move(*anios);
        emit aniosChanged();
        const auto anio = primeroConId(m_anios, r->anio->id);
        if (!anio)
            break;
        setAnioSeleccionado(anio);
        alCambiarAnio();
        const quint64 genAnio = m_genVersiones;

        std::optional<QList<VersionCatalogo>> versiones;
        try {
            versiones = co_await repo->obtenerVersiones(anio->id);
        } catch (...) {
        }
        if (!yo)
            co_return false;
        if (!versiones) {
            ok = false;
            break;
        }
        if (genAnio != m_genVersiones)
            break;
        setVersiones(std::move(*versiones));
        if (r->version) {
            asignarVersion(primeroConId(m_versiones, r->version->id));
        } else {
            for (const auto &alt : std::as_const(r->alternativas.versiones))
                if (const auto v = primeroConId(m_versiones, alt.id))
                    m_versionesSugeridas.append(*v);
            m_versionLibreSugerida = r->versionLibre;
            emit sugerenciasChanged();
        }
    } while (false);
    terminarCatalogo();
    co_return ok;
}

QCoro::Task<void> CrearVehiculoViewModel::emparejarAnuncioLocal(QString texto, std::optional<qint64> anioTexto)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    do {
        if (m_marcas.isEmpty()) {
            std::optional<QList<MarcaCatalogo>> marcas;
            try {
                marcas = co_await repo->obtenerMarcas();
            } catch (...) {
            }
            if (!yo)
                co_return;
            if (!marcas)
                break;
            m_marcas = std::move(*marcas);
            emit marcasChanged();
        }
        const QString claveTexto = claveCatalogo(texto);
        const auto marca = nombreMasLargoEn(m_marcas, claveTexto);
        if (!marca)
            break;
        setMarcaSeleccionada(marca);
        alCambiarMarca();
        const quint64 genMarca = m_genModelos;

        std::optional<QList<ModeloCatalogo>> modelos;
        try {
            modelos = co_await repo->obtenerModelos(marca->id);
        } catch (...) {
        }
        if (!yo)
            co_return;
        if (!modelos || genMarca != m_genModelos)
            break;
        const auto modelo = nombreMasLargoEn(*modelos, claveTexto);
        if (!modelo)
            break;
        setModeloSeleccionado(modelo);
        alCambiarModelo();
        const quint64 genModelo = m_genAnios;
        if (!anioTexto)
            break;

        std::optional<QList<AnioCatalogo>> anios;
        try {
            anios = co_await repo->obtenerAnios(modelo->id);
        } catch (...) {
        }
        if (!yo)
            co_return;
        if (!anios || genModelo != m_genAnios)
            break;
        const auto anio = std::find_if(anios->cbegin(), anios->cend(),
                                       [&](const AnioCatalogo &a) { return a.anio == *anioTexto; });
        if (anio == anios->cend())
            break;
        setAnioSeleccionado(*anio);
        alCambiarAnio();
        const QString anioId = anio->id;
        co_await elegirVersionAutomatica(anioId, texto, false, std::nullopt, std::nullopt);
        if (!yo)
            co_return;
    } while (false);
    terminarCatalogo();
}

// ---- automatic version choice -------------------------------------------------

QCoro::Task<void> CrearVehiculoViewModel::elegirVersionAutomatica(QString anioId,
                                                                  std::optional<QString> textoAnuncio,
                                                                  bool elegirSiempre,
                                                                  std::optional<QString> nombreVersion,
                                                                  std::optional<qint64> cilindrosConocidos)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    const quint64 gen = ++m_genEleccion;
    std::optional<QList<VersionCatalogo>> cargadas;
    try {
        cargadas = co_await repo->obtenerVersiones(anioId);
    } catch (...) {
    }
    // A newer choice or another year makes this answer stale.
    if (!yo || !cargadas || gen != m_genEleccion)
        co_return;
    setVersiones(*cargadas);
    const QList<VersionCatalogo> &v = m_versiones;

    if (textoAnuncio && !textoAnuncio->isEmpty()) {
        const QString t = claveCatalogo(*textoAnuncio);
        std::optional<VersionCatalogo> elegida;
        for (const VersionCatalogo &x : v) {
            if (x.nombre.isEmpty())
                continue;
            const QString k = claveCatalogo(x.nombre);
            if (k.isEmpty() || !t.contains(k))
                continue;
            if (!elegida || x.nombre.size() > elegida->nombre.size())
                elegida = x;
        }
        if (elegida) {
            asignarVersion(elegida);
            co_return;
        }
    }

    QList<VersionCatalogo> l = v;
    const auto filtrar = [&l](auto &&cumple) {
        QList<VersionCatalogo> quedan;
        for (const VersionCatalogo &x : std::as_const(l))
            if (cumple(x))
                quedan.append(x);
        if (!quedan.isEmpty())
            l = std::move(quedan);
    };
    if (const auto cifra = extraerCilindrada(m_motor))
        filtrar([&](const VersionCatalogo &x) { return x.motorDescripcion.value_or(QString()).contains(*cifra); });
    if (const auto codigo = codigoTransmision(m_transmision))
        filtrar([&](const VersionCatalogo &x) { return x.transmisionSugerida == *codigo; });

    if (!elegirSiempre) {
        if (l.size() == 1)
            asignarVersion(l.constFirst());
        co_return;
    }

    if (nombreVersion && !recortarEspaciosTab(*nombreVersion).isEmpty()) {
        const QString n = claveCatalogo(*nombreVersion);
        if (!n.isEmpty())
            filtrar([&](const VersionCatalogo &x) { return claveCatalogo(x.nombre).contains(n); });
    }
    std::optional<qint64> c = cilindrosConocidos;
    if (!c)
        c = enteroEstricto(m_cilindros);
    if (c) {
        const QRegularExpression patron(QStringLiteral("\\b[LV]") + QString::number(*c) + QStringLiteral("\\b"),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::UseUnicodePropertiesOption);
        filtrar([&](const VersionCatalogo &x) { return patron.match(x.nombre).hasMatch(); });
    }

    if (l.size() == 1)
        asignarVersion(l.constFirst());
    else if (!m_version && !l.isEmpty())
        asignarVersion(l.constFirst());
    m_versionAutomaticaId = m_version ? std::optional<QString>(m_version->id) : std::nullopt;
    emit versionSeleccionadaChanged();
}

// ---- duplicate VIN ----------------------------------------------------------

QCoro::Task<void> CrearVehiculoViewModel::verificarVinDuplicado()
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const quint64 gen = ++m_genDuplicado;
    const QString v = lectura::recortarTodo(m_vin).toUpper();
    if (v.size() != 17) {
        if (m_vinDuplicado) {
            m_vinDuplicado.reset();
            emit vinDuplicadoChanged();
        }
        co_return;
    }
    const auto repo = m_vehiculos;
    std::optional<VehiculoResumen> hallado;
    try {
        hallado = co_await repo->buscarPorVIN(v);
    } catch (...) {
    }
    // Only the answer for the latest VIN is shown.
    if (!yo || gen != m_genDuplicado)
        co_return;
    m_vinDuplicado = std::move(hallado);
    emit vinDuplicadoChanged();
}

void CrearVehiculoViewModel::pedirVerificacionVin()
{
    verificarVinDuplicado();
}

// ---- the body and the creation --------------------------------------------------

QString CrearVehiculoViewModel::resumen() const
{
    QStringList partes;
    if (m_marca)
        partes << m_marca->nombre;
    if (m_modelo)
        partes << m_modelo->nombre;
    if (m_anio)
        partes << QString::number(m_anio->anio);
    return partes.isEmpty() ? QStringLiteral("Vehículo sin catálogo") : partes.join(QLatin1Char(' '));
}

QString CrearVehiculoViewModel::tituloVehiculo() const
{
    QStringList partes;
    if (m_marca)
        partes << m_marca->nombre;
    if (m_modelo)
        partes << m_modelo->nombre;
    if (m_anio)
        partes << QString::number(m_anio->anio);
    const QString version = m_version ? m_version->nombre : recortarEspaciosTab(m_versionLibre);
    if (!version.isEmpty())
        partes << version;
    return partes.join(QLatin1Char(' '));
}

std::optional<CrearVehiculoRequest> CrearVehiculoViewModel::construirRequest() const
{
    if (!m_marca || !m_modelo || !m_anio)
        return std::nullopt;
    const auto noVacio = [](const QString &t) -> std::optional<QString> {
        if (t.isEmpty())
            return std::nullopt;
        return t;
    };
    CrearVehiculoRequest r;
    r.brandIds = {m_marca->id};
    r.modelIds = {m_modelo->id};
    r.yearIds = {m_anio->id};
    if (m_version)
        r.trimIds = QList<QString>{m_version->id};
    else
        r.customTrim = recortarEspaciosTab(m_versionLibre);
    r.listPrice = leerPrecio(m_precio);
    r.newPrice = leerPrecio(m_precioOferta);
    r.kms = enteroEstricto(lectura::sinComas(m_kilometraje));
    r.exteriorColor = noVacio(m_colorExterior);
    r.engine = noVacio(m_motor);
    r.cylinders = enteroEstricto(m_cilindros);
    r.transmission = noVacio(m_transmision);
    r.fuelType = noVacio(m_combustible);
    r.bodyType = noVacio(m_carroceria);
    r.doors = enteroEstricto(m_puertas);
    r.passengers = enteroEstricto(m_pasajeros);
    r.rendimiento = noVacio(m_rendimiento);
    r.tipoFactura = noVacio(m_tipoFactura);
    r.description = noVacio(m_descripcion);
    if (const auto vin = lectura::textoONil(m_vin))
        r.vin = vin->toUpper();
    if (m_modoConsigna)
        r.piso = QStringLiteral("CONSIGNA");
    return r;
}

QString CrearVehiculoViewModel::errorPrecios() const
{
    const QString ayuda = QStringLiteral(" no es una cantidad válida: escribe sólo el número "
                                         "(por ejemplo 350000 o 350,000.50).");
    if (!m_precio.isEmpty() && !leerPrecio(m_precio))
        return QStringLiteral("El precio") + ayuda;
    if (!m_precioOferta.isEmpty() && !leerPrecio(m_precioOferta))
        return QStringLiteral("El precio de oferta") + ayuda;
    return {};
}

QCoro::Task<bool> CrearVehiculoViewModel::subirFotosDe(QString vehiculoId)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_vehiculos;
    m_fotosComprimidas = 0;
    m_fotosPorComprimir = static_cast<int>(m_fotos.size());
    emit progresoFotosChanged();
    const auto avance = [yo](int hechas, int total) {
        if (!yo)
            return;
        yo->m_fotosComprimidas = hechas;
        yo->m_fotosPorComprimir = total;
        emit yo->progresoFotosChanged();
    };
    QList<QByteArray> jpegs = co_await compresion::comprimirEnSegundoPlano(m_fotos, avance);
    if (!yo)
        co_return false;
    std::exception_ptr falla;
    try {
        const QList<std::optional<QString>> sinPlanos;
        co_await repo->subirFotos(vehiculoId, std::move(jpegs), sinPlanos);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return false;
    if (falla) {
        ponerError(describirError(falla, kRespaldoCrear));
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> CrearVehiculoViewModel::crear()
{
    QPointer<CrearVehiculoViewModel> yo(this);
    // The vehicle exists already and only its photos are missing: send them again.
    if (m_vehiculoCreado && m_fotosPendientes) {
        if (m_enviando)
            co_return;
        m_enviando = true;
        emit enviandoChanged();
        ponerError(std::nullopt);
        const QString id = m_vehiculoCreado->id;
        const bool ok = co_await subirFotosDe(id);
        if (!yo)
            co_return;
        m_fotosPendientes = !ok;
        m_enviando = false;
        emit vehiculoCreadoChanged();
        emit enviandoChanged();
        if (ok)
            emit vehiculoListo();
        co_return;
    }
    if (m_vehiculoCreado || m_enviando)
        co_return; // created already: another press never makes a second vehicle
    const auto request = construirRequest();
    if (!request)
        co_return;
    m_enviando = true;
    emit enviandoChanged();
    ponerError(std::nullopt);
    m_advertencias.clear();
    emit vehiculoCreadoChanged();

    const auto repo = m_vehiculos;
    std::optional<VehiculoCreado> creado;
    std::exception_ptr falla;
    try {
        creado = co_await repo->crearVehiculo(*request);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (!creado) {
        ponerError(describirError(falla, kRespaldoCrear));
        m_enviando = false;
        emit enviandoChanged();
        co_return;
    }
    m_vehiculoCreado = creado;
    m_advertencias = creado->warnings.value_or(QList<QString>{});
    m_fotosPendientes = !m_fotos.isEmpty();
    emit vehiculoCreadoChanged();
    if (m_fotos.isEmpty()) {
        m_enviando = false;
        emit enviandoChanged();
        emit vehiculoListo();
        co_return;
    }
    const QString id = creado->id;
    const bool ok = co_await subirFotosDe(id);
    if (!yo)
        co_return;
    m_fotosPendientes = !ok;
    m_enviando = false;
    emit vehiculoCreadoChanged();
    emit enviandoChanged();
    if (ok)
        emit vehiculoListo();
}

void CrearVehiculoViewModel::enviar()
{
    if (m_enviando)
        return;
    const QString precios = errorPrecios();
    if (!precios.isEmpty() && !(m_vehiculoCreado && m_fotosPendientes)) {
        ponerError(precios);
        return;
    }
    crear();
}

void CrearVehiculoViewModel::limpiarFormulario()
{
    setMarcaSeleccionada(std::nullopt);
    alCambiarMarca();
    setVersionLibre({});
    m_versionesSugeridas.clear();
    m_versionLibreSugerida.reset();
    // The ad's corrections and warnings stay until the next ad is read.
    emit sugerenciasChanged();
    for (QString *campo : {&m_vin, &m_precio, &m_precioOferta, &m_kilometraje, &m_colorExterior, &m_motor,
                           &m_cilindros, &m_transmision, &m_combustible, &m_carroceria, &m_puertas, &m_pasajeros,
                           &m_rendimiento, &m_tipoFactura, &m_descripcion})
        campo->clear();
    for (Senal s : {&CrearVehiculoViewModel::vinChanged, &CrearVehiculoViewModel::precioChanged,
                    &CrearVehiculoViewModel::precioOfertaChanged, &CrearVehiculoViewModel::kilometrajeChanged,
                    &CrearVehiculoViewModel::colorExteriorChanged, &CrearVehiculoViewModel::motorChanged,
                    &CrearVehiculoViewModel::cilindrosChanged, &CrearVehiculoViewModel::transmisionChanged,
                    &CrearVehiculoViewModel::combustibleChanged, &CrearVehiculoViewModel::carroceriaChanged,
                    &CrearVehiculoViewModel::puertasChanged, &CrearVehiculoViewModel::pasajerosChanged,
                    &CrearVehiculoViewModel::rendimientoChanged, &CrearVehiculoViewModel::tipoFacturaChanged,
                    &CrearVehiculoViewModel::descripcionChanged})
        emit(this->*s)();
    setFotos({});
    m_valoresAuto.clear();
    m_ultimaDescripcionAuto.clear();
    ++m_genDuplicado;
    m_vinDuplicado.reset();
    emit vinDuplicadoChanged();
    m_vehiculoCreado.reset();
    m_fotosPendientes = false;
    m_advertencias.clear();
    emit vehiculoCreadoChanged();
    ponerError(std::nullopt);
}

// ---- consignment data ----------------------------------------------------------

DatosAutoConsigna CrearVehiculoViewModel::datosAutoConsigna() const
{
    using lectura::textoONil;
    DatosAutoConsigna d;
    if (m_marca)
        d.marcaId = m_marca->id;
    if (m_modelo)
        d.modeloId = m_modelo->id;
    if (m_anio)
        d.anioId = m_anio->id;
    if (m_version)
        d.versionId = m_version->id;
    d.versionLibre = textoONil(m_versionLibre);
    d.precio = textoONil(m_precio);
    d.colorExterior = textoONil(m_colorExterior);
    d.motor = textoONil(m_motor);
    d.cilindros = textoONil(m_cilindros);
    d.transmision = textoONil(m_transmision);
    d.combustible = textoONil(m_combustible);
    d.carroceria = textoONil(m_carroceria);
    d.puertas = textoONil(m_puertas);
    d.pasajeros = textoONil(m_pasajeros);
    d.rendimiento = textoONil(m_rendimiento);
    d.tipoFactura = textoONil(m_tipoFactura);
    return d;
}

QCoro::Task<void> CrearVehiculoViewModel::cargarDesdeConsigna(DatosAutoConsigna datos, std::optional<QString> vin,
                                                              std::optional<qint64> kilometraje)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    setVin(vin.value_or(QString()));
    setKilometraje(kilometraje ? QString::number(*kilometraje) : QString());

    if (!datos.marcaId && datos.marcaTexto) {
        VinDecodificado porNombre;
        porNombre.marca = datos.marcaTexto;
        porNombre.modelo = datos.modeloTexto;
        if (datos.anio)
            porNombre.anioCandidatos = {*datos.anio};
        DetallesVin detalles;
        detalles.trim = datos.versionTexto;
        porNombre.detalles = detalles;
        co_await aplicarVinDecodificado(porNombre);
        if (!yo)
            co_return;
    }

    empezarCatalogo();
    do {
        if (m_marcas.isEmpty()) {
            std::optional<QList<MarcaCatalogo>> marcas;
            try {
                marcas = co_await repo->obtenerMarcas();
            } catch (...) {
            }
            if (!yo)
                co_return;
            if (!marcas)
                break;
            m_marcas = std::move(*marcas);
            emit marcasChanged();
        }
        if (!datos.marcaId)
            break;
        const auto marca = primeroConId(m_marcas, *datos.marcaId);
        if (!marca)
            break;
        setMarcaSeleccionada(marca);
        alCambiarMarca();
        std::optional<QList<ModeloCatalogo>> modelos;
        try {
            modelos = co_await repo->obtenerModelos(marca->id);
        } catch (...) {
        }
        if (!yo)
            co_return;
        if (!modelos)
            break;
        m_modelos = std::move(*modelos);
        emit modelosChanged();

        if (!datos.modeloId)
            break;
        const auto modelo = primeroConId(m_modelos, *datos.modeloId);
        if (!modelo)
            break;
        setModeloSeleccionado(modelo);
        alCambiarModelo();
        std::optional<QList<AnioCatalogo>> anios;
        try {
            anios = co_await repo->obtenerAnios(modelo->id);
        } catch (...) {
        }
        if (!yo)
            co_return;
        if (!anios)
            break;
        m_anios = std::move(*anios);
        emit aniosChanged();

        if (!datos.anioId)
            break;
        const auto anio = primeroConId(m_anios, *datos.anioId);
        if (!anio)
            break;
        setAnioSeleccionado(anio);
        alCambiarAnio();
        std::optional<QList<VersionCatalogo>> versiones;
        try {
            versiones = co_await repo->obtenerVersiones(anio->id);
        } catch (...) {
        }
        if (!yo)
            co_return;
        if (!versiones)
            break;
        setVersiones(std::move(*versiones));
        if (datos.versionId)
            if (const auto v = primeroConId(m_versiones, *datos.versionId))
                asignarVersion(v);
    } while (false);

    if (datos.versionLibre)
        setVersionLibre(*datos.versionLibre);
    setPrecio(datos.precio.value_or(QString()));
    setColorExterior(datos.colorExterior.value_or(QString()));
    setMotor(datos.motor.value_or(QString()));
    setCilindros(datos.cilindros.value_or(QString()));
    setTransmision(datos.transmision.value_or(QString()));
    setCombustible(datos.combustible.value_or(QString()));
    setCarroceria(datos.carroceria.value_or(QString()));
    setPuertas(datos.puertas.value_or(QString()));
    setPasajeros(datos.pasajeros.value_or(QString()));
    setRendimiento(datos.rendimiento.value_or(QString()));
    setTipoFactura(datos.tipoFactura.value_or(QString()));

    if (!m_version && m_versionLibre.isEmpty() && m_anio) {
        const QString anioId = m_anio->id;
        co_await elegirVersionAutomatica(anioId, std::nullopt, true, datos.versionTexto, std::nullopt);
        if (!yo)
            co_return;
    }
    terminarCatalogo();
}

// ---- photos and screen entry points -------------------------------------------

void CrearVehiculoViewModel::fotosCambiadas()
{
    m_copiandoACuadricula = true;
    m_cuadriculaFotos.poner(m_fotos);
    m_copiandoACuadricula = false;
    emit fotosChanged();
}

void CrearVehiculoViewModel::setFotos(QList<QImage> fotos)
{
    m_fotos = std::move(fotos);
    m_fotos.removeIf([](const QImage &i) { return i.isNull(); });
    fotosCambiadas();
}

void CrearVehiculoViewModel::agregarFotos(const QList<QImage> &fotos)
{
    QList<QImage> nuevas = fotos;
    nuevas.removeIf([](const QImage &i) { return i.isNull(); });
    if (nuevas.isEmpty())
        return;
    m_fotos.append(nuevas);
    // Appended one by one, so the pictures already in the grid keep their cells.
    m_copiandoACuadricula = true;
    for (const QImage &i : nuevas)
        m_cuadriculaFotos.agregar(i);
    m_copiandoACuadricula = false;
    emit fotosChanged();
}

int CrearVehiculoViewModel::agregarFotosDeArchivos(const QList<QUrl> &archivos)
{
    const QList<QImage> leidas = compresion::imagenesDeArchivos(archivos);
    agregarFotos(leidas);
    return static_cast<int>(leidas.size());
}

void CrearVehiculoViewModel::quitarFoto(int indice)
{
    if (indice < 0 || indice >= m_fotos.size())
        return;
    m_fotos.removeAt(indice);
    fotosCambiadas();
}

void CrearVehiculoViewModel::moverFoto(int desde, int hasta)
{
    if (desde < 0 || desde >= m_fotos.size() || hasta < 0 || hasta >= m_fotos.size() || desde == hasta)
        return;
    m_fotos.move(desde, hasta);
    fotosCambiadas();
}

void CrearVehiculoViewModel::pedirMarcas()
{
    cargarMarcas();
}

void CrearVehiculoViewModel::elegirMarca(const QString &id)
{
    setMarcaSeleccionada(primeroConId(m_marcas, id));
    alCambiarMarca();
}

void CrearVehiculoViewModel::elegirModelo(const QString &id)
{
    setModeloSeleccionado(primeroConId(m_modelos, id));
    alCambiarModelo();
}

void CrearVehiculoViewModel::elegirAnio(const QString &id)
{
    setAnioSeleccionado(primeroConId(m_anios, id));
    alCambiarAnio();
}

void CrearVehiculoViewModel::elegirVersion(const QString &id)
{
    asignarVersion(primeroConId(m_versiones, id));
}

void CrearVehiculoViewModel::usarVersionLibreSugerida()
{
    if (m_versionLibreSugerida)
        setVersionLibre(*m_versionLibreSugerida);
}

QVariantList CrearVehiculoViewModel::marcasQml() const { return filasCatalogo(m_marcas); }
QVariantList CrearVehiculoViewModel::modelosQml() const { return filasCatalogo(m_modelos); }
QVariantList CrearVehiculoViewModel::versionesQml() const
{
    QVariantList lista;
    for (const VersionCatalogo &v : m_versiones)
        lista.append(QVariantMap{{QStringLiteral("id"), v.id},
                                 {QStringLiteral("nombre"), v.nombre},
                                 {QStringLiteral("subtitulo"), v.subtitulo().value_or(QString())}});
    return lista;
}
QVariantList CrearVehiculoViewModel::versionesSugeridasQml() const { return filasCatalogo(m_versionesSugeridas); }

QVariantList CrearVehiculoViewModel::aniosQml() const
{
    QVariantList lista;
    for (const AnioCatalogo &a : m_anios)
        lista.append(QVariantMap{{QStringLiteral("id"), a.id}, {QStringLiteral("nombre"), QString::number(a.anio)}});
    return lista;
}

QVariantList CrearVehiculoViewModel::correccionesQml() const
{
    QVariantList lista;
    for (const auto &c : m_correcciones)
        lista.append(QVariantMap{{QStringLiteral("campo"), c.campo},
                                 {QStringLiteral("escrito"), c.escrito},
                                 {QStringLiteral("corregido"), c.corregido}});
    return lista;
}
