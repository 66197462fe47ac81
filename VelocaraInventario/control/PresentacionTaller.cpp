/*
 * Turns workshop records into maps that QML can show directly, with texts cut to length, dates
 * written in Mexican Spanish and a color for the state. One path presents the current order of a
 * unit, the other a full order with its history and photos, and both use the same row, block and
 * bullet helpers. An absent date gives no row, whereas absent texts are replaced, so their keys
 * are present in every result. The functions keep no state beyond constant tables.
 */
#include "PresentacionTaller.h"

#include "ColoresSistema.h"
#include "TextoAcotado.h"

#include <QLocale>

namespace {
const QLocale &localeMx()
{
    // The locale is fixed so that month names and times do not follow the language of the
    // computer.
    static const QLocale l(QLocale::Spanish, QLocale::Mexico);
    return l;
}

QString hora(const QDateTime &local)
{
    return localeMx().toString(local.time(), QLocale::ShortFormat);
}

// The server's texts as an order shows them: a line of a row, or a block.
QString linea(const QString &texto)
{
    return textoAcotado(texto, kLargoFila);
}

QString bloque(const QString &texto)
{
    return textoAcotado(texto, kLargoDetalle);
}

QVariantMap filaTaller(const QString &titulo, const QString &valor, bool negrita = false)
{
    // Only the value is cut: the titles passed here are fixed texts of this code, while values can
    // carry server text of any length.
    return {{QStringLiteral("titulo"), titulo},
            {QStringLiteral("valor"), linea(valor)},
            {QStringLiteral("negrita"), negrita}};
}

QStringList vinetas(const QList<QString> &trabajos)
{
    QStringList lineas;
    // The bullet is added after the cut, so it does not count towards the limit. An empty list of
    // jobs gives an empty list of lines.
    for (const QString &t : trabajos)
        lineas.append(QStringLiteral("• ") + linea(t));
    return lineas;
}
} // namespace

QString formatoFechaTaller(const QDateTime &fecha)
{
    // Date and time are both taken from the converted value, so they agree around midnight. At six
    // hours behind UTC, 05:30 UTC on the 2nd is 23:30 on the 1st, and the text must say the 1st.
    const QDateTime local = fecha.toLocalTime();
    return localeMx().toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ") + hora(local);
}

QString formatoEntradaTaller(const QDateTime &fecha)
{
    const QDateTime local = fecha.toLocalTime();
    // The short form leaves out the year; it serves the order in progress, while full orders use
    // formatoFechaTaller.
    return localeMx().toString(local.date(), QStringLiteral("d MMM")) + QStringLiteral(", ") + hora(local);
}

QColor colorEstadoOrden(const QString &estado)
{
    // Compares the server's state code and not the label shown, so rewording a label does not
    // change its color. Any other code, including an unknown one, falls through to blue.
    if (estado == QLatin1String("LISTO"))
        return colorDe(ColorNombrado::verde);
    if (estado == QLatin1String("ENTREGADO"))
        return colorDe(ColorNombrado::secundario);
    if (estado == QLatin1String("ESPERANDO_AUTORIZACION"))
        return colorDe(ColorNombrado::naranja);
    return colorDe(ColorNombrado::azul);
}

QVariantMap presentarSeccionTaller(const TallerInfo &taller)
{
    // With folio 12, the order row starts "#12 · " and continues with the type label. The entry
    // row is added last, and only when the date is known.
    QVariantList filas{filaTaller(QStringLiteral("Taller"), taller.nombre.value_or(QStringLiteral("Sin nombre"))),
                       filaTaller(QStringLiteral("Orden"), QStringLiteral("#") + QString::number(taller.folio)
                                                         + QStringLiteral(" · ") + taller.tipoEtiqueta()),
                       filaTaller(QStringLiteral("Estado"), taller.estadoEtiqueta())};
    if (taller.desde)
        filas.append(filaTaller(QStringLiteral("Entró"), formatoEntradaTaller(*taller.desde)));
    // A missing diagnosis goes through as an empty text, so QML can test the value without
    // checking whether the key exists.
    return {{QStringLiteral("filas"), filas},
            {QStringLiteral("queSeHace"), bloque(taller.queSeHace)},
            {QStringLiteral("diagnostico"), bloque(taller.diagnostico.value_or(QString()))},
            {QStringLiteral("trabajos"), vinetas(taller.trabajos)}};
}

