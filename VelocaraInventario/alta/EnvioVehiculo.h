#pragma once

// What every way of creating a vehicle shares (the intake form and the upload
// queue with its editor): reading a typed price, the sentence for one that
// cannot be read, and sending a created vehicle's photos.

#include "VehiclesRepository.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace envio {

// Commas removed, the rest a number in C notation.
std::optional<codec::Monto> leerMonto(const QString &texto);

// "<nombre> no es una cantidad válida: escribe sólo el número (…)."
QString montoInvalido(const QString &nombre);

// A typed mileage, commas removed, as a whole number; none when it is not one.
std::optional<qint64> leerKilometraje(const QString &texto);
// The sentence for a typed mileage that is not a whole number.
QString kilometrajeInvalido();

// How a photo upload ended: its failure, or null when the photos arrived.
struct FinSubida
{
    std::exception_ptr falla;
};

// Compresses the photos off the main thread (reporting its progress) and
// uploads them to the vehicle. Once `dueno` is gone nothing is uploaded (and
// no failure is answered).
QCoro::Task<FinSubida> subirFotos(std::shared_ptr<VehiclesRepository> repo, QString vehiculoId,
                                  QList<QImage> fotos, QPointer<QObject> dueno,
                                  std::function<void(int, int)> avance = {});

} // namespace envio
