#pragma once

#include <QByteArray>
#include <QObject>

// Where the push device token comes from. The desktop has no push service, so
// the real source never yields a token; tests use a source that does.
class FuenteTokenPush : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Registers this device for remote notices; a token arrives through
    // `tokenRecibido` when the service grants one.
    virtual void solicitarRegistro() = 0;

signals:
    void tokenRecibido(const QByteArray &token);
};

// This desktop: no push service answers, so no token ever arrives.
class FuenteTokenPushEscritorio final : public FuenteTokenPush
{
    Q_OBJECT

public:
    using FuenteTokenPush::FuenteTokenPush;
    void solicitarRegistro() override { }
};
