/*
 * Turns an opened URL into an entry of the navigation path and keeps that path. abrir has
 * destinoDeUrl split and match the text; a match goes through pedir, where the guard may take it,
 * and then to agregar, while the rest leaves through enlaceAjeno. A flag set by the
 * application-wide event filter and cleared by each append tells a repeated link from one opened
 * after the user did something. Changes to the path are announced with pathChanged, and the
 * removal methods all end in recortar.
 */
#include "AtajosCoordinator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace {

// The parts of a URL text that decide where it leads. QUrl is not used here:
// it lower-cases the scheme and the host, and those must be judged as written.
struct PartesUrl
{
    // A view into the text given to partir, so it must not outlive that text.
    QStringView esquema;
    // Unset when the URL has no authority or its host is empty.
    std::optional<QString> host;
};

// ASCII letters only; QChar::isLetter would also accept accented and non-Latin ones.
bool esLetra(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool esHex(QChar c)
{
    return esDigito(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Characters that never stand unescaped in a URL: controls, space, non-ASCII
// and the excluded punctuation.
bool caracterValido(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20 || u >= 0x7F)
        return false;
    switch (u) {
    case u'"':
    case u'<':
    case u'>':
    case u'\\':
    case u'^':
    case u'`':
    case u'{':
    case u'|':
    case u'}':
        return false;
    default:
        return true;
    }
}

// Rebuilds the bytes first and reads them as UTF-8 afterwards, since one character may span
// several escapes: "%C3%B1" gives "ñ", while "%FF" alone gives nothing.
std::optional<QString> decodificarPorciento(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != u'%') {
            // The narrowing loses nothing here: partir has already refused code units outside
            // printable ASCII.
            bytes.append(char(c.unicode()));
            continue;
        }
        if (i + 2 >= texto.size() || !esHex(texto[i + 1]) || !esHex(texto[i + 2]))
            return std::nullopt;
        bytes.append(char(texto.sliced(i + 1, 2).toString().toInt(nullptr, 16)));
        i += 2;
    }
    QString resultado = QString::fromUtf8(bytes);
    // Invalid bytes decode to U+FFFD, which encodes back to different bytes, so the round trip
    // exposes them.
    if (resultado.toUtf8() != bytes) // not UTF-8
        return std::nullopt;
    return resultado;
}

// Splits a URL text after RFC 3986: scheme ":" ["//" authority] rest. A text
// that is not a well-formed URL gives nothing.
std::optional<PartesUrl> partir(QStringView texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (!caracterValido(c))
            return std::nullopt;
        // Escapes are checked over the whole text, so a bad one in the path or query also rejects
        // the URL.
        if (c == u'%' && (i + 2 >= texto.size() || !esHex(texto[i + 1]) || !esHex(texto[i + 2])))
            return std::nullopt;
    }

    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":".
    if (!esLetra(texto[0]))
        return std::nullopt;
    // Starts at 1 because the first character has just been checked as a letter.
    qsizetype dosPuntos = 1;
    while (dosPuntos < texto.size()) {
        const QChar c = texto[dosPuntos];
        if (c == u':')
            break;
        if (!esLetra(c) && !esDigito(c) && c != u'+' && c != u'-' && c != u'.')
            return std::nullopt;
        ++dosPuntos;
    }
    if (dosPuntos == texto.size())
        return std::nullopt;

    PartesUrl partes;
    partes.esquema = texto.first(dosPuntos);
    const QStringView resto = texto.sliced(dosPuntos + 1);
    if (!resto.startsWith(u"//"))
        return partes; // no authority, so no host

    // The authority ends at the first "/", "?" or "#": "//porvin?x=1" leaves "porvin".
    QStringView autoridad = resto.sliced(2);
    for (qsizetype i = 0; i < autoridad.size(); ++i) {
        const QChar c = autoridad[i];
        if (c == u'/' || c == u'?' || c == u'#') {
            autoridad = autoridad.first(i);
            break;
        }
    }
    // userinfo "@" host [":" port]
    if (const qsizetype arroba = autoridad.lastIndexOf(u'@'); arroba >= 0)
        autoridad = autoridad.sliced(arroba + 1);
    QStringView host = autoridad;
    QStringView puerto;
    // A bracketed host holds colons of its own, so the port is looked for only after "]":
    // "[::1]:80" gives host "[::1]" and port "80".
    if (autoridad.startsWith(u'[')) {
        const qsizetype cierre = autoridad.indexOf(u']');
        if (cierre < 0)
            return std::nullopt;
        host = autoridad.first(cierre + 1);
        const QStringView tras = autoridad.sliced(cierre + 1);
        if (!tras.isEmpty()) {
            if (!tras.startsWith(u':'))
                return std::nullopt;
            puerto = tras.sliced(1);
        }
    } else if (const qsizetype sep = autoridad.indexOf(u':'); sep >= 0) {
        host = autoridad.first(sep);
        puerto = autoridad.sliced(sep + 1);
    }
    // An empty port passes, so "porvin:" has the same host as "porvin".
    for (QChar c : puerto) {
        if (!esDigito(c))
            return std::nullopt;
    }
    if (host.isEmpty())
        return partes;
    // The host is compared decoded: "por%76in" becomes "porvin".
    partes.host = decodificarPorciento(host);
    if (!partes.host)
        return std::nullopt;
    return partes;
}

} // namespace

