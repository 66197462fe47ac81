// The version picker's filter: the name first, then the subtitle (engine and
// transmission), accents and case ignored, and the "no match" sentence.

#include "ApoyoPruebas.h"
#include "alta/FiltroVersiones.h"

namespace tst_filtroversiones {

namespace {
// Leaving out the subtitle gives a null string and so a map without that key. An empty but
// non-null string would still insert it.
QVariantMap version(const QString &id, const QString &nombre, const QString &subtitulo = {})
{
    QVariantMap m{{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}};
    if (!subtitulo.isNull())
        m.insert(QStringLiteral("subtitulo"), subtitulo);
    return m;
}

// The expected ids depend on these texts and their order. Entry 3 has "Automático" in its name,
// entry 4 "Automática" in its subtitle, and entry 5 has no subtitle at all.
const QVariantList kVersiones{
    version(QStringLiteral("1"), QStringLiteral("Sense"), QStringLiteral("1.6L · Manual")),
    version(QStringLiteral("2"), QStringLiteral("Advance"), QStringLiteral("1.6L · CVT")),
    version(QStringLiteral("3"), QStringLiteral("Exclusive Automático"), QStringLiteral("2.0L")),
    version(QStringLiteral("4"), QStringLiteral("GLI"), QStringLiteral("2.0L · Automática")),
    version(QStringLiteral("5"), QStringLiteral("Base")),
};

// Reduces the maps to their ids in list order, so a comparison checks both which versions remain
// and how they are ordered.
QStringList ids(const QVariantList &lista)
{
    QStringList r;
    for (const QVariant &v : lista)
        r.append(v.toMap().value(QStringLiteral("id")).toString());
    return r;
}
} // namespace

class TestFiltroVersiones : public QObject
{
    Q_OBJECT

private slots:
    void filtra_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("vacía: todas en orden") << "" << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("sólo espacios: todas") << " \t " << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("por nombre") << "adv" << QStringList{"2"};
        // With accents dropped, "automatica" matches entry 4 only, because entry 3 ends in "o".
        // The shorter "automat" in the next row reaches both.
        QTest::newRow("automatica: nombre o subtítulo, sin acentos")
            << "automatica" << QStringList{"4"};
        QTest::newRow("automat: nombre y subtítulo, en el orden dado") << "automat" << QStringList{"3", "4"};
        QTest::newRow("2.0l: por motor") << "2.0l" << QStringList{"3", "4"};
        QTest::newRow("mayúsculas") << "CVT" << QStringList{"2"};
        QTest::newRow("sin subtítulo sólo cuenta el nombre") << "base" << QStringList{"5"};
        QTest::newRow("nada coincide") << "diesel" << QStringList{};
    }
    void filtra()
    {
        QFETCH(QString, busqueda);
        QFETCH(QStringList, quedan);
        FiltroVersiones f;
        f.setVersiones(kVersiones);
        f.setBusqueda(busqueda);
        QCOMPARE(ids(f.filtradas()), quedan);
        // The flag must agree with the list in every row, so it stays false for a blank search,
        // which keeps all five.
        QCOMPARE(f.sinCoincidencias(), quedan.isEmpty());
    }

    // The sentence quotes the search untrimmed, with its two leading spaces, although a search of
    // blanks alone filters nothing.
    void elTextoSinCoincidenciasLlevaLaBusquedaTalCual()
    {
        FiltroVersiones f;
        f.setVersiones(kVersiones);
        f.setBusqueda(QStringLiteral("  turbo"));
        QVERIFY(f.sinCoincidencias());
        QCOMPARE(f.textoSinCoincidencias(), QStringLiteral("Ninguna versión coincide con \"  turbo\"."));
    }
};

VELOCARA_TEST_MAIN(TestFiltroVersiones)

} // namespace tst_filtroversiones

#include "tst_filtroversiones.moc"
