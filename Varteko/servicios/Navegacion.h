#pragma once

#include <QObject>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace Varteko {

// Where a notice or a pending item leads.
struct Destino
{
    enum class Tipo { orden, cita, compras, almacen };
    Tipo tipo = Tipo::compras;
    qint64 folio = 0; // orden
    QUuid cita;       // cita

    static Destino orden(qint64 folio) { return {Tipo::orden, folio, {}}; }
    static Destino deCita(QUuid id) { return {Tipo::cita, 0, id}; }
    static Destino compras() { return {Tipo::compras, 0, {}}; }
    static Destino almacen() { return {Tipo::almacen, 0, {}}; }

    // The notice's payload form: "destino" with "folio" or "id".
    QVariantMap userInfo() const;
    // None for anything that is not exactly that form.
    static std::optional<Destino> desdeUserInfo(const QVariantMap &info);
    bool operator==(const Destino &) const = default;
};

// The workshop screens' shared selected tab and what a tab has to open next.
// One instance for the process; writes notify only on change.
class Navegacion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La navegación del taller es única.")
    Q_PROPERTY(Pestana pestana READ pestana WRITE setPestana NOTIFY pestanaChanged)
    Q_PROPERTY(QVariant folioPorAbrir READ folioPorAbrirQml NOTIFY folioPorAbrirChanged)
    Q_PROPERTY(QString citaPorAbrir READ citaPorAbrirQml NOTIFY citaPorAbrirChanged)

public:
    enum Pestana { ordenes, citas, avisos, compras, almacen, equipo };
    Q_ENUM(Pestana)

    static Navegacion &shared();

    Pestana pestana() const { return m_pestana; }
    void setPestana(Pestana p);
    std::optional<qint64> folioPorAbrir() const { return m_folio; }
    void setFolioPorAbrir(std::optional<qint64> f);
    std::optional<QUuid> citaPorAbrir() const { return m_cita; }
    void setCitaPorAbrir(std::optional<QUuid> c);
    std::optional<qint64> folioNFC() const { return m_folioNFC; }
    void setFolioNFC(std::optional<qint64> f);

    // Selects the destination's tab and marks what to open; never clears the
    // other mark. A purchases or stock destination asks its tab for its list
    // (`listaComprasPedida`, `listaAlmacenPedida`), whatever page the tab was
    // left on.
    void abrir(const Destino &destino);

signals:
    void pestanaChanged();
    void folioPorAbrirChanged();
    void citaPorAbrirChanged();
    void folioNFCChanged();
    void listaComprasPedida();
    void listaAlmacenPedida();

private:
    using QObject::QObject;
    QVariant folioPorAbrirQml() const { return m_folio ? QVariant(*m_folio) : QVariant(); }
    QString citaPorAbrirQml() const { return m_cita ? m_cita->toString(QUuid::WithoutBraces).toUpper() : QString(); }

    Pestana m_pestana = ordenes;
    std::optional<qint64> m_folio;
    std::optional<QUuid> m_cita;
    std::optional<qint64> m_folioNFC;
};

// The push entry: the payload of a tapped notice the host does not know.
// True when it led somewhere.
namespace TallerAvisos {
bool procesar(const QVariantMap &payload);
// An opened URL: the host "avisos" (as written, percent-encoded) selects the
// notices tab; true when it did. Scheme and path are not looked at.
bool abrirUrl(const QUrl &url);
}

} // namespace Varteko
