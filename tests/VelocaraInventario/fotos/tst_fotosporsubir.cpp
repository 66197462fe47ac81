#include "ApoyoPruebas.h"
#include "CamaraDePrueba.h"
#include "HilosRetenidos.h"
#include "fotos/FotosPorSubirModelo.h"

#include <QGuiApplication>
#include <QPointer>

namespace tst_fotosporsubir {

namespace {
QImage de(Qt::GlobalColor color)
{
    QImage i(4, 4, QImage::Format_RGB32);
    i.fill(color);
    return i;
}

// The colours of the pictures in order, one letter each.
QString orden(const FotosPorSubirModelo &m)
{
    QString s;
    for (const QImage &i : m.lista())
        s += i.pixel(0, 0) == QColor(Qt::red).rgb() ? u'R' : i.pixel(0, 0) == QColor(Qt::green).rgb() ? u'G' : u'B';
    return s;
}

int clave(const FotosPorSubirModelo &m, int fila)
{
    return m.data(m.index(fila), FotosPorSubirModelo::ClaveRol).toInt();
}
} // namespace

class TestFotosPorSubir : public QObject
{
    Q_OBJECT
private slots:
    void moverPonerPrimeraQuitar()
    {
        FotosPorSubirModelo m;
        m.poner({de(Qt::red), de(Qt::green), de(Qt::blue), QImage()});
        QCOMPARE(m.cantidad(), 3); // a null picture is no picture
        m.mover(clave(m, 0), -1);
        m.mover(clave(m, 2), 1);
        QCOMPARE(orden(m), QStringLiteral("RGB"));
        m.mover(clave(m, 0), 2); // a swap with the picture two places on
        QCOMPARE(orden(m), QStringLiteral("BGR"));
        m.ponerPrimera(clave(m, 2));
        QCOMPARE(orden(m), QStringLiteral("RBG"));
        m.ponerPrimera(clave(m, 0));
        QCOMPARE(orden(m), QStringLiteral("RBG"));
        m.quitar(clave(m, 0));
        QCOMPARE(orden(m), QStringLiteral("BG"));
        QCOMPARE(m.data(m.index(0), FotosPorSubirModelo::IndiceRol).toInt(), 0);
    }

    // Two pictures with the same content are still two pictures.
    void igualesSeDistinguen()
    {
        FotosPorSubirModelo m;
        m.poner({de(Qt::red), de(Qt::red), de(Qt::blue)});
        const int segunda = clave(m, 1);
        m.quitar(segunda);
        QCOMPARE(m.cantidad(), 2);
        QCOMPARE(orden(m), QStringLiteral("RB"));
        QVERIFY(clave(m, 0) != segunda);
        m.ponerPrimera(clave(m, 1));
        QCOMPARE(orden(m), QStringLiteral("BR"));
    }

    void arrastrar()
    {
        FotosPorSubirModelo m;
        m.poner({de(Qt::red), de(Qt::green), de(Qt::blue)});
        const int rojo = clave(m, 0);
        m.arrastrarSobre(clave(m, 2)); // no drag under way: nothing
        QCOMPARE(orden(m), QStringLiteral("RGB"));
        m.empezarArrastre(rojo);
        QCOMPARE(m.arrastrada(), rojo);
        m.arrastrarSobre(rojo);
        m.arrastrarSobre(clave(m, 2));
        QCOMPARE(orden(m), QStringLiteral("GBR"));
        m.arrastrarSobre(clave(m, 0));
        QCOMPARE(orden(m), QStringLiteral("RGB"));
        m.soltar();
        QCOMPARE(m.arrastrada(), -1);
        // Removing the dragged picture ends the drag.
        m.empezarArrastre(clave(m, 1));
        m.quitar(clave(m, 1));
        QCOMPARE(m.arrastrada(), -1);
        QCOMPARE(orden(m), QStringLiteral("RB"));
    }

    // A queued vehicle's camera: a photo still being prepared as the camera
    // closes joins the list it was taken for, which waits for it; with that
    // list gone meanwhile, the photo is given up and the camera still ends.
    void fotoDeLaCamaraEnCamino()
    {
        auto modelo = std::make_unique<FotosPorSubirModelo>();
        QPointer<CameraViewModel> camara = new CameraViewModel(std::make_unique<CamaraDePrueba>());
        esperar(camara->iniciar());
        modelo->recibirDe(camara);
        {
            HilosRetenidos retenidos(lectura::hilosFotos());
            camara->capturar();
            QTRY_VERIFY(modelo->leyendo());
            camara->desechar();
            QVERIFY(camara);
            retenidos.soltar();
            QTRY_COMPARE(modelo->cantidad(), 1);
        }
        QVERIFY(!modelo->leyendo());
        QTRY_VERIFY(camara.isNull());

        camara = new CameraViewModel(std::make_unique<CamaraDePrueba>());
        esperar(camara->iniciar());
        modelo->recibirDe(camara);
        {
            HilosRetenidos retenidos(lectura::hilosFotos());
            camara->capturar();
            QTRY_VERIFY(modelo->leyendo());
            modelo.reset();
            camara->desechar();
            retenidos.soltar();
            QTRY_VERIFY(camara.isNull());
        }
    }
};

VELOCARA_TEST_MAIN(TestFotosPorSubir)

} // namespace tst_fotosporsubir

#include "tst_fotosporsubir.moc"
