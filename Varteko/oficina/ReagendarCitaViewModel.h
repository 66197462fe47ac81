#pragma once

#include "FormularioCita.h"

namespace Varteko {

// Moving one appointment to another day and free hour; by default the
// customer then gets the new date by WhatsApp, and a pending appointment
// counts as confirmed only when that chat really opened. The move does not
// depend on the sheet: closed meanwhile, it runs to its end, and a refusal
// is told by the window (`Sesion::envios`), which opens the sheet again with
// the day, hour and WhatsApp choice that were sent, and the reason.
class ReagendarCitaViewModel : public Varteko::FormularioCita
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString citaId READ citaId WRITE setCitaId NOTIFY citaChanged)
    Q_PROPERTY(QString actual READ actual NOTIFY citaChanged)
    Q_PROPERTY(bool avisar READ avisar WRITE setAvisar NOTIFY avisarChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit ReagendarCitaViewModel(QObject *parent = nullptr);

    QString citaId() const { return m_cita.id.isNull() ? QString() : m_cita.idTexto(); }
    void setCitaId(const QString &id);
    QString actual() const;
    bool avisar() const { return m_avisar; }
    void setAvisar(bool a);
    QString error() const;

    Q_INVOKABLE void guardar();
    // What a move sent holds ({dia, hora, avisar}); and the sheet opened
    // again after a refused one: that day, its hour once the day's list is in
    // (if still free) and the WhatsApp choice, with the reason.
    QVariantMap borrador() const;
    Q_INVOKABLE void restaurar(const QVariantMap &borrador, const QString &falla);

signals:
    void citaChanged();
    void avisarChanged();
    void errorChanged();
    // Done; `aviso` says what did not happen (the chat did not open), if anything.
    void cerrar(const QString &aviso);

protected:
    QString horaActualPara(const QDate &dia) const override;
    void alRecibirAgenda() override;

private:
    void tomarCita();

    QUuid m_id;
    Cita m_cita;
    bool m_tomada = false;
    bool m_avisar = true;
    // The reason a move sent from an earlier sheet was refused, until the next one.
    QString m_fallaPrevia;
};

} // namespace Varteko
