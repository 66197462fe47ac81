// The intake form's submission: the creation body built from the form, the
// check of the typed prices, and the creation with its photo upload and
// follow-up handed over as one request (a new press sends only what is left
// once the vehicle exists).

#include "CrearVehiculoViewModel.h"

#include "EnvioVehiculo.h"
#include "ErrorDescrito.h"
#include "LecturaNumeros.h"
#include "ReglasAlta.h"

#include <QPointer>

using namespace alta;

// Returns nothing unless brand, model and year are all chosen, and crear() then stops without
// raising an error. Typed figures that cannot be read simply come out empty here, which is why
// enviar() runs cifrasLegibles() before a creation.
std::optional<CrearVehiculoRequest> CrearVehiculoViewModel::construirRequest() const
{
    if (!m_marca || !m_modelo || !m_anio)
        return std::nullopt;
    // An empty field travels as an absent value, not as an empty string. Only emptiness is tested:
    // blanks alone would go through as text.
    const auto noVacio = [](const QString &t) -> std::optional<QString> {
        if (t.isEmpty())
            return std::nullopt;
        return t;
    };
    CrearVehiculoRequest r;
    r.brandIds = {m_marca->id};
    r.modelIds = {m_modelo->id};
    r.yearIds = {m_anio->id};
    // The version chosen in the catalogue wins over the free text, so the body carries one or the
    // other and never both.
    if (m_version)
        r.trimIds = QList<QString>{m_version->id};
    else
        r.customTrim = recortarEspaciosTab(m_versionLibre);
    r.listPrice = envio::leerMonto(m_precio);
    r.newPrice = envio::leerMonto(m_precioOferta);
    // Thousands commas are taken out before the strict reading: "45,000" becomes "45000" and then
    // the integer 45000.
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
    // Capitals are applied to the body alone; the field goes on showing the VIN as it was typed.
    if (const auto vin = lectura::textoONil(m_vin))
        r.vin = vin->toUpper();
    if (m_modoConsigna)
        r.piso = QStringLiteral("CONSIGNA");
    return r;
}

// Gives the message of the first figure that cannot be read, in the order price, offer price,
// mileage; an empty string means there is nothing to report. An empty price passes here, because
// camposFaltantes() is what lists it as missing.
QString CrearVehiculoViewModel::errorCifras() const
{
    if (!m_precio.isEmpty() && !envio::leerMonto(m_precio))
        return envio::montoInvalido(QStringLiteral("El precio"));
    if (!m_precioOferta.isEmpty() && !envio::leerMonto(m_precioOferta))
        return envio::montoInvalido(QStringLiteral("El precio de oferta"));
    // Left out of the body otherwise, without a word.
    if (!lectura::recortarTodo(m_kilometraje).isEmpty() && !envio::leerKilometraje(m_kilometraje))
        return envio::kilometrajeInvalido();
    return {};
}

// Shows the message as the form's error when a figure fails. On success an earlier error stays in
// place until empezarEnvio() clears it.
bool CrearVehiculoViewModel::cifrasLegibles()
{
    const QString falla = errorCifras();
    if (falla.isEmpty())
        return true;
    ponerError(falla);
    return false;
}

// The flag goes up before any signal is emitted, so whoever listens already finds the form
// sending, and crear() and enviar() turn away a second press.
void CrearVehiculoViewModel::empezarEnvio()
{
    m_enviando = true;
    emit enviandoChanged();
    emit cambiosSinGuardarChanged();
    ponerError(std::nullopt);
}

EnviosEnCamino *CrearVehiculoViewModel::envios()
{
    return enviosDe(m_envios, m_enviosPropios);
}

