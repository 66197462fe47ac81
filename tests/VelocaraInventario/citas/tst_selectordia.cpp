// The day picker in every sheet that uses it: a day other than today is
// chosen by a click on the month grid and by the arrow keys and Enter, and
// the sheet's form takes it.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QLocale>

namespace tst_selectordia {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// The day the sheet's picker shows (its form's day).
QDate diaMostrado(const VentanaPrueba &v)
{
    QQuickItem *boton = v.buscar(u("botonDia"));
    return boton ? boton->parentItem()->property("fecha").toDateTime().date() : QDate();
}

QString textoDe(const QDate &dia)
{
    return QLocale(QLocale::Spanish, QLocale::Mexico).toString(dia, u("dddd d 'de' MMMM 'de' yyyy"));
}

// By mouse: opens the grid and clicks an allowed day other than today (in
// the month after, or before, when the month shown has none). The day.
QDate elegirConRaton(VentanaPrueba &v, bool haciaAdelante)
{
    QQuickItem *boton = v.buscar(u("botonDia"));
    if (!v.desplazarHasta(boton) || !v.clic(boton) || !v.esperarItem(u("rejillaDias")))
        return {};
    const QDate hoy = QDate::currentDate();
    for (int mes = 0; mes < 2; ++mes) {
        for (int d = 1; d <= 31; ++d) {
            QQuickItem *celda = v.buscar(QStringLiteral("dia_%1").arg(d));
            const QDate dia = celda ? celda->property("dia").toDateTime().date() : QDate();
            if (celda && celda->isEnabled() && dia != hoy)
                return v.clic(celda) ? dia : QDate();
        }
        if (!v.clic(haciaAdelante ? u("mesSiguiente") : u("mesAnterior")))
            return {};
    }
    return {};
}

// By keyboard: Tab to the field, Enter opens the grid, an arrow moves one
// day, Enter chooses it. The day expected.
QDate elegirConTeclado(VentanaPrueba &v, bool haciaAdelante)
{
    const QDate antes = diaMostrado(v);
    if (!antes.isValid() || !v.tabHasta(v.buscar(u("botonDia"))))
        return {};
    v.tecla(Qt::Key_Return);
    if (!v.esperarItem(u("rejillaDias")))
        return {};
    v.tecla(haciaAdelante ? Qt::Key_Right : Qt::Key_Left);
    v.tecla(Qt::Key_Return);
    if (!v.esperar([&] { return !v.buscar(u("rejillaDias")); }))
        return {};
    return antes.addDays(haciaAdelante ? 1 : -1);
}

// Both ways in the sheet on show; `QVERIFY` in a helper returns void.
void elegirAmbos(VentanaPrueba &v, bool haciaAdelante)
{
    const QDate conRaton = elegirConRaton(v, haciaAdelante);
    QVERIFY2(conRaton.isValid(), qPrintable(v.ultimoError));
    QVERIFY(conRaton != QDate::currentDate());
    QVERIFY(v.esperar([&] { return !v.buscar(u("rejillaDias")); }));
    QCOMPARE(diaMostrado(v), conRaton);
    QCOMPARE(v.buscar(u("botonDia"))->property("text").toString(), textoDe(conRaton));

    const QDate conTeclado = elegirConTeclado(v, haciaAdelante);
    QVERIFY(conTeclado.isValid());
    QCOMPARE(diaMostrado(v), conTeclado);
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
} // namespace

class TestSelectorDia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // A new consignment visit, by keyboard (its day field sits below the
    // window's bottom in the offscreen window): a later day.
    void nuevaVisitaDeConsignacion()
    {
        VentanaPrueba v;
        QVERIFY(abrirConsignacion(v));
        QVERIFY(v.clic(v.esperarItem(u("botonNuevaConsigna"))));
        QVERIFY(v.esperarItem(u("botonAgendarConsigna")));
        const QDate hoy = diaMostrado(v);
        const QDate dia = elegirConTeclado(v, true);
        QVERIFY(dia.isValid() && dia != hoy);
        QCOMPARE(diaMostrado(v), dia);
        QCOMPARE(v.buscar(u("botonDia"))->property("text").toString(), textoDe(dia));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Rescheduling a visit: a later day.
    void reagendarUnaVisita()
    {
        VentanaPrueba v;
        QVERIFY(abrirConsignacion(v));
        QQuickItem *mazda = v.esperarTexto(u("Mazda 3 2016 i Touring"));
        QVERIFY(mazda);
        QVERIFY(v.clic(mazda, Qt::RightButton));
        QVERIFY(v.clic(v.esperarTexto(u("Reagendar"))));
        QVERIFY(v.esperarItem(u("botonReagendar")));
        elegirAmbos(v, true);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A partner's payment: an earlier day.
    void pagoDeUnSocio()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("pestanaDinero"))));
        QVERIFY(v.clic(v.esperarItem(u("botonAnotarPago"))));
        QVERIFY(v.esperarItem(u("montoPagoEntrada")));
        elegirAmbos(v, false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TestSelectorDia)

} // namespace tst_selectordia

#include "tst_selectordia.moc"
