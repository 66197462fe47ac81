/*
 * Exercises the photo view model of one vehicle against a scripted HTTP server that runs inside
 * the test and keeps the photo list in memory. A test builds its own `Servidor`, sets the photos
 * and the requests to refuse, drives the view model, and waits with `esperar` or a QTRY macro. It
 * then compares the recorded requests, the ids on show, the error sentence and the notices. The
 * handlers read the fixture's fields when a request arrives, so a test can change the server's
 * behaviour between two calls. Photos of refused uploads are kept on disk in a folder per account,
 * which outlives a test and is therefore emptied when a fixture is built.
 */
#include "ApoyoPruebas.h"
#include "EmpresaRepository.h"
#include "Inactividad.h"
#include "InventoryRepository.h"
#include "VehiclesRepository.h"
#include "fotos/FotosSinSubir.h"
#include "fotos/VehiculoFotosViewModel.h"

#include <QDir>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_vehiculofotos {

namespace {
// Decodes as UTF-8 because the expected sentences contain accents and quotation marks such as
// «a3.png»; a Latin-1 conversion would garble them and the comparisons would fail.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// The fill is needed because a new QImage has uninitialised pixels. Tests that must recognise a
// picture after JPEG encoding pass distinct sizes, since the lossy encoding keeps the size but not
// the exact pixels.
QImage imagen(int ancho = 64, int alto = 48)
{
    QImage f(ancho, alto, QImage::Format_RGB32);
    f.fill(Qt::darkGreen);
    return f;
}

// The parts of a multipart body: (name, filename, content type, value).
struct Parte
{
    // `archivo` and `tipo` stay empty when the part has no filename or no content type. `valor`
    // holds the raw bytes, so it can be compared with what another request sent.
    QByteArray nombre, archivo, tipo, valor;
};

// Splits a recorded body by walking from one boundary to the next, and gives an empty list when
// the request declares no boundary. It relies on a well-formed body: a blank line after each
// part's headers and a boundary after each value.
QList<Parte> partesDe(const PeticionGrabada &p)
{
    const QByteArray tipo = p.header("Content-Type");
    const qsizetype b = tipo.indexOf("boundary=");
    if (b < 0)
        return {};
    // The boundary is taken as whatever follows `boundary=` (9 characters) up to the end of the
    // header, so it has to be the last parameter and unquoted. In the body it appears with two
    // more dashes in front.
    const QByteArray limite = "--" + tipo.mid(b + 9);
    QList<Parte> partes;
    qsizetype pos = p.cuerpo.indexOf(limite);
    while (pos >= 0) {
        pos += limite.size();
        // Two dashes right after a boundary mark the end of the body; without this stop the
        // closing boundary would be parsed as one more part.
        if (p.cuerpo.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        const qsizetype finCabeza = p.cuerpo.indexOf("\r\n\r\n", pos);
        const QByteArray cabeza = p.cuerpo.mid(pos, finCabeza - pos);
        // The line break before a boundary belongs to the delimiter and not to the value.
        // Searching for both together keeps two stray bytes out of the JPEGs.
        const qsizetype siguiente = p.cuerpo.indexOf("\r\n" + limite, finCabeza);
        Parte parte;
        // The 4 skips the blank line that ends the headers. With the headers ending at 100 and the
        // next delimiter at 350, the value starts at 104 and has 350 - 100 - 4 = 246 bytes.
        parte.valor = p.cuerpo.mid(finCabeza + 4, siguiente - finCabeza - 4);
        // Splitting on the line feed leaves a carriage return at the end of each header line,
        // which the trimming removes.
        for (const QByteArray &linea : cabeza.split('\n')) {
            const QByteArray l = linea.trimmed();
            if (l.startsWith("Content-Disposition")) {
                // `filename="` also contains `name="`, so this finds the field name only because
                // it is written before the filename. The 6 is the length of `name="`, as the 10
                // below is that of `filename="`.
                const qsizetype n = l.indexOf("name=\"");
                parte.nombre = l.mid(n + 6, l.indexOf('"', n + 6) - n - 6);
                const qsizetype f = l.indexOf("filename=\"");
                if (f >= 0)
                    parte.archivo = l.mid(f + 10, l.indexOf('"', f + 10) - f - 10);
            } else if (l.startsWith("Content-Type")) {
                parte.tipo = l.mid(l.indexOf(':') + 1).trimmed();
            }
        }
        partes.append(parte);
        // Steps over the line break so that `pos` is again at the first dash of a boundary, as the
        // top of the loop expects.
        pos = siguiente + 2;
    }
    return partes;
}

// A server that keeps one vehicle's photos and answers like the real one;
// `fallar` holds "METHOD path" of the requests that answer 500.
struct Servidor
{
    BancoDePruebas b;
    // The server's photos in its own order. Tests replace the array directly to stand for changes
    // made on the server, and the view model sees them at its next load.
    QJsonArray fotos;
    // The match is exact, ids included: "DELETE /v1/inventory/veh-1/fotos/f3" refuses that photo
    // and no other. An entry stays in force until the test takes it out.
    QSet<QString> fallar;
    // Numbers the uploaded photos n1, n2 and so on. It does not go back when a photo is deleted,
    // so an id is not reused within a fixture.
    int siguiente = 1;
    // When empty, the brand reply carries no "fondos" key at all, which is a different case from
    // backgrounds that are present but switched off.
    std::optional<QJsonObject> fondos = QJsonObject{{"activo", true}, {"automatico", false}};
    bool guiaFalla = false;
    // Title and text of each notification the view model raises, in order. These are apart from
    // the notices kept by `envios`, although both are called "avisos".
    QList<std::pair<QString, QString>> avisos;
    // The window's record of requests: it outlives the view model.
    EnviosEnCamino envios;
    // Declared last so that it is destroyed first: it holds a pointer to `envios` and its
    // repositories hold the client owned by `b`. Several tests reset it early to act out a screen
    // that closes with requests still under way.
    std::unique_ptr<VehiculoFotosViewModel> vm;

    // Order 0 is what makes a photo the main one. The plan and the background state are left out
    // of the object when null, so the view model meets a missing key and not an empty string.
    static QJsonObject foto(const QString &id, int orden, const char *plano = nullptr, const char *fondo = nullptr)
    {
        QJsonObject f{{"id", id}, {"orden", orden}, {"url", "https://cdn.ejemplo.mx/" + id + ".jpg"},
                      {"esPrincipal", orden == 0}};
        if (plano)
            f.insert("plano", QString::fromUtf8(plano));
        if (fondo)
            f.insert("fondoEstado", QString::fromUtf8(fondo));
        return f;
    }

    // A handler calls this before touching `fotos` and changes the list only on status 200, so a
    // refused request leaves the server as it was. The tests expect the view model to show "Error
    // del servidor (500)." and not the message in this body.
    RespuestaPrueba siFalla(const PeticionGrabada &p, const QByteArray &ok = R"({"id":"x"})")
    {
        if (fallar.contains(QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.ruta))
            return RespuestaPrueba::json(R"({"message":"Falló en el servidor"})", 500);
        return RespuestaPrueba::json(ok);
    }

    // Index of the photo in the server's array, or -1 when the id is unknown.
    int posicion(const QString &id) const
    {
        for (qsizetype i = 0; i < fotos.size(); ++i)
            if (fotos[i].toObject().value("id").toString() == id)
                return int(i);
        return -1;
    }

    // Registers the routes first, then builds the view model on the client that talks to them. The
    // handlers capture `this`, so the fixture must stay at the address where it was built.
    Servidor()
    {
        // Each test starts with no photos kept by an earlier one (clearing
        // the leftovers keeps this run's own: the folder goes whole).
        QDir(fotosSinSubir::carpetaDe(u("cuenta-1"))).removeRecursively();
        auto &s = b.servidor;
        s.cuando("GET", u("/v1/inventory/veh-1"), [this](const PeticionGrabada &p) {
            const QJsonObject v{{"id", "veh-1"}, {"ref", "VC-0001"}, {"brand", QJsonObject{{"nombre", "Nissan"}}},
                                {"model", QJsonObject{{"nombre", "Versa"}}}, {"year", 2020},
                                {"media", QJsonObject{{"fotos", fotos}}},
                                {"status", QJsonObject{{"estado", "DISPONIBLE"}}}};
            return siFalla(p, QJsonDocument(v).toJson(QJsonDocument::Compact));
        });
        // Adds one photo per "fotos" part and answers 201. Several images in one request therefore
        // become several photos, in the order of their parts.
        s.cuando("POST", u("/v1/inventory/veh-1/fotos"), [this](const PeticionGrabada &p) {
            RespuestaPrueba r = siFalla(p, R"({"id":"lote"})");
            if (r.status != 200)
                return r;
            QStringList planos;
            int n = 0;
            // The plans are collected in a pass of their own because their part comes after the
            // images in the body; a single pass would store the photos before knowing their plans.
            for (const Parte &parte : partesDe(p))
                if (parte.nombre == "planos")
                    planos = QString::fromUtf8(parte.valor).split(u',');
            for (const Parte &parte : partesDe(p)) {
                if (parte.nombre != "fotos")
                    continue;
                // Adding 10 to the current count puts new photos behind those already numbered.
                // With five photos of orders 0 to 4, two uploads get 15 and 16. It also keeps them
                // from order 0, so none of them becomes the main photo.
                QJsonObject f = foto(u("n%1").arg(siguiente++), int(fotos.size()) + 10);
                // Plans are paired with images by position, and an empty entry means that image
                // has none: "t1,t3" gives t1 to the first image and t3 to the second.
                if (n < planos.size() && !planos.at(n).isEmpty())
                    f.insert("plano", planos.at(n));
                ++n;
                fotos.append(f);
            }
            // Success is switched to 201 only here, because the check above recognises a refusal
            // by any status other than 200.
            r.status = 201;
            return r;
        });
        s.cuandoPatron("DELETE", u("/v1/inventory/veh-1/fotos/*"), [this](const PeticionGrabada &p) {
            RespuestaPrueba r = siFalla(p);
            if (r.status == 200) {
                // The id is the last piece of the path, for example "f2" in ".../fotos/f2". An
                // unknown id removes nothing and is still answered with success.
                const int i = posicion(p.ruta.section(u'/', -1));
                if (i >= 0)
                    fotos.removeAt(i);
            }
            return r;
        });
        // Rebuilds the list from the ids sent and renumbers it from 0. The client has to send the
        // complete order: a photo missing from "fotoIds" disappears from the list, and each id
        // sent must exist because its position is used directly as an index. "esPrincipal" is left
        // as it was.
        s.cuando("PATCH", u("/v1/inventory/veh-1/fotos/orden"), [this](const PeticionGrabada &p) {
            RespuestaPrueba r = siFalla(p);
            if (r.status == 200) {
                QJsonArray nuevas;
                int orden = 0;
                for (const QJsonValue &id : p.json().toObject().value("fotoIds").toArray()) {
                    QJsonObject f = fotos[posicion(id.toString())].toObject();
                    f.insert("orden", orden++);
                    nuevas.append(f);
                }
                fotos = nuevas;
            }
            return r;
        });
        // Turns, backgrounds and the choice of main photo are acknowledged without changing
        // `fotos`. Tests check them by the requests sent, not by a change in the list.
        for (const char *ruta : {"/v1/inventory/veh-1/fotos/*/girar", "/v1/inventory/veh-1/fotos/*/fondo"})
            s.cuandoPatron("POST", u(ruta), [this](const PeticionGrabada &p) { return siFalla(p); });
        s.cuandoPatron("DELETE", u("/v1/inventory/veh-1/fotos/*/fondo"),
                       [this](const PeticionGrabada &p) { return siFalla(p); });
        s.cuandoPatron("PATCH", u("/v1/inventory/veh-1/fotos/*/principal"),
                       [this](const PeticionGrabada &p) { return siFalla(p); });
        s.cuando("POST", u("/v1/inventory/veh-1/fotos/fondos"),
                 [this](const PeticionGrabada &p) { return siFalla(p, R"({"encoladas":2})"); });
        s.cuando("GET", u("/v1/empresa/marca"), [this](const PeticionGrabada &) {
            QJsonObject m{{"id", "e1"}, {"nombre", "Agencia"}, {"colorMarca", "112233"}};
            if (fondos)
                m.insert("fondos", *fondos);
            return RespuestaPrueba::json(QJsonDocument(m).toJson(QJsonDocument::Compact));
        });
        // The shots are sent in the order 3, 1, 2, so a client that did not sort by "orden" would
        // start the guide with "Trasera" instead of "Frente".
        s.cuando("GET", u("/v1/empresa/guia-fotos"), [this](const PeticionGrabada &) {
            if (guiaFalla)
                return RespuestaPrueba::json("{}", 500);
            const QJsonArray tomas{
                QJsonObject{{"id", "t3"}, {"tipo", "EXT"}, {"etiqueta", "Trasera"}, {"indicacion", "Detrás"}, {"orden", 3}},
                QJsonObject{{"id", "t1"}, {"tipo", "EXT"}, {"etiqueta", "Frente"}, {"indicacion", "De frente"}, {"orden", 1}},
                QJsonObject{{"id", "t2"}, {"tipo", "EXT"}, {"etiqueta", "Lado"}, {"indicacion", "De lado"}, {"orden", 2}}};
            return RespuestaPrueba::json(QJsonDocument(QJsonObject{{"tomas", tomas}}).toJson(QJsonDocument::Compact));
        });

        // A plain pointer is shared by the three repositories; the client stays owned by `b`.
        APIClient *c = b.cliente.get();
        vm = std::make_unique<VehiculoFotosViewModel>(
            u("veh-1"), u("Nissan Versa"), u("VC-0001"), std::make_shared<InventoryRepositoryImpl>(c),
            std::make_shared<VehiclesRepositoryImpl>(c), std::make_shared<EmpresaRepositoryImpl>(c), nullptr);
        vm->setNotificador([this](const QString &t, const QString &c) { avisos.append({t, c}); });
        // The same account whose folder was emptied at the top of this constructor, so whatever a
        // test finds there was kept during that test.
        envios.ponerCuenta(u("cuenta-1"));
        vm->ponerEnvios(&envios, QVariant::fromValue(VehiculoListado{}));
    }

    // The order the view model shows, which can differ from `fotos` while a drag is going on or
    // after changes the view model has not loaded yet.
    QStringList ids() const
    {
        QStringList l;
        for (const FotoItem &f : vm->listaFotos())
            l.append(f.id);
        return l;
    }
    // "METHOD path" of every request but the reads, in order.
    QStringList escrituras() const
    {
        QStringList l;
        for (const PeticionGrabada &p : b.servidor.peticiones())
            if (p.metodo != "GET")
                l.append(QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.ruta);
        return l;
    }
    // Walks the whole record and keeps the last match, so it works when reloads follow the upload.
    // With no upload it returns a default-constructed request.
    PeticionGrabada ultimaSubida() const
    {
        PeticionGrabada ultima;
        for (const PeticionGrabada &p : b.servidor.peticiones())
            if (p.metodo == "POST" && p.ruta == u("/v1/inventory/veh-1/fotos"))
                ultima = p;
        return ultima;
    }
    // Puts f1 to f5 on the server with orders 0 to 4, loads them and then clears the record of
    // requests. The tests that use it can therefore count from zero without the initial load.
    void cinco()
    {
        for (int i = 1; i <= 5; ++i)
            fotos.append(foto(u("f%1").arg(i), i - 1));
        esperar(vm->cargar());
        b.servidor.limpiar();
    }
};
} // namespace

class TestVehiculoFotos : public QObject
{
    Q_OBJECT
private slots:
    void cargaOrdenaYConservaEmpates()
    {
        Servidor k;
        // The orders are 3, 1, 2, 1. Sorting puts both photos of order 1 first, and a1 has to stay
        // ahead of a2 as the server sent them, which takes a stable sort.
        k.fotos = {Servidor::foto(u("c"), 3), Servidor::foto(u("a1"), 1), Servidor::foto(u("b"), 2),
                   Servidor::foto(u("a2"), 1)};
        esperar(k.vm->cargar());
        QCOMPARE(k.ids(), (QStringList{u("a1"), u("a2"), u("b"), u("c")}));
        QVERIFY(!k.vm->cargando());
        QCOMPARE(k.vm->fotos()->rowCount(), 4);

        // A failed load keeps the list and says why.
        k.fallar.insert(u("GET /v1/inventory/veh-1"));
        esperar(k.vm->cargar());
        QCOMPARE(k.ids().size(), 4);
        QCOMPARE(k.vm->error(), u("Error del servidor (500)."));
    }

