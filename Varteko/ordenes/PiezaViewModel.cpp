/*
 * Drives the form of a changed part: it loads the part and its photos, tracks edits, and saves or
 * deletes the part. Each identifier setter runs cargar(), which waits for a store and a positive
 * order id; without a positive part id the form describes a new part. The two photo lists are
 * shared with m_fotos, and their signals pass through camposChanged to cambiosSinGuardarChanged.
 * Delivery of the order locks the fields at loading and is checked again inside the save
 * transaction.
 */
#include "PiezaViewModel.h"

#include "AlmacenTaller.h"
#include "Cargos.h"
#include "EspacioTaller.h"

#include <QSet>

namespace Varteko {

namespace {
// Spaces and tabs only, at both ends.
QString sinEspacios(const QString &t)
{
    // f is one past the last character kept. "  Filtro " ends with i = 2 and f = 8, so mid(2, 6)
    // gives "Filtro"; a text of blanks alone ends with i == f and gives an empty string. Line
    // breaks are kept, unlike with trimmed().
    qsizetype i = 0, f = t.size();
    auto b = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (i < f && b(t.at(i)))
        ++i;
    while (f > i && b(t.at(f - 1)))
        --f;
    return t.mid(i, f - i);
}
} // namespace

// The lists are children of this object, which deletes them. m_fotos copies their pointers, so
// both members must stay declared before it in the class.
PiezaViewModel::PiezaViewModel(QObject *parent)
    : QObject(parent), m_retiradas(new ListaFotos(this)), m_nuevas(new ListaFotos(this)),
      m_fotos({m_retiradas, m_nuevas})
{
    connect(this, &PiezaViewModel::camposChanged, this, &PiezaViewModel::cambiosSinGuardarChanged);
    for (ListaFotos *lista : {m_retiradas, m_nuevas}) {
        connect(lista, &ListaFotos::cambiada, this, &PiezaViewModel::camposChanged);
        // puedeGuardar() and importando() depend on the import state, so its start and end must
        // notify even if no list entry changes.
        connect(lista, &ListaFotos::cargandoChanged, this, &PiezaViewModel::camposChanged);
    }
}

void PiezaViewModel::tomarComoInicial()
{
    m_nombreInicial = m_nombre;
    m_numeroParteInicial = m_numeroParte;
    m_cantidadInicial = m_cantidad;
    m_fotos.tomarComoInicial();
}

// A running import counts as a change by itself, so leaving the form asks even before the first
// photo arrives.
bool PiezaViewModel::cambiosSinGuardar() const
{
    // Blanks at the ends of a text are no input.
    return m_fotos.importando() || sinEspacios(m_nombre) != sinEspacios(m_nombreInicial)
        || m_numeroParte.trimmed() != m_numeroParteInicial.trimmed() || m_cantidad != m_cantidadInicial
        || m_fotos.cambiadas();
}

void PiezaViewModel::setEspacio(EspacioTaller *e)
{
    if (e == m_espacio)
        return;
    m_espacio = e;
    cargar();
}

void PiezaViewModel::setOrdenId(qint64 id)
{
    if (id == m_ordenId)
        return;
    m_ordenId = id;
    cargar();
}

void PiezaViewModel::setPiezaId(qint64 id)
{
    if (id == m_piezaId)
        return;
    m_piezaId = id;
    cargar();
}

void PiezaViewModel::setError(const QString &e)
{
    if (e == m_error)
        return;
    m_error = e;
    emit errorChanged();
}

void PiezaViewModel::cargar()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || m_ordenId <= 0)
        return;
    try {
        const std::optional<Orden> o = a->orden(m_ordenId);
        // An order that is not found leaves the form editable; guardar() then refuses it.
        m_soloLectura = o && o->estadoRaw == Varteko::titulo(EstadoOrden::entregado);
        if (m_piezaId > 0) {
            for (const PiezaCambiada &p : a->piezasDeOrden(m_ordenId))
                if (p.id == m_piezaId) {
                    m_nombre = p.nombre;
                    m_numeroParte = p.numeroParte;
                    // The clamp runs on 64 bits, before the narrowing to int: 4294967297 becomes
                    // 50, where narrowing first would give 1.
                    m_cantidad = int(std::clamp<qint64>(p.cantidad, 1, 50));
                }
            const QList<Foto> fotos = a->fotosDePieza(m_piezaId);
            for (const auto &[lista, categoria] : {std::pair{m_retiradas, CategoriaFoto::piezaRetirada},
                                                   std::pair{m_nuevas, CategoriaFoto::piezaNueva}}) {
                QList<ListaFotos::Elemento> e;
                // The stored id travels with the image data. guardar() tells photos by it: above 0
                // is an existing record, 0 one added on the form.
                for (const Foto &f : fotosPorCategoria(fotos, categoria))
                    e.append({f.datos, f.id});
                lista->poner(e);
            }
        }
    } catch (...) {
        // A failed read still goes on to the lines below, so the form opens with an error but no
        // unsaved changes.
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo leer la pieza.")));
    }
    tomarComoInicial(); // what was read is no change of the user's
    // Both signals are needed: the identifiers and the read-only flag notify through cargada, the
    // fields through camposChanged.
    emit cargada();
    emit camposChanged();
}

