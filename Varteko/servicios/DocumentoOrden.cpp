/*
 * Draws an order as a paginated PDF, either the reception sheet or the delivery receipt, and saves
 * it in a given folder. generarPDFOrden reads the order, its photos, parts and charges from the
 * store and passes them in reading order to a PaginaPdf, whose methods draw at the shared cursor y
 * and move it down, starting a new page when the next block does not fit. Because the layout lives
 * in that cursor, the order of the calls is the order on paper. The PDF is built in memory and
 * reaches the disk only once the painter has finished; the failures checked here throw
 * ErrorTaller.
 */
#include "DocumentoOrden.h"

#include "AlmacenTaller.h"
#include "Cargos.h"
#include "EscrituraTaller.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace Varteko {

namespace {
// A total that is none prints the textoNoCabe() text in place of an amount.
QString formatoTotal(const std::optional<Dinero> &total)
{
    return total ? formatoDinero(total->aDouble()) : textoNoCabe();
}
} // namespace

// Starts from the application's font, so a QGuiApplication must exist before anything is drawn.
QFont PaginaPdf::fuente(double puntos, bool negrita)
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// Resets y to the top margin, so a position worked out from y before this call is stale
// afterwards.
void PaginaPdf::nuevaPagina()
{
    m_escritor.newPage();
    ++m_paginas;
    y = kMargen;
}

// Lays the text out first to learn its height, then draws it at y and leaves y 3 units below it. A
// text that fits on one page is kept in one piece, moving to a new page if needed; only a taller
// one is split between lines.
void PaginaPdf::dibujarTexto(const QString &texto, const QFont &fuente, const QColor &color)
{
    // The PDF writer is passed as the paint device so that line widths and heights are measured at
    // its resolution, not the screen's.
    QTextLayout layout(texto, fuente, &m_escritor);
    QTextOption opcion;
    // Breaks inside a word when it is wider than the column, so a long unbroken text such as an
    // e-mail address stays within kAncho.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcion);
    layout.beginLayout();
    double alto = 0;
    for (;;) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(kAncho);
        linea.setLeadingIncluded(true);
        linea.setPosition(QPointF(0, alto));
        alto += linea.height();
    }
    layout.endLayout();
    const double h = std::ceil(alto);
    m_pintor.setPen(color);
    // True when the text fits in what is left of this page, or would fit on an empty one; in the
    // second case the page changes first.
    if (y + h <= kLimite || h <= kLimite - kMargen) {
        if (y + h > kLimite)
            nuevaPagina();
        layout.draw(&m_pintor, QPointF(kMargen, y));
        y += h + 3;
        return;
    }
    // Taller than a page: continue line by line.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine linea = layout.lineAt(i);
        if (y + linea.height() > kLimite)
            nuevaPagina();
        // A line draws at the given point plus its own offset inside the layout. Subtracting
        // linea.y() cancels that offset, so the line lands at y even after a page change.
        linea.draw(&m_pintor, QPointF(kMargen, y - linea.y()));
        y += linea.height();
    }
    y += 3;
}

// An empty value draws nothing and leaves y alone, so callers pass optional fields without testing
// them.
void PaginaPdf::dibujarLinea(const QString &etiqueta, const QString &valor)
{
    if (valor.isEmpty())
        return;
    dibujarTexto(etiqueta + QStringLiteral(": ") + valor, fuente(10, false), negro());
}

void PaginaPdf::dibujarSeccion(const QString &titulo)
{
    y += 8;
    // Asks for 40 free units, more than the title itself needs, so that a heading is not left
    // alone at the foot of a page.
    if (y + 40 > kLimite)
        nuevaPagina();
    dibujarTexto(titulo.toUpper(), fuente(10, true), grisOscuro());
    m_pintor.setPen(QPen(grisClaro(), 0.5));
    m_pintor.drawLine(QPointF(kMargen, y), QPointF(612 - kMargen, y));
    y += 5;
}

// Scales the image to fit inside rect with its proportions kept, and centres it. A 400 x 300 image
// in a 220 x 70 box has ratios 0.55 and 0.233; the smaller wins, giving about 93 x 70 with some 63
// units free on each side. A null image, which is what undecodable bytes become, draws nothing.
void PaginaPdf::dibujarImagenAjustada(QPainter &pintor, const QImage &imagen, const QRectF &rect)
{
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0)
        return;
    const double escala = std::min(rect.width() / imagen.width(), rect.height() / imagen.height());
    const QSizeF tam(imagen.width() * escala, imagen.height() * escala);
    const QRectF destino(rect.x() + (rect.width() - tam.width()) / 2, rect.y() + (rect.height() - tam.height()) / 2,
                         tam.width(), tam.height());
    pintor.drawImage(destino, imagen);
}

