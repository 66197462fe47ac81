// The purchases tab and the supplier screens in the real workshop window,
// over the demo workshop's sample purchases, by mouse and by keyboard.

#include "AlmacenDemo.h"
#include "Navegacion.h"
#include "ApoyoPruebas.h"
#include "PedidoWhatsApp.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QFile>

#include <QUrlQuery>

namespace tst_ventanacompras {

namespace {
QString texto(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// The tab's rows whose first line is shown now.
bool hayFila(VentanaPrueba &v, const QString &titulo)
{
    return v.buscarTexto(titulo) != nullptr;
}

// Opens the workshop over a fresh copy of the demo's sample data.
bool abrirCompras(VentanaPrueba &v)
{
    borrarAlmacenDemo();
    if (!v.abrir() || !v.esperarItem(QStringLiteral("tallerRaiz")))
        return false;
    // The demo workshop's sample data is in once its purchases show.
    if (!v.clic(v.esperarItem(QStringLiteral("pestanaCompras"))))
        return false;
    return v.esperarItem(QStringLiteral("paginaCompras"))
           && v.esperar([&] { return hayFila(v, QStringLiteral("2 × Filtro de aire")); }, 10000);
}
} // namespace

class TstVentanaCompras : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // A purchases or stock notice opens its tab at its list, whatever page
    // the tab was left on (a supplier, an article); a purchase being written
    // on top asks first, and "Descartar" leaves it for the list.
    void unAvisoAbreLaListaDeSuPestana()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCompras(v));
        const auto aviso = [](const QString &destino) {
            return Varteko::TallerAvisos::procesar({{QStringLiteral("destino"), destino}});
        };
        // Compras left on a supplier's page, then another tab.
        QVERIFY(v.clic(QStringLiteral("botonProveedores")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Lubricantes La Paz"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedor")));
        QVERIFY(v.clic(QStringLiteral("pestanaOrdenes")));
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden0")));
        QVERIFY(aviso(QStringLiteral("compras")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaProveedor")); }));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));

        // The same on the tab itself, and for the stock left on an article.
        QVERIFY(v.clic(QStringLiteral("botonProveedores")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Lubricantes La Paz"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedor")));
        QVERIFY(aviso(QStringLiteral("compras")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaProveedor")); }));
        QVERIFY(v.buscar(QStringLiteral("paginaCompras")));
        QVERIFY(v.clic(QStringLiteral("pestanaAlmacen")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaArticulo"))));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QVERIFY(v.clic(QStringLiteral("pestanaCompras")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        QVERIFY(aviso(QStringLiteral("almacen")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("detalleArticulo")); }));
        QVERIFY(v.esperarItem(QStringLiteral("listaAlmacen")));

        // A purchase being written asks before the notice drops it.
        QVERIFY(v.clic(QStringLiteral("pestanaCompras")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonNuevaCompra"))));
        QQuickItem *descripcion = v.esperarItem(QStringLiteral("campoDescripcion:entrada"));
        QVERIFY(v.escribirEn(descripcion, QStringLiteral("Balatas")));
        QVERIFY(aviso(QStringLiteral("compras")));
        QVERIFY(v.esperarItem(QStringLiteral("botonSeguirEditando")));
        QVERIFY(v.clic(QStringLiteral("botonSeguirEditando")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QCOMPARE(texto(descripcion), QStringLiteral("Balatas"));
        QVERIFY(aviso(QStringLiteral("compras")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoDescripcion")); }));
        QVERIFY(v.buscar(QStringLiteral("paginaCompras")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // After a row's action from its menu the keyboard stays on that
    // purchase; when the filter takes it out of the list, on the row now in
    // its place.
    void elFocoSigueEnLaFilaTrasSuAccion_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<bool>("seQueda");
        QTest::newRow("en Todas se queda") << "filtro_3" << true;
        QTest::newRow("en Pedidas se va") << "filtro_1" << false;
    }
    void elFocoSigueEnLaFilaTrasSuAccion()
    {
        QFETCH(QString, filtro);
        QFETCH(bool, seQueda);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCompras(v));
        QVERIFY(v.clic(filtro));
        const QString titulo = QStringLiteral("12 × Aceite 5W-30");
        QVERIFY(v.esperar([&] { return hayFila(v, titulo); }));
        const auto filaDe = [](QQuickItem *i) {
            while (i && !i->objectName().startsWith(QLatin1String("filaCompra_")))
                i = i->parentItem();
            return i;
        };
        QQuickItem *fila = filaDe(v.buscarTexto(titulo));
        QVERIFY(fila);
        const QString nombre = fila->objectName();
        QVERIFY(v.clicTexto(titulo, Qt::RightButton));
        QQuickItem *avanzar = v.esperarItem(QStringLiteral("accion_avanzar"));
        QCOMPARE(texto(avanzar), QStringLiteral("Marcar como recibida"));
        QVERIFY(v.clic(avanzar));
        QVERIFY(v.esperar([&] { return hayFila(v, titulo) == seQueda; }));
        QVERIFY2(v.esperar([&] {
                     QQuickItem *enfocada = filaDe(v.foco());
                     return enfocada && (enfocada->objectName() == nombre) == seQueda;
                 }),
                 qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("(nada)")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void comprasConRatonYTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCompras(v));
        // "Por pedir": the two store-room purchases still to order, the one without supplier in orange.
        QVERIFY(v.esperar([&] { return hayFila(v, QStringLiteral("4 × Líquido de frenos DOT 4")); }));
        QVERIFY(v.buscarTexto(QStringLiteral("Sin proveedor")));
        QVERIFY(!hayFila(v, QStringLiteral("12 × Aceite 5W-30")));
        QVERIFY2(texto(v.buscar(QStringLiteral("pieCompras"))).startsWith(QStringLiteral("Total: $720.00 · ")),
                 qPrintable(texto(v.buscar(QStringLiteral("pieCompras")))));
        v.captura(QStringLiteral("compras-por-pedir.png"));

        // The filters by mouse: ordered, received (installed too), all (cancelled listed, not counted).
        QVERIFY(v.clic(QStringLiteral("filtro_1")));
        QVERIFY(v.esperar([&] { return hayFila(v, QStringLiteral("12 × Aceite 5W-30")); }));
        QVERIFY(hayFila(v, QStringLiteral("1 × Sensor de velocidad")));
        QVERIFY(!hayFila(v, QStringLiteral("2 × Filtro de aire")));
        QVERIFY(v.clic(QStringLiteral("filtro_2")));
        QVERIFY(v.esperar([&] { return hayFila(v, QStringLiteral("1 × Kit de clutch")); }));
        QVERIFY(hayFila(v, QStringLiteral("4 × Tapetes de hule")));
        QVERIFY(v.clic(QStringLiteral("filtro_3")));
        QVERIFY(v.esperar([&] { return hayFila(v, QStringLiteral("10 × Filtro de aceite")); }));
        QVERIFY(v.buscarTexto(QStringLiteral("Cancelada")));

        // Advancing by the row's context menu: the purchase leaves "Por pedir" at once.
        QVERIFY(v.clic(QStringLiteral("filtro_0")));
        QVERIFY(v.esperar([&] { return hayFila(v, QStringLiteral("4 × Líquido de frenos DOT 4")); }));
        QVERIFY(v.clicTexto(QStringLiteral("4 × Líquido de frenos DOT 4"), Qt::RightButton));
        QQuickItem *avanzar = v.esperarItem(QStringLiteral("accion_avanzar"));
        QCOMPARE(texto(avanzar), QStringLiteral("Marcar como pedida"));
        QVERIFY(v.clic(avanzar));
        QVERIFY(v.esperar([&] { return !hayFila(v, QStringLiteral("4 × Líquido de frenos DOT 4")); }));
        QVERIFY(v.clic(QStringLiteral("filtro_1")));
        QVERIFY(v.esperar([&] { return hayFila(v, QStringLiteral("4 × Líquido de frenos DOT 4")); }));

        // Keyboard: Ctrl+F and the search narrows "Todas" to one purchase.
        QVERIFY(v.clic(QStringLiteral("filtro_3")));
        v.tecla(Qt::Key_F, Qt::ControlModifier);
        v.escribir(QStringLiteral("aire"));
        QVERIFY(v.esperar([&] { return !hayFila(v, QStringLiteral("12 × Aceite 5W-30")); }));
        QVERIFY(hayFila(v, QStringLiteral("2 × Filtro de aire")));

        // Opening it by mouse; a supplier picked, the description still focused when Enter saves.
        QVERIFY(v.clicTexto(QStringLiteral("2 × Filtro de aire")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QCOMPARE(texto(v.buscar(QStringLiteral("estadoGuardado:valor"))), QStringLiteral("Por pedir"));
        QVERIFY(v.buscar(QStringLiteral("botonCancelarLaCompra")));
        QVERIFY(!v.buscar(QStringLiteral("botonWhatsAppCompra")));
        QVERIFY(v.clic(QStringLiteral("selectorProveedor:combo")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Autopartes Chihuahua"))));
        // A supplier with a phone offers the WhatsApp order at once.
        QVERIFY(v.esperarItem(QStringLiteral("botonWhatsAppCompra")));
        QVERIFY(v.clic(QStringLiteral("campoDescripcion:entrada")));
        v.tecla(Qt::Key_End);
        v.escribir(QStringLiteral(" K&N"));
        v.captura(QStringLiteral("compras-forma.png"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        QVERIFY(v.esperar([&] { return hayFila(v, QStringLiteral("2 × Filtro de aire K&N")); }));
        QVERIFY(v.buscarTexto(QStringLiteral("Autopartes Chihuahua")));

        // A new purchase by keyboard alone: Ctrl+N, type, Tab to the quantity, Enter.
        QVERIFY(v.clic(QStringLiteral("buscarCompras:entrada")));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.tecla(Qt::Key_Backspace);
        v.tecla(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY(!v.buscar(QStringLiteral("botonGuardarCompra"))->isEnabled());
        v.escribir(QStringLiteral("Bujías de iridio"));
        // The part number takes capitals as it is typed.
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("campoNumeroParte:entrada"))));
        v.escribir(QStringLiteral("bkr6e"));
        QCOMPARE(texto(v.buscar(QStringLiteral("campoNumeroParte:entrada"))), QStringLiteral("BKR6E"));
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("campoCantidad:entrada"))));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("4"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        QVERIFY(v.esperar([&] { return hayFila(v, QStringLiteral("4 × Bujías de iridio")); }));

        // Escape on a typed new purchase asks first; "Descartar" leaves it unsaved.
        QVERIFY(v.clic(QStringLiteral("botonNuevaCompra")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        v.escribir(QStringLiteral("No se guarda"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.buscarTexto(QStringLiteral("Lo que escribiste se pierde.")));
        QVERIFY(v.buscar(QStringLiteral("paginaCompra")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        // Another tab asks too, naming only what the form has.
        QVERIFY(v.clic(QStringLiteral("pestanaOrdenes")));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.buscarTexto(QStringLiteral("Lo que escribiste se pierde.")));
        QVERIFY(v.clic(QStringLiteral("botonDescartar")));
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden0")));
        QVERIFY(v.clic(QStringLiteral("pestanaCompras")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        // The form's page has left the stack (not only started to).
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QVERIFY(!hayFila(v, QStringLiteral("1 × No se guarda")));

        // "Cancelar compra" asks first.
        QVERIFY2(v.clicTexto(QStringLiteral("4 × Bujías de iridio")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY(v.clic(QStringLiteral("botonCancelarLaCompra")));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmar")));
        // Only the destructive button says cancel; the other says what it keeps.
        QCOMPARE(v.buscar(QStringLiteral("botonConfirmar"))->property("text").toString(), QStringLiteral("Cancelar compra"));
        QCOMPARE(v.buscar(QStringLiteral("botonNoConfirmar"))->property("text").toString(),
                 QStringLiteral("Seguir con la compra"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmar")); }));
        QCOMPARE(texto(v.buscar(QStringLiteral("estadoGuardado:valor"))), QStringLiteral("Por pedir"));
        QVERIFY(v.clic(QStringLiteral("botonCancelarLaCompra")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmar"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        QVERIFY(v.clic(QStringLiteral("filtro_0")));
        QVERIFY(v.esperar([&] { return !hayFila(v, QStringLiteral("4 × Bujías de iridio")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Staying after the question to leave a typed new purchase gives the
    // focus back to the field that held it, not to the tab or "‹ Atrás"
    // that tried to leave.
    void seguirEditandoDevuelveElFocoAlCampo_data()
    {
        QTest::addColumn<QString>("salida");
        QTest::newRow("otra pestaña") << "pestanaOrdenes";
        QTest::newRow("Atrás") << "botonAtras";
    }
    void seguirEditandoDevuelveElFocoAlCampo()
    {
        QFETCH(QString, salida);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCompras(v));
        QVERIFY(v.clic(QStringLiteral("botonNuevaCompra")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QQuickItem *campo = v.esperarItem(QStringLiteral("campoDescripcion:entrada"));
        QVERIFY(v.clic(campo));
        v.escribir(QStringLiteral("Bujías"));
        QCOMPARE(v.foco(), campo);
        QVERIFY(v.clic(salida));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        QVERIFY2(v.esperar([&] { return v.foco() == campo; }, 2000),
                 qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("(nada)")));
        QCOMPARE(texto(campo), QStringLiteral("Bujías"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Receiving a store-room purchase from its form locks what went into stock;
    // a supplier made from the form comes back chosen; WhatsApp marks it only
    // once the link opened.
    void recibirYProveedorNuevoDesdeLaForma()
    {
        QList<QUrl> abiertos;
        bool abre = false;
        Varteko::ponerAbridorEnlaces([&](const QUrl &u) {
            abiertos.append(u);
            return abre;
        });
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCompras(v));
        QVERIFY(v.clic(QStringLiteral("filtro_1")));
        QVERIFY(v.esperarTexto(QStringLiteral("12 × Aceite 5W-30")));
        QVERIFY(v.clicTexto(QStringLiteral("12 × Aceite 5W-30")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QCOMPARE(texto(v.buscar(QStringLiteral("botonMarcar"))), QStringLiteral("Marcar como recibida"));
        QVERIFY(v.buscar(QStringLiteral("campoCantidad:entrada"))->isEnabled());
        QVERIFY(v.clic(QStringLiteral("botonMarcar")));
        QVERIFY(v.esperar([&] { return texto(v.buscar(QStringLiteral("estadoGuardado:valor"))) == QStringLiteral("Recibida"); }));
        QVERIFY(v.buscar(QStringLiteral("fechaRecibida")));
        QVERIFY(v.buscar(QStringLiteral("avisoBloqueo")));
        QVERIFY(!v.buscar(QStringLiteral("botonMarcar")));
        QVERIFY(!v.buscar(QStringLiteral("botonCancelarLaCompra")));
        QVERIFY(!v.buscar(QStringLiteral("campoCantidad:entrada"))->isEnabled());
        v.captura(QStringLiteral("compras-recibida.png"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        QVERIFY(v.esperar([&] { return !hayFila(v, QStringLiteral("12 × Aceite 5W-30")); }));

        // A purchase still to order: a new supplier from the form, chosen on return.
        QVERIFY(v.clic(QStringLiteral("filtro_0")));
        QVERIFY(v.esperarTexto(QStringLiteral("2 × Filtro de aire")));
        QVERIFY(v.clicTexto(QStringLiteral("2 × Filtro de aire")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY(v.clic(QStringLiteral("botonNuevoProveedorCompra")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedorForma")));
        v.escribir(QStringLiteral("Filtros del Valle"));
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("campoTelefonoProveedor:entrada"))));
        v.escribir(QStringLiteral("614 123 4567"));
        QVERIFY(v.clic(QStringLiteral("botonGuardarProveedor")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY(v.esperar([&] {
            return texto(v.buscar(QStringLiteral("botonWhatsAppCompra"))) == QStringLiteral("Pedir por WhatsApp a Filtros del Valle");
        }));
        // Nothing opens WhatsApp: the purchase stays to order, and says so.
        QVERIFY(v.clic(QStringLiteral("botonWhatsAppCompra")));
        QVERIFY(v.esperarItem(QStringLiteral("errorCompra")));
        QCOMPARE(texto(v.buscar(QStringLiteral("estadoGuardado:valor"))), QStringLiteral("Por pedir"));
        abre = true;
        QVERIFY(v.clic(QStringLiteral("botonWhatsAppCompra")));
        QVERIFY(v.esperar([&] { return texto(v.buscar(QStringLiteral("estadoGuardado:valor"))) == QStringLiteral("Pedida"); }));
        QCOMPARE(abiertos.size(), 2);
        QCOMPARE(abiertos.last().path(), QStringLiteral("/526141234567"));
        QVERIFY(!v.buscar(QStringLiteral("botonWhatsAppCompra")));
        QVERIFY(!v.buscar(QStringLiteral("errorCompra")));
        Varteko::ponerAbridorEnlaces({});
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A supplier made with "Nuevo proveedor" and chosen on return is the
    // user's change, alone: Escape asks, and "Guardar" stores the purchase
    // with that supplier, on a purchase stored before and on a new one.
    void proveedorNuevoElegidoSeGuarda_data()
    {
        QTest::addColumn<bool>("nueva");
        QTest::newRow("compra guardada") << false;
        QTest::newRow("compra nueva") << true;
    }
    void proveedorNuevoElegidoSeGuarda()
    {
        QFETCH(bool, nueva);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCompras(v));
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        QVERIFY(almacen);
        const qsizetype antes = almacen->compras().size();
        if (nueva) {
            QVERIFY(v.clic(QStringLiteral("botonNuevaCompra")));
        } else {
            QVERIFY(v.esperarTexto(QStringLiteral("2 × Filtro de aire")));
            QVERIFY(v.clicTexto(QStringLiteral("2 × Filtro de aire")));
        }
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY(v.esperarInactiva());
        QVERIFY(v.clic(QStringLiteral("botonNuevoProveedorCompra")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedorForma")));
        v.escribir(QStringLiteral("Filtros del Valle"));
        QVERIFY(v.clic(QStringLiteral("botonGuardarProveedor")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaProveedorForma")); }));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        qint64 proveedorId = 0;
        for (const Varteko::Proveedor &p : almacen->proveedores())
            if (p.nombre == QStringLiteral("Filtros del Valle"))
                proveedorId = p.id;
        QVERIFY(proveedorId > 0);
        // The picker shows it chosen.
        QQuickItem *selector = v.buscar(QStringLiteral("selectorProveedor:combo"));
        QVERIFY(selector);
        QVERIFY(v.esperar([&] { return selector->property("displayText").toString() == QStringLiteral("Filtros del Valle"); }));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.esperarTexto(QStringLiteral("El proveedor que elegiste se pierde.")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        QVERIFY(v.buscar(QStringLiteral("paginaCompra")));

        if (nueva) {
            QVERIFY(v.clic(QStringLiteral("campoDescripcion:entrada")));
            v.escribir(QStringLiteral("Filtro de cabina"));
        }
        QVERIFY(v.clic(QStringLiteral("botonGuardarCompra")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        const QList<Varteko::Compra> delProveedor = almacen->comprasDeProveedor(proveedorId);
        QCOMPARE(delProveedor.size(), 1);
        QCOMPARE(delProveedor.first().descripcion,
                 nueva ? QStringLiteral("Filtro de cabina") : QStringLiteral("Filtro de aire"));
        QCOMPARE(almacen->compras().size(), antes + (nueva ? 1 : 0));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Blanks typed at the end of a stored purchase's texts are no change:
    // Escape leaves at once.
    void soloBlancosNoPregunta()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCompras(v));
        QVERIFY(v.esperarTexto(QStringLiteral("2 × Filtro de aire")));
        QVERIFY(v.clicTexto(QStringLiteral("2 × Filtro de aire")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QQuickItem *descripcion = v.esperarItem(QStringLiteral("campoDescripcion:entrada"));
        QVERIFY(v.clic(descripcion));
        v.tecla(Qt::Key_End);
        v.escribir(QStringLiteral("  "));
        QVERIFY(v.esperar([&] { return texto(descripcion) == QStringLiteral("Filtro de aire  "); }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QVERIFY(!v.buscarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void proveedoresYPedidoPorWhatsApp()
    {
        QList<QUrl> abiertos;
        Varteko::ponerAbridorEnlaces([&](const QUrl &u) {
            abiertos.append(u);
            return true;
        });
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirCompras(v));
        QVERIFY(v.clic(QStringLiteral("botonProveedores")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedores")));
        QVERIFY(v.esperarTexto(QStringLiteral("Lubricantes La Paz")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompras")); }));
        QVERIFY(v.buscarTexto(QStringLiteral("1 por pedir")));
        QVERIFY(v.buscarTexto(QStringLiteral("Ernesto · 6144445566")));
        v.captura(QStringLiteral("compras-proveedores.png"));

        // The supplier's detail: its pending part, sent in one WhatsApp message.
        QVERIFY(v.clicTexto(QStringLiteral("Refacciones del Norte")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedor")));
        QVERIFY(v.buscarTexto(QStringLiteral("4 × Líquido de frenos DOT 4")));
        QVERIFY(v.buscar(QStringLiteral("seccionHistorial")));
        // Its data lines up: each label at the start of its row, each value
        // drawn at the trailing side, as every detail's.
        for (const auto &[fila, dato] : {std::pair("contactoProveedor", "Ernesto"), std::pair("telefonoProveedor", "6144445566")}) {
            QQuickItem *item = v.buscar(QString::fromLatin1(fila));
            QVERIFY2(item, fila);
            QQuickItem *valor = VentanaPrueba::buscarTextoEn(item, QString::fromLatin1(dato));
            QVERIFY2(valor, fila);
            const bool aLaDerecha = valor->property("horizontalAlignment").toInt() & Qt::AlignRight;
            const qreal finTexto = aLaDerecha ? valor->width() : valor->property("contentWidth").toReal();
            const qreal fin = valor->mapToScene(QPointF(finTexto, 0)).x();
            const qreal finFila = item->mapToScene(QPointF(item->width(), 0)).x();
            // The phone's row ends with its chevron.
            QVERIFY2(finFila - fin <= 40, qPrintable(QStringLiteral("%1: el valor termina en %2, la fila en %3").arg(QLatin1String(fila)).arg(fin).arg(finFila)));
        }
        QVERIFY(v.clic(QStringLiteral("botonEnviarPedido")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonEnviarPedido")); }));
        QCOMPARE(abiertos.size(), 1);
        QCOMPARE(abiertos.first().host(), QStringLiteral("wa.me"));
        const QString mensaje = QUrlQuery(abiertos.first()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QVERIFY2(mensaje.startsWith(QStringLiteral("Hola Ernesto, le escribo de ")), qPrintable(mensaje));
        QVERIFY(mensaje.contains(QStringLiteral("• 4 × Líquido de frenos DOT 4 (No. de parte LIQ-DOT4)")));
        QCOMPARE(texto(v.buscar(QStringLiteral("piePorPedir"))),
                 QStringLiteral("No hay piezas pendientes de pedir a este proveedor."));
        v.captura(QStringLiteral("compras-proveedor.png"));

        // Editing by keyboard: Escape goes back; the list no longer counts a pending part.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedores")));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("1 por pedir")); }));

        // Keyboard: arrows move between rows, Enter opens one, Escape comes back.
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("listaProveedores"))));
        // Back from a supplier, the focus is on its row (the last one): Up moves to the one before.
        QVERIFY(VentanaPrueba::buscarTextoEn(v.foco(), QStringLiteral("Refacciones del Norte")));
        v.tecla(Qt::Key_Up);
        QVERIFY(VentanaPrueba::buscarTextoEn(v.foco(), QStringLiteral("Lubricantes La Paz")));
        v.tecla(Qt::Key_Return);
        QQuickItem *pila = v.buscar(QStringLiteral("pilaCompras"));
        QVERIFY(v.esperar([&] {
            auto *arriba = pila->property("currentItem").value<QQuickItem *>();
            return arriba && arriba->objectName() == QStringLiteral("paginaProveedor");
        }));
        QQuickItem *detalle = pila->property("currentItem").value<QQuickItem *>();
        QVERIFY(v.esperar([&] { return VentanaPrueba::buscarTextoEn(detalle, QStringLiteral("Lubricantes La Paz")); }));
        // No phone: no telephone row and no send button.
        QVERIFY(!VentanaPrueba::buscarEn(detalle, QStringLiteral("telefonoProveedor")));
        QVERIFY(!VentanaPrueba::buscarEn(detalle, QStringLiteral("botonEnviarPedido")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedores")));

        // Deleting asks first; Escape keeps the supplier, "Eliminar" removes it.
        // The entry is drawn in the danger colour, text and icon. (The
        // keyboard starts elsewhere, on "Nuevo proveedor".)
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonNuevoProveedor"))));
        QVERIFY2(v.clicTexto(QStringLiteral("Lubricantes La Paz"), Qt::RightButton), qPrintable(v.ultimoError));
        const QColor peligro = v.colorDelTema("peligro");
        QVERIFY(peligro.isValid());
        QCOMPARE(VentanaPrueba::tintaDe(v.esperarItem(QStringLiteral("accion_eliminar"))), std::pair(peligro, peligro));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accion_eliminar"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmar")); }));
        QVERIFY(v.buscarTexto(QStringLiteral("Lubricantes La Paz")));
        // The keyboard is back on the row the question was about.
        const auto focoEn = [&](const char *proveedor) {
            return v.esperar([&] { return v.foco() && VentanaPrueba::buscarTextoEn(v.foco(), QString::fromUtf8(proveedor)); });
        };
        QVERIFY2(focoEn("Lubricantes La Paz"), qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("nada")));
        QVERIFY2(v.clicTexto(QStringLiteral("Lubricantes La Paz"), Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accion_eliminar"))), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmar"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Lubricantes La Paz")); }));
        // Gone: the keyboard is on the row now in its place.
        QVERIFY2(focoEn("Refacciones del Norte"), qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("nada")));

        // A new supplier: the name typed, Enter saves it.
        QVERIFY(v.clic(QStringLiteral("botonNuevoProveedor")));
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedorForma")));
        QVERIFY(!v.buscar(QStringLiteral("botonGuardarProveedor"))->isEnabled());
        // Its buttons look as every form page's: framed buttons, not the bar's
        // flat tool buttons, "Guardar" the main one.
        for (const char *boton : {"botonCancelarProveedor", "botonGuardarProveedor"}) {
            QQuickItem *b = v.buscar(QString::fromLatin1(boton));
            QVERIFY2(b && !b->inherits("QQuickToolButton") && !b->property("flat").toBool(), boton);
        }
        QVERIFY(v.buscar(QStringLiteral("botonGuardarProveedor"))->property("highlighted").toBool());
        v.escribir(QStringLiteral("  Refaccionaria Zeta "));
        v.captura(QStringLiteral("compras-proveedor-forma.png"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("paginaProveedores")));
        QVERIFY(v.esperarTexto(QStringLiteral("Refaccionaria Zeta")));
        Varteko::ponerAbridorEnlaces({});
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstVentanaCompras)

} // namespace tst_ventanacompras

#include "tst_ventanacompras.moc"
