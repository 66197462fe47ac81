#pragma once

// The one table of transmission codes: the code the server sends, the label
// screens show ("Automática") and the text the printed sheet shows
// ("AUTOMÁTICO"), in the order the edit form offers them. Codes compare
// exactly: "automatica" is not a known code.

#include <QList>
#include <QString>

#include <optional>

struct Transmision
{
    QString codigo;
    QString etiqueta;
    QString textoFicha;
};

const QList<Transmision> &transmisiones();
// The entry of `codigo`; none for an unknown code.
std::optional<Transmision> transmisionDe(const QString &codigo);
