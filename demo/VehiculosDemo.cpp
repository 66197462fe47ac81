// Demo inventory: 36 vehicles ("veh-001" … "veh-036") with photos, prices,
// locations, keys, tags, consignments and workshop orders, and every inventory
// and vehicle endpoint over them. The state lives as long as the server:
// created, sold, edited and deleted vehicles show up in later screens.
//
// Photos are small JPEGs drawn on the fly under /demo/fotos/, /demo/miniaturas/
// (thumbnails), /demo/fondos/ (after a background change) and /demo/subidas/
// (uploaded bytes, served back as sent).

#include "CatalogoDemoInterno.h"
#include "ServidorDemo.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
using catalogo_demo::json;

// --- Catalogue names the demo knows (brand, model and year identifiers) -------

struct ModeloDemo
{
    const char *marcaId;
    const char *marca;
    const char *modeloId;
    const char *modelo;
    const char *wmi;      // first three VIN characters
    const char *vds;      // VIN characters 4 to 8
    const char *categoria;
};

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
    {"mar-mazda", "Mazda", "mod-mazda3", "Mazda 3", "3MZ", "BPABL", "SEDAN"},
    {"mar-mazda", "Mazda", "mod-cx5", "CX-5", "JM3", "KFBCM", "SUV"},
    {"mar-kia", "Kia", "mod-rio", "Rio", "3KP", "A24AD", "SEDAN"},
    {"mar-kia", "Kia", "mod-seltos", "Seltos", "KND", "EP2AA", "SUV"},
    {"mar-ford", "Ford", "mod-lobo", "Lobo", "1FT", "EW1EP", "PICKUP"},
    {"mar-ford", "Ford", "mod-ranger", "Ranger", "8AF", "AR5AA", "PICKUP"},
    {"mar-hyundai", "Hyundai", "mod-creta", "Creta", "MAL", "C381C", "SUV"},
    {"mar-ford", "Ford", "mod-figo", "Figo", "MAJ", "FP1TU", "HATCHBACK"},
};

const ModeloDemo *modeloPorId(const QString &id)
{
    for (const auto &m : kModelos)
        if (id == QLatin1String(m.modeloId))
            return &m;
    return nullptr;
}

const ModeloDemo *marcaPorId(const QString &id)
{
    for (const auto &m : kModelos)
        if (id == QLatin1String(m.marcaId))
            return &m;
    return nullptr;
}

// One row of the sample inventory.
struct Muestra
{
    int modelo; // index in kModelos
    const char *version;
    int anio;
    int precioLista;
    int precioVenta;
    int kilometraje;
    const char *color;
    const char *transmision;
    const char *combustible;
    const char *motor;
    int cilindros;
    int puertas;
    int pasajeros;
    int fotos;     // how many photos
    int dias;      // days in inventory
};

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
    static const QHash<int, QString> vins{{3, QStringLiteral("3VWFE21C04M000123")},  {7, QStringLiteral("JTMWFREV0JD123456")},
                                          {8, QStringLiteral("9BGEB48A0MG123456")},  {11, QStringLiteral("KNADN512XL6123456")},
                                          {15, QStringLiteral("3MZBPABL0LM123456")}, {16, QStringLiteral("3N1CP5CU0KL123456")},
                                          {19, QStringLiteral("MAJFP1TU0JA123456")}};
    return vins;
}

const char *kPlanos[] = {"FRENTE_34", "LATERAL_IZQ", "TRASERA_34", "LATERAL_DER", "TABLERO", "ASIENTOS", "CAJUELA", "MOTOR"};
const char kCodigoAnio[] = "ABCDEFGHJKLMNPRSTVWXY123456789"; // 2010 … 2039

QString codigoAnio(int anio)
{
    return QString(QLatin1Char(kCodigoAnio[(anio - 2010 + 30) % 30]));
}

QString dinero(double valor)
{
    return QString::number(valor, 'f', 2);
}

QString fechaIso(const QDateTime &f)
{
    return f.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString sinAcentos(const QString &texto)
{
    QString r = texto.normalized(QString::NormalizationForm_D);
    r.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    return r.toLower();
}


RespuestaPrueba error(int status, const QString &mensaje)
{
    return RespuestaPrueba::json(json(QJsonObject{{"message", mensaje}}), status);
}

// The path's segments, percent-decoded ("/v1/inventory/veh-001" → "", "v1", …).
QStringList segmentos(const PeticionGrabada &p)
{
    QStringList r;
    for (const QString &s : p.ruta.split(QLatin1Char('/')))
        r.append(QUrl::fromPercentEncoding(s.toUtf8()));
    return r;
}

// --- Generated photos -----------------------------------------------------------

QColor colorDe(const QString &nombre)
{
    const QString n = sinAcentos(nombre);
    if (n.startsWith(QLatin1String("rojo")))
        return QColor(178, 34, 34);
    if (n.startsWith(QLatin1String("azul marino")))
        return QColor(25, 35, 80);
    if (n.startsWith(QLatin1String("azul")))
        return QColor(30, 80, 170);
    if (n.startsWith(QLatin1String("blanco")))
        return QColor(236, 236, 232);
    if (n.startsWith(QLatin1String("negro")))
        return QColor(28, 28, 30);
    if (n.startsWith(QLatin1String("plata")))
        return QColor(190, 192, 196);
    if (n.startsWith(QLatin1String("naranja")))
        return QColor(230, 120, 30);
    if (n.startsWith(QLatin1String("verde")))
        return QColor(40, 110, 60);
    if (n.startsWith(QLatin1String("beige")))
        return QColor(210, 195, 160);
    return QColor(110, 112, 118); // grises
}

// A simple car drawn on a lot (or on a studio backdrop after a background change).
QByteArray dibujarFoto(const QColor &color, int vista, bool estudio, int giro, int ancho)
{
    const int alto = ancho * 3 / 4;
    QImage img(ancho, alto, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (estudio) {
        QLinearGradient fondo(0, 0, 0, alto);
        fondo.setColorAt(0, QColor(245, 245, 247));
        fondo.setColorAt(1, QColor(200, 202, 208));
        p.fillRect(img.rect(), fondo);
    } else {
        QLinearGradient cielo(0, 0, 0, alto * 0.6);
        cielo.setColorAt(0, QColor(120, 170, 225));
        cielo.setColorAt(1, QColor(200, 225, 245));
        p.fillRect(QRectF(0, 0, ancho, alto * 0.6), cielo);
        p.fillRect(QRectF(0, alto * 0.6, ancho, alto * 0.4), QColor(150, 150, 145));
        p.setPen(QPen(QColor(240, 240, 235), ancho / 160.0));
        for (int x = -1; x < 6; ++x)
            p.drawLine(QPointF(ancho * (0.1 + 0.2 * x), alto * 0.62), QPointF(ancho * (0.05 + 0.2 * x), alto));
    }
    const double s = ancho / 640.0;
    p.scale(s, s);
    if (vista >= 4) {
        // Interior shots: a dashboard or seats in the vehicle's trim.
        p.fillRect(QRectF(0, 0, 640, 480), QColor(40, 40, 44));
        p.setBrush(color.darker(vista % 2 ? 160 : 130));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(60, 220, 520, 200), 40, 40);
        p.setBrush(QColor(20, 20, 22));
        p.drawEllipse(QPointF(220 + 40 * (vista - 4), 250), 70, 70);
        p.setBrush(QColor(90, 150, 210));
        p.drawRoundedRect(QRectF(330, 180, 150, 90), 8, 8);
    } else {
        if (vista % 2 == 1)
            p.setTransform(QTransform(-1, 0, 0, 1, 640, 0), true);
        QPainterPath carroceria;
        carroceria.addRoundedRect(QRectF(90, 250, 460, 110), 35, 35);
        QPainterPath cabina;
        cabina.moveTo(180, 255);
        cabina.lineTo(240, 175);
        cabina.lineTo(420, 175);
        cabina.lineTo(480, 255);
        cabina.closeSubpath();
        p.setPen(QPen(color.darker(150), 3));
        p.setBrush(color);
        p.drawPath(carroceria.united(cabina));
        p.setBrush(QColor(160, 200, 230, 220));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(200, 250), QPointF(248, 188), QPointF(325, 188), QPointF(325, 250)}));
        p.drawPolygon(QPolygonF({QPointF(335, 250), QPointF(335, 188), QPointF(412, 188), QPointF(462, 250)}));
        p.setBrush(QColor(25, 25, 25));
        p.drawEllipse(QPointF(185, 360), 48, 48);
        p.drawEllipse(QPointF(455, 360), 48, 48);
        p.setBrush(QColor(180, 180, 185));
        p.drawEllipse(QPointF(185, 360), 22, 22);
        p.drawEllipse(QPointF(455, 360), 22, 22);
        p.setBrush(QColor(255, 230, 140));
        p.drawEllipse(QPointF(vista == 2 ? 100 : 540, 285), 14, 10);
    }
    p.end();
    QImage final = giro % 360 ? img.transformed(QTransform().rotate(giro)) : img;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    final.save(&buffer, "JPG", 80);
    return bytes;
}

