/*
 * Turns Qt's reachability into a single online flag: the first read and every later change go
 * through leerAlcance, which maps the state and stores it with setIsOnline.
 */
#include "NetworkMonitor.h"

#include <QNetworkInformation>

NetworkMonitor::NetworkMonitor(bool observar, QObject *parent) : QObject(parent)
{
    if (observar)
        observarSistema();
}

void NetworkMonitor::observarSistema()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (auto *info = QNetworkInformation::instance()) {
        // Queued, so leerAlcance runs later from the event loop and reads the state current by
        // then.
        connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkMonitor::leerAlcance,
                Qt::QueuedConnection);
        // The signal tells only of later changes, so the present state is read here.
        leerAlcance();
    }
}

void NetworkMonitor::setIsOnline(bool enLinea)
{
    m_isOnline = enLinea;
    emit isOnlineChanged();
}

bool NetworkMonitor::enLineaSegun(std::optional<QNetworkInformation::Reachability> alcance)
{
    return !alcance || *alcance != QNetworkInformation::Reachability::Disconnected;
}

void NetworkMonitor::leerAlcance()
{
    auto *info = QNetworkInformation::instance();
    setIsOnline(enLineaSegun(info ? std::optional(info->reachability()) : std::nullopt));
}
