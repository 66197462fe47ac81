// "Editar auto en la lista" on the real window: a queued vehicle opened from
// the queue screen by click and by Enter, a price that cannot be read refused
// with its sentence, a good edit saved into the queue, Escape leaving nothing
// changed; the queue's rows changed in place while it uploads. And who
// tells a refused upload of the queue: its row while the queue is on show,
// the window's notice once it was left.

#include "ApoyoPruebas.h"
#include "Decimal.h"
#include "VentanaPrueba.h"
#include "alta/FabricaAlta.h"
#include "alta/LoteCargaViewModel.h"
#include "fotos/FabricaFotos.h"

#include "FotosDePrueba.h"

#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tst_ventanaeditarencola {

using namespace fotos_prueba;

namespace {

// The body of a queued vehicle: catalogue and a price of 250,000.
CrearVehiculoRequest pedidoEnCola()
{
    CrearVehiculoRequest datos;
    datos.brandIds = {QStringLiteral("marca")};
    datos.modelIds = {QStringLiteral("modelo")};
    datos.yearIds = {QStringLiteral("anio")};
    datos.listPrice = codec::Monto(Decimal::desdeEntero(250000));
    return datos;
}

// One vehicle put in the queue as the intake screens put it.
QUuid encolar(VentanaPrueba &v)
{
    CrearVehiculoRequest datos = pedidoEnCola();
    datos.kms = 45000;
    return v.app->alta()->lote()->agregar(QStringLiteral("Nissan Versa 2020"), datos, {});
}

// The queue screen from the home menu.
bool abrirCola(VentanaPrueba &v)
{
    if (!v.clic(v.esperarItem(QStringLiteral("tarjeta:Cola de carga (1)"))))
        return false;
    return v.esperarItem(QStringLiteral("filaCola0")) != nullptr;
}

// The queued unit's editor opened from the queue by mouse, its photo chooser
// open on `carpeta` by "Agregar fotos de la galería".
bool abrirSelectorDeLaUnidad(VentanaPrueba &v, const QString &carpeta)
{
    v.app->fotos()->setCarpetaImagenes(carpeta);
    if (!v.abrir() || !abrirCola(v) || !v.clic(v.buscar(QStringLiteral("filaCola0"))))
        return false;
    QQuickItem *galeria = v.esperarItem(QStringLiteral("botonFotosGaleria"));
    return galeria && v.clic(galeria);
}

// Replaces a field's text by typing into it; true when it then holds
// `queda` (by default, what was typed).
bool reescribir(VentanaPrueba &v, const QString &campo, const QString &texto, const QString &queda)
{
    QQuickItem *entrada = v.buscar(campo);
    if (!entrada || !v.clic(entrada) || !v.esperar([&] { return v.foco() == entrada; }))
        return false;
    v.tecla(Qt::Key_A, Qt::ControlModifier);
    v.tecla(Qt::Key_Backspace);
    v.escribir(texto);
    return entrada->property("text").toString() == queda;
}
bool reescribir(VentanaPrueba &v, const QString &campo, const QString &texto)
{
    return reescribir(v, campo, texto, texto);
}

// The widths of the pictures, in order.
QList<int> anchos(const QList<QImage> &fotos)
{
    QList<int> r;
    for (const QImage &f : fotos)
        r.append(f.width());
    return r;
}

} // namespace

