// The demo workshop account's own area ("/v1/taller/…"): appointments booked
// on the workshop's web page, listed by day and hour (state changes, moves and
// deletions are kept for the rest of the run; a change carries a state, with
// the order's folio when the car is taken in, or a new day and hour, never
// both; a received, cancelled or missed appointment keeps its state), free hours of a day (by the workshop's opening hours and the
// appointments already booked; an hour already begun has no places; a booking
// or a move to a past day or hour, a closed hour or a full one is refused),
// the vehicle catalogue by VIN and
// the one-way upload of orders and their photos (kept for the rest of the run:
// the Honda City of the seed is the dealership's own car); and the sample data
// that fills a demo device's empty workshop store (a local file, never a server
// route).

#include "CatalogoDemoInterno.h"
#include "ServidorDemo.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

namespace {
using catalogo_demo::json;

bool autorizado(const PeticionGrabada &p)
{
    return p.header("X-API-Key") == "taller-key" && p.header("X-Secret-Key") == "taller-secret";
}

RespuestaPrueba noAutorizado()
{
    return RespuestaPrueba::json(R"({"message":"Credenciales inválidas."})", 401);
}

// The workshop's hours, as its default opening hours say ("Lunes a viernes
// de 9:00 a 18:00, sábados de 9:00 a 14:00"): an appointment starts on the
// hour, two cars at a time. Every day and hour is the workshop's own (Mexico
// City), whatever the computer's zone.
constexpr int kLugaresPorHora = 2;

QTimeZone zonaDemo()
{
    return QTimeZone(QByteArrayLiteral("America/Mexico_City"));
}

// The moment the server takes as now, in the workshop's zone.
QDateTime ahoraEnElTaller(const RelojDemo &reloj)
{
    return reloj().toTimeZone(zonaDemo());
}

// A day written "yyyy-MM-dd"; invalid for anything else.
QDate diaDe(const QString &texto)
{
    if (texto.size() != 10)
        return {};
    return QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
}

// The hour at which the workshop closes on `dia`; none on a Sunday.
std::optional<int> cierreDe(const QDate &dia)
{
    if (!dia.isValid() || dia.dayOfWeek() == Qt::Sunday)
        return std::nullopt;
    return dia.dayOfWeek() == Qt::Saturday ? 14 : 18;
}

// Whether the workshop is open on `dia` at `hora` ("HH:mm", seconds allowed).
bool abiertoA(const QDate &dia, const QString &hora)
{
    const QTime t = QTime::fromString(hora.left(5), QStringLiteral("HH:mm"));
    const std::optional<int> cierre = cierreDe(dia);
    return t.isValid() && cierre && t >= QTime(9, 0) && t < QTime(*cierre, 0);
}

// The hours a day offers: none on a past day or a Sunday.
QStringList horasDeServicio(const QDate &dia, const QDateTime &ahora)
{
    const std::optional<int> cierre = cierreDe(dia);
    if (!cierre || dia < ahora.date())
        return {};
    QStringList r;
    for (int h = 9; h < *cierre; ++h)
        r.append(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
    return r;
}

// Whether the hour `hora` of `dia` has already begun.
bool horaPasada(const QDate &dia, const QString &hora, const QDateTime &ahora)
{
    return QDateTime(dia, QTime::fromString(hora.left(5), QStringLiteral("HH:mm")), zonaDemo()) <= ahora;
}

// Appointments that hold a place on `dia` at `hora` (its first five
// characters), leaving out the one named `salvo`; cancelled and missed ones
// free theirs.
int ocupados(const QJsonArray &citas, const QDate &dia, const QString &hora, const QString &salvo)
{
    int n = 0;
    for (const QJsonValue &v : citas) {
        const QJsonObject c = v.toObject();
        const QString estado = c.value("estado").toString();
        if (estado == QLatin1String("cancelada") || estado == QLatin1String("no_asistio"))
            continue;
        if (!salvo.isEmpty() && c.value("id").toString().compare(salvo, Qt::CaseInsensitive) == 0)
            continue;
        if (diaDe(c.value("fecha").toString()) == dia && c.value("hora").toString().left(5) == hora.left(5))
            ++n;
    }
    return n;
}

// Why an appointment cannot go to `fecha` at `hora`; none when it can.
std::optional<RespuestaPrueba> rechazoDeHora(const QJsonArray &citas, const QString &fecha, const QString &hora,
                                            const QString &salvo, const QDateTime &ahora)
{
    const QDate dia = diaDe(fecha);
    if (!dia.isValid())
        return RespuestaPrueba::json(R"({"message":"La fecha no es válida."})", 400);
    if (dia < ahora.date())
        return RespuestaPrueba::json(R"({"message":"No se pueden agendar citas en días pasados."})", 422);
    if (!horasDeServicio(dia, ahora).contains(hora.left(5)))
        return RespuestaPrueba::json(R"({"message":"El taller no da servicio en ese horario."})", 422);
    if (horaPasada(dia, hora, ahora))
        return RespuestaPrueba::json(R"({"message":"Esa hora ya pasó. Elige otra."})", 422);
    if (ocupados(citas, dia, hora, salvo) >= kLugaresPorHora)
        return RespuestaPrueba::json(R"({"message":"Esa hora ya está ocupada. Elige otra."})", 409);
    return std::nullopt;
}

// What a change of an appointment may carry (the two bodies the workshop
// sends): its new state, with the folio of the order that took the car in
// when it is received and only then; or its new day and hour, both. An
// appointment never goes back to pending.
std::optional<RespuestaPrueba> rechazoDeCambio(const QJsonValue &cuerpo)
{
    const auto invalido = [] { return RespuestaPrueba::json(R"({"message":"El cambio de la cita no es válido."})", 400); };
    if (!cuerpo.isObject())
        return invalido();
    const QJsonObject c = cuerpo.toObject();
    const QStringList claves = c.keys();
    const auto soloDe = [&](std::initializer_list<const char *> permitidas) {
        return std::all_of(claves.cbegin(), claves.cend(), [&](const QString &k) {
            return std::any_of(permitidas.begin(), permitidas.end(), [&](const char *p) { return k == QLatin1String(p); });
        });
    };
    if (c.contains("estado")) {
        if (!soloDe({"estado", "folioOrden"}) || !c.value("estado").isString())
            return invalido();
        const QString estado = c.value("estado").toString();
        if (estado == QLatin1String("pendiente"))
            return RespuestaPrueba::json(R"({"message":"Una cita no puede volver a quedar pendiente."})", 422);
        if (!QStringList{"confirmada", "recibida", "cancelada", "no_asistio"}.contains(estado))
            return invalido();
        const QJsonValue folio = c.value("folioOrden");
        const bool recibida = estado == QLatin1String("recibida");
        if (recibida && (!folio.isDouble() || folio.toDouble() != double(folio.toInteger()) || folio.toInteger() <= 0))
            return RespuestaPrueba::json(R"({"message":"Falta el folio de la orden que recibió la cita."})", 422);
        if (!recibida && !folio.isUndefined())
            return invalido();
        return std::nullopt;
    }
    if (!soloDe({"fecha", "hora"}) || !c.value("fecha").isString() || !c.value("hora").isString())
        return invalido();
    return std::nullopt;
}

// The states an appointment may go to from each one: an open one (pending,
// confirmed, or a text the workshop does not know, taken as pending) to any
// but pending; one received, cancelled or missed to none (it keeps its folio).
std::optional<RespuestaPrueba> rechazoDeTransicion(const QString &actual, const QJsonObject &cambios)
{
    if (!cambios.contains("estado"))
        return std::nullopt;
    const QStringList abiertas{"confirmada", "recibida", "cancelada", "no_asistio"};
    static const QHash<QString, QStringList> kSiguientes{
        {"pendiente", abiertas}, {"confirmada", abiertas}, {"recibida", {}}, {"cancelada", {}}, {"no_asistio", {}}};
    static const QHash<QString, QString> kComoEsta{{"recibida", "recibida"},
                                                    {"cancelada", "cancelada"},
                                                    {"no_asistio", "marcada como «No asistió»"}};
    static const QHash<QString, QString> kTitulos{
        {"confirmada", "Confirmada"}, {"recibida", "Recibida"}, {"cancelada", "Cancelada"}, {"no_asistio", "No asistió"}};
    const QString estado = cambios.value("estado").toString();
    if (kSiguientes.value(actual, kSiguientes.value("pendiente")).contains(estado))
        return std::nullopt;
    const QString mensaje = QStringLiteral("Esta cita ya está %1: no puede pasar a «%2».")
                                .arg(kComoEsta.value(actual, actual), kTitulos.value(estado, estado));
    return RespuestaPrueba::json(json(QJsonObject{{"message", mensaje}}), 422);
}

// The first day from `desde`, one `paso` of days at a time, on which the
// workshop is open at `hora`.
QDate diaAbierto(QDate desde, int paso, const QString &hora)
{
    while (!abiertoA(desde, hora))
        desde = desde.addDays(paso);
    return desde;
}

// A day's appointments by hour, the days in order.
void ordenarPorDiaYHora(QJsonArray &citas)
{
    QList<QJsonObject> lista;
    for (const QJsonValue &v : std::as_const(citas))
        lista.append(v.toObject());
    std::stable_sort(lista.begin(), lista.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const auto clave = [](const QJsonObject &c) {
            return std::pair(c.value("fecha").toString(), c.value("hora").toString().left(5));
        };
        return clave(a) < clave(b);
    });
    citas = QJsonArray();
    for (const QJsonObject &c : std::as_const(lista))
        citas.append(c);
}

QJsonArray citasIniciales(const QDateTime &ahora)
{
    // The workshop's day is Mexico City's, as the workshop screens count it,
    // not the computer's. Each sample appointment falls on a day the workshop
    // is open at its hour: the one `dias` days away, or the next open one
    // (the previous one for an appointment in the past).
    const QDate hoy = ahora.date();
    auto cita = [&](const char *id, int dias, const char *hora, const char *nombre, const char *marca,
                    const char *modelo, int anio, const char *servicio, const char *estado, const char *origen) {
        const QDate dia = diaAbierto(hoy.addDays(dias), dias < 0 ? -1 : 1, QString::fromUtf8(hora));
        return QJsonObject{{"id", QString::fromUtf8(id)},
                           {"fecha", dia.toString(QStringLiteral("yyyy-MM-dd"))},
                           {"hora", QString::fromUtf8(hora)},
                           {"nombre", QString::fromUtf8(nombre)},
                           {"telefono", "6141234567"},
                           {"marca", QString::fromUtf8(marca)},
                           {"modelo", QString::fromUtf8(modelo)},
                           {"anio", anio},
                           {"servicio", QString::fromUtf8(servicio)},
                           {"estado", QString::fromUtf8(estado)},
                           {"origen", QString::fromUtf8(origen)}};
    };
    return {cita("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e01", 0, "16:30", "María López", "Nissan", "Versa", 2019,
                 "Afinación mayor", "confirmada", "web"),
            cita("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e02", 1, "09:00", "Jorge Ramírez", "Chevrolet", "Aveo", 2018,
                 "Revisión de frenos", "pendiente", "web"),
            cita("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e03", 3, "11:00:00", "Ana Torres", "Volkswagen", "Jetta", 2020,
                 "Servicio de 40,000 km", "pendiente", "telefono"),
            [&] {
                // An appointment of nine days ago, already taken in as the
                // sample's delivered order #1005 (its customer, car and plates).
                QJsonObject c = cita("6f1c2a3e-0b1d-4c5e-9f70-1a2b3c4d5e04", -9, "10:00", "Laura Vega", "Mazda", "3",
                                     2016, "Reparación", "recibida", "web");
                c.insert("folioOrden", 1005);
                c.insert("placas", "PQR-654-E");
                return c;
            }()};
}

// The back office's sample purchases: a supplier without phone, store-room and
// loose purchases at every state (with and without supplier; the received one
// is loose, so the sample stock stays as listed) and an installed part on the
// delivered order.
void agregarComprasDemo(QJsonObject &semilla)
{
    QJsonArray proveedores = semilla.value("proveedores").toArray();
    proveedores.append(QJsonObject{{"nombre", "Lubricantes La Paz"}, {"contacto", ""}, {"telefono", ""},
                                   {"notas", "Crédito a 15 días"}});
    semilla.insert("proveedores", proveedores);
    auto compra = [](const char *descripcion, const char *parte, double cantidad, double costo, const char *estado,
                     int proveedor, int articulo) {
        QJsonObject c{{"descripcion", QString::fromUtf8(descripcion)}, {"numeroParte", QString::fromUtf8(parte)},
                      {"cantidad", cantidad}, {"costoUnitario", costo}, {"estado", QString::fromUtf8(estado)}};
        if (proveedor >= 0)
            c.insert("proveedor", proveedor);
        if (articulo >= 0)
            c.insert("articulo", articulo);
        return c;
    };
    semilla.insert("comprasAlmacen",
                   QJsonArray{compra("Líquido de frenos DOT 4", "LIQ-DOT4", 4, 110, "Por pedir", 0, 2),
                              compra("Filtro de aire", "", 2, 140, "Por pedir", -1, -1),
                              compra("Aceite 5W-30", "ACE-530", 12, 95, "Pedida", 1, 0),
                              compra("Tapetes de hule", "", 4, 65, "Recibida", 2, -1),
                              compra("Filtro de aceite", "FIL-OIL", 10, 88, "Cancelada", 0, 1)});
    QJsonArray ordenes = semilla.value("ordenes").toArray();
    QJsonObject entregada = ordenes.at(4).toObject();
    entregada.insert("compras", QJsonArray{QJsonObject{{"descripcion", "Kit de clutch"}, {"numeroParte", "KC-3016"},
                                                       {"cantidad", 1}, {"costoUnitario", 2850},
                                                       {"precioUnitario", 3900}, {"estado", "Instalada"},
                                                       {"proveedor", 1}}});
    ordenes.replace(4, entregada);
    semilla.insert("ordenes", ordenes);
}

QJsonObject semilla()
{
    QJsonArray tecnicos{QJsonObject{{"nombre", "Luis Hernández"}, {"telefono", "6141112233"}, {"costoHora", 120}},
                        QJsonObject{{"nombre", "Ricardo Peña"}, {"telefono", "6142223344"}, {"costoHora", 110}},
                        QJsonObject{{"nombre", "Sofía Mendoza"}, {"telefono", "6143334455"}, {"costoHora", 130}}};
    QJsonArray proveedores{QJsonObject{{"nombre", "Refacciones del Norte"}, {"contacto", "Ernesto"}, {"telefono", "6144445566"}},
                           QJsonObject{{"nombre", "Autopartes Chihuahua"}, {"contacto", "Lupita"}, {"telefono", "6145556677"}}};
    auto articulo = [](const char *n, const char *c, const char *u, double e, double m, double costo, double precio) {
        return QJsonObject{{"nombre", QString::fromUtf8(n)}, {"codigo", QString::fromUtf8(c)}, {"unidad", QString::fromUtf8(u)},
                           {"existencia", e}, {"minimo", m}, {"costoUnitario", costo}, {"precioVenta", precio}};
    };
    QJsonArray articulos{articulo("Aceite 5W-30", "ACE-530", "l", 24, 10, 95, 160),
                         articulo("Filtro de aceite", "FIL-OIL", "pza", 6, 4, 85, 150),
                         articulo("Líquido de frenos DOT 4", "LIQ-DOT4", "l", 2, 3, 110, 190),
                         articulo("Anticongelante", "ANT-50", "l", 12, 5, 70, 130),
                         articulo("Balatas delanteras cerámicas", "BAL-CER", "juego", 1, 2, 620, 850)};
    // A month of labour: entries dated hours before now, after each order's reception.
    auto trabajo = [](const char *d, double horas, double horasAtras) {
        return QJsonObject{{"descripcion", QString::fromUtf8(d)}, {"horas", horas}, {"tarifaHora", 450},
                           {"horasAtras", horasAtras}};
    };
    auto orden = [](const char *tipo, const char *estado, const char *cliente, const char *marca, const char *modelo,
                    const char *anio, const char *placas, const char *vin, int km, const char *falla, double horas,
                    int tecnico) {
        return QJsonObject{{"tipo", QString::fromUtf8(tipo)},       {"estado", QString::fromUtf8(estado)},
                           {"clienteNombre", QString::fromUtf8(cliente)}, {"clienteTelefono", "6149876543"},
                           {"marca", QString::fromUtf8(marca)},     {"modelo", QString::fromUtf8(modelo)},
                           {"anio", QString::fromUtf8(anio)},       {"color", "Gris"},
                           {"placas", QString::fromUtf8(placas)},   {"vin", QString::fromUtf8(vin)},
                           {"kmRecepcion", km},                 {"fallaReportada", QString::fromUtf8(falla)},
                           {"horasDesdeRecepcion", horas},      {"tecnico", tecnico}};
    };
    QJsonObject o1 = orden("Reparación", "En reparación", "Carlos Gutiérrez", "Nissan", "Sentra", "2017", "EFR-123-A",
                           "3N1AB7APXHY123456", 98450, "Ruido al frenar", 30, 0);
    o1.insert("promesaEnHoras", 5);
    o1.insert("trabajos", QJsonArray{QJsonObject{{"descripcion", "Cambio de balatas delanteras"}, {"horas", 1.5}, {"tarifaHora", 450}},
                                     trabajo("Diagnóstico de frenos", 1, 28), trabajo("Rectificado de discos", 2.5, 6)});
    o1.insert("compras", QJsonArray{QJsonObject{{"descripcion", "Balatas delanteras"}, {"numeroParte", "BD-2210"},
                                                {"cantidad", 1}, {"costoUnitario", 620}, {"precioUnitario", 850},
                                                {"estado", "Recibida"}, {"proveedor", 0}}});
    o1.insert("material", QJsonArray{QJsonObject{{"articulo", 2}, {"cantidad", 0.5}}});
    QJsonObject o2 = orden("Servicio / mantenimiento", "Listo para entrega", "Patricia Salas", "Toyota", "Corolla",
                           "2021", "FGH-456-B", "2T1BURHE4MC654321", 40210, "Servicio de 40,000 km", 80, 1);
    o2.insert("trabajos", QJsonArray{QJsonObject{{"descripcion", "Servicio mayor"}, {"horas", 2}, {"tarifaHora", 450}},
                                     trabajo("Revisión de suspensión", 1.5, 70), trabajo("Alineación y balanceo", 1, 50)});
    o2.insert("material", QJsonArray{QJsonObject{{"articulo", 0}, {"cantidad", 4.5}}, QJsonObject{{"articulo", 1}, {"cantidad", 1}}});
    o2.insert("pagos", QJsonArray{QJsonObject{{"monto", 500}, {"metodo", "Tarjeta"}}});
    QJsonObject o3 = orden("Garantía Tavri", "En diagnóstico", "Roberto Díaz", "Kia", "Rio", "2022", "JKL-789-C",
                           "3KPA24AD3NE112233", 21030, "Falla en transmisión", 50, 2);
    o3.insert("estadoReclamo", "Reportado a Tavri");
    o3.insert("trabajos", QJsonArray{trabajo("Diagnóstico de transmisión", 3, 45), trabajo("Escaneo de códigos", 0.5, 20)});
    o3.insert("numeroReclamo", "TV-55821");
    o3.insert("compras", QJsonArray{QJsonObject{{"descripcion", "Sensor de velocidad"}, {"numeroParte", "SV-9001"},
                                                {"cantidad", 1}, {"costoUnitario", 1450}, {"precioUnitario", 1980},
                                                {"estado", "Pedida"}, {"proveedor", 1}}});
    QJsonObject o4 = orden("Preparación de seminuevo", "Recibido", "Agencia Velocara", "Honda", "City", "2019",
                           "MNO-321-D", "MRHGM6643KP445566", 67200, "Preparación para venta", 4, -1);
    QJsonObject o5 = orden("Reparación", "Entregado", "Laura Vega", "Mazda", "3", "2016", "PQR-654-E",
                           "3MZBM1U7XGM778899", 120500, "Cambio de clutch", 200, 0);
    QJsonObject ajuste = trabajo("Ajuste de clutch", 2, 150);
    ajuste.insert("tecnico", 1);
    o5.insert("trabajos", QJsonArray{QJsonObject{{"descripcion", "Cambio de kit de clutch"}, {"horas", 4}, {"tarifaHora", 450}},
                                     ajuste, trabajo("Prueba de manejo", 0.5, 120)});
    o5.insert("pagos", QJsonArray{QJsonObject{{"monto", 1800}, {"metodo", "Efectivo"}}});
    return {{"tecnicos", tecnicos}, {"proveedores", proveedores}, {"articulos", articulos},
            {"ordenes", QJsonArray{o1, o2, o3, o4, o5}}};
}
// The dealership's own cars among the demo VINs.
const QStringList kVinsDeAgencia{QStringLiteral("MRHGM6643KP445566")};

void registrarSubidasTaller(ServidorPrueba &s)
{
    auto vehiculos = std::make_shared<QHash<QString, QJsonObject>>();
    vehiculos->insert(QStringLiteral("MRHGM6643KP445566"),
                      QJsonObject{{"marca", "Honda"}, {"modelo", "City"}, {"anio", 2019}, {"version", "EX"},
                                  {"motor", "1.5 L 4 cil."}, {"transmision", "Automática CVT"}, {"carroceria", "Sedán"},
                                  {"combustible", "Gasolina"}, {"color", "Plata"}, {"fuente", "inventario"}});
    vehiculos->insert(QStringLiteral("3VWFE21C34M000123"),
                      QJsonObject{{"marca", "Volkswagen"}, {"modelo", "Jetta"}, {"anio", 2004}, {"color", "Blanco"}});
    auto segmento = [](const PeticionGrabada &p, int desdeElFinal) {
        const QStringList partes = p.ruta.split(QLatin1Char('/'));
        return QUrl::fromPercentEncoding(partes.at(partes.size() - 1 - desdeElFinal).toUtf8());
    };
    s.cuandoPatron("GET", QStringLiteral("/v1/taller/vehiculos/*"), [vehiculos, segmento](const PeticionGrabada &p) {
        if (!autorizado(p))
            return noAutorizado();
        const QString vin = segmento(p, 0);
        return RespuestaPrueba::json(vehiculos->contains(vin) ? json(vehiculos->value(vin)) : QByteArray("null"));
    });
    s.cuandoPatron("PUT", QStringLiteral("/v1/taller/vehiculos/*"), [vehiculos, segmento](const PeticionGrabada &p) {
        if (!autorizado(p))
            return noAutorizado();
        if (!p.json().isObject())
            return RespuestaPrueba::json(R"({"message":"El vehículo no es válido."})", 422);
        QJsonObject fila = p.json().toObject();
        const QString vin = segmento(p, 0);
        if (kVinsDeAgencia.contains(vin))
            fila.insert("fuente", "inventario");
        vehiculos->insert(vin, fila);
        return RespuestaPrueba::json(json(QJsonObject{{"ok", true}}));
    });
    s.cuandoPatron("PUT", QStringLiteral("/v1/taller/ordenes/*"), [](const PeticionGrabada &p) {
        if (!autorizado(p))
            return noAutorizado();
        const QJsonObject cuerpo = p.json().toObject();
        if (cuerpo.value("folio").toInteger() <= 0)
            return RespuestaPrueba::json(R"({"message":["La orden no tiene folio."]})", 422);
        const bool agencia = kVinsDeAgencia.contains(cuerpo.value("vin").toString());
        return RespuestaPrueba::json(json(QJsonObject{{"esDeAgencia", agencia}}));
    });
    s.cuandoPatron("POST", QStringLiteral("/v1/taller/ordenes/*/fotos"), [](const PeticionGrabada &p) {
        if (!autorizado(p))
            return noAutorizado();
        if (!p.header("Content-Type").startsWith("multipart/form-data; boundary="))
            return RespuestaPrueba::json(R"({"message":"Falta la foto."})", 400);
        return RespuestaPrueba::json(json(QJsonObject{{"ok", true}}), 201);
    });
}
} // namespace

