/*
 * Turns appointments into what the screens show: titles, icon and colour names, and rows and day
 * sections as QVariant maps. seccionesCitas groups the visits by day itself and makes each row
 * with filaCita; seccionesConsignaciones takes groups already made and uses filaConsignacion. Both
 * leave the day out of the rows because the section's title names it. The text helpers
 * sinEspaciosNiTabs and textoMarcable also serve the owner's form and the opening of links, so a
 * change to them reaches those too.
 */
#include "FormatoCitas.h"

#include "EnlacesExternos.h"
#include "TextoAcotado.h"

#include <QLocale>

#include <algorithm>

QString tituloTipoCita(TipoCita tipo)
{
    // No default case, so a compiler can warn when a new type lacks its title; the return after
    // the switch covers a value outside the enum.
    switch (tipo) {
    case TipoCita::taller:
        return QStringLiteral("Taller");
    case TipoCita::detallado:
        return QStringLiteral("Detallado");
    case TipoCita::lavado:
        return QStringLiteral("Lavado");
    case TipoCita::consignacion:
        return QStringLiteral("Consignación");
    }
    return {};
}

QString iconoTipoCita(TipoCita tipo)
{
    switch (tipo) {
    case TipoCita::taller:
        return QStringLiteral("applications-engineering-symbolic");
    case TipoCita::detallado:
        return QStringLiteral("starred-symbolic");
    case TipoCita::lavado:
        return QStringLiteral("velocara-gota-symbolic"); // a drop of water, not rain
    case TipoCita::consignacion:
        return QStringLiteral("dialog-password-symbolic");
    }
    return {};
}

namespace {
// Colour names the screens turn into theme status colours.
QString colorTipoCita(TipoCita tipo)
{
    switch (tipo) {
    case TipoCita::taller:
        return QStringLiteral("naranja");
    case TipoCita::detallado:
        return QStringLiteral("morado");
    case TipoCita::lavado:
        return QStringLiteral("azul");
    case TipoCita::consignacion:
        return QStringLiteral("turquesa");
    }
    return {};
}

QString parteDia(const QString &fechaLocal)
{
    const auto dia = formatoDiaLocal::leer(fechaLocal);
    // A date that cannot be read is shown as it came rather than dropped. The comma belongs to
    // this part because the hour always follows it.
    return (dia ? tituloDia(*dia) : fechaLocal) + QStringLiteral(", ");
}

} // namespace

QString sinEspaciosNiTabs(const QString &t)
{
    // Unlike trimmed(), this takes off spaces and tabs alone, so a line break at either end stays.
    // For text made only of blanks the first loop brings a up to b, the second does not run, and
    // the result is empty.
    qsizetype a = 0;
    qsizetype b = t.size();
    while (a < b && (t[a] == u' ' || t[a] == u'\t'))
        ++a;
    while (b > a && (t[b - 1] == u' ' || t[b - 1] == u'\t'))
        --b;
    return t.mid(a, b - a);
}

QString textoMarcable(const QString &telefono)
{
    QString r;
    for (const QChar c : telefono) {
        // Only ASCII digits count, so digits of other scripts are dropped along with spaces and
        // signs. "+52 (55) 1234-5678" gives "+525512345678", while in "55+12" the plus comes after
        // a digit and the result is "5512".
        if (c >= u'0' && c <= u'9')
            r += c;
        else if (c == u'+' && r.isEmpty())
            r += c;
    }
    return r;
}

