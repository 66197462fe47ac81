// Every text the screens draw is drawn as plain text unless the file says
// otherwise: text from the server or another user must never be read as
// markup (an <img> in a brand name made the program fetch it, and crashed
// Qt 6.4's text layout). The rules, checked on every QML file of the program:
//  - every Text and Label states its textFormat;
//  - a control that draws its `text` through the style's own label (buttons,
//    delegates, menu items, check boxes, switches) and binds `text` to
//    anything but a literal replaces its contentItem (EtiquetaPlana), or marks
//    the line "// texto propio" when the text is the program's own;
//  - a ComboBox over a bound model brings its own delegate;
//  - a bound popup title and a bound ToolTip.text are the program's own
//    ("// texto propio").

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Bloque
{
    QString tipo;
    int linea = 0;
    // The block's own lines (depth 1), comments kept.
    QStringList propias;
};

// Splits a QML file into its object blocks, each with its own lines.
QList<Bloque> bloques(const QString &texto)
{
    static const QRegularExpression inicio(QStringLiteral("(?<![\\w.])([A-Z][A-Za-z0-9_.]*)\\s*\\{"));
    QList<Bloque> resultado;
    auto it = inicio.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        Bloque b;
        b.tipo = m.captured(1);
        b.linea = texto.left(m.capturedStart()).count(QLatin1Char('\n')) + 1;
        int profundidad = 0;
        QChar cadena;
        QString linea;
        for (qsizetype j = m.capturedEnd() - 1; j < texto.size(); ++j) {
            const QChar c = texto.at(j);
            if (!cadena.isNull()) {
                if (c == u'\\') {
                    if (profundidad == 1)
                        linea += texto.mid(j, 2);
                    ++j;
                    continue;
                }
                if (c == cadena)
                    cadena = QChar();
                if (profundidad == 1)
                    linea += c;
                continue;
            }
            if (c == u'/' && j + 1 < texto.size() && texto.at(j + 1) == u'/') {
                const qsizetype fin = texto.indexOf(u'\n', j);
                if (profundidad == 1)
                    linea += texto.mid(j, fin - j);
                j = fin - 1;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                cadena = c;
                if (profundidad == 1)
                    linea += c;
            } else if (c == u'{') {
                ++profundidad;
            } else if (c == u'}') {
                if (--profundidad == 0)
                    break;
            } else if (c == u'\n') {
                if (!linea.trimmed().isEmpty())
                    b.propias << linea.trimmed();
                linea.clear();
            } else if (profundidad == 1) {
                linea += c;
            }
        }
        if (!linea.trimmed().isEmpty())
            b.propias << linea.trimmed();
        resultado << b;
    }
    return resultado;
}

// The line that binds `propiedad`, or empty.
QString enlace(const Bloque &b, const QString &propiedad)
{
    for (const QString &l : b.propias)
        if (l.startsWith(propiedad + QLatin1Char(':')))
            return l;
    return {};
}

bool esLiteralOPropio(const QString &linea)
{
    static const QRegularExpression literal(QStringLiteral("^[\\w.]+:\\s*\"[^\"]*\"\\s*$"));
    return literal.match(linea).hasMatch() || linea.contains(QLatin1String("// texto propio"));
}

} // namespace