    void subirEnUnaPeticion()
    {
        Servidor k;
        // An upload with no images must finish without any request and without leaving the busy
        // flag on.
        esperar(k.vm->subir({}, {}));
        QCOMPARE(k.b.servidor.peticiones().size(), 0);
        QVERIFY(!k.vm->subiendo());

        // Two images have to share one request. One request each would mean two batches and two
        // notifications for a single action of the user.
        esperar(k.vm->subir({imagen(), imagen()}, {}));
        QCOMPARE(k.escrituras(), (QStringList{u("POST /v1/inventory/veh-1/fotos")}));
        const QList<Parte> partes = partesDe(k.b.servidor.peticiones().at(0));
        QCOMPARE(partes.size(), 2);
        QCOMPARE(partes.at(0).nombre, QByteArray("fotos"));
        QCOMPARE(partes.at(0).archivo, QByteArray("foto0.jpg"));
        QCOMPARE(partes.at(1).archivo, QByteArray("foto1.jpg"));
        QCOMPARE(partes.at(1).tipo, QByteArray("image/jpeg"));
        QVERIFY(partes.at(0).valor.startsWith("\xFF\xD8")); // a JPEG
        QVERIFY(!k.ultimaSubida().header("X-API-Key").isEmpty());
        QCOMPARE(k.ids(), (QStringList{u("n1"), u("n2")})); // reloaded
        // One notification per batch, not per photo. The counts below build on this: a second
        // after the next upload, and still two after the refused one.
        QCOMPARE(k.avisos.size(), 1);
        QCOMPARE(k.avisos.at(0).first, u("Fotos subidas"));
        QCOMPARE(k.avisos.at(0).second, u("Nissan Versa: se subieron 2 fotos."));
        QVERIFY(!k.vm->subiendo());

        // One image, and a picture that gives no JPEG is left out of the count.
        esperar(k.vm->subir({imagen(), QImage()}, {}));
        // The null image has no JPEG to send, so the body has one part, and the sentence counts
        // what was sent (1) and not what was asked for (2).
        QCOMPARE(partesDe(k.ultimaSubida()).size(), 1);
        QCOMPARE(k.avisos.at(1).second, u("Nissan Versa: se subieron 1 foto."));

        // A failure: the server's sentence, no notification.
        k.fallar.insert(u("POST /v1/inventory/veh-1/fotos"));
        esperar(k.vm->subir({imagen()}, {}));
        QCOMPARE(k.vm->error(), u("Error del servidor (500)."));
        QCOMPARE(k.avisos.size(), 2);
        QVERIFY(!k.vm->subiendo());
    }

