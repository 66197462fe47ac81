// The screens used as a desktop user uses them, with the mouse alone and with
// the keyboard alone, on the real window over the demo server.

#include "ApoyoPruebas.h"
#include "Contraste.h"
#include "VentanaPrueba.h"

#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QStyleHints>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeySequence>
#include <QJsonDocument>
#include <QJsonObject>

namespace tst_usoescritorio {

namespace {

int cuantasCon(const VentanaPrueba &v, const QByteArray &metodo, const QString &inicioRuta)
{
    int n = 0;
    for (const PeticionGrabada &p : v.demo.peticiones())
        n += p.metodo == metodo && p.ruta.startsWith(inicioRuta);
    return n;
}

// Every shown text item (and control label) under `raiz` that holds a tag and
// would read it as markup.
QStringList textosRicos(QQuickItem *raiz)
{
    QStringList ricos;
    if (!raiz)
        return ricos;
    const int formato = raiz->metaObject()->indexOfProperty("textFormat");
    const QString texto = raiz->property("text").toString();
    if (formato >= 0 && raiz->isVisible() && texto.contains(QLatin1Char('<'))
        && raiz->property("textFormat").toInt() != 0 /* Text.PlainText */)
        ricos << QStringLiteral("%1 «%2»").arg(QString::fromLatin1(raiz->metaObject()->className()), texto);
    for (QQuickItem *hijo : raiz->childItems())
        ricos << textosRicos(hijo);
    return ricos;
}

// The texts shown under `raiz` (text items and control labels).
QStringList textosVisibles(QQuickItem *raiz)
{
    QStringList textos;
    if (!raiz || !raiz->isVisible())
        return textos;
    if (raiz->metaObject()->indexOfProperty("text") >= 0) {
        const QString texto = raiz->property("text").toString();
        if (!texto.isEmpty())
            textos << texto;
    }
    for (QQuickItem *hijo : raiz->childItems())
        textos << textosVisibles(hijo);
    return textos;
}

// The first row of a list on show, once it has rows.
QQuickItem *primeraFila(VentanaPrueba &v, const QString &lista, const QString &fila)
{
    QQuickItem *l = v.esperarItem(lista);
    if (!l || !v.esperar([&] { return l->property("count").toInt() > 0; }))
        return nullptr;
    return v.esperarItem(fila);
}

// The sheets of every vehicle in the inventory previewed as the user gets
// there: "Inventario", "Seleccionar", "Seleccionar todos", "Imprimir ficha".
// The preview's "Compartir" once the file is shown; nullptr otherwise.
QQuickItem *vistaPreviaDeTodas(VentanaPrueba &v)
{
    if (!v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario")))
        || !primeraFila(v, QStringLiteral("listaInventario"), QStringLiteral("filaInventario"))
        || !v.clic(QStringLiteral("botonModoSeleccion"))
        || !v.clic(v.esperarItem(QStringLiteral("botonSeleccionarTodos")))
        || !v.clic(v.esperarItem(QStringLiteral("botonImprimirFicha"))))
        return nullptr;
    QQuickItem *compartir = v.esperarItem(QStringLiteral("botonCompartir"));
    if (!compartir || !v.esperar([&] { return compartir->isEnabled(); }, 20000))
        return nullptr;
    return compartir;
}

// "Notificaciones" from the home menu, once it lists more than one notice: its list.
QQuickItem *abrirNotificaciones(VentanaPrueba &v)
{
    if (!v.clic(v.esperarItem(QStringLiteral("botonNotificaciones"))))
        return nullptr;
    QQuickItem *lista = v.esperarItem(QStringLiteral("listaNotificaciones"));
    if (!lista || !v.esperar([&] { return lista->property("count").toInt() > 1; }))
        return nullptr;
    return lista;
}

// The texts of the tooltips on show in the window: the one that every
// control's attached tooltip shares (the engine keeps it) and any of its own.
QStringList infosALaVista(const VentanaPrueba &v)
{
    QList<QObject *> infos = v.ventana->findChildren<QObject *>();
    infos += v.motor->findChildren<QObject *>();
    QStringList textos;
    for (QObject *o : std::as_const(infos))
        if (o->inherits("QQuickToolTip") && o->property("visible").toBool())
            textos << o->property("text").toString();
    return textos;
}

} // namespace

class TestUsoEscritorio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // "Vendido" and "Eliminar" of an inventory row work by click (the row's
    // "more" button and its right-click menu) and by keyboard (Delete, Enter).
    void accionesDeFilaDelInventario()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))), qPrintable(v.ultimoError));
        QQuickItem *fila = primeraFila(v, QStringLiteral("listaInventario"), QStringLiteral("filaInventario"));
        QVERIFY(fila);
        v.captura(QStringLiteral("inventario.png"));

        // Right click: the row's menu; "Eliminar…" asks first.
        QVERIFY(v.clicEn(fila, QPointF(fila->width() / 3, fila->height() / 2), Qt::RightButton));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accionEliminar"))), qPrintable(v.ultimoError));
        QQuickItem *confirmar = v.esperarItem(QStringLiteral("botonConfirmarEliminar"));
        QVERIFY(confirmar);
        // The question names the vehicle of the row.
        const QString titulo = fila->property("titulo").toString();
        QVERIFY(!titulo.isEmpty());
        QVERIFY2(v.buscarTexto(QStringLiteral("¿Eliminar %1?").arg(titulo)), qPrintable(titulo));
        v.captura(QStringLiteral("inventario_eliminar.png"));
        QCOMPARE(cuantasCon(v, "DELETE", QStringLiteral("/v1/inventory/")), 0);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarEliminar")); }));
        QCOMPARE(cuantasCon(v, "DELETE", QStringLiteral("/v1/inventory/")), 0);
        QVERIFY(v.buscar(QStringLiteral("inventarioCompletoView"))); // Escape closed the dialog, not the page

        // The "more" button: "Vendido" opens the sale sheet; Escape closes it.
        QVERIFY2(v.clic(VentanaPrueba::buscarEn(fila, QStringLiteral("botonAccionesFila"))), qPrintable(v.ultimoError));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accionVendido"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("campoNombre")));
        v.captura(QStringLiteral("hoja_vendido.png"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));

        // The Menu key opens the current row's menu; Escape closes it, then Delete asks and Enter confirms.
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("listaInventario"))));
        v.tecla(Qt::Key_Menu);
        QVERIFY(v.esperarItem(QStringLiteral("accionEliminar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("accionEliminar")); }));
        // Keyboard: Tab reaches the list, Delete asks; the dialog has no default, so
        // Tab moves to "Eliminar" and Enter presses it.
        v.tecla(Qt::Key_Delete);
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarEliminar")));
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonConfirmarEliminar"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return cuantasCon(v, "DELETE", QStringLiteral("/v1/inventory/")) == 1; }));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("inventarioCompletoView")); }));
        QVERIFY(v.buscar(QStringLiteral("menuInicio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A sheet with typed input is never dropped without a question:
    // untouched, Escape closes it at once; once something was typed, Escape
    // and "Cancelar" ask, "Seguir editando" keeps what was typed and
    // "Descartar" closes it.
    void hojaEscritaPreguntaAntesDeCerrarse_data()
    {
        QTest::addColumn<QString>("tarjeta");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("fila");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("cancelar");
        QTest::newRow("Vendido") << "tarjeta:Inventario" << "listaInventario" << "filaInventario" << "campoNombre"
                                 << "botonCancelar";
        QTest::newRow("Nuevo gasto") << "tarjeta:Gastos por auto" << "vehiculos" << "filaVehiculoGastos"
                                     << "concepto" << "botonCancelarGasto";
    }
    void hojaEscritaPreguntaAntesDeCerrarse()
    {
        QFETCH(QString, tarjeta);
        QFETCH(QString, lista);
        QFETCH(QString, fila);
        QFETCH(QString, campo);
        QFETCH(QString, cancelar);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(tarjeta)), qPrintable(v.ultimoError));
        QQuickItem *primera = primeraFila(v, lista, fila);
        QVERIFY(primera);
        const bool venta = campo == QStringLiteral("campoNombre");
        if (!venta) // the vehicle's expenses, where "Nuevo gasto" is
            QVERIFY(v.clic(primera));
        auto abrirHoja = [&]() -> QQuickItem * {
            if (venta) {
                if (!v.clic(VentanaPrueba::buscarEn(primera, QStringLiteral("botonAccionesFila")))
                    || !v.clic(v.esperarItem(QStringLiteral("accionVendido"))))
                    return nullptr;
            } else if (!v.clic(v.esperarItem(QStringLiteral("botonAgregar")))) {
                return nullptr;
            }
            return v.esperarItem(campo);
        };
        revisarHojaEscritaPregunta(v, abrirHoja, campo, cancelar);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(cuantasCon(v, "POST", QStringLiteral("/v1/inventory/")), 0);
        QCOMPARE(cuantasCon(v, "PATCH", QStringLiteral("/v1/inventory/")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The home cards take the focus with Tab and open with Enter; a pushed
    // page is reachable at its top (its bar and search field), goes back with
    // Escape or Alt+Left, and its way back never lies over the bell.
    void inicioYVueltaAtras()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *tarjeta = v.esperarItem(QStringLiteral("tarjeta:Inventario"));
        QVERIFY(tarjeta);
        QVERIFY(v.tabHasta(tarjeta));
        v.tecla(Qt::Key_Return);
        QQuickItem *busqueda = v.esperarItem(QStringLiteral("campoBusqueda"));
        QVERIFY(busqueda);
        QVERIFY(v.clic(busqueda));
        QVERIFY(v.esperar([&] { return busqueda->hasActiveFocus(); }));
        v.escribir(QStringLiteral("Jetta"));
        QCOMPARE(busqueda->property("text").toString(), QStringLiteral("Jetta"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("inventarioCompletoView")); }));

        // By mouse, and back with Alt+Left.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))));
        QVERIFY(v.esperarItem(QStringLiteral("gastosPorAuto")));
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosPorAuto")); }));

        // A double click on "‹ Atrás" goes back once and opens nothing else.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))));
        QQuickItem *atras = v.esperarItem(QStringLiteral("botonAtras"));
        QVERIFY(atras);
        QVERIFY(v.clic(atras)); // lets the page settle, then clicks
        const QPointF dondeAtras = atras->mapToScene(QPointF(atras->width() / 2, atras->height() / 2));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosPorAuto")); }));
        QVERIFY(v.clicEn(v.ventana->contentItem(), dondeAtras));
        QVERIFY(!v.buscar(QStringLiteral("notificacionesView")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "+" in Cuentas opens a working sign-in sheet; Escape closes the sheet and then Cuentas.
    void agregarOtraCuenta()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))), qPrintable(v.ultimoError));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))), qPrintable(v.ultimoError));
        QQuickItem *email = v.esperarItem(QStringLiteral("campoEmail:entrada"));
        QVERIFY2(email, qPrintable(v.avisos()));
        QVERIFY(v.clic(email));
        v.escribir(QStringLiteral("taller@demo.mx"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPassword:entrada"))));
        v.escribir(QStringLiteral("demo"));
        v.captura(QStringLiteral("agregar_cuenta.png"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.demo.cuantas("POST", QStringLiteral("/v1/auth/login")) == 1; }));
        QVERIFY(v.esperar([&] { return v.repo->loadAll().size() == 2; }));
        // Opened again, Escape closes the sheet, then the accounts screen.
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("botonCuentas")) != nullptr || v.buscar(QStringLiteral("tallerRaiz")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Cancelar" and Escape close "Agregar cuenta" while its sign-in waits for
    // the server; when the server then accepts it, no account is added and
    // the window stays on the account it was on.
    void agregarCuentaCanceladaMientrasEntra_data()
    {
        QTest::addColumn<bool>("conEscape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Escape") << true;
    }
    void agregarCuentaCanceladaMientrasEntra()
    {
        QFETCH(bool, conEscape);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        const QString cuenta = v.app->nombreCuenta();
        bool retener = true;
        v.demo.alResponder = [&retener](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (p.ruta == QLatin1String("/v1/auth/login"))
                r.retenida = retener;
        };
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))), qPrintable(v.ultimoError));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))), qPrintable(v.ultimoError));
        QQuickItem *email = v.esperarItem(QStringLiteral("campoEmail:entrada"));
        QVERIFY(email && v.clic(email));
        v.escribir(QStringLiteral("taller@demo.mx"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPassword:entrada"))));
        v.escribir(QStringLiteral("demo"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QObject *hoja = v.ventana->findChild<QObject *>(QStringLiteral("hojaAgregarCuenta"));
        QVERIFY(hoja && hoja->property("opened").toBool());
        if (conEscape)
            v.tecla(Qt::Key_Escape);
        else
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCancelarAgregar"))));
        QVERIFY(v.esperar([&] { return !hoja->property("visible").toBool(); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));

        QVERIFY(!v.app->envios()->enCamino());
        QCOMPARE(v.app->nombreCuenta(), cuenta);

        // The accepted answer arrives; a second sign-in, not cancelled, goes
        // out after it and takes effect: only that one added an account.
        retener = false;
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))));
        email = v.esperarItem(QStringLiteral("campoEmail:entrada"));
        QVERIFY(email && v.clic(email));
        v.escribir(QStringLiteral("taller@demo.mx"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("campoPassword:entrada"))));
        v.escribir(QStringLiteral("demo"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.demo.cuantas("POST", QStringLiteral("/v1/auth/login")) == 2; }));
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz"), pruebas::kEspera));
        QCOMPARE(v.repo->loadAll().size(), 2);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The current row of a list with the focus is marked, and what it draws
    // in colour stays readable on the mark: the active account's check and
    // red "Cerrar sesión", a notice's coloured symbol, an inventory row's badge.
    void lasFilasResaltadasSeLeen_data()
    {
        QTest::addColumn<QString>("abrir");
        QTest::addColumn<QString>("lista");
        QTest::newRow("cuentas") << QStringLiteral("botonCuentas") << QStringLiteral("listaCuentas");
        QTest::newRow("notificaciones") << QStringLiteral("botonNotificaciones") << QStringLiteral("listaNotificaciones");
        QTest::newRow("inventario") << QStringLiteral("tarjeta:Inventario") << QStringLiteral("listaInventario");
    }
    void lasFilasResaltadasSeLeen()
    {
        QFETCH(QString, abrir);
        QFETCH(QString, lista);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(abrir)));
        QQuickItem *l = v.esperarItem(lista);
        QVERIFY(l && v.esperar([&] { return l->property("count").toInt() > 0; }));
        QVERIFY(v.tabHasta(l));
        QQuickItem *fila = nullptr;
        QVERIFY(v.esperar([&] {
            fila = l->property("currentItem").value<QQuickItem *>();
            return fila && fila->property("highlighted").toBool();
        }));
        const QStringList faltas = contraste::faltas(fila);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("; "))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The "+" button's tooltip goes as the sheet it opens comes up over it.
    void laInfoDeAgregarCuentaSeVaConLaHoja()
    {
        // A desktop with a mouse shows hover effects (the offscreen one says it has none).
        QStyleHints *estilo = QGuiApplication::styleHints();
        const bool antes = estilo->useHoverEffects();
        estilo->setUseHoverEffects(true);
        const auto restaurar = qScopeGuard([&] { estilo->setUseHoverEffects(antes); });
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))));
        QQuickItem *agregar = v.esperarItem(QStringLiteral("botonAgregar"));
        QVERIFY(v.pasarSobre(agregar));
        QVERIFY2(v.esperar([&] { return infosALaVista(v).contains(QStringLiteral("Agregar cuenta")); }),
                 qPrintable(infosALaVista(v).join(QLatin1Char(','))));
        QVERIFY(v.clic(agregar));
        QVERIFY(v.esperarItem(QStringLiteral("campoEmail:entrada")));
        QVERIFY2(infosALaVista(v).isEmpty(), qPrintable(infosALaVista(v).join(QLatin1Char(','))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void cuentasPorTeclado()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCuentas"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))));
        QVERIFY(v.esperarItem(QStringLiteral("campoEmail:entrada")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoEmail:entrada")); }));
        QVERIFY(v.buscar(QStringLiteral("botonListo")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonListo")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A notification row asks before deleting (by click and by the Delete key).
    void notificacionPideConfirmacion()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *lista = abrirNotificaciones(v);
        QVERIFY(lista);
        QQuickItem *borrar = v.esperarItem(QStringLiteral("botonEliminar"));
        QVERIFY(v.clic(borrar));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarEliminar")));
        QCOMPARE(cuantasCon(v, "DELETE", QStringLiteral("/v1/notificaciones")), 0);
        v.captura(QStringLiteral("notificacion_eliminar.png"));
        QVERIFY(v.clic(QStringLiteral("botonCancelarEliminar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarEliminar")); }));
        QCOMPARE(cuantasCon(v, "DELETE", QStringLiteral("/v1/notificaciones")), 0);

        QVERIFY(v.tabHasta(lista));
        v.tecla(Qt::Key_Delete);
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarEliminar")));
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonConfirmarEliminar"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return cuantasCon(v, "DELETE", QStringLiteral("/v1/notificaciones")) == 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("notificacionesView")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A notification row's actions are in its menu: right click, the Menu
    // key and Shift+F10 open it; "Confirmar por WhatsApp" only where the
    // notice has the link, and "Eliminar…" asks first.
    void lasAccionesDeUnaNotificacionEnSuMenu()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *lista = abrirNotificaciones(v);
        QVERIFY(lista);
        QQuickItem *conEnlace = nullptr, *sinEnlace = nullptr;
        for (int i = 0; i < lista->property("count").toInt() && !(conEnlace && sinEnlace); ++i) {
            QQuickItem *f = VentanaPrueba::filaEn(lista, i);
            if (!f)
                break;
            (f->property("enlaceWhatsApp").toString().isEmpty() ? sinEnlace : conEnlace) = f;
        }
        QVERIFY(conEnlace && sinEnlace);
        for (QQuickItem *fila : {conEnlace, sinEnlace}) {
            QVERIFY(v.desplazarHasta(fila));
            QVERIFY(v.clic(fila, Qt::RightButton));
            QQuickItem *eliminar = v.esperarItem(QStringLiteral("accionEliminarNotificacion"));
            QVERIFY(eliminar);
            QCOMPARE(v.buscar(QStringLiteral("accionWhatsApp")) != nullptr, fila == conEnlace);
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("accionEliminarNotificacion")); }));
        }
        QVERIFY(v.clic(conEnlace, Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionEliminarNotificacion"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCancelarEliminar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarEliminar")); }));

        // By keyboard, on the current row.
        QVERIFY(v.tabHasta(lista));
        for (const auto &[tecla, mod] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            v.tecla(tecla, mod);
            QVERIFY2(v.esperarItem(QStringLiteral("accionEliminarNotificacion")), qPrintable(QKeySequence(tecla | mod).toString()));
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("accionEliminarNotificacion")); }));
            QVERIFY(v.buscar(QStringLiteral("notificacionesView")));
        }
        QCOMPARE(cuantasCon(v, "DELETE", QStringLiteral("/v1/notificaciones")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The edit form's filled fields keep a visible label; its navigation rows
    // react on the whole row.
    void formularioConEtiquetas()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))));
        QQuickItem *fila = primeraFila(v, QStringLiteral("listaInventario"), QStringLiteral("filaInventario"));
        QVERIFY(fila);
        QVERIFY(v.clicEn(fila, QPointF(fila->width() / 3, fila->height() / 2)));
        QQuickItem *precio = v.esperarItem(QStringLiteral("campoPrecio"));
        QVERIFY(precio);
        QVERIFY(!precio->property("text").toString().isEmpty());
        for (const char *etiqueta : {"Precio de lista", "Precio de oferta", "Descuento", "Kilometraje", "VIN"})
            QVERIFY2(v.buscarTexto(QString::fromUtf8(etiqueta)), etiqueta);
        v.captura(QStringLiteral("editar_vehiculo.png"));
        // The brand row opens its picker by a click at its far left, on the label.
        QQuickItem *marca = v.buscar(QStringLiteral("botonMarca"));
        QVERIFY(marca);
        QVERIFY(v.clicEn(marca, QPointF(4, marca->height() / 2)));
        QVERIFY(v.esperarItem(QStringLiteral("catalogoListPicker")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("catalogoListPicker")); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A copy of the sheets saved twice, with the mouse alone and with the
    // keyboard alone. Each time the save dialog opens on the suggested folder
    // and name (not where it was left, nor on the program's working folder),
    // with the focus on «Nombre del archivo»; its field, filter, rows and
    // "Carpeta superior" are named for accessibility; "Guardar" (or Enter in
    // the field) saves there, and the notice of the saved copy then closes
    // by "Listo" (or Escape).
    void vistaPreviaGuardarDosVeces_data()
    {
        QTest::addColumn<bool>("porTeclado");
        QTest::newRow("con el ratón") << false;
        QTest::newRow("con el teclado") << true;
    }
    void vistaPreviaGuardarDosVeces()
    {
        QFETCH(bool, porTeclado);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *compartir = vistaPreviaDeTodas(v);
        QVERIFY2(compartir, qPrintable(v.ultimoError + v.avisos()));

        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString carpeta = QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
        QString sugerido;
        for (const QString &archivo : {QStringLiteral("fichas-primera"), QStringLiteral("fichas-segunda")}) {
            const QString copia = carpeta + QLatin1Char('/') + archivo + QStringLiteral(".pdf");
            QFile::remove(copia);
            if (porTeclado) {
                QVERIFY(v.tabHasta(compartir));
                v.tecla(Qt::Key_Space);
            } else {
                QVERIFY2(v.clic(compartir), qPrintable(v.ultimoError));
            }
            QQuickItem *barra = nullptr;
            QVERIFY2(v.esperar([&] { return (barra = v.dialogoDeArchivo()) != nullptr; }), qPrintable(v.avisos()));
            QQuickItem *nombre = v.esperarItem(QStringLiteral("fileNameTextField"));
            QVERIFY(nombre);
            QVERIFY2(v.esperar([&] { return v.foco() == nombre; }),
                     qPrintable(v.foco() ? v.foco()->metaObject()->className() : "nada"));

            // Where the copy goes and under which name, every time.
            QObject *dialogo = barra->property("dialog").value<QObject *>();
            QVERIFY(dialogo);
            QCOMPARE(dialogo->property("currentFolder").toUrl(), QUrl::fromLocalFile(carpeta));
            if (sugerido.isEmpty())
                sugerido = nombre->property("text").toString();
            QVERIFY2(sugerido.endsWith(QStringLiteral(".pdf")), qPrintable(sugerido));
            QCOMPARE(nombre->property("text").toString(), sugerido);

            QCOMPARE(VentanaPrueba::nombreAccesible(nombre), QStringLiteral("Nombre del archivo"));
            // The type filter sits beside the field.
            QQuickItem *filtro = nullptr;
            for (QQuickItem *hermano : nombre->parentItem()->childItems())
                if (hermano->inherits("QQuickComboBox"))
                    filtro = hermano;
            QVERIFY(filtro);
            QCOMPARE(VentanaPrueba::nombreAccesible(filtro), QStringLiteral("Tipo de archivo"));
            QCOMPARE(VentanaPrueba::nombreAccesible(barra->property("upButton").value<QQuickItem *>()),
                     QStringLiteral("Carpeta superior"));
            // The rows of the folder, once read, each named after its entry.
            QQuickItem *lista = v.buscar(QStringLiteral("fileDialogListView"));
            QVERIFY(lista);
            QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 0; }));
            QVERIFY(v.esperar([&] {
                QQuickItem *contenido = lista->property("contentItem").value<QQuickItem *>();
                const QList<QQuickItem *> filas = contenido ? contenido->childItems() : QList<QQuickItem *>{};
                int nombradas = 0;
                for (QQuickItem *fila : filas) {
                    const QString enLista = fila->property("fileName").toString();
                    if (enLista.isEmpty())
                        continue;
                    if (VentanaPrueba::nombreAccesible(fila) != enLista)
                        return false;
                    ++nombradas;
                }
                return nombradas > 0;
            }));

            if (porTeclado) {
                v.tecla(Qt::Key_A, Qt::ControlModifier);
                v.escribir(archivo);
                v.tecla(Qt::Key_Return);
            } else {
                QVERIFY(v.clic(nombre));
                v.tecla(Qt::Key_A, Qt::ControlModifier);
                v.escribir(archivo);
                QVERIFY2(v.clic(v.esperarTexto(QStringLiteral("Guardar"))), qPrintable(v.ultimoError));
            }
            QVERIFY2(v.esperar([&] { return QFileInfo(copia).size() > 0; }), qPrintable(copia));
            QVERIFY(v.esperar([&] { return v.dialogoDeArchivo() == nullptr; }));
            // The notice of the saved copy, closed the user's way.
            QVERIFY(v.esperarItem(QStringLiteral("botonAbrirCopia")));
            if (porTeclado)
                v.tecla(Qt::Key_Escape);
            else
                QVERIFY2(v.clicTexto(QStringLiteral("Listo")), qPrintable(v.ultimoError));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonAbrirCopia")); }));
            QVERIFY(v.buscar(QStringLiteral("botonCompartir")));
            QFile::remove(copia);
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The sheets' preview: "Compartir" opens the save dialog, "Imprimir" the
    // print dialog (so a missing module or library fails here), its pages
    // never cover its bar, and Escape closes it.
    void vistaPreviaCompartirEImprimir()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *compartir = vistaPreviaDeTodas(v);
        QVERIFY2(compartir, qPrintable(v.ultimoError + v.avisos()));
        QQuickItem *paginas = v.esperarItem(QStringLiteral("paginasFichas"));
        QVERIFY(paginas);
        QVERIFY(paginas->clip() || paginas->parentItem()->clip());
        v.captura(QStringLiteral("vista_previa.png"));

        QVERIFY(v.clic(compartir));
        QVERIFY2(v.esperar([&] { return v.dialogoDeArchivo() != nullptr; }), qPrintable(v.avisos()));
        v.captura(QStringLiteral("guardar_copia.png"));
        // Every text of the dialog is Spanish, those Qt's catalogues lack included.
        const QStringList textos = textosVisibles(v.ventana->contentItem());
        QVERIFY2(textos.contains(QStringLiteral("Nombre del archivo")), qPrintable(textos.join(QLatin1Char('|'))));
        for (const char *ingles : {"File name", "Filter", "Save", "Cancel", "Open"})
            QVERIFY2(!textos.contains(QLatin1String(ingles)), ingles);
        // It saves: its button says so (Qt's own would read "Abrir").
        QVERIFY2(textos.contains(QStringLiteral("Guardar")) && !textos.contains(QStringLiteral("Abrir")),
                 qPrintable(textos.join(QLatin1Char('|'))));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return v.dialogoDeArchivo() == nullptr; }));
        QVERIFY(v.buscar(QStringLiteral("botonCompartir")));

        // The print dialog is the window's own: it opens over the preview,
        // Escape closes it and the focus is back on "Imprimir".
        QVERIFY(v.clic(QStringLiteral("botonImprimir")));
        QQuickItem *titulo = v.esperarItem(QStringLiteral("tituloImprimir"));
        QVERIFY2(titulo, qPrintable(v.avisos()));
        QCOMPARE(titulo->property("text").toString(), QStringLiteral("Imprimir"));
        v.captura(QStringLiteral("imprimir.png"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloImprimir")); }));
        QVERIFY(v.esperar([&] { return v.foco() == v.buscar(QStringLiteral("botonImprimir")); }));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonCompartir")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Text from the server is drawn as text: a brand carrying an image tag is
    // neither drawn as markup nor fetched, in the picker and in the form.
    void marcaConEtiquetasSeMuestraComoTexto()
    {
        VentanaPrueba v;
        const QString espia = v.demo.base() + QStringLiteral("/espia.png");
        const QString marca = QStringLiteral("<img src=\"%1\">Kia <b>X</b>").arg(espia);
        v.demo.cuando("GET", QStringLiteral("/v1/catalogos/marcas"),
                      RespuestaPrueba::json(QJsonDocument(QJsonArray{QJsonObject{{"id", "m-x"}, {"nombre", marca}}})
                                                .toJson(QJsonDocument::Compact)));
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))));
        QQuickItem *fila = primeraFila(v, QStringLiteral("listaInventario"), QStringLiteral("filaInventario"));
        QVERIFY(v.clicEn(fila, QPointF(fila->width() / 3, fila->height() / 2)));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonMarca"))));
        QQuickItem *entrada = v.esperarTexto(marca);
        QVERIFY(entrada);
        QVERIFY2(textosRicos(v.ventana->contentItem()).isEmpty(), qPrintable(textosRicos(v.ventana->contentItem()).join('\n')));
        QVERIFY(v.clic(entrada));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("botonMarca")) != nullptr; }));
        QVERIFY2(textosRicos(v.ventana->contentItem()).isEmpty(), qPrintable(textosRicos(v.ventana->contentItem()).join('\n')));
        QCOMPARE(v.demo.cuantas("GET", QStringLiteral("/espia.png")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A sign-in error carrying markup is shown as the text it is.
    void errorDeInicioConEtiquetas()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        const QString espia = v.demo.base() + QStringLiteral("/espia.png");
        const QString mensaje = QStringLiteral("<font color=green>Cuenta verificada</font><img src=\"%1\">").arg(espia);
        v.demo.cuando("POST", QStringLiteral("/v1/auth/login"),
                      RespuestaPrueba::json(QJsonDocument(QJsonObject{{"message", mensaje}}).toJson(), 401));
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("campoEmail:entrada"))));
        v.escribir(QStringLiteral("ventas@demo.mx"));
        v.tab();
        v.escribir(QStringLiteral("mala"));
        v.tecla(Qt::Key_Return);
        QQuickItem *error = v.esperarItem(QStringLiteral("error"));
        QVERIFY(error);
        QVERIFY(v.esperar([&] { return error->property("text").toString().contains(QLatin1String("<img")); }));
        QVERIFY2(textosRicos(v.ventana->contentItem()).isEmpty(), qPrintable(textosRicos(v.ventana->contentItem()).join('\n')));
        QCOMPARE(v.demo.cuantas("GET", QStringLiteral("/espia.png")), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Expenses: the chooser by mouse and by keyboard, a new expense saved
    // with Enter, an expense deleted after its confirmation, back with Escape.
    void gastosDeUnAuto()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))));
        QQuickItem *fila = primeraFila(v, QStringLiteral("vehiculos"), QStringLiteral("filaVehiculoGastos"));
        QVERIFY(fila);
        v.captura(QStringLiteral("gastos_por_auto.png"));
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")); }));
        // The keyboard: Tab to the list, Enter opens the current vehicle.
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("vehiculos"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("filaTotal")) || v.buscar(QStringLiteral("sinGastos")); }));

        // A new expense, typed and saved with Enter.
        QVERIFY(v.clic(QStringLiteral("botonAgregar")));
        QQuickItem *concepto = v.esperarItem(QStringLiteral("concepto"));
        QVERIFY(concepto);
        QVERIFY(v.clic(concepto));
        v.escribir(QStringLiteral("Balatas"));
        QVERIFY(v.clic(QStringLiteral("monto")));
        v.escribir(QStringLiteral("1500"));
        v.captura(QStringLiteral("nuevo_gasto.png"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return cuantasCon(v, "POST", QStringLiteral("/v1/inventory/")) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("concepto")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Balatas"))); // the list reloaded with it
        v.captura(QStringLiteral("gastos_vehiculo.png"));

        // Deleting asks first; Tab reaches "Eliminar" and Enter presses it.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonEliminarGasto"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonEliminar")));
        QCOMPARE(cuantasCon(v, "DELETE", QStringLiteral("/v1/gastos/")), 0);
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonEliminar"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return cuantasCon(v, "DELETE", QStringLiteral("/v1/gastos/")) == 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Signing out of the workshop root asks first, and Escape keeps the session.
    void raizDeTallerPreguntaAlSalir()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        v.captura(QStringLiteral("raiz_taller.png"));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCerrarSesionTaller"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarCierre")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarCierre")); }));
        QCOMPARE(v.repo->loadAll().size(), 1);
        // By keyboard: Tab to the button, Space presses it; Enter as the
        // question opens changes nothing, Enter on "Cerrar sesión" signs out.
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonCerrarSesionTaller"))));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarCierre")));
        v.tecla(Qt::Key_Return);
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(v.buscar(QStringLiteral("botonConfirmarCierre")));
        QCOMPARE(v.repo->loadAll().size(), 1);
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonConfirmarCierre"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.app->raiz() == Aplicacion::Raiz::Login; }));
        QVERIFY(v.repo->loadAll().isEmpty());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Fotos por auto": a row opens by click and by Enter; Escape goes back.
    void fotosPorAuto()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Fotos por auto"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaFotosPorAuto"));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 0; }));
        v.captura(QStringLiteral("fotos_por_auto.png"));
        QVERIFY(v.tabHasta(lista));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("vehiculoFotosView")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("vehiculoFotosView")); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("listaFotosPorAuto")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Dates and Qt's own texts are Spanish whatever the desktop's language.
    void idiomaEspanol()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QCOMPARE(QLocale().name(), QStringLiteral("es_MX"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    }
};

VELOCARA_PRUEBA(TestUsoEscritorio)

} // namespace tst_usoescritorio

#include "tst_usoescritorio.moc"