// --- State ------------------------------------------------------------------------

struct EstadoDemo
{
    QList<QJsonObject> vehiculos; // listing records; photo addresses relative to the server
    QHash<QString, QJsonArray> llaves;
    QHash<QString, QJsonObject> consignas;
    QHash<QString, QByteArray> subidas;       // uploaded photo bytes by photo id
    QHash<QString, QColor> colorDeFoto;       // for drawing
    QHash<QString, QDateTime> fondoListoEn;   // background changes in progress
    QHash<QString, QByteArray> cacheImagenes; // drawn JPEGs by address
    QStringList vendedores;
    int siguienteVehiculo = 37;
    int siguienteFoto = 1000;
    int siguienteMovimiento = 100;
    int siguienteLote = 1;

    int indice(const QString &id) const
    {
        for (int i = 0; i < vehiculos.size(); ++i)
            if (vehiculos[i].value(QLatin1String("id")).toString() == id)
                return i;
        return -1;
    }
};

QJsonObject fotoNueva(EstadoDemo &e, const QString &fotoId, int orden, const QString &plano, const QColor &color,
                      bool subida)
{
    e.colorDeFoto.insert(fotoId, color);
    const QString carpeta = subida ? QStringLiteral("subidas") : QStringLiteral("fotos");
    QJsonObject f{{"id", fotoId},
                  {"orden", orden},
                  {"url", QStringLiteral("/demo/%1/%2.jpg").arg(carpeta, fotoId)},
                  {"thumbnailUrl", QStringLiteral("/demo/miniaturas/%1.jpg").arg(fotoId)},
                  {"esPrincipal", orden == 0}};
    if (!plano.isEmpty())
        f.insert("plano", plano);
    return f;
}

