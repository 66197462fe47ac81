// Photos of the demo inventory, small JPEGs drawn on the fly under
// /demo/fotos/, /demo/miniaturas/ (thumbnails), /demo/fondos/ (after a
// background change) and /demo/subidas/ (uploaded bytes, served back as
// sent), and the endpoints that upload, change, order and delete them.

#include "InventarioDemoInterno.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>
#include <QUrl>
#include <QUrlQuery>

namespace inventario_demo {

namespace {

// A simple car drawn on a lot (or on a studio backdrop after a background change).
QByteArray dibujarFoto(const QColor &color, int vista, bool estudio, int giro, int ancho)
{
    // Photos are 4:3, so a width of 800 gives a height of 600 and a thumbnail of 240 gives 180.
    const int alto = ancho * 3 / 4;
    QImage img(ancho, alto, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (estudio) {
        QLinearGradient fondo(0, 0, 0, alto);
        fondo.setColorAt(0, QColor(245, 245, 247));
        fondo.setColorAt(1, QColor(200, 202, 208));
        p.fillRect(img.rect(), fondo);
    } else {
        QLinearGradient cielo(0, 0, 0, alto * 0.6);
        cielo.setColorAt(0, QColor(120, 170, 225));
        cielo.setColorAt(1, QColor(200, 225, 245));
        p.fillRect(QRectF(0, 0, ancho, alto * 0.6), cielo);
        p.fillRect(QRectF(0, alto * 0.6, ancho, alto * 0.4), QColor(150, 150, 145));
        p.setPen(QPen(QColor(240, 240, 235), ancho / 160.0));
        // The parking lines lean to the left towards the viewer: for x = 1 the line runs from 0.3
        // of the width at the horizon to 0.25 at the bottom edge. The first and last lines fall
        // outside the picture.
        for (int x = -1; x < 6; ++x)
            p.drawLine(QPointF(ancho * (0.1 + 0.2 * x), alto * 0.62), QPointF(ancho * (0.05 + 0.2 * x), alto));
    }
    // The backdrop above is painted in real pixels. From here on everything is drawn on a 640 by
    // 480 sheet and scaled, by 1.25 for a width of 800 and by 0.375 for 240, so the shapes below
    // need no sizes of their own.
    const double s = ancho / 640.0;
    p.scale(s, s);
    if (vista >= 4) {
        // Interior shots: a dashboard or seats in the vehicle's trim.
        p.fillRect(QRectF(0, 0, 640, 480), QColor(40, 40, 44));
        // Odd views get a darker trim than even ones, and the round shape moves 40 units to the
        // right with each view, from x = 220 in view 4 to x = 340 in view 7, so the interior shots
        // can be told apart.
        p.setBrush(color.darker(vista % 2 ? 160 : 130));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(60, 220, 520, 200), 40, 40);
        p.setBrush(QColor(20, 20, 22));
        p.drawEllipse(QPointF(220 + 40 * (vista - 4), 250), 70, 70);
        p.setBrush(QColor(90, 150, 210));
        p.drawRoundedRect(QRectF(330, 180, 150, 90), 8, 8);
    } else {
        // Odd views are mirrored. The transform is combined with the scale instead of replacing
        // it, so x becomes 640 - x on the 640-wide sheet: a wheel drawn at 185 shows at 455.
        if (vista % 2 == 1)
            p.setTransform(QTransform(-1, 0, 0, 1, 640, 0), true);
        QPainterPath carroceria;
        carroceria.addRoundedRect(QRectF(90, 250, 460, 110), 35, 35);
        QPainterPath cabina;
        cabina.moveTo(180, 255);
        cabina.lineTo(240, 175);
        cabina.lineTo(420, 175);
        cabina.lineTo(480, 255);
        cabina.closeSubpath();
        p.setPen(QPen(color.darker(150), 3));
        p.setBrush(color);
        // The cabin's base at y = 255 overlaps the body's top at y = 250, and uniting both paths
        // leaves a single outline with no line where they meet.
        p.drawPath(carroceria.united(cabina));
        p.setBrush(QColor(160, 200, 230, 220));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(200, 250), QPointF(248, 188), QPointF(325, 188), QPointF(325, 250)}));
        p.drawPolygon(QPolygonF({QPointF(335, 250), QPointF(335, 188), QPointF(412, 188), QPointF(462, 250)}));
        p.setBrush(QColor(25, 25, 25));
        p.drawEllipse(QPointF(185, 360), 48, 48);
        p.drawEllipse(QPointF(455, 360), 48, 48);
        p.setBrush(QColor(180, 180, 185));
        p.drawEllipse(QPointF(185, 360), 22, 22);
        p.drawEllipse(QPointF(455, 360), 22, 22);
        p.setBrush(QColor(255, 230, 140));
        // The lamp sits on the right in view 0 and on the left in view 2. Views 1 and 3 also draw
        // it at 540, but the mirror puts it at 100.
        p.drawEllipse(QPointF(vista == 2 ? 100 : 540, 285), 14, 10);
    }
    // The painter has to let go of the image before it is rotated or encoded.
    p.end();
    // A quarter turn swaps the sides, so an 800 by 600 picture comes out 600 by 800. Whole turns
    // skip the transformation.
    QImage final = giro % 360 ? img.transformed(QTransform().rotate(giro)) : img;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    final.save(&buffer, "JPG", 80);
    return bytes;
}

