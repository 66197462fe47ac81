// "Solicitar compra" on a stock article: the purchase form opens over the
// article with the article chosen, saves a purchase of it, and leaves with
// Escape without saving; by mouse and by keyboard.

#include "AlmacenDemo.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QFile>
#include <QIcon>
#include <QQmlProperty>

namespace tst_solicitarcompra {

using namespace Varteko;

namespace {
// The purchases of one article, read beside the window.
QList<Compra> comprasDe(const QString &nombre)
{
    auto a = AlmacenTaller::abrir(rutaAlmacenDemo());
    std::optional<qint64> id;
    for (const ArticuloAlmacen &x : a->articulos())
        if (x.nombre == nombre)
            id = x.id;
    QList<Compra> r;
    for (const Compra &c : a->compras())
        if (id && c.articuloId == id)
            r.append(c);
    return r;
}

const QString kArticulo = QStringLiteral("Líquido de frenos DOT 4");
} // namespace

class TstSolicitarCompra : public QObject
{
    Q_OBJECT

    // A fresh demo workshop, on the detail of the brake fluid.
    bool abrirArticulo(VentanaPrueba &v)
    {
        borrarAlmacenDemo();
        if (!v.abrir() || !v.esperarItem(QStringLiteral("tallerRaiz")))
            return false;
        if (!v.clic(v.esperarItem(QStringLiteral("pestanaAlmacen"))))
            return false;
        if (!v.esperar([&] { return v.buscarTexto(kArticulo) != nullptr; }))
            return false;
        if (!v.clicTexto(kArticulo))
            return false;
        return v.esperarItem(QStringLiteral("detalleArticulo")) != nullptr;
    }

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void conElRaton()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirArticulo(v));
        const qsizetype antes = comprasDe(kArticulo).size();
        QVERIFY2(v.clic(QStringLiteral("botonSolicitarCompra")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        // The whole form, with its bar, the article already chosen.
        QCOMPARE(v.textoDe(QStringLiteral("campoDescripcion:entrada")), kArticulo);
        QQuickItem *articulo = v.buscar(QStringLiteral("selectorArticulo:combo"));
        QVERIFY(articulo);
        QCOMPARE(articulo->property("displayText").toString(), kArticulo);
        QQuickItem *guardar = v.buscar(QStringLiteral("botonGuardarCompra"));
        QQuickItem *cancelar = v.buscar(QStringLiteral("botonCancelarCompra"));
        QVERIFY(guardar && cancelar);
        QVERIFY(guardar->isEnabled());
        // The bar's buttons carry the theme's icons beside their words.
        for (QQuickItem *b : {guardar, cancelar}) {
            const QString icono = QQmlProperty::read(b, QStringLiteral("icon.name")).toString();
            QVERIFY2(QIcon::hasThemeIcon(icono), qPrintable(icono));
            QCOMPARE(b->property("display").toInt(), 2 /* AbstractButton.TextBesideIcon */);
        }
        // The article's page is no longer on show under it.
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("detalleArticulo")); }));
        v.captura(QStringLiteral("articulo-solicitar-compra"));

        QVERIFY(v.clic(guardar));
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        const QList<Compra> despues = comprasDe(kArticulo);
        QCOMPARE(despues.size(), antes + 1);
        QCOMPARE(despues.last().descripcion, kArticulo);
        QCOMPARE(despues.last().estadoRaw, QStringLiteral("Por pedir"));
        // The detail counts it among the purchases on their way.
        QVERIFY(v.esperar([&] {
            return v.textoDe(QStringLiteral("enCamino"))
                .startsWith(QString::number(antes + 1)
                            + (antes == 0 ? QStringLiteral(" compra en camino") : QStringLiteral(" compras en camino")));
        }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Keyboard alone: Tab to the button, Space opens the form, Escape leaves
    // it without saving and the article is back; Escape again goes to the list.
    void conElTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(abrirArticulo(v));
        const qsizetype antes = comprasDe(kArticulo).size();
        QVERIFY(v.tabHasta(v.buscar(QStringLiteral("botonSolicitarCompra"))));
        v.tecla(Qt::Key_Space);
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompra")));
        QCOMPARE(v.textoDe(QStringLiteral("campoDescripcion:entrada")), kArticulo);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperarItem(QStringLiteral("detalleArticulo")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompra")); }));
        QCOMPARE(comprasDe(kArticulo).size(), antes);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("detalleArticulo")); }));
        QVERIFY(v.esperarItem(QStringLiteral("busquedaAlmacen")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstSolicitarCompra)

} // namespace tst_solicitarcompra

#include "tst_solicitarcompra.moc"
