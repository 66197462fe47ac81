// The online flag: how the system's reachability maps onto it, and how a
// write is announced.

#include "ApoyoPruebas.h"
#include "NetworkMonitor.h"

#include <QGuiApplication>
#include <QSignalSpy>
// Test table cells are stored by meta type, so the optional is registered before addColumn and
// QFETCH use it. The macro has to stand at global scope, outside the namespace.
Q_DECLARE_METATYPE(std::optional<QNetworkInformation::Reachability>)

namespace tst_networkmonitor {

using Alcance = QNetworkInformation::Reachability;

class TestNetworkMonitor : public QObject
{
    Q_OBJECT
private slots:
    void cadaAlcanceDaSuEstado_data()
    {
        QTest::addColumn<std::optional<Alcance>>("alcance");
        QTest::addColumn<bool>("enLinea");
        // Only Disconnected means offline. No answer at all and Unknown both count as online, so
        // missing information never reads as a lost connection.
        QTest::newRow("sin backend") << std::optional<Alcance>() << true;
        QTest::newRow("desconocido") << std::optional(Alcance::Unknown) << true;
        QTest::newRow("desconectado") << std::optional(Alcance::Disconnected) << false;
        QTest::newRow("red local") << std::optional(Alcance::Local) << true;
        QTest::newRow("sitio") << std::optional(Alcance::Site) << true;
        QTest::newRow("internet") << std::optional(Alcance::Online) << true;
    }
    void cadaAlcanceDaSuEstado()
    {
        QFETCH(std::optional<Alcance>, alcance);
        QFETCH(bool, enLinea);
        QCOMPARE(NetworkMonitor::enLineaSegun(alcance), enLinea);
    }

    // Starts online; every write is announced, an unchanged value too.
    void empiezaEnLineaYAnunciaCadaEscritura()
    {
        NetworkMonitor red(false);
        QVERIFY(red.isOnline());
        // Attached after construction, so it counts just the writes below.
        QSignalSpy cambios(&red, &NetworkMonitor::isOnlineChanged);
        red.setIsOnline(false);
        QVERIFY(!red.isOnline());
        red.setIsOnline(false);
        red.setIsOnline(true);
        QVERIFY(red.isOnline());
        // The writes false, false, true give three signals; a setter that skipped an equal value
        // would give two.
        QCOMPARE(cambios.size(), 3);
    }
};

VELOCARA_TEST_MAIN(TestNetworkMonitor)

} // namespace tst_networkmonitor

#include "tst_networkmonitor.moc"
