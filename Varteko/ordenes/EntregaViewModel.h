#pragma once

#include "Dinero.h"
#include "FotosFormulario.h"
#include "FotosOrden.h"

#include <QObject>
#include <QStringList>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

class AlmacenTaller;
class EspacioTaller;
struct Orden;

// The hand-over form. `campos`: km, trabajos, recibio, revision (list);
// `total`: the amount collected, in whole centavos (the money field reads
// and writes it). "Entregar" writes the delivery fields, the photos and the
// state "Entregado" in one transaction that re-reads the order; a failure
// says "No se pudo guardar" and keeps the form.
class EntregaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::EspacioTaller *espacio READ espacio WRITE setEspacio NOTIFY cargada)
    Q_PROPERTY(double ordenId READ ordenIdQml WRITE setOrdenIdQml NOTIFY cargada)
    Q_PROPERTY(QVariant orden READ orden NOTIFY cargada)
    Q_PROPERTY(QVariant campos READ campos NOTIFY camposChanged)
    Q_PROPERTY(double total READ totalQml WRITE setTotalQml NOTIFY camposChanged)
    Q_PROPERTY(QByteArray firma READ firma WRITE setFirma NOTIFY camposChanged)
    Q_PROPERTY(QStringList faltantes READ faltantes NOTIFY camposChanged)
    // False also while chosen photos are being imported ("Entregar" waits).
    Q_PROPERTY(bool puedeEntregar READ puedeEntregar NOTIFY camposChanged)
    // Chosen photos are still being read.
    Q_PROPERTY(bool importando READ importando NOTIFY camposChanged)
    Q_PROPERTY(Varteko::ListaFotos *fotosFalla READ fotosFalla CONSTANT)
    Q_PROPERTY(Varteko::ListaFotos *fotosCondiciones READ fotosCondiciones CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // What the form holds differs from what it opened with (typed, ticked,
    // photographed, signed), or photos are still being imported: leaving
    // asks first.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What it holds not saved besides the typed fields, in the words of the
    // question before leaving (`QueSePierde`): the photos added or removed,
    // those being imported, the signature.
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)

public:
    // The identifier as QML numbers carry it (exact up to 2^53, beyond any row id).
    double ordenIdQml() const { return double(ordenId()); }
    void setOrdenIdQml(double v) { setOrdenId(qint64(v)); }
    static const QStringList &puntosRevision();

    explicit EntregaViewModel(QObject *parent = nullptr);

    EspacioTaller *espacio() const { return m_espacio; }
    void setEspacio(EspacioTaller *e);
    qint64 ordenId() const { return m_ordenId; }
    void setOrdenId(qint64 id);
    QVariantMap orden() const { return m_vista; }
    QVariantMap campos() const { return m_campos; }
    Dinero total() const { return m_total; }
    void setTotal(Dinero d);
    double totalQml() const { return double(m_total.enCentavos()); }
    void setTotalQml(double centavos) { setTotal(Dinero::centavos(qint64(centavos))); }
    QByteArray firma() const { return m_firma; }
    void setFirma(const QByteArray &f);
    QStringList faltantes() const;
    bool puedeEntregar() const { return faltantes().isEmpty() && !importando(); }
    bool importando() const { return m_fotos.importando(); }
    ListaFotos *fotosFalla() const { return m_fotosFalla; }
    ListaFotos *fotosCondiciones() const { return m_fotosCondiciones; }
    QString error() const { return m_error; }
    bool cambiosSinGuardar() const;
    QStringList queSinGuardar() const;

    // The exit mileage as typed: its digits read as a whole number.
    static std::optional<qint64> leerKm(const QString &texto);
    // Blanks (spaces, tabs, other space separators) off both ends; line breaks stay.
    static QString sinBlancos(const QString &texto);

    Q_INVOKABLE QStringList puntos() const { return puntosRevision(); }
    Q_INVOKABLE void poner(const QString &campo, const QVariant &valor);
    Q_INVOKABLE void marcarPunto(const QString &punto, bool marcado);
    Q_INVOKABLE bool guardar();

signals:
    void cambiosSinGuardarChanged();
    void cargada();
    void camposChanged();
    void errorChanged();
    void entregada();

private:
    void cargarValoresIniciales();
    // "Total cobrado" as the form offers it: what the customer still owes.
    static Dinero porCobrar(const AlmacenTaller &almacen, const Orden &orden);
    QString texto(const char *c) const { return m_campos.value(QLatin1String(c)).toString(); }

    QPointer<EspacioTaller> m_espacio;
    qint64 m_ordenId = 0;
    qint64 m_kmRecepcion = 0;
    QVariantMap m_vista;
    QVariantMap m_campos;
    QByteArray m_firma;
    Dinero m_total;
    ListaFotos *m_fotosFalla, *m_fotosCondiciones;
    FotosFormulario m_fotos;
    // What the form opened with.
    QVariantMap m_camposIniciales;
    Dinero m_totalInicial;
    QString m_error;
};

} // namespace Varteko
