#pragma once

#include "AjustesTaller.h"
#include "Cargos.h"
#include "Modelos.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

namespace Varteko {

class AlmacenTaller;

// The one-way copy of the workshop's orders to its server. Every order whose
// upload body changed since the server last accepted it is sent whole with
// PUT "taller/ordenes/<app key>"; an unchanged order is recognised by the
// SHA-256 of its body, which is deterministic (sorted keys at every level,
// whole-second UTC dates, absent optional keys, clamped amounts). The reply
// says whether the vehicle belongs to the dealership; the photos of such
// orders follow their order: right after each accepted upload of the order,
// the photos the server does not have yet are sent. A photo whose upload
// failed, or one added to an order whose body did not change, waits for the
// order's next accepted upload.
//
// A run waits 2 s after the first request; requests during the wait or the
// run add exactly one more cycle. A run is bound to the workshop session and
// the store it started with: it stops as soon as either changes. The
// bookkeeping ("sincronizacion.ordenes.huellas", "sincronizacion.ordenes.fotos")
// lives in the workshop's own "Sincronizacion.json", apart from its settings.
// Every acceptance reaches that file while the run goes on, in batches no
// older than one second, each an atomic replacement of the file: a process
// stopped hard sends again only what was accepted in its last second (and
// during the one file replacement then under way), and a run that ends or
// stops early has written everything before it is over.
namespace SincronizadorOrdenes {

// What one run works on.
struct Destino
{
    QPointer<AlmacenTaller> almacen;
    QString nombreTaller;            // the signed-in workshop's name
    AjustesTaller ajustes{QString()}; // "taller.nombre"
    AjustesTaller registro{QString()}; // fingerprints and accepted photos
    quint64 sesion = 0;              // the session generation it belongs to
};

// The destination of the signed-in workshop's store; none without a session.
std::optional<Destino> destinoActual(AlmacenTaller *almacen, const QString &nombreTaller);

// Schedules a run for the signed-in workshop (nothing when the server is not
// configured or nobody is signed in).
void programar(AlmacenTaller *almacen, const QString &nombreTaller);
// A scheduled run exists (waiting or uploading).
bool corriendo();
// Runs completed in this process (tests count cycles with it).
quint64 corridas();
// For tests: the wait before each cycle (2 s).
void setEspera(std::chrono::milliseconds espera);

// One pass over every order of `destino`. Never fails.
QCoro::Task<> sincronizar(Destino destino);
// The photos of one accepted dealership order that the server lacks. Never fails.
QCoro::Task<> subirFotos(qint64 ordenId, QString claveOrden, Destino destino);

// The upload body of an order (compact JSON, keys sorted) and its fingerprint.
QByteArray cuerpoOrden(const Orden &orden, const QList<Cargo> &cargos, const QString &tallerNombre);
QString huella(const QByteArray &cuerpo);
// "2026-12-16T13:05:09Z": UTC, whole seconds.
QString fechaInternet(const QDateTime &fecha);
// The VIN as it travels in an order: upper case, no whitespace, 17 characters at most.
QString vinParaSubir(const QString &vin);

QString codigoTipo(const QString &tipoRaw);
QString codigoEstado(const QString &estadoRaw);
QString codigoPagador(Pagador pagador);
QString codigoCategoria(const QString &categoriaRaw);

// Stored photo bytes as the upload sends them: at most 1600 pixels on the
// longer side (never enlarged), JPEG quality 0.75; none when they are not an image.
std::optional<QByteArray> jpegParaSubir(const QByteArray &datos);

} // namespace SincronizadorOrdenes
} // namespace Varteko
