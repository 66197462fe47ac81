/*
 * Checks the Decimal type through tables of cases. An amount is a qint64 count of ten-thousandths,
 * so the tests look at that raw count through unidades() or at the text from aTexto(). Each slot
 * with a matching _data function runs once per row and fetches its columns by name. Text, doubles
 * and arithmetic report a value that does not fit as an empty optional, so the slots compare
 * has_value() first and read the amount only when there is one. Only desdeEntero, given a whole
 * number too large, throws instead.
 */
#include "ApoyoPruebas.h"
#include "Decimal.h"

#include <cmath>
#include <limits>

namespace tst_decimal {

namespace {
// As amounts these are 922337203685477.5807 and -922337203685477.5808. The negative side reaches
// one unit further, so several rows below fit with one sign and not with the other.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
} // namespace

// The exact money type: its readers at their limits, products and rounding.
class TestDecimal : public QObject
{
    Q_OBJECT
private slots:
    // The unidades column is the amount times 10000, so "1.2345" gives 12345. Refused rows carry 0
    // there only to fill the column; it is not compared.
    void leeTextoExacto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("unidades");
        QTest::newRow("cero") << "0" << true << qint64(0);
        QTest::newRow("décimo") << "0.1" << true << qint64(1000);
        QTest::newRow("cuatro decimales") << "1.2345" << true << qint64(12345);
        QTest::newRow("negativo") << "-12.5" << true << qint64(-125000);
        QTest::newRow("ceros a la izquierda") << "000350000.00" << true << qint64(3500000000);
        // The largest whole amount and the largest amount of all.
        QTest::newRow("mayor entero") << "922337203685477" << true << qint64(922337203685477) * 10000;
        QTest::newRow("máximo") << "922337203685477.5807" << true << kMax;
        // The magnitude here, 9223372036854775808 units, does not fit in a positive qint64. A
        // reader that built the positive number first and negated it afterwards would refuse this
        // valid amount.
        QTest::newRow("mínimo") << "-922337203685477.5808" << true << kMin;
        // One past each limit is refused, never wrapped.
        QTest::newRow("entero que no cabe") << "922337203685478" << false << qint64(0);
        QTest::newRow("máximo más uno") << "922337203685477.5808" << false << qint64(0);
        QTest::newRow("mínimo menos uno") << "-922337203685477.5809" << false << qint64(0);
        // Twenty nines overflow even an unsigned 64-bit integer, before any scaling by 10000, so
        // the digits themselves must be read with an overflow check.
        QTest::newRow("veinte cifras") << "99999999999999999999" << false << qint64(0);
        QTest::newRow("muchas cifras") << QString(400, u'9') << false << qint64(0);
        // This reader never drops a digit: a fifth decimal is refused here, while
        // desdeTextoRedondeado takes the same kind of text and rounds it.
        QTest::newRow("cinco decimales") << "1.23456" << false << qint64(0);
        QTest::newRow("exponente") << "1e5" << false << qint64(0);
        // A point needs digits on both sides, so ".5" and "5." are both refused.
        QTest::newRow("sin entero") << ".5" << false << qint64(0);
        QTest::newRow("punto final") << "5." << false << qint64(0);
        QTest::newRow("vacío") << "" << false << qint64(0);
        QTest::newRow("solo signo") << "-" << false << qint64(0);
        QTest::newRow("signo más") << "+5" << false << qint64(0);
        QTest::newRow("comas") << "350,000" << false << qint64(0);
        QTest::newRow("símbolo") << "$350000" << false << qint64(0);
        QTest::newRow("espacio") << " 5" << false << qint64(0);
        QTest::newRow("inf") << "inf" << false << qint64(0);
        // U+0665 is the Arabic-Indic digit five. Unicode-aware tests such as QChar::isDigit accept
        // it, so the reader has to compare against 0 to 9 itself.
        QTest::newRow("cifra árabe") << QString::fromUtf8("\u0665") << false << qint64(0);
    }
    void leeTextoExacto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(qint64, unidades);
        const std::optional<Decimal> d = Decimal::desdeTexto(texto);
        // A failed QCOMPARE returns from the slot, so the optional is not dereferenced below when
        // it is unexpectedly empty.
        QCOMPARE(d.has_value(), valido);
        if (valido)
            QCOMPARE(d->unidades(), unidades);
    }

    void leeTextoRedondeado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("unidades");
        QTest::newRow("exacto") << "350000.90" << true << qint64(3500009000);
        QTest::newRow("quinto decimal bajo") << "1.23454" << true << qint64(12345);
        // 1.23455 is 12345.5 units. Halves go away from zero, giving 12346 here and -12346 in the
        // negative row.
        QTest::newRow("mitad sube") << "1.23455" << true << qint64(12346);
        QTest::newRow("mitad negativa se aleja del cero") << "-1.23455" << true << qint64(-12346);
        // The fifth decimal is 4, so the result is 0 whatever follows. Rounding digit by digit
        // from the right would carry the nines up to 0.00005 and then wrongly to 0.0001.
        QTest::newRow("solo cuenta la quinta cifra") << "0.000049999" << true << qint64(0);
        // The first four decimals give 9999 units and the fifth, a 9, adds one, so the carry
        // reaches the whole part: 10000 units, or 1.00.
        QTest::newRow("muchos decimales") << "0.99999999999999999999" << true << qint64(10000);
        // The digits before rounding are exactly the maximum, and the final 5 pushes it one unit
        // over. The limit must therefore be checked after rounding; with a minus sign the same
        // digits land on kMin and are accepted.
        QTest::newRow("redondeo que no cabe") << "922337203685477.58075" << false << qint64(0);
        QTest::newRow("mínimo con redondeo") << "-922337203685477.58075" << true << kMin;
        QTest::newRow("comas") << "350,000" << false << qint64(0);
        QTest::newRow("vacío") << "" << false << qint64(0);
    }
    void leeTextoRedondeado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(qint64, unidades);
        const std::optional<Decimal> d = Decimal::desdeTextoRedondeado(texto);
        QCOMPARE(d.has_value(), valido);
        if (valido)
            QCOMPARE(d->unidades(), unidades);
    }

    void multiplicaRedondeando_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("producto"); // empty: does not fit
        QTest::newRow("horas por tarifa") << "2.5" << "350" << "875.00";
        QTest::newRow("exacto a cuatro decimales") << "0.01" << "0.01" << "0.0001";
        // In units this is 1 x 5000 = 5000, and dividing by 10000 leaves 0.5, which rounds to 1
        // unit. With 0.4999 the quotient is 0.4999 and becomes 0.
        QTest::newRow("mitad sube") << "0.0001" << "0.5" << "0.0001";
        QTest::newRow("bajo la mitad baja") << "0.0001" << "0.4999" << "0.00";
        QTest::newRow("mitad negativa se aleja del cero") << "-0.0001" << "0.5" << "-0.0001";
        QTest::newRow("signos opuestos") << "-3" << "1.5" << "-4.50";
        // The result fits, but the raw product of the two unit counts is about 9.2e22, far past
        // qint64. The intermediate value needs more than 64 bits, or the multiplication must be
        // split.
        QTest::newRow("grande que cabe") << "922337203685477" << "1" << "922337203685477.00";
        QTest::newRow("no cabe") << "922337203685477" << "2" << "";
        QTest::newRow("negativo que no cabe") << "-922337203685477" << "1.5" << "";
    }
    void multiplicaRedondeando()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, producto);
        // Both operands are dereferenced unchecked, so every row must use texts that desdeTexto
        // accepts, with four decimals at most.
        const std::optional<Decimal> r = Decimal::desdeTexto(a)->multiplicar(*Decimal::desdeTexto(b));
        QCOMPARE(r.has_value(), !producto.isEmpty());
        if (r)
            QCOMPARE(r->aTexto(), producto);
    }

    void leeDoubleRedondeando_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto"); // empty: refused
        QTest::newRow("entero") << 350000.0 << "350000.00";
        QTest::newRow("centavos") << 279900.5 << "279900.50";
        QTest::newRow("décimo") << 0.1 << "0.10";
        // Halves at the fifth decimal as written, although the binary value
        // lies just below them.
        QTest::newRow("mitad en el quinto decimal") << 0.00005 << "0.0001";
        QTest::newRow("mitad grande") << 1.00005 << "1.0001";
        QTest::newRow("mitad negativa") << -0.00005 << "-0.0001";
        QTest::newRow("bajo la mitad") << 0.000049 << "0.00";
        // The double holds this whole number exactly, but not 9223372036854770000, its count of
        // units. Multiplying by 10000 in double would land 336 units lower, so the conversion
        // cannot simply scale.
        QTest::newRow("grande") << 922337203685477.0 << "922337203685477.00";
        // A finite value that is just above the largest amount, as opposed to infinity and NaN
        // below, which have no amount at all.
        QTest::newRow("no cabe") << 1e15 << "";
        QTest::newRow("enorme") << 1e300 << "";
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("nan") << std::nan("") << "";
    }
    void leeDoubleRedondeando()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        const std::optional<Decimal> d = Decimal::desdeDouble(valor);
        QCOMPARE(d.has_value(), !texto.isEmpty());
        if (d)
            QCOMPARE(d->aTexto(), texto);
    }

    // Ten times 0.10 must be exactly 1, which the same sum in binary doubles misses. The loop
    // stops if a sum comes back empty, and the comparison then fails instead of dereferencing
    // nothing.
    void sumasExactas()
    {
        std::optional<Decimal> total = Decimal();
        for (int i = 0; i < 10 && total; ++i)
            total = total->sumar(*Decimal::desdeTexto(QStringLiteral("0.10")));
        QCOMPARE(total, std::optional<Decimal>(Decimal::desdeEntero(1)));
    }

    // Sums, differences, negation and whole products at the limits of the
    // type: what fits is exact, what does not is no amount (never wrapped).
    void aritmeticaEnSusLimites_data()
    {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<bool>("cabe");
        QTest::addColumn<qint64>("resultado");
        QTest::newRow("suma común") << "+" << qint64(15000) << qint64(-2500) << true << qint64(12500);
        QTest::newRow("suma hasta el máximo") << "+" << kMax - 1 << qint64(1) << true << kMax;
        QTest::newRow("suma que pasa el máximo") << "+" << kMax << qint64(1) << false << qint64(0);
        // kMax / 2 + 1 is 2^62, so the sum is 2^63, exactly one unit past the maximum.
        QTest::newRow("suma de dos grandes") << "+" << kMax / 2 + 1 << kMax / 2 + 1 << false << qint64(0);
        QTest::newRow("suma hasta el mínimo") << "+" << kMin + 1 << qint64(-1) << true << kMin;
        QTest::newRow("suma bajo el mínimo") << "+" << kMin << qint64(-1) << false << qint64(0);
        QTest::newRow("resta común") << "-" << qint64(10000) << qint64(25000) << true << qint64(-15000);
        QTest::newRow("resta hasta el mínimo") << "-" << kMin + 1 << qint64(1) << true << kMin;
        QTest::newRow("resta bajo el mínimo") << "-" << kMin << qint64(1) << false << qint64(0);
        QTest::newRow("resta que pasa el máximo") << "-" << kMax << qint64(-1) << false << qint64(0);
        // The true result is 2^63, one past kMax. Subtraction cannot be written as adding the
        // negated operand without a special case, because kMin has no positive counterpart.
        QTest::newRow("resta de cero menos el mínimo") << "-" << qint64(0) << kMin << false << qint64(0);
        QTest::newRow("negar el máximo") << "neg" << kMax << qint64(0) << true << -kMax;
        QTest::newRow("negar el mínimo") << "neg" << kMin << qint64(0) << false << qint64(0);
        QTest::newRow("por entero común") << "*" << qint64(12345) << qint64(-3) << true << qint64(-37035);
        // kMax is a multiple of 7, so this product is kMax itself and not merely close to it. One
        // more in the first factor overflows by 7.
        QTest::newRow("por entero hasta el máximo") << "*" << kMax / 7 << qint64(7) << true << kMax / 7 * 7;
        QTest::newRow("por entero que pasa el máximo") << "*" << kMax / 7 + 1 << qint64(7) << false << qint64(0);
        // 2^62 times -2 is -2^63, which is kMin and still fits. The next row adds one to the first
        // factor and goes two units below it.
        QTest::newRow("por entero bajo el mínimo") << "*" << kMax / 2 + 1 << qint64(-2) << true << kMin;
        QTest::newRow("por entero más bajo aún") << "*" << kMax / 2 + 2 << qint64(-2) << false << qint64(0);
        // Checking a product by dividing it back is not enough here: kMin / -1 overflows as well.
        QTest::newRow("el mínimo por menos uno") << "*" << kMin << qint64(-1) << false << qint64(0);
    }
    void aritmeticaEnSusLimites()
    {
        QFETCH(QString, operacion);
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(bool, cabe);
        QFETCH(qint64, resultado);
        // The operands are built from raw units, so they reach the exact limits without passing
        // through text. For "*" b is a plain integer, not an amount, and for "neg" it is ignored.
        const Decimal x = Decimal::desdeUnidades(a);
        std::optional<Decimal> r;
        if (operacion == QLatin1String("+"))
            r = x.sumar(Decimal::desdeUnidades(b));
        else if (operacion == QLatin1String("-"))
            r = x.restar(Decimal::desdeUnidades(b));
        else if (operacion == QLatin1String("neg"))
            r = x.negado();
        else
            r = x.porEntero(b);
        QCOMPARE(r.has_value(), cabe);
        if (cabe)
            QCOMPARE(r->unidades(), resultado);
    }

    // A whole constant that does not fit is refused at run time too.
    void unEnteroQueNoCabeSeRechaza()
    {
        // 922337203685477 x 10000 still fits in a qint64. The next whole number would need
        // 9223372036854780000 units, past kMax.
        QCOMPARE(Decimal::desdeEntero(922337203685477).unidades(), qint64(9223372036854770000));
        // volatile keeps the compiler from treating the value as a constant, so the check really
        // happens during the call.
        volatile qint64 grande = 922337203685478;
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal::desdeEntero(grande));
    }

    // Canonical text has at least two decimals and at most four, with no further trailing zeros:
    // 1250 units is 0.125, not 0.1250, while 3500000000 units is 350000.00.
    void textoCanonico_data()
    {
        QTest::addColumn<qint64>("unidades");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << qint64(3500000000) << "350000.00";
        QTest::newRow("tres decimales") << qint64(1250) << "0.125";
        QTest::newRow("negativo") << qint64(-125000) << "-12.50";
        QTest::newRow("máximo") << kMax << "922337203685477.5807";
        QTest::newRow("mínimo") << kMin << "-922337203685477.5808";
    }
    void textoCanonico()
    {
        QFETCH(qint64, unidades);
        QFETCH(QString, texto);
        QCOMPARE(Decimal::desdeUnidades(unidades).aTexto(), texto);
        // Reading the text back must give the same units, so writing and reading are inverses,
        // also at both limits.
        QCOMPARE(Decimal::desdeTexto(texto)->unidades(), unidades);
    }
};

VELOCARA_TEST_MAIN(TestDecimal)

} // namespace tst_decimal

#include "tst_decimal.moc"