QJsonObject vehiculoMuestra(EstadoDemo &e, int n, const QDateTime &ahora)
{
    const Muestra &m = kMuestras[n - 1];
    const ModeloDemo &mod = kModelos[m.modelo];
    const QString id = QStringLiteral("veh-%1").arg(n, 3, 10, QLatin1Char('0'));
    const QString vin = vinsConocidos().contains(n) ? vinsConocidos().value(n) : QString::fromLatin1(mod.wmi) + QString::fromLatin1(mod.vds) + QString::number(n % 10)
        + codigoAnio(m.anio) + QStringLiteral("M") + QStringLiteral("%1").arg(400000 + n * 7919 % 99999, 6, 10, QLatin1Char('0'));
    const QColor color = colorDe(QString::fromUtf8(m.color));

    QJsonArray fotos;
    for (int f = 0; f < m.fotos; ++f) {
        QJsonObject foto = fotoNueva(e, QStringLiteral("fot-%1-%2").arg(n, 3, 10, QLatin1Char('0')).arg(f + 1), f,
                                     QString::fromLatin1(kPlanos[f % 8]), color, false);
        if (n % 4 == 0 && f < 2) {
            foto.insert("fondoEstado", "LISTA");
            foto.insert("originalUrl", foto.value("url"));
            foto.insert("url", QStringLiteral("/demo/fondos/%1.jpg").arg(foto.value("id").toString()));
        }
        fotos.append(foto);
    }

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
                                  {"traccion", QLatin1String(mod.categoria) == QLatin1String("PICKUP") ? "4X4" : "DELANTERA"},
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
                                       {"segmento", m.precioLista > 500000 ? "PREMIUM" : "ECONOMICO"},
                                       {"tipoFactura", n % 5 == 0 ? "REFACTURADO" : "ORIGINAL"},
                                       {"piso", "PISO"}}},
        {"ubicacion", QJsonObject{{"tipo", "EN_SUCURSAL"}, {"detalle", "Patio principal"}}},
        {"qr", QJsonObject{{"token", QStringLiteral("tk-%1").arg(id)}, {"url", QStringLiteral("/u?t=tk-%1").arg(id)}}},
        {"altaEn", fechaIso(ahora.addDays(-m.dias).addSecs(-3600 * (n % 9)))},
        {"equipment", QJsonObject{{"birloSeguridad", n % 3 != 0},
                                  {"llantaRefaccion", n % 7 != 0},
                                  {"kitHerramientas", n % 4 != 0}}},
    };
    QJsonObject qr = v.value("qr").toObject();
    if (n % 2 == 0) {
        qr.insert("programadoEn", fechaIso(ahora.addDays(-m.dias + 1)));
        v.insert("qr", qr);
    }
    if (n % 3 != 0) {
        QJsonObject equipo = v.value("equipment").toObject();
        equipo.insert("birloSeguridadUbicacion", n % 2 ? "Guantera" : "Cajuela, junto a la refacción");
        v.insert("equipment", equipo);
    }

    // Sold, reserved and other states.
    auto estado = [&](const char *codigo) { v.insert("status", QJsonObject{{"estado", codigo}}); };
    auto ubicacion = [&](QJsonObject u) { v.insert("ubicacion", u); };
    auto clasificacion = [&](const char *clave, const QJsonValue &valor) {
        QJsonObject c = v.value("classification").toObject();
        c.insert(QLatin1String(clave), valor);
        v.insert("classification", c);
    };
    switch (n) {
    case 15:
    case 16:
    case 19:
    case 26: {
        estado("VENDIDO");
        const char *vendedor = n == 16 ? "Ana Torres" : (n == 26 ? "Autos del Norte" : "Luis Fernández");
        const int precio = n == 15 ? 245000 : n == 16 ? 268500 : n == 19 ? 151000 : m.precioVenta - 5000;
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
        ubicacion({{"tipo", "OTRA_SUCURSAL_AGENCIA"}, {"detalle", "Sucursal Delicias"}, {"llavesTomadasPor", "Jorge Salinas"},
                   {"salioEn", fechaIso(ahora.addSecs(-26 * 3600))}});
        break;
    case 7:
    case 20:
        ubicacion({{"tipo", "PRUEBA_DE_MANEJO"}, {"detalle", n == 7 ? "Con cliente, ruta Periférico de la Juventud" : "Con cliente"},
                   {"llavesTomadasPor", n == 7 ? "Luis Fernández" : "Daniela Treviño"},
                   {"salioEn", fechaIso(ahora.addSecs(n == 7 ? -45 * 60 : -135 * 60))}});
        break;
    case 8:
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
        clasificacion("piso", "CONSIGNA");
        clasificacion("asesorConsigna", c.asesor);
        QJsonObject consigna{{"esConsigna", true},
                             {"dueno", QJsonObject{{"nombre", c.dueno}, {"telefono", c.telefono}}},
                             {"asesor", c.asesor},
                             {"kilometrajeActual", m.kilometraje + 120}};
        if (QLatin1String(c.dueno) != QLatin1String("Socio Demo"))
            consigna.insert("cita", QJsonObject{{"inicio", fechaIso(ahora.addDays(-m.dias - 2))},
                                                {"agendadaPor", "Recepción"},
                                                {"llegoEn", fechaIso(ahora.addDays(-m.dias - 2).addSecs(900))},
                                                {"notas", "Trae factura original y tarjeta de circulación"},
                                                {"kilometrajeAlAgendar", m.kilometraje},
                                                {"precioEsperado", dinero(m.precioVenta)}});
        e.consignas.insert(id, consigna);
        if (n == 33)
            ubicacion({{"tipo", "CONSIGNACION_DUENO"}, {"detalle", "El dueño la lleva el fin de semana"},
                       {"llavesTomadasPor", c.dueno}, {"salioEn", fechaIso(ahora.addSecs(-20 * 3600))}});
    }
    if (n == 2 || n == 10)
        clasificacion("piso", "SOBRE_PEDIDO");

    // Key history.
    QJsonArray llaves;
    const QJsonObject u = v.value("ubicacion").toObject();
    if (u.contains("salioEn"))
        llaves.append(QJsonObject{{"id", QStringLiteral("mov-%1-2").arg(n)},
                                  {"tipo", "SALIDA"},
                                  {"persona", u.value("llavesTomadasPor")},
                                  {"registradoPor", "Recepción"},
                                  {"destinoTexto", u.value("detalle")},
                                  {"registradoEn", u.value("salioEn")}});
    if (n % 3 == 1) {
        llaves.append(QJsonObject{{"id", QStringLiteral("mov-%1-1").arg(n)},
                                  {"tipo", "ENTREGA"},
                                  {"persona", "Daniela Treviño"},
                                  {"registradoPor", "Recepción"},
                                  {"registradoEn", fechaIso(ahora.addDays(-2).addSecs(-3600))}});
        llaves.append(QJsonObject{{"id", QStringLiteral("mov-%1-0").arg(n)},
                                  {"tipo", "SALIDA"},
                                  {"persona", "Daniela Treviño"},
                                  {"registradoPor", "Recepción"},
                                  {"destinoTexto", "Prueba de manejo"},
                                  {"registradoEn", fechaIso(ahora.addDays(-2).addSecs(-2 * 3600))}});
    }
    e.llaves.insert(id, llaves);
    return v;
}

// The record as it goes out: absolute photo addresses, counters of today.
QJsonObject paraEnviar(EstadoDemo &e, QJsonObject v, const QString &base, const QDateTime &ahora)
{
    QJsonObject media = v.value("media").toObject();
    QJsonArray fotos;
    for (const QJsonValue &valor : media.value("fotos").toArray()) {
        QJsonObject f = valor.toObject();
        const QString fotoId = f.value("id").toString();
        if (f.value("fondoEstado").toString() == QLatin1String("PROCESANDO") && e.fondoListoEn.value(fotoId) <= ahora)
            f.insert("fondoEstado", "LISTA");
        for (const char *clave : {"url", "thumbnailUrl", "originalUrl"})
            if (f.contains(QLatin1String(clave)) && f.value(QLatin1String(clave)).toString().startsWith(QLatin1Char('/')))
                f.insert(QLatin1String(clave), base + f.value(QLatin1String(clave)).toString());
        fotos.append(f);
    }
    media.insert("fotos", fotos);
    v.insert("media", media);
    QJsonObject qr = v.value("qr").toObject();
    qr.insert("url", base + qr.value("url").toString());
    v.insert("qr", qr);
    const QDateTime alta = QDateTime::fromString(v.value("altaEn").toString(), Qt::ISODateWithMs);
    v.insert("diasEnInventario", int(alta.daysTo(ahora)));
    QJsonObject u = v.value("ubicacion").toObject();
    if (u.contains("salioEn")) {
        const QDateTime salio = QDateTime::fromString(u.value("salioEn").toString(), Qt::ISODateWithMs);
        u.insert("minutosFuera", int(salio.secsTo(ahora) / 60));
        v.insert("ubicacion", u);
    }
    return v;
}

QString baseDe(const PeticionGrabada &p)
{
    return QStringLiteral("http://") + QString::fromLatin1(p.header("Host"));
}

bool coincideBusqueda(const QJsonObject &v, const QString &busqueda)
{
    const QString texto = sinAcentos(QStringList{v.value("brand").toObject().value("nombre").toString(),
                                                 v.value("model").toObject().value("nombre").toString(),
                                                 v.value("trim").toObject().value("nombre").toString(),
                                                 QString::number(v.value("year").toInt()),
                                                 v.value("ref").toString(),
                                                 v.value("vin").toString(),
                                                 v.value("technical").toObject().value("colorExterior").toString()}
                                         .join(QLatin1Char(' ')));
    const QStringList palabras = sinAcentos(busqueda).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &palabra : palabras)
        if (!texto.contains(palabra))
            return false;
    return true;
}

double precioDe(const QJsonObject &v)
{
    const QJsonObject p = v.value("pricing").toObject();
    return (p.contains("precioVenta") ? p.value("precioVenta") : p.value("precioLista")).toString().toDouble();
}

