#pragma once

// Reads a desktop launcher file the way the desktop does, to check what it
// would start: groups of key=value lines, the string escapes of values, and
// the quoting rules of an Exec line.

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct ArchivoEscritorio
{
    QStringList grupos; // in file order
    QMap<QString, QMap<QString, QString>> valores; // group -> key -> raw value
    QString error;

    QString valor(const QString &grupo, const QString &clave) const { return valores.value(grupo).value(clave); }
};

inline ArchivoEscritorio leerArchivoEscritorio(const QString &texto)
{
    ArchivoEscritorio archivo;
    QString grupo;
    const QStringList lineas = texto.split(u'\n');
    for (const QString &linea : lineas) {
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        if (linea.startsWith(u'[') && linea.endsWith(u']')) {
            grupo = linea.mid(1, linea.size() - 2);
            if (archivo.grupos.contains(grupo))
                archivo.error = QStringLiteral("grupo repetido: ") + grupo;
            archivo.grupos.append(grupo);
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        if (grupo.isEmpty() || igual <= 0) {
            archivo.error = QStringLiteral("línea inválida: ") + linea;
            continue;
        }
        const QString clave = linea.left(igual);
        if (archivo.valores[grupo].contains(clave))
            archivo.error = QStringLiteral("clave repetida: ") + clave;
        archivo.valores[grupo].insert(clave, linea.mid(igual + 1));
    }
    return archivo;
}

// The escapes of a string value: \s \n \t \r \\.
inline std::optional<QString> desescaparValorEscritorio(const QString &valor)
{
    QString r;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if (valor[i] != u'\\') {
            r += valor[i];
            continue;
        }
        if (++i == valor.size())
            return std::nullopt;
        switch (valor[i].unicode()) {
        case u's':
            r += u' ';
            break;
        case u'n':
            r += u'\n';
            break;
        case u't':
            r += u'\t';
            break;
        case u'r':
            r += u'\r';
            break;
        case u'\\':
            r += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return r;
}

// The arguments of an Exec value as the desktop splits them; "%%" becomes
// "%", field codes such as "%u" stay as they are. Nothing when the line
// breaks the quoting rules.
inline std::optional<QStringList> partirExecEscritorio(const QString &valorCrudo)
{
    const std::optional<QString> valor = desescaparValorEscritorio(valorCrudo);
    if (!valor)
        return std::nullopt;
    const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList argumentos;
    QString actual;
    bool hayActual = false;
    for (qsizetype i = 0; i < valor->size(); ++i) {
        const QChar c = valor->at(i);
        if (c == u' ') {
            if (hayActual)
                argumentos.append(actual);
            actual.clear();
            hayActual = false;
            continue;
        }
        if (c == u'"') {
            hayActual = true;
            for (++i;; ++i) {
                if (i == valor->size())
                    return std::nullopt;
                const QChar d = valor->at(i);
                if (d == u'"')
                    break;
                if (d == u'\\') {
                    if (i + 1 == valor->size())
                        return std::nullopt;
                    const QChar e = valor->at(++i);
                    if (e != u'"' && e != u'`' && e != u'$' && e != u'\\')
                        return std::nullopt;
                    actual += e;
                    continue;
                }
                if (d == u'`' || d == u'$')
                    return std::nullopt; // must be escaped inside quotes
                actual += d;
            }
            continue;
        }
        if (reservados.contains(c))
            return std::nullopt; // a reserved character outside quotes
        actual += c;
        hayActual = true;
    }
    if (hayActual)
        argumentos.append(actual);
    for (QString &a : argumentos) {
        if (a.size() == 2 && a.startsWith(u'%') && a != QStringLiteral("%%"))
            continue; // a field code
        if (a.contains(u'%')) {
            QString sin;
            for (qsizetype i = 0; i < a.size(); ++i) {
                if (a[i] == u'%') {
                    if (i + 1 == a.size() || a[i + 1] != u'%')
                        return std::nullopt; // a field code inside an argument
                    ++i;
                }
                sin += a[i];
            }
            a = sin;
        }
    }
    return argumentos;
}
