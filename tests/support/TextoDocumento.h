#pragma once

// The text of a generated PDF as the desktop's text tool reads it, for
// checking what a document says.

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// Page breaks come as form feeds; runs of blanks as one blank (the text tool
// lays out spacing its own way).
inline QString textoDelPdf(const QString &ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(30000);
    QString t = QString::fromUtf8(p.readAllStandardOutput());
    t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return t;
}
