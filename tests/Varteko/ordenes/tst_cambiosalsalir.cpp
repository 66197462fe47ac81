// The workshop's order forms in the real window hold what the user changed
// even when no typed field shows it: a photo added or removed, a signature,
// the fuel slider, the payer chosen. Each such change made alone, by mouse or
// keyboard, makes Escape ask before the form is left, and Ctrl+Q ask before
// the program quits.

#include "AlmacenDemo.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "Navegacion.h"
#include "VentanaPrueba.h"

#include <QImage>
#include <QTemporaryDir>

namespace tst_cambiosalsalir {

namespace {

const QString kPregunta = QStringLiteral("¿Salir sin guardar?");

// Brings an item of a long form into view as a keyboard user does.
bool alcanzar(VentanaPrueba &v, QQuickItem *item)
{
    if (!item)
        return false;
    const auto visible = [&] {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.top() >= 0 && r.bottom() <= v.ventana->height();
    };
    if (visible())
        return true;
    return v.tabHasta(item, 200) && VentanaPrueba::esperar(visible, 2000);
}

bool firmar(VentanaPrueba &v, const QString &campo)
{
    QQuickItem *firma = v.buscar(campo);
    if (!alcanzar(v, firma) || !v.clic(firma))
        return false;
    QQuickItem *lienzo = v.esperarItem(QStringLiteral("lienzoFirma"));
    if (!lienzo || !VentanaPrueba::esperar([&] { return lienzo->width() > 100; }))
        return false;
    return v.esperarInactiva() && v.trazar(lienzo) && v.clic(QStringLiteral("botonGuardarFirma"))
           && v.esperar([&] { return !v.buscar(QStringLiteral("lienzoFirma")); });
}

// "Agregar fotos…" of a photo group, one picture chosen.
bool agregarFoto(VentanaPrueba &v, const QString &nombreGrupo, const QString &ruta, int enLista)
{
    QQuickItem *grupo = v.buscar(nombreGrupo);
    QQuickItem *agregar = grupo ? VentanaPrueba::buscarEn(grupo, QStringLiteral("agregarFotos")) : nullptr;
    if (!alcanzar(v, agregar) || !v.clic(agregar) || !v.elegirFotos({ruta}))
        return false;
    return VentanaPrueba::esperar(
        [&] { return VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura%1").arg(enLista - 1)) != nullptr; }, 10000);
}

bool abrirOrden(VentanaPrueba &v, const QString &fila)
{
    return v.esperarItem(fila) && v.clic(fila) && v.esperarItem(QStringLiteral("ordenDetalleView"));
}

bool abrirDesdeOrden(VentanaPrueba &v, const QString &boton, const QString &pagina)
{
    QQuickItem *b = v.esperarItem(boton);
    return alcanzar(v, b) && v.clic(b) && v.esperarItem(pagina);
}

} // namespace

class TstCambiosAlSalir : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_foto;

    // Opens `forma` ("recepcion", "entrega", "pieza", "piezaGuardada" or
    // "pago") from the orders tab; the page's name.
    QString abrirForma(VentanaPrueba &v, const QString &forma)
    {
        if (forma == QLatin1String("recepcion")) {
            if (v.esperarItem(QStringLiteral("filaOrden2")) && v.clic(QStringLiteral("botonRecibir")))
                return QStringLiteral("recepcionView");
            return {};
        }
        if (forma == QLatin1String("entrega")) {
            // The ready order.
            if (!v.esperarItem(QStringLiteral("filaOrden2")) || !v.clic(QStringLiteral("filtro1"))
                || !v.esperar([&] { return !v.buscar(QStringLiteral("filaOrden1")); }) || !abrirOrden(v, QStringLiteral("filaOrden0")))
                return {};
            return abrirDesdeOrden(v, QStringLiteral("botonEntregar"), QStringLiteral("entregaView"))
                       ? QStringLiteral("entregaView") : QString();
        }
        if (!v.esperarItem(QStringLiteral("filaOrden2")) || !abrirOrden(v, QStringLiteral("filaOrden1"))) // #1001
            return {};
        if (forma == QLatin1String("pago"))
            return abrirDesdeOrden(v, QStringLiteral("botonRegistrarPago"), QStringLiteral("pagoView"))
                       ? QStringLiteral("pagoView") : QString();
        if (!abrirDesdeOrden(v, QStringLiteral("botonAgregarPieza"), QStringLiteral("piezaView")))
            return {};
        if (forma == QLatin1String("pieza"))
            return QStringLiteral("piezaView");
        // A part stored with one photo of the removed part, opened again.
        if (!v.escribirEn(v.buscar(QStringLiteral("campoNombrePieza:entrada")), QStringLiteral("Balatas"))
            || !agregarFoto(v, QStringLiteral("fotosRetiradas"), m_foto, 1))
            return {};
        v.tecla(Qt::Key_S, Qt::ControlModifier);
        QQuickItem *fila = nullptr;
        if (!v.esperar([&] { return !v.buscar(QStringLiteral("piezaView")); })
            || !(fila = v.esperarItem(QStringLiteral("pieza0"))) || !alcanzar(v, fila) || !v.clic(fila)
            || !v.esperarItem(QStringLiteral("piezaView")))
            return {};
        QQuickItem *grupo = v.buscar(QStringLiteral("fotosRetiradas"));
        if (!v.esperar([&] { return grupo && VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura0")); }))
            return {};
        return QStringLiteral("piezaView");
    }

    // The one change `cambio` made in the open form.
    bool cambiar(VentanaPrueba &v, const QString &cambio)
    {
        if (cambio == QLatin1String("fotoRecepcion"))
            return agregarFoto(v, QStringLiteral("fotosCondicionesLlegada"), m_foto, 1);
        if (cambio == QLatin1String("fotoEntrega"))
            return agregarFoto(v, QStringLiteral("fotosEntrega"), m_foto, 1);
        if (cambio == QLatin1String("fotoPieza"))
            return agregarFoto(v, QStringLiteral("fotosRetiradas"), m_foto, 1);
        if (cambio == QLatin1String("firmaCliente") || cambio == QLatin1String("firmaRecibido"))
            return firmar(v, cambio);
        if (cambio == QLatin1String("gasolina")) {
            QQuickItem *desliz = v.buscar(QStringLiteral("deslizGasolina"));
            if (!desliz || !v.tabHasta(desliz, 200))
                return false;
            const double antes = desliz->property("value").toDouble();
            v.tecla(Qt::Key_Right);
            return v.esperar([&] { return desliz->property("value").toDouble() > antes; });
        }
        if (cambio == QLatin1String("quitarFoto")) {
            QQuickItem *grupo = v.buscar(QStringLiteral("fotosRetiradas"));
            QQuickItem *quitar = grupo ? VentanaPrueba::buscarEn(grupo, QStringLiteral("quitarFoto0")) : nullptr;
            return alcanzar(v, quitar) && v.clic(quitar)
                   && v.esperar([&] { return !VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura0")); });
        }
        if (cambio == QLatin1String("tavri")) {
            QQuickItem *tavri = v.buscar(QStringLiteral("pagaTavri"));
            return tavri && v.clic(tavri) && v.esperar([&] { return tavri->property("checked").toBool(); });
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        QVERIFY(m_dir.isValid());
        QImage img(640, 480, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        m_foto = m_dir.filePath(QStringLiteral("foto.png"));
        QVERIFY(img.save(m_foto));
    }

    void init()
    {
        borrarAlmacenDemo();
        Varteko::Navegacion::shared().setPestana(Varteko::Navegacion::ordenes);
    }

    // One change alone, then Escape: the question, and "Seguir editando"
    // keeps the form.
    void unCambioSoloPregunta_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("cambio");
        QTest::newRow("recepción, una foto") << "recepcion" << "fotoRecepcion";
        QTest::newRow("recepción, la firma") << "recepcion" << "firmaCliente";
        QTest::newRow("recepción, la gasolina") << "recepcion" << "gasolina";
        QTest::newRow("entrega, una foto") << "entrega" << "fotoEntrega";
        QTest::newRow("entrega, la firma") << "entrega" << "firmaRecibido";
        QTest::newRow("pieza, una foto agregada") << "pieza" << "fotoPieza";
        QTest::newRow("pieza, una foto quitada") << "piezaGuardada" << "quitarFoto";
        QTest::newRow("pago, lo paga Tavri") << "pago" << "tavri";
    }
    void unCambioSoloPregunta()
    {
        QFETCH(QString, forma);
        QFETCH(QString, cambio);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        const QString pagina = abrirForma(v, forma);
        QVERIFY2(!pagina.isEmpty() && v.esperarItem(pagina), qPrintable(v.ultimoError));
        QVERIFY(v.esperarInactiva());
        QVERIFY2(cambiar(v, cambio), qPrintable(v.ultimoError));

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(kPregunta));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kPregunta); }));
        QVERIFY(v.buscar(pagina));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A photo added alone to a changed part: Ctrl+Q asks before quitting,
    // and the window stays while the user keeps editing.
    void ctrlQPreguntaPorUnaFotoSola()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        const QString pagina = abrirForma(v, QStringLiteral("pieza"));
        QVERIFY(!pagina.isEmpty());
        QVERIFY(v.esperarInactiva());
        QVERIFY2(cambiar(v, QStringLiteral("fotoPieza")), qPrintable(v.ultimoError));

        v.tecla(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(v.esperarTexto(kPregunta));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kPregunta); }));
        QVERIFY(v.ventana->isVisible());
        QVERIFY(v.buscar(pagina));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstCambiosAlSalir)

} // namespace tst_cambiosalsalir

#include "tst_cambiosalsalir.moc"
