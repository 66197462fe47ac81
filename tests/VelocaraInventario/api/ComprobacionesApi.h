#pragma once

// Checks shared by the repository tests: the key pair of the test profile,
// bodies compared as JSON values and the reply fixtures of datos/.

#include "ApoyoPruebas.h"
#include "CambiosJson.h"
#include "Codec.h"

#include <QJsonDocument>
#include <QJsonObject>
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

// A reply fixture of datos/ beside this file.
inline QByteArray fixture(const QString &nombre)
{
    return cambios_json::leerArchivo(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/") + nombre);
}
