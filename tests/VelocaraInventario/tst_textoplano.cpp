// Every text the screens draw is drawn as plain text unless the file says
// otherwise: text from the server or another user must never be read as
// markup (an <img> in a brand name made the program fetch it, and crashed
// Qt 6.4's text layout). The rules, checked on every QML file of the program:
//  - every Text and Label states its textFormat;
//  - a control that draws its `text` through the style's own label (buttons,
//    delegates, menu items, check boxes, switches) and binds `text` to
//    anything but a literal replaces its contentItem (EtiquetaPlana), or marks
//    the line "// texto propio" when the text is the program's own;
//  - a ComboBox over any model but a list of literals brings its own delegate
//    (or its model line says "// texto propio");
//  - a bound Dialog title brings its own header, a bound GroupBox title its
//    own label;
//  - a bound ToolTip text (attached, ToolTip item or ToolTip.show), a bound
//    placeholderText and a bound Action text are the program's own
//    ("// texto propio");
//  - every TextField states its maximumLength, and every TextArea declares
//    one and cuts its text to it; one whose text is bound takes the common
//    limit instead (`LimiteTexto.usual`), which never cuts what it is given;
//  - the same rules hold for what a script assigns: `x.title = …`,
//    `x.text = …` and `x.placeholderText = …` are checked against the item
//    `x` names in the same file (an item of another file: the program's own,
//    or the line says "// texto propio").

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include "RegistroPruebas.h"

namespace tst_textoplano {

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
            } else if (c == u'\n' || (c == u';' && profundidad == 1)) {
                // A ";" ends a binding as a line end does ("Label { text: …; textFormat: … }").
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

// A model that is a list of string literals only (["A", "B"]).
bool esListaDeLiterales(const QString &linea)
{
    static const QRegularExpression lista(
        QStringLiteral("^model:\\s*\\[\\s*(\"[^\"]*\"\\s*(,\\s*\"[^\"]*\"\\s*)*)?\\]\\s*(//.*)?$"));
    return lista.match(linea).hasMatch();
}

const QStringList &conEtiquetaDelEstilo()
{
    static const QStringList tipos{
        QStringLiteral("Button"),       QStringLiteral("ToolButton"),     QStringLiteral("ItemDelegate"),
        QStringLiteral("MenuItem"),     QStringLiteral("CheckBox"),       QStringLiteral("Switch"),
        QStringLiteral("SwitchDelegate"), QStringLiteral("CheckDelegate"), QStringLiteral("RadioButton"),
        QStringLiteral("RadioDelegate"), QStringLiteral("TabButton"),     QStringLiteral("RoundButton"),
        QStringLiteral("DelayButton"),  QStringLiteral("FilaNavegable"),  QStringLiteral("SwipeDelegate")};
    return tipos;
}

// The item types whose `text` is never read as markup.
const QStringList &textoSiemprePlano()
{
    static const QStringList tipos{QStringLiteral("TextField"), QStringLiteral("TextInput"),
                                   QStringLiteral("TextArea"), QStringLiteral("TextEdit")};
    return tipos;
}

// An assignment from script, `objeto.propiedad = valor`, with its line.
struct Asignacion
{
    QString objeto;
    QString propiedad;
    QString valor;
    int linea = 0;
};

QList<Asignacion> asignaciones(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral(
        "(?<![\\w.])([a-z_]\\w*)\\.(title|text|placeholderText)\\s*=(?!=)\\s*([^\\n;}]*)"));
    QList<Asignacion> r;
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        const qsizetype inicioLinea = texto.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1;
        const QString antes = texto.mid(inicioLinea, m.capturedStart() - inicioLinea);
        if (antes.contains(QLatin1String("//")))
            continue; // inside a comment
        r.append({m.captured(1), m.captured(2), m.captured(3).trimmed(),
                  int(texto.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1});
    }
    return r;
}

