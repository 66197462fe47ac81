// The sweep's table against the source: every page, dialog and sheet that
// the QML of either module declares has a row (or is listed once as a
// component, with why), and every row names a screen that exists.

#include "TablaPantallas.h"

namespace tst_barrido_pantallas {

class BarridoPantallas : public QObject
{
    Q_OBJECT

private slots:
    void cadaPantallaTieneSuFila()
    {
        const QStringList enFuentes = barrido::pantallasEnFuentes();
        // The reading of the source finds what it must: screens of both
        // modules, by file and declared inside one.
        QVERIFY(enFuentes.contains(QStringLiteral("inventario/AgregarGastoView.qml")));
        QVERIFY(enFuentes.contains(QStringLiteral("oficina/ProveedoresView.qml#confirmarEliminarProveedor")));
        QVERIFY(enFuentes.contains(QStringLiteral("oficina/CitasView.qml#listaCitas")));
        // A page given as a stack's first, and a tab's root.
        QVERIFY(enFuentes.contains(QStringLiteral("ordenes/OrdenesView.qml#listaOrdenes")));
        QVERIFY(enFuentes.contains(QStringLiteral("modelo/TallerRaizView.qml#tabAvisos")));
        QStringList enTabla;
        for (const barrido::Pantalla &p : barrido::tablaPantallas()) {
            QVERIFY2(!enTabla.contains(p.clave), qPrintable(QStringLiteral("fila repetida: ") + p.clave));
            enTabla << p.clave;
        }
        QStringList sinFila;
        for (const QString &clave : enFuentes)
            if (!enTabla.contains(clave))
                sinFila << clave;
        QVERIFY2(sinFila.isEmpty(), qPrintable(QStringLiteral("pantallas sin fila en tests/barrido/TablaPantallas.h: ")
                                               + sinFila.join(QStringLiteral(", "))));
    }

    void cadaFilaNombraUnaPantalla()
    {
        const QStringList enFuentes = barrido::pantallasEnFuentes();
        QStringList sobran;
        for (const barrido::Pantalla &p : barrido::tablaPantallas()) {
            // The sign-in screen is the window's first root, not a Page.
            const QString archivo = p.clave.section(QLatin1Char('#'), 0, 0);
            const bool existe = enFuentes.contains(p.clave)
                || (p.clave == QLatin1String("app/LoginView.qml")
                    && QFileInfo::exists(barrido::raizProyecto() + QStringLiteral("/VelocaraInventario/") + archivo));
            if (!existe)
                sobran << p.clave;
            if (p.tipo == barrido::Tipo::Componente)
                QVERIFY2(!p.nota.isEmpty(), qPrintable(p.clave));
            else
                QVERIFY2(!p.muestra.isEmpty(), qPrintable(p.clave));
        }
        QVERIFY2(sobran.isEmpty(), qPrintable(QStringLiteral("filas sin pantalla: ") + sobran.join(QStringLiteral(", "))));
    }
};

VELOCARA_PRUEBA_SIN_GUI(BarridoPantallas)

} // namespace tst_barrido_pantallas

#include "tst_barrido_pantallas.moc"
