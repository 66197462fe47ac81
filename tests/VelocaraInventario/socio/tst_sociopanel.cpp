/*
 * Runs the partner's panel against a test server that answers by method and path and records each
 * request. The view model loads the panel, filters it into lists of cars, movements and notices,
 * and sends writes; the account, price and payment forms sit on top of it and turn typed text into
 * those writes. Tests set an answer, wait for a task, then compare the texts shown with the
 * requests recorded. The formatting, profit and statement functions are called directly, the last
 * two on a panel decoded from the same JSON fixture. Forms filled from stored data need a loaded
 * panel first.
 */
#include "../inventario/TextoPdf.h"
#include "ApoyoPruebas.h"
#include "socio/EstadoCuentaSocio.h"
#include "socio/FormatoSocio.h"
#include "socio/GananciasSocio.h"
#include "socio/SocioFormularios.h"
#include "socio/SocioPanelViewModel.h"

#include <QGuiApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimeZone>

namespace tst_sociopanel {

namespace {
QByteArray panelJson()
{
    // The macro must be a string literal, since it is joined to the rest of the path at compile
    // time.
    QFile f(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/panel.json"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

const QString kToken = QStringLiteral("tok-secreto");

// The order of the members matters: vm is built from banco's client, so banco has to be declared
// first. It is then also destroyed last, after the view model that uses it.
struct Banco
{
    BancoDePruebas banco;
    SocioPanelViewModel vm{kToken, SocioRepository(*banco.cliente)};
    Banco()
    {
        // A fixed today, so that periods give the same query whatever day the tests run: the year
        // starts at 2025-01-01.
        vm.hoy = [] { return QDate(2025, 3, 14); };
        banco.servidor.cuando("GET", QStringLiteral("/v1/socio/panel"), RespuestaPrueba::json(panelJson()));
    }
    // Counts panel requests, which is how tests tell whether a write led to a reload.
    int cargas() const { return banco.servidor.cuantas("GET", QStringLiteral("/v1/socio/panel")); }
};

// Takes one value from each row as text, in row order, so a whole list can be compared at once. A
// row without that key gives "" and keeps its place.
QStringList campo(const QVariantList &filas, const char *nombre)
{
    QStringList r;
    for (const QVariant &f : filas)
        r << f.toMap().value(QString::fromLatin1(nombre)).toString();
    return r;
}
} // namespace

// QtTest runs the private slots. One with a partner of the same name plus _data runs once per row
// of that table, so the two must be renamed together.
class TestSocioPanel : public QObject
{
    Q_OBJECT
private slots:
    void leerMontos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("valor");
        const int sin = int(LecturaMonto::Tipo::sinMonto);
        const int inv = int(LecturaMonto::Tipo::invalido);
        const int monto = int(LecturaMonto::Tipo::monto);
        // An empty field and one holding only currency signs, commas and spaces are "no amount",
        // not an error. Forms rely on the difference: an empty commission can be saved, a wrong
        // one can't.
        QTest::newRow("vacio") << "" << sin << "";
        QTest::newRow("solo signos") << "$ , $" << sin << "";
        QTest::newRow("con signos") << "$ 1,250.50" << monto << "1250.50";
        // Reading already rounds to cents, half away from zero: 99.999 becomes 100.00 and 0.005
        // becomes 0.01.
        QTest::newRow("redondeo") << "99.999" << monto << "100.00";
        QTest::newRow("medio centavo") << "0.005" << monto << "0.01";
        QTest::newRow("negativo") << "-5" << inv << "";
        QTest::newRow("letras") << "12abc" << inv << "";
        // Zero is a valid amount, while anything negative is refused.
        QTest::newRow("cero") << "0" << monto << "0.00";
        QTest::newRow("dos puntos") << "1.2.3" << inv << "";
        QTest::newRow("inf") << "inf" << inv << "";
        QTest::newRow("nan") << "nan" << inv << "";
        // Spaces are skipped, as in "$ 1,250.50", but a tab is not. Exponents are read too, so 1e3
        // is 1000.00, although inf and nan are refused.
        QTest::newRow("tabulador") << "\t5" << inv << "";
        QTest::newRow("exponente") << "1e3" << monto << "1000.00";
    }
    void leerMontos()
    {
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QFETCH(QString, valor);
        const LecturaMonto l = leerMonto(texto);
        QCOMPARE(int(l.tipo), tipo);
        // The value is only read when the type says there is one; for the other two types the type
        // is all that is checked.
        if (l.esMonto())
            QCOMPARE(l.valor.aTexto(), valor);
    }

    // Every partner amount: whole ones without decimals, cents always with
    // two digits, rounded half away from zero to the cent; "" stands for none.
    void montosDelSocio_data()
    {
        QTest::addColumn<QString>("monto");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ninguno") << "" << "—";
        QTest::newRow("entero") << "250000" << "$250,000";
        QTest::newRow("entero negativo") << "-10500000" << "-$10,500,000";
        QTest::newRow("un decimal") << "1234.5" << "$1,234.50";
        QTest::newRow("ganancia con centavos") << "54099.5" << "$54,099.50";
        QTest::newRow("centavos") << "2300.05" << "$2,300.05";
        QTest::newRow("negativo con centavos") << "-2300.5" << "-$2,300.50";
        // Rounding comes before the choice of decimals: 99.999 turns into 100.00, which is whole,
        // and so shows as $100 and not $100.00.
        QTest::newRow("redondea a entero") << "99.999" << "$100";
        QTest::newRow("medio centavo") << "0.005" << "$0.01";
    }
    void montosDelSocio()
    {
        QFETCH(QString, monto);
        QFETCH(QString, texto);
        const std::optional<Decimal> valor = monto.isEmpty() ? std::nullopt : Decimal::desdeTexto(monto);
        // Text that failed to parse would give the same empty optional as "none", so a badly
        // written row is stopped here instead of being compared as a missing amount.
        QVERIFY(monto.isEmpty() || valor);
        QCOMPARE(formatoMonedaSocio(valor), texto);
    }

    // A sale's line always starts with "Venta: ", also when its concept
    // begins with the same letters; a payment's is its concept alone.
    void conceptoDeUnMovimiento_data()
    {
        QTest::addColumn<bool>("pago");
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("linea");
        QTest::newRow("venta") << false << "Mazda 3 2019" << "Venta: Mazda 3 2019";
        QTest::newRow("empieza con venta") << false << "Ventanas polarizadas" << "Venta: Ventanas polarizadas";
        // The prefix is added without looking at the concept, so the word may appear twice.
        // Skipping it for concepts that begin with "Venta" would also strip it from "Ventanas
        // polarizadas".
        QTest::newRow("dice venta") << false << "Venta de Mazda 3 2019" << "Venta: Venta de Mazda 3 2019";
        QTest::newRow("minúsculas") << false << "venta" << "Venta: venta";
        QTest::newRow("pago") << true << "Transferencia" << "Transferencia";
        QTest::newRow("pago que dice venta") << true << "Ventanilla del banco" << "Ventanilla del banco";
    }
    void conceptoDeUnMovimiento()
    {
        QFETCH(bool, pago);
        QFETCH(QString, concepto);
        QFETCH(QString, linea);
        QCOMPARE(conceptoMovimiento(pago, concepto), linea);
    }

    void textosCompartidos()
    {
        QCOMPARE(formatoFechaSocio(std::nullopt), QStringLiteral("—"));
        const QString marzo = etiquetaMes(QStringLiteral("2025-03"));
        QVERIFY(marzo.contains(QStringLiteral("2025")));
        // A piece that is no number is passed over, so 2025-x-03 reads as 2025-03. With one number
        // (2025) or three (2025-03-01) the text comes back unchanged.
        QCOMPARE(etiquetaMes(QStringLiteral("2025-x-03")), marzo);
        QCOMPARE(etiquetaMes(QStringLiteral("2025")), QStringLiteral("2025"));
        QCOMPARE(etiquetaMes(QStringLiteral("2025-03-01")), QStringLiteral("2025-03-01"));
        const QDate hoy(2025, 3, 14);
        QCOMPARE(desdePeriodo(PeriodoSocio::mes, hoy), QStringLiteral("2025-03-01"));
        // Ninety days back from 14 March: 14 reach 28 February, 28 more reach 31 January, 31 more
        // reach 31 December, and the last 17 give 14 December.
        QCOMPARE(desdePeriodo(PeriodoSocio::noventa, hoy), QStringLiteral("2024-12-14"));
        QCOMPARE(desdePeriodo(PeriodoSocio::anio, hoy), QStringLiteral("2025-01-01"));
        QVERIFY(!desdePeriodo(PeriodoSocio::todo, hoy));
        // The same code has a different title in each table, TALLER being both an expense category
        // and a place, so the caller must pass the right table. A code the table lacks is shown as
        // it came.
        QCOMPARE(tituloOCodigo(titulosCategoriaSocio(), QStringLiteral("TALLER")), QStringLiteral("Taller y reparaciones"));
        QCOMPARE(tituloOCodigo(titulosUbicacionSocio(), QStringLiteral("TALLER")), QStringLiteral("En taller"));
        QCOMPARE(tituloOCodigo(titulosEstadoSocio(), QStringLiteral("X")), QStringLiteral("X"));
    }

    // Follows one loaded panel through its period, tabs, search and detail. The steps share the
    // view model, so each one starts from the tab and search text the previous one left.
    void elPanelYSuPeriodo()
    {
        Banco b;
        esperar(b.vm.cargar());
        QVERIFY(b.vm.hayPanel());
        const PeticionGrabada p = b.banco.servidor.ultima();
        // The first load sends no period. It identifies the partner by the bearer token alone,
        // without the API key header.
        QCOMPARE(p.query, QString());
        QCOMPARE(p.header("Authorization"), QByteArray("Bearer tok-secreto"));
        QVERIFY(!p.tieneHeader("X-API-Key"));
        b.vm.setPeriodo(3);
        // Changing the period starts a reload by itself and returns before it is done, so the test
        // waits for the second request before it looks at the last query.
        QTRY_COMPARE(b.cargas(), 2);
        QCOMPARE(b.banco.servidor.ultima().query, QStringLiteral("desde=2025-01-01"));
        // The tabs' texts.
        QCOMPARE(b.vm.textoEnVenta(), QStringLiteral("En venta (1)"));
        QCOMPARE(b.vm.textoVendidos(), QStringLiteral("Vendidos (5)"));
        b.vm.setVerVendidos(true);
        QCOMPARE(b.vm.pieAutos(), QStringLiteral("Este año. El periodo se cambia en Ganancias."));
        // The double space and the mixed letter case don't hinder the match: the search goes by
        // words, not by the exact text typed.
        b.vm.setBusqueda(QStringLiteral("civic  HONDA"));
        QCOMPARE(campo(b.vm.autos(), "id"), QStringList{"u2"});
        b.vm.setBusqueda(QStringLiteral("versa c-3"));
        QCOMPARE(campo(b.vm.autos(), "id"), QStringList{"u3"});
        // A search of blanks only counts as no search, so all five sold cars come back.
        b.vm.setBusqueda(QStringLiteral("   "));
        QCOMPARE(b.vm.autos().size(), 5);
        b.vm.setBusqueda(QStringLiteral("zzz"));
        QCOMPARE(b.vm.vacioAutos(), QStringLiteral("No hay autos con esa búsqueda."));
        // The tab and the search are reset before the first row is read; otherwise "zzz" would
        // still be filtering the list.
        b.vm.setVerVendidos(false);
        b.vm.setBusqueda(QString());
        const QVariantMap auto1 = b.vm.autos()[0].toMap();
        QCOMPARE(auto1.value("linea2").toString(), QStringLiteral("A-1 · 45,000 km · Rojo"));
        QCOMPARE(auto1.value("linea4").toString(), QStringLiteral("Disponible · 12 días en inventario"));
        QCOMPARE(auto1.value("falta").toString(), QStringLiteral("Falta costo real"));

        // A transmission code reads as its label, accent included.
        QVariantMap transmision;
        // Finds the row by its label, so the order of the detail rows is free to change. If no row
        // has that label the map stays empty and the comparison below fails.
        for (const QVariant &f : b.vm.detalleUnidad(QStringLiteral("u1")).toMap().value("filasAuto").toList())
            if (f.toMap().value("etiqueta").toString() == QStringLiteral("Transmisión"))
                transmision = f.toMap();
        QCOMPARE(transmision.value("valor").toString(), QStringLiteral("Automática"));
    }

    void sesionVencidaYFallas()
    {
        Banco b;
        // An answer set later for the same method and path replaces the earlier one, here the good
        // panel that Banco set up. The other tests change the server's behaviour midway in the
        // same manner.
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/socio/panel"), RespuestaPrueba::json("{}", 500));
        esperar(b.vm.cargar());
        QCOMPARE(b.vm.error(), QStringLiteral("Error del servidor (500)."));
        QVERIFY(!b.vm.sesionVencida());
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/socio/avisos"), RespuestaPrueba::json("{}", 401));
        esperar(b.vm.cargarAvisos());
        // A 401 on the notices does not count as an expired session; the same status on the panel,
        // just below, does.
        QVERIFY(!b.vm.sesionVencida());
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/socio/panel"),
                                RespuestaPrueba::json("{\"message\":\"x\"}", 401));
        esperar(b.vm.cargar());
        QVERIFY(b.vm.sesionVencida());
        // The expired session is told by the flag alone. The message "x" from the 401 is not
        // shown, and the text of the earlier 500 stays.
        QCOMPARE(b.vm.error(), QStringLiteral("Error del servidor (500).")); // unchanged
    }

