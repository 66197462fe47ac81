#pragma once

#include "FormularioCita.h"

namespace Varteko {

// Moving one appointment to another day and free hour; by default the
// customer then gets the new date by WhatsApp, and a pending appointment
// counts as confirmed only when that chat really opened. The move does not
// depend on the sheet: closed meanwhile, it runs to its end, and a refusal
// is told by the window (`Sesion::envios`), which opens the sheet again on
// the chosen day with the reason.
class ReagendarCitaViewModel : public Varteko::FormularioCita
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString citaId READ citaId WRITE setCitaId NOTIFY citaChanged)
    Q_PROPERTY(QString actual READ actual NOTIFY citaChanged)
    Q_PROPERTY(bool avisar READ avisar WRITE setAvisar NOTIFY avisarChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The sheet is on show (it says a failure itself).
    Q_PROPERTY(bool aLaVista MEMBER m_aLaVista)

public:
    explicit ReagendarCitaViewModel(QObject *parent = nullptr);

    QString citaId() const { return m_cita.id.isNull() ? QString() : m_cita.idTexto(); }
    void setCitaId(const QString &id);
    QString actual() const;
    bool avisar() const { return m_avisar; }
    void setAvisar(bool a);
    QString error() const;

    Q_INVOKABLE void guardar();
    // The sheet opened again after a refused move: its day, and the reason.
    Q_INVOKABLE void restaurar(const QDateTime &dia, const QString &falla);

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
    QCoro::Task<> mover();
    void tomarCita();

    QUuid m_id;
    Cita m_cita;
    bool m_tomada = false;
    bool m_avisar = true;
    bool m_aLaVista = false;
    // The reason a move sent from an earlier sheet was refused, until the next one.
    QString m_fallaPrevia;
};

} // namespace Varteko
