// The demo inventory's keys and consignments: the page a unit's tag opens
// (where the unit is, and a form to take or return its keys), the
// consignment owner, the key history and the tag programmed.

#include "InventarioDemoInterno.h"

#include <QUrl>
#include <QUrlQuery>

namespace inventario_demo {

// Registers the page and form opened with a tag's token, and the endpoints that name the unit in
// the path. Both sides read and write the same shared state, so keys taken on the page show up at
// once in the key history endpoint.
void registrarLlavesInventario(ServidorPrueba &s, const std::shared_ptr<EstadoDemo> &e)
{
    // The key page that a unit's tag opens: where the unit is, and a form to
    // take or return its keys. What it records is what the application then
    // shows as the unit's location and key history.
    auto paginaLlaves = [e](const QString &token, const QString &aviso) {
        // Names and details can come from the form, so each text is escaped before it goes into
        // the page.
        const auto html = [](const QString &t) { return t.toHtmlEscaped(); };
        QString cuerpo;
        // Stays at -1 when no unit has the token. The loop does not stop at a match, so the last
        // one would win.
        int i = -1;
        for (int k = 0; k < e->vehiculos.size(); ++k)
            if (e->vehiculos[k].value("qr").toObject().value("token").toString() == token)
                i = k;
        if (i < 0) {
            cuerpo = QStringLiteral("<p>La etiqueta no corresponde a ninguna unidad.</p>");
        } else {
            const QJsonObject &v = e->vehiculos[i];
            const QJsonObject u = v.value("ubicacion").toObject();
            // All the values are filled in by a single call, so a "%1" inside a name is not taken
            // for a placeholder. The holder of the keys appears only while the location has one.
            cuerpo = QStringLiteral("<h1>%1 %2 %3</h1><p>Referencia %4</p><p>Ubicación: %5%6</p>")
                         .arg(html(v.value("brand").toObject().value("nombre").toString()),
                              html(v.value("model").toObject().value("nombre").toString()),
                              QString::number(v.value("year").toInt()), html(v.value("ref").toString()),
                              html(u.value("tipo").toString()),
                              u.contains("llavesTomadasPor")
                                  ? QStringLiteral(" · llaves con ") + html(u.value("llavesTomadasPor").toString())
                                  : QString());
            if (!aviso.isEmpty())
                cuerpo += QStringLiteral("<p><strong>%1</strong></p>").arg(html(aviso));
            // Both forms carry the token in a hidden field, which is how the POST finds the unit
            // again, and one call fills in both. The button pressed sends `accion`, and the values
            // of the options must match kTipos in the handler below.
            cuerpo += QStringLiteral(
                          "<form method=\"post\" action=\"/u/llaves\"><input type=\"hidden\" name=\"t\" value=\"%1\">"
                          "<label>Quién <input name=\"persona\" required></label> "
                          "<label>A dónde <select name=\"tipo\"><option value=\"PRUEBA_DE_MANEJO\">Prueba de manejo</option>"
                          "<option value=\"TALLER\">Taller</option><option value=\"OTRA_SUCURSAL_AGENCIA\">Otra sucursal / agencia</option>"
                          "<option value=\"CONSIGNACION_DUENO\">Con el dueño</option></select></label> "
                          "<label>Detalle <input name=\"detalle\"></label> "
                          "<button name=\"accion\" value=\"tomar\">Tomar llaves</button></form>"
                          "<form method=\"post\" action=\"/u/llaves\"><input type=\"hidden\" name=\"t\" value=\"%1\">"
                          "<label>Quién <input name=\"persona\" required></label> "
                          "<button name=\"accion\" value=\"entregar\">Entregar llaves</button></form>")
                          .arg(html(token));
        }
        RespuestaPrueba r;
        r.tipo = "text/html; charset=utf-8";
        r.cuerpo = QStringLiteral("<!DOCTYPE html><html lang=\"es-MX\"><head><meta charset=\"utf-8\"><title>Llaves</title></head><body>%1</body></html>")
                       .arg(cuerpo)
                       .toUtf8();
        return r;
    };
    s.cuando("GET", QStringLiteral("/u"), [paginaLlaves](const PeticionGrabada &p) {
        return paginaLlaves(QUrlQuery(p.query).queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded), {});
    });
    s.cuando("POST", QStringLiteral("/u/llaves"), [e, paginaLlaves](const PeticionGrabada &p) {
        QString texto = QString::fromUtf8(p.cuerpo);
        // Forms send a space as "+", which QUrlQuery leaves as it is. The replacement comes before
        // decoding so that a real plus survives: "Taller+A%2B" is read as "Taller A+".
        texto.replace(QLatin1Char('+'), QLatin1Char(' '));
        const QUrlQuery form(texto);
        // A missing field reads as empty, just like one with only spaces.
        const auto campo = [&form](const char *nombre) {
            return form.queryItemValue(QLatin1String(nombre), QUrl::FullyDecoded).trimmed();
        };
        const QString token = campo("t");
        const QString persona = campo("persona");
        int i = -1;
        for (int k = 0; k < e->vehiculos.size(); ++k)
            if (e->vehiculos[k].value("qr").toObject().value("token").toString() == token)
                i = k;
        if (i < 0)
            return error(404, QStringLiteral("La etiqueta no corresponde a ninguna unidad."));
        // Nothing has been recorded at this point: the page comes back with the notice, and no
        // movement number is used up.
        if (persona.isEmpty())
            return paginaLlaves(token, QStringLiteral("Escribe quién toma o entrega las llaves."));
        // A reference to the stored record, so the changes below take effect without putting it
        // back. No vehicle may be added or removed while it is in use.
        QJsonObject &v = e->vehiculos[i];
        const QString id = v.value("id").toString();
        // Taken once, so the movement and the location carry the same time.
        const QString ahora = fechaIso(QDateTime::currentDateTimeUtc());
        // Any other value, or none, counts as a return.
        const bool tomar = campo("accion") == QLatin1String("tomar");
        QJsonObject movimiento{{"id", QStringLiteral("mov-%1").arg(e->siguienteMovimiento++)},
                               {"tipo", tomar ? "SALIDA" : "ENTREGA"},
                               {"persona", persona},
                               {"registradoPor", "Página de llaves"},
                               {"registradoEn", ahora}};
        if (tomar) {
            static const QStringList kTipos{QStringLiteral("PRUEBA_DE_MANEJO"), QStringLiteral("TALLER"),
                                            QStringLiteral("OTRA_SUCURSAL_AGENCIA"), QStringLiteral("CONSIGNACION_DUENO")};
            // An unknown destination falls back to the first of the list, PRUEBA_DE_MANEJO.
            const QString tipo = kTipos.contains(campo("tipo")) ? campo("tipo") : kTipos.first();
            // The location is replaced as a whole, so a detail from an earlier trip does not
            // linger.
            QJsonObject u{{"tipo", tipo}, {"llavesTomadasPor", persona}, {"salioEn", ahora}};
            if (!campo("detalle").isEmpty()) {
                u.insert("detalle", campo("detalle"));
                movimiento.insert("destinoTexto", campo("detalle"));
            }
            v.insert("ubicacion", u);
        } else {
            // This location has no `llavesTomadasPor`, which is what makes the page stop showing a
            // holder.
            v.insert("ubicacion", QJsonObject{{"tipo", "EN_SUCURSAL"}, {"detalle", "Patio principal"}});
        }
        // The history is a copy, so it has to be stored again after the movement is added.
        QJsonArray llaves = e->llaves.value(id);
        llaves.prepend(movimiento); // newest first, as the server lists them
        e->llaves.insert(id, llaves);
        // The page is built after the changes, so it already shows the new location.
        return paginaLlaves(token, tomar ? QStringLiteral("Llaves tomadas.") : QStringLiteral("Llaves entregadas."));
    });