// Returns a copy, and an empty array when the vehicle has no media or no photos. Changes to the
// copy reach the vehicle only through ponerFotos.
QJsonArray fotosDe(const QJsonObject &v)
{
    return v.value("media").toObject().value("fotos").toArray();
}

// Numbers the photos in their order; the first is the main one when none is.
void ponerFotos(QJsonObject &v, QJsonArray fotos)
{
    // The main flag is only added when it is missing, not cleared from extra photos, so callers
    // must not leave it on two of them. When the main photo is deleted, the first one left takes
    // its place.
    bool hayPrincipal = false;
    for (qsizetype i = 0; i < fotos.size(); ++i) {
        QJsonObject f = fotos[i].toObject();
        f.insert("orden", int(i));
        hayPrincipal = hayPrincipal || f.value("esPrincipal").toBool();
        // toObject gives a copy, so the changed record has to be put back in the array.
        fotos[i] = f;
    }
    if (!hayPrincipal && !fotos.isEmpty()) {
        QJsonObject f = fotos[0].toObject();
        f.insert("esPrincipal", true);
        fotos[0] = f;
    }
    // The media object is rebuilt with the photos as its single key.
    v.insert("media", QJsonObject{{"fotos", fotos}});
}

// Runs `hacer` on the photo named by path segment 5.
RespuestaPrueba conFoto(EstadoDemo &e, const PeticionGrabada &p, const std::function<void(QJsonArray &, qsizetype)> &hacer)
{
    // In "/v1/inventory/veh-001/fotos/fot-1000/fondo" segment 0 is empty, segment 3 is the vehicle
    // and segment 5 is the photo.
    return conVehiculo(e, p, [&](QJsonObject &v, const QStringList &seg) {
        QJsonArray fotos = fotosDe(v);
        for (qsizetype i = 0; i < fotos.size(); ++i)
            if (fotos[i].toObject().value("id").toString() == seg.value(5)) {
                // `hacer` may change any photo or remove this one. Returning right after it keeps
                // the loop from going on over an array whose positions have moved, and ponerFotos
                // renumbers and stores the result first.
                hacer(fotos, i);
                ponerFotos(v, fotos);
                return RespuestaPrueba::json(json(QJsonObject{{"id", seg.value(5)}}));
            }
        return error(404, QStringLiteral("La foto ya no existe."));
    });
}

// Splits a multipart body into (name, content) pairs.
QList<QPair<QByteArray, QByteArray>> partes(const PeticionGrabada &p)
{
    QList<QPair<QByteArray, QByteArray>> r;
    const QByteArray tipo = p.header("Content-Type");
    const int i = tipo.indexOf("boundary=");
    if (i < 0)
        return r;
    // Everything after "boundary=" (9 characters) is taken as the boundary, so it must be the last
    // parameter and come without quotes. In the body each boundary is preceded by two dashes.
    const QByteArray delimitador = "--" + tipo.mid(i + 9).trimmed();
    qsizetype desde = p.cuerpo.indexOf(delimitador);
    while (desde >= 0) {
        desde += delimitador.size();
        // Two dashes after a delimiter mark the end of the form.
        if (p.cuerpo.mid(desde, 2) == "--")
            break;
        desde += 2; // CR LF
        const qsizetype finCabecera = p.cuerpo.indexOf("\r\n\r\n", desde);
        // The line break before the next delimiter belongs to the delimiter, not to the content.
        // Searching for both together keeps those two bytes out of the photo.
        const qsizetype siguiente = p.cuerpo.indexOf("\r\n" + delimitador, desde);
        // A body cut short ends the loop, and the parts already complete are still returned.
        if (finCabecera < 0 || siguiente < 0)
            break;
        const QByteArray cabecera = p.cuerpo.mid(desde, finCabecera - desde);
        const QByteArray contenido = p.cuerpo.mid(finCabecera + 4, siguiente - finCabecera - 4);
        // The first match counts, so the field name has to come before any filename in the part's
        // header. A part without a name is kept with an empty one.
        QRegularExpression nombre(QStringLiteral("name=\"([^\"]*)\""));
        const auto m = nombre.match(QString::fromUtf8(cabecera));
        r.append({m.hasMatch() ? m.captured(1).toUtf8() : QByteArray(), contenido});
        // Skips the line break to land on the delimiter itself, which is where the top of the loop
        // expects to be.
        desde = siguiente + 2;
    }
    return r;
}

} // namespace

