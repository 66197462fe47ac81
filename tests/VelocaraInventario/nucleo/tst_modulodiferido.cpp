/*
 * Looks up functions by library and entry name at run time, on both the path that succeeds and the
 * one that fails. Success is proved by calling what was found; failure must return null and leave
 * an error that names the missing piece.
 */
#include "ApoyoPruebas.h"
#include "ModuloDiferido.h"

namespace tst_modulodiferido {

class TestModuloDiferido : public QObject
{
    Q_OBJECT
private slots:
    // The program's own libraries are found beside the core library,
    // wherever the process was started from.
    void seCargaDeLaCarpetaDelNucleo()
    {
        QString error;
        // The signature given here must match the exported function, since a lookup by name cannot
        // check it.
        auto *paginas =
            modulo_diferido::funcionComo<int(const QString &)>("velocara_impresion", "velocara_paginas_pdf", &error);
        // Stops the test before a null pointer is called.
        QVERIFY2(paginas, qPrintable(error));
        QCOMPARE(paginas(QStringLiteral("/no/existe.pdf")), 0);
        QVERIFY2(modulo_diferido::funcion("velocara_camara", "velocara_nueva_camara", &error), qPrintable(error));
        // Asked again, the same function from the library already loaded.
        QVERIFY(modulo_diferido::funcionComo<int(const QString &)>("velocara_impresion", "velocara_paginas_pdf")
                == paginas);
    }

    void loQueFaltaDiceQue_data()
    {
        QTest::addColumn<QByteArray>("biblioteca");
        QTest::addColumn<QByteArray>("entrada");
        QTest::newRow("biblioteca") << QByteArray("velocara_no_existe") << QByteArray("velocara_paginas_pdf");
        QTest::newRow("función") << QByteArray("velocara_impresion") << QByteArray("velocara_no_existe");
    }
    void loQueFaltaDiceQue()
    {
        QFETCH(QByteArray, biblioteca);
        QFETCH(QByteArray, entrada);
        QString error;
        QVERIFY(!modulo_diferido::funcion(biblioteca.constData(), entrada.constData(), &error));
        // Whichever name does not exist must appear: the library in the first row, the function in
        // the second, whose library is real.
        QVERIFY2(error.contains(QLatin1String(biblioteca == "velocara_no_existe" ? biblioteca : entrada)),
                 qPrintable(error));
    }
};

VELOCARA_TEST_MAIN(TestModuloDiferido)

} // namespace tst_modulodiferido

#include "tst_modulodiferido.moc"
