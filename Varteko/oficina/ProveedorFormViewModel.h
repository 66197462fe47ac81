#pragma once

#include "VistaOficina.h"

namespace Varteko {

// The supplier form: a new supplier (no id) or one to edit. Nothing is
// written until `guardar`, which commits in one transaction; a failed save
// keeps what was typed and says so.
class ProveedorFormViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int proveedorId READ proveedorIdQml WRITE setProveedorIdQml NOTIFY proveedorIdChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY proveedorIdChanged)
    Q_PROPERTY(QString nombre MEMBER m_nombre NOTIFY camposChanged)
    Q_PROPERTY(QString contacto MEMBER m_contacto NOTIFY camposChanged)
    Q_PROPERTY(QString telefono MEMBER m_telefono NOTIFY camposChanged)
    Q_PROPERTY(QString notas MEMBER m_notas NOTIFY camposChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY camposChanged)

public:
    explicit ProveedorFormViewModel(QObject *parent = nullptr);

    qint64 proveedorId() const { return m_id; }
    int proveedorIdQml() const { return int(m_id); }
    void setProveedorIdQml(int id) { setProveedorId(id); }
    void setProveedorId(qint64 id);
    QString titulo() const
    {
        return m_id > 0 ? QStringLiteral("Editar proveedor") : QStringLiteral("Nuevo proveedor");
    }
    bool puedeGuardar() const;

    // Copies the supplier's values into the form, once per form.
    Q_INVOKABLE void cargar();
    // Writes the supplier (a new one is inserted); its id, or 0 on failure.
    Q_INVOKABLE qint64 guardar();

signals:
    void proveedorIdChanged();
    void camposChanged();

protected:
    void recargar() override {}

private:
    qint64 m_id = 0;
    bool m_cargado = false;
    QString m_nombre, m_contacto, m_telefono, m_notas;
};

} // namespace Varteko
