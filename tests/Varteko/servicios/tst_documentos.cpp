/*
 * Orders are created in a store inside a temporary directory, generarPDFOrden writes their
 * reception or delivery PDF, and the result is judged by file name, permissions and the text
 * textoDelPdf reads back. One test makes the write fail and compares the folder before and after;
 * the last drives PaginaPdf directly and watches its vertical cursor and page count. Tests with
 * data rows open a new directory for each row, while the other two share the one in the class.
 */
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "DocumentoOrden.h"
#include "TextoDocumento.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace tst_documentos {

using namespace Varteko;

namespace {
// Serves as both signature and photo. The fill is needed because a new QImage holds uninitialised
// pixels.
QByteArray png()
{
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(Qt::darkBlue);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return datos;
}
} // namespace

class TstDocumentos : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void recepcionYEntrega()
    {
        auto a = AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("Taller.store")));
        AjustesTaller ajustes(m_dir.filePath(QStringLiteral("Ajustes.json")));
        ajustes.registrarValores(QStringLiteral("Mecánica Norte"));
        ajustes.setTexto(QStringLiteral("taller.telefono"), QStringLiteral("6141234567"));
        // Terms far longer than a page continue on the next pages.
        QStringList largo;
        // The marker follows all 400 clauses, so finding it in the extracted text shows that the
        // terms were printed to their end.
        for (int i = 0; i < 400; ++i)
            largo.append(QStringLiteral("Cláusula %1 del contrato de servicio del taller.").arg(i));
        largo.append(QStringLiteral("FIN-DE-LOS-TERMINOS"));
        ajustes.setTexto(QStringLiteral("taller.terminos"), largo.join(QLatin1Char(' ')));
        Orden o = Orden::nueva(0, TipoServicio::reparacion);
        o.clienteNombre = QStringLiteral("Carlos Gutiérrez");
        o.marca = QStringLiteral("Nissan");
        // Zero is a reading, not a missing one: the reception must print 0 km. The exit reading
        // stays unset, so the delivery must have no line for it.
        o.kmRecepcion = 0;
        o.firmaEntrega = png();
        o.recibioNombre = QStringLiteral("Carlos");
        // The stored order replaces the local one because the purchase and photos below link to it
        // through o.id. Its folio went in as 0 and appears as 1001 in the file names.
        o = a->crearOrden(o);
        Compra c;
        c.descripcion = QStringLiteral("Balatas");
        c.cantidad = Cantidad::unidades(2);
        c.precioUnitario = Dinero::pesos(850);
        c.fechaSolicitud = QDateTime::currentDateTimeUtc();
        c.ordenId = o.id;
        a->guardar(c);
        for (int i = 0; i < 10; ++i) {
            // The fourth photo has bytes that do not decode; the document must still be generated.
            Foto f = Foto::nueva(i == 3 ? QByteArray("no es imagen") : png(), CategoriaFoto::fallaLlegada);
            f.ordenId = o.id;
            a->guardar(f);
        }

        const QString recepcion = generarPDFOrden(*a, o.id, false, ajustes);
        QCOMPARE(QFileInfo(recepcion).fileName(), QStringLiteral("Orden-1001-recepcion.pdf"));
        // QFileDevice uses one hex digit each for owner, user, group and others. The mask drops
        // the owner digit; what remains must be 0x0700 for the folder and 0x0600 for the file, so
        // group and others get nothing.
        QCOMPARE(QFileInfo(QFileInfo(recepcion).path()).permissions() & 0x0777, QFileDevice::Permissions(0x0700));
        QCOMPARE(QFileInfo(recepcion).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
        QVERIFY(!recepcion.startsWith(QDir::tempPath() + QStringLiteral("/Orden")));
        const QString tr = textoDelPdf(recepcion);
        QVERIFY2(tr.contains(QStringLiteral("ORDEN DE SERVICIO · RECEPCIÓN Folio #1001")), qPrintable(tr.left(600)));
        QVERIFY(tr.contains(QStringLiteral("Tel. 6141234567")));
        QVERIFY(tr.contains(QStringLiteral("Kilometraje de entrada: 0 km")));
        QVERIFY(tr.contains(QStringLiteral("Accesorios: Ninguno registrado")));
        QVERIFY(!tr.contains(QStringLiteral("Correo:")));
        QVERIFY(tr.contains(QStringLiteral("FIN-DE-LOS-TERMINOS")));
        QVERIFY(tr.count(QLatin1Char('\f')) >= 3);
        QVERIFY(tr.contains(QStringLiteral("Firma del cliente · Carlos Gutiérrez")));
        // A photo section only for a category the order has photos of.
        QVERIFY(tr.contains(QStringLiteral("FOTOS DE LLEGADA · FALLA")));
        QVERIFY(!tr.contains(QStringLiteral("FOTOS DE LLEGADA · CONDICIONES GENERALES")));

        const QString entrega = generarPDFOrden(*a, o.id, true, ajustes);
        QCOMPARE(QFileInfo(entrega).fileName(), QStringLiteral("Orden-1001-entrega.pdf"));
        const QString te = textoDelPdf(entrega);
        QVERIFY2(te.contains(QStringLiteral("Balatas: 2 × $850.00 = $1,700.00")), qPrintable(te.left(1500)));
        QVERIFY(te.contains(QStringLiteral("Total: $1,700.00 Pagado: $0.00")));
        QVERIFY(te.contains(QStringLiteral("Recibió · Carlos")));
        QVERIFY(!te.contains(QStringLiteral("Kilometraje de salida")));
        QVERIFY(!te.contains(QStringLiteral("FOTOS DE ENTREGA")));
        // A second call replaces the file.
        QCOMPARE(generarPDFOrden(*a, o.id, true, ajustes), entrega);
    }

    // The receipt counts what the customer paid at the hand-over with the
    // payments before it: a delivery that collected the balance leaves
    // nothing owing; without customer charges the collected amount has its
    // own line.
    void entregaCuentaLoCobrado_data()
    {
        QTest::addColumn<int>("cargo");
        QTest::addColumn<int>("pagado");
        QTest::addColumn<int>("cobrado");
        QTest::addColumn<QString>("linea");
        // Amounts are whole pesos, and the paid figure is pagado plus cobrado: 500 + 2395 settles
        // 2895, while 200 + 300 covers only 500 of 1200.
        QTest::newRow("el resto al entregar") << 2895 << 500 << 2395 << "Total: $2,895.00 Pagado: $2,895.00";
        QTest::newRow("todo al entregar") << 1200 << 0 << 1200 << "Total: $1,200.00 Pagado: $1,200.00";
        QTest::newRow("parte al entregar") << 1200 << 200 << 300 << "Total: $1,200.00 Pagado: $500.00";
        QTest::newRow("sin cargos al cliente") << 0 << 0 << 300 << "Total cobrado al cliente: $300.00";
    }
    void entregaCuentaLoCobrado()
    {
        QFETCH(int, cargo);
        QFETCH(int, pagado);
        QFETCH(int, cobrado);
        QFETCH(QString, linea);
        QTemporaryDir dir;
        auto a = AlmacenTaller::abrir(dir.filePath(QStringLiteral("Taller.store")));
        AjustesTaller ajustes(dir.filePath(QStringLiteral("Ajustes.json")));
        Orden o = Orden::nueva(0, TipoServicio::reparacion);
        o.totalCobrado = Dinero::pesos(cobrado);
        o = a->crearOrden(o);
        // A zero charge stores no work line at all, which is the case that expects the separate
        // collected line. Otherwise one hour at a rate of cargo costs exactly cargo.
        if (cargo > 0) {
            TrabajoManoObra t;
            t.descripcion = QStringLiteral("Servicio mayor");
            t.horas = Cantidad::unidades(1);
            t.tarifaHora = Dinero::pesos(cargo);
            t.fecha = QDateTime::currentDateTimeUtc();
            t.ordenId = o.id;
            a->guardar(t);
        }
        if (pagado > 0) {
            Pago p;
            p.monto = Dinero::pesos(pagado);
            p.fecha = QDateTime::currentDateTimeUtc();
            p.ordenId = o.id;
            a->guardar(p);
        }
        const QString te = textoDelPdf(generarPDFOrden(*a, o.id, true, ajustes, dir.path()));
        QVERIFY2(te.contains(linea), qPrintable(te));
    }

    // A document that cannot be written says so, leaves nothing behind (no
    // cut or temporary file) and prints nothing to the log.
    void sinPoderEscribir_data()
    {
        QTest::addColumn<bool>("carpetaEsArchivo");
        QTest::newRow("la carpeta es un archivo") << true;
        QTest::newRow("el documento es una carpeta") << false;
    }
    void sinPoderEscribir()
    {
        QFETCH(bool, carpetaEsArchivo);
        // The pattern matches any message with text in it, so one logged warning fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QTemporaryDir dir;
        auto a = AlmacenTaller::abrir(dir.filePath(QStringLiteral("Taller.store")));
        AjustesTaller ajustes(dir.filePath(QStringLiteral("Ajustes.json")));
        const Orden o = a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        const QString carpeta = dir.filePath(QStringLiteral("documentos"));
        // Two ways to block the write: a plain file where the folder should be, or a directory
        // already bearing the document's own name, with mkpath creating documentos as its parent.
        if (carpetaEsArchivo) {
            QFile archivo(carpeta);
            QVERIFY(archivo.open(QIODevice::WriteOnly) && archivo.write("no es una carpeta") > 0);
        } else {
            QVERIFY(QDir(carpeta).mkpath(QStringLiteral("Orden-%1-recepcion.pdf").arg(o.folio)));
        }
        // Hidden entries and subfolders are included so that a leftover temporary file shows up.
        // When carpeta is a plain file there is nothing to list, and the isFile check below covers
        // that case.
        const auto contenido = [&] {
            QStringList r;
            QDirIterator it(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                r << it.next();
            return r;
        };
        const QStringList antes = contenido();
        QString falla;
        try {
            generarPDFOrden(*a, o.id, false, ajustes, carpeta);
        } catch (const ErrorTaller &e) {
            falla = e.descripcion();
        }
        // falla stays empty when nothing is thrown, so this also fails if the exception is
        // missing.
        QCOMPARE(falla, QStringLiteral("No se pudo escribir el documento de la orden."));
        QCOMPARE(contenido(), antes);
        QCOMPARE(QFileInfo(carpeta).isFile(), carpetaEsArchivo);
    }

    void primitivas()
    {
        QPdfWriter escritor(m_dir.filePath(QStringLiteral("p.pdf")));
        // At 72 dots per inch one unit is one point, so with zero margins y counts points down a
        // page 792 high. The layout is set before the painter starts the first page.
        escritor.setResolution(72);
        escritor.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
        escritor.setPageMargins({});
        QPainter pintor(&escritor);
        PaginaPdf p(escritor, pintor);
        p.dibujarLinea(QStringLiteral("Correo"), QString());
        QCOMPARE(p.y, 40.0);
        // Too near the bottom for a section heading, which must open page 2 and bring y back near
        // the top. The signature, started at 700, must likewise open page 3.
        p.y = 720;
        p.dibujarSeccion(QStringLiteral("Cliente"));
        QCOMPARE(p.paginas(), 2);
        QVERIFY(p.y < 100);
        p.y = 700;
        p.dibujarFirma(std::nullopt, QStringLiteral("Firma"));
        QCOMPARE(p.paginas(), 3);
        p.y = 40;
        p.dibujarFotos({});
        QCOMPARE(p.y, 40.0);
        QList<Foto> diez;
        for (int i = 0; i < 10; ++i)
            diez.append(Foto::nueva(png(), CategoriaFoto::piezaNueva));
        p.dibujarFotos(diez);
        // The width is 612 - 2 × 40 = 532; two gaps of 8 leave three columns of 172, and at 0.75
        // each row is 129 high. The cursor ends at 40 + 2 × 137 + 129 + 6 = 449.
        const double r = 0.75 * ((532.0 - 16) / 3);
        QCOMPARE(p.y, 40 + 2 * (r + 8) + r + 6); // three full rows, the tenth left out
        pintor.end();
    }
};

VELOCARA_PRUEBA(TstDocumentos)

} // namespace tst_documentos

#include "tst_documentos.moc"
