/*
 * Pins down how typed or pasted text is turned into a VIN and which VINs are accepted. Normalising
 * upper-cases the text, keeps plain ASCII digits and letters other than I, O and Q, and stops at
 * 17 characters; validation takes its input as it is and checks length, characters and check
 * digit. Two tables of rows feed the first two tests, and the last one builds its own VINs to
 * cover weights and letter values. The functions are called statically and the fixture holds no
 * state.
 */
#include "BuscadorVIN.h"

#include <QTest>
#include "RegistroPruebas.h"

namespace tst_reglasvin {

using namespace Varteko;

class TstReglasVIN : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before normalizar() and runs that test once for each row. QFETCH finds
    // the columns by name, so the names here and there must agree.
    void normalizar_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("vin");
        const QString honda = QStringLiteral("1HGCM82633A004352");
        QTest::newRow("vacío") << QString() << QString();
        QTest::newRow("ya normal") << honda << honda;
        QTest::newRow("minúsculas y espacios") << QStringLiteral("  1hgcm82633a004352\t\n") << honda;
        QTest::newRow("guiones y puntos") << QStringLiteral("1HG-CM8.2633 A00.4352") << honda;
        // The label is not recognised as one: I, the colon and the spaces go, but V and N stay.
        // That makes 19 characters, and the cut at 17 drops the final 5 and 3.
        QTest::newRow("etiqueta delante") << QStringLiteral("vin: jhm cm5 6557c404453") << QStringLiteral("VNJHMCM56557C4044");
        QTest::newRow("más de 17") << QStringLiteral("1HGCM82633A004352XYZ") << honda;
        // The three letters are removed, not read as the digits 1 and 0 they resemble.
        QTest::newRow("I O Q fuera") << QStringLiteral("IOQioq1") << QStringLiteral("1");
        // Upper-casing first: one character may become several.
        QTest::newRow("eszett") << QStringLiteral("stra\u00DFe") << QStringLiteral("STRASSE");
        QTest::newRow("ligadura fi") << QStringLiteral("\uFB01") << QStringLiteral("F");
        QTest::newRow("s larga") << QStringLiteral("\u017F1") << QStringLiteral("S1");
        QTest::newRow("ligadura ffi") << QStringLiteral("\uFB03") << QStringLiteral("FF");
        // Upper-casing gives an apostrophe and N as separate characters, so the N survives. In the
        // next row the caron combines with the J, and both are lost.
        QTest::newRow("n con apóstrofo") << QStringLiteral("\u01491") << QStringLiteral("N1");
        QTest::newRow("j con carón") << QStringLiteral("\u01F01") << QStringLiteral("1");
        // Already a capital, so it does not expand to SS and falls outside the alphabet.
        QTest::newRow("eszett mayúscula") << QStringLiteral("\u1E9E1") << QStringLiteral("1");
        QTest::newRow("i con punto combinante") << QStringLiteral("i\u0307a") << QStringLiteral("A");
        QTest::newRow("i sin punto") << QStringLiteral("\u0131") << QString();
        // Nothing folded: accented, other scripts, full-width, compatibility signs.
        QTest::newRow("acento precompuesto") << QStringLiteral("\u00C9\u00E91") << QStringLiteral("1");
        QTest::newRow("marca combinante") << QStringLiteral("E\u0301A") << QStringLiteral("A");
        QTest::newRow("cirílico") << QStringLiteral("\u0410\u0412\u04211") << QStringLiteral("1");
        QTest::newRow("ancho completo") << QStringLiteral("\uFF21\uFF11\uFF41") << QString();
        // This sign is canonically equivalent to K, so the row fails if Unicode normalisation is
        // applied before filtering.
        QTest::newRow("signo kelvin") << QStringLiteral("\u212A9") << QStringLiteral("9");
        // Unicode classes these as decimal digits too, so a general digit test such as
        // QChar::isDigit() would let them in.
        QTest::newRow("dígito árabe") << QStringLiteral("\u0661\u06F22") << QStringLiteral("2");
        // Clusters: a joiner, a selector or a modifier takes the letter with it;
        // invisible controls stand alone and the letters beside them survive.
        QTest::newRow("unión de ancho cero") << QStringLiteral("A\u200D1") << QStringLiteral("1");
        QTest::newRow("selector de variante") << QStringLiteral("A\uFE0FB") << QStringLiteral("B");
        QTest::newRow("modificador de tono") << QStringLiteral("A\U0001F3FBB") << QStringLiteral("B");
        QTest::newRow("tecla 1") << QStringLiteral("1\uFE0F\u20E32") << QStringLiteral("2");
        QTest::newRow("espacio de ancho cero") << QStringLiteral("A\u200B1") << QStringLiteral("A1");
        QTest::newRow("marca de orden de bytes") << QStringLiteral("\uFEFFA1") << QStringLiteral("A1");
        QTest::newRow("guion suave") << QStringLiteral("A\u00AD1") << QStringLiteral("A1");
        QTest::newRow("espacio duro") << QStringLiteral("A\u00A01\u202F2") << QStringLiteral("A12");
        QTest::newRow("retorno de carro") << QStringLiteral("A\r\n1") << QStringLiteral("A1");
        QTest::newRow("marca de espacio") << QStringLiteral("A\u0903B") << QStringLiteral("B");
        QTest::newRow("bandera") << QStringLiteral("\U0001F1F2\U0001F1FD1") << QStringLiteral("1");
        // This sign attaches to the character after it, so here the A that follows is lost.
        QTest::newRow("prefijo árabe") << QStringLiteral("\u0600A1") << QStringLiteral("1");
        QTest::newRow("emoji") << QStringLiteral("\U0001F697A") << QStringLiteral("A");
    }

    void normalizar()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, vin);
        QCOMPARE(BuscadorVIN::normalizarVIN(entrada), vin);
        // Normalising is idempotent.
        QCOMPARE(BuscadorVIN::normalizarVIN(vin), vin);
    }

    void valido_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("vacío") << QString() << false;
        // The weights add up to 89, and 89 mod 11 is 1, which matches the 1 in ninth place.
        QTest::newRow("diecisiete unos") << QStringLiteral("11111111111111111") << true;
        // The weighted sum is 351, and 351 mod 11 is 10, written as X. The next row puts a 1 there
        // and must fail.
        QTest::newRow("con X") << QStringLiteral("1M8GDM9AXKP042788") << true;
        QTest::newRow("X cambiada por 1") << QStringLiteral("1M8GDM9A1KP042788") << false;
        QTest::newRow("honda") << QStringLiteral("1HGCM82633A004352") << true;
        // The last place weighs 2, so going from 2 to 3 raises the sum from 311 to 313 and the
        // remainder from 3 to 5, while the ninth character is still 3.
        QTest::newRow("honda un dígito cambiado") << QStringLiteral("1HGCM82633A004353") << false;
        // Validation does not normalise: lower case or a leading space is refused, so callers have
        // to run normalizarVIN() first.
        QTest::newRow("minúsculas") << QStringLiteral("1hgcm82633a004352") << false;
        QTest::newRow("con espacios") << QStringLiteral(" 1HGCM82633A004352") << false;
        QTest::newRow("16") << QStringLiteral("1111111111111111") << false;
        QTest::newRow("18") << QStringLiteral("111111111111111111") << false;
        QTest::newRow("letra en la 9") << QStringLiteral("11111111A11111111") << false;
        // Seventeen characters to the eye but 18 in the QString, because the accent is a unit of
        // its own.
        QTest::newRow("marca combinante") << QStringLiteral("11111111111111111\u0301") << false;
        QTest::newRow("O en lugar de 0") << QStringLiteral("1M8GDM9AXKP O42788").remove(QLatin1Char(' ')) << false;
    }

    void valido()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QCOMPARE(BuscadorVIN::vinValido(texto), valido);
    }

    // Every position's weight and every letter's value, checked through the
    // check character against a direct computation of the standard's table.
    void digitoVerificadorDeCadaPosicion()
    {
        // Letters and values are paired by index, so I, O and Q must be missing here for the 23
        // values to line up.
        const QString letras = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXYZ");
        const int valores[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 7, 9, 2, 3, 4, 5, 6, 7, 8, 9};
        const int pesos[] = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};
        for (int pos = 0; pos < 17; ++pos) {
            // Index 8 holds the check character itself, whose weight is 0.
            if (pos == 8)
                continue;
            for (int l = 0; l < letras.size(); ++l) {
                // Zeros add nothing to the sum, so the result depends on one letter and one weight
                // alone.
                QString vin(17, QLatin1Char('0'));
                vin[pos] = letras.at(l);
                // For example, C (3) at index 0 gives 3 * 8 = 24 and remainder 2, while B (2) at
                // index 3 gives 2 * 5 = 10 and therefore X.
                const int resto = (valores[l] * pesos[pos]) % 11;
                const QChar esperado = resto == 10 ? QLatin1Char('X') : QChar(u'0' + resto);
                QCOMPARE(BuscadorVIN::digitoVerificador(vin), esperado);
                // The check character is computed while this place still holds 0; filling it in
                // must give a valid VIN without changing the sum.
                vin[8] = esperado;
                QVERIFY2(BuscadorVIN::vinValido(vin), qPrintable(vin));
            }
        }
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstReglasVIN)

} // namespace tst_reglasvin

#include "tst_reglasvin.moc"
