#pragma once

#include "Pendientes.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// The pending items as the rows of one list, by category (urgent first inside
// each); every row names its category's title, which the list shows as a
// section heading.
class FilasAvisos : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Rol { IndiceRol = Qt::UserRole + 1, TituloRol, DetalleRol, IconoRol, UrgenteRol, GrupoRol, PrimeroDelGrupoRol };

    struct Fila
    {
        int indice = 0; // the centre's own position of the item
        QString titulo, detalle, icono, grupo;
        bool urgente = false;
    };

    using QAbstractListModel::QAbstractListModel;

    void poner(QList<Fila> filas);
    const QList<Fila> &filas() const { return m_filas; }

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Fila> m_filas;
};

// The notices tab: the centre's pending items by category (urgent first
// inside each) and its next ten reminders, whose "en N minutos" follows the
// clock while the tab exists. It only shows; it never asks the centre to
// recompute.
class AvisosViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::CentroAvisos *centro READ centro WRITE setCentro NOTIFY cambiado)
    Q_PROPERTY(Varteko::FilasAvisos *filas READ filas CONSTANT)
    Q_PROPERTY(QVariantList proximos READ proximos NOTIFY proximosChanged)
    Q_PROPERTY(int total READ total NOTIFY cambiado)
    Q_PROPERTY(int urgentes READ urgentes NOTIFY cambiado)

public:
    explicit AvisosViewModel(QObject *parent = nullptr);

    CentroAvisos *centro() const { return m_centro; }
    void setCentro(CentroAvisos *c);
    FilasAvisos *filas() const { return m_filas; }
    // The rows by category: [{titulo, filas: [{indice, titulo, detalle, icono, urgente}]}].
    QVariantList grupos() const;
    QVariantList proximos() const { return m_proximos; }
    int total() const { return m_centro ? int(m_centro->pendientes().size()) : 0; }
    int urgentes() const { return m_centro ? m_centro->urgentes() : 0; }

    // "en 3 horas", "mañana", "en 5 días".
    static QString textoRelativo(const QDateTime &momento, const QDateTime &ahora);

    // The pending item at the centre's own position `indice`.
    Q_INVOKABLE void abrir(int indice);

signals:
    void cambiado();
    void proximosChanged();

private:
    void leerPendientes();
    // Recomputes the reminders' texts; announces them only when one changed.
    void leerProximos();

    QPointer<CentroAvisos> m_centro;
    FilasAvisos *m_filas;
    QVariantList m_proximos;
    QTimer m_reloj;
};

} // namespace Varteko
