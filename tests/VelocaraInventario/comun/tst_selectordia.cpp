// The one day picker, in every date field of both modules: a day other than
// today chosen by a click on the month grid, another by Tab, the arrow keys
// and Enter, and the form behind each field takes them; Escape closes the
// calendar and nothing else; a date-and-time field also takes its hour from
// the keyboard.

#include "ApoyoPruebas.h"
#include "Contraste.h"
#include "PantallaQml.h"
#include "PreparacionInterfaz.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QLocale>

namespace tst_selectordia {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// The day the field labelled `etiqueta` shows (its form's day).
QDate diaMostrado(const VentanaPrueba &v, const QString &etiqueta)
{
    QQuickItem *boton = v.selectorDeDia(etiqueta);
    return boton ? boton->parentItem()->property("fecha").toDateTime().date() : QDate();
}

QString textoDe(const QDate &dia)
{
    return QLocale(QLocale::Spanish, QLocale::Mexico).toString(dia, u("dddd d 'de' MMMM 'de' yyyy"));
}

// The home menu's stack has ended its page transition.
bool pilaQuieta(const VentanaPrueba &v)
{
    QQuickItem *pila = v.buscar(u("pilaInicio"));
    return pila && !pila->property("busy").toBool();
}

bool abrirConsignacion(VentanaPrueba &v)
{
    return v.abrir() && v.esperarItem(u("homeView")) && v.clic(u("tarjeta:Citas"))
        && v.esperarItem(u("citasAgendaView")) && v.esperar([&] { return pilaQuieta(v); })
        && v.clic(v.esperarItem(u("apartadoConsignacion")));
}

bool nuevaVisita(VentanaPrueba &v)
{
    return abrirConsignacion(v) && v.clic(v.esperarItem(u("botonNuevaConsigna")));
}

bool reagendarVisita(VentanaPrueba &v)
{
    if (!abrirConsignacion(v))
        return false;
    QQuickItem *mazda = v.esperarTexto(u("Mazda 3 2016 i Touring"));
    return mazda && v.clic(mazda, Qt::RightButton) && v.clic(v.esperarTexto(u("Reagendar")));
}

bool nuevoGasto(VentanaPrueba &v)
{
    if (!v.abrir() || !v.esperarItem(u("homeView")) || !v.clic(u("tarjeta:Gastos por auto")))
        return false;
    QQuickItem *fila = v.esperarItem(u("filaVehiculoGastos"));
    return fila && v.esperar([&] { return pilaQuieta(v); }) && v.clic(fila) && v.esperarItem(u("gastosVehiculo"))
        && v.clic(v.esperarItem(u("botonAgregar")));
}

bool pagoDeSocio(VentanaPrueba &v)
{
    return v.abrir() && v.clic(v.esperarItem(u("pestanaDinero"))) && v.clic(v.esperarItem(u("botonAnotarPago")));
}

bool citasDelTaller(VentanaPrueba &v)
{
    return v.abrir() && v.esperarItem(u("tallerRaiz")) && v.clic(v.esperarItem(u("pestanaCitas")));
}

bool nuevaCitaDelTaller(VentanaPrueba &v)
{
    return citasDelTaller(v) && v.clic(v.esperarItem(u("botonNuevaCita")));
}

bool reagendarCitaDelTaller(VentanaPrueba &v)
{
    return citasDelTaller(v) && v.clic(v.esperarItem(u("filaCita_6F1C2A3E-0B1D-4C5E-9F70-1A2B3C4D5E02")))
        && v.clic(v.esperarItem(u("botonReagendarCita")));
}

// The workshop's order list, loaded.
bool ordenesDelTaller(VentanaPrueba &v)
{
    return v.abrir() && v.esperarItem(u("tallerRaiz")) && v.clic(v.esperarItem(u("pestanaOrdenes")))
        && v.esperarItem(u("filaOrden0"));
}

bool entregaDeRecepcion(VentanaPrueba &v)
{
    if (!ordenesDelTaller(v) || !v.clic(v.esperarItem(u("botonRecibir"))) || !v.esperarItem(u("recepcionView")))
        return false;
    QQuickItem *interruptor = v.esperarItem(u("interruptorPromesa"));
    if (!interruptor || !v.desplazarHasta(interruptor)) {
        v.ultimoError = u("la rueda no llega a «Fecha promesa de entrega»");
        return false;
    }
    if (!interruptor->property("checked").toBool() && !v.clic(interruptor))
        return false;
    if (!v.esperar([&] { return v.selectorDeDia(u("Entrega")) != nullptr; })) {
        v.ultimoError = u("no aparece el selector «Entrega»");
        return false;
    }
    return true;
}

bool promesaDeOrden(VentanaPrueba &v)
{
    if (!ordenesDelTaller(v))
        return false;
    // The demo's order with a promise: Carlos Gutiérrez's.
    for (int n = 0; QQuickItem *fila = v.buscar(QStringLiteral("filaOrden%1").arg(n)); ++n)
        if (fila->property("lineaCliente").toString().contains(u("Carlos Gutiérrez")))
            return v.clic(fila) && v.esperarItem(u("ordenDetalleView"));
    v.ultimoError = u("no está la orden de Carlos Gutiérrez");
    return false;
}

struct Campo
{
    const char *fila;
    VentanaPrueba::Cuenta cuenta;
    bool (*abrir)(VentanaPrueba &);
    const char *etiqueta;
    // Later days (+1) or earlier ones (-1): the way the field allows.
    int sentido;
    // The item that says the form is still open.
    const char *formulario;
    // A date-and-time field's hour box; empty for a day field.
    const char *hora;
};

const Campo kCampos[] = {
    {"visita de consignación", VentanaPrueba::Cuenta::Agencia, nuevaVisita, "Día", 1, "botonAgendarConsigna", ""},
    {"reagendar una visita", VentanaPrueba::Cuenta::Agencia, reagendarVisita, "Día", 1, "botonReagendar", ""},
    {"nuevo gasto", VentanaPrueba::Cuenta::Agencia, nuevoGasto, "Fecha", -1, "botonGuardar", ""},
    {"pago de un socio", VentanaPrueba::Cuenta::Socio, pagoDeSocio, "Fecha", -1, "montoPagoEntrada", ""},
    {"nueva cita del taller", VentanaPrueba::Cuenta::Taller, nuevaCitaDelTaller, "Día", 1, "guardarNuevaCita", ""},
    {"reagendar una cita del taller", VentanaPrueba::Cuenta::Taller, reagendarCitaDelTaller, "Día", 1,
     "guardarReagendar", ""},
    {"entrega en la recepción", VentanaPrueba::Cuenta::Taller, entregaDeRecepcion, "Entrega", 1, "recepcionView",
     "campoPromesa:hora"},
    {"promesa de una orden", VentanaPrueba::Cuenta::Taller, promesaDeOrden, "Promesa", 1, "ordenDetalleView",
     "campoPromesaDetalle:hora"},
};
} // namespace