RespuestaPrueba listar(EstadoDemo &e, const PeticionGrabada &p)
{
    const QUrlQuery q(p.query);
    auto valor = [&](const char *nombre) {
        return q.hasQueryItem(QLatin1String(nombre))
            ? std::optional<QString>(q.queryItemValue(QLatin1String(nombre), QUrl::FullyDecoded))
            : std::nullopt;
    };
    const int pagina = qMax(1, valor("page").value_or(QStringLiteral("1")).toInt());
    const int porPagina = qBound(1, valor("pageSize").value_or(QStringLiteral("25")).toInt(), 100);
    const QString orden = valor("sort").value_or(QStringLiteral("added_desc"));

    QList<QJsonObject> lista;
    for (const QJsonObject &v : std::as_const(e.vehiculos)) {
        const QJsonObject c = v.value("classification").toObject();
        if (auto u = valor("ubicacion"); u && v.value("ubicacion").toObject().value("tipo").toString() != *u)
            continue;
        if (auto piso = valor("piso"); piso && c.value("piso").toString() != *piso)
            continue;
        if (auto asesor = valor("asesor");
            asesor && c.value("asesorConsigna").toString().compare(*asesor, Qt::CaseInsensitive) != 0)
            continue;
        if (auto busqueda = valor("search"); busqueda && !coincideBusqueda(v, *busqueda))
            continue;
        if (auto fotos = valor("hasPhotos")) {
            const bool tiene = !v.value("media").toObject().value("fotos").toArray().isEmpty();
            if (tiene != (*fotos == QLatin1String("true")))
                continue;
        }
        lista.append(v);
    }
    auto alta = [](const QJsonObject &v) { return v.value("altaEn").toString(); };
    std::stable_sort(lista.begin(), lista.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        if (orden == QLatin1String("added_asc"))
            return alta(a) < alta(b);
        if (orden == QLatin1String("price_asc"))
            return precioDe(a) < precioDe(b);
        if (orden == QLatin1String("price_desc"))
            return precioDe(a) > precioDe(b);
        if (orden == QLatin1String("year_desc"))
            return a.value("year").toInt() > b.value("year").toInt();
        if (orden == QLatin1String("out_since")) {
            const QString sa = a.value("ubicacion").toObject().value("salioEn").toString();
            const QString sb = b.value("ubicacion").toObject().value("salioEn").toString();
            if (sa.isEmpty() != sb.isEmpty())
                return !sa.isEmpty();
            if (!sa.isEmpty())
                return sa < sb;
        }
        return alta(a) > alta(b);
    });

    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    const QString base = baseDe(p);
    QJsonArray data;
    for (qsizetype i = qsizetype(pagina - 1) * porPagina; i < lista.size() && data.size() < porPagina; ++i)
        data.append(paraEnviar(e, lista[i], base, ahora));
    const int total = int(lista.size());
    return RespuestaPrueba::json(json(QJsonObject{
        {"data", data},
        {"pagination", QJsonObject{{"page", pagina}, {"pageSize", porPagina}, {"total", total},
                                   {"totalPages", (total + porPagina - 1) / porPagina}}}}));
}

// Applies an update body (or the sale body) to a vehicle.
void aplicarCambios(EstadoDemo &e, QJsonObject &v, const QJsonObject &cambios)
{
    auto mezclar = [&](const char *grupo, const QJsonObject &parte, const QHash<QString, QString> &renombres = {}) {
        QJsonObject actual = v.value(QLatin1String(grupo)).toObject();
        for (auto it = parte.begin(); it != parte.end(); ++it) {
            const QString clave = renombres.value(it.key(), it.key());
            if (it.value().isDouble() && QLatin1String(grupo) == QLatin1String("pricing"))
                actual.insert(clave, dinero(it.value().toDouble()));
            else
                actual.insert(clave, it.value());
        }
        v.insert(QLatin1String(grupo), actual);
    };
    if (cambios.contains("vin"))
        v.insert("vin", cambios.value("vin"));
    if (cambios.contains("year"))
        v.insert("year", cambios.value("year"));
    if (const ModeloDemo *m = marcaPorId(cambios.value("marcaId").toString()))
        v.insert("brand", QJsonObject{{"id", m->marcaId}, {"nombre", m->marca}});
    if (const ModeloDemo *m = modeloPorId(cambios.value("modeloId").toString()))
        v.insert("model", QJsonObject{{"id", m->modeloId}, {"nombre", m->modelo}});
    if (cambios.contains("versionLibre"))
        v.insert("trim", QJsonObject{{"nombre", cambios.value("versionLibre")}});
    else if (cambios.contains("versionId"))
        v.insert("trim", QJsonObject{{"id", cambios.value("versionId")},
                                     {"nombre", cambios.value("versionId").toString().section(QLatin1Char('-'), -1)}});
    mezclar("pricing", cambios.value("pricing").toObject());
    mezclar("technical", cambios.value("technical").toObject());
    mezclar("classification", cambios.value("classification").toObject());
    mezclar("equipment", cambios.value("equipment").toObject(), {{QStringLiteral("notasEquipamiento"), QStringLiteral("notas")}});
    const QJsonObject status = cambios.value("status").toObject();
    if (status.contains("estado"))
        v.insert("status", QJsonObject{{"estado", status.value("estado")}});
    if (status.contains("vendidoPor") || status.contains("precioVentaFinal")
        || status.value("estado").toString() == QLatin1String("VENDIDO")) {
        QJsonObject venta = v.value("sales").toObject();
        if (!venta.contains("fechaVenta"))
            venta.insert("fechaVenta", fechaIso(QDateTime::currentDateTimeUtc()));
        if (status.contains("vendidoPor")) {
            venta.insert("vendidoPor", status.value("vendidoPor"));
            const QString nombre = status.value("vendidoPor").toString().trimmed();
            if (!nombre.isEmpty() && !e.vendedores.contains(nombre, Qt::CaseInsensitive))
                e.vendedores.append(nombre);
        }
        if (status.contains("precioVentaFinal"))
            venta.insert("precioVentaFinal", dinero(status.value("precioVentaFinal").toDouble()));
        v.insert("sales", venta);
    }
}

// Splits a multipart body into (name, content) pairs.
QList<QPair<QByteArray, QByteArray>> partes(const PeticionGrabada &p)
{
    QList<QPair<QByteArray, QByteArray>> r;
    const QByteArray tipo = p.header("Content-Type");
    const int i = tipo.indexOf("boundary=");
    if (i < 0)
        return r;
    const QByteArray delimitador = "--" + tipo.mid(i + 9).trimmed();
    qsizetype desde = p.cuerpo.indexOf(delimitador);
    while (desde >= 0) {
        desde += delimitador.size();
        if (p.cuerpo.mid(desde, 2) == "--")
            break;
        desde += 2; // CR LF
        const qsizetype finCabecera = p.cuerpo.indexOf("\r\n\r\n", desde);
        const qsizetype siguiente = p.cuerpo.indexOf("\r\n" + delimitador, desde);
        if (finCabecera < 0 || siguiente < 0)
            break;
        const QByteArray cabecera = p.cuerpo.mid(desde, finCabecera - desde);
        const QByteArray contenido = p.cuerpo.mid(finCabecera + 4, siguiente - finCabecera - 4);
        QRegularExpression nombre(QStringLiteral("name=\"([^\"]*)\""));
        const auto m = nombre.match(QString::fromUtf8(cabecera));
        r.append({m.hasMatch() ? m.captured(1).toUtf8() : QByteArray(), contenido});
        desde = siguiente + 2;
    }
    return r;
}

