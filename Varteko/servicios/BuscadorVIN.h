#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

#include "Modelos.h"

namespace Varteko {

class AlmacenTaller;

// The answer of a VIN lookup: ten texts (empty: unknown) and where it came from.
struct DatosVehiculo
{
    enum class Fuente { historial, baseDatos, inventario, decodificador };

    QString marca, modelo, anio, version, motor, transmision, carroceria, combustible, color, placas;
    Fuente fuente = Fuente::historial;

    // Engine, transmission, body and fuel, the non-empty ones joined by " · ".
    QString resumenMecanico() const;
    bool operator==(const DatosVehiculo &) const = default;

    // The source's own name ("historial del taller", "el inventario de la agencia", …).
    static QString texto(Fuente fuente);
    // The line under a VIN that was found: "Datos de historial del taller",
    // "Datos del inventario de la agencia" ("de el" contracts).
    static QString textoDatosDe(Fuente fuente);
    // Exactly one of the four texts; none otherwise.
    static std::optional<Fuente> fuenteDesdeTexto(const QString &texto);
};

// Vehicle identification numbers inside the workshop module. A VIN is always
// handled in its normalised form: upper case, only the 33 characters a VIN may
// hold (digits and A–Z without I, O, Q), at most 17 of them. The catalogue
// stores, looks up and uploads by that text.
namespace BuscadorVIN {

inline constexpr int kLongitudVIN = 17;

// What the user typed or pasted, as the module's VIN text: the whole text
// upper-cased (full Unicode mapping, locale-independent: "ß" gives "SS"), then
// every user-perceived character kept only when it is a single ASCII letter or
// digit other than I, O and Q (an accented letter, or a letter carrying a
// combining mark, is dropped, never folded); the first 17 kept.
QString normalizarVIN(const QString &texto);

// Exactly 17 characters, already normalised, whose 9th character is the
// North American check digit (49 CFR 565: transliterated values times the
// position weights, sum modulo 11, 10 written "X").
bool vinValido(const QString &texto);

// The check character the 17 characters of `vin` call for ('\0' when `vin` is
// not 17 characters of the VIN alphabet).
QChar digitoVerificador(const QString &vin);

// The address of the public VIN decoder (scheme and host; https, or http to
// this machine's loopback): the setting "vin.decodificador" of the
// application's settings, else the public service.
QString direccionDecodificador();
void establecerDireccionDecodificador(const QString &direccion);

// Looks `vin` (a complete normalised VIN) up in the local catalogue, then on
// the workshop server (when it is configured; any failure there only moves
// on), then at the public decoder. None when no source knows it; fails only
// when the decoder cannot be reached or answers something unreadable.
QCoro::Task<std::optional<DatosVehiculo>> buscar(QString vin, AlmacenTaller *almacen);

// Writes the catalogue row of `vin` (pending upload; the source is not kept)
// and starts an upload pass without waiting for it. Never fails.
void guardar(const DatosVehiculo &datos, const QString &vin, AlmacenTaller &almacen);

// Sends every pending catalogue row to the workshop server, in order, until
// one fails. Does nothing when the server is not configured; stops when the
// store closes or the workshop session changes. Never fails.
QCoro::Task<> subirPendientes(AlmacenTaller *almacen);

// The public decoder's answer for `vin`: none for a text that is no complete
// normalised VIN (nothing is sent), for no results or an empty make. The
// request carries none of the workshop's headers or keys.
QCoro::Task<std::optional<DatosVehiculo>> consultarNHTSA(QString vin);

// One decoder result object (values already read as texts) as vehicle data.
std::optional<DatosVehiculo> leerResultadoNHTSA(const QJsonObject &resultado);

// A year typed as text read as a whole number: an optional sign and ASCII
// digits only, nothing around them, within the 64-bit range.
std::optional<qint64> anioComoNumero(const QString &anio);

// The upload body of a catalogue row: the non-empty texts, and "anio" as a
// number when it reads as a whole number.
QJsonObject cuerpoVehiculo(const Vehiculo &v);

} // namespace BuscadorVIN
} // namespace Varteko
