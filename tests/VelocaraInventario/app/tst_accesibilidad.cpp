// What screen readers and automation see of the real window, as a client of
// the desktop's accessibility bus (AT-SPI) sees it: accessibility turned on,
// the tree walked from the window down, names, roles, states and actions read
// and done through QAccessible. Both modules.

#include "Accesibilidad.h"
#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QTest>

#include <functional>

namespace tst_accesibilidad {

namespace {

QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

// The tree from the window down, as a client walks it. Accessibility is
// turned on first, as the bus turns it on once a reader listens.
QList<QAccessibleInterface *> arbol(const VentanaPrueba &v)
{
    VentanaPrueba::conectarLector();
    QList<QAccessibleInterface *> todos;
    const std::function<void(QAccessibleInterface *)> bajar = [&](QAccessibleInterface *a) {
        if (!a)
            return;
        todos << a;
        for (int i = 0; i < a->childCount(); ++i)
            bajar(a->child(i));
    };
    bajar(QAccessible::queryAccessibleInterface(v.ventana));
    return todos;
}

// Whether `a` is `ancestro` or lies under it in the tree.
bool bajoDe(QAccessibleInterface *a, QAccessibleInterface *ancestro)
{
    for (; a; a = a->parent())
        if (a->object() == ancestro->object())
            return true;
    return false;
}

// The shown element with this role and name (under `raiz` when given).
QAccessibleInterface *enArbol(const VentanaPrueba &v, QAccessible::Role rol, const QString &nombre,
                              QAccessibleInterface *raiz = nullptr)
{
    for (QAccessibleInterface *a : arbol(v))
        if (a->role() == rol && a->text(QAccessible::Name) == nombre && !a->state().invisible
            && (!raiz || bajoDe(a, raiz)))
            return a;
    return nullptr;
}

QAccessibleInterface *esperarEnArbol(const VentanaPrueba &v, QAccessible::Role rol, const QString &nombre,
                                     QAccessibleInterface *raiz = nullptr)
{
    QAccessibleInterface *a = nullptr;
    VentanaPrueba::esperar([&] { return (a = enArbol(v, rol, nombre, raiz)) != nullptr; });
    return a;
}

// The element's default action (the first it offers, what a client's
// "DoAction(0)" runs), done; its name, or empty when it offers none.
QString hacerPrimeraAccion(QAccessibleInterface *a)
{
    QAccessibleActionInterface *acciones = a ? a->actionInterface() : nullptr;
    if (!acciones || acciones->actionNames().isEmpty())
        return {};
    const QString primera = acciones->actionNames().constFirst();
    acciones->doAction(primera);
    return primera;
}

// Does the named action, when the element offers it.
bool hacer(QAccessibleInterface *a, const QString &accion)
{
    QAccessibleActionInterface *acciones = a ? a->actionInterface() : nullptr;
    if (!acciones || !acciones->actionNames().contains(accion))
        return false;
    acciones->doAction(accion);
    return true;
}

// The inventory, opened from its card, with its rows drawn.
bool abrirInventario(VentanaPrueba &v)
{
    if (!v.abrir() || !v.clic(v.esperarItem(u("tarjeta:Inventario"))))
        return false;
    return v.esperarItem(u("filaInventario")) != nullptr;
}

// The current row of the inventory list.
QQuickItem *filaActual(VentanaPrueba &v)
{
    QQuickItem *lista = v.buscar(u("listaInventario"));
    return lista ? lista->property("currentItem").value<QQuickItem *>() : nullptr;
}

} // namespace

class TestAccesibilidad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // The password field is named after its label and gives no client what
    // was typed, as a client listening on the bus reads it; the e-mail field
    // beside it still reads as typed.
    void laClaveTieneNombreYNoDaSuTexto()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        QVERIFY(v.abrir());
        QVERIFY(v.escribirEn(v.esperarItem(u("campoEmail:entrada")), u("ventas@demo.mx")));
        QVERIFY(v.escribirEn(v.esperarItem(u("campoPassword:entrada")), u("secreto 1")));