QJsonObject decodificarVin(const EstadoDemo &e, const QString &vin)
{
    const QString mayus = vin.toUpper();
    for (const QJsonObject &v : e.vehiculos) {
        if (v.value("vin").toString().compare(mayus, Qt::CaseInsensitive) != 0)
            continue;
        const QJsonObject t = v.value("technical").toObject();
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
    QJsonArray anios;
    const int indice = QByteArray(kCodigoAnio).indexOf(mayus.at(9).toLatin1());
    if (indice >= 0) {
        anios.append(2010 + indice);
        if (indice >= 10 && 1980 + indice <= 2009)
            anios.append(1980 + indice); // the same code thirty years earlier
    }
    int parecidos = 0;
    const ModeloDemo *modelo = nullptr;
    for (const QJsonObject &v : e.vehiculos)
        if (v.value("vin").toString().left(8) == mayus.left(8)) {
            ++parecidos;
            modelo = modeloPorId(v.value("model").toObject().value("id").toString());
        }
    if (modelo)
        return {{"marca", modelo->marca}, {"modelo", modelo->modelo}, {"anioCandidatos", anios},
                {"fuente", "velocara_patron"}, {"coincidenciasVelocara", parecidos},
                {"bodyClass", modelo->categoria}, {"detalles", QJsonObject{}}};
    for (const auto &m : kModelos)
        if (mayus.startsWith(QLatin1String(m.wmi)))
            return {{"marca", m.marca}, {"anioCandidatos", anios}, {"fuente", "multiple_fuentes"},
                    {"coincidenciasFuentes", 2}, {"vehicleType", "PASSENGER CAR"}};
    return {{"anioCandidatos", anios}, {"fuente", "nhtsa"}};
}

} // namespace

