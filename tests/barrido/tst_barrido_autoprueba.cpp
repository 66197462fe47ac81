// The sweep checks its own checks: screens made for this test only
// (PantallasConFallas.qml, pushed on the dealership's menu as a page of its
// own) each carry one fault, and the sweep, run on each as on any row of the
// table, must report exactly that fault. A check that cannot fail fails here.

#include "Revision.h"

#include "EnviosEnCamino.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

// Runs the sweep on screens that carry a planted fault and compares the names of the faults it
// reports with an expected list. A data row pairs a barrido::Pantalla, whose `abrir` steps push a
// test page over the running program and click through to the screen, with those names. The test
// points barrido::Informe::actual() at a report of its own, calls barrido::revisar and compares
// the keys collected. Dealership rows share the window of m_barredor, while the workshop row
// closes it, opens its own and puts a new one back. Rows that send requests go through
// EnvioDePrueba, which posts to the test's server.
Q_DECLARE_METATYPE(barrido::Pantalla)

namespace tst_barrido_autoprueba {

namespace {

// The page that opens the screens with faults, pushed on the menu as a
// screen of the program's own.
barrido::Paso abrirPantallasConFallas()
{
    // The step returns false to fail. The order matters: the stack must be found before the push,
    // and the launcher must exist before its folders can be set.
    return barrido::hacer(QStringLiteral("abrir las pantallas con fallas"), [](Tarea &v) {
        QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
        if (!pila) {
            v.ultimoError = QStringLiteral("no se muestra el menú");
            return false;
        }
        // Built on the window's own engine, so the helper and the stack it is handed live in the
        // same QML engine.
        QQmlComponent empuje(v.motor.get());
        // The push is made from a QML function because invokeMethod can then hand over plain
        // QVariants and leave the call on the stack to QML. The text is compiled at once, with no
        // base address, so `url` has to be absolute.
        empuje.setData("import QtQuick\nQtObject { function empujar(pila, url) { pila.push(url) } }\n", QUrl());
        // create() gives the object to its caller. The helper is needed for this one call only and
        // goes when the step ends; the page it pushed belongs to the stack and stays. A text that
        // does not compile gives null, tested first below.
        const std::unique_ptr<QObject> ayuda(empuje.create());
        const QUrl archivo =
            QUrl::fromLocalFile(barrido::raizProyecto() + QStringLiteral("/tests/barrido/PantallasConFallas.qml"));
        // Untyped parameters of a QML function are QVariants to the meta-object system, so both
        // arguments are wrapped as QVariant; with their own types no matching `empujar` would be
        // found and invokeMethod would return false.
        if (!ayuda
            || !QMetaObject::invokeMethod(ayuda.get(), "empujar", Q_ARG(QVariant, QVariant::fromValue<QObject *>(pila)),
                                          Q_ARG(QVariant, QVariant(archivo)))) {
            v.ultimoError = empuje.errorString();
            return false;
        }
        // The page may not be ready as soon as the push returns, so its launcher is waited for.
        // The two folders below are set on this item, and the clicks of the row come after them.
        QQuickItem *lanzador = v.esperarItem(QStringLiteral("lanzadorFallas"));
        if (!lanzador)
            return false;
        // Where its confirmations write: the workshop's folder, and a copy
        // already saved in the documents folder.
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // mkpath also succeeds on a folder that is already there, so each row can run this step
        // again on the shared window.
        QDir().mkpath(Varteko::Sesion::carpetaBase());
        QDir().mkpath(documentos);
        QFile copia(documentos + QStringLiteral("/copia-falla.pdf"));
        // The checks stop at the first that settles it: a copy that exists is neither opened nor
        // written, so a later row finds it as it is. Otherwise nine bytes are written, and an
        // error (-1) or nothing written (0) fails the step. The file is flushed and closed when
        // `copia` leaves the scope.
        if (!copia.exists() && (!copia.open(QIODevice::WriteOnly) || copia.write("%PDF-1.4\n") <= 0)) {
            v.ultimoError = QStringLiteral("no se pudo dejar la copia guardada");
            return false;
        }
        // Set on every run, since each row pushes a page of its own with a new launcher.
        lanzador->setProperty("carpetaTaller", Varteko::Sesion::carpetaBase());
        lanzador->setProperty("carpetaCopias", documentos);
        return true;
    });
}

// Makes a row like those of the sweep's table, always in the dealership module. The row opens the
// page with faults by itself, so it leans on no earlier row and can be run alone.
barrido::Pantalla conFalla(const char *clave, barrido::Tipo tipo, const char *muestra, QList<barrido::Paso> pasos)
{
    barrido::Pantalla s;
    // The key and the names are read as Latin-1 and so are kept to plain ASCII. Texts with accents
    // go in the row's title, which reaches QTest::newRow without passing through here.
    s.clave = QString::fromLatin1(clave);
    s.tipo = tipo;
    s.modulo = barrido::Modulo::Agencia;
    s.muestra = QString::fromLatin1(muestra);
    // The push comes first because the clicks in `pasos` are on what that page shows. With
    // {clic("abrirPierdeEscape")} the list has two steps: push the page, then click;
    // "prueba#paginaHija" has three, as its child page is opened from the parent.
    s.abrir = QList<barrido::Paso>{abrirPantallasConFallas()} + pasos;
    return s;
}

} // namespace

namespace {

// Puts the page of `archivo` (of this folder) on the stack named `pila`,
// with `propiedades`, as a screen of the program's own.
bool empujarPagina(Tarea &v, const QString &pila, const QString &archivo, const QVariantMap &propiedades)
{
    // The stack is looked up by name because callers use different ones: "pilaInicio" on the
    // dealership's menu and "tabOrdenes" in the workshop. A missing one fails the step with its
    // name in the message.
    QQuickItem *destino = v.buscar(pila);
    if (!destino) {
        v.ultimoError = QStringLiteral("no se muestra «%1»").arg(pila);
        return false;
    }
    QQmlComponent empuje(v.motor.get());
    // The third argument carries the page's first properties, so the page has them, such as the
    // object that sends, from its creation and not only after its bindings have run.
    empuje.setData("import QtQuick\nQtObject { function empujar(pila, url, p) { pila.push(url, p) } }\n", QUrl());
    const std::unique_ptr<QObject> ayuda(empuje.create());
    const QUrl url = QUrl::fromLocalFile(barrido::raizProyecto() + QStringLiteral("/tests/barrido/") + archivo);
    // The map travels as one QVariant and reaches QML as an object whose fields are the property
    // names.
    if (!ayuda
        || !QMetaObject::invokeMethod(ayuda.get(), "empujar", Q_ARG(QVariant, QVariant::fromValue<QObject *>(destino)),
                                      Q_ARG(QVariant, QVariant(url)), Q_ARG(QVariant, propiedades))) {
        v.ultimoError = empuje.errorString();
        return false;
    }
    // True tells that the push was called, not that the page is on show. A caller that needs one
    // of its items waits for it, as conEnvioFallido does with "lanzadorEnvios".
    return true;
}

// What a planted sheet sends: a note posted to the test's server, as the
// program's own requests go (the program's QML reaches no server itself).
class EnvioDePrueba : public QObject
{
    Q_OBJECT

public:
    // `envios` is borrowed, never deleted here, and must live as long as requests can still end.
    // The parent owns this object, so the choice of parent decides how long an answer can be
    // received.
    EnvioDePrueba(QString base, EnviosEnCamino *envios, QObject *parent)
        : QObject(parent), m_base(std::move(base)), m_envios(envios)
    {
    }
    Q_INVOKABLE void enviar(const QString &nota)
    {
        QNetworkRequest pedido(QUrl(m_base + QStringLiteral("/v1/prueba/notas")));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The body is one compact object: the note "hola" goes as {"nota":"hola"}. Building it
        // through QJsonObject escapes quotes and line breaks in the note.
        QNetworkReply *respuesta =
            m_red.post(pedido, QJsonDocument(QJsonObject{{QStringLiteral("nota"), nota}}).toJson(QJsonDocument::Compact));
        // `this` is the context of the connection, so no answer runs the lambda once this object
        // is gone.
        connect(respuesta, &QNetworkReply::finished, this, [this, respuesta] {
            // A reply must not be deleted outright inside its own signal. deleteLater waits for
            // the event loop, so the status and the body can still be read below.
            respuesta->deleteLater();
            // With no HTTP answer, as when the connection is refused, the attribute is empty and
            // the status is 0. A body that is not a JSON object gives an empty reason in the same
            // way, with no error.
            const int estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            emit respondio(estado, QJsonDocument::fromJson(respuesta->readAll()).object().value(QStringLiteral("message")).toString());
        });
    }