        QAccessibleInterface *clave = enArbol(v, QAccessible::EditableText, u("Contraseña"));
        QVERIFY(clave);
        QVERIFY(clave->state().passwordEdit);
        QVERIFY(clave->state().focused);
        QCOMPARE(clave->text(QAccessible::Value), QString());
        if (QAccessibleTextInterface *texto = clave->textInterface())
            QVERIFY(!texto->text(0, texto->characterCount()).contains(u("secreto")));
        // The focus event a reader follows carries the same view.
        QCOMPARE(QAccessible::queryAccessibleInterface(v.foco())->text(QAccessible::Value), QString());

        QAccessibleInterface *correo = enArbol(v, QAccessible::EditableText, u("Email"));
        QVERIFY(correo);
        QCOMPARE(correo->text(QAccessible::Value), u("ventas@demo.mx"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A password row (the sign-in's) made while a client listens on the
    // bus: Qt Quick hides its `Accessible.name` from before the row gets its
    // label, and the field is still named after the label it shows, beside
    // or above it, and gives no text.
    void laClaveSeNombraPorSuEtiquetaAunOculto_data()
    {
        QTest::addColumn<bool>("arriba");
        QTest::newRow("al lado") << false;
        QTest::newRow("arriba") << true;
    }
    void laClaveSeNombraPorSuEtiquetaAunOculto()
    {
        QFETCH(bool, arriba);
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        QVERIFY(v.abrir());
        VentanaPrueba::conectarLector();
        QQmlComponent componente(v.motor.get());
        componente.setData(QByteArrayLiteral("import QtQuick\nimport VelocaraComun\n"
                                             "CampoEtiquetado { objectName: \"filaClave\";"
                                             " echoMode: TextInput.Password; text: \"secreto 2\" }"),
                           QUrl());
        std::unique_ptr<QObject> objeto(componente.createWithInitialProperties(
            {{u("etiquetaArriba"), arriba}, {u("parent"), QVariant::fromValue(v.ventana->contentItem())}}));
        auto *fila = qobject_cast<QQuickItem *>(objeto.get());
        QVERIFY2(fila, qPrintable(componente.errorString()));
        QQuickItem *campo = fila->property("campo").value<QQuickItem *>();
        QVERIFY(campo);
        fila->setProperty("etiqueta", u("Contraseña"));
        QCOMPARE(VentanaPrueba::nombreAccesible(campo), QString());

        ClaveAccesible vista(campo);
        QCOMPARE(vista.text(QAccessible::Name), u("Contraseña"));
        QCOMPARE(vista.text(QAccessible::Value), QString());
        QVERIFY(!vista.textInterface());
        QVERIFY(vista.state().passwordEdit);
    }

    // A home card is a button whose default action is the press, and it
    // opens what a click opens.
    void laTarjetaDelMenuSePresiona()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(u("tarjeta:Inventario")));
        QAccessibleInterface *tarjeta = enArbol(v, QAccessible::Button, u("Inventario"));
        QVERIFY(tarjeta);
        QCOMPARE(hacerPrimeraAccion(tarjeta), QAccessibleActionInterface::pressAction());
        QVERIFY(v.esperarItem(u("inventarioCompletoView")));
        QVERIFY(v.esperarItem(u("filaInventario")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A vehicle row at rest (not hovered, its menu never opened) shows its
    // actions to a reader; each does what the menu's item does.
    void lasAccionesDeLaFilaEstanEnReposo_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("abre");
        QTest::newRow("vendido") << u("Vendido") << u("campoNombre");
        QTest::newRow("eliminar") << u("Eliminar") << u("botonConfirmarEliminar");
    }
    void lasAccionesDeLaFilaEstanEnReposo()
    {
        QFETCH(QString, accion);
        QFETCH(QString, abre);
        VentanaPrueba v;
        QVERIFY(abrirInventario(v));
        QQuickItem *primera = filaActual(v);
        QVERIFY(primera);
        const QString titulo = primera->property("titulo").toString();
        QAccessibleInterface *fila = esperarEnArbol(v, QAccessible::ListItem, titulo);
        QVERIFY(fila);
        QAccessibleInterface *boton = enArbol(v, QAccessible::Button, accion, fila);
        QVERIFY2(boton, qPrintable(accion));
        QCOMPARE(hacerPrimeraAccion(boton), QAccessibleActionInterface::pressAction());
        QVERIFY(v.esperarItem(abre));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(abre); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Seleccionar autos para imprimir ficha" is a toggle: a check box that
    // says whether selection mode is on, toggled and pressed as by a click.
    void laSeleccionEsUnaCasilla()
    {
        VentanaPrueba v;
        QVERIFY(abrirInventario(v));
        QAccessibleInterface *casilla = enArbol(v, QAccessible::CheckBox, u("Seleccionar autos para imprimir ficha"));
        QVERIFY(casilla);
        QVERIFY(casilla->state().checkable);
        QVERIFY(!casilla->state().checked);
        QVERIFY(hacer(casilla, QAccessibleActionInterface::toggleAction()));
        QVERIFY(v.esperarItem(u("botonSeleccionarTodos")));
        casilla = esperarEnArbol(v, QAccessible::CheckBox, u("Cancelar selección"));
        QVERIFY(casilla);
        QVERIFY(casilla->state().checked);
        QVERIFY(hacer(casilla, QAccessibleActionInterface::pressAction()));
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonSeleccionarTodos")); }));
        QVERIFY(!esperarEnArbol(v, QAccessible::CheckBox, u("Seleccionar autos para imprimir ficha"))->state().checked);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Tab from the selection toggle reaches the list's current row, whose
    // keys then act on it (Delete asks to delete it), however the row's
    // "Acciones" button had the focus before.
    void delTabDeLaCasillaSeLlegaALaFila_data()
    {
        QTest::addColumn<bool>("porClic");
        QTest::newRow("Acciones por Tab") << false;
        QTest::newRow("Acciones por clic y su menú") << true;
    }
    void delTabDeLaCasillaSeLlegaALaFila()
    {
        QFETCH(bool, porClic);
        VentanaPrueba v;
        QVERIFY(abrirInventario(v));
        QQuickItem *lista = v.buscar(u("listaInventario"));
        QQuickItem *casilla = v.buscar(u("botonModoSeleccion"));
        QVERIFY(v.tabHasta(lista));
        QQuickItem *fila = filaActual(v);
        QVERIFY(fila);
        QQuickItem *acciones = VentanaPrueba::buscarEn(fila, u("botonAccionesFila"));
        QVERIFY(acciones);
        if (porClic) {
            QVERIFY(v.clic(acciones));
            QVERIFY(v.esperarItem(u("accionEliminar")));
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(u("accionEliminar")); }));
        } else {
            v.tab();
            QCOMPARE(v.foco(), acciones);
        }
        for (int vez = 0; vez < 8 && v.foco() != casilla; ++vez)
            v.tab(1, true);
        QCOMPARE(v.foco(), casilla);

        v.tab();
        QCOMPARE(v.foco(), fila);
        v.tecla(Qt::Key_Delete);
        QVERIFY(v.esperarItem(u("botonConfirmarEliminar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonConfirmarEliminar")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Publicar consigna" and the version picker it opens over itself are
    // dialogs in the tree, named after their titles, and the picker's row is
    // pressed as a button.
    void laConsignaYSusVersionesEstanEnElArbol()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Consignación"))));
        QQuickItem *publicar = nullptr;
        QVERIFY(v.esperar([&] {
            const std::function<QQuickItem *(QQuickItem *)> hallar = [&](QQuickItem *i) -> QQuickItem * {
                if (!i->isVisible())
                    return nullptr;
                if (i->objectName().startsWith(u("publicar_")))
                    return i;
                for (QQuickItem *h : i->childItems())
                    if (QQuickItem *r = hallar(h))
                        return r;
                return nullptr;
            };
            return (publicar = hallar(v.ventana->contentItem())) != nullptr;
        }, 10000));
        QVERIFY(v.desplazarHasta(publicar) && v.clic(publicar));

        QAccessibleInterface *hoja = esperarEnArbol(v, QAccessible::Dialog, u("Publicar consigna"));
        QVERIFY(hoja);
        QVERIFY(v.esperarItem(u("botonVersion")));
        QAccessibleInterface *version = nullptr;
        QVERIFY(v.esperar([&] {
            for (QAccessibleInterface *a : arbol(v))
                if (a->role() == QAccessible::Button && a->text(QAccessible::Name).startsWith(u("Versión: "))
                    && bajoDe(a, hoja))
                    version = a;
            return version != nullptr;
        }));
        QCOMPARE(hacerPrimeraAccion(version), QAccessibleActionInterface::pressAction());

        QAccessibleInterface *versiones = esperarEnArbol(v, QAccessible::Dialog, u("Elegir versión"));
        QVERIFY(versiones);
        QVERIFY(enArbol(v, QAccessible::EditableText, u("Buscar versión"), versiones));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !enArbol(v, QAccessible::Dialog, u("Elegir versión")); }));
        QVERIFY(enArbol(v, QAccessible::Dialog, u("Publicar consigna")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonVersion")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The workshop's "Nueva cita": each field is named after its label.
    void losCamposDeNuevaCitaTienenNombre()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("pestanaCitas"))));
        QVERIFY(v.clic(v.esperarItem(u("botonNuevaCita"))));
        QVERIFY(v.esperarItem(u("guardarNuevaCita")));
        QAccessibleInterface *hoja = esperarEnArbol(v, QAccessible::Dialog, u("Nueva cita"));
        QVERIFY(hoja);
        for (const char *campo : {"Nombre", "WhatsApp", "VIN", "Marca", "Modelo", "Placas", "Comentarios"})
            QVERIFY2(enArbol(v, QAccessible::EditableText, u(campo), hoja), campo);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("guardarNuevaCita")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A control drawn disabled is announced disabled (not enabled nor
    // sensitive, as the bus says it) on every screen below, and one enabled
    // is not: every element of the tree whose item is not enabled reports it.
    // The screens hold a button drawn grey until the form is filled in.
    void loDesactivadoSeAnunciaDesactivado_data()
    {
        QTest::addColumn<int>("cuenta"); // VentanaPrueba::Cuenta
        QTest::addColumn<QStringList>("pasos"); // clicked in turn, by name
        QTest::addColumn<QString>("desactivado"); // a control there that is not enabled
        QTest::newRow("nueva cita") << int(VentanaPrueba::Cuenta::Taller)
                                    << QStringList{u("pestanaCitas"), u("botonNuevaCita")} << u("guardarNuevaCita");
        QTest::newRow("pieza cambiada")
            << int(VentanaPrueba::Cuenta::Taller)
            << QStringList{u("pestanaOrdenes"), u("filaOrden2"), u("botonAgregarPieza")} << u("botonGuardarPieza");
    }
    void loDesactivadoSeAnunciaDesactivado()
    {
        QFETCH(int, cuenta);
        QFETCH(QStringList, pasos);
        QFETCH(QString, desactivado);
        VentanaPrueba v(static_cast<VentanaPrueba::Cuenta>(cuenta));
        QVERIFY(v.abrir());
        for (const QString &paso : pasos)
            QVERIFY2(v.clic(v.esperarItem(paso)), qPrintable(paso + QLatin1Char(' ') + v.ultimoError));
        QQuickItem *gris = v.esperarItem(desactivado);
        QVERIFY(gris);
        QVERIFY(!gris->isEnabled());
        QVERIFY(v.esperarInactiva());
        QStringList mal;
        bool visto = false;
        for (QAccessibleInterface *a : arbol(v)) {
            auto *item = qobject_cast<QQuickItem *>(a->object());
            if (!item || a->state().invisible)
                continue;
            visto = visto || item == gris;
            if (a->state().disabled == item->isEnabled())
                mal << QStringLiteral("%1 «%2» (%3)")
                           .arg(QString::fromLatin1(item->metaObject()->className()), a->text(QAccessible::Name),
                                item->isEnabled() ? u("activo") : u("desactivado"));
        }
        QVERIFY(visto);
        QVERIFY2(mal.isEmpty(), qPrintable(mal.join(u("; "))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The workshop's fields are named after their labels: the settings, and
    // the quantity typed in a part's number box.
    void losCamposDelTallerTienenNombre_data()
    {
        QTest::addColumn<QStringList>("pasos"); // clicked in turn, by name
        QTest::addColumn<QStringList>("campos");
        QTest::newRow("ajustes") << QStringList{u("botonAjustesTaller")}
                                 << QStringList{u("Nombre"), u("Dirección"), u("Teléfono"), u("Horario de entregas")};
        QTest::newRow("cantidad de una pieza")
            << QStringList{u("pestanaOrdenes"), u("filaOrden2"), u("botonAgregarPieza")} << QStringList{u("Cantidad")};
    }
    void losCamposDelTallerTienenNombre()
    {
        QFETCH(QStringList, pasos);
        QFETCH(QStringList, campos);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        for (const QString &paso : pasos)
            QVERIFY2(v.clic(v.esperarItem(paso)), qPrintable(paso + QLatin1Char(' ') + v.ultimoError));
        for (const QString &campo : campos)
            QVERIFY2(esperarEnArbol(v, QAccessible::EditableText, campo), qPrintable(campo));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // An order's labour rows are named after what they show.
    void lasFilasDeManoDeObraTienenNombre()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("pestanaOrdenes"))));
        QVERIFY(v.clic(v.esperarItem(u("filaOrden2"))));
        QQuickItem *fila = v.esperarItem(u("trabajo0"));
        QVERIFY(fila);
        VentanaPrueba::conectarLector();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(fila);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::ListItem);
        // Its name says what its lines show: the work done, who and how long.
        QStringList lineas;
        QVERIFY(v.esperar([&] {
            lineas.clear();
            for (QQuickItem *t : fila->findChildren<QQuickItem *>())
                if (t->inherits("QQuickText") && seMuestra(t) && !t->property("text").toString().isEmpty())
                    lineas << t->property("text").toString();
            return lineas.size() >= 2;
        }));
        for (const QString &linea : std::as_const(lineas))
            QVERIFY2(a->text(QAccessible::Name).contains(linea),
                     qPrintable(a->text(QAccessible::Name) + u(" / ") + linea));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The stock's delete question is a named dialog, opened from the
    // article row's own "Eliminar" as a reader finds it.
    void laPreguntaDeEliminarArticuloTieneNombre()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("pestanaAlmacen"))));
        QVERIFY(v.esperarItem(u("filaArticulo")));
        QAccessibleInterface *eliminar = nullptr;
        QVERIFY(v.esperar([&] {
            for (QAccessibleInterface *a : arbol(v))
                if (!eliminar && a->role() == QAccessible::Button && a->text(QAccessible::Name) == u("Eliminar")
                    && a->parent() && a->parent()->object()
                    && a->parent()->object()->objectName() == u("filaArticulo"))
                    eliminar = a;
            return eliminar != nullptr;
        }));
        QCOMPARE(hacerPrimeraAccion(eliminar), QAccessibleActionInterface::pressAction());
        QVERIFY(v.esperarItem(u("botonCancelarEliminar")));
        QVERIFY(esperarEnArbol(v, QAccessible::Dialog, u("¿Eliminar el artículo?")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonCancelarEliminar")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Sheets without a title of their own (the accounts and the one to add
    // an account) are named as the user knows them, as a reader finds them.
    void lasHojasSinTituloTienenNombre()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("botonCuentas"))));
        QAccessibleInterface *cuentas = esperarEnArbol(v, QAccessible::Dialog, u("Cuentas"));
        QVERIFY(cuentas);
        QVERIFY(v.clic(v.esperarItem(u("botonAgregar"))));
        QVERIFY(esperarEnArbol(v, QAccessible::Dialog, u("Agregar cuenta")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TestAccesibilidad)

} // namespace tst_accesibilidad

#include "tst_accesibilidad.moc"
