// The demo inventory's sample data: the catalogue names it knows, the 36
// units it starts with ("veh-001" … "veh-036": prices, states, locations,
// consignments, key history) and the VIN decoder that reads them.

#include "InventarioDemoInterno.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace inventario_demo {

namespace {

// Two constant tables feed a seeding step that fills the shared EstadoDemo, and a VIN lookup then
// answers from that same state. sembrarInventario walks the unit numbers, and vehiculoMuestra
// joins a unit's sample row to its catalogue row, builds one JSON record and patches it by unit
// number. Consignment and key records go into e.consignas and e.llaves under the same id as the
// vehicle. decodificarVin searches e.vehiculos before it falls back to the catalogue, so seeding
// has to come first for its exact and pattern answers.
const ModeloDemo kModelos[] = {
    {"mar-nissan", "Nissan", "mod-versa", "Versa", "3N1", "CN8AE", "SEDAN"},
    {"mar-nissan", "Nissan", "mod-sentra", "Sentra", "3N1", "AB8DV", "SEDAN"},
    {"mar-nissan", "Nissan", "mod-march", "March", "3N1", "CK3CD", "HATCHBACK"},
    {"mar-nissan", "Nissan", "mod-kicks", "Kicks", "3N1", "P5CU1", "SUV"},
    {"mar-nissan", "Nissan", "mod-np300", "NP300 Frontier", "3N6", "AD33A", "PICKUP"},
    {"mar-chevrolet", "Chevrolet", "mod-aveo", "Aveo", "3G1", "TB5CF", "SEDAN"},
    {"mar-chevrolet", "Chevrolet", "mod-onix", "Onix", "9BG", "KS48B", "SEDAN"},
    {"mar-chevrolet", "Chevrolet", "mod-tracker", "Tracker", "KL7", "CJPSB", "SUV"},
    {"mar-chevrolet", "Chevrolet", "mod-silverado", "Silverado", "3GC", "UYDED", "PICKUP"},
    {"mar-volkswagen", "Volkswagen", "mod-jetta", "Jetta", "3VW", "C57BU", "SEDAN"},
    {"mar-volkswagen", "Volkswagen", "mod-vento", "Vento", "MEX", "D16R8", "SEDAN"},
    {"mar-volkswagen", "Volkswagen", "mod-tiguan", "Tiguan", "3VV", "R57AX", "SUV"},
    {"mar-toyota", "Toyota", "mod-corolla", "Corolla", "5YF", "EPMAE", "SEDAN"},
    {"mar-toyota", "Toyota", "mod-yaris", "Yaris", "MR2", "K3BC0", "SEDAN"},
    {"mar-toyota", "Toyota", "mod-rav4", "RAV4", "2T3", "W1RFV", "SUV"},
    {"mar-toyota", "Toyota", "mod-hilux", "Hilux", "MR0", "HA3CD", "PICKUP"},
    {"mar-honda", "Honda", "mod-civic", "Civic", "2HG", "FC2F5", "SEDAN"},
    {"mar-honda", "Honda", "mod-crv", "CR-V", "2HK", "RW1H5", "SUV"},
    {"mar-honda", "Honda", "mod-city", "City", "MRH", "GM262", "SEDAN"},
    {"mar-mazda", "Mazda", "mod-mazda3", "3", "3MZ", "BPABL", "SEDAN"},
    {"mar-mazda", "Mazda", "mod-cx5", "CX-5", "JM3", "KFBCM", "SUV"},
    {"mar-kia", "Kia", "mod-rio", "Rio", "3KP", "A24AD", "SEDAN"},
    {"mar-kia", "Kia", "mod-seltos", "Seltos", "KND", "EP2AA", "SUV"},
    {"mar-ford", "Ford", "mod-lobo", "Lobo", "1FT", "EW1EP", "PICKUP"},
    {"mar-ford", "Ford", "mod-ranger", "Ranger", "8AF", "AR5AA", "PICKUP"},
    {"mar-hyundai", "Hyundai", "mod-creta", "Creta", "MAL", "C381C", "SUV"},
    {"mar-ford", "Ford", "mod-figo", "Figo", "MAJ", "FP1TU", "HATCHBACK"},
};

// One row of the sample inventory.
struct Muestra
{
    // Rows are joined by position, so a new model belongs at the end of kModelos: inserting one
    // earlier would silently turn existing units into other cars.
    int modelo; // index in kModelos
    // UTF-8 text that also becomes part of the trim id, where it is lowercased and its spaces turn
    // into hyphens.
    const char *version;
    int anio;
    int precioLista;
    // Not above precioLista in any row, which keeps the derived discount at zero or more.
    int precioVenta;
    int kilometraje;
    const char *color;
    const char *transmision;
    const char *combustible;
    // Must start with the litres followed by a capital L, because the text before the first L is
    // cut out as the engine size: "1.4L Turbo" gives "1.4".
    const char *motor;
    int cilindros;
    int puertas;
    int pasajeros;
    // Zero is valid and gives an empty photo array, as for unit 14. Above 8 the shot names in
    // kPlanos would start to repeat.
    int fotos;     // how many photos
    // Counted back from the seeding time, so the sample units keep the same age whenever the demo
    // is started.
    int dias;      // days in inventory
};

// Row order fixes the unit number: the first row is unit 1. The special cases in vehiculoMuestra
// and the keys in vinsConocidos name units by that number, so moving a row hands its sale,
// workshop stay or consignment to a different car.
const Muestra kMuestras[36] = {
    {0, "Advance", 2021, 289900, 279900, 38500, "Rojo", "AUTOMATICA", "GASOLINA", "1.6L", 4, 4, 5, 8, 51},
    {5, "LT", 2020, 189900, 184900, 61200, "Plata", "MANUAL", "GASOLINA", "1.5L", 4, 4, 5, 6, 97},
    {9, "Comfortline", 2019, 289900, 279900, 58200, "Blanco", "AUTOMATICA", "GASOLINA", "1.4L Turbo", 4, 4, 5, 4, 21},
    {12, "LE", 2019, 319900, 309900, 54300, "Gris Oxford", "CVT", "GASOLINA", "1.8L", 4, 4, 5, 7, 12},
    {21, "EX", 2022, 309900, 299900, 18400, "Blanco", "AUTOMATICA", "GASOLINA", "1.6L", 4, 4, 5, 8, 64},
    {17, "Turbo Plus", 2018, 399900, 389900, 88700, "Negro", "CVT", "GASOLINA", "1.5L Turbo", 4, 5, 5, 5, 140},
    {14, "XLE", 2018, 365000, 365000, 84500, "Gris Oxford", "AUTOMATICA", "GASOLINA", "2.5L", 4, 5, 5, 3, 46},
    {6, "Premier", 2021, 249000, 249000, 39800, "Rojo", "AUTOMATICA", "GASOLINA", "1.2L Turbo", 3, 4, 5, 2, 9},
    {24, "XLT", 2021, 629900, 609900, 42700, "Gris", "AUTOMATICA", "DIESEL", "2.0L Diésel", 4, 4, 5, 6, 75},
    {10, "Comfortline", 2020, 229900, 219900, 52300, "Blanco", "MANUAL", "GASOLINA", "1.6L", 4, 4, 5, 4, 33},
    {21, "LX", 2020, 239000, 229000, 42000, "Gris", "AUTOMATICA", "GASOLINA", "1.6L", 4, 4, 5, 7, 1},
    {2, "Sense", 2018, 149900, 144900, 81300, "Naranja", "MANUAL", "GASOLINA", "1.6L", 4, 5, 5, 3, 180},
    {3, "Exclusive", 2022, 419900, 409900, 15600, "Azul Zafiro", "CVT", "GASOLINA", "1.6L", 4, 5, 5, 8, 5},
    {16, "Touring", 2020, 429900, 419900, 39800, "Azul", "CVT", "GASOLINA", "1.5L Turbo", 4, 4, 5, 0, 2},
    {19, "i Sport", 2020, 259000, 259000, 47300, "Azul", "AUTOMATICA", "GASOLINA", "2.5L", 4, 4, 5, 5, 75},
    {3, "Exclusive", 2019, 279000, 279000, 71200, "Naranja", "AUTOMATICA", "GASOLINA", "1.6L", 4, 5, 5, 4, 98},
    {10, "Highline", 2020, 239900, 229900, 52300, "Blanco", "AUTOMATICA", "GASOLINA", "1.6L", 4, 4, 5, 5, 45},
    {11, "Comfortline", 2019, 469900, 449900, 63400, "Azul", "AUTOMATICA", "GASOLINA", "1.4L Turbo", 4, 5, 7, 6, 71},
    {26, "Energy", 2018, 159000, 159000, 92400, "Plata", "MANUAL", "GASOLINA", "1.5L", 4, 5, 5, 3, 120},
    {14, "XLE", 2021, 569900, 559900, 35200, "Blanco Perla", "AUTOMATICA", "HIBRIDO", "2.5L Híbrido", 4, 5, 5, 8, 27},
    {15, "SR", 2020, 489900, 479900, 66800, "Blanco", "MANUAL", "DIESEL", "2.8L Diésel", 4, 4, 5, 6, 53},
    {18, "Prime", 2022, 329900, 319900, 12900, "Gris", "CVT", "GASOLINA", "1.5L", 4, 4, 5, 0, 1},
    {20, "i Sport", 2020, 449900, 434900, 49800, "Rojo Soul", "AUTOMATICA", "GASOLINA", "2.5L", 4, 5, 5, 7, 66},
    {22, "EX", 2021, 389900, 379900, 28400, "Naranja", "CVT", "GASOLINA", "1.6L", 4, 5, 5, 5, 22},
    {24, "XLT", 2021, 629900, 609900, 42700, "Gris", "AUTOMATICA", "DIESEL", "2.0L Diésel", 4, 4, 5, 6, 41},
    {25, "Limited", 2019, 299900, 289900, 70500, "Beige", "AUTOMATICA", "GASOLINA", "1.6L", 4, 5, 5, 4, 110},
    {0, "Sense", 2020, 229900, 222900, 57300, "Blanco", "MANUAL", "GASOLINA", "1.6L", 4, 4, 5, 6, 58},
    {9, "GLI", 2019, 399900, 389900, 62900, "Negro", "DOBLE_EMBRAGUE", "GASOLINA", "2.0L Turbo", 4, 4, 5, 8, 77},
    {12, "LE", 2018, 269900, 259900, 93100, "Plata", "CVT", "GASOLINA", "1.8L", 4, 4, 5, 0, 4},
    {16, "i Style", 2018, 299900, 289900, 84500, "Blanco", "CVT", "GASOLINA", "2.0L", 4, 4, 5, 6, 150},
    {5, "LTZ", 2020, 219900, 209900, 38800, "Rojo", "AUTOMATICA", "GASOLINA", "1.5L", 4, 4, 5, 5, 30},
    {19, "i Touring", 2019, 319900, 309900, 69900, "Azul", "AUTOMATICA", "GASOLINA", "2.5L", 4, 5, 5, 3, 95},
    {17, "Touring", 2021, 589900, 579900, 24600, "Gris", "CVT", "GASOLINA", "1.5L Turbo", 4, 5, 5, 8, 17},
    {23, "Lariat", 2020, 899900, 869900, 51200, "Azul Marino", "AUTOMATICA", "GASOLINA", "3.5L V6 EcoBoost", 6, 4, 5, 7, 36},
    {14, "LE", 2019, 429900, 414900, 76300, "Verde", "AUTOMATICA", "GASOLINA", "2.5L", 4, 5, 5, 0, 6},
    {2, "Advance", 2020, 179900, 174900, 45200, "Gris", "CVT", "GASOLINA", "1.6L", 4, 5, 5, 5, 48},
};

// VINs that other areas of the demo (partner panel, consignments) already show.
const QHash<int, QString> &vinsConocidos()
{
    // Keyed by unit number, not by table index. The prefix need not match the unit's catalogue
    // row: unit 7 is a RAV4 whose row says 2T3 while its VIN starts with JTM. Built once on the
    // first call, so the returned reference stays valid.
    static const QHash<int, QString> vins{{3, QStringLiteral("3VWFE21C04M000123")},  {7, QStringLiteral("JTMWFREV0JD123456")},
                                          {8, QStringLiteral("9BGEB48A0MG123456")},  {11, QStringLiteral("KNADN512XL6123456")},
                                          {15, QStringLiteral("3MZBPABL0LM123456")}, {16, QStringLiteral("3N1CP5CU0KL123456")},
                                          {19, QStringLiteral("MAJFP1TU0JA123456")}};
    return vins;
}

// The photo loop indexes this list modulo 8, so that number has to change together with the number
// of entries.
const char *kPlanos[] = {"FRENTE_34", "LATERAL_IZQ", "TRASERA_34", "LATERAL_DER", "TABLERO", "ASIENTOS", "CAJUELA", "MOTOR"};
// The position in this string is the year's offset from 2010. I, O, Q, U, Z and 0 are absent
// because VIN year codes do not use them. codigoAnio writes with this table and decodificarVin
// reads with it, so both depend on the same order.
const char kCodigoAnio[] = "ABCDEFGHJKLMNPRSTVWXY123456789"; // 2010 … 2039

QString codigoAnio(int anio)
{
    // The code repeats every 30 years. Adding 30 before the modulo keeps the index from going
    // negative for years back to 1980, the earliest this accepts: 2021 gives 41 % 30 = 11, "M",
    // and 1991 gives 11 % 30 = 11, the same letter.
    return QString(QLatin1Char(kCodigoAnio[(anio - 2010 + 30) % 30]));
}

// Builds the record in layers: common fields first, then state and location by unit number, then
// consignment, and last the key history, which reads the location the earlier layers left behind.
// Besides returning the vehicle it writes to e.consignas and e.llaves. n must lie between 1 and
// 36.
QJsonObject vehiculoMuestra(EstadoDemo &e, int n, const QDateTime &ahora)
{
    const Muestra &m = kMuestras[n - 1];
    const ModeloDemo &mod = kModelos[m.modelo];
    // Padding to three digits makes unit 7 "veh-007", the form other demo data uses to refer to a
    // unit.
    const QString id = QStringLiteral("veh-%1").arg(n, 3, 10, QLatin1Char('0'));
    // A made-up VIN has 17 characters: 3 of wmi, 5 of vds, the last digit of n, the year code, "M"
    // and a six-digit serial. The modulo binds before the addition, so serials stay between 400000
    // and 499998. Unit 1 gives 3N1CN8AE1MM407919; for unit 13, 102947 % 99999 = 2948 gives the
    // serial 402948.
    const QString vin = vinsConocidos().contains(n) ? vinsConocidos().value(n) : QString::fromLatin1(mod.wmi) + QString::fromLatin1(mod.vds) + QString::number(n % 10)
        + codigoAnio(m.anio) + QStringLiteral("M") + QStringLiteral("%1").arg(400000 + n * 7919 % 99999, 6, 10, QLatin1Char('0'));
    const QColor color = colorDe(QString::fromUtf8(m.color));

    QJsonArray fotos;
    // f is passed on as the zero-based position, while the photo id counts from 1, so unit 1
    // starts with "fot-001-1".
    for (int f = 0; f < m.fotos; ++f) {
        QJsonObject foto = fotoNueva(e, QStringLiteral("fot-%1-%2").arg(n, 3, 10, QLatin1Char('0')).arg(f + 1), f,
                                     QString::fromLatin1(kPlanos[f % 8]), color, false);
        // The first two photos of every fourth unit appear with their background already replaced.
        if (n % 4 == 0 && f < 2) {
            foto.insert("fondoEstado", "LISTA");
            // The plain photo's address has to be saved as originalUrl before the next step
            // overwrites url, or it would be lost.
            foto.insert("originalUrl", foto.value("url"));
            foto.insert("url", QStringLiteral("/demo/fondos/%1.jpg").arg(foto.value("id").toString()));
        }
        fotos.append(foto);
    }

    // Several fields are derived so the units differ without more columns. The discount is list
    // minus sale price, 10000 for unit 1. The trim id drops "mod-" from the model id, so unit 15
    // gets "ver-mazda3-i-sport". Consumption is 9 km/l from six cylinders up, otherwise 14 to 18
    // by n % 5. The arrival date goes back dias days plus n % 9 hours, so unit 10 arrived 33 days
    // and 1 hour ago. State and location start as available in the main yard, and later steps
    // replace them.
    QJsonObject v{
        {"id", id},
        {"ref", QStringLiteral("VC-%1").arg(n, 4, 10, QLatin1Char('0'))},
        {"vin", vin},
        {"brand", QJsonObject{{"id", mod.marcaId}, {"nombre", mod.marca}}},
        {"model", QJsonObject{{"id", mod.modeloId}, {"nombre", mod.modelo}}},
        {"year", m.anio},
        {"trim", QJsonObject{{"id", QStringLiteral("ver-%1-%2").arg(QLatin1String(mod.modeloId).mid(4), QString::fromUtf8(m.version).toLower().replace(QLatin1Char(' '), QLatin1Char('-')))},
                             {"nombre", QString::fromUtf8(m.version)},
                             {"motorSugerido", QString::fromUtf8(m.motor).section(QLatin1Char('L'), 0, 0)},
                             {"transmisionSugerida", m.transmision}}},
        {"media", QJsonObject{{"fotos", fotos}}},
        {"status", QJsonObject{{"estado", "DISPONIBLE"}}},
        {"pricing", QJsonObject{{"precioLista", dinero(m.precioLista)},
                                {"precioVenta", dinero(m.precioVenta)},
                                {"descuento", dinero(m.precioLista - m.precioVenta)}}},
        {"technical", QJsonObject{{"motor", QString::fromUtf8(m.motor)},
                                  {"kilometraje", m.kilometraje},
                                  {"colorExterior", QString::fromUtf8(m.color)},
                                  {"transmision", m.transmision},
                                  {"combustible", m.combustible},
                                  {"cilindros", m.cilindros},
                                  {"traccion", QLatin1String(mod.categoria) == QLatin1String("PICKUP") ? "CUATRO_X_CUATRO" : "DELANTERA"},
                                  {"puertas", m.puertas},
                                  {"pasajeros", m.pasajeros},
                                  {"colorInterior", n % 3 ? "Negro" : "Gris"},
                                  {"rendimientoCombustible", QStringLiteral("%1 km/l").arg(m.cilindros >= 6 ? 9 : 14 + n % 5)}}},
        {"classification", QJsonObject{{"descripcion", QStringLiteral("%1 %2 %3 %4, %5 km, %6. Servicios de agencia al corriente.")
                                                           .arg(QString::fromUtf8(mod.marca), QString::fromUtf8(mod.modelo),
                                                                QString::fromUtf8(m.version))
                                                           .arg(m.anio)
                                                           .arg(QLocale(QLocale::Spanish, QLocale::Mexico).toString(m.kilometraje))
                                                           .arg(n % 3 ? QStringLiteral("único dueño") : QStringLiteral("factura original"))},
                                       {"categoria", mod.categoria},
                                       {"condicion", m.anio >= 2022 ? "CERTIFICADO" : "SEMINUEVO"},
                                       {"segmento", m.precioLista > 500000 ? "Lujo" : "Compacto"},
                                       {"tipoFactura", n % 5 == 0 ? "Seminuevos" : "Agencia"},
                                       {"piso", "PISO"}}},
        {"ubicacion", QJsonObject{{"tipo", "EN_SUCURSAL"}, {"detalle", "Patio principal"}}},
        {"qr", QJsonObject{{"token", QStringLiteral("tk-%1").arg(id)}, {"url", QStringLiteral("/u?t=tk-%1").arg(id)}}},
        {"altaEn", fechaIso(ahora.addDays(-m.dias).addSecs(-3600 * (n % 9)))},
        {"equipment", QJsonObject{{"birloSeguridad", n % 3 != 0},
                                  {"llantaRefaccion", n % 7 != 0},
                                  {"kitHerramientas", n % 4 != 0}}},
    };
    // value() hands back a copy, so a nested object has to be taken out, changed and inserted
    // again; changing the copy alone would leave v as it was.
    QJsonObject qr = v.value("qr").toObject();
    if (n % 2 == 0) {
        // One day after the arrival day count: unit 10, with 33 days, gets a date 32 days ago. Odd
        // units carry no such key at all.
        qr.insert("programadoEn", fechaIso(ahora.addDays(-m.dias + 1)));
        v.insert("qr", qr);
    }
    // Same condition as birloSeguridad in the equipment above, so a storage place is given exactly
    // when the unit has the item. Change both together.
    if (n % 3 != 0) {
        QJsonObject equipo = v.value("equipment").toObject();
        equipo.insert("birloSeguridadUbicacion", n % 2 ? "Guantera" : "Cajuela, junto a la refacción");
        v.insert("equipment", equipo);
    }

    // Sold, reserved and other states.
    auto estado = [&](const char *codigo) { v.insert("status", QJsonObject{{"estado", codigo}}); };
    // Replaces the whole location, so keys that are not passed again, such as salioEn, do not
    // survive from an earlier call.
    auto ubicacion = [&](QJsonObject u) { v.insert("ubicacion", u); };
    // Unlike the two helpers above, this one merges a single key and keeps the rest of the
    // classification.
    auto clasificacion = [&](const char *clave, const QJsonValue &valor) {
        QJsonObject c = v.value("classification").toObject();
        c.insert(QLatin1String(clave), valor);
        v.insert("classification", c);
    };
    // Units without a case stay available in the main yard.
    switch (n) {
    case 15:
    case 16:
    case 19:
    case 26: {
        estado("VENDIDO");
        // These names also have to appear in e.vendedores, which sembrarInventario fills
        // separately.
        const char *vendedor = n == 16 ? "Ana Torres" : (n == 26 ? "Autos del Norte" : "Luis Fernández");
        // Unit 26 is the one priced from its row: 289900 - 5000 = 284900. The other three have
        // fixed amounts.
        const int precio = n == 15 ? 245000 : n == 16 ? 268500 : n == 19 ? 151000 : m.precioVenta - 5000;
        // Days since the sale. It must stay below the unit's dias, or the car would be sold before
        // it arrived; unit 15 arrived 75 days ago and was sold 12 days ago.
        const int hace = n == 15 ? 12 : n == 16 ? 44 : n == 19 ? 70 : 6;
        v.insert("sales", QJsonObject{{"fechaVenta", fechaIso(ahora.addDays(-hace))},
                                      {"vendidoPor", vendedor},
                                      {"precioVentaFinal", dinero(precio)}});
        break;
    }
    case 22:
    case 30:
        estado("RESERVADO");
        break;
    case 13:
        estado("EN_TRANSITO");
        // Setting salioEn is what later puts a departure into the key history, here 26 hours ago.
        ubicacion({{"tipo", "OTRA_SUCURSAL_AGENCIA"}, {"detalle", "Sucursal Delicias"}, {"llavesTomadasPor", "Jorge Salinas"},
                   {"salioEn", fechaIso(ahora.addSecs(-26 * 3600))}});
        break;
    // A test drive changes the location and leaves the state at available. Unit 7 has been out for
    // 45 minutes, unit 20 for 2 hours 15.
    case 7:
    case 20:
        ubicacion({{"tipo", "PRUEBA_DE_MANEJO"}, {"detalle", n == 7 ? "Con cliente, ruta Periférico de la Juventud" : "Con cliente"},
                   {"llavesTomadasPor", n == 7 ? "Luis Fernández" : "Daniela Treviño"},
                   {"salioEn", fechaIso(ahora.addSecs(n == 7 ? -45 * 60 : -135 * 60))}});
        break;
    case 8:
    // Workshop units get state, location and a "taller" order that must agree: location and order
    // both start three days ago. The order number and folio follow from n, so unit 8 has "ord-8"
    // and folio 1048.
    case 24: {
        estado("MANTENIMIENTO");
        ubicacion({{"tipo", "TALLER"}, {"detalle", "Taller Norte"}, {"llavesTomadasPor", "Taller Norte"},
                   {"salioEn", fechaIso(ahora.addDays(-3))}});
        v.insert("taller", QJsonObject{{"ordenId", QStringLiteral("ord-%1").arg(n)},
                                       {"folio", 1040 + n},
                                       {"nombre", "Taller Norte"},
                                       {"estado", n == 8 ? "EN_REPARACION" : "ESPERANDO_AUTORIZACION"},
                                       {"tipo", n == 8 ? "PREPARACION" : "REPARACION"},
                                       {"desde", fechaIso(ahora.addDays(-3))},
                                       {"queSeHace", n == 8 ? "Preparación de seminuevo: cambio de aceite y pulido" : "Ruido en la suspensión delantera"},
                                       {"diagnostico", n == 8 ? "Balatas al 30 %" : "Bujes de horquilla dañados"},
                                       {"trabajos", n == 8 ? QJsonArray{"Cambio de aceite y filtros", "Cambio de balatas delanteras", "Pulido y encerado"}
                                                           : QJsonArray{"Bujes de horquilla (par)", "Alineación y balanceo"}}});
        break;
    }
    default:
        break;
    }
    // Consignments: cars left by their owners, and the partner's cars.
    struct Consigna
    {
        // Unit number as in vehiculoMuestra. It should appear once in the list, since a second row
        // for the same unit would overwrite the first one's consignment.
        int n;
        const char *dueno;
        const char *telefono;
        const char *asesor;
    };
    static const Consigna kConsignas[] = {
        {11, "Adrián Loya", "6147778899", "Luis Fernández"},   {12, "Roberto Quiñones", "6142231456", "Ana Ruiz"},
        {18, "Lucía Fernández", "6144410982", "Jorge Salinas"}, {27, "Héctor Domínguez", "6143307715", "Ana Ruiz"},
        {33, "Patricia Ibarra", "6145520034", "Jorge Salinas"}, {3, "Socio Demo", "6141112233", "Luis Fernández"},
        {7, "Socio Demo", "6141112233", "Luis Fernández"},      {8, "Socio Demo", "6141112233", "Luis Fernández"},
        {15, "Socio Demo", "6141112233", "Luis Fernández"},     {16, "Socio Demo", "6141112233", "Luis Fernández"},
        {19, "Socio Demo", "6141112233", "Luis Fernández"},
    };
    for (const Consigna &c : kConsignas) {
        if (c.n != n)
            continue;
        // The classification and the consignment record both name the adviser, so both are written
        // from the same row.
        clasificacion("piso", "CONSIGNA");
        clasificacion("asesorConsigna", c.asesor);
        QJsonObject consigna{{"esConsigna", true},
                             {"dueno", QJsonObject{{"nombre", c.dueno}, {"telefono", c.telefono}}},
                             {"asesor", c.asesor},
                             {"kilometrajeActual", m.kilometraje + 120}};
        // Cars from the demo partner have no appointment. For the other owners it lies two days
        // before the arrival count, with the owner turning up 900 seconds later: unit 33 has 17
        // days, so its appointment was 19 days ago.
        if (QLatin1String(c.dueno) != QLatin1String("Socio Demo"))
            consigna.insert("cita", QJsonObject{{"inicio", fechaIso(ahora.addDays(-m.dias - 2))},
                                                {"agendadaPor", "Recepción"},
                                                {"llegoEn", fechaIso(ahora.addDays(-m.dias - 2).addSecs(900))},
                                                {"notas", "Trae factura original y tarjeta de circulación"},
                                                {"kilometrajeAlAgendar", m.kilometraje},
                                                {"precioEsperado", dinero(m.precioVenta)}});
        e.consignas.insert(id, consigna);
        // Unit 33 is out with its owner. This has to happen before the key history is built, or
        // that departure would be missing from it.
        if (n == 33)
            ubicacion({{"tipo", "CONSIGNACION_DUENO"}, {"detalle", "El dueño la lleva el fin de semana"},
                       {"llavesTomadasPor", c.dueno}, {"salioEn", fechaIso(ahora.addSecs(-20 * 3600))}});
    }
    // Neither unit is in the consignment list, so this does not overwrite a "CONSIGNA" set above.
    if (n == 2 || n == 10)
        clasificacion("piso", "SOBRE_PEDIDO");

    // Key history.
    QJsonArray llaves;
    // Read again from v because the switch and the consignment loop may have replaced the
    // location.
    const QJsonObject u = v.value("ubicacion").toObject();
    // A departure time in the location means the keys are out now. Copying person, place and time
    // from it keeps the history in step with the vehicle. This entry is appended first because the
    // list runs from newest to oldest.
    if (u.contains("salioEn"))
        llaves.append(QJsonObject{{"id", QStringLiteral("mov-%1-2").arg(n)},
                                  {"tipo", "SALIDA"},
                                  {"persona", u.value("llavesTomadasPor")},
                                  {"registradoPor", "Recepción"},
                                  {"destinoTexto", u.value("detalle")},
                                  {"registradoEn", u.value("salioEn")}});
    // Every third unit, starting with the first, also has a finished test drive two days back.
    // Unit 7 therefore lists mov-7-2, mov-7-1 and mov-7-0 in that order.
    if (n % 3 == 1) {
        llaves.append(QJsonObject{{"id", QStringLiteral("mov-%1-1").arg(n)},
                                  {"tipo", "ENTREGA"},
                                  {"persona", "Daniela Treviño"},
                                  {"registradoPor", "Recepción"},
                                  {"registradoEn", fechaIso(ahora.addDays(-2).addSecs(-3600))}});
        // The departure is dated an hour before the return above, so it follows it in the
        // newest-first list.
        llaves.append(QJsonObject{{"id", QStringLiteral("mov-%1-0").arg(n)},
                                  {"tipo", "SALIDA"},
                                  {"persona", "Daniela Treviño"},
                                  {"registradoPor", "Recepción"},
                                  {"destinoTexto", "Prueba de manejo"},
                                  {"registradoEn", fechaIso(ahora.addDays(-2).addSecs(-2 * 3600))}});
    }
    // Stored even when empty, so each seeded unit has an entry here.
    e.llaves.insert(id, llaves);
    return v;
}

} // namespace