    // Checks that the busy state counts the uploads under way. A plain flag would be switched off
    // by whichever upload finished first.
    void subidasQueSeEncimanSeCuentan()
    {
        Servidor k;
        int llegadas = 0;
        // Takes over the route from the fixture's own handler and adds no photos, since this test
        // looks only at the busy state and the notifications.
        k.b.servidor.cuando("POST", u("/v1/inventory/veh-1/fotos"), [&](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(R"({"id":"lote"})", 201);
            r.retenida = (++llegadas == 1); // the first waits, the second answers at once
            return r;
        });
        int cambios = 0;
        connect(k.vm.get(), &VehiculoFotosViewModel::subiendoChanged, this, [&] { ++cambios; });
        auto primera = k.vm->subir({imagen()}, {});
        // The second upload must not start until the server holds the first. If it arrived earlier
        // it would be the one held back, and the wait on it below would not end.
        QTRY_COMPARE(k.b.servidor.retenidas(), 1);
        esperar(k.vm->subir({imagen()}, {}));
        QVERIFY2(k.vm->subiendo(), "la primera subida sigue en curso");
        k.b.servidor.soltarRetenidas();
        // By now the reply has been released. Waiting for the first upload to finish before
        // looking at the flag makes the next checks independent of timing.
        esperar(std::move(primera));
        QVERIFY(!k.vm->subiendo());
        // One change when the first upload starts and one when the last ends; the second upload,
        // lying wholly inside the first, signals nothing.
        QCOMPARE(cambios, 2);
        QCOMPARE(k.avisos.size(), 2);
    }