    // The note of HojaNotaConAviso.qml, through the window's record of
    // requests: its outcome told to the sheet (`respuesta`) while it is on
    // show, else a notice of the account whose "Reabrir" opens it again,
    // named `nombre`, with what was sent; with its fault (see that file).
    Q_INVOKABLE void enviarConAviso(const QString &nota, bool urgente, const QString &falla, const QString &nombre,
                                    QObject *pantalla, QObject *modelo)
    {
        // The request is entered in the record before it is posted, and the lambda keeps its id by
        // value. Each path of the answer calls terminar once with that id, so the entry does not
        // stay open.
        const quint64 id = m_envios->empezar(QStringLiteral("la nota «%1»").arg(nota),
                                             QStringLiteral("No se envió la nota «%1».").arg(nota));
        QNetworkRequest pedido(QUrl(m_base + QStringLiteral("/v1/prueba/notas")));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *respuesta = m_red.post(
            pedido, QJsonDocument(QJsonObject{{QStringLiteral("nota"), nota}, {QStringLiteral("urgente"), urgente}})
                        .toJson(QJsonDocument::Compact));
        // The answer can come after the sheet was closed and destroyed, or after its model was
        // collected, so both are held by QPointer, which turns null then. The other values are
        // copies, since the arguments of this call are long gone by that time.
        connect(respuesta, &QNetworkReply::finished, this,
                [this, respuesta, id, nota, urgente, falla, nombre, hoja = QPointer<QObject>(pantalla),
                 vm = QPointer<QObject>(modelo)] {
                    respuesta->deleteLater();
                    const int estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                    // Any 2xx counts as accepted: 201 and 204 do, while 422, 500 and the 0 of a
                    // request with no answer are refusals.
                    const bool aceptada = estado >= 200 && estado < 300;
                    const QString motivo =
                        QJsonDocument::fromJson(respuesta->readAll()).object().value(QStringLiteral("message")).toString();
                    // A sheet that is destroyed and one that exists but is closed give the same
                    // false, which is how terminar learns that nobody is there to read the
                    // outcome.
                    bool aLaVista = hoja && hoja->property("opened").toBool();
                    if (falla == QLatin1String("modelo")) {
                        // The fault: a view model collected reads as accepted.
                        if (!vm) {
                            // nullopt is how an acceptance is told, so a 422 that arrives here
                            // leaves with no reason and nothing to reopen. Returning at once also
                            // skips the call to the sheet.
                            m_envios->terminar(id, std::nullopt, false, {});
                            return;
                        }
                        // In this mode the model's word replaces what the sheet itself says about
                        // being open, so the two may disagree.
                        aLaVista = vm->property("aLaVista").toBool();
                    }
                    EnviosEnCamino::Reapertura reabrir;
                    // The reopened sheet starts from these values: the same name and fault, the
                    // note as sent, the reason of the refusal and this same object, through which
                    // it can send again. That last one is a plain pointer, so this object must
                    // outlive the sheet.
                    reabrir.hoja = QUrl::fromLocalFile(barrido::raizProyecto() + QStringLiteral("/tests/barrido/HojaNotaConAviso.qml"));
                    reabrir.valores = {{QStringLiteral("objectName"), nombre},
                                       {QStringLiteral("falla"), falla},
                                       {QStringLiteral("nota"), nota},
                                       {QStringLiteral("fallaPrevia"), motivo},
                                       {QStringLiteral("envio"), QVariant::fromValue<QObject *>(this)}};
                    // The fault: the switch sent is not given back.
                    if (falla != QLatin1String("interruptor"))
                        reabrir.valores.insert(QStringLiteral("urgente"), urgente);
                    // A refusal is told by the optional having a value, not by its text: a 500
                    // with an empty body gives an empty reason and is still a refusal. Only an
                    // accepted status gives nullopt.
                    m_envios->terminar(id, aceptada ? std::nullopt : std::optional<QString>(motivo), aLaVista, reabrir);
                    // `hoja` is tested again because in the "modelo" mode `aLaVista` comes from
                    // the model and can be true with the sheet already destroyed.
                    if (aLaVista && hoja)
                        QMetaObject::invokeMethod(hoja, "respuesta", Q_ARG(bool, aceptada), Q_ARG(QString, motivo));
                });
    }

signals:
    // Emitted by `enviar` alone, to whoever is connected; `enviarConAviso` calls the sheet's
    // `respuesta` instead. `estado` is 0 when no HTTP answer came.
    void respondio(int estado, const QString &motivo);

private:
    QString m_base;
    EnviosEnCamino *m_envios;
    // Shared by both ways of sending. It owns its replies, so requests still on their way end with
    // this object.
    QNetworkAccessManager m_red;
};

// The sheets whose request fails once they are closed (EnviosConFallas.qml),
// opened from a page pushed on the dealership's menu.
barrido::Pantalla conEnvioFallido(const char *clave, const char *muestra, const char *abrir)
{
    // Makes a row for a screen that sends a request. The type is set to Hoja, and a caller with a
    // page changes it on the row it gets back.
    barrido::Pantalla s;
    s.clave = QString::fromLatin1(clave);
    s.tipo = barrido::Tipo::Hoja;
    s.modulo = barrido::Modulo::Agencia;
    s.muestra = QString::fromLatin1(muestra);
    s.abrir = {barrido::hacer(QStringLiteral("abrir los envíos con fallas"),
                              [](Tarea &v) {
                                  // Owned by the window and not by the pushed page: the request
                                  // has to outlive the sheet that sent it, or its late refusal
                                  // would never be handled. Each run of the step makes a new one,
                                  // kept until the window goes.
                                  auto *envio = new EnvioDePrueba(v.demo.base(), v.app->envios(), v.ventana);
                                  // The wait runs only if the push was made. The click that
                                  // follows needs the launcher's page on show.
                                  return empujarPagina(v, QStringLiteral("pilaInicio"), QStringLiteral("EnviosConFallas.qml"),
                                                       {{QStringLiteral("envio"), QVariant::fromValue<QObject *>(envio)}})
                                      && v.esperarItem(QStringLiteral("lanzadorEnvios"));
                              }),
               barrido::clic(QString::fromLatin1(abrir))};
    return s;
}

// A page of the workshop's orders tab (TallerConFallas.qml) with its fault.
barrido::Pantalla enElTaller(const char *clave, const char *muestra)
{
    barrido::Pantalla s;
    s.clave = QString::fromLatin1(clave);
    s.tipo = barrido::Tipo::Pagina;
    s.modulo = barrido::Modulo::Taller;
    s.muestra = QString::fromLatin1(muestra);
    // The orders tab is clicked before the push, so the page lands on the stack of the tab on
    // show.
    s.abrir = {barrido::clic(QStringLiteral("pestanaOrdenes")),
               barrido::hacer(QStringLiteral("abrir la página con fallas del taller"), [](Tarea &v) {
        // The tabs are looked up while the step runs, not when the row is built: the data slot
        // builds the row before the workshop's window exists.
        return empujarPagina(v, QStringLiteral("tabOrdenes"), QStringLiteral("TallerConFallas.qml"),
                             {{QStringLiteral("pestanas"), QVariant::fromValue<QObject *>(v.buscar(QStringLiteral("pestanasTaller")))}});
    })};
    return s;
}

// The sweep run on `pantalla` reports exactly `fallas`.
void reportaExactamente(barrido::Barredor &b, const barrido::Pantalla &pantalla, QStringList fallas)
{
    barrido::Informe informe;
    // actual() returns a reference to the pointer the sweep reports through, so from here its
    // faults go to the local report.
    barrido::Informe::actual() = &informe;
    // Clears the pointer on every way out, including the return inside a failed QVERIFY2. Declared
    // after `informe`, it runs before the report is destroyed, so the pointer never refers to a
    // dead object.
    const auto alFinal = qScopeGuard([] { barrido::Informe::actual() = nullptr; });
    barrido::revisar(b, pantalla);
    // A failed QVERIFY inside the sweep only returns from its own function, so the failure has to
    // be asked for here. Going on would compare a report cut short and add a second, misleading
    // message.
    if (QTest::currentTestFailed())
        return;
    QStringList detalles;
    for (auto it = informe.fallas.cbegin(); it != informe.fallas.cend(); ++it)
        detalles << it.key() + QStringLiteral(": ") + it.value();
    // The lists are compared item by item, so the expected names are put in the order of the keys
    // and a row may list them freely. An extra fault fails as a missing one does: {"accesible",
    // "foco"} is not {"foco"}.
    fallas.sort();
    QVERIFY2(informe.fallas.keys() == fallas, qPrintable(QStringLiteral("se esperaba %1; el barrido reportó: %2")
                                                            .arg(fallas.join(QStringLiteral(", ")),
                                                                 detalles.join(QStringLiteral(" | ")))));
}

} // namespace

// QTest runs the slots in the order declared, calling a `_data` slot first to build the rows of
// its test. The dealership tests dereference m_barredor unchecked, so a test that lets go of it
// must put one back before it ends.
class BarridoAutoprueba : public QObject
{
    Q_OBJECT

private slots:
    void cadaFallaSeReporta_data()
    {
        using barrido::Tipo;
        using barrido::clic;
        // The column holds a barrido::Pantalla inside a QVariant, which the metatype declared at
        // the top of the file makes possible. QFETCH finds a column by its name and type, so both
        // must match those used in the test.
        QTest::addColumn<barrido::Pantalla>("pantalla");
        QTest::addColumn<QStringList>("fallas");
        QTest::newRow("pierde con Escape")
            << conFalla("prueba#paginaPierdeEscape", Tipo::Pagina, "paginaPierdeEscape", {clic(QStringLiteral("abrirPierdeEscape"))})
            << QStringList{QStringLiteral("salida:escape")};
        QTest::newRow("pierde con Cancelar")
            << conFalla("prueba#dialogoPierdeCancelar", Tipo::Dialogo, "dialogoPierdeCancelar",
                        {clic(QStringLiteral("abrirPierdeCancelar"))})
            << QStringList{QStringLiteral("salida:cancelar")};
        // One planted loss can show through two ways out. Both names are expected, and the row
        // fails if the sweep finds just one of them.
        QTest::newRow("pierde al cerrar la ventana y con Ctrl+Q")
            << conFalla("prueba#paginaPierdeCierre", Tipo::Pagina, "paginaPierdeCierre", {clic(QStringLiteral("abrirPierdeCierre"))})
            << QStringList{QStringLiteral("salida:cerrar"), QStringLiteral("salida:ctrlq")};
        // The screen swept is the child page, opened from its parent by the second click, while
        // the loss is in the parent's form underneath.
        QTest::newRow("el formulario de abajo pierde")
            << conFalla("prueba#paginaHija", Tipo::Pagina, "paginaHija", {clic(QStringLiteral("abrirPadre")), clic(QStringLiteral("abrirHija"))})
            << QStringList{QStringLiteral("salida:cerrar"), QStringLiteral("salida:ctrlq")};
        QTest::newRow("Enter borra un registro")
            << conFalla("prueba#confirmarBorraConEnter", Tipo::Confirmacion, "confirmarBorraConEnter",
                        {clic(QStringLiteral("abrirBorraConEnter"))})
            << QStringList{QStringLiteral("confirmar:enter")};
        const struct
        {
            const char *fila;
            const char *clave;
            const char *abrir;
            const char *falla;
        } confirmaciones[] = {
            {"una confirmación abre lejos de «Seguir editando»", "prueba#confirmarSinFoco", "abrirConfirmarSinFoco",
             "confirmar:foco"},
            {"Espacio borra un registro", "prueba#confirmarBorraConEspacio", "abrirBorraConEspacio", "confirmar:espacio"},
            {"«Cancelar» borra un registro", "prueba#confirmarCancelarBorra", "abrirCancelarBorra", "confirmar:cancelar"},
            {"Enter escribe en los datos del taller", "prueba#confirmarEscribeTaller", "abrirEnterEscribeTaller",
             "confirmar:enter"},
            {"Enter reemplaza la copia guardada", "prueba#confirmarReemplaza", "abrirEnterReemplaza", "confirmar:enter"},
        };
        // "prueba#" has seven characters, so `f.clave + 7` points just past it:
        // "prueba#confirmarSinFoco" gives "confirmarSinFoco" as the screen's name. A key in this
        // table with another prefix would give a wrong name.
        for (const auto &f : confirmaciones)
            QTest::newRow(f.fila) << conFalla(f.clave, Tipo::Confirmacion, f.clave + 7, {clic(QString::fromLatin1(f.abrir))})
                                  << QStringList{QString::fromLatin1(f.falla)};
        QTest::newRow("por teclado, el foco en ningún campo")
            << conFalla("prueba#paginaSinFoco", Tipo::Pagina, "paginaSinFoco", {clic(QStringLiteral("abrirSinFoco"))})
            << QStringList{QStringLiteral("foco")};
        QTest::newRow("un control sin nombre")
            << conFalla("prueba#paginaSinNombre", Tipo::Pagina, "paginaSinNombre", {clic(QStringLiteral("abrirSinNombre"))})
            << QStringList{QStringLiteral("accesible")};
        // Pages opened by one click, each with its fault: names a reader
        // does not get, and input dropped from each kind of control, found
        // by the sweep itself.
        const struct
        {
            const char *fila;
            const char *clave;
            const char *muestra;
            const char *abrir;
            const char *falla;
        } unClic[] = {
            {"un botón cuyo texto no llega al lector", "prueba#paginaNombreVacio", "paginaNombreVacio", "abrirNombreVacio", "accesible"},
            {"una página sin nombre", "prueba#paginaAnonima", "paginaAnonima", "abrirPaginaAnonima", "accesible"},
            {"pierde una elección con Escape", "prueba#paginaPierdeEleccion", "paginaPierdeEleccion", "abrirPierdeEleccion", "salida:escape"},
            {"pierde el interruptor con Cancelar", "prueba#paginaPierdeInterruptor", "paginaPierdeInterruptor", "abrirPierdeInterruptor", "salida:cancelar"},
            {"pierde una casilla con Escape", "prueba#paginaPierdeCasilla", "paginaPierdeCasilla", "abrirPierdeCasilla", "salida:escape"},
            {"pierde un número con Cancelar", "prueba#paginaPierdeNumero", "paginaPierdeNumero", "abrirPierdeNumero", "salida:cancelar"},
            {"pierde un día con Escape", "prueba#paginaPierdeDia", "paginaPierdeDia", "abrirPierdeDia", "salida:escape"},
            {"pierde un horario con Escape", "prueba#paginaPierdeTramo", "paginaPierdeTramo", "abrirPierdeTramo", "salida:escape"},
            {"pierde un segmento con Escape", "prueba#paginaPierdeSegmento", "paginaPierdeSegmento", "abrirPierdeSegmento",
             "salida:escape"},
            {"pierde un deslizador con Cancelar", "prueba#paginaPierdeDeslizador", "paginaPierdeDeslizador",
             "abrirPierdeDeslizador", "salida:cancelar"},
            {"una página cuyo estado de lista se pierde", "prueba#paginaPierdeFilas", "paginaPierdeFilas", "abrirPierdeFilas",
             "salida:escape"},
            {"pierde con Atrás", "prueba#paginaPierdeAtras", "paginaPierdeAtras", "abrirPierdeAtras", "salida:atras"},
            {"la pregunta abre con el foco en «Descartar»", "prueba#paginaPreguntaSinFoco", "paginaPreguntaSinFoco",
             "abrirPreguntaSinFoco", "pregunta"},
            {"tras «Seguir editando» el foco queda en «Atrás»", "prueba#paginaFocoTrasSeguir", "paginaFocoTrasSeguir",
             "abrirFocoTrasSeguir", "seguir:foco"},
            {"pregunta por un texto de blancos", "prueba#paginaPreguntaBlancos", "paginaPreguntaBlancos",
             "abrirPreguntaBlancos", "blancos"},
        };
        // This table spells out the screen's name instead of cutting it from the key, so the two
        // could differ in a row.
        for (const auto &f : unClic)
            QTest::newRow(f.fila) << conFalla(f.clave, Tipo::Pagina, f.muestra, {clic(QString::fromLatin1(f.abrir))})
                                  << QStringList{QString::fromLatin1(f.falla)};
        // A notice reaches a dealership page as a link does: both open their
        // page over it.
        QTest::newRow("pierde con un aviso")
            << conFalla("prueba#paginaPierdeAviso", Tipo::Pagina, "paginaPierdeAviso", {clic(QStringLiteral("abrirPierdeAviso"))})
            << QStringList{QStringLiteral("salida:aviso"), QStringLiteral("salida:enlace")};
        QTest::newRow("pierde al cerrar sesión o cambiar de cuenta en «Cuentas»")
            << conFalla("prueba#paginaPierdeCuentas", Tipo::Pagina, "paginaPierdeCuentas",
                        {clic(QStringLiteral("abrirPierdeCuentas"))})
            << QStringList{QStringLiteral("salida:cuenta"), QStringLiteral("salida:sesion")};
        QTest::newRow("pierde al cerrar sesión en «Ajustes»")
            << conFalla("prueba#paginaPierdeAjustes", Tipo::Pagina, "paginaPierdeAjustes",
                        {clic(QStringLiteral("abrirPierdeAjustes"))})
            << QStringList{QStringLiteral("salida:ajustes")};
        // The screen's own actions that change it with no field: each page
        // loses its change with Escape, found by the sweep itself.
        const struct
        {
            const char *fila;
            const char *clave;
            const char *abrir;
        } acciones[] = {
            {"pierde una fila quitada con su «×»", "prueba#paginaPierdeQuitada", "abrirPierdeQuitada"},
            {"pierde una fila movida desde su menú", "prueba#paginaPierdeMovida", "abrirPierdeMovida"},
            {"pierde una fila agregada con Enter", "prueba#paginaPierdeConEnter", "abrirPierdeConEnter"},
            {"pierde una foto elegida en el selector", "prueba#paginaPierdeFoto", "abrirPierdeFoto"},
            {"pierde una elección hecha en otra página", "prueba#paginaPierdeEmpujada", "abrirPierdeEmpujada"},
        };
        // Here the name is again the key without its seven-character prefix, and one expected
        // fault, "salida:escape", serves the whole table.
        for (const auto &f : acciones)
            QTest::newRow(f.fila) << conFalla(f.clave, Tipo::Pagina, f.clave + 7, {clic(QString::fromLatin1(f.abrir))})
                                  << QStringList{QStringLiteral("salida:escape")};
    }
    void cadaFallaSeReporta()
    {
        QFETCH(barrido::Pantalla, pantalla);
        QFETCH(QStringList, fallas);
        // A new report for each row, so a fault found on one screen is not counted against the
        // next, though the window is the same.
        barrido::Informe informe;
        barrido::Informe::actual() = &informe;
        const auto alFinal = qScopeGuard([] { barrido::Informe::actual() = nullptr; });
        barrido::revisar(*m_barredor, pantalla);
        if (QTest::currentTestFailed())
            return;
        QStringList reportadas = informe.fallas.keys();
        QStringList detalles;
        for (auto it = informe.fallas.cbegin(); it != informe.fallas.cend(); ++it)
            detalles << it.key() + QStringLiteral(": ") + it.value();
        fallas.sort();
        // The message gives the expected names and then each reported one with its detail, so a
        // failing row shows what the sweep saw without another run.
        QVERIFY2(reportadas == fallas, qPrintable(QStringLiteral("se esperaba %1; el barrido reportó: %2")
                                                      .arg(fallas.join(QStringLiteral(", ")),
                                                           detalles.join(QStringLiteral(" | ")))));
    }

