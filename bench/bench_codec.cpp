// Codec cost beside a bare Qt parse:
//  1. a synthetic page of 5,000 inventory vehicles decoded into
//     Paginado<VehiculoListado>, against QJsonDocument::fromJson alone on the
//     same bytes;
//  2. a full CrearVehiculoRequest encoded 10,000 times, against writing an
//     equivalent prebuilt QJsonObject.
// Usage: bench_codec [runs]   (default 15)

#include "Medicion.h"
#include "Codec.h"
#include "Paginado.h"
#include "VehiculoCreacion.h"
#include "VehiculoListado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
QTextStream salida(stdout);

QJsonObject vehiculoSintetico(int i)
{
    static const char *marcas[] = {"Nissan", "Chevrolet", "Volkswagen", "Toyota", "Honda", "Mazda", "Kia", "Ford"};
    static const char *modelos[] = {"Versa", "Aveo", "Jetta", "Corolla", "CR-V", "Mazda 3", "Rio", "Lobo"};
    const QString id = QStringLiteral("veh-%1").arg(i, 5, 10, QLatin1Char('0'));
    QJsonArray fotos;
    for (int f = 0; f < 6; ++f) {
        QJsonObject foto{{"id", QStringLiteral("%1-f%2").arg(id).arg(f)},
                         {"orden", f},
                         {"url", QStringLiteral("https://cdn.velocara.mx/fotos/%1/%2.jpg").arg(id).arg(f)},
                         {"thumbnailUrl", QStringLiteral("https://cdn.velocara.mx/miniaturas/%1/%2.jpg").arg(id).arg(f)},
                         {"esPrincipal", f == 0},
                         {"plano", "FRENTE_34"}};
        if (f % 3 == 0) {
            foto.insert("fondoEstado", "LISTA");
            foto.insert("originalUrl", QStringLiteral("https://cdn.velocara.mx/originales/%1/%2.jpg").arg(id).arg(f));
        }
        fotos.append(foto);
    }
    QJsonObject v{
        {"id", id},
        {"ref", QStringLiteral("VC-%1").arg(i, 5, 10, QLatin1Char('0'))},
        {"vin", QStringLiteral("3N1CN8AE5ML%1").arg(i, 6, 10, QLatin1Char('0'))},
        {"brand", QJsonObject{{"id", QStringLiteral("mar-%1").arg(i % 8)}, {"nombre", marcas[i % 8]}}},
        {"model", QJsonObject{{"id", QStringLiteral("mod-%1").arg(i % 8)}, {"nombre", modelos[i % 8]}}},
        {"year", 2012 + i % 13},
        {"trim", QJsonObject{{"id", "ver-1"}, {"nombre", "Advance"}, {"motorSugerido", "1.6"},
                             {"transmisionSugerida", "AUTOMATICA"}}},
        {"media", QJsonObject{{"fotos", fotos}}},
        {"status", QJsonObject{{"estado", i % 5 == 0 ? "VENDIDO" : "DISPONIBLE"}}},
        {"pricing", QJsonObject{{"precioLista", QStringLiteral("%1.00").arg(150000 + i * 37)},
                                {"precioVenta", QStringLiteral("%1.50").arg(145000 + i * 37)},
                                {"descuento", "5000.00"}}},
        {"technical", QJsonObject{{"motor", "1.6L 4 cil."}, {"kilometraje", 10000 + i * 13}, {"colorExterior", "Rojo"},
                                  {"transmision", "AUTOMATICA"}, {"combustible", "GASOLINA"}, {"cilindros", 4},
                                  {"traccion", "DELANTERA"}, {"potenciaHp", 118}, {"puertas", 4}, {"pasajeros", 5},
                                  {"colorInterior", "Negro"}, {"rendimientoCombustible", "17 km/l"}}},
        {"classification", QJsonObject{{"descripcion", "Único dueño, servicios de agencia, llantas nuevas."},
                                       {"categoria", "SEDAN"}, {"condicion", "SEMINUEVO"}, {"segmento", "COMPACTO"},
                                       {"tipoFactura", "ORIGINAL"}, {"piso", i % 7 == 0 ? "CONSIGNA" : "PISO"}}},
        {"ubicacion", QJsonObject{{"tipo", i % 9 == 0 ? "PRUEBA_DE_MANEJO" : "EN_SUCURSAL"},
                                  {"detalle", "Patio norte"}, {"minutosFuera", i % 200}}},
        {"qr", QJsonObject{{"token", QStringLiteral("tk_%1").arg(i)},
                           {"url", QStringLiteral("https://velocara.mx/u?t=tk_%1").arg(i)},
                           {"programadoEn", "2026-02-20T18:00:00.000Z"}}},
        {"altaEn", "2026-01-10T15:30:00.250Z"},
        {"diasEnInventario", i % 120},
        {"equipment", QJsonObject{{"birloSeguridad", true}, {"birloSeguridadUbicacion", "Guantera"},
                                  {"llantaRefaccion", true}, {"kitHerramientas", false}}},
    };
    if (i % 5 == 0)
        v.insert("sales", QJsonObject{{"fechaVenta", "2026-03-01T17:30:00Z"}, {"vendidoPor", "Ana Ruiz"},
                                      {"precioVentaFinal", "139000.00"}});
    if (i % 10 == 0)
        v.insert("taller", QJsonObject{{"ordenId", "ord-1"}, {"folio", 1000 + i}, {"nombre", "Taller Norte"},
                                       {"estado", "EN_REPARACION"}, {"tipo", "PREPARACION"},
                                       {"desde", "2026-02-28T09:00:00-06:00"}, {"queSeHace", "Afinación"},
                                       {"trabajos", QJsonArray{"Afinación mayor", "Pulido"}}});
    return v;
}