void PiezaViewModel::setNombre(const QString &n)
{
    if (n == m_nombre || m_soloLectura)
        return;
    m_nombre = n;
    emit camposChanged();
}

void PiezaViewModel::setNumeroParte(const QString &n)
{
    const QString v = n.toUpper();
    if (v == m_numeroParte || m_soloLectura) {
        // Typing "ab-1" over "AB-1" leaves the value the same while the field shows lower case.
        // The signal makes the field read the value again.
        if (v != n)
            emit camposChanged();
        return;
    }
    m_numeroParte = v;
    emit camposChanged();
}

void PiezaViewModel::setCantidad(int c)
{
    // Clamping comes before the comparison, so asking for 99 when the quantity is already 50 is no
    // change.
    c = std::clamp(c, 1, 50);
    if (c == m_cantidad || m_soloLectura)
        return;
    m_cantidad = c;
    emit camposChanged();
}

QString PiezaViewModel::titulo() const
{
    return m_piezaId > 0 ? m_nombre : QStringLiteral("Pieza cambiada");
}

bool PiezaViewModel::puedeGuardar() const
{
    // The name is stripped just as guardar() strips it, so a name of blanks alone cannot be stored
    // as empty.
    return !m_soloLectura && !sinEspacios(m_nombre).isEmpty() && !m_fotos.importando();
}

bool PiezaViewModel::guardar()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || !puedeGuardar())
        return false;
    qint64 id = m_piezaId;
    try {
        a->transaccion([&] {
            // The order is read again because it may have been deleted or delivered since cargar()
            // set m_soloLectura.
            const std::optional<Orden> o = a->orden(m_ordenId);
            if (!o)
                throw ErrorTaller(QStringLiteral("La orden ya no existe."));
            if (o->estadoRaw == Varteko::titulo(EstadoOrden::entregado))
                throw ErrorTaller(QStringLiteral("La orden ya se entregó."));
            PiezaCambiada p;
            bool encontrada = false;
            if (id > 0)
                for (const PiezaCambiada &x : a->piezasDeOrden(m_ordenId))
                    if (x.id == id) {
                        // Starting from the stored record keeps what the form does not edit, such
                        // as the date.
                        p = x;
                        encontrada = true;
                    }
            // Without this check a part deleted meanwhile would fall into the next branch and be
            // stored as a new one.
            if (id > 0 && !encontrada)
                throw ErrorTaller(QStringLiteral("La pieza ya no existe."));
            if (!encontrada) {
                p.fecha = QDateTime::currentDateTimeUtc();
                p.ordenId = m_ordenId;
            }
            p.nombre = sinEspacios(m_nombre);
            p.numeroParte = m_numeroParte.toUpper();
            p.cantidad = m_cantidad;
            a->guardar(p);
            // A new part gets its id from the save, and the photos below need it to point to their
            // part.
            id = p.id;
            // Photos: the ones still on the form keep their records; the
            // removed ones go; the added ones are new records.
            QSet<qint64> quedan;
            for (ListaFotos *l : {m_retiradas, m_nuevas})
                for (const ListaFotos::Elemento &e : l->elementos())
                    if (e.fotoId > 0)
                        quedan.insert(e.fotoId);
            // With photos 4, 5 and 6 stored, and 4, 6 and an added one on the form, 5 is deleted
            // here and only the added one is written below.
            for (const Foto &f : a->fotosDePieza(id))
                if (!quedan.contains(f.id))
                    a->eliminarFoto(f.id);
            // One time is taken for the whole save, so photos added together carry the same date.
            const QDateTime ahora = QDateTime::currentDateTimeUtc();
            for (const auto &[lista, categoria] : {std::pair{m_retiradas, CategoriaFoto::piezaRetirada},
                                                   std::pair{m_nuevas, CategoriaFoto::piezaNueva}})
                for (const ListaFotos::Elemento &e : lista->elementos())
                    if (e.fotoId == 0) {
                        Foto f = Foto::nueva(e.datos, categoria, ahora);
                        f.piezaId = id;
                        a->guardar(f);
                    }
        });
    } catch (...) {
        setError(QStringLiteral("No se pudo guardar: ")
                 + describirErrorTaller(std::current_exception(), QStringLiteral("intenta de nuevo.")));
        // The initial state is left alone, so the edits still count as unsaved and can be tried
        // again.
        return false;
    }
    setError({});
    tomarComoInicial();
    emit camposChanged();
    return true;
}

// Returns false without an error text when no stored part is open or the form is read only; a
// failed delete sets one. The fields keep their contents either way.
bool PiezaViewModel::eliminar()
{
    AlmacenTaller *a = m_espacio ? m_espacio->almacen() : nullptr;
    if (!a || m_piezaId <= 0 || m_soloLectura)
        return false;
    try {
        a->eliminarPieza(m_piezaId);
    } catch (...) {
        setError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo eliminar la pieza.")));
        return false;
    }
    return true;
}

QStringList PiezaViewModel::queSinGuardar() const
{
    return m_fotos.queSePierde();
}

} // namespace Varteko
