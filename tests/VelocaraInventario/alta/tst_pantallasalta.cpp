// The intake screens in the real window over the demo server: opened from the
// home menu, filled with mouse and keyboard, sent, queued and left.

#include "ApoyoPruebas.h"
#include "AtajosCoordinator.h"
#include "VentanaPrueba.h"

#include <QJsonDocument>

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include "alta/FabricaAlta.h"
#include "alta/LoteCargaViewModel.h"
#include "fotos/FabricaFotos.h"

#include "FotosDePrueba.h"

#include <QFile>

#include <sys/stat.h>


#include <functional>
#include <memory>
#include <optional>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

namespace tst_pantallasalta {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

int cuantas(const VentanaPrueba &v, const QByteArray &metodo, const QString &ruta)
{
    return v.demo.cuantas(metodo, ruta);
}

// Clicks the item; when the window has not reacted (the click was taken as
// part of the previous one), the user clicks again.
bool clicHastaQue(VentanaPrueba &v, const QString &nombre, const std::function<bool()> &reaccion)
{
    for (int intento = 0; intento < 3; ++intento) {
        if (!v.clic(nombre))
            return false;
        if (VentanaPrueba::esperar(reaccion, 1500))
            return true;
    }
    return false;
}

// Opens a drop-down by click and clicks the entry with this text.
bool elegir(VentanaPrueba &v, const QString &selector, const QString &texto)
{
    if (!v.esperar([&] {
            QQuickItem *c = v.buscar(selector + u("Combo"));
            return c && c->isEnabled();
        })) {
        v.ultimoError = u("no se habilita ") + selector;
        return false;
    }
    QQuickItem *combo = v.buscar(selector + u("Combo"));
    QObject *popup = combo->property("popup").value<QObject *>();
    // A click right after the previous one may be taken as its double click:
    // the user clicks again.
    for (int intento = 0; intento < 2 && !popup->property("opened").toBool(); ++intento) {
        if (!v.clic(combo))
            return false;
        VentanaPrueba::esperar([&] { return popup->property("opened").toBool(); }, 1500);
    }
    // The entry inside the open list (the closed pickers may show the same text).
    QQuickItem *lista = popup->property("contentItem").value<QQuickItem *>();
    QQuickItem *entrada = nullptr;
    if (!lista || !VentanaPrueba::esperar([&] { return (entrada = VentanaPrueba::buscarTextoEn(lista, texto)) != nullptr; })) {
        v.ultimoError = u("no aparece ") + texto;
        return false;
    }
    return v.clic(entrada);
}
// Opens the window and, by its card on the home menu, the screen whose first
// field is `campo`: that field, once it has the focus (nullptr when it never
// gets it).
QQuickItem *abrirConFoco(VentanaPrueba &v, const QString &tarjeta, const QString &campo)
{
    if (!v.abrir() || !v.clic(v.esperarItem(tarjeta)))
        return nullptr;
    QQuickItem *item = v.esperarItem(campo);
    return item && v.esperar([&] { return item->hasActiveFocus(); }) ? item : nullptr;
}

// "Por VIN", with the focus on its VIN field.
QQuickItem *abrirPorVin(VentanaPrueba &v)
{
    return abrirConFoco(v, u("tarjeta:Por VIN"), u("campoVinDecodificarEntrada"));
}

// Whether the common delete question shows "Cancelar" before its action on
// this desktop; none when it could not be shown.
std::optional<bool> cancelarAntesQueEliminar(VentanaPrueba &v)
{
    QQmlComponent componente(v.motor.get());
    componente.setData("import QtQuick\nimport VelocaraComun\nPreguntaEliminar { title: \"¿Eliminar?\" }\n", QUrl());
    std::unique_ptr<QObject> pregunta(componente.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue<QObject *>(v.ventana->contentItem())}}));
    if (!pregunta)
        return std::nullopt;
    QMetaObject::invokeMethod(pregunta.get(), "open");
    QQuickItem *cancelar = nullptr;
    QQuickItem *eliminar = nullptr;
    const bool visibles = VentanaPrueba::esperar([&] {
        QQuickItem *pie = pregunta->property("footer").value<QQuickItem *>();
        cancelar = VentanaPrueba::buscarEn(pie, QStringLiteral("botonCancelarEliminar"));
        eliminar = VentanaPrueba::buscarEn(pie, QStringLiteral("botonConfirmarEliminar"));
        return cancelar && eliminar && seMuestra(cancelar) && seMuestra(eliminar);
    });
    if (!visibles)
        return std::nullopt;
    const bool antes = cancelar->mapToScene(QPointF()).x() < eliminar->mapToScene(QPointF()).x();
    QMetaObject::invokeMethod(pregunta.get(), "close");
    VentanaPrueba::esperar([&] { return !pregunta->property("visible").toBool(); });
    return antes;
}


// On "Por VIN": types `vin`, decodes it, completes price and version and
// opens the review. False, with the reason in `ultimoError`, when a step fails.
bool revisarPorVin(VentanaPrueba &v, const QString &vin)
{
    QQuickItem *campo = v.esperarItem(u("campoVinDecodificarEntrada"));
    if (!campo || !v.escribirEn(campo, vin))
        return false;
    v.tecla(Qt::Key_Return);
    if (!v.esperarItem(u("seccionDetectado"), 10000)) {
        v.ultimoError = u("no se decodifica ") + vin;
        return false;
    }
    // A VIN the catalogue does not name: the user picks the car.
    QQuickItem *marca = v.esperarItem(u("selectorMarcaCombo"));
    if (marca && marca->property("displayText").toString() == u("Elegir…")
        && !(elegir(v, u("selectorMarca"), u("Nissan")) && elegir(v, u("selectorModelo"), u("Versa"))
             && elegir(v, u("selectorAnio"), u("2020"))))
        return false;
    QQuickItem *precio = v.esperarItem(u("campoPrecioEntrada"));
    if (!precio || !v.desplazarHasta(precio) || !v.escribirEn(precio, u("289900")))
        return false;
    // The version: a free text when the catalogue lists none for the year.
    VentanaPrueba::esperar([&] { return v.buscar(u("botonVersion")) || v.buscar(u("campoVersionLibreEntrada")); });
    if (QQuickItem *libre = v.buscar(u("campoVersionLibreEntrada"))) {
        if (!v.desplazarHasta(libre) || !v.escribirEn(libre, u("Base")))
            return false;
    } else if (QQuickItem *fila = v.buscar(u("botonVersion"))) {
        if (!v.desplazarHasta(fila) || !v.clic(fila) || !v.esperarItem(u("versionPicker")))
            return false;
        v.tab();
        v.tecla(Qt::Key_Return);
        if (!v.esperar([&] { return !v.buscar(u("versionPicker")); }))
            return false;
    }
    QQuickItem *revisar = v.buscar(u("botonRevisar"));
    if (!revisar || !v.esperar([&] { return revisar->isEnabled(); }, 10000)) {
        v.ultimoError = v.textoDe(u("camposFaltantes"));
        return false;
    }
    return v.desplazarHasta(revisar)
        && clicHastaQue(v, u("botonRevisar"), [&] { return v.buscar(u("botonSubirAhora")) != nullptr; });
}


// The first vehicle sent is refused ("El VIN ya existe."), its reply held
// until the test lets it go; the next one is created.
void rechazarLaPrimeraAlta(VentanaPrueba &v)
{
    auto altas = std::make_shared<int>(0);
    v.demo.cuando("POST", u("/api/vehicles"), [altas](const PeticionGrabada &) {
        RespuestaPrueba r = ++*altas == 1 ? RespuestaPrueba::json(R"({"message":"El VIN ya existe."})", 409)
                                          : RespuestaPrueba::json(R"({"id":"veh-900","ref":"VC-0900"})", 201);
        r.retenida = *altas == 1;
        return r;
    });
}

