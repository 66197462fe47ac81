/*
 * Turns stored titles into the text, icon, colour or hint the order screens show, and takes a
 * generated PDF to the place the user chose or to the desktop's viewer. The state methods read
 * their text through `leerTitulo` first, so a badge's text, icon and colour agree for the same
 * input. The copy methods resolve the destination with the same `rutaElegida` call and ".pdf"
 * ending, so the question before replacing, the copy itself and the path shown afterwards are
 * about one file. Files and phone links are opened through the replaceable `abridorUrl()`.
 */
#include "ApoyoOrdenes.h"

#include "CopiaArchivo.h"

#include "AbrirEnlace.h"

#include <QFileInfo>

namespace Varteko {

AspectoEstado aspectoEstado(EstadoOrden estado)
{
    // There is no default branch, so a compiler that checks enum switches can point out a state
    // added without a look. A value outside the listed ones falls through to three empty strings.
    switch (estado) {
    case EstadoOrden::recibido:
        return {titulo(estado), QStringLiteral("folder-download-symbolic"), QStringLiteral("azul")};
    case EstadoOrden::diagnostico:
        return {titulo(estado), QStringLiteral("system-search-symbolic"), QStringLiteral("morado")};
    case EstadoOrden::esperandoAutorizacion:
        return {titulo(estado), QStringLiteral("content-loading-symbolic"), QStringLiteral("naranja")};
    case EstadoOrden::enReparacion:
        return {titulo(estado), QStringLiteral("applications-engineering-symbolic"), QStringLiteral("indigo")};
    case EstadoOrden::listo:
        return {titulo(estado), QStringLiteral("emblem-ok-symbolic"), QStringLiteral("verde")};
    case EstadoOrden::entregado:
        return {titulo(estado), QStringLiteral("dialog-password-symbolic"), QStringLiteral("gris")};
    }
    return {};
}

AbridorUrl &abridorUrl()
{
    // Built on the first call and kept until the program ends. The caller gets a reference, so
    // assigning to `abridorUrl()` changes what `abrirArchivo` and `abrirTelefono` use from then
    // on.
    static AbridorUrl abridor = [](const QUrl &u) { return abrirEnlaceEnEscritorio(u); };
    return abridor;
}

QString ApoyoOrdenes::estadoLeido(const QString &t) const
{
    return titulo(leerTitulo<EstadoOrden>(t));
}

QString ApoyoOrdenes::iconoEstado(const QString &t) const
{
    return aspectoEstado(leerTitulo<EstadoOrden>(t)).icono;
}

QString ApoyoOrdenes::colorEstado(const QString &t) const
{
    return aspectoEstado(leerTitulo<EstadoOrden>(t)).color;
}

QStringList ApoyoOrdenes::estadosElegibles() const
{
    QStringList r;
    // "Entregado" is not offered for choosing: `EntregaViewModel::guardar` sets it together with
    // the exit mileage, the signature and the photos, which picking a title from a list would
    // leave out.
    for (EstadoOrden e : todos<EstadoOrden>())
        if (e != EstadoOrden::entregado)
            r.append(titulo(e));
    return r;
}

QString ApoyoOrdenes::pistaCategoria(const QString &categoria) const
{
    switch (leerTitulo<CategoriaFoto>(categoria)) {
    case CategoriaFoto::fallaLlegada:
        return QStringLiteral("Sólo si la falla es visible: fuga, golpe, testigo en el tablero, pantalla del escáner.");
    case CategoriaFoto::condicionesLlegada:
        return QStringLiteral("Los cuatro costados, interior, tablero con kilometraje y gasolina, golpes y rayones.");
    case CategoriaFoto::piezaRetirada:
        return QStringLiteral("La pieza dañada que se quitó del vehículo.");
    case CategoriaFoto::piezaNueva:
        return QStringLiteral("La pieza nueva, de preferencia con el número de parte visible.");
    case CategoriaFoto::fallaReparada:
        return QStringLiteral("Sólo si la falla era visible: cómo quedó después de la reparación.");
    case CategoriaFoto::condicionesEntrega:
        return QStringLiteral("Los cuatro costados, interior y tablero con el kilometraje de salida.");
    }
    return {};
}

QString ApoyoOrdenes::guardarCopia(const QString &origen, const QUrl &destino) const
{
    const QString ruta = CopiaArchivo::rutaElegida(destino, QStringLiteral(".pdf"));
    // An empty path means the dialog's answer gave no usable local file, so the method stops
    // before touching the disk.
    if (ruta.isEmpty())
        return QStringLiteral("No se pudo guardar la copia: elige una carpeta de esta computadora.");
    // The copy is the generated file itself: nothing to write.
    if (CopiaArchivo::lugar(origen, ruta) == CopiaArchivo::Lugar::elMismo)
        return {};
    // The answer is the bare reason, empty on success; the prefix and the full stop around it make
    // the sentence to show.
    const QString falla = CopiaArchivo::copiar(origen, ruta);
    if (!falla.isEmpty())
        return QStringLiteral("No se pudo guardar la copia: ") + falla + QLatin1Char('.');
    return {};
}

bool ApoyoOrdenes::pideReemplazo(const QString &origen, const QUrl &destino) const
{
    const QString ruta = CopiaArchivo::rutaElegida(destino, QStringLiteral(".pdf"));
    // False for an unusable destination and for the generated file itself: `guardarCopia` handles
    // both without replacing anything. It never asks by itself, so this has to be called before
    // it.
    return !ruta.isEmpty() && CopiaArchivo::lugar(origen, ruta) == CopiaArchivo::Lugar::ocupado;
}

QString ApoyoOrdenes::rutaCopia(const QUrl &destino) const
{
    return CopiaArchivo::rutaElegida(destino, QStringLiteral(".pdf"));
}

bool ApoyoOrdenes::abrirArchivo(const QString &ruta) const
{
    // The desktop's opener says yes as soon as it starts, even when nothing
    // on this computer opens the file: that is asked first.
    if (!hayProgramaParaArchivo(ruta))
        return false;
    // `fromLocalFile` keeps a "#" or "?" in the name as part of the path; parsed as URL text, it
    // would start a fragment or a query.
    return abridorUrl()(QUrl::fromLocalFile(ruta));
}

bool ApoyoOrdenes::abrirTelefono(const QString &enlace) const
{
    const QUrl u(enlace);
    // `QUrl` lowercases the scheme, so "TEL:" passes too. Text without a scheme, or with another
    // one, is refused before the desktop sees it.
    if (u.scheme() != QLatin1String("tel"))
        return false;
    return abridorUrl()(u);
}

QUrl ApoyoOrdenes::copiaSugerida(const QString &ruta) const
{
    return CopiaArchivo::archivoSugerido(QFileInfo(ruta).fileName());
}

QUrl ApoyoOrdenes::carpetaCopia() const
{
    return CopiaArchivo::carpetaSugerida();
}

QString ApoyoOrdenes::nombreArchivo(const QString &ruta) const
{
    return QFileInfo(ruta).fileName();
}

} // namespace Varteko