QVariantMap presentarOrden(const OrdenDeTaller &orden)
{
    QVariantList filas{filaTaller(QStringLiteral("Taller"), orden.taller.value_or(QStringLiteral("Sin nombre")))};
    // Each date is tested on its own, so an order can show its entry without the later steps. The
    // ready and delivery rows are bold, the entry row is not.
    if (orden.entradaEn)
        filas.append(filaTaller(QStringLiteral("Entró"), formatoFechaTaller(*orden.entradaEn)));
    if (orden.listoEn)
        filas.append(filaTaller(QStringLiteral("Quedó listo"), formatoFechaTaller(*orden.listoEn), true));
    if (orden.entregadoEn)
        filas.append(filaTaller(QStringLiteral("Se entregó"), formatoFechaTaller(*orden.entregadoEn), true));

    QVariantList historial;
    // The changes keep the order in which the record holds them; nothing is sorted here.
    for (const CambioDeEstado &c : orden.historial)
        historial.append(QVariantMap{{QStringLiteral("id"), c.id()},
                                     {QStringLiteral("etiqueta"), linea(c.etiqueta)},
                                     {QStringLiteral("fecha"), formatoFechaTaller(c.en)}});

    // The first text of each pair is matched against the photo's group and the second is the title
    // shown. The table also fixes the display order: arrival, ready, delivery.
    static const std::pair<const char *, const char *> kGrupos[] = {
        {"llegada", "Fotos al llegar"}, {"listo", "Fotos de listo"}, {"entrega", "Fotos de entrega"}};
    QVariantList grupos;
    for (const auto &[grupo, titulo] : kGrupos) {
        QVariantList fotos;
        // Goes through all the photos once per group, keeping their order within it. A photo whose
        // group is not in the table appears nowhere, so a new group needs an entry above.
        for (const FotoDeTaller &f : orden.fotos)
            if (f.grupo == QLatin1String(grupo))
                fotos.append(QVariantMap{{QStringLiteral("id"), f.id},
                                         {QStringLiteral("url"), f.url},
                                         {QStringLiteral("fecha"), formatoFechaTaller(f.fecha)}});
        // A group without photos is left out, so no title stands over an empty row.
        if (!fotos.isEmpty())
            grupos.append(QVariantMap{{QStringLiteral("titulo"), QString::fromUtf8(titulo)},
                                      {QStringLiteral("fotos"), fotos}});
    }

    // The label shown comes from estadoEtiqueta, but the color comes from the code in estado. The
    // header line is cut after its parts are joined, so the limit covers the whole text.
    return {{QStringLiteral("id"), orden.id},
            {QStringLiteral("encabezado"), linea(QStringLiteral("Orden #") + QString::number(orden.folio)
                                                     + QStringLiteral(" · ") + orden.tipoEtiqueta())},
            {QStringLiteral("filas"), filas},
            {QStringLiteral("estado"), linea(orden.estadoEtiqueta)},
            {QStringLiteral("colorEstado"), colorEstadoOrden(orden.estado)},
            {QStringLiteral("queSeHace"), bloque(orden.queSeHace)},
            {QStringLiteral("diagnostico"), bloque(orden.diagnostico.value_or(QString()))},
            {QStringLiteral("trabajosRealizados"), bloque(orden.trabajosRealizados.value_or(QString()))},
            {QStringLiteral("trabajos"), vinetas(orden.trabajos)},
            {QStringLiteral("historial"), historial},
            {QStringLiteral("grupos"), grupos}};
}