// What is wrong with `bloque` drawing `valor` (a binding line "prop: …" or an
// assigned expression) in its property `propiedad`; empty when nothing.
QString faltaDe(const Bloque &b, const QString &propiedad, const QString &linea)
{
    if (esLiteralOPropio(linea))
        return {};
    if (propiedad == QLatin1String("text")) {
        if (b.tipo == QLatin1String("Text") || b.tipo == QLatin1String("Label")) {
            const QString formato = enlace(b, QStringLiteral("textFormat"));
            return formato.contains(QLatin1String("PlainText")) ? QString()
                                                                : QStringLiteral("texto sin Text.PlainText: ") + linea;
        }
        if (conEtiquetaDelEstilo().contains(b.tipo))
            return enlace(b, QStringLiteral("contentItem")).isEmpty()
                       ? QStringLiteral("texto enlazado dibujado por la etiqueta del estilo: ") + linea
                       : QString();
        if (b.tipo == QLatin1String("ToolTip") || b.tipo == QLatin1String("Action"))
            return QStringLiteral("texto enlazado de ") + b.tipo + QStringLiteral(": ") + linea;
        return {};
    }
    if (propiedad == QLatin1String("title")) {
        if (b.tipo == QLatin1String("GroupBox"))
            return enlace(b, QStringLiteral("label")).isEmpty() ? QStringLiteral("título enlazado: ") + linea : QString();
        if (b.tipo == QLatin1String("Dialog") || b.tipo == QLatin1String("Popup") || b.tipo == QLatin1String("Menu"))
            return enlace(b, QStringLiteral("header")).isEmpty() ? QStringLiteral("título enlazado: ") + linea : QString();
        return {};
    }
    if (propiedad == QLatin1String("placeholderText"))
        return QStringLiteral("placeholderText enlazado: ") + linea;
    return {};
}

// Every rule above, over one file's text.
QStringList faltasEn(const QString &texto, const QString &nombre)
{
    QStringList faltas;
    const QList<Bloque> todos = bloques(texto);
    for (const Bloque &b : todos) {
        const auto falta = [&](const QString &que) {
            if (!que.isEmpty())
                faltas << QStringLiteral("%1:%2 %3: %4").arg(nombre).arg(b.linea).arg(b.tipo, que);
        };
        if ((b.tipo == QLatin1String("Text") || b.tipo == QLatin1String("Label"))
            && enlace(b, QStringLiteral("textFormat")).isEmpty())
            falta(QStringLiteral("sin textFormat"));
        for (const char *propiedad : {"text", "title", "placeholderText"}) {
            const QString l = enlace(b, QLatin1String(propiedad));
            if (!l.isEmpty() && !((b.tipo == QLatin1String("Text") || b.tipo == QLatin1String("Label"))
                                  && enlace(b, QStringLiteral("textFormat")).isEmpty()))
                falta(faltaDe(b, QLatin1String(propiedad), l));
        }
        // Every text field has a length limit (a TextArea, which has none of
        // its own, declares one and cuts what goes past it). One that shows a
        // text the program gives it takes the common limit, which keeps a
        // longer stored text whole instead of cutting it as it opens.
        const bool limiteComun = !enlace(b, QStringLiteral("LimiteTexto.usual")).isEmpty();
        const bool editable = b.tipo == QLatin1String("TextField") || b.tipo == QLatin1String("TextArea");
        if (textoSiemprePlano().contains(b.tipo) && b.tipo != QLatin1String("TextEdit") && !limiteComun
            && enlace(b, QStringLiteral("maximumLength")).isEmpty()
            && enlace(b, QStringLiteral("property int maximumLength")).isEmpty())
            falta(QStringLiteral("sin maximumLength"));
        if (b.tipo == QLatin1String("TextArea") && !enlace(b, QStringLiteral("property int maximumLength")).isEmpty()
            && !enlace(b, QStringLiteral("onTextChanged")).contains(QLatin1String("remove(maximumLength")))
            falta(QStringLiteral("maximumLength sin cortar el texto"));
        const QString cargado = enlace(b, QStringLiteral("text"));
        if (editable && !limiteComun && !cargado.isEmpty() && !esLiteralOPropio(cargado)
            && enlace(b, QStringLiteral("readOnly")) != QLatin1String("readOnly: true"))
            falta(QStringLiteral("texto cargado sin LimiteTexto, que lo corta al abrir: ") + cargado);
        if (limiteComun && (!enlace(b, QStringLiteral("maximumLength")).isEmpty()
                            || !enlace(b, QStringLiteral("property int maximumLength")).isEmpty()))
            falta(QStringLiteral("maximumLength junto a LimiteTexto"));
        if (b.tipo == QLatin1String("ComboBox")) {
            const QString m = enlace(b, QStringLiteral("model"));
            if (!m.isEmpty() && !esListaDeLiterales(m) && !m.contains(QLatin1String("// texto propio"))
                && enlace(b, QStringLiteral("delegate")).isEmpty())
                falta(QStringLiteral("modelo sin delegate propio: ") + m);
        }
        const QString ayuda = enlace(b, QStringLiteral("ToolTip.text"));
        if (!ayuda.isEmpty() && !esLiteralOPropio(ayuda))
            falta(QStringLiteral("ToolTip.text enlazado: ") + ayuda);
        for (const QString &l : b.propias) {
            static const QRegularExpression mostrar(QStringLiteral("ToolTip\\.show\\(\\s*([^\"\\s][^,)]*)"));
            const auto m = mostrar.match(l);
            if (m.hasMatch() && !l.contains(QLatin1String("// texto propio")))
                falta(QStringLiteral("ToolTip.show con texto no literal: ") + l);
        }
    }
    // Assignments from script, against the item they name.
    for (const Asignacion &a : asignaciones(texto)) {
        const QString linea = a.propiedad + QStringLiteral(": ") + a.valor;
        const QString dueno = QStringLiteral("id: ") + a.objeto;
        const Bloque *destino = nullptr;
        for (const Bloque &b : todos)
            for (const QString &l : b.propias)
                if (l == dueno || l.startsWith(dueno + QLatin1Char(' ')) || l.startsWith(dueno + QLatin1Char(';')))
                    destino = &b;
        QString que;
        if (!destino) {
            if (!esLiteralOPropio(linea))
                que = QStringLiteral("asignado a un item de otro archivo: ") + linea;
        } else if (a.propiedad != QLatin1String("text") || !textoSiemprePlano().contains(destino->tipo)) {
            que = faltaDe(*destino, a.propiedad, linea);
            if (que.isEmpty() && a.propiedad == QLatin1String("text") && destino->tipo != QLatin1String("Text")
                && destino->tipo != QLatin1String("Label") && !conEtiquetaDelEstilo().contains(destino->tipo)
                && !esLiteralOPropio(linea))
                que = QStringLiteral("texto asignado a un ") + destino->tipo + QStringLiteral(": ") + linea;
        }
        if (!que.isEmpty())
            faltas << QStringLiteral("%1:%2 asignación a %3.%4: %5").arg(nombre).arg(a.linea).arg(a.objeto, a.propiedad, que);
    }
    return faltas;
}

} // namespace