// Exact, case-sensitive match on the model id. The pointer leads into the constant table, so it
// stays valid and must not be deleted; an unknown id gives nullptr.
const ModeloDemo *modeloPorId(const QString &id)
{
    for (const auto &m : kModelos)
        if (id == QLatin1String(m.modeloId))
            return &m;
    return nullptr;
}

// Returns the first model row of the brand, so just the brand fields mean anything to the caller:
// "mar-ford" yields the Lobo row. An unknown id gives nullptr.
const ModeloDemo *marcaPorId(const QString &id)
{
    for (const auto &m : kModelos)
        if (id == QLatin1String(m.marcaId))
            return &m;
    return nullptr;
}

// Appends without clearing, so e.vehiculos should be empty beforehand; a second call would add the
// same ids and VINs again. Sharing one "ahora" keeps the dates of different units consistent with
// each other.
void sembrarInventario(EstadoDemo &e, const QDateTime &ahora)
{
    // The limit must match the number of rows in kMuestras, since vehiculoMuestra does not check
    // n.
    for (int n = 1; n <= 36; ++n)
        e.vehiculos.append(vehiculoMuestra(e, n, ahora));
    e.vendedores = {QStringLiteral("Ana Torres"), QStringLiteral("Autos del Norte"), QStringLiteral("Daniela Treviño"),
                    QStringLiteral("Jorge Salinas"), QStringLiteral("Luis Fernández")};
}

