#pragma once

#include "Enumeraciones.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace Varteko {

// How an order's state is drawn: its title, the theme icon and the name of
// its status colour (one of Tema's names).
struct AspectoEstado
{
    QString texto;
    QString icono;
    QString color;
};
AspectoEstado aspectoEstado(EstadoOrden estado);

// Opens a URL with the desktop's handler; true when one took it. Tests
// replace it to see what would have been opened.
using AbridorUrl = std::function<bool(const QUrl &)>;
AbridorUrl &abridorUrl();

// What the order screens' QML asks of C++ beyond their view models: the state
// badge's look, and saving or opening a copy of a generated document.
class ApoyoOrdenes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A stored state title read as a state ("Recibido" for an unknown one).
    Q_INVOKABLE QString estadoLeido(const QString &titulo) const;
    Q_INVOKABLE QString iconoEstado(const QString &titulo) const;
    Q_INVOKABLE QString colorEstado(const QString &titulo) const;
    Q_INVOKABLE QStringList estadosElegibles() const;
    // The hint under a photo category's section.
    Q_INVOKABLE QString pistaCategoria(const QString &categoria) const;

    // Copies `origen` (a local file) to `destino` (the save dialog's answer),
    // replacing it atomically. Empty on success, else the sentence to show.
    Q_INVOKABLE QString guardarCopia(const QString &origen, const QUrl &destino) const;
    // Whether a file (or link) of that name is there and the user is asked
    // before the copy replaces it.
    Q_INVOKABLE bool pideReemplazo(const QString &origen, const QUrl &destino) const;
    // Where that copy went, as a local path.
    Q_INVOKABLE QString rutaCopia(const QUrl &destino) const;
    // Opens a local file with the desktop's viewer; false when nothing opened it.
    Q_INVOKABLE bool abrirArchivo(const QString &ruta) const;
    // Opens a "tel:" link; false when nothing on this computer takes it.
    Q_INVOKABLE bool abrirTelefono(const QString &enlace) const;
    Q_INVOKABLE QUrl urlArchivo(const QString &ruta) const { return QUrl::fromLocalFile(ruta); }
    Q_INVOKABLE QString nombreArchivo(const QString &ruta) const;
    Q_INVOKABLE QString rutaLocal(const QUrl &url) const { return url.toLocalFile(); }
    // Where "Guardar copia…" proposes to save: an existing folder (Documents,
    // else home) and the document's own name.
    Q_INVOKABLE QUrl copiaSugerida(const QString &ruta) const;
    Q_INVOKABLE QUrl carpetaCopia() const;
};

} // namespace Varteko
