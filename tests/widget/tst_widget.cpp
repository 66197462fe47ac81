/*
 * Checks the desktop widget's package, its drawn tiles and the launcher entries against one
 * expected table. The tile list, the QML scene and the launcher texts are each read and compared
 * with the same rows, so the three places must agree on order, names and URLs. Tile tests go
 * through a shared loader that puts the widget in a window, then simulate input. URLs opened that
 * way reach a recorder registered for the app's scheme during setup, so the setup slot has to run
 * before any of them.
 */
#include "ApoyoPruebas.h"
#include "IntegracionEscritorio.h"
#include "LectorEscritorio.h"

#include <QGuiApplication>
#include <QColor>
#include <QDesktopServices>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tst_widget {

namespace {
QString rutaWidget(const char *archivo)
{
    // The root macro is a string literal, so the compiler joins it with the folder name. `archivo`
    // is relative to the package folder, without a leading slash, and is read as Latin-1.
    return QStringLiteral(VELOCARA_RAIZ_PROYECTO "/widget/package/") + QLatin1String(archivo);
}

// A tile by its name, among the items drawn under `raiz`.
QQuickItem *buscarMosaico(QQuickItem *raiz, const QString &nombre)
{
    // The root itself can match, so a search may return `raiz` rather than a descendant.
    if (raiz->objectName() == nombre)
        return raiz;
    // Depth first through the visual tree, not QObject ownership: items made by a Repeater hang
    // from a visual parent and could be missed by findChild. The first match wins, and null means
    // that no branch has the name.
    for (QQuickItem *hijo : raiz->childItems()) {
        if (QQuickItem *encontrado = buscarMosaico(hijo, nombre))
            return encontrado;
    }
    return nullptr;
}

} // namespace

// Takes the URLs that tiles open, instead of the desktop.
class Receptor : public QObject
{
    Q_OBJECT
public:
    QStringList abiertas;
public slots:
    // QDesktopServices calls this by the name given in initTestCase, so it has to remain an
    // invokable slot taking a QUrl; a rename must be made in both places.
    void abrir(const QUrl &url) { abiertas << url.toString(); }
};

