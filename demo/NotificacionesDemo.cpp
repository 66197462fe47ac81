// Demo staff inbox: fifteen notices of every kind over the last days; marking
// read and deleting change what later requests see.

#include "CatalogoDemoInterno.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

namespace catalogo_demo {

namespace {
// An in-memory inbox is seeded once and then served over HTTP-style routes that list, count, mark
// as read and delete. registrarNotificacionesDemo creates one Bandeja and gives its handlers
// shared ownership of it, so a change made through one route shows up in the next answer of
// another. A notice counts as unread for as long as its leidaEn is invalid; there is no separate
// flag. The list is kept newest first from seeding on, and paging relies on that order because
// nothing sorts it later.
struct AvisoDemo
{
    QString id;
    QString tipo;
    QString titulo;
    QString cuerpo;
    QString vehiculoId;
    QString citaId;
    QString whatsappUrl;
    QDateTime leidaEn; // invalid while unread
    QDateTime createdAt;

    QJsonObject aJson() const
    {
        // The optional references are sent as JSON null instead of an empty string, so a client
        // can test for their absence.
        const auto texto = [](const QString &t) { return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t); };
        return {{"id", id},
                {"tipo", tipo},
                {"titulo", titulo},
                {"cuerpo", cuerpo},
                {"vehiculoId", texto(vehiculoId)},
                {"citaId", texto(citaId)},
                {"whatsappUrl", texto(whatsappUrl)},
                {"leidaEn", leidaEn.isValid() ? QJsonValue(fechaIso(leidaEn)) : QJsonValue(QJsonValue::Null)},
                {"createdAt", fechaIso(createdAt)}};
    }
};

struct Bandeja
{
    QList<AvisoDemo> avisos; // newest first

