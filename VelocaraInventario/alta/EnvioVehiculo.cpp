/*
 * Turns typed amounts and mileage into values, words the sentences for unreadable ones, and sends
 * photos in two steps, compression and then upload. The readers only answer none; pairing that
 * with a sentence is the caller's part.
 */
#include "EnvioVehiculo.h"

#include "LecturaNumeros.h"
#include "fotos/CompresionFotos.h"

namespace envio {

std::optional<codec::Monto> leerMonto(const QString &texto)
{
    const auto d = lectura::leerNumero(lectura::sinComas(texto));
    if (!d)
        return std::nullopt;
    return codec::Monto(*d);
}

QString montoInvalido(const QString &nombre)
{
    return nombre
        + QStringLiteral(" no es una cantidad válida: escribe sólo el número (por ejemplo 350000 o 350,000.50).");
}

std::optional<qint64> leerKilometraje(const QString &texto)
{
    return lectura::leerEntero64(lectura::sinComas(texto));
}

QString kilometrajeInvalido()
{
    return QStringLiteral("El kilometraje no es un número entero: escribe sólo el número (por ejemplo 45000 o 45,000).");
}

QCoro::Task<FinSubida> subirFotos(std::shared_ptr<VehiclesRepository> repo, QString vehiculoId,
                                  QList<QImage> fotos, QPointer<QObject> dueno, std::function<void(int, int)> avance)
{
    QList<QByteArray> jpegs = co_await compresion::comprimirEnSegundoPlano(std::move(fotos), std::move(avance));
    FinSubida fin;
    // The owner is tested only between the two steps: once the upload has begun, it runs on even
    // if the owner goes away.
    if (!dueno)
        co_return fin;
    try {
        const QList<std::optional<QString>> sinPlanos;
        co_await repo->subirFotos(vehiculoId, std::move(jpegs), sinPlanos);
    } catch (...) {
        // The upload's exception travels back as a value, so the awaiting caller reads falla
        // instead of catching.
        fin.falla = std::current_exception();
    }
    co_return fin;
}

} // namespace envio
