/*
 * Tests CameraViewModel without real hardware, by giving it a scripted CamaraBackend whose
 * devices, permission and capture answers are set by the test. Static helpers for lens labels,
 * zoom text, cropping and turning are checked directly with fixed values. The other tests follow
 * one path: set up the fake, wait for iniciar(), act on the view model, then compare its state,
 * its fotoLista signals and what the fake recorded. Capture answers arrive through the event loop,
 * so those checks use the QTRY macros, and the fake's fields must be set before the call that
 * reads them.
 */
#include "ApoyoPruebas.h"
#include "FotosDePrueba.h"
#include "fotos/CameraViewModel.h"
#include "HilosRetenidos.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tst_camara {

namespace {
// Decodes as UTF-8, which the × and — in the expected texts need to compare equal.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

using T = DispositivoCamara::Tipo;

DispositivoCamara fisico(const char *id, T tipo, bool flash = true)
{
    DispositivoCamara d;
    d.id = u(id);
    d.tipo = tipo;
    d.tieneFlash = flash;
    return d;
}

// partes runs from the widest lens to the longest, and cambios holds the zoom at which each next
// lens takes over, so normally it has one entry fewer than partes.
DispositivoCamara virtualDe(T tipo, QList<DispositivoCamara::Constituyente> partes, QList<double> cambios)
{
    DispositivoCamara d;
    d.id = u("virtual");
    d.tipo = tipo;
    d.constituyentes = std::move(partes);
    d.factoresCambio = std::move(cambios);
    return d;
}

// A camera the test drives: its devices, whether a lens attaches, and the
// answer of each capture.
class CamaraFalsa : public CamaraBackend
{
public:
    // Authorised by default, so a test that isn't about permission can go straight to its devices.
    Permiso estado = Permiso::Autorizado;
    bool respuestaPermiso = false;
    QList<DispositivoCamara> virtuales, fisicos;
    // Ids whose activation fails.
    QSet<QString> rotos;
    // Id of the lens that last activated, empty after a failed attempt; flashSoportado() looks it
    // up.
    QString activo;
    // Records every attempt in order, failed ones too, so a test can prove that no activation was
    // tried.
    QStringList activaciones;
    // Separate from the device's own tieneFlash: both must be true for flashSoportado() to say
    // yes.
    bool flashDeSalida = true;
    int sesiones = 0, detenidas = 0;
    QList<bool> capturas; // the flash of each
    // When false, capturar() only records the request, and the test may emit capturada itself at
    // the moment it chooses.
    bool responder = true;
    // 16:9 on purpose: a prepared photo must come out as 1440 by 1080, since 1080 * 4 / 3 = 1440,
    // which shows that the crop ran.
    QImage foto = QImage(1920, 1080, QImage::Format_RGB32);

    Permiso permiso() const override { return estado; }
    QCoro::Task<bool> pedirPermiso() override { co_return respuestaPermiso; }
    QList<DispositivoCamara> descubrir(const QList<T> &tipos) override
    {
        QList<DispositivoCamara> l;
        // The query is told apart by whether it asks for Triple: if so it gets the virtual
        // devices, otherwise the physical ones. The rest of tipos is ignored.
        for (const DispositivoCamara &d : (tipos.contains(T::Triple) ? virtuales : fisicos))
            l.append(d);
        return l;
    }
    bool activar(const QString &id) override
    {
        activaciones.append(id);
        // Cleared before the failure check, so a broken lens leaves no lens active rather than the
        // previous one.
        activo.clear();
        if (rotos.contains(id))
            return false;
        activo = id;
        return true;
    }
    bool flashSoportado() const override
    {
        for (const DispositivoCamara &d : fisicos)
            if (d.id == activo)
                return d.tieneFlash && flashDeSalida;
        return false;
    }
    void iniciarSesion() override { ++sesiones; }
    void detenerSesion() override { ++detenidas; }
    void ponerSalidaVideo(QObject *) override { }
    void capturar(bool flash) override
    {
        capturas.append(flash);
        // Queued, so capturar() returns first and the capture stays in progress until the event
        // loop runs. foto is read at delivery, not at the request.
        if (responder)
            QMetaObject::invokeMethod(this, [this] { emit capturada(foto); }, Qt::QueuedConnection);
    }
};

struct Camara
{
    // Declared before vm because members are initialised in this order. vm takes ownership through
    // the unique_ptr; this raw pointer is only for setting up and inspecting the fake and must not
    // be deleted.
    CamaraFalsa *falsa = new CamaraFalsa;
    CameraViewModel vm{std::unique_ptr<CamaraBackend>(falsa)};
};
} // namespace

