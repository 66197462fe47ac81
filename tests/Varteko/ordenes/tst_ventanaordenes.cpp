// The orders tab in the real window, by mouse and by keyboard: the list, a
// vehicle received and signed, its state changed with the customer told,
// its reception PDF shared, and a car handed over with the receiver's
// signature. Every step is a click or a key on the window.

#include "AbrirEnlace.h"
#include "AlmacenDemo.h"
#include "AlmacenTaller.h"
#include "ApoyoOrdenes.h"
#include "ApoyoPruebas.h"
#include "BuscadorVIN.h"
#include "EspacioTaller.h"
#include "Navegacion.h"
#include "Sesion.h"
#include "ServidorPrueba.h"
#include "TallerPrueba.h"
#include "VentanaPrueba.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QImage>
#include <QColor>

#include <cmath>
#include <QClipboard>
#include <QTemporaryDir>

namespace tst_ventanaordenes {

namespace {
// Signs in the pad with a mouse drag across its area.
bool firmar(VentanaPrueba &v)
{
    QQuickItem *lienzo = v.esperarItem(QStringLiteral("lienzoFirma"));
    if (!lienzo || !VentanaPrueba::esperar([&] { return lienzo->width() > 100; }))
        return false;
    // Once the dialog has opened (its transition over).
    return v.esperarInactiva() && v.trazar(lienzo) && v.clic(QStringLiteral("botonGuardarFirma"));
}

// Brings an item of a long form into view the way a keyboard user does: Tab
// until it has the focus (the form scrolls to what is focused).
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
    // Focused already but scrolled away (an error shown at the top): Tab
    // would leave the field, so the wheel brings it back.
    if (VentanaPrueba::dentroDe(v.foco(), item))
        return v.desplazarHasta(item) && VentanaPrueba::esperar(visible, 2000);
    return v.tabHasta(item, 200) && VentanaPrueba::esperar(visible, 2000);
}

// The third order of the list opened, its reception PDF shared by clicks:
// the share sheet's document name, once shown.
QQuickItem *compartirRecepcion(VentanaPrueba &v)
{
    if (!v.esperarItem(QStringLiteral("filaOrden2")) || !v.clic(QStringLiteral("filaOrden2")))
        return nullptr;
    QQuickItem *pdf = v.esperarItem(QStringLiteral("botonPdfRecepcion"));
    if (!alcanzar(v, pdf) || !v.clic(pdf))
        return nullptr;
    return v.esperarItem(QStringLiteral("nombreDocumento"));
}

bool escribirEn(VentanaPrueba &v, const QString &campo, const QString &texto)
{
    QQuickItem *item = v.buscar(campo + QStringLiteral(":entrada"));
    if (!item || !alcanzar(v, item) || !v.clic(item))
        return false;
    v.escribir(texto);
    return true;
}

// Picks a picture for a photo group: "Agregar fotos…", the picture chosen in
// the photo chooser.
bool agregarFoto(VentanaPrueba &v, QQuickItem *grupo, const QString &ruta)
{
    QQuickItem *agregar = grupo ? VentanaPrueba::buscarEn(grupo, QStringLiteral("agregarFotos")) : nullptr;
    if (!alcanzar(v, agregar) || !v.clic(agregar) || !v.elegirFotos({ruta}))
        return false;
    return VentanaPrueba::esperar([&] { return VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura0")) != nullptr; }, 10000);
}

// No program for PDF files while it lives: the system's folders of desktop
// entries and associations point at empty ones (the user's are the test's
// own); `instalarVisor` then puts a viewer among the user's entries.
class SinVisorPdf
{
public:
    SinVisorPdf()
        : m_datos(qgetenv("XDG_DATA_DIRS")), m_config(qgetenv("XDG_CONFIG_DIRS"))
    {
        qputenv("XDG_DATA_DIRS", m_vacia.path().toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_vacia.path().toUtf8());
        QFile::remove(entrada());
    }
    ~SinVisorPdf()
    {
        QFile::remove(entrada());
        qputenv("XDG_DATA_DIRS", m_datos);
        qputenv("XDG_CONFIG_DIRS", m_config);
    }
    void instalarVisor()
    {
        QDir().mkpath(QFileInfo(entrada()).absolutePath());
        QFile f(entrada());
        if (f.open(QIODevice::WriteOnly))
            f.write("[Desktop Entry]\nType=Application\nName=Visor\nExec=visor %f\nMimeType=application/pdf;\n");
    }

private:
    static QString entrada()
    {
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QStringLiteral("/visor-prueba.desktop");
    }
    QTemporaryDir m_vacia;
    QByteArray m_datos, m_config;
};

// WCAG contrast ratio between two colours (1 to 21).
double contraste(const QColor &a, const QColor &b)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    auto lum = [&](const QColor &c) { return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF()); };
    double x = lum(a), y = lum(b);
    if (x < y)
        std::swap(x, y);
    return (x + 0.05) / (y + 0.05);
}

int filas(VentanaPrueba &v)
{
    int n = 0;
    while (v.buscar(QStringLiteral("filaOrden%1").arg(n)))
        ++n;
    return n;
}
} // namespace

class TstVentanaOrdenes : public QObject
{
    Q_OBJECT

