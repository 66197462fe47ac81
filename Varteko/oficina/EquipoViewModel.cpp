/*
 * Feeds the team list, a technician's detail, the technician form and the form that records labour
 * on an order. Each recargar reads the store through leerCon, rebuilds the members the screen
 * shows and then emits the change signals. The two forms take stored or suggested values only once
 * and remember them, so that queSinGuardar can tell what the user changed. Saving goes through
 * guardarUnaVez, which reads the records again before writing. MesTecnico::de works out the
 * month's figures for both the list and the detail.
 */
#include "EquipoViewModel.h"

#include "QueSePierde.h"
#include "Enumeraciones.h"

#include "Cifras.h"
#include "Sesion.h"
#include "TextoOficina.h"

#include <algorithm>
#include <cmath>

namespace Varteko {

MesTecnico MesTecnico::de(const QList<TrabajoManoObra> &trabajos, const QDateTime &ahora)
{
    MesTecnico m;
    // Both today and each job's date are read in the workshop's zone, so a job done late on the
    // last day of a month stays in that month.
    const QDate hoy = ahora.toTimeZone(zonaTaller()).date();
    for (const TrabajoManoObra &t : trabajos) {
        const QDate d = t.fecha.toTimeZone(zonaTaller()).date();
        // The year is compared too; otherwise the same month of earlier years would be added in.
        if (d.year() != hoy.year() || d.month() != hoy.month())
            continue;
        m.trabajos.append(t);
        acumular(m.horas, t.horas);
        // The same hours are priced twice: at the technician's cost for what is owed, and at the
        // rate for what is charged. Two hours at a cost of 100 and a rate of 300 add 200 to the
        // first and 600 to the second.
        acumular(m.aPagar, importeLinea(t.horas, t.costoHora));
        acumular(m.cobrado, importeLinea(t.horas, t.tarifaHora));
    }
    std::stable_sort(m.trabajos.begin(), m.trabajos.end(),
                     [](const TrabajoManoObra &a, const TrabajoManoObra &b) { return a.fecha > b.fecha; });
    return m;
}

// Every order not yet delivered counts as active. The result goes by folio, lowest first.
QList<Orden> ordenesActivas(QList<Orden> ordenes)
{
    ordenes.erase(std::remove_if(ordenes.begin(), ordenes.end(),
                                 [](const Orden &o) { return o.estado() == EstadoOrden::entregado; }),
                  ordenes.end());
    std::stable_sort(ordenes.begin(), ordenes.end(), [](const Orden &a, const Orden &b) { return a.folio < b.folio; });
    return ordenes;
}

QString textoOrden(const Orden &o)
{
    return textoAcotado(QLatin1Char('#') + QString::number(o.folio) + QStringLiteral(" · ") + o.nombreVehiculo(), kLargoFila);
}

// ---------------------------------------------------------------------------

void EquipoViewModel::recargar()
{
    QList<Tecnico> tecnicos;
    QList<Orden> ordenes;
    QList<TrabajoManoObra> trabajos;
    leerCon([&](AlmacenTaller &a) {
        tecnicos = a.tecnicos();
        ordenes = a.ordenesParaLista();
        trabajos = a.trabajos();
    });
    // Jobs are grouped once, so each technician's row needs a lookup rather than another pass over
    // all jobs. Jobs without a technician belong to no row and are skipped.
    QHash<qint64, QList<TrabajoManoObra>> porTecnico;
    for (const TrabajoManoObra &t : std::as_const(trabajos))
        if (t.tecnicoId)
            porTecnico[*t.tecnicoId].append(t);
    const QList<Orden> activas = ordenesActivas(ordenes);
    m_tecnicos.clear();
    for (const Tecnico &t : std::as_const(tecnicos)) {
        // An order without a technician has an empty optional, which equals no id, so it is never
        // counted here. It is listed in m_sinTecnico below instead.
        const qsizetype abiertas = std::count_if(activas.begin(), activas.end(),
                                                 [&](const Orden &o) { return o.tecnicoId == t.id; });
        const MesTecnico mes = MesTecnico::de(porTecnico.value(t.id));
        // Inactive technicians get a row as well, with the flag for the screen to tell them apart.
        m_tecnicos.append(QVariantMap{
            {QStringLiteral("id"), t.id},
            {QStringLiteral("nombre"), textoAcotado(t.nombre, kLargoFila)},
            {QStringLiteral("activo"), t.activo},
            {QStringLiteral("linea"),
             (abiertas == 1 ? QStringLiteral("1 orden activa") : QStringLiteral("%1 órdenes activas").arg(abiertas))
                 + QStringLiteral(" · %1 h este mes")
                       .arg(mes.horas ? formatoNumero(mes.horas->aDouble()) : textoNoCabe())}});
    }
    m_sinTecnico.clear();
    for (const Orden &o : activas)
        if (!o.tecnicoId)
            m_sinTecnico.append(textoOrden(o));
    emit datosChanged();
}

// ---------------------------------------------------------------------------

void FichaTecnico::setTecnicoId(qint64 id)
{
    if (m_tecnicoId == id)
        return;
    m_tecnicoId = id;
    // Must come before recargar: the technician form returns at once while its values count as
    // proposed, and would keep the previous technician's data.
    proponerDeNuevo();
    emit tecnicoIdChanged();
    recargar();
}

QString TecnicoDetalleViewModel::costoHora() const
{
    // With no technician loaded the text is empty rather than a zero amount.
    return m_tecnico ? textoDinero(m_tecnico->costoHora) : QString();
}
QString TecnicoDetalleViewModel::horasMes() const
{
    return m_mes.horas ? formatoNumero(m_mes.horas->aDouble()) : textoNoCabe();
}
QString TecnicoDetalleViewModel::aPagar() const
{
    return textoDinero(m_mes.aPagar);
}
QString TecnicoDetalleViewModel::cobrado() const
{
    return textoDinero(m_mes.cobrado);
}

void TecnicoDetalleViewModel::recargar()
{
    std::optional<Tecnico> tecnico;
    QList<Orden> ordenes;
    QList<TrabajoManoObra> trabajos;
    QHash<qint64, qint64> folios;
    const qint64 id = tecnicoId();
    // Without a valid id nothing is read, and the empty locals then clear whatever the screen
    // showed before.
    if (id > 0)
        leerCon([&](AlmacenTaller &a) {
            tecnico = a.tecnico(id);
            if (tecnico) {
                ordenes = a.ordenesDeTecnico(id);
                trabajos = a.trabajosDeTecnico(id);
                // A job stores only the id of its order, so this map supplies the folio that its
                // line shows.
                for (const Orden &o : a.ordenesParaLista())
                    folios.insert(o.id, o.folio);
            }
        });
    m_tecnico = tecnico;
    m_mes = MesTecnico::de(trabajos);
    m_ordenes.clear();
    for (const Orden &o : ordenesActivas(ordenes))
        m_ordenes.append(QVariantMap{{QStringLiteral("texto"), textoOrden(o)},
                                     {QStringLiteral("estado"), titulo(o.estado())}});
    m_trabajos.clear();
    // Goes over the jobs kept by MesTecnico::de, so the detail lists this month's work only,
    // newest first. A job with no order, or whose order is not in the map, shows folio 0.
    for (const TrabajoManoObra &t : std::as_const(m_mes.trabajos))
        m_trabajos.append(QVariantMap{
            {QStringLiteral("descripcion"), textoAcotado(t.descripcion, kLargoFila)},
            {QStringLiteral("linea"), QLatin1Char('#') + QString::number(t.ordenId ? folios.value(*t.ordenId) : 0)
                                          + QStringLiteral(" · ") + formatoNumero(t.horas.aDouble())
                                          + QStringLiteral(" h · ") + formatoFechaHora(t.fecha)}});
    emit datosChanged();
}

// ---------------------------------------------------------------------------

QStringList TecnicoFormViewModel::queSinGuardar() const
{
    // Compares the form with the values it started from, so undoing an edit by hand leaves nothing
    // to warn about. Name, telephone and cost share one phrase, and the active mark has its own.
    QStringList partes;
    // Blanks at the ends of a text are no input.
    if (m_nombre.trimmed() != m_inicial.nombre.trimmed() || m_telefono.trimmed() != m_inicial.telefono.trimmed()
        || m_costoHora != m_inicial.costoHora)
        partes.append(QueSePierde::escrito());
    if (m_activo != m_inicial.activo)
        partes.append(QueSePierde::marcado());
    return partes;
}

void TecnicoFormViewModel::recargar()
{
    // The stored values fill the form once; later saves elsewhere do not
    // overwrite what is being typed.
    if (propuesto() || tecnicoId() <= 0 || !almacen())
        return;
    leerCon([&](AlmacenTaller &a) {
        if (const auto t = a.tecnico(tecnicoId())) {
            m_nombre = t->nombre;
            m_telefono = t->telefono;
            // The form holds the cost in cents as a double: 150.00 is kept as 15000, and guardar
            // rounds it back to whole cents.
            m_costoHora = double(t->costoHora.enCentavos());
            m_activo = t->activo;
            m_inicial = forma(); // what was read is no change of the user's
            proponerUnaVez();
        }
    });
    emit formaChanged();
}

bool TecnicoFormViewModel::puedeGuardar() const
{
    // A new technician can be saved straight away. An existing one must have been read first, or
    // the form's blank values would replace the stored ones.
    return !hecho() && !recortarEspacios(m_nombre).isEmpty() && m_costoHora >= 0 && (tecnicoId() <= 0 || propuesto());
}

bool TecnicoFormViewModel::guardar()
{
    if (!puedeGuardar())
        return false;
    const qint64 id = tecnicoId();
    const QString nombre = recortarEspacios(m_nombre);
    const QString telefono = m_telefono;
    const Dinero costo = Dinero::centavos(qint64(std::llround(m_costoHora)));
    // A new technician is always created active, whatever the form's mark says.
    const bool activo = id > 0 ? m_activo : true;
    const bool ok = guardarUnaVez(
        [&](AlmacenTaller &a) {
            Tecnico t;
            if (id > 0) {
                const auto guardado = a.tecnico(id);
                if (!guardado)
                    throw ErrorTaller(QStringLiteral("El técnico ya no existe."));
                // Starting from the stored record keeps the fields this form does not edit. If the
                // technician has disappeared, the save fails instead of creating another.
                t = *guardado;
            }
            t.nombre = nombre;
            t.telefono = telefono;
            t.costoHora = costo;
            t.activo = activo;
            a.guardar(t);
        },
        QStringLiteral("No se pudo guardar el técnico."));
    if (ok)
        emit formaChanged();
    return ok;
}

// ---------------------------------------------------------------------------

void TrabajoViewModel::recargar()
{
    std::optional<Orden> orden;
    QList<Tecnico> todosLos;
    if (ordenId() > 0)
        leerCon([&](AlmacenTaller &a) {
            orden = a.orden(ordenId());
            todosLos = a.tecnicos();
        });
    m_orden = orden;
    // The order is tested first, so the single proposal is not used up by a load that found no
    // order. Later reloads skip this block and keep what the user has entered.
    if (m_orden && proponerUnaVez()) {
        m_tecnicoId = m_orden->tecnicoId;
        m_pagador = pagadorSugerido(m_orden->tipo());
        // A rate set in tarifaTaller wins over the one in the settings. A rate that cannot be
        // converted or is negative becomes zero.
        std::optional<Dinero> tarifa = tarifaTaller;
        if (!tarifa)
            tarifa = Dinero::desdeDouble(Sesion::ajustes().tarifaHora());
        m_tarifa = tarifa && *tarifa >= Dinero() ? *tarifa : Dinero();
        // Copied after the suggestions are filled in, so that queSinGuardar does not report them
        // as the user's changes.
        m_tecnicoInicial = m_tecnicoId;
        m_descripcionInicial = m_descripcion;
        m_horasInicial = m_horas;
        m_tarifaInicial = m_tarifa;
        m_pagadorInicial = m_pagador;
    }
    // The active technicians; the chosen one stays offered (marked) when it
    // is no longer active, so that the picker shows it.
    m_tecnicos.clear();
    for (const Tecnico &t : std::as_const(todosLos))
        if (t.activo || t.id == m_tecnicoId)
            m_tecnicos.append(t);
    // A chosen technician who no longer appears among those read is dropped, which leaves the form
    // on "Sin técnico".
    if (m_tecnicoId && std::none_of(m_tecnicos.begin(), m_tecnicos.end(), [&](const Tecnico &t) { return t.id == *m_tecnicoId; }))
        m_tecnicoId.reset();
    // The first option means no technician, so option i + 1 stands for entry i of m_tecnicos.
    // indiceTecnico and elegirTecnico depend on this shift.
    m_opciones = {QVariantMap{{QStringLiteral("texto"), QStringLiteral("Sin técnico")}}};
    for (const Tecnico &t : std::as_const(m_tecnicos))
        m_opciones.append(QVariantMap{
            {QStringLiteral("texto"), textoAcotado(t.nombre, kLargoFila) + (t.activo ? QString() : QStringLiteral(" (inactivo)"))}});
    emit datosChanged();
    emit formaChanged();
}

QStringList TrabajoViewModel::queSinGuardar() const
{
    QStringList partes;
    // Texts are compared without the blanks around them, in line with guardar, which trims the
    // description before storing it.
    if (recortarEspacios(m_descripcion) != recortarEspacios(m_descripcionInicial) || m_tarifa != m_tarifaInicial)
        partes.append(QueSePierde::escrito());
    if (m_horas != m_horasInicial)
        partes.append(QStringLiteral("las horas que cambiaste"));
    if (m_tecnicoId != m_tecnicoInicial || m_pagador != m_pagadorInicial)
        partes.append(QueSePierde::elegido());
    return partes;
}

int TrabajoViewModel::indiceTecnico() const
{
    for (int i = 0; i < m_tecnicos.size(); ++i)
        if (m_tecnicos.at(i).id == m_tecnicoId)
            return i + 1;
    return 0;
}

void TrabajoViewModel::elegirTecnico(int indice)
{
    std::optional<qint64> id;
    // Option 2 picks entry 1 of the list. Zero and numbers past the end leave the id empty,
    // meaning no technician.
    if (indice > 0 && indice <= m_tecnicos.size())
        id = m_tecnicos.at(indice - 1).id;
    if (id == m_tecnicoId)
        return;
    m_tecnicoId = id;
    emit formaChanged();
}

void TrabajoViewModel::setHoras(double milesimas)
{
    // Infinity and NaN have no meaningful rounded value, so they are dropped before llround.
    if (!std::isfinite(milesimas))
        return;
    // Hours are counted in thousandths, so 1.5 hours is 1500. Values beyond the limits are moved
    // to the nearest limit, not rejected.
    const qint64 v = std::clamp<qint64>(std::llround(milesimas), kPasoHoras, kMaxHoras);
    if (v == m_horas.enMilesimas())
        return;
    m_horas = Cantidad::milesimas(v);
    emit formaChanged();
}

QString TrabajoViewModel::textoHoras() const
{
    return QStringLiteral("Horas: ") + formatoNumero(m_horas.aDouble());
}

void TrabajoViewModel::setTarifa(double centavos)
{
    // The input is in cents: 35000 becomes 350.00. An amount that cannot be represented or is
    // negative is ignored, and the previous rate stays.
    const auto d = Dinero::desdeDouble(centavos / 100.0);
    if (!d || *d < Dinero() || *d == m_tarifa)
        return;
    m_tarifa = *d;
    emit formaChanged();
}

void TrabajoViewModel::setPagador(int p)
{
    const QList<Pagador> lista = todos<Pagador>();
    if (p < 0 || p >= lista.size() || lista.at(p) == m_pagador)
        return;
    m_pagador = lista.at(p);
    emit formaChanged();
}

QStringList TrabajoViewModel::pagadores() const
{
    QStringList r;
    for (Pagador p : todos<Pagador>())
        r.append(titulo(p));
    return r;
}

QString TrabajoViewModel::total() const
{
    return QStringLiteral("Total: ") + textoDinero(importeLinea(m_horas, m_tarifa));
}

bool TrabajoViewModel::puedeGuardar() const
{
    // The order must have been loaded, and a description made only of blanks does not count.
    return !hecho() && m_orden && !recortarEspacios(m_descripcion).isEmpty();
}

bool TrabajoViewModel::guardar()
{
    if (!puedeGuardar())
        return false;
    const qint64 idOrden = ordenId();
    const std::optional<qint64> tecnicoId = m_tecnicoId;
    TrabajoManoObra t;
    t.descripcion = recortarEspacios(m_descripcion);
    t.horas = m_horas;
    t.tarifaHora = m_tarifa;
    t.pagadorRaw = titulo(m_pagador);
    const bool ok = guardarUnaVez(
        [&](AlmacenTaller &a) {
            std::optional<Orden> orden = a.orden(idOrden);
            if (!orden)
                throw ErrorTaller(QStringLiteral("La orden ya no existe."));
            // Each run of the save fills its own copy, so the entry prepared from the form stays
            // unchanged.
            TrabajoManoObra nuevo = t;
            nuevo.fecha = QDateTime::currentDateTimeUtc();
            // Without a technician the entry keeps its default cost and no technician id.
            if (tecnicoId) {
                const auto tecnico = a.tecnico(*tecnicoId);
                if (!tecnico)
                    throw ErrorTaller(QStringLiteral("El técnico ya no existe."));
                nuevo.costoHora = tecnico->costoHora; // the cost of today, kept with the entry
                nuevo.tecnicoId = tecnicoId;
            }
            nuevo.ordenId = idOrden;
            a.guardar(nuevo);
            // An order that has no technician yet takes the one chosen here. One already assigned
            // is left alone, even when somebody else did this work.
            if (!orden->tecnicoId && tecnicoId) {
                orden->tecnicoId = tecnicoId;
                a.guardar(*orden);
            }
        },
        QStringLiteral("No se pudo guardar la mano de obra."));
    // puedeGuardar depends on whether the save is done, so the screen is told to read the form's
    // state again.
    if (ok)
        emit formaChanged();
    return ok;
}

} // namespace Varteko
