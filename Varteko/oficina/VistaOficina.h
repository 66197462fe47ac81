#pragma once

#include "AlmacenTaller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <utility>

namespace Varteko {

// The base of the back office's screen models: bound to the workshop's store
// through `espacio` (the tab frame's `EspacioTaller`, or the store itself),
// re-read after every committed change of the store, and one Spanish sentence
// in `error` when a change could not be saved (the change is then rolled back
// whole and the screen stays as it was, with what the person typed).
class VistaOficina : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *espacio READ espacio WRITE setEspacio NOTIFY espacioChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit VistaOficina(QObject *parent = nullptr);

    QObject *espacio() const { return m_espacio; }
    void setEspacio(QObject *espacio);
    QString error() const { return m_error; }
    AlmacenTaller *almacen() const { return m_almacen; }

    Q_INVOKABLE void limpiarError() { ponerError({}); }
    // The workshop's name from its settings ("taller.nombre"); empty when the
    // screen works on a bare store or the name is unset.
    QString nombreTaller() const;

signals:
    void espacioChanged();
    void errorChanged();

protected:
    // Reads what the screen shows from the store (also when it has none yet).
    virtual void recargar() = 0;
    // Runs `lectura` with the store, when there is one. A read that fails
    // leaves the store's sentence in `error`; what was read before it stays.
    void leerCon(const std::function<void(AlmacenTaller &)> &lectura);
    void ponerError(const QString &e);
    // The sentence of the failure being handled: its own, else `respaldo`.
    void ponerFalla(const QString &respaldo);
    // Runs `cambio` in one transaction of the store; on failure keeps the
    // sentence in `error` ("No se pudo guardar…" unless the store said why).
    bool guardarCon(const std::function<void(AlmacenTaller &)> &cambio, const QString &respaldo);

    // A form's values are proposed from the store once, when it first has
    // them: later reloads (a save elsewhere, a picker closing) keep what the
    // person typed. True the first time it is asked, again after
    // `proponerDeNuevo` (the form was given another record).
    bool proponerUnaVez() { return !std::exchange(m_propuesto, true); }
    bool propuesto() const { return m_propuesto; }
    void proponerDeNuevo() { m_propuesto = false; }
    // A form saves once: a second click while it closes does nothing. The
    // change as `guardarCon` makes it; once one succeeded, `hecho` is true.
    bool guardarUnaVez(const std::function<void(AlmacenTaller &)> &cambio, const QString &respaldo);
    bool hecho() const { return m_hecho; }

private:
    void enlazar();

    QPointer<QObject> m_espacio;
    QPointer<AlmacenTaller> m_almacen;
    QMetaObject::Connection m_guardado;
    QString m_error;
    bool m_propuesto = false;
    bool m_hecho = false;
};

// An office form on one work order (`ordenId`, given by the screen that opens
// it); another order has the form's values proposed again.
class FormularioOrden : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double ordenId READ ordenIdQml WRITE setOrdenIdQml NOTIFY ordenChanged)

public:
    using VistaOficina::VistaOficina;

    qint64 ordenId() const { return m_ordenId; }
    void setOrdenId(qint64 id);
    double ordenIdQml() const { return double(m_ordenId); }
    void setOrdenIdQml(double id) { setOrdenId(qint64(id)); }

signals:
    void ordenChanged();

private:
    qint64 m_ordenId = 0;
};

} // namespace Varteko
