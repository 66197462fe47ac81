// The expenses screens, the edit form, its sale sheet and its catalogue
// pickers (and the list's sale, for what outlives its screens) on the real
// window over the demo server, reached from the home menu and used by clicks
// and keys as a user uses them.

#include "ApoyoPruebas.h"
#include "TextosLargos.h"
#include "VentanaPrueba.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace tst_pantallasinventario {

namespace {

QList<PeticionGrabada> peticiones(const VentanaPrueba &v, const QByteArray &metodo)
{
    QList<PeticionGrabada> r;
    for (const auto &p : v.demo.peticiones())
        if (p.metodo == metodo)
            r << p;
    return r;
}

// Waits until `item` stops moving in the window (sections above it that
// load late push it down).
void esperarQuieto(QQuickItem *item)
{
    qreal antes = -1;
    for (int quieto = 0, vuelta = 0; quieto < 5 && vuelta < 100; ++vuelta) {
        QTest::qWait(20);
        const qreal ahora = item->mapToScene(QPointF()).y();
        quieto = ahora == antes ? quieto + 1 : 0;
        antes = ahora;
    }
}

// "Gastos por auto", then the expenses of the first vehicle with at least
// `minimo` of them (the vehicles without go back to the list).
bool abrirGastosConFilas(VentanaPrueba &v, int minimo = 1)
{
    if (!v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))))
        return false;
    QQuickItem *lista = v.esperarItem(QStringLiteral("vehiculos"));
    if (!lista)
        return false;
    for (int i = 0; i < 10; ++i) {
        QQuickItem *fila = VentanaPrueba::filaEn(lista, i);
        if (!fila || !v.desplazarHasta(fila) || !v.clic(fila) || !v.esperarItem(QStringLiteral("gastosVehiculo")))
            return false;
        QQuickItem *gastos = nullptr;
        v.esperar([&] {
            gastos = v.buscar(QStringLiteral("gastos"));
            return v.buscar(QStringLiteral("botonEliminarGasto")) || v.buscar(QStringLiteral("sinGastos"));
        });
        if (gastos && gastos->property("count").toInt() >= minimo && v.buscar(QStringLiteral("botonEliminarGasto")))
            return true;
        v.tecla(Qt::Key_Escape);
        if (!v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")); }))
            return false;
    }
    qWarning("ningún vehículo de la demostración tiene %d gastos", minimo);
    return false;
}

// The home menu's "Inventario" (unless the list is shown already), then the
// edit form of the vehicle at `indice` (the first one).
QQuickItem *abrirEdicion(VentanaPrueba &v, QString *id = nullptr, int indice = 0)
{
    if (!v.buscar(QStringLiteral("listaInventario")) && !v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))))
        return nullptr;
    QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
    if (!lista)
        return nullptr;
    QQuickItem *fila = VentanaPrueba::filaEn(lista, indice);
    if (!fila)
        return nullptr;
    if (id)
        *id = fila->property("vehiculoId").toString();
    esperarQuieto(fila);
    if (!v.clic(fila))
        return nullptr;
    QQuickItem *form = v.esperarItem(QStringLiteral("editarVehiculo"));
    if (!form || !v.esperarItem(QStringLiteral("botonGuardar")))
        return nullptr;
    // Ready once the catalogue of its year is in and its sections stop moving.
    auto *vm = form->property("vm").value<QObject *>();
    if (!vm || !v.esperar([&] { return !vm->property("cargandoCatalogo").toBool(); }))
        return nullptr;
    esperarQuieto(v.buscar(QStringLiteral("botonGuardar")));
    return form;
}

// The window, the consigned units' list with the sections above it (cars to
// publish, advisers) in, and the edit form of its first unit.
QQuickItem *abrirConsignada(VentanaPrueba &v, QString *id)
{
    if (!v.abrir() || !v.clic(v.esperarItem(QStringLiteral("tarjeta:Consignación")))
        || !v.esperarItem(QStringLiteral("listaInventario")) || !v.esperarItem(QStringLiteral("selectorAsesor"))
        || !v.esperarTexto(QStringLiteral("Ya llegaron · por publicar")))
        return nullptr;
    return abrirEdicion(v, id);
}

// Types `texto` over the list price and presses Enter (the form's save).
void guardarPrecio(VentanaPrueba &v, const QString &texto)
{
    QQuickItem *precio = v.buscar(QStringLiteral("campoPrecio:entrada"));
    QVERIFY(precio && v.tabHasta(precio));
    v.tecla(Qt::Key_A, Qt::ControlModifier);
    v.escribir(texto);
    v.tecla(Qt::Key_Return);
}

// Replaces the text of the field by typing.
void reescribir(VentanaPrueba &v, QQuickItem *campo, const QString &texto)
{
    // A click on a form still gliding from the wheel only stops it: again then.
    for (int vez = 0; vez < 5 && v.foco() != campo; ++vez) {
        QVERIFY(v.desplazarHasta(campo));
        QVERIFY(v.clic(campo));
        v.esperar([&] { return v.foco() == campo; }, 300);
    }
    QCOMPARE(v.foco(), campo);
    v.tecla(Qt::Key_A, Qt::ControlModifier);
    v.tecla(Qt::Key_Delete);
    v.escribir(texto);
}

// Opens the catalogue picker of the form's row `boton`, searches `nombre`
// and clicks the first entry found; the entry's text ("" when none was).
QString elegirEnCatalogo(VentanaPrueba &v, const QString &boton, const QString &nombre)
{
    QQuickItem *fila = v.buscar(boton);
    if (!fila || !v.desplazarHasta(fila) || !v.clic(fila) || !v.esperarItem(QStringLiteral("catalogoListPicker")))
        return {};
    QQuickItem *entradas = v.esperarItem(QStringLiteral("entradas"));
    QQuickItem *busqueda = v.buscar(QStringLiteral("busqueda"));
    if (!entradas || !busqueda || !v.esperar([&] { return v.foco() == busqueda; }))
        return {};
    v.escribir(nombre);
    if (!v.esperar([&] {
            QQuickItem *primera = VentanaPrueba::filaEn(entradas, 0);
            return primera && entradas->property("count").toInt() > 0
                && primera->property("text").toString().contains(nombre, Qt::CaseInsensitive);
        }))
        return {};
    QQuickItem *primera = VentanaPrueba::filaEn(entradas, 0);
    const QString texto = primera->property("text").toString();
    if (!v.clic(primera) || !v.esperar([&] { return !v.buscar(QStringLiteral("catalogoListPicker")); }))
        return {};
    return texto;
}

// The sheet of that name while it is open (a sheet is a popup, no item).
QObject *hojaAbierta(const VentanaPrueba &v, const QString &nombre)
{
    for (QObject *hoja : v.ventana->findChildren<QObject *>(nombre))
        if (hoja->property("opened").toBool())
            return hoja;
    return nullptr;
}

// Alt+Left until the home menu is on show again (its "Cuentas" button).
bool volverAlMenu(VentanaPrueba &v)
{
    QQuickItem *pila = v.esperarItem(QStringLiteral("pilaInicio"));
    for (int vez = 0; pila && vez < 4 && pila->property("depth").toInt() > 1; ++vez) {
        const int antes = pila->property("depth").toInt();
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        if (!v.esperar([&] { return pila->property("depth").toInt() < antes && !pila->property("busy").toBool(); }))
            return false;
    }
    return pila && pila->property("depth").toInt() == 1 && v.esperarItem(QStringLiteral("botonCuentas"));
}

