/*
 * Turns the bytes of a PDF into values a test can compare. leerPdf and fuentesPdf share one path:
 * archivoTemporal writes the bytes to a file, correr runs a command on that file, and the caller
 * parses what the command printed. Both commands are looked up by bare name, so they must be on
 * the PATH. A failure to write, run or parse ends the whole test program through qFatal, while
 * PaginaPdf::linea fails just the current test.
 */
#pragma once

// What a PDF shows, read back the way a person would: the page sizes and every
// line of text with its box in points (origin top left), through poppler's
// pdftotext. Also the names of the fonts embedded (pdffonts).

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>
#include <QXmlStreamReader>

struct LineaPdf
{
    QString texto; // the line's words joined by single spaces
    QRectF caja;
};

struct PaginaPdf
{
    QSizeF tamano;
    QList<LineaPdf> lineas;

    // Lines whose text begins with `inicio`.
    QList<LineaPdf> buscar(const QString &inicio) const
    {
        QList<LineaPdf> r;
        for (const LineaPdf &l : lineas) {
            if (l.texto.startsWith(inicio))
                r.append(l);
        }
        return r;
    }
    // The one line that begins with `inicio`; fails the test when there is not exactly one.
    LineaPdf linea(const QString &inicio) const
    {
        const QList<LineaPdf> r = buscar(inicio);
        if (r.size() != 1) {
            QStringList todas;
            for (const LineaPdf &l : lineas)
                todas << l.texto;
            // qFail is called directly because QFAIL ends in a bare return, which cannot compile
            // in a function that returns a LineaPdf. The message lists the page's lines, so a
            // changed text can be spotted from the log.
            QTest::qFail(qPrintable(QStringLiteral("Se esperaba una línea que empiece con «%1» y hay %2. Líneas: %3")
                                        .arg(inicio)
                                        .arg(r.size())
                                        .arg(todas.join(QStringLiteral(" | ")))),
                         __FILE__, __LINE__);
            // qFail records the failure without leaving the calling test, which goes on with an
            // empty text and a null box.
            return {};
        }
        return r.first();
    }
    bool tiene(const QString &inicio) const { return !buscar(inicio).isEmpty(); }
};

namespace detalleTextoPdf {
// The caller owns `tmp` and must keep it alive while the returned path is in use: the file is
// deleted when the QTemporaryFile is destroyed.
inline QString archivoTemporal(const QByteArray &pdf, QTemporaryFile &tmp)
{
    tmp.setFileTemplate(QDir::tempPath() + QStringLiteral("/lectura-XXXXXX.pdf"));
    // The flush matters because another process reads the file: bytes still in Qt's buffer would
    // be missing from it.
    if (!tmp.open() || tmp.write(pdf) != pdf.size() || !tmp.flush())
        qFatal("No se pudo escribir el PDF de prueba");
    return tmp.fileName();
}

inline QByteArray correr(const QString &programa, const QStringList &argumentos)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // ends here too, after at most 30 seconds.
    if (!proceso.waitForFinished(30000) || proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        qFatal("%s falló: %s", qPrintable(programa), proceso.readAllStandardError().constData());
    return proceso.readAllStandardOutput();
}

inline qreal numero(const QXmlStreamAttributes &a, const char *nombre)
{
    return a.value(QLatin1String(nombre)).toDouble();
}
} // namespace detalleTextoPdf

inline QList<PaginaPdf> leerPdf(const QByteArray &pdf)
{
    QTemporaryFile tmp;
    const QString ruta = detalleTextoPdf::archivoTemporal(pdf, tmp);
    const QByteArray xhtml = detalleTextoPdf::correr(QStringLiteral("pdftotext"),
                                                     {QStringLiteral("-bbox-layout"), ruta, QStringLiteral("-")});
    QList<PaginaPdf> paginas;
    QXmlStreamReader xml(xhtml);
    LineaPdf actual;
    bool enLinea = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            using detalleTextoPdf::numero;
            if (xml.name() == u"page") {
                paginas.append({QSizeF(numero(a, "width"), numero(a, "height")), {}});
            } else if (xml.name() == u"line") {
                // The box is built from two corners: xMin 10, yMin 20, xMax 110, yMax 32 give a
                // width of 100 and a height of 12.
                actual = {QString(), QRectF(QPointF(numero(a, "xMin"), numero(a, "yMin")),
                                            QPointF(numero(a, "xMax"), numero(a, "yMax")))};
                enLinea = true;
            } else if (xml.name() == u"word" && enLinea) {
                // readElementText reads through the word's end tag, so the loop goes on with
                // whatever follows the word.
                const QString palabra = xml.readElementText();
                actual.texto += (actual.texto.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
            }
        } else if (xml.isEndElement() && xml.name() == u"line" && enLinea) {
            if (!paginas.isEmpty())
                paginas.last().lineas.append(actual);
            enLinea = false;
        }
    }
    // atEnd is also true after a parse error, so without this check a truncated output would pass
    // for a short document.
    if (xml.hasError())
        qFatal("Salida de pdftotext ilegible: %s", qPrintable(xml.errorString()));
    return paginas;
}

// The base names of the fonts the PDF embeds ("DejaVuSans-Bold").
inline QStringList fuentesPdf(const QByteArray &pdf)
{
    QTemporaryFile tmp;
    const QString ruta = detalleTextoPdf::archivoTemporal(pdf, tmp);
    const QString salida = QString::fromUtf8(detalleTextoPdf::correr(QStringLiteral("pdffonts"), {ruta}));
    QStringList nombres;
    const QStringList lineas = salida.split(QLatin1Char('\n'));
    // pdffonts prints two heading lines, the column names and a row of dashes, so the fonts start
    // at index 2.
    for (qsizetype i = 2; i < lineas.size(); ++i) {
        // The name is the first column. "ABCDEF+DejaVuSans-Bold" ends up as "DejaVuSans-Bold", a
        // name without "+" stays whole, and the empty text after the last newline is skipped.
        const QString nombre = lineas[i].section(QLatin1Char(' '), 0, 0);
        if (nombre.isEmpty())
            continue;
        // A subset's name starts with six letters and "+".
        nombres << nombre.section(QLatin1Char('+'), -1);
    }
    return nombres;
}
