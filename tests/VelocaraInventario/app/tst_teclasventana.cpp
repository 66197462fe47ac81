// The keyboard rules every screen shares, in the real window: Enter presses
// the focused button and only it; Enter that starts on "Cancelar" never
// deletes or marks a vehicle sold; one shortcut per key; leaving a form with
// unsaved input asks first, whatever the route.

#include "AlmacenDemo.h"
#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"
#include "AlmacenTaller.h"
#include "EspacioTaller.h"
#include "Navegacion.h"

#include <QAccessible>
#include <QGuiApplication>

namespace tst_teclasventana {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// Requests that change something on the server (anything but a read).
int cambiosEnServidor(const VentanaPrueba &v)
{
    int n = 0;
    for (const PeticionGrabada &p : v.demo.peticiones())
        if (p.metodo != "GET")
            ++n;
    return n;
}

// The dialog button beside `boton` that reads `texto` ("Cancelar").
QQuickItem *vecino(QQuickItem *boton, const QString &texto)
{
    return boton ? VentanaPrueba::buscarTextoEn(boton->parentItem(), texto) : nullptr;
}

void juntar(QQuickItem *item, QList<QQuickItem *> &items)
{
    items.append(item);
    for (QQuickItem *hijo : item->childItems())
        juntar(hijo, items);
}

// The shown rows of that name (delegates live in the visual tree only).
QList<QQuickItem *> filas(const VentanaPrueba &v, const QString &nombre)
{
    QList<QQuickItem *> r;
    QList<QQuickItem *> todos;
    juntar(v.ventana->contentItem(), todos);
    for (QQuickItem *i : todos)
        if (i->objectName() == nombre && i->isVisible() && i->property("index").toInt() >= 0)
            r.append(i);
    std::sort(r.begin(), r.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return r;
}

// The photo grid's cell at `indice`.
QQuickItem *celdaFoto(QQuickItem *rejilla, int indice)
{
    const auto hijos = rejilla->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *h : hijos)
        if (h->isVisible() && h->property("indice").toInt() == indice && h->property("fotoId").isValid())
            return VentanaPrueba::buscarEn(h, u("celdaFoto"));
    return nullptr;
}

// The inventory's first row, once the list shows it.
QQuickItem *primeraFilaInventario(VentanaPrueba &v)
{
    if (!v.clic(v.esperarItem(u("tarjeta:Inventario"))))
        return nullptr;
    QList<QQuickItem *> r;
    VentanaPrueba::esperar([&] { return !(r = filas(v, u("filaInventario"))).isEmpty(); });
    return r.value(0);
}

// A blank vehicle reception on the orders tab with the customer's name typed.
bool recepcionConNombre(VentanaPrueba &v)
{
    // The tab shown last in this process comes back: the orders' first.
    if (!v.abrir() || !v.clic(v.esperarItem(u("pestanaOrdenes"))) || !v.esperarItem(u("filaOrden0"))
        || !v.clic(u("botonRecibir")))
        return false;
    QQuickItem *nombre = v.esperarItem(u("campoNombre:entrada"));
    if (!nombre || !v.tabHasta(nombre, 200))
        return false;
    v.escribir(u("Luis Pérez"));
    return VentanaPrueba::esperar([&] { return nombre->property("text").toString() == u("Luis Pérez"); });
}
} // namespace

