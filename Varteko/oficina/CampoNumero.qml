pragma ComponentBehavior: Bound
import QtQuick

// A quantity in thousandths of its unit: stock, minimum, amount taken.
CampoCifra {
    dinero: false
}
