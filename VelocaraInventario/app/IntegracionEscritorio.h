#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QJSEngine;

// One shortcut tile of the desktop widget, as the launcher offers it too.
struct AtajoEscritorio
{
    QString kind;        // the tile's name
    QString nombre;      // how it is offered ("Subir por VIN")
    QString descripcion; // what it does
    QString titulo;      // the tile's caption
    QString url;         // what it opens

    friend bool operator==(const AtajoEscritorio &, const AtajoEscritorio &) = default;
};

// The application's launcher for the desktop: the file that tells the desktop
// how to start the program, that it opens "velocarainventario:" links, and the
// three shortcut actions of the widget's tiles. The program keeps the user's
// copy current on every start.
class IntegracionEscritorio
{
public:
    enum class Resultado { SinCambios, Escrito, Fallo };

    static constexpr auto kEsquema = "x-scheme-handler/velocarainventario";

    IntegracionEscritorio();

    static QString nombreArchivo();
    // The user's launcher folder (…/.local/share/applications).
    static QString carpetaPorDefecto();
    // The widget's tile list built into the program.
    static QString moduloAtajos();

    // The tiles as the widget's module lists them, in order. Empty when the
    // module cannot be read.
    static QList<AtajoEscritorio> leerAtajos(QJSEngine &motor, const QString &modulo = moduloAtajos());

    // One argument of an Exec line, quoted and escaped so that the desktop
    // hands it to the program unchanged.
    static QString citarArgumento(const QString &argumento);
    // The launcher's text, starting `ejecutable`.
    static QString contenido(const QString &ejecutable, const QList<AtajoEscritorio> &atajos);

    // Writes the launcher into `carpeta` when it is missing or differs, in one
    // atomic step; then, whenever the desktop does not name it as the
    // scheme's handler (a first start without xdg-utils, say), makes it so.
    Resultado instalar(const QString &carpeta, const QString &ejecutable, const QList<AtajoEscritorio> &atajos);

    // The launcher the desktop's lists (mimeapps.list in `carpetas`, most
    // important first, the desktop's own list before the general one in each)
    // name first for `tipo`; empty when none does.
    static QString manejadorDe(const QString &tipo, const QStringList &carpetas);
    // The folders the desktop reads its lists from, most important first.
    static QStringList carpetasDeListas();

    // Where a tool is found (empty: not installed), and how it is started.
    std::function<QString(const QString &)> buscarPrograma;
    std::function<void(const QString &, const QStringList &)> correr;
    // The launcher registered for a type now.
    std::function<QString(const QString &)> manejadorRegistrado;

private:
    void registrarEsquema();
};