// Qt Test runs the private slots and pairs each `_data` slot with the test of the same name,
// running that test once per row.
class TestWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The desktop's icon theme, as the shell provides it (offscreen has no theme of its own).
        QStringList carpetas = QIcon::themeSearchPaths();
        // The data folders are appended, so the search paths Qt already had keep priority.
        for (const QString &datos : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            carpetas << datos + QStringLiteral("/icons");
        QIcon::setThemeSearchPaths(carpetas);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        QDesktopServices::setUrlHandler(QStringLiteral("velocarainventario"), &m_receptor, "abrir");
    }
    void cleanupTestCase()
    {
        // The handler registration is global to the process while the receiver is a member of this
        // object, so it is withdrawn before the object goes away.
        QDesktopServices::unsetUrlHandler(QStringLiteral("velocarainventario"));
    }

    // The three tiles, in this order.
    void cadaMosaicoAbreSuUrl_data()
    {
        // Column names and types must match the QFETCH calls in both tests that use this table.
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("icono");
        // `indice` is the position in the tile list and also in the launcher's actions. `kind`
        // serves as list key, tile objectName and action identifier, so changing one means
        // changing them all.
        QTest::newRow("por anuncio") << 0 << "PorAnuncioWidget" << "Subir por anuncio"
                                     << "Pegá un anuncio de Facebook/WhatsApp y la app extrae los datos."
                                     << "Por anuncio" << QColor(0x00, 0x7a, 0xff) << "velocarainventario://poranuncio"
                                     << "edit-paste-symbolic";
        QTest::newRow("por VIN") << 1 << "PorVinWidget" << "Subir por VIN"
                                 << "Escribí el número de serie y se decodifica marca/modelo/año." << "Por VIN"
                                 << QColor(0x58, 0x56, 0xd6) << "velocarainventario://porvin" << "input-keyboard-symbolic";
        QTest::newRow("manual") << 2 << "ManualWidget" << "Subir manual" << "Formulario completo, campo por campo."
                                << "Manual" << QColor(0x30, 0xb0, 0xc7) << "velocarainventario://manual"
                                << "document-edit-symbolic";
    }
    void cadaMosaicoAbreSuUrl()
    {
        QFETCH(int, indice);
        QFETCH(QString, kind);
        QFETCH(QString, nombre);
        QFETCH(QString, descripcion);
        QFETCH(QString, titulo);
        QFETCH(QColor, color);
        QFETCH(QString, url);
        QFETCH(QString, icono);

        // The tile list itself.
        QJSEngine motor;
        const QList<AtajoEscritorio> atajos =
            IntegracionEscritorio::leerAtajos(motor, rutaWidget("contents/ui/atajos.mjs"));
        // The size is checked first because it makes the indexed access below valid for rows 0 to
        // 2.
        QCOMPARE(atajos.size(), 3);
        const AtajoEscritorio esperado{kind, nombre, descripcion, titulo, url};
        QCOMPARE(atajos.at(indice), esperado);

        // The drawn tile: its caption, colour and what a tap opens.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        QQmlEngine qml;
        QQuickWindow ventana;
        // Declared after the engine and the window, so it is destroyed before them; the QML
        // objects must not outlive their engine.
        std::unique_ptr<QQuickItem> widget = cargar(qml, ventana);
        QVERIFY(widget);
        auto *mosaico = buscarMosaico(widget.get(), kind);
        QVERIFY(mosaico);
        QCOMPARE(mosaico->property("titulo").toString(), titulo);
        QCOMPARE(mosaico->property("color").value<QColor>(), color);
        QCOMPARE(mosaico->property("url").toString(), url);
        QVERIFY(mosaico->width() > 100 && mosaico->height() > 100);
        // Its icon comes from the icon theme (a name the theme has), not a text glyph.
        auto *imagen = mosaico->findChild<QQuickItem *>(QStringLiteral("icono"));
        QVERIFY(imagen);
        QCOMPARE(mosaico->property("icono").toString(), icono);
        // Checked apart from the image status, so a name missing from the theme fails with that
        // name in the message.
        QVERIFY2(QIcon::hasThemeIcon(icono), qPrintable(icono));
        // The status is polled because an image may finish loading after the scene has been
        // created.
        QTRY_COMPARE(imagen->property("status").toInt(), 1 /* Image.Ready */);
        QVERIFY(imagen->isVisible() && imagen->width() > 0);

        // The receiver is shared by all rows, so URLs left by an earlier row would spoil the exact
        // comparison below.
        m_receptor.abiertas.clear();
        // Mouse events take window coordinates, so the tile's local centre is mapped through its
        // parents to the scene.
        const QPoint centro = mosaico->mapToScene(QPointF(mosaico->width() / 2, mosaico->height() / 2)).toPoint();
        QTest::mouseClick(&ventana, Qt::LeftButton, {}, centro);
        QTRY_COMPARE(m_receptor.abiertas, QStringList{url});

        // From the keyboard too.
        mosaico->forceActiveFocus();
        QTest::keyClick(&ventana, Qt::Key_Space);
        // The list was not cleared after the click, so one click plus one key press gives exactly
        // two entries; a key press that opened the URL twice would give three and fail.
        QCOMPARE(m_receptor.abiertas, (QStringList{url, url}));
    }

    // The widget loads with plain Qt Quick, with no warnings, its tiles side by side in order.
    void elWidgetCargaSinAvisos()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        QQmlEngine qml;
        QQuickWindow ventana;
        std::unique_ptr<QQuickItem> widget = cargar(qml, ventana);
        QVERIFY(widget);
        QList<qreal> posiciones;
        for (const char *kind : {"PorAnuncioWidget", "PorVinWidget", "ManualWidget"}) {
            auto *mosaico = buscarMosaico(widget.get(), QLatin1String(kind));
            QVERIFY2(mosaico, kind);
            posiciones << mosaico->mapToScene(QPointF()).x();
        }
        // Strict comparison: two tiles stacked in one column would share an x and fail.
        QVERIFY(posiciones[0] < posiciones[1] && posiciones[1] < posiciones[2]);
        const QString capturas = qEnvironmentVariable("VELOCARA_CAPTURAS");
        // A picture is saved only when the variable names a folder; an ordinary run writes
        // nothing.
        if (!capturas.isEmpty())
            ventana.grabWindow().save(capturas + QStringLiteral("/widget.png"));
    }

    // The launcher's actions open the same URLs as the tiles, under the same names.
    void cadaAccionDelLanzadorAbreSuUrl_data()
    {
        // Reuses the tile rows, so both tests expect the same values; columns this test does not
        // fetch are simply ignored.
        cadaMosaicoAbreSuUrl_data();
    }
    void cadaAccionDelLanzadorAbreSuUrl()
    {
        QFETCH(int, indice);
        QFETCH(QString, kind);
        QFETCH(QString, nombre);
        QFETCH(QString, url);
        const QString rutaLanzador =
            QStringLiteral(VELOCARA_RAIZ_PROYECTO "/VelocaraInventario/app/mx.velocara.inventario.desktop");
        QVERIFY(!rutaLanzador.isEmpty());
        QJSEngine motor;
        // Text generated for a program given by absolute path, to be checked beside the packaged
        // file, which uses the bare program name.
        const QString escrito = IntegracionEscritorio::contenido(QStringLiteral("/opt/velocara/velocarainventario"),
                                                                 IntegracionEscritorio::leerAtajos(motor));
        const QList<std::pair<QString, QString>> lanzadores{
            {QStringLiteral("velocarainventario"), QString::fromUtf8(contenidoArchivo(rutaLanzador))},
            {QStringLiteral("/opt/velocara/velocarainventario"), escrito},
        };
        for (const auto &[programa, texto] : lanzadores) {
            const ArchivoEscritorio archivo = leerArchivoEscritorio(texto);
            QVERIFY2(archivo.error.isEmpty(), qPrintable(archivo.error));
            const QString entrada = QStringLiteral("Desktop Entry");
            QCOMPARE(archivo.valor(entrada, QStringLiteral("MimeType")), "x-scheme-handler/velocarainventario;");
            QCOMPARE(partirExecEscritorio(archivo.valor(entrada, QStringLiteral("Exec"))),
                     (QStringList{programa, QStringLiteral("%u")}));
            // The list is separated by semicolons and its order counts: row 1 must find
            // PorVinWidget in second place.
            QCOMPARE(archivo.valor(entrada, QStringLiteral("Actions")).split(u';').at(indice), kind);
            const QString grupo = QStringLiteral("Desktop Action ") + kind;
            QCOMPARE(archivo.valor(grupo, QStringLiteral("Name")), nombre);
            QCOMPARE(partirExecEscritorio(archivo.valor(grupo, QStringLiteral("Exec"))), (QStringList{programa, url}));
        }
    }

    // The packaged launcher is the one the program writes, for a program on the PATH.
    void elLanzadorEmpaquetadoEsElQueEscribeElPrograma()
    {
        QJSEngine motor;
        // The whole text is compared, so any change to the generator's output, even in spacing or
        // order, needs the same change in the packaged file.
        QCOMPARE(QString::fromUtf8(contenidoArchivo(
                     QStringLiteral(VELOCARA_RAIZ_PROYECTO "/VelocaraInventario/app/mx.velocara.inventario.desktop"))),
                 IntegracionEscritorio::contenido(QStringLiteral("velocarainventario"),
                                                  IntegracionEscritorio::leerAtajos(motor)));
    }

    // The program carries the widget's very list.
    void elProgramaLlevaLaListaDelWidget()
    {
        QJSEngine motor;
        const QList<AtajoEscritorio> delPrograma = IntegracionEscritorio::leerAtajos(motor);
        // Without this check, two lists that both failed to load as empty would compare equal.
        QCOMPARE(delPrograma.size(), 3);
        QCOMPARE(delPrograma, IntegracionEscritorio::leerAtajos(motor, rutaWidget("contents/ui/atajos.mjs")));
    }

    // The package names its entry file, which exists.
    void elPaqueteDeclaraSuArchivoPrincipal()
    {
        // Malformed JSON gives an empty object, whose values read as empty strings, so the
        // comparisons below fail instead of crashing.
        const QJsonObject metadata = QJsonDocument::fromJson(contenidoArchivo(rutaWidget("metadata.json"))).object();
        QCOMPARE(metadata.value(QStringLiteral("KPackageStructure")).toString(), "Plasma/Applet");
        const QString principal = metadata.value(QStringLiteral("X-Plasma-MainScript")).toString();
        // The declared path is relative to the package's contents folder, hence no "contents/"
        // prefix here.
        QCOMPARE(principal, "ui/main.qml");
        QVERIFY(!rutaWidget("contents/ui/main.qml").isEmpty());
        QVERIFY(!metadata.value(QStringLiteral("KPlugin")).toObject().value(QStringLiteral("Id")).toString().isEmpty());
    }

