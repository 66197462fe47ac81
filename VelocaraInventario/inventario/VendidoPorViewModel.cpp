/*
 * Runs the sheet that takes a seller's name and a sale price, from typed text to confirmation.
 * LecturaPrecio::leer turns the price text into an exact amount or a reason for refusing it, and
 * the notices and the confirm check are worked out from that on each read instead of being stored.
 * Changes of name, price or saving state are chained to the signals of the values derived from
 * them. Confirming emits the values, after the server has accepted the sale when the sheet records
 * one. The sheet may be destroyed while a request is pending, so the coroutines check a guard
 * before touching members again.
 */
#include "VendidoPorViewModel.h"

#include "ErrorDescrito.h"

#include <QPointer>
#include <QRegularExpression>

namespace {
// Highest accepted price, inclusive. The nine-digit test in `leer` and the wording in
// `avisoPrecio` depend on the same limit.
constexpr qint64 kMaximo = 999999999;

// Narrower than QString::trimmed: a line break is kept, which makes the price unreadable.
QString sinEspaciosNiTabs(const QString &s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    while (j > i && (s[j - 1] == u' ' || s[j - 1] == u'\t'))
        --j;
    return s.mid(i, j - i);
}

// QChar::isDigit also accepts digits of other scripts, which would break the subtraction of '0' in
// the exponent.
bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

// The reason is set ahead of each stage, so every early return already carries the right one:
// Vacio, then Ilegible, then FueraDeRango. "$1,234.565" becomes digits 1234565 with the point
// after 4, so 1234 and "565", which rounds to 123457 cents.
LecturaPrecio LecturaPrecio::leer(const QString &texto)
{
    QString t = texto;
    // A comma is never a decimal sign here: "1,5" reads as 15.
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char('$'));
    t = sinEspaciosNiTabs(t);
    LecturaPrecio r;
    if (t.isEmpty())
        return r;
    r.motivo = Motivo::Ilegible;

    // sign? digits [. digits] | . digits, then an optional exponent.
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negativo = false;
    if (t[i] == u'+' || t[i] == u'-') {
        negativo = t[i] == u'-';
        ++i;
    }
    QString digitos; // mantissa digits without the point
    qsizetype enteros = 0;
    for (; i < n && esDigito(t[i]); ++i, ++enteros)
        digitos.append(t[i]);
    qsizetype decimales = 0;
    if (i < n && t[i] == u'.') {
        ++i;
        for (; i < n && esDigito(t[i]); ++i, ++decimales)
            digitos.append(t[i]);
    }
    // Refuses a lone sign or point, while "5." and ".5" both go on as numbers.
    if (enteros + decimales == 0)
        return r;
    qint64 exponente = 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool expNegativo = false;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            expNegativo = t[i] == u'-';
            ++i;
        }
        qsizetype cifras = 0;
        // The cap keeps a long run of exponent digits from overflowing.
        for (; i < n && esDigito(t[i]); ++i, ++cifras)
            exponente = std::min<qint64>(exponente * 10 + (t[i].unicode() - u'0'), 100000);
        if (cifras == 0)
            return r;
        if (expNegativo)
            exponente = -exponente;
    }
    if (i != n)
        return r;

    // value = 0.digitos × 10^(enteros + exponente); split into whole part and fraction.
    while (!digitos.isEmpty() && digitos.front() == u'0') {
        // Dropping a leading zero moves the point, so `enteros` can go below zero: ".05" ends as
        // digit 5 with -1, that is 0.5 × 10^-1.
        digitos.remove(0, 1);
        --enteros;
    }
    r.motivo = Motivo::FueraDeRango;
    if (digitos.isEmpty() || negativo) // zero or below zero
        return r;
    const qint64 posicionPunto = qint64(enteros) + exponente;
    // More than nine whole digits is above the maximum. Stopping here also bounds the zero padding
    // below, which a large exponent would otherwise inflate.
    if (posicionPunto > 9)
        return r;
    if (posicionPunto <= 0) // below 1
        return r;
    // Padding supplies the zeros an exponent implies: "25e4" has digits "25" and the point at 6,
    // giving "250000".
    const QString parteEntera = digitos.left(posicionPunto).leftJustified(posicionPunto, QLatin1Char('0'));
    const QString fraccion = digitos.mid(posicionPunto);
    const qint64 entero = parteEntera.toLongLong();
    const bool fraccionNoNula = fraccion.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // The limit is tested before rounding, so 999999999.001 is refused although it would round
    // down to the maximum.
    if (entero < 1 || entero > kMaximo || (entero == kMaximo && fraccionNoNula))
        return r;
    qint64 centavos = entero * 100;
    // Two digits give the cents and the third decides the rounding. A carry needs no special case:
    // 1.999 is 199 cents plus one, so 2.00.
    const QString tres = fraccion.leftJustified(3, QLatin1Char('0')).left(3);
    centavos += tres.left(2).toLongLong();
    if (tres[2] >= u'5')
        ++centavos;
    r.motivo = Motivo::Valido;
    // One whole is kFactor units, so a cent is kFactor / 100 of them.
    r.precio = Decimal::desdeUnidades(centavos * (Decimal::kFactor / 100));
    return r;
}

