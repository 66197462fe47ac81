/*
 * Builds the sentence that warns what leaving an unsaved form would lose. A recursive walk over
 * the item tree notes which kinds of control the form has, filled in or not, and the sentence is
 * then assembled from those flags with matching preposition and verb.
 */
#include "LoQueSePierde.h"

#include <QStringList>

namespace Varteko {

namespace {
struct Contenido
{
    bool texto = false;
    bool fotos = false;
    bool firma = false;
};

void recorrer(const QQuickItem *item, Contenido &c)
{
    if (!item)
        return;
    const QString guarda = item->property("loQueGuarda").toString();
    if (guarda == QLatin1String("fotos")) {
        c.fotos = true;
        return; // its own buttons are no input
    }
    if (guarda == QLatin1String("firma")) {
        c.firma = true;
        return;
    }
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        c.texto = true;
    for (const QQuickItem *hijo : item->childItems())
        recorrer(hijo, c);
}
} // namespace

QString LoQueSePierde::texto(const QQuickItem *formulario)
{
    Contenido c;
    recorrer(formulario, c);
    QStringList partes;
    // Text is also named when nothing was found, a null form included, so partes is never empty
    // and constFirst below is valid.
    if (c.texto || (!c.fotos && !c.firma))
        partes.append(QStringLiteral("lo que escribiste"));
    if (c.fotos)
        partes.append(QStringLiteral("las fotos"));
    if (c.firma)
        partes.append(QStringLiteral("la firma"));
    QString dicho = partes.constFirst();
    for (qsizetype i = 1; i < partes.size(); ++i)
        dicho += (i + 1 == partes.size() ? QStringLiteral(" y ") : QStringLiteral(", ")) + partes.at(i);
    dicho[0] = dicho.at(0).toUpper();
    // What was typed is lost "en" the form, what it holds "de" it.
    const bool soloTexto = !c.fotos && !c.firma;
    // "Las fotos" is plural even alone, so photos by themselves give "Las fotos de este formulario
    // se pierden."
    const bool varias = partes.size() > 1 || c.fotos;
    return dicho + (soloTexto ? QStringLiteral(" en este formulario ") : QStringLiteral(" de este formulario "))
         + (varias ? QStringLiteral("se pierden.") : QStringLiteral("se pierde."));
}

} // namespace Varteko
