/*
 * Decides whether a form's fields and photo lists still match what it opened with, and words the
 * difference for the question before leaving. `tomarComoInicial` takes a snapshot of each list;
 * later calls compare the current photos with it through `QueSePierde`. A form calls it again once
 * its stored values are loaded, so that loading does not count as a change.
 */
#include "FotosFormulario.h"

#include "QueSePierde.h"

namespace Varteko {

namespace {
// A list's photos as the values the question tells apart: a stored photo
// by its record, one added here by its bytes.
QVariantList comoValores(const QList<ListaFotos::Elemento> &fotos)
{
    QVariantList valores;
    valores.reserve(fotos.size());
    for (const ListaFotos::Elemento &e : fotos)
        valores.append(e.fotoId > 0 ? QVariant(e.fotoId) : QVariant(e.datos));
    return valores;
}
} // namespace

bool mismaEntrada(const QVariant &a, const QVariant &b)
{
    // Outer whitespace is no change ("Ana " equals "Ana"), nor is the order of a list: unticking a
    // point and ticking it again moves it to the end, yet the form is as before.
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
    // The loop walks only the keys of `a`, so the size check is what reveals an extra key in `b`.
    // Keys in `aparte` skip the value comparison but still count here.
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
    // The snapshots follow the order of `m_listas`; `dichoDe` pairs the two by index.
    m_inicial.clear();
    for (const ListaFotos *l : std::as_const(m_listas))
        m_inicial.append(l->elementos());
}

bool FotosFormulario::importando() const
{
    return std::any_of(m_listas.cbegin(), m_listas.cend(), [](const ListaFotos *l) { return l->cargando(); });
}

QString FotosFormulario::dichoDe(qsizetype lista) const
{
    return QueSePierde::deFotos(comoValores(m_inicial.value(lista)), comoValores(m_listas.at(lista)->elementos()));
}

bool FotosFormulario::agregadas() const
{
    for (qsizetype i = 0; i < m_listas.size(); ++i)
        if (const QString d = dichoDe(i); d == QueSePierde::fotos() || d == QueSePierde::fotosCambiadas())
            return true;
    return false;
}

bool FotosFormulario::quitadas() const
{
    for (qsizetype i = 0; i < m_listas.size(); ++i)
        if (const QString d = dichoDe(i); d == QueSePierde::fotosQuitadas() || d == QueSePierde::fotosCambiadas())
            return true;
    return false;
}

QStringList FotosFormulario::queSePierde() const
{
    QStringList partes;
    // The lists are summed up into one phrase: a photo added to one and another removed from a
    // second makes both flags true, and the user reads a single combined wording.
    if (const QString f = QueSePierde::deFotos(agregadas(), quitadas()); !f.isEmpty())
        partes.append(f);
    if (importando())
        partes.append(QueSePierde::importando());
    return partes;
}

} // namespace Varteko
