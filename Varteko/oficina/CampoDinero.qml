pragma ComponentBehavior: Bound
import QtQuick

// An amount of money in pesos, in whole centavos: "Costo", "Precio de venta",
// the hourly cost and rate.
CampoCifra {
    dinero: true
}
