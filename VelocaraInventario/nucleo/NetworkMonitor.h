#pragma once

#include <QNetworkInformation>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The process-wide online flag, read before every request. Fed by the
// system's reachability; with no backend or an unknown reachability the
// application counts as online.
class NetworkMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la aplicación")
    Q_PROPERTY(bool isOnline READ isOnline WRITE setIsOnline NOTIFY isOnlineChanged)

public:
    // `observarSistema` false gives a monitor that only changes through setIsOnline (tests),
    // or one that follows the system once `observarSistema()` is called.
    explicit NetworkMonitor(bool observarSistema = true, QObject *parent = nullptr);
    // Starts following the system's reachability (loading its backend talks to the system bus).
    void observarSistema();

    bool isOnline() const { return m_isOnline; }
    // Every write announces a change, also when the value stays the same.
    void setIsOnline(bool enLinea);

    // The flag for a reachability report; none stands for a system without a
    // backend. Only a disconnected system is offline.
    static bool enLineaSegun(std::optional<QNetworkInformation::Reachability> alcance);

signals:
    void isOnlineChanged();

private:
    void leerAlcance();
    bool m_isOnline = true;
};
