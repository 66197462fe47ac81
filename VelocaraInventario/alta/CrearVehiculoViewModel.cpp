// The intake form itself: its typed fields (kept as typed text until the
// body is built), the technical values derived from the catalogue, the
// required fields, the readable prices and mileage, the automatic description
// and the emptying of the whole form. The form's other parts live beside it
// (see the header).

#include "CrearVehiculoViewModel.h"

#include "QueSePierde.h"

#include "LecturaNumeros.h"
#include "ReglasAlta.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QSet>

using namespace alta;

namespace {

// "Automática" stays as the user's casing rule says: unchanged when all capitals.
QString segunMayusculas(const QString &t)
{
    // "Automática" becomes "automática", while "CVT" equals its own upper case and is kept.
    return t == t.toUpper() ? t : t.toLower();
}

// Whole-text integer with an optional sign, written back in plain digits.
std::optional<QString> enteroDe(const QString &t)
{
    // "+4" gives "4", and "4 cil" gives nothing, so a half-numeric text never reaches the
    // description.
    const auto n = enteroEstricto(t);
    if (!n)
        return std::nullopt;
    return QString::number(*n);
}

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
        // The form itself is writing to the grid. Without this check, agregarFotos() could have
        // its complete list replaced by the grid's partial one after the first picture.
        if (m_copiandoACuadricula)
            return;
        m_fotos = m_cuadriculaFotos.lista();
        emit fotosChanged();
    });

    // Connects the notify signal of every property this class declares to alCambiarAlgo(), so a
    // new property is covered without touching this code. Starting at propertyOffset() leaves out
    // the inherited ones. The slot is looked up by its exact signature, so renaming it means
    // changing this text too.
    const QMetaObject *mo = metaObject();
    const QMetaMethod slot = mo->method(mo->indexOfSlot("alCambiarAlgo()"));
    const int formulario = mo->indexOfSignal("formularioChanged()");
    const int cambios = mo->indexOfSignal("cambiosSinGuardarChanged()");
    QSet<int> conectadas;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // alCambiarAlgo() emits these two signals itself, so connecting them would make it call
        // itself without end. A signal shared by several properties is connected once, or each
        // change would run the slot several times.
        if (!p.hasNotifySignal() || p.notifySignalIndex() == formulario || p.notifySignalIndex() == cambios || conectadas.contains(p.notifySignalIndex()))
            continue;
        conectadas.insert(p.notifySignalIndex());
        connect(this, p.notifySignal(), this, slot);
    }
}

CrearVehiculoViewModel::~CrearVehiculoViewModel()
{
    // Photo readings in the background hold a copy of this token and learn through it that nobody
    // is waiting for them.
    m_abandonoFotos.abandonar();
}

// Runs after each property change. Starting a running timer restarts it, so a burst of keystrokes
// ends in one description update, 300 ms after the last one.
void CrearVehiculoViewModel::alCambiarAlgo()
{
    m_temporizadorDescripcion.start();
    emit formularioChanged();
    emit cambiosSinGuardarChanged();
}

// ---- small writers ---------------------------------------------------------

void CrearVehiculoViewModel::ponerTexto(QString &campo, const QString &valor, Senal senal)
{
    // An equal value emits nothing, which stops a field and its setter from answering each other
    // forever. To Qt a null and an empty string are equal, so going from one to the other is no
    // change either.
    if (campo == valor)
        return;
    campo = valor;
    emit(this->*senal)();
}

// An empty optional takes the error away. Setting the same error again announces nothing.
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
    // ponerTexto() would skip an equal value by itself, but the lookup below would still run;
    // returning here saves it.
    if (v == m_vin)
        return;
    ponerTexto(m_vin, v, &CrearVehiculoViewModel::vinChanged);
    // Typed, decoded or brought by a consignment: every new VIN is looked up
    // in the inventory, so the same car is never loaded twice unawares.
    verificarVinDuplicado();
}

