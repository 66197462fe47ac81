/*
 * Keeps vehicles waiting in memory, uploads them one after another and presents them as rows for
 * the screen. An entry goes from pending to uploading and ends as uploaded or failed; a later run
 * takes failed ones again, and editing one makes it pending. The upload run suspends at each entry
 * while the screen can still change the list, so entries are found by id, and one being uploaded
 * can be neither edited nor removed. Rows, counts and runs cover only the active account.
 */
#include "LoteCargaViewModel.h"

#include "CrearVehiculoViewModel.h"
#include "EnvioVehiculo.h"
#include "ErrorDescrito.h"
#include "NotificationDelegate.h"
#include "VehiclesRepository.h"

#include "LecturaNumeros.h"

#include <QCoroSignal>
#include <QLocale>
#include <QPointer>
#include <QUrl>

namespace {
const QString kRespaldo = QStringLiteral("No se pudo crear este vehículo.");

// Rows carry the id in this form and fila compares it as text, so both must keep it without
// braces.
QString textoId(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}
} // namespace

LoteCargaViewModel::LoteCargaViewModel(std::shared_ptr<VehiclesRepository> repositorio, QObject *parent)
    : QObject(parent), m_repositorio(std::move(repositorio)), m_notificar(&NotificationDelegate::notificarLocal)
{
    // The row model is refilled only through this signal, so any change to m_pendientes or to an
    // entry must emit it to reach the screen.
    connect(this, &LoteCargaViewModel::pendientesChanged, this, [this] { m_modeloFilas->poner(filas()); });
}

LoteCargaViewModel::~LoteCargaViewModel() = default;

EnviosEnCamino *LoteCargaViewModel::envios()
{
    return enviosDe(m_envios, m_enviosPropios);
}

// Failed entries and the one being uploaded count too; only uploaded ones are left out.
int LoteCargaViewModel::porSubir() const
{
    int n = 0;
    for (const VehiculoEnCola &v : m_pendientes)
        if (esDeLaCuenta(v) && v.estado.caso != VehiculoEnCola::EstadoCarga::Caso::Exito)
            ++n;
    return n;
}

// The pointer goes into the list's own storage and can dangle once entries are added or removed,
// so look the entry up again after a co_await.
VehiculoEnCola *LoteCargaViewModel::buscar(const QUuid &id)
{
    for (VehiculoEnCola &v : m_pendientes)
        if (v.id == id)
            return &v;
    return nullptr;
}

const VehiculoEnCola *LoteCargaViewModel::entrada(const QUuid &id) const
{
    for (const VehiculoEnCola &v : m_pendientes)
        if (v.id == id)
            return &v;
    return nullptr;
}

QUuid LoteCargaViewModel::agregar(QString resumen, CrearVehiculoRequest datos, QList<QImage> fotos)
{
    VehiculoEnCola v;
    v.id = QUuid::createUuid();
    // The account is fixed on entry, so a later switch does not move the vehicle to another queue.
    v.cuenta = cuentaActiva();
    v.resumen = std::move(resumen);
    v.datos = std::move(datos);
    v.fotos = std::move(fotos);
    m_pendientes.append(v);
    emit pendientesChanged();
    return v.id;
}

void LoteCargaViewModel::actualizar(const QUuid &id, CrearVehiculoRequest datos, QList<QImage> fotos)
{
    using Caso = VehiculoEnCola::EstadoCarga::Caso;
    VehiculoEnCola *v = buscar(id);
    // An entry that is missing, uploading or uploaded is left alone without a word; callers that
    // must tell the user check the state first.
    if (!v || v->estado.caso == Caso::Exito || v->estado.caso == Caso::Subiendo)
        return;
    v->datos = std::move(datos);
    v->fotos = std::move(fotos);
    // The old failure refers to data that has just been replaced, so it goes away with it.
    if (v->estado.caso == Caso::Error)
        v->estado = VehiculoEnCola::EstadoCarga::pendiente();
    emit pendientesChanged();
}