    void eliminarUnaYVarias()
    {
        Servidor k;
        k.cinco();
        // A deletion the server accepts is applied to the local list, so the count of reads below
        // must stay at 0.
        esperar(k.vm->eliminar(u("f2")));
        QCOMPARE(k.ids(), (QStringList{u("f1"), u("f3"), u("f4"), u("f5")}));
        QCOMPARE(k.b.servidor.cuantas("GET", u("/v1/inventory/veh-1")), 0); // no reload

        k.fallar.insert(u("DELETE /v1/inventory/veh-1/fotos/f3"));
        esperar(k.vm->eliminar(u("f3")));
        QCOMPARE(k.vm->error(), u("Error del servidor (500)."));
        QCOMPARE(k.ids().size(), 4);

        // Nothing to delete counts as success.
        QVERIFY(esperar(k.vm->eliminarVarias({})));
        k.b.servidor.limpiar();
        // The refusal of f3 set above is still in force, so two of the deletions that follow fail:
        // f3 and f5.
        k.fallar.insert(u("DELETE /v1/inventory/veh-1/fotos/f5"));
        const bool bien = esperar(k.vm->eliminarVarias({u("f5"), u("f1"), u("f3"), u("f4"), u("nadie")}));
        QVERIFY(!bien);
        // The deletions follow the order of the list and not that of the argument, which began
        // with f5. The unknown id "nadie" produces no request, and the refusal of f3 does not keep
        // f4 and f5 from being tried.
        QCOMPARE(k.escrituras(), (QStringList{u("DELETE /v1/inventory/veh-1/fotos/f1"),
                                             u("DELETE /v1/inventory/veh-1/fotos/f3"),
                                             u("DELETE /v1/inventory/veh-1/fotos/f4"),
                                             u("DELETE /v1/inventory/veh-1/fotos/f5")}));
        // f2 went at the start of the test, and f1 and f4 were accepted now, so the two refused
        // photos are what remains, matching the 2 in the sentence.
        QCOMPARE(k.ids(), (QStringList{u("f3"), u("f5")}));
        QCOMPARE(k.vm->error(), u("No se pudieron eliminar 2 fotos. Intenta de nuevo."));
        QVERIFY(!k.vm->subiendo());

        // Replaces the whole set so that one deletion fails, to check the singular "1 foto".
        k.fallar = {u("DELETE /v1/inventory/veh-1/fotos/f5")};
        QVERIFY(!esperar(k.vm->eliminarVarias({u("f5")})));
        QCOMPARE(k.vm->error(), u("No se pudieron eliminar 1 foto. Intenta de nuevo."));
    }

    void moverYPonerPrimera()
    {
        Servidor k;
        k.cinco();
        // Three changes that would alter nothing: the first photo moved back, the last moved
        // forward, and the first put first. None of them may reach the server.
        esperar(k.vm->mover(u("f1"), -1));
        esperar(k.vm->mover(u("f5"), +1));
        esperar(k.vm->ponerPrimera(u("f1")));
        QCOMPARE(k.b.servidor.peticiones().size(), 0);

        esperar(k.vm->ponerPrimera(u("f4")));
        QCOMPARE(k.ids(), (QStringList{u("f4"), u("f1"), u("f2"), u("f3"), u("f5")}));
        // The full order is sent, not only the moved photo, because the receiving side rebuilds
        // its list from these ids.
        QCOMPARE(k.b.servidor.ultima().json().toObject().value("fotoIds").toArray(),
                 (QJsonArray{"f4", "f1", "f2", "f3", "f5"}));
        // f2 stands at index 2 and trades places with f3 at index 3.
        esperar(k.vm->mover(u("f2"), +1));
        QCOMPARE(k.ids(), (QStringList{u("f4"), u("f1"), u("f3"), u("f2"), u("f5")}));
        QCOMPARE(k.b.servidor.cuantas("GET", u("/v1/inventory/veh-1")), 0);

        // A refused order: its sentence, and the server's order back.
        k.fallar.insert(u("PATCH /v1/inventory/veh-1/fotos/orden"));
        esperar(k.vm->mover(u("f4"), +1));
        QCOMPARE(k.vm->error(), u("Error del servidor (500)."));
        QCOMPARE(k.ids(), (QStringList{u("f4"), u("f1"), u("f3"), u("f2"), u("f5")}));
    }

    // While dragging, the list on show is rearranged at once and nothing is sent; the order goes
    // to the server in one request on release.
    void arrastrarReordenaYGuardaAlSoltar()
    {
        Servidor k;
        k.cinco();
        k.vm->empezarArrastre(u("f1"));
        // Being over itself is no move, which happens as soon as a drag starts.
        k.vm->arrastrarSobre(u("f1"));
        QCOMPARE(k.ids().first(), u("f1"));
        k.vm->arrastrarSobre(u("f3"));
        k.vm->arrastrarSobre(u("f4"));
        // f1 began at index 0 and ends at index 3, the place f4 had; f2, f3 and f4 each moved one
        // place towards the front.
        QCOMPARE(k.ids(), (QStringList{u("f2"), u("f3"), u("f4"), u("f1"), u("f5")}));
        QCOMPARE(k.b.servidor.peticiones().size(), 0);
        k.vm->soltarArrastre();
        // The release gives the test nothing to wait on, so the request is awaited by polling the
        // server's record.
        QTRY_COMPARE(k.b.servidor.peticiones().size(), 1);
        QCOMPARE(k.b.servidor.ultima().json().toObject().value("fotoIds").toArray(),
                 (QJsonArray{"f2", "f3", "f4", "f1", "f5"}));
        QVERIFY(k.vm->fotoArrastrada().isEmpty());
    }

    // The retake never loses a photo: up first, then the old one out, then the order.
    void retomarSubePrimero()
    {
        Servidor k;
        // f1 and f2 carry a plan and f3 has none, which covers both forms of the upload body used
        // below.
        k.fotos = {Servidor::foto(u("f1"), 0, "t1"), Servidor::foto(u("f2"), 1, "t2"), Servidor::foto(u("f3"), 2)};
        esperar(k.vm->cargar());
        k.b.servidor.limpiar();
        esperar(k.vm->retomar(u("f2"), imagen()));
        QCOMPARE(k.escrituras(), (QStringList{u("POST /v1/inventory/veh-1/fotos"),
                                             u("DELETE /v1/inventory/veh-1/fotos/f2"),
                                             u("PATCH /v1/inventory/veh-1/fotos/orden")}));
        const QList<Parte> partes = partesDe(k.b.servidor.peticiones().at(0));
        QCOMPARE(partes.size(), 2);
        // The new picture inherits the plan of the photo it replaces; otherwise the retake would
        // lose its place in the guide.
        QCOMPARE(partes.at(1).nombre, QByteArray("planos"));
        QCOMPARE(partes.at(1).valor, QByteArray("t2"));
        // The server had put n1 last, with order 3 + 10 = 13. It is the final PATCH that brings it
        // to the place f2 left.
        QCOMPARE(k.ids(), (QStringList{u("f1"), u("n1"), u("f3")}));
        QVERIFY(k.vm->error().isEmpty());
        QVERIFY(!k.vm->subiendo());

        // A photo without a plan goes up without a "planos" part.
        k.b.servidor.limpiar();
        esperar(k.vm->retomar(u("f3"), imagen()));
        QCOMPARE(partesDe(k.b.servidor.peticiones().at(0)).size(), 1);
        QCOMPARE(k.ids(), (QStringList{u("f1"), u("n1"), u("n2")}));
    }

