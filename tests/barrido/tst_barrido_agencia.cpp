// The screen sweep over the sign-in screen, the dealership's
// home, inventory, expenses and photos (ventas@demo.mx): each screen of the table opened by mouse
// and by keyboard on one shared signed-in window, and held to the desktop
// rules (see Barrido.h); then each again with 100 KB texts from the server.

#include "Revision.h"

namespace tst_barrido_agencia {

// The rest of the dealership is swept by tst_barrido_alta.
const QStringList kCarpetas{QStringLiteral("app"), QStringLiteral("inventario"), QStringLiteral("fotos"),
                            QStringLiteral("comun")};

class BarridoAgencia : public QObject
{
    Q_OBJECT

private slots:
    void pantallas_data() { barrido::filasDe({barrido::Modulo::Entrada, barrido::Modulo::Agencia}, kCarpetas); }
    void pantallas()
    {
        QFETCH(QString, clave);
        barrido::revisar(barredor(barrido::pantallaDe(clave).modulo), clave);
    }

    void textosLargos_data() { barrido::filasDe({barrido::Modulo::Entrada, barrido::Modulo::Agencia}, kCarpetas, true); }
    void textosLargos()
    {
        QFETCH(QString, clave);
        barrido::revisarTextosLargos(barredor(barrido::pantallaDe(clave).modulo), clave);
    }

    void cleanupTestCase() { m_barredor.reset(); }

private:
    barrido::Barredor &barredor(barrido::Modulo modulo)
    {
        // One program window at a time (the application is one per process).
        if (!m_barredor || m_barredor->modulo() != modulo) {
            m_barredor.reset();
            m_barredor = std::make_unique<barrido::Barredor>(modulo);
        }
        return *m_barredor;
    }
    std::unique_ptr<barrido::Barredor> m_barredor;
};

VELOCARA_TEST_MAIN(BarridoAgencia)

} // namespace tst_barrido_agencia

#include "tst_barrido_agencia.moc"