    // Each kind of change alone, beside a note the page follows; and the
    // focus after an action on a row.
    void cadaCambioSoloSeReporta_data()
    {
        QTest::addColumn<barrido::Pantalla>("pantalla");
        QTest::addColumn<QStringList>("fallas");
        const struct
        {
            const char *fila;
            const char *clave;
            const char *abrir;
            const char *falla;
        } solos[] = {
            {"pierde una foto sola en un formulario con texto", "prueba#paginaSoloFoto", "abrirSoloFoto", "solo:foto"},
            {"pierde un deslizador solo", "prueba#paginaSoloDeslizador", "abrirSoloDeslizador", "solo:deslizador"},
            {"pierde una foto movida sola, con la cuenta igual", "prueba#paginaSoloFotoMovida", "abrirSoloFotoMovida",
             "solo:fila-movida"},
            {"tras quitar una fila el foco no queda en la siguiente", "prueba#paginaFocoFila", "abrirFocoFila", "fila:foco"},
            // Photos that are rows only once chosen: moved alone over two
            // chosen, a way out that puts them back in the order chosen is
            // found; all at once a removal follows the move and hides it.
            {"salir deshace el orden de las fotos elegidas", "prueba#paginaFotosReordenadas", "abrirFotosReordenadas",
             "solo:fila-movida"},
            {"las fotos elegidas, movidas y quitadas, se conservan", "prueba#paginaFotosEnOrden", "abrirFotosEnOrden", nullptr},
        };
        // A null `falla` stands for a screen that must be reported nothing and becomes an empty
        // list, as with "prueba#paginaFotosEnOrden". It is tested first because a fault's name
        // built from null would be an empty text in the list, not an empty list.
        for (const auto &f : solos)
            QTest::newRow(f.fila) << conFalla(f.clave, barrido::Tipo::Pagina, f.clave + 7, {barrido::clic(QString::fromLatin1(f.abrir))})
                                  << (f.falla ? QStringList{QString::fromLatin1(f.falla)} : QStringList{});
    }
    void cadaCambioSoloSeReporta()
    {
        QFETCH(barrido::Pantalla, pantalla);
        QFETCH(QStringList, fallas);
        reportaExactamente(*m_barredor, pantalla, fallas);
    }

