/*
 * Checks how appointment JSON becomes Cita, DisponibilidadCitas and DocumentosConsigna values, how
 * a consignment request is written back to JSON, and how the day and hour helpers format text.
 * Most decoding cases load a good document with fixture and alter one member through con or sin,
 * so a rejected row points at a single cause. A slot ending in _data fills the table for the slot
 * of the same name, which then runs once per row. Tests that depend on the local zone hold a
 * ZonaHoraria while they call the helpers, because the zone is state shared by the whole process.
 */
#include "ApoyoPruebas.h"
#include "CambiosJson.h"
#include "Cita.h"

#include <QGuiApplication>
#include <QTimeZone>

#include <ctime>
// QTest stores table cells as QVariant, so the enum must be a known metatype before addColumn and
// QFETCH use it. The macro has to stand at global scope, which is why it comes before the
// namespace.
Q_DECLARE_METATYPE(TipoCita)

namespace tst_cita {

using cambios_json::con;
using cambios_json::sin;

namespace {
QByteArray fixture(const char *nombre)
{
    return cambios_json::leerArchivo(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/") + QLatin1String(nombre));
}

// Months and days count from 1, as in QDate. The zone is given explicitly so that expected
// instants do not move with the TZ of the machine running the tests.
QDateTime utc(int anio, int mes, int dia, int hora, int minuto, int ms = 0)
{
    return QDateTime(QDate(anio, mes, dia), QTime(hora, minuto, 0, ms), QTimeZone::utc());
}

// Runs the rest of a test in another time zone of this process.
class ZonaHoraria
{
public:
    // Both members read the environment in the initializer list, before the body overwrites TZ;
    // read later, they would save the new zone instead of the old one.
    explicit ZonaHoraria(const QByteArray &zona) : m_anterior(qgetenv("TZ")), m_tenia(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zona);
        // The C runtime keeps its own copy of the zone rules, so changing the variable must be
        // followed by tzset.
        tzset();
    }
    // Runs also when a failed QCOMPARE or QVERIFY returns early from the slot, so the next test
    // starts in the earlier zone.
    ~ZonaHoraria()
    {
        if (m_tenia)
            qputenv("TZ", m_anterior);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_anterior;
    // qgetenv gives an empty array both for an unset variable and for an empty one; this flag
    // tells them apart, so the destructor knows whether to restore or to remove TZ.
    bool m_tenia;
};

// Sorted so that comparing with a literal list depends on the member names and not on the order in
// which they were written.
QStringList claves(const QJsonObject &o)
{
    QStringList k = o.keys();
    k.sort();
    return k;
}
} // namespace

class TestCita : public QObject
{
    Q_OBJECT
private slots:
    void decodificaUnaCitaDeConsignacion()
    {
        const auto c = codec::decodificar<Cita>(fixture("cita_consignacion.json"));
        QCOMPARE(c.id, "cita-0192");
        QCOMPARE(c.tipo, TipoCita::consignacion);
        QCOMPARE(c.estado, "PROGRAMADA");
        // The instant is compared in UTC while hora and fechaLocal are plain text: 16:30 UTC is
        // the 10:30 below at UTC-6.
        QCOMPARE(c.inicio, utc(2025, 3, 14, 16, 30));
        QCOMPARE(c.fin, utc(2025, 3, 14, 17, 0));
        QCOMPARE(c.hora, "10:30");
        QCOMPARE(c.fechaLocal, "2025-03-14");
        QCOMPARE(c.notas, QStringLiteral("Trae factura original y dos llaves"));
        QCOMPARE(c.creadaPor, "Mariana López");
        QVERIFY(!c.vehiculo);
        QVERIFY(c.consigna);
        const ConsignaInfo &k = *c.consigna;
        QCOMPARE(k.vin, QStringLiteral("3VWFE21C04M000123"));
        QCOMPARE(k.kilometraje, 58200);
        QCOMPARE(k.duenoTelefono, QStringLiteral("614 123 4567"));
        // Midnight UTC of the 15th is 18:00 of the 14th at UTC-6, so the UTC date of a limit can
        // be one day after fechaLocal.
        QCOMPARE(k.limiteLlegada, utc(2025, 3, 15, 0, 0));
        QVERIFY(!k.llegoEn);
        QVERIFY(!k.vehiculoPublicadoId);
        QVERIFY(k.datosAuto);
        QCOMPARE(k.datosAuto->anio, 2019);
        // The price and the cylinders of the car are text, while its year is a number; a numeric
        // price is refused in citaRechazada.
        QCOMPARE(k.datosAuto->precio, QStringLiteral("289900"));
        QCOMPARE(k.datosAuto->cilindros, QStringLiteral("4"));
        QVERIFY(!k.datosAuto->versionLibre);
        QVERIFY(!k.datosAuto->modeloTexto);
        QCOMPARE(c.urlWhatsApp(), QUrl(QStringLiteral("https://wa.me/526141234567?text=Hola%20Jorge")));
    }

