// Demo catalogue (brand → model → year → version), sheet completion and ad
// reading; the entry point also registers branding, inbox, workshop history
// and expenses.

#include "CatalogoDemoInterno.h"
#include "ServidorDemo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtEndian>

#include <array>
#include <memory>
#include <optional>

namespace catalogo_demo {

// Answers the catalogue routes of the demo server from a fixed table of brands, models and
// versions. Registration turns the table into ready-made answers for the pickers, while sheet
// completion and ad reading run for each request: both settle on an Ubicacion, which derivadosDe
// turns into vehicle data and resolucion into the reply. Identifiers are computed from the table
// on every use, so lookups rebuild and compare them instead of keeping an index. The helpers at
// the top shape answers, dates and small PNG images. registrarCatalogoDemo is the way in and must
// run before the server can answer these routes.
QByteArray json(const QJsonValue &valor)
{
    // QJsonDocument takes only an array or an object at its root. Any other value, such as a text
    // or null, ends up as an empty object.
    if (valor.isArray())
        return QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact);
}

RespuestaPrueba ok(const QJsonValue &valor, int status)
{
    return RespuestaPrueba::json(json(valor), status);
}

// Errors carry their text under "message", so a client can read every failure made here in the
// same way.
RespuestaPrueba error(int status, const QString &mensaje)
{
    return RespuestaPrueba::json(json(QJsonObject{{"message", mensaje}}), status);
}

// Rebuilds the address under which the client reached the server, port included, from its Host
// header. Links built on it then work for that client; without the header it falls back to the
// local machine with no port.
QString origen(const PeticionGrabada &p)
{
    const QByteArray host = p.header("Host");
    return QStringLiteral("http://") + (host.isEmpty() ? QStringLiteral("127.0.0.1") : QString::fromLatin1(host));
}