class TestSelectorDia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void cadaCampoDeFecha_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(std::size(kCampos)); ++i)
            QTest::newRow(kCampos[i].fila) << i;
    }

    void cadaCampoDeFecha()
    {
        QFETCH(int, indice);
        const Campo &c = kCampos[indice];
        const QString etiqueta = u(c.etiqueta);
        VentanaPrueba v(c.cuenta);
        QVERIFY2(c.abrir(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(u(c.formulario)));
        QVERIFY2(v.esperar([&] { return v.selectorDeDia(etiqueta) != nullptr; }), qPrintable(etiqueta));
        const QDate hoy = QDate::currentDate();
        const QDate antes = diaMostrado(v, etiqueta);
        QVERIFY(antes.isValid());

        // By mouse: two days from the one shown, the way the field allows
        // (never today: the form must really change).
        QDate conRaton = antes.addDays(2 * c.sentido);
        if (conRaton == hoy)
            conRaton = conRaton.addDays(c.sentido);
        QVERIFY2(v.elegirDia(etiqueta, conRaton), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return diaMostrado(v, etiqueta) == conRaton; }));
        QCOMPARE(v.selectorDeDia(etiqueta)->property("text").toString(), textoDe(conRaton));

        // By keyboard: one more day the same way.
        const QDate conTeclado = conRaton.addDays(c.sentido);
        QVERIFY2(v.elegirDiaConTeclado(etiqueta, conTeclado), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return diaMostrado(v, etiqueta) == conTeclado; }));

        // Escape closes the calendar and leaves the form as it was.
        QVERIFY(v.desplazarHasta(v.selectorDeDia(etiqueta)) && v.clic(v.selectorDeDia(etiqueta)));
        QVERIFY(v.esperarItem(u("rejillaDias")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("rejillaDias")); }));
        QVERIFY(v.buscar(u(c.formulario)));
        QCOMPARE(diaMostrado(v, etiqueta), conTeclado);

        // The hour of a date-and-time field, by keyboard; the day stays.
        if (*c.hora) {
            QQuickItem *hora = v.buscar(u(c.hora));
            QVERIFY(hora);
            const int antesHora = hora->property("value").toInt();
            QVERIFY(v.tabHasta(hora));
            v.tecla(Qt::Key_Up);
            QVERIFY(v.esperar([&] { return hora->property("value").toInt() == (antesHora + 1) % 24; }));
            QCOMPARE(diaMostrado(v, etiqueta), conTeclado);
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The month arrows of the open calendar look as active as the rest of
    // it with the pointer away from them: each draws with the contrast of
    // the calendar's own text on the calendar's background.
    void flechasDelMesActivas()
    {
        prepararInterfaz(*QCoreApplication::instance()); // the program's icon theme
        PantallaQml p(R"(
import QtQuick
import VelocaraComun
Item {
    width: 420
    height: 460
    SelectorDia { x: 10; y: 10; width: 380; etiqueta: "Día" }
}
)",
                      QSize(420, 460));
        QVERIFY2(p.listo, qPrintable(p.listaDeAvisos()));
        QVERIFY(p.clic(u("botonDia")));
        QVERIFY(VentanaPrueba::esperar([&] {
            QQuickItem *r = p.item(u("rejillaDias"));
            return r && r->isVisible() && r->width() > 0;
        }));
        QTest::mouseMove(&p.ventana, QPoint(p.ventana.width() - 2, p.ventana.height() - 2));
        QQuickItem *calendario = p.item(u("rejillaDias"))->parentItem();
        const QImage imagen = p.ventana.grabWindow();
        const QPointF esquina = calendario->mapToScene(QPointF(2, 2)) * imagen.devicePixelRatio();
        const QColor fondo = imagen.pixelColor(esquina.toPoint());
        // The strongest contrast drawn inside an item's rectangle.
        const auto mayorContraste = [&](QQuickItem *i) {
            const QRectF r = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
            const QRect px = QRectF(r.topLeft() * imagen.devicePixelRatio(), r.size() * imagen.devicePixelRatio())
                                 .toAlignedRect()
                                 .intersected(imagen.rect());
            double mayor = 1;
            for (int y = px.top(); y <= px.bottom(); ++y)
                for (int x = px.left(); x <= px.right(); ++x)
                    mayor = std::max(mayor, contraste::razon(imagen.pixelColor(x, y), fondo));
            return mayor;
        };
        const double texto = mayorContraste(p.item(u("tituloMes")));
        for (const QString &flecha : {u("mesAnterior"), u("mesSiguiente")}) {
            QQuickItem *f = p.item(flecha);
            QVERIFY(f && f->isEnabled() && !f->property("hovered").toBool());
            const double dibujo = mayorContraste(f);
            QVERIFY2(dibujo >= std::min(texto, 4.5),
                     qPrintable(u("%1: contraste %2, el texto del calendario %3").arg(flecha).arg(dibujo).arg(texto)));
        }
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.listaDeAvisos()));
    }

    // The partner's payment offers no day after today.
    void sinDiasFuturosEnUnPago()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY2(pagoDeSocio(v), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(u("montoPagoEntrada")));
        QVERIFY(!v.elegirDia(u("Fecha"), QDate::currentDate().addDays(1)));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(u("rejillaDias")); }));
        QCOMPARE(diaMostrado(v, u("Fecha")), QDate::currentDate());
    }
};

VELOCARA_PRUEBA(TestSelectorDia)

} // namespace tst_selectordia

#include "tst_selectordia.moc"
