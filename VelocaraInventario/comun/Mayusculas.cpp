#include "Mayusculas.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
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
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->matches(QKeySequence::Paste))
            return pegar();
        const QString texto = tecla->text();
        const QString mayusculas = texto.toUpper();
        // A shortcut (Ctrl+A) is no text typed.
        if (texto == mayusculas || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            break;
        QKeyEvent enMayusculas(QEvent::KeyPress, tecla->key(), tecla->modifiers(), tecla->nativeScanCode(),
                               tecla->nativeVirtualKey(), tecla->nativeModifiers(), mayusculas,
                               tecla->isAutoRepeat(), tecla->count());
        QCoreApplication::sendEvent(m_item, &enMayusculas);
        evento->setAccepted(enMayusculas.isAccepted());
        return true;
    }
    case QEvent::InputMethod: {
        auto *metodo = static_cast<QInputMethodEvent *>(evento);
        const QString mayusculas = metodo->commitString().toUpper();
        if (mayusculas == metodo->commitString())
            break;
        QInputMethodEvent enMayusculas(metodo->preeditString(), metodo->attributes());
        enMayusculas.setCommitString(mayusculas, metodo->replacementStart(), metodo->replacementLength());
        QCoreApplication::sendEvent(m_item, &enMayusculas);
        evento->setAccepted(enMayusculas.isAccepted());
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

bool MayusculasAdjunto::pegar()
{
    const QString texto = QGuiApplication::clipboard()->text();
    const QString mayusculas = texto.toUpper();
    if (texto == mayusculas)
        return false; // the field pastes it itself
    // Entered as typed text is: in place of the selection, at the cursor,
    // as the user's edit (which is what the length limit reads).
    QKeyEvent pegado(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, mayusculas);
    QCoreApplication::sendEvent(m_item, &pegado);
    return true;
}
