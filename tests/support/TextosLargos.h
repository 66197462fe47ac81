#pragma once

// A hostile server for screen tests and benchmarks: the JSON answers to GET
// requests under a path carry 100 KB texts (one word without a blank) in the
// keys named, in the first and last records of each list (a reply stays
// under the client's size limit even with hundreds of records).

#include "ServidorPrueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>

namespace textos_largos {

// One word of 100 KB without a blank: it cannot be wrapped at a word's end.
inline const QString &textoLargo()
{
    static const QString t = QStringLiteral("Velocara").repeated(100 * 1024 / 8);
    return t;
}

// `quedan`: how many more texts may be replaced.
inline QJsonValue conTexto(const QJsonValue &valor, const QSet<QString> &claves, const QString &texto, int &quedan)
{
    if (valor.isArray()) {
        const QJsonArray lista = valor.toArray();
        QJsonArray a;
        for (qsizetype i = 0; i < lista.size(); ++i) {
            int ninguno = 0;
            const bool extremo = i < 8 || i >= lista.size() - 8;
            a.append(conTexto(lista.at(i), claves, texto, extremo ? quedan : ninguno));
        }
        return a;
    }
    if (valor.isObject()) {
        QJsonObject o = valor.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.value().isString() && claves.contains(it.key()) && quedan > 0) {
                it.value() = texto;
                --quedan;
            } else {
                it.value() = conTexto(it.value(), claves, texto, quedan);
            }
        }
        return o;
    }
    return valor;
}

// From now on, at most 200 texts of each answer under `ruta` (in the keys
// named) are `texto`: each answer is read and written again by the server,
// whatever the text's length, so a case with short texts does the same work
// as one with long texts.
inline void ponerTextos(ServidorPrueba &servidor, const QString &ruta, const QSet<QString> &claves, const QString &texto)
{
    servidor.alResponder = [ruta, claves, texto](const PeticionGrabada &p, RespuestaPrueba &r) {
        if (p.metodo != "GET" || !p.ruta.startsWith(ruta) || r.status != 200)
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(r.cuerpo);
        if (doc.isNull())
            return;
        const QJsonValue raiz = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        int quedan = 200;
        const QJsonValue nuevo = conTexto(raiz, claves, texto, quedan);
        r.cuerpo = nuevo.isArray() ? QJsonDocument(nuevo.toArray()).toJson(QJsonDocument::Compact)
                                   : QJsonDocument(nuevo.toObject()).toJson(QJsonDocument::Compact);
    };
}

// From now on, at most 200 texts of each answer under `ruta` are 100 KB long.
inline void alargarTextos(ServidorPrueba &servidor, const QString &ruta, const QSet<QString> &claves)
{
    ponerTextos(servidor, ruta, claves, textoLargo());
}

// The texts of the inventory list that a row shows.
inline QSet<QString> clavesInventario()
{
    return {QStringLiteral("ref"), QStringLiteral("nombre"), QStringLiteral("asesorConsigna"),
            QStringLiteral("vendidoPor"), QStringLiteral("queSeHace"), QStringLiteral("colorExterior")};
}

} // namespace textos_largos