// On the manual form by mouse: a Nissan Versa 2020 Sense at 289,900, its
// review open. False, with the reason in `ultimoError`, when a step fails.
bool revisarVersaManual(VentanaPrueba &v)
{
    if (!v.abrir() || !v.clic(v.esperarItem(u("tarjeta:Manual"))))
        return false;
    QQuickItem *pagina = v.esperarItem(u("manualImport"));
    if (!pagina || !v.esperar([&] { return pagina->x() == 0; }))
        return false;
    if (!elegir(v, u("selectorMarca"), u("Nissan")) || !elegir(v, u("selectorModelo"), u("Versa"))
        || !elegir(v, u("selectorAnio"), u("2020")) || !v.escribirEn(v.buscar(u("campoPrecioEntrada")), u("289,900")))
        return false;
    QQuickItem *version = v.esperarItem(u("botonVersion"));
    if (!version || !v.clic(version) || !v.esperarItem(u("versionPicker")) || !v.clic(v.esperarTexto(u("Sense"))))
        return false;
    QQuickItem *revisar = v.esperarItem(u("botonRevisar"));
    if (!revisar || !v.esperar([&] { return revisar->isEnabled(); }, 15000)) {
        v.ultimoError = v.textoDe(u("camposFaltantes"));
        return false;
    }
    return v.desplazarHasta(revisar)
        && clicHastaQue(v, u("botonRevisar"), [&] { return v.buscar(u("botonSubirAhora")) != nullptr; });
}


// The header of the form section the item lies in ("" outside any).
QString seccionDe(QQuickItem *item)
{
    for (QQuickItem *p = item; p; p = p->parentItem())
        if (p->property("encabezado").isValid())
            return p->property("encabezado").toString();
    return {};
}

// Whether `a` comes before `b` as the form is read: higher, or on the same
// line and further left.
bool antesQue(QQuickItem *a, QQuickItem *b)
{
    const QPointF pa = a->mapToScene(QPointF());
    const QPointF pb = b->mapToScene(QPointF());
    return qFuzzyCompare(pa.y(), pb.y()) ? pa.x() < pb.x() : pa.y() < pb.y();
}

// The freedesktop icon the symbol at the start of a line draws, once the
// theme has given it (empty when the line has none or it does not load).
QString simboloDeLinea(QQuickItem *linea)
{
    QQuickItem *simbolo = linea ? VentanaPrueba::buscarEn(linea, u("simboloLinea")) : nullptr;
    if (!simbolo || !VentanaPrueba::esperar([&] { return simbolo->property("status").toInt() == 1; })) // Image.Ready
        return {};
    const QString nombre = simbolo->property("name").toString();
    return QIcon::hasThemeIcon(nombre) && simbolo->width() > 0 ? nombre : QString();
}

// "Por anuncio" with an ad of a Nissan Versa 2020 (its brand misspelt, no
// version named) pasted and read: the recognised car's line, or nullptr.
QQuickItem *leerAnuncioDeVersa(VentanaPrueba &v)
{
    if (!abrirConFoco(v, u("tarjeta:Por anuncio"), u("textoAnuncio")))
        return nullptr;
    v.escribir(u("Vendo Nisan Versa 2020, 45,000 km, color blanco. Precio $189,000"));
    return v.clic(u("botonExtraer")) ? v.esperarItem(u("filaMarcaReconocida"), 10000) : nullptr;
}

} // namespace

class TestPantallasAlta : public QObject
{
    Q_OBJECT
private slots:

    // By mouse: the manual form, a photo-less vehicle uploaded at once.
    // Choosing a version fills the engine from it ("SE" gives 2.0L after
    // "Base" gave 1.8L), and the fields below the version row stay where
    // they were.
    void laVersionLlenaElMotorSinMoverLoDeAbajo()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(u("tarjeta:Manual"))), qPrintable(v.ultimoError));
        QQuickItem *pagina = v.esperarItem(u("manualImport"));
        QVERIFY(pagina);
        QVERIFY(v.esperar([&] { return pagina->x() == 0; }));
        QVERIFY2(elegir(v, u("selectorMarca"), u("Toyota")), qPrintable(v.ultimoError));
        QVERIFY2(elegir(v, u("selectorModelo"), u("Corolla")), qPrintable(v.ultimoError));
        QVERIFY2(elegir(v, u("selectorAnio"), u("2020")), qPrintable(v.ultimoError));
        QQuickItem *motor = v.esperarItem(u("campoMotor"));
        QVERIFY(motor);
        QQuickItem *fila = v.esperarItem(u("botonVersion"));
        QVERIFY(fila);
        // The catalogue and the model's sheet are in.
        auto *vm = pagina->property("vm").value<QObject *>();
        QVERIFY(vm);
        QVERIFY(v.esperar([&] { return !vm->property("cargandoCatalogo").toBool(); }));
        // How far below the version row the engine field stands.
        const auto distancia = [&] { return motor->mapToScene(QPointF()).y() - fila->mapToScene(QPointF()).y(); };
        // Positions as drawn (a frame lays out what changed).
        const auto dibujada = [&] {
            v.ventana->grabWindow();
            return distancia();
        };
        const qreal antes = dibujada();
        for (const auto &[version, esperado] : {std::pair{"Base", "1.8L"}, std::pair{"SE", "2.0L"}}) {
            QVERIFY(v.desplazarHasta(fila));
            QVERIFY(v.clic(fila));
            QVERIFY(v.esperarItem(u("versionPicker")));
            QVERIFY(v.clic(v.esperarTexto(QString::fromUtf8(version))));
            QVERIFY(v.esperar([&] { return !v.buscar(u("versionPicker")); }));
            QVERIFY2(v.esperar([&] { return motor->property("text").toString() == QString::fromUtf8(esperado); }),
                     qPrintable(motor->property("text").toString()));
            const qreal despues = dibujada();
            QVERIFY2(despues == antes, qPrintable(QStringLiteral("%1 → %2").arg(antes).arg(despues)));
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void manualConElRaton()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        QVERIFY2(v.clic(u("tarjeta:Manual")), qPrintable(v.ultimoError));
        QQuickItem *pagina = v.esperarItem(u("manualImport"));
        QVERIFY(pagina);
        // The page has slid into place.
        QVERIFY(v.esperar([&] { return pagina->x() == 0; }));
        QVERIFY2(v.buscarTexto(u("Falta: marca, modelo, año, versión, precio.")), "faltan campos");
        QVERIFY(!v.buscar(u("botonRevisar"))->isEnabled());
        QVERIFY2(elegir(v, u("selectorMarca"), u("Nissan")), qPrintable(v.ultimoError));
        QVERIFY2(elegir(v, u("selectorModelo"), u("Versa")), qPrintable(v.ultimoError));
        QVERIFY2(elegir(v, u("selectorAnio"), u("2020")), qPrintable(v.ultimoError));
        QVERIFY2(v.escribirEn(v.buscar(u("campoPrecioEntrada")), u("289,900")), qPrintable(v.ultimoError));
        // The catalogue lists versions for the year: the version is picked
        // from them, not typed.
        QQuickItem *version = v.esperarItem(u("botonVersion"));
        QVERIFY(version);
        QVERIFY(!v.buscar(u("campoVersionLibreEntrada")));
        QCOMPARE(VentanaPrueba::buscarEn(version, u("valor"))->property("text").toString(), u("Elegir…"));
        QVERIFY(v.clic(version));
        QVERIFY(v.esperarItem(u("versionPicker")));
        QVERIFY(v.clic(v.esperarTexto(u("Sense"))));
        QVERIFY(v.esperarItem(u("manualImport")));
        QVERIFY(v.esperar([&] {
            QQuickItem *fila = v.buscar(u("botonVersion"));
            return fila && VentanaPrueba::buscarEn(fila, u("valor"))->property("text").toString() == u("Sense");
        }));
        QVERIFY(v.esperar([&] { return v.buscar(u("botonRevisar"))->isEnabled(); }, pruebas::kEspera));
        v.captura(u("alta-manual"));
        QVERIFY(v.desplazarHasta(v.buscar(u("botonRevisar"))));
        QVERIFY(v.clic(u("botonRevisar")));
        QQuickItem *subirAhora = v.esperarItem(u("botonSubirAhora"));
        QVERIFY(subirAhora);
        // The upload button is in sight without scrolling the sheet, and the
        // price and mileage read as money and kilometres.
        QQuickItem *hojaRevision = subirAhora;
        while (hojaRevision && !QByteArray(hojaRevision->metaObject()->className()).contains("PopupItem"))
            hojaRevision = hojaRevision->parentItem();
        QVERIFY(hojaRevision);
        QVERIFY(v.esperar([&] {
            const QRectF hoja = hojaRevision->mapRectToScene(QRectF(0, 0, hojaRevision->width(), hojaRevision->height()));
            const QRectF boton = subirAhora->mapRectToScene(QRectF(0, 0, subirAhora->width(), subirAhora->height()));
            return boton.height() > 0 && hoja.contains(boton);
        }));
        QVERIFY(VentanaPrueba::buscarTextoEn(v.buscar(u("revisionPrecio")), u("$289,900")));
        v.captura(u("alta-revision"));
        // A click that lands while the sheet is still opening is lost (slow
        // builds show it); a user clicks again, and the sheet never creates twice.
        QVERIFY(v.clic(u("botonSubirAhora")));
        if (!v.esperar([&] { return cuantas(v, "POST", u("/api/vehicles")) > 0; }, 3000) && v.buscar(u("botonSubirAhora")))
            QVERIFY(v.clic(u("botonSubirAhora")));
        QVERIFY(v.esperarItem(u("vehiculoCreado"), 20000));
        QCOMPARE(cuantas(v, "POST", u("/api/vehicles")), 1);
        // The creation itself: other requests (the home menu's counts) may come after it.
        const QJsonObject cuerpo = v.demo.ultimaA("POST", u("/api/vehicles")).json().toObject();
        QCOMPARE(cuerpo.value(u("listPrice")).toDouble(), 289900.0);
        QCOMPARE(cuerpo.value(u("brandIds")).toArray().size(), 1);
        // The created unit's screen: its reference, the server's warning, and
        // the tag section with the notice of a computer without NFC.
        QVERIFY(v.esperarTexto(u("Referencia VC-0037")));
        QVERIFY(v.buscarTexto(u("Sin VIN: no se podrán detectar unidades duplicadas.")));
        QVERIFY(v.buscar(u("avisoSinNFC")));
        QVERIFY(!v.buscar(u("textoSinEnlace")));
        v.captura(u("alta-creado.png"));
        // Enter presses "Listo", which closes it.
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoCreado")); }));
        QVERIFY(v.esperarItem(u("homeView")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The created unit's screen is finished work: the desktop's "Manual"
    // link opens a fresh intake page in its place, and "‹ Atrás" there goes
    // back to the menu, not to the finished screen.
    void elEnlaceNoDejaLaUnidadListaDebajo()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(u("tarjeta:Manual"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(u("manualImport")));
        QVERIFY2(elegir(v, u("selectorMarca"), u("Nissan")), qPrintable(v.ultimoError));
        QVERIFY2(elegir(v, u("selectorModelo"), u("Versa")), qPrintable(v.ultimoError));
        QVERIFY2(elegir(v, u("selectorAnio"), u("2020")), qPrintable(v.ultimoError));
        QVERIFY2(v.escribirEn(v.buscar(u("campoPrecioEntrada")), u("289,900")), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(u("botonVersion"))));
        QVERIFY(v.clic(v.esperarTexto(u("Sense"))));
        QVERIFY(v.esperarItem(u("manualImport")));
        QVERIFY(v.esperar([&] { return v.buscar(u("botonRevisar"))->isEnabled(); }, pruebas::kEspera));
        QVERIFY(v.desplazarHasta(v.buscar(u("botonRevisar"))));
        QVERIFY(v.clic(u("botonRevisar")));
        QVERIFY(clicHastaQue(v, u("botonSubirAhora"), [&] { return cuantas(v, "POST", u("/api/vehicles")) > 0; }));
        QVERIFY(v.esperarItem(u("vehiculoCreado"), 20000));
        QVERIFY(v.esperarTexto(u("Unidad lista")));

        v.app->atajos()->abrir(u("velocarainventario://manual"));
        // The page on show, once it has slid into place.
        QQuickItem *pila = v.buscar(u("pilaInicio"));
        QQuickItem *fresca = nullptr;
        QVERIFY(v.esperar([&] {
            fresca = pila->property("currentItem").value<QQuickItem *>();
            return fresca && fresca->objectName() == u("manualImport") && !pila->property("busy").toBool();
        }));
        QCOMPARE(pila->property("depth").toInt(), 2);
        QVERIFY2(v.clic(VentanaPrueba::buscarEn(fresca, u("botonAtras"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !v.buscar(u("manualImport")); }));
        QVERIFY(v.esperarItem(u("menuInicio")));
        QVERIFY(!v.buscar(u("vehiculoCreado")));
        QCOMPARE(v.buscar(u("pilaInicio"))->property("depth").toInt(), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The shared form's sections hold their fields where the form reads
    // them: the colour first and the invoice type last among the
    // specifications, none of them among the identification.
    void camposEnSuSeccion()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Manual"))));
        QVERIFY(v.esperarItem(u("manualImport")));
        QQuickItem *vin = v.esperarItem(u("campoVin"));
        QVERIFY(vin);
        QCOMPARE(seccionDe(vin), u("Identificación"));
        const QStringList especificaciones{u("campoColor"), u("campoMotor"), u("campoCilindros"), u("campoTransmision"),
                                           u("campoCombustible"), u("campoCarroceria"), u("campoPuertas"),
                                           u("campoPasajeros"), u("campoRendimiento"), u("campoFactura")};
        QQuickItem *anterior = nullptr;
        for (const QString &nombre : especificaciones) {
            QQuickItem *campo = v.buscar(nombre);
            QVERIFY2(campo, qPrintable(nombre));
            QCOMPARE(seccionDe(campo), u("Especificaciones"));
            if (anterior)
                QVERIFY2(antesQue(anterior, campo), qPrintable(nombre));
            anterior = campo;
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // What an ad brought, read against the catalogue: each line with its
    // symbol (the recognised car, a correction, a warning, an unknown
    // brand); versions the ad leaves open offered as buttons, and a text the
    // ad suggests as the version offered with the same guidance, still
    // offered after it was used.
    void anuncioLineasYVersiones()
    {
        VentanaPrueba v;
        QQuickItem *marca = leerAnuncioDeVersa(v);
        QVERIFY2(marca, qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return marca->property("text").toString() == u("Nissan Versa 2020"); }));
        QCOMPARE(simboloDeLinea(marca), u("emblem-ok-symbolic"));
        QQuickItem *correccion = v.esperarItem(u("correccionAnuncio"));
        QVERIFY(correccion);
        QCOMPARE(correccion->property("text").toString(), u("Corregí «Nisan» por Nissan — confírmalo"));
        QCOMPARE(simboloDeLinea(correccion), u("velocara-varita-symbolic"));
        QQuickItem *advertencia = v.esperarItem(u("advertenciaAnuncio"));
        QVERIFY(advertencia);
        QCOMPARE(advertencia->property("text").toString(), u("No se encontró la versión; elige una de las alternativas."));
        QCOMPARE(simboloDeLinea(advertencia), u("dialog-warning-symbolic"));
        const QString guia = u("El anuncio no alcanza para elegir la versión con certeza. Haz clic en la correcta:");
        QVERIFY(v.esperarTexto(guia));
        QVERIFY(v.buscarTexto(u("Advance")));
        QVERIFY(!v.buscar(u("botonUsarVersionLibre")));

        // Another reading that names the car and only a text for its version.
        v.demo.cuando("POST", u("/v1/catalogos/resolver-anuncio"), RespuestaPrueba::json(R"({
            "marca":{"id":"mar-nissan","nombre":"Nissan"},"modelo":{"id":"mod-versa","nombre":"Versa"},
            "anio":{"id":"anio-versa-2020","anio":2020},"versionLibre":"Platinum Edición",
            "alternativas":{"marcas":[],"versiones":[]},"derivados":{},"correcciones":[],"advertencias":[]})"));
        QVERIFY(v.clic(v.buscar(u("textoAnuncio"))));
        v.escribir(u(" versión Platinum Edición"));
        QVERIFY(v.clic(u("botonExtraer")));
        QQuickItem *usar = v.esperarItem(u("botonUsarVersionLibre"), 10000);
        QVERIFY(usar);
        QCOMPARE(usar->property("text").toString(), u("Usar \u201cPlatinum Edición\u201d como versión"));
        QVERIFY(v.buscarTexto(guia));
        QVERIFY(!v.buscar(u("advertenciaAnuncio")));
        QVERIFY(v.desplazarHasta(usar));
        QVERIFY(v.clic(usar));
        QVERIFY(v.esperar([&] { return !v.textoDe(u("camposFaltantes")).contains(u("versión")); }));
        // The group stays, with its guidance.
        QVERIFY(v.buscar(u("botonUsarVersionLibre")));
        QVERIFY(v.buscarTexto(guia));

        // A reading that recognises no brand.
        v.demo.cuando("POST", u("/v1/catalogos/resolver-anuncio"), RespuestaPrueba::json(R"({
            "alternativas":{"marcas":[],"versiones":[]},"derivados":{},"correcciones":[],"advertencias":[]})"));
        QVERIFY(v.clic(v.buscar(u("textoAnuncio"))));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(u("Se vende camioneta, 12,000 km"));
        QVERIFY(v.clic(u("botonExtraer")));
        QQuickItem *sinMarca = v.esperarItem(u("filaMarcaNoReconocida"), 10000);
        QVERIFY(sinMarca);
        QCOMPARE(simboloDeLinea(sinMarca), u("dialog-warning-symbolic"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Reading the ad again writes what it reads now and keeps what the user
    // typed or chose after the first reading: the VIN, a colour, an edited
    // description, a version picked among the suggested ones.
    void anuncioLeidoOtraVezGuardaLoEscrito()
    {
        VentanaPrueba v;
        QVERIFY2(leerAnuncioDeVersa(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.textoDe(u("campoPrecioEntrada")) == u("189000"); }));
        QCOMPARE(v.textoDe(u("campoColorEntrada")), u("Blanco"));

        QQuickItem *vin = v.buscar(u("campoVinEntrada"));
        QVERIFY(v.desplazarHasta(vin));
        QVERIFY(v.escribirEn(vin, u("3N1CN8AE5ML812345")));
        QQuickItem *color = v.buscar(u("campoColorEntrada"));
        QVERIFY(v.desplazarHasta(color));
        QVERIFY(v.escribirEn(color, u("Rojo")));
        QQuickItem *descripcion = v.buscar(u("campoDescripcion"));
        QVERIFY(v.desplazarHasta(descripcion));
        QVERIFY(v.clic(descripcion));
        QVERIFY(v.esperar([&] { return descripcion->hasActiveFocus(); }));
        v.tecla(Qt::Key_End, Qt::ControlModifier);
        v.escribir(u(" Único dueño."));
        const QString descrita = descripcion->property("text").toString();
        QVERIFY(descrita.endsWith(u("Único dueño.")));
        QQuickItem *sugerida = v.buscarTexto(u("Advance"));
        QVERIFY(sugerida);
        QVERIFY(v.desplazarHasta(sugerida));
        QVERIFY(v.clic(sugerida));
        QVERIFY(v.esperar([&] {
            QQuickItem *fila = v.buscar(u("botonVersion"));
            return fila && VentanaPrueba::buscarEn(fila, u("valor"))->property("text").toString() == u("Advance");
        }));

        // The ad gains a line; it is read again.
        QQuickItem *anuncio = v.buscar(u("textoAnuncio"));
        QVERIFY(v.desplazarHasta(anuncio));
        QVERIFY(v.clic(anuncio));
        v.tecla(Qt::Key_End, Qt::ControlModifier);
        v.escribir(u(" Factura original."));
        const int antes = cuantas(v, "POST", u("/v1/catalogos/resolver-anuncio"));
        QVERIFY(v.clic(u("botonExtraer")));
        QVERIFY(v.esperar([&] { return cuantas(v, "POST", u("/v1/catalogos/resolver-anuncio")) > antes; }));
        QVERIFY(v.esperar([&] { return v.buscar(u("botonExtraer"))->isEnabled(); }, pruebas::kEspera));
        QVERIFY(v.esperarItem(u("filaMarcaReconocida")));
        QVERIFY(v.esperar([&] { return v.textoDe(u("campoFacturaEntrada")) == u("Original"); }));
        QCOMPARE(v.textoDe(u("campoPrecioEntrada")), u("189000"));
        QCOMPARE(v.textoDe(u("campoVinEntrada")), u("3N1CN8AE5ML812345"));
        QCOMPARE(v.textoDe(u("campoColorEntrada")), u("Rojo"));
        QCOMPARE(v.buscar(u("campoDescripcion"))->property("text").toString(), descrita);
        QQuickItem *version = v.buscar(u("botonVersion"));
        QVERIFY(version);
        QCOMPARE(VentanaPrueba::buscarEn(version, u("valor"))->property("text").toString(), u("Advance"));

        // An ad of another car that says no price and no invoice: what the
        // previous one brought goes, what the user typed stays.
        QVERIFY(v.desplazarHasta(anuncio));
        QVERIFY(v.clic(anuncio));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(u("Se vende camioneta Foton 2020, 12,000 km"));
        QVERIFY(v.clic(u("botonExtraer")));
        QVERIFY(v.esperar([&] { return v.textoDe(u("campoKilometrajeEntrada")) == u("12000"); }, pruebas::kEspera));
        QVERIFY(v.esperar([&] { return v.buscar(u("botonExtraer"))->isEnabled(); }, pruebas::kEspera));
        QCOMPARE(v.textoDe(u("campoPrecioEntrada")), QString());
        QCOMPARE(v.textoDe(u("campoFacturaEntrada")), QString());
        QCOMPARE(v.textoDe(u("campoVinEntrada")), u("3N1CN8AE5ML812345"));
        QCOMPARE(v.textoDe(u("campoColorEntrada")), u("Rojo"));
        QCOMPARE(v.buscar(u("campoDescripcion"))->property("text").toString(), descrita);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Desktop links over typed input: a link that would cover a form with a
    // price typed asks first, naming that form and the link's screen;
    // "Seguir editando" keeps the form and what was typed, "Descartar" puts
    // the link's screen in its place, so no form is left hidden under
    // another. A link to the screen on top, with nothing typed, keeps it.
    void enlaceSobreUnFormularioEscrito()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("homeView")));
        QQuickItem *pila = v.buscar(u("pilaInicio"));
        v.app->atajos()->abrir(u("velocarainventario://manual"));
        QQuickItem *precio = v.esperarItem(u("campoPrecioEntrada"));
        QVERIFY(precio);
        QVERIFY(v.esperar([&] { return pila->property("depth").toInt() == 2 && !pila->property("busy").toBool(); }));
        QVERIFY(v.escribirEn(precio, u("289900")));

        // The words of the form's own Back, and where the link goes in the title.
        const QString pregunta = u("Lo que escribiste se pierde.");
        v.app->atajos()->abrir(u("velocarainventario://porvin"));
        QVERIFY(v.esperarTexto(pregunta));
        QVERIFY(v.buscarTexto(u("¿Salir de «Manual» y abrir «Por VIN»?")));
        QCOMPARE(pila->property("depth").toInt(), 2);
        QQuickItem *seguir = v.esperarItem(u("botonSeguirEditando"));
        QVERIFY(seguir && v.esperar([&] { return seguir->hasActiveFocus(); }));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(pregunta); }));
        QVERIFY(v.buscar(u("manualImport")));
        QCOMPARE(v.textoDe(u("campoPrecioEntrada")), u("289900"));
        QCOMPARE(pila->property("depth").toInt(), 2);

        // The same link again, and this time the form goes.
        v.app->atajos()->abrir(u("velocarainventario://porvin"));
        QVERIFY(v.esperarTexto(pregunta));
        QVERIFY(v.clic(v.esperarItem(u("botonDescartar"))));
        QVERIFY(v.esperarItem(u("vinImport")));
        QVERIFY(v.esperar([&] { return pila->property("depth").toInt() == 2 && !v.buscar(u("manualImport")); }));
        QVERIFY(v.esperar([&] { return !pila->property("busy").toBool(); }));
        // Nothing typed there: the link to it leaves it, with no question.
        QQuickItem *campo = v.esperarItem(u("campoVinDecodificarEntrada"));
        QVERIFY(campo && v.clic(campo));
        v.app->atajos()->abrir(u("velocarainventario://porvin"));
        QVERIFY(!v.buscarTexto(u("¿Salir de «Por VIN» y abrir «Por VIN»?")));
        QCOMPARE(pila->property("depth").toInt(), 2);
        // Back: the menu, no form left below.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return pila->property("depth").toInt() == 1; }));
        QVERIFY(v.esperarItem(u("homeView")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The shared form: a chosen brand cleared with "Elegir…", photos chosen
    // in the file dialog (it starts in Pictures) shown as pictures in the
    // grid, removed there, and the missing-fields line hidden while sending.
    void formularioCompartido()
    {
        QTemporaryDir imagenes;
        for (const char *nombre : {"frente.png", "lado.png"}) {
            QImage foto(64, 48, QImage::Format_RGB32);
            foto.fill(Qt::blue);
            QVERIFY(foto.save(imagenes.filePath(QString::fromLatin1(nombre))));
        }
        VentanaPrueba v;
        v.app->fotos()->setCarpetaImagenes(imagenes.path());
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Manual"))));
        QQuickItem *pagina = v.esperarItem(u("manualImport"));
        QVERIFY(pagina);
        QVERIFY(v.esperar([&] { return pagina->x() == 0; }));
        QVERIFY(!v.buscar(u("selectorModeloCombo"))->isEnabled());
        QVERIFY2(elegir(v, u("selectorMarca"), u("Nissan")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.buscar(u("selectorModeloCombo"))->isEnabled(); }));
        QVERIFY2(elegir(v, u("selectorMarca"), u("Elegir…")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !v.buscar(u("selectorModeloCombo"))->isEnabled(); }));
        QCOMPARE(v.buscar(u("selectorMarcaCombo"))->property("displayText").toString(), u("Elegir…"));

        // Two photos, chosen together in the photo chooser, which starts in Pictures.
        QQuickItem *elegirFotos = v.buscar(u("botonElegirFotos"));
        QVERIFY(v.desplazarHasta(elegirFotos));
        QVERIFY(v.clic(elegirFotos));
        QVERIFY(v.esperar([&] { return v.selectorDeFotos() != nullptr; }));
        QQuickItem *carpetaMostrada = VentanaPrueba::buscarEn(v.selectorDeFotos(), u("carpetaSelectorFotos"));
        QVERIFY(carpetaMostrada);
        QCOMPARE(carpetaMostrada->property("text").toString(), QDir(imagenes.path()).absolutePath());
        QVERIFY2(v.elegirFotos({imagenes.filePath(u("frente.png")), imagenes.filePath(u("lado.png"))}),
                 qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.buscar(u("botonElegirFotos"))->property("text").toString() == u("Elegir fotos (2)"); }));
        QQuickItem *primera = v.esperarItem(u("fotoPorSubir"));
        QVERIFY(primera);
        QVERIFY(VentanaPrueba::buscarEn(primera, u("estrellaPrincipal")));
        QVERIFY(v.desplazarHasta(primera));
        QVERIFY(v.clic(VentanaPrueba::buscarEn(primera, u("quitarFoto"))));
        QVERIFY(v.esperar([&] { return v.buscar(u("botonElegirFotos"))->property("text").toString() == u("Elegir fotos (1)"); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // By keyboard: an ad pasted and read, the vehicle added to the queue,
    // then the queue uploaded from its screen.
    void anuncioConTecladoYCola()
    {
        VentanaPrueba v;
        QVERIFY2(abrirConFoco(v, u("tarjeta:Por anuncio"), u("textoAnuncio")), qPrintable(v.ultimoError));
        v.escribir(u("Nissan Versa 2020 Advance\n45,000 km, automático\nPrecio $250,000\n"));
        QVERIFY(v.tabHasta(v.buscar(u("botonExtraer"))));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperarItem(u("seccionValidado"), pruebas::kEspera));
        QVERIFY(v.esperarItem(u("filaMarcaReconocida")));
        QVERIFY(v.esperar([&] { return v.buscar(u("campoPrecioEntrada"))->property("text").toString() == u("250000"); }));
        v.captura(u("alta-anuncio"));
        // The year has versions in the catalogue: the version is picked in
        // the picker, by keyboard (Enter on the row, search, Tab, Enter).
        QQuickItem *version = v.esperarItem(u("botonVersion"));
        QVERIFY(version);
        QVERIFY(v.tabHasta(version, 120));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("versionPicker")));
        QVERIFY(v.esperar([&] { return v.buscar(u("busqueda")) && v.buscar(u("busqueda"))->hasActiveFocus(); }));
        v.escribir(u("Advance"));
        v.tab();
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("versionPicker")); }));
        QVERIFY2(v.esperar([&] { return v.buscar(u("botonRevisar"))->isEnabled(); }, 10000),
                 qPrintable(v.buscar(u("camposFaltantes")) ? v.buscar(u("camposFaltantes"))->property("text").toString() : QString()));
        QVERIFY(v.tabHasta(v.buscar(u("botonRevisar")), 120));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperarItem(u("botonAgregarALista")));
        QVERIFY(v.tabHasta(v.buscar(u("botonAgregarALista"))));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperarTexto(u("Agregado a la lista")));
        QCOMPARE(v.app->alta()->lote()->porSubir(), 1);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(u("Agregado a la lista")); }));
        QVERIFY(!v.buscar(u("seccionValidado")));
        // Nothing typed any more: Escape goes straight back to the menu.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("anuncioImport")); }));
        QVERIFY(v.esperarItem(u("tarjeta:Cola de carga (1)")));

        QVERIFY(clicHastaQue(v, u("tarjeta:Cola de carga (1)"), [&] { return v.buscar(u("colaCarga")) != nullptr; }));
        QVERIFY(v.esperarTexto(u("Subir 1 vehículo")));
        v.captura(u("alta-cola"));
        // Delete on the row asks, naming the vehicle; Enter there takes
        // nothing out, Escape keeps it.
        QVERIFY(v.tabHasta(v.buscar(u("listaCola"))));
        v.tecla(Qt::Key_Delete);
        QQuickItem *quitar = v.esperarItem(u("botonQuitarConfirmado"));
        QVERIFY(quitar);
        const QString resumen = v.app->alta()->lote()->filas().value(0).toMap().value(u("resumen")).toString();
        QVERIFY(!resumen.isEmpty());
        QVERIFY(v.esperarTexto(u("¿Quitar %1 de la lista?").arg(resumen)));
        v.tecla(Qt::Key_Return);
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(v.app->alta()->lote()->porSubir(), 1);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonQuitarConfirmado")); }));
        QCOMPARE(v.app->alta()->lote()->porSubir(), 1);
        QVERIFY(clicHastaQue(v, u("botonSubirTodos"), [&] { return v.app->alta()->lote()->subiendoTodo()
                                                                   || v.app->alta()->lote()->porSubir() == 0; }));
        QVERIFY(v.esperar([&] { return v.app->alta()->lote()->porSubir() == 0; }, pruebas::kEspera));
        QVERIFY(v.esperar([&] { return !v.app->alta()->lote()->subiendoTodo(); }));
        QCOMPARE(cuantas(v, "POST", u("/api/vehicles")), 1);
        QVERIFY(v.esperarTexto(u("Subir 0 vehículos")));
        // The uploaded unit's tag: a sheet of its own, closed by "Listo".
        QVERIFY(v.clicTexto(u("Programar etiqueta NFC")));
        QVERIFY(v.esperarItem(u("programarEtiqueta")));
        QVERIFY(v.esperarTexto(u("Unidad VC-0037")));
        QVERIFY(v.buscar(u("avisoSinNFC")));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("programarEtiqueta")); }));
        QVERIFY(v.esperarItem(u("colaCarga")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("colaCarga")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The VIN screen decodes, fills the form, and leaving asks first.
    void vinYSalida()
    {
        VentanaPrueba v;
        QQuickItem *campo = abrirPorVin(v);
        QVERIFY2(campo, qPrintable(v.ultimoError));
        v.escribir(u("3n1cn8ae5ml812345xyz"));
        QCOMPARE(campo->property("text").toString(), u("3N1CN8AE5ML812345"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("seccionDetectado"), pruebas::kEspera));
        QVERIFY(v.esperarItem(u("origenVin")));
        // The source's mark shows with its sentence, and the decoded year is
        // chosen in the form's year picker.
        // The mark is an icon the theme has, and it is drawn (loaded, not a broken image).
        QQuickItem *simbolo = v.buscar(u("simboloOrigen"));
        QVERIFY(simbolo);
        const QString icono = simbolo->property("name").toString();
        QVERIFY2(QIcon::hasThemeIcon(icono), qPrintable(icono));
        QVERIFY(v.esperar([&] { return simbolo->property("status").toInt() == 1; })); // Image.Ready
        QVERIFY(simbolo->width() > 0 && simbolo->height() > 0);
        QObject *porVin = v.buscar(u("vinImport"))->property("vm").value<QObject *>();
        QVERIFY(porVin);
        QVERIFY(v.esperar([&] {
            QQuickItem *anio = v.buscar(u("selectorAnioCombo"));
            const QString elegido = anio ? anio->property("displayText").toString() : QString();
            return elegido.size() == 4 && porVin->property("aniosDetectados").toString().contains(elegido);
        }, 10000));
        v.captura(u("alta-vin"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(u("¿Salir sin subir este vehículo?")));
        // Its buttons stand in the desktop's order, the one of the common
        // delete question: staying where cancelling is, leaving where deleting is.
        QQuickItem *seguir = v.esperarItem(u("botonSeguirEditando"));
        QQuickItem *descartar = v.esperarItem(u("botonSalirDescartar"));
        QVERIFY(seguir && descartar);
        const std::optional<bool> cancelarAntes = cancelarAntesQueEliminar(v);
        QVERIFY(cancelarAntes.has_value());
        QCOMPARE(seguir->mapToScene(QPointF()).x() < descartar->mapToScene(QPointF()).x(), *cancelarAntes);
        QVERIFY(v.clic(u("botonSeguirEditando")));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(u("¿Salir sin subir este vehículo?")); }));
        QQuickItem *pagina = v.buscar(u("vinImport"));
        QVERIFY(pagina);
        // The dialog is gone once the keyboard is back on the page.
        QVERIFY(v.esperar([&] { return VentanaPrueba::dentroDe(v.foco(), pagina); }));
        QVERIFY(clicHastaQue(v, u("botonAtras"),
                             [&] { return v.buscarTexto(u("¿Salir sin subir este vehículo?")) != nullptr; }));
        QVERIFY(clicHastaQue(v, u("botonSalirDescartar"), [&] { return !v.buscar(u("vinImport")); }));
        QVERIFY(v.esperar([&] { return !v.buscar(u("vinImport")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Where the decoded data came from, as the server says it: each source's
    // sentence with its own symbol, drawn.
    void vinOrigen_data()
    {
        QTest::addColumn<QByteArray>("fuente");
        QTest::addColumn<QString>("frase");
        QTest::addColumn<QString>("icono");
        const QString desconocido = u("Origen desconocido");
        QTest::newRow("sin fuente") << QByteArray() << desconocido << u("network-workgroup");
        QTest::newRow("exacto") << QByteArray(R"("fuente":"velocara_exacto")") << u("Este VIN ya se vio antes en velocara")
                                << u("emblem-default");
        QTest::newRow("patrón") << QByteArray(R"("fuente":"velocara_patron")")
                                << u("Coincide con otros autos similares en velocara") << u("emblem-default");
        QTest::newRow("servicio comercial") << QByteArray(R"("fuente":"vindecoder")") << u("Detectado con VIN Decoder")
                                            << u("network-server");
        QTest::newRow("nhtsa") << QByteArray(R"("fuente":"nhtsa")") << u("Detectado con la base pública NHTSA")
                               << u("network-workgroup");
        QTest::newRow("varias, cuántas") << QByteArray(R"("fuente":"multiple_fuentes","coincidenciasFuentes":3)")
                                         << u("3 fuentes coinciden — alta confianza") << u("emblem-default");
        QTest::newRow("varias, sin cuántas") << QByteArray(R"("fuente":"multiple_fuentes")")
                                             << u("2 fuentes coinciden — alta confianza") << u("emblem-default");
        QTest::newRow("otra") << QByteArray(R"("fuente":"VELOCARA_EXACTO")") << desconocido << u("network-workgroup");
    }
    void vinOrigen()
    {
        QFETCH(QByteArray, fuente);
        QFETCH(QString, frase);
        QFETCH(QString, icono);
        VentanaPrueba v;
        const QByteArray cuerpo = "{\"marca\":\"Nissan\",\"anioCandidatos\":[2020]" + (fuente.isEmpty() ? QByteArray() : "," + fuente) + "}";
        v.demo.cuando("GET", u("/v1/vin/decodificar/3N1CN8AE5ML812345"), RespuestaPrueba::json(cuerpo));
        QQuickItem *campo = abrirPorVin(v);
        QVERIFY2(campo, qPrintable(v.ultimoError));
        v.escribir(u("3N1CN8AE5ML812345"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("seccionDetectado"), pruebas::kEspera));
        QCOMPARE(v.textoDe(u("origenVin")), frase);
        QQuickItem *simbolo = v.buscar(u("simboloOrigen"));
        QVERIFY(simbolo);
        QCOMPARE(simbolo->property("name").toString(), icono);
        QVERIFY(QIcon::hasThemeIcon(icono));
        QVERIFY(v.esperar([&] { return simbolo->property("status").toInt() == 1; })); // Image.Ready
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The VIN field keeps 17 characters as the user sees them: a character
    // made of several code units or code points is kept whole or left out
    // whole, never cut inside.
    void vinCortadoPorCaracteres_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("queda");
        QTest::newRow("emoji con tono") << u("JTMWFREV0JD12345\U0001F44D\U0001F3FDZ") << u("JTMWFREV0JD12345\U0001F44D\U0001F3FD");
        QTest::newRow("emoji al final") << u("JTMWFREV0JD1234\U0001F600\U0001F600") << u("JTMWFREV0JD1234\U0001F600\U0001F600");
        QTest::newRow("acento aparte") << u("jtmwfrev0jd12345e\u0301z") << u("JTMWFREV0JD12345E\u0301");
    }
    void vinCortadoPorCaracteres()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, queda);
        VentanaPrueba v;
        QQuickItem *campo = abrirPorVin(v);
        QVERIFY2(campo, qPrintable(v.ultimoError));
        v.escribir(escrito);
        QCOMPARE(campo->property("text").toString(), queda);
        // Seventeen characters: the server decides whether they are a VIN.
        QVERIFY(v.buscar(u("botonDecodificar"))->isEnabled());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Every VIN field of the intake screens shows the letters typed or
    // pasted in capitals as they come in, with the cursor after them.
    void elVinSeEscribeEnMayusculas_data()
    {
        QTest::addColumn<QString>("tarjeta");
        QTest::addColumn<QString>("campo");
        QTest::newRow("Por VIN") << u("tarjeta:Por VIN") << u("campoVinDecodificarEntrada");
        QTest::newRow("Manual") << u("tarjeta:Manual") << u("campoVinEntrada");
    }
    void elVinSeEscribeEnMayusculas()
    {
        QFETCH(QString, tarjeta);
        QFETCH(QString, campo);
        VentanaPrueba v;
        QVERIFY(v.abrir() && v.clic(v.esperarItem(tarjeta)));
        QQuickItem *entrada = v.esperarItem(campo);
        QVERIFY(entrada);
        QVERIFY(v.desplazarHasta(entrada));
        QVERIFY2(v.clic(entrada), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return entrada->hasActiveFocus(); }));
        v.escribir(u("3n1abc"));
        QCOMPARE(entrada->property("text").toString(), u("3N1ABC"));
        QGuiApplication::clipboard()->setText(u("ck3ap"));
        v.tecla(Qt::Key_Left);
        v.tecla(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(entrada->property("text").toString(), u("3N1ABCK3APC"));
        QCOMPARE(entrada->property("cursorPosition").toInt(), 10);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A decoded VIN already in the inventory is said in the form and, with
    // the whole id, on the review, as for a typed one.
    void vinDecodificadoYaCargado()
    {
        VentanaPrueba v;
        QQuickItem *campo = abrirPorVin(v);
        QVERIFY2(campo, qPrintable(v.ultimoError));
        v.escribir(u("JTMWFREV0JD123456"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("seccionDetectado"), pruebas::kEspera));
        QQuickItem *aviso = v.esperarItem(u("avisoVinDuplicado"));
        QVERIFY(aviso);
        QCOMPARE(aviso->property("text").toString(), u("Este VIN ya está en el inventario (id veh-007…)"));
        QCOMPARE(simboloDeLinea(aviso), u("dialog-warning-symbolic"));

        QQuickItem *precio = v.esperarItem(u("campoPrecioEntrada"));
        QVERIFY(precio);
        QVERIFY(v.desplazarHasta(precio));
        QVERIFY(v.escribirEn(precio, u("289900")));
        if (QQuickItem *libre = v.buscar(u("campoVersionLibreEntrada"))) {
            QVERIFY(v.desplazarHasta(libre));
            QVERIFY(v.escribirEn(libre, u("Base")));
        }
        QQuickItem *revisar = v.buscar(u("botonRevisar"));
        QVERIFY(revisar);
        QVERIFY2(v.esperar([&] { return revisar->isEnabled(); }),
                 qPrintable(v.buscarTexto(u("Falta")) ? v.buscarTexto(u("Falta"))->property("text").toString() : QString()));
        QVERIFY(v.desplazarHasta(revisar));
        QVERIFY(clicHastaQue(v, u("botonRevisar"), [&] { return v.buscar(u("revisionVinDuplicado")) != nullptr; }));
        QCOMPARE(v.buscar(u("revisionVinDuplicado"))->property("text").toString(),
                 u("Ya existe un vehículo con este VIN (ref. veh-007)"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Confirmar y subir ahora" is a request of the program: quitting while
    // it is on its way asks, naming it; a refusal is said in the review,
    // and a new press sends the same body.
    void subirAhoraPreguntaAlSalirYReenviaLoMismo()
    {
        VentanaPrueba v;
        rechazarLaPrimeraAlta(v);
        QVERIFY2(revisarVersaManual(v), qPrintable(v.ultimoError));
        QVERIFY(clicHastaQue(v, u("botonSubirAhora"), [&] { return v.demo.retenidas() == 1; }));
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QObject *pregunta = nullptr;
        QVERIFY2(v.esperar([&] {
            pregunta = v.ventana->findChild<QObject *>(u("preguntaDescartarCierre"));
            return pregunta && pregunta->property("opened").toBool()
                && pregunta->property("texto").toString().startsWith(u("Se está enviando la carga de "));
        }), qPrintable(pregunta ? pregunta->property("texto").toString() : u("sin pregunta")));
        QVERIFY(v.clic(v.esperarItem(u("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !pregunta->property("opened").toBool(); }));
        QVERIFY(v.ventana->isVisible());
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return v.textoDe(u("errorRevision")) == u("El VIN ya existe."); }));
        QVERIFY(clicHastaQue(v, u("botonSubirAhora"), [&] { return v.buscar(u("vehiculoCreado")) != nullptr; }));
        QList<QJsonDocument> cuerpos;
        for (const PeticionGrabada &p : v.demo.peticiones())
            if (p.metodo == "POST" && p.ruta == u("/api/vehicles"))
                cuerpos.append(QJsonDocument::fromJson(p.cuerpo));
        QCOMPARE(cuerpos.size(), 2);
        QCOMPARE(cuerpos.at(1), cuerpos.at(0));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Confirmar y subir ahora" sent, the review still goes by Escape or
    // "Cancelar": the upload goes on under it, the form says "Subiendo…",
    // and the refusal is said on the form; a new press sends it again.
    void laRevisionSeDejaMientrasSube_data()
    {
        QTest::addColumn<bool>("conCancelar");
        QTest::newRow("Escape") << false;
        QTest::newRow("Cancelar") << true;
    }
    void laRevisionSeDejaMientrasSube()
    {
        QFETCH(bool, conCancelar);
        VentanaPrueba v;
        rechazarLaPrimeraAlta(v);
        QVERIFY2(revisarVersaManual(v), qPrintable(v.ultimoError));
        QVERIFY(clicHastaQue(v, u("botonSubirAhora"), [&] { return v.demo.retenidas() == 1; }));
        if (conCancelar)
            QVERIFY2(v.clic(u("botonCancelarRevision")), qPrintable(v.ultimoError));
        else
            v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonSubirAhora")); }));
        QQuickItem *revisar = v.buscar(u("botonRevisar"));
        QVERIFY(revisar);
        QCOMPARE(revisar->property("text").toString(), u("Subiendo…"));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return v.textoDe(u("errorFormulario")) == u("El VIN ya existe."); }));
        QVERIFY(!v.buscar(u("textoAvisoEnvio")));
        QVERIFY(v.esperar([&] { return revisar->isEnabled(); }));
        QVERIFY(v.desplazarHasta(revisar));
        QVERIFY2(clicHastaQue(v, u("botonRevisar"), [&] { return v.buscar(u("botonSubirAhora")) != nullptr; }),
                 qPrintable(v.ultimoError));
        QVERIFY(clicHastaQue(v, u("botonSubirAhora"), [&] { return v.buscar(u("vehiculoCreado")) != nullptr; }));
        QCOMPARE(cuantas(v, "POST", u("/api/vehicles")), 2);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Photos chosen for a vehicle while the first is still being read (a
    // pipe no one has written yet) are part of its form: "Revisar y subir"
    // says "Importando fotos…" and is off, so the vehicle can be neither
    // sent nor queued without them, and Escape asks, naming them. Once read,
    // the vehicle is queued with both, in the order chosen.
    void fotosEnCaminoSonDeSuVehiculo()
    {
        QTemporaryDir imagenes;
        const QString tuberia = imagenes.filePath(u("a.png")), otra = imagenes.filePath(u("b.png"));
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0600) == 0);
        {
            QFile f(otra);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(fotos_prueba::pngDeAncho(41)) > 0);
        }
        fotos_prueba::TuberiaSoltada alFinal{tuberia};
        VentanaPrueba v;
        v.app->fotos()->setCarpetaImagenes(imagenes.path());
        QVERIFY2(abrirPorVin(v), qPrintable(v.ultimoError));
        QVERIFY2(revisarPorVin(v, u("1HGCM82633A004352")), qPrintable(v.ultimoError));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonSubirAhora")); }));

        QQuickItem *elegirFotos = v.buscar(u("botonElegirFotos"));
        QVERIFY(v.desplazarHasta(elegirFotos));
        QVERIFY(v.clic(elegirFotos));
        QVERIFY2(v.elegirFotos({tuberia, otra}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.textoDe(u("importandoFotos")) == u("Importando fotos… 0 de 2"); }));
        QQuickItem *revisar = v.buscar(u("botonRevisar"));
        QVERIFY(revisar);
        QCOMPARE(revisar->property("text").toString(), u("Importando fotos…"));
        QVERIFY(!revisar->isEnabled());
        QVERIFY(v.desplazarHasta(revisar));
        v.clic(revisar);
        QVERIFY(!v.buscar(u("botonAgregarALista")));
        QCOMPARE(v.app->alta()->lote()->porSubir(), 0);

        const QString pregunta = u("Lo que escribiste, lo que elegiste y las fotos que se están importando se pierden.");
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(pregunta));
        QQuickItem *seguir = v.esperarItem(u("botonSeguirEditando"));
        QVERIFY(seguir && v.esperar([&] { return seguir->hasActiveFocus(); }));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(pregunta); }));
        QVERIFY(v.buscar(u("botonRevisar")));

        // The held file is written: both photos join the form, and then it goes to the queue.
        {
            QFile f(tuberia);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(fotos_prueba::pngDeAncho(40)) > 0);
        }
        QVERIFY(v.esperar([&] { return v.textoDe(u("botonElegirFotos")) == u("Elegir fotos (2)"); }, pruebas::kEspera));
        QVERIFY(v.esperar([&] { return revisar->isEnabled(); }));
        QCOMPARE(revisar->property("text").toString(), u("Revisar y subir"));
        QVERIFY(v.desplazarHasta(revisar));
        QVERIFY(clicHastaQue(v, u("botonRevisar"), [&] { return v.buscar(u("botonAgregarALista")) != nullptr; }));
        QVERIFY(clicHastaQue(v, u("botonAgregarALista"), [&] { return v.buscarTexto(u("Agregado a la lista")) != nullptr; }));
        QCOMPARE(v.app->alta()->lote()->porSubir(), 1);
        const QList<QImage> enCola = v.app->alta()->lote()->pendientes().constFirst().fotos;
        QCOMPARE(enCola.size(), 2);
        QCOMPARE(enCola.at(0).width(), 40);
        QCOMPARE(enCola.at(1).width(), 41);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A VIN the user already loaded in this session is said on the form and
    // on the review, before it goes up a second time: one waiting in the
    // upload queue, and one of a unit created since.
    void vinYaCargadoEnEstaSesion()
    {
        VentanaPrueba v;
        const QString vin = u("1HGCM82633A004352");
        QVERIFY2(abrirPorVin(v), qPrintable(v.ultimoError));
        QVERIFY2(revisarPorVin(v, vin), qPrintable(v.ultimoError));
        QVERIFY(!v.buscar(u("revisionVinDuplicado")));
        QVERIFY(!v.buscar(u("revisionVinEnLista")));
        QVERIFY(clicHastaQue(v, u("botonAgregarALista"), [&] { return v.buscarTexto(u("Agregado a la lista")) != nullptr; }));
        QCOMPARE(v.app->alta()->lote()->porSubir(), 1);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(u("Agregado a la lista")); }));

        // The same VIN again: it waits in the queue.
        QVERIFY2(revisarPorVin(v, vin), qPrintable(v.ultimoError));
        const QString enLista = u("Ya hay un vehículo con este VIN en la lista de carga (Nissan Versa 2020)");
        QVERIFY(v.esperar([&] { return v.textoDe(u("revisionVinEnLista")) == enLista; }));
        QCOMPARE(simboloDeLinea(v.buscar(u("revisionVinEnLista"))), u("dialog-warning-symbolic"));
        QCOMPARE(v.textoDe(u("avisoVinEnLista")), u("Este VIN ya está en la lista de carga (Nissan Versa 2020)"));
        QVERIFY(clicHastaQue(v, u("botonSubirAhora"), [&] { return v.buscar(u("vehiculoCreado")) != nullptr; }));
        QVERIFY(v.esperarTexto(u("Referencia VC-0037")));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("homeView")));
        QVERIFY(v.esperar([&] { return !v.buscar(u("vehiculoCreado")); }));

        // And once more: now a unit of the inventory has it too.
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Por VIN"))));
        QVERIFY2(revisarPorVin(v, vin), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.textoDe(u("revisionVinDuplicado")) == u("Ya existe un vehículo con este VIN (ref. veh-037)"); }));
        QCOMPARE(v.textoDe(u("revisionVinEnLista")), enLista);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // An intake screen asks one question before it drops what it holds,
    // whichever field holds it (one the form counts, or any other typed
    // field), by Escape and by Back; blanks alone hold nothing, and the
    // screen leaves at once.
    void unaSolaPreguntaAlSalir_data()
    {
        QTest::addColumn<QString>("tarjeta");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("teclas"); // typed; "\n" is Enter
        QTest::addColumn<bool>("pregunta");
        QTest::newRow("manual, el precio") << u("tarjeta:Manual") << u("manualImport") << u("campoPrecioEntrada")
                                           << QStringList{u("289900")} << true;
        QTest::newRow("manual, el motor") << u("tarjeta:Manual") << u("manualImport") << u("campoMotor")
                                          << QStringList{u("2.0L")} << true;
        QTest::newRow("manual, blancos") << u("tarjeta:Manual") << u("manualImport") << u("campoMotor")
                                         << QStringList{u("   ")} << false;
        QTest::newRow("anuncio, un texto") << u("tarjeta:Por anuncio") << u("anuncioImport") << u("textoAnuncio")
                                           << QStringList{u("Versa 2020")} << true;
        QTest::newRow("anuncio, blancos y renglones")
            << u("tarjeta:Por anuncio") << u("anuncioImport") << u("textoAnuncio")
            << QStringList{u("   "), u("\n"), u("\n"), u("  ")} << false;
    }
    void unaSolaPreguntaAlSalir()
    {
        QFETCH(QString, tarjeta);
        QFETCH(QString, pagina);
        QFETCH(QString, campo);
        QFETCH(QStringList, teclas);
        QFETCH(bool, pregunta);
        for (const bool conEscape : {true, false}) {
            VentanaPrueba v;
            QVERIFY(v.abrir());
            QVERIFY2(v.clic(v.esperarItem(tarjeta)), qPrintable(v.ultimoError));
            QQuickItem *p = v.esperarItem(pagina);
            QVERIFY(p && v.esperar([&] { return p->x() == 0; }));
            QQuickItem *c = v.esperarItem(campo);
            QVERIFY(c && v.desplazarHasta(c) && v.clic(c));
            for (const QString &t : std::as_const(teclas)) {
                if (t == u("\n"))
                    v.tecla(Qt::Key_Return);
                else
                    v.escribir(t);
            }
            const auto salir = [&] {
                if (conEscape)
                    v.tecla(Qt::Key_Escape);
                else
                    QVERIFY(v.clic(VentanaPrueba::buscarEn(p, u("botonAtras"))));
            };
            salir();
            if (!pregunta) {
                QVERIFY(v.esperar([&] { return !v.buscar(pagina); }));
                QVERIFY(!v.buscar(u("botonSeguirEditando")));
                continue;
            }
            QVERIFY(v.esperarTexto(u("¿Salir sin subir este vehículo?")));
            QVERIFY(!v.buscarTexto(u("¿Salir sin guardar?")));
            QVERIFY(v.clic(v.esperarItem(u("botonSeguirEditando"))));
            QVERIFY(v.esperar([&] { return !v.buscarTexto(u("¿Salir sin subir este vehículo?")); }));
            QVERIFY(v.buscar(pagina));
            // Staying, the keyboard is back in the field, not on Back.
            QVERIFY2(v.esperar([&] { return v.foco() && VentanaPrueba::dentroDe(v.foco(), c); }),
                     qPrintable(v.foco() ? v.foco()->objectName() : u("nada")));
            salir();
            QVERIFY(clicHastaQue(v, u("botonSalirDescartar"), [&] { return !v.buscar(pagina); }));
            QVERIFY(!v.buscarTexto(u("¿Salir sin guardar?")));
            QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
        }
    }
};

VELOCARA_TEST_MAIN(TestPantallasAlta)

} // namespace tst_pantallasalta

#include "tst_pantallasalta.moc"