// The one table of the typed fields: member, signal, key for asignarAuto() and member in the
// consignment data. A null key means the field is never filled automatically, and a null
// consignment member that the consignment loops skip it. VIN and mileage have none because
// cargarDesdeConsigna() receives them as separate arguments. The free version text is not a row
// and is handled apart wherever the table is walked.
std::span<const CrearVehiculoViewModel::CampoTexto> CrearVehiculoViewModel::camposTexto()
{
    using VM = CrearVehiculoViewModel;
    using D = DatosAutoConsigna;
    // Static, because the returned span only points at the rows and must stay valid after the
    // call.
    static const CampoTexto campos[] = {
        {&VM::m_vin, &VM::vinChanged, nullptr, nullptr},
        {&VM::m_precio, &VM::precioChanged, nullptr, &D::precio},
        {&VM::m_precioOferta, &VM::precioOfertaChanged, nullptr, nullptr},
        {&VM::m_kilometraje, &VM::kilometrajeChanged, nullptr, nullptr},
        {&VM::m_colorExterior, &VM::colorExteriorChanged, nullptr, &D::colorExterior},
        {&VM::m_motor, &VM::motorChanged, "motor", &D::motor},
        {&VM::m_cilindros, &VM::cilindrosChanged, "cilindros", &D::cilindros},
        {&VM::m_transmision, &VM::transmisionChanged, "transmision", &D::transmision},
        {&VM::m_combustible, &VM::combustibleChanged, "combustible", &D::combustible},
        {&VM::m_carroceria, &VM::carroceriaChanged, "carroceria", &D::carroceria},
        {&VM::m_puertas, &VM::puertasChanged, "puertas", &D::puertas},
        {&VM::m_pasajeros, &VM::pasajerosChanged, "pasajeros", &D::pasajeros},
        {&VM::m_rendimiento, &VM::rendimientoChanged, "rendimiento", &D::rendimiento},
        {&VM::m_tipoFactura, &VM::tipoFacturaChanged, nullptr, &D::tipoFactura},
        {&VM::m_descripcion, &VM::descripcionChanged, nullptr, nullptr},
    };
    return campos;
}

// Finds the row with this key and returns a pointer to the member inside this form, valid as long
// as the form lives. `senal` is written only on a match; rows without a key are passed over.
QString *CrearVehiculoViewModel::campoPorClave(const QString &clave, Senal *senal)
{
    for (const CampoTexto &c : camposTexto())
        if (c.clave && clave == QLatin1String(c.clave)) {
            *senal = c.senal;
            return &(this->*(c.campo));
        }
    return nullptr;
}

// Fills a field from a derived value without overwriting what the user typed. An absent or empty
// value never clears a field, and an unknown key does nothing.
void CrearVehiculoViewModel::asignarAuto(const QString &clave, const std::optional<QString> &valor)
{
    if (!valor || valor->isEmpty())
        return;
    Senal senal = nullptr;
    QString *campo = campoPorClave(clave, &senal);
    if (!campo)
        return;
    // A filled field is replaced only if it still holds what was last put there automatically.
    // With "2.0L" recorded, a field that reads "2.0L" accepts "1.6L", but one the user changed to
    // "2.0 turbo" stays.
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
    // Either a catalogue version or a free text will do, but blanks alone do not count as a text.
    if (!m_version && recortarEspaciosTab(m_versionLibre).isEmpty())
        faltan << QStringLiteral("versión");
    // Only presence is tested here; whether the price can be read is for errorCifras() to say.
    if (m_precio.isEmpty())
        faltan << QStringLiteral("precio");
    return faltan;
}

QString CrearVehiculoViewModel::montoLegible(const QString &texto)
{
    // A text that is no number is shown back as typed, so the user still sees what was entered.
    const auto d = lectura::leerNumero(lectura::sinComas(lectura::recortarEspacios(texto)));
    if (!d)
        return texto;
    return textoMonto(*d);
}

