// The photo chooser in the real window, opened where a user opens it (the
// intake form's "Elegir fotos", the photo manager's "Agregar fotos") over a
// small folder of its own: several files chosen by mouse and by keyboard,
// the folders moved through, the name filter, typed names and their
// errors, and Escape from anywhere in it, which chooses nothing.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"
#include "fotos/FabricaFotos.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tst_selectorfotos {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

QString texto(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// The folder chosen in:
//   Álbum/                  (empty)
//   sub/ mas/ c.jpg d.JPG
//   a.jpg b.png foto 2.jpg foto 10.jpg notas.txt
struct CarpetaDePrueba
{
    QTemporaryDir dir;

    QString raiz() const { return QDir(dir.path()).absolutePath(); }
    QString ruta(const QString &relativa) const { return raiz() + QLatin1Char('/') + relativa; }

    bool preparar() const
    {
        QDir d(raiz());
        if (!dir.isValid() || !d.mkpath(u("Álbum")) || !d.mkpath(u("sub/mas")))
            return false;
        QImage foto(32, 24, QImage::Format_RGB32);
        foto.fill(Qt::darkGreen);
        for (const char *nombre : {"a.jpg", "b.png", "foto 2.jpg", "foto 10.jpg", "sub/c.jpg"})
            if (!foto.save(ruta(u(nombre))))
                return false;
        if (!foto.save(ruta(u("sub/d.JPG")), "JPG"))
            return false;
        QFile notas(ruta(u("notas.txt")));
        return notas.open(QIODevice::WriteOnly) && notas.write("lista de pendientes\n") > 0;
    }
};

// The intake form with its "Elegir fotos" button in sight; null when it did not open.
QQuickItem *botonElegirFotos(VentanaPrueba &v)
{
    if (!v.abrir() || !v.clic(v.esperarItem(u("tarjeta:Manual"))))
        return nullptr;
    QQuickItem *pagina = v.esperarItem(u("manualImport"));
    // The form grows once the catalogue is in: it is scrolled after that.
    if (!pagina || !v.esperar([&] {
            QQuickItem *marca = v.buscar(u("selectorMarcaCombo"));
            return pagina->x() == 0 && marca && marca->isEnabled();
        }))
        return nullptr;
    // A click on a label of the form, then the wheel down to the photos
    // (a form no pointer has pressed yet takes no wheel turns in Qt 6.4).
    QQuickItem *boton = v.buscar(u("botonElegirFotos"));
    return boton && v.clicTexto(u("Kilometraje")) && v.desplazarHasta(boton) ? boton : nullptr;
}

// The chooser once it is shown with the folder `carpeta` read (its row
// `fila` shown); null when it does not get there.
QQuickItem *selectorEn(VentanaPrueba &v, const QString &carpeta, const QString &fila)
{
    QQuickItem *selector = nullptr;
    const bool listo = v.esperar([&] {
        selector = v.selectorDeFotos();
        return selector && texto(VentanaPrueba::buscarEn(selector, u("carpetaSelectorFotos"))) == carpeta
               && VentanaPrueba::buscarEn(selector, u("archivo:") + fila);
    });
    if (!listo)
        v.ultimoError = u("el selector no muestra «%1» en %2").arg(fila, carpeta);
    return listo ? selector : nullptr;
}

// The window over the test's folder, where the photo screens' choosers start.
struct ConCarpeta
{
    CarpetaDePrueba carpeta;
    VentanaPrueba v;
    bool preparada = carpeta.preparar() && (v.app->fotos()->setCarpetaImagenes(carpeta.raiz()), true);
};

// The intake form with its "Elegir fotos" button in sight (null when it did not open).
struct EnFormulario : ConCarpeta
{
    QQuickItem *boton = preparada ? botonElegirFotos(v) : nullptr;

    // The chooser opened by a click on the button, its folder read.
    QQuickItem *abrirConClic()
    {
        return boton && v.clic(boton) ? selectorEn(v, carpeta.raiz(), u("a.jpg")) : nullptr;
    }
};

QQuickItem *fila(QQuickItem *selector, const QString &nombre)
{
    return VentanaPrueba::buscarEn(selector, u("archivo:") + nombre);
}

// The names of the rows shown, top to bottom.
QStringList filasMostradas(QQuickItem *selector)
{
    QQuickItem *lista = VentanaPrueba::buscarEn(selector, u("listaSelectorFotos"));
    if (!lista)
        return {};
    QList<QQuickItem *> filas;
    for (QQuickItem *h : lista->property("contentItem").value<QQuickItem *>()->childItems())
        if (h->isVisible() && h->objectName().startsWith(u("archivo:")))
            filas << h;
    std::sort(filas.begin(), filas.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QStringList nombres;
    for (QQuickItem *f : filas)
        nombres << f->property("nombre").toString();
    return nombres;
}

QString enComillas(const QStringList &nombres)
{
    return u("\"") + nombres.join(u("\" \"")) + u("\"");
}

const QStringList filasDeImagenes{u("Álbum"), u("sub"), u("a.jpg"), u("b.png"), u("foto 2.jpg"), u("foto 10.jpg")};
} // namespace

class TestSelectorFotos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A Pictures folder with a photo of its own, for "Imágenes".
        const QString imagenes = QDir::homePath() + u("/Pictures");
        QVERIFY(QDir().mkpath(imagenes));
        QImage foto(16, 16, QImage::Format_RGB32);
        foto.fill(Qt::red);
        QVERIFY(foto.save(imagenes + u("/en_imagenes.png")));
    }

    // By mouse alone: it starts in the screen's folder, folders first, then
    // the images by name (accents and numbers as a person reads them); a
    // click chooses, Ctrl+click adds and removes, "Abrir" accepts. Then a
    // folder opened by double click, "Subir", Shift+click; and "Imágenes",
    // "Inicio" and a file accepted by double click.
    void ratonEligeVarios()
    {
        EnFormulario f;
        VentanaPrueba &v = f.v;
        const CarpetaDePrueba &carpeta = f.carpeta;
        QQuickItem *boton = f.boton;
        QVERIFY(boton);
        QCOMPARE(texto(boton), u("Elegir fotos (0)"));

        QQuickItem *selector = f.abrirConClic();
        QVERIFY2(selector, qPrintable(v.ultimoError));
        QCOMPARE(filasMostradas(selector), filasDeImagenes);
        QQuickItem *nombre = VentanaPrueba::buscarEn(selector, u("nombreSelectorFotos:entrada"));
        QQuickItem *abrir = VentanaPrueba::buscarEn(selector, u("botonAceptarSelector"));
        QVERIFY(nombre && abrir);
        QVERIFY(!abrir->isEnabled()); // nothing chosen yet
        QVERIFY(v.clic(fila(selector, u("a.jpg"))));
        QVERIFY(v.clic(fila(selector, u("foto 2.jpg")), Qt::LeftButton, Qt::ControlModifier));
        QVERIFY(v.clic(fila(selector, u("b.png")), Qt::LeftButton, Qt::ControlModifier));
        QVERIFY(v.clic(fila(selector, u("b.png")), Qt::LeftButton, Qt::ControlModifier));
        QCOMPARE(texto(nombre), enComillas({u("a.jpg"), u("foto 2.jpg")}));
        QVERIFY(fila(selector, u("a.jpg"))->property("elegida").toBool());
        QVERIFY(!fila(selector, u("b.png"))->property("elegida").toBool());
        v.captura(u("selector_fotos.png"));
        QVERIFY(v.clic(abrir));
        QVERIFY(v.esperar([&] { return v.selectorDeFotos() == nullptr; }));
        QVERIFY(v.esperar([&] { return texto(boton) == u("Elegir fotos (2)"); }));
        QVERIFY(v.esperar([&] { return v.foco() == boton; }));

        // Into "sub" and up again, then c.jpg and d.JPG by Shift+click.
        QVERIFY(v.clic(boton));
        selector = selectorEn(v, carpeta.raiz(), u("sub"));
        QVERIFY2(selector, qPrintable(v.ultimoError));
        QVERIFY(v.dobleClic(fila(selector, u("sub"))));
        QVERIFY2(selectorEn(v, carpeta.ruta(u("sub")), u("c.jpg")), qPrintable(v.ultimoError));
        QCOMPARE(filasMostradas(selector), (QStringList{u("mas"), u("c.jpg"), u("d.JPG")}));
        QVERIFY(v.clic(VentanaPrueba::buscarEn(selector, u("botonSubirCarpeta"))));
        QVERIFY2(selectorEn(v, carpeta.raiz(), u("sub")), qPrintable(v.ultimoError));
        QVERIFY(v.dobleClic(fila(selector, u("sub"))));
        QVERIFY2(selectorEn(v, carpeta.ruta(u("sub")), u("c.jpg")), qPrintable(v.ultimoError));
        QVERIFY(v.clic(fila(selector, u("c.jpg"))));
        QVERIFY(v.clic(fila(selector, u("d.JPG")), Qt::LeftButton, Qt::ShiftModifier));
        QCOMPARE(texto(VentanaPrueba::buscarEn(selector, u("nombreSelectorFotos:entrada"))),
                 enComillas({u("c.jpg"), u("d.JPG")}));
        QVERIFY(v.clic(VentanaPrueba::buscarEn(selector, u("botonAceptarSelector"))));
        QVERIFY(v.esperar([&] { return texto(boton) == u("Elegir fotos (4)"); }));
        QVERIFY(v.esperar([&] { return v.foco() == boton; }));

        // Pictures, home, and back into Pictures, where a double click accepts a photo.
        QVERIFY(v.clic(boton));
        selector = selectorEn(v, carpeta.raiz(), u("a.jpg"));
        QVERIFY2(selector, qPrintable(v.ultimoError));
        const QString imagenes = QDir::homePath() + u("/Pictures");
        QVERIFY(v.clic(VentanaPrueba::buscarEn(selector, u("botonCarpetaImagenes"))));
        QVERIFY2(selectorEn(v, imagenes, u("en_imagenes.png")), qPrintable(v.ultimoError));
        QVERIFY(v.clic(VentanaPrueba::buscarEn(selector, u("botonCarpetaInicio"))));
        QVERIFY2(selectorEn(v, QDir::homePath(), u("Pictures")), qPrintable(v.ultimoError));
        QVERIFY(v.dobleClic(fila(selector, u("Pictures"))));
        QVERIFY2(selectorEn(v, imagenes, u("en_imagenes.png")), qPrintable(v.ultimoError));
        QVERIFY(v.dobleClic(fila(selector, u("en_imagenes.png"))));
        QVERIFY(v.esperar([&] { return texto(boton) == u("Elegir fotos (5)"); }));
        QVERIFY(v.esperar([&] { return v.foco() == boton; }));
    }

    // By keyboard alone: opened with Enter on its button; Tab goes round
    // every control of the dialog and stays in it; in the list, Down and
    // Enter go into "sub", Backspace back up, Enter in again; Down,
    // Shift+Down, Space and Ctrl+A choose; Enter accepts the files (not the
    // folder on the current row).
    void tecladoEntraYEligeTodo()
    {
        EnFormulario f;
        VentanaPrueba &v = f.v;
        const CarpetaDePrueba &carpeta = f.carpeta;
        QQuickItem *boton = f.boton;
        QVERIFY(boton);
        QVERIFY(v.tabHasta(boton, 200));
        v.tecla(Qt::Key_Return);
        QQuickItem *selector = selectorEn(v, carpeta.raiz(), u("sub"));
        QVERIFY2(selector, qPrintable(v.ultimoError));
        QQuickItem *lista = VentanaPrueba::buscarEn(selector, u("listaSelectorFotos"));
        QQuickItem *nombre = VentanaPrueba::buscarEn(selector, u("nombreSelectorFotos:entrada"));
        QVERIFY(v.esperar([&] { return v.foco() == lista; }));

        QStringList alcanzados;
        for (int i = 0; i < 16; ++i) {
            v.tab();
            QVERIFY2(VentanaPrueba::dentroDe(v.foco(), selector), "el tabulador salió del selector");
            alcanzados << v.foco()->objectName();
        }
        for (const char *control : {"botonSubirCarpeta", "botonCarpetaInicio", "botonCarpetaImagenes",
                                    "listaSelectorFotos", "nombreSelectorFotos:entrada", "filtroSelectorFotos",
                                    "botonCancelarSelector"})
            QVERIFY2(alcanzados.contains(u(control)), control);
        QVERIFY(v.tabHasta(lista, 20));

        v.tecla(Qt::Key_Down);
        QCOMPARE(texto(nombre), u("sub"));
        v.tecla(Qt::Key_Return);
        QVERIFY2(selectorEn(v, carpeta.ruta(u("sub")), u("c.jpg")), qPrintable(v.ultimoError));
        v.tecla(Qt::Key_Backspace);
        QVERIFY2(selectorEn(v, carpeta.raiz(), u("sub")), qPrintable(v.ultimoError));
        v.tecla(Qt::Key_Return); // the folder just left is the current row
        QVERIFY2(selectorEn(v, carpeta.ruta(u("sub")), u("c.jpg")), qPrintable(v.ultimoError));

        v.tecla(Qt::Key_Down);
        QCOMPARE(texto(nombre), u("c.jpg"));
        v.tecla(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(texto(nombre), enComillas({u("c.jpg"), u("d.JPG")}));
        v.tecla(Qt::Key_Space);
        QCOMPARE(texto(nombre), u("c.jpg"));
        v.tecla(Qt::Key_Home);
        QCOMPARE(texto(nombre), u("mas"));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(texto(nombre), enComillas({u("c.jpg"), u("d.JPG")}));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return v.selectorDeFotos() == nullptr; }));
        QVERIFY(v.esperar([&] { return texto(boton) == u("Elegir fotos (2)"); }));
        QVERIFY(v.esperar([&] { return v.foco() == boton; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The photo manager's chooser lists images only; "Todos los archivos"
    // (by mouse) shows the text file too, with a text icon; Up on the
    // filter (by keyboard) hides it again. Escape closes it and nothing goes up.
    void filtroOcultaLoQueNoEsImagen()
    {
        ConCarpeta f;
        VentanaPrueba &v = f.v;
        QVERIFY(f.preparada);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Fotos por auto"))));
        QQuickItem *vehiculos = v.esperarItem(u("listaFotosPorAuto"));
        QVERIFY(vehiculos && v.esperar([&] { return vehiculos->property("count").toInt() > 0; }));
        QVERIFY(v.tabHasta(vehiculos));
        v.tecla(Qt::Key_Return);
        QQuickItem *rejilla = v.esperarItem(u("rejillaFotos"));
        QVERIFY(rejilla && v.esperar([&] { return rejilla->property("count").toInt() > 0; }));
        const auto subidas = [&] {
            int n = 0;
            for (const PeticionGrabada &p : v.demo.peticiones())
                n += p.metodo == "POST" && p.ruta.endsWith(u("/fotos"));
            return n;
        };
        const int antes = subidas();

        // The photo guide's button joins the row once the settings are in:
        // "Agregar fotos" is clicked where it stays.
        QQuickItem *guiada = v.esperarItem(u("botonFotoGuiada"));
        QQuickItem *tomar = v.buscar(u("botonTomarFoto"));
        QVERIFY(guiada && tomar && v.esperar([&] { return guiada->x() > tomar->x() + tomar->width() - 1; }));
        QVERIFY(v.clic(u("botonAgregarFotos")));
        QQuickItem *selector = selectorEn(v, f.carpeta.raiz(), u("a.jpg"));
        QVERIFY2(selector, qPrintable(v.ultimoError));
        QCOMPARE(filasMostradas(selector), filasDeImagenes);

        QQuickItem *filtro = VentanaPrueba::buscarEn(selector, u("filtroSelectorFotos"));
        QVERIFY(filtro);
        auto *lista = filtro->property("popup").value<QObject *>();
        QVERIFY(lista);
        QVERIFY(v.clic(filtro));
        QVERIFY(v.esperar([&] { return lista->property("opened").toBool(); }));
        QQuickItem *todos = nullptr;
        QVERIFY(v.esperar([&] {
            todos = VentanaPrueba::buscarTextoEn(lista->property("contentItem").value<QQuickItem *>(),
                                                 u("Todos los archivos (*)"));
            return todos != nullptr;
        }));
        QVERIFY(v.clic(todos));
        QVERIFY(v.esperar([&] { return fila(selector, u("notas.txt")) != nullptr; }));
        QCOMPARE(filasMostradas(selector), QStringList(filasDeImagenes) << u("notas.txt"));
        QCOMPARE(fila(selector, u("notas.txt"))->property("icono").toString(), u("text-x-generic-symbolic"));
        QCOMPARE(fila(selector, u("a.jpg"))->property("icono").toString(), u("image-x-generic-symbolic"));
        QCOMPARE(fila(selector, u("sub"))->property("icono").toString(), u("folder-symbolic"));

        QVERIFY(v.esperar([&] { return !lista->property("visible").toBool(); }));
        QVERIFY(v.tabHasta(filtro, 20));
        v.tecla(Qt::Key_Up);
        QVERIFY(v.esperar([&] { return fila(selector, u("notas.txt")) == nullptr; }));
        QCOMPARE(filasMostradas(selector), filasDeImagenes);

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return v.selectorDeFotos() == nullptr; }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(subidas(), antes);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Escape cancels wherever the keyboard is in the dialog: the chooser
    // closes rejected, with a file chosen in the list and nothing taken,
    // and the keyboard is back on the button that opened it.
    void escapeCancela_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("lista") << u("listaSelectorFotos");
        QTest::newRow("nombre de archivo") << u("nombreSelectorFotos:entrada");
        QTest::newRow("tipo de archivo") << u("filtroSelectorFotos");
        QTest::newRow("Subir") << u("botonSubirCarpeta");
        QTest::newRow("Abrir") << u("botonAceptarSelector");
    }
    void escapeCancela()
    {
        QFETCH(QString, control);
        EnFormulario f;
        VentanaPrueba &v = f.v;
        QQuickItem *boton = f.boton;
        QQuickItem *selector = f.abrirConClic();
        QVERIFY2(selector, qPrintable(v.ultimoError));
        QObject *dialogo = selector->parent();
        QSignalSpy aceptado(dialogo, SIGNAL(accepted()));
        QSignalSpy rechazado(dialogo, SIGNAL(rejected()));
        QVERIFY(v.clic(fila(selector, u("a.jpg"))));
        QVERIFY(v.tabHasta(VentanaPrueba::buscarEn(selector, control), 20));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return v.selectorDeFotos() == nullptr; }));
        QCOMPARE(rechazado.count(), 1);
        QCOMPARE(aceptado.count(), 0);
        QVERIFY(dialogo->property("selectedFiles").value<QList<QUrl>>().isEmpty());
        QVERIFY(v.esperar([&] { return v.foco() == boton; }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(texto(boton), u("Elegir fotos (0)"));
    }

    // What is typed in the file-name field and Enter: a folder is gone to,
    // files (quoted, relative to the folder shown or absolute) are chosen,
    // and a name that is not there, or a folder among files, says so in
    // Spanish and leaves the dialog open until the name is changed.
    void nombreEscrito_data()
    {
        QTest::addColumn<QString>("escrito"); // %1: the test's folder
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("carpeta"); // where the dialog stays, under the test's folder
        QTest::addColumn<int>("fotos");       // taken, or -1 while it stays open
        QTest::newRow("no existe") << u("nada.jpg") << u("No existe «nada.jpg».") << QString() << -1;
        QTest::newRow("falta uno de dos") << u("\"a.jpg\" \"falta.png\"") << u("No existe «falta.png».")
                                          << QString() << -1;
        QTest::newRow("faltan dos") << u("\"x.jpg\" \"y.jpg\"") << u("No existen «x.jpg» y «y.jpg».") << QString()
                                    << -1;
        QTest::newRow("carpeta que no existe") << u("otra/sub") << u("No existe «otra/sub».") << QString() << -1;
        QTest::newRow("carpeta entre archivos") << u("\"a.jpg\" \"sub\"")
                                                << u("«sub» es una carpeta: aquí se eligen archivos.") << QString()
                                                << -1;
        QTest::newRow("carpeta") << u("sub") << QString() << u("sub") << -1;
        QTest::newRow("carpeta absoluta") << u("%1/sub/mas") << QString() << u("sub/mas") << -1;
        QTest::newRow("dos archivos") << u("\"a.jpg\" \"sub/c.jpg\"") << QString() << QString() << 2;
        QTest::newRow("archivo absoluto sin comillas") << u("%1/sub/d.JPG") << QString() << QString() << 1;
    }
    void nombreEscrito()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, error);
        QFETCH(QString, carpeta);
        QFETCH(int, fotos);
        EnFormulario f;
        VentanaPrueba &v = f.v;
        const CarpetaDePrueba &prueba = f.carpeta;
        QQuickItem *boton = f.boton;
        if (escrito.contains(u("%1")))
            escrito = escrito.arg(prueba.raiz());
        QQuickItem *selector = f.abrirConClic();
        QVERIFY2(selector, qPrintable(v.ultimoError));
        QQuickItem *nombre = VentanaPrueba::buscarEn(selector, u("nombreSelectorFotos:entrada"));
        QVERIFY(v.escribirEn(nombre, escrito));
        v.tecla(Qt::Key_Return);

        if (fotos >= 0) {
            QVERIFY(v.esperar([&] { return v.selectorDeFotos() == nullptr; }));
            QVERIFY(v.esperar([&] { return texto(boton) == u("Elegir fotos (%1)").arg(fotos); }));
            QVERIFY(v.esperar([&] { return v.foco() == boton; }));
            return;
        }
        const QString seQueda = carpeta.isEmpty() ? prueba.raiz() : prueba.ruta(carpeta);
        QVERIFY(!v.esperar([&] { return v.selectorDeFotos() == nullptr; }, 300));
        QVERIFY(v.esperar([&] {
            return texto(VentanaPrueba::buscarEn(selector, u("carpetaSelectorFotos"))) == seQueda;
        }));
        QQuickItem *aviso = v.buscar(u("errorSelectorFotos"));
        QCOMPARE(texto(aviso), error);
        if (!error.isEmpty()) {
            // The name is still there to correct; changing it clears the error.
            QCOMPARE(texto(nombre), escrito);
            v.escribir(u("x"));
            QVERIFY(v.esperar([&] { return !v.buscar(u("errorSelectorFotos")); }));
        }
        QCOMPARE(texto(boton), u("Elegir fotos (0)"));
    }
};

VELOCARA_TEST_MAIN(TestSelectorFotos)

} // namespace tst_selectorfotos

#include "tst_selectorfotos.moc"
