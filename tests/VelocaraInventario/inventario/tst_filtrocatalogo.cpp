// The catalogue picker's filter: which entries a search keeps, in what order,
// and the one status row (spinner while the first load runs, the "no match"
// sentence with the search as typed).

#include "ApoyoPruebas.h"
#include "inventario/FiltroCatalogo.h"

#include <QSignalSpy>

namespace tst_filtrocatalogo {

namespace {
// Builds catalogue entries the way the filter receives them: a map with an id made from the name,
// and the name itself under the key clave.
QVariantList entradas(const QStringList &nombres, const QString &clave = QStringLiteral("nombre"))
{
    QVariantList r;
    for (const QString &n : nombres)
        r.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("id-") + n}, {clave, n}});
    return r;
}

// The way back from entradas, in list order. An entry without the key gives an empty string and is
// not skipped, so asking for the wrong key shows up as a mismatch.
QStringList nombres(const QVariantList &lista, const QString &clave = QStringLiteral("nombre"))
{
    QStringList r;
    for (const QVariant &e : lista)
        r.append(e.toMap().value(clave).toString());
    return r;
}

// The two Citroën entries differ in capitals and stand apart in the list, so one search has to
// find both and keep their order. "Mercedes Benz" is there for its inner space.
const QStringList kMarcas{QStringLiteral("Volkswagen"), QStringLiteral("CITROËN"), QStringLiteral("Mercedes Benz"),
                          QStringLiteral("Peugeot"), QStringLiteral("Citroën C3")};
} // namespace

class TestFiltroCatalogo : public QObject
{
    Q_OBJECT

private slots:
    void filtra_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("vacía: todas, en orden") << "" << kMarcas;
        QTest::newRow("sólo espacios: todas") << "   " << kMarcas;
        QTest::newRow("sin acentos ni mayúsculas") << "citroen" << QStringList{"CITROËN", "Citroën C3"};
        QTest::newRow("espacios alrededor no cuentan") << "  peu " << QStringList{"Peugeot"};
        // The match runs over the end of one word and the start of the next, "Mercede[s B]enz", so
        // the search is compared as one piece and not word by word.
        QTest::newRow("espacio interior sí cuenta") << "s b" << QStringList{"Mercedes Benz"};
        // Only spaces are trimmed from the ends. The line break stays part of the search, and no
        // name contains "peu" followed by one.
        QTest::newRow("un salto de línea no se recorta") << "peu\n" << QStringList{};
        QTest::newRow("a la mitad del nombre") << "WAG" << QStringList{"Volkswagen"};
        QTest::newRow("nada coincide") << "Fiat" << QStringList{};
    }
    void filtra()
    {
        QFETCH(QString, busqueda);
        QFETCH(QStringList, quedan);
        FiltroCatalogo f;
        f.setEntradas(entradas(kMarcas));
        f.setBusqueda(busqueda);
        QCOMPARE(nombres(f.filtradas()), quedan);
        // Nothing is loading in this test, so the status depends only on whether any entry is
        // left.
        QCOMPARE(f.estado(), quedan.isEmpty() ? FiltroCatalogo::Estado::SinCoincidencias
                                              : FiltroCatalogo::Estado::Ninguno);
    }

    void otraClaveDeNombre()
    {
        FiltroCatalogo f;
        f.setEntradas(entradas({QStringLiteral("Sedán"), QStringLiteral("Hatchback")}, QStringLiteral("titulo")));
        f.setBusqueda(QStringLiteral("sedan"));
        QVERIFY(f.filtradas().isEmpty()); // "nombre" is the default key
        // The key changes after the entries and the search are in place, so the filter has to work
        // out its result again without either being set anew.
        f.setClaveNombre(QStringLiteral("titulo"));
        QCOMPARE(nombres(f.filtradas(), QStringLiteral("titulo")), QStringList{"Sedán"});
    }

    void unaSolaFilaDeEstado_data()
    {
        QTest::addColumn<bool>("cargando");
        QTest::addColumn<QStringList>("hay");
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<FiltroCatalogo::Estado>("estado");
        // With no entries yet, loading wins over the search: "x" matches nothing, but it is too
        // early to say so.
        QTest::newRow("cargando sin entradas") << true << QStringList{} << "x" << FiltroCatalogo::Estado::Cargando;
        // Once there are entries the loading flag no longer counts, and the status follows the
        // matches alone, as the next row shows too.
        QTest::newRow("cargando con entradas que coinciden")
            << true << QStringList{"Peugeot"} << "" << FiltroCatalogo::Estado::Ninguno;
        QTest::newRow("cargando con entradas que no coinciden")
            << true << QStringList{"Peugeot"} << "x" << FiltroCatalogo::Estado::SinCoincidencias;
        // An empty catalogue gives the same status as a search without matches, even though
        // nothing was typed.
        QTest::newRow("cargado y vacío") << false << QStringList{} << "" << FiltroCatalogo::Estado::SinCoincidencias;
    }
    void unaSolaFilaDeEstado()
    {
        QFETCH(bool, cargando);
        QFETCH(QStringList, hay);
        QFETCH(QString, busqueda);
        QFETCH(FiltroCatalogo::Estado, estado);
        FiltroCatalogo f;
        f.setEntradas(entradas(hay));
        f.setCargando(cargando);
        f.setBusqueda(busqueda);
        QCOMPARE(f.estado(), estado);
    }

    // Matching ignores the outer spaces, but the sentence keeps them, so the filter must hold on
    // to the untrimmed text.
    void elTextoSinCoincidenciasLlevaLaBusquedaTalCual()
    {
        FiltroCatalogo f;
        f.setEntradas(entradas(kMarcas));
        f.setBusqueda(QStringLiteral("  Fiat "));
        QCOMPARE(f.textoSinCoincidencias(), QStringLiteral("Ninguna coincide con \"  Fiat \"."));
    }

    // A load that ends while the picker is open shows its entries at once.
    void cadaCambioAvisaAlResultado()
    {
        FiltroCatalogo f;
        QSignalSpy resultado(&f, &FiltroCatalogo::resultadoChanged);
        f.setCargando(true);
        QCOMPARE(f.estado(), FiltroCatalogo::Estado::Cargando);
        f.setEntradas(entradas(kMarcas));
        f.setCargando(false);
        f.setBusqueda(QStringLiteral("peu"));
        // One signal for each of the four setters above. setCargando(false) counts too, although
        // the entries were already in and the status was Ninguno before and after it.
        QCOMPARE(resultado.size(), 4);
        QCOMPARE(nombres(f.filtradas()), QStringList{"Peugeot"});
        f.setBusqueda(QStringLiteral("peu")); // the same text: nothing new
        QCOMPARE(resultado.size(), 4);
    }
};

VELOCARA_TEST_MAIN(TestFiltroCatalogo)

} // namespace tst_filtrocatalogo

#include "tst_filtrocatalogo.moc"