QList<QPair<QString, QList<Cita>>> citasAgrupadasPorDia(const QList<Cita> &citas)
{
    QList<QPair<QString, QList<Cita>>> grupos;
    for (const Cita &c : citas) {
        // The search goes through all the groups made so far, so visits of one day meet in one
        // group even when they arrive mixed with others.
        auto it = std::find_if(grupos.begin(), grupos.end(), [&](const auto &g) { return g.first == c.fechaLocal; });
        if (it == grupos.end())
            grupos.append({c.fechaLocal, {c}});
        else
            it->second.append(c);
    }
    // Both sorts are stable: visits that start at the same moment keep the order they came in.
    for (auto &g : grupos)
        std::stable_sort(g.second.begin(), g.second.end(),
                         [](const Cita &a, const Cita &b) { return a.inicio < b.inicio; });
    // Days are compared as text, which follows the calendar as long as fechaLocal puts the year
    // first and pads its digits.
    std::stable_sort(grupos.begin(), grupos.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return grupos;
}

QString tituloDeClave(const QString &clave)
{
    const auto dia = formatoDiaLocal::leer(clave);
    return dia ? tituloDia(*dia) : clave;
}

QVariantMap filaCita(const Cita &cita, bool mostrarUnidad, bool mostrarDia)
{
    QString linea1 = tituloTipoCita(cita.tipo) + QStringLiteral(" · ");
    if (mostrarDia)
        linea1 += parteDia(cita.fechaLocal);
    linea1 += horaAmPm(cita.hora);
    QString unidad;
    // Left empty when the unit is not wanted or the visit has no vehicle; the row keeps its
    // "unidad" key either way.
    if (mostrarUnidad && cita.vehiculo)
        unidad = cita.vehiculo->titulo + QStringLiteral(" · ") + cita.vehiculo->ref;
    QString linea3 = QStringLiteral("Agendó ") + cita.creadaPor;
    if (cita.notas)
        linea3 += QStringLiteral(" · ") + *cita.notas;
    return {{QStringLiteral("id"), cita.id},
            {QStringLiteral("icono"), iconoTipoCita(cita.tipo)},
            {QStringLiteral("color"), colorTipoCita(cita.tipo)},
            {QStringLiteral("linea1"), textoAcotado(linea1, kLargoFila)},
            {QStringLiteral("unidad"), textoAcotado(unidad, kLargoFila)},
            {QStringLiteral("linea3"), textoAcotado(linea3, kLargoFila)}};
}

QVariantMap filaConsignacion(const Cita &cita, bool mostrarDia)
{
    // The state is compared exactly as the server writes it; a visit in some other state is
    // neither of the two and keeps the plain icon and colour without a WhatsApp link.
    const bool vencida = cita.estado == QLatin1String("VENCIDA");
    const bool programada = cita.estado == QLatin1String("PROGRAMADA");
    // A reference into cita, not a copy, and possibly empty: each use below tests c before reading
    // a field.
    const std::optional<ConsignaInfo> &c = cita.consigna;

    QString icono = iconoTipoCita(cita.tipo);
    QString color = colorTipoCita(cita.tipo);
    if (vencida) {
        icono = QStringLiteral("dialog-warning-symbolic");
        color = QStringLiteral("rojo");
    }
    const QString titulo = c && c->titulo ? *c->titulo : QStringLiteral("Consignación");
    QString hora = mostrarDia ? parteDia(cita.fechaLocal) : QString();
    hora += horaAmPm(cita.hora);
    if (vencida)
        hora += QStringLiteral(" · no se presentó");

    QString vin;
    // The mileage hangs on the VIN: without a VIN the line stays empty even if the mileage is
    // known.
    if (c && c->vin) {
        vin = QStringLiteral("VIN ") + *c->vin;
        if (c->kilometraje)
            vin += QStringLiteral(" · ") + QLocale().toString(*c->kilometraje) + QStringLiteral(" km");
    }
    const QString dueno = QStringLiteral("Dueño: ") + (c && c->duenoNombre ? *c->duenoNombre : QStringLiteral("—"));
    QString telefono;
    QString enlaceTelefono;
    if (c && c->duenoTelefono) {
        const QString marcable = textoMarcable(*c->duenoTelefono);
        const QUrl url(QStringLiteral("tel:") + marcable, QUrl::StrictMode);
        // The phone and its link are filled together or not at all, so text without a digit or a
        // plus, such as "pendiente", shows no phone. There is no minimum length here, unlike in
        // the owner's form.
        if (!marcable.isEmpty() && url.isValid()) {
            telefono = *c->duenoTelefono;
            enlaceTelefono = url.toString();
        }
    }
    QString asesor = QStringLiteral("Asesor: ") + (c && c->asesor ? *c->asesor : QStringLiteral("—"));
    if (cita.notas)
        asesor += QStringLiteral(" · ") + *cita.notas;
    QString whatsapp;
    // Offered only while the visit is still scheduled, and only when the server's link passes the
    // check that abrirEnlace also applies.
    if (programada && c && c->whatsappUrl) {
        if (const auto url = enlaceWhatsAppSeguro(*c->whatsappUrl))
            whatsapp = url->toString(QUrl::FullyEncoded);
    }
    return {{QStringLiteral("id"), cita.id},
            {QStringLiteral("estado"), cita.estado},
            {QStringLiteral("vencida"), vencida},
            {QStringLiteral("programada"), programada},
            {QStringLiteral("icono"), icono},
            {QStringLiteral("color"), color},
            {QStringLiteral("titulo"), textoAcotado(titulo, kLargoFila)},
            {QStringLiteral("hora"), hora},
            {QStringLiteral("vin"), textoAcotado(vin, kLargoFila)},
            {QStringLiteral("dueno"), textoAcotado(dueno, kLargoFila)},
            {QStringLiteral("telefono"), telefono},
            {QStringLiteral("enlaceTelefono"), enlaceTelefono},
            {QStringLiteral("asesor"), textoAcotado(asesor, kLargoFila)},
            {QStringLiteral("whatsapp"), whatsapp}};
}

QVariantList seccionesCitas(const QList<Cita> &citas)
{
    QVariantList secciones;
    // The loop keeps the returned list alive until it ends, so the bound names can refer into it.
    for (const auto &[clave, delDia] : citasAgrupadasPorDia(citas)) {
        QVariantList filas;
        for (const Cita &c : delDia)
            filas.append(filaCita(c, true, false));
        secciones.append(QVariantMap{{QStringLiteral("clave"), clave},
                                     {QStringLiteral("titulo"), tituloDeClave(clave)},
                                     {QStringLiteral("filas"), filas}});
    }
    return secciones;
}

QVariantList seccionesConsignaciones(const QList<QPair<QString, QList<Cita>>> &grupos)
{
    QVariantList secciones;
    // The order of the groups and of the visits in them is kept as received; nothing is sorted
    // here, so the caller must have grouped them.
    for (const auto &[clave, delDia] : grupos) {
        QVariantList filas;
        for (const Cita &c : delDia)
            filas.append(filaConsignacion(c, false));
        secciones.append(QVariantMap{{QStringLiteral("clave"), clave},
                                     {QStringLiteral("titulo"), tituloDeClave(clave)},
                                     {QStringLiteral("filas"), filas}});
    }
    return secciones;
}
