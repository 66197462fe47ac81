#include "EnviosEnCamino.h"

#include <algorithm>

QString EnviosEnCamino::textoEnCamino() const
{
    if (m_enCamino.isEmpty())
        return {};
    const QString que = m_enCamino.constLast().que;
    const QString primero = m_enCamino.size() == 1
        ? QStringLiteral("Se está enviando %1").arg(que)
        : QStringLiteral("Se están enviando %1 y %2 más").arg(que).arg(m_enCamino.size() - 1);
    return primero + QStringLiteral(": si sales ahora, no sabrás si llegó y lo que escribiste se pierde.");
}

QVariantList EnviosEnCamino::avisos() const
{
    QVariantList r;
    r.reserve(m_avisos.size());
    for (const Aviso &a : m_avisos)
        r.append(QVariantMap{{QStringLiteral("id"), a.id},
                             {QStringLiteral("texto"), a.texto},
                             {QStringLiteral("reabrible"), a.reabrir.hoja.isValid()}});
    return r;
}

quint64 EnviosEnCamino::empezar(const QString &que, const QString &siFalla)
{
    return empezar(que, siFalla, {});
}

quint64 EnviosEnCamino::empezar(const QString &que, const QString &siFalla, const QString &clave)
{
    const quint64 id = m_siguiente++;
    m_enCamino.append({id, que, siFalla, clave});
    emit enCaminoChanged();
    return id;
}

bool EnviosEnCamino::enCaminoDe(const QString &clave) const
{
    return !clave.isEmpty()
        && std::any_of(m_enCamino.cbegin(), m_enCamino.cend(), [&](const EnCamino &e) { return e.clave == clave; });
}

void EnviosEnCamino::terminar(quint64 id, const std::optional<QString> &falla, bool aLaVista, Reapertura reabrir)
{
    const auto it = std::find_if(m_enCamino.begin(), m_enCamino.end(), [id](const EnCamino &e) { return e.id == id; });
    if (it == m_enCamino.end())
        return; // forgotten: another account is active
    const QString siFalla = it->siFalla;
    const QString clave = it->clave;
    m_enCamino.erase(it);
    emit enCaminoChanged();
    if (!falla && !clave.isEmpty())
        emit cambioAceptado(clave);
    if (!falla || aLaVista)
        return;
    m_avisos.append({int(id), siFalla + QLatin1Char(' ') + *falla, std::move(reabrir)});
    emit avisosChanged();
}

void EnviosEnCamino::cerrarAviso(int id)
{
    const auto n = m_avisos.removeIf([id](const Aviso &a) { return a.id == id; });
    if (n > 0)
        emit avisosChanged();
}

QVariant EnviosEnCamino::reabrir(int id)
{
    const auto it = std::find_if(m_avisos.begin(), m_avisos.end(), [id](const Aviso &a) { return a.id == id; });
    if (it == m_avisos.end() || !it->reabrir.hoja.isValid())
        return QVariantMap{};
    QVariantMap propiedades = it->reabrir.valores;
    for (auto o = it->reabrir.objetos.cbegin(); o != it->reabrir.objetos.cend(); ++o)
        propiedades.insert(o.key(), QVariant::fromValue(o.value().data()));
    const QUrl hoja = it->reabrir.hoja;
    const bool pagina = it->reabrir.pagina;
    m_avisos.erase(it);
    emit avisosChanged();
    return QVariantMap{{QStringLiteral("hoja"), hoja},
                       {QStringLiteral("propiedades"), propiedades},
                       {QStringLiteral("pagina"), pagina}};
}

void EnviosEnCamino::olvidar()
{
    const bool habia = !m_enCamino.isEmpty();
    m_enCamino.clear();
    if (habia)
        emit enCaminoChanged();
    if (!m_avisos.isEmpty()) {
        m_avisos.clear();
        emit avisosChanged();
    }
}

AvisoDeEnvio::AvisoDeEnvio(EnvioFuera fuera) : m_fuera(std::move(fuera))
{
    if (m_fuera.envios)
        m_id = m_fuera.envios->empezar(m_fuera.que, m_fuera.siFalla, m_fuera.clave);
}

AvisoDeEnvio::~AvisoDeEnvio()
{
    if (!m_terminado)
        terminar(std::nullopt, true);
}

void AvisoDeEnvio::terminar(const std::optional<QString> &falla, bool aLaVista)
{
    m_terminado = true;
    if (!m_fuera.envios)
        return;
    EnviosEnCamino::Reapertura reabrir = std::move(m_fuera.reabrir);
    if (falla)
        reabrir.valores.insert(QStringLiteral("fallaPrevia"), *falla);
    m_fuera.envios->terminar(m_id, falla, aLaVista, std::move(reabrir));
}