class TestCamara : public QObject
{
    Q_OBJECT
private slots:
    void factoresDeZoom_data()
    {
        QTest::addColumn<QList<DispositivoCamara>>("virtuales");
        QTest::addColumn<QList<DispositivoCamara>>("fisicos");
        QTest::addColumn<QStringList>("etiquetas");
        const auto uw = fisico("uw", T::UltraWide), w = fisico("w", T::WideAngle), t = fisico("t", T::Telephoto);
        // Labels are relative to the wide lens: it takes over at 2, so the ultra wide is 1 / 2 =
        // 0.5. The physical list is given in the other order, yet the labels still go from low to
        // high.
        QTest::newRow("dual ancha") << QList{virtualDe(T::DualWide, {{u("uw"), T::UltraWide}, {u("w"), T::WideAngle}}, {2})}
                                    << QList{w, uw} << QStringList{u("0.5×"), u("1×")};
        // Here the wide lens comes first, so the change at 2 is already relative to it and needs
        // no scaling.
        QTest::newRow("dual") << QList{virtualDe(T::Dual, {{u("w"), T::WideAngle}, {u("t"), T::Telephoto}}, {2})}
                              << QList{w, t} << QStringList{u("1×"), u("2×")};
        // The virtual zooms 1, 2 and 10 are divided by the wide lens's 2, giving 0.5, 1 and 5.
        QTest::newRow("triple 2 y 10")
            << QList{virtualDe(T::Triple, {{u("uw"), T::UltraWide}, {u("w"), T::WideAngle}, {u("t"), T::Telephoto}}, {2, 10})}
            << QList{uw, w, t} << QStringList{u("0.5×"), u("1×"), u("5×")};
        // With a change missing, the telephoto still gets an entry, labelled 1× like the wide
        // lens.
        QTest::newRow("un solo cambio para tres")
            << QList{virtualDe(T::Triple, {{u("uw"), T::UltraWide}, {u("w"), T::WideAngle}, {u("t"), T::Telephoto}}, {2})}
            << QList{uw, w, t} << QStringList{u("0.5×"), u("1×"), u("1×")};
        QTest::newRow("2.96 es 3")
            << QList{virtualDe(T::Dual, {{u("w"), T::WideAngle}, {u("t"), T::Telephoto}}, {2.96})} << QList{w, t}
            << QStringList{u("1×"), u("3×")};
        // 1 / 2.004 is about 0.499, which must be rounded for the label.
        QTest::newRow("0.499 es 0.5")
            << QList{virtualDe(T::DualWide, {{u("uw"), T::UltraWide}, {u("w"), T::WideAngle}}, {2.004})}
            << QList{uw, w} << QStringList{u("0.5×"), u("1×")};
        // With no virtual device the factor comes from the lens type, and the result is sorted: t,
        // w, uw go in and 0.5, 1, 2 come out.
        QTest::newRow("sin virtual") << QList<DispositivoCamara>{} << QList{t, w, uw}
                                     << QStringList{u("0.5×"), u("1×"), u("2×")};
        // Two devices of the same type both stay in the list; equal labels are not merged.
        QTest::newRow("webcams iguales") << QList<DispositivoCamara>{} << QList{fisico("a", T::WideAngle), fisico("b", T::WideAngle)}
                                         << QStringList{u("1×"), u("1×")};
    }
    void factoresDeZoom()
    {
        QFETCH(QList<DispositivoCamara>, virtuales);
        QFETCH(QList<DispositivoCamara>, fisicos);
        QFETCH(QStringList, etiquetas);
        QStringList hechas;
        for (const LenteDisponible &l : CameraViewModel::lentesDe(virtuales, fisicos))
            hechas.append(l.etiqueta);
        QCOMPARE(hechas, etiquetas);
    }

