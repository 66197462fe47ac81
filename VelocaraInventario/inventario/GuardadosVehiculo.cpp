#include "GuardadosVehiculo.h"

#include "TextoAcotado.h"

void GuardadosVehiculo::empezar()
{
    if (m_enCamino++ == 0)
        emit enCaminoChanged();
}

void GuardadosVehiculo::terminar(const QString &vehiculoId, const QString &titulo, const std::optional<QString> &falla,
                                 bool aLaVista)
{
    if (m_enCamino > 0 && --m_enCamino == 0)
        emit enCaminoChanged();
    if (!falla) {
        emit vehiculoGuardado(vehiculoId);
        return;
    }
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
