#include "Mayusculas.h"

#include "EntradaTexto.h"

#include <QCoreApplication>
#include <QKeyEvent>

MayusculasAdjunto *Mayusculas::qmlAttachedProperties(QObject *objeto)
{
    return new MayusculasAdjunto(objeto);
}

MayusculasAdjunto::MayusculasAdjunto(QObject *objeto)
    : QObject(objeto)
    , m_item(qobject_cast<QQuickItem *>(objeto))
{
    if (m_item)
        m_item->installEventFilter(this);
}

void MayusculasAdjunto::setAlEscribir(bool alEscribir)
{
    if (alEscribir == m_alEscribir)
        return;
    m_alEscribir = alEscribir;
    emit alEscribirChanged();
}

bool MayusculasAdjunto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (!m_alEscribir || objeto != m_item || m_item->property("readOnly").toBool())
        return QObject::eventFilter(objeto, evento);
    // A paste and an input method's text take the common way in, which puts
    // them in capitals and cuts them to the room left.
    if (EntradaTexto::tomar(m_item, evento))
        return true;
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        const QString mayusculas = texto.toUpper();
        // A shortcut (Ctrl+A) is no text typed; a paste the control takes
        // as it is stays one.
        if (texto == mayusculas || tecla->matches(QKeySequence::Paste)
            || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QObject::eventFilter(objeto, evento);
        QKeyEvent enMayusculas(QEvent::KeyPress, tecla->key(), tecla->modifiers(), tecla->nativeScanCode(),
                               tecla->nativeVirtualKey(), tecla->nativeModifiers(), mayusculas,
                               tecla->isAutoRepeat(), tecla->count());
        QCoreApplication::sendEvent(m_item, &enMayusculas);
        evento->setAccepted(enMayusculas.isAccepted());
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}
