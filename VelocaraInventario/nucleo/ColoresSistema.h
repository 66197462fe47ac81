#pragma once

#include <QColor>

// The named colours that screens give to states, places and badges. Each
// place that picks a colour picks one of these names; how a name looks is
// decided only here.
enum class ColorNombrado { verde, naranja, azul, rojo, morado, turquesa, secundario };

inline QColor colorDe(ColorNombrado nombre)
{
    switch (nombre) {
    case ColorNombrado::verde:
        return QColor(0x2e, 0xa0, 0x4a);
    case ColorNombrado::naranja:
        return QColor(0xe8, 0x84, 0x00);
    case ColorNombrado::azul:
        return QColor(0x00, 0x6e, 0xe6);
    case ColorNombrado::rojo:
        return QColor(0xe0, 0x34, 0x2b);
    case ColorNombrado::morado:
        return QColor(0x9b, 0x4d, 0xd0);
    case ColorNombrado::turquesa:
        return QColor(0x1f, 0x9e, 0xb4);
    case ColorNombrado::secundario:
        return QColor(0x80, 0x80, 0x86);
    }
    return QColor(0x80, 0x80, 0x86);
}
