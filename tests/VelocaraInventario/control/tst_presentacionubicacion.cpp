// Where a unit is, as the unit lists show it, and the inventory sort menu.

#include "ApoyoPruebas.h"
#include "MenuOrdenInventario.h"
#include "PresentacionUbicacion.h"
// Checks the wording, symbol and colour given to a unit's place, and how the inventory sort menu
// judges and resets its filters. The cases are mostly table rows: a _data method fills typed
// columns, and the method of the same name fetches them and compares. Registering these types as
// metatypes is what lets them travel through the columns, which store values as QVariant. Two
// small builders make the location and filter values. Expected texts are written out in full, so a
// change of wording, separator or time limit shows up as a failed row.
Q_DECLARE_METATYPE(UbicacionTipo)
Q_DECLARE_METATYPE(ColorNombrado)
Q_DECLARE_METATYPE(std::optional<UbicacionInfo>)
Q_DECLARE_METATYPE(FiltrosInventario)
Q_DECLARE_METATYPE(OrdenInventario)

namespace tst_presentacionubicacion {

namespace {
// Arguments left out stay nullopt, which is not the same as an empty string: the second line skips
// a missing text but counts an empty one.
std::optional<UbicacionInfo> en(UbicacionTipo tipo, std::optional<QString> detalle = std::nullopt,
                                 std::optional<QString> llaves = std::nullopt, std::optional<int> minutos = std::nullopt)
{
    UbicacionInfo u;
    u.tipo = tipo;
    u.detalle = std::move(detalle);
    u.llavesTomadasPor = std::move(llaves);
    u.minutosFuera = minutos;
    return u;
}

// Starts from a default FiltrosInventario and sets four fields, so a row names just what differs
// from the usual filter.
FiltrosInventario filtros(OrdenInventario orden, std::optional<UbicacionTipo> ubicacion = std::nullopt,
                          std::optional<QString> piso = std::nullopt, std::optional<QString> asesor = std::nullopt)
{
    FiltrosInventario f;
    f.orden = orden;
    f.ubicacion = ubicacion;
    f.piso = std::move(piso);
    f.asesor = std::move(asesor);
    return f;
}
} // namespace

class TestPresentacionUbicacion : public QObject
{
    Q_OBJECT

private slots:
    void cadaTipoTieneTituloSimboloYColor_data()
    {
        QTest::addColumn<UbicacionTipo>("tipo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("simbolo");
        QTest::addColumn<ColorNombrado>("color");
        using T = UbicacionTipo;
        using C = ColorNombrado;
        QTest::newRow("sucursal") << T::enSucursal << "En sucursal" << "building.2.fill" << C::verde;
        QTest::newRow("prueba") << T::pruebaDeManejo << "En prueba de manejo" << "steeringwheel" << C::azul;
        QTest::newRow("taller") << T::taller << "En taller" << "wrench.and.screwdriver.fill" << C::naranja;
        QTest::newRow("otra sucursal") << T::otraSucursalAgencia << "En otra sucursal / agencia"
                                       << "arrow.triangle.turn.up.right.diamond.fill" << C::morado;
        QTest::newRow("dueño") << T::consignacionDueno << "Consignación / dueño"
                               << "person.crop.circle.badge.checkmark" << C::turquesa;
    }
    // Checks the free functions and the badge against the same row, so the two cannot drift apart
    // for any listed type.
    void cadaTipoTieneTituloSimboloYColor()
    {
        QFETCH(UbicacionTipo, tipo);
        QFETCH(QString, titulo);
        QFETCH(QString, simbolo);
        QFETCH(ColorNombrado, color);
        QCOMPARE(tituloUbicacion(tipo), titulo);
        QCOMPARE(simboloUbicacion(tipo), simbolo);
        QCOMPARE(colorUbicacion(tipo), color);
        const UbicacionBadge badge(en(tipo));
        QCOMPARE(badge.titulo(), titulo);
        QCOMPARE(badge.simbolo(), simbolo);
        QCOMPARE(badge.color(), color);
    }

    // The line is built from the detail, the holder of the keys and the time away, in that order.
    // Being over the limit is a separate result that depends on the type and the minutes.
    void laSegundaLinea_data()
    {
        QTest::addColumn<std::optional<UbicacionInfo>>("ubicacion");
        QTest::addColumn<bool>("tieneLinea");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("excedido");
        using T = UbicacionTipo;
        const QString p = QStringLiteral(" \u00B7 ");
        QTest::newRow("sin ubicación") << std::optional<UbicacionInfo>() << false << QString() << false;
        // The rule holds, but a unit in the branch shows no second line to colour.
        QTest::newRow("en sucursal con datos") << en(T::enSucursal, "Patio", "Ana", 300) << false << QString() << true;
        // All three parts are present: "Taller Norte · Luis · 45 min fuera".
        QTest::newRow("taller completo") << en(T::taller, "Taller Norte", "Luis", 45) << true
                                         << "Taller Norte" + p + "Luis" + p + "45 min fuera" << false;
        // The limit for a test drive includes its own value: 120 minutes is already over, and 119
        // in the next row is not.
        QTest::newRow("prueba 120 min") << en(T::pruebaDeManejo, {}, {}, 120) << true << "2 h fuera" << true;
        // 119 is one hour of 60 plus 59, so both units are written.
        QTest::newRow("prueba 119 min") << en(T::pruebaDeManejo, {}, {}, 119) << true << "1 h 59 min fuera" << false;
        // 3000 / 60 is exactly 50, so the minutes are dropped, and hours are not turned into days.
        // Even this long, a unit with its owner is not marked.
        QTest::newRow("con el dueño nunca se excede") << en(T::consignacionDueno, {}, {}, 3000) << true << "50 h fuera"
                                                      << false;
        // Detail and holder are the same name, which is written once.
        QTest::newRow("el taller tiene las llaves") << en(T::taller, "Taller Norte", "Taller Norte", 45) << true
                                                   << "Taller Norte" + p + "45 min fuera" << false;
        // The separator belongs to the text before it, so it is there even with no minutes to
        // follow.
        QTest::newRow("sin minutos") << en(T::otraSucursalAgencia, "Delicias", "Jorge") << true
                                     << "Delicias" + p + "Jorge" + p << false;
        // Away from the branch the line exists even with nothing to say, so presence and text have
        // to be checked separately.
        QTest::newRow("nada") << en(T::taller) << true << "" << false;
        // Each empty text still brings its separator, giving two in a row, and zero minutes is a
        // value, not a missing time.
        QTest::newRow("textos vacíos cuentan") << en(T::taller, "", "", 0) << true << p + p + "0 min fuera" << false;
        QTest::newRow("60 min") << en(T::taller, {}, {}, 60) << true << "1 h fuera" << false;
        QTest::newRow("61 min") << en(T::taller, {}, {}, 61) << true << "1 h 1 min fuera" << false;
    }
    void laSegundaLinea()
    {
        QFETCH(std::optional<UbicacionInfo>, ubicacion);
        QFETCH(bool, tieneLinea);
        QFETCH(QString, texto);
        QFETCH(bool, excedido);
        const UbicacionBadge badge(ubicacion);
        QCOMPARE(badge.tieneSegundaLinea(), tieneLinea);
        QCOMPARE(badge.segundaLinea(), texto);
        QCOMPARE(badge.excedido(), excedido);
        // The colour follows the over-limit flag alone, even for a unit in the branch whose line
        // is not shown.
        QCOMPARE(badge.colorSegundaLinea(), excedido ? ColorNombrado::rojo : ColorNombrado::secundario);
        // QML reads this map by key name, so the keys are fixed here along with their agreement
        // with the getters.
        const QVariantMap qml = badge.paraQml();
        QCOMPARE(qml.value("segundaLinea").toBool(), tieneLinea);
        QCOMPARE(qml.value("texto").toString(), texto);
        QCOMPARE(qml.value("excedido").toBool(), excedido);
        QCOMPARE(qml.value("titulo").toString(), badge.titulo());
    }

    void elMenuOfreceCincoOrdenes()
    {
        // The order of the list is the order of the menu. fueraPrimero is left out of it, although
        // it has a title in the full list below.
        QCOMPARE(ordenesDelMenu(), (QList<OrdenInventario>{OrdenInventario::masRecientes, OrdenInventario::masAntiguos,
                                                           OrdenInventario::precioMenor, OrdenInventario::precioMayor,
                                                           OrdenInventario::anioNuevo}));
        QStringList titulos;
        for (OrdenInventario o : todasLasOrdenes())
            titulos << tituloOrden(o);
        QCOMPARE(titulos, (QStringList{"Más recientes primero", "Más antiguos primero", "Precio: menor a mayor",
                                       "Precio: mayor a menor", "Año modelo: más nuevo", "Fuera de sucursal primero"}));
    }

    // Only the sort order and the location decide whether filters count as default. Floor and
    // adviser do not, and a reset must keep them.
    void elSimboloYElRestablecer_data()
    {
        QTest::addColumn<FiltrosInventario>("antes");
        QTest::addColumn<bool>("predeterminados");
        QTest::addColumn<FiltrosInventario>("restablecidos");
        using O = OrdenInventario;
        QTest::newRow("predeterminados con piso y asesor")
            << filtros(O::masRecientes, {}, "CONSIGNA", "Ana") << true << filtros(O::masRecientes, {}, "CONSIGNA", "Ana");
        QTest::newRow("precio mayor") << filtros(O::precioMayor) << false << filtros(O::masRecientes);
        // The order is already the default one, so the location by itself makes the filters
        // non-default, and the reset clears it.
        QTest::newRow("ubicación puesta por la lista")
            << filtros(O::masRecientes, UbicacionTipo::taller) << false << filtros(O::masRecientes);
        // Both deciding fields are changed here. The reset puts them back and leaves the floor
        // PISO as it was.
        QTest::newRow("fuera primero, con piso")
            << filtros(O::fueraPrimero, UbicacionTipo::pruebaDeManejo, "PISO") << false
            << filtros(O::masRecientes, {}, "PISO");
    }
    void elSimboloYElRestablecer()
    {
        QFETCH(FiltrosInventario, antes);
        QFETCH(bool, predeterminados);
        QFETCH(FiltrosInventario, restablecidos);
        QCOMPARE(filtrosPredeterminados(antes), predeterminados);
        // The filled variant of the symbol marks a menu that is away from its defaults.
        QCOMPARE(simboloMenuOrden(antes), predeterminados ? "line.3.horizontal.decrease.circle"
                                                          : "line.3.horizontal.decrease.circle.fill");
        QVERIFY(restablecerOrden(antes) == restablecidos);
    }
};

VELOCARA_TEST_MAIN(TestPresentacionUbicacion)

} // namespace tst_presentacionubicacion

#include "tst_presentacionubicacion.moc"
