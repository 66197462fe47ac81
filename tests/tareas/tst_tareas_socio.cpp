// The partner's task at the desk: the program starts at the sign-in screen
// over the demo server, socio@demo.mx signs in, and works through his panel
// by mouse through the real window.

#include "ApoyoPruebas.h"
#include "TareasPrueba.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

namespace tst_tareas_socio {

namespace {

QString texto(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

bool pilaSocioQuieta(const VentanaPrueba &v)
{
    QQuickItem *pila = v.buscar(QStringLiteral("pilaSocio"));
    return pila && !pila->property("busy").toBool();
}

// From the dealership's "Cuentas": "Agregar cuenta", and the partner signs
// in there; true once his panel shows.
bool entrarDesdeCuentas(Tarea &v)
{
    const qsizetype antes = v.repo->loadAll().size();
    if (!v.clicTexto(QStringLiteral("Cuentas"))
        || !v.esperar([&] { return v.abierto(QStringLiteral("profilesView")); })
        || !v.clic(v.esperarItem(QStringLiteral("botonAgregar")))
        || !v.esperar([&] { return v.abierto(QStringLiteral("hojaAgregarCuenta")); })
        || !v.escribirEn(QStringLiteral("Email"), QStringLiteral("socio@demo.mx"))
        || !v.escribirEn(QStringLiteral("Contraseña"), QStringLiteral("demo"))
        || !v.clicTexto(QStringLiteral("Iniciar sesión")))
        return false;
    return v.esperar([&] { return v.repo->loadAll().size() == antes + 1; })
        && v.esperarItem(QStringLiteral("socioPanelView"), pruebas::kEspera);
}

} // namespace

class TareasSocio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // 16. Panel: the chart and the units; a unit's price published; the
    // account statement saved; signed in again from the expired-session
    // notice; a payment dated last week. Alone on the computer, or with a
    // dealership account also signed in (the partner's added from its
    // "Cuentas").
    void panel_data()
    {
        QTest::addColumn<bool>("conAgencia");
        QTest::newRow("solo el socio") << false;
        QTest::newRow("con una agencia") << true;
    }
    void panel()
    {
        QFETCH(bool, conAgencia);
        Tarea v;
        if (conAgencia) {
            QVERIFY2(v.entrar(QStringLiteral("ventas@demo.mx")), qPrintable(v.ultimoError));
            QVERIFY(v.esperarItem(QStringLiteral("homeView")));
            QVERIFY(entrarDesdeCuentas(v));
        } else {
            QVERIFY2(v.entrar(QStringLiteral("socio@demo.mx")), qPrintable(v.ultimoError));
        }
        QVERIFY(v.esperarItem(QStringLiteral("socioPanelView")));
        QVERIFY(v.esperarItem(QStringLiteral("auto_veh-003")));

        // The chart.
        QVERIFY(v.clicTexto(QStringLiteral("Ganancias")));
        QVERIFY(v.esperarItem(QStringLiteral("graficaMeses")));

        // A unit: its price published.
        QVERIFY(v.clicTexto(QStringLiteral("Mis autos")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("auto_veh-008"))));
        QVERIFY(v.esperarItem(QStringLiteral("socioUnidadView")));
        QVERIFY(v.esperar([&] { return pilaSocioQuieta(v); }));
        QQuickItem *publicar = v.esperarItem(QStringLiteral("botonPublicarPrecio"));
        QVERIFY(publicar && !publicar->isEnabled());
        QQuickItem *precio = v.esperarItem(QStringLiteral("precioListaEntrada"));
        QVERIFY(precio);
        QVERIFY(v.desplazarHasta(precio) && v.clic(precio));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("245000"));
        QVERIFY(v.esperar([&] { return publicar->isEnabled(); }));
        QVERIFY(v.clic(publicar));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarPrecio"))));
        QVERIFY(v.esperar([&] { return texto(v.buscar(QStringLiteral("piePrecio"))) == QStringLiteral("Precio publicado."); }));
        const QList<PeticionGrabada> precios = v.recibidas("PUT", QStringLiteral("/v1/socio/unidades/veh-008/precio"));
        QCOMPARE(precios.size(), 1);
        QVERIFY2(QString::fromUtf8(precios.constFirst().cuerpo).contains(QStringLiteral("245000")), precios.constFirst().cuerpo.constData());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")); }));

