/*
 * Loads, lists and deletes one vehicle's expenses, and runs the form that adds one. `nuevoGasto`
 * hands the form the vehicle, the repository and the send record, so `ponerEnvios` has to come
 * before it. With a record, the form gives it the job and waits for its signal, and the list
 * reloads when the record reports acceptance; without one, the form awaits the job itself and
 * reloads the list through `alGuardar`. Either object may be destroyed during a wait, so the
 * coroutines copy what they need beforehand and check a `QPointer` before touching members again.
 */
#include "GastosVehiculoViewModel.h"

#include "ErrorDescrito.h"
#include "Intento.h"
#include "LecturaNumeros.h"
#include "TextoAcotado.h"

#include <QJSEngine>
#include <QLocale>
#include <QPointer>

namespace {
const QLocale &mexico()
{
    static const QLocale l(QStringLiteral("es_MX"));
    return l;
}

QString diaAbreviado(const QDate &d)
{
    return mexico().toString(d, QStringLiteral("d MMM yyyy"));
}
} // namespace

// ---- The list ------------------------------------------------------------------

GastosVehiculoViewModel::GastosVehiculoViewModel(QString vehiculoId, std::shared_ptr<GastosRepository> repository,
                                                 QObject *parent)
    : QObject(parent), m_vehiculoId(std::move(vehiculoId)), m_repository(std::move(repository))
{
}

void GastosVehiculoViewModel::ponerCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    emit cargandoChanged();
}

void GastosVehiculoViewModel::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

QCoro::Task<void> GastosVehiculoViewModel::cargar()
{
    QPointer<GastosVehiculoViewModel> yo(this);
    // The coroutine keeps its own reference, since `m_repository` goes with the view model if that
    // is destroyed during the request.
    const auto repo = m_repository;
    // Each load takes the next number. With loads 4 and 5 under way, the answer to 4 finds
    // `m_genCarga` at 5 and is dropped, and the loading flag stays up until 5 ends.
    const quint64 gen = ++m_genCarga;
    const QString id = m_vehiculoId;
    ponerCargando(true);
    std::optional<GastosDeVehiculo> datos;
    // The failure is kept for later so that success and failure both pass the check for a
    // destroyed or outdated load first.
    std::exception_ptr falla;
    try {
        datos = co_await repo->obtenerGastos(id);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo || gen != m_genCarga)
        co_return; // a newer load answers for the screen
    if (datos) {
        m_datos = std::move(*datos);
        emit datosChanged();
        ponerError(std::nullopt);
    } else {
        // `m_datos` is left alone, so rows from an earlier load stay on show beside the error.
        ponerError(describirError(falla, QStringLiteral("No se pudieron cargar los gastos.")));
    }
    ponerCargando(false);
}

QCoro::Task<void> GastosVehiculoViewModel::eliminar(QStringList ids)
{
    QPointer<GastosVehiculoViewModel> yo(this);
    const auto repo = m_repository;
    std::optional<QString> fallaEliminar;
    // One expense at a time, and a refusal does not stop the rest; with several refusals the last
    // text stays. If the view model is destroyed meanwhile, the remaining ids are not sent.
    for (const QString &id : std::as_const(ids)) {
        std::exception_ptr falla;
        try {
            co_await repo->eliminarGasto(id);
        } catch (...) {
            falla = std::current_exception();
        }
        if (!yo)
            co_return;
        if (falla) {
            fallaEliminar = describirError(falla, QStringLiteral("No se pudo eliminar el gasto."));
            ponerError(fallaEliminar);
        }
    }
    co_await cargar();
    // The reload lists the expense again; its refusal is the text left on show,
    // whatever the reload said, so that the row coming back is explained.
    if (yo && fallaEliminar)
        ponerError(std::move(fallaEliminar));
}

void GastosVehiculoViewModel::pedirCarga()
{
    // The task starts at the call and runs on although its handle is dropped; `cargar` catches the
    // request's failure itself, so nobody has to await it.
    cargar();
}

void GastosVehiculoViewModel::eliminarGasto(const QString &id)
{
    if (id.isEmpty())
        return;
    eliminar(QStringList{id});
}

void GastosVehiculoViewModel::ponerEnvios(EnviosEnCamino *envios)
{
    // Acceptances under another vehicle's key are ignored below. With a null record, forms made
    // afterwards send by themselves.
    m_envios = envios;
    if (envios)
        connect(envios, &EnviosEnCamino::cambioAceptado, this, [this](const QString &clave) {
            if (clave == claveEnvio(m_vehiculoId))
                pedirCarga();
        });
}

