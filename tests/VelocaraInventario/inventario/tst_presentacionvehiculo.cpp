// How the inventory lists word and colour a vehicle.

#include "ApoyoPruebas.h"
#include "DatosInventario.h"
#include "PresentacionVehiculo.h"
// Data-driven Qt tests that fix the exact Spanish texts, colours and addresses the inventory lists
// show for a vehicle. Most cases build a vehicle from base JSON with a few members replaced, pass
// it to one presentation function and compare the result with a literal; status codes and money
// amounts go in directly. The enum is registered as a metatype so that it can be a column type in
// the test tables, and this is done at global scope because the macro specialises a Qt template.
Q_DECLARE_METATYPE(ColorNombrado)

namespace tst_presentacionvehiculo {

namespace {
// The vehicle of `vehiculoJson` with the members of `extra` merged in.
VehiculoListado con(const QJsonObject &extra, int fotos = 0)
{
    QJsonObject v = vehiculoJson(QStringLiteral("v-1"), QStringLiteral("DISPONIBLE"), fotos);
    // Insertion replaces a whole top-level member and does not merge deeper, so passing
    // "technical" with one key drops whatever else the base had under it.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        v.insert(it.key(), it.value());
    return vehiculoDe(v);
}

QJsonObject foto(const char *id, bool principal, const char *url, const char *miniatura = nullptr)
{
    QJsonObject f{{"id", id}, {"orden", 0}, {"url", url}, {"esPrincipal", principal}};
    // Without a thumbnail the key is left out entirely, rather than stored as an empty string.
    if (miniatura)
        f.insert("thumbnailUrl", miniatura);
    return f;
}
} // namespace

// Qt Test pairs each slot with the one of the same name plus "_data", runs that first and then
// calls the slot once per row. Rename both together, or the fetches find no columns.
class TestPresentacionVehiculo : public QObject
{
    Q_OBJECT

private slots:
    void elEstadoTieneEtiquetaYColor_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<ColorNombrado>("color");
        using C = ColorNombrado;
        QTest::newRow("disponible") << "DISPONIBLE" << "Disponible" << C::verde;
        QTest::newRow("reservado") << "RESERVADO" << "Reservado" << C::naranja;
        QTest::newRow("vendido") << "VENDIDO" << "Vendido" << C::secundario;
        QTest::newRow("en tránsito") << "EN_TRANSITO" << "En tránsito" << C::azul;
        QTest::newRow("mantenimiento") << "MANTENIMIENTO" << "Mantenimiento" << C::rojo;
        QTest::newRow("baja") << "BAJA" << "Baja" << C::rojo;
        // A code outside the known set is shown verbatim in blue, the same colour as EN_TRANSITO.
        // Matching is case-sensitive, so "vendido" in the next row also falls through to this
        // case.
        QTest::newRow("otro código, tal cual") << "EN_SUBASTA" << "EN_SUBASTA" << C::azul;
        QTest::newRow("minúsculas no coinciden") << "vendido" << "vendido" << C::azul;
    }
    void elEstadoTieneEtiquetaYColor()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, etiqueta);
        QFETCH(ColorNombrado, color);
        QCOMPARE(tituloEstado(codigo), etiqueta);
        QCOMPARE(colorEstado(codigo), color);
    }

    void laMiniaturaEsLaDeLaFotoPrincipal_data()
    {
        QTest::addColumn<QJsonArray>("fotos");
        QTest::addColumn<QString>("url");
        // The main photo comes second here, so the flag must win over position.
        QTest::newRow("principal con miniatura")
            << QJsonArray{foto("a", false, "https://x/a.jpg"), foto("b", true, "https://x/b.jpg", "https://x/b-m.jpg")}
            << "https://x/b-m.jpg";
        // The main photo's own full-size address is preferred to another photo's thumbnail.
        QTest::newRow("principal sin miniatura")
            << QJsonArray{foto("a", false, "https://x/a.jpg", "https://x/a-m.jpg"), foto("b", true, "https://x/b.jpg")}
            << "https://x/b.jpg";
        QTest::newRow("sin principal, la primera")
            << QJsonArray{foto("a", false, "https://x/a.jpg", "https://x/a-m.jpg"), foto("b", false, "https://x/b.jpg")}
            << "https://x/a-m.jpg";
        QTest::newRow("sin fotos") << QJsonArray{} << "";
        // The IPv6 bracket is never closed, so QUrl cannot parse the address and the expected text
        // is empty.
        QTest::newRow("dirección que no se lee") << QJsonArray{foto("a", true, "http://[::1")} << "";
    }
    void laMiniaturaEsLaDeLaFotoPrincipal()
    {
        QFETCH(QJsonArray, fotos);
        QFETCH(QString, url);
        const std::optional<QUrl> miniatura = urlMiniatura(con({{"media", QJsonObject{{"fotos", fotos}}}}));
        // A missing URL becomes a null QString, which compares equal to the empty text in the
        // table.
        QCOMPARE(miniatura ? miniatura->toString() : QString(), url);
    }

    void elTituloLlevaElAnioSinSeparador()
    {
        const VehiculoListado v = con({{"year", 2021}});
        QCOMPARE(tituloVehiculo(v), "Nissan Versa 2021");
    }

    void laCuentaDeFotos_data()
    {
        QTest::addColumn<int>("fotos");
        QTest::addColumn<QString>("linea");
        // Spanish uses the plural for zero; only exactly 1 gives "foto".
        QTest::newRow("ninguna, en plural") << 0 << "VC-v-1 \u00B7 0 fotos";
        QTest::newRow("una") << 1 << "VC-v-1 \u00B7 1 foto";
        QTest::newRow("varias") << 8 << "VC-v-1 \u00B7 8 fotos";
    }
    void laCuentaDeFotos()
    {
        QFETCH(int, fotos);
        QFETCH(QString, linea);
        QCOMPARE(lineaFotos(con({}, fotos)), linea);
    }

    void elSubtitulo_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("subtitulo");
        QTest::newRow("sin datos") << QJsonObject{} << "Sin más datos";
        // Fixes the order: trim, kilometres, price, colour. With both prices present the sale
        // price is used, and 279900.50 rounds up to $279,901 because the list shows no cents.
        QTest::newRow("todo")
            << QJsonObject{{"trim", QJsonObject{{"nombre", "Advance"}}},
                           {"technical", QJsonObject{{"kilometraje", 38500}, {"colorExterior", "Rojo"}}},
                           {"pricing", QJsonObject{{"precioLista", "289900.00"}, {"precioVenta", "279900.50"}}}}
            << "Advance \u00B7 38,500 km \u00B7 $279,901 \u00B7 Rojo";
        QTest::newRow("sin precio de venta, el de lista")
            << QJsonObject{{"pricing", QJsonObject{{"precioLista", "1234567.4"}}}} << "$1,234,567";
        QTest::newRow("versión y color vacíos no cuentan")
            << QJsonObject{{"trim", QJsonObject{{"nombre", ""}}}, {"technical", QJsonObject{{"colorExterior", ""}}}}
            << "Sin más datos";
        // Zero is a real reading and is shown, unlike an absent one, which adds nothing to the
        // line.
        QTest::newRow("cero kilómetros") << QJsonObject{{"technical", QJsonObject{{"kilometraje", 0}}}} << "0 km";
    }
    void elSubtitulo()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, subtitulo);
        QCOMPARE(subtituloVehiculo(con(extra)), subtitulo);
    }

    void elTaller_data()
    {
        QTest::addColumn<QJsonObject>("taller");
        QTest::addColumn<QString>("linea");
        const QJsonObject base{{"ordenId", "o"}, {"folio", 1}, {"estado", "EN_REPARACION"}, {"tipo", "REPARACION"},
                               {"queSeHace", "Frenos"}, {"trabajos", QJsonArray{}}};
        QJsonObject conNombre = base;
        conNombre.insert("nombre", "Taller Norte");
        QJsonObject otroEstado = base;
        // An unknown state is shown with each word capitalised, whereas the known EN_REPARACION
        // has its own label with a lower-case second word.
        otroEstado.insert("estado", "EN ESPERA");
        QTest::newRow("con nombre") << conNombre << "En taller: Taller Norte \u00B7 En reparación";
        QTest::newRow("sin nombre") << base << "En taller: sin nombre \u00B7 En reparación";
        QTest::newRow("estado desconocido") << otroEstado << "En taller: sin nombre \u00B7 En Espera";
    }
    void elTaller()
    {
        QFETCH(QJsonObject, taller);
        QFETCH(QString, linea);
        QCOMPARE(lineaTaller(con({{"taller", taller}})), linea);
        // A vehicle with no "taller" member gives an empty line, not the "sin nombre" wording.
        QCOMPARE(lineaTaller(con({})), QString());
    }

    // Exact amounts, rounded half away from zero.
    void elDineroEnPesos_data()
    {
        QTest::addColumn<qint64>("diezmilesimos");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("texto");
        // Amounts are whole ten-thousandths of a peso: 2899000000 / 10000 = 289900.
        QTest::newRow("entero") << qint64(2899000000) << 2 << "$289,900.00";
        // 12350 is 1.235 pesos, exactly half a cent, so it moves away from zero to 1.24.
        QTest::newRow("medio centavo sube") << qint64(12350) << 2 << "$1.24";
        QTest::newRow("sin centavos") << qint64(2799005000) << 0 << "$279,901";
        QTest::newRow("cero") << qint64(0) << 2 << "$0.00";
        QTest::newRow("negativo") << qint64(-12345000) << 2 << "-$1,234.50";
        // -40 is -0.004 pesos; once it rounds to zero the minus sign must go too.
        QTest::newRow("negativo que redondea a cero") << qint64(-40) << 2 << "$0.00";
        // The rounded amount alone exceeds 32 bits, so this row catches any narrowing to int.
        QTest::newRow("miles de millones") << qint64(99999999990000) << 0 << "$9,999,999,999";
    }
    void elDineroEnPesos()
    {
        QFETCH(qint64, diezmilesimos);
        QFETCH(int, decimales);
        QFETCH(QString, texto);
        QCOMPARE(textoMoneda(Decimal::desdeUnidades(diezmilesimos), decimales), texto);
    }
};

VELOCARA_TEST_MAIN(TestPresentacionVehiculo)

} // namespace tst_presentacionvehiculo

#include "tst_presentacionvehiculo.moc"
