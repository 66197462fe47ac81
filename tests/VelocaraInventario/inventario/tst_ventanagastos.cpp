// A vehicle's expenses on the real window: rows in columns whatever their
// texts; "Nuevo gasto" with its categories' symbols, its focus on the first
// field; an expense on its way keeps its form (no "Cancelar", no Escape) until
// the server answered and the list reloaded with it; the calendar opens on the
// form's month each time.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace tst_ventanagastos {

namespace {
// The expenses path of the vehicle whose screen is open ("" when none was asked for).
QString rutaGastos(const VentanaPrueba &v)
{
    for (auto it = v.demo.peticiones().crbegin(); it != v.demo.peticiones().crend(); ++it)
        if (it->metodo == "GET" && it->ruta.startsWith(QStringLiteral("/v1/inventory/"))
            && it->ruta.endsWith(QStringLiteral("/gastos")))
            return it->ruta;
    return {};
}

int cuantas(const VentanaPrueba &v, const QByteArray &metodo, const QString &ruta)
{
    return v.demo.cuantas(metodo, ruta);
}

bool pilaQuieta(const VentanaPrueba &v)
{
    QQuickItem *pila = v.buscar(QStringLiteral("pilaInicio"));
    return pila && !pila->property("busy").toBool();
}

// Opens the first vehicle's expenses by mouse; its expenses path (and, in
// `unidad`, the vehicle's name as its row shows it).
QString abrirGastos(VentanaPrueba &v, QString *unidad = nullptr)
{
    if (!v.clic(v.esperarItem(QStringLiteral("tarjeta:Gastos por auto"))))
        return {};
    QQuickItem *lista = v.esperarItem(QStringLiteral("vehiculos"));
    if (!lista || !v.esperar([&] { return lista->property("count").toInt() > 0; }))
        return {};
    QQuickItem *fila = v.esperarItem(QStringLiteral("filaVehiculoGastos"));
    if (fila && unidad)
        *unidad = fila->property("titulo").toString();
    if (!v.clic(fila) || !v.esperarItem(QStringLiteral("gastosVehiculo")))
        return {};
    v.esperar([&] { return !rutaGastos(v).isEmpty(); });
    return rutaGastos(v);
}

QByteArray gasto(const QString &id, const QString &concepto, const char *categoria, const char *monto,
                 const QString &notas = {}, const QString &registro = {})
{
    QJsonObject g{{"id", id},
                  {"vehiculoId", "x"},
                  {"concepto", concepto},
                  {"categoria", categoria},
                  {"monto", monto},
                  {"fecha", "2026-03-15T18:00:00Z"},
                  {"createdAt", "2026-03-15T18:00:00Z"}};
    if (!notas.isEmpty())
        g.insert("notas", notas);
    if (!registro.isEmpty())
        g.insert("registradoPor", registro);
    return QJsonDocument(g).toJson(QJsonDocument::Compact);
}

// Opens the first vehicle's expenses with three of them listed: Tenencia,
// Balatas and Lavado. Its expenses path ("" when a step failed).
QString abrirConTresGastos(VentanaPrueba &v)
{
    const QString ruta = abrirGastos(v);
    if (ruta.isEmpty())
        return {};
    const QByteArray tres = gasto("g1", "Tenencia", "OTRO", "1") + "," + gasto("g2", "Balatas", "TALLER", "1") + ","
        + gasto("g3", "Lavado", "OTRO", "1");
    v.demo.cuando("GET", ruta, RespuestaPrueba::json(R"({"total":3,"items":[)" + tres + "]}"));
    if (!v.clic(QStringLiteral("botonActualizar"))
        || !v.esperar([&] { return v.todos(QStringLiteral("filaGasto")).size() == 3; })
        || !v.esperar([&] { return pilaQuieta(v); }))
        return {};
    return ruta;
}

// The row's trash button clicked by mouse, and its question answered
// ("Eliminar" or "Cancelar") until it closed.
bool responderPapeleraDe(VentanaPrueba &v, const QString &concepto, bool eliminar)
{
    QQuickItem *papelera = nullptr;
    for (QQuickItem *b : v.todos(QStringLiteral("botonEliminarGasto")))
        if (VentanaPrueba::nombreAccesible(b) == QStringLiteral("Eliminar ") + concepto)
            papelera = b;
    return papelera && v.clic(papelera) && v.esperarItem(QStringLiteral("textoPreguntaEliminar"))
        && v.clic(eliminar ? QStringLiteral("botonEliminar") : QStringLiteral("botonCancelarEliminar"))
        && v.esperar([&] { return !v.buscar(QStringLiteral("textoPreguntaEliminar")); });
}

// Where the item's right edge is on the window.
qreal bordeDerecho(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width(), 0)).x();
}

} // namespace

