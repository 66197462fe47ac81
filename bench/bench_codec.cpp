// Codec cost beside a bare Qt parse of the same bytes, alternated round by
// round (see Medicion.h):
//  1. a synthetic listing page of 1,000, 5,000 and 20,000 inventory vehicles
//     decoded into Paginado<VehiculoListado>, against QJsonDocument::fromJson
//     alone on the same bytes (goal: at most 1.0×, and the cost per row the
//     same at 1,000 and 20,000);
//  2. the heap at its highest during one decode of the 5,000-vehicle page,
//     beside the reply's size (goal: at most 2×), and beside fromJson's;
//  3. the listing page by page (pages of 25) decoded and put in the inventory
//     list model, 1,000 and 20,000 rows, against fromJson of the same pages;
//  4. a full CrearVehiculoRequest encoded 10,000 times, against writing an
//     equivalent prebuilt QJsonObject.
// Usage: bench_codec [rounds]   (default 9, at least 7)

#include "Medicion.h"
#include "Codec.h"
#include "ModeloVehiculos.h"
#include "Paginado.h"
#include "VehiculoCreacion.h"
#include "VehiculoListado.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <atomic>
#include <functional>
#include <malloc.h>
#include <vector>

// The heap in use, counted at every allocation of the process (glibc's own
// entry points underneath), and its highest mark since the last reset.
extern "C" {
// The replacements below allocate through these; calling plain malloc from inside them would
// recurse without end.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace {
// Atomic because any thread may allocate, and constant-initialised, so that allocations made
// before main are counted too.
std::atomic<long long> gEnUso{0};
// Raised by sumar and set back only by picoDe.
std::atomic<long long> gPico{0};

// Adds a new block to the count and lifts the peak if needed. It counts the block's usable size,
// not the size asked for (100 bytes typically give 104 on 64-bit glibc), because that is the only
// figure restar can read back when the block is freed. Both must use the same measure or the count
// would drift.
void sumar(void *p)
{
    // A failed allocation changes nothing.
    if (!p)
        return;
    // The value of the addition itself is kept: a separate load could already include other
    // threads' changes and miss this total.
    const long long ahora = gEnUso += (long long)malloc_usable_size(p);
    long long pico = gPico.load(std::memory_order_relaxed);
    // When the exchange fails, it puts the current peak in pico, so the loop ends as soon as
    // another thread has stored a mark at least as high.
    while (ahora > pico && !gPico.compare_exchange_weak(pico, ahora))
        ;
}
// Takes a block off the count and leaves the peak alone. The block must still be allocated, since
// its size is read from it.
void restar(void *p)
{
    if (p)
        gEnUso -= (long long)malloc_usable_size(p);
}
} // namespace

extern "C" {
// Defined in the program itself, this takes the place of the library's malloc for Qt and for
// operator new as well, so their memory is in the figures.
void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    sumar(p);
    return p;
}
void *calloc(size_t n, size_t m)
{
    void *p = __libc_calloc(n, m);
    sumar(p);
    return p;
}
// Moves the count from the old block's size to the new one's, as one change of net size.
void *realloc(void *viejo, size_t n)
{
    // Read before the call, because afterwards the old block may no longer exist. A null pointer
    // is a plain allocation and has nothing to take off.
    const long long antes = viejo ? (long long)malloc_usable_size(viejo) : 0;
    void *p = __libc_realloc(viejo, n);
    // If growing fails, the old block is still valid and must stay counted. With a size of zero,
    // glibc frees the block and returns null: the old size comes off and sumar ignores the null.
    if (p || n == 0) {
        gEnUso -= antes;
        sumar(p);
    }
    return p;
}
void *memalign(size_t a, size_t n)
{
    void *p = __libc_memalign(a, n);
    sumar(p);
    return p;
}
// Goes through memalign above, which does the counting; adding the block here too would count it
// twice.
void *aligned_alloc(size_t a, size_t n)
{
    return memalign(a, n);
}
// Also counted by memalign. The result is reported as a returned error number, not through errno
// as with the other functions.
int posix_memalign(void **destino, size_t a, size_t n)
{
    *destino = memalign(a, n);
    return *destino ? 0 : 12; // ENOMEM
}
void free(void *p)
{
    // Must come before the release: the size can be read only while the block is alive.
    restar(p);
    __libc_free(p);
}
}

