#pragma once

#include "VigiaDescarga.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// The one downloader of images whose address comes from the server: the
// company's logo, the sheet's ornaments and every vehicle thumbnail. An
// address is fetched only when `permitida` says so (https anywhere, or the
// server's own scheme, host and port; never with "user:password@"), as a plain
// GET without the account's keys, and every redirect is judged by the same
// rule. The body is capped as it arrives (`limites::kImagen` unless told) and
// the whole transfer is limited in time.
class DescargaImagen
{
public:
    static constexpr qint64 kLimiteBytes = limites::kImagen;

    // `base`: the server's base address, whose own scheme, host and port are trusted too.
    DescargaImagen(QNetworkAccessManager &red, QString base, qint64 limiteBytes = kLimiteBytes);

    // The rule, for any base address.
    static bool permitida(const QUrl &url, const QUrl &base);
    bool permitida(const QUrl &url) const { return permitida(url, m_base); }

    struct Bytes
    {
        int status = 0;
        QByteArray cuerpo;
    };
    // The body and status of `url`; none for an address that is not allowed, a
    // transfer that failed or was cut (size, time, redirect, `vigia->cancelar()`).
    // When given, `*vigia` points at the transfer's watcher while it runs.
    QCoro::Task<std::optional<Bytes>> bytes(QUrl url, QPointer<VigiaDescarga> *vigia = nullptr);

    // The decoded image (upright, reduced to fit `maximo` when given); none for
    // no text, an address that is not valid or not allowed, a failed transfer,
    // a status other than 2xx (unless `cualquierEstado`), an oversized answer
    // or bytes that are no image. Never throws.
    QCoro::Task<std::optional<QImage>> descargar(std::optional<QString> url, QSize maximo = {},
                                                 bool cualquierEstado = false);

    // The bytes as an image reduced to fit `maximo` (when valid), upright; null when no image.
    static QImage decodificar(QByteArray bytes, QSize maximo = {});

    void setLimiteTotal(std::chrono::milliseconds limite) { m_limiteTotal = limite; }
    void setLimiteInactividad(std::chrono::milliseconds limite) { m_limiteInactividad = limite; }
    void setLimiteBytes(qint64 bytes) { m_limite = bytes; }

private:
    QNetworkAccessManager &m_red;
    QUrl m_base;
    qint64 m_limite;
    std::chrono::milliseconds m_limiteTotal{60000};
    std::chrono::milliseconds m_limiteInactividad{30000};
};
