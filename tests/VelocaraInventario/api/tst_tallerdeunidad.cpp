/*
 * Checks how a unit's workshop history is fetched and decoded, and the values its types derive:
 * the label of an order type and the id of a status change. Fetch tests register a reply on the
 * test server, wait for obtenerTallerDeUnidad and inspect the result or the error. The other tests
 * build or decode the types directly, without a server. Replies are strict about structure: one
 * malformed order must fail the whole list.
 */
#include "ApoyoPruebas.h"
#include "ComprobacionesApi.h"
#include "TallerDeUnidad.h"

#include <QGuiApplication>

namespace tst_tallerdeunidad {

namespace {
// Base for the failure rows, most of which change one member of it. It must itself stay decodable,
// or those rows would pass for the wrong reason.
const QByteArray kOrden = R"({"id":"ot-1","folio":7,"tipo":"SERVICIO","estado":"RECIBIDO","estadoEtiqueta":"Recibido",
    "queSeHace":"Servicio de 60 mil","trabajos":[],"historial":[],"fotos":[]})";

// Puts the unchanged kOrden first and the given order second, so a failure shows that a good order
// does not save a reply containing a bad one.
QByteArray conOrden(const QByteArray &orden)
{
    return R"({"ordenes":[)" + kOrden + "," + orden + "]}";
}

// Seconds and milliseconds may be left out: utc(2026, 2, 12, 23, 30, 0, 500) is 23:30:00.500 UTC.
QDateTime utc(int a, int m, int d, int h, int min, int s = 0, int ms = 0)
{
    return QDateTime(QDate(a, m, d), QTime(h, min, s, ms), Qt::UTC);
}
} // namespace

