// A hostile server: every display text of every reply carries markup, an
// <img> that points back at the server and tags that Qt 6.4's style labels
// cannot lay out. Walked through the screens, nothing may fetch the picture,
// nothing may crash, and the texts show as the characters they are.

#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "VentanaPrueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

namespace tst_sondahtml {

namespace {
// The texts a person reads: names, titles, notes, messages.
const QStringList &clavesDeTexto()
{
    static const QStringList claves{
        QStringLiteral("titulo"),      QStringLiteral("nombre"),       QStringLiteral("marca"),
        QStringLiteral("modelo"),      QStringLiteral("version"),      QStringLiteral("duenoNombre"),
        QStringLiteral("asesor"),      QStringLiteral("notas"),        QStringLiteral("mensaje"),
        QStringLiteral("descripcion"), QStringLiteral("cuerpo"),       QStringLiteral("creadaPor"),
        QStringLiteral("marcaTexto"),  QStringLiteral("modeloTexto"),  QStringLiteral("versionTexto"),
        QStringLiteral("colorExterior"), QStringLiteral("ubicacion"), QStringLiteral("comentario")};
    return claves;
}

QJsonValue conMarcado(const QJsonValue &v, const QString &sonda)
{
    if (v.isArray()) {
        QJsonArray a;
        for (const QJsonValue &x : v.toArray())
            a.append(conMarcado(x, sonda));
        return a;
    }
    if (!v.isObject())
        return v;
    QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it->isString() && clavesDeTexto().contains(it.key()) && !it->toString().isEmpty())
            *it = it->toString() + sonda;
        else if (it->isObject() || it->isArray())
            *it = conMarcado(*it, sonda);
    }
    return o;
}

int pedidasLaSonda(const VentanaPrueba &v)
{
    int n = 0;
    for (const PeticionGrabada &p : v.demo.peticiones())
        n += p.ruta.startsWith(QLatin1String("/sonda"));
    return n;
}

// The home menu's stack has ended its page transition.
bool pilaQuieta(const VentanaPrueba &v)
{
    QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
    return pila && !pila->property("busy").toBool();
}
} // namespace

class TestSondaHtml : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void elMarcadoDelServidorSeMuestraComoTexto()
    {
        VentanaPrueba v;
        const QString sonda = QStringLiteral("<img src=\"%1/sonda.png\"><b>x</b><table><tr><td>y</td></tr></table>")
                                  .arg(v.demo.base());
        v.demo.alResponder = [sonda](const PeticionGrabada &, RespuestaPrueba &r) {
            if (!r.tipo.startsWith("application/json"))
                return;
            const QJsonDocument d = QJsonDocument::fromJson(r.cuerpo);
            if (d.isNull())
                return;
            const QJsonValue nuevo = conMarcado(d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object()), sonda);
            r.cuerpo = (nuevo.isArray() ? QJsonDocument(nuevo.toArray()) : QJsonDocument(nuevo.toObject()))
                           .toJson(QJsonDocument::Compact);
        };
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("homeView")));

        // The consignment visits: rows, and the options of an overdue one,
        // whose dialog takes its title from the server.
        QVERIFY2(v.clic(QStringLiteral("tarjeta:Citas")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("citasAgendaView")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("apartadoConsignacion"))));
        const QString vencida = QStringLiteral("Nissan Altima 2018 Advance") + sonda;
        QQuickItem *fila = v.esperarTexto(vencida);
        QVERIFY2(fila, "la fila muestra el título tal cual, con sus etiquetas como texto");
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperar([&] {
            QQuickItem *titulo = v.buscar(QStringLiteral("tituloDialogo"));
            return titulo && titulo->property("text").toString() == vencida;
        }));
        v.captura(QStringLiteral("sonda-consignacion.png"));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloDialogo")); }));
        // Its context menu, drawn by menu items.
        QVERIFY(v.clic(v.esperarTexto(vencida), Qt::RightButton));
        QVERIFY(v.esperarTexto(QStringLiteral("Reagendar")));
        v.tecla(Qt::Key_Escape);

        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("citasAgendaView")); }));

        // The inventory's list and a car's page.
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        if (v.buscar(QStringLiteral("tarjeta:Inventario"))) {
            QVERIFY2(v.clic(QStringLiteral("tarjeta:Inventario")), qPrintable(v.ultimoError));
            QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
            QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
            v.captura(QStringLiteral("sonda-inventario.png"));
        }

        // Any picture asked for has arrived by the time the window is at rest: none may.
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(pedidasLaSonda(v), 0);
    }
};

VELOCARA_PRUEBA(TestSondaHtml)

} // namespace tst_sondahtml

#include "tst_sondahtml.moc"
