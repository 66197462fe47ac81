// Receiving a vehicle: what the form asks for, what "Guardar" stores, the
// appointment pre-fill and the VIN's earlier visits.

#include "ApoyoPruebas.h"
#include "EspacioPrueba.h"
#include "RecepcionViewModel.h"
#include "ServidorPrueba.h"
#include "TallerPrueba.h"

#include <QImage>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace tst_recepcion {

using namespace Varteko;

namespace {
// Seventeen characters with a correct check digit: the weighted sum of the others is 311, and 311
// mod 11 is 3, the character at position 9.
const QString kVin = QStringLiteral("3N1CN7AD3KL812345");

// Sets a field that starts the VIN lookup and waits for the lookup to end.
void ponerVin(RecepcionViewModel &vm, const QString &vin)
{
    // The spy has to exist before the field is set, or a quick end of the lookup could be missed.
    // With an incomplete VIN the state is not "buscando", and waiting would only run into the
    // timeout.
    QSignalSpy fin(&vm, &RecepcionViewModel::busquedaTerminada);
    vm.poner(QStringLiteral("vin"), vin);
    if (vm.estadoVIN() == QStringLiteral("buscando"))
        QVERIFY(fin.wait(pruebas::kEspera));
}

// Fills every required field. The VIN goes first and its lookup ends before the rest is typed, so
// these values replace whatever the lookup wrote.
void llenar(RecepcionViewModel &vm)
{
    ponerVin(vm, kVin);
    vm.poner(QStringLiteral("nombre"), QStringLiteral("Luis Pérez"));
    vm.poner(QStringLiteral("telefono"), QStringLiteral("(614) 555-1234"));
    vm.poner(QStringLiteral("marca"), QStringLiteral("Nissan"));
    vm.poner(QStringLiteral("modelo"), QStringLiteral("Versa"));
    vm.poner(QStringLiteral("falla"), QStringLiteral("Ruido al frenar"));
}

// The width tells the pictures of one test apart.
QByteArray jpeg(int ancho)
{
    QImage i(ancho, 10, QImage::Format_RGB32);
    i.fill(Qt::green);
    return normalizarFoto(i);
}
} // namespace

class TstRecepcion : public QObject
{
    Q_OBJECT