    void decodificaUnaCitaDeServicio()
    {
        const auto c = codec::decodificar<Cita>(fixture("cita_taller.json"));
        QCOMPARE(c.tipo, TipoCita::taller);
        QVERIFY(!c.notas);
        QVERIFY(!c.consigna);
        // Comparing the optional with a plain value also proves that it is set, since an empty
        // optional equals no value.
        QCOMPARE(c.vehiculo, (UnidadCita{"veh-001", "VC-0001", "Nissan Versa 2021 Advance"}));
        QVERIFY(!c.urlWhatsApp());
    }

    void tipoDeCita_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<TipoCita>("esperado");
        QTest::newRow("TALLER") << QByteArray("\"TALLER\"") << TipoCita::taller;
        QTest::newRow("DETALLADO") << QByteArray("\"DETALLADO\"") << TipoCita::detallado;
        QTest::newRow("LAVADO") << QByteArray("\"LAVADO\"") << TipoCita::lavado;
        QTest::newRow("CONSIGNACION") << QByteArray("\"CONSIGNACION\"") << TipoCita::consignacion;
        // An unrecognised string does not fail: it reads as taller. Matching is case sensitive, so
        // "lavado" lands there too, and so does the empty text.
        QTest::newRow("código desconocido") << QByteArray("\"PINTURA\"") << TipoCita::taller;
        QTest::newRow("minúsculas") << QByteArray("\"lavado\"") << TipoCita::taller;
        QTest::newRow("vacío") << QByteArray("\"\"") << TipoCita::taller;
    }
    void tipoDeCita()
    {
        QFETCH(QByteArray, valor);
        QFETCH(TipoCita, esperado);
        // con receives raw JSON text, so the quotes in the rows are part of the value; without
        // them the document would not hold a string.
        const auto c = codec::decodificar<Cita>(con(fixture("cita_taller.json"), "tipo", valor.constData()));
        QCOMPARE(c.tipo, esperado);
    }

    // Pins both the order of the list and the code of each type, since the codes are gathered in
    // list order and compared as a sequence.
    void tiposEnOrdenYConSuCodigo()
    {
        const QList<TipoCita> todos = todosLosTiposCita();
        QCOMPARE(todos.size(), 4);
        QStringList codigos;
        for (TipoCita t : todos)
            codigos << idTipoCita(t);
        QCOMPARE(codigos, (QStringList{"TALLER", "DETALLADO", "LAVADO", "CONSIGNACION"}));
        QCOMPARE(codec::aJson(TipoCita::lavado).toString(), "LAVADO");
    }

