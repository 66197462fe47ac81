#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// Image addresses that come from the server (a company's logo, a sheet
// ornament) are fetched without the account's keys, only over https or from
// the server's own scheme and host, and never beyond a size limit (`kLimiteBytes` unless told).
class DescargaImagen
{
public:
    static constexpr qint64 kLimiteBytes = 16 * 1024 * 1024;

    // `base`: the server's base address, whose own scheme and host are trusted too.
    DescargaImagen(QNetworkAccessManager &red, QString base, qint64 limiteBytes = kLimiteBytes);

    // Whether `url` may be fetched at all.
    bool permitida(const QUrl &url) const;

    // The decoded image; none for no text, an address that is not valid or not
    // allowed, a failed transfer, an oversized answer or bytes that are no image.
    // Never throws.
    QCoro::Task<std::optional<QImage>> descargar(std::optional<QString> url);

private:
    QNetworkAccessManager &m_red;
    QUrl m_base;
    qint64 m_limite;
};
