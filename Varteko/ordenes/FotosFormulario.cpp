#include "FotosFormulario.h"

#include "QueSePierde.h"

namespace Varteko {

namespace {
// The same photo: the same stored record, or the same bytes for one added here.
bool misma(const ListaFotos::Elemento &a, const ListaFotos::Elemento &b)
{
    if (a.fotoId > 0 || b.fotoId > 0)
        return a.fotoId == b.fotoId;
    return (a.datos.constData() == b.datos.constData() && a.datos.size() == b.datos.size()) || a.datos == b.datos;
}

// Whether one of `de` is not in `en` (each one of `en` matched once).
bool faltaAlguna(const QList<ListaFotos::Elemento> &de, QList<ListaFotos::Elemento> en)
{
    for (const ListaFotos::Elemento &e : de) {
        const auto it = std::find_if(en.begin(), en.end(), [&](const ListaFotos::Elemento &x) { return misma(e, x); });
        if (it == en.end())
            return true;
        en.erase(it);
    }
    return false;
}
} // namespace

bool mismaEntrada(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().trimmed() == b.toString().trimmed();
    if (a.typeId() == QMetaType::QStringList && b.typeId() == QMetaType::QStringList) {
        QStringList x = a.toStringList(), y = b.toStringList();
        x.sort();
        y.sort();
        return x == y;
    }
    return a == b;
}

bool mismosCampos(const QVariantMap &a, const QVariantMap &b, const QStringList &aparte)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!aparte.contains(it.key()) && !mismaEntrada(it.value(), b.value(it.key())))
            return false;
    return true;
}

FotosFormulario::FotosFormulario(QList<ListaFotos *> listas) : m_listas(std::move(listas))
{
    tomarComoInicial();
}

void FotosFormulario::tomarComoInicial()
{
    m_inicial.clear();
    for (const ListaFotos *l : std::as_const(m_listas))
        m_inicial.append(l->elementos());
}

bool FotosFormulario::importando() const
{
    return std::any_of(m_listas.cbegin(), m_listas.cend(), [](const ListaFotos *l) { return l->cargando(); });
}

bool FotosFormulario::agregadas() const
{
    for (qsizetype i = 0; i < m_listas.size(); ++i)
        if (faltaAlguna(m_listas.at(i)->elementos(), m_inicial.value(i)))
            return true;
    return false;
}

bool FotosFormulario::quitadas() const
{
    for (qsizetype i = 0; i < m_listas.size(); ++i)
        if (faltaAlguna(m_inicial.value(i), m_listas.at(i)->elementos()))
            return true;
    return false;
}

QStringList FotosFormulario::queSePierde() const
{
    QStringList partes;
    if (const QString f = QueSePierde::deFotos(agregadas(), quitadas()); !f.isEmpty())
        partes.append(f);
    if (importando())
        partes.append(QueSePierde::importando());
    return partes;
}

} // namespace Varteko
