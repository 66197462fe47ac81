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

// `quedan`: how many more texts may grow.
inline QJsonValue alargado(const QJsonValue &valor, const QSet<QString> &claves, int &quedan)
{
    if (valor.isArray()) {
        const QJsonArray lista = valor.toArray();
        QJsonArray a;
        for (qsizetype i = 0; i < lista.size(); ++i) {
            int ninguno = 0;
            const bool extremo = i < 8 || i >= lista.size() - 8;
            a.append(alargado(lista.at(i), claves, extremo ? quedan : ninguno));
        }
        return a;
    }
    if (valor.isObject()) {
        QJsonObject o = valor.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.value().isString() && claves.contains(it.key()) && quedan > 0) {
                it.value() = textoLargo();
                --quedan;
            } else {
                it.value() = alargado(it.value(), claves, quedan);
            }
        }
        return o;
    }
    return valor;
}

// From now on, at most 200 texts of each answer under `ruta` are 100 KB long.
inline void alargarTextos(ServidorPrueba &servidor, const QString &ruta, const QSet<QString> &claves)
{
    servidor.alResponder = [ruta, claves](const PeticionGrabada &p, RespuestaPrueba &r) {
        if (p.metodo != "GET" || !p.ruta.startsWith(ruta) || r.status != 200)
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(r.cuerpo);
        if (doc.isNull())
            return;
        const QJsonValue raiz = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        int quedan = 200;
        const QJsonValue largo = alargado(raiz, claves, quedan);
        r.cuerpo = largo.isArray() ? QJsonDocument(largo.toArray()).toJson(QJsonDocument::Compact)
                                   : QJsonDocument(largo.toObject()).toJson(QJsonDocument::Compact);
    };
}

// The texts of the inventory list that a row shows.
inline QSet<QString> clavesInventario()
{
    return {QStringLiteral("ref"), QStringLiteral("nombre"), QStringLiteral("asesorConsigna"),
            QStringLiteral("vendidoPor"), QStringLiteral("queSeHace"), QStringLiteral("colorExterior")};
}

} // namespace textos_largos
