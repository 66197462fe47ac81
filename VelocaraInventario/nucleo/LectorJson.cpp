#include "LectorJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codec {

namespace {
bool esDigito(char c)
{
    return c >= '0' && c <= '9';
}

bool esContinuacion(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

int valorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the UTF-8 sequence at `p` (shortest form, no surrogates, at
// most U+10FFFF), or 0 when it is not one.
int largoUtf8(const unsigned char *p, const unsigned char *fin)
{
    const unsigned char c = p[0];
    int largo;
    unsigned char min = 0x80, max = 0xBF;
    if (c < 0xC2)
        return 0;
    if (c < 0xE0) {
        largo = 2;
    } else if (c < 0xF0) {
        largo = 3;
        if (c == 0xE0)
            min = 0xA0;
        else if (c == 0xED)
            max = 0x9F;
    } else if (c < 0xF5) {
        largo = 4;
        if (c == 0xF0)
            min = 0x90;
        else if (c == 0xF4)
            max = 0x8F;
    } else {
        return 0;
    }
    if (fin - p < largo || p[1] < min || p[1] > max)
        return 0;
    for (int i = 2; i < largo; ++i)
        if (!esContinuacion(p[i]))
            return 0;
    return largo;
}

// UTF-16 of UTF-8 the reader has already checked (shortest forms, no
// surrogates, nothing above U+10FFFF); returns the end of what it wrote.
char16_t *utf16DeUtf8Valido(const unsigned char *p, const unsigned char *fin, char16_t *d)
{
    while (p != fin) {
        const unsigned c = p[0];
        if (c < 0x80) {
            *d++ = char16_t(c);
            p += 1;
        } else if (c < 0xE0) {
            *d++ = char16_t((c & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            *d++ = char16_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else {
            const unsigned u = ((c & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F)) - 0x10000;
            *d++ = char16_t(0xD800 + (u >> 10));
            *d++ = char16_t(0xDC00 + (u & 0x3FF));
            p += 4;
        }
    }
    return d;
}

// The slot of a recent text: its first and last bytes and its length mixed;
// texts that share a slot only replace one another.
unsigned ranuraReciente(const char *p, qsizetype n)
{
    quint64 a = 0, b = 0;
    if (n >= 8) {
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
    } else if (n >= 4) {
        quint32 x, y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        a = x;
        b = y;
    } else {
        a = quint64((unsigned char)p[0]) | quint64((unsigned char)p[n / 2]) << 8
            | quint64((unsigned char)p[n - 1]) << 16;
    }
    const quint64 h = (a ^ (b * 0x9E3779B97F4A7C15ull) ^ quint64(n)) * 0xC2B2AE3D27D4EB4Full;
    return unsigned(h >> 40);
}

// The first quote or backslash from `p`, or `fin`.
const char *comillaOBarra(const char *p, const char *fin)
{
#if defined(__SSE2__)
    const __m128i comillas = _mm_set1_epi8('"');
    const __m128i barra = _mm_set1_epi8('\\');
    while (fin - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int marcas = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, comillas), _mm_cmpeq_epi8(v, barra)));
        if (marcas)
            return p + __builtin_ctz(unsigned(marcas));
        p += 16;
    }
#endif
    while (p != fin && *p != '"' && *p != '\\')
        ++p;
    return p;
}

// An integral double inside qint64 is kept as an integer, as Qt does.
bool aEntero(double d, qint64 &n)
{
    constexpr double kTope = 9223372036854775808.0; // 2^63
    if (!(d >= -kTope && d < kTope) || std::trunc(d) != d)
        return false;
    n = qint64(d);
    return true;
}
} // namespace

void LectorJson::empezarDocumento()
{
    // Qt reads a mark only before an object or a list; a lone scalar is read
    // as the only element of a list, where the mark is not whitespace.
    if (m_fin - m_p > 3 && std::memcmp(m_p, kMarca, 3) == 0) {
        m_p += 3;
        espacios();
        if (m_p == m_fin || (*m_p != '{' && *m_p != '['))
            invalido();
    }
}

void LectorJson::terminarDocumento()
{
    espacios();
    if (m_p != m_fin)
        invalido();
}

struct NumeroLeido
{
    double doble;
    qint64 entero;
    bool esEntero;
};

static NumeroLeido leerNumeroCompleto(const char *&p, const char *fin)
{
    const char *inicio = p;
    bool esEntero = true;
    if (p != fin && *p == '-')
        ++p;
    const char *digitos = p;
    if (p != fin && *p == '0') {
        ++p;
    } else {
        while (p != fin && esDigito(*p))
            ++p;
    }
    const qsizetype cuantos = p - digitos;
    bool simple = true;
    if (p != fin && *p == '.') {
        simple = false;
        ++p;
        while (p != fin && esDigito(*p)) {
            esEntero = esEntero && *p == '0';
            ++p;
        }
    }
    if (p != fin && (*p == 'e' || *p == 'E')) {
        simple = false;
        esEntero = false;
        ++p;
        if (p != fin && (*p == '-' || *p == '+'))
            ++p;
        while (p != fin && esDigito(*p))
            ++p;
    }
    if (simple && cuantos > 0 && cuantos <= 18) {
        qint64 n = 0;
        for (const char *q = digitos; q != p; ++q)
            n = n * 10 + (*q - '0');
        if (*inicio == '-')
            n = -n;
        return {double(n), n, true};
    }
    const QByteArray texto = QByteArray::fromRawData(inicio, p - inicio);
    bool ok = false;
    if (esEntero) {
        const qint64 n = texto.toLongLong(&ok);
        if (ok)
            return {double(n), n, true};
    }
    const double d = texto.toDouble(&ok);
    if (!ok)
        LectorJson::invalido();
    qint64 n = 0;
    if (aEntero(d, n))
        return {double(n), n, true};
    return {d, 0, false};
}

double LectorJson::leerNumero()
{
    return leerNumeroCompleto(m_p, m_fin).doble;
}

LectorJson::Texto LectorJson::leerTexto()
{
    ++m_p; // the opening quote
    const char *inicio = m_p;
    const char *p = m_p;
    bool ascii = true;
    bool escapado = false;
    for (;;) {
#if defined(__SSE2__)
        const __m128i comillas = _mm_set1_epi8('"');
        const __m128i barra = _mm_set1_epi8('\\');
        while (m_fin - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const int marcas = _mm_movemask_epi8(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comillas), _mm_cmpeq_epi8(v, barra)), v));
            if (marcas) {
                p += __builtin_ctz(unsigned(marcas));
                break;
            }
            p += 16;
        }
#endif
        while (p != m_fin && *p != '"' && *p != '\\' && (unsigned char)*p < 0x80)
            ++p;
        if (p == m_fin)
            invalido();
        const char c = *p;
        if (c == '"')
            break;
        if (c == '\\') {
            escapado = true;
            ascii = false;
            if (++p == m_fin)
                invalido();
            if (*p == 'u') {
                if (m_fin - p < 5)
                    invalido();
                for (int i = 1; i <= 4; ++i)
                    if (valorHex(p[i]) < 0)
                        invalido();
                p += 5;
            } else {
                ++p; // any other byte stands for itself
            }
            continue;
        }
        const int largo = largoUtf8(reinterpret_cast<const unsigned char *>(p),
                                    reinterpret_cast<const unsigned char *>(m_fin));
        if (largo == 0)
            invalido();
        ascii = false;
        p += largo;
    }
    m_p = p + 1;
    return {inicio, p - inicio, ascii, escapado};
}

