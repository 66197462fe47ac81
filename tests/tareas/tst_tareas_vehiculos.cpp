// The dealership's vehicles at the desk, one whole task per test: a
// vehicle's expenses, its photos, and the batch queue of new vehicles. The
// program starts at the sign-in screen over the demo server, ventas@demo.mx
// signs in, and the task is done by mouse (and by keyboard where it says so)
// through the real window. Each test checks what the user sees and what the
// server received.

#include "TareasAgencia.h"

#include <QDate>
#include <QDir>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tst_tareas_vehiculos {

using namespace tareas_agencia;

namespace {

// The cell of the photo at `indice` in the photo grid.
QQuickItem *celdaFoto(QQuickItem *rejilla, int indice)
{
    const auto hijos = rejilla->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *h : hijos)
        if (h->isVisible() && h->property("indice").toInt() == indice && h->property("fotoId").isValid())
            return VentanaPrueba::buscarEn(h, QStringLiteral("celdaFoto"));
    return nullptr;
}

// The cell at `indice` once the grid shows it (it is rebuilt after each change).
QQuickItem *celdaLista(const VentanaPrueba &v, QQuickItem *rejilla, int indice)
{
    QQuickItem *c = nullptr;
    v.esperar([&] { return (c = celdaFoto(rejilla, indice)) != nullptr && seMuestra(c); });
    return c;
}

// Clicks the cell at `indice`; when the grid rebuilds it under the pointer,
// the new one is clicked.
bool clicCelda(VentanaPrueba &v, QQuickItem *rejilla, int indice, Qt::MouseButton boton)
{
    celdaLista(v, rejilla, indice);
    return v.clicEnLoQueMuestre([&] { return celdaFoto(rejilla, indice); },
                                QStringLiteral("no se muestra la foto %1").arg(indice), boton);
}

QString fotoEn(QQuickItem *rejilla, int indice)
{
    QQuickItem *c = celdaFoto(rejilla, indice);
    return c ? c->property("fotoId").toString() : QString();
}

// The order the server was last told, or nothing.
QStringList ultimoOrden(const Tarea &v)
{
    QStringList r;
    for (const PeticionGrabada &p : v.recibidas("PATCH", QStringLiteral("/v1/inventory/")))
        if (p.ruta.endsWith(QStringLiteral("/fotos/orden"))) {
            r.clear();
            for (const QJsonValue &id : p.json().toObject().value(QStringLiteral("fotoIds")).toArray())
                r << id.toString();
        }
    return r;
}

int cuantasQueTerminan(const Tarea &v, const QByteArray &metodo, const QString &final)
{
    int n = 0;
    for (const PeticionGrabada &p : v.recibidas(metodo, QStringLiteral("/v1/inventory/")))
        n += p.ruta.endsWith(final);
    return n;
}

} // namespace