// Matches by the start of the name, after lower case and accents are dealt with, so "Rojo cereza"
// is drawn as plain red. Names that match nothing, including an empty one, give grey.
QColor colorDe(const QString &nombre)
{
    const QString n = sinAcentos(nombre);
    if (n.startsWith(QLatin1String("rojo")))
        return QColor(178, 34, 34);
    // Has to be tested before "azul", which would otherwise catch it too.
    if (n.startsWith(QLatin1String("azul marino")))
        return QColor(25, 35, 80);
    if (n.startsWith(QLatin1String("azul")))
        return QColor(30, 80, 170);
    if (n.startsWith(QLatin1String("blanco")))
        return QColor(236, 236, 232);
    if (n.startsWith(QLatin1String("negro")))
        return QColor(28, 28, 30);
    if (n.startsWith(QLatin1String("plata")))
        return QColor(190, 192, 196);
    if (n.startsWith(QLatin1String("naranja")))
        return QColor(230, 120, 30);
    if (n.startsWith(QLatin1String("verde")))
        return QColor(40, 110, 60);
    if (n.startsWith(QLatin1String("beige")))
        return QColor(210, 195, 160);
    return QColor(110, 112, 118); // grises
}

// Builds the record but does not add it to a vehicle; the caller does. An `orden` of 0 makes it
// the main photo.
QJsonObject fotoNueva(EstadoDemo &e, const QString &fotoId, int orden, const QString &plano, const QColor &color,
                      bool subida)
{
    // The image endpoint draws only ids that have a colour here. Uploaded photos need one as well,
    // because their thumbnails, background changes and rotated versions are drawn instead of made
    // from the uploaded bytes.
    e.colorDeFoto.insert(fotoId, color);
    const QString carpeta = subida ? QStringLiteral("subidas") : QStringLiteral("fotos");
    QJsonObject f{{"id", fotoId},
                  {"orden", orden},
                  {"url", QStringLiteral("/demo/%1/%2.jpg").arg(carpeta, fotoId)},
                  {"thumbnailUrl", QStringLiteral("/demo/miniaturas/%1.jpg").arg(fotoId)},
                  {"esPrincipal", orden == 0}};
    // The key is left out when the shot is unknown, instead of being stored empty.
    if (!plano.isEmpty())
        f.insert("plano", plano);
    return f;
}

