/*
 * Finds a vehicle's data from its VIN by asking the local store, then the workshop's server, then
 * the NHTSA decoder, and stops at the first that answers. The VIN helpers normalise and check the
 * text, and a VIN reaches either network lookup only when it is complete. Results are saved
 * locally with an upload mark, and an upload pass then sends the marked rows one by one. The
 * lookup and the upload are coroutines that hold the store through a QPointer, because it may be
 * destroyed while a request runs.
 */
#include "BuscadorVIN.h"

#include "AlmacenTaller.h"
#include "Servidor.h"
#include "Sesion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTextBoundaryFinder>

#include <cmath>

namespace Varteko::BuscadorVIN {

namespace {
// The VIN alphabet: ASCII digits and capitals without I, O and Q. Lower case is refused, so
// callers upper-case first, and comparing code units keeps out the digits and letters of other
// scripts.
bool caracterVIN(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return true;
    return u >= u'A' && u <= u'Z' && u != u'I' && u != u'O' && u != u'Q';
}

// The transliteration of the standard; -1 outside the VIN alphabet.
int valorVIN(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    switch (u) {
    case u'A': case u'J': return 1;
    case u'B': case u'K': case u'S': return 2;
    case u'C': case u'L': case u'T': return 3;
    case u'D': case u'M': case u'U': return 4;
    case u'E': case u'N': case u'V': return 5;
    case u'F': case u'W': return 6;
    case u'G': case u'P': case u'X': return 7;
    case u'H': case u'Y': return 8;
    case u'R': case u'Z': return 9;
    default: return -1;
    }
}

// Index 8 weighs 0 because the check digit itself stands there: the sum is the same whichever VIN
// character that place holds.
constexpr int kPesos[kLongitudVIN] = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};

// The number of user-perceived characters of `texto`, stopping past `tope`.
int contarCaracteres(const QString &texto, int tope)
{
    if (texto.isEmpty())
        return 0;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    int n = 0;
    // Stops at tope + 1, so a long pasted text is not walked to its end. With a tope of 17, a text
    // of 500 characters gives 18, which is enough to know it is too long.
    while (limites.toNextBoundary() != -1)
        if (++n > tope)
            break;
    return n;
}
} // namespace

// Upper-cases the text, drops what is not a VIN character and stops at 17. "1hg-cm 8" gives
// "1HGCM8". I, O and Q are dropped, not replaced, so the result may be shorter than a full VIN and
// callers must check its length.
QString normalizarVIN(const QString &texto)
{
    const QString mayusculas = texto.toUpper();
    QString vin;
    vin.reserve(kLongitudVIN);
    if (mayusculas.isEmpty())
        return vin;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, mayusculas);
    qsizetype inicio = 0;
    // Walking by whole clusters matters for letters with a separate accent: an E followed by a
    // combining mark spans two units and is skipped entirely, where a walk by units would keep the
    // bare E.
    for (qsizetype fin = limites.toNextBoundary(); fin != -1 && vin.size() < kLongitudVIN;
         inicio = fin, fin = limites.toNextBoundary()) {
        // One scalar below 128 is one UTF-16 unit; anything longer is a
        // cluster (a mark, a joiner, a selector) or not ASCII at all.
        if (fin - inicio == 1 && caracterVIN(mayusculas.at(inicio)))
            vin.append(mayusculas.at(inicio));
    }
    return vin;
}

// Returns a null QChar for a wrong length or a character outside the alphabet, so valorVIN never
// adds its -1 to the sum.
QChar digitoVerificador(const QString &vin)
{
    if (vin.size() != kLongitudVIN)
        return QChar();
    int suma = 0;
    for (int i = 0; i < kLongitudVIN; ++i) {
        const QChar c = vin.at(i);
        if (!caracterVIN(c))
            return QChar();
        suma += valorVIN(c) * kPesos[i];
    }
    // Seventeen ones add up to the weights alone, 89, and 89 % 11 is 1, so the digit is '1' and
    // that VIN checks. A sum of 87 leaves 10, which is written as X.
    const int resto = suma % 11;
    return resto == 10 ? QLatin1Char('X') : QChar(u'0' + resto);
}

bool vinValido(const QString &texto)
{
    // Must come before the access to index 8: a short text such as "ABC" passes the comparison
    // with its normalised form and would be read past its end.
    if (contarCaracteres(texto, kLongitudVIN) != kLongitudVIN)
        return false;
    if (normalizarVIN(texto) != texto)
        return false;
    return texto.at(8) == digitoVerificador(texto);
}

} // namespace Varteko::BuscadorVIN


