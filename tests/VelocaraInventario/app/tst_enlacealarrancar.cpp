// The program started by a link while the system's keychain is still being
// read (it answers some time after the window is up): once the account is
// known, the window lands where the link says, in the workshop's module as in
// the dealership's.

#include "AlmacenSecretos.h"
#include "ApoyoPruebas.h"
#include "InstanciaUnica.h"
#include "KeychainManager.h"
#include "RegistroPruebas.h"
#include "VentanaPrueba.h"

#include <QCoroSignal>
#include <QTemporaryDir>

namespace tst_enlacealarrancar {

namespace {
class Compuerta : public QObject
{
    Q_OBJECT
signals:
    void abierta();
};

// The items of another store, read only once the test opens this one.
class LlaveroQueTarda : public AlmacenSecretos
{
public:
    explicit LlaveroQueTarda(std::shared_ptr<AlmacenEnMemoria> items) : m_items(std::move(items)) {}
    void abrir()
    {
        m_abierto = true;
        emit m_compuerta.abierta();
    }
    bool abierto() const { return m_abierto; }
    QCoro::Task<LecturaSecreto> leer(QString clave) override
    {
        if (!m_abierto)
            co_await qCoro(&m_compuerta, &Compuerta::abierta);
        co_return m_items->leerAhora(clave);
    }
    QCoro::Task<std::optional<QString>> escribir(QString clave, QByteArray datos) override
    {
        co_return co_await m_items->escribir(std::move(clave), std::move(datos));
    }
    QCoro::Task<bool> borrar(QString clave) override { co_return co_await m_items->borrar(std::move(clave)); }

private:
    std::shared_ptr<AlmacenEnMemoria> m_items;
    Compuerta m_compuerta;
    bool m_abierto = false;
};
} // namespace

class TestEnlaceAlArrancar : public QObject
{
    Q_OBJECT
private slots:
    void llevaADondeDice_data()
    {
        QTest::addColumn<bool>("taller");
        QTest::addColumn<QString>("enlace");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("noMostrado");
        QTest::newRow("taller: avisos") << true
                                        << QStringLiteral("velocarainventario://avisos") << QStringLiteral("tabAvisos")
                                        << QStringLiteral("tabOrdenes");
        QTest::newRow("agencia: manual") << false
                                         << QStringLiteral("velocarainventario://manual")
                                         << QStringLiteral("manualImport") << QString();
    }
    void llevaADondeDice()
    {
        QFETCH(bool, taller);
        QFETCH(QString, enlace);
        QFETCH(QString, destino);
        QFETCH(QString, noMostrado);

        VentanaPrueba v(taller ? VentanaPrueba::Cuenta::Taller : VentanaPrueba::Cuenta::Agencia);
        // The same account in a keychain that answers only when opened, as
        // the program finds it when it starts.
        const std::optional<Perfil> activo = v.repo->activeProfile();
        QVERIFY(activo);
        auto items = std::make_shared<AlmacenEnMemoria>();
        {
            auto abierto = new LlaveroQueTarda(items);
            abierto->abrir();
            ProfilesRepositoryImpl escritor(std::make_shared<KeychainManager>(
                std::unique_ptr<AlmacenSecretos>(abierto), v.carpeta.path() + QStringLiteral("/a.json")));
            QCOMPARE(esperar(escritor.guardarYActivar(*activo)), std::nullopt);
        }
        auto *llavero = new LlaveroQueTarda(items);
        v.app.reset();
        v.repo = std::make_unique<ProfilesRepositoryImpl>(std::make_shared<KeychainManager>(
            std::unique_ptr<AlmacenSecretos>(llavero), v.carpeta.path() + QStringLiteral("/b.json")));
        v.app = std::make_unique<Aplicacion>(*v.repo, v.red, *v.cliente);
        Aplicacion::establecerInstancia(v.app.get());
        QVERIFY(!v.repo->preparado());

        // Started by the link: it comes before the account is known.
        QTemporaryDir runtime;
        InstanciaUnica instancia(QStringLiteral("velocara-enlace"), runtime.path());
        QVERIFY(instancia.iniciar());
        dirigirUrls(instancia, *v.app->atajos(), {enlace});
        QVERIFY(v.abrir());
        llavero->abrir();
        QVERIFY(v.esperarItem(destino, pruebas::kEspera));
        if (!noMostrado.isEmpty())
            QVERIFY(v.esperar([&] { return !v.buscar(noMostrado); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestEnlaceAlArrancar)

} // namespace tst_enlacealarrancar

#include "tst_enlacealarrancar.moc"
