// The order upload body, written by hand for a stable fingerprint: whatever
// the order holds, the body is JSON, and every text, number and amount reads
// back as it was.

#include "Cargos.h"
#include "SincronizadorOrdenes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstring>

using namespace Varteko;

namespace {
// Pieces of the input: texts split at 0x1f, numbers from the first bytes.
struct Lector
{
    const uint8_t *datos;
    size_t largo;
    // Stays at or below largo, since both readers clamp their advance; the subtraction largo - pos
    // therefore cannot wrap.
    size_t pos = 0;

    // Takes up to eight bytes in the machine's byte order. Near the end of the input the missing
    // bytes stay zero, and with no input left the result is 0.
    qint64 numero()
    {
        qint64 n = 0;
        const size_t tomar = std::min<size_t>(8, largo - pos);
        std::memcpy(&n, datos + pos, tomar);
        pos += tomar;
        return n;
    }
    // Reads up to the separator, which is consumed but not returned: "ab", 0x1f, "cd" gives "ab"
    // and then "cd". Once the input is used up the text is empty.
    QString texto()
    {
        size_t fin = pos;
        while (fin < largo && datos[fin] != 0x1f)
            ++fin;
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(datos + pos), qsizetype(fin - pos));
        // With no separator found, fin is already largo and the minimum stops the position from
        // going past it.
        pos = std::min(largo, fin + 1);
        return t;
    }
};

// The amount expected in the JSON: negatives count as zero and 1250 centavos is 12.5. The division
// gives the double nearest the two-decimal amount, as parsing that decimal text does, so the
// comparisons below can be exact.
double pesos(Dinero d)
{
    return double(std::max<qint64>(d.enCentavos(), 0)) / 100.0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    Lector l{datos, largo};
    // The remainder keeps the sign of the number, so the date may fall on either side of 1970, and
    // the folio, kilometres and amounts below may be negative.
    const QDateTime recepcion = QDateTime::fromSecsSinceEpoch(l.numero() % 4'000'000'000LL, Qt::UTC);
    Orden o = Orden::nueva(l.numero() % 1'000'000'000LL, TipoServicio::reparacion, recepcion);
    o.kmRecepcion = l.numero() % 10'000'000;
    o.presupuesto = Dinero::centavos(l.numero() % 10'000'000'000LL);
    o.clienteNombre = l.texto();
    o.clienteTelefono = l.texto();
    o.clienteCorreo = l.texto();
    o.marca = l.texto();
    o.modelo = l.texto();
    o.anio = l.texto();
    o.version = l.texto();
    o.color = l.texto();
    o.placas = l.texto();
    o.vin = l.texto();
    o.fallaReportada = l.texto();
    o.diagnostico = l.texto();
    o.trabajosRealizados = l.texto();
    o.estadoRaw = l.texto();
    o.tipoRaw = l.texto();
    QList<Cargo> cargos;
    // Each pass consumes at least one byte through numero, so the loop ends even without the limit
    // of eight charges.
    while (l.pos < l.largo && cargos.size() < 8) {
        Cargo c;
        c.venta = Dinero::centavos(l.numero() % 10'000'000'000LL);
        c.costo = Dinero::centavos(l.numero() % 10'000'000'000LL);
        c.concepto = l.texto();
        c.detalle = l.texto();
        // The remainder lies between -2 and 2, so the absolute value is 0, 1 or 2. Taking it after
        // the remainder matters: the lowest qint64 has no positive counterpart.
        c.pagador = Pagador(std::abs(l.numero() % 3));
        cargos.append(c);
    }
    const QString taller = l.texto();

    const QByteArray cuerpo = SincronizadorOrdenes::cuerpoOrden(o, cargos, taller);
    if (cuerpo != SincronizadorOrdenes::cuerpoOrden(o, cargos, taller))
        __builtin_trap(); // the fingerprint depends on it
    QJsonParseError error{};
    const QJsonDocument d = QJsonDocument::fromJson(cuerpo, &error);
    if (error.error != QJsonParseError::NoError || !d.isObject())
        __builtin_trap();
    const QJsonObject j = d.object();
    // An absent key reads as empty text, so a field left out of the body matches when the order's
    // text is empty.
    const auto igual = [&](const char *clave, const QString &esperado) {
        if (j.value(QLatin1String(clave)).toString() != esperado)
            __builtin_trap();
    };
    igual("clienteNombre", o.clienteNombre);
    igual("clienteTelefono", o.clienteTelefono);
    igual("clienteCorreo", o.clienteCorreo);
    igual("marca", o.marca);
    igual("modelo", o.modelo);
    igual("version", o.version);
    igual("color", o.color);
    igual("placas", o.placas);
    igual("fallaReportada", o.fallaReportada);
    igual("diagnostico", o.diagnostico);
    igual("trabajosRealizados", o.trabajosRealizados);
    igual("tallerNombre", taller);
    igual("vin", SincronizadorOrdenes::vinParaSubir(o.vin));
    // The default of -1 makes a missing or non-numeric kmRecepcion or presupuesto fail, because
    // the values expected there are never below zero.
    if (j.value(QLatin1String("folio")).toInteger(-1) != o.folio
        || j.value(QLatin1String("kmRecepcion")).toInteger(-1) != std::max<qint64>(o.kmRecepcion, 0)
        || j.value(QLatin1String("presupuesto")).toDouble(-1) != pesos(o.presupuesto))
        __builtin_trap();
    const QJsonArray filas = j.value(QLatin1String("cargos")).toArray();
    // Equal sizes let the loop pair row i with charge i, which also requires the body to keep the
    // order of the charges.
    if (filas.size() != cargos.size())
        __builtin_trap();
    for (qsizetype i = 0; i < cargos.size(); ++i) {
        const QJsonObject f = filas.at(i).toObject();
        if (f.value(QLatin1String("concepto")).toString() != cargos[i].concepto
            || f.value(QLatin1String("detalle")).toString() != cargos[i].detalle
            || f.value(QLatin1String("venta")).toDouble(-1) != pesos(cargos[i].venta)
            || f.value(QLatin1String("costo")).toDouble(-1) != pesos(cargos[i].costo)
            || f.value(QLatin1String("pagador")).toString() != SincronizadorOrdenes::codigoPagador(cargos[i].pagador))
            __builtin_trap();
    }
    (void)SincronizadorOrdenes::huella(cuerpo);
    return 0;
}