    // Each row refuses one of the three steps of a retake and gives the requests that must have
    // been tried and the photos that must remain. A step after the refused one must not be sent.
    void retomarQueFallaNoPierdeNada_data()
    {
        QTest::addColumn<QString>("falla");
        QTest::addColumn<QStringList>("escrituras");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("subida") << u("POST /v1/inventory/veh-1/fotos")
                                << QStringList{u("POST /v1/inventory/veh-1/fotos")}
                                << QStringList{u("f1"), u("f2")};
        // The old photo could not be deleted, so old and new stay side by side: a duplicate is
        // accepted where a loss is not.
        QTest::newRow("borrado") << u("DELETE /v1/inventory/veh-1/fotos/f1")
                                 << QStringList{u("POST /v1/inventory/veh-1/fotos"),
                                                u("DELETE /v1/inventory/veh-1/fotos/f1")}
                                 << QStringList{u("f1"), u("f2"), u("n1")};
        // With the order unsaved, n1 keeps the 2 + 10 = 12 it got on arrival and stands behind f2,
        // whose order is 1.
        QTest::newRow("orden") << u("PATCH /v1/inventory/veh-1/fotos/orden")
                               << QStringList{u("POST /v1/inventory/veh-1/fotos"),
                                              u("DELETE /v1/inventory/veh-1/fotos/f1"),
                                              u("PATCH /v1/inventory/veh-1/fotos/orden")}
                               << QStringList{u("f2"), u("n1")};
    }
    void retomarQueFallaNoPierdeNada()
    {
        QFETCH(QString, falla);
        QFETCH(QStringList, escrituras);
        QFETCH(QStringList, quedan);
        Servidor k;
        k.fotos = {Servidor::foto(u("f1"), 0), Servidor::foto(u("f2"), 1)};
        esperar(k.vm->cargar());
        k.b.servidor.limpiar();
        k.fallar.insert(falla);
        // Whichever step fails, the operation has to finish, leave a sentence in `error` and
        // release the busy state, which the checks below confirm for the three rows.
        esperar(k.vm->retomar(u("f1"), imagen()));
        QCOMPARE(k.escrituras(), escrituras);
        QCOMPARE(k.ids(), quedan);
        QVERIFY(!k.vm->error().isEmpty());
        QVERIFY(!k.vm->subiendo());
    }

    // A retake refused when its screen is gone is the window's notice,
    // which keeps the new picture (with the old photo's plan) and opens the
    // photos again with it waiting to be sent; refused on show, the screen
    // says it and nothing is kept.
    void retomarRechazadoSinPantallaGuardaLaFoto()
    {
        Servidor k;
        k.fotos = {Servidor::foto(u("f1"), 0, "t1"), Servidor::foto(u("f2"), 1)};
        esperar(k.vm->cargar());
        k.fallar.insert(u("POST /v1/inventory/veh-1/fotos"));
        const QString carpeta = fotosSinSubir::carpetaDe(u("cuenta-1"));
        // The request is started without waiting for it, and the view model is destroyed at once.
        // From here on `envios` is what tells whether it is still under way and what became of it.
        k.vm->pedirRetomar(u("f1"), imagen(64, 48));
        k.vm.reset();
        QTRY_VERIFY(!k.envios.enCamino());
        const QVariantList avisos = k.envios.avisos();
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.at(0).toMap().value("texto").toString(),
                 u("No se retomó la foto de Nissan Versa. Error del servidor (500)."));
        // Reopening a notice returns the properties for the screen to open. "fotosSinSubir" among
        // them is the key under which the refused pictures were stored for the account.
        const QVariantMap r = k.envios.reabrir(avisos.at(0).toMap().value("id").toInt()).toMap();
        const QString clave = r.value("propiedades").toMap().value("fotosSinSubir").toString();
        const std::optional<fotosSinSubir::Guardadas> guardadas = fotosSinSubir::leer(u("cuenta-1"), clave);
        QVERIFY(guardadas);
        QCOMPARE(guardadas->jpegs.size(), 1);
        // Only the size is compared with the original, because the stored bytes are a lossy JPEG
        // of it.
        QCOMPARE(QImage::fromData(guardadas->jpegs.at(0)).size(), QSize(64, 48));
        QCOMPARE(guardadas->planos, (fotosSinSubir::Planos{u("t1")}));
        fotosSinSubir::borrar(u("cuenta-1"), clave);

        // Building a second fixture empties the account's folder again, so anything found there at
        // the end would come from this half of the test.
        Servidor enVista;
        enVista.fotos = k.fotos;
        esperar(enVista.vm->cargar());
        enVista.fallar.insert(u("POST /v1/inventory/veh-1/fotos"));
        // Marks the screen as on show, which decides where a refusal is told. It also starts a
        // load, which has to end first so that it does not mix with the retake.
        enVista.vm->alAparecer();
        QTRY_VERIFY(!enVista.vm->cargando());
        esperar(enVista.vm->retomar(u("f1"), imagen(64, 48)));
        QCOMPARE(enVista.vm->error(), u("Error del servidor (500)."));
        QVERIFY(!enVista.envios.hayAvisos());
        QVERIFY(QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }

    void girarPrincipalYFondos()
    {
        Servidor k;
        k.fotos = {Servidor::foto(u("f1"), 0, "t1"), Servidor::foto(u("f2"), 1)};
        esperar(k.vm->cargar());
        k.b.servidor.limpiar();

        // A refusal comes first so that there is an old sentence for the next operation to clear.
        k.fallar.insert(u("PATCH /v1/inventory/veh-1/fotos/f2/principal"));
        esperar(k.vm->marcarPrincipal(u("f2")));
        QCOMPARE(k.vm->error(), u("Error del servidor (500)."));
        esperar(k.vm->girar(u("f1"), 270)); // clears the old sentence first
        QVERIFY(k.vm->error().isEmpty());
        QCOMPARE(k.b.servidor.ultima().ruta, u("/v1/inventory/veh-1")); // reloaded
        k.b.servidor.limpiar();

        QVERIFY(k.vm->pedirCambiarFondo(u("f1"))); // has a plan: sent with no kind
        QVERIFY(!k.vm->pedirCambiarFondo(u("f2"))); // no plan: the screen asks
        // The request was sent without waiting. Its reload is the last thing it does on the
        // server, so seeing one read means that the write before it has been recorded too.
        QTRY_COMPARE(k.b.servidor.cuantas("GET", u("/v1/inventory/veh-1")), 1);
        QCOMPARE(k.escrituras(), (QStringList{u("POST /v1/inventory/veh-1/fotos/f1/fondo")}));
        QCOMPARE(k.b.servidor.peticiones().at(0).json().toObject(), QJsonObject{});
        esperar(k.vm->cambiarFondo(u("f2"), u("CABINA")));
        esperar(k.vm->cambiarFondoDeTodas());
        esperar(k.vm->volverAOriginal(u("f2")));
        QStringList esperadas{u("POST /v1/inventory/veh-1/fotos/f1/fondo"), u("POST /v1/inventory/veh-1/fotos/f2/fondo"),
                              u("POST /v1/inventory/veh-1/fotos/fondos"), u("DELETE /v1/inventory/veh-1/fotos/f2/fondo")};
        QCOMPARE(k.escrituras(), esperadas);
        // Successful changes are followed by reloads, which mix reads into the record. Keeping the
        // writes alone makes the indexes agree with `esperadas`: 1 is the background of f2 and 2
        // is that of all the photos.
        QList<PeticionGrabada> escritas;
        for (const PeticionGrabada &p : k.b.servidor.peticiones())
            if (p.metodo != "GET")
                escritas.append(p);
        QCOMPARE(escritas.at(1).json().toObject(), (QJsonObject{{"tipo", "CABINA"}}));
        // The request for all the photos has no body at all, unlike the one for f1 above, which
        // carried an empty JSON object.
        QVERIFY(escritas.at(2).cuerpo.isEmpty());

        k.fallar.insert(u("POST /v1/inventory/veh-1/fotos/fondos"));
        esperar(k.vm->cambiarFondoDeTodas());
        QCOMPARE(k.vm->error(), u("Error del servidor (500)."));
    }

