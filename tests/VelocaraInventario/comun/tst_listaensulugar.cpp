/*
 * Checks that putting a new list of rows into a ListaEnSuLugar turns the old rows into the new
 * ones with a set number of model signals and never a reset. Rows are written as short strings:
 * filas parses them for the model, and texto reads the model back into the same notation, so a
 * whole list is compared as one string. Each case loads a first list, takes persistent indexes and
 * attaches signal spies, then loads the second list. The spies have to come after the first load,
 * or its signals would be counted too.
 */
#include "ApoyoPruebas.h"
#include "ListaEnSuLugar.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace tst_listaensulugar {

namespace {
// Rows from "id" or "id=valor" words: "a b=2 c".
QList<QVariantMap> filas(const QString &texto)
{
    QList<QVariantMap> r;
    for (const QString &palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList partes = palabra.split(QLatin1Char('='));
        // A word without "=" gets an empty valor, since value(1) gives an empty string past the
        // end; split always yields a first part, so at(0) holds.
        r.append({{QStringLiteral("id"), partes.at(0)}, {QStringLiteral("valor"), partes.value(1)}});
    }
    return r;
}

// The inverse of filas for words parted by single spaces: an empty valor is written as the bare
// id, so "b=" would come back as "b" and fail the comparison.
QString texto(const ListaEnSuLugar &lista)
{
    QStringList r;
    for (int i = 0; i < lista.rowCount(); ++i) {
        const QVariantMap f = lista.data(lista.index(i), ListaEnSuLugar::RolFila).toMap();
        const QString valor = f.value(QStringLiteral("valor")).toString();
        r << (valor.isEmpty() ? f.value(QStringLiteral("id")).toString()
                              : f.value(QStringLiteral("id")).toString() + QLatin1Char('=') + valor);
    }
    return r.join(QLatin1Char(' '));
}

// A persistent index of the first row of each id: the rows that stayed keep theirs.
QHash<QString, QPersistentModelIndex> indices(const ListaEnSuLugar &lista)
{
    QHash<QString, QPersistentModelIndex> r;
    for (int i = 0; i < lista.rowCount(); ++i) {
        const QString id = lista.data(lista.index(i), ListaEnSuLugar::RolId).toString();
        if (!r.contains(id))
            r.insert(id, QPersistentModelIndex(lista.index(i)));
    }
    return r;
}
} // namespace

class TestListaEnSuLugar : public QObject
{
    Q_OBJECT

private slots:
    // From the rows shown to new ones: the result is the new rows, reached
    // with one removal per run of rows gone, one insertion per run of rows
    // that came, a move per row that changed place and a data change per run
    // of rows whose values differ; the rows that stayed keep their index.
    void cambiaSoloLoQueCambio_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<int>("quitas");
        QTest::addColumn<int>("inserciones");
        QTest::addColumn<int>("movidas");
        QTest::addColumn<int>("cambios");
        QTest::newRow("igual") << "a b c" << "a b c" << 0 << 0 << 0 << 0;
        QTest::newRow("una arriba") << "a b c" << "n a b c" << 0 << 1 << 0 << 0;
        QTest::newRow("una en medio, otra cambia") << "a b c" << "a n b=2 c" << 0 << 1 << 0 << 1;
        QTest::newRow("dos seguidas cambian") << "a b c d" << "a b=2 c=2 d" << 0 << 0 << 0 << 1;
        QTest::newRow("dos apartadas cambian") << "a b c d" << "a=2 b c d=2" << 0 << 0 << 0 << 2;
        QTest::newRow("una se va") << "a b c d" << "a c d" << 1 << 0 << 0 << 0;
        // a, c and e have kept rows between them, so they are three runs and take three removals.
        QTest::newRow("dos tramos se van") << "a b c d e" << "b d" << 3 << 0 << 0 << 0;
        QTest::newRow("un tramo llega al final") << "a" << "a x y z" << 0 << 1 << 0 << 0;
        QTest::newRow("de vacía") << "" << "a b" << 0 << 1 << 0 << 0;
        QTest::newRow("a vacía") << "a b" << "" << 1 << 0 << 0 << 0;
        QTest::newRow("todo distinto") << "a b" << "x y z" << 1 << 1 << 0 << 0;
        QTest::newRow("una sube") << "a b c" << "c a b" << 0 << 0 << 1 << 0;
        // Two moves are enough: c goes to the front (c a b), then b goes before a (c b a).
        QTest::newRow("al revés") << "a b c" << "c b a" << 0 << 0 << 2 << 0;
        QTest::newRow("id repetido") << "a a b" << "a b a=2" << 0 << 0 << 1 << 1;
        // The index taken from the first a must stay valid, so the row removed has to be the
        // second a.
        QTest::newRow("repetido de menos") << "a a b" << "a b" << 1 << 0 << 0 << 0;
        // b goes, n comes, d moves to the front and its valor changes from 1 to 2: one signal of
        // each kind.
        QTest::newRow("de todo") << "a b c d=1" << "d=2 n a c" << 1 << 1 << 1 << 1;
    }
    void cambiaSoloLoQueCambio()
    {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QFETCH(int, quitas);
        QFETCH(int, inserciones);
        QFETCH(int, movidas);
        QFETCH(int, cambios);
        ListaEnSuLugar lista;
        // Attached while the list is empty, so both loads are watched; a broken model rule fails
        // the test.
        QAbstractItemModelTester revisor(&lista, QAbstractItemModelTester::FailureReportingMode::QtTest);
        lista.poner(filas(antes));
        QCOMPARE(texto(lista), antes);
        const auto previos = indices(lista);
        QSignalSpy quitadas(&lista, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertadas(&lista, &QAbstractItemModel::rowsInserted);
        QSignalSpy movida(&lista, &QAbstractItemModel::rowsMoved);
        QSignalSpy cambiada(&lista, &QAbstractItemModel::dataChanged);
        QSignalSpy restablecida(&lista, &QAbstractItemModel::modelReset);
        QSignalSpy cantidad(&lista, &ListaEnSuLugar::cantidadChanged);
        lista.poner(filas(despues));
        QCOMPARE(texto(lista), despues);
        QCOMPARE(quitadas.size(), quitas);
        QCOMPARE(insertadas.size(), inserciones);
        QCOMPARE(movida.size(), movidas);
        QCOMPARE(cambiada.size(), cambios);
        QCOMPARE(restablecida.size(), 0);
        // One notice per load, not per step: "a b" to "x y z" removes and inserts yet tells once,
        // and four rows to four tells nothing despite a removal and an insertion between.
        QCOMPARE(cantidad.size(), filas(antes).size() == filas(despues).size() ? 0 : 1);
        // A row kept (not removed and inserted again) still has its index.
        const QStringList quedan = texto(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (auto it = previos.cbegin(); it != previos.cend(); ++it) {
            // Only the part before "=" is compared, so a row whose valor changed still counts as
            // kept.
            const bool sigue = std::any_of(quedan.cbegin(), quedan.cend(), [&](const QString &f) {
                return f.section(QLatin1Char('='), 0, 0) == it.key(); });
            // Checked both ways: an id that left must have lost its index, and one that stayed
            // must not have been removed and inserted anew, which the text comparison alone would
            // miss.
            QVERIFY2(it.value().isValid() == sigue, qPrintable(it.key()));
            if (sigue)
                QCOMPARE(lista.data(it.value(), ListaEnSuLugar::RolId).toString(), it.key());
        }
    }
};

VELOCARA_PRUEBA_SIN_GUI(TestListaEnSuLugar)

} // namespace tst_listaensulugar

#include "tst_listaensulugar.moc"