        // The server ends the session: the next reload says so; "Iniciar
        // sesión" removes his account and shows the sign-in, or the account
        // that remains, from whose "Cuentas" he comes back to his panel.
        QCOMPARE(v.demo.cuantas("POST", QStringLiteral("/demo/socio/terminar-sesion")), 0);
        QNetworkAccessManager red;
        QNetworkReply *terminar = red.post(QNetworkRequest(QUrl(v.demo.base() + QStringLiteral("/demo/socio/terminar-sesion"))),
                                           QByteArray());
        QVERIFY(v.esperar([&] { return terminar->isFinished(); }));
        terminar->deleteLater();
        QVERIFY(v.clic(QStringLiteral("botonActualizarSocio")));
        QVERIFY(v.esperarTexto(QStringLiteral("Tu sesión terminó")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonIniciarSesion"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("socioPanelView")); }));
        QCOMPARE(v.repo->loadAll().size(), conAgencia ? 1 : 0);
        if (conAgencia) {
            QVERIFY(v.esperarItem(QStringLiteral("homeView")));
            QVERIFY(!v.abierto(QStringLiteral("sesionTerminada")));
            QVERIFY(entrarDesdeCuentas(v));
        } else {
            QVERIFY(v.esperarItem(QStringLiteral("loginView")));
            QVERIFY(v.escribirEn(QStringLiteral("Email"), QStringLiteral("socio@demo.mx")));
            QVERIFY(v.escribirEn(QStringLiteral("Contraseña"), QStringLiteral("demo")));
            QVERIFY(v.clicTexto(QStringLiteral("Iniciar sesión")));
        }
        QVERIFY(v.esperarItem(QStringLiteral("socioPanelView"), pruebas::kEspera));
        QVERIFY(v.esperarItem(QStringLiteral("auto_veh-003")));
        QCOMPARE(v.repo->loadAll().size(), conAgencia ? 2 : 1);

        // The statement, saved through the file dialog. The dialog starts in
        // Documents when the user has that folder, else at home; a copy that
        // an earlier run left there goes first.
        const QString carpetaDocumentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QDir documentos(QFileInfo(carpetaDocumentos).isDir() ? carpetaDocumentos : QDir::homePath());
        for (const QFileInfo &viejo : documentos.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            QVERIFY(QFile::remove(viejo.absoluteFilePath()));
        QVERIFY(v.clicTexto(QStringLiteral("Mi dinero")));
        QVERIFY(v.esperarItem(QStringLiteral("saldo")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCompartirEstadoCuenta"))));
        QVERIFY(v.esperar([&] { return v.dialogoDeArchivo() != nullptr; }));
        // Titled and named after what it holds.
        QVERIFY(v.esperarTexto(QStringLiteral("Guardar una copia del estado de cuenta")));
        QVERIFY(v.esperarTexto(QStringLiteral("Estado de cuenta.pdf")));
        QVERIFY(v.clicTexto(QStringLiteral("Guardar")));
        QVERIFY(v.esperar([&] { return v.dialogoDeArchivo() == nullptr; }));
        QVERIFY(v.esperar([&] {
            const QFileInfoList pdfs = documentos.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
            return !pdfs.isEmpty() && pdfs.constFirst().size() > 0;
        }));
        // The saved copy's notice, then the preview, each closed with Escape.
        QVERIFY(v.esperarItem(QStringLiteral("botonAbrirCopia")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonAbrirCopia")); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("vistaPreviaFichas")); }));

        // A payment dated last week, the day chosen in the picker.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAnotarPago"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("pagoRecibido")); }));
        QVERIFY(v.escribirEn(QStringLiteral("Cantidad recibida"), QStringLiteral("2500")));
        const QDate semanaPasada = QDate::currentDate().addDays(-7);
        QVERIFY2(v.elegirDia(QStringLiteral("Fecha"), semanaPasada), qPrintable(v.ultimoError));
        QVERIFY(v.clic(QStringLiteral("botonGuardarPago")));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("POST", QStringLiteral("/v1/socio/pagos")) == 1; }));
        // The day chosen is a day of this computer's calendar; the payment
        // travels as an instant in UTC, whose date is the next one in the
        // evening west of Greenwich: it is read back in local time.
        const QByteArray cuerpo = v.recibidas("POST", QStringLiteral("/v1/socio/pagos")).constFirst().cuerpo;
        const QString fecha = QJsonDocument::fromJson(cuerpo).object().value(QStringLiteral("fecha")).toString();
        const QDateTime instante = QDateTime::fromString(fecha, Qt::ISODate);
        QVERIFY2(instante.isValid() && instante.timeSpec() == Qt::UTC, cuerpo.constData());
        QCOMPARE(instante.toLocalTime().date(), semanaPasada);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TareasSocio)

} // namespace tst_tareas_socio

#include "tst_tareas_socio.moc"