// Tries four answers from most to least certain: a stored unit with this VIN, stored units sharing
// its first eight characters, a catalogue row with its first three, and finally the model years
// alone. "fuente" tells the caller which one applied. Unless a stored unit matches exactly, the
// VIN must have at least ten characters.
QJsonObject decodificarVin(const EstadoDemo &e, const QString &vin)
{
    const QString mayus = vin.toUpper();
    for (const QJsonObject &v : e.vehiculos) {
        if (v.value("vin").toString().compare(mayus, Qt::CaseInsensitive) != 0)
            continue;
        const QJsonObject t = v.value("technical").toObject();
        // The year comes from the stored record and not from the VIN's year code, so there is a
        // single candidate even where the code would allow two.
        return {{"marca", v.value("brand").toObject().value("nombre")},
                {"modelo", v.value("model").toObject().value("nombre")},
                {"anioCandidatos", QJsonArray{v.value("year")}},
                {"fuente", "velocara_exacto"},
                {"coincidenciasVelocara", 1},
                {"detalles", QJsonObject{{"motorLitros", t.value("motor").toString().section(QLatin1Char('L'), 0, 0).toDouble()},
                                         {"cilindros", t.value("cilindros")},
                                         {"transmision", t.value("transmision")},
                                         {"trim", v.value("trim").toObject().value("nombre")},
                                         {"combustible", t.value("combustible")},
                                         {"puertas", t.value("puertas")}}}};
    }
    // A year code names two model years thirty apart; a model year is never
    // after next year, so the later one is left out until then.
    QJsonArray anios;
    // The tenth character is the year code. A character outside the table gives -1 and leaves the
    // list of candidates empty.
    const int indice = QByteArray(kCodigoAnio).indexOf(mayus.at(9).toLatin1());
    if (indice >= 0) {
        if (2010 + indice <= QDate::currentDate().year() + 1)
            anios.append(2010 + indice);
        // Offsets below 10 would mean 1980 to 1989, which are not offered: "K" (9) gives just
        // 2019, while "M" (11) gives 2021 and 1991.
        if (indice >= 10)
            anios.append(1980 + indice); // the same code thirty years earlier
    }
    int parecidos = 0;
    const ModeloDemo *modelo = nullptr;
    for (const QJsonObject &v : e.vehiculos)
        if (v.value("vin").toString().left(8) == mayus.left(8)) {
            // Units 9 and 25 are both Rangers with the prefix 8AFAR5AA, so another VIN starting
            // that way counts 2 from the seeded data. If matching units differ in model, the last
            // one decides.
            ++parecidos;
            modelo = modeloPorId(v.value("model").toObject().value("id").toString());
        }
    // The model is also null when the matching unit's model id is not in the catalogue, and the
    // search then goes on with the maker prefix.
    if (modelo)
        return {{"marca", modelo->marca}, {"modelo", modelo->modelo}, {"anioCandidatos", anios},
                {"fuente", "velocara_patron"}, {"coincidenciasVelocara", parecidos},
                {"bodyClass", modelo->categoria}, {"detalles", QJsonObject{}}};
    // Three characters are enough for the brand but not for the model: 3N1 covers Versa, Sentra,
    // March and Kicks. The answer therefore leaves the model out.
    for (const auto &m : kModelos)
        if (mayus.startsWith(QLatin1String(m.wmi)))
            return {{"marca", m.marca}, {"anioCandidatos", anios}, {"fuente", "multiple_fuentes"},
                    {"coincidenciasFuentes", 2}, {"vehicleType", "PASSENGER CAR"}};
    return {{"anioCandidatos", anios}, {"fuente", "nhtsa"}};
}

} // namespace inventario_demo
