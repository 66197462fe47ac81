#pragma once

#include "AjustesTaller.h"
#include "Pendientes.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// The workshop's settings, edited in place: each change is written to the
// workshop's settings file at once. A write that fails leaves the stored value
// on screen and says "No se pudo guardar…". Switching a notice category
// stores the switch and asks the notices centre to recompute.
class AjustesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tallerId READ tallerId WRITE setTallerId NOTIFY cambiado)
    Q_PROPERTY(Varteko::CentroAvisos *centro READ centro WRITE setCentro NOTIFY cambiado)
    Q_PROPERTY(QString taller READ taller NOTIFY cambiado)
    Q_PROPERTY(QString usuario READ usuario NOTIFY cambiado)
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY cambiado)
    Q_PROPERTY(QString direccion READ direccion WRITE setDireccion NOTIFY cambiado)
    Q_PROPERTY(QString telefono READ telefono WRITE setTelefono NOTIFY cambiado)
    Q_PROPERTY(QString horario READ horario WRITE setHorario NOTIFY cambiado)
    Q_PROPERTY(QString terminos READ terminos WRITE setTerminos NOTIFY cambiado)
    Q_PROPERTY(QString tarifaHora READ tarifaHora NOTIFY cambiado)
    Q_PROPERTY(double tarifaCentavos READ tarifaCentavos NOTIFY cambiado)
    // Made again only when the stored switches differ from the ones on show
    // (another workshop, a failed write): a switch keeps its row, and its
    // focus, while the user toggles it or types elsewhere.
    Q_PROPERTY(QVariantList avisos READ avisos NOTIFY avisosChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using QObject::QObject;

    QString tallerId() const { return m_tallerId; }
    void setTallerId(const QString &id);
    CentroAvisos *centro() const { return m_centro; }
    void setCentro(CentroAvisos *c);
    QString taller() const;
    QString usuario() const;
    QString nombre() const { return texto(QStringLiteral("taller.nombre")); }
    void setNombre(const QString &v) { escribirTexto(QStringLiteral("taller.nombre"), v); }
    QString direccion() const { return texto(QStringLiteral("taller.direccion")); }
    void setDireccion(const QString &v) { escribirTexto(QStringLiteral("taller.direccion"), v); }
    QString telefono() const { return texto(QStringLiteral("taller.telefono")); }
    void setTelefono(const QString &v) { escribirTexto(QStringLiteral("taller.telefono"), v); }
    QString horario() const { return texto(QStringLiteral("taller.horario")); }
    void setHorario(const QString &v) { escribirTexto(QStringLiteral("taller.horario"), v); }
    QString terminos() const { return texto(QStringLiteral("taller.terminos")); }
    void setTerminos(const QString &v) { escribirTexto(QStringLiteral("taller.terminos"), v); }
    // The rate as an amount ("$450.00") and in whole centavos (the money field's value).
    QString tarifaHora() const;
    double tarifaCentavos() const;
    QVariantList avisos() const;
    QString error() const { return m_error; }

    // A typed amount ("$1,250.50", "450"); false, and nothing stored, when it
    // is no amount of 0 or more.
    Q_INVOKABLE bool ponerTarifa(const QString &texto);
    // The money field's value, in whole centavos.
    Q_INVOKABLE bool ponerTarifaCentavos(double centavos);
    Q_INVOKABLE void ponerAviso(const QString &categoria, bool activo);
    Q_INVOKABLE void restaurarTerminos();
    Q_INVOKABLE void cerrarSesion();

signals:
    void cambiado();
    void avisosChanged();
    void errorChanged();

private:
    AjustesTaller ajustes() const;
    QString texto(const QString &clave) const;
    void escribirTexto(const QString &clave, const QString &valor);
    template<typename F>
    void escribir(F &&f);
    void ponerError(const QString &e);

    QString m_tallerId;
    QPointer<CentroAvisos> m_centro;
    QString m_error;
};

} // namespace Varteko
