#pragma once

#include "ModeloCompras.h"
#include "VistaOficina.h"

#include "ListaEnSuLugar.h"

#include <QtQml/qqmlregistration.h>

namespace Varteko {

// The suppliers, by name, each with its contact line and how many of its
// purchases are still to order.
class ModeloProveedores : public FilasEnSuLugar
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Rol { IdRol = Qt::UserRole + 1, NombreRol, LineaRol, PorPedirRol };
    struct Fila
    {
        Proveedor proveedor;
        int porPedir = 0;
    };
    using FilasEnSuLugar::FilasEnSuLugar;
    void poner(QList<Fila> filas);
    const QList<Fila> &filas() const { return m_filas; }
    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Fila> m_filas;
};

// The supplier list. Deleting acts on the supplier's id (after the screen
// asked); its purchases stay, without supplier.
class ProveedoresViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::ModeloProveedores *filas READ filas CONSTANT)
    Q_PROPERTY(bool vacio READ vacio NOTIFY listaChanged)

public:
    explicit ProveedoresViewModel(QObject *parent = nullptr);
    ModeloProveedores *filas() const { return m_filas; }
    bool vacio() const { return m_filas->rowCount() == 0; }
    Q_INVOKABLE bool eliminar(qint64 id);

signals:
    void listaChanged();

protected:
    void recargar() override;

private:
    ModeloProveedores *m_filas;
};

// One supplier: its contact data, its purchases still to order and the rest,
// and the WhatsApp order of all the pending ones.
class ProveedorDetalleViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int proveedorId READ proveedorIdQml WRITE setProveedorIdQml NOTIFY proveedorChanged)
    Q_PROPERTY(bool existe READ existe NOTIFY proveedorChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY proveedorChanged)
    Q_PROPERTY(QString contacto READ contacto NOTIFY proveedorChanged)
    Q_PROPERTY(QString telefono READ telefono NOTIFY proveedorChanged)
    Q_PROPERTY(QString notas READ notas NOTIFY proveedorChanged)
    Q_PROPERTY(bool llamable READ llamable NOTIFY proveedorChanged)
    Q_PROPERTY(Varteko::ModeloCompras *porPedir READ porPedir CONSTANT)
    Q_PROPERTY(Varteko::ModeloCompras *historial READ historial CONSTANT)
    Q_PROPERTY(bool puedeEnviar READ puedeEnviar NOTIFY proveedorChanged)
    Q_PROPERTY(QString piePorPedir READ piePorPedir NOTIFY proveedorChanged)

public:
    explicit ProveedorDetalleViewModel(QObject *parent = nullptr);

    qint64 proveedorId() const { return m_id; }
    int proveedorIdQml() const { return int(m_id); }
    void setProveedorIdQml(int id) { setProveedorId(id); }
    void setProveedorId(qint64 id);
    bool existe() const { return m_proveedor.has_value(); }
    QString nombre() const { return m_proveedor ? m_proveedor->nombre : QString(); }
    QString contacto() const { return m_proveedor ? m_proveedor->contacto : QString(); }
    QString telefono() const { return m_proveedor ? m_proveedor->telefono : QString(); }
    QString notas() const { return m_proveedor ? m_proveedor->notas : QString(); }
    bool llamable() const { return Varteko::enlaceTelefono(telefono()).has_value(); }
    ModeloCompras *porPedir() const { return m_porPedir; }
    ModeloCompras *historial() const { return m_historial; }
    bool puedeEnviar() const { return m_porPedir->rowCount() > 0 && !telefono().isEmpty(); }
    QString piePorPedir() const;

    // Opens the supplier's phone through the desktop; false (and a sentence)
    // when nothing could open it.
    Q_INVOKABLE bool llamar();
    // Sends every pending purchase in one WhatsApp message. The purchases are
    // marked "Pedida" only once the link was really handed to the desktop,
    // in one transaction that re-reads each (one already ordered is left).
    Q_INVOKABLE bool enviarPedido();

signals:
    void proveedorChanged();

protected:
    void recargar() override;

private:
    qint64 m_id = 0;
    std::optional<Proveedor> m_proveedor;
    ModeloCompras *m_porPedir;
    ModeloCompras *m_historial;
};

} // namespace Varteko