AgregarGastoViewModel *GastosVehiculoViewModel::nuevoGasto()
{
    auto *vm = new AgregarGastoViewModel(m_vehiculoId, m_repository);
    vm->ponerUnidad(m_unidad);
    // The form may outlive this list, so its callback holds a guarded pointer instead of `this`.
    QPointer<GastosVehiculoViewModel> yo(this);
    // A form alone (no window's record) reloads the list itself; else the
    // window says when its expense was accepted (`ponerEnvios`).
    vm->alGuardar = [yo] {
        if (yo)
            yo->pedirCarga();
    };
    vm->ponerEnvios(m_envios);
    // The form has no parent; the JavaScript engine owns it and collects it once nothing there
    // refers to it.
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

QVariantList GastosVehiculoViewModel::gastos() const
{
    QVariantList filas;
    if (!m_datos)
        return filas;
    // The day is taken in `zonaFechaGasto()`, the zone in which `guardar` writes it; another zone
    // could show the neighbouring day.
    for (const Gasto &g : m_datos->items) {
        filas.append(QVariantMap{
            {QStringLiteral("id"), g.id},
            {QStringLiteral("concepto"), textoAcotado(g.concepto, kLargoFila)},
            {QStringLiteral("categoria"), g.tituloCategoria()},
            {QStringLiteral("icono"), g.iconoCategoria()},
            {QStringLiteral("fecha"), diaAbreviado(g.fecha.toTimeZone(zonaFechaGasto()).date())},
            {QStringLiteral("hayRegistro"), g.registradoPor.has_value()},
            {QStringLiteral("registradoPor"), textoAcotado(g.registradoPor.value_or(QString()), kLargoFila)},
            // Two lines of a row at most.
            {QStringLiteral("notas"), textoAcotado(g.notas.value_or(QString()), 2 * kLargoFila)},
            {QStringLiteral("monto"), textoMoneda(g.importe())},
        });
    }
    return filas;
}

QString GastosVehiculoViewModel::total() const
{
    return m_datos ? textoMoneda(m_datos->total.valor) : QString();
}

// ---- The new expense ----------------------------------------------------------------

AgregarGastoViewModel::AgregarGastoViewModel(QString vehiculoId, std::shared_ptr<GastosRepository> repository,
                                             QDateTime ahora, QObject *parent)
    : QObject(parent), m_vehiculoId(std::move(vehiculoId)), m_repository(std::move(repository)),
      m_categoria(int(todosLosTiposGasto().indexOf(TipoGasto::otro))),
      m_fecha(ahora.toTimeZone(zonaFechaGasto()).date())
{
}

void AgregarGastoViewModel::setConcepto(const QString &v)
{
    if (v == m_concepto)
        return;
    m_concepto = v;
    emit conceptoChanged();
    emit puedeGuardarChanged();
}

void AgregarGastoViewModel::setCategoria(int v)
{
    // An index outside the list is dropped and the earlier choice stays.
    if (v == m_categoria || v < 0 || v >= todosLosTiposGasto().size())
        return;
    m_categoria = v;
    emit categoriaChanged();
}

QVariantList AgregarGastoViewModel::categorias()
{
    QVariantList lista;
    for (TipoGasto t : todosLosTiposGasto())
        lista.append(QVariantMap{{QStringLiteral("titulo"), titulo(t)}, {QStringLiteral("icono"), icono(t)}});
    return lista;
}

void AgregarGastoViewModel::setMonto(const QString &v)
{
    if (v == m_monto)
        return;
    m_monto = v;
    emit montoChanged();
    emit puedeGuardarChanged();
}

std::optional<Decimal> AgregarGastoViewModel::montoLeido() const
{
    // Commas go first, so "1,500.50" reaches `leerNumero` as "1500.50". Spaces around the number
    // are left in here, while `guardar` trims them as well.
    return lectura::leerNumero(lectura::sinComas(m_monto));
}

QString AgregarGastoViewModel::avisoMonto() const
{
    // An empty field gets no notice, although `puedeGuardar` still refuses it.
    if (m_monto.isEmpty() || montoLeido())
        return {};
    return QStringLiteral("El monto no es una cantidad válida: escribe sólo el número, sin espacios "
                          "(por ejemplo 1500 o 1,500.50).");
}

QString AgregarGastoViewModel::textoFecha() const
{
    return diaAbreviado(m_fecha);
}

void AgregarGastoViewModel::ponerFecha(int anio, int mes, int dia)
{
    const QDate d(anio, mes, dia);
    // A day that does not exist, such as 31 February, makes an invalid date and leaves the current
    // one in place.
    if (!d.isValid() || d == m_fecha)
        return;
    m_fecha = d;
    emit fechaChanged();
}

void AgregarGastoViewModel::setNotas(const QString &v)
{
    if (v == m_notas)
        return;
    m_notas = v;
    emit notasChanged();
}

bool AgregarGastoViewModel::puedeGuardar() const
{
    return !m_guardando && !lectura::recortarEspacios(m_concepto).isEmpty() && montoLeido().has_value();
}

void AgregarGastoViewModel::ponerGuardando(bool v)
{
    if (v == m_guardando)
        return;
    m_guardando = v;
    emit guardandoChanged();
    emit puedeGuardarChanged();
}

// Holds the fields as typed, not as sent. `restaurar` reads the same keys, so a key renamed here
// must be renamed there too.
QVariantMap AgregarGastoViewModel::borrador() const
{
    return {{QStringLiteral("concepto"), m_concepto}, {QStringLiteral("categoria"), m_categoria},
            {QStringLiteral("monto"), m_monto},       {QStringLiteral("fecha"), m_fecha},
            {QStringLiteral("notas"), m_notas}};
}

void AgregarGastoViewModel::restaurar(const QVariantMap &b, const QString &falla)
{
    // Going through the setters tells the bound fields of each change. A draft without a valid day
    // keeps the form's present one.
    setConcepto(b.value(QStringLiteral("concepto")).toString());
    setCategoria(b.value(QStringLiteral("categoria")).toInt());
    setMonto(b.value(QStringLiteral("monto")).toString());
    const QDate dia = b.value(QStringLiteral("fecha")).toDate();
    if (dia.isValid())
        ponerFecha(dia.year(), dia.month(), dia.day());
    setNotas(b.value(QStringLiteral("notas")).toString());
    if (!falla.isEmpty()) {
        m_error = falla;
        emit errorChanged();
    }
}

QCoro::Task<bool> AgregarGastoViewModel::guardar()
{
    const auto monto = lectura::leerNumero(lectura::recortarEspacios(lectura::sinComas(m_monto)));
    if (!monto)
        co_return false;
    ponerGuardando(true);

    CrearGastoRequest gasto;
    gasto.concepto = lectura::recortarTodo(m_concepto);
    gasto.categoria = todosLosTiposGasto().value(m_categoria, TipoGasto::otro);
    gasto.monto = codec::Monto(*monto);
    // The chosen day at noon in the dealership's zone: the text is that day.
    gasto.fecha = formatoFechaGasto(QDateTime(m_fecha, QTime(12, 0), zonaFechaGasto()));
    gasto.notas = lectura::textoONil(m_notas);
    QString que = QStringLiteral("el gasto «%1»").arg(textoAcotado(gasto.concepto, kLargoFila));
    if (!m_unidad.isEmpty())
        que += QStringLiteral(" de ") + m_unidad;
    // The whole request, by value; its notice opens the sheet again with
    // what was sent, over whatever page is then on show (the sheet makes its
    // expenses list anew from the vehicle).
    TrabajoEnvio trabajo{
        que, QStringLiteral("No se guardó ") + que + QLatin1Char('.'),
        [repo = m_repository, vehiculoId = m_vehiculoId, gasto] {
            return fallaDescrita(repo->crearGasto(vehiculoId, gasto), QStringLiteral("No se pudo guardar el gasto."));
        },
        {QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/inventario/AgregarGastoView.qml")),
         {{QStringLiteral("borrador"), borrador()},
          {QStringLiteral("vehiculoId"), m_vehiculoId},
          {QStringLiteral("unidad"), m_unidad},
          {QStringLiteral("fuente"), QVariant::fromValue<QObject *>(nullptr)}}},
        GastosVehiculoViewModel::claveEnvio(m_vehiculoId)};
    // With a record the result is not known yet, so false here does not mean failure: `oir`
    // receives the outcome, and `m_guardando` stays true until then.
    if (m_envios) {
        EnvioEnCurso *envio = m_envios->enviar(std::move(trabajo), this);
        connect(envio, &EnvioEnCurso::terminado, this, &AgregarGastoViewModel::oir);
        co_return false;
    }
    QPointer<AgregarGastoViewModel> yo(this);
    // Copied before the wait, because the list has to reload after a success even if the form, and
    // its member with it, is gone by then.
    const std::function<void()> alGuardar = this->alGuardar;
    // No text means the expense was accepted; a text is the reason to show.
    const std::optional<QString> falla = co_await trabajo.hacer();
    if (!falla && alGuardar)
        alGuardar();
    if (yo)
        oir(!falla, falla.value_or(QString()));
    co_return !falla;
}

void AgregarGastoViewModel::oir(bool aceptado, const QString &falla)
{
    // A listener of `guardado` or `cerrar` may destroy the form, so the pointer is asked again
    // after each of the two.
    QPointer<AgregarGastoViewModel> yo(this);
    if (!aceptado) {
        m_error = falla.isEmpty() ? QStringLiteral("No se pudo guardar el gasto.") : falla;
        emit errorChanged();
        // Lets the user try again: the sheet stays open with its fields untouched.
        ponerGuardando(false);
        return;
    }
    emit guardado();
    if (!yo)
        return;
    emit cerrar();
    // Lowered only after `cerrar`, so `guardarGasto` refuses a second send while the sheet is
    // closing.
    if (yo)
        ponerGuardando(false);
}

void AgregarGastoViewModel::guardarGasto()
{
    // This check is what stops a second send: `guardar` itself tests only the amount, not the
    // concept or a send under way.
    if (!puedeGuardar())
        return;
    guardar();
}
