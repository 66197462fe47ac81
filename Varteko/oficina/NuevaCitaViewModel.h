#pragma once

#include "FormularioCita.h"

#include <QStringList>
#include <QVariantMap>

namespace Varteko {

// The appointment the workshop books itself: sent to the server, then the
// agenda reloads and the sheet closes. A failed send keeps the sheet open with
// everything typed and says why. The request does not depend on the sheet:
// closed meanwhile, the agenda still reloads once it is accepted, and a
// refusal is told by the window (`Sesion::envios`), which opens the sheet
// again with what was typed (`borrador`) and the reason.
class NuevaCitaViewModel : public Varteko::FormularioCita
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY camposChanged)
    Q_PROPERTY(QString telefono READ telefono WRITE setTelefono NOTIFY camposChanged)
    Q_PROPERTY(QString vin READ vin WRITE setVin NOTIFY camposChanged)
    Q_PROPERTY(QString marca READ marca WRITE setMarca NOTIFY camposChanged)
    Q_PROPERTY(QString modelo READ modelo WRITE setModelo NOTIFY camposChanged)
    Q_PROPERTY(QString placas READ placas WRITE setPlacas NOTIFY camposChanged)
    Q_PROPERTY(QString servicio READ servicio WRITE setServicio NOTIFY camposChanged)
    Q_PROPERTY(QString comentarios READ comentarios WRITE setComentarios NOTIFY camposChanged)
    Q_PROPERTY(QStringList servicios READ servicios CONSTANT)
    // Everything the appointment needs is there (the hour included) and
    // nothing is being sent.
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY puedeGuardarChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit NuevaCitaViewModel(QObject *parent = nullptr);

    QString nombre() const { return m_nombre; }
    void setNombre(const QString &v);
    QString telefono() const { return m_telefono; }
    void setTelefono(const QString &v);
    QString vin() const { return m_vin; }
    // Stores the typed text in its normalised VIN form.
    void setVin(const QString &v);
    QString marca() const { return m_marca; }
    void setMarca(const QString &v);
    QString modelo() const { return m_modelo; }
    void setModelo(const QString &v);
    QString placas() const { return m_placas; }
    void setPlacas(const QString &v);
    QString servicio() const { return m_servicio; }
    void setServicio(const QString &v);
    QString comentarios() const { return m_comentarios; }
    void setComentarios(const QString &v);
    static QStringList servicios();
    bool puedeGuardar() const;
    QString error() const { return m_error; }

    // The request body for the current fields.
    QByteArray cuerpo() const;

    Q_INVOKABLE void guardar();
    // What the form holds, to be had back; and put back, with the reason the
    // server gave for refusing it (the day comes back, and its hour once that
    // day's list is in, if it is still free).
    QVariantMap borrador() const;
    Q_INVOKABLE void restaurar(const QVariantMap &borrador, const QString &falla);

signals:
    void camposChanged();
    void puedeGuardarChanged();
    void errorChanged();
    void cerrar();

protected:
    void alRecibirAgenda() override;
    // A sheet reopened with the day it sent: no day is proposed over it.
    bool m_diaRestaurado = false;

private:
    void poner(QString &campo, const QString &v);

    QString m_nombre, m_telefono, m_vin, m_marca, m_modelo, m_placas, m_comentarios;
    QString m_servicio;
    QString m_error;
};

// Spaces and tabs removed from both ends (nothing else).
QString sinEspaciosNiTabs(const QString &texto);
QString soloDigitos(const QString &texto);

} // namespace Varteko