    // Writes accept any 2xx, with or without a body; a failure returns its
    // text and does not reload; 401 raises the session flag and says nothing.
    void cambios_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("recarga");
        QTest::addColumn<bool>("vencida");
        QTest::newRow("200 json") << 200 << QByteArray("{}") << QString() << true << false;
        QTest::newRow("201 vacio") << 201 << QByteArray() << QString() << true << false;
        QTest::newRow("204") << 204 << QByteArray() << QString() << true << false;
        QTest::newRow("400") << 400 << QByteArray("{\"message\":\"Monto inválido\"}") << QStringLiteral("Monto inválido")
                             << false << false;
        QTest::newRow("401") << 401 << QByteArray("{}") << QString() << false << true;
        // A 403 is handled like a 401: the session flag goes up and no text is returned.
        QTest::newRow("403 sin texto") << 403 << QByteArray("{}") << QString() << false << true;
    }
    void cambios()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, texto);
        QFETCH(bool, recarga);
        QFETCH(bool, vencida);
        Banco b;
        RespuestaPrueba r = RespuestaPrueba::json(cuerpo, status);
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/pagos"), r);
        const auto resultado = esperar(b.vm.registrarPago(*Decimal::desdeTexto(u"1500"),
                                                          QDateTime(QDate(2025, 3, 14), QTime(17, 5), QTimeZone::utc()),
                                                          QString()));
        // An absent text and an empty one look alike here, so a success and an expired session
        // both compare as "". The reload count and the flag below tell them apart.
        QCOMPARE(resultado.value_or(QString()), texto);
        // This test never loads the panel itself, so one panel request can only come from the
        // write.
        QCOMPARE(b.cargas(), recarga ? 1 : 0);
        QCOMPARE(b.vm.sesionVencida(), vencida);
        // For the same reason the payment is the first request recorded. The last one would be the
        // reload when the write succeeds.
        const QJsonObject pago = QJsonDocument::fromJson(b.banco.servidor.peticiones()[0].cuerpo).object();
        QCOMPARE(pago.value("fecha").toString(), QStringLiteral("2025-03-14T17:05:00Z"));
        QCOMPARE(pago.value("monto").toDouble(), 1500.0);
        // An empty note is left out of the body, not sent as "".
        QVERIFY(!pago.contains("nota"));
    }

    // Takes one form through a refused amount, a 401, a 500 and a 204. "Guardado." may appear only
    // after the last, since the partner would otherwise leave believing the amounts were stored.
    void elFormularioDeCuentaNuncaDiceGuardadoAnteUnaFalla()
    {
        Banco b;
        esperar(b.vm.cargar());
        SocioCuentaForm f(&b.vm, QStringLiteral("u2"));
        // The form's fields come from the loaded panel, as plain digits without signs or commas,
        // so the text can be edited and read back.
        f.llenarCampos();
        QCOMPARE(f.costoReal(), QStringLiteral("250000"));
        QCOMPARE(f.comision(), QStringLiteral("5000"));
        f.setComision(QStringLiteral("-3"));
        esperar(f.guardar());
        QCOMPARE(f.pie(), QStringLiteral("Escribe las cantidades solo con números."));
        // A negative commission is stopped in the form: no request leaves.
        QCOMPARE(b.banco.servidor.cuantas("PUT", QStringLiteral("/v1/socio/unidades/u2/cuenta")), 0);
        b.banco.servidor.cuando("PUT", QStringLiteral("/v1/socio/unidades/u2/cuenta"), RespuestaPrueba::json("{}", 401));
        f.setComision(QString());
        esperar(f.guardar());
        // After a 401 the write returns no error text, just as a success does, so the form has to
        // look further before it says it saved.
        QVERIFY(f.pie() != QStringLiteral("Guardado."));
        QVERIFY(b.vm.sesionVencida());
        b.vm.setSesionVencida(false); // the expired-session alert closed
        b.banco.servidor.cuando("PUT", QStringLiteral("/v1/socio/unidades/u2/cuenta"), RespuestaPrueba::json("{}", 500));
        esperar(f.guardar());
        QCOMPARE(f.pie(), QStringLiteral("Error del servidor (500)."));
        b.banco.servidor.cuando("PUT", QStringLiteral("/v1/socio/unidades/u2/cuenta"), RespuestaPrueba::json("", 204));
        f.setCostoReal(QStringLiteral("$1,500.50"));
        esperar(f.guardar());
        QCOMPARE(f.pie(), QStringLiteral("Guardado."));
        QByteArray enviado;
        // Keeps the body of the last PUT. The refused attempts sent earlier ones, and a reload of
        // the panel may follow the good one, so neither the first nor the last request would do.
        for (const PeticionGrabada &p : b.banco.servidor.peticiones()) {
            if (p.metodo == "PUT")
                enviado = p.cuerpo;
        }
        const QJsonObject cuerpo = QJsonDocument::fromJson(enviado).object();
        QCOMPARE(cuerpo.value("costoReal").toDouble(), 1500.5);
        // The commission was emptied further up and is still empty. It has to travel as an
        // explicit null under its key, unlike a payment's empty note, which is left out.
        QVERIFY(cuerpo.contains("comision"));
        QVERIFY(cuerpo.value("comision").isNull());
    }

    // A panel gone while a save is on its way decides nothing: the form says
    // what the server answered, a refusal never read as saved.
    void sinPanelDiceLoQueRespondioElServidor_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("pie");
        // The body of this reply carries "No se pudo", yet the form shows the general text with
        // the status. For a 500 the server's message is not used, whereas a 400 or 422 shows it.
        QTest::newRow("rechazado") << 500 << QStringLiteral("Error del servidor (500).");
        QTest::newRow("aceptado") << 204 << QStringLiteral("Guardado.");
    }
    void sinPanelDiceLoQueRespondioElServidor()
    {
        QFETCH(int, status);
        QFETCH(QString, pie);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/socio/panel"), RespuestaPrueba::json(panelJson()));
        // Held by pointer, instead of inside a Banco, so the view model can be destroyed in
        // mid-save while the server and client live on.
        auto panel = std::make_unique<SocioPanelViewModel>(kToken, SocioRepository(*banco.cliente));
        esperar(panel->cargar());
        SocioCuentaForm f(panel.get(), QStringLiteral("u2"));
        f.llenarCampos();
        RespuestaPrueba respuesta = RespuestaPrueba::json(status == 204 ? "" : "{\"message\":\"No se pudo\"}", status);
        // A held reply stays at the server until soltarRetenidas(), which fixes the order: request
        // sent, panel gone, answer received.
        respuesta.retenida = true;
        banco.servidor.cuando("PUT", QStringLiteral("/v1/socio/unidades/u2/cuenta"), respuesta);
        // The task starts at once and is kept without waiting for it. Waiting here would never
        // end, because the reply is still held.
        QCoro::Task<void> guardado = f.guardar();
        QTRY_COMPARE(banco.servidor.retenidas(), 1);
        QVERIFY(f.guardando());
        // From here the form outlives the view model it was given, so what it says must come from
        // the reply alone.
        panel.reset();
        QCOMPARE(banco.servidor.soltarRetenidas(), 1);
        esperar(std::move(guardado));
        QVERIFY(!f.guardando());
        QCOMPARE(f.pie(), pie);
    }

    // What the car's page asks about before it is left: typed amounts that
    // say other than what is stored, until a save stores them.
    void laCuentaSabeSiHayAlgoSinGuardar_data()
    {
        QTest::addColumn<QString>("costo");
        QTest::addColumn<QString>("comision");
        QTest::addColumn<bool>("hay");
        QTest::newRow("como llegó") << QStringLiteral("250000") << QStringLiteral("5000") << false;
        // Amounts are compared, not texts: $250,000.00 equals the stored 250000, so there is
        // nothing to save.
        QTest::newRow("el mismo monto escrito de otro modo") << QStringLiteral("$250,000.00") << QStringLiteral("5000")
                                                             << false;
        QTest::newRow("otro costo") << QStringLiteral("251000") << QStringLiteral("5000") << true;
        QTest::newRow("sin comisión") << QStringLiteral("250000") << QString() << true;
        // Text that can't be read as an amount counts as a change, since leaving the page would
        // lose it.
        QTest::newRow("algo que no es monto") << QStringLiteral("250000") << QStringLiteral("cinco mil") << true;
    }
    void laCuentaSabeSiHayAlgoSinGuardar()
    {
        QFETCH(QString, costo);
        QFETCH(QString, comision);
        QFETCH(bool, hay);
        Banco b;
        esperar(b.vm.cargar());
        SocioCuentaForm f(&b.vm, QStringLiteral("u2"));
        // Before llenarCampos() the fields are empty while the car has stored amounts, and even so
        // no change is reported.
        QVERIFY(!f.hayCambios());
        f.llenarCampos();
        QVERIFY(!f.hayCambios());
        f.setCostoReal(costo);
        f.setComision(comision);
        QCOMPARE(f.hayCambios(), hay);
        // The rest needs a change that can be sent. "cinco mil" is no amount, so a save would stop
        // in the form and never reach the server.
        if (!hay || comision == QStringLiteral("cinco mil"))
            return;
        // Refused: still not saved. Saved (the server's panel may not show it
        // yet): nothing left to lose.
        b.banco.servidor.cuando("PUT", QStringLiteral("/v1/socio/unidades/u2/cuenta"),
                                RespuestaPrueba::json("{\"message\":\"No se pudo.\"}", 422));
        esperar(f.guardar());
        QVERIFY(f.hayCambios());
        b.banco.servidor.cuando("PUT", QStringLiteral("/v1/socio/unidades/u2/cuenta"), RespuestaPrueba::json("{}", 200));
        esperar(f.guardar());
        QCOMPARE(f.pie(), QStringLiteral("Guardado."));
        // The server still answers with the old panel, 250000 and 5000. The form must therefore
        // compare with what it last saved; against the panel, the saved amounts would look
        // unsaved.
        QVERIFY(!f.hayCambios());
        f.setCostoReal(QStringLiteral("1"));
        QVERIFY(f.hayCambios());
    }

    // Checks the price form in the order of use: fill, ask for confirmation, publish. Bad prices
    // stop before the confirmation, and only an accepted publish changes the text, clears the
    // pending changes and reloads the panel.
    void precioPublicadoSoloTrasUnExito()
    {
        Banco b;
        esperar(b.vm.cargar());
        SocioPrecioForm f(&b.vm, QStringLiteral("u1"));
        f.llenar();
        QCOMPARE(f.lista(), QStringLiteral("250000"));
        QCOMPARE(f.oferta(), QStringLiteral("240000"));
        QVERIFY(!f.hayCambios());
        QCOMPARE(f.ganarias(), QStringLiteral("$35,000"));
        // 260000 is above the list price of 250000, so the request for confirmation ends in a text
        // and no signal.
        f.setOferta(QStringLiteral("260000"));
        QSignalSpy confirmar(&f, &SocioPrecioForm::confirmar);
        f.pedirConfirmacion();
        QCOMPARE(f.pie(), QStringLiteral("El precio de oferta no puede ser mayor que el de lista."));
        f.setOferta(QStringLiteral("0.5"));
        f.pedirConfirmacion();
        QCOMPARE(f.pie(), QStringLiteral("El precio de oferta no puede ser mayor que el de lista."));
        // Both prices are now 0.5, and the text speaks of the list price: it is checked before the
        // offer.
        f.setLista(QStringLiteral("0.5"));
        f.pedirConfirmacion();
        QCOMPARE(f.pie(), QStringLiteral("Escribe el precio de lista solo con números."));
        // Counted after all three refusals, so none of them opened the confirmation.
        QCOMPARE(confirmar.count(), 0);
        f.setLista(QStringLiteral("245000"));
        f.setOferta(QString());
        f.pedirConfirmacion();
        QCOMPARE(confirmar.count(), 1);
        QCOMPARE(f.tituloConfirmacion(), QStringLiteral("¿Publicar $245,000?"));
        // The price before is the old offer, 240000, not the old list price of 250000: what counts
        // is the price a buyer saw. With the offer emptied, the new one is the list price.
        QCOMPARE(f.mensajeConfirmacion(), QStringLiteral("Antes: $240,000"));
        b.banco.servidor.cuando("PUT", QStringLiteral("/v1/socio/unidades/u1/precio"),
                                RespuestaPrueba::json("{\"message\":\"No se pudo.\"}", 422));
        esperar(f.publicar());
        QCOMPARE(f.pie(), QStringLiteral("No se pudo."));
        // Still the first load: a refused publish does not reload the panel.
        QCOMPARE(b.cargas(), 1);
        b.banco.servidor.cuando("PUT", QStringLiteral("/v1/socio/unidades/u1/precio"), RespuestaPrueba::json("", 200));
        QVERIFY(f.hayCambios());
        esperar(f.publicar());
        QCOMPARE(f.pie(), QStringLiteral("Precio publicado."));
        QVERIFY(!f.hayCambios()); // what was published is not lost on leaving
        QCOMPARE(b.cargas(), 2);
        QByteArray enviado;
        for (const PeticionGrabada &p : b.banco.servidor.peticiones()) {
            if (p.metodo == "PUT")
                enviado = p.cuerpo;
        }
        const QJsonObject cuerpo = QJsonDocument::fromJson(enviado).object();
        QCOMPARE(cuerpo.value("precioLista").toDouble(), 245000.0);
        // isNull() is false for a key that isn't there, so this also proves that the removed offer
        // is sent as null.
        QVERIFY(cuerpo.value("precioOferta").isNull());
    }

    // Checks when a new payment may be saved, what a failure leaves on the form, and what is
    // finally sent.
    void elPagoNuevo()
    {
        Banco b;
        SocioNuevoPago pago(&b.vm, QDateTime(QDate(2025, 3, 14), QTime(12, 0)));
        // 0.50 is a readable amount, but the form refuses it along with empty, wrong and negative
        // text.
        for (const char *t : {"", "abc", "-3", "0.50"}) {
            pago.setMonto(QString::fromLatin1(t));
            QVERIFY2(!pago.puedeGuardar(), t);
        }
        pago.setMonto(QStringLiteral("$1,500.00"));
        QVERIFY(pago.puedeGuardar());
        pago.setFecha(QDate(2025, 3, 15)); // tomorrow is refused
        // A refused date leaves the earlier one in place.
        QCOMPARE(pago.fecha(), QDate(2025, 3, 14));
        pago.setNota(QStringLiteral("  efectivo \n"));
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/pagos"), RespuestaPrueba::json("{}", 500));
        QSignalSpy cerrar(&pago, &SocioNuevoPago::cerrar);
        QVERIFY(!esperar(pago.guardar()));
        QCOMPARE(pago.pie(), QStringLiteral("Error del servidor (500)."));
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/pagos"), RespuestaPrueba::json("", 201));
        QVERIFY(esperar(pago.guardar()));
        // No panel was loaded, so request 0 is the payment that failed and request 1 the accepted
        // one; a reload could only come later. The note arrives without its outer blanks and line
        // break.
        const QJsonObject cuerpo = QJsonDocument::fromJson(b.banco.servidor.peticiones().at(1).cuerpo).object();
        QCOMPARE(cuerpo.value("nota").toString(), QStringLiteral("efectivo"));
        QCOMPARE(cuerpo.value("monto").toDouble(), 1500.0);
    }

    void dineroYAvisos()
    {
        Banco b;
        esperar(b.vm.cargar());
        const QVariantMap d = b.vm.dinero();
        QCOMPARE(d.value("saldo").toString(), QStringLiteral("$1,500"));
        // The balance is a plain amount without a sign; the label says which way it goes.
        QCOMPARE(d.value("etiquetaSaldo").toString(), QStringLiteral("Pagado de más"));
        QCOMPARE(d.value("pie").toString(), QStringLiteral("Por cada auto vendido: precio de venta − gastos − comisión. "
                                                           "Faltan 2 venta(s) sin precio capturado."));
        const QVariantList m = b.vm.movimientos();
        QCOMPARE(campo(m, "id"), (QStringList{"p2", "p1", "u2"}));
        QCOMPARE(m[0].toMap().value("linea1").toString(), QStringLiteral("Venta: Ajuste"));
        // Whether a row can be removed depends on the movement: the sale line can't be, the
        // payment noted by the partner can.
        QCOMPARE(m[0].toMap().value("quitable").toBool(), false);
        QVERIFY(m[1].toMap().value("linea2").toString().endsWith(QStringLiteral(" · anotado por ti")));
        QCOMPARE(m[1].toMap().value("quitable").toBool(), true);
        // Payments carry the minus sign U+2212 and a space, not the plain hyphen that
        // formatoMonedaSocio writes, so a search for "-" would miss them.
        QVERIFY(m[1].toMap().value("monto").toString().startsWith(QStringLiteral("\u2212 ")));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/socio/avisos"),
                                RespuestaPrueba::json("{\"sinLeer\":1,\"avisos\":[{\"id\":\"a1\",\"tipo\":\"venta\",\"titulo\":\"Vendido\","
                                                      "\"cuerpo\":\"Se vendió\",\"vehiculoId\":\"u2\",\"createdAt\":\"2025-03-01T10:00:00Z\"},"
                                                      "{\"id\":\"a2\",\"tipo\":\"Venta\",\"titulo\":\"Gasto\",\"cuerpo\":\"x\","
                                                      "\"vehiculoId\":\"zz\",\"createdAt\":\"2025-03-01T10:00:00Z\",\"leidoEn\":\"2025-03-02T10:00:00Z\"}]}"));
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/avisos/leidos"), RespuestaPrueba::json("{}", 500));
        esperar(b.vm.cargarAvisos());
        QCOMPARE(b.vm.sinLeer(), 1);
        const QVariantList a = b.vm.avisos();
        // The second notice names car "zz", which the panel doesn't have, so its id comes out
        // empty and leads nowhere. The row itself is kept.
        QCOMPARE(campo(a, "vehiculoId"), (QStringList{"u2", ""}));
        // The kind is compared with its exact letter case: "Venta" is not "venta".
        QCOMPARE(a[1].toMap().value("venta").toBool(), false);
        esperar(b.vm.marcarAvisosLeidos());
        // One request from cargarAvisos() and one after marking them as read. The notices are
        // fetched again even though the server refused the mark, so the list shows what it really
        // holds.
        QCOMPARE(b.banco.servidor.cuantas("GET", QStringLiteral("/v1/socio/avisos")), 2);
    }

    void edadDeUnAviso_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("texto");
        QTest::newRow("29 días") << 29 << "hace 29 días";
        QTest::newRow("un mes") << 30 << "hace 1 mes";
        // Months count as 30 days: 359 / 30 gives 11 whole months. At 360 the count would be 12,
        // which is told as one year, although 360 / 365 gives 0 whole years.
        QTest::newRow("once meses") << 359 << "hace 11 meses";
        QTest::newRow("360 días") << 360 << "hace 1 año";
        QTest::newRow("364 días") << 364 << "hace 1 año";
        QTest::newRow("dos años") << 730 << "hace 2 años";
    }
    void edadDeUnAviso()
    {
        QFETCH(int, dias);
        QFETCH(QString, texto);
        Banco b;
        // Built from the real clock, since the age of a notice is counted from the system's time
        // and not from the fixed hoy in Banco.
        const QString creado = QDateTime::currentDateTime().addDays(-dias).toUTC().toString(Qt::ISODate);
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/socio/avisos"),
                                RespuestaPrueba::json(QStringLiteral("{\"sinLeer\":0,\"avisos\":[{\"id\":\"a1\",\"tipo\":\"venta\","
                                                                     "\"titulo\":\"Vendido\",\"cuerpo\":\"x\",\"createdAt\":\"%1\"}]}")
                                                          .arg(creado)
                                                          .toUtf8()));
        esperar(b.vm.cargarAvisos());
        QCOMPARE(campo(b.vm.avisos(), "fecha"), QStringList{texto});
    }

    // Checks the profit sections, which are computed from a decoded panel alone, with no server or
    // view model. Each list is compared by one column, so a failure shows the order as well as the
    // contents.
    void ganancias()
    {
        const PanelSocio panel = codec::decodificar<PanelSocio>(panelJson());
        const QVariantMap g = seccionesGanancias(panel, AgrupacionSocio::modelo, MedidaSocio::rendimiento);
        QCOMPARE(g.value("lineaGanancia").toString(), QStringLiteral("Ganancia real (1 venta)"));
        QVERIFY(g.value("pieIncompletas").toString().startsWith(QStringLiteral("Hay 1 auto(s)")));
        QCOMPARE(campo(g.value("comparacion").toList(), "nombre"), (QStringList{"Jetta", "Civic"}));
        QVERIFY(campo(g.value("comparacion").toList(), "detalle")[1].startsWith(QStringLiteral("12.3% · 1 vendido · 20 días")));
        QCOMPARE(campo(g.value("mejores").toList(), "id"), (QStringList{"u5", "u2", "u3"}));
        // Five sold: the worst list holds the last two, lowest first; equal
        // profits keep the panel's order in the sorted list.
        QCOMPARE(campo(g.value("peores").toList(), "id"), (QStringList{"u6", "u4"}));
        // The chart: a bar per month in the server's order, read as the
        // month and its amount; the axis holds zero and both bars on round
        // figures: -5,000 and 120,000 give steps of 25,000.
        const QVariantMap grafica = g.value("graficaMeses").toMap();
        QCOMPARE(campo(grafica.value("barras").toList(), "descripcion"),
                 (QStringList{"ene 2025: $120,000", "feb 2025: -$5,000"}));
        // Marks run from top to bottom. 125,000 is the first multiple of 25,000 above the bar of
        // 120,000, and -25,000 the first below -5,000: six steps, seven marks.
        QCOMPARE(campo(grafica.value("marcas").toList(), "etiqueta"),
                 (QStringList{"$125,000", "$100,000", "$75,000", "$50,000", "$25,000", "$0", "-$25,000"}));
        // The shares are of the total spent: 3,500 + 1,500 = 5,000, which gives 70% and 30%.
        QCOMPARE(campo(g.value("categorias").toList(), "detalle"), (QStringList{"$3,500 · 70%", "$1,500 · 30%"}));
        // LLANTAS has no title of its own, so the code is shown.
        QCOMPARE(campo(g.value("categorias").toList(), "titulo"), (QStringList{"Taller y reparaciones", "LLANTAS"}));
        QCOMPARE(campo(g.value("resumen").toList(), "etiqueta").last(), QStringLiteral("Días promedio para vender"));
    }

    // Writes the statement to PDF and reads its text lines back, so the checks cover what is
    // printed and not the data passed in.
    void estadoDeCuenta()
    {
        const PanelSocio panel = codec::decodificar<PanelSocio>(panelJson());
        const QByteArray pdf = documentoEstadoCuenta(panel, QDateTime(QDate(2025, 3, 14), QTime(12, 0)));
        const QList<PaginaPdf> paginas = leerPdf(pdf);
        QCOMPARE(paginas.size(), 1);
        // US Letter in points, 72 to the inch: 8.5 x 11 inches.
        QCOMPARE(paginas[0].tamano, QSizeF(612, 792));
        QStringList lineas;
        for (const LineaPdf &l : paginas[0].lineas)
            lineas << l.texto;
        // Joined into one text because the checks ask only whether a line is present, not where;
        // the same text is printed when a check fails.
        const QString todo = lineas.join(QLatin1Char('\n'));
        QVERIFY2(todo.contains(QStringLiteral("Estado de cuenta")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("Pagado de más")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("No incluye 2 venta(s) sin precio capturado.")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("Venta: Ajuste")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("Autos en venta")), qPrintable(todo));
        QVERIFY2(todo.contains(QStringLiteral("Mazda CX-5 2021 (A-1)")), qPrintable(todo));
        // Many movements run onto more pages.
        PanelSocio largo = panel;
        // The added rows go into a copy, so the panel used below keeps its own movements.
        for (int i = 0; i < 120; ++i)
            largo.cuenta.movimientos.append(panel.cuenta.movimientos[1]);
        QVERIFY(leerPdf(documentoEstadoCuenta(largo)).size() >= 3);
        // A concept wider than its column wraps onto more lines: every word
        // is still on the page.
        PanelSocio ancho = panel;
        QStringList palabras;
        for (int i = 0; i < 40; ++i)
            palabras << QStringLiteral("palabra%1").arg(i);
        ancho.cuenta.movimientos[1].concepto = palabras.join(QLatin1Char(' '));
        // Words are looked for one at a time over all pages, because where a line breaks depends
        // on the width of the font.
        QString texto;
        for (const PaginaPdf &pagina : leerPdf(documentoEstadoCuenta(ancho)))
            for (const LineaPdf &l : pagina.lineas)
                texto += l.texto + QLatin1Char('\n');
        for (const QString &palabra : palabras)
            QVERIFY2(texto.contains(palabra), qPrintable(palabra));
    }
};

VELOCARA_TEST_MAIN(TestSocioPanel)

} // namespace tst_sociopanel

#include "tst_sociopanel.moc"