class TestVentanaGastos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // Rows with and without notes, short and 100 KB texts, small and large
    // amounts: amounts and delete buttons stand at one x, every text stays
    // inside its row, and the longest row still reaches its delete question.
    void filasEnColumnas()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        const QString ruta = abrirGastos(v);
        QVERIFY(!ruta.isEmpty());
        QString largo;
        for (int i = 0; largo.size() < 100 * 1024; ++i)
            largo += QStringLiteral("Lavado%1 ").arg(i);
        const QByteArray filas = gasto("g1", "Tenencia", "OTRO", "1") + ","
            + gasto("g2", "Cambio de amortiguadores traseros", "TALLER", "1234567.89", "Par de amortiguadores", "Ana")
            + "," + gasto("g3", largo, "PINTURA", "350", largo, largo) + ","
            + gasto("g4", "Gasolina", "GASOLINA", "500.5", {}, "Luis");
        v.demo.cuando("GET", ruta, RespuestaPrueba::json(R"({"total":1235418.39,"items":[)" + filas + "]}"));
        QVERIFY(v.clic(QStringLiteral("botonActualizar")));
        QVERIFY(v.esperar([&] { return v.todos(QStringLiteral("filaGasto")).size() == 4; }));
        QVERIFY(v.esperarTexto(QStringLiteral("Tenencia")));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));

        const QList<QQuickItem *> montos = v.todos(QStringLiteral("montoGasto"));
        const QList<QQuickItem *> botones = v.todos(QStringLiteral("botonEliminarGasto"));
        QCOMPARE(montos.size(), 4);
        QCOMPARE(botones.size(), 4);
        for (QQuickItem *monto : montos)
            QVERIFY2(qAbs(bordeDerecho(monto) - bordeDerecho(montos.first())) < 1,
                     qPrintable(QStringLiteral("%1 termina en %2, %3 en %4")
                                    .arg(monto->property("text").toString())
                                    .arg(bordeDerecho(monto))
                                    .arg(montos.first()->property("text").toString())
                                    .arg(bordeDerecho(montos.first()))));
        for (QQuickItem *boton : botones) {
            QCOMPARE(boton->mapToScene(QPointF()).x(), botones.first()->mapToScene(QPointF()).x());
            QVERIFY(bordeDerecho(boton) <= v.ventana->width());
        }
        for (QQuickItem *fila : v.todos(QStringLiteral("filaGasto"))) {
            QVERIFY(!VentanaPrueba::nombreAccesible(fila).isEmpty());
            QList<QQuickItem *> textos;
            VentanaPrueba::juntar(fila, [](QQuickItem *i) { return i->inherits("QQuickText"); }, textos);
            for (QQuickItem *t : std::as_const(textos))
                QVERIFY2(t->property("contentWidth").toReal() <= t->width() + 1
                             && bordeDerecho(t) <= bordeDerecho(fila) + 1,
                         qPrintable(t->property("text").toString().left(40)));
        }

        // The long row's delete button opens its question; "Cancelar" deletes nothing.
        QQuickItem *eliminar = nullptr;
        for (QQuickItem *b : botones)
            if (VentanaPrueba::nombreAccesible(b).startsWith(QStringLiteral("Eliminar Lavado0 ")))
                eliminar = b;
        QVERIFY(eliminar);
        QVERIFY(v.clic(eliminar));
        QQuickItem *pregunta = v.esperarItem(QStringLiteral("textoPreguntaEliminar"));
        QVERIFY(pregunta);
        QVERIFY(pregunta->property("text").toString().startsWith(QStringLiteral("Se eliminará «Lavado0 Lavado1 ")));
        QVERIFY(v.buscar(QStringLiteral("botonEliminar")));
        QVERIFY(v.clic(QStringLiteral("botonCancelarEliminar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("textoPreguntaEliminar")); }));
        QCOMPARE(cuantas(v, "DELETE", QStringLiteral("/v1/gastos/g3")), 0);
        v.captura(QStringLiteral("gastos-columnas.png"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Nuevo gasto" opened by keyboard starts in "Concepto"; every category
    // of its picker shows its own symbol, and the chosen one stays beside it.
    void categoriasConSuSimbolo()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(!abrirGastos(v).isEmpty());
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonAgregar"))));
        v.tecla(Qt::Key_Space);
        QQuickItem *concepto = v.esperarItem(QStringLiteral("concepto"));
        QVERIFY(concepto);
        QVERIFY(v.esperar([&] { return v.foco() == concepto; }));

        QVERIFY(v.clic(QStringLiteral("categoria")));
        const QStringList titulos{QStringLiteral("Taller"), QStringLiteral("Pintura"), QStringLiteral("Detallado"),
                                  QStringLiteral("Gasolina"), QStringLiteral("Otro")};
        QStringList iconos;
        for (int i = 0; i < titulos.size(); ++i) {
            QQuickItem *opcion = v.esperarItem(QStringLiteral("opcionCategoria_%1").arg(i));
            QVERIFY(opcion);
            QVERIFY(VentanaPrueba::buscarTextoEn(opcion, titulos[i]));
            QList<QQuickItem *> simbolos;
            VentanaPrueba::juntar(opcion, [](QQuickItem *i) { return i->inherits("QQuickIconImage"); }, simbolos);
            QCOMPARE(simbolos.size(), 1);
            // Drawn from the icon theme (1: Image.Ready).
            QVERIFY(v.esperar([&] { return simbolos.first()->property("status").toInt() == 1; }));
            iconos << simbolos.first()->property("name").toString();
        }
        QCOMPARE(QSet<QString>(iconos.cbegin(), iconos.cend()).size(), titulos.size());
        // "Otro" is chosen; two up and Enter choose "Detallado".
        v.tecla(Qt::Key_Up);
        v.tecla(Qt::Key_Up);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("opcionCategoria_0")); }));
        QQuickItem *elegido = v.buscar(QStringLiteral("simboloCategoria"));
        QVERIFY(elegido);
        QCOMPARE(elegido->property("name").toString(), iconos[2]);
        QVERIFY(VentanaPrueba::buscarTextoEn(v.buscar(QStringLiteral("categoria")), QStringLiteral("Detallado")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A row's trash button, then its question answered: the keyboard is on
    // that row (the arrow goes on from it to the next), or, once it went, on
    // the row now in its place; Delete then asks about that row.
    void laPapeleraDejaElFocoEnSuFila_data()
    {
        QTest::addColumn<bool>("eliminar");
        QTest::addColumn<bool>("bajar");
        QTest::addColumn<QString>("siguiente");
        QTest::newRow("Cancelar") << false << false << QStringLiteral("Balatas");
        QTest::newRow("Cancelar, flecha abajo") << false << true << QStringLiteral("Lavado");
        QTest::newRow("Eliminar") << true << false << QStringLiteral("Lavado");
    }
    void laPapeleraDejaElFocoEnSuFila()
    {
        QFETCH(bool, eliminar);
        QFETCH(bool, bajar);
        QFETCH(QString, siguiente);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        const QString ruta = abrirConTresGastos(v);
        QVERIFY2(!ruta.isEmpty(), qPrintable(v.ultimoError));
        v.demo.cuando("DELETE", QStringLiteral("/v1/gastos/g2"), RespuestaPrueba::json("", 204));
        v.demo.cuando("GET", ruta, RespuestaPrueba::json(R"({"total":2,"items":[)" + gasto("g1", "Tenencia", "OTRO", "1")
                                                            + "," + gasto("g3", "Lavado", "OTRO", "1") + "]}"));

        QVERIFY(responderPapeleraDe(v, QStringLiteral("Balatas"), eliminar));
        if (eliminar)
            QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("total")) == QStringLiteral("$2.00"); }));
        QVERIFY2(v.esperarInactiva(), "la ventana no quedó en reposo");
        if (bajar)
            v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Delete);
        QQuickItem *pregunta = v.esperarItem(QStringLiteral("textoPreguntaEliminar"));
        QVERIFY2(pregunta, qPrintable(v.foco() ? VentanaPrueba::nombreAccesible(v.foco()) : QStringLiteral("sin foco")));
        const QString texto = pregunta->property("text").toString();
        QVERIFY2(texto.startsWith(QStringLiteral("Se eliminará «") + siguiente + QStringLiteral("»")), qPrintable(texto));
        QVERIFY(v.clic(QStringLiteral("botonCancelarEliminar")));
        QCOMPARE(cuantas(v, "DELETE", QStringLiteral("/v1/gastos/g2")), eliminar ? 1 : 0);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // The row a deletion was asked on holds for the reload that follows the
    // answer only: the arrow then moves on, a later reload (F5) starts again
    // from the first row, and Delete asks about that one, not about the row
    // of the earlier question (asked and cancelled, accepted, or refused).
    void unaRecargaPosteriorNoVuelveALaFilaDeAntes_data()
    {
        QTest::addColumn<bool>("eliminar");
        QTest::addColumn<int>("estado");
        QTest::newRow("Cancelar") << false << 204;
        QTest::newRow("Eliminar") << true << 204;
        QTest::newRow("Eliminar, rechazado") << true << 409;
    }
    void unaRecargaPosteriorNoVuelveALaFilaDeAntes()
    {
        QFETCH(bool, eliminar);
        QFETCH(int, estado);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        const QString ruta = abrirConTresGastos(v);
        QVERIFY2(!ruta.isEmpty(), qPrintable(v.ultimoError));
        v.demo.cuando("DELETE", QStringLiteral("/v1/gastos/g2"),
                      estado == 204 ? RespuestaPrueba::json("", 204)
                                    : RespuestaPrueba::json(R"({"message":"El gasto ya se cerró"})", estado));
        const int cargas = cuantas(v, "GET", ruta);

        QVERIFY(responderPapeleraDe(v, QStringLiteral("Balatas"), eliminar));
        if (eliminar)
            QVERIFY(v.esperar([&] { return cuantas(v, "GET", ruta) > cargas; }));
        QVERIFY2(v.esperarInactiva(), "la ventana no quedó en reposo");

        // Up to "Tenencia", then a reload with other rows.
        v.tecla(Qt::Key_Up);
        v.demo.cuando("GET", ruta, RespuestaPrueba::json(R"({"total":4,"items":[)" + gasto("g1", "Tenencia", "OTRO", "1")
                                                            + "," + gasto("g3", "Lavado", "OTRO", "1") + ","
                                                            + gasto("g4", "Gasolina", "GASOLINA", "2") + "]}"));
        v.tecla(Qt::Key_F5);
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("total")) == QStringLiteral("$4.00"); }));
        QVERIFY2(v.esperarInactiva(), "la ventana no quedó en reposo");
        v.tecla(Qt::Key_Delete);
        QQuickItem *pregunta = v.esperarItem(QStringLiteral("textoPreguntaEliminar"));
        QVERIFY2(pregunta, qPrintable(v.foco() ? VentanaPrueba::nombreAccesible(v.foco()) : QStringLiteral("sin foco")));
        const QString texto = pregunta->property("text").toString();
        QVERIFY2(texto.startsWith(QStringLiteral("Se eliminará «Tenencia»")), qPrintable(texto));
        QVERIFY(v.clic(QStringLiteral("botonCancelarEliminar")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A deletion the server refuses: the list reloads with the expense still
    // in it, and the refusal stays on show above it.
    void unaEliminacionRechazadaSeDice()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        const QString ruta = abrirGastos(v);
        QVERIFY(!ruta.isEmpty());
        v.demo.cuando("GET", ruta, RespuestaPrueba::json(R"({"total":350,"items":[)" + gasto("g1", "Tenencia", "OTRO", "350") + "]}"));
        QVERIFY(v.clic(QStringLiteral("botonActualizar")));
        QVERIFY(v.esperar([&] { return v.todos(QStringLiteral("filaGasto")).size() == 1; }));
        QVERIFY(v.esperar([&] { return pilaQuieta(v); }));
        v.demo.cuando("DELETE", QStringLiteral("/v1/gastos/g1"),
                      RespuestaPrueba::json(R"({"message":"El gasto ya se cerró en contabilidad"})", 409));
        // The reload answers with another total, so the test sees when it arrived.
        v.demo.cuando("GET", ruta, RespuestaPrueba::json(R"({"total":351,"items":[)" + gasto("g1", "Tenencia", "OTRO", "350") + "]}"));

        QVERIFY(v.clic(QStringLiteral("botonEliminarGasto")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonEliminar"))));
        QQuickItem *total = v.buscar(QStringLiteral("total"));
        QVERIFY(total);
        QVERIFY(v.esperar([&] { return total->property("text").toString() == QStringLiteral("$351.00"); }));
        QCOMPARE(cuantas(v, "DELETE", QStringLiteral("/v1/gastos/g1")), 1);
        QQuickItem *error = v.buscar(QStringLiteral("error"));
        QVERIFY(error);
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), QStringLiteral("El gasto ya se cerró en contabilidad"));
        QCOMPARE(v.todos(QStringLiteral("filaGasto")).size(), 1);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // "Cancelar" and Escape close "Nuevo gasto" while its expense is being
    // sent, without a question; the expense goes on, and the list reloads
    // once it is accepted (`rechazado`: refused instead, the refusal is told
    // below the page and "Reabrir" brings the sheet back with what was typed
    // and the reason, also once the expenses page itself was left).
    void unGastoEnCaminoSeCierra_data()
    {
        QTest::addColumn<bool>("conEscape");
        QTest::addColumn<bool>("rechazado");
        QTest::addColumn<bool>("dejarPagina");
        QTest::newRow("Cancelar, aceptado") << false << false << false;
        QTest::newRow("Escape, aceptado") << true << false << false;
        QTest::newRow("Escape, rechazado") << true << true << false;
        QTest::newRow("Cancelar, rechazado tras dejar la página") << false << true << true;
    }
    void unGastoEnCaminoSeCierra()
    {
        QFETCH(bool, conEscape);
        QFETCH(bool, rechazado);
        QFETCH(bool, dejarPagina);
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QString unidad;
        const QString ruta = abrirGastos(v, &unidad);
        QVERIFY(!ruta.isEmpty());
        QVERIFY(!unidad.isEmpty());
        RespuestaPrueba creado = RespuestaPrueba::json(
            R"({"id":"gas-9000","vehiculoId":"x","concepto":"Balatas","categoria":"OTRO","monto":"1500.00",)"
            R"("fecha":"2026-03-15T18:00:00Z","notas":null,"registradoPor":null,"createdAt":"2026-03-15T18:00:00Z"})",
            201);
        if (rechazado)
            creado = RespuestaPrueba::json(R"({"message":"El auto ya se vendió."})", 409);
        creado.retenida = true;
        v.demo.cuando("POST", ruta, creado);

        QVERIFY(v.clic(QStringLiteral("botonAgregar")));
        QQuickItem *concepto = v.esperarItem(QStringLiteral("concepto"));
        QVERIFY(concepto);
        QVERIFY(v.clic(concepto));
        v.escribir(QStringLiteral("Balatas"));
        QVERIFY(v.clic(QStringLiteral("monto")));
        v.escribir(QStringLiteral("1500"));

        // The calendar opens on the form's month, whatever was browsed before.
        QVERIFY(v.clic(v.selectorDeDia(QStringLiteral("Fecha"))));
        QQuickItem *titulo = v.esperarItem(QStringLiteral("tituloMes"));
        QVERIFY(titulo);
        const QString mesDelFormulario = titulo->property("text").toString();
        QVERIFY(v.clic(QStringLiteral("mesAnterior")));
        QVERIFY(v.clic(QStringLiteral("mesAnterior")));
        QVERIFY(v.esperar([&] { return titulo->property("text").toString() != mesDelFormulario; }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloMes")); }));
        QVERIFY(v.buscar(QStringLiteral("concepto")));
        QVERIFY(v.clic(v.selectorDeDia(QStringLiteral("Fecha"))));
        QVERIFY(v.esperar([&] {
            QQuickItem *t = v.buscar(QStringLiteral("tituloMes"));
            return t && t->property("text").toString() == mesDelFormulario;
        }));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("tituloMes")); }));

        const int cargas = cuantas(v, "GET", ruta);
        QVERIFY(v.clic(QStringLiteral("botonGuardar")));
        QVERIFY(v.esperar([&] { return v.demo.retenidas() == 1; }));
        if (conEscape)
            v.tecla(Qt::Key_Escape);
        else
            QVERIFY(v.clic(QStringLiteral("botonCancelarGasto")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("concepto")); }));
        QVERIFY(!v.buscar(QStringLiteral("botonDescartar")));
        QVERIFY(v.buscar(QStringLiteral("gastosVehiculo")));
        if (dejarPagina) {
            v.tecla(Qt::Key_Left, Qt::AltModifier);
            QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")); }));
            // What the engine may collect of the sheet and its page goes first.
            QVERIFY(v.esperarInactiva());
            v.recolectar();
        }
        QCOMPARE(v.demo.soltarRetenidas(), 1);
        if (!rechazado) {
            QVERIFY(v.esperar([&] { return cuantas(v, "GET", ruta) > cargas; }));
            QVERIFY(!v.buscar(QStringLiteral("textoAvisoEnvio")));
            QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
            return;
        }
        QQuickItem *aviso = v.esperarItem(QStringLiteral("textoAvisoEnvio"));
        QVERIFY(aviso);
        QCOMPARE(aviso->property("text").toString(),
                 QStringLiteral("No se guardó el gasto «Balatas» de ") + unidad + QStringLiteral(". El auto ya se vendió."));
        QVERIFY(v.clic(QStringLiteral("botonReabrirEnvio")));
        QVERIFY(v.esperar([&] { return v.textoDe(QStringLiteral("concepto")) == QStringLiteral("Balatas"); }));
        // Over whatever page is on show, the sheet names its vehicle.
        QCOMPARE(v.textoDe(QStringLiteral("unidadGasto")), unidad);
        QCOMPARE(v.textoDe(QStringLiteral("monto")), QStringLiteral("1500"));
        QCOMPARE(v.textoDe(QStringLiteral("error")), QStringLiteral("El auto ya se vendió."));
        // Sent again from the sheet opened again, this time accepted.
        v.demo.cuando("POST", ruta, RespuestaPrueba::json(
            R"({"id":"gas-9001","vehiculoId":"x","concepto":"Balatas","categoria":"OTRO","monto":"1500.00",)"
            R"("fecha":"2026-03-15T18:00:00Z","notas":null,"registradoPor":null,"createdAt":"2026-03-15T18:00:00Z"})",
            201));
        QVERIFY(v.clic(QStringLiteral("botonGuardar")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("concepto")); }));
        QVERIFY(v.esperar([&] { return cuantas(v, "GET", ruta) > cargas; }));
        QCOMPARE(cuantas(v, "POST", ruta), 2);
        // Sent again as it was refused.
        QList<QByteArray> cuerpos;
        for (const PeticionGrabada &p : v.demo.peticiones())
            if (p.metodo == "POST" && p.ruta == ruta)
                cuerpos.append(p.cuerpo);
        QCOMPARE(QJsonDocument::fromJson(cuerpos.value(1)), QJsonDocument::fromJson(cuerpos.value(0)));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestVentanaGastos)

} // namespace tst_ventanagastos

#include "tst_ventanagastos.moc"