void LectorJson::resolverEscapes(const Texto &t, QString &destino)
{
    // A text with escapes keeps a byte-order mark wherever it stands, as
    // Qt's parser does (only a text without escapes goes through fromUtf8,
    // which drops one that opens it).
    destino.resize(t.largo);
    char16_t *d = reinterpret_cast<char16_t *>(destino.data());
    const char *p = t.datos;
    const char *fin = t.datos + t.largo;
    while (p != fin) {
        const char *tramo = p;
        while (p != fin && *p != '\\')
            ++p;
        d = utf16DeUtf8Valido(reinterpret_cast<const unsigned char *>(tramo),
                              reinterpret_cast<const unsigned char *>(p), d);
        if (p == fin)
            break;
        const char e = p[1];
        p += 2;
        switch (e) {
        case 'b': *d++ = 0x8; break;
        case 'f': *d++ = 0xC; break;
        case 'n': *d++ = 0xA; break;
        case 'r': *d++ = 0xD; break;
        case 't': *d++ = 0x9; break;
        case 'u': {
            char16_t u = 0;
            for (int i = 0; i < 4; ++i)
                u = char16_t(u << 4 | valorHex(p[i]));
            p += 4;
            *d++ = u;
            break;
        }
        default: *d++ = char16_t((unsigned char)e); break;
        }
    }
    // Every escape and every UTF-8 sequence takes at least as many bytes as
    // the units it gives.
    destino.truncate(d - reinterpret_cast<const char16_t *>(destino.constData()));
}

