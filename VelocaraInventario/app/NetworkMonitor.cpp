/*
 * Mirrors the system's reachability into `m_isOnline`, once at construction and again at each
 * change Qt reports, or not at all when `observarSistema` is false.
 */
#include "NetworkMonitor.h"

#include <QNetworkInformation>

NetworkMonitor::NetworkMonitor(bool observarSistema, QObject *parent) : QObject(parent)
{
    if (!observarSistema)
        return;
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (auto *info = QNetworkInformation::instance()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkMonitor::leerAlcance,
                Qt::QueuedConnection);
        leerAlcance();
    }
}

void NetworkMonitor::setIsOnline(bool enLinea)
{
    m_isOnline = enLinea;
    emit isOnlineChanged();
}

void NetworkMonitor::leerAlcance()
{
    auto *info = QNetworkInformation::instance();
    // Without a backend, or with any reachability but `Disconnected` (`Unknown` too), the device
    // counts as online.
    setIsOnline(!info || info->reachability() != QNetworkInformation::Reachability::Disconnected);
}
