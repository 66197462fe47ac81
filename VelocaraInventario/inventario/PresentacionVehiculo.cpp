/*
 * Turns a VehiculoListado into the texts and colours that an inventory list shows. vehiculoDeFila
 * shortens the free texts of its own copy; the other functions only read the vehicle or code they
 * receive and build new values, so callers' data stays as it was. Nothing is shared between calls
 * except a constant locale and a constant separator. Optional data that is absent gives an empty
 * result, a fallback text or a part left out of the line.
 */
#include "PresentacionVehiculo.h"

#include "TextoAcotado.h"

#include <QLocale>
#include <QStringList>

namespace {
const QLocale &localeMexico()
{
    // Built on the first call and then reused, so number grouping follows Mexican Spanish whatever
    // language the system is set to.
    static const QLocale locale(QLocale::Spanish, QLocale::Mexico);
    return locale;
}

const QString kSeparador = QStringLiteral(" \u00B7 ");

void acotar(QString &texto)
{
    texto = textoAcotado(texto, kLargoFila);
}

// An absent text stays absent instead of becoming an empty one, so later checks for presence still
// give the same answer.
void acotar(std::optional<QString> &texto)
{
    if (texto)
        acotar(*texto);
}
} // namespace

// The parameter is taken by value and edited in place, so the caller's vehicle keeps its full
// texts. Optional blocks are opened only when present; none is created here.
VehiculoListado vehiculoDeFila(VehiculoListado v)
{
    acotar(v.ref);
    acotar(v.vin);
    acotar(v.brand.nombre);
    acotar(v.model.nombre);
    if (v.trim) {
        acotar(v.trim->nombre);
        acotar(v.trim->motorSugerido);
    }
    if (v.technical) {
        acotar(v.technical->motor);
        acotar(v.technical->colorExterior);
        acotar(v.technical->colorInterior);
        acotar(v.technical->rendimientoCombustible);
    }
    if (v.classification) {
        acotar(v.classification->descripcion);
        acotar(v.classification->segmento);
        acotar(v.classification->tipoFactura);
        acotar(v.classification->asesorConsigna);
    }
    if (v.ubicacion) {
        acotar(v.ubicacion->detalle);
        acotar(v.ubicacion->llavesTomadasPor);
    }
    if (v.sales)
        acotar(v.sales->vendidoPor);
    if (v.equipment) {
        acotar(v.equipment->birloSeguridadUbicacion);
        acotar(v.equipment->notas);
    }
    if (v.taller) {
        acotar(v.taller->nombre);
        acotar(v.taller->queSeHace);
        acotar(v.taller->diagnostico);
        // The loop variable must be a reference: a copy would be shortened and thrown away.
        for (QString &trabajo : v.taller->trabajos)
            acotar(trabajo);
    }
    return v;
}

QString tituloEstado(const QString &estado)
{
    if (estado == QLatin1String("DISPONIBLE"))
        return QStringLiteral("Disponible");
    if (estado == QLatin1String("RESERVADO"))
        return QStringLiteral("Reservado");
    if (estado == QLatin1String("VENDIDO"))
        return QStringLiteral("Vendido");
    if (estado == QLatin1String("EN_TRANSITO"))
        return QStringLiteral("En tránsito");
    if (estado == QLatin1String("MANTENIMIENTO"))
        return QStringLiteral("Mantenimiento");
    if (estado == QLatin1String("BAJA"))
        return QStringLiteral("Baja");
    return estado;
}

ColorNombrado colorEstado(const QString &estado)
{
    if (estado == QLatin1String("DISPONIBLE"))
        return ColorNombrado::verde;
    if (estado == QLatin1String("RESERVADO"))
        return ColorNombrado::naranja;
    if (estado == QLatin1String("VENDIDO"))
        return ColorNombrado::secundario;
    if (estado == QLatin1String("MANTENIMIENTO") || estado == QLatin1String("BAJA"))
        return ColorNombrado::rojo;
    // EN_TRANSITO has no test of its own above; it shares this colour with unknown codes.
    return ColorNombrado::azul;
}

QString textoMiniatura(const VehiculoListado &vehiculo)
{
    const QList<FotoItem> &fotos = vehiculo.media.fotos;
    if (fotos.isEmpty())
        return {};
    // The pointer refers into the vehicle's own list, so it is good only while that list is
    // unchanged. The first photo stands unless one is marked principal; if several are, the
    // earliest wins.
    const FotoItem *elegida = &fotos.first();
    for (const FotoItem &f : fotos) {
        if (f.esPrincipal) {
            elegida = &f;
            break;
        }
    }
    return elegida->thumbnailUrl.value_or(elegida->url);
}

std::optional<QUrl> urlMiniatura(const VehiculoListado &vehiculo)
{
    const QString texto = textoMiniatura(vehiculo);
    // StrictMode makes a malformed address invalid, where the default tolerant mode would try to
    // repair it.
    const QUrl url(texto, QUrl::StrictMode);
    if (texto.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

QString tituloVehiculo(const VehiculoListado &vehiculo)
{
    return vehiculo.brand.nombre + QLatin1Char(' ') + vehiculo.model.nombre + QLatin1Char(' ')
        + QString::number(vehiculo.year);
}

QString lineaFotos(const VehiculoListado &vehiculo)
{
    const qsizetype n = vehiculo.media.fotos.size();
    // Only exactly one photo takes the singular; zero goes with the plural.
    return vehiculo.ref + kSeparador + QString::number(n) + (n == 1 ? QStringLiteral(" foto") : QStringLiteral(" fotos"));
}

// Collects the known parts in display order and joins them at the end, so a missing one leaves no
// stray separator. A version "Sport" with 38500 km and nothing else gives "Sport · 38,500 km".
QString subtituloVehiculo(const VehiculoListado &vehiculo)
{
    QStringList partes;
    if (vehiculo.trim && vehiculo.trim->nombre && !vehiculo.trim->nombre->isEmpty())
        partes.append(*vehiculo.trim->nombre);
    if (vehiculo.technical && vehiculo.technical->kilometraje)
        partes.append(textoEntero(*vehiculo.technical->kilometraje) + QStringLiteral(" km"));
    if (vehiculo.pricing) {
        // Pricing data may be present without an amount to show, so the amount needs its own
        // check.
        if (const std::optional<Decimal> precio = vehiculo.pricing->importeMostrado())
            partes.append(textoMoneda(*precio, 0));
    }
    if (vehiculo.technical && vehiculo.technical->colorExterior && !vehiculo.technical->colorExterior->isEmpty())
        partes.append(*vehiculo.technical->colorExterior);
    return partes.isEmpty() ? QStringLiteral("Sin más datos") : partes.join(kSeparador);
}

QString textoPrecioLista(const VehiculoListado &vehiculo)
{
    const std::optional<Decimal> precio = vehiculo.pricing ? vehiculo.pricing->importeLista() : std::nullopt;
    return precio ? textoMoneda(*precio) : QString();
}

QString lineaTaller(const VehiculoListado &vehiculo)
{
    if (!vehiculo.taller)
        return QString();
    // The fallback name covers an absent name only; an empty one is shown as it is.
    return QStringLiteral("En taller: ") + vehiculo.taller->nombre.value_or(QStringLiteral("sin nombre")) + kSeparador
        + vehiculo.taller->estadoEtiqueta();
}

QString textoEntero(qint64 valor)
{
    return localeMexico().toString(qlonglong(valor));
}
