#pragma once

#include "AlmacenTaller.h"
#include "EspacioTaller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

class AlmacenTaller;

// What every back-office screen model shares: the workshop it works on (its
// store), a reload after every committed change, and one error sentence.
class VistaOficina : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Varteko::EspacioTaller *espacio READ espacio WRITE setEspacio NOTIFY espacioChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using QObject::QObject;

    EspacioTaller *espacio() const { return m_espacio; }
    void setEspacio(EspacioTaller *espacio);
    QString error() const { return m_error; }
    // Works on this store directly, for the workshop `tallerId` (its settings
    // give the workshop's name), without a tab frame: programs and tests.
    void usarAlmacen(AlmacenTaller *almacen, const QString &tallerId);
    QString tallerId() const;
    // The workshop's name from its settings ("taller.nombre"); empty when unset.
    QString nombreTaller() const;
    Q_INVOKABLE void descartarError() { ponerError({}); }

signals:
    void espacioChanged();
    void errorChanged();

protected:
    AlmacenTaller *almacen() const;
    // The store changed (or the screen got its workshop): read it again.
    virtual void recargar() = 0;
    void ponerError(const QString &error);
    // The error of a caught failure: its own sentence, else `respaldo`.
    void ponerFalla(const QString &respaldo);

private:
    void conectarAlmacen();

    QPointer<EspacioTaller> m_espacio;
    QPointer<AlmacenTaller> m_conectado;
    QPointer<AlmacenTaller> m_directo;
    QString m_tallerDirecto;
    QMetaObject::Connection m_conexion;
    QString m_error;
};

} // namespace Varteko
