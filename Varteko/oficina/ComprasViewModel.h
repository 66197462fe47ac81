#pragma once

#include "ModeloCompras.h"
#include "VistaOficina.h"

namespace Varteko {

// The purchases tab: every purchase of the store, newest request first,
// narrowed by the state filter and by the search text, with the cost of
// what is listed. Its only write is advancing a purchase one state.
class ComprasViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int filtro READ filtro WRITE setFiltro NOTIFY filtroChanged)
    Q_PROPERTY(QStringList filtros READ filtros CONSTANT)
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY busquedaChanged)
    Q_PROPERTY(Varteko::ModeloCompras *filas READ filas CONSTANT)
    Q_PROPERTY(bool vacio READ vacio NOTIFY listaChanged)
    Q_PROPERTY(QString pie READ pie NOTIFY listaChanged)

public:
    explicit ComprasViewModel(QObject *parent = nullptr);

    int filtro() const { return int(m_filtro); }
    void setFiltro(int filtro);
    QStringList filtros() const;
    QString busqueda() const { return m_busqueda; }
    void setBusqueda(const QString &texto);
    ModeloCompras *filas() const { return m_filas; }
    bool vacio() const { return m_filas->rowCount() == 0; }
    QString pie() const;
    std::optional<Dinero> total() const { return m_total; }

    // Moves the purchase with this id to `siguiente` (the state its row
    // offered), in one transaction that reads the purchase again: when it has
    // meanwhile moved on (a second click), nothing is changed. False on failure
    // (the sentence in `error`).
    Q_INVOKABLE bool avanzar(qint64 id, int siguiente);

signals:
    void filtroChanged();
    void busquedaChanged();
    void listaChanged();

protected:
    void recargar() override;

private:
    void filtrar();

    ModeloCompras *m_filas;
    QList<FilaCompraDatos> m_todas;
    FiltroCompras m_filtro = FiltroCompras::porPedir;
    QString m_busqueda;
    std::optional<Dinero> m_total = Dinero();
};

} // namespace Varteko