// Each handler holds its own shared pointer to the state, so the state lives as long as the
// handlers do. The changes to photo records go through ponerFotos, directly or by way of conFoto,
// so the numbering and the main photo stay right after each request.
void registrarFotosInventario(ServidorPrueba &s, const std::shared_ptr<EstadoDemo> &e)
{
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            if (!p.header("Content-Type").startsWith("multipart/form-data; boundary="))
                return error(400, QStringLiteral("Se esperaba un formulario con fotos."));
            // The photos come as repeated "fotos" parts, and their shots as one "planos" part
            // separated by commas. They are paired by position: with "TABLERO,ASIENTOS" the second
            // photo is ASIENTOS, and a third one would have no shot.
            QList<QByteArray> fotos;
            QStringList planos;
            for (const auto &[nombre, contenido] : partes(p)) {
                if (nombre == "fotos")
                    fotos.append(contenido);
                else if (nombre == "planos")
                    planos = QString::fromUtf8(contenido).split(QLatin1Char(','));
            }
            if (fotos.isEmpty())
                return error(400, QStringLiteral("No llegó ninguna foto."));
            // New photos go after the existing ones. The first photo of an empty list gets order 0
            // and so becomes the main one.
            QJsonArray lista = fotosDe(v);
            const QColor color = colorDe(v.value("technical").toObject().value("colorExterior").toString());
            for (qsizetype i = 0; i < fotos.size(); ++i) {
                const QString fotoId = QStringLiteral("fot-%1").arg(e->siguienteFoto++);
                e->subidas.insert(fotoId, fotos[i]);
                lista.append(fotoNueva(*e, fotoId, int(lista.size()), planos.value(i), color, true));
            }
            ponerFotos(v, lista);
            return RespuestaPrueba::json(json(QJsonObject{{"id", QStringLiteral("lote-%1").arg(e->siguienteLote++)}}), 201);
        });
    });
    auto iniciarFondo = [e](QJsonObject &f) {
        const QString fotoId = f.value("id").toString();
        // Only the first change saves the original address. On a second change `url` already
        // points to /demo/fondos/, and saving it would lose the way back.
        if (!f.contains("originalUrl"))
            f.insert("originalUrl", f.value("url"));
        f.insert("url", QStringLiteral("/demo/fondos/%1.jpg").arg(fotoId));
        f.insert("fondoEstado", "PROCESANDO");
        f.remove("fondoError");
        // The change is due 8 seconds from now. Asking again for the same photo replaces the entry
        // and starts the wait anew.
        e->fondoListoEn.insert(fotoId, QDateTime::currentDateTimeUtc().addSecs(8));
    };
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos/*/fondo"), [e, iniciarFondo](const PeticionGrabada &p) {
        return conFoto(*e, p, [&](QJsonArray &fotos, qsizetype i) {
            QJsonObject f = fotos[i].toObject();
            iniciarFondo(f);
            fotos[i] = f;
        });
    });
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos/fondos"), [e, iniciarFondo](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            QJsonArray fotos = fotosDe(v);
            // Counts only the photos really changed: six photos of which two are interiors answer
            // 4, and a vehicle without photos answers 0.
            int encoladas = 0;
            for (qsizetype i = 0; i < fotos.size(); ++i) {
                QJsonObject f = fotos[i].toObject();
                if (f.value("plano").toString() == QLatin1String("TABLERO") || f.value("plano").toString() == QLatin1String("ASIENTOS"))
                    continue; // interiors keep their background
                iniciarFondo(f);
                fotos[i] = f;
                ++encoladas;
            }
            ponerFotos(v, fotos);
            return RespuestaPrueba::json(json(QJsonObject{{"encoladas", encoladas}}));
        });
    });
    s.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos/*/girar"), [e](const PeticionGrabada &p) {
        // A missing or non-numeric value counts as 0 degrees and leaves the rotation as it was.
        const int grados = p.json().toObject().value("grados").toInt();
        return conFoto(*e, p, [&](QJsonArray &fotos, qsizetype i) {
            QJsonObject f = fotos[i].toObject();
            for (const char *clave : {"url", "thumbnailUrl"}) {
                QUrl u(f.value(QLatin1String(clave)).toString());
                QUrlQuery q(u);
                // The rotation is kept in the address and adds up: 90 on top of giro=270 gives
                // 360, then 0. The remainder keeps its sign, so turning -90 from 0 stores -90,
                // which the drawing accepts.
                const int giro = (q.queryItemValue(QStringLiteral("giro")).toInt() + grados) % 360;
                // The old value is removed first, as adding another would leave two in the query.
                // At 0 the address goes back to its plain form, and an uploaded photo is again
                // served as sent.
                q.removeAllQueryItems(QStringLiteral("giro"));
                if (giro)
                    q.addQueryItem(QStringLiteral("giro"), QString::number(giro));
                u.setQuery(q);
                f.insert(QLatin1String(clave), u.toString());
            }
            fotos[i] = f;
        });
    });
    s.cuandoPatron("DELETE", QStringLiteral("/v1/inventory/*/fotos/*/fondo"), [e](const PeticionGrabada &p) {
        return conFoto(*e, p, [&](QJsonArray &fotos, qsizetype i) {
            QJsonObject f = fotos[i].toObject();
            // take removes the saved address and returns it, so a later background change can save
            // it again. A photo that had no change keeps its address.
            if (f.contains("originalUrl"))
                f.insert("url", f.take("originalUrl"));
            f.remove("fondoEstado");
            f.remove("fondoError");
            fotos[i] = f;
        });
    });
    // Only the record is removed. ponerFotos then closes the gap in the order and picks a new main
    // photo if this was it.
    s.cuandoPatron("DELETE", QStringLiteral("/v1/inventory/*/fotos/*"), [e](const PeticionGrabada &p) {
        return conFoto(*e, p, [&](QJsonArray &fotos, qsizetype i) { fotos.removeAt(i); });
    });
    s.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*/fotos/*/principal"), [e](const PeticionGrabada &p) {
        return conFoto(*e, p, [&](QJsonArray &fotos, qsizetype i) {
            // Every photo is written, not just the chosen one, so exactly one ends up as the main
            // photo. The order does not change.
            for (qsizetype k = 0; k < fotos.size(); ++k) {
                QJsonObject f = fotos[k].toObject();
                f.insert("esPrincipal", k == i);
                fotos[k] = f;
            }
        });
    });
    s.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*/fotos/orden"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            const QJsonValue ids = p.json().toObject().value("fotoIds");
            if (!ids.isArray())
                return error(400, QStringLiteral("Falta el nuevo orden de las fotos."));
            // Photos are moved out of `antes` as they are named, so a repeated id finds nothing
            // the second time and an unknown one is skipped. With photos A, B, C and the ids C, C,
            // X the result is C, A, B.
            QJsonArray antes = fotosDe(v);
            QJsonArray despues;
            for (const QJsonValue &id : ids.toArray())
                for (qsizetype i = 0; i < antes.size(); ++i)
                    if (antes[i].toObject().value("id") == id) {
                        despues.append(antes.takeAt(i));
                        break;
                    }
            // Photos the request did not name follow in their former order, so an incomplete list
            // loses none.
            for (const QJsonValue &resto : std::as_const(antes))
                despues.append(resto);
            ponerFotos(v, despues);
            return RespuestaPrueba::json(json(QJsonObject{{"id", v.value("id")}}));
        });
    });

    // Photo bytes.
    auto imagen = [e](const QString &carpeta) {
        return [e, carpeta](const PeticionGrabada &p) {
            // In "/demo/fotos/fot-1000.jpg" segment 3 is the file name, and the photo id is what
            // comes before its first dot.
            const QString archivo = segmentos(p).value(3);
            const QString fotoId = archivo.section(QLatin1Char('.'), 0, 0);
            const int giro = QUrlQuery(p.query).queryItemValue(QStringLiteral("giro")).toInt();
            RespuestaPrueba r;
            r.tipo = "image/jpeg";
            // An hour of caching fits because a rotation changes the query and a background change
            // uses another folder, so a changed picture has another address.
            r.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
            // The uploaded bytes are served only without rotation. With one, the request goes on
            // to the drawing below.
            if (carpeta == QLatin1String("subidas") && e->subidas.contains(fotoId) && giro == 0) {
                r.cuerpo = e->subidas.value(fotoId);
                return r;
            }
            if (!e->colorDeFoto.contains(fotoId))
                return error(404, QStringLiteral("No existe la foto."));
            // A key looks like "miniaturas/fot-1000@90". It leaves out the colour, so an image
            // already drawn would not follow a later change of colour for the same id.
            const QString clave = carpeta + QLatin1Char('/') + fotoId + QLatin1Char('@') + QString::number(giro);
            if (!e->cacheImagenes.contains(clave)) {
                // The number at the end of the id picks one of eight views: fot-1000 gives 999,
                // and 999 % 8 is 7, an interior. An id without a number gives -1, which is raised
                // to view 0.
                const int vista = fotoId.section(QLatin1Char('-'), -1).toInt() - 1;
                e->cacheImagenes.insert(clave, dibujarFoto(e->colorDeFoto.value(fotoId), qMax(0, vista) % 8,
                                                           carpeta == QLatin1String("fondos"), giro,
                                                           carpeta == QLatin1String("miniaturas") ? 240 : 800));
            }
            r.cuerpo = e->cacheImagenes.value(clave);
            return r;
        };
    };
    for (const char *carpeta : {"fotos", "miniaturas", "fondos", "subidas"})
        s.cuandoPatron("GET", QStringLiteral("/demo/%1/*").arg(QLatin1String(carpeta)), imagen(QLatin1String(carpeta)));
}

} // namespace inventario_demo