    // The pointer leads into the list, so use it before anything is added or removed. Returns
    // nullptr once the notice has been deleted.
    AvisoDemo *buscar(const QString &id)
    {
        for (auto &a : avisos)
            if (a.id == id)
                return &a;
        return nullptr;
    }
    // Counted afresh on each call, so marking and deleting have no counter to keep up to date.
    int noLeidas() const
    {
        return int(std::count_if(avisos.cbegin(), avisos.cend(), [](const AvisoDemo &a) { return !a.leidaEn.isValid(); }));
    }
};

QString whatsapp(const QString &telefono, const QString &mensaje)
{
    // Both values go into one arg() call on purpose: the encoded message contains sequences such
    // as %20, which a second chained arg() could take for a placeholder.
    return QStringLiteral("https://wa.me/%1?text=%2").arg(telefono, QString::fromLatin1(QUrl::toPercentEncoding(mensaje)));
}

std::shared_ptr<Bandeja> sembrarBandeja()
{
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    // Minutes before the common start time; 7200 is five days. The 60LL makes the product 64-bit.
    const auto hace = [&](int minutos) { return ahora.addSecs(-60LL * minutos); };
    struct Semilla
    {
        const char *tipo;
        const char *titulo;
        const char *cuerpo;
        const char *vehiculoId;
        const char *citaId;
        bool conWhatsapp;
        // Age in minutes. Rows must be listed with rising values, because their order becomes the
        // newest-first order of the inbox.
        int minutos;
        bool leida;
    };
    // Units and appointments are those of the demo inventory and appointment book.
    const Semilla semillas[] = {
        {"llaves_salida", "Salieron las llaves del Corolla 2019",
         "Carlos Méndez se llevó las llaves para una prueba de manejo.", "veh-004", nullptr, false, 25, false},
        {"cita_programada", "Cita de detallado programada",
         "Corolla 2019 a las 16:30: pulido de faros y encerado.", "veh-004", "cita-0003", true, 70, false},
        {"llaves_2h", "Llaves fuera por más de 2 horas",
         "Las llaves del Ranger 2021 salieron hace 2 h 15 min con Jorge Salas.", "veh-009", nullptr, false, 135, false},
        {"consigna_nueva", "Nueva consigna: Jetta 2019",
         "Jorge Ramírez Ochoa quiere dejar su Jetta 2019 Comfortline a consignación.", nullptr, "cita-0009", true,
         190, false},
        {"llaves_entrega", "Llaves de vuelta", "Carlos Méndez regresó las llaves del Corolla 2019.", "veh-004",
         nullptr, false, 300, true},
        {"cita_cancelada", "Cita cancelada", "Se canceló el lavado del Versa 2021 de las 10:00.", "veh-001",
         "cita-0008", false, 480, true},
        {"actualizacion", "Nueva versión disponible",
         "Velocara Inventario 1.1 ya está lista; se instala al reiniciar la aplicación.", nullptr, nullptr, false,
         1440, false},
        {"cita_programada", "Cita de taller programada", "Rio 2022 a las 10:00: revisar ruido en suspensión.",
         "veh-005", "cita-0004", true, 1500, true},
        {"llaves_salida", "Salieron las llaves del CR-V 2018", "Mariana López las llevó al taller de hojalatería.",
         "veh-006", nullptr, false, 1620, true},
        {"consigna_nueva", "Nueva consigna: Mazda 3 2016",
         "Patricia Gallegos ofrece su Mazda 3 2016 i Touring a consignación.", nullptr, "cita-0010", true, 2880,
         false},
        {"llaves_entrega", "Llaves de vuelta", "Mariana López regresó las llaves del CR-V 2018.", "veh-006", nullptr,
         false, 3000, true},
        {"llaves_2h", "Llaves fuera por más de 2 horas",
         "Las llaves del Vento 2020 llevan 3 h fuera con Iván Rentería.", "veh-010", nullptr, false, 4320, true},
        {"cita_cancelada", "Cita cancelada", "El cliente canceló el lavado del Aveo 2020 y lo volvió a agendar.",
         "veh-002", "cita-0002", false, 4500, true},
        {"verificacion_pendiente", "Verificación por vencer", "El Ranger 2021 debe verificar antes de fin de mes.",
         "veh-009", nullptr, false, 5760, true},
        {"cita_programada", "Cita de lavado programada", "CR-V 2018 a las 12:30.", "veh-006", "cita-0005", true,
         7200, true},
    };
    auto bandeja = std::make_shared<Bandeja>();
    // Ids count down while the rows go from new to old, so the newest notice is ntf-015 and the
    // oldest ntf-001.
    int numero = int(std::size(semillas));
    for (const Semilla &s : semillas) {
        AvisoDemo a;
        a.id = QStringLiteral("ntf-%1").arg(numero--, 3, 10, QLatin1Char('0'));
        a.tipo = QString::fromLatin1(s.tipo);
        a.titulo = QString::fromUtf8(s.titulo);
        a.cuerpo = QString::fromUtf8(s.cuerpo);
        // A null pointer in the row becomes an empty string here, which aJson then sends as null.
        a.vehiculoId = QString::fromLatin1(s.vehiculoId);
        a.citaId = QString::fromLatin1(s.citaId);
        if (s.conWhatsapp)
            a.whatsappUrl = whatsapp(QStringLiteral("5216141234567"),
                                     QStringLiteral("Hola, te escribimos de Autos Demo Chihuahua para confirmar tu cita."));
        a.createdAt = hace(s.minutos);
        // Read ten minutes after it was created. The youngest notice seeded as read is 300 minutes
        // old, so this time is not in the future.
        if (s.leida)
            a.leidaEn = a.createdAt.addSecs(600);
        bandeja->avisos.append(a);
    }
    return bandeja;
}

// Filters first and pages afterwards, so the totals describe the filtered list. A page past the
// end is not an error: it returns empty data with the real totals.
RespuestaPrueba pagina(Bandeja &b, const PeticionGrabada &p)
{
    const QUrlQuery query(p.query);
    bool valido = true;
    // Missing and malformed are told apart: without "page" the first page is meant, while an empty
    // or non-numeric value fails toInt and ends in a 400.
    const int numero = query.hasQueryItem(QStringLiteral("page")) ? query.queryItemValue(QStringLiteral("page")).toInt(&valido) : 1;
    if (!valido || numero < 1)
        return error(400, QStringLiteral("Página inválida."));
    int tamano = query.hasQueryItem(QStringLiteral("pageSize"))
        ? query.queryItemValue(QStringLiteral("pageSize")).toInt(&valido)
        : 25;
    if (!valido || tamano < 1)
        return error(400, QStringLiteral("Tamaño de página inválido."));
    // An oversized request is cut to 100 instead of refused, and the answer reports the size
    // actually used.
    tamano = std::min(tamano, 100);
    const bool soloNoLeidas = query.queryItemValue(QStringLiteral("filtro")) == QLatin1String("no_leidas");

    // Holds pointers into b.avisos, which is valid because the inbox does not change while the
    // page is built.
    QList<const AvisoDemo *> elegidos;
    for (const auto &a : b.avisos)
        if (!soloNoLeidas || !a.leidaEn.isValid())
            elegidos.append(&a);
    const int total = int(elegidos.size());
    // Rounds up: 15 notices at 10 per page give 24 / 10 = 2 pages, and an empty selection gives 0.
    const int paginas = (total + tamano - 1) / tamano;
    QJsonArray datos;
    // Page 2 of 15 notices at size 10 covers indexes 10 to 14; the minimum stops the last page at
    // the end of the list.
    for (int i = (numero - 1) * tamano; i < std::min(total, numero * tamano); ++i)
        datos.append(elegidos[i]->aJson());
    return ok(QJsonObject{{"data", datos},
                          {"pagination",
                           QJsonObject{{"page", numero}, {"pageSize", tamano}, {"total", total}, {"totalPages", paginas}}}});
}
} // namespace