// Makes the given progress object the one the form listens to. It must not be null. The former one
// is disconnected first, since the request or a draft may still hold it and its signals would
// otherwise keep changing this form.
void CrearVehiculoViewModel::seguirAvance(std::shared_ptr<AvanceAlta> avance)
{
    if (m_avance)
        disconnect(m_avance.get(), nullptr, this, nullptr);
    m_avance = std::move(avance);
    AvanceAlta *a = m_avance.get();
    // The slot captures the raw pointer: a shared one stored in the object's own connection would
    // keep that object alive for good. `creado` has to be filled before this signal is emitted,
    // because it is dereferenced here.
    connect(a, &AvanceAlta::creadoEnServidor, this, [this, a] {
        m_advertencias = a->creado->warnings.value_or(QList<QString>{});
        m_fotosPendientes = !m_fotos.isEmpty();
        emit vehiculoCreadoChanged();
    });
    connect(a, &AvanceAlta::avanceFotos, this, [this](int hechas, int total) {
        m_fotosComprimidas = hechas;
        m_fotosPorComprimir = total;
        emit progresoFotosChanged();
    });
    // The form's part is done once the vehicle and its photos are there:
    // what follows goes on without it, and its failure is the window's notice.
    connect(a, &AvanceAlta::subido, this, [this] {
        if (!m_enviando)
            return;
        m_fotosPendientes = false;
        emit vehiculoCreadoChanged();
        if (m_envio)
            m_envio->soltar();
        // This lowers m_enviando, so the `fin` that arrives later finds the form idle and
        // alTerminarEnvio() ignores it.
        terminarEnvio();
        emit vehiculoListo();
    });
    // Heard from the request's own progress, which may end before `enviar` returns.
    connect(a, &AvanceAlta::fin, this, &CrearVehiculoViewModel::alTerminarEnvio);
}

void CrearVehiculoViewModel::terminarEnvio()
{
    m_enviando = false;
    emit enviandoChanged();
    emit cambiosSinGuardarChanged();
}

// Matters only while the form is still sending, that is, when the request ends before `subido` was
// heard. The error is set before the sending state drops, so listeners of enviandoChanged can
// already read it.
void CrearVehiculoViewModel::alTerminarEnvio(bool aceptado, const QString &falla)
{
    if (!m_enviando)
        return;
    if (!aceptado)
        ponerError(falla);
    terminarEnvio();
}

// Keeps what crear() needs to word its notices and to open the form again with its draft. It has
// to be called before crear(), which reads these values at the moment of sending.
void CrearVehiculoViewModel::ponerReapertura(QString prefijoQue, QString siFalla, QUrl hoja, bool pagina,
                                             QVariantMap valores)
{
    m_prefijoQue = std::move(prefijoQue);
    m_siFalla = std::move(siFalla);
    m_hojaReabrir = std::move(hoja);
    m_reabrirPagina = pagina;
    m_valoresReabrir = std::move(valores);
}

void CrearVehiculoViewModel::crear()
{
    if (m_enviando)
        return;
    // `creado` marks the point of no return: before it a press builds a body and starts a new
    // progress object, after it the same progress object is handed over again.
    const bool yaCreado = m_avance && m_avance->creado;
    // Created, with its photos and follow-up: another press never makes a second vehicle.
    if (yaCreado && m_avance->fotosSubidas && (!m_seguimiento.hacer || m_avance->seguimientoHecho))
        return;
    std::optional<CrearVehiculoRequest> request;
    if (!yaCreado) {
        // The body is built before anything changes, so a form without brand, model or year leaves
        // here with its state untouched.
        request = construirRequest();
        if (!request)
            return;
        seguirAvance(std::make_shared<AvanceAlta>());
        m_advertencias.clear();
        emit vehiculoCreadoChanged();
    }
    empezarEnvio();
    m_fotosComprimidas = 0;
    m_fotosPorComprimir = static_cast<int>(m_fotos.size());
    emit progresoFotosChanged();

    EnviosEnCamino *registro = envios();
    // The draft shares the progress object instead of copying it, so a form restored from it sees
    // how far the request got after this moment.
    BorradorAlta b = borrador();
    const QString titulo = tituloVehiculo();
    QVariantMap valores = m_valoresReabrir;
    // The draft goes into a local copy of the values; m_valoresReabrir stays as ponerReapertura()
    // left it for the next press.
    valores.insert(QStringLiteral("borradorAlta"), QVariant::fromValue(b));
    QPointer<EnviosEnCamino> deLaVentana(registro);
    // The account is taken now and can be asked for again later through the function, which gives
    // an empty string once the registry is gone. After a creation the request is an empty one, and
    // the progress object tells that the vehicle exists.
    PedidoAlta pedido{m_vehiculos, request.value_or(CrearVehiculoRequest{}), m_fotos, m_seguimiento, m_avance,
                      registro->cuenta(), [deLaVentana] { return deLaVentana ? deLaVentana->cuenta() : QString(); }};
    TrabajoEnvio trabajo{m_prefijoQue + titulo, m_siFalla + QLatin1Char(' ') + titulo + QLatin1Char('.'),
                         trabajoAlta(std::move(pedido)),
                         {m_hojaReabrir, std::move(valores), {}, m_reabrirPagina}, m_claveEnvio};
    m_envio = registro->enviar(std::move(trabajo), this);
}