    // Consignment owner, keys, tag programmed.
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/*/consigna"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            const QString id = v.value("id").toString();
            // A unit with no consignment stored answers with a default, not an error, and nothing
            // is saved for it.
            return RespuestaPrueba::json(json(e->consignas.value(id, QJsonObject{{"esConsigna", false}, {"dueno", QJsonObject{}}})));
        });
    });
    s.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*/consigna"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            const QJsonObject cuerpo = p.json().toObject();
            // Both must be sent as text, even when only one changes, because the owner is replaced
            // as a whole below.
            if (!cuerpo.value("duenoNombre").isString() || !cuerpo.value("duenoTelefono").isString())
                return error(400, QStringLiteral("Faltan el nombre o el teléfono del dueño."));
            const QString id = v.value("id").toString();
            // Keeps whatever else the consignment had. Saving an owner does not turn a unit into a
            // consignment: without an earlier record `esConsigna` stays false.
            QJsonObject consigna = e->consignas.value(id, QJsonObject{{"esConsigna", false}});
            consigna.insert("dueno", QJsonObject{{"nombre", cuerpo.value("duenoNombre")}, {"telefono", cuerpo.value("duenoTelefono")}});
            e->consignas.insert(id, consigna);
            return RespuestaPrueba::json(json(consigna));
        });
    });
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/*/llaves"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            // A unit whose keys have not moved gives an empty list.
            return RespuestaPrueba::json(json(e->llaves.value(v.value("id").toString())));
        });
    });
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/nfc"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            // Only `programadoEn` is touched, so the token stays and the tag keeps opening the
            // same page. Programming it again renews the time, and a false or missing `programada`
            // removes it.
            QJsonObject qr = v.value("qr").toObject();
            if (p.json().toObject().value("programada").toBool())
                qr.insert("programadoEn", fechaIso(QDateTime::currentDateTimeUtc()));
            else
                qr.remove("programadoEn");
            v.insert("qr", qr);
            // An undefined value would make the key vanish from the answer, so a tag that is not
            // programmed is reported as null.
            return RespuestaPrueba::json(json(QJsonObject{{"programadoEn", qr.value("programadoEn").isUndefined() ? QJsonValue() : qr.value("programadoEn")}}));
        });
    });
}

} // namespace inventario_demo
