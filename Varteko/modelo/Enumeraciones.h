#pragma once

#include "TextoAcotado.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace Varteko {

// The workshop's one time zone, Mexico City's. Appointment hours are booked
// in it, and every day ("today", an appointment's day, a promise) and every
// hour the module shows, writes into a message or puts in a notice is read
// in it, whatever zone the computer is set to.
QTimeZone zonaTaller();
QDateTime enZonaTaller(const QDateTime &momento);
// A wall-clock day and hour in the workshop's zone.
QDateTime momentoTaller(const QDate &dia, const QTime &hora);
QDate hoyTaller(const QDateTime &ahora = QDateTime::currentDateTimeUtc());

// The closed sets of values of the workshop's stored records. Each case has a
// Spanish title, which is at the same time what people read and what the store
// keeps (in the "Raw" text columns). A stored text that matches no title reads
// as the set's fallback case and is left as it is.

enum class TipoServicio { garantiaTavri, servicio, reparacion, preparacion };
enum class EstadoOrden { recibido, diagnostico, esperandoAutorizacion, enReparacion, listo, entregado };
enum class EstadoReclamo { sinReportar, reportado, autorizado, rechazado, facturado, pagado };
enum class CategoriaFoto { fallaLlegada, condicionesLlegada, piezaRetirada, piezaNueva, fallaReparada, condicionesEntrega };
enum class Pagador { cliente, tavri, agencia };
enum class MetodoPago { efectivo, tarjeta, transferencia };
enum class EstadoCompra { porPedir, pedida, recibida, instalada, cancelada };

// Title of a case, exactly as stored.
QString titulo(TipoServicio v);
QString titulo(EstadoOrden v);
QString titulo(EstadoReclamo v);
QString titulo(CategoriaFoto v);
QString titulo(Pagador v);
QString titulo(MetodoPago v);
QString titulo(EstadoCompra v);

// Exact, case-sensitive match of the whole text (canonically equivalent
// Unicode forms count as equal); none when nothing matches.
template<typename E>
std::optional<E> desdeTitulo(const QString &texto);

// The reading of a stored text: the matching case, else the set's fallback.
template<typename E>
E leerTitulo(const QString &texto);

// Every case in table order.
template<typename E>
QList<E> todos();

// The payer that forms preselect for a kind of work.
Pagador pagadorSugerido(TipoServicio tipo);

// Display formats in es_MX.
// The longest a stored text is shown (cut with the common `textoAcotado`: a
// 1 MB note or a 10,000-character name is never laid out whole). The limits
// match the fields' own maximum lengths.
constexpr qsizetype kLargoNombre = 120;
constexpr qsizetype kLargoNota = 2000;
QString formatoNumero(double valor);
QString formatoDinero(double pesos);
QString textoGasolina(double nivel);
QString formatoFechaHora(const QDateTime &momento);
QString formatoKm(qint64 km);
// A sentence's end: `frase` with a full stop, unless it already ends with
// one (an hour ends "p.m.", a name "S.A.") or with "?", "!" or "…".
QString conPunto(const QString &frase);
// Time of day ("9:05 a.m."), short day ("mié 16 dic") and day with time.
QString formatoHora(const QDateTime &momento);
// "a las 3:00 p.m.", "a la 1:30 p.m.": the time after its article.
QString aLaHora(const QDateTime &momento);
QString formatoDiaCorto(const QDateTime &momento);
QString formatoDiaHora(const QDateTime &momento);

} // namespace Varteko