// Draws at most the first nine photos, three to a row; the rest are left out.
void PaginaPdf::dibujarFotos(const QList<Foto> &fotos)
{
    if (fotos.isEmpty())
        return;
    // Three cells and two gaps of 8 fill the width, hence the 16; each cell is 4:3.
    const double c = (kAncho - 16) / 3;
    const double r = 0.75 * c;
    const QList<Foto> nueve = fotos.mid(0, 9);
    for (int i = 0; i < nueve.size(); ++i) {
        // Only the first photo of a row moves y or changes the page, so a row is never split. With
        // four photos, i = 3 goes down by r + 8 and opens the second row.
        if (i % 3 == 0) {
            if (i > 0)
                y += r + 8;
            if (y + r > kLimite)
                nuevaPagina();
        }
        const QRectF celda(kMargen + (i % 3) * (c + 8), y, c, r);
        const QImage imagen = QImage::fromData(nueve.at(i).datos);
        dibujarImagenAjustada(m_pintor, imagen, celda);
    }
    y += r + 6;
}

void PaginaPdf::dibujarFirma(const std::optional<QByteArray> &firma, const QString &pie)
{
    y += 16;
    // The 100 units cover the 72 of the signature area, the 3 under the line and the caption,
    // keeping them together on one page.
    if (y + 100 > kLimite)
        nuevaPagina();
    // Without a signature the space stays blank, and the line and caption are still drawn.
    if (firma)
        dibujarImagenAjustada(m_pintor, QImage::fromData(*firma), QRectF(kMargen, y, 220, 70));
    y += 72;
    m_pintor.setPen(QPen(negro(), 0.7));
    m_pintor.drawLine(QPointF(kMargen, y), QPointF(260, y));
    y += 3;
    dibujarTexto(pie, fuente(9, false), grisOscuro());
}