class TestTextoPlano : public QObject
{
    Q_OBJECT
private slots:
    void reglas_data()
    {
        QTest::addColumn<QString>("archivo");
        for (const char *carpeta : {"/VelocaraInventario", "/widget", "/Varteko/ordenes"}) {
            QDirIterator it(QStringLiteral(VELOCARA_RAIZ_PROYECTO) + QLatin1String(carpeta), {QStringLiteral("*.qml")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString ruta = it.next();
                QTest::newRow(qPrintable(ruta.mid(qstrlen(VELOCARA_RAIZ_PROYECTO) + 1))) << ruta;
            }
        }
    }

    void reglas()
    {
        QFETCH(QString, archivo);
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        static const QStringList conEtiquetaDelEstilo{
            QStringLiteral("Button"),       QStringLiteral("ToolButton"),     QStringLiteral("ItemDelegate"),
            QStringLiteral("MenuItem"),     QStringLiteral("CheckBox"),       QStringLiteral("Switch"),
            QStringLiteral("SwitchDelegate"), QStringLiteral("CheckDelegate"), QStringLiteral("RadioButton"),
            QStringLiteral("RadioDelegate"), QStringLiteral("TabButton"),     QStringLiteral("RoundButton"),
            QStringLiteral("DelayButton"),  QStringLiteral("FilaNavegable"),  QStringLiteral("SwipeDelegate")};
        static const QStringList conTitulo{QStringLiteral("Dialog"), QStringLiteral("Menu"), QStringLiteral("Popup"),
                                           QStringLiteral("GroupBox")};
        QStringList faltas;
        for (const Bloque &b : bloques(texto)) {
            const auto falta = [&](const QString &que) {
                faltas << QStringLiteral("%1:%2 %3: %4").arg(QFileInfo(archivo).fileName()).arg(b.linea).arg(b.tipo, que);
            };
            if ((b.tipo == QLatin1String("Text") || b.tipo == QLatin1String("Label")) && enlace(b, QStringLiteral("textFormat")).isEmpty())
                falta(QStringLiteral("sin textFormat"));
            if (conEtiquetaDelEstilo.contains(b.tipo)) {
                const QString t = enlace(b, QStringLiteral("text"));
                if (!t.isEmpty() && !esLiteralOPropio(t) && enlace(b, QStringLiteral("contentItem")).isEmpty())
                    falta(QStringLiteral("texto enlazado dibujado por la etiqueta del estilo: ") + t);
            }
            if (b.tipo == QLatin1String("ComboBox")) {
                const QString m = enlace(b, QStringLiteral("model"));
                if (!m.isEmpty() && !m.contains(QLatin1Char('[')) && enlace(b, QStringLiteral("delegate")).isEmpty())
                    falta(QStringLiteral("modelo enlazado sin delegate propio"));
            }
            if (conTitulo.contains(b.tipo)) {
                const QString t = enlace(b, QStringLiteral("title"));
                if (!t.isEmpty() && !esLiteralOPropio(t) && enlace(b, QStringLiteral("header")).isEmpty())
                    falta(QStringLiteral("título enlazado: ") + t);
            }
            const QString ayuda = enlace(b, QStringLiteral("ToolTip.text"));
            if (!ayuda.isEmpty() && !esLiteralOPropio(ayuda))
                falta(QStringLiteral("ToolTip.text enlazado: ") + ayuda);
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    // The check itself finds what it must.
    void laReglaDetectaLoQueDebe()
    {
        const QString muestra = QStringLiteral("Item {\n Label {\n  text: vm.marca\n }\n"
                                               " Button {\n  text: vm.marca\n }\n"
                                               " Button {\n  text: vm.marca\n  contentItem: EtiquetaPlana {}\n }\n"
                                               " Label {\n  text: \"a { b\" // }\n  textFormat: Text.PlainText\n }\n}\n");
        const QList<Bloque> b = bloques(muestra);
        QCOMPARE(b.size(), 6);
        QVERIFY(enlace(b.at(1), QStringLiteral("textFormat")).isEmpty());
        QVERIFY(!esLiteralOPropio(enlace(b.at(2), QStringLiteral("text"))));
        QVERIFY(!enlace(b.at(3), QStringLiteral("contentItem")).isEmpty());
        QVERIFY(!enlace(b.at(5), QStringLiteral("textFormat")).isEmpty());
        QVERIFY(esLiteralOPropio(QStringLiteral("text: \"Guardar\"")));
        QVERIFY(esLiteralOPropio(QStringLiteral("text: a ? \"x\" : \"y\" // texto propio")));
    }
};

QTEST_MAIN(TestTextoPlano)
#include "tst_textoplano.moc"