class TestTallerDeUnidad : public QObject
{
    Q_OBJECT
private slots:
    void leeElHistorialDeTaller()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-012/taller"),
                              RespuestaPrueba::json(fixture(QStringLiteral("taller_unidad.json"))));

        const TallerDeUnidad t = esperar(obtenerTallerDeUnidad(*banco.cliente, QStringLiteral("veh-012")));
        QCOMPARE(t.ordenes.size(), 2);

        const OrdenDeTaller &o = t.ordenes[0];
        QCOMPARE(o.id, QStringLiteral("ot-5531"));
        QCOMPARE(o.folio, 1187);
        QCOMPARE(o.taller, std::optional<QString>(QStringLiteral("Taller Velocara Centro")));
        // tipoEtiqueta() is worked out from tipo, whereas estadoEtiqueta below is a plain field
        // taken from the reply.
        QCOMPARE(o.tipoEtiqueta(), QStringLiteral("Preparación de seminuevo"));
        QCOMPARE(o.estado, QStringLiteral("LISTO"));
        QCOMPARE(o.estadoEtiqueta, QStringLiteral("Listo para entrega"));
        QCOMPARE(o.queSeHace, QStringLiteral("Preparación de seminuevo: afinación, balatas y pulido"));
        QCOMPARE(o.diagnostico, std::optional<QString>(QStringLiteral("Balatas delanteras al 20 %")));
        QCOMPARE(o.trabajosRealizados, std::optional<QString>(QStringLiteral("Se cambiaron balatas y se afinó")));
        QCOMPARE(o.trabajos, (QList<QString>{"Balatas delanteras", "Afinación mayor", "Pulido"}));
        QCOMPARE(o.entradaEn, std::optional(utc(2026, 2, 10, 16, 0)));
        // The half second must survive decoding, because the id of a status change shows fractions
        // of a second too.
        QCOMPARE(o.listoEn, std::optional(utc(2026, 2, 12, 23, 30, 0, 500)));
        QVERIFY(!o.entregadoEn);
        QCOMPARE(o.historial.size(), 3);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(o.historial[1], (CambioDeEstado{"EN_REPARACION", "En reparación", utc(2026, 2, 11, 15, 20)}));
        QCOMPARE(o.fotos.size(), 2);
        QCOMPARE(o.fotos[0], (FotoDeTaller{"ft-1", "frente", "llegada", utc(2026, 2, 10, 16, 5),
                                           QStringLiteral("Luis Ortega"), "https://cdn.velocara.mx/taller/ft-1.jpg"}));
        // An address that is no URL arrives unchanged.
        QCOMPARE(o.fotos[1].url, QStringLiteral("fotos sin subir"));
        QVERIFY(!o.fotos[1].subidaPor);

        // The second order covers the optional members: when they hold no value the order still
        // decodes, with empty optionals and empty lists.
        const OrdenDeTaller &minima = t.ordenes[1];
        QVERIFY(!minima.taller && !minima.diagnostico && !minima.trabajosRealizados);
        QVERIFY(!minima.entradaEn && !minima.listoEn && !minima.entregadoEn);
        QVERIFY(minima.trabajos.isEmpty() && minima.historial.isEmpty() && minima.fotos.isEmpty());
        QCOMPARE(minima.tipoEtiqueta(), QStringLiteral("Garantía"));

        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/inventory/veh-012/taller"));
        QCOMPARE(p.query, QString());
        verificarClaves(p, true);
    }

    // An empty list is a valid answer, unlike a reply with no ordenes member, which the next table
    // expects to fail.
    void sinOrdenesNoHayHistorial()
    {
        QVERIFY(codec::decodificar<TallerDeUnidad>(R"({"ordenes":[]})").ordenes.isEmpty());
    }

    void unaOrdenMalaTumbaLaRespuesta_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        const QByteArray &o = kOrden;
        QTest::newRow("sin ordenes") << QByteArray("{}");
        QTest::newRow("sin historial") << conOrden(cambios_json::con(o, "historial", nullptr));
        QTest::newRow("sin fotos") << conOrden(cambios_json::con(o, "fotos", nullptr));
        QTest::newRow("sin trabajos") << conOrden(cambios_json::con(o, "trabajos", nullptr));
        QTest::newRow("folio como texto") << conOrden(cambios_json::con(o, "folio", "\"7\""));
        QTest::newRow("tipo null") << conOrden(cambios_json::con(o, "tipo", "null"));
        // A date alone is not accepted where a moment is expected. entradaEn may be absent, but if
        // present it must be readable.
        QTest::newRow("entrada con fecha sin hora") << conOrden(cambios_json::con(o, "entradaEn", "\"2026-02-10\""));
        QTest::newRow("cambio sin fecha")
            << conOrden(cambios_json::con(o, "historial", R"([{"estado":"LISTO","etiqueta":"Listo"}])"));
        QTest::newRow("cambio con fecha ilegible")
            << conOrden(cambios_json::con(o, "historial", R"([{"estado":"LISTO","etiqueta":"Listo","en":"ayer"}])"));
        QTest::newRow("foto sin url")
            << conOrden(cambios_json::con(o, "fotos",
                                   R"([{"id":"f","categoria":"c","grupo":"llegada","fecha":"2026-02-10T16:05:00Z"}])"));
        // One number among the texts is enough to fail; it is neither skipped nor converted to
        // "2".
        QTest::newRow("trabajo que no es texto") << conOrden(cambios_json::con(o, "trabajos", R"(["Balatas", 2])"));
    }
    void unaOrdenMalaTumbaLaRespuesta()
    {
        QFETCH(QByteArray, respuesta);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1/taller"), RespuestaPrueba::json(respuesta));
        QCOMPARE(esperarAPIError(obtenerTallerDeUnidad(*banco.cliente, QStringLiteral("veh-1"))).tipo(),
                 APIError::Tipo::DecodingError);
    }

    // The four codes with fixed labels come first. Other values have each word's first letter put
    // in upper case and the rest in lower case.
    void etiquetaDelTipoDeOrden_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("etiqueta");
        QTest::newRow("garantía") << "GARANTIA" << "Garantía";
        QTest::newRow("servicio") << "SERVICIO" << "Servicio / mantenimiento";
        QTest::newRow("reparación") << "REPARACION" << "Reparación";
        QTest::newRow("preparación") << "PREPARACION" << "Preparación de seminuevo";
        // The lookup is case-sensitive, so this misses the table and gets the general rule, which
        // adds no accent: Garantia, not Garantía.
        QTest::newRow("código de la tabla en minúsculas") << "garantia" << "Garantia";
        QTest::newRow("fuera de la tabla") << "MANTENIMIENTO" << "Mantenimiento";
        // Only white space starts a new word, so the letter after the underscore stays in lower
        // case. The rows below show that tabs, line breaks and double spaces are kept as they are.
        QTest::newRow("guion bajo no separa") << "EN_TRANSITO" << "En_transito";
        QTest::newRow("dos palabras") << "HOJALATERIA PINTURA" << "Hojalateria Pintura";
        QTest::newRow("tabulador y salto separan") << "uno\tDOS\ntres" << "Uno\tDos\nTres";
        QTest::newRow("espacios repetidos se conservan") << "a  B" << "A  B";
        QTest::newRow("vacío") << "" << "";
    }
    void etiquetaDelTipoDeOrden()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, etiqueta);
        OrdenDeTaller o;
        o.tipo = tipo;
        QCOMPARE(o.tipoEtiqueta(), etiqueta);
    }

    void identidadDeUnCambioDeEstado_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QDateTime>("en");
        QTest::addColumn<QString>("id");
        // The id is the status, a hyphen and the seconds since 1970 in UTC, with no decimals when
        // the second is whole.
        QTest::newRow("segundos enteros") << "LISTO" << utc(2026, 1, 1, 0, 0) << "LISTO-1767225600";
        // 250 milliseconds appear as .25, without a trailing zero.
        QTest::newRow("con milisegundos") << "LISTO" << utc(2026, 1, 1, 0, 0, 0, 250) << "LISTO-1767225600.25";
        // Half a second before 1970 is -0.5, so its minus sign follows the separating hyphen.
        QTest::newRow("antes de 1970") << "RECIBIDO" << utc(1969, 12, 31, 23, 59, 59, 500) << "RECIBIDO--0.5";
    }
    void identidadDeUnCambioDeEstado()
    {
        QFETCH(QString, estado);
        QFETCH(QDateTime, en);
        QFETCH(QString, id);
        QCOMPARE((CambioDeEstado{estado, QStringLiteral("x"), en}).id(), id);
    }

    // Status and label are equal and the moments lie one day apart, so the ids must differ by
    // 86400 seconds. Without the time in the id, a status reached twice would produce duplicates.
    void mismoEstadoEnOtroMomentoEsOtroCambio()
    {
        const CambioDeEstado a{"LISTO", "Listo", utc(2026, 2, 12, 10, 0)};
        const CambioDeEstado b{"LISTO", "Listo", utc(2026, 2, 13, 10, 0)};
        QVERIFY(a.id() != b.id());
    }
};

VELOCARA_TEST_MAIN(TestTallerDeUnidad)

} // namespace tst_tallerdeunidad

#include "tst_tallerdeunidad.moc"