// Installed on the application object, the filter sees the input whichever window or item it is
// meant for.
AtajosCoordinator::AtajosCoordinator(QObject *parent) : QObject(parent)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

// Only takes note of the input; the base call lets the event go on to its receiver.
bool AtajosCoordinator::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_usadoDesdeUltimo = true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

// Scheme and host must match exactly, case included, so "PorVin" names nothing. Path, query, user
// and port play no part in the choice.
std::optional<AtajoDestino> AtajosCoordinator::destinoDeUrl(QStringView url)
{
    const std::optional<PartesUrl> partes = partir(url);
    if (!partes || partes->esquema != u"velocarainventario" || !partes->host)
        return std::nullopt;
    const QString &host = *partes->host;
    if (host == u"poranuncio")
        return AtajoDestino::porAnuncio();
    if (host == u"porvin")
        return AtajoDestino::porVin();
    if (host == u"manual")
        return AtajoDestino::manual();
    return std::nullopt;
}

void AtajosCoordinator::abrir(const QString &url)
{
    const std::optional<AtajoDestino> destino = destinoDeUrl(url);
    if (!destino) {
        emit enlaceAjeno(url);
        return;
    }
    // A link to the screen last opened, not used since, shows that same
    // page: repeated links (a double click on a tile, a flood of them) never
    // pile up pages.
    const bool mismaPantalla = !m_path.isEmpty() && m_path.constLast() == *destino;
    if (mismaPantalla && !m_usadoDesdeUltimo)
        return;
    pedir(*destino, mismaPantalla);
}

// The guard is held by a QPointer, so a destroyed screen reads as no guard. If the call fails,
// tomado keeps its false and the destination is appended.
void AtajosCoordinator::pedir(const AtajoDestino &destino, bool mismaPantalla)
{
    // Typed input on top is never covered without a question.
    if (m_guardia) {
        bool tomado = false;
        QMetaObject::invokeMethod(m_guardia, "pedirEnlace", Q_RETURN_ARG(bool, tomado),
                                  Q_ARG(int, int(destino.tipo())), Q_ARG(QString, destino.vehiculoId()),
                                  Q_ARG(bool, mismaPantalla));
        if (tomado)
            return;
    }
    agregar(destino);
}

void AtajosCoordinator::setPath(const QList<AtajoDestino> &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
}

void AtajosCoordinator::agregar(const AtajoDestino &destino)
{
    // Cleared before the signal, so a link opened by a pathChanged handler already finds the new
    // entry unused.
    m_usadoDesdeUltimo = false;
    m_path.append(destino);
    emit pathChanged();
}

// The identifier matters only for TallerDeUnidad; the other kinds ignore it.
void AtajosCoordinator::agregar(AtajoDestino::Tipo tipo, const QString &vehiculoId)
{
    switch (tipo) {
    case AtajoDestino::Tipo::PorAnuncio:
        return agregar(AtajoDestino::porAnuncio());
    case AtajoDestino::Tipo::PorVin:
        return agregar(AtajoDestino::porVin());
    case AtajoDestino::Tipo::Manual:
        return agregar(AtajoDestino::manual());
    case AtajoDestino::Tipo::CitasConsignacion:
        return agregar(AtajoDestino::citasConsignacion());
    case AtajoDestino::Tipo::TallerDeUnidad:
        return agregar(AtajoDestino::tallerDeUnidad(vehiculoId));
    }
}

void AtajosCoordinator::quitarUltimo()
{
    if (!m_path.isEmpty())
        recortar(cantidad() - 1);
}

void AtajosCoordinator::recortar(int cantidad)
{
    // A negative count empties the path, and one at or above the size changes nothing: with three
    // entries, 1 drops two and 5 drops none.
    cantidad = std::max(cantidad, 0);
    if (cantidad >= m_path.size())
        return;
    m_path.resize(cantidad);
    emit pathChanged();
}

void AtajosCoordinator::vaciar()
{
    recortar(0);
}

// The default value has the kind PorAnuncio, so it equals a real entry; callers must check the
// index against cantidad to tell them apart.
AtajoDestino AtajosCoordinator::destino(int indice) const
{
    if (indice < 0 || indice >= m_path.size())
        return {};
    return m_path.at(indice);
}

// Gives QML a copy of the entries; it has to be read again after pathChanged.
QVariantList AtajosCoordinator::destinosQml() const
{
    QVariantList lista;
    lista.reserve(m_path.size());
    for (const AtajoDestino &d : m_path)
        lista.append(QVariant::fromValue(d));
    return lista;
}