    void citaRechazada_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray consigna = fixture("cita_consignacion.json");
        const QByteArray taller = fixture("cita_taller.json");
        // Leniency covers unknown strings only. A number, a null or a missing member in tipo is an
        // error, unlike "PINTURA" in tipoDeCita.
        QTest::newRow("tipo numérico") << con(taller, "tipo", "3");
        QTest::newRow("tipo null") << con(taller, "tipo", "null");
        QTest::newRow("sin tipo") << sin(taller, "tipo");
        QTest::newRow("sin creadaPor") << sin(taller, "creadaPor");
        QTest::newRow("sin fechaLocal") << sin(taller, "fechaLocal");
        QTest::newRow("estado numérico") << con(taller, "estado", "1");
        // Paths with a slash reach into nested objects: the unit itself is present here and lacks
        // just its ref.
        QTest::newRow("unidad sin ref") << sin(taller, "vehiculo/ref");
        QTest::newRow("consigna sin limiteLlegada") << sin(consigna, "consigna/limiteLlegada");
        QTest::newRow("kilometraje en texto") << con(consigna, "consigna/kilometraje", "\"58200\"");
        // A fractional value is refused rather than cut down to 58200.
        QTest::newRow("kilometraje con decimales") << con(consigna, "consigna/kilometraje", "58200.5");
        QTest::newRow("año del auto en texto") << con(consigna, "consigna/datosAuto/anio", "\"2019\"");
        QTest::newRow("precio del auto numérico") << con(consigna, "consigna/datosAuto/precio", "289900");
        // llegoEn may be absent, but a value that is present must be readable: a time with neither
        // Z nor offset is an error and is not treated as missing.
        QTest::newRow("llegada sin zona") << con(consigna, "consigna/llegoEn", "\"2025-03-14T17:10:00\"");
    }
    void citaRechazada()
    {
        QFETCH(QByteArray, json);
        // Another exception type, or none, fails the row, so decoding errors must surface as
        // codec::Error.
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<Cita>(json));
    }

    void inicioComoFechaSolaNombraElTexto()
    {
        // A plain try block is used because the test needs the text of the error, not just its
        // type. QFAIL returns from the slot if decoding succeeds.
        try {
            codec::decodificar<Cita>(con(fixture("cita_taller.json"), "inicio", "\"2025-03-14\""));
            QFAIL("debió fallar");
        } catch (const codec::Error &e) {
            QVERIFY2(e.detalle().contains(QStringLiteral("Fecha no reconocida: 2025-03-14")), qPrintable(e.detalle()));
        }
    }

    void consignaSoloConLimiteDeLlegada()
    {
        // Starts from an appointment without consignment data and adds an object with one member,
        // which shows that limiteLlegada is enough and that the members checked below stay unset.
        const QByteArray json = con(fixture("cita_taller.json"), "consigna",
                                    R"({"limiteLlegada":"2025-03-14T18:00:00Z"})");
        const auto c = codec::decodificar<Cita>(json);
        QVERIFY(c.consigna);
        QCOMPARE(c.consigna->limiteLlegada, utc(2025, 3, 14, 18, 0));
        QVERIFY(!c.consigna->vin && !c.consigna->datosAuto && !c.consigna->whatsappUrl && !c.consigna->kilometraje);
        QVERIFY(!c.urlWhatsApp());
    }

    void enlaceDeWhatsApp_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("esperado"); // empty: no link
        const QByteArray base = fixture("cita_consignacion.json");
        QTest::newRow("consigna null") << con(base, "consigna", "null") << QString();
        QTest::newRow("sin enlace") << sin(base, "consigna/whatsappUrl") << QString();
        QTest::newRow("enlace vacío") << con(base, "consigna/whatsappUrl", "\"\"") << QString();
        // A link with raw spaces yields no URL at all; it is neither repaired nor encoded.
        QTest::newRow("enlace con espacios") << con(base, "consigna/whatsappUrl", "\"https://wa.me/52 614 123\"")
                                            << QString();
        QTest::newRow("enlace válido") << con(base, "consigna/whatsappUrl", "\"https://wa.me/526149876543\"")
                                      << QStringLiteral("https://wa.me/526149876543");
    }
    void enlaceDeWhatsApp()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, esperado);
        const auto c = codec::decodificar<Cita>(json);
        // The absent link is tested on the optional itself, so an optional holding an empty QUrl
        // would not pass as absent.
        if (esperado.isEmpty())
            QVERIFY(!c.urlWhatsApp());
        else
            QCOMPARE(c.urlWhatsApp(), QUrl(esperado));
    }

    void decodificaLaDisponibilidad()
    {
        const auto d = codec::decodificar<DisponibilidadCitas>(fixture("disponibilidad.json"));
        QCOMPARE(d.fecha, "2025-03-14");
        QCOMPARE(d.sucursal, "Velocara Chihuahua Centro");
        QVERIFY(d.atiende);
        QCOMPARE(d.duracionMinutos, 30);
        QCOMPARE(d.casillas.size(), 5);
        // id() of a slot is its instant. With slots of 30 minutes, the one at 15:30 UTC is
        // followed by the one at 16:00.
        QCOMPARE(d.casillas[1].id(), utc(2025, 3, 14, 15, 30));
        QCOMPARE(d.casillas[1].tipoTexto, QStringLiteral("Taller"));
        QCOMPARE(d.casillas[1].unidad, QStringLiteral("VC-0001 Nissan Versa"));
        QVERIFY(!d.casillas[2].tipoTexto);
        // Only exactly "LIBRE" can be booked; other states are kept as they came.
        QList<bool> libres;
        for (const auto &c : d.casillas)
            libres << c.esLibre();
        QCOMPARE(libres, (QList<bool>{false, false, true, false, false}));
        QCOMPARE(d.casillas[3].estado, "BLOQUEADA");
    }

    void disponibilidadRechazada_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray base = fixture("disponibilidad.json");
        QTest::newRow("sin atiende") << sin(base, "atiende");
        // The text "true" is not converted to a boolean, just as "30" is not converted to a number
        // below.
        QTest::newRow("atiende en texto") << con(base, "atiende", "\"true\"");
        QTest::newRow("sin casillas") << sin(base, "casillas");
        QTest::newRow("duración en texto") << con(base, "duracionMinutos", "\"30\"");
        // Number 4 in the path is a zero-based index, the last of the five slots. One bad slot
        // rejects the whole availability; it is not dropped from the list.
        QTest::newRow("una casilla sin hora") << sin(base, "casillas/4/hora");
        QTest::newRow("una casilla con fecha mala") << con(base, "casillas/2/inicio", "\"14/03/2025 10:00\"");
    }
    void disponibilidadRechazada()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<DisponibilidadCitas>(json));
    }

    // porDefecto stays unset when missing, which differs from being false. The list itself is
    // required: an empty one is accepted, a missing one fails, and so does one holding a number
    // among its texts.
    void documentosSinPorDefecto()
    {
        const auto d = codec::decodificar<DocumentosConsigna>(R"({"documentos":["INE","Factura original"]})");
        QCOMPARE(d.documentos, (QStringList{"INE", "Factura original"}));
        QVERIFY(!d.porDefecto);
        QCOMPARE(codec::decodificar<DocumentosConsigna>(R"({"documentos":[],"porDefecto":true})").porDefecto, true);
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<DocumentosConsigna>(R"({"porDefecto":true})"));
        QVERIFY_THROWS_EXCEPTION(codec::Error, codec::decodificar<DocumentosConsigna>(R"({"documentos":["INE",2]})"));
    }

    // Unset asesor and notas are left out instead of being written as null, while datosAuto is
    // written even with nothing in it, as an empty object. That leaves seven members.
    void consignacionSinAsesorNiNotasLlevaSieteMiembros()
    {
        AgendarConsignacionRequest r;
        r.vin = QStringLiteral("3VWFE21C04M000123");
        r.tituloAuto = QStringLiteral("Volkswagen Jetta 2019 Comfortline");
        r.kilometraje = 58200;
        r.duenoNombre = QStringLiteral("Jorge Ramírez");
        r.duenoTelefono = QStringLiteral("6141234567");
        r.inicio = formatoInicioISO(utc(2025, 3, 14, 16, 30));
        const QJsonObject o = codec::aJson(r).toObject();
        QCOMPARE(claves(o),
                 (QStringList{"datosAuto", "duenoNombre", "duenoTelefono", "inicio", "kilometraje", "tituloAuto", "vin"}));
        QVERIFY(o.value("datosAuto").isObject());
        QVERIFY(o.value("datosAuto").toObject().isEmpty());
        QVERIFY(o.value("kilometraje").isDouble());
        QCOMPARE(o.value("inicio").toString(), "2025-03-14T16:30:00.000Z");
    }

    void consignacionCompleta()
    {
        AgendarConsignacionRequest r;
        r.vin = QStringLiteral("VIN");
        r.tituloAuto = QStringLiteral("Auto");
        r.kilometraje = 10;
        r.duenoNombre = QStringLiteral("A");
        r.duenoTelefono = QStringLiteral("1");
        r.asesor = QStringLiteral("Luis Fernández");
        r.inicio = QStringLiteral("2025-03-14T16:30:00.000Z");
        r.notas = QStringLiteral("Llega en grúa");
        r.datosAuto.marcaId = QStringLiteral("mar-vw");
        r.datosAuto.precio = QStringLiteral("289900");
        r.datosAuto.anio = 2019;
        const QJsonObject o = codec::aJson(r).toObject();
        // The seven members of the smallest request plus asesor and notas.
        QCOMPARE(o.size(), 9);
        QCOMPARE(o.value("asesor").toString(), "Luis Fernández");
        QCOMPARE(o.value("notas").toString(), "Llega en grúa");
        const QJsonObject datos = o.value("datosAuto").toObject();
        // The same omission applies inside datosAuto: three fields were set, so three keys appear.
        QCOMPARE(claves(datos), (QStringList{"anio", "marcaId", "precio"}));
        QCOMPARE(datos.value("anio").toInteger(), 2019);
        QVERIFY(datos.value("precio").isString());
        // It reads back the same (the creation form prefills from it).
        QCOMPARE(codec::decodificar<AgendarConsignacionRequest>(codec::codificar(r)), r);
    }

    void horaAmPm_data()
    {
        QTest::addColumn<QString>("hora");
        QTest::addColumn<QString>("esperada");
        // The converted rows follow the hour modulo 12, with 0 shown as 12, and p. m. from 12
        // onwards: 0 gives 12 a. m., 13 gives 1 p. m. and 23 gives 11 p. m.
        QTest::newRow("medianoche y cuarto") << "00:15" << "12:15 a. m.";
        QTest::newRow("mañana") << "09:05" << "9:05 a. m.";
        QTest::newRow("mediodía") << "12:00" << "12:00 p. m.";
        QTest::newRow("tarde") << "13:05" << "1:05 p. m.";
        QTest::newRow("última") << "23:59" << "11:59 p. m.";
        // 24 is not refused as out of range: 24 modulo 12 is 0, shown as 12, and 24 is past noon,
        // hence p. m.
        QTest::newRow("24:00") << "24:00" << "12:00 p. m.";
        // Minutes are copied as they came, without padding to two digits.
        QTest::newRow("minutos sin rellenar") << "9:5" << "9:5 a. m.";
        QTest::newRow("con signo +") << "+9:30" << "9:30 a. m.";
        QTest::newRow("negativa conserva el signo") << "-1:30" << "-1:30 a. m.";
        // Empty pieces between colons are ignored, so 16 and 30 remain. In ":30" further down a
        // single piece remains, and the text comes back unchanged.
        QTest::newRow("dos puntos de sobra") << "::16::30" << "4:30 p. m.";
        // Returned unchanged.
        QTest::newRow("vacía") << "" << "";
        QTest::newRow("sin dos puntos") << "0930" << "0930";
        QTest::newRow("con segundos") << "09:30:00" << "09:30:00";
        QTest::newRow("sin hora") << ":30" << ":30";
        QTest::newRow("hora con letras") << "ab:30" << "ab:30";
        QTest::newRow("espacio antes") << " 9:30" << " 9:30";
        QTest::newRow("solo signo") << "-:30" << "-:30";
        // Twenty nines do not fit in a 64-bit integer, so the hour cannot be read as a number and
        // the text is returned as it was.
        QTest::newRow("hora desbordada") << "99999999999999999999:00" << "99999999999999999999:00";
    }
    void horaAmPm()
    {
        QFETCH(QString, hora);
        QFETCH(QString, esperada);
        // The leading :: is required: inside the class the plain name finds this slot, which hides
        // the global function.
        QCOMPARE(::horaAmPm(hora), esperada);
    }

    void tituloDiaEsElMismoEnCualquierZona_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::newRow("Chihuahua") << QByteArray("America/Chihuahua");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Tokio") << QByteArray("Asia/Tokyo");
        QTest::newRow("Honolulu") << QByteArray("Pacific/Honolulu");
    }
    void tituloDiaEsElMismoEnCualquierZona()
    {
        // A local day is held as midnight UTC and must be formatted in UTC too. Converted to
        // Honolulu, ten hours behind, the same value would fall on 13 March and change the title.
        QFETCH(QByteArray, zona);
        ZonaHoraria z(zona);
        const auto dia = formatoDiaLocal::leer(u"2025-03-14");
        QVERIFY(dia);
        QCOMPARE(*dia, utc(2025, 3, 14, 0, 0));
        QCOMPARE(tituloDia(*dia), "Viernes, 14 de marzo");
        QCOMPARE(formatoDiaLocal::escribir(*dia), "2025-03-14");
    }

    void diaLocalIlegible_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacío") << "";
        // An impossible day is refused instead of rolling over into March.
        QTest::newRow("día imposible") << "2025-02-30";
        QTest::newRow("con hora") << "2025-03-14T10:00:00Z";
        QTest::newRow("otro orden") << "14/03/2025";
    }
    void diaLocalIlegible()
    {
        QFETCH(QString, texto);
        QVERIFY(!formatoDiaLocal::leer(texto));
    }

    void claveDiaUsaLaZonaDelEquipo_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QDateTime>("instante");
        QTest::addColumn<QString>("clave");
        // 23:30 of 5 March in Chihuahua (UTC-6) is already 6 March in UTC.
        QTest::newRow("noche local") << QByteArray("America/Chihuahua") << utc(2025, 3, 6, 5, 30) << "2025-03-05";
        // The same instant as the row above, with another zone and another day, shows that the key
        // comes from the process zone.
        QTest::newRow("misma hora en UTC") << QByteArray("UTC") << utc(2025, 3, 6, 5, 30) << "2025-03-06";
        // 16:00 UTC on the 8th is 01:00 on the 9th in Tokyo, nine hours ahead. It also checks that
        // month and day keep their leading zeros.
        QTest::newRow("mes y día de un dígito") << QByteArray("Asia/Tokyo") << utc(2025, 1, 8, 16, 0) << "2025-01-09";
    }
    void claveDiaUsaLaZonaDelEquipo()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QDateTime, instante);
        QFETCH(QString, clave);
        ZonaHoraria z(zona);
        QCOMPARE(claveDia(instante), clave);
    }

    void inicioSiempreEnUTCConMilisegundos()
    {
        ZonaHoraria z("America/Chihuahua");
        // Qt::LocalTime is resolved against the process zone, so z must already exist; 10:30 at
        // UTC-6 becomes 16:30 UTC.
        const QDateTime local(QDate(2025, 3, 14), QTime(10, 30), Qt::LocalTime);
        QCOMPARE(formatoInicioISO(local), "2025-03-14T16:30:00.000Z");
        // The offset is 5 h 30 min, or 19800 seconds: 22:00:00.005 minus that is 16:30:00.005 UTC,
        // with the milliseconds kept.
        const QDateTime conDesplazamiento(QDate(2025, 3, 14), QTime(22, 0, 0, 5), Qt::OffsetFromUTC, 5 * 3600 + 1800);
        QCOMPARE(formatoInicioISO(conDesplazamiento), "2025-03-14T16:30:00.005Z");
    }
};

// The moc include stays below the closing brace of the namespace because moc writes the class name
// fully qualified.
VELOCARA_TEST_MAIN(TestCita)

} // namespace tst_cita

#include "tst_cita.moc"
