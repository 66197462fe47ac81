#pragma once

#include "FotosFormulario.h"
#include "FotosOrden.h"

#include <QObject>
#include <QStringList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

class EspacioTaller;

// The changed-part form: a new part of an order, or one of its parts (read
// only once the order is delivered). "Guardar" writes, in one transaction,
// only what changed: the part's texts, the photos removed on the form and the
// photos added on it (the others keep their records and dates).
class PiezaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::EspacioTaller *espacio READ espacio WRITE setEspacio NOTIFY cargada)
    Q_PROPERTY(double ordenId READ ordenIdQml WRITE setOrdenIdQml NOTIFY cargada)
    Q_PROPERTY(double piezaId READ piezaIdQml WRITE setPiezaIdQml NOTIFY cargada)
    Q_PROPERTY(bool soloLectura READ soloLectura NOTIFY cargada)
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY camposChanged)
    Q_PROPERTY(QString numeroParte READ numeroParte WRITE setNumeroParte NOTIFY camposChanged)
    Q_PROPERTY(int cantidad READ cantidad WRITE setCantidad NOTIFY camposChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY camposChanged)
    // False also while chosen photos are being imported ("Guardar" waits).
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY camposChanged)
    // Chosen photos are still being read.
    Q_PROPERTY(bool importando READ importando NOTIFY camposChanged)
    // What the part holds differs from what it opened with (or was last
    // saved with), or photos are still being imported.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What it holds not saved besides the typed fields, in the words of the
    // question before leaving (`QueSePierde`): the photos added or removed,
    // those being imported.
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)
    Q_PROPERTY(bool faltaNueva READ faltaNueva NOTIFY camposChanged)
    Q_PROPERTY(Varteko::ListaFotos *retiradas READ retiradas CONSTANT)
    Q_PROPERTY(Varteko::ListaFotos *nuevas READ nuevas CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // The identifier as QML numbers carry it (exact up to 2^53, beyond any row id).
    double piezaIdQml() const { return double(piezaId()); }
    void setPiezaIdQml(double v) { setPiezaId(qint64(v)); }
    // The identifier as QML numbers carry it (exact up to 2^53, beyond any row id).
    double ordenIdQml() const { return double(ordenId()); }
    void setOrdenIdQml(double v) { setOrdenId(qint64(v)); }
    explicit PiezaViewModel(QObject *parent = nullptr);

    EspacioTaller *espacio() const { return m_espacio; }
    void setEspacio(EspacioTaller *e);
    qint64 ordenId() const { return m_ordenId; }
    void setOrdenId(qint64 id);
    qint64 piezaId() const { return m_piezaId; }
    void setPiezaId(qint64 id);
    bool soloLectura() const { return m_soloLectura; }
    QString nombre() const { return m_nombre; }
    void setNombre(const QString &n);
    QString numeroParte() const { return m_numeroParte; }
    void setNumeroParte(const QString &n);
    int cantidad() const { return m_cantidad; }
    void setCantidad(int c);
    QString titulo() const;
    bool puedeGuardar() const;
    bool importando() const { return m_fotos.importando(); }
    bool cambiosSinGuardar() const;
    QStringList queSinGuardar() const;
    bool faltaNueva() const { return !m_soloLectura && m_nuevas->cantidad() == 0; }
    ListaFotos *retiradas() const { return m_retiradas; }
    ListaFotos *nuevas() const { return m_nuevas; }
    QString error() const { return m_error; }

    Q_INVOKABLE bool guardar();
    Q_INVOKABLE bool eliminar();

signals:
    void cambiosSinGuardarChanged();
    void cargada();
    void camposChanged();
    void errorChanged();

private:
    void cargar();
    void setError(const QString &e);
    void tomarComoInicial();

    QPointer<EspacioTaller> m_espacio;
    qint64 m_ordenId = 0;
    qint64 m_piezaId = 0;
    bool m_soloLectura = false;
    QString m_nombre, m_numeroParte;
    int m_cantidad = 1;
    // What the form opened with (or was last saved with).
    QString m_nombreInicial, m_numeroParteInicial;
    int m_cantidadInicial = 1;
    ListaFotos *m_retiradas, *m_nuevas;
    FotosFormulario m_fotos;
    QString m_error;
};

} // namespace Varteko
