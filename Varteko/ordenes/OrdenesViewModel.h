#pragma once

#include "ListaEnSuLugar.h"
#include "Modelos.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

class EspacioTaller;

// The orders tab: every stored order, newest reception first, narrowed by one
// of three state filters ("En taller", "Listos", "Entregados") or, while a
// search is typed, by the search alone (client, plates, VIN, vehicle, folio,
// claim number; plain lower-case substring). Reloads after every save of the
// store. Honours the shared request to open an order by folio and opens an
// order by a scanned VIN.
class OrdenesViewModel : public FilasEnSuLugar
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::EspacioTaller *espacio READ espacio WRITE setEspacio NOTIFY espacioChanged)
    Q_PROPERTY(int filtro READ filtro WRITE setFiltro NOTIFY filtroChanged)
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY busquedaChanged)
    Q_PROPERTY(QStringList filtros READ filtros NOTIFY filasChanged)
    Q_PROPERTY(int cantidad READ rowCount NOTIFY filasChanged)
    Q_PROPERTY(bool buscando READ buscando NOTIFY busquedaChanged)
    Q_PROPERTY(QString textoVacio READ textoVacio NOTIFY filasChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayEscaner READ hayEscaner CONSTANT)

public:
    enum Filtro { enTaller, listos, entregados };
    Q_ENUM(Filtro)

    enum Rol {
        IdRol = Qt::UserRole + 1,
        FolioRol,
        VehiculoRol,
        GarantiaRol,
        LineaClienteRol,
        EstadoRol,
        PromesaRol,
        PromesaVencidaRol
    };

    explicit OrdenesViewModel(QObject *parent = nullptr);

    static QString tituloFiltro(Filtro f);
    static bool incluye(Filtro f, const Orden &o);
    // The orders shown for a search text and filter, in the given order.
    static QList<Orden> visibles(const QList<Orden> &ordenes, Filtro filtro, const QString &busqueda);
    // The same, as positions in `ordenes`.
    static QList<qsizetype> posicionesVisibles(const QList<Orden> &ordenes, Filtro filtro, const QString &busqueda);

    EspacioTaller *espacio() const { return m_espacio; }
    void setEspacio(EspacioTaller *e);
    int filtro() const { return m_filtro; }
    void setFiltro(int f);
    QString busqueda() const { return m_busqueda; }
    void setBusqueda(const QString &b);
    bool buscando() const { return !m_busqueda.isEmpty(); }
    QStringList filtros() const;
    QString textoVacio() const;
    QString error() const { return m_error; }
    bool hayEscaner() const;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    // What a row of the order shows for the role.
    static QVariant valor(const Orden &o, int rol);
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void recargar();
    Q_INVOKABLE qint64 idEn(int fila) const;
    Q_INVOKABLE int folioEn(int fila) const;
    // Deletes the order with its photos, notices, parts, labour and payments.
    Q_INVOKABLE bool eliminar(qint64 id);
    // The scanner's callback: opens the newest order still in the workshop
    // whose VIN equals `vin` ignoring case. False (and nothing changes) for an
    // empty VIN or no match.
    Q_INVOKABLE bool abrirPorVIN(const QString &vin);
    // Reads the shared request to open a folio (the tab calls it when it is
    // first shown; later requests are seen as they come).
    Q_INVOKABLE void atenderPeticion();
    // Shows the host's tag scanner; the VIN it reads opens its order.
    Q_INVOKABLE void escanear();

signals:
    void espacioChanged();
    void filtroChanged();
    void busquedaChanged();
    void filasChanged();
    void errorChanged();
    // Open this order's detail over the list, closing whatever was open.
    void abrirOrden(qint64 id, qint64 folio);

private:
    void reconstruir();
    void setError(const QString &e);

    QPointer<EspacioTaller> m_espacio;
    QList<Orden> m_todas;
    struct Fila
    {
        qint64 id;
        qsizetype posicion; // in m_todas
    };
    QList<Fila> m_filas;
    int m_filtro = enTaller;
    QString m_busqueda;
    QString m_error;
    QMetaObject::Connection m_conGuardado;
};

} // namespace Varteko
