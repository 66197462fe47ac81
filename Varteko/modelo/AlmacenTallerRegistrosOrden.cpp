// What is recorded on a work order besides its own row: the photos (of the
// order or of a replaced part), the replaced parts, the notices sent about
// it and its payments.

#include "AlmacenTaller.h"
#include "AlmacenTallerSql.h"

namespace Varteko {

using namespace almacenSql;

namespace {
// The order of this list is shared by position with fotoDe and with guardar(Foto &): the reader
// uses indexes 0 to 6, and columnas() drops the first name, so id has to stay first. A column
// added in the middle shifts every later index and bound value.
const QString kColFoto = QStringLiteral("id, datos, fecha, categoriaRaw, claveApp, orden_id, pieza_id");
Foto fotoDe(const Fila &q)
{
    Foto f;
    f.id = q.entero(0);
    // A NULL blob becomes an empty array, so a photo without data reads the same as one holding
    // zero bytes.
    f.datos = q.bytesOpt(1).value_or(QByteArray());
    f.fecha = q.fecha(2);
    f.categoriaRaw = q.texto(3);
    f.claveApp = q.texto(4);
    // These two stay empty on NULL instead of becoming 0, so a missing link can be told from a
    // real id.
    f.ordenId = q.enteroOpt(5);
    f.piezaId = q.enteroOpt(6);
    return f;
}
const QString kColPieza = QStringLiteral("id, nombre, numeroParte, cantidad, fecha, orden_id");
PiezaCambiada piezaDe(const Fila &q)
{
    // Values are passed by position here, so this list follows both kColPieza and the member order
    // of PiezaCambiada.
    return {q.entero(0), q.texto(1), q.texto(2), q.entero(3),
            q.fecha(4), q.enteroOpt(5)};
}
const QString kColAviso = QStringLiteral("id, fecha, estado, mensaje, orden_id");
Aviso avisoDe(const Fila &q)
{
    return {q.entero(0), q.fecha(1), q.texto(2), q.texto(3),
            q.enteroOpt(4)};
}
const QString kColPago = QStringLiteral("id, fecha, monto, metodoRaw, pagadorRaw, referencia, orden_id");
Pago pagoDe(const Fila &q)
{
    // The amount is stored as whole centavos, so 850.00 pesos is the integer 85000 and no fraction
    // passes through a double. The two titles go through q.titulo so that many payments can share
    // one string.
    return {q.entero(0),
            q.fecha(1),
            Dinero::centavos(q.entero(2)),
            q.titulo<MetodoPago>(3),
            q.titulo<Pagador>(4),
            q.texto(5),
            q.enteroOpt(6)};
}
} // namespace

// guardarFila takes the id by reference: a photo with id 0 is inserted and comes back with its new
// id, and another id updates that row or throws when it is gone.
void AlmacenTaller::guardar(Foto &f)
{
    transaccion([&] {
        guardarFila(db(), "foto", f.id, columnas(kColFoto),
                    {f.datos, aSql(f.fecha), f.categoriaRaw, f.claveApp, aSql(f.ordenId), aSql(f.piezaId)});
    });
}
void AlmacenTaller::guardar(PiezaCambiada &p)
{
    transaccion([&] {
        guardarFila(db(), "pieza", p.id, columnas(kColPieza),
                    {p.nombre, p.numeroParte, p.cantidad, aSql(p.fecha), aSql(p.ordenId)});
    });
}
void AlmacenTaller::guardar(Aviso &a)
{
    transaccion([&] {
        guardarFila(db(), "aviso", a.id, columnas(kColAviso), {aSql(a.fecha), a.estado, a.mensaje, aSql(a.ordenId)});
    });
}
void AlmacenTaller::guardar(Pago &p)
{
    transaccion([&] {
        guardarFila(db(), "pago", p.id, columnas(kColPago),
                    {aSql(p.fecha), p.monto.enCentavos(), p.metodoRaw, p.pagadorRaw, p.referencia, aSql(p.ordenId)});
    });
}

// Selects on orden_id alone, so a photo carrying both an order and a part is returned here and by
// fotosDePieza.
QList<Foto> AlmacenTaller::fotosDeOrden(qint64 id) const
{
    return todas<Foto>(db(), QStringLiteral("SELECT %1 FROM foto WHERE orden_id = ? ORDER BY id").arg(kColFoto), {id},
                       fotoDe);
}
QList<Foto> AlmacenTaller::fotosDePieza(qint64 id) const
{
    return todas<Foto>(db(), QStringLiteral("SELECT %1 FROM foto WHERE pieza_id = ? ORDER BY id").arg(kColFoto), {id},
                       fotoDe);
}
QList<PiezaCambiada> AlmacenTaller::piezasDeOrden(qint64 id) const
{
    return todas<PiezaCambiada>(
        db(), QStringLiteral("SELECT %1 FROM pieza WHERE orden_id = ? ORDER BY id").arg(kColPieza), {id}, piezaDe);
}
QList<Aviso> AlmacenTaller::avisosDeOrden(qint64 id) const
{
    return todas<Aviso>(db(), QStringLiteral("SELECT %1 FROM aviso WHERE orden_id = ? ORDER BY id").arg(kColAviso),
                        {id}, avisoDe);
}
// Rows come in id order. CuentaOrden::pagosOrdenados later sorts by date with a stable sort, so
// payments of the same date keep this order.
QList<Pago> AlmacenTaller::pagosDeOrden(qint64 id) const
{
    return todas<Pago>(db(), QStringLiteral("SELECT %1 FROM pago WHERE orden_id = ? ORDER BY id").arg(kColPago), {id},
                       pagoDe);
}
// Reads with no filter, so payments whose orden_id is NULL are included too.
QList<Pago> AlmacenTaller::pagos() const
{
    return todas<Pago>(db(), QStringLiteral("SELECT %1 FROM pago ORDER BY id").arg(kColPago), {}, pagoDe);
}

void AlmacenTaller::eliminarFoto(qint64 id) { eliminarDe("foto", id); }
void AlmacenTaller::eliminarPieza(qint64 id) { eliminarDe("pieza", id); }
void AlmacenTaller::eliminarAviso(qint64 id) { eliminarDe("aviso", id); }
void AlmacenTaller::eliminarPago(qint64 id) { eliminarDe("pago", id); }

} // namespace Varteko