BorradorAlta CrearVehiculoViewModel::borrador() const
{
    BorradorAlta b;
    b.marca = m_marca;
    b.modelo = m_modelo;
    b.anio = m_anio;
    b.version = m_version;
    b.versionLibre = m_versionLibre;
    b.textos = textosActuales();
    b.fotos = m_fotos;
    b.avance = m_avance;
    return b;
}

// Fills the form from a draft that crear() packed, and shows the failure last, once everything is
// in place. A value of another type is ignored and leaves the form as it was.
void CrearVehiculoViewModel::restaurar(const QVariant &valor, const QString &falla)
{
    if (!valor.canConvert<BorradorAlta>())
        return;
    const BorradorAlta b = valor.value<BorradorAlta>();
    ++m_tokenCompletar;
    setMarcaSeleccionada(b.marca);
    setModeloSeleccionado(b.modelo);
    setAnioSeleccionado(b.anio);
    m_version = b.version;
    emit versionSeleccionadaChanged();
    setVersionLibre(b.versionLibre);
    // The pickers' lists for what is chosen, so each shows its choice.
    cargarMarcas();
    // Each list is loaded under a freshly raised generation number, which sets this load apart
    // from the ones started before it.
    if (b.marca)
        cargarModelosDe(*b.marca, ++m_genModelos);
    if (b.modelo)
        cargarAniosDe(*b.modelo, ++m_genAnios);
    if (b.anio) {
        m_versionesEnCamino = true;
        cargarVersionesDe(*b.anio, ++m_genVersiones);
    }
    const auto campos = camposTexto();
    // Text i of the draft goes to row i of camposTexto(), so the order of that table matters; the
    // shorter of the two ends the loop. The VIN is written straight through ponerTexto(), without
    // the lookup that setVin() starts.
    for (qsizetype i = 0; i < qsizetype(campos.size()) && i < b.textos.size(); ++i)
        ponerTexto(this->*(campos[i].campo), b.textos.at(i), campos[i].senal);
    setFotos(b.fotos);
    // Where the refused request got to: from there on, never again from the start.
    if (b.avance && b.avance->creado) {
        seguirAvance(b.avance);
        m_advertencias = b.avance->creado->warnings.value_or(QList<QString>{});
        // Worked out from the progress object, because its signals for the steps already done were
        // emitted before this form was listening.
        m_fotosPendientes = !b.avance->fotosSubidas;
        emit vehiculoCreadoChanged();
    }
    if (!falla.isEmpty())
        ponerError(falla);
}

void CrearVehiculoViewModel::enviar()
{
    if (m_enviando)
        return;
    // Once the vehicle exists no body is built again, so the typed figures no longer matter and
    // cannot hold back the photos or the follow-up.
    if (!(m_avance && m_avance->creado) && !cifrasLegibles())
        return;
    crear();
}
