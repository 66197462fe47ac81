// Every symbol a screen of the program or of the workshop names through
// `Simbolo` draws an icon: its name (or the theme icon the symbol table maps
// it to) is in the icon theme the program sets up, or among its own icons,
// and it draws something at the small sizes the rows use. A name the theme
// lacks draws a broken glyph next to its text.

#include "ApoyoPruebas.h"
#include "PreparacionInterfaz.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace tst_simbolos {

namespace {
// The string literals of `linea` that have the form `forma`.
QStringList literalesCon(const QString &linea, const QRegularExpression &forma)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList r;
    for (auto l = literal.globalMatch(linea); l.hasNext();) {
        const QString n = l.next().captured(1);
        if (forma.match(n).hasMatch())
            r << n;
    }
    return r;
}

// The names a QML text gives `Simbolo` items: every string literal of the
// `nombre:` line that follows a `Simbolo {`.
QStringList nombresEn(const QString &texto)
{
    static const QRegularExpression bloque(QStringLiteral("\\bSimbolo\\s*\\{[^{}]*?\\bnombre\\s*:\\s*([^\\n]*)"));
    // A symbol's or an icon's name ("person.fill", "dialog-warning-symbolic"),
    // not a value the line compares ("LISTA").
    static const QRegularExpression forma(QStringLiteral("^[a-z0-9]+(?:[.-][a-z0-9]+)+$"));
    QStringList nombres;
    for (auto b = bloque.globalMatch(texto); b.hasNext();)
        nombres << literalesCon(b.next().captured(1), forma);
    return nombres;
}

// The icon names a QML text gives controls: every string literal of an
// `icon.name:` line that has the form of an icon's name.
QStringList iconosEn(const QString &texto)
{
    static const QRegularExpression linea(QStringLiteral("\\bicon\\.name\\s*:\\s*([^\\n]*)"));
    static const QRegularExpression forma(QStringLiteral("^[a-z0-9]+(?:-[a-z0-9]+)+$"));
    QStringList nombres;
    for (auto l = linea.globalMatch(texto); l.hasNext();)
        nombres << literalesCon(l.next().captured(1), forma);
    return nombres;
}

// Every file of both modules that `filtros` match, by its path under the project.
QMap<QString, QString> textosDe(const QStringList &filtros)
{
    QMap<QString, QString> r;
    for (const char *carpeta : {"/VelocaraInventario", "/Varteko"}) {
        QDirIterator it(QStringLiteral(VELOCARA_RAIZ_PROYECTO) + QLatin1String(carpeta), filtros, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly))
                r.insert(ruta.mid(qstrlen(VELOCARA_RAIZ_PROYECTO) + 1), QString::fromUtf8(f.readAll()));
        }
    }
    return r;
}

using Lector = std::function<QStringList(const QString &)>;

// One data row per name that a reader finds in the files its filters match
// and `vistos` lacks (the first place it is named, for the message); each of
// `debenEstar` is among them.
void filasDeNombres(QMap<QString, QString> vistos, const QList<std::pair<QStringList, Lector>> &fuentes,
                    const QStringList &debenEstar)
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("donde");
    for (const auto &[filtros, leer] : fuentes) {
        const QMap<QString, QString> textos = textosDe(filtros);
        for (auto t = textos.cbegin(); t != textos.cend(); ++t)
            for (const QString &n : leer(t.value()))
                if (!vistos.contains(n))
                    vistos.insert(n, t.key());
    }
    for (const QString &n : debenEstar)
        QVERIFY2(vistos.contains(n), qPrintable(n));
    for (auto it = vistos.cbegin(); it != vistos.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
}

// The icon names a C++ text hands to a screen: every string literal that
// names a freedesktop symbolic icon ("…-symbolic"); every literal after a
// "icono"/"simbolo" key on its line (a row's map); and, inside a function
// whose name starts with `icono` or `simbolo`, every literal of a symbol's
// shape that it returns, but not the first of a `{"from", "to"}` pair of a
// table, which is the symbol it maps.
QStringList nombresEnCpp(const QString &texto)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression forma(QStringLiteral("^[a-z][a-z0-9]*(?:[.-][a-z0-9]+)*$"));
    static const QRegularExpression clave(QStringLiteral("\"\\w*(?:icono|simbolo|Icono|Simbolo)\\w*\"\\)?\\s*,"));
    static const QRegularExpression funcion(QStringLiteral("^[A-Za-z].*\\b(?:\\w+::)?(?:icono|simbolo)\\w*\\s*\\([^;]*$"));
    static const QRegularExpression parDeTabla(QStringLiteral("\\{\\s*(?:QStringLiteral\\()?\"[^\"]*\"\\)?\\s*,\\s*(?:QStringLiteral\\()?\"[^\"]*\"\\)?\\s*\\}"));
    QStringList nombres;
    bool enFuncion = false;
    for (const QString &linea : texto.split(QLatin1Char('\n'))) {
        if (linea.startsWith(QLatin1Char('}')))
            enFuncion = false;
        else if (funcion.match(linea).hasMatch())
            enFuncion = true;
        const auto enClave = clave.match(linea);
        const bool esPar = parDeTabla.match(linea).hasMatch();
        bool primeroDelPar = true;
        for (auto l = literal.globalMatch(linea); l.hasNext();) {
            const auto m = l.next();
            const QString n = m.captured(1);
            const bool esPrimero = primeroDelPar;
            primeroDelPar = false;
            if (!forma.match(n).hasMatch())
                continue;
            if (n.endsWith(QLatin1String("-symbolic")) || (enClave.hasMatch() && m.capturedStart() > enClave.capturedStart())
                || (enFuncion && !(esPar && esPrimero)))
                nombres << n;
        }
    }
    nombres.removeDuplicates();
    return nombres;
}

