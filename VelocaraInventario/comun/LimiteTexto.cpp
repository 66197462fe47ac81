#include "LimiteTexto.h"

#include <limits>

int LimiteTexto::permitido(qsizetype abierto, int usual)
{
    const qsizetype tope = std::numeric_limits<int>::max();
    return abierto > usual ? int(std::min<qsizetype>(abierto + usual, tope)) : usual;
}

LimiteTextoAdjunto *LimiteTexto::qmlAttachedProperties(QObject *objeto)
{
    return new LimiteTextoAdjunto(objeto);
}

LimiteTextoAdjunto::LimiteTextoAdjunto(QObject *objeto)
    : QObject(objeto)
    , m_item(qobject_cast<QQuickItem *>(objeto))
{
    if (!m_item)
        return;
    m_campo = m_item->inherits("QQuickTextInput");
    m_abierto = int(texto().size());
    if (m_campo) {
        m_item->setProperty("maximumLength", std::numeric_limits<int>::max());
        connect(m_item, SIGNAL(textEdited()), this, SLOT(alEditar()));
    }
    connect(m_item, SIGNAL(textChanged()), this, SLOT(alCambiarTexto()));
    m_item->installEventFilter(this);
}

bool LimiteTextoAdjunto::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Until the event loop turns: what the control and its handlers do
        // with this input.
        if (!m_enEntrada) {
            m_enEntrada = true;
            QMetaObject::invokeMethod(this, &LimiteTextoAdjunto::terminarEntrada, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

void LimiteTextoAdjunto::terminarEntrada()
{
    m_enEntrada = false;
}

void LimiteTextoAdjunto::setUsual(int usual)
{
    usual = std::max(usual, 0);
    if (usual == m_usual)
        return;
    m_usual = usual;
    emit limiteChanged();
}

int LimiteTextoAdjunto::permitido() const
{
    return LimiteTexto::permitido(m_abierto, m_usual);
}

QString LimiteTextoAdjunto::texto() const
{
    return m_item ? m_item->property("text").toString() : QString();
}

bool LimiteTextoAdjunto::delUsuario() const
{
    return m_enEntrada || m_editado;
}

void LimiteTextoAdjunto::alEditar()
{
    m_editado = true;
}

void LimiteTextoAdjunto::alCambiarTexto()
{
    if (m_recortando || !m_item)
        return;
    const int largo = int(texto().size());
    const bool usuario = delUsuario();
    m_editado = false;
    if (!usuario) {
        // What the program writes back just after the user typed (a moment
        // later) opens nothing new either, unless it no longer fits.
        const bool eco = m_item->hasActiveFocus() && largo <= permitido();
        if (!eco && largo != m_abierto) {
            m_abierto = largo;
            emit limiteChanged();
        }
        return;
    }
    if (largo > permitido())
        recortar(largo);
}

void LimiteTextoAdjunto::recortar(int largo)
{
    const int limite = permitido();
    const int sobra = largo - limite;
    int desde = limite;
    if (m_campo) {
        // What was just typed or pasted ends at the cursor.
        const int cursor = m_item->property("cursorPosition").toInt();
        if (cursor >= sobra && cursor <= largo)
            desde = cursor - sobra;
    }
    m_recortando = true;
    QMetaObject::invokeMethod(m_item, "remove", Qt::DirectConnection, Q_ARG(int, desde), Q_ARG(int, desde + sobra));
    m_recortando = false;
    m_editado = false;
}
