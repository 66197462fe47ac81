#pragma once

// A single-pass JSON reader over the bytes of a reply: the codec decodes a
// record straight from it, member by member, without building a QJsonDocument
// first.
//
// It accepts exactly what QJsonDocument::fromJson accepts (the codec's
// `leerDocumento` keeps using Qt and the two must agree): objects nest at
// most 1024 deep, numbers follow Qt's reading ("1." and ".5" are numbers,
// "1e400" is not), an unknown escape stands for its own character, text must
// be valid UTF-8, and of repeated keys the last one counts.
//
// Bytes that are not JSON throw `JsonInvalido` from wherever the reader is.

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <cstring>
#include <memory>

namespace codec {

// The type of a JSON value, as the codec's messages name it.
enum class TipoJson : quint8 { Nulo, Booleano, Numero, Texto, Lista, Objeto };

struct JsonInvalido
{
};

class LectorJson
{
public:
    LectorJson(const char *inicio, const char *fin) : m_p(inicio), m_fin(fin) { }

    // The document as a whole: a byte-order mark is allowed only before an
    // object or a list; a lone scalar is a document too.
    void empezarDocumento();
    void terminarDocumento();

    // The type of the value that starts here (after any whitespace).
    TipoJson tipo()
    {
        espacios();
        if (m_p == m_fin)
            invalido();
        switch (*m_p) {
        case '"': return TipoJson::Texto;
        case '{': return TipoJson::Objeto;
        case '[': return TipoJson::Lista;
        case 'n': return TipoJson::Nulo;
        case 't':
        case 'f': return TipoJson::Booleano;
        case ',':
        case ']':
        case '}':
        case ':': invalido();
        default: return TipoJson::Numero;
        }
    }

    void leerNulo() { palabra("null"); }
    bool leerBooleano()
    {
        if (*m_p == 't') {
            palabra("true");
            return true;
        }
        palabra("false");
        return false;
    }
    // A number as Qt's documents give it back: integers exactly converted,
    // others through Qt's own conversion, never -0.
    double leerNumero();

    // A string's bytes between its quotes, already checked.
    struct Texto
    {
        const char *datos;
        qsizetype largo;
        bool ascii;    // no byte above 0x7F and no escapes
        bool escapado; // holds escapes to resolve
    };
    Texto leerTexto();
    // The text as a QString. Texts of one reply share storage: short ones
    // sit side by side in blocks of a few kilobytes (each QString holds a
    // reference to its block, so the block lives as long as any of them),
    // and a text equal to one met shortly before is the same QString. A
    // reply's records then weigh little more than their characters.
    QString cadena(const Texto &t);
    // The text in a buffer of the reader's own, valid until the next call.
    QStringView vista(const Texto &t);

    // A limit for the texts a screen only shows: while `Acotando` is on (the
    // codec turns it on for the members a record marks as shown text),
    // `cadena` gives at most `tope` UTF-16 units of a text, its start, cut
    // between two characters (never inside a surrogate pair), and the
    // rest is never converted. The text is still read and checked whole.
    // Without a limit (-1, the default) every text is whole.
    void ponerTope(qsizetype tope) { m_tope = tope; }
    class Acotando
    {
    public:
        Acotando(LectorJson &l, bool acotar) : m_l(l), m_antes(l.m_acotando) { l.m_acotando = acotar; }
        ~Acotando() { m_l.m_acotando = m_antes; }
        Acotando(const Acotando &) = delete;
        Acotando &operator=(const Acotando &) = delete;

    private:
        LectorJson &m_l;
        bool m_antes;
    };
    // Whether the text is the ASCII key `clave`. A byte-order mark that
    // opens a text without escapes is dropped, as in `cadena`.
    bool esClave(const Texto &t, const char *clave, qsizetype largo)
    {
        if (t.escapado)
            return vista(t) == QLatin1StringView(clave, largo);
        const qsizetype marca = largoMarca(t);
        return t.largo - marca == largo && std::memcmp(t.datos + marca, clave, size_t(largo)) == 0;
    }

    // Lists: `if (abrirLista()) do { <one value> } while (otroElemento());`
    bool abrirLista();
    bool otroElemento();
    // Objects: `if (abrirObjeto()) do { clave(); <one value> } while (otroMiembro());`
    bool abrirObjeto();
    Texto clave();
    bool otroMiembro();

    // One value of any type, read and dropped.
    void saltar();
    // After the comma of a list: how many elements are left in it, and the
    // bytes they span, counted without reading them (nor checking them:
    // bytes that are not JSON give a number that means nothing).
    struct Restantes
    {
        qsizetype elementos;
        qsizetype bytes;
    };
    Restantes contarRestantes() const;
    // One value of any type, as Qt would have built it.
    QJsonValue valor();

    [[noreturn]] static void invalido() { throw JsonInvalido{}; }

private:
    static constexpr int kProfundidadMaxima = 1024; // as Qt's reader

    void espacios()
    {
        while (m_p != m_fin && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    void palabra(const char *w)
    {
        const size_t n = std::strlen(w);
        if (size_t(m_fin - m_p) < n || std::memcmp(m_p, w, n) != 0)
            invalido();
        m_p += n;
    }
    void entrar()
    {
        if (++m_profundidad > kProfundidadMaxima)
            invalido();
    }
    void resolverEscapes(const Texto &t, QString &destino);
    QString enBloque(const Texto &t);
    QString cadenaAcotada(const Texto &t);

    // The byte-order mark in UTF-8.
    static constexpr char kMarca[] = "\xEF\xBB\xBF";
    // The bytes of a byte-order mark that opens the text, or 0.
    static qsizetype largoMarca(const Texto &t)
    {
        return !t.ascii && t.largo >= 3 && std::memcmp(t.datos, kMarca, 3) == 0 ? 3 : 0;
    }

    // Texts up to this many bytes share blocks; longer ones have their own.
    static constexpr qsizetype kLargoEnBloque = 256;
    // Units of one block (its allocation is about twice this in bytes).
    static constexpr qsizetype kUnidadesBloque = 2032;
    // Texts up to this many bytes are looked up among the recent ones.
    static constexpr qsizetype kLargoRepetido = 64;
    static constexpr int kRecientes = 256; // a power of two

    // A recent text: where its bytes are in the reply, and its QString.
    struct Reciente
    {
        const char *datos = nullptr;
        qsizetype largo = -1;
        QString valor;
    };

    const char *m_p;
    const char *m_fin;
    int m_profundidad = 0;
    qsizetype m_tope = -1;
    bool m_acotando = false;
    QString m_vista;
    // The block being filled and how many of its units are taken.
    QString::DataPointer m_bloque;
    qsizetype m_usadas = 0;
    // Recent texts by a hash of their bytes, one per slot: a small table
    // of fixed size, whatever the reply's length.
    std::unique_ptr<Reciente[]> m_recientes;
};

} // namespace codec
