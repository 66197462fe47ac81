#pragma once

// Checks shared by the repository tests: the key pair of the test profile and
// bodies compared as JSON values.

#include "ApoyoPruebas.h"
#include "Codec.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <QTest>

// Canonical text of a JSON value, so that two bodies compare as values.
inline QByteArray jsonCanonico(const QJsonValue &v)
{
    return codec::escribirValor(v);
}

inline QByteArray jsonCanonico(const QByteArray &texto)
{
    return codec::escribirValor(codec::leerDocumento(texto));
}

// A keyed request of the test profile: both keys, no bearer token;
// `conContentType` says whether "application/json" is declared.
inline void verificarClaves(const PeticionGrabada &p, bool conContentType)
{
    QCOMPARE(p.header("X-API-Key"), QByteArray("clave-123"));
    QCOMPARE(p.header("X-Secret-Key"), QByteArray("secreto-456"));
    QVERIFY(!p.tieneHeader("Authorization"));
    if (conContentType)
        QCOMPARE(p.header("Content-Type"), QByteArray("application/json"));
    else
        QVERIFY2(!p.tieneHeader("Content-Type"), p.header("Content-Type").constData());
}

// The document `base` with the member at `ruta` ("derivados.cilindros")
// replaced by `valor` (JSON text), or removed when `valor` is null.
inline QByteArray conMiembro(const QByteArray &base, const QString &ruta, const char *valor)
{
    const QStringList partes = ruta.split(QLatin1Char('.'));
    std::function<QJsonValue(const QJsonValue &, qsizetype)> cambiar = [&](const QJsonValue &actual, qsizetype i) {
        QJsonObject o = actual.toObject();
        const QString clave = partes[i];
        if (i + 1 < partes.size())
            o.insert(clave, cambiar(o.value(clave), i + 1));
        else if (valor)
            o.insert(clave, codec::leerDocumento(valor));
        else
            o.remove(clave);
        return QJsonValue(o);
    };
    return codec::escribirValor(cambiar(codec::leerDocumento(base), 0));
}

// A reply fixture of fixtures/ beside this file.
inline QByteArray fixture(const QString &nombre)
{
    const QString ruta = QTest::qFindTestData(QStringLiteral("fixtures/") + nombre, __FILE__, __LINE__);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        qFatal("Falta el archivo de prueba %s", qPrintable(nombre));
    return archivo.readAll();
}