// Compares trimmed VINs without regard to case. Uploaded entries and those of other accounts do
// not count, and a blank VIN matches nothing.
std::optional<QString> LoteCargaViewModel::resumenConVin(const QString &vin) const
{
    const QString buscado = lectura::recortarTodo(vin);
    if (buscado.isEmpty())
        return std::nullopt;
    for (const VehiculoEnCola &v : m_pendientes)
        if (esDeLaCuenta(v) && v.estado.caso != VehiculoEnCola::EstadoCarga::Caso::Exito && v.datos.vin
            && lectura::recortarTodo(*v.datos.vin).compare(buscado, Qt::CaseInsensitive) == 0)
            return v.resumen;
    return std::nullopt;
}

// False means only that the entry is being uploaded; an id that is not in the list answers true,
// since there is nothing left to remove.
bool LoteCargaViewModel::quitar(const QUuid &id)
{
    // The entry the run is waiting on stays until its reply is recorded.
    for (const VehiculoEnCola &v : std::as_const(m_pendientes))
        if (v.id == id && v.estado.caso == VehiculoEnCola::EstadoCarga::Caso::Subiendo)
            return false;
    const auto quitadas = m_pendientes.removeIf([&id](const VehiculoEnCola &v) { return v.id == id; });
    if (quitadas > 0)
        emit pendientesChanged();
    return true;
}

QString LoteCargaViewModel::cuerpoNotificacion(int subidos, int intentados)
{
    // Three of three reads "Se subieron los 3 vehículos."; two of three reads "Se subieron 2 de 3
    // — revisá los que fallaron."
    if (subidos == intentados)
        return QStringLiteral("Se subieron los ") + QString::number(subidos) + QStringLiteral(" vehículo")
            + (subidos == 1 ? QString() : QStringLiteral("s")) + QLatin1Char('.');
    return QStringLiteral("Se subieron ") + QString::number(subidos) + QStringLiteral(" de ")
        + QString::number(intentados) + QStringLiteral(" — revisá los que fallaron.");
}

