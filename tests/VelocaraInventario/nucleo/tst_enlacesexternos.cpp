/*
 * Checks the functions that turn texts and phone numbers into links, without opening any.
 * enlaceWhatsAppSeguro filters complete addresses, while enlaceTelefono and enlaceChatWhatsApp
 * build tel: and wa.me links from the digits of a phone number. The two sides are tied together:
 * every chat link built from the phone table must also pass the filter. A text that gives no link
 * yields an empty result.
 */
#include "ApoyoPruebas.h"
#include "EnlacesExternos.h"

#include <QGuiApplication>
#include <QUrlQuery>

namespace tst_enlacesexternos {

class TestEnlacesExternos : public QObject
{
    Q_OBJECT
private slots:
    // An accepted address uses https, names one of the four hosts in the first rows, has no user
    // information, and gives either no port or 443.
    void soloSeAbrenEnlacesHttpsDeWhatsApp_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("wa.me") << "https://wa.me/5216141234567?text=Hola%20Ana" << true;
        QTest::newRow("api") << "https://api.whatsapp.com/send?phone=526141234567&text=Hola" << true;
        QTest::newRow("www") << "https://www.whatsapp.com/" << true;
        QTest::newRow("web") << "https://web.whatsapp.com/send?phone=526141234567" << true;
        // Host names ignore case and QUrl lowers them, so this must pass like wa.me.
        QTest::newRow("host en mayúsculas") << "https://WA.ME/526141234567" << true;
        QTest::newRow("puerto 443") << "https://wa.me:443/526141234567" << true;
        QTest::newRow("http") << "http://wa.me/526141234567" << false;
        QTest::newRow("esquema whatsapp") << "whatsapp://send?phone=526141234567" << false;
        QTest::newRow("archivo") << "file:///etc/passwd" << false;
        QTest::newRow("otro host") << "https://example.com/wa.me" << false;
        // The host begins with wa.me but belongs to example.com, so the comparison must cover the
        // whole host and not a prefix.
        QTest::newRow("subdominio ajeno") << "https://wa.me.example.com/526141234567" << false;
        // Everything before the @ is user information; the real host is example.com.
        QTest::newRow("usuario que parece host") << "https://wa.me@example.com/" << false;
        QTest::newRow("usuario en wa.me") << "https://alguien@wa.me/526141234567" << false;
        QTest::newRow("otro puerto") << "https://wa.me:8443/526141234567" << false;
        // U+0430 is the Cyrillic letter that looks like a Latin a, which makes this a different
        // host although it reads the same.
        QTest::newRow("letra cirílica") << QString::fromUtf8("https://w\u0430.me/526141234567") << false;
        QTest::newRow("con espacios") << "https://wa.me/52 614" << false;
        QTest::newRow("relativo") << "/526141234567" << false;
        QTest::newRow("vacío") << "" << false;
        QTest::newRow("no es dirección") << "Confirmar por WhatsApp" << false;
    }
    void soloSeAbrenEnlacesHttpsDeWhatsApp()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceptado);
        const auto enlace = enlaceWhatsAppSeguro(texto);
        QCOMPARE(enlace.has_value(), aceptado);
        if (aceptado) {
            QCOMPARE(enlace->scheme(), "https");
            // The path holds the phone number, so the filter must hand it back unchanged.
            QCOMPARE(enlace->path(), QUrl(texto).path());
        }
    }

    void losTelefonosEntranComoDigitos_data()
    {
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("chat");
        // Ten digits are taken as a Mexican number without its country code: the chat link puts 52
        // in front, the tel: link does not. Numbers of other lengths go through as they are, so
        // the next row does not get a second 52.
        QTest::newRow("diez con espacios") << "614 123 4567" << "6141234567" << "tel:6141234567"
                                           << "https://wa.me/526141234567";
        QTest::newRow("con lada y signos") << "+52 (614) 123-4567" << "526141234567" << "tel:526141234567"
                                           << "https://wa.me/526141234567";
        QTest::newRow("once dígitos") << "1 614 123 4567" << "16141234567" << "tel:16141234567"
                                      << "https://wa.me/16141234567";
        // The 1 from "x=1" counts as a digit too, giving eleven digits and so no 52 prefix. The ?,
        // # and / are dropped and cannot change the structure of the link.
        QTest::newRow("letras y símbolos de URL") << "614-123-4567?x=1#y/../z" << "61412345671" << "tel:61412345671"
                                                  << "https://wa.me/61412345671";
        // Only the digits 0 to 9 are kept, so the Arabic-Indic ones vanish. The three left still
        // make a link, as no minimum length applies.
        QTest::newRow("dígitos de otra escritura") << QString::fromUtf8("٦١٤ 123") << "123" << "tel:123"
                                                   << "https://wa.me/123";
        QTest::newRow("sin dígitos") << "sin número" << "" << "" << "";
    }
    void losTelefonosEntranComoDigitos()
    {
        QFETCH(QString, telefono);
        QFETCH(QString, digitos);
        QFETCH(QString, tel);
        QFETCH(QString, chat);
        QCOMPARE(soloDigitos(telefono), digitos);
        const auto llamada = enlaceTelefono(telefono);
        // A missing link is compared as an empty string, so one column covers both outcomes.
        QCOMPARE(llamada ? llamada->toString(QUrl::FullyEncoded) : QString(), tel);
        const auto whatsapp = enlaceChatWhatsApp(telefono);
        QCOMPARE(whatsapp ? whatsapp->toString(QUrl::FullyEncoded) : QString(), chat);
        if (whatsapp)
            QVERIFY(enlaceWhatsAppSeguro(whatsapp->toString(QUrl::FullyEncoded)));
    }

    void elMensajeVaCodificadoEnText()
    {
        const auto enlace = enlaceChatWhatsApp(QStringLiteral("6141234567"),
                                               QString::fromUtf8("Hola Ana: cita 10:30 & 1+1 = 2 ¿sí? #5"));
        QVERIFY(enlace);
        // Left bare, & would end the text parameter, # would start the fragment and + could be
        // read as a space, so they appear as %26, %23 and %2B. Spaces become %20.
        QCOMPARE(enlace->toString(QUrl::FullyEncoded),
                 "https://wa.me/526141234567?text=Hola%20Ana%3A%20cita%2010%3A30%20%26%201%2B1%20%3D%202%20%C2%BFs%C3%AD%3F%20%235");
        // Decoding the parameter must give back the whole message, which shows that nothing was
        // cut off or encoded twice.
        QCOMPARE(QUrlQuery(*enlace).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 QString::fromUtf8("Hola Ana: cita 10:30 & 1+1 = 2 ¿sí? #5"));
    }
};

VELOCARA_TEST_MAIN(TestEnlacesExternos)

} // namespace tst_enlacesexternos

#include "tst_enlacesexternos.moc"
