#pragma once

#include "Pendientes.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// The notices tab: the centre's pending items by category (urgent first
// inside each) and its next ten reminders. It only shows; it never asks the
// centre to recompute.
class AvisosViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::CentroAvisos *centro READ centro WRITE setCentro NOTIFY cambiado)
    Q_PROPERTY(QVariantList grupos READ grupos NOTIFY cambiado)
    Q_PROPERTY(QVariantList proximos READ proximos NOTIFY cambiado)
    Q_PROPERTY(int total READ total NOTIFY cambiado)
    Q_PROPERTY(int urgentes READ urgentes NOTIFY cambiado)

public:
    using QObject::QObject;

    CentroAvisos *centro() const { return m_centro; }
    void setCentro(CentroAvisos *c);
    QVariantList grupos() const;
    QVariantList proximos() const;
    int total() const { return m_centro ? int(m_centro->pendientes().size()) : 0; }
    int urgentes() const { return m_centro ? m_centro->urgentes() : 0; }

    // "en 3 horas", "mañana", "en 5 días".
    static QString textoRelativo(const QDateTime &momento, const QDateTime &ahora);

    // The pending item at the centre's own position `indice`.
    Q_INVOKABLE void abrir(int indice);

signals:
    void cambiado();

private:
    QPointer<CentroAvisos> m_centro;
};

} // namespace Varteko