    // A photo chosen from files whose reading has not ended is the form's:
    // a form whose "Guardar" writes the photos read so far and closes drops
    // it; one whose "Guardar" waits for it keeps it, and is reported nothing.
    void fotoLeyendoseSeReporta_data()
    {
        QTest::addColumn<barrido::Pantalla>("pantalla");
        QTest::addColumn<QStringList>("fallas");
        QTest::newRow("«Guardar» deja la foto que se está leyendo")
            << conFalla("prueba#dialogoGuardaSinLeer", barrido::Tipo::Dialogo, "dialogoGuardaSinLeer",
                        {barrido::clic(QStringLiteral("abrirGuardaSinLeer"))})
            << QStringList{QStringLiteral("foto:leyendo")};
        // The counterpart of the row above: with an empty list, a check that reported every dialog
        // with a photo being read would fail here.
        QTest::newRow("«Guardar» espera la foto que se está leyendo")
            << conFalla("prueba#dialogoEsperaLectura", barrido::Tipo::Dialogo, "dialogoEsperaLectura",
                        {barrido::clic(QStringLiteral("abrirEsperaLectura"))})
            << QStringList{};
    }
    void fotoLeyendoseSeReporta()
    {
        QFETCH(barrido::Pantalla, pantalla);
        QFETCH(QStringList, fallas);
        reportaExactamente(*m_barredor, pantalla, fallas);
    }