    QList<QUrl> m_abiertas;
    // The public VIN decoder, here on this machine.
    ServidorPrueba m_decodificador;
    TallerFalso m_taller;

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        QVERIFY(m_decodificador.escuchar());
        m_taller.decodificador.insert(QStringLiteral("3N1CN7AD3KL812345"),
                                      QJsonObject{{"Make", "NISSAN"}, {"Model", "Versa"}, {"ModelYear", "2019"}});
        m_taller.instalar(m_decodificador);
        Varteko::abridorUrl() = [this](const QUrl &u) {
            m_abiertas.append(u);
            return true;
        };
    }

    // Every test starts from the demo workshop's sample data, on its orders tab.
    void init()
    {
        Varteko::BuscadorVIN::establecerDireccionDecodificador(m_decodificador.base());
        borrarAlmacenDemo();
        Varteko::Navegacion::shared().setPestana(Varteko::Navegacion::ordenes);
    }

    void listaConRatonYTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QCOMPARE(filas(v), 3);
        v.captura(QStringLiteral("ordenes-lista.png"));

        // Mouse: the ready list.
        QVERIFY2(v.clic(QStringLiteral("filtro1")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return filas(v) == 1; }));
        QVERIFY(v.buscarTexto(QStringLiteral("Toyota Corolla 2021")));

        // Keyboard: Ctrl+F and a search that finds the delivered car too.
        v.tecla(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return v.foco() && v.foco()->objectName() == QStringLiteral("campoBusqueda"); }));
        v.escribir(QStringLiteral("mazda"));
        QVERIFY(v.esperar([&] { return v.buscarTexto(QStringLiteral("Mazda 3 2016")) != nullptr; }));
        QVERIFY(!v.buscar(QStringLiteral("filtros")));
        v.escribir(QStringLiteral("xyz"));
        QVERIFY(v.esperarTexto(QStringLiteral("Sin resultados para “mazdaxyz”")));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.tecla(Qt::Key_Backspace);
        QVERIFY(v.esperar([&] { return filas(v) == 1; })); // the ready list again
        // Down to the list, Enter opens the order; Escape comes back.
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        QVERIFY(v.esperarTexto(QStringLiteral("Patricia Salas")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("ordenDetalleView")); }));

        // Deleting asks first (context menu on the row), so its entry says so.
        QVERIFY(v.clic(QStringLiteral("filtro0")));
        QVERIFY(v.esperar([&] { return filas(v) == 3; }));
        QVERIFY2(v.clic(QStringLiteral("filaOrden0"), Qt::RightButton), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("accion_eliminar")));
        QCOMPARE(v.textoDe(QStringLiteral("accion_eliminar")), QStringLiteral("Eliminar…"));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("accion_eliminar"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Eliminar la orden #1004? Se borran sus fotos y firmas.")));
        v.tecla(Qt::Key_Escape); // cancel: nothing deleted
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarEliminar")); }));
        QCOMPARE(filas(v), 3);
        QVERIFY2(v.clic(QStringLiteral("filaOrden0"), Qt::RightButton), qPrintable(v.ultimoError));
        QQuickItem *eliminar = v.esperarItem(QStringLiteral("accion_eliminar"));
        QVERIFY(eliminar);
        // A save made meanwhile in the background (the upload writing back the
        // dealership flag the server reported) leaves the open menu as it was.
        QQuickItem *primera = v.buscar(QStringLiteral("filaOrden0"));
        QVERIFY(primera);
        const qint64 id = primera->property("ordenId").toLongLong();
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        QVERIFY(almacen && almacen->orden(id));
        almacen->setDeAgencia(id, !almacen->orden(id)->deAgencia);
        QVERIFY2(v.clic(eliminar), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Eliminar la orden #1004? Se borran sus fotos y firmas.")));
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("botonConfirmarEliminar"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return filas(v) == 2; }));
        QCOMPARE(almacenDe(v)->contarOrdenes(), 4);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void recibirAvisarYCompartir()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        // A blank form closes with Escape at once.
        QVERIFY(v.clic(QStringLiteral("botonRecibir")));
        QVERIFY(v.esperarItem(QStringLiteral("recepcionView")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("recepcionView")); }));
        QVERIFY(v.clic(QStringLiteral("botonRecibir")));
        QVERIFY(v.esperarItem(QStringLiteral("recepcionView")));
        QQuickItem *guardar = v.esperarItem(QStringLiteral("botonGuardarRecepcion"));
        QVERIFY(!guardar->isEnabled());

        QVERIFY(escribirEn(v, QStringLiteral("campoVin"), QStringLiteral("3n1-cn7ad3kl812345")));
        QVERIFY(v.esperar([&] {
            return v.buscar(QStringLiteral("campoVin:entrada"))->property("text").toString() == QStringLiteral("3N1CN7AD3KL812345");
        }));
        // The decoder knows the car: make, model and year fill in.
        QVERIFY(v.esperarTexto(QStringLiteral("Datos de decodificador de VIN (NHTSA)")));
        QCOMPARE(v.buscar(QStringLiteral("campoMarca:entrada"))->property("text").toString(), QStringLiteral("Nissan"));
        QCOMPARE(v.buscar(QStringLiteral("campoAnio:entrada"))->property("text").toString(), QStringLiteral("2019"));
        QVERIFY(escribirEn(v, QStringLiteral("campoPlacas"), QStringLiteral("abc-123")));
        QCOMPARE(v.buscar(QStringLiteral("campoPlacas:entrada"))->property("text").toString(), QStringLiteral("ABC-123"));
        // With something typed, leaving asks first; Escape keeps editing.
        QVERIFY(v.clic(QStringLiteral("botonCancelarRecepcion")));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        QVERIFY(v.buscar(QStringLiteral("recepcionView")));
        QVERIFY(escribirEn(v, QStringLiteral("campoNombre"), QStringLiteral("Luis Pérez")));
        QVERIFY(escribirEn(v, QStringLiteral("campoTelefono"), QStringLiteral("614 555 1234")));
        QVERIFY(escribirEn(v, QStringLiteral("campoFalla"), QStringLiteral("Ruido al frenar")));
        // Enter in a multi-line field is a new line, never "Guardar".
        v.tecla(Qt::Key_Return);
        v.escribir(QStringLiteral("y vibra"));
        QVERIFY(v.esperar([&] {
            return v.buscar(QStringLiteral("campoFalla:entrada"))->property("text").toString()
                == QStringLiteral("Ruido al frenar\ny vibra");
        }));
        QCOMPARE(almacenDe(v)->contarOrdenes(), 5);
        QQuickItem *firma = v.buscar(QStringLiteral("firmaCliente"));
        QVERIFY(alcanzar(v, firma));
        QVERIFY(v.clic(firma));
        QVERIFY2(firmar(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("imagenFirma")) != nullptr; }));
        // The last field still has the focus when "Guardar" is clicked.
        QVERIFY(escribirEn(v, QStringLiteral("campoKm"), QStringLiteral("45,300")));
        QVERIFY(v.esperar([&] { return guardar->isEnabled(); }));
        v.captura(QStringLiteral("ordenes-recepcion.png"));
        v.tecla(Qt::Key_Return); // Enter in a one-line field saves, as "Guardar" does

        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1006")));
        const std::optional<Varteko::Orden> o = almacenDe(v)->ordenPorFolio(1006);
        QVERIFY(o);
        QCOMPARE(o->kmRecepcion, 45300);
        QCOMPARE(o->placas, QStringLiteral("ABC-123"));
        QVERIFY(o->firmaRecepcion && !o->firmaRecepcion->isEmpty());

        // The state picker, then the question about telling the customer.
        QQuickItem *estado = v.esperarItem(QStringLiteral("comboEstado"));
        QVERIFY(v.clic(estado));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("En reparación"))));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Avisar al cliente que su vehículo está \"en reparación\"?")));
        m_abiertas.clear();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAvisarWhatsApp"))));
        QVERIFY(v.esperarItem(QStringLiteral("seccionAvisos")));
        QCOMPARE(m_abiertas.size(), 1);
        QCOMPARE(m_abiertas.first().host(), QStringLiteral("wa.me"));
        QCOMPARE(almacenDe(v)->avisosDeOrden(o->id).size(), 1);
        QCOMPARE(almacenDe(v)->ordenPorFolio(1006)->estadoRaw, QStringLiteral("En reparación"));

        // The diagnosis typed is kept when the field is left.
        QVERIFY(escribirEn(v, QStringLiteral("campoDiagnostico"), QStringLiteral("Balatas gastadas")));
        v.tab();
        QVERIFY(v.esperar([&] { return almacenDe(v)->ordenPorFolio(1006)->diagnostico == QStringLiteral("Balatas gastadas"); }));

        // The reception PDF, shared and opened.
        QQuickItem *pdf = v.buscar(QStringLiteral("botonPdfRecepcion"));
        QVERIFY(alcanzar(v, pdf));
        v.captura(QStringLiteral("ordenes-detalle.png"));
        QVERIFY(v.clic(pdf));
        QVERIFY(v.esperarItem(QStringLiteral("nombreDocumento")));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden-1006-recepcion.pdf")));
        // "Abrir" with no program for PDF on this computer says so, and
        // hands the file to no opener.
        SinVisorPdf sinVisor;
        m_abiertas.clear();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("abrirDocumento"))));
        QVERIFY(v.esperarTexto(QStringLiteral("No hay un programa para abrir el PDF en este equipo.")));
        QVERIFY(!v.buscarTexto(QStringLiteral("Se abrió el documento.")));
        QVERIFY(m_abiertas.isEmpty());
        // With a viewer installed, it opens.
        sinVisor.instalarVisor();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("abrirDocumento"))));
        QVERIFY(v.esperarTexto(QStringLiteral("Se abrió el documento.")));
        QCOMPARE(m_abiertas.size(), 1);
        QVERIFY(m_abiertas.first().toLocalFile().endsWith(QStringLiteral("Orden-1006-recepcion.pdf")));
        // A copy saved through the file dialog: it opens in a folder that
        // exists (there is no Documents folder: the home folder), and a
        // folder chosen in it takes the copy.
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir(documentos).removeRecursively();
        const QString carpeta = QDir::homePath() + QStringLiteral("/Copias de órdenes");
        QVERIFY(QDir().mkpath(carpeta));
        QVERIFY(v.clic(QStringLiteral("guardarCopia")));
        QVERIFY(v.esperarItem(QStringLiteral("fileDialogListView")));
        QQuickItem *fila = v.esperarTexto(QStringLiteral("Copias de órdenes"));
        QVERIFY2(fila, "la carpeta propuesta no muestra la carpeta de inicio");
        // A double click that a busy machine splits in two clicks only selects
        // the folder: the user double-clicks again.
        const QPointer<QQuickItem> filaViva(fila);
        const auto entro = [&] { return !v.buscarTexto(QStringLiteral("Copias de órdenes")) || !filaViva || !filaViva->isVisible(); };
        for (int intento = 0; intento < 3 && !entro(); ++intento) {
            QVERIFY(filaViva && v.dobleClic(filaViva));
            v.esperar(entro, 3000);
        }
        QVERIFY(v.esperar(entro));
        // The name is typed there; the mouse alone saves it.
        QQuickItem *nombre = v.esperarItem(QStringLiteral("fileNameTextField"));
        QVERIFY(v.clic(nombre));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("Orden-1006-recepcion.pdf"));
        QQuickItem *botonGuardarDialogo = v.esperarTexto(QStringLiteral("Guardar"));
        QVERIFY(botonGuardarDialogo);
        QVERIFY2(v.clic(botonGuardarDialogo), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Copia guardada. Puedes abrirla con “Abrir”.")));
        const QString copia = carpeta + QStringLiteral("/Orden-1006-recepcion.pdf");
        QVERIFY(QFileInfo(copia).size() > 0);
        QVERIFY(!QFileInfo::exists(documentos)); // nothing was made for the dialog
        m_abiertas.clear();
        QVERIFY(v.clic(QStringLiteral("abrirDocumento")));
        QVERIFY(v.esperar([&] { return m_abiertas.size() == 1; }));
        QCOMPARE(m_abiertas.first().toLocalFile(), copia);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("nombreDocumento")); }));
        QVERIFY(v.buscar(QStringLiteral("ordenDetalleView"))); // the dialog took Escape, not the page
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A state change answered "Ahora no" records no notice and opens no chat.
    // An amount that does not read keeps the page on it, named, while the
    // diagnosis typed beside it is stored; once it reads, the page leaves.
    // A car of the sample's orders, typed again at the reception: the
    // workshop's catalogue knows it from its earlier visit.
    void unAutoQueYaVinoLlenaSusDatos()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("botonRecibir")));
        QVERIFY(v.esperarItem(QStringLiteral("recepcionView")));
        QVERIFY(escribirEn(v, QStringLiteral("campoVin"), QStringLiteral("3N1AB7APXHY123456")));
        QVERIFY(v.esperarTexto(QStringLiteral("Datos de historial del taller")));
        QVERIFY2(v.textoDe(QStringLiteral("visitasPrevias")).startsWith(QStringLiteral("Este auto ya vino 1 vez.")),
                 qPrintable(v.textoDe(QStringLiteral("visitasPrevias"))));
        QCOMPARE(v.buscar(QStringLiteral("campoMarca:entrada"))->property("text").toString(), QStringLiteral("Nissan"));
        QCOMPARE(v.buscar(QStringLiteral("campoModelo:entrada"))->property("text").toString(), QStringLiteral("Sentra"));
        QCOMPARE(v.buscar(QStringLiteral("campoAnio:entrada"))->property("text").toString(), QStringLiteral("2017"));
        QCOMPARE(v.buscar(QStringLiteral("campoPlacas:entrada"))->property("text").toString(), QStringLiteral("EFR-123-A"));
        QVERIFY(!v.buscarTexto(QStringLiteral("Sin conexión para consultar el VIN. Llena los datos a mano. Haz clic para reintentar.")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Text typed in an order reaches the store while its field keeps the
    // focus, once the typing pauses, in one write for the burst (not one per
    // key); what stays on screen is what was typed. An amount typed the same
    // way is written and still reads as typed under the cursor ("15", not
    // "15.00").
    void loEscritoSeGuardaSinSalirDelCampo()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY2(v.clicTexto(QStringLiteral("#1001")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        QVERIFY(v.esperarInactiva());
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        QVERIFY(almacen);
        QSignalSpy escrituras(almacen, &Varteko::AlmacenTaller::guardado);

        QQuickItem *diagnostico = v.buscar(QStringLiteral("campoDiagnostico:entrada"));
        QVERIFY(alcanzar(v, diagnostico));
        QVERIFY(v.clic(diagnostico));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        const QString texto = QStringLiteral("Ruido en la suspensión delantera");
        v.escribir(texto);
        QVERIFY(v.esperar([&] { return almacen->ordenPorFolio(1001)->diagnostico == texto; }));
        QVERIFY(diagnostico->hasActiveFocus());
        QCOMPARE(diagnostico->property("text").toString(), texto);
        QVERIFY2(escrituras.size() < texto.size(), qPrintable(QString::number(escrituras.size())));

        QQuickItem *presupuesto = v.buscar(QStringLiteral("campoPresupuestoDetalle:entrada"));
        QVERIFY(alcanzar(v, presupuesto));
        QVERIFY(v.clic(presupuesto));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        escrituras.clear();
        v.escribir(QStringLiteral("15"));
        QVERIFY(v.esperar([&] { return almacen->ordenPorFolio(1001)->presupuesto.enCentavos() == 1500; }));
        QVERIFY(presupuesto->hasActiveFocus());
        QCOMPARE(presupuesto->property("text").toString(), QStringLiteral("15"));
        v.escribir(QStringLiteral("00"));
        QVERIFY(v.esperar([&] { return almacen->ordenPorFolio(1001)->presupuesto.enCentavos() == 150000; }));
        QCOMPARE(presupuesto->property("text").toString(), QStringLiteral("1500"));
        QVERIFY2(escrituras.size() < 5, qPrintable(QString::number(escrituras.size())));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // An order opened by mouse gives the keyboard back to its own row when
    // its page is left, not to the list's first row.
    void ordenAbiertaConRatonDevuelveElFocoASuFila()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("filaOrden2"))));
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("ordenDetalleView")); }));
        QVERIFY(v.esperarInactiva());
        QVERIFY2(VentanaPrueba::dentroDe(v.foco(), v.buscar(QStringLiteral("filaOrden2"))),
                 qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("sin foco")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void ahoraNoEImporteIlegible()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY2(v.clicTexto(QStringLiteral("#1001")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        const std::optional<Varteko::Orden> antes = almacenDe(v)->ordenPorFolio(1001);
        QVERIFY(antes);
        QCOMPARE(antes->estadoRaw, QStringLiteral("En reparación"));
        const qsizetype avisosAntes = almacenDe(v)->avisosDeOrden(antes->id).size();

        // The technician reads against the picker's face.
        QQuickItem *tecnico = v.esperarItem(QStringLiteral("comboTecnico"));
        QVERIFY(tecnico);
        auto *texto = tecnico->property("contentItem").value<QQuickItem *>();
        QObject *paleta = tecnico->property("palette").value<QObject *>();
        QVERIFY(texto && paleta);
        QCOMPARE(texto->property("text").toString(), QStringLiteral("Luis Hernández"));
        const QColor tinta = texto->property("color").value<QColor>();
        const QColor cara = paleta->property("button").value<QColor>();
        QVERIFY2(contraste(tinta, cara) >= 4.5, qPrintable(tinta.name() + QStringLiteral(" / ") + cara.name()));

        QQuickItem *estado = v.esperarItem(QStringLiteral("comboEstado"));
        QVERIFY(alcanzar(v, estado));
        QVERIFY(v.clic(estado));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Esperando autorización"))));
        QVERIFY(v.esperarItem(QStringLiteral("botonAhoraNo")));
        m_abiertas.clear();
        QVERIFY(v.clic(QStringLiteral("botonAhoraNo")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonAhoraNo")); }));
        QCOMPARE(almacenDe(v)->ordenPorFolio(1001)->estadoRaw, QStringLiteral("Esperando autorización"));
        QCOMPARE(almacenDe(v)->avisosDeOrden(antes->id).size(), avisosAntes);
        QVERIFY(m_abiertas.isEmpty());

        QQuickItem *diagnostico = v.buscar(QStringLiteral("campoDiagnostico:entrada"));
        QVERIFY(alcanzar(v, diagnostico));
        QVERIFY(v.clic(diagnostico));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("Balatas gastadas"));
        QQuickItem *presupuesto = v.buscar(QStringLiteral("campoPresupuestoDetalle:entrada"));
        QVERIFY(alcanzar(v, presupuesto));
        QVERIFY(v.clic(presupuesto));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("mil pesos"));
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.esperar([&] {
            QQuickItem *e = v.buscar(QStringLiteral("errorOrden"));
            return e && e->property("text").toString() == QStringLiteral("No se guardó: el presupuesto no es un importe.");
        }));
        QVERIFY(v.buscar(QStringLiteral("ordenDetalleView")));
        QCOMPARE(almacenDe(v)->ordenPorFolio(1001)->diagnostico, QStringLiteral("Balatas gastadas"));
        QCOMPARE(presupuesto->property("text").toString(), QStringLiteral("mil pesos"));

        // The refused field keeps the focus: the amount is typed again there.
        QVERIFY(presupuesto->hasActiveFocus());
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("1,500"));
        v.tecla(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("ordenDetalleView")); }));
        QCOMPARE(almacenDe(v)->ordenPorFolio(1001)->presupuesto.enCentavos(), 150000);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void entregarConFirma()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("filtro1")));
        QVERIFY(v.esperar([&] { return filas(v) == 1; }));
        QVERIFY(v.clic(QStringLiteral("filaOrden0")));
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        QQuickItem *entregar = v.esperarItem(QStringLiteral("botonEntregar"));
        QVERIFY(alcanzar(v, entregar));
        QVERIFY(v.clic(entregar));
        QVERIFY(v.esperarItem(QStringLiteral("entregaView")));
        QQuickItem *confirmar = v.esperarItem(QStringLiteral("botonConfirmarEntrega"));
        QVERIFY(!confirmar->isEnabled());
        QVERIFY(v.esperarTexto(QStringLiteral("Falta: kilometraje de salida (mayor o igual a 40,210 km), trabajos realizados, "
                                              "fotos de las condiciones de entrega, firma de recibido.")));

        // What is charged starts at what is still owed: $2,895.00 of
        // charges less the $500.00 already paid, shown as money.
        QQuickItem *total = v.buscar(QStringLiteral("campoTotalCobrado:entrada"));
        QVERIFY(total);
        QCOMPARE(total->property("text").toString(), QStringLiteral("$2,395.00"));
        // An amount that does not read says why; one typed as money is
        // read as such.
        QVERIFY(alcanzar(v, total));
        QVERIFY(v.escribirEn(total, QStringLiteral("dos mil")));
        QVERIFY(v.esperar([&] { return v.buscar(QStringLiteral("campoTotalCobrado:motivo")); }));
        QVERIFY(v.escribirEn(total, QStringLiteral("$1,395.5")));
        v.tecla(Qt::Key_Tab);
        QVERIFY(v.esperar([&] { return total->property("text").toString() == QStringLiteral("$1,395.50"); }));
        QVERIFY(!v.buscar(QStringLiteral("campoTotalCobrado:motivo")));
        QVERIFY(v.escribirEn(total, QStringLiteral("2395")));
        v.tecla(Qt::Key_Tab);
        QVERIFY(v.esperar([&] { return total->property("text").toString() == QStringLiteral("$2,395.00"); }));
        QVERIFY(escribirEn(v, QStringLiteral("campoKmSalida"), QStringLiteral("40300")));
        QVERIFY(escribirEn(v, QStringLiteral("campoTrabajos"), QStringLiteral("Servicio de 40,000 km")));
        // The checklist is made of the common switches.
        QQuickItem *punto = v.buscar(QStringLiteral("punto0"));
        QVERIFY(alcanzar(v, punto));
        QVERIFY(punto->inherits("QQuickSwitch"));
        QVERIFY(VentanaPrueba::buscarEn(punto, QStringLiteral("pistaInterruptor")));
        QVERIFY(v.clic(punto));
        QVERIFY(punto->property("checked").toBool());
        // A delivery photo, picked in the file dialog.
        QTemporaryDir dir;
        QImage foto(800, 600, QImage::Format_RGB32);
        foto.fill(Qt::darkGreen);
        const QString ruta = dir.filePath(QStringLiteral("entrega.jpg"));
        QVERIFY(foto.save(ruta));
        QQuickItem *grupo = v.buscar(QStringLiteral("fotosEntrega"));
        QVERIFY(agregarFoto(v, grupo, ruta));

        QQuickItem *firma = v.buscar(QStringLiteral("firmaRecibido"));
        QVERIFY(alcanzar(v, firma));
        QVERIFY(v.clic(firma));
        QVERIFY2(firmar(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return confirmar->isEnabled(); }));
        v.captura(QStringLiteral("ordenes-entrega.png"));
        QVERIFY(v.clic(confirmar));

        QVERIFY(v.esperarTexto(QStringLiteral("Vehículo entregado")));
        QVERIFY(v.buscar(QStringLiteral("botonAgradecer")));
        QVERIFY(v.clic(QStringLiteral("botonListoEntrega")));
        QVERIFY(v.esperarItem(QStringLiteral("etiquetaEntregado")));
        QVERIFY(!v.buscar(QStringLiteral("botonEntregar")));
        // The keyboard is on a control still shown (the delivery receipt
        // beside where "Entregar vehículo" was), not on the button that went.
        QVERIFY(v.esperarInactiva());
        QVERIFY2(v.foco() && v.foco()->objectName() == QStringLiteral("botonPdfEntrega"),
                 qPrintable(v.foco() ? v.foco()->objectName() : QStringLiteral("sin foco")));
        // The hand-over's money is the customer's payment: nothing is owed.
        QQuickItem *entrega = v.esperarItem(QStringLiteral("seccionEntrega"));
        QVERIFY(entrega && VentanaPrueba::buscarTextoEn(entrega, QStringLiteral("$2,395.00")));
        QQuickItem *costos = v.buscar(QStringLiteral("seccionCostos"));
        QVERIFY(VentanaPrueba::buscarTextoEn(costos, QStringLiteral("Pagado $2,895.00")));
        QVERIFY(VentanaPrueba::buscarTextoEn(costos, QStringLiteral("Liquidado")));
        QVERIFY(!VentanaPrueba::buscarTextoEn(costos, QStringLiteral("Saldo $2,395.00")));
        const Varteko::Orden o = almacenDe(v)->ordenes().at(0).estadoRaw == QStringLiteral("Entregado")
                                     ? almacenDe(v)->ordenes().at(0)
                                     : *almacenDe(v)->ordenPorFolio(1002);
        const std::optional<Varteko::Orden> entregada = almacenDe(v)->orden(o.id);
        // "Pagos" adds up to what "Costos" says is paid: the $500.00 paid
        // before, then what was collected at the hand-over, at its date, with
        // nothing to delete (it is no stored payment).
        QVERIFY(entregada && entregada->fechaEntrega);
        QQuickItem *pagos = v.buscar(QStringLiteral("seccionPagos"));
        QVERIFY(pagos);
        QQuickItem *antes = VentanaPrueba::buscarEn(pagos, QStringLiteral("pago0"));
        QQuickItem *cobro = VentanaPrueba::buscarEn(pagos, QStringLiteral("pago1"));
        QVERIFY(antes && cobro && !VentanaPrueba::buscarEn(pagos, QStringLiteral("pago2")));
        QVERIFY(VentanaPrueba::buscarTextoEn(antes, QStringLiteral("$500.00")));
        QVERIFY(VentanaPrueba::buscarTextoEn(cobro, QStringLiteral("Cliente · Cobrado en la entrega")));
        QVERIFY(VentanaPrueba::buscarTextoEn(cobro, Varteko::formatoFechaHora(*entregada->fechaEntrega)));
        QVERIFY(VentanaPrueba::buscarTextoEn(cobro, QStringLiteral("$2,395.00")));
        QVERIFY(alcanzar(v, cobro));
        QVERIFY(v.clic(cobro, Qt::RightButton));
        QVERIFY(v.esperarInactiva());
        QVERIFY(!v.buscar(QStringLiteral("accion_eliminar")));
        QCOMPARE(almacenDe(v)->pagosDeOrden(o.id).size(), 1);
        QCOMPARE(entregada->estadoRaw, QStringLiteral("Entregado"));
        QCOMPARE(entregada->kmEntrega.value_or(0), 40300);
        QCOMPARE(entregada->checklistEntrega, QStringList{QStringLiteral("Vehículo lavado")});
        QCOMPARE(entregada->totalCobrado, Varteko::Dinero::pesos(2395));
        QVERIFY(entregada->firmaEntrega && !entregada->firmaEntrega->isEmpty());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A typed amount or date that does not read is not dropped without a
    // word when a notice opens another order: the page asks, naming it;
    // "Seguir editando" keeps it as typed, "Descartar" leaves and the stored
    // value stays.
    void textoIlegiblePreguntaAlSalirPorAviso_data()
    {
        QTest::addColumn<int>("folio");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("presupuesto") << 1001 << QStringLiteral("campoPresupuestoDetalle") << QStringLiteral("mil")
                                     << QStringLiteral("el presupuesto no es un importe");
        QTest::newRow("monto autorizado") << 1003 << QStringLiteral("campoMontoAutorizado") << QStringLiteral("mucho")
                                          << QStringLiteral("el monto autorizado no es un importe");
    }
    void textoIlegiblePreguntaAlSalirPorAviso()
    {
        QFETCH(int, folio);
        QFETCH(QString, campo);
        QFETCH(QString, escrito);
        QFETCH(QString, motivo);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY2(v.clicTexto(QStringLiteral("#") + QString::number(folio)), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #") + QString::number(folio)));
        const std::optional<Varteko::Orden> antes = almacenDe(v)->ordenPorFolio(folio);
        QVERIFY(antes);
        QQuickItem *entrada = v.esperarItem(campo + QStringLiteral(":entrada"));
        QVERIFY(alcanzar(v, entrada));
        QVERIFY(v.clic(entrada));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(escrito);
        const auto avisoDeOrden = [] {
            return Varteko::TallerAvisos::procesar({{QStringLiteral("destino"), QStringLiteral("orden")},
                                                    {QStringLiteral("folio"), QStringLiteral("1002")}});
        };

        QVERIFY(avisoDeOrden());
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.buscarTexto(QStringLiteral("Lo que escribiste no se puede guardar (") + motivo
                              + QStringLiteral(") y se pierde.")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        QVERIFY(v.buscarTexto(QStringLiteral("Orden #") + QString::number(folio)));
        QCOMPARE(v.buscar(campo + QStringLiteral(":entrada"))->property("text").toString(), escrito);

        QVERIFY(avisoDeOrden());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1002")));
        const std::optional<Varteko::Orden> despues = almacenDe(v)->ordenPorFolio(folio);
        QCOMPARE(despues->presupuesto, antes->presupuesto);
        QCOMPARE(despues->montoAutorizado, antes->montoAutorizado);
        QCOMPARE(despues->fechaPromesa, antes->fechaPromesa);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A diagnosis typed into an order, its field still being edited, is in
    // the store however the program ends: Ctrl+Q and the window's close
    // button write it first and quit without a question.
    void diagnosticoEscritoSeGuardaAlSalir_data()
    {
        QTest::addColumn<bool>("atajo");
        QTest::newRow("Ctrl+Q") << true;
        QTest::newRow("cerrar la ventana") << false;
    }
    void diagnosticoEscritoSeGuardaAlSalir()
    {
        QFETCH(bool, atajo);
        const QString escrito = QStringLiteral("Discos cristalizados, cambiar balatas");
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY2(v.clicTexto(QStringLiteral("#1001")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        QVERIFY(almacenDe(v)->ordenPorFolio(1001)->diagnostico != escrito);
        QQuickItem *diagnostico = v.esperarItem(QStringLiteral("campoDiagnostico:entrada"));
        QVERIFY(alcanzar(v, diagnostico));
        QVERIFY(v.clic(diagnostico));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(escrito);
        QVERIFY(diagnostico->hasActiveFocus());

        if (atajo)
            v.tecla(Qt::Key_Q, Qt::ControlModifier);
        else
            v.ventana->close(); // the window manager's close button
        QVERIFY(v.esperar([&] { return !v.ventana->isVisible(); }));
        QVERIFY(!v.buscarTexto(QStringLiteral("¿Salir sin guardar?")));
        // Read as the program started again reads it: from the file.
        const auto guardado = Varteko::AlmacenTaller::abrir(rutaAlmacenDemo());
        QVERIFY(guardado);
        QCOMPARE(guardado->ordenPorFolio(1001)->diagnostico, escrito);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A long paste without spaces into the order's diagnosis: the area takes
    // what fits, says so, and the order keeps that much when the area is left.
    void diagnosticoPegadoLargo()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY2(v.clicTexto(QStringLiteral("#1001")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("ordenDetalleView")));
        QQuickItem *diagnostico = v.esperarItem(QStringLiteral("campoDiagnostico:entrada"));
        QVERIFY(alcanzar(v, diagnostico));
        QVERIFY(v.clic(diagnostico));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.tecla(Qt::Key_Delete);
        QGuiApplication::clipboard()->setText(QString(300'000, QLatin1Char('x')));
        v.tecla(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(diagnostico->property("text").toString(), QString(2000, QLatin1Char('x')));
        QVERIFY(v.esperar([&] {
            auto *aviso = diagnostico->findChild<QObject *>(QStringLiteral("avisoLimiteTexto"));
            return aviso && aviso->property("opened").toBool();
        }));
        v.tecla(Qt::Key_Tab);
        QVERIFY(v.esperar([&] { return almacenDe(v)->ordenPorFolio(1001)->diagnostico == QString(2000, QLatin1Char('x')); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The warranty's numbers take capitals as they are typed, and the order
    // keeps them so once the field is left.
    void numerosDeGarantiaEnMayusculas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::newRow("Número de certificado") << QStringLiteral("campoCertificadoDetalle");
        QTest::newRow("Número de reclamo") << QStringLiteral("campoReclamo");
    }
    void numerosDeGarantiaEnMayusculas()
    {
        QFETCH(QString, campo);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY2(v.clicTexto(QStringLiteral("#1003")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1003")));
        QQuickItem *entrada = v.esperarItem(campo + QStringLiteral(":entrada"));
        QVERIFY(entrada);
        QVERIFY(alcanzar(v, entrada));
        QVERIFY(v.clic(entrada));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("tv-9a1x"));
        QCOMPARE(entrada->property("text").toString(), QStringLiteral("TV-9A1X"));
        v.tecla(Qt::Key_Tab);
        QVERIFY(v.esperar([&] {
            const auto o = almacenDe(v)->ordenPorFolio(1003);
            return o && (campo == QLatin1String("campoReclamo") ? o->numeroReclamo : o->certificadoTavri)
                            == QLatin1String("TV-9A1X");
        }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A labour entry being typed over an order does not stay floating over
    // another tab: a link to the notices asks first; "Seguir editando" keeps
    // the sheet and what it holds, "Descartar" closes it and shows the notices.
    void manoDeObraEscritaAnteUnEnlace()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("filaOrden1"))); // #1001
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        const qint64 orden = almacenDe(v)->ordenPorFolio(1001)->id;
        const qsizetype trabajos = almacenDe(v)->trabajosDeOrden(orden).size();
        QQuickItem *manoObra = v.esperarTexto(QStringLiteral("Registrar mano de obra"));
        QVERIFY(alcanzar(v, manoObra));
        QVERIFY(v.clic(manoObra));
        QQuickItem *descripcion = v.esperarItem(QStringLiteral("campoDescripcion"));
        QVERIFY(descripcion);
        QVERIFY(v.clic(descripcion));
        v.escribir(QStringLiteral("Cambio de balatas"));

        v.app->atajos()->abrir(QStringLiteral("velocarainventario://avisos"));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QCOMPARE(v.buscar(QStringLiteral("pestanasTaller"))->property("currentIndex").toInt(), 0);
        QVERIFY(v.buscar(QStringLiteral("campoDescripcion")));
        QCOMPARE(descripcion->property("text").toString(), QStringLiteral("Cambio de balatas"));

        v.app->atajos()->abrir(QStringLiteral("velocarainventario://avisos"));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(v.esperarItem(QStringLiteral("tabAvisos")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("hojaTrabajo")); }));
        QCOMPARE(almacenDe(v)->trabajosDeOrden(orden).size(), trabajos);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // An amount typed in the detail is written back as money is shown, and
    // read again as the same amount.
    void importesDelDetalleComoDinero_data()
    {
        QTest::addColumn<int>("folio");
        QTest::addColumn<QString>("campo");
        QTest::newRow("presupuesto") << 1001 << QStringLiteral("campoPresupuestoDetalle");
        QTest::newRow("monto autorizado") << 1003 << QStringLiteral("campoMontoAutorizado");
    }
    void importesDelDetalleComoDinero()
    {
        QFETCH(int, folio);
        QFETCH(QString, campo);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY2(v.clicTexto(QStringLiteral("#") + QString::number(folio)), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #") + QString::number(folio)));
        const auto texto = [&] { return v.buscar(campo + QStringLiteral(":entrada"))->property("text").toString(); };
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            QQuickItem *entrada = v.esperarItem(campo + QStringLiteral(":entrada"));
            QVERIFY(alcanzar(v, entrada));
            QVERIFY(v.clic(entrada));
            // The second time the field holds the amount as it was shown.
            if (vuelta == 0) {
                v.tecla(Qt::Key_A, Qt::ControlModifier);
                v.escribir(QStringLiteral("5000"));
            } else {
                v.tecla(Qt::Key_End);
                v.tecla(Qt::Key_Backspace);
                v.escribir(QStringLiteral("5"));
            }
            v.tecla(Qt::Key_Tab);
            QVERIFY2(v.esperar([&] { return texto() == (vuelta == 0 ? QStringLiteral("$5,000.00") : QStringLiteral("$5,000.05")); }),
                     qPrintable(texto()));
            const std::optional<Varteko::Orden> o = almacenDe(v)->ordenPorFolio(folio);
            const Varteko::Dinero guardado = campo == QLatin1String("campoPresupuestoDetalle") ? o->presupuesto : o->montoAutorizado;
            QCOMPARE(guardado.enCentavos(), vuelta == 0 ? 500000 : 500005);
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A delivered order shows no framed box with nothing in it: a section
    // whose rows are all hidden is hidden with them.
    void ordenEntregadaSinCajasVacias()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("filtro2")));
        QVERIFY2(v.clicTexto(QStringLiteral("#1005")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1005")));
        QQuickItem *detalle = v.esperarItem(QStringLiteral("ordenDetalleView"));
        QVERIFY(v.esperarTexto(QStringLiteral("Laura Vega")));
        QList<QQuickItem *> marcos;
        VentanaPrueba::juntar(detalle, [](QQuickItem *i) { return i->inherits("QQuickFrame"); }, marcos);
        QVERIFY(marcos.size() > 3);
        QStringList vacios;
        for (QQuickItem *m : std::as_const(marcos)) {
            QString titulo;
            for (QObject *p = m->parent(); p && titulo.isEmpty(); p = p->parent())
                titulo = p->property("titulo").toString();
            if (m->property("contentHeight").toReal() <= 0)
                vacios << (titulo.isEmpty() ? m->objectName() : titulo);
        }
        QVERIFY2(vacios.isEmpty(), qPrintable(vacios.join(QStringLiteral(", "))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A tapped notice about an order opens that order over the orders list,
    // whatever tab was shown; a folio that does not exist opens nothing.
    void avisoTocadoAbreLaOrden()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("pestanaAlmacen")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("filaOrden0")); }));
        QVERIFY(Varteko::TallerAvisos::procesar({{QStringLiteral("destino"), QStringLiteral("orden")},
                                                 {QStringLiteral("folio"), QStringLiteral("1003")}}));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1003")));
        QVERIFY(v.buscarTexto(QStringLiteral("Roberto Díaz")));
        QVERIFY(!Varteko::Navegacion::shared().folioPorAbrir());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden0")));
        QVERIFY(Varteko::TallerAvisos::procesar({{QStringLiteral("destino"), QStringLiteral("orden")},
                                                 {QStringLiteral("folio"), QStringLiteral("4242")}}));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(!v.buscar(QStringLiteral("ordenDetalleView")));
        QVERIFY(!Varteko::Navegacion::shared().folioPorAbrir());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The order detail opens the back office's forms for this order: stock
    // used and labour as sheets (Escape closes them), a purchase request as a
    // page on the tab's stack, already bound to the order.
    void formasDeLaOficinaDesdeElDetalle()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("filaOrden1"))); // #1001, Nissan Sentra
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));

        QQuickItem *usar = v.esperarItem(QStringLiteral("botonUsarAlmacen"));
        QVERIFY(alcanzar(v, usar));
        QVERIFY(v.clic(usar));
        QVERIFY(v.esperarItem(QStringLiteral("campoArticulo")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoArticulo")); }));

        QQuickItem *manoObra = v.esperarTexto(QStringLiteral("Registrar mano de obra"));
        QVERIFY(manoObra);
        QVERIFY(alcanzar(v, manoObra));
        QVERIFY(v.clic(manoObra));
        QVERIFY(v.esperarItem(QStringLiteral("campoTecnico")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("campoTecnico")); }));

        QQuickItem *solicitar = v.esperarTexto(QStringLiteral("Solicitar pieza"));
        QVERIFY(solicitar);
        QVERIFY(alcanzar(v, solicitar));
        QVERIFY(v.clic(solicitar));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A labour entry's or a payment's delete question (from the row's menu,
    // opened with the Menu key or its button), answered by keyboard: it names
    // what it deletes; after "Cancelar" the keyboard is on the row and the
    // page has not moved; after "Eliminar", on the row now in its place. Tab
    // goes on from there, not to the page's top.
    void trasLaPreguntaDeUnaFilaElTecladoSigueEnElla_data()
    {
        QTest::addColumn<QString>("prefijo"); // the rows' object names
        QTest::addColumn<QString>("texto");   // shown in the row acted on
        QTest::addColumn<QString>("titulo");  // the question's
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<bool>("conRaton"); // the row's menu opened from its button, else with the Menu key
        const QString balatas = QStringLiteral("¿Eliminar la mano de obra «Cambio de balatas delanteras»?");
        const QString pago = QStringLiteral("¿Eliminar el pago de $321.00 del ")
            + Varteko::formatoFechaHora(QDateTime(QDate(2026, 3, 3), QTime(10, 0))) + QLatin1Char('?');
        QTest::newRow("mano de obra, Cancelar") << "trabajo" << "Cambio de balatas delanteras" << balatas << false << false;
        QTest::newRow("mano de obra desde su botón, Cancelar")
            << "trabajo" << "Cambio de balatas delanteras" << balatas << false << true;
        QTest::newRow("mano de obra, Eliminar") << "trabajo" << "Cambio de balatas delanteras" << balatas << true << false;
        QTest::newRow("pago desde su botón, Cancelar") << "pago" << "$321.00" << pago << false << true;
        QTest::newRow("pago, Eliminar") << "pago" << "$321.00" << pago << true << false;
        QTest::newRow("pago desde su botón, Eliminar") << "pago" << "$321.00" << pago << true << true;
    }
    void trasLaPreguntaDeUnaFilaElTecladoSigueEnElla()
    {
        QFETCH(QString, prefijo);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QFETCH(bool, confirma);
        QFETCH(bool, conRaton);
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden1")));
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        const qint64 ordenId = almacen->ordenPorFolio(1001)->id;
        for (const auto &[descripcion, horas] : {std::pair{QStringLiteral("Cambio de balatas delanteras"), 1000},
                                                 std::pair{QStringLiteral("Alineación y balanceo"), 500}}) {
            Varteko::TrabajoManoObra trabajo;
            trabajo.fecha = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
            trabajo.descripcion = descripcion;
            trabajo.horas = Varteko::Cantidad::milesimas(horas);
            trabajo.tarifaHora = Varteko::Dinero::pesos(450);
            trabajo.ordenId = ordenId;
            almacen->guardar(trabajo);
        }
        for (const auto &[monto, hora] : {std::pair{321, 10}, std::pair{654, 11}}) {
            Varteko::Pago pago;
            pago.fecha = QDateTime(QDate(2026, 3, 3), QTime(hora, 0));
            pago.monto = Varteko::Dinero::pesos(monto);
            pago.ordenId = ordenId;
            almacen->guardar(pago);
        }
        QVERIFY2(v.clicTexto(QStringLiteral("#1001")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        QVERIFY(v.esperarTexto(texto));

        // The rows of the section, in order, by what they say.
        const auto filas = [&] {
            QStringList r;
            for (int i = 0; QQuickItem *f = v.buscar(prefijo + QString::number(i)); ++i)
                r << VentanaPrueba::nombreAccesible(f);
            return r;
        };
        const QStringList antes = filas();
        const qsizetype i = std::find_if(antes.cbegin(), antes.cend(), [&](const QString &n) { return n.contains(texto); })
            - antes.cbegin();
        QVERIFY2(i < antes.size(), qPrintable(antes.join(QLatin1String(" | "))));
        QQuickItem *fila = v.buscar(prefijo + QString::number(i));
        if (conRaton) {
            QVERIFY(v.desplazarHasta(fila));
        } else {
            QVERIFY(alcanzar(v, fila));
            QVERIFY(VentanaPrueba::dentroDe(v.foco(), fila));
        }
        QQuickItem *pagina = nullptr;
        for (QQuickItem *a = fila->parentItem(); a && !pagina; a = a->parentItem())
            if (a->inherits("QQuickFlickable"))
                pagina = a;
        QVERIFY(pagina);
        // The scroll the page comes to rest at (a wheel's scroll may still be moving).
        QVERIFY(v.esperar([&] { return !pagina->property("moving").toBool(); }));
        QVERIFY(v.esperarInactiva());
        const qreal desplazamiento = pagina->property("contentY").toReal();
        QVERIFY(desplazamiento > 0); // the page is scrolled: a jump to its top shows

        if (conRaton) {
            QVERIFY(v.clic(VentanaPrueba::buscarEn(fila, QStringLiteral("botonAcciones"))));
            QQuickItem *eliminar = v.esperarItem(QStringLiteral("accion_eliminar"));
            QVERIFY(eliminar);
            QCOMPARE(eliminar->property("text").toString(), QStringLiteral("Eliminar…"));
            QVERIFY(v.clic(eliminar));
        } else {
            v.tecla(Qt::Key_Menu);
            QVERIFY(v.bajarEnMenuHasta(QStringLiteral("accion_eliminar")));
            QCOMPARE(v.foco()->property("text").toString(), QStringLiteral("Eliminar…"));
            v.tecla(Qt::Key_Return);
        }
        QQuickItem *confirmar = v.esperarItem(QStringLiteral("botonConfirmarAccion"));
        QVERIFY(confirmar);
        QObject *pregunta = v.ventana->findChild<QObject *>(QStringLiteral("confirmarAccionOrden"));
        QVERIFY(pregunta);
        QCOMPARE(pregunta->property("title").toString(), titulo);
        if (confirma)
            QVERIFY(v.tabHasta(confirmar, 4));
        else
            QVERIFY(v.foco() && v.foco()->property("text").toString() == QStringLiteral("Cancelar"));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarAccion")); }));
        QVERIFY(v.esperarInactiva());

        // On the row, or the one now in its place (the next, else the one before).
        const QString esperada = !confirma ? antes.at(i) : i + 1 < antes.size() ? antes.at(i + 1) : antes.at(i - 1);
        QVERIFY(v.esperar([&] { return filas().size() == antes.size() - (confirma ? 1 : 0); }));
        const auto filaConFoco = [&]() -> QQuickItem * {
            for (int n = 0; QQuickItem *f = v.buscar(prefijo + QString::number(n)); ++n)
                if (VentanaPrueba::dentroDe(v.foco(), f))
                    return f;
            return nullptr;
        };
        QVERIFY2(v.esperar([&] { return filaConFoco() && VentanaPrueba::nombreAccesible(filaConFoco()) == esperada; }),
                 qPrintable(v.foco() ? v.foco()->objectName() + QLatin1Char(' ') + v.foco()->metaObject()->className()
                                     : QStringLiteral("sin foco")));
        if (!confirma)
            QCOMPARE(pagina->property("contentY").toReal(), desplazamiento);
        QQuickItem *enFoco = filaConFoco();
        const QRectF r = enFoco->mapRectToScene(QRectF(0, 0, enFoco->width(), enFoco->height()));
        QVERIFY(r.top() >= 0 && r.bottom() <= v.ventana->height());
        QQuickItem *tras = v.foco()->nextItemInFocusChain(true);
        v.tab();
        QVERIFY(v.esperar([&] { return v.foco() == tras; }));
        QVERIFY(tras->objectName() != QLatin1String("botonAtras"));
        QVERIFY(VentanaPrueba::dentroDe(tras, enFoco) || tras->mapToScene({}).y() > enFoco->mapToScene({}).y());
        QCOMPARE(prefijo == QLatin1String("pago") ? almacen->pagosDeOrden(ordenId).size()
                                                  : almacen->trabajosDeOrden(ordenId).size(),
                 qsizetype(antes.size() - (confirma ? 1 : 0)));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Every line of an order's rows stays inside its row, elided: labour,
    // a part and a payment whose stored texts are as long as their fields take.
    void lineasLargasDeLasFilasSeEliden()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden1")));
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        const qint64 ordenId = almacen->ordenPorFolio(1001)->id;
        const QString largo = QStringLiteral("Rectificado ") + QString(1988, QLatin1Char('W'));
        Varteko::TrabajoManoObra trabajo;
        trabajo.fecha = QDateTime::currentDateTime();
        trabajo.descripcion = largo;
        trabajo.horas = Varteko::Cantidad::milesimas(1000);
        trabajo.tarifaHora = Varteko::Dinero::pesos(450);
        trabajo.ordenId = ordenId;
        almacen->guardar(trabajo);
        Varteko::PiezaCambiada pieza;
        pieza.nombre = largo.left(120);
        pieza.fecha = QDateTime::currentDateTime();
        pieza.ordenId = ordenId;
        almacen->guardar(pieza);
        Varteko::Pago pago;
        pago.fecha = QDateTime::currentDateTime();
        pago.monto = Varteko::Dinero::pesos(100);
        pago.referencia = largo.left(120);
        pago.ordenId = ordenId;
        almacen->guardar(pago);
        QVERIFY2(v.clicTexto(QStringLiteral("#1001")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        int filas = 0;
        for (const QString &prefijo : {QStringLiteral("trabajo"), QStringLiteral("pieza"), QStringLiteral("pago"),
                                       QStringLiteral("material")}) {
            for (int i = 0;; ++i) {
                QQuickItem *fila = v.buscar(prefijo + QString::number(i));
                if (!fila)
                    break;
                ++filas;
                QList<QQuickItem *> textos;
                VentanaPrueba::juntar(fila, [](QQuickItem *x) { return x->inherits("QQuickText"); }, textos);
                for (QQuickItem *t : std::as_const(textos)) {
                    const QRectF r = t->mapRectToItem(fila, QRectF(0, 0, t->property("contentWidth").toReal(), t->height()));
                    QVERIFY2(r.right() <= fila->width() + 1,
                             qPrintable(QStringLiteral("%1%2: «%3…» llega a %4 de %5")
                                            .arg(prefijo).arg(i).arg(t->property("text").toString().left(20))
                                            .arg(r.right()).arg(fila->width())));
                }
            }
        }
        QVERIFY(filas >= 6); // the order's labour, material, the part and the payment
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The costs section draws each line on its own: a payer's "Pagado" and
    // "Saldo" line sits between its sale and the workshop's cost, never over
    // another line.
    void losCostosNoSeEncimen()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("filaOrden1"))); // #1001, Nissan Sentra
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        QQuickItem *costos = v.esperarItem(QStringLiteral("seccionCostos"));
        QVERIFY(costos);
        QVERIFY(v.desplazarHasta(costos));
        QVERIFY(v.esperarTexto(QStringLiteral("Pagado $0.00")));
        QList<QQuickItem *> textos;
        VentanaPrueba::juntar(
            costos,
            [](QQuickItem *x) {
                return x->inherits("QQuickText") && x->isVisible() && !x->property("text").toString().isEmpty();
            },
            textos);
        QVERIFY(textos.size() >= 7); // Costos, the payer, its sale, paid, balance, cost and profit
        const auto caja = [](QQuickItem *t) {
            return t->mapRectToScene(QRectF(0, 0, t->property("contentWidth").toReal(), t->property("contentHeight").toReal()));
        };
        for (int i = 0; i < textos.size(); ++i)
            for (int j = i + 1; j < textos.size(); ++j)
                QVERIFY2(!caja(textos[i]).intersects(caja(textos[j])),
                         qPrintable(QStringLiteral("«%1» se encima con «%2»")
                                        .arg(textos[i]->property("text").toString(), textos[j]->property("text").toString())));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A photo already saved with the order goes only after a question: its
    // corner button asks, Escape and Enter with no button focused keep it,
    // "Quitar foto" removes it.
    // The reception PDF saved by keyboard only: "Guardar copia…" reached by
    // Tab opens Qt's dialog on «Nombre del archivo» (named for accessibility,
    // as are its folder and file rows), and Enter there saves.
    void guardarCopiaPorTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(compartirRecepcion(v));
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString carpeta = QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
        // Twice: the second time the dialog must open where the copies go
        // again, not wherever Qt's dialog was left (the program's own folder).
        for (const QString &archivo : {QStringLiteral("recepcion-por-teclado.pdf"), QStringLiteral("recepcion-otra-vez.pdf")}) {
            const QString copia = carpeta + QLatin1Char('/') + archivo;
            QFile::remove(copia);
            QVERIFY(v.tabHasta(v.buscar(QStringLiteral("guardarCopia"))));
            v.tecla(Qt::Key_Space);
            QQuickItem *nombre = v.esperarItem(QStringLiteral("fileNameTextField"));
            QVERIFY(nombre);
            QVERIFY(v.esperar([&] { return v.foco() == nombre; }));
            QCOMPARE(VentanaPrueba::nombreAccesible(nombre), QStringLiteral("Nombre del archivo"));
            QQuickItem *lista = v.buscar(QStringLiteral("fileDialogListView"));
            QVERIFY(lista);
            QVERIFY(v.esperar([&] {
                QQuickItem *contenido = lista->property("contentItem").value<QQuickItem *>();
                bool hay = false;
                for (QQuickItem *fila : contenido ? contenido->childItems() : QList<QQuickItem *>{}) {
                    const QString enLista = fila->property("fileName").toString();
                    if (enLista.isEmpty())
                        continue;
                    if (VentanaPrueba::nombreAccesible(fila) != enLista)
                        return false;
                    hay = true;
                }
                return hay;
            }));
            v.tecla(Qt::Key_A, Qt::ControlModifier);
            v.escribir(archivo);
            v.tecla(Qt::Key_Return);
            QVERIFY2(v.esperar([&] { return QFileInfo(copia).size() > 0; }), qPrintable(copia));
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("fileDialogListView")); }));
            QVERIFY(v.esperarTexto(QStringLiteral("Copia guardada. Puedes abrirla con “Abrir”.")));
            QFile::remove(copia);
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The reception PDF saved with the mouse alone in another folder: the
    // name proposed stays when a folder is entered by double click,
    // "Guardar" saves it there, and a name typed there is taken as typed.
    // A file of that name is replaced only after a question, and a symbolic
    // link is replaced itself, never the file it points to.
    void guardarCopiaConElRatonEnOtraCarpeta()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QQuickItem *documento = compartirRecepcion(v);
        QVERIFY(documento);
        const QString propuesto = documento->property("text").toString();
        QVERIFY(propuesto.endsWith(QStringLiteral("-recepcion.pdf")));
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString inicio = QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
        QDir carpeta(inicio + QStringLiteral("/Copias del ratón"));
        QVERIFY(carpeta.removeRecursively() && QDir().mkpath(carpeta.path()));
        const auto limpiar = qScopeGuard([&] { carpeta.removeRecursively(); });
        const auto texto = [](const QQuickItem *i) { return i ? i->property("text").toString() : QString(); };

        // Saves by clicks: "Guardar copia…", `nombre` typed into the name
        // field if given, into the folder by double click, "Guardar".
        const auto guardarEnLaCarpeta = [&](const QString &nombre) {
            if (!v.clic(v.esperarItem(QStringLiteral("guardarCopia"))) || !v.esperarItem(QStringLiteral("fileDialogListView")))
                return false;
            QQuickItem *campo = v.esperarItem(QStringLiteral("fileNameTextField"));
            if (!campo || !v.esperar([&] { return texto(campo) == propuesto; }))
                return false;
            if (!nombre.isEmpty()) {
                v.clic(campo);
                v.tecla(Qt::Key_A, Qt::ControlModifier);
                v.escribir(nombre);
            }
            const QString esperado = nombre.isEmpty() ? propuesto : nombre;
            QQuickItem *fila = v.esperarTexto(QStringLiteral("Copias del ratón"));
            const QPointer<QQuickItem> filaViva(fila);
            const auto entro = [&] {
                return !v.buscarTexto(QStringLiteral("Copias del ratón")) || !filaViva || !filaViva->isVisible();
            };
            // A double click that a busy machine splits in two only selects.
            for (int intento = 0; intento < 3 && filaViva && !entro(); ++intento) {
                v.dobleClic(filaViva);
                v.esperar(entro, 3000);
            }
            campo = v.esperar(entro) ? v.buscar(QStringLiteral("fileNameTextField")) : nullptr;
            if (!entro() || !campo || !v.esperar([&] { return texto(campo) == esperado; })) {
                v.ultimoError = QStringLiteral("el nombre no quedó al entrar en la carpeta: «%1»").arg(texto(campo));
                return false;
            }
            QQuickItem *guardar = v.buscarTexto(QStringLiteral("Guardar"));
            if (!guardar || !v.esperar([&] { return guardar->isEnabled(); })) {
                v.ultimoError = QStringLiteral("«Guardar» sigue deshabilitado");
                return false;
            }
            return v.clic(guardar);
        };
        const QString hecho = QStringLiteral("Copia guardada. Puedes abrirla con “Abrir”.");
        QVERIFY2(guardarEnLaCarpeta(QString()), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(hecho));
        QVERIFY(QFileInfo(carpeta.filePath(propuesto)).size() > 0);
        QVERIFY2(guardarEnLaCarpeta(QStringLiteral("Para el cliente")), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return QFileInfo(carpeta.filePath(QStringLiteral("Para el cliente.pdf"))).size() > 0; }));

        // The same name again: asked first; "Cancelar" leaves the file.
        QFile viejo(carpeta.filePath(propuesto));
        QVERIFY(viejo.open(QIODevice::WriteOnly | QIODevice::Truncate) && viejo.write("viejo") == 5);
        viejo.close();
        QVERIFY2(guardarEnLaCarpeta(QString()), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Ya existe un archivo con ese nombre")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Cancelar"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("Ya existe un archivo con ese nombre")); }));
        QCOMPARE(QFileInfo(viejo.fileName()).size(), 5);
        // "Reemplazar" replaces it.
        QVERIFY2(guardarEnLaCarpeta(QString()), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonReemplazar"))));
        QVERIFY(v.esperar([&] { return QFileInfo(viejo.fileName()).size() > 5; }));

        // A symbolic link of that name: replaced by the copy, its target untouched.
        const QString destinoEnlace = carpeta.filePath(QStringLiteral("otro.txt"));
        QFile otro(destinoEnlace);
        QVERIFY(otro.open(QIODevice::WriteOnly) && otro.write("ajeno") == 5);
        otro.close();
        QVERIFY(QFile::remove(viejo.fileName()) && QFile::link(destinoEnlace, viejo.fileName()));
        QVERIFY2(guardarEnLaCarpeta(QString()), qPrintable(v.ultimoError));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonReemplazar"))));
        QVERIFY(v.esperarTexto(hecho));
        QVERIFY(v.esperar([&] { return !QFileInfo(viejo.fileName()).isSymLink(); }));
        QVERIFY(QFileInfo(viejo.fileName()).size() > 5);
        QVERIFY(otro.open(QIODevice::ReadOnly));
        QCOMPARE(otro.readAll(), QByteArray("ajeno"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // With the desktop's real opener on a computer that has xdg-open and
    // Debian's sensible-browser and www-browser but no browser to show the
    // chat, "Avisar por WhatsApp" says so and records no notice; once a
    // browser is installed, the chat opens and the notice counts.
    void avisoSinNavegadorNoCuentaComoEnviado()
    {
        QTemporaryDir escritorio;
        const QString bin = escritorio.filePath(QStringLiteral("bin"));
        const QString abierto = escritorio.filePath(QStringLiteral("abierto"));
        QVERIFY(QDir().mkpath(bin));
        const auto programa = [&](const QString &nombre, const QByteArray &texto) {
            QFile f(bin + QLatin1Char('/') + nombre);
            return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size()
                && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        };
        QVERIFY(programa(QStringLiteral("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > '" + abierto.toUtf8() + "'\n"));
        QVERIFY(programa(QStringLiteral("sensible-browser"), "#!/bin/sh\nexit 1\n"));
        QVERIFY(programa(QStringLiteral("www-browser"), "#!/bin/sh\nexit 1\n"));
        const QByteArray antes = qgetenv("PATH"), navegador = qgetenv("BROWSER");
        qputenv("PATH", bin.toUtf8());
        qunsetenv("BROWSER");
        SinVisorPdf sinEntradas; // no desktop entry takes the link either
        const auto restaurar = qScopeGuard([&] {
            qputenv("PATH", antes);
            if (!navegador.isNull())
                qputenv("BROWSER", navegador);
            Varteko::abridorUrl() = [this](const QUrl &u) {
                m_abiertas.append(u);
                return true;
            };
        });
        Varteko::abridorUrl() = [](const QUrl &u) { return abrirEnlaceEnEscritorio(u); };

        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("filaOrden2")));
        QQuickItem *avisar = v.esperarItem(QStringLiteral("botonAvisar"));
        QVERIFY(alcanzar(v, avisar));
        const QString antesDeAvisar = avisar->property("text").toString();
        const auto avisos = [&] {
            qsizetype n = 0;
            for (const Varteko::Orden &o : almacenDe(v)->ordenes())
                n += almacenDe(v)->avisosDeOrden(o.id).size();
            return n;
        };
        const qsizetype enviados = avisos();
        QVERIFY(v.clic(avisar));
        QVERIFY(v.esperarTexto(QStringLiteral("No se pudo abrir WhatsApp en este equipo; el aviso no se registró.")));
        QCOMPARE(avisos(), enviados);
        QCOMPARE(avisar->property("text").toString(), antesDeAvisar);
        QVERIFY(!QFileInfo::exists(abierto));

        QVERIFY(programa(QStringLiteral("x-www-browser"), "#!/bin/sh\n"));
        QVERIFY(v.clic(avisar));
        QVERIFY(v.esperar([&] { return QFileInfo::exists(abierto); }));
        QVERIFY(v.esperar([&] { return avisos() == enviados + 1; }));
        QVERIFY(v.esperar([&] { return avisar->property("text").toString() == QStringLiteral("Volver a avisar por WhatsApp"); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void quitarUnaFotoGuardadaPregunta()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden1")));
        QVERIFY(v.clic(QStringLiteral("filaOrden1"))); // #1001
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        QTemporaryDir dir;
        QImage foto(800, 600, QImage::Format_RGB32);
        foto.fill(Qt::darkBlue);
        const QString ruta = dir.filePath(QStringLiteral("llegada.jpg"));
        QVERIFY(foto.save(ruta));
        QQuickItem *grupo = v.esperarItem(QStringLiteral("fotosCondicionesOrden"));
        QVERIFY(grupo);
        const auto cuantas = [&] {
            int n = 0;
            while (VentanaPrueba::buscarEn(grupo, QStringLiteral("miniatura%1").arg(n)))
                ++n;
            return n;
        };
        const int antes = cuantas();
        QVERIFY(agregarFoto(v, grupo, ruta));
        QVERIFY(v.esperar([&] { return cuantas() == antes + 1; }));

        QQuickItem *quitar = VentanaPrueba::buscarEn(grupo, QStringLiteral("quitarFoto%1").arg(antes));
        QVERIFY(alcanzar(v, quitar));
        QVERIFY(v.clic(quitar));
        QVERIFY(v.esperarItem(QStringLiteral("botonConfirmarQuitarFoto")));
        v.tecla(Qt::Key_Return);
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(cuantas(), antes + 1);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonConfirmarQuitarFoto")); }));
        QCOMPARE(cuantas(), antes + 1);
        QVERIFY(v.buscar(QStringLiteral("ordenDetalleView"))); // Escape closed the question only

        QVERIFY(v.clic(VentanaPrueba::buscarEn(grupo, QStringLiteral("quitarFoto%1").arg(antes))));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarQuitarFoto"))));
        QVERIFY(v.esperar([&] { return cuantas() == antes; }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // An error of an action taken while the order is scrolled down (the
    // customer's notice that cannot be sent) is brought into view.
    void unErrorDeLaOrdenSeVe()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden1")));
        QVERIFY(v.clic(QStringLiteral("filaOrden1"))); // #1001
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        QQuickItem *estado = v.esperarItem(QStringLiteral("comboEstado"));
        QVERIFY(alcanzar(v, estado));
        QVERIFY(v.tabHasta(estado, 200));
        // Scrolled to the end with the wheel; the state keeps the keyboard.
        QQuickItem *vista = estado;
        while (vista && !vista->inherits("QQuickScrollView"))
            vista = vista->parentItem();
        QVERIFY(vista);
        QVERIFY(v.rueda(vista, -40));
        QVERIFY(v.esperar([&] { return estado->mapToScene(QPointF()).y() < 0; }));
        QVERIFY(estado->hasActiveFocus());
        Varteko::abridorUrl() = [](const QUrl &) { return false; };
        const auto restaurar = qScopeGuard([this] {
            Varteko::abridorUrl() = [this](const QUrl &u) {
                m_abiertas.append(u);
                return true;
            };
        });
        v.tecla(Qt::Key_Down);
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonAvisarWhatsApp"))));
        QQuickItem *error = v.esperarItem(QStringLiteral("errorOrden"));
        QVERIFY(error);
        const auto enVista = [&] {
            const QRectF r = error->mapRectToScene(QRectF(0, 0, error->width(), error->height()));
            const QRectF marco = vista->mapRectToScene(QRectF(0, 0, vista->width(), vista->height()));
            return r.top() >= marco.top() && r.bottom() <= marco.bottom();
        };
        QVERIFY(v.esperar(enVista));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void piezaMaterialYPago()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.clic(QStringLiteral("filaOrden1"))); // #1001, Nissan Sentra
        QVERIFY(v.esperarTexto(QStringLiteral("Orden #1001")));
        Varteko::AlmacenTaller *almacen = almacenDe(v);
        const qint64 id = almacen->ordenPorFolio(1001)->id;

        // A changed part with a photo of the removed one.
        QQuickItem *agregarPieza = v.esperarItem(QStringLiteral("botonAgregarPieza"));
        QVERIFY(alcanzar(v, agregarPieza));
        QVERIFY(v.clic(agregarPieza));
        QVERIFY(v.esperarItem(QStringLiteral("piezaView")));
        QVERIFY(v.esperarTexto(QStringLiteral("Pieza cambiada")));
        QVERIFY(!v.buscar(QStringLiteral("botonGuardarPieza"))->isEnabled());
        QVERIFY(escribirEn(v, QStringLiteral("campoNombrePieza"), QStringLiteral("Balatas")));
        QVERIFY(escribirEn(v, QStringLiteral("campoNumeroParte"), QStringLiteral("bd-1")));
        QVERIFY(v.esperar([&] {
            return v.buscar(QStringLiteral("campoNumeroParte:entrada"))->property("text").toString() == QStringLiteral("BD-1");
        }));
        // The quantity's box shows the number; its label only names it.
        QQuickItem *cantidad = v.buscar(QStringLiteral("cantidadPieza"));
        QVERIFY(v.tabHasta(cantidad));
        v.tecla(Qt::Key_Up);
        QVERIFY(v.esperar([&] { return cantidad->property("value").toInt() == 2; }));
        QCOMPARE(v.textoDe(QStringLiteral("etiquetaCantidadPieza")), QStringLiteral("Cantidad"));
        v.tecla(Qt::Key_Down);
        QVERIFY(v.esperar([&] { return cantidad->property("value").toInt() == 1; }));
        // Escape with the part unsaved asks; "Seguir editando" keeps it all.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        // It names what changed: typed data (the quantity went back).
        QVERIFY(v.buscarTexto(QStringLiteral("Lo que escribiste se pierde.")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        QVERIFY(v.buscar(QStringLiteral("piezaView")));
        QCOMPARE(v.buscar(QStringLiteral("campoNombrePieza:entrada"))->property("text").toString(), QStringLiteral("Balatas"));
        QTemporaryDir dir;
        QImage img(640, 480, QImage::Format_RGB32);
        img.fill(Qt::darkRed);
        const QString ruta = dir.filePath(QStringLiteral("retirada.png"));
        QVERIFY(img.save(ruta));
        QVERIFY(agregarFoto(v, v.buscar(QStringLiteral("fotosRetiradas")), ruta));
        QVERIFY(v.buscar(QStringLiteral("avisoPiezaNueva")));
        v.tecla(Qt::Key_S, Qt::ControlModifier); // Ctrl+S saves, as "Guardar" does
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("piezaView")); }));
        QQuickItem *fila = v.esperarItem(QStringLiteral("pieza0"));
        QVERIFY(fila);
        QVERIFY(v.buscarTexto(QStringLiteral("1 dañada")));
        QVERIFY(v.buscarTexto(QStringLiteral("Falta foto de la pieza nueva")));
        const QList<Varteko::PiezaCambiada> piezas = almacen->piezasDeOrden(id);
        QCOMPARE(piezas.size(), 1);
        QCOMPARE(piezas.first().numeroParte, QStringLiteral("BD-1"));
        const qint64 fotoId = almacen->fotosDePieza(piezas.first().id).first().id;
        // Opened and saved again unchanged: the same photo record.
        QVERIFY(alcanzar(v, fila));
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(QStringLiteral("piezaView")));
        QVERIFY(v.esperarItem(QStringLiteral("botonGuardarPieza")));
        // Nothing to ask about: the form's tracker (its bar's) holds no change.
        QQuickItem *barraPieza = v.buscar(QStringLiteral("piezaView"))->property("header").value<QQuickItem *>();
        QObject *cambiosPieza = barraPieza ? barraPieza->property("cambios").value<QObject *>() : nullptr;
        QVERIFY(cambiosPieza);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!cambiosPieza->property("cambiosSinGuardar").toBool());
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonGuardarPieza"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("piezaView")); }));
        QCOMPARE(almacen->fotosDePieza(piezas.first().id).size(), 1);
        QCOMPARE(almacen->fotosDePieza(piezas.first().id).first().id, fotoId);

        // Material back to stock from the row's menu.
        QQuickItem *material = v.esperarItem(QStringLiteral("material0"));
        QVERIFY(alcanzar(v, material));
        const Varteko::MovimientoAlmacen mov = almacen->movimientosDeOrden(id).first();
        const Varteko::Cantidad antes = almacen->articulo(*mov.articuloId)->existencia;
        // The question names the material and how much goes back ("nombre, cantidad" is the row's name).
        const QString nombreFila = VentanaPrueba::nombreAccesible(material);
        const qsizetype coma = nombreFila.lastIndexOf(QLatin1String(", "));
        QVERIFY(coma > 0);
        QVERIFY(v.clic(material, Qt::RightButton));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("accion_devolver"))));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Devolver ") + nombreFila.left(coma) + QStringLiteral(" (")
                               + nombreFila.mid(coma + 2) + QStringLiteral(") al almacén?")));
        QVERIFY(!almacen->movimientosDeOrden(id).isEmpty()); // asked first
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarAccion"))));
        QVERIFY(v.esperar([&] { return almacen->movimientosDeOrden(id).isEmpty(); }));
        QCOMPARE(almacen->articulo(*mov.articuloId)->existencia, antes - mov.cantidad);

        // A payment of the customer's balance.
        QQuickItem *registrar = v.esperarItem(QStringLiteral("botonRegistrarPago"));
        QVERIFY(alcanzar(v, registrar));
        QVERIFY(v.clic(registrar));
        QVERIFY(v.esperarItem(QStringLiteral("pagoView")));
        QQuickItem *monto = v.esperarItem(QStringLiteral("campoMontoPago:entrada"));
        QVERIFY(!monto->property("text").toString().isEmpty());
        // Leaving a typed payment asks, naming only typed data.
        const QString montoPropuesto = monto->property("text").toString();
        QVERIFY(v.clic(monto));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("10"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.buscarTexto(QStringLiteral("Lo que escribiste se pierde.")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        // Another tab asks the same, naming the same.
        QVERIFY(v.clic(QStringLiteral("pestanaAvisos")));
        QVERIFY(v.esperarTexto(QStringLiteral("¿Salir sin guardar?")));
        QVERIFY(v.buscarTexto(QStringLiteral("Lo que escribiste se pierde.")));
        QVERIFY(v.clic(v.esperarTexto(QStringLiteral("Seguir editando"))));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(QStringLiteral("¿Salir sin guardar?")); }));
        QVERIFY(v.clic(monto));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(montoPropuesto);
        QVERIFY(v.clic(QStringLiteral("botonGuardarPago")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("pagoView")); }));
        QCOMPARE(almacen->pagosDeOrden(id).size(), 1);
        QVERIFY(v.esperarItem(QStringLiteral("pago0")));

        // A budget that is no amount is not stored, and leaving keeps the page with the reason.
        QVERIFY(escribirEn(v, QStringLiteral("campoPresupuestoDetalle"), QStringLiteral("mil")));
        v.tecla(Qt::Key_Escape);
        QQuickItem *error = v.esperarItem(QStringLiteral("errorOrden"));
        QVERIFY(error);
        QVERIFY(error->property("text").toString().startsWith(QStringLiteral("No se guardó: el presupuesto no es un importe")));
        QVERIFY(v.buscar(QStringLiteral("ordenDetalleView")));
        QVERIFY(escribirEn(v, QStringLiteral("campoPresupuestoDetalle"), QString()));
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QStringLiteral("1500"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("ordenDetalleView")); }));
        QCOMPARE(almacen->orden(id)->presupuesto.enCentavos(), 150000);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstVentanaOrdenes)

} // namespace tst_ventanaordenes

#include "tst_ventanaordenes.moc"
