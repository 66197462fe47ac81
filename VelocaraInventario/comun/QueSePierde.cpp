#include "QueSePierde.h"

#include <algorithm>

namespace QueSePierde {

QString dePropio(const QString &clave, const QVariant &guardado, const QVariant &ahora)
{
    if (clave == QLatin1String("escrito"))
        return escrito();
    if (clave == QLatin1String("elegido"))
        return elegido();
    if (clave == QLatin1String("fotos")) {
        const auto esLista = [](const QVariant &v) {
            return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
        };
        // A form that tells only how many photos it holds.
        if (guardado.isValid() && ahora.isValid() && !esLista(guardado) && !esLista(ahora)) {
            const int a = guardado.toInt(), b = ahora.toInt();
            return b > a ? fotos() : b < a ? fotosQuitadas() : cambiado();
        }
        const QVariantList antes = guardado.toList(), despues = ahora.toList();
        const QString dicho = deFotos(antes, despues);
        if (!dicho.isEmpty())
            return dicho;
        // The same photos in another order.
        return antes != despues ? QueSePierde::orden() : fotos();
    }
    if (clave == QLatin1String("firma"))
        return firma();
    if (clave == QLatin1String("dia"))
        return dia();
    return cambiado();
}

QString deFotos(bool agregadas, bool quitadas)
{
    if (agregadas && quitadas)
        return fotosCambiadas();
    if (agregadas)
        return fotos();
    if (quitadas)
        return fotosQuitadas();
    return {};
}

QString deFotos(const QVariantList &guardadas, const QVariantList &ahora)
{
    // What is left of the saved ones once each one now present is taken out.
    QVariantList restan = guardadas;
    bool agregadas = false;
    for (const QVariant &v : ahora) {
        const qsizetype i = restan.indexOf(v);
        if (i < 0)
            agregadas = true;
        else
            restan.removeAt(i);
    }
    return deFotos(agregadas, !restan.isEmpty());
}


QString frase(const QStringList &partes)
{
    QStringList unicas;
    for (const QString &p : partes)
        if (!p.isEmpty() && !unicas.contains(p))
            unicas.append(p);
    // Photos added on one list and removed on another are photos changed.
    if (unicas.contains(fotos()) && unicas.contains(fotosQuitadas()))
        unicas.append(fotosCambiadas());
    if (unicas.contains(fotosCambiadas())) {
        unicas.removeAll(fotos());
        unicas.removeAll(fotosQuitadas());
    }
    // The pieces known here in one order whatever order they were found in
    // (typed text first, a signature last); others after them, as given.
    static const QStringList secuencia{escrito(), elegido(), numero(), marcado(), ajustado(), dia(), horario(),
                                       agregados(), quitados(), QueSePierde::orden(), fotos(), fotosQuitadas(),
                                       fotosCambiadas(), importando(), firma(), cambiado()};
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