class TestTextoPlano : public QObject
{
    Q_OBJECT
private slots:
    void reglas_data()
    {
        QTest::addColumn<QString>("archivo");
        for (const char *carpeta : {"/VelocaraInventario", "/Varteko", "/widget"}) {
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
        QVERIFY2(faltasEn(texto, QFileInfo(archivo).fileName()).isEmpty(),
                 qPrintable(faltasEn(texto, QFileInfo(archivo).fileName()).join(QLatin1Char('\n'))));
    }

    // Each rule on a small sample: what it must find and what it must let through.
    void muestras_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<int>("faltas");
        const auto fila = [](const char *nombre, const char *qml, int faltas) {
            QTest::newRow(nombre) << QString::fromUtf8(qml) << faltas;
        };
        fila("título de diálogo asignado", "Item {\n function f(t) { opciones.title = t[\"titulo\"] }\n"
             " Dialog {\n  id: opciones\n }\n}\n", 1);
        fila("título asignado con encabezado propio", "Item {\n function f(t) { opciones.title = t }\n"
             " Dialog {\n  id: opciones\n  header: TituloPlano {}\n }\n}\n", 0);
        fila("título literal asignado", "Item {\n function f() { opciones.title = \"Hola\" }\n"
             " Dialog {\n  id: opciones\n }\n}\n", 0);
        fila("texto asignado a un botón", "Item {\n function f(t) { boton.text = t }\n Button {\n  id: boton\n }\n}\n", 1);
        fila("texto asignado a un campo", "Item {\n function f(t) { campo.text = t }\n TextField {\n  id: campo\n"
             "  maximumLength: 20\n }\n}\n", 0);
        fila("campo sin límite", "Item {\n TextField {\n  text: vm.nombre\n }\n}\n", 2);
        fila("área con límite", "Item {\n TextArea {\n  property int maximumLength: 2000\n"
             "  onTextChanged: if (length > maximumLength) remove(maximumLength, length)\n }\n}\n", 0);
        fila("área que no corta", "Item {\n TextArea {\n  property int maximumLength: 2000\n }\n}\n", 1);
        fila("campo cargado con su límite propio", "Item {\n TextField {\n  maximumLength: 20\n  text: vm.nombre\n }\n}\n", 1);
        fila("área cargada con su límite propio", "Item {\n TextArea {\n  property int maximumLength: 2000\n"
             "  text: vm.notas\n  onTextChanged: if (length > maximumLength) remove(maximumLength, length)\n }\n}\n", 1);
        fila("campo cargado con el límite común", "Item {\n TextField {\n  LimiteTexto.usual: 20\n  text: vm.nombre\n }\n}\n", 0);
        fila("área cargada con el límite común", "Item {\n TextArea {\n  LimiteTexto.usual: 2000\n  text: vm.notas\n }\n}\n", 0);
        fila("dos límites", "Item {\n TextField {\n  LimiteTexto.usual: 20\n  maximumLength: 20\n }\n}\n", 1);
        fila("texto asignado a una etiqueta sin PlainText", "Item {\n function f(t) { e.text = t }\n"
             " Label {\n  id: e\n  textFormat: Text.StyledText\n }\n}\n", 1);
        fila("asignado a un item de otro archivo", "Item {\n function f(t) { otro.title = t }\n}\n", 1);
        fila("asignado, marcado propio", "Item {\n function f(t) { otro.title = t // texto propio\n }\n}\n", 0);
        fila("comentario", "Item {\n // e.text = t\n}\n", 0);
        fila("placeholder enlazado", "Item {\n TextField {\n  maximumLength: 9\n  placeholderText: vm.nombre\n }\n}\n", 1);
        fila("placeholder literal", "Item {\n TextField {\n  maximumLength: 9\n  placeholderText: \"Nombre\"\n }\n}\n", 0);
        fila("placeholder asignado", "Item {\n function f(t) { campo.placeholderText = t }\n"
             " TextField {\n  id: campo\n  maximumLength: 9\n }\n}\n", 1);
        fila("ToolTip enlazado", "Item {\n ToolTip {\n  text: vm.nombre\n }\n}\n", 1);
        fila("ToolTip.show", "Item {\n MouseArea {\n  onClicked: ToolTip.show(vm.nombre)\n }\n}\n", 1);
        fila("ToolTip.show literal", "Item {\n MouseArea {\n  onClicked: ToolTip.show(\"Copiado\")\n }\n}\n", 0);
        fila("Action enlazada", "Menu {\n Action {\n  text: vm.nombre\n }\n}\n", 1);
        fila("GroupBox sin label", "Item {\n GroupBox {\n  title: vm.nombre\n }\n}\n", 1);
        fila("GroupBox con label", "Item {\n GroupBox {\n  title: vm.nombre\n  label: EtiquetaPlana {}\n }\n}\n", 0);
        fila("ComboBox de literales", "Item {\n ComboBox {\n  model: [\"A\", \"B\"]\n }\n}\n", 0);
        fila("ComboBox de una lista con datos", "Item {\n ComboBox {\n  model: [\"A\", vm.nombre]\n }\n}\n", 1);
        fila("CheckBox enlazado", "Item {\n CheckBox {\n  text: vm.nombre\n }\n}\n", 1);
        fila("TabButton enlazado", "Item {\n TabButton {\n  text: vm.nombre\n }\n}\n", 1);
        fila("Label enlazado en PlainText", "Item {\n Label {\n  text: vm.nombre\n  textFormat: Text.PlainText\n }\n}\n", 0);
    }
    void muestras()
    {
        QFETCH(QString, qml);
        QFETCH(int, faltas);
        const QStringList encontradas = faltasEn(qml, QStringLiteral("muestra.qml"));
        QVERIFY2(encontradas.size() == faltas, qPrintable(encontradas.join(QLatin1Char('\n'))));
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

VELOCARA_PRUEBA(TestTextoPlano)

} // namespace tst_textoplano

#include "tst_textoplano.moc"