    void marcaYGuia()
    {
        {
            Servidor k;
            // With backgrounds switched off the guide is not requested. The brand's answer still
            // counts as known, which is why the second call asks for nothing.
            k.fondos = QJsonObject{{"activo", false}, {"automatico", false}};
            esperar(k.vm->cargarMarcaYGuia());
            QVERIFY(k.vm->fondos().has_value());
            QVERIFY(!k.vm->fondosActivos());
            QCOMPARE(k.b.servidor.cuantas("GET", u("/v1/empresa/guia-fotos")), 0);
            esperar(k.vm->cargarMarcaYGuia()); // once per model
            QCOMPARE(k.b.servidor.cuantas("GET", u("/v1/empresa/marca")), 1);
        }
        {
            Servidor k;
            k.fondos.reset();
            esperar(k.vm->cargarMarcaYGuia());
            esperar(k.vm->cargarMarcaYGuia());
            QCOMPARE(k.b.servidor.cuantas("GET", u("/v1/empresa/marca")), 2); // absent: asked again
        }
        {
            Servidor k;
            // The brand answers with its backgrounds here, yet they must not be kept when the
            // guide fails. This failure is silent: the error sentence stays empty.
            k.guiaFalla = true;
            esperar(k.vm->cargarMarcaYGuia());
            QVERIFY(!k.vm->fondos().has_value());
            QVERIFY(k.vm->error().isEmpty());
        }
    }

    // Follows the polling that runs while a background is being processed: it starts with the
    // screen, ends when the work is done and ends as well when the screen is left.
    void vigilaFondosMientrasSeMuestra()
    {
        Servidor k;
        // The states are matched with their exact capitals. The lowercase "pendiente" does not
        // count as work under way: below, f2 still has it when the polling stops, while
        // "PENDIENTE" in capitals does count.
        k.fotos = {Servidor::foto(u("f1"), 0, nullptr, "PROCESANDO"), Servidor::foto(u("f2"), 1, nullptr, "pendiente")};
        // A short interval lets several polls fit within the time the QTRY macros wait.
        k.vm->setIntervaloVigilancia(40);
        k.vm->alAparecer();
        QTRY_VERIFY(k.vm->procesandoFondos());
        // Appearing loads the list once; reaching three reads takes repeated polling.
        QTRY_VERIFY(k.b.servidor.cuantas("GET", u("/v1/inventory/veh-1")) >= 3);
        // The server finishes: polling stops by itself.
        k.fotos = {Servidor::foto(u("f1"), 0, nullptr, "LISTA"), Servidor::foto(u("f2"), 1, nullptr, "pendiente")};
        QTRY_VERIFY(!k.vm->procesandoFondos());
        QVERIFY(!k.vm->vigilando());
        // The count is taken once polling is over and compared after the program has gone idle, so
        // a timer left running would show up as an extra read.
        const int cargas = k.b.servidor.cuantas("GET", u("/v1/inventory/veh-1"));
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(k.b.servidor.cuantas("GET", u("/v1/inventory/veh-1")), cargas);

        // Leaving the screen stops it too.
        k.fotos = {Servidor::foto(u("f1"), 0, nullptr, "PENDIENTE")};
        // A pending photo brings the processing state back, so leaving the screen has something to
        // stop.
        esperar(k.vm->cargar());
        QVERIFY(k.vm->procesandoFondos());
        k.vm->alDesaparecer();
        QVERIFY(!k.vm->vigilando());
        const int alSalir = k.b.servidor.cuantas("GET", u("/v1/inventory/veh-1"));
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(k.b.servidor.cuantas("GET", u("/v1/inventory/veh-1")), alSalir);
    }

    // Walks the guide of three shots: t1 is captured, t2 skipped and t3 captured. Both calls that
    // advance return true once no shot is left, so the first two steps give false and the third
    // gives true.
    void secuenciaGuiada()
    {
        Servidor k;
        esperar(k.vm->cargarMarcaYGuia());
        QVERIFY(k.vm->iniciarGuia());
        QCOMPARE(k.vm->totalTomas(), 3);
        QCOMPARE(k.vm->etiquetaToma(), u("Frente")); // in the guide's order
        QVERIFY(!k.vm->guardarCapturaGuia(imagen()));
        QVERIFY(!k.vm->saltarToma());
        QCOMPARE(k.vm->etiquetaToma(), u("Trasera"));
        QVERIFY(k.vm->guardarCapturaGuia(imagen()));
        QVERIFY(!k.vm->hayTomaActual());
        QVERIFY(k.vm->guardarCapturaGuia(imagen())); // nothing left: stored nowhere
        QCOMPARE(k.vm->cantidadCapturasGuia(), 2);
        k.b.servidor.limpiar();
        esperar(k.vm->subirCapturasGuia());
        // Two images and one "planos" part. The skipped shot leaves no empty entry, so "t1,t3"
        // still lines up with the two images.
        const QList<Parte> partes = partesDe(k.b.servidor.peticiones().at(0));
        QCOMPARE(partes.size(), 3);
        QCOMPARE(partes.at(2).valor, QByteArray("t1,t3"));
        // Starting the upload of the captures also ends the guide: no shots and step 0, ready for
        // another round.
        QCOMPARE(k.vm->totalTomas(), 0);
        QCOMPARE(k.vm->pasoGuia(), 0);
        QCOMPARE(k.ids(), (QStringList{u("n1"), u("n2")}));
        QCOMPARE(k.vm->listaFotos().at(1).plano, std::optional<QString>(u("t3")));
    }

    // The files that cannot be read are named; those past the first 16 counted.
    void archivosIlegiblesSeNombran()
    {
        Servidor k;
        QTemporaryDir dir;
        QList<QUrl> archivos;
        // Eighteen files with two bad ones among the first sixteen: 18 - 16 = 2 are left out, and
        // 16 - 2 = 14 are sent.
        for (int i = 0; i < 18; ++i) {
            const QString ruta = dir.filePath(u("a%1.png").arg(i));
            // These two have the extension of an image and the contents of something else, so they
            // are caught only by trying to read them.
            if (i == 3 || i == 7) {
                QFile f(ruta);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("%PDF-1.4 no es una imagen");
            } else {
                QVERIFY(imagen(8, 8).save(ruta));
            }
            archivos.append(QUrl::fromLocalFile(ruta));
        }
        esperar(k.vm->agregarDeArchivos(archivos));
        QCOMPARE(k.b.servidor.cuantas("POST", u("/v1/inventory/veh-1/fotos")), 1);
        QCOMPARE(partesDe(k.b.servidor.peticiones().at(0)).size(), 14);
        // The two problems share one sentence: the unreadable files by name, then the limit with
        // the number left out.
        QCOMPARE(k.vm->aviso(), u("No se pudieron leer «a3.png» y «a7.png»: no son imágenes o están dañadas. Solo se "
                                  "toman los primeros 16 archivos; 2 quedaron fuera."));
        QCOMPARE(k.avisos.at(0).second, u("Nissan Versa: se subieron 14 fotos."));

        // Only unreadable files: nothing is sent.
        k.b.servidor.limpiar();
        // One name changes the wording to the singular, and no limit is mentioned.
        esperar(k.vm->agregarDeArchivos({archivos.at(3)}));
        QCOMPARE(k.b.servidor.peticiones().size(), 0);
        QCOMPARE(k.vm->aviso(), u("No se pudo leer «a3.png»: no es una imagen o está dañada."));
    }

