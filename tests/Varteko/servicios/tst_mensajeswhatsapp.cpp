/*
 * Compares the phone number, link and message text prepared for WhatsApp with the exact strings a
 * customer would get. The message tests start from orden(), whose state and service type select
 * the wording, and pass the costs either as a CuentaOrden filled by pago() and trabajo() or, in
 * one test, through a store. They share m_ajustes: init() resets the workshop name, hours and
 * address before each test, so a test may change them freely, but a change lasts for the rest of
 * that test.
 */
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "MensajesWhatsApp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace tst_mensajeswhatsapp {

using namespace Varteko;

class TstMensajesWhatsApp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // initTestCase replaces this instance with one whose file is in m_dir before any test runs.
    AjustesTaller m_ajustes{QString()};

    // Folio and date are fixed so that the expected texts can be literal. The customer name has
    // leading blanks and several words on purpose: the greeting must skip the blanks and use just
    // "Ana".
    Orden orden(EstadoOrden estado, TipoServicio tipo = TipoServicio::reparacion)
    {
        Orden o = Orden::nueva(1042, tipo, QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));
        o.estadoRaw = titulo(estado);
        o.clienteNombre = QStringLiteral("  Ana María López");
        o.marca = QStringLiteral("Nissan");
        o.modelo = QStringLiteral("Versa");
        o.anio = QStringLiteral("2019");
        return o;
    }

    static Pago pago(qint64 pesos, const QString &pagador = QStringLiteral("Cliente"))
    {
        Pago p;
        p.monto = Dinero::pesos(pesos);
        p.pagadorRaw = pagador;
        return p;
    }

    // A line costs horas × tarifa, so trabajo(2, 400) is worth 800. As in pago(), the payer
    // defaults to the customer; another payer keeps the amount out of the customer's balance.
    static TrabajoManoObra trabajo(qint64 horas, qint64 tarifa, const QString &pagador = QStringLiteral("Cliente"))
    {
        TrabajoManoObra t;
        t.descripcion = QStringLiteral("Afinación");
        t.horas = Cantidad::unidades(horas);
        t.tarifaHora = Dinero::pesos(tarifa);
        t.pagadorRaw = pagador;
        return t;
    }

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        m_ajustes = AjustesTaller(m_dir.filePath(QStringLiteral("Ajustes.json")));
    }

    void init()
    {
        // Removing the file drops whatever an earlier test saved; the three settings that the
        // messages use are then written again. Empty hours and address mean that their sentences
        // are left out.
        QFile::remove(m_ajustes.ruta());
        m_ajustes.setTexto(QStringLiteral("taller.nombre"), QStringLiteral("Taller Centro"));
        m_ajustes.setTexto(QStringLiteral("taller.horario"), QString());
        m_ajustes.setTexto(QStringLiteral("taller.direccion"), QString());
    }

    void telefono_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("numero");
        // Only the digits are kept. Exactly ten get the prefix 52, so (55) 1234-5678 becomes
        // 525512345678; twelve that already start with 52 stay as they are, and so do seven, with
        // no prefix added.
        QTest::newRow("diez con adornos") << QStringLiteral("(55) 1234-5678") << QStringLiteral("525512345678");
        QTest::newRow("con lada") << QStringLiteral("+52 55 1234 5678") << QStringLiteral("525512345678");
        QTest::newRow("siete") << QStringLiteral("123-4567") << QStringLiteral("1234567");
        QTest::newRow("vacío") << QString() << QString();
        QTest::newRow("letras") << QStringLiteral("tel. 55 12 34 56 78 ext") << QStringLiteral("525512345678");
    }

    void telefono()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, numero);
        QCOMPARE(telefonoWhatsApp(tecleado), numero);
    }

    void enlace()
    {
        // The text holds the characters that would break a query if left raw: & would start
        // another item, # would start the fragment, and + can be read as a blank.
        const auto url = enlaceWhatsApp(QStringLiteral("55 1234 5678"), QStringLiteral("Total: 1+1 = 2 & más #1"));
        QVERIFY(url);
        const QString texto = url->toString(QUrl::FullyEncoded);
        QCOMPARE(texto, QStringLiteral("https://wa.me/525512345678?text=Total%3A%201%2B1%20%3D%202%20%26%20m%C3%A1s%20%231"));
        // The one query item reads back as the text.
        QCOMPARE(QUrlQuery(*url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 QStringLiteral("Total: 1+1 = 2 & más #1"));
        QCOMPARE(QUrlQuery(*url).queryItems().size(), 1);

        // An empty phone still gives a link, one without a number in its path, whereas the
        // numerals below give no link at all.
        const auto vacio = enlaceWhatsApp(QString(), QStringLiteral("hola"));
        QVERIFY(vacio);
        QCOMPARE(vacio->toString(QUrl::FullyEncoded), QStringLiteral("https://wa.me/?text=hola"));
        // A numeral that is no ASCII digit cannot name a chat.
        QVERIFY(!enlaceWhatsApp(QStringLiteral("55 1234 567\u00BD"), QStringLiteral("hola")));
        // U+0665 is an Arabic-Indic five, a decimal digit to Unicode though not to ASCII, so a
        // general Unicode digit test would let it through.
        QVERIFY(!enlaceWhatsApp(QStringLiteral("\u0665\u0665"), QStringLiteral("hola")));
    }

    void mensajes()
    {
        const QString v = QStringLiteral("Nissan Versa 2019");
        Orden o = orden(EstadoOrden::recibido);
        QCOMPARE(mensajeWhatsApp(o, {}, m_ajustes),
                 QStringLiteral("Hola Ana, recibimos tu ") + v
                     + QStringLiteral(" en Taller Centro. Folio #1042. Te avisaremos cuando tengamos el diagnóstico."));
        o.fechaPromesa = QDateTime(QDate(2026, 12, 16), QTime(12, 0));
        QCOMPARE(mensajeWhatsApp(o, {}, m_ajustes),
                 QStringLiteral("Hola Ana, recibimos tu ") + v
                     + QStringLiteral(" en Taller Centro. Folio #1042. Fecha estimada de entrega: 16 de diciembre."
                                      " Te avisaremos cuando tengamos el diagnóstico."));
        // A state title that names no state reads as received; without a
        // workshop name the sentence goes straight to ". ".
        m_ajustes.setTexto(QStringLiteral("taller.nombre"), QString());
        o.estadoRaw = QStringLiteral("Archivado");
        o.fechaPromesa.reset();
        // With brand, model and year all empty the vehicle is called "tu vehículo"; an empty
        // customer name leaves nothing between "Hola " and the comma.
        o.marca.clear();
        o.modelo.clear();
        o.anio.clear();
        o.clienteNombre.clear();
        QCOMPARE(mensajeWhatsApp(o, {}, m_ajustes),
                 QStringLiteral("Hola , recibimos tu vehículo en . Folio #1042. Te avisaremos cuando tengamos el diagnóstico."));
        // A name made only of blanks has no first word and is kept whole: its three blanks follow
        // the one after "Hola", which makes four before the comma.
        o.clienteNombre = QStringLiteral("   ");
        QVERIFY(mensajeWhatsApp(o, {}, m_ajustes).startsWith(QStringLiteral("Hola    , recibimos")));
        m_ajustes.setTexto(QStringLiteral("taller.nombre"), QStringLiteral("Taller Centro"));

        QCOMPARE(mensajeWhatsApp(orden(EstadoOrden::diagnostico), {}, m_ajustes),
                 QStringLiteral("Hola Ana, tu ") + v
                     + QStringLiteral(" ya está en diagnóstico. Folio #1042. En cuanto tengamos el resultado te contactamos."));
        QCOMPARE(mensajeWhatsApp(orden(EstadoOrden::enReparacion), {}, m_ajustes),
                 QStringLiteral("Hola Ana, ya estamos trabajando en tu ") + v
                     + QStringLiteral(". Folio #1042. Te avisaremos en cuanto esté listo."));
    }

    void autorizacion()
    {
        const QString v = QStringLiteral("Nissan Versa 2019");
        Orden o = orden(EstadoOrden::esperandoAutorizacion);
        QCOMPARE(mensajeWhatsApp(o, {}, m_ajustes),
                 QStringLiteral("Hola Ana, ya tenemos el diagnóstico de tu ") + v
                     + QStringLiteral(". ¿Nos autorizas la reparación? Folio #1042."));
        // Diagnosis and budget each add a sentence, and the diagnosis gets its full stop from the
        // message. With both unset, as above, the text goes straight to the question.
        o.diagnostico = QStringLiteral("Bomba de agua dañada");
        o.presupuesto = Dinero::pesos(3500);
        QCOMPARE(mensajeWhatsApp(o, {}, m_ajustes),
                 QStringLiteral("Hola Ana, ya tenemos el diagnóstico de tu ") + v
                     + QStringLiteral(". Bomba de agua dañada. El presupuesto es de $3,500.00."
                                      " ¿Nos autorizas la reparación? Folio #1042."));
        // A warranty order waits for the guarantor, not the customer, so its message leaves out
        // the diagnosis even when there is one. The claim number is added only once it is set.
        Orden g = orden(EstadoOrden::esperandoAutorizacion, TipoServicio::garantiaTavri);
        g.diagnostico = QStringLiteral("no se usa");
        QCOMPARE(mensajeWhatsApp(g, {}, m_ajustes),
                 QStringLiteral("Hola Ana, ya reportamos la falla de tu ") + v
                     + QStringLiteral(" a Tavri y estamos esperando su autorización para la reparación. Folio #1042."));
        g.numeroReclamo = QStringLiteral("R-77");
        QCOMPARE(mensajeWhatsApp(g, {}, m_ajustes),
                 QStringLiteral("Hola Ana, ya reportamos la falla de tu ") + v
                     + QStringLiteral(" a Tavri y estamos esperando su autorización para la reparación."
                                      " Número de reclamo: R-77. Folio #1042."));
    }

    void listo()
    {
        const QString inicio = QStringLiteral("Hola Ana, tu Nissan Versa 2019 está listo para entrega.");
        Orden o = orden(EstadoOrden::listo);
        o.presupuesto = Dinero::pesos(1500);
        // No cost lines, nothing owed: the budget is told.
        QCOMPARE(mensajeWhatsApp(o, {}, m_ajustes), inicio + QStringLiteral(" Total: $1,500.00. Folio #1042."));
        // One cost line, fully paid: no amount sentence.
        CuentaOrden pagada;
        // 2 × 400 = 800 is matched by the payment of 800. Having a cost line also stops the budget
        // of 1500 from being told.
        pagada.trabajos = {trabajo(2, 400)};
        pagada.pagos = {pago(800)};
        QCOMPARE(mensajeWhatsApp(o, pagada, m_ajustes), inicio + QStringLiteral(" Folio #1042."));
        // A balance (other payers' lines and payments do not count); hours and address.
        CuentaOrden debe;
        // The customer's share is 2 × 400 = 800 less the 300 paid, which gives the 500 expected
        // below.
        debe.trabajos = {trabajo(2, 400), trabajo(1, 900, QStringLiteral("Tavri"))};
        debe.pagos = {pago(300), pago(900, QStringLiteral("Agencia"))};
        m_ajustes.setTexto(QStringLiteral("taller.horario"), QStringLiteral("L a V 9 a 18"));
        m_ajustes.setTexto(QStringLiteral("taller.direccion"), QStringLiteral("Av. Juárez 10"));
        QCOMPARE(mensajeWhatsApp(o, debe, m_ajustes),
                 inicio + QStringLiteral(" Total a pagar: $500.00. Horario: L a V 9 a 18. Dirección: Av. Juárez 10. Folio #1042."));

        // Under warranty the same two accounts choose the sentence: a zero balance says that the
        // repair was covered, and the 500 still owed is named as the part not covered. Hours and
        // address are cleared so that their sentences do not appear.
        Orden g = orden(EstadoOrden::listo, TipoServicio::garantiaTavri);
        m_ajustes.setTexto(QStringLiteral("taller.horario"), QString());
        m_ajustes.setTexto(QStringLiteral("taller.direccion"), QString());
        QCOMPARE(mensajeWhatsApp(g, pagada, m_ajustes),
                 inicio + QStringLiteral(" La reparación quedó cubierta por la garantía. Folio #1042."));
        QCOMPARE(mensajeWhatsApp(g, debe, m_ajustes),
                 inicio + QStringLiteral(" La reparación de garantía no tiene costo; lo no cubierto suma $500.00. Folio #1042."));
    }

    // The balance read from the store: what the order's screen sends.
    void desdeElAlmacen()
    {
        auto almacen = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("Taller.store")));
        // The returned order supplies the id that links the work and the payment, and its own
        // folio is used in the expected text instead of assuming 1042. The balance is again 800 -
        // 300 = 500.
        Orden o = almacen->crearOrden(orden(EstadoOrden::listo));
        TrabajoManoObra t = trabajo(2, 400);
        t.fecha = QDateTime::currentDateTimeUtc();
        t.ordenId = o.id;
        almacen->guardar(t);
        Pago p = pago(300);
        p.fecha = QDateTime::currentDateTimeUtc();
        p.ordenId = o.id;
        almacen->guardar(p);
        QCOMPARE(mensajeWhatsApp(o, *almacen, m_ajustes),
                 QStringLiteral("Hola Ana, tu Nissan Versa 2019 está listo para entrega. Total a pagar: $500.00. Folio #")
                     + QString::number(o.folio) + QLatin1Char('.'));
    }

    // The hour's own "p.m." ends its sentence: no second full stop.
    void entregado()
    {
        Orden o = orden(EstadoOrden::entregado);
        // With no delivery date set, the message uses this moment. It is given in UTC and told in
        // workshop time, six hours behind: 17:30 becomes 11:30 a.m.
        const QDateTime ahora(QDate(2026, 12, 16), QTime(17, 30), Qt::UTC);
        QCOMPARE(mensajeWhatsApp(o, {}, m_ajustes, ahora),
                 QStringLiteral("Hola Ana, gracias por confiar en Taller Centro. Te entregamos tu Nissan Versa 2019 el "
                                "16 dic 2026, 11:30 a.m. Folio #1042. Cualquier duda, aquí estamos."));
        // A stored delivery date wins over ahora. 05:11 UTC is 23:11 of the day before in workshop
        // time, so the date must change to the 15th along with the hour.
        o.fechaEntrega = QDateTime(QDate(2026, 12, 16), QTime(5, 11), Qt::UTC);
        QVERIFY(mensajeWhatsApp(o, {}, m_ajustes, ahora)
                    .endsWith(QStringLiteral(" el 15 dic 2026, 11:11 p.m. Folio #1042. Cualquier duda, aquí estamos.")));
        // A name or a schedule that ends with its own full stop keeps just that one.
        m_ajustes.setTexto(QStringLiteral("taller.nombre"), QStringLiteral("Taller Centro S.A."));
        // This ends in "p.m.", so the hours sentence must not add another stop. The loop below
        // looks for a doubled one anywhere in both messages.
        m_ajustes.setTexto(QStringLiteral("taller.horario"), QStringLiteral("9:00 a.m. a 3:00 p.m."));
        const QString entregado = mensajeWhatsApp(o, {}, m_ajustes, ahora);
        QVERIFY2(entregado.contains(QStringLiteral("en Taller Centro S.A. Te entregamos")), qPrintable(entregado));
        const QString listo = mensajeWhatsApp(orden(EstadoOrden::listo), {}, m_ajustes, ahora);
        QVERIFY2(listo.contains(QStringLiteral(" Horario: 9:00 a.m. a 3:00 p.m. Folio")), qPrintable(listo));
        for (const QString &m : {entregado, listo})
            QVERIFY2(!m.contains(QStringLiteral("..")), qPrintable(m));
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstMensajesWhatsApp)

} // namespace tst_mensajeswhatsapp

#include "tst_mensajeswhatsapp.moc"
