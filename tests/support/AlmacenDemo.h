#pragma once

// The demo workshop's store ("Taller Demo") under a window test: the file it
// is kept in, removed for a fresh workshop, and the store the window works on.

#include "AlmacenTaller.h"
#include "EspacioTaller.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QFile>
#include <QQuickItem>
#include <QString>

// The store's file; a second connection opened on it reads what the window wrote.
inline QString rutaAlmacenDemo()
{
    return Varteko::Sesion::directorioTaller(QStringLiteral("taller-demo")) + QStringLiteral("/Taller.store");
}

// Removes the store with its journal files: the next window starts a fresh
// demo workshop (with its sample data when the window is asked for it).
inline void borrarAlmacenDemo()
{
    const QString ruta = rutaAlmacenDemo();
    for (const char *fin : {"", "-wal", "-shm"})
        QFile::remove(ruta + QLatin1String(fin));
}

// The store the workshop's window works on; nullptr while no workshop is shown.
inline Varteko::AlmacenTaller *almacenDe(VentanaPrueba &v)
{
    QQuickItem *raiz = v.buscar(QStringLiteral("tallerRaiz"));
    auto *espacio = raiz ? qvariant_cast<Varteko::EspacioTaller *>(raiz->property("espacioTaller")) : nullptr;
    return espacio ? espacio->almacen() : nullptr;
}