void registrarNotificacionesDemo(ServidorPrueba &s)
{
    // The handlers capture this pointer by value, which keeps the inbox alive after this function
    // returns. Another call seeds a separate, fresh inbox.
    const std::shared_ptr<Bandeja> bandeja = sembrarBandeja();
    const QString base = QStringLiteral("/v1/notificaciones");

    s.cuando("GET", base, [bandeja](const PeticionGrabada &p) { return pagina(*bandeja, p); });
    s.cuando("GET", base + QStringLiteral("/no-leidas"),
             [bandeja](const PeticionGrabada &) { return ok(QJsonObject{{"total", bandeja->noLeidas()}}); });
    // Touches unread notices alone, so earlier read times survive and a repeated call reports 0.
    s.cuando("PATCH", base + QStringLiteral("/leidas"), [bandeja](const PeticionGrabada &) {
        int cambiadas = 0;
        for (auto &a : bandeja->avisos)
            if (!a.leidaEn.isValid()) {
                a.leidaEn = QDateTime::currentDateTimeUtc();
                ++cambiadas;
            }
        return ok(QJsonObject{{"actualizadas", cambiadas}});
    });
    s.cuando("DELETE", base, [bandeja](const PeticionGrabada &p) {
        // Any other value of "solo", or none, empties the whole inbox.
        const bool soloLeidas = QUrlQuery(p.query).queryItemValue(QStringLiteral("solo")) == QLatin1String("leidas");
        // The size has to be taken before the removal, since the answer is the difference.
        const qsizetype antes = bandeja->avisos.size();
        bandeja->avisos.removeIf([&](const AvisoDemo &a) { return !soloLeidas || a.leidaEn.isValid(); });
        return ok(QJsonObject{{"eliminadas", int(antes - bandeja->avisos.size())}});
    });

    // Routes are registered per seeded notice and remain after it is deleted, which is why both
    // handlers look the id up again and can answer 404.
    for (const AvisoDemo &a : std::as_const(bandeja->avisos)) {
        // Copied because the handler outlives both the loop and possibly the notice itself.
        const QString id = a.id;
        s.cuando("PATCH", base + QLatin1Char('/') + id + QStringLiteral("/leida"), [bandeja, id](const PeticionGrabada &) {
            AvisoDemo *aviso = bandeja->buscar(id);
            if (!aviso)
                return error(404, QStringLiteral("La notificación ya no existe."));
            // Marking a notice twice keeps the first read time and still answers with the notice.
            if (!aviso->leidaEn.isValid())
                aviso->leidaEn = QDateTime::currentDateTimeUtc();
            return ok(aviso->aJson());
        });
        s.cuando("DELETE", base + QLatin1Char('/') + id, [bandeja, id](const PeticionGrabada &) {
            // Checked first because removeIf would quietly remove nothing for a missing id, and a
            // second delete would look successful.
            if (!bandeja->buscar(id))
                return error(404, QStringLiteral("La notificación ya no existe."));
            bandeja->avisos.removeIf([&](const AvisoDemo &a) { return a.id == id; });
            return ok(QJsonObject{{"ok", true}});
        });
    }
}

} // namespace catalogo_demo
