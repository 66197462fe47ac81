#pragma once

#include <QHashFunctions>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One entry of the home menu's navigation path: the screen it stands for and,
// for a vehicle's workshop status, the vehicle's identifier.
class AtajoDestino
{
    Q_GADGET
    QML_VALUE_TYPE(atajoDestino)
    Q_PROPERTY(Tipo tipo READ tipo CONSTANT)
    Q_PROPERTY(QString vehiculoId READ vehiculoId CONSTANT)

public:
    // In this order; the ordinal feeds the hash.
    enum class Tipo {
        PorAnuncio,        // intake from a pasted classified ad
        PorVin,            // intake by VIN
        Manual,            // manual intake with the full form
        CitasConsignacion, // the consignment appointments
        TallerDeUnidad,    // a vehicle's workshop status
    };
    Q_ENUM(Tipo)

    AtajoDestino() = default;

    static AtajoDestino porAnuncio() { return AtajoDestino(Tipo::PorAnuncio); }
    static AtajoDestino porVin() { return AtajoDestino(Tipo::PorVin); }
    static AtajoDestino manual() { return AtajoDestino(Tipo::Manual); }
    static AtajoDestino citasConsignacion() { return AtajoDestino(Tipo::CitasConsignacion); }
    static AtajoDestino tallerDeUnidad(const QString &vehiculoId)
    {
        return AtajoDestino(Tipo::TallerDeUnidad, vehiculoId);
    }

    Tipo tipo() const { return m_tipo; }
    // Empty except for a workshop-status entry.
    QString vehiculoId() const { return m_vehiculoId; }

    // Same kind; a workshop-status entry also needs the very same identifier text.
    friend bool operator==(const AtajoDestino &a, const AtajoDestino &b)
    {
        if (a.m_tipo != b.m_tipo)
            return false;
        return a.m_tipo != Tipo::TallerDeUnidad || a.m_vehiculoId == b.m_vehiculoId;
    }
    friend bool operator!=(const AtajoDestino &a, const AtajoDestino &b) { return !(a == b); }
    friend size_t qHash(const AtajoDestino &d, size_t semilla = 0)
    {
        if (d.m_tipo == Tipo::TallerDeUnidad)
            return qHashMulti(semilla, static_cast<int>(d.m_tipo), d.m_vehiculoId);
        return qHashMulti(semilla, static_cast<int>(d.m_tipo));
    }

private:
    explicit AtajoDestino(Tipo tipo, QString vehiculoId = {}) : m_tipo(tipo), m_vehiculoId(std::move(vehiculoId)) {}

    Tipo m_tipo = Tipo::PorAnuncio;
    QString m_vehiculoId;
};

// QML reads the kinds as AtajoDestino.PorVin and so on.
namespace AtajoDestinoQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(AtajoDestino)
QML_FOREIGN_NAMESPACE(AtajoDestino)
} // namespace AtajoDestinoQml

// The home menu's navigation path, shared by the whole window for the life of
// the process. Shortcut links append the three intake screens; the home menu
// pushes and pops the rest and follows back navigation.
class AtajosCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La aplicación tiene un solo camino de navegación")
    // The entries, first to last, as AtajoDestino values.
    Q_PROPERTY(QVariantList destinos READ destinosQml NOTIFY pathChanged)
    Q_PROPERTY(int cantidad READ cantidad NOTIFY pathChanged)

public:
    explicit AtajosCoordinator(QObject *parent = nullptr);

    const QList<AtajoDestino> &path() const { return m_path; }
    // Replaces the whole path (one change, one notice when it differs).
    void setPath(const QList<AtajoDestino> &path);
    int cantidad() const { return int(m_path.size()); }

    // An opened URL, judged on its text as it was given: appends the intake
    // screen it names, or does nothing. The same screen as the last entry is
    // appended again (a fresh form on top) only once the user has pressed a
    // key or a mouse button in the program since that entry came: a double
    // launch or a flood of the same link shows one page.
    Q_INVOKABLE void abrir(const QString &url);
    // The destination that a URL text names, if any.
    static std::optional<AtajoDestino> destinoDeUrl(QStringView url);
    // The screen that shows the path (the home menu) looks at each link
    // first: its `pedirEnlace(tipo, vehiculoId, mismaPantalla)` answers true
    // when it takes the link itself (it asks before covering typed input, or
    // the link's screen is already on top), false to let it be appended.
    Q_INVOKABLE void setGuardia(QObject *guardia) { m_guardia = guardia; }

    // A destination asked for from outside the screen (a link, a notice):
    // the guard sees it first, and it is appended only when the guard lets it.
    void pedir(const AtajoDestino &destino, bool mismaPantalla = false);
    void agregar(const AtajoDestino &destino);
    // For QML: the kind, and for a workshop-status entry the vehicle's identifier.
    Q_INVOKABLE void agregar(AtajoDestino::Tipo tipo, const QString &vehiculoId = QString());
    // Back navigation: drops the last entry; nothing when the path is empty.
    Q_INVOKABLE void quitarUltimo();
    // Back to `cantidad` entries (a stack popped several levels at once).
    Q_INVOKABLE void recortar(int cantidad);
    Q_INVOKABLE void vaciar();
    // The entry at `indice`; the default value when out of range.
    Q_INVOKABLE AtajoDestino destino(int indice) const;

signals:
    void pathChanged();
    // An opened URL that names none of this path's screens, as it was given
    // (the workshop module takes its own links from here).
    void enlaceAjeno(const QString &url);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QVariantList destinosQml() const;

    QList<AtajoDestino> m_path;
    QPointer<QObject> m_guardia;
    // A key or mouse button was pressed since the last entry was appended.
    bool m_usadoDesdeUltimo = false;
};
