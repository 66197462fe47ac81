#pragma once

// Fixtures of the server API tests: the JSON files in datos/ and small edits
// of them, so each failing case shows only what it changes.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

inline QByteArray leerMuestra(const QString &nombre)
{
    const QString ruta = QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/") + nombre;
    QFile f(ruta);
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly))
        qFatal("No se encontró la muestra %s", qPrintable(nombre));
    return f.readAll();
}

namespace detalleMuestras {
inline QJsonValue leerValor(const char *json)
{
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    if (!d.isArray() || d.array().size() != 1)
        qFatal("JSON de prueba no válido: %s", json);
    return d.array().at(0);
}

inline QJsonValue cambiar(QJsonValue actual, QStringList ruta, const char *valor)
{
    if (ruta.isEmpty())
        return valor ? leerValor(valor) : QJsonValue(QJsonValue::Undefined);
    const QString clave = ruta.takeFirst();
    if (actual.isArray()) {
        QJsonArray a = actual.toArray();
        const int i = clave.toInt();
        a[i] = cambiar(a.at(i), ruta, valor);
        return a;
    }
    QJsonObject o = actual.toObject();
    const QJsonValue nuevo = cambiar(o.value(clave), ruta, valor);
    if (nuevo.isUndefined())
        o.remove(clave);
    else
        o.insert(clave, nuevo);
    return o;
}
} // namespace detalleMuestras

// The document with the member at `ruta` ("pricing.precioLista",
// "media.fotos.0.id") set to the JSON `valor`, or removed when `valor` is null.
inline QByteArray conCambio(const QByteArray &json, const QString &ruta, const char *valor)
{
    const QJsonValue raiz = detalleMuestras::leerValor(json.constData());
    const QJsonValue cambiado = detalleMuestras::cambiar(raiz, ruta.split(QLatin1Char('.')), valor);
    return cambiado.isArray() ? QJsonDocument(cambiado.toArray()).toJson(QJsonDocument::Compact)
                              : QJsonDocument(cambiado.toObject()).toJson(QJsonDocument::Compact);
}

// A page of the given vehicle documents.
inline QByteArray pagina(const QList<QByteArray> &elementos, int page = 1, int totalPages = 1)
{
    QByteArray data;
    for (const QByteArray &e : elementos)
        data += (data.isEmpty() ? "" : ",") + e;
    return "{\"data\":[" + data + "],\"pagination\":{\"page\":" + QByteArray::number(page)
        + ",\"pageSize\":25,\"total\":" + QByteArray::number(elementos.size()) + ",\"totalPages\":"
        + QByteArray::number(totalPages) + "}}";
}

// Compares two JSON texts as values (key order does not matter, null differs
// from a missing key).
inline bool mismoJson(const QByteArray &a, const QByteArray &b)
{
    return detalleMuestras::leerValor(a.constData()) == detalleMuestras::leerValor(b.constData());
}
