// The workshop account's window: the tab frame over the workshop's own store,
// driven by mouse and keyboard.

#include "AlmacenDemo.h"
#include "AlmacenTaller.h"
#include "Navegacion.h"
#include "ApoyoPruebas.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QColor>
#include <QDirIterator>
#include <QGuiApplication>
#include <QFile>
#include <QIcon>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QSqlQuery>

#include <cmath>

namespace tst_ventanataller {

namespace {
QString detalleDe(VentanaPrueba &v, const QString &pestana)
{
    QQuickItem *tab = v.buscar(pestana);
    QQuickItem *d = tab ? VentanaPrueba::buscarEn(tab, QStringLiteral("detallePendiente")) : nullptr;
    return d ? d->property("text").toString() : QString();
}
// WCAG contrast ratio between two colours (1 to 21).
double contraste(const QColor &a, const QColor &b)
{
    auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto lum = [&](const QColor &c) { return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF()); };
    double x = lum(a), y = lum(b);
    if (x < y)
        std::swap(x, y);
    return (x + 0.05) / (y + 0.05);
}

// Every shown descendant of `raiz` that inherits `clase`.
void juntarClase(QQuickItem *raiz, const char *clase, QList<QQuickItem *> &r)
{
    if (!raiz || !raiz->isVisible())
        return;
    if (raiz->inherits(clase))
        r.append(raiz);
    for (QQuickItem *hijo : raiz->childItems())
        juntarClase(hijo, clase, r);
}

// Whether the icon theme in use (or its fallback) has `nombre` as a
// scalable picture, which stays sharp at any size.
bool iconoEscalable(const QString &nombre)
{
    for (const QString &base : QIcon::themeSearchPaths())
        for (const QString &tema : {QIcon::themeName(), QIcon::fallbackThemeName()}) {
            QDirIterator it(base + QLatin1Char('/') + tema + QStringLiteral("/scalable"),
                            {nombre + QStringLiteral(".svg"), nombre + QStringLiteral(".svgz")}, QDir::Files,
                            QDirIterator::Subdirectories);
            if (!tema.isEmpty() && it.hasNext())
                return true;
        }
    return false;
}
} // namespace

class TstVentanaTaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // Every way out of a form with unsaved input (signing out, another tab,
    // Back, Escape, Ctrl+Q) asks in the same words, and those name what
    // changed: typed text, also on a hand-over that has photos and a
    // signature too. "Seguir editando" keeps the form.
    void preguntaNombraLoQueTieneElFormulario_data()
    {
        QTest::addColumn<QStringList>("pasos"); // clicked in turn to open the form
        QTest::addColumn<QString>("pagina");    // the form's page
        QTest::addColumn<QString>("campo");     // a text field of the form, typed into
        QTest::addColumn<QString>("otraPestana");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("pregunta");
        const QString soloTexto = QStringLiteral("Lo que escribiste se pierde.");
        const struct
        {
            const char *nombre;
            QStringList pasos;
            QString pagina, campo, otraPestana, pregunta;
        } formas[] = {
            {"proveedor", {"pestanaCompras", "botonProveedores", "botonNuevoProveedor"}, "paginaProveedorForma",
             "campoNombreProveedor:entrada",
             "pestanaAlmacen", soloTexto},
            {"compra", {"pestanaCompras", "botonNuevaCompra"}, "paginaCompra", "campoDescripcion:entrada", "pestanaAlmacen", soloTexto},
            {"entrega", {"filtro1", "filaOrden0", "botonEntregar"}, "entregaView", "campoKmSalida:entrada", "pestanaCompras", soloTexto},
        };
        for (const auto &f : formas)
            for (const char *salida : {"cerrarSesion", "otraPestana", "atras", "escape", "ctrlQ"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.nombre), QLatin1String(salida))))
                    << f.pasos << f.pagina << f.campo << f.otraPestana << QString::fromLatin1(salida) << f.pregunta;
    }
    void preguntaNombraLoQueTieneElFormulario()
    {
        QFETCH(QStringList, pasos);
        QFETCH(QString, pagina);
        QFETCH(QString, campo);
        QFETCH(QString, otraPestana);
        QFETCH(QString, salida);
        QFETCH(QString, pregunta);
        borrarAlmacenDemo();
        Varteko::Navegacion::shared().setPestana(Varteko::Navegacion::ordenes);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        for (const QString &paso : pasos) {
            QQuickItem *item = v.esperarItem(paso);
            QVERIFY2(item && (v.desplazarHasta(item) || v.tabHasta(item, 100)) && v.clic(item),
                     qPrintable(paso + QLatin1Char(' ') + v.ultimoError));
        }
        QQuickItem *entrada = v.esperarItem(campo);
        QVERIFY2(v.escribirEn(entrada, QStringLiteral("4")), qPrintable(v.ultimoError));
        if (salida == QLatin1String("cerrarSesion"))
            QVERIFY(v.clic(QStringLiteral("botonCerrarSesionTaller")));
        else if (salida == QLatin1String("otraPestana"))
            QVERIFY(v.clic(otraPestana));
        else if (salida == QLatin1String("atras"))
            QVERIFY(v.clic(VentanaPrueba::buscarEn(v.buscar(pagina), QStringLiteral("botonAtras"))));
        else if (salida == QLatin1String("escape"))
            v.tecla(Qt::Key_Escape);
        else
            v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperarItem(QStringLiteral("botonSeguirEditando")));
        const auto dichas = [&] {
            QList<QQuickItem *> r;
            VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
                return i->property("text").toString().endsWith(QStringLiteral(" se pierde."))
                    || i->property("text").toString().endsWith(QStringLiteral(" se pierden."));
            }, r);
            QStringList t;
            for (QQuickItem *i : r)
                t.append(i->property("text").toString());
            return t;
        };
        QCOMPARE(dichas(), QStringList{pregunta});
        QVERIFY(v.clic(QStringLiteral("botonSeguirEditando")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.buscar(campo));
        QVERIFY(v.buscar(QStringLiteral("tallerRaiz")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void pestanasConRatonYTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        // The demo workshop's store was filled with its sample orders (three
        // still in the workshop, one ready, one delivered), stock and team.
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.buscarTexto(QStringLiteral("En taller (3)")));
        // The appointments tab's badge: the web appointments still to confirm.
        QQuickItem *citas = v.buscar(QStringLiteral("pestanaCitas"));
        QVERIFY(citas);
        QVERIFY(v.esperar([&] { return citas->property("insignia").toInt() == 2; }));
        QVERIFY(VentanaPrueba::buscarEn(citas, QStringLiteral("insignia"))->isVisible());
        QVERIFY(!VentanaPrueba::buscarEn(v.buscar(QStringLiteral("pestanaOrdenes")), QStringLiteral("insignia")));

        // Mouse: the appointments tab.
        QVERIFY2(v.clic(citas), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Jorge Ramírez")));
        QVERIFY(!v.buscar(QStringLiteral("tabOrdenes")));
        v.captura(QStringLiteral("taller-citas"));

        // Keyboard: Tab to the stock tab and Enter.
        QQuickItem *almacen = v.buscar(QStringLiteral("pestanaAlmacen"));
        QVERIFY(v.tabHasta(almacen));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("listaArticulos")));
        // Ctrl+Tab moves on to the team.
        v.tecla(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(v.esperarItem(QStringLiteral("listaEquipo")));
        // Escape has nothing to close on the frame and leaves it as it is.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.buscar(QStringLiteral("tabEquipo")));

        // The notices tab shows the store's pending items.
        QVERIFY(v.clic(QStringLiteral("pestanaAvisos")));
        QVERIFY(v.esperar([&] {
            QQuickItem *c = v.buscar(QStringLiteral("contadorPendientes"));
            QQuickItem *n = c ? VentanaPrueba::buscarEn(c, QStringLiteral("valorContador")) : nullptr;
            return n && n->property("text").toInt() > 0;
        }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));

        // Signing out by mouse leaves the workshop (no other account: sign-in).
        QVERIFY(v.clic(QStringLiteral("botonCerrarSesionTaller")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarCierre"))));
        QVERIFY(v.esperar([&] { return v.app->raiz() == Aplicacion::Raiz::Login; }));
        QVERIFY(!v.buscar(QStringLiteral("tallerRaiz")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Every tab shows a symbol of the installed icon theme, drawn from a
    // scalable picture.
    void pestanasConIconoNitido()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        for (const char *pestana : {"pestanaOrdenes", "pestanaCitas", "pestanaAvisos", "pestanaCompras", "pestanaAlmacen",
                                    "pestanaEquipo"}) {
            QQuickItem *tab = v.buscar(QString::fromLatin1(pestana));
            QVERIFY2(tab, pestana);
            const QString nombre = QQmlProperty::read(tab, QStringLiteral("icon.name")).toString();
            QVERIFY2(QIcon::hasThemeIcon(nombre), qPrintable(QString::fromLatin1(pestana) + QLatin1Char(' ') + nombre));
            QVERIFY2(iconoEscalable(nombre), qPrintable(QString::fromLatin1(pestana) + QLatin1Char(' ') + nombre));
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Actualizar" shows that it did something: it says when it finished,
    // by its button as by F5.
    void actualizarDaSenal_data()
    {
        QTest::addColumn<bool>("conTecla");
        QTest::newRow("botón") << false;
        QTest::newRow("F5") << true;
    }

    void actualizarDaSenal()
    {
        QFETCH(bool, conTecla);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("botonActualizar"))->isEnabled(); }));
        QVERIFY(!v.buscar(QStringLiteral("actualizadoTaller")));
        if (conTecla)
            v.tecla(Qt::Key_F5);
        else
            QVERIFY(v.clic(QStringLiteral("botonActualizar")));
        QQuickItem *hecho = v.esperarItem(QStringLiteral("actualizadoTaller"));
        QVERIFY(hecho);
        QVERIFY2(hecho->property("text").toString().startsWith(QStringLiteral("Actualizado a las ")),
                 qPrintable(hecho->property("text").toString()));
        QVERIFY(v.buscar(QStringLiteral("botonActualizar"))->isEnabled());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Ajustes": the scroll bar covers no field, and a switch's on and off
    // states are told apart at a glance (colour and knob).
    void ajustesLegibles()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("botonAjustesTaller"))->isEnabled(); }));
        QVERIFY(v.clic(QStringLiteral("botonAjustesTaller")));
        QQuickItem *desplazable = v.esperarItem(QStringLiteral("desplazableAjustes"));
        QVERIFY(desplazable);
        QList<QQuickItem *> barras;
        juntarClase(desplazable, "QQuickScrollBar", barras);
        QQuickItem *barra = nullptr;
        for (QQuickItem *b : std::as_const(barras))
            if (b->property("orientation").toInt() == Qt::Vertical)
                barra = b;
        QVERIFY(barra);
        QVERIFY2(barra->property("size").toReal() < 1.0, "los ajustes no caben sin desplazarse");
        const qreal bordeBarra = barra->mapToScene(QPointF(0, 0)).x();
        QList<QQuickItem *> campos;
        for (const char *clase : {"QQuickTextField", "QQuickTextArea", "QQuickSwitch", "QQuickComboBox"})
            juntarClase(desplazable, clase, campos);
        QVERIFY(campos.size() > 3);
        for (QQuickItem *c : std::as_const(campos)) {
            const qreal derecha = c->mapToScene(QPointF(c->width(), 0)).x();
            QVERIFY2(derecha <= bordeBarra, qPrintable(c->objectName() + QStringLiteral(": %1 > %2").arg(derecha).arg(bordeBarra)));
        }

        // A notice switch, off and on by mouse: its track and knob change
        // clearly. (A change rebuilds the rows: each look finds them afresh.)
        const auto interruptor = [&] { return v.buscar(QStringLiteral("aviso_citas")); };
        const auto parte = [&](const char *nombre) {
            QQuickItem *i = interruptor();
            return i ? VentanaPrueba::buscarEn(i, QString::fromLatin1(nombre)) : nullptr;
        };
        // The knob's place along the track: 0 at the start, 1 at the end.
        const auto lugar = [&] {
            QQuickItem *pista = parte("pistaInterruptor");
            QQuickItem *perilla = parte("perillaInterruptor");
            return pista && perilla ? perilla->x() / (pista->width() - perilla->width()) : -1.0;
        };
        QVERIFY(interruptor() && parte("pistaInterruptor") && parte("perillaInterruptor"));
        QVERIFY(interruptor()->property("checked").toBool());
        QVERIFY(v.esperar([&] { return lugar() > 0.9; }));
        const QColor encendido = parte("pistaInterruptor")->property("color").value<QColor>();
        QVERIFY(v.clic(interruptor()));
        QVERIFY(v.esperar([&] { return interruptor() && !interruptor()->property("checked").toBool(); }));
        QVERIFY(v.esperar([&] { return lugar() >= 0 && lugar() < 0.1; }));
        const QColor apagado = parte("pistaInterruptor")->property("color").value<QColor>();
        QVERIFY2(contraste(encendido, apagado) >= 3.0, qPrintable(encendido.name() + QStringLiteral(" / ") + apagado.name()));
        QVERIFY(v.clic(interruptor()));
        QVERIFY(v.esperar([&] { return interruptor() && interruptor()->property("checked").toBool(); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("desplazableAjustes")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // After a tab is chosen by mouse, every Tab press lands on something
    // that shows the focus: the following tabs, then the tab's own controls.
    void focoVisibleTrasCambiarDePestana()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaCompras"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        for (int i = 0; i < 3; ++i) {
            v.tab();
            QQuickItem *foco = v.foco();
            QVERIFY(foco);
            QVERIFY2(foco->property("visualFocus").toBool(), qPrintable(foco->objectName()));
            if (foco->objectName().startsWith(QStringLiteral("pestana"))) {
                QQuickItem *marca = VentanaPrueba::buscarEn(foco, QStringLiteral("marcaFoco"));
                QVERIFY2(marca && marca->isVisible(), qPrintable(foco->objectName()));
            }
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A link "velocarainventario://avisos" the desktop hands to the program
    // (as the single-instance channel does) selects the notices tab.
    void enlaceAvisosAbreLaPestana()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaCompras"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        QVERIFY(!v.buscar(QStringLiteral("tabAvisos")));
        v.app->atajos()->abrir(QStringLiteral("velocarainventario://avisos"));
        QVERIFY(v.esperarItem(QStringLiteral("tabAvisos")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompras")); }));
        QCOMPARE(v.buscar(QStringLiteral("pestanasTaller"))->property("currentIndex").toInt(), 2);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Only the demo names a sample file: a real workshop's new store stays empty.
    void sinMuestraElAlmacenNuevoQuedaVacio()
    {
        borrarAlmacenDemo();
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller, VentanaPrueba::MuestraTaller::Sin);
        QVERIFY(v.abrir());
        QQuickItem *citas = v.esperarItem(QStringLiteral("pestanaCitas"));
        QVERIFY(citas);
        // The web appointments load after the store was (or was not) filled.
        QVERIFY(v.esperar([&] { return citas->property("insignia").toInt() == 2; }));
        QCOMPARE(Varteko::AlmacenTaller::abrir(rutaAlmacenDemo())->contarOrdenes(), 0);
        QCOMPARE(Varteko::AlmacenTaller::abrir(rutaAlmacenDemo())->tecnicos().size(), 0);
    }

    void almacenIlegibleMuestraElError()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        borrarAlmacenDemo();
        const QString ruta = rutaAlmacenDemo();
        Varteko::AlmacenTaller::crearConVersion(ruta, Varteko::AlmacenTaller::kVersionEsquema);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("futuro"));
            db.setDatabaseName(ruta);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 99"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("futuro"));
        QVERIFY(v.abrir());
        QQuickItem *texto = v.esperarItem(QStringLiteral("textoErrorTaller"));
        QVERIFY(texto);
        QVERIFY(texto->property("text").toString().contains(QStringLiteral("versión más nueva")));
        QVERIFY(v.buscarTexto(QStringLiteral("No se pudieron abrir los datos del taller")));
        QVERIFY(!v.buscar(QStringLiteral("pestanasTaller")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A store that does not open says why in Spanish, never in SQLite's
    // English, and no tab is shown.
    void almacenQueNoAbreLoDiceEnEspanol_data()
    {
        QTest::addColumn<bool>("carpeta");
        QTest::addColumn<QString>("causa");
        QTest::newRow("una carpeta en su lugar") << true << "en su lugar hay una carpeta con el mismo nombre";
        QTest::newRow("un archivo que no es de datos") << false << "No se pudieron abrir los datos del taller";
    }
    void almacenQueNoAbreLoDiceEnEspanol()
    {
        QFETCH(bool, carpeta);
        QFETCH(QString, causa);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        borrarAlmacenDemo();
        const QString ruta = rutaAlmacenDemo();
        const auto limpiar = qScopeGuard([&] {
            QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QDir(ruta).removeRecursively();
            borrarAlmacenDemo();
        });
        if (carpeta) {
            QVERIFY(QDir().mkpath(ruta + QStringLiteral("/dentro")));
        } else {
            QFile basura(ruta);
            QVERIFY(basura.open(QIODevice::WriteOnly));
            QVERIFY(basura.write(QByteArray(8192, 'x')) == 8192);
        }
        QVERIFY(v.abrir());
        QQuickItem *texto = v.esperarItem(QStringLiteral("textoErrorTaller"));
        QVERIFY(texto);
        const QString mensaje = texto->property("text").toString();
        QVERIFY2(mensaje.contains(causa), qPrintable(mensaje));
        for (const char *ingles : {"unable", "database", "Error opening", "file is not"})
            QVERIFY2(!mensaje.contains(QLatin1String(ingles), Qt::CaseInsensitive), qPrintable(mensaje));
        QVERIFY(!v.buscar(QStringLiteral("pestanasTaller")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstVentanaTaller)

} // namespace tst_ventanataller

#include "tst_ventanataller.moc"