    // A sheet whose request is refused once it was closed.
    void fallaTardiaSeReporta_data()
    {
        QTest::addColumn<barrido::Pantalla>("pantalla");
        QTest::addColumn<QStringList>("fallas");
        QTest::newRow("el rechazo tras cerrar la hoja no se muestra")
            << conEnvioFallido("prueba#hojaPierdeRechazo", "hojaPierdeRechazo", "abrirPierdeRechazo")
            << QStringList{QStringLiteral("envio:tardio")};
        QTest::newRow("«Cancelar» no responde mientras envía")
            << conEnvioFallido("prueba#hojaCancelarMuerto", "hojaCancelarMuerto", "abrirCancelarMuerto")
            << QStringList{QStringLiteral("envio:cancelar")};
        // The screen has the same name as in the row before but is opened by another button. The
        // keys differ so that the two rows stay apart.
        QTest::newRow("«Cancelar» se apaga mientras envía")
            << conEnvioFallido("prueba#hojaCancelarApagado", "hojaCancelarMuerto", "abrirCancelarApagado")
            << QStringList{QStringLiteral("envio:cancelar")};
        // conEnvioFallido makes a sheet, so the type is changed on this copy before it goes into
        // the row; the data table keeps what it is given at that moment.
        barrido::Pantalla pagina = conEnvioFallido("prueba#paginaPierdeRechazo", "paginaPierdeRechazo", "abrirPaginaPierdeRechazo");
        pagina.tipo = barrido::Tipo::Pagina;
        QTest::newRow("el rechazo tras dejar una página no se muestra") << pagina << QStringList{QStringLiteral("envio:tardio")};
        // No fault is expected: the sheet's refusal is shown as it should be, which holds the
        // sweep to reporting nothing on a screen that sends properly.
        QTest::newRow("una hoja que envía como las del programa")
            << conEnvioFallido("prueba#hojaNotaConAviso", "hojaNotaConAviso", "abrirNotaConAviso") << QStringList{};
        QTest::newRow("el rechazo lo decide un modelo de vista que el motor recogió")
            << conEnvioFallido("prueba#hojaDecideModelo", "hojaDecideModelo", "abrirDecideModelo")
            << QStringList{QStringLiteral("envio:tardio")};
        QTest::newRow("«Reabrir» no devuelve el interruptor enviado")
            << conEnvioFallido("prueba#hojaReabreSinUrgente", "hojaReabreSinUrgente", "abrirReabreSinUrgente")
            << QStringList{QStringLiteral("envio:tardio")};
        // Left only by its "Cancelar": "Cuentas" is never reached while it sends.
        QTest::newRow("Escape no la deja mientras envía")
            << conEnvioFallido("prueba#hojaEscapeMuerto", "hojaEscapeMuerto", "abrirEscapeMuerto")
            << QStringList{QStringLiteral("envio:tardio")};
    }
    void fallaTardiaSeReporta()
    {
        QFETCH(barrido::Pantalla, pantalla);
        QFETCH(QStringList, fallas);
        reportaExactamente(*m_barredor, pantalla, fallas);
    }

