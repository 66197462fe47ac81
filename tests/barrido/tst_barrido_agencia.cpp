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
        m_barredores.revisar(clave);
    }

    void textosLargos_data() { barrido::filasDe({barrido::Modulo::Entrada, barrido::Modulo::Agencia}, kCarpetas, true); }
    void textosLargos()
    {
        QFETCH(QString, clave);
        m_barredores.revisarTextosLargos(clave);
    }

    void cleanupTestCase() { m_barredores.cerrar(); }

private:
    barrido::Barredores m_barredores;
};

VELOCARA_TEST_MAIN(BarridoAgencia)

} // namespace tst_barrido_agencia

#include "tst_barrido_agencia.moc"