    // The public VIN decoder, here on this machine.
    ServidorPrueba m_decodificador;
    // Its decodificador map holds the answers by VIN. A VIN that is not in it comes back as not
    // found.
    TallerFalso m_taller;

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        // The server must be listening before its address is handed to the VIN lookup below.
        QVERIFY(m_decodificador.escuchar());
        m_taller.instalar(m_decodificador);
        // This address is set on the class, so it applies to every form in the process. A test
        // that changes it has to put it back.
        BuscadorVIN::establecerDireccionDecodificador(m_decodificador.base());
    }
    // Qt Test calls this before each test function and data row, so that an answer added by one
    // test cannot make a VIN known in another.
    void init() { m_taller.decodificador.clear(); }

    // Each row spoils one field of a complete form and lists what must then be reported. The first
    // row has no field name and leaves the form complete.
    void faltantes_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("faltan");
        QTest::newRow("completo") << QString() << QString() << QStringList();
        // Sixteen characters, one short of a full VIN.
        QTest::newRow("vin corto") << "vin" << "3N1CN7AD3KL81234" << QStringList{"VIN de 17 caracteres"};
        QTest::newRow("nombre de espacios") << "nombre" << "   " << QStringList{"nombre del cliente"};
        // Only digits count: without the punctuation this is 614555123, nine of them.
        QTest::newRow("9 dígitos") << "telefono" << "(614) 555-123" << QStringList{"teléfono de 10 dígitos"};
        // With the country prefix there are twelve digits and nothing is missing, so ten is a
        // minimum and not an exact length.
        QTest::newRow("12 dígitos") << "telefono" << "+52 614 555 1234" << QStringList();
        QTest::newRow("modelo vacío") << "modelo" << "" << QStringList{"marca y modelo"};
        // One space is enough here, whereas the name and the fault need something other than
        // blanks.
        QTest::newRow("modelo de un espacio") << "modelo" << " " << QStringList();
        QTest::newRow("falla de espacios") << "falla" << " \n " << QStringList{"falla o servicio solicitado"};
        // A text that cannot be read as an amount is reported, but an empty budget is not: the
        // complete form has none.
        QTest::newRow("presupuesto ilegible") << "presupuesto" << "mil" << QStringList{"presupuesto válido"};
        QTest::newRow("promesa ilegible") << "promesa" << "mañana" << QStringList{"fecha promesa desde ahora"};
    }
    void faltantes()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QStringList, faltan);
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        llenar(vm);
        if (!campo.isEmpty())
            vm.poner(campo, valor);
        // The whole list is compared, so a row also fails if a second, unrelated field is
        // reported.
        QCOMPARE(vm.faltantes(), faltan);
        // Saving is allowed exactly when nothing is missing.
        QCOMPARE(vm.puedeGuardar(), faltan.isEmpty());
    }

    // The footer gives one message at a time, in order of weight: missing fields, then photos of
    // the car's condition, then the signature, then nothing.
    void piePorOrden()
    {
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        // With the name typed, the footer lists the other four requirements in the order of the
        // form.
        vm.poner(QStringLiteral("nombre"), QStringLiteral("Luis"));
        QCOMPARE(vm.pieFirma(), QStringLiteral("Falta: VIN de 17 caracteres, teléfono de 10 dígitos, marca y modelo, "
                                               "falla o servicio solicitado."));
        QVERIFY(vm.pieFirmaAviso());
        llenar(vm);
        QCOMPARE(vm.pieFirma(), QStringLiteral("Toma fotos de las condiciones generales del auto: te protegen si después "
                                               "hay un reclamo por daños."));
        // Photos of the condition are not among the missing fields, yet their absence is still
        // shown as a warning.
        QVERIFY(vm.pieFirmaAviso());
        vm.fotosCondiciones()->agregar(jpeg(20));
        QCOMPARE(vm.pieFirma(), QStringLiteral("Se recomienda que el cliente firme la recepción."));
        // A missing signature is a recommendation, so the warning flag goes off while the text
        // stays.
        QVERIFY(!vm.pieFirmaAviso());
        // These bytes are no real image. For the footer it is enough that a signature is present.
        vm.setFirma("png");
        QCOMPARE(vm.pieFirma(), QString());
    }

    void elVinSeNormalizaYSeCuenta()
    {
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        QCOMPARE(vm.textoEstadoVIN(), QStringLiteral("Escribe el VIN para llenar los datos del auto"));
        // Separators are removed, letters become capitals and the text is cut at 17: 3N1CN7 +
        // AD3KL8 + 12345 fills it, so "extra" is lost.
        ponerVin(vm, QStringLiteral("3n1-cn7 ad3kl8 12345 extra"));
        QCOMPARE(vm.campos().value(QStringLiteral("vin")).toString(), kVin);
        // init() emptied the decoder's answers, so the lookup runs and finds nothing.
        QCOMPARE(vm.estadoVIN(), QStringLiteral("noEncontrado"));
        QCOMPARE(vm.avisoDigitoVIN(), QString());
        // Dropping one character discards the earlier result: the state returns to "vacio" and the
        // text counts 16 of 17.
        vm.poner(QStringLiteral("vin"), kVin.left(16));
        QCOMPARE(vm.estadoVIN(), QStringLiteral("vacio"));
        QCOMPARE(vm.textoEstadoVIN(), QStringLiteral("16 de 17 caracteres"));
        // A wrong check digit warns and never blocks.
        ponerVin(vm, QStringLiteral("3N1CN7AD5KL812345"));
        // This VIN differs from kVin only at position 9, 5 instead of 3, so the digit no longer
        // agrees with the rest.
        QVERIFY(vm.avisoDigitoVIN().startsWith(QStringLiteral("El dígito verificador (posición 9) no coincide")));
        QVERIFY(!vm.faltantes().contains(QStringLiteral("VIN de 17 caracteres")));
    }

    void visitasPreviasLlenanElCliente()
    {
        EspacioPrueba e;
        // An older visit of the same car under another name. It counts towards the total, but its
        // customer must not be the one copied.
        e.orden([](Orden &o) {
            o.clienteNombre = QStringLiteral("Vieja");
            o.fechaRecepcion = QDateTime::currentDateTimeUtc().addDays(-30);
        });
        const Orden nueva = e.orden([](Orden &o) {
            o.clienteNombre = QStringLiteral("Marta Gil");
            o.clienteTelefono = QStringLiteral("6141112233");
            o.clienteCorreo = QStringLiteral("marta@example.com");
        });
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        // The phone is typed but the name is not. The copy depends on the name alone, so this
        // phone is replaced by the one of the last visit.
        vm.poner(QStringLiteral("telefono"), QStringLiteral("999"));
        ponerVin(vm, kVin.toLower());
        QCOMPARE(vm.campos().value(QStringLiteral("nombre")).toString(), QStringLiteral("Marta Gil"));
        QCOMPARE(vm.campos().value(QStringLiteral("telefono")).toString(), QStringLiteral("6141112233"));
        QCOMPARE(vm.campos().value(QStringLiteral("correo")).toString(), QStringLiteral("marta@example.com"));
        // Both visits are counted and the folio is that of the newer one. The text is compared up
        // to the date, which changes with the day of the run.
        QVERIFY(vm.textoVisitas().startsWith(QStringLiteral("Este auto ya vino 2 veces. Última: orden #%1 del ").arg(nueva.folio)));
        // With a name typed nothing is copied; an incomplete VIN clears the visits.
        vm.poner(QStringLiteral("vin"), QString());
        QCOMPARE(vm.textoVisitas(), QString());
        vm.poner(QStringLiteral("nombre"), QStringLiteral("Otro"));
        ponerVin(vm, kVin);
        // The VIN has the same earlier visits as before, but the name typed first prevents the
        // copy.
        QCOMPARE(vm.campos().value(QStringLiteral("nombre")).toString(), QStringLiteral("Otro"));
    }

    void loEncontradoSoloLlenaLoVacio()
    {
        // The keys are those of the public NHTSA decoder's answer, and the map is keyed by the VIN
        // in its normalized form.
        m_taller.decodificador.insert(kVin, QJsonObject{{"Make", "NISSAN"}, {"Model", "Versa"}, {"ModelYear", "2019"},
                                                        {"Trim", "Advance"}, {"TransmissionStyle", "CVT"}});
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        // A single space looks empty on screen but is text the user entered, so the lookup must
        // leave it alone.
        vm.poner(QStringLiteral("marca"), QStringLiteral(" "));
        ponerVin(vm, kVin);
        QCOMPARE(vm.estadoVIN(), QStringLiteral("encontrado"));
        QCOMPARE(vm.textoEstadoVIN(), QStringLiteral("Datos de decodificador de VIN (NHTSA)"));
        QCOMPARE(vm.campos().value(QStringLiteral("marca")).toString(), QStringLiteral(" ")); // typed: kept
        QCOMPARE(vm.campos().value(QStringLiteral("modelo")).toString(), QStringLiteral("Versa"));
        QCOMPARE(vm.campos().value(QStringLiteral("anio")).toString(), QStringLiteral("2019"));
        // The transmission has no field on this form; what was found of the mechanics is shown in
        // this summary.
        QVERIFY(!vm.resumenMecanico().isEmpty());
        QCOMPARE(vm.avisoAgencia(), QString());
        // A lookup whose VIN changed meanwhile changes nothing.
        RecepcionViewModel otra;
        otra.setEspacio(e.espacio.get());
        QSignalSpy fin(&otra, &RecepcionViewModel::busquedaTerminada);
        // Both values are set without returning to the event loop, so the answer for the full VIN
        // arrives when the field already holds ten characters.
        otra.poner(QStringLiteral("vin"), kVin);
        otra.poner(QStringLiteral("vin"), kVin.left(10));
        // The end of the lookup is announced even when its result is thrown away, which gives the
        // test something to wait for.
        QVERIFY(fin.wait(pruebas::kEspera));
        QCOMPARE(otra.estadoVIN(), QStringLiteral("vacio"));
        QCOMPARE(otra.campos().value(QStringLiteral("modelo")).toString(), QString());
    }

    // What was found for one VIN leaves with it: another VIN starts without
    // it, and saving never writes it into the other VIN's catalogue row.
    void otroVinOlvidaLoEncontrado()
    {
        // Transmission and body are included because the user does not type them on the form. If
        // they survived the change of VIN, nobody would notice before saving.
        m_taller.decodificador.insert(kVin, QJsonObject{{"Make", "NISSAN"}, {"Model", "Versa"}, {"ModelYear", "2019"},
                                                        {"TransmissionStyle", "CVT"}, {"BodyClass", "Sedan"}});
        const QString otro = QStringLiteral("1HGCM82633A004352");
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        // Make and model are typed after the lookup, so they belong to the user and stay when the
        // VIN changes.
        llenar(vm);
        QCOMPARE(vm.estadoVIN(), QStringLiteral("encontrado"));
        QVERIFY(!vm.resumenMecanico().isEmpty());
        // Half a VIN: nothing found is left.
        vm.poner(QStringLiteral("vin"), otro.left(9));
        // An incomplete VIN is enough to forget the findings; it does not take a second lookup.
        QCOMPARE(vm.resumenMecanico(), QString());
        // The other car, which the decoder does not know.
        ponerVin(vm, otro);
        QCOMPARE(vm.estadoVIN(), QStringLiteral("noEncontrado"));
        QCOMPARE(vm.resumenMecanico(), QString());
        QVERIFY(vm.guardar());
        // A single row, for the second VIN: the first one was looked up but never saved, so it
        // leaves nothing to upload.
        const QList<Vehiculo> filas = e.almacen().vehiculosPorSubir();
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas.first().vin, otro);
        QCOMPARE(filas.first().marca, QStringLiteral("Nissan")); // as typed on the form
        // "CVT" and "Sedan" came with the first VIN and must not end up in this row.
        QCOMPARE(filas.first().transmision, QString());
        QCOMPARE(filas.first().carroceria, QString());
    }

    // Another VIN takes back what the first one's lookup wrote and nobody
    // touched since; what the user typed stays, and the new car's data come in.
    void otroVinQuitaLosDatosDelAnterior()
    {
        m_taller.decodificador.insert(kVin, QJsonObject{{"Make", "NISSAN"}, {"Model", "Versa"}, {"ModelYear", "2019"}});
        const QString otro = QStringLiteral("JM1BL1SF0A1234567");
        // The answer has no model on purpose, although the model field will hold the user's text
        // by then.
        m_taller.decodificador.insert(otro, QJsonObject{{"Make", "MAZDA"}, {"ModelYear", "2010"}});
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        ponerVin(vm, kVin);
        // The decoder sends "NISSAN" and the field shows "Nissan", so the spelling is adapted
        // before it is filled in.
        QCOMPARE(vm.campos().value(QStringLiteral("marca")).toString(), QStringLiteral("Nissan"));
        // Editing a value that the lookup wrote makes it the user's, and from here on changing the
        // VIN must not clear it.
        vm.poner(QStringLiteral("modelo"), QStringLiteral("Versa Sense"));
        vm.poner(QStringLiteral("vin"), QString());
        // Make and year still held exactly what the lookup wrote, so they go with the VIN.
        QCOMPARE(vm.campos().value(QStringLiteral("marca")).toString(), QString());
        QCOMPARE(vm.campos().value(QStringLiteral("anio")).toString(), QString());
        QCOMPARE(vm.campos().value(QStringLiteral("modelo")).toString(), QStringLiteral("Versa Sense"));
        ponerVin(vm, otro);
        QCOMPARE(vm.estadoVIN(), QStringLiteral("encontrado"));
        QCOMPARE(vm.campos().value(QStringLiteral("marca")).toString(), QStringLiteral("Mazda"));
        QCOMPARE(vm.campos().value(QStringLiteral("anio")).toString(), QStringLiteral("2010"));
        QCOMPARE(vm.campos().value(QStringLiteral("modelo")).toString(), QStringLiteral("Versa Sense"));
    }

    void sinConexionSePuedeReintentar()
    {
        // Port 1 of this machine, where no server is expected: the connection is refused at once
        // instead of waiting for a timeout.
        BuscadorVIN::establecerDireccionDecodificador(QStringLiteral("http://127.0.0.1:1"));
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        ponerVin(vm, kVin);
        QCOMPARE(vm.estadoVIN(), QStringLiteral("error"));
        QCOMPARE(vm.textoEstadoVIN(),
                 QStringLiteral("Sin conexión para consultar el VIN. Llena los datos a mano. Haz clic para reintentar."));
        // Back to the local decoder before retrying. Later tests need this too, because the
        // address is shared.
        BuscadorVIN::establecerDireccionDecodificador(m_decodificador.base());
        // A new spy is needed, since the one in ponerVin() ended with that call.
        QSignalSpy fin(&vm, &RecepcionViewModel::busquedaTerminada);
        vm.reintentarVIN();
        QVERIFY(fin.wait(pruebas::kEspera));
        // The server answered this time and does not know the VIN, which is a result and not an
        // error: the form no longer offers the connection message.
        QCOMPARE(vm.estadoVIN(), QStringLiteral("noEncontrado"));
    }

    void precargaDeCitaUnaVez()
    {
        Varteko::Cita c;
        c.id = QUuid::createUuid();
        c.nombre = QStringLiteral("Rosa");
        c.telefono = QStringLiteral("6140001111");
        // Outer spaces and lower case, to show that an appointment's VIN is normalized like a
        // typed one.
        c.vin = QStringLiteral(" 3n1cn7ad3kl812345 ");
        c.marca = QStringLiteral("Kia");
        c.servicio = QStringLiteral("Preparación de seminuevo");
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        // Connected before precargar(), because the lookup is started inside that call.
        QSignalSpy fin(&vm, &RecepcionViewModel::busquedaTerminada);
        vm.precargar(c); // a complete VIN: the lookup starts
        QVERIFY(fin.wait(pruebas::kEspera));
        // The service is not one of the order types, so the type stays "Reparación" and the
        // service text becomes the requested work.
        QCOMPARE(vm.campos().value(QStringLiteral("tipo")).toString(), QStringLiteral("Reparación"));
        QCOMPARE(vm.campos().value(QStringLiteral("falla")).toString(), QStringLiteral("Preparación de seminuevo"));
        QCOMPARE(vm.campos().value(QStringLiteral("vin")).toString(), kVin);
        // The appointment has no year, and the field is left empty instead of showing a zero.
        QCOMPARE(vm.campos().value(QStringLiteral("anio")).toString(), QString());
        QCOMPARE(vm.estadoVIN(), QStringLiteral("noEncontrado"));
        vm.poner(QStringLiteral("marca"), QStringLiteral("Hyundai"));
        vm.precargar(c); // shown again: the typed make stays
        QCOMPARE(vm.campos().value(QStringLiteral("marca")).toString(), QStringLiteral("Hyundai"));
        // This service names an order type, so it selects the type, and the fault is taken from
        // the comments.
        c.servicio = QStringLiteral("Garantía Tavri");
        c.comentarios = QStringLiteral("Testigo encendido");
        c.anio = 2020;
        // Without a VIN no lookup starts, so the second form can be checked at once, even with no
        // store set.
        c.vin.reset();
        RecepcionViewModel otra;
        otra.precargar(c);
        QCOMPARE(otra.campos().value(QStringLiteral("tipo")).toString(), QStringLiteral("Garantía Tavri"));
        QCOMPARE(otra.campos().value(QStringLiteral("falla")).toString(), QStringLiteral("Testigo encendido"));
        QCOMPARE(otra.campos().value(QStringLiteral("anio")).toString(), QStringLiteral("2020"));
    }

    // Both rows type the same budget and certificate and differ in what is kept. The budget is in
    // cents: 1,500.50 pesos is 150050.
    void guardarEscribeLaOrden_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<qint64>("presupuesto");
        QTest::addColumn<QString>("certificado");
        QTest::newRow("reparación") << "Reparación" << qint64(150050) << QString();
        // A warranty order stores a budget of 0 and keeps the certificate, in capitals. The repair
        // row is the reverse: the budget stays and the certificate is dropped.
        QTest::newRow("garantía") << "Garantía Tavri" << qint64(0) << "CERT-9";
    }
    void guardarEscribeLaOrden()
    {
        QFETCH(QString, tipo);
        QFETCH(qint64, presupuesto);
        QFETCH(QString, certificado);
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        llenar(vm);
        vm.poner(QStringLiteral("nombre"), QStringLiteral("  Luis Pérez "));
        vm.poner(QStringLiteral("tipo"), tipo);
        vm.poner(QStringLiteral("presupuesto"), QStringLiteral("1,500.50"));
        vm.poner(QStringLiteral("certificado"), QStringLiteral("cert-9"));
        vm.poner(QStringLiteral("placas"), QStringLiteral("abc-12"));
        // The thousands comma and the unit are ignored, so this is stored as 45300.
        vm.poner(QStringLiteral("km"), QStringLiteral("45,300 km"));
        // The fuel level is rounded to a step of the gauge: 0.74 is stored as 0.75.
        vm.poner(QStringLiteral("gasolina"), 0.74);
        // Marked in the opposite order to the one expected below, so the stored list does not
        // depend on the order of the clicks.
        vm.marcarArticulo(QStringLiteral("Manual"), true);
        vm.marcarArticulo(QStringLiteral("Gato"), true);
        // With this switch off the order is stored without a promised date.
        vm.poner(QStringLiteral("conPromesa"), false);
        vm.fotosFalla()->agregar(jpeg(11));
        vm.fotosCondiciones()->agregar(jpeg(12));
        vm.fotosCondiciones()->agregar(jpeg(13));
        // Arbitrary bytes: the signature must come back from the store unchanged.
        vm.setFirma("firma-png");
        QSignalSpy guardada(&vm, &RecepcionViewModel::guardada);
        QVERIFY(vm.guardar());
        QCOMPARE(guardada.size(), 1);
        // The signal carries the id first and the folio second, and the id is used to read back
        // what was really stored.
        const Orden o = *e.almacen().orden(guardada.at(0).at(0).toLongLong());
        // The first order of an empty store gets folio 1001.
        QCOMPARE(o.folio, 1001);
        QCOMPARE(guardada.at(0).at(1).toLongLong(), 1001);
        QCOMPARE(o.tipoRaw, tipo);
        QCOMPARE(o.estadoRaw, QStringLiteral("Recibido"));
        QCOMPARE(o.clienteNombre, QStringLiteral("Luis Pérez"));
        // The phone keeps its punctuation; counting the digits is only part of the check.
        QCOMPARE(o.clienteTelefono, QStringLiteral("(614) 555-1234"));
        QCOMPARE(o.placas, QStringLiteral("ABC-12"));
        QCOMPARE(o.vin, kVin);
        QCOMPARE(o.kmRecepcion, 45300);
        QCOMPARE(o.gasolina, 0.75);
        QCOMPARE(o.inventario, (QStringList{"Gato", "Manual"}));
        QVERIFY(!o.fechaPromesa);
        QCOMPARE(o.presupuesto.enCentavos(), presupuesto);
        QCOMPARE(o.certificadoTavri, certificado);
        QCOMPARE(o.firmaRecepcion.value_or(QByteArray()), QByteArray("firma-png"));
        const QList<Foto> fotos = e.almacen().fotosDeOrden(o.id);
        QCOMPARE(fotos.size(), 3);
        // The photo of the fault comes before the two of the condition, each under its own
        // category.
        QCOMPARE(fotos.at(0).categoriaRaw, QStringLiteral("Falla al llegar"));
        QCOMPARE(fotos.at(1).categoriaRaw, QStringLiteral("Condiciones generales al llegar"));
        // Receiving the car also leaves one vehicle row waiting for upload, with the make as
        // typed.
        QCOMPARE(e.almacen().vehiculosPorSubir().size(), 1);
        QCOMPARE(e.almacen().vehiculosPorSubir().first().marca, QStringLiteral("Nissan"));
    }

    void unFalloAlGuardarConservaElFormulario()
    {
        EspacioPrueba e;
        RecepcionViewModel vm;
        vm.setEspacio(e.espacio.get());
        llenar(vm);
        // The order needs at least one photo, because the failure set up below happens when a
        // photo is inserted.
        vm.fotosCondiciones()->agregar(jpeg(12));
        QSqlQuery q(e.almacen().db());
        // In SQLite, ABORT undoes just the statement that failed and leaves the transaction open.
        // The order inserted before the photo therefore disappears only if guardar() rolls back
        // the whole save.
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON foto BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")));
        QSignalSpy guardada(&vm, &RecepcionViewModel::guardada);
        QVERIFY(!vm.guardar());
        QVERIFY2(vm.error().startsWith(QStringLiteral("No se pudo guardar")), qPrintable(vm.error()));
        // No signal after a failure, so whoever listens to it does not treat the order as saved.
        QCOMPARE(guardada.size(), 0);
        // Nothing half-written: the order went back with its photos.
        QCOMPARE(e.almacen().contarOrdenes(), 0);
        // Fields and photos stay on the form, so the user can try again without typing or taking
        // anything twice.
        QCOMPARE(vm.campos().value(QStringLiteral("nombre")).toString(), QStringLiteral("Luis Pérez"));
        QCOMPARE(vm.fotosCondiciones()->cantidad(), 1);
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER falla")));
        // The retry on the same form stores the order once, and its success clears the earlier
        // error.
        QVERIFY(vm.guardar());
        QCOMPARE(vm.error(), QString());
        QCOMPARE(e.almacen().contarOrdenes(), 1);
    }
};

VELOCARA_PRUEBA(TstRecepcion)

} // namespace tst_recepcion

#include "tst_recepcion.moc"