// From the home menu, "Cuentas" and the row of the account named `nombre`;
// the window's question about what is on its way is answered going on.
bool cambiarDeCuenta(VentanaPrueba &v, const QString &nombre)
{
    if (!v.esperar([&] {
            const QObject *cuentas = v.ventana->findChild<QObject *>(QStringLiteral("profilesView"));
            return !cuentas || !cuentas->property("visible").toBool();
        }))
        return false;
    if (!v.clic(v.esperarItem(QStringLiteral("botonCuentas"))))
        return false;
    QQuickItem *fila = nullptr;
    if (!v.esperar([&] { return (fila = v.buscarTexto(nombre)) && seMuestra(fila); }) || !v.clic(fila))
        return false;
    if (v.app->envios()->enCamino() && !v.clic(v.esperarItem(QStringLiteral("botonDescartar"))))
        return false;
    return v.esperar([&] { return v.app->nombreCuenta() == nombre; });
}

} // namespace

class TestPantallasInventario : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // "Gastos por auto": a click on a row opens that vehicle's expenses;
    // Escape returns; from the keyboard, Tab, Down and Enter open the next.
    void delElegidorALosGastosDeUnAuto()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("vehiculos"));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() == 25; }));
        QVERIFY(!v.buscar(QStringLiteral("vacio")));
        v.captura(QStringLiteral("gastos_por_auto.png"));

        QQuickItem *primera = VentanaPrueba::filaEn(lista, 0);
        QVERIFY(primera);
        const QString id = primera->property("vehiculoId").toString();
        QVERIFY(v.clic(primera));
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("GET", QStringLiteral("/v1/inventory/%1/gastos").arg(id)) >= 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")); }));

        QQuickItem *segunda = VentanaPrueba::filaEn(lista, 1);
        QVERIFY(segunda);
        const QString otro = segunda->property("vehiculoId").toString();
        QVERIFY(v.tabHasta(lista));
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("GET", QStringLiteral("/v1/inventory/%1/gastos").arg(otro)) >= 1; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // An expense's trash button asks first; "Eliminar" deletes that expense
    // and the list reloads without it.
    void borrarUnGastoPideConfirmacion()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirGastosConFilas(v));
        QQuickItem *botonBorrar = v.buscar(QStringLiteral("botonEliminarGasto"));
        QVERIFY(botonBorrar);
        QVERIFY(v.buscar(QStringLiteral("filaTotal")));
        const int antes = v.buscar(QStringLiteral("gastos"))->property("count").toInt();
        v.captura(QStringLiteral("gastos_vehiculo.png"));

        QVERIFY(v.clic(botonBorrar));
        QQuickItem *si = v.esperarItem(QStringLiteral("botonEliminar"));
        QVERIFY(si);
        QCOMPARE(peticiones(v, "DELETE").size(), 0); // nothing until confirmed
        QVERIFY(v.clic(si));
        QVERIFY(v.esperar([&] { return peticiones(v, "DELETE").size() == 1; }));
        QVERIFY(peticiones(v, "DELETE").first().ruta.startsWith(QLatin1String("/v1/gastos/")));
        QVERIFY(v.esperar([&] {
            QQuickItem *g = v.buscar(QStringLiteral("gastos"));
            return (g ? g->property("count").toInt() : 0) == antes - 1;
        }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The expense rows by keyboard and by mouse: the arrow keys go through
    // them; Delete on the current row asks, and Enter there deletes nothing;
    // the Menu key and Shift+F10 open the row's menu; a right click opens it
    // too, and its "Eliminar…" asks before the expense goes.
    void lasFilasDeGastosPorTecladoYMenu()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirGastosConFilas(v, 2));
        QQuickItem *lista = v.buscar(QStringLiteral("gastos"));
        QVERIFY(lista);
        const int antes = lista->property("count").toInt();
        const auto actual = [&] { return lista->property("currentIndex").toInt(); };

        QVERIFY(v.tabHasta(lista));
        QCOMPARE(actual(), 0);
        v.tecla(Qt::Key_Down);
        QVERIFY(v.esperar([&] { return actual() == 1; }));
        v.tecla(Qt::Key_Up);
        QVERIFY(v.esperar([&] { return actual() == 0; }));

        v.tecla(Qt::Key_Delete);
        QVERIFY(v.esperarItem(QStringLiteral("botonEliminar")));
        v.tecla(Qt::Key_Return);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonEliminar")); }));
        QCOMPARE(peticiones(v, "DELETE").size(), 0);

        QObject *menu = v.ventana->findChild<QObject *>(QStringLiteral("menuFilaGasto"));
        QVERIFY(menu);
        const QList<QKeyCombination> teclasMenu{QKeyCombination(Qt::Key_Menu),
                                                QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)};
        for (const QKeyCombination tecla : teclasMenu) {
            QVERIFY(v.tabHasta(lista));
            v.tecla(tecla.key(), tecla.keyboardModifiers());
            QVERIFY(v.esperar([&] { return menu->property("opened").toBool(); }));
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !menu->property("visible").toBool(); }));
        }

        QVERIFY(v.clic(v.buscar(QStringLiteral("filaGasto")), Qt::RightButton));
        QVERIFY(v.esperar([&] { return menu->property("opened").toBool(); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionEliminar"))));
        QQuickItem *si = v.esperarItem(QStringLiteral("botonEliminar"));
        QVERIFY(si);
        QCOMPARE(peticiones(v, "DELETE").size(), 0);
        QVERIFY(v.clic(si));
        QVERIFY(v.esperar([&] { return peticiones(v, "DELETE").size() == 1; }));
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() == antes - 1; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A price that cannot be read is told before anything is sent; a good
    // one saves the vehicle and the form closes. By the keyboard: Tab to the
    // price, type, Enter (the form's default button).
    void elFormularioGuardaYSeCierra()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QString id;
        QVERIFY(abrirEdicion(v, &id));
        QQuickItem *precio = v.buscar(QStringLiteral("campoPrecio:entrada"));
        QVERIFY(precio);
        v.captura(QStringLiteral("editar_vehiculo.png"));
        // It opens with its first field focused: the owner's name of this consigned unit.
        QVERIFY(v.esperar([&] { return v.foco() == v.buscar(QStringLiteral("duenoNombreEntrada")); }));

        QVERIFY(v.tabHasta(precio));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("12abc"));
        v.tecla(Qt::Key_Return);
        QQuickItem *error = v.esperarItem(QStringLiteral("error"));
        QVERIFY(error);
        QVERIFY(!error->property("text").toString().isEmpty());
        QCOMPARE(peticiones(v, "PATCH").size(), 0);
        QVERIFY(v.buscar(QStringLiteral("editarVehiculo")));

        QVERIFY(v.tabHasta(precio));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("299,000"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        QCOMPARE(peticiones(v, "PATCH").size(), 1);
        const PeticionGrabada patch = peticiones(v, "PATCH").first();
        QCOMPARE(patch.ruta, QStringLiteral("/v1/inventory/") + id);
        const QJsonObject cuerpo = QJsonDocument::fromJson(patch.cuerpo).object();
        for (const char *grupo : {"pricing", "technical", "classification", "status", "equipment"})
            QVERIFY2(cuerpo.value(QLatin1String(grupo)).isObject(), grupo);
        QCOMPARE(cuerpo.value("pricing").toObject().value("precioLista").toDouble(), 299000.0);
        QVERIFY(!cuerpo.contains("marcaId") && !cuerpo.contains("modeloId") && !cuerpo.contains("year"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Without an NFC writer on this computer the tag section says so, and its
    // footer offers neither to verify or reprogram a programmed tag nor to
    // hold a new one to the reader.
    void sinLectorLaEtiquetaNoOfreceLoQueNoSePuede()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        bool programada = false, sinProgramar = false;
        for (int i = 0; i < 6 && !(programada && sinProgramar); ++i) {
            QVERIFY(abrirEdicion(v, nullptr, i));
            QQuickItem *seccion = v.esperarItem(QStringLiteral("seccionEtiqueta"));
            QVERIFY(seccion);
            QVERIFY(VentanaPrueba::buscarEn(seccion, QStringLiteral("avisoSinNFC")));
            (v.textoDe(QStringLiteral("textoEtiqueta")).startsWith(QStringLiteral("Etiqueta NFC programada"))
                 ? programada
                 : sinProgramar) = true;
            QList<QQuickItem *> ofrecen;
            VentanaPrueba::juntar(seccion, [](QQuickItem *i) {
                const QString t = i->inherits("QQuickText") ? i->property("text").toString() : QString();
                return t.contains(QStringLiteral("verificarla")) || t.contains(QStringLiteral("Acerca al lector"));
            }, ofrecen);
            QVERIFY2(ofrecen.isEmpty(), qPrintable(ofrecen.value(0) ? ofrecen.value(0)->property("text").toString() : QString()));
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        }
        QVERIFY(programada && sinProgramar);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Leaving the form: at once while nothing changed; with a changed price,
    // Escape asks, "Seguir editando" keeps the form, "Descartar" leaves and
    // nothing is sent.
    void salirConCambiosPregunta()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirEdicion(v));
        // The catalogue's versions came in: the form still has no change.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));

        QQuickItem *form = abrirEdicion(v);
        QVERIFY(form);
        QQuickItem *precio = v.buscar(QStringLiteral("campoPrecio:entrada"));
        QVERIFY(v.tabHasta(precio));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("311,000"));
        v.tecla(Qt::Key_Escape);
        QQuickItem *descartar = v.esperarItem(QStringLiteral("botonDescartar"));
        QVERIFY(descartar);
        QQuickItem *seguir = v.buscar(QStringLiteral("botonSeguirEditando"));
        QVERIFY(seguir && v.esperar([&] { return seguir->hasActiveFocus(); }));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonDescartar")); }));
        QVERIFY(v.buscar(QStringLiteral("editarVehiculo")));
        QCOMPARE(v.buscar(QStringLiteral("campoPrecio:entrada"))->property("text").toString(), QStringLiteral("311,000"));

        // Ctrl+Q asks the same; "Seguir editando" keeps the window open.
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonDescartar")); }));
        QVERIFY(v.ventana->isVisible());

        // The question closes with Escape too, keeping the form.
        QVERIFY(v.clic(VentanaPrueba::buscarEn(form, QStringLiteral("botonAtras"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonDescartar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonDescartar")); }));
        QVERIFY(v.buscar(QStringLiteral("editarVehiculo")));

        QVERIFY(v.clic(VentanaPrueba::buscarEn(form, QStringLiteral("botonAtras"))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        QCOMPARE(peticiones(v, "PATCH").size(), 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A save runs to its end when the user leaves the form meanwhile:
    // leaving asks nothing, quitting asks and names what is being sent; an
    // accepted save reloads the vehicle's row; a refused one is told below
    // the page on show, and «Reabrir» brings the form back with the edits and
    // the reason, to be saved again.
    void elGuardadoSigueTrasSalir_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("conRaton");
        QTest::addColumn<bool>("enElMenu");
        QTest::newRow("aceptado") << 200 << false << false;
        QTest::newRow("rechazado") << 422 << false << false;
        QTest::newRow("rechazado en el menú, «Reabrir» con el ratón") << 422 << true << true;
    }
    void elGuardadoSigueTrasSalir()
    {
        QFETCH(int, estado);
        QFETCH(bool, conRaton);
        QFETCH(bool, enElMenu);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QString id;
        QVERIFY(abrirEdicion(v, &id));
        const QString ruta = QStringLiteral("/v1/inventory/") + id;
        const QString razon = QStringLiteral("El precio de lista no puede ser menor que el de oferta.");
        RespuestaPrueba respuesta = estado == 200
            ? RespuestaPrueba::json(R"({"id":"x"})")
            : RespuestaPrueba::json(QJsonDocument(QJsonObject{{"message", razon}}).toJson(), estado);
        respuesta.retenida = true;
        v.demo.cuando("PATCH", ruta, respuesta);
        guardarPrecio(v, QStringLiteral("299,000"));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QVERIFY(v.buscar(QStringLiteral("listaInventario")));
        // Quitting would cut it: the question says what is on its way.
        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QObject *pregunta = nullptr;
        QVERIFY(v.esperar([&] {
            pregunta = v.ventana->findChild<QObject *>(QStringLiteral("preguntaDescartarCierre"));
            return pregunta && pregunta->property("opened").toBool();
        }));
        QVERIFY2(pregunta->property("texto").toString().startsWith(QStringLiteral("Se está enviando la edición de ")),
                 qPrintable(pregunta->property("texto").toString()));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonDescartar")); }));
        QVERIFY(v.ventana->isVisible());

        if (enElMenu) {
            v.tecla(Qt::Key_Left, Qt::AltModifier);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("listaInventario")); }));
        }
        const int cargas = v.demo.cuantas("GET", ruta);
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        if (estado == 200) {
            QVERIFY(v.esperar([&] { return v.demo.cuantas("GET", ruta) > cargas; }));
            QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
            QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
            QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
            return;
        }
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(QStringLiteral("No se guardaron los cambios de ")), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(". ") + razon), qPrintable(texto));
        QCOMPARE(v.demo.cuantas("GET", ruta), cargas);

        // «Reabrir» by keyboard: last in reading order, Shift+Tab reaches it.
        QQuickItem *reabrir = v.buscar(QStringLiteral("botonReabrirEnvio"));
        if (conRaton) {
            QVERIFY(v.clic(reabrir));
        } else {
            QVERIFY(reabrir && v.tabHasta(reabrir, 40, true));
            v.tecla(Qt::Key_Return);
        }
        QQuickItem *precio = v.esperarItem(QStringLiteral("campoPrecio:entrada"));
        QVERIFY(precio);
        QVERIFY(v.esperar([&] { return precio->property("text").toString() == QStringLiteral("299,000"); }));
        QCOMPARE(v.textoDe(QStringLiteral("error")), razon);
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        // The keyboard is on the form's first field, as on any opening.
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QQuickItem *formulario = v.buscar(QStringLiteral("editarVehiculo"));
        QVERIFY(formulario);
        QVERIFY2(v.foco() && VentanaPrueba::dentroDe(v.foco(), formulario) && v.foco()->activeFocusOnTab(),
                 qPrintable(v.foco() ? QString::fromLatin1(v.foco()->metaObject()->className()) + QLatin1Char(' ')
                                           + v.foco()->objectName()
                                     : QStringLiteral("sin foco")));
        // The edits are unsaved input again: leaving asks, naming the typed price.
        QVERIFY2(v.escapePreguntaDiciendo(QStringLiteral("Lo que escribiste se pierde.")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonDescartar")); }));

        // Saved again, this time accepted: the form closes with nothing told.
        v.demo.cuando("PATCH", ruta, RespuestaPrueba::json(R"({"id":"x"})"));
        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardar"));
        QVERIFY(guardar && v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(v.desplazarHasta(guardar));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("PATCH", ruta) == 2; }));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        // The same changes as the refused save.
        const QList<PeticionGrabada> enviados = peticiones(v, "PATCH");
        QCOMPARE(enviados.size(), 2);
        QCOMPARE(QJsonDocument::fromJson(enviados.at(1).cuerpo), QJsonDocument::fromJson(enviados.at(0).cuerpo));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The vehicle opened again while its save is still on its way: the form
    // says it waits for that save and reads the vehicle only once it
    // answered, so it neither shows nor saves over the values from before it.
    void reabrirMientrasSeGuardaEspera()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QString id;
        QVERIFY(abrirEdicion(v, &id));
        const QString ruta = QStringLiteral("/v1/inventory/") + id;
        RespuestaPrueba respuesta = RespuestaPrueba::json(R"({"id":"x"})");
        respuesta.retenida = true;
        v.demo.cuando("PATCH", ruta, respuesta);
        guardarPrecio(v, QStringLiteral("299,000"));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));

        const int lecturas = v.demo.cuantas("GET", ruta);
        QQuickItem *lista = v.buscar(QStringLiteral("listaInventario"));
        QVERIFY(lista);
        QQuickItem *fila = VentanaPrueba::filaEn(lista, 0);
        QVERIFY(fila);
        QCOMPARE(fila->property("vehiculoId").toString(), id);
        esperarQuieto(fila);
        QVERIFY(v.clic(fila));
        QQuickItem *espera = v.esperarItem(QStringLiteral("esperandoGuardado"));
        QVERIFY(espera);
        QVERIFY(!espera->property("text").toString().isEmpty());
        QVERIFY(!v.buscar(QStringLiteral("campoPrecio:entrada")));
        QVERIFY(!v.buscar(QStringLiteral("botonGuardar")));
        QCOMPARE(v.demo.cuantas("GET", ruta), lecturas);

        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *precio = v.esperarItem(QStringLiteral("campoPrecio:entrada"));
        QVERIFY(precio);
        QVERIFY(!v.buscar(QStringLiteral("esperandoGuardado")));
        // Read after the save answered (the list's reload and the form's own).
        QVERIFY(v.demo.cuantas("GET", ruta) > lecturas);
        int posPatch = -1, posLectura = -1;
        for (int i = 0; i < v.demo.peticiones().size(); ++i) {
            const auto &p = v.demo.peticiones().at(i);
            if (p.ruta == ruta && p.metodo == "PATCH")
                posPatch = i;
            if (p.ruta == ruta && p.metodo == "GET")
                posLectura = i;
        }
        QVERIFY(posPatch >= 0 && posLectura > posPatch);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A vehicle's changes, its sale from the list or a new expense, refused
    // once its screens are gone (left, the collector run, and another
    // account made active meanwhile): the refusal waits for its own account,
    // where its notice names what was sent and why; «Reabrir» shows every
    // value sent again, and saving once more sends the same body.
    void unEnvioFallidoSeDiceAunSinSusPantallas_data()
    {
        QTest::addColumn<QString>("envio"); // "edicion", "venta" or "gasto"
        QTest::addColumn<bool>("otraCuenta"); // another account made active meanwhile
        for (const char *envio : {"edicion", "venta", "gasto"}) {
            QTest::addRow("%s, salir", envio) << QString::fromLatin1(envio) << false;
            QTest::addRow("%s, otra cuenta", envio) << QString::fromLatin1(envio) << true;
        }
    }
    void unEnvioFallidoSeDiceAunSinSusPantallas()
    {
        QFETCH(QString, envio);
        QFETCH(bool, otraCuenta);
        const bool edicion = envio == QLatin1String("edicion");
        const bool venta = envio == QLatin1String("venta");
        VentanaPrueba v;
        const Perfil otra = v.agregarOtraAgencia();
        QVERIFY(v.abrir());
        const QString propia = v.app->nombreCuenta();

        // The screen opened from the menu by mouse; the vehicle's name as its row shows it.
        QString id, nombreAuto;
        const QString tarjeta = edicion || venta ? QStringLiteral("tarjeta:Inventario") : QStringLiteral("tarjeta:Gastos por auto");
        const QString listado = edicion || venta ? QStringLiteral("listaInventario") : QStringLiteral("vehiculos");
        QVERIFY(v.clic(v.esperarItem(tarjeta)));
        QQuickItem *lista = v.esperarItem(listado);
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QQuickItem *fila = VentanaPrueba::filaEn(lista, 0);
        QVERIFY(fila);
        id = fila->property("vehiculoId").toString();
        nombreAuto = fila->property("titulo").toString();
        QVERIFY(!id.isEmpty() && !nombreAuto.isEmpty());
        const QByteArray metodo = edicion || venta ? "PATCH" : "POST";
        const QString ruta = edicion || venta ? QStringLiteral("/v1/inventory/") + id
                                              : QStringLiteral("/v1/inventory/%1/gastos").arg(id);
        const QString razon = QStringLiteral("El periodo de este auto ya se cerró.");
        RespuestaPrueba rechazo = RespuestaPrueba::json(QJsonDocument(QJsonObject{{"message", razon}}).toJson(), 422);
        rechazo.retenida = true;
        v.demo.cuando(metodo, ruta, rechazo);

        QPointer<QObject> modelo; // the form's own
        if (edicion) {
            QQuickItem *form = abrirEdicion(v);
            QVERIFY(form);
            modelo = form->property("vm").value<QObject *>();
        } else if (venta) {
            QVERIFY(v.clic(fila, Qt::RightButton));
            QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accionVendido"))), qPrintable(v.ultimoError));
            QObject *hoja = nullptr;
            QVERIFY(v.esperar([&] { return (hoja = hojaAbierta(v, QStringLiteral("vendidoPorSheet"))); }));
            QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("sugerencias")) != nullptr; }));
            modelo = hoja->property("modelo").value<QObject *>();
        } else {
            QVERIFY(v.clic(fila) && v.esperarItem(QStringLiteral("gastosVehiculo")));
            QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
            QVERIFY(v.esperar([&] { return !pila->property("busy").toBool(); }));
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))));
            QObject *hoja = nullptr;
            QVERIFY(v.esperar([&] { return (hoja = hojaAbierta(v, QStringLiteral("agregarGasto"))); }));
            QVERIFY(v.esperarItem(QStringLiteral("concepto")));
            modelo = hoja->property("vm").value<QObject *>();
        }
        QVERIFY(modelo);
        // The page the form came from (the list, the vehicle's expenses), to see it go too.
        QPointer<QObject> pagina = v.buscar(edicion || venta ? QStringLiteral("inventarioCompletoView")
                                                             : QStringLiteral("gastosVehiculo"))
                                       ->property("vm").value<QObject *>();
        QVERIFY(pagina);

        // Each field typed, and what each field or choice shows once filled.
        QList<QPair<QString, QString>> campos;
        if (edicion)
            campos = {{QStringLiteral("campoPrecio:entrada"), QStringLiteral("299,000")},
                      {QStringLiteral("campoDescripcion"), QStringLiteral("Un solo dueño, con factura original.")}};
        else if (venta)
            campos = {{QStringLiteral("campoNombre"), QStringLiteral("Ana Torres")},
                      {QStringLiteral("campoPrecio"), QStringLiteral("245000.5")}};
        else
            campos = {{QStringLiteral("concepto"), QStringLiteral("Balatas")},
                      {QStringLiteral("monto"), QStringLiteral("1500")},
                      {QStringLiteral("notas"), QStringLiteral("Delanteras y traseras")}};
        for (const auto &[nombre, texto] : std::as_const(campos)) {
            QQuickItem *campo = v.esperarItem(nombre);
            QVERIFY2(campo, qPrintable(nombre));
            reescribir(v, campo, texto);
            if (QTest::currentTestFailed())
                return;
        }
        const QDate dia = QDate::currentDate().addDays(-3);
        const auto mostrado = [&] {
            QStringList r;
            for (const auto &campo : std::as_const(campos))
                r << v.textoDe(campo.first);
            if (!edicion && !venta) {
                QQuickItem *categoria = v.buscar(QStringLiteral("categoria"));
                r << (categoria ? categoria->property("displayText").toString() : QString());
                QQuickItem *fecha = v.selectorDeDia(QStringLiteral("Fecha"));
                r << (fecha ? VentanaPrueba::nombreAccesible(fecha) : QString());
            }
            return r;
        };
        if (!edicion && !venta) {
            // "Pintura" and a day three days ago, both other than the sheet's own.
            const QStringList antes = mostrado();
            QVERIFY(v.clic(QStringLiteral("categoria")));
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("opcionCategoria_1"))));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("opcionCategoria_0")); }));
            QVERIFY2(v.elegirDia(QStringLiteral("Fecha"), dia), qPrintable(v.ultimoError));
            const QStringList despues = mostrado();
            QVERIFY(despues.at(3) != antes.at(3) && despues.at(4) != antes.at(4));
        }
        const QStringList enviado = mostrado();
        for (int i = 0; i < campos.size(); ++i)
            QCOMPARE(enviado.at(i), campos.at(i).second);

        const auto guardar = [&] {
            QQuickItem *boton = v.buscar(venta ? QStringLiteral("botonConfirmar") : QStringLiteral("botonGuardar"));
            return boton && v.esperar([&] { return boton->isEnabled(); }) && v.desplazarHasta(boton) && v.clic(boton);
        };
        QVERIFY(guardar());
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));

        // Away from it: the form or sheet closed, back in the menu, and another account.
        if (!venta)
            v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] {
            return !v.buscar(QStringLiteral("editarVehiculo")) && !hojaAbierta(v, QStringLiteral("vendidoPorSheet"))
                && !hojaAbierta(v, QStringLiteral("agregarGasto"));
        }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QVERIFY(volverAlMenu(v));
        if (otraCuenta)
            QVERIFY(cambiarDeCuenta(v, otra.nombre));
        QVERIFY(v.esperarInactiva());
        v.recolectar();
        QVERIFY2(!modelo, "the form outlived the collector");
        QVERIFY2(!pagina, "its page outlived the collector");

        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return !v.app->envios()->enCamino(); }));
        if (otraCuenta) {
            QVERIFY(!v.app->envios()->hayAvisos());
            QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
            QVERIFY(cambiarDeCuenta(v, propia));
        }
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"), 15000);
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        const QString dice = edicion ? QStringLiteral("No se guardaron los cambios de ") + nombreAuto
                             : venta ? QStringLiteral("No se guardó la venta de ") + nombreAuto
                                     : QStringLiteral("No se guardó el gasto «Balatas» de ") + nombreAuto;
        QVERIFY2(texto.startsWith(dice) && texto.endsWith(QStringLiteral(". ") + razon), qPrintable(texto));

        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        QVERIFY(v.esperarItem(campos.first().first, pruebas::kEspera));
        QVERIFY2(v.esperar([&] { return mostrado() == enviado; }), qPrintable(mostrado().join(QLatin1String(" | "))));
        QVERIFY(v.esperar([&] {
            return v.textoDe(venta ? QStringLiteral("errorVenta") : QStringLiteral("error")) == razon;
        }));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        if (edicion) {
            QObject *vm = v.buscar(QStringLiteral("editarVehiculo"))->property("vm").value<QObject *>();
            QVERIFY(vm && v.esperar([&] { return !vm->property("cargandoCatalogo").toBool(); }));
        }

        // Saved again, this time accepted: the same body as the refused one.
        v.demo.cuando(metodo, ruta, edicion || venta ? RespuestaPrueba::json(R"({"id":"x"})")
                                                     : RespuestaPrueba::json(
                                                           R"({"id":"gas-9001","vehiculoId":"x","concepto":"Balatas",)"
                                                           R"("categoria":"PINTURA","monto":"1500.00",)"
                                                           R"("fecha":"2026-03-15T18:00:00Z","notas":null,)"
                                                           R"("registradoPor":null,"createdAt":"2026-03-15T18:00:00Z"})",
                                                           201));
        QVERIFY(guardar());
        QList<QJsonDocument> cuerpos;
        QVERIFY(v.esperar([&] {
            cuerpos.clear();
            for (const PeticionGrabada &p : peticiones(v, metodo))
                if (p.ruta == ruta)
                    cuerpos << QJsonDocument::fromJson(p.cuerpo);
            return cuerpos.size() == 2;
        }));
        QCOMPARE(cuerpos.at(1), cuerpos.at(0));
        QVERIFY(v.esperar([&] {
            return !v.buscar(QStringLiteral("editarVehiculo")) && !hojaAbierta(v, QStringLiteral("vendidoPorSheet"))
                && !hojaAbierta(v, QStringLiteral("agregarGasto"));
        }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A save that fails while its expenses page covers the form is told over
    // that page; back on the form, its error row says it too and the typed
    // price is still there.
    void unGuardadoFallidoBajoOtraPagina()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QString id;
        QVERIFY(abrirEdicion(v, &id));
        RespuestaPrueba respuesta = RespuestaPrueba::json(R"({"id":"x"})", 500);
        respuesta.retenida = true;
        v.demo.cuando("PATCH", QStringLiteral("/v1/inventory/") + id, respuesta);
        guardarPrecio(v, QStringLiteral("299,000"));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QQuickItem *gastos = v.buscar(QStringLiteral("botonGastos"));
        QVERIFY(gastos && v.desplazarHasta(gastos) && v.clic(gastos));
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));

        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        QVERIFY(aviso->property("text").toString().endsWith(QStringLiteral("Error del servidor (500).")));
        QVERIFY(v.buscar(QStringLiteral("gastosVehiculo")));
        v.captura(QStringLiteral("aviso_guardado.png"));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")); }));
        QQuickItem *error = v.esperarItem(QStringLiteral("error"));
        QVERIFY(error);
        QCOMPARE(error->property("text").toString(), QStringLiteral("Error del servidor (500)."));
        QCOMPARE(v.buscar(QStringLiteral("campoPrecio:entrada"))->property("text").toString(), QStringLiteral("299,000"));
        QVERIFY(v.clic(QStringLiteral("botonCerrarAvisoEnvio")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("textoAvisoEnvio")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The owner's data typed on a consigned unit, then another type of
    // inventory chosen: the owner's section hides, and comes back with
    // "Consigna" holding what was typed (not made again from the server's
    // data); leaving still asks, and "Seguir editando" keeps it.
    void elDuenoEscritoVuelveConLaConsigna()
    {
        VentanaPrueba v;
        QString id;
        QVERIFY(abrirConsignada(v, &id));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("GET", QStringLiteral("/v1/inventory/%1/consigna").arg(id)) == 1; }));
        QQuickItem *nombre = v.esperarItem(QStringLiteral("duenoNombreEntrada"));
        QVERIFY(nombre);
        reescribir(v, nombre, QStringLiteral("Rosa Díaz"));
        const auto elegirTipo = [&](const QString &tipo) {
            QQuickItem *selector = v.buscar(QStringLiteral("selectorTipo de inventario"));
            return selector && v.desplazarHasta(selector) && v.clic(selector) && v.clic(v.esperarTexto(tipo))
                && v.esperar([&] { return selector->property("currentText").toString() == tipo; });
        };
        QVERIFY2(elegirTipo(QStringLiteral("Piso")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("duenoNombreEntrada")); }));
        QVERIFY2(elegirTipo(QStringLiteral("Consigna")), qPrintable(v.ultimoError));
        nombre = v.esperarItem(QStringLiteral("duenoNombreEntrada"));
        QVERIFY(nombre);
        QCOMPARE(nombre->property("text").toString(), QStringLiteral("Rosa Díaz"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonDescartar")); }));
        QCOMPARE(v.textoDe(QStringLiteral("duenoNombreEntrada")), QStringLiteral("Rosa Díaz"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The owner of a consigned unit: the form opens on the owner's name;
    // typed owner data makes Back and Escape ask; Enter in the phone saves
    // the owner (never the vehicle) and the form stays; saved, it leaves at once.
    void elDuenoDeUnaConsigna()
    {
        VentanaPrueba v;
        QString id;
        QQuickItem *form = abrirConsignada(v, &id);
        QVERIFY(form);
        const QString rutaDueno = QStringLiteral("/v1/inventory/%1/consigna").arg(id);
        QVERIFY(v.esperar([&] { return v.demo.cuantas("GET", rutaDueno) == 1; }));
        QQuickItem *nombre = v.esperarItem(QStringLiteral("duenoNombreEntrada"));
        QQuickItem *telefono = v.buscar(QStringLiteral("duenoTelefonoEntrada"));
        QVERIFY(nombre && telefono);
        QVERIFY(v.esperar([&] { return v.foco() == nombre; }));
        QVERIFY(!v.buscar(QStringLiteral("botonGuardarDueno")));

        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("Rosa Díaz"));
        QVERIFY(v.esperarItem(QStringLiteral("botonGuardarDueno")));
        for (const bool porBoton : {true, false}) {
            if (porBoton)
                QVERIFY(v.clic(VentanaPrueba::buscarEn(form, QStringLiteral("botonAtras"))));
            else
                v.tecla(Qt::Key_Escape);
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonDescartar")); }));
            QVERIFY(v.buscar(QStringLiteral("editarVehiculo")));
            QCOMPARE(nombre->property("text").toString(), QStringLiteral("Rosa Díaz"));
        }

        QVERIFY(v.tabHasta(telefono));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("614 123 4567"));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.demo.cuantas("PATCH", rutaDueno) == 1; }));
        const PeticionGrabada patch = peticiones(v, "PATCH").constLast();
        QCOMPARE(patch.json().toObject(),
                 (QJsonObject{{"duenoNombre", "Rosa Díaz"}, {"duenoTelefono", "614 123 4567"}}));
        QVERIFY(v.esperarTexto(QStringLiteral("Guardado")));
        QVERIFY(v.buscar(QStringLiteral("editarVehiculo")));
        QCOMPARE(v.demo.cuantas("PATCH", QStringLiteral("/v1/inventory/") + id), 0);

        // Nothing left to save: Enter in the phone sends nothing, and the
        // form leaves without a question.
        v.tecla(Qt::Key_Return);
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(peticiones(v, "PATCH").size(), 1);
        QVERIFY(v.buscar(QStringLiteral("editarVehiculo")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The owner's data on its way when the form is left: leaving asks
    // nothing, a refusal is told below the page on show, and «Reabrir» opens
    // the vehicle's form again with the owner's data as typed and why.
    void elDuenoRechazadoTrasSalirSeAvisa()
    {
        VentanaPrueba v;
        QString id;
        QQuickItem *form = abrirConsignada(v, &id);
        QVERIFY(form);
        const QString rutaDueno = QStringLiteral("/v1/inventory/%1/consigna").arg(id);
        const QString razon = QStringLiteral("El teléfono no es de México.");
        RespuestaPrueba rechazo = RespuestaPrueba::json(QJsonDocument(QJsonObject{{"message", razon}}).toJson(), 422);
        rechazo.retenida = true;
        v.demo.cuando("PATCH", rutaDueno, rechazo);
        QQuickItem *nombre = v.esperarItem(QStringLiteral("duenoNombreEntrada"));
        QVERIFY(nombre && v.esperar([&] { return v.foco() == nombre; }));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("Rosa Díaz"));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonGuardarDueno"))));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        // What the form left behind is collected before the answer comes.
        v.recolectar();
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        const QString texto = aviso->property("text").toString();
        QVERIFY2(texto.startsWith(QStringLiteral("No se guardaron los datos del dueño de ")), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(". ") + razon), qPrintable(texto));

        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        nombre = v.esperarItem(QStringLiteral("duenoNombreEntrada"));
        QVERIFY(nombre);
        QVERIFY(v.esperar([&] { return nombre->property("text").toString() == QStringLiteral("Rosa Díaz"); }));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("errorDueno")) == razon; }));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        v.demo.cuando("PATCH", rutaDueno, RespuestaPrueba::json(
            R"({"esConsigna":true,"dueno":{"nombre":"Rosa Díaz","telefono":""}})"));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonGuardarDueno"))));
        QVERIFY(v.esperarTexto(QStringLiteral("Guardado")));
        QCOMPARE(v.demo.cuantas("PATCH", rutaDueno), 2);
        // The same name and phone as the refused save.
        QList<QJsonObject> cuerpos;
        for (const PeticionGrabada &p : v.demo.peticiones())
            if (p.metodo == "PATCH" && p.ruta == rutaDueno)
                cuerpos.append(p.json().toObject());
        QCOMPARE(cuerpos.value(1), cuerpos.value(0));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Guardar cambios" on a consigned unit saves the owner's data typed in
    // the form too, before the vehicle; the form closes once both are in.
    // When the owner's save fails the form stays with the reason, and the
    // vehicle is not saved behind it.
    void guardarCambiosGuardaAlDueno_data()
    {
        QTest::addColumn<bool>("falla");
        QTest::newRow("guardado") << false;
        QTest::newRow("falla el dueño") << true;
    }
    void guardarCambiosGuardaAlDueno()
    {
        QFETCH(bool, falla);
        VentanaPrueba v;
        QString id;
        QQuickItem *form = abrirConsignada(v, &id);
        QVERIFY(form);
        const QString rutaDueno = QStringLiteral("/v1/inventory/%1/consigna").arg(id);
        const QString rutaVehiculo = QStringLiteral("/v1/inventory/") + id;
        if (falla)
            v.demo.cuando("PATCH", rutaDueno, RespuestaPrueba::json(R"({"message":"Sin conexión con el servidor"})", 500));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("GET", rutaDueno) == 1; }));
        QQuickItem *nombre = v.esperarItem(QStringLiteral("duenoNombreEntrada"));
        QVERIFY(nombre);
        QVERIFY(v.esperar([&] { return v.foco() == nombre; }));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("Rosa Díaz"));

        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardar"));
        QVERIFY(v.desplazarHasta(guardar));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return v.demo.cuantas("PATCH", rutaDueno) == 1; }));
        QCOMPARE(v.demo.ultimaA("PATCH", rutaDueno).json().toObject().value("duenoNombre").toString(),
                 QStringLiteral("Rosa Díaz"));
        if (falla) {
            QVERIFY(v.esperarTexto(QStringLiteral("Error del servidor (500).")));
            QVERIFY(v.buscar(QStringLiteral("editarVehiculo")));
            QCOMPARE(nombre->property("text").toString(), QStringLiteral("Rosa Díaz"));
            QCOMPARE(v.demo.cuantas("PATCH", rutaVehiculo), 0);
        } else {
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
            QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
            const QList<PeticionGrabada> cambios = peticiones(v, "PATCH");
            QCOMPARE(cambios.size(), 2);
            QCOMPARE(cambios.first().ruta, rutaDueno); // the owner first, then the vehicle
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A unit that is not consigned opens its form with the status picker,
    // its first field, focused.
    void sinConsignaAbreEnElEstado()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaInventario"));
        QVERIFY(lista);
        bool visto = false;
        for (int i = 0; i < 6 && !visto; ++i) {
            QQuickItem *fila = VentanaPrueba::filaEn(lista, i);
            QVERIFY(fila && v.desplazarHasta(fila));
            esperarQuieto(fila);
            QVERIFY(v.clic(fila));
            QQuickItem *form = v.esperarItem(QStringLiteral("editarVehiculo"));
            QVERIFY(form);
            // The form shows once the whole vehicle is in.
            QVERIFY(v.esperar([&] { return VentanaPrueba::buscarEn(form, QStringLiteral("formulario")) != nullptr; }));
            if (!VentanaPrueba::buscarEn(form, QStringLiteral("duenoConsignaSeccion"))) {
                QQuickItem *estado = VentanaPrueba::buscarEn(form, QStringLiteral("selectorEstado"));
                QVERIFY(estado);
                QVERIFY(v.esperar([&] { return VentanaPrueba::dentroDe(v.foco(), estado); }));
                visto = true;
            }
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVehiculo")); }));
        }
        QVERIFY2(visto, "la demostración tiene unidades que no están a consignación");
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Choosing "Vendido" in the status picker opens the sale sheet; what is
    // typed there goes back to the form, which sends it only with its save.
    void venderDesdeElFormularioAbreLaHojaDeVenta()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirEdicion(v));
        QQuickItem *estado = v.buscar(QStringLiteral("selectorEstado"));
        QVERIFY(estado && v.desplazarHasta(estado));
        QQuickItem *combo = nullptr;
        for (QQuickItem *hijo : estado->childItems())
            if (hijo->inherits("QQuickComboBox"))
                combo = hijo;
        QVERIFY(combo && v.clic(combo));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Vendido"))));

        QQuickItem *nombre = v.esperarItem(QStringLiteral("campoNombre"));
        QVERIFY(nombre);
        // "Ya registrados": each name after a person's symbol.
        QQuickItem *sugerencias = v.esperarItem(QStringLiteral("sugerencias"));
        QVERIFY(sugerencias && v.esperar([&] { return VentanaPrueba::filaEn(sugerencias, 0) != nullptr; }));
        QQuickItem *persona = VentanaPrueba::buscarEn(VentanaPrueba::filaEn(sugerencias, 0), QStringLiteral("simboloSugerencia"));
        QVERIFY(persona && persona->isVisible());
        QCOMPARE(persona->property("nombre").toString(), QStringLiteral("person"));
        QVERIFY(v.clic(nombre));
        v.escribir(QStringLiteral("Ana López"));
        // The sheet's own fields (the form under it has a "campoPrecio" too).
        QQuickItem *hoja = nombre->parentItem();
        QVERIFY(v.clic(VentanaPrueba::buscarEn(hoja, QStringLiteral("campoPrecio"))));
        v.escribir(QStringLiteral("$281,500"));
        QQuickItem *confirmar = VentanaPrueba::buscarEn(hoja->parentItem(), QStringLiteral("botonConfirmar"));
        QVERIFY(confirmar);
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        QVERIFY(v.clic(confirmar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));

        QQuickItem *vendidoPor = v.esperarItem(QStringLiteral("botonVendidoPor"));
        QVERIFY(vendidoPor);
        QVERIFY(v.esperar([&] { return VentanaPrueba::buscarTextoEn(vendidoPor, QStringLiteral("Ana López")) != nullptr; }));
        QCOMPARE(peticiones(v, "PATCH").size(), 0); // the form sends it with its save

        // Opened again from its row, the sheet holds what was given, the name
        // field has the keyboard, and Escape closes it as it was.
        QVERIFY(v.desplazarHasta(vendidoPor) && v.clic(vendidoPor));
        nombre = v.esperarItem(QStringLiteral("campoNombre"));
        QVERIFY(nombre);
        QVERIFY(v.esperar([&] { return nombre->property("text").toString() == QStringLiteral("Ana López"); }));
        QCOMPARE(VentanaPrueba::buscarEn(nombre->parentItem(), QStringLiteral("campoPrecio"))->property("text").toString(),
                 QStringLiteral("281500"));
        QVERIFY(v.esperar([&] { return v.foco() == nombre; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));
        QCOMPARE(peticiones(v, "PATCH").size(), 0);
        QVERIFY(v.demo.cuantas("GET", QStringLiteral("/v1/inventory/vendedores")) >= 1);

        // By the keyboard: Tab reaches the row, Enter opens the sheet again.
        QVERIFY(v.tabHasta(vendidoPor));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("campoNombre")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoNombre")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Another brand, then the opening one again: the model row is blank, so
    // "Guardar cambios" waits for a model and says so beside itself; Enter
    // sends nothing. A model chosen, the hint goes and the save goes through.
    void laMarcaDeAntesPideSuModelo()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QString id;
        QVERIFY(abrirEdicion(v, &id));
        QQuickItem *marca = v.buscar(QStringLiteral("botonMarca"));
        QVERIFY(marca);
        const QString original = marca->property("valor").toString();
        QVERIFY(!original.isEmpty());
        const QString otra = original == QLatin1String("Kia") ? QStringLiteral("Ford") : QStringLiteral("Kia");
        QCOMPARE(elegirEnCatalogo(v, QStringLiteral("botonMarca"), otra), otra);
        QCOMPARE(elegirEnCatalogo(v, QStringLiteral("botonMarca"), original), original);
        QVERIFY(v.esperar([&] { return marca->property("valor").toString() == original; }));

        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardar"));
        QQuickItem *falta = v.buscar(QStringLiteral("faltaParaGuardar"));
        QVERIFY(guardar && falta);
        QCOMPARE(v.buscar(QStringLiteral("botonModelo"))->property("valor").toString(), QStringLiteral("Elegir…"));
        QVERIFY(!guardar->isEnabled());
        QVERIFY(falta->isVisible());
        QCOMPARE(falta->property("text").toString(),
                 QStringLiteral("Elige el modelo de ") + original + QStringLiteral(" en «Modelo» para poder guardar."));
        // Near the button: right under it.
        QVERIFY(qAbs(falta->mapToScene(QPointF()).y() - guardar->mapToScene(QPointF(0, guardar->height())).y()) < 40);
        guardarPrecio(v, QStringLiteral("301,000"));
        QVERIFY(v.buscar(QStringLiteral("editarVehiculo")));
        QCOMPARE(peticiones(v, "PATCH").size(), 0);

        QVERIFY(!elegirEnCatalogo(v, QStringLiteral("botonModelo"), QString()).isEmpty());
        QVERIFY(v.esperar([&] { return guardar->isEnabled() && !falta->isVisible(); }));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return peticiones(v, "PATCH").size() == 1; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Texts the server sent longer than a field's usual limit (a long
    // description, a motor, segment or colour past a line's 120 characters)
    // are shown whole; a letter typed at the start of one and at the end of
    // another goes back with the whole text around it, and the untouched
    // ones go back whole.
    void losTextosLargosSeGuardanEnteros()
    {
        VentanaPrueba v;
        QString descripcion;
        for (int i = 0; descripcion.size() < 3223; ++i)
            descripcion += QStringLiteral("Frase %1 de una descripción larga del auto. ").arg(i);
        descripcion.truncate(3223);
        const QString linea = QStringLiteral("Texto de una línea que el servidor guardó más largo que un campo. ").repeated(3);
        QVERIFY(linea.size() > 120);
        textos_largos::ponerTextos(v.demo, QStringLiteral("/v1/inventory"), {QStringLiteral("descripcion")}, descripcion);
        const auto largaDescripcion = v.demo.alResponder;
        textos_largos::ponerTextos(v.demo, QStringLiteral("/v1/inventory"),
                                   {QStringLiteral("motor"), QStringLiteral("segmento"), QStringLiteral("colorExterior")},
                                   linea);
        const auto largasLineas = v.demo.alResponder;
        v.demo.alResponder = [largaDescripcion, largasLineas](const PeticionGrabada &p, RespuestaPrueba &r) {
            largaDescripcion(p, r);
            largasLineas(p, r);
        };
        QVERIFY(v.abrir());
        QString id;
        QVERIFY(abrirEdicion(v, &id));
        QQuickItem *area = v.buscar(QStringLiteral("campoDescripcion"));
        QVERIFY(area);
        QCOMPARE(area->property("text").toString(), descripcion);

        // A letter at the start of the description.
        QVERIFY(v.desplazarHasta(area));
        v.captura(QStringLiteral("editar-texto-largo.png"));
        QVERIFY(v.clic(area));
        QVERIFY(v.esperar([&] { return area->hasActiveFocus(); }));
        v.tecla(Qt::Key_Home, Qt::ControlModifier);
        v.escribir(QStringLiteral("X"));
        QVERIFY(v.esperar([&] { return area->property("text").toString().startsWith(QStringLiteral("X")); }));
        QCOMPARE(area->property("text").toString(), QStringLiteral("X") + descripcion);
        // And one at the end of the motor.
        QList<QQuickItem *> campos;
        VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
            return i->inherits("QQuickTextField") && VentanaPrueba::nombreAccesible(i) == QStringLiteral("Motor");
        }, campos);
        QCOMPARE(campos.size(), 1);
        QQuickItem *motor = campos.first();
        QCOMPARE(motor->property("text").toString(), linea);
        QVERIFY(motor);
        QVERIFY(v.desplazarHasta(motor));
        QVERIFY(v.clic(motor));
        QVERIFY(v.esperar([&] { return motor->hasActiveFocus(); }));
        v.tecla(Qt::Key_End);
        v.escribir(QStringLiteral("Z"));
        QVERIFY(v.esperar([&] { return motor->property("text").toString() == linea + QStringLiteral("Z"); }));

        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardar"));
        QVERIFY(guardar && v.desplazarHasta(guardar) && v.clic(guardar));
        QVERIFY(v.esperar([&] { return peticiones(v, "PATCH").size() == 1; }));
        const QJsonObject cuerpo = QJsonDocument::fromJson(peticiones(v, "PATCH").first().cuerpo).object();
        const QJsonObject tecnicos = cuerpo.value("technical").toObject();
        const QJsonObject clasificacion = cuerpo.value("classification").toObject();
        // Sent trimmed, as every text is.
        QCOMPARE(clasificacion.value("descripcion").toString(), (QStringLiteral("X") + descripcion).trimmed());
        QCOMPARE(tecnicos.value("motor").toString(), linea + QStringLiteral("Z"));
        QCOMPARE(tecnicos.value("colorExterior").toString(), linea.trimmed());
        QCOMPARE(clasificacion.value("segmento").toString(), linea.trimmed());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The brand picker by the keyboard: typing searches, Down goes to the
    // first brand found and Enter picks it.
    void elegirMarcaConFlechas()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirEdicion(v));
        QQuickItem *marca = v.buscar(QStringLiteral("botonMarca"));
        QVERIFY(marca && v.desplazarHasta(marca) && v.clic(marca));
        QQuickItem *entradas = v.esperarItem(QStringLiteral("entradas"));
        QQuickItem *busqueda = v.buscar(QStringLiteral("busqueda"));
        QVERIFY(entradas && busqueda);
        QVERIFY(v.esperar([&] { return v.foco() == busqueda && entradas->property("count").toInt() > 1; }));
        const QString otra = marca->property("valor").toString() == QLatin1String("Honda") ? QStringLiteral("Ford")
                                                                                            : QStringLiteral("Honda");
        v.escribir(otra.toLower());
        QVERIFY(v.esperar([&] { return entradas->property("count").toInt() == 1; }));
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("catalogoListPicker")); }));
        QVERIFY(v.esperar([&] { return marca->property("valor").toString() == otra; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The brand picker: a search that matches nothing says so; cleared, a
    // click on another brand sets it and empties the model.
    void losElegidoresDelCatalogo()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(abrirEdicion(v));
        QQuickItem *marca = v.buscar(QStringLiteral("botonMarca"));
        QVERIFY(marca && v.desplazarHasta(marca));
        QVERIFY(v.clic(marca));
        QVERIFY(v.esperarItem(QStringLiteral("catalogoListPicker")));
        QQuickItem *entradas = v.esperarItem(QStringLiteral("entradas"));
        QVERIFY(entradas);
        QVERIFY(v.esperar([&] { return entradas->property("count").toInt() > 1; }));
        QQuickItem *busqueda = v.buscar(QStringLiteral("busqueda"));
        QVERIFY(v.esperar([&] { return v.foco() == busqueda; })); // typing searches at once
        v.escribir(QStringLiteral("zzzz "));
        QQuickItem *sin = v.esperarItem(QStringLiteral("sinCoincidencias"));
        QVERIFY(sin);
        QCOMPARE(sin->property("text").toString(), QStringLiteral("Ninguna coincide con \"zzzz \"."));
        QCOMPARE(entradas->property("count").toInt(), 0);
        reescribir(v, busqueda, QString());
        QVERIFY(v.esperar([&] { return entradas->property("count").toInt() > 1; }));
        QQuickItem *otra = VentanaPrueba::filaEn(entradas, 1);
        QVERIFY(otra);
        const QString nombre = otra->property("text").toString();
        QVERIFY(v.clic(otra));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("catalogoListPicker")); }));
        QVERIFY(v.esperar([&] { return VentanaPrueba::buscarTextoEn(v.buscar(QStringLiteral("botonMarca")), nombre) != nullptr; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A brand or a model chosen on the pushed picker page is input of the
    // form: Escape asks before dropping it, and "Seguir editando" keeps it.
    void loElegidoEnUnaPaginaPreguntaAlSalir_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::newRow("marca") << QStringLiteral("botonMarca");
        QTest::newRow("modelo") << QStringLiteral("botonModelo");
    }
    void loElegidoEnUnaPaginaPreguntaAlSalir()
    {
        QFETCH(QString, boton);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQuickItem *form = abrirEdicion(v);
        QVERIFY(form);
        QQuickItem *fila = v.buscar(boton);
        QVERIFY(fila && v.desplazarHasta(fila) && v.clic(fila));
        QQuickItem *entradas = v.esperarItem(QStringLiteral("entradas"));
        QVERIFY(entradas && v.esperar([&] { return entradas->property("count").toInt() > 1; }));
        const QString antes = fila->property("valor").toString();
        QQuickItem *otra = nullptr;
        for (int i = 0; i < entradas->property("count").toInt() && !otra; ++i)
            if (QQuickItem *f = VentanaPrueba::filaEn(entradas, i); f && f->property("text").toString() != antes)
                otra = f;
        QVERIFY(otra);
        const QString nombre = otra->property("text").toString();
        QVERIFY(v.clic(otra));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("catalogoListPicker")); }));
        QVERIFY(v.esperar([&] { return fila->property("valor").toString() == nombre; }));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("editarVehiculo")) == form && form->x() == 0; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QCOMPARE(v.buscar(QStringLiteral("editarVehiculo")), form);
        QCOMPARE(fila->property("valor").toString(), nombre);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestPantallasInventario)

} // namespace tst_pantallasinventario

#include "tst_pantallasinventario.moc"