// One folder per run of the program, created on first use and reused by later calls. QTemporaryDir
// deletes it with its contents when the static is destroyed at normal exit, so a document that
// must last longer has to be copied elsewhere.
QString carpetaDocumentos()
{
    static std::unique_ptr<QTemporaryDir> dir;
    // A folder that could not be created is stored but not valid, so the next call tries again.
    if (!dir || !dir->isValid()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // QTemporaryDir does not create missing parent folders.
        QDir().mkpath(base);
        dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/ordenes-XXXXXX"));
        if (!dir->isValid())
            throw ErrorTaller(QStringLiteral("No se pudo preparar la carpeta de documentos."));
        // Owner-only access, since the documents carry customers' names, telephones and
        // signatures.
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return dir->path();
}

// Returns the path of the written PDF. The name depends only on folio and kind, such as
// "Orden-125-entrega.pdf", so generating the same document again in the same folder replaces the
// earlier one.
QString generarPDFOrden(const AlmacenTaller &almacen, qint64 ordenId, bool entrega, const AjustesTaller &ajustes,
                        const QString &carpeta)
{
    const std::optional<Orden> encontrada = almacen.orden(ordenId);
    if (!encontrada)
        throw ErrorTaller(QStringLiteral("La orden ya no existe."));
    const Orden &o = *encontrada;
    const QString ruta = carpeta + QStringLiteral("/Orden-") + QString::number(o.folio)
        + (entrega ? QStringLiteral("-entrega.pdf") : QStringLiteral("-recepcion.pdf"));
    // Drawn in memory, then written whole or not at all: a folder that cannot
    // be written leaves no cut file behind.
    QByteArray bytes;
    {
        // The inner block makes the painter, the writer and the buffer end, in that order, before
        // bytes is read below.
        QBuffer destino(&bytes);
        destino.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&destino);
        // At 72 dots per inch one drawing unit is one point, so the fixed measures in PaginaPdf,
        // such as the page width 612, hold. This, the page size and the zero margins are set
        // before the painter begins.
        escritor.setResolution(72);
        escritor.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
        escritor.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter pintor;
        if (!pintor.begin(&escritor))
            throw ErrorTaller(QStringLiteral("No se pudo escribir el documento de la orden."));
        PaginaPdf p(escritor, pintor);
        using P = PaginaPdf;
        p.dibujarTexto(ajustes.texto(QStringLiteral("taller.nombre")), P::fuente(16, true), P::negro());
        QStringList contacto;
        if (!ajustes.texto(QStringLiteral("taller.direccion")).isEmpty())
            contacto.append(ajustes.texto(QStringLiteral("taller.direccion")));
        if (!ajustes.texto(QStringLiteral("taller.telefono")).isEmpty())
            contacto.append(QStringLiteral("Tel. ") + ajustes.texto(QStringLiteral("taller.telefono")));
        if (!contacto.isEmpty())
            p.dibujarTexto(contacto.join(QStringLiteral(" · ")), P::fuente(9, false), P::grisOscuro());
        p.y += 6;
        p.dibujarTexto((entrega ? QStringLiteral("COMPROBANTE DE ENTREGA") : QStringLiteral("ORDEN DE SERVICIO · RECEPCIÓN"))
                           + QStringLiteral("   Folio #") + QString::number(o.folio),
                       P::fuente(13, true), P::negro());
        p.dibujarLinea(QStringLiteral("Recepción"), formatoFechaHora(o.fechaRecepcion));
        if (entrega && o.fechaEntrega)
            p.dibujarLinea(QStringLiteral("Entrega"), formatoFechaHora(*o.fechaEntrega));
        p.dibujarLinea(QStringLiteral("Tipo de servicio"), titulo(o.tipo()));
        p.dibujarSeccion(QStringLiteral("Cliente"));
        p.dibujarLinea(QStringLiteral("Nombre"), o.clienteNombre);
        p.dibujarLinea(QStringLiteral("Teléfono"), o.clienteTelefono);
        p.dibujarLinea(QStringLiteral("Correo"), o.clienteCorreo);
        p.dibujarSeccion(QStringLiteral("Vehículo"));
        p.dibujarLinea(QStringLiteral("Vehículo"), o.nombreVehiculo());
        p.dibujarLinea(QStringLiteral("Versión"), o.version);
        p.dibujarLinea(QStringLiteral("Color"), o.color);
        p.dibujarLinea(QStringLiteral("Placas"), o.placas);
        p.dibujarLinea(QStringLiteral("VIN"), o.vin);
        p.dibujarLinea(QStringLiteral("Kilometraje de entrada"), formatoKm(o.kmRecepcion));
        if (entrega && o.kmEntrega)
            p.dibujarLinea(QStringLiteral("Kilometraje de salida"), formatoKm(*o.kmEntrega));
        const bool garantia = o.tipo() == TipoServicio::garantiaTavri;
        if (garantia) {
            p.dibujarSeccion(QStringLiteral("Garantía Tavri"));
            p.dibujarLinea(QStringLiteral("Certificado"), o.certificadoTavri);
            p.dibujarLinea(QStringLiteral("Número de reclamo"), o.numeroReclamo);
            p.dibujarLinea(QStringLiteral("Estado del reclamo"), titulo(o.estadoReclamo()));
            if (o.montoAutorizado > Dinero())
                p.dibujarLinea(QStringLiteral("Monto autorizado"), formatoDinero(o.montoAutorizado.aDouble()));
        }
        const QList<Foto> fotos = almacen.fotosDeOrden(o.id);
        // A section of the order's photos of one category, when it has any.
        const auto seccionFotos = [&](CategoriaFoto categoria, const QString &tituloSeccion) {
            const QList<Foto> deLaCategoria = fotosPorCategoria(fotos, categoria);
            if (deLaCategoria.isEmpty())
                return;
            p.dibujarSeccion(tituloSeccion);
            p.dibujarFotos(deLaCategoria);
        };
        if (entrega) {
            p.dibujarSeccion(QStringLiteral("Trabajos realizados"));
            p.dibujarLinea(QStringLiteral("Diagnóstico"), o.diagnostico);
            p.dibujarLinea(QStringLiteral("Trabajos"), o.trabajosRealizados);
            // The totals printed below come from this account, not from adding up the printed
            // lines.
            const CuentaOrden cuenta = CuentaOrden::de(almacen, o);
            QList<Cargo> delCliente;
            for (const Cargo &c : cuenta.cargos())
                if (c.pagador == Pagador::cliente)
                    delCliente.append(c);
            if (!delCliente.isEmpty()) {
                p.dibujarSeccion(QStringLiteral("Cargos al cliente"));
                for (const Cargo &c : std::as_const(delCliente))
                    p.dibujarTexto(c.concepto + QStringLiteral(": ") + c.detalle + QStringLiteral(" = ")
                                       + formatoDinero(c.venta.aDouble()),
                                   P::fuente(10, false), P::negro());
                p.dibujarTexto(QStringLiteral("Total: ") + formatoTotal(cuenta.totalVenta(Pagador::cliente))
                                   + QStringLiteral("   Pagado: ") + formatoTotal(cuenta.totalPagado(Pagador::cliente)),
                               P::fuente(10, true), P::negro());
            } else if (o.totalCobrado > Dinero()) {
                p.dibujarLinea(QStringLiteral("Total cobrado al cliente"), formatoDinero(o.totalCobrado.aDouble()));
            }
            // Only for warranty orders. A total that is none also prints the row, with the
            // textoNoCabe() text, rather than hiding it.
            if (const std::optional<Dinero> tavri = cuenta.totalVenta(Pagador::tavri); garantia && (!tavri || *tavri > Dinero()))
                p.dibujarLinea(QStringLiteral("Cubierto por la garantía Tavri"), formatoTotal(tavri));
            if (!o.checklistEntrega.isEmpty())
                p.dibujarLinea(QStringLiteral("Revisión de entrega"), o.checklistEntrega.join(QStringLiteral(", ")));
            const QList<PiezaCambiada> piezas = piezasOrdenadas(almacen.piezasDeOrden(o.id));
            if (!piezas.isEmpty()) {
                p.dibujarSeccion(QStringLiteral("Reparación · piezas cambiadas"));
                for (const PiezaCambiada &pieza : piezas) {
                    p.dibujarTexto(QStringLiteral("• ") + pieza.descripcion(), P::fuente(10, true), P::negro());
                    // Photos are fetched for each part, and the nine-photo limit applies
                    // separately to its removed and new groups.
                    const QList<Foto> suyas = almacen.fotosDePieza(pieza.id);
                    for (CategoriaFoto cat : {CategoriaFoto::piezaRetirada, CategoriaFoto::piezaNueva}) {
                        const QList<Foto> f = fotosPorCategoria(suyas, cat);
                        if (f.isEmpty())
                            continue;
                        p.dibujarTexto(titulo(cat), P::fuente(9, false), P::grisOscuro());
                        p.dibujarFotos(f);
                    }
                    p.y += 4;
                }
            }
            seccionFotos(CategoriaFoto::fallaReparada, QStringLiteral("Fotos de entrega · Falla reparada"));
            seccionFotos(CategoriaFoto::condicionesEntrega, QStringLiteral("Fotos de entrega · Condiciones de entrega"));
            p.dibujarSeccion(QStringLiteral("Conformidad"));
            p.dibujarTexto(QStringLiteral("Recibo el vehículo descrito a mi entera satisfacción, con los accesorios y "
                                          "pertenencias registrados en la recepción."),
                           P::fuente(9, false), P::grisOscuro());
            p.dibujarFirma(o.firmaEntrega, QStringLiteral("Recibió · ") + o.recibioNombre);
        } else {
            p.dibujarSeccion(QStringLiteral("Servicio solicitado"));
            p.dibujarLinea(QStringLiteral("Falla / servicio reportado"), o.fallaReportada);
            if (o.fechaPromesa)
                p.dibujarLinea(QStringLiteral("Fecha promesa"), formatoFechaHora(*o.fechaPromesa));
            // A warranty order shows no estimate, even when one is stored.
            if (!garantia && o.presupuesto > Dinero())
                p.dibujarLinea(QStringLiteral("Presupuesto estimado"), formatoDinero(o.presupuesto.aDouble()));
            p.dibujarSeccion(QStringLiteral("Inventario de recepción"));
            p.dibujarLinea(QStringLiteral("Gasolina"), textoGasolina(o.gasolina));
            // dibujarLinea would drop an empty value, so an empty list gets an explicit text and
            // the sheet states that no accessories were recorded.
            p.dibujarLinea(QStringLiteral("Accesorios"), o.inventario.isEmpty() ? QStringLiteral("Ninguno registrado")
                                                                                : o.inventario.join(QStringLiteral(", ")));
            p.dibujarLinea(QStringLiteral("Objetos personales"), o.objetosPersonales);
            p.dibujarLinea(QStringLiteral("Daños visibles"), o.danosVisibles);
            seccionFotos(CategoriaFoto::fallaLlegada, QStringLiteral("Fotos de llegada · Falla"));
            seccionFotos(CategoriaFoto::condicionesLlegada, QStringLiteral("Fotos de llegada · Condiciones generales"));
            p.dibujarSeccion(QStringLiteral("Condiciones"));
            p.dibujarTexto(ajustes.texto(QStringLiteral("taller.terminos")), P::fuente(8, false), P::grisOscuro());
            p.dibujarFirma(o.firmaRecepcion, QStringLiteral("Firma del cliente · ") + o.clienteNombre);
        }
        // end() finishes the PDF; bytes is complete only after it succeeds. A failure throws
        // before any file is opened.
        if (!pintor.end())
            throw ErrorTaller(QStringLiteral("No se pudo escribir el documento de la orden."));
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure before
    // that leaves an earlier document with this name intact.
    QSaveFile archivo(ruta);
    if (bytes.isEmpty() || !archivo.open(QIODevice::WriteOnly))
        throw ErrorTaller(QStringLiteral("No se pudo escribir el documento de la orden."));
    // Set before the content is written, so the customer's data does not sit in a file with wider
    // access.
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!escribirYConfirmar(archivo, bytes))
        throw ErrorTaller(QStringLiteral("No se pudo escribir el documento de la orden."));
    return ruta;
}

} // namespace Varteko