// Converts to UTC before formatting, because the Z added at the end declares UTC: 12:30 at six
// hours behind is written T18:30:00.000Z. Milliseconds always take three digits.
QString fechaIso(const QDateTime &fecha)
{
    return fecha.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

namespace {
// The CRC-32 that PNG asks for, one byte at a time through a table. The register starts with all
// bits set and is inverted at the end, so empty data gives 0.
quint32 crc32(const QByteArray &datos)
{
    // Built on the first call and kept for later ones; initialising a local static is thread-safe
    // in C++.
    static const auto tabla = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            // Runs the eight bits of one byte value through the reflected polynomial: shift right,
            // and XOR when the bit that falls out is 1.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : datos)
        c = tabla[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Builds one PNG chunk: length, four-letter type, data and checksum. tipo must have at least four
// characters, as exactly four are read. A chunk without data, like IEND, takes 12 bytes.
QByteArray bloque(const char *tipo, const QByteArray &datos)
{
    QByteArray b(4, '\0');
    // The length counts the data alone, without type or checksum, and PNG wants its integers in
    // big-endian order whatever the machine uses.
    qToBigEndian<quint32>(quint32(datos.size()), b.data());
    // Type and data are joined first because the checksum covers both, but not the length.
    const QByteArray cuerpo = QByteArray(tipo, 4) + datos;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(cuerpo), crc.data());
    return b + cuerpo + crc;
}
} // namespace

// Writes an uncomplicated truecolour PNG without an image library. pixel is called once per point,
// row by row from the top left; both sides must be greater than zero, since PNG does not allow an
// empty image.
QByteArray png(int ancho, int alto, const std::function<Rgb(int x, int y)> &pixel)
{
    // The last three of the 13 bytes stay 0: standard compression, standard filtering and no
    // interlacing.
    QByteArray cabecera(13, '\0');
    qToBigEndian<quint32>(quint32(ancho), cabecera.data());
    qToBigEndian<quint32>(quint32(alto), cabecera.data() + 4);
    cabecera[8] = 8; // bits per channel
    cabecera[9] = 2; // RGB
    QByteArray filas;
    // Each row takes three bytes per pixel plus one for its filter, so a 2 × 2 image needs (2 × 3
    // + 1) × 2 = 14 bytes.
    filas.reserve((ancho * 3 + 1) * alto);
    for (int y = 0; y < alto; ++y) {
        filas.append('\0'); // no filter
        for (int x = 0; x < ancho; ++x) {
            const Rgb c = pixel(x, y);
            filas.append(char(c.r)).append(char(c.g)).append(char(c.b));
        }
    }
    // qCompress gives a zlib stream behind a 4-byte length.
    const QByteArray zlib = qCompress(filas, 6).mid(4);
    // The signature is given with its length of 8. The order of the chunks is fixed too: header
    // first, IEND last.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + bloque("IHDR", cabecera) + bloque("IDAT", zlib)
        + bloque("IEND", {});
}

namespace {

// One trim of a model. Its name goes into the identifier as well as the picker, so renaming a
// version also changes its id.
struct VersionDemo
{
    const char *nombre;
    // Displacement alone, without a unit; derivadosDe adds the "L" for the form.
    const char *motor;
    const char *transmision;
    int cilindros;
    const char *rendimiento;
};

// A model and what all its versions share. Texts are UTF-8 literals, so those with accents have to
// go through QString::fromUtf8.
struct ModeloDemo
{
    const char *codigo; // the model's part of every identifier: "mod-versa", "anio-versa-2020", "ver-versa-advance"
    const char *nombre;
    const char *carroceria;
    int puertas;
    int pasajeros;
    // First and last model year, both included: registrarCatalogo makes one set of answers for
    // each, and resolverAnuncio rejects years outside them.
    int desde;
    int hasta;
    const char *combustible;
    QList<VersionDemo> versiones;
};

// A brand with its models. Its id comes from the name, while a model's comes from a separate code.
struct MarcaDemo
{
    const char *nombre;
    QStringList alias; // misspellings and short names found in ads
    QList<ModeloDemo> modelos;
};

// The identifiers match the models and versions of the demo inventory, so a
// demo vehicle's model and version are found in the catalogue pickers.
const QList<MarcaDemo> &catalogo()
{
    // Built once and never changed, so an Ubicacion can keep plain pointers into it for the life
    // of the program. The order matters: ad reading stops at the first brand or model that fits.
    static const QList<MarcaDemo> marcas{
        {"Nissan",
         {"nisan", "nissn"},
         {{"versa", "Versa", "Sedán", 4, 5, 2017, 2024, "GASOLINA",
           {{"Sense", "1.6", "MANUAL", 4, "16.8 km/l"},
            {"Advance", "1.6", "AUTOMATICA", 4, "16.1 km/l"},
            {"Exclusive", "1.6", "CVT", 4, "17.3 km/l"}}},
          {"sentra", "Sentra", "Sedán", 4, 5, 2018, 2024, "GASOLINA",
           {{"Sense", "2.0", "CVT", 4, "15.4 km/l"}, {"Advance", "2.0", "CVT", 4, "15.2 km/l"},
            {"SR", "2.0", "CVT", 4, "14.8 km/l"}}},
          {"march", "March", "Hatchback", 5, 5, 2017, 2021, "GASOLINA",
           {{"Sense", "1.6", "MANUAL", 4, "16.3 km/l"}, {"Advance", "1.6", "CVT", 4, "16.9 km/l"}}},
          {"kicks", "Kicks", "SUV", 5, 5, 2017, 2024, "GASOLINA",
           {{"Sense", "1.6", "CVT", 4, "16.1 km/l"}, {"Advance", "1.6", "CVT", 4, "16.0 km/l"},
            {"Exclusive", "1.6", "CVT", 4, "15.8 km/l"}}},
          {"np300", "NP300 Frontier", "Pick-up", 4, 5, 2017, 2024, "DIESEL",
           {{"Chasis Cabina", "2.5", "MANUAL", 4, "12.1 km/l"}, {"Doble Cabina SE", "2.5", "MANUAL", 4, "11.6 km/l"},
            {"LE", "2.5", "AUTOMATICA", 4, "11.2 km/l"}}}}},
        {"Chevrolet",
         {"chevy", "chevrolt", "chebrolet"},
         {{"aveo", "Aveo", "Sedán", 4, 5, 2018, 2024, "GASOLINA",
           {{"LS", "1.5", "MANUAL", 4, "17.0 km/l"}, {"LT", "1.5", "MANUAL", 4, "16.6 km/l"},
            {"LTZ", "1.5", "AUTOMATICA", 4, "15.8 km/l"}}},
          {"onix", "Onix", "Sedán", 4, 5, 2021, 2024, "GASOLINA",
           {{"LT", "1.2", "MANUAL", 3, "18.5 km/l"}, {"Premier", "1.2", "AUTOMATICA", 3, "17.9 km/l"}}},
          {"tracker", "Tracker", "SUV", 5, 5, 2021, 2024, "GASOLINA",
           {{"LS", "1.2", "MANUAL", 3, "16.4 km/l"}, {"Premier", "1.2", "AUTOMATICA", 3, "15.5 km/l"}}},
          {"silverado", "Silverado", "Pick-up", 4, 5, 2017, 2024, "GASOLINA",
           {{"WT", "5.3", "AUTOMATICA", 8, "7.9 km/l"}, {"LT", "5.3", "AUTOMATICA", 8, "7.7 km/l"},
            {"RST", "5.3", "AUTOMATICA", 8, "7.5 km/l"}}}}},
        {"Volkswagen",
         {"vw", "volks", "wolkswagen", "volkswagon"},
         {{"jetta", "Jetta", "Sedán", 4, 5, 2017, 2024, "GASOLINA",
           {{"Trendline", "1.4", "MANUAL", 4, "16.2 km/l"}, {"Comfortline", "1.4", "AUTOMATICA", 4, "15.6 km/l"},
            {"Highline", "1.4", "AUTOMATICA", 4, "15.4 km/l"}, {"GLI", "2.0", "DOBLE_EMBRAGUE", 4, "13.1 km/l"}}},
          {"vento", "Vento", "Sedán", 4, 5, 2017, 2022, "GASOLINA",
           {{"Starline", "1.6", "MANUAL", 4, "15.9 km/l"}, {"Comfortline", "1.6", "MANUAL", 4, "15.7 km/l"},
            {"Highline", "1.6", "AUTOMATICA", 4, "14.7 km/l"}}},
          {"tiguan", "Tiguan", "SUV", 5, 7, 2017, 2024, "GASOLINA",
           {{"Trendline Plus", "1.4", "DOBLE_EMBRAGUE", 4, "13.4 km/l"},
            {"Comfortline", "1.4", "AUTOMATICA", 4, "13.1 km/l"}, {"R-Line", "2.0", "DOBLE_EMBRAGUE", 4, "11.9 km/l"}}}}},
        {"Toyota",
         {"toyta", "toyora"},
         {{"corolla", "Corolla", "Sedán", 4, 5, 2017, 2024, "GASOLINA",
           {{"Base", "1.8", "CVT", 4, "16.3 km/l"}, {"LE", "1.8", "CVT", 4, "16.1 km/l"},
            {"SE", "2.0", "CVT", 4, "15.7 km/l"}, {"Híbrido", "1.8", "CVT", 4, "24.6 km/l"}}},
          {"yaris", "Yaris", "Sedán", 4, 5, 2017, 2023, "GASOLINA",
           {{"Core", "1.5", "MANUAL", 4, "18.7 km/l"}, {"S", "1.5", "CVT", 4, "19.2 km/l"}}},
          {"rav4", "RAV4", "SUV", 5, 5, 2017, 2024, "GASOLINA",
           {{"LE", "2.5", "AUTOMATICA", 4, "14.4 km/l"}, {"XLE", "2.5", "AUTOMATICA", 4, "14.2 km/l"},
            {"Limited", "2.5", "AUTOMATICA", 4, "13.8 km/l"}}},
          {"hilux", "Hilux", "Pick-up", 4, 5, 2017, 2024, "DIESEL",
           {{"Chasis Cabina", "2.7", "MANUAL", 4, "9.8 km/l"}, {"SR", "2.8", "MANUAL", 4, "11.4 km/l"},
            {"SRV", "2.8", "AUTOMATICA", 4, "10.9 km/l"}}}}},
        {"Honda",
         {"hona"},
         {{"civic", "Civic", "Sedán", 4, 5, 2017, 2024, "GASOLINA",
           {{"i Style", "2.0", "CVT", 4, "15.9 km/l"}, {"Touring", "1.5", "CVT", 4, "16.4 km/l"}}},
          {"city", "City", "Sedán", 4, 5, 2018, 2024, "GASOLINA",
           {{"LX", "1.5", "MANUAL", 4, "17.6 km/l"}, {"Prime", "1.5", "CVT", 4, "17.9 km/l"}}},
          {"hrv", "HR-V", "SUV", 5, 5, 2017, 2024, "GASOLINA",
           {{"Uniq", "1.8", "CVT", 4, "14.7 km/l"}, {"Touring", "1.5", "CVT", 4, "15.1 km/l"}}},
          {"crv", "CR-V", "SUV", 5, 5, 2017, 2024, "GASOLINA",
           {{"EX", "1.5", "CVT", 4, "13.9 km/l"}, {"Turbo Plus", "1.5", "CVT", 4, "13.7 km/l"},
            {"Touring", "1.5", "CVT", 4, "13.6 km/l"}}}}},
        {"Mazda",
         {"masda"},
         {{"mazda2", "2", "Hatchback", 5, 5, 2017, 2024, "GASOLINA",
           {{"i", "1.5", "MANUAL", 4, "17.9 km/l"}, {"i Grand Touring", "1.5", "AUTOMATICA", 4, "17.4 km/l"}}},
          {"mazda3", "3", "Sedán", 4, 5, 2017, 2024, "GASOLINA",
           {{"i Sport", "2.5", "AUTOMATICA", 4, "14.9 km/l"}, {"i Touring", "2.5", "AUTOMATICA", 4, "14.6 km/l"},
            {"s Grand Touring", "2.5", "AUTOMATICA", 4, "14.3 km/l"}}},
          {"cx5", "CX-5", "SUV", 5, 5, 2017, 2024, "GASOLINA",
           {{"i Sport", "2.5", "AUTOMATICA", 4, "13.4 km/l"}, {"i Grand Touring", "2.5", "AUTOMATICA", 4, "13.1 km/l"},
            {"Signature", "2.5", "AUTOMATICA", 4, "12.8 km/l"}}}}},
        {"Kia",
         {"kya"},
         {{"rio", "Rio", "Sedán", 4, 5, 2018, 2024, "GASOLINA",
           {{"L", "1.6", "MANUAL", 4, "17.1 km/l"}, {"LX", "1.6", "AUTOMATICA", 4, "16.5 km/l"},
            {"EX", "1.6", "AUTOMATICA", 4, "16.2 km/l"}}},
          {"forte", "Forte", "Sedán", 4, 5, 2019, 2024, "GASOLINA",
           {{"LX", "2.0", "CVT", 4, "15.8 km/l"}, {"GT", "1.6", "DOBLE_EMBRAGUE", 4, "13.2 km/l"}}},
          {"seltos", "Seltos", "SUV", 5, 5, 2020, 2024, "GASOLINA",
           {{"LX", "1.6", "CVT", 4, "15.6 km/l"}, {"EX", "1.6", "CVT", 4, "15.3 km/l"},
            {"SX", "1.4", "DOBLE_EMBRAGUE", 4, "14.1 km/l"}}}}},
        {"Ford",
         {"frod"},
         {{"figo", "Figo", "Hatchback", 5, 5, 2017, 2021, "GASOLINA",
           {{"Impulse", "1.5", "MANUAL", 4, "16.9 km/l"}, {"Energy", "1.5", "MANUAL", 4, "16.5 km/l"}}},
          {"ranger", "Ranger", "Pick-up", 4, 5, 2017, 2024, "DIESEL",
           {{"XL", "2.2", "MANUAL", 4, "11.8 km/l"}, {"XLT", "2.0", "AUTOMATICA", 4, "11.1 km/l"}}},
          {"lobo", "Lobo", "Pick-up", 4, 5, 2017, 2024, "GASOLINA",
           {{"XLT", "3.5", "AUTOMATICA", 6, "8.9 km/l"}, {"Lariat", "3.5", "AUTOMATICA", 6, "8.6 km/l"}}}}},
        {"Hyundai",
         {"hyundia", "hiunday"},
         {{"creta", "Creta", "SUV", 5, 5, 2017, 2024, "GASOLINA",
           {{"GLS", "1.6", "AUTOMATICA", 4, "14.8 km/l"}, {"Limited", "1.6", "AUTOMATICA", 4, "14.5 km/l"}}}}},
    };
    return marcas;
}

// Splits accented letters into letter and mark, drops the marks, then turns each run of other
// characters into one hyphen. A text that starts or ends with a symbol keeps a hyphen there.
QString slug(const QString &texto)
{
    QString r = texto.normalized(QString::NormalizationForm_D).toLower();
    r.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
    r.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return r;
}

// Text without accents, in lower case, for matching ads.
QString plano(const QString &texto)
{
    QString r = texto.normalized(QString::NormalizationForm_D).toLower();
    r.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
    return r;
}

// How an ad names a model: a model named by a figure alone ("3") is written
// after its brand ("Mazda 3"), so that a bare number of an ad is not taken for it.
QString nombreEnAnuncio(const MarcaDemo &m, const ModeloDemo &mo)
{
    const QString nombre = QString::fromUtf8(mo.nombre);
    static const QRegularExpression cifras(QStringLiteral("^\\d+$"));
    return cifras.match(nombre).hasMatch() ? QString::fromUtf8(m.nombre) + QLatin1Char(' ') + nombre : nombre;
}

QString idMarca(const MarcaDemo &m)
{
    return QStringLiteral("mar-") + slug(QString::fromUtf8(m.nombre));
}
// Uses the code as it stands, without slug, so codes must be written in the table in their final
// form.
QString idModelo(const ModeloDemo &mo)
{
    return QStringLiteral("mod-") + QLatin1String(mo.codigo);
}
QString idAnio(const ModeloDemo &mo, int anio)
{
    return QStringLiteral("anio-%1-%2").arg(QLatin1String(mo.codigo)).arg(anio);
}
// One version identifier for every year of the model, as the inventory writes it.
QString idVersion(const ModeloDemo &mo, const VersionDemo &v)
{
    // Only spaces become hyphens and accents stay, unlike in slug: "Doble Cabina SE" ends as
    // "doble-cabina-se" and "Híbrido" as "híbrido". Changing this would part the ids from those of
    // the inventory.
    return QStringLiteral("ver-%1-%2")
        .arg(QLatin1String(mo.codigo), QString::fromUtf8(v.nombre).toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
}

// The id and name pair used for brands, models and versions alike, both in pickers and in resolved
// answers.
QJsonObject ref(const QString &id, const char *nombre)
{
    return {{"id", id}, {"nombre", QString::fromUtf8(nombre)}};
}

// Where a version or model id points in the catalogue.
struct Ubicacion
{
    // These pointers do not own anything; they point into the static catalogue, and null means
    // that the part is not known.
    const MarcaDemo *marca = nullptr;
    const ModeloDemo *modelo = nullptr;
    // 0 means no year was settled, and resolucion then leaves "anio" out.
    int anio = 0;
    // Set only together with modelo: resolucion uses the model without a test when it builds the
    // version's id.
    const VersionDemo *version = nullptr;
};

// Compares the id with one rebuilt for each version in the table. The year stays 0 because a
// version id is the same for all years of its model and cannot tell which was meant.
std::optional<Ubicacion> buscarVersion(const QString &id)
{
    for (const auto &m : catalogo())
        for (const auto &mo : m.modelos)
            for (const auto &v : mo.versiones)
                if (idVersion(mo, v) == id)
                    return Ubicacion{&m, &mo, 0, &v};
    return std::nullopt;
}

std::optional<Ubicacion> buscarModelo(const QString &id)
{
    for (const auto &m : catalogo())
        for (const auto &mo : m.modelos)
            if (idModelo(mo) == id)
                return Ubicacion{&m, &mo, 0, nullptr};
    return std::nullopt;
}

// Adds the model's data and then the version's, each only if known, so an empty Ubicacion gives an
// empty object and a model alone gives no engine or gearbox.
QJsonObject derivadosDe(const Ubicacion &u)
{
    QJsonObject d;
    if (u.modelo) {
        d.insert("carroceria", QString::fromUtf8(u.modelo->carroceria));
        d.insert("puertas", u.modelo->puertas);
        d.insert("pasajeros", u.modelo->pasajeros);
        d.insert("combustible", QString::fromUtf8(u.modelo->combustible));
    }
    if (u.version) {
        // The engine as a form writes it ("1.6L"); the version lists give its displacement alone.
        d.insert("motor", QString::fromUtf8(u.version->motor) + QLatin1Char('L'));
        d.insert("cilindros", u.version->cilindros);
        d.insert("transmision", QString::fromUtf8(u.version->transmision));
        d.insert("rendimiento", QString::fromUtf8(u.version->rendimiento));
    }
    return d;
}

// Parts that were not found are left out rather than sent as null, whereas "alternativas" and
// "derivados" are present in every reply, even when empty.
QJsonObject resolucion(const Ubicacion &u, const QJsonObject &derivados, const QJsonArray &marcasAlternas,
                       const QJsonArray &versionesAlternas)
{
    QJsonObject r{{"alternativas", QJsonObject{{"marcas", marcasAlternas}, {"versiones", versionesAlternas}}},
                  {"derivados", derivados}};
    if (u.marca)
        r.insert("marca", ref(idMarca(*u.marca), u.marca->nombre));
    if (u.modelo)
        r.insert("modelo", ref(idModelo(*u.modelo), u.modelo->nombre));
    if (u.modelo && u.anio)
        r.insert("anio", QJsonObject{{"id", idAnio(*u.modelo, u.anio)}, {"anio", u.anio}});
    if (u.version)
        r.insert("version", ref(idVersion(*u.modelo, *u.version), u.version->nombre));
    return r;
}

// Tries the version first because it settles the model too. An unknown or missing version falls
// back to the model id, and when neither is found the reply is still a success, with nothing
// filled in.
RespuestaPrueba completarFicha(const PeticionGrabada &p)
{
    const QJsonObject cuerpo = p.json().toObject();
    std::optional<Ubicacion> u;
    if (const QJsonValue v = cuerpo.value("versionId"); v.isString())
        u = buscarVersion(v.toString());
    if (!u)
        if (const QJsonValue m = cuerpo.value("modeloId"); m.isString())
            u = buscarModelo(m.toString());
    return ok(resolucion(u.value_or(Ubicacion{}), u ? derivadosDe(*u) : QJsonObject{}, {}, {}));
}

// Whole-word search in the plain text of an ad; gives the word as it was written.
std::optional<QString> buscarPalabra(const QString &anuncio, const QString &anuncioPlano, const QString &palabra)
{
    // The lookarounds reject a letter, digit or underscore on either side, so "rio" is not found
    // inside "varios". The word is flattened like the ad and escaped, so a dot or a sign in a name
    // is taken literally.
    const QRegularExpression re(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(plano(palabra))
                                + QStringLiteral("(?![\\w])"));
    const auto m = re.match(anuncioPlano);
    if (!m.hasMatch())
        return std::nullopt;
    // A position in the flattened text is used on the original, which relies on both having the
    // same length: a composed "é" becomes a single "e".
    return anuncio.mid(m.capturedStart(), m.capturedLength());
}

// Reads a price written as "$185,000" or "$ 179 mil".
std::optional<double> leerPrecio(const QString &texto)
{
    // Expects the bare figure, as the caller's pattern captures it: "185,000" gives 185000. A "$"
    // or "mil" left in would make the conversion fail and return nothing; the caller multiplies by
    // 1000 itself.
    QString digitos = texto;
    digitos.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool ok = false;
    const double valor = digitos.toDouble(&ok);
    return ok ? std::optional(valor) : std::nullopt;
}

// Settles brand, model, year and version in that order, as each step narrows the next. Whatever it
// cannot settle becomes a warning or a list of alternatives, not an error; the one refusal is for
// a missing text.
RespuestaPrueba resolverAnuncio(const PeticionGrabada &p)
{
    const QJsonObject cuerpo = p.json().toObject();
    // Only the type is checked. An empty text passes and comes back with warnings and the full
    // list of brands.
    if (!cuerpo.value("texto").isString())
        return error(400, QStringLiteral("Falta el texto del anuncio."));
    const QString anuncio = cuerpo.value("texto").toString();
    const QString textoPlano = plano(anuncio);

    Ubicacion u;
    QJsonArray correcciones;
    QStringList advertencias;

    // Brand by name or by a known misspelling.
    for (const auto &m : catalogo()) {
        // The proper name is tried before the aliases of the same brand. With two brands in one
        // ad, the one earlier in the table wins, not the one written first.
        if (buscarPalabra(anuncio, textoPlano, QString::fromUtf8(m.nombre))) {
            u.marca = &m;
            break;
        }
        for (const QString &alias : m.alias) {
            if (const auto escrito = buscarPalabra(anuncio, textoPlano, alias)) {
                u.marca = &m;
                // These three are accepted short names, so they identify the brand without being
                // reported as a mistake. Any other alias is returned as written, next to the right
                // spelling.
                if (alias != QLatin1String("vw") && alias != QLatin1String("chevy") && alias != QLatin1String("volks"))
                    correcciones.append(QJsonObject{
                        {"campo", "marca"}, {"escrito", *escrito}, {"corregido", QString::fromUtf8(m.nombre)}});
                break;
            }
        }
        // The break above leaves only the alias loop; this one stops the search through brands.
        if (u.marca)
            break;
    }
    // Model within the brand, or anywhere when the brand was not named.
    for (const auto &m : catalogo()) {
        if (u.marca && u.marca != &m)
            continue;
        for (const auto &mo : m.modelos)
            if (buscarPalabra(anuncio, textoPlano, nombreEnAnuncio(m, mo))) {
                // The warning has to come before the assignment below, which would hide that the
                // ad never named the brand.
                if (!u.marca)
                    advertencias << QStringLiteral("La marca se dedujo del modelo.");
                u.marca = &m;
                u.modelo = &mo;
                break;
            }
        if (u.modelo)
            break;
    }

    // Year: the one the application read, else the first plausible one in the text.
    int anio = cuerpo.value("anio").toInt(0);
    if (!anio) {
        // Accepts 1980 to 2049. The digit checks on both sides keep it from taking four figures
        // out of a longer number such as 120205.
        const auto m = QRegularExpression(QStringLiteral("(?<!\\d)(19[89]\\d|20[0-4]\\d)(?!\\d)")).match(textoPlano);
        if (m.hasMatch())
            anio = m.captured(1).toInt();
    }
    // A year outside the model's range is reported and dropped: for a model sold from 2017 to
    // 2021, 2023 leaves u.anio at 0, which also skips the version search. A year without a model
    // is neither used nor reported.
    if (u.modelo && anio >= u.modelo->desde && anio <= u.modelo->hasta)
        u.anio = anio;
    else if (u.modelo && anio)
        advertencias << QStringLiteral("El %1 no se vendió en %2; revisa el año.")
                            .arg(QString::fromUtf8(u.modelo->nombre))
                            .arg(anio);
    else if (!anio)
        advertencias << QStringLiteral("No se encontró el año del modelo en el anuncio.");

    QJsonArray marcasAlternas;
    QJsonArray versionesAlternas;
    std::optional<QString> versionLibre;
    // Versions are looked for only with a model and a valid year; otherwise "versiones" stays
    // empty.
    if (u.modelo && u.anio) {
        // Longest version name first, so "i Grand Touring" wins over "i".
        const VersionDemo *mejor = nullptr;
        for (const auto &v : u.modelo->versiones)
            if (buscarPalabra(anuncio, textoPlano, QString::fromUtf8(v.nombre))
                && (!mejor || qstrlen(v.nombre) > qstrlen(mejor->nombre)))
                mejor = &v;
        u.version = mejor;
        // Without a match, all the model's versions are offered, and a name written after
        // "versión" is kept as free text instead of the warning.
        if (!mejor) {
            for (const auto &v : u.modelo->versiones)
                versionesAlternas.append(ref(idVersion(*u.modelo, v), v.nombre));
            // Searches the original ad to keep capitals. It takes 2 to 30 characters, as few as
            // possible, up to punctuation, a line break or the end: "versión Sport Plus, único
            // dueño" gives "Sport Plus".
            const auto libre = QRegularExpression(QStringLiteral("versi[oó]n\\s+([\\w\\- ]{2,30}?)(?:[,.;\\n]|$)"),
                                                  QRegularExpression::CaseInsensitiveOption)
                                   .match(anuncio);
            if (libre.hasMatch())
                versionLibre = libre.captured(1).trimmed();
            else
                advertencias << QStringLiteral("No se encontró la versión; elige una de las alternativas.");
        }
    }
    // A found model has already set the brand, so this case means that neither is known. When only
    // the model is missing, the reply names the brand but offers no list of models.
    if (!u.marca) {
        for (const auto &m : catalogo())
            marcasAlternas.append(ref(idMarca(m), m.nombre));
        advertencias << QStringLiteral("No se reconoció la marca; elige una de la lista.");
    } else if (!u.modelo) {
        advertencias << QStringLiteral("No se reconoció el modelo de %1.").arg(QString::fromUtf8(u.marca->nombre));
    }

    // Starts with the catalogue's data; insert replaces an existing key, so each finding below
    // overwrites it and anything the ad leaves unsaid stays.
    QJsonObject derivados = derivadosDe(u);
    // What the ad itself says wins over the catalogue.
    if (QRegularExpression(QStringLiteral("\\b(automatic[oa]|aut\\.?)(?!\\w)")).match(textoPlano).hasMatch())
        derivados.insert("transmision", "AUTOMATICA");
    else if (QRegularExpression(QStringLiteral("\\b(estandar|manual)\\b")).match(textoPlano).hasMatch())
        derivados.insert("transmision", "MANUAL");
    if (textoPlano.contains(QLatin1String("diesel")))
        derivados.insert("combustible", "DIESEL");
    else if (textoPlano.contains(QLatin1String("hibrido")))
        derivados.insert("combustible", "HIBRIDO");
    // "mil" is optional and captured apart: "85,000 km" and "85 mil km" both give 85000.
    const auto km = QRegularExpression(QStringLiteral("(\\d[\\d,\\.]*)\\s*(mil)?\\s*(km|kms|kilometros)\\b"))
                        .match(textoPlano);
    if (km.hasMatch()) {
        QString cifra = km.captured(1);
        // Commas and dots are both taken as thousands separators, so "85.000" is read as 85000 and
        // not as 85.
        cifra.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        qint64 valor = cifra.toLongLong();
        if (!km.captured(2).isEmpty())
            valor *= 1000;
        derivados.insert("kilometraje", valor);
    }
    // Needs the "$" sign, which keeps years, mileages and telephone numbers from being taken for
    // prices.
    const QRegularExpression rePrecio(QStringLiteral("\\$\\s?(\\d[\\d,]*(?:\\.\\d{1,2})?)\\s*(mil)?"));
    QList<double> precios;
    for (auto it = rePrecio.globalMatch(textoPlano); it.hasNext();) {
        const auto m = it.next();
        // Prices are kept in the order written: "$185,000" gives 185000 and "$179 mil" gives 179 ×
        // 1000 = 179000.
        if (auto valor = leerPrecio(m.captured(1)))
            precios << (*valor) * (m.captured(2).isEmpty() ? 1 : 1000);
    }
    if (!precios.isEmpty())
        derivados.insert("precioLista", precios.first());
    // The second price is an offer only if it is lower than the first: 185000 followed by 179000
    // gives both, while the reverse order leaves just the list price.
    if (precios.size() > 1 && precios[1] < precios[0])
        derivados.insert("precioOferta", precios[1]);
    // Goes by the order of this list, so an ad naming two colours gives the one that comes first
    // here.
    for (const char *color : {"blanco", "negro", "gris", "plata", "rojo", "azul", "arena", "vino", "cafe"}) {
        if (buscarPalabra(anuncio, textoPlano, QString::fromLatin1(color))) {
            QString c = QString::fromLatin1(color);
            c[0] = c[0].toUpper();
            // The search runs on text without accents, so the one in "Café" has to be put back for
            // the answer.
            derivados.insert("color", c == QLatin1String("Cafe") ? QStringLiteral("Café") : c);
            break;
        }
    }
    // The first phrase that fits wins: an ad with both "factura original" and "aseguradora" is
    // marked Original.
    if (textoPlano.contains(QLatin1String("factura original")))
        derivados.insert("tipoFactura", "Original");
    else if (textoPlano.contains(QLatin1String("refacturado")))
        derivados.insert("tipoFactura", "Refacturado");
    else if (textoPlano.contains(QLatin1String("aseguradora")))
        derivados.insert("tipoFactura", "Aseguradora");

    QJsonObject r = resolucion(u, derivados, marcasAlternas, versionesAlternas);
    // Present only when no catalogue version matched, so it does not appear beside a resolved
    // version. Corrections and warnings, in contrast, are sent even when empty.
    if (versionLibre)
        r.insert("versionLibre", *versionLibre);
    r.insert("correcciones", correcciones);
    r.insert("advertencias", QJsonArray::fromStringList(advertencias));
    return ok(r);
}

// Walks the table once and registers an answer at every level, each list being complete before its
// route is added. These answers are fixed from then on; only the two POST routes compute theirs on
// request.
void registrarCatalogo(ServidorPrueba &s)
{
    QJsonArray marcas;
    for (const auto &m : catalogo()) {
        marcas.append(ref(idMarca(m), m.nombre));
        QJsonArray modelos;
        for (const auto &mo : m.modelos) {
            modelos.append(ref(idModelo(mo), mo.nombre));
            QJsonArray anios;
            // Newest year first, which is the order the picker receives. A model sold from 2017 to
            // 2024 gets eight version routes.
            for (int a = mo.hasta; a >= mo.desde; --a) {
                anios.append(QJsonObject{{"id", idAnio(mo, a)}, {"anio", a}});
                // Rebuilt for each year with the same content, as the table does not tell versions
                // apart by year.
                QJsonArray versiones;
                for (const auto &v : mo.versiones)
                    versiones.append(QJsonObject{{"id", idVersion(mo, v)},
                                                 {"nombre", QString::fromUtf8(v.nombre)},
                                                 {"motorDescripcion", QString::fromUtf8(v.motor)},
                                                 {"transmisionSugerida", QString::fromUtf8(v.transmision)}});
                s.cuando("GET", QStringLiteral("/v1/catalogos/anios/%1/versiones").arg(idAnio(mo, a)), ok(versiones));
            }
            s.cuando("GET", QStringLiteral("/v1/catalogos/modelos/%1/anios").arg(idModelo(mo)), ok(anios));
        }
        s.cuando("GET", QStringLiteral("/v1/catalogos/marcas/%1/modelos").arg(idMarca(m)), ok(modelos));
    }
    s.cuando("GET", QStringLiteral("/v1/catalogos/marcas"), ok(marcas));
    s.cuando("POST", QStringLiteral("/v1/catalogos/completar-ficha"), completarFicha);
    s.cuando("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"), resolverAnuncio);
}

} // namespace

// Gives other demo sources the name behind a version id without showing them the table. Nothing is
// returned for an unknown id; for a known one buscarVersion has always set the version.
std::optional<QString> nombreDeVersion(const QString &id)
{
    const std::optional<Ubicacion> u = buscarVersion(id);
    if (!u)
        return std::nullopt;
    return QString::fromUtf8(u->version->nombre);
}

} // namespace catalogo_demo

// Registers the catalogue and the other demo sections on one server. unidades goes to the workshop
// first and is moved into the expenses last; any new use of it must come before that move.
void registrarCatalogoDemo(ServidorPrueba &s, BuscarUnidadDemo unidades)
{
    catalogo_demo::registrarCatalogo(s);
    catalogo_demo::registrarEmpresaDemo(s);
    catalogo_demo::registrarNotificacionesDemo(s);
    catalogo_demo::registrarTallerDemo(s, unidades);
    catalogo_demo::registrarGastosDemo(s, std::move(unidades));
}