QString LectorJson::cadena(const Texto &t)
{
    // A text takes at least a byte per unit: only a longer one may need cutting.
    if (m_acotando && m_tope >= 0 && t.largo > m_tope)
        return cadenaAcotada(t);
    if (t.escapado) {
        QString s;
        resolverEscapes(t, s);
        return s;
    }
    if (t.largo == 0 || t.largo > kLargoEnBloque)
        return t.ascii ? QString::fromLatin1(t.datos, t.largo) : QString::fromUtf8(t.datos, t.largo);
    if (t.largo > kLargoRepetido)
        return enBloque(t);
    if (!m_recientes)
        m_recientes = std::make_unique<Reciente[]>(kRecientes);
    Reciente &r = m_recientes[ranuraReciente(t.datos, t.largo) & (kRecientes - 1)];
    if (r.largo != t.largo || std::memcmp(r.datos, t.datos, size_t(t.largo)) != 0) {
        r.datos = t.datos;
        r.largo = t.largo;
        r.valor = enBloque(t);
    }
    return r.valor;
}

QString LectorJson::cadenaAcotada(const Texto &t)
{
    // Where the text's first m_tope + 1 units end in its bytes: a UTF-8
    // sequence gives one unit, two above U+FFFF (four bytes); an escape gives
    // one. A byte-order mark that opens a text without escapes gives none,
    // as `cadena` drops it. The reader has checked every sequence.
    const char *p = t.datos + (t.escapado ? 0 : largoMarca(t));
    const char *const fin = t.datos + t.largo;
    qsizetype unidades = 0;
    while (p != fin && unidades <= m_tope) {
        const unsigned char c = (unsigned char)*p;
        if (c == '\\') {
            p += p[1] == 'u' ? 6 : 2;
            ++unidades;
        } else if (c < 0x80) {
            ++p;
            ++unidades;
        } else if (c < 0xE0) {
            p += 2;
            ++unidades;
        } else if (c < 0xF0) {
            p += 3;
            ++unidades;
        } else {
            p += 4;
            unidades += 2;
        }
    }
    if (p == fin && unidades <= m_tope) {
        // All of it fits: the text as it would be without a limit.
        const bool acotando = std::exchange(m_acotando, false);
        QString entero = cadena(t);
        m_acotando = acotando;
        return entero;
    }
    // Only the bytes of those units are converted, then cut to the limit, one
    // unit less where that would split a surrogate pair.
    const Texto inicio{t.datos, p - t.datos, t.ascii, t.escapado};
    QString corto;
    if (inicio.escapado)
        resolverEscapes(inicio, corto);
    else
        corto = inicio.ascii ? QString::fromLatin1(inicio.datos, inicio.largo)
                             : QString::fromUtf8(inicio.datos, inicio.largo);
    qsizetype largo = std::min(m_tope, corto.size());
    if (largo > 0 && largo < corto.size() && corto.at(largo - 1).isHighSurrogate() && corto.at(largo).isLowSurrogate())
        --largo;
    corto.truncate(largo);
    return corto;
}

QString LectorJson::enBloque(const Texto &t)
{
    // A text of n bytes takes at most n units and its terminating null; as
    // the quotes take two bytes, the rest of the reply never needs more
    // units than it has bytes, which bounds the block of a short reply.
    const qsizetype necesarias = t.largo + 1;
    if (!m_bloque.d_ptr() || m_bloque.constAllocatedCapacity() - m_usadas < necesarias) {
        const qsizetype unidades = std::max(necesarias, std::min<qsizetype>(kUnidadesBloque, m_fin - t.datos));
        m_bloque = QString::DataPointer(QTypedArrayData<char16_t>::allocate(unidades));
        Q_CHECK_PTR(m_bloque.data());
        m_usadas = 0;
    }
    char16_t *inicio = m_bloque.data() + m_usadas;
    char16_t *fin;
    if (t.ascii) {
        for (qsizetype i = 0; i < t.largo; ++i)
            inicio[i] = (unsigned char)t.datos[i];
        fin = inicio + t.largo;
    } else {
        // A byte-order mark that opens the text is dropped, as QString::fromUtf8 does.
        const qsizetype marca = largoMarca(t);
        fin = utf16DeUtf8Valido(reinterpret_cast<const unsigned char *>(t.datos) + marca,
                                reinterpret_cast<const unsigned char *>(t.datos) + t.largo, inicio);
    }
    *fin = u'\0';
    const qsizetype largo = fin - inicio;
    m_usadas += largo + 1;
    // Every QString made here holds one more reference to the block.
    m_bloque.d_ptr()->ref();
    return QString(QString::DataPointer(m_bloque.d_ptr(), inicio, largo));
}