    // The reading of chosen files is under way when the call returns (the
    // screen shows its progress), and the view model may go meanwhile: the
    // reading and the upload are the program's, not the view model's, so
    // the photos read still go up.
    void archivosSeLeenAparte()
    {
        Servidor k;
        QTemporaryDir dir;
        const QString buena = dir.filePath(u("a.png")), tuberia = dir.filePath(u("b.png"));
        QVERIFY(imagen(8, 8).save(buena));
        // A named pipe makes the second file block on demand: opening it for reading waits until
        // someone opens the other end for writing. That holds the import half done without
        // depending on timing.
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0600) == 0);
        k.b.servidor.limpiar();
        k.vm->pedirArchivos({QUrl::fromLocalFile(buena), QUrl::fromLocalFile(tuberia)});
        QCOMPARE(k.vm->importando(), u("Importando fotos… 0 de 2"));
        // The first file has been read and the second is stuck on the pipe, so the progress stays
        // at 1 of 2 until the test lets it go.
        QTRY_COMPARE(k.vm->importando(), u("Importando fotos… 1 de 2"));
        QVERIFY(k.envios.enCamino());
        k.vm.reset();

        // The pipe's reader is let go (it reads an empty file).
        // (Opening its other end succeeds once the reader waits on it.)
        bool suelto = false;
        const auto soltar = [&] {
            if (!suelto) {
                // With O_NONBLOCK, opening for writing fails at once while nobody has the pipe
                // open for reading, instead of hanging the test. That is why the attempt is
                // repeated until it succeeds. Closing straight away gives the reader an end of
                // file, so it gets no image.
                const int fd = ::open(QFile::encodeName(tuberia).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    suelto = true;
                }
            }
            return suelto;
        };
        QTRY_VERIFY(soltar());
        QTRY_VERIFY(!k.envios.enCamino());
        // The view model is gone and one of the two files gave no picture, yet the good one still
        // travels: one request with a single part.
        QCOMPARE(k.b.servidor.cuantas("POST", u("/v1/inventory/veh-1/fotos")), 1);
        QCOMPARE(partesDe(k.ultimaSubida()).size(), 1);
        QCOMPARE(k.avisos.size(), 1);
        QCOMPARE(k.avisos.at(0).second, u("Nissan Versa: se subieron 1 foto."));
        QVERIFY(!k.envios.hayAvisos());
    }

    // A refused upload keeps its JPEGs in the account's own folder (only its
    // user may enter or read it): with the view model gone, the window's
    // notice opens the photos again with them, and sending them again sends
    // the same bytes; closing the notice instead drops them.
    void subidaRechazadaGuardaSusFotos()
    {
        Servidor k;
        k.cinco();
        k.fallar.insert(u("POST /v1/inventory/veh-1/fotos"));
        k.b.servidor.limpiar();
        // Two captures give two separate requests. Each refusal then has its own notice and its
        // own stored folder, which lets the test close one and reopen the other.
        k.vm->subirCaptura(imagen(64, 48));
        k.vm->subirCaptura(imagen(32, 24));
        k.vm.reset();
        QTRY_VERIFY(!k.envios.enCamino());
        QCOMPARE(k.b.servidor.cuantas("POST", u("/v1/inventory/veh-1/fotos")), 2);
        const QList<Parte> rechazadas = partesDe(k.b.servidor.peticiones().at(0));
        QCOMPARE(rechazadas.size(), 1);
        const QVariantList avisos = k.envios.avisos();
        QCOMPARE(avisos.size(), 2);
        QCOMPARE(avisos.at(0).toMap().value("texto").toString(),
                 u("No se subieron las fotos de Nissan Versa. Error del servidor (500)."));

        const QString carpeta = fotosSinSubir::carpetaDe(u("cuenta-1"));
        const QStringList guardadas = QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(guardadas.size(), 2);
        // Looks at the account's folder and one of the folders inside it; the mask 0x0077 selects
        // the group digit and the others digit of Qt's permissions. The folder that holds the
        // accounts is checked the same way after the loop.
        for (const QString &c : {carpeta, carpeta + u("/") + guardadas.at(0)})
            QCOMPARE(QFile::permissions(c) & 0x0077, QFileDevice::Permissions()); // group and others: nothing
        QCOMPARE(QFileInfo(QFileInfo(carpeta).path()).permissions() & QFileDevice::Permissions(0x0077),
                 QFileDevice::Permissions());

        // The first notice is closed: its photos go.
        const int primero = avisos.at(0).toMap().value("id").toInt();
        k.envios.cerrarAviso(primero);
        QCOMPARE(QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

        // The second is opened again: the screen has its photo, waiting.
        const QVariantMap r = k.envios.reabrir(avisos.at(1).toMap().value("id").toInt()).toMap();
        const QString clave = r.value("propiedades").toMap().value("fotosSinSubir").toString();
        QVERIFY(!clave.isEmpty());
        APIClient *c = k.b.cliente.get();
        // Stands for the screen that the notice opens: a second view model on the same client and
        // the same record of requests, given the key it received.
        VehiculoFotosViewModel otra(u("veh-1"), u("Nissan Versa"), u("VC-0001"), std::make_shared<InventoryRepositoryImpl>(c),
                                    std::make_shared<VehiclesRepositoryImpl>(c), std::make_shared<EmpresaRepositoryImpl>(c),
                                    nullptr);
        otra.ponerEnvios(&k.envios, QVariant());
        otra.recuperarSinSubir(clave);
        QCOMPARE(otra.fotosSinSubir().size(), 1);
        QVERIFY(otra.cambiosSinGuardar());
        QCOMPARE(otra.queSinGuardar(), QStringList{u("las fotos que agregaste")});
        // The bytes of the second refused request, which belong to the second notice. Comparing
        // them with the next upload shows that the stored JPEG is sent as it is, without encoding
        // it again.
        const QByteArray enviada = partesDe(k.b.servidor.peticiones().at(1)).at(0).valor;

        k.fallar.clear();
        k.b.servidor.limpiar();
        otra.subirDeNuevo();
        // The photos stop counting as unsaved as soon as they are sent again, before any reply.
        QVERIFY(!otra.cambiosSinGuardar());
        QTRY_VERIFY(!k.envios.enCamino());
        QCOMPARE(k.b.servidor.cuantas("POST", u("/v1/inventory/veh-1/fotos")), 1);
        QCOMPARE(partesDe(k.ultimaSubida()).at(0).valor, enviada);
        // The stored copy is gone once the server has accepted the upload, and no notice is left
        // behind.
        QCOMPARE(QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
        QVERIFY(!k.envios.hayAvisos());
    }

    // The photos of a refused upload that cannot be kept (the account's
    // folder cannot be made) are offered by nothing: the failure says so,
    // on the screen and in the window's notice.
    void fotosQueNoSePuedenGuardarSeDicen()
    {
        Servidor k;
        k.cinco();
        k.fallar.insert(u("POST /v1/inventory/veh-1/fotos"));
        const QString carpeta = fotosSinSubir::carpetaDe(u("cuenta-1"));
        // The folder is removed and its parent kept, so that a plain file can take its exact path.
        // A directory cannot then be created there.
        QVERIFY(QDir(carpeta).removeRecursively() && QDir().mkpath(QFileInfo(carpeta).path()));
        QFile estorbo(carpeta);
        QVERIFY(estorbo.open(QIODevice::WriteOnly));
        estorbo.close();
        // A failed comparison returns from the test at once. The guard removes the file even then,
        // so later tests do not find it where the folder belongs.
        const auto quitar = qScopeGuard([&] { QFile::remove(carpeta); });
        const QString dicho = u("Error del servidor (500). Las fotos no se pudieron guardar para subirlas de nuevo.");

        esperar(k.vm->subir({imagen(64, 48)}, {}));
        QCOMPARE(k.vm->error(), dicho);
        // Nothing could be stored, so there is nothing to offer and nothing unsaved to warn about
        // on leaving.
        QVERIFY(k.vm->fotosSinSubir().isEmpty());
        QVERIFY(!k.vm->cambiosSinGuardar());

        k.vm->subirCaptura(imagen(32, 24));
        k.vm.reset();
        QTRY_VERIFY(!k.envios.enCamino());
        const QVariantList avisos = k.envios.avisos();
        // One notice, from the second upload. The first was refused with the view model still
        // alive and was told in `error`.
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.at(0).toMap().value("texto").toString(), u("No se subieron las fotos de Nissan Versa. ") + dicho);
    }

    // What an earlier run kept goes when the leftovers are cleared, in every
    // account; the photos this run kept stay, whenever the clearing runs.
    void lasFotosDeOtroArranqueSeBorranLasDeEsteNo()
    {
        // Six bytes, two plus the four of " una". They are not a picture that could be decoded;
        // the store has to return them unchanged, as the last comparison checks.
        const QList<QByteArray> jpegs{QByteArray("\xff\xd8 una", 6)};
        // A key made here by hand, not by `nuevaClave`, passes for one of an earlier run. What
        // separates the two groups is where the key came from, not when it was saved.
        const QString previa = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // A random name for the other account avoids touching a folder that something else may
        // have left.
        const QString otraCuenta = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QVERIFY(fotosSinSubir::guardar(u("cuenta-1"), previa, jpegs, {}));
        QVERIFY(fotosSinSubir::guardar(otraCuenta, previa, jpegs, {}));
        const QString deEste = fotosSinSubir::nuevaClave();
        QVERIFY(fotosSinSubir::guardar(u("cuenta-1"), deEste, jpegs, {}));

        fotosSinSubir::borrarTodas();
        QVERIFY(!fotosSinSubir::leer(u("cuenta-1"), previa));
        QVERIFY(!QFileInfo::exists(fotosSinSubir::carpetaDe(otraCuenta)));
        const std::optional<fotosSinSubir::Guardadas> quedan = fotosSinSubir::leer(u("cuenta-1"), deEste);
        QVERIFY(quedan);
        QCOMPARE(quedan->jpegs, jpegs);
        // This test has no fixture to tidy up for it, so it removes the photo that the clearing
        // rightly kept.
        fotosSinSubir::borrar(u("cuenta-1"), deEste);
    }

    // Photos taken under one account do not go with the keys of another one
    // made active before they are sent: they wait, kept, for their account,
    // whose notice tells it.
    void otraCuentaActivaAntesDeEnviar()
    {
        Servidor k;
        k.cinco();
        // Returns before the request has gone out, which leaves room to change the account while
        // the photo is still on its way.
        k.vm->subirCaptura(imagen());
        // (The screens of the account go with it.)
        k.envios.ponerCuenta(u("cuenta-2"));
        k.vm.reset();
        QTRY_VERIFY(!k.envios.enCamino());
        // No upload under the new account, and no notice for it either: notices are shown only
        // while their own account is active.
        QCOMPARE(k.b.servidor.cuantas("POST", u("/v1/inventory/veh-1/fotos")), 0);
        QVERIFY(!k.envios.hayAvisos());
        k.envios.ponerCuenta(u("cuenta-1"));
        const QVariantList avisos = k.envios.avisos();
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.at(0).toMap().value("texto").toString(),
                 u("No se subieron las fotos de Nissan Versa. Otra cuenta quedó activa antes de que salieran."));
        // The photo waits on disk under the account that took it, even though the refusal came
        // from the change of account and not from the server.
        QCOMPARE(QDir(fotosSinSubir::carpetaDe(u("cuenta-1"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        // Its account signed out of this device: the notice and its photos go.
        k.envios.conservarCuentas({u("cuenta-2")});
        QVERIFY(k.envios.avisos().isEmpty());
        QCOMPARE(QDir(fotosSinSubir::carpetaDe(u("cuenta-1"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
    }

    // A reorder, a turn or a deletion refused once the view model is gone is
    // the window's notice.
    void cambioRechazadoTrasIrseSeAvisa()
    {
        Servidor k;
        k.cinco();
        k.fallar.insert(u("PATCH /v1/inventory/veh-1/fotos/orden"));
        k.fallar.insert(u("DELETE /v1/inventory/veh-1/fotos/f2"));
        k.fallar.insert(u("POST /v1/inventory/veh-1/fotos/f3/girar"));
        // Three different changes are started without waiting, all of them refused, and the view
        // model goes before the replies. Each must leave its own notice, with the wording of its
        // own operation.
        k.vm->pedirMover(u("f1"), 1);
        k.vm->pedirEliminar(u("f2"));
        k.vm->pedirGirar(u("f3"), 90);
        k.vm.reset();
        QTRY_VERIFY(!k.envios.enCamino());
        QStringList textos;
        for (const QVariant &a : k.envios.avisos())
            textos.append(a.toMap().value("texto").toString());
        // Replies may come in any order, so the texts are sorted. The expected list is
        // alphabetical too: "eliminó", "giró", "guardó".
        textos.sort(); // in the order the replies came
        QCOMPARE(textos, (QStringList{u("No se eliminó la foto de Nissan Versa. Error del servidor (500)."),
                                      u("No se giró la foto de Nissan Versa. Error del servidor (500)."),
                                      u("No se guardó el orden de las fotos de Nissan Versa. Error del servidor (500).")}));
    }

    void seleccion()
    {
        Servidor k;
        k.cinco();
        k.vm->alternarSeleccion(u("f1")); // not in selection mode: nothing
        QCOMPARE(k.vm->cantidadSeleccionadas(), 0);
        k.vm->setSeleccionando(true);
        k.vm->alternarSeleccion(u("f1"));
        k.vm->alternarSeleccion(u("f2"));
        // Toggling the same photo a second time takes it out, leaving f2 alone.
        k.vm->alternarSeleccion(u("f1"));
        QCOMPARE(k.vm->seleccionadas(), QStringList{u("f2")});
        // With one of five chosen this selects all five; with the five chosen the next call clears
        // them.
        k.vm->seleccionarTodasOQuitar();
        QCOMPARE(k.vm->cantidadSeleccionadas(), 5);
        k.vm->seleccionarTodasOQuitar();
        QCOMPARE(k.vm->cantidadSeleccionadas(), 0);
        k.vm->alternarSeleccion(u("f4"));
        // Leaving selection mode drops what was chosen, so coming back starts from zero and f4 is
        // not carried over.
        k.vm->setSeleccionando(false);
        k.vm->setSeleccionando(true);
        QCOMPARE(k.vm->cantidadSeleccionadas(), 0);
    }
};

VELOCARA_TEST_MAIN(TestVehiculoFotos)

} // namespace tst_vehiculofotos

#include "tst_vehiculofotos.moc"
