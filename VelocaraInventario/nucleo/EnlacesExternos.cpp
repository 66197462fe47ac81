/*
 * Builds or vets the WhatsApp and phone links the program opens, giving none rather than a
 * doubtful address. Both phone builders reduce the number through `soloDigitos` first, so no other
 * character of it reaches the link.
 */
#include "EnlacesExternos.h"

#include <QStringList>

std::optional<QUrl> enlaceWhatsAppSeguro(const QString &texto)
{
    static const QStringList kHosts = {QStringLiteral("wa.me"), QStringLiteral("api.whatsapp.com"),
                                       QStringLiteral("web.whatsapp.com"), QStringLiteral("whatsapp.com"),
                                       QStringLiteral("www.whatsapp.com")};
    const QUrl url(texto, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return std::nullopt;
    // QUrl lower-cases the host; a trailing dot names the same host.
    QString host = url.host(QUrl::FullyDecoded);
    // Only the copy being compared loses the dot; the returned link keeps it.
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    // The whole host must match, so "wa.me.example.com" is refused.
    if (!kHosts.contains(host))
        return std::nullopt;
    // `port()` gives -1 when the address names none.
    if (!url.userInfo().isEmpty() || (url.port() != -1 && url.port() != 443))
        return std::nullopt;
    return url;
}

QString soloDigitos(const QString &telefono)
{
    QString digitos;
    // ASCII digits only; `QChar::isDigit` would also let through those of other scripts.
    for (const QChar c : telefono)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    return digitos;
}

std::optional<QUrl> enlaceTelefono(const QString &telefono)
{
    const QString digitos = soloDigitos(telefono);
    if (digitos.isEmpty())
        return std::nullopt;
    return QUrl(QStringLiteral("tel:") + digitos);
}

std::optional<QUrl> enlaceChatWhatsApp(const QString &telefono, const QString &mensaje)
{
    QString digitos = soloDigitos(telefono);
    if (digitos.isEmpty())
        return std::nullopt;
    // "614 123 4567" becomes "526141234567"; twelve digits stay as they are.
    if (digitos.size() == 10)
        digitos.prepend(QStringLiteral("52"));
    QString texto = QStringLiteral("https://wa.me/") + digitos;
    // Encoding also keeps an "&" or "#" in the message from ending the item early.
    if (!mensaje.isEmpty())
        texto += QStringLiteral("?text=")
            + QString::fromLatin1(QUrl::toPercentEncoding(mensaje)); // "+" becomes "%2B" too
    QUrl url(texto, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}