    // The workshop's ways out, on its own window.
    void fallaDelTallerSeReporta_data()
    {
        QTest::addColumn<barrido::Pantalla>("pantalla");
        QTest::addColumn<QStringList>("fallas");
        QTest::newRow("pierde al cambiar de pestaña")
            << enElTaller("prueba#paginaPierdePestana", "paginaPierdePestana") << QStringList{QStringLiteral("salida:pestana")};
    }
    void fallaDelTallerSeReporta()
    {
        QFETCH(barrido::Pantalla, pantalla);
        QFETCH(QStringList, fallas);
        // One program window at a time: the dealership's again after it.
        m_barredor.reset();
        // Set before the workshop's window is made, so the dealership's returns however this test
        // ends. The workshop's is closed first, since making the other one before that would leave
        // two program windows open.
        const auto alFinal = qScopeGuard([this] {
            m_taller.reset();
            m_barredor = std::make_unique<barrido::Barredor>(barrido::Modulo::Agencia);
        });
        m_taller = std::make_unique<barrido::Barredor>(barrido::Modulo::Taller);
        reportaExactamente(*m_taller, pantalla, fallas);
    }

    // The planted confirmations write their files as the program would.
    void initTestCase() { qputenv("QML_XHR_ALLOW_FILE_WRITE", "1"); }
    // Closes what is still open at the end of the run. m_taller is normally empty by then, as its
    // test clears it, and resetting an empty pointer does nothing.
    void cleanupTestCase()
    {
        m_barredor.reset();
        m_taller.reset();
    }

private:
    // Made together with the test object and kept across tests, so the program is not started
    // again for each row. It is empty only while the workshop's test runs and after the final
    // cleanup.
    std::unique_ptr<barrido::Barredor> m_barredor = std::make_unique<barrido::Barredor>(barrido::Modulo::Agencia);
    // Holds a window only during the workshop's test.
    std::unique_ptr<barrido::Barredor> m_taller;
};

VELOCARA_TEST_MAIN(BarridoAutoprueba)

} // namespace tst_barrido_autoprueba

#include "tst_barrido_autoprueba.moc"
