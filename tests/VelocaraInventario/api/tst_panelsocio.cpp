/*
 * Checks how a partner's panel and notices are decoded from JSON, with no server involved. One
 * test reads a stored panel and compares its values; the table tests start from stored fixtures,
 * change or remove members by path, and mostly ask whether decoding succeeds. Together the
 * accepted and rejected rows mark out what may be absent, null or unknown and what fails the whole
 * reply. The rows depend on the fixtures' layout, since they name paths such as unidades/0/ficha.
 */
#include "ApoyoPruebas.h"
#include "CambiosJson.h"
#include "PanelSocio.h"

#include <QGuiApplication>
#include <QTimeZone>

namespace tst_panelsocio {

using cambios_json::con;
using cambios_json::sin;

namespace {
// The folder macro has to expand to a string literal, because it is joined to the "/datos/"
// literal at compile time.
QByteArray fixture(const char *nombre)
{
    return cambios_json::leerArchivo(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/") + QLatin1String(nombre));
}

// Meant for literals that parse, since the result is dereferenced at once. Amounts are given as
// text so that no binary rounding enters the expected value.
Decimal pesos(const char *texto)
{
    return *Decimal::desdeTexto(QString::fromLatin1(texto));
}

QDateTime utc(int anio, int mes, int dia, int hora, int minuto, int ms = 0)
{
    return QDateTime(QDate(anio, mes, dia), QTime(hora, minuto, 0, ms), QTimeZone::utc());
}
} // namespace

class TestPanelSocio : public QObject
{
    Q_OBJECT
private slots:
    // The two units cover opposite cases: the first is unsold, with a ficha and an offer price but
    // no sale data; the second is sold and has neither. Both use the same type, so readers of a
    // Unidad must test its optionals first.
    void decodificaUnPanelCompleto()
    {
        const auto p = codec::decodificar<PanelSocio>(fixture("panel_socio.json"));
        QCOMPARE(p.socio.empresa, "Velocara Chihuahua");
        QCOMPARE(p.resumen.enInventario, 2);
        QCOMPARE(Decimal(p.resumen.invertidoEnInventario), pesos("512300.50"));
        QCOMPARE(Decimal(p.resumen.totalGastos), pesos("6350.75"));
        QCOMPARE(p.resumen.diasPromedioParaVender, 38);
        QCOMPARE(p.porMes.size(), 1);
        // The id joins year and month without zero padding, so March 2025 is 2025-3.
        QCOMPARE(p.porMes[0].id(), "2025-3");
        QCOMPARE(p.porVendedor[0].nombre, "Luis Fernández");

        const PanelSocio::Unidad &enVenta = p.unidades[0];
        QVERIFY(enVenta.ficha);
        QCOMPARE(enVenta.ficha->ubicacion, "EN_SUCURSAL");
        QCOMPARE(enVenta.ficha->vistas, 412);
        QCOMPARE(enVenta.ficha->fotos.size(), 2);
        QCOMPARE(enVenta.ficha->fotos[1].miniatura, QUrl(QStringLiteral("https://cdn.velocara.mx/veh-001/2_t.jpg")));
        QCOMPARE(enVenta.precioOferta, codec::Monto(pesos("279900.50")));
        QVERIFY(!enVenta.leCorresponde);
        QVERIFY(!enVenta.comision);
        QVERIFY(!enVenta.precioVenta && !enVenta.fechaVenta && !enVenta.ganancia);
        QCOMPARE(enVenta.gananciaEstimada, codec::Monto(pesos("26050.50")));
        QCOMPARE(enVenta.faltan, QStringList{"Comisión"});
        QCOMPARE(enVenta.gastos[0].fecha, utc(2025, 3, 10, 16, 20));

        const PanelSocio::Unidad &vendida = p.unidades[1];
        QVERIFY(!vendida.ficha);
        QVERIFY(!vendida.precioLista && !vendida.precioOferta && !vendida.vin);
        QCOMPARE(vendida.estado, "VENDIDO");
        QCOMPARE(vendida.fechaVenta, utc(2025, 3, 12, 19, 0));
        QCOMPARE(vendida.gastos[1].categoria, "REFACCIONES"); // codes outside the usual list are kept
        QCOMPARE(vendida.gastos[1].fecha, utc(2025, 2, 22, 17, 0, 250));
        QCOMPARE(Decimal(vendida.totalGastos), pesos("6350.75"));
        QVERIFY(vendida.faltan.isEmpty());

        QCOMPARE(p.analisis.marca[0].rendimientoPct, 16.29);
        QVERIFY(!p.analisis.modelo[0].rendimientoPct);
        QVERIFY(!p.analisis.anio[0].diasPromedio);
        QVERIFY(p.analisis.tiempo.isEmpty());
        QCOMPARE(p.gastosPorCategoria[2].id(), "REFACCIONES");

        QCOMPARE(Decimal(p.cuenta.corresponde), pesos("229299.25"));
        QCOMPARE(Decimal(p.cuenta.pagado), pesos("150000"));
        QCOMPARE(p.cuenta.movimientos.size(), 2);
        QCOMPARE(p.cuenta.movimientos[0].tipo, "VENTA");
        QVERIFY(!p.cuenta.movimientos[0].registradoPor);
        QCOMPARE(p.cuenta.movimientos[1].registradoPor, QStringLiteral("SOCIO"));
        // Agrees with the totals above: 229299.25 due less 150000 paid leaves 79299.25 after the
        // last movement.
        QCOMPARE(Decimal(p.cuenta.movimientos[1].saldo), pesos("79299.25"));
    }