QStringView LectorJson::vista(const Texto &t)
{
    if (t.ascii) {
        m_vista.resize(t.largo);
        char16_t *d = reinterpret_cast<char16_t *>(m_vista.data());
        for (qsizetype i = 0; i < t.largo; ++i)
            d[i] = (unsigned char)t.datos[i];
    } else if (!t.escapado) {
        m_vista = QString::fromUtf8(t.datos, t.largo);
    } else {
        resolverEscapes(t, m_vista);
    }
    return m_vista;
}

bool LectorJson::abrirLista()
{
    ++m_p;
    entrar();
    espacios();
    if (m_p == m_fin)
        invalido();
    if (*m_p == ']') {
        ++m_p;
        --m_profundidad;
        return false;
    }
    return true;
}

bool LectorJson::otroElemento()
{
    espacios();
    if (m_p == m_fin)
        invalido();
    if (*m_p == ',') {
        ++m_p;
        return true;
    }
    if (*m_p != ']')
        invalido();
    ++m_p;
    --m_profundidad;
    return false;
}

bool LectorJson::abrirObjeto()
{
    ++m_p;
    entrar();
    espacios();
    if (m_p == m_fin)
        invalido();
    if (*m_p == '}') {
        ++m_p;
        --m_profundidad;
        return false;
    }
    if (*m_p != '"')
        invalido();
    return true;
}

LectorJson::Texto LectorJson::clave()
{
    const Texto t = leerTexto();
    espacios();
    if (m_p == m_fin || *m_p != ':')
        invalido();
    ++m_p;
    return t;
}

bool LectorJson::otroMiembro()
{
    espacios();
    if (m_p == m_fin)
        invalido();
    if (*m_p == ',') {
        ++m_p;
        espacios();
        if (m_p == m_fin || *m_p != '"')
            invalido();
        return true;
    }
    if (*m_p != '}')
        invalido();
    ++m_p;
    --m_profundidad;
    return false;
}

void LectorJson::saltar()
{
    switch (tipo()) {
    case TipoJson::Nulo: leerNulo(); break;
    case TipoJson::Booleano: leerBooleano(); break;
    case TipoJson::Numero: leerNumeroCompleto(m_p, m_fin); break;
    case TipoJson::Texto: leerTexto(); break;
    case TipoJson::Lista:
        if (abrirLista())
            do
                saltar();
            while (otroElemento());
        break;
    case TipoJson::Objeto:
        if (abrirObjeto())
            do {
                clave();
                saltar();
            } while (otroMiembro());
        break;
    }
}

LectorJson::Restantes LectorJson::contarRestantes() const
{
    const char *p = m_p;
    qsizetype elementos = 1;
    int profundidad = 0;
    while (p < m_fin) {
        const char c = *p++;
        if (c == '"') {
            // Past the text: an escape takes the byte after its backslash.
            for (;;) {
                p = comillaOBarra(p, m_fin);
                if (p == m_fin || *p++ == '"')
                    break;
                if (p != m_fin)
                    ++p;
            }
        } else if (c == '[' || c == '{') {
            ++profundidad;
        } else if (c == ']' || c == '}') {
            if (--profundidad < 0)
                break;
        } else if (c == ',' && profundidad == 0) {
            ++elementos;
        }
    }
    return {elementos, p - m_p};
}

QJsonValue LectorJson::valor()
{
    switch (tipo()) {
    case TipoJson::Nulo: leerNulo(); return QJsonValue(QJsonValue::Null);
    case TipoJson::Booleano: return leerBooleano();
    case TipoJson::Numero: {
        const NumeroLeido n = leerNumeroCompleto(m_p, m_fin);
        return n.esEntero ? QJsonValue(n.entero) : QJsonValue(n.doble);
    }
    case TipoJson::Texto: return cadena(leerTexto());
    case TipoJson::Lista: {
        QJsonArray lista;
        if (abrirLista())
            do
                lista.append(valor());
            while (otroElemento());
        return lista;
    }
    case TipoJson::Objeto: {
        QJsonObject objeto;
        if (abrirObjeto())
            do {
                const QString k = cadena(clave());
                objeto.insert(k, valor()); // a repeated key keeps its last value
            } while (otroMiembro());
        return objeto;
    }
    }
    return {};
}

} // namespace codec