class TestVentanaEditarEnCola : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // By the mouse: a click on the row opens the editor with the entry's
    // texts; "abc" as the price is refused and nothing changes; "275,500"
    // and a new mileage are saved and the row shows the new price.
    void editarConElRaton()
    {
        VentanaPrueba v;
        const QUuid id = encolar(v);
        QVERIFY(v.abrir());
        QVERIFY(abrirCola(v));
        QVERIFY(v.clic(v.buscar(QStringLiteral("filaCola0"))));
        QQuickItem *precio = v.esperarItem(QStringLiteral("editarPrecioListaEntrada"));
        QVERIFY(precio);
        QCOMPARE(precio->property("text").toString(), QStringLiteral("250000"));
        QCOMPARE(v.buscar(QStringLiteral("editarKilometrajeEntrada"))->property("text").toString(), QStringLiteral("45000"));
        QVERIFY(v.buscarTexto(QStringLiteral("Editar auto en la lista")));
        v.captura(QStringLiteral("editar-en-cola.png"));

        QVERIFY(reescribir(v, QStringLiteral("editarPrecioListaEntrada"), QStringLiteral("abc")));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonGuardarEdicion"))));
        QQuickItem *falla = v.esperarItem(QStringLiteral("fallaEdicion"));
        QVERIFY(falla);
        QVERIFY(!falla->property("text").toString().isEmpty());
        QVERIFY(v.buscar(QStringLiteral("editarPrecioListaEntrada"))); // still open
        QCOMPARE(v.app->alta()->lote()->entrada(id)->datos.listPrice, codec::Monto(Decimal::desdeEntero(250000)));
        // The offer price is named as the intake form names it.
        QVERIFY(v.buscarTexto(QStringLiteral("Precio de oferta (opcional)")));

        // A mileage that is no whole number is refused with a reason, not dropped.
        QVERIFY(reescribir(v, QStringLiteral("editarPrecioListaEntrada"), QStringLiteral("250000")));
        QVERIFY(reescribir(v, QStringLiteral("editarKilometrajeEntrada"), QStringLiteral("46000 km")));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonGuardarEdicion"))));
        QVERIFY(v.esperar([&] {
            return falla->property("text").toString()
                == QStringLiteral("El kilometraje no es un número entero: escribe sólo el número (por ejemplo 45000 o 45,000).");
        }));
        QVERIFY(v.buscar(QStringLiteral("editarKilometrajeEntrada"))); // still open
        QCOMPARE(v.app->alta()->lote()->entrada(id)->datos.kms, std::optional<qint64>(45000));

        QVERIFY(reescribir(v, QStringLiteral("editarPrecioListaEntrada"), QStringLiteral("275,500")));
        QVERIFY(reescribir(v, QStringLiteral("editarKilometrajeEntrada"), QStringLiteral("46000")));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonGuardarEdicion"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarPrecioListaEntrada")); }));
        const VehiculoEnCola *entrada = v.app->alta()->lote()->entrada(id);
        QVERIFY(entrada);
        QCOMPARE(entrada->datos.listPrice, codec::Monto(Decimal::desdeEntero(275500)));
        QCOMPARE(entrada->datos.kms, std::optional<qint64>(46000));
        QVERIFY(v.esperar([&] {
            QQuickItem *fila = v.buscar(QStringLiteral("filaCola0"));
            const QString precio = fila ? fila->property("fila").toMap().value(QStringLiteral("precio")).toString() : QString();
            return precio.contains(QStringLiteral("275")) && VentanaPrueba::buscarTextoEn(fila, precio) != nullptr;
        }));
        QCOMPARE(v.demo.cuantas("POST", QStringLiteral("/api/vehicles")), 0); // edited, not uploaded
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A queued vehicle's editor offers its photo sources ("Tomar foto",
    // "Agregar fotos de la galería"); photos chosen together join the entry.
    // Its row shows it can be edited.
    void agregarFotosDesdeArchivos()
    {
        QTemporaryDir imagenes;
        QStringList rutas;
        for (const char *nombre : {"frente.png", "lado.png"}) {
            QImage foto(64, 48, QImage::Format_RGB32);
            foto.fill(Qt::red);
            rutas << imagenes.filePath(QString::fromLatin1(nombre));
            QVERIFY(foto.save(rutas.last()));
        }
        VentanaPrueba v;
        const QUuid id = encolar(v);
        v.app->fotos()->setCarpetaImagenes(imagenes.path());
        QVERIFY(v.abrir());
        QVERIFY(abrirCola(v));
        // A row that can be edited shows the mark that says so.
        QQuickItem *marca = VentanaPrueba::buscarEn(v.buscar(QStringLiteral("filaCola0")), QStringLiteral("marcaEditable"));
        QVERIFY(marca && marca->isVisible());
        QVERIFY(v.clic(v.buscar(QStringLiteral("filaCola0"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonTomarFotoCola")));
        QVERIFY(!v.buscar(QStringLiteral("fotoPorSubir")));
        // By the keyboard: Tab to the button, Space.
        QQuickItem *galeria = v.buscar(QStringLiteral("botonFotosGaleria"));
        QVERIFY(galeria && v.tabHasta(galeria));
        v.tecla(Qt::Key_Space);
        QVERIFY2(v.elegirFotos(rutas), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] {
            int n = 0;
            const std::function<void(QQuickItem *)> contar = [&](QQuickItem *i) {
                n += i->isVisible() && i->objectName() == QLatin1String("fotoPorSubir");
                for (QQuickItem *h : i->childItems())
                    contar(h);
            };
            contar(v.ventana->contentItem());
            return n == 2;
        }));
        QCOMPARE(v.app->alta()->lote()->entrada(id)->fotos.size(), 0); // not before it is saved
        // Leaving now asks, naming the photos.
        QVERIFY2(v.escapePreguntaDiciendo(QStringLiteral("Las fotos que agregaste se pierden.")), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonGuardarEdicion"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarPrecioListaEntrada")); }));
        QCOMPARE(v.app->alta()->lote()->entrada(id)->fotos.size(), 2);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Photos chosen while the first of them is still being read (a pipe no
    // one has written yet): the import is the editor's change. "Guardar" is
    // off until it ends, and a click on it neither closes the editor nor
    // writes the entry; Escape asks, naming the photos being imported. Kept
    // ("Seguir editando") and read, "Guardar" writes all of them in the order
    // chosen; discarded, the entry keeps what it had and, once the editor's
    // photos are collected, their reading is given up.
    void guardarEsperaLasFotosQueSeImportan_data()
    {
        QTest::addColumn<bool>("descartar");
        QTest::newRow("seguir editando y guardar") << false;
        QTest::newRow("descartar") << true;
    }
    void guardarEsperaLasFotosQueSeImportan()
    {
        QFETCH(bool, descartar);
        QTemporaryDir imagenes;
        const QString tuberia = imagenes.filePath(QStringLiteral("a.png"));
        const QStringList rutas{tuberia, imagenes.filePath(QStringLiteral("b.png")), imagenes.filePath(QStringLiteral("c.png"))};
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0600) == 0);
        TuberiaSoltada alFinal{tuberia};
        for (int i : {1, 2}) {
            QFile f(rutas.at(i));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(pngDeAncho(40 + i)) > 0);
        }
        VentanaPrueba v;
        const QUuid id = encolar(v);
        QVERIFY(abrirSelectorDeLaUnidad(v, imagenes.path()));
        QVERIFY2(v.elegirFotos(rutas), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("importandoFotosCola")) == QStringLiteral("Importando fotos… 0 de 3"); }));

        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarEdicion"));
        QVERIFY(guardar);
        QVERIFY(!guardar->isEnabled());
        v.clic(guardar);
        QVERIFY(v.esperarItem(QStringLiteral("editarPrecioListaEntrada")));
        QCOMPARE(v.app->alta()->lote()->entrada(id)->fotos.size(), 0);

        const QString pregunta = QStringLiteral("Las fotos que se están importando se pierden.");
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(pregunta));
        if (descartar) {
            QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarPrecioListaEntrada")); }));
            QVERIFY(v.buscar(QStringLiteral("colaCarga")));
            // The editor's photos collected: their reading lets the pipe go.
            QVERIFY(v.esperar([&] { return fotos_prueba::lecturasTerminadasTrasRecolectar(*v.motor); }));
            QCOMPARE(v.app->alta()->lote()->entrada(id)->fotos.size(), 0);
            QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
            return;
        }
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(pregunta); }));
        QVERIFY(v.buscar(QStringLiteral("editarPrecioListaEntrada")));

        // The held file is written: the three join the editor, then "Guardar" writes them.
        {
            QFile f(tuberia);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray png = pngDeAncho(40);
            QCOMPARE(f.write(png), png.size());
        }
        QVERIFY(v.esperar([&] { return v.todos(QStringLiteral("fotoPorSubir")).size() == 3; }, pruebas::kEspera));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        QVERIFY(!v.buscar(QStringLiteral("importandoFotosCola")));
        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarPrecioListaEntrada")); }));
        QCOMPARE(anchos(v.app->alta()->lote()->entrada(id)->fotos), (QList<int>{40, 41, 42}));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A file chosen as a photo that is a device (a link named like a photo
    // to /dev/zero) is never read: the editor names it, keeps the photo
    // beside it, and the program goes on.
    void unDispositivoNoSeLee()
    {
        QTemporaryDir imagenes;
        const QString cero = imagenes.filePath(QStringLiteral("cero.jpg")), buena = imagenes.filePath(QStringLiteral("b.png"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), cero));
        {
            QFile f(buena);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(pngDeAncho(41)) > 0);
        }
        VentanaPrueba v;
        const QUuid id = encolar(v);
        QVERIFY(abrirSelectorDeLaUnidad(v, imagenes.path()));
        QVERIFY2(v.elegirFotos({cero, buena}), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] {
            return v.textoDe(QStringLiteral("avisoFotosCola"))
                   == QStringLiteral("No se pudo leer «cero.jpg»: no es un archivo de imagen.");
        }, 10000));
        QVERIFY(v.esperar([&] { return v.todos(QStringLiteral("fotoPorSubir")).size() == 1; }));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonGuardarEdicion"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarPrecioListaEntrada")); }));
        QCOMPARE(anchos(v.app->alta()->lote()->entrada(id)->fotos), QList<int>{41});
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // By the keyboard: Enter on the list opens the current vehicle's editor;
    // Escape after typing asks first: "Seguir editando" (also Escape) keeps
    // what was typed, "Descartar" closes the editor and drops it.
    void escapeNoCambiaNada()
    {
        VentanaPrueba v;
        const QUuid id = encolar(v);
        QVERIFY(v.abrir());
        QVERIFY(abrirCola(v));
        QQuickItem *lista = v.buscar(QStringLiteral("listaCola"));
        QVERIFY(v.esperar([&] { return lista->hasActiveFocus(); }) || v.tabHasta(lista));
        QVERIFY(v.esperar([&] { return lista->property("currentIndex").toInt() == 0; }));
        v.tecla(Qt::Key_Return);
        QQuickItem *precio = v.esperarItem(QStringLiteral("editarPrecioListaEntrada"));
        QVERIFY(precio);
        QVERIFY(v.tabHasta(precio));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("1"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("botonDescartar")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonDescartar")); }));
        QCOMPARE(v.buscar(QStringLiteral("editarPrecioListaEntrada"))->property("text").toString(), QStringLiteral("1"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarPrecioListaEntrada")); }));
        QCOMPARE(v.app->alta()->lote()->entrada(id)->datos.listPrice, codec::Monto(Decimal::desdeEntero(250000)));
        QVERIFY(v.buscar(QStringLiteral("colaCarga"))); // only the editor closed
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The photos alone changed, their count kept: one moved after the next
    // (by the mouse, or Ctrl+Right on it), or one removed and another added.
    // Escape asks first; "Descartar" leaves the entry's photos as they were.
    void fotosCambiadasSinCambiarCuantas_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("pregunta");
        QTest::newRow("una movida con el ratón") << "mover" << "El orden que cambiaste se pierde.";
        QTest::newRow("una movida con el teclado") << "moverTeclado" << "El orden que cambiaste se pierde.";
        QTest::newRow("una quitada y otra agregada") << "reemplazar" << "Las fotos que cambiaste se pierden.";
    }
    void fotosCambiadasSinCambiarCuantas()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, pregunta);
        QTemporaryDir imagenes;
        QImage otra(64, 48, QImage::Format_RGB32);
        otra.fill(Qt::green);
        const QString ruta = imagenes.filePath(QStringLiteral("otra.png"));
        QVERIFY(otra.save(ruta));
        QList<QImage> fotos;
        for (const Qt::GlobalColor color : {Qt::red, Qt::blue}) {
            QImage f(64, 48, QImage::Format_RGB32);
            f.fill(color);
            fotos.append(f);
        }
        VentanaPrueba v;
        v.app->fotos()->setCarpetaImagenes(imagenes.path());
        const QUuid id = v.app->alta()->lote()->agregar(QStringLiteral("Nissan Versa 2020"), pedidoEnCola(), fotos);
        QVERIFY(v.abrir());
        QVERIFY(abrirCola(v));
        QVERIFY(v.clic(v.buscar(QStringLiteral("filaCola0"))));
        QVERIFY(v.esperar([&] { return v.todos(QStringLiteral("fotoPorSubir")).size() == 2; }));
        QVERIFY(v.esperarInactiva());
        const auto primera = [&]() -> QQuickItem * {
            for (QQuickItem *celda : v.todos(QStringLiteral("fotoPorSubir")))
                if (celda->property("indice").toInt() == 0)
                    return celda;
            return nullptr;
        };
        QQuickItem *celda = primera();
        QVERIFY(celda);
        const int clave = celda->property("clave").toInt();
        if (cambio == QLatin1String("mover")) {
            QVERIFY(v.clic(VentanaPrueba::buscarEn(celda, QStringLiteral("moverDespues"))));
        } else if (cambio == QLatin1String("moverTeclado")) {
            QVERIFY(v.tabHasta(celda));
            v.tecla(Qt::Key_Right, Qt::ControlModifier);
        } else {
            QVERIFY(v.clic(VentanaPrueba::buscarEn(celda, QStringLiteral("quitarFoto"))));
            QVERIFY(v.esperar([&] { return v.todos(QStringLiteral("fotoPorSubir")).size() == 1; }));
            QQuickItem *galeria = v.buscar(QStringLiteral("botonFotosGaleria"));
            QVERIFY(galeria && v.clic(galeria));
            QVERIFY2(v.elegirFotos({ruta}), qPrintable(v.ultimoError));
        }
        QVERIFY(v.esperar([&] {
            return v.todos(QStringLiteral("fotoPorSubir")).size() == 2 && primera()
                   && primera()->property("clave").toInt() != clave;
        }));

        v.tecla(Qt::Key_Escape);
        QQuickItem *descartar = v.esperarItem(QStringLiteral("botonDescartar"));
        QVERIFY(descartar);
        QVERIFY2(v.buscarTexto(pregunta), qPrintable(pregunta));
        QVERIFY(v.clic(descartar));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarPrecioListaEntrada")); }));
        const QList<QImage> quedan = v.app->alta()->lote()->entrada(id)->fotos;
        QCOMPARE(quedan.size(), 2);
        // The red one still first.
        const QColor color = quedan.first().pixelColor(0, 0);
        QVERIFY2(color.red() > 200 && color.blue() < 60, qPrintable(color.name()));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Guardar" on an entry that the running upload took meanwhile (it
    // started uploading, or was uploaded, after the editor opened): the entry
    // keeps what it had, the editor closes, and the queue says the changes
    // were not saved and where to make them.
    void guardarTrasLaSubida_data()
    {
        QTest::addColumn<bool>("yaSubido");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("subiendo") << false
                                  << QStringLiteral("No se guardaron tus cambios a Nissan Versa 2020: empezó a subirse "
                                                    "mientras lo editabas. Corrígelo en el inventario cuando termine.");
        QTest::newRow("subido") << true
                                << QStringLiteral("No se guardaron tus cambios a Nissan Versa 2020: ya se subió mientras "
                                                  "lo editabas. Corrígelo en el inventario.");
    }
    void guardarTrasLaSubida()
    {
        QFETCH(bool, yaSubido);
        QFETCH(QString, aviso);
        VentanaPrueba v;
        int creados = 0;
        v.demo.cuando("POST", QStringLiteral("/api/vehicles"), [&creados](const PeticionGrabada &) {
            ++creados;
            RespuestaPrueba r = RespuestaPrueba::json(
                QStringLiteral(R"({"id":"veh-10%1","ref":"VC-010%1","warnings":[]})").arg(creados).toUtf8(), 201);
            r.retenida = true;
            return r;
        });
        encolar(v);
        const QUuid segundo = encolar(v);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Cola de carga (2)"))));
        QVERIFY(v.esperarItem(QStringLiteral("filaCola1")));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonSubirTodos"))));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        // The first one is on its way; the second is still pending and opens.
        QVERIFY(v.clic(v.buscar(QStringLiteral("filaCola1"))));
        QVERIFY(v.esperarItem(QStringLiteral("editarPrecioListaEntrada")));
        QVERIFY(reescribir(v, QStringLiteral("editarPrecioListaEntrada"), QStringLiteral("199000")));
        v.demo.soltarRetenidas();
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1 && creados == 2; }));
        if (yaSubido) {
            v.demo.soltarRetenidas();
            QVERIFY(v.esperar([&] { return !v.app->alta()->lote()->subiendoTodo(); }));
        }
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonGuardarEdicion"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarPrecioListaEntrada")); }));
        QVERIFY(v.esperarTexto(aviso));
        QCOMPARE(v.app->alta()->lote()->entrada(segundo)->datos.listPrice, codec::Monto(Decimal::desdeEntero(250000)));
        v.demo.soltarRetenidas();
        QVERIFY(v.esperar([&] { return !v.app->alta()->lote()->subiendoTodo(); }));
        // The request that went up is the one queued.
        QCOMPARE(v.demo.ultimaA("POST", QStringLiteral("/api/vehicles")).json().toObject().value(QStringLiteral("listPrice")).toDouble(),
                 250000.0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A refused upload is told where the user is when the reply comes: the
    // queue on show says it in the vehicle's row and the window tells
    // nothing, also when the queue was left and opened again meanwhile; the
    // queue left (its page gone and collected) makes it the window's notice,
    // naming the vehicle and why, which opens the queue again on that row.
    void rechazoSegunDondeEstaElUsuario_data()
    {
        QTest::addColumn<bool>("dejar");
        QTest::addColumn<bool>("volver");
        QTest::newRow("la cola a la vista") << false << false;
        QTest::newRow("la cola dejada") << true << false;
        QTest::newRow("la cola dejada y abierta otra vez") << true << true;
    }
    void rechazoSegunDondeEstaElUsuario()
    {
        QFETCH(bool, dejar);
        QFETCH(bool, volver);
        VentanaPrueba v;
        RespuestaPrueba rechazo = RespuestaPrueba::json(R"({"message":"Marca inválida"})", 400);
        rechazo.retenida = true;
        v.demo.cuando("POST", QStringLiteral("/api/vehicles"), rechazo);
        encolar(v);
        QVERIFY(v.abrir());
        QVERIFY(abrirCola(v));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonSubirTodos"))));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        QVERIFY(v.app->envios()->enCamino());
        if (dejar) {
            v.tecla(Qt::Key_Escape);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("colaCarga")); }));
            v.recolectar();
        }
        if (volver)
            QVERIFY(abrirCola(v));
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        QVERIFY(v.esperar([&] { return !v.app->alta()->lote()->subiendoTodo(); }));
        QVERIFY(!v.app->envios()->enCamino());
        if (!dejar || volver) {
            QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("estadoFila")) == QStringLiteral("Marca inválida"); }));
            QVERIFY(!v.app->envios()->hayAvisos());
            QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
        } else {
            QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
            QVERIFY(aviso);
            QCOMPARE(aviso->property("text").toString(), QStringLiteral("No se subió Nissan Versa 2020. Marca inválida"));
            QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
            QVERIFY(v.esperarItem(QStringLiteral("colaCarga")));
            QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("estadoFila")) == QStringLiteral("Marca inválida"); }));
            QVERIFY(!v.app->envios()->hayAvisos());
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The queue's rows change in place while "Subir todos" runs: with the
    // keyboard on an uploaded vehicle's "Programar etiqueta NFC", the next
    // vehicles going up and coming back leave that button where it was, with
    // the focus, and Space on it opens the tag's screen.
    void lasFilasCambianSinQuitarElFoco()
    {
        VentanaPrueba v;
        int creados = 0;
        v.demo.cuando("POST", QStringLiteral("/api/vehicles"), [&creados](const PeticionGrabada &) {
            ++creados;
            RespuestaPrueba r = RespuestaPrueba::json(
                QStringLiteral("{\"id\":\"veh-10%1\",\"ref\":\"VC-010%1\",\"warnings\":[],"
                               "\"qr\":{\"token\":\"t%1\",\"url\":\"https://velocara.mx/u/t%1\"}}")
                    .arg(creados)
                    .toUtf8(),
                201);
            r.retenida = true;
            return r;
        });
        for (int i = 0; i < 3; ++i)
            encolar(v);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("tarjeta:Cola de carga (3)"))));
        QVERIFY(v.esperarItem(QStringLiteral("filaCola2")));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonSubirTodos"))));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        v.demo.soltarRetenidas();
        // The first is up (its tag button shows), the second on its way.
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1 && creados == 2; }));
        QPointer<QQuickItem> etiqueta;
        QVERIFY(v.esperar([&] {
            QQuickItem *fila = v.buscar(QStringLiteral("filaCola0"));
            etiqueta = fila ? VentanaPrueba::buscarTextoEn(fila, QStringLiteral("Programar etiqueta NFC")) : nullptr;
            return etiqueta != nullptr;
        }));
        QVERIFY(v.tabHasta(etiqueta));
        v.demo.soltarRetenidas();
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1 && creados == 3; }));
        QVERIFY(v.esperarTexto(QStringLiteral("Subido — ref. VC-0102")));
        QVERIFY2(etiqueta, "la fila del primero se hizo de nuevo");
        QVERIFY(etiqueta->hasActiveFocus());
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperarItem(QStringLiteral("programarEtiqueta")));
        QVERIFY(v.esperarTexto(QStringLiteral("Unidad VC-0101")));
        v.demo.soltarRetenidas();
        QVERIFY(v.esperar([&] { return !v.app->alta()->lote()->subiendoTodo(); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // What saving writes: the VIN upper-cased and trimmed, a field emptied
    // by the user left out, the free-text version only for an entry queued
    // without a catalogue version (the other shows no such field and keeps
    // its own).
    void guardarEscribeLoQueSeVe_data()
    {
        QTest::addColumn<bool>("conVersionDelCatalogo");
        QTest::newRow("versión libre") << false;
        QTest::newRow("versión del catálogo") << true;
    }
    void guardarEscribeLoQueSeVe()
    {
        QFETCH(bool, conVersionDelCatalogo);
        VentanaPrueba v;
        CrearVehiculoRequest datos = pedidoEnCola();
        datos.exteriorColor = QStringLiteral("Blanco");
        datos.customTrim = QStringLiteral("Base");
        if (conVersionDelCatalogo)
            datos.trimIds = {QStringLiteral("ver-versa-advance")};
        const QUuid id = v.app->alta()->lote()->agregar(QStringLiteral("Nissan Versa 2020"), datos, {});
        QVERIFY(v.abrir());
        QVERIFY(abrirCola(v));
        QVERIFY(v.clic(v.buscar(QStringLiteral("filaCola0"))));
        QVERIFY(v.esperarItem(QStringLiteral("editarVinEntrada")));
        // The VIN's letters come in capitals as they are typed.
        QVERIFY(reescribir(v, QStringLiteral("editarVinEntrada"), QStringLiteral("  3n1cn8ae5ml812345 "),
                           QStringLiteral("  3N1CN8AE5ML812345 ")));
        QVERIFY(reescribir(v, QStringLiteral("editarColorEntrada"), QString()));
        QCOMPARE(v.buscar(QStringLiteral("editarVersionEntrada")) != nullptr, !conVersionDelCatalogo);
        if (!conVersionDelCatalogo)
            QVERIFY(reescribir(v, QStringLiteral("editarVersionEntrada"), QStringLiteral(" Advance ")));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonGuardarEdicion"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("editarVinEntrada")); }));
        const CrearVehiculoRequest &guardado = v.app->alta()->lote()->entrada(id)->datos;
        QCOMPARE(guardado.vin, std::optional<QString>(QStringLiteral("3N1CN8AE5ML812345")));
        QCOMPARE(guardado.exteriorColor, std::optional<QString>());
        QCOMPARE(guardado.customTrim, std::optional<QString>(conVersionDelCatalogo ? QStringLiteral("Base") : QStringLiteral("Advance")));

        // Uploaded, the emptied colour is not in the body.
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonSubirTodos"))));
        QVERIFY(v.esperar([&] { return v.app->alta()->lote()->porSubir() == 0 && !v.app->alta()->lote()->subiendoTodo(); }, pruebas::kEspera));
        const QJsonObject cuerpo = v.demo.ultimaA("POST", QStringLiteral("/api/vehicles")).json().toObject();
        QVERIFY(!cuerpo.contains(QStringLiteral("exteriorColor")));
        QCOMPARE(cuerpo.value(QStringLiteral("vin")).toString(), QStringLiteral("3N1CN8AE5ML812345"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestVentanaEditarEnCola)

} // namespace tst_ventanaeditarencola

#include "tst_ventanaeditarencola.moc"