QByteArray paginaSintetica(int vehiculos)
{
    QJsonArray data;
    for (int i = 0; i < vehiculos; ++i)
        data.append(vehiculoSintetico(i));
    const QJsonObject pagina{{"data", data},
                             {"pagination", QJsonObject{{"page", 1}, {"pageSize", vehiculos}, {"total", vehiculos},
                                                        {"totalPages", 1}}}};
    return QJsonDocument(pagina).toJson(QJsonDocument::Compact);
}

CrearVehiculoRequest solicitudCompleta()
{
    CrearVehiculoRequest r;
    r.brandIds = {QStringLiteral("mar-nissan")};
    r.modelIds = {QStringLiteral("mod-versa")};
    r.yearIds = {QStringLiteral("anio-versa-2021")};
    r.trimIds = QList<QString>{QStringLiteral("ver-versa-advance")};
    r.listPrice = codec::Monto(*Decimal::desdeTexto(QStringLiteral("289900.50")));
    r.newPrice = codec::Monto(Decimal::desdeEntero(279900));
    r.kms = 38500;
    r.engine = QStringLiteral("1.6L 4 cil.");
    r.cylinders = 4;
    r.doors = 4;
    r.passengers = 5;
    r.transmission = QStringLiteral("Automática");
    r.fuelType = QStringLiteral("Gasolina");
    r.bodyType = QStringLiteral("Sedán");
    r.exteriorColor = QStringLiteral("Rojo");
    r.rendimiento = QStringLiteral("17 km/l");
    r.vin = QStringLiteral("3N1CN8AE5ML812345");
    r.tipoFactura = QStringLiteral("ORIGINAL");
    r.piso = QStringLiteral("CONSIGNA");
    r.description = QStringLiteral("Nissan Versa Advance 2021, único dueño, servicios de agencia.");
    return r;
}

void imprimir(const char *nombre, const Cifras &c)
{
    salida << QStringLiteral("  %1 min %2 ms   mediana %3 ms   máx %4 ms\n")
                  .arg(QString::fromUtf8(nombre), -34)
                  .arg(c.min, 8, 'f', 2)
                  .arg(c.mediana, 8, 'f', 2)
                  .arg(c.max, 8, 'f', 2);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int corridas = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 15;
    qint64 testigo = 0;

    const QByteArray bytes = paginaSintetica(5000);
    salida << QStringLiteral("Página de 5000 vehículos: %1 KiB, %2 corridas\n").arg(bytes.size() / 1024).arg(corridas);
    // Warm-up, and a check that the payload really decodes.
    const auto prueba = codec::decodificar<Paginado<VehiculoListado>>(bytes);
    if (prueba.data.size() != 5000 || prueba.data[10].taller->folio != 1010)
        qFatal("La página sintética no se decodificó como se esperaba");

    const Cifras base = medir(corridas, [&] {
        const QJsonDocument d = QJsonDocument::fromJson(bytes);
        return qint64(d.object().size());
    }, testigo);
    const Cifras codecCifras = medir(corridas, [&] {
        const auto p = codec::decodificar<Paginado<VehiculoListado>>(bytes);
        return qint64(p.data.size());
    }, testigo);
    imprimir("QJsonDocument::fromJson", base);
    imprimir("codec::decodificar<Paginado<…>>", codecCifras);
    salida << QStringLiteral("  proporción: %1× (medianas), %2× (mínimos)\n\n")
                  .arg(codecCifras.mediana / base.mediana, 0, 'f', 2)
                  .arg(codecCifras.min / base.min, 0, 'f', 2);

    const CrearVehiculoRequest solicitud = solicitudCompleta();
    const QJsonObject objeto = codec::aJson(solicitud).toObject();
    constexpr int kVeces = 10000;
    salida << QStringLiteral("CrearVehiculoRequest × %1 (%2 bytes cada uno)\n")
                  .arg(kVeces)
                  .arg(codec::codificar(solicitud).size());
    const Cifras escribir = medir(corridas, [&] {
        qint64 total = 0;
        for (int i = 0; i < kVeces; ++i)
            total += QJsonDocument(objeto).toJson(QJsonDocument::Compact).size();
        return total;
    }, testigo);
    const Cifras codificar = medir(corridas, [&] {
        qint64 total = 0;
        for (int i = 0; i < kVeces; ++i)
            total += codec::codificar(solicitud).size();
        return total;
    }, testigo);
    imprimir("QJsonDocument::toJson (objeto hecho)", escribir);
    imprimir("codec::codificar", codificar);
    salida << QStringLiteral("  proporción: %1× (medianas), %2× (mínimos)\n")
                  .arg(codificar.mediana / escribir.mediana, 0, 'f', 2)
                  .arg(codificar.min / escribir.min, 0, 'f', 2);
    salida << QStringLiteral("  (testigo %1)\n").arg(testigo % 10);
    return 0;
}