QString CrearVehiculoViewModel::textoMonto(Decimal monto)
{
    // The amount is held in units of 1/kFactor, so a remainder means there are cents: 250000 is
    // written without decimals and 250000.50 with two.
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
    // With only version and price missing this reads "Falta: versión, precio.", and with nothing
    // missing it is empty.
    return faltan.isEmpty() ? QString() : QStringLiteral("Falta: ") + faltan.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Brand, prices, mileage, VIN, colour, description and photos count as data. The technical fields
// and the free version text do not count on their own.
bool CrearVehiculoViewModel::hayDatos() const
{
    // Blanks alone are no input.
    const auto escrito = [](const QString &t) { return !t.trimmed().isEmpty(); };
    return m_marca || escrito(m_precio) || escrito(m_precioOferta) || escrito(m_kilometraje) || escrito(m_vin)
        || escrito(m_colorExterior) || escrito(m_descripcion) || !m_fotos.isEmpty();
}

QStringList CrearVehiculoViewModel::queSinGuardar() const
{
    QStringList partes;
    if (leyendoFotos())
        partes.append(QueSePierde::importando());
    // A photo reading under way is reported even in consignment mode; everything below is left out
    // there, and also when the form holds no data.
    if (m_modoConsigna || !hayDatos())
        return partes;
    const auto escrito = [](const QString &t) { return !t.trimmed().isEmpty(); };
    if (escrito(m_precio) || escrito(m_precioOferta) || escrito(m_kilometraje) || escrito(m_vin)
        || escrito(m_colorExterior) || escrito(m_descripcion))
        partes.append(QueSePierde::escrito());
    if (m_marca)
        partes.append(QueSePierde::elegido());
    if (!m_fotos.isEmpty())
        partes.append(QueSePierde::fotos());
    return partes;
}

// ---- automatic description --------------------------------------------------

QString CrearVehiculoViewModel::descripcionAutomatica() const
{
    // The empty result tells both callers that there is nothing to write yet, so they leave the
    // description alone.
    if (!m_marca || !m_modelo)
        return {};
    QString titulo = partesCatalogo().join(QLatin1Char(' '));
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
    // Motor "2.0L" with 4 cylinders gives "Motor 2.0L de 4 cilindros"; the cylinders alone give
    // "Motor de 4 cilindros". An unreadable cylinder count is left out of either form.
    if (!m_motor.isEmpty()) {
        QString parte = QStringLiteral("Motor ") + m_motor;
        if (cilindros)
            parte += QStringLiteral(" de ") + *cilindros + QStringLiteral(" cilindros");
        mecanica << parte;
    } else if (cilindros) {
        mecanica << QStringLiteral("Motor de ") + *cilindros + QStringLiteral(" cilindros");
    }
    // A server code ("MANUAL", "DIESEL") that a VIN, an ad or stored data put
    // in the field reads as its label ("manual", "diesel"); a text the user
    // typed keeps the casing rule ("CVT" stays).
    if (!m_transmision.isEmpty())
        mecanica << QStringLiteral("transmisión ") + segunMayusculas(etiquetaTransmision(m_transmision));
    if (!m_combustible.isEmpty())
        mecanica << QStringLiteral("combustible ") + segunMayusculas(etiquetaCombustible(m_combustible));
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
    // Read in the same way as for the creation body, so the description never states a mileage
    // that the body would leave out.
    if (const auto km = enteroEstricto(lectura::sinComas(m_kilometraje)))
        oraciones << QStringLiteral("Kilometraje: ") + formatoEntero(*km) + QStringLiteral(" km");
    if (!m_colorExterior.isEmpty())
        oraciones << QStringLiteral("Color ") + segunMayusculas(m_colorExterior);
    if (!m_tipoFactura.isEmpty())
        oraciones << QStringLiteral("Factura de ") + segunMayusculas(m_tipoFactura);

    // A field may already end in a full stop, as an abbreviation does, so one is added only where
    // it is missing.
    for (QString &o : oraciones)
        if (!o.endsWith(QLatin1Char('.')))
            o += QLatin1Char('.');
    const QString unidas = oraciones.join(QLatin1Char(' '));
    // With no technical data the title stands alone, without the blank line that would separate it
    // from the sentences.
    if (unidas.isEmpty())
        return titulo;
    return titulo + QStringLiteral("\n\n") + unidas;
}

// Run by the timer. It goes on rewriting the description as the form changes, until the user edits
// it.
void CrearVehiculoViewModel::actualizarDescripcionAuto()
{
    const QString nueva = descripcionAutomatica();
    if (nueva.isEmpty())
        return;
    // A text that differs from the last automatic one was written by someone else and is kept. An
    // emptied description is filled again.
    if (!m_descripcion.isEmpty() && m_descripcion != m_ultimaDescripcionAuto)
        return;
    // Also ends the cycle when this method's own write restarts the timer: the next run finds the
    // same text and stops.
    if (m_descripcion == nueva)
        return;
    // Recorded before the write, so the new text already counts as automatic when its signal is
    // heard.
    m_ultimaDescripcionAuto = nueva;
    setDescripcion(nueva);
}

// Writes the description on request, over whatever is there, typed text included. Recording it
// hands the field back to the timer, which keeps it up to date from then on.
void CrearVehiculoViewModel::escribirDescripcionAutomatica()
{
    const QString nueva = descripcionAutomatica();
    if (nueva.isEmpty())
        return;
    m_ultimaDescripcionAuto = nueva;
    setDescripcion(nueva);
}

// ---- titles ------------------------------------------------------------------

// Brand, model and year as far as they are chosen.
QStringList CrearVehiculoViewModel::partesCatalogo() const
{
    QStringList partes;
    if (m_marca)
        partes << m_marca->nombre;
    if (m_modelo)
        partes << m_modelo->nombre;
    if (m_anio)
        partes << QString::number(m_anio->anio);
    return partes;
}

QString CrearVehiculoViewModel::resumen() const
{
    const QStringList partes = partesCatalogo();
    // The fallback text keeps the summary from being blank before anything is chosen.
    return partes.isEmpty() ? QStringLiteral("Vehículo sin catálogo") : partes.join(QLatin1Char(' '));
}

// Catalogue parts plus the version, the chosen one before the free text. crear() puts it in its
// notices. Unlike resumen() it has no fallback and is empty when nothing is chosen.
QString CrearVehiculoViewModel::tituloVehiculo() const
{
    QStringList partes = partesCatalogo();
    const QString version = m_version ? m_version->nombre : recortarEspaciosTab(m_versionLibre);
    if (!version.isEmpty())
        partes << version;
    return partes.join(QLatin1Char(' '));
}

// ---- emptying the form ----------------------------------------------------------

void CrearVehiculoViewModel::limpiarFormulario()
{
    // Photos still being read were chosen for the vehicle before.
    dejarLecturasFotos();
    // The readings are abandoned before this point so that a late one cannot add its photos to the
    // emptied list.
    vaciarCampos();
    setFotos({});
}

// Empties everything but the photos, which limpiarFormulario() handles itself.
void CrearVehiculoViewModel::vaciarCampos()
{
    // A technical sheet still on its way belongs to the vehicle before.
    ++m_tokenCompletar;
    m_lecturaAnuncio.reset();
    setMarcaSeleccionada(std::nullopt);
    alCambiarMarca();
    setVersionLibre({});
    m_versionesSugeridas.clear();
    m_versionLibreSugerida.reset();
    // The ad's corrections and warnings stay until the next ad is read.
    emit sugerenciasChanged();
    // Every field is emptied before any of them announces it.
    for (const CampoTexto &c : camposTexto())
        (this->*c.campo).clear();
    for (const CampoTexto &c : camposTexto())
        emit(this->*c.senal)();
    // Forgotten so that a value typed for the next vehicle is not taken for an automatic one just
    // because it matches the previous car's.
    m_valoresAuto.clear();
    m_ultimaDescripcionAuto.clear();
    // The VIN was cleared directly and not through setVin(), so the result of the duplicate lookup
    // has to be reset by hand here.
    ++m_genDuplicado;
    m_vinDuplicado.reset();
    m_vinEnLista.clear();
    emit vinDuplicadoChanged();
    // The request before was another vehicle's: the next one starts from the
    // beginning (one still on its way goes on reporting here).
    if (m_avance && !m_enviando) {
        // A draft or a request may still share the object, so dropping the pointer alone would not
        // silence it. Without a progress object, crear() builds a new body and creates a new
        // vehicle.
        disconnect(m_avance.get(), nullptr, this, nullptr);
        m_avance.reset();
    }
    m_fotosPendientes = false;
    m_advertencias.clear();
    emit vehiculoCreadoChanged();
    ponerError(std::nullopt);
}