// Whether the icon draws anything at `lado` pixels.
bool dibuja(const QIcon &icono, int lado)
{
    const QImage imagen = icono.pixmap(lado, lado).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (qAlpha(imagen.pixel(x, y)) > 0)
                return true;
    return false;
}
} // namespace

class TestSimbolos : public QObject
{
    Q_OBJECT

    QVariantMap m_tabla;

private slots:
    void initTestCase()
    {
        prepararInterfaz(*QCoreApplication::instance());
        QQmlEngine motor;
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent componente(&motor);
        componente.setData("import VelocaraComun\nSimbolo {}", QUrl());
        std::unique_ptr<QObject> simbolo(componente.create());
        QVERIFY2(simbolo, qPrintable(componente.errorString()));
        m_tabla = simbolo->property("iconos").toMap();
        QVERIFY(!m_tabla.isEmpty());
    }

    void cadaSimboloTieneIcono_data()
    {
        QMap<QString, QString> vistos; // name -> first place
        for (auto it = m_tabla.cbegin(); it != m_tabla.cend(); ++it)
            vistos.insert(it.key(), QStringLiteral("Simbolo.qml"));
        // The screens' names, and those the C++ hands to them.
        filasDeNombres(vistos,
                       {{{QStringLiteral("*.qml")}, nombresEn},
                        {{QStringLiteral("*.cpp"), QStringLiteral("*.h")}, nombresEnCpp}},
                       {QStringLiteral("person.fill.questionmark"), QStringLiteral("alarm-symbolic")});
    }

    void cadaSimboloTieneIcono()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, donde);
        const QString icono = m_tabla.value(nombre, nombre).toString();
        QVERIFY2(QIcon::hasThemeIcon(icono), qPrintable(donde + QStringLiteral(": ") + nombre + QStringLiteral(" -> ") + icono));
        for (int lado : {12, 16, 20})
            QVERIFY2(dibuja(QIcon::fromTheme(icono), lado), qPrintable(icono + QStringLiteral(" a ") + QString::number(lado)));
    }

    // Every icon a control names itself (`icon.name`) is in the theme, or
    // among the program's own icons, and draws at the size of a row's icon:
    // a name the theme lacks leaves a tab or a button without one.
    void cadaIconoDeControlExiste_data()
    {
        filasDeNombres({}, {{{QStringLiteral("*.qml")}, iconosEn}}, {QStringLiteral("view-more-symbolic")});
    }

    void cadaIconoDeControlExiste()
    {
        QFETCH(QString, nombre);
        const QString &icono = nombre;
        QFETCH(QString, donde);
        QVERIFY2(QIcon::hasThemeIcon(icono), qPrintable(donde + QStringLiteral(": ") + icono));
        QVERIFY2(dibuja(QIcon::fromTheme(icono), 16), qPrintable(icono));
    }

    // The reading of names finds them where screens write them.
    void laLecturaHallaLosNombres()
    {
        const QString qml = QStringLiteral("Simbolo {\n    id: s\n    nombre: a ? \"person.fill\" : \"person.fill.questionmark\"\n}\n"
                                           "Label { text: \"no.es.simbolo\" }\nSimbolo { nombre: modo === \"LISTA\" ? \"\" : \"bell.fill\"; tamano: 12 }\n");
        QCOMPARE(nombresEn(qml), (QStringList{"person.fill", "person.fill.questionmark", "bell.fill"}));
        const QString cpp = QStringLiteral(
            "QString iconoDe(Tipo t)\n{\n    static const QHash<QString, QString> t{{QStringLiteral(\"clock\"), QStringLiteral(\"chronometer\")},\n"
            "        {QStringLiteral(\"banknote\"), QStringLiteral(\"wallet-open\")}};\n"
            "    return t.value(s, QStringLiteral(\"dialog-information\"));\n}\n"
            "QString Otra::titulo() const\n{\n    return QStringLiteral(\"taller.nombre\");\n}\n"
            "const auto fila = QVariantMap{{QStringLiteral(\"titulo\"), QStringLiteral(\"no.es\")},\n"
            "    {QStringLiteral(\"simbolo\"), salida ? QStringLiteral(\"key.fill\") : QStringLiteral(\"arrow.uturn\")}};\n"
            "QIcon::fromTheme(QStringLiteral(\"folder-symbolic\"));\n"
            "constexpr Aspecto kOtro{\"\", \"bell.fill\", \"gray\"};\n");
        QCOMPARE(nombresEnCpp(cpp),
                 (QStringList{"chronometer", "wallet-open", "dialog-information", "key.fill", "arrow.uturn", "folder-symbolic"}));
        const QString controles = QStringLiteral("ToolButton { icon.name: a ? \"go-first-symbolic\" : \"\"; text: \"Poner\" }\n"
                                                 "TabButton { icon.name: \"wallet-open\" }\nLabel { text: \"no-es-icono\" }\n");
        QCOMPARE(iconosEn(controles), (QStringList{"go-first-symbolic", "wallet-open"}));
    }
};

VELOCARA_TEST_MAIN(TestSimbolos)

} // namespace tst_simbolos

#include "tst_simbolos.moc"
