// The one transmission table and its three readers: the catalogue's label,
// the printed sheet's text and the edit form's options agree on every code.

#include "ApoyoPruebas.h"
#include "CatalogRepository.h"
#include "Transmisiones.h"
#include "inventario/EditarVehiculoViewModel.h"
#include "inventario/FormatoFicha.h"

namespace tst_transmisiones {

class TestTransmisiones : public QObject
{
    Q_OBJECT

private slots:
    void cadaCodigoEnLosTresLugares_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("ficha");
        QTest::newRow("manual") << "MANUAL" << "Manual" << "MANUAL";
        // The printed sheet has its own wording here, AUTOMÁTICO against the label Automática, so
        // the sheet's text can't be derived by upper-casing the label.
        QTest::newRow("automática") << "AUTOMATICA" << "Automática" << "AUTOMÁTICO";
        QTest::newRow("cvt") << "CVT" << "CVT" << "CVT";
        QTest::newRow("doble embrague") << "DOBLE_EMBRAGUE" << "Doble embrague" << "DOBLE EMBRAGUE";
    }
    void cadaCodigoEnLosTresLugares()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, etiqueta);
        QFETCH(QString, ficha);
        QCOMPARE(etiquetaTransmision(codigo), etiqueta);
        QCOMPARE(ficha::textoTransmision(codigo), ficha);
        // This stays empty when no option carries the code, so the titulo comparison below then
        // fails against the non-empty label. If two options shared a code, the last one would be
        // kept.
        QVariantMap opcion;
        for (const QVariant &o : EditarVehiculoViewModel::opcionesTransmision())
            if (o.toMap().value(QStringLiteral("valor")).toString() == codigo)
                opcion = o.toMap();
        QCOMPARE(opcion.value(QStringLiteral("titulo")).toString(), etiqueta);
    }

    void unCodigoDesconocido()
    {
        // The lower-case "automatica" must not match AUTOMATICA, because the lookup is case
        // sensitive. The label falls back to the code exactly as given, while the printed sheet
        // shows a dash, so an unlisted code such as SECUENCIAL reaches the catalogue's label but
        // not the paper.
        for (const QString &codigo : {QStringLiteral("automatica"), QStringLiteral("SECUENCIAL"), QString()}) {
            QVERIFY(!transmisionDe(codigo));
            QCOMPARE(etiquetaTransmision(codigo), codigo);
            QCOMPARE(ficha::textoTransmision(codigo), QStringLiteral("—"));
        }
        QCOMPARE(ficha::textoTransmision(std::nullopt), QStringLiteral("—"));
        // The form offers the known codes only, after "Sin cambios".
        QCOMPARE(EditarVehiculoViewModel::opcionesTransmision().size(), transmisiones().size() + 1);
    }
};

VELOCARA_TEST_MAIN(TestTransmisiones)

} // namespace tst_transmisiones

#include "tst_transmisiones.moc"
