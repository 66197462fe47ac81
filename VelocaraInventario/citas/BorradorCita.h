#pragma once

#include "Cita.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// What a booking sheet held when its request went out; the sheet opened again
// from a failure's notice starts from it (`restaurar` of its view model).
struct BorradorCita
{
    int tipo = 0;   // the appointment kind's index in the sheet
    QString notas;
    QDate dia;      // the day of the refused slot
    std::optional<QDateTime> inicio; // the refused slot itself
    std::optional<Cita> cita; // the visit being moved
    std::optional<AgendarConsignacionRequest> consignacion;
};
