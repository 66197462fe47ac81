#pragma once

// A unit's consignment status: its owner, the adviser in charge and the
// appointment at which the car was received; and the body that changes the
// owner's data.

#include "Codec.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct ConsignaVehiculo
{
    struct Dueno
    {
        std::optional<QString> nombre;
        std::optional<QString> telefono;

        bool operator==(const Dueno &) const = default;

        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("nombre", &Dueno::nombre), codec::campo("telefono", &Dueno::telefono)};
        }
    };

    // The consignment appointment the unit came from.
    struct CitaOrigen
    {
        QDateTime inicio;
        std::optional<QString> agendadaPor;
        std::optional<QDateTime> llegoEn;
        std::optional<QString> notas;
        std::optional<int> kilometrajeAlAgendar;
        // The owner's expected price as the server wrote it; kept as text, it
        // is only shown as money when it reads as a number.
        std::optional<QString> precioEsperado;

        bool operator==(const CitaOrigen &) const = default;

        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("inicio", &CitaOrigen::inicio),
                              codec::campo("agendadaPor", &CitaOrigen::agendadaPor),
                              codec::campo("llegoEn", &CitaOrigen::llegoEn),
                              codec::campo("notas", &CitaOrigen::notas),
                              codec::campo("kilometrajeAlAgendar", &CitaOrigen::kilometrajeAlAgendar),
                              codec::campo("precioEsperado", &CitaOrigen::precioEsperado)};
        }
    };

    bool esConsigna = false;
    Dueno dueno; // always present, even with both members absent
    std::optional<QString> asesor;
    std::optional<int> kilometrajeActual;
    std::optional<CitaOrigen> cita;

    bool operator==(const ConsignaVehiculo &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("esConsigna", &ConsignaVehiculo::esConsigna),
                          codec::campo("dueno", &ConsignaVehiculo::dueno),
                          codec::campo("asesor", &ConsignaVehiculo::asesor),
                          codec::campo("kilometrajeActual", &ConsignaVehiculo::kilometrajeActual),
                          codec::campo("cita", &ConsignaVehiculo::cita)};
    }
};

// Replaces the owner's name and phone together: both members are always
// written, empty texts included.
struct ActualizarDuenoConsignaRequest
{
    QString duenoNombre;
    QString duenoTelefono;

    bool operator==(const ActualizarDuenoConsignaRequest &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("duenoNombre", &ActualizarDuenoConsignaRequest::duenoNombre),
                          codec::campo("duenoTelefono", &ActualizarDuenoConsignaRequest::duenoTelefono)};
    }
};
