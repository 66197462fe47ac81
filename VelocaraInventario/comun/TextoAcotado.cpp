/*
 * Shortens text for display, cutting where a visible character ends and adding an ellipsis.
 * valorAcotado() goes through lists and maps recursively and hands the strings it finds to
 * textoAcotado(). devolverMemoriaLibre() is a separate step, useful only once the long originals
 * have been released.
 */
#include "TextoAcotado.h"

#include <QTextBoundaryFinder>
#include <QVariantList>
#include <QVariantMap>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void devolverMemoriaLibre()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

QString textoAcotado(const QString &texto, qsizetype largo)
{
    if (texto.size() <= largo)
        return texto;
    if (largo <= 1)
        return largo == 1 ? QStringLiteral("…") : QString();
    // Room for the ellipsis; the boundary is looked for in the kept part and
    // the character after it, so a long text is never scanned whole.
    const qsizetype corte = largo - 1;
    // With largo 5 and 10 units of text, corte is 4 and units 0 to 4 are examined. If a surrogate
    // pair fills units 3 and 4, position 4 is no boundary, fin drops to 3 and the result has 4
    // units.
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto.constData(), corte + 1);
    limites.setPosition(corte);
    qsizetype fin = limites.isAtBoundary() ? corte : limites.toPreviousBoundary();
    if (fin < 0)
        fin = 0;
    QString corto;
    corto.reserve(fin + 1);
    corto.append(QStringView(texto).first(fin));
    corto.append(QChar(0x2026));
    return corto;
}

QVariant valorAcotado(const QVariant &valor, qsizetype largo)
{
    // Matches the exact stored type, so a value merely convertible to text, such as a QUrl, passes
    // unchanged.
    switch (valor.typeId()) {
    case QMetaType::QString: {
        const QString &texto = *static_cast<const QString *>(valor.constData());
        return texto.size() <= largo ? valor : QVariant(textoAcotado(texto, largo));
    }
    case QMetaType::QVariantList: {
        QVariantList lista = valor.toList();
        for (QVariant &v : lista)
            v = valorAcotado(v, largo);
        return lista;
    }
    case QMetaType::QVariantMap: {
        QVariantMap mapa = valor.toMap();
        for (auto it = mapa.begin(); it != mapa.end(); ++it)
            it.value() = valorAcotado(it.value(), largo);
        return mapa;
    }
    case QMetaType::QStringList: {
        QStringList lista = valor.toStringList();
        for (QString &t : lista)
            t = textoAcotado(t, largo);
        return lista;
    }
    default:
        return valor;
    }
}