void registrarTallerCuentaDemo(ServidorPrueba &s, RelojDemo reloj)
{
    if (!reloj)
        reloj = [] { return QDateTime::currentDateTimeUtc(); };
    auto citas = std::make_shared<QJsonArray>(citasIniciales(ahoraEnElTaller(reloj)));
    s.cuando("GET", QStringLiteral("/v1/taller/citas"), [citas](const PeticionGrabada &p) {
        if (!autorizado(p))
            return noAutorizado();
        QJsonArray lista = *citas;
        ordenarPorDiaYHora(lista);
        return RespuestaPrueba::json(json(lista));
    });
    s.cuando("GET", QStringLiteral("/v1/taller/disponibilidad"), [citas, reloj](const PeticionGrabada &p) {
        if (!autorizado(p))
            return noAutorizado();
        const QDate dia = diaDe(QUrlQuery(p.query).queryItemValue(QStringLiteral("fecha")));
        if (!dia.isValid())
            return RespuestaPrueba::json(R"({"message":"La fecha no es válida."})", 400);
        const QDateTime ahora = ahoraEnElTaller(reloj);
        QJsonArray horas;
        for (const QString &hora : horasDeServicio(dia, ahora)) {
            const int libres = horaPasada(dia, hora, ahora) ? 0 : std::max(0, kLugaresPorHora - ocupados(*citas, dia, hora, {}));
            horas.append(QJsonObject{{"hora", hora}, {"lugares", libres}});
        }
        return RespuestaPrueba::json(json(QJsonObject{{"horas", horas}}));
    });
    auto cambiar = [citas, reloj](const PeticionGrabada &p) {
        if (!autorizado(p))
            return noAutorizado();
        const QString id = p.ruta.section(QLatin1Char('/'), -1);
        for (int i = 0; i < citas->size(); ++i) {
            QJsonObject c = citas->at(i).toObject();
            if (c.value("id").toString().compare(id, Qt::CaseInsensitive) != 0)
                continue;
            if (p.metodo == "DELETE") {
                citas->removeAt(i);
            } else {
                if (const std::optional<RespuestaPrueba> rechazo = rechazoDeCambio(p.json()))
                    return *rechazo;
                const QJsonObject cambios = p.json().toObject();
                if (const std::optional<RespuestaPrueba> rechazo =
                        rechazoDeTransicion(c.value("estado").toString(), cambios))
                    return *rechazo;
                if (cambios.contains("fecha")) {
                    const QString fecha = cambios.value("fecha").toString();
                    const QString hora = cambios.value("hora").toString();
                    if (const std::optional<RespuestaPrueba> rechazo =
                            rechazoDeHora(*citas, fecha, hora, id, ahoraEnElTaller(reloj)))
                        return *rechazo;
                }
                for (auto it = cambios.begin(); it != cambios.end(); ++it)
                    c.insert(it.key(), it.value());
                citas->replace(i, c);
            }
            return RespuestaPrueba::json(json(QJsonObject{{"ok", true}}));
        }
        return RespuestaPrueba::json(R"({"message":"La cita no existe."})", 404);
    };
    // An appointment the workshop books itself: kept for the rest of the run.
    s.cuando("POST", QStringLiteral("/v1/taller/citas"), [citas, reloj](const PeticionGrabada &p) {
        if (!autorizado(p))
            return noAutorizado();
        const QJsonObject cuerpo = p.json().toObject();
        for (const char *clave : {"fecha", "hora", "nombre", "telefono", "servicio"})
            if (!cuerpo.value(QLatin1String(clave)).isString() || cuerpo.value(QLatin1String(clave)).toString().isEmpty())
                return RespuestaPrueba::json(R"({"message":"Faltan datos de la cita."})", 400);
        if (const std::optional<RespuestaPrueba> rechazo = rechazoDeHora(
                *citas, cuerpo.value("fecha").toString(), cuerpo.value("hora").toString(), {}, ahoraEnElTaller(reloj)))
            return *rechazo;
        QJsonObject nueva = cuerpo;
        nueva.insert("id", QUuid::createUuid().toString(QUuid::WithoutBraces));
        nueva.insert("estado", "pendiente");
        nueva.insert("origen", "taller");
        citas->append(nueva);
        return RespuestaPrueba::json(json(nueva), 201);
    });
    s.cuandoPatron("PATCH", QStringLiteral("/v1/taller/citas/*"), cambiar);
    s.cuandoPatron("DELETE", QStringLiteral("/v1/taller/citas/*"), cambiar);
    registrarSubidasTaller(s);
}

QByteArray semillaTallerDemo()
{
    QJsonObject datos = semilla();
    agregarComprasDemo(datos);
    return json(datos);
}
