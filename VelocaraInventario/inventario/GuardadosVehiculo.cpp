/*
 * Counts saves on their way twice, in total and per vehicle, and turns each answer into signals
 * and, for a failure its form cannot show, a line of the notice. Each empezar needs one terminar
 * for the same vehicle.
 */
#include "GuardadosVehiculo.h"

#include "TextoAcotado.h"

void GuardadosVehiculo::empezar(const QString &vehiculoId)
{
    ++m_porVehiculo[vehiculoId];
    if (m_enCamino++ == 0)
        emit enCaminoChanged();
}

void GuardadosVehiculo::terminar(const QString &vehiculoId, const QString &titulo, const std::optional<QString> &falla,
                                 bool aLaVista)
{
    if (m_enCamino > 0 && --m_enCamino == 0)
        emit enCaminoChanged();
    // With two saves of one vehicle pending, the first answer leaves 1 and enCaminoDe stays true.
    if (const auto it = m_porVehiculo.find(vehiculoId); it != m_porVehiculo.end() && --*it <= 0)
        m_porVehiculo.erase(it);
    // Both counts are already lowered, so listeners asking enCaminoDe see the state after this
    // answer.
    if (!falla) {
        emit vehiculoGuardado(vehiculoId);
        emit terminado(vehiculoId);
        return;
    }
    emit terminado(vehiculoId);
    if (aLaVista)
        return;
    m_avisos.append(QStringLiteral("No se guardaron los cambios de %1. %2")
                        .arg(textoAcotado(titulo, kLargoFila), textoAcotado(*falla, kLargoFila)));
    emit avisoChanged();
}

void GuardadosVehiculo::cerrarAviso()
{
    if (m_avisos.isEmpty())
        return;
    m_avisos.clear();
    emit avisoChanged();
}