    void dineroExactoAunqueLlegueComoNumero()
    {
        // 0.1 + 0.2 is not 0.3 in binary; the amounts read are exact decimals.
        const auto g = codec::decodificar<PanelSocio::GastoCategoria>(R"({"categoria":"OTRO","monto":0.1})");
        const auto h = codec::decodificar<PanelSocio::GastoCategoria>(R"({"categoria":"OTRO","monto":0.2})");
        // sumar yields an optional, hence the wrapped expected value. With doubles the sum would
        // be 0.30000000000000004.
        QCOMPARE(Decimal(g.monto).sumar(Decimal(h.monto)), std::optional<Decimal>(pesos("0.3")));
    }

    // Each row must decode. Paths are made of keys and array positions, so unidades/0/ficha
    // belongs to the first unit. Unknown codes and extra keys do not fail the panel, and the
    // averages may be null or absent.
    void panelAceptado_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray base = fixture("panel_socio.json");
        QTest::newRow("porMes vacío") << con(base, "porMes", "[]");
        // The calls nest because each returns the edited JSON: ficha becomes null first, then the
        // three prices are removed.
        QTest::newRow("unidad con ficha null y sin precios")
            << sin(sin(sin(con(base, "unidades/0/ficha", "null"), "unidades/0/precioLista"), "unidades/0/precioOferta"),
                   "unidades/0/precioPublicado");
        QTest::newRow("días promedio para vender null") << con(base, "resumen/diasPromedioParaVender", "null");
        QTest::newRow("días promedio para vender ausente") << sin(base, "resumen/diasPromedioParaVender");
        QTest::newRow("rendimiento ausente") << sin(base, "analisis/marca/0/rendimientoPct");
        QTest::newRow("días promedio null") << con(base, "analisis/marca/0/diasPromedio", "null");
        QTest::newRow("estado desconocido") << con(base, "unidades/0/estado", "\"APARTADO_WEB\"");
        QTest::newRow("ubicación desconocida") << con(base, "unidades/0/ficha/ubicacion", "\"PATIO_TRASERO\"");
        QTest::newRow("tipo de movimiento desconocido") << con(base, "cuenta/movimientos/0/tipo", "\"AJUSTE\"");
        QTest::newRow("fecha sin fracción") << con(base, "unidades/1/fechaVenta", "\"2025-03-12T19:00:00Z\"");
        // Six digits of fraction are accepted, though QDateTime holds no more than milliseconds.
        QTest::newRow("fecha con fracción") << con(base, "unidades/1/fechaVenta", "\"2025-03-12T19:00:00.123456Z\"");
        QTest::newRow("claves de más") << con(base, "socio/telefono", "\"6141234567\"");
        QTest::newRow("saldo negativo") << con(base, "cuenta/saldo", "-1500.5");
        // A relative address still counts as a URL, unlike the empty and spaced ones in
        // panelRechazado_data.
        QTest::newRow("foto con dirección relativa") << con(base, "unidades/0/ficha/fotos/0/url", "\"fotos/1.jpg\"");
    }
    void panelAceptado()
    {
        QFETCH(QByteArray, json);
        // Passing means nothing was thrown. The catch is there to put the codec's own detail in
        // the report.
        try {
            codec::decodificar<PanelSocio>(json);
        } catch (const codec::Error &e) {
            QFAIL(qPrintable(e.detalle()));
        }
    }

