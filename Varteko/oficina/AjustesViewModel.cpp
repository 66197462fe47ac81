/*
 * Backs the settings screen: reads go to the stored settings each time, and writes pass through
 * `escribir`, which turns an exception into the error text and then signals a change. The only
 * state kept here is the workshop's id, the notices centre and the last error. The notice switches
 * have a signal of their own, sent when the workshop changes or a switch could not be stored.
 */
#include "AjustesViewModel.h"

#include "Cifras.h"
#include "Enumeraciones.h"
#include "Notificaciones.h"
#include "Sesion.h"
#include "TextoAcotado.h"


#include <cmath>

namespace Varteko {

void AjustesViewModel::setTallerId(const QString &id)
{
    if (id == m_tallerId)
        return;
    m_tallerId = id;
    emit cambiado();
    emit avisosChanged();
}

void AjustesViewModel::setCentro(CentroAvisos *c)
{
    if (c == m_centro)
        return;
    m_centro = c;
    emit cambiado();
}

AjustesTaller AjustesViewModel::ajustes() const
{
    // With no id set, the settings are those of the session's current workshop.
    return m_tallerId.isEmpty() ? Sesion::ajustes() : Sesion::ajustesDe(m_tallerId);
}

QString AjustesViewModel::taller() const
{
    const auto t = Sesion::shared().taller();
    // Shown on one row of the sheet, never edited here.
    return t ? textoAcotado(t->nombre, kLargoFila) : QString();
}

QString AjustesViewModel::usuario() const
{
    return textoAcotado(Sesion::shared().correo().value_or(QString()), kLargoFila);
}

QString AjustesViewModel::texto(const QString &clave) const
{
    return ajustes().texto(clave);
}

template<typename F>
void AjustesViewModel::escribir(F &&f)
{
    try {
        // The settings are fetched inside the try, so a failure there is reported like a failed
        // write. Success clears an earlier error.
        f(ajustes());
        ponerError({});
    } catch (...) {
        ponerError(describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo guardar el cambio."))
                       .prepend(QStringLiteral("No se pudo guardar: ")));
    }
    // Either way the screen shows what is stored now: a failed write rolls back.
    emit cambiado();
}

void AjustesViewModel::escribirTexto(const QString &clave, const QString &valor)
{
    // An unchanged text causes no write and no signal, and leaves an earlier error on show.
    if (valor == texto(clave))
        return;
    escribir([&](const AjustesTaller &a) { a.setTexto(clave, valor); });
}

QString AjustesViewModel::tarifaHora() const
{
    return formatoDinero(ajustes().tarifaHora());
}

double AjustesViewModel::tarifaCentavos() const
{
    const std::optional<Dinero> d = Dinero::desdeDouble(ajustes().tarifaHora());
    // 450.00 gives 45000; a stored rate that `Dinero` cannot hold shows as 0.
    return d ? double(d->enCentavos()) : 0.0;
}

bool AjustesViewModel::ponerTarifa(const QString &texto)
{
    const std::optional<Dinero> d = leerDinero(texto);
    if (!d) {
        emit cambiado(); // the field goes back to the stored rate
        return false;
    }
    return ponerTarifaCentavos(double(d->enCentavos()));
}

bool AjustesViewModel::ponerTarifaCentavos(double centavos)
{
    // The finite check comes first because NaN and infinity have no valid conversion to an
    // integer. 45000 passes and becomes 450.00, while 45000.5 or -1 is refused and the field
    // returns to the stored rate.
    if (!std::isfinite(centavos) || centavos < 0 || centavos != std::floor(centavos)) {
        emit cambiado();
        return false;
    }
    const double pesos = Dinero::centavos(qint64(centavos)).aDouble();
    // The same rate is not written again, but the signal still lets the field replace what was
    // typed with the formatted amount.
    if (pesos == ajustes().tarifaHora()) {
        emit cambiado();
        return true;
    }
    escribir([&](const AjustesTaller &a) { a.setTarifaHora(pesos); });
    // `escribir` returns nothing; it sets or clears the error on each run, so an empty one means
    // that this write succeeded.
    return m_error.isEmpty();
}

QVariantList AjustesViewModel::avisos() const
{
    static const QStringList descripciones{
        QStringLiteral("Citas nuevas de la página web, sin confirmar, 1 hora antes y resumen del día a las 8:00."),
        QStringLiteral("Fecha promesa por vencer o vencida, y autos listos sin recoger después de 3 días."),
        QStringLiteral("Piezas pedidas que no llegan en 3 días y artículos que bajan del mínimo."),
        QStringLiteral("Reclamos sin autorizar después de 2 días y facturados sin pagar después de 15.")};
    const AjustesTaller a = ajustes();
    QVariantList r;
    const QList<CategoriaAviso> cats = todasLasCategorias();
    // Descriptions are paired with categories by position, so both lists must keep the same order;
    // a category beyond the last text gets an empty one.
    for (qsizetype i = 0; i < cats.size(); ++i)
        r.append(QVariantMap{{QStringLiteral("categoria"), rawCategoria(cats.at(i))},
                             {QStringLiteral("titulo"), tituloCategoria(cats.at(i))},
                             {QStringLiteral("descripcion"), descripciones.value(i)},
                             {QStringLiteral("activo"), activa(cats.at(i), a)}});
    return r;
}

void AjustesViewModel::ponerAviso(const QString &categoria, bool activo)
{
    // A key that matches no category is dropped here, before it can be stored as a setting.
    bool conocida = false;
    for (const CategoriaAviso c : todasLasCategorias())
        conocida = conocida || rawCategoria(c) == categoria;
    if (!conocida)
        return;
    escribir([&](const AjustesTaller &a) { a.setAvisoActivo(categoria, activo); });
    // The error tells how the write just made ended. The centre is recomputed only after a
    // success, and the guarded pointer reads as null once the centre is destroyed.
    if (!m_error.isEmpty())
        emit avisosChanged(); // the switch shows the stored value again
    else if (m_centro)
        m_centro->refrescar();
}

void AjustesViewModel::restaurarTerminos()
{
    // Goes the usual way for texts, so nothing is written when the default terms are already
    // stored.
    escribirTexto(QStringLiteral("taller.terminos"), AjustesTaller::terminosPorDefecto());
}

void AjustesViewModel::cerrarSesion()
{
    Sesion::shared().cerrar();
}

void AjustesViewModel::ponerError(const QString &e)
{
    // The same failure twice in a row sends a single signal.
    if (e == m_error)
        return;
    m_error = e;
    emit errorChanged();
}

} // namespace Varteko
