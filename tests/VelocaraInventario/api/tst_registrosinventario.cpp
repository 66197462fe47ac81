/*
 * Checks inventory records without a server: labels made from codes, minutes written as text,
 * locations read from and written to JSON, equality of QR data, and a listing encoded and decoded
 * again. Unknown codes are treated in two ways. A label falls back to the code itself with its
 * case adjusted, while unknown location text falls back to enSucursal. A location type that is
 * missing or not a string fails the decoding instead.
 */
#include "ApoyoPruebas.h"
#include "VehiculoListado.h"

#include <QGuiApplication>

#include <limits>

namespace tst_registrosinventario {

class TestRegistrosInventario : public QObject
{
    Q_OBJECT

private slots:
    // Known codes have fixed labels; the others are shown with a capital first and the rest in
    // lower case.
    void etiquetaDelEstadoDelTaller_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("etiqueta");
        QTest::newRow("recibido") << "RECIBIDO" << "Recibido";
        QTest::newRow("diagnóstico") << "DIAGNOSTICO" << "En diagnóstico";
        QTest::newRow("autorización") << "ESPERANDO_AUTORIZACION" << "Esperando autorización";
        QTest::newRow("reparación") << "EN_REPARACION" << "En reparación";
        QTest::newRow("listo") << "LISTO" << "Listo para entrega";
        QTest::newRow("entregado") << "ENTREGADO" << "Entregado";
        QTest::newRow("guion bajo no separa") << "EN_TRANSITO" << "En_transito";
        // listo misses the exact match with LISTO, so it gets the fallback Listo and not "Listo
        // para entrega".
        QTest::newRow("compara exacto") << "listo" << "Listo";
        QTest::newRow("vacío") << "" << "";
    }
    void etiquetaDelEstadoDelTaller()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, etiqueta);
        TallerInfo t;
        t.estado = codigo;
        QCOMPARE(t.estadoEtiqueta(), etiqueta);
    }

    // Types without a fixed label have each word capitalised. Spaces, tabs and line breaks
    // separate words and are kept as they were, and accented letters change case too: ÁGIL gives
    // Ágil.
    void etiquetaDelTipoDeOrden_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("etiqueta");
        QTest::newRow("garantía") << "GARANTIA" << "Garantía";
        QTest::newRow("servicio") << "SERVICIO" << "Servicio / mantenimiento";
        QTest::newRow("reparación") << "REPARACION" << "Reparación";
        QTest::newRow("preparación") << "PREPARACION" << "Preparación de seminuevo";
        QTest::newRow("otro") << "MANTENIMIENTO" << "Mantenimiento";
        QTest::newRow("dos palabras") << "HOJALATERIA y PINTURA" << "Hojalateria Y Pintura";
        QTest::newRow("tabulador y salto") << "uno\tDOS\ntres" << "Uno\tDos\nTres";
        QTest::newRow("acentos") << "ÉXITO ÁGIL" << "Éxito Ágil";
        QTest::newRow("vacío") << "" << "";
    }
    void etiquetaDelTipoDeOrden()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, etiqueta);
        TallerInfo t;
        t.tipo = codigo;
        QCOMPARE(t.tipoEtiqueta(), etiqueta);
        // The static form takes a bare code and must agree with the member.
        QCOMPARE(TallerInfo::etiquetaDeTipo(codigo), etiqueta);
    }

    // A part that is zero is left out, except that 0 itself reads "0 min": 125 is 2 h 5 min, and
    // 60 is 1 h. Hours are the largest unit, so 1440 gives 24 h.
    void textoMinutos_data()
    {
        QTest::addColumn<int>("minutos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << 0 << "0 min";
        QTest::newRow("45") << 45 << "45 min";
        QTest::newRow("59") << 59 << "59 min";
        QTest::newRow("60") << 60 << "1 h";
        QTest::newRow("61") << 61 << "1 h 1 min";
        QTest::newRow("125") << 125 << "2 h 5 min";
        QTest::newRow("1440") << 1440 << "24 h";
        // A negative span carries its sign once, in front.
        QTest::newRow("-45") << -45 << "-45 min";
        QTest::newRow("-60") << -60 << "-1 h";
        QTest::newRow("-61") << -61 << "-1 h 1 min";
        // 2147483648 minutes are 35791394 h, which take up 2147483640, plus 8 min. This value has
        // no positive counterpart in int, so its sign cannot be dropped by negating it as an int.
        QTest::newRow("mínimo de int") << std::numeric_limits<int>::min() << "-35791394 h 8 min";
    }
    void textoMinutos()
    {
        QFETCH(int, minutos);
        QFETCH(QString, texto);
        QCOMPARE(UbicacionInfo::textoMinutos(minutos), texto);
    }

    // Text that matches no code, whether lower case, padded or empty, becomes enSucursal, so a new
    // code does not break the reply. A value of another JSON type is an error, null included.
    void tipoDeUbicacion_data()
    {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<int>("esperado"); // -1: the reply fails
        QTest::newRow("en sucursal") << QByteArray("\"EN_SUCURSAL\"") << int(UbicacionTipo::enSucursal);
        QTest::newRow("prueba de manejo") << QByteArray("\"PRUEBA_DE_MANEJO\"") << int(UbicacionTipo::pruebaDeManejo);
        QTest::newRow("taller") << QByteArray("\"TALLER\"") << int(UbicacionTipo::taller);
        QTest::newRow("otra sucursal") << QByteArray("\"OTRA_SUCURSAL_AGENCIA\"") << int(UbicacionTipo::otraSucursalAgencia);
        QTest::newRow("con el dueño") << QByteArray("\"CONSIGNACION_DUENO\"") << int(UbicacionTipo::consignacionDueno);
        QTest::newRow("minúsculas") << QByteArray("\"taller\"") << int(UbicacionTipo::enSucursal);
        QTest::newRow("desconocido") << QByteArray("\"EN_TRANSITO\"") << int(UbicacionTipo::enSucursal);
        QTest::newRow("con espacios") << QByteArray("\" TALLER\"") << int(UbicacionTipo::enSucursal);
        QTest::newRow("vacío") << QByteArray("\"\"") << int(UbicacionTipo::enSucursal);
        QTest::newRow("null") << QByteArray("null") << -1;
        QTest::newRow("número") << QByteArray("3") << -1;
        QTest::newRow("objeto") << QByteArray("{}") << -1;
    }
    void tipoDeUbicacion()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(int, esperado);
        // The row brings raw JSON with its own quotes, so null, 3 and {} fit here as well as
        // strings.
        const QByteArray json = "{\"tipo\":" + tipo + "}";
        if (esperado < 0) {
            QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<UbicacionInfo>(json));
        } else {
            const auto u = codec::decodificar<UbicacionInfo>(json);
            QCOMPARE(int(u.tipo), esperado);
        }
    }

    // The fallback covers unknown text, not a missing key: tipo is required.
    void ubicacionSinTipoFalla()
    {
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<UbicacionInfo>(R"({"detalle":"Bodega"})"));
    }

    // Pins the size and both ends of the list, so adding a location to it means updating this
    // test.
    void codigosDeUbicacion()
    {
        const QList<UbicacionTipo> todas = todasLasUbicaciones();
        QCOMPARE(todas.size(), 5);
        QCOMPARE(todas.first(), UbicacionTipo::enSucursal);
        QCOMPARE(todas.last(), UbicacionTipo::consignacionDueno);
        QCOMPARE(codigoUbicacion(UbicacionTipo::otraSucursalAgencia), "OTRA_SUCURSAL_AGENCIA");
        // Encodes as its code.
        UbicacionInfo u;
        u.tipo = UbicacionTipo::pruebaDeManejo;
        u.minutosFuera = 30;
        // The exact comparison also shows that members without a value are left out. The
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(codec::aJson(u).toObject(), (QJsonObject{{"tipo", "PRUEBA_DE_MANEJO"}, {"minutosFuera", 30}}));
    }

    void igualdadDeLaEtiqueta()
    {
        QrInfo a{QStringLiteral("tk"), QStringLiteral("https://velocara.mx/u?t=tk"), std::nullopt};
        QrInfo b = a;
        QCOMPARE(a, b);
        b.programadoEn = QDateTime(QDate(2026, 2, 20), QTime(18, 0), Qt::UTC);
        QVERIFY(a != b);
        // 12:00 at six hours behind UTC is 18:00 UTC, the instant that b holds.
        a.programadoEn = QDateTime(QDate(2026, 2, 20), QTime(12, 0), Qt::OffsetFromUTC, -6 * 3600);
        QCOMPARE(a, b); // the same instant
        b.url += QLatin1Char('x');
        QVERIFY(a != b);
    }

    void listadoCodificaConLasMismasClaves()
    {
        VehiculoListado v;
        v.id = QStringLiteral("veh-1");
        v.ref = QStringLiteral("VC-1");
        v.brand.nombre = QStringLiteral("Nissan");
        v.model.nombre = QStringLiteral("Versa");
        v.year = 2020;
        v.status.estado = QStringLiteral("DISPONIBLE");
        PrecioInfo precio;
        precio.precioLista = QStringLiteral("289900.00");
        v.pricing = precio;
        const QJsonObject o = codec::aJson(v).toObject();
        // The count fits the seven members filled in above plus media, which is written even
        // though its list is empty.
        QCOMPARE(o.keys().size(), 8); // optional members without value are left out
        QCOMPARE(o.value("media").toObject(), (QJsonObject{{"fotos", QJsonArray{}}}));
        // The price stays text, so its two decimals survive.
        QCOMPARE(o.value("pricing").toObject(), (QJsonObject{{"precioLista", "289900.00"}}));
        // What is written must read back equal, so a key renamed in the encoder or the decoder
        // alone would fail here.
        QCOMPARE(codec::decodificar<VehiculoListado>(codec::codificar(v)), v);
    }
};

VELOCARA_TEST_MAIN(TestRegistrosInventario)

} // namespace tst_registrosinventario

#include "tst_registrosinventario.moc"