    // One bad value deep in a list is enough to fail the whole panel. An optional member may be
    // absent or null but not of the wrong type: precioLista as text is refused here, while
    // panelAceptado_data removes it.
    void panelRechazado_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray base = fixture("panel_socio.json");
        QTest::newRow("sin porMes") << sin(base, "porMes");
        QTest::newRow("sin cuenta") << sin(base, "cuenta");
        QTest::newRow("socio sin empresa") << sin(base, "socio/empresa");
        QTest::newRow("unidad sin faltan") << sin(base, "unidades/1/faltan");
        QTest::newRow("unidad con id null") << con(base, "unidades/0/id", "null");
        QTest::newRow("ficha sin vistas") << sin(base, "unidades/0/ficha/vistas");
        // Money has to arrive as a JSON number, even when the text would read as an amount.
        QTest::newRow("dinero en texto") << con(base, "resumen/totalVentas", "\"245000.00\"");
        QTest::newRow("precio opcional en texto") << con(base, "unidades/0/precioLista", "\"289900\"");
        QTest::newRow("gasto con monto en texto") << con(base, "unidades/0/gastos/0/monto", "\"3850\"");
        QTest::newRow("entero con fracción") << con(base, "resumen/vendidas", "1.5");
        QTest::newRow("fecha sin hora") << con(base, "unidades/1/fechaVenta", "\"2025-03-12\"");
        // Without a zone the instant would be ambiguous, so the date is refused rather than read
        // as local time or UTC.
        QTest::newRow("fecha de gasto sin zona") << con(base, "unidades/0/gastos/0/fecha", "\"2025-03-10T16:20:00\"");
        QTest::newRow("foto con dirección vacía") << con(base, "unidades/0/ficha/fotos/1/url", "\"\"");
        // A raw space is refused, not turned into %20.
        QTest::newRow("foto con espacios en la dirección")
            << con(base, "unidades/0/ficha/fotos/1/miniatura", "\"https://cdn.velocara.mx/mi foto.jpg\"");
        QTest::newRow("un movimiento malo") << sin(base, "cuenta/movimientos/1/saldo");
        QTest::newRow("una categoría de gasto mala") << con(base, "gastosPorCategoria/1/monto", "null");
        QTest::newRow("análisis sin vendedor") << sin(base, "analisis/vendedor");
        QTest::newRow("rendimiento en texto") << con(base, "analisis/marca/0/rendimientoPct", "\"16.29\"");
    }
    void panelRechazado()
    {
        QFETCH(QByteArray, json);
        // A different exception type would fail the row, so codec::Error is the one callers can
        // expect for these inputs.
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<PanelSocio>(json));
    }

    // Accepted and rejected replies share one table, split by valido. An unknown tipo passes, but
    // a bad date or a numeric vehiculoId in one notice fails the whole reply.
    void avisos_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valido");
        const QByteArray base = fixture("avisos_socio.json");
        QTest::newRow("completos") << base << true;
        QTest::newRow("sin leer 0 y lista vacía") << QByteArray(R"({"sinLeer":0,"avisos":[]})") << true;
        QTest::newRow("tipo desconocido") << con(base, "avisos/0/tipo", "\"ajuste\"") << true;
        QTest::newRow("sin sinLeer") << sin(base, "sinLeer") << false;
        QTest::newRow("aviso sin cuerpo") << sin(base, "avisos/1/cuerpo") << false;
        QTest::newRow("leído con fecha mala") << con(base, "avisos/1/leidoEn", "\"ayer\"") << false;
        QTest::newRow("vehículo numérico") << con(base, "avisos/0/vehiculoId", "7") << false;
    }
    void avisos()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valido);
        if (valido) {
            const auto a = codec::decodificar<AvisosSocio>(json);
            // Holds for the rows marked valid, not as a rule of the format: a list of notices that
            // have all been read would have sinLeer 0 and not be empty, so such a row would need
            // another check.
            QCOMPARE(a.avisos.isEmpty(), a.sinLeer == 0);
        } else {
            QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<AvisosSocio>(json));
        }
    }
};

VELOCARA_TEST_MAIN(TestPanelSocio)

} // namespace tst_panelsocio

#include "tst_panelsocio.moc"