class TestTeclasVentana : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        // Ctrl+Q closes the window; the test goes on.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    // The inventory's deletion: Enter with nothing focused and Enter on
    // "Cancelar" delete nothing; Enter on a focused "Eliminar" deletes.
    void eliminarVehiculoNoSeConfirmaDesdeCancelar()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *fila = primeraFilaInventario(v);
        QVERIFY(fila);
        const QString id = fila->property("vehiculoId").toString();
        const auto pedir = [&] {
            return v.clic(fila, Qt::RightButton) && v.clic(v.esperarItem(u("accionEliminar")))
                && v.esperarItem(u("botonConfirmarEliminar"));
        };
        QVERIFY(pedir());
        v.tecla(Qt::Key_Return); // the dialog has no default
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(v.buscar(u("botonConfirmarEliminar")));
        QQuickItem *cancelar = vecino(v.buscar(u("botonConfirmarEliminar")), u("Cancelar"));
        QVERIFY(v.tabHasta(cancelar));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonConfirmarEliminar")); }));
        QCOMPARE(v.demo.cuantas("DELETE", u("/v1/inventory/") + id), 0);

        QVERIFY(pedir());
        QVERIFY(v.tabHasta(v.buscar(u("botonConfirmarEliminar"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.demo.cuantas("DELETE", u("/v1/inventory/") + id) == 1; }));
    }

    // The sold sheet: Enter on its "Cancelar" closes it, nothing is sent.
    void vendidoNoSeConfirmaDesdeCancelar()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *fila = primeraFilaInventario(v);
        QVERIFY(fila);
        QVERIFY(v.clic(fila, Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(u("accionVendido"))));
        QQuickItem *cancelar = v.esperarItem(u("botonCancelar"));
        QVERIFY(cancelar);
        const int antes = cambiosEnServidor(v);
        QVERIFY(v.tabHasta(cancelar));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonConfirmar")); }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(cambiosEnServidor(v), antes);
    }

    // One photo and a selection: Enter on "Cancelar" deletes nothing.
    void eliminarFotosNoSeConfirmaDesdeCancelar()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Fotos por auto"))));
        QQuickItem *lista = v.esperarItem(u("listaFotosPorAuto"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY(v.tabHasta(lista));
        v.tecla(Qt::Key_Return);
        QQuickItem *rejilla = v.esperarItem(u("rejillaFotos"));
        QVERIFY(rejilla && v.esperar([&] { return rejilla->property("count").toInt() > 1; }));
        const int antes = rejilla->property("count").toInt();
        const int cambiosAntes = cambiosEnServidor(v);

        QVERIFY(v.tabHasta(rejilla));
        v.tecla(Qt::Key_Delete);
        QQuickItem *si = v.esperarItem(u("confirmarEliminarFotoSi"));
        QVERIFY(si);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.tabHasta(vecino(si, u("Cancelar"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("confirmarEliminarFotoSi")); }));

        QVERIFY(v.clic(u("botonSeleccionar")));
        QVERIFY(v.esperarItem(u("barraSeleccion")));
        QVERIFY(v.clic(celdaFoto(rejilla, 0)));
        QQuickItem *eliminar = v.buscar(u("botonEliminarSeleccion"));
        QVERIFY(eliminar && v.esperar([&] { return eliminar->isEnabled(); }));
        QVERIFY(v.clic(eliminar));
        QQuickItem *siSeleccion = v.esperarItem(u("confirmarEliminarSeleccionSi"));
        QVERIFY(siSeleccion);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.tabHasta(vecino(siSeleccion, u("Cancelar"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("confirmarEliminarSeleccionSi")); }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(cambiosEnServidor(v), cambiosAntes);
        QCOMPARE(rejilla->property("count").toInt(), antes);
    }

    // Enter on a focused button presses it: "Extraer datos", then "Cargar
    // otro" once the vehicle is in the queue. The review sheet does not upload
    // on an Enter that starts on "Cancelar".
    void enterPresionaElBotonEnfocadoEnLaAlta()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Por anuncio"))));
        QQuickItem *texto = v.esperarItem(u("textoAnuncio"));
        QVERIFY(texto && v.esperar([&] { return texto->hasActiveFocus(); }));
        v.escribir(u("Nissan Versa 2020 Advance\n45,000 km, automático\nPrecio $250,000\n"));
        QVERIFY(v.tabHasta(v.buscar(u("botonExtraer"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("seccionValidado"), pruebas::kEspera));
        // The catalogue lists this model's versions: the picker opens with
        // Enter, its search narrows to the one typed, Tab reaches its row and
        // Enter takes it.
        QQuickItem *version = v.esperarItem(u("botonVersion"));
        QVERIFY(version);
        if (version->property("valor").toString() != u("Advance")) {
            QVERIFY(v.tabHasta(version, 120));
            v.tecla(Qt::Key_Return);
            QQuickItem *busqueda = v.esperarItem(u("busqueda"));
            QVERIFY(busqueda && v.esperar([&] { return busqueda->hasActiveFocus(); }));
            v.escribir(u("Advance"));
            QQuickItem *versiones = v.esperarItem(u("versiones"));
            QVERIFY(versiones && v.esperar([&] { return versiones->property("count").toInt() == 1; }));
            v.tecla(Qt::Key_Tab);
            QVERIFY(v.esperar([&] { return versiones->hasActiveFocus(); }));
            v.tecla(Qt::Key_Return);
            QVERIFY(v.esperar([&] { return !v.buscar(u("versionPicker")); }));
            QCOMPARE(version->property("valor").toString(), u("Advance"));
        }
        QVERIFY(v.esperar([&] { return v.buscar(u("botonRevisar"))->isEnabled(); }, pruebas::kEspera));
        QVERIFY(v.tabHasta(v.buscar(u("botonRevisar")), 120));
        v.tecla(Qt::Key_Return);
        QQuickItem *cancelar = v.esperarItem(u("botonCancelarRevision"));
        QVERIFY(cancelar);
        QVERIFY(v.tabHasta(cancelar));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonCancelarRevision")); }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(v.demo.cuantas("POST", u("/api/vehicles")), 0);

        QVERIFY(v.tabHasta(v.buscar(u("botonRevisar")), 120));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.tabHasta(v.esperarItem(u("botonAgregarALista"))));
        v.tecla(Qt::Key_Return);
        QQuickItem *otro = v.esperarItem(u("botonCargarOtro"));
        QVERIFY(otro);
        QCOMPARE(v.app->alta()->lote()->porSubir(), 1);
        QCOMPARE(v.demo.cuantas("POST", u("/api/vehicles")), 0);
        // The notice's only button has the keyboard at once: Space presses it.
        QVERIFY(v.esperar([&] { return otro->hasActiveFocus(); }));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonCargarOtro")); }));
        QVERIFY(!v.buscar(u("seccionValidado")));

        // Ctrl+Q with a vehicle still in the queue asks first; Escape stays.
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperarItem(u("botonSalirIgual")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonSalirIgual")); }));
        QVERIFY(v.ventana->isVisible());
        QCOMPARE(v.app->alta()->lote()->porSubir(), 1);
    }

    // The signature dialog's "Guardar", focused, takes Enter.
    void enterGuardaLaFirma()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(recepcionConNombre(v));
        QQuickItem *firma = v.buscar(u("firmaCliente"));
        QVERIFY(v.tabHasta(firma, 200));
        v.tecla(Qt::Key_Space);
        QQuickItem *lienzo = v.esperarItem(u("lienzoFirma"));
        QVERIFY(lienzo && v.esperar([&] { return lienzo->width() > 100; }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana))); // the dialog's opening transition
        QVERIFY(v.trazar(lienzo));
        QVERIFY(v.tabHasta(v.buscar(u("botonGuardarFirma"))));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("imagenFirma")));
        QVERIFY(!v.buscar(u("lienzoFirma")));
    }

    // A reception opened from an appointment: Escape and Alt+Left go back
    // (only the page on top owns them).
    void volverDeLaRecepcionDeUnaCita()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("pestanaCitas"))));
        QQuickItem *cita = v.esperarItem(u("filaCita_6F1C2A3E-0B1D-4C5E-9F70-1A2B3C4D5E02"));
        QVERIFY(cita);
        for (const auto &[tecla, modificador] : {std::pair{Qt::Key_Escape, Qt::NoModifier},
                                                 std::pair{Qt::Key_Left, Qt::AltModifier}}) {
            QVERIFY(v.clic(u("filaCita_6F1C2A3E-0B1D-4C5E-9F70-1A2B3C4D5E02")));
            QVERIFY(v.clic(v.esperarItem(u("botonIngresarAuto"))));
            QVERIFY(v.esperarItem(u("recepcionView")));
            v.tecla(tecla, modificador);
            QVERIFY(v.esperar([&] { return !v.buscar(u("recepcionView")); }));
            QVERIFY(v.esperarItem(u("citaDetalle")));
            v.tecla(tecla, modificador);
            QVERIFY(v.esperar([&] { return !v.buscar(u("citaDetalle")); }));
        }
    }

    // A tapped notice that opens another order asks before the reception
    // being typed is dropped: "Seguir editando" keeps it, "Descartar" opens.
    void unAvisoPreguntaAntesDeDescartarLaRecepcion()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(recepcionConNombre(v));
        const auto avisar = [] {
            return Varteko::TallerAvisos::procesar({{u("destino"), u("orden")}, {u("folio"), u("1003")}});
        };
        QVERIFY(avisar());
        QQuickItem *descartar = v.esperarItem(u("botonDescartar"));
        QVERIFY(descartar);
        v.tecla(Qt::Key_Escape); // "Seguir editando"
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonDescartar")); }));
        QCOMPARE(v.buscar(u("campoNombre:entrada"))->property("text").toString(), u("Luis Pérez"));
        QVERIFY(!v.buscarTexto(u("Orden #1003")));

        QVERIFY(avisar());
        QVERIFY(v.clic(v.esperarItem(u("botonDescartar"))));
        QVERIFY(v.esperarTexto(u("Orden #1003")));
        QVERIFY(!v.buscar(u("recepcionView")));
        QCOMPARE(almacenDe(v)->contarOrdenes(), 5);
    }

    // Another tab, by mouse or Ctrl+Tab, asks first too; so does signing out.
    void otraPestanaYCerrarSesionPreguntanAntes()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(recepcionConNombre(v));
        QVERIFY(v.clic(u("pestanaAlmacen")));
        QVERIFY(v.esperarItem(u("botonDescartar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonDescartar")); }));
        QVERIFY(v.buscar(u("recepcionView")));
        QCOMPARE(v.buscar(u("pestanasTaller"))->property("currentIndex").toInt(), 0);

        v.tecla(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(v.esperarItem(u("botonDescartar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonDescartar")); }));
        QVERIFY(v.buscar(u("recepcionView")));

        QVERIFY(v.clic(u("botonCerrarSesionTaller")));
        QVERIFY(v.esperarItem(u("botonDescartar")));
        QVERIFY(!v.buscar(u("botonConfirmarCierre")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonDescartar")); }));

        QVERIFY(v.clic(u("pestanaAlmacen")));
        QVERIFY(v.clic(v.esperarItem(u("botonDescartar"))));
        QVERIFY(v.esperar([&] { return v.buscar(u("pestanasTaller"))->property("currentIndex").toInt() == 4; }));
        QVERIFY(v.clic(u("pestanaOrdenes")));
        QVERIFY(v.esperarItem(u("filaOrden0")));
        QVERIFY(v.esperar([&] { return !v.buscar(u("recepcionView")); }));
    }

    // Ctrl+Q quits at once when nothing would be lost, and asks first over a
    // form with unsaved input.
    void ctrlQSale()
    {
        {
            VentanaPrueba v;
            QVERIFY(v.abrir());
            QVERIFY(v.esperarItem(u("homeView")));
            v.tecla(Qt::Key_Q, Qt::ControlModifier);
            QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
        }
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(recepcionConNombre(v));
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperarItem(u("botonDescartar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("botonDescartar")); }));
        QVERIFY(v.ventana->isVisible());
        QVERIFY(v.buscar(u("recepcionView")));
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.clic(v.esperarItem(u("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
    }

    // Through the accessibility interface: the password field has a name, a
    // home card and an inventory row can be pressed, "Ordenar" opens its menu.
    void accesibilidad()
    {
        {
            VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
            QVERIFY(v.abrir());
            QQuickItem *clave = v.esperarItem(u("campoPassword:entrada"));
            QVERIFY(clave);
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(clave);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), u("Contraseña"));
        }
        VentanaPrueba v;
        QVERIFY(v.abrir());
        const auto presionar = [](QQuickItem *item) {
            QAccessibleInterface *a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
            QAccessibleActionInterface *acciones = a ? a->actionInterface() : nullptr;
            if (!acciones || !acciones->actionNames().contains(QAccessibleActionInterface::pressAction()))
                return false;
            acciones->doAction(QAccessibleActionInterface::pressAction());
            return true;
        };
        QVERIFY(presionar(v.esperarItem(u("tarjeta:Inventario"))));
        QList<QQuickItem *> r;
        QVERIFY(v.esperar([&] { return !(r = filas(v, u("filaInventario"))).isEmpty(); }));
        QVERIFY(presionar(v.esperarItem(u("filtrosInventarioMenu"))));
        QVERIFY(v.esperarItem(u("menuOrden")) || v.esperar([&] {
            QObject *menu = v.ventana->findChild<QObject *>(u("menuOrden"));
            return menu && menu->property("opened").toBool();
        }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(presionar(r.first()));
        QVERIFY(v.esperarItem(u("editarVehiculo")));
    }

    // By the keyboard alone: Tab from the inventory list reaches the current
    // row's "Acciones de …" button, and Enter opens its menu.
    void accionesDeLaFilaConTab()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Inventario"))));
        QQuickItem *lista = v.esperarItem(u("listaInventario"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY(v.tabHasta(lista));
        v.tecla(Qt::Key_Down);
        v.tab();
        QQuickItem *foco = v.foco();
        QVERIFY(foco);
        QCOMPARE(foco->objectName(), u("botonAccionesFila"));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(foco);
        QVERIFY(a && a->text(QAccessible::Name).startsWith(u("Acciones de ")));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(u("accionEliminar")));
        v.tecla(Qt::Key_Escape);
    }
};

VELOCARA_PRUEBA(TestTeclasVentana)

} // namespace tst_teclasventana

#include "tst_teclasventana.moc"
