// The screen sweep over the workshop (taller@demo.mx): each screen of the table opened by mouse
// and by keyboard on one shared signed-in window, and held to the desktop
// rules (see Barrido.h); then each again with 100 KB texts from the server.

#include "Revision.h"

namespace tst_barrido_taller {

class BarridoTaller : public QObject
{
    Q_OBJECT

private slots:
    void pantallas_data() { barrido::filasDe({barrido::Modulo::Taller}); }
    void pantallas()
    {
        QFETCH(QString, clave);
        m_barredores.revisar(clave);
    }

    void textosLargos_data() { barrido::filasDe({barrido::Modulo::Taller}, {}, true); }
    void textosLargos()
    {
        QFETCH(QString, clave);
        m_barredores.revisarTextosLargos(clave);
    }

    void cleanupTestCase() { m_barredores.cerrar(); }

private:
    barrido::Barredores m_barredores;
};

VELOCARA_TEST_MAIN(BarridoTaller)

} // namespace tst_barrido_taller

#include "tst_barrido_taller.moc"