QList<UnidadDemo> unidadesDemo()
{
    QList<UnidadDemo> r;
    for (int n = 1; n <= int(std::size(kMuestras)); ++n) {
        const Muestra &m = kMuestras[n - 1];
        const ModeloDemo &mod = kModelos[m.modelo];
        r.append({QStringLiteral("veh-%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("VC-%1").arg(n, 4, 10, QLatin1Char('0')),
                  QStringLiteral("%1 %2 %3 %4").arg(QString::fromUtf8(mod.marca), QString::fromUtf8(mod.modelo))
                      .arg(m.anio)
                      .arg(QString::fromUtf8(m.version))});
    }
    return r;
}

void registrarVehiculosDemo(ServidorPrueba &s)
{
    auto e = std::make_shared<EstadoDemo>();
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    for (int n = 1; n <= 36; ++n)
        e->vehiculos.append(vehiculoMuestra(*e, n, ahora));
    e->vendedores = {QStringLiteral("Ana Torres"), QStringLiteral("Autos del Norte"), QStringLiteral("Daniela Treviño"),
                     QStringLiteral("Jorge Salinas"), QStringLiteral("Luis Fernández")};

    auto noEncontrado = [] { return error(404, QStringLiteral("No se encontró la unidad.")); };
    // Runs `hacer` on the vehicle named by path segment 3, or answers 404.
    auto conVehiculo = [e, noEncontrado](const PeticionGrabada &p,
                                         const std::function<RespuestaPrueba(QJsonObject &, const QStringList &)> &hacer) {
        const QStringList seg = segmentos(p);
        const int i = e->indice(seg.value(3));
        if (i < 0)
            return noEncontrado();
        return hacer(e->vehiculos[i], seg);
    };
    auto fotosDe = [](const QJsonObject &v) { return v.value("media").toObject().value("fotos").toArray(); };
    auto ponerFotos = [](QJsonObject &v, QJsonArray fotos) {
        bool hayPrincipal = false;
        for (qsizetype i = 0; i < fotos.size(); ++i) {
            QJsonObject f = fotos[i].toObject();
            f.insert("orden", int(i));
            hayPrincipal = hayPrincipal || f.value("esPrincipal").toBool();
            fotos[i] = f;
        }
        if (!hayPrincipal && !fotos.isEmpty()) {
            QJsonObject f = fotos[0].toObject();
            f.insert("esPrincipal", true);
            fotos[0] = f;
        }
        v.insert("media", QJsonObject{{"fotos", fotos}});
    };
    // Runs `hacer` on the photo named by path segment 5.
    auto conFoto = [conVehiculo, fotosDe, ponerFotos](const PeticionGrabada &p,
                                                      const std::function<void(QJsonArray &, qsizetype)> &hacer) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &seg) {
            QJsonArray fotos = fotosDe(v);
            for (qsizetype i = 0; i < fotos.size(); ++i)
                if (fotos[i].toObject().value("id").toString() == seg.value(5)) {
                    hacer(fotos, i);
                    ponerFotos(v, fotos);
                    return RespuestaPrueba::json(json(QJsonObject{{"id", seg.value(5)}}));
                }
            return error(404, QStringLiteral("La foto ya no existe."));
        });
    };

    // Lists, one vehicle, the lookup by tag.
    s.cuando("GET", QStringLiteral("/v1/inventory"), [e](const PeticionGrabada &p) { return listar(*e, p); });
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/*"), [e, conVehiculo](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            return RespuestaPrueba::json(json(paraEnviar(*e, v, baseDe(p), QDateTime::currentDateTimeUtc())));
        });
    });
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/por-qr/*"), [e](const PeticionGrabada &p) {
        const QString token = segmentos(p).value(4);
        for (const QJsonObject &v : std::as_const(e->vehiculos))
            if (v.value("qr").toObject().value("token").toString() == token)
                return RespuestaPrueba::json(json(paraEnviar(*e, v, baseDe(p), QDateTime::currentDateTimeUtc())));
        return error(404, QStringLiteral("La etiqueta no corresponde a ninguna unidad."));
    });
    s.cuando("GET", QStringLiteral("/v1/inventory/vendedores"), [e](const PeticionGrabada &) {
        QStringList nombres = e->vendedores;
        nombres.sort(Qt::CaseInsensitive);
        return RespuestaPrueba::json(json(QJsonArray::fromStringList(nombres)));
    });

    // The key page that a unit's tag opens: where the unit is, and a form to
    // take or return its keys. What it records is what the application then
    // shows as the unit's location and key history.
    auto paginaLlaves = [e](const QString &token, const QString &aviso) {
        const auto html = [](const QString &t) { return t.toHtmlEscaped(); };
        QString cuerpo;
        int i = -1;
        for (int k = 0; k < e->vehiculos.size(); ++k)
            if (e->vehiculos[k].value("qr").toObject().value("token").toString() == token)
                i = k;
        if (i < 0) {
            cuerpo = QStringLiteral("<p>La etiqueta no corresponde a ninguna unidad.</p>");
        } else {
            const QJsonObject &v = e->vehiculos[i];
            const QJsonObject u = v.value("ubicacion").toObject();
            cuerpo = QStringLiteral("<h1>%1 %2 %3</h1><p>Referencia %4</p><p>Ubicación: %5%6</p>")
                         .arg(html(v.value("brand").toObject().value("nombre").toString()),
                              html(v.value("model").toObject().value("nombre").toString()),
                              QString::number(v.value("year").toInt()), html(v.value("ref").toString()),
                              html(u.value("tipo").toString()),
                              u.contains("llavesTomadasPor")
                                  ? QStringLiteral(" · llaves con ") + html(u.value("llavesTomadasPor").toString())
                                  : QString());
            if (!aviso.isEmpty())
                cuerpo += QStringLiteral("<p><strong>%1</strong></p>").arg(html(aviso));
            cuerpo += QStringLiteral(
                          "<form method=\"post\" action=\"/u/llaves\"><input type=\"hidden\" name=\"t\" value=\"%1\">"
                          "<label>Quién <input name=\"persona\" required></label> "
                          "<label>A dónde <select name=\"tipo\"><option value=\"PRUEBA_DE_MANEJO\">Prueba de manejo</option>"
                          "<option value=\"TALLER\">Taller</option><option value=\"OTRA_SUCURSAL_AGENCIA\">Otra sucursal / agencia</option>"
                          "<option value=\"CONSIGNACION_DUENO\">Con el dueño</option></select></label> "
                          "<label>Detalle <input name=\"detalle\"></label> "
                          "<button name=\"accion\" value=\"tomar\">Tomar llaves</button></form>"
                          "<form method=\"post\" action=\"/u/llaves\"><input type=\"hidden\" name=\"t\" value=\"%1\">"
                          "<label>Quién <input name=\"persona\" required></label> "
                          "<button name=\"accion\" value=\"entregar\">Entregar llaves</button></form>")
                          .arg(html(token));
        }
        RespuestaPrueba r;
        r.tipo = "text/html; charset=utf-8";
        r.cuerpo = QStringLiteral("<!DOCTYPE html><html lang=\"es-MX\"><head><meta charset=\"utf-8\"><title>Llaves</title></head><body>%1</body></html>")
                       .arg(cuerpo)
                       .toUtf8();
        return r;
    };
    s.cuando("GET", QStringLiteral("/u"), [paginaLlaves](const PeticionGrabada &p) {
        return paginaLlaves(QUrlQuery(p.query).queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded), {});
    });
    s.cuando("POST", QStringLiteral("/u/llaves"), [e, paginaLlaves](const PeticionGrabada &p) {
        QString texto = QString::fromUtf8(p.cuerpo);
        texto.replace(QLatin1Char('+'), QLatin1Char(' '));
        const QUrlQuery form(texto);
        const auto campo = [&form](const char *nombre) {
            return form.queryItemValue(QLatin1String(nombre), QUrl::FullyDecoded).trimmed();
        };
        const QString token = campo("t");
        const QString persona = campo("persona");
        int i = -1;
        for (int k = 0; k < e->vehiculos.size(); ++k)
            if (e->vehiculos[k].value("qr").toObject().value("token").toString() == token)
                i = k;
        if (i < 0)
            return error(404, QStringLiteral("La etiqueta no corresponde a ninguna unidad."));
        if (persona.isEmpty())
            return paginaLlaves(token, QStringLiteral("Escribe quién toma o entrega las llaves."));
        QJsonObject &v = e->vehiculos[i];
        const QString id = v.value("id").toString();
        const QString ahora = fechaIso(QDateTime::currentDateTimeUtc());
        const bool tomar = campo("accion") == QLatin1String("tomar");
        QJsonObject movimiento{{"id", QStringLiteral("mov-%1").arg(e->siguienteMovimiento++)},
                               {"tipo", tomar ? "SALIDA" : "ENTREGA"},
                               {"persona", persona},
                               {"registradoPor", "Página de llaves"},
                               {"registradoEn", ahora}};
        if (tomar) {
            static const QStringList kTipos{QStringLiteral("PRUEBA_DE_MANEJO"), QStringLiteral("TALLER"),
                                            QStringLiteral("OTRA_SUCURSAL_AGENCIA"), QStringLiteral("CONSIGNACION_DUENO")};
            const QString tipo = kTipos.contains(campo("tipo")) ? campo("tipo") : kTipos.first();
            QJsonObject u{{"tipo", tipo}, {"llavesTomadasPor", persona}, {"salioEn", ahora}};
            if (!campo("detalle").isEmpty()) {
                u.insert("detalle", campo("detalle"));
                movimiento.insert("destinoTexto", campo("detalle"));
            }
            v.insert("ubicacion", u);
        } else {
            v.insert("ubicacion", QJsonObject{{"tipo", "EN_SUCURSAL"}, {"detalle", "Patio principal"}});
        }
        QJsonArray llaves = e->llaves.value(id);
        llaves.prepend(movimiento); // newest first, as the server lists them
        e->llaves.insert(id, llaves);
        return paginaLlaves(token, tomar ? QStringLiteral("Llaves tomadas.") : QStringLiteral("Llaves entregadas."));
    });

    // Consignment owner, keys, tag programmed.
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/*/consigna"), [e, conVehiculo](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            const QString id = v.value("id").toString();
            return RespuestaPrueba::json(json(e->consignas.value(id, QJsonObject{{"esConsigna", false}, {"dueno", QJsonObject{}}})));
        });
    });
    s.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*/consigna"), [e, conVehiculo](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            const QJsonObject cuerpo = p.json().toObject();
            if (!cuerpo.value("duenoNombre").isString() || !cuerpo.value("duenoTelefono").isString())
                return error(400, QStringLiteral("Faltan el nombre o el teléfono del dueño."));
            const QString id = v.value("id").toString();
            QJsonObject consigna = e->consignas.value(id, QJsonObject{{"esConsigna", false}});
            consigna.insert("dueno", QJsonObject{{"nombre", cuerpo.value("duenoNombre")}, {"telefono", cuerpo.value("duenoTelefono")}});
            e->consignas.insert(id, consigna);
            return RespuestaPrueba::json(json(consigna));
        });
    });
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/*/llaves"), [e, conVehiculo](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            return RespuestaPrueba::json(json(e->llaves.value(v.value("id").toString())));
        });
    });
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/nfc"), [conVehiculo](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            QJsonObject qr = v.value("qr").toObject();
            if (p.json().toObject().value("programada").toBool())
                qr.insert("programadoEn", fechaIso(QDateTime::currentDateTimeUtc()));
            else
                qr.remove("programadoEn");
            v.insert("qr", qr);
            return RespuestaPrueba::json(json(QJsonObject{{"programadoEn", qr.value("programadoEn").isUndefined() ? QJsonValue() : qr.value("programadoEn")}}));
        });
    });

    // Creation and VIN decoding.
    s.cuando("POST", QStringLiteral("/api/vehicles"), [e](const PeticionGrabada &p) {
        const QJsonObject c = p.json().toObject();
        const QString marcaId = c.value("brandIds").toArray().first().toString();
        const QString modeloId = c.value("modelIds").toArray().first().toString();
        const QString anioId = c.value("yearIds").toArray().first().toString();
        if (marcaId.isEmpty() || modeloId.isEmpty() || anioId.isEmpty())
            return error(400, QStringLiteral("Faltan la marca, el modelo o el año."));
        const ModeloDemo *modelo = modeloPorId(modeloId);
        const ModeloDemo *marca = modelo ? modelo : marcaPorId(marcaId);
        const QRegularExpressionMatch anio = QRegularExpression(QStringLiteral("(19|20)\\d\\d")).match(anioId);
        const int n = e->siguienteVehiculo++;
        const QString id = QStringLiteral("veh-%1").arg(n, 3, 10, QLatin1Char('0'));
        const QString ref = QStringLiteral("VC-%1").arg(n, 4, 10, QLatin1Char('0'));
        QStringList avisos;
        QJsonObject v{{"id", id},
                      {"ref", ref},
                      {"brand", QJsonObject{{"id", marcaId}, {"nombre", marca ? QString::fromUtf8(marca->marca) : marcaId}}},
                      {"model", QJsonObject{{"id", modeloId}, {"nombre", modelo ? QString::fromUtf8(modelo->modelo) : modeloId}}},
                      {"year", anio.hasMatch() ? anio.captured().toInt() : QDate::currentDate().year()},
                      {"media", QJsonObject{{"fotos", QJsonArray{}}}},
                      {"status", QJsonObject{{"estado", "DISPONIBLE"}}},
                      {"ubicacion", QJsonObject{{"tipo", "EN_SUCURSAL"}, {"detalle", "Patio principal"}}},
                      {"qr", QJsonObject{{"token", QStringLiteral("tk-%1").arg(id)}, {"url", QStringLiteral("/u?t=tk-%1").arg(id)}}},
                      {"altaEn", fechaIso(QDateTime::currentDateTimeUtc())}};
        if (c.contains("vin")) {
            const QString vin = c.value("vin").toString();
            v.insert("vin", vin);
            for (const QJsonObject &otro : std::as_const(e->vehiculos))
                if (otro.value("vin").toString().compare(vin, Qt::CaseInsensitive) == 0)
                    avisos.append(QStringLiteral("Ya existe una unidad con este VIN (%1).").arg(otro.value("ref").toString()));
        } else {
            avisos.append(QStringLiteral("Sin VIN: no se podrán detectar unidades duplicadas."));
        }
        if (c.contains("trimIds"))
            v.insert("trim", QJsonObject{{"id", c.value("trimIds").toArray().first()},
                                         {"nombre", c.value("trimIds").toArray().first().toString().section(QLatin1Char('-'), -1)}});
        else if (c.contains("customTrim"))
            v.insert("trim", QJsonObject{{"nombre", c.value("customTrim")}});
        QJsonObject precios;
        if (c.contains("listPrice"))
            precios.insert("precioLista", dinero(c.value("listPrice").toDouble()));
        if (c.contains("newPrice"))
            precios.insert("precioVenta", dinero(c.value("newPrice").toDouble()));
        if (precios.isEmpty())
            avisos.append(QStringLiteral("Sin precio: la unidad no se publicará hasta tenerlo."));
        v.insert("pricing", precios);
        QJsonObject tecnica;
        const QList<QPair<const char *, const char *>> tecnicos = {
            {"engine", "motor"}, {"kms", "kilometraje"}, {"exteriorColor", "colorExterior"}, {"transmission", "transmision"},
            {"fuelType", "combustible"}, {"cylinders", "cilindros"}, {"doors", "puertas"}, {"passengers", "pasajeros"},
            {"rendimiento", "rendimientoCombustible"}};
        for (const auto &[origen, destino] : tecnicos)
            if (c.contains(QLatin1String(origen)))
                tecnica.insert(QLatin1String(destino), c.value(QLatin1String(origen)));
        v.insert("technical", tecnica);
        QJsonObject clasificacion{{"piso", c.value("piso").toString(QStringLiteral("PISO"))}};
        if (c.contains("description"))
            clasificacion.insert("descripcion", c.value("description"));
        if (c.contains("tipoFactura"))
            clasificacion.insert("tipoFactura", c.value("tipoFactura"));
        if (c.contains("bodyType"))
            clasificacion.insert("categoria", c.value("bodyType"));
        v.insert("classification", clasificacion);
        e->vehiculos.append(v);
        e->llaves.insert(id, QJsonArray{});
        if (clasificacion.value("piso").toString() == QLatin1String("CONSIGNA"))
            e->consignas.insert(id, QJsonObject{{"esConsigna", true}, {"dueno", QJsonObject{}}});
        return RespuestaPrueba::json(json(QJsonObject{{"id", id},
                                                      {"ref", ref},
                                                      {"warnings", QJsonArray::fromStringList(avisos)},
                                                      {"qr", QJsonObject{{"token", QStringLiteral("tk-%1").arg(id)},
                                                                         {"url", baseDe(p) + QStringLiteral("/u?t=tk-%1").arg(id)}}}}),
                                     201);
    });
    s.cuandoPatron("GET", QStringLiteral("/v1/vin/decodificar/*"), [e](const PeticionGrabada &p) {
        const QString vin = segmentos(p).value(4);
        if (!QRegularExpression(QStringLiteral("^[A-HJ-NPR-Z0-9]{17}$"), QRegularExpression::CaseInsensitiveOption)
                 .match(vin)
                 .hasMatch())
            return error(400, QStringLiteral("El VIN debe tener 17 letras y números (sin I, O ni Q)."));
        return RespuestaPrueba::json(json(decodificarVin(*e, vin)));
    });

    // Photos.
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos"), [e, conVehiculo, fotosDe, ponerFotos](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            if (!p.header("Content-Type").startsWith("multipart/form-data; boundary="))
                return error(400, QStringLiteral("Se esperaba un formulario con fotos."));
            QList<QByteArray> fotos;
            QStringList planos;
            for (const auto &[nombre, contenido] : partes(p)) {
                if (nombre == "fotos")
                    fotos.append(contenido);
                else if (nombre == "planos")
                    planos = QString::fromUtf8(contenido).split(QLatin1Char(','));
            }
            if (fotos.isEmpty())
                return error(400, QStringLiteral("No llegó ninguna foto."));
            QJsonArray lista = fotosDe(v);
            const QColor color = colorDe(v.value("technical").toObject().value("colorExterior").toString());
            for (qsizetype i = 0; i < fotos.size(); ++i) {
                const QString fotoId = QStringLiteral("fot-%1").arg(e->siguienteFoto++);
                e->subidas.insert(fotoId, fotos[i]);
                lista.append(fotoNueva(*e, fotoId, int(lista.size()), planos.value(i), color, true));
            }
            ponerFotos(v, lista);
            return RespuestaPrueba::json(json(QJsonObject{{"id", QStringLiteral("lote-%1").arg(e->siguienteLote++)}}), 201);
        });
    });
    auto iniciarFondo = [e](QJsonObject &f) {
        const QString fotoId = f.value("id").toString();
        if (!f.contains("originalUrl"))
            f.insert("originalUrl", f.value("url"));
        f.insert("url", QStringLiteral("/demo/fondos/%1.jpg").arg(fotoId));
        f.insert("fondoEstado", "PROCESANDO");
        f.remove("fondoError");
        e->fondoListoEn.insert(fotoId, QDateTime::currentDateTimeUtc().addSecs(8));
    };
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos/*/fondo"), [conFoto, iniciarFondo](const PeticionGrabada &p) {
        return conFoto(p, [&](QJsonArray &fotos, qsizetype i) {
            QJsonObject f = fotos[i].toObject();
            iniciarFondo(f);
            fotos[i] = f;
        });
    });
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos/fondos"), [conVehiculo, fotosDe, ponerFotos, iniciarFondo](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            QJsonArray fotos = fotosDe(v);
            int encoladas = 0;
            for (qsizetype i = 0; i < fotos.size(); ++i) {
                QJsonObject f = fotos[i].toObject();
                if (f.value("plano").toString() == QLatin1String("TABLERO") || f.value("plano").toString() == QLatin1String("ASIENTOS"))
                    continue; // interiors keep their background
                iniciarFondo(f);
                fotos[i] = f;
                ++encoladas;
            }
            ponerFotos(v, fotos);
            return RespuestaPrueba::json(json(QJsonObject{{"encoladas", encoladas}}));
        });
    });
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos/*/girar"), [conFoto](const PeticionGrabada &p) {
        const int grados = p.json().toObject().value("grados").toInt();
        return conFoto(p, [&](QJsonArray &fotos, qsizetype i) {
            QJsonObject f = fotos[i].toObject();
            for (const char *clave : {"url", "thumbnailUrl"}) {
                QUrl u(f.value(QLatin1String(clave)).toString());
                QUrlQuery q(u);
                const int giro = (q.queryItemValue(QStringLiteral("giro")).toInt() + grados) % 360;
                q.removeAllQueryItems(QStringLiteral("giro"));
                if (giro)
                    q.addQueryItem(QStringLiteral("giro"), QString::number(giro));
                u.setQuery(q);
                f.insert(QLatin1String(clave), u.toString());
            }
            fotos[i] = f;
        });
    });
    s.cuandoPatron("DELETE", QStringLiteral("/v1/inventory/*/fotos/*/fondo"), [conFoto](const PeticionGrabada &p) {
        return conFoto(p, [&](QJsonArray &fotos, qsizetype i) {
            QJsonObject f = fotos[i].toObject();
            if (f.contains("originalUrl"))
                f.insert("url", f.take("originalUrl"));
            f.remove("fondoEstado");
            f.remove("fondoError");
            fotos[i] = f;
        });
    });
    s.cuandoPatron("DELETE", QStringLiteral("/v1/inventory/*/fotos/*"), [conFoto](const PeticionGrabada &p) {
        return conFoto(p, [&](QJsonArray &fotos, qsizetype i) { fotos.removeAt(i); });
    });
    s.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*/fotos/*/principal"), [conFoto](const PeticionGrabada &p) {
        return conFoto(p, [&](QJsonArray &fotos, qsizetype i) {
            for (qsizetype k = 0; k < fotos.size(); ++k) {
                QJsonObject f = fotos[k].toObject();
                f.insert("esPrincipal", k == i);
                fotos[k] = f;
            }
        });
    });
    s.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*/fotos/orden"), [conVehiculo, fotosDe, ponerFotos](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            const QJsonValue ids = p.json().toObject().value("fotoIds");
            if (!ids.isArray())
                return error(400, QStringLiteral("Falta el nuevo orden de las fotos."));
            QJsonArray antes = fotosDe(v);
            QJsonArray despues;
            for (const QJsonValue &id : ids.toArray())
                for (qsizetype i = 0; i < antes.size(); ++i)
                    if (antes[i].toObject().value("id") == id) {
                        despues.append(antes.takeAt(i));
                        break;
                    }
            for (const QJsonValue &resto : std::as_const(antes))
                despues.append(resto);
            ponerFotos(v, despues);
            return RespuestaPrueba::json(json(QJsonObject{{"id", v.value("id")}}));
        });
    });

    // Sale, update, deletion.
    s.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*"), [e, conVehiculo](const PeticionGrabada &p) {
        return conVehiculo(p, [&](QJsonObject &v, const QStringList &) {
            if (!p.json().isObject())
                return error(400, QStringLiteral("El cuerpo de la petición no es válido."));
            aplicarCambios(*e, v, p.json().toObject());
            return RespuestaPrueba::json(json(QJsonObject{{"id", v.value("id")}}));
        });
    });
    s.cuandoPatron("DELETE", QStringLiteral("/v1/inventory/*"), [e, noEncontrado](const PeticionGrabada &p) {
        const int i = e->indice(segmentos(p).value(3));
        if (i < 0)
            return noEncontrado();
        e->vehiculos.removeAt(i);
        RespuestaPrueba r;
        r.status = 204;
        r.tipo.clear();
        return r;
    });

    // Photo bytes.
    auto imagen = [e](const QString &carpeta) {
        return [e, carpeta](const PeticionGrabada &p) {
            const QString archivo = segmentos(p).value(3);
            const QString fotoId = archivo.section(QLatin1Char('.'), 0, 0);
            const int giro = QUrlQuery(p.query).queryItemValue(QStringLiteral("giro")).toInt();
            RespuestaPrueba r;
            r.tipo = "image/jpeg";
            r.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
            if (carpeta == QLatin1String("subidas") && e->subidas.contains(fotoId) && giro == 0) {
                r.cuerpo = e->subidas.value(fotoId);
                return r;
            }
            if (!e->colorDeFoto.contains(fotoId))
                return error(404, QStringLiteral("No existe la foto."));
            const QString clave = carpeta + QLatin1Char('/') + fotoId + QLatin1Char('@') + QString::number(giro);
            if (!e->cacheImagenes.contains(clave)) {
                const int vista = fotoId.section(QLatin1Char('-'), -1).toInt() - 1;
                e->cacheImagenes.insert(clave, dibujarFoto(e->colorDeFoto.value(fotoId), qMax(0, vista) % 8,
                                                           carpeta == QLatin1String("fondos"), giro,
                                                           carpeta == QLatin1String("miniaturas") ? 240 : 800));
            }
            r.cuerpo = e->cacheImagenes.value(clave);
            return r;
        };
    };
    for (const char *carpeta : {"fotos", "miniaturas", "fondos", "subidas"})
        s.cuandoPatron("GET", QStringLiteral("/demo/%1/*").arg(QLatin1String(carpeta)), imagen(QLatin1String(carpeta)));
}
