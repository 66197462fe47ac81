#include "QueSePierde.h"

#include <algorithm>

namespace QueSePierde {

QString dePropio(const QString &clave)
{
    if (clave == QLatin1String("escrito"))
        return escrito();
    if (clave == QLatin1String("fotos"))
        return fotos();
    if (clave == QLatin1String("firma"))
        return firma();
    if (clave == QLatin1String("dia"))
        return dia();
    return cambiado();
}

QStringList deFotos(const QVariant &antes, const QVariant &ahora)
{
    const auto esLista = [](const QVariant &v) {
        return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
    };
    if (esLista(antes) && esLista(ahora)) {
        const QVariantList a = antes.toList();
        const QVariantList b = ahora.toList();
        if (a == b)
            return {};
        if (std::any_of(b.cbegin(), b.cend(), [&](const QVariant &v) { return !a.contains(v); }))
            return {fotos()};
        if (b.size() < a.size())
            return {quitados()};
        return {orden()};
    }
    const int a = antes.toInt();
    const int b = ahora.toInt();
    if (b > a)
        return {fotos()};
    if (b < a)
        return {quitados()};
    return {};
}

QStringList deFotosYFirma(bool hayFotos, bool hayFirma)
{
    QStringList partes;
    if (hayFotos)
        partes.append(fotos());
    if (hayFirma)
        partes.append(firma());
    return partes;
}

QString frase(const QStringList &partes)
{
    QStringList unicas;
    for (const QString &p : partes)
        if (!p.isEmpty() && !unicas.contains(p))
            unicas.append(p);
    // The pieces known here in one order whatever order they were found in
    // (typed text first, a signature last); others after them, as given.
    static const QStringList secuencia{escrito(), elegido(), numero(), marcado(), ajustado(), dia(), horario(),
                                       agregados(), quitados(), QueSePierde::orden(), fotos(), firma(), cambiado()};
    const auto lugar = [](const QString &p) {
        const qsizetype i = secuencia.indexOf(p);
        return i < 0 ? secuencia.size() : i;
    };
    std::stable_sort(unicas.begin(), unicas.end(),
                     [&](const QString &a, const QString &b) { return lugar(a) < lugar(b); });
    // A change with no words of its own is said only when nothing else is.
    if (unicas.size() > 1)
        unicas.removeAll(cambiado());
    // A control and the view model behind it may tell the same choice: the
    // plain "lo que elegiste" gives way to "el tipo de cita que elegiste".
    for (const QString &general : {elegido(), marcado(), ajustado()}) {
        const QString cola = general.mid(2); // " que elegiste"
        const bool dichoYa = std::any_of(unicas.cbegin(), unicas.cend(), [&](const QString &p) {
            return p != general && p.endsWith(cola);
        });
        if (dichoYa)
            unicas.removeAll(general);
    }
    if (unicas.isEmpty())
        return {};
    QString dicho = unicas.constFirst();
    for (qsizetype i = 1; i < unicas.size(); ++i)
        dicho += (i + 1 == unicas.size() ? QStringLiteral(" y ") : QStringLiteral(", ")) + unicas.at(i);
    dicho[0] = dicho.at(0).toUpper();
    // One piece agrees with its own noun ("las fotos … se pierden"), more
    // than one are many.
    const QString &una = unicas.constFirst();
    const bool varias = unicas.size() > 1 || una.startsWith(QLatin1String("los "))
                     || una.startsWith(QLatin1String("las "));
    return dicho + (varias ? QStringLiteral(" se pierden.") : QStringLiteral(" se pierde."));
}

} // namespace QueSePierde