// The title is taken from `vehiculo` in the delegated call, before the body moves the vehicle
// away.
VendidoPorViewModel::VendidoPorViewModel(VehiclesRepository &vehiculos, VehiculoListado vehiculo,
                                         QString nombreInicial, QString precioInicial, QString textoBoton,
                                         bool registraVenta, QObject *parent)
    : VendidoPorViewModel(vehiculos, tituloDe(vehiculo), std::move(nombreInicial), std::move(precioInicial),
                          std::move(textoBoton), parent)
{
    m_vehiculo = std::move(vehiculo);
    m_registraVenta = registraVenta;
}

VendidoPorViewModel::VendidoPorViewModel(VehiclesRepository &vehiculos, QString tituloAuto, QString nombreInicial,
                                         QString precioInicial, QString textoBoton, QObject *parent)
    : QObject(parent), m_vehiculos(vehiculos), m_titulo(std::move(tituloAuto)),
      m_nombreInicial(std::move(nombreInicial)), m_precioInicial(std::move(precioInicial)),
      m_textoBoton(std::move(textoBoton))
{
    // Derived properties have no setters to announce them, so their signals are driven from here.
    // A new input to `puedeConfirmar`, `faltantes` or `avisoPrecio` needs a connection too.
    connect(this, &VendidoPorViewModel::nombreChanged, this, &VendidoPorViewModel::sugerenciasFiltradasChanged);
    connect(this, &VendidoPorViewModel::sugerenciasChanged, this,
            &VendidoPorViewModel::sugerenciasFiltradasChanged);
    connect(this, &VendidoPorViewModel::nombreChanged, this, &VendidoPorViewModel::validacionChanged);
    connect(this, &VendidoPorViewModel::precioChanged, this, &VendidoPorViewModel::validacionChanged);
    connect(this, &VendidoPorViewModel::guardandoChanged, this, &VendidoPorViewModel::validacionChanged);
}

QString VendidoPorViewModel::tituloDe(const VehiculoListado &v)
{
    return v.brand.nombre + QLatin1Char(' ') + v.model.nombre + QLatin1Char(' ') + QString::number(v.year)
        + QStringLiteral(" · ") + v.ref;
}

QString VendidoPorViewModel::textoDePrecio(Decimal precio)
{
    const qint64 u = precio.unidades();
    // Whole prices leave here, so the loop below meets a nonzero decimal before it could reach the
    // point or the whole digits.
    if (u % Decimal::kFactor == 0)
        return QString::number(u / Decimal::kFactor);
    QString t = precio.aTexto();
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

QString VendidoPorViewModel::plegar(const QString &texto)
{
    // Decomposition splits an accented letter into base and mark, and the marks are then dropped:
    // "Muñoz" becomes "munoz".
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString sinMarcas;
    sinMarcas.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining
            && c.category() != QChar::Mark_Enclosing)
            sinMarcas.append(c);
    }
    return sinMarcas.toCaseFolded();
}

void VendidoPorViewModel::setNombre(const QString &v)
{
    if (v == m_nombre)
        return;
    m_nombre = v;
    emit nombreChanged();
}

void VendidoPorViewModel::setPrecio(const QString &v)
{
    if (v == m_precio)
        return;
    m_precio = v;
    emit precioChanged();
}

QStringList VendidoPorViewModel::sugerenciasFiltradas() const
{
    const QString escrito = m_nombre.trimmed();
    const QString consulta = plegar(escrito);
    QStringList r;
    for (const QString &s : m_sugerencias) {
        // An empty query lets every name through; otherwise a match anywhere in the name counts.
        if (!consulta.isEmpty() && !plegar(s).contains(consulta))
            continue;
        // A name already typed in full is not offered again. This comparison is exact, so "ana"
        // still brings up "Ana".
        if (s == escrito)
            continue;
        r.append(s);
    }
    return r;
}