// Sends one entry at a time and waits for its outcome before the next. A failure is stored in its
// entry and does not stop the run.
QCoro::Task<void> LoteCargaViewModel::subirTodo()
{
    using Estado = VehiculoEnCola::EstadoCarga;
    if (m_subiendoTodo)
        co_return;
    QPointer<LoteCargaViewModel> yo(this);
    // Set before the first suspension, so a second call made while this one waits returns at once.
    m_subiendoTodo = true;
    emit subiendoTodoChanged();

    // The run covers the active account's entries present now, by identity:
    // entries added later wait for the next run, removed ones are skipped,
    // and another account made active ends it (the rest stays pending).
    const QString cuenta = cuentaActiva();
    // Ids are collected instead of pointers because the list can change during each wait.
    QList<QUuid> ids;
    for (const VehiculoEnCola &v : std::as_const(m_pendientes))
        if (v.cuenta == cuenta)
            ids.append(v.id);
    int intentados = 0;
    int subidos = 0;

    for (const QUuid &id : std::as_const(ids)) {
        // Checked before each entry, because the account can change during the previous upload.
        if (cuentaActiva() != cuenta)
            break;
        VehiculoEnCola *v = buscar(id);
        if (!v || v->estado.caso == Estado::Caso::Exito)
            continue;
        // Entries removed or already uploaded do not reach this count, so the closing notice
        // speaks only of real attempts.
        ++intentados;
        v->estado = Estado::subiendo();
        emit pendientesChanged();
        const QString resumen = v->resumen;
        auto avance = std::make_shared<AvanceAlta>();
        // Hands over the vehicle that an earlier attempt already created, if there is one.
        avance->creado = v->creado;
        EnviosEnCamino *registro = envios();
        PedidoAlta pedido{m_repositorio, v->datos, v->fotos, {}, avance, cuenta, m_cuentaActiva};
        TrabajoEnvio trabajo{QStringLiteral("la carga de ") + resumen,
                             QStringLiteral("No se subió ") + resumen + QLatin1Char('.'), trabajoAlta(std::move(pedido)),
                             {QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/alta/ColaCargaView.qml")), {}, {}, true}};
        // The queue's screen, while on show (as the window's record reads
        // it), says the outcome in its row; else the window tells it.
        registro->enviar(std::move(trabajo), this);
        // The work may already have ended inside enviar. Its fin signal would then be past and
        // waiting for it would never end, so terminado is tested first.
        if (!avance->terminado)
            co_await qCoro(avance.get(), &AvanceAlta::fin);
        if (!yo)
            co_return;
        // An empty resultado means success; otherwise it holds the failure's text.
        const bool aceptado = !avance->resultado;
        const QString falla = avance->resultado.value_or(QString());
        // The pointer from before the wait may no longer be valid, so the entry is looked up
        // again.
        v = buscar(id);
        if (!v)
            continue;
        // Kept once set: no later run creates the vehicle again.
        if (avance->creado)
            v->creado = avance->creado;
        if (!aceptado) {
            // A failure without text still needs a line in the row, so the general sentence stands
            // in.
            v->estado = Estado::error(falla.isEmpty() ? kRespaldo : falla);
        } else {
            // Relies on creado being set whenever the work succeeds, by this attempt or an earlier
            // one.
            v->estado = Estado::exito(v->creado->ref, v->creado->qr);
            ++subidos;
        }
        // A notice about this entry's upload is over with it.
        if (m_avisoDe == id)
            ponerAviso({});
        emit pendientesChanged();
    }

    // A run that attempted nothing ends without a notice.
    if (intentados > 0 && m_notificar)
        m_notificar(QStringLiteral("Cola de carga terminada"), cuerpoNotificacion(subidos, intentados));
    m_subiendoTodo = false;
    emit subiendoTodoChanged();
}

// The form is cleared only after its data is in the queue, so a refusal leaves everything typed in
// place.
bool LoteCargaViewModel::agregarDesdeFormulario(CrearVehiculoViewModel *formulario)
{
    if (!formulario || !formulario->cifrasLegibles())
        return false;
    auto datos = formulario->construirRequest();
    if (!datos)
        return false;
    agregar(formulario->resumen(), std::move(*datos), formulario->fotos());
    formulario->limpiarFormulario();
    return true;
}

bool LoteCargaViewModel::quitarFila(const QString &id)
{
    // Text that is not an id becomes the null QUuid, which no entry has, so it counts as already
    // removed.
    const bool ok = quitar(QUuid::fromString(id));
    if (!ok)
        ponerAviso(QStringLiteral("Este vehículo se está subiendo; podrás quitarlo cuando termine."), QUuid::fromString(id));
    return ok;
}

void LoteCargaViewModel::iniciarSubida()
{
    if (m_subiendoTodo || porSubir() == 0)
        return;
    // The task is not awaited; progress reaches the screen through signals.
    subirTodo();
}

void LoteCargaViewModel::ponerAviso(const QString &a, const QUuid &de)
{
    // Stored before the comparison, because the same text may now concern another entry, and
    // subirTodo uses this id to decide when the notice is over.
    m_avisoDe = de;
    if (m_aviso == a)
        return;
    m_aviso = a;
    emit avisoChanged();
}

void LoteCargaViewModel::limpiarAviso()
{
    ponerAviso({});
}

QString LoteCargaViewModel::textoBotonSubir() const
{
    // Singular only for exactly one; an empty queue reads "Subir 0 vehículos" on a disabled button.
    const int n = porSubir();
    return QStringLiteral("Subir ") + QString::number(n) + QStringLiteral(" vehículo")
        + (n == 1 ? QString() : QStringLiteral("s"));
}

// Rebuilds the active account's rows in queue order. For each state the row gets a fixed word in
// "estado" and the sentence to show in "linea".
QVariantList LoteCargaViewModel::filas() const
{
    using Caso = VehiculoEnCola::EstadoCarga::Caso;
    QVariantList lista;
    for (const VehiculoEnCola &v : m_pendientes) {
        if (!esDeLaCuenta(v))
            continue;
        QVariantMap f;
        f.insert(QStringLiteral("id"), textoId(v.id));
        f.insert(QStringLiteral("resumen"), v.resumen);
        // "$215,000", with cents only when there are some.
        f.insert(QStringLiteral("precio"),
                 v.datos.listPrice ? CrearVehiculoViewModel::textoMonto(v.datos.listPrice->valor) : QString());
        f.insert(QStringLiteral("fotos"), static_cast<int>(v.fotos.size()));
        QString estado;
        QString linea;
        switch (v.estado.caso) {
        case Caso::Pendiente:
            estado = QStringLiteral("pendiente");
            linea = QStringLiteral("Pendiente");
            break;
        case Caso::Subiendo:
            estado = QStringLiteral("subiendo");
            linea = QStringLiteral("Subiendo…");
            break;
        case Caso::Error:
            estado = QStringLiteral("error");
            linea = v.estado.texto;
            break;
        case Caso::Exito:
            estado = QStringLiteral("exito");
            // The state's texto has two uses: the reference after a success and the message after
            // a failure.
            linea = QStringLiteral("Subido — ref. ") + v.estado.texto;
            break;
        }
        f.insert(QStringLiteral("estado"), estado);
        f.insert(QStringLiteral("linea"), linea);
        // The same states in which actualizar accepts a change; keep the two in step.
        f.insert(QStringLiteral("editable"), v.estado.caso == Caso::Pendiente || v.estado.caso == Caso::Error);
        QString urlEtiqueta;
        if (v.estado.caso == Caso::Exito && v.estado.qr) {
            const QUrl url(v.estado.qr->url, QUrl::StrictMode);
            // A relative path such as "etiquetas/12" is a valid QUrl without a scheme, so validity
            // alone is not enough to offer the link.
            if (url.isValid() && !url.scheme().isEmpty())
                urlEtiqueta = v.estado.qr->url;
        }
        f.insert(QStringLiteral("urlEtiqueta"), urlEtiqueta);
        f.insert(QStringLiteral("ref"), v.estado.caso == Caso::Exito ? v.estado.texto : QString());
        lista.append(f);
    }
    return lista;
}

// Searches the rows of filas, so an entry of another account gives an empty map, as an unknown id
// does.
QVariantMap LoteCargaViewModel::fila(const QString &id) const
{
    const QVariantList todas = filas();
    for (const QVariant &f : todas)
        if (f.toMap().value(QStringLiteral("id")).toString() == id)
            return f.toMap();
    return {};
}

namespace {
QString textoMonto(const std::optional<codec::Monto> &m)
{
    return m ? lectura::textoDecimalCorto(m->valor) : QString();
}
} // namespace

// The editor's starting texts. Keys for editable fields must match those aplicarEdicion reads,
// because a key missing there reads as empty text and clears the field.
QVariantMap LoteCargaViewModel::textosEdicion(const QString &id) const
{
    const VehiculoEnCola *v = entrada(QUuid::fromString(id));
    if (!v)
        return {};
    const CrearVehiculoRequest &d = v->datos;
    return {{QStringLiteral("resumen"), v->resumen},
            {QStringLiteral("bloqueado"), v->creado.has_value()},
            {QStringLiteral("conVersionLibre"), !d.trimIds.has_value()},
            {QStringLiteral("fotos"), static_cast<int>(v->fotos.size())},
            {QStringLiteral("precioLista"), textoMonto(d.listPrice)},
            {QStringLiteral("precioNuevo"), textoMonto(d.newPrice)},
            {QStringLiteral("kilometraje"), d.kms ? QString::number(*d.kms) : QString()},
            {QStringLiteral("vin"), d.vin.value_or(QString())},
            {QStringLiteral("color"), d.exteriorColor.value_or(QString())},
            {QStringLiteral("version"), d.customTrim.value_or(QString())},
            {QStringLiteral("motor"), d.engine.value_or(QString())},
            {QStringLiteral("descripcion"), d.description.value_or(QString())},
            {QStringLiteral("tipoFactura"), d.tipoFactura.value_or(QString())}};
}

// Works on its own copy of the request and returns it, so the entry is untouched until the caller
// stores the result. An emptied field becomes none. Only the first failure is kept, which requires
// falla to arrive empty.
CrearVehiculoRequest LoteCargaViewModel::aplicarEdicion(CrearVehiculoRequest d, const QVariantMap &t, QString *falla)
{
    using lectura::textoONil;
    const auto texto = [&t](const char *clave) { return t.value(QString::fromLatin1(clave)).toString(); };
    const auto monto = [&](const char *clave, const char *nombre) -> std::optional<codec::Monto> {
        const QString limpio = lectura::recortarEspacios(lectura::sinComas(texto(clave)));
        // An empty price is a valid answer meaning none; only text that cannot be read sets falla.
        // "350,000" loses its comma and is read as 350000.
        if (limpio.isEmpty())
            return std::nullopt;
        const auto valor = envio::leerMonto(limpio);
        if (!valor && falla && falla->isEmpty())
            *falla = envio::montoInvalido(QString::fromUtf8(nombre));
        return valor;
    };
    d.listPrice = monto("precioLista", "El precio de lista");
    d.newPrice = monto("precioNuevo", "El precio de oferta");
    const QString km = texto("kilometraje");
    d.kms = envio::leerKilometraje(km);
    // leerKilometraje answers none both for no number and for a wrong one, so the typed text tells
    // a blank field from an error.
    if (!d.kms && !lectura::recortarTodo(km).isEmpty() && falla && falla->isEmpty())
        *falla = envio::kilometrajeInvalido();
    const auto vin = textoONil(texto("vin"));
    d.vin = vin ? std::optional<QString>(vin->toUpper()) : std::nullopt;
    d.exteriorColor = textoONil(texto("color"));
    // With a catalogue version chosen, the free text is ignored and customTrim stays as it was.
    if (!d.trimIds)
        d.customTrim = textoONil(texto("version"));
    d.engine = textoONil(texto("motor"));
    d.description = textoONil(texto("descripcion"));
    d.tipoFactura = textoONil(texto("tipoFactura"));
    return d;
}

// QImage shares its pixels until one side writes, so filling the list does not duplicate the
// photos.
QVariantList LoteCargaViewModel::fotosDeFila(const QString &id) const
{
    QVariantList lista;
    if (const VehiculoEnCola *v = entrada(QUuid::fromString(id)))
        for (const QImage &f : v->fotos)
            lista.append(QVariant::fromValue(f));
    return lista;
}

bool LoteCargaViewModel::guardarFotos(const QString &id, const QVariantList &fotos)
{
    using Caso = VehiculoEnCola::EstadoCarga::Caso;
    const QUuid uuid = QUuid::fromString(id);
    const VehiculoEnCola *v = entrada(uuid);
    // Repeats the test in actualizar, which returns nothing, so that the screen learns the photos
    // were not saved.
    if (!v || v->estado.caso == Caso::Exito || v->estado.caso == Caso::Subiendo)
        return false;
    QList<QImage> imagenes;
    // Values that are not images, and null images, are dropped without failing the save.
    for (const QVariant &f : fotos)
        if (f.canConvert<QImage>() && !f.value<QImage>().isNull())
            imagenes.append(f.value<QImage>());
    // Passes the data back unchanged; a failed entry becomes pending again even when only its
    // photos were edited.
    actualizar(uuid, v->datos, std::move(imagenes));
    return true;
}

// An empty answer lets the editor close, also when the changes were refused with a notice; any
// other answer is the sentence for a field that could not be read.
QString LoteCargaViewModel::guardarEdicion(const QString &id, const QVariantMap &textos)
{
    using Caso = VehiculoEnCola::EstadoCarga::Caso;
    const QUuid uuid = QUuid::fromString(id);
    const VehiculoEnCola *v = entrada(uuid);
    // The run took the entry while it was being edited: it keeps what it had,
    // the editor closes, and the queue says what was not saved.
    if (!v) {
        // Tied to no entry, so the end of an upload does not clear it; the notice for an entry
        // being uploaded carries its id and goes when that upload ends.
        ponerAviso(QStringLiteral("No se guardaron tus cambios: el auto ya no está en la lista."));
        return {};
    }
    if (v->estado.caso == Caso::Subiendo) {
        ponerAviso(QStringLiteral("No se guardaron tus cambios a %1: empezó a subirse mientras lo editabas. "
                                  "Corrígelo en el inventario cuando termine.").arg(v->resumen),
                   uuid);
        return {};
    }
    if (v->estado.caso == Caso::Exito) {
        ponerAviso(QStringLiteral("No se guardaron tus cambios a %1: ya se subió mientras lo editabas. "
                                  "Corrígelo en el inventario.").arg(v->resumen));
        return {};
    }
    if (v->creado)
        return {}; // only its photos may change, and they are edited in place
    QString falla;
    // aplicarEdicion gets a copy of the data, so returning on a failure leaves the queued vehicle
    // as it was.
    CrearVehiculoRequest nuevo = aplicarEdicion(v->datos, textos, &falla);
    if (!falla.isEmpty())
        return falla;
    actualizar(uuid, std::move(nuevo), v->fotos);
    return {};
}
