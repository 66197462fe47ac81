#pragma once

// What the recording test server knows of the workshop account's own
// endpoints ("/v1/taller/vehiculos/…", "/v1/taller/ordenes/…") and of the
// public VIN decoder, plus a reader of multipart bodies. Every request still
// lands in the server's record; the fake keeps the state a real server would.

#include "ServidorPrueba.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

// One part of a multipart/form-data body.
struct ParteFormulario
{
    QString nombre;
    QString archivo; // empty for a text field
    QByteArray tipo; // Content-Type of the part, if it has one
    QByteArray datos;
    QList<QByteArray> encabezados; // every header line, as received
};

// The parts of a recorded multipart request, in body order; empty when the
// body does not follow its Content-Type's boundary to the closing delimiter.
QList<ParteFormulario> partesFormulario(const PeticionGrabada &p);

// A decoder reply with the shape of the public service: "Count", "Message",
// "SearchCriteria" and "Results" with one object carrying every key the lookup
// reads (empty texts and nulls where `valores` says nothing).
QByteArray respuestaDecodificador(const QString &vin, const QJsonObject &valores);

struct TallerFalso
{
    // Catalogue rows by VIN, as the server returns them (GET answers null for
    // an unknown VIN); a PUT stores its body here.
    QHash<QString, QJsonObject> vehiculos;
    // Orders by app key: the last body accepted; app keys (or VINs) whose
    // vehicle belongs to the dealership.
    QHash<QString, QByteArray> ordenes;
    QSet<QString> deAgencia;
    // Photo uploads accepted, by order app key: the photo keys.
    QHash<QString, QStringList> fotos;
    // Decoder results by VIN (a VIN not here answers with an empty make).
    QHash<QString, QJsonObject> decodificador;
    // Status of the order and photo endpoints (2xx: accepted and stored).
    int estadoOrdenes = 200;
    int estadoFotos = 201;
    // Key pair the workshop endpoints require.
    QByteArray apiKey = "clave";
    QByteArray apiSecret = "secreto";

    // Registers the routes on `s` (the state lives in this object, which
    // must outlive the server's use of it).
    void instalar(ServidorPrueba &s);
};
