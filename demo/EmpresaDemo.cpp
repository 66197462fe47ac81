// Demo company branding with its logo and sheet band served by the demo
// itself, and the photo guide.

#include "CatalogoDemoInterno.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace catalogo_demo {

namespace {
// The two blues and the white that both pictures are painted with. kAzul is the same colour as
// "colorMarca" (#0B5FA5) in the branding reply, so the two must change together.
constexpr Rgb kAzul{0x0B, 0x5F, 0xA5};
constexpr Rgb kAzulClaro{0x5A, 0x9B, 0xD5};
constexpr Rgb kBlanco{0xFF, 0xFF, 0xFF};

// A blue card with a white disc holding a "V" and three white bars as lettering.
QByteArray logo()
{
    return png(480, 160, [](int x, int y) {
        const double dx = x - 80, dy = y - 80;
        const double r = std::sqrt(dx * dx + dy * dy);
        // The disc has its centre at (80, 80) and spans 22 to 138 in both directions. Whatever
        // lies outside it goes on to the bars.
        if (r <= 58) {
            // The "V": two strokes meeting at the bottom of the disc.
            const double izquierda = std::abs((x - 80) + (y - 118) * 0.5);
            // Both strokes meet at x = 80 when y = 118. At y = 42 the offset is 38, which puts
            // their centres at x = 42 and x = 118, and each reaches just under 7 pixels to either
            // side.
            const double derecha = std::abs((x - 80) - (y - 118) * 0.5);
            if (y >= 42 && y <= 118 && (izquierda < 7 || derecha < 7))
                return kAzul;
            return kBlanco;
        }
        // The bars share their left edge, 165, clear of the disc's 138, and get shorter downwards:
        // they end at 450, 390 and 330.
        const bool barra = x >= 165 && x <= 450
            && ((y >= 48 && y <= 70 && x <= 450) || (y >= 84 && y <= 96 && x <= 390) || (y >= 106 && y <= 116 && x <= 330));
        return barra ? kBlanco : kAzul;
    });
}

// Diagonal stripes for the foot of the vehicle sheet.
QByteArray franja()
{
    // Integer division makes bands 24 pixels wide: on the top row x 0 to 23 is kAzul and 24 to 47
    // kAzulClaro. Adding y moves them one pixel left per row, which gives the slant.
    return png(1200, 48, [](int x, int y) { return ((x + y) / 24) % 2 == 0 ? kAzul : kAzulClaro; });
}

QJsonObject toma(const char *id, const char *tipo, const char *etiqueta, const char *indicacion, int orden)
{
    return {{"id", id},
            {"tipo", tipo},
            {"etiqueta", QString::fromUtf8(etiqueta)},
            {"indicacion", QString::fromUtf8(indicacion)},
            {"orden", orden}};
}
} // namespace

void registrarEmpresaDemo(ServidorPrueba &s)
{
    // Built per request because the picture addresses start with what origen takes from that
    // request. Their paths must match the two picture routes registered below.
    s.cuando("GET", QStringLiteral("/v1/empresa/marca"), [](const PeticionGrabada &p) {
        const QString base = origen(p);
        return ok(QJsonObject{{"id", "emp-demo"},
                              {"nombre", "Autos Demo Chihuahua"},
                              {"logoUrl", base + QStringLiteral("/demo/empresa/logo.png")},
                              {"elementoUrl", base + QStringLiteral("/demo/empresa/franja.png")},
                              {"colorMarca", "#0B5FA5"},
                              {"lemaFicha", QStringLiteral("Seminuevos revisados, con garantía y a tu medida.")},
                              {"estiloFicha", "ESTANDAR"},
                              {"engancheAnios", 5},
                              {"enganchePctNuevo", 20},
                              {"enganchePctUsado", 30},
                              {"mostrarEnganche", true},
                              {"fondos", QJsonObject{{"activo", true}, {"automatico", false}}}});
    });

    // Both pictures are drawn once, here, and kept in their replies, so a request does not paint
    // them again.
    RespuestaPrueba imagenLogo;
    imagenLogo.tipo = "image/png";
    imagenLogo.cuerpo = logo();
    s.cuando("GET", QStringLiteral("/demo/empresa/logo.png"), imagenLogo);
    RespuestaPrueba imagenFranja;
    imagenFranja.tipo = "image/png";
    imagenFranja.cuerpo = franja();
    s.cuando("GET", QStringLiteral("/demo/empresa/franja.png"), imagenFranja);

    // The last argument is the shot's position, written by hand from 1: inserting a shot means
    // renumbering those after it.
    const QJsonArray tomas{
        toma("frente34", "exterior", "Frente 3/4", "Párate en la esquina delantera izquierda, a unos 3 metros.", 1),
        toma("lateral", "exterior", "Lateral", "De costado, con el auto completo en el cuadro.", 2),
        toma("trasera34", "exterior", "Trasera 3/4", "Esquina trasera derecha, a la altura de las calaveras.", 3),
        toma("frente", "exterior", "Frente", "De frente, centrado en el emblema.", 4),
        toma("tablero", "interior", "Tablero", "Desde el asiento trasero, al centro, con el tablero encendido.", 5),
        toma("asientos", "interior", "Asientos", "Puerta trasera abierta, que se vean ambas filas.", 6),
        toma("motor", "detalle", "Motor", "Cofre abierto, desde el frente y un poco arriba.", 7),
        toma("odometro", "detalle", "Odómetro", "Acércate al tablero hasta que se lea el kilometraje.", 8),
    };
    s.cuando("GET", QStringLiteral("/v1/empresa/guia-fotos"), ok(QJsonObject{{"tomas", tomas}}));
}

} // namespace catalogo_demo
