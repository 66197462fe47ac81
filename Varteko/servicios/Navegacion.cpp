/*
 * Turns notice payloads and opened URLs into changes of the one shared navigation object. A
 * payload is parsed into a Destino, and abrir then selects the tab and either marks what to open
 * or emits a request for a list. Marks stay set until a setter changes them, while list requests
 * are signals with no stored state.
 */
#include "Navegacion.h"

#include <QRegularExpression>
#include <QUrl>

namespace Varteko {

// The folio is written as text, not as a number, because desdeUserInfo accepts only strings.
QVariantMap Destino::userInfo() const
{
    switch (tipo) {
    case Tipo::orden:
        return {{QStringLiteral("destino"), QStringLiteral("orden")}, {QStringLiteral("folio"), QString::number(folio)}};
    case Tipo::cita:
        return {{QStringLiteral("destino"), QStringLiteral("cita")},
                {QStringLiteral("id"), cita.toString(QUuid::WithoutBraces).toUpper()}};
    case Tipo::compras:
        return {{QStringLiteral("destino"), QStringLiteral("compras")}};
    case Tipo::almacen:
        return {{QStringLiteral("destino"), QStringLiteral("almacen")}};
    }
    return {};
}

std::optional<Destino> Destino::desdeUserInfo(const QVariantMap &info)
{
    const QVariant d = info.value(QStringLiteral("destino"));
    if (d.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString destino = d.toString();
    if (destino == QLatin1String("orden")) {
        const QVariant f = info.value(QStringLiteral("folio"));
        if (f.typeId() != QMetaType::QString)
            return std::nullopt;
        // The pattern limits the form and toLongLong the range: "9223372036854775808" matches but
        // overflows, so it is refused. A sign or leading zeros are accepted, so "+7" and "007"
        // both give folio 7.
        static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
        const QString texto = f.toString();
        if (!re.match(texto).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 n = texto.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return orden(n);
    }
    if (destino == QLatin1String("cita")) {
        const QVariant i = info.value(QStringLiteral("id"));
        // Checked before parsing because QUuid::fromString answers malformed text with a null id
        // instead of an error, which would become a destination.
        static const QRegularExpression re(
            QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
        if (i.typeId() != QMetaType::QString || !re.match(i.toString()).hasMatch())
            return std::nullopt;
        return deCita(QUuid::fromString(i.toString()));
    }
    if (destino == QLatin1String("compras"))
        return compras();
    if (destino == QLatin1String("almacen"))
        return almacen();
    return std::nullopt;
}

// Created on first use and never deleted, so it is not destroyed during static destruction at
// exit.
Navegacion &Navegacion::shared()
{
    static Navegacion *n = new Navegacion;
    return *n;
}

void Navegacion::setPestana(Pestana p)
{
    if (p == m_pestana)
        return;
    m_pestana = p;
    emit pestanaChanged();
}

// Asking for the folio already marked emits nothing. The mark has to be cleared with nullopt
// before the same folio can notify again.
void Navegacion::setFolioPorAbrir(std::optional<qint64> f)
{
    if (f == m_folio)
        return;
    m_folio = f;
    emit folioPorAbrirChanged();
}

void Navegacion::setCitaPorAbrir(std::optional<QUuid> c)
{
    if (c == m_cita)
        return;
    m_cita = c;
    emit citaPorAbrirChanged();
}

void Navegacion::setFolioNFC(std::optional<qint64> f)
{
    if (f == m_folioNFC)
        return;
    m_folioNFC = f;
    emit folioNFCChanged();
}

// The tab is selected before the mark is set or the list requested, so a directly connected slot
// already finds the right tab. The list signals go out even when that tab was already selected.
void Navegacion::abrir(const Destino &d)
{
    switch (d.tipo) {
    case Destino::Tipo::orden:
        setPestana(ordenes);
        setFolioPorAbrir(d.folio);
        break;
    case Destino::Tipo::cita:
        setPestana(citas);
        setCitaPorAbrir(d.cita);
        break;
    case Destino::Tipo::compras:
        setPestana(compras);
        emit listaComprasPedida();
        break;
    case Destino::Tipo::almacen:
        setPestana(almacen);
        emit listaAlmacenPedida();
        break;
    }
}

bool TallerAvisos::procesar(const QVariantMap &payload)
{
    const QVariant tipo = payload.value(QStringLiteral("tipo"));
    // Tested before the destination form, so this notice wins even if the payload also holds
    // "destino". It shows the appointments tab without marking an appointment.
    if (tipo.typeId() == QMetaType::QString && tipo.toString() == QLatin1String("taller_cita_nueva")) {
        Navegacion::shared().setPestana(Navegacion::citas);
        return true;
    }
    const std::optional<Destino> d = Destino::desdeUserInfo(payload);
    if (!d)
        return false;
    Navegacion::shared().abrir(*d);
    return true;
}

bool TallerAvisos::abrirUrl(const QUrl &url)
{
    if (url.host(QUrl::FullyEncoded) != QLatin1String("avisos"))
        return false;
    Navegacion::shared().setPestana(Navegacion::avisos);
    return true;
}

} // namespace Varteko