namespace {
// The headings, comparisons and verdicts share this one stream, so its buffering cannot change
// their order.
QTextStream salida(stdout);

// Builds one listing row from its index alone, so that runs decode the same bytes. Remainders of
// the index choose the variants: vehicle 10 is a Volkswagen Jetta of 2022 (10 % 8 = 2, 2012 + 10),
// sold, with a workshop block and a list price of 150370.00.
QJsonObject vehiculoSintetico(int i)
{
    static const char *marcas[] = {"Nissan", "Chevrolet", "Volkswagen", "Toyota", "Honda", "Mazda", "Kia", "Ford"};
    static const char *modelos[] = {"Versa", "Aveo", "Jetta", "Corolla", "CR-V", "Mazda 3", "Rio", "Lobo"};
    // Padding to five digits keeps the identifiers equally long at 1,000 and 20,000 vehicles, so
    // the cost per row is compared on rows of nearly the same size.
    const QString id = QStringLiteral("veh-%1").arg(i, 5, 10, QLatin1Char('0'));
    QJsonArray fotos;
    for (int f = 0; f < 6; ++f) {
        QJsonObject foto{{"id", QStringLiteral("%1-f%2").arg(id).arg(f)},
                         {"orden", f},
                         {"url", QStringLiteral("https://cdn.velocara.mx/fotos/%1/%2.jpg").arg(id).arg(f)},
                         {"thumbnailUrl", QStringLiteral("https://cdn.velocara.mx/miniaturas/%1/%2.jpg").arg(id).arg(f)},
                         {"esPrincipal", f == 0},
                         {"plano", "FRENTE_34"}};
        // Photos 0 and 3 carry two more fields than the other four, so the decoder meets optional
        // fields both present and absent.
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
    // The same condition as the VENDIDO status above, so sold vehicles, and no others, have sale
    // data.
    if (i % 5 == 0)
        v.insert("sales", QJsonObject{{"fechaVenta", "2026-03-01T17:30:00Z"}, {"vendidoPor", "Ana Ruiz"},
                                      {"precioVentaFinal", "139000.00"}});
    // One vehicle in ten, all of them sold too, since a multiple of 10 is a multiple of 5. The
    // folio is 1000 plus the index, which main checks on vehicle 10. The date here has a -06:00
    // offset while the others end in Z, so both forms get decoded.
    if (i % 10 == 0)
        v.insert("taller", QJsonObject{{"ordenId", "ord-1"}, {"folio", 1000 + i}, {"nombre", "Taller Norte"},
                                       {"estado", "EN_REPARACION"}, {"tipo", "PREPARACION"},
                                       {"desde", "2026-02-28T09:00:00-06:00"}, {"queSeHace", "Afinación"},
                                       {"trabajos", QJsonArray{"Afinación mayor", "Pulido"}}});
    return v;
}

// Puts all the vehicles in a single page whose size and total agree with the row count. Written
// compactly, so neither parser spends time on indentation.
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

// Fills the request that part 4 encodes over and over; the values are fixed, so the length of the
// output is too.
CrearVehiculoRequest solicitudCompleta()
{
    CrearVehiculoRequest r;
    r.brandIds = {QStringLiteral("mar-nissan")};
    r.modelIds = {QStringLiteral("mod-versa")};
    r.yearIds = {QStringLiteral("anio-versa-2021")};
    r.trimIds = QList<QString>{QStringLiteral("ver-versa-advance")};
    // The result is dereferenced unchecked, which relies on this literal being a valid decimal.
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

// Cost per row of the smallest and the largest size (microseconds, median):
// flat when the largest costs at most 15 % more per row.
bool informarPorFila(const QString &titulo, const std::vector<double> &porFila)
{
    // Needs at least one figure, ordered from the smallest size to the largest. With 2.00 µs at
    // 1,000 rows and 2.20 at 20,000 the ratio is 1.10 and passes; 2.40 would give 1.20 and miss.
    // Sizes in between are printed but not judged.
    const double crecimiento = porFila.back() / porFila.front();
    const bool plano = crecimiento <= 1.15;
    QStringList cifras;
    for (double c : porFila)
        cifras << QString::number(c, 'f', 2);
    salida << QStringLiteral("%1 (µs, mediana, de menor a mayor): %2; mayor / menor = %3×\n"
                             "  meta ≤ 1.15× (plano): %4\n\n")
                  .arg(titulo, cifras.join(QStringLiteral(", ")))
                  .arg(crecimiento, 0, 'f', 2)
                  .arg(plano ? QStringLiteral("cumplida") : QStringLiteral("NO cumplida"));
    return plano;
}

void encabezado(const QString &titulo)
{
    salida << titulo << "\n";
}

// The highest heap above the starting point while `trabajo` runs, in bytes.
long long picoDe(const std::function<qint64()> &trabajo, qint64 &testigo)
{
    // What is already allocated is subtracted at the end, so the input bytes held by the caller do
    // not count. Starting at 50 MB and peaking at 62 MB gives 12 MB.
    const long long inicio = gEnUso.load();
    // Without this reset, a higher mark left by earlier work would hide the peak of this one.
    gPico = inicio;
    // Adding the result to the running sum keeps the work from being optimised away.
    testigo += trabajo();
    return gPico.load() - inicio;
}

// The listing page by page as the list model gets it: every page decoded from
// its bytes when the model asks for it.
QCoro::Task<Paginado<VehiculoListado>> paginaDecodificada(const QList<QByteArray> *paginas, int numero)
{
    // Page numbers start at 1 and list positions at 0. Nothing is awaited here and a QCoro task
    // starts at once, so the page is ready when the call returns. The list is held by pointer and
    // must outlive the task.
    co_return codec::decodificar<Paginado<VehiculoListado>>(paginas->at(numero - 1));
}

// Builds one page of a longer listing, starting at the row with index inicio, counted from 0,
// while numero counts from 1. Page 3 with 25 rows per page starts at 50 and holds vehicles 50 to
// 74.
QByteArray paginaNumero(int inicio, int cuantos, int numero, int totalPaginas, int total)
{
    QJsonArray data;
    for (int i = inicio; i < inicio + cuantos; ++i)
        data.append(vehiculoSintetico(i));
    const QJsonObject pagina{{"data", data},
                             {"pagination", QJsonObject{{"page", numero}, {"pageSize", cuantos}, {"total", total},
                                                        {"totalPages", totalPaginas}}}};
    return QJsonDocument(pagina).toJson(QJsonDocument::Compact);
}
} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is made, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Too small a number is raised to the minimum, and so is a text that is no number, since toInt
    // then gives 0.
    const int rondas = argc > 1 ? qMax(kRondasMinimas, QByteArray(argv[1]).toInt()) : 9;
    qint64 testigo = 0;
    bool todo = true;

    // 1. Whole listing pages.
    std::vector<double> porFila;
    for (const int vehiculos : {1000, 5000, 20000}) {
        const QByteArray bytes = paginaSintetica(vehiculos);
        // One decode outside the timing proves that the rows arrive with their nested data, so
        // that a decoder that dropped some would not be measured as a fast one.
        const auto prueba = codec::decodificar<Paginado<VehiculoListado>>(bytes);
        // The size is tested first, so row 10 is read only when it exists. Its folio is 1000 + 10.
        if (prueba.data.size() != vehiculos || prueba.data[10].taller->folio != 1010)
            qFatal("La página sintética no se decodificó como se esperaba");
        encabezado(QStringLiteral("Página de %1 vehículos (%2 KiB), %3 rondas")
                       .arg(vehiculos)
                       .arg(bytes.size() / 1024)
                       .arg(rondas));
        // The first function is the baseline and the second the one measured. Both return a small
        // count that goes into testigo, so their results are used.
        const Comparacion c = comparar(rondas, [&] {
            const QJsonDocument d = QJsonDocument::fromJson(bytes);
            return qint64(d.object().size());
        }, [&] {
            const auto p = codec::decodificar<Paginado<VehiculoListado>>(bytes);
            return qint64(p.data.size());
        }, testigo);
        // With &= the comparison is still run and printed after an earlier goal was missed; a
        // short-circuiting && would skip it.
        todo &= informar(salida, QStringLiteral("codec::decodificar<Paginado<VehiculoListado>>"),
                         QStringLiteral("QJsonDocument::fromJson de los mismos bytes"), c, 1.0);
        // From milliseconds per page to microseconds per row: 40 ms for 5,000 vehicles are 8 µs
        // each. The sizes go up, as informarPorFila needs.
        porFila.push_back(c.medido.mediana * 1000.0 / vehiculos);
    }
    todo &= informarPorFila(QStringLiteral("Costo por fila al decodificar"), porFila);

    // 2. Memory of one decode.
    {
        const QByteArray bytes = paginaSintetica(5000);
        std::vector<double> nuestro, qt, resultado;
        for (int i = 0; i < rondas; ++i) {
            qt.push_back(double(picoDe([&] {
                const QJsonDocument d = QJsonDocument::fromJson(bytes);
                return qint64(d.object().size());
            }, testigo)) / double(bytes.size()));
            // Declared outside the function because that one can return only its count.
            long long retenido = 0;
            nuestro.push_back(double(picoDe([&] {
                const long long antes = gEnUso.load();
                const auto p = codec::decodificar<Paginado<VehiculoListado>>(bytes);
                // Taken while the decoded page is still alive, so it holds what the records keep,
                // without the decoder's temporary memory that only the peak shows.
                retenido = gEnUso.load() - antes;
                return qint64(p.data.size());
            }, testigo)) / double(bytes.size()));
            resultado.push_back(double(retenido) / double(bytes.size()));
        }
        const Cifras cn = cifrasDe(nuestro), cq = cifrasDe(qt), cr = cifrasDe(resultado);
        // The goal is set on the worst round, not on the median: a single round over twice the
        // reply's size misses it.
        const bool cumple = cn.max <= 2.0;
        todo &= cumple;
        encabezado(QStringLiteral("Memoria de una decodificación de 5000 vehículos (%1 KiB de respuesta)")
                       .arg(bytes.size() / 1024));
        salida << QStringLiteral("  pico del montículo / respuesta, codec (mín/mediana/máx):        %1×\n"
                                 "    de lo cual los registros que quedan (mín/mediana/máx):        %2×\n"
                                 "  pico del montículo / respuesta, fromJson (mín/mediana/máx):     %3×\n"
                                 "  meta ≤ 2× (máximo): %4\n\n")
                      .arg(textoCifras(cn), textoCifras(cr), textoCifras(cq),
                           cumple ? QStringLiteral("cumplida") : QStringLiteral("NO cumplida"));
    }

    // 3. Page by page into the list model.
    std::vector<double> porFilaModelo;
    for (const int filas : {1000, 20000}) {
        const int tamano = ListaPaginada::kTamanoPagina;
        // The row counts must be multiples of the page size, or the division would drop the last
        // rows and the check in the loop would stop the run. With 25 per page they give 40 and 800
        // pages.
        const int totalPaginas = filas / tamano;
        QList<QByteArray> paginas;
        for (int n = 0; n < totalPaginas; ++n)
            paginas.append(paginaNumero(n * tamano, tamano, n + 1, totalPaginas, filas));
        encabezado(QStringLiteral("Modelo de la lista: %1 filas en %2 páginas de %3, %4 rondas")
                       .arg(filas)
                       .arg(totalPaginas)
                       .arg(tamano)
                       .arg(rondas));
        const Comparacion c = comparar(rondas, [&] {
            qint64 total = 0;
            for (const QByteArray &b : paginas)
                total += QJsonDocument::fromJson(b).object().size();
            return total;
        }, [&] {
            // A new model per round, so that each starts empty; making it and destroying it is
            // part of the time.
            ModeloVehiculos m;
            m.ponerFuente([&paginas](int numero) { return paginaDecodificada(&paginas, numero); });
            m.cargar();
            // The event loop is not run here, so this depends on the source delivering its page
            // within the call, as paginaDecodificada does.
            while (m.canFetchMore({}))
                m.fetchMore({});
            // Catches a model that stopped asking too early, whose time would look better than it
            // is.
            if (m.rowCount() != filas)
                qFatal("El modelo no recibió todas las filas");
            return qint64(m.rowCount());
        }, testigo);
        informar(salida, QStringLiteral("ModeloVehiculos: decodificar cada página y añadirla"),
                 QStringLiteral("QJsonDocument::fromJson de las mismas páginas"), c, 1.0);
        porFilaModelo.push_back(c.medido.mediana * 1000.0 / filas);
    }
    todo &= informarPorFila(QStringLiteral("Costo por fila en el modelo"), porFilaModelo);

    // 4. Encoding.
    const CrearVehiculoRequest solicitud = solicitudCompleta();
    // Built once, outside the timing, so the baseline pays just for writing the text, while the
    // codec starts from the request on each pass.
    const QJsonObject objeto = codec::aJson(solicitud).toObject();
    constexpr int kVeces = 10000;
    encabezado(QStringLiteral("CrearVehiculoRequest × %1 (%2 bytes cada uno)")
                   .arg(kVeces)
                   .arg(codec::codificar(solicitud).size()));
    const Comparacion cod = comparar(rondas, [&] {
        qint64 total = 0;
        for (int i = 0; i < kVeces; ++i)
            total += QJsonDocument(objeto).toJson(QJsonDocument::Compact).size();
        return total;
    }, [&] {
        qint64 total = 0;
        for (int i = 0; i < kVeces; ++i)
            total += codec::codificar(solicitud).size();
        return total;
    }, testigo);
    informar(salida, QStringLiteral("codec::codificar"), QStringLiteral("QJsonDocument::toJson de un objeto ya hecho"),
             cod, 0);
    // Printing a digit of the sum makes it part of the program's output, so the work behind it has
    // to be done.
    salida << QStringLiteral("Metas de decodificación: %1 (testigo %2)\n")
                  .arg(todo ? QStringLiteral("todas cumplidas") : QStringLiteral("alguna NO cumplida"))
                  .arg(testigo % 10);
    // A missed goal shows in the text only; the exit status stays 0.
    return 0;
}
