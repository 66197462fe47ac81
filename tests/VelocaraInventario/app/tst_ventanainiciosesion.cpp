// The sign-in screen on its own, as the window's root with no account on the
// device: labelled fields, by the mouse alone and by the keyboard alone,
// against the demo server; what it says of a keyring that cannot keep the
// accounts; and signing out, which asks first.

#include "ApoyoPruebas.h"
#include "Codec.h"
#include "Decimal.h"
#include "VentanaPrueba.h"
#include "alta/FabricaAlta.h"
#include "alta/LoteCargaViewModel.h"

namespace tst_ventanainiciosesion {

class TestVentanaInicioSesion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // Each field keeps a visible label beside it, even once it holds text.
    void losCamposLlevanEtiquetaVisible()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        QVERIFY(v.abrir());
        for (const auto &[campo, etiqueta] : {std::pair{"campoEmail", "Email"}, std::pair{"campoPassword", "Contraseña"}}) {
            QQuickItem *fila = v.esperarItem(QLatin1String(campo));
            QVERIFY2(fila, campo);
            QQuickItem *texto = VentanaPrueba::buscarTextoEn(fila, QString::fromUtf8(etiqueta));
            QVERIFY2(texto && texto->isVisible() && texto->width() > 0, etiqueta);
            QQuickItem *entrada = v.buscar(QLatin1String(campo) + QStringLiteral(":entrada"));
            QVERIFY(entrada);
            QVERIFY(v.clic(entrada));
            v.escribir(QStringLiteral("algo"));
            // The label is beside the field, not inside it (a placeholder would vanish).
            const QRectF rectTexto = texto->mapRectToScene(texto->boundingRect());
            const QRectF rectEntrada = entrada->mapRectToScene(entrada->boundingRect());
            QVERIFY(!rectTexto.intersects(rectEntrada));
            QVERIFY(texto->isVisible());
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // By the mouse: click each field, type, click "Iniciar sesión".
    void entrarConElRaton()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        QVERIFY(v.abrir());
        QQuickItem *entrar = v.esperarItem(QStringLiteral("botonEntrar"));
        QVERIFY(entrar);
        QVERIFY(!entrar->isEnabled()); // nothing typed yet
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("campoEmail:entrada"))));
        v.escribir(QStringLiteral("ventas@demo.mx"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPassword:entrada"))));
        v.escribir(QStringLiteral("demo"));
        QVERIFY(v.esperar([&] { return entrar->isEnabled(); }));
        v.captura(QStringLiteral("inicio_sesion.png"));
        QVERIFY(v.clic(entrar));
        QVERIFY(v.esperar([&] { return v.repo->loadAll().size() == 1; }));
        QCOMPARE(v.repo->activeProfile().value_or(Perfil{}).correo, QStringLiteral("ventas@demo.mx"));
        // The dealership's home menu replaces the sign-in screen.
        QVERIFY(v.esperarItem(QStringLiteral("botonCuentas")));
        QVERIFY(!v.buscar(QStringLiteral("loginView")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // By the keyboard: the e-mail field has the focus at once, Enter moves to
    // the password, Enter there signs in. A wrong password shows the server's
    // sentence and keeps the typed e-mail.
    void entrarConElTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        QVERIFY(v.abrir());
        QQuickItem *email = v.esperarItem(QStringLiteral("campoEmail:entrada"));
        QVERIFY(email);
        QVERIFY(v.esperar([&] { return v.foco() == email; }));
        v.escribir(QStringLiteral("ventas@demo.mx"));
        v.tecla(Qt::Key_Return);
        QQuickItem *password = v.buscar(QStringLiteral("campoPassword:entrada"));
        QVERIFY(v.esperar([&] { return v.foco() == password; }));
        v.escribir(QStringLiteral("mala"));
        v.tecla(Qt::Key_Return);
        QQuickItem *error = v.esperarItem(QStringLiteral("error"));
        QVERIFY(error);
        QVERIFY(v.esperar([&] { return error->property("text").toString() == QStringLiteral("Correo o contraseña incorrectos."); }));
        QVERIFY(v.repo->loadAll().isEmpty());
        QCOMPARE(email->property("text").toString(), QStringLiteral("ventas@demo.mx"));

        // The password corrected, Enter again.
        QVERIFY(v.clic(password));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("demo"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.repo->loadAll().size() == 1; }));
        QVERIFY(v.esperarItem(QStringLiteral("botonCuentas")));
        QCOMPARE(v.demo.cuantas("POST", QStringLiteral("/v1/auth/login")), 2);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Where the keyring cannot keep accounts, or did not open, the sign-in
    // screen says so before anyone signs in; signing in then works, and
    // accounts the keyring already held are kept.
    void elAvisoDelLlaveroSeVeAntesDeEntrar_data()
    {
        QTest::addColumn<bool>("noGuarda");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<int>("cuentasAlFinal");
        QTest::newRow("no guarda") << true
                                   << u"No hay un llavero del sistema disponible: las cuentas se guardarán solo "
                                      u"mientras la aplicación esté abierta."_qs
                                   << 1;
        QTest::newRow("no se desbloqueó")
            << false
            << u"No se pudieron leer las cuentas guardadas en el llavero del sistema. Se canceló el desbloqueo del "
               u"llavero. Se volverán a leer antes de guardar una cuenta."_qs
            << 2;
    }
    void elAvisoDelLlaveroSeVeAntesDeEntrar()
    {
        QFETCH(bool, noGuarda);
        QFETCH(QString, aviso);
        QFETCH(int, cuentasAlFinal);
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        std::unique_ptr<AlmacenEnMemoria> almacen;
        AlmacenQueFalla *queNoGuarda = nullptr;
        if (noGuarda) {
            auto propio = std::make_unique<AlmacenQueFalla>();
            queNoGuarda = propio.get();
            propio->fallar = true;
            almacen = std::move(propio);
        } else {
            auto propio = std::make_unique<AlmacenQueNoAbre>();
            propio->fallidas = 1;
            const QList<Perfil> guardadas{perfilDePrueba(QStringLiteral("Agencia Norte"))};
            propio->escribirAhora(QStringLiteral("credenciales"),
                                  codec::codificar(KeychainManager::Diccionario{
                                      {QStringLiteral("ai_perfiles"), QString::fromUtf8(codec::codificar(guardadas))}}));
            almacen = std::move(propio);
        }
        AlmacenEnMemoria *secretos = almacen.get();
        // The same device over this keyring.
        Aplicacion::establecerInstancia(nullptr);
        v.app.reset();
        v.repo = std::make_unique<ProfilesRepositoryImpl>(
            std::make_shared<KeychainManager>(std::move(almacen), v.carpeta.path() + QStringLiteral("/c.json")));
        v.app = std::make_unique<Aplicacion>(*v.repo, v.red, *v.cliente);
        Aplicacion::establecerInstancia(v.app.get());

        QVERIFY(v.abrir());
        QQuickItem *etiqueta = v.esperarItem(QStringLiteral("avisoAlmacen"));
        QVERIFY(etiqueta);
        QCOMPARE(etiqueta->property("text").toString(), aviso);
        v.captura(QStringLiteral("inicio-sesion-aviso-llavero.png"));

        QVERIFY(v.clic(v.esperarItem(QStringLiteral("campoEmail:entrada"))));
        v.escribir(QStringLiteral("ventas@demo.mx"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPassword:entrada"))));
        v.escribir(QStringLiteral("demo"));
        QVERIFY(v.clic(QStringLiteral("botonEntrar")));
        QVERIFY(v.esperarItem(QStringLiteral("botonCuentas"), pruebas::kEspera));
        QCOMPARE(v.repo->loadAll().size(), cuentasAlFinal);
        QCOMPARE(v.repo->activeProfile().value_or(Perfil{}).correo, QStringLiteral("ventas@demo.mx"));
        // Nothing reached a keyring that cannot keep it.
        if (queNoGuarda)
            QVERIFY(secretos->leerAhora(QStringLiteral("credenciales")).resultado
                    == LecturaSecreto::Resultado::NoEncontrado);
        else
            QCOMPARE(v.repo->avisoAlmacen(), QString());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Signing out while the upload queue holds vehicles not yet uploaded:
    // the question names how many; "Cancelar" keeps the session and the
    // queue; confirmed, the account signs out.
    void cerrarSesionConVehiculosEnColaPregunta()
    {
        VentanaPrueba v;
        CrearVehiculoRequest datos;
        datos.brandIds = {QStringLiteral("marca")};
        datos.modelIds = {QStringLiteral("modelo")};
        datos.yearIds = {QStringLiteral("anio")};
        datos.listPrice = codec::Monto(Decimal::desdeEntero(250000));
        v.app->alta()->lote()->agregar(QStringLiteral("Nissan Versa 2020"), datos, {});
        v.app->alta()->lote()->agregar(QStringLiteral("Kia Rio 2021"), datos, {});
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarActiva"))));
        QQuickItem *aviso = v.esperarItem(QStringLiteral("avisoColaCierre"));
        QVERIFY2(aviso, qPrintable(v.avisos()));
        QCOMPARE(aviso->property("text").toString(),
                 QStringLiteral("En la cola de carga hay 2 vehículos sin subir. Súbelos antes de cerrar la sesión."));
        v.captura(QStringLiteral("cerrar-sesion-con-cola.png"));
        QVERIFY(v.clicTexto(QStringLiteral("Cancelar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("avisoColaCierre")); }));
        QCOMPARE(v.repo->loadAll().size(), 1);
        QCOMPARE(v.app->alta()->lote()->porSubir(), 2);

        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarActiva"))));
        QVERIFY(v.esperarItem(QStringLiteral("avisoColaCierre")));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonConfirmarCierre"))));
        QVERIFY(v.esperar([&] { return v.repo->loadAll().isEmpty(); }));
        QVERIFY(v.esperarItem(QStringLiteral("campoEmail:entrada")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Without queued vehicles the question says nothing of a queue.
    void cerrarSesionSinColaNoLaNombra()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarActiva"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarCierre")));
        QVERIFY(!v.buscar(QStringLiteral("avisoColaCierre")));
        // Signing out has no default button: Tab reaches it, Enter presses it.
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonConfirmarCierre"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.repo->loadAll().isEmpty(); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestVentanaInicioSesion)

} // namespace tst_ventanainiciosesion

#include "tst_ventanainiciosesion.moc"