namespace Varteko {

QString DatosVehiculo::resumenMecanico() const
{
    // Empty parts are skipped so that no separator stands alone: a motor "2.0 L" and a fuel
    // "Gasolina", with the rest empty, give the two joined by one dot.
    QStringList partes;
    for (const QString *t : {&motor, &transmision, &carroceria, &combustible})
        if (!t->isEmpty())
            partes.append(*t);
    return partes.join(QStringLiteral(" \u00B7 "));
}

QString DatosVehiculo::texto(Fuente fuente)
{
    // These texts are also keys: fuenteDesdeTexto compares against them exactly, so a text kept
    // from before a change of wording would no longer map back to its source.
    switch (fuente) {
    case Fuente::historial:
        return QStringLiteral("historial del taller");
    case Fuente::baseDatos:
        return QStringLiteral("tu base de datos");
    case Fuente::inventario:
        return QStringLiteral("el inventario de la agencia");
    case Fuente::decodificador:
        return QStringLiteral("decodificador de VIN (NHTSA)");
    }
    return {};
}

QString DatosVehiculo::textoDatosDe(Fuente fuente)
{
    const QString nombre = texto(fuente);
    // Spanish contracts "de el" to "del": "el inventario de la agencia" loses its first three
    // characters and becomes "Datos del inventario de la agencia".
    if (nombre.startsWith(QLatin1String("el ")))
        return QStringLiteral("Datos del ") + nombre.mid(3);
    return QStringLiteral("Datos de ") + nombre;
}

std::optional<DatosVehiculo::Fuente> DatosVehiculo::fuenteDesdeTexto(const QString &texto)
{
    for (Fuente f : {Fuente::historial, Fuente::baseDatos, Fuente::inventario, Fuente::decodificador})
        if (DatosVehiculo::texto(f) == texto)
            return f;
    return std::nullopt;
}

namespace BuscadorVIN {

namespace {
constexpr auto kClaveDecodificador = "vin.decodificador";
const QString kDecodificadorPublico = QStringLiteral("https://vpic.nhtsa.dot.gov");
constexpr qint64 kTopeRespuestaNHTSA = 2 * 1024 * 1024;

// Complete means 17 characters that normalising leaves unchanged. The check digit is not tested,
// so a VIN that fails vinValido for that reason alone can still be looked up.
bool vinCompleto(const QString &vin)
{
    return vin.size() == kLongitudVIN && normalizarVIN(vin) == vin;
}

DatosVehiculo desdeFila(const Vehiculo &v)
{
    // Filled by position, in the order DatosVehiculo declares its fields. The texts share one
    // type, so a swapped pair would compile and show, for example, the colour as the plates.
    DatosVehiculo d{v.marca,        v.modelo,      v.anio,  v.version, v.motor, v.transmision,
                    v.carroceria,   v.combustible, v.color, v.placas,  DatosVehiculo::Fuente::historial};
    return d;
}

// The server's catalogue row: every key optional (absent or null: empty), the
// texts as strings, "anio" as a whole number; any other type: unreadable.
std::optional<DatosVehiculo> desdeServidor(const QJsonValue &valor)
{
    if (!valor.isObject())
        return std::nullopt;
    const QJsonObject o = valor.toObject();
    DatosVehiculo d;
    const std::pair<const char *, QString *> textos[] = {
        {"marca", &d.marca},           {"modelo", &d.modelo},           {"version", &d.version},
        {"motor", &d.motor},           {"transmision", &d.transmision}, {"carroceria", &d.carroceria},
        {"combustible", &d.combustible}, {"color", &d.color},           {"placas", &d.placas}};
    for (const auto &[clave, destino] : textos) {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined() || v.isNull())
            continue;
        if (!v.isString())
            return std::nullopt;
        *destino = v.toString();
    }
    const QJsonValue anio = o.value(QStringLiteral("anio"));
    if (!anio.isUndefined() && !anio.isNull()) {
        // The limit of 9.0e15 lies below 2^53, where doubles still hold every whole number
        // exactly, so the cast to qint64 loses nothing. 2019 becomes "2019"; 2019.5 makes the
        // whole row unreadable.
        const double n = anio.toDouble(0.5);
        if (!anio.isDouble() || n != std::floor(n) || std::fabs(n) > 9.0e15)
            return std::nullopt;
        d.anio = QString::number(qint64(n));
    }
    const QJsonValue fuente = o.value(QStringLiteral("fuente"));
    if (!fuente.isUndefined() && !fuente.isNull() && !fuente.isString())
        return std::nullopt;
    // Anything but "inventario", a missing origin included, counts as the database.
    d.fuente = fuente.toString() == QLatin1String("inventario") ? DatosVehiculo::Fuente::inventario
                                                               : DatosVehiculo::Fuente::baseDatos;
    return d;
}

// Spaces of any kind and tabs, not line breaks.
bool blanco(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString sinBlancos(const QString &t)
{
    // trimmed() would also take line breaks away, hence the two indexes. In a text of blanks alone
    // they meet at the end and the result is empty.
    qsizetype i = 0, j = t.size();
    while (i < j && blanco(t.at(i)))
        ++i;
    while (j > i && blanco(t.at(j - 1)))
        --j;
    return t.mid(i, j - i);
}

// Every word capitalised: a letter after a character that is no letter, digit
// or apostrophe starts a word.
QString capitalizar(const QString &t)
{
    QString r;
    r.reserve(t.size());
    // True while the next letter continues a word. "MERCEDES-BENZ" gives "Mercedes-Benz", as the
    // hyphen ends a word, while the apostrophe in "O'NEIL" does not and gives "O'neil".
    bool dentro = false;
    for (const QChar c : t) {
        if (c.isLetter()) {
            r.append(dentro ? c.toLower() : c.toUpper());
            dentro = true;
        } else {
            r.append(c);
            dentro = c.isDigit() || c == QLatin1Char('\'') || c == QChar(0x2019);
        }
    }
    return r;
}

QString traducir(const QString &texto, std::initializer_list<std::pair<const char *, const char *>> tabla)
{
    // The first row found inside the text wins, so a longer name must stand before a shorter one
    // it contains. A text that matches no row is returned as it came.
    for (const auto &[ingles, espanol] : tabla)
        if (texto.contains(QLatin1String(ingles), Qt::CaseInsensitive))
            return QString::fromUtf8(espanol);
    return texto;
}

QNetworkAccessManager &redPublica()
{
    // Never deleted, so it is not torn down among the statics after the application object is
    // gone. It belongs to the thread of the first call, and later requests must come from that
    // thread.
    static QNetworkAccessManager *red = new QNetworkAccessManager;
    return *red;
}
} // namespace

std::optional<qint64> anioComoNumero(const QString &anio)
{
    // Compiled once, before any use: the order upload reads years on several
    // threads at once, and a pattern compiled on first use is not safe for that.
    static const QRegularExpression entero = [] {
        QRegularExpression r(QStringLiteral("^[+-]?[0-9]+$"));
        r.optimize();
        return r;
    }();
    // The whole text must be an optional sign and ASCII digits: "2019" passes, "2019-20" and an
    // empty text do not. A run of digits too long for qint64 passes here and fails in the
    // conversion below.
    if (!entero.match(anio).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = anio.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

// Leaves out empty texts and a year that is not a whole number; desdeServidor reads an absent key
// as empty in turn. The VIN is not in the body, since the request path carries it.
QJsonObject cuerpoVehiculo(const Vehiculo &v)
{
    QJsonObject o;
    const std::pair<const char *, const QString *> textos[] = {
        {"marca", &v.marca},           {"modelo", &v.modelo},           {"version", &v.version},
        {"motor", &v.motor},           {"transmision", &v.transmision}, {"carroceria", &v.carroceria},
        {"combustible", &v.combustible}, {"color", &v.color},           {"placas", &v.placas}};
    for (const auto &[clave, valor] : textos)
        if (!valor->isEmpty())
            o.insert(QLatin1String(clave), *valor);
    if (const auto anio = anioComoNumero(v.anio))
        o.insert(QStringLiteral("anio"), *anio);
    return o;
}

QString direccionDecodificador()
{
    const QString guardada = QSettings().value(QLatin1String(kClaveDecodificador)).toString();
    return guardada.isEmpty() ? kDecodificadorPublico : guardada;
}

// An empty address removes the key, which brings the public decoder back. The address is not
// checked here: consultarNHTSA tests it on each lookup and answers none if it refuses it.
void establecerDireccionDecodificador(const QString &direccion)
{
    protegerAjustesGenerales();
    QSettings ajustes;
    if (direccion.isEmpty())
        ajustes.remove(QLatin1String(kClaveDecodificador));
    else
        ajustes.setValue(QLatin1String(kClaveDecodificador), direccion);
}

std::optional<DatosVehiculo> leerResultadoNHTSA(const QJsonObject &r)
{
    auto valor = [&](const char *clave) { return sinBlancos(r.value(QLatin1String(clave)).toString()); };
    // The make decides whether there is a result at all: without one the other fields are ignored
    // and the answer is none.
    const QString marca = valor("Make");
    if (marca.isEmpty())
        return std::nullopt;
    DatosVehiculo d;
    d.fuente = DatosVehiculo::Fuente::decodificador;
    // The C locale reads "2.0" with a decimal point whatever the system's language, and a text
    // with group separators such as "2,000" is rejected, not read as two thousand.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double litros = c.toDouble(valor("DisplacementL"), &ok);
    if (ok && std::isfinite(litros)) {
        // One decimal is kept: "1.998" with 4 cylinders gives "2.0 L 4 cil.". The cylinders are
        // added only when the displacement could be read.
        d.motor = QString::asprintf("%.1f L", litros);
        const QString cilindros = valor("EngineCylinders");
        if (!cilindros.isEmpty())
            d.motor += QLatin1Char(' ') + cilindros + QStringLiteral(" cil.");
    }
    d.version = valor("Trim");
    if (d.version.isEmpty())
        d.version = valor("Series");
    d.marca = capitalizar(marca);
    d.modelo = valor("Model");
    d.anio = valor("ModelYear");
    // "Automated Manual" stands before "Manual", which it contains; in the other order an
    // automated gearbox would be shown as a plain manual.
    d.transmision = traducir(valor("TransmissionStyle"), {{"Continuously Variable", "Automática CVT"},
                                                          {"Dual-Clutch", "Automática doble embrague"},
                                                          {"Automated Manual", "Manual automatizada"},
                                                          {"Manual", "Manual"},
                                                          {"Automatic", "Automática"}});
    // "Minivan" stands before "Van" because the search ignores case and would find "van" inside
    // it.
    d.carroceria = traducir(valor("BodyClass"), {{"Sedan", "Sedán"},
                                                 {"Hatchback", "Hatchback"},
                                                 {"Sport Utility", "SUV"},
                                                 {"Pickup", "Pick-up"},
                                                 {"Minivan", "Minivan"},
                                                 {"Van", "Van"},
                                                 {"Coupe", "Coupé"},
                                                 {"Convertible", "Convertible"},
                                                 {"Wagon", "Vagoneta"},
                                                 {"Crossover", "Crossover"}});
    d.combustible = traducir(valor("FuelTypePrimary"), {{"Gasoline", "Gasolina"},
                                                        {"Diesel", "Diésel"},
                                                        {"Electric", "Eléctrico"},
                                                        {"Hybrid", "Híbrido"},
                                                        {"Flexible", "Flex"}});
    return d;
}

QCoro::Task<std::optional<DatosVehiculo>> consultarNHTSA(QString vin)
{
    // Only a complete normalised VIN enters the address.
    if (!vinCompleto(vin))
        co_return std::nullopt;
    const QUrl base(direccionDecodificador());
    if (!base.isValid() || base.host().isEmpty() || !Servidor::direccionSegura(base))
        co_return std::nullopt;
    // Keeps the scheme and authority of the configured address; a path or query written there is
    // dropped before the decoder's own path is added.
    QString texto = base.toString(QUrl::FullyEncoded | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QUrl url(texto + QStringLiteral("/api/vehicles/DecodeVinValues/") + vin + QStringLiteral("?format=json"),
                   QUrl::StrictMode);
    if (!url.isValid())
        co_return std::nullopt;
    // A request of its own: none of the workshop's headers or keys.
    QNetworkRequest peticion(url);
    // Redirects are followed, except from https to http.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = redPublica().get(peticion);
    const LimitesPeticion limites{Servidor::kTiempoJsonMs, kTopeRespuestaNHTSA};
    const QPair<int, QByteArray> respuesta = co_await completarPeticion(reply, limites);
    // The status is not looked at: the body says everything.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(respuesta.second, &error);
    const QJsonValue resultados = doc.object().value(QStringLiteral("Results"));
    // Readable means an object whose "Results" is an array of objects holding only strings or
    // nulls; one number makes the whole reply unreadable and throws. An empty array is readable
    // and means that nothing was found.
    bool legible = error.error == QJsonParseError::NoError && doc.isObject() && resultados.isArray();
    const QJsonArray lista = resultados.toArray();
    for (qsizetype i = 0; legible && i < lista.size(); ++i) {
        legible = lista.at(i).isObject();
        const QJsonObject o = lista.at(i).toObject();
        for (auto v = o.constBegin(); legible && v != o.constEnd(); ++v)
            legible = v.value().isString() || v.value().isNull();
    }
    if (!legible)
        throw ErrorServidor(ErrorServidor::Tipo::servidor,
                            QStringLiteral("La respuesta del decodificador de VIN no se pudo leer."));
    if (lista.isEmpty())
        co_return std::nullopt;
    co_return leerResultadoNHTSA(lista.first().toObject());
}

QCoro::Task<std::optional<DatosVehiculo>> buscar(QString vin, AlmacenTaller *almacen)
{
    QPointer<AlmacenTaller> guardia(almacen);
    if (guardia) {
        try {
            if (const std::optional<Vehiculo> fila = guardia->vehiculo(vin))
                co_return desdeFila(*fila);
        } catch (const ErrorTaller &) {
            // unreadable: as if the catalogue did not hold it
        }
    }
    Servidor &servidor = Servidor::shared();
    if (servidor.configurado() && vinCompleto(vin)) {
        // Declared outside the try so that the decoder can be asked after it: co_await is not
        // allowed inside a catch block. A failed request and an unreadable row both leave it
        // empty.
        std::optional<DatosVehiculo> delServidor;
        try {
            const QString ruta = QStringLiteral("taller/vehiculos/") + Servidor::segmento(vin);
            const QList<QPair<QString, QString>> sinConsulta;
            const QJsonValue fila = co_await servidor.obtener(ruta, sinConsulta);
            delServidor = desdeServidor(fila);
        } catch (...) {
            // any failure there: the decoder is asked
        }
        if (delServidor)
            co_return delServidor;
    }
    // Not caught here, so an unreadable decoder reply reaches the caller as ErrorServidor, unlike
    // failures of the two earlier sources.
    co_return co_await consultarNHTSA(vin);
}

void guardar(const DatosVehiculo &datos, const QString &vin, AlmacenTaller &almacen)
{
    Vehiculo v;
    v.vin = vin;
    v.marca = datos.marca;
    v.modelo = datos.modelo;
    v.anio = datos.anio;
    v.version = datos.version;
    v.motor = datos.motor;
    v.transmision = datos.transmision;
    v.carroceria = datos.carroceria;
    v.combustible = datos.combustible;
    v.color = datos.color;
    v.placas = datos.placas;
    // Goes back to marcarVehiculoSubido after the upload to say which version of the row was sent.
    // The source in datos.fuente is not copied, so a later local find reports historial.
    v.actualizado = QDateTime::currentDateTimeUtc();
    v.pendienteSubir = true;
    try {
        almacen.guardar(v);
    } catch (const ErrorTaller &) {
        // the upload pass starts all the same
    }
    // Not awaited: the task runs up to its first suspension and goes on by itself after this
    // returns, so the caller learns nothing of the upload's result.
    subirPendientes(&almacen);
}

QCoro::Task<> subirPendientes(AlmacenTaller *almacen)
{
    QPointer<AlmacenTaller> guardia(almacen);
    Servidor &servidor = Servidor::shared();
    if (!guardia || !servidor.configurado())
        co_return;
    // Noted before the first request and compared after each one, so rows of this session are not
    // marked once another has begun.
    const quint64 sesion = Sesion::shared().generacion();
    QList<Vehiculo> pendientes;
    try {
        pendientes = guardia->vehiculosPorSubir();
    } catch (const ErrorTaller &) {
        co_return;
    }
    for (const Vehiculo &v : pendientes) {
        const QString ruta = QStringLiteral("taller/vehiculos/") + Servidor::segmento(v.vin);
        const std::optional<QByteArray> cuerpo = QJsonDocument(cuerpoVehiculo(v)).toJson(QJsonDocument::Compact);
        try {
            const QList<QPair<QString, QString>> sinConsulta;
            co_await servidor.enviar(QStringLiteral("PUT"), ruta, sinConsulta, cuerpo);
        } catch (...) {
            co_return; // this row and the later ones wait for the next pass
        }
        // The store closed, or another workshop signed in, while the request ran.
        if (!guardia || Sesion::shared().generacion() != sesion)
            co_return;
        // A row that cannot be marked does not end the pass; the next one is still sent.
        try {
            guardia->marcarVehiculoSubido(v.vin, v.actualizado);
        } catch (const ErrorTaller &) {
        }
    }
}

} // namespace BuscadorVIN
} // namespace Varteko
