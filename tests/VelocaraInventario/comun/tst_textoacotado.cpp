// What a screen keeps of a server text: whole when it fits, else its start
// cut where a visible character ends, with "…", never longer than asked;
// and the same for the texts inside the lists and maps view models hand QML.

#include "FilaDato.h"
#include "TextoAcotado.h"

#include <QColor>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>

#include "RegistroPruebas.h"

namespace tst_textoacotado {

class TestTextoAcotado : public QObject
{
    Q_OBJECT

private slots:
    void corteDeUnTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largo");
        QTest::addColumn<QString>("esperado");
        const QString e = QString(QChar(0x2026));
        const QString cara = QString::fromUtf8("😀");           // two UTF-16 units
        const QString eAcento = QStringLiteral("e") + QChar(0x0301); // e and a combining acute
        QTest::newRow("cabe") << QStringLiteral("Jetta") << 5 << QStringLiteral("Jetta");
        QTest::newRow("vacío") << QString() << 5 << QString();
        QTest::newRow("uno de más") << QStringLiteral("Jettas") << 5 << QStringLiteral("Jett") + e;
        QTest::newRow("cien mil") << QStringLiteral("x").repeated(100'000) << 300 << QStringLiteral("x").repeated(299) + e;
        QTest::newRow("no parte un par sustituto") << QStringLiteral("abc") + cara + QStringLiteral("def") << 5
                                                   << QStringLiteral("abc") + e;
        QTest::newRow("par sustituto entero") << QStringLiteral("ab") + cara + QStringLiteral("def") << 5
                                              << QStringLiteral("ab") + cara + e;
        QTest::newRow("no separa el acento de su letra")
            << QStringLiteral("caf") + eAcento + QStringLiteral(" con leche") << 5 << QStringLiteral("caf") + e;
        QTest::newRow("sólo cabe la elipsis") << QStringLiteral("Jetta") << 1 << e;
    }
    void corteDeUnTexto()
    {
        QFETCH(QString, texto);
        QFETCH(int, largo);
        QFETCH(QString, esperado);
        const QString corto = textoAcotado(texto, largo);
        QCOMPARE(corto, esperado);
        QVERIFY(corto.size() <= largo);
    }

    // Texts at any depth of a list or a map are cut; anything else is kept.
    void cortaLosTextosDeListasYMapas()
    {
        const QString largo = QStringLiteral("y").repeated(50);
        const QString corto = QStringLiteral("y").repeated(9) + QChar(0x2026);
        const QVariantMap fila{{QStringLiteral("titulo"), largo},
                               {QStringLiteral("vendido"), true},
                               {QStringLiteral("color"), QColor(Qt::red)},
                               {QStringLiteral("lineas"), QStringList{largo, QStringLiteral("ok")}},
                               {QStringLiteral("hijas"), QVariantList{largo, 7, QVariantMap{{QStringLiteral("t"), largo}}}}};
        const QVariantMap r = valorAcotado(fila, 10).toMap();
        QCOMPARE(r.value(QStringLiteral("titulo")).toString(), corto);
        QCOMPARE(r.value(QStringLiteral("vendido")), QVariant(true));
        QCOMPARE(r.value(QStringLiteral("color")).value<QColor>(), QColor(Qt::red));
        QCOMPARE(r.value(QStringLiteral("lineas")).toStringList(), (QStringList{corto, QStringLiteral("ok")}));
        const QVariantList hijas = r.value(QStringLiteral("hijas")).toList();
        QCOMPARE(hijas.value(0).toString(), corto);
        QCOMPARE(hijas.value(1), QVariant(7));
        QCOMPARE(hijas.value(2).toMap().value(QStringLiteral("t")).toString(), corto);
        QCOMPARE(valorAcotado(QVariant(largo), 10).toString(), corto);
        QCOMPARE(valorAcotado(QVariant(42), 10), QVariant(42));
    }

    // A read-only "label: value" line: the label as long as a row line, the
    // value (which wraps) as long as a detail block; short ones whole.
    void unaFilaDeDatoCortaSusTextos()
    {
        const QString largo = QStringLiteral("Notas").repeated(100 * 1024 / 5);
        const QVariantMap fila = filaDato(largo, largo);
        QCOMPARE(fila.value(QStringLiteral("etiqueta")).toString(), textoAcotado(largo, kLargoFila));
        QCOMPARE(fila.value(QStringLiteral("valor")).toString(), textoAcotado(largo, kLargoDetalle));
        const QVariantMap corta = filaDato(QStringLiteral("Asesor"), QStringLiteral("Lupita"));
        QCOMPARE(corta.value(QStringLiteral("etiqueta")).toString(), QStringLiteral("Asesor"));
        QCOMPARE(corta.value(QStringLiteral("valor")).toString(), QStringLiteral("Lupita"));
    }
};

VELOCARA_PRUEBA_SIN_GUI(TestTextoAcotado)

} // namespace tst_textoacotado

#include "tst_textoacotado.moc"
