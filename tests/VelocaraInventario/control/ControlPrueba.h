#pragma once

// Fakes and records shared by the unit-control tests: an NFC reader and
// writer that report what the test tells them, and unit records as the
// server sends them.

#include "control/EtiquetaNFC.h"

#include <QByteArray>
#include <QString>

// A reader that keeps the pending read until the test reports its result.
class LectorFalso final : public LectorNFC
{
public:
    bool disponible() const override { return true; }
    void leer(std::function<void(ResultadoLectura)> alTerminar) override
    {
        ++lecturas;
        m_pendiente = std::move(alTerminar);
    }
    void informar(ResultadoLectura r)
    {
        auto f = std::exchange(m_pendiente, {});
        if (f)
            f(std::move(r));
    }
    bool leyendo() const { return bool(m_pendiente); }
    int lecturas = 0;

private:
    std::function<void(ResultadoLectura)> m_pendiente;
};

class EscritorFalso final : public EscritorNFC
{
public:
    bool disponible() const override { return true; }
    void escribir(QUrl enlace, bool bloquear, std::function<void(ResultadoEscritura)> alTerminar) override
    {
        escrito = enlace;
        bloqueo = bloquear;
        m_pendiente = std::move(alTerminar);
    }
    void informar(ResultadoEscritura r)
    {
        auto f = std::exchange(m_pendiente, {});
        if (f)
            f(std::move(r));
    }
    QUrl escrito;
    bool bloqueo = false;

private:
    std::function<void(ResultadoEscritura)> m_pendiente;
};

// A unit record as the server sends it; `extra` adds members (",\"x\":1").
inline QByteArray unidadJson(const QString &id, const QByteArray &extra = {})
{
    return QByteArray(R"({"id":")") + id.toUtf8()
        + R"(","ref":"VC-0042","brand":{"nombre":"Volkswagen"},"model":{"nombre":"Jetta"},"year":2021,)"
        + R"("media":{"fotos":[]},"status":{"estado":"DISPONIBLE"})" + extra + "}";
}