private:
    // The widget's main file, loaded from its path as the desktop shell does,
    // shown in an offscreen window.
    std::unique_ptr<QQuickItem> cargar(QQmlEngine &qml, QQuickWindow &ventana)
    {
        QQmlComponent componente(&qml, QUrl::fromLocalFile(rutaWidget("contents/ui/main.qml")));
        std::unique_ptr<QObject> objeto(componente.create());
        if (!objeto) {
            // Puts the QML errors in the test log; the caller sees only a null pointer.
            qWarning("%s", qPrintable(componente.errorString()));
            return {};
        }
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(objeto.release()));
        if (!item)
            return {};
        // This sets the visual parent only. Ownership stays with the returned pointer, so the
        // caller decides how long the item lives.
        item->setParentItem(ventana.contentItem());
        // The window follows the widget's preferred size, cut to whole pixels: 300.5 would give a
        // window 300 wide, while the item keeps 300.5.
        ventana.resize(int(item->implicitWidth()), int(item->implicitHeight()));
        item->setSize(QSizeF(item->implicitWidth(), item->implicitHeight()));
        ventana.show();
        // Waits until the window is exposed, since callers go on to send input or grab its
        // picture. On a timeout the item is destroyed and null is returned.
        if (!QTest::qWaitForWindowExposed(&ventana))
            return {};
        return item;
    }

    // Registered by address as the URL handler, so it has to live as long as the registration;
    // being a member, it spans all the tests.
    Receptor m_receptor;
};

VELOCARA_TEST_MAIN(TestWidget)

} // namespace tst_widget

#include "tst_widget.moc"
