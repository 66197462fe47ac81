#pragma once

#include "FotosOrden.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace Varteko {

// Whether two values of a form's fields are the same input: texts without
// the blanks at their ends, a list of ticked items in any order.
bool mismaEntrada(const QVariant &a, const QVariant &b);
// The same for every field of a form (`campos` against what it opened with);
// `aparte` names fields compared on their own.
bool mismosCampos(const QVariantMap &a, const QVariantMap &b, const QStringList &aparte = {});

// The photo lists of one form against what they held when it opened (or was
// last saved): whether the user added or removed any, and whether photos
// chosen are still being read. A form that counts as changed while they are
// (`importando`) asks before it is left and does not save until they are in.
class FotosFormulario
{
public:
    explicit FotosFormulario(QList<ListaFotos *> listas);

    // What the lists hold now is what the form opened with.
    void tomarComoInicial();
    bool importando() const;
    bool agregadas() const;
    bool quitadas() const;
    bool cambiadas() const { return agregadas() || quitadas(); }
    // The phrases of the question before leaving (`QueSePierde`): the photos
    // by what the user did to them, and those still being imported.
    QStringList queSePierde() const;

private:
    // What the question says of one list's photos ("" unchanged).
    QString dichoDe(qsizetype lista) const;

    QList<ListaFotos *> m_listas;
    QList<QList<ListaFotos::Elemento>> m_inicial;
};

} // namespace Varteko
