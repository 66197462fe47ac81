/*
 * Lists one folder at a time for choosing files by mouse, by keyboard or by written name, and
 * gives the choice out as local URLs. `irA` empties the model and starts a reading on the thread
 * pool; the result returns to the main thread in `leido`, which keeps it whole in m_todas, and
 * `filtrar` derives the shown m_filas from that. The selection lives in the shown rows, and
 * `seleccionCambiada` copies it into the name field and remembers that text, so that `aceptar` can
 * tell chosen rows from a name typed by hand. A finished choice leaves through `terminar`.
 */
#include "NavegadorArchivos.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <memory>

// What one reading brings back. `pedido` is the number of the request it answers, by which a late
// result is told from the one awaited.
struct NavegadorArchivos::Listado
{
    quint64 pedido = 0;
    QList<Entrada> entradas;
};

namespace {

// Can be empty when the platform gives no such folder, so the callers test it before using it.
QString carpetaDeImagenesDelUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

// Reads one folder (on a worker thread): every entry but the hidden ones,
// folders first, then by name in the locale's order (numbers by their value:
// "foto 2" before "foto 10"). Stops early once the reading is cancelled.
NavegadorArchivos::Listado leerCarpetaDeArchivos(const QString &carpeta, quint64 pedido,
                                                const std::atomic_bool &dejarDeLeer)
{
    NavegadorArchivos::Listado listado;
    listado.pedido = pedido;
    const QMimeDatabase tipos;
    QDirIterator recorrido(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot);
    for (int leidas = 0; recorrido.hasNext(); ++leidas) {
        // The flag is looked at on entries 0, 256, 512 and so on. The list returned here is
        // partial and unsorted; that does no harm because the flag stays set once it is set, and
        // the caller then drops the list.
        if (leidas % 256 == 0 && dejarDeLeer)
            return listado;
        recorrido.next();
        const QFileInfo info = recorrido.fileInfo();
        NavegadorArchivos::Entrada e;
        e.nombre = info.fileName();
        e.esCarpeta = info.isDir();
        // The type is judged by the name's extension alone, so no file is opened to list a folder,
        // and an image without a known extension gets the plain file icon.
        e.esImagen = !e.esCarpeta
                     && tipos.mimeTypeForFile(e.nombre, QMimeDatabase::MatchExtension)
                            .name()
                            .startsWith(QLatin1String("image/"));
        listado.entradas.append(std::move(e));
    }
    QCollator orden{QLocale()};
    orden.setNumericMode(true);
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    struct ConClave
    {
        QCollatorSortKey clave;
        qsizetype indice;
    };
    // Each name's sort key is computed once, since collating the names anew in every comparison
    // would be slow in a huge folder. The index leads back to the entry, which stays where it is
    // while the keys are sorted.
    std::vector<ConClave> claves;
    claves.reserve(listado.entradas.size());
    for (qsizetype i = 0; i < listado.entradas.size(); ++i)
        claves.push_back({orden.sortKey(listado.entradas.at(i).nombre), i});
    const auto &entradas = listado.entradas;
    // Stable, so names the collator holds equal keep the order in which they were read.
    std::stable_sort(claves.begin(), claves.end(), [&entradas](const ConClave &a, const ConClave &b) {
        const bool carpetaA = entradas.at(a.indice).esCarpeta;
        const bool carpetaB = entradas.at(b.indice).esCarpeta;
        if (carpetaA != carpetaB)
            return carpetaA;
        return a.clave.compare(b.clave) < 0;
    });
    QList<NavegadorArchivos::Entrada> ordenadas;
    ordenadas.reserve(claves.size());
    for (const ConClave &c : claves)
        ordenadas.append(entradas.at(c.indice));
    listado.entradas = std::move(ordenadas);
    return listado;
}

// The names in «…», one after another, as a sentence lists them.
QString listaEntreComillas(const QStringList &nombres)
{
    QStringList citados;
    for (const QString &n : nombres)
        citados << QStringLiteral("«%1»").arg(n);
    // No names give an empty text and one gives itself. Three names a, b and c become «a», «b» y
    // «c».
    if (citados.size() < 2)
        return citados.value(0);
    const QString ultimo = citados.takeLast();
    return citados.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

// The patterns of a file dialog's name filter ("Imágenes (*.jpg *.png)").
QStringList patronesDelFiltroDeArchivos(const QString &filtro)
{
    // The greedy start makes the last parentheses count: "Fotos (viejas) (*.jpg *.png)" gives
    // "*.jpg" and "*.png". A filter without parentheses at its end is taken whole as patterns.
    static const QRegularExpression conNombre(QStringLiteral("^.*\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = conNombre.match(filtro);
    const QString patrones = m.hasMatch() ? m.captured(1) : filtro;
    return patrones.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The names in the file-name field's text: each quoted one, or the whole
// text when it has no quotes.
QStringList nombresEscritosEnElCampo(const QString &texto)
{
    // Without quotes, spaces belong to the name: mi foto.jpg is one file. With quotes, "a.jpg" "b
    // c.jpg" gives two, and whatever stands outside a pair is ignored, so a lone quote gives no
    // name at all.
    if (!texto.contains(QLatin1Char('"'))) {
        const QString solo = texto.trimmed();
        return solo.isEmpty() ? QStringList() : QStringList{solo};
    }
    static const QRegularExpression citado(QStringLiteral("\"([^\"]*)\""));
    QStringList nombres;
    for (auto m = citado.globalMatch(texto); m.hasNext();)
        if (const QString n = m.next().captured(1); !n.isEmpty())
            nombres << n;
    return nombres;
}

} // namespace

NavegadorArchivos::NavegadorArchivos(QObject *parent) : QAbstractListModel(parent) {}

NavegadorArchivos::~NavegadorArchivos()
{
    // Only asks the reading to stop and does not wait for it. The worker shares ownership of the
    // flag, so it can still read it after this object is gone.
    if (m_dejarDeLeer)
        *m_dejarDeLeer = true;
}

int NavegadorArchivos::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant NavegadorArchivos::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    const Entrada &e = m_filas.at(indice.row());
    switch (rol) {
    case Qt::DisplayRole:
    case NombreRol:
        return e.nombre;
    case RutaRol:
        return QDir(m_carpeta).filePath(e.nombre);
    case EsCarpetaRol:
        return e.esCarpeta;
    case ElegidaRol:
        return e.elegida;
    case IconoRol:
        return e.esCarpeta  ? QStringLiteral("folder-symbolic")
               : e.esImagen ? QStringLiteral("image-x-generic-symbolic")
                            : QStringLiteral("text-x-generic-symbolic");
    default:
        return {};
    }
}

QHash<int, QByteArray> NavegadorArchivos::roleNames() const
{
    return {{NombreRol, "nombre"},
            {RutaRol, "ruta"},
            {EsCarpetaRol, "esCarpeta"},
            {ElegidaRol, "elegida"},
            {IconoRol, "icono"}};
}

bool NavegadorArchivos::puedeSubir() const
{
    return !m_carpeta.isEmpty() && !QDir(m_carpeta).isRoot();
}

bool NavegadorArchivos::hayImagenes() const
{
    const QString imagenes = carpetaDeImagenesDelUsuario();
    return !imagenes.isEmpty() && QFileInfo(imagenes).isDir();
}

void NavegadorArchivos::setFiltros(const QStringList &filtros)
{
    if (m_filtros == filtros)
        return;
    m_filtros = filtros;
    emit filtrosChanged();
    // The old position may not exist in the new list, so it goes back to the first filter. The
    // change is told even when it was 0 already, because filter 0 may now be another one.
    m_filtro = 0;
    emit filtroChanged();
    filtrar();
}

void NavegadorArchivos::setFiltro(int filtro)
{
    // 0 is valid even with no filters set; `filtrar` then shows everything.
    if (filtro == m_filtro || filtro < 0 || (filtro > 0 && filtro >= m_filtros.size()))
        return;
    m_filtro = filtro;
    emit filtroChanged();
    filtrar();
}

void NavegadorArchivos::setNombre(const QString &nombre)
{
    // The error goes even when the name is the same. An error must therefore be set after the last
    // call to this method, or it is wiped at once.
    ponerError({});
    if (m_nombre == nombre)
        return;
    m_nombre = nombre;
    emit nombreChanged();
}

void NavegadorArchivos::ponerError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void NavegadorArchivos::ponerActual(int fila)
{
    if (m_actual == fila)
        return;
    m_actual = fila;
    emit actualChanged();
}

void NavegadorArchivos::empezar(const QUrl &inicial)
{
    if (!m_elegidos.isEmpty()) {
        m_elegidos.clear();
        emit elegidosChanged();
    }
    // Nothing is filtered here: the reading that `irA` starts filters its rows when it arrives.
    if (m_filtro != 0) {
        m_filtro = 0;
        emit filtroChanged();
    }
    // Nothing of the last choice stays, also when the folder cannot be opened.
    m_nombreDeSeleccion.clear();
    setNombre({});
    // Falls back in steps, from the folder asked for to the user's pictures and then to the home
    // folder. A URL that is not a local file gives an empty path and so takes the fallback too.
    QString carpeta = inicial.toLocalFile();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = carpetaDeImagenesDelUsuario();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = QDir::homePath();
    irA(carpeta);
}

// Opens a folder; `marcar` names the entry to make current once it is read. The checks come before
// any change, so a folder that cannot be opened leaves the present one and its rows in place and
// only sets the error.
void NavegadorArchivos::irA(const QString &carpeta, const QString &marcar)
{
    const QFileInfo info(carpeta);
    if (!info.isDir()) {
        ponerError(QStringLiteral("No existe la carpeta «%1».").arg(carpeta));
        return;
    }
    // Being readable lets the names be listed; being executable (searchable, on Unix) lets the
    // entries inside be reached. Both are needed here.
    if (!info.isReadable() || !info.isExecutable()) {
        ponerError(QStringLiteral("No se puede abrir la carpeta «%1».").arg(carpeta));
        return;
    }
    if (m_dejarDeLeer)
        *m_dejarDeLeer = true;
    // The flag saves the old worker's effort, but a result already queued for the main thread gets
    // past it; the new number is what makes `leido` refuse that one.
    const quint64 pedido = ++m_pedido;
    beginResetModel();
    m_todas.clear();
    m_filas.clear();
    m_ancla = -1;
    endResetModel();
    ponerActual(-1);
    m_carpeta = QDir::cleanPath(info.absoluteFilePath());
    emit carpetaChanged();
    m_nombreDeSeleccion.clear();
    setNombre({});
    // Set on each request, also to empty, so the mark of a folder abandoned before it was read
    // does not reach the next.
    m_marcarAlLeer = marcar;
    // Stays true across requests that overtake one another: only the result of the last one turns
    // it off.
    if (!m_cargando) {
        m_cargando = true;
        emit cargandoChanged();
    }

    // The reading hands its folder to the main thread, through the
    // application (alive for as long as the reading can be): there the
    // chooser is looked for, which may be gone by then.
    m_dejarDeLeer = std::make_shared<std::atomic_bool>(false);
    // The worker gets its own copies of the folder, the number and the flag, and touches no member
    // of the chooser. The flag is a new object for each reading: clearing the old one instead
    // would let a cancelled reading go on.
    QThreadPool::globalInstance()->start(
        [dejarDeLeer = m_dejarDeLeer, carpeta = m_carpeta, pedido, destino = QPointer<NavegadorArchivos>(this)] {
            Listado listado = leerCarpetaDeArchivos(carpeta, pedido, *dejarDeLeer);
            QCoreApplication *app = QCoreApplication::instance();
            if (*dejarDeLeer || !app)
                return;
            // The pointer is tested and used within one call on the main thread, so the chooser
            // cannot be destroyed there between the two.
            QMetaObject::invokeMethod(
                app,
                [destino, listado = std::move(listado)] {
                    if (destino)
                        destino->leido(listado);
                },
                Qt::QueuedConnection);
        });
}

void NavegadorArchivos::leido(const Listado &listado)
{
    // If folder 4 is still being read when folder 5 is asked for, m_pedido is 5 and the listing
    // numbered 4 is dropped. The loading state is left alone, since 5 is still to come.
    if (listado.pedido != m_pedido)
        return; // another folder was asked for meanwhile
    m_todas = listado.entradas;
    filtrar();
    m_cargando = false;
    emit cargandoChanged();
    if (!m_marcarAlLeer.isEmpty()) {
        // Searched after `filtrar`, which has made the first row current and cleared the anchor.
        // The mark only makes its row current, without choosing it; a name not among the shown
        // rows (a hidden folder) leaves the first row current.
        for (int i = 0; i < m_filas.size(); ++i) {
            if (m_filas.at(i).nombre == m_marcarAlLeer) {
                m_ancla = i;
                ponerActual(i);
                break;
            }
        }
        m_marcarAlLeer.clear();
    }
}

// Rebuilds the shown rows from m_todas without reading the disk again. The rows start unchosen, so
// a change of filter drops the selection.
void NavegadorArchivos::filtrar()
{
    const QStringList patrones = patronesDelFiltroDeArchivos(m_filtros.value(m_filtro, QStringLiteral("*")));
    // One expression for all the patterns: a huge folder is matched once per name.
    QStringList partes;
    bool todos = patrones.isEmpty();
    for (const QString &p : patrones) {
        if (p == QLatin1String("*")) {
            todos = true;
            break;
        }
        // Each converted pattern is anchored to the whole name, so "*.jpg" takes "a.jpg" but not
        // "a.jpg.txt". The group keeps each pattern whole once they are joined with "|".
        partes << QStringLiteral("(?:%1)").arg(QRegularExpression::wildcardToRegularExpression(p));
    }
    // Case aside: cameras write "IMG_0001.JPG".
    const QRegularExpression expresion(partes.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);
    beginResetModel();
    m_filas.clear();
    for (const Entrada &e : std::as_const(m_todas)) {
        // Folders pass whatever the filter says, or there would be no way to go into them.
        if (todos || e.esCarpeta || expresion.match(e.nombre).hasMatch()) {
            m_filas.append(e);
            m_filas.last().elegida = false;
        }
    }
    m_ancla = -1;
    endResetModel();
    ponerActual(m_filas.isEmpty() ? -1 : 0);
    // What the chosen rows had written goes with them; what was typed stays.
    if (m_nombre == m_nombreDeSeleccion)
        setNombre({});
    // With no row chosen, a text still in the field can only be a typed one, and `aceptar` must
    // read it as such.
    m_nombreDeSeleccion.clear();
}

void NavegadorArchivos::entrar(int fila)
{
    if (fila < 0 || fila >= m_filas.size() || !m_filas.at(fila).esCarpeta)
        return;
    irA(QDir(m_carpeta).filePath(m_filas.at(fila).nombre));
}

void NavegadorArchivos::subir()
{
    if (!puedeSubir())
        return;
    QDir carpeta(m_carpeta);
    // Going up from /a/b opens /a with b as the current row, so the user sees where they came
    // from.
    const QString dejada = carpeta.dirName();
    if (carpeta.cdUp())
        irA(carpeta.absolutePath(), dejada);
}

void NavegadorArchivos::irAInicio()
{
    irA(QDir::homePath());
}

void NavegadorArchivos::irAImagenes()
{
    if (hayImagenes())
        irA(carpetaDeImagenesDelUsuario());
}

// To be called after any change of `elegida` outside a model reset: it tells the views, and it
// keeps the field and m_nombreDeSeleccion in step with the rows.
void NavegadorArchivos::seleccionCambiada()
{
    if (!m_filas.isEmpty())
        emit dataChanged(index(0), index(int(m_filas.size()) - 1), {ElegidaRol});
    // The field says what is chosen: the files (each quoted when several),
    // or the one folder chosen, which "Abrir" opens.
    QStringList archivos;
    QStringList carpetas;
    // Files win over folders: with a file and a folder chosen, only the file is written. Several
    // folders and no file leave the text empty, as only one folder can be opened.
    for (const Entrada &e : std::as_const(m_filas))
        if (e.elegida)
            (e.esCarpeta ? carpetas : archivos) << e.nombre;
    QString texto;
    if (archivos.size() == 1) {
        texto = archivos.constFirst();
    } else if (archivos.size() > 1) {
        QStringList citados;
        for (const QString &a : std::as_const(archivos))
            citados << QLatin1Char('"') + a + QLatin1Char('"');
        texto = citados.join(QLatin1Char(' '));
    } else if (carpetas.size() == 1) {
        texto = carpetas.constFirst();
    }
    // Replaces what was typed by hand too; a selection that becomes empty empties the field.
    m_nombreDeSeleccion = texto;
    setNombre(texto);
}

void NavegadorArchivos::soloFila(int fila)
{
    for (int i = 0; i < m_filas.size(); ++i)
        m_filas[i].elegida = i == fila;
    // The row chosen alone becomes the fixed end of a later range.
    m_ancla = fila;
    seleccionCambiada();
}

// Takes the ends in either order; `sumar` keeps what was chosen outside the range. The anchor is
// left where it is, so ranges turn about it: after a plain click on row 3, Shift on 6 chooses 3 to
// 6, and Shift on 1 then chooses 1 to 3.
void NavegadorArchivos::elegirRango(int desde, int hasta, bool sumar)
{
    const int menor = std::min(desde, hasta);
    const int mayor = std::max(desde, hasta);
    for (int i = 0; i < m_filas.size(); ++i)
        if (i >= menor && i <= mayor)
            m_filas[i].elegida = true;
        else if (!sumar)
            m_filas[i].elegida = false;
    seleccionCambiada();
}

void NavegadorArchivos::clic(int fila, int modificadores)
{
    if (fila < 0 || fila >= m_filas.size())
        return;
    const auto mods = Qt::KeyboardModifiers(modificadores);
    if (mods & Qt::ShiftModifier) {
        elegirRango(m_ancla < 0 ? fila : m_ancla, fila, mods & Qt::ControlModifier);
    } else if (mods & Qt::ControlModifier) {
        m_filas[fila].elegida = !m_filas.at(fila).elegida;
        m_ancla = fila;
        seleccionCambiada();
    } else {
        soloFila(fila);
    }
    ponerActual(fila);
}

// A folder is entered; a file ends the choice with that file alone, whatever else was chosen
// before.
void NavegadorArchivos::dobleClic(int fila)
{
    if (fila < 0 || fila >= m_filas.size())
        return;
    if (m_filas.at(fila).esCarpeta) {
        entrar(fila);
        return;
    }
    soloFila(fila);
    ponerActual(fila);
    terminar({QDir(m_carpeta).filePath(m_filas.at(fila).nombre)});
}

void NavegadorArchivos::mover(int fila, int modificadores)
{
    if (m_filas.isEmpty())
        return;
    // The limits make the first and last rows stops: a step up from row 0 asks for -1 and stays at
    // 0. The list must not be empty here, or the upper limit would fall below the lower.
    fila = std::clamp(fila, 0, int(m_filas.size()) - 1);
    const auto mods = Qt::KeyboardModifiers(modificadores);
    if (mods & Qt::ShiftModifier)
        elegirRango(m_ancla < 0 ? (m_actual < 0 ? fila : m_actual) : m_ancla, fila, mods & Qt::ControlModifier);
    else if (!(mods & Qt::ControlModifier))
        soloFila(fila);
    ponerActual(fila);
}

// True when the key was taken, even if it had nothing to do, as with Space in an empty list.
bool NavegadorArchivos::tecla(int tecla, int modificadores)
{
    // Keys of the numeric keypad carry a modifier of their own, which would make its Enter fail
    // the test for no modifiers below.
    const auto mods = Qt::KeyboardModifiers(modificadores) & ~Qt::KeypadModifier;
    switch (tecla) {
    case Qt::Key_Up:
        if (mods & Qt::AltModifier)
            subir();
        else
            mover(m_actual < 0 ? 0 : m_actual - 1, mods);
        return true;
    case Qt::Key_Down:
        mover(m_actual + 1, mods);
        return true;
    case Qt::Key_Home:
        mover(0, mods);
        return true;
    case Qt::Key_End:
        mover(int(m_filas.size()) - 1, mods);
        return true;
    case Qt::Key_Space:
        if (m_actual >= 0) {
            m_filas[m_actual].elegida = !m_filas.at(m_actual).elegida;
            m_ancla = m_actual;
            seleccionCambiada();
        }
        return true;
    case Qt::Key_A:
        if (mods != Qt::ControlModifier)
            return false;
        // Chooses the files only, and lets go of any folder that was chosen.
        for (Entrada &e : m_filas)
            e.elegida = !e.esCarpeta;
        seleccionCambiada();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (mods != Qt::NoModifier)
            return false;
        // Chosen files come first, then the current row: a folder is entered, a file is taken
        // though it was not chosen.
        const QStringList archivos = archivosElegidos();
        if (!archivos.isEmpty())
            terminar(archivos);
        else if (m_actual >= 0 && m_filas.at(m_actual).esCarpeta)
            entrar(m_actual);
        else if (m_actual >= 0)
            terminar({QDir(m_carpeta).filePath(m_filas.at(m_actual).nombre)});
        return true;
    }
    case Qt::Key_Backspace:
        subir();
        return true;
    default:
        return false;
    }
}

// The paths come in the order of the rows. Chosen folders are left out, so an empty list does not
// mean that nothing is chosen.
QStringList NavegadorArchivos::archivosElegidos() const
{
    QStringList rutas;
    const QDir carpeta(m_carpeta);
    for (const Entrada &e : m_filas)
        if (e.elegida && !e.esCarpeta)
            rutas << carpeta.filePath(e.nombre);
    return rutas;
}

// Makes a written name an absolute path. With /a/b open, "x.jpg" gives /a/b/x.jpg and "../x.jpg"
// gives /a/x.jpg; an absolute path stays as it is.
QString NavegadorArchivos::rutaDe(const QString &escrito) const
{
    QString ruta = escrito;
    if (ruta.startsWith(QLatin1String("file:")))
        ruta = QUrl(ruta).toLocalFile();
    // Only "~" alone or before a slash means the home folder; "~copia.jpg" is a file name like any
    // other. Dropping the first character of "~/fotos" leaves "/fotos" to follow the home path.
    if (ruta == QLatin1String("~") || ruta.startsWith(QLatin1String("~/")))
        ruta = QDir::homePath() + ruta.mid(1);
    return QDir::cleanPath(QDir(m_carpeta).absoluteFilePath(ruta));
}

void NavegadorArchivos::aceptar()
{
    if (!puedeAceptar())
        return;
    // What the chosen rows wrote is taken from the rows themselves (a name
    // may hold a quote).
    if (!m_nombreDeSeleccion.isEmpty() && m_nombre == m_nombreDeSeleccion) {
        // The field's text equals the selection's only while the user has not edited it; once
        // edited, it is read as names further down.
        if (const QStringList archivos = archivosElegidos(); !archivos.isEmpty()) {
            terminar(archivos);
            return;
        }
        // A text written by the rows with no file among them comes from a single chosen folder, so
        // the first one found is the one named.
        for (int i = 0; i < m_filas.size(); ++i) {
            if (m_filas.at(i).elegida && m_filas.at(i).esCarpeta) {
                entrar(i);
                return;
            }
        }
    }
    const QStringList nombres = nombresEscritosEnElCampo(m_nombre);
    if (nombres.isEmpty())
        return;
    QStringList rutas;
    QStringList faltan;
    QStringList carpetas;
    // All names are examined before anything is decided, so one bad name stops the whole choice
    // and the error can list every name at fault.
    for (const QString &n : nombres) {
        const QString ruta = rutaDe(n);
        const QFileInfo info(ruta);
        if (!info.exists())
            faltan << n;
        else if (info.isDir())
            carpetas << n;
        rutas << ruta;
    }
    // A folder written alone is a place to go to, so ".." goes up one level. Among other names it
    // is an error instead.
    if (nombres.size() == 1 && carpetas.size() == 1) {
        irA(rutas.constFirst());
        return;
    }
    // Missing names are told before folders, so with both kinds present the folders are told only
    // once the missing names are put right.
    if (!faltan.isEmpty()) {
        ponerError((faltan.size() == 1 ? QStringLiteral("No existe %1.") : QStringLiteral("No existen %1."))
                       .arg(listaEntreComillas(faltan)));
        return;
    }
    if (!carpetas.isEmpty()) {
        ponerError((carpetas.size() == 1 ? QStringLiteral("%1 es una carpeta: aquí se eligen archivos.")
                                         : QStringLiteral("%1 son carpetas: aquí se eligen archivos."))
                       .arg(listaEntreComillas(carpetas)));
        return;
    }
    terminar(rutas);
}

void NavegadorArchivos::terminar(const QStringList &rutas)
{
    m_elegidos.clear();
    for (const QString &r : rutas)
        m_elegidos << QUrl::fromLocalFile(QFileInfo(r).absoluteFilePath());
    // The list is complete and announced before `aceptado`, so whoever answers that signal finds
    // the new choice already in place.
    emit elegidosChanged();
    emit aceptado();
}
