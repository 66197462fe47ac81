#pragma once

// Texts and groupings shared by the appointment screens: the title and icon
// of each kind, the day grouping of a list, and the rows of a service
// appointment and of a consignment visit as QML draws them.

#include "Cita.h"

#include <QList>
#include <QPair>
#include <QVariantMap>

// "Taller", "Detallado", "Lavado", "Consignación".
QString tituloTipoCita(TipoCita tipo);
// Freedesktop icon name of a kind.
QString iconoTipoCita(TipoCita tipo);

// Spaces and tabs off both ends of a typed text; line breaks stay.
QString sinEspaciosNiTabs(const QString &texto);

// What a phone number dials: its ASCII digits, with one "+" kept only in
// front ("+52 (614) 123-4567" → "+526141234567").
QString textoMarcable(const QString &telefono);

// Appointments grouped by their branch day ("yyyy-MM-dd"), days ascending,
// each day by start; equal starts keep the server's order.
QList<QPair<QString, QList<Cita>>> citasAgrupadasPorDia(const QList<Cita> &citas);

// Heading of a day key: its title, or the key itself when it is no day.
QString tituloDeClave(const QString &clave);

// A service appointment's row: {id, icono, color, linea1, unidad, linea3}.
QVariantMap filaCita(const Cita &cita, bool mostrarUnidad, bool mostrarDia);

// A consignment visit's row: {id, estado, vencida, programada, icono, color,
// titulo, hora, vin, dueno, telefono, enlaceTelefono, asesor, whatsapp}.
// Links are only those this program may open: "tel:" with digits and "+",
// and an https WhatsApp link of the server's.
QVariantMap filaConsignacion(const Cita &cita, bool mostrarDia);

// Groups for QML: [{clave, titulo, filas: [...]}].
QVariantList seccionesCitas(const QList<Cita> &citas);
QVariantList seccionesConsignaciones(const QList<QPair<QString, QList<Cita>>> &grupos);
