// The program's window closed and opened again, as the program opens it
// (Main.qml shown, then its place restored), on a desktop of one
// 1920×1080 screen whose window manager adds a frame: it comes back where,
// how large and as maximized as it was left, with the keyboard on the
// sign-in screen's first field.

#include "ApoyoPruebas.h"
#include "PreparacionInterfaz.h"
#include "VentanaPrueba.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

namespace tst_ventanageometria {

namespace {
const QString kClave = QStringLiteral("ventana/geometria");

// An offscreen desktop with a screen as large as a usual monitor, its
// windows framed (the frame margins of the offscreen platform).
void prepararEscritorioGrande()
{
    prepararHogarDePrueba();
    static QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("pantallas.json"));
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)
        || f.write(R"({"windowFrameMargins": true, "screens": [{"name": "Monitor", "x": 0, "y": 0,
                   "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        qFatal("No se pudo escribir la configuración de la pantalla");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(archivo));
}

// The window as the program opens it: Main.qml shows it, then it takes the
// place it was left in. Before that another window (the program the user
// started it from) holds the keyboard, as a desktop may leave it.
bool abrirComoElPrograma(VentanaPrueba &v, QWindow &otra)
{
    prepararInterfaz(*QCoreApplication::instance());
    v.motor = std::make_unique<QQmlApplicationEngine>();
    v.motor->addImportPath(QStringLiteral("qrc:/qt/qml"));
    v.motor->load(QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/app/Main.qml")));
    if (v.motor->rootObjects().size() != 1)
        return false;
    v.ventana = qobject_cast<QQuickWindow *>(v.motor->rootObjects().constFirst());
    if (!v.ventana || !QTest::qWaitForWindowExposed(v.ventana))
        return false;
    otra.show();
    if (!QTest::qWaitForWindowActive(&otra))
        return false;
    recordarGeometria(v.ventana, kClave);
    return true;
}

// The sign-in screen's e-mail field has the keyboard of the active window.
bool focoEnElPrimerCampo(VentanaPrueba &v)
{
    QQuickItem *email = v.esperarItem(QStringLiteral("campoEmail:entrada"));
    return email && v.esperar([&] { return QGuiApplication::focusWindow() == v.ventana && v.foco() == email; });
}
} // namespace

class TestVentanaGeometria : public QObject
{
    Q_OBJECT
private slots:
    void vuelveComoSeDejo_data()
    {
        QTest::addColumn<bool>("maximizada");
        QTest::newRow("movida y de otro tamaño") << false;
        QTest::newRow("maximizada") << true;
    }
    void vuelveComoSeDejo()
    {
        QFETCH(bool, maximizada);
        QSettings().remove(kClave);
        // Near the top left corner: just below the frame's title bar.
        const QRect dejada(QPoint(2, 2), QSize(1013, 701));
        {
            VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
            QWindow otra;
            QVERIFY(abrirComoElPrograma(v, otra));
            QVERIFY(focoEnElPrimerCampo(v));
            // Moved and resized (the desktop tells the window once it is done).
            QSignalSpy movida(v.ventana, &QWindow::xChanged);
            v.ventana->setGeometry(dejada);
            QVERIFY(movida.wait());
            QCOMPARE(v.ventana->geometry(), dejada);
            if (maximizada) {
                v.ventana->showMaximized();
                QVERIFY(v.esperar([&] { return v.ventana->visibility() == QWindow::Maximized; }));
            }
            v.ventana->close();
            QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
            QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
        }
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        QWindow otra;
        QVERIFY(abrirComoElPrograma(v, otra));
        QVERIFY(focoEnElPrimerCampo(v));
        if (maximizada) {
            QVERIFY(v.esperar([&] { return v.ventana->visibility() == QWindow::Maximized; }));
            // Restored, it goes back to where it was before it was maximized.
            v.ventana->showNormal();
        }
        QVERIFY(v.esperar([&] { return v.ventana->visibility() == QWindow::Windowed; }));
        v.esperar([&] { return v.ventana->geometry() == dejada; });
        QCOMPARE(v.ventana->geometry(), dejada);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The frame is kept as plain numbers, which every later start reads back
    // (a value stored under a type's name is read before that type is known,
    // with a warning, and lost); a frame in any other form is left aside.
    void elMarcoSeGuardaEnNumeros()
    {
        QSettings().remove(kClave);
        QMargins marco;
        {
            VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
            QWindow otra;
            QVERIFY(abrirComoElPrograma(v, otra));
            QVERIFY(focoEnElPrimerCampo(v));
            QSignalSpy movida(v.ventana, &QWindow::xChanged);
            v.ventana->setGeometry(QRect(QPoint(30, 60), QSize(1013, 701)));
            QVERIFY(movida.wait());
            marco = v.ventana->frameMargins();
            QVERIFY(!marco.isNull());
            v.ventana->close();
            QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
        }
        QSettings ajustes;
        ajustes.sync();
        const QVariant guardado = ajustes.value(kClave + QStringLiteral("Marco"));
        QCOMPARE(guardado.toStringList(), (QStringList{QString::number(marco.left()), QString::number(marco.top()),
                                                       QString::number(marco.right()), QString::number(marco.bottom())}));
        QFile archivo(ajustes.fileName());
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QByteArray contenido = archivo.readAll();
        QVERIFY2(!contenido.contains("@Variant"), contenido.constData());
    }

    // A window stored taller than the screen comes back as tall as the
    // screen less the stored frame; a frame stored in the older form, or
    // none, gives way to a usual one (a 40-pixel title bar, 8-pixel borders).
    void elMarcoGuardadoAcotaLaVentana_data()
    {
        QTest::addColumn<QVariant>("marco");
        QTest::addColumn<int>("alto");
        QTest::newRow("en números") << QVariant(QVariantList{0, 100, 0, 0}) << 1080 - 100;
        QTest::newRow("forma anterior") << QVariant::fromValue(QMargins(0, 100, 0, 0)) << 1080 - 48;
        QTest::newRow("incompleto") << QVariant(QVariantList{0, 100}) << 1080 - 48;
        QTest::newRow("ninguno") << QVariant() << 1080 - 48;
    }
    void elMarcoGuardadoAcotaLaVentana()
    {
        QFETCH(QVariant, marco);
        QFETCH(int, alto);
        {
            QSettings ajustes;
            ajustes.setValue(kClave, QRect(QPoint(0, 0), QSize(1200, 1500)));
            ajustes.setValue(kClave + QStringLiteral("Maximizada"), false);
            if (marco.isValid())
                ajustes.setValue(kClave + QStringLiteral("Marco"), marco);
            else
                ajustes.remove(kClave + QStringLiteral("Marco"));
        }
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        QWindow otra;
        QVERIFY(abrirComoElPrograma(v, otra));
        QVERIFY(focoEnElPrimerCampo(v));
        QVERIFY(v.esperar([&] { return v.ventana->height() == alto; }));
        QCOMPARE(v.ventana->width(), 1200);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_REGISTRAR_PRUEBA(TestVentanaGeometria, prepararEscritorioGrande(); QGuiApplication app(argc, argv);
                          app.setAttribute(Qt::AA_Use96Dpi, true);)

} // namespace tst_ventanageometria

#include "tst_ventanageometria.moc"
