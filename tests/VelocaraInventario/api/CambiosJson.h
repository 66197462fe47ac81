/*
 * Edits are made by value: the text is parsed, the tree is rebuilt along one slash-separated path,
 * and the result is written out again, so the caller's fixture stays unchanged. A missing array
 * index or intermediate key ends the run through qFatal.
 */
#pragma once

// Small edits of a JSON fixture for the tests of bad replies: replace or
// remove the value at a path such as "unidades/0/ficha/fotos/1/url".

#include "Codec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <optional>

namespace cambios_json {

inline QJsonValue aplicar(const QJsonValue &raiz, QStringList ruta, const std::optional<QJsonValue> &valor)
{
    const QString paso = ruta.takeFirst();
    if (raiz.isArray()) {
        QJsonArray a = raiz.toArray();
        bool ok = false;
        const int i = paso.toInt(&ok);
        // Arrays are never extended: a step must name an existing element, so with two elements
        // only 0 and 1 pass.
        if (!ok || i < 0 || i >= a.size())
            qFatal("Ruta de JSON inexistente: %s", qPrintable(paso));
        if (ruta.isEmpty()) {
            if (valor)
                a[i] = *valor;
            else
                a.removeAt(i);
        } else {
            a[i] = aplicar(a.at(i), ruta, valor);
        }
        return a;
    }
    QJsonObject o = raiz.toObject();
    if (ruta.isEmpty()) {
        if (valor)
            o.insert(paso, *valor);
        else
            o.remove(paso);
    } else {
        // Only the steps before the last must exist. A final key that is absent is inserted, which
        // lets "derivados/precioLista" fill an empty "derivados" object; removing an absent final
        // key changes nothing.
        if (!o.contains(paso))
            qFatal("Ruta de JSON inexistente: %s", qPrintable(paso));
        o.insert(paso, aplicar(o.value(paso), ruta, valor));
    }
    return o;
}

// `valorJson` is JSON text ("null", "\"texto\"", "3"); none removes the key.
inline QByteArray con(const QByteArray &json, const QString &ruta, const char *valorJson)
{
    std::optional<QJsonValue> valor;
    if (valorJson)
        valor = codec::leerDocumento(valorJson);
    return codec::escribirValor(aplicar(codec::leerDocumento(json), ruta.split(QLatin1Char('/')), valor));
}

inline QByteArray sin(const QByteArray &json, const QString &ruta)
{
    return con(json, ruta, nullptr);
}

inline QByteArray leerArchivo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("No se pudo abrir %s", qPrintable(ruta));
    return f.readAll();
}

} // namespace cambios_json