    void formatoZoom()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QCOMPARE(CameraViewModel::formatoZoom(0.5), u("0,5"));
        // The decimal sign follows the default locale: comma for Spain, point for Mexico. The
        // default is process-wide and nothing here restores it, so Mexico goes last: lentesYFlash
        // later expects "0.5" with a point.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        QCOMPARE(CameraViewModel::formatoZoom(0.5), u("0.5"));
        QCOMPARE(CameraViewModel::formatoZoom(3), u("3"));
        QCOMPARE(CameraViewModel::etiquetaLente(1), u("1×"));
    }

    void preparaFoto_data()
    {
        QTest::addColumn<QSize>("entrada");
        QTest::addColumn<QSize>("salida");
        QTest::newRow("4:3") << QSize(4032, 3024) << QSize(4032, 3024);
        QTest::newRow("vertical 3:4") << QSize(3024, 4032) << QSize(4032, 3024);
        QTest::newRow("16:9") << QSize(1920, 1080) << QSize(1440, 1080);
        // Turned to landscape as well as cropped: the 1080 side becomes the height and the width
        // is cut to 1440.
        QTest::newRow("9:16") << QSize(1080, 1920) << QSize(1440, 1080);
        // Too tall for 4:3, so the width stays and the height is cut: 3000 * 3 / 4 = 2250.
        QTest::newRow("cuadrada") << QSize(3000, 3000) << QSize(3000, 2250);
    }
    void preparaFoto()
    {
        QFETCH(QSize, entrada);
        QFETCH(QSize, salida);
        QImage imagen(entrada, QImage::Format_RGB32);
        imagen.fill(Qt::black);
        QCOMPARE(CameraViewModel::prepararFoto(imagen).size(), salida);
    }

    void recortaAlCentroYGiraEnSentidoHorario()
    {
        // 16:9: the crop starts at x = 240.
        QImage ancha(1920, 1080, QImage::Format_RGB32);
        ancha.fill(Qt::black);
        // The crop removes 1920 - 1440 = 480 columns, half on each side, so this marked pixel must
        // land at x = 0.
        ancha.setPixel(240, 0, qRgb(255, 0, 0));
        QCOMPARE(CameraViewModel::recortar4x3(ancha).pixel(0, 0), qRgb(255, 0, 0));
        // Portrait: the top edge ends on the right.
        QImage alta(30, 40, QImage::Format_RGB32);
        alta.fill(Qt::black);
        alta.setPixel(0, 0, qRgb(0, 255, 0));
        const QImage girada = CameraViewModel::rotarAHorizontal(alta);
        QCOMPARE(girada.size(), QSize(40, 30));
        // A clockwise turn moves (x, y) to (height - 1 - y, x), so (0, 0) goes to (39, 0). Turned
        // the other way it would be at (0, 29).
        QCOMPARE(girada.pixel(39, 0), qRgb(0, 255, 0));
    }

    void inicio()
    {
        {
            Camara k;
            k.falsa->estado = CamaraBackend::Permiso::Denegado;
            esperar(k.vm.iniciar());
            QVERIFY(!k.vm.autorizado());
            QCOMPARE(k.vm.error(), u("Sin acceso a la cámara — habilitalo en Ajustes."));
            QCOMPARE(k.falsa->sesiones, 0);
        }
        {
            Camara k;
            // The fake's estado stays undetermined after the request, so autorizado() has to come
            // from the answer. With no devices set, the next obstacle is the missing camera.
            k.falsa->estado = CamaraBackend::Permiso::SinDeterminar;
            k.falsa->respuestaPermiso = true;
            esperar(k.vm.iniciar());
            QVERIFY(k.vm.autorizado());
            QCOMPARE(k.vm.error(), u("Este dispositivo no tiene una cámara trasera disponible."));
            QCOMPARE(k.falsa->sesiones, 0);
        }
        {
            // Only a telephoto lens: no lens at 1, so the first one.
            Camara k;
            k.falsa->fisicos = {fisico("t", T::Telephoto)};
            esperar(k.vm.iniciar());
            QCOMPARE(k.vm.lenteActual(), u("t"));
            QCOMPARE(k.falsa->sesiones, 1);
            QVERIFY(k.vm.error().isEmpty());
        }
        {
            // The default is the lens at 1; a lens that fails says so and the session still starts.
            Camara k;
            k.falsa->fisicos = {fisico("uw", T::UltraWide), fisico("w", T::WideAngle)};
            k.falsa->rotos = {u("w")};
            esperar(k.vm.iniciar());
            // A single attempt: the view model does not fall back to the ultra wide lens.
            QCOMPARE(k.falsa->activaciones, QStringList{u("w")});
            QCOMPARE(k.vm.error(), u("No se pudo activar este lente."));
            QVERIFY(k.vm.lenteActual().isEmpty());
            QCOMPARE(k.falsa->sesiones, 1);
        }
    }

    void lentesYFlash()
    {
        Camara k;
        k.falsa->fisicos = {fisico("w", T::WideAngle), fisico("uw", T::UltraWide, false)};
        esperar(k.vm.iniciar());
        QCOMPARE(k.vm.lenteActual(), u("w"));
        QCOMPARE(k.vm.lentesQml().size(), 2);
        // The wide lens was listed first, but position 0 is the ultra wide, as lenses are ordered
        // by zoom. This text carries no ×.
        QCOMPARE(k.vm.lentesQml().at(0).toMap().value("texto").toString(), u("0.5"));
        k.vm.seleccionar(u("w"));
        QCOMPARE(k.falsa->activaciones.size(), 1); // the active lens: nothing
        QVERIFY(k.vm.flashDisponible());
        k.vm.alternarFlash();
        QVERIFY(k.vm.flashActivado());
        k.vm.seleccionar(u("uw")); // no flash: turned off
        QVERIFY(!k.vm.flashDisponible());
        QVERIFY(!k.vm.flashActivado());
        k.vm.alternarFlash();
        QVERIFY(!k.vm.flashActivado());
        k.vm.seleccionar(u("w"));
        QVERIFY(k.vm.flashDisponible());
        // Going back to a lens with flash does not bring back the earlier choice.
        QVERIFY(!k.vm.flashActivado());

        // Flash on while the output cannot fire it: the photo goes without.
        k.vm.alternarFlash();
        // Changed after the toggle, since alternarFlash() does nothing while flash is unavailable.
        // Support must therefore be asked again at capture time.
        k.falsa->flashDeSalida = false;
        QSignalSpy fotos(&k.vm, &CameraViewModel::fotoLista);
        k.vm.capturar();
        QTRY_COMPARE(fotos.size(), 1);
        QCOMPARE(k.falsa->capturas, QList<bool>{false});
    }

    void capturaSiempreTermina()
    {
        Camara k;
        k.falsa->fisicos = {fisico("w", T::WideAngle)};
        esperar(k.vm.iniciar());
        QSignalSpy fotos(&k.vm, &CameraViewModel::fotoLista);

        k.vm.capturar();
        k.vm.capturar(); // a second press while one runs is ignored
        // No event loop has run since the first press, so the queued answer cannot have arrived
        // and the second press surely met a running capture.
        QVERIFY(k.vm.capturando());
        QTRY_VERIFY(!k.vm.capturando());
        QCOMPARE(k.falsa->capturas.size(), 1);
        QCOMPARE(fotos.size(), 1);
        QCOMPARE(fotos.at(0).at(0).value<QImage>().size(), QSize(1440, 1080));
        QCOMPARE(k.vm.cantidadTomadas(), 1);
        QCOMPARE(k.vm.textoContador(), u("1 foto"));

        // The device gives nothing: no photo, no count, no message.
        k.falsa->foto = QImage();
        k.vm.capturar();
        QTRY_VERIFY(!k.vm.capturando());
        QCOMPARE(fotos.size(), 1);
        QCOMPARE(k.vm.cantidadTomadas(), 1);
        QVERIFY(k.vm.error().isEmpty());

        // The device never answers: the capture still ends.
        k.falsa->responder = false;
        k.vm.setEsperaCaptura(50);
        // Nothing will emit capturada here, so only the wait set above can end the capture.
        k.vm.capturar();
        QTRY_VERIFY(!k.vm.capturando());
        QCOMPARE(fotos.size(), 1);

        k.falsa->responder = true;
        // Already 4:3. This photo also shows that a capture that timed out does not block the next
        // one.
        k.falsa->foto = QImage(400, 300, QImage::Format_RGB32);
        k.vm.capturar();
        QTRY_COMPARE(fotos.size(), 2);
        QCOMPARE(k.vm.textoContador(), u("2 fotos"));
    }

    // Qt's own pool draws the window's fills: a photo is prepared on the
    // program's photo threads, so it comes out while every thread of Qt's
    // pool is busy, and the window's fills never wait behind it.
    void preparadaAunConLosHilosDeQtOcupados()
    {
        Camara k;
        k.falsa->fisicos = {fisico("w", T::WideAngle)};
        esperar(k.vm.iniciar());
        QSignalSpy fotos(&k.vm, &CameraViewModel::fotoLista);
        // Lives until the end of the slot, so it covers both the capture and the wait for the
        // photo.
        HilosRetenidos ocupados(QThreadPool::globalInstance());
        k.vm.capturar();
        QTRY_COMPARE(fotos.size(), 1);
        QCOMPARE(fotos.at(0).at(0).value<QImage>().size(), QSize(1440, 1080));
        QVERIFY(!k.vm.capturando());
    }

    // Let go by its screen while the device's photo is still being turned
    // upright, the camera gives that photo out first and only then goes; a
    // capture the device has not answered yet is dropped: answered late,
    // while the camera still gives out a file being read, only the file's
    // picture comes out.
    void soltadaEntregaLaFotoEnCamino()
    {
        auto *falsa = new CamaraFalsa;
        falsa->fisicos = {fisico("w", T::WideAngle)};
        falsa->responder = false;
        // Created on the heap, unlike in Camara, because desechar() lets the view model destroy
        // itself. The QPointer turns null when that happens; falsa is owned by it and must not be
        // used afterwards.
        QPointer<CameraViewModel> vm = new CameraViewModel(std::unique_ptr<CamaraBackend>(falsa));
        esperar(vm->iniciar());
        QSignalSpy fotos(vm.data(), &CameraViewModel::fotoLista);
        vm->capturar();
        emit falsa->capturada(falsa->foto); // answered: now being prepared off this thread
        vm->desechar();
        QTRY_COMPARE(fotos.size(), 1);
        QCOMPARE(fotos.at(0).at(0).value<QImage>().size(), QSize(1440, 1080));
        QTRY_VERIFY(vm.isNull());

        QTemporaryDir dir;
        // Declared after dir, so it is destroyed before the folder is removed.
        fotos_prueba::TuberiaPrueba tuberia(dir.filePath(u("retenida.png")));
        QVERIFY(tuberia.hecha);
        auto *otra = new CamaraFalsa;
        otra->fisicos = {fisico("w", T::WideAngle)};
        otra->responder = false;
        vm = new CameraViewModel(std::unique_ptr<CamaraBackend>(otra));
        esperar(vm->iniciar());
        QSignalSpy salidas(vm.data(), &CameraViewModel::fotoLista);
        // The read stays pending until the test writes the image. That keeps the view model, and
        // with it otra, alive past desechar(), so the late answer below has a live sender.
        vm->usarArchivos({QUrl::fromLocalFile(tuberia.ruta)}, 16);
        vm->capturar();
        vm->desechar(); // before the device answered
        emit otra->capturada(otra->foto);
        // 42 by 30 cannot be mistaken for the camera's 1440 by 1080. It isn't 4:3 either, so the
        // size check below also shows that a file's picture is not cropped.
        QImage archivo(42, 30, QImage::Format_RGB32);
        archivo.fill(Qt::darkCyan);
        QVERIFY(tuberia.escribir(archivo));
        // Waiting for destruction before counting makes the count final: a dropped capture can no
        // longer add a second photo.
        QTRY_VERIFY(vm.isNull());
        QCOMPARE(salidas.size(), 1);
        QCOMPARE(salidas.at(0).at(0).value<QImage>().size(), QSize(42, 30));
    }
};

VELOCARA_TEST_MAIN(TestCamara)

} // namespace tst_camara

#include "tst_camara.moc"