class TareasVehiculos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // 4. Expenses: "Gastos por auto" scrolled past its first page, a vehicle
    // opened, an expense dated last month added; back, the list is where it
    // was; the expense deleted after the question.
    void gastos()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("vehiculos"));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const int primeraPagina = lista->property("count").toInt();

        // The wheel down to a row of the second page.
        const auto filaDeSegundaPagina = [&]() -> QQuickItem * {
            for (QQuickItem *f : itemsQueEmpiezan(v, QStringLiteral("filaVehiculoGastos"))) {
                const QRectF r = f->mapRectToScene(f->boundingRect());
                const QRectF vista = lista->mapRectToScene(lista->boundingRect());
                if (f->property("index").toInt() >= primeraPagina && vista.contains(r))
                    return f;
            }
            return nullptr;
        };
        for (int vuelta = 0; vuelta < 60 && !filaDeSegundaPagina(); ++vuelta) {
            v.rueda(lista, -3);
            v.esperarInactiva();
        }
        QQuickItem *fila = filaDeSegundaPagina();
        QVERIFY2(fila, qPrintable(QStringLiteral("%1 filas").arg(lista->property("count").toInt())));
        QVERIFY(v.esperar([&] { return !lista->property("moving").toBool(); }));
        fila = filaDeSegundaPagina();
        const QString vehiculo = fila->property("vehiculoId").toString();
        const int cuantos = lista->property("count").toInt();
        const qreal lugar = lista->property("contentY").toReal();
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const QString ruta = QStringLiteral("/v1/inventory/") + vehiculo + QStringLiteral("/gastos");
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("GET", ruta) == 1; }));

        // "+": concept, amount and the 15th of last month in the calendar.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAgregar"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("agregarGasto")); }));
        QVERIFY2(v.escribirEn(QStringLiteral("Concepto"), QStringLiteral("Cambio de llantas")), qPrintable(v.ultimoError));
        QVERIFY2(v.escribirEn(QStringLiteral("Monto"), QStringLiteral("6400")), qPrintable(v.ultimoError));
        const QDate dia = QDate::currentDate().addMonths(-1);
        const QDate quince(dia.year(), dia.month(), 15);
        QVERIFY2(v.elegirDia(QStringLiteral("Fecha"), quince), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonGuardar"))));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("POST", ruta) == 1; }));
        const QJsonObject gasto = v.recibidas("POST", ruta).constFirst().json().toObject();
        QCOMPARE(gasto.value(QStringLiteral("fecha")).toString(), quince.toString(Qt::ISODate));
        QCOMPARE(gasto.value(QStringLiteral("concepto")).toString(), QStringLiteral("Cambio de llantas"));
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("agregarGasto")); }));
        QVERIFY(v.esperarTexto(QStringLiteral("Cambio de llantas")));

        // Back: the list as it was left, the same row under the pointer.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAtras"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")) && pilaQuieta(v); }));
        QCOMPARE(lista->property("count").toInt(), cuantos);
        QVERIFY2(qFuzzyCompare(lista->property("contentY").toReal(), lugar),
                 qPrintable(QStringLiteral("la lista pasó de %1 a %2").arg(lugar).arg(lista->property("contentY").toReal())));
        fila = nullptr;
        for (QQuickItem *f : itemsQueEmpiezan(v, QStringLiteral("filaVehiculoGastos")))
            if (f->property("vehiculoId").toString() == vehiculo)
                fila = f;
        QVERIFY(fila);

        // Opened again, the expense is there; its trash button asks first.
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("gastosVehiculo")));
        QVERIFY(v.esperarTexto(QStringLiteral("Cambio de llantas")));
        QQuickItem *eliminar = nullptr;
        QVERIFY(v.esperar([&] {
            for (QQuickItem *b : itemsQueEmpiezan(v, QStringLiteral("botonEliminarGasto")))
                if (b->parentItem() && VentanaPrueba::buscarTextoEn(b->parentItem(), QStringLiteral("Cambio de llantas")))
                    eliminar = b;
            return eliminar != nullptr;
        }));
        QVERIFY(v.clic(eliminar));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("confirmarEliminar")); }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(v.cuantasRecibidas("DELETE", QStringLiteral("/v1/gastos/")), 0);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonEliminar"))));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("DELETE", QStringLiteral("/v1/gastos/")) == 1; }));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Cambio de llantas")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 10. Photos: reordered by keyboard and by dragging, the main one set,
    // one rotated, a background replaced, a deletion kept by Enter on the
    // focused "Cancelar", everything exported to Pictures.
    void fotos()
    {
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Fotos por auto"))));
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaFotosPorAuto"));
        QVERIFY(lista && v.esperar([&] { return lista->property("count").toInt() > 0; }));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.clic(Tarea::filaEn(lista, 0)));
        QQuickItem *rejilla = v.esperarItem(QStringLiteral("rejillaFotos"));
        QVERIFY(rejilla && v.esperar([&] { return rejilla->property("count").toInt() >= 3; }));
        // The photo guide's button joins the toolbar once the settings arrive.
        QQuickItem *guiada = v.esperarItem(QStringLiteral("botonFotoGuiada"));
        QQuickItem *tomar = v.buscar(QStringLiteral("botonTomarFoto"));
        QVERIFY(guiada && tomar && v.esperar([&] { return guiada->x() > tomar->x() + tomar->width() - 1; }));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        const int n = rejilla->property("count").toInt();
        const QString a = fotoEn(rejilla, 0), b = fotoEn(rejilla, 1), c = fotoEn(rejilla, 2);

        // Keyboard: Tab into the grid, Ctrl+Right moves the first photo right.
        QVERIFY(v.tabHasta(rejilla));
        QCOMPARE(rejilla->property("currentIndex").toInt(), 0);
        v.tecla(Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "PATCH", QStringLiteral("/fotos/orden")) == 1; }));
        QCOMPARE(ultimoOrden(v).mid(0, 3), (QStringList{b, a, c}));
        QVERIFY(v.esperar([&] { return fotoEn(rejilla, 1) == a; }));

        // Mouse: the first photo dragged onto the third.
        QVERIFY2(v.arrastrarSobre(celdaFoto(rejilla, 0), celdaFoto(rejilla, 2)), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return fotoEn(rejilla, 2) == b; }));
        v.soltar();
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "PATCH", QStringLiteral("/fotos/orden")) == 2; }));
        QCOMPARE(ultimoOrden(v).mid(0, 3), (QStringList{a, c, b}));

        // The third photo made the main one: the star moves to it.
        QVERIFY2(clicCelda(v, rejilla, 2, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Marcar como principal"))));
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "PATCH", b + QStringLiteral("/principal")) == 1; }));
        QVERIFY(v.esperar([&] {
            QQuickItem *celda = celdaFoto(rejilla, 2);
            return celda && celda->property("fotoId").toString() == b
                && VentanaPrueba::buscarEn(celda, QStringLiteral("estrellaPrincipal"));
        }));

        // The second one rotated a quarter to the right.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("menuFoto")); }));
        QVERIFY2(clicCelda(v, rejilla, 1, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Girar foto"))));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("A la derecha (90°)"))));
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "POST", c + QStringLiteral("/girar")) == 1; }));
        for (const PeticionGrabada &p : v.recibidas("POST", QStringLiteral("/v1/inventory/")))
            if (p.ruta.endsWith(QStringLiteral("/girar")))
                QCOMPARE(p.json().toObject().value(QStringLiteral("grados")).toInt(), 90);

        // The first one's background replaced.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("menuFoto")); }));
        QVERIFY2(clicCelda(v, rejilla, 0, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionCambiarFondo"))));
        // The kind of background is asked only where the photo's own is not
        // known: either the question comes, or the request goes out.
        QVERIFY(v.esperar([&] {
            return v.buscar(QStringLiteral("tipoExterior")) || cuantasQueTerminan(v, "POST", a + QStringLiteral("/fondo")) > 0;
        }));
        if (QQuickItem *exterior = v.buscar(QStringLiteral("tipoExterior")))
            QVERIFY(v.clic(exterior));
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "POST", a + QStringLiteral("/fondo")) == 1; }));

        // Deleting one: the focus moved to "Cancelar", Enter keeps it.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("menuFoto")); }));
        QVERIFY2(clicCelda(v, rejilla, 1, Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accionEliminarFoto"))));
        QQuickItem *si = v.esperarItem(QStringLiteral("confirmarEliminarFotoSi"));
        QVERIFY(si);
        QQuickItem *cancelar = VentanaPrueba::buscarTextoEn(si->parentItem(), QStringLiteral("Cancelar"));
        QVERIFY(cancelar);
        for (int i = 0; i < 4 && !cancelar->hasActiveFocus(); ++i)
            v.tab();
        QVERIFY(cancelar->hasActiveFocus());
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("confirmarEliminarFoto")); }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(v.cuantasRecibidas("DELETE", QStringLiteral("/v1/inventory/")), 0);
        QCOMPARE(rejilla->property("count").toInt(), n);

        // Everything to Pictures: one folder with every photo.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescargar"))));
        QQuickItem *listo = v.esperarItem(QStringLiteral("botonListo"), pruebas::kEspera);
        QVERIFY(listo);
        QDir imagenes(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        bool hay = false;
        for (const QString &sub : imagenes.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            hay = hay || QDir(imagenes.filePath(sub)).entryList(QDir::Files).size() == n;
        QVERIFY2(hay, qPrintable(imagenes.entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(QLatin1Char(','))));
        QVERIFY(v.clic(listo));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonListo")); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // 9. Batch: three vehicles put in the queue from the manual form, uploaded
    // in one run; one photo upload fails; that entry gets a photo from files
    // and is retried: only its photos go; the "Subiendo…" notices go away.
    void colaDeCarga()
    {
        QTemporaryDir dir;
        const QStringList fotos = fotosDePrueba(dir, 4, QStringLiteral("cola"));
        Tarea v;
        QVERIFY2(v.entrar(kVentas), qPrintable(v.ultimoError));
        QVERIFY(v.clicTexto(QStringLiteral("Manual")));
        QVERIFY(v.esperarItem(QStringLiteral("manualImport")));
        struct Auto
        {
            QString marca, modelo, anio, precio;
        };
        const QList<Auto> autos{{QStringLiteral("Nissan"), QStringLiteral("Versa"), QStringLiteral("2020"), QStringLiteral("249000")},
                                {QStringLiteral("Nissan"), QStringLiteral("Sentra"), QStringLiteral("2021"), QStringLiteral("319000")},
                                {QStringLiteral("Chevrolet"), QStringLiteral("Onix"), QStringLiteral("2022"), QStringLiteral("269000")}};
        for (qsizetype i = 0; i < autos.size(); ++i) {
            const Auto &a = autos.at(i);
            QVERIFY2(elegirEnLista(v, QStringLiteral("selectorMarca"), a.marca), qPrintable(v.ultimoError));
            QVERIFY2(elegirEnLista(v, QStringLiteral("selectorModelo"), a.modelo), qPrintable(v.ultimoError));
            QVERIFY2(elegirEnLista(v, QStringLiteral("selectorAnio"), a.anio), qPrintable(v.ultimoError));
            QVERIFY2(v.escribirEn(QStringLiteral("Precio de lista"), a.precio), qPrintable(v.ultimoError));
            // The version: its picker, or the free text where the form offers that.
            QVERIFY(v.esperar([&] {
                return v.buscar(QStringLiteral("campoVersionLibreEntrada")) || v.buscar(QStringLiteral("botonVersion"));
            }));
            if (QQuickItem *libre = v.buscar(QStringLiteral("campoVersionLibreEntrada"))) {
                QVERIFY(aLaVista(v, libre) && v.clic(libre));
                v.escribir(QStringLiteral("Base"));
            } else {
                QQuickItem *version = v.buscar(QStringLiteral("botonVersion"));
                QVERIFY(aLaVista(v, version) && v.clic(version));
                QQuickItem *versiones = v.esperarItem(QStringLiteral("versiones"));
                QVERIFY(versiones && v.esperar([&] { return versiones->property("count").toInt() > 0; }));
                QVERIFY(v.clic(Tarea::filaEn(versiones, 0)));
                QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("versionPicker")); }));
            }
            QQuickItem *elegirFotos = v.buscar(QStringLiteral("botonElegirFotos"));
            QVERIFY(aLaVista(v, elegirFotos) && v.clic(elegirFotos));
            QVERIFY2(v.elegirFotos({fotos.at(i)}), qPrintable(v.ultimoError));
            QVERIFY(v.esperar([&] { return texto(elegirFotos) == QStringLiteral("Elegir fotos (1)"); }));
            QVERIFY2(abrirRevision(v), qPrintable(v.ultimoError));
            QVERIFY2(clicALaVista(v, QStringLiteral("botonAgregarALista")), qPrintable(v.ultimoError));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonAgregarALista")); }));
            // "Agregado a la lista": "Cargar otro".
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonCargarOtro"))));
            QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("avisoAgregado")); }));
            QVERIFY(v.esperar([&] { return texto(elegirFotos) == QStringLiteral("Elegir fotos (0)"); }));
        }
        QCOMPARE(v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")), 0);

        // The first photo upload of the run fails.
        const auto fallada = std::make_shared<bool>(false);
        v.demo.alResponder = [fallada](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (!*fallada && p.metodo == "POST" && p.ruta.startsWith(QStringLiteral("/v1/inventory/"))
                && p.ruta.endsWith(QStringLiteral("/fotos"))) {
                *fallada = true;
                r = RespuestaPrueba::json(R"({"message":"No se pudieron guardar las fotos."})", 500);
            }
        };
        QVERIFY2(volverAlInicio(v), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Cola de carga (3)"))));
        QVERIFY(v.esperarItem(QStringLiteral("colaCarga")));
        QQuickItem *subir = v.esperarItem(QStringLiteral("botonSubirTodos"));
        QVERIFY(subir);
        QCOMPARE(texto(subir), QStringLiteral("Subir 3 vehículos"));
        QVERIFY(v.clic(subir));
        QVERIFY(v.esperar([&] { return v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")) == 3; }, 20000));
        const auto lineas = [&] {
            QStringList r;
            for (QQuickItem *l : itemsQueEmpiezan(v, QStringLiteral("estadoFila")))
                r << texto(l);
            return r;
        };
        QVERIFY2(v.esperar([&] { return subir->isEnabled() && !lineas().contains(QStringLiteral("Subiendo…")); }, 20000),
                 qPrintable(lineas().join(QLatin1Char('|'))));
        QVERIFY(*fallada);
        QStringList estados = lineas();
        QCOMPARE(estados.size(), 3);
        QVERIFY2(!estados.at(0).startsWith(QStringLiteral("Subido")), qPrintable(estados.join(QLatin1Char('|'))));
        QVERIFY2(estados.at(1).startsWith(QStringLiteral("Subido")) && estados.at(2).startsWith(QStringLiteral("Subido")),
                 qPrintable(estados.join(QLatin1Char('|'))));
        QVERIFY(!v.buscarTexto(QStringLiteral("Subiendo…")));
        QCOMPARE(texto(subir), QStringLiteral("Subir 1 vehículo"));
        const QString creado = [&] {
            for (const PeticionGrabada &p : v.recibidas("POST", QStringLiteral("/v1/inventory/")))
                if (p.ruta.endsWith(QStringLiteral("/fotos")))
                    return p.ruta.section(QLatin1Char('/'), 3, 3);
            return QString();
        }();
        QVERIFY(!creado.isEmpty());

        // The failed entry: one more photo from files, saved.
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaCola0"))));
        QVERIFY(v.esperar([&] { return v.abierto(QStringLiteral("editarEnCola")); }));
        QQuickItem *galeria = v.esperarItem(QStringLiteral("botonFotosGaleria"));
        QVERIFY(galeria && aLaVista(v, galeria) && v.clic(galeria));
        QVERIFY2(v.elegirFotos({fotos.at(3)}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return itemsQueEmpiezan(v, QStringLiteral("fotoPorSubir")).size() == 2; }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonGuardarEdicion"))));
        QVERIFY(v.esperar([&] { return !v.abierto(QStringLiteral("editarEnCola")); }));

        // Retried: no new vehicle, only its photos, both of them.
        const int fotosAntes = cuantasQueTerminan(v, "POST", QStringLiteral("/fotos"));
        QVERIFY(v.esperar([&] { return subir->isEnabled(); }));
        QVERIFY(v.clic(subir));
        QVERIFY(v.esperar([&] { return cuantasQueTerminan(v, "POST", QStringLiteral("/fotos")) == fotosAntes + 1; }, 20000));
        QVERIFY2(v.esperar([&] { return lineas().value(0).startsWith(QStringLiteral("Subido")); }, 20000),
                 qPrintable(lineas().join(QLatin1Char('|'))));
        QCOMPARE(v.cuantasRecibidas("POST", QStringLiteral("/api/vehicles")), 3);
        const PeticionGrabada reintento = v.recibidas("POST", QStringLiteral("/v1/inventory/")).constLast();
        QCOMPARE(reintento.ruta, QStringLiteral("/v1/inventory/") + creado + QStringLiteral("/fotos"));
        QCOMPARE(reintento.cuerpo.count("filename="), 2);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Subiendo…")); }));
        QVERIFY(!lineas().contains(QStringLiteral("Subiendo…")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TareasVehiculos)

} // namespace tst_tareas_vehiculos

#include "tst_tareas_vehiculos.moc"