bool VendidoPorViewModel::puedeConfirmar() const
{
    return !m_guardando && !m_nombre.trimmed().isEmpty() && precioNumerico().has_value();
}

QString VendidoPorViewModel::faltantes() const
{
    QStringList falta;
    if (m_nombre.trimmed().isEmpty())
        falta << QStringLiteral("nombre");
    // Only an empty price counts as missing; an unreadable or out-of-range one is explained by
    // `avisoPrecio`, so the two never speak of it together.
    if (LecturaPrecio::leer(m_precio).motivo == LecturaPrecio::Motivo::Vacio)
        falta << QStringLiteral("precio");
    if (falta.isEmpty())
        return {};
    return QStringLiteral("Falta: ") + falta.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString VendidoPorViewModel::avisoPrecio() const
{
    switch (LecturaPrecio::leer(m_precio).motivo) {
    case LecturaPrecio::Motivo::Ilegible:
        return QStringLiteral("No se entiende el precio «%1». Escríbelo solo con números, por ejemplo 250000 o "
                              "$250,000.50.")
            .arg(m_precio.trimmed());
    case LecturaPrecio::Motivo::FueraDeRango:
        return QStringLiteral("El precio debe estar entre $1 y $999,999,999.");
    case LecturaPrecio::Motivo::Valido:
    case LecturaPrecio::Motivo::Vacio:
        break;
    }
    return {};
}

void VendidoPorViewModel::ponerGuardando(bool v)
{
    if (v == m_guardando)
        return;
    m_guardando = v;
    emit guardandoChanged();
}

void VendidoPorViewModel::ponerError(const QString &v)
{
    if (v == m_error)
        return;
    m_error = v;
    emit errorChanged();
}

QCoro::Task<void> VendidoPorViewModel::cargarVendedoresTarea()
{
    QPointer<VendidoPorViewModel> yo(this);
    // The initial texts go in before the wait, so the sheet shows them without depending on the
    // server.
    setNombre(m_nombreInicial);
    setPrecio(m_precioInicial);
    QList<QString> nombres;
    try {
        nombres = co_await m_vehiculos.obtenerVendedores();
    } catch (...) {
        nombres.clear();
    }
    if (!yo)
        co_return;
    m_sugerencias = nombres;
    emit sugerenciasChanged();
}

QCoro::Task<bool> VendidoPorViewModel::confirmarTarea()
{
    // Both values are read once, before any wait, so typing during the request cannot make the
    // emitted values differ from those sent. `m_guardando` turns away a second confirmation
    // meanwhile.
    const QString nombre = m_nombre.trimmed();
    const std::optional<Decimal> precio = precioNumerico();
    if (nombre.isEmpty() || !precio || m_guardando)
        co_return false;
    if (m_registraVenta) {
        QPointer<VendidoPorViewModel> yo(this);
        ponerError(QString());
        ponerGuardando(true);
        const QString id = m_vehiculo.id;
        const std::optional<QString> vendidoPor = nombre;
        const std::optional<Decimal> precioFinal = precio;
        std::exception_ptr falla;
        try {
            co_await m_vehiculos.marcarVendido(id, vendidoPor, precioFinal);
        } catch (...) {
            falla = std::current_exception();
        }
        // With the sheet gone, the outcome is still returned but no member is touched and no
        // signal is sent.
        if (!yo)
            co_return !falla;
        // Lowered on success and failure alike, so a refused sale can be tried again.
        ponerGuardando(false);
        if (falla) {
            ponerError(describirError(falla, QStringLiteral("No se pudo marcar como vendido.")));
            co_return false;
        }
        emit confirmado(nombre, textoDePrecio(*precio));
        emit vendido(id);
        // Last, so that listeners have the values before the view is told to close.
        emit cerrar();
        co_return true;
    }
    emit confirmado(nombre, textoDePrecio(*precio));
    emit cerrar();
    co_return true;
}

void VendidoPorViewModel::cargarVendedores()
{
    cargarVendedoresTarea();
}

void VendidoPorViewModel::confirmar()
{
    // The task is dropped on purpose: a QCoro coroutine keeps running without it, and the outcome
    // reaches the view through signals.
    confirmarTarea();
}

// Must follow `cargarVendedores`, which would overwrite the name and price with the initial texts.
// Its later reply only replaces the suggestions.
void VendidoPorViewModel::restaurar(const QString &nombre, const QString &precio, const QString &falla)
{
    setNombre(nombre);
    setPrecio(precio);
    ponerError(falla);
}
