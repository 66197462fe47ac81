#pragma once

// Reads the figures and keywords of a classified ad pasted from a chat or a
// social network: model year, mileage, prices, engine, cylinders,
// transmission, fuel, body style and invoice kind. A pure function of the
// text: no network, no state, no failure. Every expression is compiled once
// per process and applied so that the work grows linearly with the text.

#include <QString>
#include <QStringView>

#include <optional>

struct DatosExtraidosAnuncio
{
    std::optional<qint64> anio;
    std::optional<qint64> km;
    std::optional<double> precioVenta;
    std::optional<double> precioOferta;
    std::optional<QString> motor;
    std::optional<qint64> cilindros;
    std::optional<QString> transmision;
    std::optional<QString> combustible;
    std::optional<QString> carroceria;
    std::optional<QString> tipoFactura;

    bool operator==(const DatosExtraidosAnuncio &) const = default;
};

namespace anuncio {

// The longest text that is read; anything after it is ignored (the screen
// tells the user). Forwarded chats of 100 KB are read whole.
inline constexpr qsizetype kLimiteCaracteres = 250000;

// What the reader works on: the text cut at kLimiteCaracteres with its line
// ends unified to "\n"; nothing else changes.
QString normalizar(QStringView texto);

// A short text of digits and separators as a number: "250,000", "250.000",
// "1.234,56", "12,5" …; none when it is not one.
std::optional<double> leerNumero(QStringView texto);

void extraerKilometraje(const QString &texto, DatosExtraidosAnuncio &datos);
void extraerPrecios(const QString &texto, DatosExtraidosAnuncio &datos);
void extraerMotorYCilindros(const QString &texto, DatosExtraidosAnuncio &datos);

} // namespace anuncio

DatosExtraidosAnuncio extraerDatosAnuncio(QStringView texto);
